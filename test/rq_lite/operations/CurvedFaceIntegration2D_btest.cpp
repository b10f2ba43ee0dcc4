// Tests of the face and loop integration: (u,v) loop areas and their orientation, face
// areas, volume contributions and mass properties, and the curved topology that uses
// them through the operations table.
#include "rq/operations/CurvedFaceIntegration2D.h"
#include "rq/operations/CurvedLoopIntegration2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "MassPropertiesExpectations.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/object/ChangeEvent.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace
{

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::EntityList;
using RQ::Error;
using RQ::MassProperties;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;

// The plane z = 0 with (u,v) = (x,y).
RQ::Surface* New_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

RQ::Surface* New_Cylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), radius, &cylinder), Error::No_errors);
  return cylinder;
}

double Period(RQ::Surface const* surface)
{
  RQ::Interval period;
  EXPECT_TRUE(surface->Inquire_Periodic(0, &period));
  return period.Width();
}

std::vector<Vector2D> Rectangle(double u0, double v0, double u1, double v1, bool counterClockwise)
{
  if (counterClockwise)
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  return {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
}

struct LoopArea
{
  Error error = Error::General_unknown;
  bool zero = true;
  bool none = true;
  double area = -99.0;
};

LoopArea Area2D(CurvedLoop const* loop)
{
  LoopArea a;
  a.error = CurvedLoopIntegration2D::Compute_Area2D(loop, &a.zero, &a.none, &a.area);
  return a;
}

class CurvedFaceIntegration2DTest : public ::testing::Test
{
protected:
  void SetUp() override { OperationsServices::Install(); }
};

// ---- loop areas ------------------------------------------------------------------------

TEST_F(CurvedFaceIntegration2DTest, UnitSquareLoopAreaIsSignedByDirectionAndFaceSense)
{
  struct Case
  {
    bool counterClockwise;
    unsigned char sense;
    double area;
  };
  std::vector<Case> const cases{{true, 0, 1.0}, {true, 1, -1.0}, {false, 0, -1.0}, {false, 1, 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.counterClockwise) + " sense " + std::to_string(c.sense));
    CurvedParameterFaceScene scene(New_Plane());
    CurvedLoop* const loop = scene.Add_Loop(Rectangle(2.0, 1.0, 3.0, 2.0, c.counterClockwise), true);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(scene.face->Attach_Surface(scene.face->Inquire_Surface(nullptr), c.sense), Error::No_errors);
    LoopArea const a = Area2D(loop);
    EXPECT_EQ(a.error, Error::No_errors);
    EXPECT_NEAR(a.area, c.area, 1e-9);
    EXPECT_FALSE(a.zero);
    EXPECT_FALSE(a.none);
    // The loop's orientation reads the same area through the table.
    bool ccw = false, zero = true, open = true;
    EXPECT_EQ(loop->Compute_Orientation(&ccw, &zero, &open), Error::No_errors);
    EXPECT_EQ(ccw, c.area > 0.0);
    EXPECT_FALSE(zero);
    EXPECT_FALSE(open);
  }
}

