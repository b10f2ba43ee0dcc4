// The polynomial root finder: the per-thread system, the power-basis and Bezier entry
// points, the root box with its tolerances, and the recording of roots.
#include "rq/base/PolynomialSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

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
                                            int* count, int* multiplicities)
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
  // The check for multiple roots runs the search again, which may reuse the conversion.
  std::vector<double> const copy(bezier, bezier + d + 1);
  return Bezier_FindRoots(copy.data(), d, interval, roots, count, multiplicities);
}

bool PolynomialSystem::Bezier_FindRoots(double const* coefficients, int degree, Interval const& interval,
                                        double* roots, int* count, int* multiplicities)
{
  return FindRoots(coefficients, degree, interval, roots, count, multiplicities, true);
}

namespace
{

// The Bezier function (degree n, over the interval) at x, by de Casteljau's steps.
double Bezier_Value(std::vector<double> c, Interval const& interval, double x)
{
  double const t = (x - interval.Min()) / interval.Width();
  int const n = static_cast<int>(c.size()) - 1;
  for (int level = 0; level < n; level++)
    for (int i = 0; i < n - level; i++)
      c[i] = (1.0 - t) * c[i] + t * c[i + 1];
  return c[0];
}

// The coefficients of the derivative over the same interval (degree n - 1).
std::vector<double> Bezier_Derivative(std::vector<double> const& c, Interval const& interval)
{
  int const n = static_cast<int>(c.size()) - 1;
  std::vector<double> d(n > 0 ? n : 1, 0.0);
  for (int i = 0; i < n; i++)
    d[i] = n * (c[i + 1] - c[i]) / interval.Width();
  return d;
}

} // namespace

bool PolynomialSystem::FindRoots(double const* coefficients, int degree, Interval const& interval, double* roots,
                                 int* count, int* multiplicities, bool warn)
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
  bool const quiet = system->quiet_;
  system->quiet_ = !warn;
  system->Solve();
  system->quiet_ = quiet;
  double const functionTolerance = system->FunctionTol_;
  if (multiplicities)
    for (int i = 0; i < *count; i++)
      multiplicities[i] = 1;
  if (degree >= 2 && !(interval.Width() <= 0.0))
    Merge_MultipleRoots(coefficients, degree, interval, functionTolerance, roots, count, multiplicities);
  if (*count > 0)
    return true;
  if (warn && coefficients[0] * coefficients[degree] <= 0.0)
  {
    CharString text = CharString::Sprintf(
      "PolynomialSystem::Bezier_FindRoots:  Likely missed finding a root in range %s!\n",
      interval.ToCharString().ConstData());
    text.Append(Bezier::ToCharString(coefficients, degree, 1));
    ErrorLoggerBase::LogWarning(text);
  }
  return false;
}

void PolynomialSystem::Merge_MultipleRoots(double const* coefficients, int degree, Interval const& interval,
                                           double functionTolerance, double* roots, int* count,
                                           int* multiplicities)
{
  std::vector<double> const f(coefficients, coefficients + degree + 1);
  std::vector<double> const first = Bezier_Derivative(f, interval);
  // The derivative vanishes everywhere: nothing to tell apart.
  if (std::all_of(first.begin(), first.end(), [](double v) { return v == 0.0; }))
    return;
  std::vector<double> critical(degree - 1 > 0 ? degree - 1 : 1);
  std::vector<int> order(critical.size(), 1);
  int found = 0;
  FindRoots(first.data(), degree - 1, interval, critical.data(), &found, order.data(), false);
  std::vector<double> const second = Bezier_Derivative(first, interval);
  std::vector<double> const third = Bezier_Derivative(second, interval);
  std::vector<int> multiplicity(degree, 1);
  if (multiplicities)
    for (int i = 0; i < *count; i++)
      multiplicity[i] = multiplicities[i];
  for (int k = 0; k < found; k++)
  {
    double const c = critical[k];
    if (!(std::fabs(Bezier_Value(f, interval, c)) <= functionTolerance))
      continue;
    double const f2 = degree >= 2 ? std::fabs(Bezier_Value(second, interval, c)) : 0.0;
    double const f3 = degree >= 3 ? std::fabs(Bezier_Value(third, interval, c)) : 0.0;
    double radius = 0.0;
    if (f2 > 0.0)
      radius = std::sqrt(2.0 * functionTolerance / f2);
    if (f3 > 0.0)
      radius = std::max(radius, std::cbrt(6.0 * functionTolerance / f3));
    // The roots of the cluster give way to c.
    int kept = 0, replaced = 0, at = -1;
    for (int i = 0; i < *count; i++)
    {
      if (std::fabs(roots[i] - c) <= radius)
      {
        replaced += multiplicity[i];
        continue;
      }
      if (at < 0 && roots[i] > c)
        at = kept;
      roots[kept] = roots[i];
      multiplicity[kept] = multiplicity[i];
      kept++;
    }
    if (replaced == 0 && kept >= degree)
    {
      *count = kept;
      continue;
    }
    if (at < 0)
      at = kept;
    for (int i = kept; i > at; i--)
    {
      roots[i] = roots[i - 1];
      multiplicity[i] = multiplicity[i - 1];
    }
    roots[at] = c;
    // A root of multiplicity m of the derivative is one of m + 1 here.
    multiplicity[at] = std::max(replaced, order[k] + 1);
    *count = kept + 1;
  }
  if (multiplicities)
    for (int i = 0; i < *count; i++)
      multiplicities[i] = multiplicity[i];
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
  // The derivative's search stays quiet: the copies of its multiple roots go by the same
  // check.
  if (quiet_ && *count_ >= degree_)
  {
    Head_ -= 1;
    return;
  }
  if (Record_Root(x[0], RadiusTol_[0], degree_, roots_, count_))
    Found_ = true;
  Head_ -= 1;
}

} // namespace RQ
