// BSplineExtender: the control points of extension pieces (linear and exact), their fold
// and runaway checks, and the prediction of the new limit that reaches a point or box.
#include "rq/bspline/BSplineExtender.h"

#include <algorithm>
#include <cmath>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Quadrilateral.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BezierStack.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"

using namespace RQ;

namespace
{

// The code of a failed check for the kind of this B-spline.
Error KindCode(BSpline const* spline)
{
  return spline->numIndepVars == BSpline::TwoIndepVars ? Error::Unextendable_surface
                                                       : Error::Unextendable_curve;
}

// Control point `row` along dir of strip `strip`, homogeneous.
Vector4D StripPoint4D(BSpline const* spline, short dir, int row, int strip)
{
  // For dir 0 the row is the first control point index and the strip the second; for dir 1 they
  // swap. Callers can then walk rows and strips the same way in both directions, and a curve is
  // simply dir 0 with strip 0.
  Vector4D p;
  if (dir == 0)
    spline->Inquire_ControlPoint4D(row, strip, p);
  else
    spline->Inquire_ControlPoint4D(strip, row, p);
  return p;
}

Vector3D StripPoint(BSpline const* spline, short dir, int row, int strip)
{
  return StripPoint4D(spline, dir, row, strip).CreateVector3D();
}

Vector3D Minus(Vector3D const& a, Vector3D const& b)
{
  return Vector3D::Combine(a, 1.0, b, -1.0);
}

// The number of strips that cross dir. A curve counts as one strip, so the loops over strips below
// serve curves and surfaces alike.
int OtherCount(BSpline const* spline, short dir)
{
  return spline->numIndepVars == BSpline::TwoIndepVars ? spline->numControlPoints[1 - dir] : 1;
}

// The length of the end knot span of dir at the chosen end.
double EndSpan(BSpline const* spline, short dir, bool atStart)
{
  // Control point n - 1 - p is the first of the last p + 1 points, those of the last piece. With 7
  // control points and degree 3 it is point 3, and points 3 to 6 shape the end span.
  int const n = spline->numControlPoints[dir];
  int const p = spline->degree[dir];
  int const k = spline->ControlPointIndex_Compute_KnotIndex(dir, atStart ? 0 : n - 1 - p);
  return spline->Inquire_Knot(k + 1, dir) - spline->Inquire_Knot(k, dir);
}

// The two rows of the end leg: b and b + 1.
int EndLegRow(BSpline const* spline, short dir, bool atStart)
{
  // Row b + 1 minus row b always runs along the rising parameter, at the start as well as at the
  // end. The end row itself is b at the start and b + 1 at the end.
  return atStart ? 0 : spline->numControlPoints[dir] - 2;
}

} // namespace

