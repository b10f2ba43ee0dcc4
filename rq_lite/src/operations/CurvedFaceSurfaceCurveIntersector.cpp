// CurvedFaceSurfaceCurveIntersector: the entry point, the intersector's set-up from the face
// and the curve, the working point, the seam and closure tests in the parameter plane, and
// the shared pieces (the coedge sharing a surface curve, hit kinds, point closeness).
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "CurvedFaceSurfaceCurveIntersectorParts.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"

using RQ::CharString;
using RQ::ClassID;
using RQ::Coedge;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::CurvedFaceIsectPointSide;
using RQ::CurvedVertex;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::PeriodicGeometry;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace Parts = CurvedFaceSurfaceCurveIntersectorParts;

// --- The working point ---------------------------------------------------------------

InternalCurvedFaceIsectPoint::InternalCurvedFaceIsectPoint()
{
  // Zero is a valid class, not an "unset" mark: the dump's text table prints it as IN. Coedge hits
  // are therefore reset to -1 by Intersection_Classify_SurfaceCurveEndPoints or
  // SurfaceCurve_Check_End before they enter the list.
  coming.classification = 0;
  going.classification = 0;
}

// The sub-entity wins over the entity, so a point on an edge or vertex answers that edge or
// vertex, and one without a sub-entity answers the face itself. Null when neither is set.
Entity const* InternalCurvedFaceIsectPoint::Inquire_Hit() const
{
  return end1.subEntity ? end1.subEntity : end1.entity;
}

ClassID InternalCurvedFaceIsectPoint::Inquire_HitClassID() const
{
  Entity const* const hit = Inquire_Hit();
  return hit ? hit->Inquire_ClassID() : ClassID();
}

// --- Shared pieces -------------------------------------------------------------------

namespace CurvedFaceSurfaceCurveIntersectorParts
{

// Each Downcast that fails moves on to the next kind. A null hit and an entity of some other class
// both come out as Hit_Other, the highest rank.
HitKind Point_Inquire_HitKind(InternalCurvedFaceIsectPoint const& point)
{
  Entity const* const hit = point.Inquire_Hit();
  if (!hit)
    return Hit_Other;
  if (CurvedVertex::Downcast(hit))
    return Hit_Vertex;
  if (CurvedEdge::Downcast(hit))
    return Hit_Edge;
  if (CurvedFace::Downcast(hit))
    return Hit_Face;
  return Hit_Other;
}

// Walks the ring of coedges around the edge from the neighbour of `coedge` until it comes back to
// the start or reaches null. A partner must share the loop and the surface curve and have the
// other sense. The first match is kept, and a missing curve is remembered in `result` without
// ending the walk.
Error LOCAL_Coedge_Inquire_CoedgeSharingSurfaceCurve(CurvedCoedge const* coedge, CurvedCoedge** partner)
{
  *partner = nullptr;
  Error result = Error::No_errors;
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  for (CurvedCoedge* other = coedge->Inquire_NextAroundEdge(); other && other != coedge;
       other = other->Inquire_NextAroundEdge())
  {
    unsigned char otherSense = 0;
    SurfaceCurve const* const otherCurve = other->Inquire_SurfaceCurve(&otherSense);
    if (!curve || !otherCurve)
    {
      result = Error::Missing_geometry;
      continue;
    }
    if (!*partner && other->Inquire_Loop() == coedge->Inquire_Loop() && otherCurve == curve && otherSense != sense)
      *partner = other;
  }
  return result;
}

bool GeometricCollisionCandididates(InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b)
{
  return a.end2.P.Distance(b.end2.P) <= a.tolerance + b.tolerance;
}

bool Box_Contains_Point(RQ::IntervalVector3D const& box, Vector3D const& point, double grow)
{
  for (int k = 0; k < 3; k++)
    if (!box[k].ContainsValue(point[k], grow))
      return false;
  return true;
}

} // namespace CurvedFaceSurfaceCurveIntersectorParts

