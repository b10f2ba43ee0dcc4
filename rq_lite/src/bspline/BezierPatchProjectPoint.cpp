// BezierPatchProjectPoint: the per-thread minimising solver of the nearest points of a
// patch to a point, and its box class with the cached derivative boxes.
#include "rq/bspline/BezierPatchProjectPoint.h"

#include <algorithm>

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

// Finds the parameters where the offset from the point to the patch is perpendicular to both
// partials, by splitting and shrinking boxes of the (u, v) range.
// Compute_CoordLocalExtremeDistances stores its inputs in the thread's solver and runs Solve, for
// which InitIntervalList fills the root box with a copy of the patch. Each box works on its own
// piece of PatchStack_ and bounds the two functions first, then their Jacobian from the boxes that
// step leaves behind. SaveSolution records a solution and lowers BestKey_, the distance bound of
// the search.
class BezierPatchProjectPointInterval : public RQ::NonLinearSystemInterval
{
public:
  // The slot is taken once and kept for the life of the box, so no two boxes of a system share a
  // piece.
  explicit BezierPatchProjectPointInterval(BezierPatchProjectPoint const* system)
    : System_(system), Slot_(system->NextStackPiece_++)
  {
    Bind();
  }

  void Bind() { Patch_ = System_->PatchStack_->Inquire_Piece(Slot_); }
  // Becomes false when a resize has moved the stack's pieces, until Bind fetches the address
  // again.
  bool Bound() const { return Patch_ == System_->PatchStack_->Inquire_Piece(Slot_); }
  void Set_Variable(int i, Interval const& range) { Variables_[i] = range; }
  void Forget_Key() { KeyValid_ = false; }

  void EvaluateF(double const* x, double* f) const override
  {
    Vector3D S, Su, Sv;
    BezierPatch::Evaluate_Partials(Patch_, Vector2D(x[0], x[1]), S, Su, Sv);
    // With S now the offset from the point, both products vanish where it is perpendicular to the
    // patch, and also where the patch passes through the point.
    S -= *System_->Point_;
    f[0] = Su.DotProduct(S);
    f[1] = Sv.DotProduct(S);
  }
  void UpdateIntervalF() override
  {
    if (!System_->Prepared_)
    {
      // These bounds exclude zero, so a box whose piece was never filled is rejected.
      FunctionBounds_[0] = FunctionBounds_[1] = Interval(RQ::Tolerance::Infinity);
      return;
    }
    if (FunctionValid_[0] && FunctionValid_[1])
      return;
    IntervalVector3D const& box = *Patch_->Inquire_ExtentBoxPtr();
    // Only the partial whose flag is down is boxed again; the other box came from a larger piece
    // and still encloses this one. The offset depends on both parameters, so it and both bounds
    // are always renewed.
    if (!FunctionValid_[0])
      BezierPatch::Compute_PartialsExtentBox(Patch_, 0, SuBox_);
    if (!FunctionValid_[1])
      BezierPatch::Compute_PartialsExtentBox(Patch_, 1, SvBox_);
    OffsetBox_ = box;
    for (int k = 0; k < 3; ++k)
      OffsetBox_[k] -= (*System_->Point_)[k];
    FunctionBounds_[0] = SuBox_.DotProduct(OffsetBox_);
    FunctionBounds_[1] = SvBox_.DotProduct(OffsetBox_);
  }
  void UpdateIntervalJacobian() override
  {
    if (JacobianValid_[0] && JacobianValid_[1])
      return;
    if (!JacobianValid_[0])
      BezierPatch::Compute_2ndPartialsExtentBox(Patch_, 0, SuuBox_);
    if (!JacobianValid_[1])
      BezierPatch::Compute_2ndPartialsExtentBox(Patch_, 1, SvvBox_);
    BezierPatch::Compute_MixedPartialsExtentBox(Patch_, SuvBox_);
    // Product rule on Su.(S - P): the u derivative is Suu.(S - P) + Su.Su and the v derivative
    // Suv.(S - P) + Su.Sv. OffsetBox_, SuBox_ and SvBox_ must already be current from
    // UpdateIntervalF.
    JacobianBounds_[0][0] = SuuBox_.DotProduct(OffsetBox_);
    JacobianBounds_[0][0] += SuBox_.DotProduct(SuBox_);
    JacobianBounds_[0][1] = SuvBox_.DotProduct(OffsetBox_);
    JacobianBounds_[0][1] += SuBox_.DotProduct(SvBox_);
    JacobianBounds_[1][0] = JacobianBounds_[0][1];
    JacobianBounds_[1][1] = SvvBox_.DotProduct(OffsetBox_);
    JacobianBounds_[1][1] += SvBox_.DotProduct(SvBox_);
  }
  void UpdateMinimizationKey() override
  {
    // The extent box encloses the piece, so this distance ranks the box without evaluating the
    // patch.
    MinimizationKey_ = Patch_->Inquire_ExtentBoxPtr()->Compute_CoordMinimumDistance(*System_->Point_);
  }
  void SplitInterval(RQ::NonLinearSystemInterval* lowerBox, double t, short unknown) override
  {
    auto* lower = static_cast<BezierPatchProjectPointInterval*>(lowerBox);
    BezierPatch::Split(Patch_, t, unknown, lower->Patch_, Patch_);
    // The lower box skips every derivative box whose flag is still up, so it needs the parent's
    // values, which enclose its part too.
    lower->SuBox_ = SuBox_;
    lower->SvBox_ = SvBox_;
    lower->SuuBox_ = SuuBox_;
    lower->SuvBox_ = SuvBox_;
    lower->SvvBox_ = SvvBox_;
    lower->OffsetBox_ = OffsetBox_;
  }
  void RelimitInterval() override
  {
    if (!FunctionValid_[0] || !FunctionValid_[1])
      BezierPatch::Relimit(Patch_, RQ::IntervalVector2D(Variables_[0], Variables_[1]), Patch_,
                           System_->PatchStack_->Inquire_Scratch());
  }

