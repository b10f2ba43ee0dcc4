// The interval subdivision search of NonLinearSystem: the pass loop, the box tests, the
// midpoint Jacobian inverse with its contraction bound, the Krawczyk narrowing, the Newton
// iteration, bisection, and the ordering of boxes by their objective bound.
#include "rq/base/NonLinearSystem.h"

#include <cmath>
#include <utility>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

NonLinearSystem::NonLinearSystem(int numVariables, int numFunctions, int maxIntervals, bool minimize)
  : MaxIntervals_(maxIntervals), NumVariables_(numVariables), NumFunctions_(numFunctions),
    Minimize_(minimize)
{
  for (Interval& range : RootBox_)
    range = Interval(0.0, 0.0);
  for (Interval& range : Krawczyk_)
    range = Interval(0.0, 0.0);
  for (int i = 0; i < 3; i++)
    SingularHull_[i] = LastSingular_[i] = Interval(0.0, 0.0);
}

NonLinearSystem::~NonLinearSystem()
{
  // Last box first.
  for (int i = static_cast<int>(Intervals_.size()) - 1; i >= 0; i--)
    Intervals_[i].reset();
}

bool NonLinearSystem::Interval_Intersect(Interval& a, Interval const& b, double minWidth, bool moved[2])
{
  moved[0] = b.Min() > a.Min();
  if (moved[0])
    a.Min() = b.Min();
  moved[1] = b.Max() < a.Max();
  if (moved[1])
    a.Max() = b.Max();
  if (std::fabs(a.Max() - a.Min()) <= minWidth)
  {
    double const middle = a.Midpoint();
    a = Interval(middle - 0.5 * minWidth, middle + 0.5 * minWidth);
  }
  return a.Max() >= a.Min();
}

void NonLinearSystem::Create_Intervals()
{
  Intervals_.clear();
  Intervals_.reserve(MaxIntervals_);
  for (int i = 0; i < MaxIntervals_; i++)
    Intervals_.emplace_back(Create_Interval());
}

bool NonLinearSystem::Solve()
{
  if (Intervals_.empty())
    Create_Intervals();
  SingularCount_ = 0;
  Found_ = false;
  PassesExceeded_ = false;
  SingularEnded_ = false;
  InverseValid_ = false;
  Head_ = 0;
  if (Intervals_.empty())
  {
    Head_ = -1;
    return false;
  }

  NonLinearSystemInterval* root = Intervals_[0].get();
  root->ClearValidFlags();
  SlopeTol_ = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  InitIntervalList(root);
  for (int i = 0; i < 3; i++)
    RootBox_[i] = root->Variables_[i];
  if (!KeepInterval(root))
  {
    Head_ = -1;
    return false;
  }
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
      root->JacobianBounds_[j][i] = Interval(-Tolerance::Infinity, Tolerance::Infinity);

  int passes = 0;
  while (Head_ >= 0)
  {
    Pass(Head());
    if (Minimize_ && Head_ >= 0)
      HandleMinimizationCriteria();
    if (++passes >= NONLINEARSYSTEM_MAXPASSES && Head_ >= 0)
    {
      ErrorLoggerBase::LogWarning(CharString("NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES exceeded\n"));
      PassesExceeded_ = true;
      Head_ = -1;
    }
  }
  return Found_;
}

