// The face point classifier: parity of ray crossings against outer loops and holes, the
// recast of rays that meet a vertex, crossings at the ray's origin, whole-period shifts on
// periodic surfaces and their order, and the failures; reached through
// CurvedFace::Classify_SurfaceParameter where the face's own road is meant.
#include "rq/operations/CurvedFacePointClassifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "rq/base/Frame.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedLoop;
using RQ::EntityList;
using RQ::Error;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::SetClassification_In;
using RQ::SetClassification_Out;
using RQ::Vector2D;
using RQTest::CurvedParameterFaceScene;

namespace
{

// The classifier's first ray direction.
Vector2D const FirstRay(-std::sin(0.1), std::cos(0.1));

// The plane z = 0 with (u,v) = (x,y).
RQ::Surface* New_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 0.0, 1.0), RQ::Vector3D(1.0, 0.0, 0.0),
                              &plane),
            Error::No_errors);
  return plane;
}

RQ::Surface* New_Cylinder()
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  return cylinder;
}

RQ::Surface* New_Torus()
{
  RQ::Torus* torus = nullptr;
  EXPECT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
  return torus;
}

// The length of the surface's period in u or v (its parameters may be in degrees).
double Period(RQ::Surface const* surface, unsigned char dir)
{
  RQ::Interval period;
  EXPECT_TRUE(surface->Inquire_Periodic(dir, &period));
  return period.Width();
}

