// CurvedEdge: creation and binding of a curved edge to its curve, the Euler operators that
// keep the curve in step with the topology, measurement, the integrity check, the record
// and the copy.
#include "rq/curved/CurvedEdge.h"

#include <utility>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Database.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedEdge, Edge)

namespace
{

// The curve under the edge (through a trimmed curve) and the edge's limits on it, with
// the edge's sense when asked; 3077 without a curve.
Error Edge_Curve(CurvedEdge const* edge, Curve const** curve, Interval* limits, unsigned char* sense = nullptr)
{
  *curve = edge->Inquire_Curve(sense);
  if (!*curve)
    return Error::Missing_geometry;
  return edge->Inquire_CurveLimits(*limits);
}

// The unit direction at one end of an edge (end 0 start, 1 end), pointing from the vertex
// into the edge; 3077 without a curve, 4101 for a tangent too short to point anywhere.
Error End_Direction(CurvedEdge const* edge, unsigned char end, Vector3D* direction)
{
  unsigned char sense = 0;
  Curve const* curve = nullptr;
  Interval limits;
  Error error = Edge_Curve(edge, &curve, &limits, &sense);
  if (error != Error::No_errors)
    return error;
  Vector3D point;
  error = curve->Evaluate_Derivative(sense == end ? limits.Min() : limits.Max(), point, *direction);
  if (error != Error::No_errors)
    return error;
  if (!direction->Normalize())
    return Error::Degenerate_edge;
  if (end != sense)
    *direction *= -1.0;
  return Error::No_errors;
}

} // namespace

CurvedEdge::CurvedEdge() : curve_(this) {}

CurvedEdge::~CurvedEdge()
{
  curve_ = nullptr;
}

// ---- creation and binding ----------------------------------------------------------------

Error CurvedEdge::Op_Create(CurvedString* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                            unsigned char sense, Interval const* interval, CurvedEdge** edge)
{
  return Create_InString(string, start, end, curve, sense, interval, edge);
}

Error CurvedEdge::Create_InString(String* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                                  unsigned char sense, Interval const* interval, CurvedEdge** edge)
{
  CurvedEdge* const made = new CurvedEdge();
  *edge = made;
  Error error = made->Edge::Op_Create(string, start, end);
  if (error == Error::No_errors && curve)
    error = made->Attach_Curve(curve, sense, interval);
  if (error != Error::No_errors)
  {
    made->Op_Kill(false);
    *edge = nullptr;
  }
  return error;
}

Error CurvedEdge::Attach_Curve(Curve* curve, unsigned char sense, Interval const* interval)
{
  Curve* attach = curve;
  if (curve && interval)
  {
    Interval limits;
    Error const error = curve->Inquire_Limits(limits);
    if (error != Error::No_errors)
      return error;
    if (*interval != limits)
    {
      if (!curve->Inquire_Periodic(nullptr) && !limits.ContainsInterval(*interval))
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CurvedEdge::Attach_Curve:  interval outside primary interval!!\n\tDesired = %s\n\tPrimary = %s\n",
          interval->ToCharString().ConstData(), limits.ToCharString().ConstData()));
        return Error::Parameter_outofrange;
      }
      TrimmedCurve* trimmed = nullptr;
      Error const made = TrimmedCurve::Create(curve, *interval, &trimmed);
      if (made != Error::No_errors)
        return made;
      attach = trimmed;
    }
  }
  if (attach != curve_.Get())
  {
    // A trimmed curve left behind is let go once the reference has moved: nothing else
    // knows the piece this edge made, so it goes unless something else binds it.
    BindingEntityReference<Curve> const leftBehind(TrimmedCurve::Downcast(curve_.Get()));
    curve_ = attach;
  }
  sense_ = sense;
  return ChangeEvent(this).Broadcast();
}

Error CurvedEdge::Detach_Curve()
{
  if (!curve_.Get())
    return Error::No_errors;
  curve_ = nullptr;
  sense_ = 0;
  return ChangeEvent(this).Broadcast();
}

Error CurvedEdge::Op_Detach_Geometry()
{
  if (curve_.Get())
    curve_ = nullptr;
  return Error::No_errors;
}

Curve* CurvedEdge::Inquire_Curve(unsigned char* sense) const
{
  if (sense)
    *sense = sense_;
  Curve* const attached = curve_.Get();
  if (TrimmedCurve const* const trimmed = TrimmedCurve::Downcast(attached))
    return trimmed->Inquire_Curve();
  return attached;
}

