// The face intersector on faces of planes and cylinders whose loops are drawn in (u, v):
// curve hits kept inside a square face with a square hole, surface curves cut at the face
// boundary (crossing, through the hole, inside, touching, missing), the line where two
// plane faces meet kept inside both, and the trimming of periodic curves after their seam
// pair, through a scripted point list.
#include "rq/operations/CurvedFaceIntersector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/base/Frame.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/TestSurfaceCurve.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"
#include "CurvedParameterFaceScene.h"

using RQ::CurvedFaceIsectPoint;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;

namespace
{

// Each test builds a small face, passes curves or another face to a CurvedFace operation, and
// checks the error code, the number of results and their parameter limits. The trimming operation
// takes an input list and an output list; curves that leave no piece inside are deleted by the
// call, and the pieces in the output list are deleted by the test. The scripted tests replace one
// entry of the process-wide operations table while a ScriptedIntersections object lives, so that
// the cutting is checked against chosen points instead of computed ones. Scripts are keyed by
// curve address and must be set before the trim call.
RQ::Plane* New_Plane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  return plane;
}

// The plane z = 0 ((u, v) = (x, y)) with the square face [0, 4]^2 and, when `hole`, the
// square hole [1.5, 2.5]^2.
struct SquareFace
{
  explicit SquareFace(bool hole)
    : scene(New_Plane(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0)))
  {
    // The outer loop runs counter-clockwise and the hole below clockwise, so the face's material
    // lies on the left of both. The second argument tells an outer loop (true) from a hole
    // (false).
    EXPECT_NE(scene.Add_Loop({{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}}, true), nullptr);
    if (hole)
    {
      EXPECT_NE(scene.Add_Loop({{1.5, 1.5}, {1.5, 2.5}, {2.5, 2.5}, {2.5, 1.5}}, false), nullptr);
    }
  }
  RQ::Surface const* Surface() const { return scene.face->Inquire_Surface(nullptr); }
  CurvedParameterFaceScene scene;
};

// The straight (u, v) segment from a to b over [0, 1] on the surface.
SurfaceCurve* Segment(RQ::Surface const* surface, Vector2D const& a, Vector2D const& b)
{
  // The curve is linear in its parameter t, so a boundary met at some u gives t = (u - a.U()) /
  // (b.U() - a.U()). The expected limits in the tests below are worked out this way.
  RQ::PSpaceCurve* curve = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, a, b, &curve), Error::No_errors);
  return curve;
}

