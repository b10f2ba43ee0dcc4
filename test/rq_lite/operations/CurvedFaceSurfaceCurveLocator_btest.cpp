// The oriented surface-curve locator on faces of the plane z = 0 ((u, v) = (x, y)): the side
// test of a curve against a coedge (the coedge's own curve within one degree, curves
// inside the tolerance tube, near-tangent curves settled by the walk, flipped coedges),
// the corner location at convex and reflex vertices, at a vertex shared with another face
// and at the tip of a slit, on a face reversed against its surface, the zero-width spike,
// and coedges without surface curves.
#include "rq/operations/CurvedFaceSurfaceCurveLocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"

using RQ::CurvedCoedge;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::SetClassification;
using RQ::SetClassification_In;
using RQ::SetClassification_On;
using RQ::SetClassification_Out;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedPlaneFaces;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// A curve on the scene's plane that no topology binds: the straight segment through two
// points, or the clamped B-spline of degree n - 1 over n control points, over [0, 1].
// Deleted with the holder, which must go before the scene.
class FreeCurve
{
public:
  FreeCurve(RQ::Surface const* plane, std::vector<Vector2D> const& points)
  {
    if (points.size() == 2)
    {
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(plane, points[0], points[1], &curve), Error::No_errors);
    }
    else
    {
      RQ::BSplineCurve* spline = RQTest::PSpaceSpline(points, static_cast<int>(points.size()) - 1);
      EXPECT_EQ(RQ::PSpaceCurve::Create(spline, plane, &curve), Error::No_errors);
    }
  }
  ~FreeCurve()
  {
    if (curve)
    {
      EXPECT_EQ(curve->Delete(), Error::No_errors);
    }
  }
  FreeCurve(FreeCurve const&) = delete;
  FreeCurve& operator=(FreeCurve const&) = delete;

  RQ::PSpaceCurve* curve = nullptr;
};

std::vector<Vector2D> Reversed(std::vector<Vector2D> points)
{
  return std::vector<Vector2D>(points.rbegin(), points.rend());
}

char const* Name(SetClassification c)
{
  return c == SetClassification_In ? "In" : (c == SetClassification_On ? "On" : "Out");
}

// The answers of one side test.
struct Side
{
  Error error;
  bool onLeft = true;
  bool sameDirection = true;
  bool on = true;
};

Side SideTest(CurvedCoedge const* coedge, unsigned char flip, RQ::SurfaceCurve const* curve, Interval const& interval,
              unsigned char curveAtEnd, double t, Vector3D const& point, double tol)
{
  Side side;
  side.error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(
    coedge, flip, curve, interval, curveAtEnd, t, point, tol, &side.onLeft, &side.sameDirection, &side.on);
  return side;
}

} // namespace

// The coedge's own curve, met at another of its parameters: On while the two tangents
// point the same way within one degree; leaving the coedge's end backwards is not refined
// and so never On, while at an interior point the reversed direction is On as well.
TEST(CurvedFaceSurfaceCurveLocator, OwnCurveIsOnWithinOneDegree)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 4);
  // Its own curve is the parabola (s, s^2): the tangent (1, 2 s) turns atan(2 s) away
  // from the tangent (1, 0) at s = 0.
  RQ::BSplineCurve* spline = RQTest::PSpaceSpline({{0.0, 0.0}, {0.5, 0.0}, {1.0, 1.0}}, 2);
  RQ::PSpaceCurve* own = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create(spline, scene.plane, &own), Error::No_errors);
  ASSERT_EQ(coedges[0]->Detach_SurfaceCurve(), Error::No_errors);
  ASSERT_EQ(coedges[0]->Attach_SurfaceCurve(own, 0, nullptr), Error::No_errors);

  struct Case
  {
    char const* name;
    double degrees;          // the curve's turn at s0 against the coedge at t = 0
    double t;                // -1: t = s0
    unsigned char curveAtEnd; // 0: the curve leaves s0 over [s0, 1]; 1: arrives over [0, s0]
    bool on;
    bool onLeft;
    bool sameDirection;
  };
  Case const cases[] = {
    {"half a degree", 0.5, 0.0, 0, true, true, true},
    {"just under one degree", 0.99, 0.0, 0, true, true, true},
    {"just over one degree", 1.01, 0.0, 0, false, true, true},
    {"five degrees", 5.0, 0.0, 0, false, true, true},
    {"backwards at an interior point", 31.0, -1.0, 1, true, false, false},
    {"backwards from the coedge's end", 45.0, 1.0, 1, false, false, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double const s0 = c.t == 1.0 ? 1.0 : std::tan(c.degrees * Pi / 180.0) / 2.0;
    double const t = c.t < 0.0 ? s0 : c.t;
    Interval const interval = c.curveAtEnd == 1 ? Interval(c.t == 1.0 ? 0.5 : 0.0, s0) : Interval(s0, 1.0);
    Vector3D point;
    ASSERT_EQ(own->Evaluate(t, point), Error::No_errors);
    Side const side = SideTest(coedges[0], 0, own, interval, c.curveAtEnd, t, point, 1e-4);
    EXPECT_EQ(side.error, Error::No_errors);
    EXPECT_EQ(side.on, c.on);
    EXPECT_EQ(side.onLeft, c.onLeft);
    EXPECT_EQ(side.sameDirection, c.sameDirection);
  }
}

