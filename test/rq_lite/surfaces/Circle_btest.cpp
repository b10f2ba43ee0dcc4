// Circles on the B-spline and surface layers: the exact form through the ellipse, the
// extent box, the recognition of circular curves (measured through the coarse mapping),
// explicit copies of instances, and a circle as one implicit object in projection trees.
#include "rq/curves/Circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityList.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Circle;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

// Makes an owned circle from Create's result and, for limits other than a full turn, a Relimit on
// top. The checks are EXPECT_ rather than ASSERT_ because an ASSERT_ returns without a value,
// which a function with a result cannot do.
Owned<Circle> MakeCircle(Frame const& frame, double radius, Interval const& limits = Interval(0.0, 360.0))
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(frame, radius, &circle), Error::No_errors);
  if (limits != Interval(0.0, 360.0))
  {
    EXPECT_EQ(circle->Relimit(limits), Error::No_errors);
  }
  return Owned<Circle>(circle);
}

// The bound is inclusive, so a tolerance of 0 would demand coinciding points. The text in what
// names the case, which is needed because the callers run this in loops.
void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

Interval LimitsOf(RQ::Curve const& curve)
{
  Interval limits;
  EXPECT_EQ(curve.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// SetUp runs before each test of the fixture, so Install is called again for each one and has to
// bear the repetition.
class CircleOnBSplines : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(CircleOnBSplines, ExactFormIsTheEllipseFormOverTheLimitsOrARange)
{
  // The two directions are neither of unit length nor perpendicular (their dot product is 0.5),
  // which leaves the circle's plane askew to the coordinate planes. An axis mix-up cannot hide
  // behind zeros here.
  Frame const frame(Vector3D(1.0, 2.0, 3.0), Vector3D(1.0, -1.0, 0.5), Vector3D(0.0, 0.0, 1.0), nullptr);
  auto circle = MakeCircle(frame, 2.0, Interval(30.0, 200.0));
  // This range starts below the circle's own lower limit of 30. The expected interval is still -10
  // to 60, so a given range replaces the limits instead of being cut by them.
  Interval const part(-10.0, 60.0);
  struct Case
  {
    char const* what;
    Interval const* range;
    Interval expected;
    int pieces;
  };
  // The limits span 170 degrees and take two pieces; the range spans 70 degrees and takes one.
  for (Case const& c : {Case{"the limits", nullptr, Interval(30.0, 200.0), 2}, Case{"a range", &part, part, 1}})
  {
    BSplineCurve* made = nullptr;
    // Both results start at values the checks below refuse, so a call that leaves them unwritten
    // fails.
    bool reparameterized = false;
    double deviation = -1.0;
    ASSERT_EQ(circle->Create_BSpline(c.range, 1e-3, &made, &reparameterized, &deviation), Error::No_errors) << c.what;
    Owned<BSplineCurve> bspline(made);
    EXPECT_TRUE(reparameterized) << c.what;
    EXPECT_EQ(deviation, 0.0) << c.what;
    EXPECT_TRUE(bspline->bsplineData.rational) << c.what;
    // Each quadratic piece adds two control points and shares its first with the piece before: two
    // pieces give 5, one gives 3.
    EXPECT_EQ(bspline->bsplineData.numControlPoints[0], 2 * c.pieces + 1) << c.what;
    Interval limits;
    ASSERT_EQ(bspline->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, Interval(0.0, 1.0)) << c.what;
    for (int i = 0; i <= 16; ++i)
    {
      double const u = i / 16.0;
      Vector3D A, B;
      // The form is exact as a point set, but its parameter does not run evenly with the angle.
      // The circle therefore has to be evaluated at the angle converted from u; a linear map from
      // 0..1 to the limits would give other points between the piece ends.
      circle->Evaluate(RQ::Ellipse::BSplineCurveParameter_Compute_Parameter(c.expected, u), A);
      ASSERT_EQ(bspline->Evaluate(u, B), Error::No_errors);
      ExpectPoint(B, A, 1e-13, std::string(c.what) + " at " + std::to_string(u));
    }
  }

  // The extent box is that of the cached form: a quarter of radius 2 about the origin
  // spans the square of its corner control point.
  auto quarter = MakeCircle(Frame(), 2.0, Interval(0.0, 90.0));
  RQ::IntervalVector3D box;
  ASSERT_EQ(quarter->Inquire_ExtentBox(box), Error::No_errors);
  for (int axis = 0; axis < 2; ++axis)
  {
    // The cosine of 90 degrees in radians comes out near 6e-17 instead of 0, so the sides of the
    // box get a small tolerance. The Z extent below has no such term and is compared exactly.
    EXPECT_NEAR(box[axis].Min(), 0.0, 1e-15) << axis;
    EXPECT_NEAR(box[axis].Max(), 2.0, 1e-15) << axis;
  }
  EXPECT_EQ(box[2], Interval(0.0, 0.0));
}

TEST_F(CircleOnBSplines, RecognitionOfCircularCurves)
{
  Frame const frame(Vector3D(1.0, -1.0, 2.0), Vector3D(0.0, 1.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr);
  auto quarter = MakeCircle(frame, 2.0, Interval(0.0, 90.0));
  auto later = MakeCircle(frame, 2.0, Interval(30.0, 120.0));
  // The interval is a full 360 wide but starts at -100, so angle 0 lies inside it and not at an
  // end. The recognised circle has to start at the point at -100 degrees and still cover the whole
  // turn.
  auto full = MakeCircle(frame, 2.0, Interval(-100.0, 260.0));
  // The width doubles as the expected upper limit, because a recognised circle starts at parameter
  // 0 whatever the source's limits were.
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    double tolerance;
    bool reparameterized;
    double width;
  };
  // A source running from 30 to 120 comes back as 0 to 90, which counts as a reparameterization at
  // tolerance 1e-6. At tolerance 0 the same source gives the same 0 to 90 circle, but the flag
  // stays false.
  Case const cases[] = {
      {"a circle from angle 0", quarter.get(), 1e-6, false, 90.0},
      {"a circle from angle 30", later.get(), 1e-6, true, 90.0},
      {"a circle from angle 30, any tolerance", later.get(), 0.0, false, 90.0},
      {"a full circle across the seam", full.get(), 1e-6, true, 360.0},
  };
  for (Case const& c : cases)
  {
    Circle* made = nullptr;
    // The flag starts as the opposite of the expected value and the deviation below zero, so both
    // must be written by the call.
    bool reparameterized = !c.reparameterized;
    double deviation = -1.0;
    ASSERT_EQ(Circle::Create_From_Curve(c.curve, c.tolerance, &made, &reparameterized, &deviation), Error::No_errors)
        << c.what;
    Owned<Circle> circle(made);
    EXPECT_EQ(reparameterized, c.reparameterized) << c.what;
    EXPECT_LE(deviation, 1e-9) << c.what;
    EXPECT_GE(deviation, 0.0) << c.what;
    EXPECT_NEAR(circle->Inquire_Radius(), 2.0, 1e-12) << c.what;
    ExpectPoint(circle->Inquire_Frame().Origin(), frame.Origin(), 1e-12, c.what);
    Interval const limits = LimitsOf(*circle);
    // The limits are angles in degrees and get a looser bound than the lengths: at radius 2, 1e-5
    // degrees is an arc of about 3.5e-7.
    EXPECT_NEAR(limits.Min(), 0.0, 1e-5) << c.what;
    EXPECT_NEAR(limits.Max(), c.width, 1e-5) << c.what;
    // Parameter 0 lies at the curve's start.
    Interval curveLimits;
    c.curve->Inquire_Limits(curveLimits);
    Vector3D start, P;
    // Centre and radius alone would also fit a circle turned in its plane. Comparing the start
    // points fixes where its X axis points.
    c.curve->Evaluate(curveLimits.Min(), start);
    circle->Evaluate(0.0, P);
    ExpectPoint(P, start, 1e-12, c.what);
  }

  // The exact B-spline form of a circle is recognised, with its own parameter.
  BSplineCurve* form = nullptr;
  // A null range means the circle's own limits, and the two trailing results may be null when they
  // are not wanted.
  ASSERT_EQ(quarter->Create_BSpline(nullptr, 0.0, &form, nullptr, nullptr), Error::No_errors);
  Owned<BSplineCurve> bspline(form);
  Circle* made = nullptr;
  bool reparameterized = false;
  ASSERT_EQ(Circle::Create_From_Curve(bspline.get(), 1e-6, &made, &reparameterized, nullptr), Error::No_errors);
  Owned<Circle> fromForm(made);
  // The form runs over 0 to 1 while the circle runs in degrees over 0 to 90, so the parameter must
  // change.
  EXPECT_TRUE(reparameterized);
  EXPECT_NEAR(fromForm->Inquire_Radius(), 2.0, 1e-12);
}

TEST_F(CircleOnBSplines, CurvesThatAreNoCircleWithinTheToleranceGiveNoCircle)
{
  RQ::Line* rawLine = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 2.0, 3.0), Interval(0.0, 1.0), &rawLine),
            Error::No_errors);
  Owned<RQ::Line> line(rawLine);
  RQ::Ellipse* rawEllipse = nullptr;
  // The semi-axes differ by 0.1, a thousand times the tolerance of 1e-4 used below, so the refusal
  // does not hinge on rounding.
  ASSERT_EQ(RQ::Ellipse::Create(Frame(), 2.0, 1.9, &rawEllipse), Error::No_errors);
  Owned<RQ::Ellipse> ellipse(rawEllipse);
  ASSERT_EQ(ellipse->Relimit(Interval(0.0, 120.0)), Error::No_errors);
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    bool measured;
  };
  for (Case const c : {Case{"a line: three collinear points", line.get(), false},
                       Case{"an ellipse farther off than the tolerance", ellipse.get(), true}})
  {
    // A null afterwards then shows that the failing call cleared the pointer. The borrowed address
    // is never dereferenced, and the line stays with its owner.
    Circle* made = reinterpret_cast<Circle*>(line.get()); // any non-null value
    bool reparameterized = true;
    double deviation = -1.0;
    EXPECT_EQ(Circle::Create_From_Curve(c.curve, 1e-4, &made, &reparameterized, &deviation), Error::Too_complex)
        << c.what;
    EXPECT_EQ(made, nullptr) << c.what;
    EXPECT_FALSE(reparameterized) << c.what;
    // The line is refused before a deviation exists, and the result is 0 instead of the starting
    // -1. The ellipse is refused because of its measured deviation, which is handed back although
    // no circle is made.
    if (c.measured)
    {
      EXPECT_GT(deviation, 1e-4) << c.what;
    }
    else
    {
      EXPECT_EQ(deviation, 0.0) << c.what;
    }
  }
}

