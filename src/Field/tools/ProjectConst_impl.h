// The functors of a field's constant assignment (Field::operator=): each projects the
// constant once per group onto the group's basis (ElementProjectionConst_L2, on the
// reference element) and writes the same element DOFs into every element of the group.
// ProjectConstTrace_impl serves the hub, interior and boundary trace passes (Triangle and
// Quad groups), ProjectConstCell_impl the cell pass (Tet and Hex groups).
//
// Contract:
// - Made from the constant, held by reference (it must outlive the pass), and a list of
//   grid group numbers, copied; the dispatch visits that list (GroupFunctorType.h).
// - apply<Topology>(group) writes only the field's DOF values, through the group's
//   setElement: a DOF several elements share keeps the last write. A group without
//   elements writes nothing and needs no DOF array. Failures (an unavailable quadrature
//   order, a singular mass matrix, a DOF map of another size) pass through; the elements
//   written before stay written.
#ifndef VARN_FIELD_TOOLS_PROJECTCONST_IMPL_H
#define VARN_FIELD_TOOLS_PROJECTCONST_IMPL_H

#include <vector>

#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementProjection_L2.h"
#include "Field/Element/ElementVolume.h"
#include "Field/FieldTraits.h"
#include "Field/tools/GroupFunctorType.h"

namespace VARN
{

namespace detail
{
// Projects value onto the basis of group and writes the result into each of its elements.
template<class TopoDim, class Topology, class Group, class T>
void projectConstOnto(Group& group, const T& value)
{
  Element<T, TopoDim, Topology> qfldElem(group.basis());
  const ElementProjectionConst_L2<TopoDim, Topology> projector(qfldElem.basis());
  projector.project(qfldElem, value);
  const int nElem = group.nElem();
  for (int elem = 0; elem < nElem; elem++)
    group.setElement(qfldElem, elem);
}
} // namespace detail

template<class PhysDim, class T>
class ProjectConstTrace_impl : public GroupFunctorHubTraceType<ProjectConstTrace_impl<PhysDim, T>>,
                               public GroupFunctorInteriorTraceType<ProjectConstTrace_impl<PhysDim, T>>,
                               public GroupFunctorBoundaryTraceType<ProjectConstTrace_impl<PhysDim, T>>
{
public:
  template<class Topology>
  using FieldTraceGroupType = typename FieldTraits<TopoD3, T>::template FieldTraceGroupType<Topology>;

  ProjectConstTrace_impl(const T& value, const std::vector<int>& traceGroupList)
    : value_(value), traceGroupList_(traceGroupList)
  {
  }

  const std::vector<int>& traceGroupList() const { return traceGroupList_; }

  template<class Topology>
  void apply(FieldTraceGroupType<Topology>& group) const
  {
    detail::projectConstOnto<TopoD2, Topology>(group, value_);
  }

private:
  const T& value_;
  const std::vector<int> traceGroupList_;
};

template<class PhysDim, class T>
class ProjectConstCell_impl : public GroupFunctorCellType<ProjectConstCell_impl<PhysDim, T>>
{
public:
  template<class Topology>
  using FieldCellGroupType = typename FieldTraits<TopoD3, T>::template FieldCellGroupType<Topology>;

  ProjectConstCell_impl(const T& value, const std::vector<int>& cellGroupList)
    : value_(value), cellGroupList_(cellGroupList)
  {
  }

  const std::vector<int>& cellGroupList() const { return cellGroupList_; }

  template<class Topology>
  void apply(FieldCellGroupType<Topology>& group) const
  {
    detail::projectConstOnto<TopoD3, Topology>(group, value_);
  }

private:
  const T& value_;
  const std::vector<int> cellGroupList_;
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_PROJECTCONST_IMPL_H
