// SurfaceProjectCurve: the normal projection of a curve onto a surface (coarse mapping,
// fitting function, B-spline fit), the projection along a direction (intersection with
// the swept curve), and the conversion of raw projection records into parameter-space
// curves. The isoparameter recognition is in SurfaceProjectCurve_Isoparameter.cpp.
#include "rq/surfaces/SurfaceProjectCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/BSplineApproximatedNormalProjectedCurve.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/PSpaceCurve.h"

#include "NormalProjectionBridges.h"

namespace RQ
{

namespace
{

// Deletes a parameter-space curve made from a raw record that is not collected; the
// record's surface and curves stay as they were.
void Discard(PSpaceCurve* pcurve, RawIsectProjCurve const& record)
{
  KeepAlive const surface(record.geometryA);
  KeepAlive const pspace(record.curveA);
  KeepAlive const spatial(record.curve3D);
  pcurve->Delete();
}

// Deletes every curve of the list (the surface they lie on kept) and empties it.
void DeleteAll(Surface const* surface, EntityList<PSpaceCurve>* curves)
{
  KeepAlive const keep(surface);
  for (int i = 0; i < curves->Size(); ++i)
    (*curves)[i]->Delete();
  curves->Clear();
}

// The fit of the normal projection of `curve`: knots inserted one at a time, at most 1000
// intervals or 16 for each piece of a B-spline curve (the projection's curvature jumps at
// every joint of the curve, and a traced curve of 171 pieces needed more than 1000), split
// at the curve's discontinuities, and checked between its samples when asked.
BSplineApproximator::Options NormalProjectionFitOptions(Curve const* curve, bool checkBetweenSamples)
{
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  int const pieces = bspline ? bspline->bsplineData.Inquire_NumIntervals(0) : 0;
  BSplineApproximator::Options options;
  options.knotMultiplicity[0] = options.knotMultiplicity[1] = 1;
  options.maxIntervals[0] = options.maxIntervals[1] = std::max(1000, 16 * pieces);
  options.cornerDerivatives = false;
  options.splitAtDiscontinuities = true;
  options.discontinuityDerivatives = false;
  options.matchDerivatives = false;
  options.solveGlobally = false;
  options.checkBetweenSamples = checkBetweenSamples;
  return options;
}

// Whether a fit or a conversion stopped short of the tolerance (a piece or the sample
// spacing too small, or too many pieces).
bool Not_Converged(Error error)
{
  return error == Error::Not_converging || error == Error::Too_complex;
}

// The fit of the projection with each jump of its nearest point bridged
// (Find_NormalProjectionBridges, the bridges at least `leastHalfWidthShare` of the limits
// wide on either side), when every jump can be: the approximator's error, or
// Not_converging when some jump cannot be bridged (or none is found; *found then false).
// *unspanned is the distance of the feet across a jump that no bridge spans (0: none met).
Error Fit_Bridged(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                  Curve const* curve, int const* degrees, Interval const& limits, double tolerance,
                  bool checkBetweenSamples, double leastHalfWidthShare, bool* found, double* unspanned,
                  BSpline** fitted)
{
  std::vector<NormalProjectionBridge> bridges;
  *found = Find_NormalProjectionBridges(function, surface, tolerance, leastHalfWidthShare, &bridges, unspanned);
  if (!*found)
    return Error::Not_converging;
  BridgedNormalProjectedCurve const bridged(function, std::move(bridges));
  double deviation = 0.0;
  double modelDeviation = 0.0;
  return BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &bridged, surface, degrees, &limits, function.Inquire_Tol2D(), tolerance,
      NormalProjectionFitOptions(curve, checkBetweenSamples), fitted, &deviation, &modelDeviation);
}

// The one parameter-space curve of a fitted B-spline (its owner, which a reference holds
// here until the new curve binds it, deleted when nothing does): Convert_NormalProjectionCurves
// of the record {surface, fitted curve, curve}; on an error `result` is left empty.
Error Convert_Fitted(Surface const* surface, Curve const* curve, double tolerance, BSpline* fitted,
                     EntityList<PSpaceCurve>* result)
{
  BSplineCurve* const fittedCurve = fitted ? BSplineCurve::Downcast(fitted->owner) : nullptr;
  BindingEntityReference<BSplineCurve> const holdFitted(fittedCurve);
  if (!fittedCurve)
    return Error::Invalid_entity;
  Array<RawIsectProjCurve> raw;
  RawIsectProjCurve record;
  record.geometryA = surface;
  record.curveA = fittedCurve;
  record.geometryB = curve;
  raw.Append(record);
  Error const error = SurfaceProjectCurve::Convert_NormalProjectionCurves(&raw, tolerance, result);
  if (error != Error::No_errors)
    DeleteAll(surface, result);
  return error;
}

// The projection fitted with its jumps bridged (Fit_Bridged) and converted: with the
// narrowest bridges that hold first, then, while the fit or the conversion does not
// converge, with bridges at least 1e-5 and then 1e-4 of the limits wide on either side
// (where both sides' feet lie equally near, the feet the fit samples beside a narrow
// bridge may change sides where the feet the bridge was checked on did not). The error of
// the last try; Not_converging when no jump is found or some jump cannot be bridged, with
// *unspanned the distance of the feet across a jump that no bridge spans (0: none met).
Error Project_Bridged(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                      Curve const* curve, int const* degrees, Interval const& limits, double tolerance,
                      bool checkBetweenSamples, EntityList<PSpaceCurve>* result, double* unspanned)
{
  Error error = Error::Not_converging;
  for (double const leastHalfWidthShare : {1e-6, 1e-5, 1e-4})
  {
    BSpline* bridged = nullptr;
    bool found = false;
    error = Fit_Bridged(function, surface, curve, degrees, limits, tolerance, checkBetweenSamples, leastHalfWidthShare,
                        &found, unspanned, &bridged);
    if (error == Error::No_errors)
      error = Convert_Fitted(surface, curve, tolerance, bridged, result);
    if (!found || !Not_Converged(error))
      return error;
  }
  return error;
}

// The curve seen along the unit direction: a copy of its exact B-spline form with every
// point moved along the direction onto the plane through the origin across it. Swept
// along the direction it makes the same surface as the curve itself, but its partials
// stand at right angles everywhere, where the curve's own sweep folds wherever the curve
// turns within a degree of the direction and is refused as irregular (2067). A curve that
// runs along the direction is seen as one point, and its sweep is no surface: 2067 as
// well. The caller owns the curve, also when an error comes with it.
Error Create_ProfileSeenAlong(BSplineCurve const* exact, Vector3D const& unit, BSplineCurve** profile)
{
  *profile = exact->Copy(false);
  if (!*profile)
    return Error::Insufficient_memory;
  TransformMatrix const across = TransformMatrix::VectorProjectionOntoPlane(unit, unit, 0.0, nullptr);
  Error error = (*profile)->bsplineData.BSpline_Apply_Transform(across);
  IntervalVector3D box;
  if (error == Error::No_errors)
    error = (*profile)->Inquire_ExtentBox(box);
  if (error == Error::No_errors && box.Max().Distance(box.Min()) <= Tolerance::SamePoint_)
    error = Error::Nonregular_surface;
  return error;
}

// How sharply the curve seen along the unit direction turns where its tangent is T, as
// the speed of the curve so seen against the larger of the curve's own speed there and its
// mean speed: the sine of the angle between the curve's tangent and the direction, which
// is least at the tip of a turn of the curve so seen (back on itself where they are
// parallel), or less where the curve itself all but stops and turns back, a cusp of its
// own at any angle to the direction; 1 where the curve has no speed anywhere.
double Turning(Vector3D const& T, Vector3D const& unit, double meanSpeed)
{
  double const speed = std::max(T.Magnitude(), meanSpeed);
  if (!(speed > 0.0))
    return 1.0;
  return Vector3D::Combine(T, 1.0, unit, -T.DotProduct(unit)).Magnitude() / speed;
}

// The same at t of the curve; 1 where it cannot be evaluated there.
double Turning(BSplineCurve const* exact, Vector3D const& unit, double t, double meanSpeed)
{
  Vector3D P, T;
  if (exact->Evaluate_Derivative(t, P, T) != Error::No_errors)
    return 1.0;
  return Turning(T, unit, meanSpeed);
}

// The sharpest turn of the curve seen along the direction that is swept whole: the least
// angle between the curve's tangent and the direction at its tip, in degrees.
constexpr double TurnTipAngle = 10.0;
// A piece of the curve seen along the direction nearly closes where its ends lie nearer
// each other than this share of its box's diagonal.
constexpr double NearlyClosedShare = 0.25;

// The point of the profile at t.
Vector3D PointAt(BSplineCurve const* profile, double t)
{
  Vector3D P(0.0, 0.0, 0.0);
  profile->Evaluate(t, P);
  return P;
}

// The parameter between `from` and `tip` where the profile comes within `gap` of its point
// at the tip, by bisection; `from` itself when it lies within the gap already.
double Approach(BSplineCurve const* profile, double from, double tip, double gap)
{
  Vector3D const Q = PointAt(profile, tip);
  if (PointAt(profile, from).Distance(Q) <= gap)
    return from;
  double outside = from, inside = tip;
  for (int k = 0; k < 80 && outside != inside; ++k)
  {
    double const middle = 0.5 * (outside + inside);
    (PointAt(profile, middle).Distance(Q) > gap ? outside : inside) = middle;
  }
  return outside;
}

// Whether the piece of the profile (a curve in the plane across the unit direction) crosses
// itself, by its polyline of 128 chords: its sweep then crosses itself along a line, where
// the branches of the two passes meet the surface in one point, which the intersector
// cannot part. `cut` gets a parameter between the first two passes that cross.
bool CrossingItself(BSplineCurve const* profile, Interval const& piece, Vector3D const& unit, double* cut)
{
  int const n = 128;
  Vector3D const e1 = unit.Perpendicular();
  Vector3D const e2 = unit.CrossProduct(e1);
  std::vector<Vector2D> points(n + 1);
  for (int i = 0; i <= n; ++i)
  {
    Vector3D const P = PointAt(profile, piece.Interpolate(static_cast<double>(i) / n));
    points[i] = Vector2D(P.DotProduct(e1), P.DotProduct(e2));
  }
  auto const cross = [](Vector2D const& a, Vector2D const& b, Vector2D const& c) {
    return (b.U() - a.U()) * (c.V() - a.V()) - (b.V() - a.V()) * (c.U() - a.U());
  };
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j)
    {
      Vector2D const &a = points[i], &b = points[i + 1], &c = points[j], &d = points[j + 1];
      if (cross(a, b, c) * cross(a, b, d) < 0.0 && cross(c, d, a) * cross(c, d, b) < 0.0)
      {
        *cut = piece.Interpolate((i + 1 + j) / (2.0 * n));
        return true;
      }
    }
  return false;
}