// Another curve at the middle of the bottom side of the unit square, (0.5, 0), whose
// coedge runs along +x with the face to its left: curves inside the edge's tolerance
// tube run along it; curves that start tangent to the coedge are sent to the side they
// bend to by the walk; a flipped coedge swaps the sides.
TEST(CurvedFaceSurfaceCurveLocator, SideTestWalksNearTangentCurvesOutOfTheTube)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 4);

  struct Case
  {
    char const* name;
    std::vector<Vector2D> points; // from the point outwards
    unsigned char curveAtEnd;     // 1: the curve is traversed towards the point
    unsigned char flip;
    bool on;
    bool onLeft;
    bool sameDirection;
  };
  Case const cases[] = {
    {"along the coedge", {{0.5, 0.0}, {0.9, 0.0}}, 0, 0, true, false, true},
    {"within the tube", {{0.5, 0.0}, {0.9, 0.00002}}, 0, 0, true, true, true},
    {"tangent, bending into the face", {{0.5, 0.0}, {0.7, 0.0}, {0.9, 0.2}}, 0, 0, false, true, true},
    {"tangent, bending out of the face", {{0.5, 0.0}, {0.7, 0.0}, {0.9, -0.2}}, 0, 0, false, false, true},
    {"arriving tangent from inside", {{0.5, 0.0}, {0.3, 0.0}, {0.1, 0.2}}, 1, 0, false, true, false},
    {"arriving tangent from outside", {{0.5, 0.0}, {0.3, 0.0}, {0.1, -0.2}}, 1, 0, false, false, false},
    {"steeply into the face", {{0.5, 0.0}, {0.6, 0.5}}, 0, 0, false, true, true},
    {"steeply out of the face backwards", {{0.5, 0.0}, {0.4, -0.5}}, 0, 0, false, false, false},
    {"flipped coedge, bending up", {{0.5, 0.0}, {0.7, 0.0}, {0.9, 0.2}}, 0, 1, false, false, false},
    {"flipped coedge, bending down", {{0.5, 0.0}, {0.7, 0.0}, {0.9, -0.2}}, 0, 1, false, true, false},
    {"flipped coedge, along it", {{0.5, 0.0}, {0.1, 0.0}}, 0, 1, true, false, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FreeCurve const curve(scene.plane, c.curveAtEnd == 1 ? Reversed(c.points) : c.points);
    ASSERT_NE(curve.curve, nullptr);
    Side const side =
      SideTest(coedges[0], c.flip, curve.curve, Interval(0.0, 1.0), c.curveAtEnd, 0.5, Vector3D(0.5, 0.0, 0.0), 1e-4);
    EXPECT_EQ(side.error, Error::No_errors);
    EXPECT_EQ(side.on, c.on);
    EXPECT_EQ(side.onLeft, c.onLeft);
    EXPECT_EQ(side.sameDirection, c.sameDirection);
  }
}

