// The mesh model imprinter's turning of one pass's records into topology: the edges of
// the edge model split at their crossings (when they may be changed), new vertices in
// face interiors on singular loops, and the pairings the records stand for (a piece of
// the crossing shorter than the tolerance next to a target vertex that has a partner
// already becoming a short edge of the target).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/MappedEntity.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

// Edge records first, grouped by edge (in the order the edges were made) and by
// increasing parameter; an unordered pair of parameters counts as larger.
int IntersectionCompare(void const* a, void const* b)
{
  MeshIntersectionPoint const& x = *static_cast<MeshIntersectionPoint const*>(a);
  MeshIntersectionPoint const& y = *static_cast<MeshIntersectionPoint const*>(b);
  bool const xEdge = MeshEdge::Downcast(x.edgeSide) != nullptr;
  bool const yEdge = MeshEdge::Downcast(y.edgeSide) != nullptr;
  if (xEdge != yEdge)
    return xEdge ? -1 : 1;
  if (x.edgeSide == y.edgeSide)
  {
    if (x.parameter < y.parameter)
      return -1;
    if (x.parameter == y.parameter)
      return 0;
    return 1;
  }
  std::uint64_t const p = x.edgeSide ? x.edgeSide->Inquire_Serial() : 0;
  std::uint64_t const q = y.edgeSide ? y.edgeSide->Inquire_Serial() : 0;
  return p < q ? -1 : 1;
}

Vector3D Between(Vector3D const& a, Vector3D const& b, double t)
{
  Vector3D point = a;
  point *= 1.0 - t;
  Vector3D along = b;
  along *= t;
  point += along;
  return point;
}

// Mode A, step 2: every edge record's edge is split at its parameters, the new vertex
// taking the record's place. A failed split drops the records still naming that edge, so
// that no later step reads an edge where a vertex belongs.
bool Split_RecordedEdges(Array<MeshIntersectionPoint>& points)
{
  bool ok = true;
  int i = 0;
  while (i < points.Size() && MeshEdge::Downcast(points[i].edgeSide))
  {
    MeshEdge* const edge = MeshEdge::Downcast(points[i].edgeSide);
    int end = i;
    while (end < points.Size() && points[end].edgeSide == edge)
      end++;
    Vector3D const a = PointOf(edge->Inquire_StartVertex());
    Vector3D const b = PointOf(edge->Inquire_EndVertex());
    int k = i;
    for (; k < end; k++)
    {
      MeshEdge* piece = nullptr;
      MeshVertex* vertex = nullptr;
      // The new edge takes the part before the new vertex; the split edge keeps the rest,
      // where the next, larger parameter lies.
      if (edge->Euler_Split(true, Between(a, b, points[k].parameter), nullptr, &piece, &vertex) != Error::No_errors)
        break;
      points[k].edgeSide = vertex;
    }
    if (k < end)
    {
      ok = false;
      points.erase(points.begin() + k, points.begin() + end);
      end = k;
    }
    i = end;
  }
  return ok;
}

} // namespace

bool MeshModelImprinter::PostProcessONVertices(bool pass1, Array<MeshIntersectionPoint>& points)
{
  bool ok = true;
  if (imprintTool || pass1)
  {
    if (points.Size() > 1)
      std::qsort(points.Data(), static_cast<std::size_t>(points.Size()), sizeof(MeshIntersectionPoint),
                 &IntersectionCompare);
    if (!Split_RecordedEdges(points))
      ok = false;
    for (int k = points.Size() - 1; k >= 0; k--)
    {
      MeshIntersectionPoint const record = points[k];
      if (!imprintTool)
      {
        if (!MeshFace::Downcast(record.faceSide) && !MeshEdge::Downcast(record.faceSide))
          continue;
        AddToVONTopology12(record.edgeSide, record.faceSide, true);
        points.RemoveUnordered(k);
        continue;
      }
      MeshFace* const face = MeshFace::Downcast(record.faceSide);
      MeshVertex* const vertex = MeshVertex::Downcast(record.edgeSide);
      if (!face || !vertex)
        continue;
      MeshVertex* w = nullptr;
      if (!Face_Insert_InteriorSingularLoop(face, PointOf(vertex), record.surfaceParameters, record.surfaceNormal, &w))
        return false;
      AddToONVertices12(vertex, w, pass1);
      points.RemoveUnordered(k);
    }
  }
  else
  {
    for (int k = points.Size() - 1; k >= 0; k--)
    {
      MeshIntersectionPoint const record = points[k];
      if (!MeshEdge::Downcast(record.edgeSide) || !MeshVertex::Downcast(record.faceSide))
        continue;
      AddToVONTopology12(record.edgeSide, record.faceSide, false);
      points.RemoveUnordered(k);
    }
    for (int k = points.Size() - 1; k >= 0; k--)
    {
      MeshIntersectionPoint const record = points[k];
      MeshFace* const face = MeshFace::Downcast(record.faceSide);
      if (!face)
        continue;
      MeshEdge* const edge = MeshEdge::Downcast(record.edgeSide);
      MeshVertex* const vertex = MeshVertex::Downcast(record.edgeSide);
      if (!edge && !vertex)
        continue;
      Vector3D const point = vertex ? PointOf(vertex) : edge->Evaluate(record.parameter);
      MeshVertex* w = nullptr;
      if (!Face_Insert_InteriorSingularLoop(face, point, record.surfaceParameters, record.surfaceNormal, &w))
        return false;
      if (edge && edge->Inquire_String() && w->Assign_IndependentBoundary(true) != Error::No_errors)
        return false;
      AddToVONTopology12(record.edgeSide, w, false);
      points.RemoveUnordered(k);
    }
  }

  for (int k = points.Size() - 1; k >= 0; k--)
  {
    MeshIntersectionPoint const record = points[k];
    MeshVertex* const onFace = MeshVertex::Downcast(record.faceSide);
    MeshVertex* const onEdge = MeshVertex::Downcast(record.edgeSide);
    if (!onFace || !onEdge)
      continue;
    if (!Pair_VertexAtVertex(onEdge, onFace, pass1))
      return false;
    points.RemoveUnordered(k);
  }
  if (!points.IsEmpty())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  MeshModelImprinter::PostProcessONVertices:  %d MeshVertices unaccounted for!\n",
      points.Size()));
    return false;
  }
  return ok;
}

