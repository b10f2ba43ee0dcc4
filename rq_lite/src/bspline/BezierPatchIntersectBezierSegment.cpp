// BezierPatchIntersectBezierSegment: the per-thread solver of patch/curve-piece
// intersections in (u, v, t), and its box class.
#include "rq/bspline/BezierPatchIntersectBezierSegment.h"

#include <cmath>
#include <limits>
#include <vector>

#include "BezierPointSideBand.h"
#include "BezierSolverSupport.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/ThreadSolver.h"
#include "rq/base/Tolerance.h"

using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector2D;
using RQ::Vector3D;
using namespace BezierSolverSupport;

static_assert(BezierPatchIntersectBezierSegment::PointSideBand == BezierPointSideBand::Distance, "one band distance");

class BezierPatchIntersectBezierSegmentInterval : public RQ::NonLinearSystemInterval
{
public:
  explicit BezierPatchIntersectBezierSegmentInterval(BezierPatchIntersectBezierSegment const* system)
    : System_(system), Slot_(system->NextStackPiece_++)
  {
    Bind();
  }

  void Bind()
  {
    Patch_ = System_->PatchStack_->Inquire_Piece(Slot_);
    Segment_ = System_->SegmentStack_->Inquire_Piece(Slot_);
  }
  bool Bound() const
  {
    return Patch_ == System_->PatchStack_->Inquire_Piece(Slot_) &&
           Segment_ == System_->SegmentStack_->Inquire_Piece(Slot_);
  }
  void Set_Variable(int i, Interval const& range) { Variables_[i] = range; }

  void EvaluateF(double const* x, double* f) const override
  {
    Vector3D S, C;
    BezierPatch::Evaluate(Patch_, Vector2D(x[0], x[1]), S);
    BezierSegment::Evaluate(Segment_, x[2], C);
    for (int k = 0; k < 3; ++k)
      f[k] = S[k] - C[k];
  }
  void UpdateIntervalF() override
  {
    if (!System_->Prepared_)
    {
      for (Interval& bound : FunctionBounds_)
        bound = Interval(RQ::Tolerance::Infinity);
      return;
    }
    if (FunctionValid_[0] && FunctionValid_[1] && FunctionValid_[2])
      return;
    IntervalVector3D const f = Difference(*Patch_->Inquire_ExtentBoxPtr(), *Segment_->Inquire_ExtentBoxPtr());
    for (int k = 0; k < 3; ++k)
      FunctionBounds_[k] = f[k];
  }
  // The coordinate bounds of S - C exclude a box only once it is about as small as the
  // distance between patch and piece: where the piece runs alongside the patch, or meets
  // it at a small angle, the solve ran to the pass limit on boxes whose coordinate bounds
  // straddle 0 while the two lie well apart along the patch's normal. The separation is
  // asked by sqrt(3) function tolerances, so that every point of such a box has some
  // coordinate of S - C farther than one tolerance from 0, as the bounds require.
  bool HoldsNoRoot(double functionTol) const override
  {
    return System_->Prepared_ && BezierPatch::Separated_AlongNormal(Patch_, Segment_, std::sqrt(3.0) * functionTol);
  }
  void UpdateIntervalJacobian() override
  {
    // Each partial of the patch depends on both of its parameters; with RefreshPartials_ a
    // change of either bounds both again.
    bool const patchChanged = System_->RefreshPartials_ && (!JacobianValid_[0] || !JacobianValid_[1]);
    for (short d = 0; d < 2; ++d)
      if (patchChanged || !JacobianValid_[d])
      {
        IntervalVector3D partial;
        BezierPatch::Compute_PartialsExtentBox(Patch_, d, partial);
        for (int k = 0; k < 3; ++k)
          JacobianBounds_[k][d] = partial[k];
      }
    if (!JacobianValid_[2])
    {
      IntervalVector3D tangent;
      BezierSegment::Compute_DerivativeExtentBox(Segment_, tangent);
      for (int k = 0; k < 3; ++k)
        JacobianBounds_[k][2] = Negated(tangent[k]);
    }
  }
  void UpdateMinimizationKey() override {}
  void SplitInterval(RQ::NonLinearSystemInterval* lowerBox, double t, short unknown) override
  {
    auto* lower = static_cast<BezierPatchIntersectBezierSegmentInterval*>(lowerBox);
    if (unknown == 2)
    {
      BezierSegment::Split(Segment_, t, lower->Segment_, Segment_);
      BezierPatch::Copy(Patch_, lower->Patch_);
    }
    else
    {
      BezierPatch::Split(Patch_, t, unknown, lower->Patch_, Patch_);
      BezierSegment::Copy(Segment_, lower->Segment_);
    }
  }
  void RelimitInterval() override
  {
    if (!FunctionValid_[0] || !FunctionValid_[1])
      BezierPatch::Relimit(Patch_, RQ::IntervalVector2D(Variables_[0], Variables_[1]), Patch_,
                           System_->PatchStack_->Inquire_Scratch());
    if (!FunctionValid_[2])
      BezierSegment::Relimit(Segment_, Variables_[2], Segment_, System_->SegmentStack_->Inquire_Scratch());
  }

  BSplineInterval* Patch_ = nullptr;
  BSplineInterval* Segment_ = nullptr;

private:
  BezierPatchIntersectBezierSegment const* System_;
  int Slot_;
};

