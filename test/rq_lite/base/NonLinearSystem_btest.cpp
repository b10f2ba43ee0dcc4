// The interval solver: the narrowing intersection, single solutions of one-variable
// systems and the solutions of two- and three-variable ones, the discarding of boxes that
// exclude zero, its limits (full pool, singular Jacobians, the minimisation bound, the pass
// limit, a root box already below the radius tolerance) with their messages, and a
// minimising search that must not drop the box holding the global minimum, and the direct
// function of one variable against the box's virtual one, over the whole search and over
// each way its Newton iteration ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "rq/base/NonLinearSystem.h"

using RQ::Interval;
using RQ::NonLinearSystem;
using RQ::NonLinearSystemInterval;

namespace
{

// The equations of a test system, as functions of a point and interval bounds over a box.
struct Script
{
  int n = 1;
  std::vector<Interval> root;
  std::function<void(double const* x, double* f)> values;
  std::function<void(Interval const* box, Interval* f)> bounds;
  std::function<void(Interval const* box, Interval (*jacobian)[3])> jacobian;
  std::function<double(Interval const* box)> key; // minimising systems
  double functionTol = 1e-12;
  double radiusTol = 1e-9;
  double jacobianTol = 1e-12;
  double newtonTol = 1e-12;
  int pool = 50;
  bool direct = false; // one variable: the Newton steps call the box's function directly
  bool minimize = false;
  double bestKey = 0.0;
};

struct Counts
{
  int values = 0, bounds = 0, jacobians = 0, keys = 0, splits = 0, relimits = 0;
};

// A box that computes everything from its ranges, counting the calls.
class ScriptBox : public NonLinearSystemInterval
{
public:
  ScriptBox(Script const* script, Counts* counts) : script_(script), counts_(counts) {}

  void EvaluateF(double const* x, double* f) const override
  {
    counts_->values++;
    script_->values(x, f);
  }
  void UpdateIntervalF() override
  {
    counts_->bounds++;
    script_->bounds(Variables_, FunctionBounds_);
  }
  void UpdateIntervalJacobian() override
  {
    counts_->jacobians++;
    script_->jacobian(Variables_, JacobianBounds_);
  }
  void UpdateMinimizationKey() override
  {
    counts_->keys++;
    MinimizationKey_ = script_->key(Variables_);
  }
  void SplitInterval(NonLinearSystemInterval*, double, short) override { counts_->splits++; }
  void RelimitInterval() override { counts_->relimits++; }

  // The box's function at x, as EvaluateF gives it (one variable).
  static double Value(NonLinearSystemInterval const* box, double x)
  {
    double f[3] = {0.0, 0.0, 0.0};
    box->EvaluateF(&x, f);
    return f[0];
  }

  void SetRoot(std::vector<Interval> const& root)
  {
    for (int i = 0; i < static_cast<int>(root.size()); i++)
      Variables_[i] = root[i];
  }

private:
  Script const* script_;
  Counts* counts_;
};

class ScriptSystem : public NonLinearSystem
{
public:
  explicit ScriptSystem(Script script)
    : NonLinearSystem(script.n, script.n, script.pool, script.minimize), script_(std::move(script))
  {
  }

  using NonLinearSystem::Interval_Intersect;