// Writes two rows of ext in this strip: the join row, which takes the spline's end point unchanged
// so that the two meet, and the row next to it, which carries the end tangent on. The knots of ext
// must be set beforehand, since the length of the step is derived from them. The weight test comes
// before both writes, so a strip that fails it is left as it was.
Error BSplineExtender::BSpline_Compute_CPStripExtension(BSpline const* spline, short dir, int strip,
                                                        bool atStart, BSpline* ext)
{
  int const n = spline->numControlPoints[dir];
  int const ne = ext->numControlPoints[dir];
  Vector4D const P0 = StripPoint4D(spline, dir, atStart ? 0 : n - 1, strip);
  Vector4D const P1 = StripPoint4D(spline, dir, atStart ? 1 : n - 2, strip);
  double const w1 = P1.W();
  Vector3D const C0 = P0.CreateVector3D();
  Vector3D const C1 = P1.CreateVector3D();
  // Mirrors the inner neighbour through the end point: with C0 at x = 10 and C1 at x = 8 the
  // mirrored point lies at x = 12.
  Vector3D const reflected = Vector3D::Combine(C0, 2.0, C1, -1.0);
  // The mirrored point takes the neighbour's weight, and its coordinates are multiplied by it to
  // be homogeneous again. For a weight at or below the minimum the factor is 1, because
  // multiplying by a value near 0 would wipe out the coordinates.
  double const f = w1 > Tolerance::MinRationalWeight ? w1 : 1.0;
  Vector4D const R(reflected.X() * f, reflected.Y() * f, reflected.Z() * f, w1);

  // The step along the leg P0 to R is the ratio of the knot spans times the ratio of the degrees,
  // which keeps the end derivative. With unit weights, a cubic with end span 2 and a linear ext of
  // span 1 give e = 0.5 and A = 3, so Q lies 1.5 legs beyond P0. Both derivatives are then 1.5
  // times the leg.
  double const e = (ext->Inquire_Knot(1, dir) - ext->Inquire_Knot(0, dir)) / EndSpan(spline, dir, atStart);
  double const A = static_cast<double>(spline->degree[dir]) / static_cast<double>(ext->degree[dir]);
  Vector4D const Q = Vector4D::Combine(P0, 1.0 - e * A, R, e * A);
  // A long step can push the weight below the minimum even if both inputs are positive: weights 1
  // and 0.5 with e * A = 3 give -2 + 1.5 = -0.5.
  if (Q.W() < Tolerance::MinRationalWeight)
    return Error::Invalid_weight;

  // An extension at the start comes before the spline in parameter, so it joins with its last row;
  // one at the end joins with its first.
  int const joinRow = atStart ? ne - 1 : 0;
  int const nextRow = atStart ? ne - 2 : 1;
  auto assign = [&](int row, Vector4D const& point) {
    return dir == 0 ? ext->Assign_ControlPoint4D(row, strip, point) : ext->Assign_ControlPoint4D(strip, row, point);
  };
  Error error = assign(joinRow, P0);
  if (error == Error::No_errors)
    error = assign(nextRow, Q);
  return error;
}

// Fills ext strip by strip and checks the shape only once every strip is written, as the surface
// check compares neighbouring strips. On an error ext keeps the strips already written, so its
// contents count only after No_errors.
Error BSplineExtender::BSpline_Compute_Extension(BSpline const* spline, short dir, bool atStart, BSpline* ext)
{
  int const m = OtherCount(spline, dir);
  for (int s = 0; s < m; ++s)
  {
    Error const error = BSpline_Compute_CPStripExtension(spline, dir, s, atStart, ext);
    if (error != Error::No_errors)
      return error;
  }
  return BSpline_Check_ExtensionGeometry(spline, dir, atStart, ext);
}

// Continues the end piece itself instead of its tangent: a copy of it is split at the knots of
// ext, and the part between them becomes the only piece filled in ext. The knots of ext must
// therefore be set before the call.
Error BSplineExtender::BSplineCurve_Compute_Extrapolation(BSpline const* spline, bool atStart, BSpline* ext)
{
  BezierStack stack(BSpline::OneIndepVar, 1, spline->degree[0], 0, spline->numCoordinates, spline->rational);
  BSplineInterval* W = stack.Inquire_Piece(0);
  BSplineInterval* S = stack.Inquire_Scratch();
  double const k0 = ext->Inquire_Knot(0, 0);
  double const k1 = ext->Inquire_Knot(1, 0);
  BSplineInterval const* end = spline->Inquire_Interval(atStart ? 0 : spline->Inquire_NumIntervals(0) - 1, 0);
  BezierSegment::Copy(end, W);
  // The first split stretches the piece to the far knot, the second trims it at the join. At the
  // end, a last piece over [2, 3] with k0 = 3 and k1 = 4 becomes [2, 4] and then [3, 4]. At the
  // start the sides are mirrored, so the other half is kept each time.
  if (atStart)
  {
    BezierSegment::Split(W, k0, S, W);
    BezierSegment::Split(W, k1, W, S);
  }
  else
  {
    BezierSegment::Split(W, k1, W, S);
    BezierSegment::Split(W, k0, S, W);
  }
  BezierSegment::Copy(W, ext->Inquire_Interval(0, 0));
  ext->Reset_ExtentBox();
  return Error::No_errors;
}

