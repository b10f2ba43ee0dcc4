// Field_CG_BoundaryTrace<PhysDim, TopoD3, T>: a continuous-Galerkin field that lives on
// chosen boundary-trace groups of a volume grid only (its triangle and quadrilateral
// faces). The chosen groups may be split into macro groups: inside one, neighbouring
// faces share the DOFs of their common nodes and edges; two macro groups share none.
//
// Contract:
// - Constructors: all boundary-trace groups of the grid as one macro group; a list of
//   groups as one macro group (each checked against the grid, "BoundaryGroups[i] >=0 &&
//   BoundaryGroups[i] < xfld_.nBoundaryTraceGroups()"); a list of macro groups, of which
//   no two may share a group (condition "std::find_first_of(it->begin(),it->end(),
//   it2->begin(),it2->end())== it->end()", detail "Boundary groups can only be in one
//   macro group"); a copy.
// - The order must be at least 1 ("order >= 1", "CG boundary face requires order >= 1")
//   and the basis Lagrange, or Hierarchical up to order 2 (detail "CG must use
//   Hierarchical or Lagrange Basis, order = %d, category = %d").
// - The field's boundary-trace groups are the macro groups concatenated, each a
//   FieldAssociativity group of its grid group's topology on the field's one DOF array;
//   it has no cell, interior-trace or hub-trace groups. Every DOF is possessed. The DOF
//   values start at zero. An empty choice gives a valid field without groups or DOFs.
// - The grid must outlive the field. A failed construction leaves no object.
// - operator=(q) is the constant assignment of Field; fieldKind() is 0.
#ifndef VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_H
#define VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_H

#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Field.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class T> class Field_CG_BoundaryTrace;

template<class PhysDim, class T>
class Field_CG_BoundaryTrace<PhysDim, TopoD3, T> : public Field<PhysDim, TopoD3, T>
{
  typedef Field<PhysDim, TopoD3, T> BaseType;

public:
  typedef XField<PhysDim, TopoD3> XFieldType;

  Field_CG_BoundaryTrace(const XFieldType& xfld, int order, const BasisFunctionCategory& category);
  Field_CG_BoundaryTrace(const XFieldType& xfld, int order, const BasisFunctionCategory& category,
                         const std::vector<int>& BoundaryGroups);
  Field_CG_BoundaryTrace(const std::vector<std::vector<int>>& macroGroups, const XFieldType& xfld, int order,
                         const BasisFunctionCategory& category);
  Field_CG_BoundaryTrace(const Field_CG_BoundaryTrace& fld);
  ~Field_CG_BoundaryTrace() override = default;

  Field_CG_BoundaryTrace& operator=(const T& q)
  {
    BaseType::operator=(q);
    return *this;
  }

  int fieldKind() const override { return 0; }

protected:
  void init(int order, const BasisFunctionCategory& category, const std::vector<std::vector<int>>& macroGroups);
};

} // namespace VARN

#endif // VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_H
