// MeshFaceLoopJoiner: the half-edge rings of a face's loops in two dimensions, the three
// searches for the best bridge from the growing outer cycle, the splice of two rings and
// the mesh edge that a bridge becomes in the mode with edits.
#include "rq/mesh/MeshFaceLoopJoiner.h"

#include <cfloat>
#include <cstdlib>

#include "MeshGeometryTools.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Loop.h"

using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Vector2D;
using RQ::Vector3D;

// ---- EnumHalfEdge ----

RQ_DEFINE_CLASSID(EnumHalfEdge, ::ProjectionTemporaryEntity)

EnumHalfEdge::EnumHalfEdge(EnumLoop* loop_, Vector2D const& point_, RQ::Topology* topology_, RQ::MeshVertex* vertex_)
  : loop(loop_), point(point_), topology(topology_), vertex(vertex_)
{
}

EnumHalfEdge::~EnumHalfEdge() = default;

char const* EnumHalfEdge::Inquire_Description() const
{
  return "EnumHalfEdge";
}

RQ::Entity* EnumHalfEdge::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error EnumHalfEdge::Compute_Geometry()
{
  // The box spans the segment from this point to the next one, in the plane z = 0. The next link
  // must therefore be set first; a lone half-edge, whose next is itself, gets a box of a single
  // point.
  box_ = IntervalVector3D(Vector3D(point, 0.0));
  if (next)
    box_.Unite(Vector3D(next->point, 0.0));
  return Error::No_errors;
}

Error EnumHalfEdge::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& query,
                                                 Interval const* range, bool* outside, IsectProjPoint* result) const
{
  // The distance is measured to the start point, not to the segment, because a bridge can end only
  // at a vertex. Storing this half-edge as the entity of end1 lets the searches get back from a
  // result to the ring.
  result->Invalidate();
  if (outside)
    *outside = false;
  if (stats)
    stats->numAttempts++;
  result->end1.P = Vector3D(point, 0.0);
  result->end1.entity = this;
  result->end2.P = query;
  result->Compute_Distance();
  if (range)
  {
    // The upper bound is exclusive: with a range of 0 to 5 a distance of 5 is outside and its
    // result is wiped, while 4.9 stands. A search that passes its best distance as the maximum
    // thus accepts only strict improvements. A distance below the minimum is flagged too, but its
    // result is kept.
    if (!(result->distance < range->Max()))
    {
      result->Invalidate();
      if (outside)
        *outside = true;
    }
    else if (result->distance < range->Min() && outside)
      *outside = true;
  }
  return Error::No_errors;
}

Error EnumHalfEdge::Intersect_Ray(ProjectionObjectStatistics*, Vector3D const&, Vector3D const&, Interval const*,
                                  IsectProjPoint* result) const
{
  // Half-edges take no part in ray queries: the result is a miss and not an error.
  result->Invalidate();
  return Error::No_errors;
}

// ---- EnumLoop ----

EnumLoop::EnumLoop() : box(IntervalVector2D::Invalid()) {}

EnumLoop::~EnumLoop() = default;

