// The cache record of isoparameter curves: built once on first use, its failures kept, the
// surface's curve used as it is or cut down to the limits, the tolerance, deep copies,
// the 3-D transform with its tolerance clamp; the parameter-space curve made from the
// cached image; and the integrity check with its texts.
#include "rq/surfaces/IsoparameterCurve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "IsoparameterCurveTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityError.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsoparameterCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::ChangeCounter;
using RQTest::HeldSurface;
using RQTest::IsoparameterTestSurface;
using RQTest::LimitsOf;
using RQTest::MakeIsoCurve;
using RQTest::Owned;
using RQTest::Text;

namespace
{

// A tolerance of 0.0 demands a distance of exactly zero, and a NaN coordinate fails at any
// tolerance, because the distance is then NaN too.
void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance)
{
  EXPECT_NEAR(a.Distance(b), 0.0, tolerance) << a.ToCharString().ConstData() << " vs "
                                             << b.ToCharString().ConstData();
}

// Asking for the cached curve builds the record if there is none, so some tests call this for that
// effect alone and drop the result. The curve keeps ownership of the returned pointer. Tests
// compare such pointers to tell a kept record from a rebuilt one, so it must not be deleted or
// used after the record is discarded.
RQ::Curve const* CachedCurve(IsoparameterCurve const& curve, Error* error = nullptr, double* actual = nullptr)
{
  RQ::Curve const* cached = nullptr;
  // Starts at an impossible value, so a caller that passes `actual` can see whether the inquiry
  // wrote it.
  double tolerance = -1.0;
  Error const code = curve.Inquire_CachedCurve(&cached, &tolerance);
  if (error)
    *error = code;
  if (actual)
    *actual = tolerance;
  return cached;
}

} // namespace

// Direction 0 holds u at the isoparameter and runs along v, so on the saddle (u, v, u*v) this
// curve is (2, t, 2t) for t from 1 to 4. The surface's counter `curvesMade` tells how often a
// record was built.
TEST(IsoparameterCurveCache, TheFirstEvaluationBuildsTheRecordAndLaterOnesReuseIt)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  // The surface reports this value as the deviation of the curve it makes; it must come back below
  // as the actual tolerance.
  surface->deviation = 0.125;
  auto curve = MakeIsoCurve(surface.surface, 0, 2, Interval(1, 4));
  // Creating the curve must not touch the surface's curve making; the record waits for the first
  // use.
  EXPECT_EQ(surface->curvesMade, 0);
  Vector3D point, first;
  EXPECT_EQ(curve->Evaluate(2, point), Error::No_errors);
  EXPECT_EQ(surface->curvesMade, 1);
  // The surface is asked with the curve's own tolerance, which is 0 until one is assigned.
  EXPECT_EQ(surface->toleranceAsked, 0.0);
  // Both pointers are kept so that the later inquiries can be shown to return the very same
  // objects, not equal rebuilt ones.
  RQ::BSplineCurve const* const image = curve->Inquire_PSpaceBSplineCurve();
  RQ::Curve const* const cached = CachedCurve(*curve);
  for (double t : {1.0, 2.5, 4.0})
    EXPECT_EQ(curve->Evaluate_Derivative(t, point, first), Error::No_errors);
  double actual = -1;
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
  EXPECT_EQ(actual, 0.125);
  EXPECT_EQ(surface->curvesMade, 1);
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(), image);
  EXPECT_EQ(CachedCurve(*curve), cached);
  // The image is a 2-D degree-1 B-spline from (2, 1) to (2, 4), private to the curve.
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->parameterSpace);
  Interval const limits = LimitsOf(*image);
  EXPECT_EQ(limits.Min(), 1.0);
  EXPECT_EQ(limits.Max(), 4.0);
  // The image maps the curve parameter to (u, v, 0), so t = 3 gives (2, 3, 0) and not the 3-D
  // point (2, 3, 6).
  image->Evaluate(3.0, point);
  ExpectNear(point, Vector3D(2, 3, 0), 1e-15);
}