Interval Limits(RQ::Curve const* curve)
{
  // Starts as [0, 0] so that a query which fails without writing still returns a defined interval,
  // next to the reported failure.
  Interval limits(0.0, 0.0);
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

template <class T>
void Delete_All(EntityList<T>& curves)
{
  // Null entries are passed over, since an output list may hold them. Clear then drops the
  // pointers, so the list keeps none to a deleted curve.
  for (int i = 0; i < curves.Size(); ++i)
    if (curves[i])
    {
      EXPECT_EQ(curves[i]->Delete(), Error::No_errors);
    }
  curves.Clear();
}

// ---- Intersect_Curve -------------------------------------------------------------------

struct LineHitCase
{
  char const* name;
  Vector2D at;
  // Whether the hit at `at` must survive. Points on the outer boundary or on the hole's boundary
  // count as on the face.
  bool kept;
};

TEST(CurvedFaceIntersector, CurveHitsOutsideTheFaceOrInItsHoleAreRemoved)
{
  SquareFace square(true);
  LineHitCase const cases[] = {
    {"on the face", {0.5, 0.5}, true},
    {"on the face beside the hole", {3.0, 2.0}, true},
    {"in the hole", {2.0, 2.0}, false},
    {"on the hole's boundary", {1.5, 2.0}, true},
    {"on the outer boundary", {4.0, 1.0}, true},
  };
  for (LineHitCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Line* line = nullptr;
    // The line runs parallel to z from -1 to 1 and (u, v) = (x, y) on this plane, so it meets the
    // plane exactly once, at (u, v) = c.at. The answer is therefore one hit or none.
    ASSERT_EQ(RQ::Line::Create(Vector3D(c.at.U(), c.at.V(), -1.0), Vector3D(c.at.U(), c.at.V(), 1.0), 0.0, &line),
              Error::No_errors);
    RQ::Array<RQ::IsectProjPoint> points;
    EXPECT_EQ(square.scene.face->Intersect_Curve(line, nullptr, &points), Error::No_errors);
    // Stops the test on a wrong count, because points[0] is read below.
    ASSERT_EQ(points.Size(), c.kept ? 1 : 0);
    if (c.kept)
    {
      // end1 is the face's side of the hit, with the surface parameters in s; end2 is the line's
      // side, whose point must lie on z = 0.
      EXPECT_EQ(points[0].end1.entity, square.scene.face);
      EXPECT_NEAR(points[0].end1.s[0], c.at.U(), 1e-9);
      EXPECT_NEAR(points[0].end1.s[1], c.at.V(), 1e-9);
      EXPECT_NEAR(points[0].end2.P.Z(), 0.0, 1e-9);
    }
    EXPECT_EQ(line->Delete(), Error::No_errors);
  }
}

TEST(CurvedFaceIntersector, ACurveThroughTheHoleKeepsItsTwoHitsOnTheFace)
{
  // Circles in the plane y = 2 about (2, 2, 0) cross z = 0 at x = 2 -+ r: on the face for
  // r = 1.5, in the hole for r = 0.25.
  SquareFace square(true);
  struct Case
  {
    char const* name;
    double radius;
    // The u values expected on the face, in ascending order. For radius 1.5 they are 2 - 1.5 = 0.5
    // and 2 + 1.5 = 3.5; for 0.25 they would be 1.75 and 2.25, both between the hole's sides at
    // 1.5 and 2.5.
    std::vector<double> xs;
  } const cases[] = {{"around the hole", 1.5, {0.5, 3.5}}, {"inside the hole", 0.25, {}}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Circle* circle = nullptr;
    ASSERT_EQ(RQ::Circle::Create(Vector3D(2.0, 2.0, 0.0), Vector3D(0.0, 1.0, 0.0), Vector3D(0.0, 0.0, 1.0), c.radius,
                                 &circle),
              Error::No_errors);
    RQ::Array<RQ::IsectProjPoint> points;
    EXPECT_EQ(square.scene.face->Intersect_Curve(circle, nullptr, &points), Error::No_errors);
    std::vector<double> found;
    for (int i = 0; i < points.Size(); ++i)
    {
      EXPECT_EQ(points[i].end1.entity, square.scene.face);
      EXPECT_NEAR(points[i].end1.s[1], 2.0, 1e-9);
      found.push_back(points[i].end1.s[0]);
    }
    // Sorted so that the comparison does not depend on the order in which the circle's hits are
    // reported.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), c.xs.size());
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_NEAR(found[i], c.xs[i], 1e-9);
    EXPECT_EQ(circle->Delete(), Error::No_errors);
  }
}

TEST(CurvedFaceIntersector, AFaceWithoutSurfaceAnswersMissingGeometryWithEmptyOutputs)
{
  // A null surface gives a face that has loops and topology to query but no geometry to intersect.
  CurvedParameterFaceScene scene(nullptr);
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0.0, 0.0, -1.0), Vector3D(0.0, 0.0, 1.0), 0.0, &line), Error::No_errors);
  RQ::Array<RQ::IsectProjPoint> points;
  // A stale entry put in beforehand: the list can only be empty afterwards if the failing call
  // cleared it. The curve list is primed the same way before each call below, because the call
  // before has emptied it.
  points.Append(RQ::IsectProjPoint());
  EXPECT_EQ(scene.face->Intersect_Curve(line, nullptr, &points), Error::Missing_geometry);
  EXPECT_TRUE(points.IsEmpty());

  SquareFace square(false);
  EntityList<RQ::IntersectionCurve> curves;
  curves.Append(nullptr);
  EXPECT_EQ(scene.face->Intersect_Surface(square.Surface(), nullptr, 1e-6, &curves), Error::Missing_geometry);
  EXPECT_TRUE(curves.IsEmpty());
  curves.Append(nullptr);
  EXPECT_EQ(scene.face->Intersect_Face(square.scene.face, 1e-6, &curves), Error::Missing_geometry);
  EXPECT_TRUE(curves.IsEmpty());
  curves.Append(nullptr);
  // The same pair with the roles swapped: the missing surface must also be noticed when it belongs
  // to the second face.
  EXPECT_EQ(square.scene.face->Intersect_Face(scene.face, 1e-6, &curves), Error::Missing_geometry);
  EXPECT_TRUE(curves.IsEmpty());
  EXPECT_EQ(line->Delete(), Error::No_errors);
}