namespace
{

EnumHalfEdge* HalfEdgeOf(RQ::Entity const* entity)
{
  // The trees and results give entities as const, whereas the joiner has to relink the half-edges
  // it finds, so the const is removed here.
  return const_cast<EnumHalfEdge*>(EnumHalfEdge::Downcast(entity));
}

// Whether the bridge a-b crosses no segment of the tree (sub-trees searched recursively);
// segments at a's or b's vertex are passed over, so bridges may touch at their own ends.
bool EdgeClearsLoops(EnumHalfEdge const* a, EnumHalfEdge const* b, IntervalVector2D const& box,
                     ProjectionBSPTree const* tree)
{
  // Only objects that the tree reports for the bridge's box are tested exactly. A failed query
  // counts as a blocked bridge, so an error cannot let a crossing through.
  RQ::Array<ProjectionObject*> objects;
  if (tree->Intersect_Box(IntervalVector3D(box, 0.0), objects) != Error::No_errors)
    return false;
  for (ProjectionObject* object : objects)
  {
    if (ProjectionBSPTree const* const nested = object->Inquire_SubordinateProjectionBSPTree())
    {
      if (!EdgeClearsLoops(a, b, box, nested))
        return false;
      continue;
    }
    EnumHalfEdge const* const h = HalfEdgeOf(object->Inquire_Entity());
    if (!h || !h->next)
      continue;
    // The comparison is by vertex and not by half-edge, because after a splice several half-edges
    // stand at one vertex: the bridge's P and Q repeat the vertices of its two ends.
    if (h->vertex == a->vertex || h->vertex == b->vertex || h->next->vertex == a->vertex ||
        h->next->vertex == b->vertex)
      continue;
    Vector2D meet(0.0, 0.0);
    if (Vector2D::BoundedIntersect(a->point, b->point, h->point, h->next->point, meet))
      return false;
  }
  return true;
}

// Whether the bridge leaves `end` into the face towards `target`: inside the
// counter-clockwise sector from the direction to the next point to that to the previous
// one. A lone half-edge, or one whose neighbours share a vertex, leaves in every direction.
bool LeavesIntoFace(EnumHalfEdge const* end, Vector2D const& target)
{
  // Equal neighbour vertices occur, for example, after a singular loop was joined: its point is
  // then held by Q alone, between P and the outer half-edge that both lie at the other end of the
  // bridge. The sector between two equal directions has no usable opening, so no test is made.
  if (end->next == end || end->prev->vertex == end->next->vertex)
    return true;
  // At corner (0, 0) of a counter-clockwise unit square, with next (1, 0) and previous (0, 1), the
  // target (0.5, 0.5) is inside the sector and (-1, -1) is not. For a clockwise hole the same rule
  // selects the side outside the hole.
  return Vector2D::Between(end->point, end->next->point, target, end->prev->point);
}

// Whether the segment a-b is an admissible bridge: it leaves both ends into the face and
// clears both trees (and `also` when given).
bool ValidConnectingEdge(EnumHalfEdge const* a, EnumHalfEdge const* b, ProjectionBSPTree const* treeA,
                         ProjectionBSPTree const* treeB, ProjectionBSPTree const* also = nullptr)
{
  // The two corner tests need no tree query, so they go first and spare the searches below for
  // most hopeless pairs. Both ends must pass, since a bridge can leave one corner properly and
  // still arrive from the wrong side at the other.
  if (!LeavesIntoFace(a, b->point) || !LeavesIntoFace(b, a->point))
    return false;
  IntervalVector2D box(a->point);
  box.Unite(b->point);
  return EdgeClearsLoops(a, b, box, treeA) && EdgeClearsLoops(a, b, box, treeB) &&
         (!also || EdgeClearsLoops(a, b, box, also));
}

int EnumLoopMinDistCompare(void const* a, void const* b)
{
  // The sorted array holds pointers, so each argument is a pointer to a pointer. The result comes
  // from comparisons, because a difference such as 0.3 cut down to an int would make two unequal
  // loops look equal.
  double const x = (*static_cast<EnumLoop* const*>(a))->minDistance;
  double const y = (*static_cast<EnumLoop* const*>(b))->minDistance;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The half-edges a tree holds, those of its sub-trees included.
void Collect_HalfEdges(ProjectionBSPTree const* tree, std::vector<EnumHalfEdge*>& halfEdges)
{
  // Recursion is needed because a loop's own tree starts out holding the per-loop tree as a
  // sub-tree, while bridge half-edges are added to it directly.
  RQ::Array<ProjectionObject*> const objects = tree->Inquire_Objects();
  for (ProjectionObject* object : objects)
  {
    if (ProjectionBSPTree const* const nested = object->Inquire_SubordinateProjectionBSPTree())
      Collect_HalfEdges(nested, halfEdges);
    else if (EnumHalfEdge* const h = HalfEdgeOf(object->Inquire_Entity()))
      halfEdges.push_back(h);
  }
}

// The closest approach between the half-edge points of two trees: every point of `a` asks
// `b` for its nearest point closer than the best so far. False when none was found or a
// query failed.
bool Trees_ClosestApproach(ProjectionBSPTree const* a, ProjectionBSPTree const* b, EnumHalfEdge** fromEdge,
                           EnumHalfEdge** toEdge)
{
  // The answer is judged by *fromEdge at the end, so the caller must pass it in as null.
  std::vector<EnumHalfEdge*> halfEdges;
  Collect_HalfEdges(a, halfEdges);
  double best = DBL_MAX;
  for (EnumHalfEdge* h : halfEdges)
  {
    // The range shrinks with each success: once a pair at distance 4 is found, later points are
    // asked only for something nearer than 4. On a tie the earlier pair stays.
    Interval const range(0.0, best);
    bool outside = false;
    IsectProjPoint result;
    if (b->Compute_CoordMinimumDistance(Vector3D(h->point, 0.0), &range, &outside, &result) != Error::No_errors)
      return false;
    if (outside)
      continue;
    EnumHalfEdge* const k = HalfEdgeOf(result.end1.entity);
    if (!k)
      return false;
    best = result.distance;
    *fromEdge = h;
    *toEdge = k;
  }
  return *fromEdge != nullptr;
}

// The 2-D coordinates of the face's vertices: the caller's, or the principal-axis
// projection of the face plane.
struct Projector
{
  // When set, this function supplies the coordinates and the axis is not used; when null, the
  // vertex point is projected along the axis.
  MeshFaceLoopJoiner::CoordFunction coords;
  char axis;

  Vector2D Of(RQ::MeshCoedge const* coedge, RQ::MeshVertex const* vertex) const
  {
    // A coordinate function is asked by coedge, so one vertex can have different coordinates in
    // different uses. The projection needs the vertex alone, which is why a singular loop may pass
    // a null coedge in that case.
    Vector2D uv(0.0, 0.0);
    if (coords)
      coords(coedge, uv);
    else
      RQ::UnparameterizedPlane::PrincipalAxis_Project(axis, vertex->Inquire_Point(), uv);
    return uv;
  }
};

// Fills one loop record: the half-edge ring in the per-loop tree, the own tree holding it
// as a sub-tree, and the box. False when the record cannot be made.
bool Fill_Record(RQ::Loop* loop, Projector const& projector, EnumLoop* record, ProjectionBSPTree* perLoop)
{
  std::vector<EnumHalfEdge*> ring;
  // A singular loop has no coedge, so its single half-edge carries the loop itself as topology.
  // SaveEdge depends on this to tell the two kinds of bridge end apart.
  if (loop->Inquire_Singular())
  {
    RQ::MeshVertex* const vertex = RQ::MeshVertex::Downcast(loop->Inquire_FirstVertex());
    if (!vertex)
      return false;
    if (projector.coords)
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  MeshFaceLoopJoiner:  Cannot handle singular MeshLoops when specifying 2-D coordinates!\n");
      return false;
    }
    // The projection tree takes ownership of every half-edge added to it.
    ring.push_back(new EnumHalfEdge(record, projector.Of(nullptr, vertex), loop, vertex));
  }
  else
  {
    RQ::EntityList<RQ::Coedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    for (RQ::Coedge* c : coedges)
    {
      RQ::MeshCoedge* const coedge = RQ::MeshCoedge::Downcast(c);
      RQ::MeshVertex* const vertex = coedge ? RQ::MeshVertex::Downcast(coedge->Inquire_StartVertex()) : nullptr;
      if (!vertex)
        break;
      ring.push_back(new EnumHalfEdge(record, projector.Of(coedge, vertex), coedge, vertex));
    }
    // A coedge without a mesh vertex stops the walk early and leaves the ring shorter than the
    // list. Its half-edges are not yet in a tree, so they have to be deleted here.
    if (ring.empty() || static_cast<int>(ring.size()) != coedges.Size())
    {
      for (EnumHalfEdge* h : ring)
        delete h;
      return false;
    }
  }
  int const n = static_cast<int>(ring.size());
  for (int i = 0; i < n; i++)
  {
    // The indices wrap round: with three half-edges, ring[0] gets ring[1] as next and ring[2] as
    // previous. A ring of one links to itself.
    ring[i]->next = ring[(i + 1) % n];
    ring[i]->prev = ring[(i + n - 1) % n];
  }
  record->head = ring[0];
  // This is a separate pass because Compute_Geometry reads the next point, so the links must all
  // be in place before the boxes are made and handed to the tree.
  for (EnumHalfEdge* h : ring)
  {
    h->Compute_Geometry();
    perLoop->Add_Object(h);
  }
  if (perLoop->Build_BSPTree(0, 0) != Error::No_errors)
    return false;
  // The per-loop tree is built before it is nested, and the outer one after, since its extent box
  // is read just below. That box later serves the exhaustive search as a lower bound on distances.
  record->tree = std::make_unique<ProjectionBSPTree>(false, true);
  if (record->tree->Add_SubordinateProjectionBSPTree(perLoop) != Error::No_errors ||
      record->tree->Build_BSPTree(0, 0) != Error::No_errors)
    return false;
  IntervalVector3D const& box = record->tree->Inquire_ExtentBox();
  record->box = IntervalVector2D(box.X(), box.Y());
  return true;
}

// Takes a half-edge out of its ring and its tree and deletes it; `replacement` becomes the
// loop's head when the half-edge was.
bool Drop_HalfEdge(EnumHalfEdge* h, EnumHalfEdge* replacement)
{
  // The neighbours and the head are repaired while the half-edge still exists. The replacement
  // must already be in the ring, and the caller must not touch the half-edge after success, as the
  // tree that holds it deletes it.
  h->prev->next = h->next;
  h->next->prev = h->prev;
  if (h->loop->head == h)
    h->loop->head = replacement;
  ProjectionBSPTree* const tree = h->Inquire_Tree();
  if (!tree)
    return false;
  return tree->Remove_Object(h) == Error::No_errors && tree->Delete_Object(h) == Error::No_errors;
}

} // namespace

