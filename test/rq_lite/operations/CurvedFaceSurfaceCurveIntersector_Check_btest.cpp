// The checks and the dump of the surface-curve and face intersector, on hand-made lists of
// intersection points over two unit squares of the plane z = 0 ((u, v) = (x, y)) and over a
// face of a cylinder: each failing check with its message, the lists that pass (the empty
// one, a curve inside the face, a curve closed in space), the three tables of the dump with
// their "--" columns for directions that are not periodic and the blank edge parameter of
// face hits, and one list made by the intersector itself.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedParameterFaceScene.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"

using RQ::CurvedCoedge;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;
using Points = RQ::Array<InternalCurvedFaceIsectPoint>;

namespace
{

constexpr int In = RQ::SetClassification_In;
constexpr int On = RQ::SetClassification_On;
constexpr int Out = RQ::SetClassification_Out;
constexpr int End = RQ::SetClassification_End;
constexpr int Seam = RQ::SetClassification_Seam;

std::string const Prefix = "INTERNAL ERROR:  CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve:  ";

// The text with every address (and the blanks padding it) replaced by "%p".
std::string Masked(std::string const& text)
{
  static std::regex const address(" *(0x[0-9a-fA-F]+|\\(nil\\))");
  return std::regex_replace(text, address, "%p");
}

std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line))
    lines.push_back(line);
  return lines;
}

// A surface curve no topology binds, deleted with the holder (before the scene).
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

// Two unit squares side by side on the plane: `left` over [0,1]x[0,1] (coedges along
// v = 0, u = 1, v = 1, u = 0) and `right` over [1,2]x[0,1], sharing the edge u = 1; the
// cutting curve runs across both along v = 1/2 from u = 0.2 to u = 1.8 over [0, 1].
class TwoSquares : public ::testing::Test
{
protected:
  TwoSquares()
    : scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {2.0, 0.0}, {2.0, 1.0}}),
      left(scene.Face({0, 1, 2, 3}, false, &leftCoedges)), right(scene.Face({1, 4, 5, 2}, false, &rightCoedges)),
      cut(scene.plane, {{0.2, 0.5}, {1.8, 0.5}}), other(scene.plane, {{0.2, 0.2}, {0.4, 0.4}})
  {
    EXPECT_EQ(leftCoedges.Size(), 4);
    EXPECT_EQ(rightCoedges.Size(), 4);
  }

  RQTest::CurvedPlaneFaces scene;
  EntityList<CurvedCoedge> leftCoedges;
  EntityList<CurvedCoedge> rightCoedges;
  RQ::CurvedFace* left;
  RQ::CurvedFace* right;
  FreeCurve cut;
  FreeCurve other;

  // A point of the cutting curve at s (its point (0.2 + 1.6 s, 0.5, 0)) on the left face,
  // hitting `sub` (none: the face), with the two sides' classes and coedges.
  InternalCurvedFaceIsectPoint Point(double s, RQ::Entity const* sub, int coming, int going,
                                     CurvedCoedge* comingCoedge = nullptr, CurvedCoedge* goingCoedge = nullptr) const
  {
    InternalCurvedFaceIsectPoint p;
    Vector3D const at(0.2 + 1.6 * s, 0.5, 0.0);
    p.end1.P = at;
    p.end1.s[0] = at.X();
    p.end1.s[1] = at.Y();
    p.end1.entity = left;
    p.end1.subEntity = sub;
    p.end2.P = at;
    p.end2.s[0] = s;
    p.end2.entity = cut.curve;
    p.distance = 0.0;
    p.tolerance = 1e-4;
    p.curveSurfaceParameter = Vector2D(at.X(), at.Y());
    p.coming.classification = coming;
    p.coming.coedge = comingCoedge;
    p.going.classification = going;
    p.going.coedge = goingCoedge;
    return p;
  }

  // The parameter limits of the plane as the dump writes them.
  std::string PlaneLimits() const
  {
    RQ::IntervalVector2D limits;
    EXPECT_EQ(scene.plane->Inquire_Limits(limits), Error::No_errors);
    return limits.ToCharString().ConstData();
  }

  // The coedge of the left square along u = 1 (from (1,0) to (1,1)) and its edge.
  CurvedCoedge* Side() const { return leftCoedges[1]; }
  RQ::CurvedEdge* SideEdge() const { return leftCoedges[1]->Inquire_Edge(); }

  // The face hits at the curve's two ends, inside the left face.
  Points Inside() const
  {
    Points points;
    points.Append(Point(0.0, nullptr, End, In));
    points.Append(Point(0.25, nullptr, In, End));
    return points;
  }

  // The cutting curve leaving the left square through its side u = 1 at s = 1/2.
  Points Leaving() const
  {
    Points points;
    points.Append(Point(0.0, nullptr, End, In));
    points.Append(Point(0.5, SideEdge(), In, Out, Side(), Side()));
    return points;
  }

  // The validation of the list on the left face with the cutting curve: its result and the
  // error messages logged (addresses masked).
  Error Validate(Points const& points, std::vector<std::string>* errors)
  {
    Error constructed;
    CurvedFaceSurfaceCurveIntersector intersector(left, cut.curve, nullptr, &constructed);
    EXPECT_EQ(constructed, Error::No_errors);
    RQTest::RecordingErrorHandler log;
    Error const error = intersector.Face_Validate_Intersections(left, cut.curve, Interval(0.0, 1.0), &points);
    for (std::string const& text : log.Texts("error"))
      errors->push_back(Masked(text));
    return error;
  }
};

} // namespace

