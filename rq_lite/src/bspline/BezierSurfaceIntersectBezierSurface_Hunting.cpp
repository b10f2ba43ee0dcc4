// BezierSurfaceIntersectBezierSurface: hunting, the first phase of the intersection.
// Surface 1's searched box is subdivided until each box either holds one pair of points
// that one smooth curve piece joins (then a segment is made for tracing) or nothing that
// can start a branch. The points hunting knows are intersections of iso-parameter lines
// with the other operand: the boundary lines of the first box (and of surface 2's limits),
// the lines at the C1 discontinuities of surface 1, every line along which a box is split,
// and the crease lines of a general sheet as surface 2, where the curve has a corner.
// Intervals are referred to by index, since splitting appends to the work list.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

#include "SurfSurfIsectPoleCap.h"
#include "SurfSurfIsectSheetSide.h"
#include "SurfSurfIsectSplit.h"

using RQ::Error;
using RQ::Interval;

namespace
{

char const* const HuntPrefix = "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  ";
char const* const IncompleteLine = "     :  Likely incomplete intersection curve!\n";

// Hunting splits deeper than this reject the interval.
constexpr int MaxHuntingDepth = 30;

// How much deeper the splits of a box that refines a bend may go (SurfSurfIsectInterval::
// refiningBend), where the operands cross at a sine of WindingMinimumSine at least. Where
// the curve turns back within a box, each split leaves the turn whole in one part, its two
// ends nearly opposite, and only halves the way to its tip: the fold of a swept operand met
// a wavy sheet in a hairpin, two branches some 0.05 long closing at a few degrees to a tip
// 3e-4 round (traced to 1e-5), which a box at the limit still held whole, and the tip was
// lost (2080). The other part of each split holds stretches of the branches, which pair at
// once or after a split or two: the levels added cost little.
constexpr int BendRefiningDepth = 20;

// The most cosine between the tangents at a near pair's two points at which the curve is
// taken to turn back between them (some 135 degrees), and how near the side that holds both
// (in same-point tolerances, where the tolerance traced is less) the turn must be seen to
// lie before the pair is joined (see PairTurnsBackFromSide).
constexpr double TurningBackCosine = 0.707;
constexpr double TurnProbeTolerances = 2.0;

// The least sine of the operands' normals at the points that PairWindsInLargeBox judges,
// and at the pair of a box that refines a bend.
constexpr double WindingMinimumSine = 0.05;

// The sine of the angle at which the operands cross at the point.
double CrossingSine(SurfSurfIsectPtOnCurve const& p)
{
  RQ::Vector3D cross;
  cross = p.end1.normal.CrossProduct(p.end2.normal);
  return cross.Magnitude();
}

// Leaves out of `found` the points of a line of surface 1 that lie outside its box. A curve
// that runs along surface 1's seam meets a line across the box on the seam's upper copy, and
// the point is moved onto the lower copy (PointOnLowerSeamCopy): in a box that holds the
// upper copy and not the lower one that point is no crossing of the box.
void KeepCrossingsInBox(RQ::IntervalVector2D const& box1, double tolerance,
                        RQ::Array<SurfSurfIsectPtOnCurve>* found)
{
  for (int k = found->Size() - 1; k >= 0; --k)
  {
    unsigned char sides = 0;
    RQ::Array<SurfSurfIsectPtOnCurve> const& view = *found;
    if (!BezierSurfaceIntersectBezierSurface::ClassifyPt(view[k].end1.end, box1, tolerance, &sides))
      found->Remove(k);
  }
}

// Whether surface 1 over the box lies within `radius` of `centre` at the box's corners, the
// middles of its sides and its middle (a box round a seam or a pole is seen by the samples
// between); the middle is not sampled where `centre` is its image.
bool ImageWithin(SurfSurfIsectGeometry const& geometry, RQ::IntervalVector2D const& box, RQ::Vector3D const& centre,
                 double radius, bool centreIsMiddle = false)
{
  for (double fu : {0.0, 0.5, 1.0})
    for (double fv : {0.0, 0.5, 1.0})
    {
      if (centreIsMiddle && fu == 0.5 && fv == 0.5)
        continue;
      RQ::Vector3D P;
      if (geometry.first.surface->Evaluate(RQ::Vector2D(box.U().Interpolate(fu), box.V().Interpolate(fv)), P) !=
            Error::No_errors ||
          !(P.Distance(centre) < radius))
        return false;
    }
  return true;
}

// Whether surface 1 over the box lies within the same-point tolerance of its middle point
// (ImageWithin).
bool ImageWithinSamePoint(SurfSurfIsectGeometry const& geometry, RQ::IntervalVector2D const& box)
{
  RQ::Vector3D middle;
  return geometry.first.surface->Evaluate(RQ::Vector2D(box.U().Midpoint(), box.V().Midpoint()), middle) ==
           Error::No_errors &&
         ImageWithin(geometry, box, middle, geometry.samePointTolerance, true);
}

// Whether the end lies beyond a side of the box in parameters (a crossing kept in the box by
// the tolerance, as KeepCrossingsInBox keeps it) whose image lies within the same-point
// distance of one point (ImageWithinSamePoint of the side: beside a horn torus's centre a
// side along a circle about the axis is one location in space).
bool BeyondSideOfOneLocation(SurfSurfIsectGeometry const& geometry, RQ::IntervalVector2D const& box,
                             RQ::IsectProjPointEnd const& end)
{
  for (unsigned char dir = 0; dir < 2; ++dir)
  {
    Interval const& range = box[dir];
    double const p = end.s[dir];
    if (!(p < range.Min() || p > range.Max()))
      continue;
    RQ::IntervalVector2D side = box;
    side[dir] = Interval(p < range.Min() ? range.Min() : range.Max());
    return ImageWithinSamePoint(geometry, side);
  }
  return false;
}

// The normal curvature of an operand at a point's end along the curve there: its second
// fundamental form over its first along the curve's (du, dv). Zero for the plane operand
// (no surface); false where the partials cannot be had.
bool NormalCurvatureAlongCurve(RQ::Surface const* surface, SurfSurfIsectPtOnCurveEnd const& end, double* curvature)
{
  *curvature = 0.0;
  if (!surface)
    return true;
  RQ::Vector3D S, Su, Sv, Suu, Suv, Svv;
  if (surface->Evaluate_2ndPartials(RQ::Vector2D(end.end.s[0], end.end.s[1]), S, Su, Sv, Suu, Suv, Svv) !=
      Error::No_errors)
    return false;
  double const du = end.parameterDirection[0], dv = end.parameterDirection[1];
  double first = 0.0, second = 0.0;
  for (int c = 0; c < 3; ++c)
  {
    double const d = Su[c] * du + Sv[c] * dv;
    first += d * d;
    second += end.normal[c] * (Suu[c] * du * du + 2.0 * Suv[c] * du * dv + Svv[c] * dv * dv);
  }
  if (!(first > 0.0))
    return false;
  *curvature = second / first;
  return true;
}

// The curvature of the intersection curve at the point. Its curvature vector lies across
// the tangent, in the plane of the two operands' normals, and its components along each
// normal are that operand's normal curvature along the curve. False where the normals are
// parallel (the operands touch) or a normal curvature cannot be had.
bool CurveCurvature(SurfSurfIsectGeometry const& geometry, SurfSurfIsectPtOnCurve const& p, double* curvature)
{
  double k1 = 0.0, k2 = 0.0;
  if (!NormalCurvatureAlongCurve(geometry.first.surface, p.end1, &k1) ||
      !NormalCurvatureAlongCurve(geometry.twoSurfaces ? geometry.second.surface : nullptr, p.end2, &k2))
    return false;
  double const c = p.end1.normal.DotProduct(p.end2.normal);
  double const sine2 = 1.0 - c * c;
  if (!(sine2 > 0.0))
    return false;
  // The curvature vector a N1 + b N2.
  double const a = (k1 - c * k2) / sine2, b = (k2 - c * k1) / sine2;
  *curvature = std::sqrt(std::max(0.0, a * a + b * b + 2.0 * a * b * c));
  return true;
}

// The sides of the box (not of the limits) that both points of a pair lie on.
unsigned char SidesOfBoth(SurfSurfIsectInterval const& interval, int start, int end)
{
  unsigned char sidesStart = 0, sidesEnd = 0;
  for (SurfSurfIsectPtInInterval const& e : interval.points)
  {
    if (e.point == start)
      sidesStart = e.sideClass.sides;
    if (e.point == end)
      sidesEnd = e.sideClass.sides;
  }
  return sidesStart & sidesEnd;
}

int CountBits(unsigned char bits)
{
  int n = 0;
  for (; bits; bits &= static_cast<unsigned char>(bits - 1))
    ++n;
  return n;
}

// A part's classification of an entry of its parent. An entry that the parent held on a
// side that the part shares with it (`shared`, side bits) is classified as far outside in
// parameters as the tolerance reaches: where the part is only a few tolerances wide in
// 3-D, a point within the tolerance of that side can lie more than a tenth of the part's
// width beyond it, and would be lost to every box.
bool ClassifyParentEntry(BezierSurfaceIntersectBezierSurface const& isect, SurfSurfIsectInterval const& part,
                         SurfSurfIsectPtInInterval const& old, unsigned char shared, SurfSurfIsectPtInInterval& entry)
{
  return isect.Interval_ClassifyPtSeenFromBox(part, old.point, entry) ||
         ((old.sideClass.sides & shared) != 0 && isect.Interval_ClassifyPtSeenFromBox(part, old.point, entry, true));
}

// A split's re-filing of the parent's entries: each point goes to the part(s) holding it,
// a point on the split line (the upper part's minimum side) to both.
void RefileParentEntries(BezierSurfaceIntersectBezierSurface const& isect,
                         RQ::Array<SurfSurfIsectPtInInterval> const& parentEntries, unsigned char direction,
                         SurfSurfIsectInterval& upper, SurfSurfIsectInterval& lower)
{
  unsigned char const splitSide =
    direction == 0 ? SurfSurfIsectSideClass::SideUMin : SurfSurfIsectSideClass::SideVMin;
  unsigned char const otherSplitSide =
    direction == 0 ? SurfSurfIsectSideClass::SideUMax : SurfSurfIsectSideClass::SideVMax;
  unsigned char const all = SurfSurfIsectSideClass::SideUMin | SurfSurfIsectSideClass::SideUMax |
                            SurfSurfIsectSideClass::SideVMin | SurfSurfIsectSideClass::SideVMax;
  for (SurfSurfIsectPtInInterval const& old : parentEntries)
  {
    SurfSurfIsectPtInInterval entry;
    entry.point = old.point;
    bool toLower = true;
    if (ClassifyParentEntry(isect, upper, old, static_cast<unsigned char>(all & ~splitSide), entry))
    {
      upper.points.Append(entry);
      toLower = (entry.sideClass.sides & splitSide) != 0;
    }
    if (toLower && ClassifyParentEntry(isect, lower, old, static_cast<unsigned char>(all & ~otherSplitSide), entry))
      lower.points.Append(entry);
  }
}

// The way the curve crosses a box's side at an entry: +1 entering the box across it only,
// -1 leaving it only, 0 along the side, both ways or on no side.
int WayAcrossSide(SurfSurfIsectSideClass const& side)
{
  using Side = SurfSurfIsectSideClass;
  bool const in = side.inwardClass == Side::ClassAcross, out = side.outwardClass == Side::ClassAcross;
  return in == out ? 0 : (in ? 1 : -1);
}

// A point of the split line, filed in the upper part n: into the lower part too and, at an
// end of the line (on the parent's boundary), into every other interval holding it that
// does not hold it already.
void FileSplitLinePoint(BezierSurfaceIntersectBezierSurface& isect, int n, int lower,
                        SurfSurfIsectPtInInterval const added, unsigned char direction)
{
  RQ::Array<SurfSurfIsectInterval>& intervals = isect.Edit_Intervals();
  SurfSurfIsectPtInInterval entry;
  entry.point = added.point;
  if (isect.Interval_ClassifyPtSeenFromBox(intervals[lower], added.point, entry))
    intervals[lower].points.Append(entry);
  else
    RQ::ErrorLogger::LogWarning(RQ::CharString::Sprintf(
      "SplitHuntingInterval:  Did not add PtsOnCurve #%d to left subinterval!!\n", added.point));
  unsigned char const lineEnds = direction == 0
                                   ? SurfSurfIsectSideClass::SideVMin | SurfSurfIsectSideClass::SideVMax
                                   : SurfSurfIsectSideClass::SideUMin | SurfSurfIsectSideClass::SideUMax;
  if (!(added.sideClass.sides & lineEnds))
    return;
  for (int other = 0; other < intervals.Size(); ++other)
  {
    if (other == n || other == lower)
      continue;
    int existing = -1;
    if (isect.Interval_ClassifyPtSeenFromBox(intervals[other], added.point, entry) &&
        !isect.PtInIntervalAlreadyExists(&intervals[other], entry, &existing))
      intervals[other].points.Append(entry);
  }
}

// A point of the split line that is equivalent to a point the lower part holds already
// (re-filed from the parent, lying on the split line within the tolerance): one location of
// the curve, which that point stands for. Where the split line runs along a crease of
// surface 1 the line's point carries the partials of the piece below the crease, and the
// parent's point can be the crossing of a seam of the other operand beside it (one copy
// ends the curve below the line, the other starts it above): a second point there would be
// a start or an end that no curve joins. A line's point that crosses the line the other way
// from the held point is a crossing of its own (CrossSideOppositeWays), and so is one where
// the upper part holds no point equivalent to it: the held point lies off the line, within
// the tolerance of it in space but beyond the upper part's side in parameters, and the line's
// point is the only crossing of the upper part's side there (a curve crossing the line
// 1.8e-6 from a crossing of a sphere's seam 8.9e-7 beyond it in parameters, the split made
// through the sphere seam's other crossing beside it: the upper part's branch ended on no
// point of its side, and the curve ended inside the surface with 2080).
bool SplitLinePointHeldByLowerPart(BezierSurfaceIntersectBezierSurface const& isect,
                                   SurfSurfIsectInterval const& upper, SurfSurfIsectInterval const& lower,
                                   SurfSurfIsectPtOnCurve const& p)
{
  double const tolerance = isect.Inquire_Geometry()->samePointTolerance;
  unsigned char sides = 0;
  if (!BezierSurfaceIntersectBezierSurface::ClassifyPt(p.end1.end, lower.box1, tolerance, &sides))
    return false;
  RQ::Array<SurfSurfIsectPtOnCurve> const& points = isect.Inquire_Points();
  if (std::none_of(upper.points.begin(), upper.points.end(), [&](SurfSurfIsectPtInInterval const& e) {
        return isect.EquivalentPoints(&points[e.point], &p);
      }))
    return false;
  for (SurfSurfIsectPtInInterval const& e : lower.points)
  {
    if (CountBits(static_cast<unsigned char>(e.sideClass.sides ^ sides)) >= 2 ||
        !isect.EquivalentPoints(&points[e.point], &p))
      continue;
    // The line's point classified as the entries were, against the box it sees: it is the
    // point as the box sees it wherever CrossSideOppositeWays looks, off the creases.
    SurfSurfIsectPtInInterval seen;
    if (!(BezierSurfaceIntersectBezierSurface::ClassifyEntryInBox(isect.BoxReachingPassedPoleCap(lower.box1, p), p,
                                                                  tolerance, seen) &&
          isect.CrossSideOppositeWays(points[e.point], e.sideClass, p, seen.sideClass)))
      return true;
  }
  return false;
}

// The first entry of the upper part whose point `matches` takes, or -1, and -1 as well when
// the lower part holds that entry's point already.
template <typename Matches>
int FirstUpperEntryOutsideLower(BezierSurfaceIntersectBezierSurface const& isect, SurfSurfIsectInterval const& upper,
                                SurfSurfIsectInterval const& lower, Matches const& matches)
{
  RQ::Array<SurfSurfIsectPtOnCurve> const& points = isect.Inquire_Points();
  for (int i = 0; i < upper.points.Size(); ++i)
  {
    if (!matches(points[upper.points[i].point]))
      continue;
    for (SurfSurfIsectPtInInterval const& held : lower.points)
      if (held.point == upper.points[i].point)
        return -1;
    return i;
  }
  return -1;
}

// The entry of the upper part that stands for the split line's point `p` off the line and
// that the lower part does not hold, or -1: a touch of a seam of surface 1, found on the
// seam's line where the curve only grazes it, can lie a little more than the tolerance
// across the split line while the line's point is equivalent to it, or is a find of the
// same touch a few tolerances along the seam (SameSeamTouch, as the upper part merged it).
int UpperEntryStandingForSplitLinePoint(BezierSurfaceIntersectBezierSurface const& isect,
                                        SurfSurfIsectInterval const& upper, SurfSurfIsectInterval const& lower,
                                        SurfSurfIsectPtOnCurve const& p)
{
  return FirstUpperEntryOutsideLower(isect, upper, lower, [&](SurfSurfIsectPtOnCurve const& standing) {
    return isect.EquivalentPoints(&standing, &p) || isect.SameSeamTouch(&standing, &p);
  });
}

// Whether `q` and the split line's point `p` are one crossing of a seam of surface 2 found
// twice, no farther apart than a stub: their ends on surface 2 lie on the same copy of the
// seam and cross it the same way. Where the curve crosses that seam at a small angle, a
// split line of surface 1 that meets it a few tolerances past the crossing still finds it
// within the tolerance of the seam, where it can only start the curve on surface 2 (or
// only end it) while on surface 1 it ends (or starts) the upper part's piece.
bool SameCrossingOfSecondsSeam(BezierSurfaceIntersectBezierSurface const& isect, SurfSurfIsectPtOnCurve const& q,
                               SurfSurfIsectPtOnCurve const& p)
{
  SurfSurfIsectGeometry const* const geometry = isect.Inquire_Geometry();
  if (!geometry->twoSurfaces || !(q.point.Distance(p.point) < StubSegmentLength * geometry->samePointTolerance))
    return false;
  SurfSurfIsectSideClass const& a = q.end2.sideClass;
  SurfSurfIsectSideClass const& b = p.end2.sideClass;
  if (a.sides != b.sides || a.inwardClass != b.inwardClass || a.outwardClass != b.outwardClass ||
      (a.inwardClass == SurfSurfIsectSideClass::ClassAcross) == (a.outwardClass == SurfSurfIsectSideClass::ClassAcross))
    return false;
  SurfSurfIsectSurfaceGeometry const& second = geometry->second;
  unsigned char const seams =
    static_cast<unsigned char>((second.closedU ? SurfSurfIsectSideClass::SideUMin | SurfSurfIsectSideClass::SideUMax : 0) |
                               (second.closedV ? SurfSurfIsectSideClass::SideVMin | SurfSurfIsectSideClass::SideVMax : 0));
  return (a.sides & seams) != 0;
}

// The entry of the upper part that is the same crossing of a seam of surface 2 as the split
// line's point `p` (SameCrossingOfSecondsSeam), where the upper part cannot hold `p` and the
// lower part does not hold that entry, or -1.
int UpperEntryCrossingSecondsSeamAsSplitLinePoint(BezierSurfaceIntersectBezierSurface const& isect,
                                                  SurfSurfIsectInterval const& upper,
                                                  SurfSurfIsectInterval const& lower, SurfSurfIsectPtOnCurve const& p)
{
  SurfSurfIsectPtInInterval seen;
  if (BezierSurfaceIntersectBezierSurface::Interval_ClassifyPtAndVect(
        upper, p, isect.Inquire_Geometry()->samePointTolerance, seen))
    return -1;
  return FirstUpperEntryOutsideLower(isect, upper, lower, [&](SurfSurfIsectPtOnCurve const& first) {
    return SameCrossingOfSecondsSeam(isect, first, p);
  });
}

// A split line's point that an entry of the upper part stands for off the line
// (UpperEntryStandingForSplitLinePoint): the line's point is filed in the lower part and
// takes that entry's place in the upper part, so that the curves on the two sides of the
// line end on one point. Without it the lower part holds no point there and its curve
// has an end that nothing joins. A line's point that is the same crossing of a seam of
// surface 2 as an entry of the upper part, which cannot hold the line's point
// (UpperEntryCrossingSecondsSeamAsSplitLinePoint), starts or ends the lower part's curve
// at that crossing, and the entry's point, whose stretch in the upper part is a stub
// between the two finds, joins nothing from then on: its entry is marked to leave the upper
// part (LeaveMarkedEntries), after the split has filed the line's points.
bool FileSplitLinePointInPlaceOfUpperEntry(BezierSurfaceIntersectBezierSurface& isect, int n, int lower,
                                           SurfSurfIsectPtOnCurve const& p)
{
  RQ::Array<SurfSurfIsectInterval>& intervals = isect.Edit_Intervals();
  int standing = UpperEntryStandingForSplitLinePoint(isect, intervals[n], intervals[lower], p);
  bool const crossing = standing < 0;
  if (crossing)
    standing = UpperEntryCrossingSecondsSeamAsSplitLinePoint(isect, intervals[n], intervals[lower], p);
  if (standing < 0)
    return true;
  int index = -1;
  if (!isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&intervals[lower], &p, &index))
    return false;
  if (index < 0)
    return true;
  SurfSurfIsectPtInInterval entry;
  entry.point = index;
  if (crossing)
  {
    // The first find joins nothing from now on: the line's point stands for it.
    SurfSurfIsectPtOnCurve& superseded = isect.Edit_Points()[intervals[n].points[standing].point];
    for (int* link : {&superseded.incomingSegment, &superseded.outgoingSegment})
      if (*link == SurfSurfIsectPtOnCurve::NoSegment)
        *link = SurfSurfIsectPtOnCurve::NoJoin;
    intervals[n].points[standing].canEnd = intervals[n].points[standing].canStart = false;
  }
  else if (isect.Interval_ClassifyPtSeenFromBox(intervals[n], index, entry))
    intervals[n].points[standing] = entry;
  return true;
}

