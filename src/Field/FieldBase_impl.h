// The members of FieldBase<FieldTraits> that the instantiation units compile once per
// traits: construction, destruction, the DOF storage, the deep copy, the abstract
// accessors, the projection onto another field and the dump; FieldBase_ProjectTo, the
// projection between fields of one traits; and the one macro that defines a listed
// FieldBase class.
//
// FieldBase_ProjectTo<TopoDim>::projectTo(fldFrom, fldTo) requires at most as many
// interior and boundary trace groups in fldFrom as in fldTo and as many cell groups
// ("fldFrom.nInteriorTraceGroups() <= fldTo.nInteriorTraceGroups()",
// "fldFrom.nBoundaryTraceGroups() <= fldTo.nBoundaryTraceGroups()",
// "fldFrom.nCellGroups() == fldTo.nCellGroups()", checked first, fldTo unchanged), sets
// every DOF of fldTo to zero, then projects group onto group of the same index (interior
// traces, boundary traces, hub traces up to the smaller count, cells), each pair of one
// topology of the dimension (else DeveloperException "Error in
// FieldBase<FieldTraits>::projectTo: mixed or unknown topology.\n"). Groups projected
// before a failure keep their values; fldFrom is only read.
#ifndef VARN_FIELD_FIELDBASE_IMPL_H
#define VARN_FIELD_FIELDBASE_IMPL_H

#include <algorithm>
#include <string>
#include <typeinfo>

#include "Field/FieldBase.h"
#include "Field/tools/GroupFunctorType.h"

