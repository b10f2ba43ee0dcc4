// TrimmedCurve on an analytic basis curve: identity, the integrity check with its texts,
// relimiting and extension, the forwarding to the basis, the discontinuities inside the
// limits, the parameter transform, copies, ownership of the basis, and a trimmed curve
// without a basis.
#include "rq/curves/TrimmedCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityError.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::TrimmedCurve;
using RQ::Vector3D;
using RQTest::ArcShape;
using RQTest::Owned;
using RQTest::TestArcCurve;

// A unit arc over the parameter range [lo, hi] (radians).
Owned<TestArcCurve> Arc(double lo, double hi)
{
  ArcShape shape;
  shape.limits = Interval(lo, hi);
  return TestArcCurve::Make(shape);
}

// A trimmed curve that owns its basis from now on.
template<class T>
Owned<TrimmedCurve> Trim(Owned<T> basis, Interval const& limits)
{
  TrimmedCurve* curve = nullptr;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this helper
  // has to return a curve.
  EXPECT_EQ(TrimmedCurve::Create(basis.get(), limits, &curve), Error::No_errors);
  basis.release(); // the trimmed curve's binding reference deletes it
  return Owned<TrimmedCurve>(curve);
}

// Create accepts a null basis; the lack of one shows only when the curve is used or checked.
Owned<TrimmedCurve> TrimNull(Interval const& limits)
{
  TrimmedCurve* curve = nullptr;
  EXPECT_EQ(TrimmedCurve::Create(nullptr, limits, &curve), Error::No_errors);
  return Owned<TrimmedCurve>(curve);
}

Interval Limits(RQ::Curve const& curve)
{
  // Starts out invalid, so a query that reports success without writing the limits cannot pass for
  // a real range.
  Interval limits = Interval::Invalid();
  EXPECT_EQ(curve.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

void ExpectLimits(RQ::Curve const& curve, double lo, double hi)
{
  Interval const limits = Limits(curve);
  // Compared exactly: the limits have to come back as the numbers that were given, not as
  // recomputed ones.
  EXPECT_EQ(limits.Min(), lo);
  EXPECT_EQ(limits.Max(), hi);
}

TEST(TrimmedCurve, IdentityAndDescription)
{
  auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
  EXPECT_STREQ(TrimmedCurve::Static_ClassID().Inquire_Description(), "TrimmedCurve");
  EXPECT_TRUE(TrimmedCurve::Static_ClassID().Inquire_ParentClassID() == RQ::Curve::Static_ClassID());
  EXPECT_STREQ(curve->Inquire_Description(), "Trimmed Curve");
  // Goes through the base Object pointer, so the cast has to find Curve by way of the class ID
  // chain rather than the static type.
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(curve.get())), curve.get());
  EXPECT_NE(curve->Inquire_Curve(), nullptr);
  EXPECT_STREQ(curve->Inquire_Curve()->Inquire_Description(), "Test Arc Curve");
  ExpectLimits(*curve, 2.0, 3.0);
}

