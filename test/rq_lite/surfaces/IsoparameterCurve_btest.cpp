// Isoparameter curves: creation and its refusals, evaluation through the surface,
// relimiting and extension within what the surface allows (plain, one whole period, part
// of a period), the periodic shift, the parameter-space transform, discontinuities, the
// surface arguments of other surfaces, the record, and the isoparameter curves that the
// surface base class makes and measures on a plane and on a B-spline patch.
#include "rq/surfaces/IsoparameterCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IsoparameterCurveTestTools.h"
#include "SurfaceCurveRecordTools.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/Event.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsoparameterCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::ChangeCounter;
using RQTest::ExpectLimits;
using RQTest::HeldSurface;
using RQTest::LimitsOf;
using RQTest::MakeIsoCurve;
using RQTest::Owned;
using RQTest::Text;

namespace
{

// Compares by distance, so one tolerance covers the three coordinates together. A failed check
// would print just that distance, which is why both points are added to the message.
void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance)
{
  EXPECT_NEAR(a.Distance(b), 0.0, tolerance) << a.ToCharString().ConstData() << " vs "
                                             << b.ToCharString().ConstData();
}

} // namespace

TEST(IsoparameterCurve, IdentityAndSupport)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 360));
  // Same class as the first surface but not the curve's support, so the refusals below show that
  // Inquire_OnSurface goes by the object itself and not by its kind.
  HeldSurface other(IntervalVector2D(0, 1, 0, 1));
  auto curve = MakeIsoCurve(surface.surface, 0, 2.5, nullptr);
  EXPECT_STREQ(IsoparameterCurve::Static_ClassID().Inquire_Description(), "IsoparameterCurve");
  EXPECT_TRUE(IsoparameterCurve::Static_ClassID().Inquire_ParentClassID() == RQ::SurfaceCurve::Static_ClassID());
  EXPECT_STREQ(curve->Inquire_Description(), "Isoparameter Curve");
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(static_cast<RQ::Object*>(curve.get())), curve.get());
  EXPECT_TRUE(curve->Inquire_OnSurface(surface.surface));
  EXPECT_FALSE(curve->Inquire_OnSurface(other.surface));
  EXPECT_FALSE(curve->Inquire_OnSurface(nullptr));
  RQ::EntityList<RQ::Surface> surfaces;
  // The list starts with a foreign surface in it. Finding a single entry afterwards, the support,
  // shows that Inquire_Surfaces replaces the content of the list instead of adding to it.
  surfaces.Append(other.surface);
  curve->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 1);
  EXPECT_EQ(surfaces[0], surface.surface);
  // The surface lists the curve among its surface curves.
  RQ::EntityList<RQ::SurfaceCurve> listed;
  surface->Inquire_SurfaceCurves(&listed);
  ASSERT_EQ(listed.Size(), 1);
  EXPECT_EQ(listed[0], curve.get());
}

// These two refusals are silent: they return a code, null the output pointer and log nothing.
// Limits that are too short, in the next test, are refused with a logged message instead.
TEST(IsoparameterCurve, CreateRefusesANullSurfaceAndOtherDirections)
{
  HeldSurface surface(IntervalVector2D(0, 1, 0, 1));
  struct Case
  {
    char const* name;
    RQ::Surface const* surface;
    unsigned char direction;
  };
  for (Case const& c : {Case{"null surface", nullptr, 0}, Case{"direction 2", surface.surface, 2},
                        Case{"direction 255", surface.surface, 255}})
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler handler;
    // A non-null start value that is not a real curve. It is never dereferenced; it is there so
    // that the null check below proves that Create wrote the output pointer on refusal, which a
    // null start value could not show.
    IsoparameterCurve* curve = reinterpret_cast<IsoparameterCurve*>(&handler);
    EXPECT_EQ(IsoparameterCurve::Create(c.surface, c.direction, 0.5, nullptr, &curve),
              Error::Invalid_specification);
    EXPECT_EQ(curve, nullptr);
    EXPECT_TRUE(handler.Messages().empty());
  }
}

TEST(IsoparameterCurve, CreateRefusesLimitsThatAreTooShort)
{
  // An unbound surface: a refused curve must not take it along when it is deleted.
  Owned<RQTest::IsoparameterTestSurface> surface(RQTest::IsoparameterTestSurface::Make(IntervalVector2D(0, 10, -5, 5)));
  bool destroyed = false;
  // The probe raises the flag when the surface is deleted. Nothing else binds this surface, so a
  // refused curve that bound it and then let go would delete it, and the later Create calls in the
  // loop would use a dead object.
  RQTest::ProbeAttribute::Create(surface.get())->destroyed = &destroyed;
  double const C = RQ::Tolerance::Convergence;
  // A length of exactly C is refused, so the limits must be strictly longer than the convergence
  // tolerance. The other two are a reversed interval, 3 down to 2, and one of zero length.
  for (Interval const& limits : {Interval(0.0, C), Interval(3.0, 2.0), Interval(4.0, 4.0)})
  {
    SCOPED_TRACE(Text(limits));
    RQTest::RecordingErrorHandler handler;
    IsoparameterCurve* curve = nullptr;
    EXPECT_EQ(IsoparameterCurve::Create(surface.get(), 0, 0.5, &limits, &curve), Error::Interval_too_small);
    // Takes over whatever came back, so a curve made against expectation is still released when
    // the check below fails.
    Owned<IsoparameterCurve> made(curve);
    EXPECT_EQ(curve, nullptr);
    // The surface limits in the message are those of the running parameter: direction 0 runs along
    // v, hence [-5, 5] and not the u interval [0, 10].
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"IsoparameterCurve::Create:  Limits too small!!\n\tSurface limits = " +
                                       Text(Interval(-5, 5)) + "\n\tIsoparameterCurve limits = " + Text(limits) +
                                       "\n"});
    EXPECT_FALSE(destroyed);
  }
  // Just longer than the convergence tolerance is accepted.
  HeldSurface held(IntervalVector2D(0, 10, -5, 5));
  auto curve = MakeIsoCurve(held.surface, 0, 0.5, Interval(0.0, 2 * C));
  EXPECT_NE(curve, nullptr);
}