// Cuts each piece in two where `at(piece, &cut)` says so, `rounds` times over.
template<class CutAt>
void Cut_Pieces(int rounds, std::vector<Interval>* pieces, CutAt const& at)
{
  for (int round = 0; round < rounds; ++round)
  {
    std::vector<Interval> next;
    for (Interval const& piece : *pieces)
    {
      double cut = 0.0;
      if (at(piece, &cut))
      {
        next.emplace_back(piece.Min(), cut);
        next.emplace_back(cut, piece.Max());
      }
      else
        next.push_back(piece);
    }
    pieces->swap(next);
  }
}

// The pieces of the curve seen along the direction that are swept one at a time. Where
// the curve's tangent comes within ten degrees of the direction, or the curve all but
// stops (below about a sixth of its mean speed, as seen along the direction), the curve seen
// along it turns sharply (back on itself where they are parallel, with no speed at the tip):
// its sweep folds into two sheets that meet the surface in two branches a hair apart,
// which the intersector cannot tell apart, and a tip with no speed makes a whole line of
// the sweep singular. Such a turn is cut out at its tip, where the angle is least (an end
// of the curve included): the pieces on either side end `gap` from the tip's point (a
// fraction of the tolerance, so that the curves on either side still meet within it).
// The pieces are cut at the curve's corners too. A piece whose ends come nearer
// each other than a quarter of its box is cut in its middle: the two sides of its sweep
// stand that near. A piece that crosses itself is cut between its two passes.
std::vector<Interval> ProfilePieces(BSplineCurve const* exact, BSplineCurve const* profile, Vector3D const& unit,
                                    double gap)
{
  Interval limits;
  exact->Inquire_Limits(limits);
  int const samples = 256 + 16 * exact->bsplineData.numControlPoints[0];
  // The tangents at the samples (none where the curve cannot be evaluated), and the mean
  // speed over them.
  std::vector<std::optional<Vector3D>> tangents(samples + 1);
  double meanSpeed = 0.0;
  for (int i = 0; i <= samples; ++i)
  {
    Vector3D P, T;
    if (exact->Evaluate_Derivative(limits.Interpolate(static_cast<double>(i) / samples), P, T) != Error::No_errors)
      continue;
    tangents[i] = T;
    meanSpeed += T.Magnitude() / (samples + 1);
  }
  auto const turning = [&](double t) { return Turning(exact, unit, t, meanSpeed); };
  std::vector<double> turns(samples + 1, 1.0);
  for (int i = 0; i <= samples; ++i)
    if (tangents[i])
      turns[i] = Turning(*tangents[i], unit, meanSpeed);
  double const least = std::sin(TurnTipAngle * M_PI / 180.0);
  std::vector<Interval> pieces;
  double start = limits.Min();
  auto const sample = [&](int i) { return limits.Interpolate(static_cast<double>(std::clamp(i, 0, samples)) / samples); };
  for (int i = 0; i <= samples; ++i)
  {
    // A tip at an end of the curve too (a closed curve's start can be one), where the
    // piece beside it would begin or end on a singular line of its sweep.
    double const left = i > 0 ? turns[i - 1] : 2.0, right = i < samples ? turns[i + 1] : 2.0;
    if (!(turns[i] < least && turns[i] < left && turns[i] <= right))
      continue;
    // The tip, by golden section between the neighbouring samples.
    double a = sample(i - 1);
    double b = sample(i + 1);
    double const g = 0.5 * (std::sqrt(5.0) - 1.0);
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = turning(c), fd = turning(d);
    for (int k = 0; k < 60; ++k)
    {
      if (fc < fd)
        b = d, d = c, fd = fc, c = b - g * (b - a), fc = turning(c);
      else
        a = c, c = d, fc = fd, d = a + g * (b - a), fd = turning(d);
    }
    double const tip = 0.5 * (a + b);
    // The pieces end where the curve seen along the direction comes within the gap of the
    // tip, found between the tip and its neighbouring samples: a closed curve comes back
    // to a tip at its start from its far end, and a piece's far end can lie anywhere.
    if (tip > start)
    {
      double const end = Approach(profile, std::max(start, sample(i - 1)), tip, gap);
      if (end > start)
        pieces.emplace_back(start, end);
    }
    start = std::max(start, Approach(profile, sample(i + 1), tip, gap));
  }
  if (limits.Max() > start)
    pieces.emplace_back(start, limits.Max());
  // A curve seen along the direction as a speck within the gap of a tip (one nearly along
  // the direction) is swept whole: cutting it left nothing, and no curve with status 0.
  if (pieces.empty())
    pieces.push_back(limits);
  // Pieces cut at the curve's corners (its breaks of continuity order 0): each sweep is
  // then smooth, and the sweeps on either side meet along the corner's line.
  Array<double> breaks;
  Array<int> orders;
  exact->Inquire_Discontinuities(breaks, &orders);
  for (int k = 1; k + 1 < breaks.Size(); ++k)
    if (orders[k] == 0)
      Cut_Pieces(1, &pieces, [&](Interval const& piece, double* cut) {
        *cut = breaks[k];
        return breaks[k] > piece.Min() && breaks[k] < piece.Max();
      });
  // Pieces that nearly close, cut in two (twice at most).
  Cut_Pieces(2, &pieces, [&](Interval const& piece, double* cut) {
    Vector3D const A = PointAt(profile, piece.Min());
    IntervalVector3D box(A);
    for (int i = 1; i <= 32; ++i)
      box.Unite(PointAt(profile, piece.Interpolate(i / 32.0)));
    *cut = piece.Midpoint();
    return A.Distance(PointAt(profile, piece.Max())) < NearlyClosedShare * box.Max().Distance(box.Min());
  });
  // Pieces that cross themselves, cut between the two passes (three times at most).
  Cut_Pieces(3, &pieces,
             [&](Interval const& piece, double* cut) { return CrossingItself(profile, piece, unit, cut); });
  return pieces;
}