// ---- MeshFaceLoopJoiner ----

MeshFaceLoopJoiner::MeshFaceLoopJoiner(RQ::MeshFace* face, bool makeEdges, CoordFunction coords,
                                       RQ::EntityList<RQ::MeshEdge>* newEdges)
  : face_(face), makeEdges_(makeEdges), newEdges_(newEdges)
{
  RQ::EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  // Without edits the answer consists of existing coedges, and a singular loop has none to offer,
  // so such inner loops are left out. Index 0 is kept whatever it is, because the first loop is
  // the one the others are joined to.
  if (!makeEdges && loops.Size() >= 2)
  {
    int dropped = 0;
    // Counting down keeps removal simple: taking out index 2 of 4 moves index 3 into its place,
    // and that one was already looked at.
    for (int i = loops.Size() - 1; i >= 1; i--)
      if (loops[i]->Inquire_Singular() || !loops[i]->Inquire_FirstCoedge())
      {
        loops.Remove(i);
        dropped++;
      }
    if (dropped > 0)
      ErrorLogger::LogWarning(RQ::CharString::Sprintf("MeshFaceLoopJoiner:  Ignoring %d singular MeshLoops!\n", dropped));
  }
  Projector projector{coords, 0};
  // One axis, chosen from the face normal, is used for the whole face, so that the points of
  // different loops can be compared in the same two coordinates.
  if (!coords)
    projector.axis = RQ::UnparameterizedPlane::Compute_ProjectionDir(RQ::MeshGeometry::FacePlaneOf(face).normal);
  for (int i = 0; i < loops.Size(); i++)
    loops_.push_back(std::make_unique<EnumLoop>());
  for (int i = 0; i < loops.Size(); i++)
  {
    trees_.push_back(std::make_unique<ProjectionBSPTree>(false, true));
    if (!Fill_Record(loops[i], projector, loops_[i].get(), trees_.back().get()))
    {
      // An empty list is how the constructor reports failure; Face_Inquire_ConnectedCoedges turns
      // it into the Singular_loop error.
      loops_.clear();
      return;
    }
  }
  int const n = static_cast<int>(loops_.size());
  for (int i = 0; i < n; i++)
  {
    // The records form a circle that ConnectAllLoops shortens by one per bridge. A single record
    // is its own neighbour, which is the finished state.
    loops_[i]->next = loops_[(i + 1) % n].get();
    loops_[i]->prev = loops_[(i + n - 1) % n].get();
  }
}

