// BezierPatch: evaluation, derivative boxes, copying, splitting, relimiting, axes, plane
// projection and control-point strings of Bezier surface patches.
#include "rq/bspline/BezierPatch.h"

#include <algorithm>
#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplinePatch.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BezierStack.h"

using RQ::Bezier;
using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// Must follow a change to a piece's control points, because a stored box would go on bounding the
// old ones. The owner's box is reset only when the piece held a value; a piece without a box
// leaves the owner untouched.
void DropBox(BSplineInterval* piece)
{
  if (piece->extentBox.Inquire_Value())
  {
    piece->extentBox.Reset();
    const_cast<BSpline*>(piece->owner)->Reset_ExtentBox_IgnoreIntervals();
  }
}

// A rational spline stores its weight last, so four stored coordinates give 3 here, and a rational
// spline in the plane with three gives 2. The cap at 3 lets callers index a Vector3D with the
// result.
int EuclideanCoordinates(BSpline const* s)
{
  int const n = s->rational ? s->numCoordinates - 1 : s->numCoordinates;
  return std::min(n, 3);
}

// A piece's parameter range in direction d is the knot pair knotStart[d][0] and knotStart[d][1].
double Start(BSplineInterval const* patch, int d)
{
  return patch->knotStart[d][0];
}

double End(BSplineInterval const* patch, int d)
{
  return patch->knotStart[d][1];
}

// Control point (i, j) made Euclidean; *reliable is cleared by an unusable weight.
Vector3D EuclideanPoint(BSplineInterval const* patch, int i, int j, bool* reliable)
{
  // The flag is only ever cleared here, so a caller sets it to true once, passes it through
  // several calls and tests it at the end. Coordinates the spline does not store stay 0.
  BSpline const* s = patch->owner;
  double const* q = patch->controlPoints + i * s->cpStride[0] + j * s->cpStride[1];
  Vector3D p(0.0, 0.0, 0.0);
  int const n = EuclideanCoordinates(s);
  for (int k = 0; k < n; ++k)
    p[k] = q[k];
  if (s->rational)
  {
    double const w = q[s->numCoordinates - 1];
    // A NaN weight fails this comparison too. The point is then returned undivided and must not be
    // used.
    if (w > RQ::Tolerance::MinRationalWeight)
      p /= w;
    else
      *reliable = false;
  }
  return p;
}

// Normalises v unless it is shorter than DivideByZero_^2; false then.
bool NormaliseIfLong(Vector3D& v)
{
  return v.Normalize();
}

// Bounds a derivative in direction d one control-point string at a time: each index across d gives
// a string running along d, Bound encloses its derivative, and the box is the union. For a
// polynomial patch this encloses the partial everywhere, since the partial at any fixed parameter
// across d is a convex combination of the strings' derivatives. d must be 0 or 1.
template<void (*Bound)(double const*, double const*, int, int, double, Interval&)>
void PartialsBox(BSplineInterval const* patch, short d, IntervalVector3D& box)
{
  BSpline const* s = patch->owner;
  int const other = 1 - d;
  int const n = EuclideanCoordinates(s);
  // A derivative with respect to the knot parameter depends on the length of the range, so Bound
  // needs it beside the control points.
  double const length = End(patch, d) - Start(patch, d);
  int const p = s->degree[d], stride = s->cpStride[d];
  for (int c = 0; c < 3; ++c)
  {
    // The patch has no extent in a coordinate it does not store, so its derivative there is
    // exactly 0.
    if (c >= n)
    {
      box[c] = Interval(0.0, 0.0);
      continue;
    }
    for (int j = 0; j <= s->degree[other]; ++j)
    {
      double const* string = patch->controlPoints + j * s->cpStride[other];
      // The weights are the same for every coordinate c, so this pointer is not shifted by c; null
      // marks a polynomial string.
      double const* w = s->rational ? string + s->numCoordinates - 1 : nullptr;
      Interval bound;
      Bound(string + c, w, p, stride, length, bound);
      // The first string overwrites the box; uniting from the start would mix in whatever range
      // the caller's box held before.
      if (j == 0)
        box[c] = bound;
      else
        box[c].Unite(bound);
    }
  }
}

} // namespace

