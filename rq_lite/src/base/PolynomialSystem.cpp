// The polynomial root finder: the per-thread system, the power-basis and Bezier entry
// points, the root box with its tolerances, and the recording of roots.
#include "rq/base/PolynomialSystem.h"

#include <memory>
#include <new>

#include "PolynomialSystemInterval.h"
#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/ThreadSolver.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

PolynomialSystem::PolynomialSystem() : NonLinearSystem(1, 1, PoolSize, false), basis_(1)
{
}

PolynomialSystem::~PolynomialSystem() = default;

PolynomialSystem* PolynomialSystem::CreateOrDestroyInstance(bool destroy)
{
  if (destroy)
  {
    ThreadSolver<PolynomialSystem>::Free();
    return nullptr;
  }
  return ThreadSolver<PolynomialSystem>::Obtain([] { return new (std::nothrow) PolynomialSystem(); });
}

void PolynomialSystem::FreeSystem()
{
  CreateOrDestroyInstance(true);
}

bool PolynomialSystem::Polynomial_FindRoots(double const* c, int d, Interval const& interval, double* roots,
                                            int* count)
{
  *count = 0;
  if (d < 1)
    return false;
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  if (d > system->conversionDegree_ || system->conversion_.Size() < d + 1)
  {
    system->conversion_.Resize(d + 1);
    system->conversionDegree_ = d;
  }
  double* bezier = system->conversion_.Data();
  Bezier::Create_FromPolynomial(d, 1, c, bezier);
  if (!(interval == Interval::Unit()))
    Bezier::Relimit(bezier, d, Interval::Unit(), interval, bezier);
  return Bezier_FindRoots(bezier, d, interval, roots, count);
}

bool PolynomialSystem::Bezier_FindRoots(double const* coefficients, int degree, Interval const& interval,
                                        double* roots, int* count)
{
  *count = 0;
  // The caller's buffer holds degree roots, and the first result is always stored.
  if (degree < 1)
    return false;
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  system->coefficients_ = coefficients;
  system->roots_ = roots;
  system->degree_ = degree;
  system->count_ = count;
  system->range_ = &interval;
  if (system->Solve())
    return true;
  if (coefficients[0] * coefficients[degree] <= 0.0)
  {
    CharString text = CharString::Sprintf(
      "PolynomialSystem::Bezier_FindRoots:  Likely missed finding a root in range %s!\n",
      interval.ToCharString().ConstData());
    text.Append(Bezier::ToCharString(coefficients, degree, 1));
    ErrorLoggerBase::LogWarning(text);
  }
  return false;
}

bool PolynomialSystem::AllocBezierStacks()
{
  if (degree_ > allocatedDegree_)
  {
    for (auto& box : Intervals_)
      static_cast<PolynomialSystemInterval*>(box.get())->Reserve(degree_);
    basis_.Resize(degree_ + 1);
    allocatedDegree_ = degree_;
  }
  return true;
}

NonLinearSystemInterval* PolynomialSystem::Create_Interval() const
{
  // Owned by the pool from here on.
  return new PolynomialSystemInterval(this, allocatedDegree_ + 1);
}

void PolynomialSystem::InitIntervalList(NonLinearSystemInterval* rootBox)
{
  AllocBezierStacks();
  auto* root = static_cast<PolynomialSystemInterval*>(rootBox);
  Interval const& range = *range_;
  root->Load(coefficients_, degree_, range);

  double const samePoint = Tolerance::SamePoint_, eps = Tolerance::DivideByZero_;
  double const width = range.Width();
  double const boundWidth = root->Inquire_FunctionBounds(0).Width();
  FunctionTol_ = samePoint;
  if (2.0 * samePoint > boundWidth)
  {
    FunctionTol_ = 0.5 * boundWidth;
    if (FunctionTol_ < Tolerance::Convergence)
      FunctionTol_ = Tolerance::Convergence;
  }
  JacobianTol_[0] = FunctionTol_ / width;
  RadiusTol_[0] = eps;
  if (2.0 * eps > width / 2.0)
    RadiusTol_[0] = width / 4.0;
  NewtonTol_[0] = Tolerance::Convergence;
}

bool PolynomialSystem::Record_Root(double x, double tolerance, int degree, double* roots, int* count)
{
  if (*count == 0)
  {
    roots[0] = x;
    *count = 1;
    return true;
  }
  if (!(x > roots[*count - 1] + tolerance))
    return false;
  if (*count >= degree)
  {
    ErrorLoggerBase::LogWarning(CharString("PolynomialSystem::Bezier_FindRoots: Degree roots exceeded\n"));
    return false;
  }
  roots[*count] = x;
  *count += 1;
  return true;
}

void PolynomialSystem::SaveSolution(double const* x)
{
  if (Record_Root(x[0], RadiusTol_[0], degree_, roots_, count_))
    Found_ = true;
  Head_ -= 1;
}

} // namespace RQ
