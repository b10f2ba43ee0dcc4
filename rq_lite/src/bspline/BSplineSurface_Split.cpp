// BSplineSurface splitting, joining, relimiting (with the rotation of periodic
// directions), reversal, the exact B-spline copy and the isoparameter curves.
#include <algorithm>
#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SplitEvent.h"

#include "BSplineRelimit.h"

namespace RQ
{

namespace
{

IntervalVector2D Limits(BSplineSurface const* surface)
{
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  return limits;
}

CharString Text(Interval const& interval)
{
  return interval.ToCharString(CharString::Format_Default, 0);
}

CharString Text(IntervalVector2D const& box)
{
  return box.ToCharString(CharString::Format_Default, 0);
}

// Every cached value of a B-spline whose knots or control points changed in place.
void Reset_Derived(BSpline& spline)
{
  spline.Reset_ExtentBox();
  spline.Reset_ParameterData();
}

// The parameter pair with `value` in direction dir and `across` in the other.
Vector2D Place(short dir, double value, double across)
{
  return dir == 0 ? Vector2D(value, across) : Vector2D(across, value);
}

} // namespace

// --- Split and join -------------------------------------------------------------------

Error BSplineSurface::Split(double value, short dir, BSplineSurface** second)
{
  *second = nullptr;
  // Cuts at value: this surface keeps the lower part and *second receives a new surface with the
  // upper one. The value is inserted as a knot until one string of control points lies on the cut,
  // then points and knots are shared out. On an error before the broadcast *second stays null.
  BSpline& spline = bsplineData;
  IntervalVector2D const limits = Limits(this);
  if (!limits[dir].ContainsValue(value))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurface::Split:  Parameter value outside primary interval in %s!!\n"
      "\tInterval = %s\n\tValue = %lf\n",
      dir == 0 ? "U" : "V", Text(limits[dir]).ConstData(), value));
    return Error::Parameter_outofrange;
  }
  bool const bezier = spline.bezierForm;
  int const p = spline.degree[dir];
  // Bezier form stores each breakpoint once with p points per piece, so one insertion is enough.
  // Standard form needs multiplicity p before a single string of points defines the surface at the
  // cut.
  int const target = bezier ? 1 : p;
  double splitAt = value;
  int k = 0;
  // A value within tolerance of an existing knot is swapped for that knot in splitAt, so the cut
  // reuses its run and makes no sliver beside it.
  int const m = KnotVector::AliasedKnotMultiplicity(spline.knots[dir].Data(), spline.numKnots[dir], value,
                                                    spline.Inquire_EquivalentKnotTolerance(), &splitAt, &k);
  int const K0 = spline.numKnots[dir];
  // Standard form has its range p knots in from the ends of the vector: for p = 2 and 0 0 0 1 1 1,
  // at indices 2 and 3.
  double const start = bezier ? spline.knots[dir][0] : spline.knots[dir][p];
  double const end = bezier ? spline.knots[dir][K0 - 1] : spline.knots[dir][K0 - p - 1];
  // A cut on either end would leave a part without width. Testing splitAt rather than value also
  // catches a value just inside the end.
  if (m > 0 && (splitAt == start || splitAt == end))
    return Error::Interval_too_small;

  // Raised to the target multiplicity, the value stays the first of its run at index k.
  for (int count = m; count < target; ++count)
  {
    Error const error = Add_Knot(splitAt, dir);
    if (error != Error::No_errors)
      return error;
  }

  short const other = static_cast<short>(1 - dir);
  // Read only now, because the insertions above change both counts.
  int const n = spline.numControlPoints[dir], K = spline.numKnots[dir];
  // Both parts hold the string at the split; the second one's knots of dir start with a
  // phantom slot in standard form.
  int const keptPoints = bezier ? p * k + 1 : k;
  int const keptKnots = bezier ? k + 1 : k + p + 1;
  int const firstString = bezier ? p * k : k - 1;
  int const phantom = bezier ? 0 : 1;
  int points[2] = {0, 0};
  points[dir] = n - firstString;
  points[other] = spline.numControlPoints[other];

  BSplineSurface* part = nullptr;
  if (Create(&part, points[0], points[1], spline.degree[0], spline.degree[1], bezier, spline.rational,
             spline.numCoordinates) != Error::No_errors)
    return Error::Insufficient_memory;
  BSpline& tail = part->bsplineData;
  int from[2] = {0, 0};
  from[dir] = firstString;
  int const to[2] = {0, 0};
  // The second part is copied out before the resizes below cut the same strings and knots off this
  // surface. The direction other is not cut, so its knots go over whole.
  BSpline::Move_ControlPoints(&spline, &tail, from, to, points);
  BSpline::Move_Knots(&spline, &tail, dir, k, phantom, K - k);
  BSpline::Move_Knots(&spline, &tail, other, 0, 0, spline.numKnots[other]);
  int size[2] = {0, 0};
  size[dir] = keptPoints;
  size[other] = spline.numControlPoints[other];
  if (!spline.Resize_ControlPoints(size) || !spline.Resize_Knots(keptKnots, dir))
  {
    part->Delete();
    return Error::Insufficient_memory;
  }
  *second = part;

  if (!bezier)
  {
    // The last kept slot still holds the first knot past the run, and the copy skipped slot 0 of
    // the second part. Both get the split value: the example ends as 0 0 0 0.5 0.5 0.5 and 0.5 0.5
    // 0.5 1 1 1.
    spline.knots[dir][keptKnots - 1] = spline.knots[dir][keptKnots - 2];
    tail.knots[dir][0] = tail.knots[dir][1];
  }
  Reset_Derived(spline);
  Reset_Derived(tail);
  // Sent once both parts are complete; *second is already set if the broadcast returns an error.
  return SplitEvent(this, part).Broadcast();
}