TEST_F(CurvedFaceIntegration2DTest, AreaIsMeasuredAgainWhenWhatItRestsOnChanges)
{
  // The unit square over [2, 3] x [1, 2], counter-clockwise: area 1, kept once measured.
  struct Case
  {
    char const* name;
    void (*change)(CurvedParameterFaceScene&, CurvedLoop*, EntityList<CurvedCoedge> const&);
    double area;
  };
  std::vector<Case> const cases{
    // The top side's parameter-space B-spline moved up by 0.5 in place, its change
    // announced as an edit does: the gaps to the sides close straight.
    {"a side's curve edited",
     [](CurvedParameterFaceScene& scene, CurvedLoop*, EntityList<CurvedCoedge> const& coedges) {
       RQ::BSplineCurve* const pspace = const_cast<RQ::BSplineCurve*>(
         coedges[2]->Inquire_SurfaceCurve(nullptr)->Inquire_PSpaceBSplineCurve(scene.face->Inquire_Surface(nullptr)));
       ASSERT_NE(pspace, nullptr);
       RQ::BSpline& data = pspace->bsplineData;
       for (int i = 0; i < data.numControlPoints[0]; i++)
         data.controlPoints[i * data.cpStride[0] + 1] += 0.5;
       data.Reset_ExtentBox();
       ASSERT_EQ(RQ::ChangeEvent(pspace).Broadcast(), Error::No_errors);
     },
     1.5},
    {"the face turned over",
     [](CurvedParameterFaceScene& scene, CurvedLoop*, EntityList<CurvedCoedge> const&) {
       ASSERT_EQ(scene.face->Attach_Surface(scene.face->Inquire_Surface(nullptr), 1), Error::No_errors);
     },
     -1.0},
    {"the loop reversed",
     [](CurvedParameterFaceScene&, CurvedLoop* loop, EntityList<CurvedCoedge> const&) {
       ASSERT_EQ(loop->Op_Reverse_Orientation(), Error::No_errors);
     },
     -1.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(Rectangle(2.0, 1.0, 3.0, 2.0, true), true, &coedges);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(coedges.Size(), 4);
    EXPECT_NEAR(Area2D(loop).area, 1.0, 1e-9);
    EXPECT_NEAR(Area2D(loop).area, 1.0, 1e-9);
    c.change(scene, loop, coedges);
    LoopArea const after = Area2D(loop);
    EXPECT_EQ(after.error, Error::No_errors);
    EXPECT_NEAR(after.area, c.area, 1e-9);
    // The loop's check reads its orientation from the same area.
    bool ccw = false, zero = true, open = true;
    EXPECT_EQ(loop->Compute_Orientation(&ccw, &zero, &open), Error::No_errors);
    EXPECT_EQ(ccw, c.area > 0.0);
  }
}

TEST_F(CurvedFaceIntegration2DTest, GapsBetweenCurvesAreClosedAndFlatLoopsAreNearZero)
{
  // A triangle whose middle side is drawn short of its end: the gap closes straight.
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<CurvedCoedge> coedges;
  CurvedLoop* const loop = scene.Add_Loop({{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}}, true, &coedges);
  ASSERT_NE(loop, nullptr);
  RQ::PSpaceCurve* shortSide = nullptr;
  RQ::Surface const* const plane = scene.face->Inquire_Surface(nullptr);
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(plane, Vector2D(2.0, 0.0), Vector2D(1.0, 1.0), &shortSide),
            Error::No_errors);
  ASSERT_EQ(coedges[1]->Attach_SurfaceCurve(shortSide, 0, nullptr), Error::No_errors);
  LoopArea const a = Area2D(loop);
  EXPECT_EQ(a.error, Error::No_errors);
  EXPECT_NEAR(a.area, 2.0, 1e-9);

  CurvedParameterFaceScene flat(New_Plane());
  CurvedLoop* const sliver = flat.Add_Loop({{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}}, true);
  ASSERT_NE(sliver, nullptr);
  LoopArea const b = Area2D(sliver);
  EXPECT_EQ(b.error, Error::No_errors);
  EXPECT_NEAR(b.area, 0.0, 1e-16);
  EXPECT_TRUE(b.zero);
  EXPECT_FALSE(b.none);
}

