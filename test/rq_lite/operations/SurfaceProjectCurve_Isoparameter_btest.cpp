// Recognition of curves that run along a line of constant surface parameter: arcs around a
// cylinder (either way round, across the seam), generators and the seam line of a full
// cylinder, point curves at a sphere's poles, the curves that match no line and one that
// covers its line twice, and a torus's whole seam circle far from the origin. The seam test
// belongs to the operations layer, so these tests run with it installed.
#include "rq/surfaces/SurfaceProjectCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"

using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IsoparameterCurve;
using RQ::SurfaceProjectCurve;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

double const toRadians = M_PI / 180.0;

class InquireIsoparameterCurve : public testing::Test
{
protected:
  void SetUp() override
  {
    RQ::BSplineServices::Install();
    OperationsServices::Install();
  }
};

// A surface kept alive by the test: the curves found bind it.
template<class T>
struct Held
{
  explicit Held(T* made) : surface(made) { keep = made; }
  T* operator->() const { return surface; }
  T* surface;
  RQ::BindingEntityReference<RQ::Surface> keep;
};

Held<RQ::Cylinder> MakeCylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(Frame(), radius, &cylinder), Error::No_errors);
  return Held<RQ::Cylinder>(cylinder);
}

Held<RQ::Sphere> MakeSphere(double radius)
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(Frame(), radius, &sphere), Error::No_errors);
  return Held<RQ::Sphere>(sphere);
}

// The arc about the z axis at height z from angle `start` over `sweep` degrees, turning
// clockwise seen from above when `clockwise`.
Owned<RQ::Circle> MakeArc(double radius, double z, double start, double sweep, bool clockwise)
{
  RQ::Circle* circle = nullptr;
  EXPECT_EQ(RQ::Circle::Create(Vector3D(0.0, 0.0, z), Vector3D(0.0, 0.0, clockwise ? -1.0 : 1.0),
                               Vector3D(std::cos(start * toRadians), std::sin(start * toRadians), 0.0), radius,
                               &circle),
            Error::No_errors);
  EXPECT_EQ(circle->Relimit(Interval(0.0, sweep)), Error::No_errors);
  return Owned<RQ::Circle>(circle);
}

Owned<RQ::Line> MakeLine(Vector3D const& start, Vector3D const& end)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

// A curve of degree 1 that stays at the point.
Owned<RQ::BSplineCurve> MakePointCurve(Vector3D const& p)
{
  return Owned<RQ::BSplineCurve>(
      RQTest::NewCurve(1, {0.0, 0.0, 1.0, 1.0}, {p.X(), p.Y(), p.Z(), p.X(), p.Y(), p.Z()}, 3, false, false));
}

Vector3D At(RQ::Curve const* curve, double t)
{
  Vector3D P;
  EXPECT_EQ(curve->Evaluate(t, P), Error::No_errors);
  return P;
}