MeshFaceLoopJoiner::~MeshFaceLoopJoiner()
{
  trees_.clear();
  loops_.clear();
}

Error MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(RQ::MeshFace* face, bool makeEdges, CoordFunction coords,
                                                       RQ::EntityList<RQ::MeshCoedge>* coedges,
                                                       RQ::EntityList<RQ::MeshEdge>* newEdges)
{
  // The list is emptied before the early returns, so edges from a previous call do not remain. The
  // coedge list, by contrast, is written only once a ring has been obtained.
  if (newEdges)
    newEdges->Clear();
  int count = 0;
  face->Inquire_Loops(nullptr, &count);
  if (count == 0)
    return Error::No_errors;
  // A single loop is already the connected ring, so neither coordinates nor trees are built, and
  // the coordinate function is not called.
  if (count == 1)
  {
    RQ::EntityList<RQ::Coedge> ring;
    face->Inquire_FirstLoop()->Inquire_Coedges(&ring, nullptr);
    RQ::EntityList<RQ::MeshCoedge> result;
    for (RQ::Coedge* c : ring)
      result.Append(RQ::MeshCoedge::Downcast(c));
    if (coedges)
      *coedges = result;
    return Error::No_errors;
  }
  MeshFaceLoopJoiner joiner(face, makeEdges, coords, newEdges);
  if (joiner.loops_.empty())
    return Error::Singular_loop;
  EnumLoop* const outer = joiner.loops_[0].get();
  if (!joiner.ConnectAllLoops(outer))
    return Error::Loops_cross;
  RQ::EntityList<RQ::MeshCoedge> result;
  // The walk yields every bridge twice, once in each direction. A square with one triangular hole
  // gives 4 + 3 + 2 = 9 entries. With edits the two extra ones are the new edge's coedges; without
  // them they repeat the coedges that start at the bridge's two ends.
  EnumHalfEdge const* h = outer->head;
  do
  {
    result.Append(RQ::MeshCoedge::Downcast(h->topology));
    h = h->next;
  } while (h != outer->head);
  if (coedges)
    *coedges = result;
  return Error::No_errors;
}