// The direction names the parameter that is held, not the one that varies. Direction 0 holds u and
// runs along v, so the default limits are the v interval [0, 360]; direction 1 holds v and takes
// the u interval [-2, 10].
TEST(IsoparameterCurve, CreateWithoutLimitsTakesTheRunningInterval)
{
  HeldSurface surface(IntervalVector2D(-2, 10, 0, 360));
  auto alongV = MakeIsoCurve(surface.surface, 0, 1.0, nullptr);
  ExpectLimits(*alongV, 0, 360);
  EXPECT_EQ(alongV->Inquire_Direction(), 0);
  EXPECT_EQ(alongV->Inquire_RunningDirection(), 1);
  EXPECT_EQ(alongV->Inquire_Isoparameter(), 1.0);
  EXPECT_EQ(alongV->Inquire_Surface(), surface.surface);
  auto alongU = MakeIsoCurve(surface.surface, 1, 90.0, nullptr);
  ExpectLimits(*alongU, -2, 10);
  // The isoparameter and the limits are not checked against the surface.
  auto outside = MakeIsoCurve(surface.surface, 0, 50.0, Interval(-100, 900));
  ExpectLimits(*outside, -100, 900);
}

TEST(IsoparameterCurve, EvaluatesTheSurfaceAlongTheRunningParameter)
{
  HeldSurface surface(IntervalVector2D(-4, 4, -4, 4));
  struct Case
  {
    unsigned char direction;
    double iso, t;
    // The surface parameters at t, and their derivative by t. With u held at 0.5 and t = 2, uv is
    // (0.5, 2) and duv is (0, 1). With v held at 3 and t = -1, uv is (-1, 3) and duv is (1, 0).
    Vector2D uv, duv;
  };
  // S(u, v) = (u, v, u v): Su = (1, 0, v), Sv = (0, 1, u).
  for (Case const& c : {Case{0, 0.5, 2.0, {0.5, 2.0}, {0, 1}}, Case{1, 3.0, -1.0, {-1.0, 3.0}, {1, 0}}})
  {
    SCOPED_TRACE(static_cast<int>(c.direction));
    auto curve = MakeIsoCurve(surface.surface, c.direction, c.iso, nullptr);
    Vector3D S, Su, Sv;
    surface->Evaluate_Partials(c.uv, S, Su, Sv);
    // The curve's derivative is the surface partial in the running direction. For the first case
    // that is Sv = (0, 1, 0.5) at the point (0.5, 2, 1); for the second it is Su = (1, 0, 3) at
    // (-1, 3, -3).
    Vector3D const partial = c.direction == 0 ? Sv : Su;

    Vector3D point, first, second;
    EXPECT_EQ(curve->Evaluate(c.t, point), Error::No_errors);
    ExpectNear(point, S, 1e-14);
    EXPECT_EQ(curve->Evaluate_Derivative(c.t, point, first), Error::No_errors);
    ExpectNear(point, S, 1e-14);
    ExpectNear(first, partial, 1e-14);
    EXPECT_EQ(curve->Evaluate_2ndDerivative(c.t, point, first, second), Error::No_errors);
    ExpectNear(point, S, 1e-12);
    ExpectNear(first, partial, 1e-12);
    // The product u v is linear in either parameter while the other is held, so the second
    // derivative along an isoparameter line vanishes although the surface itself is curved.
    ExpectNear(second, Vector3D(0, 0, 0), 1e-12);

    Vector2D uv, duv;
    EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface.surface, c.t, uv), Error::No_errors);
    EXPECT_NEAR(uv.U(), c.uv.U(), 1e-14);
    EXPECT_NEAR(uv.V(), c.uv.V(), 1e-14);
    EXPECT_EQ(curve->Evaluate_SurfaceParameterDerivative(surface.surface, c.t, uv, duv), Error::No_errors);
    EXPECT_NEAR(duv.U(), c.duv.U(), 1e-14);
    EXPECT_NEAR(duv.V(), c.duv.V(), 1e-14);

    Vector3D normal;
    EXPECT_EQ(curve->Evaluate_Normal(surface.surface, c.t, point, first, normal), Error::No_errors);
    ExpectNear(point, S, 1e-14);
    ExpectNear(first, partial, 1e-14);
    // The expected normal is Su x Sv for both directions, so its sense follows the surface and
    // does not flip with the running direction. In the first case it is (1, 0, 2) x (0, 1, 0.5) =
    // (-2, -0.5, 1) before normalizing.
    Vector3D unit = Su.CrossProduct(Sv);
    unit.Normalize();
    ExpectNear(normal, unit, 1e-14);

    RQ::IntervalVector2D box;
    EXPECT_EQ(curve->Inquire_PSpaceExtentBox(surface.surface, box), Error::No_errors);
    // In parameter space the curve is a straight segment parallel to an axis. Its box has no width
    // in the held direction, where both ends equal the isoparameter, and spans the curve's limits
    // in the running one.
    RQ::Interval const& held = box[c.direction];
    RQ::Interval const& running = box[curve->Inquire_RunningDirection()];
    EXPECT_NEAR(held.Min(), c.iso, 1e-14);
    EXPECT_NEAR(held.Max(), c.iso, 1e-14);
    EXPECT_NEAR(running.Min(), -4, 1e-14);
    EXPECT_NEAR(running.Max(), 4, 1e-14);
  }
}

