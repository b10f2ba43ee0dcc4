// BezierPatchIntersectBezierSegment: the subdivision solver of the points where a curve
// piece meets a surface patch, S(u, v) - C(t) = 0 in three unknowns (u, v, t) with the
// interval subdivision of NonLinearSystem (50 boxes). Besides the coordinate bounds of
// S - C, a box is excluded where the control points of its patch and piece lie more than
// sqrt(3) function tolerances apart along the patch's normal (BezierPatch::
// Separated_AlongNormal): a piece running alongside the patch or meeting it at a small
// angle is cleared in boxes about as large as the patch's bulge allows, not as small as
// the distance between the two.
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
// patch or the range searched, records nothing. A solve that ends at the pass limit is
// run again with both partials of the patch bounded afresh in every box whose (u, v)
// changes (Solve_WithFreshPartials), and while it still ends there, on each quarter of the
// piece's range (each half at the last level), down to MaxRangeSplits halvings, so that
// the crossings elsewhere on the piece are still found.
//
// A solve that the solver's limit of singular Jacobians ends has met either a singular
// point of the patch that the piece passes through (a sphere's pole or a cone's apex: a
// degenerate side of the patch, along which every box holds the same crossing), or a piece
// tangent to or lying in the patch (singular all along). The first leaves the rest of the
// piece unsearched, and the other crossings in the patch with it; so when the boxes found
// singular lie at one parameter of the piece and the rank returns a short way off them
// (the piece's tangent leaves the patch's tangent plane there at more than
// SingularPointSine), that parameter is cut out of the range and the parts on either side
// are solved again, at most MaxSingularCuts times per call. A piece tangent to or lying in
// the patch keeps its rank deficient there and is not solved again: its solve ends at the
// solver's limits, keeping what it recorded.
//
// A side of the patch that is one point makes the patch's partial along it vanish: boxes
// along that side lie within the function tolerance of a piece passing next to the point
// (not through it), their Jacobians are singular, and the solve lost the crossing there
// with no sign of it. So when the piece passes within PointSideBand of such a point
// (Cut_PointSides), a band of the patch along the side, whose image lies within about
// PointSideBand of the point, is searched on its own (Search_PointSideBand: Newton
// iterations in (u, v, t) from starts spread along the band, the piece's parameter
// starting at its nearest point to the side's point; the side's point itself where none
// reaches the piece), as the ray solver does, and the subdivision solves the rest of the
// patch, leaving to the band an iteration that ends in it. Where the iterations reach the
// piece at more than MaxBandCrossings points of a band (a piece lying in the patch, whose
// solve over the rest would run to the pass limit where the whole patch's ends at the
// singular boxes along the side), the pair is solved as before, over the whole patch and
// without the bands' points.
//
// Close to such a side the patch's partial along it is still small: a piece running
// nearly along the patch there (a line at a small angle to the axis of a torus whose tube
// touches the axis, next to its centre) keeps the boxes' Jacobians near singular, and the
// subdivision of the rest runs to the pass limit on every halving of the range, or ends at
// its singular boxes with no singular point to cut out. Such a range is searched by
// Newton iterations (Search_LostRange) from starts at growing distances from the bands,
// none of them on the side itself, whose point every iteration started there runs to.
// A piece passing the point farther off than PointSideBand, no band cut, can still cross
// the patch at so small an angle where the partial is small (two spheres nearly tangent,
// a circle of one passing a hundredth of the other's radius from its pole) that every
// halving of the range runs to the pass limit: such a range is searched by Newton
// iterations from the nodes of a grid over the patch nearest the piece
// (Search_RangeBesidePointSide).
//
// A piece that lies within the function tolerance of the patch over a long stretch (two
// nearly coincident spheres, a line of one near its pole: a piece 0.05 long stays
// within 3e-6 of the other sphere, crossing it at a sine of 2.5e-4) holds roots in
// every box along that stretch down to boxes far smaller than the stretch, and every
// quarter of its range runs to the pass limit again; what the solves recorded were
// points spread along the stretch, each within the tolerance, where one crossing lies,
// or none at all (a parabola within 1e-6 of a bowl, crossing it at a sine of 7e-7). So
// where a solve ends at the pass limit and the piece stays over the inside of the part
// of the patch searched all along the range (Solve_BySignedDistance: the foot of each
// of SignedDistanceSamples + 1 points of the piece lies inside the part searched, off
// its sides, and moves with the piece), the crossings are the roots of the piece's
// signed distance from the patch: its sign changes between samples, each found by
// regula falsi, and the pairs of roots in its dips towards 0 between samples of one
// sign. They replace what the solves over the range recorded. A dip that comes within
// Tolerance::SamePoint_ of the patch without crossing it (a touch, or a piece running
// alongside within the tolerance) leaves the range to the subdivision.
//
// Threads: each thread has its own solver, made on first use and deleted by FreeSystem
// (GeometrySession::Flush). Not re-entrant.
#ifndef RQ_BSPLINE_BEZIERPATCHINTERSECTBEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERPATCHINTERSECTBEZIERSEGMENT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector3D.h"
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
  // The singular point's cut: the most solves again per call, the widest hull of the
  // singular boxes over the piece's range (or four of the solver's least radii), the
  // offset towards the patch's middle where the rank is tested, the least sine of the
  // piece's tangent with the tangent plane there, and the cut's margin in function
  // tolerances.
  static constexpr int MaxSingularCuts = 4;
  static constexpr double SingularPointWidth = 1e-4;
  static constexpr double SingularPointOffset = 2e-3;
  static constexpr double SingularPointSine = 1e-2;
  static constexpr double SingularPointMargin = 100.0;
  // The most Newton steps that bring a solution's patch and piece points together.
  static constexpr int PolishSteps = 4;
  // The distance from a side that is one point within which the piece must pass for the
  // band along that side to be cut, and the samples of the piece that seek its nearest
  // point to the side's point.
  static constexpr double PointSideBand = 1e-4;
  static constexpr int PointSideSamples = 32;
  // More crossings than this in one band: the piece lies in the patch there.
  static constexpr int MaxBandCrossings = 2;
  // The starts of Search_LostRange: the piece's parameters spread over the range, and the
  // growth of their distances from a band.
  static constexpr int LostRangeStarts = 4;
  static constexpr double LostRangeGrowth = 4.0;
  // The intervals into which Solve_BySignedDistance samples a range, and the rounding of
  // a signed distance, in units of the last place of the piece's largest coordinate (or of
  // 1): a piece no farther from the patch lies in it.
  static constexpr int SignedDistanceSamples = 32;
  static constexpr double RoundingUlps = 64.0;

  ~BezierPatchIntersectBezierSegment() override;

  // The intersections of the patch and the curve piece, added to points; true when the
  // array is not empty after the solve.
  static bool Intersect(RQ::BSplineInterval const* patch, RQ::BSplineInterval const* segment,
                        RQ::Array<RQ::IsectProjPoint>* points);
  static void FreeSystem();
  static BezierPatchIntersectBezierSegment const* Inquire_System();
  // The solves of this thread's system that ended at the pass limit since it was made:
  // each costs NONLINEARSYSTEM_MAXPASSES passes, so a caller that makes many calls bounds
  // their work by the growth of this count.
  static long Inquire_SolvesExceeded();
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
  // Solves over `range` of the piece, then over its quarters (its halves at depth
  // MaxRangeSplits - 1) while the solve ends at the pass limit and depth < MaxRangeSplits,
  // or on either side of a singular point.
  void Solve_Range(RQ::Interval const& range, int depth);
  // After a solve over `range` that did not end at the pass limit: where it was ended at
  // a singular point of the patch that the piece passes through, that point's crossing
  // recorded and the parts of the range on either side solved again; where it was ended
  // at its singular boxes otherwise, the range searched by Search_LostRange.
  void Solve_SingularPointCuts(RQ::Interval const& range, int depth);
  // The bands along the cut sides searched, then the rest of the patch (rest) solved;
  // false, with the bands' points dropped, where a band holds more than MaxBandCrossings
  // crossings (a piece lying in the patch): the caller solves the whole patch.
  bool Solve_WithBandsCut(RQ::IntervalVector2D const& rest);
  // After a solve that ended at the pass limit: the same solve again, once per call, with
  // both partials of the patch bounded again whenever either parameter's range changes
  // (RefreshPartials_, then kept for the rest of the call). A box keeps the bounds of a
  // partial until its own parameter changes, and once that parameter has narrowed to the
  // solver's floor the bounds, made over a larger box, never shrink: the solve halves the
  // other unknowns about a crossing until the pass limit.
  void Solve_WithFreshPartials();
  // Whether the last solve, over `range`, was ended at a singular point of the patch that
  // the piece passes through; then the part of the range to leave out.
  bool Find_SingularPointCut(RQ::Interval const& range, RQ::Interval& cut) const;
  // Records the crossing at that singular point, which no iteration reaches (every box
  // about it is singular), when the patch and the piece meet there within
  // Tolerance::SamePoint_.
  void Record_SingularPoint();
  // Newton steps on the patch and the piece from x, each kept while it brings their points
  // closer, until they lie within Tolerance::SamePoint_: the solver ends on the
  // parameters' convergence, which on a large patch leaves the points up to its partials
  // times Tolerance::Convergence apart.
  void Polish_Solution(double* x) const;
  // The sides of the patch that are one point and that the piece passes within
  // PointSideBand of, with the width of each one's band (BandWidth_) and the piece's
  // parameter nearest the side's point (BandFoot_); rest, the patch without those bands.
  // Whether any side is cut.
  bool Cut_PointSides(RQ::IntervalVector2D& rest);
  // The piece's distance from `point` at its nearest point found from PointSideSamples
  // samples and a few Newton steps, that point's parameter in *t.
  double Nearest_OnPiece(RQ::Vector3D const& point, double* t) const;
  // Adds the crossings in the band along side `side`: where Newton iterations from starts
  // spread along the band reach the piece (within ReachedFraction of
  // Tolerance::SamePoint_; one record per point in space), else the side's point when the
  // piece passes that near it; how many points were found (none added past
  // MaxBandCrossings).
  int Search_PointSideBand(int side);
  // A range of the piece whose solve over the rest of a patch with bands cut still ends at
  // the pass limit after MaxRangeSplits halvings, or at its singular boxes: the crossings
  // that Newton iterations reach there (within ReachedFraction of Tolerance::SamePoint_,
  // one record per point in space), from starts spread along each cut side at distances
  // from its band growing by LostRangeGrowth band widths out to a quarter of the rest
  // across it, the piece's parameter starting at LostRangeStarts points spread over the
  // range. Nothing is added where they reach more than MaxBandCrossings points (a piece
  // lying in the patch); nothing is searched outside a solve with bands cut.
  // Keeps the crossing an iteration reached at x = (u, v, t) among the `count` kept in
  // `reached`, as a new one unless its point on the piece lies within the same-point
  // tolerance of one kept; false, nothing kept, where it would be one more than
  // MaxBandCrossings (the piece lies in the patch there).
  bool Keep_Reached(double const* x, RQ::IsectProjPoint* reached, int& count) const;
  void Search_LostRange(RQ::Interval const& range);
  // A range of the piece whose solve over a patch with no band cut still ends at the pass
  // limit after MaxRangeSplits halvings, the patch having a side that is one point: the
  // piece passes farther than PointSideBand from the point, but close enough that the
  // partial along the side stays small where it crosses the patch at a small angle (a
  // circle of one sphere meeting another nearly tangent to it, a hundredth of its radius
  // from its pole), and every halving gives the crossing up. The crossings that Newton
  // iterations reach (within ReachedFraction of Tolerance::SamePoint_, one record per
  // point in space), the piece's parameter starting at LostRangeStarts points spread over
  // the range, free to move over the whole piece, and (u, v) at the node of a grid of
  // (Samples + 1) squared over the patch nearest the piece's point. Nothing is added where
  // they reach more than MaxBandCrossings points (a piece lying in the patch), nor on a
  // patch with no such side.
  void Search_RangeBesidePointSide(RQ::Interval const& range);
  // After a solve over `range` that ended at the pass limit: where the piece's signed
  // distance from the part of the patch searched is defined all along the range,
  // the points recorded since Points_ held `held` are replaced by its roots; false, with
  // nothing changed, where it is not (a foot on a side of the patch or one that jumps, a
  // piece lying in the patch to rounding), where it touches the patch within the
  // tolerance, or where it has no root but the solves recorded points.
  bool Solve_BySignedDistance(RQ::Interval const& range, int held);
  // Records the crossing at x = (u, v, t) after Polish_Solution, where it lies in the root
  // box and its points on the patch and on the piece lie within Tolerance::SamePoint_.
  void Record_Crossing(double const* x);

  std::unique_ptr<BezierStack> PatchStack_;
  std::unique_ptr<BezierStack> SegmentStack_;
  mutable int NextStackPiece_ = 0;
  bool Prepared_ = false;
  RQ::BSplineInterval const* Patch_ = nullptr;
  RQ::BSplineInterval const* Segment_ = nullptr;
  RQ::Array<RQ::IsectProjPoint>* Points_ = nullptr;
  RQ::Interval Range_;  // the part of the piece's range searched
  RQ::IntervalVector2D Searched_;  // the part of the patch the subdivision searches
  double BandWidth_[4] = {0.0, 0.0, 0.0, 0.0};  // per side, as in Cut_PointSides
  double BandFoot_[4] = {0.0, 0.0, 0.0, 0.0};
  int SingularCutsLeft_ = 0;
  long SolvesExceeded_ = 0;
  bool RefreshPartials_ = false;
  bool NextToBands_ = false;  // the subdivision solves the rest of a patch with bands cut

  friend class BezierPatchIntersectBezierSegmentInterval;
};

#endif