namespace
{

// The coedges of the face that already use the curve over a part of the interval (the
// whole curve without one), each with the surfaces the curve lies on, at info level.
void Report_ExistingUses(CurvedFace const* face, SurfaceCurve const* curve, Interval const* interval)
{
  // Purely informative: a failed query skips the coedge or ends the report, and the intersection
  // carries on without hearing of it.
  EntityList<CurvedCoedge> uses;
  if (CurvedCoedge::SurfaceCurve_Inquire_Coedges(curve, &uses) != Error::No_errors)
    return;
  Interval curveLimits;
  if (!interval && curve->Inquire_Limits(curveLimits) != Error::No_errors)
    return;
  for (CurvedCoedge const* coedge : uses)
  {
    if (!coedge || coedge->Inquire_Face() != face)
      continue;
    Interval limits;
    if (coedge->Inquire_SurfaceCurveLimits(limits) != Error::No_errors)
      continue;
    // The overlap must have positive length. A coedge over [0, 1] and an interval [1, 2] give
    // min(1, 2) - max(0, 1) = 0 and are skipped, since they only touch; [0, 1.5] gives 0.5 and is
    // reported.
    if (interval && std::min(limits.Max(), interval->Max()) - std::max(limits.Min(), interval->Min()) <= 0.0)
      continue;
    Interval const& range = interval ? *interval : curveLimits;
    ErrorLogger::LogInfo(CharString::Sprintf(
      "%s %p %s already defines %s %p %s in %s %p\n", curve->Inquire_Description(), static_cast<void const*>(curve),
      range.ToCharString().ConstData(), coedge->Inquire_Description(), static_cast<void const*>(coedge),
      limits.ToCharString().ConstData(), face->Inquire_Description(), static_cast<void const*>(face)));
    EntityList<Surface> surfaces;
    curve->Inquire_Surfaces(&surfaces);
    for (Surface const* surface : surfaces)
    {
      if (!surface)
        continue;
      ErrorLogger::LogInfo(CharString::Sprintf("    :  %s %p lies on %s %p\n", curve->Inquire_Description(),
                                               static_cast<void const*>(curve), surface->Inquire_Description(),
                                               static_cast<void const*>(surface)));
    }
  }
}

} // namespace

// --- Entry ---------------------------------------------------------------------------

Error CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(CurvedFace const* face, SurfaceCurve const* curve,
                                                                Interval const* interval,
                                                                RQ::Array<CurvedFaceIsectPoint>* out)
{
  if (!out)
    return Error::Invalid_specification;
  // Cleared before the other arguments are tested and filled only after validation has passed, so
  // each error return from here on leaves the caller with an empty array.
  out->Clear();
  if (!face || !curve)
    return Error::Invalid_specification;

  Report_ExistingUses(face, curve, interval);

  Error error;
  // The constructor reports through `error`. After a failure the members behind the failing step
  // are not set, so the object must not be used.
  CurvedFaceSurfaceCurveIntersector intersector(face, curve, interval, &error);
  if (error != Error::No_errors)
    return error;

  // Of two coedges of one loop that use one surface curve in opposite senses, only one is
  // intersected: the one at the higher address.
  EntityList<Coedge> faceCoedges;
  face->Inquire_Coedges(&faceCoedges, nullptr);
  EntityList<CurvedCoedge> coedges;
  for (Coedge* coedge : faceCoedges)
    coedges.Append(CurvedCoedge::Downcast(coedge));
  // Walking down means that a removal at i disturbs only slots from i upward, which have been
  // visited already. A null entry comes from a coedge that is not a CurvedCoedge and ends the
  // call.
  for (int i = coedges.Size() - 1; i >= 0; i--)
  {
    CurvedCoedge* partner = nullptr;
    if (!coedges[i])
      return Error::Invalid_topology;
    error = Parts::LOCAL_Coedge_Inquire_CoedgeSharingSurfaceCurve(coedges[i], &partner);
    if (error != Error::No_errors)
      return error;
    // std::less gives a total order over unrelated pointers, which the built-in operator does not
    // promise. As the test is one-sided, a pair loses exactly one member; dropping both would lose
    // every hit on that edge.
    if (partner && std::less<CurvedCoedge const*>()(coedges[i], partner))
      coedges.RemoveUnordered(i);
  }

  RQ::Array<InternalCurvedFaceIsectPoint> points;
  if (intersector.periodic_[0] || intersector.periodic_[1])
    error = intersector.Coedges_Intersect_SurfaceCurve_Periodic(&coedges, &points);
  else
    error = intersector.Coedges_Intersect_SurfaceCurve(&coedges, &points);

  Interval limits;
  if (interval)
    limits = *interval;
  else
    limits = intersector.curveLimits_;
  // Validation runs only on a list that was built without error. Either kind of failure ends in
  // the dump below, which therefore has to cope with unsorted or half-built lists.
  if (error == Error::No_errors)
    error = intersector.Face_Validate_Intersections(face, curve, limits, &points);

  if (error != Error::No_errors)
  {
    ErrorLogger::LogInfo("==> Intersections after error detected <==\n");
    intersector.DumpIntersections(&points);
    return error;
  }
  // `out` holds CurvedFaceIsectPoint, so whatever a working point carries beyond that type stays
  // behind here.
  for (InternalCurvedFaceIsectPoint const& point : points)
    out->Append(point);
  return Error::No_errors;
}

