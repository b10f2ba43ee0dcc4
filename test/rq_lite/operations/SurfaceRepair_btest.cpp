// Surface repair: a smooth bicubic and a plane that need no change, the plane converted on
// request with its curve carried over, a creased bicubic split into patches in strip order,
// conditioned under the other options with the warnings of what remains, a bilinear
// surface that is cut only at large bends and never smoothed, and an extrusion with a
// crease converted without being asked, an isoparameter curve carried over, and the input
// curve's attributes following it onto its mapped curve. No input is ever changed.
#include "rq/operations/SurfaceRepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/operations/CurveRepair.h"
#include "rq/operations/OperationsServices.h"
#include "rq/operations/SurfaceCurveRepair.h"
#include "rq/surfaces/CurveRepairServices.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/operations/CurveRepairTestTools.h"
#include "rq_lite/operations/SurfaceRepairTestTools.h"

using RQ::BSplineSurface;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Count;
using RQTest::Owned;

namespace
{

double const tol = RQ::Tolerance::LargeSamePoint_;

using SurfaceRepairTest = RQTest::GeometryRepairTest;

// A profile in a plane: (position along the axis, height) per control point.
using Profile = std::vector<std::pair<double, double>>;

// A profile of unit legs turning by the given angles (degrees, one per leg, from the
// first leg's direction along the axis): equal legs at every joint, so that the knot
// conditioning finds nothing to rescale.
Profile Legs(std::vector<double> const& turns)
{
  Profile profile = {{0.0, 0.0}};
  double angle = 0.0;
  for (double turn : turns)
  {
    angle += turn * RQTest::RadiansPerDegree;
    auto const last = profile.back();
    profile.push_back({last.first + std::cos(angle), last.second + std::sin(angle)});
  }
  return profile;
}

// The surface (x_i, y_j, h_i + k_j) over the control net of the profile (x, h) in u and
// (y, k) in v: the sum of the two profiles, whose bends at the knots of full multiplicity
// are creases.
BSplineSurface* Net(int degreeU, int degreeV, std::vector<double> const& knotsU, std::vector<double> const& knotsV,
                    Profile const& u, Profile const& v)
{
  std::vector<double> points;
  for (auto const& pv : v)
    for (auto const& pu : u)
      points.insert(points.end(), {pu.first, pv.first, pu.second + pv.second});
  return RQTest::StandardSurface(degreeU, degreeV, knotsU, knotsV, points, 3, false).release();
}

std::vector<double> const cubicOnePiece = {0, 0, 0, 0, 1, 1, 1, 1};

// Bicubic, C1: two pieces in u joined with a simple knot.
BSplineSurface* SmoothBicubic()
{
  return Net(3, 3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, cubicOnePiece, {{0, 0}, {1, 0.3}, {2, 0.1}, {3, 0.5}, {4, 0.2}},
             {{0, 0}, {1, 0.2}, {2, 0.4}, {3, 0.1}});
}

// Bicubic with a 45 degree crease at u = 1 and 30 degree creases at v = 1 and v = 2.
BSplineSurface* CreasedBicubic()
{
  return Net(3, 3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3},
             Legs({0, 0, 0, 45, 0, 0}), Legs({0, 0, 0, 30, 0, 0, -30, 0, 0}));
}

// Bicubic with one 30 degree crease at u = 1.
BSplineSurface* ThirtyDegreeCrease()
{
  return Net(3, 3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, cubicOnePiece, Legs({0, 0, 0, 30, 0, 0}), Legs({0, 0, 0}));
}

// Bilinear, three pieces in u bending by 5 degrees at u = 1 and by 20 degrees at u = 2.
BSplineSurface* FoldedBilinear()
{
  return Net(1, 1, {0, 0, 1, 2, 3, 3}, {0, 0, 1, 1}, Legs({0, 5, 20}), Legs({0}));
}

Surface* MakePlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

