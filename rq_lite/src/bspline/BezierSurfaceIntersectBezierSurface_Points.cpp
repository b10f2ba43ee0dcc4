// BezierSurfaceIntersectBezierSurface: the intersection points. A point lies on both
// operands and carries the direction of the intersection curve (along N1 x N2) on each;
// it is classified against parameter boxes (which sides it lies on, whether the curve
// enters or leaves there), compared with the database points (equivalence, the two copies
// of a seam, seams the surface does not declare), and made by intersecting iso-parameter
// lines of one operand with the other (a B-spline surface, or the plane).
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/bspline/BezierSurfaceIntersectBezierCurve.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"

#include "SurfSurfIsectPoleCap.h"
#include "SurfSurfIsectSheetSide.h"

using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::Vector2D;
using RQ::Vector3D;
using Side = SurfSurfIsectSideClass;

namespace
{

// A curve whose direction leaves a seam of surface 1 by no more than this sine runs on the
// seam.
constexpr double SeamAlongSine = 1e-6;
// How far apart, in same-point tolerances, two finds of one touch of a seam may lie
// (SameSeamTouch; the lines on the two copies of a sphere's seam found one 2.9e-6 apart).
constexpr double SeamTouchSpan = 100.0;

// The side of one end of a parameter range, tested in one direction of the box.
struct BoxEnd
{
  short dir;            // the parameter compared (1 for the v sides, 0 for the u sides)
  bool minimum;         // the low end of that range
  unsigned char bit;    // the side bit
};

// Whether the end lies on the side: exactly on it in parameters, or within tolerance in
// 3-D of the boundary point with its other parameter.
bool OnSide(IsectProjPointEnd const& end, double bound, short dir, double tolerance)
{
  double const p = end.s[dir];
  if (p == bound)
    return true;
  RQ::Surface const* const surface = RQ::Surface::Downcast(end.entity);
  if (!surface)
    return false;
  Vector2D const uv = dir == 0 ? Vector2D(bound, end.s[1]) : Vector2D(end.s[0], bound);
  Vector3D S;
  if (surface->Evaluate(uv, S) != RQ::Error::No_errors)
    return false;
  return S.Distance(end.P) <= tolerance;
}

// One direction of ClassifyPt: the low band, else the high band; false when outside. A
// point farther outside than `band` in parameters is outside without evaluation.
bool ClassifyInDirection(IsectProjPointEnd const& end, IntervalVector2D const& box, double tolerance, short dir,
                         unsigned char lowBit, unsigned char highBit, unsigned char* sides, double band)
{
  double const lo = box[dir].Min(), hi = box[dir].Max();
  double const p = end.s[dir];
  if (p < 0.9 * lo + 0.1 * hi)
  {
    if (p < lo - band)
      return false;
    if (OnSide(end, lo, dir, tolerance))
      *sides |= lowBit;
    else if (p < lo)
      return false;
  }
  else if (p > 0.1 * lo + 0.9 * hi)
  {
    if (p > hi + band)
      return false;
    if (OnSide(end, hi, dir, tolerance))
      *sides |= highBit;
    else if (p > hi)
      return false;
  }
  return true;
}

SurfSurfIsectSurfaceGeometry const& Operand(SurfSurfIsectGeometry const* geometry, bool onSurface1)
{
  return onSurface1 ? geometry->first : geometry->second;
}

SurfSurfIsectPtOnCurveEnd const& EndOn(SurfSurfIsectPtOnCurve const* point, bool onSurface1)
{
  return onSurface1 ? point->end1 : point->end2;
}

int CountSides(unsigned char sides)
{
  int n = 0;
  for (; sides; sides &= static_cast<unsigned char>(sides - 1))
    ++n;
  return n;
}

Vector2D Parameters(IsectProjPointEnd const& end)
{
  return Vector2D(end.s[0], end.s[1]);
}

// The differential data of one end on its surface, with the curve direction along the
// cross product of this surface's normal and the other one (other normal given).
bool Evaluate_End(RQ::Surface const* surface, SurfSurfIsectPtOnCurveEnd* end)
{
  if (!surface)
    return false;
  Vector3D S;
  return surface->Evaluate_Normal(Parameters(end->end), S, end->su, end->sv, end->normal) ==
         RQ::Error::No_errors;
}

void Direct_End(SurfSurfIsectPtOnCurveEnd* end, Vector3D const& otherNormal, bool sense, bool* directionDegenerate)
{
  RQ::DifferentialGeometry::SurfVectInPlane(end->su, end->sv, otherNormal, sense, end->tangent,
                                            &end->tangentLength, end->parameterDirection,
                                            &end->degenerateTangent, directionDegenerate);
  Vector3D const partials[2] = {end->su, end->sv};
  end->scaledDirection = end->parameterDirection;
  BezierSurfaceIntersectBezierSurface::SurfVectScaleByPartials(end->scaledDirection, partials);
}

bool Classify_End(SurfSurfIsectPtOnCurveEnd* end, IntervalVector2D const& limits, double tolerance,
                  SurfSurfIsectPtOnCurve* point)
{
  bool joinable[2] = {false, false};
  if (!BezierSurfaceIntersectBezierSurface::ClassifyPtAndVect(*end, limits, tolerance, end->sideClass, joinable) &&
      !BezierSurfaceIntersectBezierSurface::ClassifyPtClippingLimitsCorner(end, limits, tolerance, joinable))
    return false;
  if (!joinable[0])
    point->incomingSegment = SurfSurfIsectPtOnCurve::NoJoin;
  if (!joinable[1])
    point->outgoingSegment = SurfSurfIsectPtOnCurve::NoJoin;
  return true;
}

// Classify_End against the operand's limits; where the end joins no way there, within the
// tolerance of the side of a cap cut round a pole of the operand while the curve passes the
// cap (PassesPoleCap), against the limits reaching that pole. A circle passing a ball's
// pole half the tolerance from it crossed the ball's seam 1.3e-7 outside the cap's side,
// entering across the seam and leaving across the cap's side within the tolerance of the
// corner that they make: taken for a curve through the corner, the crossing was left out
// on one copy of the seam, and the box about the other copy could pair its points no way
// (2080, 4.5e-4 of the circle lost).
bool Classify_EndPassingPoleCap(SurfSurfIsectGeometry const* geometry, SurfSurfIsectSurfaceGeometry const& operand,
                                SurfSurfIsectPtOnCurveEnd* end, SurfSurfIsectPtOnCurve* point)
{
  double const tolerance = geometry->samePointTolerance;
  if (Classify_End(end, operand.limits, tolerance, point))
    return true;
  unsigned char sides = 0, dir = 0;
  if (!BezierSurfaceIntersectBezierSurface::ClassifyPt(end->end, operand.limits, tolerance, &sides))
    return false;
  int const capSide = OperandPoleCapSide(operand, sides, &dir);
  if (!PassesPoleCap(operand, *end, *point, capSide, dir, tolerance))
    return false;
  return Classify_End(end, BoxReachingPole(operand.limits, operand, capSide, dir), tolerance, point);
}

bool HasAlongClass(SurfSurfIsectSideClass const& side)
{
  return side.inwardClass == Side::ClassAlong || side.outwardClass == Side::ClassAlong;
}

// The step along the tangent (a fraction of the seam operand's extent across its seam)
// and the alternate projections onto both operands that bring the stepped point back
// onto the curve.
constexpr double SeamSideStep = 1e-3;
constexpr int SeamSideProjections = 12;
// The least distance from the seam, in fractions of its range, of the stepped point of a
// curve that leaves the seam.
constexpr double SeamSideMinimum = 1e-7;
// The least distance from the seam, in the same fractions, at which a stepped point below
// SeamSideMinimum still tells a side worth stepping farther for (a curve along the seam
// stays on it to the rounding of the parameters, far below this).
constexpr double SeamSideFaint = 1e-10;

// The most Newton steps of Refine_OntoCurve, and the step, in same-point tolerances, below
// which it has settled.
constexpr int CurveNewtonSteps = 8;
constexpr double CurveNewtonSettled = 1e-4;

// Brings Q onto the curve within the plane through Q normal to `tangent`: Newton's
// iteration, each step to the point where that plane meets the operands' tangent planes at
// Q's feet on them. (Alternate projections onto the operands come nearer the curve by the
// cosine of their angle at each projection only: where they cross at a sine of 0.08, twelve
// pairs of them leave a point about nine tenths as far off the curve as it started.) False,
// Q unchanged, where a projection or a partial fails, the planes meet at no one point or the
// steps do not settle.
bool Refine_OntoCurve(SurfSurfIsectGeometry const* geometry, Vector3D const& tangent, Vector3D* Q)
{
  RQ::Surface const* const surfaces[2] = {geometry->first.surface, geometry->second.surface};
  double const across = tangent.DotProduct(*Q);
  Vector3D X = *Q;
  for (int iteration = 0; iteration < CurveNewtonSteps; ++iteration)
  {
    Vector3D N[2];
    double at[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k)
    {
      IsectProjPoint foot;
      Vector3D S, Su, Sv;
      if (surfaces[k]->Compute_CoordMinimumDistance(X, nullptr, nullptr, &foot) != RQ::Error::No_errors ||
          surfaces[k]->Evaluate_Partials(Vector2D(foot.end1.s[0], foot.end1.s[1]), S, Su, Sv) !=
            RQ::Error::No_errors)
        return false;
      N[k] = Su.CrossProduct(Sv);
      double const length = N[k].Magnitude();
      if (!(length > 0.0))
        return false;
      N[k] *= 1.0 / length;
      at[k] = N[k].DotProduct(S);
    }
    // The three planes n.X = d meet at (d1 N2 x T + d2 T x N1 + dT N1 x N2) / det.
    Vector3D const a = N[1].CrossProduct(tangent), b = tangent.CrossProduct(N[0]), c = N[0].CrossProduct(N[1]);
    double const det = N[0].DotProduct(a);
    if (!(std::fabs(det) > RQ::Tolerance::Convergence * tangent.Magnitude()))
      return false;
    Vector3D next = Vector3D::Combine(a, at[0] / det, b, at[1] / det);
    Vector3D along = c;
    along *= across / det;
    next += along;
    double const moved = next.Distance(X);
    X = next;
    if (moved <= CurveNewtonSettled * geometry->samePointTolerance)
    {
      *Q = X;
      return true;
    }
  }
  return false;
}

// The sides of a seam of the operand in the direction on which the curve lies `step` along
// its tangent from the point, backwards (sides[0]) and forwards (sides[1]): 1 the upper
// side (the parameter there in the upper half of the range), -1 the lower side, 0 on the
// seam (to rounding of the projections); `faint` (may be null) the same with SeamSideFaint
// for SeamSideMinimum. The stepped point is brought onto the curve by alternate
// projections onto both surfaces, and with `onCurve` then by Newton's iteration
// (Refine_OntoCurve). False where a projection or that iteration fails.
bool StepSidesOfSeam(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point, bool onSurface1,
                     unsigned char dir, double step, int sides[2], int faint[2] = nullptr, bool onCurve = false)
{
  RQ::Surface const* const surfaces[2] = {geometry->first.surface, geometry->second.surface};
  SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry, onSurface1);
  RQ::Interval const& range = operand.naturalLimits[dir];
  for (int s = 0; s < 2; ++s)
  {
    Vector3D Q = Vector3D::Combine(point.point, 1.0, point.tangent, (s == 0 ? -1.0 : 1.0) * step);
    IsectProjPoint foot;
    for (int k = 0; k < 2 * SeamSideProjections; ++k)
    {
      if (surfaces[k % 2]->Compute_CoordMinimumDistance(Q, nullptr, nullptr, &foot) != RQ::Error::No_errors)
        return false;
      Q = foot.end1.P;
    }
    if (onCurve && !Refine_OntoCurve(geometry, point.tangent, &Q))
      return false;
    if (operand.surface->Compute_CoordMinimumDistance(Q, nullptr, nullptr, &foot) != RQ::Error::No_errors)
      return false;
    int const here = foot.end1.s[dir] > range.Midpoint() ? 1 : -1;
    double const fromSeam = here > 0 ? range.Max() - foot.end1.s[dir] : foot.end1.s[dir] - range.Min();
    sides[s] = fromSeam > SeamSideMinimum * range.Width() ? here : 0;
    if (faint)
      faint[s] = fromSeam > SeamSideFaint * range.Width() ? here : 0;
  }
  return true;
}

