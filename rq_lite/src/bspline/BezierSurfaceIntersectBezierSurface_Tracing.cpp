// BezierSurfaceIntersectBezierSurface: assembly and tracing. The segments that hunting
// joined are linked into branches (open chains first, then loops), and each segment is
// refined into a cubic arc in (x, y, z, u1, v1, u2, v2) built from the Hermite data of its
// end points: an arc that lies within the tolerance of both operands at eleven parameters
// is saved; otherwise the segment is split at a new intersection point (the arc's middle
// when that lies exactly on both operands near the middle of the range, else the point
// of an iso-parameter line of surface 1 nearest the chord) and both halves are traced.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

char const* const TracePrefix = "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  ";
char const* const InaccurateLine = "       :  Likely inaccurate intersection curve!\n";

// A split about halves a segment's curve, so a segment split 15 times whose chord has
// shrunk to 2^-15 of the hunted segment's is given up. Where the curve turns tightly and
// the segment's ends lie on the turn's two arms, the split line between them meets one arm,
// and the half that keeps the turn keeps about 0.7 of the chord (a turn widens as the
// square root of its depth): a segment still longer than 2^-15 of the hunted chord is
// split on, to 120 splits at most. A long narrow turn, whose arms run side by side, keeps
// about 0.96 of the chord at each split (a curve folded into three strands where the
// surfaces meet at 1.8 degrees took 44 splits to reach its turn, and one that turns back on
// a sheet that a sweep meets at a grazing angle 73; both were lost at 30). The
// segments of one depth follow one another along the curve, so those that long number at
// most 2^15 times the curve's length over that chord.
constexpr int MaxTracingDepth = 15;
constexpr int MaxTracingSplits = 8 * MaxTracingDepth;

// The arc's coordinates: x, y, z, then (u, v) on surface 1, then (u, v) on surface 2.
constexpr int ArcCoordinates = 7;

// One end of the arc: its control point and its derivative per unit of arc parameter.
// Every coordinate block moves by the chord length in 3-D per unit of parameter.
void HermiteEnd(SurfSurfIsectPtOnCurve const& p, double chord, bool twoSurfaces, double* point, double* derivative)
{
  for (int c = 0; c < 3; ++c)
  {
    point[c] = p.point[c];
    derivative[c] = p.tangent[c] * chord;
  }
  SurfSurfIsectPtOnCurveEnd const* const ends[2] = {&p.end1, &p.end2};
  for (int k = 0; k < 2; ++k)
  {
    SurfSurfIsectPtOnCurveEnd const& e = *ends[k];
    bool const traced = k == 0 || twoSurfaces;
    for (int c = 0; c < 2; ++c)
    {
      double const s = e.end.s[c];
      point[3 + 2 * k + c] = traced || s != RQ::IsectProjPointEnd::UNSET ? s : 0.0;
      derivative[3 + 2 * k + c] = traced ? e.parameterDirection[c] * chord / e.tangentLength : 0.0;
    }
  }
}

// The most that the curve of a segment strays from its ends' chord, for the chord's length.
// Both ends' tangents lie within 15 degrees of the chord (the hunt pairs no others), so a
// smooth curve between them keeps within about 0.07 of the chord's length of it; 0.25
// leaves room for an S bend. A point farther off, or whose foot on the chord lies beyond
// its ends, is on another curve.
constexpr double MaxStrayFromChord = 0.25;

bool LiesOnCurveOfChord(Vector3D const& start, Vector3D const& end, Vector3D const& point)
{
  Vector3D chord = end;
  chord -= start;
  Vector3D foot;
  double s = 0.0;
  double const off = Vector3D::ProjectPoint(start, chord, point, &foot, &s);
  return s >= 0.0 && s <= 1.0 && off <= MaxStrayFromChord * chord.Magnitude();
}

// Splits the segment at point n: the segment, one level deeper, keeps its first half and
// a new last segment takes the second, linked into the chain and to the points. Both keep
// the chord of the hunt's segment, recorded at its first split.
void Link_SecondHalf(int segment, int n, RQ::Array<SurfSurfIsectSeg>* segments,
                     RQ::Array<SurfSurfIsectPtOnCurve>* points)
{
  SurfSurfIsectSeg& first = (*segments)[segment];
  if (first.depth == 0)
    first.huntedChord = (*points)[first.start].point.Distance((*points)[first.end].point);
  SurfSurfIsectSeg second;
  second.start = n;
  second.end = first.end;
  second.previous = segment;
  second.next = first.next;
  second.branch = first.branch;
  second.box1 = first.box1;
  second.box2 = first.box2;
  second.depth = ++first.depth;
  second.huntedChord = first.huntedChord;
  int const t = segments->Size();
  first.end = n;
  first.next = t;
  (*points)[n].incomingSegment = segment;
  (*points)[n].outgoingSegment = t;
  (*points)[second.end].incomingSegment = t;
  if (second.next >= 0)
    (*segments)[second.next].previous = t;
  segments->Append(second);
}