// ---- IntersectAndTrim_SurfaceCurves ---------------------------------------------------

struct TrimCase
{
  char const* name;
  Vector2D from;
  Vector2D to;
  std::vector<Interval> pieces; // the parameter limits of the pieces kept, in order
};

TEST(CurvedFaceIntersector, SurfaceCurvesAreCutToThePiecesInsideTheFace)
{
  SquareFace square(true);
  // The first two segments start at u = -1 and are 6 long, so t = (u + 1) / 6. The outer sides u =
  // 0 and u = 4 give 1/6 and 5/6, the hole's sides u = 1.5 and u = 2.5 give 2.5/6 and 3.5/6. The
  // last segment is 1.5 long from u = 0.5 and reaches the hole after 1.0, at t = 2/3.
  TrimCase const cases[] = {
    {"crossing from outside to outside", {-1.0, 1.0}, {5.0, 1.0}, {{1.0 / 6.0, 5.0 / 6.0}}},
    {"crossing through the hole", {-1.0, 2.0}, {5.0, 2.0}, {{1.0 / 6.0, 2.5 / 6.0}, {3.5 / 6.0, 5.0 / 6.0}}},
    {"wholly inside", {0.5, 0.5}, {3.5, 0.5}, {{0.0, 1.0}}},
    {"from inside into the hole", {0.5, 2.0}, {2.0, 2.0}, {{0.0, 2.0 / 3.0}}},
  };
  for (TrimCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfaceCurve* const curve = Segment(square.Surface(), c.from, c.to);
    EntityList<SurfaceCurve> in;
    in.Append(curve);
    EntityList<SurfaceCurve> out;
    EXPECT_EQ(square.scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), Error::No_errors);
    ASSERT_EQ(out.Size(), static_cast<int>(c.pieces.size()));
    for (int i = 0; i < out.Size(); ++i)
    {
      Interval const limits = Limits(out[i]);
      EXPECT_NEAR(limits.Min(), c.pieces[i].Min(), 1e-6);
      EXPECT_NEAR(limits.Max(), c.pieces[i].Max(), 1e-6);
    }
    // Exact comparison is meant: these are the literals of the table, and only the "wholly inside"
    // case has them.
    if (c.pieces.size() == 1 && c.pieces[0].Min() == 0.0 && c.pieces[0].Max() == 1.0)
    {
      EXPECT_EQ(out[0], curve); // taken whole, not split
    }
    // Deletes through `out` alone. When a curve is taken whole, `in` and `out` refer to the same
    // object, so going through `in` as well would delete it twice.
    Delete_All(out);
  }
}

TEST(CurvedFaceIntersector, CurvesTouchingOrMissingTheFaceAreDeleted)
{
  SquareFace square(false);
  // Ends on the face's side u = 0 and shares only that one point with the face, which leaves no
  // piece with a length.
  SurfaceCurve* const touching = Segment(square.Surface(), {-1.0, 2.0}, {0.0, 2.0});
  SurfaceCurve* const missing = Segment(square.Surface(), {5.0, 5.0}, {6.0, 6.0});
  SurfaceCurve* const crossing = Segment(square.Surface(), {2.0, -1.0}, {2.0, 5.0});
  // Taken before the call: the reference reads null once its curve is deleted, whereas the raw
  // pointer would dangle and could not be tested.
  RQ::EntityReference<SurfaceCurve> touchingSeen(touching);
  EntityList<SurfaceCurve> in;
  in.Append(touching);
  in.Append(missing);
  in.Append(crossing);
  EntityList<SurfaceCurve> out;
  // A stale entry that the call must remove, or the size checked below would be 2.
  out.Append(nullptr);
  EXPECT_EQ(square.scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), Error::No_errors);
  // The input list keeps its slots. The entry of a deleted curve turns null, and the others do not
  // move up.
  EXPECT_EQ(in[1], nullptr);
  EXPECT_EQ(touchingSeen.Get(), nullptr);
  ASSERT_EQ(out.Size(), 1);
  Interval const limits = Limits(out[0]);
  // The crossing segment runs from v = -1 to v = 5, so the sides v = 0 and v = 4 lie at 1/6 and
  // 5/6.
  EXPECT_NEAR(limits.Min(), 1.0 / 6.0, 1e-6);
  EXPECT_NEAR(limits.Max(), 5.0 / 6.0, 1e-6);
  Delete_All(out);
}

