// IntersectionCurve: creation and its refusals, evaluation through the model and the
// parameter-space curves (the wrap rule on a cylinder), transforms, the tolerance, split
// and relimit, the references and the record read back (the fixture is in
// IntersectionCurveTestTools.h; the accuracy measure and the integrity check are tested in
// IntersectionCurve_Check_btest.cpp).
#include "rq/surfaces/IntersectionCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "IntersectionCurveTestTools.h"
#include "SurfaceCurveRecordTools.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Curve;
using RQ::Error;
using RQ::IntersectionCurve;
using RQ::Interval;
using RQ::Plane;
using RQ::Surface;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::IntersectionCurves::ExpectNear;
using RQTest::IntersectionCurves::IntersectionCurveTest;
using RQTest::IntersectionCurves::kKnots;
using RQTest::IntersectionCurves::Limits_Of;
using RQTest::IntersectionCurves::NewModel;
using RQTest::IntersectionCurves::NewPlane;
using RQTest::IntersectionCurves::NewPSpace;
using RQTest::IntersectionCurves::NewPSpaceSegment;

// --- Create and Fill_CachedCurves ----------------------------------------------------------

TEST_F(IntersectionCurveTest, CreateTakesTheCurvesAndNamesBothSurfaces)
{
  // Plain pointers, because a successful Create takes the curves over. Holding them in Owned as
  // well would delete them twice.
  BSplineCurve* const p1 = NewPSpace();
  BSplineCurve* const p2 = NewPSpace();
  BSplineCurve* const model = NewModel();
  auto curve = Make(p1, p2, model, 1e-6);
  ASSERT_NE(curve, nullptr);
  EXPECT_STREQ(curve->Inquire_Description(), "Intersection Curve");
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane1_), p1);
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane2_), p2);
  // Both surface slots are filled here, so null matches neither and gives no curve. With an empty
  // slot, null would match that slot instead.
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(nullptr), nullptr);
  Curve const* cached = nullptr;
  double tolerance = 0.0;
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tolerance), Error::No_errors);
  EXPECT_EQ(cached, model);
  EXPECT_EQ(tolerance, 1e-6);
  // A B-spline model curve is taken in Bezier form, with its shape.
  EXPECT_TRUE(model->bsplineData.bezierForm);
  Vector3D point;
  EXPECT_EQ(curve->Evaluate(0.3, point), Error::No_errors);
  ExpectNear(point, Vector3D(0.3, 0, 0), 1e-15);
  // The curves are bound by the intersection curve now; each surface lists it.
  EXPECT_TRUE(p1->Inquire_Bound());
  EXPECT_TRUE(model->Inquire_Bound());
  RQ::EntityList<RQ::SurfaceCurve> onPlane;
  plane2_->Inquire_SurfaceCurves(&onPlane);
  EXPECT_EQ(onPlane.IndexOf(curve.get()), 0);
  RQ::EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], plane1_);
  EXPECT_EQ(surfaces[1], plane2_);
  EXPECT_TRUE(curve->Inquire_OnSurface(plane2_));
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST_F(IntersectionCurveTest, LimitsThatDifferInTheLastBitAreRefusedWithBothLogged)
{
  // Entries 5 to 8 are the four repeated end knots. Moving them one bit below 1 changes the upper
  // limit and leaves the interior knot 0.5 alone, so the limits differ by the smallest possible
  // step.
  std::vector<double> shortKnots = kKnots;
  double const end = std::nextafter(1.0, 0.0);
  for (int k = 5; k < 9; ++k)
    shortKnots[k] = end;
  // A refused Create leaves the curves with the caller, so here they are held by Owned and deleted
  // at the end of the test.
  Owned<BSplineCurve> p1(NewPSpace());
  Owned<BSplineCurve> p2(NewPSpace(shortKnots));
  Owned<BSplineCurve> model(NewModel());
  RQTest::RecordingErrorHandler handler;
  auto curve = Make(p1.get(), p2.get(), model.get(), 1e-6, Error::Invalid_entity);
  EXPECT_EQ(curve, nullptr);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurve:  Inconsistent limits between "
                       "cached Curves\n");
  std::string const modelLimits =
      Interval(0.0, 1.0).ToCharString(RQ::CharString::Format_FullPrecision, 0).ConstData();
  std::string const pspaceLimits =
      Interval(0.0, end).ToCharString(RQ::CharString::Format_FullPrecision, 0).ConstData();
  // This guards the test itself: if full precision printed both intervals alike, the message
  // comparison below could not tell which limits belong to which curve.
  ASSERT_NE(modelLimits, pspaceLimits);
  EXPECT_EQ(errors[1], "       :  B-spline Curve limits = " + modelLimits +
                           "\n       :  Parameter Space B-spline Curve limits = " + pspaceLimits + "\n");
  // Refused before anything was taken: the given curves are as they were.
  for (BSplineCurve const* given : {p1.get(), p2.get(), model.get()})
    EXPECT_FALSE(given->Inquire_Bound());
  // Creation turns a B-spline model curve into Bezier form, but not before the limits have been
  // compared. A refused model must still be in the form in which it was given.
  EXPECT_FALSE(model->bsplineData.bezierForm);
  RQ::EntityList<RQ::SurfaceCurve> onPlane;
  plane1_->Inquire_SurfaceCurves(&onPlane);
  EXPECT_EQ(onPlane.Size(), 0);
}

