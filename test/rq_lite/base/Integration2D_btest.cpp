// Tests of the two-dimensional integrator: the unit square from its four edges, reversed
// loops, a disc bounded by a curved piece, the level limits, a degenerate piece, a failing
// evaluation, the point cache (one record per grid cell, against a plain map of the cells),
// the accepted-triangle callback, a piece that bends both ways, the report texts and the
// storage an integrator leaves to the next one on its thread.
#include "rq/base/Integration2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ModelSizeGuard.h"
#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"
#include "rq/base/Tolerance.h"

using RQ::Error;
using RQ::Integration2D;
using RQ::Integration2DBoundary;
using RQ::Integration2DPoint;
using RQ::IntervalVector2D;
using RQ::Vector2D;

namespace
{

class Field : public Integration2D
{
public:
  Field(IntervalVector2D const& box, std::function<double(Vector2D const&)> f)
      : Integration2D(box, sizeof(Integration2DPoint)), f_(std::move(f))
  {
  }
  Error Evaluate(Vector2D const& uv, Integration2DPoint* point) override
  {
    evaluations++;
    if (failAt && uv.Distance(*failAt) == 0.0)
      return Error::Not_converging;
    point->value = f_(uv);
    return Error::No_errors;
  }
  Error AdditionalIntegration(Integration2DPoint*, Integration2DPoint*, Integration2DPoint*, Integration2DPoint*,
                              Integration2DPoint*, Integration2DPoint*, bool curved, double estimate) override
  {
    accepted++;
    acceptedSum += estimate;
    curvedCount += curved ? 1 : 0;
    return Error::No_errors;
  }
  int evaluations = 0;
  int accepted = 0;
  int curvedCount = 0;
  double acceptedSum = 0.0;
  Vector2D const* failAt = nullptr;

private:
  std::function<double(Vector2D const&)> f_;
};

// The straight segment from a to b over t in [0, 1].
class Segment : public Integration2DBoundary
{
public:
  Segment(Vector2D const& a, Vector2D const& b) : a_(a), b_(b) {}
  void Evaluate(double t, Vector2D& uv) const override { uv = Vector2D::AffineCombine(a_, b_, t); }

private:
  Vector2D a_, b_;
};

// The circle of radius r about c, counter-clockwise over t in [0, 2 pi].
class Circle : public Integration2DBoundary
{
public:
  Circle(Vector2D const& c, double r) : c_(c), r_(r) {}
  void Evaluate(double t, Vector2D& uv) const override
  {
    uv = Vector2D(c_.U() + r_ * std::cos(t), c_.V() + r_ * std::sin(t));
  }

private:
  Vector2D c_;
  double r_;
};

class Integration2DTest : public RQTest::ModelSizeGuard
{
protected:
  IntervalVector2D const box{0.0, 1.0, 0.0, 1.0};
  Vector2D const corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

