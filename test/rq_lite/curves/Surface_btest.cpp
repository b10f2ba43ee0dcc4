// The surface interface's defaults on the closed-form test patches: poles, closure,
// periodicity and discontinuity codes, normals at singular and non-regular points, path
// and average lengths, extension and the B-spline copy without the B-spline layer; the
// normal projection of curves through the curve projection table.
#include "rq/curves/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestCurves.h"
#include "TestSurfaces.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/object/EntityList.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Shape;
using RQTest::TestPatch;

namespace
{

constexpr double PI = 3.141592653589793;

IntervalVector2D const Unit(0, 1, 0, 1);
IntervalVector2D const ConeBox(0, 1, 0, 2 * PI);
IntervalVector2D const SphereBox(0, 2 * PI, -PI / 2, PI / 2);
IntervalVector2D const CylinderBox(0, 360, 0, 5);

bool StartsWith(std::string const& text, std::string const& head)
{
  return text.compare(0, head.size(), head) == 0;
}

} // namespace

TEST(Surface, ClassAndParameterBox)
{
  auto patch = TestPatch::Make(Shape::Flat, Unit);
  EXPECT_STREQ(RQ::Surface::Static_ClassID().Inquire_Description(), "Surface");
  EXPECT_TRUE(patch->Is_InClassID(RQ::Surface::Static_ClassID()));
  EXPECT_TRUE(patch->Is_InClassID(RQ::Geometry::Static_ClassID()));
  EXPECT_FALSE(patch->Is_InClassID(RQ::Curve::Static_ClassID()));
  EXPECT_EQ(RQ::Surface::Downcast(patch.get()), patch.get());
  EXPECT_EQ(patch->Inquire_ParameterDimension(), 2);
  IntervalVector2D box;
  EXPECT_EQ(patch->Inquire_ParameterBox(box), Error::No_errors);
  EXPECT_EQ(box.V(), Interval(0, 1));
  EXPECT_EQ(patch->Inquire_Tolerance(), 0.0);
}