// The intersection of the surface with the piece of the profile swept along the unit
// direction across the surface's box, each curve converted onto the surface and appended
// to the result. The intersector's error or that of a conversion (the last one).
Error Project_Sweep(Surface const* surface, BSplineCurve const* piece, Vector3D const& unit,
                    IntervalVector3D const& box, double traced, EntityList<PSpaceCurve>* result)
{
  Extrusion* made = nullptr;
  Error error = Extrusion::Create(piece, unit, &made);
  BindingEntityReference<Extrusion> const sweep(made);
  if (error != Error::No_errors)
    return error;
  IntervalVector2D spanning = IntervalVector2D::Invalid();
  error = sweep->Compute_LimitsSpanningExtentBox(box, spanning);
  if (error == Error::No_errors)
    error = sweep->RelimitV(spanning.V());
  if (error != Error::No_errors)
    return error;

  EntityList<IntersectionCurve> curves;
  error = surface->Intersect_Surface(sweep.Get(), nullptr, nullptr, traced, &curves);
  for (int i = 0; i < curves.Size(); ++i)
  {
    PSpaceCurve* pcurve = nullptr;
    bool flag = false;
    double accuracy = 0.0;
    Error const converted =
        curves[i]->Create_PSpaceCurve(surface, nullptr, Tolerance::DefaultCurveFit_, &pcurve, &flag, &accuracy);
    if (converted == Error::No_errors && pcurve)
      result->Append(pcurve);
    else
    {
      if (pcurve)
        pcurve->Delete();
      error = converted != Error::No_errors ? converted : Error::Invalid_entity;
    }
    curves[i]->Delete();
  }
  return error;
}