BezierPatchIntersectBezierSegment::BezierPatchIntersectBezierSegment() : NonLinearSystem(3, 3, NumBoxes, false)
{
  PatchStack_ = std::make_unique<BezierStack>(RQ::BSpline::TwoIndepVars, NumBoxes, 3, 3, 3, false);
  SegmentStack_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 3, 0, 3, false);
}

BezierPatchIntersectBezierSegment::~BezierPatchIntersectBezierSegment() = default;

BezierPatchIntersectBezierSegment* BezierPatchIntersectBezierSegment::Obtain()
{
  return RQ::ThreadSolver<BezierPatchIntersectBezierSegment>::Obtain([] { return new (std::nothrow) BezierPatchIntersectBezierSegment(); });
}

void BezierPatchIntersectBezierSegment::FreeSystem()
{
  RQ::ThreadSolver<BezierPatchIntersectBezierSegment>::Free();
}

BezierPatchIntersectBezierSegment const* BezierPatchIntersectBezierSegment::Inquire_System()
{
  return RQ::ThreadSolver<BezierPatchIntersectBezierSegment>::Inquire();
}

long BezierPatchIntersectBezierSegment::Inquire_SolvesExceeded()
{
  BezierPatchIntersectBezierSegment const* system = Inquire_System();
  return system ? system->SolvesExceeded_ : 0;
}

RQ::NonLinearSystemInterval* BezierPatchIntersectBezierSegment::Create_Interval() const
{
  return new BezierPatchIntersectBezierSegmentInterval(this);
}

bool BezierPatchIntersectBezierSegment::Resize_BezierStacks()
{
  RQ::BSpline const* p = Patch_->owner;
  RQ::BSpline const* s = Segment_->owner;
  if (PatchStack_->Resize_ControlPoints(p->degree[0], p->degree[1], p->numCoordinates, p->rational) !=
        RQ::Error::No_errors ||
      SegmentStack_->Resize_ControlPoints(s->degree[0], 0, s->numCoordinates, s->rational) != RQ::Error::No_errors)
    return false;
  Rebind_Boxes<BezierPatchIntersectBezierSegmentInterval>(Intervals_);
  return true;
}

