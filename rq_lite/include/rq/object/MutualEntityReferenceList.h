// MutualEntityReferenceList<R, T>: the ordered slots of mutual references of one kind R
// that one entity (the list's owner) holds to entities of class T: the member list of a
// group is a WeaklyBindingParentReferenceList<Entity>. It is an EntityReferenceListBase
// (each slot at a fixed address with its own observer on its entity; a slot whose entity
// went reads null) with what a member list needs besides:
//   - operator+= appends, per slot of the other list in order, a slot owned by this
//     list's owner that refers to the same entity (a new observer on it; a slot without
//     entity is appended empty);
//   - RemoveUnordered gives the freed slot the last slot's entity and drops the last slot;
//   - Find gives the first slot whose entity is the given one (for null: the first slot
//     without entity).
// A slot may hold an entity's UID in place of an observer between the reading of a file
// and the mapping of references (EntityReferenceData).
//
// Threads: a list is used by one thread at a time, as its owner is.
#ifndef RQ_OBJECT_MUTUALENTITYREFERENCELIST_H
#define RQ_OBJECT_MUTUALENTITYREFERENCELIST_H

#include "rq/object/EntityReferenceListBase.h"
#include "rq/object/WeaklyBindingParentReference.h"

namespace RQ
{

template<class R, class T>
class MutualEntityReferenceList : public EntityReferenceListBase<R, T>
{
  using Base = EntityReferenceListBase<R, T>;

public:
  explicit MutualEntityReferenceList(Entity* owningEntity) : Base(owningEntity) {}

  MutualEntityReferenceList& operator+=(MutualEntityReferenceList const& other)
  {
    if (&other == this)
    {
      EntityList<T> const targets = other.Entities();
      for (int i = 0; i < targets.Size(); i++)
        Base::Append(targets[i]);
      return *this;
    }
    for (int i = 0; i < other.Size(); i++)
      Base::Append(other[i]);
    return *this;
  }

  // The index of the first slot whose entity is `entity`, -1 when none is.
  int Find(T const* entity) const
  {
    for (int i = 0; i < this->Size(); i++)
      if ((*this)[i] == entity)
        return i;
    return -1;
  }

  // The freed slot takes the last slot's entity; the last slot goes.
  void RemoveUnordered(int index)
  {
    int const last = this->Size() - 1;
    if (index < 0 || index > last)
      return;
    if (index != last)
      this->Inquire_Reference(index) = (*this)[last];
    Base::Remove(last);
  }
};

template<class T>
using WeaklyBindingParentReferenceList =
  MutualEntityReferenceList<WeaklyBindingParentReference<T>, T>;

} // namespace RQ

#endif
