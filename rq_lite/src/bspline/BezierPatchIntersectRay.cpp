// BezierPatchIntersectRay: the per-thread solver of ray/patch hits in the patch's (u, v),
// and its box class.
#include "rq/bspline/BezierPatchIntersectRay.h"

#include <cmath>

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

static_assert(BezierPatchIntersectRay::PointSideBand == BezierPointSideBand::Distance, "one band distance");

class BezierPatchIntersectRayInterval : public RQ::NonLinearSystemInterval
{
public:
  explicit BezierPatchIntersectRayInterval(BezierPatchIntersectRay const* system)
    : System_(system), Slot_(system->NextStackPiece_++)
  {
    Bind();
  }

  void Bind() { Patch_ = System_->PatchStack_->Inquire_Piece(Slot_); }
  bool Bound() const { return Patch_ == System_->PatchStack_->Inquire_Piece(Slot_); }
  void Set_Variable(int i, Interval const& range) { Variables_[i] = range; }

  void EvaluateF(double const* x, double* f) const override
  {
    Vector3D q;
    BezierPatch::Evaluate(Patch_, Vector2D(x[0], x[1]), q);
    f[0] = q.X();
    f[1] = q.Y();
  }
  void UpdateIntervalF() override
  {
    if (!System_->Prepared_)
    {
      FunctionBounds_[0] = FunctionBounds_[1] = Interval(RQ::Tolerance::Infinity);
      return;
    }
    if (FunctionValid_[0] && FunctionValid_[1])
      return;
    IntervalVector3D const& box = *Patch_->Inquire_ExtentBoxPtr();
    FunctionBounds_[0] = box.X();
    FunctionBounds_[1] = box.Y();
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
        JacobianBounds_[0][d] = partial.X();
        JacobianBounds_[1][d] = partial.Y();
      }
  }
  void UpdateMinimizationKey() override {}
  void SplitInterval(RQ::NonLinearSystemInterval* lowerBox, double t, short unknown) override
  {
    auto* lower = static_cast<BezierPatchIntersectRayInterval*>(lowerBox);
    BezierPatch::Split(Patch_, t, unknown, lower->Patch_, Patch_);
  }
  void RelimitInterval() override
  {
    if (!FunctionValid_[0] || !FunctionValid_[1])
      BezierPatch::Relimit(Patch_, RQ::IntervalVector2D(Variables_[0], Variables_[1]), Patch_,
                           System_->PatchStack_->Inquire_Scratch());
  }

  BSplineInterval* Patch_ = nullptr;

private:
  BezierPatchIntersectRay const* System_;
  int Slot_;
};

BezierPatchIntersectRay::BezierPatchIntersectRay() : NonLinearSystem(2, 2, NumBoxes, false)
{
  PatchStack_ = std::make_unique<BezierStack>(RQ::BSpline::TwoIndepVars, NumBoxes, 3, 3, 2, false);
}

BezierPatchIntersectRay::~BezierPatchIntersectRay() = default;

BezierPatchIntersectRay* BezierPatchIntersectRay::Obtain()
{
  return RQ::ThreadSolver<BezierPatchIntersectRay>::Obtain([] { return new (std::nothrow) BezierPatchIntersectRay(); });
}

void BezierPatchIntersectRay::FreeSystem()
{
  RQ::ThreadSolver<BezierPatchIntersectRay>::Free();
}

BezierPatchIntersectRay const* BezierPatchIntersectRay::Inquire_System()
{
  return RQ::ThreadSolver<BezierPatchIntersectRay>::Inquire();
}

RQ::NonLinearSystemInterval* BezierPatchIntersectRay::Create_Interval() const
{
  return new BezierPatchIntersectRayInterval(this);
}

bool BezierPatchIntersectRay::Resize_BezierStacks()
{
  RQ::BSpline const* p = Patch_->owner;
  if (PatchStack_->Resize_ControlPoints(p->degree[0], p->degree[1], 2, false) != RQ::Error::No_errors)
    return false;
  Rebind_Boxes<BezierPatchIntersectRayInterval>(Intervals_);
  return true;
}

