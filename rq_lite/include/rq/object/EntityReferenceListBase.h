// EntityReferenceListBase<R, T>: an ordered list of references of one kind R (an
// EntityReference, BindingEntityReference or one of the mutual references) to entities of
// class T, for holders that refer to a varying number of entities (the members of a
// group, say). Each entry is a reference of its own, with its own observer on its target,
// so the entries follow their targets exactly as single references do: an entry whose
// target is deleted reads null and stays in the list until it is removed. Each entry is
// held at a fixed address (its observer names it), so adding and removing entries never
// moves the others.
//
// A list of mutual references is built with its owning entity, which every entry records
// as its referencing entity.
//
// Threads: a list is used by one thread at a time, as its holder is.
#ifndef RQ_OBJECT_ENTITYREFERENCELISTBASE_H
#define RQ_OBJECT_ENTITYREFERENCELISTBASE_H

#include <memory>
#include <type_traits>
#include <vector>

#include "rq/object/EntityList.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

template<class R, class T>
class EntityReferenceListBase
{
public:
  // `owningEntity`: the holder, recorded by every entry of a list of mutual references;
  // not used by the other kinds.
  explicit EntityReferenceListBase(Entity* owningEntity = nullptr) : owningEntity_(owningEntity) {}
  EntityReferenceListBase(EntityReferenceListBase const&) = delete;
  EntityReferenceListBase& operator=(EntityReferenceListBase const&) = delete;

  // Appends a reference to the entity (an empty one for null).
  void Append(T* entity)
  {
    entries_.push_back(std::make_unique<R>());
    R& entry = *entries_.back();
    if constexpr (std::is_base_of<MutualEntityReferenceData, R>::value)
      if (owningEntity_)
        entry.Assign_OwningEntity(owningEntity_);
    entry = entity;
  }
  // Appends a reference to every entity of the list, in its order.
  void Append_All(EntityList<T> const& entities)
  {
    for (int i = 0; i < entities.Size(); i++)
      Append(entities[i]);
  }
  // Removes the entry at the index (0 to Size() - 1; others are ignored), dropping its
  // reference as assigning null does.
  void Remove(int index)
  {
    if (index >= 0 && index < Size())
      entries_.erase(entries_.begin() + index);
  }
  // Drops every reference.
  void Clear() { entries_.clear(); }

  int Size() const { return static_cast<int>(entries_.size()); }
  // The target of the entry at the index (null when it reads null).
  T* operator[](int index) const { return entries_[index]->Get(); }
  // The reference at the index, to assign it or read its observer.
  R& Inquire_Reference(int index) { return *entries_[index]; }
  // The targets in order, an entry that reads null included.
  EntityList<T> Entities() const
  {
    EntityList<T> targets;
    for (std::unique_ptr<R> const& entry : entries_)
      targets.Append(entry->Get());
    return targets;
  }
  // The targets that still exist, in order (entries that read null are left out).
  EntityList<T> Existing() const
  {
    EntityList<T> targets;
    for (std::unique_ptr<R> const& entry : entries_)
      if (T* const target = entry->Get())
        targets.Append(target);
    return targets;
  }

private:
  Entity* owningEntity_;
  std::vector<std::unique_ptr<R>> entries_;
};

} // namespace RQ

#endif
