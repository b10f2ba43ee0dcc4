// BSplineSurface: the B-spline copy and the isoparameter curves (placeholders until the
// splitting and relimiting of surfaces land in this file).
#include "rq/bspline/BSplineSurface.h"

namespace RQ
{

Error BSplineSurface::Create_BSpline(IntervalVector2D const*, double, BSplineSurface** result,
                                     bool* approximate, double* deviation) const
{
  *result = nullptr;
  if (approximate)
    *approximate = false;
  if (deviation)
    *deviation = 0.0;
  return Error::Not_implemented;
}

Error BSplineSurface::Internal_Create_CurveFromIsoparameter(double, unsigned char, Interval const*,
                                                            double, Curve** result,
                                                            double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  return Error::Not_implemented;
}

} // namespace RQ
