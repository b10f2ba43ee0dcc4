// The surface-curve interface's defaults on a test surface curve whose cached 3-D curve is
// a line: the lengths and their accuracy rule, the closest point pulled back into the
// curve's limits, the answers through the cache and its errors, the wrap test on periodic
// and non-periodic surfaces, the reactions to changes of its support, the lookup from a
// parameter-space B-spline to its surface, the surface's list of its surface curves with
// the parameter-space transform, and the surface's isoparameter curves through the table.
#include "rq/curves/SurfaceCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineTestTools.h"
#include "TestSurfaces.h"
#include "TestSurfaceCurve.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/SplitEvent.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::MakeLine;
using RQTest::Owned;
using RQTest::Shape;
using RQTest::SurfaceCurveShape;
using RQTest::TestPatch;
using RQTest::TestSurfaceCurve;

namespace
{

IntervalVector2D const CylinderBox(0, 360, 0, 5);
IntervalVector2D const Unit(0, 1, 0, 1);

// The x axis over the limits.
Owned<RQ::Line> AxisLine(Interval const& limits)
{
  return MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0), limits);
}

// A curve on no surface whose cached curve is the x axis over [0, 10].
Owned<TestSurfaceCurve> CurveWith(SurfaceCurveShape const& shape)
{
  return TestSurfaceCurve::Make(nullptr, AxisLine(Interval(0, 10)), nullptr, shape);
}

void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance)
{
  EXPECT_NEAR(a.X(), b.X(), tolerance);
  EXPECT_NEAR(a.Y(), b.Y(), tolerance);
  EXPECT_NEAR(a.Z(), b.Z(), tolerance);
}

} // namespace

TEST(SurfaceCurve, ClassIdentifier)
{
  auto curve = CurveWith(SurfaceCurveShape());
  EXPECT_STREQ(RQ::SurfaceCurve::Static_ClassID().Inquire_Description(), "SurfaceCurve");
  EXPECT_TRUE(RQ::SurfaceCurve::Static_ClassID().Is_InClassID(RQ::Curve::Static_ClassID()));
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(curve.get()), curve.get());
  EXPECT_TRUE(curve->Is_InClassID(RQ::Curve::Static_ClassID()));
  // A sibling curve kind is no surface curve.
  auto line = AxisLine(Interval(0, 1));
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(line.get()), nullptr);
  EXPECT_FALSE(line->Is_InClassID(RQ::SurfaceCurve::Static_ClassID()));
}

TEST(SurfaceCurve, LengthsAreTheCachedCurvesWithinATenthOfTheCacheTolerance)
{
  SurfaceCurveShape shape;
  shape.tau = 0.5;
  auto curve = CurveWith(shape);
  struct Case
  {
    double tolerance;
    Error expected;
  };
  // tau / 10 = 0.05 is the finest tolerance the cache can honour.
  Case const cases[] = {{1.0, Error::No_errors},
                        {0.05, Error::No_errors},
                        {0.05 * (1 - 1e-12), Error::Inaccurate_length},
                        {0.0, Error::Inaccurate_length}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    double length = -1;
    EXPECT_EQ(curve->Compute_Length(nullptr, c.tolerance, &length), c.expected);
    EXPECT_DOUBLE_EQ(length, 10.0);
    Interval const part(2, 5);
    EXPECT_EQ(curve->Compute_Length(&part, c.tolerance, &length), c.expected);
    EXPECT_DOUBLE_EQ(length, 3.0);
    double parameter = -1;
    EXPECT_EQ(curve->Compute_ParameterFromLength(&part, c.tolerance, 4.0, &parameter), c.expected);
    EXPECT_DOUBLE_EQ(parameter, 6.0);
  }
  // An exact cache honours any tolerance.
  auto exact = CurveWith(SurfaceCurveShape());
  double length = -1;
  EXPECT_EQ(exact->Compute_Length(nullptr, 0.0, &length), Error::No_errors);
}