TEST(IsoparameterCurve, MeasuresThroughTheSurfacesOwnCurve)
{
  HeldSurface surface(IntervalVector2D(-4, 4, -4, 4));
  auto curve = MakeIsoCurve(surface.surface, 0, 0.75, Interval(1, 3));
  // The line (0.75, t, 0.75 t) over [1, 3].
  double length = 0.0;
  EXPECT_EQ(curve->Compute_Length(nullptr, 1e-6, &length), Error::No_errors);
  // The line's derivative is (0, 1, 0.75), a constant speed of 1.25. Over a parameter length of 2
  // this gives 2.5.
  EXPECT_NEAR(length, 2.0 * std::sqrt(1.0 + 0.75 * 0.75), 1e-12);
  RQ::IntervalVector3D box;
  EXPECT_EQ(curve->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_NEAR(box[1].Min(), 1.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 3.0, 1e-12);
  // The third coordinate is 0.75 t, so its largest value is at the end of the limits: 0.75 * 3 =
  // 2.25.
  EXPECT_NEAR(box[2].Max(), 2.25, 1e-12);
}

TEST(IsoparameterCurve, OperationsNamingAnotherSurfaceGive2082)
{
  HeldSurface surface(IntervalVector2D(0, 1, 0, 1));
  // Covers the same intervals as the support, so the refusals cannot come from parameters out of
  // range; the surface pointer alone makes the difference.
  HeldSurface other(IntervalVector2D(0, 1, 0, 1));
  auto curve = MakeIsoCurve(surface.surface, 0, 0.5, nullptr);
  RQ::Surface const* const wrong = other.surface;
  Vector2D uv, duv;
  Vector3D p, d, n;
  RQ::IntervalVector2D box;
  RQ::PSpaceCurve* pspace = nullptr;
  // The flag and the accuracy start at values a refusal must overwrite. The checks after
  // Create_PSpaceCurve then show that it resets its outputs before it returns the code.
  bool flag = true;
  double accuracy = 1.0;
  EXPECT_EQ(curve->Evaluate_SurfaceParameter(wrong, 0.5, uv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Evaluate_SurfaceParameterDerivative(wrong, 0.5, uv, duv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Evaluate_Normal(wrong, 0.5, p, d, n), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Inquire_PSpaceExtentBox(wrong, box), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Create_PSpaceCurve(wrong, nullptr, 0.0, &pspace, &flag, &accuracy), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(pspace, nullptr);
  EXPECT_FALSE(flag);
  EXPECT_EQ(accuracy, 0.0);
  // This query returns a pointer and has no error code to give, so null is its refusal. The next
  // line asks the same for the real support to show that null is not simply its usual answer.
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(wrong), nullptr);
  EXPECT_NE(curve->Inquire_PSpaceBSplineCurve(surface.surface), nullptr);
  EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(wrong, Vector2D(1, 0)), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(RQTest::PSpaceTransform(curve.get(), wrong, RQ::TransformMatrix::Identity()),
            Error::Surfacecurve_not_onsurf);
  // Had the refused shift by (1, 0) been applied, the held u would now be 1.5.
  EXPECT_EQ(curve->Inquire_Isoparameter(), 0.5);
}

namespace
{

// A relimit to the limits the curve has: whether the record built before it is kept.
struct SameLimitsCase
{
  char const* name;
  Interval limits;            // the curve's limits
  Interval relimit;           // the relimit's
  RQTest::IsoparameterTestSurface::Making making;
  char const* warning;        // logged by the surface's curve making, or none
  bool eventBetween;          // an event that may announce a change comes after the build
  bool kept;
};

} // namespace

// Relimit may keep the curve it has already built when nothing that went into it has changed. The
// surface counts the curves it makes, so a count of 1 means the record was kept and 2 means it was
// built again.
TEST(IsoparameterCurve, RelimitToTheSameLimitsKeepsOnlyAQuietUnchangedRecord)
{
  using Making = RQTest::IsoparameterTestSurface::Making;
  // A record is kept when the limits are identical, the build succeeded without a message, and no
  // event has come since. The signed zero case matters: 0.0 and -0.0 compare equal as doubles, yet
  // the record is dropped, so a plain == on the limits would not be enough. A warned or failed
  // build is repeated so that its message or code comes out again.
  SameLimitsCase const cases[] = {
      {"the same limits", {2, 8}, {2, 8}, Making::Line, nullptr, false, true},
      {"a cut-down curve", {2, 8}, {2, 8}, Making::WholeLine, nullptr, false, true},
      {"a signed zero of its own", {0.0, 8}, {-0.0, 8}, Making::Line, nullptr, false, false},
      {"other limits", {2, 8}, {2, 7}, Making::Line, nullptr, false, false},
      {"a build that warned", {2, 8}, {2, 8}, Making::Line, "Isoparameter Test Surface:  warned\n", false, false},
      {"a failed build", {2, 8}, {2, 8}, Making::Failing, nullptr, false, false},
      {"an event since the build", {2, 8}, {2, 8}, Making::Line, nullptr, true, false},
  };
  for (SameLimitsCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
    surface->making = c.making;
    surface->warning = c.warning;
    auto curve = MakeIsoCurve(surface.surface, 0, 5, c.limits);
    ChangeCounter counter(curve.get());
    RQTest::RecordingErrorHandler handler;
    Curve const* before = nullptr;
    // Builds the record before the relimit. The error is stored because a failed build must give
    // the same code again when it is repeated.
    Error const built = curve->Inquire_CachedCurve(&before, nullptr);
    if (c.eventBetween)
      RQ::Event::Advance_Generation();
    EXPECT_EQ(curve->Relimit(c.relimit), Error::No_errors);
    // The change is announced even when the limits are the same and the record is kept, so users
    // of the curve cannot tell the two cases apart by the notification.
    EXPECT_EQ(counter.changes, 1);
    Curve const* after = nullptr;
    EXPECT_EQ(curve->Inquire_CachedCurve(&after, nullptr), built);
    // Must be checked before the fresh curve below is used, since that curve has the same surface
    // make one more and would raise the count.
    EXPECT_EQ(surface->curvesMade, c.kept ? 1 : 2);
    if (c.kept)
    {
      // Compared just for kept records. After a rebuild the pointer proves nothing, because the
      // new curve may be allocated at the address of the old one.
      EXPECT_EQ(after, before);
    }
    // Read here for the same reason as the count above: the fresh curve's build would log its own
    // warning. The case that warns builds twice, before and after the relimit, hence 2.
    std::size_t const warnings = handler.Texts("warning").size();
    EXPECT_EQ(warnings, c.warning ? 2u : 0u);
    // Kept or made again, the curve answers as a new curve over the relimit's limits.
    auto fresh = MakeIsoCurve(surface.surface, 0, 5, c.relimit);
    // Both ends and one inner parameter; 3.25 lies inside the relimit interval of each case,
    // including the shortened [2, 7].
    for (double t : {c.relimit.Min(), 3.25, c.relimit.Max()})
    {
      Vector3D p, q, dp, dq, ddp, ddq;
      EXPECT_EQ(curve->Evaluate_2ndDerivative(t, p, dp, ddp), fresh->Evaluate_2ndDerivative(t, q, dq, ddq));
      for (int k = 0; k < 3; ++k)
      {
        // Exact equality, not a tolerance: a kept record has to answer with the same numbers as
        // one newly built, or results would depend on the history of the curve.
        EXPECT_EQ(p[k], q[k]);
        EXPECT_EQ(dp[k], dq[k]);
        EXPECT_EQ(ddp[k], ddq[k]);
      }
      Vector2D uv, wv;
      EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface.surface, t, uv),
                fresh->Evaluate_SurfaceParameter(surface.surface, t, wv));
      EXPECT_EQ(uv[0], wv[0]);
      EXPECT_EQ(uv[1], wv[1]);
    }
  }
}

namespace
{

// One relimit of a curve that runs along u. The surface's u interval and its period are separate
// on purpose, since a surface may be periodic and still cover just part of its period.
struct RelimitCase
{
  char const* name;
  Interval running;    // the surface's u interval (the curve runs along u)
  Interval period;     // [1, 0]: not periodic
  Interval wanted;
  Error code;
  std::string message; // the logged error, empty for none
};

// Builds the expected log text. The two interval labels depend on the message: one starting with
// "Periodically" shows the surface interval and the shifted limits, the others show "Primary" and
// "New".
std::string Message(char const* what, char const* kind, Interval const& first, Interval const& second)
{
  return std::string("IsoparameterCurve::Relimit:  ") + what + " " + kind +
         " Isoparameter Test Surface!!\n\t" + (std::string(what).find("Periodically") == 0 ? "Surface Interval = " : "Primary = ") +
         Text(first) + "\n\t" + (std::string(what).find("Periodically") == 0 ? "Shifted Curve Limits = " : "New = ") +
         Text(second) + "\n";
}

} // namespace

TEST(IsoparameterCurve, RelimitStaysWithinWhatTheSurfaceAllows)
{
  Interval const none = Interval::Invalid();
  // Both surfaces have period 360, but the half one covers [0, 180] alone, so limits on it have to
  // fit there after a shift by whole periods.
  Interval const turn(0, 360), half(0, 180);
  double const tiny = 1e-6;
  // On a full period the length counts and the position does not: [400, 760] is 360 long and
  // passes, 360 + 1e-6 does not. On the half surface the limits are shifted first: [370, 500]
  // becomes [10, 140] and [-350, -200] becomes [10, 160], both inside [0, 180], while [450, 650]
  // becomes [90, 290] and sticks out at 180.
  RelimitCase const cases[] = {
      {"inside a plain surface", {0, 10}, none, {1, 9}, Error::No_errors, ""},
      {"outside a plain surface", {0, 10}, none, {-1, 9}, Error::Parameter_outofrange,
       Message("Cannot relimit outside primary interval of", "non-periodic", {0, 10}, {-1, 9})},
      {"one whole period", turn, turn, {0, 360}, Error::No_errors, ""},
      {"one period elsewhere", turn, turn, {400, 760}, Error::No_errors, ""},
      {"another period, unshifted", turn, turn, {400, 500}, Error::No_errors, ""},
      {"slightly more than one period", turn, turn, {0, 360 + tiny}, Error::Parameter_outofrange,
       Message("Cannot relimit to more than one period of", "periodic", turn, {0, 360 + tiny})},
      {"part of a period, shifted by a period", half, turn, {370, 500}, Error::No_errors, ""},
      {"part of a period, shifted back", half, turn, {-350, -200}, Error::No_errors, ""},
      {"part of a period, fitting nowhere", half, turn, {450, 650}, Error::Parameter_outofrange,
       Message("Periodically shifted new limits lie outside limited interval of", "periodic", half, {90, 290})},
  };
  for (RelimitCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HeldSurface surface(IntervalVector2D(c.running, Interval(0, 1)));
    surface->periods[0] = c.period;
    // Starts on the first 10 units of the surface. That differs from each wanted interval, so the
    // checks below can tell a stored relimit from one that was refused.
    auto curve = MakeIsoCurve(surface.surface, 1, 0.5, Interval(c.running.Min(), c.running.Min() + 10));
    ChangeCounter counter(curve.get());
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Relimit(c.wanted), c.code);
    if (c.code == Error::No_errors)
    {
      // Stored as given, never shifted.
      ExpectLimits(*curve, c.wanted.Min(), c.wanted.Max());
      EXPECT_EQ(counter.changes, 1);
      EXPECT_TRUE(handler.Messages().empty());
    }
    else
    {
      // A refusal leaves the old limits in place, announces no change and logs exactly one error.
      // The limits must therefore be tested before anything is stored.
      ExpectLimits(*curve, c.running.Min(), c.running.Min() + 10);
      EXPECT_EQ(counter.changes, 0);
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.message});
    }
  }
}