  std::vector<std::vector<double>> solutions;
  mutable Counts counts;

protected:
  void InitIntervalList(NonLinearSystemInterval* root) override
  {
    static_cast<ScriptBox*>(root)->SetRoot(script_.root);
    FunctionTol_ = script_.functionTol;
    for (int i = 0; i < 3; i++)
    {
      RadiusTol_[i] = script_.radiusTol;
      JacobianTol_[i] = script_.jacobianTol;
      NewtonTol_[i] = script_.newtonTol;
    }
    BestKey_ = script_.bestKey;
    ScalarFunction_ = script_.direct ? &ScriptBox::Value : nullptr;
  }
  void SaveSolution(double const* x) override
  {
    solutions.emplace_back(x, x + script_.n);
    Found_ = true;
    Head_ -= 1;
  }
  NonLinearSystemInterval* Create_Interval() const override
  {
    return new ScriptBox(&script_, &counts);
  }

private:
  Script script_;
};

// Interval square.
Interval Square(Interval const& a)
{
  double const lo = a.Min() * a.Min(), hi = a.Max() * a.Max();
  if (a.Min() >= 0.0)
    return Interval(lo, hi);
  if (a.Max() <= 0.0)
    return Interval(hi, lo);
  return Interval(0.0, std::fmax(lo, hi));
}

// A system that never excludes a box, with f = 0 and a wide Jacobian whose contraction
// bound is 3: every box at least 2 radiusTol wide is bisected, every smaller one solved.
Script Bisecting(int pool, double radiusTol)
{
  Script s;
  s.root = {Interval(0.0, 1.0)};
  s.values = [](double const*, double* f) { f[0] = 0.0; };
  s.bounds = [](Interval const*, Interval* f) { f[0] = Interval(-1.0, 1.0); };
  s.jacobian = [](Interval const*, Interval (*j)[3]) { j[0][0] = Interval(-10.0, 20.0); };
  s.pool = pool;
  s.radiusTol = radiusTol;
  return s;
}

// The nearest point of the parabola y = t^2 to the point (px, py): minimises the squared
// distance d(t) by solving d'(t) / 2 = 2 t^3 + (1 - 2 py) t - px = 0. A box's key is the
// natural interval bound of d over it; a solution is kept when it improves the best value.
class NearestOnParabola : public ScriptSystem
{
public:
  NearestOnParabola(double px, double py, Interval range, int pool)
    : ScriptSystem(Make(px, py, range, pool)), px_(px), py_(py)
  {
  }

  double Distance2(double t) const { return (t - px_) * (t - px_) + (t * t - py_) * (t * t - py_); }

  double best = std::numeric_limits<double>::infinity();
  double bestT = 0.0;

protected:
  void SaveSolution(double const* x) override
  {
    ScriptSystem::SaveSolution(x);
    double const d = Distance2(x[0]);
    if (d < BestKey_)
    {
      BestKey_ = d;
      best = d;
      bestT = x[0];
    }
  }

private:
  static Script Make(double px, double py, Interval range, int pool)
  {
    Script s;
    s.root = {range};
    s.values = [px, py](double const* x, double* f) {
      f[0] = 2.0 * x[0] * x[0] * x[0] + (1.0 - 2.0 * py) * x[0] - px;
    };
    s.bounds = [px, py](Interval const* box, Interval* f) {
      Interval linear = box[0];
      linear *= 1.0 - 2.0 * py;
      f[0] = Interval(2.0 * std::pow(box[0].Min(), 3), 2.0 * std::pow(box[0].Max(), 3));
      f[0] += linear;
      f[0] -= px;
    };
    s.jacobian = [py](Interval const* box, Interval (*j)[3]) {
      j[0][0] = Square(box[0]);
      j[0][0] *= 6.0;
      j[0][0] += 1.0 - 2.0 * py;
    };
    s.key = [px, py](Interval const* box) {
      Interval along = box[0];
      along -= px;
      Interval across = Square(box[0]);
      across -= py;
      return Square(along).Min() + Square(across).Min();
    };
    s.radiusTol = 1e-9;
    s.pool = pool;
    s.minimize = true;
    s.bestKey = std::numeric_limits<double>::infinity();
    return s;
  }

  double px_, py_;
};

} // namespace