Interval LimitsOf(RQ::Curve const* curve)
{
  Interval limits = Interval::Invalid();
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

struct Found
{
  Error error = Error::General_unknown;
  Owned<IsoparameterCurve> iso;
  bool reversed = true;
  double distance = -1.0;
};

Found Inquire(RQ::Curve const* curve, RQ::Surface const* surface, double tolerance,
              RQ::CurveOnSurfCoarseMapping const* mapping = nullptr)
{
  Found found;
  IsoparameterCurve* iso = nullptr;
  found.error =
      SurfaceProjectCurve::Inquire_IsoparameterCurve(curve, surface, tolerance, &iso, &found.reversed, &found.distance,
                                                     mapping);
  found.iso.reset(iso);
  return found;
}

TEST_F(InquireIsoparameterCurve, ArcAroundACylinderGivesItsHeightLineOverTheArc)
{
  // The line of constant v at the arc's height, limited to the arc, reversed when the arc
  // turns against u; the arc that starts before the seam and ends after it too.
  struct Case
  {
    std::string name;
    double start, sweep;
    bool clockwise;
  };
  std::vector<Case> const cases = {
      {"anticlockwise 30 to 150", 30.0, 120.0, false},
      {"clockwise 150 to 30", 150.0, 120.0, true},
      {"anticlockwise across the seam, 300 to 60", 300.0, 120.0, false},
      {"clockwise across the seam, 40 to 280", 40.0, 120.0, true},
      {"the whole circle from 200", 200.0, 360.0, false},
  };
  for (Case const& c : cases)
  {
    Held<RQ::Cylinder> cylinder = MakeCylinder(2.0);
    Owned<RQ::Circle> arc = MakeArc(2.0, 1.5, c.start, c.sweep, c.clockwise);
    Found const found = Inquire(arc.get(), cylinder.surface, 1e-3);
    ASSERT_EQ(found.error, Error::No_errors) << c.name;
    ASSERT_NE(found.iso.get(), nullptr) << c.name;
    EXPECT_EQ(RQ::SeamCurve::Downcast(found.iso.get()), nullptr) << c.name;
    EXPECT_EQ(found.iso->Inquire_Direction(), RQ::Surface::iV) << c.name;
    EXPECT_NEAR(found.iso->Inquire_Isoparameter(), 1.5, 1e-12) << c.name;
    EXPECT_EQ(found.reversed, c.clockwise) << c.name;
    EXPECT_LE(found.distance, 1e-6) << c.name;
    Interval const limits = LimitsOf(found.iso.get());
    EXPECT_NEAR(limits.Width(), c.sweep, 1e-6) << c.name;
    Interval const arcLimits = LimitsOf(arc.get());
    Vector3D const first = At(arc.get(), c.clockwise ? arcLimits.Max() : arcLimits.Min());
    Vector3D const last = At(arc.get(), c.clockwise ? arcLimits.Min() : arcLimits.Max());
    EXPECT_LE(At(found.iso.get(), limits.Min()).Distance(first), 1e-6) << c.name;
    EXPECT_LE(At(found.iso.get(), limits.Max()).Distance(last), 1e-6) << c.name;
  }
}

TEST_F(InquireIsoparameterCurve, LineOnTheSeamGivesTheSeamCurveAndAnotherGeneratorItsLine)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Line> seam = MakeLine(Vector3D(2.0, 0.0, -1.0), Vector3D(2.0, 0.0, 4.0));
  Found const onSeam = Inquire(seam.get(), cylinder.surface, 1e-3);
  ASSERT_EQ(onSeam.error, Error::No_errors);
  ASSERT_NE(onSeam.iso.get(), nullptr);
  RQ::SeamCurve const* seamCurve = RQ::SeamCurve::Downcast(onSeam.iso.get());
  ASSERT_NE(seamCurve, nullptr);
  EXPECT_EQ(seamCurve->Inquire_Direction(), RQ::Surface::iU);
  EXPECT_TRUE(seamCurve->Inquire_Isoparameter() == 0.0 || seamCurve->Inquire_Isoparameter() == 360.0);
  EXPECT_FALSE(onSeam.reversed);
  Interval const limits = LimitsOf(seamCurve);
  EXPECT_NEAR(limits.Min(), -1.0, 1e-6);
  EXPECT_NEAR(limits.Max(), 4.0, 1e-6);

  Owned<RQ::Line> down = MakeLine(Vector3D(0.0, 2.0, 4.0), Vector3D(0.0, 2.0, -1.0));
  Found const generator = Inquire(down.get(), cylinder.surface, 1e-3);
  ASSERT_EQ(generator.error, Error::No_errors);
  ASSERT_NE(generator.iso.get(), nullptr);
  EXPECT_EQ(RQ::SeamCurve::Downcast(generator.iso.get()), nullptr);
  EXPECT_EQ(generator.iso->Inquire_Direction(), RQ::Surface::iU);
  EXPECT_NEAR(generator.iso->Inquire_Isoparameter(), 90.0, 1e-9);
  EXPECT_TRUE(generator.reversed);
  EXPECT_NEAR(LimitsOf(generator.iso.get()).Min(), -1.0, 1e-6);
  EXPECT_NEAR(LimitsOf(generator.iso.get()).Max(), 4.0, 1e-6);
}

