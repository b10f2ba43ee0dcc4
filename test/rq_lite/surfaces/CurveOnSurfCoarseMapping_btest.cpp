// The coarse curve-on-surface mapping: the four samples at thirds on a surface that is
// neither periodic nor closed, the seam aliasing of a circle around a cylinder, the pole
// samples of curves that leave or reach a sphere's pole, the bisection's limits (equal
// neighbouring points, the sample cap), the nearest-sample lookup, the isoparameter guess
// and the small queries (length, 2-D tolerance, derivative estimates of the curve's
// tangent and of the feet, the printed list).
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"

using RQ::CurveOnSurfCoarseMapping;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

double const toRadians = M_PI / 180.0;

Owned<RQ::Plane> MakePlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Frame(), &plane), Error::No_errors);
  return Owned<RQ::Plane>(plane);
}

Owned<RQ::Cylinder> MakeCylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(Frame(), radius, &cylinder), Error::No_errors);
  return Owned<RQ::Cylinder>(cylinder);
}

Owned<RQ::Sphere> MakeSphere(double radius)
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(Frame(), radius, &sphere), Error::No_errors);
  return Owned<RQ::Sphere>(sphere);
}

Owned<RQ::Line> MakeLine(Vector3D const& start, Vector3D const& end, double startParameter = 0.0)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, end, startParameter, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

// The circle about the z axis at height z, starting at angle `start` (degrees).
Owned<RQ::Circle> MakeHorizontalCircle(double radius, double z, double start)
{
  RQ::Circle* circle = nullptr;
  EXPECT_EQ(RQ::Circle::Create(Vector3D(0.0, 0.0, z), Vector3D(0.0, 0.0, 1.0),
                               Vector3D(std::cos(start * toRadians), std::sin(start * toRadians), 0.0), radius,
                               &circle),
            Error::No_errors);
  return Owned<RQ::Circle>(circle);
}

// The point of the unit-frame sphere of radius r at (u, v).
Vector3D SpherePoint(double r, double u, double v)
{
  return Vector3D(r * std::cos(v * toRadians) * std::cos(u * toRadians),
                  r * std::cos(v * toRadians) * std::sin(u * toRadians), r * std::sin(v * toRadians));
}

// A quadratic Bezier curve through p0 and p2, leaving p0 towards p1.
Owned<RQ::BSplineCurve> MakeQuadratic(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(
      2, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}, {p0.X(), p0.Y(), p0.Z(), p1.X(), p1.Y(), p1.Z(), p2.X(), p2.Y(), p2.Z()}, 3,
      false, false));
}

Vector2D UV(IsectProjPoint const& sample)
{
  return Vector2D(sample.end1.s[0], sample.end1.s[1]);
}

// The closest points of the elementary surfaces go through their cached B-spline forms.
class CoarseMapping : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

struct Mapped
{
  Mapped(RQ::Curve const* curve, RQ::Surface const* surface) : mapping(curve, surface, &constructed) {}
  Error constructed = Error::General_unknown;
  CurveOnSurfCoarseMapping mapping;
};

TEST_F(CoarseMapping, PlaneKeepsFourSamplesAtThirdsWithTheirProjections)
{
  Owned<RQ::Plane> plane = MakePlane();
  Owned<RQ::BSplineCurve> cubic(RQTest::NewCubic());
  Mapped m(cubic.get(), plane.get());
  EXPECT_EQ(m.constructed, Error::No_errors);
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_FALSE(m.mapping.Inquire_UPeriodic());
  EXPECT_FALSE(m.mapping.Inquire_VPeriodic());
  RQ::Array<IsectProjPoint> const& samples = m.mapping.Inquire_Samples();
  ASSERT_EQ(samples.Size(), 4);
  ASSERT_EQ(m.mapping.Inquire_SampleParameters().Size(), 4);
  double farthest = -1.0;
  for (int i = 0; i < 4; i++)
  {
    double const t = (1.0 - i / 3.0) * 0.0 + (i / 3.0) * 1.0;
    EXPECT_EQ(m.mapping.Inquire_SampleParameters()[i], t);
    IsectProjPoint const& s = samples[i];
    Vector3D C;
    ASSERT_EQ(cubic->Evaluate(t, C), Error::No_errors);
    EXPECT_EQ(s.end2.entity, cubic.get());
    EXPECT_EQ(s.end2.s[0], t);
    EXPECT_LE(s.end2.P.Distance(C), 1e-12);
    EXPECT_EQ(s.end1.entity, plane.get());
    // The foot on the plane z = 0 with (u, v) = (x, y).
    EXPECT_NEAR(s.end1.s[0], C.X(), 1e-12);
    EXPECT_NEAR(s.end1.s[1], C.Y(), 1e-12);
    EXPECT_NEAR(s.end1.P.Z(), 0.0, 1e-12);
    EXPECT_NEAR(s.distance, std::fabs(C.Z()), 1e-12);
    farthest = std::max(farthest, s.distance);
  }
  EXPECT_EQ(m.mapping.Inquire_FarthestSample().distance, farthest);
  EXPECT_FALSE(m.mapping.Inquire_PoleAtStart());
  EXPECT_FALSE(m.mapping.Inquire_PoleAtEnd());
}

TEST_F(CoarseMapping, CircleAroundAFullCylinderRunsOnAcrossTheSeam)
{
  // Circles starting at various angles, on the surface and off it: the u of the samples
  // follows the circle's own angle without a jump, the sample at position 2 of the first
  // four keeping its projected u in [0, 360).
  struct Case
  {
    double radius;
    double start;
  };
  for (Case const c : {Case{2.0, 300.0}, Case{2.0, 10.0}, Case{3.0, 200.0}, Case{1.5, 350.0}})
  {
    Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
    Owned<RQ::Circle> circle = MakeHorizontalCircle(c.radius, 1.0, c.start);
    Mapped m(circle.get(), cylinder.get());
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
    EXPECT_TRUE(m.mapping.Inquire_UPeriodic());
    EXPECT_FALSE(m.mapping.Inquire_VPeriodic());
    RQ::Array<IsectProjPoint> const& samples = m.mapping.Inquire_Samples();
    RQ::Array<double> const& t = m.mapping.Inquire_SampleParameters();
    ASSERT_GE(samples.Size(), 4);
    int anchor = -1;
    for (int i = 0; i < samples.Size(); i++)
    {
      EXPECT_NEAR(UV(samples[i]).U() - UV(samples[0]).U(), t[i] - t[0], 1e-9) << c.start << " sample " << i;
      EXPECT_NEAR(UV(samples[i]).V(), 1.0, 1e-12);
      if (std::fabs(t[i] - 240.0) < 1e-9)
        anchor = i;
    }
    ASSERT_GE(anchor, 0);
    double const anchorU = std::fmod(c.start + 240.0, 360.0);
    EXPECT_NEAR(UV(samples[anchor]).U(), anchorU, 1e-9) << c.start;
  }
}

