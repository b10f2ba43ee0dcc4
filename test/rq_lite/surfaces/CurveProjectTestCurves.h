// NewCubic: the non-planar three-piece test cubic shared by the curve-to-curve distance
// and projection-tree tests (the caller owns the new curve).
#ifndef TEST_RQ_LITE_SURFACES_CURVEPROJECTTESTCURVES_H
#define TEST_RQ_LITE_SURFACES_CURVEPROJECTTESTCURVES_H

#include "rq/bspline/BSplineCurve.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"

namespace RQTest
{

// A non-planar cubic in standard form with three pieces on [0, 1].
inline RQ::BSplineCurve* NewCubic()
{
  return NewCurve(3, {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1},
                  {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 2, 4, 2, 1, 5, 1, 0}, 3, false, false);
}

} // namespace RQTest

#endif
