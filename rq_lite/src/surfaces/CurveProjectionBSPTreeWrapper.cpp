// CurveProjectionBSPTreeWrapper: a curve as the pieces of its cached Bezier form (a circle
// as one implicit object).
#include "rq/surfaces/CurveProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/curves/Circle.h"
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionCurveBezierSeg.h"
#include "rq/surfaces/ProjectionImplicitGeometry.h"

RQ::Error CurveProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Curve const* curve)
{
  if (RQ::BSplineCurve const* bspline = RQ::BSplineCurve::Downcast(curve))
    return BSplineCurveProjectionBSPTreeWrapper::Add_Entity(tree, bspline);
  // A circle answers closest points exactly itself: one object, which the tree owns.
  if (RQ::Circle::Downcast(curve))
  {
    new ProjectionImplicitGeometry(tree, curve, curve, nullptr);
    return RQ::Error::No_errors;
  }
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
