// SurfaceProjectPoint: the local closest-point iteration on a surface (seed and clamped
// Newton passes) and the best-first search over Bezier pieces or grid cells built on it.
#include "rq/bspline/SurfaceProjectPoint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ProjectPointRecords.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/PriorityQueue.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Triangle.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/SurfaceSpanSearch.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// --- Local iteration -----------------------------------------------------------------

// A parameter a fraction f of the way through the interval, as (1 - f) min + f max.
double At_Fraction(Interval const& range, double f)
{
  return (1.0 - f) * range.Min() + f * range.Max();
}

// Keeps a start parameter one percent inside the interval.
double Keep_Inside(Interval const& range, double x)
{
  double const low = 0.99 * range.Min() + 0.01 * range.Max();
  if (x < low)
    return low;
  double const high = (1.0 - 0.99) * range.Min() + 0.99 * range.Max();
  return x < high ? x : high;
}

// The parameter after a step, clamped to the range when it leaves it by more than tol;
// `clamped` is set when the clamp fired.
double Clamp_Step(Interval const& range, double x, double step, double tol, bool& clamped)
{
  double const moved = x + step;
  if (moved < range.Min() - tol)
  {
    clamped = true;
    return range.Min();
  }
  if (moved > range.Max() + tol)
  {
    clamped = true;
    return range.Max();
  }
  return moved;
}

Vector2D Plus(Vector2D const& uv, Vector2D const& step)
{
  return Vector2D(uv.U() + step.U(), uv.V() + step.V());
}

// The first-order and the refined step disagree when their projection ratio leaves
// [0.5, 2].
bool Disagree(Vector2D const& s1, Vector2D const& s2)
{
  double const L = s1.DotProduct(s1), M = s1.DotProduct(s2);
  return 0.5 * L > M || M > 2.0 * L;
}

// Of two disagreeing steps the one whose point lies nearer the query point (the refined
// one on a tie); `reached` gets that point.
Vector2D Nearer_Step(Surface const* surface, Vector2D const& uv, Vector2D const& s1, Vector2D const& s2,
                     Vector3D const& point, Vector3D& reached)
{
  Vector3D P1, P2;
  surface->Evaluate(Plus(uv, s1), P1);
  surface->Evaluate(Plus(uv, s2), P2);
  if (point.SquaredDistance(P2) > point.SquaredDistance(P1))
  {
    reached = P1;
    return s1;
  }
  reached = P2;
  return s2;
}

// The partials of one pass.
struct Partials
{
  Vector3D S, Su, Sv, Suu, Suv, Svv;

  // The point at uv with the partials of the piece of the surface that holds the box of
  // the iteration there. On a side of the box that is a border between pieces, such as a
  // crease of a Bezier sheet, the surface answers with one piece's partials (a parameter
  // on a border belongs to the lower piece), which for the box beyond the border are the
  // neighbour's: an iteration whose step overshot onto the border from inside such a box
  // then stepped back and forth across the border and never settled, though the stationary
  // point lay 1e-5 inside. There the partials are taken a hair inside the box.
  void Evaluate(Surface const* surface, IntervalVector2D const& box, Vector2D const& uv)
  {
    Vector2D const inside(Inside_Side(box.U(), uv.U()), Inside_Side(box.V(), uv.V()));
    surface->Evaluate_2ndPartials(inside, S, Su, Sv, Suu, Suv, Svv);
    if (inside.U() != uv.U() || inside.V() != uv.V())
      surface->Evaluate(uv, S);
  }
  // A parameter on a side of its range moved inside by a hair (1e-12 of the range's
  // size), any other parameter as it is.
  static double Inside_Side(Interval const& range, double x)
  {
    double const hair = 1e-12 * (std::fabs(range.Min()) + std::fabs(range.Max()) + range.Width());
    if (!(range.Width() > 2.0 * hair))
      return x;
    if (x == range.Min())
      return x + hair;
    return x == range.Max() ? x - hair : x;
  }
  bool Step(Vector3D const& Q, Vector3D const& P, Vector2D& s1, Vector2D& s2) const
  {
    return DifferentialGeometry::PtSurfProjUpdate(Q, P, Su, Sv, &Suu, &Suv, &Svv, s1, &s2);
  }
  bool NewtonStep(Vector3D const& Q, Vector3D const& P, Vector2D& step) const
  {
    return DifferentialGeometry::PtSurfProjNewtonStep(Q, P, Su, Sv, Suu, Suv, Svv, step);
  }
};

// The pass of the local iteration from which a step that the refinement on the quadratic
// model left first-order is taken by Newton's method on the distance instead: about as far
// from the surface as its curvature's radius (a point near a cone's axis) the first-order
// steps shrink by a few percent a pass and never converge in the passes allowed. The
// passes before are left to the first-order steps, which choose the dip the iteration
// settles in.
constexpr int NewtonTailPass = 8;

// --- Search --------------------------------------------------------------------------

// The calling thread's side-test shortcut (see Beyond_Reach) and how often it was taken.
thread_local bool shortcutBoundaries = true;
thread_local long boundariesSkipped = 0;

// The queue keeps the heavier record below: its top is the smallest lower bound.
bool HeavierEntry(void* const& a, void* const& b)
{
  return static_cast<SurfaceProjectPointInterval const*>(a)->lowerBound_ >
         static_cast<SurfaceProjectPointInterval const*>(b)->lowerBound_;
}

// The sides in their order: the parameter held constant and its value on the box.
enum Side
{
  Bottom,
  Right,
  Top,
  Left
};
constexpr unsigned char sideDirection[4] = {Surface::iV, Surface::iU, Surface::iV, Surface::iU};

double Side_Value(IntervalVector2D const& box, int side)
{
  switch (side)
  {
  case Bottom:
    return box.V().Min();
  case Right:
    return box.U().Max();
  case Top:
    return box.V().Max();
  default:
    return box.U().Min();
  }
}

