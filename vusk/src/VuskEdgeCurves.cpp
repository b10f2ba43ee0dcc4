// The edge curves of an export as first built: the copies kept for the edges and those
// for the file, and the kept copies put back on the edges the repair reversed. See
// vusk/VuskEdgeCurves.h.
#include "vusk/VuskEdgeCurves.h"

#include <unordered_map>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/object/Database.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/topology/Edge.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskTextLine.h"
#include "vusk/VuskWalk.h"

using RQ::Error;

namespace VUSK
{

namespace
{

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

} // namespace

KeptEdgeCurves::~KeptEdgeCurves()
{
  for (std::size_t i = 0; i < kept_.size(); i++)
    if (!restored_[i] && kept_[i])
      kept_[i]->Delete();
  if (!exportsAttached_)
    for (int i = 0; i < exports_.Size(); i++)
      exports_[i]->Delete();
}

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
  TextLine name;
  common->Insert("name", RQ::CharString(name.Text("edgecurve-").Int(number).Get()));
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

} // namespace VUSK