// Takes out of the interval the entries marked to leave it: those that can neither start
// nor end a segment there (no entry is filed so otherwise).
void LeaveMarkedEntries(SurfSurfIsectInterval& interval)
{
  for (int i = interval.points.Size() - 1; i >= 0; --i)
    if (!interval.points[i].canEnd && !interval.points[i].canStart)
      interval.points.Remove(i);
}

// Whether the split line's point `p` lies beyond an end of the line: outside the split
// box `box1` in parameters across the line's direction `direction`.
bool LiesBeyondSplitLineEnd(RQ::IntervalVector2D const& box1, unsigned char direction,
                            SurfSurfIsectPtOnCurve const& p)
{
  short const sideDir = direction == 0 ? 1 : 0;
  double const s = p.end1.end.s[sideDir];
  return !(s >= box1[sideDir].Min() && s <= box1[sideDir].Max());
}

// A split line's point `p` that lies beyond an end of the line, outside the split box
// `box1` in parameters (found within the same-point tolerance of that side), where the
// curve runs along that side, while the side holds a point where the curve runs along it
// too and that is joined both ways already: the curve touches the side there from beyond
// it and keeps within the tolerance of it for a short stretch, which the boxes beyond
// have traced through that point. The curve does not enter the box there (an entry would
// cross the side, and the side's own line holds that crossing), so no box could pair such
// a point.
bool SplitLinePointBeyondJoinedTouch(BezierSurfaceIntersectBezierSurface const& isect,
                                     RQ::IntervalVector2D const& box1, unsigned char direction,
                                     SurfSurfIsectPtOnCurve const& p)
{
  if (!LiesBeyondSplitLineEnd(box1, direction, p))
    return false;
  short const sideDir = direction == 0 ? 1 : 0;
  double const s = p.end1.end.s[sideDir];
  Interval const& range = box1[sideDir];
  if (std::fabs(p.end1.scaledDirection[1 - sideDir]) <= BezierSurfaceIntersectBezierSurface::AlongSideCosine)
    return false;
  bool const aboveMax = s > range.Max();
  unsigned char const side = direction == 0
                               ? (aboveMax ? SurfSurfIsectSideClass::SideVMax : SurfSurfIsectSideClass::SideVMin)
                               : (aboveMax ? SurfSurfIsectSideClass::SideUMax : SurfSurfIsectSideClass::SideUMin);
  double const tolerance = isect.Inquire_Geometry()->samePointTolerance;
  for (SurfSurfIsectPtOnCurve const& q : isect.Inquire_Points())
  {
    if (q.incomingSegment < 0 || q.outgoingSegment < 0 ||
        std::fabs(q.end1.scaledDirection[1 - sideDir]) <= BezierSurfaceIntersectBezierSurface::AlongSideCosine)
      continue;
    unsigned char sides = 0;
    if (BezierSurfaceIntersectBezierSurface::ClassifyPt(q.end1.end, box1, tolerance, &sides) && (sides & side) != 0)
      return true;
  }
  return false;
}