// Both sides of a step read on one side of the seam beyond its rounding: the curve touches
// the seam there, whatever a less exact reading of the same step said.
bool LieOnOneSide(int const sides[2])
{
  return sides[0] != 0 && sides[0] == sides[1];
}

// One side of a step read within the rounding of the seam (SeamSideMinimum) but across it
// from the other, read beyond it, by more than SeamSideFaint: the step there reaches into a
// bulge of the curve across the seam shallower than the rounding reading.
bool ReadsFaintlyAcross(int const sides[2], int const faint[2])
{
  return (sides[0] == 0 && sides[1] != 0 && faint[0] == -sides[1]) ||
         (sides[1] == 0 && sides[0] != 0 && faint[1] == -sides[0]);
}

// Both sides of a step read within the rounding of the seam, by more than SeamSideFaint on
// opposite sides: the curve leaves the seam so slowly that it stays within the rounding of
// it a step away both ways, in a bulge across the seam on one side and beside it on the
// other. A curve that touches the seam lies on one side of it at every step.
bool ReadsFaintlyOnOppositeSides(int const sides[2], int const faint[2])
{
  return sides[0] == 0 && sides[1] == 0 && faint[0] * faint[1] < 0;
}

// The curve lies on opposite sides of the seam a quarter or a sixteenth of `step` before
// and after the point: it crosses the seam there, and comes back across it within the step
// (a curve that runs close along the seam, crossing it twice a short way apart). A curve
// that touches the seam lies on one side of it at every step. (Two crossings closer than a
// sixteenth of the step enclose a bulge of about the square of that length times the
// curvature, within the tolerance at the sizes traced.) Opposite sides are refuted only by
// stepped points brought onto the curve by Newton's iteration (Refine_OntoCurve) that both
// lie on one side: where the operands cross at a small angle the alternate projections leave
// a stepped point near the tangent, and a curve that turns sharply where it touches the
// seam (met there where it bulges a rounding's width beyond the seam, its tangent leaning
// across it) reads as crossing back. A refined point within the rounding of the seam refutes
// nothing: it lies on a bulge across the seam as shallow as that, as much as beside it.
// A bulge shallower than the rounding reading itself (where a sphere's seam is turned a few
// tolerances beside a loop's extreme point) is read faintly across on one side
// (ReadsFaintlyAcross), on the stepped and on the refined points alike; across a seam of
// surface 1, also faintly on both (ReadsFaintlyOnOppositeSides): a cone met a torus first
// nearly along its seam meridian, the curve 1.5e-8 across it between crossings 1.5e-4
// apart, and each crossing, read within the rounding a sixteenth of the step away both ways,
// was taken for a touch and put on the lower copy; the stretch between them, on the upper
// copy, a side of the hunt's boxes apart from the lower one, was lost. Surface 2's copies
// are one point of surface 1, and a bulge within the rounding of its seam is placed as a
// touch (PointWithinRoundingOfSecondSeam).
bool CurveCrossesSeamWithinStep(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                                bool onSurface1, unsigned char dir, double step)
{
  auto const readsFaintly = [onSurface1](int const sides[2], int const faint[2]) {
    return ReadsFaintlyAcross(sides, faint) || (onSurface1 && ReadsFaintlyOnOppositeSides(sides, faint));
  };
  for (double fraction : {0.25, 0.0625})
  {
    int sides[2] = {0, 0}, faint[2] = {0, 0};
    if (!StepSidesOfSeam(geometry, point, onSurface1, dir, fraction * step, sides, faint))
      continue;
    bool const across = sides[0] * sides[1] < 0, faintly = readsFaintly(sides, faint);
    if (!across && !faintly)
      continue;
    int onCurve[2] = {0, 0}, onCurveFaint[2] = {0, 0};
    if (!StepSidesOfSeam(geometry, point, onSurface1, dir, fraction * step, onCurve, onCurveFaint, true))
    {
      if (across)
        return true;
      continue;
    }
    if (across ? !LieOnOneSide(onCurve) : readsFaintly(onCurve, onCurveFaint))
      return true;
  }
  return false;
}

