// The repair of a coedge's two curves: the seam test of isoparameter curves (a curve near
// either end of a closed direction becomes the seam curve of that side, one away from the
// ends, too far from the end in space, on a surface not closed in its direction, or
// without a surface does not); the recognition of constant-parameter curves on a plane, a
// closed and a bounded surface; the repair on a plane under the master and parametric
// flags, off its surface and with its tolerance ladder; and the snapshot files.
#include "rq/operations/SurfaceCurveRepair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/operations/CurveRepairTestTools.h"
#include "rq_lite/operations/SurfaceRepairTestTools.h"
#include "rq_lite/surfaces/SurfaceCurveRecordTools.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQTest::Count;
using RQTest::Owned;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// An isoparameter curve without a surface, as a curve whose support has gone reads.
struct UnsupportedIsoparameterCurve : RQ::IsoparameterCurve
{
  static RQ::IsoparameterCurve* Make()
  {
    UnsupportedIsoparameterCurve* const curve = new UnsupportedIsoparameterCurve;
    curve->isoparameter_ = 0.0;
    curve->limits_ = Interval(0, 1);
    return curve;
  }
};

struct Outcome
{
  Error error;
  Owned<RQ::SeamCurve> seam;
  double distance;
};

Outcome Inquire(RQ::Surface const* surface, unsigned char direction, double value, Interval const& limits)
{
  RQ::IsoparameterCurve* made = nullptr;
  EXPECT_EQ(RQ::IsoparameterCurve::Create(surface, direction, value, &limits, &made), Error::No_errors);
  Owned<RQ::IsoparameterCurve> curve(made);
  // A stale value in the result, which the inquiry must clear first.
  RQ::SeamCurve* const stale = reinterpret_cast<RQ::SeamCurve*>(&made);
  RQ::SeamCurve* seam = stale;
  double distance = -1.0;
  Error const error =
      SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(curve.get(), RQ::Tolerance::LargeSamePoint_, &seam, &distance);
  EXPECT_NE(seam, stale);
  return {error, Owned<RQ::SeamCurve>(seam == stale ? nullptr : seam), distance};
}

} // namespace

TEST(SurfaceCurveRepair, AnIsoparameterCurveNearTheEndOfAClosedDirectionIsTheSeamCurveOfThatSide)
{
  // The unit sphere: u the longitude over [0, 2 pi] (closed), v the latitude (poles at
  // both ends, not closed).
  IntervalVector2D const box(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2));
  RQ::BindingEntityReference<RQ::Surface> sphere(RQTest::TestPatch::Make(RQTest::Shape::Sphere, box).release());
  ASSERT_TRUE(sphere->Inquire_Closed(0));
  ASSERT_FALSE(sphere->Inquire_Closed(1));
  Interval const running(-1, 1);
  struct Case
  {
    char const* what;
    unsigned char direction;
    double value;
    bool seam;
    unsigned char side;
    double distance;
  };
  Case const cases[] = {
      {"just above the low end", 0, 1e-12, true, 0, 1e-12},
      {"just below the high end", 0, 2 * Pi - 1e-12, true, 1, 1e-12},
      {"at the low end", 0, 0.0, true, 0, 0.0},
      {"inside", 0, 0.3, false, 0, 0.0},
      {"within 1% of the range but farther than the tolerance", 0, 0.05, false, 0, 2 * std::sin(0.025)},
      {"next to a pole of the open direction", 1, -Pi / 2 + 1e-12, false, 0, 1e-12},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Outcome const outcome = Inquire(sphere.Get(), c.direction, c.value, running);
    EXPECT_EQ(outcome.error, Error::No_errors);
    EXPECT_NEAR(outcome.distance, c.distance, 1e-15);
    ASSERT_EQ(outcome.seam != nullptr, c.seam);
    if (!c.seam)
      continue;
    EXPECT_EQ(outcome.seam->Inquire_Surface(), sphere.Get());
    EXPECT_EQ(outcome.seam->Inquire_Direction(), 0);
    EXPECT_EQ(outcome.seam->Inquire_End(), c.side);
    EXPECT_EQ(outcome.seam->Inquire_Isoparameter(), c.side == 0 ? 0.0 : 2 * Pi);
    Interval limits = Interval::Invalid();
    EXPECT_EQ(outcome.seam->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, running);
  }
}

TEST(SurfaceCurveRepair, OnASurfaceThatIsNotClosedNoCurveIsASeam)
{
  IntervalVector2D const box(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2));
  RQ::BindingEntityReference<RQ::Surface> flat(RQTest::TestPatch::Make(RQTest::Shape::Flat, box).release());
  ASSERT_FALSE(flat->Inquire_Closed(0));
  for (double value : {1e-12, 2 * Pi - 1e-12, 0.3})
  {
    SCOPED_TRACE(value);
    Outcome const outcome = Inquire(flat.Get(), 0, value, Interval(-1, 1));
    EXPECT_EQ(outcome.error, Error::No_errors);
    EXPECT_EQ(outcome.seam, nullptr);
  }
}

TEST(SurfaceCurveRepair, AnIsoparameterCurveWithoutASurfaceIsRefused)
{
  Owned<RQ::IsoparameterCurve> curve(UnsupportedIsoparameterCurve::Make());
  ASSERT_EQ(curve->Inquire_Surface(), nullptr);
  double distance = -1.0;
  RQ::SeamCurve* seam = reinterpret_cast<RQ::SeamCurve*>(&distance);
  EXPECT_EQ(SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(curve.get(), 1.0, &seam, &distance),
            Error::Invalid_entity);
  EXPECT_EQ(seam, nullptr);
  EXPECT_EQ(distance, 0.0);
}