// A full period met as a sum or a difference of parameters, a few units in the last place
// too long (as the exported torus's and plate's seams give), is one period: accepted from
// its start, without a message.
TEST(IsoparameterCurve, RelimitTakesAPeriodLongerByRoundingAsOnePeriod)
{
  // The double nearest to a full turn in radians. Doubles of this size are about 8.9e-16 apart,
  // which sets the scale of the excess in the cases below.
  double const twoPi = 6.283185307179586;
  Interval const turn(0, twoPi);
  // Both intervals are about two such steps longer than the period, one at its end and one at its
  // start. The 7.0 just tells nextafter to step upwards. Compare the excess of 1e-6 in the test
  // above, which is still refused.
  Interval const cases[] = {{0, std::nextafter(std::nextafter(twoPi, 7.0), 7.0)}, {-1.7763568394002505e-15, twoPi}};
  for (Interval const& wanted : cases)
  {
    SCOPED_TRACE(Text(wanted));
    HeldSurface surface(IntervalVector2D(turn, Interval(0, 1)));
    surface->periods[0] = turn;
    auto curve = MakeIsoCurve(surface.surface, 1, 0.5, Interval(0, 1));
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Relimit(wanted), Error::No_errors);
    EXPECT_TRUE(handler.Messages().empty());
    // The start is kept and the end is computed from it, so the stored limits are one period as
    // closely as doubles allow. The surplus at the end of the wanted interval is dropped.
    ExpectLimits(*curve, wanted.Min(), wanted.Min() + twoPi);
    // Extend takes the same limits too.
    EXPECT_EQ(curve->Relimit(Interval(0, 1)), Error::No_errors);
    // The curve was put back to [0, 1] because Extend refuses limits narrower than those it has.
    // Taking off the rounding surplus does not count as clipping, so the flag has to stay false.
    bool clipped = false;
    EXPECT_EQ(curve->Extend(wanted, false, &clipped), Error::No_errors);
    EXPECT_FALSE(clipped);
    EXPECT_TRUE(handler.Messages().empty());
  }
}

TEST(IsoparameterCurve, RelimitRefusesATooShortIntervalAndKeepsTheCache)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 5, Interval(2, 8));
  ChangeCounter counter(curve.get());
  Vector3D point;
  // Builds the cached curve before the refusal. The evaluation at the end then finds it again,
  // which the count of one curve made confirms.
  curve->Evaluate(3, point);
  RQTest::RecordingErrorHandler handler;
  // [4, 4] lies inside both the surface and the old limits, so its zero length is the one reason
  // left to refuse it.
  EXPECT_EQ(curve->Relimit(Interval(4, 4)), Error::Interval_too_small);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"IsoparameterCurve::Relimit:  New interval too small!!\n\tOld = " +
                                     Text(Interval(2, 8)) + "\n\tNew = " + Text(Interval(4, 4)) + "\n"});
  ExpectLimits(*curve, 2, 8);
  EXPECT_EQ(counter.changes, 0);
  curve->Evaluate(3, point);
  EXPECT_EQ(surface->curvesMade, 1);
}

