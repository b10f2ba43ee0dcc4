// Remapping parameter-space curves between B-spline surfaces of the same piece structure:
// equal knots keep every point, scaled knots scale it, each point moves with its own piece
// (boundaries, points outside the box), weights stay, incompatible surfaces are refused,
// and the given curve's attributes hear of the new curve.
#include "rq/surfaces/BSplineSurfacePSMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/CopyEvent.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::PSpaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

// A bilinear surface in standard form over the given clamped degree-1 knot vectors; the
// control points depend only on their indices, so two surfaces with as many pieces have
// the same control net whatever their knots.
BSplineSurface* Grid(std::vector<double> const& knotsU, std::vector<double> const& knotsV)
{
  // A degree-1 direction with n control points has n + 2 knots, so kThreeU with 6 knots gives 4
  // points and 3 pieces. The pieces thus follow from the knot vector alone.
  int const nu = static_cast<int>(knotsU.size()) - 2;
  int const nv = static_cast<int>(knotsV.size()) - 2;
  std::vector<double> points;
  // The u index runs fastest, the order in which the net is handed to StandardSurface. The i * i
  // term bends the net: along j = 0 the heights are 0, 0.05, 0.2, 0.45, so each u piece has its
  // own slope and a point mapped into the wrong piece shows up in 3-D.
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
      points.insert(points.end(), {double(i), double(j), 0.1 * i * j + 0.05 * i * i});
  // The owner is released here, so the caller must take over the raw pointer; the tests pass it
  // straight to Keep.
  return RQTest::StandardSurface(1, 1, knotsU, knotsV, points, 3, false).release();
}

std::vector<double> const kThreeU = {0, 0, 1, 2, 3, 3};
std::vector<double> const kOneV = {0, 0, 1, 1};

// A parameter-space curve through the (u, v) points (weights when rational), degree 1 on
// clamped uniform knots, or a cubic over [0, 1] when four points are given and `cubic`.
BSplineCurve* PSpace(std::vector<Vector2D> const& uv, std::vector<double> const& weights = {},
                     bool cubic = false)
{
  // Empty weights choose the non-rational form. When given, they need one entry per point, because
  // weights[i] is read without a check.
  bool const rational = !weights.empty();
  int const n = static_cast<int>(uv.size());
  int const degree = cubic ? 3 : 1;
  std::vector<double> knots(degree + 1, 0.0);
  // Interior knots are 1, 2, ... up to n - degree - 1. Six points of degree 1 get 0 0 1 2 3 4 5 5;
  // four points of degree 3 skip the loop and get 0 0 0 0 1 1 1 1.
  for (int k = 1; k < n - degree; ++k)
    knots.push_back(double(k));
  knots.insert(knots.end(), degree + 1, double(n - degree));
  std::vector<double> points;
  for (int i = 0; i < n; ++i)
  {
    // Rational points are stored already multiplied by their weight, with the weight last: (1.3,
    // 0.9) with weight 2 becomes (2.6, 1.8, 2).
    double const w = rational ? weights[i] : 1.0;
    points.insert(points.end(), {w * uv[i].U(), w * uv[i].V()});
    if (rational)
      points.push_back(w);
  }
  return RQTest::NewCurve(degree, knots, points, rational ? 3 : 2, rational, false, true);
}

class BSplineSurfacePSMapperTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }

  // Keeps the surface for the test (curves made on it must go first).
  BSplineSurface* Keep(BSplineSurface* surface)
  {
    // The reference in kept_ holds the surface until the fixture is destroyed, so the raw pointer
    // returned stays usable throughout the test body.
    kept_.emplace_back(surface);
    return surface;
  }
  Owned<PSpaceCurve> On(BSplineSurface const* surface, BSplineCurve* pspace)
  {
    // The pointer starts null, so if Create fails without setting it the test gets an empty owner
    // and not a wild pointer.
    PSpaceCurve* curve = nullptr;
    EXPECT_EQ(PSpaceCurve::Create(pspace, surface, &curve), Error::No_errors);
    return Owned<PSpaceCurve>(curve);
  }
  // The error code is compared here and the curve is returned whatever the code was. Tests can
  // therefore check a refusal that yields no curve as well as a failure that still yields one.
  static Owned<PSpaceCurve> Map(BSplineSurface const* from, BSplineSurface const* to, PSpaceCurve const* curve,
                                Error expected = Error::No_errors)
  {
    PSpaceCurve* mapped = nullptr;
    EXPECT_EQ(BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace(from, to, curve, &mapped), expected);
    return Owned<PSpaceCurve>(mapped);
  }
  // The Cartesian (u, v) of every control point of the curve's 2-D B-spline on `surface`.
  static std::vector<Vector2D> Points(PSpaceCurve const* curve, BSplineSurface const* surface)
  {
    BSplineCurve const* pspace = curve->Inquire_PSpaceBSplineCurve(surface);
    std::vector<Vector2D> uv;
    // With no B-spline on that surface the list stays empty, and the size check in ExpectPoints
    // then reports the failure without a null being dereferenced.
    if (!pspace)
      return uv;
    RQ::BSpline const& data = pspace->bsplineData;
    for (int k = 0; k < data.numControlPoints[0]; ++k)
    {
      std::vector<double> const p = RQTest::ControlPoint(data, k, 0);
      // Dividing by the stored weight undoes the multiplication made in PSpace, so callers compare
      // plain (u, v) values for both rational and non-rational curves.
      double const w = data.rational ? p[2] : 1.0;
      uv.emplace_back(p[0] / w, p[1] / w);
    }
    return uv;
  }
  static void ExpectPoints(std::vector<Vector2D> const& actual, std::vector<Vector2D> const& expected)
  {
    // The sizes must agree before the loop indexes both lists. ASSERT leaves this helper only; the
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
      EXPECT_NEAR(actual[k].U(), expected[k].U(), 1e-12) << "point " << k;
      EXPECT_NEAR(actual[k].V(), expected[k].V(), 1e-12) << "point " << k;
    }
  }
  // The two curves give the same 3-D points at equal parameters.
  static void ExpectSameImage(PSpaceCurve const* a, PSpaceCurve const* b)
  {
    RQ::Interval limits;
    ASSERT_EQ(a->Inquire_Limits(limits), Error::No_errors);
    // Nine evenly spaced parameters, both ends included, taken from the limits of `a`. The curve
    // `b` is evaluated at the same values, so a changed parametrization fails just as a changed
    // shape would.
    for (int k = 0; k <= 8; ++k)
    {
      double const t = limits.Interpolate(k / 8.0);
      Vector3D p, q;
      EXPECT_EQ(a->Evaluate(t, p), Error::No_errors);
      EXPECT_EQ(b->Evaluate(t, q), Error::No_errors);
      EXPECT_LE(p.Distance(q), 1e-12) << "t = " << t;
    }
  }

  // Members are destroyed after the locals of the test body, which gives the required order: the
  // owned curves go first, the surfaces last.
  std::vector<RQ::BindingEntityReference<BSplineSurface>> kept_;
};

// The two surfaces are equal but separate objects, so the OnSurface checks can tell whether the
// new curve really refers to the target.
TEST_F(BSplineSurfacePSMapperTest, EqualKnotsKeepEveryPointAndTheImage)
{
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  BSplineSurface* const to = Keep(Grid(kThreeU, kOneV));
  // The u values fall in the first, second, second and third piece, so all three pieces take part
  // in the mapping.
  std::vector<Vector2D> const uv = {Vector2D(0.2, 0.1), Vector2D(1.3, 0.9), Vector2D(1.9, 0.4),
                                    Vector2D(2.8, 0.7)};
  Owned<PSpaceCurve> const curve = On(from, PSpace(uv, {}, true));
  Owned<PSpaceCurve> const mapped = Map(from, to, curve.get());
  ASSERT_TRUE(mapped);
  EXPECT_TRUE(mapped->Inquire_OnSurface(to));
  EXPECT_FALSE(mapped->Inquire_OnSurface(from));
  ExpectPoints(Points(mapped.get(), to), uv);
  ExpectSameImage(curve.get(), mapped.get());
  // The given curve keeps its own B-spline, untouched.
  EXPECT_NE(mapped->Inquire_PSpaceBSplineCurve(to), curve->Inquire_PSpaceBSplineCurve(from));
  ExpectPoints(Points(curve.get(), from), uv);
}