// StepSidesOfSeam at the step, or at 4 or 16 times it where the curve stays within the
// rounding of the seam both ways at the shorter ones while lying off it on one side by more
// than SeamSideFaint: a curve that touches the seam flatly (nearly osculating it, as where a
// cylinder meets a sphere tangent to its seam's meridian) leaves it by less than the
// rounding within the first step. A curve along the seam is not stepped farther. `stepped`
// (may be null) is the step at which the sides were read.
bool SidesOfSeamBeyondRounding(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                               bool onSurface1, unsigned char dir, double step, int sides[2],
                               double* stepped = nullptr)
{
  for (double factor : {1.0, 4.0, 16.0})
  {
    int faint[2] = {0, 0};
    if (stepped)
      *stepped = factor * step;
    if (!StepSidesOfSeam(geometry, point, onSurface1, dir, factor * step, sides, faint))
      return false;
    if (sides[0] != 0 || sides[1] != 0 || faint[0] == 0 || faint[0] != faint[1])
      break;
  }
  return true;
}

// The point lies across the seam from `side`, by more than SeamSideFaint: on a bulge of the
// curve beyond the seam, into which it crosses and out of which it comes back a short way
// off, too shallow for the stepped sides of CurveCrossesSeamWithinStep to see it off the
// seam (where a loop's extreme point lies a few same-point tolerances beyond the seam's
// line, within SeamSideMinimum of it). A curve that touches the seam from `side` has its
// points there on the seam or on that side.
bool PointLiesFaintlyAcrossSeam(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                                bool onSurface1, unsigned char dir, int side)
{
  RQ::Interval const& range = Operand(geometry, onSurface1).naturalLimits[dir];
  double const s = EndOn(&point, onSurface1).end.s[dir];
  double const faint = SeamSideFaint * range.Width();
  return side > 0 ? s < range.Midpoint() && s - range.Min() > faint
                  : s > range.Midpoint() && range.Max() - s > faint;
}

// Whether the point lies on surface 2 within the rounding of its seam in the direction
// (SeamSideMinimum), where a point faintly across the seam is still placed on the side the
// steps read: the hunt works in surface 1's parameters, in which both copies are one
// point, and the other finds of the same touch, on the seam itself, go to that side's copy.
// Left on the other copy, 3e-10 beyond a cylinder's seam, the loop's point at a sphere's
// equator lay on the copy across from the sphere's seam line's finds 1.4e-6 above and below
// it, on the loop's copy, and was not merged with them as one point; the hunt split between
// the three down to a box whose sides held them and lost the loop (2080). On surface 1 the
// copies are two sides of the hunt's box, and a point on a bulge across its seam is left
// where it lies (PointLiesFaintlyAcrossSeam).
bool PointWithinRoundingOfSecondSeam(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                                     bool onSurface1, unsigned char dir)
{
  if (onSurface1)
    return false;
  RQ::Interval const& range = geometry->second.naturalLimits[dir];
  double const s = point.end2.end.s[dir];
  return std::min(s - range.Min(), range.Max() - s) <= SeamSideMinimum * range.Width();
}

// The side of a seam of the operand in the direction on which the curve lies a small step
// along its tangent from the point (farther where it stays within rounding of the seam,
// SidesOfSeamBeyondRounding), on both sides of it: 1 the upper side (its parameter there
// in the upper half of the range), -1 the lower side, 0 neither (also where the curve
// stays on the seam: it runs along it, or where it crosses the seam within the step and
// comes back, CurveCrossesSeamWithinStep, asked where the seam line's nearest other point
// lies within the step, or where the point itself lies on a bulge across the seam too
// shallow for those steps, PointLiesFaintlyAcrossSeam, unless it lies within the rounding
// of a seam of surface 2, PointWithinRoundingOfSecondSeam) or unknown.
int CurveSideOfSeam(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point, bool onSurface1,
                    unsigned char dir, double nearestOther)
{
  SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry, onSurface1);
  SurfSurfIsectPtOnCurveEnd const& end = EndOn(&point, onSurface1);
  RQ::Interval const& range = operand.naturalLimits[dir];
  double const step = SeamSideStep * range.Width() * (dir == 0 ? end.su : end.sv).Magnitude();
  if (!geometry->first.surface || !geometry->second.surface || !(step > 0.0))
    return 0;
  int sides[2] = {0, 0};
  if (!SidesOfSeamBeyondRounding(geometry, point, onSurface1, dir, step, sides) || sides[0] == 0 ||
      sides[0] != sides[1])
    return 0;
  // Crossing back within the step, the curve meets the seam line there again.
  if (nearestOther < step && CurveCrossesSeamWithinStep(geometry, point, onSurface1, dir, step))
    return 0;
  if (PointLiesFaintlyAcrossSeam(geometry, point, onSurface1, dir, sides[0]) &&
      !PointWithinRoundingOfSecondSeam(geometry, point, onSurface1, dir))
    return 0;
  return sides[0];
}

// The 3-D distance from intersection point k of a line to the nearest other one; infinite
// when it is alone.
double NearestOtherCrossing(RQ::Array<IsectProjPoint> const& found, int k)
{
  double nearest = RQ::Tolerance::Infinity;
  for (int j = 0; j < found.Size(); ++j)
    if (j != k)
      nearest = std::min(nearest, found[j].end1.P.Distance(found[k].end1.P));
  return nearest;
}

// Whether `points` already holds the crossing `placed`: next to where a curve touches a
// seam of an operand, a line meets it on both copies of the seam, and both are placed on
// the copy on the curve's side (PlaceSeamTouchOnItsSide) as one point.
bool SeamTouchAlreadyPlaced(BezierSurfaceIntersectBezierSurface const& isect,
                            RQ::Array<SurfSurfIsectPtOnCurve> const& points, SurfSurfIsectPtOnCurve const& placed)
{
  for (int j = 0; j < points.Size(); ++j)
    if (isect.EquivalentPoints(&points[j], &placed))
      return true;
  return false;
}

// Whether the curve crosses the seam side `e` of surface 2 within the same-point tolerance
// of the point's end there: the end's distance off the seam line over the sine at which the
// curve leaves it. A point of another line within the tolerance of the seam, where the curve
// runs close beside it, can lie several tolerances along the curve from the crossing (on a
// shallow bulge across a cylinder's seam, between two crossings 1.1e-4 apart, points 1.6e-5
// from a crossing lay 2.6e-7 off the seam).
bool CrossingAtPoint(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurveEnd const& end, BoxEnd const& e)
{
  RQ::Interval const& range = geometry->second.limits[e.dir];
  double const s = end.end.s[e.dir];
  double const speed = (e.dir == 0 ? end.su : end.sv).Magnitude();
  double const off = std::fabs(s - (e.minimum ? range.Min() : range.Max())) * speed;
  return off <= geometry->samePointTolerance * std::fabs(end.scaledDirection[e.dir]);
}

