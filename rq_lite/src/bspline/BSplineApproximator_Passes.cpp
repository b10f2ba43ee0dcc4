// The approximator's entry points and passes: choosing the boxes of intervals to solve,
// the least-squares fit of their control points, and the cut of the worst interval.
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Runs one approximation on an approximator made by the caller; on success hands the
// B-spline over, on failure deletes its entity.
Error Run(BSplineApproximator& approximator, int const* degrees, bool parameterSpace, Interval const* limits,
          BSpline** bspline)
{
  // Each stage runs only while result is still No_errors, so the first failure drops straight
  // through to the clean-up at the end.
  Error result = approximator.CreateInitBSpline(degrees[0], degrees[1], parameterSpace, limits);
  if (result == Error::No_errors)
    result = approximator.DistributeInitialSamples();
  bool done = false;
  // One turn is one solve-and-cut pass. The check between samples runs only once a pass reports
  // done, and it gets done by pointer, so clearing the flag there sends the loop round for more
  // passes.
  while (result == Error::No_errors && !done)
  {
    result = approximator.FindAndSolveIntRange(&done);
    if (result == Error::No_errors && done && approximator.Inquire_Options().checkBetweenSamples)
      result = approximator.Check_BetweenSamples(&done);
  }
  if (result == Error::No_errors)
  {
    *bspline = approximator.Release_BSpline();
    return result;
  }
  // Release_BSpline can hand back null, for instance when no B-spline was created. Otherwise the
  // deletion goes through owner, because the B-spline is held by that entity.
  if (BSpline* failed = approximator.Release_BSpline())
    failed->owner->Delete();
  return result;
}

} // namespace

// The approximator lives on the stack for this one call, and only the B-spline that Run releases
// outlives it. The outputs are set to null and Infinity before the run, so on an error the caller
// sees no B-spline and a deviation that no tolerance test can accept.
Error BSplineApproximator::Approximate_ContinuousFunction(BSplineApproximatedFunction const* function,
                                                          int const* degrees, bool parameterSpace,
                                                          Interval const* limits, double tolerance,
                                                          Options const& options, BSpline** bspline,
                                                          double* maxDeviation)
{
  BSplineApproximator approximator(function, degrees, limits, tolerance, options);
  *bspline = nullptr;
  *maxDeviation = Tolerance::Infinity;
  Error const result = Run(approximator, degrees, parameterSpace, limits, bspline);
  if (result == Error::No_errors)
    *maxDeviation = approximator.maxDeviation;
  return result;
}

Error BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
  BSplineApproximatedFunction const* function, Surface const* surface, int const* degrees, Interval const* limits,
  double tolerance, double modelTolerance, Options const& options, BSpline** bspline, double* maxDeviation,
  double* maxModelDeviation)
{
  BSplineApproximator approximator(function, degrees, limits, tolerance, options);
  *bspline = nullptr;
  *maxDeviation = Tolerance::Infinity;
  *maxModelDeviation = Tolerance::Infinity;
  // This must come before Run: the passes rank intervals against modelTolerance, and the surface
  // breaks have to be in place before solving starts.
  approximator.Assign_ModelSpace(surface, modelTolerance);
  Error const result = Run(approximator, degrees, true, limits, bspline);
  if (result == Error::No_errors)
  {
    *maxDeviation = approximator.maxDeviation;
    *maxModelDeviation = approximator.maxModelDeviation;
  }
  return result;
}

// A null modelSurface is allowed and leaves poleRound at -1 and both break lists empty. The
// surface is only pointed to, so it must outlive the approximator's run.
void BSplineApproximator::Assign_ModelSpace(Surface const* modelSurface, double modelSpaceTolerance)
{
  surface = modelSurface;
  modelTolerance = modelSpaceTolerance;
  poleRound = -1;
  bool atLow = false, atHigh = false;
  unsigned char direction = 0;
  // poleRound becomes the direction other than the one the surface reports, so a reported 0 gives
  // 1. It stays -1 unless there is a pole at one end at least.
  if (surface && surface->Inquire_Poles(&atLow, &atHigh, &direction) && (atLow || atHigh))
    poleRound = 1 - direction;
  for (unsigned char d = 0; d < 2; ++d)
  {
    // Clearing comes before the null test, so a second call never keeps breaks from an earlier
    // surface.
    curvatureBreaks[d].Clear();
    if (!surface)
      continue;
    Array<double> parameters;
    Array<int> orders;
    // Only inner breaks of order 0 or 1 are kept: parameters 0, 0.3, 0.6, 1 with orders 0, 1, 2, 0
    // leave just 0.3. The second bound in the loop guards against an order list shorter than the
    // parameter list.
    surface->Inquire_Discontinuities(d, parameters, &orders);
    // The first and last entries are the limits.
    for (int i = 1; i + 1 < parameters.Size() && i < orders.Size(); ++i)
      if (orders[i] <= 1)
        curvatureBreaks[d].Append(parameters[i]);
  }
}