namespace
{

// One location at a vertex: the curve leaves the vertex through the listed points (or,
// arriving, runs through them reversed into it); the expected class and the index of
// the expected coedge in the loop.
struct LocateCase
{
  char const* name;
  std::vector<Vector2D> points;
  bool arriving;
  SetClassification expected;
  int coedge;
};

void Expect_Locations(CurvedPlaneFaces& scene, EntityList<CurvedCoedge> const& coedges, int at,
                      std::vector<LocateCase> const& cases)
{
  for (LocateCase const& c : cases)
  {
    SCOPED_TRACE(std::string(c.name) + (c.arriving ? " (arriving)" : ""));
    FreeCurve const curve(scene.plane, c.arriving ? Reversed(c.points) : c.points);
    ASSERT_NE(curve.curve, nullptr);
    Interval const interval(0.0, 1.0);
    CurvedCoedge* out = nullptr;
    SetClassification classification = SetClassification_In;
    EXPECT_EQ(CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(
                coedges[at], curve.curve, &interval, c.arriving ? 1 : 0, &out, &classification),
              Error::No_errors);
    EXPECT_STREQ(Name(classification), Name(c.expected));
    EXPECT_EQ(out, coedges[c.coedge]);
  }
}

} // namespace

// The corner (0, 0) of the unit square: between the coedge leaving along +x (0) and the
// one arriving down the y axis (3), only directions into the quadrant are In.
TEST(CurvedFaceSurfaceCurveLocator, ConvexCornerTakesOnlyTheQuadrantBetweenItsCoedges)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 4);
  std::vector<LocateCase> cases;
  for (bool arriving : {false, true})
  {
    std::vector<LocateCase> const each = {
      {"diagonal inwards", {{0.0, 0.0}, {0.5, 0.5}}, arriving, SetClassification_In, 0},
      {"shallow inwards", {{0.0, 0.0}, {0.6, 0.1}}, arriving, SetClassification_In, 0},
      {"diagonal outwards", {{0.0, 0.0}, {-0.5, -0.5}}, arriving, SetClassification_Out, 0},
      {"below the first coedge", {{0.0, 0.0}, {0.5, -0.5}}, arriving, SetClassification_Out, 0},
      {"left of the last coedge", {{0.0, 0.0}, {-0.5, 0.5}}, arriving, SetClassification_Out, 0},
      {"along the first coedge", {{0.0, 0.0}, {0.5, 0.0}}, arriving, SetClassification_On, 0},
      {"along the last coedge", {{0.0, 0.0}, {0.0, 0.5}}, arriving, SetClassification_On, 3},
      {"tangent, bending in", {{0.0, 0.0}, {0.2, 0.0}, {0.4, 0.2}}, arriving, SetClassification_In, 0},
      {"tangent, bending out", {{0.0, 0.0}, {0.2, 0.0}, {0.4, -0.2}}, arriving, SetClassification_Out, 0},
    };
    cases.insert(cases.end(), each.begin(), each.end());
  }
  Expect_Locations(scene, coedges, 0, cases);
}

// The 45-degree corner at the origin of the triangle (0, 0), (2, 0), (1, 1): a direction
// at 60 degrees lies ahead of both coedges and left of the leaving one only, which at a
// convex corner is not enough.
TEST(CurvedFaceSurfaceCurveLocator, SharpConvexCornerNeedsBothHalfPlanes)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {2.0, 0.0}, {1.0, 1.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 3);
  auto const at = [](double degrees) {
    double const a = degrees * Pi / 180.0;
    return std::vector<Vector2D>{{0.0, 0.0}, {0.5 * std::cos(a), 0.5 * std::sin(a)}};
  };
  std::vector<LocateCase> cases;
  for (bool arriving : {false, true})
  {
    std::vector<LocateCase> const each = {
      {"20 degrees", at(20.0), arriving, SetClassification_In, 0},
      {"60 degrees", at(60.0), arriving, SetClassification_Out, 0},
      {"200 degrees", at(200.0), arriving, SetClassification_Out, 0},
      {"300 degrees", at(300.0), arriving, SetClassification_Out, 0},
    };
    cases.insert(cases.end(), each.begin(), each.end());
  }
  Expect_Locations(scene, coedges, 0, cases);
}