// The parameters where the curve crosses the plane normal . x = offset, added to `cuts`;
// the error of the crossings' search.
Error Add_Crossings(BSplineCurve const* curve, Vector3D const& normal, double offset, std::vector<double>* cuts)
{
  UnparameterizedPlane const boundary(normal, offset);
  Array<IsectProjPoint> points;
  Error const error = BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&boundary, curve, nullptr, &points);
  for (int i = 0; i < points.Size(); ++i)
    cuts->push_back(points[i].end2.s[0]);
  return error;
}

// A new curve with the B-spline of a raw curve, relimited to the range; null where it
// cannot be made (a sliver refused by the relimit). The raw 3-D curve carries the Bezier
// form that its crossings were found on, which an entity copy would take along.
BSplineCurve* Copy_Within(BSplineCurve const* curve, Interval const& range, Interval const& limits)
{
  BSplineCurve* copy = nullptr;
  if (BSplineCurve::Create(curve->parameterSpace, &copy) != Error::No_errors || !copy)
    return nullptr;
  copy->bsplineData = curve->bsplineData;
  if (range.Min() == limits.Min() && range.Max() == limits.Max())
    return copy;
  if (copy->Relimit(range) != Error::No_errors)
  {
    copy->Delete();
    return nullptr;
  }
  return copy;
}