// Eight threads make the first use of the same curve together. Building must be serialised inside
// the curve: a second build would raise the surface's counter, and a half-built record could give
// a wrong point.
TEST(IsoparameterCurveCache, ThreadsAskingAtOnceBuildOneRecord)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 2, Interval(1, 4));
  std::vector<std::thread> threads;
  // Sized before any thread starts, so the elements do not move while threads write to them; each
  // thread writes its own element and needs no lock here.
  std::vector<Vector3D> points(8);
  // The index is captured by value because the loop goes on changing it while the threads run. The
  // parameters go from 1.0 to 2.75, inside the limits [1, 4].
  for (std::size_t i = 0; i < points.size(); ++i)
    threads.emplace_back([&curve, &points, i] { curve->Evaluate(1.0 + 0.25 * static_cast<double>(i), points[i]); });
  // The joins must come before the counter and the points are read, as nothing else orders these
  // reads after the threads' writes.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(surface->curvesMade, 1);
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    double const t = 1.0 + 0.25 * static_cast<double>(i);
    ExpectNear(points[i], Vector3D(2, t, 2 * t), 1e-14);
  }
}

// A failure is stored like a result: later inquiries give the same code without asking the surface
// again. What needs the 3-D cached curve fails with that code, while plain points still come out.
TEST(IsoparameterCurveCache, AFailedCurveMakingIsKeptInTheRecord)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  surface->making = IsoparameterTestSurface::Making::Failing;
  surface->failure = Error::Too_complex;
  // Direction 1 holds v at 3 and runs along u, so the curve is (t, 3, 3t).
  auto curve = MakeIsoCurve(surface.surface, 1, 3, Interval(1, 4));
  Error error = Error::No_errors;
  EXPECT_EQ(CachedCurve(*curve, &error), nullptr);
  EXPECT_EQ(error, Error::Too_complex);
  // Filled with nines so that the zeros expected below prove that the failing evaluation cleared
  // its outputs and did not just leave them alone.
  Vector3D point(9, 9, 9), first(9, 9, 9), second(9, 9, 9);
  EXPECT_EQ(curve->Evaluate_2ndDerivative(2, point, first, second), Error::Too_complex);
  ExpectNear(point, Vector3D(0, 0, 0), 0.0);
  ExpectNear(first, Vector3D(0, 0, 0), 0.0);
  ExpectNear(second, Vector3D(0, 0, 0), 0.0);
  double actual = -1;
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::Too_complex);
  // On failure the tolerance is written as 0, replacing the -1 put in before the call.
  EXPECT_EQ(actual, 0.0);
  double length = -1;
  EXPECT_EQ(curve->Compute_Length(nullptr, 1e-6, &length), Error::Too_complex);
  // The point evaluations still run through the image and the surface.
  EXPECT_EQ(curve->Evaluate(2, point), Error::No_errors);
  ExpectNear(point, Vector3D(2, 3, 6), 1e-14);
  // The record is not built again while it stands.
  EXPECT_EQ(surface->curvesMade, 1);
}

