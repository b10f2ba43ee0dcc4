// ForeignEntityPostprocessor: detaching the dependents of the imported models from their
// database, the pipeline's entry point, the model pass (model repair and the placing of
// what it made), copy replacement, and the removal of unused flagged support geometry.
// The free-geometry pass lives in ForeignEntityPostprocessor_FreeGeometry.cpp.
#include "rq/operations/ForeignEntityPostprocessor.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/object/Database.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/operations/CurvedModelRepair.h"
#include "rq/topology/Solid.h"

namespace RQ
{

namespace
{

// Keeps `result` unless `code` is a failure.
void Accumulate(Error& result, Error code)
{
  if (code != Error::No_errors)
    result = code;
}

// Suppressing takes the entity out of its database (0 when it has none); unsuppressing
// puts an entity that has no database into `database`.
Error Entity_Assign_Suppression(Entity const* entity, bool suppress, Database* database)
{
  Database* const own = entity->Inquire_Database();
  if (suppress)
    return own ? own->Detach_Entity(entity) : Error(Error::No_errors);
  if (own)
    return Error::No_errors;
  return database->Attach_Entity(entity);
}

// Suppresses every major parent of the entity (transitively) that is a member of a
// database; `parents` receives them.
Error Entity_Suppress_Parents(Entity const* entity, bool suppress, Database* database, EntityList<Entity>& parents)
{
  parents.Clear();
  EntityList<Entity> const one(entity);
  Error result = EntitySupportScanner::Entities_Inquire_SupportEntities(one, EntitySupportScanner::Relation_Parents,
                                                                         parents, nullptr);
  for (int i = parents.Size(); i-- > 0;)
    if (!parents[i]->Is_Major())
      parents.RemoveUnordered(i);
  for (int i = parents.Size(); i-- > 0;)
    if (!parents[i]->Inquire_Database())
      parents.RemoveUnordered(i);
  for (Entity* parent : parents)
    Accumulate(result, Entity_Assign_Suppression(parent, suppress, database));
  return result;
}

// The foreign UID of the entity, 0 when it has none.
unsigned long Entity_Inquire_ForeignUID(ForeignEntityMapper const* mapper, Entity const* entity)
{
  return mapper && entity ? mapper->NativeEnt_Inquire_ForeignEnt(entity) : 0;
}

// Places a model that the repair made: attached when it belongs to no database.
Error Place_NewModel(Entity* model, Database* database)
{
  if (model->Inquire_Database())
    return Error::No_errors;
  ErrorLogger::LogWarning(
      CharString::Sprintf("Postprocess_Model:  New %s not in Database - adding!\n", model->Inquire_Description()));
  return database->Attach_Entity(model);
}

// Places a face group that the repair made from a face of the model with foreign UID
// `modelUID`: attached with its members, marked failed and flagged in the mapper.
Error Place_FaceGroup(Group* group, unsigned long modelUID, ForeignEntityMapper* mapper, Database* database)
{
  Error placed = Error::No_errors;
  if (!group->Inquire_Database())
  {
    ErrorLogger::LogWarning(
        CharString::Sprintf("Postprocess_FaceGroup:  %s not in Database - adding!\n", group->Inquire_Description()));
    placed = database->Attach_Entity(group);
  }
  unsigned long const own = Entity_Inquire_ForeignUID(mapper, group);
  unsigned long const marked = own ? own : modelUID;
  if (marked)
  {
    mapper->ForeignEnt_Assign_Error(marked, true);
    mapper->ForeignEnt_Assign_Flag(marked, ForeignEntityPostprocessor::ForeignFlag_FaceGroup, true);
  }
  if (modelUID)
    mapper->ForeignEnt_Associate_NativeEnt(modelUID, group);

  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  for (Entity* member : members)
  {
    if (!member->Inquire_Database())
      Accumulate(placed, database->Attach_Entity(member));
    if (member->Check_Integrity(0, nullptr) != Error::No_errors)
      if (unsigned long const uid = Entity_Inquire_ForeignUID(mapper, member))
        mapper->ForeignEnt_Assign_Error(uid, true);
  }
  return placed;
}

// Repairs one model and places what the repair made; the code to report (0 when the
// failure was recorded against the model's foreign object).
Error Postprocess_Model(ForeignEntityMapper* mapper, Database* database, CurvedModel* model, int baseOptions)
{
  unsigned long const uid = Entity_Inquire_ForeignUID(mapper, model);
  int options = baseOptions;
  if (uid && mapper->ForeignEnt_Inquire_Flag(uid, ForeignEntityPostprocessor::ForeignFlag_SurfaceCurvesLead))
    options |= CurvedModelRepair::Flag_SurfaceCurvesLead;

  std::fflush(nullptr);
  ErrorLogger::LogInfo(CharString::Sprintf(
      "++++++++++++ About to postprocess CurvedModel - Foreign ID #%llu ++++++++++++\n",
      static_cast<unsigned long long>(uid)));

  EntityList<Entity> created;
  CurvedModel* slot = model;
  Error err = CurvedModelRepair::Repair(&slot, options, &created);
  for (Entity* entity : created)
  {
    if (CurvedModel::Downcast(entity))
      Accumulate(err, Place_NewModel(entity, database));
    else if (Group* const group = Group::Downcast(entity))
      Accumulate(err, Place_FaceGroup(group, uid, mapper, database));
    else
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Postprocess_Model:  Unexpected entity (%s)\n",
                                                entity->Inquire_Description()));
      err = Error::Invalid_entity;
    }
  }
  if (err != Error::No_errors && uid)
  {
    mapper->ForeignEnt_Assign_Error(uid, true);
    err = Error::No_errors;
  }
  ErrorLogger::LogInfo(CharString::Sprintf(
      "++++++++++++ Finished postprocessing CurvedModel - Foreign ID #%llu ++++++++++++\n",
      static_cast<unsigned long long>(uid)));
  return err;
}

} // namespace