TEST(IsoparameterCurve, ExtendRefusesNarrowerLimits)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 5, Interval(2, 8));
  RQTest::RecordingErrorHandler handler;
  // Starts as true so that the check below shows the flag being cleared even when Extend refuses.
  bool clipped = true;
  // The wanted start 3 lies inside the current [2, 8], so the curve would shrink at that end. The
  // message calls the curve's own limits "Primary" and names the curve, not the surface, since it
  // is the curve's interval that must be covered.
  EXPECT_EQ(curve->Extend(Interval(3, 8), false, &clipped), Error::Parameter_outofrange);
  EXPECT_FALSE(clipped);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{
                "IsoparameterCurve::Extend:  Cannot relimit inside primary interval of non-periodic Isoparameter "
                "Curve!!\n\tPrimary = " +
                Text(Interval(2, 8)) + "\n\tNew = " + Text(Interval(3, 8)) + "\n"});
  ExpectLimits(*curve, 2, 8);
}

TEST(IsoparameterCurve, ExtendBeyondTheSurfaceIsClippedOnlyWhenAsked)
{
  // The flag pointer does two jobs: passing one permits clipping, and it reports whether clipping
  // took place. Without it the caller could not learn of shortened limits, so the same request is
  // refused and the curve keeps [2, 8].
  struct Case
  {
    char const* name;
    Interval period;
    Interval wanted;
    bool withFlag;
    Error code;
    bool clipped;
    Interval result;
  };
  Interval const none = Interval::Invalid(), turn(0, 360);
  // On the plain surface [-5, 12] is cut to the surface's [0, 10]. On the periodic one [-10, 400]
  // is 410 long, more than the period of 360, and is replaced by the period [0, 360].
  Case const cases[] = {
      {"within the surface", none, {1, 9}, true, Error::No_errors, false, {1, 9}},
      {"beyond, clipped", none, {-5, 12}, true, Error::No_errors, true, {0, 10}},
      {"beyond, no flag", none, {-5, 12}, false, Error::Parameter_outofrange, false, {2, 8}},
      {"more than a period, clipped to it", turn, {-10, 400}, true, Error::No_errors, true, turn},
      {"more than a period, no flag", turn, {-10, 400}, false, Error::Parameter_outofrange, false, {2, 8}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The invalid interval that stands for "not periodic" has its minimum above its maximum, which
    // this comparison detects.
    bool const periodic = c.period.Min() <= c.period.Max();
    HeldSurface surface(IntervalVector2D(0, 1, 0, periodic ? 360 : 10));
    surface->periods[1] = c.period;
    auto curve = MakeIsoCurve(surface.surface, 0, 0.5, Interval(2, 8));
    RQTest::RecordingErrorHandler handler;
    // Starts as the opposite of the expected value, so a flag that Extend left untouched would
    // fail the check.
    bool clipped = !c.clipped;
    EXPECT_EQ(curve->Extend(c.wanted, false, c.withFlag ? &clipped : nullptr), c.code);
    if (c.withFlag)
    {
      EXPECT_EQ(clipped, c.clipped);
    }
    ExpectLimits(*curve, c.result.Min(), c.result.Max());
    EXPECT_EQ(handler.Texts("error").size(), c.code == Error::No_errors ? 0u : 1u);
  }
}

// The range check has the same wording as in Relimit, but the log must name the method the caller
// used. "Primary" is here the surface's interval [0, 10], not the curve's [2, 8].
TEST(IsoparameterCurve, ExtendWithoutTheFlagLogsUnderItsOwnName)
{
  HeldSurface surface(IntervalVector2D(0, 1, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 0.5, Interval(2, 8));
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(curve->Extend(Interval(-5, 12), false, nullptr), Error::Parameter_outofrange);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"IsoparameterCurve::Extend:  Cannot relimit outside primary interval of "
                                     "non-periodic Isoparameter Test Surface!!\n\tPrimary = " +
                                     Text(Interval(0, 10)) + "\n\tNew = " + Text(Interval(-5, 12)) + "\n"});
}

// The shift component of the held direction moves the isoparameter and the other one moves the
// limits. In the last case v is held: 5 becomes 725 by the v shift of 720, and [2, 8] becomes
// [-358, -352] by the u shift of -360.
TEST(IsoparameterCurve, PeriodicShiftMovesTheValuesAndAlwaysDiscardsTheCache)
{
  struct Case
  {
    unsigned char direction;
    Vector2D shift;
    double iso;
    Interval limits;
  };
  // Curves at iso 5 over [2, 8].
  for (Case const& c : {Case{0, {0, 0}, 5, {2, 8}}, Case{0, {360, 0}, 365, {2, 8}}, Case{0, {0, 5}, 5, {7, 13}},
                        Case{1, {-360, 720}, 5 + 720, {-358, -352}}})
  {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " by " << c.shift.U() << ", " << c.shift.V());
    HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
    auto curve = MakeIsoCurve(surface.surface, c.direction, 5, Interval(2, 8));
    ChangeCounter counter(curve.get());
    Vector3D point;
    curve->Evaluate(3, point);
    EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(surface.surface, c.shift), Error::No_errors);
    EXPECT_EQ(curve->Inquire_Isoparameter(), c.iso);
    ExpectLimits(*curve, c.limits.Min(), c.limits.Max());
    // The zero shift also announces a change and has the curve built again, so this method has no
    // shortcut for a shift that alters nothing.
    EXPECT_EQ(counter.changes, 1);
    Vector2D uv;
    EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface.surface, c.limits.Min(), uv), Error::No_errors);
    // The first evaluation made one curve and the query just above made the second. A cache kept
    // over the shift would still run at the old isoparameter.
    EXPECT_EQ(surface->curvesMade, 2);
    EXPECT_NEAR(uv[c.direction], c.iso, 1e-12);
  }
}

