// BSplineCurveProjectionBSPTreeWrapper: a B-spline curve as its Bezier pieces.
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/surfaces/ProjectionBezierSeg.h"

#include "ProjectionBezierCopy.h"

namespace
{

// The Bezier copy of a curve's data, shared by the trees of curves with that data.
struct CurveCopy
{
  RQ::BSplineCurve* copy = nullptr;

  CurveCopy() = default;
  CurveCopy(CurveCopy const&) = delete;
  CurveCopy& operator=(CurveCopy const&) = delete;
  ~CurveCopy()
  {
    if (copy)
      copy->Delete();
  }
};

// The shared Bezier copy of the curve's data (the kept one, else a new one kept from now
// on), listed on the tree; Make_Owned's failure.
RQ::Error Obtain_SharedCopy(ProjectionBSPTree* tree, RQ::BSplineCurve const* curve, RQ::BSplineCurve const** used)
{
  auto& kept = ProjectionBezierCopy::Thread_Kept<CurveCopy>();
  std::shared_ptr<CurveCopy const> part = kept.Find(curve->bsplineData, 0, 0);
  if (!part)
  {
    auto made = std::make_shared<CurveCopy>();
    RQ::Error const copied = ProjectionBezierCopy::Make_Owned(
      curve, [](RQ::BSplineCurve*) { return RQ::Error::No_errors; }, &made->copy);
    if (copied != RQ::Error::No_errors)
      return copied;
    kept.Keep(curve->bsplineData, 0, 0, made);
    part = std::move(made);
  }
  tree->Add_SharedEntity(part->copy, part);
  *used = part->copy;
  return RQ::Error::No_errors;
}

} // namespace

RQ::Error BSplineCurveProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::BSplineCurve const* curve)
{
  RQ::BSplineCurve const* used = curve;
  if (!curve->bsplineData.bezierForm)
  {
    RQ::Error const copied =
      ProjectionBezierCopy::Sharing(tree)
        ? Obtain_SharedCopy(tree, curve, &used)
        : ProjectionBezierCopy::Make(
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
