// Tests of the surface/surface intersection points: side classification against a box,
// inward and outward classes, the differential data and links of a point, iso-parameter
// line crossings, and the seam pairs (declared seams and seams the surface does not
// declare) that keep one curve from being found twice.
#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <vector>

#include "SurfSurfIsectTestSurfaces.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::Vector2D;
using RQ::Vector3D;
using Intersector = BezierSurfaceIntersectBezierSurface;
using Side = SurfSurfIsectSideClass;
using Point = SurfSurfIsectPtOnCurve;

namespace
{

double const Pi = std::acos(-1.0);

// An end on the surface at (u, v) whose 3-D point is `P`, or the surface's own point.
IsectProjPointEnd EndAt(RQ::BSplineSurface const* surface, double u, double v, Vector3D const* P = nullptr)
{
  IsectProjPointEnd end;
  end.entity = surface;
  end.s[0] = u;
  end.s[1] = v;
  if (P)
    end.P = *P;
  else
    surface->Evaluate(Vector2D(u, v), end.P);
  return end;
}

// A point of the curve at (u, v) of a plane whose partials are unit vectors along x and y,
// the curve heading `degrees` from +u in parameter space.
SurfSurfIsectPtOnCurveEnd HeadingAt(RQ::BSplineSurface const* plane, Vector2D const& uv, double degrees)
{
  SurfSurfIsectPtOnCurveEnd end;
  end.end = EndAt(plane, uv.U(), uv.V());
  double const a = degrees * Pi / 180.0;
  end.parameterDirection = Vector2D(std::cos(a), std::sin(a));
  end.scaledDirection = end.parameterDirection; // |su| = |sv| = 1
  return end;
}

// The pair of ends at (u1, v1) on a and (u2, v2) on b.
IsectProjPoint PairAt(RQ::BSplineSurface const* a, Vector2D const& uv1, RQ::BSplineSurface const* b,
                      Vector2D const& uv2)
{
  IsectProjPoint point;
  point.end1 = EndAt(a, uv1.U(), uv1.V());
  point.end2 = EndAt(b, uv2.U(), uv2.V());
  point.Compute_Distance();
  return point;
}

// An intersector on the geometry, for the member queries.
struct Problem
{
  Problem(RQ::BSplineSurface const* a, RQ::BSplineSurface const* b) : geometry(RQTest::TwoSurfaces(a, b))
  {
    intersector.Assign_Geometry(&geometry);
    intersector.PreprocessSurface(&geometry.first);
    intersector.PreprocessSurface(&geometry.second);
  }
  SurfSurfIsectGeometry geometry;
  Intersector intersector;
};

} // namespace

TEST(BezierSurfaceIntersectBezierSurfacePoints, SidesOfABox)
{
  double const tol = RQ::Tolerance::SamePoint_;
  auto plane = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0); // S(u, v) = (u, v, 0)
  IntervalVector2D const box(0.0, 1.0, 0.0, 1.0);
  Vector3D const onBottom(0.5, 0.0, 0.0), onTop(0.5, 1.0, 0.0);
  struct Case
  {
    char const* name;
    Vector2D uv;
    Vector3D const* P; // null: the surface's point
    bool inside;
    unsigned char sides;
  } const cases[] = {
    {"interior", {0.5, 0.5}, nullptr, true, 0},
    {"in the band, away from the side", {0.05, 0.5}, nullptr, true, 0},
    {"on the bottom", {0.5, 0.0}, nullptr, true, Side::SideVMin},
    {"below by less than the tolerance in 3-D", {0.5, -0.1 * tol}, nullptr, true, Side::SideVMin},
    {"below by more than the tolerance", {0.5, -1e-3}, nullptr, false, 0},
    {"above by more than the tolerance", {0.5, 1.0 + 1e-3}, nullptr, false, 0},
    // The 3-D point lies on the side: the side test evaluates and accepts it ...
    {"5 % below, 3-D point on the side", {0.5, -0.05}, &onBottom, true, Side::SideVMin},
    // ... but more than 10 % outside is outside before any evaluation.
    {"20 % below, 3-D point on the side", {0.5, -0.2}, &onBottom, false, 0},
    {"20 % above, 3-D point on the side", {0.5, 1.2}, &onTop, false, 0},
    {"low corner", {0.0, 0.0}, nullptr, true, Side::SideVMin | Side::SideUMin},
    {"high corner, just outside", {1.0 + 0.1 * tol, 1.0 + 0.1 * tol}, nullptr, true, Side::SideUMax | Side::SideVMax},
    {"u-maximum side", {1.0, 0.3}, nullptr, true, Side::SideUMax},
    {"u-minimum side", {0.0, 0.7}, nullptr, true, Side::SideUMin},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    unsigned char sides = 0xff;
    EXPECT_EQ(Intersector::ClassifyPt(EndAt(plane.get(), c.uv.U(), c.uv.V(), c.P), box, tol, &sides), c.inside);
    if (c.inside)
    {
      EXPECT_EQ(int(sides), int(c.sides));
    }
  }
}