// The projection onto a plane that the direction meets at a grazing angle, where the sweep
// and the plane stand too nearly parallel for the intersector to part their branches (it
// answered 2079 or 2080, or lost crossings with no error): their intersection within the
// plane's limits, which the sweep across the plane's box meets, in closed form. The
// curve's exact projection onto the plane along the direction (an affine map of its
// control points) is cut where it crosses the lines that bound the limits, and each run
// of it inside them becomes a curve of the result, exact (tolerance 0). A direction that
// the plane holds gives no curve and no error, as the plane's own projection.
Error Project_OntoGrazingPlane(Plane const* plane, BSplineCurve const* exact, Vector3D const& unit,
                               EntityList<PSpaceCurve>* result)
{
  Array<RawIsectProjCurve> raw;
  Error error = plane->VectorProject_BSplineCurve(exact, unit, 0.0, &raw);
  if (error != Error::No_errors || raw.Size() == 0)
    return error;
  BindingEntityReference<BSplineCurve> const pspace(raw[0].curveA);
  BindingEntityReference<BSplineCurve> const spatial(raw[0].curve3D);
  IntervalVector2D box;
  plane->Inquire_Limits(box);
  Frame const& frame = plane->Inquire_Frame();
  Vector3D const X = frame.XAxis(), Y = frame.YAxis();
  double const u0 = X.DotProduct(frame.Origin()), v0 = Y.DotProduct(frame.Origin());
  Interval limits;
  spatial->Inquire_Limits(limits);
  std::vector<double> cuts{limits.Min(), limits.Max()};
  for (auto const& [normal, offset] : {std::pair{X, u0 + box.U().Min()}, std::pair{X, u0 + box.U().Max()},
                                       std::pair{Y, v0 + box.V().Min()}, std::pair{Y, v0 + box.V().Max()}})
  {
    error = Add_Crossings(spatial.Get(), normal, offset, &cuts);
    if (error != Error::No_errors)
      return error;
  }
  std::sort(cuts.begin(), cuts.end());
  // The runs inside the limits, each between two cuts whose middle lies inside; a run
  // that only touches a bounding line goes on through the touch.
  std::vector<Interval> runs;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
  {
    double const a = std::max(cuts[k], limits.Min()), b = std::min(cuts[k + 1], limits.Max());
    if (!(b > a))
      continue;
    Vector3D uv(0.0, 0.0, 0.0);
    if (pspace->Evaluate(0.5 * (a + b), uv) != Error::No_errors || !box.U().ContainsValue(uv.X()) ||
        !box.V().ContainsValue(uv.Y()))
      continue;
    if (!runs.empty() && runs.back().Max() == a)
      runs.back() = Interval(runs.back().Min(), b);
    else
      runs.emplace_back(a, b);
  }
  for (Interval const& run : runs)
  {
    RawIsectProjCurve record = raw[0];
    record.curveA = Copy_Within(pspace.Get(), run, limits);
    record.curve3D = record.curveA ? Copy_Within(spatial.Get(), run, limits) : nullptr;
    if (!record.curve3D)
    {
      if (record.curveA)
        record.curveA->Delete();
      continue;
    }
    Array<RawIsectProjCurve> one;
    one.Append(record);
    EntityList<PSpaceCurve> made;
    Error const converted = SurfaceProjectCurve::Convert_NormalProjectionCurves(&one, 0.0, &made);
    if (converted != Error::No_errors)
      error = converted;
    for (int i = 0; i < made.Size(); ++i)
      result->Append(made[i]);
    // A converted record's curves are bound by its new curve; a failed one's are not.
    if (!record.curveA->Inquire_Bound())
      record.curveA->Delete();
    if (!record.curve3D->Inquire_Bound())
      record.curve3D->Delete();
  }
  return error;
}

} // namespace

