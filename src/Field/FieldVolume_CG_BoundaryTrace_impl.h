// The members of Field_CG_BoundaryTrace<PhysDim, TopoD3, T>: the constructors with their
// checks of the chosen groups, and init, which numbers the field through the trace
// constructor and installs its groups.
#ifndef VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_IMPL_H
#define VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_IMPL_H

#include <algorithm>

#include "Field/FieldAssociativity.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "Field/Field_CG_TraceConstructor_impl.h"
#include "tools/stringify.h"

namespace VARN
{

namespace CG
{
// Macro group after macro group: check applied to it, then refused when a later one
// shares a group with it; repeats inside one are not looked for.
template<class Check>
void checkMacroGroups(const std::vector<std::vector<int>>& macroGroups, const char* message, Check check)
{
  // Sharing a group is mutual, so each pair is compared once, from its earlier member. For {{0,
  // 1}, {2}, {1, 3}} the first list passes against the second and throws against the third because
  // of group 1.
  for (auto it = macroGroups.begin(); it != macroGroups.end(); ++it)
  {
    // The constructors pass a check that also installs the list it is given. After this loop the
    // field therefore holds only the last macro group, until init installs all of them together.
    check(*it);
    // An empty macro group never overlaps another, because find_first_of then returns the end
    // iterator.
    for (auto it2 = it + 1; it2 != macroGroups.end(); ++it2)
      if (!(std::find_first_of(it->begin(), it->end(), it2->begin(), it2->end()) == it->end()))
        VARN_THROW(AssertionException(
          "std::find_first_of(it->begin(),it->end(),it2->begin(),it2->end())== it->end()", "%s", message));
  }
}
} // namespace CG

template<class PhysDim, class T>
Field_CG_BoundaryTrace<PhysDim, TopoD3, T>::Field_CG_BoundaryTrace(const XFieldType& xfld, int order,
                                                                   const BasisFunctionCategory& category)
  : BaseType(xfld)
{
  // The inner braces make the returned list a single macro group, so all chosen faces are numbered
  // together.
  init(order, category, {this->setAllBoundaryTraceGroups()});
}

template<class PhysDim, class T>
Field_CG_BoundaryTrace<PhysDim, TopoD3, T>::Field_CG_BoundaryTrace(const XFieldType& xfld, int order,
                                                                   const BasisFunctionCategory& category,
                                                                   const std::vector<int>& BoundaryGroups)
  : BaseType(xfld)
{
  // Refuses a group outside the grid before init uses the numbers to fetch grid groups. An empty
  // list passes and becomes one macro group with nothing in it.
  this->checkBoundaryGroupIndex(BoundaryGroups);
  init(order, category, {BoundaryGroups});
}

template<class PhysDim, class T>
Field_CG_BoundaryTrace<PhysDim, TopoD3, T>::Field_CG_BoundaryTrace(const std::vector<std::vector<int>>& macroGroups,
                                                                   const XFieldType& xfld, int order,
                                                                   const BasisFunctionCategory& category)
  : BaseType(xfld)
{
  CG::checkMacroGroups(macroGroups, "Boundary groups can only be in one macro group",
                       [this](const std::vector<int>& groups) { this->checkBoundaryGroupIndex(groups); });
  init(order, category, macroGroups);
}

template<class PhysDim, class T>
Field_CG_BoundaryTrace<PhysDim, TopoD3, T>::Field_CG_BoundaryTrace(const Field_CG_BoundaryTrace& fld)
  : BaseType(fld.getXField())
{
  // The base was built on fld's own grid object, which the copy requires of both fields.
  this->cloneFrom(fld);
}

template<class PhysDim, class T>
void
Field_CG_BoundaryTrace<PhysDim, TopoD3, T>::init(int order, const BasisFunctionCategory& category,
                                                 const std::vector<std::vector<int>>& macroGroups)
{
  VARN_ASSERT_MSG(order >= 1, "CG boundary face requires order >= 1");
  // Hierarchical passes at order 2 and is refused at order 3, while Lagrange passes at both.
  if (!((category == BasisFunctionCategory_Hierarchical && order <= 2) || (category == BasisFunctionCategory_Lagrange)))
    VARN_THROW(AssertionException(
      "(category == BasisFunctionCategory_Hierarchical && order <= 2) || (category == BasisFunctionCategory_Lagrange)",
      "CG must use Hierarchical or Lagrange Basis, order = %d, category = %d", order, static_cast<int>(category)));

  // One empty interior list for each macro group, so the two lists given to the constructor have
  // equal length and only boundary faces are named.
  const std::vector<std::vector<int>> interiorGroupSets(macroGroups.size());
  const XFieldType& xfld = this->xfld_;
  Field_CG_TraceConstructor<PhysDim, TopoD3> constructor(xfld, order, category, interiorGroupSets, macroGroups);

  this->nElem_ = constructor.nElem();
  // The array must have its final size before the loop below, which hands its raw pointer to each
  // group.
  this->resizeDOF(constructor.nDOF());
  for (int k = 0; k < this->nDOF_; k++)
    this->DOF_[k] = 0;
  // Replaces whatever list the checks left behind and fills the map read below. {{3}, {0, 2}}
  // becomes {3, 0, 2}, so grid group 2 gets local number 2.
  this->resizeBoundaryTraceGroups(flatten(macroGroups));

  for (const std::vector<int>& groups : macroGroups)
    for (int group : groups)
    {
      const int local = this->localBoundaryTraceGroups_.at(group);
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      // Owns the new group until the table takes it, so an exception in between does not leak it.
      std::unique_ptr<typename BaseType::FieldTraceGroupBase> traces;
      // The topology is known only at run time, while the group class needs it as a template
      // argument, so each supported shape has its own branch.
      if (topology == typeid(Triangle))
        traces = constructor.template createBoundaryTraceGroup<FieldAssociativity<FieldGroupAreaTraits<Triangle, T>>>(
          group, this->local2nativeDOFmap_.get());
      else if (topology == typeid(Quad))
        traces = constructor.template createBoundaryTraceGroup<FieldAssociativity<FieldGroupAreaTraits<Quad, T>>>(
          group, this->local2nativeDOFmap_.get());
      else
        VARN_DEVELOPER_EXCEPTION("Unknown boundary-trace topology.");
      traces->setDOF(this->DOF_.get(), this->nDOF_);
      // The table holds owning raw pointers: the slot's old group is deleted first, and release()
      // then hands over the new one.
      delete this->boundaryTraceGroups_[local];
      this->boundaryTraceGroups_[local] = traces.release();
    }

  this->nDOFpossessed_ = constructor.nDOFpossessed();
  this->nDOFghost_ = constructor.nDOFghost();
  // mapNativeDOFs gets a bare pointer without a length, so the rank array must be sized before it
  // is filled.
  this->resizeDOF_rank(constructor.nDOF(), constructor.nDOFpossessed());
  constructor.mapNativeDOFs(this->DOF_rank_.get());
}

} // namespace VARN

#endif // VARN_FIELD_FIELDVOLUME_CG_BOUNDARYTRACE_IMPL_H