// One pass on the head box: discard, narrow, solve or bisect it.
void NonLinearSystem::Pass(NonLinearSystemInterval* box)
{
  if (!MidptRadiusCalc(box))
    return;
  if (!InvertJacobianMidpt(box))
    return;
  int const n = NumVariables_;
  if (ContractionNorm_ < 1.0)
  {
    double smallestRadius = Radius_[0], largestStep = std::fabs(Step_[0]);
    for (int i = 1; i < n; i++)
    {
      smallestRadius = std::fmin(smallestRadius, Radius_[i]);
      largestStep = std::fmax(largestStep, std::fabs(Step_[i]));
    }
    if ((1.0 - ContractionNorm_) * smallestRadius > largestStep)
    {
      SimpleNewtonIteration(box);
      return;
    }
    KrawczykIntervalCalc();
    bool inside = true;
    for (int i = 0; i < n; i++)
      if (!(Krawczyk_[i].Min() >= box->Variables_[i].Min() - RadiusTol_[i] &&
            Krawczyk_[i].Max() <= box->Variables_[i].Max() + RadiusTol_[i]))
        inside = false;
    if (inside)
      SimpleNewtonIteration(box);
    else
      IntervalNewtonStep(box);
    return;
  }
  KrawczykIntervalCalc();
  if (IntervalNewtonStep(box) && MidptRadiusCalc(box))
    SplitHeadInterval();
}

bool NonLinearSystem::KeepInterval(NonLinearSystemInterval* box) const
{
  box->UpdateIntervalF();
  for (int j = 0; j < NumFunctions_; j++)
  {
    Interval const& bound = box->FunctionBounds_[j];
    if (!(bound.Min() - FunctionTol_ <= 0.0 && bound.Max() + FunctionTol_ >= 0.0))
      return false;
  }
  if (box->HoldsNoRoot(FunctionTol_))
    return false;
  for (int i = 0; i < NumVariables_; i++)
    box->FunctionValid_[i] = true;
  return true;
}

bool NonLinearSystem::MidptRadiusCalc(NonLinearSystemInterval* box)
{
  int const n = NumVariables_;
  bool wide = false;
  for (int i = 0; i < n; i++)
  {
    Midpoint_[i] = box->Variables_[i].Midpoint();
    Radius_[i] = box->Variables_[i].Radius();
    if (Radius_[i] >= RadiusTol_[i])
      wide = true;
  }
  if (wide)
    return true;

  if (!InverseValid_)
  {
    ErrorLoggerBase::LogWarning(
      CharString("NonLinearSystem::Solve: Rejecting initial interval smaller than RadiusTol_!\n"));
    Head_ = -1;
    return false;
  }
  NewtonStep(box);
  bool nearby = true;
  for (int i = 0; i < n; i++)
    if (!(std::fabs(Step_[i]) < Radius_[i] + RadiusTol_[i]))
      nearby = false;
  if (nearby)
    SimpleNewtonIteration(box);
  else
    Head_ -= 1;
  return false;
}

// Every Jacobian entry is no wider than the tolerance of its column.
bool NonLinearSystem::TreatAsConstantJacobian(NonLinearSystemInterval const* box) const
{
  for (int j = 0; j < NumFunctions_; j++)
    for (int i = 0; i < NumVariables_; i++)
      if (!(box->JacobianBounds_[j][i].Width() <= JacobianTol_[i]))
        return false;
  return true;
}

// Marks the Jacobian columns that need no update (the variable's range is no wider than
// 2 RadiusTol_, or every entry of the column is narrow), then updates the rest.
void NonLinearSystem::RefreshJacobian(NonLinearSystemInterval* box)
{
  int const n = NumVariables_, m = NumFunctions_;
  for (int i = 0; i < n; i++)
  {
    if (box->JacobianValid_[i])
      continue;
    bool narrow = box->Variables_[i].Width() <= 2.0 * RadiusTol_[i];
    if (!narrow)
    {
      narrow = true;
      for (int j = 0; j < m; j++)
        if (!(box->JacobianBounds_[j][i].Width() <= JacobianTol_[i]))
          narrow = false;
    }
    if (narrow)
      box->JacobianValid_[i] = true;
  }
  box->UpdateIntervalJacobian();
  for (int i = 0; i < n; i++)
    box->JacobianValid_[i] = true;
}

