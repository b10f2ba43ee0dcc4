// BezierSurfaceIntersectBezierSurface: the intersection curves of two B-spline surfaces
// inside given parameter limits and to a given distance tolerance, returned as raw curves
// (a cubic Bezier-form 3-D curve and one Bezier-form curve in each operand's parameter
// space, sharing one knot vector on [0, 1], one piece per traced segment).
//
// One short-lived intersector runs per call, in three phases: hunting subdivides surface
// 1's searched box until every box holds one pair of points that one smooth curve piece
// joins (or nothing that matters), collecting the points where box boundary lines cross
// the other operand; tracing refines each joined pair into a cubic arc within the
// tolerance of both operands; assembly links the arcs into branches and each branch into
// one raw curve. All records (SurfSurfIsectRecords.h) refer to points, intervals and
// segments by their index in the intersector's arrays.
//
// Contract: a null limits pointer means the surface's natural limits. The tolerance is the
// largest distance at which a traced curve still counts as lying on both operands; below
// 10 x Tolerance::SamePoint_ it is raised to that, with the warning
// "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Tolerance too
// small!\n       : Adjusting value from %g to %g\n" and status 2079. Status codes: 0; 2
// (a step failed outright, also when the scratch curve could not be made, then before
// hunting); 2079 (potentially inaccurate); 2080 (likely incomplete: recursion overflow,
// unpaired points). A later non-zero report overwrites an earlier one; the branches found
// are still returned. Ownership: the curves of the returned records belong to the caller;
// the operands are only read and must outlive the call. Threads: re-entrant; a call
// shares nothing with other calls but the operands.
//
// The plane operand of a surface/plane intersection sits in a layer above this one: it is
// reached through the curve projection table (CurveProjectionServices: the plane as a
// surface, its n.x = d, the projected curves as surface curves); without those entries
// the surface/plane entry logs the table's missing message and returns 3.
//
// The operations below the entry points are public so that the phases can be driven and
// inspected one at a time; an intersector is not copyable.
#ifndef RQ_BSPLINE_BEZIERSURFACEINTERSECTBEZIERSURFACE_H
#define RQ_BSPLINE_BEZIERSURFACEINTERSECTBEZIERSURFACE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/SurfSurfIsectRecords.h"
#include "rq/curves/RawIsectProjCurve.h"

namespace RQ
{
class BSplineCurve;
class BSplineInterval;
class BSplineSurface;
class IsectProjPoint;
class Plane;
class Surface;
class Vector4D;
struct UnparameterizedPlane;
} // namespace RQ

class BezierSurfaceIntersectBezierSurface
{
public:
  // cos 5 degrees: a curve whose direction lies within 5 degrees of a box side or a seam
  // runs along it.
  static constexpr double AlongSideCosine = 0.9961947;

  // Makes the four arrays empty and the scratch curve (one cubic Bezier piece of 7
  // coordinates, its lazily built cache data dropped); when the curve cannot be made the
  // scratch piece stays null. No geometry is set.
  BezierSurfaceIntersectBezierSurface();
  // Deletes the scratch curve (Entity::Delete) when there is one.
  ~BezierSurfaceIntersectBezierSurface();
  BezierSurfaceIntersectBezierSurface(BezierSurfaceIntersectBezierSurface const&) = delete;
  BezierSurfaceIntersectBezierSurface& operator=(BezierSurfaceIntersectBezierSurface const&) = delete;

  // ---- Entry points

  // The smallest tolerance traced: 10 x Tolerance::SamePoint_ (read at each call). Callers
  // that hand a tolerance on take at least this.
  static double Minimum_Tolerance();

  // The intersection curves of two B-spline surfaces; the curves array is replaced by the
  // result (geometry A surface1, geometry B surface2). `sphere2` (may be null) says that
  // surface2 is the form of that sphere, so that closed loops inside boxes of surface 1
  // are looked for by its side; `sphere1` (may be null) says the same of surface1, and
  // with both spheres only about the points of surface1 on the line of centres.
  static RQ::Error BezSurface_Intersect_BezSurface(RQ::BSplineSurface const* surface1,
                                                   RQ::IntervalVector2D const* limits1,
                                                   RQ::BSplineSurface const* surface2,
                                                   RQ::IntervalVector2D const* limits2, double tolerance,
                                                   RQ::Array<RQ::RawIsectProjCurve>* curves,
                                                   SurfSurfIsectSphere const* sphere2 = nullptr,
                                                   SurfSurfIsectSphere const* sphere1 = nullptr);
  // The same for surface2 the form of the cylinder, cone or torus `revolved2`, whose
  // signed distance looks for closed loops inside boxes of surface 1 as the sphere's does.
  static RQ::Error BezSurface_Intersect_RevolvedForm(RQ::BSplineSurface const* surface1,
                                                     RQ::IntervalVector2D const* limits1,
                                                     RQ::BSplineSurface const* surface2,
                                                     RQ::IntervalVector2D const* limits2, double tolerance,
                                                     RQ::Array<RQ::RawIsectProjCurve>* curves,
                                                     SurfSurfIsectRevolved const& revolved2);
  // The same for surface2 the form of a surface extruded along `axis2` (any length but
  // zero): closed loops inside boxes of surface 1 are looked for about the points where
  // its normal stands across the axis, as every normal of surface 2 does.
  static RQ::Error BezSurface_Intersect_ExtrudedForm(RQ::BSplineSurface const* surface1,
                                                     RQ::IntervalVector2D const* limits1,
                                                     RQ::BSplineSurface const* surface2,
                                                     RQ::IntervalVector2D const* limits2, double tolerance,
                                                     RQ::Array<RQ::RawIsectProjCurve>* curves,
                                                     RQ::Vector3D const& axis2);
  // The intersection curves of a B-spline surface and a plane: the raw curves of the
  // common driver, each given its curve B from the normal projection of its 3-D curve onto
  // the plane (NormalProject_Curve at the same-point tolerance). A curve without exactly
  // one projection is dropped (its curves deleted) and the status becomes 2080; when the
  // copy of a projection's B-spline fails, the records not yet given a curve B and the
  // pending projections are deleted and 2 is returned at once. 3 with the curve projection
  // table's message when the plane cannot be reached.
  static RQ::Error BezSurface_Intersect_Plane(RQ::BSplineSurface const* surface, RQ::IntervalVector2D const* limits,
                                              RQ::Plane const* plane, double tolerance,
                                              RQ::Array<RQ::RawIsectProjCurve>* curves);
  // The surface/plane entry's last step on the raw curves of the driver, from the last
  // record to the first: curve B from the plane projection, or the record dropped (see
  // BezSurface_Intersect_Plane); 0, 2080 or 2.
  static RQ::Error Project_CurvesOntoPlane(SurfSurfIsectGeometry const* geometry,
                                           RQ::Array<RQ::RawIsectProjCurve>* curves);
  // The common driver: works on a copy of the geometry (the entry point's record stays as
  // it was), with an intersector on its own stack (Intersect).
  static RQ::Error RawIntersect(SurfSurfIsectGeometry const* geometry, double tolerance,
                                RQ::Array<RQ::RawIsectProjCurve>* curves);
  // One operand's record for a B-spline surface: surface, natural limits, the searched
  // limits (limits, or the natural ones when null) and the knot tolerance; flags false.
  static void Make_SurfaceGeometry(RQ::BSplineSurface const* surface, RQ::IntervalVector2D const* limits,
                                   SurfSurfIsectSurfaceGeometry* operand);
  // The problem of two B-spline surfaces as the surface/surface entry points build it: both
  // operands' records, the same-point tolerance of the call, no side known of either.
  static SurfSurfIsectGeometry Make_TwoSurfaceGeometry(RQ::BSplineSurface const* surface1,
                                                       RQ::IntervalVector2D const* limits1,
                                                       RQ::BSplineSurface const* surface2,
                                                       RQ::IntervalVector2D const* limits2);
  // The second operand as a surface: surface 2, or the plane through the curve projection
  // table (null without it).
  static RQ::Surface const* Inquire_SecondOperandSurface(SurfSurfIsectGeometry const* geometry);
  // The plane operand's n.x = d; false (the plane untouched) without a plane or the table.
  static bool Inquire_PlaneOperand(SurfSurfIsectGeometry const* geometry, RQ::UnparameterizedPlane* plane);