// The lists that pass, and every list that fails one check: 2077 and exactly the one
// message of the first failing check.
TEST_F(TwoSquares, ValidationReportsTheFirstFailingCheck)
{
  struct Case
  {
    char const* name;
    std::function<Points()> list;
    std::string message; // empty: the list passes
  };
  std::vector<Case> const cases = {
    {"empty list", [] { return Points(); }, ""},
    {"curve inside the face", [&] { return Inside(); }, ""},
    {"curve leaving through an edge", [&] { return Leaving(); }, ""},
    {"end one on another face",
     [&] {
       Points p = Inside();
       p[1].end1.entity = right;
       return p;
     },
     "Hit Curved Face%p - expecting Curved Face%p!\n"},
    {"sub-entity neither edge nor vertex",
     [&] {
       Points p = Leaving();
       p[1].end1.subEntity = Side();
       return p;
     },
     std::string("Hit subEntity ") + Side()->Inquire_Description() +
       "%p - expecting CurvedEdge or CurvedVertex!\n"},
    {"end two on another curve",
     [&] {
       Points p = Inside();
       p[0].end2.entity = other.curve;
       return p;
     },
     std::string("Hit ") + other.curve->Inquire_Description() + "%p - expecting " +
       cut.curve->Inquire_Description() + "%p!\n"},
    {"parameters decreasing",
     [&] {
       Points p = Inside();
       p[0].end2.s[0] = 0.5;
       return p;
     },
     "intersections not sorted by increasing SurfaceCurve parameter!\n"},
    {"distance above tolerance",
     [&] {
       Points p = Leaving();
       p[1].distance = 2e-4;
       return p;
     },
     "Distance greater than tolerance!\n"},
    {"face hit outside",
     [&] {
       Points p = Inside();
       p[1].going.classification = Out;
       return p;
     },
     "CurvedFace hit is SetClassification_On or SetClassification_Out - intersection does not contribute!\n"},
    {"face hit on",
     [&] {
       Points p = Inside();
       p[0].coming.classification = On;
       return p;
     },
     "CurvedFace hit is SetClassification_On or SetClassification_Out - intersection does not contribute!\n"},
    {"edge hit on on both sides",
     [&] {
       Points p = Leaving();
       p[1].coming.classification = On;
       p[1].going.classification = On;
       return p;
     },
     "CurvedEdge hit is SetClassification_On - intersection does not contribute!\n"},
    {"vertex hit with a coedge away from the vertex",
     [&] {
       Points p = Leaving();
       // (1, 1) is where the side ends and the top (coedge 2) starts; the bottom
       // (coedge 0) neither starts nor ends there.
       p[1].end1.subEntity = Side()->Inquire_EndVertex();
       p[1].going.coedge = leftCoedges[0];
       return p;
     },
     "CurvedCoedges at hit CurvedVertex do not start or end at hit CurvedVertex - intersection #1!\n"},
    {"two going ends",
     [&] {
       Points p = Inside();
       p[0].going.classification = End;
       return p;
     },
     "Found more than one END classification on the Going side of an intersection!\n"},
    {"two coming ends",
     [&] {
       Points p = Inside();
       p[1].coming.classification = Seam;
       return p;
     },
     "Found more than one END classification on the Coming side of an intersection!\n"},
    {"ends not next to each other",
     [&] {
       // The curve ends after the first point and starts again at the third.
       Points p;
       p.Append(Point(0.0, SideEdge(), Out, End, Side(), Side()));
       p.Append(Point(0.3, SideEdge(), Out, In, Side(), Side()));
       p.Append(Point(0.6, SideEdge(), End, Out, Side(), Side()));
       return p;
     },
     "Pair of END conditions not properly matched!\n"},
    {"first coming side inside",
     [&] {
       Points p = Leaving();
       p[0].end1.subEntity = SideEdge();
       p[0].coming.classification = In;
       p[0].coming.coedge = Side();
       p[0].going.coedge = Side();
       return p;
     },
     "List of intersections must start and end with SetClassification_Out or END classifications!\n"},
    {"one face hit, end then inside",
     [&] {
       Points p;
       p.Append(Point(0.0, nullptr, End, In));
       return p;
     },
     "List of intersections must start and end with SetClassification_Out or END classifications!\n"},
    {"segment with two classes",
     [&] {
       Points p = Leaving();
       p[1].coming.classification = Out;
       p[1].going.classification = In;
       p.Append(Point(0.75, nullptr, In, End));
       return p;
     },
     "Segment must have single classification!\n\tSeparation = 0.8\n\tPoint1 = (0.2000000, 0.5000000, "
     "0.000000)\n\tPoint2 = (1.000000, 0.5000000, 0.000000)\n"},
    {"inside segment with two shifts",
     [&] {
       Points p = Leaving();
       p[1].coming.periodicShift[0] = 1;
       return p;
     },
     "Segment must have a single periodic shift!\n"},
    {"inside segment on two faces",
     [&] {
       Points p = Leaving();
       p[0].end1.subEntity = SideEdge();
       p[0].coming.classification = Out;
       p[0].coming.coedge = Side();
       p[0].going.coedge = rightCoedges[3];
       p[0].going.classification = In;
       return p;
     },
     "SetClassification_In segment must be contained in a single CurvedFace!\n"},
    {"on segment along two coedges",
     [&] {
       Points p;
       p.Append(Point(0.0, SideEdge(), Out, On, Side(), Side()));
       p.Append(Point(0.5, SideEdge(), On, Out, leftCoedges[2], leftCoedges[2]));
       return p;
     },
     "SetClassification_On segment must lie on a single CurvedCoedge!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    Error const error = Validate(c.list(), &errors);
    if (c.message.empty())
    {
      EXPECT_EQ(error, Error::No_errors);
      EXPECT_TRUE(errors.empty());
    }
    else
    {
      EXPECT_EQ(error, Error::Inconsistent_intersection);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], Prefix + c.message);
    }
  }
}