TEST_F(BSplineSurfacePSMapperTest, KnotsScaledByTwoDoubleEveryUAndKeepEveryV)
{
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  // Each u piece doubles in width, so one factor holds for the whole curve: (1.3, 0.9) goes to
  // (2.6, 0.9). Because the map is the same linear one for all control points, moving them moves
  // the entire cubic exactly, and the 3-D image can be compared.
  BSplineSurface* const to = Keep(Grid({0, 0, 2, 4, 6, 6}, kOneV));
  std::vector<Vector2D> const uv = {Vector2D(0.2, 0.1), Vector2D(1.3, 0.9), Vector2D(1.9, 0.4),
                                    Vector2D(2.8, 0.7)};
  Owned<PSpaceCurve> const curve = On(from, PSpace(uv, {}, true));
  Owned<PSpaceCurve> const mapped = Map(from, to, curve.get());
  ASSERT_TRUE(mapped);
  std::vector<Vector2D> doubled;
  for (Vector2D const& p : uv)
    doubled.emplace_back(2.0 * p.U(), p.V());
  ExpectPoints(Points(mapped.get(), to), doubled);
  // The same control net under doubled knots is the same surface at doubled u.
  ExpectSameImage(curve.get(), mapped.get());
}

// Here the pieces are stretched by different factors, so the mapping is not one linear map over
// the whole curve. The test therefore checks control points and makes no claim about the 3-D
// image.
TEST_F(BSplineSurfacePSMapperTest, EachPointMovesWithItsOwnPiece)
{
  // Old pieces in u [0, 1], [1, 2], [2, 3] become [0, 2], [2, 3], [3, 7]; v [0, 1] becomes
  // [0, 5].
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  BSplineSurface* const to = Keep(Grid({0, 0, 2, 3, 7, 7}, {0, 0, 5, 5}));
  struct Case
  {
    char const* what;
    Vector2D from;
    Vector2D to;
  };
  // A point keeps its relative position in its piece. In the last piece 2.5 is halfway through [2,
  // 3] and lands at 3 + 0.5 * 4 = 5. Outside the box the end piece is extended: 3.5 gives 3 + 1.5
  // * 4 = 9, and -0.5 gives -0.5 * 2 = -1. At the knot 1.0 both neighbours agree on 2.
  Case const cases[] = {
    {"inside the first piece", Vector2D(0.5, 0.5), Vector2D(1.0, 2.5)},
    {"on the knot between the first two pieces", Vector2D(1.0, 0.0), Vector2D(2.0, 0.0)},
    {"inside the middle piece", Vector2D(1.25, 0.2), Vector2D(2.25, 1.0)},
    {"inside the last piece, on the v limit", Vector2D(2.5, 1.0), Vector2D(5.0, 5.0)},
    {"beyond the last piece", Vector2D(3.5, 1.2), Vector2D(9.0, 6.0)},
    {"before the first piece", Vector2D(-0.5, -0.2), Vector2D(-1.0, -1.0)},
  };
  std::vector<Vector2D> uv, expected;
  for (Case const& c : cases)
  {
    // All cases share one curve, with control point k belonging to case k; the failure messages
    // below rely on that order.
    uv.push_back(c.from);
    expected.push_back(c.to);
  }
  Owned<PSpaceCurve> const curve = On(from, PSpace(uv));
  Owned<PSpaceCurve> const mapped = Map(from, to, curve.get());
  ASSERT_TRUE(mapped);
  std::vector<Vector2D> const actual = Points(mapped.get(), to);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k)
  {
    EXPECT_NEAR(actual[k].U(), expected[k].U(), 1e-12) << cases[k].what;
    EXPECT_NEAR(actual[k].V(), expected[k].V(), 1e-12) << cases[k].what;
  }
}

