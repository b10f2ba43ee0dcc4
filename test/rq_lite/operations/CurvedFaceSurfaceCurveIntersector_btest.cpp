// The surface-curve and face intersector on faces of the plane z = 0 ((u, v) = (x, y)) and
// on a patch of a cylinder: curves inside the face (open and closed), transversal and
// shallow crossings of an edge, curves along a coedge, curves through a corner and past a
// vertex, copies shifted by whole periods on the cylinder, and the errors of missing or
// foreign geometry.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedParameterFaceScene.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"

using RQ::CurvedCoedge;
using RQ::CurvedFaceIsectPoint;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::SetClassification_End;
using RQ::SetClassification_In;
using RQ::SetClassification_On;
using RQ::SetClassification_Out;
using RQ::SetClassification_Seam;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;
using RQTest::CurvedPlaneFaces;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// A curve on a surface that no topology binds: the straight segment through two points, or
// the clamped B-spline of degree n - 1 over n control points, over [0, 1]. Deleted with the
// holder, which must go before the scene.
class FreeCurve
{
public:
  FreeCurve(RQ::Surface const* surface, std::vector<Vector2D> const& points)
  {
    if (points.size() == 2)
    {
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, points[0], points[1], &curve), Error::No_errors);
    }
    else
    {
      RQ::BSplineCurve* spline = RQTest::PSpaceSpline(points, static_cast<int>(points.size()) - 1);
      EXPECT_EQ(RQ::PSpaceCurve::Create(spline, surface, &curve), Error::No_errors);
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

char const* ClassName(int c)
{
  switch (c)
  {
  case 0:
    return "IN";
  case 1:
    return "ON";
  case 2:
    return "OUT";
  case 3:
    return "END";
  case 4:
    return "SEAM";
  default:
    return "???";
  }
}

// What a point hit: "V", "E" or "F".
std::string HitName(CurvedFaceIsectPoint const& p)
{
  RQ::Entity const* const hit = p.end1.subEntity ? p.end1.subEntity : p.end1.entity;
  if (RQ::CurvedVertex::Downcast(hit))
    return "V";
  if (RQ::CurvedEdge::Downcast(hit))
    return "E";
  if (RQ::CurvedFace::Downcast(hit))
    return "F";
  return "?";
}

// A point as text: hit, coming/going classes and the curve parameter to 1e-3, e.g.
// "E OUT/IN 0.500".
std::string Describe(CurvedFaceIsectPoint const& p)
{
  char parameter[32];
  std::snprintf(parameter, sizeof(parameter), "%.3f", p.end2.s[0]);
  return HitName(p) + " " + ClassName(p.coming.classification) + "/" + ClassName(p.going.classification) + " " +
         parameter;
}

struct Answer
{
  Error error;
  RQ::Array<CurvedFaceIsectPoint> points;
  std::vector<std::string> texts;
};

Answer Intersect(RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve, Interval const* interval = nullptr)
{
  Answer answer;
  answer.error = CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(face, curve, interval, &answer.points);
  for (CurvedFaceIsectPoint const& p : answer.points)
    answer.texts.push_back(Describe(p));
  return answer;
}

// The unit square [0, 1]^2 as a face of the plane; its coedges in loop order run along
// y = 0, x = 1, y = 1 and x = 0.
struct UnitSquare
{
  CurvedPlaneFaces scene{{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}};
  EntityList<CurvedCoedge> coedges;
  RQ::CurvedFace* face = nullptr;

  UnitSquare() { face = scene.Face({0, 1, 2, 3}, false, &coedges); }
};

} // namespace