TEST_F(InquireIsoparameterCurve, PointCurveAtAPoleGivesTheDegenerateLineOfThatPole)
{
  double const r = 2.0, tol = 0.5;
  struct Case
  {
    std::string name;
    Vector3D point;
    bool found;
    double isoparameter;
  };
  std::vector<Case> const cases = {
      {"at the south pole", Vector3D(0.0, 0.0, -r), true, -90.0},
      {"at the north pole", Vector3D(0.0, 0.0, r), true, 90.0},
      {"just inside the tolerance of the north pole", Vector3D(0.0, 0.0, r + 0.499), true, 90.0},
      {"exactly the tolerance from the south pole", Vector3D(0.0, 0.0, -r - tol), false, 0.0},
      {"on the equator", Vector3D(r, 0.0, 0.0), false, 0.0},
  };
  for (Case const& c : cases)
  {
    Held<RQ::Sphere> sphere = MakeSphere(r);
    Owned<RQ::BSplineCurve> point = MakePointCurve(c.point);
    ASSERT_TRUE(point->Inquire_Degenerate());
    Found const found = Inquire(point.get(), sphere.surface, tol);
    ASSERT_EQ(found.error, Error::No_errors) << c.name;
    EXPECT_FALSE(found.reversed) << c.name;
    EXPECT_EQ(found.distance, 0.0) << c.name;
    if (!c.found)
    {
      EXPECT_EQ(found.iso.get(), nullptr) << c.name;
      continue;
    }
    ASSERT_NE(found.iso.get(), nullptr) << c.name;
    EXPECT_EQ(found.iso->Inquire_Direction(), RQ::Surface::iV) << c.name;
    EXPECT_EQ(found.iso->Inquire_Isoparameter(), c.isoparameter) << c.name;
    EXPECT_TRUE(found.iso->Inquire_Degenerate()) << c.name;
  }
}

TEST_F(InquireIsoparameterCurve, CurvesOffEveryLineGiveNoCurveAndNoError)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Circle> outside = MakeArc(2.5, 1.0, 0.0, 120.0, false);
  // A helix-like chord across the surface: neither u nor v stays constant.
  Owned<RQ::Line> slanted = MakeLine(Vector3D(2.0, 0.0, 0.0), Vector3D(0.0, 2.0, 3.0));
  for (RQ::Curve const* curve : {static_cast<RQ::Curve const*>(outside.get()), static_cast<RQ::Curve const*>(slanted.get())})
  {
    Found const found = Inquire(curve, cylinder.surface, 1e-3);
    EXPECT_EQ(found.error, Error::No_errors);
    EXPECT_EQ(found.iso.get(), nullptr);
  }
}

TEST_F(InquireIsoparameterCurve, GivenMappingIsTheOneThatProposesTheLine)
{
  // The mapping of an arc proposes a line of constant v; handed in for a generator, that
  // line does not follow the generator, so nothing is found, while the generator's own
  // mapping finds its line.
  Held<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::Circle> arc = MakeArc(2.0, 1.5, 30.0, 120.0, false);
  Owned<RQ::Line> generator = MakeLine(Vector3D(0.0, 2.0, 0.0), Vector3D(0.0, 2.0, 3.0));
  Error constructed = Error::General_unknown;
  RQ::CurveOnSurfCoarseMapping arcMapping(arc.get(), cylinder.surface, &constructed);
  ASSERT_EQ(arcMapping.Generate_Mapping(), Error::No_errors);
  RQ::CurveOnSurfCoarseMapping ownMapping(generator.get(), cylinder.surface, &constructed);
  ASSERT_EQ(ownMapping.Generate_Mapping(), Error::No_errors);

  Found const wrong = Inquire(generator.get(), cylinder.surface, 1e-3, &arcMapping);
  EXPECT_EQ(wrong.error, Error::No_errors);
  EXPECT_EQ(wrong.iso.get(), nullptr);
  Found const right = Inquire(generator.get(), cylinder.surface, 1e-3, &ownMapping);
  EXPECT_EQ(right.error, Error::No_errors);
  ASSERT_NE(right.iso.get(), nullptr);
  EXPECT_EQ(right.iso->Inquire_Direction(), RQ::Surface::iU);
  EXPECT_NEAR(right.iso->Inquire_Isoparameter(), 90.0, 1e-9);
}