TEST_F(IntersectionCurveTest, ACurveWithoutTheParameterSpaceFlagIsRefusedAndLeftAsItWas)
{
  // Only the first curve lacks the flag. The second curve, the model and the limits are in order,
  // so the refusal can come from nothing else.
  Owned<BSplineCurve> p1(NewPSpace(kKnots, false));
  Owned<BSplineCurve> p2(NewPSpace());
  Owned<BSplineCurve> model(NewModel());
  // Surfaces that nothing binds survive the refusal too.
  Owned<Plane> loose1(NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1)));
  Owned<Plane> loose2(NewPlane(Vector3D(0, 0, 0), Vector3D(0, 1, 0)));
  bool gone[2] = {false, false};
  RQTest::ProbeAttribute::Create(loose1.get())->destroyed = &gone[0];
  RQTest::ProbeAttribute::Create(loose2.get())->destroyed = &gone[1];
  RQTest::RecordingErrorHandler handler;
  IntersectionCurve* curve = nullptr;
  EXPECT_EQ(IntersectionCurve::Create(loose1.get(), loose2.get(), p1.get(), p2.get(), model.get(), 1e-6, &curve),
            Error::Pspace_bspline_not_2d);
  EXPECT_EQ(curve, nullptr);
  EXPECT_FALSE(gone[0]);
  EXPECT_FALSE(gone[1]);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  "
                                                             "Cached BSplineCurve not a parameter space "
                                                             "BSplineCurve!\n"});
  // The count starts at -1 so that the call has to write it. Zero attributes on each curve means
  // that the refused creation left nothing attached to them.
  for (BSplineCurve const* given : {p1.get(), p2.get(), model.get()})
  {
    int count = -1;
    given->Inquire_Attributes(nullptr, nullptr, &count);
    EXPECT_EQ(count, 0);
  }
  EXPECT_FALSE(p1->parameterSpace);
  EXPECT_FALSE(model->bsplineData.bezierForm);
  Vector3D point;
  model->Evaluate(0.75, point);
  ExpectNear(point, Vector3D(0.75, 0, 0), 1e-15);
}

TEST_F(IntersectionCurveTest, FillRefusesBadCurvesAndKeepsTheCurrentOnes)
{
  // This curve stays the same through all the cases. Each refused fill has to leave its curves and
  // its tolerance of 1e-6 alone, or the checks of a later case would fail too.
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  BSplineCurve const* const kept1 = curve->Inquire_PSpaceBSplineCurve(plane1_);
  std::vector<double> longKnots = kKnots;
  // The end knots move from 1 to 2, so the second parameter-space curve covers [0, 2] while the
  // first and the line cover [0, 1].
  for (int k = 5; k < 9; ++k)
    longKnots[k] = 2.0;
  struct Case
  {
    char const* name;
    // Applies to the first parameter-space curve; the second one is flagged in every case.
    bool flagged;
    std::vector<double> knots2;
    // Which curves are bound by someone else before the fill. A curve that already has an owner
    // cannot be taken over, and the error is Weakly_bound.
    bool bindSecond, bindModel;
    Error error;
    std::string message;
  };
  std::vector<Case> const cases = {
    {"no flag", false, kKnots, false, false, Error::Pspace_bspline_not_2d,
     "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached BSplineCurve not a parameter space BSplineCurve!\n"},
    // The first bound curve in the order p1, p2, model is named.
    {"second and model bound", true, kKnots, true, true, Error::Weakly_bound,
     "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached Curve (Parameter Space B-spline Curve) is bound!\n"},
    {"model bound", true, kKnots, false, true, Error::Weakly_bound,
     "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached Curve (Line) is bound!\n"},
    {"limits", true, longKnots, false, false, Error::Invalid_entity,
     "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurve:  Inconsistent limits between cached Curves\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<BSplineCurve> p1(NewPSpace(kKnots, c.flagged));
    Owned<BSplineCurve> p2(NewPSpace(c.knots2));
    RQ::Line* rawLine = nullptr;
    ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1), &rawLine), Error::No_errors);
    Owned<RQ::Line> line(rawLine);
    {
      // The inner scope releases these bindings before the Owned pointers delete the curves. An
      // empty reference stands for a curve that is left unbound.
      RQ::BindingEntityReference<Curve> bind2(c.bindSecond ? p2.get() : nullptr);
      RQ::BindingEntityReference<Curve> bindModel(c.bindModel ? line.get() : nullptr);
      // A non-destructive binding does not delete its curve when it goes. Without this, the end of
      // the inner scope would delete a curve that an Owned pointer still holds, and it would be
      // deleted twice.
      if (c.bindSecond)
        bind2.Inquire_Observer()->Assign_NonDestructive(true);
      if (c.bindModel)
        bindModel.Inquire_Observer()->Assign_NonDestructive(true);
      RQTest::RecordingErrorHandler handler;
      // The tolerance passed here is 0.5, far from the current 1e-6, so a fill that stored it
      // before refusing would show in the check after the block.
      EXPECT_EQ(curve->Fill_CachedCurves(p1.get(), p2.get(), line.get(), 0.5), c.error);
      std::vector<std::string> const errors = handler.Texts("error");
      ASSERT_FALSE(errors.empty());
      // Only the first message is compared, since the limits case logs a second one that lists the
      // two intervals.
      EXPECT_EQ(errors[0], c.message);
    }
    EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane1_), kept1);
    EXPECT_EQ(curve->Inquire_Tolerance(), 1e-6);
    EXPECT_FALSE(p1->Inquire_Bound());
  }
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
}

// --- Evaluation ---------------------------------------------------------------------------

