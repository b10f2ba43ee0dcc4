// ProjectionBezierSeg: the closest point of one Bezier piece of a curve, from the
// stationary points of its distance and its flagged ends.
#include "rq/surfaces/ProjectionBezierSeg.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"

#include "ProjectionBoxFirstSearch.h"

// Answers closest-point queries on one piece in two stages, a box test and then the segment
// solver, while rays are reported as missing. The box is copied from the piece at construction, so
// a derived class can enlarge it without touching the piece. The piece itself is held by pointer
// and has to outlive the object.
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
  // Registration happens only in this constructor; a derived class delegates to the other one and
  // registers itself once its own members and box are final.
  Register(tree);
}

ProjectionBezierSeg::~ProjectionBezierSeg() = default;

RQ::Error ProjectionBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                            RQ::Vector3D const& point, RQ::Interval const* range,
                                                            bool* outside, RQ::IsectProjPoint* result) const
{
  RQ::Interval bounds;
  // The test is inclusive: a box 5 away under an upper limit of 5 is turned away. The code is
  // still No_errors, so callers must read the flag and the result.
  if (!ProjectionBoxFirstSearch::Begin(box_, stats, point, range, outside, result, &bounds))
    return RQ::Error::No_errors;
  return RQ::CurveProjectPoint::BezierSegment_Test_IntervalAndBounds(piece_, endFlags_, point, &bounds, outside,
                                                                     result);
}

RQ::Error ProjectionBezierSeg::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&, RQ::Vector3D const&,
                                             RQ::Interval const*, RQ::IsectProjPoint* result) const
{
  // Resetting the result keeps a point left from an earlier query from passing as a hit.
  result->Invalidate();
  return RQ::Error::No_errors;
}