// The list is only read: a failing list is left as it was.
TEST_F(TwoSquares, ValidationLeavesTheListUnchanged)
{
  Points points = Leaving();
  points[1].coming.periodicShift[1] = 3;
  Points const before = points;
  std::vector<std::string> errors;
  EXPECT_EQ(Validate(points, &errors), Error::Inconsistent_intersection);
  ASSERT_EQ(points.Size(), before.Size());
  for (int i = 0; i < points.Size(); i++)
  {
    EXPECT_EQ(points[i].coming.classification, before[i].coming.classification);
    EXPECT_EQ(points[i].coming.periodicShift[1], before[i].coming.periodicShift[1]);
    EXPECT_EQ(points[i].end1.subEntity, before[i].end1.subEntity);
  }
}

// A curve closed in space inside a face: its two face hits with SEAM pass, the point with
// the going SEAM side being followed (cyclically) by the one with the coming SEAM side;
// ends of a closed curve on hits of different kinds (an edge and the face) fail.
TEST(CurvedFaceSurfaceCurveIntersectorCheck, ClosedCurveInsideTheFacePasses)
{
  RQTest::CurvedPlaneFaces scene({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
  RQ::CurvedFace* face = scene.Face({0, 1, 2, 3});
  FreeCurve ring(scene.plane, {{0.3, 0.3}, {0.7, 0.3}, {0.7, 0.7}, {0.3, 0.7}, {0.3, 0.3}});
  Error constructed;
  CurvedFaceSurfaceCurveIntersector intersector(face, ring.curve, nullptr, &constructed);
  ASSERT_EQ(constructed, Error::No_errors);

  auto point = [&](double s, int coming, int going) {
    InternalCurvedFaceIsectPoint p;
    p.end1.P = Vector3D(0.3, 0.3, 0.0);
    p.end1.s[0] = 0.3;
    p.end1.s[1] = 0.3;
    p.end1.entity = face;
    p.end2.P = p.end1.P;
    p.end2.s[0] = s;
    p.end2.entity = ring.curve;
    p.distance = 0.0;
    p.coming.classification = coming;
    p.going.classification = going;
    return p;
  };
  Points points;
  points.Append(point(0.0, Seam, In));
  points.Append(point(1.0, In, Seam));
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(intersector.Face_Validate_Intersections(face, ring.curve, Interval(0.0, 1.0), &points), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());

  // The curve leaves and re-enters the face and ends on an edge, while it starts at a face
  // hit.
  Points broken;
  broken.Append(point(0.0, Seam, In));
  broken.Append(point(0.5, In, Out));
  broken[1].end1.subEntity = scene.EdgeBetween(0, 1);
  broken.Append(point(0.6, Out, In));
  broken[2].end1.subEntity = scene.EdgeBetween(0, 1);
  broken.Append(point(1.0, In, Seam));
  broken[3].end1.subEntity = scene.EdgeBetween(0, 1);
  EXPECT_EQ(intersector.Face_Validate_Intersections(face, ring.curve, Interval(0.0, 1.0), &broken),
            Error::Inconsistent_intersection);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Prefix + "Invalid closed SurfaceCurve topology!\n");
}

// The dump on the plane: nothing for an empty list; otherwise one info text of three
// tables framed by lines of equals signs, "--" in every shift column (the plane is
// periodic in neither direction), the edge parameter for an edge hit and eight blanks for
// a face hit.
TEST_F(TwoSquares, DumpWritesThreeTables)
{
  Error constructed;
  CurvedFaceSurfaceCurveIntersector intersector(left, cut.curve, nullptr, &constructed);
  ASSERT_EQ(constructed, Error::No_errors);
  RQTest::RecordingErrorHandler log;
  Points const empty;
  intersector.DumpIntersections(&empty);
  EXPECT_TRUE(log.Messages().empty());

  Points points = Leaving();
  points[1].edgeParameter = 0.5;
  points[1].distance = 1.5e-5;
  points[1].tolerance = 2e-5;
  intersector.DumpIntersections(&points);
  std::vector<std::string> const infos = log.Texts("info");
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_TRUE(log.Texts("error").empty());
  std::string const equals(79, '=');
  std::string const description = cut.curve->Inquire_Description();
  std::vector<std::string> const expected = {
    equals,
    "List of intersections along open " + description + "%p:",
    "Limits = [0.000000, 1.000000], Length =  1.60000",
    "",
    std::string("Intersections in parameter space of ") + scene.plane->Inquire_Description() + "%p:",
    "Limits = " + PlaneLimits(),
    "",
    "",
    "",
    " #       S         Sarc     Coming C/Class   Going C/Class         Type/Eparm",
    std::string(81, '-'),
    " 0 |  0.00000 |  0.00000 |%p/ END |%p/  IN | F%p/        ",
    " 1 |  0.50000 |  0.80000 |%p/  IN |%p/ OUT | E%p/ 0.50000",
    "",
    " #              Coordinate              Dist        Tol    ",
    std::string(59, '-'),
    " 0 | ( 0.20000,  0.50000,  0.00000) |         0 |  0.00010",
    " 1 | ( 1.00000,  0.50000,  0.00000) |   1.5e-05 |  0.00002",
    "",
    " #       CurvedFace uv        SurfaceCurve uv    Com Shift  Go Shift  Peri Disc",
    std::string(79, '-'),
    " 0 | ( 0.20000,  0.50000) | ( 0.20000,  0.50000) | (--,--) | (--,--) | (--,--)",
    " 1 | ( 1.00000,  0.50000) | ( 1.00000,  0.50000) | (--,--) | (--,--) | (--,--)",
    equals,
  };
  std::string const text = Masked(infos[0]);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(Lines(text), expected);
}

// The dump on a face of a cylinder (periodic in u with period 360, not in v): the u line
// names the closure and periodicity, the shifts are numbers in u and "--" in v, and the
// last column gives the whole periods between the face's and the curve's (u, v).
TEST(CurvedFaceSurfaceCurveIntersectorCheck, DumpOnCylinderPrintsShiftsOnlyWherePeriodic)
{
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  RQTest::CurvedParameterFaceScene scene(cylinder);
  ASSERT_NE(scene.Add_Loop({{0.0, 0.0}, {90.0, 0.0}, {90.0, 1.0}, {0.0, 1.0}}, true), nullptr);
  FreeCurve cut(cylinder, {{370.0, 0.5}, {440.0, 0.5}});
  Error constructed;
  CurvedFaceSurfaceCurveIntersector intersector(scene.face, cut.curve, nullptr, &constructed);
  ASSERT_EQ(constructed, Error::No_errors);

  Points points;
  for (int k = 0; k < 2; k++)
  {
    InternalCurvedFaceIsectPoint p;
    double const u = 10.0 + 70.0 * k;
    p.end1.s[0] = u;
    p.end1.s[1] = 0.5;
    p.end1.entity = scene.face;
    p.end2.s[0] = k;
    p.end2.entity = cut.curve;
    p.end1.P = p.end2.P = Vector3D(0.0, 0.0, 0.5);
    p.distance = 0.0;
    p.curveSurfaceParameter = Vector2D(u + 360.0, 0.5);
    p.coming.classification = k == 0 ? End : In;
    p.going.classification = k == 0 ? In : End;
    p.coming.periodicShift[0] = p.going.periodicShift[0] = -1;
    p.coming.periodicShift[1] = p.going.periodicShift[1] = 0;
    points.Append(p);
  }
  RQTest::RecordingErrorHandler log;
  intersector.DumpIntersections(&points);
  std::vector<std::string> const infos = log.Texts("info");
  ASSERT_EQ(infos.size(), 1u);
  std::vector<std::string> const lines = Lines(Masked(infos[0]));
  auto has = [&](std::string const& line) {
    for (std::string const& l : lines)
      if (l == line)
        return true;
    return false;
  };
  EXPECT_TRUE(has(" (closed in U) (periodic in U)"));
  EXPECT_TRUE(has(" 0 | (10.00000,  0.50000) | (370.00000,  0.50000) | (-1,--) | (-1,--) | (-1,--)"));
  EXPECT_TRUE(has(" 1 | (80.00000,  0.50000) | (440.00000,  0.50000) | (-1,--) | (-1,--) | (-1,--)"));
  EXPECT_TRUE(has(" 0 |  0.00000 |  0.00000 |%p/ END |%p/  IN | F%p/        "));
}

// The intersector's own lists pass the checks: a curve leaving the left square through
// its side u = 1 gives its start inside (END/IN) and the crossing (IN/OUT), nothing is
// reported as inconsistent and nothing is dumped.
TEST_F(TwoSquares, IntersectorListsPassTheChecks)
{
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::CurvedFaceIsectPoint> out;
  ASSERT_EQ(CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve(left, cut.curve, nullptr, &out),
            Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  for (std::string const& info : log.Texts("info"))
    EXPECT_EQ(info.find("==> Intersections after error detected <=="), std::string::npos);
  ASSERT_EQ(out.Size(), 2);
  EXPECT_EQ(out[0].coming.classification, End);
  EXPECT_EQ(out[0].going.classification, In);
  EXPECT_EQ(out[1].end1.subEntity, SideEdge());
  EXPECT_EQ(out[1].coming.classification, In);
  EXPECT_EQ(out[1].going.classification, Out);
  EXPECT_NEAR(out[1].end2.s[0], 0.5, 1e-9);
}

// The dump's head on a sphere (periodic in longitude u, poles at both latitude ends) with a
// sub-interval of the curve: the sub-limits line and the poles on the v line.
TEST(CurvedFaceSurfaceCurveIntersectorCheck, DumpNamesSubLimitsAndPoles)
{
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere), Error::No_errors);
  RQTest::CurvedParameterFaceScene scene(sphere);
  ASSERT_NE(scene.Add_Loop({{0.0, -30.0}, {90.0, -30.0}, {90.0, 30.0}, {0.0, 30.0}}, true), nullptr);
  FreeCurve cut(sphere, {{10.0, 0.0}, {80.0, 0.0}});
  Interval const sub(0.25, 0.75);
  Error constructed;
  CurvedFaceSurfaceCurveIntersector intersector(scene.face, cut.curve, &sub, &constructed);
  ASSERT_EQ(constructed, Error::No_errors);

  InternalCurvedFaceIsectPoint p;
  p.end1.s[0] = 27.5;
  p.end1.s[1] = 0.0;
  p.end1.entity = scene.face;
  p.end2.s[0] = 0.25;
  p.end2.entity = cut.curve;
  p.distance = 0.0;
  p.curveSurfaceParameter = Vector2D(27.5, 0.0);
  p.coming.classification = End;
  p.going.classification = In;
  Points points;
  points.Append(p);
  RQTest::RecordingErrorHandler log;
  intersector.DumpIntersections(&points);
  std::vector<std::string> const infos = log.Texts("info");
  ASSERT_EQ(infos.size(), 1u);
  std::vector<std::string> const lines = Lines(Masked(infos[0]));
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[3], std::string("Sub-Limits = ") + sub.ToCharString().ConstData());
  EXPECT_EQ(lines[7], " (closed in U) (periodic in U)");
  EXPECT_EQ(lines[8], " (pole at V=min) (pole at V=max)");
}