// A full circle on a cylinder (u in degrees, periodic in u) and on the plane z = 0, from
// a circle model curve on [0, 360]: on the cylinder u = t, v = 0, so the curve wraps once.
class IntersectionCurveWrapTest : public IntersectionCurveTest
{
protected:
  // The base SetUp comes first because it installs the B-spline services before the
  // parameter-space segments are made.
  void SetUp() override
  {
    IntersectionCurveTest::SetUp();
    RQ::Circle* circle = nullptr;
    ASSERT_EQ(RQ::Circle::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0, &circle),
              Error::No_errors);
    IntersectionCurve* raw = nullptr;
    // Create compares limits and flags, not shapes. The plane's straight segment is therefore
    // accepted although the model is a circle, and the tests use it for its simple values: u = t /
    // 360, v = 0.
    ASSERT_EQ(IntersectionCurve::Create(cylinder_, plane1_, NewPSpaceSegment(Vector2D(0, 0), Vector2D(360, 0), whole_),
                                        NewPSpaceSegment(Vector2D(0, 0), Vector2D(1, 0), whole_), circle, 1e-6, &raw),
              Error::No_errors);
    curve_.reset(raw);
  }

  Interval const whole_{0.0, 360.0};
  // Members are destroyed in reverse order, so the curve goes first, then the binding that took
  // the cylinder over from release(). Moving curve_ above the binding would turn that around.
  Surface* const cylinder_ =
      RQTest::TestPatch::Make(RQTest::Shape::Cylinder, RQ::IntervalVector2D(0, 360, -1, 1)).release();
  RQ::BindingEntityReference<Surface> holdCylinder_{cylinder_};
  Owned<IntersectionCurve> curve_;
};

TEST_F(IntersectionCurveWrapTest, ParametersBeyondTheLimitsContinueTheCurveOnTheCylinder)
{
  // The shift is the uv step from the curve's start to its end: (360, 0) - (0, 0). It matches the
  // cylinder's period in u, which is what makes the curve count as wrapped.
  Vector2D shift(0, 0);
  ASSERT_TRUE(curve_->Inquire_WrappedPeriodic(cylinder_, &shift));
  EXPECT_EQ(shift.U(), 360.0);
  double const d = 0.5;
  struct Case
  {
    double t;
    double u; // uv = (u, 0)
  };
  // Below the start the value continues from the start (uv(end - d) - w); beyond the end
  // from the end (uv(start + d) + w), one more w per period.
  std::vector<Case> const cases = {
    {-d, -d}, {360.0 + d, 360.0 + d}, {720.0 + d, 720.0 + d}, {-360.0 - d, -360.0 - d}, {180.0, 180.0}};
  // For t = -0.5 the parameter moves up one period to 359.5, where u is 359.5, and taking off one
  // wrap gives -0.5. For t = 720.5 it moves down two periods to 0.5, and two wraps are added: 0.5
  // + 720 = 720.5.
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.t);
    Vector2D uv(0, 0), duv(0, 0);
    ASSERT_EQ(curve_->Evaluate_SurfaceParameter(cylinder_, c.t, uv), Error::No_errors);
    EXPECT_NEAR(uv.U(), c.u, 1e-9);
    EXPECT_NEAR(uv.V(), 0.0, 1e-12);
    Vector2D uv2(0, 0);
    // The wrap adds a constant to uv, so the derivative is the same in each period: 360 units of u
    // over 360 of t, which is 1.
    ASSERT_EQ(curve_->Evaluate_SurfaceParameterDerivative(cylinder_, c.t, uv2, duv), Error::No_errors);
    EXPECT_NEAR(uv2.U(), c.u, 1e-9);
    EXPECT_NEAR(duv.U(), 1.0, 1e-12);
    EXPECT_NEAR(duv.V(), 0.0, 1e-12);
    // The parameter point lies on the curve's 3-D point at t.
    Vector3D onSurface, onCurve, tangent, normal, point;
    // The surface is evaluated at the unreduced uv. Since the cylinder repeats in u, a point a
    // whole number of turns away is the same point in space as the one on the circle.
    cylinder_->Evaluate(uv, onSurface);
    ASSERT_EQ(curve_->Evaluate(c.t, onCurve), Error::No_errors);
    ExpectNear(onSurface, onCurve, 1e-9);
    ASSERT_EQ(curve_->Evaluate_Normal(cylinder_, c.t, point, tangent, normal), Error::No_errors);
    ExpectNear(point, onCurve, 1e-9);
    // The circle has radius 1 and is centred on the cylinder's axis at z = 0, so the outward unit
    // normal has the same components as the point itself.
    ExpectNear(normal, Vector3D(onCurve.X(), onCurve.Y(), 0.0), 1e-9);
  }
}

