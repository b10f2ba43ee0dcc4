// Curved face repair: the order and orientation of a face's loops, the relimiting and
// repair of support surfaces, the exchange of surfaces and surface curves on faces and
// coedges, and the conversion of a face into a group of its geometry.
#include "rq/operations/CurvedFaceRepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "SurfaceRepairTestTools.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/Curve.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Database.h"
#include "rq/object/Group.h"
#include "rq/object/KeepAlive.h"
#include "rq/operations/CurvedLoopIntegration2D.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq/topology/Loop.h"
#include "rq_lite/object/ObjectTestEntities.h"

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Count;
using RQTest::CurvedParameterFaceScene;

namespace
{

// The plane z = 0 with (u,v) = (x,y).
RQ::Plane* New_Plane()
{
  RQ::Plane* plane = nullptr;
  // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
  // value and so do not compile in a function that returns one. A failed creation is recorded and
  // the pointer is returned as it stands.
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

// The unit cylinder about z over its default (model-sized) axial range.
RQ::Cylinder* New_Cylinder()
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  return cylinder;
}

// Both orders start at (u0, v0) and differ only in which neighbour comes next, so the signed area
// changes its sign and not its size. Rectangle(0, 0, 1, 1, true) encloses +1, the same call with
// false encloses -1.
std::vector<Vector2D> Rectangle(double u0, double v0, double u1, double v1, bool counterClockwise)
{
  if (counterClockwise)
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  return {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
}

// Signed area of a loop in parameter space: positive when it runs counter-clockwise, negative when
// clockwise. The two flags are filled by the call but not looked at, so a loop without area simply
// answers 0.0. A failed integration is recorded as a test failure and the caller still gets a
// number.
double Area(Entity const* loop)
{
  bool zero = false, none = false;
  double area = 0.0;
  EXPECT_EQ(CurvedLoopIntegration2D::Compute_Area2D(CurvedLoop::Downcast(loop), &zero, &none, &area),
            Error::No_errors);
  return area;
}

// The position in this list carries meaning for the loop order tests: they expect the outer loop
// at index 0 and the holes after it. The list is a snapshot, so it has to be taken again after a
// repair.
EntityList<RQ::Loop> Loops(CurvedFace const* face)
{
  EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  return loops;
}

// The tests rely on the order of this list: for a loop made from a list of corners, coedge i runs
// from corner i to corner i + 1, and the last one runs back to corner 0.
EntityList<CurvedCoedge> Coedges(CurvedLoop const* loop)
{
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  return coedges;
}

// Message texts looked for in the recorded log. Those that end in a newline are complete. The
// inner loop, relimiting and finished texts are only beginnings: a test either adds the rest, such
// as "4)!\n", or counts by the beginning alone, whatever follows it.
char const* const NewOuterWarning = "Identified new outer CurvedLoop when outer loop already specified!\n";
char const* const NewOuterInfo = "Identified new outer CurvedLoop!\n";
char const* const InnerReversed = "Reversing inner CurvedLoop with same orientation as outer CurvedLoop (# Coedges = ";
char const* const FaceReversed = "Reversing entire CurvedFace with clockwise outer CurvedLoop\n";
char const* const Relimiting = "Relimiting infinite ";
char const* const Finished = ">>>>>>>>>> Finished repairing ";

// Adds nothing to its base, which supplies the `messages` recorder. Tests that count messages call
// Forget just before the operation under test, so that whatever building the scene logged does not
// enter the counts.
class CurvedFaceRepairTest : public RQTest::GeometryRepairTest
{
};

} // namespace

// ---- loop order ------------------------------------------------------------------------

TEST_F(CurvedFaceRepairTest, LargestLoopBecomesOuterAndInnerLoopsRunAgainstIt)
{
  struct LoopShape
  {
    std::vector<Vector2D> corners;
    // True gives the loop the outer type when it is made; false leaves it untyped. The difference
    // decides whether giving way to a larger loop is logged as a warning or as an info.
    bool outer;
  };
  struct Case
  {
    char const* name;
    std::vector<LoopShape> loops;
    int outer;             // the loop (in order of making) that ends up as the outer loop
    int newOuterWarnings;  // a typed outer loop gave way
    int newOuterInfos;     // an untyped first loop gave way
    int innerReversals;    // inner loops turned
    bool faceReversed;     // the face turned as a whole
  };
  // The signed areas explain the rows. Third row: 1 and 16, so the second loop wins over a typed
  // one (warning), and the small loop is turned because 1 * 16 is positive. Fourth row: 1 and -16,
  // so size counts without sign; the product is negative and no hole turns, but the outer loop is
  // clockwise and the whole face is reversed. Fifth row: 16, 1 and -0.25, so just the middle loop
  // turns. Last row: 1 and -1 tie in size, and the first stays outer.
  std::vector<Case> const cases{
    {"one untyped counter-clockwise loop", {{Rectangle(0, 0, 1, 1, true), false}}, 0, 0, 0, 0, false},
    {"one untyped clockwise loop", {{Rectangle(0, 0, 1, 1, false), false}}, 0, 0, 0, 0, true},
    {"typed outer loop inside a larger loop running the same way",
     {{Rectangle(0, 0, 1, 1, true), true}, {Rectangle(-1, -1, 3, 3, true), false}},
     1, 1, 0, 1, false},
    {"untyped loops, the larger one later and clockwise",
     {{Rectangle(0, 0, 1, 1, true), false}, {Rectangle(-1, -1, 3, 3, false), false}},
     1, 0, 1, 0, true},
    {"typed outer loop with a hole running the same way",
     {{Rectangle(0, 0, 4, 4, true), true}, {Rectangle(1, 1, 2, 2, true), false}, {Rectangle(2.5, 2.5, 3, 3, false), false}},
     0, 0, 0, 1, false},
    {"equal largest areas: the earlier loop wins",
     {{Rectangle(0, 0, 1, 1, true), false}, {Rectangle(2, 0, 3, 1, false), false}},
     0, 0, 0, 0, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedParameterFaceScene scene(New_Plane());
    std::vector<CurvedLoop*> made;
    for (LoopShape const& shape : c.loops)
      made.push_back(scene.Add_Loop(shape.corners, shape.outer));
    // Every case lists at least one loop, so back() has an element to return.
    ASSERT_NE(made.back(), nullptr);
    messages.Forget();

    EXPECT_EQ(CurvedFaceRepair::Repair(scene.face, 0), Error::No_errors);
    EntityList<RQ::Loop> const loops = Loops(scene.face);
    ASSERT_EQ(loops.Size(), static_cast<int>(c.loops.size()));
    // Compares pointers: the repair has to move the existing loop to the front, not build a new
    // one in its place.
    EXPECT_EQ(loops[0], made[c.outer]);
    // Starts as the inner type so that a query which leaves the variable untouched fails the
    // comparison below.
    RQ::Loop::TopolType type = RQ::Loop::TopolType_Inner;
    EXPECT_EQ(loops[0]->Inquire_TopologicalType(&type), Error::No_errors);
    EXPECT_EQ(type, RQ::Loop::TopolType_Outer);
    // Seen from the face: the outer loop counter-clockwise, every hole clockwise.
    EXPECT_GT(Area(loops[0]), 0.0);
    for (int i = 1; i < loops.Size(); ++i)
      EXPECT_LT(Area(loops[i]), 0.0) << i;
    // 9 is neither of the two senses the check accepts, so the value must really come from the
    // face. Reversing the whole face shows up here as sense 1 instead of 0.
    unsigned char sense = 9;
    scene.face->Inquire_Surface(&sense);
    EXPECT_EQ(sense, c.faceReversed ? 1 : 0);

    std::vector<std::string> const warnings = messages.Texts("warning");
    std::vector<std::string> const infos = messages.Texts("info");
    EXPECT_EQ(Count(warnings, NewOuterWarning), c.newOuterWarnings);
    EXPECT_EQ(Count(infos, NewOuterInfo), c.newOuterInfos);
    // The 4 is the number of coedges of the reversed loop; the loops in the table are rectangles,
    // so the complete text is the same in every case.
    EXPECT_EQ(Count(warnings, std::string(InnerReversed) + "4)!\n"), c.innerReversals);
    EXPECT_EQ(Count(infos, FaceReversed), c.faceReversed ? 1 : 0);
  }
}

TEST_F(CurvedFaceRepairTest, InnerLoopWithoutAreaIsNeverReversed)
{
  // A hole folded flat onto one line encloses no area: 0 times the outer area is not
  // positive.
  CurvedParameterFaceScene scene(New_Plane());
  CurvedLoop* const outer = scene.Add_Loop(Rectangle(0, 0, 4, 4, true), true);
  // The corners go out along v = 1 from u = 1 to u = 3 and back. The cross products of successive
  // corners are -1, -1, 1 and 1, which add up to exactly 0.
  CurvedLoop* const flat = scene.Add_Loop({{1, 1}, {2, 1}, {3, 1}, {2, 1}}, false);
  ASSERT_NE(flat, nullptr);
  // The case depends on an exact zero: a tiny positive remainder would make the product with the
  // outer area positive and the loop would count as running the same way.
  ASSERT_EQ(Area(flat), 0.0);
  // Reversing a loop changes the order in which its coedges are met, so an unchanged list shows
  // that the loop was left alone even if nothing was logged.
  EntityList<CurvedCoedge> const before = Coedges(flat);
  messages.Forget();

  EXPECT_EQ(CurvedFaceRepair::Repair(scene.face, 0), Error::No_errors);
  EXPECT_EQ(Count(messages.Texts("warning"), InnerReversed), 0);
  EXPECT_EQ(Loops(scene.face)[0], outer);
  EntityList<CurvedCoedge> const after = Coedges(flat);
  ASSERT_EQ(after.Size(), before.Size());
  for (int i = 0; i < after.Size(); ++i)
    EXPECT_EQ(after[i], before[i]);
}

TEST_F(CurvedFaceRepairTest, FaceWithoutLoopsIsNotValid)
{
  CurvedParameterFaceScene scene(New_Plane());
  // A new scene has a face and a surface but no loop until Add_Loop is called, so there is nothing
  // that could serve as the outer loop.
  EXPECT_EQ(CurvedFaceRepair::Repair(scene.face, 0), Error::Invalid_entity);
}

// ---- support surface -------------------------------------------------------------------

TEST_F(CurvedFaceRepairTest, SurfaceIsRelimitedToItsCurvesOnlyWhenItsLimitsDoNotFitThem)
{
  struct Case
  {
    char const* name;
    bool plane;
    IntervalVector2D before; // the surface's limits before the repair
    bool relimited;
  };
  // The curves span v from 0 to 1, and a relimited surface gets a little more than that. A range
  // from -0.2 to 1.2 covers this and is only 1.4 long, so it stays. From -1.0 to 1.5 it is 2.5
  // long, more than twice the need. From 0.0 to 1.005 it holds the curves themselves but leaves no
  // margin below 0, so it counts as too short.
  std::vector<Case> const cases{
    {"cylinder over the model's axial range", false, IntervalVector2D(0.0, 360.0, -1000.0, 1000.0), true},
    {"cylinder a little larger than its faces need", false, IntervalVector2D(0.0, 360.0, -0.2, 1.2), false},
    {"cylinder more than twice as long as its faces need", false, IntervalVector2D(0.0, 360.0, -1.0, 1.5), true},
    {"cylinder shorter than its faces need", false, IntervalVector2D(0.0, 360.0, 0.0, 1.005), true},
    {"plane", true, IntervalVector2D(), false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Surface* surface = nullptr;
    if (c.plane)
      surface = New_Plane();
    else
    {
      RQ::Cylinder* const cylinder = New_Cylinder();
      ASSERT_EQ(cylinder->Relimit(c.before), Error::No_errors);
      surface = cylinder;
    }
    IntervalVector2D before = IntervalVector2D::Invalid();
    // The limits are read back from the surface and not taken from the table, because the plane's
    // row gives none and the expected message below prints them as the surface reports them.
    ASSERT_EQ(surface->Inquire_Limits(before), Error::No_errors);
    // Three quarters of the way round in u and one unit along the axis (or the plane's
    // unit square).
    CurvedParameterFaceScene scene(surface);
    ASSERT_NE(scene.Add_Loop(c.plane ? Rectangle(0, 0, 1, 1, true) : Rectangle(0, 0, 270, 1, true), true), nullptr);
    messages.Forget();

    EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, 0), Error::No_errors);
    // Neither surface needs repairing: the face keeps its surface.
    EXPECT_EQ(scene.face->Inquire_Surface(nullptr), surface);
    EXPECT_EQ(Count(messages.Texts("info"), Finished), 0);
    IntervalVector2D after = IntervalVector2D::Invalid();
    ASSERT_EQ(surface->Inquire_Limits(after), Error::No_errors);
    std::vector<std::string> const infos = messages.Texts("info");
    // The relimiting happens in place on the same surface object, so the log and the limits are
    // the only places where it shows. The first info text is printed on failure, with a guard for
    // an empty log.
    ASSERT_EQ(Count(infos, Relimiting), c.relimited ? 1 : 0) << (infos.empty() ? "" : infos[0]);
    if (!c.relimited)
    {
      // The comparison is exact: a surface that is not relimited must not have its limits written
      // again with rounded values.
      EXPECT_EQ(after.U(), before.U());
      EXPECT_EQ(after.V(), before.V());
      continue;
    }
    // The new axial range spans the curves (v in [0, 1]) with a small margin.
    EXPECT_LT(after.V().Min(), 0.0);
    // The bounds fix the new range to lie between [0, 1] and [-0.1, 1.1] without fixing the margin
    // itself, so the margin may change within a tenth of the curves' length.
    EXPECT_GT(after.V().Min(), -0.1);
    EXPECT_GT(after.V().Max(), 1.0);
    EXPECT_LT(after.V().Max(), 1.1);
    std::string const expected = std::string("Relimiting infinite ") + surface->Inquire_Description() +
                                 "!!\n\t- Orig Limits = " + before.U().ToCharString().ConstData() + " x " +
                                 before.V().ToCharString().ConstData() + "\n\t- New Limits = " +
                                 after.U().ToCharString().ConstData() + " x " + after.V().ToCharString().ConstData() +
                                 "\n";
    // Reading infos[0] is fine here: this point is reached only for relimited cases, where the
    // assertion above found one matching info.
    EXPECT_EQ(Count(infos, expected), 1) << infos[0];
  }
}

TEST_F(CurvedFaceRepairTest, ConversionFlagPutsTheRepairedSurfaceAndCurvesOnTheFace)
{
  RQ::Plane* const plane = New_Plane();
  CurvedParameterFaceScene scene(plane);
  std::vector<Vector2D> const corners = Rectangle(0, 0, 2, 1, true);
  CurvedLoop* const loop = scene.Add_Loop(corners, true);
  ASSERT_NE(loop, nullptr);
  // Sense 1 differs from the 0 that `sense` starts with further down, so the check there shows
  // that the face's orientation is carried over to the new surface.
  ASSERT_EQ(scene.face->Attach_Surface(plane, 1), Error::No_errors);
  // The text is put together while the plane is still the face's surface. After the repair the
  // face rests on another surface, and the test does not use the plane pointer again.
  std::string const finished = std::string(Finished) + plane->Inquire_Description() + " ";
  messages.Forget();

  // Without this flag a plane needs no repair and stays on the face, as the relimiting test shows.
  // With it the surface is replaced by a B-spline surface and the coedges' curves have to move
  // along.
  EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, CurvedFaceRepair::Flag_BSplineConversion),
            Error::No_errors);
  EXPECT_EQ(Count(messages.Texts("info"), finished), 1);
  unsigned char sense = 0;
  RQ::Surface const* const surface = scene.face->Inquire_Surface(&sense);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->Is_InClassID(RQ::BSplineSurface::Static_ClassID()));
  EXPECT_EQ(sense, 1);
  // Every coedge rests on the new surface and still runs between its corners.
  EntityList<CurvedCoedge> const coedges = Coedges(loop);
  ASSERT_EQ(coedges.Size(), 4);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(i);
    SurfaceCurve const* const curve = coedges[i]->Inquire_SurfaceCurve(nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->Inquire_OnSurface(surface));
    Interval limits;
    ASSERT_EQ(coedges[i]->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
    Vector3D start, end;
    ASSERT_EQ(curve->Evaluate(limits.Min(), start), Error::No_errors);
    ASSERT_EQ(curve->Evaluate(limits.Max(), end), Error::No_errors);
    // The plane maps (u, v) to (x, y), so the corners can be compared directly with the points in
    // space. The remainder closes the loop: coedge 3 runs from corner 3 to corner 0.
    Vector2D const& a = corners[i];
    Vector2D const& b = corners[(i + 1) % 4];
    EXPECT_NEAR(start[0], a.U(), 1e-6);
    EXPECT_NEAR(start[1], a.V(), 1e-6);
    EXPECT_NEAR(end[0], b.U(), 1e-6);
    EXPECT_NEAR(end[1], b.V(), 1e-6);
  }
}

