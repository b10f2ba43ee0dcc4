// BSplineApproximatedExtrusionPSpaceCurve: a parameter-space curve of an extrusion surface
// mapped point by point into the parameters of the surface's B-spline form, with its
// limits and initial sample counts for the B-spline approximator.
#include "rq/surfaces/BSplineApproximatedExtrusionPSpaceCurve.h"

#include <algorithm>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/surfaces/Extrusion.h"

namespace RQ
{

Error BSplineApproximatedExtrusionPSpaceCurve::Evaluate(double const* param, double* value) const
{
  Vector3D point;
  Error const error = curve_->Evaluate(param[0], point);
  Vector2D const st = surface_->Parameter_Compute_BSplineSurfaceParameter(Vector2D(point.X(), point.Y()));
  value[0] = st.U();
  value[1] = st.V();
  return error;
}

void BSplineApproximatedExtrusionPSpaceCurve::Inquire_Limits(Interval* limits) const
{
  curve_->Inquire_Limits(limits[0]);
}

Error BSplineApproximatedExtrusionPSpaceCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  counts[1] = 1;
  int const n = std::max(curve_->bsplineData.numControlPoints[0], 2);
  Interval limits = Interval::Invalid();
  Inquire_Limits(&limits);
  double const width = limits.Width();
  double const share = width > 0.0 ? range[0].Width() / width : 0.0;
  counts[0] = std::max(static_cast<int>(n * share), 2);
  return Error::No_errors;
}

} // namespace RQ