TEST_F(IntersectionCurveWrapTest, ASurfaceWithoutPeriodsExtrapolatesAndAnotherSurfaceIsRefused)
{
  // The plane is periodic in neither direction: beyond the end the segment (0, 0) -> (1, 0)
  // simply continues.
  EXPECT_FALSE(curve_->Inquire_WrappedPeriodic(plane1_, nullptr));
  Vector2D uv(0, 0);
  ASSERT_EQ(curve_->Evaluate_SurfaceParameter(plane1_, 450.0, uv), Error::No_errors);
  // The segment runs at 1 / 360 per unit of t, so t = 450 gives u = 450 / 360 = 1.25. A wrapped
  // evaluation would have reduced the parameter first.
  EXPECT_NEAR(uv.U(), 1.25, 1e-12);
  Vector3D point, tangent, normal;
  Vector2D duv(0, 0);
  RQ::IntervalVector2D box;
  // In this fixture the curve lies on the cylinder and plane1_. The inherited plane2_ is a real
  // surface but not one of the two, so each query that names it is refused.
  EXPECT_EQ(curve_->Evaluate_SurfaceParameter(plane2_, 1.0, uv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve_->Evaluate_SurfaceParameterDerivative(plane2_, 1.0, uv, duv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve_->Evaluate_Normal(plane2_, 1.0, point, tangent, normal), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve_->Inquire_PSpaceExtentBox(plane2_, box), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve_->Inquire_PSpaceExtentBox(cylinder_, box), Error::No_errors);
  // The box is compared exactly: the segment is linear from u = 0 to u = 360, so its extent is
  // that of its two control points.
  EXPECT_EQ(box[0].Min(), 0.0);
  EXPECT_EQ(box[0].Max(), 360.0);
  // Periodic as its model curve, with its limits as the period.
  Interval period = Interval::Invalid();
  EXPECT_TRUE(curve_->Inquire_Periodic(&period));
  EXPECT_EQ(period, whole_);
}

TEST_F(IntersectionCurveWrapTest, APeriodicShiftMovesTheLimitsByTheWrapsItAmountsTo)
{
  // A B-spline circle model curve on [0, 1]; on the cylinder u runs from 0 to 360.
  Interval const unit(0.0, 1.0);
  // One unit of t is a full turn here: u = 360t. A shift by 360 in u is therefore the same as
  // moving the limits by 1.
  BSplineCurve* const p1 = NewPSpaceSegment(Vector2D(0, 0), Vector2D(360, 0), unit);
  BSplineCurve* const p2 = NewPSpaceSegment(Vector2D(0, 0), Vector2D(1, 0), unit);
  IntersectionCurve* raw = nullptr;
  ASSERT_EQ(IntersectionCurve::Create(cylinder_, plane1_, p1, p2, RQTest::NewCircle(), 1e-6, &raw), Error::No_errors);
  Owned<IntersectionCurve> curve(raw);
  ASSERT_TRUE(curve->Inquire_WrappedPeriodic(cylinder_, nullptr));
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(curve.get());
  int changes = 0;
  // Counts the change events sent for the curve. A successful shift has to announce itself once,
  // and a refused one not at all.
  probe->onChange = [&](RQ::ChangeEvent const*) { ++changes; };

  // A shift of 720 is two wraps of 360, so the limits move by two lengths, from [0, 1] to [2, 3].
  // The cylinder's image then reaches u = 900 at t = 2.5: half a turn, 180, plus 720.
  ASSERT_EQ(curve->Apply_PeriodicPSpaceShift(cylinder_, Vector2D(720, 0)), Error::No_errors);
  EXPECT_EQ(changes, 1);
  Interval const moved(2.0, 3.0);
  EXPECT_EQ(Limits_Of(curve.get()), moved);
  EXPECT_EQ(Limits_Of(p1), moved);
  // The plane's curve moves along although the shift named the cylinder. The three representations
  // must keep equal limits, or evaluating at one t would no longer address the same point on each.
  EXPECT_EQ(Limits_Of(p2), moved);
  Vector2D uv(0, 0);
  ASSERT_EQ(curve->Evaluate_SurfaceParameter(cylinder_, 2.5, uv), Error::No_errors);
  EXPECT_NEAR(uv.U(), 900.0, 1e-9);

  // The plane has no periods: the curve does not wrap there and only its image moves.
  ASSERT_EQ(curve->Apply_PeriodicPSpaceShift(plane1_, Vector2D(3, 4)), Error::No_errors);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Limits_Of(curve.get()), moved);
  // After the first shift the curve starts at t = 2, where the plane's segment was at (0, 0), so
  // the value there is the shift itself.
  ASSERT_EQ(curve->Evaluate_SurfaceParameter(plane1_, 2.0, uv), Error::No_errors);
  EXPECT_NEAR(uv.U(), 3.0, 1e-12);
  EXPECT_NEAR(uv.V(), 4.0, 1e-12);
  EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(plane2_, Vector2D(3, 4)), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(changes, 2);
}

TEST_F(IntersectionCurveWrapTest, APeriodicShiftCannotMoveTheLimitsOfACircle)
{
  RQTest::RecordingErrorHandler handler;
  // A shift by 360 is one wrap and would need the limits [360, 720]. The circle cannot take them,
  // so the call is refused, whereas the B-spline circle of the test above could be moved.
  EXPECT_EQ(curve_->Apply_PeriodicPSpaceShift(cylinder_, Vector2D(360, 0)), Error::Invalid_entity);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Apply_PeriodicPSpaceShift:"
                                                             "  Unable to shift limits of Circular Arc\n"});
}

// Each output is given a non-zero or valid value before its call, so the test shows that the
// evaluators clear their results on failure and do not leave the caller with stale data.
TEST_F(IntersectionCurveTest, WithoutAModelCurveTheEvaluatorsGiveZeroAndInvalidEntity)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  curve->Flush_CachedCurves();
  Vector3D point(1, 1, 1), first(1, 1, 1), second(1, 1, 1);
  EXPECT_EQ(curve->Evaluate(0.5, point), Error::Invalid_entity);
  EXPECT_EQ(point.SquaredMagnitude(), 0.0);
  // The failed call before this one zeroed the point, so it is set again; otherwise the zero sum
  // below would prove nothing about this call.
  point = first = Vector3D(1, 1, 1);
  EXPECT_EQ(curve->Evaluate_2ndDerivative(0.5, point, first, second), Error::Invalid_entity);
  EXPECT_EQ(point.SquaredMagnitude() + first.SquaredMagnitude() + second.SquaredMagnitude(), 0.0);
  Interval limits(0, 1);
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::Invalid_entity);
  EXPECT_EQ(limits, Interval::Invalid());
  // Any non-null pointer would do here. It has to come back null, so that a caller who ignores the
  // error does not go on with an old curve.
  Curve const* cached = curve.get();
  double tolerance = 1.0;
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tolerance), Error::Invalid_entity);
  EXPECT_EQ(cached, nullptr);
  EXPECT_EQ(tolerance, 0.0);
  EXPECT_FALSE(curve->Inquire_Periodic(nullptr));
}