// A box of a small sheet whose height in 3-D is about the tolerance: a point within the
// tolerance of a side in 3-D lies more than a tenth of the box outside it in parameters,
// and only the partials tell that it may still lie on the side.
TEST(BezierSurfaceIntersectBezierSurfacePoints, ANarrowBoxOfASmallSheetKeepsThePointsWithinTheToleranceOfItsSides)
{
  double const tol = RQ::Tolerance::SamePoint_;
  double const scale = 0.01; // S(u, v) = (0.01 u, 0.01 v, 0)
  auto sheet = RQTest::BilinearPatch({0, 0, 0}, {scale, 0, 0}, {0, scale, 0}, {scale, scale, 0});
  double const top = 0.5 + tol / scale;
  IntervalVector2D const narrow(0.0, 1.0, 0.5, top), wide(0.0, 1.0, 0.0, 1.0);
  Vector3D const onWideTop(0.5 * scale, scale, 0.0);
  struct Case
  {
    char const* name;
    IntervalVector2D const* box;
    double v;
    Vector3D const* P; // null: the sheet's point
    bool partials;
    bool inside;
    unsigned char sides;
  } const cases[] = {
    {"30 % above the narrow box, 0.3 tolerances off", &narrow, top + 0.3 * tol / scale, nullptr, true, true,
     Side::SideVMax},
    {"30 % below the narrow box, 0.3 tolerances off", &narrow, 0.5 - 0.3 * tol / scale, nullptr, true, true,
     Side::SideVMin},
    {"two tolerances above the narrow box", &narrow, top + 2.0 * tol / scale, nullptr, true, false, 0},
    {"30 % above the narrow box, no partials", &narrow, top + 0.3 * tol / scale, nullptr, false, false, 0},
    {"20 % above a wide box, 3-D point on the side", &wide, 1.2, &onWideTop, true, false, 0},
    {"inside the narrow box", &narrow, 0.5 + 0.5 * tol / scale, nullptr, true, true, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfSurfIsectPtOnCurveEnd end;
    end.end = EndAt(sheet.get(), 0.5, c.v, c.P);
    if (c.partials)
    {
      end.su = Vector3D(scale, 0.0, 0.0);
      end.sv = Vector3D(0.0, scale, 0.0);
    }
    unsigned char sides = 0xff;
    EXPECT_EQ(Intersector::ClassifyPtWithPartials(end, *c.box, tol, &sides), c.inside);
    if (c.inside)
    {
      EXPECT_EQ(int(sides), int(c.sides));
    }
  }
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, APointHasAtMostOneSideBitPerDirection)
{
  double const tol = RQ::Tolerance::SamePoint_;
  auto plane = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  // A box so thin in v that both of its v sides lie within tolerance of every point.
  IntervalVector2D const boxes[] = {IntervalVector2D(0.0, 1.0, 0.0, 1.0), IntervalVector2D(0.2, 0.8, 0.5, 0.5 + tol)};
  for (IntervalVector2D const& box : boxes)
    for (double u = -0.05; u <= 1.05; u += 0.05)
      for (double v : {box.V().Min(), box.V().Midpoint(), box.V().Max(), 0.3})
      {
        unsigned char sides = 0;
        if (!Intersector::ClassifyPt(EndAt(plane.get(), u, v), box, tol, &sides))
          continue;
        SCOPED_TRACE(testing::Message() << "(" << u << ", " << v << ")");
        EXPECT_LE(std::bitset<8>(sides).count(), 2u);
        EXPECT_NE(sides & (Side::SideVMin | Side::SideVMax), Side::SideVMin | Side::SideVMax);
        EXPECT_NE(sides & (Side::SideUMin | Side::SideUMax), Side::SideUMin | Side::SideUMax);
      }
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, InwardAndOutwardClasses)
{
  double const tol = RQ::Tolerance::SamePoint_;
  auto plane = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  IntervalVector2D const box(0.0, 1.0, 0.0, 1.0);
  struct Case
  {
    char const* name;
    Vector2D uv;
    double degrees; // the curve direction in parameter space, from +u
    int inward, outward;
    bool canEnd, canStart;
  } const cases[] = {
    {"u-minimum side, towards larger u", {0.0, 0.5}, 0.0, 2, 0, false, true},
    {"u-minimum side, towards smaller u", {0.0, 0.5}, 180.0, 0, 2, true, false},
    {"u-minimum side, 2 degrees off the side", {0.0, 0.5}, 88.0, 1, 1, true, true},
    {"u-minimum side, 6 degrees off the side", {0.0, 0.5}, 84.0, 2, 0, false, true},
    {"u-maximum side, towards larger u", {1.0, 0.5}, 0.0, 0, 2, true, false},
    {"v-minimum side, towards larger v", {0.5, 0.0}, 90.0, 2, 0, false, true},
    {"v-maximum side, towards larger v", {0.5, 1.0}, 90.0, 0, 2, true, false},
    {"v-maximum side, 3 degrees off the side", {0.5, 1.0}, 183.0, 1, 1, true, true},
    {"low corner, into the box", {0.0, 0.0}, 45.0, 2, 0, false, true},
    {"low corner, down the u-minimum side", {0.0, 0.0}, -90.0, 1, 2, true, false},
    {"interior", {0.5, 0.5}, 30.0, 0, 0, true, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfSurfIsectPtOnCurveEnd const end = HeadingAt(plane.get(), c.uv, c.degrees);
    Side side;
    bool joinable[2] = {false, false};
    EXPECT_EQ(Intersector::ClassifyPtAndVect(end, box, tol, side, joinable), c.canEnd || c.canStart);
    EXPECT_EQ(side.inwardClass, c.inward);
    EXPECT_EQ(side.outwardClass, c.outward);
    EXPECT_EQ(joinable[0], c.canEnd);
    EXPECT_EQ(joinable[1], c.canStart);
  }
  SurfSurfIsectPtOnCurveEnd outside;
  outside.end = EndAt(plane.get(), 0.5, 1.5);
  Side side;
  bool joinable[2];
  EXPECT_FALSE(Intersector::ClassifyPtAndVect(outside, box, tol, side, joinable));
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, ACrossingAtACornerOfTheLimitsThatTheCurveClipsKeepsTheSideItCrosses)
{
  double const tol = RQ::Tolerance::SamePoint_;
  auto plane = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  IntervalVector2D const limits(0.0, 1.0, 0.0, 1.0);
  // A box of the hunt at the low corner, and one at the corner (1, 0).
  IntervalVector2D const lowBox(0.0, 0.25, 0.0, 0.5), rightBox(0.5, 1.0, 0.0, 0.25);
  struct Case
  {
    char const* name;
    Vector2D uv;
    double degrees; // the curve direction in parameter space, from +u
    bool resolved;
    unsigned char clipped, sides;
    bool canEnd, canStart;
    IntervalVector2D const* box; // a box of the hunt sharing the corner
  } const cases[] = {
    // In across v = 0 and out across u = 0 at 1.7 tolerances from the corner.
    {"on the v-minimum side beside the low corner, the other crossing beyond the tolerance",
     {0.3 * tol, 0.0}, 100.0, true, Side::SideUMin, Side::SideVMin, false, true, &lowBox},
    // In across v = 0 at 2.3 tolerances from the corner.
    {"on the u-minimum side beside the low corner, leaving",
     {0.0, 0.4 * tol}, 170.0, true, Side::SideVMin, Side::SideUMin, true, false, &lowBox},
    // In across v = 0 at 1.4 tolerances from the corner.
    {"on the u-maximum side beside the corner (1, 0), leaving",
     {1.0, 0.5 * tol}, 20.0, true, Side::SideVMin, Side::SideUMax, true, false, &rightBox},
    // Out across u = 0 at 0.3 tolerances from the corner: a curve through the corner.
    {"both crossings within the tolerance of the corner", {0.3 * tol, 0.0}, 135.0, false, 0, 0, false, false,
     nullptr},
    {"exactly at the corner", {0.0, 0.0}, 135.0, false, 0, 0, false, false, nullptr},
    {"within the tolerance of both sides, exactly on neither",
     {0.3 * tol, 0.3 * tol}, 135.0, false, 0, 0, false, false, nullptr},
    {"at the corner, into the box", {0.3 * tol, 0.0}, 45.0, false, 0, 0, false, false, nullptr},
    {"on a side away from the corner", {0.5, 0.0}, 135.0, false, 0, 0, false, false, nullptr},
    {"outside the limits", {0.5, -0.5}, 135.0, false, 0, 0, false, false, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfSurfIsectPtOnCurveEnd end = HeadingAt(plane.get(), c.uv, c.degrees);
    end.su = Vector3D(1, 0, 0);
    end.sv = Vector3D(0, 1, 0);
    bool joinable[2] = {false, false};
    EXPECT_EQ(Intersector::ClassifyPtClippingLimitsCorner(&end, limits, tol, joinable), c.resolved);
    EXPECT_EQ(int(end.clippedCornerSide), int(c.clipped));
    if (!c.resolved)
      continue;
    EXPECT_EQ(int(end.sideClass.sides), int(c.sides));
    EXPECT_EQ(joinable[0], c.canEnd);
    EXPECT_EQ(joinable[1], c.canStart);
    // A box of the hunt at the same corner leaves the clipped side out too.
    Side side;
    bool inBox[2] = {false, false};
    EXPECT_TRUE(Intersector::ClassifyPtAndVect(end, *c.box, tol, side, inBox));
    EXPECT_EQ(int(side.sides), int(c.sides));
    EXPECT_EQ(inBox[0], c.canEnd);
    EXPECT_EQ(inBox[1], c.canStart);
    // Resolved once: a second call changes nothing.
    EXPECT_FALSE(Intersector::ClassifyPtClippingLimitsCorner(&end, limits, tol, joinable));
    EXPECT_EQ(int(end.clippedCornerSide), int(c.clipped));
  }
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, APointCarriesTheCurveDirectionOnBothOperands)
{
  // z = 0 over [0, 1]^2 with parameters (x, y); the plane x = 0.5 with y = -1 + 3u,
  // z = -1 + 2v. They meet in the line x = 0.5, z = 0, whose direction N1 x N2 is +y.
  auto floor = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  auto wall = RQTest::BilinearPatch({0.5, -1, -1}, {0.5, 2, -1}, {0.5, -1, 1}, {0.5, 2, 1});
  Problem problem(floor.get(), wall.get());
  struct Case
  {
    char const* name;
    double y;
    bool usable;
    int incoming, outgoing;
    unsigned char sides1;
  } const cases[] = {
    {"interior", 0.5, true, Point::NoSegment, Point::NoSegment, 0},
    {"entering surface 1's limits", 0.0, true, Point::NoJoin, Point::NoSegment, Side::SideVMin},
    {"leaving surface 1's limits", 1.0, true, Point::NoSegment, Point::NoJoin, Side::SideVMax},
    {"outside surface 1's limits", 1.5, false, 0, 0, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint const pair = PairAt(floor.get(), Vector2D(0.5, c.y), wall.get(), Vector2D((c.y + 1) / 3, 0.5));
    Point p;
    EXPECT_EQ(Intersector::CalcPtOnCurve(&problem.geometry, pair, &p), c.usable);
    if (!c.usable)
      continue;
    EXPECT_EQ(p.incomingSegment, c.incoming);
    EXPECT_EQ(p.outgoingSegment, c.outgoing);
    EXPECT_EQ(int(p.end1.sideClass.sides), int(c.sides1));
    EXPECT_EQ(int(p.end2.sideClass.sides), 0);
    RQTest::ExpectNear(p.point, Vector3D(0.5, c.y, 0), 1e-12);
    EXPECT_NEAR(p.gap, 0.0, 1e-12);
    for (SurfSurfIsectPtOnCurveEnd const* end : {&p.end1, &p.end2})
      RQTest::ExpectNear(end->tangent, Vector3D(0, 1, 0), 1e-12);
    RQTest::ExpectNear(p.tangent, Vector3D(0, 1, 0), 1e-12);
    RQTest::ExpectNear(p.end1.normal, Vector3D(0, 0, 1), 1e-12);
    RQTest::ExpectNear(p.end2.normal, Vector3D(1, 0, 0), 1e-12);
    // y runs with v on the floor and with u on the wall (3 units of y per unit of u).
    EXPECT_NEAR(p.end1.parameterDirection.V(), 1.0, 1e-12);
    EXPECT_NEAR(p.end2.parameterDirection.U(), 1.0, 1e-12);
    EXPECT_NEAR(p.end2.scaledDirection.U(), 1.0, 1e-12);
    EXPECT_NEAR(p.end1.tangentLength, 1.0, 1e-12);
    EXPECT_NEAR(p.end2.tangentLength, 3.0, 1e-12);
    EXPECT_FALSE(p.degenerateDirection);
  }
  // Tangent operands: the curve direction degenerates and the point is refused.
  auto floor2 = RQTest::HorizontalPlane(0.0, -1.0, 2.0, -1.0, 2.0);
  Problem tangent(floor.get(), floor2.get());
  Point p;
  EXPECT_FALSE(Intersector::CalcPtOnCurve(&tangent.geometry,
                                          PairAt(floor.get(), Vector2D(0.5, 0.5), floor2.get(), Vector2D(0.5, 0.5)),
                                          &p));
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, IsoparameterLinesOfEitherOperand)
{
  // The floor z = 0 (parameters x, y) and the wall x = 0.5 (y = -1 + 3u, z = -1 + 2v)
  // meet at (0.5, 0.5, 0): floor (0.5, 0.5), wall (0.5, 0.5).
  auto floor = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  auto wall = RQTest::BilinearPatch({0.5, -1, -1}, {0.5, 2, -1}, {0.5, -1, 1}, {0.5, 2, 1});
  Problem problem(floor.get(), wall.get());
  IntervalVector2D const box1 = problem.geometry.first.limits;
  IntervalVector2D const box2 = problem.geometry.second.limits;
  IntervalVector2D const wallAbove(0.6, 1.0, 0.0, 1.0); // y from 0.8 on
  struct Case
  {
    char const* name;
    bool onSurface1;
    unsigned char direction; // of the parameter held
    IntervalVector2D const* box2;
    int count;
  } const cases[] = {
    {"the floor's line y = 0.5", true, 1, &box2, 1},
    {"the wall's line y = 0.5", false, 0, &box2, 1},
    {"the floor's line y = 0.5, outside the wall's box", true, 1, &wallAbove, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<Point> points;
    points.Append(Point());
    ASSERT_TRUE(problem.intersector.IConstParmCrv(0.5, c.direction, box1, *c.box2, c.onSurface1, &points));
    ASSERT_EQ(points.Size(), c.count);
    if (c.count == 0)
      continue;
    Point const& p = points[0];
    EXPECT_EQ(p.end1.end.entity, floor.get());
    EXPECT_EQ(p.end2.end.entity, wall.get());
    for (IsectProjPointEnd const* end : {&p.end1.end, &p.end2.end})
    {
      EXPECT_NEAR(end->s[0], 0.5, 1e-9);
      EXPECT_NEAR(end->s[1], 0.5, 1e-9);
    }
    // The parameter held is exact on the line's own surface.
    EXPECT_EQ((c.onSurface1 ? p.end1 : p.end2).end.s[c.direction], 0.5);
    RQTest::ExpectNear(p.point, Vector3D(0.5, 0.5, 0), 1e-9);
  }
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, SeamCopiesArePairsNotEquivalentPoints)
{
  auto cylinder = RQTest::Cylinder();
  auto plane = RQTest::HorizontalPlane(0.5);
  Problem problem(cylinder.get(), plane.get());
  ASSERT_TRUE(problem.geometry.first.closedU);
  IntervalVector2D const& box1 = problem.geometry.first.limits;
  IntervalVector2D const& box2 = problem.geometry.second.limits;
  // The seam line crosses the plane once on each copy of the seam.
  RQ::Array<Point> low, high;
  ASSERT_TRUE(problem.intersector.IConstParmCrv(0.0, 0, box1, box2, true, &low));
  ASSERT_TRUE(problem.intersector.IConstParmCrv(4.0, 0, box1, box2, true, &high));
  ASSERT_EQ(low.Size(), 1);
  ASSERT_EQ(high.Size(), 1);
  Point const& a = low[0];
  Point const& b = high[0];
  RQTest::ExpectNear(a.point, Vector3D(1, 0, 0.5), 1e-9);
  RQTest::ExpectNear(b.point, Vector3D(1, 0, 0.5), 1e-9);
  EXPECT_EQ(a.end1.end.s[0], 0.0);
  EXPECT_EQ(b.end1.end.s[0], 4.0);
  EXPECT_NEAR(a.end1.end.s[1], 0.5, 1e-9);
  EXPECT_EQ(a.end1.end.entity, cylinder.get());
  EXPECT_EQ(a.end2.end.entity, plane.get());
  EXPECT_EQ(int(a.end1.sideClass.sides), int(Side::SideUMin));
  EXPECT_EQ(int(b.end1.sideClass.sides), int(Side::SideUMax));

  Intersector const& intersector = problem.intersector;
  EXPECT_TRUE(intersector.SeamPair(&a, &b, true));
  EXPECT_FALSE(intersector.SeamPair(&a, &b, false));
  EXPECT_FALSE(intersector.EquivalentPoints(&a, &b));
  EXPECT_TRUE(intersector.EquivalentPoints(&a, &a));

  // The database finds a again, but not its seam copy.
  int index = -2;
  Intersector database;
  database.Assign_Geometry(&problem.geometry);
  EXPECT_TRUE(database.AddPtOnCurveToDatabase(&a, &index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(database.PtOnCurveAlreadyExists(&b, &index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(database.PtOnCurveAlreadyExists(&a, &index));
  EXPECT_EQ(index, 0);

  // The curve leaves across one copy and enters across the other, so without the flag
  // they are still kept apart, as a seam the surface does not declare ...
  EXPECT_EQ(a.outgoingSegment, Point::NoJoin);
  EXPECT_EQ(b.incomingSegment, Point::NoJoin);
  problem.geometry.first.closedU = false;
  EXPECT_TRUE(intersector.SeamPair(&a, &b, true));
  EXPECT_FALSE(intersector.EquivalentPoints(&a, &b));
  // ... and only copies that are neither are one point.
  Point a2 = a, b2 = b;
  a2.outgoingSegment = b2.incomingSegment = Point::NoSegment;
  EXPECT_TRUE(intersector.EquivalentPoints(&a2, &b2));
  problem.geometry.first.closedU = true;
  EXPECT_FALSE(intersector.EquivalentPoints(&a2, &b2));
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, ACurveAlongTheSeamIsKeptOnTheLowerCopyOnly)
{
  // The plane y = 0 meets the cylinder in its seam x = 1 and in the line x = -1; the
  // bottom circle of the cylinder crosses it at u = 0, 2 and 4.
  auto cylinder = RQTest::Cylinder();
  auto wall = RQTest::BilinearPatch({-2, 0, -1}, {2, 0, -1}, {-2, 0, 2}, {2, 0, 2});
  Problem problem(cylinder.get(), wall.get());
  IntervalVector2D const& box1 = problem.geometry.first.limits;
  IntervalVector2D const& box2 = problem.geometry.second.limits;
  struct Case
  {
    bool closedU;
    std::vector<double> u;
  } const cases[] = {{true, {0.0, 2.0}}, {false, {0.0, 2.0, 4.0}}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.closedU ? "closed in u" : "not closed in u");
    problem.geometry.first.closedU = c.closedU;
    RQ::Array<Point> points;
    ASSERT_TRUE(problem.intersector.IConstParmCrv(0.0, 1, box1, box2, true, &points));
    ASSERT_EQ(points.Size(), static_cast<int>(c.u.size()));
    for (int k = 0; k < points.Size(); ++k)
    {
      EXPECT_NEAR(points[k].end1.end.s[0], c.u[k], 1e-9) << k;
      EXPECT_EQ(points[k].end1.end.s[1], 0.0) << k;
      // The curve (along N1 x N2) runs along the u sides, down the seam (out of the box
      // across the bottom) and up the line x = -1 (into the box).
      bool const down = c.u[k] != 2.0;
      EXPECT_EQ(points[k].outgoingSegment, down ? Point::NoJoin : Point::NoSegment) << k;
      EXPECT_EQ(points[k].incomingSegment, down ? Point::NoSegment : Point::NoJoin) << k;
      EXPECT_NEAR(std::fabs(points[k].end1.scaledDirection.V()), 1.0, 1e-9) << k;
    }
  }
  // Of the three crossings found without the flag, only the upper seam copy runs along the
  // upper copy of a declared seam.
  RQ::Array<Point> points;
  ASSERT_TRUE(problem.intersector.IConstParmCrv(0.0, 1, box1, box2, true, &points));
  ASSERT_EQ(points.Size(), 3);
  problem.geometry.first.closedU = true;
  EXPECT_FALSE(problem.intersector.PointTangentToUpperSeamBoundary(&points[0]));
  EXPECT_FALSE(problem.intersector.PointTangentToUpperSeamBoundary(&points[1]));
  EXPECT_TRUE(problem.intersector.PointTangentToUpperSeamBoundary(&points[2]));
}

TEST(BezierSurfaceIntersectBezierSurfacePoints, VirtualSeamPairs)
{
  double const tol = RQ::Tolerance::SamePoint_;
  // The cylinder with its closure not declared: its seam copies at u = 0 and u = 4 are one
  // 3-D location far apart in parameters.
  auto cylinder = RQTest::Cylinder();
  auto plane = RQTest::HorizontalPlane(0.5);
  Problem problem(cylinder.get(), plane.get());
  problem.geometry.first.closedU = false;
  auto pointAt = [&](double u, Vector3D const& offset, int incoming, int outgoing) {
    Point p;
    p.end1.end = EndAt(cylinder.get(), u, 0.5);
    p.point = p.end1.end.P;
    p.point += offset;
    p.incomingSegment = incoming;
    p.outgoingSegment = outgoing;
    return p;
  };
  Vector3D const none(0, 0, 0), apart(0, 0, 3 * tol);
  struct Case
  {
    char const* name;
    Point a, b;
    bool virtualPair;
  } const cases[] = {
    {"an end and a start far apart in parameters", pointAt(0, none, Point::NoSegment, Point::NoJoin),
     pointAt(4, none, Point::NoJoin, Point::NoSegment), true},
    {"two ends", pointAt(0, none, Point::NoSegment, Point::NoJoin), pointAt(4, none, Point::NoSegment, Point::NoJoin),
     false},
    {"near in parameters", pointAt(0, none, Point::NoSegment, Point::NoJoin),
     pointAt(1e-7, none, Point::NoJoin, Point::NoSegment), false},
    {"apart in 3-D", pointAt(0, none, Point::NoSegment, Point::NoJoin), pointAt(4, apart, Point::NoJoin, Point::NoSegment),
     false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(problem.intersector.VirtualSeamPair(&c.a, &c.b, true), c.virtualPair);
    EXPECT_EQ(problem.intersector.SeamPair(&c.a, &c.b, true), c.virtualPair);
    if (c.virtualPair)
    {
      EXPECT_FALSE(problem.intersector.EquivalentPoints(&c.a, &c.b));
    }
  }
  // Against a plane operand there is no second surface to hold a seam.
  problem.geometry.twoSurfaces = false;
  EXPECT_FALSE(problem.intersector.VirtualSeamPair(&cases[0].a, &cases[0].b, false));
}
