// EntityList<T>: the typed list of entity pointers through which every RQ operation takes
// or returns several entities (T is Entity or one of its subclasses). It is an Array of T
// pointers and nothing more, so it shares the array's implicit sharing and copy on write:
// copying or returning a list by value copies one pointer. A list keeps insertion order,
// may hold an entity more than once and may hold null entries; it never owns the entities
// it names.
//
// Remove and RemoveUnordered log "EntityList::Remove:  Invalid index!" (respectively
// "EntityList::RemoveUnordered:  Invalid index!") as an error for an index outside 0 to
// size - 1 and change nothing. The up- and downcast views reinterpret the same list as a
// list of a base class or a subclass U; a cast that does not hold is logged as an error
// and the view is returned all the same.
//
// EntityList_RemoveUnordered_Private removes from a list of Entity every entity that a
// second list names; the remaining entities are left each once, in no particular order.
// Lists of other classes use it through their Upcast_NonConst view.
//
// Threads: as for Array; one list object is used by one thread at a time.
#ifndef RQ_OBJECT_ENTITYLIST_H
#define RQ_OBJECT_ENTITYLIST_H

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

class Entity;

template<class T>
class EntityList : public Array<T*>
{
public:
  EntityList() = default;
  // A list of that one element (a null pointer included).
  explicit EntityList(T const* entity) { Array<T*>::Append(const_cast<T*>(entity)); }
  EntityList(EntityList const& other) = default;
  EntityList& operator=(EntityList const& other) = default;
  ~EntityList() = default;

  // A writable reference; the block is made private first.
  T*& operator[](int index) { return Array<T*>::operator[](index); }
  T* const& operator[](int index) const { return Array<T*>::operator[](index); }

  // Removes the element and keeps the order of the rest.
  void Remove(int index)
  {
    if (index < 0 || index >= this->Size())
    {
      ErrorLogger::LogError("EntityList::Remove:  Invalid index!\n");
      return;
    }
    Array<T*>::Remove(index);
  }
  // Copies the last element over element `index` and drops the last one.
  void RemoveUnordered(int index)
  {
    if (index < 0 || index >= this->Size())
    {
      ErrorLogger::LogError("EntityList::RemoveUnordered:  Invalid index!\n");
      return;
    }
    Array<T*>::RemoveUnordered(index);
  }

  template<class U>
  EntityList<U> const& Upcast_Const() const
  {
    CheckUpcast<U>("EntityList::Upcast_Const:  Invalid upcast from %s to %s!\n");
    return reinterpret_cast<EntityList<U> const&>(*this);
  }
  template<class U>
  EntityList<U>& Upcast_NonConst()
  {
    CheckUpcast<U>("EntityList::Upcast_NonConst:  Invalid upcast from %s to %s!\n");
    return reinterpret_cast<EntityList<U>&>(*this);
  }
  template<class U>
  EntityList<U> const& Downcast_Const() const
  {
    CheckDowncast<U>("EntityList::Downcast_Const:  Invalid downcast from %s to %s!\n",
                     "EntityList::Downcast_Const:  Invalid downcast of %s to %s!\n");
    return reinterpret_cast<EntityList<U> const&>(*this);
  }
  template<class U>
  EntityList<U>& Downcast_NonConst()
  {
    CheckDowncast<U>("EntityList::Downcast_NonConst:  Invalid downcast from %s to %s!\n",
                     "EntityList::Downcast_NonConst:  Invalid downcast of %s to %s!\n");
    return reinterpret_cast<EntityList<U>&>(*this);
  }

private:
  template<class U>
  void CheckUpcast(char const* format) const
  {
    if (!T::Static_ClassID().Is_InClassID(U::Static_ClassID()))
      ErrorLogger::LogError(CharString::Sprintf(format, T::Static_ClassID().Inquire_Description(),
                                                U::Static_ClassID().Inquire_Description()));
  }
  template<class U>
  void CheckDowncast(char const* classFormat, char const* elementFormat) const
  {
    char const* const from = T::Static_ClassID().Inquire_Description();
    char const* const to = U::Static_ClassID().Inquire_Description();
    if (!U::Static_ClassID().Is_InClassID(T::Static_ClassID()))
      ErrorLogger::LogError(CharString::Sprintf(classFormat, from, to));
    for (T* entity : *this)
      if (entity && !U::Downcast(entity))
        ErrorLogger::LogError(CharString::Sprintf(elementFormat, entity->Inquire_Description(), to));
  }
};

// Removes from `list` every entity that occurs in `remove`; the rest stay, each once.
void EntityList_RemoveUnordered_Private(EntityList<Entity>& list, EntityList<Entity> const& remove);

} // namespace RQ

#endif