// Sums the tensor product of the two coefficient rows over the control points, with du and dv the
// derivative orders. The results are the stored coordinates: for a rational patch the weight comes
// out last and is not divided out, so out needs room for numCoordinates values.
void BezierPatch::Evaluate_Raw(BSplineInterval const* patch, int du, int dv, Vector2D const& uv, double* out)
{
  BSpline const* s = patch->owner;
  int const n = s->numCoordinates, pu = s->degree[0], pv = s->degree[1];
  int const su = s->cpStride[0], sv = s->cpStride[1];
  double* const cu = s->Inquire_CPCoefficients(0);
  double* const cv = s->Inquire_CPCoefficients(1);
  Bezier::Compute_Coefficients(patch->knotStart[0], pu, du, uv.U(), cu);
  Bezier::Compute_Coefficients(patch->knotStart[1], pv, dv, uv.V(), cv);
  for (int c = 0; c < n; ++c)
  {
    double sum = 0.0;
    for (int j = 0; j <= pv; ++j)
    {
      double row = 0.0;
      // Collapses the u direction first: row is the sum of cu[i] times control point (i, j),
      // stepping su doubles each time. A bicubic patch takes four such rows of four products per
      // coordinate.
      RQ::LinearSystem::VectorVector_Multiply(&row, cu, patch->controlPoints + c + j * sv, pu + 1, 1, su);
      sum += cv[j] * row;
    }
    out[c] = sum;
  }
}

