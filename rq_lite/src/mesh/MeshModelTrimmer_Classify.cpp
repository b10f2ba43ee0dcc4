// The classification half of the mesh model trimmer: on which side of the other model each
// face of a model lies, found from the faces around the paired edges (the coedge test),
// spread across the edges that are not paired, and for parts no paired edge touches by one
// point test per connected part.
#include "rq/mesh/MeshModelTrimmer.h"

#include "MeshGeometryTools.h"
#include "MeshPairingLookup.h"
#include "rq/base/Frame.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

using namespace RQ;
using namespace RQ::MeshGeometry;

namespace
{

char const* const OffFaceText =
  "MeshModelTrimmer::Model_Classify_Faces:  MeshFace classified as SetClassification_On, but thought to be off!\n";

// The final rule of the coedge test: a shell answers by its region (Out for an infinite
// region, In for a finite one); any other topology answers Out.
SetClassification Classify_BySide(Topology const* side)
{
  if (MeshShell const* const shell = MeshShell::Downcast(side))
    if (Region const* const region = shell->Inquire_Region())
      return region->Inquire_Infinite() ? SetClassification_Out : SetClassification_In;
  return SetClassification_Out;
}

Topology* Shell_Of(Sheet const* sheet, bool front)
{
  return sheet ? sheet->Inquire_Shell(front) : nullptr;
}

// The face map of one classification: each face of the classified model, once its side is
// known, to the other model's topology on that side.
class FaceSideMap
{
public:
  FaceSideMap() : map_(true, false) {}

  bool Contains(Face const* face) const { return map_.Contains_UID(UIDMapper::Entity_UID(face)); }
  Topology* Side(Face const* face) const
  {
    return Topology::Downcast(UIDMapper::UID_Entity(map_.Map_UID(UIDMapper::Entity_UID(face))));
  }
  // Maps the face to the topology unless it maps to another one already, which is
  // logged and marks the classification failed.
  void Map(Face const* face, Topology const* side, bool* failed)
  {
    if (!Contains(face))
    {
      map_.Add_Mapping(face, side, false);
      return;
    }
    Topology const* const held = Side(face);
    if (held == side)
      return;
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshModelTrimmer::Model_Classify_Faces:  %s (%p) already maps to %s (%p), but we're trying to map it to %s "
      "(%p)!!!\n",
      face->Inquire_Description(), static_cast<void const*>(face), held ? held->Inquire_Description() : "",
      static_cast<void const*>(held), side ? side->Inquire_Description() : "", static_cast<void const*>(side)));
    *failed = true;
  }

private:
  EntityMapper map_;
};

// Spreads from the face of every start coedge across the edges that are not paired: the
// faces reached join the set and take the start face's side. A failure of the walk is
// answered at once.
Error Propagate(EntityList<MeshCoedge> const& starts, EntityList<MeshEdge> const& paired, EntitySet<MeshFace>& set,
                FaceSideMap& sides, bool* failed)
{
  for (int i = 0; i < starts.Size(); i++)
  {
    MeshFace* const face = MeshFace::Downcast(starts[i]->Inquire_Face());
    if (!face || set.Contains(face))
      continue;
    EntityList<Face> reached;
    Error const walked =
      ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces(face, &paired.Upcast_Const<Edge>(), &reached);
    if (walked != Error::No_errors)
      return walked;
    set.Insert(reached.Downcast_Const<MeshFace>());
    Topology* const side = sides.Side(face);
    for (int k = 0; k < reached.Size(); k++)
      sides.Map(reached[k], side, failed);
  }
  return Error::No_errors;
}