// A curve lying wholly inside the face gives its two ends as face hits at distance 0:
// END/IN and IN/END for an open curve, SEAM/IN and IN/SEAM for one closed in space. A
// curve that lies wholly outside gives nothing.
TEST(CurvedFaceSurfaceCurveIntersector, CurveInsideTheFaceGivesItsEnds)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  struct Case
  {
    char const* name;
    std::vector<Vector2D> points;
    std::vector<std::string> expected;
  };
  std::vector<Case> const cases{
    {"open segment", {{0.2, 0.3}, {0.7, 0.6}}, {"F END/IN 0.000", "F IN/END 1.000"}},
    {"open arc", {{0.2, 0.2}, {0.5, 0.9}, {0.8, 0.2}}, {"F END/IN 0.000", "F IN/END 1.000"}},
    {"closed loop",
     {{0.3, 0.3}, {0.9, 0.3}, {0.6, 0.9}, {0.3, 0.3}},
     {"F SEAM/IN 0.000", "F IN/SEAM 1.000"}},
    {"outside", {{1.5, 0.3}, {1.7, 0.6}}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FreeCurve const curve(square.scene.plane, c.points);
    ASSERT_NE(curve.curve, nullptr);
    Answer const answer = Intersect(square.face, curve.curve);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, c.expected);
    for (CurvedFaceIsectPoint const& p : answer.points)
    {
      EXPECT_EQ(p.distance, 0.0);
      EXPECT_EQ(p.end1.entity, square.face);
      EXPECT_EQ(p.end1.subEntity, nullptr);
      EXPECT_EQ(p.end2.entity, curve.curve);
      EXPECT_EQ(p.coming.coedge, nullptr);
      EXPECT_EQ(p.going.coedge, nullptr);
    }
  }
}

// A straight curve crossing the bottom edge y = 0 at (0.5, 0) from below, at angles from
// steep to shallow: steep crossings are settled by the angle alone and shallow ones (45
// degrees or less) by the oriented locator; both give OUT/IN at the edge, with the edge
// parameter of the crossing, and the curve's end inside. Run backwards, the same curve
// gives IN/OUT after its start inside.
TEST(CurvedFaceSurfaceCurveIntersector, CrossingAnEdgeGoesFromOutsideToInside)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  for (double degrees : {90.0, 60.0, 46.0, 45.0, 44.0, 20.0, 5.0})
  {
    SCOPED_TRACE(degrees);
    double const radians = degrees * Pi / 180.0;
    Vector2D const direction(std::cos(radians), std::sin(radians));
    double const reach = 0.4;
    Vector2D const below(0.5 - 0.1 * direction.U(), -0.1 * direction.V());
    Vector2D const above(0.5 + reach * direction.U(), reach * direction.V());
    double const s = 0.1 / (0.1 + reach);
    char crossing[32];
    std::snprintf(crossing, sizeof(crossing), "%.3f", s);
    char backwards[32];
    std::snprintf(backwards, sizeof(backwards), "%.3f", 1.0 - s);

    FreeCurve const forward(square.scene.plane, {below, above});
    Answer const in = Intersect(square.face, forward.curve);
    EXPECT_EQ(in.error, Error::No_errors);
    EXPECT_EQ(in.texts, (std::vector<std::string>{std::string("E OUT/IN ") + crossing, "F IN/END 1.000"}));
    if (in.points.Size() == 2)
    {
      EXPECT_EQ(in.points[0].end1.subEntity, square.coedges[0]->Inquire_Edge());
      EXPECT_EQ(in.points[0].coming.coedge, square.coedges[0]);
      EXPECT_EQ(in.points[0].going.coedge, square.coedges[0]);
      // The bottom edge's line runs from (0, 0) with the length as its parameter.
      EXPECT_NEAR(in.points[0].edgeParameter, 0.5, 1e-9);
      EXPECT_NEAR(in.points[0].end1.P.X(), 0.5, 1e-9);
      EXPECT_LE(in.points[0].distance, 1e-9);
    }

    FreeCurve const reverse(square.scene.plane, {above, below});
    Answer const out = Intersect(square.face, reverse.curve);
    EXPECT_EQ(out.error, Error::No_errors);
    EXPECT_EQ(out.texts, (std::vector<std::string>{"F END/IN 0.000", std::string("E IN/OUT ") + backwards}));
  }
}

