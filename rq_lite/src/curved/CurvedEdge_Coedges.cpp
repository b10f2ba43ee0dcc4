// CurvedEdge with its coedges: the curves made from and shared with the coedges' surface
// curves, the integrity rule of a shared surface curve, and the Euler operators that keep
// the edge's curve and its coedges' surface curves in step with the topology.
#include "rq/curved/CurvedEdge.h"

#include <utility>
#include <vector>

#include "CurvedCoedgesAround.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Database.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"

namespace RQ
{

// ---- curves from the coedges' surface curves ---------------------------------------------

namespace
{

// The first of the edge's coedges that has a surface curve, or null.
CurvedCoedge const* First_WithSurfaceCurve(Edge const* edge)
{
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(edge);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_SurfaceCurve(nullptr))
      return coedges[i];
  return nullptr;
}

// The sense of an edge that uses the coedge's surface curve as its own curve: 1 exactly
// when the coedge's sense and its surface-curve sense differ.
unsigned char Shared_Sense(CurvedCoedge const* coedge)
{
  unsigned char surfaceSense = 0;
  coedge->Inquire_SurfaceCurve(&surfaceSense);
  return coedge->Inquire_Orientation() != surfaceSense ? 1 : 0;
}

// Whether the two coedges are bound to one surface curve with different senses.
bool Opposed_OnOneSurfaceCurve(CurvedCoedge const* first, CurvedCoedge const* second)
{
  unsigned char firstSense = 0;
  unsigned char secondSense = 0;
  return first->Inquire_SurfaceCurve(&firstSense) == second->Inquire_SurfaceCurve(&secondSense) &&
         firstSense != secondSense;
}

} // namespace

Error CurvedEdge::Check_SharedSurfaceCurve() const
{
  unsigned char sense = 0;
  Curve const* const curve = Inquire_Curve(&sense);
  if (!SurfaceCurve::Downcast(curve))
    return Error::No_errors;
  Error result;
  bool shared = false;
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(this);
  for (int i = 0; i < coedges.Size(); i++)
  {
    if (coedges[i]->Inquire_SurfaceCurve(nullptr) != curve)
      continue;
    shared = true;
    if (Shared_Sense(coedges[i]) != sense)
    {
      ErrorLogger::LogError("CurvedEdge supported by shared SurfaceCurve with inconsistent orientation!\n");
      result = Error::Invalid_edgegeometry;
    }
  }
  if (!shared)
  {
    ErrorLogger::LogError("CurvedEdge supported by SurfaceCurve not shared with an adjacent CurvedCoedge!\n");
    result = Error::Invalid_edgegeometry;
  }
  return result;
}

Error CurvedEdge::Compute_Curve(Curve** curve, unsigned char* sense, Interval* interval) const
{
  *curve = nullptr;
  *sense = 0;
  *interval = Interval::Invalid();
  CurvedCoedge const* const coedge = First_WithSurfaceCurve(this);
  if (!coedge)
    return Error::Missing_geometry;
  double achieved = 0.0;
  Error const error = coedge->Inquire_SurfaceCurve(nullptr)->Create_Curve(0.0, curve, &achieved);
  if (error != Error::No_errors)
    return error;
  *sense = Shared_Sense(coedge);
  return coedge->Inquire_SurfaceCurveLimits(*interval);
}

Error CurvedEdge::CreateAndAttach_Curve()
{
  CurvedCoedge const* const first = CurvedCoedge::Downcast(Inquire_FirstCoedge());
  if (!first || !first->Inquire_SurfaceCurve(nullptr))
    return Error::Missing_geometry;
  Curve* curve = nullptr;
  unsigned char sense = 0;
  Interval interval;
  Error error = Compute_Curve(&curve, &sense, &interval);
  if (error == Error::No_errors)
    error = Attach_Curve(curve, sense, &interval);
  // A curve made here that could not be bound would be nobody's.
  if (error != Error::No_errors && curve && !curve->Inquire_Bound())
    curve->Delete();
  return error;
}

