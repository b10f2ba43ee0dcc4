// ProjectionCurveBezierSeg: one piece of the cached B-spline form of a curve that is not
// itself a B-spline curve (projection class identifier 27, "Implicit Curve Bezier
// Segment"). It keeps the approximated curve and what the conversion reported with the
// form (the conversion flag and the approximation error, BSplineCurveCacher); its box is
// the piece's with every bound moved outward by the error.
//
// Closest point: when the form is not the curve itself (flag set or error above 0) the
// piece is searched without limits, since distances to the form are not distances to the
// curve; the point found is moved onto the curve by BSplineCurveCacher::
// Filter_IsectProjPoints (which names the curve), and the caller's limits are applied to
// that distance. The filter's code is returned with the point kept.
#ifndef RQ_SURFACES_PROJECTIONCURVEBEZIERSEG_H
#define RQ_SURFACES_PROJECTIONCURVEBEZIERSEG_H

#include "rq/surfaces/ProjectionBezierSeg.h"

namespace RQ
{
class Curve;
} // namespace RQ

class ProjectionCurveBezierSeg : public ProjectionBezierSeg
{
public:
  static constexpr unsigned char ProjectionClassID = 27;

  ProjectionCurveBezierSeg(ProjectionBSPTree* tree, RQ::BSplineInterval const* piece, bool const* endFlags,
                           RQ::Curve const* curve, bool converted, double error, RQ::Entity const* entity,
                           RQ::Entity const* subEntity);
  ~ProjectionCurveBezierSeg() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;

  RQ::Curve const* Inquire_Curve() const { return curve_; }
  bool Inquire_Converted() const { return converted_; }
  double Inquire_Error() const { return error_; }

protected:
  // For the members: the identifier given, not yet in a tree.
  ProjectionCurveBezierSeg(unsigned char classID, RQ::BSplineInterval const* piece, bool const* endFlags,
                           RQ::Curve const* curve, bool converted, double error, RQ::Entity const* entity,
                           RQ::Entity const* subEntity);

  RQ::Curve const* curve_;
  bool converted_;
  double error_;
};

#endif
