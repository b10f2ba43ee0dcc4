// Cached B-spline forms of curves: a B-spline curve as its own form, the Bezier copy built
// once and reused, the events that drop the cache, the fill's refusal of a bound
// B-spline (also when a curve's own conversion hands one out), and the filters that put
// points found on the form back onto the curve; with a circle, whose exact form has a
// parameter of its own: angles recovered, limits mapped, moved points kept with a
// warning, and curve/curve intersections that name the caller's curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "../curves/OwnedEntity.h"
#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCache.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/SplitEvent.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::ExpectSamples;
using RQTest::KnotsOf;
using RQTest::MakeBSplineCurve;
using RQTest::Owned;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace BSplineCurveCacherTest
{

// The segment from A to B on [0, 1]. Its B-spline form is a cubic in the B-spline basis
// with the given flag and error; reparameterized forms run over [0, 2]. It counts its
// conversions; `binder`, when set, takes each new form into its own cache before it is
// handed out, and `refuse` makes the conversion fail.
class TestSegment : public Curve
{
  RQ_DECLARE_CLASSID(TestSegment)

public:
  static Owned<TestSegment> Make() { return Owned<TestSegment>(new TestSegment); }

  Vector3D a = Vector3D(0, 0, 0), b = Vector3D(3, 0, 0);
  bool reparameterized = false;
  double deviation = 0.0;
  bool refuse = false;
  Curve const* binder = nullptr;
  mutable int conversions = 0;

  char const* Inquire_Description() const override { return "Test Segment"; }
  Error Inquire_ExtentBox(IntervalVector3D&) const override { return Error::No_errors; }
  Error Check_Integrity(int, Array<EntityError>*) const override { return Error::No_errors; }
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const*, bool*,
                                     IsectProjPoint* result) const override
  {
    Vector3D const d = Vector3D::Combine(b, 1.0, a, -1.0);
    double const t =
      std::min(1.0, std::max(0.0, Vector3D::Combine(point, 1.0, a, -1.0).DotProduct(d) / d.DotProduct(d)));
    result->Invalidate();
    result->end1.entity = this;
    result->end1.s[0] = t;
    Evaluate(t, result->end1.P);
    result->end2.P = point;
    result->Compute_Distance();
    return Error::No_errors;
  }
  Error Evaluate(double t, Vector3D& point) const override
  {
    point = Vector3D::AffineCombine(a, b, t);
    return Error::No_errors;
  }
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override
  {
    first = Vector3D::Combine(b, 1.0, a, -1.0);
    return Evaluate(t, point);
  }
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const override
  {
    second = Vector3D(0, 0, 0);
    return Evaluate_Derivative(t, point, first);
  }
  Error Compute_Length(Interval const*, double, double* length) const override
  {
    *length = a.Distance(b);
    return Error::No_errors;
  }
  Error Inquire_Limits(Interval& limits) const override
  {
    limits = Interval(0, 1);
    return Error::No_errors;
  }
  Error Create_BSpline(Interval const*, double, BSplineCurve** result, bool* reparameterizedOut,
                       double* deviationOut) const override
  {
    ++conversions;
    *result = nullptr;
    if (refuse)
      return Error::Too_complex;
    double const end = reparameterized ? 2.0 : 1.0;
    // Uniform control points: the B-spline runs along the segment at constant speed.
    std::vector<double> points;
    for (int i = 0; i < 5; ++i)
    {
      Vector3D const p = Vector3D::AffineCombine(a, b, i / 4.0);
      points.insert(points.end(), {p.X(), p.Y(), p.Z()});
    }
    *result = MakeBSplineCurve(3, {0, 0, 0, 0, end / 2, end, end, end, end}, points).release();
    *reparameterizedOut = reparameterized;
    *deviationOut = deviation;
    if (binder)
      BSplineCurveCacher::Fill_CachedBSpline(binder, *result, false, 0.0);
    return Error::No_errors;
  }

protected:
  TestSegment() = default;
  Error Internal_Transform(EntityTransformer*, TransformMatrix const&) override { return Error::No_errors; }
  Entity* Internal_Copy() const override { return new TestSegment; }
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(NativeFileWriter*) const override { return Error::No_errors; }
};
RQ_DEFINE_CLASSID(TestSegment, RQ::Curve)

} // namespace BSplineCurveCacherTest

