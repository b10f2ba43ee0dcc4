// Event: the abstract base of the events through which attributes learn what happens to
// the entity they hang on. An operation that changes, copies or deletes an entity builds
// an event on its stack and calls Broadcast, which hands the event to the attributes of
// the entity concerned through their handler slot for that kind of event and collects
// their Error results; the event is then dropped. Events own nothing and are copyable.
// Class name "Event", parent Object.
//
// The static helpers serve the handlers and broadcasts of every event kind: whether an
// attribute is still among an entity's attributes (a handler may have destroyed it), and
// the texts that describe an entity's attributes in messages.
//
// Threads: every broadcast holds one recursive mutex, the broadcast mutex, from its first
// look at the attributes to its last handler, so broadcasts in several threads run one
// after the other and a handler may broadcast further events. The entities' own mutexes
// are taken only for a look at or a change of one chain at a time and are never held
// while a handler runs: a handler that looks at the attributes of other entities takes no
// two entity mutexes at once, whichever entities two threads' events concern. The lock
// order is: the broadcast mutex, an entity's mutex, a registry's mutex, a pool's mutex.
#ifndef RQ_OBJECT_EVENT_H
#define RQ_OBJECT_EVENT_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Mutex.h"
#include "rq/base/Object.h"

namespace RQ
{

class Attribute;
class Entity;
template<class T>
class EntityList;
template<class T>
class EntitySet;

class Event : public Object
{
  RQ_DECLARE_CLASSID(Event)

public:
  ~Event() override = default;

  // Delivers the event; 0 or the last non-zero handler result.
  virtual Error Broadcast() const = 0;
  // One line describing the event, with its line end.
  virtual CharString ToCharString() const = 0;

  // The entity the event concerns.
  Entity* Inquire_Entity() const { return entity_; }

  // True when the attribute is a mutual entity reference whose referencing entity is a
  // member of the set.
  static bool Attribute_References_EntitySet(Attribute const* attribute,
                                             EntitySet<Entity> const* set);
  // True when the attribute is among the entity's attributes (compared by address).
  static bool Entity_Inquire_ReferencesAttributePtr(Entity const* entity, Attribute const* attribute);
  // "Entity %p (%s) - Attribute" and the attribute's lines, for messages.
  static CharString Entity_Attribute_ToCharString(Entity const* entity, Attribute const* attribute);
  // "Entity %p (%s) - Attributes" and one numbered entry per listed attribute.
  static CharString Entity_Attributes_ToCharString(Entity const* entity,
                                                   EntityList<Attribute> const& attributes);

protected:
  explicit Event(Entity* entity) : entity_(entity) {}

  // The mutex every broadcast holds (recursive).
  static Mutex& Broadcast_Mutex();
  Event(Event const& other) = default;
  Event& operator=(Event const& other) = default;

  // The handler of one event kind, called on one attribute.
  using Handler = Error (*)(Attribute* attribute, Event const* event);

  // The broadcast of change and copy events: 0 for an entity without attributes;
  // otherwise, under the broadcast mutex, `handle` is called with this event for each
  // attribute of a snapshot of the entity's attributes that is still on the entity when
  // its turn comes. The last non-zero result, or 0.
  Error Deliver_ToAttributes(Handler handle) const;
  // Calls `handle` with this event on each listed attribute that is still on the entity
  // when its turn comes; the last non-zero result, or 0. The caller holds the broadcast
  // mutex.
  Error Deliver_ToListed(Entity* entity, EntityList<Attribute> const& attributes,
                         Handler handle) const;
  // Walking the list from its end, removes every attribute whose referencing entity is in
  // the set (`inSet` true) or is not (`inSet` false): Attribute_References_EntitySet.
  static void Remove_ReferencingEntitySet(EntityList<Attribute>* attributes,
                                          EntitySet<Entity> const* set, bool inSet);
  // True when the entity's chain is not empty, read without locking.
  static bool Entity_Inquire_HasAttributes(Entity const* entity);

private:
  Entity* entity_;
};

} // namespace RQ

#endif