TEST_F(IntersectionCurveTest, AParameterSpaceCopyFollowsTheCurveOnItsSurface)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  RQ::PSpaceCurve* copy = nullptr;
  // Both outputs start at the opposite of what is expected, true and 1.0, so the call has to write
  // them to pass.
  bool reparameterized = true;
  double deviation = 1.0;
  Interval const part(0.25, 0.75);
  ASSERT_EQ(curve->Create_PSpaceCurve(plane2_, &part, 0.0, &copy, &reparameterized, &deviation), Error::No_errors);
  Owned<RQ::PSpaceCurve> owned(copy);
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  EXPECT_EQ(Limits_Of(copy), part);
  // The copy has a B-spline of its own. Sharing the original's would tie the limits of the two
  // together, and here the copy covers only [0.25, 0.75].
  EXPECT_NE(copy->Inquire_PSpaceBSplineCurve(plane2_), curve->Inquire_PSpaceBSplineCurve(plane2_));
  Vector3D point;
  ASSERT_EQ(copy->Evaluate(0.5, point), Error::No_errors);
  ExpectNear(point, Vector3D(0.5, 0, 0), 1e-15);
  // The failed call sets the pointer to null. That loses nothing, since the first copy is already
  // held by the Owned pointer above.
  EXPECT_EQ(curve->Create_PSpaceCurve(nullptr, nullptr, 0.0, &copy, &reparameterized, &deviation),
            Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(copy, nullptr);
}

// --- Editing ------------------------------------------------------------------------------

TEST_F(IntersectionCurveTest, TransformsScaleTheToleranceWithinItsClampAndRefuseOthers)
{
  // L is the lower end of the clamp on a scaled tolerance, and the cases below put the upper end
  // at 1000 L.
  double const L = RQ::Tolerance::LargeSamePoint_;
  Vector3D const origin(0, 0, 0);
  TransformMatrix shear = TransformMatrix::Identity();
  shear[4] = 0.5; // y' = y, x' = x + 0.5 y
  struct Case
  {
    char const* name;
    TransformMatrix matrix;
    double tolerance, expected;
    Error error;
  };
  // The scaled tolerance is clamped to [L, 1000 L]: 800 L doubled is 1600 L and becomes 1000 L,
  // and 1.5 L halved is 0.75 L and becomes L. The clamp never works against the scale, though:
  // enlarging does not lower 2000 L to 1000 L, and shrinking does not raise 0.5 L to L.
  std::vector<Case> const cases = {
    {"translation", TransformMatrix::Translation(Vector3D(1, 2, 3)), 3 * L, 3 * L, Error::No_errors},
    {"scale 2 of 0.5 L", TransformMatrix::Scale(2.0, origin), 0.5 * L, L, Error::No_errors},
    {"scale 2 of 500 L", TransformMatrix::Scale(2.0, origin), 500 * L, 1000 * L, Error::No_errors},
    {"scale 2 clamped", TransformMatrix::Scale(2.0, origin), 800 * L, 1000 * L, Error::No_errors},
    {"scale 2 of a tolerance above the clamp keeps it", TransformMatrix::Scale(2.0, origin), 2000 * L, 2000 * L,
     Error::No_errors},
    {"scale 1/2 of a tolerance below the clamp keeps it", TransformMatrix::Scale(0.5, origin), 0.5 * L, 0.5 * L,
     Error::No_errors},
    {"scale 1/2 raised to the clamp", TransformMatrix::Scale(0.5, origin), 1.5 * L, L, Error::No_errors},
    {"mirror", TransformMatrix::Reflection(Vector3D(0, 0, 1), origin), 3 * L, 3 * L, Error::Invalid_transform},
    {"shear", shear, 3 * L, 3 * L, Error::Invalid_transform},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Planes of its own: the transform moves them with the curve.
    Plane* const planes[2] = {NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1)), NewPlane(Vector3D(0, 0, 0), Vector3D(0, 1, 0))};
    // Declared before the curve, so these bindings are released after it. The planes stay alive
    // for the comparisons at the end of the loop body.
    RQ::BindingEntityReference<Surface> hold1(planes[0]), hold2(planes[1]);
    IntersectionCurve* raw = nullptr;
    ASSERT_EQ(IntersectionCurve::Create(planes[0], planes[1], NewPSpace(), NewPSpace(), NewModel(), c.tolerance, &raw),
              Error::No_errors);
    Owned<IntersectionCurve> curve(raw);
    Vector3D before, after;
    curve->Evaluate(0.5, before);
    TransformMatrix expectedMove = c.matrix;
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Apply_Transform(c.matrix), c.error);
    // The margin is relative to the expected value, so it stays meaningful for each tolerance in
    // the table, from half of L to two thousand times L.
    EXPECT_NEAR(curve->Inquire_Tolerance(), c.expected, 1e-12 * c.expected);
    curve->Evaluate(0.5, after);
    if (c.error == Error::No_errors)
    {
      // The starting point is moved in place by the same matrix and then serves as the expected
      // position of the transformed curve.
      expectedMove.Transform_Point3D(before);
      ExpectNear(after, before, 1e-12);
      // The parameter-space curves follow their planes.
      for (Plane const* plane : planes)
      {
        Vector2D uv(0, 0);
        Vector3D onPlane;
        ASSERT_EQ(curve->Evaluate_SurfaceParameter(plane, 0.5, uv), Error::No_errors);
        plane->Evaluate(uv, onPlane);
        ExpectNear(onPlane, after, 1e-12);
      }
    }
    else
    {
      // A margin of zero: a refused transform must leave the model curve exactly where it was, not
      // merely close to it.
      ExpectNear(after, before, 0.0);
      std::vector<std::string> const errors = handler.Texts("error");
      // The message is searched for in the whole log, so other messages around it do not matter.
      EXPECT_NE(std::find(errors.begin(), errors.end(),
                          "IntersectionCurve::Internal_Transform:  Transform must be rigid with uniform scale!\n"),
                errors.end());
    }
  }
}