// ---- Intersect_Face and Intersect_Surface ----------------------------------------------

TEST(CurvedFaceIntersector, FacesMeetInTheLinePartInsideBoth)
{
  // Face 1: [0, 4]^2 on z = 0. Face 2 on the plane x = 2 ((u, v) = (y, z)) over
  // y in [-1, 3], z in [-1, 1]: the line x = 2, z = 0 lies in both for y in [0, 3].
  SquareFace square(false);
  // The plane's v axis is normal x xAxis = (1, 0, 0) x (0, 1, 0) = (0, 0, 1), which is why (u, v)
  // reads as (y, z) on the wall.
  CurvedParameterFaceScene wall(New_Plane(Vector3D(2.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0)));
  ASSERT_NE(wall.Add_Loop({{-1.0, -1.0}, {3.0, -1.0}, {3.0, 1.0}, {-1.0, 1.0}}, true), nullptr);

  // Both orders are run, since the part inside both faces must not depend on which face is asked.
  for (bool faceFirst : {true, false})
  {
    SCOPED_TRACE(faceFirst ? "square first" : "wall first");
    RQ::CurvedFace const* const first = faceFirst ? square.scene.face : wall.face;
    RQ::CurvedFace const* const second = faceFirst ? wall.face : square.scene.face;
    EntityList<RQ::IntersectionCurve> curves;
    EXPECT_EQ(first->Intersect_Face(second, 1e-6, &curves), Error::No_errors);
    ASSERT_EQ(curves.Size(), 1);
    Interval const limits = Limits(curves[0]);
    Vector3D a(0.0, 0.0, 0.0);
    Vector3D b(0.0, 0.0, 0.0);
    EXPECT_EQ(curves[0]->Evaluate(limits.Min(), a), Error::No_errors);
    EXPECT_EQ(curves[0]->Evaluate(limits.Max(), b), Error::No_errors);
    // The curve may run either way along y, so its ends are ordered before they are compared.
    double const y0 = std::min(a.Y(), b.Y());
    double const y1 = std::max(a.Y(), b.Y());
    EXPECT_NEAR(y0, 0.0, 1e-6);
    EXPECT_NEAR(y1, 3.0, 1e-6);
    for (Vector3D const& p : {a, b})
    {
      EXPECT_NEAR(p.X(), 2.0, 1e-6);
      EXPECT_NEAR(p.Z(), 0.0, 1e-6);
    }
    Delete_All(curves);
  }

  // The wall's surface alone meets the square over the square's whole width.
  EntityList<RQ::IntersectionCurve> curves;
  EXPECT_EQ(square.scene.face->Intersect_Surface(wall.face->Inquire_Surface(nullptr), nullptr, 1e-6, &curves),
            Error::No_errors);
  ASSERT_EQ(curves.Size(), 1);
  Interval const limits = Limits(curves[0]);
  Vector3D a(0.0, 0.0, 0.0);
  Vector3D b(0.0, 0.0, 0.0);
  EXPECT_EQ(curves[0]->Evaluate(limits.Min(), a), Error::No_errors);
  EXPECT_EQ(curves[0]->Evaluate(limits.Max(), b), Error::No_errors);
  // The wall's own loop, which ends at y = 3, plays no part here because only its surface is
  // passed. The curve spans the square's y from 0 to 4, and the absolute difference makes its
  // direction irrelevant.
  EXPECT_NEAR(std::fabs(a.Y() - b.Y()), 4.0, 1e-6);
  Delete_All(curves);
}