TEST(SurfaceCurve, AFailedCacheEndsEveryDefaultWithClearedOutputs)
{
  SurfaceCurveShape shape;
  shape.tau = 0.25;
  shape.cacheError = Error::Too_complex;
  auto curve = CurveWith(shape);

  double length = -1, parameter = -1;
  EXPECT_EQ(curve->Compute_Length(nullptr, 1.0, &length), Error::Too_complex);
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(curve->Compute_ParameterFromLength(nullptr, 1.0, 3.0, &parameter),
            Error::Too_complex);
  EXPECT_EQ(parameter, 0.0);
  RQ::IntervalVector3D box(Interval(0, 1), Interval(0, 1), Interval(0, 1));
  EXPECT_EQ(curve->Inquire_ExtentBox(box), Error::Too_complex);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(box[axis], Interval(1, 0));
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(&shape);
  bool reparameterized = true;
  double deviation = -1;
  EXPECT_EQ(curve->Create_BSpline(nullptr, 0.0, &bspline, &reparameterized, &deviation),
            Error::Too_complex);
  EXPECT_EQ(bspline, nullptr);
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  RQ::Curve* copy = curve.get();
  double accuracy = -1;
  EXPECT_EQ(curve->Create_Curve(0.0, &copy, &accuracy), Error::Too_complex);
  EXPECT_EQ(copy, nullptr);
  RQ::IsectProjPoint nearest;
  nearest.distance = 3;
  nearest.end1.entity = curve.get();
  Interval const window(0, 100);
  bool stop = true;
  EXPECT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(1, 1, 0), &window, &stop, &nearest),
            Error::Too_complex);
  EXPECT_FALSE(stop);
  EXPECT_EQ(nearest.end1.entity, nullptr);
  EXPECT_EQ(nearest.distance, -1.0);
  EXPECT_EQ(nearest.end1.s[0], RQ::IsectProjPointEnd::UNSET);
}

TEST(SurfaceCurve, CurveCopyIsACopyOfTheCache)
{
  SurfaceCurveShape shape;
  shape.tau = 0.125;
  auto curve = CurveWith(shape);
  // The copy is the caller's own line, accurate to the cache tolerance.
  RQ::Curve* copy = nullptr;
  double accuracy = -1;
  EXPECT_EQ(curve->Create_Curve(1.0, &copy, &accuracy), Error::No_errors);
  Owned<RQ::Curve> owned(copy);
  ASSERT_NE(copy, nullptr);
  RQ::Curve const* cached = nullptr;
  double tau = 0;
  curve->Inquire_CachedCurve(&cached, &tau);
  EXPECT_NE(copy, cached);
  EXPECT_NE(RQ::Line::Downcast(copy), nullptr);
  EXPECT_EQ(accuracy, 0.125);
  Vector3D point;
  copy->Evaluate(7, point);
  ExpectNear(point, Vector3D(7, 0, 0), 1e-12);
}

TEST(SurfaceCurve, ClosestPointIsPulledIntoTheLimitsAndEvaluatedOnTheCurve)
{
  // The cached line runs beyond the curve's [0, 10]; the curve itself lies 0.01 above it.
  SurfaceCurveShape shape;
  shape.lift = Vector3D(0, 0, 0.01);
  auto curve = TestSurfaceCurve::Make(nullptr, AxisLine(Interval(-5, 15)), nullptr, shape);
  struct Case
  {
    char const* what;
    Vector3D point;
    double parameter;
  };
  Case const cases[] = {{"inside", Vector3D(4, 2, 0), 4.0},
                        {"just above the limits", Vector3D(10.001, 1, 0), 10.0},
                        {"beyond the limits", Vector3D(12, 1, 0), 10.0},
                        {"below the limits", Vector3D(-3, 1, 0), 0.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::IsectProjPoint nearest;
    bool stop = true;
    EXPECT_EQ(curve->Compute_CoordMinimumDistance(c.point, nullptr, &stop, &nearest),
              Error::No_errors);
    EXPECT_TRUE(stop); // not written without a window
    EXPECT_EQ(nearest.end1.entity, curve.get());
    EXPECT_EQ(nearest.end1.s[0], c.parameter);
    Vector3D onCurve;
    curve->Evaluate(c.parameter, onCurve);
    ExpectNear(nearest.end1.P, onCurve, 1e-15);
    EXPECT_NEAR(nearest.distance, onCurve.Distance(c.point), 1e-12);
    ExpectNear(nearest.end2.P, c.point, 0.0);
  }
  // A result that the window drops is not rewritten.
  Interval const window(0, 0.5);
  RQ::IsectProjPoint nearest;
  bool stop = false;
  EXPECT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(12, 1, 0), &window, &stop, &nearest),
            Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_EQ(nearest.end1.entity, nullptr);
}