bool MeshFaceLoopJoiner::ConnectAllLoops(EnumLoop* outer)
{
  // Each pass takes one record out of the circle, so n loops need n - 1 bridges. The search is
  // repeated from scratch each time because the outer cycle has grown and may now have a shorter
  // way to the rest.
  while (outer->next != outer)
  {
    EnumLoop* found = nullptr;
    EnumHalfEdge* fromEdge = nullptr;
    EnumHalfEdge* toEdge = nullptr;
    if (!FindLoopToConnect(outer, outer, &found, &fromEdge, &toEdge))
    {
      ErrorLogger::LogWarning("MeshFaceLoopJoiner::ConnectAllLoops:  No connecting edge found!!\n");
      return false;
    }
    if (!ConnectTwoLoops(outer, found, fromEdge, toEdge))
      return false;
  }
  return true;
}

bool MeshFaceLoopJoiner::FindLoopToConnect(EnumLoop* start, EnumLoop* from, EnumLoop** found, EnumHalfEdge** fromEdge,
                                           EnumHalfEdge** toEdge) const
{
  *found = nullptr;
  *fromEdge = nullptr;
  *toEdge = nullptr;
  // The records still in the circle are exactly the loops not yet joined, so walking it needs no
  // separate bookkeeping.
  std::vector<EnumLoop*> others;
  EnumLoop* record = start;
  do
  {
    if (record != from)
      others.push_back(record);
    record = record->next;
  } while (record != start);
  // This temporary tree refers to the trees of the remaining loops, which stay owned by their
  // records. The tree of the growing cycle is left out, or its points would find themselves as
  // nearest.
  ProjectionBSPTree search(false, true);
  for (EnumLoop* other : others)
    if (search.Add_SubordinateProjectionBSPTree(other->tree.get()) != Error::No_errors)
      return false;
  if (search.Build_BSPTree(0, 0) != Error::No_errors)
    return false;
  // The searches run from cheapest to most thorough, and a later one starts only if the earlier
  // found nothing. A failed search leaves both half-edges null, which the next one relies on to
  // recognise its own success.
  bool const ok = FindHEsToConnect_Optimized(from, &search, fromEdge, toEdge) ||
                  FindHEsToConnect_SubOptimized(from, others, &search, fromEdge, toEdge) ||
                  FindHEsToConnect_Exhaustive(from, others, &search, fromEdge, toEdge);
  // The half-edge at the far end names its loop, which works because ConnectTwoLoops relabels each
  // half-edge it absorbs.
  if (ok)
    *found = (*toEdge)->loop;
  return ok;
}