// ---- Trimming along scripted points ----------------------------------------------------

// One scripted point: the curve parameter and the classifications of its two sides.
struct ScriptedPoint
{
  double s;
  // Classification of the curve just before s, with `going` for just after it. {0.3, In, Out}
  // leaves the face at 0.3 and {0.7, Out, In} enters it again at 0.7.
  int coming;
  int going;
};

// Puts a copy of the installed operations table in place for its lifetime whose surface
// curve intersection answers, for each scripted curve, the points given for it (none for
// any other curve).
class ScriptedIntersections
{
public:
  ScriptedIntersections() : installed_(RQ::CurvedOperationsServices::Inquire())
  {
    // Copied whole so that the other operations in the table keep working; only the one entry
    // below is replaced.
    table_ = *installed_;
    // The lambda captures nothing and finds its points through the static Scripts(), so it can be
    // held as a plain function pointer. The interval argument is ignored: scripted points are
    // returned even when they lie outside the curve's limits, which the tests of bad pieces rely
    // on.
    table_.Face_Intersect_SurfaceCurve = [](RQ::CurvedFace const* face, SurfaceCurve const* curve,
                                            Interval const*, RQ::Array<CurvedFaceIsectPoint>& points) -> Error {
      // Cleared before the lookup, so a curve without a script answers success with no points
      // rather than what the caller's array held before.
      points.Clear();
      auto const found = Scripts().find(curve);
      if (found == Scripts().end())
        return Error::No_errors;
      for (ScriptedPoint const& p : found->second)
      {
        CurvedFaceIsectPoint point;
        point.end1.entity = face;
        point.end2.entity = curve;
        point.end2.s[0] = p.s;
        point.coming.classification = p.coming;
        point.going.classification = p.going;
        points.Append(point);
      }
      return Error::No_errors;
    };
    // The installed pointer refers to a member of this object, so the object must stay where it is
    // until the destructor has put the old table back.
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~ScriptedIntersections()
  {
    RQ::CurvedOperationsServices::Install(installed_);
    // The keys are addresses of curves that the tests delete. Clearing them keeps a later curve at
    // the same address from picking up an old script. The map is shared by all instances, so only
    // one should be alive at a time.
    Scripts().clear();
  }
  // A copy's destructor would restore the old table and clear the scripts while the first object
  // is still in use.
  ScriptedIntersections(ScriptedIntersections const&) = delete;
  ScriptedIntersections& operator=(ScriptedIntersections const&) = delete;

  // Replaces an earlier script for the same curve. The points are handed out in the order given
  // here, without sorting, so a test decides the list order too.
  void Script(SurfaceCurve const* curve, std::vector<ScriptedPoint> const& points) { Scripts()[curve] = points; }

private:
  static std::map<SurfaceCurve const*, std::vector<ScriptedPoint>>& Scripts()
  {
    static std::map<SurfaceCurve const*, std::vector<ScriptedPoint>> scripts;
    return scripts;
  }
  RQ::CurvedOperationsServices const* installed_;
  RQ::CurvedOperationsServices table_;
};

constexpr int In = RQ::SetClassification_In;
constexpr int Out = RQ::SetClassification_Out;
constexpr int Seam = RQ::SetClassification_Seam;

// A closed curve with a smooth seam over [0, 1] on the square's plane (a clamped cubic
// whose end legs are equal), which is periodic.
SurfaceCurve* ClosedCurve(RQ::Surface const* surface)
{
  // The first and last poles are both (2, 0.5), which closes the curve, and both end legs are
  // (1.5, 0), which makes the tangents agree there. The poles lie within [0.5, 3.5]^2, so the
  // curve itself stays inside the square face and the cuts come from the script alone.
  RQ::BSplineCurve* spline =
    RQTest::PSpaceSpline({{2.0, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}, {0.5, 0.5}, {2.0, 0.5}}, 3);
  RQ::PSpaceCurve* curve = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create(spline, surface, &curve), Error::No_errors);
  return curve;
}