Error BSplineSurface::Join(BSplineSurface const* other, short dir)
{
  // Appends the other surface, which is only read, at this one's upper end in dir. The caller must
  // pass surfaces that already meet: the other's first string on this one's last, and its knots
  // going on from this one's end. Neither is compared here, nor are the knots across, of which
  // this surface's are kept.
  BSpline& spline = bsplineData;
  BSpline const& tail = other->bsplineData;
  short const across = static_cast<short>(1 - dir);
  char const* mismatch = nullptr;
  if (spline.numCoordinates != tail.numCoordinates)
    mismatch = "Cannot join surfs with diff NumDepen!!\n";
  else if (spline.rational != tail.rational)
    mismatch = "Cannot join surfs with diff Rational flag!!\n";
  else if (spline.bezierForm != tail.bezierForm)
    mismatch = "Cannot join surfs with diff Bezier flag!!\n";
  else if (spline.degree[0] != tail.degree[0] || spline.degree[1] != tail.degree[1])
    mismatch = "Cannot join surfs with diff Degree!!\n";
  else if (spline.numControlPoints[across] != tail.numControlPoints[across])
    mismatch = "Cannot join surfs with diff CP widths!!\n";
  if (mismatch)
  {
    ErrorLogger::LogError(mismatch);
    return Error::Invalid_entity;
  }

  bool const bezier = spline.bezierForm;
  int const p = spline.degree[dir];
  int const a = spline.numControlPoints[dir], b = tail.numControlPoints[dir];
  int const ka = spline.numKnots[dir], kb = tail.numKnots[dir];
  // Standard form: this surface's last (phantom) knot goes, the other's knots from p + 1
  // on follow, so the joint knot keeps multiplicity p. Bezier form: the other's
  // breakpoints from 1 on follow.
  int const keptKnots = bezier ? ka : ka - 1;
  int const tailFirst = bezier ? 1 : p + 1;
  // Both surfaces hold the joint string and it is stored once, hence a + b - 1 points. With p = 2,
  // 0 0 0 0.5 0.5 0.5 drops its last knot and takes 1 1 1 from 0.5 0.5 0.5 1 1 1. The result 0 0 0
  // 0.5 0.5 1 1 1 has 8 knots for 3 + 3 - 1 = 5 points.
  int size[2] = {0, 0};
  size[dir] = a + b - 1;
  size[across] = spline.numControlPoints[across];
  if (!spline.Resize_ControlPoints(size) || !spline.Resize_Knots(keptKnots + kb - tailFirst, dir))
    return Error::Insufficient_memory;
  int from[2] = {0, 0}, to[2] = {0, 0}, count[2] = {0, 0};
  from[dir] = 1;
  to[dir] = a;
  count[dir] = b - 1;
  count[across] = size[across];
  BSpline::Move_ControlPoints(&tail, &spline, from, to, count);
  BSpline::Move_Knots(&tail, &spline, dir, tailFirst, keptKnots, kb - tailFirst);
  Reset_Derived(spline);
  return ChangeEvent(this).Broadcast();
}