Error ForeignEntityPostprocessor::Database_Detach_EntitiesWithDependents(Database* database)
{
  EntityList<Entity> tops;
  EntityList<Entity> some;
  Error result = Error::No_errors;
  for (ClassID const* classID : {&CurvedModel::Static_ClassID(), &Solid::Static_ClassID(), &Instance::Static_ClassID()})
  {
    Accumulate(result, database->InquireByClassID_Entities(*classID, some, false));
    for (Entity* e : some)
      tops.Append(e);
  }

  EntityList<Entity> scratch;
  for (Entity* top : tops)
    Accumulate(result, Entity_Suppress_Parents(top, true, database, scratch));

  EntityList<Curve> curves;
  Accumulate(result, database->Inquire_Entities(curves, false));
  for (Curve* curve : curves)
  {
    if (curve->Inquire_Deletable(nullptr))
      continue;
    Error const a = Entity_Assign_Suppression(curve, true, database);
    Error const b = Entity_Suppress_Parents(curve, true, database, scratch);
    if (b != Error::No_errors)
      result = b;
    else if (a != Error::No_errors)
      result = a;
  }
  return result;
}

Error ForeignEntityPostprocessor::Postprocess_Entities(ForeignEntityMapper* mapper, Database* database, int flags)
{
  if (!mapper)
  {
    ErrorLogger::LogInfo("ForeignEntityPostprocessor::Postprocess_Entities:  No foreign entities to process!\n");
    return Error::No_errors;
  }
  std::fflush(nullptr);
  Error const b = Postprocess_Models(mapper, database, flags);
  Error const c = Postprocess_AllFreeGeometry(mapper, database, flags);
  ErrorLogger::LogInfo("++++++++++++ Finished postprocessing ++++++++++++\n");
  std::fflush(nullptr);
  return c != Error::No_errors ? c : b;
}

Error ForeignEntityPostprocessor::Postprocess_Models(ForeignEntityMapper* mapper, Database* database, int flags)
{
  EntityList<CurvedModel> models;
  Error result = database->Inquire_Entities(models, true);
  if (models.IsEmpty())
    return Error::No_errors;
  ErrorLogger::LogInfo(
      CharString::Sprintf("++++++++++++ About to postprocess %d models ++++++++++++\n", models.Size()));

  int const baseOptions = (flags & Flag_PerFaceModels) ? CurvedModelRepair::Flag_PerFace : 0;
  // The list binds nothing: each model is held by a reference, so that one deleted by an
  // earlier repair (an entity of the list that became support of another) is skipped.
  std::vector<std::unique_ptr<EntityReference<CurvedModel>>> held;
  for (CurvedModel* model : models)
    held.emplace_back(new EntityReference<CurvedModel>(model));
  for (auto const& reference : held)
    if (CurvedModel* const model = reference->Get())
      Accumulate(result, Postprocess_Model(mapper, database, model, baseOptions));

  Accumulate(result, Replace_CopiedNativeEntities(mapper));
  std::fflush(nullptr);
  return result;
}

Error ForeignEntityPostprocessor::Replace_CopiedNativeEntities(ForeignEntityMapper* mapper)
{
  return mapper->Replace_CopiedNativeEntities();
}

Error ForeignEntityPostprocessor::Postprocess_UnreferencedSupportGeometry(ForeignEntityMapper* mapper)
{
  Array<unsigned long> uids;
  mapper->ForeignEnt_Inquire_AllWithFlag(ForeignFlag_UnreferencedSupport, true, &uids);
  if (uids.IsEmpty())
    return Error::No_errors;
  ErrorLogger::LogInfo("++++++++++++ About to postprocess unused support geometry ++++++++++++\n");

  Error result = Error::No_errors;
  int deleted = 0;
  for (int i = 0; i < uids.Size(); ++i)
  {
    EntityList<Entity> natives;
    mapper->ForeignEnt_Inquire_NativeEnts(uids[i], &natives);
    // A detach may delete entities listed further on: each is watched by a reference.
    std::vector<std::unique_ptr<EntityReference<Entity>>> watched;
    for (Entity* native : natives)
      if (native)
        watched.emplace_back(new EntityReference<Entity>(native));
    for (auto const& watch : watched)
    {
      Entity* const native = watch->Get();
      Database* const database = native ? native->Inquire_Database() : nullptr;
      if (!database)
        continue;
      Accumulate(result, database->Detach_Entity(native));
      if (!watch->Get())
        ++deleted;
    }
  }
  if (deleted)
    ErrorLogger::LogInfo(CharString::Sprintf(
        "***** Number of unreferenced support geometry entities deleted = %d *****\n", deleted));
  return result;
}

} // namespace RQ