TEST(SurfaceCurve, WrapsOnlyAfterWholeSurfacePeriods)
{
  // The cylinder is periodic in u over [0, 360], the tube in v over [0, 360], the flat
  // patch in neither direction.
  IntervalVector2D const tubeBox(0, 1, 0, 360);
  struct Case
  {
    char const* what;
    Shape shape;
    IntervalVector2D box;
    bool periodic;
    Vector2D start, end;
    Error uvError;
    bool wraps;
  };
  Case const cases[] = {
      {"one u period on a surface periodic in u", Shape::Cylinder, CylinderBox, true, {10, 1}, {370, 1}, {}, true},
      {"two periods backwards", Shape::Cylinder, CylinderBox, true, {700, 2}, {-20, 2.5}, {}, true},
      {"one v period on a surface periodic in v", Shape::FoldedTube, tubeBox, true, {0.5, 0}, {0.5, 360}, {}, true},
      {"the same image on a surface periodic in neither", Shape::Flat, Unit, true, {10, 1}, {370, 1}, {}, false},
      {"coincident ends", Shape::Cylinder, CylinderBox, true, {10, 1}, {10, 1}, {}, false},
      {"less than half a period", Shape::Cylinder, CylinderBox, true, {0, 1}, {170, 1}, {}, false},
      {"a curve that is not periodic", Shape::Cylinder, CylinderBox, false, {10, 1}, {370, 1}, {}, false},
      {"a failing parameter evaluation", Shape::Cylinder, CylinderBox, true, {10, 1}, {370, 1},
       Error::Invalid_entity, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    SurfaceCurveShape shape;
    shape.periodic = c.periodic;
    shape.uvStart = c.start;
    shape.uvEnd = c.end;
    shape.uvError = c.uvError;
    auto surface = TestPatch::Make(c.shape, c.box, 2.0);
    RQ::Surface* const on = surface.get();
    auto curve = TestSurfaceCurve::Make(surface.release(), AxisLine(Interval(0, 10)), nullptr, shape);
    Vector2D shift(-1, -1);
    EXPECT_EQ(curve->Inquire_WrappedPeriodic(on, &shift), c.wraps);
    if (c.wraps)
    {
      // The raw difference of the ends, not a count of periods.
      EXPECT_EQ(shift.U(), c.end.U() - c.start.U());
      EXPECT_EQ(shift.V(), c.end.V() - c.start.V());
    }
    else
    {
      EXPECT_EQ(shift.U(), -1.0);
      EXPECT_EQ(shift.V(), -1.0);
    }
    EXPECT_EQ(curve->Inquire_WrappedPeriodic(on, nullptr), c.wraps);
  }
  // On a periodic surface the curve does not lie on, its parameter queries give 2082 and
  // it does not wrap.
  SurfaceCurveShape shape;
  shape.periodic = true;
  shape.uvStart = Vector2D(10, 1);
  shape.uvEnd = Vector2D(370, 1);
  auto mine = TestPatch::Make(Shape::Cylinder, CylinderBox, 2.0);
  auto other = TestPatch::Make(Shape::Cylinder, CylinderBox, 2.0);
  auto curve = TestSurfaceCurve::Make(mine.release(), AxisLine(Interval(0, 10)), nullptr, shape);
  Vector2D uv;
  EXPECT_EQ(curve->Evaluate_SurfaceParameter(other.get(), 0, uv), Error::Surfacecurve_not_onsurf);
  EXPECT_FALSE(curve->Inquire_WrappedPeriodic(other.get(), nullptr));
  EXPECT_FALSE(curve->Inquire_WrappedPeriodic(nullptr, nullptr));
}

TEST(SurfaceCurve, ChangesOfItsSurfaceReachItsAttributesAndOthersDoNot)
{
  auto surface = TestPatch::Make(Shape::Flat, Unit);
  RQ::Surface* const on = surface.get();
  RQ::Line* support = AxisLine(Interval(0, 1)).release();
  auto curve = TestSurfaceCurve::Make(surface.release(), AxisLine(Interval(0, 10)), support,
                                      SurfaceCurveShape());
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(curve.get());
  std::vector<std::pair<RQ::Entity const*, bool>> heard;
  probe->onChange = [&heard](RQ::ChangeEvent const* event) {
    heard.emplace_back(event->Inquire_Entity(), event->Inquire_Unhandled());
  };
  probe->changeResult = Error::Invalid_event;

  // A change of the surface: one unhandled change of the curve, whose result comes back.
  EXPECT_EQ(RQ::ChangeEvent(on, false).Broadcast(), Error::Invalid_event);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, curve.get());
  EXPECT_TRUE(heard[0].second);
  // A split of the surface counts as a change.
  RQ::Line* piece = AxisLine(Interval(0, 1)).release();
  EXPECT_EQ(RQ::SplitEvent(on, piece).Broadcast(), Error::Invalid_event);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].first, curve.get());
  EXPECT_TRUE(heard[1].second);
  piece->Delete();

  // A change or split of a support entity that is no surface changes nothing here.
  heard.clear();
  EXPECT_EQ(RQ::ChangeEvent(support, false).Broadcast(), Error::No_errors);
  RQ::Line* other = AxisLine(Interval(0, 1)).release();
  EXPECT_EQ(RQ::SplitEvent(support, other).Broadcast(), Error::No_errors);
  other->Delete();
  EXPECT_TRUE(heard.empty());
}