// Whether an arc between two points on a side of an operand's searched limits runs
// outside those limits, farther than the tolerance from the operand's points on them, at
// one of its tenths: a curve that crosses the side at a grazing angle, its end points
// counted as running along the side, leaves the limits between them. (The B-spline forms
// are evaluated beyond their limits as their end pieces continue, so the arc still lies
// on both forms there.)
bool Arc_LeavesLimits(SurfSurfIsectGeometry const* geometry, RQ::BSplineInterval const* piece,
                      SurfSurfIsectPtOnCurve const& a, SurfSurfIsectPtOnCurve const& b, double tolerance)
{
  SurfSurfIsectSurfaceGeometry const* const operands[2] = {&geometry->first, &geometry->second};
  SurfSurfIsectSideClass const* const sides[2][2] = {{&a.end1.sideClass, &b.end1.sideClass},
                                                     {&a.end2.sideClass, &b.end2.sideClass}};
  for (int k = 0; k < (geometry->twoSurfaces ? 2 : 1); ++k)
  {
    SurfSurfIsectSurfaceGeometry const& operand = *operands[k];
    unsigned char const common = sides[k][0]->sides & sides[k][1]->sides;
    if (!operand.surface || common == 0)
      continue;
    for (int i = 1; i < 10; ++i)
    {
      double raw[ArcCoordinates];
      BezierSegment::Evaluate_Raw(piece, 0, 0.1 * i, raw);
      double s[2] = {raw[3 + 2 * k], raw[4 + 2 * k]};
      bool outside = false;
      for (int dir = 0; dir < 2; ++dir)
      {
        if (dir == 0 ? operand.closedU : operand.closedV)
          continue;
        Interval const& range = operand.limits[dir];
        double const clamped = std::min(std::max(s[dir], range.Min()), range.Max());
        outside = outside || clamped != s[dir];
        s[dir] = clamped;
      }
      Vector3D P;
      if (outside && operand.surface->Evaluate(Vector2D(s[0], s[1]), P) == Error::No_errors &&
          P.Distance(Vector3D(raw[0], raw[1], raw[2])) > tolerance)
        return true;
    }
  }
  return false;
}

// Whether a point of both operands' forms, found between two ends that lie on one side of
// an operand's searched limits, lies beyond that side, farther than the tolerance from the
// operand's point on it: the curve leaves the limits across the side at one end and comes
// back at the other (a bulge over the side at a grazing angle, too curved for one arc).
bool Point_BeyondSideOfEnds(SurfSurfIsectGeometry const* geometry, IsectProjPoint const& point,
                            SurfSurfIsectPtOnCurve const& a, SurfSurfIsectPtOnCurve const& b, double tolerance)
{
  SurfSurfIsectSurfaceGeometry const* const operands[2] = {&geometry->first, &geometry->second};
  SurfSurfIsectSideClass const* const sides[2][2] = {{&a.end1.sideClass, &b.end1.sideClass},
                                                     {&a.end2.sideClass, &b.end2.sideClass}};
  RQ::IsectProjPointEnd const* const ends[2] = {&point.end1, &point.end2};
  for (int k = 0; k < (geometry->twoSurfaces ? 2 : 1); ++k)
  {
    SurfSurfIsectSurfaceGeometry const& operand = *operands[k];
    unsigned char const common = sides[k][0]->sides & sides[k][1]->sides;
    if (!operand.surface || common == 0)
      continue;
    double s[2] = {ends[k]->s[0], ends[k]->s[1]};
    bool beyond = false;
    for (int dir = 0; dir < 2; ++dir)
    {
      if (dir == 0 ? operand.closedU : operand.closedV)
        continue;
      Interval const& range = operand.limits[dir];
      unsigned char const below = dir == 0 ? SurfSurfIsectSideClass::SideUMin : SurfSurfIsectSideClass::SideVMin;
      unsigned char const above = dir == 0 ? SurfSurfIsectSideClass::SideUMax : SurfSurfIsectSideClass::SideVMax;
      if ((s[dir] < range.Min() && (common & below)) || (s[dir] > range.Max() && (common & above)))
        beyond = true;
      s[dir] = std::min(std::max(s[dir], range.Min()), range.Max());
    }
    Vector3D P;
    if (beyond && operand.surface->Evaluate(Vector2D(s[0], s[1]), P) == Error::No_errors &&
        P.Distance(ends[k]->P) > tolerance)
      return true;
  }
  return false;
}