Error CurvedEdge::Inquire_CurveLimits(Interval& limits) const
{
  Curve const* const attached = curve_.Get();
  if (!attached)
    return Error::Missing_geometry;
  return attached->Inquire_Limits(limits);
}

Error CurvedEdge::Inquire_Tolerance(double* tolerance) const
{
  return CurvedTopologyTolerancer::Edge_Inquire_Tolerance(this, tolerance);
}

Error CurvedEdge::Op_Reverse_Orientation()
{
  sense_ = sense_ == 0 ? 1 : 0;
  return Edge::Op_Reverse_Orientation();
}

// ---- curves from the coedges' surface curves ---------------------------------------------

namespace
{

// The curved coedges around the edge in radial order from its first one.
EntityList<CurvedCoedge> Curved_Coedges(Edge const* edge)
{
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  EntityList<CurvedCoedge> curved;
  for (int i = 0; i < coedges.Size(); i++)
    if (CurvedCoedge* const coedge = CurvedCoedge::Downcast(coedges[i]))
      curved.Append(coedge);
  return curved;
}

// The first of the edge's coedges that has a surface curve, or null.
CurvedCoedge const* First_WithSurfaceCurve(Edge const* edge)
{
  EntityList<CurvedCoedge> const coedges = Curved_Coedges(edge);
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

} // namespace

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
  EntityList<CurvedCoedge> const coedges = Curved_Coedges(this);
  for (int i = 0; i < coedges.Size(); i++)
  {
    SurfaceCurve* const curve = coedges[i]->Inquire_SurfaceCurve(nullptr);
    if (curve && list->IndexOf(curve) < 0)
      list->Append(curve);
  }
}

Error CurvedEdge::Curve_Inquire_Edges(Curve const* curve, EntityList<CurvedEdge>* edges)
{
  edges->Clear();
  if (!curve)
    return Error::No_errors;
  EntityList<Entity> found;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           CurvedEdge::Static_ClassID(), found);
  for (int i = 0; i < found.Size(); i++)
    edges->Append(CurvedEdge::Downcast(found[i]));
  EntityList<Entity> trimmed;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           TrimmedCurve::Static_ClassID(), trimmed);
  for (int i = 0; i < trimmed.Size(); i++)
  {
    EntitySupportScanner::Entity_Inquire_ReferencingEntities(trimmed[i], EntitySupportScanner::Relation_Child,
                                                             CurvedEdge::Static_ClassID(), found);
    for (int j = 0; j < found.Size(); j++)
      edges->Append(CurvedEdge::Downcast(found[j]));
  }
  return Error::No_errors;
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
  EntityList<CurvedCoedge> const coedges = Curved_Coedges(this);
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
  unsigned char firstSense = 0;
  unsigned char secondSense = 0;
  if (first->Inquire_SurfaceCurve(&firstSense) != second->Inquire_SurfaceCurve(&secondSense) ||
      firstSense == secondSense)
    return false;
  CurvedFace const* const firstFace = first->Inquire_Face();
  CurvedFace const* const secondFace = second->Inquire_Face();
  if (!firstFace || !secondFace)
    return false;
  firstSense = 0;
  secondSense = 0;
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
  unsigned char firstSense = 0;
  unsigned char secondSense = 0;
  return first->Inquire_SurfaceCurve(&firstSense) == second->Inquire_SurfaceCurve(&secondSense) &&
         firstSense != secondSense;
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
  Curve const* curve = nullptr;
  Interval limits;
  Error error = Edge_Curve(this, &curve, &limits);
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

Error CurvedEdge::Locate_Face(Coedge const*, unsigned char, Coedge** after, EntityError& error) const
{
  // The face locator around an edge plugs in here.
  *after = nullptr;
  error.error = Error::Not_implemented;
  return Error::Not_implemented;
}

// ---- measurement ---------------------------------------------------------------------------

Error CurvedEdge::Compute_Length(double accuracy, double* length) const
{
  *length = 0.0;
  Curve const* curve = nullptr;
  Interval limits;
  Error const error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  return curve->Compute_Length(&limits, accuracy, length);
}

