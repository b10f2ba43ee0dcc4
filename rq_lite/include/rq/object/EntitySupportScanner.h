// EntitySupportScanner: what a set of entities stands on, and who references an entity.
//
// Entities depend on one another (an edge on its curve, a trimmed curve on its basis, a
// group on its members). Each entity reports its neighbours through its own
// Scan_SupportEntities, calling back Scan_Parent (an entity it depends on), Scan_Child
// (an entity that depends on it) or Scan_PrivateSupportEntity (an entity it owns
// privately); the scanner marks what it has seen, collects what is new in depth-first
// order of first discovery, can stop at major entities (set aside as "skipped"), and at
// the end takes back in every skipped entity whose own support overlaps what was
// collected. The starting entities count as seen from the start: they never appear in
// a result.
//
// The reverse queries read the mutual reference observers on an entity (each knows the
// entity that holds the reference) and name the referencing entities.
//
// Every query is static; a scanner object lives inside one query. It borrows two marker
// bits of EntitySetMarker (its scanned and skipped sets) and clears every mark it set
// before it returns. When no marker is free the query logs the marker pool's Reserve
// message, walks nothing and returns General_unknown (1).
//
// Contract of Scan_SupportEntities (every entity class): report each related entity
// (null is allowed and ignored) through the matching callback; return the first non-zero
// callback result at once, else 0. The relation type of the scan (Inquire_RelationType)
// may decide what is reported.
//
// Errors: a failing Scan_SupportEntities travels back unchanged and the closure queries
// go on with the remaining starting entities, returning the last such result; a
// reclassification that cannot single out an overlapping skipped entity logs an internal
// error and returns Invalid_entity (2088).
//
// Threads: each scan has its own markers and lists, so scans may run on several threads
// at once; the entities scanned must not change meanwhile.
#ifndef RQ_OBJECT_ENTITYSUPPORTSCANNER_H
#define RQ_OBJECT_ENTITYSUPPORTSCANNER_H

#include <memory>

#include "rq/base/ClassID.h"
#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

class EntityCopier;

namespace RQ
{

class Entity;

class EntitySupportScanner
{
public:
  // A bit set: bits 0 to 3 child kinds, 4 to 7 parent kinds, 8 to 11 private support.
  enum RelationType
  {
    Relation_Child = 1,            // strongly binding child (ChildReferenceAttribute)
    Relation_WeakChild = 2,        // weakly binding child
    Relation_Parent = 16,          // parent (ParentReferenceAttribute)
    Relation_Parents = 240,        // every parent kind
    Relation_PrivateSupport = 256, // private support
    Relation_All = 4095            // every mutual reference kind
  };

  ~EntitySupportScanner();
  EntitySupportScanner(EntitySupportScanner const&) = delete;
  EntitySupportScanner& operator=(EntitySupportScanner const&) = delete;

  // The support closure of the entities (parents and children of the relation type,
  // followed recursively), without the entities themselves. With `skipped` given, major
  // entities are set aside there instead of being scanned through, except those whose
  // support overlaps the collected support, which are moved into it and scanned.
  static Error Entities_Inquire_SupportEntities(EntityList<Entity> const& entities,
                                                RelationType type, EntityList<Entity>& support,
                                                EntityList<Entity>* skipped);
  // The entity's direct neighbours (parents and children; private support is not
  // returned).
  static Error Entity_Inquire_ImmediateSupportEntities(Entity const* entity, RelationType type,
                                                       EntityList<Entity>& support);
  // True when the entity reports no parent (and its scan succeeds).
  static bool Entity_Inquire_Orphan(Entity const* entity);
  // Empties `majors`, then appends the listed entities that are major, in list order; 0.
  static Error Entities_Inquire_MajorEntities(EntityList<Entity> const* entities,
                                              EntityList<Entity>* majors);