// The middle of an arc that lies beyond a seam of a closed operand (the curve passes onto
// the seam's other copy between the segment's ends, as where it crosses the seam twice at a
// grazing angle) is taken on the copy that lies within the segment's box on that operand,
// where it is classified as a point of the surface; a parameter with no copy in the box is
// left as it is.
void TakeSeamCopyWithinBox(SurfSurfIsectGeometry const* geometry, SurfSurfIsectSeg const& segment,
                           IsectProjPoint* point)
{
  SurfSurfIsectSurfaceGeometry const* const operands[2] = {&geometry->first, &geometry->second};
  RQ::IntervalVector2D const* const boxes[2] = {&segment.box1, &segment.box2};
  RQ::IsectProjPointEnd* const ends[2] = {&point->end1, &point->end2};
  for (int k = 0; k < (geometry->twoSurfaces ? 2 : 1); ++k)
    for (int c = 0; c < 2; ++c)
    {
      if (!(c == 0 ? operands[k]->closedU : operands[k]->closedV))
        continue;
      Interval const& range = operands[k]->limits[c];
      Interval const& box = (*boxes[k])[c];
      double const period = range.Width();
      double const s = ends[k]->s[c];
      if (!(period > 0.0) || (s >= range.Min() && s <= range.Max()))
        continue;
      double const copy = s < range.Min() ? s + period : s - period;
      if (copy >= box.Min() && copy <= box.Max())
        ends[k]->s[c] = copy;
    }
}

// Whether the chain of segments through point `through` runs, within `steps` segments
// either way, from a copy of point `start` to a copy of point `end` (other points at the
// same place, as on the two copies of a seam): the stretch between the two is traced there.
bool ChainRunsBetweenCopies(int through, int start, int end, double samePoint,
                            RQ::Array<SurfSurfIsectSeg> const& segments,
                            RQ::Array<SurfSurfIsectPtOnCurve> const& points, int steps)
{
  auto const copyOf = [&points, samePoint](int k, int of) {
    return k != of && points[k].point.Distance(points[of].point) <= samePoint;
  };
  // The point reached from `through` along the chain (forwards or backwards) that is a
  // copy of `of`; false when the chain ends, closes or runs out of steps first.
  auto const reaches = [&](bool forwards, int of) {
    int p = through;
    for (int k = 0; k < steps; ++k)
    {
      int const s = forwards ? points[p].outgoingSegment : points[p].incomingSegment;
      if (s < 0)
        return false;
      p = forwards ? segments[s].end : segments[s].start;
      if (p == through)
        return false;
      if (copyOf(p, of))
        return true;
    }
    return false;
  };
  return (reaches(false, start) && reaches(true, end)) || (reaches(false, end) && reaches(true, start));
}

// Of the candidates that `keep` takes, the index of the one nearest the line through origin
// along d; -1 when it takes none.
template <class Keep>
int NearestToLine(Vector3D const& origin, Vector3D const& d, RQ::Array<SurfSurfIsectPtOnCurve> const& candidates,
                  Keep const& keep)
{
  int best = -1;
  double nearest = 0.0;
  for (int k = 0; k < candidates.Size(); ++k)
  {
    SurfSurfIsectPtOnCurve const& c = candidates[k];
    if (!keep(c))
      continue;
    double const distance = Vector3D::ProjectPoint(origin, d, c.point, nullptr, nullptr);
    if (best < 0 || distance < nearest)
    {
      best = k;
      nearest = distance;
    }
  }
  return best;
}

} // namespace

void BezierSurfaceIntersectBezierSurface::SaveSeg(int segment)
{
  segments_[segment].saved = true;
}

