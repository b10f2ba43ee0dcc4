// Field<PhysDim, TopoDim, T>: the solution field on a grid, a FieldSubGroup whose DOFs
// are values of T, with the ghost-DOF rank array, the description of how its DOFs are
// distributed (globalDOFMap) and its kind code. Used with PhysD3, TopoD3 and the value
// types of VARN_FIELD_VALUE_TYPES.
//
// Contract:
// - nDOFCellGroup, nDOFInteriorTraceGroup and nDOFBoundaryTraceGroup raise
//   DeveloperException "Field<PhysDim, TopoDim, T>::nDOFCellGroup - Function not
//   implemented in derived class." (and the like) unless a derived field answers them.
// - globalDOFMap() shares the grid's communicator and gives the possessed and ghost
//   counts, offset 0 and no indices; fieldKind() is 2 for this class.
// - resizeDOF_rank(nDOF, nDOFpossessed) releases the rank array, then requires the
//   field's counts ("nDOF == nDOF_", "nDOFpossessed == nDOFpossessed_",
//   "nDOF - nDOFpossessed >= 0"; a refusal leaves the field without a rank array) and
//   gives every DOF after the possessed ones the rank -1; DOFghost_rank(i) reads one
//   without a check.
// - The copy constructor copies the FieldSubGroup part only: the copy has no rank array
//   and no sync lists. cloneFrom(fld) requires the same grid, copies the FieldSubGroup
//   part, sizes the rank array from the copied counts and copies fld's ranks (a source
//   without a rank array leaves them -1) and its sync lists.
// - syncDOFs() exchanges nothing on one process and changes nothing.
// - operator=(q) sets every group to the L2 projection of q onto the group's basis: the
//   hub, interior and boundary trace groups, then the cell groups, each kind in the
//   field's own group order, so a DOF shared with a cell keeps the cell's value. DOFs no
//   group element maps keep their values. A trace group neither Triangle nor Quad raises
//   DeveloperException "unknown hub trace topology\n" (interior, boundary alike), a
//   cell group neither Tet nor Hex "unknown cell topology\n"; the groups handled before
//   keep their new values.
// - Readers take no lock; one writer at a time.
#ifndef VARN_FIELD_FIELD_H
#define VARN_FIELD_FIELD_H

#include <memory>
#include <vector>

#include "Field/Communicator.h"
#include "Field/FieldSubGroup.h"
#include "Field/FieldType.h"
#include "LinearAlgebra/GlobalDOFMap.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class T>
class Field : public FieldSubGroup<PhysDim, FieldTraits<TopoDim, T>>, public FieldType<Field<PhysDim, TopoDim, T>>
{
  typedef FieldSubGroup<PhysDim, FieldTraits<TopoDim, T>> BaseType;

public:
  explicit Field(const XField<PhysDim, TopoDim>& xfld) : BaseType(xfld) {}
  Field(const Field& fld) : BaseType(fld) {}
  Field& operator=(const Field&) = delete;
  Field& operator=(const T& q);
  ~Field() override = default;

  void syncDOFs() {}

  int nDOFCellGroup(int group) const override;
  int nDOFInteriorTraceGroup(int group) const override;
  int nDOFBoundaryTraceGroup(int group) const override;
  virtual GlobalDOFMap globalDOFMap() const;
  virtual int fieldKind() const { return 2; }

  int DOFghost_rank(int ghost) const { return DOF_rank_[ghost]; }

protected:
  void resizeDOF_rank(int nDOF, int nDOFpossessed);
  void cloneFrom(const Field& fld);

  using BaseType::nDOF_;
  using BaseType::nDOFpossessed_;

  std::unique_ptr<int[]> DOF_rank_;            // one rank per DOF after the possessed ones, or none
  std::vector<std::vector<int>> syncDOFLists_; // filled by nothing on one process
};

// The value types of the volume solution fields.
#define VARN_FIELD_VALUE_TYPES(X)               \
  X(double)                                     \
  X(DLA::VectorS<1, double>)                    \
  X(DLA::VectorS<2, double>)                    \
  X(DLA::VectorS<3, double>)                    \
  X(DLA::VectorS<4, double>)                    \
  X(DLA::VectorS<5, double>)                    \
  X(DLA::VectorS<6, double>)                    \
  X(DLA::VectorS<7, double>)                    \
  X(DLA::VectorS<3, DLA::VectorS<4, double>>)   \
  X(DLA::MatrixSymS<3, double>)

#define VARN_FIELD_DECLARE(...)                                                  \
  extern template class FieldBase<FieldTraits<TopoD3, __VA_ARGS__>>;            \
  extern template class FieldSubGroup<PhysD3, FieldTraits<TopoD3, __VA_ARGS__>>; \
  extern template class Field<PhysD3, TopoD3, __VA_ARGS__>;
VARN_FIELD_VALUE_TYPES(VARN_FIELD_DECLARE)
#undef VARN_FIELD_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELD_H