TEST_F(CurvedFaceRepairTest, FaceWithoutSurfaceHasNoSupportSurfaceToRepair)
{
  CurvedParameterFaceScene scene(nullptr);
  // A scene made with a null surface still has a face, so the error comes from the missing
  // geometry and not from a missing face.
  EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, 0), Error::Missing_geometry);
}

TEST_F(CurvedFaceRepairTest, ReplacementsThatNoCoedgeTakesAreNotLeftBehind)
{
  // A surface curve on the plane that no coedge uses: surface repair copies it onto the
  // new surface too, but nothing takes the copy.
  RQ::Plane* const plane = New_Plane();
  CurvedParameterFaceScene scene(plane);
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 2, 1, true), true), nullptr);
  RQ::PSpaceCurve* loose = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(plane, Vector2D(0.5, 0.5), Vector2D(1.5, 0.5), &loose), Error::No_errors);
  // No coedge uses this curve, so nothing in the face holds on to it. The test keeps it alive
  // through the repair and deletes it itself at the end.
  RQ::KeepAlive const keep(loose);

  EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, CurvedFaceRepair::Flag_BSplineConversion),
            Error::No_errors);
  RQ::Surface const* const surface = scene.face->Inquire_Surface(nullptr);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface, static_cast<RQ::Surface const*>(plane));
  // Only the face's four coedge curves lie on the new surface; the loose curve stays as it
  // was.
  EntityList<SurfaceCurve> on;
  surface->Inquire_SurfaceCurves(&on);
  // A copy of the loose curve left on the new surface would make this 5.
  EXPECT_EQ(on.Size(), 4);
  EXPECT_TRUE(loose->Inquire_OnSurface(plane));
  // The curve belongs to no coedge, so the scene would not remove it.
  EXPECT_EQ(loose->Delete(), Error::No_errors);
}

