// ProjectionSurfaceBezierPatch: one patch of the cached B-spline form of a surface that is
// not itself a B-spline surface (projection class identifier 28, "Implicit Surface Bezier
// Patch"). It keeps the approximated surface and what the conversion reported with the
// form (the conversion flag and the approximation error, BSplineSurfaceCacher); its box is
// the patch's with every bound moved outward by the error.
//
// Closest point: when the form is not the surface itself (flag set or error above 0) the
// patch is searched without limits, since distances to the form are not distances to the
// surface; the point found is moved onto the surface by BSplineSurfaceCacher::
// Filter_IsectProjPoints (which names the surface), and the caller's limits are applied
// to that distance. Rays: the patch's own cast with the caller's limits, its hit passed
// through the same filter. The filter's code is returned with the point kept.
#ifndef RQ_SURFACES_PROJECTIONSURFACEBEZIERPATCH_H
#define RQ_SURFACES_PROJECTIONSURFACEBEZIERPATCH_H

#include "rq/surfaces/ProjectionBezierPatch.h"

namespace RQ
{
class Surface;
} // namespace RQ

class ProjectionSurfaceBezierPatch : public ProjectionBezierPatch
{
public:
  static constexpr unsigned char ProjectionClassID = 28;

  ProjectionSurfaceBezierPatch(ProjectionBSPTree* tree, RQ::BSplineInterval const* patch,
                               RQ::Surface const* surface, bool converted, double error, RQ::Entity const* entity,
                               RQ::Entity const* subEntity);
  ~ProjectionSurfaceBezierPatch() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  RQ::Surface const* Inquire_Surface() const { return surface_; }
  bool Inquire_Converted() const { return converted_; }
  double Inquire_Error() const { return error_; }

protected:
  // For the members: the identifier given, not yet in a tree.
  ProjectionSurfaceBezierPatch(unsigned char classID, RQ::BSplineInterval const* patch, RQ::Surface const* surface,
                               bool converted, double error, RQ::Entity const* entity, RQ::Entity const* subEntity);

  // The found point moved onto the surface (Filter_IsectProjPoints); the filter's code.
  RQ::Error Filter_Result(RQ::IsectProjPoint* result) const;

  RQ::Surface const* surface_;
  bool converted_;
  double error_;
};

#endif