// The inner corner (1, 1) of an L: the face covers three quadrants there, so every
// direction but the one into the notch is In; the located coedge is the one leaving the
// corner (3) unless the curve runs along the arriving one (2).
TEST(CurvedFaceSurfaceCurveLocator, ReflexCornerTakesAllButTheNotch)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 1.0}, {1.0, 2.0}, {0.0, 2.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3, 4, 5}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 6);
  std::vector<LocateCase> cases;
  for (bool arriving : {false, true})
  {
    std::vector<LocateCase> const each = {
      {"into the notch", {{1.0, 1.0}, {1.5, 1.5}}, arriving, SetClassification_Out, 3},
      {"diagonal into the face", {{1.0, 1.0}, {0.5, 0.5}}, arriving, SetClassification_In, 3},
      {"below the arriving coedge", {{1.0, 1.0}, {1.5, 0.5}}, arriving, SetClassification_In, 3},
      {"left of the leaving coedge", {{1.0, 1.0}, {0.5, 1.5}}, arriving, SetClassification_In, 3},
      {"along the arriving coedge", {{1.0, 1.0}, {1.5, 1.0}}, arriving, SetClassification_On, 2},
      {"along the leaving coedge", {{1.0, 1.0}, {1.0, 1.5}}, arriving, SetClassification_On, 3},
      {"tangent to the leaving coedge, bending into the notch",
       {{1.0, 1.0}, {1.0, 1.2}, {1.2, 1.4}}, arriving, SetClassification_Out, 3},
      {"tangent to the leaving coedge, bending into the face",
       {{1.0, 1.0}, {1.0, 1.2}, {0.8, 1.4}}, arriving, SetClassification_In, 3},
    };
    cases.insert(cases.end(), each.begin(), each.end());
  }
  Expect_Locations(scene, coedges, 3, cases);
}

// A sharp inner corner at (1, 1): the coedge arriving along -x from (3, 1) and the one
// leaving at 45 degrees towards (2, 2) leave the face only the 45-degree notch between
// them. A direction at 60 degrees lies ahead of both coedges and left of only the leaving
// one, which at a reflex corner is enough.
TEST(CurvedFaceSurfaceCurveLocator, SharpReflexCornerTakesEitherHalfPlane)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {3.0, 0.0}, {3.0, 1.0}, {1.0, 1.0}, {2.0, 2.0}, {0.0, 2.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3, 4, 5}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 6);
  auto const at = [](double degrees) {
    double const a = degrees * Pi / 180.0;
    return std::vector<Vector2D>{{1.0, 1.0}, {1.0 + 0.5 * std::cos(a), 1.0 + 0.5 * std::sin(a)}};
  };
  std::vector<LocateCase> cases;
  for (bool arriving : {false, true})
  {
    std::vector<LocateCase> const each = {
      {"60 degrees", at(60.0), arriving, SetClassification_In, 3},
      {"30 degrees, in the notch", at(30.0), arriving, SetClassification_Out, 3},
      {"100 degrees", at(100.0), arriving, SetClassification_In, 3},
      {"250 degrees", at(250.0), arriving, SetClassification_In, 3},
      {"350 degrees", at(350.0), arriving, SetClassification_In, 3},
    };
    cases.insert(cases.end(), each.begin(), each.end());
  }
  Expect_Locations(scene, coedges, 3, cases);
}