// ---- exchange of surfaces and surface curves ---------------------------------------

TEST_F(CurvedFaceRepairTest, ReplacedSurfaceCurvesFollowTheirPositionsInTheLists)
{
  // `listed` old curves (the coedges' first ones) against `given` new ones. A coedge
  // whose old curve has a new entry takes it; one listed past the end of the new list
  // keeps its curve; one not listed loses it.
  enum Outcome
  {
    // The outcome depends only on a coedge's position in the old list: New for a position below
    // `given`, Kept for a listed position at or beyond it, Lost for a curve that is not in the
    // list.
    New,
    Kept,
    Lost
  };
  struct Case
  {
    int listed;
    int given;
    std::vector<Outcome> outcome;
  };
  // In the row 4 old and 2 new, positions 0 and 1 have a partner while 2 and 3 are listed without
  // one, so those coedges keep their curves. In the row 3 and 3, the last coedge's curve is in no
  // list and is taken off.
  std::vector<Case> const cases{
    {4, 4, {New, New, New, New}},
    {4, 2, {New, New, Kept, Kept}},
    {4, 0, {Kept, Kept, Kept, Kept}},
    {3, 3, {New, New, New, Lost}},
  };
  std::vector<Vector2D> const corners = Rectangle(0, 0, 1, 1, true);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.listed) + " old, " + std::to_string(c.given) + " new");
    RQ::Plane* const oldPlane = New_Plane();
    CurvedParameterFaceScene scene(oldPlane);
    ASSERT_NE(scene.Add_Loop(corners, true), nullptr);
    ASSERT_EQ(scene.face->Attach_Surface(oldPlane, 1), Error::No_errors);
    EntityList<CurvedCoedge> const coedges = Coedges(CurvedLoop::Downcast(scene.face->Inquire_FirstLoop()));
    EntityList<SurfaceCurve> oldCurves, newCurves;
    for (int i = 0; i < c.listed; ++i)
      oldCurves.Append(coedges[i]->Inquire_SurfaceCurve(nullptr));
    RQ::Plane* const newPlane = New_Plane();
    for (int i = 0; i < c.given; ++i)
    {
      RQ::PSpaceCurve* curve = nullptr;
      // The new segments lie on the new plane between the same corners, so a coedge that takes one
      // still covers its old course.
      ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(newPlane, corners[i], corners[(i + 1) % 4], &curve), Error::No_errors);
      newCurves.Append(curve);
    }
    std::vector<SurfaceCurve*> before;
    // Taken before the exchange because afterwards a coedge no longer tells which curve it had.
    // All four are recorded, including the one that is not listed as old.
    for (int i = 0; i < 4; ++i)
      before.push_back(coedges[i]->Inquire_SurfaceCurve(nullptr));
    EntityList<CurvedFace> faces(scene.face);

    EXPECT_EQ(CurvedFaceRepair::Faces_Replace_Surface(faces, newPlane, oldCurves, newCurves), Error::No_errors);
    unsigned char sense = 0;
    EXPECT_EQ(scene.face->Inquire_Surface(&sense), newPlane);
    // The face was attached with sense 1 above; the exchange swaps the surface but has to leave
    // the orientation as it was.
    EXPECT_EQ(sense, 1);
    for (int i = 0; i < 4; ++i)
    {
      SCOPED_TRACE(i);
      SurfaceCurve* const now = coedges[i]->Inquire_SurfaceCurve(nullptr);
      switch (c.outcome[i])
      {
      case New:
        EXPECT_EQ(now, newCurves[i]);
        break;
      case Kept:
        EXPECT_EQ(now, before[i]);
        break;
      case Lost:
        EXPECT_EQ(now, nullptr);
        break;
      }
    }
  }
}

