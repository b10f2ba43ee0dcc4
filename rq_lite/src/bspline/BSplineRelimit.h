// The relimiting and copying steps that B-spline curves and surfaces share: cutting one
// parameter direction down to a range by two splits, each keeping one part, the rotation
// of a periodic direction and the exact copy of an entity relimited to given limits.
#ifndef RQ_SRC_BSPLINE_BSPLINERELIMIT_H
#define RQ_SRC_BSPLINE_BSPLINERELIMIT_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/object/EntityCopier.h"

namespace RQ
{
namespace BSplineRelimit
{

// Split of the entity (split(&second) makes the second part) that keeps one part: the
// second part, when made, is taken over by the entity (keepSecond) or not, and deleted.
// The split's result.
template <class Entity, class Split>
Error Split_Keeping(Entity* entity, bool keepSecond, Split split)
{
  Entity* second = nullptr;
  Error const error = split(&second);
  if (second)
  {
    if (keepSecond)
      entity->bsplineData = second->bsplineData;
    second->Delete();
  }
  return error;
}

// Cuts the entity's direction with limits `present` down to [lo, hi] (inside them):
// split(value, &second) splits it at value in that direction. A split refused as too
// small (2075) means the value lies at an end of what is left; that is the tooSmall()
// failure when the kept part would collapse (lo above the middle, hi below the middle of
// what the first cut left, so that [t, t] is refused wherever t lies) and nothing to do
// otherwise.
template <class Entity, class Split, class TooSmall>
Error Relimit_Between(Entity* entity, Interval const& present, double lo, double hi, Split split,
                      TooSmall tooSmall)
{
  double start = present.Min();
  if (lo > present.Min())
  {
    Error const error =
      Split_Keeping(entity, true, [&](Entity** second) { return split(lo, second); });
    if (error == Error::Interval_too_small)
    {
      if (lo > present.Midpoint())
        return tooSmall();
    }
    else if (error != Error::No_errors)
      return error;
    else
      start = lo;
  }
  if (hi < present.Max())
  {
    Error const error =
      Split_Keeping(entity, false, [&](Entity** second) { return split(hi, second); });
    if (error == Error::Interval_too_small)
    {
      if (hi < 0.5 * (start + present.Max()))
        return tooSmall();
    }
    else if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Rotation of the entity's periodic direction dir so that it ends at s (inside its
// limits): split(s, &tail) cuts it there and join(tail) joins the entity after the tail;
// the tail, moved one period back, is joined in front of the entity, takes its place and
// is deleted. The rotation's failure, or the split's unless the split was refused because
// s is an end of the limits already (2075), else No_errors.
template <class Entity, class Split, class Join>
Error Rotate_Period(Entity* entity, short dir, double s, double period, Split split, Join join)
{
  Entity* tail = nullptr;
  Error const error = split(s, &tail);
  if (tail)
  {
    Interval tailLimits[2];
    tail->bsplineData.BSpline_Inquire_Limits(tailLimits);
    Error rotated = tail->bsplineData.Remap_Knots(
      dir, Interval(tailLimits[dir].Min() - period, tailLimits[dir].Max() - period));
    if (rotated == Error::No_errors)
      rotated = join(tail);
    if (rotated == Error::No_errors)
      entity->bsplineData = tail->bsplineData;
    tail->Delete();
    if (rotated != Error::No_errors)
      return rotated;
  }
  if (error != Error::No_errors && error != Error::Interval_too_small)
    return error;
  return Error::No_errors;
}

// The exact B-spline copy of the entity, relimited to *limits when given: *result is the
// copy or null; *changed (when asked: reparameterized or approximated) false and
// *deviation (when asked) 0, the copy being exact.
template <class Entity, class Limits>
Error Copy_Relimited(Entity const* entity, Limits const* limits, Entity** result, bool* changed,
                     double* deviation)
{
  *result = nullptr;
  if (changed)
    *changed = false;
  if (deviation)
    *deviation = 0.0;
  Entity* const copy = static_cast<Entity*>(::EntityCopier::Copy(entity, false, false));
  if (!copy)
    return Error::Insufficient_memory;
  if (limits)
  {
    Error const error = copy->Relimit(*limits);
    if (error != Error::No_errors)
    {
      copy->Delete();
      return error;
    }
  }
  *result = copy;
  return Error::No_errors;
}

} // namespace BSplineRelimit
} // namespace RQ

#endif