namespace
{

using RQ::EntityList;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

// The mapping tolerance that curved edge repair passes.
double const mapTol = 10.0 * RQ::Tolerance::LargeSamePoint_;

using SurfaceCurveRepairTest = RQTest::GeometryRepairTest;

// The plane z = origin.z with u along x and v along y.
RQ::Plane* MakePlane(Vector3D const& origin = Vector3D(0, 0, 0))
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

PSpaceCurve* Segment(Surface const* surface, Vector2D const& from, Vector2D const& to)
{
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create_Linear(surface, from, to, &curve), Error::No_errors);
  return curve;
}

RQ::Line* MakeLine(Vector3D const& from, Vector3D const& to)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(from, to, 0.0, &line), Error::No_errors);
  return line;
}

RQ::BSplineCurve const* PSpaceOf(RQ::SurfaceCurve const* curve, Surface const* surface)
{
  return curve->Inquire_PSpaceBSplineCurve(surface);
}

// Which kind of surface curve a repair or recognition made.
enum class Made
{
  None,
  Isoparameter,
  Seam,
  Projection
};

Made KindOf(RQ::SurfaceCurve const* curve)
{
  if (!curve)
    return Made::None;
  if (RQ::SeamCurve::Downcast(curve))
    return Made::Seam;
  if (RQ::IsoparameterCurve::Downcast(curve))
    return Made::Isoparameter;
  return PSpaceCurve::Downcast(curve) ? Made::Projection : Made::None;
}

} // namespace

// Parameter-space lines held at one u or v: taken as isoparameter or seam curves with their
// sense, or left alone (with the reason where there is one) when they are not constant
// enough, lie outside a bounded surface or span more than the period of a closed one.
TEST_F(SurfaceCurveRepairTest, ConstantParameterCurvesAreRecognisedWithTheirSense)
{
  IntervalVector2D const sphereBox(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2));
  IntervalVector2D const unitBox(Interval(0, 1), Interval(0, 1));
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  RQ::BindingEntityReference<Surface> sphere(RQTest::TestPatch::Make(RQTest::Shape::Sphere, sphereBox).release());
  RQ::BindingEntityReference<Surface> flat(RQTest::TestPatch::Make(RQTest::Shape::Flat, unitBox).release());
  Surface const* const surfaces[] = {plane.Get(), sphere.Get(), flat.Get()};
  std::string const skipping = "SurfaceCurveRepair::Inquire_IsoparameterCurve:  Skipping constant-parameter SurfaceCurve ";
  std::string const outsideBounded = skipping + "with isoparameter outside primary interval of non-periodic Test Patch!\n"
                                                "\tSurface interval = " +
                                     unitBox.ToCharString().ConstData() + "\n\tIsoparameter =   1.50000\n";
  std::string const overPeriod = skipping + "spanning more than one period of periodic Test Patch!\n" +
                                 "\tSurface interval = " + sphereBox.ToCharString().ConstData() +
                                 "\n\tIsoparameter limits = " + Interval(-1, 6).ToCharString().ConstData() + "\n";
  struct Case
  {
    char const* what;
    int surface; // into `surfaces`
    Vector2D from, to;
    Made made;
    unsigned char direction;
    double value;
    Interval range;
    bool reversed;
    double deviation;
    std::string info; // the one information text, or none
  };
  Case const cases[] = {
      {"u = 0.5 upwards on the plane", 0, {0.5, 0}, {0.5, 1}, Made::Isoparameter, 0, 0.5, {0, 1}, false, 0.0, ""},
      {"u = 0.5 downwards on the plane", 0, {0.5, 1}, {0.5, 0}, Made::Isoparameter, 0, 0.5, {0, 1}, true, 0.0, ""},
      {"v = -2 along u on the plane", 0, {3, -2}, {1, -2}, Made::Isoparameter, 1, -2, {1, 3}, true, 0.0, ""},
      {"u constant within 1e-9", 0, {0.5 + 1e-10, 0}, {0.5, 1}, Made::Isoparameter, 0, 0.5 + 5e-11, {0, 1}, false,
       5e-11, ""},
      {"u varying by 1e-8", 0, {0.5 + 1e-8, 0}, {0.5, 1}, Made::None, 0, 0, {}, false, 5e-9, ""},
      {"u = 1e-12 on the closed sphere", 1, {1e-12, -1}, {1e-12, 1}, Made::Seam, 0, 0.0, {-1, 1}, false, 1e-12, ""},
      {"u = 0.3 on the closed sphere", 1, {0.3, -1}, {0.3, 1}, Made::Isoparameter, 0, 0.3, {-1, 1}, false, 0.0, ""},
      {"v = 0.3 across the seam within a period", 1, {5, 0.3}, {7, 0.3}, Made::Isoparameter, 1, 0.3, {5, 7}, false,
       0.0, ""},
      {"v = 0.3 over more than a period", 1, {-1, 0.3}, {6, 0.3}, Made::None, 0, 0, {}, false, 0.0, overPeriod},
      {"u = 1.5 beyond a bounded patch", 2, {1.5, 0}, {1.5, 1}, Made::None, 0, 0, {}, false, 0.0, outsideBounded},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    Surface const* const surface = surfaces[c.surface];
    Owned<PSpaceCurve> const line(Segment(surface, c.from, c.to));
    RQ::IsoparameterCurve* made = nullptr;
    bool reversed = !c.reversed;
    double deviation = -1.0;
    ASSERT_EQ(SurfaceCurveRepair::Inquire_IsoparameterCurve(line.get(), surface, RQ::Tolerance::Convergence, &made,
                                                            &reversed, &deviation),
              Error::No_errors);
    Owned<RQ::IsoparameterCurve> const iso(made);
    EXPECT_EQ(KindOf(iso.get()), c.made);
    EXPECT_NEAR(deviation, c.deviation, 1e-16);
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(info, c.info.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.info});
    if (!iso)
      continue;
    EXPECT_EQ(reversed, c.reversed);
    EXPECT_EQ(iso->Inquire_Surface(), surface);
    EXPECT_EQ(iso->Inquire_Direction(), c.direction);
    EXPECT_DOUBLE_EQ(iso->Inquire_Isoparameter(), c.value);
    Interval const limits = RQTest::LimitsOf(iso.get());
    EXPECT_NEAR(limits.Min(), c.range.Min(), 1e-15);
    EXPECT_NEAR(limits.Max(), c.range.Max(), 1e-15);
    if (c.made == Made::Seam)
    {
      EXPECT_EQ(static_cast<RQ::SeamCurve const*>(iso.get())->Inquire_End(), 0);
    }
  }
}

