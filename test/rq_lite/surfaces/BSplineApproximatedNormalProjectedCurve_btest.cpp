// The normal-projected curve as a fitting function: the boundary check (the message and
// 2051 only for feet on or beyond the surface's limits and away from the normal line
// there, and not for a foot the tree's search left at a horn torus's centre with another
// angle, nor one it left on u's seam beside the centre or at the centre: each takes the
// point's angle), the foot at a spindle torus's cusp (the point's own azimuth as u), the
// sample counts from the discontinuities of the curve and of the surface, the discontinuities it
// reports, its two output modes (the aliased (u, v) that does not jump across a
// cylinder's seam, and the 3-D foot), and the values kept for repeated parameters.
#include "rq/surfaces/BSplineApproximatedNormalProjectedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"

using RQ::CurveOnSurfCoarseMapping;
using RQ::Error;
using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// Every case makes B-spline geometry, so the B-spline tables are installed before each
// (ctest runs each case in a process of its own).
class BSplineApproximatedNormalProjectedCurve : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

Owned<RQ::Line> MakeLine(Vector3D const& start, Vector3D const& end)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

Owned<RQ::Cylinder> MakeCylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), radius, &cylinder), Error::No_errors);
  return Owned<RQ::Cylinder>(cylinder);
}

// The flat unit square z = 0 over [0, 1] x [0, 1], S(u, v) = (u, v, 0), cubic in u with
// four pieces (control points at the Greville abscissae keep x = u) and linear in v.
Owned<RQ::BSplineSurface> MakeFlatCubicSquare()
{
  std::vector<double> const xs = {0.0, 0.25 / 3, 0.25, 0.5, 0.75, 2.75 / 3, 1.0};
  std::vector<double> points;
  for (double y : {0.0, 1.0})
    for (double x : xs)
      points.insert(points.end(), {x, y, 0.0});
  return RQTest::StandardSurface(3, 1, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}, {0, 0, 1, 1}, points, 3, false);
}

// The flat bilinear square z = 0 over [-10, 10] x [-10, 10], one piece.
Owned<RQ::BSplineSurface> MakeWideFlatSquare()
{
  return RQTest::StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1},
                                 {-10, -10, 0, 10, -10, 0, -10, 10, 0, 10, 10, 0}, 3, false);
}

// The mapping of the curve on the surface, generated, and the fitting function over it.
struct Fit
{
  Fit(RQ::Curve const* curve, RQ::Surface const* surface) : mapping(curve, surface, nullptr)
  {
    EXPECT_EQ(mapping.Generate_Mapping(), Error::No_errors);
    function = std::make_unique<RQ::BSplineApproximatedNormalProjectedCurve>(curve, mapping, &constructed);
  }
  CurveOnSurfCoarseMapping mapping;
  Error constructed = Error::General_unknown;
  std::unique_ptr<RQ::BSplineApproximatedNormalProjectedCurve> function;
};

