// Conversion of analytic surfaces into B-spline surfaces with the curves on them: copies on
// a plane and an exact extrusion, the dedicated map of a surface of revolution over its
// limits and over a sub-box, the normal projection on the elementary surfaces, a kinked
// curve split and joined again, a projection that falls apart, and a call without curves.
// The curve repair belongs to the operations layer, so these tests run with it installed.
#include "rq/surfaces/ImplicitSurfaceConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/CurveRepairServices.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Revolution.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::EntityList;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector3D;
using ISC = RQ::ImplicitSurfaceConverter;

namespace
{

double const tol = RQ::Tolerance::LargeSamePoint_;
char const* const projectionText =
    "ImplicitSurfaceConverter::ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace:  Using projection for "
    "unsupported surface (";

// One conversion: the surface held for the test, the curves on it and what the conversion
// made. Members leave in reverse order: curves first, then the surfaces they bind.
struct Scene
{
  RQ::BindingEntityReference<Surface> surface;
  RQ::BindingEntityReference<Surface> bspline;
  std::vector<RQTest::Owned<SurfaceCurve>> curves;
  std::vector<RQTest::Owned<SurfaceCurve>> mapped;
  EntityList<SurfaceCurve> input;

  explicit Scene(Surface* made) { surface = made; }

  // A parameter-space curve on the surface through the (u, v) points, of the degree, with
  // a clamped uniform knot vector.
  PSpaceCurve* Add(int degree, std::vector<std::pair<double, double>> const& uv)
  {
    std::vector<double> values;
    for (auto const& p : uv)
    {
      values.push_back(p.first);
      values.push_back(p.second);
    }
    int const n = static_cast<int>(uv.size());
    std::vector<double> knots(degree, 0.0);
    for (int k = 0; k <= n - degree; ++k)
      knots.push_back(k);
    knots.insert(knots.end(), degree, static_cast<double>(n - degree));
    RQ::BSplineCurve* const spline = RQTest::NewCurve(degree, knots, values, 2, false, false, true);
    PSpaceCurve* curve = nullptr;
    EXPECT_EQ(PSpaceCurve::Create(spline, surface.Get(), &curve), Error::No_errors);
    curves.emplace_back(curve);
    input.Append(curve);
    return curve;
  }

  Error Convert(IntervalVector2D const* box)
  {
    RQ::BSplineSurface* made = nullptr;
    EntityList<SurfaceCurve> out;
    Error const error = ISC::ImplicitSurface_Create_BSplineSurface(surface.Get(), box, &input, &made, &out);
    bspline = made;
    for (SurfaceCurve* curve : out)
      mapped.emplace_back(curve);
    return error;
  }
};

IntervalVector2D Box(double u0, double u1, double v0, double v1)
{
  return IntervalVector2D(Interval(u0, u1), Interval(v0, v1));
}

// The largest distance from `count` points of `from`, evenly over its limits, to `to`.
double LargestDistance(RQ::Curve const* from, RQ::Curve const* to, int count = 200)
{
  Interval limits = Interval::Invalid();
  from->Inquire_Limits(limits);
  double largest = 0.0;
  for (int i = 0; i <= count; ++i)
  {
    Vector3D point;
    from->Evaluate(limits.Interpolate(static_cast<double>(i) / count), point);
    RQ::IsectProjPoint found;
    EXPECT_EQ(to->Compute_CoordMinimumDistance(point, nullptr, nullptr, &found), Error::No_errors);
    largest = std::max(largest, found.distance);
  }
  return largest;
}

// Every mapped curve is a parameter-space curve on the B-spline surface that follows its
// original both ways within the tolerance.
void ExpectFollow(Scene const& scene)
{
  ASSERT_EQ(scene.mapped.size(), scene.curves.size());
  for (std::size_t k = 0; k < scene.curves.size(); ++k)
  {
    SCOPED_TRACE("curve " + std::to_string(k));
    PSpaceCurve const* const mapped = PSpaceCurve::Downcast(scene.mapped[k].get());
    ASSERT_NE(mapped, nullptr);
    EXPECT_NE(mapped->Inquire_PSpaceBSplineCurve(scene.bspline.Get()), nullptr);
    EXPECT_LE(LargestDistance(scene.curves[k].get(), mapped), tol + RQ::Tolerance::SamePoint_);
    EXPECT_LE(LargestDistance(mapped, scene.curves[k].get()), tol + RQ::Tolerance::SamePoint_);
  }
}

std::vector<double> ControlPoints(RQ::BSplineCurve const* curve)
{
  std::vector<double> values;
  RQ::BSpline const& data = curve->bsplineData;
  for (int i = 0; i < data.numControlPoints[0]; ++i)
  {
    double p[4] = {0, 0, 0, 0};
    data.Inquire_ControlPoint(i, 0, p);
    values.insert(values.end(), p, p + data.numCoordinates);
  }
  for (int k = 0; k < data.numKnots[0]; ++k)
    values.push_back(data.knots[0][k]);
  return values;
}

int Count(std::vector<std::string> const& texts, std::string const& start)
{
  return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&start](std::string const& text) {
    return text.compare(0, start.size(), start) == 0;
  }));
}