// A curve running along the bottom coedge from beyond one corner to beyond the other is ON
// between the two corner vertices, both ON sides naming the bottom coedge; a curve lying on
// the coedge between the corners is ON from end to end.
TEST(CurvedFaceSurfaceCurveIntersector, CurveAlongACoedgeIsOnBetweenTwoPoints)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  struct Case
  {
    char const* name;
    Vector2D from;
    Vector2D to;
    std::vector<std::string> expected;
  };
  std::vector<Case> const cases{
    {"through both corners", {-0.5, 0.0}, {1.5, 0.0}, {"V OUT/ON 0.250", "V ON/OUT 0.750"}},
    {"between the corners", {0.2, 0.0}, {0.8, 0.0}, {"E END/ON 0.000", "E ON/END 1.000"}},
  };
  // The root finder warns about the coedge lying in the curve's line.
  RQTest::RecordingErrorHandler recorder;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FreeCurve const curve(square.scene.plane, {c.from, c.to});
    Answer const answer = Intersect(square.face, curve.curve);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, c.expected);
    if (answer.points.Size() == 2)
    {
      EXPECT_EQ(answer.points[0].going.coedge, square.coedges[0]);
      EXPECT_EQ(answer.points[1].coming.coedge, square.coedges[0]);
    }
  }
}

// A diagonal through the corner (0, 0): the two edge hits at the corner become one vertex
// hit, classified by the corner the curve enters, whose coedge is the one starting there.
TEST(CurvedFaceSurfaceCurveIntersector, CurveThroughACornerIsOneVertexHit)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  struct Case
  {
    char const* name;
    Vector2D from;
    Vector2D to;
    std::vector<std::string> expected;
  };
  std::vector<Case> const cases{
    {"into the face", {-0.5, -0.5}, {0.5, 0.5}, {"V OUT/IN 0.500", "F IN/END 1.000"}},
    {"out of the face", {0.5, 0.5}, {-0.5, -0.5}, {"F END/IN 0.000", "V IN/OUT 0.500"}},
    {"past the corner outside", {-0.5, 0.5}, {0.5, -0.5}, {"V OUT/OUT 0.500"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FreeCurve const curve(square.scene.plane, {c.from, c.to});
    Answer const answer = Intersect(square.face, curve.curve);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, c.expected);
    for (CurvedFaceIsectPoint const& p : answer.points)
    {
      if (HitName(p) != "V")
        continue;
      EXPECT_EQ(p.end1.subEntity, square.scene.vertices[0]);
      EXPECT_EQ(p.coming.coedge, square.coedges[0]);
      EXPECT_EQ(p.going.coedge, square.coedges[0]);
      EXPECT_NEAR(p.end1.s[0], 0.0, 1e-12);
      EXPECT_NEAR(p.end1.s[1], 0.0, 1e-12);
    }
  }
}

// A straight curve across the square from edge to edge and a curve over a sub-interval:
// the points lie in increasing curve parameter and name the curve given (not the interval
// ends outside the face).
TEST(CurvedFaceSurfaceCurveIntersector, CrossingTheFaceAndSubIntervals)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  FreeCurve const curve(square.scene.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  Answer const whole = Intersect(square.face, curve.curve);
  EXPECT_EQ(whole.error, Error::No_errors);
  EXPECT_EQ(whole.texts, (std::vector<std::string>{"E OUT/IN 0.250", "E IN/OUT 0.750"}));
  if (whole.points.Size() == 2)
  {
    EXPECT_EQ(whole.points[0].coming.coedge, square.coedges[3]);
    EXPECT_EQ(whole.points[1].coming.coedge, square.coedges[1]);
  }

  struct Case
  {
    Interval interval;
    std::vector<std::string> expected;
  };
  std::vector<Case> const cases{
    {{0.0, 0.5}, {"E OUT/IN 0.250", "F IN/END 0.500"}},
    {{0.5, 1.0}, {"F END/IN 0.500", "E IN/OUT 0.750"}},
    {{0.4, 0.6}, {"F END/IN 0.400", "F IN/END 0.600"}},
    {{0.8, 1.0}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.interval.Min());
    Answer const answer = Intersect(square.face, curve.curve, &c.interval);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, c.expected);
  }
}