// --- Relimiting -----------------------------------------------------------------------

namespace
{

Error Relimit_TooSmall(IntervalVector2D const& old, IntervalVector2D const& wanted)
{
  ErrorLogger::LogError(CharString::Sprintf(
    "BSplineSurface::Relimit:  New interval too small!!\n\tOld = %s\n\tNew = %s\n", Text(old).ConstData(),
    Text(wanted).ConstData()));
  return Error::Interval_too_small;
}

} // namespace

Error BSplineSurface::Relimit(IntervalVector2D const& limits)
{
  // Read once before any cut; it stays right for the second direction because a cut moves the
  // limits of its own direction only.
  IntervalVector2D const L = Limits(this);
  // Both directions are tested before the loop below makes a cut. The first periodic direction
  // that is exceeded hands the whole request to Relimit_Periodic, which calls back here with that
  // direction clipped.
  for (short d = 0; d < 2; ++d)
    if (!L[d].ContainsInterval(limits[d]))
    {
      if (Inquire_Periodic(static_cast<unsigned char>(d), nullptr))
        return Relimit_Periodic(limits, d);
      ErrorLogger::LogError(CharString::Sprintf(
        "BSplineSurface::Relimit:  Cannot relimit outside primary interval of non-periodic %s!!\n"
        "\tPrimary = %s\n\tNew = %s\n",
        Inquire_Description(), Text(L).ConstData(), Text(limits).ConstData()));
      return Error::Parameter_outofrange;
    }

  for (short d = 0; d < 2; ++d)
  {
    Error const error = BSplineRelimit::Relimit_Between(
      this, L[d], limits[d].Min(), limits[d].Max(),
      [this, d](double value, BSplineSurface** second) { return Split(value, d, second); },
      [&] { return Relimit_TooSmall(L, limits); });
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error BSplineSurface::Relimit_Periodic(IntervalVector2D const& limits, short dir)
{
  IntervalVector2D L = Limits(this);
  if (!L[dir].ContainsInterval(limits[dir]))
  {
    double const period = L[dir].Width();
    // With limits [0, 1], a range such as [0.5, 1.75] would need part of the surface twice.
    if (limits[dir].Width() > period)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "BSplineSurface::Relimit_Periodic:  Cannot relimit to more than one period of periodic %s!!\n"
        "\tPrimary = %s\n\tNew = %s\n",
        Inquire_Description(), Text(L).ConstData(), Text(limits).ConstData()));
      return Error::Parameter_outofrange;
    }

    // Rotation: the surface is cut where the range ends (wrapped into the limits) and its
    // upper part moved one period back in front of it, so that it ends there.
    double const s = PeriodicGeometry::Compute_WrappedPeriodicParameter(L[dir], limits[dir].Max());
    // The tail takes the join because it now lies in front, and this surface is appended to it.
    Error const error = BSplineRelimit::Rotate_Period(
      this, dir, s, period, [this, dir](double t, BSplineSurface** tail) { return Split(t, dir, tail); },
      [this, dir](BSplineSurface* tail) { return tail->Join(this, dir); });
    if (error != Error::No_errors)
      return error;

    // Whole periods that bring the middle of the limits nearest to the range's.
    L = Limits(this);
    // In the example the midpoints are 1 and -0.25. One period brings the second to 0.75, nearer
    // than the 1.75 of two periods, so the limits become [0.25, 1.25].
    double const shift =
      PeriodicGeometry::Compute_PeriodicParameterShift(L[dir], limits[dir].Midpoint(), L[dir].Midpoint());
    if (shift != 0.0)
    {
      Error const remapped = bsplineData.Remap_Knots(dir, Interval(L[dir].Min() + shift, L[dir].Max() + shift));
      if (remapped != Error::No_errors)
        return remapped;
    }
    L = Limits(this);
  }

  // Only dir is clipped: the other direction is Relimit's to handle, periodic or not.
  IntervalVector2D clipped = limits;
  // Rounding in the wrap and the shift can leave the range a hair outside the limits, and Relimit
  // would then send it back here. Clipping keeps it inside.
  clipped[dir] = Interval(std::max(limits[dir].Min(), L[dir].Min()), std::min(limits[dir].Max(), L[dir].Max()));
  return Relimit(clipped);
}

