// BezierSegmentIntersectBezierSegment: the subdivision solver of the crossings of two curve
// pieces seen along a direction. Both pieces are projected onto a plane perpendicular to
// the direction and the two-dimensional system P1(t1) - P2(t2) = 0 is solved by the
// interval subdivision of NonLinearSystem (unknowns t1, t2; 50 boxes).
//
// Each box keeps its own copy of the two projected pieces in the solver's two stacks (box
// k uses piece k of each; the last piece of a stack is its scratch). The stacks are made
// for cubic pieces and grow, never shrink, to the largest input seen; after a growth the
// boxes are bound again to their pieces.
//
// Results: each crossing is an IsectProjPoint whose end 1 lies on the first input piece
// (point, t1, the geometry owning its B-spline) and end 2 on the second, with the distance
// between the two points (not 0 for crossings seen along the direction), added with
// IsectProjPoint::Append_If_Unique at the caller's tolerance.
//
// Threads: each thread has its own solver, made on its first Intersect and deleted by
// FreeSystem (GeometrySession::Flush); nothing is shared or locked. The input pieces are
// only read (their boxes are built lazily under their own mutexes). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERSEGMENTINTERSECTBEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERSEGMENTINTERSECTBEZIERSEGMENT_H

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

class BezierSegmentIntersectBezierSegmentInterval;

class BezierSegmentIntersectBezierSegment : public RQ::NonLinearSystem
{
public:
  static constexpr int NumBoxes = 50;

  ~BezierSegmentIntersectBezierSegment() override;

  // The crossings of the two pieces along the direction to the tolerance (the function
  // tolerance of the solve), added to points; true when the array is not empty after
  // the solve.
  static bool Intersect(RQ::BSplineInterval const* piece1, RQ::BSplineInterval const* piece2,
                        RQ::Vector3D const& direction, double tolerance, RQ::Array<RQ::IsectProjPoint>* points);
  // Deletes the calling thread's solver, if any.
  static void FreeSystem();
  // The calling thread's solver, or null before its first use.
  static BezierSegmentIntersectBezierSegment const* Inquire_System();

  // The plane's axes for the current pieces and direction.
  void FindAxis(RQ::Vector3D& axis1, RQ::Vector3D& axis2) const;
  BezierStack const* Inquire_Stack(int k) const { return k == 0 ? Stack1_.get() : Stack2_.get(); }

protected:
  void InitIntervalList(RQ::NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  RQ::NonLinearSystemInterval* Create_Interval() const override;

private:
  BezierSegmentIntersectBezierSegment();
  // The calling thread's solver, made on first use (null when it cannot be made).
  static BezierSegmentIntersectBezierSegment* Obtain();
  bool Resize_BezierStacks();

  std::unique_ptr<BezierStack> Stack1_;
  std::unique_ptr<BezierStack> Stack2_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false; // the root box holds the current inputs (false after a failed growth)
  RQ::BSplineInterval const* Segment1_ = nullptr;
  RQ::BSplineInterval const* Segment2_ = nullptr;
  RQ::Vector3D const* Direction_ = nullptr;
  double Tolerance_ = 0.0;
  RQ::Array<RQ::IsectProjPoint>* Points_ = nullptr;

  friend class BezierSegmentIntersectBezierSegmentInterval;
};

#endif