// Every stored value of a B-spline surface, to compare before and after.
std::vector<double> Values(BSplineSurface const* surface)
{
  RQ::BSpline const& data = surface->bsplineData;
  std::vector<double> values = {static_cast<double>(data.degree[0]), static_cast<double>(data.degree[1])};
  for (int dir = 0; dir < 2; ++dir)
    for (int k = 0; k < data.numKnots[dir]; ++k)
      values.push_back(data.knots[dir][k]);
  for (int i = 0; i < data.numControlPoints[0] * data.numControlPoints[1] * data.numCoordinates; ++i)
    values.push_back(data.controlPoints[i]);
  return values;
}

std::vector<double> Values(SurfaceCurve const* curve, Surface const* surface)
{
  RQ::BSplineCurve const* const bspline = curve->Inquire_PSpaceBSplineCurve(surface);
  RQ::BSpline const& data = bspline->bsplineData;
  std::vector<double> values;
  for (int k = 0; k < data.numKnots[0]; ++k)
    values.push_back(data.knots[0][k]);
  for (int i = 0; i < data.numControlPoints[0] * data.numCoordinates; ++i)
    values.push_back(data.controlPoints[i]);
  return values;
}

// One repair: the input surface held for the test with one parameter-space curve on it,
// and the results, owned by the test (curves first, then the surfaces they bind).
struct Scene
{
  RQ::BindingEntityReference<Surface> surface;
  Owned<PSpaceCurve> curve;
  EntityList<SurfaceCurve> input;
  std::vector<RQ::BindingEntityReference<Surface>> results;
  std::vector<Owned<SurfaceCurve>> mapped;
  std::vector<double> surfaceBefore, curveBefore;

  Scene(Surface* made, Vector2D const& from, Vector2D const& to)
  {
    surface = made;
    PSpaceCurve* line = nullptr;
    EXPECT_EQ(PSpaceCurve::Create_Linear(made, from, to, &line), Error::No_errors);
    curve.reset(line);
    input.Append(line);
    if (BSplineSurface const* bspline = BSplineSurface::Downcast(made))
      surfaceBefore = Values(bspline);
    curveBefore = Values(line, made);
  }
  ~Scene()
  {
    mapped.clear();
    results.clear();
  }

  Error Repair(int options, IntervalVector2D const* box = nullptr)
  {
    EntityList<Surface> surfaces;
    EntityList<SurfaceCurve> curves;
    surfaces.Append(nullptr); // both emptied first
    curves.Append(nullptr);
    Error const error = SurfaceRepair::Repair(surface.Get(), box, &input, options, &surfaces, &curves);
    for (int i = 0; i < surfaces.Size(); ++i)
      results.emplace_back(surfaces[i]);
    for (int i = 0; i < curves.Size(); ++i)
      mapped.emplace_back(curves[i]);
    return error;
  }

  Surface* Result(std::size_t i) const { return results[i].Get(); }

  void ExpectInputUnchanged() const
  {
    if (BSplineSurface const* bspline = BSplineSurface::Downcast(surface.Get()))
    {
      EXPECT_EQ(Values(bspline), surfaceBefore);
    }
    EXPECT_EQ(Values(curve.get(), surface.Get()), curveBefore);
    EXPECT_TRUE(curve->Inquire_OnSurface(surface.Get()));
  }

  // The mapped curve lies on the first result with the input's parameters: the same (u, v)
  // at every parameter.
  void ExpectCurveWithSameParameters() const
  {
    ASSERT_EQ(mapped.size(), 1u);
    ASSERT_FALSE(results.empty());
    PSpaceCurve const* const on = PSpaceCurve::Downcast(mapped[0].get());
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->Inquire_OnSurface(Result(0)));
    EXPECT_EQ(RQTest::LimitsOf(on), RQTest::LimitsOf(curve.get()));
    for (int i = 0; i <= 10; ++i)
    {
      double const t = i / 10.0;
      Vector2D a, b;
      EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface.Get(), t, a), Error::No_errors);
      EXPECT_EQ(on->Evaluate_SurfaceParameter(Result(0), t, b), Error::No_errors);
      EXPECT_NEAR(a.U(), b.U(), 1e-12) << t;
      EXPECT_NEAR(a.V(), b.V(), 1e-12) << t;
    }
  }
};

} // namespace

