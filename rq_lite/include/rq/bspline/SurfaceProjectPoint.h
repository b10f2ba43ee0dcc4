// SurfaceProjectPoint: the point of a surface nearest to a given point, within the
// surface's parameter limits, and the local closest-point iteration behind it.
//
// The search (Compute_CoordMinimumDistance) is best-first branch and bound over boxes of
// the parameter domain: a B-spline surface is cut into its Bezier pieces, any other
// surface into a grid of cells whose size the caller chooses. Each box gets a lower
// bound of its distance to the point (the distance to an axis-aligned extent box: the
// piece's control-point box, or the whole surface's box for grid cells) and lowers the
// running upper bound to the farthest-corner distance plus Tolerance::SamePoint_. Boxes
// wait in a priority queue (smallest lower bound on top); each box taken is searched
// locally (seed and clamped Newton iteration below) and along those of its sides and
// corners that must be tested: every side of a piece of a Bezier-form B-spline (through
// its control-point strings) and otherwise the sides on the surface limits (through
// whole boundary curves). A box that is no such piece and whose iteration does not
// converge (it stalls, or is pinned against the box) is searched in its four quarters,
// and a quarter whose iteration does not converge either along its own four sides (the
// surface's isoparameter curves over the quarter, Tolerance::DefaultCurveFit_) and
// corners. A Bezier piece whose iteration does not converge or ends on one of its sides
// (where a nearer point inside can hide) is searched in its four quarters too, each from
// its own seed. Every piece of a B-spline (in either form) is then searched by the branch
// and bound of SurfaceSpanSearch while the bounds of its parts can still beat the best
// distance, so that a dip of the piece that no iteration reached is not lost. The search
// ends when no waiting box can beat the best distance; the best
// point is then polished by the iteration over the whole surface from it (the nearest
// point of a side or of a fitted boundary curve may lie just inside the side).
//
// Local work (static, stateless): Compute_SeedParameter picks start parameters inside a
// box from a planar model of the surface over four sample points;
// Compute_CoordLocalExtremeDistance runs a clamped Gauss-Newton / second-order iteration
// (at most 20 passes, at most 5 clamped) to a stationary point of the distance; from the
// ninth pass on, a step that the second-order refinement left first-order is Newton's step
// on the distance with its full Hessian (where it is positive definite), so that a slow
// first-order descent (a point near a cone's axis) still converges. It logs the
// warning "Initial evaluation singular in
// SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n" when the first pass is
// singular and the error "Inconsistent evaluation in
// SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n" when a later pass and
// its retry with the previous partials are singular.
//
// Results: end1 on the surface (the point, (u, v) in s[0] and s[1], the surface as
// entity; for a B-spline piece the owner of its B-spline), end2 the given point, and
// their distance. When a boundary curve gave the answer, the curve's own projection fills
// the rest of the record (its sub-entity, groups and second end). A search that finds
// nothing leaves the record reset (IsectProjPoint::Invalidate: distance -1).
//
// Distance range and outside flag (as for every nearest-point query): with a range [min,
// max] the flag is set false on entry and true when the nearest distance is at least max
// (the result is then reset) or when a point nearer than min was found (the search stops
// there with that point in the result). Without a range the search runs over [0,
// Tolerance::Infinity] and never writes the flag, which may then be null.
//
// Errors: 2 (Insufficient_memory) when the boundary curves cannot be made or the record
// array or queue cannot grow; 1028 (No_solution) with "INTERNAL ERROR:
// SurfaceProjectPoint::Compute_CoordMinimumDistance:  No solution!\n" logged when no range
// is given and no box yields a point (for instance a grid of 0 cells). Messages go
// through ErrorLogger. Errors of the extent boxes and curve projections are not passed on.
//
// Lifetime and threads: a search object lives for one query and is used by one thread; its
// records point at the surface and its B-spline's pieces, so the surface must outlive it,
// and the queue points into the record array, which is not resized once the queue is
// filled. The surface is only read (piece boxes are built once under each piece's own
// lock), so concurrent queries on one surface are allowed as far as its evaluators are.
#ifndef RQ_BSPLINE_SURFACEPROJECTPOINT_H
#define RQ_BSPLINE_SURFACEPROJECTPOINT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Triangle.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineInterval;
class Curve;
class IsectProjPoint;
class PriorityQueue;
class Surface;

