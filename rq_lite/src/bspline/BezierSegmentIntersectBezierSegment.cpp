// BezierSegmentIntersectBezierSegment: the per-thread solver of the crossings of two curve
// pieces projected onto a plane, and its box class.
#include "rq/bspline/BezierSegmentIntersectBezierSegment.h"

#include <cmath>

#include "BezierSolverSupport.h"
#include "rq/base/ThreadSolver.h"
#include "rq/base/Tolerance.h"

using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using namespace BezierSolverSupport;

// One box: its two projected pieces (piece k of each stack for the k-th box made).
class BezierSegmentIntersectBezierSegmentInterval : public RQ::NonLinearSystemInterval
{
public:
  explicit BezierSegmentIntersectBezierSegmentInterval(BezierSegmentIntersectBezierSegment const* system)
    : System_(system), Slot_(system->NextStackPiece_++)
  {
    Bind();
  }

  // Both pieces come from the same slot of their stacks. This must run again after either stack is
  // resized, since the stored addresses may then be stale.
  void Bind()
  {
    Segment1_ = System_->Stack1_->Inquire_Piece(Slot_);
    Segment2_ = System_->Stack2_->Inquire_Piece(Slot_);
  }
  bool Bound() const
  {
    return Segment1_ == System_->Stack1_->Inquire_Piece(Slot_) && Segment2_ == System_->Stack2_->Inquire_Piece(Slot_);
  }
  void Set_Variable(int i, Interval const& range) { Variables_[i] = range; }

  void EvaluateF(double const* x, double* f) const override
  {
    // The box's pieces are already projected, so X and Y are coordinates in the plane and the
    // depth along the direction plays no part. Both differences are zero at a crossing.
    Vector3D q1, q2;
    BezierSegment::Evaluate(Segment1_, x[0], q1);
    BezierSegment::Evaluate(Segment2_, x[1], q2);
    f[0] = q1.X() - q2.X();
    f[1] = q1.Y() - q2.Y();
  }
  void UpdateIntervalF() override
  {
    if (!System_->Prepared_)
    {
      // Stacks that could not grow hold no input: the box is rejected, nothing is found.
      FunctionBounds_[0] = FunctionBounds_[1] = Interval(RQ::Tolerance::Infinity);
      return;
    }
    if (FunctionValid_[0] && FunctionValid_[1])
      return;
    IntervalVector3D const& b1 = *Segment1_->Inquire_ExtentBoxPtr();
    IntervalVector3D const& b2 = *Segment2_->Inquire_ExtentBoxPtr();
    // The gap in each coordinate is bounded by subtracting the extent boxes. If piece 1 spans 0 to
    // 2 in X and piece 2 spans 3 to 5, the gap lies in -5 to -1, which excludes zero, so the box
    // holds no crossing.
    for (int k = 0; k < 2; ++k)
    {
      FunctionBounds_[k] = b1[k];
      FunctionBounds_[k] -= b2[k];
    }
  }
  void UpdateIntervalJacobian() override
  {
    // Column 0 depends on the parameter of piece 1 alone and column 1 on that of piece 2 alone, so
    // each is renewed by its own flag. The second column is negated because piece 2 is subtracted
    // in the functions.
    if (!JacobianValid_[0])
    {
      IntervalVector3D d1;
      BezierSegment::Compute_DerivativeExtentBox(Segment1_, d1);
      JacobianBounds_[0][0] = d1.X();
      JacobianBounds_[1][0] = d1.Y();
    }
    if (!JacobianValid_[1])
    {
      IntervalVector3D d2;
      BezierSegment::Compute_DerivativeExtentBox(Segment2_, d2);
      JacobianBounds_[0][1] = Negated(d2.X());
      JacobianBounds_[1][1] = Negated(d2.Y());
    }
  }
  // No key is needed: crossings are not ranked by distance, and the system is built with its last
  // argument false.
  void UpdateMinimizationKey() override {}
  void SplitInterval(RQ::NonLinearSystemInterval* lowerBox, double t, short unknown) override
  {
    auto* lower = static_cast<BezierSegmentIntersectBezierSegmentInterval*>(lowerBox);
    if (unknown == 1)
    {
      // The lower part goes to the other box and the upper part replaces this box's own piece. The
      // piece that is not split must still be copied, because each box later relimits its pieces
      // in place.
      BezierSegment::Split(Segment2_, t, lower->Segment2_, Segment2_);
      BezierSegment::Copy(Segment1_, lower->Segment1_);
    }
    else
    {
      BezierSegment::Split(Segment1_, t, lower->Segment1_, Segment1_);
      BezierSegment::Copy(Segment2_, lower->Segment2_);
    }
  }
  void RelimitInterval() override
  {
    // Only a piece whose range has changed is cut down to it, in place, with the scratch piece of
    // its own stack.
    if (!FunctionValid_[0])
      BezierSegment::Relimit(Segment1_, Variables_[0], Segment1_, System_->Stack1_->Inquire_Scratch());
    if (!FunctionValid_[1])
      BezierSegment::Relimit(Segment2_, Variables_[1], Segment2_, System_->Stack2_->Inquire_Scratch());
  }