// The corners tested between two tested sides, in order: the corner where side k ends
// and side (k + 1) % 4 begins.
Vector2D Corner(IntervalVector2D const& box, int side)
{
  switch (side)
  {
  case Bottom:
    return Vector2D(box.U().Max(), box.V().Min());
  case Right:
    return Vector2D(box.U().Max(), box.V().Max());
  case Top:
    return Vector2D(box.U().Min(), box.V().Max());
  default:
    return Vector2D(box.U().Min(), box.V().Min());
  }
}

// A record whose end1 came from a side: the side's own parameter moves to the surface
// parameter that varies along it and the held one takes the side value.
void Move_OntoSide(IsectProjPoint* best, double value, unsigned char direction, Entity const* surface)
{
  if (direction == Surface::iU)
    best->end1.s[1] = best->end1.s[0];
  best->end1.s[direction] = value;
  best->end1.entity = surface;
}

// Whether the nearest-point search of the curve cannot give a point strictly nearer than
// `distance`, so that a side test would keep nothing. Only for a B-spline curve in Bezier
// form whose weights all reach Tolerance::MinRationalWeight: its search keeps only the
// points of a piece at parameters within that piece (every piece has both end flags),
// each evaluated as the ratio of two sums with the same nonnegative Bernstein weights,
// that is a convex combination of the piece's Euclidean control points, and the curve's
// box is the hull of those points. So every such point lies in the box up to a rounding
// of a few (degree + 8) units in the last place of the largest coordinate magnitude S of
// box and point, and its distance lies above the box distance less that. The margin,
// 1e-9 S, covers this for every degree below 10^5; the skip needs the box distance to
// exceed `distance` by more than the margin.
bool Beyond_Reach(Curve const* curve, Vector3D const& point, double distance)
{
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  if (!bspline || !bspline->bsplineData.bezierForm)
    return false;
  BSpline const& data = bspline->bsplineData;
  if (data.rational)
    for (int i = 0; i < data.numControlPoints[0]; ++i)
      if (!(data.controlPoints[i * data.cpStride[0] + data.numCoordinates - 1] >= Tolerance::MinRationalWeight))
        return false;
  IntervalVector3D const& box = *data.Inquire_ExtentBoxPtr();
  double scale = 0.0;
  for (int k = 0; k < 3; ++k)
  {
    if (!(box[k].Min() <= box[k].Max()) || !std::isfinite(box[k].Min()) || !std::isfinite(box[k].Max()))
      return false;
    scale = std::fmax(scale, std::fmax(std::fabs(point[k]), std::fmax(std::fabs(box[k].Min()), std::fabs(box[k].Max()))));
  }
  if (!std::isfinite(scale) || !(distance >= 0.0))
    return false;
  return box.Compute_CoordMinimumDistance(point) > distance + 1e-9 * scale;
}

void Surface_Test_Boundary(Surface const* surface, Curve const* curve, double value, unsigned char direction,
                           Vector3D const& point, Interval const& range, IsectProjPoint* best)
{
  if (shortcutBoundaries && Beyond_Reach(curve, point, best->distance))
  {
    ++boundariesSkipped;
    return;
  }
  IsectProjPoint candidate;
  bool outside = false;
  curve->Compute_CoordMinimumDistance(point, &range, &outside, &candidate);
  if (!candidate.end1.entity || !(best->distance > candidate.distance))
    return;
  *best = candidate;
  Move_OntoSide(best, value, direction, surface);
}

void TestCorner(Surface const* surface, Vector2D const& uv, Vector3D const& point, IsectProjPoint* best)
{
  Vector3D P;
  surface->Evaluate(uv, P);
  double const squared = P.SquaredDistance(point);
  if (!(best->distance * best->distance > squared))
    return;
  best->Invalidate();
  best->end1.P = P;
  best->end1.s[0] = uv.U();
  best->end1.s[1] = uv.V();
  best->end1.entity = surface;
  best->end2.P = point;
  best->distance = std::sqrt(squared);
}

// The corners between two tested sides (`tested` in side order).
void Test_Corners(Surface const* surface, IntervalVector2D const& box, bool const* tested, Vector3D const& point,
                  IsectProjPoint* best)
{
  for (int side = Bottom; side <= Left; ++side)
    if (tested[side] && tested[(side + 1) % 4])
      TestCorner(surface, Corner(box, side), point, best);
}

// The end of a box search: an empty record stops the box; a point nearer than the
// near-enough distance stops the whole search.
void Finish_Box(Interval const& range, bool* stop, IsectProjPoint* best)
{
  if (!best->end1.entity)
  {
    best->distance = -1.0;
    *stop = true;
  }
  else
    *stop = range.Min() > best->distance;
}

// The local iteration from the seed of the box, kept in *best when it converged nearer;
// whether it converged. `last`, when given, gets the parameters where it ended; `quiet`:
// a singular start is not warned of (one of several starts of a search).
bool Test_Local(Surface const* surface, IntervalVector2D const& box, Vector3D const& point, double samePoint,
                double tolerance, IsectProjPoint* best, Vector2D* last = nullptr, bool quiet = false)
{
  Vector2D start;
  if (SurfaceProjectPointBoundaries* const scope = SurfaceProjectPointBoundaries::Inquire_Active(surface))
    SurfaceProjectPoint::Compute_SeedParameter(box, scope->Inquire_Seed(box), point, start);
  else
    SurfaceProjectPoint::Compute_SeedParameter(surface, box, point, start);
  IsectProjPoint local;
  bool const converged = SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(surface, box, point, samePoint,
                                                                                tolerance, start, &local, quiet);
  if (last)
    *last = Vector2D(local.end1.s[0], local.end1.s[1]);
  if (!converged)
    return false;
  if (best->distance > local.distance)
    *best = local;
  return true;
}