// A surface that is C1 in both directions, and a plane that is not asked to be converted,
// come back as they are: both lists empty.
TEST_F(SurfaceRepairTest, SurfacesWithoutCreasesNeedNoChange)
{
  struct Case
  {
    char const* what;
    bool plane;
    int options;
  };
  Case const cases[] = {
      {"bicubic, 0", false, 0},    {"bicubic, 1", false, 1},   {"bicubic, 2", false, 2},
      {"bicubic, 4", false, 4},    {"bicubic, 8", false, 8},   {"bicubic, 10", false, 10},
      {"bicubic, 12", false, 12},  {"bicubic, 15", false, 15}, {"plane, 0", true, 0},
      {"plane, 2", true, 2},       {"plane, 4", true, 4},      {"plane, 8", true, 8},
      {"plane, 10", true, 10},     {"plane, 14", true, 14},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    Scene scene(c.plane ? MakePlane() : SmoothBicubic(), {0.2, 0.1}, {1.7, 0.9});
    EXPECT_EQ(scene.Repair(c.options), Error::No_errors);
    EXPECT_TRUE(scene.results.empty());
    EXPECT_TRUE(scene.mapped.empty());
    EXPECT_TRUE(messages.Texts("warning").empty());
    EXPECT_TRUE(messages.Texts("error").empty());
    scene.ExpectInputUnchanged();
  }
}

// Under option 1 a plane becomes a B-spline surface over the box, and its curve a curve on
// that surface through the same points.
TEST_F(SurfaceRepairTest, APlaneIsConvertedOnRequestWithItsCurve)
{
  IntervalVector2D const box(Interval(-5, 5), Interval(-5, 5));
  for (int options : {1, 3, 11, 15})
  {
    SCOPED_TRACE(options);
    Scene scene(MakePlane(), {1, 1}, {3, -2});
    EXPECT_EQ(scene.Repair(options, &box), Error::No_errors);
    ASSERT_EQ(scene.results.size(), 1u);
    BSplineSurface const* const bspline = BSplineSurface::Downcast(scene.Result(0));
    ASSERT_NE(bspline, nullptr);
    IntervalVector2D limits;
    EXPECT_EQ(bspline->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits.U(), box.U());
    EXPECT_EQ(limits.V(), box.V());
    ASSERT_EQ(scene.mapped.size(), 1u);
    EXPECT_TRUE(scene.mapped[0]->Inquire_OnSurface(bspline));
    EXPECT_LE(RQTest::MaxDistanceAtSameParameters(scene.mapped[0].get(), scene.curve.get()), tol);
    scene.ExpectInputUnchanged();
  }
}

