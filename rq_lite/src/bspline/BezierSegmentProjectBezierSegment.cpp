// BezierSegmentProjectBezierSegment: the per-thread solver of the extreme distances of two
// curve pieces, and its box class with the pieces' derivative pieces and cached boxes.
#include "rq/bspline/BezierSegmentProjectBezierSegment.h"

#include "BezierSolverSupport.h"
#include "rq/base/ThreadSolver.h"
#include "rq/base/Tolerance.h"

using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using namespace BezierSolverSupport;

// Finds the parameter pairs where the line joining two curve pieces is perpendicular to both,
// which covers nearest, farthest and saddle positions as well as crossings.
// Compute_ExtremeDistances stores the inputs in the thread's solver and runs Solve;
// InitIntervalList copies the pieces into the root box and builds a derivative piece for each. A
// box keeps each curve and its derivative piece on the same parameter range through every split
// and relimit. UpdateIntervalF leaves the offset box that UpdateIntervalJacobian needs, and
// SaveSolution records what is found without repeats.
class BezierSegmentProjectBezierSegmentInterval : public RQ::NonLinearSystemInterval
{
public:
  explicit BezierSegmentProjectBezierSegmentInterval(BezierSegmentProjectBezierSegment const* system)
    : System_(system), Slot_(system->NextStackPiece_++)
  {
    Bind();
  }

  // One slot number serves all four stacks, so a curve and its derivative piece stay paired. After
  // a resize all four addresses must be fetched again.
  void Bind()
  {
    Segment1_ = System_->Stack1_->Inquire_Piece(Slot_);
    Derivative1_ = System_->DerivativeStack1_->Inquire_Piece(Slot_);
    Segment2_ = System_->Stack2_->Inquire_Piece(Slot_);
    Derivative2_ = System_->DerivativeStack2_->Inquire_Piece(Slot_);
  }
  bool Bound() const
  {
    return Segment1_ == System_->Stack1_->Inquire_Piece(Slot_) &&
           Derivative1_ == System_->DerivativeStack1_->Inquire_Piece(Slot_) &&
           Segment2_ == System_->Stack2_->Inquire_Piece(Slot_) &&
           Derivative2_ == System_->DerivativeStack2_->Inquire_Piece(Slot_);
  }
  void Set_Variable(int i, Interval const& range) { Variables_[i] = range; }

