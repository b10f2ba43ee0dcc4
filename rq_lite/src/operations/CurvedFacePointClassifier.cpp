// CurvedFacePointClassifier: ray casting in a curved face's (u,v) plane, and the search over
// whole-period shifts on periodic surfaces.
#include "rq/operations/CurvedFacePointClassifier.h"

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"

using RQ::Array;
using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::UnparameterizedPlane;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The first ray leans 0.1 rad off the v axis, so that it rarely runs along a boundary
// drawn on a parameter line; each recast turns it 1.7 rad further.
constexpr double FirstDirectionU = -0.09983341664682815; // -sin 0.1
// The two components form a unit vector, so a dot product with the direction is a true length in
// (u,v) and can be compared with a (u,v) tolerance.
constexpr double FirstDirectionV = 0.9950041652780258;   // cos 0.1
// Cosine and sine of one angle make a pure rotation, so a recast direction keeps its unit length
// apart from rounding.
constexpr double RecastCos = -0.1288444942955247;        // cos 1.7
constexpr double RecastSin = 0.9916648104524686;         // sin 1.7
// This bounds the recasts when each new direction is ambiguous too; the hits of the last cast then
// decide.
constexpr int MaximumRecasts = 50;

// What a ray cast needs of its ray besides the hit list.
struct Ray
{
  Vector2D direction;
  double s0;                   // D.P: where the ray starts along D
  // Its normal is the direction turned by 90 degrees, with no w part. It is the whole line, so
  // crossings behind the origin are found as well and must be dropped by their distance.
  UnparameterizedPlane carrier; // the ray's line in the (u,v,w) space
  double tolP;                 // crossings nearer than this along the ray are one
};

// Builds the ray's line from normal.X = normal.P. With origin (2,3) and direction (0,1), s0 is 3,
// the normal is (-1,0,0) and the offset is -2, which is the line u = 2.
Ray Make_Ray(Vector2D const& origin, Vector2D const& direction, double tolP)
{
  Ray ray;
  ray.direction = direction;
  ray.s0 = direction.DotProduct(origin);
  ray.carrier = UnparameterizedPlane(Vector3D(-direction[1], direction[0], 0.0),
                                     -direction[1] * origin[0] + direction[0] * origin[1]);
  ray.tolP = tolP;
  return ray;
}

// Signed distance from the ray's origin, negative behind it; it relies on a unit direction. With
// direction (0,1) and s0 = 3, the point (2,7) gives 4 and (2,1) gives -2.
double RayDistance(Vector2D const& direction, double s0, IsectProjPoint const& point)
{
  return direction[0] * point.end1.P[0] + direction[1] * point.end1.P[1] - s0;
}

// Stores the candidate's ray distance in its second end and appends it unless it lies
// behind the origin or falls together with the last crossing (then the ray is ambiguous).
bool AddIntersection(Vector2D const& direction, double s0, double tolP, IsectProjPoint& candidate,
                     Array<IsectProjPoint>& hits, bool* ambiguous)
{
  double const t = RayDistance(direction, s0, candidate);
  // This overwrites the curve parameter or segment fraction that the slot held until now, so a
  // caller that needs the old value must read it before the call.
  candidate.end2.s[0] = t;
  // A distance of exactly 0 is kept, so a boundary through the origin counts as a crossing.
  if (t < 0.0)
    return true;
  // Only the last stored hit is compared, so hits must arrive in the loop's direction of travel.
  // Two coedges that both report their common corner are then neighbours in the list and get
  // noticed.
  if (hits.Size() > 0 && std::fabs(t - hits[hits.Size() - 1].end2.s[0]) <= tolP)
  {
    *ambiguous = true;
    // The candidate is left out, but the count can no longer be relied on: the ray may cross at a
    // corner or merely touch it. The flag makes the caller cast again in another direction.
    return true;
  }
  hits.Append(candidate);
  return true;
}

// The (u,v) where the coedge's surface curve starts (atStart) or ends along the coedge.
bool Coedge_End(SurfaceCurve const* curve, unsigned char sense, Interval const& limits, Surface const* surface,
                bool atStart, Vector2D& uv)
{
  // With sense 0 the coedge runs from the lower limit to the upper one, otherwise from upper to
  // lower. So a start with sense 1 is taken at Max, and an end with sense 1 at Min.
  bool const upper = atStart ? sense != 0 : sense == 0;
  return curve->Evaluate_SurfaceParameter(surface, upper ? limits.Max() : limits.Min(), uv) == Error::No_errors;
}