// The seed of a box (SurfaceProjectPoint::Compute_Seed): the frames of the four corner
// triangles of its sample points that place a point among them, in the order the seed
// parameter reads them.
struct SurfaceProjectPointSeed
{
  Triangle::BarycentricFrame triangles[4];
};

// One box of the search, a plain record copied by value; a new record is all zero.
// Sides are numbered 0 bottom (v = v.min), 1 right (u = u.max), 2 top (v = v.max), 3 left
// (u = u.min).
struct SurfaceProjectPointInterval
{
  // Lower bound of the distance from the point to the surface over box_; the queue
  // orders by it.
  double lowerBound_ = 0.0;
  // The u and v ranges of the box.
  IntervalVector2D box_;
  // The surface the box belongs to (for a B-spline piece: the owner of its B-spline).
  Surface const* surface_ = nullptr;
  // [direction][side]: test this side even when it lies inside the surface; direction 0
  // u, 1 v; side 0 min, 1 max.
  bool testSide_[2][2] = {{false, false}, {false, false}};
  // Cells and pieces not in Bezier form: the whole surface boundary curve of each side
  // that lies on a surface limit, else null. Not owned.
  Curve const* boundaryCurve_[4] = {nullptr, nullptr, nullptr, nullptr};
  // The Bezier piece; null for grid cells. Not owned.
  BSplineInterval const* patch_ = nullptr;
  // Pieces of a Bezier-form B-spline: the control-point segment of each side to test
  // (the piece of a buffer curve of the search), else null. Not owned.
  BSplineInterval* boundarySegment_[4] = {nullptr, nullptr, nullptr, nullptr};
};

// While a SurfaceProjectPointBoundaries lives, the searches that its thread runs on its
// surface (when they use whole boundary curves, see Add_SurfaceBoundaries) share one set
// of those curves: the first such search makes them, the others use them, and they are
// deleted with this object, instead of each search making and deleting its own. For a
// caller that projects many points onto one surface: the surface must not change while
// the object lives (the curves are those of the surface as it was when they were made),
// and objects of one thread are destroyed in the reverse order of their making (they are
// meant to live on the stack). The curves and the searches are the same as without it, so
// every result is too. The seed samples of the boxes searched are kept the same way.
// The curves of a B-spline surface outlive the object: the thread keeps the sets of the
// last few such surfaces with a copy of the B-spline data and limits they were made from,
// and a later object of a surface whose data and limits are the same bit for bit uses
// that set instead of making it again (exactly the curves it would make). Kept sets not in
// use by a live object are deleted by Release_Kept (GeometrySession::Flush calls it) and
// at the thread's end.
class SurfaceProjectPointBoundaries
{
public:
  explicit SurfaceProjectPointBoundaries(Surface const* surface);
  ~SurfaceProjectPointBoundaries();
  SurfaceProjectPointBoundaries(SurfaceProjectPointBoundaries const&) = delete;
  SurfaceProjectPointBoundaries& operator=(SurfaceProjectPointBoundaries const&) = delete;

  // The innermost live object of this thread for the surface, or null.
  static SurfaceProjectPointBoundaries* Inquire_Active(Surface const* surface);
  // The four boundary curves in side order (v.min, u.max, v.max, u.min of `limits`, the
  // surface's limits), made on the first call; null when one cannot be made (and on every
  // later call then). Owned by this object.
  Curve* const* Inquire_Curves(IntervalVector2D const& limits);
  // The seed of the box (SurfaceProjectPoint::Compute_Seed), made on the first request
  // for a box of exactly these values and kept for the last few boxes; the searches of the
  // scope seed their boxes from them.
  SurfaceProjectPointSeed const& Inquire_Seed(IntervalVector2D const& box);

  // The calling thread's reuse of kept curve sets (on by default); the previous setting.
  // Objects made while it is off neither use nor keep sets. For checks that the reuse
  // changes no result.
  static bool Set_Reuse(bool enabled);
  // Deletes the calling thread's kept curve sets that no live object uses.
  static void Release_Kept();

private:
  struct Seed
  {
    IntervalVector2D box;
    SurfaceProjectPointSeed seed;
  };
  static constexpr int MaxSeeds = 8;

