// ProjectionImplicitGeometry: a whole geometry in a projection tree as one object
// (projection class identifier 26, "Implicit Geometry"), answered by the geometry's own
// closest-point operation instead of Bezier pieces: circles, and geometry that is neither
// a curve nor a surface, such as points. The geometry is not owned; its extent box is
// taken once, at construction, and edits are not followed.
//
// Closest point: one attempt is counted on every query (there is no box test), then the
// geometry's RQ::Geometry::Compute_CoordMinimumDistance answers with the same point,
// range, outside flag and result (the result is reset first).
// Rays: a curve or a point is never hit (reset result, 0, no attempt). Any other geometry
// logs "INTERNAL ERROR:  ProjectionImplicitGeometry::Intersect_Ray:  Ray casting not
// supported for %s\n" with its description and returns Invalid_entity (2088).
#ifndef RQ_SURFACES_PROJECTIONIMPLICITGEOMETRY_H
#define RQ_SURFACES_PROJECTIONIMPLICITGEOMETRY_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class Geometry;
} // namespace RQ

class ProjectionImplicitGeometry : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 26;

  // Takes the geometry's box, then adds itself to tree when tree is not null.
  ProjectionImplicitGeometry(ProjectionBSPTree* tree, RQ::Geometry const* geometry,
                             RQ::Entity const* entity, RQ::Entity const* subEntity);
  ~ProjectionImplicitGeometry() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  RQ::Geometry const* Inquire_Geometry() const { return geometry_; }

private:
  RQ::Geometry const* geometry_;
  RQ::IntervalVector3D box_;
};

#endif