TEST_F(CoarseMapping, EndOnASpherePoleTakesTheAlignedPoleParameter)
{
  // Quadratics that leave the south pole (or reach the north pole) along the meridian 50
  // but bend towards longitude 120 on the way: the pole sample takes u = 50, not its
  // neighbour's longitude, and the pole flag of that end is set.
  double const r = 2.0;
  struct Case
  {
    std::string name;
    bool atStart;
  };
  for (Case const& c : {Case{"leaves the south pole", true}, Case{"reaches the north pole", false}})
  {
    Owned<RQ::Sphere> sphere = MakeSphere(r);
    double const poleV = c.atStart ? -90.0 : 90.0;
    Vector3D const pole = SpherePoint(r, 0.0, poleV);
    Vector3D tangent = pole;
    tangent += Vector3D(std::cos(50.0 * toRadians), std::sin(50.0 * toRadians), 0.0);
    Vector3D const far = SpherePoint(r, 120.0, c.atStart ? -20.0 : 20.0);
    Owned<RQ::BSplineCurve> curve = c.atStart ? MakeQuadratic(pole, tangent, far) : MakeQuadratic(far, tangent, pole);
    Mapped m(curve.get(), sphere.get());
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors) << c.name;
    EXPECT_TRUE(m.mapping.Inquire_PoleAtLow());
    EXPECT_TRUE(m.mapping.Inquire_PoleAtHigh());
    EXPECT_EQ(m.mapping.Inquire_PoleDirection(), RQ::Surface::iV);
    EXPECT_EQ(m.mapping.Inquire_PoleAtStart(), c.atStart) << c.name;
    EXPECT_EQ(m.mapping.Inquire_PoleAtEnd(), !c.atStart) << c.name;
    RQ::Array<IsectProjPoint> const& samples = m.mapping.Inquire_Samples();
    IsectProjPoint const& end = samples[c.atStart ? 0 : samples.Size() - 1];
    RQ::Array<double> const& p = m.mapping.Inquire_SampleParameters();
    int const last = samples.Size() - 1;
    int third = -1; // the first sample inside, at a third of the range from the pole end
    for (int i = 0; i <= last; i++)
      if (std::fabs(p[i] - (c.atStart ? 1.0 / 3.0 : 2.0 / 3.0)) < 1e-12)
        third = i;
    ASSERT_GE(third, 0);
    IsectProjPoint const& neighbour = samples[third];
    EXPECT_NEAR(UV(end).U(), 50.0, 1e-6) << c.name;
    EXPECT_EQ(UV(end).V(), poleV) << c.name;
    EXPECT_GT(std::fabs(UV(neighbour).U() - 50.0), 10.0) << c.name;
    EXPECT_LE(end.end1.P.Distance(pole), 1e-9) << c.name;
    EXPECT_LE(end.distance, 1e-9) << c.name;

    // Projections near that end which land on the pole take the pole sample's (u, v);
    // others are only moved by whole periods towards the samples.
    double const t = c.atStart ? std::min(0.005, 0.25 * p[1]) : std::max(0.995, 1.0 - 0.25 * (1.0 - p[last - 1]));
    IsectProjPoint onPole;
    onPole.end1.entity = sphere.get();
    onPole.end1.P = pole;
    onPole.end1.s[0] = 0.0;
    onPole.end1.s[1] = poleV;
    ASSERT_EQ(curve->Evaluate(t, onPole.end2.P), Error::No_errors);
    onPole.end2.s[0] = t;
    m.mapping.Alias_Projection(onPole);
    EXPECT_EQ(onPole.end1.s[0], UV(end).U()) << c.name;
    EXPECT_EQ(onPole.end1.s[1], poleV) << c.name;
    EXPECT_NEAR(onPole.distance, onPole.end2.P.Distance(pole), 1e-9) << c.name;

    IsectProjPoint inside = onPole;
    inside.end2.s[0] = 0.5;
    inside.end1.s[0] = 360.0 + 100.0;
    inside.end1.s[1] = 0.0;
    m.mapping.Alias_Projection(inside);
    EXPECT_NEAR(inside.end1.s[0], 100.0, 1e-9) << c.name;
    EXPECT_EQ(inside.end1.s[1], 0.0) << c.name;
  }
}