// The sides of surface 2's seam in the direction on which the curve lies a quarter or a
// sixteenth of `step` before and after the point (StepSidesOfSeam, the stepped points
// brought onto the curve by Newton's iteration with `onCurve`), where they are opposite:
// the curve crosses the seam at the point and comes back across it within the step, the
// step itself reading it on one side both ways. `stepped` is the step at which they were
// read. False, `sides` and `stepped` untouched, where neither step reads opposite sides.
bool SidesAcrossWithinStep(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                           unsigned char dir, double step, int sides[2], double* stepped, bool onCurve = false)
{
  for (double fraction : {0.25, 0.0625})
  {
    int within[2] = {0, 0};
    if (StepSidesOfSeam(geometry, point, false, dir, fraction * step, within, nullptr, onCurve) &&
        within[0] * within[1] < 0)
    {
      sides[0] = within[0];
      sides[1] = within[1];
      *stepped = fraction * step;
      return true;
    }
  }
  return false;
}

// A point of a line on a seam of a closed surface 2 whose curve crosses the seam at a
// grazing angle: within AlongSideCosine of the seam's direction, so classified as running
// along it, yet leaving it by more than SeamAlongSine (a curve on the seam leaves it by
// less), and lying on opposite sides of it a step before and after the point
// (SidesOfSeamBeyondRounding; a curve that touches the seam, or crosses it and comes back
// within the step, lies on one side). The curve has a stretch on each copy of the seam, one
// ending at the point and one starting there, as at a steeper crossing; taken as along the
// seam, its upper copy was left out and the stretch on that side ended nowhere. The end is
// classified across the seam instead, entering or leaving the copy it lies on, and the
// point keeps that copy's one way of joining (true). False, the point unchanged, for any
// other point. Opposite sides are refuted by the stepped points brought onto the curve by
// Newton's iteration (Refine_OntoCurve) lying both on one side beyond the rounding: near
// tangency the operands cross at so small an angle (a sine of 0.03) that the alternate
// projections leave a stepped point by the tangent, which passes from one side of the seam
// to the other where the curve touches it a short way off (a cylinder against a sphere
// whose seam's meridian runs through the loop's point at the equator, met by a line 2.7e-4
// below the touch: read as leaving the seam, the point could not start the curve above the
// line and the stretch through the touch was lost). The point is the crossing only where
// the curve crosses the seam within the same-point tolerance of it (CrossingAtPoint):
// beside a crossing within the step, a point of the stretch on one copy, classified as
// entering or leaving that copy, joined one way only, and the part of the stretch between
// it and the crossing itself was lost. Where the step reads the curve on one side both
// ways, the curve may cross at the point and come back within the step: the sides are read
// at a quarter and a sixteenth of it (SidesAcrossWithinStep), and refuted as above at the
// step that read them across (a loop's point at the equator of a sphere first, 2e-8 beyond
// a cylinder's seam, between two crossings of it 1.1e-5 above and below, a step 2.85e-5
// long: each crossing kept both copies joining both ways, and the hunt lost the loop).
// Refined points on one side both ways refute the crossing only where those at a quarter
// and a sixteenth of the step do not read it crossing back within the step: a loop 5
// across on a sphere of radius 811 crosses its seam twice 0.8 apart, and the step (4.6, a
// thousandth of the sphere's circumference) spans both crossings.
bool ClassifyGrazingSeamCrossing(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve* point)
{
  SurfSurfIsectSurfaceGeometry const& operand = geometry->second;
  SurfSurfIsectPtOnCurveEnd& end = point->end2;
  Side& side = end.sideClass;
  if (!geometry->twoSurfaces || !HasAlongClass(side) || side.sides == 0)
    return false;
  static BoxEnd const seamEnds[4] = {
    {1, true, Side::SideVMin}, {0, false, Side::SideUMax}, {1, false, Side::SideVMax}, {0, true, Side::SideUMin}};
  int crossings = 0;
  bool entering = false;
  for (BoxEnd const& e : seamEnds)
  {
    if (!(side.sides & e.bit))
      continue;
    if (!(e.dir == 0 ? operand.closedU : operand.closedV) || std::fabs(end.scaledDirection[e.dir]) <= SeamAlongSine)
      return false;
    unsigned char const dir = static_cast<unsigned char>(e.dir);
    if (!CrossingAtPoint(geometry, end, e))
      return false;
    double const step = SeamSideStep * operand.naturalLimits[dir].Width() * (dir == 0 ? end.su : end.sv).Magnitude();
    int sides[2] = {0, 0}, onCurve[2] = {0, 0};
    double stepped = step;
    if (!(step > 0.0) || !SidesOfSeamBeyondRounding(geometry, *point, false, dir, step, sides, &stepped))
      return false;
    bool const across =
      sides[0] * sides[1] < 0 ||
      (sides[0] * sides[1] > 0 && SidesAcrossWithinStep(geometry, *point, dir, step, sides, &stepped));
    if (!across)
      return false;
    if (StepSidesOfSeam(geometry, *point, false, dir, stepped, onCurve, nullptr, true) && LieOnOneSide(onCurve) &&
        !SidesAcrossWithinStep(geometry, *point, dir, stepped, sides, &stepped, true))
      return false;
    // Forwards the curve lies on the lower side of the range just above its minimum copy,
    // and on the upper side just below its maximum copy.
    entering = e.minimum ? sides[1] < 0 : sides[1] > 0;
    ++crossings;
  }
  if (crossings != 1)
    return false;
  side.inwardClass = entering ? Side::ClassAcross : Side::ClassNone;
  side.outwardClass = entering ? Side::ClassNone : Side::ClassAcross;
  if (entering)
    point->incomingSegment = SurfSurfIsectPtOnCurve::NoJoin;
  else
    point->outgoingSegment = SurfSurfIsectPtOnCurve::NoJoin;
  return true;
}