class ImplicitSurfaceConverterTest : public testing::Test
{
protected:
  void SetUp() override
  {
    RQ::BSplineServices::Install();
    OperationsServices::Install();
  }
  RQTest::RecordingErrorHandler messages;
};

Surface* MakePlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Frame(), &plane), Error::No_errors);
  return plane;
}

// The torus-like surface of a circle of radius 1 about (5, 0, 0) in the xz-plane turned
// about the z axis.
Surface* MakeRevolution()
{
  RQ::Circle* profile = nullptr;
  EXPECT_EQ(RQ::Circle::Create(Vector3D(5, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 0, 0), 1.0, &profile),
            Error::No_errors);
  RQ::Revolution* revolution = nullptr;
  EXPECT_EQ(RQ::Revolution::Create(profile, Vector3D(0, 0, 0), Vector3D(0, 0, 1), &revolution), Error::No_errors);
  return revolution;
}

// Copying keeps the curves' parameter values exactly.
TEST_F(ImplicitSurfaceConverterTest, PlaneCopiesTheParameterSpaceCurves)
{
  Scene scene(MakePlane());
  scene.Add(3, {{-5, -5}, {-2, 4}, {3, -1}, {6, 5}});
  scene.Add(1, {{0, 0}, {8, 2}});
  IntervalVector2D const box = Box(-10, 10, -10, 10);
  ASSERT_EQ(scene.Convert(&box), Error::No_errors);
  ASSERT_NE(scene.bspline.Get(), nullptr);
  ExpectFollow(scene);
  for (std::size_t k = 0; k < scene.curves.size(); ++k)
  {
    RQ::BSplineCurve const* const before =
        static_cast<PSpaceCurve*>(scene.curves[k].get())->Inquire_PSpaceBSplineCurve(scene.surface.Get());
    RQ::BSplineCurve const* const after =
        static_cast<PSpaceCurve*>(scene.mapped[k].get())->Inquire_PSpaceBSplineCurve(scene.bspline.Get());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(ControlPoints(after), ControlPoints(before));
  }
  std::vector<std::string> const info = messages.Texts("info");
  std::string const about = std::string("About to map 2 ") + scene.surface.Get()->Inquire_Description() +
                            " SurfaceCurves to new " + scene.bspline.Get()->Inquire_Description() +
                            " parameter space!\n";
  EXPECT_EQ(Count(info, about), 1);
  EXPECT_EQ(Count(info, projectionText), 0);
}

// An extrusion of a line is exact with its own parameters: the curves are copied.
TEST_F(ImplicitSurfaceConverterTest, ExactExtrusionCopiesItsCurves)
{
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(10, 0, 0), 0.0, &line), Error::No_errors);
  RQ::Extrusion* extrusion = nullptr;
  ASSERT_EQ(RQ::Extrusion::Create(line, Vector3D(0, 2, 5), &extrusion), Error::No_errors);
  Scene scene(extrusion);
  scene.Add(3, {{1, 0.1}, {3, 0.9}, {6, 0.2}, {9, 0.8}});
  ASSERT_EQ(scene.Convert(nullptr), Error::No_errors);
  ExpectFollow(scene);
  RQ::BSplineCurve const* const after =
      static_cast<PSpaceCurve*>(scene.mapped[0].get())->Inquire_PSpaceBSplineCurve(scene.bspline.Get());
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(ControlPoints(after),
            ControlPoints(static_cast<PSpaceCurve*>(scene.curves[0].get())->Inquire_PSpaceBSplineCurve(extrusion)));
  EXPECT_EQ(Count(messages.Texts("info"), projectionText), 0);
}