bool MeshModelImprinter::Face_Insert_InteriorSingularLoop(MeshFace* face, Vector3D const& point,
                                                          Vector2D const& surfaceParameters, Vector3D const& normal,
                                                          MeshVertex** vertex)
{
  *vertex = nullptr;
  SurfaceVertex* const pending = SurfaceVertex::Op_Create();
  if (!pending)
    return false;
  Loop const* const first = face->Inquire_FirstLoop();
  MeshCoedge const* const coedge = first ? MeshCoedge::Downcast(first->Inquire_FirstCoedge()) : nullptr;
  if (coedge && coedge->Inquire_StartSurfaceVertex())
    pending->Assign_MeshParent(coedge->Inquire_StartSurfaceVertex()->Inquire_MeshParent());
  pending->Assign_Parameter(surfaceParameters);
  pending->Assign_Normal(normal);

  MeshModel* const model = MeshModel::Downcast(face->Inquire_Model());
  MeshLoop* loop = nullptr;
  if (!model || MeshVertex::Op_Create(model, point, vertex) != Error::No_errors ||
      MeshLoop::Op_CreateSingular(face, *vertex, &loop) != Error::No_errors)
  {
    pending->Delete();
    return false;
  }
  pendingSurfaceVertices.Add_Mapping(loop, pending, false);
  return true;
}

bool MeshModelImprinter::Pair_VertexAtVertex(MeshVertex* edgeVertex, MeshVertex* faceVertex, bool pass1)
{
  // In pass 1 the face model is the tool, in pass 2 the target.
  Topology* const held = imprintTool ? Partner_OtherThan(faceVertex, !pass1, edgeVertex) : nullptr;
  if (!held)
  {
    AddToONVertices12(edgeVertex, faceVertex, pass1);
    return true;
  }
  // Both vertices have partners of their own already: the point is imprinted on both.
  if (Partner_OtherThan(edgeVertex, pass1, nullptr))
    return true;
  // The face model's vertex has another partner already: the models cross near it along a
  // piece shorter than the tolerance, between that partner and the edge model's vertex (as
  // where a seam lies on a face next to one of the face's edges, or two edges of the
  // target cross one edge of the tool within the tolerance of each other). The piece
  // becomes an edge of the face model too, from a new vertex at the edge model's vertex,
  // in the face of the face model's vertex that holds the point (the nearest to it of
  // those that do).
  Vector3D const point = PointOf(edgeVertex);
  EntityList<Face> faces;
  faceVertex->Inquire_Faces(&faces, nullptr);
  MeshFace* holder = nullptr;
  double nearest = 0.0;
  for (int i = 0; i < faces.Size(); i++)
  {
    MeshFace* const face = MeshFace::Downcast(faces[i]);
    MeshCoedge* hitCoedge = nullptr;
    ClassID hitClass = Coedge::Static_ClassID();
    SetClassification where = SetClassification_Out;
    if (!face || face->Classify_Point(point, tolerance, nullptr, &hitCoedge, &hitClass, &where) != Error::No_errors ||
        where != SetClassification_In)
      continue;
    UnparameterizedPlane const plane = PlaneOf(face);
    double const distance = std::fabs(plane.normal.DotProduct(point) - plane.offset);
    if (!holder || distance < nearest)
    {
      holder = face;
      nearest = distance;
    }
  }
  if (!holder || nearest > tolerance)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshModelImprinter::PostProcessONVertices:  %s at %s lies within the tolerance of two vertices of the other "
      "model, at %s and %s, and none of its faces holds the second: the models cross there along a piece shorter than "
      "the tolerance!\n",
      DescriptionOf(faceVertex), PointOf(faceVertex).ToCharString().ConstData(),
      PointOf(Vertex::Downcast(held)).ToCharString().ConstData(), point.ToCharString().ConstData()));
    return false;
  }
  Vector2D surfaceParameters(-1.0, -1.0);
  Vector3D normal(0.0, 0.0, 0.0);
  MeshFace_Compute_SurfaceVertexGeometry(holder, point, surfaceParameters, normal);
  MeshVertex* w = nullptr;
  if (!Face_Insert_InteriorSingularLoop(holder, point, surfaceParameters, normal, &w))
    return false;
  AddToONVertices12(edgeVertex, w, pass1);
  return true;
}

Topology* MeshModelImprinter::Partner_OtherThan(MeshVertex const* vertex, bool inTarget, MeshVertex const* other) const
{
  if (inTarget)
  {
    Topology* const partner = Partner(vertexPairs, vertex);
    return partner == other ? nullptr : partner;
  }
  // A tool vertex's partners are the target vertices mapped to it.
  Array<unsigned long> targets;
  vertexPairs.ReverseMap_UID(UIDMapper::Entity_UID(vertex), &targets);
  for (int i = 0; i < targets.Size(); i++)
  {
    Topology* const partner = Mapped_As<Topology>(targets[i]);
    if (partner && partner != other)
      return partner;
  }
  return nullptr;
}

} // namespace RQ
