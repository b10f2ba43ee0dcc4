// ProjectionBSPTreeAlternatingProjector: alternating projections between two projection
// trees, the extrapolated step along the second tree's track, the local search from one
// start point and the global search over grids of start points on both trees' boxes.
#include "rq/surfaces/ProjectionBSPTreeAlternatingProjector.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Tolerance;
using RQ::Vector3D;

namespace
{

// Local searches give up after this many steps.
constexpr int MaxIterations = 100;
// Tries of the extrapolated step.
constexpr int ExtrapolationTries = 3;
// The extrapolation reaches at most this many last moves ahead.
constexpr double MaxExtrapolation = 10.0;
// Grid cells along the longest axis of a tree's box.
constexpr double CellsAlongLongestAxis = 10.0;

// Progress smaller than this ends a walk.
double ImprovementTolerance()
{
  return 0.1 * Tolerance::SamePoint_;
}

// Both ends lie on their trees.
bool Complete(IsectProjPoint const& pair)
{
  return pair.end1.entity && pair.end2.entity;
}

// The trees touch (or overlap) at the pair.
bool Touching(IsectProjPoint const& pair)
{
  return pair.end1.entity && pair.distance <= Tolerance::SamePoint_;
}

// A given range's low end is passed: the search may stop.
bool BelowRange(Interval const* range, IsectProjPoint const& pair)
{
  return range && pair.end1.entity && pair.distance < range->Min();
}

Vector3D Minus(Vector3D const& a, Vector3D const& b)
{
  return Vector3D::Combine(a, 1.0, b, -1.0);
}

// The centre of the overlap of the two boxes, axis by axis (between them where they do
// not overlap).
Vector3D OverlapCentre(IntervalVector3D const& a, IntervalVector3D const& b)
{
  Vector3D centre;
  for (int axis = 0; axis < 3; axis++)
    centre[axis] = (std::max(a[axis].Min(), b[axis].Min()) + std::min(a[axis].Max(), b[axis].Max())) / 2.0;
  return centre;
}

// The range rule of the distance queries, applied to a final pair.
void Apply_Range(Interval const* range, bool* outside, IsectProjPoint* result)
{
  if (!range)
    return;
  if (result->distance < range->Min())
    *outside = true;
  else if (result->distance >= range->Max())
  {
    *outside = true;
    result->Invalidate();
  }
}

// The pair is replaced by a complete candidate that is nearer, or by any complete one
// when it is not complete itself.
void Keep_Nearer(IsectProjPoint const& candidate, IsectProjPoint* pair)
{
  if (Complete(candidate) && (!Complete(*pair) || pair->distance > candidate.distance))
    *pair = candidate;
}

// The local searches of one grid over a tree's box: cells no nearer to the other box than
// the best pair are skipped. True when the search is to end (touching, or below the
// range).
bool Search_Grid(ProjectionBSPTree const* tree1, ProjectionBSPTree const* tree2, IntervalVector3D const& box,
                 IntervalVector3D const& otherBox, Interval const* range, Error* code, IsectProjPoint* result)
{
  double const widest = std::max(box.X().Width(), std::max(box.Y().Width(), box.Z().Width()));
  double const spacing =
      widest / CellsAlongLongestAxis > Tolerance::SamePoint_ ? widest / CellsAlongLongestAxis : Tolerance::SamePoint_;
  int count[3];
  double step[3];
  for (int axis = 0; axis < 3; axis++)
  {
    count[axis] = std::max(1, int(box[axis].Width() / spacing + 0.5));
    step[axis] = box[axis].Width() / count[axis];
  }
  for (int k = 0; k < count[2]; k++)
    for (int j = 0; j < count[1]; j++)
      for (int i = 0; i < count[0]; i++)
      {
        int const index[3] = {i, j, k};
        IntervalVector3D cell;
        Vector3D centre;
        for (int axis = 0; axis < 3; axis++)
        {
          double const lo = box[axis].Min() + step[axis] * index[axis];
          cell[axis] = Interval(lo, lo + step[axis]);
          centre[axis] = lo + step[axis] / 2.0;
        }
        if (result->end1.entity && cell.Compute_MinimumDistance(otherBox) >= result->distance)
          continue;
        IsectProjPoint trial;
        Error const error = ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance(
          tree1, tree2, &centre, nullptr, nullptr, &trial);
        if (error != Error::No_errors)
          *code = error;
        Keep_Nearer(trial, result);
        if (Touching(*result) || BelowRange(range, *result))
          return true;
      }
  return false;
}

} // namespace

Error ProjectionBSPTreeAlternatingProjector::Compute_LinearUpdate(ProjectionBSPTree const* tree1,
                                                                  ProjectionBSPTree const* tree2,
                                                                  IsectProjPoint const& in, IsectProjPoint& out)
{
  Error const first = tree1->Compute_CoordMinimumDistance(in.end2.P, nullptr, nullptr, &out);
  out.end2 = in.end2;
  out.Compute_Distance();
  if (out.end2.entity && !(out.distance < in.distance - ImprovementTolerance()))
    return first;

  IsectProjPoint onSecond;
  Error const second = tree2->Compute_CoordMinimumDistance(out.end1.P, nullptr, nullptr, &onSecond);
  IsectProjPoint candidate;
  candidate.end1 = out.end1;
  candidate.end2 = onSecond.end1;
  candidate.Compute_Distance();
  if (!out.end2.entity || candidate.distance < out.distance)
    out = candidate;
  return second != Error::No_errors ? second : first;
}