TEST(NonLinearSystemTest, IntervalIntersectNarrowsAndKeepsTheMinimumWidth)
{
  struct Case
  {
    Interval a, b;
    double minWidth;
    bool nonEmpty;
    Interval result;
    bool lowMoved, highMoved;
  };
  Case const cases[] = {
    // A gap no wider than the minimum width counts as an intersection of that width.
    {Interval(0.0, 1.0), Interval(1.5, 2.0), 1.0, true, Interval(0.75, 1.75), true, false},
    {Interval(0.0, 1.0), Interval(1.5, 2.0), 0.1, false, Interval(1.5, 1.0), true, false},
    {Interval(0.0, 1.0), Interval(0.25, 0.5), 0.1, true, Interval(0.25, 0.5), true, true},
    {Interval(0.0, 1.0), Interval(-1.0, 2.0), 0.1, true, Interval(0.0, 1.0), false, false},
    {Interval(0.0, 1.0), Interval(-1.0, 0.75), 0.1, true, Interval(0.0, 0.75), false, true},
    {Interval(0.0, 1.0), Interval(0.5, 0.5), 0.1, true, Interval(0.45, 0.55), true, true},
  };
  for (Case const& c : cases)
  {
    Interval a = c.a;
    bool moved[2] = {false, false};
    EXPECT_EQ(ScriptSystem::Interval_Intersect(a, c.b, c.minWidth, moved), c.nonEmpty)
      << c.b.Min() << " " << c.minWidth;
    EXPECT_NEAR(a.Min(), c.result.Min(), 1e-15);
    EXPECT_NEAR(a.Max(), c.result.Max(), 1e-15);
    EXPECT_EQ(moved[0], c.lowMoved);
    EXPECT_EQ(moved[1], c.highMoved);
  }
}

TEST(NonLinearSystemTest, OneSimpleRootIsSavedOnce)
{
  struct Case
  {
    char const* name;
    Interval root;
    std::function<double(double)> f, df;
    std::function<Interval(Interval const&)> bound, slope;
    double expected;
  };
  std::vector<Case> const cases = {
    {"x^2 - 2", Interval(0.0, 3.0), [](double x) { return x * x - 2.0; }, [](double x) { return 2.0 * x; },
     [](Interval const& x) { return Interval(x.Min() * x.Min() - 2.0, x.Max() * x.Max() - 2.0); },
     [](Interval const& x) { return Interval(2.0 * x.Min(), 2.0 * x.Max()); }, std::sqrt(2.0)},
    {"x^3 - 2x - 5", Interval(2.0, 3.0), [](double x) { return x * x * x - 2.0 * x - 5.0; },
     [](double x) { return 3.0 * x * x - 2.0; },
     [](Interval const& x) {
       return Interval(std::pow(x.Min(), 3) - 2.0 * x.Max() - 5.0, std::pow(x.Max(), 3) - 2.0 * x.Min() - 5.0);
     },
     [](Interval const& x) { return Interval(3.0 * x.Min() * x.Min() - 2.0, 3.0 * x.Max() * x.Max() - 2.0); },
     2.0945514815423265},
    {"exp(x) - 2", Interval(-1.0, 2.0), [](double x) { return std::exp(x) - 2.0; },
     [](double x) { return std::exp(x); },
     [](Interval const& x) { return Interval(std::exp(x.Min()) - 2.0, std::exp(x.Max()) - 2.0); },
     [](Interval const& x) { return Interval(std::exp(x.Min()), std::exp(x.Max())); }, std::log(2.0)},
    // A constant Jacobian: two Newton steps from the midpoint.
    {"3x - 1", Interval(0.0, 1.0), [](double x) { return 3.0 * x - 1.0; }, [](double) { return 3.0; },
     [](Interval const& x) { return Interval(3.0 * x.Min() - 1.0, 3.0 * x.Max() - 1.0); },
     [](Interval const&) { return Interval(3.0, 3.0); }, 1.0 / 3.0},
  };
  for (Case const& c : cases)
  {
    Script s;
    s.root = {c.root};
    s.values = [&c](double const* x, double* f) { f[0] = c.f(x[0]); };
    s.bounds = [&c](Interval const* box, Interval* f) { f[0] = c.bound(box[0]); };
    s.jacobian = [&c](Interval const* box, Interval (*j)[3]) { j[0][0] = c.slope(box[0]); };
    RQTest::RecordingHandler handler;
    ScriptSystem system(s);
    EXPECT_TRUE(system.Solve()) << c.name;
    ASSERT_EQ(system.solutions.size(), 1u) << c.name;
    EXPECT_NEAR(system.solutions[0][0], c.expected, 1e-11) << c.name;
    EXPECT_TRUE(handler.Messages().empty()) << c.name;
  }
}

