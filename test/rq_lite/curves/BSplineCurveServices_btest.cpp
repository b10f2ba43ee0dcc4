// BSplineCurveServices: installing the table, and the curve defaults that call it, run
// against a stand-in table whose B-spline forms are tokens for the curves themselves: the
// derived copy event, the intersection's choice of direction, acceptance distance and
// order, the local point queries and the curve-to-curve minimum distance with its filters.
#include "rq/curves/BSplineCurveServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/curves/Curve.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/EntityList.h"
#include "rq/object/Instance.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/ObjectTestEntities.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Curve;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;
using RQTest::ArcShape;
using RQTest::TestArcCurve;

// What the stand-in layer was asked, and what it answers.
struct StandIn
{
  // Reported as the deviation of every cached form. An intersection involves two forms, so the
  // expected acceptance distance grows by twice this value.
  double deviation = 0.0;
  std::vector<Vector3D> directions;
  std::vector<Curve const*> filtered;
  std::vector<Interval> limits;
  std::vector<IsectProjPoint> crossings;
};
// The table entries are lambdas without captures, so they reach the running test's state through
// this pointer. It is set in SetUp and null again after TearDown; most entries write through it,
// so they must not be called outside a fixture test.
StandIn* standIn = nullptr;

// The result is an address in disguise and must never be used as a real B-spline. Taking a Curve
// pointer matters: a derived pointer is converted to its Curve base first, so Of gets back exactly
// the pointer that went in.
BSplineCurve const* Token(Curve const* curve)
{
  return reinterpret_cast<BSplineCurve const*>(curve);
}
Curve const* Of(BSplineCurve const* token)
{
  return reinterpret_cast<Curve const*>(token);
}

// Builds a table whose entries record their arguments in the current state and return fixed
// answers. A test can then check which entries the curve code called, in what order and with what,
// without any B-spline mathematics.
RQ::BSplineCurveServices StandInServices()
{
  RQ::BSplineCurveServices s;
  s.AsCurve = [](BSplineCurve* b) { return const_cast<Curve*>(Of(b)); };
  // Answers with the curve's own token, so a later entry can tell which curve a form belongs to.
  // The expectation also pins that callers ask for the Bezier form.
  s.Inquire_CachedBSpline = [](Curve const* c, double, bool bezier, BSplineCurve const** r, bool* re,
                               double* dev) {
    EXPECT_TRUE(bezier);
    *r = Token(c);
    *re = false;
    *dev = standIn->deviation;
    return RQ::Error(RQ::Error::No_errors);
  };
  // The first check fails if a curve is paired with the other curve's form. The results are left
  // untouched; only the order of the filtered curves is recorded.
  s.Filter_IsectProjPoints = [](Curve const* c, BSplineCurve const* b, bool, double,
                                RQ::Array<IsectProjPoint>*) {
    EXPECT_EQ(Of(b), c);
    standIn->filtered.push_back(c);
    return RQ::Error(RQ::Error::No_errors);
  };
  // Doubling is an arbitrary but visible mapping: limits of 0.5 to 1.0 become 1.0 to 2.0, so
  // unmapped limits reaching the search are noticed.
  s.Filter_Limits = [](Curve const*, BSplineCurve const*, bool, double, Interval* limits) {
    *limits = Interval(limits->Min() * 2.0, limits->Max() * 2.0);
    return RQ::Error(RQ::Error::No_errors);
  };
  // Returns the prepared crossings as they stand, neither sorted nor filtered, so any order or
  // selection seen in a test's results comes from the caller. Null limits are not recorded.
  s.BezCurve_Intersect_BezCurve = [](BSplineCurve const*, BSplineCurve const*, Interval const* l1,
                                     Interval const* l2, Vector3D const& direction, double,
                                     RQ::Array<IsectProjPoint>* results) {
    standIn->directions.push_back(direction);
    if (l1)
      standIn->limits.push_back(*l1);
    if (l2)
      standIn->limits.push_back(*l2);
    for (IsectProjPoint const& p : standIn->crossings)
      results->Append(p);
    return RQ::Error(RQ::Error::No_errors);
  };
  // Reports the curve points at parameters 0 and pi as the two extremes. That is right for a
  // circle about the origin and a query on its X axis, which is what the point query test uses.
  s.BezCurve_Compute_CoordLocalExtremeDistances = [](BSplineCurve const* b, Vector3D const& point,
                                                     RQ::Array<IsectProjPoint>* results) {
    for (double t : {0.0, 3.141592653589793})
    {
      IsectProjPoint p;
      Of(b)->Evaluate(t, p.end1.P);
      p.end1.s[0] = t;
      p.end1.entity = Of(b);
      p.end2.P = point;
      p.Compute_Distance();
      results->Append(p);
    }
    return RQ::Error(RQ::Error::No_errors);
  };
  return s;
}

