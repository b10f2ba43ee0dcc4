// BSplineCurveProjectionBSPTreeWrapper: a B-spline curve as its Bezier pieces.
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/EntityCopier.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBezierSeg.h"

RQ::Error BSplineCurveProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::BSplineCurve const* curve)
{
  RQ::BSplineCurve const* used = curve;
  if (!curve->bsplineData.bezierForm)
  {
    RQ::BSplineCurve* const copy = RQ::BSplineCurve::Downcast(EntityCopier::Copy(curve, false, false));
    if (!copy)
      return RQ::Error::Insufficient_memory;
    RQ::Error const converted = copy->Use_BezierBasis();
    if (converted != RQ::Error::No_errors)
    {
      copy->Delete();
      return converted;
    }
    tree->Add_TemporaryEntity(copy);
    used = copy;
  }
  bool const ends[2] = {true, true};
  int const n = used->bsplineData.Inquire_NumIntervals(0);
  for (int i = 0; i < n; i++)
    // Each segment adds itself to the tree, which owns it.
    new ProjectionBezierSeg(tree, used->bsplineData.Inquire_Interval(i), ends, curve, nullptr);
  return RQ::Error::No_errors;
}