  // The problem this intersector works on (borrowed; its operands' limits and closed flags
  // are rewritten by PreprocessSurface).
  void Assign_Geometry(SurfSurfIsectGeometry* geometry) { geometry_ = geometry; }
  SurfSurfIsectGeometry const* Inquire_Geometry() const { return geometry_; }
  // The steps of RawIntersect after the construction, on the assigned geometry: empties the
  // curves array, preprocesses the operands, checks the tolerance (2 at once without a
  // scratch piece), hunts, reports unpaired points, assembles the branches, traces every
  // segment (the halves of a split included), drops the branches that trace another one
  // again (DropDuplicatedOpenBranches) and turns each branch into one raw curve;
  // the arrays stay for inspection.
  RQ::Error Intersect(double tolerance, RQ::Array<RQ::RawIsectProjCurve>* curves);

  // The point database, the hunting work list, the segments and the branches.
  RQ::Array<SurfSurfIsectPtOnCurve> const& Inquire_Points() const { return points_; }
  RQ::Array<SurfSurfIsectInterval> const& Inquire_Intervals() const { return intervals_; }
  RQ::Array<SurfSurfIsectCreaseCrossing> const& Inquire_SheetCreaseCrossings() const { return sheetCreaseCrossings_; }
  RQ::Array<SurfSurfIsectCreaseCorner> const& Inquire_SheetCreaseCorners() const { return sheetCreaseCorners_; }
  RQ::Array<SurfSurfIsectSeg> const& Inquire_Segments() const { return segments_; }
  RQ::Array<SurfSurfIsectBranch> const& Inquire_Branches() const { return branches_; }
  RQ::Array<SurfSurfIsectPtOnCurve>& Edit_Points() { return points_; }
  RQ::Array<SurfSurfIsectInterval>& Edit_Intervals() { return intervals_; }
  RQ::Array<SurfSurfIsectSeg>& Edit_Segments() { return segments_; }
  RQ::Array<SurfSurfIsectBranch>& Edit_Branches() { return branches_; }
  // The scratch curve's only piece, through which segments are evaluated; null when the
  // scratch curve could not be made.
  RQ::BSplineInterval* Inquire_ScratchPiece() const { return scratchPiece_; }
  // Direction of the last sort of an interval's points.
  unsigned char Inquire_SortDirection() const { return sortDirection_; }

  // ---- Set-up

  // closedU/closedV from the surface, cleared in a direction whose searched limits differ
  // from the natural ones at either end; at a pole inside the searched limits the band in
  // which the iso-parameter line stays within 1000 same-point tolerances of the pole line,
  // and within half the tolerance (Intersect passes the tolerance it traces), is cut off,
  // never more than 10 % of the natural range: what a curve loses in the band lies within
  // the tolerance of its ends there. On surface 1, closed round the pole, a cap that would
  // hold a closed loop of a second operand with a side (the pole farther than the same-point
  // tolerance from it, the whole side of the cap beyond it) is cut half as wide as the
  // loop's nearest crossing of the lines from the pole, so that the hunt meets the loop.
  void PreprocessSurface(SurfSurfIsectSurfaceGeometry* operand, double tolerance = RQ::Tolerance::Infinity) const;
  // The number of knot intervals of a BSplineSurface that the range spans in the direction
  // (0 u, 1 v), at least 1; 1 for any other surface.
  static int NumIntervalsSpanned(RQ::Surface const* surface, RQ::Interval const& range, short direction);
  // The parameter in the direction whose iso-parameter point lies at the signed chord
  // distance from the point at start (the other parameter at the middle of the limits),
  // within 1 % after at most 11 trials, clamped to the limits; the speed used for the
  // first trial is at least minimumSpeed. Always 0.
  static RQ::Error Surface_Compute_IsoparameterFromDistance(RQ::Surface const* surface, unsigned char direction,
                                                            double start, double minimumSpeed, double distance,
                                                            double* parameter);

  // ---- Intersection points