// A curve passing the corner (1, 0) within the corner vertex's tolerance while crossing the
// bottom edge close by: the vertex hit and the edge hit stand for one meeting, and the
// vertex hit stays.
TEST(CurvedFaceSurfaceCurveIntersector, VertexHitBeatsAnEdgeHitNextToIt)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  RQ::CurvedVertex* const corner = square.scene.vertices[1];
  ASSERT_EQ(CurvedTopologyTolerancer::Vertex_Assign_Tolerance(corner, 0.05, Error::No_errors), Error::No_errors);
  // Steeply up through (0.97, 0): 0.03 from the corner, beyond a tenth of the coedge.
  FreeCurve const curve(square.scene.plane, {{0.97, -0.5}, {0.97, 0.5}});
  Answer const answer = Intersect(square.face, curve.curve);
  EXPECT_EQ(answer.error, Error::No_errors);
  ASSERT_EQ(answer.points.Size(), 2) << ::testing::PrintToString(answer.texts);
  EXPECT_EQ(HitName(answer.points[0]), "V");
  EXPECT_EQ(answer.points[0].end1.subEntity, corner);
  EXPECT_EQ(answer.points[0].going.classification, SetClassification_In);
  EXPECT_EQ(answer.texts[1], "F IN/END 1.000");
}

// On a patch [1, 2] x [0, 1] of a cylinder (u periodic): a curve drawn one period away
// meets the patch through the copy shifted back by that period, whose points name the
// shift; the curve itself is left where it was.
TEST(CurvedFaceSurfaceCurveIntersector, CylinderCopiesNameTheirPeriod)
{
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  CurvedParameterFaceScene scene(cylinder);
  EntityList<CurvedCoedge> coedges;
  ASSERT_NE(scene.Add_Loop({{1.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 1.0}}, true, &coedges), nullptr);
  Interval period;
  ASSERT_TRUE(cylinder->Inquire_Periodic(0, &period));
  double const P = period.Width();

  struct Case
  {
    char const* name;
    double offset; // the curve's u lies this far from the patch's period
    int shift;
  };
  std::vector<Case> const cases{
    {"same period", 0.0, 0},
    {"one period up", P, -1},
    {"one period down", -P, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FreeCurve const curve(cylinder, {{0.5 + c.offset, 0.5}, {2.5 + c.offset, 0.5}});
    RQ::IntervalVector2D before;
    ASSERT_EQ(curve.curve->Inquire_PSpaceExtentBox(cylinder, before), Error::No_errors);
    Answer const answer = Intersect(scene.face, curve.curve);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, (std::vector<std::string>{"E OUT/IN 0.250", "E IN/OUT 0.750"}));
    for (CurvedFaceIsectPoint const& p : answer.points)
    {
      EXPECT_EQ(p.end2.entity, curve.curve);
      for (RQ::CurvedFaceIsectPointSide const* side : {&p.coming, &p.going})
      {
        EXPECT_EQ(side->periodicShift[0], c.shift);
        EXPECT_EQ(side->periodicShift[1], 0);
      }
    }
    RQ::IntervalVector2D after;
    ASSERT_EQ(curve.curve->Inquire_PSpaceExtentBox(cylinder, after), Error::No_errors);
    EXPECT_EQ(after.U(), before.U());
    EXPECT_EQ(after.V(), before.V());
  }
}

