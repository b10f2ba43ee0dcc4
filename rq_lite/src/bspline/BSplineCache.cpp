// The lazily computed values of a BSpline and their resets.
#include "rq/bspline/BSpline.h"

namespace RQ
{

void BSpline::Reset_Intervals()
{
}

void BSpline::Reset_ParameterData()
{
}

bool BSpline::Reset_ExtentBox_IgnoreIntervals()
{
  return false;
}

void BSpline::Reset_IntervalExtentBoxes()
{
}

void BSpline::Reset_ExtentBox()
{
  Reset_ExtentBox_IgnoreIntervals();
  Reset_IntervalExtentBoxes();
}

} // namespace RQ