// The unit square as a face reversed against the plane (sense 1): its normal is -z, so
// its outer loop runs clockwise in (u, v), and at the corner (0, 0) between the coedge up
// the y axis (0) and the one arriving along -x (3) the face still lies in the quadrant.
TEST(CurvedFaceSurfaceCurveLocator, ReversedFaceTurnsTheNormal)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  std::vector<int> const corners = {0, 3, 2, 1};
  EntityList<RQ::CurvedEdge> edges;
  RQ::Array<unsigned char> senses;
  EntityList<RQ::SurfaceCurve> curves;
  for (size_t k = 0; k < corners.size(); k++)
  {
    int const i = corners[k];
    int const j = corners[(k + 1) % corners.size()];
    edges.Append(scene.EdgeBetween(i, j));
    senses.Append(i < j ? 0 : 1);
    curves.Append(scene.CurveBetween(i, j));
  }
  RQ::CurvedFace* face = nullptr;
  ASSERT_EQ(RQ::CurvedFace::Op_Create(scene.sheet, scene.plane, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &face, nullptr),
            Error::No_errors);
  RQ::CurvedLoop* loop = nullptr;
  EntityList<CurvedCoedge> coedges;
  ASSERT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &curves, nullptr, &senses, &loop, &coedges),
            Error::No_errors);
  ASSERT_EQ(coedges.Size(), 4);
  Expect_Locations(scene, coedges, 0,
                   {
                     {"diagonal inwards", {{0.0, 0.0}, {0.5, 0.5}}, false, SetClassification_In, 0},
                     {"diagonal outwards", {{0.0, 0.0}, {-0.5, -0.5}}, false, SetClassification_Out, 0},
                     {"below the arriving coedge", {{0.0, 0.0}, {0.5, -0.5}}, false, SetClassification_Out, 0},
                     {"left of the leaving coedge", {{0.0, 0.0}, {-0.5, 0.5}}, false, SetClassification_Out, 0},
                     {"along the arriving coedge", {{0.0, 0.0}, {0.5, 0.0}}, false, SetClassification_On, 3},
                   });

  // Half way up the y axis the face lies on the +x side of the coedge.
  FreeCurve const curve(scene.plane, {{0.0, 0.5}, {0.4, 0.7}});
  Side const side = SideTest(coedges[0], 0, curve.curve, Interval(0.0, 1.0), 0, 0.5, Vector3D(0.0, 0.5, 0.0), 1e-4);
  EXPECT_EQ(side.error, Error::No_errors);
  EXPECT_TRUE(side.onLeft);
  EXPECT_TRUE(side.sameDirection);
  EXPECT_FALSE(side.on);
}

// Two unit squares side by side share the vertex (1, 0): located in the left square, a
// direction into the right square is Out, because the right face's coedges there are not
// the left face's corner.
TEST(CurvedFaceSurfaceCurveLocator, CoedgesOfOtherFacesAtTheVertexAreIgnored)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {2.0, 0.0}, {2.0, 1.0}});
  EntityList<CurvedCoedge> left;
  EntityList<CurvedCoedge> right;
  scene.Face({0, 1, 2, 3}, false, &left);
  scene.Face({1, 4, 5, 2}, false, &right);
  ASSERT_EQ(left.Size(), 4);
  ASSERT_EQ(right.Size(), 4);
  Expect_Locations(scene, left, 1,
                   {
                     {"into the right square", {{1.0, 0.0}, {1.5, 0.5}}, false, SetClassification_Out, 1},
                     {"into the left square", {{1.0, 0.0}, {0.5, 0.5}}, false, SetClassification_In, 1},
                   });
  Expect_Locations(scene, right, 0,
                   {
                     {"into the right square", {{1.0, 0.0}, {1.5, 0.5}}, false, SetClassification_In, 0},
                     {"into the left square", {{1.0, 0.0}, {0.5, 0.5}}, false, SetClassification_Out, 0},
                   });
}

// The tip (1, 1) of a slit cut up from the bottom of the square [0, 2]^2: the face lies
// all around it, so every direction is In except down the slit, which is On, also for
// the slit's own curve.
TEST(CurvedFaceSurfaceCurveLocator, DanglingSlitEndIsInAllAroundButAlongTheSlit)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}, {1.0, 1.0}, {1.0, 0.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 5, 4, 5, 1, 2, 3}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 7);
  ASSERT_EQ(coedges[1]->Inquire_Edge(), coedges[2]->Inquire_Edge());
  std::vector<LocateCase> cases;
  for (bool arriving : {false, true})
  {
    std::vector<LocateCase> const each = {
      {"up", {{1.0, 1.0}, {1.0, 1.5}}, arriving, SetClassification_In, 2},
      {"right", {{1.0, 1.0}, {1.5, 1.0}}, arriving, SetClassification_In, 2},
      {"down beside the slit", {{1.0, 1.0}, {0.6, 0.5}}, arriving, SetClassification_In, 2},
      {"down and right beside the slit", {{1.0, 1.0}, {1.4, 0.5}}, arriving, SetClassification_In, 2},
      {"down the slit", {{1.0, 1.0}, {1.0, 0.5}}, arriving, SetClassification_On, 2},
    };
    cases.insert(cases.end(), each.begin(), each.end());
  }
  Expect_Locations(scene, coedges, 2, cases);

  unsigned char sense = 1;
  RQ::SurfaceCurve const* const slit = coedges[2]->Inquire_SurfaceCurve(&sense);
  ASSERT_NE(slit, nullptr);
  ASSERT_EQ(sense, 0);
  Interval const interval(0.0, 1.0);
  CurvedCoedge* out = nullptr;
  SetClassification classification = SetClassification_Out;
  EXPECT_EQ(CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(coedges[2], slit, &interval, 0,
                                                                                   &out, &classification),
            Error::No_errors);
  EXPECT_EQ(classification, SetClassification_On);
  EXPECT_EQ(out, coedges[2]);
}

