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
// The event generation counts the broadcasts, in the whole process, that may announce a
// change of geometry: those of every event kind but copies (which leave their entity as
// it was) and deletions (which change no other entity: its dependents announce their own
// reactions) on entities that have attributes and are not topology. Every change of an
// entity's defining data is announced by an event, and whatever depends on an entity holds
// an attribute on it (a reference), so derived data that records the generation when it
// is computed rests on unchanged geometry while the generation stays the same. It must
// itself compare what it takes from topology (links, senses, limits) and name its inputs
// by serial (Entity::Inquire_Serial), and still be dropped by the events that reach it,
// since a change comes before its event. Changes of derived
// data that other derived data rests on and that no event announces (a cache installed
// from outside) advance the generation explicitly.
//
// Threads: every broadcast holds the broadcast gate from its first look at the attributes
// to its last handler. The gate has two modes. A broadcast whose reactions may reach
// other entities (change, delete, split, merge, transform, replace, and copies whose
// source carries an attribute whose copy reaction is not local) holds it alone: such
// broadcasts in several threads run one after the other, none beside a copy, and a
// handler may broadcast further events (a thread that holds the gate alone passes it
// again at once). A copy whose source's attributes all have local copy reactions
// (Attribute::Inquire_CopyReactionLocal: they touch nothing but the attribute, the source
// they read and the copy) holds it shared, beside other such copies, also of the same
// source: copies of different entities do not wait for each other. Holders alone go
// first: a thread that asks for it alone waits for the shared holders to leave and keeps
// new ones out meanwhile. A handler of a shared copy that broadcasts an event of the
// other kind lets its shared hold go while it waits for the gate alone and takes it back
// afterwards, so that a thread never waits for the gate while it holds it; its pins stay,
// and a broadcast alone in another thread meanwhile that deleted an attribute it has
// pinned would wait for it in turn: local copy reactions broadcast nothing (those of the
// library's own attributes do not). The
// entities' own mutexes are taken only for a look at or a change of one chain at a time
// and are never held while a handler runs: a handler that looks at the attributes of
// other entities takes no two entity mutexes at once, whichever entities two threads'
// events concern. Each attribute is pinned (Attribute::Pin) under its carrier's mutex, as
// its turn comes, and stays pinned until its handler returns: another thread that
// deletes it meanwhile (a reference dropped, a registry cleared) waits for the handler,
// so no handler runs on a freed attribute. The lock order is: the broadcast gate, an
// entity's mutex, a registry's mutex, a pool's mutex. The form caches' gates
// (CachedBezierForm.h) come before the entity mutexes and are never held over a handler
// or a build.
#ifndef RQ_OBJECT_EVENT_H
#define RQ_OBJECT_EVENT_H

#include <cstdint>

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

  // The event generation (see above); it only grows. Safe from any thread.
  static std::uint64_t Inquire_Generation();
  // Advances the generation without an event (see above).
  static void Advance_Generation();
  // False; true for events that leave their entity as it was (copies).
  virtual bool Inquire_LeavesEntity() const;

  // True when the attribute is a mutual entity reference whose referencing entity is a
  // member of the set.
  static bool Attribute_References_EntitySet(Attribute const* attribute,
                                             EntitySet<Entity> const* set);
  // True when the attribute is among the entity's attributes (compared by address). The
  // broadcasts use Attribute::Pin, which checks the same and keeps the attribute alive.
  static bool Entity_Inquire_ReferencesAttributePtr(Entity const* entity, Attribute const* attribute);
  // "Entity %p (%s) - Attribute" and the attribute's lines, for messages.
  static CharString Entity_Attribute_ToCharString(Entity const* entity, Attribute const* attribute);
  // "Entity %p (%s) - Attributes" and one numbered entry per listed attribute.
  static CharString Entity_Attributes_ToCharString(Entity const* entity,
                                                   EntityList<Attribute> const& attributes);

protected:
  explicit Event(Entity* entity) : entity_(entity) {}

  // Holds the broadcast gate (see above) from construction to destruction: alone, or
  // shared when `shared` is true and the thread does not hold it alone already.
  class BroadcastHold
  {
  public:
    explicit BroadcastHold(bool shared);
    ~BroadcastHold();
    BroadcastHold(BroadcastHold const&) = delete;
    BroadcastHold& operator=(BroadcastHold const&) = delete;

  private:
    // What the constructor did, for the destructor to undo.
    enum class Taken
    {
      Nothing, // the thread held the gate in a mode that serves already
      Shared,
      Alone,
      AloneForShared // a shared hold given up for this hold alone, taken back afterwards
    };
    Taken taken_;
    int sharedDepth_; // for AloneForShared: the thread's shared holds given up
  };
  Event(Event const& other) = default;
  Event& operator=(Event const& other) = default;

  // The handler of one event kind, called on one attribute.
  using Handler = Error (*)(Attribute* attribute, Event const* event);

  // Advances the generation unless the event leaves its entity as it was or the entity is
  // topology (see above). Called by the broadcasts that reach attributes.
  void Announce_Change(Entity const* entity) const;
  // The broadcast of change and copy events: 0 for an entity without attributes;
  // otherwise, under the broadcast gate, `handle` is called with this event for each
  // attribute of a snapshot of the entity's attributes that is still on the entity when
  // its turn comes. The gate is held shared for an event that leaves its entity as it was
  // (a copy) when every attribute of the snapshot has a local copy reaction, alone
  // otherwise. The last non-zero result, or 0.
  Error Deliver_ToAttributes(Handler handle) const;
  // Calls `handle` with this event on each listed attribute that is still on the entity
  // when its turn comes; the last non-zero result, or 0. The caller holds the broadcast
  // gate.
  Error Deliver_ToListed(Entity* entity, EntityList<Attribute> const& attributes,
                         Handler handle) const;
  // Walking the list from its end, removes every attribute whose referencing entity is in
  // the set (`inSet` true) or is not (`inSet` false): Attribute_References_EntitySet.
  static void Remove_ReferencingEntitySet(EntityList<Attribute>* attributes,
                                          EntitySet<Entity> const* set, bool inSet);
  // True when the entity's chain is not empty, read without locking.
  static bool Entity_Inquire_HasAttributes(Entity const* entity);
  // The same, read under the entity's lock: whether Inquire_FirstAttribute(nullptr) would
  // name an attribute.
  static bool Entity_Carries_Attributes(Entity const* entity);

private:
  Entity* entity_;
};

} // namespace RQ

#endif