void BezierPatchIntersectBezierSegment::InitIntervalList(RQ::NonLinearSystemInterval* rootBox)
{
  Prepared_ = Resize_BezierStacks();
  if (!Prepared_)
    return;
  auto* root = static_cast<BezierPatchIntersectBezierSegmentInterval*>(rootBox);
  BezierPatch::Copy(Patch_, root->Patch_);
  BezierSegment::Copy(Segment_, root->Segment_);
  Interval const whole = Limits(Segment_, 0);
  if (Range_.Min() > whole.Min() || Range_.Max() < whole.Max())
    BezierSegment::Relimit(root->Segment_, Range_, root->Segment_, SegmentStack_->Inquire_Scratch());
  Interval const ranges[3] = {Limits(Patch_, 0), Limits(Patch_, 1), Range_};
  if (!(Searched_.U() == ranges[0] && Searched_.V() == ranges[1]))
    BezierPatch::Relimit(root->Patch_, Searched_, root->Patch_, PatchStack_->Inquire_Scratch());
  FunctionTol_ = RQ::Tolerance::SamePoint_;
  for (int i = 0; i < 3; ++i)
  {
    root->Set_Variable(i, i < 2 ? Searched_[i] : ranges[i]);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    JacobianTol_[i] = RQ::Tolerance::SamePoint_ / ranges[i].Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

namespace
{

// The Newton step (du, dv, dt) of a patch and a piece towards a crossing:
// su du + sv dv - tangent dt = f, by Cramer's rule. False where the partials and the
// tangent are coplanar.
bool CrossingStep(Vector3D const& su, Vector3D const& sv, Vector3D const& tangent, Vector3D const& f, double* dx)
{
  Vector3D const back(-tangent.X(), -tangent.Y(), -tangent.Z());
  double const det = su.DotProduct(sv.CrossProduct(back));
  if (!(std::fabs(det) > 0.0))
    return false;
  dx[0] = f.DotProduct(sv.CrossProduct(back)) / det;
  dx[1] = su.DotProduct(f.CrossProduct(back)) / det;
  dx[2] = su.DotProduct(sv.CrossProduct(f)) / det;
  return true;
}

} // namespace

void BezierPatchIntersectBezierSegment::Polish_Solution(double* x) const
{
  auto gap = [this](double const* y) {
    Vector3D S, C;
    BezierPatch::Evaluate(Patch_, Vector2D(y[0], y[1]), S);
    BezierSegment::Evaluate(Segment_, y[2], C);
    return S.Distance(C);
  };
  double best = gap(x);
  for (int step = 0; step < PolishSteps && !(best <= RQ::Tolerance::SamePoint_); ++step)
  {
    Vector3D S, su, sv, C, tangent;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(x[0], x[1]), S, su, sv);
    BezierSegment::Evaluate_Derivative(Segment_, x[2], C, tangent);
    double dx[3];
    if (!CrossingStep(su, sv, tangent, Vector3D::Combine(C, 1.0, S, -1.0), dx))
      return;
    double const y[3] = {x[0] + dx[0], x[1] + dx[1], x[2] + dx[2]};
    double const d = gap(y);
    if (!(d < best))
      return;
    best = d;
    for (int i = 0; i < 3; ++i)
      x[i] = y[i];
  }
}

void BezierPatchIntersectBezierSegment::SaveSolution(double const* solution)
{
  Head_ -= 1;
  Record_Crossing(solution);
}

void BezierPatchIntersectBezierSegment::Record_Crossing(double const* solution)
{
  double x[3] = {solution[0], solution[1], solution[2]};
  Polish_Solution(x);
  // An iteration ends here converged or not, and a root of the signed distance after it:
  // a point off either entity, or outside the patch and the range searched, is no
  // crossing.
  for (int i = 0; i < 3; ++i)
    if (!RootBox_[i].ContainsValue(x[i], 1e-9 * RootBox_[i].Width()))
      return;
  RQ::IsectProjPoint record;
  Fill_PatchEnd(record.end1, Patch_, x[0], x[1]);
  Fill_SegmentEnd(record.end2, Segment_, x[2]);
  record.Compute_Distance();
  if (!(record.distance <= RQ::Tolerance::SamePoint_))
    return;
  record.Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
  Found_ = !Points_->IsEmpty();
}

bool BezierPatchIntersectBezierSegment::Intersect(BSplineInterval const* patch, BSplineInterval const* segment,
                                                  RQ::Array<RQ::IsectProjPoint>* points)
{
  BezierPatchIntersectBezierSegment* system = Obtain();
  if (!system)
    return false;
  system->Patch_ = patch;
  system->Segment_ = segment;
  system->Points_ = points;
  system->SingularCutsLeft_ = MaxSingularCuts;
  system->RefreshPartials_ = false;
  system->Searched_ = RQ::IntervalVector2D(Limits(patch, 0), Limits(patch, 1));
  system->Range_ = Limits(segment, 0);
  RQ::IntervalVector2D rest;
  if (system->Cut_PointSides(rest) && system->Solve_WithBandsCut(rest))
    return !points->IsEmpty();
  system->Solve_Range(Limits(segment, 0), 0);
  return !points->IsEmpty();
}

bool BezierPatchIntersectBezierSegment::Solve_WithBandsCut(RQ::IntervalVector2D const& rest)
{
  int const held = Points_->Size();
  // The bands first, then the rest of the patch.
  for (int side = 0; side < 4; ++side)
    if (BandWidth_[side] > 0.0 && Search_PointSideBand(side) > MaxBandCrossings)
    {
      // A piece lying in the patch (the iterations reach it all along the band): solved
      // over the whole patch as before, without the bands' points.
      Points_->Resize(held);
      return false;
    }
  if (!(rest.U().Width() > 0.0 && rest.V().Width() > 0.0))
    return true;
  Searched_ = rest;
  NextToBands_ = true;
  Solve_Range(Limits(Segment_, 0), 0);
  NextToBands_ = false;
  return true;
}

bool BezierPatchIntersectBezierSegment::Cut_PointSides(RQ::IntervalVector2D& rest)
{
  // Sides whose point the piece passes within the band's distance of: its box first.
  IntervalVector3D box = *Segment_->Inquire_ExtentBoxPtr();
  box.Grow(PointSideBand);
  auto near = [this, &box](int side, Vector3D const& point) {
    BandFoot_[side] = Range_.Midpoint();
    return box.ContainsPoint(point) && Nearest_OnPiece(point, &BandFoot_[side]) <= PointSideBand;
  };
  BezierPointSideBand::Bands bands;
  bool const cut = BezierPointSideBand::Cut_Bands(Patch_, Searched_, near, bands, rest);
  for (int side = 0; side < 4; ++side)
    BandWidth_[side] = bands.width[side];
  return cut;
}

double BezierPatchIntersectBezierSegment::Nearest_OnPiece(Vector3D const& point, double* t) const
{
  double best = RQ::Tolerance::Infinity;
  Vector3D c, tangent;
  for (int k = 0; k <= PointSideSamples; ++k)
  {
    double const s = Range_.Interpolate(static_cast<double>(k) / PointSideSamples);
    BezierSegment::Evaluate(Segment_, s, c);
    double const d = c.Distance(point);
    if (d < best)
      best = d, *t = s;
  }
  // The foot of the point on the piece from the nearest sample.
  for (int step = 0; step < 8; ++step)
  {
    BezierSegment::Evaluate_Derivative(Segment_, *t, c, tangent);
    double const squared = tangent.SquaredMagnitude();
    if (!(squared > 0.0))
      break;
    double const next = Range_.ClampValue(*t + Vector3D::Combine(point, 1.0, c, -1.0).DotProduct(tangent) / squared);
    BezierSegment::Evaluate(Segment_, next, c);
    double const d = c.Distance(point);
    if (!(d < best))
      break;
    best = d, *t = next;
  }
  return best;
}

namespace
{

// The band iteration's model of a curve piece: the offset S(u, v) - C(t), and the Newton
// step of the partials and the piece's tangent onto minus that offset.
class TowardsPiece
{
public:
  TowardsPiece(BSplineInterval const* patch, BSplineInterval const* piece) : Patch_(patch), Piece_(piece) {}
  double Gap(double const* x)
  {
    Vector3D S, C;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(x[0], x[1]), S, Trial_[1], Trial_[2]);
    BezierSegment::Evaluate_Derivative(Piece_, x[2], C, Trial_[3]);
    Trial_[0] = Vector3D::Combine(S, 1.0, C, -1.0);
    return Trial_[0].Magnitude();
  }
  void Accept()
  {
    for (int k = 0; k < 4; ++k)
      Current_[k] = Trial_[k];
  }
  bool Step(double* dx) const
  {
    Vector3D const f(-Current_[0].X(), -Current_[0].Y(), -Current_[0].Z());
    return CrossingStep(Current_[1], Current_[2], Current_[3], f, dx) && std::isfinite(dx[0]) &&
           std::isfinite(dx[1]) && std::isfinite(dx[2]);
  }

private:
  BSplineInterval const* Patch_;
  BSplineInterval const* Piece_;
  Vector3D Current_[4];  // the offset, the two partials and the piece's tangent
  Vector3D Trial_[4];
};

// The iteration's model of the foot of a point on a patch: the offset S(u, v) - P, and the
// least-squares step of the two partials onto minus that offset (defined where the point
// lies off the patch as well).
class TowardsFoot
{
public:
  TowardsFoot(BSplineInterval const* patch, Vector3D const& point) : Patch_(patch), Point_(point) {}
  double Gap(double const* x)
  {
    Vector3D S;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(x[0], x[1]), S, Trial_[1], Trial_[2]);
    Trial_[0] = Vector3D::Combine(S, 1.0, Point_, -1.0);
    return Trial_[0].Magnitude();
  }
  void Accept()
  {
    for (int k = 0; k < 3; ++k)
      Current_[k] = Trial_[k];
  }
  bool Step(double* dx) const
  {
    Vector3D const& su = Current_[1];
    Vector3D const& sv = Current_[2];
    double const uu = su.DotProduct(su), uv = su.DotProduct(sv), vv = sv.DotProduct(sv);
    double const det = uu * vv - uv * uv;
    if (!(det > 0.0))
      return false;
    double const fu = -Current_[0].DotProduct(su), fv = -Current_[0].DotProduct(sv);
    dx[0] = (vv * fu - uv * fv) / det;
    dx[1] = (uu * fv - uv * fu) / det;
    return std::isfinite(dx[0]) && std::isfinite(dx[1]);
  }

private:
  BSplineInterval const* Patch_;
  Vector3D Point_;
  Vector3D Current_[3];  // the offset and the two partials
  Vector3D Trial_[3];
};

