// CurvedModelAssembler, vertex-merge pass: each active vertex (but the first) is merged
// with the vertices that collide with it, nearest first. Two vertices of one face are
// first joined by an edge through the face (making a face inside one loop, or joining two
// loops into one) when the two boundary parts are long enough and the new edge would run
// inside the face; an edge short enough between the two is then collapsed (further short
// edges between them glued onto it first), and vertices without such an edge are glued.
#include "rq/operations/CurvedModelAssembler.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedFaceSurfaceCurveLocator.h"
#include "rq/surfaces/PSpaceCurve.h"

using RQ::Array;
using RQ::Coedge;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::CurvedVertex;
using RQ::Edge;
using RQ::EntityList;
using RQ::EntityReference;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::PSpaceCurve;
using RQ::SetClassification;
using RQ::SetClassification_In;
using RQ::SetClassification_On;
using RQ::SetClassification_Out;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The distinct faces of the coedges that start at the vertex, in order of first visit.
EntityList<CurvedFace> Vertex_Faces(CurvedVertex const* vertex)
{
  EntityList<Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  EntityList<CurvedFace> faces;
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedFace* const face = CurvedFace::Downcast(coedges[i]->Inquire_Face());
    // Several coedges can start here on the same face, as at a seam or where two loops touch, so
    // the index test lists a face once. Coedges without a curved face are passed over.
    if (face && faces.IndexOf(face) < 0)
      faces.Append(face);
  }
  return faces;
}

// The distance along the surface of the first coedge's face between the start (u,v) of
// the two coedges; 0 (taken as close) when the face has no surface or a step fails.
double Face_Compute_DistanceBetweenParameters(CurvedCoedge const* first, CurvedCoedge const* second)
{
  CurvedFace const* const face = first->Inquire_Face();
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return 0.0;
  Vector2D a;
  Vector2D b;
  double distance = 0.0;
  // A failure answers 0, which passes the callers' limit of twice the tolerance. The pair is
  // therefore not ruled out here, and the same failure comes back as an error when
  // Make_JoiningCurve computes these parameters again.
  if (first->Compute_StartSurfaceParameter(a, nullptr) != Error::No_errors ||
      second->Compute_StartSurfaceParameter(b, nullptr) != Error::No_errors ||
      surface->Compute_DistanceBetweenParameters(a, b, &distance) != Error::No_errors)
    return 0.0;
  return distance;
}

// The straight (u,v) segment on the surface of the first coedge's face from the first
// coedge's start parameter to the second's, held for the caller, and its limits.
Error Make_JoiningCurve(CurvedCoedge const* first, CurvedCoedge const* second,
                        RQ::BindingEntityReference<PSpaceCurve>& hold, Interval& limits)
{
  CurvedFace const* const face = first->Inquire_Face();
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  Vector2D a;
  Vector2D b;
  // The order of the two parameters sets the direction of the segment, so the callers must hand
  // the same two coedges in the same order to the Euler operation that takes the curve.
  Error error = first->Compute_StartSurfaceParameter(a, nullptr);
  if (error == Error::No_errors)
    error = second->Compute_StartSurfaceParameter(b, nullptr);
  if (error != Error::No_errors)
    return error;
  PSpaceCurve* curve = nullptr;
  if ((error = PSpaceCurve::Create_Linear(surface, a, b, &curve)) != Error::No_errors)
    return error;
  hold = curve;
  return curve->Inquire_Limits(limits);
}

} // namespace

// Gives the active vertices their turns from the back of the list. The loop ends with one
// reference left, so the front vertex gets no turn of its own and is merged only as a candidate of
// another. The first error ends the pass.
Error CurvedModelAssembler::Merge_Vertices()
{
  EntityList<CurvedVertex> const active = Inquire_ActiveVertices();
  std::vector<EntityReference<CurvedVertex>> held(active.Size());
  // A turn can remove vertices that still wait for theirs. Their references then give null, and
  // the loop skips them instead of following a dead pointer.
  for (int i = 0; i < active.Size(); i++)
    held[i] = active[i];
  Error error;
  while (held.size() > 1 && error == Error::No_errors)
  {
    CurvedVertex* const vertex = held.back().Get();
    held.pop_back();
    if (vertex)
      error = Vertex_Merge_Vertices(vertex);
  }
  return error;
}