TEST_F(CurvedFaceIntegration2DTest, DanglingPairsSetTheNoAreaFlag)
{
  CurvedParameterFaceScene scene(New_Plane());
  CurvedLoop* const loop = scene.Add_SingularLoop(Vector2D(1.0, 1.0));
  ASSERT_NE(loop, nullptr);
  RQ::PSpaceCurve* spur = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(scene.face->Inquire_Surface(nullptr), Vector2D(1.0, 1.0),
                                           Vector2D(2.0, 1.5), &spur),
            Error::No_errors);
  RQ::Interval const range(0.0, 1.0);
  RQ::CurvedEdge* edge = nullptr;
  RQ::CurvedVertex* vertex = nullptr;
  ASSERT_EQ(loop->Euler_Make_EdgeAndVertex(nullptr, spur, &range, 0, Vector3D(2.0, 1.5, 0.0), &edge, &vertex),
            Error::No_errors);
  int count = 0;
  loop->Inquire_Coedges(static_cast<EntityList<CurvedCoedge>*>(nullptr), &count);
  ASSERT_EQ(count, 2);
  LoopArea const a = Area2D(loop);
  EXPECT_EQ(a.error, Error::No_errors);
  EXPECT_TRUE(a.none);
  EXPECT_FALSE(a.zero);
  EXPECT_EQ(a.area, 0.0);
}

TEST_F(CurvedFaceIntegration2DTest, LoopAcrossACylinderSeamIsRefused)
{
  CurvedParameterFaceScene scene(New_Cylinder(1.0));
  RQ::Surface const* const cylinder = scene.face->Inquire_Surface(nullptr);
  double const period = Period(cylinder);
  EntityList<CurvedCoedge> coedges;
  CurvedLoop* const loop = scene.Add_Loop(Rectangle(-0.5, 0.0, 0.5, 1.0, true), true, &coedges);
  ASSERT_NE(loop, nullptr);
  // The right side drawn one period on: its ends jump by a period from their neighbours.
  RQ::PSpaceCurve* shifted = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(cylinder, Vector2D(0.5 + period, 0.0), Vector2D(0.5 + period, 1.0),
                                           &shifted),
            Error::No_errors);
  ASSERT_EQ(coedges[1]->Attach_SurfaceCurve(shifted, 0, nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler recorder;
  LoopArea const a = Area2D(loop);
  EXPECT_EQ(a.error, Error::Loop_crosses_seam);
  EXPECT_EQ(a.area, 0.0);
  EXPECT_FALSE(a.none);
  EXPECT_EQ(recorder.Texts("error"),
            std::vector<std::string>{"CurvedLoopIntegration2D::Compute_Area2D:  CurvedLoop crosses seam and is not "
                                     "oriented!\n"});
}

// ---- face areas and volumes ------------------------------------------------------------

double FaceArea(CurvedFace const* face, unsigned char reverse, Error* error)
{
  MassProperties result;
  *error = CurvedFaceIntegration2D::ProcessFace(face, 1.0, MassProperties::Area, true, nullptr, reverse, 1e-8, true,
                                                &result);
  return result.area;
}

TEST_F(CurvedFaceIntegration2DTest, PlanarFaceAreasWithAndWithoutReversal)
{
  struct Case
  {
    char const* name;
    std::vector<std::vector<Vector2D>> loops; // the first is the outer loop
    unsigned char sense;
    double area;
  };
  // A face of sense 1 runs its outer loop clockwise in (u,v).
  std::vector<Case> const cases{
    {"2 x 3", {Rectangle(1.0, -1.0, 3.0, 2.0, true)}, 0, 6.0},
    {"2 x 3 reversed face", {Rectangle(1.0, -1.0, 3.0, 2.0, false)}, 1, 6.0},
    {"with a hole", {Rectangle(0.0, 0.0, 4.0, 3.0, true), Rectangle(1.0, 1.0, 3.0, 2.0, false)}, 0, 10.0},
    {"triangle", {{{0.0, 0.0}, {3.0, 0.0}, {0.0, 1.0}}}, 0, 1.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedParameterFaceScene scene(New_Plane());
    for (size_t i = 0; i < c.loops.size(); i++)
      ASSERT_NE(scene.Add_Loop(c.loops[i], i == 0), nullptr);
    ASSERT_EQ(scene.face->Attach_Surface(scene.face->Inquire_Surface(nullptr), c.sense), Error::No_errors);
    for (unsigned char reverse : {0, 1})
    {
      Error error = Error::General_unknown;
      EXPECT_NEAR(FaceArea(scene.face, reverse, &error), c.area, 1e-9) << int(reverse);
      EXPECT_EQ(error, Error::No_errors);
    }
    double area = -1.0;
    EXPECT_EQ(scene.face->Compute_Area(1e-8, true, &area), Error::No_errors);
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_EQ(scene.sheet->Compute_Area(1e-8, true, &area), Error::No_errors);
    EXPECT_NEAR(area, c.area, 1e-9);
  }
}

TEST_F(CurvedFaceIntegration2DTest, VolumeContributionChangesSignWithReversal)
{
  CurvedParameterFaceScene scene(New_Plane());
  ASSERT_NE(scene.Add_Loop(Rectangle(0.0, 0.0, 2.0, 3.0, true), true), nullptr);
  Vector3D const below(5.0, -7.0, -1.0);
  for (unsigned char reverse : {0, 1})
  {
    MassProperties result;
    EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 1.0, MassProperties::Volume, false, &below, reverse,
                                                   1e-8, true, &result),
              Error::No_errors);
    // The pyramid over the face from a point one unit below it.
    EXPECT_NEAR(result.volume, reverse ? -2.0 : 2.0, 1e-9);
    EXPECT_EQ(result.area, 0.0);
  }
}