// A split line's point `p` that lies beyond an end of the line, outside the split box
// `box1` in parameters (found within the same-point tolerance of that side), one location
// with a point of the database on the box's boundary that the box cannot hold: the curve
// passes a corner of the box there, entering it across one side and leaving it across the
// other within the tolerance, and the boxes beyond hold that point. Near a pole of surface
// 1, where a box is narrower than the tolerance across the poles' direction, a circle
// passing the pole crossed a side at the corner of a split through its point, and each
// line across the box met it again just beyond that side: a point that only a box beyond
// could pair, with its copy there already (2080).
bool SplitLinePointBeyondClippedCorner(BezierSurfaceIntersectBezierSurface const& isect,
                                       RQ::IntervalVector2D const& box1, unsigned char direction,
                                       SurfSurfIsectPtOnCurve const& p)
{
  if (!LiesBeyondSplitLineEnd(box1, direction, p))
    return false;
  double const tolerance = isect.Inquire_Geometry()->samePointTolerance;
  RQ::Array<SurfSurfIsectPtOnCurve> const& points = isect.Inquire_Points();
  SurfSurfIsectInterval probe;
  probe.box1 = box1;
  for (int k = 0; k < points.Size(); ++k)
  {
    unsigned char sides = 0;
    SurfSurfIsectPtInInterval entry;
    if (isect.EquivalentPoints(&points[k], &p) && BezierSurfaceIntersectBezierSurface::ClassifyPt(
                                                     points[k].end1.end, box1, tolerance, &sides) &&
        CountBits(sides) == 2 && !isect.Interval_ClassifyPtSeenFromBox(probe, k, entry))
      return true;
  }
  return false;
}