// The surface's isoparameter curve at `value` of `direction` over `range` (null: the whole
// curve), or null when it cannot be made. A B-spline curve is projected through its form
// in the Bezier basis (an exact copy of the curve in that basis, kept on the curve); a
// curve made for one search or one box is turned into that form itself, which spares the
// copy and the cache that its first projection would build and its deletion drop. When
// the basis change fails the curve is made again and left as it was made.
Curve* Create_BoundaryCurve(Surface const* surface, double value, unsigned char direction, Interval const* range)
{
  for (bool const toBezier : {true, false})
  {
    Curve* curve = nullptr;
    double deviation = 0.0;
    if (surface->Internal_Create_CurveFromIsoparameter(value, direction, range, Tolerance::DefaultCurveFit_,
                                                       &curve, &deviation) != Error::No_errors ||
        !curve)
    {
      if (curve)
        curve->Delete();
      return nullptr;
    }
    BSplineCurve* const bspline = toBezier ? BSplineCurve::Downcast(curve) : nullptr;
    if (!bspline || bspline->bsplineData.bezierForm || bspline->Use_BezierBasis() == Error::No_errors)
      return curve;
    curve->Delete();
  }
  return nullptr;
}

// Halvings of a grid cell whose local iteration does not converge.
constexpr int MaxCellDepth = 1;

// The local work of a grid cell: the iteration from its seed; when that does not converge
// (it stalls, or is pinned against the cell: the nearest point may lie beyond the cell or
// on its sides), the four quarters of the cell in turn, down to MaxCellDepth halvings, and
// at that depth the sides of the cell that the iteration was pinned against (all four when
// it ended inside), through the surface's isoparameter curves over the cell (a side that
// cannot be made is not tested), and the corners between two tested sides.
void Search_Cell(Surface const* surface, IntervalVector2D const& box, int depth, Vector3D const& point,
                 double samePoint, double tolerance, Interval const& range, IsectProjPoint* best)
{
  Vector2D last;
  if (Test_Local(surface, box, point, samePoint, tolerance, best, &last))
    return;
  if (depth < MaxCellDepth)
  {
    double const u = 0.5 * (box.U().Min() + box.U().Max()), v = 0.5 * (box.V().Min() + box.V().Max());
    Interval const us[2] = {Interval(box.U().Min(), u), Interval(u, box.U().Max())};
    Interval const vs[2] = {Interval(box.V().Min(), v), Interval(v, box.V().Max())};
    for (Interval const& uHalf : us)
      for (Interval const& vHalf : vs)
        Search_Cell(surface, IntervalVector2D(uHalf, vHalf), depth + 1, point, samePoint, tolerance, range, best);
    return;
  }
  // The sides the iteration was pinned against; all four when it stalled inside.
  bool pinned[4];
  for (int side = Bottom; side <= Left; ++side)
    pinned[side] = last[sideDirection[side] == Surface::iV ? 1 : 0] == Side_Value(box, side);
  bool const anyPinned = pinned[Bottom] || pinned[Right] || pinned[Top] || pinned[Left];
  bool tested[4];
  for (int side = Bottom; side <= Left; ++side)
  {
    Interval const along = sideDirection[side] == Surface::iV ? box.U() : box.V();
    Curve* const curve = pinned[side] || !anyPinned
                           ? Create_BoundaryCurve(surface, Side_Value(box, side), sideDirection[side], &along)
                           : nullptr;
    tested[side] = curve != nullptr;
    if (tested[side])
      Surface_Test_Boundary(surface, curve, Side_Value(box, side), sideDirection[side], point, range, best);
    if (curve)
      curve->Delete();
  }
  Test_Corners(surface, box, tested, point, best);
}

// How much nearer than `best` a point found again must be to replace it: more than the
// rounding of its coordinates and distance (nothing while there is no best point).
double Beyond_Rounding(IsectProjPoint const& best)
{
  return best.end1.entity ? 1e-8 * (best.end1.P.Magnitude() + best.distance) : 0.0;
}

// Whether parameters lie on a side of the piece's parameter box.
bool On_PieceSide(IntervalVector2D const& piece, Vector2D const& at)
{
  for (int side = Bottom; side <= Left; ++side)
    if (at[sideDirection[side] == Surface::iV ? 1 : 0] == Side_Value(piece, side))
      return true;
  return false;
}

// Halvings of a Bezier piece whose local iteration does not converge or ends on a side.
constexpr int MaxPieceDepth = 1;

// Whether the iteration's last parameters lie on a side of `box` behind which more of the
// piece (whose parameter box is `piece`) lies, or on any side of the whole piece.
bool Ends_OnSide(IntervalVector2D const& piece, IntervalVector2D const& box, Vector2D const& last)
{
  bool const whole = box.U().Width() == piece.U().Width() && box.V().Width() == piece.V().Width();
  for (int side = Bottom; side <= Left; ++side)
  {
    double const at = last[sideDirection[side] == Surface::iV ? 1 : 0];
    if (at == Side_Value(box, side) && (whole || Side_Value(box, side) != Side_Value(piece, side)))
      return true;
  }
  return false;
}

// The quarters of a part of a Bezier piece, each iterated from its own seed, and theirs in
// turn while they again do not converge or end on an inner side, down to MaxPieceDepth: a
// piece's one iteration can stall, or end on a side, with a nearer point inside the piece.
void Search_PieceQuarters(Surface const* surface, IntervalVector2D const& piece, IntervalVector2D const& box,
                          int depth, Vector3D const& point, double samePoint, double tolerance, IsectProjPoint* best)
{
  double const u = 0.5 * (box.U().Min() + box.U().Max()), v = 0.5 * (box.V().Min() + box.V().Max());
  Interval const us[2] = {Interval(box.U().Min(), u), Interval(u, box.U().Max())};
  Interval const vs[2] = {Interval(box.V().Min(), v), Interval(v, box.V().Max())};
  for (Interval const& uHalf : us)
    for (Interval const& vHalf : vs)
    {
      IntervalVector2D const quarter(uHalf, vHalf);
      Vector2D last;
      // Kept only inside the piece (its sides are tested along their control-point
      // strings or by the neighbouring pieces) and when nearer beyond rounding.
      IsectProjPoint trial;
      trial.distance = best->distance - Beyond_Rounding(*best);
      bool const converged = Test_Local(surface, quarter, point, samePoint, tolerance, &trial, &last, true);
      if (trial.end1.entity && !On_PieceSide(piece, last))
        *best = trial;
      if (depth < MaxPieceDepth && (!converged || Ends_OnSide(piece, quarter, last)))
        Search_PieceQuarters(surface, piece, quarter, depth + 1, point, samePoint, tolerance, best);
    }
}

