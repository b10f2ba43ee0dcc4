// ProjectionCurveBezierSeg: segment search on a curve's cached B-spline form, with the
// answer moved onto the curve itself.
#include "rq/surfaces/ProjectionCurveBezierSeg.h"

#include "rq/base/Array.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"

ProjectionCurveBezierSeg::ProjectionCurveBezierSeg(unsigned char classID, RQ::BSplineInterval const* piece,
                                                   bool const* endFlags, RQ::Curve const* curve, bool converted,
                                                   double error, RQ::Entity const* entity,
                                                   RQ::Entity const* subEntity)
  : ProjectionBezierSeg(classID, piece, endFlags, entity, subEntity), curve_(curve), converted_(converted),
    error_(error)
{
  box_.Grow(error);
}

ProjectionCurveBezierSeg::ProjectionCurveBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece,
                                                   bool const* endFlags, RQ::Curve const* curve, bool converted,
                                                   double error, RQ::Entity const* entity,
                                                   RQ::Entity const* subEntity)
  : ProjectionCurveBezierSeg(ProjectionClassID, piece, endFlags, curve, converted, error, entity, subEntity)
{
  Register(tree);
}

ProjectionCurveBezierSeg::~ProjectionCurveBezierSeg() = default;

RQ::Error ProjectionCurveBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                 RQ::Vector3D const& point,
                                                                 RQ::Interval const* range, bool* outside,
                                                                 RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  RQ::Interval const unlimited(0.0, RQ::Tolerance::Infinity);
  RQ::Interval const* search = (converted_ || error_ > 0.0) ? &unlimited : range;
  bool innerOutside = false;
  RQ::Error const error =
    ProjectionBezierSeg::Compute_CoordMinimumDistance(stats, point, search, &innerOutside, result);
  if (error != RQ::Error::No_errors)
    return error;
  if (!result->end1.entity)
  {
    *outside = innerOutside;
    return RQ::Error::No_errors;
  }

  RQ::Array<RQ::IsectProjPoint> points;
  points.Append(*result);
  RQ::BSplineCurve const* const form = static_cast<RQ::BSplineCurve const*>(piece_->owner->owner);
  RQ::Error const filtered = RQ::BSplineCurveCacher::Filter_IsectProjPoints(curve_, form, converted_, error_, &points);
  *result = points[0];
  if (range)
  {
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      *outside = true;
    }
    else if (result->distance < range->Min())
      *outside = true;
  }
  return filtered;
}