// A split line's point `p` that lies beyond an end of the line, outside the split box
// `box1` in parameters (found within the same-point tolerance of that side), inside the box
// of a segment that the hunt has made already: the curve there is that segment's, which its
// box beyond the side accounts for, and it does not enter the split box at `p` (an entry
// would cross the side, and the side's own line holds that crossing). A small loop that a
// crease of surface 1 cuts, dipping below the crease by little more than the tolerance,
// was traced below it, and each line across the box above met the dip again: an end on the
// box's side that no curve of the box joins.
bool SplitLinePointInTracedBox(BezierSurfaceIntersectBezierSurface const& isect, RQ::IntervalVector2D const& box1,
                               unsigned char direction, SurfSurfIsectPtOnCurve const& p)
{
  if (!LiesBeyondSplitLineEnd(box1, direction, p))
    return false;
  RQ::Vector2D const uv(p.end1.end.s[0], p.end1.end.s[1]);
  for (SurfSurfIsectSeg const& segment : isect.Inquire_Segments())
    if (segment.box1.ContainsPoint(uv))
      return true;
  return false;
}

// The intersection points of the split line of interval n (its upper part; `lower` the
// new lower part), each offered to the upper part and the database (the ends of the line
// first, then the points between them) unless the lower part holds it already
// (SplitLinePointHeldByLowerPart) or it lies beyond a side beside a touch that is joined
// both ways (SplitLinePointBeyondJoinedTouch); a point the upper part holds off the line is taken by the
// line's point (FileSplitLinePointInPlaceOfUpperEntry). False when the line could not be made or intersected.
bool AddSplitLinePoints(BezierSurfaceIntersectBezierSurface& isect, double parameter, unsigned char direction,
                        int n, int lower)
{
  RQ::Array<SurfSurfIsectInterval>& intervals = isect.Edit_Intervals();
  RQ::Array<SurfSurfIsectPtOnCurve> found;
  if (!isect.IConstParmCrv(parameter, direction, intervals[n].box1, intervals[n].box2, true, &found))
    return false;
  RQ::IntervalVector2D splitBox = intervals[n].box1;
  splitBox[direction].Min() = intervals[lower].box1[direction].Min();
  int const count = found.Size();
  for (int k = 0; k < count; ++k)
  {
    int const i = k == 0 ? 0 : (k == 1 ? count - 1 : k - 1);
    if (SplitLinePointHeldByLowerPart(isect, intervals[n], intervals[lower], found[i]) ||
        SplitLinePointBeyondJoinedTouch(isect, splitBox, direction, found[i]) ||
        SplitLinePointBeyondClippedCorner(isect, splitBox, direction, found[i]) ||
        SplitLinePointInTracedBox(isect, splitBox, direction, found[i]))
      continue;
    int index = -1;
    if (!isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&intervals[n], &found[i], &index))
      return false;
    if (index < 0 && !FileSplitLinePointInPlaceOfUpperEntry(isect, n, lower, found[i]))
      return false;
    // A point that the upper part cannot hold, at its corner where the curve passes from
    // another of its sides across the line into the lower part, is the lower part's own
    // (unless it holds it already): a curve crossing a crease of a Bezier sheet 2.3e-6 in
    // parameters before a split line met the line 3.7e-7 below the crease, the lower part's
    // curve ended on nothing there, and the answer held a curve ending inside the sheet.
    if (index < 0 && !isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&intervals[lower], &found[i], &index))
      return false;
  }
  return true;
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::InitHuntingGrid(int cellsU, int cellsV)
{
  int const n = CreateInterval();
  {
    SurfSurfIsectInterval& first = intervals_[n];
    first.box1 = geometry_->first.limits;
    first.box2 = geometry_->twoSurfaces ? geometry_->second.limits : RQ::IntervalVector2D(1.0, 0.0, 1.0, 0.0);
    first.cell = RQ::Vector2D(first.box1.U().Width() / cellsU, first.box1.V().Width() / cellsV);
  }
  // The boundary lines counter-clockwise from the bottom: v = vmin, u = umax, v = vmax,
  // u = umin; on surface 1, then on surface 2.
  for (bool onSurface1 : {true, false})
  {
    if (!onSurface1 && !geometry_->twoSurfaces)
      break;
    RQ::IntervalVector2D const box = onSurface1 ? intervals_[n].box1 : intervals_[n].box2;
    double const parameters[4] = {box.V().Min(), box.U().Max(), box.V().Max(), box.U().Min()};
    unsigned char const directions[4] = {1, 0, 1, 0};
    for (int k = 0; k < 4; ++k)
      if (!IConstParmCrvAndAddToDB(parameters[k], directions[k], &intervals_[n], onSurface1))
        return false;
  }
  return PreSplitC1Discontinuities() && FindSheetCreaseCrossings();
}

bool BezierSurfaceIntersectBezierSurface::PreSplitC1Discontinuities()
{
  RQ::BSplineSurface const* surface = RQ::BSplineSurface::Downcast(geometry_->first.surface);
  if (!surface || intervals_.IsEmpty())
    return true;
  RQ::Array<double> breaks[2];
  for (short dir = 0; dir < 2; ++dir)
  {
    RQ::BSpline const& spline = surface->bsplineData;
    double const angle = spline.degree[dir] == 1 ? 10.0 : 0.0;
    RQ::Array<double> all;
    if (spline.Inquire_C1Discontinuities(dir, angle, &all, nullptr, nullptr) != Error::No_errors)
      return false;
    // Only the breaks well inside the first box: a thousandth of its range from either end.
    Interval const& range = intervals_[0].box1[dir];
    double const margin = 0.001 * range.Width();
    for (double t : all)
      if (t >= range.Min() + margin && t <= range.Max() - margin)
        breaks[dir].Append(t);
    std::sort(breaks[dir].begin(), breaks[dir].end());
    creases_[dir] = breaks[dir];
  }
  // Interval 0 keeps the part above each u split, so the breaks go in increasing order.
  for (double u : breaks[0])
    if (SplitHuntingInterval(0, u, 0, false) != Error::No_errors)
      return false;
  for (int n = intervals_.Size() - 1; n >= 0; --n)
    for (double v : breaks[1])
      if (SplitHuntingInterval(n, v, 1, false) != Error::No_errors)
        return false;
  return true;
}