// The u knots are doubled as in the scaling test, but the stored control points are read directly.
// Points would divide the weights out and hide a wrong one.
TEST_F(BSplineSurfacePSMapperTest, RationalCurvesKeepTheirWeightsAndKnots)
{
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  BSplineSurface* const to = Keep(Grid({0, 0, 2, 4, 6, 6}, kOneV));
  std::vector<Vector2D> const uv = {Vector2D(0.2, 0.1), Vector2D(1.3, 0.9), Vector2D(1.9, 0.4),
                                    Vector2D(2.8, 0.7)};
  std::vector<double> const weights = {1.0, 2.0, 0.5, 1.5};
  Owned<PSpaceCurve> const curve = On(from, PSpace(uv, weights, true));
  Owned<PSpaceCurve> const mapped = Map(from, to, curve.get());
  ASSERT_TRUE(mapped);
  BSplineCurve const* const original = curve->Inquire_PSpaceBSplineCurve(from);
  BSplineCurve const* const copy = mapped->Inquire_PSpaceBSplineCurve(to);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->bsplineData.rational);
  for (int k = 0; k < 4; ++k)
  {
    std::vector<double> const p = RQTest::ControlPoint(copy->bsplineData, k, 0);
    ASSERT_EQ(p.size(), 3u);
    // Weights are compared exactly, since they are to be carried over and not recomputed. For
    // point 1, with weight 2, the stored values are 2 * 2 * 1.3 = 5.2, 2 * 0.9 = 1.8 and 2.
    EXPECT_EQ(p[2], weights[k]) << "point " << k;
    EXPECT_NEAR(p[0], weights[k] * 2.0 * uv[k].U(), 1e-12) << "point " << k;
    EXPECT_NEAR(p[1], weights[k] * uv[k].V(), 1e-12) << "point " << k;
  }
  // These knots belong to the curve's own parameter, not to the surface's u or v, so rescaling the
  // surface must leave them exactly as they were.
  ASSERT_EQ(copy->bsplineData.numKnots[0], original->bsplineData.numKnots[0]);
  for (int k = 0; k < copy->bsplineData.numKnots[0]; ++k)
    EXPECT_EQ(copy->bsplineData.Inquire_Knot(k, 0), original->bsplineData.Inquire_Knot(k, 0));
}

TEST_F(BSplineSurfacePSMapperTest, SurfacesOfOtherPieceCountsAreRefused)
{
  struct Case
  {
    char const* what;
    std::vector<double> knotsU;
    std::vector<double> knotsV;
  };
  // Each case differs from the source in one direction only, so the u and v piece counts are shown
  // to be checked separately.
  Case const cases[] = {
    {"3 pieces in u against 4", {0, 0, 1, 2, 3, 4, 4}, kOneV},
    {"1 piece in v against 2", kThreeU, {0, 0, 1, 2, 2}},
  };
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  Owned<PSpaceCurve> const curve = On(from, PSpace({Vector2D(0.5, 0.5), Vector2D(2.5, 0.5)}));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    BSplineSurface* const to = Keep(Grid(c.knotsU, c.knotsV));
    RQTest::RecordingErrorHandler handler;
    Owned<PSpaceCurve> const mapped = Map(from, to, curve.get(), Error::Invalid_entity);
    EXPECT_FALSE(mapped);
    // Comparing the whole list requires exactly one error per refusal, with this text. The handler
    // is created anew for each case, so errors of an earlier case do not count.
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace:  Cannot map "
                                       "parameter space curves between incompatible knot vectors!\n"});
    EXPECT_TRUE(curve->Inquire_OnSurface(from));
  }
}

TEST_F(BSplineSurfacePSMapperTest, TheGivenCurvesAttributesHearOfTheNewCurve)
{
  BSplineSurface* const from = Keep(Grid(kThreeU, kOneV));
  BSplineSurface* const to = Keep(Grid(kThreeU, kOneV));
  Owned<PSpaceCurve> const curve = On(from, PSpace({Vector2D(0.5, 0.5), Vector2D(2.5, 0.5)}));
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(curve.get());
  RQ::Entity const* copy = nullptr;
  bool derived = false;
  // The callback writes to locals captured by reference, which stay alive until the end of the
  // test and so cover both mappings below.
  probe->onCopy = [&](RQ::CopyEvent const* event) {
    copy = event->Inquire_NewEntity();
    derived = event->Inquire_Derived();
  };
  {
    // The inner scope keeps the new curve alive while its address is compared, and lets it go
    // before the second mapping.
    Owned<PSpaceCurve> const mapped = Map(from, to, curve.get());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(copy, mapped.get());
    EXPECT_TRUE(derived);
  }
  // A listener's failure is the result; the new curve is handed out all the same.
  probe->copyResult = Error::Invalid_entity;
  Owned<PSpaceCurve> const mapped = Map(from, to, curve.get(), Error::Invalid_entity);
  EXPECT_TRUE(mapped);
}

} // namespace
