// BSpline edits that tell the owner's attributes: control point and knot assignment, knot
// transforms and remapping. Each discards the cached values its change invalidates and
// broadcasts a change event for the owner.
#include <cstring>

#include "rq/base/CharString.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/curves/Geometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Overwrites control points and knots in place, then clears what was computed from them. Control
// point edits end in Finish_ControlPointChange and knot edits call Reset_ParameterData, and the
// owner is told last, so that handling the event does not meet stale values. A spline without an
// owner is edited the same way, with the broadcast skipped and reported as success.
Error BSpline::Broadcast_OwnerChange() const
{
  if (!owner)
    return Error::No_errors;
  return ChangeEvent(owner, false).Broadcast();
}

// Copies numCoordinates doubles, so values must hold at least that many, with the weight last for
// a rational spline.
Error BSpline::Assign_ControlPoint(int i, int j, double const* values)
{
  std::memcpy(controlPoints.Data() + i * cpStride[0] + j * cpStride[1], values,
              sizeof(double) * numCoordinates);
  return Finish_ControlPointChange();
}

Error BSpline::Finish_ControlPointChange()
{
  Reset_Intervals();
  Reset_ExtentBox();
  return Broadcast_OwnerChange();
}

Error BSpline::Assign_ControlPoint4D(int i, int j, Vector4D const& p)
{
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  int const n = numCoordinates < 4 ? numCoordinates : 4;
  if (rational && n >= 1)
  {
    for (int k = 0; k < n - 1; ++k)
      values[k] = p[k];
    values[n - 1] = p.W();
  }
  else
    for (int k = 0; k < n; ++k)
      values[k] = p[k];
  return Assign_ControlPoint(i, j, values);
}

Error BSpline::Assign_Knot(int index, short dir, double value)
{
  knots[dir][index] = value;
  Reset_ParameterData();
  return Broadcast_OwnerChange();
}

Error BSpline::Transform_Knots(short dir, double scale, double offset)
{
  double* t = knots[dir].Data();
  for (int k = 0; k < numKnots[dir]; ++k)
    t[k] = t[k] * scale + offset;
  Reset_ParameterData();
  return Broadcast_OwnerChange();
}

Error BSpline::PartiallyScale_KnotIntervals(short dir, int index, double factor)
{
  double* t = knots[dir].Data();
  int const n = numKnots[dir];
  // The knot before first stays where it is; a negative index makes that knot 0. Knots {0, 0, 1,
  // 3} with index 1 and factor 2 become {0, 0, 2, 6}.
  int const first = index + 1 > 1 ? index + 1 : 1;
  // Later knots become their (scaled) steps, then are summed up again.
  for (int k = n - 1; k >= first; --k)
  {
    // Going downwards means t[k - 1] is still an unchanged knot when the step is taken.
    double const step = t[k] - t[k - 1];
    t[k] = step > 0.0 ? step * factor : step;
  }
  for (int k = first; k < n; ++k)
    t[k] += t[k - 1];
  Reset_ParameterData();
  return Broadcast_OwnerChange();
}

Error BSpline::Remap_Knots(short dir, Interval const& target)
{
  Interval limits[2];
  BSpline_Inquire_Limits(limits);
  double const a = limits[dir].Min(), b = limits[dir].Max();
  double* t = knots[dir].Data();
  for (int k = 0; k < numKnots[dir]; ++k)
  {
    // The upper limit gets exactly 1 and so lands on target.Max() without rounding. From [0, 2] to
    // [5, 9], knot 1 gives e = 0.5 and becomes 7.
    double const e = t[k] == b ? 1.0 : (b - a <= 1e-20 ? 0.5 : (t[k] - a) / (b - a));
    t[k] = (1.0 - e) * target.Min() + e * target.Max();
  }
  Reset_ParameterData();
  // Read back from the new knots, because success needs limits exactly equal to the target, with
  // no tolerance.
  BSpline_Inquire_Limits(limits);
  if (limits[dir].Min() == target.Min() && limits[dir].Max() == target.Max())
    return Broadcast_OwnerChange();
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  BSpline::Remap_Knots:  B-Spline limits = %s\n       :  Desired limits = %s\n",
    limits[dir].ToCharString(CharString::Format_Default, 17).ConstData(),
    target.ToCharString(CharString::Format_Default, 17).ConstData()));
  return Error::Invalid_entity;
}

} // namespace RQ