// The surface layer's part: the minimum distance of two cached forms.
RQ::CurveProjectionServices StandInProjection()
{
  RQ::CurveProjectionServices s;
  // Only the two entities and a fixed distance are filled in; the window and the stop flag are
  // ignored. The test can therefore recognise 0.25 as coming from here.
  s.BezCurve_Compute_BezCurveMinimumDistance = [](BSplineCurve const* b1, BSplineCurve const* b2,
                                                  Interval const*, bool*, IsectProjPoint* result) {
    result->end1.entity = Of(b1);
    result->end2.entity = Of(b2);
    result->distance = 0.25;
    return RQ::Error(RQ::Error::No_errors);
  };
  return s;
}

// The tables are members, so they are built before SetUp installs their addresses and live until
// after TearDown has removed them. A test may change an installed table in place, as one does with
// the class identifier.
class BSplineCurveServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    standIn = &state;
    RQ::BSplineCurveServices::Install(&services);
    RQ::CurveProjectionServices::Install(&projection);
  }
  // Both tables must be uninstalled here, because they are destroyed together with the fixture and
  // a later test would otherwise reach dangling pointers.
  void TearDown() override
  {
    RQ::BSplineCurveServices::Install(nullptr);
    RQ::CurveProjectionServices::Install(nullptr);
    standIn = nullptr;
  }
  StandIn state;
  RQ::BSplineCurveServices services = StandInServices();
  RQ::CurveProjectionServices projection = StandInProjection();
};

// Makes a crossing with just the fields the intersection's selection and ordering are checked on.
// The entity is an address that must not be dereferenced.
IsectProjPoint Crossing(double s, double distance)
{
  IsectProjPoint p;
  p.end1.s[0] = s;
  p.end1.entity = reinterpret_cast<RQ::Entity const*>(&standIn); // any non-null token
  p.distance = distance;
  return p;
}

TEST_F(BSplineCurveServicesTest, InstallAndUninstall)
{
  EXPECT_EQ(RQ::BSplineCurveServices::Inquire(), &services);
  RQ::BSplineCurveServices::Install(nullptr);
  EXPECT_EQ(RQ::BSplineCurveServices::Inquire(), nullptr);
}

ArcShape WithBox(Interval x, Interval y, Interval z)
{
  ArcShape shape;
  shape.boxGiven = true;
  shape.box = RQ::IntervalVector3D(x, y, z);
  return shape;
}

