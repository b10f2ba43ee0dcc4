// ProjectionCurvedEdgeBezierSeg: one Bezier piece of the B-spline form of a curved edge's
// curve (projection class identifier 138, "CurvedEdge Bezier Segment").
//
// Data: what ProjectionCurveBezierSeg keeps (the piece, the end flags, the edge curve and
// what the conversion reported with its form), the edge and the coedge through which the
// answer is reported (may be null); none of them owned. Its box is the piece's box with
// every bound moved outward by the edge tolerance (CurvedEdge::Inquire_Tolerance, its
// code ignored) in place of the approximation error, also when the tolerance is the
// smaller of the two.
//
// Closest point: the search of ProjectionCurveBezierSeg on the edge curve (limits, box
// test, end flags and the move onto the curve as there). A point found is then reported
// on the coedge when there is one: end1's parameters become the coedge's surface
// parameters at the curve parameter (CurvedCoedge::Evaluate_SurfaceParameter) and the
// coedge is its entity, and that evaluation's code (for example Missing_geometry without
// a surface curve) is returned with the point kept; without a coedge end1 keeps the curve
// parameter and names the edge. Rays never hit a segment (reset result, 0).
//
// Edits are not followed (the base's message and Invalid_entity): the piece may be gone
// after an edit of the edge, so a tracking tree takes the object out.
#ifndef RQ_CURVED_PROJECTIONCURVEDEDGEBEZIERSEG_H
#define RQ_CURVED_PROJECTIONCURVEDEDGEBEZIERSEG_H

#include "rq/surfaces/ProjectionCurveBezierSeg.h"

namespace RQ
{
class CurvedCoedge;
class CurvedEdge;
} // namespace RQ

class ProjectionCurvedEdgeBezierSeg : public ProjectionCurveBezierSeg
{
public:
  static constexpr unsigned char ProjectionClassID = 138;

  // endFlags: start and end. Adds itself to tree when tree is not null.
  ProjectionCurvedEdgeBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece, bool const* endFlags,
                                RQ::Curve const* edgeCurve, bool converted, double error,
                                RQ::CurvedEdge const* edge, RQ::CurvedCoedge const* coedge,
                                RQ::Entity const* entity, RQ::Entity const* subEntity);
  ~ProjectionCurvedEdgeBezierSeg() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;

  RQ::CurvedEdge const* Inquire_Edge() const { return edge_; }
  RQ::CurvedCoedge const* Inquire_Coedge() const { return coedge_; }

private:
  RQ::CurvedEdge const* edge_;
  RQ::CurvedCoedge const* coedge_;
};

#endif
