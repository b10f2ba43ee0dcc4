// BezierPatchProjectPoint: the points of one Bezier patch nearest to a given point, below a
// distance bound. The equations are the gradient of half the squared distance,
// (S - P).Su = 0 and (S - P).Sv = 0, solved by the minimising interval subdivision of
// NonLinearSystem (unknowns u, v; 50 boxes): the two boxes on top of the stack are kept in
// the order of the distance from their patch's box to P, and a solution recorded nearer
// than the bound becomes the new bound, so boxes farther than the nearest solution so far
// are dropped.
//
// The bound prunes boxes between passes; it does not filter records: a solution reached
// in the first pass is recorded whatever its distance.
//
// Results: records appended (no duplicate test) with end 1 on the input patch (S(u, v),
// u, v, the geometry owning its B-spline), end 2 the point P, and |S - P|.
//
// Threads: each thread has its own solver, made on first use and deleted by FreeSystem
// (GeometrySession::Flush). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERPATCHPROJECTPOINT_H
#define RQ_BSPLINE_BEZIERPATCHPROJECTPOINT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/NonLinearSystem.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierStack.h"

namespace RQ
{
class BSplineInterval;
class IsectProjPoint;
} // namespace RQ

class BezierPatchProjectPointInterval;

class BezierPatchProjectPoint : public RQ::NonLinearSystem
{
public:
  static constexpr int NumBoxes = 50;

  ~BezierPatchProjectPoint() override;

  // True when at least one point was recorded; records are appended to points.
  static bool Compute_CoordLocalExtremeDistances(RQ::BSplineInterval const* patch, RQ::Vector3D const& point,
                                                 double bound, RQ::Array<RQ::IsectProjPoint>* points);
  static void FreeSystem();
  static BezierPatchProjectPoint const* Inquire_System();
  BezierStack const* Inquire_PatchStack() const { return PatchStack_.get(); }

protected:
  void InitIntervalList(RQ::NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  RQ::NonLinearSystemInterval* Create_Interval() const override;

private:
  BezierPatchProjectPoint();
  static BezierPatchProjectPoint* Obtain();
  bool Resize_BezierStacks();

  std::unique_ptr<BezierStack> PatchStack_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false;
  RQ::BSplineInterval const* Patch_ = nullptr;
  RQ::Vector3D const* Point_ = nullptr;
  double Bound_ = 0.0;
  RQ::Array<RQ::IsectProjPoint>* Points_ = nullptr;

  friend class BezierPatchProjectPointInterval;
};

#endif