TEST(Surface, PolesClosureAndPeriods)
{
  struct Case
  {
    char const* name;
    Shape shape;
    IntervalVector2D box;
    bool poles, pole0, pole1;
    int dir;
    bool closedU, closedV, periodicU, periodicV;
    int ordersU, ordersV;
  };
  Case const cases[] = {
      {"flat", Shape::Flat, Unit, false, false, false, 0, false, false, false, false, -1, -1},
      {"cone: u-low edge collapsed", Shape::Cone, ConeBox, true, true, false, 0, false, true, false,
       true, -1, 1},
      {"sphere: poles on both v edges", Shape::Sphere, SphereBox, true, true, true, 1, true, false,
       true, false, 1, -1},
      {"cylinder in degrees", Shape::Cylinder, CylinderBox, false, false, false, 0, true, false,
       true, false, 1, -1},
      {"folded: closed, not periodic", Shape::Folded, Unit, false, false, false, 0, true, false,
       false, false, 0, -1},
      {"pinched: middle line collapsed", Shape::Pinched, Unit, false, false, false, 0, false,
       false, false, false, -1, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto patch = TestPatch::Make(c.shape, c.box, 10.0);
    bool pole0 = !c.pole0, pole1 = !c.pole1;
    unsigned char dir = 7;
    EXPECT_EQ(patch->Inquire_Poles(&pole0, &pole1, &dir), c.poles);
    EXPECT_EQ(pole0, c.pole0);
    EXPECT_EQ(pole1, c.pole1);
    EXPECT_EQ(int(dir), c.dir);
    EXPECT_EQ(patch->Inquire_Closed(RQ::Surface::iU), c.closedU);
    EXPECT_EQ(patch->Inquire_Closed(RQ::Surface::iV), c.closedV);
    // The period is answered with and without a place for it.
    EXPECT_EQ(patch->Inquire_Periodic(RQ::Surface::iU, nullptr), c.periodicU);
    Interval period(5, 6);
    EXPECT_EQ(patch->Inquire_Periodic(RQ::Surface::iV, &period), c.periodicV);
    EXPECT_EQ(period, c.periodicV ? c.box.V() : Interval(1, 0));
    RQ::Array<double> parameters;
    RQ::Array<int> orders;
    patch->Inquire_Discontinuities(RQ::Surface::iU, parameters, &orders);
    ASSERT_EQ(parameters.Size(), 2);
    EXPECT_EQ(parameters[0], c.box.U().Min());
    EXPECT_EQ(parameters[1], c.box.U().Max());
    ASSERT_EQ(orders.Size(), 2);
    EXPECT_EQ(orders[0], c.ordersU);
    EXPECT_EQ(orders[1], c.ordersU);
    patch->Inquire_Discontinuities(RQ::Surface::iV, parameters, &orders);
    EXPECT_EQ(orders[1], c.ordersV);
    patch->Inquire_Discontinuities(RQ::Surface::iV, parameters, nullptr);
    EXPECT_EQ(parameters[1], c.box.V().Max());
  }
}

TEST(Surface, PeriodNeedsMatchingPartials)
{
  // A cylinder cut short of a full turn is neither closed nor periodic.
  auto part = TestPatch::Make(Shape::Cylinder, IntervalVector2D(0, 350, 0, 5), 10.0);
  EXPECT_FALSE(part->Inquire_Closed(RQ::Surface::iU));
  EXPECT_FALSE(part->Inquire_Periodic(RQ::Surface::iU, nullptr));
  // The cone's v edges meet with equal partials except on the pole line; its u ends do
  // not meet.
  auto cone = TestPatch::Make(Shape::Cone, ConeBox);
  Interval period;
  EXPECT_FALSE(cone->Inquire_Periodic(RQ::Surface::iU, &period));
  EXPECT_FALSE(period.Valid());
}

TEST(Surface, NormalsAtSingularAndNonRegularPoints)
{
  struct Case
  {
    char const* name;
    Shape shape;
    IntervalVector2D box;
    double scale;
    Vector2D uv;
    Error code;
    bool unitNormal;
    char const* logged; // the problem text, or null for no log line
  };
  Case const cases[] = {
      {"regular", Shape::Cone, ConeBox, 1, {0.5, 1.0}, Error::No_errors, true, nullptr},
      {"one vanishing partial", Shape::Cone, ConeBox, 1, {0.0, 1.0}, Error::Singular_surface, true,
       nullptr},
      {"sphere pole", Shape::Sphere, SphereBox, 1, {1.0, PI / 2}, Error::Singular_surface, true,
       nullptr},
      {"both partials vanish", Shape::Squares, Unit, 1, {0.0, 0.0}, Error::Bisingular_surface,
       false, "singularity in both parameters"},
      {"partials 0.5 degree apart", Shape::Sheared, Unit, 0.5, {0.5, 0.5},
       Error::Nonregular_surface, true, "partial derivatives that are not linearly independent"},
      {"partials 0.99 degree apart", Shape::Sheared, Unit, 0.99, {0.5, 0.5},
       Error::Nonregular_surface, true, "partial derivatives that are not linearly independent"},
      {"partials 1.01 degree apart", Shape::Sheared, Unit, 1.01, {0.5, 0.5}, Error::No_errors, true,
       nullptr},
      {"parallel partials", Shape::Ridges, Unit, 1, {0.5, 0.0}, Error::Nonregular_surface, false,
       "partial derivatives that are not linearly independent"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto patch = TestPatch::Make(c.shape, c.box, c.scale);
    RQTest::RecordingErrorHandler handler;
    Vector3D S, Su, Sv, N(9, 9, 9);
    EXPECT_EQ(patch->Evaluate_Normal(c.uv, S, Su, Sv, N), c.code);
    EXPECT_NEAR(N.Magnitude(), c.unitNormal ? 1.0 : 0.0, 1e-12);
    if (c.unitNormal)
    {
      // The normal is the normalised Su x Sv of the partials handed back.
      Vector3D cross = Su.CrossProduct(Sv);
      cross.Normalize();
      EXPECT_NEAR(cross.Distance(N), 0.0, 1e-12);
    }
    std::vector<std::string> const errors = handler.Texts("error");
    if (!c.logged)
    {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(StartsWith(errors[0], std::string("Surface::Evaluate_Normal:  Test Patch has ") +
                                          c.logged + "!!\n     :  uv = "))
        << errors[0];
    EXPECT_NE(errors[0].find("\n     :  included angle = "), std::string::npos);
  }
}

TEST(Surface, PartialNearSingularity)
{
  // On the cone's pole line Sv vanishes; the usable v partial comes from a point a little
  // way into the surface and points along the circle there.
  auto cone = TestPatch::Make(Shape::Cone, ConeBox);
  Vector3D partial;
  EXPECT_EQ(cone->Evaluate_Partial_AtSingularity(Vector2D(0.0, PI / 2), RQ::Surface::iV, partial),
            Error::Singular_surface);
  EXPECT_GT(partial.SquaredMagnitude(), RQ::Tolerance::DivideByZero_ * RQ::Tolerance::DivideByZero_);
  EXPECT_NEAR(partial.X() / partial.Magnitude(), -1.0, 1e-9);
  // A usable partial is returned as it is.
  EXPECT_EQ(cone->Evaluate_Partial_AtSingularity(Vector2D(0.5, 0.0), RQ::Surface::iV, partial),
            Error::No_errors);
  EXPECT_NEAR(partial.Y(), 0.5, 1e-15);
  // Where the other partial vanishes too, no direction can be walked.
  auto squares = TestPatch::Make(Shape::Squares, Unit);
  EXPECT_EQ(squares->Evaluate_Partial_AtSingularity(Vector2D(0, 0), RQ::Surface::iU, partial),
            Error::Nonlocalsing_surface);
}

TEST(Surface, PathLengthsAndCurvature)
{
  auto cylinder = TestPatch::Make(Shape::Cylinder, CylinderBox, 10.0);
  double length = -1;
  // Three chords over half a turn: 3 chords of 60 degrees, each of length R.
  EXPECT_EQ(cylinder->Compute_DistanceBetweenParameters(Vector2D(0, 0), Vector2D(180, 0), &length),
            Error::No_errors);
  EXPECT_NEAR(length, 30.0, 1e-12);
  double lengthU = 0, lengthV = 0;
  EXPECT_EQ(cylinder->Compute_AverageLength(nullptr, 1e-6, &lengthU, &lengthV), Error::No_errors);
  EXPECT_NEAR(lengthU, 2 * PI * 10.0, 1e-4);
  EXPECT_NEAR(lengthV, 5.0, 1e-12);
  IntervalVector2D const half(0, 90, 0, 2);
  EXPECT_EQ(cylinder->Compute_AverageLength(&half, 1e-6, &lengthU, &lengthV), Error::No_errors);
  EXPECT_NEAR(lengthU, PI * 5.0, 1e-4);
  EXPECT_NEAR(lengthV, 2.0, 1e-12);

  Vector3D S, Su, Sv, Suu, Suv, Svv, d1, d2;
  double H = 0, K = 1, kmin = 0, kmax = 0;
  EXPECT_EQ(cylinder->Evaluate_Curvature(Vector2D(30, 1), S, Su, Sv, Suu, Suv, Svv, d1, d2, &H, &K,
                                         &kmin, &kmax),
            Error::No_errors);
  EXPECT_NEAR(std::fabs(H), 0.05, 1e-6);
  EXPECT_NEAR(K, 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(kmin) + std::fabs(kmax), 0.1, 1e-6);
  EXPECT_EQ(cylinder->Evaluate_Curvature(Vector2D(30, 1), S, Su, Sv, Suu, Suv, Svv, d1, d2, nullptr,
                                         nullptr, nullptr, nullptr),
            Error::No_errors);
}

TEST(Surface, Extension)
{
  // By default a surface cannot take given limits.
  auto flat = TestPatch::Make(Shape::Flat, Unit);
  bool clipped = true;
  EXPECT_EQ(flat->RQ::Surface::Extend(Unit, false, &clipped), Error::Invalid_entity);
  EXPECT_FALSE(clipped);
  // Extending without a target grows each direction by the model size, in parameter units.
  auto sheet = TestPatch::Make(Shape::Flat, IntervalVector2D(0, 10, 0, 2));
  clipped = true;
  EXPECT_EQ(sheet->Extend(nullptr, nullptr, false, &clipped), Error::No_errors);
  EXPECT_FALSE(clipped);
  ASSERT_EQ(sheet->extendRequests.size(), 1u);
  double const M = RQ::Tolerance::ModelSize_;
  EXPECT_NEAR(sheet->extendRequests[0].U().Min(), -M, 1e-9);
  EXPECT_NEAR(sheet->extendRequests[0].U().Max(), 10 + M, 1e-9);
  EXPECT_NEAR(sheet->extendRequests[0].V().Max(), 2 + M, 1e-9);
  // The growth is a length: on the cylinder, u in degrees, the model size is 360 M / 20 pi
  // degrees around and M along v.
  auto cylinder = TestPatch::Make(Shape::Cylinder, CylinderBox, 10.0);
  EXPECT_EQ(cylinder->Extend(nullptr, nullptr, false, nullptr), Error::No_errors);
  ASSERT_EQ(cylinder->extendRequests.size(), 1u);
  double const around = M * 360.0 / (20.0 * PI);
  EXPECT_NEAR(cylinder->extendRequests[0].U().Min(), -around, 1e-5 * around);
  EXPECT_NEAR(cylinder->extendRequests[0].U().Max(), 360 + around, 1e-5 * around);
  EXPECT_NEAR(cylinder->extendRequests[0].V().Min(), -M, 1e-9);
  EXPECT_NEAR(cylinder->extendRequests[0].V().Max(), 5 + M, 1e-9);
  // A surface with a collapsed direction (no v extent: its v-running curves have no
  // length) cannot be grown by length.
  auto cone = TestPatch::Make(Shape::Cone, IntervalVector2D(0, 1, 0, 0));
  EXPECT_EQ(cone->Extend(nullptr, nullptr, false, nullptr), Error::Singular_surface);
  EXPECT_TRUE(cone->extendRequests.empty());
}

TEST(Surface, BSplineCopyNeedsTheBSplineLayer)
{
  // The test patch has no B-spline form: its error comes back before any event.
  auto flat = TestPatch::Make(Shape::Flat, Unit);
  RQ::BSplineSurface* copy = nullptr;
  bool approximate = false;
  double deviation = 0;
  EXPECT_EQ(flat->Create_BSplineCopy(nullptr, 0.0, &copy, &approximate, &deviation),
            Error::Not_implemented);
  EXPECT_EQ(copy, nullptr);
}

TEST(Surface, ApproximationReportsTheAbsentBSplineLayer)
{
  ASSERT_EQ(RQ::BSplineSurfaceServices::Inquire(), nullptr);
  auto patch = TestPatch::Make(Shape::Flat, IntervalVector2D(0.0, 1.0, 0.0, 1.0));
  RQTest::RecordingErrorHandler handler;
  RQ::BSplineSurface* fit = reinterpret_cast<RQ::BSplineSurface*>(patch.get());
  EXPECT_EQ(patch->Create_BSplineApproximation(nullptr, 1e-3, 3, 3, &fit), Error::Missing_callback);
  EXPECT_EQ(fit, nullptr);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Surface::Create_BSplineApproximation:  B-spline services are not installed!\n");
}

namespace
{

// What the stand-in projection was handed.
struct Projection
{
  RQ::Surface const* surface = nullptr;
  RQ::Curve const* curve = nullptr;
  double tolerance = 0.0;
  RQ::EntityList<RQ::PSpaceCurve>* result = nullptr;
  int sizeOnEntry = -1;
};
Projection projection;

} // namespace

TEST(Surface, NormalProjectionGoesThroughTheCurveProjectionTable)
{
  auto patch = TestPatch::Make(Shape::Flat, Unit);
  auto curve = RQTest::TestArcCurve::Make(RQTest::ArcShape());
  RQ::EntityList<RQ::PSpaceCurve> found;
  found.Append(reinterpret_cast<RQ::PSpaceCurve*>(patch.get()));
  {
    // Without the table: the message, 3 and an empty list.
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(patch->NormalProject_Curve(curve.get(), 1e-4, &found), Error::Missing_callback);
    EXPECT_EQ(found.Size(), 0);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Surface::NormalProject_Curve:  Curve projection services are not installed!\n"});
  }

  RQ::CurveProjectionServices services;
  services.NormalProject_Curve = [](RQ::Surface const* surface, RQ::Curve const* projected, double tolerance,
                                    RQ::EntityList<RQ::PSpaceCurve>* result) {
    projection = {surface, projected, tolerance, result, result->Size()};
    return Error(Error::Inconsistent_projection);
  };
  RQ::CurveProjectionServices::Install(&services);
  found.Append(reinterpret_cast<RQ::PSpaceCurve*>(patch.get()));
  EXPECT_EQ(patch->NormalProject_Curve(curve.get(), 1e-4, &found), Error::Inconsistent_projection);
  RQ::CurveProjectionServices::Install(nullptr);
  EXPECT_EQ(projection.surface, patch.get());
  EXPECT_EQ(projection.curve, curve.get());
  EXPECT_EQ(projection.tolerance, 1e-4);
  EXPECT_EQ(projection.result, &found);
  EXPECT_EQ(projection.sizeOnEntry, 0);
}