// Gathers the vertices in a box around this one, sorts them by distance and merges those that
// collide, starting over from the nearest after each merge. Having no neighbours is not an error.
Error CurvedModelAssembler::Vertex_Merge_Vertices(CurvedVertex* vertex)
{
  double tolerance = 0.0;
  Error error = Vertex_Inquire_Tolerance(vertex, &tolerance);
  if (error != Error::No_errors)
    return error;
  // With a vertex tolerance of 0.01 and an assembly tolerance of 0, the box reaches 0.01 + 0.01 =
  // 0.02 each way, the collision distance of two such vertices. With an assembly tolerance of 0.1
  // it reaches 0.01 + 0.05 = 0.06. The box only preselects; the collision test below decides.
  double const reach = tolerance + std::max(0.5 * currentTolerance_, tolerance);
  Vector3D const point = vertex->Inquire_Point();
  IntervalVector3D const box(Interval(point.X() - reach, point.X() + reach),
                             Interval(point.Y() - reach, point.Y() + reach),
                             Interval(point.Z() - reach, point.Z() + reach));
  EntityList<CurvedVertex> found;
  if ((error = Vertices_Intersect_Box(box, found)) != Error::No_errors)
    return error;

  std::vector<CMASSEM_CandidateVertex> sorted;
  for (int i = 0; i < found.Size(); i++)
    if (found[i] != vertex)
      sorted.push_back(CMASSEM_CandidateVertex{found[i], point.SquaredDistance(found[i]->Inquire_Point())});
  if (sorted.empty())
    return Error::No_errors;
  // Squared distances sort the same way as distances and save the roots. Candidates at equal
  // distance come in no particular order, since qsort is not stable. The order is fixed here and
  // is not sorted again when a merge moves the vertex.
  std::qsort(sorted.data(), sorted.size(), sizeof(CMASSEM_CandidateVertex), CompareVertexDistance);

  // The merges change the model: the vertex and the candidates are followed by reference.
  EntityReference<CurvedVertex> const kept(vertex);
  std::vector<EntityReference<CurvedVertex>> candidates(sorted.size());
  for (size_t i = 0; i < sorted.size(); i++)
    candidates[i] = sorted[i].vertex;
  size_t i = 0;
  // The raw pointer `vertex` may be used in the body only because this condition has just
  // confirmed that its entity still exists.
  while (i < candidates.size() && kept.Get())
  {
    CurvedVertex* const candidate = candidates[i].Get();
    double distance = 0.0;
    // The test is made afresh on every visit, because an earlier merge may have moved the vertex.
    // A candidate that has vanished or does not collide stays in the list and is merely stepped
    // over.
    if (!candidate || !Vertex_Inquire_VertexToleranceCollision(vertex, candidate, &distance))
    {
      i++;
      continue;
    }
    // What is passed on is the collision distance, twice the larger vertex tolerance, and not the
    // measured gap between the points.
    if ((error = Vertex_Merge(vertex, candidate, distance)) != Error::No_errors)
      return error;
    // Each handled candidate leaves the list, so going back to index 0 cannot loop forever. The
    // restart is needed because the vertex may have moved, and a candidate stepped over before may
    // now collide.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    Set_Changed();
    i = 0;
  }
  return Error::No_errors;
}

