// BSplineCurve editing: shifting control points and knots, knot insertion (Boehm's, by
// Greville abscissae), merging and removal, splitting, joining, relimiting (with the
// wrap-around of periodic curves), reversal, degree elevation and the common forms of
// several curves, and the preparation of two curves for a smooth join.
#include <algorithm>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineConditioner.h"
#include "rq/bspline/BSplineCurveBasisChanger.h"
#include "rq/bspline/BSplineCurveExtender.h"
#include "rq/bspline/BezierCurve.h"
#include "rq/bspline/KnotVector.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SplitEvent.h"

#include "BSplineRelimit.h"

namespace RQ
{

namespace
{

Interval PrimaryInterval(BSpline const& spline)
{
  Interval limits;
  spline.BSpline_Inquire_Limits(&limits);
  return limits;
}

CharString IntervalText(Interval const& interval)
{
  return interval.ToCharString(CharString::Format_Default, 0);
}

// A parameter snapped onto a knot within the equivalent-knot tolerance, its multiplicity
// (0 when it is no knot) and the index of the first knot not below it.
struct SnappedKnot
{
  double value;
  int multiplicity;
  int index;
};

SnappedKnot Snap(BSpline const& spline, double t)
{
  SnappedKnot snapped{t, 0, 0};
  snapped.multiplicity =
    KnotVector::AliasedKnotMultiplicity(spline.knots[0].Data(), spline.numKnots[0], t,
                                        spline.Inquire_EquivalentKnotTolerance(), &snapped.value,
                                        &snapped.index);
  return snapped;
}

// The knot multiplicity of the basis and the leading phantom slot of a split or join:
// e = degree and f = 1 in the B-spline basis, e = 1 and f = 0 in the Bezier basis; the
// control point step between knots is 1, respectively the degree.
struct SplitForm
{
  int e;
  int f;
  int step;
};

SplitForm Form(BSpline const& spline)
{
  if (spline.bezierForm)
    return SplitForm{1, 0, spline.degree[0]};
  return SplitForm{spline.degree[0], 1, 1};
}

// Every cached value of a B-spline whose knots or control points changed in place.
void Reset_Derived(BSpline& spline)
{
  spline.Reset_ExtentBox();
  spline.Reset_ParameterData();
}

} // namespace

// --- Shifting -------------------------------------------------------------------------

Error BSplineCurve::Shift_ControlPoints(int first, int shift)
{
  BSpline& spline = bsplineData;
  int const n = spline.numControlPoints[0];
  int const from[2] = {first, 0};
  int const to[2] = {first + shift, 0};
  int const count[2] = {n - first, 1};
  int const size[2] = {n + shift, 1};
  if (shift >= 0)
  {
    if (!spline.Resize_ControlPoints(size))
      return Error::Insufficient_memory;
    BSpline::Move_ControlPoints(&spline, &spline, from, to, count);
    return Error::No_errors;
  }
  BSpline::Move_ControlPoints(&spline, &spline, from, to, count);
  if (!spline.Resize_ControlPoints(size))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

Error BSplineCurve::Shift_Knots(int first, int shift)
{
  BSpline& spline = bsplineData;
  int const n = spline.numKnots[0];
  if (shift >= 0)
  {
    if (!spline.Resize_Knots(n + shift, 0))
      return Error::Insufficient_memory;
    BSpline::Move_Knots(&spline, &spline, 0, first, first + shift, n - first);
    return Error::No_errors;
  }
  BSpline::Move_Knots(&spline, &spline, 0, first, first + shift, n - first);
  if (!spline.Resize_Knots(n + shift, 0))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

// --- Knots ----------------------------------------------------------------------------

Error BSplineCurve::Add_Knot(double t)
{
  BSpline& spline = bsplineData;
  if (spline.bezierForm)
    return BezierCurve::Add_Knot(this, t);
  Interval const limits = PrimaryInterval(spline);
  if (!(limits.Min() < t && t < limits.Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n"
      "\tInterval = %s\n\tValue = %lf\n",
      IntervalText(limits).ConstData(), t));
    return Error::Parameter_outofrange;
  }
  int const p = spline.degree[0];
  SnappedKnot const knot = Snap(spline, t);
  if (knot.multiplicity >= p)
    return Error::Maximum_knot_multiplicity;
  if (knot.multiplicity > 0 &&
      (knot.value == spline.knots[0][p] || knot.value == spline.knots[0][spline.numKnots[0] - p - 1]))
  {
    ErrorLogger::LogError("BSplineCurve::Add_Knot:  Cannot eliminate phantom knots!!\n");
    return Error::Parameter_outofrange;
  }

  int const j = knot.index;
  Error error = Shift_ControlPoints(j, 1);
  if (error == Error::No_errors)
    error = Shift_Knots(p + j, 1);
  if (error != Error::No_errors)
    return error;

  // The knot goes into span [knots[j - 1], knots[j]]; control points j - 1 - p .. j - 1
  // become j - 1 - p .. j (the shift has left the old point j at j + 1).
  // The abscissae live on the stack up to the degrees the basis rows serve (the fitter
  // inserts its knots one by one, and an allocation each cost more than the insertion).
  constexpr int stackDegree = BSpline::MaxCPCoefficientsDegree;
  double onStack[2 * stackDegree + 1] = {};
  std::vector<double> onHeap;
  if (p > stackDegree)
    onHeap.resize(2 * static_cast<std::size_t>(p) + 1);
  double* const oldAbscissae = p > stackDegree ? onHeap.data() : onStack;
  double* const newAbscissae = oldAbscissae + p + 1;
  BSpline::Insert_Knot(spline.knots[0].Data() + (j - p), knot.value, p, oldAbscissae, newAbscissae);
  int const nc = spline.numCoordinates;
  double* const window = spline.controlPoints.Data() + (j - 1 - p) * nc;
  for (int c = 0; c < nc; ++c)
    BSpline::Greville_Evaluate(window + c, p, nc, oldAbscissae, newAbscissae);

  spline.Reset_ExtentBox();
  return ChangeEvent(this, false).Broadcast();
}

Error BSplineCurve::Merge_Knots(double const* values, int count)
{
  BSpline const& spline = bsplineData;
  double const tolerance = spline.Inquire_EquivalentKnotTolerance();
  int i = 0;
  while (i < count)
  {
    double aliased = values[i];
    int index = 0;
    int const present = KnotVector::AliasedKnotMultiplicity(spline.knots[0].Data(), spline.numKnots[0],
                                                            values[i], tolerance, &aliased, &index);
    // (The knot search needs two values; a single value has multiplicity 1.)
    double listed = values[i];
    int wanted =
      count < 2 ? 1 : KnotVector::AliasedKnotMultiplicity(values, count, values[i], tolerance, &listed, &index);
    if (wanted < 1)
      wanted = 1;
    // Values at or beyond the ends of the primary interval are never inserted.
    Interval const limits = PrimaryInterval(spline);
    if (limits.Min() < aliased && aliased < limits.Max())
      for (int k = present; k < wanted; ++k)
      {
        Error const error = Add_Knot(values[i]);
        if (error != Error::No_errors)
          return error;
      }
    // On past the run of list values within the tolerance of this one (for exact
    // duplicates `wanted` values), so that no later value is skipped.
    int next = i + 1;
    while (next < count && values[next] - values[i] < tolerance)
      ++next;
    i = next;
  }
  return Error::No_errors;
}

Error BSplineCurve::Remove_Knot(int index)
{
  int const p = bsplineData.degree[0];
  Error error = Shift_Knots(index + 1, -1);
  if (error == Error::No_errors)
    error = Shift_ControlPoints(index - (p + 1) / 2 + 1, -1);
  if (error != Error::No_errors)
    return error;
  Reset_Derived(bsplineData);
  return ChangeEvent(this, false).Broadcast();
}

// --- Split and join -------------------------------------------------------------------

Error BSplineCurve::Split(double t, BSplineCurve** second)
{
  *second = nullptr;
  BSpline& spline = bsplineData;
  Interval const limits = PrimaryInterval(spline);
  if (!(limits.Min() <= t && t <= limits.Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineCurve::Split:  Parameter value outside primary interval!!\n"
      "\tInterval = %s\n\tValue = %lf\n",
      IntervalText(limits).ConstData(), t));
    return Error::Parameter_outofrange;
  }
  SplitForm const form = Form(spline);
  int const p = spline.degree[0];
  SnappedKnot const knot = Snap(spline, t);
  if (knot.multiplicity > 0 &&
      (knot.value == spline.knots[0][form.e + form.f - 1] ||
       knot.value == spline.knots[0][spline.numKnots[0] - form.e - form.f]))
    return Error::Interval_too_small;

  // Raised to multiplicity e, the knot stays the first of its run at index j.
  for (int k = knot.multiplicity; k < form.e; ++k)
  {
    Error const error = Add_Knot(knot.value);
    if (error != Error::No_errors)
      return error;
  }

  int const j = knot.index;
  int const c = form.e + form.f + j;
  int const kept = form.step * c - 2 * form.f - p + 1;
  int const points = spline.numControlPoints[0] - (kept - 1);
  int const knots = spline.numKnots[0] - j;

  BSplineCurve* part = nullptr;
  if (Create(&part, points, p, spline.bezierForm, spline.rational, parameterSpace,
             spline.numCoordinates) != Error::No_errors)
    return Error::Insufficient_memory;
  *second = part;
  BSpline& other = part->bsplineData;
  int const from[2] = {kept - 1, 0};
  int const to[2] = {0, 0};
  int const count[2] = {points, 1};
  BSpline::Move_ControlPoints(&spline, &other, from, to, count);
  BSpline::Move_Knots(&spline, &other, 0, j, form.f, knots);
  int const size[2] = {kept, 1};
  if (!spline.Resize_ControlPoints(size) || !spline.Resize_Knots(c, 0))
    return Error::Insufficient_memory;

  if (form.f == 1)
  {
    spline.knots[0][c - 1] = spline.knots[0][c - 2];
    other.knots[0][0] = other.knots[0][1];
  }
  Reset_Derived(spline);
  Reset_Derived(other);
  return SplitEvent(this, part).Broadcast();
}

Error BSplineCurve::Join(BSplineCurve const* other)
{
  BSpline& spline = bsplineData;
  BSpline const& tail = other->bsplineData;
  char const* mismatch = nullptr;
  if (spline.numCoordinates != tail.numCoordinates)
    mismatch = "Cannot join curves with diff NumDepen!!\n";
  else if (spline.rational != tail.rational)
    mismatch = "Cannot join curves with diff Rational flag!!\n";
  else if (spline.bezierForm != tail.bezierForm)
    mismatch = "Cannot join curves with diff Bezier flag!!\n";
  else if (spline.degree[0] != tail.degree[0])
    mismatch = "Cannot join curves with diff Degree!!\n";
  if (mismatch)
  {
    ErrorLogger::LogError(mismatch);
    return Error::Invalid_entity;
  }

  SplitForm const form = Form(spline);
  int const cA = spline.numControlPoints[0], cB = tail.numControlPoints[0];
  int const kA = spline.numKnots[0], kB = tail.numKnots[0];
  int const tailKnots = kB - form.e - form.f;
  if (!spline.Resize(cA + cB - 1, 1, (kA - form.f) + tailKnots, 0, spline.degree[0], 0,
                     spline.numCoordinates, spline.rational, spline.bezierForm))
    return Error::Insufficient_memory;
  int const from[2] = {1, 0};
  int const to[2] = {cA, 0};
  int const count[2] = {cB - 1, 1};
  BSpline::Move_ControlPoints(&tail, &spline, from, to, count);
  BSpline::Move_Knots(&tail, &spline, 0, form.e + form.f, kA - form.f, tailKnots);
  Reset_Derived(spline);
  return ChangeEvent(this, false).Broadcast();
}

// --- Relimiting -----------------------------------------------------------------------

namespace
{

Error Relimit_TooSmall(Interval const& old, Interval const& wanted)
{
  ErrorLogger::LogError(CharString::Sprintf(
    "BSplineCurve::Relimit:  New interval too small!!\n\tOld = %s\n\tNew = %s\n",
    IntervalText(old).ConstData(), IntervalText(wanted).ConstData()));
  return Error::Interval_too_small;
}

} // namespace

Error BSplineCurve::Relimit(Interval const& range)
{
  Interval const limits = PrimaryInterval(bsplineData);
  double const lo = limits.Min(), hi = limits.Max();
  double const a = range.Min(), b = range.Max();
  if (a < lo || b > hi)
  {
    if (Inquire_Periodic(nullptr))
      return Relimit_Periodic(range);
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineCurve::Relimit:  Cannot relimit outside primary interval of non-periodic %s!!\n"
      "\tPrimary = %s\n\tNew = %s\n",
      Inquire_Description(), IntervalText(limits).ConstData(), IntervalText(range).ConstData()));
    return Error::Parameter_outofrange;
  }
  return BSplineRelimit::Relimit_Between(
    this, limits, a, b, [this](double t, BSplineCurve** second) { return Split(t, second); },
    [&] { return Relimit_TooSmall(limits, range); });
}

