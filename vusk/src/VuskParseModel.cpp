// The export's walk of a whole kernel model: the ids of the walk, the bodies of the model
// into curved models of the database, the repair pipeline with the edge curves kept as
// first built around it (VuskEdgeCurves.h), and the failures the repair recorded.
#include <cstdio>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/curved/CurvedModel.h"
#include "rq/object/Database.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ForeignEntityData.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/operations/ForeignEntityPostprocessor.h"
#include "vusk/VuskEdgeCurves.h"
#include "vusk/VuskKernel.h"
#include "vusk/VuskWalk.h"

using RQ::Error;

namespace VUSK
{

namespace
{

constexpr int Key_ClassShift = 61;
constexpr int Key_BodyShift = 31;
constexpr std::uint64_t Key_BodyMask = (std::uint64_t(1) << 30) - 1;
constexpr std::uint64_t Key_IndexMask = (std::uint64_t(1) << 31) - 1;

} // namespace

std::uint64_t Walk_Key(WalkClass walkClass, int bodyID, int index)
{
  return (static_cast<std::uint64_t>(walkClass) << Key_ClassShift) |
         ((static_cast<std::uint64_t>(bodyID) & Key_BodyMask) << Key_BodyShift) |
         (static_cast<std::uint64_t>(index) & Key_IndexMask);
}

std::uint64_t KelvaneID_FromKey(std::uint64_t key)
{
  std::uint32_t const walkClass = static_cast<std::uint32_t>(key >> Key_ClassShift);
  std::uint32_t const bodyID = static_cast<std::uint32_t>((key >> Key_BodyShift) & Key_BodyMask);
  std::uint32_t const index = static_cast<std::uint32_t>(key & Key_IndexMask);
  // Formed in 32 bits (the body's high bits shift out), then widened with its sign.
  std::uint32_t const id = (walkClass << 28) | (bodyID << 20) | index;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(id)));
}

ParseID Walk_Child(ParseID const& parent, kvo entity, kvo geom, int nChildren, kvo const* children,
                   int const* senses, WalkClass walkClass, int index)
{
  ParseID child;
  child.body = parent.body;
  child.entity = entity;
  child.geom = geom;
  if (children && nChildren > 0)
    child.children.assign(children, children + nChildren);
  if (senses && nChildren > 0)
    child.senses.assign(senses, senses + nChildren);
  child.bodyID = parent.bodyID;
  child.nChildren = static_cast<int>(child.children.size());
  child.verbose = parent.verbose;
  child.mapperKey = Walk_Key(walkClass, parent.bodyID, index);
  child.kelvaneID = KelvaneID_FromKey(child.mapperKey);
  return child;
}

namespace
{

// Walks body i (from 1) of n into the database; the status of a walked body that failed,
// else 0 (a skipped body or a failed query of the body is no failure).
Error Walk_Body(kvo body, int i, int n, bool verbose, RQ::Database* database, RQ::ForeignEntityMapper* feMapper)
{
  KernelTopology topology;
  int const kernelStatus = Kernel_Inquire_Topology(body, topology);
  if (kernelStatus != 0)
  {
    std::printf(" KV_getTopology on Body %d/%d status = %d!\n", i, n, kernelStatus);
    return Error::No_errors;
  }
  switch (topology.typeCode)
  {
  case Kernel_SheetBody:
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf(" Body %d: Type = SheetBody\n", i));
    break;
  case Kernel_FaceBody:
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf(" Body %d: Type = FaceBody\n", i));
    return Error::No_errors;
  case Kernel_WireBody:
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf(" Body %d: Type = WireBody\n", i));
    return Error::No_errors;
  default:
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf(" Body %d: Type = SolidBody\n", i));
    break;
  }
  ParseID record;
  record.body = body;
  record.verbose = verbose;
  record.bodyID = i;
  record = Walk_Child(record, body, topology.geom, topology.nChildren, topology.children, topology.senses,
                      WalkClass::Body, 0);
  RQ::CurvedModel* model = nullptr;
  Error status = ParseBody(record, feMapper, &model);
  if (status == Error::No_errors)
    status = database->Attach_Entity(model);
  return status;
}

// The repair records each model or face it could not mend against the kernel entity it
// came from (the model's faces are then partly left out or set apart in a group): each
// such entity is logged, and any fails the export.
Error Check_Repaired(RQ::ForeignEntityMapper const* mapper)
{
  RQ::Array<unsigned long> uids;
  mapper->ForeignEnt_Inquire_AllWithFlag(0, true, &uids);
  Error result = Error::No_errors;
  for (int i = 0; i < uids.Size(); i++)
  {
    if (!mapper->ForeignEnt_Inquire_Error(uids[i]))
      continue;
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf("ParseModel:  Repair failed for Kelvane entity %lld!\n",
                                                      static_cast<long long>(KelvaneID_FromKey(uids[i]))));
    result = Error::Invalid_entity;
  }
  return result;
}

} // namespace

Error ParseModel(kvo model, RQ::Database* database, bool verbose, RQ::ForeignEntityMapper** feMapper,
                 bool* repairFailed)
{
  if (repairFailed)
    *repairFailed = false;
  // Handed to the caller, who deletes it (the mapper is no entity).
  RQ::ForeignEntityMapper* const mapper = new RQ::ForeignEntityMapper(sizeof(RQ::ForeignEntityData));
  *feMapper = mapper;
  KernelTopology topology;
  int const kernelStatus = Kernel_Inquire_Topology(model, topology);
  if (kernelStatus != 0)
  {
    std::printf(" KV_getTopology on Model status = %d!\n", kernelStatus);
    return Error::Invalid_entity;
  }
  // The model's body list, held apart from the kernel while the walk runs.
  std::vector<kvo> const bodies(topology.children, topology.children + (topology.children ? topology.nChildren : 0));
  int const n = static_cast<int>(bodies.size());
  Error result = Error::No_errors;
  for (int i = 1; i <= n; i++)
  {
    Error const status = Walk_Body(bodies[i - 1], i, n, verbose, database, mapper);
    if (status != Error::No_errors)
      result = status;
  }

  Error const detached = RQ::ForeignEntityPostprocessor::Database_Detach_EntitiesWithDependents(database);
  if (detached != Error::No_errors)
    result = detached;
  KeptEdgeCurves kept;
  if (result == Error::No_errors)
    kept.Keep(database, mapper);
  Error const repaired = RQ::ForeignEntityPostprocessor::Postprocess_Entities(mapper, database, 0);
  if (repaired != Error::No_errors || result != Error::No_errors)
  {
    if (repairFailed)
      *repairFailed = repaired != Error::No_errors;
    return repaired != Error::No_errors ? repaired : result;
  }
  Error const checked = Check_Repaired(mapper);
  if (checked != Error::No_errors)
  {
    if (repairFailed)
      *repairFailed = true;
    return checked;
  }
  Error const attached = kept.Attach_Exports(database);
  if (attached != Error::No_errors)
    return attached;
  kept.Restore_ReversedCurves(database);
  return Error::No_errors;
}

} // namespace VUSK