  Surface const* surface_;
  SurfaceProjectPointBoundaries* outer_;
  Curve* curves_[4] = {nullptr, nullptr, nullptr, nullptr};
  bool made_ = false;
  bool failed_ = false;
  // The kept set whose curves curves_ holds (not owned then), or -1.
  int keptSet_ = -1;
  Seed seeds_[MaxSeeds];
  int numSeeds_ = 0;
  int nextSeed_ = 0;
};

class SurfaceProjectPoint
{
public:
  // The nearest point of the surface to `point` (see the file comment). numU and numV are
  // the grid cells along u and v for a surface that is not a B-spline surface (none is
  // made when either is at most 0); a B-spline surface uses its Bezier pieces instead.
  // `outside` is written only when `range` is given. 0, 2 or 1028.
  static Error Compute_CoordMinimumDistance(Surface const* surface, Vector3D const& point, Interval const* range,
                                            int numU, int numV, bool* outside, IsectProjPoint* result);

  // Start parameters inside the box: the mean of the estimates that the four corner
  // triangles of the sample points at a quarter and three quarters of the box give for
  // the projection of the point (the box centre when all four are degenerate), kept one
  // percent inside the box.
  static void Compute_SeedParameter(Surface const* surface, IntervalVector2D const& box, Vector3D const& point,
                                    Vector2D& start);
  // The two halves of Compute_SeedParameter, for a caller that seeds many points in one
  // box: the four sample points (u at a quarter and three quarters of the box outer, v
  // inner: (low, low), (low, high), (high, low), (high, high)), and the start parameters
  // for a point from those samples, the same as Compute_SeedParameter gives for the
  // surface and box the samples came from.
  static void Compute_SeedSamples(Surface const* surface, IntervalVector2D const& box, Vector3D samples[4]);
  static void Compute_SeedParameter(IntervalVector2D const& box, Vector3D const samples[4], Vector3D const& point,
                                    Vector2D& start);
  // The same halves with the corner triangles' frames made once with the samples: the
  // seed of the samples of the surface over the box, or of given samples; the start
  // parameters for a point, the same as from the samples.
  static void Compute_Seed(Surface const* surface, IntervalVector2D const& box, SurfaceProjectPointSeed& seed);
  static void Compute_Seed(Vector3D const samples[4], SurfaceProjectPointSeed& seed);
  static void Compute_SeedParameter(IntervalVector2D const& box, SurfaceProjectPointSeed const& seed,
                                    Vector3D const& point, Vector2D& start);
  // The clamped iteration from `start` to a stationary point of the distance over the box
  // (step tolerance `tolerance`; `samePoint` is not read). True when it converged, with
  // the result's end1 (point, (u, v), the surface as entity), end2 the point, and the
  // distance; false otherwise (the result then holds the last parameters and point, no
  // entity and distance -1), with the messages of the file comment on singular passes.
  // `quietStart`: a singular start gives false without the warning (a search that tries
  // further starts, whose start may be a pole or an apex).
  static bool Compute_CoordLocalExtremeDistance(Surface const* surface, IntervalVector2D const& box,
                                                Vector3D const& point, double samePoint, double tolerance,
                                                Vector2D const& start, IsectProjPoint* result,
                                                bool quietStart = false);

  // The calling thread's shortcut of the whole-boundary side tests (on by default): a side
  // whose curve's box lies provably beyond the best distance found is not searched, since
  // its search could not give a nearer point (the results are the same either way).
  // Returns the previous setting. For checks of that claim.
  static bool Set_BoundaryShortcut(bool enabled);
  // How often the calling thread skipped a side test that way.
  static long Inquire_BoundaryShortcuts();

  // The range is copied (null: 0 to Tolerance::Infinity); Tolerance::SamePoint_ is read;
  // the queue is made empty and no boundary curve exists yet.
  explicit SurfaceProjectPoint(Interval const* range);
  // Deletes the queue and every boundary curve it made (Entity::Delete).
  ~SurfaceProjectPoint();
  SurfaceProjectPoint(SurfaceProjectPoint const&) = delete;
  SurfaceProjectPoint& operator=(SurfaceProjectPoint const&) = delete;