using BSplineCurveCacherTest::TestSegment;

namespace
{

// The result of one Inquire_CachedBSpline.
struct Form
{
  Error code;
  BSplineCurve const* bspline = nullptr;
  bool reparameterized = true;
  double error = -1.0;
};

Form Inquire(Curve const* curve, bool bezier, double tolerance = 0.0)
{
  Form form;
  form.code = BSplineCurveCacher::Inquire_CachedBSpline(curve, tolerance, bezier, &form.bspline,
                                                        &form.reparameterized, &form.error);
  return form;
}

BSplineCurveCache* CacheOf(Curve const* curve)
{
  return BSplineCurveCache::Downcast(
    curve->Inquire_FirstAttribute(BSplineCurveCache::Singleton_AttributeRegistry()));
}

CurvePtr Cubic(bool bezier = false)
{
  std::vector<double> const points = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 2, 0, 4, 0, 0};
  return bezier ? MakeBSplineCurve(2, {0, 0.5, 1}, points, 3, false, true)
                : MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, points);
}

} // namespace

TEST(BSplineCurveCacher, BSplineCurvesServeAsTheirOwnFormOrGetABezierCopy)
{
  CurvePtr curve = Cubic();
  Form const itself = Inquire(curve.get(), false);
  EXPECT_EQ(itself.code, Error::No_errors);
  EXPECT_EQ(itself.bspline, curve.get());
  EXPECT_FALSE(itself.reparameterized);
  EXPECT_EQ(itself.error, 0.0);
  EXPECT_EQ(CacheOf(curve.get()), nullptr);

  Form const copy = Inquire(curve.get(), true);
  EXPECT_EQ(copy.code, Error::No_errors);
  ASSERT_NE(copy.bspline, nullptr);
  EXPECT_NE(copy.bspline, curve.get());
  EXPECT_TRUE(copy.bspline->bsplineData.bezierForm);
  EXPECT_TRUE(copy.bspline->Inquire_Bound());
  EXPECT_FALSE(copy.reparameterized);
  EXPECT_EQ(copy.error, 0.0);
  ExpectSamples(copy.bspline, 0, 1, Samples(curve.get(), 0, 1), "cached copy");
  ASSERT_NE(CacheOf(curve.get()), nullptr);
  EXPECT_STREQ(CacheOf(curve.get())->Inquire_Description(), "BSplineCurve Cache");

  Form const again = Inquire(curve.get(), true);
  EXPECT_EQ(again.bspline, copy.bspline);

  // A change of the curve drops the copy; the next query builds one of the new shape.
  ASSERT_EQ(curve->Add_Knot(0.25), Error::No_errors);
  EXPECT_EQ(CacheOf(curve.get()), nullptr);
  Form const rebuilt = Inquire(curve.get(), true);
  ASSERT_NE(rebuilt.bspline, nullptr);
  EXPECT_EQ(KnotsOf(rebuilt.bspline), (std::vector<double>{0, 0.25, 0.5, 1}));

  // A Bezier-form curve is its own form for either request.
  CurvePtr bezier = Cubic(true);
  for (bool wanted : {false, true})
  {
    EXPECT_EQ(Inquire(bezier.get(), wanted).bspline, bezier.get());
    EXPECT_EQ(CacheOf(bezier.get()), nullptr);
  }
}