Error SurfaceProjectCurve::NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                               EntityList<PSpaceCurve>* result)
{
  return NormalProject_Curve(surface, curve, tolerance, result, nullptr, true);
}

Error SurfaceProjectCurve::NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                               EntityList<PSpaceCurve>* result,
                                               CurveOnSurfCoarseMapping const* generated, bool checkBetweenSamples,
                                               double boundaryAllowance, double* unspannedJump)
{
  result->Clear();
  if (unspannedJump)
    *unspannedJump = 0.0;
  std::optional<CurveOnSurfCoarseMapping> own;
  if (generated == nullptr)
  {
    own.emplace(curve, surface, nullptr);
    Error const mapped = own->Generate_Mapping();
    if (mapped != Error::No_errors)
      return mapped;
    generated = &*own;
  }
  CurveOnSurfCoarseMapping const& mapping = *generated;

  Error error = Error::No_errors;
  BSplineApproximatedNormalProjectedCurve function(curve, mapping, &error);
  function.Assign_BoundaryAllowance(boundaryAllowance);
  Interval limits = Interval::Invalid();
  function.Inquire_Limits(&limits);
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  int const degrees[2] = {bspline ? std::max(3, bspline->bsplineData.degree[0]) : 3, 0};
  function.ComputeTol2D(tolerance);
  function.Assign_ParameterSpaceOutput(true);
  if (error != Error::No_errors)
    return error;

  BSpline* fitted = nullptr;
  double deviation = 0.0;
  double modelDeviation = 0.0;
  error = BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &function, surface, degrees, &limits, function.Inquire_Tol2D(), tolerance, NormalProjectionFitOptions(curve, checkBetweenSamples),
      &fitted, &deviation, &modelDeviation);
  if (error == Error::No_errors && Fit_MissesAJump(function, surface, BSplineCurve::Downcast(fitted->owner), tolerance))
  {
    // The fit crossed a jump of the nearest point beyond the feet on one side: it has not
    // converged there, whatever its samples say.
    fitted->owner->Delete();
    fitted = nullptr;
    error = Error::Not_converging;
  }
  if (error == Error::No_errors)
    error = Convert_Fitted(surface, curve, tolerance, fitted, result);
  if (!Not_Converged(error))
    return error;
  // The fit, or the 3-D curve of a fit that follows a jump of the nearest point steeply,
  // did not converge: fitted again with the jumps bridged, the first error kept when that
  // fails too.
  double unspanned = 0.0;
  Error const again =
      Project_Bridged(function, surface, curve, degrees, limits, tolerance, checkBetweenSamples, result, &unspanned);
  if (unspannedJump && again != Error::No_errors)
    *unspannedJump = unspanned;
  return again == Error::No_errors ? again : error;
}