// A similarity that keeps orientation leaves a circle that can be stored as one. The other
// placements, the mirror included although it keeps distances, have to come back as B-splines.
TEST_F(CircleOnBSplines, ExplicitCopiesOfAnInstanceStayCirclesOnlyUnderSimilarities)
{
  Vector3D const origin(0.0, 0.0, 0.0);
  struct Case
  {
    char const* what;
    RQ::TransformMatrix placement;
    bool circle;
  };
  Case const cases[] = {
      {"rotation with a uniform scale",
       RQ::TransformMatrix::Rotation(40.0, Vector3D(0.0, 0.6, 0.8), origin)
           .Concatenate(RQ::TransformMatrix::Scale(3.0, origin)),
       true},
      {"non-uniform scale", RQ::TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 0.0, 0.0), origin), false},
      {"mirror", RQ::TransformMatrix::Reflection(Vector3D(0.6, 0.8, 0.0), Vector3D(0.5, 0.0, 0.0)), false},
  };
  for (Case const& c : cases)
  {
    RQ::Instance* instance = nullptr;
    ASSERT_EQ(RQ::Instance::Create(&instance), Error::No_errors);
    Circle* member = nullptr;
    ASSERT_EQ(Circle::Create(Frame(), 2.0, &member), Error::No_errors);
    ASSERT_EQ(member->Relimit(Interval(0.0, 90.0)), Error::No_errors);
    // From here on the test no longer deletes the member itself, and it reads the member only
    // before the instance's Delete at the end of the round.
    ASSERT_EQ(instance->Attach_Entity(member), Error::No_errors) << c.what;
    // The placement is set on the instance and leaves the member where it was. That is why the
    // expected points below are the member's points with the placement applied afterwards.
    ASSERT_EQ(instance->Apply_Transform(c.placement), Error::No_errors) << c.what;

    RQ::EntityList<RQ::Entity> explicitEntities;
    EXPECT_EQ(instance->Create_ExplicitEntities(false, explicitEntities), Error::No_errors) << c.what;
    ASSERT_EQ(explicitEntities.Size(), 1) << c.what;
    RQ::Curve const* copy = RQ::Curve::Downcast(explicitEntities[0]);
    ASSERT_NE(copy, nullptr) << c.what;
    // The explicit entity must be a new object, since it is deleted separately from the instance
    // below.
    EXPECT_NE(copy, static_cast<RQ::Curve const*>(member)) << c.what;
    EXPECT_EQ(Circle::Downcast(copy) != nullptr, c.circle) << c.what;
    EXPECT_EQ(BSplineCurve::Downcast(copy) != nullptr, !c.circle) << c.what;
    // Either way the copy is the member moved by the placement; a B-spline copy runs by
    // the parameter of the circle's exact form.
    Interval const limits = LimitsOf(*copy);
    for (int i = 0; i <= 8; ++i)
    {
      double const u = limits.Interpolate(i / 8.0);
      // For the B-spline copy u = 0.5 stands for 45 degrees, by symmetry; for the circle copy u is
      // already the angle.
      double const angle = c.circle ? u : RQ::Ellipse::BSplineCurveParameter_Compute_Parameter(Interval(0.0, 90.0), u);
      Vector3D P, Q;
      member->Evaluate(angle, P);
      c.placement.Transform_Point3D(P);
      copy->Evaluate(u, Q);
      ExpectPoint(Q, P, 1e-12, std::string(c.what) + " point " + std::to_string(i));
    }
    // The explicit entities belong to the caller, and leaving the list's scope is not relied on to
    // free them.
    for (int i = 0; i < explicitEntities.Size(); ++i)
      explicitEntities[i]->Delete();
    EXPECT_EQ(instance->Delete(), Error::No_errors) << c.what;
  }
}

