// BezierSurfaceIntersectBezierSurface: the curve output. Each branch becomes one raw
// curve: a cubic Bezier-form 3-D curve and a Bezier-form curve in the parameter space of
// each surface operand, one piece per traced segment, on one knot vector on [0, 1] whose
// spans keep the speed in surface 1's parameter space continuous at the joints.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <initializer_list>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/Surface.h"

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

constexpr int Degree = 3;

// A new empty cubic Bezier-form curve of `pieces` pieces; null when it cannot be made.
BSplineCurve* Make_Curve(int pieces, unsigned char coordinates, bool parameterSpace)
{
  BSplineCurve* curve = nullptr;
  if (BSplineCurve::Create_Bezier(&curve, pieces + 1, Degree, coordinates, false, parameterSpace) !=
      Error::No_errors)
    return nullptr;
  return curve;
}

void Delete_Curves(std::initializer_list<BSplineCurve*> curves)
{
  for (BSplineCurve* c : curves)
    if (c)
      c->Delete();
}

} // namespace

namespace
{

// The 3-D point of a traced arc (Bernstein cubic, coordinates 0 to 2) at t.
RQ::Vector3D ArcPoint(double const (&cp)[4][7], double t)
{
  double const s = 1.0 - t;
  double const b[4] = {s * s * s, 3.0 * s * s * t, 3.0 * s * t * t, t * t * t};
  double x[3] = {0.0, 0.0, 0.0};
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 3; ++c)
      x[c] += b[j] * cp[j][c];
  return RQ::Vector3D(x[0], x[1], x[2]);
}

// Samples of an arc for the nearness test of DropDuplicatedOpenBranches, and the most
// work that one call does.
constexpr int ArcSamples = 16;
constexpr long MaxDuplicateWork = 1000000;
constexpr std::size_t MaxDuplicateCandidates = 16;

// A box in 3-D about an arc's control points (which hold the arc), grown by pad.
struct ArcBox
{
  double lo[3] = {1e300, 1e300, 1e300};
  double hi[3] = {-1e300, -1e300, -1e300};
  void Unite(ArcBox const& b)
  {
    for (int c = 0; c < 3; ++c)
    {
      lo[c] = std::min(lo[c], b.lo[c]);
      hi[c] = std::max(hi[c], b.hi[c]);
    }
  }
  bool Overlaps(ArcBox const& b) const
  {
    for (int c = 0; c < 3; ++c)
      if (lo[c] > b.hi[c] || b.lo[c] > hi[c])
        return false;
    return true;
  }
  bool Holds(RQ::Vector3D const& p) const
  {
    for (int c = 0; c < 3; ++c)
      if (p[c] < lo[c] || p[c] > hi[c])
        return false;
    return true;
  }
};

ArcBox BoxOfArc(double const (&cp)[4][7], double pad)
{
  ArcBox box;
  for (int j = 0; j < 4; ++j)
    for (int c = 0; c < 3; ++c)
    {
      box.lo[c] = std::min(box.lo[c], cp[j][c] - pad);
      box.hi[c] = std::max(box.hi[c], cp[j][c] + pad);
    }
  return box;
}