  // A pair of ends (end 0 on surface 1, end 1 on the second operand) as a database point:
  // partials, normals, the curve direction along N1 x N2 on each operand, and the side
  // classes against the searched limits (links -2 where no segment may end or start).
  // False when an end lies outside its limits or a direction degenerates.
  static bool CalcPtOnCurve(SurfSurfIsectGeometry const* geometry, RQ::IsectProjPoint const& point,
                            SurfSurfIsectPtOnCurve* result);
  // The side bits of an end against the box (a point within tolerance in 3-D of a side
  // lies on it; more than 10 % of the range outside is outside without evaluation); false
  // when outside.
  static bool ClassifyPt(RQ::IsectProjPointEnd const& end, RQ::IntervalVector2D const& box, double tolerance,
                         unsigned char* sides);
  // ClassifyPt for an end with its partials: a point outside by less than the parameter
  // distance in which the partials cover twice the tolerance (at least a tenth and at most
  // the whole of the box's width; a tenth for an end without partials) is evaluated too,
  // so that a box whose width in 3-D is a few tolerances keeps the points that lie within
  // the tolerance of its sides.
  static bool ClassifyPtWithPartials(SurfSurfIsectPtOnCurveEnd const& end, RQ::IntervalVector2D const& box,
                                     double tolerance, unsigned char* sides);
  // ClassifyPt (ClassifyPtWithPartials with `reach`), then the inward and outward classes
  // from the end's directions (along a side within 5 degrees: class 1); joinable[0]: a
  // segment may end here, joinable[1]: one may start here. True when on or in the box and
  // joinable at least one way.
  static bool ClassifyPtAndVect(SurfSurfIsectPtOnCurveEnd const& end, RQ::IntervalVector2D const& box,
                                double tolerance, SurfSurfIsectSideClass& side, bool* joinable,
                                bool reach = false);
  // An end within the tolerance of a corner of the limits where the curve enters across
  // one of the corner's sides and leaves across the other (ClassifyPtAndVect: joinable
  // neither way): the curve clips the corner, and no box beside the limits holds the
  // stretch. When the end lies exactly on one of the two sides in parameters (the
  // boundary line it was found on), that side is the one it crosses; when the curve,
  // straight along its direction from the end, crosses the other side beyond the
  // tolerance of the corner, the stretch is the curve's: that side is marked clipped
  // (clippedCornerSide), left out of every classification of the end, and the end
  // classified into end->sideClass and joinable again; true when it then joins one way.
  // False, the end unchanged, anywhere else: where it lies exactly on both sides or on
  // neither, and where both crossings lie within the tolerance of the corner (a stretch
  // of about the tolerance or less, a curve through the corner, one point).
  static bool ClassifyPtClippingLimitsCorner(SurfSurfIsectPtOnCurveEnd* end, RQ::IntervalVector2D const& limits,
                                             double tolerance, bool* joinable);
  // (du |partials[0]|, dv |partials[1]|), normalised when its length exceeds
  // Tolerance::DivideByZero_ squared (true), else left scaled (false).
  static bool SurfVectScaleByPartials(RQ::Vector2D& direction, RQ::Vector3D const* partials);
  // The intersection points of one iso-parameter line (parameter held in direction) of
  // surface 1 (onSurface1) or surface 2 with the other operand, inside box1 and box2,
  // sorted along the line, end 1 always on surface 1; points tangent to the upper copy of
  // a seam are left out where the line meets the lower copy there too, else moved onto it
  // (PointOnLowerSeamCopy). False when the line could not be made or intersected.
  bool IConstParmCrv(double parameter, unsigned char direction, RQ::IntervalVector2D const& box1,
                     RQ::IntervalVector2D const& box2, bool onSurface1,
                     RQ::Array<SurfSurfIsectPtOnCurve>* points) const;
  // Within 2 same-point tolerances in 3-D and no seam pair on either operand.
  bool EquivalentPoints(SurfSurfIsectPtOnCurve const* a, SurfSurfIsectPtOnCurve const* b) const;
  // Two finds of one place where the curve touches a copy of a seam of surface 1: both on
  // that copy, running along it both ways, within SeamTouchSpan same-point
  // tolerances of each other, and the seam line halfway between them on surface 2 within
  // the same-point tolerance.
  bool SameSeamTouch(SurfSurfIsectPtOnCurve const* a, SurfSurfIsectPtOnCurve const* b) const;
  // On a closed operand, points on opposite copies of its seam at one 3-D location; else
  // VirtualSeamPair.
  bool SeamPair(SurfSurfIsectPtOnCurve const* a, SurfSurfIsectPtOnCurve const* b, bool onSurface1) const;
  // One 3-D location, parameters far apart (distance on the operand above 4 same-point
  // tolerances), one point an end and the other a start of the curve.
  bool VirtualSeamPair(SurfSurfIsectPtOnCurve const* a, SurfSurfIsectPtOnCurve const* b, bool onSurface1) const;
  // The point runs along the upper copy of a seam of a closed operand: on surface 1 within
  // SeamAlongSine of the seam's direction (a curve on the seam, found on both copies; a
  // curve that crosses the seam at a grazing angle keeps both copies, each one's side
  // tracing it there), on surface 2 nearer its direction than across it (both copies
  // would be one point of surface 1, in whose parameters the hunt works).
  bool PointTangentToUpperSeamBoundary(SurfSurfIsectPtOnCurve const* point) const;
  // Another of the line's intersection points lies within 2 same-point tolerances of point
  // k in 3-D: a point on a seam found on both copies.
  bool LowerSeamCopyAmong(RQ::Array<RQ::IsectProjPoint> const& found, int k) const;
  // A point that runs along the upper copy of a seam, found there alone (a curve tangent to
  // a closed operand's seam line crosses an iso-line of the other operand once, on one copy),
  // moved onto the lower copy: the same 3-D point with the parameter of each upper seam side
  // it runs along (as PointTangentToUpperSeamBoundary tells) at the lower end of its range.
  // An end that only lies within the tolerance of an upper seam side, the curve leaving that
  // seam, stays where it is: moved to surface 1's lower copy, a point of a curve on the upper
  // side of surface 1's seam left the hunt's box that holds it. False (result untouched)
  // when the moved point cannot be made or still runs along an upper copy.
  bool PointOnLowerSeamCopy(RQ::IsectProjPoint point, SurfSurfIsectPtOnCurve* result) const;
  // A point `found` on a seam of a closed operand of two surfaces whose curve runs along
  // the seam there but lies on one side of it a small step away on both sides (it touches
  // the seam) is made the point of the seam's copy on that side (true); a curve along the
  // seam, or any other point, is left as it is (false). Taken on the wrong copy, a touch
  // could pair with neither neighbour, and the upper copy of a point along a seam is left
  // out (PointTangentToUpperSeamBoundary). `nearestOther`, the 3-D distance to the nearest
  // other point that the seam line met, tells where the curve may cross the seam and come
  // back across it a short way off (two crossings, not a touch); a point lying on such a
  // bulge beyond the seam, however shallow, is left as it is. A point that touches a seam
  // of each operand at once is placed on the curve's side of both, surface 1's first.
  bool PlaceSeamTouchOnItsSide(RQ::IsectProjPoint const& found, SurfSurfIsectPtOnCurve* point,
                               double nearestOther = RQ::Tolerance::Infinity) const;
  // The first equivalent database point (index), else -1 and false.
  bool PtOnCurveAlreadyExists(SurfSurfIsectPtOnCurve const* point, int* index) const;
  // Whether an equivalent database point has the curve running the same way as at the
  // point (their unit tangents no more than a right angle apart, a degenerate one counted
  // so): one where it runs the other way lies on a second stretch of curve beside it.
  bool PtOnCurveExistsRunningSameWay(SurfSurfIsectPtOnCurve const* point) const;
  // Appends the point; index = its position. Always true.
  bool AddPtOnCurveToDatabase(SurfSurfIsectPtOnCurve const* point, int* index);
  // The point as a box of surface 1 sees it. On a crease of surface 1 (a joint that is
  // not C1, along which the hunt split) the partials taken at the joint are those of the
  // piece below it; a point on a side of the box that runs along a crease takes, in
  // `scratch`, the partials, normals and curve directions of the piece inside the box
  // (its location and parameters unchanged), and a segment link closed (NoJoin) by the
  // classification against the searched limits is opened where those directions join that
  // way. A point on a side of the box and on a crease of a general sheet as surface 2 (a
  // corner of the curve, through which the hunt split) takes so the partials and normal of
  // the sheet's piece whose branch of the curve runs into the box (CreasePiecesAt), where
  // only one does. Any other point is the database point.
  SurfSurfIsectPtOnCurve const& PointSeenFromBox(int point, RQ::IntervalVector2D const& box1,
                                                 SurfSurfIsectPtOnCurve* scratch) const;
  // The two pieces of a general sheet as surface 2 beside the crease at `crease` in
  // direction dir (0: below, 1: above) at the point p whose end 2 lies on it: a curve
  // crossing the crease turns there, running along N1 x N2 of each piece, arriving on one
  // and leaving on the other. Each piece is taken a knot tolerance into it (at least 1e-9
  // of surface 2's range), near enough that its partials are those at the joint. False
  // where a piece cannot be evaluated or a direction not be found in surface 1's or surface
  // 2's parameters.
  bool CreasePiecesAt(SurfSurfIsectPtOnCurve const& p, unsigned char dir, double crease,
                      SurfSurfIsectCreasePiece pieces[2]) const;
  // The piece of a general sheet as surface 2 that the point `seen`, on a side of box1, is
  // seen on from the box: where its end 2 lies on a crease of the sheet (within the knot
  // tolerance) and the branch of the curve on only one of the two pieces runs into the box,
  // end2 takes that piece's partials and normal (true); anywhere else false, end2 as it was.
  bool SheetPieceSeenFromBox(SurfSurfIsectPtOnCurve const& seen, RQ::IntervalVector2D const& box1,
                             SurfSurfIsectPtOnCurveEnd* end2) const;
  // The point p on the crease at `crease` in direction dir of a general sheet as surface 2
  // as the two ends of a corner of the curve there (CreasePiecesAt): on the piece the curve
  // arrives on and on the one it leaves on, each with that piece's partials and normal and
  // the curve's directions on it, neither linked. False where the pieces cannot be
  // evaluated, the curve does not cross the crease (it leaves, or arrives, on both), or a
  // direction is degenerate.
  bool CreaseCornerEnds(SurfSurfIsectPtOnCurve const& p, unsigned char dir, double crease,
                        SurfSurfIsectCreaseCorner* corner) const;

  // ---- Hunting