TEST_F(CurvedFaceIntegration2DTest, SingularLoopsAndMissingSurfaceGiveNothing)
{
  CurvedParameterFaceScene singular(New_Plane());
  ASSERT_NE(singular.Add_SingularLoop(Vector2D(1.0, 1.0)), nullptr);
  Error error = Error::General_unknown;
  EXPECT_EQ(FaceArea(singular.face, 0, &error), 0.0);
  EXPECT_EQ(error, Error::No_errors);

  CurvedParameterFaceScene bare(nullptr);
  double area = -1.0;
  EXPECT_EQ(bare.face->Compute_Area(1e-8, true, &area), Error::Missing_geometry);
  EXPECT_EQ(area, 0.0);
  MassProperties result;
  result.area = 4.0;
  EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(bare.face, 1.0, MassProperties::Area, true, nullptr, 0, 1e-8, true,
                                                 &result),
            Error::Missing_geometry);
  EXPECT_EQ(result.area, 4.0);
}

TEST_F(CurvedFaceIntegration2DTest, IntegratorOnAFaceWithoutSurfaceSaysSo)
{
  CurvedParameterFaceScene bare(nullptr);
  RQ::IntervalVector2D const box(0.0, 1.0, 0.0, 1.0);
  MassProperties result;
  RQTest::RecordingErrorHandler recorder;
  CurvedFaceIntegration2D integrator(box, bare.face, 1.0, MassProperties::Area, true, nullptr, 0, &result);
  EXPECT_EQ(recorder.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  CurvedFaceIntegration2D::CurvedFaceIntegration2D:  CurvedFace "
                                     "does not have support Surface!\n"});
}

TEST_F(CurvedFaceIntegration2DTest, CylinderPatchAreaIsRadiusTimesAngleTimesHeight)
{
  double const radius = 2.0;
  double const height = 3.0;
  CurvedParameterFaceScene scene(New_Cylinder(radius));
  double const period = Period(scene.face->Inquire_Surface(nullptr));
  ASSERT_NE(scene.Add_Loop(Rectangle(0.1 * period, 0.0, 0.35 * period, height, true), true), nullptr);
  double const expected = 2.0 * M_PI * radius * height * 0.25;
  Error error = Error::General_unknown;
  EXPECT_NEAR(FaceArea(scene.face, 0, &error), expected, 1e-6 * expected);
  EXPECT_EQ(error, Error::No_errors);
}