TEST_F(CurvedFaceRepairTest, FaceWithoutSurfaceStopsTheReplacement)
{
  CurvedParameterFaceScene bare(nullptr);
  RQ::Plane* const oldPlane = New_Plane();
  CurvedParameterFaceScene other(oldPlane);
  ASSERT_NE(other.Add_Loop(Rectangle(0, 0, 1, 1, true), true), nullptr);
  RQ::Plane* const newPlane = New_Plane();
  RQ::KeepAlive const keep(newPlane);
  EntityList<CurvedFace> faces;
  // The face without a surface comes first on purpose of the check: the second face can only keep
  // its old plane if the replacement stops at the first error instead of going on with the rest.
  faces.Append(bare.face);
  faces.Append(other.face);
  EntityList<SurfaceCurve> curves;
  other.face->Inquire_SurfaceCurves(&curves);

  EXPECT_EQ(CurvedFaceRepair::Faces_Replace_Surface(faces, newPlane, curves, EntityList<SurfaceCurve>()),
            Error::Missing_geometry);
  EXPECT_EQ(bare.face->Inquire_Surface(nullptr), nullptr);
  EXPECT_EQ(other.face->Inquire_Surface(nullptr), oldPlane);
  // The replacement failed before a face took the new plane, so it still belongs to the test,
  // which deletes it here.
  EXPECT_EQ(newPlane->Delete(), Error::No_errors);
}