// Makes one pass: pick the boxes, solve their control points, measure the deviations and cut at
// most one interval. Run repeats it until done is set or an error comes back.
Error BSplineApproximator::FindAndSolveIntRange(bool* done)
{
  BSplineFitSolveRange range;
  FindIntRangeToSolve(&range);
  if (!range.solve[0])
    return Error::Geometry_unknown; // the internal error is logged already
  Error result = SolveIntervals(&range);
  if (result != Error::No_errors)
    return result;
  BSplineFitInterval* worst = nullptr;
  *done = CalcAllDeviations(&range, &worst);
  // A cut changes the intervals, so the count of passes without progress starts again from zero.
  if (worst)
  {
    idlePasses = 0;
    return SplitDatabase(worst);
  }
  if (*done)
    return Error::No_errors;
  // The solve box held nothing to cut although some interval elsewhere is outside.
  ++idlePasses;
  // Allows one idle pass per piece before forcing a cut. With 3 by 2 pieces the limit is 6, so the
  // seventh idle pass in a row cuts the low corner of the solve box, which keeps the loop from
  // repeating for ever without a change.
  int const pieces = Inquire_NumPieces(0) * (Is_Surface() ? Inquire_NumPieces(1) : 1);
  if (idlePasses > pieces)
  {
    ErrorLogger::LogInfo("BSplineApproximator::FindAndSolveIntRange - too many split passes\n");
    idlePasses = 0;
    return SplitDatabase(range.solve[0]);
  }
  return Error::No_errors;
}

// Returns the low and high corners of the whole interval grid. Walking to the end of direction 0
// and then of direction 1 reaches the far corner only because the grid has no gaps, which
// SplitIntervals keeps true by cutting a full line at a time.
void BSplineApproximator::GlobalIntervalRange(BSplineFitInterval** corners) const
{
  corners[0] = rootInterval;
  BSplineFitInterval* last = rootInterval;
  while (last->next[0])
    last = last->next[0];
  while (last->next[1])
    last = last->next[1];
  corners[1] = last;
}

// Chooses two boxes, each given by its low and high corner: solve holds the intervals whose
// control points are fitted, affected those whose shape may change with them. A global solve puts
// the whole grid in both.
void BSplineApproximator::FindIntRangeToSolve(BSplineFitSolveRange* range) const
{
  BSplineFitInterval* corners[2];
  GlobalIntervalRange(corners);
  range->direction = splitDirection;
  if (options.solveGlobally)
  {
    range->solve[0] = range->affected[0] = corners[0];
    range->solve[1] = range->affected[1] = corners[1];
    return;
  }
  double width;
  BSplineFitInterval* a = WidestInterval(corners, 0, true, &width);
  // Unless solving globally, at least one interval must still be outside tolerance. If there is
  // none, the corners are set to null, which FindAndSolveIntRange reads as failure.
  if (!a)
  {
    ErrorLogger::LogError("INTERNAL ERROR - BSplineApproximator::FindIntRangeToSolve - no intervals found!\n");
    range->solve[0] = range->solve[1] = range->affected[0] = range->affected[1] = nullptr;
    return;
  }
  range->solve[0] = range->solve[1] = a;
  if (Is_Surface())
  {
    BSplineFitInterval* b = WidestInterval(corners, 1, true, &width);
    // The box becomes a full strip, from one edge of the grid to the other, through the widest
    // interval measured along the split direction. A split in direction 0 thus solves a line
    // running along direction 1, the same line that SplitIntervals would cut.
    short const d = splitDirection == 0 ? 1 : 0; // the line runs across the split direction
    BSplineFitInterval* line = splitDirection == 0 ? a : b;
    range->solve[0] = range->solve[1] = line;
    while (range->solve[0]->prev[d])
      range->solve[0] = range->solve[0]->prev[d];
    while (range->solve[1]->next[d])
      range->solve[1] = range->solve[1]->next[d];
  }
  // The visit below walks this affected box while only the solve box grows, so the walk's own
  // bounds stay fixed.
  IntervalRangeAffectedBySolveRange(range->solve, range->affected);
  // Take in every neighbour that is still outside tolerance.
  Visit_Box(range->affected, [&](BSplineFitInterval* interval) {
    if (interval->withinTolerance)
      return true;
    for (short d = 0; d < 2; ++d)
    {
      // Moves a corner link by link until its index covers the interval: a solve box at index 3
      // with an outside neighbour at 5 gets its high corner moved to 5.
      while (range->solve[0]->index[d] > interval->index[d] && range->solve[0]->prev[d])
        range->solve[0] = range->solve[0]->prev[d];
      while (range->solve[1]->index[d] < interval->index[d] && range->solve[1]->next[d])
        range->solve[1] = range->solve[1]->next[d];
    }
    return true;
  });
  // The solve box may have grown, so the affected box has to be worked out again from its final
  // corners.
  IntervalRangeAffectedBySolveRange(range->solve, range->affected);
}