// The curve method applied to each piece along the extended edge. Piece i of ext comes from piece
// i of the spline's first or last row of pieces, so both must be divided alike in the other
// direction.
Error BSplineExtender::BSplineSurface_Compute_Extrapolation(BSpline const* spline, short dir, bool atStart,
                                                            BSpline* ext)
{
  BezierStack stack(BSpline::TwoIndepVars, 1, spline->degree[0], spline->degree[1], spline->numCoordinates,
                    spline->rational);
  BSplineInterval* W = stack.Inquire_Piece(0);
  BSplineInterval* S = stack.Inquire_Scratch();
  double const k0 = ext->Inquire_Knot(0, dir);
  double const k1 = ext->Inquire_Knot(1, dir);
  short const other = static_cast<short>(1 - dir);
  int const f = atStart ? 0 : spline->Inquire_NumIntervals(dir) - 1;
  int const pieces = ext->Inquire_NumIntervals(other);
  for (int i = 0; i < pieces; ++i)
  {
    BSplineInterval const* end = dir == 0 ? spline->Inquire_Interval(f, i) : spline->Inquire_Interval(i, f);
    BezierPatch::Copy(end, W);
    if (atStart)
    {
      BezierPatch::Split(W, k0, dir, S, W);
      BezierPatch::Split(W, k1, dir, W, S);
    }
    else
    {
      BezierPatch::Split(W, k1, dir, W, S);
      BezierPatch::Split(W, k0, dir, S, W);
    }
    BezierPatch::Copy(W, dir == 0 ? ext->Inquire_Interval(0, i) : ext->Inquire_Interval(i, 0));
  }
  ext->Reset_ExtentBox();
  return Error::No_errors;
}

Error BSplineExtender::BSpline_Compute_Extrapolation(BSpline const* spline, short dir, bool atStart, BSpline* ext)
{
  Error const error = spline->numIndepVars == BSpline::TwoIndepVars
                          ? BSplineSurface_Compute_Extrapolation(spline, dir, atStart, ext)
                          : BSplineCurve_Compute_Extrapolation(spline, atStart, ext);
  if (error != Error::No_errors)
    return error;
  return BSpline_Check_ExtensionGeometry(spline, dir, atStart, ext);
}

// The fold test runs first, so its error wins when a control point has also run away or lost its
// weight.
Error BSplineExtender::BSpline_Check_ExtensionGeometry(BSpline const* spline, short dir, bool atStart,
                                                       BSpline const* ext)
{
  if (!BSpline_Check_FoldedExtension(spline, dir, atStart, ext))
    return KindCode(spline);
  return BSpline_Check_ExtensionControlPoints(dir, atStart, ext);
}

// Compares each leg of ext with the spline's end leg D in the same strip. A leg fails if it is no
// longer than the same-point tolerance, turns more than 90 degrees from D, or differs in length
// from the first leg of ext by more than a factor of 5.
bool BSplineExtender::BSpline_Check_FoldedExtension(BSpline const* spline, short dir, bool atStart,
                                                    BSpline const* ext)
{
  double const SP = Tolerance::SamePoint_;
  int const m = OtherCount(spline, dir);
  int const b = EndLegRow(spline, dir, atStart);
  int const ne = ext->numControlPoints[dir];
  for (int s = 0; s < m; ++s)
  {
    Vector3D const D = Minus(StripPoint(spline, dir, b + 1, s), StripPoint(spline, dir, b, s));
    // A collapsed end leg has no direction to compare with. That fails a lone strip or an inner
    // one, while the first and last strips of several are passed over.
    if (D.Magnitude() <= SP)
    {
      if (m == 1)
        return false;
      if (s == 0 || s == m - 1)
        continue;
      return false;
    }
    double firstLength = 0.0;
    for (int j = 1; j < ne; ++j)
    {
      Vector3D const G = Minus(StripPoint(ext, dir, j, s), StripPoint(ext, dir, j - 1, s));
      double const L = G.Magnitude();
      if (L <= SP)
        return false;
      if (G.IncludedAngle(D) > 90.0)
        return false;
      if (j == 1)
      {
        firstLength = L;
        continue;
      }
      // Each leg is measured against the first leg of ext, not against its neighbour: lengths 1, 3
      // and 6 fail at the end because 6 / 1 exceeds 5. Neither length can be 0 here, as short legs
      // were refused above. A linear ext has a single leg and never gets this far.
      double const r = atStart ? firstLength / L : L / firstLength;
      if (r > 5.0 || r < 0.2)
        return false;
    }
  }
  if (spline->numIndepVars == BSpline::TwoIndepVars)
    return BSplineSurface_Check_FoldedExtension(spline, dir, atStart, ext);
  return true;
}