// The adjugate and scale of the midpoint Jacobian into InverseJacobian_ and
// InverseScale_; false, with both unchanged, when it is singular.
bool NonLinearSystem::InvertMidpointJacobian(NonLinearSystemInterval const* box)
{
  int const n = NumVariables_, m = NumFunctions_;
  double midpoint[3][3] = {};
  for (int j = 0; j < m; j++)
    for (int i = 0; i < n; i++)
      midpoint[j][i] = box->JacobianBounds_[j][i].Midpoint();
  double inverse[3][3] = {};
  double scale = 1.0;
  bool inverted = false;
  if (n == m && n == 1)
  {
    inverted = std::fabs(midpoint[0][0]) > SlopeTol_;
    if (inverted)
      inverse[0][0] = 1.0 / midpoint[0][0];
  }
  else if (n == m && n == 2)
    inverted = LinearSystem::Invert_2x2(midpoint, inverse, &scale);
  else if (n == m && n == 3)
    inverted = LinearSystem::Invert_3x3(midpoint, inverse, &scale);
  if (!inverted)
    return false;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      InverseJacobian_[i][j] = inverse[i][j];
  InverseScale_ = scale;
  AbsInverseScale_ = std::fabs(scale);
  return true;
}

double NonLinearSystem::InverseResidual(NonLinearSystemInterval const* box, int i, int k) const
{
  double product = 0.0;
  for (int j = 0; j < NumFunctions_; j++)
    product += InverseJacobian_[i][j] * box->JacobianBounds_[j][k].Midpoint();
  return std::fabs((i == k ? 1.0 : 0.0) - InverseScale_ * product);
}

bool NonLinearSystem::InvertJacobianMidpt(NonLinearSystemInterval* box)
{
  int const n = NumVariables_, m = NumFunctions_;
  RefreshJacobian(box);
  if (!InvertMidpointJacobian(box))
  {
    for (int i = 0; i < n; i++)
    {
      Interval const& range = box->Variables_[i];
      if (SingularCount_ == 0)
        SingularHull_[i] = range;
      else
        SingularHull_[i] = Interval(std::fmin(SingularHull_[i].Min(), range.Min()),
                                    std::fmax(SingularHull_[i].Max(), range.Max()));
      LastSingular_[i] = range;
    }
    if (++SingularCount_ <= MaxSingularInversions)
      SplitHeadInterval();
    else
    {
      SingularEnded_ = true;
      Head_ = -1;
    }
    return false;
  }
  InverseValid_ = true;

  if (TreatAsConstantJacobian(box))
  {
    NewtonStep(box);
    NewtonStep(box);
    for (int i = 0; i < n; i++)
      if (!box->Variables_[i].ContainsValue(Midpoint_[i], RadiusTol_[i]))
      {
        Head_ -= 1;
        return false;
      }
    SimpleNewtonIteration(box);
    return false;
  }

  // C(i, k) = sum over j of |adj(i, j)| w(j, k), w the Jacobian bounds' half-widths, plus
  // what the inverse leaves of the identity (InverseResidual) in the adjugate's units. The
  // Krawczyk box m - Y f(m) + (I - Y J)(X - m) holds every root in X for any Y; taking
  // I - Y J as Y (Jmid - J) holds only where Y inverts the midpoint Jacobian. Where that is
  // singular to rounding (a patch's u partials and a curve piece's tangent over matching
  // quarter circles, their bounds' midpoints parallel), the adjugate had a zero row: the
  // box shrank to the midpoint in that variable and was dropped with its crossing.
  double largestRow = 0.0;
  for (int i = 0; i < n; i++)
  {
    double row = 0.0;
    for (int k = 0; k < n; k++)
    {
      double sum = 0.0;
      for (int j = 0; j < m; j++)
        sum += std::fabs(InverseJacobian_[i][j]) * box->JacobianBounds_[j][k].Radius();
      Contraction_[i][k] = sum + InverseResidual(box, i, k) / AbsInverseScale_;
      row += Contraction_[i][k];
    }
    largestRow = std::fmax(largestRow, row);
  }
  ContractionNorm_ = AbsInverseScale_ * largestRow;
  NewtonStep(box);
  return true;
}