Error CurvedEdge::Compute_VertexBendingAngle(unsigned char end, Edge const* other, unsigned char otherEnd,
                                             double* angle) const
{
  *angle = 180.0;
  CurvedEdge const* const curvedOther = CurvedEdge::Downcast(other);
  if (!curvedOther)
    return Error::Invalid_entity;
  Vector3D first;
  Error error = End_Direction(this, end, &first);
  if (error != Error::No_errors)
    return error;
  Vector3D second;
  error = End_Direction(curvedOther, otherEnd, &second);
  if (error != Error::No_errors)
    return error;
  *angle = 180.0 - first.IncludedAngle(second);
  return Error::No_errors;
}

Error CurvedEdge::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* estimate, bool* flag,
                                               IsectProjPoint* result) const
{
  result->Invalidate();
  if (estimate && flag)
    *flag = false;
  Curve const* curve = nullptr;
  Interval limits;
  Error const error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  Error const found =
    CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve, point, &limits, estimate, flag, result);
  if (found != Error::No_errors)
    return found;
  if (result->end1.entity)
    result->end1.entity = this;
  return Error::No_errors;
}

Error CurvedEdge::Compute_EdgeMaximumDistance(CurvedEdge const* other, double tolerance, unsigned char* reversed,
                                              bool* flag, IsectProjPoint* result) const
{
  result->Invalidate();
  if (tolerance != 0.0 && flag)
    *flag = false;
  *reversed = 0;
  Curve const* curve = nullptr;
  Interval limits;
  Error error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  Interval own;
  error = curve->Inquire_Limits(own);
  if (error != Error::No_errors)
    return error;
  Curve const* otherCurve = nullptr;
  Interval otherLimits;
  error = Edge_Curve(other, &otherCurve, &otherLimits);
  if (error != Error::No_errors)
    return error;
  TrimmedCurve* temporary = nullptr;
  if (limits != own)
  {
    error = TrimmedCurve::Create(curve, limits, &temporary);
    if (error != Error::No_errors)
      return error;
  }
  Curve const* const measuring = temporary ? temporary : curve;
  Interval range;
  bool curvesReversed = false;
  error = measuring->Compute_CurveMaximumDistance(otherCurve, &otherLimits, tolerance, range, &curvesReversed, flag,
                                                  result);
  if (temporary)
    temporary->Delete();
  if (error != Error::No_errors)
    return error;
  if (result->end1.entity)
  {
    result->end1.entity = this;
    result->end2.entity = other;
  }
  bool opposite = curvesReversed;
  if (sense_ == 1)
    opposite = !opposite;
  if (other->sense_ == 1)
    opposite = !opposite;
  *reversed = opposite ? 1 : 0;
  return Error::No_errors;
}

EntityExtentBox CurvedEdge::Compute_ExtentBox(CurvedEdge const* edge)
{
  EntityExtentBox result;
  Curve const* const curve = edge->Inquire_Curve(nullptr);
  if (!curve)
  {
    result.error = Error::Missing_geometry;
    return result;
  }
  result.error = curve->Inquire_ExtentBox(result.box);
  return result;
}

Error CurvedEdge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const computed = Compute_ExtentBox(this);
  box = computed.box;
  return computed.error;
}

// ---- integrity ------------------------------------------------------------------------------

Error CurvedEdge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  unsigned char sense = 0;
  Curve const* const curve = Inquire_Curve(&sense);
  if (!curve)
  {
    ErrorLogger::LogError("CurvedEdge does not have support Curve!!\n");
    return Error::Missing_geometry;
  }
  Interval limits;
  Error error = Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  error = curve->Check_Integrity(0, nullptr);
  if (error == Error::Curve_not_c1)
    ErrorLogger::LogWarning("CurvedEdge has support Curve with C1 discontinuties!!\n");
  else if (error != Error::No_errors)
    return error;

  Error result;
  CurvedVertex const* const ends[2] = {CurvedVertex::Downcast(Inquire_StartVertex()),
                                       CurvedVertex::Downcast(Inquire_EndVertex())};
  for (int end = 0; end < 2; end++)
  {
    if (!ends[end])
      return Error::Invalid_topology;
    double const t = (end == 0) == (sense == 0) ? limits.Min() : limits.Max();
    Vector3D onCurve;
    error = curve->Evaluate(t, onCurve);
    if (error != Error::No_errors)
      return error;
    double tolerance = 0.0;
    Error const toleranceError = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(ends[end], &tolerance);
    if (toleranceError != Error::No_errors)
      result = toleranceError;
    Vector3D const vertexPoint = ends[end]->Inquire_Point();
    double const squared = onCurve.SquaredDistance(vertexPoint);
    if (squared > tolerance * tolerance)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "Distance from CurvedEdge Curve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
        "      - Curve Point    = %s\n      - Vertex Point   = %s\n",
        std::sqrt(squared), tolerance, onCurve.ToCharString().ConstData(), vertexPoint.ToCharString().ConstData()));
      result = Error::Invalid_edgegeometry;
    }
  }
  if (ends[0] != ends[1] &&
      ends[0]->Inquire_Point().SquaredDistance(ends[1]->Inquire_Point()) <=
        Tolerance::SamePoint_ * Tolerance::SamePoint_ &&
      curve->Inquire_Degenerate())
    ErrorLogger::LogWarning(CharString::Sprintf("Degenerate CurvedEdge at pole\n      - Vertex Point   = %s\n",
                                                ends[0]->Inquire_Point().ToCharString().ConstData()));
  // An edge curve that is a surface curve must be shared, with consistent senses, by its
  // coedges.
  if (SurfaceCurve::Downcast(curve))
  {
    bool shared = false;
    EntityList<CurvedCoedge> const coedges = Curved_Coedges(this);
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
  }
  if (result == Error::No_errors)
    result = Check_Tolerance();
  // The order of the faces around an edge of several coedges is checked here with the
  // face locator.
  return result;
}

