// The approximator's frozen control points and refinement of its state: corners that
// interpolate the function (and its derivatives), the initial samples and discontinuity
// splits, and the split of a line of fit intervals with the matching knot insertion.
#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// How many of the knots at from, from + step, ... (count of them) equal the knot x.
int Count_Equal(double const* t, int from, int step, int count, double x)
{
  // The comparison is exact, so only knots stored as the same value count as repeated; knots that
  // differ by rounding are distinct.
  int equal = 0;
  for (int k = 0; k < count; ++k)
    if (t[from + k * step] == x)
      ++equal;
  return equal;
}

} // namespace

// Samples the function at the ends of a curve interval or the four corners of a surface interval,
// and fixes the control points there. A corner qualifies only if its end knots are repeated often
// enough for the B-spline to pass through the control point.
Error BSplineApproximator::Interval_Assign_Corners(BSplineFitInterval const* interval, bool withDerivatives)
{
  bool const two = Is_Surface();
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  int first[2], last[2];
  // The defaults also serve a curve, whose direction 1 is never tested and must not rule out its
  // two ends.
  bool interpolating[2][2] = {{true, true}, {true, true}}; // [dir][low, high]
  for (short d = 0; d < 2; ++d)
  {
    Interval_Inquire_CPRange(interval, d, &first[d], &last[d]);
    if (d == 1 && !two)
      continue;
    int const p = bspline->degree[d];
    if (bspline->bezierForm || p < 2)
      continue; // both end counts are 1
    // The 2p knots from s on shape this interval, and its ends are the middle two. For degree 3, s
    // = 0 and knots 0, 0, 0, 1, 2, 2, the ends are 0 and 1. The low end counts 3 and interpolates;
    // the high end counts 1 and does not.
    double const* t = bspline->knots[d].Data();
    int const s = interval->knotOffset[d];
    double const low = t[s + p - 1];
    double const high = t[s + p];
    int const lowCount = 1 + Count_Equal(t, s, 1, p - 1, low);
    int const highCount = 1 + Count_Equal(t, s + p + 1, 1, p - 1, high);
    interpolating[d][0] = lowCount >= p;
    interpolating[d][1] = highCount >= p;
  }
  Error result;
  int const corners = two ? 4 : 2;
  for (int c = 0; c < corners; ++c)
  {
    // The corner number encodes both ends: the low bit picks the end in direction 0, the next bit
    // the end in direction 1. Corner 2 is low in direction 0 and high in direction 1.
    int const eu = c % 2;
    int const ev = c / 2;
    int const i = eu ? last[0] : first[0];
    int const j = ev ? last[1] : first[1];
    // Neighbouring intervals share corners, so a point frozen by an earlier call is left as it is
    // and not sampled again.
    if (Is_Frozen(i, j) || !interpolating[0][eu] || !interpolating[1][ev])
      continue;
    Vector2D const param(eu ? limits[0].Max() : limits[0].Min(), two ? (ev ? limits[1].Max() : limits[1].Min()) : 0.0);
    BSplineFitSample sample;
    Error const evaluated = Sample_Compute(&sample, param, withDerivatives);
    if (evaluated != Error::No_errors)
      result = evaluated;
    BSpline_Assign_InterpolatedControlPoint(i, j, &sample);
  }
  return result;
}

// Fixes control point (i, j) to the sample value and, if there are derivatives, also its
// neighbours along each direction. The B-spline must interpolate at (i, j) for the sample's
// parameter, or the derivative step would start from a point off the shape. Freezing keeps the
// points out of the later fit.
void BSplineApproximator::BSpline_Assign_InterpolatedControlPoint(int i, int j, BSplineFitSample const* sample)
{
  bspline->Assign_ControlPoint(i, j, sample->value.Data());
  Freeze(i, j);
  if (!sample->hasDerivatives)
    return;
  bool const two = Is_Surface();
  int const ku = bspline->Compute_KnotInterval(sample->param[0], 0);
  int const kv = two ? bspline->Compute_KnotInterval(sample->param[1], 1) : 0;
  int const pieces[2] = {bspline->Inquire_NumIntervals(0), two ? bspline->Inquire_NumIntervals(1) : 1};
  for (short d = 0; d < (two ? 2 : 1); ++d)
  {
    Vector4D const& derivative = d == 0 ? sample->derivU : sample->derivV;
    int const p = bspline->degree[d];
    int const k = d == 0 ? ku : kv;
    // The width in d of the piece k + offset along d.
    auto width = [&](int offset) {
      Interval limits[2];
      limits[1] = Interval(0.0, 0.0);
      int const a = d == 0 ? ku + offset : ku;
      int const b = d == 1 ? kv + offset : kv;
      bspline->Inquire_Interval(a, b)->BSplineInterval_Inquire_Limits(limits);
      return limits[d].Max() - limits[d].Min();
    };
    // At the end of a Bezier piece the derivative is the degree times the step between control
    // points, divided by the width. Degree 3, width 0.6 and derivative 5 therefore mean a step of
    // 1. The sign of step turns the degree negative for the neighbour on the low side.
    auto assign = [&](int step, double w) {
      Vector4D point;
      DifferentialGeometry::Deriv4DToBez4D(derivative, step * p, w, sample->value, point);
      int const a = d == 0 ? i + step : i;
      int const b = d == 1 ? j + step : j;
      bspline->Assign_ControlPoint(a, b, point.Data());
      Freeze(a, b);
    };
    Interval limits[2];
    limits[1] = Interval(0.0, 0.0);
    bspline->Inquire_Interval(ku, kv)->BSplineInterval_Inquire_Limits(limits);
    // The sample sits at an end of piece k, and comparing with the middle tells which one without
    // an exact test on the parameter.
    double const middle = 0.5 * (limits[d].Min() + limits[d].Max());
    if (sample->param[d] < middle)
    {
      // At the low end of piece k, the next point belongs to this piece and the previous one to
      // piece k - 1, so each takes its own piece's width. At the edge of the B-spline there is no
      // such neighbour piece and that side is left out. The other branch mirrors this.
      assign(+1, width(0));
      if (k > 0)
        assign(-1, width(-1));
    }
    else
    {
      assign(-1, width(0));
      if (k < pieces[d] - 1)
        assign(+1, width(+1));
    }
  }
}