// Two vertices collide when their points are no further apart than twice the larger tolerance.
// Tolerances 0.001 and 0.004 give 0.008, so points 0.007 apart collide and points 0.009 apart do
// not. A tolerance that cannot be had counts as no collision.
bool CurvedModelAssembler::Vertex_Inquire_VertexToleranceCollision(CurvedVertex* vertex, CurvedVertex* other,
                                                                   double* collisionDistance)
{
  *collisionDistance = 0.0;
  double tolerance = 0.0;
  double otherTolerance = 0.0;
  if (Vertex_Inquire_Tolerance(vertex, &tolerance) != Error::No_errors ||
      Vertex_Inquire_Tolerance(other, &otherTolerance) != Error::No_errors)
    return false;
  *collisionDistance = 2.0 * std::max(tolerance, otherTolerance);
  // The comparison includes equality, so two vertices at the same point collide even when both
  // tolerances are 0.
  return *collisionDistance >= vertex->Inquire_Point().Distance(other->Inquire_Point());
}

// Makes one vertex of two, and `keep` has to be the survivor, since its point is updated at the
// end. The `tolerance` here is the collision distance, so the later limits of twice this value are
// four times the larger vertex tolerance.
Error CurvedModelAssembler::Vertex_Merge(CurvedVertex* keep, CurvedVertex* other, double tolerance)
{
  if (Vertex_Inquire_FacesConnectingVertex(keep, other).Size() > 0)
  {
    // While sewing, two vertices of one face stay apart; at the tolerance 0 an edge
    // through the face is tried first.
    if (currentTolerance_ != 0.0)
      return Error::No_errors;
    // This must come before the search for connecting edges: an edge made here joins the two
    // vertices, and that search is what finds it and hands it over to be collapsed.
    Error const inserted = Vertex_Handle_FacesConnectingVertex(keep, other, tolerance);
    if (inserted != Error::No_errors)
      return inserted;
  }

  CurvedEdge* edge = nullptr;
  Error error = Vertex_Handle_EdgesConnectingVertex(keep, other, tolerance, &edge);
  if (error != Error::No_errors)
    return error;
  if (edge)
  {
    statistics_.edgesCollapsed++;
    error = edge->Euler_Merge_Vertices(other);
  }
  else
  {
    statistics_.verticesGlued++;
    error = keep->Op_Glue(other);
  }
  if (error != Error::No_errors)
    return error;

  // After the merge the point is computed anew and stored. A vertex without edges keeps the point
  // it has.
  if (keep->Inquire_AnyEdge())
  {
    Vector3D point;
    if ((error = keep->Compute_Point(point)) != Error::No_errors)
      return error;
    return keep->Assign_Point(point);
  }
  return Error::No_errors;
}

// Lists the edges that run between the two vertices, with `senses` kept parallel to the returned
// list: entry i tells which way edge i runs as seen from `vertex`.
EntityList<CurvedEdge> CurvedModelAssembler::Vertex_Inquire_EdgesConnectingVertex(CurvedVertex* vertex,
                                                                                 CurvedVertex* other,
                                                                                 Array<unsigned char>& senses) const
{
  EntityList<Edge> edges;
  vertex->Inquire_OrientedEdges(&edges, &senses, nullptr);
  for (int i = edges.Size() - 1; i >= 0; i--)
  {
    Edge const* const edge = edges[i];
    // The far end is the end vertex for sense 0 and the start vertex otherwise. An edge that
    // closes on `vertex` itself has `vertex` as its far end and is dropped.
    if ((senses[i] == 0 ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex()) == other)
      continue;
    // Both lists drop the same index in the same way, so each sense stays with its edge. Running
    // from the end means that whatever fills the gap has been tested already.
    edges.RemoveUnordered(i);
    senses.RemoveUnordered(i);
  }
  EntityList<CurvedEdge> connecting;
  for (int i = 0; i < edges.Size(); i++)
    connecting.Append(static_cast<CurvedEdge*>(edges[i]));
  return connecting;
}