// Looks across the strips, which the leg test can't do: each leg of ext between neighbouring
// strips is compared with the matching leg T of the spline's end row, and the cells between rows
// are tested for collapse.
bool BSplineExtender::BSplineSurface_Check_FoldedExtension(BSpline const* spline, short dir, bool atStart,
                                                           BSpline const* ext)
{
  double const SP = Tolerance::SamePoint_;
  int const n = spline->numControlPoints[dir];
  int const m = spline->numControlPoints[1 - dir];
  if (m < 2)
    return true;
  int const r0 = atStart ? 0 : n - 1;
  int const r1 = atStart ? 1 : n - 2;
  int const ne = ext->numControlPoints[dir];
  for (int i = 1; i < m; ++i)
  {
    int const d = i - 1;
    Vector3D const A = StripPoint(spline, dir, r0, d);
    Vector3D const B = StripPoint(spline, dir, r0, i);
    Vector3D const C = StripPoint(spline, dir, r1, d);
    Vector3D const E = StripPoint(spline, dir, r1, i);
    Vector3D const T = Minus(B, A);
    double const H = T.Magnitude();
    // T is the yardstick for the angle and the length ratio below, so a collapsed leg in the end
    // row fails at once.
    if (SP >= H)
      return false;
    // An outer strip whose end leg has collapsed was passed over by the leg test, so the cells
    // beside it skip the corner angle test too.
    bool const corner = (i == 1 && A.Distance(C) <= SP) || (i == m - 1 && B.Distance(E) <= SP);
    for (int j = 0; j < ne; ++j)
    {
      Vector3D const X = StripPoint(ext, dir, j, d);
      Vector3D const Y = StripPoint(ext, dir, j, i);
      Vector3D const V = Minus(Y, X);
      double const length = V.Magnitude();
      // Too short for a dependable angle, such a leg fails only if it points against T.
      if (length <= SP)
      {
        if (V.DotProduct(T) < 0.0)
          return false;
        continue;
      }
      if (V.IncludedAngle(T) > 45.0 || length / H > 10.0)
        return false;
      if (j > 0 && !corner)
      {
        Vector3D const Xp = StripPoint(ext, dir, j - 1, d);
        Vector3D const Yp = StripPoint(ext, dir, j - 1, i);
        // The corners are passed in order around the cell, along row j and back along row j - 1.
        Interval const angles = Quadrilateral::Compute_IncludedAngleRange(X, Y, Yp, Xp);
        if (angles.Min() < 2.0 || angles.Max() > 175.0)
          return false;
      }
    }
  }
  return true;
}