Error CurvedEdge::Share_SurfaceCurve(CurvedCoedge const* coedge)
{
  CurvedCoedge const* const used =
    coedge && coedge->Inquire_SurfaceCurve(nullptr) ? coedge : First_WithSurfaceCurve(this);
  if (!used)
    return Error::Missing_geometry;
  Interval limits;
  Error error = used->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  if (Inquire_Curve(nullptr))
  {
    error = Detach_Curve();
    if (error != Error::No_errors)
      return error;
  }
  return Attach_Curve(used->Inquire_SurfaceCurve(nullptr), Shared_Sense(used), &limits);
}

Error CurvedEdge::Adjust_SharedCurve(CurvedCoedge const* coedge)
{
  SurfaceCurve* const shared = SurfaceCurve::Downcast(Inquire_Curve(nullptr));
  if (!shared)
    return Error::No_errors;
  // Held until the edge is done with it: detaching may leave it bound by nothing else.
  BindingEntityReference<Curve> const hold(shared);
  EntityList<SurfaceCurve> used;
  Inquire_SurfaceCurves(&used);
  if (used.IndexOf(shared) >= 0)
    return Error::No_errors;
  ErrorLogger::LogInfo(CharString::Sprintf("CurvedEdge::Adjust_SharedCurve:  Detaching %s from %s\n",
                                           shared->Inquire_Description(), Inquire_Description()));
  Interval limits;
  Error error = Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  unsigned char const sense = sense_;
  error = Detach_Curve();
  if (error != Error::No_errors)
    return error;
  if (used.Size() > 0)
    return Share_SurfaceCurve(coedge);
  Curve* curve = nullptr;
  double achieved = 0.0;
  error = shared->Create_Curve(0.0, &curve, &achieved);
  if (error == Error::No_errors)
    error = Attach_Curve(curve, sense, &limits);
  if (error != Error::No_errors && curve && !curve->Inquire_Bound())
    curve->Delete();
  return error;
}

void CurvedEdge::Inquire_SurfaceCurves(EntityList<SurfaceCurve>* list) const
{
  list->Clear();
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(this);
  for (int i = 0; i < coedges.Size(); i++)
  {
    SurfaceCurve* const curve = coedges[i]->Inquire_SurfaceCurve(nullptr);
    if (curve && list->IndexOf(curve) < 0)
      list->Append(curve);
  }
}

// ---- topology with geometry ----------------------------------------------------------------

// After the topology split: the coedge keeps its part of its surface curve beyond
// parameter p and its partner on the new edge (its neighbour in the loop on the side the
// new edge went) takes the rest, both on the same surface curve and sense.
Error CurvedEdge::Split_SurfaceCurve(CurvedCoedge* coedge, bool flag, double p)
{
  bool const before = flag == (coedge->Inquire_Orientation() == 0);
  CurvedCoedge* const partner = before ? coedge->Inquire_PrevInLoop() : coedge->Inquire_NextInLoop();
  Interval limits;
  Error error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  unsigned char sense = 0;
  SurfaceCurve* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!curve || !partner)
    return Error::Missing_geometry;
  BindingEntityReference<Curve> const hold(curve);
  bool const keepHigh = before == (sense == 0);
  Interval const kept = keepHigh ? Interval(p, limits.Max()) : Interval(limits.Min(), p);
  Interval const given = keepHigh ? Interval(limits.Min(), p) : Interval(p, limits.Max());
  error = coedge->Detach_SurfaceCurve();
  if (error == Error::No_errors)
    error = coedge->Attach_SurfaceCurve(curve, sense, &kept);
  if (error == Error::No_errors)
    error = partner->Attach_SurfaceCurve(curve, sense, &given);
  Face* const face = static_cast<Coedge*>(coedge)->Inquire_Face();
  if (error == Error::No_errors && face)
    error = ChangeEvent(face).Broadcast();
  return error;
}

