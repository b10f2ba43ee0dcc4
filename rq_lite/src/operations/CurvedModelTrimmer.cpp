// CurvedModelTrimmer: the classification of an imprinted model's faces by the pairs of the
// edge-to-topology mapper (one coedge at a time against the tool face or tool edge paired
// with its edge, then a flood fill bounded by the imprinted edges), and the trimming that
// keeps one side. The separation of listed faces lives in CurvedModelTrimmer_Separate.cpp.
#include "rq/operations/CurvedModelTrimmer.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Topology.h"

using RQ::CharString;
using RQ::ComplexTopologyInquirer;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::EntitySet;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::SetClassification;
using RQ::Topology;
using RQ::Vector3D;

namespace
{

// Sense bytes.
constexpr unsigned char Orientation_same = 0;
constexpr unsigned char Orientation_opposite = 1;

// The topology paired with an imprinted edge: the single entity it maps to (the model's
// side) or that maps to it (the tool's side); null when there is none, or when the partner
// is not topology (logged).
Topology* Edge_Inquire_Partner(EntityMapper const* mapper, CurvedEdge const* edge, bool sources)
{
  unsigned long const uid = EntityMapper::Entity_UID(edge);
  unsigned long const partnerUID = sources ? mapper->Map_UID(uid) : mapper->ReverseMap_UID(uid);
  if (partnerUID == 0)
    return nullptr;
  return RQ::Mapped_As<Topology>(partnerUID, !sources);
}

// Adds the faces reached from the faces of the coedges, without crossing a bounding edge,
// to the set; each fill starts only from a face not yet in the set.
Error Set_Fill_FromCoedges(EntitySet<CurvedFace>& set, EntityList<RQ::Edge> const& bounding,
                           EntityList<CurvedCoedge> const& coedges)
{
  EntityList<RQ::Face> reached;
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedFace const* const face = coedges[i]->Inquire_Face();
    if (!face || set.Contains(face))
      continue;
    Error const status = ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces(face, &bounding, &reached);
    if (status != Error::No_errors)
      return status;
    for (int j = 0; j < reached.Size(); j++)
      set.Insert(CurvedFace::Downcast(reached[j]));
  }
  return Error::No_errors;
}

// The coedge against a tool face: the side of the tool's normal towards which the
// coedge's face leaves the edge, at the middle of the edge.
SetClassification Face_Classify_Coedge(CurvedFace const* tool, CurvedCoedge const* coedge)
{
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  RQ::Interval limits;
  if (!edge || edge->Inquire_CurveLimits(limits) != Error::No_errors)
    return RQ::SetClassification_In;
  double const t = (limits.Min() + limits.Max()) * 0.5;
  RQ::Frame frame;
  if (coedge->Compute_Frame(t, &frame) != Error::No_errors)
    return RQ::SetClassification_In;
  unsigned char sense = 0;
  RQ::Surface const* const surface = tool->Inquire_Surface(&sense);
  if (!surface)
    return RQ::SetClassification_In;
  RQ::IsectProjPoint closest;
  bool stop = false;
  if (surface->Compute_CoordMinimumDistance(frame.Origin(), nullptr, &stop, &closest) != Error::No_errors ||
      !closest.Valid())
    return RQ::SetClassification_In;
  Vector3D S, Su, Sv, n;
  Error const evaluated = surface->Evaluate_Normal(RQ::Vector2D(closest.end1.s[0], closest.end1.s[1]), S, Su, Sv, n);
  // A singular point still has a usable normal.
  if (evaluated != Error::No_errors && evaluated != Error::Singular_surface)
    return RQ::SetClassification_In;
  if (sense == Orientation_opposite)
    n *= -1.0;
  // Coincident faces, of either orientation, are on the tool.
  if (n.CrossProduct(frame.ZAxis()).Magnitude() <= RQ::Tolerance::AbsSameAngle_Radians)
    return RQ::SetClassification_On;
  return frame.YAxis().DotProduct(n) > 0.0 ? RQ::SetClassification_Out : RQ::SetClassification_In;
}