// The two curves of a coedge on a plane: which one is rebuilt, and from what, under the
// two flags, from the whole of the other curve or from the part in use. The surface curve
// of the first scenes is held at u = 0.5; in the others it runs along the diagonal, drawn
// with a speed that differs from the 3-D line's, or moved off it by 0.05.
TEST_F(SurfaceCurveRepairTest, TheCurveThatIsNotTrustedIsRebuiltFromTheOther)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  enum Scene
  {
    IsoUp,
    IsoDown,
    Reparameterised,
    Offset
  };
  struct Case
  {
    char const* what;
    Scene scene;
    bool checkParametric;
    bool curveIsMaster;
    Made surfaceCurveMade;
    bool curveMade;
    unsigned char surfaceCurveSense; // of the result
    std::vector<std::string> info;   // information texts expected, by their start
    Interval part = Interval::Invalid(); // of the curve that is not rebuilt; none when empty
    Interval madeLimits = Interval::Invalid(); // of the new surface curve, when not empty
  };
  std::string const mappingPSpace = "Mapping 2-D Parameter Space Curve to get 3-D Curve\n";
  std::string const mappingIso = "Mapping 2-D Isoparameter Curve to get 3-D Curve\n";
  std::string const parametric = "Parametric dev of Line from image of Parameter Space Curve = ";
  std::string const projected = "Projected dev of Line from image of Parameter Space Curve = ";
  Case const cases[] = {
      {"u = 0.5 upwards, no 3-D curve", IsoUp, false, false, Made::Isoparameter, true, 0, {mappingIso}},
      {"u = 0.5 downwards, no 3-D curve", IsoDown, false, false, Made::Isoparameter, true, 1, {mappingIso}},
      {"other speed, parametric check", Reparameterised, true, false, Made::None, true, 0, {parametric, mappingPSpace}},
      {"other speed, both checks", Reparameterised, true, true, Made::None, true, 0, {parametric, mappingPSpace}},
      {"other speed, geometric check", Reparameterised, false, true, Made::None, false, 0, {}},
      {"other speed, surface curve is master", Reparameterised, false, false, Made::None, false, 0, {}},
      {"moved off, 3-D curve is master", Offset, false, true, Made::Projection, true, 0,
       {projected, "Projecting 3-D Line to get 2-D SurfaceCurve\n"}},
      {"moved off, surface curve is master", Offset, false, false, Made::None, true, 0, {projected, mappingPSpace}},
      {"u = 0.5, the middle half in use", IsoUp, false, false, Made::Isoparameter, true, 0, {mappingIso},
       Interval(0.25, 0.75), Interval(0.25, 0.75)},
      {"moved off, 3-D curve is master, its first half in use", Offset, false, true, Made::Projection, true, 0,
       {projected, "Projecting 3-D Line to get 2-D SurfaceCurve\n"}, Interval(0, std::sqrt(0.5))},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    Owned<PSpaceCurve> surfaceCurve;
    Owned<RQ::Curve> curve;
    switch (c.scene)
    {
    case IsoUp:
      surfaceCurve.reset(Segment(plane.Get(), {0.5, 0}, {0.5, 1}));
      break;
    case IsoDown:
      surfaceCurve.reset(Segment(plane.Get(), {0.5, 1}, {0.5, 0}));
      break;
    case Reparameterised:
    {
      PSpaceCurve* made = nullptr;
      ASSERT_EQ(PSpaceCurve::Create(RQTest::Spline(2, {0, 0, 0, 1, 1, 1},
                                                   {Vector3D(0, 0, 0), Vector3D(0.2, 0.2, 0), Vector3D(1, 1, 0)}, true),
                                    plane.Get(), &made),
                Error::No_errors);
      surfaceCurve.reset(made);
      curve.reset(MakeLine(Vector3D(0, 0, 0), Vector3D(1, 1, 0)));
      break;
    }
    case Offset:
      surfaceCurve.reset(Segment(plane.Get(), {0, 0.05}, {1, 1.05}));
      curve.reset(MakeLine(Vector3D(0, 0, 0), Vector3D(1, 1, 0)));
      break;
    }
    RQTest::SplineSnapshot const before(PSpaceOf(surfaceCurve.get(), plane.Get()));
    RQTest::CopyCounter surfaceCurveCopies, curveCopies;
    surfaceCurveCopies.Follow(surfaceCurve.get());
    if (curve)
      curveCopies.Follow(curve.get());

    RQ::SurfaceCurve* newSurfaceCurve = nullptr;
    RQ::Curve* newCurve = nullptr;
    unsigned char surfaceSense = 9, curveSense = 9;
    Interval const* const part = c.part.Valid() ? &c.part : nullptr;
    Interval const* const surfaceCurvePart = curve ? nullptr : part;
    Interval const* const curvePart = curve ? part : nullptr;
    ASSERT_EQ(SurfaceCurveRepair::Repair(surfaceCurve.get(), curve.get(), surfaceCurvePart, curvePart, 0, 0, plane.Get(),
                                         c.curveIsMaster, mapTol, c.checkParametric, &newSurfaceCurve, &newCurve,
                                         &surfaceSense, &curveSense),
              Error::No_errors);
    Owned<RQ::SurfaceCurve> const madeSurfaceCurve(newSurfaceCurve);
    Owned<RQ::Curve> const madeCurve(newCurve);

    EXPECT_EQ(KindOf(newSurfaceCurve), c.surfaceCurveMade);
    EXPECT_EQ(newCurve != nullptr, c.curveMade);
    EXPECT_EQ(surfaceSense, c.surfaceCurveSense);
    EXPECT_EQ(curveSense, c.curveMade ? c.surfaceCurveSense : 0);
    EXPECT_TRUE(RQTest::SplineSnapshot(PSpaceOf(surfaceCurve.get(), plane.Get())) == before);
    // Each new curve is announced as a derived copy of the curve it replaces.
    EXPECT_EQ(surfaceCurveCopies.derived, newSurfaceCurve ? 1 : 0);
    EXPECT_EQ(curveCopies.derived, newCurve && curve ? 1 : 0);
    EXPECT_EQ(surfaceCurveCopies.plain + curveCopies.plain, 0);
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(info.size(), c.info.size());
    for (std::string const& start : c.info)
      EXPECT_EQ(Count(info, start), 1) << start;

    if (c.surfaceCurveMade == Made::Isoparameter)
    {
      auto const* iso = static_cast<RQ::IsoparameterCurve const*>(newSurfaceCurve);
      EXPECT_EQ(iso->Inquire_Direction(), 0);
      EXPECT_EQ(iso->Inquire_Isoparameter(), 0.5);
    }
    if (c.madeLimits.Valid())
    {
      EXPECT_EQ(RQTest::LimitsOf(newSurfaceCurve), c.madeLimits);
    }
    if (c.surfaceCurveMade == Made::Projection)
    {
      // The projection lies on the 3-D diagonal.
      Interval const limits = RQTest::LimitsOf(newSurfaceCurve);
      for (int i = 0; i <= 20; ++i)
      {
        Vector3D const p = RQTest::At(newSurfaceCurve, limits.Interpolate(i / 20.0));
        EXPECT_LE(std::fabs(p[0] - p[1]) / std::sqrt(2.0) + std::fabs(p[2]), mapTol);
      }
      // It covers the part of the 3-D curve in use.
      Vector3D const end = RQTest::At(newSurfaceCurve, limits.Max());
      EXPECT_LE(end.Distance(curvePart ? Vector3D(0.5, 0.5, 0) : Vector3D(1, 1, 0)), mapTol);
      EXPECT_EQ(PSpaceCurve::Downcast(newSurfaceCurve)->Inquire_OnSurface(plane.Get()), true);
    }
    if (newCurve)
    {
      // The new 3-D curve is the image of the surface curve in use, at its parameters.
      RQ::SurfaceCurve const* const image = newSurfaceCurve ? newSurfaceCurve : surfaceCurve.get();
      EXPECT_LE(RQTest::MaxDistanceAtSameParameters(image, newCurve), 1e-9);
    }
  }
}