Error SurfaceProjectCurve::VectorProject_Curve(Surface const* surface, Curve const* curve,
                                               Vector3D const& direction, double tolerance,
                                               EntityList<PSpaceCurve>* result)
{
  result->Clear();
  // The temporaries made from the curve and the intersection curves bind the surface; both
  // belong to the caller and outlive the temporaries.
  KeepAlive const keepCurve(curve);
  KeepAlive const keepSurface(surface);

  IntervalVector3D box;
  surface->Inquire_ExtentBox(box);
  // The sweep runs along the unit direction: the limits that span the surface's box are
  // multiples of the sweep vector only at unit length (a direction 0.05 long swept a
  // four-hundredth of the way, and most of the projection was lost with no error). The
  // projection depends on the direction alone.
  double const length = direction.Magnitude();
  if (!(length > 0.0) || !std::isfinite(length))
    return Error::Invalid_entity;
  Vector3D unit = direction;
  unit *= 1.0 / length;
  BSplineCurve* form = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error error = curve->Create_BSpline(nullptr, 0.0, &form, &reparameterized, &deviation);
  BindingEntityReference<BSplineCurve> const exact(form);
  if (error != Error::No_errors || !form)
    return error != Error::No_errors ? error : Error::Invalid_entity;
  BSplineCurve* seen = nullptr;
  error = Create_ProfileSeenAlong(form, unit, &seen);
  BindingEntityReference<BSplineCurve> const profile(seen);
  if (error != Error::No_errors)
    return error;
  if (Plane const* plane = Plane::Downcast(surface))
    return Project_OntoGrazingPlane(plane, form, unit, result);

  // Half the tolerance, but never below what the intersector traces to: it would raise a
  // smaller one itself and report the curves as inaccurate.
  double const traced = std::max(0.5 * tolerance, BezierSurfaceIntersectBezierSurface::Minimum_Tolerance());
  Interval limits;
  seen->Inquire_Limits(limits);
  // The pieces beside a cut tip end half the traced tolerance from its point: the curves on
  // either side still meet within it, and they start past the round of a tip narrower than
  // that (a tip about 1.5e-6 across, cut a tenth of the tolerance from its point, left the
  // sweep a fold at its edge, round which the intersection curve hooked and was lost: 2080).
  for (Interval const& range : ProfilePieces(form, seen, unit, 0.5 * traced))
  {
    BSplineCurve* piece = seen;
    BindingEntityReference<BSplineCurve> cut;
    if (range.Min() != limits.Min() || range.Max() != limits.Max())
    {
      piece = seen->Copy(false);
      cut = piece;
      if (!piece)
        return Error::Insufficient_memory;
      Error const relimited = piece->Relimit(range);
      if (relimited != Error::No_errors)
      {
        error = relimited;
        continue;
      }
    }
    Error const met = Project_Sweep(surface, piece, unit, box, traced, result);
    if (met != Error::No_errors)
      error = met;
  }
  // Traced looser than asked: the curves are the intersector's best, not within the
  // tolerance, and say so as the intersector does.
  if (error == Error::No_errors && traced > 0.5 * tolerance && result->Size() > 0)
    error = Error::Inaccurate_intersection;
  return error;
}