// The map is u' = su u + tu and v' = sv v + tv. In the first case the held u goes from 2 to 2 * 2
// + 1 = 5 and the v limits [1, 3] go to [2, 8]. In the second, v' = 10 - v sends 1 to 9 and 3 to
// 7, so the ends are swapped to give [7, 9].
TEST(IsoparameterCurve, ParameterSpaceTransformFollowsScaleAndTranslation)
{
  struct Case
  {
    unsigned char direction;
    double su, tu, sv, tv;
    double iso;
    Interval limits;
  };
  // Curves at iso 2 over [1, 3].
  Case const cases[] = {
      {0, 2.0, 1.0, 3.0, -1.0, 5.0, {2.0, 8.0}},
      {0, 1.0, 0.0, -1.0, 10.0, 2.0, {7.0, 9.0}}, // a negative scale swaps the ends
      {1, -2.0, 0.0, 0.5, 4.0, 5.0, {-6.0, -2.0}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " " << c.su << " " << c.sv);
    HeldSurface surface(IntervalVector2D(-20, 20, -20, 20));
    // The trimmed curve binds the isoparameter curve and takes it along when it goes.
    IsoparameterCurve* const curve = MakeIsoCurve(surface.surface, c.direction, 2, Interval(1, 3)).release();
    RQ::TrimmedCurve* trimmed = nullptr;
    RQ::TrimmedCurve::Create(curve, Interval(1.5, 2.5), &trimmed);
    Owned<RQ::TrimmedCurve> trimmedOwner(trimmed);
    ChangeCounter counter(curve);
    Vector3D point;
    curve->Evaluate(2, point);
    RQ::TransformMatrix M = RQ::TransformMatrix::Identity();
    // The scales sit on the diagonal at 0 and 5, the translations in the last group of four at 12
    // and 13. The third coordinate is left as it is.
    M[0] = c.su, M[12] = c.tu, M[5] = c.sv, M[13] = c.tv;
    EXPECT_EQ(RQTest::PSpaceTransform(curve, surface.surface, M), Error::No_errors);
    EXPECT_EQ(curve->Inquire_Isoparameter(), c.iso);
    ExpectLimits(*curve, c.limits.Min(), c.limits.Max());
    // Unlike a relimit or a periodic shift, this transform announces no change on the curve,
    // though its limits and cache do change.
    EXPECT_EQ(counter.changes, 0);
    // The trimmed curve on it follows the running parameter's map.
    double const s = c.direction == 0 ? c.sv : c.su, t = c.direction == 0 ? c.tv : c.tu;
    // The trimmed limits go through the same map as the limits of the curve below. In the first
    // case 1.5 and 2.5 become 3.5 and 6.5; in the second they become 8.5 and 7.5, which is why the
    // smaller is taken as the minimum.
    double const a = s * 1.5 + t, b = s * 2.5 + t;
    ExpectLimits(*trimmed, std::min(a, b), std::max(a, b));
    // The cache was discarded: the image now runs at the new isoparameter.
    Vector2D uv;
    curve->Evaluate_SurfaceParameter(surface.surface, c.limits.Min(), uv);
    EXPECT_EQ(surface->curvesMade, 2);
    EXPECT_NEAR(uv[c.direction], c.iso, 1e-12);
  }
}

TEST(IsoparameterCurve, ParameterSpaceTransformRefusesOffDiagonalEntries)
{
  HeldSurface surface(IntervalVector2D(-20, 20, -20, 20));
  auto curve = MakeIsoCurve(surface.surface, 0, 2, Interval(1, 3));
  // The six off-diagonal entries of the leading 3 x 3 block. Each is set alone, so a check that
  // overlooks one of them fails under its own index. Rotation or shear would tilt the line, and it
  // would no longer hold one parameter constant.
  for (int index : {1, 2, 4, 6, 8, 9})
  {
    SCOPED_TRACE(index);
    RQ::TransformMatrix M = RQ::TransformMatrix::Identity();
    M[index] = 0.5;
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(RQTest::PSpaceTransform(curve.get(), surface.surface, M), Error::Invalid_transform);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{
                  "IsoparameterCurve::Internal_PSpaceTransform:  Transform must contain scale and translation only!\n"});
    // The matrix must be tested before anything is mapped; otherwise a refused transform could
    // leave a moved isoparameter with old limits.
    EXPECT_EQ(curve->Inquire_Isoparameter(), 2.0);
    ExpectLimits(*curve, 1, 3);
  }
}