  // The four edges of the unit square, counter-clockwise or reversed.
  double SquareLoop(Field& field, bool reversed, double tolerance, bool relative)
  {
    double total = 0.0;
    double const forward[2] = {0.0, 1.0}, backward[2] = {1.0, 0.0};
    for (int e = 0; e < 4; e++)
    {
      Segment const edge(corners[e], corners[(e + 1) % 4]);
      double part = 0.0;
      EXPECT_EQ(field.Integrate(edge, reversed ? backward : forward, tolerance, relative, &part), Error::No_errors);
      total += part;
    }
    return total;
  }
};

TEST_F(Integration2DTest, UnitSquareFromItsEdges)
{
  Field one(box, [](Vector2D const&) { return 1.0; });
  double const range[2] = {0.0, 1.0};
  double part = 0.0;
  for (int e = 0; e < 4; e++)
  {
    Segment const edge(corners[e], corners[(e + 1) % 4]);
    ASSERT_EQ(one.Integrate(edge, range, 1e-6, true, &part), Error::No_errors);
    EXPECT_NEAR(part, 0.25, 1e-15);
    EXPECT_EQ(one.Inquire_Statistics().passes, 1u);
  }
  EXPECT_NEAR(SquareLoop(one, false, 1e-6, true), 1.0, 1e-14);
  EXPECT_NEAR(SquareLoop(one, true, 1e-6, true), -1.0, 1e-14);
}

TEST_F(Integration2DTest, ReversedLoopNegatesAndPointsAreCached)
{
  Field f(box, [](Vector2D const& p) { return p.U() * p.U() * p.V() + std::exp(p.V()); });
  double const exact = 1.0 / 6.0 + (std::exp(1.0) - 1.0);
  // The six-point rule is of low order: a relative tolerance of 1e-3 gives about that.
  double const forward = SquareLoop(f, false, 1e-3, true);
  EXPECT_NEAR(forward, exact, 1e-3 * exact);
  int const evaluations = f.evaluations;
  EXPECT_EQ(evaluations, f.Inquire_PointCount()); // every point evaluated once
  double const backward = SquareLoop(f, true, 1e-3, true);
  EXPECT_NEAR(backward, -forward, 1e-12);
  EXPECT_EQ(f.evaluations, evaluations); // the reversed loop meets only cached points
}

TEST_F(Integration2DTest, CurvedBoundary)
{
  Circle const circle(Vector2D(0.5, 0.5), 0.5);
  double const range[2] = {0.0, 2.0 * M_PI};
  Field area(box, [](Vector2D const&) { return 1.0; });
  double result = 0.0;
  ASSERT_EQ(area.Integrate(circle, range, 1e-5, true, &result), Error::No_errors);
  EXPECT_NEAR(result, M_PI / 4.0, 1e-5);
  EXPECT_NEAR(area.acceptedSum, result, 1e-12);
  EXPECT_EQ(area.accepted, 4 * static_cast<int>(area.Inquire_Statistics().intervals));
  EXPECT_GT(area.curvedCount, 0);

  // The second moment about the centre: pi r^4 / 4.
  Field moment(box, [](Vector2D const& p) { return (p.U() - 0.5) * (p.U() - 0.5); });
  ASSERT_EQ(moment.Integrate(circle, range, 1e-4, true, &result), Error::No_errors);
  EXPECT_NEAR(result, M_PI / 64.0, 1e-4 * M_PI / 64.0);
}

// The S-shaped piece (t, 0.1 + a sin 2 pi t) over t in [0, 1]: it bends both ways about
// its middle, which lies on its chord.
class SCurve : public Integration2DBoundary
{
public:
  explicit SCurve(double a) : a_(a) {}
  void Evaluate(double t, Vector2D& uv) const override { uv = Vector2D(t, 0.1 + a_ * std::sin(2.0 * M_PI * t)); }

private:
  double a_;
};

// The measure of the accepted triangles and their first moment in u (the rule over each,
// from the parameters of its side middles), as the face integration measures other
// quantities over the triangles it shaped for the measure.
class MomentField : public Field
{
public:
  explicit MomentField(IntervalVector2D const& box) : Field(box, [](Vector2D const&) { return 1.0; }) {}
  Error AdditionalIntegration(Integration2DPoint* p0, Integration2DPoint* p1, Integration2DPoint* p2,
                              Integration2DPoint* p3, Integration2DPoint* p4, Integration2DPoint* p5, bool curved,
                              double) override
  {
    double const area = Triangle_Area(p0, p1, p2, p3, p4, p5, curved);
    moment += area * (p3->parameters.U() + p4->parameters.U() + p5->parameters.U()) / 3.0;
    return Error::No_errors;
  }
  double moment = 0.0;
};

// Over the S-shaped piece the measure's four parts agree with the whole by chance (the
// bulges cancel, and so the true measure is the straight triangle's 0.2), but the first
// moment is a / (2 pi) + 0.1 (Green's theorem), not the straight triangle's 0.1: the
// piece must be split until the triangles follow it.
TEST_F(Integration2DTest, ASideThatBendsBothWaysIsSplit)
{
  double const a = 0.05;
  SCurve const piece(a);
  double const range[2] = {0.0, 1.0};
  MomentField field(box);
  double measure = 0.0;
  ASSERT_EQ(field.Integrate(piece, range, 1e-6, true, &measure), Error::No_errors);
  EXPECT_NEAR(measure, 0.2, 1e-6 * 0.2);
  double const moment = a / (2.0 * M_PI) + 0.1;
  EXPECT_NEAR(field.moment, moment, 1e-5 * moment);
  EXPECT_GT(field.Inquire_Statistics().intervals, 1u);
}

TEST_F(Integration2DTest, MaximumLevels)
{
  struct Case
  {
    double tolerance;
    bool relative;
    unsigned level;
  } const cases[] = {{1e-6, true, 19u}, {1e-7, true, 20u}, {0.5, true, 4u}, {1e-3, false, 20u}};
  double const range[2] = {0.0, 1.0};
  for (Case const& c : cases)
  {
    Field one(box, [](Vector2D const&) { return 1.0; });
    double result = 0.0;
    one.Integrate(Segment(corners[0], corners[1]), range, c.tolerance, c.relative, &result);
    EXPECT_EQ(one.Inquire_MaximumLevel(), c.level) << c.tolerance;
  }
}

TEST_F(Integration2DTest, PointSizedPieceGivesZero)
{
  Field one(box, [](Vector2D const&) { return 1.0; });
  double const range[2] = {0.0, 1.0};
  double result = 1.0;
  EXPECT_EQ(one.Integrate(Segment(corners[2], corners[2]), range, 1e-6, true, &result), Error::No_errors);
  EXPECT_EQ(result, 0.0);
}

TEST_F(Integration2DTest, FailingCentreEvaluationEndsTheCall)
{
  Field one(box, [](Vector2D const&) { return 1.0; });
  Vector2D const centre(0.5, 0.5);
  one.failAt = &centre;
  double const range[2] = {0.0, 1.0};
  double result = 1.0;
  EXPECT_EQ(one.Integrate(Segment(corners[0], corners[1]), range, 1e-6, true, &result), Error::Not_converging);
  EXPECT_EQ(result, 0.0);
  EXPECT_EQ(one.evaluations, 3); // the two ends, then the centre
}

TEST_F(Integration2DTest, ReportTexts)
{
  Field one(box, [](Vector2D const&) { return 1.0; });
  double const range[2] = {0.0, 1.0};
  double result = 0.0;
  one.Integrate(Segment(corners[0], corners[1]), range, 0.25, false, &result);
  std::string const expected = std::string("====> Integration2D Statistics <====\n") + "  Limits -\n" +
                               box.ToCharString().ConstData() +
                               "\n"
                               "  Max level (specified)\t= 20\n"
                               "  Volume tol (abs)\t= 0.250000\n"
                               "  Volume\t\t= 0.25\n"
                               "  # passes\t\t= 1\n"
                               "  # intervals\t\t= 1\n"
                               "  Max stack depth\t= 1\n"
                               "  Max level\t\t= 0\n" +
                               std::string(36, '=') + "\n";
  EXPECT_EQ(std::string(one.Statistics_ToCharString().ConstData()), expected);

  testing::internal::CaptureStdout();
  Integration2D::Print_Stats_Global();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("====> Global Integration2D Statistics <====\n") +
                "  # calls\t\t= 0\n  Max # passes\t\t= 0\n  Max # intervals\t= 0\n  # passes\t\t= 0\n"
                "  # intervals\t\t= 0\n  Max stack depth\t= 0\n  Max level\t\t= 0\n" +
                std::string(43, '=') + "\n");
}

} // namespace