// --- Set-up --------------------------------------------------------------------------

CurvedFaceSurfaceCurveIntersector::CurvedFaceSurfaceCurveIntersector(CurvedFace const* face,
                                                                     SurfaceCurve const* curve,
                                                                     Interval const* interval, Error* error)
  : face_(face), curve_(curve), hasSubInterval_(interval != nullptr),
    largeSamePointTol_(Tolerance::LargeSamePoint_), currentCurve_(curve)
{
  *error = Error::No_errors;
  if (interval)
    subInterval_ = *interval;
  // The steps from here on build on each other: the surface limits feed the periods, the parameter
  // ends need the surface, and the space points need the parameter ends. Each failure returns at
  // once with its code in `error`.
  surface_ = face->Inquire_Surface(&surfaceSense_);
  if (!surface_)
  {
    *error = Error::Missing_geometry;
    return;
  }
  *error = surface_->Inquire_Limits(surfaceLimits_);
  if (*error != Error::No_errors)
    return;
  for (unsigned char dir = 0; dir < 2; dir++)
  {
    closed_[dir] = surface_->Inquire_Closed(dir);
    Interval period;
    periodic_[dir] = surface_->Inquire_Periodic(dir, &period);
    // A direction without a period gets the surface's limits instead.
    // Surface_Inquire_ClosedDiscontinuity relies on this, as it measures closed directions that
    // need not be periodic by the same `periods_`.
    periods_[dir] = periodic_[dir] ? period : surfaceLimits_[dir];
  }
  pspaceSamePointTol_ = surface_->Compute_ParameterSpaceSamePointTol();

  *error = curve->Inquire_Limits(curveLimits_);
  if (*error != Error::No_errors)
    return;
  *error = curve->Inquire_ExtentBox(curveBox_);
  if (*error != Error::No_errors)
    return;
  // The box is grown once here, so later overlap and containment tests against it do not drop an
  // edge or vertex that lies just beside the curve.
  curveBox_.Grow(largeSamePointTol_);
  curveClosed_ = curve->Inquire_Closed();
  curvePeriodic_ = curve->Inquire_Periodic(&curvePeriod_);
  if (!curvePeriodic_)
    curvePeriod_ = curveLimits_;

  *error = Compute_PSpaceData(curve, interval);
  if (*error != Error::No_errors)
    return;
  *error = surface_->Evaluate(startUV_, startPoint_);
  if (*error != Error::No_errors)
    return;
  *error = surface_->Evaluate(endUV_, endPoint_);
  if (*error != Error::No_errors)
    return;
  // The two points are the ends of the working interval. A closed curve cut down to a sub-interval
  // thus counts as closed in space only if the ends of that interval meet too; otherwise its ends
  // are marked END instead of SEAM.
  closedInSpace_ = curveClosed_ && startPoint_.Distance(endPoint_) <= largeSamePointTol_;
}