TEST_F(CurvedFaceRepairTest, CoedgeSurfaceCurveIsReplacedWithItsSenseOrDropped)
{
  struct Case
  {
    char const* name;
    bool replacement;
    bool interval;
    bool same; // the old curve given again
  };
  // `replacement` and `same` are not set together. With neither set, the curve handed over is
  // null, which means that the coedge's curve is dropped.
  for (Case const& c : {Case{"dropped", false, false, false}, Case{"whole new curve", true, false, false},
                        Case{"part of a new curve", true, true, false}, Case{"part of the same curve", false, true, true}})
  {
    SCOPED_TRACE(c.name);
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true, &coedges), nullptr);
    CurvedCoedge* const coedge = coedges[1];
    SurfaceCurve* const old = coedge->Inquire_SurfaceCurve(nullptr);
    // Give the old curve the opposite sense, which the replacement must take over.
    {
      // The curve is attached again to the coedge that already uses it, so it is held while its
      // only user changes. The block ends the hold at once, so the replacement below runs without
      // an extra holder that could hide a curve deleted too early.
      RQ::KeepAlive const keepOld(old);
      ASSERT_EQ(coedge->Attach_SurfaceCurve(old, 1, nullptr), Error::No_errors);
    }
    SurfaceCurve* curve = c.same ? old : nullptr;
    if (c.replacement)
    {
      RQ::PSpaceCurve* segment = nullptr;
      // The coedge runs from (1, 0) to (1, 1) and the new segment the other way, which is what the
      // reversed sense 1 taken over from the old curve calls for.
      ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(scene.face->Inquire_Surface(nullptr), Vector2D(1, 1), Vector2D(1, 0),
                                               &segment),
                Error::No_errors);
      curve = segment;
    }
    Interval curveLimits(0.0, 1.0);
    if (curve)
    {
      ASSERT_EQ(curve->Inquire_Limits(curveLimits), Error::No_errors);
    }
    // The middle half of the curve's range, for example 0.25 to 0.75 of a range from 0 to 1. In
    // the dropped case it is worked out from the default range and not used.
    Interval const part(curveLimits.Interpolate(0.25), curveLimits.Interpolate(0.75));

    EXPECT_EQ(CurvedFaceRepair::Coedge_Replace_SurfaceCurve(coedge, curve, c.interval ? &part : nullptr),
              Error::No_errors);
    unsigned char sense = 0;
    EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), curve);
    // A dropped curve leaves no sense or limits to compare.
    if (!curve)
      continue;
    EXPECT_EQ(sense, 1);
    Interval limits;
    ASSERT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
    // Without an interval the coedge must cover the whole range of the new curve; with one it must
    // cover exactly that part, also when the curve itself is unchanged.
    EXPECT_EQ(limits, c.interval ? part : curveLimits);
  }
}