Error BSplineCurve::Relimit_Periodic(Interval const& range)
{
  Interval limits = PrimaryInterval(bsplineData);
  double const period = limits.Width();
  double const a = range.Min(), b = range.Max();
  if (limits.Min() <= a && b <= limits.Max())
    return Relimit(range);
  if (b - a > period)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineCurve::Relimit_Periodic:  Cannot relimit to more than one period of periodic %s!!\n"
      "\tPrimary = %s\n\tNew = %s\n",
      Inquire_Description(), IntervalText(limits).ConstData(), IntervalText(range).ConstData()));
    return Error::Parameter_outofrange;
  }

  // Rotation: the curve is cut where the range ends (wrapped into the limits) and its
  // tail moved one period back in front of it, so that it ends there.
  double const s = PeriodicGeometry::Compute_WrappedPeriodicParameter(limits, b);
  Error error = BSplineRelimit::Rotate_Period(
    this, 0, s, period, [this](double t, BSplineCurve** tail) { return Split(t, tail); },
    [this](BSplineCurve* tail) { return tail->Join(this); });
  if (error != Error::No_errors)
    return error;

  // Whole periods that bring the curve's middle nearest to the range's.
  limits = PrimaryInterval(bsplineData);
  double const shift = PeriodicGeometry::Compute_PeriodicParameterShift(
    limits, 0.5 * (a + b), 0.5 * (limits.Min() + limits.Max()));
  error = bsplineData.Remap_Knots(0, Interval(limits.Min() + shift, limits.Max() + shift));
  if (error != Error::No_errors)
    return error;
  limits = PrimaryInterval(bsplineData);
  return Relimit(Interval(std::max(a, limits.Min()), std::min(b, limits.Max())));
}