// Each case has the surface hand back a different kind of curve for the limits [1, 4]. A line that
// is too long can be cut down, but the longer foreign curve cannot, and then no cached curve is
// left. The table also pins the error texts, which name the curve by its description.
TEST(IsoparameterCurveCache, TheSurfacesCurveIsUsedAsItIsOrCutDownToTheLimits)
{
  struct Case
  {
    char const* name;
    IsoparameterTestSurface::Making making;
    // The code the inquiry returns. It does not by itself tell whether a curve came back: the
    // bound line gives an error code and a curve.
    Error code;
    char const* description; // of the cached curve, null for none
    std::vector<std::string> errors;
  };
  Case const cases[] = {
      {"a line at the limits", IsoparameterTestSurface::Making::Line, Error::No_errors, "Line", {}},
      {"a longer line", IsoparameterTestSurface::Making::WholeLine, Error::No_errors, "Line", {}},
      {"a foreign curve at the limits", IsoparameterTestSurface::Making::Foreign, Error::No_errors, "Foreign Curve", {}},
      {"a longer foreign curve", IsoparameterTestSurface::Making::WholeForeign, Error::Invalid_entity, nullptr,
       {"INTERNAL ERROR:  IsoparameterCurve::Compute_CachedCurve:  Unable to relimit cached Curve (Foreign Curve)\n"}},
      // A curve bound elsewhere is reported and still kept.
      {"a bound line", IsoparameterTestSurface::Making::BoundLine, Error::Weakly_bound, "Line",
       {"INTERNAL ERROR:  IsoparameterCurve::Compute_CachedCurve:  Cached Curve (Line) is bound!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The box is wider than the curve's limits, so the cases that return a whole curve hand over
    // more than [1, 4] and force the cut.
    HeldSurface surface(IntervalVector2D(-10, 10, -10, 10));
    surface->making = c.making;
    auto curve = MakeIsoCurve(surface.surface, 0, 0.5, Interval(1, 4));
    // Installed before the first inquiry, because the record is built there and reports its errors
    // only once.
    RQTest::RecordingErrorHandler handler;
    Error error = Error::No_errors;
    RQ::Curve const* const cached = CachedCurve(*curve, &error);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(handler.Texts("error"), c.errors);
    if (!c.description)
    {
      EXPECT_EQ(cached, nullptr);
      continue;
    }
    ASSERT_NE(cached, nullptr);
    EXPECT_STREQ(cached->Inquire_Description(), c.description);
    Interval const limits = LimitsOf(*cached);
    EXPECT_EQ(limits.Min(), 1.0);
    EXPECT_EQ(limits.Max(), 4.0);
    // The cached curve must share the isoparameter curve's parameter, not just its shape: at 3.0
    // both have to give (0.5, 3, 1.5).
    Vector3D a, b;
    cached->Evaluate(3.0, a);
    curve->Evaluate(3.0, b);
    ExpectNear(a, b, 1e-14);
  }
}

// The tolerance is an input to the record, so a real change has to discard it and tell the
// listeners. An assignment of the value already held must do neither, or dependants would be
// rebuilt for nothing.
TEST(IsoparameterCurveCache, AssigningTheSameToleranceKeepsTheRecord)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 2, Interval(1, 4));
  ChangeCounter counter(curve.get());
  EXPECT_EQ(curve->Inquire_Tolerance(), 0.0);
  // Called only to build the record, so that there is something to keep or discard.
  CachedCurve(*curve);
  EXPECT_EQ(curve->Assign_Tolerance(0.0), Error::No_errors);
  EXPECT_EQ(counter.changes, 0);
  CachedCurve(*curve);
  EXPECT_EQ(surface->curvesMade, 1);
  // Another value discards the record, which is built again with it.
  EXPECT_EQ(curve->Assign_Tolerance(0.25), Error::No_errors);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(curve->Inquire_Tolerance(), 0.25);
  CachedCurve(*curve);
  EXPECT_EQ(surface->curvesMade, 2);
  EXPECT_EQ(surface->toleranceAsked, 0.25);
}

// The copy takes over the record as well as the definition, with curves of its own. If it shared
// them with the source, discarding the source's record would leave the copy with dangling
// pointers.
TEST(IsoparameterCurveCache, ADeepCopyOwnsCopiesOfBothCachedCurves)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  surface->deviation = 0.5;
  auto curve = MakeIsoCurve(surface.surface, 1, 2, Interval(1, 4));
  curve->Assign_Tolerance(0.25);
  // Both source curves exist before the copy is made; without a record there would be nothing to
  // copy, as the next test shows.
  RQ::Curve const* const cached = CachedCurve(*curve);
  RQ::BSplineCurve const* const image = curve->Inquire_PSpaceBSplineCurve();
  Owned<IsoparameterCurve> copy(IsoparameterCurve::Downcast(::EntityCopier::Copy(curve.get(), false, false)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Inquire_Direction(), 1);
  EXPECT_EQ(copy->Inquire_Isoparameter(), 2.0);
  EXPECT_EQ(copy->Inquire_Tolerance(), 0.25);
  Interval const limits = LimitsOf(*copy);
  EXPECT_EQ(limits.Min(), 1.0);
  EXPECT_EQ(limits.Max(), 4.0);
  // Read after copying and before the copy is questioned, so the check at the end shows that using
  // the copy and relimiting the source made no further curve on this surface.
  int const made = surface->curvesMade;

  // Starts as an error and -1, so the values expected below must have been written by the inquiry.
  Error error = Error::General_unknown;
  double actual = -1;
  RQ::Curve const* const copiedCurve = CachedCurve(*copy, &error, &actual);
  RQ::BSplineCurve const* const copiedImage = copy->Inquire_PSpaceBSplineCurve();
  ASSERT_NE(copiedCurve, nullptr);
  ASSERT_NE(copiedImage, nullptr);
  // Different pointers here and equal values below together show a true copy. The comparisons use
  // tolerance 0.0, since copying must not round anything.
  EXPECT_NE(copiedCurve, cached);
  EXPECT_NE(copiedImage, image);
  EXPECT_EQ(error, Error::No_errors);
  EXPECT_EQ(actual, 0.5);
  for (double t : {1.0, 2.0, 4.0})
  {
    Vector3D a, b;
    cached->Evaluate(t, a);
    copiedCurve->Evaluate(t, b);
    ExpectNear(a, b, 0.0);
    image->Evaluate(t, a);
    copiedImage->Evaluate(t, b);
    ExpectNear(a, b, 0.0);
  }
  // Discarding the source's record leaves the copy's alone.
  EXPECT_EQ(curve->Relimit(Interval(1, 3)), Error::No_errors);
  EXPECT_EQ(CachedCurve(*copy), copiedCurve);
  // The source now ends at 3, but the copy still reaches 4: with v held at 2, the point there is
  // (4, 2, 8).
  Vector3D point;
  copiedCurve->Evaluate(4.0, point);
  ExpectNear(point, Vector3D(4, 2, 8), 1e-14);
  EXPECT_EQ(surface->curvesMade, made);
}

