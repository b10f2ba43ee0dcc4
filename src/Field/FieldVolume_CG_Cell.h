// Field_CG_Cell<PhysDim, TopoD3, T>: the continuous-Galerkin solution field over chosen
// cell groups of a volume grid. The chosen groups may be split into macro groups: inside
// one, neighbouring elements share the DOFs of their common nodes, edges and faces; two
// macro groups share none.
//
// Contract:
// - Constructors: all cell groups of the grid as one macro group; a list of cell groups
//   as one macro group (each checked against the grid, "CellGroups[i] >=0 &&
//   CellGroups[i] < xfld_.nCellGroups()"); a list of macro groups, of which no two may
//   share a cell group (condition "std::find_first_of(it->begin(),it->end(),
//   it2->begin(),it2->end())== it->end()", detail "Cell groups can only be in one macro
//   group"); a copy.
// - The order must be at least 1 ("order >= 1", detail "CG volume requires order >= 1")
//   and the basis Lagrange, or Hierarchical up to order 2 (detail "CG volume must use
//   Hierarchical or Lagrange Basis").
// - The field's cell groups are the macro groups concatenated (tetrahedra or hexahedra,
//   else "Unknown cell topology."); its boundary-trace groups are the grid's whose left
//   cell group is covered, in ascending grid order (triangles or quadrilaterals, else
//   "Unknown boundary-trace topology."). All groups view the field's one DOF array; there
//   are no interior-trace or hub-trace groups. Every DOF is possessed and starts at zero.
// - The grid must outlive the field. A failed construction leaves no object.
// - operator=(q) is the constant assignment of Field; fieldKind() is 0.
#ifndef VARN_FIELD_FIELDVOLUME_CG_CELL_H
#define VARN_FIELD_FIELDVOLUME_CG_CELL_H

#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Field.h"
#include "Field/Field_CG_CellConstructor.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class T> class Field_CG_Cell;

template<class PhysDim, class T>
class Field_CG_Cell<PhysDim, TopoD3, T> : public Field<PhysDim, TopoD3, T>
{
  typedef Field<PhysDim, TopoD3, T> BaseType;

public:
  typedef XField<PhysDim, TopoD3> XFieldType;

  Field_CG_Cell(const XFieldType& xfld, int order, const BasisFunctionCategory& category);
  Field_CG_Cell(const XFieldType& xfld, int order, const BasisFunctionCategory& category,
                const std::vector<int>& CellGroups);
  Field_CG_Cell(const std::vector<std::vector<int>>& macroGroups, const XFieldType& xfld, int order,
                const BasisFunctionCategory& category);
  Field_CG_Cell(const Field_CG_Cell& fld);
  ~Field_CG_Cell() override = default;

  Field_CG_Cell& operator=(const T& q)
  {
    BaseType::operator=(q);
    return *this;
  }

  int fieldKind() const override { return 0; }

protected:
  void init(int order, const BasisFunctionCategory& category, const std::vector<std::vector<int>>& macroGroups);

private:
  // The grid's boundary-trace groups whose left cell group is one of cellGroups, in grid
  // order, each built in the pass of its macro group.
  void installBoundaryTraceGroups(const Field_CG_CellConstructorBase<PhysDim, TopoD3>& constructor,
                                  const std::vector<std::vector<int>>& macroGroups,
                                  const std::vector<int>& cellGroups);
};

} // namespace VARN

#endif // VARN_FIELD_FIELDVOLUME_CG_CELL_H
