// FieldLinesearchBase<PhysD3, TopoD3, ArrayQ> and FieldLinesearch<PhysD3, TopoD3, ArrayQ>:
// the line-search field, a volume field whose every element owns its DOFs outright: no
// DOF is shared between elements, groups or kinds of group. The line-search debug dump
// fills it with one value per cell and writes it as a Tecplot file.
//
// Contract:
// - FieldLinesearch(fld, order) lives on fld's grid and takes fld's lists of cell,
//   interior-trace and boundary-trace groups, on the Legendre basis of the order. The
//   boundary-trace groups are built only for a field without cell groups. Groups take
//   consecutive DOF blocks in creation order (cells in list order, then interior traces,
//   then boundary traces); element e's function k of a group whose block starts at b is
//   DOF b + e*nBasis + k. Every map takes the grid element's rank and keeps all signs +1.
//   All values start at zero; the native-index map is the identity.
// - A grid cell group neither Tet nor Hex raises DeveloperException "FieldLinesearch<
//   PhysDim, TopoD3, ArrayQ>::init - Unknown cell topology.", a trace group neither
//   Triangle nor Quad "FieldLinesearch<PhysDim, TopoD3, ArrayQ>::init - Unknown trace
//   topology."; the grid accessors' and the basis factory's refusals pass through. No
//   object is left then.
// - nDOF*Group(group) is the local group's element count times its nBasis (the field
//   accessors' checks on the index); fieldKind() is 3. operator=(q) is the constant
//   assignment of Field.
// - The grid must outlive the field. One writer at a time, any number of readers.
#ifndef VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_H
#define VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_H

#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Field.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class ArrayQ> class FieldLinesearchBase;
template<class PhysDim, class TopoDim, class ArrayQ> class FieldLinesearch;

template<class ArrayQ>
class FieldLinesearchBase<PhysD3, TopoD3, ArrayQ> : public Field<PhysD3, TopoD3, ArrayQ>
{
  typedef Field<PhysD3, TopoD3, ArrayQ> BaseType;

public:
  ~FieldLinesearchBase() override = default;

  int nDOFCellGroup(int group) const override;
  int nDOFInteriorTraceGroup(int group) const override;
  int nDOFBoundaryTraceGroup(int group) const override;
  int fieldKind() const override { return 3; }

protected:
  explicit FieldLinesearchBase(const XField<PhysD3, TopoD3>& xfld) : BaseType(xfld) {}

  // Each creates the field's group for grid group groupGlobal at its local index,
  // numbers its DOFs from the field's current count and advances the DOF and element
  // counts. They run before the DOF array exists.
  template<class Topology>
  void createCellGroup(int groupGlobal, int order, const BasisFunctionCategory& category);
  template<class Topology>
  void createInteriorTraceGroup(int groupGlobal, int order, const BasisFunctionCategory& category);
  template<class Topology>
  void createBoundaryTraceGroup(int groupGlobal, int order, const BasisFunctionCategory& category);

private:
  template<class Group, class Builder, class GridGroup>
  void storeGroup(const GridGroup& gridGroup, Builder& builder, int local,
                  PointerArray<typename BaseType::FieldCellGroupBase>& table);
};

template<class ArrayQ>
class FieldLinesearch<PhysD3, TopoD3, ArrayQ> : public FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>
{
  typedef FieldLinesearchBase<PhysD3, TopoD3, ArrayQ> BaseType;

public:
  FieldLinesearch(const Field<PhysD3, TopoD3, ArrayQ>& fld, int order);
  ~FieldLinesearch() override = default;

  FieldLinesearch& operator=(const ArrayQ& q)
  {
    Field<PhysD3, TopoD3, ArrayQ>::operator=(q);
    return *this;
  }

  void init(int order, const BasisFunctionCategory& category, const std::vector<int>& cellGroups,
            const std::vector<int>& interiorTraceGroups, const std::vector<int>& boundaryTraceGroups);
};

#define VARN_FIELDLINESEARCH_TYPES(X) \
  X(double)                           \
  X(DLA::VectorS<1, double>)          \
  X(DLA::VectorS<2, double>)          \
  X(DLA::VectorS<3, double>)          \
  X(DLA::VectorS<4, double>)          \
  X(DLA::VectorS<5, double>)          \
  X(DLA::VectorS<6, double>)          \
  X(DLA::VectorS<7, double>)

#define VARN_FIELDLINESEARCH_DECLARE(...)                                \
  extern template class FieldLinesearchBase<PhysD3, TopoD3, __VA_ARGS__>; \
  extern template class FieldLinesearch<PhysD3, TopoD3, __VA_ARGS__>;
VARN_FIELDLINESEARCH_TYPES(VARN_FIELDLINESEARCH_DECLARE)
#undef VARN_FIELDLINESEARCH_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_H