TEST(NonLinearSystemTest, SolvesSystemsOfTwoAndThreeVariables)
{
  // The unit circle (sphere) with the diagonal: two solutions, at +-1/sqrt(n).
  for (int n : {2, 3})
  {
    Script s;
    s.n = n;
    s.root.assign(n, Interval(-2.0, 2.0));
    s.values = [n](double const* x, double* f) {
      f[0] = -1.0;
      for (int i = 0; i < n; i++)
        f[0] += x[i] * x[i];
      for (int i = 1; i < n; i++)
        f[i] = x[i - 1] - x[i];
    };
    s.bounds = [n](Interval const* box, Interval* f) {
      f[0] = Interval(-1.0, -1.0);
      for (int i = 0; i < n; i++)
        f[0] += Square(box[i]);
      for (int i = 1; i < n; i++)
      {
        f[i] = box[i - 1];
        f[i] -= box[i];
      }
    };
    s.jacobian = [n](Interval const* box, Interval (*j)[3]) {
      for (int i = 0; i < n; i++)
      {
        j[0][i] = box[i];
        j[0][i] *= 2.0;
      }
      for (int r = 1; r < n; r++)
        for (int i = 0; i < n; i++)
          j[r][i] = Interval(i == r - 1 ? 1.0 : i == r ? -1.0 : 0.0);
    };
    RQTest::RecordingHandler handler;
    ScriptSystem system(s);
    EXPECT_TRUE(system.Solve()) << n;
    double const a = 1.0 / std::sqrt(static_cast<double>(n));
    std::vector<int> hits(2, 0);
    for (std::vector<double> const& x : system.solutions)
    {
      int const side = x[0] < 0.0 ? 0 : 1;
      hits[side]++;
      for (int i = 0; i < n; i++)
        EXPECT_NEAR(x[i], side == 0 ? -a : a, 1e-10) << n;
    }
    EXPECT_EQ(hits[0], 1) << n;
    EXPECT_EQ(hits[1], 1) << n;
    EXPECT_TRUE(handler.Messages().empty()) << n;
  }
}

