// ProjectionBezierSeg: the closest point of one Bezier piece of a curve, from the
// stationary points of its distance and its flagged ends.
#include "rq/surfaces/ProjectionBezierSeg.h"

#include "rq/base/Array.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"

ProjectionBezierSeg::ProjectionBezierSeg(unsigned char classID, RQ::BSplineInterval const* piece,
                                         bool const* endFlags, RQ::Entity const* entity,
                                         RQ::Entity const* subEntity)
  : ProjectionObject(classID, entity, subEntity, &box_), piece_(piece), endFlags_{endFlags[0], endFlags[1]},
    box_(*piece->Inquire_ExtentBoxPtr())
{
}

ProjectionBezierSeg::ProjectionBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece,
                                         bool const* endFlags, RQ::Entity const* entity,
                                         RQ::Entity const* subEntity)
  : ProjectionBezierSeg(ProjectionClassID, piece, endFlags, entity, subEntity)
{
  Register(tree);
}

ProjectionBezierSeg::~ProjectionBezierSeg() = default;

void ProjectionBezierSeg::TestEnd(RQ::BSplineInterval const* piece, double t, RQ::Vector3D const& point,
                                  RQ::IsectProjPoint* result)
{
  RQ::Vector3D end;
  BezierSegment::Evaluate(piece, t, end);
  double const squared = end.SquaredDistance(point);
  if (!(result->distance * result->distance > squared))
    return;
  result->Invalidate();
  result->end1.P = end;
  result->end1.s[0] = t;
  result->end1.entity = piece->owner->owner;
  result->end2.P = point;
  result->distance = end.Distance(point);
}

RQ::Error ProjectionBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                            RQ::Vector3D const& point, RQ::Interval const* range,
                                                            bool* outside, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  double const lo = range ? range->Min() : 0.0;
  double const hi = range ? range->Max() : RQ::Tolerance::Infinity;
  if (box_.Compute_CoordMinimumDistance(point) >= hi)
  {
    *outside = true;
    return RQ::Error::No_errors;
  }
  stats->numAttempts++;
  result->distance = hi;

  RQ::Array<RQ::IsectProjPoint> candidates;
  if (!BezierSegment::Compute_CoordLocalExtremeDistances(piece_, point, &candidates))
    candidates.Clear();
  RQ::Interval limits;
  piece_->BSplineInterval_Inquire_Limits(&limits);
  for (RQ::IsectProjPoint const& candidate : candidates)
  {
    double const s = candidate.end1.s[0];
    if ((endFlags_[0] && s < limits.Min()) || (endFlags_[1] && s > limits.Max()))
      continue;
    if (candidate.distance < result->distance)
      *result = candidate;
  }
  if (endFlags_[0])
    TestEnd(piece_, limits.Min(), point, result);
  if (endFlags_[1])
    TestEnd(piece_, limits.Max(), point, result);

  if (!result->end1.entity)
  {
    result->distance = -1.0;
    *outside = true;
  }
  else if (result->distance < lo)
    *outside = true;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBezierSeg::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&, RQ::Vector3D const&,
                                             RQ::Interval const*, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  return RQ::Error::No_errors;
}