Error CurvedEdge::Euler_Split(bool flag, double t, Vector3D const& point, CurvedEdge** newEdge,
                              CurvedVertex** newVertex)
{
  *newEdge = nullptr;
  *newVertex = nullptr;
  // The surface-curve parameter of each coedge at t, taken before anything changes.
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(this);
  std::vector<double> parameters(static_cast<size_t>(coedges.Size()), 0.0);
  for (int i = 0; i < coedges.Size(); i++)
  {
    Error const mapped = coedges[i]->Compute_SurfaceCurveParameter(t, &parameters[static_cast<size_t>(i)]);
    if (mapped != Error::No_errors)
      return mapped;
  }
  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  Error error = Edge::Euler_Split(flag, &madeEdge, &madeVertex);
  *newEdge = CurvedEdge::Downcast(madeEdge);
  *newVertex = CurvedVertex::Downcast(madeVertex);
  if (error != Error::No_errors)
    return error;
  if (!*newEdge || !*newVertex)
    return Error::Invalid_topology;
  error = (*newVertex)->Assign_Point(point);
  if (error != Error::No_errors)
    return error;
  Interval limits;
  error = Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  Curve* const curve = Inquire_Curve(nullptr);
  if (!curve)
    return Error::Missing_geometry;
  BindingEntityReference<Curve> const hold(curve);
  bool const keepHigh = flag == (sense_ == 0);
  Interval const kept = keepHigh ? Interval(t, limits.Max()) : Interval(limits.Min(), t);
  Interval const given = keepHigh ? Interval(limits.Min(), t) : Interval(t, limits.Max());
  unsigned char const sense = sense_;
  error = Detach_Curve();
  if (error == Error::No_errors)
    error = Attach_Curve(curve, sense, &kept);
  if (error == Error::No_errors)
    error = (*newEdge)->Attach_Curve(curve, sense, &given);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < coedges.Size(); i++)
  {
    error = Split_SurfaceCurve(coedges[i], flag, parameters[static_cast<size_t>(i)]);
    if (error != Error::No_errors)
      return error;
  }
  error = SplitEvent(this, *newEdge).Broadcast();
  if (error != Error::No_errors)
    return error;
  Vertex* const first = flag ? Inquire_EndVertex() : Inquire_StartVertex();
  Vertex* const second = flag ? (*newEdge)->Inquire_StartVertex() : (*newEdge)->Inquire_EndVertex();
  error = ChangeEvent(first).Broadcast();
  if (error != Error::No_errors)
    return error;
  return ChangeEvent(second).Broadcast();
}

Error CurvedEdge::Euler_Merge_Vertices(Vertex* vertex)
{
  Vertex* const survivor = vertex == Inquire_StartVertex() ? Inquire_EndVertex() : Inquire_StartVertex();
  Error error = MergeEvent(survivor, vertex).Broadcast();
  if (error != Error::No_errors)
    return error;
  error = DeleteEvent(this).Broadcast();
  if (error != Error::No_errors)
    return error;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    error = DeleteEvent(coedges[i]).Broadcast();
    if (error == Error::No_errors)
      error = coedges[i]->Op_Detach_Geometry(false);
    if (error != Error::No_errors)
      return error;
  }
  error = Op_Detach_Geometry();
  if (error != Error::No_errors)
    return error;
  error = Edge::Euler_Merge_Vertices(vertex);
  if (error != Error::No_errors)
    return error;
  return ChangeEvent(survivor).Broadcast();
}