// The mapping of limits is checked at the end with a second pair of curves; the loop before it
// passes null limits.
TEST_F(BSplineCurveServicesTest, IntersectionAlongTheThinnestAxisKeepsNearCrossingsInOrder)
{
  struct Case
  {
    char const* what;
    ArcShape first, second;
    Vector3D direction;
  };
  Interval const wide(0.0, 4.0), narrow(0.0, 1.0);
  // Each direction is the axis along which the two boxes together are thinnest. In the first case
  // the second box alone would leave x and y tied at 1, and the first box decides for x. With
  // equal extents on all axes the choice falls on z.
  Case const cases[] = {
      {"thinnest in x", WithBox(narrow, wide, wide), WithBox(narrow, narrow, wide), Vector3D(1, 0, 0)},
      {"thinnest in y", WithBox(wide, narrow, wide), WithBox(narrow, narrow, narrow), Vector3D(0, 1, 0)},
      {"thinnest in z", WithBox(wide, wide, narrow), WithBox(wide, wide, narrow), Vector3D(0, 0, 1)},
      {"equal extents", WithBox(wide, wide, wide), WithBox(narrow, narrow, narrow), Vector3D(0, 0, 1)},
  };
  state.deviation = 0.001;
  // One deviation is allowed for each of the two curves. The crossing at 0.2 lies one percent
  // beyond this distance and must go, while the one at 0.1 lies exactly on it and must stay, so
  // the bound is inclusive.
  double const accept = RQ::Tolerance::LargeSamePoint_ + 2.0 * state.deviation;
  state.crossings = {Crossing(0.7, 0.0), Crossing(0.2, accept * 1.01), Crossing(0.1, accept)};
  for (Case const& c : cases)
  {
    auto a = TestArcCurve::Make(c.first);
    auto b = TestArcCurve::Make(c.second);
    // The state is shared by all cases, so the records of the previous case have to go before the
    // sizes are checked.
    state.directions.clear();
    state.filtered.clear();
    RQ::Array<IsectProjPoint> results;
    ASSERT_EQ(a->Intersect_Curve(b.get(), nullptr, nullptr, &results), RQ::Error::No_errors) << c.what;
    ASSERT_EQ(state.directions.size(), 1u) << c.what;
    EXPECT_EQ(state.directions[0].X(), c.direction.X()) << c.what;
    EXPECT_EQ(state.directions[0].Y(), c.direction.Y()) << c.what;
    EXPECT_EQ(state.directions[0].Z(), c.direction.Z()) << c.what;
    RQ::Array<IsectProjPoint> const& kept = results;
    ASSERT_EQ(kept.Size(), 2) << c.what;
    // The crossings were supplied as 0.7, 0.2, 0.1, so finding 0.1 before 0.7 shows that the kept
    // ones are sorted by the parameter on the first curve.
    EXPECT_EQ(kept[0].end1.s[0], 0.1) << c.what;
    EXPECT_EQ(kept[1].end1.s[0], 0.7) << c.what;
    ASSERT_EQ(state.filtered.size(), 2u) << c.what;
    EXPECT_EQ(state.filtered[0], a.get()) << c.what;
    EXPECT_EQ(state.filtered[1], b.get()) << c.what;
  }

  // Limits are mapped onto the cached forms before the search.
  auto a = TestArcCurve::Make(ArcShape());
  auto b = TestArcCurve::Make(ArcShape());
  Interval const l1(0.5, 1.0), l2(1.5, 2.0);
  RQ::Array<IsectProjPoint> results;
  state.crossings.clear();
  state.filtered.clear();
  ASSERT_EQ(a->Intersect_Curve(b.get(), &l1, &l2, &results), RQ::Error::No_errors);
  // The limits were not cleared after the loop, so a size of two also shows that the null limits
  // passed there reached the search as null.
  ASSERT_EQ(state.limits.size(), 2u);
  // Twice the lower end 0.5 of the first limits; the next check is twice the upper end 2.0 of the
  // second.
  EXPECT_EQ(state.limits[0].Min(), 1.0);
  EXPECT_EQ(state.limits[1].Max(), 4.0);
  // With no crossings found there is nothing to filter, and the filter must not be called for
  // either curve.
  EXPECT_TRUE(state.filtered.empty());
}

TEST_F(BSplineCurveServicesTest, LocalPointQueriesGoThroughTheCachedForm)
{
  auto circle = TestArcCurve::Make(ArcShape());
  RQ::Point* raw = nullptr;
  RQ::Point::Create(Vector3D(2.0, 0.0, 0.0), &raw);
  RQTest::Owned<RQ::Point> point(raw);
  RQ::Array<IsectProjPoint> results;
  // A leftover entry from an earlier use. The size of two below, not three, shows that the query
  // empties the array before filling it.
  results.Append(IsectProjPoint());
  ASSERT_EQ(circle->Compute_LocalMinimumDistances(point.get(), &results), RQ::Error::No_errors);
  RQ::Array<IsectProjPoint> const& found = results;
  ASSERT_EQ(found.Size(), 2);
  // The default arc has radius 1 about the origin, so from (2, 0, 0) the points (1, 0, 0) and (-1,
  // 0, 0) lie at distances 1 and 3.
  EXPECT_NEAR(found[0].distance, 1.0, 1e-12); // the minimum
  EXPECT_NEAR(found[1].distance, 3.0, 1e-12); // and the maximum
  ASSERT_EQ(state.filtered.size(), 1u);
  EXPECT_EQ(state.filtered[0], circle.get());
}

TEST_F(BSplineCurveServicesTest, CurveToCurveMinimumDistanceIsFilteredOntoBothCurves)
{
  auto a = TestArcCurve::Make(ArcShape());
  auto b = TestArcCurve::Make(ArcShape());
  IsectProjPoint result;
  ASSERT_EQ(a->Compute_MinimumDistance(b.get(), nullptr, nullptr, &result), RQ::Error::No_errors);
  EXPECT_EQ(result.end1.entity, a.get());
  EXPECT_EQ(result.end2.entity, b.get());
  EXPECT_EQ(result.distance, 0.25);
  // The single result is filtered once against each curve, first the one the query was called on
  // and then its argument.
  ASSERT_EQ(state.filtered.size(), 2u);
  EXPECT_EQ(state.filtered[0], a.get());
  EXPECT_EQ(state.filtered[1], b.get());
}