TEST(IsoparameterCurve, DiscontinuitiesNearTheLimitsAreDropped)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  double const C = RQ::Tolerance::Convergence;
  // Breaks in v, the running direction. 1 and 9 lie outside [2, 8]. Those 1.5 C from an end are
  // dropped as too close, while the one at 3 C is kept, so the cut-off lies between these two
  // distances.
  surface->breaks[1] = {1.0, 2.0 + 1.5 * C, 2.0 + 3 * C, 5.0, 8.0 - 1.5 * C, 9.0};
  auto curve = MakeIsoCurve(surface.surface, 0, 5, Interval(2, 8));
  RQ::Array<double> parameters;
  RQ::Array<int> kinds;
  curve->Inquire_Discontinuities(parameters, &kinds);
  // The curve's own limits are listed first and last, in addition to the breaks that remain
  // between them. They carry the kind -1, the inner breaks the kind 1.
  std::vector<double> const expected = {2.0, 2.0 + 3 * C, 5.0, 8.0};
  ASSERT_EQ(parameters.Size(), 4);
  ASSERT_EQ(kinds.Size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(parameters[i], expected[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(kinds[0], -1);
  EXPECT_EQ(kinds[1], 1);
  EXPECT_EQ(kinds[2], 1);
  EXPECT_EQ(kinds[3], -1);
  // Without a kind array only the parameters come back.
  curve->Inquire_Discontinuities(parameters, nullptr);
  EXPECT_EQ(parameters.Size(), 4);
}

// The surface is periodic in u alone. The curve that runs along u inherits the period, while the
// one that holds u and runs along v does not.
TEST(IsoparameterCurve, PeriodicityIsTheSurfacesInTheRunningDirection)
{
  HeldSurface surface(IntervalVector2D(0, 360, 0, 1));
  surface->periods[0] = Interval(0, 360);
  auto alongU = MakeIsoCurve(surface.surface, 1, 0.5, nullptr);
  auto alongV = MakeIsoCurve(surface.surface, 0, 0.5, nullptr);
  Interval period = Interval::Invalid();
  EXPECT_TRUE(alongU->Inquire_Periodic(&period));
  EXPECT_EQ(period.Min(), 0.0);
  EXPECT_EQ(period.Max(), 360.0);
  EXPECT_FALSE(alongV->Inquire_Periodic(&period));
}

TEST(IsoparameterCurve, SplitIsNotImplemented)
{
  HeldSurface surface(IntervalVector2D(0, 10, 0, 10));
  auto curve = MakeIsoCurve(surface.surface, 0, 5, Interval(2, 8));
  RQTest::RecordingErrorHandler handler;
  // Starts at a real curve so that the null check shows Split clearing the output although it does
  // no splitting.
  IsoparameterCurve* second = curve.get();
  EXPECT_EQ(curve->Split(5, &second), Error::Not_implemented);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  IsoparameterCurve::Split:  Not implemented!\n"});
  ExpectLimits(*curve, 2, 8);
}

// --- The record ---------------------------------------------------------------------------

namespace
{

// Registers the two classes these files hold, so that the reader can make objects from their
// records; the plane is the support of the curves.
struct IsoparameterFileReader : RQTest::SurfaceCurveFileReader
{
  explicit IsoparameterFileReader(RQ::DataStream* stream) : SurfaceCurveFileReader(stream)
  {
    Reading<RQ::Plane>("Plane").Reading<IsoparameterCurve>("IsoparameterCurve");
  }
};

// A curve whose direction byte the library would never hold.
struct StrayDirectionCurve : IsoparameterCurve
{
  // Sets the fields directly because Create refuses direction 2. The limits are valid, which
  // leaves the direction as the one value the reader can object to. The caller owns the result.
  static IsoparameterCurve* Make(RQ::Surface* surface)
  {
    StrayDirectionCurve* const curve = new StrayDirectionCurve;
    curve->surface_ = surface;
    curve->direction_ = 2;
    curve->limits_ = Interval(0, 1);
    return curve;
  }
};

// The second and third vectors have unit length and are perpendicular, so lengths in the plane's
// parameters equal lengths in space; the average length test relies on this. The caller gets the
// plane unbound.
Owned<RQ::Plane> MakePlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(1, 2, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return Owned<RQ::Plane>(plane);
}

} // namespace

// Runs each record test once per encoding: true stands for XML and false for binary. The same flag
// picks the file name, the writer's format and the reader's stream, and these have to agree.
class IsoparameterCurveRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_isoparameter_curves"};
  std::string Path() const { return folder_.file(GetParam() ? "curves.xml" : "curves.bin"); }
};

TEST_P(IsoparameterCurveRecord, RoundTripKeepsEverythingButTheTolerance)
{
  auto plane = MakePlane();
  // Holds the plane bound for the whole test. Without it, the curves that bind the plane would
  // take it along when the last of them is deleted.
  RQ::BindingEntityReference<RQ::Surface> keep(plane.release());
  struct Written
  {
    unsigned char direction;
    double iso;
    Interval limits;
  };
  // Values that show a loss of digits: 0.1 + 0.2 is not the double 0.3, -1/3 has no finite decimal
  // form, and -1e-300 would vanish in fixed notation. They are compared exactly after reading, in
  // XML as well as in binary.
  Written const written[] = {{0, 0.1 + 0.2, {-1.0 / 3.0, 7.25}}, {1, -1e-300, {1e10, 1e10 + 1}}};
  RQ::EntityList<RQ::Entity> list;
  std::vector<Owned<IsoparameterCurve>> curves;
  for (Written const& w : written)
  {
    curves.push_back(MakeIsoCurve(keep.Get(), w.direction, w.iso, w.limits));
    // Not zero, so that the 0.0 found after reading shows that the tolerance is not part of the
    // record.
    curves.back()->Assign_Tolerance(0.125);
    list.Append(curves.back().get());
  }
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  IsoparameterFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  std::vector<IsoparameterCurve*> got;
  RQ::Plane* readPlane = nullptr;
  // The list held the curves alone, but the plane comes back as well because the writer adds the
  // support. The entities are sorted by class, so the test does not depend on where the plane
  // stands among them.
  for (int i = 0; i < read.Size(); ++i)
  {
    if (IsoparameterCurve* curve = IsoparameterCurve::Downcast(read[i]))
      got.push_back(curve);
    else if (RQ::Plane* p = RQ::Plane::Downcast(read[i]))
      readPlane = p;
  }
  ASSERT_NE(readPlane, nullptr);
  // Bound before the loop takes over the curves. Each curve is deleted at the end of its pass, and
  // the first one must not take away the plane that the second still refers to.
  RQ::BindingEntityReference<RQ::Surface> keepRead(readPlane);
  ASSERT_EQ(got.size(), 2u);
  for (std::size_t i = 0; i < got.size(); ++i)
  {
    SCOPED_TRACE(i);
    Owned<IsoparameterCurve> curve(got[i]);
    EXPECT_EQ(curve->Inquire_Surface(), readPlane);
    EXPECT_EQ(curve->Inquire_Direction(), written[i].direction);
    EXPECT_EQ(curve->Inquire_Isoparameter(), written[i].iso);
    ExpectLimits(*curve, written[i].limits.Min(), written[i].limits.Max());
    EXPECT_EQ(curve->Inquire_Tolerance(), 0.0);
  }
}

TEST_P(IsoparameterCurveRecord, AStrayDirectionIsRefused)
{
  // No support: the record is the file's only one (a reader that stops at a parsing
  // error hands out none of the entities it read before).
  Owned<IsoparameterCurve> stray(StrayDirectionCurve::Make(nullptr));
  RQ::EntityList<RQ::Entity> list;
  list.Append(stray.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  IsoparameterFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(reader.ReadDataStream(&read), Error::Parsing_error);
  for (int i = 0; i < read.Size(); ++i)
    EXPECT_EQ(IsoparameterCurve::Downcast(read[i]), nullptr);
  // The first message is compared and later ones are allowed, as the reader may add its own when
  // the parse stops.
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "IsoparameterCurve::Read_Native:  Invalid direction (2)!\n");
  // Whatever the reader still handed out belongs to the test, and no owner was set up for it.
  for (int i = 0; i < read.Size(); ++i)
    read[i]->Delete();
}

// A support of the wrong class does not fail the read. The curve comes back with its other values
// and a null surface, so code that handles curves from a file must be ready for Inquire_Surface to
// return null.
TEST_P(IsoparameterCurveRecord, ASurfaceUIDNamingAnotherClassLeavesTheSurfaceEmpty)
{
  auto plane = MakePlane();
  RQ::BindingEntityReference<RQ::Surface> keep(plane.release());
  auto curve = MakeIsoCurve(keep.Get(), 0, 1.5, Interval(0, 2));
  bool named = false;
  IsoparameterCurve* const back = RQTest::Read_WithPlanesAsLines<IsoparameterCurve, IsoparameterFileReader>(
      Path(), GetParam(), curve.get(), &named);
  ASSERT_NE(back, nullptr);
  Owned<IsoparameterCurve> owned(back);
  EXPECT_EQ(back->Inquire_Surface(), nullptr);
  EXPECT_EQ(back->Inquire_Isoparameter(), 1.5);
  EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Encodings, IsoparameterCurveRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Gives the two runs readable names in place of the default index.
                           return std::string(info.param ? "XML" : "Binary");
                         });