// The nodes of a grid of (Samples + 1) squared over a part of a patch, at the middles of
// its cells, with their points: the starts of iterations towards a point's foot.
class PatchGrid
{
public:
  PatchGrid(BSplineInterval const* patch, RQ::IntervalVector2D const& part)
  {
    int const nodes = BezierPointSideBand::Samples + 1;
    for (int i = 0; i < nodes; ++i)
      for (int j = 0; j < nodes; ++j)
      {
        Nodes_.emplace_back(part.U().Interpolate((i + 0.5) / nodes), part.V().Interpolate((j + 0.5) / nodes));
        Points_.emplace_back();
        BezierPatch::Evaluate(patch, Nodes_.back(), Points_.back());
      }
  }
  // The node whose point lies nearest `point`.
  Vector2D const& Nearest(Vector3D const& point) const
  {
    std::size_t best = 0;
    double nearest = RQ::Tolerance::Infinity;
    for (std::size_t g = 0; g < Points_.size(); ++g)
    {
      double const d = Points_[g].SquaredDistance(point);
      if (d < nearest)
        nearest = d, best = g;
    }
    return Nodes_[best];
  }

private:
  std::vector<Vector2D> Nodes_;
  std::vector<Vector3D> Points_;
};

// A point of the piece with its foot on the patch and its signed distance from the patch
// (along the patch's unit normal there).
struct FootSample
{
  double t = 0.0;
  double foot[2] = {0.0, 0.0};
  double g = 0.0;
  Vector3D C, S;
};

// The piece's signed distance from the part of a patch searched (the patch less its
// bands where any are cut). A sample is taken only where its foot lies inside that
// part, off its sides, the offset there standing along the normal of a regular patch:
// elsewhere the piece passes beyond it, or the iteration did not reach the foot. The
// foot is reached from the grid node nearest the piece's point and from a neighbouring
// sample's foot, whichever is nearer.
class SignedDistance
{
public:
  SignedDistance(BSplineInterval const* patch, BSplineInterval const* piece, RQ::IntervalVector2D const& searched)
    : Patch_(patch), Piece_(piece), Box_{searched.U(), searched.V()}, Grid_(patch, searched)
  {
  }

