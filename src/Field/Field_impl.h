// The members of Field<PhysDim, TopoDim, T> compiled once per value type; and the one
// macro that defines a listed field with its FieldSubGroup.
#ifndef VARN_FIELD_FIELD_IMPL_H
#define VARN_FIELD_FIELD_IMPL_H

#include "Field/Field.h"
#include "Field/FieldSubGroup_impl.h"
#include "Field/tools/ProjectConst_impl.h"
#include "Field/tools/for_each_BoundaryTraceGroup.h"
#include "Field/tools/for_each_CellGroup.h"
#include "Field/tools/for_each_HubTraceGroup.h"
#include "Field/tools/for_each_InteriorFieldTraceGroup.h"

namespace VARN
{

template<class PhysDim, class TopoDim, class T>
int
Field<PhysDim, TopoDim, T>::nDOFCellGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION("Field<PhysDim, TopoDim, T>::nDOFCellGroup - Function not implemented in derived class.");
}

template<class PhysDim, class TopoDim, class T>
int
Field<PhysDim, TopoDim, T>::nDOFInteriorTraceGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION(
    "Field<PhysDim, TopoDim, T>::nDOFInteriorTraceGroup - Function not implemented in derived class.");
}

template<class PhysDim, class TopoDim, class T>
int
Field<PhysDim, TopoDim, T>::nDOFBoundaryTraceGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION(
    "Field<PhysDim, TopoDim, T>::nDOFBoundaryTraceGroup - Function not implemented in derived class.");
}

template<class PhysDim, class TopoDim, class T>
GlobalDOFMap
Field<PhysDim, TopoDim, T>::globalDOFMap() const
{
  return GlobalDOFMap{this->comm(), this->nDOFpossessed(), this->nDOFghost(), 0, {}};
}

template<class PhysDim, class TopoDim, class T>
void
Field<PhysDim, TopoDim, T>::resizeDOF_rank(int nDOF, int nDOFpossessed)
{
  DOF_rank_.reset();
  VARN_ASSERT(nDOF == nDOF_);
  VARN_ASSERT(nDOFpossessed == nDOFpossessed_);
  VARN_ASSERT(nDOF - nDOFpossessed >= 0);
  DOF_rank_.reset(new int[nDOF - nDOFpossessed]);
  for (int i = 0; i < nDOF - nDOFpossessed; i++)
    DOF_rank_[i] = -1;
}

template<class PhysDim, class TopoDim, class T>
void
Field<PhysDim, TopoDim, T>::cloneFrom(const Field& fld)
{
  if (this == &fld)
    return; // resizing the ranks first would lose the ones to be copied
  BaseType::cloneFrom(fld);
  resizeDOF_rank(nDOF_, nDOFpossessed_);
  // A source that never sized its rank array has none to give.
  if (fld.DOF_rank_ != nullptr)
    for (int i = 0; i < nDOF_ - nDOFpossessed_; i++)
      DOF_rank_[i] = fld.DOF_rank_[i];
  syncDOFLists_ = fld.syncDOFLists_;
}

template<class PhysDim, class TopoDim, class T>
Field<PhysDim, TopoDim, T>&
Field<PhysDim, TopoDim, T>::operator=(const T& q)
{
  for_each_HubTraceGroup<TopoDim>::apply(ProjectConstTrace_impl<PhysDim, T>(q, this->globalHubTraceGroups_), *this);
  for_each_InteriorFieldTraceGroup<TopoDim>::apply(
    ProjectConstTrace_impl<PhysDim, T>(q, this->globalInteriorTraceGroups_), *this);
  for_each_BoundaryTraceGroup<TopoDim>::apply(
    ProjectConstTrace_impl<PhysDim, T>(q, this->globalBoundaryTraceGroups_), *this);
  for_each_CellGroup<TopoDim>::apply(ProjectConstCell_impl<PhysDim, T>(q, this->globalCellGroups_), *this);
  return *this;
}

} // namespace VARN

// Defines the field of one value type with its FieldSubGroup.
#define VARN_FIELD_DEFINE(...)                                           \
  template class FieldSubGroup<PhysD3, FieldTraits<TopoD3, __VA_ARGS__>>; \
  template class Field<PhysD3, TopoD3, __VA_ARGS__>;

#endif // VARN_FIELD_FIELD_IMPL_H