bool MeshFaceLoopJoiner::FindHEsToConnect_Optimized(EnumLoop const* from, ProjectionBSPTree const* search,
                                                    EnumHalfEdge** fromEdge, EnumHalfEdge** toEdge) const
{
  // Local pointers keep the caller's outputs null when the nearest pair turns out to be blocked.
  EnumHalfEdge* a = nullptr;
  EnumHalfEdge* b = nullptr;
  if (!Trees_ClosestApproach(from->tree.get(), search, &a, &b))
    return false;
  // Only the single nearest pair is tried. Nearness is between vertices, so a long edge with
  // distant ends can still pass between them, and then the next search has to take over.
  if (!ValidConnectingEdge(a, b, from->tree.get(), search))
    return false;
  *fromEdge = a;
  *toEdge = b;
  return true;
}

bool MeshFaceLoopJoiner::FindHEsToConnect_SubOptimized(EnumLoop const* from, std::vector<EnumLoop*> const& others,
                                                       ProjectionBSPTree const* search, EnumHalfEdge** fromEdge,
                                                       EnumHalfEdge** toEdge) const
{
  // One bound is shared by all the passes, so a later one replaces the bridge only with a shorter
  // one. The reverse passes swap the two outputs, which keeps fromEdge on the growing cycle
  // whichever side the query started from.
  double best = DBL_MAX;
  // No extra tree is needed in this direction, as the search tree already contains every loop
  // still to join.
  FindHEsToConnect_SubOptimized_OneLoop(from, search, nullptr, &best, fromEdge, toEdge);
  // From each other loop towards `from`: the bridge is also checked against every loop
  // still to join, so that it crosses none of those in between.
  for (EnumLoop const* other : others)
    FindHEsToConnect_SubOptimized_OneLoop(other, from->tree.get(), search, &best, toEdge, fromEdge);
  return *fromEdge != nullptr;
}

bool MeshFaceLoopJoiner::FindHEsToConnect_SubOptimized_OneLoop(EnumLoop const* loop, ProjectionBSPTree const* target,
                                                               ProjectionBSPTree const* also, double* best,
                                                               EnumHalfEdge** fromEdge, EnumHalfEdge** toEdge) const
{
  bool found = false;
  EnumHalfEdge* h = loop->head;
  do
  {
    // The bound drops only when a bridge is accepted, so a blocked near pair does not hide a
    // longer but valid one from another point. Each point is offered just its nearest partner, and
    // for that reason a valid bridge can still be missed here.
    Interval const range(0.0, *best);
    bool outside = false;
    IsectProjPoint result;
    // A failed query ends the walk but keeps whatever bridge was already stored.
    if (target->Compute_CoordMinimumDistance(Vector3D(h->point, 0.0), &range, &outside, &result) != Error::No_errors)
      break;
    if (!outside)
    {
      EnumHalfEdge* const k = HalfEdgeOf(result.end1.entity);
      if (!k)
        break;
      if (ValidConnectingEdge(h, k, loop->tree.get(), target, also))
      {
        *best = result.distance;
        *fromEdge = h;
        *toEdge = k;
        found = true;
      }
    }
    h = h->next;
  } while (h != loop->head);
  return found;
}

bool MeshFaceLoopJoiner::FindHEsToConnect_Exhaustive(EnumLoop const* from, std::vector<EnumLoop*>& others,
                                                     ProjectionBSPTree const* search, EnumHalfEdge** fromEdge,
                                                     EnumHalfEdge** toEdge) const
{
  ErrorLogger::LogDebug("MeshFaceLoopJoiner::FindHEsToConnect_Exhaustive:  Searching...\n");
  // The gap between two boxes is a lower bound for the distance of any two of their points, so
  // sorting by it puts the promising loops first. The vector of the caller is reordered in place.
  for (EnumLoop* other : others)
    other->minDistance = other->box.Compute_MinimumDistance(from->box);
  if (!others.empty())
    std::qsort(others.data(), others.size(), sizeof(EnumLoop*), &EnumLoopMinDistCompare);
  double best = DBL_MAX;
  for (EnumLoop const* other : others)
  {
    // The gap is a plain distance while best is squared, hence the product. With best at 9 a loop
    // whose box is 4 away gives 16 and cannot improve on it, nor can those sorted after it.
    if (other->minDistance * other->minDistance > best)
      break;
    FindHEsToConnect_Exhaustive_OneLoop(from, other, search, &best, fromEdge, toEdge);
  }
  return *fromEdge != nullptr;
}

