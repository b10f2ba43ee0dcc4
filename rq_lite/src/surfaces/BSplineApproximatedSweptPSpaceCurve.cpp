// BSplineApproximatedSweptPSpaceCurve: the values, limits and initial sample counts of a
// parameter-space curve of a swept surface for the B-spline approximator, instantiated for
// the surface of revolution and the extrusion.
#include "rq/surfaces/BSplineApproximatedSweptPSpaceCurve.h"

#include <algorithm>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/Revolution.h"

namespace RQ
{

// The curve's point is taken as the swept surface's own (u, v) and converted to the parameters of
// its B-spline form. Both values are written whatever the curve returns, and the error handed back
// is the curve's alone.
template <class SweptSurface>
Error BSplineApproximatedSweptPSpaceCurve<SweptSurface>::Evaluate(double const* param, double* value) const
{
  Vector3D uv;
  Error const error = curve_->Evaluate(param[0], uv);
  Vector2D const st = surface_->Parameter_Compute_BSplineSurfaceParameter(Vector2D(uv.X(), uv.Y()));
  value[0] = st.U();
  value[1] = st.V();
  return error;
}

// The approximation keeps the curve's own parameter, so its limits pass through unchanged.
template <class SweptSurface>
void BSplineApproximatedSweptPSpaceCurve<SweptSurface>::Inquire_Limits(Interval* limits) const
{
  curve_->Inquire_Limits(limits[0]);
}

template <class SweptSurface>
Error BSplineApproximatedSweptPSpaceCurve<SweptSurface>::Interval_Inquire_NumSamples(Interval const* range,
                                                                                     int* counts) const
{
  // Evaluate reads only param[0], so the second direction gets a single sample.
  counts[1] = 1;
  int const n = std::max(curve_->bsplineData.numControlPoints[0], 2);
  Interval limits = Interval::Invalid();
  Inquire_Limits(&limits);
  double const width = limits.Width();
  // A width that is not positive gives a share of 0 instead of a division by it, and the count
  // then falls to the minimum of 2.
  double const share = width > 0.0 ? range[0].Width() / width : 0.0;
  // With 10 control points, half the limits gives 5 samples; a tenth gives 1, raised to 2.
  counts[0] = std::max(static_cast<int>(n * share), 2);
  return Error::No_errors;
}

// The member templates are defined in this source file, so another swept surface type needs its
// own instantiation here.
template class BSplineApproximatedSweptPSpaceCurve<Revolution>;
template class BSplineApproximatedSweptPSpaceCurve<Extrusion>;

} // namespace RQ