// A patch belongs to a Bezier-form B-spline, so the general piece evaluator works in the
// Bernstein basis.
void BezierPatch::Evaluate(BSplineInterval const* patch, Vector2D const& uv, Vector3D& point)
{
  BSplinePatch::Evaluate(patch, uv, &point, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void BezierPatch::Evaluate_Partials(BSplineInterval const* patch, Vector2D const& uv, Vector3D& point,
                                    Vector3D& su, Vector3D& sv)
{
  BSplinePatch::Evaluate(patch, uv, &point, &su, &sv, nullptr, nullptr, nullptr);
}

void BezierPatch::Compute_PartialsExtentBox(BSplineInterval const* patch, short d, IntervalVector3D& box)
{
  PartialsBox<&Bezier::Derivative_Extents>(patch, d, box);
}

void BezierPatch::Compute_2ndPartialsExtentBox(BSplineInterval const* patch, short d, IntervalVector3D& box)
{
  PartialsBox<&Bezier::SecondDerivative_Extents>(patch, d, box);
}

void BezierPatch::Compute_MixedPartialsExtentBox(BSplineInterval const* patch, IntervalVector3D& box)
{
  BSpline const* s = patch->owner;
  int const pu = s->degree[0], pv = s->degree[1], su = s->cpStride[0], sv = s->cpStride[1];
  // Differentiating once in each direction brings down the factor pu * pv and divides by both
  // range lengths. For a polynomial bilinear patch over [0, 2] x [0, 4] with corner heights 0, 0,
  // 0 and 8, the one twist is 8 and the scale 1/8, so the box is [1, 1], the mixed partial of u *
  // v.
  double const scale = pu * pv / ((End(patch, 0) - Start(patch, 0)) * (End(patch, 1) - Start(patch, 1)));
  for (int c = 0; c < 3; ++c)
  {
    if (c >= s->numCoordinates)
    {
      box[c] = Interval(0.0, 0.0);
      continue;
    }
    double lowest = RQ::Tolerance::Infinity, highest = -RQ::Tolerance::Infinity;
    double const* P = patch->controlPoints + c;
    for (int i = 1; i <= pu; ++i)
      for (int j = 1; j <= pv; ++j)
      {
        // The second difference over one cell of the control net. Scaled, these are the control
        // points of a polynomial patch's mixed partial, so their least and greatest values bound
        // it.
        double const twist =
          P[i * su + j * sv] - P[(i - 1) * su + j * sv] - P[i * su + (j - 1) * sv] + P[(i - 1) * su + (j - 1) * sv];
        lowest = std::min(lowest, twist);
        highest = std::max(highest, twist);
      }
    box[c] = Interval(lowest * scale, highest * scale);
  }
}

// The destination must have the source's degrees and room for its coordinates; its strides may
// differ, since each side is stepped with its own.
void BezierPatch::Copy(BSplineInterval const* source, BSplineInterval* destination)
{
  if (source != destination)
  {
    // A box already computed is carried over, which saves computing it again. Without one, the
    // destination's old box has to go, as it describes the points about to be overwritten.
    if (auto const* box = source->extentBox.Inquire_Value())
      destination->extentBox.Assign_Value(*box);
    else
      DropBox(destination);
  }
  for (int d = 0; d < 2; ++d)
  {
    destination->knotStart[d][0] = source->knotStart[d][0];
    destination->knotStart[d][1] = source->knotStart[d][1];
  }
  if (source == destination)
    return;
  BSpline const* s = source->owner;
  BSpline const* t = destination->owner;
  for (int c = 0; c < s->numCoordinates; ++c)
    for (int j = 0; j <= s->degree[1]; ++j)
      Bezier::Copy(source->controlPoints + c + j * s->cpStride[1], s->degree[0], s->cpStride[0],
                   destination->controlPoints + c + j * t->cpStride[1], t->cpStride[0]);
}

// The patch may itself be lower or upper, as Relimit does to narrow a piece in place. Both halves
// need the degrees and coordinate count of the patch.
void BezierPatch::Split(BSplineInterval const* patch, double t, short d, BSplineInterval* lower,
                        BSplineInterval* upper)
{
  int const other = 1 - d;
  // All four limits are read before anything is written, because the patch's knots are overwritten
  // below when it is also one of the halves.
  double const start = Start(patch, d), end = End(patch, d);
  double const otherStart = Start(patch, other), otherEnd = End(patch, other);
  // The split as a fraction of the range: t = 3 in [2, 6] gives r = 0.25. The range must not be
  // empty.
  double const r = (t - start) / (end - start);
  BSpline const* s = patch->owner;
  int const p = s->degree[d], stride = s->cpStride[d];
  int const ps = s->cpStride[other], ls = lower->owner->cpStride[other], us = upper->owner->cpStride[other];
  // Bezier::Split takes a single stride for its source and both results, so it can work directly
  // only where all three agree along d. Strides across d may differ, as they only place the start
  // of each string.
  bool const sameStride = lower->owner->cpStride[d] == stride && upper->owner->cpStride[d] == stride;
  std::vector<double> left, right;
  if (!sameStride)
  {
    left.resize(p + 1);
    right.resize(p + 1);
  }
  for (int c = 0; c < s->numCoordinates; ++c)
    for (int j = 0; j <= s->degree[other]; ++j)
    {
      double const* source = patch->controlPoints + c + j * ps;
      double* const lo = lower->controlPoints + c + j * ls;
      double* const hi = upper->controlPoints + c + j * us;
      if (sameStride)
      {
        Bezier::Split(source, p, stride, r, lo, hi);
        continue;
      }
      // Patches of different layouts: split through contiguous copies.
      Bezier::Copy(source, p, stride, right.data(), 1);
      // The right buffer is both the source and the upper half, the same overlap as when a patch
      // is split into itself.
      Bezier::Split(right.data(), p, 1, r, left.data(), right.data());
      Bezier::Copy(left.data(), p, 1, lo, lower->owner->cpStride[d]);
      Bezier::Copy(right.data(), p, 1, hi, upper->owner->cpStride[d]);
    }
  lower->knotStart[other][0] = otherStart;
  lower->knotStart[other][1] = otherEnd;
  upper->knotStart[other][0] = otherStart;
  upper->knotStart[other][1] = otherEnd;
  // Both halves store the very value t, so they meet without a gap and Relimit can compare limits
  // with exact equality.
  lower->knotStart[d][0] = start;
  lower->knotStart[d][1] = t;
  upper->knotStart[d][0] = t;
  upper->knotStart[d][1] = end;
  DropBox(lower);
  DropBox(upper);
}

// Makes up to four cuts, each keeping one half in result and leaving the other in scratch. Cutting
// [0, 1] x [0, 1] to [0.25, 0.5] x [0, 1] splits at u = 0.25 and keeps the upper half, then at u =
// 0.5 and keeps the lower, with no cut in v. The patch may be result, but scratch must be a
// separate piece.
void BezierPatch::Relimit(BSplineInterval const* patch, IntervalVector2D const& box, BSplineInterval* result,
                          BSplineInterval* scratch)
{
  BSplineInterval const* working = patch;
  if (box.U().Min() != Start(working, 0))
  {
    Split(working, box.U().Min(), 0, scratch, result);
    // Later cuts must start from the part already narrowed, not from the original patch.
    working = result;
  }
  if (box.U().Max() != End(working, 0))
  {
    Split(working, box.U().Max(), 0, result, scratch);
    working = result;
  }
  if (box.V().Min() != Start(working, 1))
  {
    Split(working, box.V().Min(), 1, scratch, result);
    if (box.V().Max() == End(result, 1))
      return;
    working = result;
  }
  else if (box.V().Max() == End(working, 1))
  {
    // Reached with working still the input only if no cut was made, and result then has to be
    // filled by a copy.
    if (working != result)
      Copy(working, result);
    return;
  }
  Split(working, box.V().Max(), 1, result, scratch);
}

namespace
{

// The control point (a, b) with the weight divided out; false for a weight that is not
// positive.
bool Control_Point(BSplineInterval const* patch, int a, int b, Vector3D& P)
{
  BSpline const* const spline = patch->owner;
  int const coordinates = spline->numCoordinates;
  bool const rational = spline->rational;
  int const spatial = rational ? coordinates - 1 : coordinates;
  double values[8] = {};
  // Tested before the fetch, which would otherwise run past the eight values.
  if (coordinates > 8)
    return false;
  patch->Inquire_ControlPoint(a, b, values);
  double const w = rational ? values[coordinates - 1] : 1.0;
  // Written as a negation so that a NaN weight is refused as well.
  if (!(w > 0.0))
    return false;
  P = Vector3D(values[0] / w, values[1] / w, spatial > 2 ? values[2] / w : 0.0);
  return true;
}

} // namespace

// Compares the heights of the control points of both pieces along one direction, roughly the
// patch's normal. With positive weights each piece lies in the hull of its control points, so true
// proves them more than gap apart; false proves nothing, as another direction might still separate
// them.
bool BezierPatch::Separated_AlongNormal(BSplineInterval const* patch, BSplineInterval const* piece, double gap)
{
  BSpline const* s = patch->owner;
  BSpline const* c = piece->owner;
  if (EuclideanCoordinates(s) < 3 || EuclideanCoordinates(c) < 3)
    return false;
  int const pu = s->degree[0], pv = s->degree[1];
  bool reliable = true;
  Vector3D diagonal = EuclideanPoint(patch, pu, pv, &reliable);
  diagonal -= EuclideanPoint(patch, 0, 0, &reliable);
  Vector3D across = EuclideanPoint(patch, 0, pv, &reliable);
  across -= EuclideanPoint(patch, pu, 0, &reliable);
  // The cross product of the diagonals between the corner points. The unit square gives (1, 1, 0)
  // and (-1, 1, 0), hence (0, 0, 2) and the normal (0, 0, 1). Where the diagonals are parallel or
  // one vanishes there is no direction to test.
  Vector3D normal = diagonal.CrossProduct(across);
  if (!reliable || !NormaliseIfLong(normal))
    return false;
  // The ranges of the two sets of points along the normal, read in place (the solvers ask
  // this of every box they keep).
  auto range = [&](BSplineInterval const* points, int lastU, int lastV, double& low, double& high) {
    BSpline const* o = points->owner;
    int const w = o->rational ? o->numCoordinates - 1 : -1;
    low = RQ::Tolerance::Infinity;
    high = -RQ::Tolerance::Infinity;
    for (int j = 0; j <= lastV; ++j)
      for (int i = 0; i <= lastU; ++i)
      {
        double const* q = points->controlPoints + i * o->cpStride[0] + j * o->cpStride[1];
        double h = normal.X() * q[0] + normal.Y() * q[1] + normal.Z() * q[2];
        if (w >= 0)
        {
          if (!(q[w] > RQ::Tolerance::MinRationalWeight))
            reliable = false;
          // The dot product used coordinates that still carry the weight, so one division here
          // gives the height of the Euclidean point.
          h /= q[w];
        }
        low = std::min(low, h);
        high = std::max(high, h);
      }
  };
  double patchLow, patchHigh, pieceLow, pieceHigh;
  range(patch, pu, pv, patchLow, patchHigh);
  // The piece is a curve with a single row of control points, hence a last v index of 0.
  range(piece, c->degree[0], 0, pieceLow, pieceHigh);
  // Both orders are tested because the normal may point either way. A flat patch at height 0 and a
  // piece between 0.5 and 0.7 are separated by a gap of 0.1, since 0.5 - 0 exceeds it.
  return reliable && (pieceLow - patchHigh > gap || patchLow - pieceHigh > gap);
}

// Sides 0 and 1 run along u at the first and last v; sides 2 and 3 run along v at the first and
// last u. Every control point of the side must lie within radius of its first one, which is
// returned in point. Point may have been written even when the answer is false.
bool BezierPatch::Side_IsPoint(BSplineInterval const* patch, int side, double radius, Vector3D& point)
{
  BSpline const* const spline = patch->owner;
  int const du = spline->degree[0], dv = spline->degree[1];
  bool const alongU = side < 2;
  int const fixed = side == 0 || side == 2 ? 0 : (alongU ? dv : du);
  int const n = alongU ? du : dv;
  for (int k = 0; k <= n; ++k)
  {
    Vector3D P;
    if (!Control_Point(patch, alongU ? k : fixed, alongU ? fixed : k, P))
      return false;
    if (k == 0)
      point = P;
    else if (!(P.Distance(point) <= radius))
      return false;
  }
  return true;
}

// Each direction is the sum of two opposite edges of a quadrilateral of control points, a along u
// and b along v. The two are not made perpendicular to each other.
void BezierPatch::Find_Axis(BSplineInterval const* patch, Vector3D& a, Vector3D& b)
{
  BSpline const* s = patch->owner;
  int const pu = s->degree[0], pv = s->degree[1];
  // Above degree 2 the boundary points are passed over, so a side shrunk to one point does not
  // spoil the directions: a cubic uses indices 1 and 2, a quadratic 0 and 2.
  int const i0 = pu > 2 ? 1 : 0, i1 = pu > 2 ? pu - 1 : pu;
  int const j0 = pv > 2 ? 1 : 0, j1 = pv > 2 ? pv - 1 : pv;
  bool reliable = true;
  Vector3D const p00 = EuclideanPoint(patch, i0, j0, &reliable), p10 = EuclideanPoint(patch, i1, j0, &reliable);
  Vector3D const p01 = EuclideanPoint(patch, i0, j1, &reliable), p11 = EuclideanPoint(patch, i1, j1, &reliable);
  a = p10;
  a -= p00;
  a += p11;
  a -= p01;
  b = p01;
  b -= p00;
  b += p11;
  b -= p10;
  if (!NormaliseIfLong(a))
    reliable = false;
  if (!NormaliseIfLong(b))
    reliable = false;
  if (reliable)
    return;
  // If either direction or any weight failed, both directions are replaced by the partials at the
  // middle of the parameter range, so a and b come from the same source.
  Vector2D const middle(0.5 * (Start(patch, 0) + End(patch, 0)), 0.5 * (Start(patch, 1) + End(patch, 1)));
  Vector3D point;
  Evaluate_Partials(patch, middle, point, a, b);
  NormaliseIfLong(a);
  NormaliseIfLong(b);
}

// Writes each control point's coordinates along x and y, measured from o. The degrees of out must
// match the patch's.
void BezierPatch::Project_2D(BSplineInterval const* patch, Vector3D const& o, Vector3D const& x, Vector3D const& y,
                             BSplineInterval* out)
{
  for (int d = 0; d < 2; ++d)
  {
    out->knotStart[d][0] = patch->knotStart[d][0];
    out->knotStart[d][1] = patch->knotStart[d][1];
  }
  BSpline const* s = patch->owner;
  BSpline const* t = out->owner;
  double const xo = x.DotProduct(o), yo = y.DotProduct(o);
  int const stored = std::min<int>(s->numCoordinates, 3);
  for (int j = 0; j <= s->degree[1]; ++j)
    for (int i = 0; i <= s->degree[0]; ++i)
    {
      double const* q = patch->controlPoints + i * s->cpStride[0] + j * s->cpStride[1];
      Vector3D P(0.0, 0.0, 0.0);
      for (int k = 0; k < stored; ++k)
        P[k] = q[k];
      double const w = s->rational ? q[3] : 1.0;
      double* r = out->controlPoints + i * t->cpStride[0] + j * t->cpStride[1];
      // Stored coordinates of a rational patch are multiplied by the weight, so the origin must be
      // too. With o and x both (1, 0, 0), the point (3, 0, 0) of weight 2 is stored as (6, 0, 0,
      // 2) and gives 6 - 2 * 1 = 4, which is 2 * (3 - 1).
      r[0] = x.DotProduct(P) - w * xo;
      r[1] = y.DotProduct(P) - w * yo;
    }
  DropBox(out);
}

// Here d is the direction in which k counts, and the string runs along the other one: k = 2 with d
// = 0 yields the points (2, 0), (2, 1) and so on, over the v range. The segment must have the
// patch's degree in that other direction.
void BezierPatch::Inquire_ControlPointString(BSplineInterval const* patch, int k, short d, BSplineInterval* segment)
{
  int const other = 1 - d;
  BSpline const* s = patch->owner;
  segment->knotStart[0][0] = patch->knotStart[other][0];
  segment->knotStart[0][1] = patch->knotStart[other][1];
  double const* string = patch->controlPoints + k * s->cpStride[d];
  for (int c = 0; c < s->numCoordinates; ++c)
    Bezier::Copy(string + c, s->degree[other], s->cpStride[other], segment->controlPoints + c,
                 segment->owner->cpStride[0]);
  DropBox(segment);
}

// The reverse of Inquire_ControlPointString for the control points alone: the knots of the patch
// are left as they are, so the caller has to set them.
void BezierPatch::Assign_ControlPointString(BSplineInterval* patch, int k, short d, BSplineInterval const* segment)
{
  int const other = 1 - d;
  BSpline const* s = patch->owner;
  BSpline const* g = segment->owner;
  double* string = patch->controlPoints + k * s->cpStride[d];
  for (int c = 0; c < g->numCoordinates; ++c)
    Bezier::Copy(segment->controlPoints + c, g->degree[0], g->cpStride[0], string + c, s->cpStride[other]);
  DropBox(patch);
}

// Differentiates the patch string by string along d. The caller sizes out beforehand, since the
// result's degree, coordinate count and rationality are taken from its owner.
bool BezierPatch::Compute_ExplicitPartial(BSplineInterval const* patch, short d, bool numeratorOnly,
                                          BSplineInterval* out)
{
  int const other = 1 - d;
  BSpline const* s = patch->owner;
  BSpline const* t = out->owner;
  BezierStack source(BSpline::OneIndepVar, 0, s->degree[d], 0, s->numCoordinates, s->rational);
  BezierStack result(BSpline::OneIndepVar, 0, t->degree[d], 0, t->numCoordinates, t->rational);
  BSplineInterval* string = source.Inquire_Scratch();
  BSplineInterval* derivative = result.Inquire_Scratch();
  if (!string || !derivative)
    return false;
  // A trial pass over all strings, so that a failure on any of them returns before out has been
  // touched.
  for (int i = 0; i <= s->degree[other]; ++i)
  {
    // The direction passed is other, because i counts across d and the strings wanted run along d.
    Inquire_ControlPointString(patch, i, other, string);
    if (!BezierSegment::Compute_ExplicitDerivative(string, numeratorOnly, derivative))
      return false;
  }
  for (int dd = 0; dd < 2; ++dd)
  {
    out->knotStart[dd][0] = patch->knotStart[dd][0];
    out->knotStart[dd][1] = patch->knotStart[dd][1];
  }
  for (int i = 0; i <= s->degree[other]; ++i)
  {
    Inquire_ControlPointString(patch, i, other, string);
    // Computed again because derivative holds just one string at a time. The same input already
    // succeeded in the trial pass, so the result is not tested.
    BezierSegment::Compute_ExplicitDerivative(string, numeratorOnly, derivative);
    Assign_ControlPointString(out, i, other, derivative);
  }
  DropBox(out);
  return true;
}