  // The first interval (surface 1's searched box, cells of (range / cellsU, range /
  // cellsV)) with its boundary points, then the splits at surface 1's C1 discontinuities.
  bool InitHuntingGrid(int cellsU, int cellsV);
  // Splits the work list along surface 1's C1 discontinuities (uncounted splits).
  // The joints split along are kept as the creases that PointSeenFromBox looks for.
  bool PreSplitC1Discontinuities();
  // The points where the crease lines of a general sheet as surface 2 (its knot lines
  // where the partials jump) meet surface 1 inside the searched limits, each with the
  // iso-parameter line through it that the curve crosses (CrossedLineAtCrease; a point no
  // such line crosses is left out). The curve has a corner at such a point, which no pair
  // of points in a box about it joins, and across the crease the sheet's signed distance
  // over surface 1 has a kink, so that a closed loop about it is not met by the search for
  // the side's extrema. The hunt splits each box through these points
  // (SplitThroughSheetCreaseCrossing): the corner then lies on a side of the boxes beside
  // it, each of which sees it on the piece its branch runs on (PointSeenFromBox), and a
  // loop crossing the crease is met. False when a line could not be made or intersected.
  bool FindSheetCreaseCrossings();
  // Whether a crossing of FindSheetCreaseCrossings lies inside the box, farther than a
  // stub from its sides in 3-D: the split through it (parameter and direction) is the
  // iso-parameter line the curve crosses at the larger angle there.
  bool SplitThroughSheetCreaseCrossing(SurfSurfIsectInterval const* interval, double* parameter,
                                       unsigned char* direction) const;
  // The direction (0: u, 1: v) of an iso-parameter line of surface 1 through the point p,
  // where a curve crosses the crease at `crease` of surface 2 in direction dir, that the
  // curve crosses there: one whose two sides the branches on the two pieces of surface 2
  // leave the point to (CreasePiecesAt), the one crossed at the larger angle. False where
  // the pieces cannot be evaluated, where the curve turns so sharply that both branches
  // leave to one side of either line (at the tip of a narrow loop about the crease), or
  // where a branch runs within about 14 degrees of the only line the two cross.
  bool CrossedLineAtCrease(SurfSurfIsectPtOnCurve const& p, unsigned char dir, double crease,
                           unsigned char* direction) const;
  // The number of the sharp corners of FindSheetCreaseCrossings that lie inside the box
  // farther than a stub from its sides in 3-D, the first two in `first` and `second`. No
  // box side through such a corner separates its two branches, so a box holding one is
  // finished only by joining its two points through it (PairThroughSheetCorner); else it is
  // split beside it, or between two (SplitBesideSheetCorner).
  int SheetCornersInside(SurfSurfIsectInterval const* interval, int* first, int* second) const;
  // For interval n, of two points that join one way, with the sharp corner `corner` inside:
  // the segments from the start to the corner's arriving end and from its leaving end to
  // the end, where each pair passes the tracing tests in the box, the two ends linked as one
  // joint and the interval finished (true). False, nothing changed, where they do not.
  bool PairThroughSheetCorner(int n, int corner);
  // The split of a box holding the sharp corner `corner` (and `other`, or -1) that is not
  // joined through it: between the two corners, across the direction in which they lie
  // farther apart in 3-D; with one, across the box's longer side in 3-D, halfway, or halfway
  // between the corner and the farther side where the half lies within a stub of it.
  void SplitBesideSheetCorner(SurfSurfIsectInterval const* interval, int corner, int other, double* parameter,
                              unsigned char* direction) const;
  // Processes the next interval: a split while a box of two points encloses a loop
  // (IntervalEnclosesLoop), a segment for a joinable pair, a split, or the interval
  // is finished (with the "Only one intersection point in hunting interval - possible
  // incomplete branch!" information for a lone open point).
  RQ::Error ProcessHuntingInterval();
  // Splits interval n at the parameter in the direction: n keeps the upper part, a new
  // last interval gets the lower part; the points on the split line join both, but for one
  // equivalent to a point that the lower part holds already (the parent's point beside the
  // line, which stands for it); a part keeps the parent's points on the sides it shares
  // with the parent as far beyond them as the tolerance reaches (ClassifyPtWithPartials).
  // A counted split that near a point of the box runs through it (SplitThroughNearPoint);
  // the uncounted ones along surface 1's creases stay on them. 2079 for
  // a parameter outside the range, 2080 at depth 30, 2 when the split line fails. Both
  // parts are marked made by a settling split (SurfSurfIsectInterval::settlingSplit) where
  // `settling` says so.
  RQ::Error SplitHuntingInterval(int n, double parameter, unsigned char direction, bool countDepth,
                                 bool settling = false);
  // IConstParmCrv with the interval's boxes, each point offered to the interval and the
  // database (first, last, then those between).
  bool IConstParmCrvAndAddToDB(double parameter, unsigned char direction, SurfSurfIsectInterval* interval,
                               bool onSurface1);
  // Appends p to the database and to the interval when it lies in it and is new there;
  // otherwise takes it out of the database again (point = -1). Always true.
  bool ConditionallyAddPtOnCurveToIntervalAndDatabase(SurfSurfIsectInterval* interval,
                                                      SurfSurfIsectPtOnCurve const* p, int* point);
  // The first entry equivalent to the new one with fewer than two differing side bits,
  // unless the two are crossings of the box's side the opposite ways
  // (CrossSideOppositeWays).
  bool PtInIntervalAlreadyExists(SurfSurfIsectInterval const* interval, SurfSurfIsectPtInInterval const& entry,
                                 int* existing) const;
  // Whether points a and b, near enough to be taken for one (EquivalentPoints), whose
  // classes against one box are sideA and sideB, cross its side each across it and the
  // opposite ways: the curve leaves the box at one and enters it at the other, so that
  // however near they are two crossings, not one found twice. A loop smaller than twice
  // the same-point distance that a split line cuts (a cylinder cutting a horn torus's
  // collapsed sheet about its axis, 1.3e-6 across) is crossed by it twice about 1e-6
  // apart: taken for one point, each part of the split kept one crossing that nothing
  // joined, and the loop was lost. False where either lies on a crease of surface 1 or of
  // a general sheet as surface 2 (within the knot tolerance): a corner of the curve, whose
  // way across a side depends on the piece that its partials were taken on.
  bool CrossSideOppositeWays(SurfSurfIsectPtOnCurve const& a, SurfSurfIsectSideClass const& sideA,
                             SurfSurfIsectPtOnCurve const& b, SurfSurfIsectSideClass const& sideB) const;
  // The start of a would-be segment leaves along another segment already, or its end is
  // reached by one: a curve that runs within the tolerance along a side of two boxes gives
  // both boxes the point where it crosses that side, and the second box's pair would take
  // the first one's segment away. The entries whose links are taken are then dropped from
  // the interval (TopologicallyFilterPtsInInterval) and the interval is hunted again.
  // A link held by a stub (IsStubSegment) while the pair's other point is free is not
  // taken: where a curve runs within the tolerance along a split line, the tiny boxes
  // along the line join points at one location into stubs, and the box beside them then
  // pairs the curve's stretch across its own side to one of those points; the stub is moved
  // onto the pair (CreateSeg) instead of the stretch being left out.
  bool PairTakenElsewhere(int start, int end) const;
  // The segment's ends lie closer than 10 same-point tolerances (too short to trace).
  bool IsStubSegment(int segment) const;
  // Whether two points lie a stub apart in space and along surface 1's parameters
  // (ParameterSpan): no stretch of curve lies between them.
  bool StubApart(SurfSurfIsectPtOnCurve const& p, SurfSurfIsectPtOnCurve const& q) const;
  // Whether every two points of the box lie a stub apart (StubApart), each with its copy
  // across a seam of surface 2 among them.
  bool SeamCopiesWithinStub(SurfSurfIsectInterval const& interval) const;
  // Whether every point of interval n is held by some other interval of the hunt too.
  bool PointsHeldElsewhere(int n) const;
  // Both points lie on one side of the box and the iso-parameter line of surface 1 halfway
  // between them meets the other operand nowhere in the box: the curve that joins them
  // runs outside it (beyond the limits, across a seam, or across a split line into the
  // box beyond, which holds both points too; a curve that grazes a side leaves between
  // two points where it runs along the side), and no segment may join them here. The box
  // is then split along that line (parameter, direction), so that each point ends its
  // branch on the side or is joined from the other side (across a seam, by the copies of
  // the points there).
  bool PairRunsOutsideBox(SurfSurfIsectInterval const* interval, int start, int end, double* parameter,
                          unsigned char* direction) const;
  // A near pair (closer than NearPairTolerances) on one side of the box whose curve turns
  // back between them (their tangents more than some 135 degrees apart) can bound a stretch
  // of any length inside the box: the curve runs in from the side at one and back at the
  // other. Where the box reaches farther than the tolerance traced (twice the same-point
  // tolerance at least) from that side, and is as wide along it, the split parallel to it a
  // quarter of the box's reach in (that distance at least) is chosen: a stretch that runs
  // past it is met there and parted, and a turn that does not is bounded in the part beside
  // the side, until that part is too narrow to hold more than the tolerance sees. A line
  // that meets the other operand just once in the box (the turn's tip, or two crossings
  // closer than the tolerance found as one) is passed over for the line a quarter as far
  // in. False, with nothing chosen, where no line is left.
  bool PairTurnsBackFromSide(SurfSurfIsectInterval const* interval, int start, int end, double* parameter,
                             unsigned char* direction) const;
  // The line of that probe across `direction`, from the side at the range's max (`atMax`) or
  // min, where the partials across the side have length `speed` and the box is `width` wide
  // along it in space; false where none is to be made. A line that meets the other operand
  // twice closer than the probes' least reach (the sides of a loop thinner than the
  // tolerance, which no split parts) leaves the pair to be joined.
  bool FindTurnProbeLine(SurfSurfIsectInterval const* interval, unsigned char direction, bool atMax, double speed,
                         double width, double* parameter) const;
  // A point of the box that joins one way only and pairs compatibly with no other point of
  // it, where the curve's radius of curvature is below the same-point tolerance: its tangent
  // tells nothing of the way the curve runs a tolerance on, and no split brings a point of
  // the curve within the tracing bend (15 degrees) of it (a curve that turns more widely is
  // refined by the hunt's splits). An iso-parameter line of surface 1 twice the same-point
  // tolerance from the point, across either direction and inside the box, that meets the
  // curve within the near-pair distance on the point's stretch (the chord to the crossing
  // runs the way the point joins, and so does the curve at the crossing) heading more than
  // 15 degrees off the point's tangent bounds the turn: the split along it (parameter,
  // direction) leaves the turn within the near-pair distance of the point, and the stretch
  // beyond is paired by the direction it holds past the turn. Where an upright cylinder's
  // seam line passes 7.8e-6 from a horn torus's axis, the tube's narrow end meets the
  // cylinder in a hairpin whose tip, 4e-8 round, lies on the seam: each arm left its copy of
  // the seam crossing heading across the seam and turned within 1e-6 of it to run along the
  // axis, and the boxes about the tips were split to the depth limit and dropped with the
  // arms (2080). The nearest such crossing's line is taken; false, with nothing
  // chosen, where there is none.
  bool SplitBesideSharpTurn(SurfSurfIsectInterval const* interval, double* parameter,
                            unsigned char* direction) const;
  // In a box larger than 1.1 grid cells in either direction, the iso-parameter line of
  // surface 1 halfway between the two points (across the direction in which they lie
  // farther apart, as the tracing splits) meets the other operand more than once, or once
  // with the curve heading back from end to start: the curve that joins them winds (a U or
  // a hairpin whose ends follow the chord, which the bend tests at the ends do not see and
  // whose tracing splits pair points of different turns), or something else lies inside.
  // The box is then split along that line (parameter, direction). False when the line
  // meets nothing (the curve may leave the box and come back across a side, which the
  // tracing looks for). Asked only of a pair that would otherwise become a segment, as is
  // PairRunsOutsideBox. A crossing inside a pole cap of surface 1, kept by the tolerance of
  // the cap's side, is not counted: a curve dipping into the cap no deeper than the
  // tolerance meets every such line across the cap there, and a box spanning the whole
  // range between the poles (a circle leaving the cap on the seam, its pair running from
  // its other seam crossing to its entry into the cap) was halved towards one end until
  // the hunt stopped, and the curve was lost. Nor is a crossing beyond a side of the box,
  // kept by the tolerance, where the side's image lies within the same-point distance of
  // one point (beside a horn torus's centre): that location is the box beyond's, and every
  // line across the box meets it again.
  bool PairWindsInLargeBox(SurfSurfIsectInterval const* interval, int start, int end, double* parameter,
                           unsigned char* direction) const;
  // Appends a fresh interval; its index.
  int CreateInterval();
  // Removes interval n (later intervals move down).
  void DeleteInterval(int n);
  // Moves the shallowest interval whose point count is not 1 (the last of equals) to the
  // end of the work list, where ProcessHuntingInterval takes it next; the others keep
  // their order.
  void BringShallowestIntervalLast();
  // Marks the points left open after hunting (-2 on a side of either surface's searched
  // limits, where the curve can end, -3 elsewhere) and reports the first unpaired one
  // ("Intersection point #%d not paired!").
  bool FindUnpairedIntersectionPoints();
  // ClassifyPtAndVect of p's end 1 against the interval's box1 into the entry (with
  // `reach`), the point's -2 links clearing can-end / can-start; true when either flag
  // remains.
  static bool Interval_ClassifyPtAndVect(SurfSurfIsectInterval const& interval, SurfSurfIsectPtOnCurve const& p,
                                         double tolerance, SurfSurfIsectPtInInterval& entry, bool reach = false);
  // Interval_ClassifyPtAndVect against the box given.
  static bool ClassifyEntryInBox(RQ::IntervalVector2D const& box1, SurfSurfIsectPtOnCurve const& p, double tolerance,
                                 SurfSurfIsectPtInInterval& entry, bool reach = false);
  // Interval_ClassifyPtAndVect of database point `point` as the interval's box sees it
  // (PointSeenFromBox), at the same-point tolerance. Across a crease of surface 1 the
  // curve's direction in parameters may turn by any angle (where the curve meets the
  // crease nearly along it, it heads up the crease on one piece and down it on the
  // other), so a point on a side of the box that runs along a crease is classified by the
  // direction in the piece inside the box: the one below the joint would have it leave a
  // box that the curve enters, and no pair of the box would join. `reach` as for
  // Interval_ClassifyPtAndVect.
  bool Interval_ClassifyPtSeenFromBox(SurfSurfIsectInterval const& interval, int point,
                                      SurfSurfIsectPtInInterval& entry, bool reach = false) const;
  // The box that a point sees: box1, unless the point's end on surface 1 lies on the side
  // of a pole cap of surface 1 (within the tolerance, or inside it in parameters) where the
  // curve passes the cap (PassesPoleCap) and box1 reaches that side: then box1 reaching the
  // pole. Such a curve does not cross the side, which is only the hunt's limit there: a
  // circle passing just outside the cap of a ball first ran within the tolerance of its
  // side for a stretch, each split line's point there was taken as crossing the side,
  // joined neither part, and the box about the pair below was halved until the hunt
  // stopped (2055).
  RQ::IntervalVector2D BoxReachingPassedPoleCap(RQ::IntervalVector2D const& box1,
                                                SurfSurfIsectPtOnCurve const& p) const;
  // Clears can-end (can-start) of entries whose point already has an incoming (outgoing)
  // segment and drops entries left with neither.
  void TopologicallyFilterPtsInInterval(SurfSurfIsectInterval* interval) const;
  // The incompatible pair of entries whose points are nearest in 3-D.
  bool FindIncompatiblePair(SurfSurfIsectInterval const* interval, int* entry1, int* entry2) const;
  // The box spanned by the points' parameters on surface 1 (or 2); empty without points.
  RQ::IntervalVector2D Interval_ComputePtExtents(SurfSurfIsectInterval const* interval, bool onSurface1) const;