TEST_F(CurvedFaceRepairTest, CoedgeWithoutSurfaceCurveCannotBeReplaced)
{
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<CurvedCoedge> coedges;
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true, &coedges), nullptr);
  ASSERT_EQ(coedges[0]->Detach_SurfaceCurve(), Error::No_errors);
  // Even dropping, with a null new curve, is refused here: the operation asks for an existing
  // surface curve before it looks at what should replace it.
  EXPECT_EQ(CurvedFaceRepair::Coedge_Replace_SurfaceCurve(coedges[0], nullptr, nullptr), Error::Missing_geometry);
}

TEST_F(CurvedFaceRepairTest, EdgeSharingTheReplacedSurfaceCurveGetsACurveOfItsOwn)
{
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<CurvedCoedge> coedges;
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true, &coedges), nullptr);
  RQ::CurvedEdge* const edge = coedges[2]->Inquire_Edge();
  // After this call the edge uses the coedge's surface curve as its own curve, so one object
  // serves both. The assertion on Inquire_Curve below confirms it before the curve is taken away.
  ASSERT_EQ(edge->Share_SurfaceCurve(coedges[2]), Error::No_errors);
  SurfaceCurve* const shared = coedges[2]->Inquire_SurfaceCurve(nullptr);
  ASSERT_EQ(edge->Inquire_Curve(nullptr), shared);
  messages.Forget();

  EXPECT_EQ(CurvedFaceRepair::Coedge_Replace_SurfaceCurve(coedges[2], nullptr, nullptr), Error::No_errors);
  EXPECT_EQ(coedges[2]->Inquire_SurfaceCurve(nullptr), nullptr);
  RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
  ASSERT_NE(curve, nullptr);
  // `shared` serves only as an address to compare with. The edge must not lose its geometry along
  // with the coedge, nor stay on the curve that was dropped.
  EXPECT_NE(curve, static_cast<RQ::Curve const*>(shared));
  EXPECT_EQ(Count(messages.Texts("info"), "CurvedEdge::Adjust_SharedCurve:  Detaching "), 1);
}

// ---- conversion into a group -------------------------------------------------------