// --- The isoparameter curves of the surface base class --------------------------------------

namespace
{

// The bilinear B-spline patch S(u, v) = (u, v, u v) over [0, 1] x [0, 1].
RQ::BSplineSurface* MakeBilinearPatch()
{
  // The patch is returned unowned; callers must bind it or wrap it at once.
  return RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false).release();
}

} // namespace

TEST(IsoparameterCurve, SurfacesMakeTheirIsoparameterCurves)
{
  RQ::Plane* plane = MakePlane().release();
  // Binds the plane for the whole test, since the curve made in each pass is deleted at the end of
  // that pass. The patch is held in the same way.
  RQ::BindingEntityReference<RQ::Surface> keepPlane(plane);
  RQ::BSplineSurface* patch = MakeBilinearPatch();
  RQ::BindingEntityReference<RQ::Surface> keepPatch(patch);
  struct Case
  {
    char const* name;
    RQ::Surface const* surface;
    unsigned char direction;
    double value;
    Interval const* range;
    Interval limits;
    // The class of the curve the surface builds for the cache, or null where the surface refuses
    // to build one.
    char const* cachedKind;
  };
  // Reaches beyond the patch's [0, 1] at both ends but lies well inside what the plane allows, so
  // one range serves for both outcomes.
  Interval const part(-2, 3);
  IntervalVector2D planeBox;
  plane->Inquire_Limits(planeBox);
  Case const cases[] = {
      {"plane, u held, a range", plane, RQ::Surface::iU, 1.5, &part, part, "Line"},
      {"plane, v held, its limits", plane, RQ::Surface::iV, -4.0, nullptr, planeBox.U(), "Line"},
      {"patch, u held", patch, RQ::Surface::iU, 0.25, nullptr, {0, 1}, "Bezier Curve"},
      {"patch, v held, a range", patch, RQ::Surface::iV, 0.75, &part, part, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsoparameterCurve* made = nullptr;
    RQTest::RecordingErrorHandler handler;
    // Succeeds for the patch too, because creation does not check the range against the surface.
    // The refusal shows up later, when the cached curve is asked for.
    EXPECT_EQ(c.surface->Create_IsoparameterCurve(c.direction, c.value, c.range, &made), Error::No_errors);
    Owned<IsoparameterCurve> curve(made);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Inquire_Surface(), c.surface);
    EXPECT_EQ(curve->Inquire_Direction(), c.direction);
    EXPECT_EQ(curve->Inquire_Isoparameter(), c.value);
    ExpectLimits(*curve, c.limits.Min(), c.limits.Max());
    // These points are checked in the refused case as well: without a cached curve, evaluation
    // still agrees with the surface, even at parameters outside the patch.
    for (double f : {0.0, 0.5, 1.0})
    {
      double const t = c.limits.Interpolate(f);
      Vector3D onCurve, onSurface;
      EXPECT_EQ(curve->Evaluate(t, onCurve), Error::No_errors);
      c.surface->Evaluate(c.direction == RQ::Surface::iU ? Vector2D(c.value, t) : Vector2D(t, c.value), onSurface);
      // The tolerance grows with the parameter, since rounding in the coordinates does too and the
      // plane's own limits may be large.
      ExpectNear(onCurve, onSurface, 1e-12 * (1 + std::fabs(t)));
    }
    RQ::Curve const* cached = nullptr;
    // Starts at a value that no accuracy can have, so the 0.0 below must have been written by the
    // query.
    double actual = -1;
    Error const cachedError = curve->Inquire_CachedCurve(&cached, &actual);
    if (c.cachedKind)
    {
      EXPECT_EQ(cachedError, Error::No_errors);
      ASSERT_NE(cached, nullptr);
      EXPECT_STREQ(cached->Inquire_Description(), c.cachedKind);
      EXPECT_EQ(actual, 0.0);
      EXPECT_TRUE(handler.Messages().empty());
    }
    else
    {
      // The patch refuses a range beyond its u interval, and the record keeps its code.
      EXPECT_EQ(cachedError, Error::Parameter_outofrange);
      EXPECT_EQ(cached, nullptr);
    }
  }
}

TEST(IsoparameterCurve, SurfacesMeasureTheirAverageLengthsOnIsoparameterCurves)
{
  // Unbound surfaces: measuring must not delete them with the curves it makes.
  Owned<RQ::Plane> plane = MakePlane();
  // Owned but not bound. The curves made during measuring are temporary, and if they bound the
  // surface in the usual way, the last one deleted would take it along.
  Owned<RQ::BSplineSurface> patch(MakeBilinearPatch());
  bool planeGone = false, patchGone = false;
  RQTest::ProbeAttribute::Create(plane.get())->destroyed = &planeGone;
  RQTest::ProbeAttribute::Create(patch.get())->destroyed = &patchGone;
  double lengthU = 0, lengthV = 0;
  IntervalVector2D const box(0, 3, -1, 1);
  EXPECT_EQ(plane->Compute_AverageLength(&box, 1e-6, &lengthU, &lengthV), Error::No_errors);
  // With perpendicular unit axes the averages are the sides of the box: 3 along u and 1 - (-1) = 2
  // along v.
  EXPECT_NEAR(lengthU, 3.0, 1e-12);
  EXPECT_NEAR(lengthV, 2.0, 1e-12);
  EXPECT_FALSE(planeGone);
  // On the patch the curves at 1/4 and 3/4 run with speeds sqrt(1 + 1/16) and sqrt(1 + 9/16).
  EXPECT_EQ(patch->Compute_AverageLength(nullptr, 1e-9, &lengthU, &lengthV), Error::No_errors);
  // The mean of 1.0308 and 1.25, about 1.1404. The patch is symmetric in u and v, so the same
  // value holds for both directions.
  double const expected = 0.5 * (std::sqrt(1.0625) + std::sqrt(1.5625));
  EXPECT_NEAR(lengthU, expected, 1e-8);
  EXPECT_NEAR(lengthV, expected, 1e-8);
  EXPECT_FALSE(patchGone);
}