TEST_F(IntersectionCurveTest, AssignToleranceAcceptsOnlyTheCurrentValue)
{
  auto curve = MakeLine(2.5e-5);
  ASSERT_NE(curve, nullptr);
  struct Case
  {
    double value;
    Error error;
  };
  // The comparison is exact: even the next representable number above the current tolerance is
  // refused. Both a smaller and a much larger value are tried, and none of them may change what is
  // stored.
  std::vector<Case> const cases = {{2.5e-5, Error::No_errors},
                                   {std::nextafter(2.5e-5, 1.0), Error::Invalid_entity},
                                   {0.0, Error::Invalid_entity},
                                   {1e-3, Error::Invalid_entity}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(curve->Assign_Tolerance(c.value), c.error);
    EXPECT_EQ(curve->Inquire_Tolerance(), 2.5e-5);
    double actual = 0.0;
    EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
    EXPECT_EQ(actual, 2.5e-5);
  }
}

TEST_F(IntersectionCurveTest, ACopySharesTheSurfacesAndOwnsCopiesOfItsCurves)
{
  auto curve = MakeLine(4e-6);
  ASSERT_NE(curve, nullptr);
  // The surfaces are compared by address below and must be the same objects, while the three
  // representation curves must be different ones.
  Owned<IntersectionCurve> copy(curve->Copy(true));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Inquire_Tolerance(), 4e-6);
  RQ::EntityList<Surface> surfaces;
  copy->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], plane1_);
  EXPECT_EQ(surfaces[1], plane2_);
  for (Surface const* plane : {static_cast<Surface const*>(plane1_), static_cast<Surface const*>(plane2_)})
  {
    BSplineCurve const* const own = copy->Inquire_PSpaceBSplineCurve(plane);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, curve->Inquire_PSpaceBSplineCurve(plane));
  }
  Curve const* model = nullptr;
  Curve const* copiedModel = nullptr;
  curve->Inquire_CachedCurve(&model, nullptr);
  copy->Inquire_CachedCurve(&copiedModel, nullptr);
  ASSERT_NE(copiedModel, nullptr);
  EXPECT_NE(copiedModel, model);
  EXPECT_EQ(copy->Check_Integrity(0, nullptr), Error::No_errors);
  // The copy lives on alone.
  curve.reset();
  // The original has just been deleted together with its representation curves. A copy that still
  // pointed to one of them would be evaluating a deleted curve here.
  Vector3D point;
  ASSERT_EQ(copy->Evaluate(0.75, point), Error::No_errors);
  ExpectNear(point, Vector3D(0.75, 0, 0), 1e-15);
}

TEST_F(IntersectionCurveTest, SplitKeepsThreeEqualLimitsOnEachPart)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(curve.get());
  RQ::Entity const* splitFrom = nullptr;
  RQ::Entity const* splitTo = nullptr;
  // The probe on the curve records the two entities that the split event names. Its return value
  // takes part in the split: No_errors lets it go on, while an error makes it fail, as the next
  // test uses.
  probe->onSplit = [&](RQ::SplitEvent const* event) {
    splitFrom = event->Inquire_Entity();
    splitTo = event->Inquire_NewEntity();
    return Error(Error::No_errors);
  };
  IntersectionCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(0.25, &raw), Error::No_errors);
  Owned<IntersectionCurve> second(raw);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(splitFrom, curve.get());
  EXPECT_EQ(splitTo, second.get());
  struct Part
  {
    IntersectionCurve const* curve;
    Interval limits;
  };
  // The original keeps the part below the split parameter and the new curve gets the part above
  // it: [0, 0.25] and [0.25, 1].
  for (Part const& part : {Part{curve.get(), Interval(0.0, 0.25)}, Part{second.get(), Interval(0.25, 1.0)}})
  {
    SCOPED_TRACE(part.limits.Min());
    Curve const* model = nullptr;
    ASSERT_EQ(part.curve->Inquire_CachedCurve(&model, nullptr), Error::No_errors);
    EXPECT_EQ(Limits_Of(model), part.limits);
    EXPECT_EQ(Limits_Of(part.curve->Inquire_PSpaceBSplineCurve(plane1_)), part.limits);
    EXPECT_EQ(Limits_Of(part.curve->Inquire_PSpaceBSplineCurve(plane2_)), part.limits);
    EXPECT_EQ(part.curve->Inquire_Tolerance(), 1e-6);
    EXPECT_EQ(part.curve->Check_Integrity(0, nullptr), Error::No_errors);
    // The midpoints are 0.125 and 0.625. That u still equals t there shows that a part keeps its
    // stretch of the original parameter range and is not stretched back to [0, 1].
    double const t = 0.5 * (part.limits.Min() + part.limits.Max());
    Vector2D uv(0, 0);
    ASSERT_EQ(part.curve->Evaluate_SurfaceParameter(plane1_, t, uv), Error::No_errors);
    EXPECT_NEAR(uv.U(), t, 1e-14);
  }
}