Error ProjectionBSPTreeAlternatingProjector::Compute_QuadraticUpdate(ProjectionBSPTree const* tree1,
                                                                     ProjectionBSPTree const* tree2,
                                                                     IsectProjPoint const& previous,
                                                                     IsectProjPoint const& current,
                                                                     IsectProjPoint& out)
{
  Error code = Compute_LinearUpdate(tree1, tree2, current, out);
  if (!Complete(previous) || !Complete(current))
    return code;

  // The lines of the last moves of the two points; the point of the second line nearest
  // the first tells how far the second point may still go. The directions are taken as
  // unit vectors so that short moves do not pass for parallel ones; a point that did not
  // move has no line.
  Vector3D const move1 = Minus(current.end1.P, previous.end1.P);
  Vector3D const move2 = Minus(current.end2.P, previous.end2.P);
  double const length1 = move1.Magnitude(), length2 = move2.Magnitude();
  if (length1 <= Tolerance::DivideByZero_ || length2 <= Tolerance::DivideByZero_)
    return code;
  Vector3D unit1 = move1, unit2 = move2;
  unit1 /= length1;
  unit2 /= length2;
  Vector3D onFirst, onSecond;
  if (!Vector3D::ClosestApproach(previous.end1.P, unit1, previous.end2.P, unit2, onFirst, onSecond, nullptr,
                                 nullptr))
    return code;

  double r = std::min(MaxExtrapolation,
                      Vector3D::ComputePointAffineCoords(previous.end2.P, current.end2.P, onSecond, nullptr));
  if (r <= 0.0)
    return code;
  Vector3D X = Vector3D::Combine(previous.end2.P, 1.0, move2, r);
  for (int attempt = 0; attempt < ExtrapolationTries; attempt++)
  {
    if (X.Distance(current.end2.P) <= ImprovementTolerance())
      break;
    IsectProjPoint start;
    start.end2.P = X;
    IsectProjPoint trial;
    Error const error = Compute_LinearUpdate(tree1, tree2, start, trial);
    if (Complete(trial) && (!Complete(out) || out.distance > trial.distance))
    {
      out = trial;
      code = error;
      break;
    }
    // Too far: halfway back from where the trial's second point came to rest.
    r = (1.0 + Vector3D::ComputePointAffineCoords(previous.end2.P, current.end2.P, trial.end2.P, nullptr)) / 2.0;
    r = std::min(MaxExtrapolation, std::max(0.0, r));
    if (r <= 0.0)
      break;
    X = Vector3D::Combine(previous.end2.P, 1.0, move2, r);
  }
  return code;
}

Error ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance(ProjectionBSPTree const* tree1,
                                                                          ProjectionBSPTree const* tree2,
                                                                          Vector3D const* start,
                                                                          Interval const* range, bool* outside,
                                                                          IsectProjPoint* result)
{
  result->Invalidate();
  if (range)
    *outside = false;
  double const I = Tolerance::Infinity;
  result->end1.P = Vector3D(I, I, I);
  result->end2.P = start ? *start : OverlapCentre(tree1->Inquire_ExtentBox(), tree2->Inquire_ExtentBox());
  result->Compute_Distance();
  IsectProjPoint current;
  current.end1.P = Vector3D(I, I, I);
  current.end2.P = Vector3D(-I, -I, -I);
  current.distance = std::sqrt(3.0) * 2.0 * I;
  IsectProjPoint previous;

  Error code = Error::No_errors;
  for (int iterations = 1;; iterations++)
  {
    previous = current;
    current = *result;
    IsectProjPoint trial;
    Error const error = Compute_QuadraticUpdate(tree1, tree2, previous, current, trial);
    if (error != Error::No_errors)
      code = error;
    Keep_Nearer(trial, result);
    if (iterations == MaxIterations)
    {
      RQ::ErrorLogger::LogWarning(RQ::CharString::Sprintf(
        "ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance:  Aborting after %d iterations, "
        "min dist = %g!\n",
        MaxIterations, result->distance));
      code = Error::Not_converging;
      break;
    }
    if (!(result->distance < current.distance - ImprovementTolerance()))
      break;
  }
  // Without a point on both trees there is no pair to report.
  if (!Complete(*result))
    result->Invalidate();
  Apply_Range(range, outside, result);
  return code;
}

Error ProjectionBSPTreeAlternatingProjector::Compute_MinimumDistance(ProjectionBSPTree const* tree1,
                                                                     ProjectionBSPTree const* tree2,
                                                                     Interval const* range, bool* outside,
                                                                     IsectProjPoint* result)
{
  result->Invalidate();
  if (range)
    *outside = false;
  Error code = Compute_LocalMinimumDistance(tree1, tree2, nullptr, nullptr, nullptr, result);
  // A pair is found from any start once both trees answer; when they do not, no grid
  // start can do better.
  bool done = !result->end1.entity || Touching(*result) || BelowRange(range, *result);
  IntervalVector3D const& box1 = tree1->Inquire_ExtentBox();
  IntervalVector3D const& box2 = tree2->Inquire_ExtentBox();
  if (!done)
    done = Search_Grid(tree1, tree2, box1, box2, range, &code, result);
  if (!done)
    Search_Grid(tree1, tree2, box2, box1, range, &code, result);
  Apply_Range(range, outside, result);
  return code;
}