  BSplineInterval* Segment1_ = nullptr;
  BSplineInterval* Segment2_ = nullptr;

private:
  BezierSegmentIntersectBezierSegment const* System_;
  int Slot_;
};

BezierSegmentIntersectBezierSegment::BezierSegmentIntersectBezierSegment() : NonLinearSystem(2, 2, NumBoxes, false)
{
  Stack1_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 3, 0, 2, false);
  Stack2_ = std::make_unique<BezierStack>(RQ::BSpline::OneIndepVar, NumBoxes, 3, 0, 2, false);
}

BezierSegmentIntersectBezierSegment::~BezierSegmentIntersectBezierSegment() = default;

BezierSegmentIntersectBezierSegment* BezierSegmentIntersectBezierSegment::Obtain()
{
  return RQ::ThreadSolver<BezierSegmentIntersectBezierSegment>::Obtain([] { return new (std::nothrow) BezierSegmentIntersectBezierSegment(); });
}

void BezierSegmentIntersectBezierSegment::FreeSystem()
{
  RQ::ThreadSolver<BezierSegmentIntersectBezierSegment>::Free();
}

BezierSegmentIntersectBezierSegment const* BezierSegmentIntersectBezierSegment::Inquire_System()
{
  return RQ::ThreadSolver<BezierSegmentIntersectBezierSegment>::Inquire();
}

RQ::NonLinearSystemInterval* BezierSegmentIntersectBezierSegment::Create_Interval() const
{
  return new BezierSegmentIntersectBezierSegmentInterval(this);
}

bool BezierSegmentIntersectBezierSegment::Resize_BezierStacks()
{
  BSplineInterval const* pieces[2] = {Segment1_, Segment2_};
  BezierStack* stacks[2] = {Stack1_.get(), Stack2_.get()};
  for (int k = 0; k < 2; ++k)
  {
    RQ::BSpline const* s = pieces[k]->owner;
    // A projected piece has two plane coordinates, plus a weight when rational, whatever the
    // input's own coordinate count. If the second stack fails, the boxes stay unbound, and
    // Prepared_ keeps UpdateIntervalF from touching them.
    if (stacks[k]->Resize_ControlPoints(s->degree[0], 0, s->rational ? 3 : 2, s->rational) != RQ::Error::No_errors)
      return false;
  }
  Rebind_Boxes<BezierSegmentIntersectBezierSegmentInterval>(Intervals_);
  return true;
}

