// BezierSurfaceIntersectBezierSurface: the creases of a general sheet as surface 2 (its
// knot lines where the partials jump). A curve crossing one turns there, running along
// N1 x N2 of each piece beside it, and across it the sheet's signed distance over surface
// 1 has a kink. The points where the creases meet surface 1 are found before the hunt; a
// box holding one is split through it along the line of surface 1 that the curve crosses
// there, or, at a corner so sharp that no such line parts its branches, joined through it
// or split beside it.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Surface.h"

#include "SurfSurfIsectSheetSide.h"
#include "SurfSurfIsectSplit.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The least sine of the angle between a branch at a crossing of a crease and the line
// of surface 1 that the crossing is split along.
constexpr double MinCrossingSine = 0.25;

// The direction t in 3-D over the surface with partials Su, Sv, as (du, dv); false where
// the partials are parallel.
bool ParameterDirection(RQ::Vector3D const& Su, RQ::Vector3D const& Sv, RQ::Vector3D const& t, double* du, double* dv)
{
  double const a = Su.DotProduct(Su), b = Su.DotProduct(Sv), c = Sv.DotProduct(Sv);
  double const det = a * c - b * b;
  if (!(det > 1e-24 * a * c))
    return false;
  double const p = Su.DotProduct(t), q = Sv.DotProduct(t);
  *du = (c * p - b * q) / det;
  *dv = (a * q - b * p) / det;
  return true;
}

