// CurvedFaceIntersector: points of a curve inside a face, surface-surface and face-face
// intersection curves cut to the faces, and the trimming of surface curves to a face
// along the sorted points where they meet its boundary.
#include "rq/operations/CurvedFaceIntersector.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"

using RQ::CharString;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntersectionCurve;
using RQ::Surface;
using RQ::SurfaceCurve;

namespace
{

// The face's surface and (u,v) box. When the face's box cannot be computed (a loop whose
// coedges lack surface curves) the surface's own limits stand in for it.
Error Face_Surface(CurvedFace const* face, Surface const*& surface, IntervalVector2D& box)
{
  // A null face ends up here as a null surface, so both cases return Missing_geometry before the
  // face is used again. The box is filled only on success.
  surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  if (face->Compute_SurfaceLimits(box) != Error::No_errors)
    surface->Inquire_Limits(box);
  return Error::No_errors;
}

// The curve keeps the part before t; the part after t goes to *upper.
Error SurfaceCurve_Split(SurfaceCurve* curve, double t, SurfaceCurve** upper)
{
  *upper = nullptr;
  // Each Split wants a pointer to its own curve class, so the upper part is received in a typed
  // local and then handed over as a SurfaceCurve. It is handed over even when Split reports an
  // error, so the caller must look at both the pointer and the code.
  if (IntersectionCurve* const icurve = IntersectionCurve::Downcast(curve))
  {
    IntersectionCurve* second = nullptr;
    Error const error = icurve->Split(t, &second);
    *upper = second;
    return error;
  }
  if (RQ::PSpaceCurve* const pcurve = RQ::PSpaceCurve::Downcast(curve))
  {
    RQ::PSpaceCurve* second = nullptr;
    Error const error = pcurve->Split(t, &second);
    *upper = second;
    return error;
  }
  // For any other class the curve is left uncut and upper stays null.
  RQ::ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  SurfaceCurve_Split:  Unsupported Entity class (%s)\n",
                                                curve->Inquire_Description()));
  return Error::Invalid_entity;
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
// Run relies on this after Cut_Pair has given up or used up the curve.
void Delete_Curve(SurfaceCurve*& curve)
{
  if (curve)
    curve->Delete();
  curve = nullptr;
}

// Puts the periodic curve's point list in order after its seam pair: the last point whose
// coming side is a seam starts the list, and the point before it must close the seam.
Error Rotate_AfterSeam(RQ::Array<CurvedFaceIsectPoint>& points)
{
  int const n = points.Size();
  int k = n - 1;
  while (k >= 0 && points[k].coming.classification != RQ::SetClassification_Seam)
    --k;
  // Covers two cases: -1 means no point comes from a seam, and 0 means such a point already leads
  // the list. Neither needs a rotation.
  if (k <= 0)
    return Error::No_errors;
  if (points[k - 1].going.classification != RQ::SetClassification_Seam)
  {
    RQ::ErrorLogger::LogError(
      CharString("SurfaceCurve_Trim_ToIntervals:  SurfaceCurve seam in interior of list of intersections not paired!\n"));
    return Error::Inconsistent_intersection;
  }
  // The cyclic order is kept and only the start moves. With four points and k = 2 the new order is
  // 2, 3, 0, 1, which puts the point that closes the seam last. Cut_Pair needs this because it
  // consumes the curve from its lower end upward and cannot go back.
  RQ::Array<CurvedFaceIsectPoint> rotated;
  rotated.Reserve(n);
  for (int j = 0; j < n; ++j)
    rotated.Append(points[(k + j) % n]);
  points = rotated;
  return Error::No_errors;
}

// One curve's trimming, cutting `current` (the curve itself to begin with) along the
// pairs of points whose first point's going side runs inside the face. Whatever is not
// kept is deleted.
struct CurveTrimmer
{
  explicit CurveTrimmer(RQ::Array<CurvedFaceIsectPoint> const& list) : points(list) {}

  // A reference to the caller's array, so a rotation done after the trimmer is built is seen by
  // Run. The array must outlive the trimmer.
  RQ::Array<CurvedFaceIsectPoint> const& points;
  // The limits of the whole curve, read once before cutting. They are not narrowed as pieces come
  // off.
  Interval limits{0.0, 0.0};
  bool periodic = false;
  Interval period;
  // The part of the curve not yet consumed. It is null once a piece has run to the upper limit or
  // a cut has failed.
  SurfaceCurve* current = nullptr;
  EntityList<SurfaceCurve> kept;