  // Reverse queries over the mutual reference observers on the entity, in chain order,
  // keeping the referencing entities in class `entityClassID`. A relation type other
  // than the six named ones logs "EntitySupportScanner::RelationType_To_ClassID:
  // Unexpected RelationType (%d)!" and finds nothing.
  static Entity* Entity_Inquire_FirstReferencingEntity(Entity const* entity, RelationType type,
                                                       ClassID entityClassID);
  // Empties the list first; a holder referencing the entity twice is listed twice.
  static void Entity_Inquire_ReferencingEntities(Entity const* entity, RelationType type,
                                                 ClassID entityClassID,
                                                 EntityList<Entity>& referencing);
  static bool Entity_Inquire_ReferencedByEntity(Entity const* entity, RelationType type,
                                                Entity const* referencing);
  // The first entity holding a private-support reference to the entity, or null.
  static Entity* Entity_Inquire_Private(Entity const* entity);

  static bool RelationTypes_Overlap(RelationType a, RelationType b) { return (a & b) != 0; }
  RelationType Inquire_RelationType() const { return relationType_; }

  // Callbacks for Scan_SupportEntities; each returns the scan result of the reported
  // entity when it is new and scanned recursively, else 0. `forceMajor` makes the parent
  // count as major, `neverMajor` makes it never count as major.
  Error Scan_Parent(Entity const* entity, bool forceMajor = false, bool neverMajor = false);
  Error Scan_Child(Entity const* entity);
  Error Scan_PrivateSupportEntity(Entity const* entity);

private:
  EntitySupportScanner(EntityList<Entity> const& entities, RelationType type, bool recursive,
                       bool setMajorsAside);

  // False when a marker could not be reserved (the scan must not walk).
  bool Inquire_Valid() const { return valid_; }
  // Reports a parent or child: the shared part of Scan_Parent and Scan_Child.
  Error Scan_Related(Entity const* entity, bool major);
  // Marks a new entity scanned, appends it to `into` and, in a recursive scan, scans its
  // own support; the result of that scan.
  Error Take(Entity const* entity, EntityList<Entity>& into);
  // Scans every starting entity; the last non-zero result.
  Error Scan_Entities(EntityList<Entity> const& entities);
  Error Reclassify_UnshareableSupportEntities();
  // The support closure of the listed entities by relation `type`: the lists cleared, the
  // scan, the reclassification of unshareable support, then the lists filled (private
  // support only when asked for). The reclassification's failure, else the scan's.
  static Error Inquire_Closure(EntityList<Entity> const& entities, RelationType type,
                               EntityList<Entity>& support, EntityList<Entity>* skipped,
                               EntityList<Entity>* privateSupport);
  // True when the support of the listed entities (themselves included) reaches an
  // entity this scanner has seen. *failed is set when the test could not scan at all.
  bool Inquire_OverlapsEntitiesWithSupport(EntityList<Entity> const& entities,
                                           bool* failed) const;
  Error Rescan_UnshareableSupportEntity(Entity const* entity);

  static Error Entities_Inquire_SupportEntitiesIncludingPrivate(
    EntityList<Entity> const& entities, EntityList<Entity>& support, EntityList<Entity>* skipped,
    EntityList<Entity>& privateSupport);
  // The observer class of a relation type (empty, with a message, for any other value).
  static ClassID RelationType_To_ClassID(RelationType type);
  // The reverse queries by observer class.
  static Entity* Entity_Inquire_FirstReferencingEntity(Entity const* entity,
                                                       ClassID attributeClassID,
                                                       ClassID entityClassID);
  static void Entity_Inquire_ReferencingEntities(Entity const* entity, ClassID attributeClassID,
                                                 ClassID entityClassID,
                                                 EntityList<Entity>& referencing);
  static bool Entity_Inquire_ReferencedByEntity(Entity const* entity, ClassID attributeClassID,
                                                Entity const* referencing);

  RelationType relationType_;
  bool recursive_;
  bool setMajorsAside_;
  EntityList<Entity> support_;
  EntityList<Entity> private_;
  std::unique_ptr<EntitySet<Entity>> scanned_;
  std::unique_ptr<EntitySet<Entity>> skipped_;
  bool valid_;

  // Deletion asks for strongly binding children; the copier for private support and for
  // the referencing entities of any mutual kind.
  friend class Entity;
  friend class ::EntityCopier;
  // The native writer queues the support with the private support.
  friend class NativeFileWriter;
};

} // namespace RQ

#endif