// Trim expects Create to succeed for every case with a basis, even for limits such as [2, 6] on a
// basis over [1, 5]. Creation therefore does not enforce the range; Check_Integrity is what
// reports it.
TEST(TrimmedCurve, IntegrityReportsLimitsBeyondTheBasisAndAMissingBasis)
{
  struct Case
  {
    char const* name;
    bool basis;
    Interval limits;
    Error code;
    char const* text; // null: nothing logged
  };
  // The expected texts print numbers with seven significant digits and keep trailing zeros, so 0.5
  // reads 0.5000000 and 2 reads 2.000000.
  std::vector<Case> const cases = {
    {"inside", true, Interval(2.0, 3.0), Error::No_errors, nullptr},
    {"the whole basis", true, Interval(1.0, 5.0), Error::No_errors, nullptr},
    {"above", true, Interval(2.0, 6.0), Error::Parameter_outofrange,
     "TrimmedCurve::Check_Integrity:  Limits too large!!\n\tLimits = [2.000000, 6.000000], "
     "Base Curve Limits = [1.000000, 5.000000]\n"},
    {"below", true, Interval(0.5, 3.0), Error::Parameter_outofrange,
     "TrimmedCurve::Check_Integrity:  Limits too large!!\n\tLimits = [0.5000000, 3.000000], "
     "Base Curve Limits = [1.000000, 5.000000]\n"},
    {"no basis", false, Interval(2.0, 3.0), Error::Invalid_entity,
     "TrimmedCurve::Check_Integrity:  Base Curve is NULL\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto curve = c.basis ? Trim(Arc(1.0, 5.0), c.limits) : TrimNull(c.limits);
    RQ::Array<RQ::EntityError> errors;
    errors.Resize(2);
    // Made anew for each case and after the curve, so it holds only what the check itself logs.
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, &errors), c.code);
    // Empty in the failing cases too: the finding travels in the returned code and the logged
    // text, not as an EntityError entry.
    EXPECT_EQ(errors.Size(), 0);
    auto const logged = handler.Texts("error");
    if (!c.text)
      EXPECT_TRUE(logged.empty());
    else
    {
      // Fatal, because the next line reads the first text and there may be none.
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0], c.text);
    }
    EXPECT_EQ(curve->Inquire_Curve() != nullptr, c.basis);
  }
}

TEST(TrimmedCurve, RelimitAcceptsOnlyRangesInsideTheBasis)
{
  struct Case
  {
    Interval limits;
    Error code;
  };
  // The basis limits themselves are allowed, but there is no tolerance around them: 1e-12 beyond
  // either end is refused. A refused call must leave [2, 3] in place.
  std::vector<Case> const cases = {
    {Interval(1.0, 5.0), Error::No_errors},
    {Interval(2.5, 2.75), Error::No_errors},
    {Interval(1.0 - 1e-12, 5.0), Error::Parameter_outofrange},
    {Interval(1.0, 5.0 + 1e-12), Error::Parameter_outofrange},
    {Interval(-10.0, 10.0), Error::Parameter_outofrange},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.limits.ToCharString().ConstData());
    auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
    EXPECT_EQ(curve->Relimit(c.limits), c.code);
    if (c.code == Error::No_errors)
      ExpectLimits(*curve, c.limits.Min(), c.limits.Max());
    else
      ExpectLimits(*curve, 2.0, 3.0);
  }
}