// A surface curve that does not lie on the surface given: without a 3-D curve the repair
// fails (at every tolerance tried); with one the 3-D curve is projected onto the surface
// instead.
TEST_F(SurfaceCurveRepairTest, ASurfaceCurveOffItsSurfaceIsReplacedByAProjectionOrRefused)
{
  RQ::BindingEntityReference<Surface> other(MakePlane());
  RQ::BindingEntityReference<Surface> raised(MakePlane(Vector3D(0, 0, 1)));
  struct Case
  {
    bool withCurve;
    Error error;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  std::string const refused =
      "SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on Surface, and no Curve supplied\n";
  // Every failure is retried at 2t and 4t.
  Case const cases[] = {
      {false, Error::Surfacecurve_not_onsurf, {refused, refused, refused}, {}},
      {true, Error::No_errors, {}, {"SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on Surface\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.withCurve);
    messages.Forget();
    Owned<PSpaceCurve> const surfaceCurve(Segment(other.Get(), {0, 0}, {1, 2}));
    Owned<RQ::Curve> const curve(c.withCurve ? MakeLine(Vector3D(0, 0, 1), Vector3D(1, 2, 1)) : nullptr);
    RQ::SurfaceCurve* newSurfaceCurve = nullptr;
    RQ::Curve* newCurve = nullptr;
    unsigned char surfaceSense = 9, curveSense = 9;
    EXPECT_EQ(SurfaceCurveRepair::Repair(surfaceCurve.get(), curve.get(), nullptr, nullptr, 1, 1, raised.Get(), false,
                                         mapTol, false, &newSurfaceCurve, &newCurve, &surfaceSense, &curveSense),
              c.error);
    Owned<RQ::SurfaceCurve> const madeSurfaceCurve(newSurfaceCurve);
    Owned<RQ::Curve> const madeCurve(newCurve);
    EXPECT_EQ(messages.Texts("error"), c.errors);
    EXPECT_EQ(messages.Texts("warning"), c.warnings);
    EXPECT_EQ(surfaceSense, 1);
    EXPECT_EQ(curveSense, 1);
    EXPECT_EQ(newSurfaceCurve != nullptr, c.withCurve);
    EXPECT_EQ(newCurve != nullptr, c.withCurve);
    if (!newSurfaceCurve)
      continue;
    EXPECT_TRUE(newSurfaceCurve->Inquire_OnSurface(raised.Get()));
    EXPECT_LE(RQTest::MaxDistanceAtSameParameters(newSurfaceCurve, newCurve), 1e-9);
    EXPECT_LE(RQTest::At(newCurve, RQTest::LimitsOf(newCurve).Max()).Distance(Vector3D(1, 2, 1)), mapTol);
  }
}

namespace
{

// A plane whose normal projection fails (2081) at tolerances below a minimum, and which
// keeps the tolerances it was asked for.
class PickyPlane : public RQ::Plane
{
public:
  explicit PickyPlane(double minimum) : minimum_(minimum) {}

  Error NormalProject_Curve(RQ::Curve const* curve, double tolerance, EntityList<PSpaceCurve>* result) const override
  {
    asked.push_back(tolerance);
    if (tolerance < minimum_)
    {
      result->Clear();
      return Error::Not_singlevalued;
    }
    return RQ::Plane::NormalProject_Curve(curve, tolerance, result);
  }

  mutable std::vector<double> asked;

private:
  double minimum_;
};

} // namespace

// The tolerance ladder of the repair: a failed attempt is retried at twice the tolerance
// while that stays within 1% of the curve's length (here 0.0141) or four times the first
// tolerance; a tolerance that cannot grow, and a call without a surface or without any
// curve, are refused at once.
TEST_F(SurfaceCurveRepairTest, AFailedRepairIsRetriedWithDoubledTolerances)
{
  std::string const retry = "SurfaceCurveRepair::Repair:  Trying to rerepair using modified mapTol = ";
  std::string const supplied = "SurfaceCurveRepair::Repair:  A Surface and a SurfaceCurve or Curve must be supplied!\n";
  struct Case
  {
    char const* what;
    double mapTol;
    double minimum; // of the projection
    std::vector<double> asked;
    Error error;
    std::vector<std::string> retries;
    std::vector<std::string> errors;
    bool withCurve = true;
    bool withSurface = true;
  };
  Case const cases[] = {
      {"fails at t, succeeds at 2t", 1e-3, 1.5e-3, {1e-3, 2e-3}, Error::No_errors, {retry + "0.002000\n"}, {}},
      {"fails at every tolerance",
       1e-3,
       1.0,
       {1e-3, 2e-3, 4e-3, 8e-3},
       Error::Not_singlevalued,
       {retry + "0.002000\n", retry + "0.004000\n", retry + "0.008000\n"},
       {}},
      {"zero tolerance",
       0.0,
       0.0,
       {},
       Error::Invalid_specification,
       {},
       {"SurfaceCurveRepair::Repair:  Mapping tolerance must be positive (mapTol = 0)!\n"}},
      {"negative tolerance",
       -1e-3,
       0.0,
       {},
       Error::Invalid_specification,
       {},
       {"SurfaceCurveRepair::Repair:  Mapping tolerance must be positive (mapTol = -0.001)!\n"}},
      {"no curve at all", 1e-3, 0.0, {}, Error::Invalid_specification, {}, {supplied}, false, true},
      {"no surface", 1e-3, 0.0, {}, Error::Invalid_specification, {}, {supplied}, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    PickyPlane* const picky = new PickyPlane(c.minimum);
    RQ::BindingEntityReference<Surface> plane(picky);
    Owned<RQ::Curve> const curve(MakeLine(Vector3D(0, 0, 0), Vector3D(1, 1, 0)));
    RQ::SurfaceCurve* newSurfaceCurve = nullptr;
    RQ::Curve* newCurve = nullptr;
    unsigned char surfaceSense = 9, curveSense = 9;
    EXPECT_EQ(SurfaceCurveRepair::Repair(nullptr, c.withCurve ? curve.get() : nullptr, nullptr, nullptr, 0, 1,
                                         c.withSurface ? plane.Get() : nullptr, true, c.mapTol, false,
                                         &newSurfaceCurve, &newCurve, &surfaceSense, &curveSense),
              c.error);
    Owned<RQ::SurfaceCurve> const madeSurfaceCurve(newSurfaceCurve);
    Owned<RQ::Curve> const madeCurve(newCurve);
    ASSERT_EQ(picky->asked.size(), c.asked.size());
    for (std::size_t i = 0; i < c.asked.size(); ++i)
      EXPECT_DOUBLE_EQ(picky->asked[i], c.asked[i]) << i;
    std::vector<std::string> retries;
    for (std::string const& text : messages.Texts("info"))
      if (text.compare(0, retry.size(), retry) == 0)
        retries.push_back(text);
    EXPECT_EQ(retries, c.retries);
    EXPECT_EQ(messages.Texts("error"), c.errors);
    bool const repaired = c.error == Error::No_errors;
    EXPECT_EQ(newSurfaceCurve != nullptr, repaired);
    EXPECT_EQ(newCurve != nullptr, repaired);
    // The projection takes the 3-D curve's sense.
    EXPECT_EQ(surfaceSense, repaired ? 1 : 0);
    EXPECT_EQ(curveSense, 1);
  }
}

namespace
{

// The current folder moved into a folder for the span of a test.
class InFolder
{
public:
  explicit InFolder(std::filesystem::path const& folder) : home_(std::filesystem::current_path())
  {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(home_); }

private:
  std::filesystem::path home_;
};

std::vector<std::string> FilesIn(std::filesystem::path const& folder)
{
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

// Snapshots go to the current folder as XML native files, numbered from 1; the 101st and
// later requests write nothing and warn. A tag that names a path is refused and counts
// for nothing. The snapshot counter belongs to the process, so this is the one test that
// writes snapshots.
TEST_F(SurfaceCurveRepairTest, SnapshotFilesAreNumberedLimitedAndReadBack)
{
  varntest::ScratchFolder folder{"rq_surface_curve_repair"};
  InFolder const inFolder(folder.path());
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  Owned<PSpaceCurve> const surfaceCurve(Segment(plane.Get(), {0, 0}, {1, 2}));
  Owned<RQ::Curve> const curve(MakeLine(Vector3D(0, 0, 0), Vector3D(1, 2, 0)));
  SurfaceCurveRepair const repairer(surfaceCurve.get(), curve.get(), nullptr, nullptr, 0, 0, plane.Get(), true, mapTol,
                                    false);

  for (char const* tag : {"../up", "a/b", "a\\b", "..", "x..y", static_cast<char const*>(nullptr)})
  {
    SCOPED_TRACE(tag ? tag : "null");
    messages.Forget();
    EXPECT_EQ(repairer.Write_File(tag), Error::Invalid_specification);
    EXPECT_EQ(messages.Texts("error"),
              std::vector<std::string>{"SurfaceCurveRepair::Write_File:  Snapshot tag must not name a path!\n"});
  }
  EXPECT_TRUE(FilesIn(folder.path()).empty());
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "up"));

  messages.Forget();
  for (int k = 1; k <= 101; ++k)
    ASSERT_EQ(repairer.Write_File("edge"), Error::No_errors) << k;
  std::vector<std::string> expected;
  for (int k = 1; k <= 100; ++k)
    expected.push_back("SurfaceCurveRepair.edge." + std::to_string(k) + ".vusk");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(folder.path()), expected);
  EXPECT_EQ(messages.Texts("warning"), std::vector<std::string>{"SurfaceCurveRepair:  Skipping excessive snapshot file #101\n"});
  std::vector<std::string> const debug = messages.Texts("debug");
  ASSERT_EQ(debug.size(), 100u);
  EXPECT_EQ(debug[0], "About to write 3 Entities to SurfaceCurveRepair.edge.1.vusk\n");

  // The first snapshot holds the plane and the two curves.
  RQ::DataStream::Header header;
  ASSERT_EQ(RQ::NativeFileReader::File_Inquire_StreamHeader("SurfaceCurveRepair.edge.1.vusk", header),
            Error::No_errors);
  RQTest::FileStream stream("SurfaceCurveRepair.edge.1.vusk", true, false);
  ASSERT_NE(stream.Get(), nullptr);
  RQTest::SurfaceCurveFileReader reader(stream.Get());
  reader.Reading<RQ::Plane>("Plane").Reading<RQ::Line>("Line").Reading<PSpaceCurve>("PSpaceCurve").Reading_PSpaceBSplines();
  EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 3);
  RQ::BindingEntityReference<Surface> readPlane(RQTest::Last_Read<RQ::Plane>(read));
  Owned<RQ::Line> const readLine(RQTest::Last_Read<RQ::Line>(read));
  Owned<PSpaceCurve> const readCurve(RQTest::Last_Read<PSpaceCurve>(read));
  ASSERT_NE(readPlane.Get(), nullptr);
  ASSERT_NE(readLine, nullptr);
  ASSERT_NE(readCurve, nullptr);
  EXPECT_TRUE(readCurve->Inquire_OnSurface(readPlane.Get()));
  EXPECT_LE(RQTest::MaxDistanceAtSameParameters(readLine.get(), curve.get()), 1e-12);
  EXPECT_LE(RQTest::MaxDistanceAtSameParameters(readCurve.get(), surfaceCurve.get()), 1e-12);
}

// Straight parameter-space segments of exactly constant u or v become isoparameter (or
// seam) curves over their range; other curves and ranges beyond the limits do not.
TEST_F(SurfaceCurveRepairTest, ExactlyConstantSegmentsBecomeIsoparameterCurves)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  RQ::BindingEntityReference<Surface> sphere(RQTest::TestPatch::Make(
      RQTest::Shape::Sphere, IntervalVector2D(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2))).release());
  RQ::BindingEntityReference<Surface> flat(
      RQTest::TestPatch::Make(RQTest::Shape::Flat, IntervalVector2D(Interval(0, 1), Interval(0, 1))).release());
  Surface const* const surfaces[] = {plane.Get(), sphere.Get(), flat.Get()};
  std::string const outside = "SurfaceCurveRepair::Inquire_ExactIsoparameterCurve:  Skipping constant-parameter "
                              "PSpaceCurve outside primary Surface interval!\n";
  struct Case
  {
    char const* what;
    int surface;
    Vector2D from, to;
    Made made;
    unsigned char direction;
    double value;
    Interval range;
    bool reversed;
    std::vector<std::string> info;
  };
  Case const cases[] = {
      {"u = 0.5 upwards", 0, {0.5, 0}, {0.5, 1}, Made::Isoparameter, 0, 0.5, {0, 1}, false, {}},
      {"u = 0.5 downwards", 0, {0.5, 1}, {0.5, 0}, Made::Isoparameter, 0, 0.5, {0, 1}, true, {}},
      {"v = 2 along u", 0, {0, 2}, {3, 2}, Made::Isoparameter, 1, 2.0, {0, 3}, false, {}},
      {"u off by 1e-15", 0, {0.5, 0}, {0.5 + 1e-15, 1}, Made::None, 0, 0, {}, false, {}},
      {"the seam of the sphere", 1, {0, -1}, {0, 1}, Made::Seam, 0, 0.0, {-1, 1}, false, {}},
      {"beyond the bounded patch", 2, {0.5, 0}, {0.5, 2}, Made::None, 0, 0, {}, true, {outside}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    Owned<PSpaceCurve> const segment(Segment(surfaces[c.surface], c.from, c.to));
    RQ::IsoparameterCurve* made = nullptr;
    bool reversed = !c.reversed;
    ASSERT_EQ(SurfaceCurveRepair::Inquire_ExactIsoparameterCurve(segment.get(), surfaces[c.surface], &made, &reversed),
              Error::No_errors);
    Owned<RQ::IsoparameterCurve> const iso(made);
    EXPECT_EQ(KindOf(iso.get()), c.made);
    EXPECT_EQ(messages.Texts("info"), c.info);
    if (!iso)
      continue;
    EXPECT_EQ(reversed, c.reversed);
    EXPECT_EQ(iso->Inquire_Direction(), c.direction);
    EXPECT_EQ(iso->Inquire_Isoparameter(), c.value);
    EXPECT_EQ(RQTest::LimitsOf(iso.get()), c.range);
  }

  // A curved segment does not qualify.
  PSpaceCurve* curved = nullptr;
  ASSERT_EQ(PSpaceCurve::Create(RQTest::Spline(2, {0, 0, 0, 1, 1, 1},
                                               {Vector3D(0.5, 0, 0), Vector3D(0.5, 0.5, 0), Vector3D(0.5, 1, 0)}, true),
                                plane.Get(), &curved),
            Error::No_errors);
  Owned<PSpaceCurve> const owned(curved);
  RQ::IsoparameterCurve* none = nullptr;
  bool reversed = true;
  EXPECT_EQ(SurfaceCurveRepair::Inquire_ExactIsoparameterCurve(curved, plane.Get(), &none, &reversed), Error::No_errors);
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(reversed);
}

// Senses that contradict the curves' ends are corrected on the curve that is not the
// master when the other orientation brings the ends ten times closer.
TEST_F(SurfaceCurveRepairTest, ContradictorySensesAreCorrectedOnTheCurveThatIsNotTheMaster)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  std::string const reversing = "SurfaceCurveRepair::Check_RelativeOrientations: Reversing relative orientations - "
                                "specified orientation of ";
  struct Case
  {
    char const* what;
    Vector3D from, to; // of the 3-D line; the surface curve runs from (0, 0) to (1, 2)
    unsigned char curveSense;
    bool curveIsMaster;
    unsigned char newSurfaceCurveSense, newCurveSense;
    double endDeviation;
    std::vector<std::string> warnings;
  };
  Case const cases[] = {
      {"same way, same senses", {0, 0, 0}, {1, 2, 0}, 0, false, 0, 0, 0.0, {}},
      {"opposite way, opposite senses", {1, 2, 0}, {0, 0, 0}, 1, false, 0, 1, 0.0, {}},
      {"opposite way, same senses, surface curve master", {1, 2, 0}, {0, 0, 0}, 0, false, 0, 1, 0.0,
       {reversing + "Line likely incorrect!\n"}},
      {"opposite way, same senses, 3-D curve master", {1, 2, 0}, {0, 0, 0}, 0, true, 1, 0, 0.0,
       {reversing + "Parameter Space Curve likely incorrect!\n"}},
      {"far away either way", {0, 0, 1}, {1, 2, 1}, 0, false, 0, 0, 1.0, {}},
      {"short and crossing", {0.5, 1, 0}, {0.5, 1, 0.5}, 0, false, 0, 0, std::sqrt(1.5), {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    Owned<PSpaceCurve> const surfaceCurve(Segment(plane.Get(), {0, 0}, {1, 2}));
    Owned<RQ::Curve> const curve(MakeLine(c.from, c.to));
    SurfaceCurveRepair repairer(surfaceCurve.get(), curve.get(), nullptr, nullptr, 0, c.curveSense, plane.Get(),
                                c.curveIsMaster, mapTol, false);
    EXPECT_EQ(repairer.Check_RelativeOrientations(), Error::No_errors);
    EXPECT_EQ(repairer.surfaceCurveSense, c.newSurfaceCurveSense);
    EXPECT_EQ(repairer.curveSense, c.newCurveSense);
    EXPECT_EQ(repairer.reversed, c.newSurfaceCurveSense != c.newCurveSense);
    EXPECT_NEAR(repairer.endDeviation, c.endDeviation, 1e-12);
    EXPECT_EQ(messages.Texts("warning"), c.warnings);
  }
}

// A copy event that the replaced surface curve's attribute refuses fails the attempt, so
// the repair climbs its whole tolerance ladder (one announcement per attempt) and hands
// out the last attempt's curves with the refusal.
TEST_F(SurfaceCurveRepairTest, ARefusedCopyEventFailsEveryAttempt)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  Owned<PSpaceCurve> const surfaceCurve(Segment(plane.Get(), {0, 0.05}, {1, 1.05}));
  Owned<RQ::Curve> const curve(MakeLine(Vector3D(0, 0, 0), Vector3D(1, 1, 0)));
  RQTest::CopyCounter refusing;
  refusing.answer = Error::Invalid_specification;
  refusing.Follow(surfaceCurve.get());
  RQ::SurfaceCurve* newSurfaceCurve = nullptr;
  RQ::Curve* newCurve = nullptr;
  unsigned char surfaceSense = 9, curveSense = 9;
  EXPECT_EQ(SurfaceCurveRepair::Repair(surfaceCurve.get(), curve.get(), nullptr, nullptr, 0, 1, plane.Get(), true,
                                       mapTol, false, &newSurfaceCurve, &newCurve, &surfaceSense, &curveSense),
            Error::Invalid_specification);
  Owned<RQ::SurfaceCurve> const madeSurfaceCurve(newSurfaceCurve);
  Owned<RQ::Curve> const madeCurve(newCurve);
  int const attempts = 1 + Count(messages.Texts("info"), "SurfaceCurveRepair::Repair:  Trying to rerepair using "
                                                         "modified mapTol = ");
  EXPECT_GE(attempts, 3);
  EXPECT_EQ(refusing.derived, attempts);
  EXPECT_EQ(KindOf(newSurfaceCurve), Made::Projection);
  EXPECT_NE(newCurve, nullptr);
  // The projection's senses are the 3-D curve's.
  EXPECT_EQ(surfaceSense, 1);
  EXPECT_EQ(curveSense, 1);
}

// A closed square drawn the same way in space and on the plane: its ends match under
// either orientation, so only the distance computation can tell that senses which call
// the two curves opposite contradict them; that is warned about and not accepted. A
// parametric match accepts at once, before the geometry is compared.
TEST_F(SurfaceCurveRepairTest, SensesThatContradictAClosedCurveAreNotAccepted)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  std::vector<double> const knots = {0, 0, 1, 2, 3, 4, 4};
  std::vector<Vector3D> const square = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0),
                                        Vector3D(0, 0, 0)};
  PSpaceCurve* made = nullptr;
  ASSERT_EQ(PSpaceCurve::Create(RQTest::Spline(1, knots, square, true), plane.Get(), &made), Error::No_errors);
  Owned<PSpaceCurve> const surfaceCurve(made);
  Owned<RQ::Curve> const curve(RQTest::Spline(1, knots, square));
  std::string const inconsistent =
      "SurfaceCurveRepair::Check_2Dto3DMapping: Inconsistent curve projected orientations - length = 4.00000\n";
  struct Case
  {
    bool reversed, checkParametric;
    bool acceptable, agrees;
    std::vector<std::string> warnings;
    int parametricTexts;
  };
  Case const cases[] = {
      {false, false, true, true, {}, 0},
      {false, true, true, false, {}, 0},
      {true, false, false, false, {inconsistent}, 0},
      {true, true, false, false, {inconsistent}, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << ", parametric " << c.checkParametric);
    messages.Forget();
    double deviation = -1.0;
    bool agrees = !c.agrees;
    EXPECT_EQ(SurfaceCurveRepair::Check_2Dto3DMapping(surfaceCurve.get(), curve.get(), nullptr, nullptr, mapTol,
                                                      c.reversed, c.checkParametric, true, &deviation, &agrees),
              c.acceptable);
    EXPECT_EQ(agrees, c.agrees);
    EXPECT_LE(deviation, mapTol);
    EXPECT_EQ(messages.Texts("warning"), c.warnings);
    EXPECT_EQ(Count(messages.Texts("info"), "Parametric dev of reversed B-spline Curve from image of Parameter Space "
                                            "Curve = "),
              c.parametricTexts);
  }
}