// A point of a line whose end on either surface lies within the same-point tolerance of a
// side that PreprocessSurface put round a pole of that surface (a cap a band wide cut off
// for the solver's sake), on that side or inside it in parameters, while the curve's
// tangent there passes the pole farther off than the side does, or nearer by less than the
// same-point tolerance with its entry and exit less than PassingCapChord tolerances apart
// (PassesPoleCap): the curve runs past the cap without entering it, or dips into it no
// deeper than the tolerance, all of it within the tolerance of the side. Where the band is
// a few tolerances only, such a point was classified as crossing the cap's side, could
// join one way alone and was left out of the box on its other side, whose curve then ended
// nowhere; a curve dipping into the cap 6e-8 deep has its two crossings of the side 1.8e-6
// apart, which the side's own line finds as one point crossing it one way. That end is
// classified against the limits reaching the pole instead, and the point joins as its
// other end allows (true); a box of the hunt reaching such a side of surface 1 sees the
// point as a box reaching the pole would (BoxReachingPassedPoleCap). False, the point
// unchanged, for any other point, a curve that enters the cap farther (its two crossings
// of the cap's side are found on that side's own line, each joining one way, and the hunt
// splits between them: SplitBetweenPoleCapCrossings). A dip up to the tolerance deep into a cap of radius 5e-6
// crosses the side up to 6.3e-6 apart, and a split line between the crossings met the
// curve inside the cap within the tolerance of the side: a third crossing there, which no
// part could pair (2080).
bool ClassifyPointPassingPoleCap(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve* point)
{
  if (point->incomingSegment != SurfSurfIsectPtOnCurve::NoJoin &&
      point->outgoingSegment != SurfSurfIsectPtOnCurve::NoJoin)
    return false;
  double const tolerance = geometry->samePointTolerance;
  // The limits each end is classified against: reaching the pole where it passes a cap.
  IntervalVector2D reaching[2] = {geometry->first.limits, geometry->second.limits};
  bool passing = false;
  for (int k = 0; k < 2; ++k)
  {
    SurfSurfIsectSurfaceGeometry const& operand = k == 0 ? geometry->first : geometry->second;
    SurfSurfIsectPtOnCurveEnd const& end = k == 0 ? point->end1 : point->end2;
    if (k == 1 && !geometry->twoSurfaces)
      continue;
    unsigned char dir = 0;
    int const capSide = OperandPoleCapSide(operand, end.sideClass.sides, &dir);
    if (!PassesPoleCap(operand, end, *point, capSide, dir, tolerance))
      continue;
    reaching[k] = BoxReachingPole(operand.limits, operand, capSide, dir);
    passing = true;
  }
  if (!passing)
    return false;
  SurfSurfIsectPtOnCurve classified = *point;
  classified.incomingSegment = classified.outgoingSegment = SurfSurfIsectPtOnCurve::NoSegment;
  if (!Classify_End(&classified.end1, reaching[0], tolerance, &classified) ||
      (geometry->twoSurfaces && !Classify_End(&classified.end2, reaching[1], tolerance, &classified)))
    return false;
  *point = classified;
  return true;
}

// Whether the point runs along the upper copy of the operand's seam in the direction: on
// that copy within the tolerance, classified along a side there, on surface 1 within
// SeamAlongSine of the seam's direction (a curve on the seam, found on both copies), on
// surface 2 nearer its direction than across it (both copies would be one point of surface
// 1, in whose parameters the hunt works).
bool RunsAlongUpperSeamCopy(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurve const& point,
                            bool onSurface1, unsigned char dir)
{
  SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry, onSurface1);
  SurfSurfIsectPtOnCurveEnd const& end = EndOn(&point, onSurface1);
  unsigned char const upper = dir == 0 ? Side::SideUMax : Side::SideVMax;
  if (!(dir == 0 ? operand.closedU : operand.closedV) || !(end.sideClass.sides & upper) ||
      !HasAlongClass(end.sideClass))
    return false;
  double const across = std::fabs(end.scaledDirection[dir]), along = std::fabs(end.scaledDirection[1 - dir]);
  return onSurface1 ? across <= SeamAlongSine : along > across;
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::PlaceSeamTouchOnItsSide(IsectProjPoint const& found,
                                                                  SurfSurfIsectPtOnCurve* point,
                                                                  double nearestOther) const
{
  if (!geometry_->twoSurfaces)
    return false;
  // A loop's extreme point may lie on a seam of each operand: placed on surface 1's copy
  // only, the point kept both copies of surface 2's seam, two points at one place of
  // surface 1 that the hunt's split lines, all running through that place, could not part.
  IsectProjPoint moved = found;
  bool placedAny = false;
  for (bool onSurface1 : {true, false})
  {
    SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry_, onSurface1);
    SurfSurfIsectPtOnCurveEnd const& end = EndOn(point, onSurface1);
    if (!HasAlongClass(end.sideClass))
      continue;
    double const du = std::fabs(end.scaledDirection[0]), dv = std::fabs(end.scaledDirection[1]);
    for (unsigned char dir = 0; dir < 2; ++dir)
    {
      bool const closed = dir == 0 ? operand.closedU : operand.closedV;
      unsigned char const low = dir == 0 ? Side::SideUMin : Side::SideVMin;
      unsigned char const high = dir == 0 ? Side::SideUMax : Side::SideVMax;
      bool const along = dir == 0 ? dv > du : du > dv;
      if (!closed || !along || !(end.sideClass.sides & (low | high)))
        continue;
      int const side = CurveSideOfSeam(geometry_, *point, onSurface1, dir, nearestOther);
      if (side == 0)
        continue;
      IsectProjPoint next = moved;
      IsectProjPointEnd& onOperand = onSurface1 ? next.end1 : next.end2;
      RQ::Interval const& range = operand.naturalLimits[dir];
      onOperand.s[dir] = side > 0 ? range.Max() : range.Min();
      SurfSurfIsectPtOnCurve placed;
      if (!CalcPtOnCurve(geometry_, next, &placed))
        return placedAny;
      *point = placed;
      moved = next;
      placedAny = true;
      break;
    }
  }
  return placedAny;
}

bool BezierSurfaceIntersectBezierSurface::CalcPtOnCurve(SurfSurfIsectGeometry const* geometry,
                                                        IsectProjPoint const& point, SurfSurfIsectPtOnCurve* result)
{
  *result = SurfSurfIsectPtOnCurve();
  result->end1.end = point.end1;
  result->end2.end = point.end2;
  result->gap = point.distance;
  result->point = point.end1.P;

  // The second operand is reached as a surface; a point on the plane is given the
  // plane's parameters of its foot when it has none yet.
  RQ::Surface const* const second = Inquire_SecondOperandSurface(geometry);
  if (!geometry->twoSurfaces && second)
  {
    IsectProjPointEnd& onPlane = result->end2.end;
    onPlane.entity = second;
    if (onPlane.ValidSDimension() != 2)
    {
      IsectProjPoint foot;
      if (second->Compute_CoordMinimumDistance(onPlane.P, nullptr, nullptr, &foot) != RQ::Error::No_errors)
        return false;
      onPlane.s[0] = foot.end1.s[0];
      onPlane.s[1] = foot.end1.s[1];
    }
  }
  if (!Evaluate_End(geometry->first.surface, &result->end1) || !Evaluate_End(second, &result->end2))
    return false;
  Direct_End(&result->end1, result->end2.normal, true, &result->degenerateDirection);
  Direct_End(&result->end2, result->end1.normal, false, &result->degenerateDirection);
  result->tangent = result->end1.tangent;

  if (!Classify_EndPassingPoleCap(geometry, geometry->first, &result->end1, result))
    return false;
  if (geometry->twoSurfaces && !Classify_EndPassingPoleCap(geometry, geometry->second, &result->end2, result))
    return false;
  if (result->end1.degenerateTangent || result->end2.degenerateTangent)
    return false;
  return !result->degenerateDirection;
}

bool BezierSurfaceIntersectBezierSurface::ClassifyPt(IsectProjPointEnd const& end, IntervalVector2D const& box,
                                                     double tolerance, unsigned char* sides)
{
  *sides = 0;
  return ClassifyInDirection(end, box, tolerance, 1, Side::SideVMin, Side::SideVMax, sides,
                             0.1 * box.V().Width()) &&
         ClassifyInDirection(end, box, tolerance, 0, Side::SideUMin, Side::SideUMax, sides,
                             0.1 * box.U().Width());
}

bool BezierSurfaceIntersectBezierSurface::ClassifyPtWithPartials(SurfSurfIsectPtOnCurveEnd const& end,
                                                                 IntervalVector2D const& box, double tolerance,
                                                                 unsigned char* sides)
{
  *sides = 0;
  // The parameter distance in which the partials cover twice the tolerance, kept between a
  // tenth and the whole of the box's width (a tenth for an end without partials).
  auto const reach = [&](short dir) {
    double const width = box[dir].Width();
    double const speed = (dir == 0 ? end.su : end.sv).Magnitude();
    double const covered = speed * width > 2.0 * tolerance ? 2.0 * tolerance / speed : width;
    return speed > 0.0 ? std::max(0.1 * width, covered) : 0.1 * width;
  };
  return ClassifyInDirection(end.end, box, tolerance, 1, Side::SideVMin, Side::SideVMax, sides, reach(1)) &&
         ClassifyInDirection(end.end, box, tolerance, 0, Side::SideUMin, Side::SideUMax, sides, reach(0));
}