  bool At(double t, FootSample const* neighbour, FootSample& out) const
  {
    out.t = t;
    BezierSegment::Evaluate(Piece_, t, out.C);
    Vector2D const& node = Grid_.Nearest(out.C);
    double foot[2] = {node.U(), node.V()};
    TowardsFoot towardsFoot(Patch_, out.C);
    double gap = BezierPointSideBand::Iterate(towardsFoot, Box_, foot);
    out.foot[0] = foot[0];
    out.foot[1] = foot[1];
    if (neighbour)
    {
      double carried[2] = {neighbour->foot[0], neighbour->foot[1]};
      TowardsFoot fromNeighbour(Patch_, out.C);
      double const nearer = BezierPointSideBand::Iterate(fromNeighbour, Box_, carried);
      if (nearer < gap)
        gap = nearer, out.foot[0] = carried[0], out.foot[1] = carried[1];
    }
    for (int d = 0; d < 2; ++d)
    {
      double const margin = InsideMargin * Box_[d].Width();
      if (!(out.foot[d] > Box_[d].Min() + margin && out.foot[d] < Box_[d].Max() - margin))
        return false;
    }
    Vector3D su, sv;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(out.foot[0], out.foot[1]), out.S, su, sv);
    Vector3D const offset = Vector3D::Combine(out.C, 1.0, out.S, -1.0);
    double const along = AlongTolerance * RQ::Tolerance::SamePoint_;
    if (!(std::fabs(offset.DotProduct(su)) <= along * su.Magnitude() &&
          std::fabs(offset.DotProduct(sv)) <= along * sv.Magnitude()))
      return false;
    Vector3D const normal = su.CrossProduct(sv);
    double const size = normal.Magnitude();
    if (!(size > 0.0) || !std::isfinite(size))
      return false;
    out.g = offset.DotProduct(normal) / size;
    // The foot moves with the piece: where it jumps (the piece as far from the patch as
    // the patch's bend) the sign may change with no crossing.
    return !neighbour ||
           out.S.Distance(neighbour->S) <= 2.0 * out.C.Distance(neighbour->C) + RQ::Tolerance::SamePoint_;
  }

  // The root between a and b, whose values have opposite signs: regula falsi with the
  // Illinois halving, until the value is within RootGap of 0 or the bracket cannot
  // narrow; false where a sample on the way is not taken, or where the bracket ends
  // farther than Tolerance::SamePoint_ from the patch (the value jumps there).
  bool Root(FootSample a, FootSample b, FootSample& root) const
  {
    double ga = a.g, gb = b.g;
    int kept = 0;  // the end kept by the last step: -1 a, +1 b
    for (int step = 0; step < MaxRootSteps; ++step)
    {
      double t = (ga * b.t - gb * a.t) / (ga - gb);
      if (!(t > a.t && t < b.t))
        t = 0.5 * (a.t + b.t);
      if (!(t > a.t && t < b.t))
        break;
      FootSample m;
      if (!At(t, t - a.t < b.t - t ? &a : &b, m))
        return false;
      if (!(std::fabs(m.g) > RootGap * RQ::Tolerance::SamePoint_))
      {
        root = m;
        return true;
      }
      if ((m.g < 0.0) == (a.g < 0.0))
      {
        a = m, ga = m.g;
        if (kept == 1)
          gb *= 0.5;
        kept = 1;
      }
      else
      {
        b = m, gb = m.g;
        if (kept == -1)
          ga *= 0.5;
        kept = -1;
      }
    }
    root = std::fabs(a.g) < std::fabs(b.g) ? a : b;
    return std::fabs(root.g) <= RQ::Tolerance::SamePoint_;
  }

  // The least of sign * g between a and c, about b (a sample whose value is no farther
  // from 0 than theirs, all three of one sign), by golden sections; false where a sample
  // on the way is not taken.
  bool Dip(FootSample const& a, FootSample const& b, FootSample const& c, FootSample& least) const
  {
    double const sign = b.g < 0.0 ? -1.0 : 1.0;
    double const ratio = 0.5 * (3.0 - std::sqrt(5.0));
    double low = a.t, high = c.t;
    least = b;
    for (int step = 0; step < DipSteps; ++step)
    {
      // The trial in the larger part beside the least so far.
      bool const right = high - least.t > least.t - low;
      double const t = right ? least.t + ratio * (high - least.t) : least.t - ratio * (least.t - low);
      FootSample m;
      if (!At(t, &least, m))
        return false;
      if (sign * m.g < sign * least.g)
      {
        (right ? low : high) = least.t;
        least = m;
        if ((m.g < 0.0) != (sign < 0.0))
          return true;
      }
      else
        (right ? high : low) = t;
    }
    return true;
  }

private:
  // The least distance of a foot from the patch's sides, in its widths; the largest part
  // of the offset along the patch, in same-point tolerances; the root's value, in the same;
  // the steps of a root's and of a dip's search.
  static constexpr double InsideMargin = 1e-9;
  static constexpr double AlongTolerance = 1e-3;
  static constexpr double RootGap = 1e-6;
  static constexpr int MaxRootSteps = 100;
  static constexpr int DipSteps = 60;

  BSplineInterval const* Patch_;
  BSplineInterval const* Piece_;
  Interval Box_[2];
  PatchGrid Grid_;
};

} // namespace