// Makes `curve` the current one and finds the (u,v) positions at both ends of the working
// interval. It clears the two taken flags, so that an end already met on an earlier curve is
// looked for again on this one. The space points of the ends are evaluated by the constructor, not
// here.
Error CurvedFaceSurfaceCurveIntersector::Compute_PSpaceData(SurfaceCurve const* curve, Interval const* interval)
{
  currentCurve_ = curve;
  Error error = curve->Inquire_Limits(currentLimits_);
  if (error != Error::No_errors)
    return error;
  workingInterval_ = interval ? *interval : currentLimits_;
  error = curve->Evaluate_SurfaceParameter(surface_, workingInterval_.Min(), startUV_);
  if (error != Error::No_errors)
    return error;
  error = curve->Evaluate_SurfaceParameter(surface_, workingInterval_.Max(), endUV_);
  if (error != Error::No_errors)
    return error;
  startTaken_ = false;
  endTaken_ = false;
  return Error::No_errors;
}

// --- Curve ends and discontinuities --------------------------------------------------

void CurvedFaceSurfaceCurveIntersector::CurvedFaceIsectPointSide_Assign_CurveEnd(CurvedFaceIsectPointSide& side) const
{
  side.classification = closedInSpace_ ? RQ::SetClassification_Seam : RQ::SetClassification_End;
}

namespace
{

// The number of periods (u, v) between a and b in the flagged directions of `periods`;
// with exactly one such direction a difference of a quarter period or more is first moved a
// quarter period toward zero, so that only three quarters of a period or more count there.
bool Compute_Discontinuity(RQ::IntervalVector2D const& periods, bool const flagged[2], Vector2D const& a,
                           Vector2D const& b, int shift[2])
{
  // Written first, so that the caller reads zeros even when neither direction is flagged and the
  // function leaves early.
  shift[0] = 0;
  shift[1] = 0;
  if (!flagged[0] && !flagged[1])
    return false;
  Vector2D d = a;
  d -= b;
  if (flagged[0] != flagged[1])
  {
    int const dir = flagged[0] ? 0 : 1;
    double const quarter = periods[dir].Width() / 4.0;
    // With a width of 4 the quarter is 1. A difference of 3.5 becomes 2.5, more than half a
    // period, and counts as one; 2.5 becomes 1.5 and counts as none. Differences below the quarter
    // stay as they are, which keeps the move from pushing them past zero.
    if (std::fabs(d[dir]) >= quarter)
      d[dir] += d[dir] > 0.0 ? -quarter : quarter;
  }
  PeriodicGeometry::Compute_SurfaceNumPeriodsFromShift(periods, flagged[0], flagged[1], d, shift);
  return shift[0] != 0 || shift[1] != 0;
}

} // namespace

bool CurvedFaceSurfaceCurveIntersector::Surface_Inquire_PeriodicDiscontinuity(Vector2D const& a, Vector2D const& b,
                                                                              int shift[2]) const
{
  return Compute_Discontinuity(periods_, periodic_, a, b, shift);
}

// Differs from the periodic test only in the directions it flags. The period counts are reduced to
// yes or no per direction, which is all that SurfaceCurve_Check_End asks for.
bool CurvedFaceSurfaceCurveIntersector::Surface_Inquire_ClosedDiscontinuity(Vector2D const& a, Vector2D const& b,
                                                                            bool flags[2]) const
{
  int shift[2] = {0, 0};
  bool const any = Compute_Discontinuity(periods_, closed_, a, b, shift);
  flags[0] = shift[0] != 0;
  flags[1] = shift[1] != 0;
  return any;
}