TEST_F(BSplineApproximatedNormalProjectedCurve, BoundaryMessageOnlyForFeetBeyondTheLimits)
{
  Owned<RQ::BSplineSurface> square = MakeFlatCubicSquare();
  double const far = 1000.0 * RQ::Tolerance::LargeSamePoint_; // 0.1 at the default model size
  struct Case
  {
    char const* what;
    Vector3D point;
    Error expected;
    Vector2D foot;
  };
  std::vector<Case> const cases = {
      {"far above the inside", Vector3D(0.5, 0.4, 100.0), Error::No_errors, Vector2D(0.5, 0.4)},
      {"on the boundary edge", Vector3D(1.0, 0.4, 0.0), Error::No_errors, Vector2D(1.0, 0.4)},
      {"above the boundary edge", Vector3D(1.0, 0.4, 50.0), Error::No_errors, Vector2D(1.0, 0.4)},
      {"just beyond the edge", Vector3D(1.0 + 0.5 * far, 0.4, 0.0), Error::No_errors, Vector2D(1.0, 0.4)},
      {"beyond the edge", Vector3D(1.5, 0.4, 0.0), Error::Parameter_outofrange, Vector2D(1.0, 0.4)},
      {"beyond a corner", Vector3D(-1.0, -1.0, 0.0), Error::Parameter_outofrange, Vector2D(0.0, 0.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Owned<RQ::Line> line = MakeLine(c.point, Vector3D(c.point.X(), c.point.Y() + 0.1, c.point.Z()));
    Fit fit(line.get(), square.get());
    ASSERT_EQ(fit.constructed, Error::No_errors);
    fit.function->Assign_ParameterSpaceOutput(true);
    RQTest::RecordingErrorHandler handler;
    double const t = 0.0;
    double value[3] = {-7.0, -7.0, -7.0};
    EXPECT_EQ(fit.function->Evaluate(&t, value), c.expected);
    // The values are written in either case.
    EXPECT_NEAR(value[0], c.foot.U(), 1e-9);
    EXPECT_NEAR(value[1], c.foot.V(), 1e-9);
    std::vector<std::string> const errors = handler.Texts("error");
    if (c.expected == Error::No_errors)
    {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    double const d = c.point.Distance(Vector3D(c.foot.U(), c.foot.V(), 0.0));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::string(RQ::CharString::Sprintf(
                                         "BSplineApproximatedNormalProjectedCurve::Evaluate:  Sample point lies %lg "
                                         "outside %s boundary!\n",
                                         d, square->Inquire_Description())
                                         .ConstData()));
    EXPECT_EQ(errors[1], "     :  BSplineApproximatedNormalProjectedCurve::Evaluate:  CurveLimits = " +
                             std::string(fit.mapping.Inquire_CurveLimits().ToCharString().ConstData()) +
                             ", c = 0.000000\n");
  }
}

// Projects `curve` onto the horn torus of `radius` in `frame` at count + 1 parameters from
// t0 by `step` and checks each foot against the closed form, in both modes and without a
// message: on the tube's circle in the point's half-plane, towards the point, with the
// point's own angle as u. Answers how many of the feet lie within `near` of the centre.
int ExpectHornTorusFeet(RQ::Frame const& frame, double radius, RQ::BSplineCurve const* curve, double t0, double step,
                        int count, double near)
{
  RQ::Torus* made = nullptr;
  EXPECT_EQ(RQ::Torus::Create(frame, radius, radius, &made), Error::No_errors);
  Owned<RQ::Torus> const torus(made);
  if (!torus)
    return 0;
  Fit fit(curve, torus.get());
  EXPECT_EQ(fit.constructed, Error::No_errors);
  if (fit.constructed != Error::No_errors)
    return 0;
  double const degree = 180.0 / 3.14159265358979323846;
  // Modulo whole turns.
  auto turnApart = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
  int nearCentre = 0;
  for (int k = 0; k <= count; ++k)
  {
    double const t = t0 + step * k;
    SCOPED_TRACE(t);
    Vector3D P;
    EXPECT_EQ(curve->Evaluate(t, P), Error::No_errors);
    Vector3D const d = Vector3D::Combine(P, 1.0, frame.Origin(), -1.0);
    double const x = d.DotProduct(frame.XAxis()), y = d.DotProduct(frame.YAxis()), z = d.DotProduct(frame.ZAxis());
    double const rho = std::hypot(x, y);
    double const u = std::atan2(y, x) * degree, v = std::atan2(z, rho - radius) * degree;
    double const scale = radius / std::hypot(rho - radius, z);
    double const footRho = radius + scale * (rho - radius);
    Vector3D const foot = Vector3D::Combine(
        frame.Origin(), 1.0,
        Vector3D::Combine(Vector3D::Combine(frame.XAxis(), footRho * x / rho, frame.YAxis(), footRho * y / rho), 1.0,
                          frame.ZAxis(), scale * z),
        1.0);
    nearCentre += foot.Distance(frame.Origin()) <= near ? 1 : 0;
    RQTest::RecordingErrorHandler handler;
    double value[3] = {0.0, 0.0, 0.0};
    fit.function->Assign_ParameterSpaceOutput(true);
    EXPECT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
    EXPECT_LT(turnApart(value[0], u), 1e-3);
    EXPECT_LT(turnApart(value[1], v), 1e-3);
    fit.function->Assign_ParameterSpaceOutput(false);
    EXPECT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
    EXPECT_LT(Vector3D(value[0], value[1], value[2]).Distance(foot), 1e-5);
    EXPECT_TRUE(handler.Texts("error").empty());
  }
  return nearCentre;
}

// A horn torus (tube radius equal to the major radius, its tube touching the axis at the
// centre, both V limits there) and a cubic that crosses the plane of the core circle inside
// the tube, 0.009 from the core circle: the feet lie within two degrees of the centre in v
// at the point's own angle u, their distances within a millionth of the centre's, and the
// tree's search stopped at the centre with u 160 degrees off, whose normal misses the
// point by 0.108 (2051, the fit refused). Every foot over that stretch is the closed-form
// one, without a message, in both modes.
TEST_F(BSplineApproximatedNormalProjectedCurve, AFootBesideAHornTorussCentreIsTheTrueOneNotTheCentre)
{
  bool framed = false;
  RQ::Frame const frame(Vector3D(-1.1153013583892613, -1.1333898104556159, 1.1576451996952659),
                        Vector3D(-0.11566438591700182, -0.90951931951482523, 0.39924473354038398),
                        Vector3D(-0.14656637564619435, -0.38191489837753051, -0.91250167557502015), &framed);
  ASSERT_TRUE(framed);
  double const radius = 0.37159727429473466;
  Owned<RQ::BSplineCurve> const curve(RQTest::NewCurve(
      3, {0, 0, 0, 0, 1, 1, 1, 1},
      {-1.7156541545166812, -1.3604078361007472, 1.2308452043702309, -1.1154510883000965, -0.97282768127104879,
       1.8703800878158823, -0.41169509914046004, -0.95436439770405979, 1.2561183165633019, -0.87301538816384694,
       -0.84142072687615366, 0.82626750587056286},
      3, false, false));
  ASSERT_TRUE(curve);
  // The stretch holds feet within two degrees of the centre in v.
  EXPECT_GT(ExpectHornTorusFeet(frame, radius, curve.get(), 0.4498, 1e-5, 60, 2.0 * radius * std::sin(M_PI / 180.0)),
            10);
}

// The same kind of horn torus (R = r = 0.595) and a cubic inside the tube that crosses the
// core circle's plane 0.05 from the core circle: there its foot passes through the centre
// on the point's own tube circle, v running from -180 to 180. Beside the centre the tree's
// search stopped on u's seam (u 360, the point's own u 182.7) within 7.5e-5 of the centre,
// the true foot 0.0017 away and nearer by only 2e-7, or at the centre itself (within
// 1e-6), the true foot 2e-5 away, where it kept the seam's u, every tube circle leaving the
// centre along the axis. Every foot over the stretch now has the point's own angle as u and
// lies on the closed-form foot, in both modes and without a message.
TEST_F(BSplineApproximatedNormalProjectedCurve, AFootPassingAHornTorussCentreKeepsThePointsAngle)
{
  bool framed = false;
  RQ::Frame const frame(Vector3D(0.086260523674009493, -1.2148478629407826, 1.0488987627038626), Vector3D(0, 0, 1),
                        Vector3D(1, 0, 0), &framed);
  ASSERT_TRUE(framed);
  Owned<RQ::BSplineCurve> const curve(RQTest::NewCurve(
      3, {0, 0, 0, 0, 1, 1, 1, 1},
      {0.2854185306141192, -1.3723511531855408, 0.558914589552022, -0.45304480592634377, -2.047753872067541,
       0.61321052195479109, -0.91735810327464162, -0.70116842226675724, 1.3453928862026945, 0.25000714262291462,
       -0.78566493954664018, 1.5385208604612202},
      3, false, false));
  ASSERT_TRUE(curve);
  // The stretch holds feet within 0.002 of the centre.
  EXPECT_GT(ExpectHornTorusFeet(frame, 0.59540893414079055, curve.get(), 0.5403, 1e-6, 400, 2e-3), 200);
}

// A spindle torus (R 0.01 < r 0.02 about the z axis: the outer sheet, v within +-120
// degrees, its cusps at (0, 0, +-0.01 sqrt 3)) and lines at z +-0.012 whose points within
// 0.0029 of the axis lie in the cone of points whose nearest point is a cusp. There the
// tree's feet came back with u scattered over the whole turn (into which the fit in (u, v)
// split); each foot at a cusp is now the cusp at v +-120 with the point's own azimuth as u
// (across u's seam too), and every foot off it the closed-form one on the point's tube
// circle, in both modes and without a message. A point on the axis, whose azimuth is
// undefined, still has the cusp as its foot. (The torus is small: a foot at the cusp lies
// off its normal line there, which the boundary check allows up to 0.1.)
TEST_F(BSplineApproximatedNormalProjectedCurve, AFootAtASpindleTorussCuspTakesThePointsAzimuth)
{
  double const R = 0.01, r = 0.02, cusp = std::sqrt(r * r - R * R);
  RQ::Torus* made = nullptr;
  ASSERT_EQ(RQ::Torus::Create(RQ::Frame(), R, r, &made), Error::No_errors);
  Owned<RQ::Torus> const torus(made);
  struct Case
  {
    char const* what;
    Vector3D start, end;
  };
  std::vector<Case> const cases = {
      {"above, azimuths 161 to 19", Vector3D(-0.006, 0.001, 0.012), Vector3D(0.006, 0.001, 0.012)},
      {"above, azimuths 80 to -80 across the seam", Vector3D(0.001, 0.006, 0.012), Vector3D(0.001, -0.006, 0.012)},
      {"below, azimuths -161 to -19", Vector3D(-0.006, -0.001, -0.012), Vector3D(0.006, -0.001, -0.012)},
      {"above, through the axis", Vector3D(-0.006, 0.0, 0.012), Vector3D(0.006, 0.0, 0.012)},
  };
  double const degree = 180.0 / 3.14159265358979323846;
  auto turnApart = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Owned<RQ::Line> const line = MakeLine(c.start, c.end);
    Fit fit(line.get(), torus.get());
    ASSERT_EQ(fit.constructed, Error::No_errors);
    Interval limits = Interval::Invalid();
    fit.function->Inquire_Limits(&limits);
    int atCusp = 0;
    for (int i = 0; i <= 240; ++i)
    {
      double const t = limits.Interpolate(i / 240.0);
      SCOPED_TRACE(t);
      Vector3D P;
      ASSERT_EQ(line->Evaluate(t, P), Error::No_errors);
      double const rho = std::hypot(P.X(), P.Y());
      double const u = std::atan2(P.Y(), P.X()) * degree;
      double v = std::atan2(P.Z(), rho - R) * degree;
      // The foot on the tube circle in the point's half-plane, or the cusp beyond its end.
      double const d = std::hypot(rho - R, P.Z());
      double const footRho = R + r * (rho - R) / d;
      Vector3D foot = rho > 0.0 ? Vector3D(footRho * P.X() / rho, footRho * P.Y() / rho, r * P.Z() / d) : Vector3D();
      if (std::fabs(v) > 120.0)
      {
        v = std::copysign(120.0, v);
        foot = Vector3D(0.0, 0.0, std::copysign(cusp, v));
        ++atCusp;
      }
      RQTest::RecordingErrorHandler handler;
      double value[3] = {0.0, 0.0, 0.0};
      fit.function->Assign_ParameterSpaceOutput(true);
      ASSERT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
      if (rho > 1e-12)
      {
        EXPECT_LT(turnApart(value[0], u), 1e-6);
      }
      EXPECT_NEAR(value[1], v, 1e-6);
      fit.function->Assign_ParameterSpaceOutput(false);
      ASSERT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
      EXPECT_LT(Vector3D(value[0], value[1], value[2]).Distance(foot), 1e-9);
      EXPECT_TRUE(handler.Texts("error").empty());
    }
    // Nearly half the line has a cusp as its nearest point.
    EXPECT_GT(atCusp, 100);
  }
}

TEST_F(BSplineApproximatedNormalProjectedCurve, SampleCountsFollowTheDiscontinuitiesOfCurveAndSurface)
{
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Line> alongAxis = MakeLine(Vector3D(2.0, 0.0, 0.0), Vector3D(2.0, 0.0, 10.0));
  Owned<RQ::BSplineSurface> square = MakeFlatCubicSquare();
  Owned<RQ::Line> acrossU = MakeLine(Vector3D(0.0, 0.5, 0.0), Vector3D(1.0, 0.5, 0.0));
  Owned<RQ::Line> backAcrossU = MakeLine(Vector3D(1.0, 0.5, 0.0), Vector3D(0.0, 0.5, 0.0));
  Owned<RQ::BSplineSurface> wide = MakeWideFlatSquare();
  Owned<RQ::BSplineCurve> cubic(RQTest::NewCubic()); // knots 0, 0.3, 0.6, 1
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    RQ::Surface const* surface;
    double share0, share1; // the range as fractions of the curve's limits
    int expected;
  };
  std::vector<Case> const cases = {
      // Neither a B-spline: order 3 over one span everywhere.
      {"line on a cylinder, whole", alongAxis.get(), cylinder.get(), 0.0, 1.0, 3},
      {"line on a cylinder, half", alongAxis.get(), cylinder.get(), 0.25, 0.75, 3},
      {"line on a cylinder, short", alongAxis.get(), cylinder.get(), 0.4, 0.5, 3},
      // The surface's four cubic pieces in u count for ranges of a quarter or more.
      {"line across the pieces, whole", acrossU.get(), square.get(), 0.0, 1.0, 13},
      {"line across the pieces, to 0.6", acrossU.get(), square.get(), 0.0, 0.6, 10},
      {"line across the pieces, short", acrossU.get(), square.get(), 0.0, 0.2, 3},
      {"line with u falling", backAcrossU.get(), square.get(), 0.0, 1.0, 3},
      // The cubic's three pieces count for every range; the one bilinear piece under it
      // adds no more than the cubic asks.
      {"cubic, whole", cubic.get(), wide.get(), 0.0, 1.0, 10},
      {"cubic, two pieces", cubic.get(), wide.get(), 0.2, 0.5, 7},
      {"cubic, inside one piece", cubic.get(), wide.get(), 0.1, 0.2, 4},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Fit fit(c.curve, c.surface);
    ASSERT_EQ(fit.constructed, Error::No_errors);
    fit.function->Assign_ParameterSpaceOutput(true);
    Interval limits = Interval::Invalid();
    fit.function->Inquire_Limits(&limits);
    Interval const range(limits.Interpolate(c.share0), limits.Interpolate(c.share1));
    int counts[2] = {0, 0};
    EXPECT_EQ(fit.function->Interval_Inquire_NumSamples(&range, counts), Error::No_errors);
    EXPECT_EQ(counts[0], c.expected);
    EXPECT_EQ(counts[1], 1);
  }
}