bool Is_BezierPatch(SurfaceProjectPointInterval const* interval)
{
  return interval->patch_ && interval->patch_->owner->bezierForm;
}

} // namespace

// --- Local iteration -----------------------------------------------------------------

void SurfaceProjectPoint::Compute_SeedParameter(Surface const* surface, IntervalVector2D const& box,
                                                Vector3D const& point, Vector2D& start)
{
  Vector3D samples[4];
  Compute_SeedSamples(surface, box, samples);
  Compute_SeedParameter(box, samples, point, start);
}

void SurfaceProjectPoint::Compute_SeedSamples(Surface const* surface, IntervalVector2D const& box,
                                              Vector3D samples[4])
{
  double const uLow = At_Fraction(box.U(), 0.25), uHigh = At_Fraction(box.U(), 0.75);
  double const vLow = At_Fraction(box.V(), 0.25), vHigh = At_Fraction(box.V(), 0.75);
  surface->Evaluate(Vector2D(uLow, vLow), samples[0]);
  surface->Evaluate(Vector2D(uLow, vHigh), samples[1]);
  surface->Evaluate(Vector2D(uHigh, vLow), samples[2]);
  surface->Evaluate(Vector2D(uHigh, vHigh), samples[3]);
}

void SurfaceProjectPoint::Compute_SeedParameter(IntervalVector2D const& box, Vector3D const samples[4],
                                                Vector3D const& point, Vector2D& start)
{
  SurfaceProjectPointSeed seed;
  Compute_Seed(samples, seed);
  Compute_SeedParameter(box, seed, point, start);
}

void SurfaceProjectPoint::Compute_Seed(Surface const* surface, IntervalVector2D const& box,
                                       SurfaceProjectPointSeed& seed)
{
  Vector3D samples[4];
  Compute_SeedSamples(surface, box, samples);
  Compute_Seed(samples, seed);
}

void SurfaceProjectPoint::Compute_Seed(Vector3D const samples[4], SurfaceProjectPointSeed& seed)
{
  Vector3D const& A = samples[0];
  Vector3D const& B = samples[1];
  Vector3D const& C = samples[2];
  Vector3D const& D = samples[3];
  Triangle::Compute_BarycentricFrame(A, C, B, seed.triangles[0]);
  Triangle::Compute_BarycentricFrame(C, D, A, seed.triangles[1]);
  Triangle::Compute_BarycentricFrame(D, B, C, seed.triangles[2]);
  Triangle::Compute_BarycentricFrame(B, A, D, seed.triangles[3]);
}

void SurfaceProjectPoint::Compute_SeedParameter(IntervalVector2D const& box, SurfaceProjectPointSeed const& seed,
                                                Vector3D const& point, Vector2D& start)
{
  double const uLow = At_Fraction(box.U(), 0.25), uHigh = At_Fraction(box.U(), 0.75);
  double const vLow = At_Fraction(box.V(), 0.25), vHigh = At_Fraction(box.V(), 0.75);
  Triangle::BarycentricFrame const* const triangles = seed.triangles;

  // In the local frame A (0, 0), C (1, 0), B (0, 1), D (1, 1) of the samples A, B, C, D,
  // each corner triangle (ACB, CDA, DBC, BAD) places the projection of the point by its
  // barycentric weights.
  double s = 0.0, t = 0.0, w0 = 0.0, w1 = 0.0, w2 = 0.0;
  int estimates = 0;
  if (Triangle::Compute_Point_BarycentricCoords(triangles[0], point, w0, w1, w2))
  {
    s += w1;
    t += w2;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(triangles[1], point, w0, w1, w2))
  {
    s += 1.0 - w2;
    t += w1;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(triangles[2], point, w0, w1, w2))
  {
    s += 1.0 - w1;
    t += 1.0 - w2;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(triangles[3], point, w0, w1, w2))
  {
    s += w2;
    t += 1.0 - w1;
    ++estimates;
  }
  if (estimates > 0)
  {
    s /= estimates;
    t /= estimates;
  }
  else
    s = t = 0.5;

  start.U() = Keep_Inside(box.U(), (1.0 - s) * uLow + s * uHigh);
  start.V() = Keep_Inside(box.V(), (1.0 - t) * vLow + t * vHigh);
}

bool SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(Surface const* surface, IntervalVector2D const& box,
                                                            Vector3D const& point, double /*samePoint*/,
                                                            double tolerance, Vector2D const& start,
                                                            IsectProjPoint* result, bool quietStart)
{
  result->Invalidate();
  Vector2D uv = start, previous = start;
  result->end1.s[0] = uv.U();
  result->end1.s[1] = uv.V();
  int clampedPasses = 0;
  Partials at;
  for (int passesLeft = 20, first = 1, pass = 0; passesLeft > 0; --passesLeft, first = 0, ++pass)
  {
    at.Evaluate(surface, box, uv);
    Vector3D const P = at.S;
    result->end1.P = P;
    Vector2D s1, s2;
    if (at.Step(point, P, s1, s2))
      previous = uv;
    else if (first)
    {
      if (quietStart)
        return false;
      ErrorLogger::LogWarning("Initial evaluation singular in "
                              "SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n");
      return false;
    }
    else
    {
      // Retry with the partials of the previous pass's parameters and this pass's point.
      Partials before;
      before.Evaluate(surface, box, previous);
      if (!before.Step(point, P, s1, s2))
      {
        ErrorLogger::LogError("Inconsistent evaluation in "
                              "SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n");
        return false;
      }
    }

    bool const evaluated = Disagree(s1, s2);
    Vector2D step = evaluated ? Nearer_Step(surface, uv, s1, s2, point, result->end1.P) : s2;
    if (!evaluated && pass >= NewtonTailPass && s2.U() == s1.U() && s2.V() == s1.V())
      at.NewtonStep(point, P, step);

    bool clamped = false;
    Vector2D const next(Clamp_Step(box.U(), uv.U(), step.U(), tolerance, clamped),
                        Clamp_Step(box.V(), uv.V(), step.V(), tolerance, clamped));
    result->end1.s[0] = next.U();
    result->end1.s[1] = next.V();
    if (std::fabs(step.U()) < tolerance && std::fabs(step.V()) < tolerance)
    {
      result->end1.entity = surface;
      if (!evaluated)
        surface->Evaluate(next, result->end1.P);
      result->end2.P = point;
      result->Compute_Distance();
      return true;
    }
    // Pinned against the box: the clamped move is below the tolerance.
    Vector2D const moved = clamped ? Vector2D(next.U() - uv.U(), next.V() - uv.V()) : step;
    if (std::fabs(moved.U()) < tolerance && std::fabs(moved.V()) < tolerance)
      return false;
    if (clamped && ++clampedPasses >= 5)
      return false;
    uv = next;
  }
  return false;
}

