// Bezier pieces of a B-spline: copying, control point access through the owner's arrays,
// parameter limits, and the bounding boxes of ordinary and zero-weight rational pieces.
#include "rq/bspline/BSplineInterval.h"

#include <cstring>

#include "rq/base/Bezier.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"

namespace RQ
{

namespace
{

// Bezier::Extents of coordinate k in row b of the piece.
Interval RowExtents(BSplineInterval const* piece, int b, int k)
{
  // Rows of the piece lie cpStride[1] apart and points within a row cpStride[0]. The weight is the
  // last coordinate, so the weights are read with the same stride from an offset start, and a null
  // pointer marks a piece without weights.
  BSpline const* s = piece->owner;
  double const* row = piece->controlPoints + b * s->cpStride[1];
  double const* weights = s->rational ? row + s->numCoordinates - 1 : nullptr;
  Interval out;
  Bezier::Extents(row + k, weights, s->degree[0], s->cpStride[0], out);
  return out;
}

// The weight of the first point stands for the whole row. Meaningful only for a rational owner,
// since otherwise the last coordinate isn't a weight.
double RowFirstWeight(BSplineInterval const* piece, int b)
{
  BSpline const* s = piece->owner;
  return piece->controlPoints[b * s->cpStride[1] + s->numCoordinates - 1];
}

// Leaves out the weight and stops at 3: a rational owner with 4 coordinates gives 3, one with 3
// gives 2.
int SpatialCoordinates(BSpline const* s)
{
  int const n = s->rational ? s->numCoordinates - 1 : s->numCoordinates;
  return n < 3 ? n : 3;
}

} // namespace

BSplineInterval::BSplineInterval() : controlPoints(nullptr), knotStart{nullptr, nullptr}, owner(nullptr)
{
}

BSplineInterval::BSplineInterval(BSplineInterval const& other) : BSplineInterval()
{
  *this = other;
}

// Copies pointers, not control points, so both pieces then refer to the same arrays of the owner.
// The cached box is carried over by value, or cleared so that no box of the former piece remains.
BSplineInterval& BSplineInterval::operator=(BSplineInterval const& other)
{
  if (this == &other)
    return *this;
  controlPoints = other.controlPoints;
  knotStart[0] = other.knotStart[0];
  knotStart[1] = other.knotStart[1];
  owner = other.owner;
  if (ExtentBox const* box = other.extentBox.Inquire_Value())
    extentBox.Assign_Value(*box);
  else
    extentBox.Reset();
  return *this;
}

void BSplineInterval::Inquire_ControlPoint(int a, int b, double* out) const
{
  std::memcpy(out, controlPoints + a * owner->cpStride[0] + b * owner->cpStride[1],
              sizeof(double) * owner->numCoordinates);
}

// Writes into the owner's array, so values must hold all numCoordinates entries, the weight
// included.
Error BSplineInterval::Assign_ControlPoint(int a, int b, double const* values)
{
  std::memcpy(controlPoints + a * owner->cpStride[0] + b * owner->cpStride[1], values,
              sizeof(double) * owner->numCoordinates);
  if (extentBox.Inquire_Value())
  {
    extentBox.Reset();
    // The piece writes into its owner's data, so the owner's derived values go too.
    const_cast<BSpline*>(owner)->Reset_ExtentBox_IgnoreIntervals();
  }
  return Error::No_errors;
}

void BSplineInterval::BSplineInterval_Inquire_Limits(Interval* out) const
{
  for (int d = 0; d < owner->numIndepVars; ++d)
  {
    double const* K = knotStart[d];
    // In the general form the window starts degree - 1 knots before the span. For a cubic with
    // knots 0, 0, 0, 0, 1, 1, 1, 1 it starts at the second 0, and K[2] = 0 and K[3] = 1 are the
    // limits.
    out[d] = owner->bezierForm ? Interval(K[0], K[1])
                               : Interval(K[owner->degree[d] - 1], K[owner->degree[d]]);
  }
}

BSplineInterval::ExtentBox BSplineInterval::Compute_ExtentBox(BSplineInterval const* piece)
{
  BSpline const* s = piece->owner;
  int const n = SpatialCoordinates(s);
  // Row 0 isn't tested, as both methods take it as the base of the box.
  if (s->rational)
    for (int b = 1; b <= s->degree[1]; ++b)
      if (RowFirstWeight(piece, b) < Tolerance::MinRationalWeight)
        return Compute_ZeroWeightExtentBox(piece);

  ExtentBox box;
  for (int k = 0; k < n; ++k)
  {
    box[k] = RowExtents(piece, 0, k);
    for (int b = 1; b <= s->degree[1]; ++b)
      box[k].Unite(RowExtents(piece, b, k));
  }
  // Coordinates the piece lacks get [0, 0], such as z for a planar curve.
  for (int k = n < 0 ? 0 : n; k < 3; ++k)
    box[k] = Interval(0.0, 0.0);
  return box;
}

BSplineInterval::ExtentBox BSplineInterval::Compute_ZeroWeightExtentBox(BSplineInterval const* piece)
{
  BSpline const* s = piece->owner;
  // Smallest usable weight, capped at 1; weights under the minimum are passed over so that they
  // never become the divisor below.
  double smallest = 1.0;
  for (int b = 0; b <= s->degree[1]; ++b)
    for (int a = 0; a <= s->degree[0]; ++a)
    {
      double const w =
        piece->controlPoints[a * s->cpStride[0] + b * s->cpStride[1] + s->numCoordinates - 1];
      if (w >= Tolerance::MinRationalWeight && w < smallest)
        smallest = w;
    }

  int const n = SpatialCoordinates(s);
  ExtentBox box;
  for (int k = 0; k < n; ++k)
  {
    box[k] = RowExtents(piece, 0, k);
    double lowSum = 0.0, highSum = 0.0;
    for (int b = 1; b <= s->degree[1]; ++b)
    {
      Interval const row = RowExtents(piece, b, k);
      // Rows with a vanishing first weight are summed as offsets instead of being united as
      // positions. A box of [0, 4], an offset row of [-1, 2] and a smallest weight of 0.5 give
      // [-2, 8].
      if (RowFirstWeight(piece, b) >= Tolerance::MinRationalWeight)
        box[k].Unite(row);
      else
      {
        lowSum += row.Min();
        highSum += row.Max();
      }
    }
    box[k].Min() += lowSum / smallest;
    box[k].Max() += highSum / smallest;
  }
  for (int k = n < 0 ? 0 : n; k < 3; ++k)
    box[k] = Interval(0.0, 0.0);
  return box;
}

} // namespace RQ
