// ProjectionImplicitGeometry: a whole geometry answered by its own closest-point query.
#include "rq/surfaces/ProjectionImplicitGeometry.h"

#include "rq/base/CharString.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/object/ErrorLogger.h"

// Answers for a whole geometry as one object of a projection tree: the extent box comes from the
// geometry, and a closest-point search is handed on to the geometry's own query. Construction
// fills the box first and then registers, and a null tree leaves the object unregistered. Both
// queries invalidate the result before anything else, so an earlier answer cannot pass for a new
// one.
ProjectionImplicitGeometry::ProjectionImplicitGeometry(ProjectionBSPTree* tree, RQ::Geometry const* geometry,
                                                       RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), geometry_(geometry),
    box_(RQ::IntervalVector3D::Invalid())
{
  // The base class holds the address of box_, so the box is filled before the tree gets to see the
  // object.
  geometry_->Inquire_ExtentBox(box_);
  Register(tree);
}

ProjectionImplicitGeometry::~ProjectionImplicitGeometry() = default;

RQ::Error ProjectionImplicitGeometry::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                   RQ::Vector3D const& point,
                                                                   RQ::Interval const* range, bool* outside,
                                                                   RQ::IsectProjPoint* result) const
{
  stats->numAttempts++;
  result->Invalidate();
  return geometry_->Compute_CoordMinimumDistance(point, range, outside, result);
}

RQ::Error ProjectionImplicitGeometry::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&,
                                                    RQ::Vector3D const&, RQ::Interval const*,
                                                    RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  // For a curve or a point a ray simply finds nothing: no error, and the result stays invalid.
  // Other geometry is logged and refused.
  if (geometry_->Is_InClassID(RQ::Curve::Static_ClassID()) || geometry_->Is_InClassID(RQ::Point::Static_ClassID()))
    return RQ::Error::No_errors;
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
    "INTERNAL ERROR:  ProjectionImplicitGeometry::Intersect_Ray:  Ray casting not supported for %s\n",
    geometry_->Inquire_Description()));
  return RQ::Error::Invalid_entity;
}