// Copying must not build a record as a side effect; the copy builds its own on first use.
TEST(IsoparameterCurveCache, ACopyOfACurveWithoutARecordHasNone)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 2, Interval(1, 4));
  Owned<IsoparameterCurve> copy(IsoparameterCurve::Downcast(::EntityCopier::Copy(curve.get(), false, false)));
  ASSERT_NE(copy, nullptr);
  RQ::Surface* const support = copy->Inquire_Surface();
  ASSERT_NE(support, nullptr);
  // The counter is read from the surface the copy really refers to, so the test holds whether the
  // copier shares the support or duplicates it.
  auto* const test = dynamic_cast<IsoparameterTestSurface*>(support);
  ASSERT_NE(test, nullptr);
  int const made = test->curvesMade;
  CachedCurve(*copy);
  EXPECT_EQ(test->curvesMade, made + 1);
}

// A scale multiplies the tolerance and then clamps it between L and 1000 L, with the old value
// softening the bounds. Doubling 0.25 L gives 0.5 L, raised to L; doubling 600 L gives 1200 L, cut
// to 1000 L. Doubling 2000 L would give 4000 L, but the old value already exceeds the upper bound
// and stays. Halving 0.5 L would give 0.25 L, and the old value stays rather than being raised to
// L.
TEST(IsoparameterCurveCache, AScaleMovesTheToleranceWithinItsClampAndScalesTheRecord)
{
  double const L = RQ::Tolerance::LargeSamePoint_;
  struct Case
  {
    char const* name;
    double scale, tolerance, expected;
  };
  Case const cases[] = {
      {"doubled below the lower bound", 2.0, 0.25 * L, L},
      {"doubled inside", 2.0, 10 * L, 20 * L},
      {"doubled above the upper bound", 2.0, 600 * L, 1000 * L},
      {"an old tolerance above the upper bound stays", 2.0, 2000 * L, 2000 * L},
      {"halved below the lower bound keeps an old smaller one", 0.5, 0.5 * L, 0.5 * L},
      {"halved inside", 0.5, 10 * L, 5 * L},
      {"almost 1 changes nothing", 1.0 + 1e-10, 10 * L, 10 * L},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HeldSurface surface(IntervalVector2D(-10, 10, -10, 10));
    surface->deviation = 0.125;
    auto curve = MakeIsoCurve(surface.surface, 0, 1, Interval(1, 4));
    // Assigned before the record is built, because assigning a new value discards the record and
    // `cached` would no longer be valid.
    curve->Assign_Tolerance(c.tolerance);
    RQ::Curve const* const cached = CachedCurve(*curve);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(curve->Apply_Transform(RQ::TransformMatrix::Scale(c.scale, Vector3D(0, 0, 0))), Error::No_errors);
    EXPECT_DOUBLE_EQ(curve->Inquire_Tolerance(), c.expected);
    // The record is carried along: the same curve, moved, its actual tolerance scaled.
    double actual = -1;
    EXPECT_EQ(CachedCurve(*curve, nullptr, &actual), cached);
    // The exact comparison is sound because the table computes the same expression. A factor this
    // near to 1 counts as no scale for both tolerances.
    bool const scaled = c.scale != 1.0 + 1e-10;
    EXPECT_DOUBLE_EQ(actual, scaled ? 0.125 * c.scale : 0.125);
    // The line (1, t, t) about the origin.
    Vector3D point;
    cached->Evaluate(2.0, point);
    // The points follow the real factor even in the case close to 1: an unmoved curve would be off
    // by about 3e-10, well over the 1e-12 allowed here.
    ExpectNear(point, Vector3D(c.scale, 2 * c.scale, 2 * c.scale), 1e-12);
    EXPECT_EQ(surface->curvesMade, 1);
  }
}

