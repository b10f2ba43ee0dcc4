// ProjectionSurfaceIsoparmBezierSeg: the isoparameter segment's answer as a point of the
// surface.
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"

#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"

// Answers closest-point queries on an isoparameter curve of a surface as points of that surface.
// The base class searches the curve segment; the single curve parameter found is then joined with
// the fixed one to form a surface parameter pair, and the surface replaces the curve as the
// answer's entity. Registration comes last, when all members are set.
ProjectionSurfaceIsoparmBezierSeg::ProjectionSurfaceIsoparmBezierSeg(
  ProjectionBSPTree* tree, RQ::BSplineInterval const* piece, bool const* endFlags, RQ::Curve const* isoparameterCurve,
  bool converted, double error, RQ::Surface const* surface, double constant, unsigned char direction,
  RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionCurveBezierSeg(ProjectionClassID, piece, endFlags, isoparameterCurve, converted, error, entity,
                             subEntity),
    surface_(surface), constant_(constant), direction_(direction)
{
  Register(tree);
}

ProjectionSurfaceIsoparmBezierSeg::~ProjectionSurfaceIsoparmBezierSeg() = default;

RQ::Error ProjectionSurfaceIsoparmBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                          RQ::Vector3D const& point,
                                                                          RQ::Interval const* range, bool* outside,
                                                                          RQ::IsectProjPoint* result) const
{
  RQ::Error const error = ProjectionCurveBezierSeg::Compute_CoordMinimumDistance(stats, point, range, outside, result);
  // Without an entity there is no point to convert.
  if (!result->end1.entity)
    return error;
  // Saved first, because direction 0 overwrites s[0]. With a constant of 0.25 and a curve
  // parameter of 0.7, direction 0 gives (0.25, 0.7) and any other value gives (0.7, 0.25).
  double const s = result->end1.s[0];
  if (direction_ == 0)
  {
    result->end1.s[0] = constant_;
    result->end1.s[1] = s;
  }
  else
  {
    result->end1.s[0] = s;
    result->end1.s[1] = constant_;
  }
  result->end1.entity = surface_;
  return error;
}
