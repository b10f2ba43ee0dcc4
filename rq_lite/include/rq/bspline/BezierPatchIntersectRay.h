// BezierPatchIntersectRay: the nearest point where a ray meets one Bezier patch, within a
// range of the ray parameter. The patch is projected onto a plane perpendicular to the ray
// with the ray's origin at the plane's origin (a rational patch by its weighted offsets,
// whose zeros are those of the true offsets), and the interval subdivision of
// NonLinearSystem (unknowns u, v; 50 boxes) finds where the projected patch passes
// through the origin. A solve that ends at the pass limit is run again with both partials
// of the patch bounded afresh in every box whose (u, v) changes (Solve_WithFreshPartials):
// past a sphere's pole, where the u partial vanishes, the boxes kept that partial's bounds
// from the whole patch and the first solve could give the far hit or none.
//
// A side of the patch that is one point (a sphere's pole, a cone's apex, the centre of a
// torus with no hole, a collapsed side of a B-spline surface) makes the patch's partial
// along it vanish: boxes along that side lie within the function tolerance of a ray
// passing through or next to its point, their Jacobians are singular, and the solve ended
// at its limits with the far hit or none. So when the ray passes within PointSideBand of
// such a point (Cut_PointSides), a band of the patch along the side, whose image lies
// within about PointSideBand of the point, is searched on its own (Search_PointSideBand:
// Newton iterations from starts spread along the band, and the point itself where none
// reaches the ray), and the subdivision solves the rest of the patch, leaving to the band
// an iteration that ends in it; the nearest hit of the parts is kept.
//
// The ray's direction is normalised on entry, so the reported ray parameter r is a length
// along the ray. The plane's axes are built from two hint directions (the patch's own
// axes, BezierPatch::Find_Axis, when the first hint is null), taking the hint further
// from parallel to the ray.
//
// Result: the hit of smallest r with limits.lo <= r < limits.hi (the upper limit
// excluded): end 1 on the patch (S(u, v), u, v, the geometry owning its B-spline), end 2
// the ray point O + r d with s = r and no entity, and their distance. A null limits
// interval accepts every r >= 0 (the ray proper). A miss leaves *hit unchanged.
//
// Threads: each thread has its own solver, made on first use and deleted by FreeSystem
// (GeometrySession::Flush). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERPATCHINTERSECTRAY_H
#define RQ_BSPLINE_BEZIERPATCHINTERSECTRAY_H

#include <memory>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/NonLinearSystem.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierStack.h"

namespace RQ
{
class BSplineInterval;
class IsectProjPoint;
} // namespace RQ

class BezierPatchIntersectRayInterval;

class BezierPatchIntersectRay : public RQ::NonLinearSystem
{
public:
  static constexpr int NumBoxes = 50;
  // The distance from a side that is one point within which the ray must pass for the
  // band along that side to be cut, and within which the band lies (the band's search,
  // its starts and its iterations are shared with the curve-piece solver).
  static constexpr double PointSideBand = 1e-4;

  ~BezierPatchIntersectRay() override;

  // True when a hit within the limits was stored in *hit.
  static bool Intersect(RQ::BSplineInterval const* patch, RQ::Vector3D const& origin,
                        RQ::Vector3D const& direction, RQ::Interval const* limits, RQ::Vector3D const* axisHint1,
                        RQ::Vector3D const* axisHint2, RQ::IsectProjPoint* hit);
  static void FreeSystem();
  static BezierPatchIntersectRay const* Inquire_System();
  BezierStack const* Inquire_PatchStack() const { return PatchStack_.get(); }

protected:
  void InitIntervalList(RQ::NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  RQ::NonLinearSystemInterval* Create_Interval() const override;

private:
  BezierPatchIntersectRay();
  static BezierPatchIntersectRay* Obtain();
  bool Resize_BezierStacks();
  // After a solve that ended at the pass limit: the same solve again with both partials of
  // the patch bounded again whenever either parameter's range changes (RefreshPartials_).
  // A box keeps the bounds of a partial until its own parameter changes, and once that
  // parameter has narrowed to the solver's floor the bounds, made over a larger box, never
  // shrink. The nearer hit of the two solves is kept; whether either found one.
  bool Solve_WithFreshPartials(bool found);
  // The solve of the part Searched_ of the patch, again with fresh partials after a solve
  // that ended at the pass limit.
  bool Solve_Searched();
  // The sides of the patch that are one point (BezierPatch::Side_IsPoint within
  // Tolerance::SamePoint_) and that the ray passes within PointSideBand of, with the width
  // of each one's band in the parameter across it (BandWidth_, 0 for a side not cut);
  // rest, the patch without those bands. Whether any side is cut.
  bool Cut_PointSides(RQ::IntervalVector2D& rest);
  // The nearest hit in the band along side `side` kept by Keep_IfNearer (found: whether a
  // hit is held already): where Newton iterations from starts spread along the band reach
  // the ray, else where they end within Tolerance::SamePoint_ of it, else the side's point
  // when it lies that near the ray; whether one was kept.
  bool Search_PointSideBand(int side, bool found);
  // Damped Newton steps from (u, v) towards the ray within box (BezierPointSideBand's
  // iteration); the point's distance from the ray at the end.
  double Iterate_TowardsRay(RQ::IntervalVector2D const& box, double& u, double& v) const;
  // The record of the patch point at (u, v) and the ray point nearest it (the ray
  // parameter along the ray's line, whatever the limits).
  RQ::IsectProjPoint Record_At(double u, double v) const;
  // Stores the record in *Hit_ when its ray parameter lies within the limits and, when a
  // hit was found before (found), below that hit's; whether it was stored.
  bool Keep_IfNearer(RQ::IsectProjPoint const& record, bool found);

  std::unique_ptr<BezierStack> PatchStack_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false;
  RQ::BSplineInterval const* Patch_ = nullptr;
  RQ::Vector3D const* Origin_ = nullptr;
  RQ::Vector3D Direction_;             // the unit direction (a copy)
  RQ::Interval Limits_;                // the accepted ray parameters (a copy)
  RQ::IntervalVector2D Searched_;      // the part of the patch the subdivision searches
  bool Cut_ = false;                   // Searched_ leaves out bands about point sides
  double BandWidth_[4] = {0.0, 0.0, 0.0, 0.0};  // per side, as in Cut_PointSides
  RQ::Vector3D AxisHint1_;
  RQ::Vector3D AxisHint2_;
  RQ::IsectProjPoint* Hit_ = nullptr;
  bool RefreshPartials_ = false;

  friend class BezierPatchIntersectRayInterval;
};

#endif