// The crossing of the ray's line with the straight segment from the end of the previous
// coedge's curve to the start of this coedge's curve (a single point where they meet).
bool CurvedCoedge_Intersect_BridgeSegment(CurvedCoedge const* coedge, Surface const* surface,
                                          Vector2D const& direction, double s0, UnparameterizedPlane const& carrier,
                                          IsectProjPoint* point)
{
  // Consecutive curves need not meet exactly in (u,v). Counting the straight piece between them
  // closes the outline, without which a ray could slip through the gap and change the parity.
  CurvedCoedge const* const previous = coedge->Inquire_PrevInLoop();
  unsigned char sense = 0;
  unsigned char previousSense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  SurfaceCurve const* const previousCurve = previous ? previous->Inquire_SurfaceCurve(&previousSense) : nullptr;
  if (!curve || !previousCurve)
    return false;

  // The segment lies in the union of the two curves' boxes; skip it cheaply when that box
  // lies behind the origin or beside the line.
  IntervalVector2D box;
  IntervalVector2D previousBox;
  // The boxes serve only to skip work: if either one is unavailable, the exact computation below
  // still runs.
  if (curve->Inquire_PSpaceExtentBox(surface, box) == Error::No_errors &&
      previousCurve->Inquire_PSpaceExtentBox(surface, previousBox) == Error::No_errors)
  {
    box.Unite(previousBox);
    if (!(s0 < box.SlabLimits(direction).Max()) || !box.Intersect_Plane(&carrier))
      return false;
  }

  Interval limits;
  Interval previousLimits;
  Vector2D a;
  Vector2D b;
  // Here a is the start of this coedge's curve and b the end of the previous one, so the segment
  // runs from b to a in the loop's direction of travel.
  if (coedge->Inquire_SurfaceCurveLimits(limits) != Error::No_errors ||
      previous->Inquire_SurfaceCurveLimits(previousLimits) != Error::No_errors ||
      !Coedge_End(curve, sense, limits, surface, true, a) ||
      !Coedge_End(previousCurve, previousSense, previousLimits, surface, false, b))
    return false;

  Vector2D const normal(carrier.normal[0], carrier.normal[1]);
  double const d = carrier.offset;
  double const dA = normal.DotProduct(a);
  double const dB = normal.DotProduct(b);
  double s;
  // Solves d = dB + s * (dA - dB), with s = 0 at b and 1 at a. For dB = 1, dA = 5 and d = 2, s is
  // 0.25. Equal values mean a segment parallel to the line or a single point: off the line,
  // infinity fails the range test below; on the line, b stands for the whole segment.
  if (dA != dB)
    s = (d - dB) / (dA - dB);
  else if (dB != d)
    s = RQ::Tolerance::Infinity;
  else
    s = 0.0;
  // Both ends count, so a curve end exactly on the line can be found here and again on the curve
  // itself; AddIntersection then sees equal distances and flags the ray. Written as a negation,
  // the test also rejects a NaN.
  if (!(s >= 0.0 && s <= 1.0))
    return false;

  *point = IsectProjPoint();
  point->end1.P = Vector3D((1.0 - s) * b[0] + s * a[0], (1.0 - s) * b[1] + s * a[1], 0.0);
  point->end2.s[0] = s;
  point->distance = -1.0;
  return true;
}

// The crossings of one coedge (its bridge segment first, then its curve in the loop's
// direction of travel). False when the coedge has no surface curve.
bool Coedge_Intersect_Ray(CurvedCoedge const* coedge, Surface const* surface, Ray const& ray,
                          Array<IsectProjPoint>& hits, bool* ambiguous)
{
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!curve)
    return false;

  // The bridge comes before the curve in the direction of travel, and adding it first keeps the
  // hit list in the order that the neighbour check in AddIntersection depends on.
  IsectProjPoint bridge;
  if (CurvedCoedge_Intersect_BridgeSegment(coedge, surface, ray.direction, ray.s0, ray.carrier, &bridge))
    AddIntersection(ray.direction, ray.s0, ray.tolP, bridge, hits, ambiguous);

  IntervalVector2D box;
  // Returning true with nothing added lets the walk round the loop go on; false is kept for a
  // coedge without a surface curve.
  if (curve->Inquire_PSpaceExtentBox(surface, box) != Error::No_errors)
    return true;
  if (box.SlabLimits(ray.direction).Max() < ray.s0)
    return true; // wholly behind the origin

  Interval limits;
  RQ::BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(surface);
  if (!pspace || coedge->Inquire_SurfaceCurveLimits(limits) != Error::No_errors)
    return true;
  Array<IsectProjPoint> crossings;
  if (BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&ray.carrier, pspace, &limits, ray.tolP, &crossings) !=
        Error::No_errors ||
      crossings.Size() == 0)
    return true;

  // The slack keeps a crossing that rounding has pushed just past a curve end. If the neighbouring
  // piece reports the same point, the distance check flags it.
  double const c = RQ::Tolerance::Convergence;
  int const n = crossings.Size();
  for (int k = 0; k < n; k++)
  {
    // For a nonzero sense the coedge runs against its curve, so the list is read from the back.
    // This relies on the solver listing crossings by rising parameter.
    IsectProjPoint& crossing = crossings[sense == 0 ? k : n - 1 - k];
    // At this point the slot still holds the curve parameter; AddIntersection replaces it with the
    // ray distance.
    double const t = crossing.end2.s[0];
    if (t >= limits.Min() - c && t <= limits.Max() + c)
      AddIntersection(ray.direction, ray.s0, ray.tolP, crossing, hits, ambiguous);
  }
  return true;
}