namespace
{

// Seeded random discs inside the unit box, their area pi r^2 and polar moment about the
// centre pi r^4 / 2 from the circle's one piece, at relative tolerances 1e-4 to 1e-10 and
// at absolute ones of the same share of the integral: an answer of status 0 is within the
// tolerance (plus the rounding), and a tolerance the rule cannot reach within its work
// limit answers 2054. Down to 1e-8 every call succeeds.
TEST_F(Integration2DTest, ReachesTheToleranceOnRandomDiscsOrSaysItDidNot)
{
  std::mt19937 random(161);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 4; trial++)
  {
    double const r = 0.1 + 0.3 * unit(random);
    Vector2D const c(r + (1.0 - 2.0 * r) * unit(random), r + (1.0 - 2.0 * r) * unit(random));
    Circle const circle(c, r);
    double const range[2] = {0.0, 2.0 * M_PI};
    double const wantArea = M_PI * r * r, wantMoment = M_PI * std::pow(r, 4) / 2.0;
    for (double tolerance : {1e-4, 1e-6, 1e-8, 1e-10})
      for (bool relative : {true, false})
      {
        SCOPED_TRACE(std::to_string(trial) + " at " + std::to_string(tolerance) +
                     (relative ? " relative" : " absolute"));
        Field area(box, [](Vector2D const&) { return 1.0; });
        Field moment(box, [c](Vector2D const& uv) {
          double const du = uv.U() - c.U(), dv = uv.V() - c.V();
          return du * du + dv * dv;
        });
        double a = 0.0, m = 0.0;
        Error const areaCode =
          area.Integrate(circle, range, relative ? tolerance : tolerance * wantArea, relative, &a);
        Error const momentCode =
          moment.Integrate(circle, range, relative ? tolerance : tolerance * wantMoment, relative, &m);
        for (auto const& [code, got, want] :
             {std::make_tuple(areaCode, a, wantArea), std::make_tuple(momentCode, m, wantMoment)})
        {
          if (code == Error::No_errors)
          {
            EXPECT_LE(std::fabs(got - want), (tolerance + 1e-13) * want);
          }
          else
            EXPECT_EQ(code, Error::Not_converging);
          if (tolerance >= 1e-8)
          {
            EXPECT_EQ(code, Error::No_errors) << got << " against " << want;
          }
        }
      }
  }
}