TEST(CurvedFaceIntersector, PeriodicCurveIsCutAfterItsSeamPairInThePeriodNearestItsMiddle)
{
  SquareFace square(false);
  // The seam pair sits at the end of the list (the curve's end, then its start); the list
  // is rotated to begin at the start, so that [0, 0.3] is kept as well as [0.7, 1]. Points
  // found in the next period are moved back by one period.
  struct Case
  {
    char const* name;
    double shift;
  } const cases[] = {{"base period", 0.0}, {"next period", 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Made anew in each pass, so the script of the curve deleted in the pass before is gone.
    ScriptedIntersections script;
    SurfaceCurve* const curve = ClosedCurve(square.Surface());
    Interval period;
    // The seam rotation and the period shift apply to periodic curves only, so the test stops here
    // if the curve does not report itself as one.
    ASSERT_TRUE(curve->Inquire_Periodic(&period));
    double const d = c.shift;
    // Rotated to begin at the seam's start, the base list reads 0.0, 0.3, 0.7, 1.0: inside up to
    // 0.3, outside up to 0.7, inside up to 1.0. With d = 1 the points are 1.0, 1.3, 1.7 and 2.0,
    // and taking off one period gives the same pieces.
    script.Script(curve, {{0.3 + d, In, Out}, {0.7 + d, Out, In}, {1.0 + d, In, Seam}, {0.0 + d, Seam, In}});
    EntityList<SurfaceCurve> in(curve);
    EntityList<SurfaceCurve> out;
    EXPECT_EQ(square.scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), Error::No_errors);
    ASSERT_EQ(out.Size(), 2);
    Interval const first = Limits(out[0]);
    Interval const second = Limits(out[1]);
    EXPECT_NEAR(first.Min(), 0.0, 1e-9);
    EXPECT_NEAR(first.Max(), 0.3, 1e-9);
    EXPECT_NEAR(second.Min(), 0.7, 1e-9);
    EXPECT_NEAR(second.Max(), 1.0, 1e-9);
    Delete_All(out);
  }
}

TEST(CurvedFaceIntersector, ASeamWithoutItsPartnerEndsThatCurveWith2077)
{
  SquareFace square(false);
  ScriptedIntersections script;
  SurfaceCurve* const closed = ClosedCurve(square.Surface());
  RQ::EntityReference<SurfaceCurve> closedSeen(closed);
  // The point at 0.0 comes from the seam, but the list has no point that goes into the seam, such
  // as {1.0, In, Seam}. The rotation needs both.
  script.Script(closed, {{0.3, In, Out}, {0.0, Seam, In}});
  SurfaceCurve* const crossing = Segment(square.Surface(), {-1.0, 1.0}, {5.0, 1.0});
  // Chosen away from the true crossings at 1/6 and 5/6, so the limits checked at the end show that
  // the scripted points were used.
  script.Script(crossing, {{0.2, Out, In}, {0.8, In, Out}});
  EntityList<SurfaceCurve> in;
  in.Append(closed);
  in.Append(crossing);
  EntityList<SurfaceCurve> out;
  RQTest::RecordingErrorHandler log;
  // The first curve's error must survive the second curve's success and still be the returned
  // code.
  EXPECT_EQ(square.scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), Error::Inconsistent_intersection);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "SurfaceCurve_Trim_ToIntervals:  SurfaceCurve seam in interior of list of intersections not "
                       "paired!\n");
  EXPECT_EQ(closedSeen.Get(), nullptr); // not output, so deleted
  ASSERT_EQ(out.Size(), 1);             // the next curve is still trimmed
  Interval const limits = Limits(out[0]);
  EXPECT_NEAR(limits.Min(), 0.2, 1e-9);
  EXPECT_NEAR(limits.Max(), 0.8, 1e-9);
  Delete_All(out);
}