// Two rules meet here. The new range must contain the current one, and it must stay inside the
// basis. Breaking the second is cured by clamping when the caller passes a flag, so [1.5, 10]
// becomes [1.5, 5], and is an error without a flag. Breaking the first is an error either way:
// [2.5, 10] is refused with the flag false, although its upper end is also beyond the basis.
TEST(TrimmedCurve, ExtendWithLimitsStaysWithinTheBasis)
{
  struct Case
  {
    char const* name;
    Interval wanted;
    bool withFlag;
    Error code;
    Interval after;
    bool clamped;
    char const* text; // null: nothing logged
  };
  std::vector<Case> const cases = {
    {"beyond, clamped", Interval(0.0, 10.0), true, Error::No_errors, Interval(1.0, 5.0), true, nullptr},
    {"beyond one end, clamped", Interval(1.5, 10.0), true, Error::No_errors, Interval(1.5, 5.0), true, nullptr},
    {"within", Interval(1.5, 4.0), true, Error::No_errors, Interval(1.5, 4.0), false, nullptr},
    {"within, no flag", Interval(1.5, 4.0), false, Error::No_errors, Interval(1.5, 4.0), false, nullptr},
    {"beyond, no flag", Interval(0.0, 10.0), false, Error::Parameter_outofrange, Interval(2.0, 3.0), false,
     "TrimmedCurve::Extend:  Limits too large!!\n\tNew Limits = [0.000000, 10.00000], "
     "Base Curve Limits = [1.000000, 5.000000]\n"},
    {"inside the current limits", Interval(2.5, 10.0), true, Error::Parameter_outofrange, Interval(2.0, 3.0),
     false,
     "TrimmedCurve::Extend:  Cannot relimit inside primary interval of Trimmed Curve!!\n"
     "\tPrimary = [2.000000, 3.000000]\n\tNew = [2.500000, 10.00000]\n"},
    {"inside the current limits, no flag", Interval(2.0, 2.5), false, Error::Parameter_outofrange,
     Interval(2.0, 3.0), false,
     "TrimmedCurve::Extend:  Cannot relimit inside primary interval of Trimmed Curve!!\n"
     "\tPrimary = [2.000000, 3.000000]\n\tNew = [2.000000, 2.500000]\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
    // Starts as the opposite of the expected answer, so the check passes only if Extend writes the
    // flag, also when it fails.
    bool clamped = !c.clamped;
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Extend(c.wanted, true, c.withFlag ? &clamped : nullptr), c.code);
    if (c.withFlag)
    {
      EXPECT_EQ(clamped, c.clamped);
    }
    ExpectLimits(*curve, c.after.Min(), c.after.Max());
    // Extending changes the trimmed limits only; the basis keeps its own range.
    ExpectLimits(*curve->Inquire_Curve(), 1.0, 5.0);
    auto const logged = handler.Texts("error");
    if (!c.text)
      EXPECT_TRUE(logged.empty());
    else
    {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0], c.text);
    }
  }
}

TEST(TrimmedCurve, GeometricExtensionTakesTheWholeBasisWithAWarning)
{
  auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
  bool clamped = true;
  // The target lies far off the unit arc. The extension does not try to reach it: the limits
  // simply become the full basis range [1, 5], and the clamp flag stays false.
  Vector3D const far(100.0, 0.0, 0.0);
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(curve->Extend(&far, nullptr, false, &clamped), Error::No_errors);
  EXPECT_FALSE(clamped);
  ExpectLimits(*curve, 1.0, 5.0);
  // Asked for as a warning, since the call succeeds; the caller learns only from this text that
  // its target point was not used.
  auto const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "TrimmedCurve::Extend:  Using primary interval of base Curve for geometric extension!\n");
}