TEST_F(CoarseMapping, AliasingFromAnEndHasNoNeighbourBeyondIt)
{
  // Forward from the first sample and backward from the last have no sample on the far
  // side to follow; like the runs that start outside the list they change nothing.
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Circle> circle = MakeHorizontalCircle(2.0, 1.0, 300.0);
  Mapped m(circle.get(), cylinder.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  int const count = m.mapping.Inquire_Samples().Size();
  std::vector<double> before;
  for (int i = 0; i < count; i++)
    before.push_back(m.mapping.Inquire_Samples()[i].end1.s[0]);
  struct Run
  {
    int from;
    bool forward;
  };
  for (Run const r : {Run{0, true}, Run{count - 1, false}, Run{-1, false}, Run{count, true}})
  {
    m.mapping.Alias_Parameters(r.from, r.forward);
    for (int i = 0; i < count; i++)
      EXPECT_EQ(m.mapping.Inquire_Samples()[i].end1.s[0], before[i]) << r.from << " " << r.forward << " " << i;
  }
}

TEST_F(CoarseMapping, EqualNeighbouringPointsAreNeverSplit)
{
  // A curve that stays at one point of a cylinder: every derivative estimate is zero, but
  // the samples coincide, so the bisection adds nothing.
  Owned<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  Owned<RQ::BSplineCurve> still(RQTest::NewCurve(1, {0.0, 0.0, 1.0, 1.0}, {0.0, 1.0, 0.5, 0.0, 1.0, 0.5}, 3,
                                                 false, false));
  Mapped m(still.get(), cylinder.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_EQ(m.mapping.Inquire_Samples().Size(), 4);
}

TEST_F(CoarseMapping, BisectionStopsAtTheTwoHundredFiftyEighthSample)
{
  // A polyline inside the cylinder that crosses its axis 39 times: at each crossing the
  // feet jump to the opposite side, so that the bisection halves towards every crossing
  // until the curve's points there lie within the same-point distance, and the samples
  // run out.
  RQTest::RecordingErrorHandler handler;
  Owned<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  int const corners = 40;
  std::vector<double> knots{0.0};
  std::vector<double> points;
  for (int k = 0; k < corners; ++k)
  {
    double const side = k % 2 == 0 ? 1.0 : -1.0;
    knots.push_back(static_cast<double>(k) / (corners - 1));
    for (double coordinate : {0.5 * side, 0.01 * side, 0.1 * k})
      points.push_back(coordinate);
  }
  knots.push_back(1.0);
  Owned<RQ::BSplineCurve> acrossTheAxis(RQTest::NewCurve(1, knots, points, 3, false, false));
  Mapped m(acrossTheAxis.get(), cylinder.get());
  EXPECT_EQ(m.mapping.Generate_Mapping(), Error::Not_converging);
  EXPECT_EQ(m.mapping.Inquire_Samples().Size(), CurveOnSurfCoarseMapping::MaxSamples + 1);
  EXPECT_EQ(m.mapping.Inquire_SampleParameters().Size(), CurveOnSurfCoarseMapping::MaxSamples + 1);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "CurveOnSurfCoarseMapping:  Maximum samples exceeded!\n");
}

TEST_F(CoarseMapping, ALineAlongANormalMapsToItsFootStandingStill)
{
  // Every point of the line has the same foot and zero derivative estimates: nothing is
  // left to bisect, and every sample is that foot.
  RQTest::RecordingErrorHandler handler;
  Owned<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  double const c = std::cos(45.0 * toRadians), s = std::sin(45.0 * toRadians);
  Owned<RQ::Line> radial = MakeLine(Vector3D(2.0 * c, 2.0 * s, 0.5), Vector3D(3.0 * c, 3.0 * s, 0.5));
  Mapped m(radial.get(), cylinder.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_EQ(m.mapping.Inquire_Samples().Size(), 4);
  for (IsectProjPoint const& sample : m.mapping.Inquire_Samples())
    EXPECT_LE(sample.end1.P.Distance(Vector3D(c, s, 0.5)), 1e-12);
  EXPECT_TRUE(handler.Texts("error").empty());
}

TEST_F(CoarseMapping, EvaluateGivesTheNearestSampleAndTheLowerOneAtAMidpoint)
{
  Owned<RQ::Plane> plane = MakePlane();
  Owned<RQ::Line> line = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(3.0, 0.0, 1.0));
  Mapped m(line.get(), plane.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  RQ::Array<double> const& p = m.mapping.Inquire_SampleParameters();
  struct Case
  {
    double t;
    int sample;
  };
  double const mid01 = (p[0] + p[1]) / 2.0, mid12 = (p[1] + p[2]) / 2.0, mid23 = (p[2] + p[3]) / 2.0;
  for (Case const c : {Case{-5.0, 0}, Case{p[0], 0}, Case{mid01, 0}, Case{std::nextafter(mid01, 10.0), 1},
                       Case{mid12, 1}, Case{std::nextafter(mid12, 10.0), 2}, Case{mid23, 2},
                       Case{std::nextafter(mid23, 10.0), 3}, Case{p[3], 3}, Case{50.0, 3}})
  {
    Vector2D uv;
    Vector3D point;
    m.mapping.Evaluate(c.t, uv, point);
    IsectProjPoint const& expected = m.mapping.Inquire_Samples()[c.sample];
    EXPECT_EQ(uv.U(), expected.end1.s[0]) << "t = " << c.t;
    EXPECT_EQ(uv.V(), expected.end1.s[1]) << "t = " << c.t;
    EXPECT_EQ(point.Distance(expected.end1.P), 0.0) << "t = " << c.t;
  }
}

TEST_F(CoarseMapping, IsoparameterGuessProposesTheLineTheCurveFollows)
{
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Plane> plane = MakePlane();
  Owned<RQ::Circle> around = MakeHorizontalCircle(2.0, 3.0, 300.0);
  Owned<RQ::Circle> outside = MakeHorizontalCircle(2.5, 3.0, 0.0);
  Owned<RQ::Line> generator = MakeLine(Vector3D(0.0, 2.0, -1.0), Vector3D(0.0, 2.0, 4.0));
  double const tiny = 1e-10;
  Owned<RQ::Line> nearSeam = MakeLine(Vector3D(2.0 * std::cos(tiny * toRadians), 2.0 * std::sin(tiny * toRadians), 0.0),
                                      Vector3D(2.0 * std::cos(tiny * toRadians), 2.0 * std::sin(tiny * toRadians), 5.0));
  Owned<RQ::Line> diagonal = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(3.0, 3.0, 0.0));
  struct Case
  {
    std::string name;
    RQ::Curve const* curve;
    RQ::Surface const* surface;
    bool found;
    unsigned char direction;
    double value;
  };
  std::vector<Case> const cases = {
      {"circle around the cylinder: v constant", around.get(), cylinder.get(), true, RQ::Surface::iV, 3.0},
      {"generator of the cylinder: u constant", generator.get(), cylinder.get(), true, RQ::Surface::iU, 90.0},
      {"generator next to the seam snaps onto the limit", nearSeam.get(), cylinder.get(), true, RQ::Surface::iU, 0.0},
      {"circle off the surface", outside.get(), cylinder.get(), false, 0, 0.0},
      {"equal spreads choose v constant, then miss", diagonal.get(), plane.get(), false, RQ::Surface::iV, 1.5},
  };
  for (Case const& c : cases)
  {
    Mapped m(c.curve, c.surface);
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors) << c.name;
    unsigned char direction = 7;
    double value = -7.0;
    EXPECT_EQ(m.mapping.Compute_IsoparameterGuess(0.1, &direction, &value), c.found) << c.name;
    EXPECT_EQ(direction, c.direction) << c.name;
    if (c.value == 0.0)
      EXPECT_EQ(value, 0.0) << c.name;
    else
      EXPECT_NEAR(value, c.value, 1e-9) << c.name;
  }
}