// Faces of a sphere of radius 2 about the origin (u the longitude, v the latitude, in
// degrees) whose loop meets the pole at one vertex: its sides reach the pole at their own
// longitudes, on the pole's line in (u,v) or a little short of it, and the loop steps
// across to the next side without a side of its own there. A side may hook along the
// pole's line within a short last span, as an intersection curve passing the pole within
// the tolerance does: its (u,v) swings through most of the face where the curve moves
// little. The face is what the sides and the straight (u,v) steps between them enclose:
// its area is R^2 times the integral of cos v over that region, -R^2 times the integral
// of sin v du around it (Green), exact on a straight segment and by composite Simpson
// rules on each span of a curved side; the fan volume from the centre is R / 3 of the
// area, negated when the loop is walked backwards.
struct PoleSide
{
  std::vector<Vector2D> points;  // control points
  std::vector<double> knots;     // empty: a straight segment between two points
};

struct PoleFace
{
  char const* name;
  std::vector<PoleSide> sides;
};

void PrintTo(PoleFace const& f, std::ostream* out)
{
  *out << f.name;
}

RQ::BSplineCurve* PoleSide_Spline(PoleSide const& side)
{
  if (side.knots.empty())
    return RQTest::PSpaceSpline(side.points, 1);
  int const n = static_cast<int>(side.points.size());
  int const degree = static_cast<int>(side.knots.size()) - n - 1;
  RQ::BSplineCurve* curve = nullptr;
  EXPECT_EQ(RQ::BSplineCurve::Create(&curve, n, degree, false, false, true, 0), Error::No_errors);
  for (size_t k = 0; k < side.knots.size(); k++)
    EXPECT_EQ(curve->bsplineData.Assign_Knot(static_cast<int>(k), 0, side.knots[k]), Error::No_errors);
  for (int k = 0; k < n; k++)
  {
    double const uv[2] = {side.points[k].U(), side.points[k].V()};
    EXPECT_EQ(curve->bsplineData.Assign_ControlPoint(k, 0, uv), Error::No_errors);
  }
  return curve;
}

// The integral of sin v du (radians) along the straight segment p -> q.
double SinVdU_Straight(Vector2D const& p, Vector2D const& q)
{
  double const rad = M_PI / 180.0;
  double const du = (q[0] - p[0]) * rad, v0 = p[1] * rad, v1 = q[1] * rad;
  return std::fabs(v1 - v0) < 1e-12 ? du * std::sin(v0) : du * (std::cos(v0) - std::cos(v1)) / (v1 - v0);
}

// The same along a coedge's (u,v) curve, span by span (Simpson, 4096 parts each).
double SinVdU_Curve(CurvedCoedge const* coedge, RQ::Surface const* surface, std::vector<double> const& knots)
{
  RQ::SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(nullptr);
  double const rad = M_PI / 180.0;
  auto f = [&](double t) {
    Vector2D uv, d;
    EXPECT_EQ(curve->Evaluate_SurfaceParameterDerivative(surface, t, uv, d), Error::No_errors);
    return std::sin(uv[1] * rad) * d[0] * rad;
  };
  double sum = 0.0;
  for (size_t k = 0; k + 1 < knots.size(); k++)
  {
    double const a = knots[k], b = knots[k + 1];
    if (!(b > a))
      continue;
    int const parts = 4096;
    double const h = (b - a) / parts;
    double span = f(a) + f(b);
    for (int m = 1; m < parts; m++)
      span += (m % 2 ? 4.0 : 2.0) * f(a + m * h);
    sum += span * h / 3.0;
  }
  return sum;
}

class CurvedFaceIntegration2DPoleFace : public CurvedFaceIntegration2DTest,
                                        public ::testing::WithParamInterface<PoleFace>
{
};