// With tolerance 0 the scaled record is not carried along but built again, which is why the
// previous test gives every case a positive tolerance.
TEST(IsoparameterCurveCache, AScaleDiscardsTheRecordOfACurveWithoutTolerance)
{
  HeldSurface surface(IntervalVector2D(-10, 10, -10, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 1, Interval(1, 4));
  CachedCurve(*curve);
  EXPECT_EQ(curve->Apply_Transform(RQ::TransformMatrix::Scale(3.0, Vector3D(0, 0, 0))), Error::No_errors);
  // Zero stays zero: the clamp that lifts small tolerances to its lower bound does not apply to a
  // curve without a tolerance.
  EXPECT_EQ(curve->Inquire_Tolerance(), 0.0);
  CachedCurve(*curve);
  EXPECT_EQ(surface->curvesMade, 2);
  // A rigid motion carries the record along whatever the tolerance.
  EXPECT_EQ(curve->Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(1, 0, 0))), Error::No_errors);
  CachedCurve(*curve);
  EXPECT_EQ(surface->curvesMade, 2);
}

// The new curve gets its own copy of the straight parameter-space image, cut to the limits asked
// for. Null limits mean the whole curve. As the image is exact, the reported accuracy is 0.
TEST(IsoparameterCurveCache, TheParameterSpaceCurveCopiesTheCachedImage)
{
  HeldSurface surface(IntervalVector2D(-10, 10, -10, 10));
  auto curve = MakeIsoCurve(surface.surface, 1, 3, Interval(1, 4));
  struct Case
  {
    char const* name;
    // Points at the intervals declared below, which therefore have to outlive the loop.
    Interval const* limits;
    Interval expected;
  };
  Interval const part(2, 3), same(1, 4);
  for (Case const& c : {Case{"whole", nullptr, {1, 4}}, Case{"same limits", &same, {1, 4}}, Case{"part", &part, {2, 3}}})
  {
    SCOPED_TRACE(c.name);
    RQ::PSpaceCurve* made = nullptr;
    // The flag and the accuracy start at the opposite of what is expected, so a call that leaves
    // them unwritten is noticed.
    bool flag = true;
    double accuracy = 1;
    EXPECT_EQ(curve->Create_PSpaceCurve(surface.surface, c.limits, 0.5, &made, &flag, &accuracy), Error::No_errors);
    // The caller owns the created curve; it is wrapped at once so that a failing assertion does
    // not leak it.
    Owned<RQ::PSpaceCurve> pspace(made);
    ASSERT_NE(pspace, nullptr);
    EXPECT_FALSE(flag);
    EXPECT_EQ(accuracy, 0.0);
    EXPECT_TRUE(pspace->Inquire_OnSurface(surface.surface));
    RQ::BSplineCurve const* const image = pspace->Inquire_PSpaceBSplineCurve(surface.surface);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, curve->Inquire_PSpaceBSplineCurve());
    Interval const limits = LimitsOf(*pspace);
    EXPECT_EQ(limits.Min(), c.expected.Min());
    EXPECT_EQ(limits.Max(), c.expected.Max());
    Vector2D uv;
    // The parameter 2.5 lies in all three expected intervals. Direction 1 runs along u with v held
    // at 3, so the surface parameter is (2.5, 3).
    EXPECT_EQ(pspace->Evaluate_SurfaceParameter(surface.surface, 2.5, uv), Error::No_errors);
    EXPECT_NEAR(uv.U(), 2.5, 1e-14);
    EXPECT_NEAR(uv.V(), 3.0, 1e-14);
  }
}

// --- The integrity check ------------------------------------------------------------------

namespace
{

// One surface and curve with the outcome of the check. The isoparameter is tested against the box
// and period of the direction it fixes, the limits against those of the other direction.
struct CheckCase
{
  char const* name;
  IntervalVector2D box;
  Interval periodU;     // [1, 0]: not periodic in u
  Interval periodV;
  unsigned char direction;
  double iso;
  Interval limits;
  Error code;
  // The whole reported text, or empty when nothing may be reported.
  std::string message;
};

std::string Check(std::string const& text)
{
  return "IsoparameterCurve::Check_Integrity:  " + text;
}

} // namespace