  // Reads the limits and makes the four boundary curves: for a B-spline surface in Bezier
  // form four one-piece Bezier curves used as buffers for the piece sides (u degree for
  // sides 0 and 2, v degree for 1 and 3, the surface's coordinates and rational flag);
  // otherwise the surface's own isoparameter curves (Internal_Create_CurveFromIsoparameter
  // with Tolerance::DefaultCurveFit_) at v.min, u.max, v.max and u.min, a B-spline curve
  // turned into the Bezier basis (the exact form its projection works on; a curve whose
  // basis change fails is made again and kept as made). False when the slots cannot be
  // allocated or a curve cannot be made. The whole boundary curves come from the thread's
  // live SurfaceProjectPointBoundaries of the surface when there is one.
  bool Add_SurfaceBoundaries(Surface const* surface);
  // Records the boxes of the surface: every Bezier piece of a B-spline surface (v index
  // outer, all four side flags set) or the numU x numV grid cells (u outer); then drops
  // the new records whose lower bound lies above the final upper bound. False when the
  // record array cannot grow.
  bool Add_Surface(Surface const* surface, Vector3D const& point, int numU, int numV);
  // Records one grid cell bounded by the surface's whole extent box (no piece, no side
  // flags) and lowers the upper bound from that box. Always true.
  bool Add_SubSurface(Surface const* surface, IntervalVector2D const& cellBox, Vector3D const& point);
  // Records one piece when the distance to its box lies below the running upper bound, and
  // lowers that bound to the farthest-corner distance plus the same-point tolerance when
  // smaller. False only when the record array cannot grow.
  bool Add_BSplinePatch(BSplineInterval const* piece, Vector3D const& point, bool const (*testSides)[2][2]);
  // Puts the live records into the queue in index order, building the heap once; false
  // when the queue refuses an entry.
  bool Heap_Intervals();
  // Fills the box's side data: for a piece of a Bezier-form B-spline the control-point
  // segment of each side whose flag is set or that lies on the surface limit; otherwise
  // the boundary curve of each side that lies on the surface limit.
  void ComputeIntervalAndBounds(SurfaceProjectPointInterval* interval);

  // The nearest point of one piece of a Bezier-form B-spline strictly below range->Max():
  // the local iteration from the seed, then the segments that are set and the corners
  // between two set segments. An empty *best (distance -1) and *stop true when nothing
  // beats the upper end; *stop true too when the point found lies below range->Min().
  // Always 0.
  static Error BezierPatch_Compute_CoordMinimumDistance(SurfaceProjectPointInterval const* interval,
                                                        Vector3D const& point, double samePoint, double tolerance,
                                                        Interval const* range, bool* stop, IsectProjPoint* best);
  // Replaces *best by the nearest local extreme of the side segment (held parameter
  // `direction` at `value`) when strictly nearer; the segment's box is tested first.
  static void BezierPatch_Test_Boundary(BSplineInterval const* piece, BSplineInterval const* segment, double value,
                                        unsigned char direction, Vector3D const& point, IsectProjPoint* best);

private:
  std::unique_ptr<PriorityQueue> queue_;
  // Lower end: the near-enough distance; upper end: the running upper bound of the
  // nearest distance, which only decreases.
  Interval distanceRange_;
  double samePoint_;
  // Only the first numIntervals_ records are live; the queue points into this array.
  Array<SurfaceProjectPointInterval> intervals_;
  int numIntervals_ = 0;
  IntervalVector2D limits_;
  // The four boundary curves in side order, once made; owned unless they are shared.
  Array<Curve*> boundaryCurves_;
  int numBoundaryCurves_ = 0;
  bool sharedBoundaryCurves_ = false;

  // The search of one box that is not a piece of a Bezier-form B-spline, into *best.
  void Search_Interval(SurfaceProjectPointInterval const* interval, Vector3D const& point, double tolerance,
                       bool* stop, IsectProjPoint* best) const;
};

} // namespace RQ

#endif