int BezierPatchIntersectBezierSegment::Search_PointSideBand(int side)
{
  double const width = BandWidth_[side];
  RQ::IntervalVector2D const band = BezierPointSideBand::Band(Searched_, side, width);
  Interval const box[3] = {band.U(), band.V(), Range_};
  auto record = [this](double const* x) {
    RQ::IsectProjPoint r;
    Fill_PatchEnd(r.end1, Patch_, x[0], x[1]);
    Fill_SegmentEnd(r.end2, Segment_, x[2]);
    r.Compute_Distance();
    return r;
  };
  // Only an iteration that reaches the piece stands for a crossing: one that stalls within
  // the tolerance of it ends where the piece passes by the band of a neighbouring patch
  // about the same point, or where it passes next to the point without crossing there.
  TowardsPiece model(Patch_, Segment_);
  double const reach = BezierPointSideBand::ReachedFraction * RQ::Tolerance::SamePoint_;
  // The crossings reached, one per point in space (iterations reaching the piece where it
  // passes through the side's point end there at any parameter along the side); past
  // MaxBandCrossings the search stops.
  RQ::IsectProjPoint reached[MaxBandCrossings + 1];
  int count = 0;
  for (int index = 0; index < BezierPointSideBand::Starts && count <= MaxBandCrossings; ++index)
  {
    Vector2D const start = BezierPointSideBand::Start(Searched_, side, width, index);
    double x[3] = {start.U(), start.V(), BandFoot_[side]};
    if (!(BezierPointSideBand::Iterate(model, box, x) <= reach))
      continue;
    RQ::IsectProjPoint const r = record(x);
    bool known = false;
    for (int k = 0; k < count && !known; ++k)
      known = reached[k].end2.P.Distance(r.end2.P) <= RQ::Tolerance::SamePoint_;
    if (!known)
      reached[count++] = r;
  }
  if (count > MaxBandCrossings)
    return count;
  for (int k = 0; k < count; ++k)
    reached[k].Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
  if (count > 0)
    return count;
  // The side's point where no iteration reached the piece and the piece passes through it
  // (the partial along the side vanishes there).
  Vector2D const at = BezierPointSideBand::SideMiddle(Searched_, side);
  double const x[3] = {at.U(), at.V(), BandFoot_[side]};
  RQ::IsectProjPoint const r = record(x);
  if (!(r.distance <= reach))
    return 0;
  r.Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
  return 1;
}

bool BezierPatchIntersectBezierSegment::Keep_Reached(double const* x, RQ::IsectProjPoint* reached, int& count) const
{
  RQ::IsectProjPoint r;
  Fill_PatchEnd(r.end1, Patch_, x[0], x[1]);
  Fill_SegmentEnd(r.end2, Segment_, x[2]);
  r.Compute_Distance();
  for (int m = 0; m < count; ++m)
    if (reached[m].end2.P.Distance(r.end2.P) <= RQ::Tolerance::SamePoint_)
      return true;
  if (count == MaxBandCrossings)
    return false;
  reached[count++] = r;
  return true;
}

void BezierPatchIntersectBezierSegment::Search_LostRange(Interval const& range)
{
  if (!NextToBands_)
    return;
  // Close to a side that is one point the patch's partial along the side is small and a
  // piece running nearly along the patch there keeps the boxes' Jacobians near singular,
  // so the subdivision gives the range up. An iteration started on the side itself runs
  // to the side's point, where the patch does not depend on the parameter along it; the
  // starts lie at distances from the band growing by LostRangeGrowth band widths, out to
  // a quarter of the rest across the side, along the side as in the band, and at
  // parameters of the piece spread over the range.
  Interval const box[3] = {Searched_.U(), Searched_.V(), range};
  TowardsPiece model(Patch_, Segment_);
  double const reach = BezierPointSideBand::ReachedFraction * RQ::Tolerance::SamePoint_;
  // More crossings than a band may hold: the piece lies in the patch there, and the
  // range keeps what the subdivision recorded.
  RQ::IsectProjPoint reached[MaxBandCrossings];
  int count = 0;
  for (int side = 0; side < 4; ++side)
  {
    if (!(BandWidth_[side] > 0.0))
      continue;
    short const d = BezierPointSideBand::Across(side);
    Interval const& across = Searched_[d];
    double const edge = side % 2 == 0 ? across.Min() : across.Max();
    double const sign = side % 2 == 0 ? 1.0 : -1.0;
    for (double offset = LostRangeGrowth * BandWidth_[side]; offset <= 0.25 * across.Width();
         offset *= LostRangeGrowth)
      for (int k = 0; k < LostRangeStarts; ++k)
        for (int j = 0; j <= BezierPointSideBand::Samples; ++j)
        {
          double const along = Searched_[1 - d].Interpolate((j + 0.5) / (BezierPointSideBand::Samples + 1.0));
          Vector2D const start = BezierPointSideBand::Compose(side, along, edge + sign * offset);
          double x[3] = {start.U(), start.V(), range.Interpolate((k + 0.5) / LostRangeStarts)};
          if (!(BezierPointSideBand::Iterate(model, box, x) <= reach))
            continue;
          if (!Keep_Reached(x, reached, count))
            return;
        }
  }
  for (int m = 0; m < count; ++m)
    reached[m].Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
}