// Killing an edge with a face: the merge and delete events go first, then the edge lets
// go of its curve; the two coedges and the dying face let go of their surface curves and
// surface as the abstract operator destroys them (it asks the candidate test, which
// needs them, before it changes anything). An edge that is no candidate is refused by
// the abstract operator, nothing changed.
Error CurvedEdge::Euler_Kill_WithFace(Face* face)
{
  Coedge* first = Inquire_FirstCoedge();
  Coedge* second = first ? first->Inquire_NextAroundEdge() : nullptr;
  if (!first || second == first || !Euler_Inquire_Kill_WithFace_Candidate(true))
    return Edge::Euler_Kill_WithFace(face);
  if (first->Inquire_Face() == face)
    std::swap(first, second);
  Error error = MergeEvent(first->Inquire_Face(), face).Broadcast();
  if (error == Error::No_errors)
    error = MergeEvent(first->Inquire_Loop(), second->Inquire_Loop()).Broadcast();
  if (error == Error::No_errors)
    error = DeleteEvent(this).Broadcast();
  if (error == Error::No_errors)
    error = Op_Detach_Geometry();
  Vertex* const start = Inquire_StartVertex();
  Vertex* const end = Inquire_EndVertex();
  if (error == Error::No_errors)
    error = Edge::Euler_Kill_WithFace(face);
  // This edge is gone from here on.
  if (error == Error::No_errors)
    error = ChangeEvent(start).Broadcast();
  if (error == Error::No_errors && end != start)
    error = ChangeEvent(end).Broadcast();
  return error;
}

// Killing an edge into a new loop: the delete event, then the edge lets go of its curve
// (its two coedges of their surface curves as the abstract operator destroys them, after
// its candidate test); when the loop they lay in was its face's outer loop, the new loop
// takes that place if it is the one that runs counter-clockwise.
Error CurvedEdge::Euler_Kill_AndMakeLoop(bool flag, Loop** newLoop)
{
  Coedge* const first = Inquire_FirstCoedge();
  Coedge* const second = first ? first->Inquire_NextAroundEdge() : nullptr;
  if (!first || second == first || !Euler_Inquire_Kill_AndMakeLoop_Candidate(true))
    return Edge::Euler_Kill_AndMakeLoop(flag, newLoop);
  *newLoop = nullptr;
  Error error = DeleteEvent(this).Broadcast();
  Vertex* const start = Inquire_StartVertex();
  Vertex* const end = Inquire_EndVertex();
  if (error == Error::No_errors)
    error = Op_Detach_Geometry();
  if (error != Error::No_errors)
    return error;
  Loop* const loop = first->Inquire_Loop();
  Face* const face = loop ? loop->Inquire_Face() : nullptr;
  Loop::TopolType type = Loop::TopolType_Inner;
  bool const reexamine = face && loop->Inquire_TopologicalType(&type) == Error::No_errors &&
                         type == Loop::TopolType_Outer;
  error = Edge::Euler_Kill_AndMakeLoop(flag, newLoop);
  // This edge is gone from here on.
  if (error != Error::No_errors)
    return error;
  if (reexamine)
  {
    CurvedLoop const* const made = CurvedLoop::Downcast(*newLoop);
    bool counterClockwise = false;
    bool zeroArea = false;
    bool open = false;
    error = made ? made->Compute_Orientation(&counterClockwise, &zeroArea, &open) : Error::Invalid_topology;
    if (error != Error::No_errors)
      return error;
    if (counterClockwise && !zeroArea)
      face->Op_Transfer_Loop(*newLoop, true);
  }
  error = ChangeEvent(start).Broadcast();
  if (error == Error::No_errors)
    error = ChangeEvent(end).Broadcast();
  if (error != Error::No_errors)
    return error;
  return SplitEvent(loop, *newLoop).Broadcast();
}

// Both candidates also need the two coedges on one surface curve with different senses
// and, to kill a face, the two faces on one surface with equal senses.
bool CurvedEdge::Euler_Inquire_Kill_WithFace_Candidate(bool flag) const
{
  if (!Edge::Euler_Inquire_Kill_WithFace_Candidate(flag))
    return false;
  CurvedCoedge const* first = nullptr;
  CurvedCoedge const* second = nullptr;
  if (!Inquire_CoedgePair_(&first, &second))
    return false;
  if (!Opposed_OnOneSurfaceCurve(first, second))
    return false;
  CurvedFace const* const firstFace = first->Inquire_Face();
  CurvedFace const* const secondFace = second->Inquire_Face();
  if (!firstFace || !secondFace)
    return false;
  unsigned char firstSense = 0;
  unsigned char secondSense = 0;
  return firstFace->Inquire_Surface(&firstSense) == secondFace->Inquire_Surface(&secondSense) &&
         firstSense == secondSense;
}