// A small region is integrated to the same relative accuracy as a large one: a disc of
// radius 1e-4 and a quadratic integrand of its size at a relative tolerance of 1e-8, and
// the same disc at an absolute tolerance of 1e-8 of its integral.
TEST_F(Integration2DTest, SmallIntegralsMeetTheirTolerance)
{
  double const r = 1e-4;
  Vector2D const c(0.3, 0.6);
  IntervalVector2D const small(c.U() - 1.5 * r, c.U() + 1.5 * r, c.V() - 1.5 * r, c.V() + 1.5 * r);
  Circle const circle(c, r);
  double const range[2] = {0.0, 2.0 * M_PI};
  double const want = M_PI * std::pow(r, 4) / 2.0;
  for (bool relative : {true, false})
  {
    Field moment(small, [c](Vector2D const& uv) {
      double const du = uv.U() - c.U(), dv = uv.V() - c.V();
      return du * du + dv * dv;
    });
    double m = 0.0;
    ASSERT_EQ(moment.Integrate(circle, range, relative ? 1e-8 : 1e-8 * want, relative, &m), Error::No_errors);
    EXPECT_NEAR(m, want, 1e-8 * want);
  }
}

} // namespace

namespace
{

// A record larger than the base one, to see that records are whole, zero-filled and apart.
struct WideRecord
{
  Integration2DPoint base;
  double extra[5];
};

class WideField : public Integration2D
{
public:
  explicit WideField(IntervalVector2D const& box) : Integration2D(box, sizeof(WideRecord)) {}
  Error Evaluate(Vector2D const& uv, Integration2DPoint* point) override
  {
    WideRecord* const record = reinterpret_cast<WideRecord*>(point);
    bool zero = point->value == 0.0;
    for (double e : record->extra)
      zero = zero && e == 0.0;
    allZero = allZero && zero && point->parameters.U() == uv.U() && point->parameters.V() == uv.V();
    evaluated.push_back(uv);
    point->value = static_cast<double>(evaluated.size());
    for (double& e : record->extra)
      e = -point->value;
    return evaluated.size() % 7 == 0 ? Error::Not_converging : Error::No_errors;
  }
  Error AdditionalIntegration(Integration2DPoint*, Integration2DPoint*, Integration2DPoint*, Integration2DPoint*,
                              Integration2DPoint*, Integration2DPoint*, bool, double) override
  {
    return Error::No_errors;
  }
  std::vector<Vector2D> evaluated;
  bool allZero = true;
};

} // namespace