// The revolution's copy is never of the same parameters: its curves go through its own
// map, over the whole surface and over a box narrower than the profile and the angles.
TEST_F(ImplicitSurfaceConverterTest, RevolutionMapsItsCurvesOntoCopiesOverItsLimitsAndASubBox)
{
  struct Case
  {
    char const* name;
    bool boxed;
    IntervalVector2D box;
  };
  Case const cases[] = {
      {"full limits", false, Box(0, 360, 0, 360)},
      {"sub-box", true, Box(30, 200, 20, 250)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    messages.Forget();
    Scene scene(MakeRevolution());
    scene.Add(3, {{40, 30}, {90, 120}, {150, 60}, {190, 240}});
    scene.Add(1, {{60, 25}, {60, 245}});
    scene.Add(2, {{35, 200}, {120, 100}, {195, 200}});
    ASSERT_EQ(scene.Convert(c.boxed ? &c.box : nullptr), Error::No_errors);
    ExpectFollow(scene);
    EXPECT_EQ(Count(messages.Texts("info"), projectionText), 0);
  }
}

// A curve given in the parameters of a twin of the revolution lies on it but is no curve
// of the revolution's own parameter space: the map gives none and the normal projection
// carries it.
TEST_F(ImplicitSurfaceConverterTest, RevolutionProjectsACurveItsMapGivesNoneFor)
{
  RQ::BindingEntityReference<Surface> twin(MakeRevolution());
  Scene scene(MakeRevolution());
  scene.Add(3, {{40, 30}, {90, 120}, {150, 60}, {190, 240}});
  RQ::BSplineCurve* const spline = RQTest::NewCurve(1, {0, 0, 1, 1}, {60, 25, 70, 245}, 2, false, false, true);
  PSpaceCurve* onTwin = nullptr;
  ASSERT_EQ(PSpaceCurve::Create(spline, twin.Get(), &onTwin), Error::No_errors);
  scene.curves.emplace_back(onTwin);
  scene.input.Append(onTwin);
  ASSERT_EQ(scene.Convert(nullptr), Error::No_errors);
  ExpectFollow(scene);
  std::string const text = std::string(projectionText) + scene.surface.Get()->Inquire_Description() + ")\n";
  EXPECT_EQ(Count(messages.Texts("info"), text), 1);
}

// Curves that are not parameter-space curves go through their parameter-space copy on the
// surface: isoparameter curves of a revolution in both directions, over a sub-box.
TEST_F(ImplicitSurfaceConverterTest, IsoparameterCurvesAreMappedThroughTheirParameterSpaceCopies)
{
  Scene scene(MakeRevolution());
  Interval const alongU(40, 190);
  Interval const alongV(30, 240);
  RQ::IsoparameterCurve* heldV = nullptr;
  RQ::IsoparameterCurve* heldU = nullptr;
  ASSERT_EQ(scene.surface.Get()->Create_IsoparameterCurve(Surface::iV, 100.0, &alongU, &heldV), Error::No_errors);
  ASSERT_EQ(scene.surface.Get()->Create_IsoparameterCurve(Surface::iU, 120.0, &alongV, &heldU), Error::No_errors);
  for (RQ::IsoparameterCurve* curve : {heldV, heldU})
  {
    scene.curves.emplace_back(curve);
    scene.input.Append(curve);
  }
  IntervalVector2D const box = Box(30, 200, 20, 250);
  ASSERT_EQ(scene.Convert(&box), Error::No_errors);
  ExpectFollow(scene);
  EXPECT_EQ(Count(messages.Texts("info"), projectionText), 0);
}

// An extrusion of a circle is not of the same parameters in u: its own map carries the
// curves, also onto a copy over a box narrower than the circle and the sweep.
TEST_F(ImplicitSurfaceConverterTest, ExtrusionOfACircleMapsItsCurvesOverASubBox)
{
  IntervalVector2D const box = Box(30, 200, 0.2, 0.9);
  for (IntervalVector2D const* limits : {static_cast<IntervalVector2D const*>(nullptr), &box})
  {
    SCOPED_TRACE(limits ? "sub-box" : "own limits");
    messages.Forget();
    RQ::Circle* circle = nullptr;
    ASSERT_EQ(RQ::Circle::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 3.0, &circle),
              Error::No_errors);
    RQ::Extrusion* extrusion = nullptr;
    ASSERT_EQ(RQ::Extrusion::Create(circle, Vector3D(0, 0, 4), &extrusion), Error::No_errors);
    Scene scene(extrusion);
    scene.Add(3, {{40, 0.3}, {90, 0.8}, {150, 0.25}, {190, 0.85}});
    scene.Add(1, {{120, 0.21}, {120, 0.89}});
    ASSERT_EQ(scene.Convert(limits), Error::No_errors);
    ExpectFollow(scene);
    EXPECT_EQ(Count(messages.Texts("info"), projectionText), 0);
  }
}