// Under option 4 (and 4 with 8) the creased bicubic falls into six patches, strip by strip
// in u and low to high v within a strip; its curve lies on the first patch with the
// parameters it had.
TEST_F(SurfaceRepairTest, ACreasedBicubicIsSplitIntoPatchesInStripOrder)
{
  std::vector<IntervalVector2D> const patches = {
      {Interval(0, 1), Interval(0, 1)}, {Interval(0, 1), Interval(1, 2)}, {Interval(0, 1), Interval(2, 3)},
      {Interval(1, 2), Interval(0, 1)}, {Interval(1, 2), Interval(1, 2)}, {Interval(1, 2), Interval(2, 3)},
  };
  for (int options : {4, 6, 12, 14})
  {
    SCOPED_TRACE(options);
    messages.Forget();
    Scene scene(CreasedBicubic(), {0.2, 0.5}, {1.8, 2.5});
    EXPECT_EQ(scene.Repair(options), Error::No_errors);
    ASSERT_EQ(scene.results.size(), patches.size());
    for (std::size_t k = 0; k < patches.size(); ++k)
    {
      SCOPED_TRACE(k);
      BSplineSurface const* const patch = BSplineSurface::Downcast(scene.Result(k));
      ASSERT_NE(patch, nullptr);
      IntervalVector2D limits;
      EXPECT_EQ(patch->Inquire_Limits(limits), Error::No_errors);
      for (int dir = 0; dir < 2; ++dir)
      {
        EXPECT_NEAR(limits[dir].Min(), patches[k][dir].Min(), 1e-12) << dir;
        EXPECT_NEAR(limits[dir].Max(), patches[k][dir].Max(), 1e-12) << dir;
      }
      // Each patch is the input over its box.
      Vector2D const middle = limits.Midpoint();
      Vector3D p, q;
      EXPECT_EQ(patch->Evaluate(middle, p), Error::No_errors);
      EXPECT_EQ(scene.surface->Evaluate(middle, q), Error::No_errors);
      EXPECT_LE(p.Distance(q), 1e-12);
      int creases = -1;
      EXPECT_EQ(patch->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &creases, nullptr), Error::No_errors);
      EXPECT_EQ(creases, 0);
    }
    scene.ExpectCurveWithSameParameters();
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(Count(info, "Split B-spline Surface (deg = 3) at 1 large G1 discontinuities in U!!\n"
                          "     - Max bend angle = 45.000 degrees\n"),
              1);
    EXPECT_EQ(Count(info, "Split B-spline Surface (deg = 3) at 2 large G1 discontinuities in V!!\n"
                          "     - Max bend angle = 30.000 degrees\n"),
              1);
    EXPECT_EQ(Count(info, "About to map 1 B-spline Surface SurfaceCurves to new BSplineSurface parameter space!\n"), 1);
    EXPECT_EQ(Count(info, "Smoothed "), 0);
    EXPECT_TRUE(messages.Texts("warning").empty());
    scene.ExpectInputUnchanged();
  }
}