TEST_F(CoarseMapping, DerivativeEstimatesLengthAndTolerancesFollowTheSurfaceSpeed)
{
  // On the plane both estimates are the unit direction of a straight line in (u, v).
  Owned<RQ::Plane> plane = MakePlane();
  Owned<RQ::Line> line = MakeLine(Vector3D(1.0, 1.0, 0.0), Vector3D(4.0, 5.0, 0.0));
  Mapped flat(line.get(), plane.get());
  ASSERT_EQ(flat.mapping.Generate_Mapping(), Error::No_errors);
  for (int i = 0; i < 4; i++)
  {
    Vector2D projected, chord;
    flat.mapping.KnotIndex_Compute_ProjectedDeriv2D(i, projected);
    EXPECT_NEAR(projected.U(), 0.6, 1e-12);
    EXPECT_NEAR(projected.V(), 0.8, 1e-12);
    if (i < 3)
    {
      flat.mapping.KnotInterval_Compute_ApproxDeriv2D(i, chord);
      EXPECT_NEAR(chord.U(), 0.6, 1e-12);
      EXPECT_NEAR(chord.V(), 0.8, 1e-12);
    }
  }
  EXPECT_NEAR(flat.mapping.Compute_ApproxLength(), 5.0, 1e-12);
  EXPECT_NEAR(flat.mapping.Compute_Tol2D(0.01), 0.01, 1e-14);

  // Around a cylinder of radius 2 the surface moves 2 pi / 180 per degree of u; the
  // polyline through the samples is shorter than the circle.
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Circle> circle = MakeHorizontalCircle(2.0, 0.0, 0.0);
  Mapped round(circle.get(), cylinder.get());
  ASSERT_EQ(round.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_NEAR(round.mapping.Compute_Tol2D(0.01), 0.01 / (2.0 * toRadians), 1e-12);
  double const length = round.mapping.Compute_ApproxLength();
  EXPECT_LT(length, 4.0 * M_PI);
  EXPECT_GT(length, 0.8 * 4.0 * M_PI);
  Vector2D projected;
  round.mapping.KnotIndex_Compute_ProjectedDeriv2D(0, projected);
  EXPECT_NEAR(projected.U(), 1.0 / (2.0 * toRadians), 1e-9);
  EXPECT_NEAR(projected.V(), 0.0, 1e-12);

  // A curve that stays at one point has no chord to measure: warning and tol / 10.
  RQTest::RecordingErrorHandler handler;
  Owned<RQ::BSplineCurve> still(RQTest::NewCurve(1, {0.0, 0.0, 1.0, 1.0}, {2.0, 2.0, 0.0, 2.0, 2.0, 0.0}, 3, false,
                                                 false));
  Mapped point(still.get(), plane.get());
  ASSERT_EQ(point.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_EQ(point.mapping.Compute_ApproxLength(), 0.0);
  EXPECT_DOUBLE_EQ(point.mapping.Compute_Tol2D(0.01), 0.001);
  std::vector<std::string> const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "CurveOnSurfCoarseMapping::Compute_Tol2D:  Cannot accurately compute 2-D tolerance!\n");
}

TEST_F(CoarseMapping, TheFeetsDerivativeFollowsTheFeetOfACurveInsideACylinder)
{
  // An arc that turns a quarter about the axis at about three quarters of the radius while
  // it rises: its feet turn faster than its tangent carried onto the surface says, so that
  // only the feet's estimate points where the feet (the closed form, u in degrees, v = z)
  // go.
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::BSplineCurve> arc(RQTest::NewCurve(3, {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0},
                                               {1.5, 0.0, 0.0, 1.5, 0.8, 0.3, 0.8, 1.5, 0.7, 0.0, 1.5, 1.0}, 3,
                                               false, false));
  Mapped m(arc.get(), cylinder.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  auto foot = [&](double t, Vector2D* uv, Vector3D* S) {
    Vector3D C;
    arc->Evaluate(t, C);
    double const angle = std::atan2(C.Y(), C.X());
    *uv = Vector2D(angle / toRadians, C.Z());
    *S = Vector3D(2.0 * std::cos(angle), 2.0 * std::sin(angle), C.Z());
  };
  RQ::Array<double> const& t = m.mapping.Inquire_SampleParameters();
  for (int i = 0; i < t.Size(); i++)
  {
    double const h = 1e-6;
    double const a = std::max(0.0, t[i] - h), b = std::min(1.0, t[i] + h);
    Vector2D uva, uvb;
    Vector3D Sa, Sb;
    foot(a, &uva, &Sa);
    foot(b, &uvb, &Sb);
    double const moved = Sa.Distance(Sb);
    Vector2D const chord((uvb.U() - uva.U()) / moved, (uvb.V() - uva.V()) / moved);
    Vector2D feet, projected;
    m.mapping.KnotIndex_Compute_FootDeriv2D(i, feet);
    m.mapping.KnotIndex_Compute_ProjectedDeriv2D(i, projected);
    double const size = chord.Magnitude();
    EXPECT_NEAR(feet.U(), chord.U(), 1e-4 * size) << "sample " << i;
    EXPECT_NEAR(feet.V(), chord.V(), 1e-4 * size) << "sample " << i;
    Vector2D const off(projected.U() - chord.U(), projected.V() - chord.V());
    EXPECT_GT(off.Magnitude(), 0.01 * size) << "sample " << i;
  }
}

TEST_F(CoarseMapping, PrintListsEverySampleInOneDebugMessage)
{
  RQTest::RecordingErrorHandler handler;
  Owned<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Circle> circle = MakeHorizontalCircle(2.0, 0.0, 0.0);
  Mapped m(circle.get(), cylinder.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  m.mapping.Print_Mapping();
  std::vector<std::string> const debug = handler.Texts("debug");
  ASSERT_EQ(debug.size(), 1u);
  std::string const rule = std::string(40, '=') + "\n";
  std::string const& text = debug[0];
  EXPECT_EQ(text.substr(0, rule.size()), rule);
  EXPECT_EQ(text.substr(text.size() - rule.size()), rule);
  int const count = m.mapping.Inquire_Samples().Size();
  EXPECT_NE(text.find("  CurveOnSurfCoarseMapping:  periodic = (YES, no), " + std::to_string(count) + " samples\n"),
            std::string::npos);
  for (int i = 0; i < count; i++)
    EXPECT_NE(text.find("Sample #" + std::to_string(i) + ":\n"), std::string::npos) << i;
  EXPECT_NE(text.find("  Projected Deriv2D = "), std::string::npos);
  EXPECT_NE(text.find("  Approx Deriv2D = "), std::string::npos);
  EXPECT_NE(text.find("  Dist to prev sample = "), std::string::npos);
}

// A plane z = 1 over [-5, 5] x [-3, 3] as a standard-form B-spline surface of degree
// (1, 1), and a wavy bicubic one over the same box: neither periodic nor closed, so the
// samples keep their projections as they are.
Owned<RQ::BSplineSurface> MakeBSplinePlane()
{
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      for (double value : {-5.0 + 10.0 * i, -3.0 + 6.0 * j, 1.0})
        points.push_back(value);
  return RQTest::StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, points, 3, false);
}

Owned<RQ::BSplineSurface> MakeWavySurface()
{
  std::vector<double> points;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      for (double value : {-5.0 + 10.0 * i / 3.0, -3.0 + 2.0 * j, 1.0 + 0.4 * std::sin(1.3 * i + 0.7 * j)})
        points.push_back(value);
  return RQTest::StandardSurface(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, points, 3, false);
}

// The plain computation of one sample: the curve point at t projected onto the surface,
// end2 set to the curve and t.
IsectProjPoint ProjectedSample(RQ::Curve const* curve, RQ::Surface const* surface, double t)
{
  Vector3D point;
  EXPECT_EQ(curve->Evaluate(t, point), Error::No_errors);
  IsectProjPoint sample;
  EXPECT_EQ(surface->Compute_CoordMinimumDistance(point, nullptr, nullptr, &sample), Error::No_errors);
  sample.end2.entity = curve;
  sample.end2.s[0] = t;
  return sample;
}

// The two projections agree to the last bit: distance, points, parameters and entities.
void ExpectSameProjection(IsectProjPoint const& got, IsectProjPoint const& want)
{
  EXPECT_EQ(got.distance, want.distance);
  for (int c = 0; c < 3; ++c)
  {
    EXPECT_EQ(got.end1.P[c], want.end1.P[c]);
    EXPECT_EQ(got.end2.P[c], want.end2.P[c]);
  }
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_EQ(got.end1.s[c], want.end1.s[c]);
    EXPECT_EQ(got.end2.s[c], want.end2.s[c]);
  }
  EXPECT_EQ(got.end1.entity, want.end1.entity);
  EXPECT_EQ(got.end2.entity, want.end2.entity);
}

// Closed curves (circles and quadratic loops, on, above and below the surfaces, some
// reaching past the sides): the samples of the two ends are one point, projected once;
// every sample is, to the last bit, the plain projection of its curve point.
TEST_F(CoarseMapping, TheEndsOfAClosedCurveShareOneProjection)
{
  Owned<RQ::BSplineSurface> const plane = MakeBSplinePlane();
  Owned<RQ::BSplineSurface> const wavy = MakeWavySurface();
  std::mt19937 random(2718u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int closed = 0;
  for (RQ::Surface const* surface : {static_cast<RQ::Surface const*>(plane.get()), static_cast<RQ::Surface const*>(wavy.get())})
    for (int k = 0; k < 24; ++k)
    {
      SCOPED_TRACE(testing::Message() << (surface == plane.get() ? "plane" : "wavy") << ", curve " << k);
      Vector3D const centre(-6.0 + 12.0 * unit(random), -4.0 + 8.0 * unit(random),
                            k % 3 == 0 ? 1.0 : 1.0 + (unit(random) - 0.5));
      Owned<RQ::Curve> curve;
      if (k % 2 == 0)
      {
        RQ::Circle* circle = nullptr;
        ASSERT_EQ(RQ::Circle::Create(centre, Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), 0.1 + 2.0 * unit(random),
                                     &circle),
                  Error::No_errors);
        curve.reset(circle);
      }
      else
      {
        Vector3D const far(centre.X() + 3.0 * (unit(random) - 0.5), centre.Y() + 3.0 * (unit(random) - 0.5),
                           centre.Z() + unit(random) - 0.5);
        curve.reset(MakeQuadratic(centre, far, centre).release());
      }
      Mapped m(curve.get(), surface);
      ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
      RQ::Array<IsectProjPoint> const& samples = m.mapping.Inquire_Samples();
      ASSERT_EQ(samples.Size(), 4);
      closed += samples[0].end2.P.X() == samples[3].end2.P.X() && samples[0].end2.P.Y() == samples[3].end2.P.Y() &&
                        samples[0].end2.P.Z() == samples[3].end2.P.Z()
                  ? 1
                  : 0;
      for (int i = 0; i < 4; ++i)
      {
        SCOPED_TRACE(i);
        IsectProjPoint const want = ProjectedSample(curve.get(), surface, m.mapping.Inquire_SampleParameters()[i]);
        ExpectSameProjection(samples[i], want);
      }
    }
  // (The quadratic loops end where they start, bit for bit; most circles do not.)
  EXPECT_GE(closed, 24);
}

// Every sample of a mapping is, to the last bit, the plain projection of its curve point.
void ExpectPlainSamples(CurveOnSurfCoarseMapping const& mapping, RQ::Curve const* curve, RQ::Surface const* surface)
{
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  for (int i = 0; i < samples.Size(); ++i)
  {
    SCOPED_TRACE(i);
    IsectProjPoint const want = ProjectedSample(curve, surface, mapping.Inquire_SampleParameters()[i]);
    ExpectSameProjection(samples[i], want);
  }
}

// Chains of curves that meet at their ends (as the edges of a loop do) mapped twice one
// after another onto surfaces that take turns; then the same chains again after each
// change of the surfaces (a control point moved, moved back, a knot added). A curve's
// first point is the one its predecessor projected, the second pass projects the points
// of the first, a round after a change those of the round before, and every sample
// stays, bit for bit, the plain projection onto the surface as it is then.
TEST_F(CoarseMapping, CurvesMeetingAtTheirEndsShareProjectionsOfTheSameSurfaceData)
{
  std::vector<Owned<RQ::BSplineSurface>> surfaces;
  for (int k = 0; k < 3; ++k)
    surfaces.push_back(k % 2 == 0 ? MakeWavySurface() : MakeBSplinePlane());
  std::mt19937 random(31415u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Per surface, the points of a chain of five quadratics: end, middle, end, ...
  std::vector<std::vector<Vector3D>> chains(surfaces.size());
  for (std::vector<Vector3D>& chain : chains)
  {
    chain.emplace_back(-4.0 + 8.0 * unit(random), -2.5 + 5.0 * unit(random), 0.5 + unit(random));
    for (int c = 0; c < 5; ++c)
    {
      Vector3D const start = chain.back();
      Vector3D const end(-6.0 + 12.0 * unit(random), -4.0 + 8.0 * unit(random), 0.5 + unit(random));
      chain.emplace_back(0.5 * (start.X() + end.X()) + unit(random) - 0.5,
                         0.5 * (start.Y() + end.Y()) + unit(random) - 0.5, start.Z());
      chain.push_back(end);
    }
  }
  auto const change = [](RQ::BSplineSurface* surface, int round) {
    if (round == 3)
      return surface->Add_Knot(0.375, 0);
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    surface->bsplineData.Inquire_ControlPoint(1, 1, values);
    values[2] += round == 1 ? 0.25 : -0.25;
    return surface->bsplineData.Assign_ControlPoint(1, 1, values);
  };
  for (int round = 0; round < 4; ++round)
    for (std::size_t k = 0; k < surfaces.size(); ++k)
    {
      SCOPED_TRACE(testing::Message() << "round " << round << ", surface " << k);
      if (round > 0)
      {
        ASSERT_EQ(change(surfaces[k].get(), round), Error::No_errors);
      }
      for (std::size_t c = 0; c + 2 < 2 * chains[k].size(); c += 2)
      {
        SCOPED_TRACE(c);
        std::size_t const first = c % (chains[k].size() - 1);
        Owned<RQ::BSplineCurve> const curve =
            MakeQuadratic(chains[k][first], chains[k][first + 1], chains[k][first + 2]);
        Mapped m(curve.get(), surfaces[k].get());
        ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
        ASSERT_EQ(m.mapping.Inquire_Samples().Size(), 4);
        ExpectPlainSamples(m.mapping, curve.get(), surfaces[k].get());
      }
    }
}

// The ends of a closed curve near the apex of a cone: the apex side, a curve of one point,
// gives a distance polynomial that is zero to the root finder's tolerance, which has no
// root to miss, so the plain projections of the four curve points log nothing (they
// logged a missed-root warning each); the mapping logs at least as much as they do.
TEST_F(CoarseMapping, ProjectionsNearAConeApexLogNoMissedRoot)
{
  double const h = std::sqrt(0.5);
  double const ring[9][3] = {{1, 0, 1}, {1, 1, h}, {0, 1, 1}, {-1, 1, h}, {-1, 0, 1},
                             {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (auto const& c : ring)
      for (double value : {2.0 * j * c[0] * c[2], 2.0 * j * c[1] * c[2], 3.0 * j * c[2], c[2]})
        points.push_back(value);
  Owned<RQ::BSplineSurface> const cone = RQTest::StandardSurface(
      2, 1, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, {0, 0, 1, 1}, points, 4, true);
  Owned<RQ::BSplineCurve> const loop = MakeQuadratic(Vector3D(0.0, 0.0, -0.5), Vector3D(0.3, 0.4, -0.2),
                                                     Vector3D(0.0, 0.0, -0.5));
  std::size_t plain = 0, mapped = 0;
  {
    RQTest::RecordingErrorHandler log;
    for (int i = 0; i < 4; ++i)
      ProjectedSample(loop.get(), cone.get(), i / 3.0);
    plain = log.Messages().size();
  }
  {
    RQTest::RecordingErrorHandler log;
    Mapped m(loop.get(), cone.get());
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
    // The cone is closed in u: the periodic refinement may add samples; count the four.
    ASSERT_GE(m.mapping.Inquire_Samples().Size(), 4);
    mapped = log.Messages().size();
  }
  EXPECT_EQ(plain, 0u);
  EXPECT_GE(mapped, plain);
}

// A curve of cubic Hermite pieces through `pieces` + 1 points of a path (u, v)(t), t in
// [0, 1], on the surface, in Bezier form; path(t, &uv, &d) gives the point and its
// derivative in t.
template <class Path>
Owned<RQ::BSplineCurve> HermiteCurveAlong(RQ::Surface const* surface, Path const& path, int pieces)
{
  std::vector<double> knots, points;
  for (int k = 0; k <= pieces; ++k)
  {
    double const t = static_cast<double>(k) / pieces;
    knots.push_back(t);
    Vector2D uv, d;
    path(t, &uv, &d);
    Vector3D S, Su, Sv;
    EXPECT_EQ(surface->Evaluate_Partials(uv, S, Su, Sv), Error::No_errors);
    Vector3D const D = Vector3D::Combine(Su, d.U() / (3.0 * pieces), Sv, d.V() / (3.0 * pieces));
    if (k > 0)
      for (int c = 0; c < 3; ++c)
        points.push_back(S[c] - D[c]);
    for (int c = 0; c < 3; ++c)
      points.push_back(S[c]);
    if (k < pieces)
      for (int c = 0; c < 3; ++c)
        points.push_back(S[c] + D[c]);
  }
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(3, knots, points, 3, false, true));
}

// More than four samples, and between each two neighbours the samples' change in u and v is
// the path's own (within 0.01): every sample on the copy the curve runs to.
template <class Path>
void ExpectSamplesFollowPath(CurveOnSurfCoarseMapping const& mapping, Path const& path)
{
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  RQ::Array<double> const& t = mapping.Inquire_SampleParameters();
  ASSERT_GT(samples.Size(), 4);
  for (int i = 1; i < samples.Size(); ++i)
  {
    Vector2D a, b, d;
    path(t[i - 1], &a, &d);
    path(t[i], &b, &d);
    EXPECT_NEAR(UV(samples[i]).U() - UV(samples[i - 1]).U(), b.U() - a.U(), 0.01) << "samples at " << t[i - 1]
                                                                                   << " and " << t[i];
    EXPECT_NEAR(UV(samples[i]).V() - UV(samples[i - 1]).V(), b.V() - a.V(), 0.01) << "samples at " << t[i - 1]
                                                                                   << " and " << t[i];
  }
}

// Of 401 feet of the curve, evenly spaced in t and aliased by the mapping, how many lie off
// the copy of the path in u that the mapping's first sample runs on (the curve lies within
// a few hundredths of a degree of the path; a wrong copy is a period off).
template <class Path>
int FeetOffTheSamplesCopy(CurveOnSurfCoarseMapping const& mapping, RQ::Curve const* curve,
                          RQ::Surface const* surface, Path const& path)
{
  Vector2D start, ignored;
  path(0.0, &start, &ignored);
  double const copy = 360.0 * std::round((UV(mapping.Inquire_Samples()[0]).U() - start.U()) / 360.0);
  int wrong = 0;
  for (int i = 0; i <= 400; ++i)
  {
    double const t = i / 400.0;
    IsectProjPoint foot = ProjectedSample(curve, surface, t);
    mapping.Alias_Projection(foot);
    Vector2D uv, d;
    path(t, &uv, &d);
    if (!(std::fabs(foot.end1.s[0] - copy - uv.U()) < 1.0))
      ++wrong;
  }
  return wrong;
}

// A curve on a torus (R 2, r 1) that turns from one parameter into the other between the
// samples at thirds: from t = 1/3 to 2/3 it runs round the axis by 240 degrees of u while
// its v dips and comes back, and at both samples it heads along v. The copy of the
// second sample nearest the first lies 120 degrees the other way, and the derivative
// estimates, nearly across that chord, did not tell: the fit of the projection jumped by
// a period there (an intersection curve of a torus and a sphere answered 2054). Each pair
// of neighbouring samples now follows the curve's own change of u and v.
TEST_F(CoarseMapping, ACurveOnATorusRunningRoundItBetweenTwoSamplesKeepsItsCopy)
{
  RQ::Torus* made = nullptr;
  ASSERT_EQ(RQ::Torus::Create(Frame(), 2.0, 1.0, &made), Error::No_errors);
  Owned<RQ::Torus> const torus(made);
  // The path in the torus's parameters (degrees) and its derivative in t.
  auto const path = [](double t, Vector2D* uv, Vector2D* d) {
    double const s = t - 0.5, w = 3.0 * M_PI;
    *uv = Vector2D(180.0 + 130.0 * std::sin(w * s) - 60.0 * s, 150.0 - 40.0 * std::cos(w * s));
    *d = Vector2D(130.0 * w * std::cos(w * s) - 60.0, 40.0 * w * std::sin(w * s));
  };
  // The curve: cubic Hermite pieces through 65 points of the path, in Bezier form.
  Owned<RQ::BSplineCurve> const curve = HermiteCurveAlong(torus.get(), path, 64);
  ASSERT_TRUE(curve.get());
  Mapped m(curve.get(), torus.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_TRUE(m.mapping.Inquire_UPeriodic());
  EXPECT_TRUE(m.mapping.Inquire_VPeriodic());
  ExpectSamplesFollowPath(m.mapping, path);
}

// A loop on a large cone (R 300, semi-angle 20) that bulges round the far side of the axis
// between the samples at thirds: from t = 1/3 to 2/3 it runs 275 degrees round in u while
// its v dips and comes back, and at both samples it heads mostly along v, turning back in
// u the short way. The copy of the second sample nearest the first lies 85 degrees the
// other way, and the derivative estimates and the speed in u at the samples all agreed
// with that chord (an intersection curve of a cone of radius 271 and a sphere answered
// 2054). The foot midway between the samples tells the way the curve runs.
TEST_F(CoarseMapping, ALoopBulgingRoundAConeBetweenTwoSamplesKeepsItsCopy)
{
  RQ::Cone* made = nullptr;
  ASSERT_EQ(RQ::Cone::Create(Frame(), 300.0, 20.0, &made), Error::No_errors);
  Owned<RQ::Cone> const cone(made);
  ASSERT_EQ(cone->Relimit(RQ::IntervalVector2D(0.0, 360.0, -650.0, 350.0)), Error::No_errors);
  // The path in the cone's parameters (u in degrees) and its derivative in t.
  auto const path = [](double t, Vector2D* uv, Vector2D* d) {
    double const s = t - 0.5, w = 3.3 * M_PI, a = 139.3, z = 3.0 * M_PI;
    *uv = Vector2D(190.0 + a * std::sin(w * s), 450.0 * std::cos(z * s) - 150.0);
    *d = Vector2D(a * w * std::cos(w * s), -450.0 * z * std::sin(z * s));
  };
  Owned<RQ::BSplineCurve> const curve = HermiteCurveAlong(cone.get(), path, 64);
  ASSERT_TRUE(curve.get());
  Mapped m(curve.get(), cone.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  EXPECT_TRUE(m.mapping.Inquire_UPeriodic());
  EXPECT_FALSE(m.mapping.Inquire_PoleAtLow());
  ExpectSamplesFollowPath(m.mapping, path);
}

// A loop on a sphere (r 55) that swings round in u between the samples at thirds while it
// passes its south pole 16 or 35 degrees off: u runs from 225 down by 190 or 200 degrees
// and back up to 265, so that the two samples, their chord and their derivative
// estimates agree with each other. The parameter round a pole was left to the ends' tests
// alone, and the projection's copy, taken nearest the samples interpolated, jumped by a
// period twice between them (an intersection curve of a Bezier sheet and a sphere
// answered 2054). The foot midway between the samples tells the way round there as
// elsewhere: every foot keeps the path's copy. The third row passes 7 degrees off, where
// the ends' tests already split the interval.
TEST_F(CoarseMapping, ALoopSwingingRoundNearASpheresPoleBetweenTwoSamplesKeepsItsCopy)
{
  struct Row
  {
    char const* name;
    double poleV; // v of the middle of the loop, where it swings round
    double swing; // how far u swings back there (degrees)
  };
  Row const rows[] = {{"16 degrees from the pole", -74.0, 190.0},
                      {"35 degrees from the pole", -55.0, 200.0},
                      {"7 degrees from the pole", -83.0, 185.0}};
  for (Row const& row : rows)
  {
    SCOPED_TRACE(row.name);
    Owned<RQ::Sphere> const sphere = MakeSphere(55.0);
    auto const path = [&row](double t, Vector2D* uv, Vector2D* d) {
      double const s = t - 0.5, w = 0.06, g = std::exp(-(s / w) * (s / w));
      double const a = -40.0, b = row.poleV + 40.0;
      // v: about -40 at the samples at thirds, poleV midway between them.
      *uv = Vector2D(245.0 + 120.0 * s - row.swing * g,
                     a + b * std::cos(3.0 * M_PI * s) - 15.0 * std::sin(M_PI * s));
      *d = Vector2D(120.0 + row.swing * g * 2.0 * s / (w * w),
                    -3.0 * M_PI * b * std::sin(3.0 * M_PI * s) - 15.0 * M_PI * std::cos(M_PI * s));
    };
    Owned<RQ::BSplineCurve> const curve = HermiteCurveAlong(sphere.get(), path, 128);
    ASSERT_TRUE(curve.get());
    Mapped m(curve.get(), sphere.get());
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
    EXPECT_TRUE(m.mapping.Inquire_UPeriodic());
    ExpectSamplesFollowPath(m.mapping, path);
    EXPECT_EQ(FeetOffTheSamplesCopy(m.mapping, curve.get(), sphere.get(), path), 0);
  }
}

// A loop on a horn torus (R = r = 1), like the one a plane cuts from it, whose feet run
// fastest round the axis between the samples at thirds: from t = 0 to 1/3 u first turns
// back by 36 degrees and then runs 310 degrees on while v passes 146 (a sixth of the
// radius from the axis), 273 degrees in all. The two samples lie 87 degrees apart the
// short way, their derivative estimates agree with that chord, the speed in v at the
// samples carries the curve 176 degrees over the interval, and the foot midway lies
// within a quarter of a period of the chord's middle; u, the parameter round the torus's
// centre, a pole, was not tested by speed at all. The projection's copy then jumped by a
// period in the interval (a plane cutting a horn torus answered 2054 so). The speed in u
// at the middle tells.
TEST_F(CoarseMapping, ALoopRunningFastRoundAHornTorusBetweenTwoSamplesKeepsItsCopy)
{
  RQ::Torus* made = nullptr;
  ASSERT_EQ(RQ::Torus::Create(Frame(), 1.0, 1.0, &made), Error::No_errors);
  Owned<RQ::Torus> const torus(made);
  // The path in the torus's parameters (degrees) and its derivative in t, in five
  // harmonics.
  auto const path = [](double t, Vector2D* uv, Vector2D* d) {
    struct Harmonic
    {
      double uc, us, vc, vs;
    };
    Harmonic const harmonics[] = {{-113.5, 34.8, 17.7, 57.6},
                                  {-30.2, -44.6, -10.5, 7.0},
                                  {16.0, -19.9, -3.8, -3.1},
                                  {8.9, 3.6, 0.6, -1.5},
                                  {-0.1, 1.3, 0.1, 0.0}};
    *uv = Vector2D(527.1, 66.1);
    *d = Vector2D(0.0, 0.0);
    for (int k = 1; k <= 5; ++k)
    {
      Harmonic const& h = harmonics[k - 1];
      double const w = 2.0 * M_PI * k, c = std::cos(w * t), s = std::sin(w * t);
      *uv = Vector2D(uv->U() + h.uc * c + h.us * s, uv->V() + h.vc * c + h.vs * s);
      *d = Vector2D(d->U() + w * (h.us * c - h.uc * s), d->V() + w * (h.vs * c - h.vc * s));
    }
  };
  Owned<RQ::BSplineCurve> const curve = HermiteCurveAlong(torus.get(), path, 128);
  ASSERT_TRUE(curve.get());
  Mapped m(curve.get(), torus.get());
  ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
  ASSERT_TRUE(m.mapping.Inquire_UPeriodic());
  ASSERT_TRUE(m.mapping.Inquire_PoleAtLow() || m.mapping.Inquire_PoleAtHigh());
  ExpectSamplesFollowPath(m.mapping, path);
  EXPECT_EQ(FeetOffTheSamplesCopy(m.mapping, curve.get(), torus.get(), path), 0);
}

} // namespace

// A curve on a cylinder that runs along the axis over four radii while it swings 30
// degrees to and fro round it ten times. On a thin cylinder u (degrees) runs thousands of
// times faster than v (length) along the curve, so that in (u, v) every turn back in u
// made the derivative estimates differ in length from the chords by far more than a
// quarter until the samples lay very close, and the bisection ran out of samples (an
// intersection curve of a sheet 0.04 across and a cylinder of radius 0.0097 answered 2054).
// The estimates are compared in the surface's lengths once the plain bisections fail; on
// a cylinder of radius 1 or 100 they never do.
TEST_F(CoarseMapping, ACurveSwingingToAndFroRoundAThinCylinderIsMappedWithinTheSamples)
{
  for (double const radius : {0.01, 1.0, 100.0})
  {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    Owned<RQ::Cylinder> const cylinder = MakeCylinder(radius);
    auto const path = [radius](double t, Vector2D* uv, Vector2D* d) {
      double const w = 10.0 * M_PI;
      *uv = Vector2D(180.0 + 30.0 * std::sin(w * t), 4.0 * radius * t);
      *d = Vector2D(30.0 * w * std::cos(w * t), 4.0 * radius);
    };
    Owned<RQ::BSplineCurve> const curve = HermiteCurveAlong(cylinder.get(), path, 64);
    ASSERT_TRUE(curve.get());
    Mapped m(curve.get(), cylinder.get());
    ASSERT_EQ(m.mapping.Generate_Mapping(), Error::No_errors);
    EXPECT_LE(m.mapping.Inquire_Samples().Size(), CurveOnSurfCoarseMapping::MaxSamples);
    ExpectSamplesFollowPath(m.mapping, path);
  }
}
