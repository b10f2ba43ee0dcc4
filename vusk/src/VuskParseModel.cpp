// The export's walk of a whole kernel model: the ids of the walk, the bodies of the model
// into curved models of the database, the repair pipeline, and the edge curves kept as
// first built (exported as copies, and put back on the edges the repair reversed).
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/object/Database.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ForeignEntityData.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/operations/ForeignEntityPostprocessor.h"
#include "rq/topology/Edge.h"
#include "vusk/VuskAttributes.h"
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

// The curved models of the database, in its order.
RQ::EntityList<RQ::CurvedModel> Database_Models(RQ::Database const* database)
{
  RQ::EntityList<RQ::Entity> entities;
  database->InquireByClassID_Entities(RQ::CurvedModel::Static_ClassID(), entities, false);
  RQ::EntityList<RQ::CurvedModel> models;
  for (int i = 0; i < entities.Size(); i++)
    if (RQ::CurvedModel* model = RQ::CurvedModel::Downcast(entities[i]))
      models.Append(model);
  return models;
}

// The curved edges of a model, in its order.
RQ::EntityList<RQ::CurvedEdge> Model_Edges(RQ::CurvedModel const* model)
{
  RQ::EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  RQ::EntityList<RQ::CurvedEdge> curved;
  for (int i = 0; i < edges.Size(); i++)
    if (RQ::CurvedEdge* edge = RQ::CurvedEdge::Downcast(edges[i]))
      curved.Append(edge);
  return curved;
}

// The edge curves as first built: per edge with a curve, a kept copy with the limits of
// the curve the edge was attached to, and a copy for the file carrying its dictionaries.
// The edges are watched (an edge the repair deletes reads null, one it replaces reads its
// successor), so a kept copy never goes to an edge it was not made for. Copies that end
// up bound to nothing are deleted with the record.
class KeptEdgeCurves
{
public:
  KeptEdgeCurves() = default;
  KeptEdgeCurves(KeptEdgeCurves const&) = delete;
  KeptEdgeCurves& operator=(KeptEdgeCurves const&) = delete;
  ~KeptEdgeCurves()
  {
    for (std::size_t i = 0; i < kept_.size(); i++)
      if (!restored_[i] && kept_[i])
        kept_[i]->Delete();
    if (!exportsAttached_)
      for (int i = 0; i < exports_.Size(); i++)
        exports_[i]->Delete();
  }

  void Keep(RQ::Database const* database, RQ::ForeignEntityMapper const* feMapper);
  // Attaches the copies for the file to the database; its status.
  Error Attach_Exports(RQ::Database* database);
  void Restore_ReversedCurves(RQ::Database const* database);

private:
  void Keep_Edge(RQ::CurvedEdge* edge, RQ::ForeignEntityMapper const* feMapper, int number);

  RQ::EntityReferenceList<RQ::CurvedEdge> edges_;
  std::vector<RQ::Curve*> kept_;
  std::vector<RQ::Interval> limits_;
  std::vector<bool> restored_;
  RQ::EntityList<RQ::Entity> exports_;
  bool exportsAttached_ = false;
};

void KeptEdgeCurves::Keep(RQ::Database const* database, RQ::ForeignEntityMapper const* feMapper)
{
  int number = 1;
  RQ::EntityList<RQ::CurvedModel> const models = Database_Models(database);
  for (int m = 0; m < models.Size(); m++)
  {
    RQ::EntityList<RQ::CurvedEdge> const edges = Model_Edges(models[m]);
    for (int e = 0; e < edges.Size(); e++)
      if (edges[e]->Inquire_Curve(nullptr))
        Keep_Edge(edges[e], feMapper, number++);
  }
}

void KeptEdgeCurves::Keep_Edge(RQ::CurvedEdge* edge, RQ::ForeignEntityMapper const* feMapper, int number)
{
  RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
  RQ::Interval limits;
  edge->Inquire_CurveLimits(limits);
  edges_.Append(edge);
  kept_.push_back(RQ::Curve::Downcast(curve->Copy(false)));
  limits_.push_back(limits);
  restored_.push_back(false);

  RQ::Entity* const exported = curve->Copy(false);
  if (!exported)
    return;
  exports_.Append(exported);
  RQ::DictionaryAttribute* const common = Attach_Dictionary(exported, "ZR::Common");
  common->Insert("name", RQ::CharString::Sprintf("edgecurve-%d", number));
  common->Insert("visible", "0");
  RQ::Array<unsigned long> keys;
  feMapper->NativeEnt_Inquire_ForeignEnts(edge, &keys);
  if (keys.Size() == 1)
    Attach_Dictionary(exported, "ZR::Kelvane")->Insert("orig_kelvaneID", KelvaneID_Text(KelvaneID_FromKey(keys[0])));
}

Error KeptEdgeCurves::Attach_Exports(RQ::Database* database)
{
  exportsAttached_ = true;
  return database->Attach_Entities(&exports_);
}

void KeptEdgeCurves::Restore_ReversedCurves(RQ::Database const* database)
{
  // Where each watched edge is now.
  std::unordered_map<RQ::CurvedEdge const*, std::size_t> entries;
  for (int i = 0; i < edges_.Size(); i++)
    if (RQ::CurvedEdge const* edge = edges_[i])
      entries.emplace(edge, static_cast<std::size_t>(i));
  RQ::EntityList<RQ::CurvedModel> const models = Database_Models(database);
  for (int m = 0; m < models.Size(); m++)
  {
    RQ::EntityList<RQ::CurvedEdge> const edges = Model_Edges(models[m]);
    for (int e = 0; e < edges.Size(); e++)
    {
      RQ::CurvedEdge* const edge = edges[e];
      unsigned char sense = 0;
      RQ::Curve const* const present = edge->Inquire_Curve(&sense);
      auto const found = entries.find(edge);
      if (sense != 1 || found == entries.end())
        continue;
      std::size_t const i = found->second;
      if (!kept_[i] || restored_[i] || present == kept_[i])
        continue;
      edge->Detach_Curve();
      // The kept copy goes back over the part of it the edge used, so the edge still
      // runs between its vertices.
      if (edge->Attach_Curve(kept_[i], 0, &limits_[i]) == Error::No_errors)
        restored_[i] = true;
    }
  }
}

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

} // namespace

Error ParseModel(kvo model, RQ::Database* database, bool verbose, RQ::ForeignEntityMapper** feMapper)
{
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
    return repaired != Error::No_errors ? repaired : result;
  Error const attached = kept.Attach_Exports(database);
  if (attached != Error::No_errors)
    return attached;
  kept.Restore_ReversedCurves(database);
  return Error::No_errors;
}

} // namespace VUSK