void BezierPatchIntersectBezierSegment::Search_RangeBesidePointSide(Interval const& range)
{
  // Only a patch with a side that is one point: elsewhere the subdivision's own limits stand.
  bool pointSide = false;
  for (int side = 0; side < 4 && !pointSide; ++side)
  {
    Vector3D point;
    pointSide = BezierPatch::Side_IsPoint(Patch_, side, RQ::Tolerance::SamePoint_, point);
  }
  if (!pointSide)
    return;
  // Each start pairs a parameter of the piece with the foot on the patch of the piece's
  // point there, reached from the node of a grid over the patch nearest that point. At so
  // small an angle the iteration first moves far along the piece: it may run over the whole
  // piece, not only the range. From the node itself it mostly stalls: on a patch much
  // larger than the piece (a quarter of a sphere of radius 200 against a circle some 5
  // across round its other sphere's pole, crossing at a sine of 0.005) the node lies 4 to
  // 12 off the piece's point, and the iteration ended 1e-5 to 1 off the patch, often held
  // at an end of the piece, where from the foot it reached the crossing.
  Interval const box[3] = {Searched_.U(), Searched_.V(), Limits(Segment_, 0)};
  Interval const patchBox[2] = {Searched_.U(), Searched_.V()};
  TowardsPiece model(Patch_, Segment_);
  double const reach = BezierPointSideBand::ReachedFraction * RQ::Tolerance::SamePoint_;
  PatchGrid const grid(Patch_, Searched_);
  RQ::IsectProjPoint reached[MaxBandCrossings];
  int count = 0;
  for (int k = 0; k < LostRangeStarts; ++k)
  {
    double x[3] = {Searched_.U().Midpoint(), Searched_.V().Midpoint(), range.Interpolate((k + 0.5) / LostRangeStarts)};
    Vector3D C;
    BezierSegment::Evaluate(Segment_, x[2], C);
    Vector2D const& node = grid.Nearest(C);
    double foot[2] = {node.U(), node.V()};
    TowardsFoot towardsFoot(Patch_, C);
    BezierPointSideBand::Iterate(towardsFoot, patchBox, foot);
    x[0] = foot[0];
    x[1] = foot[1];
    if (!(BezierPointSideBand::Iterate(model, box, x) <= reach))
      continue;
    if (!Keep_Reached(x, reached, count))
      return;
  }
  for (int m = 0; m < count; ++m)
    reached[m].Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
}

bool BezierPatchIntersectBezierSegment::Solve_BySignedDistance(Interval const& range, int held)
{
  SignedDistance const distance(Patch_, Segment_, Searched_);
  FootSample samples[SignedDistanceSamples + 1];
  double largest = 0.0, scale = 1.0;
  for (int k = 0; k <= SignedDistanceSamples; ++k)
  {
    double const t = k == SignedDistanceSamples ? range.Max() : range.Interpolate(double(k) / SignedDistanceSamples);
    if (!distance.At(t, k > 0 ? &samples[k - 1] : nullptr, samples[k]))
      return false;
    largest = std::fmax(largest, std::fabs(samples[k].g));
    for (int i = 0; i < 3; ++i)
      scale = std::fmax(scale, std::fabs(samples[k].C[i]));
  }
  // A piece lying in the patch: its signed distance is rounding, and changes sign anywhere.
  double const rounding = RoundingUlps * std::numeric_limits<double>::epsilon() * scale;
  if (!(largest > rounding))
    return false;
  std::vector<FootSample> roots;
  for (int k = 1; k <= SignedDistanceSamples; ++k)
  {
    FootSample const& a = samples[k - 1];
    FootSample const& b = samples[k];
    if (std::fabs(a.g) <= rounding && std::fabs(b.g) <= rounding)
      return false;
    if ((a.g < 0.0) != (b.g < 0.0))
    {
      roots.emplace_back();
      if (!distance.Root(a, b, roots.back()))
        return false;
    }
    // A dip between samples of one sign: a double crossing, or a touch within the
    // tolerance, where what the solves recorded stands (they may hold the touch).
    if (k < SignedDistanceSamples)
    {
      FootSample const& c = samples[k + 1];
      bool const oneSign = (a.g < 0.0) == (b.g < 0.0) && (b.g < 0.0) == (c.g < 0.0);
      if (oneSign && std::fabs(b.g) <= std::fabs(a.g) && std::fabs(b.g) <= std::fabs(c.g))
      {
        FootSample least;
        if (!distance.Dip(a, b, c, least))
          return false;
        if ((least.g < 0.0) != (b.g < 0.0))
        {
          roots.emplace_back();
          FootSample const& before = least.t < b.t ? a : b;
          FootSample const& after = least.t < b.t ? b : c;
          if (!distance.Root(before, least, roots.back()))
            return false;
          roots.emplace_back();
          if (!distance.Root(least, after, roots.back()))
            return false;
        }
        else if (std::fabs(least.g) <= RQ::Tolerance::SamePoint_)
          return false;
      }
    }
  }
  if (roots.empty() && Points_->Size() > held)
    return false;
  Points_->Resize(held);
  for (FootSample const& root : roots)
  {
    double const x[3] = {root.foot[0], root.foot[1], root.t};
    Record_Crossing(x);
  }
  return true;
}

void BezierPatchIntersectBezierSegment::Solve_Range(Interval const& range, int depth)
{
  int const held = Points_->Size();
  Range_ = range;
  Solve();
  if (Inquire_PassesExceeded())
  {
    SolvesExceeded_ += 1;
    Solve_WithFreshPartials();
  }
  if (Inquire_PassesExceeded())
  {
    if (Solve_BySignedDistance(range, held))
      return;
    if (depth >= MaxRangeSplits)
    {
      if (NextToBands_)
        Search_LostRange(range);
      else
        Search_RangeBesidePointSide(range);
      return;
    }
    // Two halvings at once where both fit: the halves of a range that runs to the limit
    // mostly run to it as well, each costing the whole pass limit again.
    int const halvings = depth + 2 <= MaxRangeSplits ? 2 : 1;
    int const parts = 1 << halvings;
    for (int k = 0; k < parts; ++k)
    {
      double const low = k == 0 ? range.Min() : range.Interpolate(double(k) / parts);
      double const high = k + 1 == parts ? range.Max() : range.Interpolate(double(k + 1) / parts);
      Solve_Range(Interval(low, high), depth + halvings);
    }
    return;
  }
  Solve_SingularPointCuts(range, depth);
}