// f(x) = x - r, its Jacobian the identity. Over the root box the Jacobian is bounded by
// M +- 8, which holds it, with M's third column twice its first: M is singular, but the
// determinant as computed is 2e-14 and the adjugate's second row exactly zero, so its
// "inverse" fixes y at the box's midpoint. Taking I - Y J as Y (M - J) there, the
// Krawczyk box shrank to y = 0 and the box was dropped with the root at y = -0.2; the
// inverse's residual keeps y's whole range, and the box is split. Smaller boxes are given
// the exact Jacobian.
TEST(NonLinearSystemTest, AMidpointJacobianSingularToRoundingNarrowsNoVariableToItsMidpoint)
{
  double const unit = std::ldexp(1.0, -27);
  double const first[3] = {-522240690 * unit, -497644379 * unit, 507139566 * unit};
  double const second[3] = {464672328 * unit, 287701947 * unit, 534123966 * unit};
  double const r[3] = {0.3, -0.2, 0.1};
  Script s;
  s.n = 3;
  s.root.assign(3, Interval(-1.0, 1.0));
  s.values = [&r](double const* x, double* f) {
    for (int i = 0; i < 3; i++)
      f[i] = x[i] - r[i];
  };
  s.bounds = [&r](Interval const* box, Interval* f) {
    for (int i = 0; i < 3; i++)
      f[i] = Interval(box[i].Min() - r[i], box[i].Max() - r[i]);
  };
  s.jacobian = [&](Interval const* box, Interval (*j)[3]) {
    bool const root = box[0].Width() == 2.0 && box[1].Width() == 2.0 && box[2].Width() == 2.0;
    for (int row = 0; row < 3; row++)
    {
      double const m[3] = {first[row], second[row], 2.0 * first[row]};
      for (int k = 0; k < 3; k++)
        j[row][k] = root ? Interval(m[k] - 8.0, m[k] + 8.0) : Interval(row == k ? 1.0 : 0.0);
    }
  };
  RQTest::RecordingHandler handler;
  ScriptSystem system(s);
  EXPECT_TRUE(system.Solve());
  ASSERT_EQ(system.solutions.size(), 1u);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(system.solutions[0][i], r[i], 1e-12) << i;
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(NonLinearSystemTest, BoxExcludingZeroBeyondTheToleranceIsDiscardedAtOnce)
{
  struct Case
  {
    Interval bound;
    bool kept;
  };
  Case const cases[] = {
    {Interval(0.6, 2.0), false},
    {Interval(-2.0, -0.6), false},
    {Interval(0.5, 2.0), true},   // lo - FunctionTol_ = 0
    {Interval(-2.0, -0.5), true}, // hi + FunctionTol_ = 0
    {Interval(-1.0, 1.0), true},
  };
  for (Case const& c : cases)
  {
    Script s;
    s.root = {Interval(0.0, 1.0)};
    s.functionTol = 0.5;
    s.values = [](double const*, double* f) { f[0] = 1.25; };
    s.bounds = [&c](Interval const*, Interval* f) { f[0] = c.bound; };
    // A constant Jacobian whose Newton point leaves the box: one pass, then discarded.
    s.jacobian = [](Interval const*, Interval (*j)[3]) { j[0][0] = Interval(1.0, 1.0); };
    ScriptSystem system(s);
    EXPECT_FALSE(system.Solve());
    EXPECT_EQ(system.counts.bounds, 1) << c.bound.Min();
    EXPECT_EQ(system.counts.jacobians, c.kept ? 1 : 0) << c.bound.Min();
    EXPECT_EQ(system.counts.values, c.kept ? 2 : 0) << c.bound.Min();
    EXPECT_TRUE(system.solutions.empty());
  }
}

TEST(NonLinearSystemTest, FullPoolLogsOncePerRefusedSplit)
{
  // Bisection of [0, 1] down to width 0.125 needs splits at stack depths 0, 1 and 2.
  struct Case
  {
    int pool;
    int warnings;
    std::size_t solutions;
  };
  Case const cases[] = {{1, 1, 0}, {2, 2, 2}, {3, 1, 6}, {4, 0, 8}};
  for (Case const& c : cases)
  {
    RQTest::RecordingHandler handler;
    ScriptSystem system(Bisecting(c.pool, 0.1));
    EXPECT_EQ(system.Solve(), c.solutions > 0) << c.pool;
    EXPECT_EQ(system.solutions.size(), c.solutions) << c.pool;
    std::vector<std::string> const expected(c.warnings, "NonLinearSystem::Solve: MaxIntervals exceeded\n");
    EXPECT_EQ(handler.Texts("warning"), expected) << c.pool;
    EXPECT_EQ(handler.Messages().size(), expected.size()) << c.pool;
  }
}

TEST(NonLinearSystemTest, SingularJacobianEverywhereEndsAfterTheEleventhInversion)
{
  Script s = Bisecting(50, 1e-9);
  s.jacobian = [](Interval const*, Interval (*j)[3]) { j[0][0] = Interval(-1.0, 1.0); }; // midpoint 0
  RQTest::RecordingHandler handler;
  ScriptSystem system(s);
  EXPECT_FALSE(system.Solve());
  EXPECT_EQ(system.counts.jacobians, 11); // one inversion per pass
  EXPECT_EQ(system.counts.splits, 10);
  EXPECT_EQ(system.counts.values, 0);
  EXPECT_TRUE(system.solutions.empty());
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(NonLinearSystemTest, MinimisingStopsWhenTheHeadKeyExceedsTheBestValue)
{
  struct Case
  {
    double key;
    double bestKey;
    int splits;
    std::size_t solutions;
  };
  Case const cases[] = {
    {1.0, 0.5, 1, 0}, // after the first bisection the head's bound is above the best value
    {0.5, 0.5, 7, 8}, // equal does not exceed: the whole search runs
    {0.0, 0.5, 7, 8},
  };
  for (Case const& c : cases)
  {
    Script s = Bisecting(50, 0.1);
    s.minimize = true;
    s.bestKey = c.bestKey;
    s.key = [&c](Interval const*) { return c.key; };
    RQTest::RecordingHandler handler;
    ScriptSystem system(s);
    EXPECT_EQ(system.Solve(), c.solutions > 0) << c.key;
    EXPECT_EQ(system.counts.splits, c.splits) << c.key;
    EXPECT_EQ(system.solutions.size(), c.solutions) << c.key;
    EXPECT_GT(system.counts.keys, 0) << c.key;
    EXPECT_TRUE(handler.Messages().empty()) << c.key;
  }
}

TEST(NonLinearSystemTest, ThousandPassesWarnAndEndTheSearch)
{
  // 2^19 boxes to solve: far more than the pass limit.
  RQTest::RecordingHandler handler;
  ScriptSystem system(Bisecting(50, 1e-6));
  EXPECT_TRUE(system.Solve());
  std::vector<std::string> const expected = {"NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES exceeded\n"};
  EXPECT_EQ(handler.Texts("warning"), expected);
  EXPECT_EQ(handler.Messages().size(), 1u);
  // Each pass either bisected (one Jacobian update) or solved a small box.
  EXPECT_EQ(system.counts.jacobians + static_cast<int>(system.solutions.size()),
            NonLinearSystem::NONLINEARSYSTEM_MAXPASSES);

  // The same object solves again from its root box.
  ScriptSystem again(Bisecting(50, 0.1));
  EXPECT_TRUE(again.Solve());
  EXPECT_TRUE(again.Solve());
  EXPECT_EQ(again.solutions.size(), 16u);
}

TEST(NonLinearSystemTest, RootBoxBelowTheRadiusToleranceIsRejected)
{
  Script s = Bisecting(50, 0.1);
  s.root = {Interval(0.0, 0.1)};
  RQTest::RecordingHandler handler;
  ScriptSystem system(s);
  EXPECT_FALSE(system.Solve());
  EXPECT_TRUE(system.solutions.empty());
  std::vector<std::string> const expected = {
    "NonLinearSystem::Solve: Rejecting initial interval smaller than RadiusTol_!\n"};
  EXPECT_EQ(handler.Texts("warning"), expected);
}

TEST(NonLinearSystemTest, MinimisingKeepsBoxesThatMayHoldTheGlobalMinimum)
{
  // Two local minima, one on each side of the axis; the depth-first search solves one of
  // them first and must still reach the other when it is the deeper one. The reference is
  // a dense sampling of the distance over the root range.
  struct Case
  {
    double px, py;
    Interval range;
  };
  Case const cases[] = {
    {-0.1, 1.0, Interval(-3.0, 2.5)},  // the deeper minimum near -0.75
    {0.01, 1.0, Interval(-2.5, 3.0)},  // the deeper one near 0.71, the other nearly as deep
    {0.05, 4.0, Interval(-2.5, 3.0)},  // a steep parabola, the deeper one near 1.87
    {-0.3, 2.0, Interval(-2.5, 3.0)},
    {0.3, 0.6, Interval(-2.0, 2.0)},   // minima far apart in depth
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "point (" << c.px << ", " << c.py << ")");
    RQTest::RecordingHandler handler;
    NearestOnParabola system(c.px, c.py, c.range, 50);
    EXPECT_TRUE(system.Solve());
    double sampled = std::numeric_limits<double>::infinity(), sampledT = 0.0;
    int const samples = 400000;
    for (int k = 0; k <= samples; k++)
    {
      double const t = c.range.Min() + c.range.Width() * k / samples;
      if (system.Distance2(t) < sampled)
      {
        sampled = system.Distance2(t);
        sampledT = t;
      }
    }
    EXPECT_NEAR(system.best, sampled, 1e-8);
    EXPECT_NEAR(system.bestT, sampledT, 1e-4);
    EXPECT_TRUE(handler.Messages().empty());
  }
}

// What a solve of a script gives: whether it found solutions, the solutions, the calls of
// each kind and the warnings.
struct Outcome
{
  bool found = false;
  std::vector<std::vector<double>> solutions;
  Counts counts;
  std::vector<std::string> messages;
};

Outcome Solve_Script(Script s, bool direct)
{
  s.direct = direct;
  RQTest::RecordingHandler handler;
  ScriptSystem system(s);
  Outcome outcome;
  outcome.found = system.Solve();
  outcome.solutions = system.solutions;
  outcome.counts = system.counts;
  outcome.messages = handler.Texts("warning");
  return outcome;
}

// Solves a script of one variable with the Newton steps calling the box's function
// directly and through EvaluateF, and expects the same outcome from both, the solutions
// bit for bit; gives the one through EvaluateF.
Outcome Expect_DirectSolvesAsGeneral(Script const& s)
{
  Outcome const general = Solve_Script(s, false), direct = Solve_Script(s, true);
  EXPECT_EQ(direct.found, general.found);
  EXPECT_EQ(direct.solutions.size(), general.solutions.size());
  for (std::size_t k = 0; k < general.solutions.size() && k < direct.solutions.size(); k++)
  {
    double const a = general.solutions[k][0], b = direct.solutions[k][0];
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "solution " << k << ": " << b << " against " << a;
  }
  EXPECT_EQ(direct.counts.values, general.counts.values);
  EXPECT_EQ(direct.counts.bounds, general.counts.bounds);
  EXPECT_EQ(direct.counts.jacobians, general.counts.jacobians);
  EXPECT_EQ(direct.counts.splits, general.counts.splits);
  EXPECT_EQ(direct.counts.relimits, general.counts.relimits);
  EXPECT_EQ(direct.messages, general.messages);
  return general;
}

// The direct function of one variable changes no search: seeded random cubics
// x^3 - p x - q (one to three roots in the box, some double or nearly so, some boxes
// without a root) and tolerances of several sizes, solved with the Newton steps calling the
// box's function directly and through EvaluateF, give the same solutions bit for bit, the
// same calls of every kind and the same messages.
TEST(NonLinearSystemTest, DirectFunctionOfOneVariableChangesNoSearch)
{
  std::mt19937 random(51515);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  int withRoots = 0;
  for (int trial = 0; trial < 3000; trial++)
  {
    double const p = 3.0 * unit(random);
    // Every fourth cubic touches the axis at a local extreme, or nearly.
    double const extreme = 2.0 * std::pow(p / 3.0, 1.5);
    double const q = trial % 4 == 0 ? extreme * (1.0 + 1e-9 * symmetric(random)) : 2.0 * symmetric(random);
    double const low = -2.0 + 0.5 * symmetric(random), high = 2.0 + 0.5 * symmetric(random);
    Script s;
    s.root = {Interval(low, high)};
    s.values = [p, q](double const* x, double* f) { f[0] = x[0] * x[0] * x[0] - p * x[0] - q; };
    s.bounds = [p, q](Interval const* box, Interval* f) {
      double const lo = box[0].Min(), hi = box[0].Max();
      f[0] = Interval(lo * lo * lo - p * hi - q, hi * hi * hi - p * lo - q);
    };
    s.jacobian = [p](Interval const* box, Interval (*j)[3]) {
      Interval const square = Square(box[0]);
      j[0][0] = Interval(3.0 * square.Min() - p, 3.0 * square.Max() - p);
    };
    double const scale = std::pow(10.0, -3.0 * unit(random));
    s.functionTol = 1e-9 * scale;
    s.radiusTol = 1e-8 * scale;
    s.jacobianTol = 1e-9 * scale;
    s.newtonTol = trial % 3 == 0 ? 1e-9 : 1e-13;
    s.pool = trial % 5 == 0 ? 4 : 25;
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    withRoots += Expect_DirectSolvesAsGeneral(s).solutions.empty() ? 0 : 1;
  }
  EXPECT_GT(withRoots, 1000);
}

// The Newton iteration of one variable ends in three ways: a step below the Newton
// tolerance, a step no smaller than the one before (taken back), or the step limit. With a
// Jacobian reported exactly 1 the steps are x <- x - f(x), so f(x) = (1 - c)(x - r) plus a
// ripple makes each step c times the previous one, near enough: |c| < 1 converges (slowly
// for c near 1, past the limit), |c| >= 1 stops at the first step that does not shrink.
// The direct iteration must end each of them as the box's virtual one does.
TEST(NonLinearSystemTest, DirectIterationEndsAsTheGeneralOne)
{
  struct Case
  {
    double c, ripple, newtonTol;
  };
  Case const cases[] = {
    {0.5, 0.0, 1e-12},     {-0.5, 0.0, 1e-12},  {0.9, 0.0, 1e-13},    {0.97, 0.0, 1e-15},
    {-0.96, 0.0, 1e-15},   {-1.0, 0.0, 1e-12},  {1.0, 0.0, 1e-12},    {-1.3, 0.0, 1e-12},
    {1.7, 0.0, 1e-12},     {0.2, 0.3, 1e-12},   {-0.9, 0.05, 1e-14},  {0.99, 1e-3, 1e-16},
    {-2.0, 0.1, 1e-12},    {0.0, 0.0, 1e-12},   {0.6, 0.45, 1e-13},   {0.995, 0.0, 0.0},
  };
  std::mt19937 random(7171);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int ended[3] = {0, 0, 0}; // converged, taken back, at the limit
  for (Case const& k : cases)
    for (int trial = 0; trial < 20; trial++)
    {
      double const r = 0.2 + 0.6 * unit(random), phase = 6.0 * unit(random);
      double const c = k.c, ripple = k.ripple;
      Script s;
      s.root = {Interval(0.0, 1.0)};
      s.values = [c, r, ripple, phase](double const* x, double* f) {
        f[0] = (1.0 - c) * (x[0] - r) + ripple * (1.0 - c) * std::sin(40.0 * x[0] + phase) * (x[0] - r);
      };
      s.bounds = [](Interval const*, Interval* f) { f[0] = Interval(-1.0, 1.0); };
      s.jacobian = [](Interval const*, Interval (*j)[3]) { j[0][0] = Interval(1.0, 1.0); };
      s.radiusTol = 1e-3;
      s.newtonTol = k.newtonTol;
      SCOPED_TRACE(testing::Message() << "c " << c << " ripple " << ripple << " trial " << trial);
      Outcome const general = Expect_DirectSolvesAsGeneral(s);
      // Which way the iteration ended, from the values it took: two steps before it, then
      // one a step, one more when the last was taken back or converged.
      int const steps = general.counts.values - 2;
      if (steps >= NonLinearSystem::MaxNewtonSteps)
        ended[2]++;
      else if (std::fabs(general.solutions.empty() ? 1.0 : general.solutions[0][0] - r) < 1e-9)
        ended[0]++;
      else
        ended[1]++;
    }
  // The table reaches every ending.
  EXPECT_GT(ended[0], 0);
  EXPECT_GT(ended[1], 0);
  EXPECT_GT(ended[2], 0);
}