// A curve whose B-spline form is a token for another test curve, made on request.
class TokenCopyCurve : public TestArcCurve
{
public:
  static RQTest::Owned<TokenCopyCurve> Make()
  {
    return RQTest::Owned<TokenCopyCurve>(new TokenCopyCurve(ArcShape()));
  }
  // The curve stays owned by the member below, so the pointer handed out is borrowed: a test must
  // not delete it, and it dies with this object or at the next call.
  RQ::Error Create_BSpline(Interval const*, double, BSplineCurve** result, bool* re,
                           double* deviation) const override
  {
    made = TestArcCurve::Make(ArcShape());
    *result = reinterpret_cast<BSplineCurve*>(static_cast<Curve*>(made.get()));
    *re = false;
    *deviation = 0.0;
    return RQ::Error::No_errors;
  }
  // Mutable because the override is const. It also tells a test whether the form was requested at
  // all, being null until then.
  mutable RQTest::Owned<TestArcCurve> made;

private:
  using TestArcCurve::TestArcCurve;
};

TEST_F(BSplineCurveServicesTest, BSplineCopyHandsBackTheNewCurveOrTheKindsError)
{
  auto curve = TokenCopyCurve::Make();
  BSplineCurve* copy = nullptr;
  // The flag and the deviation start at values the call must overwrite, so the checks cannot pass
  // by leaving them alone.
  bool reparameterized = true;
  double deviation = 1.0;
  ASSERT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation),
            RQ::Error::No_errors);
  EXPECT_EQ(Of(copy), curve->made.get());
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);

  auto plain = TestArcCurve::Make(ArcShape());
  copy = nullptr;
  // The plain test curve does not supply a B-spline form, so the error of its kind must come
  // through unchanged and no copy may appear.
  EXPECT_EQ(plain->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation),
            RQ::Error::Not_implemented);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(BSplineCurveServicesTest, NonSimilarityFormIsTheBSplineCopyUnlessTheCurveIsABSpline)
{
  auto curve = TokenCopyCurve::Make();
  // Starts as a non-null address so that a null result further down can only have been written by
  // the call. It is never dereferenced.
  RQ::Entity* form = reinterpret_cast<RQ::Entity*>(&state);
  ASSERT_EQ(curve->Create_NonSimilarityForm(&form), RQ::Error::No_errors);
  ASSERT_NE(curve->made.get(), nullptr);
  EXPECT_EQ(form, curve->made.get());

  // Counted as a B-spline curve: taken as it is, nothing made.
  services.BSplineCurve_ClassID = &TestArcCurve::Static_ClassID;
  auto spline = TokenCopyCurve::Make();
  form = reinterpret_cast<RQ::Entity*>(&state);
  ASSERT_EQ(spline->Create_NonSimilarityForm(&form), RQ::Error::No_errors);
  EXPECT_EQ(form, nullptr);
  // A null form with no error means the curve can be used as it is; that nothing was made shows
  // the B-spline creation was not even tried.
  EXPECT_EQ(spline->made.get(), nullptr);

  // The kind's error comes back with no form.
  auto plain = TestArcCurve::Make(ArcShape());
  // The plain curve has the class that was just declared to be the B-spline class, so without this
  // reset it would be taken as it is and the error path would not run.
  services.BSplineCurve_ClassID = nullptr;
  form = reinterpret_cast<RQ::Entity*>(&state);
  EXPECT_EQ(plain->Create_NonSimilarityForm(&form), RQ::Error::Not_implemented);
  EXPECT_EQ(form, nullptr);
}

// A curve whose B-spline form is a new, free test curve of radius 5 (standing for the
// B-spline curve), for the explicit copies of instances; its copies are of its own kind.
class SplineMakingCurve : public TestArcCurve
{
public:
  static SplineMakingCurve* Make() { return new SplineMakingCurve(ArcShape()); }
  // When not 0, every copy carries a probe whose copy reaction answers this code.
  RQ::Error copiesRefuseCopyEvents;
  // Differs from the description of the curve made by Create_BSpline, which is how the tests tell
  // a plain copy from a B-spline form.
  char const* Inquire_Description() const override { return "Spline Making Curve"; }
  RQ::Error Create_BSpline(Interval const*, double, BSplineCurve** result, bool* re,
                           double* deviation) const override
  {
    // Unlike in TokenCopyCurve, the new curve is released to the caller, who must delete it.
    ArcShape shape;
    shape.radius = 5.0;
    *result = reinterpret_cast<BSplineCurve*>(static_cast<Curve*>(TestArcCurve::Make(shape).release()));
    *re = false;
    *deviation = 0.0;
    return RQ::Error::No_errors;
  }

protected:
  // The probe goes on the copy, not on this curve, so making the copy succeeds and the refusal
  // comes only when the copy is itself copied into its B-spline form.
  RQ::Entity* Internal_Copy() const override
  {
    SplineMakingCurve* const copy = new SplineMakingCurve(ArcShape());
    if (copiesRefuseCopyEvents != RQ::Error::No_errors)
      RQTest::ProbeAttribute::Create(copy)->copyResult = copiesRefuseCopyEvents;
    return copy;
  }

private:
  using TestArcCurve::TestArcCurve;
};