  BSplineInterval* Patch_ = nullptr;

private:
  BezierPatchProjectPoint const* System_;
  int Slot_;
  IntervalVector3D SuBox_;
  IntervalVector3D SvBox_;
  IntervalVector3D SuuBox_;
  IntervalVector3D SuvBox_;
  IntervalVector3D SvvBox_;
  IntervalVector3D OffsetBox_;
};

BezierPatchProjectPoint::BezierPatchProjectPoint() : NonLinearSystem(2, 2, NumBoxes, true)
{
  PatchStack_ = std::make_unique<BezierStack>(RQ::BSpline::TwoIndepVars, NumBoxes, 3, 3, 3, false);
}

BezierPatchProjectPoint::~BezierPatchProjectPoint() = default;

BezierPatchProjectPoint* BezierPatchProjectPoint::Obtain()
{
  return RQ::ThreadSolver<BezierPatchProjectPoint>::Obtain([] { return new (std::nothrow) BezierPatchProjectPoint(); });
}

void BezierPatchProjectPoint::FreeSystem()
{
  RQ::ThreadSolver<BezierPatchProjectPoint>::Free();
}

BezierPatchProjectPoint const* BezierPatchProjectPoint::Inquire_System()
{
  return RQ::ThreadSolver<BezierPatchProjectPoint>::Inquire();
}

RQ::NonLinearSystemInterval* BezierPatchProjectPoint::Create_Interval() const
{
  return new BezierPatchProjectPointInterval(this);
}

bool BezierPatchProjectPoint::Resize_BezierStacks()
{
  RQ::BSpline const* p = Patch_->owner;
  if (PatchStack_->Resize_ControlPoints(p->degree[0], p->degree[1], p->numCoordinates, p->rational) !=
      RQ::Error::No_errors)
    return false;
  // The resize may have moved the pieces, so the boxes' pointers are fetched again before anything
  // is written through them.
  Rebind_Boxes<BezierPatchProjectPointInterval>(Intervals_);
  return true;
}

void BezierPatchProjectPoint::InitIntervalList(RQ::NonLinearSystemInterval* rootBox)
{
  Prepared_ = Resize_BezierStacks();
  if (!Prepared_)
    return;
  auto* root = static_cast<BezierPatchProjectPointInterval*>(rootBox);
  BezierPatch::Copy(Patch_, root->Patch_);
  BestKey_ = Bound_;
  FunctionTol_ = RQ::Tolerance::SamePoint_;
  for (int i = 0; i < 2; ++i)
  {
    Interval const range = Limits(Patch_, i);
    root->Set_Variable(i, range);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    // A parameter step times the range's width is comparable to a length: a range 4 wide gets a
    // quarter of SamePoint_.
    JacobianTol_[i] = RQ::Tolerance::SamePoint_ / range.Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

void BezierPatchProjectPoint::SaveSolution(double const* x)
{
  Head_ -= 1;
  RQ::IsectProjPoint record;
  Fill_PatchEnd(record.end1, Patch_, x[0], x[1]);
  record.end2.P = *Point_;
  record.Compute_Distance();
  // Nothing is filtered here: with a bound of 10, solutions at 3 and then 5 would both be appended
  // while BestKey_ stays 3.
  Points_->Append(record);
  Found_ = true;
  // The bound is the nearest distance recorded so far: a farther local minimum found
  // later must not loosen it.
  BestKey_ = std::min(BestKey_, record.distance);
  // The boxes now on top were ordered against the solved one, not against each other:
  // their keys are taken again so the next pass orders them before the bound is tested.
  for (int k = Head_; k >= 0 && k >= Head_ - 1; --k)
    static_cast<BezierPatchProjectPointInterval*>(Intervals_[k].get())->Forget_Key();
}

bool BezierPatchProjectPoint::Compute_CoordLocalExtremeDistances(BSplineInterval const* patch, Vector3D const& point,
                                                                 double bound, RQ::Array<RQ::IsectProjPoint>* points)
{
  BezierPatchProjectPoint* system = Obtain();
  if (!system)
    return false;
  // The solver keeps bare pointers, so the patch, point and array must outlive Solve, and each
  // input is set anew because the thread's solver is reused.
  system->Patch_ = patch;
  system->Point_ = &point;
  system->Bound_ = bound;
  system->Points_ = points;
  return system->Solve();
}