TEST_P(CurvedFaceIntegration2DPoleFace, IsMeasuredToTheToleranceAsked)
{
  PoleFace const face = GetParam();
  double const radius = 2.0;
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), radius, &sphere), Error::No_errors);
  CurvedParameterFaceScene scene(sphere);
  std::vector<RQ::BSplineCurve*> splines;
  for (PoleSide const& side : face.sides)
    splines.push_back(PoleSide_Spline(side));
  EntityList<CurvedCoedge> coedges;
  ASSERT_NE(scene.Add_LoopOfSides(splines, true, &coedges), nullptr);
  double sinVdU = 0.0;
  size_t const n = face.sides.size();
  for (size_t k = 0; k < n; k++)
  {
    PoleSide const& side = face.sides[k];
    sinVdU += side.knots.empty() ? SinVdU_Straight(side.points.front(), side.points.back())
                                 : SinVdU_Curve(coedges[static_cast<int>(k)], sphere, side.knots);
    sinVdU += SinVdU_Straight(side.points.back(), face.sides[(k + 1) % n].points.front());
  }
  double const area = -radius * radius * sinVdU;
  Vector3D const centre(0.0, 0.0, 0.0);
  for (double tolerance : {1e-6, 1e-9})
    for (unsigned char reverse : {0, 1})
    {
      MassProperties sheet;
      EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 1.0, MassProperties::Area, true, nullptr, reverse,
                                                     tolerance, true, &sheet),
                Error::No_errors)
        << tolerance << " " << int(reverse);
      EXPECT_NEAR(sheet.area, area, 2.0 * tolerance * area) << tolerance << " " << int(reverse);
      MassProperties fan;
      EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 1.0, MassProperties::Volume, false, &centre, reverse,
                                                     tolerance * area, false, &fan),
                Error::No_errors)
        << tolerance << " " << int(reverse);
      double const volume = (reverse ? -1.0 : 1.0) * radius * area / 3.0;
      EXPECT_NEAR(fan.volume, volume, 2.0 * tolerance * area) << tolerance << " " << int(reverse);
    }
}