// Without a period, values must lie in the box as they stand. With one, they are first shifted by
// whole periods, and limits longer than a period are refused before that, as [-1, 360] is with
// length 361.
TEST(IsoparameterCurveCache, IntegrityCheckAcceptsWhatTheSurfaceAllows)
{
  Interval const none = Interval::Invalid(), turn(0, 360), half(0, 180);
  // The last box covers half of the 360 period, so shifting does not guarantee a fit: [370, 500]
  // becomes [10, 140] and is accepted, [450, 650] becomes [90, 290] and runs past 180, and an
  // isoparameter of 200 is already in the first period but outside the box.
  IntervalVector2D const plain(0, 10, 0, 10), round(0, 360, 0, 360), partial(0, 180, 0, 180);
  // The texts are compared character by character, spaces included: numbers are padded to nine
  // characters, hence the two spaces before 11.00000 and the single one before 200.00000.
  CheckCase const cases[] = {
      {"inside", plain, none, none, 0, 5, {1, 9}, Error::No_errors, ""},
      {"isoparameter outside a plain surface", plain, none, none, 0, 11, {1, 9}, Error::Parameter_outofrange,
       Check("Isoparameter outside primary interval of non-periodic Isoparameter Test Surface!\n\tSurface interval = " +
             Text({0, 10}) + "\n\tIsoparameter =  11.00000\n")},
      {"isoparameter a period outside a whole period", round, turn, none, 0, 400, {1, 9}, Error::No_errors, ""},
      {"isoparameter outside part of a period", partial, turn, none, 0, 200, {1, 9}, Error::Parameter_outofrange,
       Check("Periodically shifted isoparameter outside limited interval of periodic Isoparameter Test "
             "Surface!\n\tSurface interval = " + Text(half) + "\n\tShifted isoparameter = 200.00000\n")},
      {"limits outside a plain surface", plain, none, none, 0, 5, {-1, 9}, Error::Parameter_outofrange,
       Check("Limits lie outside primary interval of non-periodic Isoparameter Test Surface!!\n\tSurface interval = " +
             Text({0, 10}) + "\n\tActual = " + Text({-1, 9}) + "\n")},
      {"limits in another period", round, none, turn, 0, 5, {400, 500}, Error::No_errors, ""},
      {"limits over more than a period", round, none, turn, 0, 5, {-1, 360}, Error::Parameter_outofrange,
       Check("Limits span more than one period of periodic Isoparameter Test Surface!!\n\tPrimary = " + Text(turn) +
             "\n\tActual = " + Text({-1, 360}) + "\n")},
      {"limits shifted into part of a period", partial, none, turn, 0, 5, {370, 500}, Error::No_errors, ""},
      {"limits fitting nowhere in part of a period", partial, none, turn, 0, 5, {450, 650}, Error::Parameter_outofrange,
       Check("Periodically shifted limits lie outside limited interval of periodic Isoparameter Test "
             "Surface!!\n\tSurface Interval = " + Text(half) + "\n\tShifted Curve Limits = " + Text({90, 290}) + "\n")},
      {"direction 1 limits outside", plain, none, none, 1, 5, {2, 12}, Error::Parameter_outofrange,
       Check("Limits lie outside primary interval of non-periodic Isoparameter Test Surface!!\n\tSurface interval = " +
             Text({0, 10}) + "\n\tActual = " + Text({2, 12}) + "\n")},
  };
  for (CheckCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HeldSurface surface(c.box);
    surface->periods[0] = c.periodU;
    surface->periods[1] = c.periodV;
    // Creation has to succeed for the refused cases too: it does not compare the values with the
    // surface, which is left to the integrity check.
    auto curve = MakeIsoCurve(surface.surface, c.direction, c.iso, c.limits);
    RQ::Array<RQ::EntityError> errors;
    // A stale entry is put in first; the check must empty the array. The findings go to the error
    // handler and the return code, so the array stays empty even for refused curves.
    errors.Append(RQ::EntityError());
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, &errors), c.code);
    EXPECT_EQ(errors.Size(), 0);
    // An empty message has to become an empty list, not a list holding one empty string, which
    // would stand for a reported blank error.
    std::vector<std::string> const expected =
        c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
    EXPECT_EQ(handler.Texts("error"), expected);
  }
}