TEST_F(CurvedFaceRepairTest, FaceBecomesAGroupOfItsGeometryInItsModelsDatabase)
{
  RQ::Plane* const plane = New_Plane();
  CurvedParameterFaceScene scene(plane);
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true), nullptr);
  RQ::Database* const database = new RQ::Database();
  // The model is put into a database so that the test can check that the group lands in the same
  // one, found by way of the face's model.
  ASSERT_EQ(database->Attach_Entity(scene.model), Error::No_errors);
  EntityList<Entity> expected;
  expected.Append(plane);
  EntityList<RQ::Curve> curves;
  scene.face->Inquire_Curves(&curves);
  // The group's members have a fixed order: the surface first, then the edge curves from last to
  // first, then the surface curves from last to first. For a square that makes 1 + 4 + 4 = 9.
  for (int i = curves.Size() - 1; i >= 0; --i)
    expected.Append(curves[i]);
  EntityList<SurfaceCurve> surfaceCurves;
  scene.face->Inquire_SurfaceCurves(&surfaceCurves);
  for (int i = surfaceCurves.Size() - 1; i >= 0; --i)
    expected.Append(surfaceCurves[i]);
  ASSERT_EQ(expected.Size(), 9);
  std::string const text = std::string("Unable to repair Curved Face on ") + plane->Inquire_Description() + "\n";
  EntityList<Entity> created;
  // An entry that is already in the list shows that the conversion appends: the model must stay at
  // index 0 and the group follows at index 1.
  created.Append(scene.model);
  messages.Forget();

  EXPECT_EQ(CurvedFaceRepair::ConvertTo_Group(scene.face, &created), Error::No_errors);
  EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{text});
  // The conversion takes the face out of its sheet; since it was the only one, the sheet is left
  // with none.
  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
  ASSERT_EQ(created.Size(), 2);
  RQ::Group* const group = RQ::Group::Downcast(created[1]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Inquire_Database(), database);
  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  // Copying both lists into vectors compares length, members and order in one check.
  EXPECT_EQ(std::vector<Entity*>(members.begin(), members.end()),
            std::vector<Entity*>(expected.begin(), expected.end()));

  // The database lets go of the group (and its geometry) but not of the scene's model.
  RQ::KeepAlive const keep(scene.model);
  EXPECT_EQ(database->Clear(), Error::No_errors);
  EXPECT_EQ(database->Delete(), Error::No_errors);
}

TEST_F(CurvedFaceRepairTest, FaceWithoutSurfaceBecomesAGroupOfItsCurves)
{
  RQ::Plane* const plane = New_Plane();
  CurvedParameterFaceScene scene(plane);
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true), nullptr);
  // Only the face lets go of the surface. The coedges keep their surface curves, so the group
  // still gets 4 edge curves and 4 surface curves, but no surface.
  ASSERT_EQ(scene.face->Detach_Surface(), Error::No_errors);
  EntityList<Entity> created;
  messages.Forget();

  EXPECT_EQ(CurvedFaceRepair::ConvertTo_Group(scene.face, &created), Error::No_errors);
  EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{"Unable to repair Curved Face on no support Surface\n"});
  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
  ASSERT_EQ(created.Size(), 1);
  RQ::Group* const group = RQ::Group::Downcast(created[0]);
  ASSERT_NE(group, nullptr);
  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  ASSERT_EQ(members.Size(), 8);
  int surfaceCurves = 0;
  for (Entity const* member : members)
  {
    EXPECT_FALSE(member->Is_InClassID(RQ::Surface::Static_ClassID()));
    surfaceCurves += member->Is_InClassID(SurfaceCurve::Static_ClassID()) ? 1 : 0;
  }
  EXPECT_EQ(surfaceCurves, 4);
  // The model is in no database here, so the group has no owner and the test has to delete it.
  EXPECT_EQ(group->Delete(), Error::No_errors);
}

TEST_F(CurvedFaceRepairTest, GroupThatCannotBeHandedOutIsNotLeftBehind)
{
  // The face refuses the copy event, so the group is not handed out. In its model's
  // database the group stays there; without one nothing would ever own it.
  for (bool inDatabase : {false, true})
  {
    SCOPED_TRACE(inDatabase ? "in a database" : "in no database");
    RQ::Plane* const plane = New_Plane();
    // Declared outside the block below because the probe on the plane writes to it when the plane
    // is destroyed, which can be as late as the clearing of the database.
    bool planeGone = false;
    RQTest::ProbeAttribute::Create(plane)->destroyed = &planeGone;
    RQ::Database* const database = inDatabase ? new RQ::Database() : nullptr;
    {
      CurvedParameterFaceScene scene(plane);
      ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true), nullptr);
      if (database)
      {
        ASSERT_EQ(database->Attach_Entity(scene.model), Error::No_errors);
      }
      // The probe answers the copy event with an error. That makes the conversion fail late: the
      // group is already made and the face is removed, yet the group may not appear in the list of
      // created entities.
      RQTest::ProbeAttribute::Create(scene.face)->copyResult = Error::Invalid_entity;
      EntityList<Entity> created;

      EXPECT_EQ(CurvedFaceRepair::ConvertTo_Group(scene.face, &created), Error::Invalid_entity);
      EXPECT_EQ(created.Size(), 0);
      // The failure does not bring the face back, so its geometry now depends on the group alone.
      EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
      if (database)
      {
        // The scene deletes its model itself.
        RQ::KeepAlive const keep(scene.model);
        ASSERT_EQ(database->Detach_Entity(scene.model), Error::No_errors);
      }
    }
    // Without a database the face's geometry went with the group; in one the group keeps it.
    EXPECT_EQ(planeGone, !inDatabase);
    if (database)
    {
      EXPECT_EQ(database->Clear(), Error::No_errors);
      // Clearing the database lets go of the group, and the plane goes with it. This shows that
      // the group was the last one to hold the plane.
      EXPECT_TRUE(planeGone);
      EXPECT_EQ(database->Delete(), Error::No_errors);
    }
  }
}