  void EvaluateF(double const* x, double* f) const override
  {
    Vector3D C1, D1, C2, D2;
    BezierSegment::Evaluate(Segment1_, x[0], C1);
    BezierSegment::Evaluate(Derivative1_, x[0], D1);
    BezierSegment::Evaluate(Segment2_, x[1], C2);
    BezierSegment::Evaluate(Derivative2_, x[1], D2);
    // C1 becomes the offset from curve 2 to curve 1, and both functions use it with this same
    // sign; the signs in the Jacobian depend on that.
    C1 -= C2;
    f[0] = D1.DotProduct(C1);
    f[1] = D2.DotProduct(C1);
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
    // The offset depends on both parameters, so a change in either renews it and both bounds. If
    // derivative 1 spans 1 to 2 in X and the offset 3 to 4, with zero in Y and Z, the first bound
    // is 3 to 8 and the box can be rejected.
    OffsetBox_ = Difference(*Segment1_->Inquire_ExtentBoxPtr(), *Segment2_->Inquire_ExtentBoxPtr());
    FunctionBounds_[0] = Derivative1_->Inquire_ExtentBoxPtr()->DotProduct(OffsetBox_);
    FunctionBounds_[1] = Derivative2_->Inquire_ExtentBoxPtr()->DotProduct(OffsetBox_);
  }
  void UpdateIntervalJacobian() override
  {
    if (JacobianValid_[0] && JacobianValid_[1])
      return;
    // Only the curve whose range has changed gets new tangent boxes; the kept ones were made on a
    // larger range and still enclose this one.
    if (!JacobianValid_[0])
      Tangents(Segment1_, Derivative1_, TangentBox1_, SecondBox1_);
    if (!JacobianValid_[1])
      Tangents(Segment2_, Derivative2_, TangentBox2_, SecondBox2_);
    IntervalVector3D const& d1 = *Derivative1_->Inquire_ExtentBoxPtr();
    IntervalVector3D const& d2 = *Derivative2_->Inquire_ExtentBoxPtr();
    // Product rule on D1.(C1 - C2): its own parameter gives D1'.(C1 - C2) + D1.C1', the other
    // gives -D1.C2'. The factor from the functions is the derivative piece, while the factor from
    // moving the point is the true tangent, and these differ for a rational curve.
    JacobianBounds_[0][0] = SecondBox1_.DotProduct(OffsetBox_);
    JacobianBounds_[0][0] += d1.DotProduct(TangentBox1_);
    JacobianBounds_[0][1] = Negated(d1.DotProduct(TangentBox2_));
    // This entry cannot be copied from [0][1], since its sign is opposite. For straight pieces
    // with tangents (1,0,0) and (0.6,0.8,0) the rows are 1, -0.6 and 0.6, -1.
    JacobianBounds_[1][0] = d2.DotProduct(TangentBox1_);
    JacobianBounds_[1][1] = SecondBox2_.DotProduct(OffsetBox_);
    JacobianBounds_[1][1] -= d2.DotProduct(TangentBox2_);
  }
  // All extremes are wanted, not just the nearest, so boxes get no distance key.
  void UpdateMinimizationKey() override {}
  void SplitInterval(RQ::NonLinearSystemInterval* lowerBox, double t, short unknown) override
  {
    auto* lower = static_cast<BezierSegmentProjectBezierSegmentInterval*>(lowerBox);
    if (unknown == 1)
    {
      BezierSegment::Split(Segment2_, t, lower->Segment2_, Segment2_);
      // The derivative piece is split at the same t as its curve; otherwise EvaluateF would pair a
      // point with a derivative from outside the piece's range.
      BezierSegment::Split(Derivative2_, t, lower->Derivative2_, Derivative2_);
      BezierSegment::Copy(Segment1_, lower->Segment1_);
      BezierSegment::Copy(Derivative1_, lower->Derivative1_);
    }
    else
    {
      BezierSegment::Split(Segment1_, t, lower->Segment1_, Segment1_);
      BezierSegment::Split(Derivative1_, t, lower->Derivative1_, Derivative1_);
      BezierSegment::Copy(Segment2_, lower->Segment2_);
      BezierSegment::Copy(Derivative2_, lower->Derivative2_);
    }
    // The lower box renews only what its flags mark as stale, so the parent's boxes are handed
    // down as valid, if wider, enclosures.
    lower->TangentBox1_ = TangentBox1_;
    lower->SecondBox1_ = SecondBox1_;
    lower->TangentBox2_ = TangentBox2_;
    lower->SecondBox2_ = SecondBox2_;
    lower->OffsetBox_ = OffsetBox_;
  }
  void RelimitInterval() override
  {
    if (!FunctionValid_[0])
    {
      // Curve and derivative piece are cut to the same range, each with its own stack's scratch
      // piece because their degrees differ.
      BezierSegment::Relimit(Segment1_, Variables_[0], Segment1_, System_->Stack1_->Inquire_Scratch());
      BezierSegment::Relimit(Derivative1_, Variables_[0], Derivative1_, System_->DerivativeStack1_->Inquire_Scratch());
    }
    if (!FunctionValid_[1])
    {
      BezierSegment::Relimit(Segment2_, Variables_[1], Segment2_, System_->Stack2_->Inquire_Scratch());
      BezierSegment::Relimit(Derivative2_, Variables_[1], Derivative2_, System_->DerivativeStack2_->Inquire_Scratch());
    }
  }

  BSplineInterval* Segment1_ = nullptr;
  BSplineInterval* Derivative1_ = nullptr;
  BSplineInterval* Segment2_ = nullptr;
  BSplineInterval* Derivative2_ = nullptr;

private:
  // The box of the true derivative (from the piece itself when rational, else the box of
  // the derivative piece) and the box of the derivative piece's own derivative.
  static void Tangents(BSplineInterval const* segment, BSplineInterval const* derivative, IntervalVector3D& tangent,
                       IntervalVector3D& second)
  {
    BezierSegment::Compute_DerivativeExtentBox(derivative, second);
    if (segment->owner->rational)
      BezierSegment::Compute_DerivativeExtentBox(segment, tangent);
    else
      tangent = *derivative->Inquire_ExtentBoxPtr();
  }

  BezierSegmentProjectBezierSegment const* System_;
  int Slot_;
  // Box of the true first derivative, used where a point moves along its curve. The derivative
  // piece's own box is not stored here, as it is read from the piece.
  IntervalVector3D TangentBox1_;
  // Box of the derivative of the derivative piece, so for a rational curve it is not the curve's
  // second derivative.
  IntervalVector3D SecondBox1_;
  IntervalVector3D TangentBox2_;
  IntervalVector3D SecondBox2_;
  // Written by UpdateIntervalF and read by UpdateIntervalJacobian, which must therefore run after
  // it.
  IntervalVector3D OffsetBox_;
};

BezierSegmentProjectBezierSegment::BezierSegmentProjectBezierSegment() : NonLinearSystem(2, 2, NumBoxes, false)
{
  Stack1_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 3, 0, 3, false);
  DerivativeStack1_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 5, 0, 3, false);
  Stack2_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 3, 0, 3, false);
  DerivativeStack2_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 5, 0, 3, false);
}

BezierSegmentProjectBezierSegment::~BezierSegmentProjectBezierSegment() = default;