TEST_F(IntersectionCurveTest, AFailingSplitDeletesOnlyTheNewPartsEachOnce)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  // The inquiry hands out const pointers, and attaching a probe needs a mutable entity.
  BSplineCurve* const p1 = const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(plane1_));
  BSplineCurve* const p2 = const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(plane2_));
  Curve const* model = nullptr;
  curve->Inquire_CachedCurve(&model, nullptr);
  // Each representation curve tags the part its split makes; the second parameter-space
  // curve's split then reports a failure, after its part was made.
  int destroyed[3] = {0, 0, 0};
  // The index is used again in the counters and in the callback: 0 is the model curve, 1 and 2 are
  // the parameter-space curves. The failure is set on index 2, so a new part of each kind exists
  // by then.
  RQ::Entity* const carriers[3] = {const_cast<Curve*>(model), p1, p2};
  for (int i = 0; i < 3; ++i)
  {
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(carriers[i]);
    probe->onSplit = [&destroyed, i](RQ::SplitEvent const* event) {
      // The tag sits on the newly made part, not on the curve being split. Its counter tells the
      // outcomes apart: 0 would be a leaked part, 2 a part deleted twice.
      RQTest::ProbeAttribute* const tag = RQTest::ProbeAttribute::Create(event->Inquire_NewEntity());
      tag->onDestroy = [&destroyed, i]() { ++destroyed[i]; };
      return Error(i == 2 ? Error::Parameter_outofrange : Error::No_errors);
    };
  }
  RQTest::RecordingErrorHandler handler;
  // Starts as a non-null pointer, so the null afterwards shows that the failing split cleared it
  // and left the caller nothing to delete.
  IntersectionCurve* second = curve.get();
  EXPECT_EQ(curve->Split(0.25, &second), Error::Parameter_outofrange);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(destroyed[0], 1);
  EXPECT_EQ(destroyed[1], 1);
  EXPECT_EQ(destroyed[2], 1);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Split:  Cannot "
                                                             "split second PSpaceBSplineCurve (Parameter Space "
                                                             "B-spline Curve)!\n"});
  // The curve keeps its three representations.
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane1_), p1);
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane2_), p2);
  Curve const* still = nullptr;
  EXPECT_EQ(curve->Inquire_CachedCurve(&still, nullptr), Error::No_errors);
  // The same model object must still be in place; the clean-up may delete the new parts but none
  // of the curves that were split.
  EXPECT_EQ(still, model);
}

TEST_F(IntersectionCurveTest, SplitAndRelimitNeedAllThreeAndABSplineModelCurve)
{
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1), &line), Error::No_errors);
  auto curve = Make(NewPSpace(), NewPSpace(), line, 1e-6);
  ASSERT_NE(curve, nullptr);
  IntersectionCurve* second = nullptr;
  {
    RQTest::RecordingErrorHandler handler;
    // A line is accepted as a model curve on creation, but splitting and relimiting work on
    // B-splines only. Both calls name the type of the curve they refuse.
    EXPECT_EQ(curve->Split(0.5, &second), Error::Not_implemented);
    EXPECT_EQ(curve->Relimit(Interval(0.25, 0.5)), Error::Not_implemented);
    EXPECT_EQ(handler.Texts("error"),
              (std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Split:  Unsupported cached Curve (Line)!\n",
                                        "INTERNAL ERROR:  IntersectionCurve::Relimit:  Unsupported cached Curve "
                                        "(Line)!\n"}));
  }
  EXPECT_EQ(second, nullptr);
  // The type is refused before anything is edited, so the limits are still those of the whole
  // line.
  EXPECT_EQ(Limits_Of(curve.get()), Interval(0.0, 1.0));
  curve->Flush_CachedCurves();
  // With the curves flushed the error changes to Invalid_entity: there is no model curve left
  // whose type could be unsupported.
  EXPECT_EQ(curve->Split(0.5, &second), Error::Invalid_entity);
  EXPECT_EQ(curve->Relimit(Interval(0.25, 0.5)), Error::Invalid_entity);
}

TEST_F(IntersectionCurveTest, RelimitKeepsTheThreeOnOneIntervalAndAnnouncesIt)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(curve.get());
  int changes = 0;
  probe->onChange = [&](RQ::ChangeEvent const* event) {
    // Only events that name the intersection curve itself are counted, so the expected count of
    // one is about this curve's own announcement.
    if (event->Inquire_Entity() == curve.get())
      ++changes;
  };
  // The interval contains the interior knot 0.5, so the relimited curves still have two spans.
  // Both ends are exact in binary, which allows the exact comparisons below.
  Interval const limits(0.125, 0.625);
  ASSERT_EQ(curve->Relimit(limits), Error::No_errors);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Limits_Of(curve.get()), limits);
  EXPECT_EQ(Limits_Of(curve->Inquire_PSpaceBSplineCurve(plane1_)), limits);
  EXPECT_EQ(Limits_Of(curve->Inquire_PSpaceBSplineCurve(plane2_)), limits);
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST_F(IntersectionCurveTest, AReferenceTheMapperLacksIsLeftEmptyAndFailsTheMapping)
{
  auto curve = MakeLine();
  ASSERT_NE(curve, nullptr);
  RQ::UIDMapper mapper(false, false, false, false);
  // Every reference maps to itself but the second surface's.
  BSplineCurve const* const p1 = curve->Inquire_PSpaceBSplineCurve(plane1_);
  BSplineCurve const* const p2 = curve->Inquire_PSpaceBSplineCurve(plane2_);
  Curve const* model = nullptr;
  curve->Inquire_CachedCurve(&model, nullptr);
  // Mapping an entity to itself keeps the reference as it is. The second plane is left out on
  // purpose, so exactly one reference cannot be resolved.
  for (RQ::Entity const* kept : std::vector<RQ::Entity const*>{plane1_, p1, p2, model})
    ASSERT_TRUE(mapper.Add_Mapping(RQ::UIDMapper::Entity_UID(kept), RQ::UIDMapper::Entity_UID(kept), false));
  RQ::EntityList<RQ::Entity> list;
  list.Append(curve.get());
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Unresolved_entitymap);
  // The expected text is built at run time, because the UID in it belongs to the plane made for
  // this test run.
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{RQ::CharString::Sprintf("UIDMapper::Map_Entity:  Mapping UID %llu to NULL!\n",
                                                             static_cast<unsigned long long>(
                                                                 RQ::UIDMapper::Entity_UID(plane2_)))
                                         .ConstData()});
  RQ::EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], plane1_);
  // The unresolved slot becomes null but keeps its place in the list. The references that were
  // mapped stay, so one missing entity does not cost the curve the others.
  EXPECT_EQ(surfaces[1], nullptr);
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(plane1_), p1);
}