// Gives two unit axes perpendicular to the direction, turned to suit the curves. The direction may
// have any non-zero length, since it only scales both sides of the comparison and the results are
// normalised.
void BezierSegmentIntersectBezierSegment::FindAxis(Vector3D& axis1, Vector3D& axis2) const
{
  Vector3D const& d = *Direction_;
  Vector3D c1, c2;
  BezierSegment::Find_Axis(Segment1_, c1);
  BezierSegment::Find_Axis(Segment2_, c2);
  // The curve less aligned with the direction is used, as its cross product is farther from zero.
  // With d = (0,0,1), c1 = (1,0,0) and c2 = (0,0.6,0.8), 0 is below 0.8, so axis2 = (0,1,0) and
  // axis1 = (1,0,0), the projection of c1.
  if (std::fabs(d.DotProduct(c1)) < std::fabs(d.DotProduct(c2)))
  {
    axis2 = d.CrossProduct(c1);
    axis2.Normalize();
    axis1 = axis2.CrossProduct(d);
    axis1.Normalize();
  }
  else
  {
    // Here axis2 ends up along the projection of c2, so piece 2 runs mainly in Y, just as piece 1
    // runs mainly in X in the other branch. Equal alignment also comes here.
    axis1 = c2.CrossProduct(d);
    axis1.Normalize();
    axis2 = d.CrossProduct(axis1);
    axis2.Normalize();
  }
}

void BezierSegmentIntersectBezierSegment::InitIntervalList(RQ::NonLinearSystemInterval* rootBox)
{
  Prepared_ = Resize_BezierStacks();
  if (!Prepared_)
    return;
  auto* root = static_cast<BezierSegmentIntersectBezierSegmentInterval*>(rootBox);
  Vector3D axis1, axis2;
  FindAxis(axis1, axis2);
  BezierSegment::Project_2D(Segment1_, axis1, axis2, root->Segment1_);
  BezierSegment::Project_2D(Segment2_, axis1, axis2, root->Segment2_);
  BSplineInterval const* pieces[2] = {Segment1_, Segment2_};
  FunctionTol_ = Tolerance_;
  for (int i = 0; i < 2; ++i)
  {
    // Projection leaves the parameters unchanged, so the input pieces' limits serve the projected
    // ones.
    Interval const range = Limits(pieces[i], 0);
    root->Set_Variable(i, range);
    RadiusTol_[i] = RQ::Tolerance::DivideByZero_;
    // A tolerance of 0.001 over a range 4 wide gives 0.00025.
    JacobianTol_[i] = Tolerance_ / range.Width();
    NewtonTol_[i] = RQ::Tolerance::Convergence;
  }
}

void BezierSegmentIntersectBezierSegment::SaveSolution(double const* x)
{
  Head_ -= 1;
  RQ::IsectProjPoint record;
  // The ends are taken on the input pieces, not the projected ones, so they are points in space.
  // Lines at heights 0 and 5 that cross when seen along Z are recorded with a distance of 5.
  Fill_SegmentEnd(record.end1, Segment1_, x[0]);
  Fill_SegmentEnd(record.end2, Segment2_, x[1]);
  record.Compute_Distance();
  // Neighbouring boxes can both reach a crossing on their common edge, so repeats within the
  // tolerance are dropped. Found_ reads the array and therefore stays true after a dropped repeat.
  record.Append_If_Unique(Tolerance_, Points_);
  Found_ = !Points_->IsEmpty();
}

bool BezierSegmentIntersectBezierSegment::Intersect(BSplineInterval const* piece1, BSplineInterval const* piece2,
                                                    Vector3D const& direction, double tolerance,
                                                    RQ::Array<RQ::IsectProjPoint>* points)
{
  BezierSegmentIntersectBezierSegment* system = Obtain();
  if (!system)
    return false;
  // Only addresses are kept, so the pieces, direction and array must stay alive until Solve
  // returns.
  system->Segment1_ = piece1;
  system->Segment2_ = piece2;
  system->Direction_ = &direction;
  system->Tolerance_ = tolerance;
  system->Points_ = points;
  return system->Solve();
}