  // The pair's curve parameters; a periodic curve's are moved together into the period
  // nearest the middle of its limits.
  void Pair_Parameters(int i, double& s0, double& s1) const
  {
    s0 = points[i - 1].end2.s[0];
    s1 = points[i].end2.s[0];
    if (!periodic)
      return;
    // One shift, taken from the pair's middle, serves both ends, so the length and direction of
    // the pair survive. With limits 0 to 10, a period of length 10 and a pair 12, 14, the middle
    // 13 moves to 3 and the pair becomes 2, 4. Shifted separately, an end lying on the seam could
    // land at either limit.
    double const middle = 0.5 * (s0 + s1);
    double const shift =
      RQ::PeriodicGeometry::Compute_ClosestPeriodicParameter(period, limits.Midpoint(), middle) - middle;
    s0 += shift;
    s1 += shift;
  }

  // Works in two cuts: drop what lies before s0, then detach what lies before s1. With limits 0 to
  // 10 and inside pairs 2 to 4 and 6 to 8, the first call deletes 0 to 2, keeps 2 to 4 and leaves
  // 4 to 10 in current. The second deletes 4 to 6, keeps 6 to 8 and leaves 8 to 10 for Run to
  // delete.
  Error Cut_Pair(int i)
  {
    double s0 = 0.0;
    double s1 = 0.0;
    Pair_Parameters(i, s0, s1);
    if (!current)
      return Error::Parameter_outofrange;
    double const c = RQ::Tolerance::Convergence;
    Error splitError = Error::No_errors;
    // A start within the convergence tolerance of the lower limit counts as the curve's own start,
    // so no cut is made there. A start that close to the upper limit leaves nothing to keep: upper
    // stays null and the pair is reported as out of range.
    if (s0 >= limits.Min() + c)
    {
      SurfaceCurve* upper = nullptr;
      if (s0 <= limits.Max() - c)
        splitError = SurfaceCurve_Split(current, s0, &upper);
      Delete_Curve(current);
      current = upper;
      if (!current)
        return splitError != Error::No_errors ? splitError : Error::Parameter_outofrange;
    }
    if (s1 < limits.Min() + c)
    {
      Delete_Curve(current);
      return Error::Parameter_outofrange;
    }
    SurfaceCurve* taken = current;
    current = nullptr;
    // An end at or beyond the upper limit, within tolerance, takes all that remains. Current then
    // stays null, and a later inside pair returns Parameter_outofrange.
    if (s1 <= limits.Max() - c)
    {
      SurfaceCurve* upper = nullptr;
      splitError = SurfaceCurve_Split(taken, s1, &upper);
      current = upper;
    }
    // The piece is stored before the split error is returned, so it has an owner even when Run
    // stops here.
    kept.Append(taken);
    return splitError;
  }

  Error Run()
  {
    Error code = Error::No_errors;
    // Pairs overlap: each point ends one span and starts the next, and spans whose first point
    // does not go inside are skipped. The first error ends the loop, but pieces already kept
    // remain.
    for (int i = 1; i < points.Size() && code == Error::No_errors; ++i)
      if (points[i - 1].going.classification == RQ::SetClassification_In)
        code = Cut_Pair(i);
    Delete_Curve(current);
    return code;
  }
};

// Consumes the curve: it is either deleted or cut up, with the surviving pieces appended to the
// list. An intersection error goes into result without stopping the work, so points found despite
// it are still used, while the returned code covers the seam check and the cutting.
Error Trim_Curve(CurvedFace const* face, SurfaceCurve*& curve, EntityList<SurfaceCurve>& pieces, Error& result)
{
  RQ::Array<CurvedFaceIsectPoint> points;
  Error const isect = face->Intersect_SurfaceCurve(curve, nullptr, &points);
  if (isect != Error::No_errors)
    result = isect;
  if (points.IsEmpty())
  {
    Delete_Curve(curve);
    return Error::No_errors;
  }
  CurveTrimmer trimmer{points};
  curve->Inquire_Limits(trimmer.limits);
  trimmer.periodic = curve->Inquire_Periodic(&trimmer.period);
  trimmer.current = curve;
  if (trimmer.periodic)
  {
    Error const seam = Rotate_AfterSeam(points);
    if (seam != Error::No_errors)
    {
      Delete_Curve(trimmer.current);
      return seam;
    }
  }
  // A single point bounds no span, so there is nothing to keep.
  if (points.Size() == 1)
  {
    Delete_Curve(trimmer.current);
    return Error::No_errors;
  }
  Error const code = trimmer.Run();
  for (int i = 0; i < trimmer.kept.Size(); ++i)
    pieces.Append(trimmer.kept[i]);
  return code;
}

// Surface-curve lists in and out of the trimming for intersection curves (splitting an
// intersection curve gives intersection curves).
EntityList<SurfaceCurve> As_SurfaceCurves(EntityList<IntersectionCurve> const& curves)
{
  EntityList<SurfaceCurve> result;
  for (int i = 0; i < curves.Size(); ++i)
    result.Append(curves[i]);
  return result;
}

void Append_IntersectionCurves(EntityList<SurfaceCurve> const& curves, EntityList<IntersectionCurve>& out)
{
  for (int i = 0; i < curves.Size(); ++i)
    if (IntersectionCurve* const icurve = IntersectionCurve::Downcast(curves[i]))
      out.Append(icurve);
}

} // namespace