TEST_F(BSplineApproximatedNormalProjectedCurve, OrdersAndDiscontinuitiesComeFromTheInputs)
{
  Owned<RQ::BSplineSurface> square = MakeFlatCubicSquare();
  Owned<RQ::BSplineCurve> cubic(RQTest::NewCubic());
  Fit fit(cubic.get(), square.get());
  ASSERT_EQ(fit.constructed, Error::No_errors);
  EXPECT_EQ(fit.function->Inquire_CurveOrder(), 4);
  EXPECT_EQ(fit.function->Inquire_UOrder(), 4);
  EXPECT_EQ(fit.function->Inquire_VOrder(), 2);

  RQ::Array<double> expected;
  RQ::Array<int> expectedKinds;
  cubic->Inquire_Discontinuities(expected, &expectedKinds);
  ASSERT_EQ(expected.Size(), 4);
  for (short direction : {0, 1, 5})
  {
    SCOPED_TRACE(direction);
    RQ::Array<double> params;
    RQ::Array<int> kinds;
    EXPECT_EQ(fit.function->Inquire_Discontinuities(direction, params, kinds), Error::No_errors);
    EXPECT_TRUE(params == expected);
    EXPECT_TRUE(kinds == expectedKinds);
  }

  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Line> line = MakeLine(Vector3D(2.0, 0.0, 0.0), Vector3D(2.0, 0.0, 10.0));
  Fit plain(line.get(), cylinder.get());
  EXPECT_EQ(plain.function->Inquire_CurveOrder(), 3);
  EXPECT_EQ(plain.function->Inquire_UOrder(), 3);
  EXPECT_EQ(plain.function->Inquire_VOrder(), 3);
  RQ::Array<double> ends;
  RQ::Array<int> endKinds;
  plain.function->Inquire_Discontinuities(0, ends, endKinds);
  ASSERT_EQ(ends.Size(), 2);
  EXPECT_EQ(ends[0], 0.0);
  EXPECT_DOUBLE_EQ(ends[1], 10.0);
}

