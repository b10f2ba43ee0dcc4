// BezierPatchIntersectRay: the per-thread solver of ray/patch hits in the patch's (u, v),
// and its box class.
#include "rq/bspline/BezierPatchIntersectRay.h"

#include <cmath>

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
  FunctionTol_ = RQ::Tolerance::SamePoint_;
  for (int i = 0; i < 2; ++i)
  {
    Interval const range = Limits(Patch_, i);
    root->Set_Variable(i, range);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    JacobianTol_[i] = RQ::Tolerance::SamePoint_ / range.Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

void BezierPatchIntersectRay::SaveSolution(double const* x)
{
  Head_ -= 1;
  RQ::IsectProjPoint record;
  Fill_PatchEnd(record.end1, Patch_, x[0], x[1]);
  Vector3D const& d = Direction_;
  double const r = d.DotProduct(record.end1.P) - d.DotProduct(*Origin_);
  record.end2.P = d;
  record.end2.P *= r;
  record.end2.P += *Origin_;
  record.end2.s[0] = r;
  record.Compute_Distance();
  if (!(Limits_.Min() <= r && r < Limits_.Max()))
    return;
  if (Found_ && !(r < Hit_->end2.s[0]))
    return;
  *Hit_ = record;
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
  bool const found = system->Solve();
  if (!system->Inquire_PassesExceeded())
    return found;
  return system->Solve_WithFreshPartials(found);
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