bool MeshFaceLoopJoiner::FindHEsToConnect_Exhaustive_OneLoop(EnumLoop const* from, EnumLoop const* other,
                                                             ProjectionBSPTree const* search, double* best,
                                                             EnumHalfEdge** fromEdge, EnumHalfEdge** toEdge) const
{
  bool found = false;
  EnumHalfEdge* h = from->head;
  do
  {
    // The same bound for a single point: if the whole box is no nearer than the best bridge, the
    // inner walk over the other loop is skipped.
    double const toBox = other->box.Compute_CoordMinimumDistance(h->point);
    if (toBox * toBox < *best)
    {
      EnumHalfEdge* k = other->head;
      do
      {
        double const d2 = h->point.SquaredDistance(k->point);
        // The distance is compared first because the validity test queries the trees. Unlike in
        // the earlier searches, each pair that could be shorter is tried, not merely the nearest
        // partner of each point.
        if (d2 < *best && ValidConnectingEdge(h, k, from->tree.get(), search))
        {
          *best = d2;
          *fromEdge = h;
          *toEdge = k;
          found = true;
        }
        k = k->next;
      } while (k != other->head);
    }
    h = h->next;
  } while (h != from->head);
  return found;
}

bool MeshFaceLoopJoiner::ConnectTwoLoops(EnumLoop* into, EnumLoop* other, EnumHalfEdge* fromEdge, EnumHalfEdge* toEdge)
{
  // Relabelling comes before the splice, while this ring is still closed on itself and the walk
  // ends at its own head. Drop_HalfEdge also needs the new label, so that it compares against the
  // head of the surviving loop.
  EnumHalfEdge* h = other->head;
  do
  {
    h->loop = into;
    h = h->next;
  } while (h != other->head);

  // The tree takes ownership of both bridge half-edges when they are added below.
  std::unique_ptr<EnumHalfEdge> P(new EnumHalfEdge(into, fromEdge->point, fromEdge->topology, fromEdge->vertex));
  // Each end of the bridge now needs two half-edges, one per direction, so P repeats the point and
  // vertex of fromEdge and Q those of toEdge. Until SaveEdge they also share the topology of those
  // ends.
  std::unique_ptr<EnumHalfEdge> Q(new EnumHalfEdge(into, toEdge->point, toEdge->topology, toEdge->vertex));
  // Both predecessors are read before any link changes. With outer ring A B C D, hole X Y Z and a
  // bridge from B to Y, the result is A P Y Z X Q B C D, with P at B and Q at Y. For a lone
  // half-edge the predecessor is itself, so its next becomes the bridge half-edge, which the tests
  // below look for.
  EnumHalfEdge* const fromPrev = fromEdge->prev;
  EnumHalfEdge* const toPrev = toEdge->prev;
  fromPrev->next = P.get();
  P->prev = fromPrev;
  P->next = toEdge;
  toEdge->prev = P.get();
  toPrev->next = Q.get();
  Q->prev = toPrev;
  Q->next = fromEdge;
  fromEdge->prev = Q.get();

  // A singular loop's lone half-edge now stands for a point: the bridge half-edges take
  // its place.
  if (toEdge->next == Q.get() && !Drop_HalfEdge(toEdge, Q.get()))
    return false;
  // This applies when the growing loop itself was a single point. Q serves as the new head because
  // it remains in the ring in either case.
  if (fromEdge->next == P.get() && !Drop_HalfEdge(fromEdge, Q.get()))
    return false;

  // The box must cover the absorbed loop as well, or the gaps computed by the exhaustive search
  // would no longer be lower bounds.
  into->box.Unite(other->box);
  ProjectionBSPTree* const absorbed = other->tree.release();
  if (into->tree->Merge(absorbed) != Error::No_errors)
  {
    // Ownership returns to the record when the merge fails; after a successful merge nothing here
    // deletes the absorbed tree.
    other->tree.reset(absorbed);
    return false;
  }
  // Only the two new half-edges need boxes. Their predecessors now lead to P and Q, but these lie
  // at the same points as fromEdge and toEdge, so the old segments and boxes remain valid.
  P->Compute_Geometry();
  Q->Compute_Geometry();
  // Handing the half-edges to the tree empties the two owning pointers, and the topology of both
  // is still needed at the end.
  EnumHalfEdge* const p = P.get();
  EnumHalfEdge* const q = Q.get();
  Error const addP = into->tree->Add_Object(P.release());
  Error const addQ = into->tree->Add_Object(Q.release());
  // The tree is rebuilt at once, since the next pass queries it for nearest points and crossings.
  if (addP != Error::No_errors || addQ != Error::No_errors || into->tree->Build_BSPTree(0, 0) != Error::No_errors)
    return false;

  // The absorbed record leaves the circle, which is what lets ConnectAllLoops finish. It stays in
  // loops_ as an empty shell, with its head cleared because those half-edges now belong to the
  // other ring.
  other->prev->next = other->next;
  other->next->prev = other->prev;
  other->prev = nullptr;
  other->next = nullptr;
  other->head = nullptr;
  return SaveEdge(&p->topology, &q->topology);
}

