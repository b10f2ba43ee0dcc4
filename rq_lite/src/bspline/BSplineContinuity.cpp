// The C1 joint report of a BSpline: the seam through which the continuity conditioner
// answers. It reports no joint until the conditioner is in the library.
#include "rq/bspline/BSpline.h"

namespace RQ
{

Error BSpline::Inquire_C1Discontinuities(short, double, Array<double>* parameters, int* count,
                                         double* maxAngle) const
{
  if (count)
    *count = 0;
  else if (parameters)
    parameters->Clear();
  if (maxAngle)
    *maxAngle = 0.0;
  return Error::No_errors;
}

} // namespace RQ