void BezierPatchIntersectRay::InitIntervalList(RQ::NonLinearSystemInterval* rootBox)
{
  Prepared_ = Resize_BezierStacks();
  if (!Prepared_)
    return;
  auto* root = static_cast<BezierPatchIntersectRayInterval*>(rootBox);
  Vector3D const& d = Direction_;
  Vector3D axis1, axis2;
  if (std::fabs(d.DotProduct(AxisHint2_)) < std::fabs(d.DotProduct(AxisHint1_)))
  {
    axis1 = AxisHint2_.CrossProduct(d);
    axis1.Normalize();
    axis2 = d.CrossProduct(axis1);
    axis2.Normalize();
  }
  else
  {
    axis2 = d.CrossProduct(AxisHint1_);
    axis2.Normalize();
    axis1 = axis2.CrossProduct(d);
    axis1.Normalize();
  }
  BezierPatch::Project_2D(Patch_, *Origin_, axis1, axis2, root->Patch_);
  Interval const whole[2] = {Limits(Patch_, 0), Limits(Patch_, 1)};
  if (!(Searched_.U() == whole[0] && Searched_.V() == whole[1]))
    BezierPatch::Relimit(root->Patch_, Searched_, root->Patch_, PatchStack_->Inquire_Scratch());
  FunctionTol_ = RQ::Tolerance::SamePoint_;
  for (int i = 0; i < 2; ++i)
  {
    Interval const& range = whole[i];
    root->Set_Variable(i, Searched_[i]);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    JacobianTol_[i] = RQ::Tolerance::SamePoint_ / range.Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

RQ::IsectProjPoint BezierPatchIntersectRay::Record_At(double u, double v) const
{
  RQ::IsectProjPoint record;
  Fill_PatchEnd(record.end1, Patch_, u, v);
  Vector3D const& d = Direction_;
  double const r = d.DotProduct(record.end1.P) - d.DotProduct(*Origin_);
  record.end2.P = d;
  record.end2.P *= r;
  record.end2.P += *Origin_;
  record.end2.s[0] = r;
  record.Compute_Distance();
  return record;
}

bool BezierPatchIntersectRay::Keep_IfNearer(RQ::IsectProjPoint const& record, bool found)
{
  double const r = record.end2.s[0];
  if (!(Limits_.Min() <= r && r < Limits_.Max()))
    return false;
  if (found && !(r < Hit_->end2.s[0]))
    return false;
  *Hit_ = record;
  return true;
}

void BezierPatchIntersectRay::SaveSolution(double const* x)
{
  Head_ -= 1;
  // Solving the patch without the bands about its point sides, an iteration that ends in a
  // band is left to the band's search.
  if (Cut_ && !(Searched_.U().ContainsValue(x[0], 1e-9 * Searched_.U().Width()) &&
                Searched_.V().ContainsValue(x[1], 1e-9 * Searched_.V().Width())))
    return;
  if (Keep_IfNearer(Record_At(x[0], x[1]), Found_))
    Found_ = true;
}

bool BezierPatchIntersectRay::Intersect(BSplineInterval const* patch, Vector3D const& origin, Vector3D const& direction,
                                        Interval const* limits, Vector3D const* axisHint1, Vector3D const* axisHint2,
                                        RQ::IsectProjPoint* hit)
{
  BezierPatchIntersectRay* system = Obtain();
  if (!system)
    return false;
  system->Patch_ = patch;
  system->Origin_ = &origin;
  system->Direction_ = direction;
  system->Direction_.Normalize();
  system->Limits_ = limits ? *limits : Interval(0.0, RQ::Tolerance::Infinity);
  if (!axisHint1)
    BezierPatch::Find_Axis(patch, system->AxisHint1_, system->AxisHint2_);
  else
  {
    system->AxisHint1_ = *axisHint1;
    system->AxisHint2_ = axisHint2 ? *axisHint2 : *axisHint1;
  }
  system->Hit_ = hit;
  system->RefreshPartials_ = false;
  system->Searched_ = RQ::IntervalVector2D(Limits(patch, 0), Limits(patch, 1));
  system->Cut_ = false;
  RQ::IntervalVector2D rest;
  if (!system->Cut_PointSides(rest))
    return system->Solve_Searched();
  // The bands first, then the rest of the patch: the rest's hit stands where it is nearer.
  bool found = false;
  for (int side = 0; side < 4; ++side)
    if (system->BandWidth_[side] > 0.0 && system->Search_PointSideBand(side, found))
      found = true;
  if (!(rest.U().Width() > 0.0 && rest.V().Width() > 0.0))
    return found;
  RQ::IsectProjPoint const band = *hit;
  system->Searched_ = rest;
  system->Cut_ = true;
  bool const again = system->Solve_Searched();
  if (found && (!again || band.end2.s[0] < hit->end2.s[0]))
    *hit = band;
  return found || again;
}

bool BezierPatchIntersectRay::Solve_Searched()
{
  bool const found = Solve();
  if (!Inquire_PassesExceeded())
    return found;
  return Solve_WithFreshPartials(found);
}

bool BezierPatchIntersectRay::Cut_PointSides(RQ::IntervalVector2D& rest)
{
  // Sides whose point the ray passes within the band's distance of.
  auto near = [this](int, Vector3D const& point) {
    Vector3D const offset = Vector3D::Combine(point, 1.0, *Origin_, -1.0);
    Vector3D const across = Vector3D::Combine(offset, 1.0, Direction_, -offset.DotProduct(Direction_));
    return across.Magnitude() <= PointSideBand;
  };
  BezierPointSideBand::Bands bands;
  bool const cut = BezierPointSideBand::Cut_Bands(Patch_, Searched_, near, bands, rest);
  for (int side = 0; side < 4; ++side)
    BandWidth_[side] = bands.width[side];
  return cut;
}

bool BezierPatchIntersectRay::Search_PointSideBand(int side, bool found)
{
  double const width = BandWidth_[side];
  RQ::IntervalVector2D const band = BezierPointSideBand::Band(Searched_, side, width);
  // Starts along the band, at its middle and a tenth of the way across from the side. An
  // iteration that ends within the tolerance of the ray but not at a crossing (one that
  // stalls) stands for it only where none reaches one: its ray parameter can be up to the
  // tolerance over the sine of the ray's angle with the surface off.
  RQ::IsectProjPoint best[2];  // the nearest crossing reached, and the nearest stalled point
  bool have[2] = {false, false};
  for (int index = 0; index < BezierPointSideBand::Starts; ++index)
  {
    Vector2D const start = BezierPointSideBand::Start(Searched_, side, width, index);
    double u = start.U(), v = start.V();
    double const gap = Iterate_TowardsRay(band, u, v);
    if (!(gap <= RQ::Tolerance::SamePoint_))
      continue;
    int const kind = gap <= BezierPointSideBand::ReachedFraction * RQ::Tolerance::SamePoint_ ? 0 : 1;
    RQ::IsectProjPoint const record = Record_At(u, v);
    double const r = record.end2.s[0];
    if (Limits_.Min() <= r && r < Limits_.Max() && (!have[kind] || r < best[kind].end2.s[0]))
      best[kind] = record, have[kind] = true;
  }
  bool kept = false;
  if (have[0] || have[1])
    kept = Keep_IfNearer(have[0] ? best[0] : best[1], found);
  // The side's point where no iteration ended within the tolerance of the ray (one
  // passing through it: the partial along the side vanishes there).
  if (!have[0] && !have[1])
  {
    Vector2D const at = BezierPointSideBand::SideMiddle(Searched_, side);
    RQ::IsectProjPoint const record = Record_At(at.U(), at.V());
    if (record.distance <= RQ::Tolerance::SamePoint_ && Keep_IfNearer(record, found))
      kept = true;
  }
  return kept;
}

namespace
{

// The band iteration's model of a ray: the patch point's offset across the ray, and the
// least-squares step of the partials across the ray onto minus that offset.
class TowardsRay
{
public:
  TowardsRay(BSplineInterval const* patch, Vector3D const& origin, Vector3D const& direction)
    : Patch_(patch), Origin_(origin), D_(direction)
  {
  }
  double Gap(double const* x)
  {
    Vector3D P;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(x[0], x[1]), P, Trial_[1], Trial_[2]);
    Trial_[0] = Flat(Vector3D::Combine(P, 1.0, Origin_, -1.0));
    return Trial_[0].Magnitude();
  }
  void Accept()
  {
    for (int k = 0; k < 3; ++k)
      Current_[k] = Trial_[k];
  }
  bool Step(double* dx) const
  {
    Vector3D const& e = Current_[0];
    Vector3D const a = Flat(Current_[1]), b = Flat(Current_[2]);
    double const aa = a.DotProduct(a), ab = a.DotProduct(b), bb = b.DotProduct(b);
    double const det = aa * bb - ab * ab;
    if (!(det > 0.0))
      return false;
    double const ea = e.DotProduct(a), eb = e.DotProduct(b);
    dx[0] = -(bb * ea - ab * eb) / det;
    dx[1] = -(aa * eb - ab * ea) / det;
    return true;
  }

private:
  Vector3D Flat(Vector3D const& a) const { return Vector3D::Combine(a, 1.0, D_, -a.DotProduct(D_)); }

  BSplineInterval const* Patch_;
  Vector3D const& Origin_;
  Vector3D const& D_;
  Vector3D Current_[3];  // the offset across the ray and the two partials
  Vector3D Trial_[3];
};

} // namespace

double BezierPatchIntersectRay::Iterate_TowardsRay(RQ::IntervalVector2D const& box, double& u, double& v) const
{
  TowardsRay model(Patch_, *Origin_, Direction_);
  Interval const limits[2] = {box.U(), box.V()};
  double x[2] = {u, v};
  double const gap = BezierPointSideBand::Iterate(model, limits, x);
  u = x[0], v = x[1];
  return gap;
}

bool BezierPatchIntersectRay::Solve_WithFreshPartials(bool found)
{
  // The first solve's hit stands where the second finds none nearer.
  RQ::IsectProjPoint const first = *Hit_;
  RefreshPartials_ = true;
  bool const again = Solve();
  RefreshPartials_ = false;
  if (found && (!again || first.end2.s[0] < Hit_->end2.s[0]))
    *Hit_ = first;
  return found || again;
}