// A null loop counts as not outer, and the type starts as inner, so a loop is outer only when the
// inquiry says so.
bool Is_OuterLoop(CurvedLoop const* loop)
{
  if (!loop)
    return false;
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Inner;
  loop->Inquire_TopologicalType(&type);
  return type == RQ::Loop::TopolType_Outer;
}

} // namespace

// Sends the point to the whole-period search if the surface is periodic in at least one direction,
// and otherwise tests it as given. The result is set to Out and the shift to zero first, so a
// missing surface leaves both defined.
Error CurvedFacePointClassifier::Face_Classify_SurfaceParameter(CurvedFace const* face, Vector2D const& uv,
                                                                EntityList<CurvedLoop> const* loops,
                                                                SetClassification* result, Vector2D* shift)
{
  *result = RQ::SetClassification_Out;
  if (shift)
    *shift = Vector2D(0.0, 0.0);
  Surface const* const surface = face->Inquire_Surface(nullptr);
  if (!surface)
    return Error::Missing_geometry;
  if (surface->Inquire_Periodic(0, nullptr) || surface->Inquire_Periodic(1, nullptr))
    return Face_Classify_PeriodicSurfaceParameter(face, uv, loops, result, shift);
  return Loops_Classify_SurfaceParameter(face, uv, loops, result);
}

// Tests uv itself first, then its copies moved by whole periods, and stops at the first that is
// not Out. With a u period of 10 and a face covering u from 8 to 12, a point at u = 1 is found as
// 11 and the shift is (10,0).
Error CurvedFacePointClassifier::Face_Classify_PeriodicSurfaceParameter(CurvedFace const* face, Vector2D const& uv,
                                                                        EntityList<CurvedLoop> const* loops,
                                                                        SetClassification* result, Vector2D* shift)
{
  *result = RQ::SetClassification_Out;
  if (shift)
    *shift = Vector2D(0.0, 0.0);
  Surface const* const surface = face->Inquire_Surface(nullptr);
  if (!surface)
    return Error::Missing_geometry;

  IntervalVector2D periods;
  bool const uPeriodic = surface->Inquire_Periodic(0, &periods[0]);
  bool const vPeriodic = surface->Inquire_Periodic(1, &periods[1]);
  IntervalVector2D faceBox;
  Error error = face->Compute_SurfaceLimits(faceBox);
  if (error != Error::No_errors)
    return error;

  // Each row is a lowest and a highest period count. Starting at {1, 0} makes both ranges empty,
  // so a row left unset yields no candidates.
  int range[2][2] = {{1, 0}, {1, 0}};
  if (!RQ::PeriodicGeometry::Compute_PeriodicSurfaceOverlap(periods, uPeriodic, vPeriodic, faceBox,
                                                            IntervalVector2D(uv), range))
    return Error::No_errors;

  // The unmoved point goes first so that it wins over any shifted copy, which leaves the reported
  // shift at zero.
  bool const zeroInRanges = range[0][0] <= 0 && 0 <= range[0][1] && range[1][0] <= 0 && 0 <= range[1][1];
  if (zeroInRanges)
  {
    error = Loops_Classify_SurfaceParameter(face, uv, loops, result);
    if (error != Error::No_errors || *result != RQ::SetClassification_Out)
      return error;
  }
  if (range[0][0] > range[0][1])
    return Error::No_errors;

  double const uLength = uPeriodic ? periods[0].Width() : 0.0;
  double const vLength = vPeriodic ? periods[1].Width() : 0.0;
  for (int i = range[0][0]; i <= range[0][1]; i++)
    for (int j = range[1][0]; j <= range[1][1]; j++)
    {
      // Already tested above: reaching this pair means that zero lies in both ranges.
      if (i == 0 && j == 0)
        continue;
      // Each candidate starts afresh from uv, so rounding does not build up from one period to the
      // next.
      Vector2D candidate = uv;
      if (uPeriodic)
        candidate[0] += i * uLength;
      if (vPeriodic)
        candidate[1] += j * vLength;
      error = Loops_Classify_SurfaceParameter(face, candidate, loops, result);
      if (error != Error::No_errors)
        return error;
      if (*result != RQ::SetClassification_Out)
      {
        // The shift is what the caller adds to uv to reach the point that was classified as
        // inside.
        if (shift)
        {
          *shift = candidate;
          *shift -= uv;
        }
        return Error::No_errors;
      }
    }
  return Error::No_errors;
}