// --- Shared boundary curves ------------------------------------------------------------

namespace
{

// The innermost live SurfaceProjectPointBoundaries of the thread.
thread_local SurfaceProjectPointBoundaries* activeBoundaries = nullptr;

// Whether the scopes of the thread take their curves from the kept sets below.
thread_local bool reuseBoundaries = true;

// The bits of a value, for comparisons that tell -0 from 0 (and match a NaN to itself).
bool Same_Bits(void const* a, void const* b, std::size_t bytes)
{
  return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

// The boundary curves of the last few B-spline surfaces (not in Bezier form) that the
// thread's scopes made, each set with a copy of everything its curves were made from:
// the surface's B-spline data and limits. Create_BoundaryCurve of a B-spline surface
// reads nothing else (the isoparameter curves combine its control points with its
// basis at the limit values, over its knots; the tolerance is not read, and the values
// never lie outside the limits), so a surface whose data is the same bit for bit gets
// the very curves it would make, whichever entity it is and whatever happened to it
// meanwhile. A set in use by a live scope is never dropped.
class KeptBoundaries
{
public:
  static constexpr int MaxSets = 8;

  KeptBoundaries() = default;
  KeptBoundaries(KeptBoundaries const&) = delete;
  KeptBoundaries& operator=(KeptBoundaries const&) = delete;
  ~KeptBoundaries() { Release(); }

  // The kept set of the surface's data and limits (its use count raised), or -1.
  int Find(BSplineSurface const* surface, IntervalVector2D const& limits)
  {
    for (int k = 0; k < MaxSets; ++k)
      if (sets_[k].curves[0] && Matches(sets_[k], surface->bsplineData, limits))
      {
        ++sets_[k].uses;
        return k;
      }
    return -1;
  }
  // Keeps the curves made from the surface in a set not in use (the oldest such one,
  // whose curves are deleted), its use count one; -1 (nothing kept) when every set is in
  // use.
  int Keep(BSplineSurface const* surface, IntervalVector2D const& limits, Curve* const curves[4])
  {
    for (int tries = 0; tries < MaxSets; ++tries)
    {
      Set& set = sets_[next_];
      int const index = next_;
      next_ = (next_ + 1) % MaxSets;
      if (set.uses > 0)
        continue;
      Drop(set);
      BSpline const& data = surface->bsplineData;
      set.knots[0].assign(data.knots[0].Data(), data.knots[0].Data() + data.numKnots[0]);
      set.knots[1].assign(data.knots[1].Data(), data.knots[1].Data() + data.numKnots[1]);
      std::size_t const numValues = static_cast<std::size_t>(data.numControlPoints[0]) *
                                    static_cast<std::size_t>(data.numControlPoints[1]) * data.numCoordinates;
      set.controlPoints.assign(data.controlPoints.Data(), data.controlPoints.Data() + numValues);
      set.shape = Shape_Of(data);
      set.limits = limits;
      for (int side = 0; side < 4; ++side)
        set.curves[side] = curves[side];
      set.uses = 1;
      return index;
    }
    return -1;
  }
  Curve* const* Curves(int index) const { return sets_[index].curves; }
  void Unuse(int index) { --sets_[index].uses; }
  // Deletes the curves of every set not in use.
  void Release()
  {
    for (Set& set : sets_)
      if (set.uses == 0)
        Drop(set);
  }

private:
  // The sizes and flags of a B-spline.
  struct Shape
  {
    int numbers[10] = {};
  };
  struct Set
  {
    Shape shape;
    std::vector<double> knots[2];
    std::vector<double> controlPoints;
    IntervalVector2D limits;
    Curve* curves[4] = {nullptr, nullptr, nullptr, nullptr};
    int uses = 0;
  };

  static Shape Shape_Of(BSpline const& data)
  {
    Shape shape;
    int const numbers[10] = {data.numControlPoints[0], data.numControlPoints[1], data.numKnots[0], data.numKnots[1],
                             data.degree[0], data.degree[1], data.cpStride[0], data.cpStride[1],
                             data.numIndepVars * 256 + data.numCoordinates,
                             (data.rational ? 1 : 0) + (data.bezierForm ? 2 : 0)};
    std::copy(numbers, numbers + 10, shape.numbers);
    return shape;
  }
  static bool Matches(Set const& set, BSpline const& data, IntervalVector2D const& limits)
  {
    Shape const shape = Shape_Of(data);
    if (!std::equal(shape.numbers, shape.numbers + 10, set.shape.numbers))
      return false;
    double const bounds[4] = {limits.U().Min(), limits.U().Max(), limits.V().Min(), limits.V().Max()};
    double const keptBounds[4] = {set.limits.U().Min(), set.limits.U().Max(), set.limits.V().Min(),
                                  set.limits.V().Max()};
    return Same_Bits(bounds, keptBounds, sizeof bounds) &&
           Same_Bits(set.knots[0].data(), data.knots[0].Data(), set.knots[0].size() * sizeof(double)) &&
           Same_Bits(set.knots[1].data(), data.knots[1].Data(), set.knots[1].size() * sizeof(double)) &&
           Same_Bits(set.controlPoints.data(), data.controlPoints.Data(),
                     set.controlPoints.size() * sizeof(double));
  }
  static void Drop(Set& set)
  {
    for (Curve*& curve : set.curves)
    {
      if (curve)
        curve->Delete();
      curve = nullptr;
    }
  }

  Set sets_[MaxSets];
  int next_ = 0;
};

KeptBoundaries& Thread_KeptBoundaries()
{
  thread_local KeptBoundaries kept;
  return kept;
}

} // namespace

SurfaceProjectPointBoundaries::SurfaceProjectPointBoundaries(Surface const* surface)
  : surface_(surface), outer_(activeBoundaries)
{
  activeBoundaries = this;
}

SurfaceProjectPointBoundaries::~SurfaceProjectPointBoundaries()
{
  activeBoundaries = outer_;
  if (keptSet_ >= 0)
  {
    Thread_KeptBoundaries().Unuse(keptSet_);
    return;
  }
  for (Curve* curve : curves_)
    if (curve)
      curve->Delete();
}

bool SurfaceProjectPointBoundaries::Set_Reuse(bool enabled)
{
  bool const previous = reuseBoundaries;
  reuseBoundaries = enabled;
  return previous;
}

void SurfaceProjectPointBoundaries::Release_Kept()
{
  Thread_KeptBoundaries().Release();
}

SurfaceProjectPointBoundaries* SurfaceProjectPointBoundaries::Inquire_Active(Surface const* surface)
{
  for (SurfaceProjectPointBoundaries* scope = activeBoundaries; scope; scope = scope->outer_)
    if (scope->surface_ == surface)
      return scope;
  return nullptr;
}

Curve* const* SurfaceProjectPointBoundaries::Inquire_Curves(IntervalVector2D const& limits)
{
  if (!made_)
  {
    made_ = true;
    BSplineSurface const* const bspline = reuseBoundaries ? BSplineSurface::Downcast(surface_) : nullptr;
    if (bspline && (keptSet_ = Thread_KeptBoundaries().Find(bspline, limits)) >= 0)
    {
      std::copy(Thread_KeptBoundaries().Curves(keptSet_), Thread_KeptBoundaries().Curves(keptSet_) + 4, curves_);
      return curves_;
    }
    for (int side = Bottom; side <= Left && !failed_; ++side)
    {
      curves_[side] = Create_BoundaryCurve(surface_, Side_Value(limits, side), sideDirection[side], nullptr);
      failed_ = curves_[side] == nullptr;
    }
    if (bspline && !failed_)
      keptSet_ = Thread_KeptBoundaries().Keep(bspline, limits, curves_);
  }
  return failed_ ? nullptr : curves_;
}

SurfaceProjectPointSeed const& SurfaceProjectPointBoundaries::Inquire_Seed(IntervalVector2D const& box)
{
  for (int k = 0; k < numSeeds_; ++k)
  {
    IntervalVector2D const& kept = seeds_[k].box;
    if (kept.U() == box.U() && kept.V() == box.V())
      return seeds_[k].seed;
  }
  Seed& seed = seeds_[nextSeed_];
  nextSeed_ = (nextSeed_ + 1) % MaxSeeds;
  if (numSeeds_ < MaxSeeds)
    ++numSeeds_;
  seed.box = box;
  SurfaceProjectPoint::Compute_Seed(surface_, box, seed.seed);
  return seed.seed;
}

// --- Search object -------------------------------------------------------------------

bool SurfaceProjectPoint::Set_BoundaryShortcut(bool enabled)
{
  bool const previous = shortcutBoundaries;
  shortcutBoundaries = enabled;
  return previous;
}

long SurfaceProjectPoint::Inquire_BoundaryShortcuts()
{
  return boundariesSkipped;
}

SurfaceProjectPoint::SurfaceProjectPoint(Interval const* range)
  : queue_(std::make_unique<PriorityQueue>(&HeavierEntry)),
    distanceRange_(range ? *range : Interval(0.0, Tolerance::Infinity)),
    samePoint_(Tolerance::SamePoint_)
{
}

SurfaceProjectPoint::~SurfaceProjectPoint()
{
  queue_.reset();
  for (int k = 0; !sharedBoundaryCurves_ && k < boundaryCurves_.Size(); ++k)
    if (Curve* curve = static_cast<Array<Curve*> const&>(boundaryCurves_)[k])
      curve->Delete();
}

bool SurfaceProjectPoint::Add_SurfaceBoundaries(Surface const* surface)
{
  if (!Grow_Records(boundaryCurves_, 4))
    return false;
  for (int k = 0; k < 4; ++k)
    boundaryCurves_[k] = nullptr;
  numBoundaryCurves_ = 4;
  surface->Inquire_Limits(limits_);

  BSplineSurface const* bspline = BSplineSurface::Downcast(surface);
  if (bspline && bspline->bsplineData.bezierForm)
  {
    // Buffers for the control-point strings of the piece sides.
    BSpline const& data = bspline->bsplineData;
    for (int side = Bottom; side <= Left; ++side)
    {
      BSplineCurve* buffer = nullptr;
      int const degree = sideDirection[side] == Surface::iV ? data.degree[0] : data.degree[1];
      if (BSplineCurve::Create_Bezier(&buffer, 2, degree, data.numCoordinates, data.rational, false) !=
              Error::No_errors ||
          !buffer)
        return false;
      boundaryCurves_[side] = buffer;
    }
    return true;
  }
  if (SurfaceProjectPointBoundaries* const shared = SurfaceProjectPointBoundaries::Inquire_Active(surface))
  {
    Curve* const* const curves = shared->Inquire_Curves(limits_);
    if (!curves)
      return false;
    for (int side = Bottom; side <= Left; ++side)
      boundaryCurves_[side] = curves[side];
    sharedBoundaryCurves_ = true;
    return true;
  }
  for (int side = Bottom; side <= Left; ++side)
  {
    Curve* const curve = Create_BoundaryCurve(surface, Side_Value(limits_, side), sideDirection[side], nullptr);
    if (!curve)
      return false;
    boundaryCurves_[side] = curve;
  }
  return true;
}

bool SurfaceProjectPoint::Add_Surface(Surface const* surface, Vector3D const& point, int numU, int numV)
{
  int const first = numIntervals_;
  if (BSplineSurface const* bspline = BSplineSurface::Downcast(surface))
  {
    BSpline const& data = bspline->bsplineData;
    int const nU = data.Inquire_NumIntervals(0), nV = data.Inquire_NumIntervals(1);
    if (!Grow_Records(intervals_, numIntervals_ + nU * nV))
      return false;
    for (int k = numIntervals_; k < intervals_.Size(); ++k)
      intervals_[k] = SurfaceProjectPointInterval();
    bool const allSides[2][2] = {{true, true}, {true, true}};
    for (int j = 0; j < nV; ++j)
      for (int i = 0; i < nU; ++i)
        if (!Add_BSplinePatch(data.Inquire_Interval(i, j), point, &allSides))
          return false;
  }
  else if (numU > 0 && numV > 0)
  {
    if (!Grow_Records(intervals_, numIntervals_ + numU * numV))
      return false;
    for (int k = numIntervals_; k < intervals_.Size(); ++k)
      intervals_[k] = SurfaceProjectPointInterval();
    for (int i = 1; i <= numU; ++i)
    {
      double const a = static_cast<double>(i - 1) / numU, b = static_cast<double>(i) / numU;
      Interval const u((1.0 - a) * limits_.U().Min() + a * limits_.U().Max(),
                       (1.0 - b) * limits_.U().Min() + b * limits_.U().Max());
      for (int j = 0; j < numV; ++j)
      {
        double const c = static_cast<double>(j) / numV, d = static_cast<double>(j + 1) / numV;
        Interval const v((1.0 - c) * limits_.V().Min() + c * limits_.V().Max(),
                         (1.0 - d) * limits_.V().Min() + d * limits_.V().Max());
        Add_SubSurface(surface, IntervalVector2D(u, v), point);
      }
    }
  }
  // The upper bound now reflects every box: drop the boxes that cannot reach it.
  for (int k = numIntervals_ - 1; k >= first; --k)
    if (intervals_[k].lowerBound_ > distanceRange_.Max())
    {
      --numIntervals_;
      intervals_[k] = intervals_[numIntervals_];
    }
  return true;
}

bool SurfaceProjectPoint::Add_SubSurface(Surface const* surface, IntervalVector2D const& cellBox,
                                         Vector3D const& point)
{
  IntervalVector3D box;
  surface->Inquire_ExtentBox(box);
  double const lower = box.Compute_CoordMinimumDistance(point);
  if (!(lower < distanceRange_.Max()) || numIntervals_ >= intervals_.Size())
    return true;
  SurfaceProjectPointInterval& record = intervals_[numIntervals_++];
  record = SurfaceProjectPointInterval();
  record.lowerBound_ = lower;
  record.box_ = cellBox;
  record.surface_ = surface;
  double const upper = box.Compute_CoordMaximumDistance(point) + samePoint_;
  if (upper < distanceRange_.Max())
    distanceRange_.Max() = upper;
  return true;
}

bool SurfaceProjectPoint::Add_BSplinePatch(BSplineInterval const* piece, Vector3D const& point,
                                           bool const (*testSides)[2][2])
{
  IntervalVector3D const& box = *piece->Inquire_ExtentBoxPtr();
  double const lower = box.Compute_CoordMinimumDistance(point);
  if (!(lower < distanceRange_.Max()))
    return true;
  if (numIntervals_ >= intervals_.Size() && !Grow_Records(intervals_, numIntervals_ + 1))
    return false;
  SurfaceProjectPointInterval& record = intervals_[numIntervals_++];
  record = SurfaceProjectPointInterval();
  record.lowerBound_ = lower;
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  record.box_ = IntervalVector2D(limits[0], limits[1]);
  // A piece of a surface's B-spline belongs to that B-spline surface.
  record.surface_ = static_cast<Surface const*>(piece->owner->owner);
  for (int d = 0; d < 2; ++d)
    for (int side = 0; side < 2; ++side)
      record.testSide_[d][side] = (*testSides)[d][side];
  record.patch_ = piece;
  double const upper = box.Compute_CoordMaximumDistance(point) + samePoint_;
  if (upper < distanceRange_.Max())
    distanceRange_.Max() = upper;
  return true;
}

bool SurfaceProjectPoint::Heap_Intervals()
{
  for (int i = 0; i < numIntervals_; ++i)
    if (queue_->AddEntry(&intervals_[i], i == numIntervals_ - 1) < 0)
      return false;
  return true;
}

void SurfaceProjectPoint::ComputeIntervalAndBounds(SurfaceProjectPointInterval* interval)
{
  IntervalVector2D const& box = interval->box_;
  bool const onLimit[4] = {box.V().Min() == limits_.V().Min(), box.U().Max() == limits_.U().Max(),
                           box.V().Max() == limits_.V().Max(), box.U().Min() == limits_.U().Min()};
  if (Is_BezierPatch(interval))
  {
    BSpline const* owner = interval->patch_->owner;
    bool const flagged[4] = {interval->testSide_[1][0], interval->testSide_[0][1], interval->testSide_[1][1],
                             interval->testSide_[0][0]};
    int const index[4] = {0, owner->degree[0], owner->degree[1], 0};
    for (int side = Bottom; side <= Left; ++side)
    {
      interval->boundarySegment_[side] = nullptr;
      if (!flagged[side] && !onLimit[side])
        continue;
      // The buffer curves of a Bezier-form surface are one-piece B-spline curves.
      auto* buffer = static_cast<BSplineCurve*>(boundaryCurves_[side]);
      BSplineInterval* segment = buffer->bsplineData.Inquire_Interval(0);
      BezierPatch::Inquire_ControlPointString(interval->patch_, index[side], sideDirection[side], segment);
      interval->boundarySegment_[side] = segment;
    }
    return;
  }
  for (int side = Bottom; side <= Left; ++side)
    interval->boundaryCurve_[side] =
        onLimit[side] && side < numBoundaryCurves_ ? static_cast<Array<Curve*> const&>(boundaryCurves_)[side]
                                                    : nullptr;
}

void SurfaceProjectPoint::BezierPatch_Test_Boundary(BSplineInterval const* piece, BSplineInterval const* segment,
                                                    double value, unsigned char direction, Vector3D const& point,
                                                    IsectProjPoint* best)
{
  if (!(segment->Inquire_ExtentBoxPtr()->Compute_CoordMinimumDistance(point) < best->distance))
    return;
  Array<IsectProjPoint> extremes;
  if (!BezierSegment::Compute_CoordLocalExtremeDistances(segment, point, &extremes))
    return;
  for (IsectProjPoint const& candidate : static_cast<Array<IsectProjPoint> const&>(extremes))
    if (candidate.distance < best->distance)
    {
      *best = candidate;
      Move_OntoSide(best, value, direction, piece->owner->owner);
    }
}

Error SurfaceProjectPoint::BezierPatch_Compute_CoordMinimumDistance(SurfaceProjectPointInterval const* interval,
                                                                    Vector3D const& point, double samePoint,
                                                                    double tolerance, Interval const* range,
                                                                    bool* stop, IsectProjPoint* best)
{
  *stop = false;
  best->Invalidate();
  best->distance = range->Max();
  Vector2D last;
  if (!Test_Local(interval->surface_, interval->box_, point, samePoint, tolerance, best, &last) ||
      Ends_OnSide(interval->box_, interval->box_, last))
    Search_PieceQuarters(interval->surface_, interval->box_, interval->box_, 1, point, samePoint, tolerance, best);
  bool tested[4];
  for (int side = Bottom; side <= Left; ++side)
  {
    BSplineInterval const* segment = interval->boundarySegment_[side];
    tested[side] = segment != nullptr;
    if (segment)
      BezierPatch_Test_Boundary(interval->patch_, segment, Side_Value(interval->box_, side), sideDirection[side],
                                point, best);
  }
  Test_Corners(interval->surface_, interval->box_, tested, point, best);
  // A corner of a part kept as the answer is polished at the end with the best point.
  SurfaceSpanSearch::Search(interval->surface_, interval->patch_, point, false, best);
  Finish_Box(*range, stop, best);
  return Error::No_errors;
}

void SurfaceProjectPoint::Search_Interval(SurfaceProjectPointInterval const* interval, Vector3D const& point,
                                          double tolerance, bool* stop, IsectProjPoint* best) const
{
  *stop = false;
  best->Invalidate();
  best->distance = distanceRange_.Max();
  Surface const* surface = interval->surface_;
  Search_Cell(surface, interval->box_, 0, point, samePoint_, tolerance, distanceRange_, best);
  bool tested[4];
  for (int side = Bottom; side <= Left; ++side)
  {
    Curve const* curve = interval->boundaryCurve_[side];
    tested[side] = curve != nullptr;
    if (curve)
      Surface_Test_Boundary(surface, curve, Side_Value(interval->box_, side), sideDirection[side], point,
                            distanceRange_, best);
  }
  Test_Corners(surface, interval->box_, tested, point, best);
  if (interval->patch_)
    SurfaceSpanSearch::Search(surface, interval->patch_, point, false, best);
  Finish_Box(distanceRange_, stop, best);
}

Error SurfaceProjectPoint::Compute_CoordMinimumDistance(Surface const* surface, Vector3D const& point,
                                                        Interval const* range, int numU, int numV, bool* outside,
                                                        IsectProjPoint* result)
{
  result->Invalidate();
  double const samePoint = Tolerance::SamePoint_;
  double const tolerance = Tolerance::Convergence;
  if (range)
  {
    *outside = false;
    IntervalVector3D box;
    surface->Inquire_ExtentBox(box);
    if (box.Compute_CoordMinimumDistance(point) >= range->Max())
    {
      *outside = true;
      return Error::No_errors;
    }
  }

  SurfaceProjectPoint search(range);
  if (!search.Add_SurfaceBoundaries(surface) || !search.Add_Surface(surface, point, numU, numV) ||
      !search.Heap_Intervals())
    return Error::Insufficient_memory;
  Error code = Error::No_errors;
  result->distance = search.distanceRange_.Max();
  IsectProjPoint work;
  for (;;)
  {
    auto* interval = static_cast<SurfaceProjectPointInterval*>(search.queue_->RemoveTopEntry());
    if (!interval || !(result->distance > interval->lowerBound_))
      break;
    search.ComputeIntervalAndBounds(interval);
    bool stop = false;
    if (Is_BezierPatch(interval))
    {
      Error const searched = BezierPatch_Compute_CoordMinimumDistance(interval, point, samePoint, tolerance,
                                                                      &search.distanceRange_, &stop, &work);
      if (searched != Error::No_errors)
        code = searched;
    }
    else
      search.Search_Interval(interval, point, tolerance, &stop, &work);
    if (!work.end1.entity)
      continue;
    *result = work;
    if (stop)
    {
      if (range)
        *outside = true;
      return code;
    }
    search.distanceRange_.Max() = work.distance;
  }
  if (result->end1.entity)
  {
    // The best point is the nearest of one piece, cell or side (a side tested through a
    // fitted boundary curve at that): the iteration over the whole surface from it reaches
    // the stationary point there, just inside a side or exactly on a border. It replaces
    // the best point only when nearer beyond rounding, so that a point that was stationary
    // already stays as it was found.
    IntervalVector2D limits;
    IsectProjPoint polished;
    if (surface->Inquire_Limits(limits) == Error::No_errors &&
        Compute_CoordLocalExtremeDistance(surface, limits, point, samePoint, tolerance,
                                          Vector2D(result->end1.s[0], result->end1.s[1]), &polished, true) &&
        polished.distance < result->distance - Beyond_Rounding(*result))
      *result = polished;
    return code;
  }
  result->distance = -1.0;
  if (range)
  {
    *outside = true;
    return code;
  }
  ErrorLogger::LogError("INTERNAL ERROR:  SurfaceProjectPoint::Compute_CoordMinimumDistance:  No solution!\n");
  return Error::No_solution;
}

} // namespace RQ
