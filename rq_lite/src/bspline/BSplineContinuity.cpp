// The continuity operations of a BSpline: each hands the B-spline to the same-named
// operation of the continuity conditioner and returns its result.
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineConditioner.h"

namespace RQ
{

Error BSpline::Inquire_C1Discontinuities(short dir, double tolerance, Array<double>* parameters, int* count,
                                         double* maxAngle) const
{
  return BSplineConditioner::Inquire_C1Discontinuities(*this, dir, tolerance, parameters, count, maxAngle);
}

Error BSpline::Make_C1KnotVector(short dir, bool* knotsChanged, bool* failed)
{
  return BSplineConditioner::Make_C1KnotVector(*this, dir, knotsChanged, failed);
}

Error BSpline::Smooth_G1Discontinuities(short dir, double tolerance, int* count, double* maxAngle, double* maxMove,
                                        bool* failed)
{
  return BSplineConditioner::Smooth_G1Discontinuities(*this, dir, tolerance, count, maxAngle, maxMove, failed);
}

} // namespace RQ