void BezierPatchIntersectBezierSegment::Solve_SingularPointCuts(Interval const& range, int depth)
{
  Interval cut;
  if (!Inquire_SingularEnded())
    return;
  if (SingularCutsLeft_ <= 0 || !Find_SingularPointCut(range, cut))
  {
    Search_LostRange(range);
    return;
  }
  SingularCutsLeft_ -= 1;
  Record_SingularPoint();
  if (cut.Min() > range.Min())
    Solve_Range(Interval(range.Min(), cut.Min()), depth + 1);
  if (cut.Max() < range.Max())
    Solve_Range(Interval(cut.Max(), range.Max()), depth + 1);
}

void BezierPatchIntersectBezierSegment::Solve_WithFreshPartials()
{
  if (RefreshPartials_)
    return;
  RefreshPartials_ = true;
  Solve();
  if (Inquire_PassesExceeded())
    SolvesExceeded_ += 1;
}

bool BezierPatchIntersectBezierSegment::Find_SingularPointCut(Interval const& range, Interval& cut) const
{
  // The boxes found singular must lie at one parameter of the piece.
  Interval const hull = Inquire_SingularHull(2);
  if (!(hull.Width() <= std::fmax(SingularPointWidth * range.Width(), 4.0 * RadiusTol_[2])))
    return false;

  // The rank a short way off the last singular box, towards the middle of the patch: the
  // sine of the angle between the piece's tangent and the patch's tangent plane there.
  Interval const patchU = Limits(Patch_, 0), patchV = Limits(Patch_, 1);
  double const u = Inquire_LastSingular(0).Midpoint(), v = Inquire_LastSingular(1).Midpoint();
  double const t = Inquire_LastSingular(2).Midpoint();
  Vector2D const off(u + SingularPointOffset * (patchU.Midpoint() - u),
                     v + SingularPointOffset * (patchV.Midpoint() - v));
  Vector3D point, su, sv, c, tangent;
  BezierPatch::Evaluate_Partials(Patch_, off, point, su, sv);
  BezierSegment::Evaluate_Derivative(Segment_, t, c, tangent);
  Vector3D const normal = su.CrossProduct(sv);
  double const scale = normal.Magnitude() * tangent.Magnitude();
  if (!(scale > 0.0) || !(std::fabs(normal.DotProduct(tangent)) > SingularPointSine * scale))
    return false;

  // Cut out the point and enough of the piece on either side that the boxes there lie
  // beyond the function tolerance of it.
  double const margin =
    std::fmax(SingularPointMargin * RQ::Tolerance::SamePoint_ / tangent.Magnitude(), 2.0 * RadiusTol_[2]);
  cut = Interval(std::fmax(range.Min(), hull.Min() - margin), std::fmin(range.Max(), hull.Max() + margin));
  return true;
}

void BezierPatchIntersectBezierSegment::Record_SingularPoint()
{
  // The point of the last singular box (its corners and middle, inside the patch) nearest
  // the piece there: on a degenerate side every point of the side is the singular point.
  Interval const patchU = Limits(Patch_, 0), patchV = Limits(Patch_, 1);
  Interval const& U = Inquire_LastSingular(0);
  Interval const& V = Inquire_LastSingular(1);
  double t = Range_.ClampValue(Inquire_LastSingular(2).Midpoint());
  Vector3D c, tangent, S;
  BezierSegment::Evaluate(Segment_, t, c);
  double bestU = 0.0, bestV = 0.0, best = RQ::Tolerance::Infinity;
  for (double u : {U.Min(), U.Midpoint(), U.Max()})
    for (double v : {V.Min(), V.Midpoint(), V.Max()})
    {
      Vector2D const uv(patchU.ClampValue(u), patchV.ClampValue(v));
      BezierPatch::Evaluate(Patch_, uv, S);
      double const d = S.Distance(c);
      if (d < best)
        best = d, bestU = uv.U(), bestV = uv.V();
    }
  // The piece's parameter moved to the foot of that point on it.
  BezierPatch::Evaluate(Patch_, Vector2D(bestU, bestV), S);
  for (int step = 0; step < 3; ++step)
  {
    BezierSegment::Evaluate_Derivative(Segment_, t, c, tangent);
    double const squared = tangent.SquaredMagnitude();
    if (!(squared > 0.0))
      break;
    t = Range_.ClampValue(t + Vector3D::Combine(S, 1.0, c, -1.0).DotProduct(tangent) / squared);
  }
  RQ::IsectProjPoint record;
  Fill_PatchEnd(record.end1, Patch_, bestU, bestV);
  Fill_SegmentEnd(record.end2, Segment_, t);
  record.Compute_Distance();
  if (!(record.distance <= RQ::Tolerance::SamePoint_))
    return;
  record.Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
}