TEST(BSplineCurveCacher, AnyCurveGetsItsFormBuiltOnceUntilItChanges)
{
  struct Case
  {
    char const* name;
    bool reparameterized;
    double deviation;
  } const cases[] = {{"exact", false, 0.0}, {"reparameterized", true, 0.0}, {"approximate", false, 0.01}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<TestSegment> segment = TestSegment::Make();
    segment->reparameterized = c.reparameterized;
    segment->deviation = c.deviation;

    // Asked without the Bezier basis, the form is still cached in it.
    Form const first = Inquire(segment.get(), false, 1e-3);
    EXPECT_EQ(first.code, Error::No_errors);
    ASSERT_NE(first.bspline, nullptr);
    EXPECT_TRUE(first.bspline->bsplineData.bezierForm);
    EXPECT_EQ(first.reparameterized, c.reparameterized);
    EXPECT_EQ(first.error, c.deviation);
    EXPECT_EQ(segment->conversions, 1);

    // Reused for every later query, also one with a smaller tolerance.
    for (double tolerance : {1e-3, 1e-6, 0.0})
    {
      Form const later = Inquire(segment.get(), true, tolerance);
      EXPECT_EQ(later.bspline, first.bspline);
      EXPECT_EQ(later.reparameterized, c.reparameterized);
      EXPECT_EQ(later.error, c.deviation);
    }
    EXPECT_EQ(segment->conversions, 1);

    // Change, split and transform events drop the cache; each next query builds anew.
    Owned<TestSegment> piece = TestSegment::Make();
    int expected = 1;
    for (int kind = 0; kind < 2; ++kind)
    {
      if (kind == 0)
        EXPECT_EQ(ChangeEvent(segment.get(), false).Broadcast(), Error::No_errors);
      else
        EXPECT_EQ(SplitEvent(segment.get(), piece.get()).Broadcast(), Error::No_errors);
      EXPECT_EQ(CacheOf(segment.get()), nullptr);
      EXPECT_NE(Inquire(segment.get(), true).bspline, nullptr);
      EXPECT_EQ(segment->conversions, ++expected);
    }
    EXPECT_EQ(BSplineCurveCacher::Flush_CachedBSpline(segment.get()), Error::No_errors);
    EXPECT_EQ(CacheOf(segment.get()), nullptr);
    EXPECT_EQ(BSplineCurveCacher::Flush_CachedBSpline(segment.get()), Error::No_errors);
    // The curve is deleted with a cache on it (the sanitizers check that nothing stays).
    Inquire(segment.get(), true);
  }

  // A failed conversion caches nothing and passes its error on.
  Owned<TestSegment> segment = TestSegment::Make();
  segment->refuse = true;
  Form const failed = Inquire(segment.get(), true);
  EXPECT_EQ(failed.code, Error::Too_complex);
  EXPECT_EQ(failed.bspline, nullptr);
  EXPECT_EQ(CacheOf(segment.get()), nullptr);
}

TEST(BSplineCurveCacher, ThreadsAskingForOneCurveBuildOneForm)
{
  Owned<TestSegment> segment = TestSegment::Make();
  std::vector<BSplineCurve const*> forms(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < forms.size(); ++k)
    threads.emplace_back([&, k] { forms[k] = Inquire(segment.get(), true).bspline; });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(segment->conversions, 1);
  ASSERT_NE(forms[0], nullptr);
  for (BSplineCurve const* form : forms)
    EXPECT_EQ(form, forms[0]);
}

TEST(BSplineCurveCacher, FillRefusesABoundBSpline)
{
  Owned<TestSegment> first = TestSegment::Make(), second = TestSegment::Make();
  BSplineCurve* bspline = Cubic().release();
  ASSERT_EQ(BSplineCurveCacher::Fill_CachedBSpline(first.get(), bspline, true, 0.5), Error::No_errors);
  ASSERT_TRUE(bspline->Inquire_Bound());

  RecordingErrorHandler log;
  EXPECT_EQ(BSplineCurveCacher::Fill_CachedBSpline(second.get(), bspline, false, 0.0), Error::Weakly_bound);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  BSplineCurveCacher::Fill_CachedBSpline:  Cached BSplineCurve (B-spline Curve) is bound!\n"});
  EXPECT_EQ(CacheOf(second.get()), nullptr);
  // The first cache is untouched.
  Form const kept = Inquire(first.get(), false);
  EXPECT_EQ(kept.bspline, bspline);
  EXPECT_TRUE(kept.reparameterized);
  EXPECT_EQ(kept.error, 0.5);
  EXPECT_EQ(first->conversions, 0);
}