TEST_F(CurvedFaceRepairTest, SurfaceWhoseFacesCarryNoCurvesIsMissingGeometry)
{
  RQ::Cylinder* const cylinder = New_Cylinder();
  CurvedParameterFaceScene scene(cylinder);
  EntityList<CurvedCoedge> coedges;
  ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 90, 1, true), true, &coedges), nullptr);
  for (CurvedCoedge* coedge : coedges)
  {
    // Both kinds of curve are taken off, the coedge's surface curve and the edge's own curve, so
    // that the face has loops but no geometry from which an extent could be found.
    ASSERT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
    ASSERT_EQ(coedge->Inquire_Edge()->Detach_Curve(), Error::No_errors);
  }
  IntervalVector2D before = IntervalVector2D::Invalid();
  ASSERT_EQ(cylinder->Inquire_Limits(before), Error::No_errors);
  messages.Forget();

  // The cylinder still has its model-sized default range, which is relimited when the face has
  // curves to span. Here the repair has to report an error and leave the range alone.
  EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, 0), Error::Missing_geometry);
  IntervalVector2D after = IntervalVector2D::Invalid();
  ASSERT_EQ(cylinder->Inquire_Limits(after), Error::No_errors);
  EXPECT_EQ(after.U(), before.U());
  EXPECT_EQ(after.V(), before.V());
  EXPECT_EQ(Count(messages.Texts("info"), Relimiting), 0);
}

TEST_F(CurvedFaceRepairTest, SurfaceWithoutCurvesToSpanKeepsItsLimits)
{
  // The other elementary kinds whose faces' edges carry no geometry: there is no extent
  // to relimit them to, whatever the empty box would give.
  struct Case
  {
    char const* name;
    // A maker and not a finished surface, so that each surface is created inside its own pass of
    // the loop and goes straight into a scene that uses it.
    std::function<RQ::Surface*()> make;
  };
  std::vector<Case> const cases{
    {"cone",
     [] {
       RQ::Cone* cone = nullptr;
       EXPECT_EQ(RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &cone), Error::No_errors);
       return cone;
     }},
    {"sphere",
     [] {
       RQ::Sphere* sphere = nullptr;
       EXPECT_EQ(RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere), Error::No_errors);
       return sphere;
     }},
    {"torus",
     [] {
       RQ::Torus* torus = nullptr;
       EXPECT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
       return torus;
     }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Surface* const surface = c.make();
    // The makers return null when creation fails; stopping here keeps the code below from asking a
    // null surface for its limits.
    ASSERT_NE(surface, nullptr);
    CurvedParameterFaceScene scene(surface);
    EntityList<CurvedCoedge> coedges;
    ASSERT_NE(scene.Add_Loop(Rectangle(10, 10, 90, 20, true), true, &coedges), nullptr);
    for (CurvedCoedge* coedge : coedges)
    {
      ASSERT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
      ASSERT_EQ(coedge->Inquire_Edge()->Detach_Curve(), Error::No_errors);
    }
    IntervalVector2D before = IntervalVector2D::Invalid();
    ASSERT_EQ(surface->Inquire_Limits(before), Error::No_errors);
    messages.Forget();

    EXPECT_EQ(CurvedFaceRepair::Repair_SupportSurface(scene.face, 0), Error::Missing_geometry);
    IntervalVector2D after = IntervalVector2D::Invalid();
    ASSERT_EQ(surface->Inquire_Limits(after), Error::No_errors);
    EXPECT_EQ(after.U(), before.U());
    EXPECT_EQ(after.V(), before.V());
    std::vector<std::string> const infos = messages.Texts("info");
    // Counting the beginning of the text catches a relimiting to any range, including one that
    // happens to give back the same limits.
    EXPECT_EQ(Count(infos, Relimiting), 0) << (infos.empty() ? "" : infos[0]);
  }
}

TEST_F(CurvedFaceRepairTest, SurfaceCurveGivenBackAndLeftOffByAFailureIsNotLeftBehind)
{
  // The coedge's own surface curve given back over a part of it; taking it off is refused
  // (a change event answered with an error), so it stays off, and once the model is gone
  // nothing may still hold it.
  bool gone = false;
  {
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    ASSERT_NE(scene.Add_Loop(Rectangle(0, 0, 1, 1, true), true, &coedges), nullptr);
    SurfaceCurve* const old = coedges[1]->Inquire_SurfaceCurve(nullptr);
    // The flag is set when the curve is destroyed, which is the only way to see this after the
    // scene has gone. It lives outside the block so that it outlasts the curve.
    RQTest::ProbeAttribute::Create(old)->destroyed = &gone;
    // The coedge's probe answers change events with an error, so the exchange breaks off after the
    // curve has been taken off and before it is put back.
    RQTest::ProbeAttribute::Create(coedges[1])->changeResult = Error::Invalid_entity;
    Interval const part(0.25, 0.75);

    EXPECT_EQ(CurvedFaceRepair::Coedge_Replace_SurfaceCurve(coedges[1], old, &part), Error::Invalid_entity);
  }
  // While the exchange runs, the curve has to be held, since the coedge that gives it up is also
  // meant to get it back. A hold that was not released on the error path would keep the curve
  // alive here.
  EXPECT_TRUE(gone);
}