// The edge's first two coedges around it, both curved; false when there are not two.
bool CurvedEdge::Inquire_CoedgePair_(CurvedCoedge const** first, CurvedCoedge const** second) const
{
  *first = CurvedCoedge::Downcast(Inquire_FirstCoedge());
  *second = *first ? (*first)->Inquire_NextAroundEdge() : nullptr;
  return *first && *second && *second != *first;
}

bool CurvedEdge::Euler_Inquire_Kill_AndMakeLoop_Candidate(bool flag) const
{
  if (!Edge::Euler_Inquire_Kill_AndMakeLoop_Candidate(flag))
    return false;
  CurvedCoedge const* first = nullptr;
  CurvedCoedge const* second = nullptr;
  if (!Inquire_CoedgePair_(&first, &second))
    return false;
  return Opposed_OnOneSurfaceCurve(first, second);
}

bool CurvedEdge::Inquire_Interior_Candidate() const
{
  TopolType type = TopolType_Wire;
  if (Inquire_TopologicalType(&type) != Error::No_errors || type != TopolType_Manifold)
    return false;
  CurvedCoedge const* first = nullptr;
  CurvedCoedge const* second = nullptr;
  if (!Inquire_CoedgePair_(&first, &second) || static_cast<Coedge const*>(first)->Inquire_Face() != static_cast<Coedge const*>(second)->Inquire_Face())
    return true;
  // Two uses by one face: on different surface curves they stay apart along a seam,
  // unless the surface runs on across it.
  SurfaceCurve const* const curve = first->Inquire_SurfaceCurve(nullptr);
  if (!curve || curve == second->Inquire_SurfaceCurve(nullptr))
    return true;
  SeamCurve const* const seam = SeamCurve::Downcast(curve);
  if (!seam)
    return true;
  Surface const* const surface = seam->Inquire_Surface();
  return surface && surface->Inquire_Periodic(seam->Inquire_Direction(), nullptr);
}

Error CurvedEdge::Op_Slit_Geometry(Edge* other)
{
  CurvedEdge* const target = CurvedEdge::Downcast(other);
  if (!target)
    return Error::Invalid_entity;
  Curve const* const curve = Inquire_Curve(nullptr);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error error = Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  // A surface curve is shared with the new edge, and each edge then settles on what its
  // coedges use.
  if (SurfaceCurve* const shared = SurfaceCurve::Downcast(const_cast<Curve*>(curve)))
  {
    error = target->Attach_Curve(shared, sense_, &limits);
    if (error == Error::No_errors)
      error = Adjust_SharedCurve(nullptr);
    if (error == Error::No_errors)
      error = target->Adjust_SharedCurve(nullptr);
    return error;
  }
  Curve* const copy = curve->Copy(true);
  if (!copy)
    return Error::Insufficient_memory;
  error = target->Attach_Curve(copy, sense_, &limits);
  if (error != Error::No_errors)
    return error;
  Database* const database = curve->Inquire_Database();
  if (database && !copy->Inquire_Database())
    return database->Attach_Entity(copy);
  return Error::No_errors;
}

Error CurvedEdge::Locate_Face(Coedge const* coedge, unsigned char side, Coedge** after, EntityError& error) const
{
  CurvedCoedge* located = nullptr;
  Error const status =
    CurvedOperationsServices::Call_Edge_Locate_Face(this, CurvedCoedge::Downcast(coedge), side, &located, error);
  *after = located;
  return status;
}

} // namespace RQ