// The distance of p from the arc's polyline of ArcSamples spans.
double DistanceToArc(double const (&cp)[4][7], RQ::Vector3D const& p)
{
  double nearest = 1e300;
  RQ::Vector3D a = ArcPoint(cp, 0.0), foot;
  for (int k = 1; k <= ArcSamples; ++k)
  {
    RQ::Vector3D const b = ArcPoint(cp, static_cast<double>(k) / ArcSamples);
    nearest = std::min(nearest, RQ::Vector3D::BoundedProjectPoint(a, b, p, foot, nullptr));
    a = b;
  }
  return nearest;
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::OpenBranchEndsInside(SurfSurfIsectBranch const& branch) const
{
  if (branch.closed || branch.first < 0)
    return false;
  int last = branch.first;
  for (int guard = 0; segments_[last].next >= 0 && guard <= segments_.Size(); ++guard)
    last = segments_[last].next;
  SurfSurfIsectPtOnCurve const& head = points_[segments_[branch.first].start];
  SurfSurfIsectPtOnCurve const& tail = points_[segments_[last].end];
  return head.end1.sideClass.sides == 0 && tail.end1.sideClass.sides == 0 &&
         head.incomingSegment == SurfSurfIsectPtOnCurve::Unpaired &&
         tail.outgoingSegment == SurfSurfIsectPtOnCurve::Unpaired;
}

void BezierSurfaceIntersectBezierSurface::DropDuplicatedOpenBranches(double tolerance)
{
  // Nearer than this to another branch's arcs, a point lies on that branch: both lie
  // within the tolerance of the two surfaces, which cross there at a fair angle.
  double const near = 4.0 * tolerance;
  std::vector<int> candidates;
  for (int b = 0; b < branches_.Size(); ++b)
    if (OpenBranchEndsInside(branches_[b]))
      candidates.push_back(b);
  // Where the surfaces nearly touch over a region the hunt leaves many short branches side
  // by side, ending inside: that is not a grazing crossing, and they are kept as they are.
  // Past MaxDuplicateWork steps (a box test is one, a distance to an arc ArcSamples) the
  // rest are kept too.
  if (candidates.empty() || candidates.size() > MaxDuplicateCandidates)
    return;
  long budget = MaxDuplicateWork;
  std::vector<ArcBox> boxes;
  for (int s = 0; s < segments_.Size(); ++s)
    boxes.push_back(BoxOfArc(segments_[s].controlPoints, near));
  for (int b : candidates)
  {
    if (budget <= 0)
      break;
    std::vector<int> own;
    ArcBox reach;
    for (int s = branches_[b].first, guard = 0; s >= 0 && guard <= segments_.Size(); s = segments_[s].next, ++guard)
    {
      own.push_back(s);
      reach.Unite(boxes[static_cast<std::size_t>(s)]);
    }
    // The arcs of the other branches that come near this one.
    std::vector<int> others;
    budget -= segments_.Size();
    for (int s = 0; s < segments_.Size(); ++s)
      if (segments_[s].branch != b && segments_[s].branch >= 0 && !segments_[s].dropped &&
          boxes[static_cast<std::size_t>(s)].Overlaps(reach))
        others.push_back(s);
    bool duplicated = !others.empty();
    for (std::size_t i = 0; i < own.size() && duplicated; ++i)
      for (int k = 0; k <= ArcSamples && duplicated; ++k)
      {
        RQ::Vector3D const p = ArcPoint(segments_[own[i]].controlPoints, static_cast<double>(k) / ArcSamples);
        duplicated = false;
        for (std::size_t o = 0; o < others.size() && !duplicated && budget > 0; ++o)
          if (boxes[static_cast<std::size_t>(others[o])].Holds(p))
          {
            budget -= ArcSamples;
            duplicated = DistanceToArc(segments_[others[o]].controlPoints, p) <= near;
          }
      }
    if (duplicated)
      for (int s : own)
        segments_[s].dropped = true;
  }
}

namespace
{

RQ::Vector3D ControlPoint(double const (&cp)[4][7], int j)
{
  return RQ::Vector3D(cp[j][0], cp[j][1], cp[j][2]);
}

// The segments of a branch in the order of its walk from its first one; `closed` is set to
// whether the walk came back to that segment (a loop).
std::vector<int> WalkOfBranch(RQ::Array<SurfSurfIsectSeg> const& segments, SurfSurfIsectBranch const& branch,
                              bool* closed)
{
  std::vector<int> walk;
  int s = branch.first;
  do
  {
    walk.push_back(s);
    s = segments[s].next;
  } while (s >= 0 && s != branch.first && walk.size() <= static_cast<std::size_t>(segments.Size()));
  *closed = s == branch.first;
  return walk;
}

// The share of the farthest joint's distance from a curve's end within which a later joint
// counts as come back: the curve turned round between them.
constexpr double DetourReturnShare = 0.5;

// The index in `run` (counted from its end when `fromEnd`) of the last segment of a detour
// at the run's start (or end), as DropDetoursAtCurveEnds takes it, or -1.
int DetourAtRunEnd(RQ::Array<SurfSurfIsectSeg> const& segments, std::vector<int> const& run, bool fromEnd,
                   double tolerance)
{
  std::size_t const n = run.size();
  if (n < 2)
    return -1;
  auto const at = [&](std::size_t i) -> double const(&)[4][7] {
    return segments[run[fromEnd ? n - 1 - i : i]].controlPoints;
  };
  // The end of the curve, and each joint taken from it inwards.
  RQ::Vector3D const end = ControlPoint(at(0), fromEnd ? 3 : 0);
  double farthest = 0.0, least = 0.0;
  int detour = -1;
  for (std::size_t i = 0; i + 1 < n; ++i)
  {
    for (int j = 0; j < 4; ++j)
      if (!(ControlPoint(at(i), j).Distance(end) <= tolerance))
        return detour;
    double const d = ControlPoint(at(i), fromEnd ? 0 : 3).Distance(end);
    farthest = std::max(farthest, d);
    if (d < DetourReturnShare * farthest && (detour < 0 || d < least))
    {
      detour = static_cast<int>(i);
      least = d;
    }
  }
  return detour;
}

} // namespace

void BezierSurfaceIntersectBezierSurface::DropDetoursAtCurveEnds(double tolerance)
{
  for (SurfSurfIsectBranch const& branch : branches_)
  {
    bool closed = false;
    std::vector<int> const walk = WalkOfBranch(segments_, branch, &closed);
    std::size_t const n = walk.size();
    // The runs of segments that become one curve each (as CreateCurvesFromBranches cuts
    // the walk): a loop with no cut has no end.
    auto const cutAfter = [&](std::size_t k) {
      if (k + 1 == n && !closed)
        return true;
      int const after = walk[(k + 1) % n];
      return segments_[walk[k]].dropped || segments_[after].dropped || SeamJointAfter(walk[k], after);
    };
    std::size_t first = 0;
    bool cut = !closed;
    for (std::size_t k = 0; k < n && !cut; ++k)
      if (cutAfter(k))
      {
        cut = true;
        first = (k + 1) % n;
      }
    if (!cut)
      continue;
    std::vector<int> run;
    for (std::size_t m = 0; m < n; ++m)
    {
      std::size_t const k = (first + m) % n;
      if (!segments_[walk[k]].dropped)
        run.push_back(walk[k]);
      if (!cutAfter(k))
        continue;
      for (bool const fromEnd : {false, true})
      {
        int const detour = DetourAtRunEnd(segments_, run, fromEnd, tolerance);
        for (int i = 0; i <= detour; ++i)
        {
          auto const at = fromEnd ? run.end() - 1 : run.begin();
          segments_[*at].dropped = true;
          run.erase(at);
        }
      }
      run.clear();
    }
  }
}

bool BezierSurfaceIntersectBezierSurface::CreateCurvesFromBranches(RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  curves->Clear();
  for (SurfSurfIsectBranch const& branch : branches_)
  {
    // The walk of the branch; a loop is walked from a dropped segment when it has one, so
    // that each run of kept segments is one piece of the walk.
    bool closed = false;
    std::vector<int> walk = WalkOfBranch(segments_, branch, &closed);
    // The joints after which the walk is cut: the end of the walk, and where the branch
    // goes on across a seam (its neighbouring arcs lie on the two copies).
    auto const jumpsAfter = [&](std::size_t k) {
      return k + 1 < walk.size() ? SeamJointAfter(walk[k], walk[k + 1])
                                 : closed && SeamJointAfter(walk[k], walk.front());
    };
    auto cut = std::find_if(walk.begin(), walk.end(), [this](int k) { return segments_[k].dropped; });
    bool jumps = false;
    std::size_t jump = 0;
    for (std::size_t k = 0; k < walk.size() && !jumps; ++k)
      if (jumpsAfter(k))
      {
        jumps = true;
        jump = k;
      }
    if (cut == walk.end() && !jumps)
    {
      if (!CreateCurveFromBranch(branch.first, curves))
        return false;
      continue;
    }
    if (closed)
      std::rotate(walk.begin(), cut != walk.end() ? cut : walk.begin() + static_cast<std::ptrdiff_t>((jump + 1) % walk.size()),
                  walk.end());
    for (std::size_t k = 0; k < walk.size();)
    {
      if (segments_[walk[k]].dropped)
      {
        ++k;
        continue;
      }
      std::size_t run = k;
      while (run < walk.size() && !segments_[walk[run]].dropped)
      {
        ++run;
        if (jumps && jumpsAfter(run - 1))
          break;
      }
      if (!CreateCurveFromSegments(walk[k], static_cast<int>(run - k), curves))
        return false;
      k = run;
    }
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::SeamJointAfter(int segment, int next) const
{
  double const (&a)[4][7] = segments_[segment].controlPoints;
  double const (&b)[4][7] = segments_[next].controlPoints;
  SurfSurfIsectSurfaceGeometry const* const operands[2] = {&geometry_->first, &geometry_->second};
  for (int k = 0; k < (geometry_->twoSurfaces ? 2 : 1); ++k)
    for (int c = 0; c < 2; ++c)
      if ((c == 0 ? operands[k]->closedU : operands[k]->closedV) &&
          std::fabs(a[3][3 + 2 * k + c] - b[0][3 + 2 * k + c]) > 0.5 * operands[k]->limits[c].Width())
        return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::CreateCurveFromBranch(int segment, RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  return CreateCurveFromSegments(segment, BranchLength(segment), curves);
}

bool BezierSurfaceIntersectBezierSurface::CreateCurveFromSegments(int segment, int pieces,
                                                                  RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  bool const twoSurfaces = geometry_->twoSurfaces;
  BSplineCurve* curve3D = Make_Curve(pieces, 3, false);
  BSplineCurve* curveA = Make_Curve(pieces, 2, true);
  BSplineCurve* curveB = twoSurfaces ? Make_Curve(pieces, 2, true) : nullptr;
  if (!curve3D || !curveA || (twoSurfaces && !curveB))
  {
    Delete_Curves({curve3D, curveA, curveB});
    return false;
  }

  // Piece k holds segment k of the walk; neighbouring pieces share their joint point.
  int s = segment;
  for (int k = 0; k < pieces; ++k)
  {
    double const (&cp)[4][7] = segments_[s].controlPoints;
    for (int j = 0; j < 4; ++j)
    {
      int const index = Degree * k + j;
      curve3D->bsplineData.Assign_ControlPoint(index, 0, &cp[j][0]);
      curveA->bsplineData.Assign_ControlPoint(index, 0, &cp[j][3]);
      if (curveB)
        curveB->bsplineData.Assign_ControlPoint(index, 0, &cp[j][5]);
    }
    s = segments_[s].next;
    if (s < 0 || s == segment)
      break;
  }

  if (ComputeKnotVector(curveA) != Error::No_errors)
  {
    Delete_Curves({curve3D, curveA, curveB});
    return false;
  }
  for (int i = 0; i <= pieces; ++i)
  {
    double const knot = curveA->bsplineData.Inquire_Knot(i, 0);
    curve3D->bsplineData.Assign_Knot(i, 0, knot);
    if (curveB)
      curveB->bsplineData.Assign_Knot(i, 0, knot);
  }

  RQ::RawIsectProjCurve record;
  record.geometryA = geometry_->first.surface;
  record.curveA = curveA;
  record.geometryB = Inquire_SecondOperandSurface(geometry_);
  record.curveB = curveB;
  record.curve3D = curve3D;
  curves->Append(record);
  return true;
}

namespace
{

// How far the span that the speeds give may differ from the one that the pieces' lengths
// give before the lengths are taken instead.
double const MaxSpanToChordFactor = 1000.0;

// The length of a piece's control polygon (its Bezier points, made affine).
double PolygonLength(RQ::BSplineInterval const* piece)
{
  double length = 0.0;
  Vector3D previous(0.0, 0.0, 0.0);
  for (int k = 0; k <= Degree; ++k)
  {
    Vector4D stored;
    BezierSurfaceIntersectBezierSurface::Get4DIntCP(piece, k, stored);
    double const w = stored[3] != 0.0 ? stored[3] : 1.0;
    Vector3D const point(stored[0] / w, stored[1] / w, stored[2] / w);
    if (k > 0)
      length += point.Distance(previous);
    previous = point;
  }
  return length;
}

// The span of the piece after a joint: `speeds`, the span that keeps the speed continuous
// there (or 1 where a speed vanishes), unless it lies more than MaxSpanToChordFactor off
// the span that keeps the speed along the pieces' lengths continuous (the span before
// times the ratio of the lengths after and before). A piece far shorter than its
// neighbours (a stretch that barely moves, left by a hunt split down to tiny boxes) has
// end speeds unrelated to its length; the ratio across it, or the step by 1 where its
// speed vanishes, put the rest of the curve on a parameter speed up to 1e7 times that of
// the part before it, and a fit along the curve then needed pieces narrower than its
// parameters resolve. Where the lengths cannot tell (either is 0), the speeds' span stands.
double Span_WithinChordBound(double speeds, double spanBefore, double lengthBefore, double lengthAfter)
{
  if (!(lengthBefore > 0.0) || !(lengthAfter > 0.0))
    return speeds;
  double const chords = spanBefore * (lengthAfter / lengthBefore);
  if (!std::isfinite(chords) || !(chords > 0.0))
    return speeds;
  if (speeds > MaxSpanToChordFactor * chords || chords > MaxSpanToChordFactor * speeds)
    return chords;
  return speeds;
}

// The least share of the parameter range that the speeds' spans may leave a piece, as a
// fraction of its share of the pieces' lengths, before the spans follow the lengths.
double const MinSpanToLengthShare = 0.01;

// Where the speeds' spans squeeze a piece into a share of the parameter range less than
// MinSpanToLengthShare of its share of the pieces' control polygon lengths, every span
// follows its piece's length instead (a piece of no length takes a millionth of the mean).
// The speeds ask for a step as large as the ratio of the partials of surface 1 wherever the
// curve turns from one of its parameters to the other: a hairpin 0.005 long beside a seam of
// a cylinder 196 in radius, which runs up its line and back, took up 1e-9 of the range at a
// step of 800 times at its tip, and the fit of the curve's projection, which samples the
// range no finer than that, was refused with 2054 and the curve lost.
void Respan_WhereSqueezed(RQ::BSpline& spline, std::vector<double> const& lengths)
{
  int const pieces = static_cast<int>(lengths.size());
  double total = 0.0;
  for (double length : lengths)
    total += length;
  double const range = spline.Inquire_Knot(pieces, 0) - spline.Inquire_Knot(0, 0);
  if (!(total > 0.0) || !std::isfinite(total) || !(range > 0.0))
    return;
  bool squeezed = false;
  for (int i = 0; i < pieces && !squeezed; ++i)
  {
    double const span = spline.Inquire_Knot(i + 1, 0) - spline.Inquire_Knot(i, 0);
    squeezed = span / range < MinSpanToLengthShare * (lengths[i] / total);
  }
  if (!squeezed)
    return;
  double const least = 1e-6 * total / pieces;
  for (int i = 0; i < pieces; ++i)
    spline.Assign_Knot(i + 1, 0, spline.Inquire_Knot(i, 0) + std::max(lengths[i], least));
}

} // namespace

Error BezierSurfaceIntersectBezierSurface::ComputeKnotVector(BSplineCurve* curve)
{
  RQ::BSpline& spline = curve->bsplineData;
  int const pieces = spline.numKnots[0] - 1;
  for (int i = 0; i <= pieces; ++i)
    spline.Assign_Knot(i, 0, static_cast<double>(i));

  // The pieces' lengths, which the knots leave as they are.
  std::vector<double> lengths(static_cast<std::size_t>(pieces));
  for (int i = 0; i < pieces; ++i)
    lengths[i] = PolygonLength(spline.Inquire_Interval(i));
  double const eps = RQ::Tolerance::DivideByZero_;
  for (int i = 1; i < pieces; ++i)
  {
    // The joint between piece i - 1 (over its current span) and piece i (a unit span).
    RQ::BSplineInterval const* const before = spline.Inquire_Interval(i - 1);
    RQ::BSplineInterval const* const after = spline.Inquire_Interval(i);
    double const span = spline.Inquire_Knot(i, 0) - spline.Inquire_Knot(i - 1, 0);
    Vector4D last, secondToLast, first, second;
    Get4DIntCP(before, Degree, last);
    Get4DIntCP(before, Degree - 1, secondToLast);
    Get4DIntCP(after, 0, first);
    Get4DIntCP(after, 1, second);
    Vector3D endDerivative, startDerivative;
    RQ::DifferentialGeometry::Bez4DToDeriv3D(last, secondToLast, Degree, span, false, endDerivative);
    RQ::DifferentialGeometry::Bez4DToDeriv3D(first, second, Degree, 1.0, true, startDerivative);
    double const endSpeed = endDerivative.Magnitude();
    double const startSpeed = startDerivative.Magnitude();
    double const ratio = startSpeed / endSpeed;
    // A piece whose own speed (over a unit span) vanishes on either side would give an
    // unbounded or an empty span: the knot steps by 1 instead, as the breakpoints started.
    // The piece before is judged by its speed over a unit span, not over its span: after a
    // run of short pieces growing one after another the spans grow large and the speeds
    // over them small, and a step by 1 there squeezed the rest of the curve into a tiny
    // fraction of its range.
    bool const usable = endSpeed * span >= eps && startSpeed >= eps && std::isfinite(ratio);
    double const next = Span_WithinChordBound(usable ? ratio : 1.0, span, lengths[i - 1], lengths[i]);
    spline.Assign_Knot(i + 1, 0, spline.Inquire_Knot(i, 0) + next);
  }
  Respan_WhereSqueezed(spline, lengths);
  return spline.Remap_Knots(0, RQ::Interval(0.0, 1.0));
}

void BezierSurfaceIntersectBezierSurface::Get4DIntCP(RQ::BSplineInterval const* piece, int index, Vector4D& point)
{
  RQ::BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  bool const rational = spline->rational;
  double const* const stored = piece->controlPoints + index * spline->cpStride[0];
  int const spatial = rational ? n - 1 : n;
  point = Vector4D(0.0, 0.0, 0.0, rational ? stored[n - 1] : 1.0);
  for (int c = 0; c < spatial && c < 3; ++c)
    point[c] = stored[c];
}