bool BezierSurfaceIntersectBezierSurface::ClassifyPtAndVect(SurfSurfIsectPtOnCurveEnd const& end,
                                                            IntervalVector2D const& box, double tolerance,
                                                            SurfSurfIsectSideClass& side, bool* joinable,
                                                            bool reach)
{
  if (!(reach ? ClassifyPtWithPartials(end, box, tolerance, &side.sides)
              : ClassifyPt(end.end, box, tolerance, &side.sides)))
    return false;
  side.sides = static_cast<unsigned char>(side.sides & ~end.clippedCornerSide);
  side.inwardClass = Side::ClassNone;
  side.outwardClass = Side::ClassNone;
  static BoxEnd const boxEnds[4] = {
    {1, true, Side::SideVMin}, {0, false, Side::SideUMax}, {1, false, Side::SideVMax}, {0, true, Side::SideUMin}};
  for (BoxEnd const& e : boxEnds)
  {
    if (!(side.sides & e.bit))
      continue;
    // The component along the side is the one of the other parameter.
    if (std::fabs(end.scaledDirection[1 - e.dir]) > BezierSurfaceIntersectBezierSurface::AlongSideCosine)
    {
      if (side.inwardClass != Side::ClassAcross)
        side.inwardClass = Side::ClassAlong;
      if (side.outwardClass != Side::ClassAcross)
        side.outwardClass = Side::ClassAlong;
      continue;
    }
    double const across = end.parameterDirection[e.dir];
    bool const leaving = e.minimum ? across < 0.0 : across > 0.0;
    bool const entering = e.minimum ? across > 0.0 : across < 0.0;
    if (leaving)
      side.outwardClass = Side::ClassAcross;
    if (entering)
      side.inwardClass = Side::ClassAcross;
  }
  joinable[0] = side.inwardClass != Side::ClassAcross;
  joinable[1] = side.outwardClass != Side::ClassAcross;
  return joinable[0] || joinable[1];
}

bool BezierSurfaceIntersectBezierSurface::ClassifyPtClippingLimitsCorner(SurfSurfIsectPtOnCurveEnd* end,
                                                                        IntervalVector2D const& limits,
                                                                        double tolerance, bool* joinable)
{
  if (end->clippedCornerSide != 0)
    return false;
  SurfSurfIsectSideClass side;
  bool both[2] = {false, false};
  // Outside the limits, or joinable one way already: no corner to resolve.
  if (!ClassifyPt(end->end, limits, tolerance, &side.sides) || CountSides(side.sides) != 2 ||
      ClassifyPtAndVect(*end, limits, tolerance, side, both))
    return false;
  // Two sides of one direction would be a range narrower than the tolerance: not a corner.
  unsigned char const uSides = Side::SideUMin | Side::SideUMax;
  unsigned char const vSides = Side::SideVMin | Side::SideVMax;
  unsigned char const uSide = side.sides & uSides, vSide = side.sides & vSides;
  if (uSide == 0 || vSide == 0)
    return false;
  // The side that the point lies on exactly in parameters is the one it was found on, and
  // crosses; the other one lies within the tolerance only.
  bool const onU = end->end.s[0] == ((uSide & Side::SideUMin) ? limits.U().Min() : limits.U().Max());
  bool const onV = end->end.s[1] == ((vSide & Side::SideVMin) ? limits.V().Min() : limits.V().Max());
  if (onU == onV)
    return false;
  // The other side's crossing, along the curve's direction from the end: within the
  // tolerance of the corner it is a corner point too, and the stretch across the corner no
  // longer than about twice the tolerance is one point (the curve through the corner).
  short const along = onU ? 1 : 0;
  double const corner = along == 0 ? ((uSide & Side::SideUMin) ? limits.U().Min() : limits.U().Max())
                                   : ((vSide & Side::SideVMin) ? limits.V().Min() : limits.V().Max());
  double const offset = std::fabs(end->end.s[along] - corner) * (along == 0 ? end->su : end->sv).Magnitude();
  double const run = std::fabs(end->scaledDirection[along]);
  double const rise = std::fabs(end->scaledDirection[1 - along]);
  if (!(offset * rise > tolerance * run))
    return false;
  end->clippedCornerSide = onU ? vSide : uSide;
  if (!ClassifyPtAndVect(*end, limits, tolerance, side, both))
  {
    end->clippedCornerSide = 0;
    return false;
  }
  end->sideClass = side;
  joinable[0] = both[0];
  joinable[1] = both[1];
  return true;
}

bool BezierSurfaceIntersectBezierSurface::SurfVectScaleByPartials(Vector2D& direction, Vector3D const* partials)
{
  direction[0] *= partials[0].Magnitude();
  direction[1] *= partials[1].Magnitude();
  double const eps = RQ::Tolerance::DivideByZero_;
  double const length = direction.Magnitude();
  if (length <= eps * eps)
    return false;
  direction[0] /= length;
  direction[1] /= length;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::IConstParmCrv(double parameter, unsigned char direction,
                                                        IntervalVector2D const& box1, IntervalVector2D const& box2,
                                                        bool onSurface1,
                                                        RQ::Array<SurfSurfIsectPtOnCurve>* points) const
{
  points->Clear();
  bool const lineOnFirst = onSurface1 || !geometry_->twoSurfaces;
  RQ::Surface const* const lineSurface = Operand(geometry_, lineOnFirst).surface;
  RQ::BSplineSurface const* const other = RQ::BSplineSurface::Downcast(Operand(geometry_, !lineOnFirst).surface);
  IntervalVector2D const& lineBox = lineOnFirst ? box1 : box2;
  IntervalVector2D const& otherBox = lineOnFirst ? box2 : box1;
  short const along = direction == 0 ? 1 : 0;
  RQ::Interval const range = lineBox[along];
  bool const withPlane = !geometry_->twoSurfaces;
  RQ::UnparameterizedPlane plane;
  if (!lineSurface || (withPlane ? !Inquire_PlaneOperand(geometry_, &plane) : !other))
    return false;

  RQ::Curve* made = nullptr;
  if (lineSurface->Internal_Create_CurveFromIsoparameter(parameter, direction, &range, 0.0, &made, nullptr) !=
      RQ::Error::No_errors)
    return false;
  RQ::BSplineCurve const* const line = RQ::BSplineCurve::Downcast(made);
  RQ::Array<IsectProjPoint> found;
  bool intersected = false;
  if (line && withPlane)
    intersected = BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, line, &range, &found) ==
                  RQ::Error::No_errors;
  else if (line)
    intersected = BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(other, line, &otherBox, &range,
                                                                                   &found) == RQ::Error::No_errors;
  if (!intersected)
  {
    if (made)
      made->Delete();
    return false;
  }
  IsectProjPoint::Array_Sort(found, true);

  double const tolerance = geometry_->samePointTolerance;
  for (int k = 0; k < found.Size(); ++k)
  {
    IsectProjPoint point = found[k];
    // The curve end becomes a point of the line's surface.
    IsectProjPointEnd& onLine = point.end2;
    double const t = onLine.s[0];
    onLine.entity = lineSurface;
    onLine.s[direction] = parameter;
    onLine.s[along] = t;
    if (lineOnFirst)
      point.SwapEnds();
    unsigned char sides = 0;
    if (!ClassifyPt(point.end1, box1, tolerance, &sides))
      continue;
    if (geometry_->twoSurfaces && !ClassifyPt(point.end2, box2, tolerance, &sides))
      continue;
    SurfSurfIsectPtOnCurve result;
    if (!CalcPtOnCurve(geometry_, point, &result))
      continue;
    ClassifyPointPassingPoleCap(geometry_, &result);
    // A curve that touches a seam is kept on the seam's copy on its own side; one that
    // crosses a seam of surface 2 at a grazing angle keeps both copies, each joining one way;
    // one along the seam keeps the lower copy only, and a point found on the upper copy
    // alone is moved onto the lower one. A point kept on its side of a seam of surface 1
    // can cross a seam of surface 2 there too, and its copies of that seam still join one
    // way each: where a loop's extreme point on surface 2 lies a fraction of the tolerance
    // beyond its seam, the loop crosses that seam twice a short way apart, both crossings
    // within the tolerance of surface 1's seam that the loop touches between them. With
    // each copy of a crossing joining both ways, the hunt split through one copy and then
    // through the other at the same parameter, by then a side of the box, where no split
    // can be made, and dropped every box that held the loop (a sphere first, touched at
    // its equator by a cylinder whose seam the loop crossed 5.7e-5 above and below it).
    if (PlaceSeamTouchOnItsSide(point, &result, NearestOtherCrossing(found, k)))
    {
      ClassifyGrazingSeamCrossing(geometry_, &result);
      if (!SeamTouchAlreadyPlaced(*this, *points, result))
        points->Append(result);
    }
    else if (ClassifyGrazingSeamCrossing(geometry_, &result) || !PointTangentToUpperSeamBoundary(&result) ||
             (!LowerSeamCopyAmong(found, k) && PointOnLowerSeamCopy(point, &result)))
      points->Append(result);
  }
  made->Delete();
  return true;
}

