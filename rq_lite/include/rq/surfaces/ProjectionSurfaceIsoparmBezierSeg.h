// ProjectionSurfaceIsoparmBezierSeg: one piece of the B-spline form of an isoparameter
// line of a surface (projection class identifier 18, "Bezier Isoparm Segment"), laid by
// the wrappers along the borders and creases of surfaces. It answers as
// ProjectionCurveBezierSeg over the isoparameter curve and then reports the point on the
// surface: direction 0 (u held at the constant, the curve running along v) gives
// (u, v) = (constant, s), direction 1 gives (s, constant); end1 names the surface.
#ifndef RQ_SURFACES_PROJECTIONSURFACEISOPARMBEZIERSEG_H
#define RQ_SURFACES_PROJECTIONSURFACEISOPARMBEZIERSEG_H

#include "rq/surfaces/ProjectionCurveBezierSeg.h"

namespace RQ
{
class Surface;
} // namespace RQ

class ProjectionSurfaceIsoparmBezierSeg : public ProjectionCurveBezierSeg
{
public:
  static constexpr unsigned char ProjectionClassID = 18;

  ProjectionSurfaceIsoparmBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece,
                                    bool const* endFlags, RQ::Curve const* isoparameterCurve, bool converted,
                                    double error, RQ::Surface const* surface, double constant,
                                    unsigned char direction, RQ::Entity const* entity,
                                    RQ::Entity const* subEntity);
  ~ProjectionSurfaceIsoparmBezierSeg() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;

  RQ::Surface const* Inquire_Surface() const { return surface_; }
  double Inquire_Constant() const { return constant_; }
  unsigned char Inquire_Direction() const { return direction_; }

private:
  RQ::Surface const* surface_;
  double constant_;
  unsigned char direction_;
};

#endif