// Picks the first short edge between the vertices and glues the other short ones onto it, so that
// the caller has a single edge to collapse. `keptEdge` stays null when none is short enough, and
// the caller then glues the vertices directly.
Error CurvedModelAssembler::Vertex_Handle_EdgesConnectingVertex(CurvedVertex* vertex, CurvedVertex* other,
                                                                double tolerance, CurvedEdge** keptEdge)
{
  *keptEdge = nullptr;
  Array<unsigned char> senses;
  EntityList<CurvedEdge> const edges = Vertex_Inquire_EdgesConnectingVertex(vertex, other, senses);
  unsigned char keptSense = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    double length = 0.0;
    Error error = Edge_Inquire_Length(edges[i], &length);
    if (error != Error::No_errors)
      return error;
    // For vertex tolerances of at most 0.003 the collision distance is 0.006, so edges up to 0.012
    // long count as short. Longer ones are real geometry between the same vertices and are left
    // alone.
    if (length > 2.0 * tolerance)
      continue;
    if (!*keptEdge)
    {
      *keptEdge = edges[i];
      keptSense = senses[i];
      continue;
    }
    statistics_.shortEdgesGlued++;
    // The third argument tells whether the edges run opposite ways between the two vertices:
    // senses 0 and 1 give 1, equal senses give 0.
    if ((error = Edge_Glue(*keptEdge, edges[i], keptSense != senses[i] ? 1 : 0, true)) != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Intersects the face lists of the two vertices. A non-empty result is what makes Vertex_Merge
// treat them as two vertices of one face.
EntityList<CurvedFace> CurvedModelAssembler::Vertex_Inquire_FacesConnectingVertex(CurvedVertex* vertex,
                                                                                 CurvedVertex* other) const
{
  EntityList<CurvedFace> faces = Vertex_Faces(vertex);
  EntityList<CurvedFace> const others = Vertex_Faces(other);
  for (int i = faces.Size() - 1; i >= 0; i--)
    if (others.IndexOf(faces[i]) < 0)
      faces.RemoveUnordered(i);
  return faces;
}

EntityList<CurvedFace> CurvedModelAssembler::Vertex_Inquire_FacesConnectingEdge(CurvedVertex* vertex,
                                                                               CurvedEdge* edge) const
{
  EntityList<CurvedFace> faces = Vertex_Faces(vertex);
  EntityList<RQ::Face> edgeFaces;
  edge->Inquire_Faces(&edgeFaces, nullptr);
  for (int i = faces.Size() - 1; i >= 0; i--)
    if (edgeFaces.IndexOf(faces[i]) < 0)
      faces.RemoveUnordered(i);
  return faces;
}

// Tries every pair of coedges that start at the two vertices and lie on one face. A pair on one
// loop may split the face, and a pair on two loops may join them.
Error CurvedModelAssembler::Vertex_Handle_FacesConnectingVertex(CurvedVertex* vertex, CurvedVertex* other,
                                                                double tolerance)
{
  EntityList<Coedge> atVertex;
  EntityList<Coedge> atOther;
  vertex->Inquire_Coedges(&atVertex, nullptr);
  other->Inquire_Coedges(&atOther, nullptr);
  for (int i = 0; i < atVertex.Size(); i++)
  {
    CurvedCoedge* const first = static_cast<CurvedCoedge*>(atVertex[i]);
    for (int j = 0; j < atOther.Size(); j++)
    {
      CurvedCoedge* const second = static_cast<CurvedCoedge*>(atOther[j]);
      // The coedge lists were taken before any change, but face and loop are read again for each
      // pair. A pair that an earlier split put on different faces is skipped here, and one whose
      // loops were joined goes on as a pair of one loop.
      if (second->Inquire_Face() != first->Inquire_Face())
        continue;
      Error error;
      if (second->Inquire_Loop() == first->Inquire_Loop())
      {
        bool candidate = false;
        bool secondShorter = false;
        // A test that fails counts as no candidate and the search goes on. Only a failing Euler
        // operation ends it with an error.
        if (Coedges_Inquire_GeometricMEFCandidate(first, second, tolerance, &candidate, &secondShorter) !=
              Error::No_errors ||
            !candidate)
          continue;
        statistics_.mef++;
        error = secondShorter ? Loop_Make_EdgeAndFace(second, first) : Loop_Make_EdgeAndFace(first, second);
      }
      else
      {
        bool candidate = false;
        if (Coedges_Inquire_GeometricMEKRCandidate(first, second, tolerance, &candidate) != Error::No_errors ||
            !candidate)
          continue;
        statistics_.mekr++;
        error = Loop_Kill_AndMakeEdge(first, second);
      }
      if (error != Error::No_errors)
        return error;
    }
  }
  return Error::No_errors;
}

// Asks whether a new edge may split the loop between the two coedges: their starts must be close
// on the surface, both parts of the loop long enough, and the directions at the vertices must let
// the edge run inside the face.
Error CurvedModelAssembler::Coedges_Inquire_GeometricMEFCandidate(CurvedCoedge* first, CurvedCoedge* second,
                                                                  double tolerance, bool* candidate,
                                                                  bool* secondShorter)
{
  *candidate = false;
  *secondShorter = false;
  // The distance is taken along the surface, so starts that nearly meet in space but lie far apart
  // on the face are not joined.
  if (Face_Compute_DistanceBetweenParameters(first, second) > 2.0 * tolerance)
    return Error::No_errors;

  // The lengths of the two parts of the loop: from the first coedge up to the second, and
  // from the second around to the first.
  double lengths[2] = {0.0, 0.0};
  CurvedCoedge* const ends[2][2] = {{first, second}, {second, first}};
  for (int part = 0; part < 2; part++)
  {
    CurvedCoedge* coedge = ends[part][0];
    // The walk counts its first coedge before testing for the end. It stops at the other coedge,
    // or on coming back to its own start, or where the loop has no next coedge.
    do
    {
      double length = 0.0;
      Error const error = Edge_Inquire_Length(coedge->Inquire_Edge(), &length);
      if (error != Error::No_errors)
        return error;
      lengths[part] += length;
      coedge = coedge->Inquire_NextInLoop();
    } while (coedge && coedge != ends[part][1] && coedge != ends[part][0]);
  }
  // With a tolerance of 0.006, a part of length 0.01 is within 0.012 and no edge is made. When
  // that part is a single short edge, the vertices are already joined and that edge can be
  // collapsed.
  if (lengths[0] <= 2.0 * tolerance || lengths[1] <= 2.0 * tolerance)
    return Error::No_errors;

  bool const shorter = lengths[1] < lengths[0];
  bool joinable = false;
  // The coedge that starts the longer part goes first. Lengths 3 and 1 make the second part the
  // shorter, so the order is first, second. Equal lengths count as not shorter and give second,
  // first.
  Error const error = shorter ? Coedges_Inquire_JoinableBasedOnRadialOrdering(first, second, &joinable)
                              : Coedges_Inquire_JoinableBasedOnRadialOrdering(second, first, &joinable);
  if (error != Error::No_errors)
    return error;
  *candidate = joinable;
  *secondShorter = shorter;
  return Error::No_errors;
}

// Two loops have no parts to measure, so only the distance on the surface and the directions at
// the vertices decide.
Error CurvedModelAssembler::Coedges_Inquire_GeometricMEKRCandidate(CurvedCoedge* first, CurvedCoedge* second,
                                                                   double tolerance, bool* candidate)
{
  *candidate = false;
  if (Face_Compute_DistanceBetweenParameters(first, second) > 2.0 * tolerance)
    return Error::No_errors;
  bool joinable = false;
  Error const error = Coedges_Inquire_JoinableBasedOnRadialOrdering(first, second, &joinable);
  if (error != Error::No_errors)
    return error;
  *candidate = joinable;
  return Error::No_errors;
}

// Classifies the first coedge against the second, and the other way round only when the first
// answer is that they run along each other. The first clear answer stands: inside is joinable,
// outside is not.
Error CurvedModelAssembler::Coedges_Inquire_JoinableBasedOnRadialOrdering(CurvedCoedge* first,
                                                                          CurvedCoedge* second, bool* joinable)
{
  *joinable = false;
  CurvedCoedge* const order[2][2] = {{second, first}, {first, second}};
  for (auto const& pair : order)
  {
    SetClassification classification = SetClassification_Out;
    Error const error = Coedge_Classify_Coedge(pair[0], pair[1], &classification);
    // Overlap reported as an error means the same here as a classification of On, so it leads to
    // the next test instead of ending the query.
    if (error == Error::Overlapping_coedges)
      classification = SetClassification_On;
    else if (error != Error::No_errors)
      return error;
    if (classification != SetClassification_On)
    {
      *joinable = classification == SetClassification_In;
      return Error::No_errors;
    }
  }
  // Both run along each other: joinable across a single coedge, or between two loops.
  *joinable = first->Inquire_NextInLoop()->Inquire_NextInLoop() == second ||
              second->Inquire_NextInLoop()->Inquire_NextInLoop() == first ||
              first->Inquire_Loop() != second->Inquire_Loop();
  return Error::No_errors;
}

Error CurvedModelAssembler::Coedge_Classify_Coedge(CurvedCoedge* first, CurvedCoedge* second,
                                                   SetClassification* classification)
{
  *classification = SetClassification_Out;
  // The second coedge's surface curve leaving its start, then, when that runs along the
  // first coedge, the previous coedge's curve arriving there.
  CurvedCoedge const* const tested[2] = {second, second->Inquire_PrevInLoop()};
  for (int k = 0; k < 2; k++)
  {
    unsigned char sense = 0;
    SurfaceCurve const* const curve = tested[k] ? tested[k]->Inquire_SurfaceCurve(&sense) : nullptr;
    if (!curve)
      return Error::Missing_geometry;
    Interval limits;
    Error error = tested[k]->Inquire_SurfaceCurveLimits(limits);
    if (error != Error::No_errors)
      return error;
    // Picks the end of the curve that lies at the second coedge's start vertex. The coedge itself
    // leaves there, so sense 0 gives the curve's start (0) and sense 1 its end (1). The previous
    // coedge arrives there, so the choice is reversed.
    unsigned char const atEnd = k == 0 ? sense : static_cast<unsigned char>(sense == 0 ? 1 : 0);
    CurvedCoedge* located = nullptr;
    error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(first, curve, &limits, atEnd,
                                                                                    &located, classification);
    // Any answer but On settles the matter after the first curve. On is returned only when both
    // curves run along the first coedge.
    if (error != Error::No_errors || *classification != SetClassification_On)
      return error;
  }
  return Error::No_errors;
}

Error CurvedModelAssembler::Loop_Make_EdgeAndFace(CurvedCoedge* first, CurvedCoedge* second)
{
  RQ::BindingEntityReference<PSpaceCurve> curve;
  Interval limits;
  Error const made = Make_JoiningCurve(first, second, curve, limits);
  if (made != Error::No_errors)
    return made;
  CurvedEdge* edge = nullptr;
  CurvedFace* face = nullptr;
  // The new edge and face are not handed back. Vertex_Merge finds the edge afterwards by searching
  // between the two vertices.
  return first->Inquire_Loop()->Euler_Make_EdgeAndFace(first, second, curve.Get(), &limits, 0, &edge, &face);
}

// Expects coedges on two different loops of one face, as the caller has checked. The joining edge
// turns the two loops into one.
Error CurvedModelAssembler::Loop_Kill_AndMakeEdge(CurvedCoedge* first, CurvedCoedge* second)
{
  RQ::BindingEntityReference<PSpaceCurve> curve;
  Interval limits;
  Error const made = Make_JoiningCurve(first, second, curve, limits);
  if (made != Error::No_errors)
    return made;
  CurvedEdge* edge = nullptr;
  return first->Inquire_Loop()->Euler_Kill_AndMakeEdge(first, second->Inquire_Loop(), second, curve.Get(), &limits, 0,
                                                       &edge);
}
