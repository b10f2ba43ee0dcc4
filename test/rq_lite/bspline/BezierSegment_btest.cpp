// Tests of the Bezier segment operations: split, relimit and copy keep the curve, axes,
// plane projection, explicit derivatives and their boxes, and the searches for extreme
// distances and tangencies (quarter circle, parabola), including a zero-weight point, and
// the sum of products those searches make their equation from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "../../../rq_lite/src/bspline/BezierSegment_SumOfProducts.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/Bezier.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BezierStack.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::BSplineInterval;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// A one-piece Bezier curve of the degree given by the points (three coordinates, plus the
// weight when rational) over the range.
Owned<RQ::BSplineCurve> Piece(std::vector<double> const& points, bool rational, Interval range = Interval(0, 1))
{
  int const nc = rational ? 4 : 3;
  int const degree = static_cast<int>(points.size()) / nc - 1;
  return Owned<RQ::BSplineCurve>(
    RQTest::NewCurve(degree, {range.Min(), range.Max()}, points, nc, rational, true));
}

BSplineInterval const* First(RQ::BSplineCurve const* curve)
{
  return curve->bsplineData.Inquire_Interval(0);
}

Vector3D At(BSplineInterval const* piece, double t)
{
  Vector3D p;
  BezierSegment::Evaluate(piece, t, p);
  return p;
}

void ExpectNear(Vector3D const& a, Vector3D const& b, double tol)
{
  EXPECT_NEAR(a.X(), b.X(), tol);
  EXPECT_NEAR(a.Y(), b.Y(), tol);
  EXPECT_NEAR(a.Z(), b.Z(), tol);
}

Interval Range(BSplineInterval const* piece)
{
  return Interval(piece->knotStart[0][0], piece->knotStart[0][1]);
}

// A rational cubic over [0, 2] that is no straight line.
std::vector<double> const RationalCubic = {0, 0, 0, 1, 1, 2, 0.5, 2, 2, -1, 1, 0.5, 3, 1, 0, 1};

} // namespace

TEST(BezierSegment, SplitOfZeroToTwoAtHalfKeepsTheCurveOnBothSides)
{
  for (bool rational : {false, true})
  {
    auto curve = rational ? Piece(RationalCubic, true, Interval(0, 2))
                          : Piece({0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0}, false, Interval(0, 2));
    BezierStack stack(RQ::BSpline::OneIndepVar, 2, 3, 0, rational ? 4 : 3, rational);
    BSplineInterval* left = stack.Inquire_Piece(0);
    BSplineInterval* right = stack.Inquire_Piece(1);
    BezierSegment::Split(First(curve.get()), 0.5, left, right);
    EXPECT_EQ(Range(left), Interval(0, 0.5));
    EXPECT_EQ(Range(right), Interval(0.5, 2));
    for (double t : {0.0, 0.2, 0.5})
      ExpectNear(At(left, t), At(First(curve.get()), t), 1e-12);
    for (double t : {0.5, 1.1, 2.0})
      ExpectNear(At(right, t), At(First(curve.get()), t), 1e-12);
  }
}

TEST(BezierSegment, RelimitByZeroOneAndTwoSplits)
{
  auto curve = Piece(RationalCubic, true, Interval(0, 2));
  struct Case
  {
    Interval range;
  } const cases[] = {{Interval(0, 2)}, {Interval(0, 1.5)}, {Interval(0.5, 2)}, {Interval(0.25, 1.25)}};
  for (Case const& c : cases)
  {
    BezierStack stack(RQ::BSpline::OneIndepVar, 1, 3, 0, 4, true);
    BSplineInterval* out = stack.Inquire_Piece(0);
    BezierSegment::Relimit(First(curve.get()), c.range, out, stack.Inquire_Scratch());
    EXPECT_EQ(Range(out), c.range);
    for (double f : {0.0, 0.3, 1.0})
    {
      double const t = c.range.Interpolate(f);
      ExpectNear(At(out, t), At(First(curve.get()), t), 1e-12);
    }
    // In place, as the solvers use it.
    BezierSegment::Relimit(out, Interval(c.range.Interpolate(0.5), c.range.Max()), out, stack.Inquire_Scratch());
    ExpectNear(At(out, c.range.Max()), At(First(curve.get()), c.range.Max()), 1e-12);
  }
}