Error BezierSurfaceIntersectBezierSurface::ProcessHuntingInterval()
{
  if (intervals_.IsEmpty())
    return Error::No_errors;
  // The last interval whose point count is not 1, else the last one.
  int n = intervals_.Size() - 1;
  for (int k = intervals_.Size() - 1; k >= 0; --k)
    if (intervals_[k].points.Size() != 1)
    {
      n = k;
      break;
    }
  SurfSurfIsectInterval const& interval = intervals_[n];
  // The curve between two points need not be all that the box holds: a closed loop inside
  // it crosses no side. Such a box is split until the loop crosses a split line. A box that
  // holds a crossing of a crease of a general sheet is split through it, or, at a sharp
  // corner there, joined through it or split beside it.
  {
    double parameter = 0.0;
    unsigned char direction = 0;
    if (SplitThroughSheetCreaseCrossing(&interval, &parameter, &direction))
      return SplitHuntingInterval(n, parameter, direction, true);
    if (interval.points.Size() == 2 && IntervalEnclosesLoop(&interval, &parameter, &direction))
      return SplitHuntingInterval(n, parameter, direction, true);
    // A box holding a sharp corner is finished only by joining through it: its points may
    // belong to another curve, and the corner's curve may close inside.
    int corner = -1, other = -1;
    int const corners = SheetCornersInside(&interval, &corner, &other);
    if (corners > 0)
    {
      if (corners == 1 && interval.points.Size() == 2 && PairThroughSheetCorner(n, corner))
        return Error::No_errors;
      SplitBesideSheetCorner(&interval, corner, other, &parameter, &direction);
      return SplitHuntingInterval(n, parameter, direction, true);
    }
  }
  if (interval.points.Size() == 2)
  {
    SurfSurfIsectPtInInterval const& a = interval.points[0];
    SurfSurfIsectPtInInterval const& b = interval.points[1];
    bool const forward = a.canStart && b.canEnd;
    bool const backward = b.canStart && a.canEnd;
    if (forward != backward)
    {
      int const start = forward ? a.point : b.point;
      int const end = forward ? b.point : a.point;
      if (PairTakenElsewhere(start, end))
      {
        TopologicallyFilterPtsInInterval(&intervals_[n]);
        return Error::No_errors;
      }
      if (GeometricCandidateIntervalForTracing(start, end, interval.box1))
      {
        double across = 0.0;
        unsigned char acrossDirection = 0;
        if (PairTurnsBackFromSide(&interval, start, end, &across, &acrossDirection))
          return SplitHuntingInterval(n, across, acrossDirection, false);
        // A pair a stub apart in space and along surface 1's parameters between them (each
        // way, by the partials at the two) holds no stretch of curve to run outside the box
        // or to wind in it, and the lines between them lie within a stub of them. Beside a
        // small horn torus's centre, surface 1 first, a curve ran along its seam where a box
        // 0.5 wide in u lies within 1e-5 of one point in space: each pair on the seam, some
        // 3e-10 apart, was split between them as winding, to the depth limit, some 1e5 times
        // (2080, 60 s). A pair a stub apart in space across a seam of surface 1 can bound a
        // whole loop round it, and is split as before.
        if (!StubApart(points_[start], points_[end]) &&
            (PairRunsOutsideBox(&interval, start, end, &across, &acrossDirection) ||
             PairWindsInLargeBox(&interval, start, end, &across, &acrossDirection)))
          return SplitHuntingInterval(n, across, acrossDirection, true);
        int segment = -1;
        CreateSeg(start, end, &segment);
        if (segment != -1)
        {
          segments_[segment].box1 = interval.box1;
          segments_[segment].box2 = interval.box2;
        }
        DeleteInterval(n);
        return Error::No_errors;
      }
      // Where the operands nearly touch, the directions mean little (as for
      // PairWindsInLargeBox): nearly coincident spheres, crossing at a sine of 1e-4, took
      // twice as long with no curve the better.
      if (CrossingSine(points_[start]) >= WindingMinimumSine && CrossingSine(points_[end]) >= WindingMinimumSine)
        intervals_[n].refiningBend = true;
    }
  }
  // A box of three or more points all a stub apart, in space and along surface 1's
  // parameters, each with its copy across a seam of surface 2 in the box, that its last
  // split left with as many points as before (stalled), holds no stretch of curve between
  // them however it is split: it is dropped, each point filed too in the boxes beside it.
  // Beside a small horn torus's centre, surface 1 first, a curve ran along its seam and
  // along the partner's at once, and boxes of two seam crossings' copies 1e-9 apart were
  // split to the depth limit some 3,000 times, until the hunt ran out of passes and lost the
  // whole intersection (2080, 77 s). A box whose points no other box holds keeps them: two
  // small tori whose loop, 1e-3 across, crosses surface 2's seam twice 4.6e-6 apart had only
  // those crossings' copies in the hunt's first box, and dropping it lost the loop with
  // status 0. Nor is a box dropped that its split has not stalled: a cylinder beside a
  // horn torus's centre had such boxes dropped as soon as they were made, and lost half of
  // its points with status 0. Nor is a box dropped whose image reaches beyond the stub
  // distance from its points: a closed loop can leave them and come back through the box.
  // An upright cylinder whose seam line passes 1.4e-7 from a horn torus's axis cuts the
  // tube above the centre in a loop from the centre over the top and back, and the box of
  // the tube's upper half held only the loop's two ends at the centre, within the tolerance
  // of the axis there, and their copies across the cylinder's seam: dropped, the loop was
  // lost with status 0.
  if (interval.points.Size() > 2 && interval.stalled && SeamCopiesWithinStub(interval) && PointsHeldElsewhere(n) &&
      ImageWithin(*geometry_, interval.box1, points_[interval.points[0].point].point,
                  StubSegmentLength * geometry_->samePointTolerance))
  {
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf("%sHunting interval of %d seam copies a stub apart - dropped!\n",
                                                     HuntPrefix, interval.points.Size()));
    DeleteInterval(n);
    return Error::No_errors;
  }
  // A box of points that no segment joins and whose whole image in space lies within the
  // same-point distance of one point holds no stretch of curve that a split could find: its
  // points are one location, which the boxes beside it link or leave open. Beside a horn
  // torus's centre, the torus first, a strip of boxes along its circles about the axis lay
  // within 2e-9 of one point, every line across the strip met the partner's crossing there
  // again, and each box of two such finds, both starting the curve, was split to the depth
  // limit, some 4,000 times (several minutes).
  if (interval.points.Size() >= 2 && ImageWithinSamePoint(*geometry_, interval.box1))
  {
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf(
      "%sHunting interval of %d points within the same-point distance of one point - dropped!\n", HuntPrefix,
      interval.points.Size()));
    DeleteInterval(n);
    return Error::No_errors;
  }
  double parameter = 0.0;
  unsigned char direction = 0;
  // A turn sharper than the tolerance beside a point is split off first. Uncounted, as the
  // turn-back probe: the line lies too near the point for a counted split, which would move
  // onto it (SplitThroughNearPoint).
  if (interval.points.Size() >= 2 && SplitBesideSharpTurn(&interval, &parameter, &direction))
    return SplitHuntingInterval(n, parameter, direction, false);
  bool settling = false;
  if (DetermineHuntingSplitParm(&interval, &parameter, &direction, &settling))
  {
    // A split moved for want of room settles nothing.
    settling = settling && Splittable_At(interval.box1[direction], parameter);
    if (Split_WithRoom(interval.box1, &parameter, &direction))
      return SplitHuntingInterval(n, parameter, direction, true, settling);
    // Its points lie within the convergence tolerance of one another on surface 1: each
    // is filed too in the boxes beside it, and one that no curve reaches is found unpaired.
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf("%sHunting interval of %d points too small to split - dropped!\n",
                                                     HuntPrefix, interval.points.Size()));
    DeleteInterval(n);
    return Error::No_errors;
  }
  if (!interval.points.IsEmpty())
  {
    SurfSurfIsectPtOnCurve const& p = points_[interval.points[0].point];
    if (p.incomingSegment == SurfSurfIsectPtOnCurve::NoSegment ||
        p.outgoingSegment == SurfSurfIsectPtOnCurve::NoSegment)
      RQ::ErrorLogger::LogInfo(RQ::CharString(HuntPrefix) +
                               "Only one intersection point in hunting interval - possible incomplete branch!\n");
  }
  DeleteInterval(n);
  return Error::No_errors;
}

Error BezierSurfaceIntersectBezierSurface::SplitHuntingInterval(int n, double parameter, unsigned char direction,
                                                                bool countDepth, bool settling)
{
  {
    Interval const range = intervals_[n].box1[direction];
    if (!Splittable_At(range, parameter))
    {
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "INTERNAL ERROR:  %sInvalid hunting %s split parameter - %f not in %s!\n", HuntPrefix,
        direction == 0 ? "U" : "V", parameter, range.ToCharString().ConstData()));
      DeleteInterval(n);
      return Error::Inaccurate_intersection;
    }
  }
  if (intervals_[n].depth >= MaxHuntingDepth + (intervals_[n].refiningBend ? BendRefiningDepth : 0))
  {
    RQ::ErrorLogger::LogError(
      RQ::CharString::Sprintf("%sRecursion overflow during hunting:  Rejecting %d-point interval!\n", HuntPrefix,
                              intervals_[n].points.Size()) +
      IncompleteLine);
    DeleteInterval(n);
    return Error::Incomplete_intersection;
  }

  // A split of the hunt that near a point of the box runs through it; the first splits,
  // along surface 1's creases (uncounted), stay on them, where PointSeenFromBox looks.
  if (countDepth)
    parameter = SplitThroughNearPoint(&intervals_[n], direction, parameter);
  RQ::Array<SurfSurfIsectPtInInterval> const parentEntries = intervals_[n].points;
  {
    SurfSurfIsectInterval& parent = intervals_[n];
    parent.points.Clear();
    parent.stalled = false;
    parent.settlingSplit = settling;
    parent.lastSplitDirection = direction;
    if (countDepth)
      ++parent.depth;
  }
  int const lower = CreateInterval();
  intervals_[lower] = intervals_[n];
  intervals_[n].box1[direction].Min() = parameter;
  intervals_[lower].box1[direction].Max() = parameter;

  RefileParentEntries(*this, parentEntries, direction, intervals_[n], intervals_[lower]);

  // The points on the split line.
  int const before = intervals_[n].points.Size();
  if (!AddSplitLinePoints(*this, parameter, direction, n, lower))
    return Error::Insufficient_memory;
  for (int k = before; k < intervals_[n].points.Size(); ++k)
    FileSplitLinePoint(*this, n, lower, intervals_[n].points[k], direction);
  LeaveMarkedEntries(intervals_[n]);

  int const parentCount = parentEntries.Size();
  if (parentCount > 2)
  {
    intervals_[n].stalled = intervals_[n].points.Size() == parentCount;
    intervals_[lower].stalled = intervals_[lower].points.Size() == parentCount;
  }
  return Error::No_errors;
}