// Cone, cylinder, sphere and torus copies keep no parameterization: each curve piece is
// projected, with one message each.
TEST_F(ImplicitSurfaceConverterTest, ElementarySurfacesProjectEachCurve)
{
  struct Case
  {
    char const* name;
    std::function<Surface*()> make;
    IntervalVector2D box;
  };
  Case const cases[] = {
      {"cone",
       [] {
         RQ::Cone* s = nullptr;
         EXPECT_EQ(RQ::Cone::Create(Frame(), 3.0, 20.0, &s), Error::No_errors);
         return s;
       },
       Box(0, 360, 0, 4)},
      {"cylinder",
       [] {
         RQ::Cylinder* s = nullptr;
         EXPECT_EQ(RQ::Cylinder::Create(Frame(), 2.0, &s), Error::No_errors);
         return s;
       },
       Box(0, 360, -3, 3)},
      {"sphere",
       [] {
         RQ::Sphere* s = nullptr;
         EXPECT_EQ(RQ::Sphere::Create(Frame(), 4.0, &s), Error::No_errors);
         return s;
       },
       Box(0, 360, -90, 90)},
      {"torus",
       [] {
         RQ::Torus* s = nullptr;
         EXPECT_EQ(RQ::Torus::Create(Frame(), 5.0, 1.5, &s), Error::No_errors);
         return s;
       },
       Box(0, 360, 0, 360)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    messages.Forget();
    Scene scene(c.make());
    IntervalVector2D limits = c.box;
    bool const sphere = std::string(c.name) == "sphere";
    double const v0 = limits.V().Interpolate(sphere ? 0.3 : 0.2);
    double const v1 = limits.V().Interpolate(sphere ? 0.7 : 0.8);
    scene.Add(3, {{20, v0}, {80, v1}, {150, v0}, {200, v1}});
    scene.Add(1, {{250, v0}, {330, v1}});
    ASSERT_EQ(scene.Convert(&c.box), Error::No_errors);
    ExpectFollow(scene);
    std::string const text = std::string(projectionText) + scene.surface.Get()->Inquire_Description() + ")\n";
    EXPECT_EQ(Count(messages.Texts("info"), text), 2);
  }
}

// A curve with a corner is mapped piece by piece and comes back as one curve through the
// corner.
TEST_F(ImplicitSurfaceConverterTest, KinkedCurveIsSplitMappedAndJoined)
{
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(Frame(), 2.0, &cylinder), Error::No_errors);
  Scene scene(cylinder);
  scene.Add(1, {{40, -2}, {45, 2}, {50, -2}});
  IntervalVector2D const box = Box(0, 360, -3, 3);
  ASSERT_EQ(scene.Convert(&box), Error::No_errors);
  ExpectFollow(scene);
  std::string const text = std::string(projectionText) + cylinder->Inquire_Description() + ")\n";
  EXPECT_EQ(Count(messages.Texts("info"), text), 2);
  Vector3D corner;
  ASSERT_EQ(cylinder->Evaluate(RQ::Vector2D(45, 2), corner), Error::No_errors);
  RQ::IsectProjPoint found;
  ASSERT_EQ(scene.mapped[0]->Compute_CoordMinimumDistance(corner, nullptr, nullptr, &found), Error::No_errors);
  EXPECT_LE(found.distance, tol);
}

// A normal projection that gives two curves for the marked curve (the one starting at
// u = 100 or more): stands in for a projection that falls apart.
RQ::CurveProjectionServices const* realServices = nullptr;
Error FallingApartProjection(Surface const* surface, RQ::Curve const* curve, double tolerance,
                             EntityList<PSpaceCurve>* result)
{
  Error const error = realServices->NormalProject_Curve(surface, curve, tolerance, result);
  Vector3D start;
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  curve->Evaluate(limits.Min(), start);
  if (error != Error::No_errors || !(start.Y() < -1.0))
    return error;
  EntityList<PSpaceCurve> again;
  Error const second = realServices->NormalProject_Curve(surface, curve, tolerance, &again);
  for (PSpaceCurve* extra : again)
    result->Append(extra);
  return second;
}