// --- The record -----------------------------------------------------------------------------

struct IntersectionCurveFileReader : RQTest::SurfaceCurveFileReader
{
  // Names the classes that the records of this test contain: the curve itself, its planes and the
  // two kinds of B-spline. A test that writes another class of surface or model curve has to add
  // it here.
  explicit IntersectionCurveFileReader(RQ::DataStream* stream) : SurfaceCurveFileReader(stream)
  {
    Reading<IntersectionCurve>("IntersectionCurve").Reading<Plane>("Plane");
    Reading_BSplines().Reading_PSpaceBSplines();
  }
};

// The parameter chooses the encoding: true writes and reads XML, false binary. The same value goes
// to the writer, the file name and the input stream, which must agree.
class IntersectionCurveRecord : public testing::TestWithParam<bool>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  varntest::ScratchFolder folder_{"rq_intersection_curves"};
  std::string Path() const { return folder_.file(GetParam() ? "curves.xml" : "curves.bin"); }
};

TEST_P(IntersectionCurveRecord, ReadsBackWithItsSurfacesAndRepresentations)
{
  std::string const path = Path();
  {
    // The curve owns its planes here: they go with it.
    Plane* const plane1 = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
    Plane* const plane2 = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 1, 0));
    IntersectionCurve* raw = nullptr;
    ASSERT_EQ(IntersectionCurve::Create(plane1, plane2, NewPSpace(), NewPSpace(), NewModel(), 3.5e-5, &raw),
              Error::No_errors);
    // This goes out of scope before the file is opened for reading, so the checks below depend on
    // what the record holds and not on the original objects.
    Owned<IntersectionCurve> curve(raw);
    RQ::EntityList<RQ::Entity> list;
    list.Append(curve.get());
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &list, GetParam()), Error::No_errors);
    if (GetParam())
    {
      // The class name is looked for in the XML file only, where it is stored as readable text.
      EXPECT_NE(RQTest::File_Contents(path).find("IntersectionCurve"), std::string::npos);
    }
  }

  RQTest::FileStream stream(path, GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  IntersectionCurveFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  IntersectionCurve* const back = RQTest::Last_Read<IntersectionCurve>(read);
  ASSERT_NE(back, nullptr);
  // Deleting the curve also deletes the planes and representations that it alone binds, so nothing
  // else from the list needs an owner here.
  Owned<IntersectionCurve> owned(back);
  EXPECT_EQ(back->Inquire_Tolerance(), 3.5e-5);
  RQ::EntityList<Surface> surfaces;
  back->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  ASSERT_NE(Plane::Downcast(surfaces[0]), nullptr);
  ASSERT_NE(Plane::Downcast(surfaces[1]), nullptr);
  // The two planes differ in their normals, so the axis (0, 1, 0) shows that this is the second
  // one and that the order of the surfaces survived. The zero margin asks for the exact value
  // back.
  ExpectNear(Plane::Downcast(surfaces[1])->Inquire_Frame().ZAxis(), Vector3D(0, 1, 0), 0.0);
  // Every other entity read is one of its references.
  for (int i = 0; i < read.Size(); ++i)
  {
    // The curve and its planes are set aside first. What remains must be one of the three
    // representation curves, so a stray entity in the list would fail the test.
    if (read[i] == back || read[i] == surfaces[0] || read[i] == surfaces[1])
      continue;
    Curve const* model = nullptr;
    back->Inquire_CachedCurve(&model, nullptr);
    EXPECT_TRUE(read[i] == model || read[i] == back->Inquire_PSpaceBSplineCurve(surfaces[0]) ||
                read[i] == back->Inquire_PSpaceBSplineCurve(surfaces[1]))
        << read[i]->Inquire_Description();
  }
  EXPECT_EQ(back->Check_Integrity(0, nullptr), Error::No_errors);
  // Both limits and one parameter inside the first span. Since x = t and the second plane has u =
  // x, the same number is expected in space and in its parameter space.
  for (double t : {0.0, 0.3, 1.0})
  {
    Vector3D point;
    Vector2D uv(0, 0);
    ASSERT_EQ(back->Evaluate(t, point), Error::No_errors);
    ExpectNear(point, Vector3D(t, 0, 0), 1e-15);
    ASSERT_EQ(back->Evaluate_SurfaceParameter(surfaces[1], t, uv), Error::No_errors);
    EXPECT_NEAR(uv.U(), t, 1e-15);
  }
}

// Runs the test once for each encoding and names the runs XML and Binary, so a failure shows at
// once which format it belongs to.
INSTANTIATE_TEST_SUITE_P(Encodings, IntersectionCurveRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });

} // namespace