namespace
{

// The B-spline layer's table with only the view of a B-spline as a curve: a B-spline is
// a token for a support entity of the test curves.
class WithBSplineTokens : public ::testing::Test
{
protected:
  void SetUp() override
  {
    services.AsCurve = [](RQ::BSplineCurve* b) {
      return RQ::Curve::Downcast(const_cast<RQ::Entity*>(TestSurfaceCurve::Of(b)));
    };
    RQ::BSplineCurveServices::Install(&services);
  }
  void TearDown() override { RQ::BSplineCurveServices::Install(nullptr); }
  RQ::BSplineCurveServices services;
};

} // namespace

TEST_F(WithBSplineTokens, PSpaceBSplineFindsTheSurfaceOfItsOneCurve)
{
  RQTest::RecordingErrorHandler log;
  auto surface = TestPatch::Make(Shape::Flat, Unit);
  RQ::Surface* const on = surface.get();
  RQ::Line* bspline = AxisLine(Interval(0, 1)).release();
  auto curve = TestSurfaceCurve::Make(surface.release(), AxisLine(Interval(0, 10)), bspline,
                                      SurfaceCurveShape());
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(TestSurfaceCurve::Token(bspline)), on);

  // A B-spline that no surface curve references, and no B-spline at all.
  auto alone = AxisLine(Interval(0, 1));
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(TestSurfaceCurve::Token(alone.get())),
            nullptr);
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(nullptr), nullptr);

  // A second surface curve on the same B-spline makes the answer ambiguous: null, quietly.
  auto second = TestSurfaceCurve::Make(nullptr, AxisLine(Interval(0, 10)), bspline, SurfaceCurveShape());
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(TestSurfaceCurve::Token(bspline)),
            nullptr);
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(WithBSplineTokens, PSpaceBSplineWhoseCurveDisownsItOnEverySurfaceIsReported)
{
  RQTest::RecordingErrorHandler log;
  SurfaceCurveShape shape;
  shape.supportIsPSpace = false;
  RQ::Line* bspline = AxisLine(Interval(0, 1)).release();
  auto curve = TestSurfaceCurve::Make(TestPatch::Make(Shape::Flat, Unit).release(),
                                      AxisLine(Interval(0, 10)), bspline, shape);
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(TestSurfaceCurve::Token(bspline)),
            nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface:  Line has a "
                                     "child Test Surface Curve, but cannot find the associated "
                                     "Surface!\n"});
}

