// ProjectionCurvedEdgeBezierSeg: the edge-tolerance box and the answer reported on the
// edge or its coedge.
#include "rq/curved/ProjectionCurvedEdgeBezierSeg.h"

#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curves/IsectProjPoint.h"

// Registers one Bezier piece of the edge's curve with the tree, under a box sized by the edge's
// tolerance. The edge is dereferenced at once and must not be null, while a null coedge is allowed
// and selects the edge as the entity reported in answers.
ProjectionCurvedEdgeBezierSeg::ProjectionCurvedEdgeBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece,
                                                             bool const* endFlags, RQ::Curve const* edgeCurve,
                                                             bool converted, double error, RQ::CurvedEdge const* edge,
                                                             RQ::CurvedCoedge const* coedge, RQ::Entity const* entity,
                                                             RQ::Entity const* subEntity)
  : ProjectionCurveBezierSeg(ProjectionClassID, piece, endFlags, edgeCurve, converted, error, entity, subEntity),
    edge_(edge), coedge_(coedge)
{
  // The base grew the piece's box by the error; the edge tolerance replaces it.
  double tolerance = 0.0;
  // A failed inquiry counts as zero tolerance, whatever the call left in the variable.
  if (edge_->Inquire_Tolerance(&tolerance) != RQ::Error::No_errors)
    tolerance = 0.0;
  // Growing by the difference leaves the net margin equal to the tolerance: with an error of 0.001
  // and a tolerance of 0.01 the box grows by another 0.009. A tolerance below the error makes the
  // amount negative and shrinks the box.
  box_.Grow(tolerance - error);
  // Registration comes last so that the tree receives the object with its box at final size.
  Register(tree);
}

ProjectionCurvedEdgeBezierSeg::~ProjectionCurvedEdgeBezierSeg() = default;

RQ::Error ProjectionCurvedEdgeBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                      RQ::Vector3D const& point,
                                                                      RQ::Interval const* range, bool* outside,
                                                                      RQ::IsectProjPoint* result) const
{
  RQ::Error const error = ProjectionCurveBezierSeg::Compute_CoordMinimumDistance(stats, point, range, outside, result);
  // An answer without an entity means that no point was found, so there is nothing to rename.
  if (error != RQ::Error::No_errors || !result->end1.entity)
    return error;
  if (!coedge_)
  {
    result->end1.entity = edge_;
    return RQ::Error::No_errors;
  }
  RQ::Vector2D uv(0.0, 0.0);
  // The base leaves the curve parameter in s[0]. It has to be read here, before the next lines
  // overwrite s[0] and s[1] with the surface's u and v.
  RQ::Error const evaluated = coedge_->Evaluate_SurfaceParameter(result->end1.s[0], uv);
  result->end1.s[0] = uv.U();
  result->end1.s[1] = uv.V();
  result->end1.entity = coedge_;
  return evaluated;
}