TEST_F(BSplineCurveServicesTest, ExplicitCopiesOfAnInstanceAreBSplineCopiesUnderAnUnevenPlacement)
{
  struct Case
  {
    char const* what;
    RQ::TransformMatrix placement;
    char const* description;
  };
  // A translation keeps shapes similar, so the copy stays of the member's kind. Doubling x alone
  // does not, so the entity handed back is the B-spline form, recognised by the description of the
  // plain test curve.
  Case const cases[] = {
      {"translation", RQ::TransformMatrix::Translation(Vector3D(1.0, 2.0, 3.0)), "Spline Making Curve"},
      {"non-uniform scale",
       RQ::TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0)),
       "Test Arc Curve"},
  };
  for (Case const& c : cases)
  {
    RQ::Instance* instance = nullptr;
    ASSERT_EQ(RQ::Instance::Create(&instance), RQ::Error::No_errors);
    SplineMakingCurve* const member = SplineMakingCurve::Make();
    ASSERT_EQ(instance->Attach_Entity(member), RQ::Error::No_errors) << c.what;
    ASSERT_EQ(instance->Apply_Transform(c.placement), RQ::Error::No_errors) << c.what;

    RQ::EntityList<RQ::Entity> explicitEntities;
    EXPECT_EQ(instance->Create_ExplicitEntities(false, explicitEntities), RQ::Error::No_errors) << c.what;
    ASSERT_EQ(explicitEntities.Size(), 1) << c.what;
    EXPECT_NE(explicitEntities[0], member) << c.what;
    EXPECT_STREQ(explicitEntities[0]->Inquire_Description(), c.description) << c.what;
    // The explicit entities belong to the caller, so they are deleted here, apart from the
    // instance and its member.
    for (int i = 0; i < explicitEntities.Size(); ++i)
      explicitEntities[i]->Delete();
    EXPECT_EQ(instance->Delete(), RQ::Error::No_errors) << c.what;
  }
}

TEST_F(BSplineCurveServicesTest, ARefusedCopyEventKeepsTheExplicitCopyAndDropsItsBSplineForm)
{
  RQ::Instance* instance = nullptr;
  ASSERT_EQ(RQ::Instance::Create(&instance), RQ::Error::No_errors);
  SplineMakingCurve* const member = SplineMakingCurve::Make();
  member->copiesRefuseCopyEvents = RQ::Error::Invalid_event;
  ASSERT_EQ(instance->Attach_Entity(member), RQ::Error::No_errors);
  ASSERT_EQ(instance->Apply_Transform(RQ::TransformMatrix::NonUniformScale(
                2.0, Vector3D(0.0, 1.0, 0.0), Vector3D(0.0, 0.0, 0.0))),
            RQ::Error::No_errors);

  RQ::EntityList<RQ::Entity> explicitEntities;
  // The error is returned although the list is filled: a caller must look at the list, and delete
  // its entries, even after a failure. The description shows that the entry is the copy before
  // conversion.
  EXPECT_EQ(instance->Create_ExplicitEntities(false, explicitEntities), RQ::Error::Invalid_event);
  ASSERT_EQ(explicitEntities.Size(), 1);
  EXPECT_STREQ(explicitEntities[0]->Inquire_Description(), "Spline Making Curve");
  explicitEntities[0]->Delete();
  EXPECT_EQ(instance->Delete(), RQ::Error::No_errors);
}

TEST_F(BSplineCurveServicesTest, BSplineCopyWhoseEventIsRefusedStillHandsBackTheCopy)
{
  auto curve = TokenCopyCurve::Make();
  RQTest::ProbeAttribute::Create(curve.get())->copyResult = RQ::Error::Invalid_event;
  BSplineCurve* copy = nullptr;
  bool reparameterized = true;
  double deviation = 1.0;
  EXPECT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation),
            RQ::Error::Invalid_event);
  // The refusal is reported, but the new curve is still handed over, so a caller who drops the
  // pointer on an error would lose it. Explicit copies behave differently and discard the form.
  EXPECT_EQ(Of(copy), curve->made.get());
}

} // namespace