Error CurvedEdge::Check_Tolerance() const
{
  double tolerance = 0.0;
  Error const toleranceError = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(this, &tolerance);
  Interval range;
  Error const rangeError = CurvedTopologyTolerancer::Edge_Compute_ToleranceRange(this, range);
  Error result = rangeError != Error::No_errors ? rangeError : toleranceError;
  if (range.Max() < range.Min())
  {
    ErrorLogger::LogError(
      CharString::Sprintf("No valid tolerance for CurvedEdge - too inaccurate for its length\n"
                          "      - Edge Tolerance Range = %s\n",
                          range.ToCharString().ConstData()));
    return Error::Invalid_edgetolerance;
  }
  if (range.Min() > tolerance)
  {
    ErrorLogger::LogWarning(CharString::Sprintf("CurvedEdge tolerance too small based on distance to faces\n"
                                                "        - Edge Tolerance = %10.6f\n"
                                                "        - Maximum separation from faces = %10.6f\n",
                                                tolerance, range.Min()));
    ErrorLogger::LogWarning("        - Raising tolerance to acceptable value (maximum separation from faces)\n");
    Error const raised = CurvedTopologyTolerancer::Edge_Assign_Tolerance(this, range.Min(), Error::No_errors);
    if (raised != Error::No_errors)
      result = raised;
  }
  else if (tolerance > range.Max())
  {
    ErrorLogger::LogError(CharString::Sprintf("CurvedEdge tolerance too large based on distance between vertices\n"
                                              "      - Edge Tolerance = %10.6f\n"
                                              "      - Maximum Edge Tolerance = %10.6f\n",
                                              tolerance, range.Max()));
    result = Error::Invalid_edgetolerance;
  }
  return result;
}

// ---- copy, support, record ------------------------------------------------------------------

char const* CurvedEdge::Inquire_Description() const
{
  return "Curved Edge";
}

bool CurvedEdge::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedEdge::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedEdge::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedEdge::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  // The curve is transformed as a support entity of its own.
  return Edge::Internal_Transform(transformer, matrix);
}

Entity* CurvedEdge::Internal_Copy() const
{
  CurvedEdge* const copy = new CurvedEdge();
  copy->Edge::operator=(*this);
  copy->sense_ = sense_;
  copy->curve_ = curve_.Get();
  return copy;
}

Error CurvedEdge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Edge::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  Curve const* const attached = curve_.Get();
  if (!attached)
    return Error::No_errors;
  return scanner->Scan_Parent(attached, false, TrimmedCurve::Downcast(attached) != nullptr);
}

Error CurvedEdge::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Edge::Map_EntityReferences(mapper);
  if (error != Error::No_errors)
    return error;
  mapper->Map_ParentReference(&curve_);
  return Error::No_errors;
}

Error CurvedEdge::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedEdge");
  if (error == Error::No_errors)
    error = Edge::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(curve_.Get());
  if (error == Error::No_errors)
    error = writer->WriteUInt8(sense_);
  return error;
}

Error CurvedEdge::Read_Native(NativeFileReader const* reader, Entity** edge)
{
  *edge = nullptr;
  CurvedEdge* const made = new CurvedEdge();
  Error error = Edge::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&made->curve_);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&made->sense_);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *edge = made;
  return error;
}

} // namespace RQ