// The coedge against a tool edge of a mutual imprint: the coedge's face placed in the
// radial ring of the tool edge lies after a tool coedge; after one that runs along its
// edge it lies outside the tool. Faces that cannot be told apart are on the tool.
SetClassification Edge_Classify_Coedge(CurvedEdge const* tool, CurvedCoedge const* coedge)
{
  RQ::Coedge* after = nullptr;
  RQ::EntityError error;
  if (tool->Locate_Face(coedge, 0, &after, error) != Error::No_errors || !after)
    return RQ::SetClassification_On;
  return after->Inquire_Orientation() == Orientation_same ? RQ::SetClassification_Out
                                                               : RQ::SetClassification_In;
}

// The keep and remove lists of one classification: the kept side with the unreached
// faces, and the other side.
void Split_KeepAndRemove(bool keepInside, EntityList<CurvedFace>& outside, EntityList<CurvedFace>& inside,
                         EntityList<CurvedFace> const& unreached, EntityList<CurvedFace>*& keep,
                         EntityList<CurvedFace>*& remove)
{
  keep = keepInside ? &inside : &outside;
  remove = keepInside ? &outside : &inside;
  for (int i = 0; i < unreached.Size(); i++)
    keep->Append(unreached[i]);
}

// Trims one classified model: deleted when nothing is kept, listed unchanged when nothing
// is removed, otherwise the removed faces separated off (kept together) and deleted.
Error Model_Trim(CurvedModel* model, EntityList<CurvedFace> const& keep, EntityList<CurvedFace> const& remove,
                 EntityList<CurvedModel>* kept)
{
  if (keep.Size() == 0)
    return model->Delete();
  if (remove.Size() == 0)
  {
    kept->Append(model);
    return Error::No_errors;
  }
  EntityList<CurvedModel> removed;
  Error const separated = CurvedModelTrimmer::Model_Separate_ListedFaces(model, &remove, false, kept, &removed);
  Entity::Delete_Multiple(&removed.Upcast_NonConst<Entity>());
  return separated;
}

} // namespace

Error CurvedModelTrimmer::Model_ClassifyAndTrim(CurvedModel* model, CurvedModel* tool, EntityMapper const* mapper,
                                                bool trimModel, bool keepInside, bool toolTakesPart, bool trimTool,
                                                bool keepToolInside, EntityList<CurvedModel>* kept,
                                                EntityList<CurvedModel>* toolKept)
{
  kept->Clear();
  if (toolKept)
    toolKept->Clear();

  Error status = Error::No_errors;
  EntityList<CurvedFace> outside, inside, unreached;
  EntityList<CurvedFace>* keep = nullptr;
  EntityList<CurvedFace>* remove = nullptr;
  if (trimModel)
  {
    status = Model_Classify_Faces(model, mapper, true, &outside, &inside, &unreached);
    Split_KeepAndRemove(keepInside, outside, inside, unreached, keep, remove);
  }
  EntityList<CurvedFace> toolOutside, toolInside, toolUnreached;
  EntityList<CurvedFace>* toolKeep = nullptr;
  EntityList<CurvedFace>* toolRemove = nullptr;
  if (trimTool && tool)
  {
    Error const classified = Model_Classify_Faces(tool, mapper, false, &toolOutside, &toolInside, &toolUnreached);
    if (classified != Error::No_errors)
      status = classified;
    Split_KeepAndRemove(keepToolInside, toolOutside, toolInside, toolUnreached, toolKeep, toolRemove);
  }

  if (status != Error::No_errors || !trimModel)
    kept->Append(model);
  else
    status = Model_Trim(model, *keep, *remove, kept);

  // A tool taking part without a list to receive it has nowhere to go; it is left as it is.
  if (!toolTakesPart || !toolKept || !tool)
    return status;
  if (status != Error::No_errors || !trimTool)
    toolKept->Append(tool);
  else
    status = Model_Trim(tool, *toolKeep, *toolRemove, toolKept);
  return status;
}