// Whether the point of surface 1 at uv, where its partials are `speed` long, lies inside the
// box farther than `margin` from its sides in 3-D (to first order).
bool LiesInsideBox(RQ::Vector2D const& uv, double const speed[2], RQ::IntervalVector2D const& box, double margin)
{
  for (int d = 0; d < 2; ++d)
    if (!(std::min(uv[d] - box[d].Min(), box[d].Max() - uv[d]) * speed[d] > margin))
      return false;
  return true;
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::CreasePiecesAt(SurfSurfIsectPtOnCurve const& p, unsigned char dir,
                                                         double crease, SurfSurfIsectCreasePiece pieces[2]) const
{
  RQ::Surface const* const surface2 = geometry_->second.surface;
  if (!surface2)
    return false;
  double const nudge = std::max(geometry_->second.knotTolerance, 1e-9 * geometry_->second.naturalLimits[dir].Width());
  double const speed[2] = {p.end1.su.Magnitude(), p.end1.sv.Magnitude()};
  for (int side = 0; side < 2; ++side)
  {
    SurfSurfIsectCreasePiece& piece = pieces[side];
    Vector2D st(p.end2.end.s[0], p.end2.end.s[1]);
    st[dir] = crease + (side == 0 ? -nudge : nudge);
    Vector3D T;
    if (surface2->Evaluate_Normal(st, T, piece.su, piece.sv, piece.normal) != RQ::Error::No_errors)
      return false;
    Vector3D const t = p.end1.normal.CrossProduct(piece.normal);
    double du = 0.0, dv = 0.0, ds = 0.0, dt = 0.0;
    if (!ParameterDirection(p.end1.su, p.end1.sv, t, &du, &dv) || !ParameterDirection(piece.su, piece.sv, t, &ds, &dt))
      return false;
    // The branch on the piece leaves the point along t where t runs into the piece, away
    // from the crease; else the curve arrives along t, and its branch lies back along -t.
    double const into = (dir == 0 ? ds : dt) * (side == 0 ? -1.0 : 1.0);
    piece.leaving = into >= 0.0;
    double const sense = piece.leaving ? 1.0 : -1.0;
    piece.branch = Vector2D(sense * du * speed[0], sense * dv * speed[1]);
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::FindSheetCreaseCrossings()
{
  sheetCreaseCrossings_.Clear();
  sheetCreaseCorners_.Clear();
  SurfSurfIsectSheetSide const* const sheet = geometry_->secondSheet;
  if (!sheet || !sheet->Creased())
    return true;
  for (unsigned char dir = 0; dir < 2; ++dir)
    for (double const crease : sheet->Creases(dir))
    {
      RQ::Array<SurfSurfIsectPtOnCurve> found;
      if (!IConstParmCrv(crease, dir, geometry_->first.limits, geometry_->second.limits, false, &found))
        return false;
      for (SurfSurfIsectPtOnCurve const& p : found)
      {
        SurfSurfIsectCreaseCrossing crossing;
        if (!CrossedLineAtCrease(p, dir, crease, &crossing.direction))
        {
          SurfSurfIsectCreaseCorner corner;
          if (CreaseCornerEnds(p, dir, crease, &corner))
            sheetCreaseCorners_.Append(corner);
          continue;
        }
        crossing.uv = RQ::Vector2D(p.end1.end.s[0], p.end1.end.s[1]);
        crossing.speed[0] = p.end1.su.Magnitude();
        crossing.speed[1] = p.end1.sv.Magnitude();
        sheetCreaseCrossings_.Append(crossing);
      }
    }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::CrossedLineAtCrease(SurfSurfIsectPtOnCurve const& p, unsigned char dir,
                                                              double crease, unsigned char* direction) const
{
  SurfSurfIsectCreasePiece pieces[2];
  if (!CreasePiecesAt(p, dir, crease, pieces))
    return false;
  // A line is crossed where the two branches leave the point to its two sides, each at a
  // fair angle to it. A line that nearly holds a branch fixes where it meets that branch
  // only to the tolerance over the sine of their angle: split through a point 3.5 degrees
  // from a branch, the line met the point again on the other piece, three tolerances off,
  // and the pairs beside it went wrong. Such a point is taken as a sharp corner, which no
  // split passes through.
  double const lengths[2] = {pieces[0].branch.Magnitude(), pieces[1].branch.Magnitude()};
  if (!(lengths[0] > 0.0 && lengths[1] > 0.0))
    return false;
  double best = MinCrossingSine;
  bool crossed = false;
  for (unsigned char d = 0; d < 2; ++d)
  {
    double const a = pieces[0].branch[d] / lengths[0], b = pieces[1].branch[d] / lengths[1];
    double const sine = a * b < 0.0 ? std::min(std::fabs(a), std::fabs(b)) : 0.0;
    if (sine > best)
    {
      best = sine;
      *direction = d;
      crossed = true;
    }
  }
  return crossed;
}

bool BezierSurfaceIntersectBezierSurface::SplitThroughSheetCreaseCrossing(SurfSurfIsectInterval const* interval,
                                                                          double* parameter,
                                                                          unsigned char* direction) const
{
  double const margin = StubSegmentLength * geometry_->samePointTolerance;
  for (SurfSurfIsectCreaseCrossing const& c : sheetCreaseCrossings_)
    if (LiesInsideBox(c.uv, c.speed, interval->box1, margin))
    {
      *direction = c.direction;
      *parameter = c.uv[c.direction];
      return true;
    }
  return false;
}

int BezierSurfaceIntersectBezierSurface::SheetCornersInside(SurfSurfIsectInterval const* interval, int* first,
                                                            int* second) const
{
  double const margin = StubSegmentLength * geometry_->samePointTolerance;
  int count = 0;
  for (int k = 0; k < sheetCreaseCorners_.Size(); ++k)
  {
    SurfSurfIsectPtOnCurveEnd const& end = sheetCreaseCorners_[k].arriving.end1;
    double const speed[2] = {end.su.Magnitude(), end.sv.Magnitude()};
    if (!LiesInsideBox(RQ::Vector2D(end.end.s[0], end.end.s[1]), speed, interval->box1, margin))
      continue;
    if (count == 0)
      *first = k;
    else if (count == 1)
      *second = k;
    ++count;
  }
  return count;
}

bool BezierSurfaceIntersectBezierSurface::PairThroughSheetCorner(int n, int corner)
{
  SurfSurfIsectInterval const& interval = intervals_[n];
  SurfSurfIsectPtInInterval const& a = interval.points[0];
  SurfSurfIsectPtInInterval const& b = interval.points[1];
  bool const forward = a.canStart && b.canEnd;
  bool const backward = b.canStart && a.canEnd;
  if (forward == backward)
    return false;
  int const start = forward ? a.point : b.point;
  int const end = forward ? b.point : a.point;
  double across = 0.0;
  unsigned char acrossDirection = 0;
  if (points_[start].outgoingSegment >= 0 || points_[end].incomingSegment >= 0 ||
      PairRunsOutsideBox(&interval, start, end, &across, &acrossDirection) ||
      PairWindsInLargeBox(&interval, start, end, &across, &acrossDirection))
    return false;
  int const arriving = points_.Size(), leaving = arriving + 1;
  points_.Append(sheetCreaseCorners_[corner].arriving);
  points_.Append(sheetCreaseCorners_[corner].leaving);
  if (!GeometricCandidateIntervalForTracing(start, arriving, interval.box1) ||
      !GeometricCandidateIntervalForTracing(leaving, end, interval.box1))
  {
    points_.Resize(arriving);
    return false;
  }
  int first = -1, second = -1;
  CreateSeg(start, arriving, &first);
  CreateSeg(leaving, end, &second);
  for (int const s : {first, second})
  {
    segments_[s].box1 = interval.box1;
    segments_[s].box2 = interval.box2;
  }
  // One joint: the branch goes on from the arriving end along the leaving one.
  points_[arriving].outgoingSegment = second;
  points_[leaving].incomingSegment = first;
  DeleteInterval(n);
  return true;
}

void BezierSurfaceIntersectBezierSurface::SplitBesideSheetCorner(SurfSurfIsectInterval const* interval, int corner,
                                                                 int other, double* parameter,
                                                                 unsigned char* direction) const
{
  SurfSurfIsectPtOnCurveEnd const& end = sheetCreaseCorners_[corner].arriving.end1;
  double const speed[2] = {end.su.Magnitude(), end.sv.Magnitude()};
  RQ::IntervalVector2D const& box = interval->box1;
  if (other >= 0)
  {
    // Between the two corners, across the direction in which they lie farther apart.
    SurfSurfIsectPtOnCurveEnd const& next = sheetCreaseCorners_[other].arriving.end1;
    double const apart[2] = {std::fabs(next.end.s[0] - end.end.s[0]) * speed[0],
                             std::fabs(next.end.s[1] - end.end.s[1]) * speed[1]};
    *direction = apart[0] >= apart[1] ? 0 : 1;
    *parameter = 0.5 * (end.end.s[*direction] + next.end.s[*direction]);
    return;
  }
  *direction = box.U().Width() * speed[0] >= box.V().Width() * speed[1] ? 0 : 1;
  Interval const& range = box[*direction];
  double const at = end.end.s[*direction];
  double split = range.Midpoint();
  if (std::fabs(split - at) * speed[*direction] <= StubSegmentLength * geometry_->samePointTolerance)
    split = at - range.Min() > range.Max() - at ? 0.5 * (range.Min() + at) : 0.5 * (at + range.Max());
  *parameter = split;
}

bool BezierSurfaceIntersectBezierSurface::SheetPieceSeenFromBox(SurfSurfIsectPtOnCurve const& seen,
                                                                IntervalVector2D const& box1,
                                                                SurfSurfIsectPtOnCurveEnd* end2) const
{
  double const same = geometry_->samePointTolerance;
  double const speed[2] = {seen.end1.su.Magnitude(), seen.end1.sv.Magnitude()};
  // Whether a branch leaving the point along `branch` runs into the box from each of its
  // sides that the point lies on (and there is one).
  auto const intoBox = [&](Vector2D const& branch) {
    bool onSide = false;
    for (int d = 0; d < 2; ++d)
    {
      double const t = seen.end1.end.s[d];
      if ((t - box1[d].Min()) * speed[d] <= same)
      {
        onSide = true;
        if (!(branch[d] > 0.0))
          return false;
      }
      if ((box1[d].Max() - t) * speed[d] <= same)
      {
        onSide = true;
        if (!(branch[d] < 0.0))
          return false;
      }
    }
    return onSide;
  };
  unsigned char dir = 0;
  double crease = 0.0;
  SurfSurfIsectCreasePiece pieces[2];
  if (!geometry_->secondSheet->CreaseAt(Vector2D(seen.end2.end.s[0], seen.end2.end.s[1]),
                                        geometry_->second.knotTolerance, &dir, &crease) ||
      !CreasePiecesAt(seen, dir, crease, pieces))
    return false;
  bool const into[2] = {intoBox(pieces[0].branch), intoBox(pieces[1].branch)};
  if (into[0] == into[1])
    return false;
  SurfSurfIsectCreasePiece const& piece = pieces[into[0] ? 0 : 1];
  end2->su = piece.su;
  end2->sv = piece.sv;
  end2->normal = piece.normal;
  return true;
}