namespace VARN
{

template<class FieldTraits>
FieldBase<FieldTraits>::FieldBase() : nElem_(0), nDOF_(0), nDOFpossessed_(0), nDOFghost_(0)
{
}

template<class FieldTraits>
FieldBase<FieldTraits>::FieldBase(const FieldBase& fld) : FieldBase()
{
  cloneFrom(fld);
}

template<class FieldTraits>
FieldBase<FieldTraits>::~FieldBase()
{
  deallocate();
}

template<class FieldTraits>
void
FieldBase<FieldTraits>::deallocate()
{
  nElem_ = 0;
  nDOF_ = 0;
  nDOFpossessed_ = 0;
  nDOFghost_ = 0;
  DOF_.reset();
  local2nativeDOFmap_.reset();
  hubTraceGroups_.clear();
  interiorTraceGroups_.clear();
  boundaryTraceGroups_.clear();
  cellGroups_.clear();
}

template<class FieldTraits>
void
FieldBase<FieldTraits>::resizeDOF(int nDOF)
{
  VARN_ASSERT(nDOF >= 0);
  // Built aside, so running out of memory keeps the old storage.
  std::unique_ptr<T[]> DOF(new T[nDOF]);
  std::unique_ptr<int[]> map(new int[nDOF]);
  for (int k = 0; k < nDOF; k++)
    map[k] = k;
  nDOF_ = nDOF;
  nDOFpossessed_ = nDOF;
  DOF_.swap(DOF);
  local2nativeDOFmap_.swap(map);
  attachGroups();
}

template<class FieldTraits>
void
FieldBase<FieldTraits>::attachGroups()
{
  for (int i = 0; i < hubTraceGroups_.size(); i++)
    if (hubTraceGroups_[i] != nullptr)
      hubTraceGroups_[i]->setDOF(DOF_.get(), nDOF_);
  for (int i = 0; i < interiorTraceGroups_.size(); i++)
    if (interiorTraceGroups_[i] != nullptr)
      interiorTraceGroups_[i]->setDOF(DOF_.get(), nDOF_);
  for (int i = 0; i < boundaryTraceGroups_.size(); i++)
    if (boundaryTraceGroups_[i] != nullptr)
      boundaryTraceGroups_[i]->setDOF(DOF_.get(), nDOF_);
  for (int i = 0; i < cellGroups_.size(); i++)
    if (cellGroups_[i] != nullptr)
      cellGroups_[i]->setDOF(DOF_.get(), nDOF_);
}

namespace detail
{
// Stores in each slot of to a clone of the group in the same slot of from, viewing DOF.
template<class Group, class T>
void cloneGroups(PointerArray<Group>& to, const PointerArray<Group>& from, T* DOF, int nDOF)
{
  for (int i = 0; i < from.size(); i++)
    if (from[i] != nullptr)
    {
      to[i] = from[i]->clone().release();
      to[i]->setDOF(DOF, nDOF);
    }
}
} // namespace detail

template<class FieldTraits>
void
FieldBase<FieldTraits>::cloneFrom(const FieldBase& fld)
{
  if (this == &fld)
    return;
  deallocate();
  nElem_ = fld.nElem_;
  resizeDOF(fld.nDOF_);
  nDOFpossessed_ = fld.nDOFpossessed_;
  nDOFghost_ = fld.nDOFghost_;
  resizeHubTraceGroups(fld.hubTraceGroups_.size());
  resizeInteriorTraceGroups(fld.interiorTraceGroups_.size());
  resizeBoundaryTraceGroups(fld.boundaryTraceGroups_.size());
  resizeCellGroups(fld.cellGroups_.size());
  for (int k = 0; k < nDOF_; k++)
  {
    DOF_[k] = fld.DOF_[k];
    local2nativeDOFmap_[k] = fld.local2nativeDOFmap_[k];
  }
  detail::cloneGroups(hubTraceGroups_, fld.hubTraceGroups_, DOF_.get(), nDOF_);
  detail::cloneGroups(interiorTraceGroups_, fld.interiorTraceGroups_, DOF_.get(), nDOF_);
  detail::cloneGroups(boundaryTraceGroups_, fld.boundaryTraceGroups_, DOF_.get(), nDOF_);
  detail::cloneGroups(cellGroups_, fld.cellGroups_, DOF_.get(), nDOF_);
}

template<class FieldTraits>
FieldBase<FieldTraits>&
FieldBase<FieldTraits>::operator=(const T& q)
{
  const T value = q; // q may be one of the DOFs about to be written
  for (int k = 0; k < nDOF_; k++)
    DOF_[k] = value;
  return *this;
}

template<class FieldTraits>
typename FieldBase<FieldTraits>::FieldCellGroupBase&
FieldBase<FieldTraits>::getCellGroupBase(int group)
{
  return detail::baseGroup(cellGroups_, group, detail::cellGroupTexts);
}

template<class FieldTraits>
const typename FieldBase<FieldTraits>::FieldCellGroupBase&
FieldBase<FieldTraits>::getCellGroupBase(int group) const
{
  return detail::baseGroup(cellGroups_, group, detail::cellGroupTexts);
}

template<class FieldTraits>
typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getHubTraceGroupBase(int group)
{
  return detail::baseGroup(hubTraceGroups_, group, detail::hubTraceGroupTexts);
}

template<class FieldTraits>
const typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getHubTraceGroupBase(int group) const
{
  return detail::baseGroup(hubTraceGroups_, group, detail::hubTraceGroupTexts);
}

template<class FieldTraits>
typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getInteriorTraceGroupBase(int group)
{
  return detail::baseGroup(interiorTraceGroups_, group, detail::interiorTraceGroupTexts);
}

template<class FieldTraits>
const typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getInteriorTraceGroupBase(int group) const
{
  return detail::baseGroup(interiorTraceGroups_, group, detail::interiorTraceGroupTexts);
}

template<class FieldTraits>
typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getBoundaryTraceGroupBase(int group)
{
  return detail::baseGroup(boundaryTraceGroups_, group, detail::boundaryTraceGroupTexts);
}

template<class FieldTraits>
const typename FieldBase<FieldTraits>::FieldTraceGroupBase&
FieldBase<FieldTraits>::getBoundaryTraceGroupBase(int group) const
{
  return detail::baseGroup(boundaryTraceGroups_, group, detail::boundaryTraceGroupTexts);
}

namespace detail
{
// Projects group g of one kind of fldFrom onto group g of fldTo; base(field, g) is the
// kind's abstract accessor, typed(field, g, topology) its typed one.
template<class Topologies, class FieldFrom, class FieldTo, class Base, class Typed>
void projectGroup(const FieldFrom& fldFrom, FieldTo& fldTo, int g, Base base, Typed typed)
{
  bool projected = false;
  detail::visitTopology<Topologies>(base(fldFrom, g).topoTypeID(), [&](auto topology)
  {
    if (base(fldTo, g).topoTypeID() == typeid(topology))
    {
      typed(fldFrom, g, topology).projectTo(typed(fldTo, g, topology));
      projected = true;
    }
  });
  if (!projected)
    VARN_DEVELOPER_EXCEPTION("Error in FieldBase<FieldTraits>::projectTo: mixed or unknown topology.\n");
}
} // namespace detail

template<class TopoDim>
struct FieldBase_ProjectTo
{
  template<class FieldTraits>
  static void projectTo(const FieldBase<FieldTraits>& fldFrom, FieldBase<FieldTraits>& fldTo)
  {
    typedef typename detail::FieldTopologies<TopoDim>::Traces Traces;
    typedef typename detail::FieldTopologies<TopoDim>::Cells Cells;
    VARN_ASSERT(fldFrom.nInteriorTraceGroups() <= fldTo.nInteriorTraceGroups());
    VARN_ASSERT(fldFrom.nBoundaryTraceGroups() <= fldTo.nBoundaryTraceGroups());
    VARN_ASSERT(fldFrom.nCellGroups() == fldTo.nCellGroups());

    for (int k = 0; k < fldTo.nDOF(); k++)
      fldTo.DOF(k) = 0;

    const int nInterior = std::min(fldFrom.nInteriorTraceGroups(), fldTo.nInteriorTraceGroups());
    for (int g = 0; g < nInterior; g++)
      detail::projectGroup<Traces>(
        fldFrom, fldTo, g, [](auto& f, int i) -> auto& { return f.getInteriorTraceGroupBase(i); },
        [](auto& f, int i, auto t) -> auto& { return f.template getInteriorTraceGroup<decltype(t)>(i); });
    const int nBoundary = std::min(fldFrom.nBoundaryTraceGroups(), fldTo.nBoundaryTraceGroups());
    for (int g = 0; g < nBoundary; g++)
      detail::projectGroup<Traces>(
        fldFrom, fldTo, g, [](auto& f, int i) -> auto& { return f.getBoundaryTraceGroupBase(i); },
        [](auto& f, int i, auto t) -> auto& { return f.template getBoundaryTraceGroup<decltype(t)>(i); });
    const int nHub = std::min(fldFrom.nHubTraceGroups(), fldTo.nHubTraceGroups());
    for (int g = 0; g < nHub; g++)
      detail::projectGroup<Traces>(
        fldFrom, fldTo, g, [](auto& f, int i) -> auto& { return f.getHubTraceGroupBase(i); },
        [](auto& f, int i, auto t) -> auto& { return f.template getHubTraceGroup<decltype(t)>(i); });
    for (int g = 0; g < fldFrom.nCellGroups(); g++)
      detail::projectGroup<Cells>(
        fldFrom, fldTo, g, [](auto& f, int i) -> auto& { return f.getCellGroupBase(i); },
        [](auto& f, int i, auto t) -> auto& { return f.template getCellGroup<decltype(t)>(i); });
  }
};

template<class FieldTraits>
void
FieldBase<FieldTraits>::projectTo(FieldBase& fldTo) const
{
  if (&fldTo == this)
    return;
  FieldBase_ProjectTo<typename FieldTraits::TopoDim>::projectTo(*this, fldTo);
}

namespace detail
{
template<class Group>
void dumpGroups(const PointerArray<Group>& table, const char* title, const std::string& indent, int indentSize,
                std::ostream& out)
{
  for (int i = 0; i < table.size(); i++)
  {
    out << indent << title << "[" << i << "] = " << std::endl;
    if (table[i] != nullptr)
      table[i]->dump(indentSize + 2, out);
    else
      out << "NULL" << std::endl;
  }
}
} // namespace detail

template<class FieldTraits>
void
FieldBase<FieldTraits>::dump(int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "FieldBase<FieldTraits>:" << "  nDOF_ = " << nDOF_ << "  nCellGroups_ = " << cellGroups_.size()
      << "  nInteriorTraceGroups_ = " << interiorTraceGroups_.size()
      << "  nBoundaryTraceGroups_ = " << boundaryTraceGroups_.size() << std::endl;
  out << indent << "  DOF_[] = ";
  for (int k = 0; k < nDOF_; k++)
    out << "(" << DOF_[k] << ") ";
  out << std::endl;
  out << indent << "  local2nativeDOFmap_[] = ";
  for (int k = 0; k < nDOF_; k++)
    out << "(" << k << ", " << local2nativeDOFmap_[k] << ") ";
  out << std::endl;
  detail::dumpGroups(cellGroups_, "elemCellGroups_", indent, indentSize, out);
  detail::dumpGroups(interiorTraceGroups_, "elemInteriorTraceGroups_", indent, indentSize, out);
  detail::dumpGroups(boundaryTraceGroups_, "elemBoundaryTraceGroups_", indent, indentSize, out);
  detail::dumpGroups(hubTraceGroups_, "elemHubTraceGroups_", indent, indentSize, out);
}

} // namespace VARN

// Defines the FieldBase class of one traits.
#define VARN_FIELDBASE_DEFINE(...) template class FieldBase<__VA_ARGS__>;

#endif // VARN_FIELD_FIELDBASE_IMPL_H