bool MeshFaceLoopJoiner::SaveEdge(RQ::Topology** fromTopology, RQ::Topology** toTopology)
{
  // Without edits P and Q keep the topology copied from the bridge's ends.
  if (!makeEdges_)
    return true;
  RQ::MeshLoop* loops[2] = {nullptr, nullptr};
  RQ::MeshCoedge* coedges[2] = {nullptr, nullptr};
  // The inputs are copied because the two slots are overwritten with the new coedges further down.
  RQ::Topology* const topologies[2] = {*fromTopology, *toTopology};
  for (int i = 0; i < 2; i++)
  {
    // The loop is asked of the coedge at this moment and not remembered, as an earlier bridge may
    // have changed which loop it is in. A singular loop stands for itself and leaves its coedge
    // null; a loop that is not singular is rejected.
    if ((coedges[i] = RQ::MeshCoedge::Downcast(topologies[i])) != nullptr)
      loops[i] = RQ::MeshLoop::Downcast(coedges[i]->Inquire_Loop());
    else if (RQ::MeshLoop* const loop = RQ::MeshLoop::Downcast(topologies[i]))
      loops[i] = loop->Inquire_Singular() ? loop : nullptr;
    if (!loops[i])
    {
      ErrorLogger::LogError(RQ::CharString::Sprintf("INTERNAL ERROR:  MeshFaceLoopJoiner:  Unexpected Topology (%s)!\n",
                                                    topologies[i] ? topologies[i]->Inquire_Description() : "null"));
      return false;
    }
  }
  RQ::MeshEdge* edge = nullptr;
  // The order of the arguments fixes the direction of the new edge, from the growing cycle to the
  // loop being joined, and the assignment of coedges below depends on it.
  if (loops[0]->Euler_Kill_AndMakeEdge(coedges[0], loops[1], coedges[1], &edge) != Error::No_errors || !edge)
    return false;
  if (newEdges_)
    newEdges_->Append(edge);
  // The use that runs with the edge leaves the first vertex; the other comes back.
  RQ::Coedge* const first = edge->Inquire_FirstCoedge();
  RQ::Coedge* c = first;
  do
  {
    // Orientation 0 goes to P, which runs from the growing cycle to the other loop, and the
    // opposite use goes to Q. From here on both half-edges name real coedges, so later bridges may
    // start from them.
    if (c->Inquire_Orientation() == 0)
      *fromTopology = c;
    else
      *toTopology = c;
    // The walk ends either back at the first coedge or at a null, so a closed ring and an open
    // chain are both handled.
    c = c->Inquire_NextAroundEdge();
  } while (c && c != first);
  return true;
}