// One point test for the connected part of `face`: every face of the sheets connected to
// its first vertex goes to the side the centroid of its first edge lies on.
Error Classify_Part(MeshFace const* face, MeshModel const* other, EntitySet<MeshFace>& inside,
                    EntitySet<MeshFace>& outside, EntityList<MeshFace>* unsure, FaceSideMap& sides, bool* failed)
{
  EntityList<Vertex> vertices;
  face->Inquire_Vertices(&vertices, nullptr);
  if (vertices.IsEmpty())
    return Error::Topology_unknown;
  EntityList<Sheet> sheets;
  EntityList<String> strings;
  EntityList<Vertex> reachedVertices;
  Error const connected =
    ComplexTopologyInquirer::Vertex_Inquire_ConnectedTopology(vertices[0], sheets, strings, reachedVertices);
  if (connected != Error::No_errors)
    return connected;
  EntityList<Face> part;
  for (int s = 0; s < sheets.Size(); s++)
  {
    EntityList<Face> ofSheet;
    sheets[s]->Inquire_Faces(&ofSheet, nullptr);
    part += ofSheet;
  }
  EntityList<Edge> edges;
  face->Inquire_Edges(&edges, nullptr);
  MeshEdge const* const first = edges.IsEmpty() ? nullptr : MeshEdge::Downcast(edges[0]);
  if (!first)
    return Error::Topology_unknown;

  Array<Vector3D> points;
  points.Append(first->Compute_Centroid());
  Array<IsectProjPoint> records;
  Array<SetClassification> classes;
  Error const classified = other->Classify_Coords(points, records, classes);
  if (classified != Error::No_errors)
    return classified;
  if (classes.IsEmpty())
    return Error::Topology_unknown;
  SetClassification const k = classes[0];
  Topology* side = records.IsEmpty() ? nullptr
                                     : MeshRegion::Downcast(const_cast<Entity*>(records[0].end1.entity));
  if (!side)
  {
    EntityList<Region> regions;
    other->Inquire_Regions(&regions, nullptr);
    side = regions.IsEmpty() ? nullptr : regions[0];
  }
  for (int g = 0; g < part.Size(); g++)
  {
    MeshFace* const member = MeshFace::Downcast(part[g]);
    if (!member)
      continue;
    if (k == SetClassification_On)
    {
      ErrorLogger::LogError(OffFaceText);
      unsure->Append(member);
      *failed = true;
    }
    else if (k == SetClassification_Out)
      outside.Insert(member);
    else
      inside.Insert(member);
    sides.Map(member, side, failed);
  }
  return Error::No_errors;
}

} // namespace

int MeshModelTrimmer::MeshTopology_Classify_Coedge(Topology const* paired, MeshCoedge const* coedge,
                                                   Topology** topology)
{
  *topology = nullptr;
  if (MeshFace const* const face = MeshFace::Downcast(paired))
  {
    Sheet const* const sheet = face->Inquire_Sheet();
    *topology = const_cast<Sheet*>(sheet);
    Frame frame;
    if (coedge->Compute_Frame(0.5, &frame) != Error::No_errors)
      return SetClassification_On;
    Vector3D const& z = frame.ZAxis();
    Vector3D const n = FacePlaneOf(face).normal;
    // The coedge's face lies in the paired face's plane.
    if (z.CrossProduct(n).Magnitude() <= Tolerance::AbsSameAngle_Radians && z.DotProduct(n) > 0.0)
      return SetClassification_On;
    if (z.Normalized_Is_Parallel(-n, Tolerance::AbsSameAngle_Radians))
      return SetClassification_On;
    if (frame.YAxis().DotProduct(n) > 0.0)
    {
      *topology = Shell_Of(sheet, true);
      return Classify_BySide(*topology);
    }
    *topology = Shell_Of(sheet, false);
    return SetClassification_In;
  }
  if (MeshEdge const* const edge = MeshEdge::Downcast(paired))
  {
    EntityError error;
    Coedge* located = nullptr;
    if (edge->Locate_Face(coedge, 0, &located, error) != Error::No_errors)
    {
      if (!located)
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  MeshModelTrimmer::MeshTopology_Classify_Coedge:  Could not locate %p (%s)!\n",
          static_cast<void const*>(coedge), coedge->Inquire_Description()));
        located = edge->Inquire_FirstCoedge();
      }
      Face const* const face = located ? located->Inquire_Face() : nullptr;
      *topology = face ? face->Inquire_Sheet() : nullptr;
      return SetClassification_On;
    }
    Face const* const face = located ? located->Inquire_Face() : nullptr;
    Sheet const* const sheet = face ? face->Inquire_Sheet() : nullptr;
    int uses = 0;
    edge->Inquire_Coedges(nullptr, &uses);
    if ((located && located->Inquire_Orientation() == 0) || uses == 1)
    {
      *topology = Shell_Of(sheet, true);
      return Classify_BySide(*topology);
    }
    *topology = Shell_Of(sheet, false);
    return SetClassification_In;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelTrimmer::MeshTopology_Classify_Coedge:  Unexpected Topology (%s)!\n",
    paired ? paired->Inquire_Description() : ""));
  return SetClassification_In;
}