TEST_F(CircleOnBSplines, ACircleIsOneImplicitObjectOfAProjectionTree)
{
  auto circle = MakeCircle(Frame(), 2.0, Interval(0.0, 180.0));
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, circle.get()), Error::No_errors);
  ASSERT_EQ(tree.Inquire_NumObjects(), 1);
  ProjectionObject const* object = tree.Inquire_Objects()[0];
  EXPECT_EQ(object->Inquire_ProjectionClassID(), 26);
  // The circle enters as itself, with no helper entity made to represent it.
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 0);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  // The first point projects onto the arc at 45 degrees. The second lies below the half circle and
  // is equally far, the root of 13, from both ends, so the comparison also pins which end is
  // chosen. The third projects just before the end at 180.
  for (Vector3D const& q : {Vector3D(1.0, 1.0, 0.5), Vector3D(0.0, -3.0, 0.0), Vector3D(-5.0, 0.1, 1.0)})
  {
    std::string const what = q.ToCharString().ConstData();
    RQ::IsectProjPoint fromTree, own;
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &fromTree), Error::No_errors) << what;
    ASSERT_EQ(circle->Compute_CoordMinimumDistance(q, nullptr, nullptr, &own), Error::No_errors) << what;
    EXPECT_EQ(fromTree.end1.entity, circle.get()) << what;
    // Parameter and distance are compared exactly: the tree has to reach the same result as the
    // circle's own search, not merely a close one.
    EXPECT_EQ(fromTree.end1.s[0], own.end1.s[0]) << what;
    EXPECT_EQ(fromTree.distance, own.distance) << what;
  }
}

} // namespace

