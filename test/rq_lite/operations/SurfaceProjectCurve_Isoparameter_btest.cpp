// Recognition of curves that run along a line of constant surface parameter: arcs around a
// cylinder (either way round, across the seam), generators and the seam line of a full
// cylinder, point curves at a sphere's poles, the curves that match no line and one that
// covers its line twice. The seam test belongs to the operations layer, so these tests run
// with it installed.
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
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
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

} // namespace