// Missing or foreign geometry: a face without surface and coedges without surface curves
// answer 3077, a curve on another surface 2082, missing arguments 2089; the output is empty
// after each.
TEST(CurvedFaceSurfaceCurveIntersector, MissingGeometryIsAnError)
{
  UnitSquare square;
  CurvedPlaneFaces bare({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  RQ::CurvedFace* const bareFace = bare.Face({0, 1, 2, 3}, true);
  CurvedParameterFaceScene noSurface(nullptr);
  RQ::Plane* other = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &other),
            Error::No_errors);
  FreeCurve const onSquare(square.scene.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  FreeCurve const onBare(bare.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  FreeCurve const elsewhere(other, {{-0.5, 0.5}, {1.5, 0.5}});

  RQTest::RecordingErrorHandler recorder;
  struct Case
  {
    char const* name;
    RQ::CurvedFace const* face;
    RQ::SurfaceCurve const* curve;
    Error expected;
  };
  std::vector<Case> const cases{
    {"face without surface", noSurface.face, onSquare.curve, Error::Missing_geometry},
    {"coedges without surface curves", bareFace, onBare.curve, Error::Missing_geometry},
    {"curve on another surface", square.face, elsewhere.curve, Error::Surfacecurve_not_onsurf},
    {"no face", nullptr, onSquare.curve, Error::Invalid_specification},
    {"no curve", square.face, nullptr, Error::Invalid_specification},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<CurvedFaceIsectPoint> points;
    points.Append(CurvedFaceIsectPoint());
    EXPECT_EQ(CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(c.face, c.curve, nullptr, &points), c.expected);
    EXPECT_EQ(points.Size(), 0);
  }
  EXPECT_EQ(CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(square.face, onSquare.curve, nullptr, nullptr),
            Error::Invalid_specification);
}

// On a patch of the cylinder wider than a period, a short curve lies inside the patch both
// as itself and as its copy one period on: the copy's run of points covers no more of the
// curve than the run already found, so it is dropped and the points keep shift 0.
TEST(CurvedFaceSurfaceCurveIntersector, CylinderRunFoundTwiceKeepsTheFirst)
{
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  CurvedParameterFaceScene scene(cylinder);
  Interval period;
  ASSERT_TRUE(cylinder->Inquire_Periodic(0, &period));
  double const P = period.Width();
  // Short sides along u, so that the edges' chords stay close to the cylinder.
  std::vector<Vector2D> corners;
  int const steps = 40;
  for (int k = 0; k <= steps; k++)
    corners.push_back(Vector2D(1.0 + (1.0 + P) * k / steps, 0.0));
  for (int k = steps; k >= 0; k--)
    corners.push_back(Vector2D(1.0 + (1.0 + P) * k / steps, 1.0));
  ASSERT_NE(scene.Add_Loop(corners, true), nullptr);
  FreeCurve const curve(cylinder, {{1.5, 0.5}, {1.8, 0.5}});
  Answer const answer = Intersect(scene.face, curve.curve);
  EXPECT_EQ(answer.error, Error::No_errors);
  EXPECT_EQ(answer.texts, (std::vector<std::string>{"F END/IN 0.000", "F IN/END 1.000"}));
  for (CurvedFaceIsectPoint const& p : answer.points)
  {
    EXPECT_EQ(p.coming.periodicShift[0], 0);
    EXPECT_EQ(p.going.periodicShift[0], 0);
  }
}

// A coedge's own surface curve: the intersector reports at info level that the curve
// already bounds the face there, and the curve runs ON along that coedge from end to end.
TEST(CurvedFaceSurfaceCurveIntersector, CoedgeCurveIsReportedAndRunsOnTheCoedge)
{
  UnitSquare square;
  ASSERT_EQ(square.coedges.Size(), 4);
  RQ::SurfaceCurve* const own = square.coedges[0]->Inquire_SurfaceCurve(nullptr);
  ASSERT_NE(own, nullptr);
  RQTest::RecordingErrorHandler recorder;
  Answer const answer = Intersect(square.face, own);
  EXPECT_EQ(answer.error, Error::No_errors);
  EXPECT_EQ(answer.texts, (std::vector<std::string>{"V END/ON 0.000", "V ON/END 1.000"}));
  if (answer.points.Size() == 2)
  {
    EXPECT_EQ(answer.points[0].going.coedge, square.coedges[0]);
    EXPECT_EQ(answer.points[1].coming.coedge, square.coedges[0]);
  }
  std::vector<std::string> infos;
  for (auto const& m : recorder.Messages())
    if (m.severity == "info")
      infos.push_back(m.text);
  ASSERT_EQ(infos.size(), 2u) << ::testing::PrintToString(infos);
  EXPECT_NE(infos[0].find(" already defines Curved Coedge "), std::string::npos) << infos[0];
  EXPECT_NE(infos[0].find(" in Curved Face "), std::string::npos) << infos[0];
  EXPECT_EQ(infos[0].back(), '\n');
  EXPECT_EQ(infos[1].rfind("    :  ", 0), 0u) << infos[1];
  EXPECT_NE(infos[1].find(" lies on "), std::string::npos) << infos[1];
}

// A slit from the corner (0, 0) to (0.5, 0.5) inside the square: both its coedges use one
// surface curve in opposite senses, so only one of them is intersected, and a curve
// crossing the slit stays inside the face on both sides, each side naming one of the
// slit's coedges.
TEST(CurvedFaceSurfaceCurveIntersector, CrossingASlitStaysInside)
{
  CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.5, 0.5}});
  EntityList<CurvedCoedge> coedges;
  RQ::CurvedFace* const face = scene.Face({0, 4, 0, 1, 2, 3}, false, &coedges);
  ASSERT_EQ(coedges.Size(), 6);
  ASSERT_EQ(coedges[0]->Inquire_SurfaceCurve(nullptr), coedges[1]->Inquire_SurfaceCurve(nullptr));
  for (bool reversed : {false, true})
  {
    SCOPED_TRACE(reversed);
    Vector2D const a(0.1, 0.6);
    Vector2D const b(0.6, 0.1);
    FreeCurve const curve(scene.plane, reversed ? std::vector<Vector2D>{b, a} : std::vector<Vector2D>{a, b});
    Answer const answer = Intersect(face, curve.curve);
    EXPECT_EQ(answer.error, Error::No_errors);
    EXPECT_EQ(answer.texts, (std::vector<std::string>{"F END/IN 0.000", "E IN/IN 0.500", "F IN/END 1.000"}));
    if (answer.points.Size() == 3)
    {
      CurvedFaceIsectPoint const& hit = answer.points[1];
      EXPECT_EQ(hit.end1.subEntity, coedges[0]->Inquire_Edge());
      EXPECT_NE(hit.coming.coedge, hit.going.coedge);
      for (CurvedCoedge const* side : {hit.coming.coedge, hit.going.coedge})
        EXPECT_TRUE(side == coedges[0] || side == coedges[1]);
    }
  }
}