TEST(BSplineCurveCacher, ARefusedFillDeletesTheNewForm)
{
  // The conversion hands out a form that another curve's cache has bound already: the
  // fill refuses it, and the form is deleted rather than left to nobody.
  Owned<TestSegment> holder = TestSegment::Make(), segment = TestSegment::Make();
  segment->binder = holder.get();
  RecordingErrorHandler log;
  Form const refused = Inquire(segment.get(), true);
  EXPECT_EQ(refused.code, Error::Weakly_bound);
  EXPECT_EQ(refused.bspline, nullptr);
  EXPECT_EQ(log.Texts("error").size(), 1u);
  EXPECT_EQ(CacheOf(segment.get()), nullptr);
  // The holder's cache lost its form with the deletion and builds its own on demand.
  ASSERT_NE(CacheOf(holder.get()), nullptr);
  EXPECT_EQ(CacheOf(holder.get())->Inquire_CachedCurve(), nullptr);
  Form const rebuilt = Inquire(holder.get(), true);
  EXPECT_NE(rebuilt.bspline, nullptr);
  EXPECT_EQ(holder->conversions, 1);
}

TEST(BSplineCurveCacher, FiltersPutTheFoundPointsOntoTheCurve)
{
  // The segment from (0, 0, 0) to (3, 0, 0); its form, found end positions and parameters.
  struct Case
  {
    char const* name;
    bool reparameterized;
    double deviation;
    Vector3D foundP;  // end1 as found on the form
    double foundS;
    Vector3D expectedP;  // end1 afterwards
    double expectedS;
    bool warning;
  } const cases[] = {
    // Exact form with the curve's parameter: only the entity changes.
    {"exact", false, 0.0, Vector3D(1.5, 0.001, 0), 0.5, Vector3D(1.5, 0.001, 0), 0.5, false},
    // Approximate form: the curve at the same parameter.
    {"approximate", false, 0.01, Vector3D(1.5, 0.001, 0), 0.5, Vector3D(1.5, 0, 0), 0.5, false},
    // Reparameterized form: projected, the parameter becomes the curve's.
    {"reparameterized", true, 0.0, Vector3D(2.25, 0, 0), 1.5, Vector3D(2.25, 0, 0), 0.75, false},
    // The refined end is much farther from end2 than the found one was.
    {"moved away", false, 0.01, Vector3D(1.5, 2, 0), 0.9, Vector3D(2.7, 0, 0), 0.9, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<TestSegment> segment = TestSegment::Make();
    segment->reparameterized = c.reparameterized;
    segment->deviation = c.deviation;
    Form const form = Inquire(segment.get(), true);
    ASSERT_NE(form.bspline, nullptr);

    Array<IsectProjPoint> points;
    IsectProjPoint found;
    found.end1.entity = form.bspline;
    found.end1.P = c.foundP;
    found.end1.s[0] = c.foundS;
    found.end2.P = Vector3D(1.5, 2, 0);
    found.Compute_Distance();
    points.Append(found);
    IsectProjPoint other = found;  // on another entity: left alone
    other.end1.entity = segment.get();
    points.Append(other);

    RecordingErrorHandler log;
    EXPECT_EQ(BSplineCurveCacher::Filter_IsectProjPoints(segment.get(), form.bspline, form.reparameterized,
                                                         form.error, &points),
              Error::No_errors);
    ASSERT_EQ(points.Size(), 2);
    IsectProjPoint const& moved = points[0];
    EXPECT_EQ(moved.end1.entity, segment.get());
    EXPECT_LT(moved.end1.P.Distance(c.expectedP), 1e-12);
    EXPECT_NEAR(moved.end1.s[0], c.expectedS, 1e-12);
    EXPECT_NEAR(moved.distance, moved.end1.P.Distance(moved.end2.P), 1e-12);
    EXPECT_EQ(points[1].end1.P.Distance(c.foundP), 0.0);
    EXPECT_EQ(points[1].end1.s[0], c.foundS);
    std::vector<std::string> const warnings = log.Texts("warning");
    if (c.warning)
      EXPECT_EQ(warnings, std::vector<std::string>{
                            "BSplineCurveCacher::Filter_IsectProjPoints:  New distance out of tolerance\n"
                            "\tOrig distance = 0, new distance = 2.33238, tol = 0.01 (233.24x out of tol)\n"});
    else
      EXPECT_TRUE(warnings.empty());

    // Limits need no mapping when the form shares the curve's parameter.
    Interval limits(0.25, 0.75);
    if (!c.reparameterized && c.deviation == 0.0)
    {
      EXPECT_EQ(BSplineCurveCacher::Filter_Limits(segment.get(), form.bspline, false, 0.0, limits),
                Error::No_errors);
      EXPECT_EQ(limits, Interval(0.25, 0.75));
    }
  }

  // A curve that is its own form: nothing to filter.
  CurvePtr curve = Cubic(true);
  Array<IsectProjPoint> points;
  IsectProjPoint found;
  found.end1.entity = curve.get();
  found.end1.P = Vector3D(7, 7, 7);
  points.Append(found);
  EXPECT_EQ(BSplineCurveCacher::Filter_IsectProjPoints(curve.get(), curve.get(), true, 1.0, &points),
            Error::No_errors);
  EXPECT_EQ(points[0].end1.P.Distance(Vector3D(7, 7, 7)), 0.0);
  Interval limits(0.25, 0.5);
  EXPECT_EQ(BSplineCurveCacher::Filter_Limits(curve.get(), curve.get(), true, 1.0, limits), Error::No_errors);
  EXPECT_EQ(limits, Interval(0.25, 0.5));
}

namespace
{

// The circle of radius 2 about the origin in the xy-plane, parameter 0 along x.
Owned<Circle> RadiusTwoCircle()
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 2.0, &circle),
            Error::No_errors);
  return Owned<Circle>(circle);
}