TEST(TrimmedCurve, EvaluatorsAndLengthsForwardToTheBasis)
{
  auto owned = Arc(1.0, 5.0);
  // Taken before the move below empties `owned`. It stays valid as long as `curve` lives, because
  // the trimmed curve then holds the basis.
  TestArcCurve const* basis = owned.get();
  auto curve = Trim(std::move(owned), Interval(2.0, 3.0));
  // Same parameter, no range check: 4.5 lies outside the trimmed limits.
  for (double t : {2.0, 2.5, 4.5})
  {
    // p, d1 and d2 come from the trimmed curve, q, e1 and e2 from the basis. The distances must be
    // exactly zero, as both sides should run the same computation at the same parameter.
    Vector3D p, q, d1, e1, d2, e2;
    ASSERT_EQ(curve->Evaluate(t, p), Error::No_errors);
    ASSERT_EQ(basis->Evaluate(t, q), Error::No_errors);
    EXPECT_EQ(p.Distance(q), 0.0) << t;
    ASSERT_EQ(curve->Evaluate_2ndDerivative(t, p, d1, d2), Error::No_errors);
    ASSERT_EQ(basis->Evaluate_2ndDerivative(t, q, e1, e2), Error::No_errors);
    EXPECT_EQ(d1.Distance(e1), 0.0);
    EXPECT_EQ(d2.Distance(e2), 0.0);
    ASSERT_EQ(curve->Evaluate_Derivative(t, p, d1), Error::No_errors);
    // e1 still holds the basis result of Evaluate_2ndDerivative, so this also requires both
    // derivative evaluators to give the identical first derivative.
    EXPECT_EQ(d1.Distance(e1), 0.0);
  }
  // The unit arc's length is the change of angle: the trimmed limits unless a range is given.
  double length = 0.0;
  ASSERT_EQ(curve->Compute_Length(nullptr, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, 1.0, 1e-9);
  // Reaches past the trimmed limits [2, 3] on both sides. A given range replaces them instead of
  // being cut to them, so the length is 4 - 1 = 3.
  Interval const other(1.0, 4.0);
  ASSERT_EQ(curve->Compute_Length(&other, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, 3.0, 1e-9);
  double t = 0.0;
  ASSERT_EQ(curve->Compute_ParameterFromLength(nullptr, 1e-9, 0.5, &t), Error::No_errors);
  // The length is measured from the start of the range: 2 + 0.5 with the trimmed limits, and 1 +
  // 0.5 below with `other`, a parameter outside the trimmed limits.
  EXPECT_NEAR(t, 2.5, 1e-7);
  ASSERT_EQ(curve->Compute_ParameterFromLength(&other, 1e-9, 0.5, &t), Error::No_errors);
  EXPECT_NEAR(t, 1.5, 1e-7);
}

// A basis that reports interior breaks at given parameters, each with order 1.
class BrokenArc : public TestArcCurve
{
public:
  static Owned<BrokenArc> Make(Interval limits, std::vector<double> breaks)
  {
    ArcShape shape;
    shape.limits = limits;
    return Owned<BrokenArc>(new BrokenArc(shape, std::move(breaks)));
  }
  void Inquire_Discontinuities(RQ::Array<double>& parameters, RQ::Array<int>* orders) const override
  {
    // Has to run first: the breaks are then slipped in before the last entry it leaves, which
    // keeps the end parameter last.
    TestArcCurve::Inquire_Discontinuities(parameters, orders);
    for (double b : breaks_)
    {
      // Each break goes just before the end, so `breaks` must be passed in ascending order: {1, 5}
      // becomes {1, 1.5, 5} and then {1, 1.5, 2.5, 5}. Orders get the same insertion to stay in
      // step with the parameters.
      parameters.Insert(parameters.Size() - 1, 1, b);
      if (orders)
        orders->Insert(orders->Size() - 1, 1, 1);
    }
  }

private:
  BrokenArc(ArcShape const& shape, std::vector<double> breaks) : TestArcCurve(shape), breaks_(std::move(breaks)) {}
  std::vector<double> breaks_;
};

TEST(TrimmedCurve, DiscontinuitiesAreTheBasisBreaksWellInsideTheLimits)
{
  // Breaks within 2 Tolerance::Convergence of an end are dropped, farther ones kept.
  auto curve = Trim(BrokenArc::Make(Interval(1.0, 5.0), {1.5, 2.0 + 1e-9, 2.0 + 1e-8, 2.5, 3.0 - 1e-9, 4.0}),
                    Interval(2.0, 3.0));
  RQ::Array<double> parameters;
  RQ::Array<int> orders;
  curve->Inquire_Discontinuities(parameters, &orders);
  // 1.5 and 4.0 lie outside [2, 3]; 2 + 1e-9 and 3 - 1e-9 are too close to an end; 2 + 1e-8 is
  // just far enough. The ends are the trimmed limits, not those of the basis.
  std::vector<double> const expected = {2.0, 2.0 + 1e-8, 2.5, 3.0};
  ASSERT_EQ(parameters.Size(), 4);
  ASSERT_EQ(orders.Size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(parameters[i], expected[i]) << i;
  // Open ends (the piece of the arc is not closed), the basis orders between.
  std::vector<int> const expectedOrders = {-1, 1, 1, -1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(orders[i], expectedOrders[i]) << i;

  // The orders are optional; leaving them out must not change how many parameters are reported.
  RQ::Array<double> only;
  curve->Inquire_Discontinuities(only, nullptr);
  EXPECT_EQ(only.Size(), 4);
}

TEST(TrimmedCurve, EndOrdersComeFromTheTrimmedShape)
{
  // The whole circle trimmed to itself is periodic: both ends of order 1.
  auto closed = Trim(Arc(0.0, 6.283185307179586), Interval(0.0, 6.283185307179586));
  RQ::Array<double> parameters;
  RQ::Array<int> orders;
  closed->Inquire_Discontinuities(parameters, &orders);
  ASSERT_EQ(orders.Size(), 2);
  EXPECT_EQ(orders[0], 1);
  EXPECT_EQ(orders[1], 1);
  // Half of it is open.
  ASSERT_EQ(closed->Relimit(Interval(0.0, 3.0)), Error::No_errors);
  // The arrays still hold the two entries of the first query, so a size of two again shows that
  // the query replaces their content. The orders follow the current limits, not those at creation.
  closed->Inquire_Discontinuities(parameters, &orders);
  ASSERT_EQ(orders.Size(), 2);
  EXPECT_EQ(orders[0], -1);
  EXPECT_EQ(parameters[1], 3.0);
}

// The parameter transform that isoparameter curves apply, reached as a member pointer.
struct TransformAccess : TrimmedCurve
{
  // A protected member may be named through the derived class, and the resulting pointer still has
  // the type of the class that declares it, so it can be applied to a plain TrimmedCurve. No
  // TransformAccess object is ever made.
  static auto Transform() { return &TransformAccess::Internal_PSpaceTransform; }
};

TEST(TrimmedCurve, ParameterTransformMovesTheLimits)
{
  struct Case
  {
    double scale, shift;
    Interval after;
  };
  // Each limit t goes to scale * t + shift, and a negative scale swaps the ends: -0.5 * 2 + 4 = 3
  // and -0.5 * 3 + 4 = 2.5 give [2.5, 3]. The first two results lie outside the basis range [1,
  // 5], so this transform does not apply the check that Relimit makes.
  std::vector<Case> const cases = {
    {-1.0, 0.0, Interval(-3.0, -2.0)},
    {2.0, 1.0, Interval(5.0, 7.0)},
    {-0.5, 4.0, Interval(2.5, 3.0)},
  };
  for (Case const& c : cases)
  {
    auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
    EXPECT_EQ((curve.get()->*TransformAccess::Transform())(nullptr, c.scale, c.shift), Error::No_errors);
    ExpectLimits(*curve, c.after.Min(), c.after.Max());
  }
}

// A basis that reports its destruction.
class WatchedArc : public TestArcCurve
{
public:
  static Owned<WatchedArc> Make(bool* destroyed)
  {
    ArcShape shape;
    shape.limits = Interval(1.0, 5.0);
    return Owned<WatchedArc>(new WatchedArc(shape, destroyed));
  }
  // Writes through the caller's flag, so the flag has to outlive the arc.
  ~WatchedArc() override { *destroyed_ = true; }

private:
  WatchedArc(ArcShape const& shape, bool* destroyed) : TestArcCurve(shape), destroyed_(destroyed) {}
  bool* destroyed_;
};

TEST(TrimmedCurve, DeletingTheTrimmedCurveDeletesAnUnboundBasis)
{
  // Declared before the curve so that it is still there when the basis is destroyed, even if the
  // test leaves early.
  bool destroyed = false;
  auto curve = Trim(WatchedArc::Make(&destroyed), Interval(2.0, 3.0));
  // Trim has already given up its own ownership here, so the trimmed curve alone keeps the basis
  // alive.
  EXPECT_FALSE(destroyed);
  curve.reset();
  EXPECT_TRUE(destroyed);
}

TEST(TrimmedCurve, CopyTakesACopyOfTheBasisAlong)
{
  auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
  RQ::Curve* const basis = curve->Inquire_Curve();
  // The basis cannot be deleted on its own while a trimmed curve holds it.
  {
    RQTest::RecordingErrorHandler handler;
    // The refusal must leave the basis intact, as the copy below is made from it.
    EXPECT_EQ(basis->Delete(), Error::Strongly_bound);
  }
  Owned<TrimmedCurve> copy(curve->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  ExpectLimits(*copy, 2.0, 3.0);
  // The copier copies the basis with it and re-points the reference to that copy.
  RQ::Curve* const copiedBasis = copy->Inquire_Curve();
  ASSERT_NE(copiedBasis, nullptr);
  // Compared while the original is alive; after the reset further down, `basis` points to a
  // deleted curve and must not be used.
  EXPECT_NE(copiedBasis, basis);
  ExpectLimits(*copiedBasis, 1.0, 5.0);
  // Deleting the original (and with it its basis) leaves the copy whole.
  curve.reset();
  Vector3D p, q;
  ASSERT_EQ(copy->Evaluate(2.5, p), Error::No_errors);
  // A fresh arc of the same shape serves as the reference, because the original basis is gone by
  // now.
  ASSERT_EQ(Arc(1.0, 5.0)->Evaluate(2.5, q), Error::No_errors);
  EXPECT_EQ(p.Distance(q), 0.0);
}

TEST(TrimmedCurve, RelimitAndBasisChangesReachTheTrimmedCurvesAttributes)
{
  auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(curve.get());
  // The entity each event names and whether it was still unhandled, in order of arrival.
  std::vector<std::pair<RQ::Entity*, bool>> seen;
  probe->onChange = [&seen](RQ::ChangeEvent const* event) {
    seen.emplace_back(event->Inquire_Entity(), event->Inquire_Unhandled());
  };
  // Relimit announces itself once, handled; a refused relimit announces nothing.
  ASSERT_EQ(curve->Relimit(Interval(2.0, 4.0)), Error::No_errors);
  // Refused because 0 is below the basis start of 1. The single entry checked next thus belongs to
  // the successful call before it.
  ASSERT_EQ(curve->Relimit(Interval(0.0, 4.0)), Error::Parameter_outofrange);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, curve.get());
  EXPECT_FALSE(seen[0].second);
  // A change of the basis arrives as an unhandled change of the trimmed curve.
  EXPECT_EQ(RQ::ChangeEvent(curve->Inquire_Curve(), false).Broadcast(), Error::No_errors);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].first, curve.get());
  EXPECT_TRUE(seen[1].second);
}

TEST(TrimmedCurve, WithoutABasisEveryForwardGivesInvalidEntity)
{
  auto curve = TrimNull(Interval(2.0, 3.0));
  EXPECT_EQ(curve->Inquire_Curve(), nullptr);
  Vector3D p, d1, d2;
  // An arbitrary mark: the two length queries must fail without touching their output, which is
  // checked after both.
  double value = -7.0;
  bool clamped = true;
  // [2, 2.5] lies inside the current limits, yet it is refused, since there is no basis range to
  // check it against.
  EXPECT_EQ(curve->Relimit(Interval(2.0, 2.5)), Error::Invalid_entity);
  EXPECT_EQ(curve->Extend(Interval(0.0, 10.0), false, &clamped), Error::Invalid_entity);
  // Set to false even though the call failed, so a caller never reads an old value from it.
  EXPECT_FALSE(clamped);
  EXPECT_EQ(curve->Extend(&p, nullptr, false, nullptr), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate(2.5, p), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate_Derivative(2.5, p, d1), Error::Invalid_entity);
  EXPECT_EQ(curve->Evaluate_2ndDerivative(2.5, p, d1, d2), Error::Invalid_entity);
  EXPECT_EQ(curve->Compute_Length(nullptr, 1e-6, &value), Error::Invalid_entity);
  EXPECT_EQ(curve->Compute_ParameterFromLength(nullptr, 1e-6, 0.5, &value), Error::Invalid_entity);
  EXPECT_EQ(value, -7.0);
  // A non-null pointer that is never followed; it is there to prove that a failed Create_BSpline
  // sets the result to null.
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(&value);
  bool reparameterized = false;
  double deviation = 0.0;
  EXPECT_EQ(curve->Create_BSpline(nullptr, 0.0, &bspline, &reparameterized, &deviation), Error::Invalid_entity);
  EXPECT_EQ(bspline, nullptr);
  RQ::IsectProjPoint result;
  Interval const window(0.0, 10.0);
  bool stop = true;
  EXPECT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(0, 0, 0), &window, &stop, &result), Error::Invalid_entity);
  // The stop flag and the result are both reset on failure, unlike `value` above, which keeps its
  // old content.
  EXPECT_FALSE(stop);
  EXPECT_FALSE(result.Valid());
  RQ::Array<double> parameters;
  // Filled beforehand, so the empty arrays below show that the query clears them; it has no return
  // code to tell of the missing basis.
  parameters.Append(1.0);
  RQ::Array<int> orders;
  orders.Append(1);
  curve->Inquire_Discontinuities(parameters, &orders);
  EXPECT_EQ(parameters.Size(), 0);
  EXPECT_EQ(orders.Size(), 0);
  // The limits live in the trimmed curve itself, so they can be asked for without a basis, and the
  // refused calls above must not have moved them.
  ExpectLimits(*curve, 2.0, 3.0);
  // Copies of it have no basis either.
  Owned<TrimmedCurve> copy(curve->Copy(false));
  EXPECT_EQ(copy->Inquire_Curve(), nullptr);
}