Error CurvedModelTrimmer::Model_Classify_Faces(CurvedModel const* model, EntityMapper const* mapper, bool sources,
                                               EntityList<CurvedFace>* outside, EntityList<CurvedFace>* inside,
                                               EntityList<CurvedFace>* unreached)
{
  outside->Clear();
  inside->Clear();
  unreached->Clear();
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(sources, &edges);
  // A mapper of an imprint with several tools holds the edges of every tool on its target
  // side; only this model's edges classify its faces.
  for (int i = edges.Size() - 1; i >= 0; i--)
    if (edges[i]->Inquire_Model() != model)
      edges.RemoveUnordered(i);

  EntityList<CurvedCoedge> insideCoedges, outsideCoedges;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = edges[i];
    Topology const* const partner = Edge_Inquire_Partner(mapper, edge, sources);
    if (!partner)
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CurvedModelTrimmer::Model_Classify_Faces:  Cannot "
                                                "find curved Topology paired with CurvedEdge %p!\n",
                                                static_cast<void const*>(edge)));
      return Error::Invalid_topology;
    }
    CurvedCoedge* const first = CurvedCoedge::Downcast(edge->Inquire_FirstCoedge());
    CurvedCoedge* coedge = first;
    while (coedge)
    {
      if (CurvedTopology_Classify_Coedge(partner, coedge) == RQ::SetClassification_Out)
        outsideCoedges.Append(coedge);
      else
        insideCoedges.Append(coedge);
      coedge = coedge->Inquire_NextAroundEdge();
      if (coedge == first)
        break;
    }
  }
  return Model_FloodFill_Faces(model, edges, insideCoedges, outsideCoedges, outside, inside, unreached);
}

Error CurvedModelTrimmer::Model_FloodFill_Faces(CurvedModel const* model, EntityList<CurvedEdge> const& bounding,
                                                EntityList<CurvedCoedge> const& insideCoedges,
                                                EntityList<CurvedCoedge> const& outsideCoedges,
                                                EntityList<CurvedFace>* outside, EntityList<CurvedFace>* inside,
                                                EntityList<CurvedFace>* unreached)
{
  outside->Clear();
  inside->Clear();
  unreached->Clear();
  EntitySet<CurvedFace> first;
  EntitySet<CurvedFace> second;
  if (first.Inquire_Marker() == 0 || second.Inquire_Marker() == 0)
    return Error::General_unknown;
  EntityList<RQ::Edge> const& edges = bounding.Upcast_Const<RQ::Edge>();
  Error status = Set_Fill_FromCoedges(first, edges, insideCoedges);
  if (status == Error::No_errors)
    status = Set_Fill_FromCoedges(second, edges, outsideCoedges);
  if (status != Error::No_errors)
    return status;

  // A region reached from both sides is left to neither.
  EntityList<CurvedFace> const firstFaces = first.Entities();
  for (int i = 0; i < firstFaces.Size(); i++)
    if (second.Contains(firstFaces[i]))
    {
      first.Remove(firstFaces[i]);
      second.Remove(firstFaces[i]);
    }

  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    CurvedFace* const face = CurvedFace::Downcast(faces[i]);
    if (face && !first.Contains(face) && !second.Contains(face))
      unreached->Append(face);
  }
  *inside = first.Entities();
  *outside = second.Entities();
  return Error::No_errors;
}

SetClassification CurvedModelTrimmer::CurvedTopology_Classify_Coedge(Topology const* tool, CurvedCoedge const* coedge)
{
  if (CurvedFace const* const face = CurvedFace::Downcast(tool))
    return Face_Classify_Coedge(face, coedge);
  if (CurvedEdge const* const edge = CurvedEdge::Downcast(tool))
    return Edge_Classify_Coedge(edge, coedge);
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  CurvedModelTrimmer::CurvedTopology_Classify_Coedge:  Unexpected Topology (%s)!\n",
    tool ? tool->Inquire_Description() : "NULL"));
  return RQ::SetClassification_In;
}