// --- Reversal and degree --------------------------------------------------------------

Error BSplineCurve::Reverse()
{
  BSpline& spline = bsplineData;
  Interval const limits = PrimaryInterval(spline);
  double const sum = limits.Min() + limits.Max();
  int const nc = spline.numCoordinates;
  std::vector<double> buffers(2 * static_cast<std::size_t>(nc));
  double* const first = buffers.data();
  double* const last = first + nc;

  int const m = spline.numKnots[0];
  for (int i = 0; i < m / 2; ++i)
  {
    double const low = spline.knots[0][i], high = spline.knots[0][m - 1 - i];
    spline.Assign_Knot(i, 0, sum - high);
    spline.Assign_Knot(m - 1 - i, 0, sum - low);
  }
  if (m % 2 == 1)
    spline.Assign_Knot(m / 2, 0, sum - spline.knots[0][m / 2]);

  int const n = spline.numControlPoints[0];
  for (int i = 0; i < n / 2; ++i)
  {
    spline.Inquire_ControlPoint(i, 0, first);
    spline.Inquire_ControlPoint(n - 1 - i, 0, last);
    spline.Assign_ControlPoint(i, 0, last);
    spline.Assign_ControlPoint(n - 1 - i, 0, first);
  }

  spline.Reset_Intervals();
  spline.Reset_ParameterData();
  if (PrimaryInterval(spline) != limits)
    spline.Remap_Knots(0, limits);
  return ChangeEvent(this, false).Broadcast();
}