TEST(TrimmedCurve, QueriesThatNeedTheBSplineLayerReportItsAbsence)
{
  // A precondition of the whole test: if anything in the same program installed the services, the
  // expectations below would not hold, so it stops here.
  ASSERT_EQ(RQ::BSplineCurveServices::Inquire(), nullptr);
  auto curve = Trim(Arc(1.0, 5.0), Interval(2.0, 3.0));
  RQTest::RecordingErrorHandler handler;
  // Starts as a valid box. After the failure each axis must read Min 1 and Max 0, an inverted
  // interval that cannot be taken for a real extent.
  RQ::IntervalVector3D box(Interval(0.0, 1.0), Interval(0.0, 1.0), Interval(0.0, 1.0));
  EXPECT_EQ(curve->Inquire_ExtentBox(box), Error::Missing_callback);
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(box[k].Min(), 1.0);
    EXPECT_EQ(box[k].Max(), 0.0);
  }
  RQ::IsectProjPoint result;
  // A plausible old distance, which the failed query has to invalidate so that it is not mistaken
  // for a hit.
  result.distance = 5.0;
  EXPECT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(0, 0, 0), nullptr, nullptr, &result),
            Error::Missing_callback);
  EXPECT_FALSE(result.ValidDistance());
  // Again a non-null pointer that is never followed, so the null below must come from the call.
  RQ::BSplineCurve* fit = reinterpret_cast<RQ::BSplineCurve*>(curve.get());
  EXPECT_EQ(curve->Create_BSplineApproximation(nullptr, 1e-3, 3, false, &fit), Error::Missing_callback);
  EXPECT_EQ(fit, nullptr);
  auto const errors = handler.Texts("error");
  // One text for each failing call, in call order, because the handler spans all three. The last
  // is prefixed with Curve, not TrimmedCurve, which a change to that message has to keep.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "TrimmedCurve::Inquire_ExtentBox:  B-spline services are not installed!\n");
  EXPECT_EQ(errors[1], "TrimmedCurve::Compute_CoordMinimumDistance:  B-spline services are not installed!\n");
  EXPECT_EQ(errors[2], "Curve::Create_BSplineApproximation:  B-spline services are not installed!\n");
}

} // namespace