bool BezierSurfaceIntersectBezierSurface::EquivalentPoints(SurfSurfIsectPtOnCurve const* a,
                                                           SurfSurfIsectPtOnCurve const* b) const
{
  double const tolerance = geometry_->samePointTolerance;
  return a->point.Distance(b->point) < 2.0 * tolerance && !SeamPair(a, b, true) && !SeamPair(a, b, false);
}

bool BezierSurfaceIntersectBezierSurface::SameSeamTouch(SurfSurfIsectPtOnCurve const* a,
                                                        SurfSurfIsectPtOnCurve const* b) const
{
  // A curve touching a seam meets it at a grazing angle, so that where along the seam a
  // line finds the touch is known only to about the square root of the solver's accuracy:
  // the lines on the two copies of the seam find it a few same-point tolerances apart.
  // Found that far along the seam from the touch itself, the tangent of a small loop,
  // which turns sharply there, already leans off the seam's direction by several times
  // SeamAlongSine at each find (7e-6 at 2.8e-4 from the touch of a loop some 20 across):
  // what counts is how far the curve leaves the seam over the span between the finds, no
  // farther than a curve within SeamAlongSine of the seam's direction leaves it over the
  // whole SeamTouchSpan. Nearer than twice the tolerance the finds are one point already,
  // unless they lie on the two copies of a seam of surface 2 (EquivalentPoints): those
  // are one touch only where the curve runs within SeamAlongSine of surface 1's seam.
  double const tolerance = geometry_->samePointTolerance;
  SurfSurfIsectSurfaceGeometry const& operand = geometry_->first;
  RQ::Surface const* const other = geometry_->second.surface;
  double const span = a->point.Distance(b->point);
  if (!geometry_->twoSurfaces || !operand.surface || !other || !(span < SeamTouchSpan * tolerance))
    return false;
  double const leaning = span < 2.0 * tolerance ? SeamAlongSine : SeamAlongSine * SeamTouchSpan * tolerance / span;
  static BoxEnd const seamEnds[4] = {
    {0, true, Side::SideUMin}, {0, false, Side::SideUMax}, {1, true, Side::SideVMin}, {1, false, Side::SideVMax}};
  for (BoxEnd const& e : seamEnds)
  {
    unsigned char const dir = static_cast<unsigned char>(e.dir);
    if (!(dir == 0 ? operand.closedU : operand.closedV))
      continue;
    bool touches = true;
    for (SurfSurfIsectPtOnCurve const* p : {a, b})
    {
      Side const& side = p->end1.sideClass;
      touches = touches && (side.sides & e.bit) && side.inwardClass == Side::ClassAlong &&
                side.outwardClass == Side::ClassAlong && std::fabs(p->end1.scaledDirection[dir]) <= leaning;
    }
    if (!touches)
      continue;
    double s[2] = {0.0, 0.0};
    s[dir] = e.minimum ? operand.limits[dir].Min() : operand.limits[dir].Max();
    s[1 - dir] = 0.5 * (a->end1.end.s[1 - dir] + b->end1.end.s[1 - dir]);
    Vector3D middle;
    IsectProjPoint foot;
    if (operand.surface->Evaluate(Vector2D(s[0], s[1]), middle) != RQ::Error::No_errors ||
        other->Compute_CoordMinimumDistance(middle, nullptr, nullptr, &foot) != RQ::Error::No_errors)
      continue;
    if (foot.end1.P.Distance(middle) <= tolerance)
      return true;
  }
  return false;
}

bool BezierSurfaceIntersectBezierSurface::SeamPair(SurfSurfIsectPtOnCurve const* a, SurfSurfIsectPtOnCurve const* b,
                                                   bool onSurface1) const
{
  SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry_, onSurface1);
  unsigned char const sa = EndOn(a, onSurface1).sideClass.sides;
  unsigned char const sb = EndOn(b, onSurface1).sideClass.sides;
  auto const opposite = [sa, sb](unsigned char low, unsigned char high) {
    return ((sa & high) && (sb & low)) || ((sa & low) && (sb & high));
  };
  bool const seam = (operand.closedU && opposite(Side::SideUMin, Side::SideUMax)) ||
                    (operand.closedV && opposite(Side::SideVMin, Side::SideVMax));
  if (seam)
    return a->point.Distance(b->point) < 2.0 * geometry_->samePointTolerance;
  return VirtualSeamPair(a, b, onSurface1);
}

bool BezierSurfaceIntersectBezierSurface::VirtualSeamPair(SurfSurfIsectPtOnCurve const* a,
                                                          SurfSurfIsectPtOnCurve const* b, bool onSurface1) const
{
  if (!onSurface1 && !geometry_->twoSurfaces)
    return false;
  bool const oneCannotStart = (a->outgoingSegment == SurfSurfIsectPtOnCurve::NoJoin) !=
                              (b->outgoingSegment == SurfSurfIsectPtOnCurve::NoJoin);
  bool const oneCannotEnd = (a->incomingSegment == SurfSurfIsectPtOnCurve::NoJoin) !=
                            (b->incomingSegment == SurfSurfIsectPtOnCurve::NoJoin);
  if (!oneCannotStart || !oneCannotEnd)
    return false;
  double const tolerance = geometry_->samePointTolerance;
  if (a->point.Distance(b->point) > 2.0 * tolerance)
    return false;
  RQ::Surface const* const surface = Operand(geometry_, onSurface1).surface;
  if (!surface)
    return false;
  double length = 0.0;
  surface->Compute_DistanceBetweenParameters(Parameters(EndOn(a, onSurface1).end),
                                             Parameters(EndOn(b, onSurface1).end), &length);
  return length > 4.0 * tolerance;
}

