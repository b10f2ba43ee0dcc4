// CurveProjectionBSPTreeWrapper: a curve as the pieces of its cached Bezier form.
#include "rq/surfaces/CurveProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionCurveBezierSeg.h"

RQ::Error CurveProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Curve const* curve)
{
  if (RQ::BSplineCurve const* bspline = RQ::BSplineCurve::Downcast(curve))
    return BSplineCurveProjectionBSPTreeWrapper::Add_Entity(tree, bspline);
  RQ::BSplineCurve const* form = nullptr;
  bool converted = false;
  double error = 0.0;
  RQ::Error const result = RQ::BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, true, &form, &converted, &error);
  if (result != RQ::Error::No_errors)
    return result;
  bool const ends[2] = {true, true};
  int const n = form->bsplineData.Inquire_NumIntervals(0);
  for (int i = 0; i < n; i++)
    // Each segment adds itself to the tree, which owns it.
    new ProjectionCurveBezierSeg(tree, form->bsplineData.Inquire_Interval(i), ends, curve, converted, error, curve,
                                 nullptr);
  return RQ::Error::No_errors;
}