// Starts from the solve box and widens it in each direction while the next interval still uses a
// control point that is free to move. If all points of the box are frozen, the two boxes stay
// equal.
void BSplineApproximator::IntervalRangeAffectedBySolveRange(BSplineFitInterval* const* solve,
                                                            BSplineFitInterval** affected) const
{
  affected[0] = solve[0];
  affected[1] = solve[1];
  int cpBox[2][2];
  IntervalBox_Inquire_CPBox(solve, cpBox);
  int extents[2][2];
  if (!CPRange_Inquire_UnfrozenCPExtents(cpBox, extents))
    return;
  for (short d = 0; d < 2; ++d)
  {
    int first, last;
    // With free points 4 to 7, a previous interval using points 1 to 4 joins the box and one using
    // 0 to 3 ends the walk. Stopping at the first miss relies on the ranges rising along the line.
    while (affected[0]->prev[d])
    {
      Interval_Inquire_CPRange(affected[0]->prev[d], d, &first, &last);
      if (last < extents[d][0])
        break;
      affected[0] = affected[0]->prev[d];
    }
    while (affected[1]->next[d])
    {
      Interval_Inquire_CPRange(affected[1]->next[d], d, &first, &last);
      if (first > extents[d][1])
        break;
      affected[1] = affected[1]->next[d];
    }
  }
}

// Finds the smallest index box, ends included, round the points that are not frozen; frozen points
// may still lie inside it. Free points (4, 3) and (2, 5) give 2 to 4 and 3 to 5. With none free it
// returns false and the empty range 1 to 0.
bool BSplineApproximator::CPRange_Inquire_UnfrozenCPExtents(int const (*cpBox)[2], int (*extents)[2]) const
{
  extents[0][0] = extents[1][0] = 1;
  extents[0][1] = extents[1][1] = 0;
  bool found = false;
  for (int j = cpBox[1][0]; j <= cpBox[1][1]; ++j)
    for (int i = cpBox[0][0]; i <= cpBox[0][1]; ++i)
    {
      if (Is_Frozen(i, j))
        continue;
      if (!found)
      {
        extents[0][0] = extents[0][1] = i;
        extents[1][0] = extents[1][1] = j;
        found = true;
        continue;
      }
      extents[0][0] = std::min(extents[0][0], i);
      extents[0][1] = std::max(extents[0][1], i);
      extents[1][0] = std::min(extents[1][0], j);
      extents[1][1] = std::max(extents[1][1], j);
    }
  return found;
}

// Returns null and a width of 0 if no interval qualifies. The result need not be strictly the
// widest, as nearly equal widths are decided by deviation.
BSplineFitInterval* BSplineApproximator::WidestInterval(BSplineFitInterval* const* box, unsigned char direction,
                                                        bool onlyOutside, double* width) const
{
  BSplineFitInterval* best = nullptr;
  double bestWidth = 0.0;
  Visit_Box(box, [&](BSplineFitInterval* interval) {
    if (onlyOutside && interval->withinTolerance)
      return true;
    Interval limits[2];
    Interval_Inquire_Limits(interval, limits);
    double const w = limits[direction].Max() - limits[direction].Min();
    // With a best width of 1.0, a width of 1.2 wins outright, 1.05 or 0.95 wins only if
    // WorseInterval ranks it worse, and 0.85 loses.
    if (w > 1.1 * bestWidth || (w > 0.9 * bestWidth && WorseInterval(best, interval)))
    {
      best = interval;
      bestWidth = w;
    }
    return true;
  });
  *width = bestWidth;
  return best;
}

// Tells whether b is worse than a. The tests go from the tolerance flag to angle, model deviation
// and plain deviation, and a tie returns false, so the interval found first is kept.
bool BSplineApproximator::WorseInterval(BSplineFitInterval const* a, BSplineFitInterval const* b) const
{
  if (!a)
    return true;
  if (a->withinTolerance != b->withinTolerance)
    return !b->withinTolerance;
  // Angle decides alone once either interval exceeds its tolerance: with a tolerance of 0.1 and
  // angles of 0.2 for a and 0.05 for b, a stays the worse however large the other deviations of b
  // are.
  if (a->maxAngleDeviation > angleTolerance || b->maxAngleDeviation > angleTolerance)
    return b->maxAngleDeviation > a->maxAngleDeviation;
  if (a->maxModelDeviation > modelTolerance || b->maxModelDeviation > modelTolerance)
    return b->maxModelDeviation > a->maxModelDeviation;
  return b->maxDeviation > a->maxDeviation;
}

} // namespace RQ