TEST_F(BSplineApproximatedNormalProjectedCurve, ParameterModeFollowsTheMappingAcrossTheSeam)
{
  double const radius = 2.0;
  double const height = 1.5;
  Owned<RQ::Cylinder> cylinder = MakeCylinder(radius);
  // A full circle around the axis, starting at 300 degrees, so it crosses the seam.
  double const start = 300.0 * M_PI / 180.0;
  RQ::Circle* made = nullptr;
  ASSERT_EQ(RQ::Circle::Create(Vector3D(0.0, 0.0, height), Vector3D(0.0, 0.0, 1.0),
                               Vector3D(std::cos(start), std::sin(start), 0.0), radius, &made),
            Error::No_errors);
  Owned<RQ::Circle> circle(made);
  Fit fit(circle.get(), cylinder.get());
  ASSERT_EQ(fit.constructed, Error::No_errors);
  Interval limits = Interval::Invalid();
  fit.function->Inquire_Limits(&limits);

  // 3-D mode (the default): the foot, which is the circle's own point.
  EXPECT_FALSE(fit.function->Inquire_ParameterSpaceOutput());
  for (double f : {0.0, 0.3, 0.95})
  {
    double const t = limits.Interpolate(f);
    double value[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
    Vector3D C;
    circle->Evaluate(t, C);
    EXPECT_LE(C.Distance(Vector3D(value[0], value[1], value[2])), 1e-9);
  }

  // Parameter mode: u runs steadily with the circle, one period in all, without a jump.
  fit.function->Assign_ParameterSpaceOutput(true);
  int const steps = 72;
  double previous = 0.0;
  double first = 0.0;
  for (int i = 0; i <= steps; ++i)
  {
    double const t = limits.Interpolate(static_cast<double>(i) / steps);
    double value[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(fit.function->Evaluate(&t, value), Error::No_errors);
    EXPECT_NEAR(value[1], height, 1e-9);
    // The same point as the circle's, up to whole periods.
    double const angle = 300.0 + 360.0 * i / steps;
    double const turns = (value[0] - angle) / 360.0;
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << i;
    if (i == 0)
      first = value[0];
    else
      EXPECT_NEAR(value[0] - previous, 360.0 / steps, 1e-6) << i;
    previous = value[0];
  }
  EXPECT_NEAR(previous - first, 360.0, 1e-6);
}

// The value and error of an evaluation with the thread's kept values off.
Error PlainEvaluate(RQ::BSplineApproximatedNormalProjectedCurve const& function, double t, double* value)
{
  bool const previous = RQ::BSplineApproximatedNormalProjectedCurve::Set_KeptValues(false);
  Error const error = function.Evaluate(&t, value);
  RQ::BSplineApproximatedNormalProjectedCurve::Set_KeptValues(previous);
  return error;
}

// Two functions evaluated in turn at parameters drawn from a few (so that most repeat),
// in both modes, on a cylinder across its seam and on a flat square with a B-spline curve
// that runs beyond its side and whose control point moves now and then: every value and
// error is, bit for bit, the one computed again, and a message is logged as often.
// A value kept under one model size is not handed back under another: a foot 0.01 beyond
// the square's side is within the boundary tolerance at the default size (0.1) and beyond
// it at size 10 (1e-3), where it is reported each time, as a fresh function reports it.
TEST_F(BSplineApproximatedNormalProjectedCurve, KeptValuesFollowTheModelSize)
{
  Owned<RQ::BSplineSurface> square = MakeFlatCubicSquare();
  Owned<RQ::Line> beyond = MakeLine(Vector3D(0.2, 0.5, 0.0), Vector3D(1.01, 0.5, 0.0));
  Fit fit(beyond.get(), square.get());
  ASSERT_EQ(fit.constructed, Error::No_errors);
  Interval limits = Interval::Invalid();
  fit.function->Inquire_Limits(&limits);
  double const t = limits.Max();
  double value[3] = {0.0, 0.0, 0.0};
  for (double const size : {1000.0, 10.0, 1000.0})
  {
    SCOPED_TRACE(size);
    RQ::Tolerance::SetModelSize(size);
    Error const expected = size == 1000.0 ? Error::No_errors : Error::Parameter_outofrange;
    for (int k = 0; k < 2; ++k)
    {
      RQTest::RecordingErrorHandler handler;
      EXPECT_EQ(fit.function->Evaluate(&t, value), expected);
      EXPECT_EQ(handler.Texts("error").empty(), expected == Error::No_errors);
    }
  }
  RQ::Tolerance::SetModelSize(1000.0);
}

TEST_F(BSplineApproximatedNormalProjectedCurve, RepeatedParametersGiveTheValuesComputedAgain)
{
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  double const start = 300.0 * M_PI / 180.0;
  RQ::Circle* made = nullptr;
  ASSERT_EQ(RQ::Circle::Create(Vector3D(0.0, 0.0, 1.5), Vector3D(0.0, 0.0, 1.0),
                               Vector3D(std::cos(start), std::sin(start), 0.0), 2.0, &made),
            Error::No_errors);
  Owned<RQ::Circle> circle(made);
  Owned<RQ::BSplineSurface> square = MakeFlatCubicSquare();
  Owned<RQ::BSplineCurve> arc(RQTest::NewCurve(2, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0},
                                               {0.2, 0.1, 0.3, 0.6, 0.9, 0.2, 1.4, 0.5, 0.1}, 3, false, false));
  Fit round(circle.get(), cylinder.get());
  Fit flat(arc.get(), square.get());
  ASSERT_EQ(round.constructed, Error::No_errors);
  ASSERT_EQ(flat.constructed, Error::No_errors);
  Fit* const fits[2] = {&round, &flat};
  std::mt19937 random(65537u);
  std::uniform_int_distribution<int> pick(0, 5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double fractions[6];
  for (double& f : fractions)
    f = unit(random);
  fractions[5] = 1.0; // beyond the square's side: a message each time
  int outside = 0;
  for (int k = 0; k < 400; ++k)
  {
    SCOPED_TRACE(k);
    Fit& fit = *fits[k % 2];
    if (k % 37 == 36)
      fit.function->Assign_ParameterSpaceOutput(!fit.function->Inquire_ParameterSpaceOutput());
    if (k % 53 == 52)
    {
      double values[3] = {0.0, 0.0, 0.0};
      arc->bsplineData.Inquire_ControlPoint(1, 0, values);
      values[0] += k % 2 == 0 ? 0.01 : -0.01;
      ASSERT_EQ(arc->bsplineData.Assign_ControlPoint(1, 0, values), Error::No_errors);
    }
    Interval limits = Interval::Invalid();
    fit.function->Inquire_Limits(&limits);
    double const t = limits.Interpolate(fractions[pick(random)]);
    double got[3] = {-7.0, -7.0, -7.0}, want[3] = {-7.0, -7.0, -7.0};
    std::size_t logged = 0, again = 0;
    Error gotError = Error::General_unknown, wantError = Error::General_unknown;
    {
      RQTest::RecordingErrorHandler handler;
      gotError = fit.function->Evaluate(&t, got);
      logged = handler.Texts("error").size();
    }
    {
      RQTest::RecordingErrorHandler handler;
      wantError = PlainEvaluate(*fit.function, t, want);
      again = handler.Texts("error").size();
    }
    EXPECT_EQ(gotError, wantError);
    EXPECT_EQ(logged, again);
    outside += wantError == Error::Parameter_outofrange ? 1 : 0;
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(got[c], want[c]) << c;
  }
  EXPECT_GT(outside, 10);
}

} // namespace