BezierSegmentProjectBezierSegment* BezierSegmentProjectBezierSegment::Obtain()
{
  return RQ::ThreadSolver<BezierSegmentProjectBezierSegment>::Obtain([] { return new (std::nothrow) BezierSegmentProjectBezierSegment(); });
}

void BezierSegmentProjectBezierSegment::FreeSystem()
{
  RQ::ThreadSolver<BezierSegmentProjectBezierSegment>::Free();
}

BezierSegmentProjectBezierSegment const* BezierSegmentProjectBezierSegment::Inquire_System()
{
  return RQ::ThreadSolver<BezierSegmentProjectBezierSegment>::Inquire();
}

// The order is curve 1, its derivative, curve 2, its derivative; k must be 0 to 3.
BezierStack const* BezierSegmentProjectBezierSegment::Inquire_Stack(int k) const
{
  BezierStack const* stacks[4] = {Stack1_.get(), DerivativeStack1_.get(), Stack2_.get(), DerivativeStack2_.get()};
  return stacks[k];
}

RQ::NonLinearSystemInterval* BezierSegmentProjectBezierSegment::Create_Interval() const
{
  return new BezierSegmentProjectBezierSegmentInterval(this);
}

bool BezierSegmentProjectBezierSegment::Resize_BezierStacks()
{
  BSplineInterval const* pieces[2] = {Segment1_, Segment2_};
  BezierStack* stacks[2] = {Stack1_.get(), Stack2_.get()};
  BezierStack* derivatives[2] = {DerivativeStack1_.get(), DerivativeStack2_.get()};
  for (int k = 0; k < 2; ++k)
  {
    RQ::BSpline const* s = pieces[k]->owner;
    int const n = s->degree[0];
    // The derivative piece is stored without a weight, so a rational curve with four coordinates
    // gets one with three.
    unsigned char const c = s->rational ? s->numCoordinates - 1 : s->numCoordinates;
    if (stacks[k]->Resize_ControlPoints(n, 0, s->numCoordinates, s->rational) != RQ::Error::No_errors ||
        derivatives[k]->Resize_ControlPoints(s->rational ? 2 * n - 1 : n - 1, 0, c, false) != RQ::Error::No_errors)
      return false;
  }
  Rebind_Boxes<BezierSegmentProjectBezierSegmentInterval>(Intervals_);
  return true;
}

void BezierSegmentProjectBezierSegment::InitIntervalList(RQ::NonLinearSystemInterval* rootBox)
{
  Prepared_ = Resize_BezierStacks();
  if (!Prepared_)
    return;
  auto* root = static_cast<BezierSegmentProjectBezierSegmentInterval*>(rootBox);
  BezierSegment::Copy(Segment1_, root->Segment1_);
  BezierSegment::Copy(Segment2_, root->Segment2_);
  // Each derivative is built from the whole input piece, once per solve; the boxes then only split
  // and cut it. If either cannot be built, Prepared_ goes down and UpdateIntervalF rejects the
  // root, so the half-filled pieces are not used.
  if (!BezierSegment::Compute_ExplicitDerivative(Segment1_, true, root->Derivative1_) ||
      !BezierSegment::Compute_ExplicitDerivative(Segment2_, true, root->Derivative2_))
  {
    Prepared_ = false;
    return;
  }
  BSplineInterval const* pieces[2] = {Segment1_, Segment2_};
  FunctionTol_ = RQ::Tolerance::SamePoint_;
  for (int i = 0; i < 2; ++i)
  {
    Interval const range = Limits(pieces[i], 0);
    root->Set_Variable(i, range);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    // This turns the length tolerance into a parameter one: a range 2 wide gets half of
    // SamePoint_.
    JacobianTol_[i] = RQ::Tolerance::SamePoint_ / range.Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

void BezierSegmentProjectBezierSegment::SaveSolution(double const* x)
{
  Head_ -= 1;
  RQ::IsectProjPoint record;
  // The ends are evaluated on the input pieces, as the boxes' pieces are working copies. Both must
  // be filled before the distance is computed.
  Fill_SegmentEnd(record.end1, Segment1_, x[0]);
  Fill_SegmentEnd(record.end2, Segment2_, x[1]);
  record.Compute_Distance();
  record.Append_If_Unique(RQ::Tolerance::SamePoint_, Points_);
  // True as soon as the array holds a record, even when this one was dropped as a repeat.
  Found_ = !Points_->IsEmpty();
}

bool BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(BSplineInterval const* piece1,
                                                                 BSplineInterval const* piece2,
                                                                 RQ::Array<RQ::IsectProjPoint>* points)
{
  // A thread that cannot get a solver reports false and leaves the array untouched. Otherwise the
  // solver holds the caller's addresses, which must stay valid until Solve returns.
  BezierSegmentProjectBezierSegment* system = Obtain();
  if (!system)
    return false;
  system->Segment1_ = piece1;
  system->Segment2_ = piece2;
  system->Points_ = points;
  return system->Solve();
}