// Fixes the corners of the single starting interval, spreads samples, then cuts at the function's
// breaks and fixes the corners this creates. It expects rootInterval to be still uncut, as its
// limits stand for the whole range.
Error BSplineApproximator::DistributeInitialSamples()
{
  Error result = Interval_Assign_Corners(rootInterval, options.cornerDerivatives);
  if (result != Error::No_errors)
    return result;
  bool const two = Is_Surface();
  Array<double> us, vs;
  Array<int> kindsU, kindsV;
  result = function->Inquire_Discontinuities(0, us, kindsU);
  if (result == Error::No_errors && two)
    result = function->Inquire_Discontinuities(1, vs, kindsV);
  if (result != Error::No_errors)
    return result;
  if (!us.IsEmpty())
  {
    result = DistributeSamples(rootInterval, us, vs);
    if (result != Error::No_errors)
      return result;
  }
  if (!options.splitAtDiscontinuities)
    return Error::No_errors;
  Interval limits[2];
  Interval_Inquire_Limits(rootInterval, limits);
  Array<double> const* lists[2] = {&us, &vs};
  Array<int> const* kinds[2] = {&kindsU, &kindsV};
  // The breaks are taken from last to first because a cut leaves the low part in rootInterval. For
  // breaks 0.3 and 0.6 in 0 to 1, cutting at 0.6 leaves 0 to 0.6, which still holds 0.3. In rising
  // order, 0.6 would lie outside the remaining 0 to 0.3 and the split would be refused.
  for (short d = 0; d < (two ? 2 : 1); ++d)
    for (int k = lists[d]->Size() - 1; k >= 0; --k)
    {
      double const t = (*lists[d])[k];
      // Breaks too close to either end of the range are passed over here, since SplitIntervals
      // would return an error for them and end the whole approximation.
      if (t < limits[d].Min() + minIntervalWidth[d] || t > limits[d].Max() - minIntervalWidth[d])
        continue;
      // Only breaks of kind 0 are cut; a break with no kind listed is passed over as well.
      if (k >= kinds[d]->Size() || (*kinds[d])[k] != 0)
        continue;
      // Inserting the knot as many times as the degree makes the B-spline interpolate there, which
      // is what lets Interval_Assign_Corners fix the new corners below.
      result = SplitIntervals(rootInterval, t, d, bspline->degree[d], options.maxIntervals[d]);
      if (result != Error::No_errors)
        return result;
      if (d == 0)
        cornerSplits.Append(t);
    }
  BSplineFitInterval* corners[2];
  GlobalIntervalRange(corners);
  // This waits until all cuts are made, because each one renumbers control points and adds
  // corners. The first error met is the one returned.
  Visit_Box(corners, [&](BSplineFitInterval* interval) {
    Error const assigned = Interval_Assign_Corners(interval, options.discontinuityDerivatives);
    if (assigned != Error::No_errors && result == Error::No_errors)
      result = assigned;
    return true;
  });
  return result;
}