// The rectangle's corners, counter-clockwise (an outer loop) or clockwise (a hole).
std::vector<Vector2D> Rectangle(double u0, double v0, double u1, double v1, bool counterClockwise)
{
  std::vector<Vector2D> corners{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  if (!counterClockwise)
    corners = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  return corners;
}

Vector2D Along(Vector2D const& origin, Vector2D const& direction, double t)
{
  return Vector2D(origin[0] + t * direction[0], origin[1] + t * direction[1]);
}

struct Answer
{
  Error error;
  SetClassification result;
  Vector2D shift;
};

// The face's own classification, its outputs primed with values it must overwrite.
Answer Classify(RQ::CurvedFace const* face, Vector2D const& uv, EntityList<CurvedLoop> const* loops)
{
  Answer answer{Error::No_errors, RQ::SetClassification_On, Vector2D(9.0, 9.0)};
  answer.error = face->Classify_SurfaceParameter(uv, loops, &answer.result, &answer.shift);
  return answer;
}

std::string Name(SetClassification c)
{
  return c == SetClassification_In ? "In" : c == SetClassification_Out ? "Out" : "On";
}

TEST(CurvedFacePointClassifier, SquareWithHoleClassifiesAgainstAllOrTheListedLoops)
{
  CurvedParameterFaceScene scene(New_Plane());
  CurvedLoop* const outer = scene.Add_Loop(Rectangle(0.0, 0.0, 4.0, 4.0, true), true);
  CurvedLoop* const hole = scene.Add_Loop(Rectangle(1.0, 1.0, 3.0, 3.0, false), false);
  ASSERT_TRUE(outer && hole);
  EntityList<CurvedLoop> outerOnly;
  outerOnly.Append(outer);
  EntityList<CurvedLoop> holeOnly;
  holeOnly.Append(hole);
  EntityList<CurvedLoop> none;
  EntityList<CurvedLoop> withNull;
  withNull.Append(nullptr);
  withNull.Append(hole);

  struct Case
  {
    char const* what;
    Vector2D uv;
    EntityList<CurvedLoop> const* loops;
    SetClassification expected;
  };
  std::vector<Case> const cases{
    {"in the hole", {2.0, 2.0}, nullptr, SetClassification_Out},
    {"between hole and boundary", {0.5, 2.0}, nullptr, SetClassification_In},
    {"corner band", {3.5, 3.5}, nullptr, SetClassification_In},
    {"beyond the boundary", {5.0, 2.0}, nullptr, SetClassification_Out},
    {"below and left", {-1.0, -1.0}, nullptr, SetClassification_Out},
    {"in the hole, outer loop only", {2.0, 2.0}, &outerOnly, SetClassification_In},
    {"beyond, hole only", {5.0, 2.0}, &holeOnly, SetClassification_In},
    {"in the hole, hole only", {2.0, 2.0}, &holeOnly, SetClassification_Out},
    {"beyond, empty list", {5.0, 2.0}, &none, SetClassification_In},
    {"in the hole, null entry then hole", {2.0, 2.0}, &withNull, SetClassification_Out},
    {"beyond, null entry then hole", {5.0, 2.0}, &withNull, SetClassification_In},
  };
  for (Case const& c : cases)
  {
    Answer const answer = Classify(scene.face, c.uv, c.loops);
    EXPECT_EQ(answer.error, Error::No_errors) << c.what;
    EXPECT_EQ(Name(answer.result), Name(c.expected)) << c.what;
    EXPECT_EQ(answer.shift[0], 0.0) << c.what;
    EXPECT_EQ(answer.shift[1], 0.0) << c.what;
  }

  // The face's loop classification rests on the same road: the hole lies inside the
  // outer loop.
  SetClassification placed = RQ::SetClassification_On;
  EXPECT_EQ(scene.face->Classify_Loop_Parametrically(hole, &outerOnly, &placed, nullptr), Error::No_errors);
  EXPECT_EQ(Name(placed), "In");
}

// The face's check classifies each hole's start against the loops whose boxes hold it
// only: on random plates (seed 166) of holes, apart in cells of a grid or drawn anywhere
// (some beyond the boundary, some inside or across others), it answers and logs what checking every loop against all the face's
// other loops does.
TEST(CurvedFacePointClassifier, FaceCheckOfManyHolesAgreesWithEachLoopsOwnCheck)
{
  std::mt19937 random(166);
  std::uniform_real_distribution<double> corner(-1.0, 11.0), size(0.2, 3.0), inset(0.05, 0.3);
  int failed = 0, passed = 0;
  for (int trial = 0; trial < 24; trial++)
  {
    SCOPED_TRACE("trial " + std::to_string(trial));
    CurvedParameterFaceScene scene(New_Plane());
    ASSERT_NE(scene.Add_Loop(Rectangle(0.0, 0.0, 10.0, 10.0, true), true), nullptr);
    std::vector<std::array<double, 4>> holes;
    for (int k = 0; k < 12; k++)
    {
      std::array<double, 4> h;
      if (trial % 2 == 0)
      {
        // Even trials: one hole in each of 12 cells of 2.5 x 3.3, apart from the others.
        double const u = 2.5 * (k % 4), v = 10.0 / 3.0 * (k / 4);
        h = {u + inset(random), v + inset(random), u + 2.5 - inset(random), v + 10.0 / 3.0 - inset(random)};
      }
      else if (!holes.empty() && random() % 4 == 0)
      {
        // Inside an earlier hole.
        std::array<double, 4> const& around = holes[random() % holes.size()];
        double const du = inset(random) * (around[2] - around[0]), dv = inset(random) * (around[3] - around[1]);
        h = {around[0] + du, around[1] + dv, around[2] - du, around[3] - dv};
      }
      else
      {
        double const u = corner(random), v = corner(random);
        h = {u, v, u + size(random), v + size(random)};
      }
      holes.push_back(h);
      ASSERT_NE(scene.Add_Loop(Rectangle(h[0], h[1], h[2], h[3], false), false), nullptr);
    }

    EntityList<RQ::Loop> loops;
    scene.face->Inquire_Loops(&loops, nullptr);
    Error expected = Error::No_errors;
    std::vector<std::string> expectedTexts;
    {
      RQTest::RecordingErrorHandler recorder;
      for (RQ::Loop* loop : loops)
      {
        Error const checked = loop->Check_Integrity(0, nullptr);
        if (checked != Error::No_errors)
          expected = checked;
      }
      expectedTexts = recorder.Texts("error");
    }
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(scene.face->Check_Integrity(0, nullptr), expected);
    EXPECT_EQ(recorder.Texts("error"), expectedTexts);
    (expected == Error::No_errors ? passed : failed)++;
  }
  // The table holds faces of both kinds.
  EXPECT_GT(failed, 0);
  EXPECT_GT(passed, 0);
}

TEST(CurvedFacePointClassifier, FaceWithoutOuterLoopOrWithoutLoops)
{
  CurvedParameterFaceScene flagged(New_Plane());
  CurvedLoop* const loop = flagged.Add_Loop(Rectangle(0.0, 0.0, 4.0, 4.0, false), false);
  ASSERT_NE(loop, nullptr);
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Outer;
  loop->Inquire_TopologicalType(&type);
  ASSERT_EQ(type, RQ::Loop::TopolType_Inner); // the face carries the no-outer-loop flag

  CurvedParameterFaceScene bare(New_Plane());

  struct Case
  {
    char const* what;
    RQ::CurvedFace const* face;
    Vector2D uv;
    SetClassification expected;
  };
  std::vector<Case> const cases{
    {"inside the only loop, which is a hole", flagged.face, {2.0, 2.0}, SetClassification_Out},
    {"outside every loop", flagged.face, {5.0, 5.0}, SetClassification_In},
    {"no loops, origin", bare.face, {0.0, 0.0}, SetClassification_In},
    {"no loops, far away", bare.face, {1e3, -7.0}, SetClassification_In},
  };
  for (Case const& c : cases)
  {
    Answer const answer = Classify(c.face, c.uv, nullptr);
    EXPECT_EQ(answer.error, Error::No_errors) << c.what;
    EXPECT_EQ(Name(answer.result), Name(c.expected)) << c.what;
  }
}

TEST(CurvedFacePointClassifier, RayThroughAVertexIsRecastAndKeepsTheRightAnswer)
{
  Vector2D const origin(0.0, 0.0);
  Vector2D const recast(std::cos(1.7) * FirstRay[0] - std::sin(1.7) * FirstRay[1],
                        std::sin(1.7) * FirstRay[0] + std::cos(1.7) * FirstRay[1]);

  // A triangle whose corner the first ray only touches, from outside: the two coedges
  // meeting there give one crossing, odd parity, until the ray is turned away.
  {
    CurvedParameterFaceScene scene(New_Plane());
    Vector2D const w = Along(origin, FirstRay, 3.0);
    CurvedLoop* const loop =
      scene.Add_Loop({w, Vector2D(w[0] + 2.0, w[1] - 1.0), Vector2D(w[0] + 2.0, w[1] + 1.0)}, true);
    ASSERT_NE(loop, nullptr);
    RQ::Array<IsectProjPoint> hits;
    bool ambiguous = false;
    EXPECT_TRUE(CurvedFacePointClassifier::Loop_Intersect_Ray(loop, origin, FirstRay, hits, &ambiguous));
    EXPECT_TRUE(ambiguous);
    ASSERT_EQ(hits.Size(), 1);
    EXPECT_NEAR(hits[0].end2.s[0], 3.0, 1e-9);

    EXPECT_FALSE(CurvedFacePointClassifier::Loop_Intersect_Ray(loop, origin, recast, hits, &ambiguous));
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(hits.Size(), 0);
    EXPECT_EQ(Name(CurvedFacePointClassifier::Loop_Classify_SurfaceParameter(loop, origin)), "Out");
  }

  // A polygon whose top corner the first ray crosses from inside: still inside.
  {
    CurvedParameterFaceScene scene(New_Plane());
    Vector2D const v = Along(origin, FirstRay, 2.0);
    CurvedLoop* const loop = scene.Add_Loop({{-2.0, -1.0}, {2.0, -1.0}, {2.0, 2.0}, v, {-2.0, 2.0}}, true);
    ASSERT_NE(loop, nullptr);
    RQ::Array<IsectProjPoint> hits;
    bool ambiguous = false;
    CurvedFacePointClassifier::Loop_Intersect_Ray(loop, origin, FirstRay, hits, &ambiguous);
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(Name(CurvedFacePointClassifier::Loop_Classify_SurfaceParameter(loop, origin)), "In");
    EXPECT_EQ(Name(Classify(scene.face, origin, nullptr).result), "In");
  }
}

TEST(CurvedFacePointClassifier, RayThroughTheStartVertexDropsTheLastCrossing)
{
  // The loop starts at W on the first ray; the ray enters through the bottom side and
  // leaves through W, which the loop reaches again at its end.
  CurvedParameterFaceScene scene(New_Plane());
  Vector2D const origin(0.0, 0.0);
  Vector2D const w = Along(origin, FirstRay, 3.0);
  CurvedLoop* const loop = scene.Add_Loop({w, {-2.0, 3.0}, {-2.0, 1.0}, {2.0, 1.0}, {2.0, 3.0}}, true);
  ASSERT_NE(loop, nullptr);

  RQ::Array<IsectProjPoint> hits;
  bool ambiguous = false;
  EXPECT_TRUE(CurvedFacePointClassifier::Loop_Intersect_Ray(loop, origin, FirstRay, hits, &ambiguous));
  EXPECT_TRUE(ambiguous);
  ASSERT_EQ(hits.Size(), 2);
  // In the loop's order: W first, then the bottom side; W's repeat at the end is gone.
  EXPECT_NEAR(hits[0].end2.s[0], 3.0, 1e-9);
  EXPECT_NEAR(hits[0].end1.P[0], w[0], 1e-9);
  EXPECT_NEAR(hits[0].end1.P[1], w[1], 1e-9);
  EXPECT_NEAR(hits[1].end2.s[0], 1.0 / FirstRay[1], 1e-9);
  EXPECT_NEAR(hits[1].end1.P[1], 1.0, 1e-9);
  EXPECT_EQ(Name(CurvedFacePointClassifier::Loop_Classify_SurfaceParameter(loop, origin)), "Out");
}

TEST(CurvedFacePointClassifier, CrossingAtTheRayOriginCountsOneBehindItDoesNot)
{
  // The square's top side runs along v = 0 through the origin.
  CurvedParameterFaceScene scene(New_Plane());
  CurvedLoop* const loop = scene.Add_Loop(Rectangle(-2.0, -4.0, 2.0, 0.0, true), true);
  ASSERT_NE(loop, nullptr);

  RQ::Array<IsectProjPoint> hits;
  bool ambiguous = true;
  EXPECT_TRUE(CurvedFacePointClassifier::Loop_Intersect_Ray(loop, Vector2D(0.0, 0.0), FirstRay, hits, &ambiguous));
  EXPECT_FALSE(ambiguous);
  ASSERT_EQ(hits.Size(), 1);
  EXPECT_EQ(hits[0].end2.s[0], 0.0);

  struct Case
  {
    Vector2D uv;
    SetClassification expected;
  };
  std::vector<Case> const cases{
    {{0.0, 0.0}, SetClassification_In},
    {{0.0, 1e-3}, SetClassification_Out},
    {{0.0, -1e-3}, SetClassification_In},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Name(Classify(scene.face, c.uv, nullptr).result), Name(c.expected)) << c.uv[1];
}

TEST(CurvedFacePointClassifier, CylinderPointOnePeriodAwayIsInsideWithItsShift)
{
  CurvedParameterFaceScene scene(New_Cylinder());
  ASSERT_NE(scene.Add_Loop(Rectangle(1.0, 0.0, 2.0, 1.0, true), true), nullptr);
  double const period = Period(scene.face->Inquire_Surface(nullptr), 0);

  struct Case
  {
    Vector2D uv;
    SetClassification expected;
    double shiftU;
  };
  std::vector<Case> const cases{
    {{1.5, 0.5}, SetClassification_In, 0.0},
    {{1.5 - period, 0.5}, SetClassification_In, period},
    {{1.5 + period, 0.5}, SetClassification_In, -period},
    {{3.0, 0.5}, SetClassification_Out, 0.0},
    {{3.0 - period, 0.5}, SetClassification_Out, 0.0},
    {{1.5 - period, 2.0}, SetClassification_Out, 0.0},
  };
  for (Case const& c : cases)
  {
    Answer const answer = Classify(scene.face, c.uv, nullptr);
    EXPECT_EQ(answer.error, Error::No_errors) << c.uv[0];
    EXPECT_EQ(Name(answer.result), Name(c.expected)) << c.uv[0];
    EXPECT_NEAR(answer.shift[0], c.shiftU, 1e-12) << c.uv[0];
    EXPECT_EQ(answer.shift[1], 0.0) << c.uv[0];
  }
}

TEST(CurvedFacePointClassifier, DoublyPeriodicShiftsAreTriedUOuterVInnerAscending)
{
  // On a torus (the same period a both ways), seen from P = (1, 1): the face's box lets the u
  // count run over -1..0 and the v count over -1..1. The loop holds P's copies at the
  // counts (-1, 0), (-1, 1) and (0, -1) and none of (-1, -1), (0, 0) and (0, 1), so each
  // other order of trying them would find another shift first.
  CurvedParameterFaceScene scene(New_Torus());
  double const a = Period(scene.face->Inquire_Surface(nullptr), 0);
  ASSERT_EQ(Period(scene.face->Inquire_Surface(nullptr), 1), a);
  std::vector<Vector2D> const corners{{0.0, -a},     {2.0, -a},   {2.0, 2.0 - a}, {2.0 - a, 2.2},
                                      {2.0 - a, a + 2.0}, {-a, a + 2.0}, {-a, 0.2}};
  CurvedLoop* const loop = scene.Add_Loop(corners, true);
  ASSERT_NE(loop, nullptr);
  Vector2D const p(1.0, 1.0);

  struct Copy
  {
    int i;
    int j;
    SetClassification expected;
  };
  std::vector<Copy> const copies{
    {-1, -1, SetClassification_Out}, {-1, 0, SetClassification_In}, {-1, 1, SetClassification_In},
    {0, -1, SetClassification_In},   {0, 0, SetClassification_Out},  {0, 1, SetClassification_Out},
  };
  for (Copy const& c : copies)
  {
    SetClassification result = RQ::SetClassification_On;
    EXPECT_EQ(CurvedFacePointClassifier::Loops_Classify_SurfaceParameter(
                scene.face, Vector2D(p[0] + c.i * a, p[1] + c.j * a), nullptr, &result),
              Error::No_errors);
    EXPECT_EQ(Name(result), Name(c.expected)) << c.i << ", " << c.j;
  }

  Answer const answer = Classify(scene.face, p, nullptr);
  EXPECT_EQ(answer.error, Error::No_errors);
  EXPECT_EQ(Name(answer.result), "In");
  EXPECT_NEAR(answer.shift[0], -a, 1e-12);
  EXPECT_EQ(answer.shift[1], 0.0);
}

TEST(CurvedFacePointClassifier, FailuresLeaveThePointOutsideWithoutShift)
{
  // A face without surface: 3077 from both face-level operations.
  CurvedParameterFaceScene bare(nullptr);
  SetClassification result = SetClassification_In;
  Vector2D shift(9.0, 9.0);
  EXPECT_EQ(CurvedFacePointClassifier::Face_Classify_SurfaceParameter(bare.face, Vector2D(0.0, 0.0), nullptr, &result,
                                                                      &shift),
            Error::Missing_geometry);
  EXPECT_EQ(Name(result), "Out");
  EXPECT_EQ(shift[0], 0.0);
  EXPECT_EQ(shift[1], 0.0);
  result = SetClassification_In;
  shift = Vector2D(9.0, 9.0);
  EXPECT_EQ(CurvedFacePointClassifier::Face_Classify_PeriodicSurfaceParameter(bare.face, Vector2D(0.0, 0.0), nullptr,
                                                                              &result, &shift),
            Error::Missing_geometry);
  EXPECT_EQ(Name(result), "Out");
  EXPECT_EQ(shift[0], 0.0);
  EXPECT_EQ(shift[1], 0.0);

  // A cylinder face whose first loop is singular has no (u,v) box: its error comes back.
  CurvedParameterFaceScene singular(New_Cylinder());
  ASSERT_NE(singular.Add_SingularLoop(Vector2D(1.0, 0.5)), nullptr);
  Answer const answer = Classify(singular.face, Vector2D(1.0, 0.5), nullptr);
  EXPECT_EQ(answer.error, Error::Singular_loop);
  EXPECT_EQ(Name(answer.result), "Out");
  EXPECT_EQ(answer.shift[0], 0.0);
  EXPECT_EQ(answer.shift[1], 0.0);
}

TEST(CurvedFacePointClassifier, CoedgeWithoutSurfaceCurveEndsTheCastQuietly)
{
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<RQ::CurvedCoedge> coedges;
  CurvedLoop* const loop = scene.Add_Loop(Rectangle(0.0, 0.0, 4.0, 4.0, true), true, &coedges);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(coedges[2]->Detach_SurfaceCurve(), Error::No_errors); // the top side

  // From below, the ray crosses the bottom side, then meets the unbound top coedge.
  RQ::Array<IsectProjPoint> hits;
  bool ambiguous = true;
  EXPECT_FALSE(CurvedFacePointClassifier::Loop_Intersect_Ray(loop, Vector2D(2.0, -1.0), FirstRay, hits, &ambiguous));
  EXPECT_FALSE(ambiguous);
  ASSERT_EQ(hits.Size(), 1);
  EXPECT_NEAR(hits[0].end1.P[1], 0.0, 1e-9);
  Answer const answer = Classify(scene.face, Vector2D(2.0, -1.0), nullptr);
  EXPECT_EQ(answer.error, Error::No_errors);
}

} // namespace
