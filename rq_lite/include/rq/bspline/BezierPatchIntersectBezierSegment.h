// BezierPatchIntersectBezierSegment: the subdivision solver of the points where a curve
// piece meets a surface patch, S(u, v) - C(t) = 0 in three unknowns (u, v, t) with the
// interval subdivision of NonLinearSystem (50 boxes).
//
// Each box keeps its own copy of the patch and of the curve piece in the solver's two
// stacks (box k uses piece k of each). The stacks are made for bicubic patches and cubic
// pieces of three coordinates and grow to the largest input seen; after a growth the
// boxes are bound again to their pieces.
//
// Results: end 1 of each record lies on the input patch (S(u, v), u, v, the geometry
// owning its B-spline), end 2 on the input piece (C(t), t, its geometry); the distance is
// |S - C|; records are added with IsectProjPoint::Append_If_Unique at
// Tolerance::SamePoint_; an iteration that ends farther apart than that, or outside the
// patch or the range searched, records nothing. A solve that ends at the pass limit (a
// singular corner, such as a sphere's pole that the piece passes through, can take every
// pass) is run again on each half of the piece's range, down to MaxRangeSplits halvings,
// so that the crossings elsewhere on the piece are still found (one ended by the solver's
// limit of singular Jacobians is not: a piece tangent to or lying in the patch is singular
// all along, and its halves would repeat it hundreds of times). A piece lying in the patch has a continuum of
// solutions: the solve ends at the solver's limits with their warnings, keeping what it
// recorded.
//
// Threads: each thread has its own solver, made on first use and deleted by FreeSystem
// (GeometrySession::Flush). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERPATCHINTERSECTBEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERPATCHINTERSECTBEZIERSEGMENT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/NonLinearSystem.h"
#include "rq/bspline/BezierStack.h"

namespace RQ
{
class BSplineInterval;
class IsectProjPoint;
} // namespace RQ

class BezierPatchIntersectBezierSegmentInterval;

class BezierPatchIntersectBezierSegment : public RQ::NonLinearSystem
{
public:
  static constexpr int NumBoxes = 50;
  static constexpr int MaxRangeSplits = 8;

  ~BezierPatchIntersectBezierSegment() override;

  // The intersections of the patch and the curve piece, added to points; true when the
  // array is not empty after the solve.
  static bool Intersect(RQ::BSplineInterval const* patch, RQ::BSplineInterval const* segment,
                        RQ::Array<RQ::IsectProjPoint>* points);
  static void FreeSystem();
  static BezierPatchIntersectBezierSegment const* Inquire_System();
  BezierStack const* Inquire_PatchStack() const { return PatchStack_.get(); }
  BezierStack const* Inquire_SegmentStack() const { return SegmentStack_.get(); }

protected:
  void InitIntervalList(RQ::NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  RQ::NonLinearSystemInterval* Create_Interval() const override;

private:
  BezierPatchIntersectBezierSegment();
  static BezierPatchIntersectBezierSegment* Obtain();
  bool Resize_BezierStacks();
  // Solves over `range` of the piece, then over its halves while the solve ends at the
  // pass limit and depth < MaxRangeSplits.
  void Solve_Range(RQ::Interval const& range, int depth);

  std::unique_ptr<BezierStack> PatchStack_;
  std::unique_ptr<BezierStack> SegmentStack_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false;
  RQ::BSplineInterval const* Patch_ = nullptr;
  RQ::BSplineInterval const* Segment_ = nullptr;
  RQ::Array<RQ::IsectProjPoint>* Points_ = nullptr;
  RQ::Interval Range_;  // the part of the piece's range searched

  friend class BezierPatchIntersectBezierSegmentInterval;
};

#endif