// A failure found while intersecting the coedges is logged with the list gathered so far
// (the hit on one crossed side, then the other crossed side has no surface curve); a
// failure before any hit, a failure before intersecting and a success log no list.
TEST(CurvedFaceSurfaceCurveIntersector, FailureWhileIntersectingDumpsTheListSoFar)
{
  UnitSquare square;
  UnitSquare oneSideBare;
  ASSERT_EQ(oneSideBare.coedges.Size(), 4);
  ASSERT_EQ(oneSideBare.coedges[3]->Detach_SurfaceCurve(), Error::No_errors); // from (0,1) to (0,0)
  CurvedPlaneFaces bare({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  RQ::CurvedFace* const bareFace = bare.Face({0, 1, 2, 3}, true);
  RQ::Plane* other = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &other),
            Error::No_errors);
  FreeCurve const onSquare(square.scene.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  FreeCurve const onOneSideBare(oneSideBare.scene.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  FreeCurve const onBare(bare.plane, {{-0.5, 0.5}, {1.5, 0.5}});
  FreeCurve const elsewhere(other, {{-0.5, 0.5}, {1.5, 0.5}});
  struct Case
  {
    char const* name;
    RQ::CurvedFace const* face;
    RQ::SurfaceCurve const* curve;
    Error expected;
    bool dumped;
  };
  std::vector<Case> const cases{
    {"second crossed side without surface curve", oneSideBare.face, onOneSideBare.curve, Error::Missing_geometry,
     true},
    {"no side with a surface curve", bareFace, onBare.curve, Error::Missing_geometry, false},
    {"curve on another surface", square.face, elsewhere.curve, Error::Surfacecurve_not_onsurf, false},
    {"crossing", square.face, onSquare.curve, Error::No_errors, false},
  };
  char const* const after = "==> Intersections after error detected <==\n";
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler recorder;
    RQ::Array<CurvedFaceIsectPoint> points;
    EXPECT_EQ(CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(c.face, c.curve, nullptr, &points), c.expected);
    EXPECT_EQ(points.Size(), c.expected == Error::No_errors ? 2 : 0);
    std::vector<std::string> const infos = recorder.Texts("info");
    auto const line = std::find(infos.begin(), infos.end(), after);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), after), c.expected == Error::Missing_geometry ? 1 : 0);
    if (!c.dumped)
    {
      EXPECT_TRUE(line == infos.end() || line + 1 == infos.end());
      continue;
    }
    ASSERT_NE(line, infos.end());
    ASSERT_NE(line + 1, infos.end());
    EXPECT_NE(line[1].find("List of intersections along open "), std::string::npos) << line[1];
  }
}