bool BezierSurfaceIntersectBezierSurface::PointTangentToUpperSeamBoundary(SurfSurfIsectPtOnCurve const* point) const
{
  for (bool onSurface1 : {true, false})
    for (unsigned char dir = 0; dir < 2; ++dir)
      if (RunsAlongUpperSeamCopy(geometry_, *point, onSurface1, dir))
        return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::LowerSeamCopyAmong(RQ::Array<IsectProjPoint> const& found, int k) const
{
  double const near = 2.0 * geometry_->samePointTolerance;
  RQ::Vector3D const& p = found[k].end1.P;
  for (int j = 0; j < found.Size(); ++j)
    if (j != k && found[j].end1.P.Distance(p) < near)
      return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::PointOnLowerSeamCopy(IsectProjPoint point,
                                                               SurfSurfIsectPtOnCurve* result) const
{
  for (bool onSurface1 : {true, false})
  {
    SurfSurfIsectSurfaceGeometry const& operand = Operand(geometry_, onSurface1);
    IsectProjPointEnd& end = onSurface1 ? point.end1 : point.end2;
    for (unsigned char dir = 0; dir < 2; ++dir)
      if (RunsAlongUpperSeamCopy(geometry_, *result, onSurface1, dir))
        end.s[dir] = operand.limits[dir].Min();
  }
  SurfSurfIsectPtOnCurve lower;
  if (!CalcPtOnCurve(geometry_, point, &lower) || PointTangentToUpperSeamBoundary(&lower))
    return false;
  *result = lower;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::PtOnCurveAlreadyExists(SurfSurfIsectPtOnCurve const* point,
                                                                 int* index) const
{
  for (int k = 0; k < points_.Size(); ++k)
    if (EquivalentPoints(&points_[k], point))
    {
      *index = k;
      return true;
    }
  *index = -1;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::PtOnCurveExistsRunningSameWay(SurfSurfIsectPtOnCurve const* point) const
{
  for (int k = 0; k < points_.Size(); ++k)
    if (EquivalentPoints(&points_[k], point) && !(points_[k].tangent.DotProduct(point->tangent) < 0.0))
      return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::CreaseCornerEnds(SurfSurfIsectPtOnCurve const& p, unsigned char dir,
                                                           double crease, SurfSurfIsectCreaseCorner* corner) const
{
  SurfSurfIsectCreasePiece pieces[2];
  if (!CreasePiecesAt(p, dir, crease, pieces) || pieces[0].leaving == pieces[1].leaving)
    return false;
  for (SurfSurfIsectPtOnCurve* end : {&corner->arriving, &corner->leaving})
  {
    SurfSurfIsectCreasePiece const& piece = pieces[(end == &corner->leaving) == pieces[1].leaving ? 1 : 0];
    *end = p;
    end->end2.su = piece.su;
    end->end2.sv = piece.sv;
    end->end2.normal = piece.normal;
    bool degenerate = false;
    Direct_End(&end->end1, end->end2.normal, true, &degenerate);
    Direct_End(&end->end2, end->end1.normal, false, &degenerate);
    if (degenerate || end->end1.degenerateTangent || end->end2.degenerateTangent)
      return false;
    end->tangent = end->end1.tangent;
    end->incomingSegment = end->outgoingSegment = SurfSurfIsectPtOnCurve::NoSegment;
  }
  return true;
}

SurfSurfIsectPtOnCurve const& BezierSurfaceIntersectBezierSurface::PointSeenFromBox(
  int point, IntervalVector2D const& box1, SurfSurfIsectPtOnCurve* scratch) const
{
  SurfSurfIsectPtOnCurve const& p = points_[point];
  RQ::Surface const* const surface = geometry_->first.surface;
  SurfSurfIsectSheetSide const* const sheet = geometry_->secondSheet;
  bool const sheetCreased = sheet && sheet->Creased() && geometry_->twoSurfaces;
  if (!surface || (creases_[0].IsEmpty() && creases_[1].IsEmpty() && !sheetCreased))
    return p;
  IntervalVector2D const& natural = geometry_->first.naturalLimits;
  double const kt = geometry_->first.knotTolerance;
  double s[2] = {p.end1.end.s[0], p.end1.end.s[1]};
  bool moved = false;
  for (short dir = 0; dir < 2; ++dir)
  {
    // Far enough into the piece that the evaluation takes it, near enough that its
    // partials are those at the joint.
    double const nudge = std::max(kt, 1e-9 * natural[dir].Width());
    for (double const crease : creases_[dir])
    {
      if (!(std::fabs(s[dir] - crease) <= kt))
        continue;
      if (box1[dir].Min() == crease)
        s[dir] = crease + nudge;
      else if (box1[dir].Max() == crease)
        s[dir] = crease - nudge;
      else
        continue;
      moved = true;
      break;
    }
  }
  // End 2 on a crease of the sheet: a corner of the curve.
  unsigned char creaseDirection = 0;
  double crease = 0.0;
  bool const corner = sheetCreased && sheet->CreaseAt(Vector2D(p.end2.end.s[0], p.end2.end.s[1]),
                                                      geometry_->second.knotTolerance, &creaseDirection, &crease);
  if (!moved && !corner)
    return p;
  SurfSurfIsectPtOnCurve seen = p;
  if (moved)
  {
    Vector3D S;
    if (surface->Evaluate_Normal(Vector2D(s[0], s[1]), S, seen.end1.su, seen.end1.sv, seen.end1.normal) !=
        RQ::Error::No_errors)
      return p;
  }
  if (corner && SheetPieceSeenFromBox(seen, box1, &seen.end2))
    moved = true;
  if (!moved)
    return p;

  bool degenerate = false;
  Direct_End(&seen.end1, seen.end2.normal, true, &degenerate);
  Direct_End(&seen.end2, seen.end1.normal, false, &degenerate);
  if (degenerate || seen.end1.degenerateTangent || seen.end2.degenerateTangent)
    return p;
  seen.tangent = seen.end1.tangent;
  // A link that the point's classification against the searched limits closed is opened
  // where the directions of the piece inside the box join that way: the curve can turn at
  // the crease, and on the piece below it may leave a side of the limits (a seam of surface
  // 2 it comes within the tolerance of there) that on the piece inside the box it does not.
  // Links closed otherwise (a grazing crossing of a seam joining one way) stay closed.
  double const tolerance = geometry_->samePointTolerance;
  auto const classified = [&](SurfSurfIsectPtOnCurve point, SurfSurfIsectPtOnCurve* links) {
    point.incomingSegment = point.outgoingSegment = SurfSurfIsectPtOnCurve::NoSegment;
    bool const ok = Classify_End(&point.end1, geometry_->first.limits, tolerance, &point) &&
                    (!geometry_->twoSurfaces || Classify_End(&point.end2, geometry_->second.limits, tolerance, &point));
    *links = point;
    return ok;
  };
  SurfSurfIsectPtOnCurve own, inside;
  if (classified(p, &own) && classified(seen, &inside))
  {
    int const noJoin = SurfSurfIsectPtOnCurve::NoJoin;
    if (p.incomingSegment == noJoin && own.incomingSegment == noJoin && inside.incomingSegment != noJoin)
      seen.incomingSegment = SurfSurfIsectPtOnCurve::NoSegment;
    if (p.outgoingSegment == noJoin && own.outgoingSegment == noJoin && inside.outgoingSegment != noJoin)
      seen.outgoingSegment = SurfSurfIsectPtOnCurve::NoSegment;
  }
  *scratch = seen;
  return *scratch;
}

bool BezierSurfaceIntersectBezierSurface::AddPtOnCurveToDatabase(SurfSurfIsectPtOnCurve const* point, int* index)
{
  *index = points_.Size();
  points_.Append(*point);
  return true;
}