  // ---- Split decisions (all const; an entry is a position in an interval's list)

  // Whether the seam pair (entries i and j of the box) lies on one side of the box along
  // direction, or beyond it, seen from the box.
  bool SeamCopiesOnOneSide(SurfSurfIsectInterval const* interval, int i, int j, unsigned char direction) const;
  // Whether a split of the box at `parameter` in `direction` lies within SliverSplitShare of
  // the box's width from a side while some point of the box lies more than a quarter of
  // that width from the line.
  bool SplitCutsSliverOffFarPoints(SurfSurfIsectInterval const* interval, unsigned char direction,
                                   double parameter) const;
  // The split of a box that is not paired or dropped as it stands; *settling (where given)
  // tells whether it runs through a doubly joinable point across the curve there only to
  // settle the way the curve crosses there (Determine1DoublyJoinablePtSplitVar).
  bool DetermineHuntingSplitParm(SurfSurfIsectInterval const* interval, double* parameter,
                                 unsigned char* direction, bool* settling = nullptr) const;
  bool IntervalNeedsSplittingGeometrically(SurfSurfIsectInterval const* interval, double* parameter,
                                           unsigned char* direction) const;
  // A box that no curve enters whose surface 1 has a minimum or maximum of the second
  // operand's side (the plane, or the sphere, cylinder, cone or torus that surface 2 is the
  // form of) on the other side from its samples near the operand, or, where those lie
  // inside the loop, from its samples on the box's sides: a closed loop surrounds the
  // extremum, however small against the samples' spacing or the box. The split runs
  // through the extremum. False without such an operand.
  bool IntervalHoldsLoopAboutExtremum(SurfSurfIsectInterval const* interval, double* parameter,
                                      unsigned char* direction) const;
  // Whether a side of the second operand (the plane, or the sphere, cylinder, cone or
  // torus that surface 2 is the form of), sampled on a grid of surface 1's points in the box, has a region cut off
  // from the box's sides: a closed loop lies inside. The split then runs through the
  // middle of the direction in which the box is larger for its cell, down to a 64th of the
  // cell. Else a split runs through an extremum of the side that no sample holds, across
  // the samples from one near the operand, or through one that a sample inside the grid
  // holds as a strict minimum or maximum (the loop about it may be cut off from a branch
  // passing by through a band narrower than the samples' spacing). False without such an
  // operand.
  bool IntervalEnclosesLoop(SurfSurfIsectInterval const* interval, double* parameter,
                            unsigned char* direction) const;
  // The split of a box holding one point, across the direction in which the box is the
  // larger part of the limits: halfway between the point and the farther end, or the
  // box's middle where that would not lie inside the box (the point filed in it by its
  // distance in space lies beyond a side). False once the box is a thousandth of the
  // limits that way.
  bool Determine1SinglyJoinablePtSplitVar(SurfSurfIsectInterval const* interval, unsigned char* direction,
                                          double* parameter) const;
  // The split line through the point across the curve there, the curve's direction taken
  // as the box sees the point (PointSeenFromBox): on a crease along a side of the box, the
  // direction on the piece below may run across that side while the curve inside runs
  // along it, and a split across the side would lie on the side itself.
  void Determine1DoublyJoinablePtSplitVar(int point, RQ::IntervalVector2D const& box1, unsigned char* direction,
                                          double* parameter) const;
  void DetermineMultiPtSplitVar(SurfSurfIsectInterval const* interval, unsigned char* direction,
                                double* parameter, bool* separating) const;
  // The split of a box for which DetermineMultiPtSplitVar finds none that parts compatible
  // pairs, where the box holds at most four points, among them two crossings of one side
  // that PreprocessSurface cut round a pole of surface 2 (and none of another cap's side):
  // one where the curve enters the cap (it can only end there), one where it leaves it (it
  // can only start there). The split runs halfway between the nearest such pair, across
  // the direction in which they lie farther apart in 3-D, where that is more than 4
  // same-point tolerances and the line falls a quarter of the box from its sides at least;
  // each part then pairs its crossing with the curve's point beyond it. Where the curve
  // runs nearly along one direction of surface 1 past the pole (a sheet against a sphere
  // of radius 1), the widest gap lay the other way, from the crossings to the box's side;
  // each split there met the curve again on both sides of the cap, and a box 7e-3 long
  // about the cap was split to the depth limit and dropped with its stretch of curve
  // (2080). Where both crossings lie within a quarter of the box from one side the line
  // may fall nearer that side: a ball second whose circle leaves the cap 2.5e-6 before
  // its seam had the crossings and the seam's point at a corner of every box about them,
  // each split a quarter in cut off the curve's stretch beyond and met it again, and the
  // box reached the depth limit (2080, the stretch up to the cap lost). False, the split
  // unchanged, for any other box.
  bool SplitBetweenPoleCapCrossings(SurfSurfIsectInterval const* interval, unsigned char* direction,
                                    double* parameter) const;
  // The split of a box for which DetermineMultiPtSplitVar finds none that parts compatible
  // pairs, where the box holds four points or more and its split stalled (left it with as
  // many points as before): beside the incompatible pair nearest in 3-D
  // (FindIncompatiblePair), across the direction in which the two lie nearer each other,
  // beyond the one farther from the nearer side of the box by as much again as they lie
  // apart that way. The part towards that side is a band that holds the two and no other
  // point of the box, and its line meets each stretch of curve from them beside its own
  // point, so that the band's splits part them where the stretches pass nearest each other.
  // Beside a horn torus's centre, a cone first, the curve turned in a hairpin whose tip lay
  // 2e-4 beyond a box's side, its arms 1.7e-3 apart at the box's corner and running across
  // the box the same way: the pairs lay interleaved both along u and along v, and no split
  // line parted them. Each split, through the middle of the widest gap between points, cut
  // one arm's far end off and left the box its four points, closing in on the corner by
  // less than a third of the box a split, and a box 0.28 by 0.15 so split reached the depth
  // limit 24 splits on and was dropped with its stretch of curve (2080). False, the split
  // unchanged, where the two lie no more than a stub apart that way, where the band would
  // hold another point of the box, or where its line has no room in the box.
  bool SplitBesideNearestIncompatiblePair(SurfSurfIsectInterval const* interval, unsigned char* direction,
                                          double* parameter) const;
  // The split parameter moved onto a point of the box that lies within 4 same-point
  // tolerances of the split line (along the direction, by the point's partial) without
  // lying on it: the line's own crossing of the curve there would be the same point and
  // be left out, while the point, off the line beyond the tolerance, would go to one part
  // only, and the other part would lose the curve. Through the point, it joins both parts.
  // Points on the box's sides are not taken. The parameter as it was when none is near.
  // Every counted split of the hunt (SplitHuntingInterval) and DetermineMultiPtSplitVar's
  // quarter splits go through it.
  double SplitThroughNearPoint(SurfSurfIsectInterval const* interval, unsigned char direction, double parameter) const;
  RQ::Interval DetermineSplitRange(SurfSurfIsectInterval const* interval, unsigned char direction, double* size,
                                   bool* separating) const;
  // The widest gap along the direction between neighbouring points of the box (sorted
  // along it), its span in *size; invalid, *size 0, with fewer than two points.
  RQ::Interval WidestGap(SurfSurfIsectInterval const* interval, unsigned char direction, double* size) const;
  RQ::Interval Determine2PtSplitRange(int point1, int point2, unsigned char direction, double* size) const;
  // The distance along surface 1's parameters between two points in the direction, by the
  // mean of the partials' lengths at the two; without a direction, the larger of the two.
  static double ParameterSpan(SurfSurfIsectPtOnCurve const& p, SurfSurfIsectPtOnCurve const& q,
                              unsigned char direction);
  static double ParameterSpan(SurfSurfIsectPtOnCurve const& p, SurfSurfIsectPtOnCurve const& q);
  bool FindDoublyJoinablePoint(SurfSurfIsectInterval const* interval, int* entry) const;
  bool FindSeamPair(SurfSurfIsectInterval const* interval, bool onSurface1, int* entry1, int* entry2) const;
  // Sorts the entries by their points' end-1 parameter in the direction, ascending, ties by
  // point index (a strict weak order, std::sort); records the direction.
  void SortPtsInInterval(SurfSurfIsectInterval const* interval, unsigned char direction) const;
  bool IncompatiblePair(SurfSurfIsectInterval const* interval, int entry1, int entry2) const;
  bool PtsInIntervalContainsCompatiblePair(SurfSurfIsectInterval const* interval, int first, int last) const;
  // Cosines.
  double ComputeMaxBendAngle(int point1, int point2) const;
  double ComputeMaxBendAngle2D(int point1, int point2, bool onSurface2) const;
  bool GeometricCandidateIntervalForTracing(int point1, int point2) const;
  // The same tests on the points as the box of surface 1 sees them (PointSeenFromBox).
  double ComputeMaxBendAngle(SurfSurfIsectPtOnCurve const& p, SurfSurfIsectPtOnCurve const& q) const;
  double ComputeMaxBendAngle2D(SurfSurfIsectPtOnCurve const& p, SurfSurfIsectPtOnCurve const& q,
                               bool onSurface2) const;
  bool GeometricCandidateIntervalForTracing(int point1, int point2, RQ::IntervalVector2D const& box1) const;