TEST_F(InquireIsoparameterCurve, CurveThatTurnsBackAlongItsLineIsNotSingleValued)
{
  // Up a generator and part of the way down again: the line matches within the tolerance,
  // but the curve covers part of it twice.
  Held<RQ::Cylinder> cylinder = MakeCylinder(2.0);
  Owned<RQ::BSplineCurve> back(
      RQTest::NewCurve(1, {0.0, 0.0, 0.5, 1.0, 1.0}, {0.0, 2.0, 0.0, 0.0, 2.0, 3.0, 0.0, 2.0, 1.0}, 3, false, false));
  Found const found = Inquire(back.get(), cylinder.surface, 1e-3);
  EXPECT_EQ(found.error, Error::Not_singlevalued);
  EXPECT_EQ(found.iso.get(), nullptr);
}

TEST_F(InquireIsoparameterCurve, RejectedLinesLeaveTheCallersSurfaceStanding)
{
  // The candidate line binds the surface as its child; deleting a rejected candidate must
  // not take a surface along that nothing else binds (the caller's, here only watched).
  Owned<RQ::Line> generator = MakeLine(Vector3D(0.0, 2.0, 0.0), Vector3D(0.0, 2.0, 3.0));
  Owned<RQ::Circle> arc = MakeArc(2.0, 1.5, 30.0, 120.0, false);
  Owned<RQ::BSplineCurve> back(
      RQTest::NewCurve(1, {0.0, 0.0, 0.5, 1.0, 1.0}, {0.0, 2.0, 0.0, 0.0, 2.0, 3.0, 0.0, 2.0, 1.0}, 3, false, false));
  struct Case
  {
    char const* name;
    RQ::Curve const* curve;
    bool arcMapping;
    Error error;
  } const cases[] = {
    {"a generator against the line an arc's mapping proposes", generator.get(), true, Error::No_errors},
    {"a curve that turns back along its line", back.get(), false, Error::Not_singlevalued},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Cylinder* made = nullptr;
    ASSERT_EQ(RQ::Cylinder::Create(Frame(), 2.0, &made), Error::No_errors);
    Owned<RQ::Cylinder> cylinder(made);
    RQ::EntityReference<RQ::Surface> watch(made);
    Error constructed = Error::General_unknown;
    RQ::CurveOnSurfCoarseMapping mapping(arc.get(), made, &constructed);
    ASSERT_EQ(mapping.Generate_Mapping(), Error::No_errors);
    Found const found = Inquire(c.curve, made, 1e-3, c.arcMapping ? &mapping : nullptr);
    EXPECT_EQ(found.error, c.error);
    EXPECT_EQ(found.iso.get(), nullptr);
    EXPECT_EQ(watch.Get(), made);
    if (!watch.Get())
      (void)cylinder.release(); // already gone with the candidate
  }
}