std::vector<PoleFace> PoleFaces()
{
  Vector2D const a(30.0, 50.0), b(110.0, 50.0);
  PoleSide const down{{Vector2D(30.0, 90.0), a}, {}};
  PoleSide const along{{a, b}, {}};
  double const last = 1.0 - 1e-4;
  return {
    {"MeridiansOnThePoleLine", {down, along, {{b, Vector2D(110.0, 90.0)}, {}}}},
    {"MeridianEndingShortOfThePole", {down, along, {{b, Vector2D(110.0, 89.995)}, {}}}},
    {"SideSlantingPastThePole", {down, along, {{b, Vector2D(200.0, 89.995)}, {}}}},
    {"BothSidesShortOfThePole", {{{Vector2D(30.0, 89.99), a}, {}}, along, {{b, Vector2D(250.0, 89.995)}, {}}}},
    // Up the meridian, then along the pole's line to 200 degrees within the last 1e-4 of
    // the side's parameter.
    {"SideHookingAlongThePole",
     {down, along,
      {{b, Vector2D(110.0, 75.0), Vector2D(110.0, 89.98), Vector2D(110.5, 89.995), Vector2D(200.0, 89.995)},
       {0.0, 0.0, 0.0, 0.0, last, 1.0, 1.0, 1.0, 1.0}}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, CurvedFaceIntegration2DPoleFace, ::testing::ValuesIn(PoleFaces()),
                         [](::testing::TestParamInfo<PoleFace> const& info) { return std::string(info.param.name); });

} // namespace

namespace
{

// ---- the curved topology through the table ---------------------------------------------

// An L-shaped face split by a chord across its notch, from the corner (2, 1) to (1, 2):
// the triangle cut off runs clockwise (the chord lies outside the face), the rest counter-
// clockwise. Whichever coedge starts the split, the new face gets the counter-clockwise
// loop as its outer loop and the old face keeps the clockwise triangle.
TEST_F(CurvedFaceIntegration2DTest, FaceSplitGivesTheNewFaceTheCounterClockwiseLoop)
{
  struct Case
  {
    int from;
    int to;
  };
  for (Case const& c : {Case{2, 4}, Case{4, 2}})
  {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    CurvedParameterFaceScene scene(New_Plane());
    std::vector<Vector2D> const corners{{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 1.0}, {1.0, 2.0}, {0.0, 2.0}};
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
    ASSERT_NE(loop, nullptr);
    RQ::PSpaceCurve* chord = nullptr;
    ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(scene.face->Inquire_Surface(nullptr), corners[c.from], corners[c.to],
                                             &chord),
              Error::No_errors);
    RQ::Interval const range(0.0, 1.0);
    RQ::CurvedEdge* edge = nullptr;
    CurvedFace* made = nullptr;
    RQTest::RecordingErrorHandler recorder;
    ASSERT_EQ(loop->Euler_Make_EdgeAndFace(coedges[c.from], coedges[c.to], chord, &range, 0, &edge, &made),
              Error::No_errors);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(recorder.Texts("warning").empty());
    EXPECT_TRUE(recorder.Texts("error").empty());

    CurvedLoop const* const outer = CurvedLoop::Downcast(made->Inquire_FirstLoop());
    ASSERT_NE(outer, nullptr);
    LoopArea const a = Area2D(outer);
    EXPECT_EQ(a.error, Error::No_errors);
    EXPECT_NEAR(a.area, 3.5, 1e-9);
    bool ccw = false, zero = true, open = true;
    EXPECT_EQ(outer->Compute_Orientation(&ccw, &zero, &open), Error::No_errors);
    EXPECT_TRUE(ccw);

    EntityList<RQ::Loop> kept;
    scene.face->Inquire_Loops(&kept, nullptr);
    ASSERT_EQ(kept.Size(), 1);
    EXPECT_NEAR(Area2D(static_cast<CurvedLoop const*>(kept[0])).area, -0.5, 1e-9);
    // The new face measures the counter-clockwise region.
    Error error = Error::General_unknown;
    EXPECT_NEAR(FaceArea(made, 0, &error), 3.5, 1e-9);
    EXPECT_EQ(error, Error::No_errors);
  }
}

} // namespace

namespace
{

// The volume of the fan of tetrahedra from an off-axis point over a quarter of a unit
// cylinder band: the integral of (1 - 5 cos t) / 3 over the quarter turn and the unit
// height (the quadrature accepts triangles down to a fixed floor, hence the tolerance).
TEST_F(CurvedFaceIntegration2DTest, CylinderVolumeContributionFromAnOffAxisPoint)
{
  CurvedParameterFaceScene scene(New_Cylinder(1.0));
  double const period = Period(scene.face->Inquire_Surface(nullptr));
  ASSERT_NE(scene.Add_Loop(Rectangle(0.0, 0.0, 0.25 * period, 1.0, true), true), nullptr);
  Vector3D const reference(5.0, 0.0, 0.0);
  MassProperties result;
  EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 1.0, MassProperties::Volume, false, &reference, 0, 1e-10,
                                                 true, &result),
            Error::No_errors);
  double const expected = (0.5 * M_PI - 5.0) / 3.0;
  EXPECT_NEAR(result.volume, expected, 1e-5 * std::fabs(expected));
}

} // namespace

namespace
{

// ---- mass properties -------------------------------------------------------------------

void Expect_Properties(MassProperties const& got, MassProperties const& expected, double tolerance)
{
  EXPECT_NEAR(got.area, expected.area, tolerance);
  EXPECT_NEAR(got.volume, expected.volume, tolerance);
  RQTest::Expect_MassCentroidInertia(got, expected, tolerance);
}

// A 2 x 3 plate of density 2 over [1, 3] x [-1, 2]: mass 12 at (2, 0.5, 0), moments
// m h^2 / 12 across each side; the same through the face and with the loops walked back.
TEST_F(CurvedFaceIntegration2DTest, PlateMassPropertiesAsASheet)
{
  CurvedParameterFaceScene scene(New_Plane());
  ASSERT_NE(scene.Add_Loop(Rectangle(1.0, -1.0, 3.0, 2.0, true), true), nullptr);
  MassProperties expected;
  expected.area = 6.0;
  expected.mass = 12.0;
  expected.centroid = Vector3D(2.0, 0.5, 0.0);
  expected.Ixx = 9.0;
  expected.Iyy = 4.0;
  expected.Izz = 13.0;
  int const what = MassProperties::Area | MassProperties::Inertia;
  for (unsigned char reverse : {0, 1})
  {
    MassProperties result;
    EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 2.0, what, true, nullptr, reverse, 1e-8, true, &result),
              Error::No_errors);
    Expect_Properties(result, expected, 1e-9);
  }
  MassProperties viaFace;
  viaFace.mass = 99.0;
  EXPECT_EQ(scene.face->Compute_MassProperties(2.0, what, 1e-8, true, &viaFace), Error::No_errors);
  Expect_Properties(viaFace, expected, 1e-9);
}