  // ---- Tracing and curve output

  // Links start -> end, re-attaching a segment already on one of them; segment = -1 when
  // both were linked already. Always true.
  bool CreateSeg(int start, int end, int* segment);
  // Marks the segment saved: it will not be traced again.
  void SaveSeg(int segment);
  // Links the segments (previous, next from the points' links) and makes the branches:
  // open chains first, then loops; 2 with "INTERNAL ERROR:  Segment used in 2 or more
  // branches!" for a segment reached twice.
  RQ::Error AssembleBranches();
  // The number of segments reached following next from the segment (a loop counted once).
  int BranchLength(int segment) const;
  // Builds the segment's cubic arc from the Hermite data of its end points (as the
  // segment's box sees them, PointSeenFromBox; an arc between the two copies of a seam
  // kept to one side of it) and saves it when TestSegment accepts it, dropped when both
  // ends lie on a side of an operand's limits and the arc runs outside them beyond the
  // tolerance, or when the arc's middle, lying exactly on both operands, lies beyond that
  // side farther than the tolerance (the curve bulges out of the limits between the ends);
  // otherwise splits it (SplitTracingSegment) across the direction in which its ends lie
  // farther apart on surface 1 (as the arc's ends, on the copy of a seam that the box holds),
  // through the arc's middle when that lies exactly on both operands inside the middle half
  // of the range.
  RQ::Error TraceSegment(int segment, double tolerance);
  // The arc's ends (control points of 7 coordinates) on one copy of each seam: where the
  // ends' parameters in a closed direction of an operand lie more than half its range apart,
  // the end nearer a copy of the seam moves by the range onto the other copy. A curve that
  // crosses a seam at a grazing angle meets it at a point found on one copy only, and the
  // arcs on its two sides lie on different copies. Given the segment, an end outside its box
  // whose copy lies inside moves instead: the arc lies on the copy that the box holds.
  void AlignEndsAcrossSeams(double* first, double* last, SurfSurfIsectSeg const* segment = nullptr) const;
  // The arc through the piece lies within tolerance of both operands (gap and distance
  // of the arc point to each end) at t = 0.5 and 0.05, 0.1, ..., 0.95, and at the peaks
  // between those samples (Peaks_WithinTolerance); the middle point and whether its gap is
  // within the same-point tolerance are handed back.
  static bool TestSegment(SurfSurfIsectGeometry const* geometry, RQ::BSplineInterval const* piece, double tolerance,
                          RQ::IsectProjPoint& middle, bool* exact);
  // The arc's largest deviation at t: the gap of its two surface points and the distance
  // of its 3-D point to each; `point` is EvaluateSegment's.
  static double SegmentDeviation(SurfSurfIsectGeometry const* geometry, RQ::BSplineInterval const* piece, double t,
                                 RQ::IsectProjPoint& point);
  // Given the deviations at t = j / intervals (j = 0 ... intervals), each sample above
  // half the tolerance that is a largest among its neighbours has the arc evaluated at
  // the vertex of the parabola through the three: false when it lies beyond the
  // tolerance there.
  static bool Peaks_WithinTolerance(SurfSurfIsectGeometry const* geometry, RQ::BSplineInterval const* piece,
                                    double tolerance, double const* deviations, int intervals);
  // The arc at t: arcPoint its 3-D coordinates, end 1 surface 1 at its (u1, v1), end 2
  // surface 2 at its (u2, v2) or the foot of end 1 on the plane; distance their gap.
  static void EvaluateSegment(SurfSurfIsectGeometry const* geometry, RQ::BSplineInterval const* piece, double t,
                              RQ::IsectProjPoint& point, RQ::Vector3D& arcPoint);
  // Splits the segment at a new point (the handed-over one with usePoint, else the point
  // of surface 1's iso-line at the parameter that ChooseTracingSplitPoint takes): the
  // segment keeps its first half and a new last segment takes the second. Gives the
  // segment up (saved) with 2079 and its message for a parameter outside its box, ends
  // closer than 10 same-point tolerances ("Segment too short!"), depth 15 with a chord of
  // at most 2^-15 of the hunted segment's (huntedChord; a split at a tight turn shrinks the
  // half that keeps it by less than half), depth 30, or no new point
  // (where no point of the iso-line heads from start to end, the line across it,
  // FindPointOnCrossingLine, is tried first; a point equivalent to a database point at which
  // the curve runs the same way is none, PtOnCurveExistsRunningSameWay), with 2 when the
  // iso-line fails. An iso-line strictly between the ends' parameters that meets nothing,
  // in the box or beyond it (FindPointBeyondSegmentBox), drops the segment (no curve joins
  // its ends): 2080 with "No intersection point between the ends of a segment - segment
  // dropped!".
  RQ::Error SplitTracingSegment(int segment, double parameter, unsigned char direction,
                                RQ::IsectProjPoint const& point, bool usePoint);
  // The point of the segment's curve on surface 1's iso-line at the parameter beyond the
  // segment's box: where the box's line between the ends meets nothing, the curve joining
  // them may run outside the box (it leaves through one side and comes back through the
  // same side, within the tolerance of it at both points). The line is met over the
  // searched limits; the candidate nearest the ends' chord whose tangent points from start
  // to end, no farther from the chord than the chord is long, is taken and the segment's
  // box grows to hold it. False when there is none (a curve that leaves the surface). Along
  // a closed direction of surface 1, a point nearer the box across the seam than within the
  // range is taken only where both ends lie on the seam and the box reaches it
  // (SegmentEndsOnSeamOfBox): the box then moves across, from the point to the seam's copy
  // beside it (the segment was paired on the wrong side of a seam that the curve crosses at
  // its ends and touches between them); elsewhere it is the curve's other copy, and false.
  bool FindPointBeyondSegmentBox(int segment, double parameter, unsigned char direction,
                                 SurfSurfIsectPtOnCurve* result);
  // Whether both ends of a segment lie on the seam of surface 1 in direction `along` (closed)
  // and its box reaches that seam's copy at the range's end (atMax) or start.
  bool SegmentEndsOnSeamOfBox(int segment, short along, bool atMax) const;
  // The point of the segment's curve on surface 1's iso-line across the other direction,
  // halfway between the ends' parameters in it: where the split line's points all head
  // back from end to start (a curve that winds, crossing the line about at right angles to
  // the chord), the curve still crosses that line heading onwards. Taken as
  // FindClosestPointToBranch takes it, and only with its foot on the chord between the ends
  // and within a quarter of the chord's length of it; false otherwise.
  bool FindPointOnCrossingLine(int segment, unsigned char direction, SurfSurfIsectPtOnCurve* result);
  // Among the candidates whose tangent points from start towards end, the one nearest the
  // line through the two points; false when none does.
  bool FindClosestPointToBranch(int start, int end, RQ::Array<SurfSurfIsectPtOnCurve> const* candidates,
                                SurfSurfIsectPtOnCurve* result) const;
  // The point at which a tracing split cuts the segment, among the candidates found on the
  // split line of surface 1's parameter `direction`: FindClosestPointToBranch's point
  // where it crosses the line heading from the start's side towards the end's. A curve
  // that winds between its ends (a U or a hairpin, where the surfaces cross at a small
  // angle) crosses the line heading back against their chord, and the point nearest the
  // chord with a tangent along it may then lie on another stretch of the curve: of the
  // candidates that head towards the end's side, the one nearest the line through the
  // two points is taken instead. FindClosestPointToBranch's point where none heads so or
  // where the way cannot be told (Inquire_WayTowardsEnd); false with no point at all.
  bool ChooseTracingSplitPoint(int start, int end, unsigned char direction,
                               RQ::Array<SurfSurfIsectPtOnCurve> const* candidates,
                               SurfSurfIsectPtOnCurve* result) const;
  // The change of surface 1's parameter `direction` from start to end; false where it is
  // zero or where the ends lie on the two copies of a seam of surface 1 (more than half
  // the range apart along a closed direction), which tell nothing of the way between.
  bool Inquire_WayTowardsEnd(int start, int end, unsigned char direction, double* towards) const;
  // The branch is open and both its ends lie inside the searched limits, unpaired.
  bool OpenBranchEndsInside(SurfSurfIsectBranch const& branch) const;
  // Marks dropped every segment of an open branch whose ends lie inside the limits and
  // whose arcs lie, at 17 samples each, within 4 tolerances of the arcs of other branches:
  // where a curve crosses a split line of the hunt at a grazing angle, the boxes on both
  // sides of the line may each trace the stretch between its crossings, the second time
  // as a branch that starts and ends beside the first one's points.
  void DropDuplicatedOpenBranches(double tolerance);
  // Marks dropped the segments at an end of a curve (an end of an open branch, a dropped
  // segment or a joint across a seam) that run out and come back within the tolerance of
  // that end: up to the joint nearest the end among those that lie within half the
  // farthest distance that the curve has reached from it, while every control point lies
  // within the tolerance of the end. Where the surfaces lie within the tolerance of each
  // other along a stretch, the hunt can pair two points found across it through a hairpin
  // in that band, and no fit of the curve's projections follows its tip.
  void DropDetoursAtCurveEnds(double tolerance);
  // Empties the array and appends one record per branch, in branch order, or one per run
  // of segments between the dropped ones of a branch and the joints across a seam
  // (SeamJointAfter); false at the first branch that fails (the records made before it
  // stay).
  bool CreateCurvesFromBranches(RQ::Array<RQ::RawIsectProjCurve>* curves);
  // The arcs of the segment and the next one meet on different copies of a seam: their
  // joint's parameters in a closed direction of an operand lie more than half its range
  // apart (AlignEndsAcrossSeams put each arc on one copy).
  bool SeamJointAfter(int segment, int next) const;
  // One record for the branch from the segment: cubic Bezier-form curves (3-D, on surface
  // 1 and, with two surfaces, on surface 2) with one piece per segment and one knot
  // vector; false (nothing appended) when a curve cannot be made or the knots fail.
  bool CreateCurveFromBranch(int segment, RQ::Array<RQ::RawIsectProjCurve>* curves);
  // The same for the `pieces` segments that follow one another from the segment.
  bool CreateCurveFromSegments(int segment, int pieces, RQ::Array<RQ::RawIsectProjCurve>* curves);
  // Knots continuous in the curve's speed at the joints (for curve A, the speed in surface
  // 1's parameter space), mapped onto [0, 1]: each span after a joint is the ratio of the
  // start speed of its piece (for a unit span) to the end speed of the piece before; a
  // speed of either piece over a unit span below Tolerance::DivideByZero_ or a ratio that
  // is not finite gives a span of 1. A span more than 1000 times off the one that keeps the
  // speed along the pieces' control polygon lengths continuous (across a piece far shorter
  // than its neighbours) is replaced by that one. Where the spans then leave a piece a
  // share of the range below 1/100 of its share of the pieces' polygon lengths (a hairpin,
  // where the curve turns from one parameter of surface 1 to the other), every span follows
  // its piece's length instead.
  // The remapping's error.
  static RQ::Error ComputeKnotVector(RQ::BSplineCurve* curve);
  // Control point index of a piece as (x, y, z, w), missing coordinates 0 and w 1.
  static void Get4DIntCP(RQ::BSplineInterval const* piece, int index, RQ::Vector4D& point);

private:
  SurfSurfIsectGeometry* geometry_ = nullptr;
  RQ::Array<SurfSurfIsectPtOnCurve> points_;
  RQ::Array<SurfSurfIsectInterval> intervals_;
  RQ::Array<SurfSurfIsectSeg> segments_;
  RQ::Array<SurfSurfIsectBranch> branches_;
  // Owned; an entity, so deleted through Entity::Delete rather than by a smart pointer.
  RQ::BSplineCurve* scratchCurve_ = nullptr;
  RQ::BSplineInterval* scratchPiece_ = nullptr;
  mutable unsigned char sortDirection_ = 0;
  // The tolerance the curves are traced to, as Intersect was asked (raised to the minimum);
  // 0 where hunting runs on its own.
  double tracedTolerance_ = 0.0;
  // Surface 1's joints that are not C1, by direction, as PreSplitC1Discontinuities split.
  RQ::Array<double> creases_[2];
  // Where the curves cross the creases of a general sheet (surface 2), found by
  // FindSheetCreaseCrossings: the crossings that a line of surface 1 crosses, and the sharp
  // corners.
  RQ::Array<SurfSurfIsectCreaseCrossing> sheetCreaseCrossings_;
  RQ::Array<SurfSurfIsectCreaseCorner> sheetCreaseCorners_;
};

#endif