TEST(IsoparameterCurveCache, ACurveWithoutASupportIsRefused)
{
  // A curve read from a file holds no surface until its references are mapped.
  struct Unsupported : IsoparameterCurve
  {
    // The derived struct can reach the default construction and the protected limits, which gives
    // a curve without a surface and without going through Create.
    static IsoparameterCurve* Make()
    {
      Unsupported* const curve = new Unsupported;
      // Valid limits leave the absent surface as the reason for the refusals below.
      curve->limits_ = Interval(0, 1);
      return curve;
    }
  };
  Owned<IsoparameterCurve> curve(Unsupported::Make());
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Invalid_entity);
  // This refusal is silent: the code is returned, but nothing goes to the handler.
  EXPECT_TRUE(handler.Messages().empty());
  // Nothing that needs the surface is evaluated.
  Vector3D point, first, normal;
  Vector2D uv;
  EXPECT_EQ(curve->Evaluate(0.5, point), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate_Derivative(0.5, point, first), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate_Normal(nullptr, 0.5, point, first, normal), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate_SurfaceParameter(nullptr, 0.5, uv), Error::Invalid_entity);
  // The new limits lie inside the old ones, so they give no other ground for refusing.
  EXPECT_EQ(curve->Relimit(Interval(0, 0.5)), Error::Invalid_entity);
}

TEST(IsoparameterCurveCache, IntegrityCheckRefusesLimitsThatShrankTooFar)
{
  // Create and Relimit refuse such limits; a parameter-space scale can still make them.
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 5, Interval(1, 3));
  RQ::TransformMatrix M = RQ::TransformMatrix::Identity();
  // Scales v, the parameter the curve runs along in direction 0. The limits [1, 3] shrink to about
  // [1e-10, 3e-10], while the isoparameter 5 in u is unaffected.
  M[5] = 1e-10;
  ASSERT_EQ(RQTest::PSpaceTransform(curve.get(), surface.surface, M), Error::No_errors);
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Interval_too_small);
  // The expected text reads the limits back from the transformed curve, so it does not depend on
  // how the tiny products were rounded.
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{Check("Limits too small!!\n\tSurface limits = " + Text({0, 10}) +
                                           "\n\tIsoparameterCurve limits = " + Text(LimitsOf(*curve)) + "\n")});
}

namespace
{

// The image as it was always made: the line through the isoparameter along the running
// direction, its exact 3-D B-spline over the limits, moved into the parameter plane.
// Null when a step refuses.
Owned<RQ::BSplineCurve> ImageThroughLine(unsigned char direction, double isoparameter, Interval const& limits)
{
  Vector3D origin(0.0, 0.0, 0.0), axis(0.0, 0.0, 0.0);
  // For direction 0 at 2 the origin is (2, 0, 0) and the axis (0, 1, 0), so the line's parameter t
  // falls on (2, t, 0): it equals the surface parameter, with no shift or scale.
  origin[direction] = isoparameter;
  axis[direction == 0 ? 1 : 0] = 1.0;
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(origin, axis, limits, &line), Error::No_errors);
  Owned<RQ::Line> const owned(line);
  RQ::BSplineCurve* made = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  // A refusal here is a legitimate outcome and not a test failure; the caller checks that the
  // curve under test has no image either.
  if (line->Create_BSpline(nullptr, 0.0, &made, &reparameterized, &deviation) != Error::No_errors)
    return Owned<RQ::BSplineCurve>(nullptr);
  // Owned before the next step, which changes the curve in place and may refuse; the early return
  // then frees it.
  Owned<RQ::BSplineCurve> image(made);
  if (made->Make_ParameterSpaceBSpline() != Error::No_errors)
    return Owned<RQ::BSplineCurve>(nullptr);
  return image;
}