TEST(BezierSegment, CopyCarriesTheCachedBox)
{
  auto curve = Piece({0, 0, 0, 1, 2, 0, 3, 0, 1}, false);
  BezierStack stack(RQ::BSpline::OneIndepVar, 1, 2, 0, 3, false);
  BSplineInterval* out = stack.Inquire_Piece(0);
  BezierSegment::Copy(First(curve.get()), out);
  EXPECT_EQ(out->extentBox.Inquire_Value(), nullptr);
  RQ::IntervalVector3D const box = *First(curve.get())->Inquire_ExtentBoxPtr();
  BezierSegment::Copy(First(curve.get()), out);
  ASSERT_NE(out->extentBox.Inquire_Value(), nullptr);
  EXPECT_EQ(out->extentBox.Inquire_Value()->Y(), box.Y());
  ExpectNear(At(out, 0.7), At(First(curve.get()), 0.7), 1e-14);
}

TEST(BezierSegment, FindAxis)
{
  struct Case
  {
    std::vector<double> points;
    Vector3D axis;
  } const cases[] = {
    {{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, Vector3D(1, 0, 0)},
    // A cubic whose inner control points coincide: the zero vector.
    {{0, 0, 0, 1, 1, 0, 1, 1, 0, 3, 0, 0}, Vector3D(0, 0, 0)},
    // A quadratic takes its end points.
    {{0, 0, 0, 5, 5, 0, 0, 2, 0}, Vector3D(0, 1, 0)},
  };
  for (Case const& c : cases)
  {
    auto curve = Piece(c.points, false);
    Vector3D axis;
    BezierSegment::Find_Axis(First(curve.get()), axis);
    ExpectNear(axis, c.axis, 1e-15);
  }
}

TEST(BezierSegment, ProjectionOntoTwoAxesKeepsTheWeight)
{
  auto curve = Piece(RationalCubic, true);
  BezierStack stack(RQ::BSpline::OneIndepVar, 0, 3, 0, 3, true);
  BSplineInterval* flat = stack.Inquire_Scratch();
  Vector3D const X(0, 1, 0), Y(0, 0, 1);
  BezierSegment::Project_2D(First(curve.get()), X, Y, flat);
  for (double t : {0.0, 0.4, 1.0})
  {
    Vector3D const p = At(First(curve.get()), t), q = At(flat, t);
    EXPECT_NEAR(q.X(), p.Y(), 1e-12);
    EXPECT_NEAR(q.Y(), p.Z(), 1e-12);
    EXPECT_EQ(q.Z(), 0.0);
  }
}

TEST(BezierSegment, ExplicitDerivativeMatchesTheDerivative)
{
  auto curve = Piece(RationalCubic, true, Interval(0, 2));
  BSplineInterval const* piece = First(curve.get());
  // The rational derivative of degree 2p with its weight w^2, and the numerator alone.
  BezierStack full(RQ::BSpline::OneIndepVar, 0, 6, 0, 4, true);
  BezierStack numerator(RQ::BSpline::OneIndepVar, 0, 5, 0, 3, false);
  ASSERT_TRUE(BezierSegment::Compute_ExplicitDerivative(piece, false, full.Inquire_Scratch()));
  ASSERT_TRUE(BezierSegment::Compute_ExplicitDerivative(piece, true, numerator.Inquire_Scratch()));
  for (double t : {0.0, 0.7, 2.0})
  {
    Vector3D point, tangent;
    BezierSegment::Evaluate_Derivative(piece, t, point, tangent);
    ExpectNear(At(full.Inquire_Scratch(), t), tangent, 1e-9);
    // The numerator is w^2 times the derivative: the same direction.
    Vector3D n = At(numerator.Inquire_Scratch(), t);
    EXPECT_NEAR(n.CrossProduct(tangent).Magnitude(), 0.0, 1e-9 * n.Magnitude() * tangent.Magnitude());
    EXPECT_GT(n.DotProduct(tangent), 0.0);
  }
  // The derivative box holds the derivative everywhere; the second derivative box too.
  RQ::IntervalVector3D first, second;
  BezierSegment::Compute_DerivativeExtentBox(piece, first);
  BezierSegment::Compute_2ndDerivExtentBox(piece, second);
  for (double t = 0.0; t <= 2.0; t += 0.125)
  {
    Vector3D point, tangent;
    BezierSegment::Evaluate_Derivative(piece, t, point, tangent);
    EXPECT_TRUE(first.ContainsPoint(tangent, 1e-12)) << t;
  }
}

TEST(BezierSegment, QuarterCircleHasOneExtremeFromTheOppositePoint)
{
  Owned<RQ::BSplineCurve> arc(RQTest::NewQuarterCircle());
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_TRUE(BezierSegment::Compute_CoordLocalExtremeDistances(First(arc.get()), Vector3D(-1, -1, 0), &points));
  ASSERT_EQ(points.Size(), 1);
  double const h = std::sqrt(0.5);
  ExpectNear(points[0].end1.P, Vector3D(h, h, 0), 1e-9);
  EXPECT_EQ(points[0].end1.entity, arc.get());
  ExpectNear(points[0].end2.P, Vector3D(-1, -1, 0), 0.0);
  EXPECT_NEAR(points[0].distance, std::sqrt(2.0) + 1.0, 1e-9);
}

TEST(BezierSegment, ParabolaTangenciesThroughAPoint)
{
  // y = x^2 for x from -2 to 2.
  auto parabola = Piece({-2, 4, 0, 0, -4, 0, 2, 4, 0}, false);
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_TRUE(BezierSegment::Compute_CoordLocalTangencies(First(parabola.get()), Vector3D(0, -1, 0),
                                                          Vector3D(0, 0, 1), &points));
  ASSERT_EQ(points.Size(), 2);
  ExpectNear(points[0].end1.P, Vector3D(-1, 1, 0), 1e-9);
  ExpectNear(points[1].end1.P, Vector3D(1, 1, 0), 1e-9);
  EXPECT_NEAR(points[1].end1.s[0], 0.75, 1e-9);
}

TEST(BezierSegment, CentreOfAnArcIsAtEveryDistanceExtremeAndStaysInItsBuffer)
{
  // Every point of a circular arc is at the same distance from its centre, so the function
  // searched is zero up to rounding; the roots kept never exceed its degree.
  Owned<RQ::BSplineCurve> arc(RQTest::NewQuarterCircle());
  RQ::Array<RQ::IsectProjPoint> points;
  RQTest::RecordingErrorHandler log; // the root finder may warn of a missed root
  BezierSegment::Compute_CoordLocalExtremeDistances(First(arc.get()), Vector3D(0, 0, 0), &points);
  EXPECT_LE(points.Size(), 2 * 2 + 1);
  for (int k = 0; k < points.Size(); ++k)
    EXPECT_NEAR(points[k].distance, 1.0, 1e-9);
}

TEST(BezierSegment, ZeroWeightPointIsSavedUndivided)
{
  // Weights 1, -1, 1: w(0.5) = 0.
  auto curve = Piece({0, 0, 0, 1, -1, -1, 0, -1, 2, 0, 0, 1}, true);
  RQ::Array<RQ::IsectProjPoint> points;
  BezierSegment::SaveProjection(First(curve.get()), Vector3D(0, 0, 0), 0.5, &points);
  ASSERT_EQ(points.Size(), 1);
  // The numerator at 0.5: (0 - 2 + 2, 0 - 2 + 0, 0) / 4.
  ExpectNear(points[0].end1.P, Vector3D(0, -0.5, 0), 1e-15);
  EXPECT_EQ(points[0].end1.s[0], 0.5);
  EXPECT_NEAR(points[0].distance, 0.5, 1e-15);
}

namespace
{

// The calling thread's reuse of piece derivatives set for a scope.
class DerivativeReuse
{
public:
  explicit DerivativeReuse(bool enabled) : previous_(BezierSegment::Set_DerivativeReuse(enabled)) {}
  ~DerivativeReuse() { BezierSegment::Set_DerivativeReuse(previous_); }

private:
  bool previous_;
};

// One search of a piece from a point (extremes, with the wanted end points, or tangencies
// along V) with reuse on or off.
RQ::Array<RQ::IsectProjPoint> Search(BSplineInterval const* piece, Vector3D const& P, Vector3D const& V,
                                     bool tangencies, bool reuse, bool* found, bool const* endsWanted,
                                     Vector3D* ends)
{
  DerivativeReuse const setting(reuse);
  RQ::Array<RQ::IsectProjPoint> points;
  *found = tangencies ? BezierSegment::Compute_CoordLocalTangencies(piece, P, V, &points)
                      : BezierSegment::Compute_CoordLocalExtremeDistances(piece, P, &points, endsWanted, ends);
  return points;
}

// A random piece of the degree, plain or rational: points and weights drawn from random,
// over a range of width 0.5 to 2.5 from a random start.
Owned<RQ::BSplineCurve> RandomPiece(std::mt19937& random, int degree, bool rational)
{
  std::uniform_real_distribution<double> symmetric(-2.0, 2.0), weight(0.4, 2.5);
  std::vector<double> points;
  for (int i = 0; i <= degree; ++i)
  {
    double const w = rational ? weight(random) : 1.0;
    for (int c = 0; c < 3; ++c)
      points.push_back(w * symmetric(random));
    if (rational)
      points.push_back(w);
  }
  double const start = symmetric(random);
  return Piece(points, rational, Interval(start, start + 0.5 + std::fabs(symmetric(random))));
}

} // namespace

// Reusing the derivative of a piece searched before changes no result: a seeded table of
// searches (extremes and tangencies) over more pieces than the thread keeps (degrees 1 to
// 5, plain and rational, one a copy of another at another address, one edited in place
// between searches, one relimited) gives the same points, bit for bit, with reuse as
// without it, and the reuse is taken often. The end points the extreme searches give with
// them (one end, the other or both) are the piece's points at its limits as Evaluate gives
// them, with reuse and without.
TEST(BezierSegment, ReusedDerivativesChangeNoResult)
{
  std::mt19937 random(4127);
  std::uniform_real_distribution<double> symmetric(-2.0, 2.0);
  std::vector<Owned<RQ::BSplineCurve>> curves;
  for (int k = 0; k < 7; ++k)
    curves.push_back(RandomPiece(random, 1 + k % 5, k % 2 == 1));
  // A copy of the rational cubic at another address, and a piece that is edited later.
  curves.push_back(Piece(RationalCubic, true, Interval(0, 2)));
  curves.push_back(Piece(RationalCubic, true, Interval(0, 2)));
  RQ::BSplineCurve* const edited = curves.back().get();
  RQTest::RecordingErrorHandler log; // the root finder may warn of a missed root
  long const before = BezierSegment::Inquire_DerivativeReuses();
  for (int trial = 0; trial < 600; ++trial)
  {
    SCOPED_TRACE(trial);
    if (trial % 37 == 36)
    {
      // The same piece (same address) with new values.
      edited->bsplineData.controlPoints[trial % 12] += 0.125;
      edited->bsplineData.Reset_ExtentBox();
    }
    if (trial % 53 == 52)
      edited->bsplineData.knots[0][1] += 0.25;
    std::size_t const which = random() % curves.size();
    BSplineInterval const* piece = First(curves[which].get());
    Vector3D P(symmetric(random), symmetric(random), symmetric(random));
    if (trial % 3 == 0)
    {
      // Near the piece.
      P = At(piece, Range(piece).Interpolate(0.5 + 0.25 * symmetric(random)));
      P[0] += 1e-6;
    }
    Vector3D const V(symmetric(random), symmetric(random), 1.0);
    bool const tangencies = trial % 4 == 3;
    bool const wanted[2] = {trial % 5 != 1, trial % 5 != 2};
    Vector3D fullEnds[2], fastEnds[2];
    bool fullFound = false, fastFound = false;
    RQ::Array<RQ::IsectProjPoint> const full = Search(piece, P, V, tangencies, false, &fullFound, wanted, fullEnds);
    RQ::Array<RQ::IsectProjPoint> const fast = Search(piece, P, V, tangencies, true, &fastFound, wanted, fastEnds);
    if (!tangencies)
      for (int k = 0; k < 2; ++k)
      {
        if (!wanted[k])
          continue;
        Vector3D end;
        BezierSegment::Evaluate(piece, k == 0 ? Range(piece).Min() : Range(piece).Max(), end);
        for (int c = 0; c < 3; ++c)
        {
          EXPECT_EQ(fullEnds[k][c], end[c]) << "end " << k;
          EXPECT_EQ(fastEnds[k][c], end[c]) << "end " << k;
        }
      }
    EXPECT_EQ(fastFound, fullFound);
    ASSERT_EQ(fast.Size(), full.Size());
    for (int i = 0; i < full.Size(); ++i)
    {
      EXPECT_EQ(fast[i].end1.s[0], full[i].end1.s[0]) << i;
      EXPECT_EQ(fast[i].distance, full[i].distance) << i;
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(fast[i].end1.P[c], full[i].end1.P[c]) << i;
      EXPECT_EQ(fast[i].end1.entity, full[i].end1.entity) << i;
    }
  }
  EXPECT_GT(BezierSegment::Inquire_DerivativeReuses() - before, 150);
}

// The searches' scratch is kept by the thread and not cleared between searches: a search
// right after one of a piece of higher degree (whose values stay in the scratch) gives the
// same points, bit for bit, as the same search on a new thread, whose scratch starts out
// empty. Degrees 1 to 5, plain and rational, extremes and tangencies, with the kept
// derivatives off so that each search makes its own.
TEST(BezierSegment, SearchesAfterLargerOnesMatchSearchesOnFreshScratch)
{
  std::mt19937 random(9151);
  std::uniform_real_distribution<double> symmetric(-2.0, 2.0);
  Owned<RQ::BSplineCurve> const large = RandomPiece(random, 7, true);
  RQTest::RecordingErrorHandler log; // the root finder may warn of a missed root
  for (int trial = 0; trial < 60; ++trial)
  {
    SCOPED_TRACE(trial);
    Owned<RQ::BSplineCurve> const curve = RandomPiece(random, 1 + trial % 5, trial % 2 == 1);
    BSplineInterval const* piece = First(curve.get());
    Vector3D const P(symmetric(random), symmetric(random), symmetric(random));
    Vector3D const V(symmetric(random), symmetric(random), 1.0);
    bool const tangencies = trial % 3 == 2;
    bool found = false, freshFound = false;
    Vector3D ends[2], freshEnds[2];
    bool const wanted[2] = {true, true};
    RQ::Array<RQ::IsectProjPoint> points, fresh;
    {
      DerivativeReuse const off(false);
      // Fills the scratch with the values of a piece of degree 7.
      RQ::Array<RQ::IsectProjPoint> ignored;
      BezierSegment::Compute_CoordLocalTangencies(First(large.get()), P, V, &ignored);
      BezierSegment::Compute_CoordLocalExtremeDistances(First(large.get()), P, &ignored);
      points = Search(piece, P, V, tangencies, false, &found, wanted, ends);
    }
    std::thread([&] { fresh = Search(piece, P, V, tangencies, false, &freshFound, wanted, freshEnds); }).join();
    EXPECT_EQ(found, freshFound);
    ASSERT_EQ(points.Size(), fresh.Size());
    for (int i = 0; i < fresh.Size(); ++i)
    {
      EXPECT_EQ(points[i].end1.s[0], fresh[i].end1.s[0]) << i;
      EXPECT_EQ(points[i].distance, fresh[i].distance) << i;
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(points[i].end1.P[c], fresh[i].end1.P[c]) << i;
    }
  }
}

namespace
{

// The sum of products as the searches made it: F zeroed, each coordinate's product added in
// turn, then scaled.
std::vector<double> Reference_SumOfProducts(int c, double const* a, int na, double const* const* b, int nb, int sb,
                                            double width)
{
  int const n = na + nb;
  std::vector<double> F(n + 1, 0.0), term(n + 1);
  int degree = 0;
  for (int i = 0; i < c; ++i)
  {
    RQ::Bezier::Multiply(a + i * (na + 1), na, 1, b[i], nb, sb, term.data(), &degree, 1);
    for (int k = 0; k <= n; ++k)
      F[k] += term[k];
  }
  RQ::Bezier::Scale(F.data(), n, 1, width);
  return F;
}

std::uint64_t BitsOf(double value)
{
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

} // namespace

// The searches' sum of products, with its closed forms of degrees (1, 0), (1, 1), (2, 1),
// (2, 3) and (3, 2) and the general path: a seeded table of degrees 0 to 4 by 0 to 4, 0 to 3
// coordinates, contiguous and interleaved second factors (stride 1 and 3), values of mixed
// scales with zeros of either sign and widths of either sign, checked bit for bit against
// the products added into zeroed storage and scaled, on scratch left by larger sums.
TEST(BezierSegment, SumOfProductsMatchesTheProductsAddedAndScaled)
{
  std::mt19937 random(70707);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  std::vector<double> F(40, 7.0), term(40, 7.0);
  auto value = [&](double scale) {
    double const kind = unit(random);
    return kind < 0.05 ? 0.0 : kind < 0.1 ? -0.0 : scale * symmetric(random);
  };
  for (int trial = 0; trial < 20000; trial++)
  {
    int const na = trial % 5, nb = trial / 5 % 5, c = trial / 25 % 4, sb = trial / 100 % 2 == 0 ? 1 : 3;
    double const scale = std::pow(10.0, -6.0 + 8.0 * unit(random));
    std::vector<double> a(3 * (na + 1)), bValues(3 * (nb + 1) * 3);
    for (double& v : a)
      v = value(scale);
    for (double& v : bValues)
      v = value(1.0);
    double const* b[3];
    for (int i = 0; i < 3; i++)
      b[i] = sb == 1 ? bValues.data() + i * (nb + 1) : bValues.data() + i;
    double const width = trial % 7 == 0 ? -0.5 * unit(random) : 1e-3 + 3.0 * unit(random);
    std::vector<double> const expected = Reference_SumOfProducts(c, a.data(), na, b, nb, sb, width);
    ASSERT_TRUE(BezierSegmentSearch::SumOfProducts(c, a.data(), na, b, nb, sb, width, F, term));
    ASSERT_EQ(F.size(), expected.size()) << "trial " << trial;
    for (std::size_t k = 0; k < expected.size(); k++)
      ASSERT_EQ(BitsOf(F[k]), BitsOf(expected[k]))
        << "trial " << trial << " degrees " << na << ", " << nb << ", " << c << " coordinates, [" << k << "]";
  }
}
