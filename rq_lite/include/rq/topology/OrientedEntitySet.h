// OrientedEntitySet<T>: a set of entities each held with a sense (0 used unchanged, 1 used
// reversed), made of two EntitySet<T>: the first holds the entities held with sense 0, the
// second those held with sense 1. An entity may be held with both senses at once.
//
// Contract: as EntitySet<T>: members must outlive the set; each of the two sets borrows a
// marker bit for the set's lifetime (the second is reserved after the first and given back
// before it). Inquire_Marked() is false when either set got no free bit: such a set marks
// nothing, so walks that stop on membership must not run on it.
//
// Threads: one set object belongs to one thread at a time; sets over the same entities are
// independent.
#ifndef RQ_TOPOLOGY_ORIENTEDENTITYSET_H
#define RQ_TOPOLOGY_ORIENTEDENTITYSET_H

#include "rq/base/Array.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

namespace RQ
{

template<class T>
class OrientedEntitySet
{
public:
  OrientedEntitySet() = default;
  OrientedEntitySet(OrientedEntitySet const&) = delete;
  OrientedEntitySet& operator=(OrientedEntitySet const&) = delete;

  // True when both sets hold a marker bit of their own.
  bool Inquire_Marked() const { return same_.Inquire_Marker() != 0 && opposite_.Inquire_Marker() != 0; }

  // Holds the entity with the sense (1 goes to the second set, anything else to the
  // first); true when it was not yet held with that sense.
  bool Insert(T const* entity, unsigned char sense)
  {
    return sense == 1 ? opposite_.Insert(entity) : same_.Insert(entity);
  }
  bool Contains(T const* entity, unsigned char sense) const
  {
    return sense == 1 ? opposite_.Contains(entity) : same_.Contains(entity);
  }

  // Empties both sets. With a list given, the list and the senses are replaced by the
  // entities held with sense 0 (each with 0), then those held with sense 1 (each with 1);
  // an entity held both ways is listed twice.
  void Clear(EntityList<T>* entities, Array<unsigned char>* senses)
  {
    if (!entities)
    {
      same_.Clear(nullptr);
      opposite_.Clear(nullptr);
      return;
    }
    senses->Clear();
    same_.Clear(entities);
    for (int i = 0; i < entities->Size(); i++)
      senses->Append(0);
    EntityList<T> reversed;
    opposite_.Clear(&reversed);
    for (int i = 0; i < reversed.Size(); i++)
    {
      entities->Append(reversed[i]);
      senses->Append(1);
    }
  }

private:
  // Members are built in this order and destroyed in the reverse one.
  EntitySet<T> same_;
  EntitySet<T> opposite_;
};

} // namespace RQ

#endif
