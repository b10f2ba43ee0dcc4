// BSplineCurveProjectionBSPTreeWrapper: a B-spline curve as its Bezier pieces.
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/surfaces/ProjectionBezierSeg.h"

#include "ProjectionBezierCopy.h"

RQ::Error BSplineCurveProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::BSplineCurve const* curve)
{
  RQ::BSplineCurve const* used = curve;
  if (!curve->bsplineData.bezierForm)
  {
    RQ::Error const copied = ProjectionBezierCopy::Make(
      tree, curve, [](RQ::BSplineCurve*) { return RQ::Error::No_errors; }, &used);
    if (copied != RQ::Error::No_errors)
      return copied;
  }
  bool const ends[2] = {true, true};
  int const n = used->bsplineData.Inquire_NumIntervals(0);
  for (int i = 0; i < n; i++)
    // Each segment adds itself to the tree, which owns it.
    new ProjectionBezierSeg(tree, used->bsplineData.Inquire_Interval(i), ends, curve, nullptr);
  return RQ::Error::No_errors;
}