Error BezierSurfaceIntersectBezierSurface::AssembleBranches()
{
  for (SurfSurfIsectSeg& s : segments_)
  {
    s.previous = points_[s.start].incomingSegment;
    s.next = points_[s.end].outgoingSegment;
  }
  // Pass 1: the open chains, each from a segment with nothing before it; pass 2: loops.
  for (int pass = 0; pass < 2; ++pass)
  {
    bool const closed = pass == 1;
    for (int a = 0; a < segments_.Size(); ++a)
    {
      if (segments_[a].branch >= 0 || (!closed && segments_[a].previous >= 0))
        continue;
      int const branch = branches_.Size();
      int count = 0;
      int s = a;
      do
      {
        if (segments_[s].branch >= 0)
        {
          RQ::ErrorLogger::LogError("INTERNAL ERROR:  Segment used in 2 or more branches!\n");
          return Error::Insufficient_memory;
        }
        segments_[s].branch = branch;
        ++count;
        s = segments_[s].next;
      } while (s >= 0 && s != a);
      SurfSurfIsectBranch made;
      made.first = a;
      made.length = count;
      made.closed = closed;
      branches_.Append(made);
    }
  }
  return Error::No_errors;
}

int BezierSurfaceIntersectBezierSurface::BranchLength(int segment) const
{
  int count = 0;
  int s = segment;
  do
  {
    ++count;
    s = segments_[s].next;
  } while (s >= 0 && s != segment && count <= segments_.Size());
  return count;
}

Error BezierSurfaceIntersectBezierSurface::TraceSegment(int segment, double tolerance)
{
  // An end on a crease of surface 1 that bounds the segment's box leaves along the piece
  // inside the box.
  SurfSurfIsectPtOnCurve scratchA, scratchB;
  SurfSurfIsectPtOnCurve const& a = PointSeenFromBox(segments_[segment].start, segments_[segment].box1, &scratchA);
  SurfSurfIsectPtOnCurve const& b = PointSeenFromBox(segments_[segment].end, segments_[segment].box1, &scratchB);
  bool const twoSurfaces = geometry_->twoSurfaces;
  double const chord = b.point.Distance(a.point);
  {
    double (&cp)[4][ArcCoordinates] = segments_[segment].controlPoints;
    double da[ArcCoordinates], db[ArcCoordinates];
    HermiteEnd(a, chord, twoSurfaces, cp[0], da);
    HermiteEnd(b, chord, twoSurfaces, cp[3], db);
    AlignEndsAcrossSeams(cp[0], cp[3], &segments_[segment]);
    for (int c = 0; c < ArcCoordinates; ++c)
    {
      cp[1][c] = cp[0][c] + da[c] / 3.0;
      cp[2][c] = cp[3][c] - db[c] / 3.0;
    }
    for (int k = 0; k < 4; ++k)
      scratchPiece_->Assign_ControlPoint(k, 0, cp[k]);
  }

  IsectProjPoint middle;
  bool exact = false;
  if (TestSegment(geometry_, scratchPiece_, tolerance, middle, &exact))
  {
    // A segment along a side of the limits whose curve runs outside them between its ends
    // is left out: the branch ends at one and starts again at the other.
    if (Arc_LeavesLimits(geometry_, scratchPiece_, a, b, tolerance))
      segments_[segment].dropped = true;
    SaveSeg(segment);
    return Error::No_errors;
  }

  // Across the curve where the end points lie farther apart; v on a tie. The ends'
  // parameters on surface 1 are those of the arc, on the copy of a seam that the box holds.
  double const* const first = segments_[segment].controlPoints[0] + 3;
  double const* const last = segments_[segment].controlPoints[3] + 3;
  Interval const rangeU(std::min(first[0], last[0]), std::max(first[0], last[0]));
  Interval const rangeV(std::min(first[1], last[1]), std::max(first[1], last[1]));
  double const sizeU = rangeU.Width() * 0.5 * (a.end1.su.Magnitude() + b.end1.su.Magnitude());
  double const sizeV = rangeV.Width() * 0.5 * (a.end1.sv.Magnitude() + b.end1.sv.Magnitude());
  unsigned char const direction = sizeU > sizeV ? 0 : 1;
  Interval const& range = direction == 0 ? rangeU : rangeV;
  double parameter = range.Midpoint();
  bool usePoint = false;
  if (exact)
  {
    // Both ends on a side of an operand's limits and the middle, a point of both operands'
    // forms, beyond it: the curve runs outside the limits between the ends. The segment is
    // left out, the branch ends at one and starts again at the other.
    if (Point_BeyondSideOfEnds(geometry_, middle, a, b, tolerance))
    {
      segments_[segment].dropped = true;
      SaveSeg(segment);
      return Error::No_errors;
    }
    double const t = middle.end1.s[direction];
    double const quarter = 0.25 * (range.Max() - range.Min());
    if (t >= range.Min() + quarter && t <= range.Max() - quarter)
    {
      parameter = t;
      usePoint = true;
    }
  }
  return SplitTracingSegment(segment, parameter, direction, middle, usePoint);
}

