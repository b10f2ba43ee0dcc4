// AngularArc: the limit and transform checks shared by circles and ellipses.
#include "AngularArc.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace AngularArc
{

namespace
{

// Judges the limits and transforms of arcs measured in degrees, without holding any state. The two
// limit checks compare widths with the one full turn of primaryInterval, and the transform check
// derives everything from the matrix columns. A refusal is logged under the caller's name and
// comes back as a code, so callers test the code before they store anything. Text turns an
// interval into words for those messages.
CharString Text(Interval const& limits)
{
  return limits.ToCharString(CharString::Format_Default, 0);
}

} // namespace

Error Check_Width(char const* who, Interval const& limits)
{
  double const width = limits.Width();
  // Only the width counts, not the position: [350, 370] passes with width 20, and exactly 360
  // still passes.
  if (width > primaryInterval.Width())
  {
    ErrorLogger::LogError(CharString::Sprintf("%s:  Limits too large!!\n\tLimits = %s, max width = %f\n",
                                              who, Text(limits).ConstData(),
                                              primaryInterval.Width()));
    return Error::Parameter_outofrange;
  }
  if (width < 2.0 * Tolerance::SameAngle)
  {
    ErrorLogger::LogError(CharString::Sprintf("%s:  Limits too small!!\n\tLimits = %s, min width = %f\n",
                                              who, Text(limits).ConstData(),
                                              2.0 * Tolerance::SameAngle));
    return Error::Interval_too_small;
  }
  return Error::No_errors;
}

Error Check_Extend(char const* className, char const* description, Interval const& current,
                   Interval& limits, bool* clamped)
{
  if (clamped)
    *clamped = false;
  double const full = primaryInterval.Width();
  // A request must cover the current range at both ends, or be at least a full turn wide. With
  // current [10, 50], [20, 60] is refused, while [20, 380] is accepted as it stands.
  bool const contains = limits.Min() <= current.Min() && limits.Max() >= current.Max();
  if (!contains && !(limits.Width() >= full))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "%s::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
        className, description, Text(current).ConstData(), Text(limits).ConstData()));
    return Error::Parameter_outofrange;
  }
  if (limits.Width() > full)
  {
    if (!clamped)
    {
      ErrorLogger::LogError(CharString::Sprintf("%s::Extend:  Limits too large!!\n\tLimits = %s, max width = %f\n",
                                                className, Text(limits).ConstData(), full));
      return Error::Unextendable_surface;
    }
    limits = primaryInterval;
    *clamped = true;
  }
  return Error::No_errors;
}

Error Check_RigidUniformScale(char const* className, TransformMatrix const& m)
{
  // The images of the unit axes are the first three columns of the matrix.
  Vector3D const axes[3] = {Vector3D(m[0], m[1], m[2]), Vector3D(m[4], m[5], m[6]),
                            Vector3D(m[8], m[9], m[10])};
  // IncludedAngle is compared with 90 degrees below, so the radian tolerance is converted to
  // degrees first.
  double const angleTolerance = 57.29577951308232 * Tolerance::AbsSameAngle_Radians;
  bool rigid = true;
  for (int i = 0; i < 3 && rigid; ++i)
    rigid = std::fabs(axes[i].IncludedAngle(axes[(i + 1) % 3]) - 90.0) <= angleTolerance;
  // Comparing with the mean allows any common scale: lengths 2, 2, 2 pass, while 1, 1, 2 differ
  // from their mean of 4/3.
  double const mean = (axes[0].Magnitude() + axes[1].Magnitude() + axes[2].Magnitude()) / 3.0;
  for (int i = 0; i < 3 && rigid; ++i)
    rigid = std::fabs(axes[i].Magnitude() - mean) <= Tolerance::DivideByZero_;
  // A mirrored set of axes can pass the angle and length tests, but its triple product is
  // negative.
  if (rigid)
    rigid = Vector3D::TripleProduct(axes[0], axes[1], axes[2]) > 0.0;
  // The perspective row.
  if (rigid)
    rigid = m[3] == 0.0 && m[7] == 0.0 && m[11] == 0.0;
  if (rigid)
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
      "%s::Internal_Transform:  Transform must be rigid with uniform scale!\n", className));
  return Error::Invalid_transform;
}

} // namespace AngularArc

} // namespace RQ
