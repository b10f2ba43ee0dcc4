// BezierSegmentProjectBezierSegment: every local extreme of the distance between two curve
// pieces, the (s, t) where (C1(s) - C2(t)).C1'(s) = 0 and (C1(s) - C2(t)).C2'(t) = 0, by
// the interval subdivision of NonLinearSystem (50 boxes).
//
// The derivatives stand in the equations as explicit derivative pieces (for a rational
// piece the numerator w^2 C', which has the direction of C' and vanishes where it does),
// computed once for the root box and then split and relimited with their pieces. Each box
// keeps its copies of the two pieces and of their derivatives in four stacks (made for
// cubic pieces and quintic derivatives, grown to the largest input seen).
//
// Results: end 1 on the first input piece (C1(s), s, its geometry), end 2 on the second
// (C2(t), t, its geometry), the distance |C1 - C2|, added with
// IsectProjPoint::Append_If_Unique at Tolerance::SamePoint_. Two pieces that cross give an
// extreme of distance 0; parallel straight pieces have a continuum of extremes, and the
// solve ends at the solver's limits with their warnings, keeping what it recorded.
//
// Threads: each thread has its own solver, made on first use and deleted by FreeSystem
// (GeometrySession::Flush). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERSEGMENTPROJECTBEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERSEGMENTPROJECTBEZIERSEGMENT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/NonLinearSystem.h"
#include "rq/bspline/BezierStack.h"

namespace RQ
{
class BSplineInterval;
class IsectProjPoint;
} // namespace RQ

class BezierSegmentProjectBezierSegmentInterval;

class BezierSegmentProjectBezierSegment : public RQ::NonLinearSystem
{
public:
  static constexpr int NumBoxes = 50;

  ~BezierSegmentProjectBezierSegment() override;

  // True when the array is not empty after the solve; records are added to points.
  static bool Compute_ExtremeDistances(RQ::BSplineInterval const* piece1, RQ::BSplineInterval const* piece2,
                                       RQ::Array<RQ::IsectProjPoint>* points);
  static void FreeSystem();
  static BezierSegmentProjectBezierSegment const* Inquire_System();
  // Stacks in order: first piece, its derivative, second piece, its derivative.
  BezierStack const* Inquire_Stack(int k) const;

protected:
  void InitIntervalList(RQ::NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  RQ::NonLinearSystemInterval* Create_Interval() const override;

private:
  BezierSegmentProjectBezierSegment();
  static BezierSegmentProjectBezierSegment* Obtain();
  bool Resize_BezierStacks();

  std::unique_ptr<BezierStack> Stack1_;
  std::unique_ptr<BezierStack> DerivativeStack1_;
  std::unique_ptr<BezierStack> Stack2_;
  std::unique_ptr<BezierStack> DerivativeStack2_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false;
  RQ::BSplineInterval const* Segment1_ = nullptr;
  RQ::BSplineInterval const* Segment2_ = nullptr;
  RQ::Array<RQ::IsectProjPoint>* Points_ = nullptr;

  friend class BezierSegmentProjectBezierSegmentInterval;
};

#endif
