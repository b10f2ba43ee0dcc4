// ProjectionCurveBezierSeg: segment search on a curve's cached B-spline form, with the
// answer moved onto the curve itself.
#include "rq/surfaces/ProjectionCurveBezierSeg.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"

#include "ProjectionCachedFormSearch.h"

// Runs the base segment search on the cached form and hands the point found to a filter that
// restates it on the curve. The shared cached-form routine drives both steps through two callbacks
// and decides which limits each stage sees.
ProjectionCurveBezierSeg::ProjectionCurveBezierSeg(unsigned char classID, RQ::BSplineInterval const* piece,
                                                   bool const* endFlags, RQ::Curve const* curve, bool converted,
                                                   double error, RQ::Entity const* entity,
                                                   RQ::Entity const* subEntity)
  : ProjectionBezierSeg(classID, piece, endFlags, entity, subEntity), curve_(curve), converted_(converted),
    error_(error)
{
  // Widens the form's box by the error so that it also covers a curve lying that far off the form:
  // a face 10 away with error 0.5 comes to 9.5. This must follow the base constructor, which fills
  // the box, and precede registration.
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
  RQ::BSplineCurve const* const form = static_cast<RQ::BSplineCurve const*>(piece_->owner->owner);
  // With error 0.01 and an upper limit of 5, a form point at 5.003 may belong to a curve point at
  // 4.998; the limit is therefore tested only after the move.
  return ProjectionCachedFormSearch::Compute_CoordMinimumDistance(
    converted_, error_, range, outside, result,
    [&](RQ::Interval const* limits, bool* innerOutside, RQ::IsectProjPoint* found) {
      // The qualified name is essential: an unqualified call would enter this override again and
      // recurse without end.
      return ProjectionBezierSeg::Compute_CoordMinimumDistance(stats, point, limits, innerOutside, found);
    },
    [&](RQ::IsectProjPoint* found) -> RQ::Error {
      // Must stay the exact opposite of the condition by which the shared routine drops the
      // caller's limits.
      if (!converted_ && !(error_ > 0.0))
      {
        ProjectionCachedFormSearch::Filter_ExactFormPoint<RQ::Curve, RQ::BSplineCurve>(curve_, form, found);
        return RQ::Error::No_errors;
      }
      return ProjectionCachedFormSearch::Filter_Point(&RQ::BSplineCurveCacher::Filter_IsectProjPoints, curve_, form,
                                                      converted_, error_, found);
    });
}