// Without splitting, creased surfaces come back as one conditioned surface: under option 2
// with the warnings of the creases left, under option 8 smoothed; a bilinear surface is cut
// only at its 20 degree bend and is never smoothed.
TEST_F(SurfaceRepairTest, CreasesThatAreNotSplitAreConditionedSmoothedOrReported)
{
  std::string const bilinearStill =
      "B-spline Surface (deg = 1) still contains 1 large G1 discontinuities in U!!\n     - Max bend angle = 20.000 degrees\n";
  std::string const smoothedU = "Smoothed B-spline Surface (deg = 3) at 1 large G1 discontinuities in U!!\n";
  std::string const smoothedV = "Smoothed B-spline Surface (deg = 3) at 2 large G1 discontinuities in V!!\n";
  enum Kind
  {
    Thirty,
    Creased,
    Bilinear
  };
  struct Case
  {
    char const* what;
    Kind kind;
    int options;
    std::vector<Interval> uLimits; // of the results, in order
    bool keepsShape;
    std::vector<std::string> info; // starts expected once each
    int smoothedTexts;
    std::vector<std::string> warnings;
  };
  Case const cases[] = {
      {"30 degrees under 2",
       Thirty,
       2,
       {{0, 2}},
       true,
       {},
       0,
       {"B-spline Surface (deg = 3) still contains 1 large G1 discontinuities in U!!\n     - Max bend angle = 30.000 "
        "degrees\n"}},
      {"creased under 2", Creased, 2, {{0, 2}}, true, {}, 0,
       {"B-spline Surface (deg = 3) still contains 1 large G1 discontinuities in U!!\n     - Max bend angle = 45.000 "
        "degrees\n",
        "B-spline Surface (deg = 3) still contains 2 large G1 discontinuities in V!!\n     - Max bend angle = 30.000 "
        "degrees\n"}},
      {"creased under 8", Creased, 8, {{0, 2}}, false, {smoothedU, smoothedV}, 2, {}},
      {"bilinear under 2", Bilinear, 2, {{0, 3}}, true, {}, 0, {bilinearStill}},
      {"bilinear under 8", Bilinear, 8, {{0, 3}}, true, {}, 0, {bilinearStill}},
      {"bilinear under 4",
       Bilinear,
       4,
       {{0, 2}, {2, 3}},
       true,
       {"Split B-spline Surface (deg = 1) at 1 large G1 discontinuities in U!!\n     - Max bend angle = 20.000 degrees\n"},
       0,
       {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    messages.Forget();
    BSplineSurface* const made = c.kind == Thirty    ? ThirtyDegreeCrease()
                                 : c.kind == Creased ? CreasedBicubic()
                                                     : FoldedBilinear();
    Scene scene(made, {0.2, 0.3}, {1.9, 0.8});
    EXPECT_EQ(scene.Repair(c.options), Error::No_errors);
    ASSERT_EQ(scene.results.size(), c.uLimits.size());
    for (std::size_t k = 0; k < c.uLimits.size(); ++k)
    {
      SCOPED_TRACE(k);
      BSplineSurface const* const result = BSplineSurface::Downcast(scene.Result(k));
      ASSERT_NE(result, nullptr);
      IntervalVector2D limits;
      EXPECT_EQ(result->Inquire_Limits(limits), Error::No_errors);
      EXPECT_NEAR(limits.U().Min(), c.uLimits[k].Min(), 1e-12);
      EXPECT_NEAR(limits.U().Max(), c.uLimits[k].Max(), 1e-12);
      // A smoothed surface moves off the crease; any other keeps the shape.
      Vector2D const middle = limits.Midpoint();
      Vector3D p, q;
      EXPECT_EQ(result->Evaluate(middle, p), Error::No_errors);
      EXPECT_EQ(scene.surface->Evaluate(middle, q), Error::No_errors);
      if (c.keepsShape)
      {
        EXPECT_LE(p.Distance(q), 1e-12);
      }
      else
      {
        EXPECT_GT(p.Distance(q), 1e-3);
      }
      int creases = -1;
      EXPECT_EQ(result->bsplineData.Inquire_C1Discontinuities(0, 10.0, nullptr, &creases, nullptr), Error::No_errors);
      EXPECT_EQ(creases, c.warnings.empty() ? 0 : 1);
    }
    scene.ExpectCurveWithSameParameters();
    std::vector<std::string> const info = messages.Texts("info");
    for (std::string const& start : c.info)
      EXPECT_EQ(Count(info, start), 1) << start;
    EXPECT_EQ(Count(info, "Smoothed "), c.smoothedTexts);
    EXPECT_EQ(messages.Texts("warning"), c.warnings);
    scene.ExpectInputUnchanged();
  }
}

// An extrusion of a profile with a corner has a crease in u: C1 treatment converts it
// without option 1, then conditions the B-spline form.
TEST_F(SurfaceRepairTest, ASurfaceWithACreaseIsConvertedWhenC1TreatmentIsAsked)
{
  // The extrusion binds its profile.
  RQ::Extrusion* extrusion = nullptr;
  ASSERT_EQ(RQ::Extrusion::Create(RQTest::KinkedCubic(30.0), Vector3D(0, 0, 2), &extrusion), Error::No_errors);
  Scene scene(extrusion, {0.5, 0.2}, {1.5, 0.7});
  EXPECT_EQ(scene.Repair(2), Error::No_errors);
  std::vector<std::string> const info = messages.Texts("info");
  EXPECT_EQ(Count(info, std::string("Converting ") + extrusion->Inquire_Description() +
                            " with C1 discontinuities to BSplineSurface!\n"),
            1);
  ASSERT_EQ(scene.results.size(), 1u);
  ASSERT_NE(BSplineSurface::Downcast(scene.Result(0)), nullptr);
  ASSERT_EQ(scene.mapped.size(), 1u);
  EXPECT_TRUE(scene.mapped[0]->Inquire_OnSurface(scene.Result(0)));
  EXPECT_LE(RQTest::MaxDistanceAtSameParameters(scene.mapped[0].get(), scene.curve.get()), tol);
  EXPECT_EQ(Count(messages.Texts("warning"), std::string(scene.Result(0)->Inquire_Description()) +
                                                 " (deg = 3) still contains 1 large G1 discontinuities in U!!\n"),
            1);
  scene.ExpectInputUnchanged();
}

// A surface curve that is not a parameter-space curve comes back as one on the result,
// through the same parameters, with its attributes.
TEST_F(SurfaceRepairTest, OtherSurfaceCurvesAreCarriedOverAsParameterSpaceCurves)
{
  for (int options : {2, 4})
  {
    SCOPED_TRACE(options);
    RQ::BindingEntityReference<Surface> surface(CreasedBicubic());
    RQ::IsoparameterCurve* made = nullptr;
    Interval const range(0.5, 2.5);
    ASSERT_EQ(surface->Create_IsoparameterCurve(0, 0.5, &range, &made), Error::No_errors);
    Owned<RQ::IsoparameterCurve> const iso(made);
    EntityList<SurfaceCurve> input;
    input.Append(made);
    RQTest::CopyCounter copies;
    copies.Follow(made);
    EntityList<Surface> surfaces;
    EntityList<SurfaceCurve> curves;
    EXPECT_EQ(SurfaceRepair::Repair(surface.Get(), nullptr, &input, options, &surfaces, &curves), Error::No_errors);
    std::vector<RQ::BindingEntityReference<Surface>> results;
    for (int i = 0; i < surfaces.Size(); ++i)
      results.emplace_back(surfaces[i]);
    ASSERT_EQ(curves.Size(), 1);
    Owned<SurfaceCurve> const mapped(curves[0]);
    ASSERT_EQ(results.size(), options == 4 ? 6u : 1u);
    ASSERT_NE(PSpaceCurve::Downcast(mapped.get()), nullptr);
    // The curve's attributes follow it through the copy on the working surface.
    EXPECT_NE(mapped->Inquire_FirstAttribute(RQTest::ProbeAttribute::Singleton_AttributeRegistry()), nullptr);
    EXPECT_EQ(copies.plain, 0);
    EXPECT_TRUE(mapped->Inquire_OnSurface(results[0].Get()));
    for (double t : {0.5, 1.0, 1.7, 2.5})
    {
      Vector2D uv;
      EXPECT_EQ(mapped->Evaluate_SurfaceParameter(results[0].Get(), t, uv), Error::No_errors);
      EXPECT_NEAR(uv.U(), 0.5, 1e-12) << t;
      EXPECT_NEAR(uv.V(), t, 1e-12) << t;
    }
    EXPECT_TRUE(iso->Inquire_OnSurface(surface.Get()));
    EXPECT_EQ(RQTest::LimitsOf(iso.get()), range);
  }
}

// The input curve's attributes follow it onto its mapped curve, by derived copy events,
// whether the surface was converted, conditioned, smoothed or split into patches (where
// the curve is mapped onto the conditioned surface and moved onto the first patch).
TEST_F(SurfaceRepairTest, TheInputCurvesAttributesFollowItToTheMappedCurve)
{
  struct Case
  {
    char const* what;
    Surface* (*make)();
    int options;
    std::size_t surfaces;
  };
  Case const cases[] = {
      {"plane converted", [] { return MakePlane(); }, 1, 1},
      {"creased bicubic conditioned", [] { return static_cast<Surface*>(CreasedBicubic()); }, 2, 1},
      {"creased bicubic smoothed", [] { return static_cast<Surface*>(CreasedBicubic()); }, 8, 1},
      {"creased bicubic split", [] { return static_cast<Surface*>(CreasedBicubic()); }, 4, 6},
      {"bilinear split", [] { return static_cast<Surface*>(FoldedBilinear()); }, 4, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Scene scene(c.make(), {0.2, 0.5}, {1.8, 0.9});
    RQTest::CopyCounter copies;
    copies.Follow(scene.curve.get());
    EXPECT_EQ(scene.Repair(c.options), Error::No_errors);
    ASSERT_EQ(scene.results.size(), c.surfaces);
    ASSERT_EQ(scene.mapped.size(), 1u);
    EXPECT_NE(scene.mapped[0]->Inquire_FirstAttribute(RQTest::ProbeAttribute::Singleton_AttributeRegistry()), nullptr);
    EXPECT_GE(copies.derived, 1);
    EXPECT_EQ(copies.plain, 0);
    scene.ExpectInputUnchanged();
  }
}

namespace
{

// Curve repair whose first call fails (as for a curve that cannot be conditioned) and
// whose later calls are the real repair.
int repairCalls = 0;
Error FirstRepairFails(RQ::Curve const* curve, int options, EntityList<RQ::Curve>* curves)
{
  if (repairCalls++ == 0)
  {
    curves->Clear();
    return Error::Invalid_specification;
  }
  return CurveRepair::Repair(curve, options, curves);
}

} // namespace

// A conversion that delivers its surface but cannot carry the first of two curves over:
// without C1 treatment the converted surface is the result, with the second curve on it
// and an empty place for the first; when C1 treatment replaces the converted surface, the
// conversion's curves go with it rather than being handed out on a surface that is gone.
TEST_F(SurfaceRepairTest, TheCurvesOfAReplacedConversionAreNotHandedOut)
{
  static RQ::CurveRepairServices table;
  table.Repair = FirstRepairFails;
  table.BSplineCurves_Create_BSplineCurve = CurveRepair::BSplineCurves_Create_BSplineCurve;
  table.IsoparameterCurve_Inquire_SeamCurve = SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve;
  struct Reinstall
  {
    ~Reinstall() { OperationsServices::Install(); }
  } const reinstall;
  RQ::CurveRepairServices::Install(&table);
  struct Case
  {
    char const* what;
    int options;
    std::size_t mapped;
  };
  for (Case const& c : {Case{"converted only", 1, 2}, Case{"converted and conditioned", 3, 0}})
  {
    SCOPED_TRACE(c.what);
    repairCalls = 0;
    RQ::Extrusion* extrusion = nullptr;
    ASSERT_EQ(RQ::Extrusion::Create(RQTest::KinkedCubic(30.0), Vector3D(0, 0, 2), &extrusion), Error::No_errors);
    Scene scene(extrusion, {0.5, 0.2}, {1.5, 0.7});
    PSpaceCurve* made = nullptr;
    ASSERT_EQ(PSpaceCurve::Create_Linear(extrusion, {0.2, 0.1}, {1.7, 0.9}, &made), Error::No_errors);
    Owned<PSpaceCurve> const second(made);
    scene.input.Append(made);
    EXPECT_EQ(scene.Repair(c.options), Error::Invalid_specification);
    EXPECT_EQ(repairCalls, 2);
    ASSERT_EQ(scene.results.size(), 1u);
    ASSERT_NE(BSplineSurface::Downcast(scene.Result(0)), nullptr);
    ASSERT_EQ(scene.mapped.size(), c.mapped);
    if (c.mapped == 2)
    {
      EXPECT_EQ(scene.mapped[0], nullptr);
      ASSERT_NE(scene.mapped[1], nullptr);
      EXPECT_TRUE(scene.mapped[1]->Inquire_OnSurface(scene.Result(0)));
      EXPECT_LE(RQTest::MaxDistanceAtSameParameters(scene.mapped[1].get(), second.get()), tol);
    }
    scene.ExpectInputUnchanged();
    EXPECT_TRUE(second->Inquire_OnSurface(extrusion));
  }
}