Error CurvedFaceIntersector::Intersect_Curve(CurvedFace const* face, RQ::Curve const* curve,
                                             Interval const* interval, RQ::Array<RQ::IsectProjPoint>& points)
{
  points.Clear();
  Surface const* surface = nullptr;
  IntervalVector2D box;
  if (Face_Surface(face, surface, box) != Error::No_errors)
    return Error::Missing_geometry;
  Error const code = surface->Intersect_Curve(curve, &box, interval, &points);
  // Points on the face's boundary stay, since only those classified as Out, or that cannot be
  // classified, are dropped. Walking down from the end means that every point above i has already
  // been tested when a removal disturbs the order.
  for (int i = points.Size() - 1; i >= 0; --i)
  {
    RQ::SetClassification classification = RQ::SetClassification_Out;
    RQ::Vector2D const uv(points[i].end1.s[0], points[i].end1.s[1]);
    if (face->Classify_SurfaceParameter(uv, nullptr, &classification, nullptr) != Error::No_errors ||
        classification == RQ::SetClassification_Out)
      points.RemoveUnordered(i);
  }
  // The hits were computed on the surface, so their first end is made to name the face instead.
  for (int i = 0; i < points.Size(); ++i)
    points[i].end1.entity = face;
  return code;
}

Error CurvedFaceIntersector::Intersect_SurfaceCurve(CurvedFace const* face, SurfaceCurve const* curve,
                                                    Interval const* interval,
                                                    RQ::Array<CurvedFaceIsectPoint>& points)
{
  return CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(face, curve, interval, &points);
}

// Uses up the input curves, so callers should go on with pieces only. Null entries are skipped,
// and a failing curve does not stop the others; the last error met is returned.
Error CurvedFaceIntersector::IntersectAndTrim_SurfaceCurves(CurvedFace const* face, EntityList<SurfaceCurve>& curves,
                                                            EntityList<SurfaceCurve>& pieces)
{
  pieces.Clear();
  Error result = Error::No_errors;
  for (int i = 0; i < curves.Size(); ++i)
  {
    if (!curves[i])
      continue;
    Error const code = Trim_Curve(face, curves[i], pieces, result);
    if (code != Error::No_errors)
      result = code;
  }
  return result;
}

Error CurvedFaceIntersector::Intersect_Surface(CurvedFace const* face, Surface const* surface,
                                               IntervalVector2D const* box, double tolerance,
                                               EntityList<IntersectionCurve>& curves)
{
  curves.Clear();
  Surface const* faceSurface = nullptr;
  IntervalVector2D faceBox;
  if (Face_Surface(face, faceSurface, faceBox) != Error::No_errors)
    return Error::Missing_geometry;
  Error const code = faceSurface->Intersect_Surface(surface, &faceBox, box, tolerance, &curves);
  EntityList<SurfaceCurve> found = As_SurfaceCurves(curves);
  EntityList<SurfaceCurve> trimmed;
  Error const trim = IntersectAndTrim_SurfaceCurves(face, found, trimmed);
  // The old entries point to curves that trimming has deleted or cut, so the list is emptied
  // before the surviving pieces go in.
  curves.Clear();
  Append_IntersectionCurves(trimmed, curves);
  // A trimming error takes precedence over one from the surface intersection, and the curves found
  // are delivered in either case.
  return trim != Error::No_errors ? trim : code;
}

Error CurvedFaceIntersector::Intersect_Face(CurvedFace const* face, CurvedFace const* other, double tolerance,
                                            EntityList<IntersectionCurve>& curves)
{
  curves.Clear();
  Surface const* surface1 = nullptr;
  Surface const* surface2 = nullptr;
  IntervalVector2D box1;
  IntervalVector2D box2;
  if (Face_Surface(face, surface1, box1) != Error::No_errors ||
      Face_Surface(other, surface2, box2) != Error::No_errors)
    return Error::Missing_geometry;
  Error const a = surface1->Intersect_Surface(surface2, &box1, &box2, tolerance, &curves);
  EntityList<SurfaceCurve> found = As_SurfaceCurves(curves);
  EntityList<SurfaceCurve> inFirst;
  Error const b = IntersectAndTrim_SurfaceCurves(face, found, inFirst);
  EntityList<SurfaceCurve> inBoth;
  // Only pieces that survived the first face are cut against the second, so what is left lies in
  // both. An empty inFirst simply gives an empty result.
  Error const d = IntersectAndTrim_SurfaceCurves(other, inFirst, inBoth);
  curves.Clear();
  Append_IntersectionCurves(inBoth, curves);
  // The error of the latest step wins: second trim, then first trim, then the surface
  // intersection.
  if (d != Error::No_errors)
    return d;
  return b != Error::No_errors ? b : a;
}