TEST(SurfaceCurve, PSpaceBSplineLookupNeedsTheBSplineLayer)
{
  RQTest::RecordingErrorHandler log;
  auto token = AxisLine(Interval(0, 1));
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(TestSurfaceCurve::Token(token.get())),
            nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface:  B-spline "
                                     "services are not installed!\n"});
}

TEST(SurfaceCurve, ParameterSpaceTransformMovesEveryCurveOnTheSurface)
{
  auto surface = TestPatch::Make(Shape::Flat, Unit);
  RQ::Surface* const moved = surface.get();
  SurfaceCurveShape failing;
  failing.pspaceTransformResult = Error::Too_complex;
  SurfaceCurveShape refusing;
  refusing.pspaceTransformResult = Error::Invalid_entity;
  auto first = TestSurfaceCurve::Make(surface.release(), AxisLine(Interval(0, 10)), nullptr, failing);
  auto second = TestSurfaceCurve::Make(moved, AxisLine(Interval(0, 10)), nullptr, refusing);
  auto elsewhere = TestSurfaceCurve::Make(TestPatch::Make(Shape::Flat, Unit).release(),
                                          AxisLine(Interval(0, 10)), nullptr, SurfaceCurveShape());

  RQ::EntityList<RQ::SurfaceCurve> curves;
  curves.Append(elsewhere.get()); // emptied first
  moved->Inquire_SurfaceCurves(&curves);
  ASSERT_EQ(curves.Size(), 2);
  EXPECT_TRUE((curves[0] == first.get() && curves[1] == second.get()) ||
              (curves[0] == second.get() && curves[1] == first.get()));

  RQ::EntityList<RQ::Entity> none;
  RQ::EntityTransformer transformer(none, false);
  RQ::TransformMatrix const matrix = RQ::TransformMatrix::Scale(2.0, Vector3D(0, 0, 0));
  // Both curves are moved although the first one called fails; the last failure is the
  // answer.
  Error const last = curves[1] == first.get() ? Error::Too_complex : Error::Invalid_entity;
  EXPECT_EQ(transformer.Internal_PSpaceTransform(moved, matrix), last);
  for (TestSurfaceCurve* curve : {first.get(), second.get()})
  {
    ASSERT_EQ(curve->pspaceTransforms.size(), 1u);
    EXPECT_EQ(curve->pspaceTransforms[0].surface, moved);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(curve->pspaceTransforms[0].matrix[i], matrix[i]);
  }
  EXPECT_TRUE(elsewhere->pspaceTransforms.empty());

  // A surface without surface curves: nothing to move.
  auto bare = TestPatch::Make(Shape::Flat, Unit);
  bare->Inquire_SurfaceCurves(&curves);
  EXPECT_EQ(curves.Size(), 0);
  EXPECT_EQ(transformer.Internal_PSpaceTransform(bare.get(), matrix), Error::No_errors);
}

namespace
{

// What the stand-in isoparameter entry was asked.
struct IsoRequest
{
  RQ::Surface const* surface;
  unsigned char dir;
  double value;
  Interval range;
};
std::vector<IsoRequest>* isoRequests = nullptr;

// Isoparameter curves of the stand-in table: test surface curves resting on the surface
// (binding it, as isoparameter curves do), along the x axis over the range, stretched by 3
// so their lengths tell them from the surface's own curves.
Error StandInIsoparameterCurve(RQ::Surface const* surface, unsigned char dir, double value,
                               Interval const* range, RQ::IsoparameterCurve** result,
                               RQ::SurfaceCurve** asSurfaceCurve)
{
  *result = nullptr;
  isoRequests->push_back({surface, dir, value, range ? *range : Interval::Invalid()});
  if (value > 100)
  {
    if (asSurfaceCurve)
      *asSurfaceCurve = nullptr;
    return Error::Interval_too_small;
  }
  SurfaceCurveShape shape;
  shape.limits = *range;
  Owned<RQ::Line> line = MakeLine(Vector3D(0, 0, 0), Vector3D(3, 0, 0), *range);
  TestSurfaceCurve* curve =
    TestSurfaceCurve::Make(const_cast<RQ::Surface*>(surface), std::move(line), nullptr, shape).release();
  *result = reinterpret_cast<RQ::IsoparameterCurve*>(curve);
  if (asSurfaceCurve)
    *asSurfaceCurve = curve;
  return Error::No_errors;
}

} // namespace