// Everything a B-spline curve holds, the doubles as their bits.
std::vector<std::uint64_t> Bits(RQ::BSplineCurve const& curve)
{
  RQ::BSpline const& data = curve.bsplineData;
  // The flags and counts come first, so curves of different layout differ even where their numbers
  // happen to agree.
  std::vector<std::uint64_t> bits{curve.parameterSpace,    static_cast<std::uint64_t>(data.numControlPoints[0]),
                                  static_cast<std::uint64_t>(data.numControlPoints[1]),
                                  static_cast<std::uint64_t>(data.numKnots[0]),
                                  static_cast<std::uint64_t>(data.numKnots[1]),
                                  static_cast<std::uint64_t>(data.degree[0]),
                                  static_cast<std::uint64_t>(data.degree[1]),
                                  static_cast<std::uint64_t>(data.cpStride[0]),
                                  static_cast<std::uint64_t>(data.cpStride[1]),
                                  data.numCoordinates,     data.rational,
                                  data.bezierForm};
  // Copying the bits keeps 0.0 and -0.0 apart, which == would treat as equal, and lets identical
  // NaNs match, which == would not.
  auto append = [&bits](double const* values, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
    {
      std::uint64_t word = 0;
      std::memcpy(&word, values + k, sizeof word);
      bits.push_back(word);
    }
  };
  // A curve uses the first of the two directions, so its knots and points are taken from index 0
  // alone.
  append(data.knots[0].Data(), static_cast<std::size_t>(data.numKnots[0]));
  append(data.controlPoints.Data(), static_cast<std::size_t>(data.numControlPoints[0]) * data.numCoordinates);
  return bits;
}

struct ImageCase
{
  unsigned char direction;
  double isoparameter;
  Interval limits;
};

// Hand-picked extremes first (negative zeros, huge and tiny values, a very short interval,
// infinite ends), then 200 random lines that alternate between the two directions.
std::vector<ImageCase> ImageCases()
{
  double const inf = std::numeric_limits<double>::infinity();
  std::vector<ImageCase> cases{
    {0, 2.0, Interval(1.0, 4.0)},           {1, -0.0, Interval(-0.0, 1.0)},
    {0, 0.0, Interval(-3.0, -0.0)},         {1, 1e300, Interval(-1e300, 1e300)},
    {0, -1e-300, Interval(1e-3, 1e-3 + 1e-5)}, {1, 0.1, Interval(0.1, 0.7)},
    {0, 0.5, Interval(-inf, 2.0)},          {1, inf, Interval(0.0, 1.0)},
    {0, 3.0, Interval(1.0, inf)},
  };
  // The fixed seed makes a failure repeatable, though the distributions may give other values
  // under another standard library. Widths start at 1e-5, which keeps the random limits clear of
  // lengths that Create refuses as too small.
  std::mt19937_64 random(20261230);
  std::uniform_real_distribution<double> value(-50.0, 50.0), width(1e-5, 80.0);
  for (int k = 0; k < 200; ++k)
  {
    double const lo = value(random);
    // The isoparameter is drawn before the width, since a braced list is evaluated from left to
    // right; `lo` is drawn earlier because both ends need it.
    cases.push_back({static_cast<unsigned char>(k % 2), value(random), Interval(lo, lo + width(random))});
  }
  return cases;
}

} // namespace

TEST(IsoparameterCurveCache, TheImageIsBitForBitTheLinesExactFormMovedIntoTheParameterPlane)
{
  // Some cases lie far outside even this box, such as 1e300 and the infinite ones. That is no
  // obstacle, because creating a curve and its image does not check the box.
  HeldSurface surface(IntervalVector2D(-1e6, 1e6, -1e6, 1e6));
  for (ImageCase const& c : ImageCases())
  {
    SCOPED_TRACE(std::to_string(c.direction) + " at " + std::to_string(c.isoparameter) + " over " + Text(c.limits));
    auto curve = MakeIsoCurve(surface.surface, c.direction, c.isoparameter, c.limits);
    ASSERT_NE(curve.get(), nullptr);
    RQ::BSplineCurve const* const image = curve->Inquire_PSpaceBSplineCurve();
    Owned<RQ::BSplineCurve> const reference = ImageThroughLine(c.direction, c.isoparameter, c.limits);
    // Both ways must agree on whether an image exists at all; a case where both are null has
    // nothing more to compare.
    ASSERT_EQ(image == nullptr, reference.get() == nullptr);
    if (!image)
      continue;
    EXPECT_EQ(Bits(*image), Bits(*reference));
    // What is derived from the data (the box, the points) follows it.
    RQ::IntervalVector3D box, expectedBox;
    image->Inquire_ExtentBox(box);
    reference->Inquire_ExtentBox(expectedBox);
    for (int d = 0; d < 3; ++d)
      for (int end = 0; end < 2; ++end)
      {
        // Compared as bytes for the same reason as the data: a box end of -0.0 in place of 0.0
        // would pass an ordinary comparison.
        double const got = box[d][end], expected = expectedBox[d][end];
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof(double)), 0) << "box " << d << " end " << end;
      }
  }
}