Error BSplineCurve::Elevate_Degree(int degree)
{
  if (degree == bsplineData.degree[0])
    return Error::No_errors;
  if (bsplineData.bezierForm || degree < bsplineData.degree[0])
    return BezierCurve::Elevate_Degree(this, degree);
  Error error = Use_BezierBasis();
  if (error == Error::No_errors)
    error = BezierCurve::Elevate_Degree(this, degree);
  if (error == Error::No_errors)
    error = Use_BSplineBasis();
  return error;
}

// --- Several curves -------------------------------------------------------------------

Error BSplineCurve::Make_Compatible(EntityList<BSplineCurve>* curves)
{
  int degree = 0;
  int coordinates = 0;
  bool rational = false;
  bool bsplineBasis = false;
  for (int k = 0; k < curves->Size(); ++k)
  {
    BSpline const& spline = (*curves)[k]->bsplineData;
    degree = std::max(degree, spline.degree[0]);
    coordinates = std::max(coordinates, static_cast<int>(spline.numCoordinates));
    rational = rational || spline.rational;
    bsplineBasis = bsplineBasis || !spline.bezierForm;
  }
  for (int k = 0; k < curves->Size(); ++k)
  {
    BSplineCurve* curve = (*curves)[k];
    Error error = curve->Elevate_Degree(degree);
    if (error == Error::No_errors)
      error = curve->Change_Rational(rational);
    if (error == Error::No_errors)
      error = curve->Change_NumDepen(static_cast<short>(coordinates));
    if (error == Error::No_errors && bsplineBasis)
      error = curve->Use_BSplineBasis();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error BSplineCurve::Make_Joinable(BSplineCurve* first, BSplineCurve* second, bool moveSecond)
{
  EntityList<BSplineCurve> pair;
  pair.Append(first);
  pair.Append(second);
  Error error = Make_Compatible(&pair);
  if (error == Error::No_errors && first->bsplineData.degree[0] < 3)
    error = first->Elevate_Degree(3);
  if (error == Error::No_errors && second->bsplineData.degree[0] < 3)
    error = second->Elevate_Degree(3);
  if (error != Error::No_errors)
    return error;
  return BSplineConditioner::Make_Mutually_G0G1andC1(first->bsplineData, second->bsplineData, moveSecond);
}

Error BSplineCurve::Make_KnotVectorsCompatible(EntityList<BSplineCurve>* curves)
{
  Error error = Make_Compatible(curves);
  if (error != Error::No_errors)
    return error;
  int const n = curves->Size();
  if (n == 0)
    return Error::No_errors;
  BSpline const& first = (*curves)[0]->bsplineData;
  Interval const limits = PrimaryInterval(first);
  for (int k = 1; k < n; ++k)
    (*curves)[k]->bsplineData.Remap_Knots(0, limits);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k)
    {
      if (j == k)
        continue;
      BSpline const& source = (*curves)[k]->bsplineData;
      error = (*curves)[j]->Merge_Knots(source.knots[0].Data(), source.numKnots[0]);
      if (error != Error::No_errors)
        return error;
    }
  for (int k = 1; k < n; ++k)
    if ((*curves)[k]->bsplineData.numKnots[0] != first.numKnots[0])
    {
      ErrorLogger::LogError(
        "BSplineCurve::Make_KnotVectorsCompatible:  Knot vectors do not have same length!\n");
      return Error::Invalid_knots;
    }
  return Error::No_errors;
}

Error BSplineCurve::Extend(Interval const& limits, bool extrapolate, bool* clamped)
{
  return BSplineCurveExtender::Extend(this, limits, extrapolate, clamped);
}

Error BSplineCurve::Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate, bool* clamped)
{
  return BSplineCurveExtender::Extend(this, point, box, extrapolate, clamped);
}

} // namespace RQ