namespace
{

TEST_F(CircleOnBSplines, RangesOfEitherCurveKeepOnlyTheCrossingsWithinBoth)
{
  // The line y = 0.5 over [0, 1] from x = -2 to 2 (one Bezier piece, searched whole)
  // crosses the unit circle at 150 and 30 degrees: each range keeps only the crossings
  // that lie within it and the other's, a crossing at a range's end included.
  Owned<Circle> circle = MakeCircle(Frame(), 1.0);
  RQ::Line* made = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(-2, 0.5, 0), Vector3D(4, 0, 0), Interval(0.0, 1.0), &made), Error::No_errors);
  Owned<RQ::Line> line(made);
  RQ::Array<RQ::IsectProjPoint> whole;
  ASSERT_EQ(line->Intersect_Curve(circle.get(), nullptr, nullptr, &whole), Error::No_errors);
  ASSERT_EQ(whole.Size(), 2);
  // Crossings come in the order of the line's parameter: the first is at about 0.2835, where x is
  // -0.866 and the circle's angle 150, the second at about 0.7165 and 30 degrees. The case table
  // indexes them by this order.
  double const t0 = whole[0].end1.s[0];
  EXPECT_NEAR(t0, (2.0 - std::sqrt(0.75)) / 4.0, 1e-9);
  EXPECT_NEAR(whole[0].end2.s[0], 150.0, 1e-6);
  EXPECT_NEAR(whole[1].end2.s[0], 30.0, 1e-6);
  struct Case
  {
    char const* name;
    Interval lineRange, circleRange;  // [1, 0]: the whole curve
    std::vector<int> kept;            // the indices into the whole curves' crossings
  };
  // A reversed interval marks "no range" in the table; the loop turns it into a null pointer and
  // never passes it on.
  Interval const whole1(1.0, 0.0);
  // The cases that end at a crossing use the computed parameters from the whole search, not the
  // formula, so that the range's end equals the crossing bit for bit. In the last case the line's
  // half keeps only the crossing at 150 and the circle's quarter only the one at 30, which leaves
  // none.
  Case const cases[] = {
    {"the line's second half", Interval(0.5, 1.0), whole1, {1}},
    {"the circle's upper left", whole1, Interval(90.0, 360.0), {0}},
    {"the circle between them", whole1, Interval(40.0, 140.0), {}},
    {"the line ending at the first", Interval(0.0, t0), whole1, {0}},
    {"the line starting at the first", Interval(t0, 0.5), whole1, {0}},
    {"the circle ending at the second", whole1, Interval(0.0, whole[1].end2.s[0]), {1}},
    {"each keeping the other's", Interval(0.0, 0.5), Interval(0.0, 90.0), {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Interval const* lineRange = c.lineRange.Min() <= c.lineRange.Max() ? &c.lineRange : nullptr;
    Interval const* circleRange = c.circleRange.Min() <= c.circleRange.Max() ? &c.circleRange : nullptr;
    RQ::Array<RQ::IsectProjPoint> points;
    ASSERT_EQ(line->Intersect_Curve(circle.get(), lineRange, circleRange, &points), Error::No_errors);
    // The count must match before the loop indexes the points.
    ASSERT_EQ(static_cast<std::size_t>(points.Size()), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i)
    {
      RQ::IsectProjPoint const& expected = whole[c.kept[i]];
      ExpectPoint(points[static_cast<int>(i)].end1.P, expected.end1.P, 1e-7, "crossing " + std::to_string(i));
    }
  }
}

} // namespace
