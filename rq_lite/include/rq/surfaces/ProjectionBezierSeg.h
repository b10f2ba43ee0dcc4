// ProjectionBezierSeg: one Bezier piece of a B-spline curve as a projection object
// (projection class identifier 17, "Bezier Segment"), and the core of the segment family
// (ProjectionCurveBezierSeg and its members move, relabel or filter its answers).
//
// Data: the piece (an RQ::BSplineInterval of a Bezier-form curve B-spline, not owned: it
// must outlive the object, which is why the wrappers keep the B-spline with the tree), the
// two end flags, and a copy of the piece's box taken at construction. When the start flag
// is set, candidates before the piece's lower parameter limit are dropped and the start
// point is a candidate of its own; the end flag does the same at the upper limit.
//
// Closest point, limits [lo, hi]: a box at hi or beyond sets the outside flag with no
// attempt counted; otherwise one attempt, then every parameter where the distance to the
// point is locally extreme (BezierSegment::Compute_CoordLocalExtremeDistances) is a
// candidate and the first strictly nearest below hi is kept, then the flagged ends are
// tried (an end replaces only a strictly farther answer). Nothing found: reset result,
// outside set; found below lo: outside set. End1 names the B-spline curve that owns the
// piece. Rays never hit a segment (reset result, 0).
//
// Edits are not followed: the piece may be gone after an edit of its curve, so a tracking
// tree takes these objects out when their entity changes (ProjectionObjectAttribute).
#ifndef RQ_SURFACES_PROJECTIONBEZIERSEG_H
#define RQ_SURFACES_PROJECTIONBEZIERSEG_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class BSplineInterval;
} // namespace RQ

class ProjectionBezierSeg : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 17;

  // endFlags: start and end. Adds itself to tree when tree is not null.
  ProjectionBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece, bool const* endFlags,
                      RQ::Entity const* entity, RQ::Entity const* subEntity);
  ~ProjectionBezierSeg() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  // Resets the result; 0.
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  RQ::BSplineInterval const* Inquire_Piece() const { return piece_; }
  bool Inquire_StartFlag() const { return endFlags_[0]; }
  bool Inquire_EndFlag() const { return endFlags_[1]; }

protected:
  // For the members of the family: the identifier given, not yet in a tree (the member
  // registers after it has set its box).
  ProjectionBezierSeg(unsigned char classID, RQ::BSplineInterval const* piece, bool const* endFlags,
                      RQ::Entity const* entity, RQ::Entity const* subEntity);

  RQ::BSplineInterval const* piece_;
  bool endFlags_[2];
  RQ::IntervalVector3D box_;
};

#endif
