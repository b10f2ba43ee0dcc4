// The extent-box part of the integrity check of B-spline curves and surfaces: every
// cached box (of a piece, then of the whole B-spline) must hold the entity's point at the
// middle of the parameters it covers.
#ifndef RQ_SRC_BSPLINE_BSPLINEEXTENTCHECK_H
#define RQ_SRC_BSPLINE_BSPLINEEXTENTCHECK_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{
namespace BSplineExtentCheck
{

// Checks the cached boxes of entity.bsplineData over its `pieces` pieces: middle(limits)
// gives the entity's parameter in the middle of limits (one interval per direction). A
// point outside its box (grown by the same-point tolerance) logs
// "<className>::Check_Integrity:  <description> has invalid BSplineInterval extent box!..."
// (or "... BSpline extent box!...") and gives Invalid_specification; No_errors otherwise.
template <class Entity, class Middle>
Error Check_CachedBoxes(Entity const& entity, char const* className, int pieces, Middle middle)
{
  BSpline const& spline = entity.bsplineData;
  auto const report = [&](char const* what, Vector3D const& point, IntervalVector3D const& box) {
    ErrorLogger::LogError(CharString::Sprintf(
      "%s::Check_Integrity:  %s has invalid %s extent box!\n\t- Pt =\t%s\n\t- Box =\n%s\n", className,
      entity.Inquire_Description(), what, point.ToCharString().ConstData(), box.ToCharString().ConstData()));
    return Error::Invalid_specification;
  };
  double const tolerance = Tolerance::SamePoint_;
  Vector3D point(0.0, 0.0, 0.0);
  bool evaluated = false;
  for (int k = 0; k < pieces; ++k)
  {
    BSplineInterval const* const piece = spline.Inquire_Interval(k);
    BSplineInterval::ExtentBox const* const box = piece->extentBox.Inquire_Value();
    if (!box)
      continue;
    Interval limits[2];
    piece->BSplineInterval_Inquire_Limits(limits);
    entity.Evaluate(middle(limits), point);
    evaluated = true;
    if (!box->ContainsPoint(point, tolerance))
      return report("BSplineInterval", point, *box);
  }
  BSpline::ExtentBox const* const box = spline.Inquire_CachedExtentBoxPtr();
  if (!box)
    return Error::No_errors;
  if (!evaluated)
  {
    Interval limits[2];
    spline.BSpline_Inquire_Limits(limits);
    entity.Evaluate(middle(limits), point);
  }
  if (!box->ContainsPoint(point, tolerance))
    return report("BSpline", point, *box);
  return Error::No_errors;
}

} // namespace BSplineExtentCheck
} // namespace RQ

#endif