TEST(CurvedFaceIntersector, PiecesOutsideTheCurveLimitsOrOfAnUnsplittableClassEndThatCurve)
{
  SquareFace square(false);
  struct Case
  {
    char const* name;
    std::vector<ScriptedPoint> points;
    Error code;
    std::vector<Interval> pieces;
    // The one error text expected in the log, or null when nothing may be logged. The two
    // out-of-range cases report through the return code alone.
    char const* message;
  } const cases[] = {
    {"inside piece below the limits", {{-2.0, Out, In}, {-1.0, In, Out}}, Error::Parameter_outofrange, {}, nullptr},
    {"inside piece starting beyond the limits", {{10.5, Out, In}, {11.0, In, Out}}, Error::Parameter_outofrange, {},
     nullptr},
    {"whole curve, no split needed", {{0.0, RQ::SetClassification_End, In}, {10.0, In, RQ::SetClassification_End}},
     Error::No_errors, {{0.0, 10.0}}, nullptr},
    {"a cut the class cannot make", {{2.0, Out, In}, {5.0, In, Out}}, Error::Invalid_entity, {},
     "INTERNAL ERROR:  SurfaceCurve_Split:  Unsupported Entity class (Test Surface Curve)\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ScriptedIntersections script;
    RQTest::SurfaceCurveShape shape;
    // The curve's limits are [0, 10]. The pieces [-2, -1] and [10.5, 11] lie outside them, [0, 10]
    // is the whole curve and goes out unsplit, and [2, 5] needs a cut, which this class does not
    // support.
    SurfaceCurve* const curve =
      RQTest::TestSurfaceCurve::Make(nullptr, RQTest::MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 10)),
                                     nullptr, shape)
        .release();
    // Tells after the call whether the curve was deleted, without touching the raw pointer.
    RQ::EntityReference<SurfaceCurve> seen(curve);
    script.Script(curve, c.points);
    EntityList<SurfaceCurve> in(curve);
    EntityList<SurfaceCurve> out;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(square.scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), c.code);
    ASSERT_EQ(out.Size(), static_cast<int>(c.pieces.size()));
    for (int i = 0; i < out.Size(); ++i)
    {
      Interval const limits = Limits(out[i]);
      // Compared exactly: the only piece in the table is the whole curve, whose limits are passed
      // on without being computed again.
      EXPECT_EQ(limits.Min(), c.pieces[static_cast<size_t>(i)].Min());
      EXPECT_EQ(limits.Max(), c.pieces[static_cast<size_t>(i)].Max());
    }
    // Without an output piece the call must have deleted the curve. With one, the curve itself is
    // the output and Delete_All removes it below.
    if (c.pieces.empty())
    {
      EXPECT_EQ(seen.Get(), nullptr);
    }
    std::vector<std::string> const errors = log.Texts("error");
    if (c.message)
    {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.message);
    }
    else
    {
      EXPECT_TRUE(errors.empty());
    }
    Delete_All(out);
  }
}

TEST(CurvedFaceIntersector, ClosedCurveAroundACylinderIsCutEitherSideOfAFaceOverTheSeam)
{
  // The face spans u in [90, 270] degrees across the cylinder's seam at 180; the circle
  // v = 0.5 runs once around from u = -180 and starts and ends inside the face.
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  CurvedParameterFaceScene scene(cylinder);
  ASSERT_NE(scene.Add_Loop({{90.0, 0.0}, {270.0, 0.0}, {270.0, 1.0}, {90.0, 1.0}}, true), nullptr);
  // The circle covers 360 degrees over [0, 1], so t = (u + 180) / 360. It leaves the face at u =
  // -90, which is 270 less one period, at t = 90 / 360 = 0.25, and enters again at u = 90, at t =
  // 270 / 360 = 0.75.
  SurfaceCurve* const curve = Segment(cylinder, {-180.0, 0.5}, {180.0, 0.5});
  EntityList<SurfaceCurve> in(curve);
  EntityList<SurfaceCurve> out;
  EXPECT_EQ(scene.face->IntersectAndTrim_SurfaceCurves(&in, &out), Error::No_errors);
  // The two pieces meet on the surface at u = 180 but stay separate, because the curve's own start
  // and end lie there.
  ASSERT_EQ(out.Size(), 2);
  Interval const first = Limits(out[0]);
  Interval const second = Limits(out[1]);
  EXPECT_NEAR(first.Min(), 0.0, 1e-6);
  EXPECT_NEAR(first.Max(), 0.25, 1e-6);
  EXPECT_NEAR(second.Min(), 0.75, 1e-6);
  EXPECT_NEAR(second.Max(), 1.0, 1e-6);
  Delete_All(out);
}

} // namespace