// --- Reversal -------------------------------------------------------------------------

Error BSplineSurface::Reverse(short dir)
{
  // Reverses dir in place over the same limits. Knots are mirrored as t to min + max - t and the
  // strings swap end for end; both are needed, as either alone would change the shape.
  BSpline& spline = bsplineData;
  IntervalVector2D const L = Limits(this);
  double const sum = L[dir].Min() + L[dir].Max();

  int const m = spline.numKnots[dir];
  // With limits [0, 3], 0 0 0 1 3 3 3 becomes 0 0 0 2 3 3 3. Each pass reads both knots before
  // writing either, and an odd count leaves a middle knot, here the 1, to be mirrored on its own.
  for (int i = 0; i < m / 2; ++i)
  {
    double const low = spline.knots[dir][i], high = spline.knots[dir][m - 1 - i];
    spline.Assign_Knot(i, dir, sum - high);
    spline.Assign_Knot(m - 1 - i, dir, sum - low);
  }
  if (m % 2 == 1)
    spline.Assign_Knot(m / 2, dir, sum - spline.knots[dir][m / 2]);

  short const other = static_cast<short>(1 - dir);
  int const n = spline.numControlPoints[dir];
  int const nc = spline.numCoordinates;
  // Room for two whole points, so that a pair is read in full before either is overwritten. With
  // an odd number of strings the middle one keeps its place.
  std::vector<double> buffers(2 * static_cast<std::size_t>(nc));
  double* const first = buffers.data();
  double* const last = first + nc;
  for (int i = 0; i < n / 2; ++i)
    for (int j = 0; j < spline.numControlPoints[other]; ++j)
    {
      int const a = dir == 0 ? i : j, b = dir == 0 ? j : i;
      int const c = dir == 0 ? n - 1 - i : j, e = dir == 0 ? j : n - 1 - i;
      spline.Inquire_ControlPoint(a, b, first);
      spline.Inquire_ControlPoint(c, e, last);
      spline.Assign_ControlPoint(a, b, last);
      spline.Assign_ControlPoint(c, e, first);
    }

  spline.Reset_Intervals();
  spline.Reset_ParameterData();
  // The subtraction from sum is rounded, so the mirrored ends can miss the old limits by a last
  // digit; remapping puts the exact values back.
  IntervalVector2D const now = Limits(this);
  for (short d = 0; d < 2; ++d)
    if (now[d] != L[d])
    {
      Error const error = spline.Remap_Knots(d, L[d]);
      if (error != Error::No_errors)
        return error;
    }
  return ChangeEvent(this).Broadcast();
}

// --- B-spline copy --------------------------------------------------------------------

Error BSplineSurface::Create_BSpline(IntervalVector2D const* limits, double, BSplineSurface** result,
                                     bool* approximate, double* deviation) const
{
  // The unnamed double is not used; everything else is passed through as it came.
  return BSplineRelimit::Copy_Relimited(this, limits, result, approximate, deviation);
}

// --- Isoparameter curves --------------------------------------------------------------