bool NonLinearSystem::NewtonStep(NonLinearSystemInterval const* box)
{
  if (ScalarFunction_)
    return ScalarNewtonStep(box);
  int const n = NumVariables_, m = NumFunctions_;
  double f[3] = {0.0, 0.0, 0.0};
  box->EvaluateF(Midpoint_, f);
  bool converged = true;
  for (int i = 0; i < n; i++)
  {
    double sum = 0.0;
    for (int j = 0; j < m; j++)
      sum += InverseJacobian_[i][j] * f[j];
    Step_[i] = -InverseScale_ * sum;
  }
  for (int i = 0; i < n; i++)
  {
    Midpoint_[i] += Step_[i];
    if (!(std::fabs(Step_[i]) < NewtonTol_[i]))
      converged = false;
  }
  return converged;
}

namespace
{

// The Newton step of one variable from the value f: the same sum from 0.0 and the same
// products as the loops of the general step (negatedScale is -InverseScale_).
double Scalar_Step(double inverse, double f, double negatedScale)
{
  double sum = 0.0;
  sum += inverse * f;
  return negatedScale * sum;
}

} // namespace

bool NonLinearSystem::ScalarNewtonStep(NonLinearSystemInterval const* box)
{
  double const step = Scalar_Step(InverseJacobian_[0][0], ScalarFunction_(box, Midpoint_[0]), -InverseScale_);
  Step_[0] = step;
  Midpoint_[0] += step;
  return std::fabs(step) < NewtonTol_[0];
}

// The steps of ScalarNewtonStep, with the point and the system's values it reads held in
// locals: the function reads the box alone, so they stay as they are through the
// iteration, and the point and the step are stored as each step would have left them.
bool NonLinearSystem::ScalarNewtonIteration(NonLinearSystemInterval const* box)
{
  ScalarFunction const function = ScalarFunction_;
  double const inverse = InverseJacobian_[0][0], scale = -InverseScale_, tolerance = NewtonTol_[0];
  double x = Midpoint_[0];
  double previous = Tolerance::Infinity;
  bool converged = false;
  for (int step = 0; step < MaxNewtonSteps; step++)
  {
    double const delta = Scalar_Step(inverse, function(box, x), scale);
    Step_[0] = delta;
    x += delta;
    if (std::fabs(delta) < tolerance)
    {
      converged = true;
      break;
    }
    if (std::fabs(delta) >= std::fabs(previous))
    {
      x -= delta;
      break;
    }
    previous = delta;
  }
  Midpoint_[0] = x;
  SaveSolution(Midpoint_);
  return converged;
}

bool NonLinearSystem::SimpleNewtonIteration(NonLinearSystemInterval const* box)
{
  if (ScalarFunction_)
    return ScalarNewtonIteration(box);
  int const n = NumVariables_;
  double previous[3] = {Tolerance::Infinity, Tolerance::Infinity, Tolerance::Infinity};
  for (int step = 0; step < MaxNewtonSteps; step++)
  {
    if (NewtonStep(box))
    {
      SaveSolution(Midpoint_);
      return true;
    }
    bool growing = true;
    for (int i = 0; i < n; i++)
      if (!(std::fabs(Step_[i]) >= std::fabs(previous[i])))
        growing = false;
    if (growing)
    {
      for (int i = 0; i < n; i++)
        Midpoint_[i] -= Step_[i];
      SaveSolution(Midpoint_);
      return false;
    }
    for (int i = 0; i < n; i++)
      previous[i] = Step_[i];
  }
  SaveSolution(Midpoint_);
  return false;
}

void NonLinearSystem::KrawczykIntervalCalc()
{
  for (int i = 0; i < NumVariables_; i++)
  {
    double sum = 0.0;
    for (int k = 0; k < NumVariables_; k++)
      sum += Contraction_[i][k] * Radius_[k];
    double const w = AbsInverseScale_ * sum;
    Krawczyk_[i] = Interval(Midpoint_[i] - w, Midpoint_[i] + w);
  }
}