bool BezierSurfaceIntersectBezierSurface::IConstParmCrvAndAddToDB(double parameter, unsigned char direction,
                                                                  SurfSurfIsectInterval* interval, bool onSurface1)
{
  RQ::Array<SurfSurfIsectPtOnCurve> found;
  if (!IConstParmCrv(parameter, direction, interval->box1, interval->box2, onSurface1, &found))
    return false;
  int const count = found.Size();
  // The ends of the line first, then the points between them.
  for (int k = 0; k < count; ++k)
  {
    int const i = k == 0 ? 0 : (k == 1 ? count - 1 : k - 1);
    int index = -1;
    if (!ConditionallyAddPtOnCurveToIntervalAndDatabase(interval, &found[i], &index))
      return false;
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::ConditionallyAddPtOnCurveToIntervalAndDatabase(
  SurfSurfIsectInterval* interval, SurfSurfIsectPtOnCurve const* p, int* point)
{
  int index = -1;
  AddPtOnCurveToDatabase(p, &index);
  SurfSurfIsectPtInInterval entry;
  entry.point = index;
  int existing = -1;
  if (Interval_ClassifyPtSeenFromBox(*interval, index, entry) &&
      !PtInIntervalAlreadyExists(interval, entry, &existing))
  {
    interval->points.Append(entry);
    *point = index;
    return true;
  }
  // The point was the last one appended, so taking it out leaves every index valid.
  points_.Resize(index);
  *point = -1;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::PtInIntervalAlreadyExists(SurfSurfIsectInterval const* interval,
                                                                    SurfSurfIsectPtInInterval const& entry,
                                                                    int* existing) const
{
  SurfSurfIsectPtOnCurve const* p = &points_[entry.point];
  for (int i = 0; i < interval->points.Size(); ++i)
  {
    SurfSurfIsectPtInInterval const& e = interval->points[i];
    if (CountBits(static_cast<unsigned char>(e.sideClass.sides ^ entry.sideClass.sides)) < 2 &&
        (EquivalentPoints(&points_[e.point], p) || SameSeamTouch(&points_[e.point], p)) &&
        !CrossSideOppositeWays(points_[e.point], e.sideClass, *p, entry.sideClass))
    {
      *existing = i;
      return true;
    }
  }
  *existing = -1;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::CrossSideOppositeWays(SurfSurfIsectPtOnCurve const& a,
                                                                SurfSurfIsectSideClass const& sideA,
                                                                SurfSurfIsectPtOnCurve const& b,
                                                                SurfSurfIsectSideClass const& sideB) const
{
  int const way = WayAcrossSide(sideA);
  if (way == 0 || WayAcrossSide(sideB) != -way)
    return false;
  SurfSurfIsectSheetSide const* const sheet = geometry_->twoSurfaces ? geometry_->secondSheet : nullptr;
  auto const onCrease = [&](SurfSurfIsectPtOnCurve const& p) {
    for (unsigned char dir = 0; dir < 2; ++dir)
      for (double const crease : creases_[dir])
        if (std::fabs(p.end1.end.s[dir] - crease) <= geometry_->first.knotTolerance)
          return true;
    unsigned char direction = 0;
    double crease = 0.0;
    return sheet && sheet->CreaseAt(RQ::Vector2D(p.end2.end.s[0], p.end2.end.s[1]), geometry_->second.knotTolerance,
                                    &direction, &crease);
  };
  return !onCrease(a) && !onCrease(b);
}

bool BezierSurfaceIntersectBezierSurface::PairTakenElsewhere(int start, int end) const
{
  int const leaving = points_[start].outgoingSegment, reaching = points_[end].incomingSegment;
  if (leaving < 0 && reaching < 0)
    return false;
  // Only one link held, and by a stub: the pair takes it over (CreateSeg moves the stub).
  return !((leaving < 0 || reaching < 0) && IsStubSegment(leaving >= 0 ? leaving : reaching));
}

bool BezierSurfaceIntersectBezierSurface::IsStubSegment(int segment) const
{
  SurfSurfIsectSeg const& s = segments_[segment];
  return points_[s.start].point.Distance(points_[s.end].point) < StubSegmentLength * geometry_->samePointTolerance;
}

bool BezierSurfaceIntersectBezierSurface::StubApart(SurfSurfIsectPtOnCurve const& p,
                                                    SurfSurfIsectPtOnCurve const& q) const
{
  double const stub = StubSegmentLength * geometry_->samePointTolerance;
  return p.point.Distance(q.point) < stub && ParameterSpan(p, q) < stub;
}

bool BezierSurfaceIntersectBezierSurface::PointsHeldElsewhere(int n) const
{
  for (SurfSurfIsectPtInInterval const& entry : intervals_[n].points)
  {
    bool held = false;
    for (int k = 0; k < intervals_.Size() && !held; ++k)
      if (k != n)
        for (SurfSurfIsectPtInInterval const& other : intervals_[k].points)
          if (other.point == entry.point)
          {
            held = true;
            break;
          }
    if (!held)
      return false;
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::SeamCopiesWithinStub(SurfSurfIsectInterval const& interval) const
{
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval.points;
  for (int i = 0; i < entries.Size(); ++i)
  {
    SurfSurfIsectPtOnCurve const& p = points_[entries[i].point];
    bool copied = false;
    for (int j = 0; j < entries.Size(); ++j)
    {
      if (j == i)
        continue;
      SurfSurfIsectPtOnCurve const& q = points_[entries[j].point];
      if (!StubApart(p, q))
        return false;
      copied = copied || SeamPair(&p, &q, false);
    }
    if (!copied)
      return false;
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::PairRunsOutsideBox(SurfSurfIsectInterval const* interval, int start,
                                                             int end, double* parameter, unsigned char* direction) const
{
  SurfSurfIsectPtOnCurveEnd const& a = points_[start].end1;
  SurfSurfIsectPtOnCurveEnd const& b = points_[end].end1;
  unsigned char const common = SidesOfBoth(*interval, start, end);
  if (common == 0)
    return false;
  using Side = SurfSurfIsectSideClass;
  // A side of u limits holds u, and the points lie apart in v: the line holds v halfway.
  bool const onU = (common & (Side::SideUMin | Side::SideUMax)) != 0;
  bool const onV = (common & (Side::SideVMin | Side::SideVMax)) != 0;
  if (!onU && !onV)
    return false;
  unsigned char const dir = onU ? 1 : 0;
  double const mid = 0.5 * (a.end.s[dir] + b.end.s[dir]);
  Interval const& range = interval->box1[dir];
  if (!Splittable_At(range, mid))
    return false;
  RQ::Array<SurfSurfIsectPtOnCurve> found;
  if (!IConstParmCrv(mid, dir, interval->box1, interval->box2, true, &found) || !found.IsEmpty())
    return false;
  *parameter = mid;
  *direction = dir;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::PairTurnsBackFromSide(SurfSurfIsectInterval const* interval, int start,
                                                                int end, double* parameter,
                                                                unsigned char* direction) const
{
  SurfSurfIsectPtOnCurve const& p = points_[start];
  SurfSurfIsectPtOnCurve const& q = points_[end];
  double const tolerance = geometry_->samePointTolerance;
  if (!(p.point.Distance(q.point) < NearPairTolerances * tolerance) ||
      !(p.tangent.DotProduct(q.tangent) < -TurningBackCosine))
    return false;
  unsigned char const common = SidesOfBoth(*interval, start, end);
  using Side = SurfSurfIsectSideClass;
  for (unsigned char side : {Side::SideVMin, Side::SideUMax, Side::SideVMax, Side::SideUMin})
    if ((common & side) != 0)
    {
      unsigned char const dir = side == Side::SideVMin || side == Side::SideVMax ? 1 : 0;
      // The box's reach from the side and along it in space, by the partials at the two.
      auto const speed = [&p, &q](unsigned char d) {
        return d == 0 ? std::max(p.end1.su.Magnitude(), q.end1.su.Magnitude())
                      : std::max(p.end1.sv.Magnitude(), q.end1.sv.Magnitude());
      };
      *direction = dir;
      return FindTurnProbeLine(interval, dir, side == Side::SideUMax || side == Side::SideVMax, speed(dir),
                               interval->box1[1 - dir].Width() * speed(1 - dir), parameter);
    }
  return false;
}

bool BezierSurfaceIntersectBezierSurface::FindTurnProbeLine(SurfSurfIsectInterval const* interval,
                                                            unsigned char direction, bool atMax, double speed,
                                                            double width, double* parameter) const
{
  double const tolerance = geometry_->samePointTolerance;
  double const least = std::max(TurnProbeTolerances * tolerance, tracedTolerance_);
  Interval const& range = interval->box1[direction];
  double const reach = range.Width() * speed;
  // A box no wider along the side than that holds no turn that the tolerance tells from the
  // pair's chord: a curve that ran far from the side inside it would run along the strip,
  // within the tolerance of its sides.
  if (!(reach > least) || !(width > least))
    return false;
  // A line that meets the curve once in the box touches the turn's tip, or meets only one of
  // two crossings that lie closer than the tolerance: the next line in is tried.
  for (double offset = std::max(0.25 * reach, least);; offset = std::max(0.25 * offset, least))
  {
    double const line = atMax ? range.Max() - offset / speed : range.Min() + offset / speed;
    RQ::Array<SurfSurfIsectPtOnCurve> found;
    if (!Splittable_At(range, line) || !IConstParmCrv(line, direction, interval->box1, interval->box2, true, &found))
      return false;
    KeepCrossingsInBox(interval->box1, tolerance, &found);
    // Crossings closer than that are the two sides of a loop thinner than the tolerance,
    // which the hunt does not part: each part of a split holds both sides again, or a side's
    // point lies within the tolerance of a split line and is filed on the wrong side of it
    // (a loop 3e-7 across along a cylinder's seam, beside a small horn torus's centre, took
    // some 10,000 boxes where the pair had been joined at once). The pair is joined.
    for (int i = 0; i < found.Size(); ++i)
      for (int k = i + 1; k < found.Size(); ++k)
        if (!(found[i].point.Distance(found[k].point) > least))
          return false;
    if (found.Size() != 1)
    {
      *parameter = line;
      return true;
    }
    if (offset <= least)
      return false;
  }
}

bool BezierSurfaceIntersectBezierSurface::SplitBesideSharpTurn(SurfSurfIsectInterval const* interval,
                                                              double* parameter, unsigned char* direction) const
{
  double const tolerance = geometry_->samePointTolerance;
  double const near = NearPairTolerances * tolerance;
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  double nearest = near;
  bool found = false;
  for (int i = 0; i < entries.Size(); ++i)
  {
    if (entries[i].canStart == entries[i].canEnd)
      continue;
    bool paired = false;
    for (int j = 0; j < entries.Size() && !paired; ++j)
      paired = j != i && !IncompatiblePair(interval, i, j);
    if (paired)
      continue;
    SurfSurfIsectPtOnCurve scratch;
    SurfSurfIsectPtOnCurve const& p = PointSeenFromBox(entries[i].point, interval->box1, &scratch);
    // Not where an iso-parameter line of surface 1 through the point, across its limits,
    // is no longer than a stub (a pole, or a horn torus's circle about its axis beside the
    // centre): there the curvature is that of the surface closing up, which the hunt's
    // rules beside such points handle. A horn torus first against a cone through a point
    // beside its centre was split so along a strip beside the centre, and the hunt there
    // took a minute and lost points among 181 curves.
    RQ::IntervalVector2D const& limits = geometry_->first.limits;
    double const stub = StubSegmentLength * tolerance;
    if (!(p.end1.su.Magnitude() * limits.U().Width() > stub && p.end1.sv.Magnitude() * limits.V().Width() > stub))
      continue;
    // Only where the curve's radius of curvature at the point is below the same-point
    // tolerance: its tangent there tells nothing of the way the curve runs a tolerance on.
    double curvature = 0.0;
    if (!CurveCurvature(*geometry_, p, &curvature) || !(curvature * tolerance > 1.0))
      continue;
    // The curve runs from the point into the box along its tangent where it starts there,
    // and comes to it along its tangent where it ends there.
    double const way = entries[i].canStart ? 1.0 : -1.0;
    for (unsigned char dir : {0, 1})
    {
      double const speed = (dir == 0 ? p.end1.su : p.end1.sv).Magnitude();
      if (!(speed > 0.0))
        continue;
      for (double side : {-1.0, 1.0})
      {
        double const line = p.end1.end.s[dir] + side * TurnProbeTolerances * tolerance / speed;
        RQ::Array<SurfSurfIsectPtOnCurve> crossings;
        if (!Splittable_At(interval->box1[dir], line) ||
            !IConstParmCrv(line, dir, interval->box1, interval->box2, true, &crossings))
          continue;
        KeepCrossingsInBox(interval->box1, tolerance, &crossings);
        for (SurfSurfIsectPtOnCurve const& q : crossings)
        {
          RQ::Vector3D chord = q.point;
          chord -= p.point;
          double const d = chord.Magnitude();
          if (!(d < nearest) || !(way * chord.DotProduct(p.tangent) > 0.0) ||
              !(way * chord.DotProduct(q.tangent) > 0.0) || !(p.tangent.DotProduct(q.tangent) < TracingBendCosine3D))
            continue;
          nearest = d;
          found = true;
          *parameter = line;
          *direction = dir;
        }
      }
    }
  }
  return found;
}

bool BezierSurfaceIntersectBezierSurface::PairWindsInLargeBox(SurfSurfIsectInterval const* interval, int start,
                                                              int end, double* parameter,
                                                              unsigned char* direction) const
{
  double const qu = interval->cell.U() > 0.0 ? interval->box1.U().Width() / interval->cell.U() : 0.0;
  double const qv = interval->cell.V() > 0.0 ? interval->box1.V().Width() / interval->cell.V() : 0.0;
  if ((qu <= 1.1 && qv <= 1.1) || CrossingSine(points_[start]) < WindingMinimumSine ||
      CrossingSine(points_[end]) < WindingMinimumSine)
    return false;
  double sizeU = 0.0, sizeV = 0.0;
  Interval const rangeU = Determine2PtSplitRange(start, end, 0, &sizeU);
  Interval const rangeV = Determine2PtSplitRange(start, end, 1, &sizeV);
  unsigned char const dir = sizeU > sizeV ? 0 : 1;
  Interval const& between = dir == 0 ? rangeU : rangeV;
  Interval const& range = interval->box1[dir];
  // The middle line first (where the tracing splits), then the quarters.
  for (double f : {0.5, 0.25, 0.75})
  {
    double const line = between.Interpolate(f);
    if (!Splittable_At(range, line))
      continue;
    RQ::Array<SurfSurfIsectPtOnCurve> found;
    SurfSurfIsectPtOnCurve onward;
    if (!IConstParmCrv(line, dir, interval->box1, interval->box2, true, &found))
      return false;
    KeepCrossingsInBox(interval->box1, geometry_->samePointTolerance, &found);
    // A crossing inside a pole cap of surface 1, found within the tolerance of the cap's
    // side, lies on the curve's stretch through the cap, not between the pair: where the
    // curve dips into the cap beside the box, every line across the box met it there too,
    // and the box, its full height left, was halved to the hunt's limit of passes.
    for (int k = found.Size() - 1; k >= 0; --k)
      if (LiesInPoleCap(geometry_->first, found[k].end1.end))
        found.Remove(k);
    // Nor is a crossing beyond a side of the box, kept by the tolerance, where that side's
    // image lies within the same-point distance of one point: it is that location, which the
    // box beyond holds, not a turn of the pair's curve, and every line across the box meets
    // it again. Beside a horn torus's centre a cylinder crossing the axis where the tube lies
    // within the tolerance of it met each u line of a strip of the tube 1e-6 beyond the side
    // along that circle, and each pair of the curve across the strip was halved to the depth
    // limit until the hunt ran out of passes.
    for (int k = found.Size() - 1; k >= 0; --k)
      if (BeyondSideOfOneLocation(*geometry_, interval->box1, found[k].end1.end))
        found.Remove(k);
    if (found.IsEmpty())
      return false;
    // Where the operands nearly touch the crossings' directions mean little: left to the
    // tracing, as before.
    for (int k = 0; k < found.Size(); ++k)
      if (CrossingSine(found[k]) < WindingMinimumSine)
        return false;
    if (found.Size() == 1 && FindClosestPointToBranch(start, end, &found, &onward))
      continue;
    *parameter = line;
    *direction = dir;
    return true;
  }
  return false;
}

int BezierSurfaceIntersectBezierSurface::CreateInterval()
{
  intervals_.Append(SurfSurfIsectInterval());
  return intervals_.Size() - 1;
}

void BezierSurfaceIntersectBezierSurface::DeleteInterval(int n)
{
  intervals_[n].points.Clear();
  intervals_.Remove(n);
}

void BezierSurfaceIntersectBezierSurface::BringShallowestIntervalLast()
{
  int shallowest = -1;
  for (int k = intervals_.Size() - 1; k >= 0; --k)
    if (intervals_[k].points.Size() != 1 && (shallowest < 0 || intervals_[k].depth < intervals_[shallowest].depth))
      shallowest = k;
  if (shallowest < 0 || shallowest == intervals_.Size() - 1)
    return;
  SurfSurfIsectInterval const moved = intervals_[shallowest];
  intervals_.Remove(shallowest);
  intervals_.Append(moved);
}

bool BezierSurfaceIntersectBezierSurface::FindUnpairedIntersectionPoints()
{
  int first = -1;
  for (int i = 0; i < points_.Size(); ++i)
  {
    SurfSurfIsectPtOnCurve& p = points_[i];
    // The curve ends on surface 2's limits as well as on surface 1's. Where it leaves
    // surface 2 running nearly along the side (a curve swept along a direction is cut
    // beside the tips of its turns, and the curve leaves the sweep of such a piece nearly
    // along its end line) the point can join either way, and the link that nothing took
    // was reported unpaired: 2080 with nothing lost, for 2 % of the vector projections of
    // cubic B-splines onto sheets.
    bool const onLimits = p.end1.sideClass.sides != 0 || (geometry_->twoSurfaces && p.end2.sideClass.sides != 0);
    int const open = onLimits ? SurfSurfIsectPtOnCurve::NoJoin : SurfSurfIsectPtOnCurve::Unpaired;
    for (int* link : {&p.incomingSegment, &p.outgoingSegment})
      if (*link == SurfSurfIsectPtOnCurve::NoSegment)
        *link = open;
    if (first < 0 && (p.incomingSegment == SurfSurfIsectPtOnCurve::Unpaired ||
                      p.outgoingSegment == SurfSurfIsectPtOnCurve::Unpaired))
      first = i;
  }
  if (first < 0)
    return false;
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf("%sIntersection point #%d not paired!\n", HuntPrefix, first) +
                            IncompleteLine);
  return true;
}

bool BezierSurfaceIntersectBezierSurface::Interval_ClassifyPtAndVect(SurfSurfIsectInterval const& interval,
                                                                     SurfSurfIsectPtOnCurve const& p,
                                                                     double tolerance,
                                                                     SurfSurfIsectPtInInterval& entry, bool reach)
{
  return ClassifyEntryInBox(interval.box1, p, tolerance, entry, reach);
}

bool BezierSurfaceIntersectBezierSurface::ClassifyEntryInBox(RQ::IntervalVector2D const& box1,
                                                             SurfSurfIsectPtOnCurve const& p, double tolerance,
                                                             SurfSurfIsectPtInInterval& entry, bool reach)
{
  bool joinable[2] = {false, false};
  entry.canEnd = entry.canStart = false;
  if (!ClassifyPtAndVect(p.end1, box1, tolerance, entry.sideClass, joinable, reach))
    return false;
  entry.canEnd = joinable[0] && p.incomingSegment != SurfSurfIsectPtOnCurve::NoJoin;
  entry.canStart = joinable[1] && p.outgoingSegment != SurfSurfIsectPtOnCurve::NoJoin;
  return entry.canEnd || entry.canStart;
}

bool BezierSurfaceIntersectBezierSurface::Interval_ClassifyPtSeenFromBox(SurfSurfIsectInterval const& interval,
                                                                        int point, SurfSurfIsectPtInInterval& entry,
                                                                        bool reach) const
{
  SurfSurfIsectPtOnCurve scratch;
  SurfSurfIsectPtOnCurve const& seen = PointSeenFromBox(point, interval.box1, &scratch);
  return ClassifyEntryInBox(BoxReachingPassedPoleCap(interval.box1, seen), seen, geometry_->samePointTolerance,
                            entry, reach);
}

RQ::IntervalVector2D BezierSurfaceIntersectBezierSurface::BoxReachingPassedPoleCap(RQ::IntervalVector2D const& box1,
                                                                                  SurfSurfIsectPtOnCurve const& p) const
{
  SurfSurfIsectSurfaceGeometry const& operand = geometry_->first;
  double const tolerance = geometry_->samePointTolerance;
  unsigned char sides = 0, dir = 0;
  if (!ClassifyPt(p.end1.end, operand.limits, tolerance, &sides))
    return box1;
  int const capSide = OperandPoleCapSide(operand, sides, &dir);
  if (capSide == 0)
    return box1;
  Interval const& limits = operand.limits[dir];
  if ((capSide == 1 ? box1[dir].Min() != limits.Min() : box1[dir].Max() != limits.Max()) ||
      !PassesPoleCap(operand, p.end1, p, capSide, dir, tolerance))
    return box1;
  return BoxReachingPole(box1, operand, capSide, dir);
}

void BezierSurfaceIntersectBezierSurface::TopologicallyFilterPtsInInterval(SurfSurfIsectInterval* interval) const
{
  for (int i = interval->points.Size() - 1; i >= 0; --i)
  {
    SurfSurfIsectPtInInterval& e = interval->points[i];
    SurfSurfIsectPtOnCurve const& p = points_[e.point];
    if (p.incomingSegment >= 0)
      e.canEnd = false;
    if (p.outgoingSegment >= 0)
      e.canStart = false;
    if (!e.canEnd && !e.canStart)
      interval->points.Remove(i);
  }
}

bool BezierSurfaceIntersectBezierSurface::FindIncompatiblePair(SurfSurfIsectInterval const* interval, int* entry1,
                                                               int* entry2) const
{
  *entry1 = *entry2 = -1;
  double nearest = 0.0;
  for (int i = 0; i < interval->points.Size(); ++i)
    for (int j = i + 1; j < interval->points.Size(); ++j)
    {
      if (!IncompatiblePair(interval, i, j))
        continue;
      double const d = points_[interval->points[i].point].point.Distance(points_[interval->points[j].point].point);
      if (*entry1 < 0 || d < nearest)
      {
        *entry1 = i;
        *entry2 = j;
        nearest = d;
      }
    }
  return *entry1 >= 0;
}

RQ::IntervalVector2D BezierSurfaceIntersectBezierSurface::Interval_ComputePtExtents(
  SurfSurfIsectInterval const* interval, bool onSurface1) const
{
  RQ::IntervalVector2D box(1.0, 0.0, 1.0, 0.0);
  for (int i = 0; i < interval->points.Size(); ++i)
  {
    SurfSurfIsectPtOnCurve const& p = points_[interval->points[i].point];
    double const* s = onSurface1 ? p.end1.end.s : p.end2.end.s;
    RQ::IntervalVector2D const here(s[0], s[0], s[1], s[1]);
    if (i == 0)
      box = here;
    else
      box.Unite(here);
  }
  return box;
}

bool BezierSurfaceIntersectBezierSurface::CreateSeg(int start, int end, int* segment)
{
  SurfSurfIsectPtOnCurve& a = points_[start];
  SurfSurfIsectPtOnCurve& b = points_[end];
  bool const startLinked = a.outgoingSegment >= 0;
  bool const endLinked = b.incomingSegment >= 0;
  if (startLinked && endLinked)
  {
    *segment = -1;
    return true;
  }
  if (!startLinked && endLinked)
  {
    // Re-attach the segment ending at `end` to start here.
    int const s = b.incomingSegment;
    points_[segments_[s].start].outgoingSegment = SurfSurfIsectPtOnCurve::NoSegment;
    segments_[s].start = start;
    points_[start].outgoingSegment = s;
    *segment = s;
    return true;
  }
  if (startLinked)
  {
    // Re-attach the segment starting at `start` to end here.
    int const s = a.outgoingSegment;
    points_[segments_[s].end].incomingSegment = SurfSurfIsectPtOnCurve::NoSegment;
    segments_[s].end = end;
    points_[end].incomingSegment = s;
    *segment = s;
    return true;
  }
  SurfSurfIsectSeg fresh;
  fresh.start = start;
  fresh.end = end;
  segments_.Append(fresh);
  int const s = segments_.Size() - 1;
  points_[start].outgoingSegment = s;
  points_[end].incomingSegment = s;
  *segment = s;
  return true;
}