void BezierSurfaceIntersectBezierSurface::AlignEndsAcrossSeams(double* first, double* last,
                                                               SurfSurfIsectSeg const* segment) const
{
  SurfSurfIsectSurfaceGeometry const* const operands[2] = {&geometry_->first, &geometry_->second};
  RQ::IntervalVector2D const* const boxes[2] = {segment ? &segment->box1 : nullptr,
                                                segment ? &segment->box2 : nullptr};
  for (int k = 0; k < (geometry_->twoSurfaces ? 2 : 1); ++k)
    for (int c = 0; c < 2; ++c)
    {
      if (!(c == 0 ? operands[k]->closedU : operands[k]->closedV))
        continue;
      Interval const& range = operands[k]->limits[c];
      double const period = range.Width();
      double& p = first[3 + 2 * k + c];
      double& q = last[3 + 2 * k + c];
      if (!(std::fabs(q - p) > 0.5 * period))
        continue;
      // An end outside the segment's box whose copy lies inside moves onto that copy (the
      // arc lies on the copy the box holds); otherwise the end nearer a copy of the seam
      // moves onto the other copy.
      double const seamP = std::min(p - range.Min(), range.Max() - p);
      double const seamQ = std::min(q - range.Min(), range.Max() - q);
      bool moveP = seamP <= seamQ;
      if (boxes[k])
      {
        Interval const& box = (*boxes[k])[c];
        auto const inBox = [&box](double t) { return t >= box.Min() && t <= box.Max(); };
        double const copyP = p + (q > p ? period : -period);
        double const copyQ = q + (p > q ? period : -period);
        if (!inBox(p) && inBox(copyP) && inBox(q))
          moveP = true;
        else if (!inBox(q) && inBox(copyQ) && inBox(p))
          moveP = false;
      }
      double& moved = moveP ? p : q;
      double const other = moveP ? q : p;
      moved += other > moved ? period : -period;
    }
}

double BezierSurfaceIntersectBezierSurface::SegmentDeviation(SurfSurfIsectGeometry const* geometry,
                                                             RQ::BSplineInterval const* piece, double t,
                                                             IsectProjPoint& point)
{
  Vector3D arcPoint;
  EvaluateSegment(geometry, piece, t, point, arcPoint);
  double const gap = point.distance;
  // A gap that is not a number fails every comparison against the tolerance.
  if (!(gap >= 0.0))
    return gap;
  return std::max(gap, std::max(arcPoint.Distance(point.end1.P), arcPoint.Distance(point.end2.P)));
}