// The ring torus of the radii as rational quadratic B-splines on [0, 2 pi] both ways (u
// about the axis, v around the tube, three arcs of 120 degrees each, the import's form),
// its own axes the columns of `axes`, its centre at `centre`, in stored form (weighted
// coordinates and the weight).
std::vector<double> SplineTorusNet(double major, double minor, double const axes[3][3], Vector3D const& centre)
{
  // The corners of the triangle about the unit circle: 120-degree arcs through their
  // middle points of weight 1/2.
  std::vector<double> net;
  for (int j = 0; j < 7; j++)
    for (int i = 0; i < 7; i++)
    {
      double const a = j * M_PI / 3.0, b = i * M_PI / 3.0;
      double const reachV = j % 2 ? 2.0 : 1.0, reachU = i % 2 ? 2.0 : 1.0;
      double const rho = major + minor * reachV * std::cos(a);
      double const local[3] = {rho * reachU * std::cos(b), rho * reachU * std::sin(b), minor * reachV * std::sin(a)};
      double const weight = (i % 2 ? 0.5 : 1.0) * (j % 2 ? 0.5 : 1.0);
      double point[3];
      for (int k = 0; k < 3; k++)
        point[k] = centre[k] + axes[k][0] * local[0] + axes[k][1] * local[1] + axes[k][2] * local[2];
      net.insert(net.end(), {weight * point[0], weight * point[1], weight * point[2], weight});
    }
  return net;
}

// The tube circle of u = 0 of that torus as the import gave its seam edge (stored form):
// its closing point misses its first by rounding (7e-15 in x, 1.2e-13 in z).
std::vector<double> const importedSeam = {
  -62.011994068396419, 2982.7856640314703, 845.16278785291672, 1,
  -37.419695885408011, 1483.2648954372626, 417.6177225839956, 0.50000000000000011,
  -68.074441397586256, 2984.8186381653768, 823.10691731361658, 1,
  -30.654745512178259, 1501.5537427281147, 405.48919472962126, 0.50000000000000011,
  -55.24704369516666, 3001.0745113223225, 833.03425999854244, 1,
  -24.592298182988415, 1499.5207685942084, 427.54506526892141, 0.50000000000000011,
  -62.011994068396412, 2982.7856640314703, 845.16278785291684, 1};

} // namespace

TEST_F(InquireIsoparameterCurve, WholeTubeCircleFarFromTheOriginGivesOnePeriodOfItsSeam)
{
  // The seam circle of an imported torus about 3100 from the origin: its projected ends
  // read the line's coverage past one period by more than the relimit's rounding allowance
  // (in the import, [0, 2 pi + 2.4e-14], 3.2e-13 along the tube's radius of 13.3, against
  // an allowance of 2.2e-14), and the seam was lost. It is one period, the whole seam.
  double const axes[3][3] = {{-0.017661966820653907, -0.82925855022666584, -0.55858599320426439},
                             {-0.5109206839521343, 0.48770997461908061, -0.70788348996634975},
                             {0.85944639718711346, 0.27289052298133054, -0.4322992630447875}};
  Vector3D const centre(-61.002112613196005, 3011.9992464733878, 796.0210933252655);
  double const major = 43.920010819331019, minor = 13.258301508799454;
  double const t = 2.0 * M_PI / 3.0;
  std::vector<double> const knotsU = {-t, 0, 0, t, t, 2 * t, 2 * t, 3 * t, 3 * t, 4 * t};
  std::vector<double> const knotsV = {0, 0, 0, t, t, 2 * t, 2 * t, 3 * t, 3 * t, 3 * t};
  Held<RQ::BSplineSurface> surface(
      RQTest::StandardSurface(2, 2, knotsU, knotsV, SplineTorusNet(major, minor, axes, centre), 4, true).release());
  Owned<RQ::BSplineCurve> seam(RQTest::NewCurve(2, knotsV, importedSeam, 4, true, false));
  Found const found = Inquire(seam.get(), surface.surface, 1e-3);
  ASSERT_EQ(found.error, Error::No_errors);
  ASSERT_NE(found.iso.get(), nullptr);
  EXPECT_NE(RQ::SeamCurve::Downcast(found.iso.get()), nullptr);
  EXPECT_EQ(found.iso->Inquire_Direction(), RQ::Surface::iU);
  Interval const limits = LimitsOf(found.iso.get());
  EXPECT_NEAR(limits.Min(), 0.0, 1e-12);
  EXPECT_NEAR(limits.Max(), 2.0 * M_PI, 1e-12);
}