// The angle of a point of the xy-plane, in degrees in [0, 360).
double AngleOf(Vector3D const& p)
{
  double const angle = std::atan2(p.Y(), p.X()) * 180.0 / M_PI;
  return angle < 0.0 ? angle + 360.0 : angle;
}

} // namespace

TEST(BSplineCurveCacher, ACirclesFormIsReparameterizedAndItsPointsGetTheirAnglesBack)
{
  BSplineServices::Install();
  Owned<Circle> const circle = RadiusTwoCircle();
  Form const form = Inquire(circle.get(), true);
  ASSERT_EQ(form.code, Error::No_errors);
  ASSERT_NE(form.bspline, nullptr);
  EXPECT_TRUE(form.reparameterized);
  EXPECT_EQ(form.error, 0.0);
  EXPECT_TRUE(form.bspline->bsplineData.bezierForm);
  EXPECT_TRUE(form.bspline->bsplineData.rational);

  // Points found on the form at parameters of the form, each with its twin end in space.
  Interval formLimits;
  ASSERT_EQ(form.bspline->Inquire_Limits(formLimits), Error::No_errors);
  Array<IsectProjPoint> points;
  for (double fraction : {0.1, 0.45, 0.8})
  {
    IsectProjPoint found;
    found.end1.entity = form.bspline;
    found.end1.s[0] = formLimits.Interpolate(fraction);
    ASSERT_EQ(form.bspline->Evaluate(found.end1.s[0], found.end1.P), Error::No_errors);
    found.end2.P = found.end1.P;
    found.Compute_Distance();
    points.Append(found);
  }
  Array<IsectProjPoint> const before = points;
  RecordingErrorHandler log;
  ASSERT_EQ(BSplineCurveCacher::Filter_IsectProjPoints(circle.get(), form.bspline, form.reparameterized,
                                                       form.error, &points),
            Error::No_errors);
  ASSERT_EQ(points.Size(), 3);
  for (int k = 0; k < 3; ++k)
  {
    IsectProjPoint const& p = points[k];
    double const angle = AngleOf(before[k].end1.P);
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    // The form's own parameter is not the angle, so a mere copy would fail here.
    EXPECT_GT(std::fabs(before[k].end1.s[0] - angle), 1.0);
    EXPECT_EQ(p.end1.entity, circle.get());
    EXPECT_NEAR(p.end1.s[0], angle, 1e-7);
    Vector3D onCircle;
    ASSERT_EQ(circle->Evaluate(p.end1.s[0], onCircle), Error::No_errors);
    EXPECT_LT(p.end1.P.Distance(onCircle), 1e-9);
    EXPECT_LT(p.distance, 1e-9);
  }
  EXPECT_TRUE(log.Texts("warning").empty());

  // An angle range of the circle becomes the form's range between the same points.
  Interval limits(30.0, 135.0);
  ASSERT_EQ(BSplineCurveCacher::Filter_Limits(circle.get(), form.bspline, form.reparameterized, form.error, limits),
            Error::No_errors);
  for (auto [angle, formParameter] : {std::pair<double, double>(30.0, limits.Min()), {135.0, limits.Max()}})
  {
    Vector3D expected, actual;
    circle->Evaluate(angle, expected);
    form.bspline->Evaluate(formParameter, actual);
    EXPECT_LT(actual.Distance(expected), 1e-9) << "angle " << angle;
  }
}