bool BezierSurfaceIntersectBezierSurface::Peaks_WithinTolerance(SurfSurfIsectGeometry const* geometry,
                                                                RQ::BSplineInterval const* piece, double tolerance,
                                                                double const* deviations, int intervals)
{
  double const step = 1.0 / intervals;
  for (int j = 1; j < intervals; ++j)
  {
    double const before = deviations[j - 1], at = deviations[j], after = deviations[j + 1];
    if (!(at > 0.5 * tolerance) || at < before || at < after)
      continue;
    // The vertex of the parabola through the three samples, within a step of the middle.
    double const bend = before - 2.0 * at + after;
    double offset = bend < 0.0 ? 0.5 * (before - after) / bend : 0.0;
    offset = std::max(-0.5, std::min(0.5, offset));
    if (offset == 0.0)
      continue;
    IsectProjPoint peak;
    if (!(SegmentDeviation(geometry, piece, (j + offset) * step, peak) <= tolerance))
      return false;
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::TestSegment(SurfSurfIsectGeometry const* geometry,
                                                      RQ::BSplineInterval const* piece, double tolerance,
                                                      IsectProjPoint& middle, bool* exact)
{
  *exact = false;
  // The middle first (kept for the split), then t = 0.05, 0.1, ..., 0.95: a deviation
  // that peaks between tenths is still seen. The ends lie on both operands.
  int const intervals = 20;
  double deviations[intervals + 1] = {};
  for (int k = 0; k < intervals; ++k)
  {
    int const j = k == 0 ? intervals / 2 : k;
    if (k == intervals / 2)
      continue;
    IsectProjPoint tested;
    IsectProjPoint& point = k == 0 ? middle : tested;
    double const deviation = SegmentDeviation(geometry, piece, k == 0 ? 0.5 : 0.05 * k, point);
    // The middle's gap tells whether it is exact even where its arc point lies off.
    if (k == 0)
      *exact = point.distance <= tolerance && point.distance <= geometry->samePointTolerance;
    if (!(deviation <= tolerance))
      return false;
    deviations[j] = deviation;
  }
  // A peak between two samples may still rise beyond the tolerance (sharp humps beside a
  // curvature break of an operand, where the arc's parameters cross a knot line).
  return Peaks_WithinTolerance(geometry, piece, tolerance, deviations, intervals);
}

void BezierSurfaceIntersectBezierSurface::EvaluateSegment(SurfSurfIsectGeometry const* geometry,
                                                          RQ::BSplineInterval const* piece, double t,
                                                          IsectProjPoint& point, Vector3D& arcPoint)
{
  point = IsectProjPoint();
  double raw[ArcCoordinates];
  BezierSegment::Evaluate_Raw(piece, 0, t, raw);
  arcPoint = Vector3D(raw[0], raw[1], raw[2]);

  RQ::Surface const* const surface1 = geometry->first.surface;
  point.end1.entity = surface1;
  point.end1.s[0] = raw[3];
  point.end1.s[1] = raw[4];
  surface1->Evaluate(Vector2D(raw[3], raw[4]), point.end1.P);
  if (geometry->twoSurfaces)
  {
    RQ::Surface const* const surface2 = geometry->second.surface;
    point.end2.entity = surface2;
    point.end2.s[0] = raw[5];
    point.end2.s[1] = raw[6];
    surface2->Evaluate(Vector2D(raw[5], raw[6]), point.end2.P);
  }
  else
  {
    // The foot on the plane; CalcPtOnCurve finds its plane parameters when it is used.
    RQ::UnparameterizedPlane plane;
    Inquire_PlaneOperand(geometry, &plane);
    point.end2.entity = Inquire_SecondOperandSurface(geometry);
    plane.Project_Point(point.end1.P, point.end2.P);
  }
  point.Compute_Distance();
}

Error BezierSurfaceIntersectBezierSurface::SplitTracingSegment(int segment, double parameter, unsigned char direction,
                                                               IsectProjPoint const& point, bool usePoint)
{
  double const samePoint = geometry_->samePointTolerance;
  {
    Interval const& range = segments_[segment].box1[direction];
    if (!(parameter >= range.Min() && parameter <= range.Max()))
    {
      RQ::ErrorLogger::LogError(RQ::CharString("INTERNAL ERROR:  ") + TracePrefix +
                                "Invalid tracing split parameter!\n");
      SaveSeg(segment);
      return Error::Inaccurate_intersection;
    }
  }
  int const start = segments_[segment].start, end = segments_[segment].end;
  double const chord = points_[start].point.Distance(points_[end].point);
  if (chord < 10.0 * samePoint)
  {
    RQ::ErrorLogger::LogWarning(RQ::CharString(TracePrefix) + "Segment too short!\n" + InaccurateLine);
    SaveSeg(segment);
    return Error::Inaccurate_intersection;
  }
  int const depth = segments_[segment].depth;
  if (depth >= MaxTracingSplits ||
      (depth >= MaxTracingDepth && !(chord > std::ldexp(segments_[segment].huntedChord, -MaxTracingDepth))))
  {
    RQ::ErrorLogger::LogWarning(RQ::CharString(TracePrefix) + "Recursion overflow during tracing!\n" +
                                InaccurateLine);
    SaveSeg(segment);
    return Error::Inaccurate_intersection;
  }

  SurfSurfIsectPtOnCurve added;
  bool usable = false;
  if (usePoint)
  {
    IsectProjPoint middle = point;
    TakeSeamCopyWithinBox(geometry_, segments_[segment], &middle);
    usable = CalcPtOnCurve(geometry_, middle, &added);
  }
  // A point of both forms that does not refine onto both surfaces is sought on the
  // iso-parameter line through it instead: beside a small horn torus's centre, where the
  // torus's partials along its circles about the axis vanish, a segment from the centre's
  // strip found its middle there and the split was refused with 2079.
  if (!usable)
  {
    RQ::Array<SurfSurfIsectPtOnCurve> found;
    if (!IConstParmCrv(parameter, direction, segments_[segment].box1, segments_[segment].box2, true, &found))
    {
      SaveSeg(segment);
      return Error::Insufficient_memory;
    }
    usable = ChooseTracingSplitPoint(start, end, direction, &found, &added);
    if (!usable && !found.IsEmpty())
      usable = FindPointOnCrossingLine(segment, direction, &added);
    // A curve from one end to the other inside the box crosses every line between them.
    double const a = points_[start].end1.end.s[direction], b = points_[end].end1.end.s[direction];
    if (found.IsEmpty() && parameter > std::min(a, b) && parameter < std::max(a, b) &&
        !(usable = FindPointBeyondSegmentBox(segment, parameter, direction, &added)))
    {
      RQ::ErrorLogger::LogWarning(RQ::CharString(TracePrefix) +
                                  "No intersection point between the ends of a segment - segment dropped!\n" +
                                  "     :  Likely incomplete intersection curve!\n");
      segments_[segment].dropped = true;
      SaveSeg(segment);
      return Error::Incomplete_intersection;
    }
  }
  int existing = -1;
  if (usable && PtOnCurveAlreadyExists(&added, &existing) &&
      ChainRunsBetweenCopies(existing, start, end, samePoint, segments_, points_, segments_.Size()))
  {
    // The split lands on a point of another chain that runs between copies of the ends:
    // the segment, between points on a seam of a closed operand, traces that stretch
    // again on the seam's other copy. It is left out: the branch ends at one and starts
    // again at the other.
    segments_[segment].dropped = true;
    SaveSeg(segment);
    return Error::No_errors;
  }
  // A new point equivalent to database points only where the curve runs the other way at
  // them lies on a second stretch of curve beside them, and is added: a sphere tangent to a
  // horn torus's axis at its centre crossed the tube where it lies within 1e-6 of the axis
  // in the two arms of a narrow hairpin, 1.6e-6 apart and running opposite ways, and a
  // split of a segment of one arm found its point on that arm 1.65e-6 from a point of the
  // other and was refused with 2079.
  if (existing >= 0 && !PtOnCurveExistsRunningSameWay(&added))
    existing = -1;
  if (!usable || existing >= 0)
  {
    RQ::ErrorLogger::LogError(RQ::CharString(TracePrefix) + "Could not compute point during tracing split!\n" +
                              "     :  Likely inaccurate intersection curve!\n");
    SaveSeg(segment);
    return Error::Inaccurate_intersection;
  }

  int n = -1;
  AddPtOnCurveToDatabase(&added, &n);
  Link_SecondHalf(segment, n, &segments_, &points_);
  return Error::No_errors;
}

bool BezierSurfaceIntersectBezierSurface::FindPointBeyondSegmentBox(int segment, double parameter,
                                                                    unsigned char direction,
                                                                    SurfSurfIsectPtOnCurve* result)
{
  SurfSurfIsectSeg& seg = segments_[segment];
  short const along = direction == 0 ? 1 : 0;
  bool const closed = along == 0 ? geometry_->first.closedU : geometry_->first.closedV;
  RQ::IntervalVector2D wider = seg.box1;
  wider[along] = geometry_->first.limits[along];
  RQ::Array<SurfSurfIsectPtOnCurve> found;
  if (!IConstParmCrv(parameter, direction, wider, seg.box2, true, &found))
    return false;
  SurfSurfIsectPtOnCurve candidate;
  if (!FindClosestPointToBranch(seg.start, seg.end, &found, &candidate))
    return false;
  if (!LiesOnCurveOfChord(points_[seg.start].point, points_[seg.end].point, candidate.point))
    return false;
  double const t = candidate.end1.end.s[along];
  // On a closed surface a point nearer the box across the seam than within the range lies
  // on the curve's far side of the seam. Where both ends lie on the seam and the box reaches
  // it, the segment was paired in the box on the wrong side (the curve crosses the seam at
  // its ends and touches it between them from the other side): its box moves across, onto
  // the copy of the seam beside the point, where the arc then lies. Otherwise the point
  // lies on the curve's other copy, which another segment traces.
  if (closed)
  {
    Interval const& range = geometry_->first.limits[along];
    Interval const& box = seg.box1[along];
    double const period = range.Width();
    double const within = t < box.Min() ? box.Min() - t : std::max(0.0, t - box.Max());
    double const wrapped = t < box.Min() ? (t + period) - box.Max() : box.Min() - (t - period);
    if (wrapped < within)
    {
      if (!SegmentEndsOnSeamOfBox(segment, along, t < box.Min()))
        return false;
      seg.box1[along] = t < box.Min() ? Interval(range.Min(), t) : Interval(t, range.Max());
      *result = candidate;
      return true;
    }
  }
  seg.box1[along] = Interval(std::min(seg.box1[along].Min(), t), std::max(seg.box1[along].Max(), t));
  *result = candidate;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::SegmentEndsOnSeamOfBox(int segment, short along, bool atMax) const
{
  SurfSurfIsectSeg const& seg = segments_[segment];
  Interval const& range = geometry_->first.limits[along];
  Interval const& box = seg.box1[along];
  double const kt = geometry_->first.knotTolerance;
  auto const onSeam = [&range, kt](double s) {
    return std::fabs(s - range.Min()) <= kt || std::fabs(s - range.Max()) <= kt;
  };
  return onSeam(points_[seg.start].end1.end.s[along]) && onSeam(points_[seg.end].end1.end.s[along]) &&
         (atMax ? box.Max() >= range.Max() - kt : box.Min() <= range.Min() + kt);
}

bool BezierSurfaceIntersectBezierSurface::FindPointOnCrossingLine(int segment, unsigned char direction,
                                                                  SurfSurfIsectPtOnCurve* result)
{
  SurfSurfIsectSeg const& seg = segments_[segment];
  unsigned char const across = direction == 0 ? 1 : 0;
  double size = 0.0;
  Interval const between = Determine2PtSplitRange(seg.start, seg.end, across, &size);
  double const line = between.Midpoint();
  Interval const& range = seg.box1[across];
  if (!(line > between.Min() && line < between.Max() && line >= range.Min() && line <= range.Max()))
    return false;
  RQ::Array<SurfSurfIsectPtOnCurve> found;
  SurfSurfIsectPtOnCurve candidate;
  if (!IConstParmCrv(line, across, seg.box1, seg.box2, true, &found) ||
      !FindClosestPointToBranch(seg.start, seg.end, &found, &candidate) ||
      !LiesOnCurveOfChord(points_[seg.start].point, points_[seg.end].point, candidate.point))
    return false;
  *result = candidate;
  return true;
}

bool BezierSurfaceIntersectBezierSurface::FindClosestPointToBranch(int start, int end,
                                                                   RQ::Array<SurfSurfIsectPtOnCurve> const* candidates,
                                                                   SurfSurfIsectPtOnCurve* result) const
{
  Vector3D const& origin = points_[start].point;
  Vector3D d = points_[end].point;
  d -= origin;
  int const best =
    NearestToLine(origin, d, *candidates, [&d](SurfSurfIsectPtOnCurve const& c) { return c.tangent.DotProduct(d) > 0.0; });
  if (best < 0)
    return false;
  *result = (*candidates)[best];
  return true;
}

bool BezierSurfaceIntersectBezierSurface::Inquire_WayTowardsEnd(int start, int end, unsigned char direction,
                                                                double* towards) const
{
  *towards = points_[end].end1.end.s[direction] - points_[start].end1.end.s[direction];
  Interval const& range = geometry_->first.limits[direction];
  bool const closed = direction == 0 ? geometry_->first.closedU : geometry_->first.closedV;
  // Ends on the two copies of a seam tell nothing of the way from one to the other.
  return *towards != 0.0 && !(closed && std::fabs(*towards) > 0.5 * range.Width());
}

bool BezierSurfaceIntersectBezierSurface::ChooseTracingSplitPoint(int start, int end, unsigned char direction,
                                                                  RQ::Array<SurfSurfIsectPtOnCurve> const* candidates,
                                                                  SurfSurfIsectPtOnCurve* result) const
{
  SurfSurfIsectPtOnCurve forward;
  bool const found = FindClosestPointToBranch(start, end, candidates, &forward);
  double towards = 0.0;
  auto const headsTowardsEnd = [direction, &towards](SurfSurfIsectPtOnCurve const& c) {
    return c.end1.parameterDirection[direction] * towards > 0.0;
  };
  if (Inquire_WayTowardsEnd(start, end, direction, &towards) && !(found && headsTowardsEnd(forward)))
  {
    // The crossings of the curve from start to end head from the start's side of the
    // line to the end's; of those, the one nearest the line through the two points.
    Vector3D const& origin = points_[start].point;
    Vector3D d = points_[end].point;
    d -= origin;
    int const best = NearestToLine(origin, d, *candidates, headsTowardsEnd);
    if (best >= 0)
    {
      *result = (*candidates)[best];
      return true;
    }
  }
  if (found)
    *result = forward;
  return found;
}
