// EntitySet<T>: a set of entities that marks its members instead of searching for them.
// Each set borrows one marker bit from EntitySetMarker for its lifetime; an entity is a
// member exactly when that bit is set in its mark word, so membership is one bit test and
// insertion one atomic OR and an append. At most 63 sets (and support scans) exist at once.
//
// The set keeps the inserted entities in a list that may hold stale entries (entities
// removed since) and repeats (entities removed and inserted again); the list is
// compressed lazily, when stale entries make up at least half of it. Entities() and
// Clear(list) hand out the members each once.
//
// Contract: a member must outlive the set or be removed from it before it is deleted: the
// set writes to the mark words of its entries when it is cleared or destroyed. Null
// entities are refused (Insert answers false) and ignored by Remove.
//
// No free marker: the set works with marker 0 and never sees a member: every Insert
// answers true and appends (repeats accumulate and Size counts insertions) and Remove
// removes nothing.
//
// Threads: the marker bits make sets over the same entities independent, also in
// different threads; one set object belongs to one thread at a time.
#ifndef RQ_OBJECT_ENTITYSET_H
#define RQ_OBJECT_ENTITYSET_H

#include <cstdint>
#include <cstdlib>

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySetMarker.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// The qsort comparator of arrays of entity pointers: the pointers compared as unsigned
// addresses (-1, 0 or 1).
inline int CompareEntitiesByPtr(void const* a, void const* b)
{
  std::uintptr_t const x = reinterpret_cast<std::uintptr_t>(*static_cast<void* const*>(a));
  std::uintptr_t const y = reinterpret_cast<std::uintptr_t>(*static_cast<void* const*>(b));
  if (x == y)
    return 0;
  return x < y ? -1 : 1;
}

template<class T>
class EntitySet
{
public:
  EntitySet() : marker_(EntitySetMarker::Reserve()), size_(0) {}
  // Inserts the list's entities from the last to the first: the set's list holds them in
  // reverse order, each once.
  explicit EntitySet(EntityList<T> const& entities) : EntitySet() { Insert(entities); }
  EntitySet(EntitySet const&) = delete;
  EntitySet& operator=(EntitySet const&) = delete;
  // Clears the marker on every entry and gives the marker back.
  ~EntitySet()
  {
    UnmarkAll();
    EntitySetMarker::Release(marker_);
  }

  // True when the entity was not a member and is one now.
  bool Insert(T const* entity)
  {
    if (!entity || entity->Inquire_Marked_(marker_))
      return false;
    AsEntity(entity)->Set_Marker_(marker_);
    size_++;
    entities_.Append(const_cast<T*>(entity));
    return true;
  }
  void Insert(EntityList<T> const& entities)
  {
    for (int i = entities.Size() - 1; i >= 0; i--)
      Insert(entities[i]);
  }

  // Takes the entity out of the set; it stays in the list as a stale entry until a
  // compression drops it. Non-members are ignored.
  void Remove(T const* entity)
  {
    if (!entity || !entity->Inquire_Marked_(marker_))
      return;
    AsEntity(entity)->Unset_Marker_(marker_);
    size_--;
    if (entities_.Size() >= 2 * size_)
      Compress();
  }
  void Remove(EntityList<T> const& entities)
  {
    for (int i = entities.Size() - 1; i >= 0; i--)
      Remove(entities[i]);
  }

  bool Contains(T const* entity) const { return entity && entity->Inquire_Marked_(marker_); }
  // The number of members.
  int Size() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }
  // The marker bit of this set (0 when none was free).
  unsigned long long Inquire_Marker() const { return marker_; }
  // The stored list as it is, stale entries and repeats included.
  EntityList<T> const& Inquire_StoredEntities() const { return entities_; }

  // Drops stale entries and repeats, so that the list holds each member once.
  void Compress() const
  {
    if (entities_.Size() == size_)
      return;
    for (int i = entities_.Size() - 1; i >= 0; i--)
      if (!At(i)->Inquire_Marked_(marker_))
        entities_.RemoveUnordered(i);
    if (entities_.Size() == size_)
      return;
    EntityList_Remove_Duplicates(entities_);
    if (entities_.Size() != size_)
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  EntitySet<T>::Compress:  entities_.Size() = %d, size_ = %d!!!\n",
        entities_.Size(), size_));
  }

  // The members, each once (the list is compressed first).
  EntityList<T> Entities() const
  {
    Compress();
    return entities_;
  }

  // Empties the set; with a list given, the list receives the members, each once, and its
  // old content is released. The marker stays reserved.
  void Clear(EntityList<T>* list)
  {
    if (list && entities_.Size() != size_)
      Compress();
    UnmarkAll();
    if (list)
      *list = entities_;
    entities_.Clear();
    size_ = 0;
  }

  // Sorts the list by pointer value and removes repeated entries; the result is not
  // sorted any more.
  static void EntityList_Remove_Duplicates(EntityList<T>& entities)
  {
    if (entities.Size() < 2)
      return;
    std::qsort(entities.Data(), entities.Size(), sizeof(T*), &CompareEntitiesByPtr);
    for (int i = entities.Size() - 1; i >= 1; i--)
      if (entities[i] == entities[i - 1])
        entities.RemoveUnordered(i);
  }

private:
  static Entity const* AsEntity(T const* entity) { return entity; }
  // Reads an entry without making the list's block private.
  T* At(int i) const { return static_cast<EntityList<T> const&>(entities_)[i]; }
  void UnmarkAll() const
  {
    for (int i = entities_.Size() - 1; i >= 0; i--)
      AsEntity(At(i))->Unset_Marker_(marker_);
  }

  mutable EntityList<T> entities_;
  unsigned long long marker_;
  mutable int size_;
};

} // namespace RQ

#endif