TEST_F(ImplicitSurfaceConverterTest, CurveWhoseProjectionFallsApartLeavesANullEntry)
{
  realServices = RQ::CurveProjectionServices::Inquire();
  ASSERT_NE(realServices, nullptr);
  static RQ::CurveProjectionServices patched;
  patched = *realServices;
  patched.NormalProject_Curve = &FallingApartProjection;
  struct Restore
  {
    ~Restore() { RQ::CurveProjectionServices::Install(realServices); }
  } const restore;
  RQ::CurveProjectionServices::Install(&patched);

  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(Frame(), 2.0, &cylinder), Error::No_errors);
  Scene scene(cylinder);
  scene.Add(3, {{20, -2}, {40, 1}, {60, -1}, {80, 2}});
  scene.Add(1, {{230, -2}, {260, 2}}); // starts at y < -1: falls apart
  scene.Add(1, {{340, -2}, {355, 2}});
  IntervalVector2D const box = Box(0, 360, -3, 3);
  EXPECT_EQ(scene.Convert(&box), Error::Inconsistent_projection);
  ASSERT_EQ(scene.mapped.size(), 3u);
  EXPECT_EQ(scene.mapped[1].get(), nullptr);
  for (std::size_t k : {0u, 2u})
  {
    SCOPED_TRACE("curve " + std::to_string(k));
    ASSERT_NE(scene.mapped[k].get(), nullptr);
    EXPECT_LE(LargestDistance(scene.curves[k].get(), scene.mapped[k].get()), tol + RQ::Tolerance::SamePoint_);
  }
  // The input curves are the caller's and stay on their surface.
  EXPECT_NE(static_cast<PSpaceCurve*>(scene.curves[1].get())->Inquire_PSpaceBSplineCurve(cylinder), nullptr);
}

// Without the curve repair no curve can be cut into pieces: every entry is null with the
// missing report, and the B-spline surface still comes.
TEST_F(ImplicitSurfaceConverterTest, WithoutCurveRepairEveryCurveFailsAndTheSurfaceStays)
{
  struct Reinstall
  {
    ~Reinstall() { OperationsServices::Install(); }
  } const reinstall;
  RQ::CurveRepairServices::Install(nullptr);
  Scene scene(MakePlane());
  scene.Add(3, {{-5, -5}, {-2, 4}, {3, -1}, {6, 5}});
  scene.Add(1, {{0, 0}, {8, 2}});
  IntervalVector2D const box = Box(-10, 10, -10, 10);
  EXPECT_EQ(scene.Convert(&box), Error::Missing_callback);
  EXPECT_NE(scene.bspline.Get(), nullptr);
  ASSERT_EQ(scene.mapped.size(), 2u);
  EXPECT_EQ(scene.mapped[0].get(), nullptr);
  EXPECT_EQ(scene.mapped[1].get(), nullptr);
  EXPECT_EQ(Count(messages.Texts("error"), "CurveRepair::Repair:  Curve repair services are not installed!\n"), 2);
}

// Without curves the surface comes alone and the output list keeps what it held.
TEST_F(ImplicitSurfaceConverterTest, NoCurvesGiveTheSurfaceAloneAndLeaveTheList)
{
  RQ::BindingEntityReference<Surface> plane(MakePlane());
  IntervalVector2D const box = Box(-1, 1, -1, 1);
  EntityList<SurfaceCurve> const empty;
  for (EntityList<SurfaceCurve> const* curves : {static_cast<EntityList<SurfaceCurve> const*>(nullptr), &empty})
  {
    SCOPED_TRACE(curves ? "empty list" : "no list");
    messages.Forget();
    EntityList<SurfaceCurve> out;
    SurfaceCurve* const sentinel = reinterpret_cast<SurfaceCurve*>(&out);
    out.Append(sentinel);
    RQ::BSplineSurface* made = nullptr;
    EXPECT_EQ(ISC::ImplicitSurface_Create_BSplineSurface(plane.Get(), &box, curves, &made, &out), Error::No_errors);
    RQ::BindingEntityReference<Surface> hold(made);
    ASSERT_NE(made, nullptr);
    if (curves)
      EXPECT_TRUE(out.IsEmpty());
    else
    {
      ASSERT_EQ(out.Size(), 1);
      EXPECT_EQ(out[0], sentinel);
    }
    EXPECT_EQ(Count(messages.Texts("info"), "About to map"), 0);
  }
}

} // namespace
