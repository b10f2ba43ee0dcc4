// AngularArc: the rules that circles and ellipses share, both being arcs whose parameter
// is an angle in degrees with the period [0, 360]: the width checks of their limits, the
// acceptance of new limits by Extend, and the rigid-with-uniform-scale test of their
// transforms. Each check logs its message, with the calling class's name in front, as an
// error and returns the code; nothing is changed here. Internal to the curve layer.
#ifndef RQ_SRC_CURVES_ANGULARARC_H
#define RQ_SRC_CURVES_ANGULARARC_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"

namespace RQ
{

class TransformMatrix;

namespace AngularArc
{

// [0, 360].
constexpr Interval primaryInterval(0.0, 360.0);

// "<who>:  Limits too large!!\n\tLimits = %s, max width = %f\n" and 2051 for a width above
// 360; "<who>:  Limits too small!!\n\tLimits = %s, min width = %f\n" and 2075 below
// 2 Tolerance::SameAngle; else 0. `who` is "<Class>::<method>".
Error Check_Width(char const* who, Interval const& limits);

// The limits that Extend may hand to Relimit. `clamped` (may be null) is set false.
// Limits not containing `current` are refused unless at least 360 wide:
// "<Class>::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew
// = %s\n" (description, current, requested) and 2051. Wider than 360: with a flag the
// limits become [0, 360] and the flag is set; without one "<Class>::Extend:  Limits too
// large!!\n\tLimits = %s, max width = %f\n" and 2069. Otherwise 0 with `limits` as asked.
Error Check_Extend(char const* className, char const* description, Interval const& current,
                   Interval& limits, bool* clamped);

// Whether the matrix is a rigid motion with a uniform scale: the images of the three axes
// at right angles within 57.29577951308232 Tolerance::AbsSameAngle_Radians degrees, their
// lengths within Tolerance::DivideByZero_ of their mean, no reflection, no perspective.
// Otherwise "<Class>::Internal_Transform:  Transform must be rigid with uniform scale!\n"
// is logged and 2096 returned.
Error Check_RigidUniformScale(char const* className, TransformMatrix const& matrix);

} // namespace AngularArc

} // namespace RQ

#endif