// The point is in the face when no loop puts it outside, so the first Out settles the matter. For
// an inner loop, In means outside the hole. With no loops to test, the result is In.
Error CurvedFacePointClassifier::Loops_Classify_SurfaceParameter(CurvedFace const* face, Vector2D const& uv,
                                                                 EntityList<CurvedLoop> const* loops,
                                                                 SetClassification* result)
{
  *result = RQ::SetClassification_Out;
  // A given list replaces the face's own loops, even when it is empty.
  if (loops)
  {
    for (int i = 0; i < loops->Size(); i++)
    {
      *result = Loop_Classify_SurfaceParameter((*loops)[i], uv);
      if (*result == RQ::SetClassification_Out)
        return Error::No_errors;
    }
  }
  else if (CurvedLoop const* const first = CurvedLoop::Downcast(face->Inquire_FirstLoop()))
  {
    CurvedLoop const* loop = first;
    do
    {
      *result = Loop_Classify_SurfaceParameter(loop, uv);
      if (*result == RQ::SetClassification_Out)
        return Error::No_errors;
      loop = loop->Inquire_NextInFace();
    } while (loop && loop != first);
  }
  *result = RQ::SetClassification_In;
  return Error::No_errors;
}

// Decides by the parity of the crossings: one hit means In for an outer loop but Out for an inner
// one, and no hits means the reverse. The answer is In or Out; there is no separate value for a
// point on the boundary.
SetClassification CurvedFacePointClassifier::Loop_Classify_SurfaceParameter(CurvedLoop const* loop,
                                                                            Vector2D const& uv)
{
  Vector2D direction(FirstDirectionU, FirstDirectionV);
  Array<IsectProjPoint> hits;
  bool ambiguous = false;
  Loop_Intersect_Ray(loop, uv, direction, hits, &ambiguous);
  for (int retry = 0; ambiguous && retry < MaximumRecasts; retry++)
  {
    // Turns the direction about the same origin. The first recast lies 1.8 rad from the v axis,
    // and since 1.7 rad is no rational part of a full turn, later directions do not repeat earlier
    // ones.
    direction = Vector2D(RecastCos * direction[0] - RecastSin * direction[1],
                         RecastSin * direction[0] + RecastCos * direction[1]);
    // Each cast clears the hits and the flag first, so nothing from an ambiguous ray enters the
    // final count.
    Loop_Intersect_Ray(loop, uv, direction, hits, &ambiguous);
  }
  bool const odd = hits.Size() % 2 == 1;
  bool const outer = Is_OuterLoop(loop);
  return odd == outer ? RQ::SetClassification_In : RQ::SetClassification_Out;
}

// Collects the hits in loop order, not sorted by distance, with the ray distance in end2.s[0]. The
// flag tells the caller that the count may be wrong for this direction.
bool CurvedFacePointClassifier::Loop_Intersect_Ray(CurvedLoop const* loop, Vector2D const& origin,
                                                   Vector2D const& direction, Array<IsectProjPoint>& hits,
                                                   bool* ambiguous)
{
  hits.Clear();
  *ambiguous = false;
  CurvedFace const* const face = loop ? loop->Inquire_Face() : nullptr;
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return false;
  Ray const ray = Make_Ray(origin, direction, surface->Compute_ParameterSpaceSamePointTol());

  // A singular loop gets no hits. By parity an inner one then excludes nothing, while an outer one
  // contains nothing.
  if (!loop->Inquire_Singular())
  {
    CurvedCoedge const* const first = loop->Inquire_FirstCoedge();
    CurvedCoedge const* coedge = first;
    while (coedge)
    {
      if (!Coedge_Intersect_Ray(coedge, surface, ray, hits, ambiguous))
        return false;
      coedge = coedge->Inquire_NextInLoop();
      if (coedge == first)
        break;
    }
  }

  // The ray met the loop where it closes: the last crossing repeats the first.
  while (hits.Size() >= 2 && std::fabs(hits[hits.Size() - 1].end2.s[0] - hits[0].end2.s[0]) <= ray.tolP)
  {
    // AddIntersection compares neighbours in the list only, so the pair formed by the last and
    // first hits has to be checked here. The first hit stays, since the loop needs at least two.
    hits.Remove(hits.Size() - 1);
    *ambiguous = true;
  }
  return hits.Size() > 0;
}