// Cuts every interval on the line through first at t, then puts the matching knots into the
// B-spline. The walk only goes forward, so first must be at the low end of the line, or the grid
// would lose its regular shape. Both refusals come before any change, so they leave the state as
// it was.
Error BSplineApproximator::SplitIntervals(BSplineFitInterval* first, double t, short d, int multiplicity,
                                          int maxIntervals)
{
  int const intervals = Inquire_NumPieces(d);
  if (intervals == maxIntervals)
  {
    ErrorLogger::LogWarning(
      CharString::Sprintf("BSplineApproximator::SplitIntervals:  Overflowed number of intervals (%d)!\n", intervals));
    return Error::Too_complex;
  }
  Interval limits[2];
  Interval_Inquire_Limits(first, limits);
  double const left = t - limits[d].Min();
  double const right = limits[d].Max() - t;
  if (left < minIntervalWidth[d] || right < minIntervalWidth[d])
  {
    Interval whole[2];
    whole[1] = Interval(0.0, 0.0);
    bspline->BSpline_Inquire_Limits(whole);
    CharString text("BSplineApproximator::SplitIntervals:  interval too small - not converging!\n");
    text.Append(CharString::Sprintf("  ==> Left bSplineFitInt Width = %9.7f / Right bSplineFitInt Width = %9.7f / "
                                    "Overall Width = %9.7f\n",
                                    left, right, whole[d].Max() - whole[d].Min()));
    ErrorLogger::LogWarning(text);
    return Error::Not_converging;
  }
  short const o = static_cast<short>(1 - d);
  for (BSplineFitInterval* line = first; line; line = line->next[o])
  {
    // The new interval takes the part above t and the old one keeps the part below. It inherits
    // the deviations, so both halves rank like the old interval until they are measured again.
    BSplineFitInterval* created = New_Interval();
    created->maxDeviation = line->maxDeviation;
    created->maxModelDeviation = line->maxModelDeviation;
    created->maxAngleDeviation = line->maxAngleDeviation;
    created->index[0] = line->index[0];
    created->index[1] = line->index[1];
    created->prev[d] = line;
    created->next[d] = line->next[d];
    if (line->next[d])
      line->next[d]->prev[d] = created;
    line->next[d] = created;
    // The previous interval on the line was cut one turn earlier, so its next in d is already its
    // own upper half. Linking the two upper halves here keeps the grid connected in both
    // directions.
    if (line->index[o] > 0 && line->prev[o])
    {
      created->prev[o] = line->prev[o]->next[d];
      created->prev[o]->next[o] = created;
    }
    // The old result no longer holds for the shorter interval, so it counts as outside tolerance
    // until it is solved and measured again.
    line->withinTolerance = false;
    line->sampleCounts[0] = line->sampleCounts[1] = 0;
    // The list is read through a constant reference (no check for a shared copy per
    // element) and changed only by its removals.
    Array<BSplineFitSample*> const& samples = line->samples;
    int moved = 0;
    for (BSplineFitSample const* sample : samples)
      moved += sample->param[d] >= t ? 1 : 0;
    created->samples.Reserve(moved);
    // A sample exactly at t goes into both lists: a cut at 0.5 of samples 0.2, 0.5 and 0.8 leaves
    // 0.2 and 0.5 below and puts 0.5 and 0.8 above. Lists can therefore share a sample, and
    // deleting samples list by list would free one twice. Going backwards, a removal disturbs only
    // positions already handled.
    for (int k = samples.Size() - 1; k >= 0; --k)
    {
      BSplineFitSample* sample = samples[k];
      if (sample->param[d] >= t)
        created->samples.Append(sample);
      if (sample->param[d] > t)
        line->samples.RemoveUnordered(k);
    }
    // The new interval started with the index of the old one, so this gives it the next number and
    // moves the later ones up: after a cut of interval 2 the new one is 3 and the former 3 is 4.
    for (BSplineFitInterval* after = created; after; after = after->next[d])
      ++after->index[d];
  }
  return BSpline_Split(t, d, multiplicity);
}

// Rebuilds the frozen flags for the larger control point grid, then inserts the knot. The sizes
// are read first, because the insertion changes the control point counts.
Error BSplineApproximator::BSpline_Split(double t, short d, int multiplicity)
{
  int const p = bspline->degree[d];
  int const k = KnotVector::KnotInterval(bspline->knots[d].Data(), bspline->numKnots[d], p, t);
  // Points from b on move up by multiplicity. For degree 3 and k = 5, b is 4; with multiplicity 3,
  // point 4 becomes 7, and slots 4 to 6 take no flag from the old map.
  int const b = k - p + (p + 1) / 2;
  int const nu = bspline->numControlPoints[0];
  int const nv = bspline->numControlPoints[1];
  int const newU = d == 0 ? nu + multiplicity : nu;
  Array<bool> widened(newU * (d == 1 ? nv + multiplicity : nv));
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
    {
      int const ni = d == 0 && i >= b ? i + multiplicity : i;
      int const nj = d == 1 && j >= b ? j + multiplicity : j;
      // The row length differs between the two maps when d is 0, so the old index uses nu and the
      // new one newU.
      widened[ni + nj * newU] = frozen[i + j * nu];
    }
  frozen = widened;
  for (int m = 0; m < multiplicity; ++m)
  {
    Error const result = Is_Surface() ? static_cast<BSplineSurface*>(bspline->owner)->Add_Knot(t, d)
                                      : static_cast<BSplineCurve*>(bspline->owner)->Add_Knot(t);
    ++knotGeneration; // whether or not the insertion went through
    if (result != Error::No_errors)
      return result;
  }
  return Error::No_errors;
}

} // namespace RQ