TEST_F(Integration2DTest, PointCacheKeepsOneRecordPerCell)
{
  // Random points with repeats, neighbours within a cell and neighbours one cell apart,
  // enough to grow the cache many times: each cell is evaluated once, at its first point,
  // and every later point of the cell gets that record, as a plain map of the cells says.
  IntervalVector2D const wide(-3.0, 5.0, 1.0, 1.5);
  WideField field(wide);
  RQ::PointHashData data;
  data.dimension = 2;
  RQ::PointHashData::Range_Compute_OriginAndGranularity(2, wide.Data(), 2, data.origin, data.cellSize);
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<Integration2DPoint*, int>> cells;
  std::vector<Vector2D> firsts;
  std::vector<Vector2D> seen;
  std::mt19937 random(2606);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 40000; ++i)
  {
    Vector2D uv;
    int const kind = seen.empty() ? 0 : static_cast<int>(unit(random) * 4.0);
    if (kind == 0)
      uv = Vector2D(-3.0 + 8.0 * unit(random), 1.0 + 0.5 * unit(random));
    else
    {
      Vector2D const& old = seen[static_cast<size_t>(unit(random) * seen.size())];
      double const step = kind == 1 ? 0.0 : (kind == 2 ? 0.3 : 1.0) * (unit(random) - 0.5);
      uv = Vector2D(old.U() + step * data.cellSize[0], old.V() - step * data.cellSize[1]);
    }
    seen.push_back(uv);
    RQ::PointHashKey const key(uv.Data(), data);
    auto const cell = std::make_pair(key.Cell(0), key.Cell(1));
    auto const found = cells.find(cell);
    Integration2DPoint* point = nullptr;
    Error const code = field.Parameter_Inquire_Point(uv, &point);
    SCOPED_TRACE(i);
    if (found == cells.end())
    {
      firsts.push_back(uv);
      int const n = static_cast<int>(firsts.size());
      EXPECT_EQ(code, n % 7 == 0 ? Error::Not_converging : Error::No_errors); // failures stay cached
      cells[cell] = {point, n};
    }
    else
    {
      ASSERT_EQ(code, Error::No_errors);
      ASSERT_EQ(point, found->second.first);
    }
    ASSERT_EQ(point->value, static_cast<double>(cells[cell].second));
  }
  EXPECT_EQ(field.Inquire_PointCount(), static_cast<int>(cells.size()));
  ASSERT_EQ(field.evaluated.size(), firsts.size());
  for (size_t k = 0; k < firsts.size(); ++k)
    ASSERT_TRUE(field.evaluated[k].U() == firsts[k].U() && field.evaluated[k].V() == firsts[k].V()) << k;
  EXPECT_TRUE(field.allZero);
  // No record overlaps another: each still holds what its evaluation wrote.
  for (auto const& entry : cells)
  {
    WideRecord const* const record = reinterpret_cast<WideRecord const*>(entry.second.first);
    for (double e : record->extra)
      ASSERT_EQ(e, -static_cast<double>(entry.second.second));
  }
}