// Area and volume together: both come from the corrected sub-triangles, none is added
// directly; the volume of the fan from a point below the plate keeps the sign rule.
TEST_F(CurvedFaceIntegration2DTest, AreaAndVolumeTogetherMatchTheirPlainIntegrals)
{
  CurvedParameterFaceScene scene(New_Plane());
  ASSERT_NE(scene.Add_Loop(Rectangle(0.0, 0.0, 2.0, 3.0, true), true), nullptr);
  Vector3D const below(1.0, 1.0, -1.0);
  for (unsigned char reverse : {0, 1})
  {
    MassProperties result;
    EXPECT_EQ(CurvedFaceIntegration2D::ProcessFace(scene.face, 1.0, MassProperties::Area | MassProperties::Volume,
                                                   false, &below, reverse, 1e-8, true, &result),
              Error::No_errors);
    EXPECT_NEAR(result.area, 6.0, 1e-9) << int(reverse);
    EXPECT_NEAR(result.volume, reverse ? -2.0 : 2.0, 1e-9) << int(reverse);
  }
}

// A quarter of a unit cylinder band of unit height as a sheet, u in [0, pi / 2], v in
// [0, 1]: area and mass pi / 2, centroid (2 / pi, 2 / pi, 1 / 2); about the origin the
// integrals of x^2 and y^2 are pi / 4, of z^2 pi / 6, of x y, y z and z x 1 / 2, moved to
// the centroid by the parallel-axis theorem. Every field within the relative tolerance
// asked of these closed forms, at every tolerance down to 1e-12.
TEST_F(CurvedFaceIntegration2DTest, CylinderPatchCentroidAsASheet)
{
  CurvedParameterFaceScene scene(New_Cylinder(1.0));
  double const period = Period(scene.face->Inquire_Surface(nullptr));
  ASSERT_NE(scene.Add_Loop(Rectangle(0.0, 0.0, 0.25 * period, 1.0, true), true), nullptr);
  double const m = 0.5 * M_PI;
  Vector3D const c(2.0 / M_PI, 2.0 / M_PI, 0.5);
  double const xx = M_PI / 4.0, yy = M_PI / 4.0, zz = M_PI / 6.0;
  MassProperties expected;
  expected.area = m;
  expected.mass = m;
  expected.centroid = c;
  expected.Ixx = yy + zz - m * (c[1] * c[1] + c[2] * c[2]);
  expected.Iyy = zz + xx - m * (c[2] * c[2] + c[0] * c[0]);
  expected.Izz = xx + yy - m * (c[0] * c[0] + c[1] * c[1]);
  expected.Ixy = 0.5 - m * c[0] * c[1];
  expected.Iyz = 0.5 - m * c[1] * c[2];
  expected.Izx = 0.5 - m * c[2] * c[0];
  for (double tolerance : {1e-6, 1e-8, 1e-10, 1e-12})
  {
    SCOPED_TRACE(tolerance);
    MassProperties result;
    EXPECT_EQ(
      scene.face->Compute_MassProperties(1.0, MassProperties::Area | MassProperties::Mass, tolerance, true, &result),
      Error::No_errors);
    Expect_Properties(result, expected, tolerance);
  }
}

} // namespace