// A 3-D curve with a NaN in its data is not projected: each attempt fails at once with
// its error (before, the projection of such a curve ran on for minutes).
TEST_F(SurfaceCurveRepairTest, ACurveThatIsNotFiniteIsNotProjected)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  double const nan = std::numeric_limits<double>::quiet_NaN();
  Owned<RQ::Curve> const curve(MakeLine(Vector3D(0, 0, 0), Vector3D(nan, 2, 0)));
  ASSERT_NE(curve.get(), nullptr);
  RQ::SurfaceCurve* newSurfaceCurve = nullptr;
  RQ::Curve* newCurve = nullptr;
  unsigned char surfaceSense = 9, curveSense = 9;
  messages.Forget();
  EXPECT_EQ(SurfaceCurveRepair::Repair(nullptr, curve.get(), nullptr, nullptr, 1, 1, plane.Get(), true, mapTol, false,
                                       &newSurfaceCurve, &newCurve, &surfaceSense, &curveSense),
            Error::Parameter_outofrange);
  EXPECT_EQ(newSurfaceCurve, nullptr);
  EXPECT_EQ(newCurve, nullptr);
  std::vector<std::string> const errors = messages.Texts("error");
  ASSERT_FALSE(errors.empty());
  for (std::string const& e : errors)
    EXPECT_EQ(e, "SurfaceCurveRepair::Repair:  " + std::string(curve->Inquire_Description()) + " to project is not finite!\n");
}