namespace
{

// The exact curve of the surface at `value` of dir, along the other direction over the
// pieces that `span` crosses: each curve point combines the points of one string across
// dir with the basis of dir at the value (homogeneously, weights included), and the knots
// are the surface's knots of the other direction over those pieces.
Error Build_IsoparameterCurve(BSplineSurface const* surface, short dir, double value, Interval const& span,
                              BSplineCurve** result)
{
  BSpline const& spline = surface->bsplineData;
  short const along = static_cast<short>(1 - dir);
  // Both lookups use the same value in dir, so the two pieces differ only in their position along
  // the curve.
  int const firstIndex = surface->Compute_KnotInterval(Place(dir, value, span.Min()));
  int const lastIndex = surface->Compute_KnotInterval(Place(dir, value, span.Max()));
  if (firstIndex < 0 || lastIndex < 0)
    return Error::Invalid_entity;
  int const nu = spline.Inquire_NumIntervals(0);
  // Pieces are numbered with U running fastest, so neighbours along V are nu apart: with nu = 4,
  // indices 2 and 10 give 8 / 4 + 1 = 3 pieces. Whole pieces are taken, so the curve's limits can
  // reach beyond a span that ends inside one.
  int const pieces = along == 1 ? (lastIndex - firstIndex) / nu + 1 : lastIndex - firstIndex + 1;
  BSplineInterval const* first = spline.Inquire_Interval(firstIndex);
  BSplineInterval const* last = spline.Inquire_Interval(lastIndex);
  bool const bezier = spline.bezierForm;
  int const p = spline.degree[along];
  int const q = spline.degree[dir];

  BSplineCurve* curve = nullptr;
  Error made = Error::No_errors;
  if (bezier)
    made = BSplineCurve::Create_Bezier(&curve, pieces + 1, p, spline.numCoordinates, spline.rational, false);
  else
  {
    // A repeated knot moves the window by more than one place, so pieces are no measure here. With
    // p = 2 and 0 0 0 0.5 0.5 1 1 1 the two windows start at indices 1 and 3: k = 2 gives the 5
    // points needed, where counting pieces would give 4.
    int const k = static_cast<int>(last->knotStart[along] - first->knotStart[along]);
    made = BSplineCurve::Create(&curve, k + p + 1, p, false, spline.rational, false, spline.numCoordinates);
  }
  if (made != Error::No_errors)
    return made;
  BSpline& target = curve->bsplineData;

  // The value is fixed along the curve, so one set of q + 1 basis values from the first piece
  // serves every string.
  std::vector<double> basis(static_cast<std::size_t>(q) + 1);
  if (bezier)
    Bezier::Compute_Coefficients(first->knotStart[dir], q, 0, value, basis.data());
  else
    BSpline::Compute_BSplineCoefficients(first->knotStart[dir], q, 0, value, basis.data());
  int const nc = spline.numCoordinates;
  int const stride = spline.cpStride[dir], across = spline.cpStride[along];
  for (int i = 0; i < target.numControlPoints[0]; ++i)
  {
    // Strings are counted from the first piece's points straight on into the later pieces, which
    // lie in the same control point array.
    double const* const string = first->controlPoints + i * across;
    double* const out = target.controlPoints.Data() + i * target.cpStride[0];
    for (int c = 0; c < nc; ++c)
      LinearSystem::VectorVector_Multiply(out + c, basis.data(), string + c, q + 1, 1, stride);
  }

  // From the first piece's window (standard form: from the phantom knot before it).
  double const* const knots = first->knotStart[along] - (bezier ? 0 : 1);
  for (int k = 0; k < target.numKnots[0]; ++k)
    target.knots[0][k] = knots[k];
  *result = curve;
  return Error::No_errors;
}

// The whole curve at the value relimited to a range across the seam of the periodic
// direction it runs along, its knots mapped onto the range when the relimit leaves them
// a little off; the curve is deleted on failure.
Error Relimit_IsoparameterCurve(Curve* whole, Interval const& range, Curve** result)
{
  // The cast holds because the single caller passes a curve made by Build_IsoparameterCurve. From
  // here on the curve is either handed out through result or deleted.
  BSplineCurve* curve = static_cast<BSplineCurve*>(whole);
  Error error = curve->Relimit(range);
  if (error == Error::No_errors)
  {
    Interval limits;
    curve->bsplineData.BSpline_Inquire_Limits(&limits);
    if (limits != range)
      error = curve->bsplineData.Remap_Knots(0, range);
  }
  if (error != Error::No_errors)
  {
    curve->Delete();
    return error;
  }
  *result = curve;
  return Error::No_errors;
}

} // namespace