Error BSplineExtender::BSpline_Check_ExtensionControlPoints(short dir, bool atStart, BSpline const* ext)
{
  int const nu = ext->numControlPoints[0];
  int const nv = ext->numIndepVars == BSpline::TwoIndepVars ? ext->numControlPoints[1] : 1;
  int const joinRow = atStart ? ext->numControlPoints[dir] - 1 : 0;
  for (int i = 0; i < nv; ++i)
    for (int j = 0; j < nu; ++j)
    {
      Vector4D P;
      Vector4D Q;
      ext->Inquire_ControlPoint4D(j, i, P);
      if (dir == 1)
        ext->Inquire_ControlPoint4D(j, joinRow, Q);
      else
        ext->Inquire_ControlPoint4D(joinRow, i, Q);
      // The weight is tested before the position is used, and the distance is taken to the join
      // row of the same strip.
      if (P.W() < Tolerance::MinRationalWeight)
        return Error::Invalid_weight;
      if (P.CreateVector3D().Distance(Q.CreateVector3D()) > Tolerance::ModelSize_)
        return KindCode(ext);
    }
  return Error::No_errors;
}

// Treats each strip as a straight line along its end derivative T and finds the parameter step at
// which that line draws level with the target. With the end at the origin, T = (2, 0, 0) and a
// point (5, 1, 0), the step is 10 / 4 = 2.5. The owner must be a Surface for two variables and a
// Curve otherwise, because its limits are the starting value.
Error BSplineExtender::BSpline_Predict_Extension(BSpline const* spline, IntervalVector3D const* box,
                                                 Vector3D const* point, short dir, bool atStart, double* limit)
{
  Interval limits(1.0, 0.0);
  if (spline->numIndepVars == BSpline::TwoIndepVars)
  {
    IntervalVector2D box2;
    static_cast<Surface const*>(spline->owner)->Inquire_Limits(box2);
    limits = box2[dir];
  }
  else
    static_cast<Curve const*>(spline->owner)->Inquire_Limits(limits);
  *limit = atStart ? limits.Min() : limits.Max();

  double const SP = Tolerance::SamePoint_;
  int const m = OtherCount(spline, dir);
  int const b = EndLegRow(spline, dir, atStart);
  int const endRow = atStart ? b : b + 1;
  int const nextRow = atStart ? b + 1 : b;
  int const p = spline->degree[dir];
  double const delta = EndSpan(spline, dir, atStart);
  double tMin = 1.0;
  double tMax = 0.0;
  bool accepted = false;
  bool degenerate = false;
  for (int s = 0; s < m; ++s)
  {
    Vector3D const D = Minus(StripPoint(spline, dir, b + 1, s), StripPoint(spline, dir, b, s));
    if (D.Magnitude() <= SP)
    {
      // Without a direction there is no prediction: the call succeeds and the limit stays at the
      // present end, as set above.
      if (m == 1 || (s != 0 && s != m - 1))
        return Error::No_errors;
      degenerate = true;
      continue;
    }
    Vector4D const end = StripPoint4D(spline, dir, endRow, s);
    Vector4D const next = StripPoint4D(spline, dir, nextRow, s);
    Vector3D T;
    DifferentialGeometry::Bez4DToDeriv3D(end, next, p, delta, atStart, T);
    // Turned at the start so that a positive step leads away from the spline at both ends.
    if (atStart)
      T *= -1.0;
    Vector3D const E = end.CreateVector3D();
    double far = 0.0;
    // A point takes precedence over a box when both are given.
    if (point)
      far = T.DotProduct(Minus(*point, E));
    else if (box)
      far = box->SlabLimits(T).Max() - T.DotProduct(E);
    else
      return Error::Invalid_specification;
    double const q = T.SquaredMagnitude();
    double const t = q == 0.0 ? Tolerance::Infinity : far / q;
    // A step of 0 or less means the target isn't beyond this strip's end, so the strip asks for no
    // extension.
    if (t > 0.0)
    {
      if (!accepted)
      {
        tMin = tMax = t;
        accepted = true;
      }
      else if (t < tMin)
        tMin = t;
      else
        tMax = std::max(t, tMax);
    }
  }
  // The largest step lets every strip that needs one reach the target; with a collapsed outer
  // strip the smallest is used. Steps 1.5 and 4 give 4, or 1.5 in the collapsed case.
  double const step = !accepted ? 0.0 : degenerate ? tMin : tMax;
  *limit = atStart ? limits.Min() - step : limits.Max() + step;
  return Error::No_errors;
}