Error SurfaceProjectCurve::Convert_NormalProjectionCurves(Array<RawIsectProjCurve> const* raw, double tolerance,
                                                          EntityList<PSpaceCurve>* result)
{
  result->Clear();
  Error last = Error::No_errors;
  for (int i = 0; i < raw->Size(); ++i)
  {
    RawIsectProjCurve const& record = (*raw)[i];
    Surface const* const surface = Surface::Downcast(record.geometryA);
    if (!surface || !record.curveA)
    {
      last = Error::Invalid_entity;
      continue;
    }
    PSpaceCurve* pcurve = nullptr;
    Error error = PSpaceCurve::Create(record.curveA, surface, &pcurve);
    if (error != Error::No_errors || !pcurve)
    {
      if (pcurve)
        Discard(pcurve, record);
      last = error != Error::No_errors ? error : Error::Invalid_entity;
      continue;
    }
    error = pcurve->Assign_Tolerance(tolerance);
    if (error == Error::No_errors)
    {
      if (record.curve3D)
        error = pcurve->Fill_CachedCurve(record.curve3D, 2.0 * tolerance);
      else
      {
        double actual = 0.0;
        error = pcurve->Inquire_ActualTolerance(&actual);
      }
    }
    if (error == Error::No_errors)
      error = SaveProjectionCurve(surface, Curve::Downcast(record.geometryB), pcurve, result);
    if (error != Error::No_errors)
    {
      Discard(pcurve, record);
      last = error;
    }
  }
  return last;
}

Error SurfaceProjectCurve::SaveProjectionCurve(Surface const*, Curve const*, PSpaceCurve const* pcurve,
                                               EntityList<PSpaceCurve>* result)
{
  EntityList<Surface> surfaces;
  pcurve->Inquire_Surfaces(&surfaces);
  BSplineCurve const* const pspace =
      surfaces.Size() > 0 ? pcurve->Inquire_PSpaceBSplineCurve(surfaces[0]) : nullptr;
  if (!pspace)
    return Error::Invalid_entity;
  Error const error = const_cast<BSplineCurve*>(pspace)->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  result->Append(const_cast<PSpaceCurve*>(pcurve));
  return Error::No_errors;
}

} // namespace RQ