TEST(SurfaceCurve, IsoparameterCurvesComeFromTheSurfaceLayer)
{
  RQTest::RecordingErrorHandler log;
  // The surface is unbound, as a surface made and measured at once is: the curves resting
  // on it must not take it with them when they go.
  auto flat = TestPatch::Make(Shape::Flat, IntervalVector2D(0, 4, -1, 1));
  bool destroyed = false;
  RQTest::ProbeAttribute::Create(flat.get())->destroyed = &destroyed;
  RQ::IsoparameterCurve* iso = reinterpret_cast<RQ::IsoparameterCurve*>(flat.get());
  Interval const range(1, 2);
  EXPECT_EQ(flat->Create_IsoparameterCurve(RQ::Surface::iV, 0.5, &range, &iso), Error::Missing_callback);
  EXPECT_EQ(iso, nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"Surface::Create_IsoparameterCurve:  Curve projection services "
                                     "are not installed!\n"});

  std::vector<IsoRequest> requests;
  isoRequests = &requests;
  RQ::CurveProjectionServices services;
  services.IsoparameterCurve_Create = StandInIsoparameterCurve;
  RQ::CurveProjectionServices::Install(&services);

  // The curve made directly binds a surface of its own here.
  RQ::BindingEntityReference<TestPatch> kept(TestPatch::Make(Shape::Flat, Unit).release());
  EXPECT_EQ(kept.Get()->Create_IsoparameterCurve(RQ::Surface::iU, 0.5, &range, &iso), Error::No_errors);
  ASSERT_NE(iso, nullptr);
  EXPECT_TRUE(reinterpret_cast<TestSurfaceCurve*>(iso)->Inquire_OnSurface(kept.Get()));
  reinterpret_cast<TestSurfaceCurve*>(iso)->Delete();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].surface, kept.Get());
  EXPECT_EQ(requests[0].dir, RQ::Surface::iU);
  EXPECT_EQ(requests[0].value, 0.5);
  EXPECT_EQ(requests[0].range, range);

  // The average lengths are measured on those curves: the v-held ones at v = -0.5 and 0.5
  // along u, then the u-held ones at u = 1 and 3 along v.
  requests.clear();
  double lengthU = 0, lengthV = 0;
  EXPECT_EQ(flat->Compute_AverageLength(nullptr, 1e-6, &lengthU, &lengthV), Error::No_errors);
  EXPECT_DOUBLE_EQ(lengthU, 3 * 4.0);
  EXPECT_DOUBLE_EQ(lengthV, 3 * 2.0);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_FALSE(destroyed);
  RQ::EntityList<RQ::SurfaceCurve> resting;
  flat->Inquire_SurfaceCurves(&resting);
  EXPECT_EQ(resting.Size(), 0);
  struct Expected
  {
    unsigned char dir;
    double value;
    Interval range;
  };
  Expected const expected[] = {{RQ::Surface::iV, -0.5, Interval(0, 4)},
                               {RQ::Surface::iV, 0.5, Interval(0, 4)},
                               {RQ::Surface::iU, 1.0, Interval(-1, 1)},
                               {RQ::Surface::iU, 3.0, Interval(-1, 1)}};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(requests[i].dir, expected[i].dir) << i;
    EXPECT_EQ(requests[i].value, expected[i].value) << i;
    EXPECT_EQ(requests[i].range, expected[i].range) << i;
  }
  // A curve that cannot be made ends the measurement with its error.
  requests.clear();
  IntervalVector2D const far(0, 4, 200, 300);
  EXPECT_EQ(flat->Compute_AverageLength(&far, 1e-6, &lengthU, &lengthV), Error::Interval_too_small);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_FALSE(destroyed);

  RQ::CurveProjectionServices::Install(nullptr);
  isoRequests = nullptr;
}