Error MeshModelTrimmer::Model_Classify_Faces(MeshModel const* model, MeshModel const* other,
                                             EntityMapper const* pairs, bool forward,
                                             EntityList<MeshFace>* outside, EntityList<MeshFace>* inside,
                                             EntityList<MeshFace>* on, EntityList<MeshFace>* unsure)
{
  outside->Clear();
  inside->Clear();
  on->Clear();
  unsure->Clear();
  FaceSideMap sides;
  bool failed = false;

  // Coincident faces map to their partners.
  pairs->Inquire_Entities<MeshFace>(forward, on);
  for (int i = 0; i < on->Size(); i++)
    sides.Map((*on)[i], Pairing_Partner_As<MeshFace>(pairs, (*on)[i], forward), &failed);
  EntitySet<MeshFace> const onSet(*on);

  // The faces around the paired edges.
  EntityList<MeshEdge> paired;
  pairs->Inquire_Entities<MeshEdge>(forward, &paired);
  EntityList<MeshCoedge> insideStarts;
  EntityList<MeshCoedge> outsideStarts;
  for (int i = 0; i < paired.Size(); i++)
  {
    MeshEdge const* const edge = paired[i];
    Topology const* const partner = Pairing_Partner_As<Topology>(pairs, edge, forward);
    if (!partner)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshModelTrimmer::Model_Classify_Faces:  Cannot find mesh Topology paired with MeshEdge "
        "%p!\n",
        static_cast<void const*>(edge)));
      return Error::Invalid_topology;
    }
    EntityList<Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    for (int c = 0; c < coedges.Size(); c++)
    {
      MeshCoedge* const coedge = MeshCoedge::Downcast(coedges[c]);
      MeshFace* const face = coedge ? MeshFace::Downcast(coedge->Inquire_Face()) : nullptr;
      if (!face || onSet.Contains(face))
        continue;
      Topology* side = nullptr;
      int const k = MeshTopology_Classify_Coedge(partner, coedge, &side);
      if (MeshShell const* const shell = MeshShell::Downcast(side))
        side = shell->Inquire_Region();
      if (k == SetClassification_On)
      {
        ErrorLogger::LogError(OffFaceText);
        unsure->Append(face);
        failed = true;
      }
      else if (k == SetClassification_Out)
        outsideStarts.Append(coedge);
      else
        insideStarts.Append(coedge);
      sides.Map(face, side, &failed);
    }
  }

  // Both sets give their marker bits back on every path.
  EntitySet<MeshFace> insideSet;
  EntitySet<MeshFace> outsideSet;
  Error walked = Propagate(insideStarts, paired, insideSet, sides, &failed);
  if (walked == Error::No_errors)
    walked = Propagate(outsideStarts, paired, outsideSet, sides, &failed);
  if (walked != Error::No_errors)
    return walked;

  // Parts that no paired edge reaches: one point test each.
  EntityList<Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    MeshFace const* const face = MeshFace::Downcast(faces[i]);
    if (!face || sides.Contains(face))
      continue;
    Error const tested = Classify_Part(face, other, insideSet, outsideSet, unsure, sides, &failed);
    if (tested != Error::No_errors)
      return tested;
  }

  // A face reached from both sides is unsure.
  EntityList<MeshFace> const reachedInside = insideSet.Entities();
  for (int i = 0; i < reachedInside.Size(); i++)
    if (outsideSet.Contains(reachedInside[i]))
    {
      insideSet.Remove(reachedInside[i]);
      outsideSet.Remove(reachedInside[i]);
      unsure->Append(reachedInside[i]);
    }
  insideSet.Clear(inside);
  outsideSet.Clear(outside);

  int const sum = outside->Size() + inside->Size() + on->Size() + unsure->Size();
  if (sum != faces.Size())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  MeshModelTrimmer::Model_Classify_Faces:  %s (%d vs %d)!\n",
      sum > faces.Size() ? "MeshFaces with multiple classifications" : "Not all MeshFaces accounted for", sum,
      faces.Size()));
    failed = true;
  }
  return failed ? Error::Invalid_topology : Error::No_errors;
}