namespace
{

// A field whose first evaluation asks for other points itself: many of them (3000 on a
// line, the cache grows meanwhile; or the points given) and one in its own cell.
class NestingField : public Integration2D
{
public:
  explicit NestingField(IntervalVector2D const& box, std::vector<Vector2D> inner = {})
      : Integration2D(box, sizeof(Integration2DPoint)), inner_(std::move(inner))
  {
  }
  Error Evaluate(Vector2D const& uv, Integration2DPoint* point) override
  {
    point->value = static_cast<double>(++evaluations);
    if (evaluations == 1)
    {
      if (inner_.empty())
        for (int i = 1; i <= 3000; ++i)
          inner_.emplace_back(uv.U(), i / 3001.0);
      for (Vector2D const& each : inner_)
      {
        Integration2DPoint* inner = nullptr;
        Parameter_Inquire_Point(each, &inner);
        nested.push_back(inner);
      }
      Parameter_Inquire_Point(uv, &sameCell);
    }
    return Error::No_errors;
  }
  Error AdditionalIntegration(Integration2DPoint*, Integration2DPoint*, Integration2DPoint*, Integration2DPoint*,
                              Integration2DPoint*, Integration2DPoint*, bool, double) override
  {
    return Error::No_errors;
  }
  int evaluations = 0;
  std::vector<Integration2DPoint*> nested;
  Integration2DPoint* sameCell = nullptr;

private:
  std::vector<Vector2D> inner_;
};

} // namespace

TEST_F(Integration2DTest, PointsAskedForDuringAnEvaluationAreKept)
{
  NestingField field(box);
  Vector2D const outer(0.25, 0.0);
  Integration2DPoint* point = nullptr;
  ASSERT_EQ(field.Parameter_Inquire_Point(outer, &point), Error::No_errors);
  ASSERT_EQ(field.nested.size(), 3000u);
  // The point of its own cell asked for inside was evaluated on its own; the outer record,
  // stored last, is the cell's.
  EXPECT_EQ(field.evaluations, 3002);
  EXPECT_EQ(field.Inquire_PointCount(), 3001);
  ASSERT_NE(field.sameCell, nullptr);
  EXPECT_NE(field.sameCell, point);
  Integration2DPoint* again = nullptr;
  ASSERT_EQ(field.Parameter_Inquire_Point(outer, &again), Error::No_errors);
  EXPECT_EQ(again, point);
  EXPECT_EQ(point->value, 1.0);
  for (int i = 1; i <= 3000; ++i)
  {
    Integration2DPoint* inner = nullptr;
    ASSERT_EQ(field.Parameter_Inquire_Point(Vector2D(0.25, i / 3001.0), &inner), Error::No_errors);
    ASSERT_EQ(inner, field.nested[static_cast<size_t>(i - 1)]) << i;
    ASSERT_EQ(inner->value, static_cast<double>(i + 1)) << i;
  }
  EXPECT_EQ(field.evaluations, 3002);
}