// A loop that runs out to (3, 1) and straight back along the same line to (2.5, 1): the
// two coedges at the spike's point leave it along one line, which no curve can be
// located between. The coedge back runs against its curve, so the logged tangent is the
// reversed derivative.
TEST(CurvedFaceSurfaceCurveLocator, CollinearConsecutiveCoedgesAreAZeroWidthSpike)
{
  CurvedPlaneFaces scene(
    {{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {2.5, 1.0}, {3.0, 1.0}, {2.0, 2.0}, {0.0, 2.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 4, 3, 5, 6}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 7);
  CurvedCoedge const* const back = coedges[3];
  unsigned char sense = 0;
  RQ::SurfaceCurve const* const backCurve = back->Inquire_SurfaceCurve(&sense);
  ASSERT_NE(backCurve, nullptr);
  ASSERT_EQ(sense, 1);
  Vector3D at, tangent;
  ASSERT_EQ(backCurve->Evaluate_Derivative(1.0, at, tangent), Error::No_errors);
  tangent *= -1.0;

  FreeCurve const curve(scene.plane, {{3.0, 1.0}, {3.0, 1.5}});
  Interval const interval(0.0, 1.0);
  RQTest::RecordingErrorHandler log;
  CurvedCoedge* out = nullptr;
  SetClassification classification = SetClassification_In;
  EXPECT_EQ(CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(back, curve.curve, &interval, 0,
                                                                                   &out, &classification),
            Error::Overlapping_coedges);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 3u);
  std::string const first = errors[0];
  std::string const head = "OrientedSurfaceCurve_Compute_BetweenCoedges:  CurvedCoedge ";
  std::string const tail = " forms zero-width spike with its predecessor!\n";
  ASSERT_GT(first.size(), head.size() + tail.size());
  EXPECT_EQ(first.substr(0, head.size()), head);
  EXPECT_EQ(first.substr(first.size() - tail.size()), tail);
  EXPECT_EQ(errors[1], std::string("     :  Point = ") + Vector3D(3.0, 1.0, 0.0).ToCharString().ConstData() + "\n");
  EXPECT_EQ(errors[2], std::string("     :  Tangent = ") + tangent.ToCharString().ConstData() + "\n");
  EXPECT_LT(tangent.X(), 0.0);
}

// Coedges without surface curves cannot be tested: 3077 from both operations, the
// location leaving its outputs at Out and the given coedge.
TEST(CurvedFaceSurfaceCurveLocator, CoedgeWithoutSurfaceCurveIsMissingGeometry)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  EntityList<CurvedCoedge> coedges;
  scene.Face({0, 1, 2, 3}, true, &coedges);
  ASSERT_EQ(coedges.Size(), 4);
  FreeCurve const curve(scene.plane, {{0.0, 0.0}, {0.5, 0.5}});
  Side const side =
    SideTest(coedges[0], 0, curve.curve, Interval(0.0, 1.0), 0, 0.5, Vector3D(0.5, 0.0, 0.0), 1e-4);
  EXPECT_EQ(side.error, Error::Missing_geometry);
  EXPECT_FALSE(side.onLeft);
  EXPECT_FALSE(side.sameDirection);
  EXPECT_FALSE(side.on);

  Interval const interval(0.0, 1.0);
  CurvedCoedge* out = nullptr;
  SetClassification classification = SetClassification_In;
  EXPECT_EQ(CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(coedges[0], curve.curve, &interval,
                                                                                   0, &out, &classification),
            Error::Missing_geometry);
  EXPECT_EQ(classification, SetClassification_Out);
  EXPECT_EQ(out, coedges[0]);
}