TEST(BSplineCurveCacher, APointMovedFarOntoTheCircleStaysWithTheDistanceWarning)
{
  BSplineServices::Install();
  Owned<Circle> const circle = RadiusTwoCircle();
  Form const form = Inquire(circle.get(), true);
  ASSERT_NE(form.bspline, nullptr);
  // A point reported on the form 1 off the circle, at distance 0 from its twin end.
  Array<IsectProjPoint> points;
  IsectProjPoint found;
  found.end1.entity = form.bspline;
  found.end1.P = Vector3D(0, 3, 0);
  found.end1.s[0] = 0.3;
  found.end2.P = Vector3D(0, 3, 0);
  found.Compute_Distance();
  points.Append(found);

  RecordingErrorHandler log;
  ASSERT_EQ(BSplineCurveCacher::Filter_IsectProjPoints(circle.get(), form.bspline, form.reparameterized,
                                                       form.error, &points),
            Error::No_errors);
  ASSERT_EQ(points.Size(), 1);
  EXPECT_EQ(points[0].end1.entity, circle.get());
  EXPECT_LT(points[0].end1.P.Distance(Vector3D(0, 2, 0)), 1e-9);
  EXPECT_NEAR(points[0].end1.s[0], 90.0, 1e-7);
  EXPECT_NEAR(points[0].distance, 1.0, 1e-9);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{"BSplineCurveCacher::Filter_IsectProjPoints:  New distance out of tolerance\n"
                                     "\tOrig distance = 0, new distance = 1, tol = 1e-06 (1000000.00x out of tol)\n"});
}

TEST(BSplineCurveCacher, CircleAndBSplineIntersectionsNameTheCallersCurves)
{
  BSplineServices::Install();
  Owned<Circle> const circle = RadiusTwoCircle();
  // The line y = 1 from x = -3 to x = 3 as a cubic in standard form, x = -3 + 6 t: it meets
  // the circle at 30 and 150 degrees, t = (3 -+ sqrt 3) / 6.
  std::vector<double> points;
  for (double g : {0.0, 1.0 / 6.0, 0.5, 5.0 / 6.0, 1.0})
    points.insert(points.end(), {-3.0 + 6.0 * g, 1.0, 0.0});
  CurvePtr const line = MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, points);
  double const root3 = std::sqrt(3.0);
  double const angles[2] = {30.0, 150.0};
  double const ts[2] = {(3.0 + root3) / 6.0, (3.0 - root3) / 6.0};
  struct Case
  {
    char const* what;
    Curve const* first;
    Curve const* second;
  } const cases[] = {
    {"circle first", circle.get(), line.get()},
    {"line first", line.get(), circle.get()},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Array<IsectProjPoint> results;
    ASSERT_EQ(c.first->Intersect_Curve(c.second, nullptr, nullptr, &results), Error::No_errors);
    ASSERT_EQ(results.Size(), 2);
    bool const circleFirst = c.first == circle.get();
    for (int k = 0; k < 2; ++k)
    {
      IsectProjPoint const& p = static_cast<Array<IsectProjPoint> const&>(results)[k];
      IsectProjPointEnd const& onCircle = circleFirst ? p.end1 : p.end2;
      IsectProjPointEnd const& onLine = circleFirst ? p.end2 : p.end1;
      EXPECT_EQ(p.end1.entity, c.first);
      EXPECT_EQ(p.end2.entity, c.second);
      // Sorted along the first curve: by angle on the circle, by t on the line.
      int const crossing = circleFirst ? k : 1 - k;
      EXPECT_NEAR(onCircle.s[0], angles[crossing], 1e-6) << "crossing " << k;
      EXPECT_NEAR(onLine.s[0], ts[crossing], 1e-9) << "crossing " << k;
      EXPECT_LT(onCircle.P.Distance(Vector3D(2.0 * std::cos(angles[crossing] * M_PI / 180.0), 1.0, 0.0)), 1e-9);
      EXPECT_LT(p.distance, 1e-9);
    }
  }
}