namespace
{

// A field of wide records that checks each record is zero-filled when it is evaluated,
// then fills the whole record.
class ZeroCheckField : public Integration2D
{
public:
  explicit ZeroCheckField(IntervalVector2D const& box) : Integration2D(box, sizeof(WideRecord)) {}
  Error Evaluate(Vector2D const& uv, Integration2DPoint* point) override
  {
    WideRecord* const record = reinterpret_cast<WideRecord*>(point);
    bool zero = point->value == 0.0 && !std::signbit(point->value);
    for (double e : record->extra)
      zero = zero && e == 0.0 && !std::signbit(e);
    allZero = allZero && zero && point->parameters.U() == uv.U() && point->parameters.V() == uv.V();
    evaluated.push_back(uv);
    point->value = std::sin(3.0 * uv.U()) * uv.V() + 1.0;
    for (double& e : record->extra)
      e = -1.0 / 3.0;
    return Error::No_errors;
  }
  Error AdditionalIntegration(Integration2DPoint*, Integration2DPoint*, Integration2DPoint*, Integration2DPoint*,
                              Integration2DPoint*, Integration2DPoint*, bool, double) override
  {
    return Error::No_errors;
  }
  std::vector<Vector2D> evaluated;
  bool allZero = true;
};

// What a run of a zero-checking field gives: its integrals, point count and evaluations.
struct ZeroCheckRun
{
  std::vector<double> results;
  std::vector<Error> codes;
  int points = 0;
  std::vector<Vector2D> evaluated;
  bool allZero = false;
};

ZeroCheckRun Run_ZeroCheckField(IntervalVector2D const& box)
{
  ZeroCheckRun run;
  ZeroCheckField field(box);
  Circle const circles[] = {Circle(Vector2D(0.5, 0.5), 0.4), Circle(Vector2D(0.3, 0.6), 0.25)};
  double const range[2] = {0.0, 2.0 * M_PI};
  for (Circle const& circle : circles)
    for (double tolerance : {1e-3, 1e-5})
    {
      double result = 0.0;
      run.codes.push_back(field.Integrate(circle, range, tolerance, true, &result));
      run.results.push_back(result);
    }
  run.points = field.Inquire_PointCount();
  run.evaluated = field.evaluated;
  run.allZero = field.allZero;
  return run;
}

} // namespace

TEST_F(Integration2DTest, StorageLeftByEarlierIntegratorsActsAsFreshStorage)
{
  // An integrator takes the record blocks and cache its thread's last integrator left. Runs
  // after integrators of other record sizes, of few points, of points asked for during an
  // evaluation and of so many that their cache grew, give what a run on fresh storage
  // (while another integrator holds the left one) gives: the same integrals and codes bit
  // for bit, the same points evaluated in the same order, and every record zero-filled
  // when evaluated.
  ZeroCheckRun fresh;
  {
    Field holder(box, [](Vector2D const&) { return 1.0; });
    fresh = Run_ZeroCheckField(box);
  }
  ASSERT_TRUE(fresh.allZero);
  ASSERT_GT(fresh.points, 500);
  std::mt19937 random(2610);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 6; ++round)
  {
    SCOPED_TRACE(round);
    if (round % 3 == 0)
    {
      Field few(box, [](Vector2D const& p) { return p.U() + 2.0 * p.V(); });
      SquareLoop(few, false, 1e-2, true);
    }
    else if (round % 3 == 1)
    {
      // Points the runs evaluate, asked for during the evaluation of another.
      NestingField nesting(box, std::vector<Vector2D>(fresh.evaluated.begin() + 1, fresh.evaluated.begin() + 41));
      Integration2DPoint* point = nullptr;
      nesting.Parameter_Inquire_Point(Vector2D(0.625, 0.0), &point);
      ASSERT_EQ(nesting.Inquire_PointCount(), 41);
    }
    else
    {
      WideField many(box);
      Integration2DPoint* point = nullptr;
      for (int i = 0; i < 6000; ++i)
        many.Parameter_Inquire_Point(Vector2D(unit(random), unit(random)), &point);
      ASSERT_GT(many.Inquire_PointCount(), 4096);
    }
    ZeroCheckRun const again = Run_ZeroCheckField(box);
    EXPECT_TRUE(again.allZero);
    EXPECT_EQ(again.codes, fresh.codes);
    ASSERT_EQ(again.results.size(), fresh.results.size());
    for (size_t k = 0; k < fresh.results.size(); ++k)
      EXPECT_EQ(again.results[k], fresh.results[k]) << k;
    EXPECT_EQ(again.points, fresh.points);
    ASSERT_EQ(again.evaluated.size(), fresh.evaluated.size());
    for (size_t k = 0; k < fresh.evaluated.size(); ++k)
      ASSERT_TRUE(again.evaluated[k].U() == fresh.evaluated[k].U() && again.evaluated[k].V() == fresh.evaluated[k].V())
        << k;
  }
}