Error BSplineSurface::Internal_Create_CurveFromIsoparameter(double value, unsigned char dirIn,
                                                            Interval const* range, double tolerance,
                                                            Curve** result, double* deviation) const
{
  *result = nullptr;
  if (deviation)
    *deviation = 0.0;
  // The value is first brought into the limits of dir, then the range decides. No range, or one
  // inside the limits, is built directly; one across the seam of a periodic direction is cut from
  // the whole curve; others are refused. The curve is exact, so deviation stays 0.
  short const dir = dirIn == 0 ? 0 : 1;
  short const along = static_cast<short>(1 - dir);
  IntervalVector2D const L = Limits(this);
  if (!L[dir].ContainsValue(value))
  {
    if (Inquire_Periodic(static_cast<unsigned char>(dir), nullptr))
    {
      double const wrapped = PeriodicGeometry::Compute_WrappedPeriodicParameter(L[dir], value);
      // A period too short to move the value would recurse for ever.
      if (L[dir].ContainsValue(wrapped))
        return Internal_Create_CurveFromIsoparameter(wrapped, dirIn, range, tolerance, result, deviation);
    }
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Isoparameter outside primary interval of "
      "non-periodic %s!!\n\tPrimary = %s\n\ts = %lf\n",
      Inquire_Description(), Text(L[dir]).ConstData(), value));
    return Error::Parameter_outofrange;
  }
  if (!range)
  {
    // The curve stays null if the build fails, and so does *result.
    BSplineCurve* curve = nullptr;
    Error const error = Build_IsoparameterCurve(this, dir, value, L[along], &curve);
    *result = curve;
    return error;
  }

  if (range->Min() > range->Max())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Invalid sublimits (%s)!!\n"
      "\tPrimary = %s\n\tDesired = %s\n",
      Inquire_Description(), Text(L[along]).ConstData(), Text(*range).ConstData()));
    return Error::Parameter_outofrange;
  }
  if (L[along].ContainsInterval(*range))
  {
    BSplineCurve* curve = nullptr;
    Error const error = Build_IsoparameterCurve(this, dir, value, *range, &curve);
    *result = curve;
    return error;
  }
  bool const periodic = Inquire_Periodic(static_cast<unsigned char>(along), nullptr);
  if (periodic && range->Width() <= L[along].Width())
  {
    Curve* whole = nullptr;
    // The null range ends in the direct build above, so this call goes no deeper. With limits [0,
    // 1], the range [0.75, 1.25] comes this way and the curve's own Relimit deals with the seam.
    Error const error = Internal_Create_CurveFromIsoparameter(value, dirIn, nullptr, tolerance, &whole, deviation);
    if (error != Error::No_errors)
      return error;
    return Relimit_IsoparameterCurve(whole, *range, result);
  }
  // A periodic direction gets here only with a range wider than one period, hence the choice of
  // message.
  ErrorLogger::LogError(CharString::Sprintf(
    periodic ? "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Cannot create BSplineCurve spanning "
               "more than one period of periodic %s!!\n\tPrimary = %s\n\tDesired = %s\n"
             : "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Cannot create BSplineCurve with limits "
               "outside primary interval of non-periodic %s!!\n\tPrimary = %s\n\tDesired = %s\n",
    Inquire_Description(), Text(L[along]).ConstData(), Text(*range).ConstData()));
  return Error::Parameter_outofrange;
}

} // namespace RQ
