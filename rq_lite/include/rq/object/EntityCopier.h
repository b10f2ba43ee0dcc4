// EntityCopier: copies entities together with what they stand on. Copying an entity means
// copying a small graph: the support collected by the support scanner is copied with it
// (or, when sharing is asked for, the major support that the scanner lets be shared stays
// shared), every privately held support entity is copied, the copies' references are
// rewired from the copied entities to their copies, and the correspondence is recorded in
// an EntityMapper (each copied entity to its copy, each shared entity to nothing) that the
// caller may keep. Entity::Copy and Entity::Copy_Multiple lead here.
//
// Copy_Multiple: with events, every requested entity must be major ("EntityCopier::
// Copy_Multiple:  Cannot copy minor Entity %p (%s)!" and Entity_not_major, 2109, nothing
// copied); copies come back in request order, and with events a CopyEvent goes from each
// copied entity to its copy once all references are rewired. A class whose Internal_Copy
// answers null fails the call with Insufficient_memory (2); a pair the mapper refuses with
// "INTERNAL ERROR:  EntityCopier::Copy_EntityList:  Unable to add mapping to EntityMapper
// (%p -> %p)!" and Corrupt_entitymap (2108); in both cases, and when rewiring fails, the
// copies made so far and the mapper are deleted and nothing is handed out. The mapper
// out-parameter is set to null first and receives the mapper (the caller's to delete) once
// the copies exist and are rewired, also when a later step reports an error; without an
// out-parameter the mapper is deleted.
//
// Copy answers the copy, or null on any failure; a failed Copy leaves no copy behind.
//
// Entities_Isolate_SupportEntities gives the listed entities private copies of the major
// support entities they share with entities outside them: each such support entity is
// copied (with its own support), the references from the listed entities and their
// support move to the copy, and outside users keep the original. Nothing shared: nothing
// copied, no mapper. The mapper goes to the caller as with Copy_Multiple.
//
// The copies are new entities that nothing binds yet (beyond what the copies reference
// among themselves): the caller attaches or deletes them.
//
// Threads: no lock of its own; a copy must not run while another thread changes the same
// entities.
#ifndef RQ_OBJECT_ENTITYCOPIER_H
#define RQ_OBJECT_ENTITYCOPIER_H

#include <memory>

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Entity;
class EntityMapper;
} // namespace RQ

class EntityCopier
{
public:
  EntityCopier() = delete;

  static RQ::Entity* Copy(RQ::Entity const* entity, bool share, bool events);
  static RQ::Error Copy_Multiple(RQ::EntityList<RQ::Entity> const* entities,
                                 RQ::EntityList<RQ::Entity>* copies, bool share, bool events,
                                 RQ::EntityMapper** mapper);
  static RQ::Error Entities_Isolate_SupportEntities(RQ::EntityList<RQ::Entity> const& entities,
                                                    RQ::EntityMapper** mapper);

private:
  // Copy_Multiple recording into `spare` (a new mapper with the options Copy_Multiple
  // would choose, or null to make one).
  static RQ::Error Copy_Multiple_Into(RQ::EntityList<RQ::Entity> const* entities,
                                      RQ::EntityList<RQ::Entity>* copies, bool share,
                                      bool events, RQ::EntityMapper** mapper,
                                      std::unique_ptr<RQ::EntityMapper> spare);
  // Copies every entity of `toCopy`, maps each shared entity to nothing, rewires the
  // copies and (with events) broadcasts the copy events. The mapper (`spare` when given,
  // else a new one, multi-valued when `multiValued`) goes to *mapper when given, else it
  // is deleted.
  static RQ::Error Copy_EntityList(RQ::EntityList<RQ::Entity> const* toCopy,
                                   RQ::EntityList<RQ::Entity> const* toShare,
                                   RQ::EntityMapper** mapper, bool events, bool multiValued,
                                   std::unique_ptr<RQ::EntityMapper> spare);
  // Copies the entities (with events) and moves the references that entities of the scope
  // hold on each copied entity to its copy.
  static RQ::Error Copy_And_Replace(RQ::EntityList<RQ::Entity> const& entities,
                                    RQ::EntityList<RQ::Entity> const& scope,
                                    RQ::EntityMapper** mapper, bool share);
  // Deletes the copies of a failed call.
  static void Delete_Copies(RQ::EntityList<RQ::Entity> const& copies);
};

#endif