bool NonLinearSystem::IntervalNewtonStep(NonLinearSystemInterval* box)
{
  int const n = NumVariables_;
  bool moved[3][2] = {};
  bool anyMoved = false;
  for (int i = 0; i < n; i++)
  {
    if (!Interval_Intersect(box->Variables_[i], Krawczyk_[i], RadiusTol_[i], moved[i]))
    {
      Head_ -= 1;
      return false;
    }
    anyMoved = anyMoved || moved[i][0] || moved[i][1];
  }
  if (!anyMoved)
    return true;
  for (int i = 0; i < n; i++)
    if (moved[i][0] || moved[i][1])
    {
      box->FunctionValid_[i] = false;
      box->JacobianValid_[i] = false;
    }
  box->RelimitInterval();
  if (!KeepInterval(box))
  {
    Head_ -= 1;
    return false;
  }
  return true;
}

// The variable to bisect: the widest relative to the root box among those at least
// 2 RadiusTol_ wide, else the one of largest radius (the first on ties).
short NonLinearSystem::SplitVariable(NonLinearSystemInterval const* box) const
{
  int const n = NumVariables_;
  if (n == 1)
    return 0;
  short best = -1;
  double bestRatio = 0.0;
  for (int i = 0; i < n; i++)
  {
    double const width = box->Variables_[i].Width();
    if (!(width >= 2.0 * RadiusTol_[i]))
      continue;
    double const ratio = width / RootBox_[i].Width();
    if (best < 0 || ratio > bestRatio)
    {
      best = static_cast<short>(i);
      bestRatio = ratio;
    }
  }
  if (best >= 0)
    return best;
  best = 0;
  for (int i = 1; i < n; i++)
    if (Radius_[i] > Radius_[best])
      best = static_cast<short>(i);
  return best;
}

void NonLinearSystem::SplitHeadInterval()
{
  if (Head_ >= MaxIntervals_ - 1)
  {
    ErrorLoggerBase::LogWarning(CharString("NonLinearSystem::Solve: MaxIntervals exceeded\n"));
    Head_ -= 1;
    return;
  }
  NonLinearSystemInterval* head = Intervals_[Head_].get();
  NonLinearSystemInterval* lower = Intervals_[Head_ + 1].get();
  lower->CopyBounds(*head);

  short const v = SplitVariable(head);
  double const value = Midpoint_[v];
  lower->Variables_[v] = Interval(head->Variables_[v].Min(), value);
  head->Variables_[v] = Interval(value, head->Variables_[v].Max());
  for (NonLinearSystemInterval* box : {head, lower})
  {
    box->FunctionValid_[v] = false;
    box->JacobianValid_[v] = false;
    if (Minimize_)
      box->KeyValid_ = false;
  }
  head->SplitInterval(lower, value, v);

  bool const keepHead = KeepInterval(head);
  bool const keepLower = KeepInterval(lower);
  if (keepHead && keepLower)
    Head_ += 1;
  else if (keepLower)
    std::swap(Intervals_[Head_], Intervals_[Head_ + 1]);
  else if (!keepHead)
    Head_ -= 1;
}

// The stack is searched depth first, so it is not ordered by key: a box lower down can
// bound the objective below the head. Only the two boxes on top are put in key order, and
// only a head whose bound exceeds the best value is discarded; the box then on top is
// ordered and tested in turn, so no box that can hold a smaller value is dropped.
void NonLinearSystem::HandleMinimizationCriteria()
{
  auto refresh = [](NonLinearSystemInterval* box) {
    if (!box->KeyValid_)
    {
      box->UpdateMinimizationKey();
      box->KeyValid_ = true;
    }
  };
  while (Head_ >= 0)
  {
    refresh(Head());
    if (Head_ > 0)
    {
      refresh(Intervals_[Head_ - 1].get());
      if (Head()->MinimizationKey_ > Intervals_[Head_ - 1]->MinimizationKey_)
        std::swap(Intervals_[Head_], Intervals_[Head_ - 1]);
    }
    if (!(Head()->MinimizationKey_ > BestKey_))
      return;
    Head_ -= 1;
  }
}

} // namespace RQ
