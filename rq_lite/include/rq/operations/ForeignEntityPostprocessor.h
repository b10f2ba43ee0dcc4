// ForeignEntityPostprocessor: prepares a database of imported models for writing.
//
// Two calls, in this order, on the import road:
//   - Database_Detach_EntitiesWithDependents, right after the models are attached: the
//     major entities (geometry, models) that the member models, solids and instances are
//     built from, and every used member curve with its major parents, leave the database,
//     so that only the top-level entities stay members (their users keep them alive).
//   - Postprocess_Entities: every curved model is repaired (CurvedModelRepair), then every
//     free curve and free non-planar surface (CurveRepair, SurfaceRepair); what the repairs
//     made is placed in the database and the mapper's foreign UIDs move from replaced
//     native entities to their copies. A failure that belongs to a foreign object becomes
//     that object's error mark in the mapper instead of failing the run.
// Postprocess_UnreferencedSupportGeometry deletes the support geometry of the foreign
// UIDs flagged 256 that nothing uses; the pipeline does not call it.
//
// Flags of the Postprocess_ operations (other bits are ignored):
//   1  every model repair is per face (CurvedModelRepair flag 4);
//   2  free curves and free surfaces without surface curves are repaired with option 2
//      instead of 6.
// Mapper flags read: 32 (the model is repaired with surface curves leading), 256 (see
// above), 512 (kept out of copy replacement); 4096 is set on the foreign UID of a face
// group that a model repair made.
//
// A tool class of static operations; never instantiated, no state between calls. It lies
// in namespace RQ.
//
// Ownership: entities stay owned by the database (membership binds them); copies of a
// free curve or surface without a foreign UID are deleted, since nothing would take them
// over.
//
// Errors: each operation returns the last non-zero code of its steps (0 on success);
// Detach_Entity / Attach_Entity codes pass through unchanged.
//
// Threads: no locks of its own; must not run concurrently with other changes to the same
// database or mapper.
#ifndef RQ_OPERATIONS_FOREIGNENTITYPOSTPROCESSOR_H
#define RQ_OPERATIONS_FOREIGNENTITYPOSTPROCESSOR_H

#include "rq/base/Error.h"

namespace RQ
{

class Database;
class ForeignEntityMapper;

class ForeignEntityPostprocessor
{
public:
  ForeignEntityPostprocessor() = delete;

  static constexpr int Flag_PerFaceModels = 1;
  static constexpr int Flag_FreeCurveOption2 = 2;

  static constexpr unsigned ForeignFlag_SurfaceCurvesLead = 32;
  static constexpr unsigned ForeignFlag_UnreferencedSupport = 256;
  static constexpr unsigned ForeignFlag_FaceGroup = 4096;

  static Error Database_Detach_EntitiesWithDependents(Database* database);

  // A null mapper logs the information "ForeignEntityPostprocessor::Postprocess_Entities:
  // No foreign entities to process!" and returns 0. Otherwise runs Postprocess_Models and
  // then Postprocess_AllFreeGeometry (both always) and returns the second's code when
  // non-zero, else the first's.
  static Error Postprocess_Entities(ForeignEntityMapper* mapper, Database* database, int flags);
  static Error Postprocess_Models(ForeignEntityMapper* mapper, Database* database, int flags);
  static Error Postprocess_AllFreeGeometry(ForeignEntityMapper* mapper, Database* database, int flags);
  static Error Postprocess_UnreferencedSupportGeometry(ForeignEntityMapper* mapper);
  // The mapper's Replace_CopiedNativeEntities.
  static Error Replace_CopiedNativeEntities(ForeignEntityMapper* mapper);
};

} // namespace RQ

#endif
