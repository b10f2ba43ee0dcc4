// Tests of the surface-curve imprinter: a unit square face on the plane z = 0 (a hole where
// a case needs one), cut along straight or polyline (u,v) curves. The face intersection is
// scripted: the table entry it goes through is replaced for the test by one that hands out
// the points the case lists, so that each case fixes the hits it imprints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/SetClassification.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/operations/CurvedFaceSurfaceCurveImprinter.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Array;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::CurvedLoop;
using RQ::CurvedVertex;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;

namespace
{

// Short names for the four classifications used in the scripted hits. They are plain int because
// that is how Point takes them and stores them in a hit's coming and going sides.
constexpr int In = RQ::SetClassification_In;
constexpr int Out = RQ::SetClassification_Out;
constexpr int End = RQ::SetClassification_End;
constexpr int Seam = RQ::SetClassification_Seam;

// The script sits at file level because the table entry is a plain function pointer and has no
// object to carry data. ScriptedIntersection fills and empties it, so two scripts must not be
// alive at once.
Array<CurvedFaceIsectPoint> scripted;

// The face, curve and range are ignored and whatever the output array held is overwritten. Nothing
// here compares the hits with the geometry, so each case has to keep its parameters, points and
// coedges in step with its curve by hand.
Error Scripted_Intersect(CurvedFace const*, RQ::SurfaceCurve const*, RQ::Interval const*,
                         Array<CurvedFaceIsectPoint>& points)
{
  points = scripted;
  return Error::No_errors;
}

// Installs a copy of the operations table whose surface-curve intersection answers the
// scripted points; the table in force before comes back at the end.
class ScriptedIntersection
{
public:
  // The standard services go in first so that there is a table to read, since the pointer from
  // Inquire is dereferenced at once. The copy keeps the other entries as they were, and the script
  // is filled before the new table is put in force.
  explicit ScriptedIntersection(Array<CurvedFaceIsectPoint> const& points)
  {
    OperationsServices::Install();
    previous_ = RQ::CurvedOperationsServices::Inquire();
    table_ = *previous_;
    table_.Face_Intersect_SurfaceCurve = &Scripted_Intersect;
    scripted = points;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  // Doing this in a destructor also covers a failed ASSERT, which returns from the test early.
  // Without it the next test would start with the scripted entry still in the table.
  ~ScriptedIntersection()
  {
    RQ::CurvedOperationsServices::Install(previous_);
    scripted = Array<CurvedFaceIsectPoint>();
  }
  // A copy would run the destructor a second time, putting back the old table and emptying the
  // script while the first object was still in use.
  ScriptedIntersection(ScriptedIntersection const&) = delete;
  ScriptedIntersection& operator=(ScriptedIntersection const&) = delete;

private:
  RQ::CurvedOperationsServices const* previous_ = nullptr;
  RQ::CurvedOperationsServices table_;
};

// The unit square face; its coedges (from the corners (0,0), (1,0), (1,1), (0,1)) in order.
struct SquareFace
{
  // Must stay declared before scene: members are initialised in order of declaration, and scene is
  // built from this pointer.
  RQ::Plane* plane = Make_Plane();
  CurvedParameterFaceScene scene{plane};
  EntityList<CurvedCoedge> outer;
  EntityList<CurvedCoedge> hole;

  explicit SquareFace(bool withHole = false)
  {
    // Coedge i starts at corner i, so outer[0] is the bottom, outer[1] the right side, outer[2]
    // the top and outer[3] the left side. The cases pick their coedges by these indices.
    scene.Add_Loop({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, true, &outer);
    // The hole's corners are listed clockwise, against the counter-clockwise outer loop, so the
    // face lies to the left of both. hole[0] starts at (0.4, 0.4).
    if (withHole)
      scene.Add_Loop({{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}}, false, &hole);
  }

  // Static, so that a case with another outline can use it without a square. The axes are chosen
  // so that (u,v) equals (x,y), which Point relies on when it builds its 3D point. EXPECT is used
  // because an ASSERT cannot stand in a function that returns a value.
  static RQ::Plane* Make_Plane()
  {
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
              Error::No_errors);
    return plane;
  }

  // The (u,v) polyline through the points, over [0, 1] with equal pieces.
  RQ::SurfaceCurve* Polyline(std::vector<Vector2D> const& uv) const { return Plane_Polyline(plane, uv); }

  // Builds a spline of degree 1 with n + 2 knots, the end knots doubled so that the curve reaches
  // its first and last points. Three points give the knots 0, 0, 0.5, 1, 1, so point i is passed
  // at parameter i / (n - 1). At least two points are needed, as a single one would divide zero by
  // zero.
  static RQ::SurfaceCurve* Plane_Polyline(RQ::Plane* plane, std::vector<Vector2D> const& uv)
  {
    int const n = static_cast<int>(uv.size());
    RQ::BSplineCurve* spline = nullptr;
    EXPECT_EQ(RQ::BSplineCurve::Create(&spline, n, 1, false, false, true, 0), Error::No_errors);
    EXPECT_EQ(spline->bsplineData.Assign_Knot(0, 0, 0.0), Error::No_errors);
    for (int i = 0; i < n; i++)
      EXPECT_EQ(spline->bsplineData.Assign_Knot(i + 1, 0, static_cast<double>(i) / (n - 1)), Error::No_errors);
    EXPECT_EQ(spline->bsplineData.Assign_Knot(n + 1, 0, 1.0), Error::No_errors);
    for (int i = 0; i < n; i++)
    {
      double const values[2] = {uv[static_cast<size_t>(i)].U(), uv[static_cast<size_t>(i)].V()};
      EXPECT_EQ(spline->bsplineData.Assign_ControlPoint(i, 0, values), Error::No_errors);
    }
    RQ::PSpaceCurve* curve = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create(spline, plane, &curve), Error::No_errors);
    return curve;
  }
};

// A point of the scripted list at (u,v) on the plane, hitting `sub` (null: the face).
CurvedFaceIsectPoint Point(CurvedFace* face, RQ::SurfaceCurve* curve, Entity const* sub, Vector2D const& uv,
                           double s, int coming, CurvedCoedge* comingCoedge, int going, CurvedCoedge* goingCoedge,
                           double edgeParameter = 0.0)
{
  // end1 is the hit seen from the face and end2 the same hit seen from the curve at parameter s;
  // they share one position, hence the zero distance. coming and going classify the curve just
  // before and just after the hit, in the curve's own direction. edgeParameter matters for hits on
  // an edge and stays 0 in the other calls.
  CurvedFaceIsectPoint p;
  p.end1.P = Vector3D(uv.U(), uv.V(), 0.0);
  p.end1.s[0] = uv.U();
  p.end1.s[1] = uv.V();
  p.end1.entity = face;
  p.end1.subEntity = sub;
  p.end2.P = p.end1.P;
  p.end2.s[0] = s;
  p.end2.entity = curve;
  p.distance = 0.0;
  p.coming.classification = coming;
  p.coming.coedge = comingCoedge;
  p.going.classification = going;
  p.going.coedge = goingCoedge;
  p.edgeParameter = edgeParameter;
  return p;
}

// Gives the number of coedges in each loop, in the order Inquire_Loops lists them. An edge with
// the same loop on both sides counts twice, so a slit or dangling edge adds 2, while a loop made
// of one closed edge counts 1.
std::vector<int> LoopSizes(CurvedFace const* face)
{
  std::vector<int> sizes;
  EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
  {
    RQ::Loop const* const loop = loops[i];
    // Walked by hand, so that a broken ring fails the test (-1) instead of running on.
    int count = 0;
    RQ::Coedge* const first = loop->Inquire_FirstCoedge();
    // The step back to the first coedge sets c to null, which ends the walk after that coedge is
    // counted. A ring that never returns to its first coedge stops at 1000 and is reported as -1.
    for (RQ::Coedge* c = first; c && count < 1000; count++)
      if ((c = c->Inquire_NextInLoop()) == first)
        c = nullptr;
    sizes.push_back(count < 1000 ? count : -1);
  }
  return sizes;
}

// Each new edge runs along its curve, between vertices at the curve's ends.
void Expect_AlongCurve(CurvedEdge const* edge, Vector3D const& start, Vector3D const& end)
{
  // Starts at 1 so that the check for 0 fails if the call leaves it untouched.
  unsigned char sense = 1;
  // A failed ASSERT leaves this helper alone, and the calling test goes on with its next line.
  ASSERT_NE(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_NEAR(static_cast<CurvedVertex*>(edge->Inquire_StartVertex())->Inquire_Point().Distance(start), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<CurvedVertex*>(edge->Inquire_EndVertex())->Inquire_Point().Distance(end), 0.0, 1e-9);
}

TEST(CurvedFaceSurfaceCurveImprinter, OpenCurveInsideMakesOneSlitEdgeAndNoFace)
{
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.25, 0.5}, {0.75, 0.5}});
  Array<CurvedFaceIsectPoint> points;
  // End on the coming side says that the curve does not exist before s = 0; the second hit has it
  // on the going side for s = 1. Both hits lie in the open face, so there is no sub-entity and no
  // coedge.
  points.Append(Point(face, curve, nullptr, {0.25, 0.5}, 0.0, End, nullptr, In, nullptr));
  points.Append(Point(face, curve, nullptr, {0.75, 0.5}, 1.0, In, nullptr, End, nullptr));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  // The list is filled beforehand to show that the call empties it rather than appending to it.
  faces.Append(face);
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  EXPECT_TRUE(faces.IsEmpty());
  ASSERT_EQ(edges.Size(), 1);
  Expect_AlongCurve(edges[0], Vector3D(0.25, 0.5, 0.0), Vector3D(0.75, 0.5, 0.0));
  // The outer loop keeps its 4 coedges. The slit touches no boundary, so its two coedges form a
  // loop of their own.
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{4, 2}));
  EXPECT_NE(edges[0]->Inquire_String(), nullptr);
}

TEST(CurvedFaceSurfaceCurveImprinter, ClosedCurveInsideCutsOutANewFace)
{
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve =
    square.Polyline({{0.3, 0.3}, {0.7, 0.3}, {0.7, 0.7}, {0.3, 0.7}, {0.3, 0.3}});
  Array<CurvedFaceIsectPoint> points;
  // The curve starts and ends at the same point, so that point is listed twice, at s = 0 and s =
  // 1, with Seam in place of End on the side where the curve closes.
  points.Append(Point(face, curve, nullptr, {0.3, 0.3}, 0.0, Seam, nullptr, In, nullptr));
  points.Append(Point(face, curve, nullptr, {0.3, 0.3}, 1.0, In, nullptr, Seam, nullptr));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  ASSERT_EQ(edges.Size(), 1);
  ASSERT_EQ(faces.Size(), 1);
  // The new face and the hole of the old one are bounded by the curve's closed edge alone.
  EXPECT_EQ(edges[0]->Inquire_StartVertex(), edges[0]->Inquire_EndVertex());
  EXPECT_EQ(LoopSizes(faces[0]), (std::vector<int>{1}));
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{4, 1}));
  // The two flags checked below start with the opposite of the expected value, so a call that does
  // not set them fails the test.
  bool ccw = false, zero = true, open = true;
  ASSERT_EQ(static_cast<CurvedLoop*>(faces[0]->Inquire_FirstLoop())->Compute_Orientation(&ccw, &zero, &open),
            Error::No_errors);
  EXPECT_TRUE(ccw);
  EXPECT_FALSE(zero);
}

TEST(CurvedFaceSurfaceCurveImprinter, CrossingFromEdgeToEdgeSplitsBothEdgesAndTheFace)
{
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.5, -0.5}, {0.5, 1.5}});
  CurvedCoedge* const bottom = square.outer[0];
  CurvedCoedge* const top = square.outer[2];
  Array<CurvedFaceIsectPoint> points;
  // The curve climbs from v = -0.5 to v = 1.5, a length of 2, so it meets v = 0 at s = 0.5 / 2 =
  // 0.25 and v = 1 at s = 1.5 / 2 = 0.75. Its own ends lie outside the face and are not listed as
  // hits.
  points.Append(Point(face, curve, bottom->Inquire_Edge(), {0.5, 0.0}, 0.25, Out, bottom, In, bottom, 0.5));
  points.Append(Point(face, curve, top->Inquire_Edge(), {0.5, 1.0}, 0.75, In, top, Out, top, 0.5));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  ASSERT_EQ(edges.Size(), 1);
  ASSERT_EQ(faces.Size(), 1);
  Expect_AlongCurve(edges[0], Vector3D(0.5, 0.0, 0.0), Vector3D(0.5, 1.0, 0.0));
  // Each half is bounded by half the bottom edge, one whole side, half the top edge and the new
  // edge, which makes 4.
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{4}));
  EXPECT_EQ(LoopSizes(faces[0]), (std::vector<int>{4}));
  // Both halves are counter-clockwise outer loops of half the square.
  for (CurvedFace* half : {face, faces[0]})
  {
    bool ccw = false, zero = true, open = true;
    ASSERT_EQ(static_cast<CurvedLoop*>(half->Inquire_FirstLoop())->Compute_Orientation(&ccw, &zero, &open),
              Error::No_errors);
    EXPECT_TRUE(ccw);
    EXPECT_FALSE(open);
  }
}

TEST(CurvedFaceSurfaceCurveImprinter, SeveralHitsOnOneEdgeAreSplitInEdgeParameterOrder)
{
  // A bump entering and leaving through the bottom edge; along the curve the later hit
  // lies nearer the edge's start.
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.7, -0.2}, {0.5, 0.4}, {0.3, -0.2}});
  CurvedCoedge* const bottom = square.outer[0];
  double const x1 = 0.5 + 0.2 / 3.0;
  double const x2 = 0.5 - 0.2 / 3.0;
  Array<CurvedFaceIsectPoint> points;
  // The hits are listed in curve order, and x1 is greater than x2, so the edge parameters run
  // backwards. The bottom edge therefore has to be split by edge parameter and not in list order.
  points.Append(Point(face, curve, bottom->Inquire_Edge(), {x1, 0.0}, 1.0 / 6.0, Out, bottom, In, bottom, x1));
  points.Append(Point(face, curve, bottom->Inquire_Edge(), {x2, 0.0}, 5.0 / 6.0, In, bottom, Out, bottom, x2));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  ASSERT_EQ(edges.Size(), 1);
  ASSERT_EQ(faces.Size(), 1);
  Expect_AlongCurve(edges[0], Vector3D(x1, 0.0, 0.0), Vector3D(x2, 0.0, 0.0));
  // The face cut off has 2 coedges, the middle bottom piece and the new edge. The rest has 6: the
  // left and right bottom pieces, the new edge and the three other sides. Sorting leaves open
  // which of the two remains in the old face object.
  std::vector<int> sizes = LoopSizes(face);
  sizes.push_back(LoopSizes(faces[0]).front());
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{2, 6}));
  // The bottom edge is in three pieces, each on the part of its line between its vertices.
  EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  EntityList<RQ::Coedge> more;
  faces[0]->Inquire_Coedges(&more, nullptr);
  int pieces = 0;
  for (EntityList<RQ::Coedge> const* list : {&coedges, &more})
    for (int i = 0; i < list->Size(); i++)
    {
      CurvedEdge* const edge = static_cast<CurvedEdge*>((*list)[i]->Inquire_Edge());
      // The new edge has both its ends on y = 0 as well, so the test on Y below would count it as
      // a piece of the bottom edge.
      if (edge == edges[0])
        continue;
      Vector3D const a = static_cast<CurvedVertex*>(edge->Inquire_StartVertex())->Inquire_Point();
      Vector3D const b = static_cast<CurvedVertex*>(edge->Inquire_EndVertex())->Inquire_Point();
      if (a.Y() != 0.0 || b.Y() != 0.0)
        continue;
      pieces++;
      RQ::Interval limits;
      ASSERT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
      // The limits can be compared with x directly because the bottom edge runs from (0, 0) along
      // x, with its curve parameter equal to x. The pieces are 0 to x2, x2 to x1 and x1 to 1.
      EXPECT_NEAR(limits.Min(), a.X(), 1e-9);
      EXPECT_NEAR(limits.Max(), b.X(), 1e-9);
    }
  EXPECT_EQ(pieces, 3);
}

TEST(CurvedFaceSurfaceCurveImprinter, CurveFromBoundaryVertexMakesDanglingEdge)
{
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.0, 0.0}, {0.5, 0.5}});
  CurvedCoedge* const first = square.outer[0];
  Array<CurvedFaceIsectPoint> points;
  // The hit names the corner vertex itself as its sub-entity and gives the coedge that starts
  // there, so no edge needs splitting.
  points.Append(Point(face, curve, first->Inquire_StartVertex(), {0.0, 0.0}, 0.0, End, first, In, first));
  points.Append(Point(face, curve, nullptr, {0.5, 0.5}, 1.0, In, nullptr, End, nullptr));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  ASSERT_EQ(edges.Size(), 1);
  EXPECT_TRUE(faces.IsEmpty());
  Expect_AlongCurve(edges[0], Vector3D(0.0, 0.0, 0.0), Vector3D(0.5, 0.5, 0.0));
  // The pointers are compared, because a second vertex at the same place would pass the distance
  // check while leaving the edge unconnected.
  EXPECT_EQ(edges[0]->Inquire_StartVertex(), first->Inquire_StartVertex());
  // The 4 sides plus both coedges of the dangling edge, which the outer loop runs along and back.
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{6}));
}

TEST(CurvedFaceSurfaceCurveImprinter, CurveFromOuterLoopToHoleJoinsTheLoops)
{
  SquareFace square(true);
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.0, 0.0}, {0.4, 0.4}});
  CurvedCoedge* const outer = square.outer[0];
  CurvedCoedge* const hole = square.hole[0];
  Array<CurvedFaceIsectPoint> points;
  points.Append(Point(face, curve, outer->Inquire_StartVertex(), {0.0, 0.0}, 0.0, End, outer, In, outer));
  points.Append(Point(face, curve, hole->Inquire_StartVertex(), {0.4, 0.4}, 1.0, In, hole, End, hole));
  ScriptedIntersection script(points);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces),
            Error::No_errors);
  ASSERT_EQ(edges.Size(), 1);
  EXPECT_TRUE(faces.IsEmpty());
  Expect_AlongCurve(edges[0], Vector3D(0.0, 0.0, 0.0), Vector3D(0.4, 0.4, 0.0));
  // The new edge links the two rings into one loop: 4 outer coedges, 4 from the hole and 2 for the
  // edge itself. Nothing is separated, so there is no new face.
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{10}));
}

TEST(CurvedFaceSurfaceCurveImprinter, UnexpectedHitsAreRefusedWithTheirMessage)
{
  // An inside piece starting at an edge hit that was never split.
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.5, 0.0}, {0.5, 0.5}});
  CurvedCoedge* const bottom = square.outer[0];
  Array<CurvedFaceIsectPoint> points;
  // The hit's sub-entity is the bottom edge and not a vertex, so the new edge has no vertex to
  // start from.
  points.Append(Point(face, curve, bottom->Inquire_Edge(), {0.5, 0.0}, 0.0, Out, bottom, In, bottom, 0.5));
  points.Append(Point(face, curve, nullptr, {0.5, 0.5}, 1.0, In, nullptr, End, nullptr));
  RQTest::RecordingErrorHandler log;
  CurvedEdge* edge = nullptr;
  CurvedFace* made = nullptr;
  // The segment step is called directly with the list of hits, so no scripted table is needed.
  // Index 0 asks for the piece from points[0] to points[1].
  EXPECT_EQ(CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment(face, curve, &points, 0, &edge, &made),
            Error::Invalid_topology);
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment:  Unexpected topology!\n"}));
  // The refusal has to come before the topology is touched: the bottom edge is still whole and the
  // loop still has 4 coedges.
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{4}));
}

TEST(CurvedFaceSurfaceCurveImprinter, IntersectionErrorEmptiesTheListsAndIsAnswered)
{
  SquareFace square;
  CurvedFace* const face = square.scene.face;
  RQ::SurfaceCurve* const curve = square.Polyline({{0.25, 0.5}, {0.75, 0.5}});
  OperationsServices::Install();
  RQ::CurvedOperationsServices const* const previous = RQ::CurvedOperationsServices::Inquire();
  RQ::CurvedOperationsServices table = *previous;
  // The swap is made by hand here because Scripted_Intersect always reports success. The lambda
  // captures nothing, which lets it convert to the plain function pointer of the entry.
  table.Face_Intersect_SurfaceCurve = [](CurvedFace const*, RQ::SurfaceCurve const*, RQ::Interval const*,
                                         Array<CurvedFaceIsectPoint>&) -> Error { return Error::Missing_geometry; };
  RQ::CurvedOperationsServices::Install(&table);
  EntityList<CurvedEdge> edges;
  EntityList<CurvedFace> faces;
  // Filled beforehand, so that an empty list after the call shows it was cleared on the error path
  // too.
  faces.Append(face);
  Error const error = CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, curve, nullptr, &edges, &faces);
  // The old table goes back before any check, and no ASSERT stands between the two installs, so no
  // early return can leave the local table in force.
  RQ::CurvedOperationsServices::Install(previous);
  EXPECT_EQ(error, Error::Missing_geometry);
  EXPECT_TRUE(faces.IsEmpty());
  EXPECT_EQ(LoopSizes(face), (std::vector<int>{4}));
}

// A straight curve through the reflex corner (0.5, 0.5) of an L-shaped face touches the
// boundary there and stays inside: the hit at the corner comes in and goes out by one
// corner coedge. Once the piece up to the corner is imprinted, the piece leaving it is
// located again among the corner's coedges. Alone at the corner the curve leaves beside
// the coedge the hit names; with an edge dangling from the corner between the curve's two
// sides it leaves by a coedge that is neither the named one nor the new edge's.
TEST(CurvedFaceSurfaceCurveImprinter, GrazedCornerIsLocatedAgainAfterThePieceBeforeIt)
{
  for (bool const dangling : {false, true})
  {
    SCOPED_TRACE(dangling ? "edge dangling from the corner" : "nothing else at the corner");
    RQ::Plane* const plane = SquareFace::Make_Plane();
    CurvedParameterFaceScene scene(plane);
    CurvedFace* const face = scene.face;
    EntityList<CurvedCoedge> outer;
    ASSERT_NE(scene.Add_Loop({{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.5}, {0.5, 0.5}, {0.5, 1.0}, {0.0, 1.0}}, true, &outer),
              nullptr);
    CurvedCoedge* const up = outer[3]; // leaves the corner towards (0.5, 1)
    CurvedVertex* const corner = up->Inquire_StartVertex();
    CurvedCoedge* named = up;
    if (dangling)
    {
      // The spoke runs diagonally into the face from the corner, between the side the curve
      // arrives from and the side it leaves to. Its script ends with this block, and the curve's
      // hits are later passed in directly.
      RQ::SurfaceCurve* const spoke = SquareFace::Plane_Polyline(plane, {{0.5, 0.5}, {0.25, 0.25}});
      Array<CurvedFaceIsectPoint> points;
      points.Append(Point(face, spoke, corner, {0.5, 0.5}, 0.0, End, up, In, up));
      points.Append(Point(face, spoke, nullptr, {0.25, 0.25}, 1.0, In, nullptr, End, nullptr));
      ScriptedIntersection script(points);
      EntityList<CurvedEdge> edges;
      EntityList<CurvedFace> faces;
      ASSERT_EQ(CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(face, spoke, nullptr, &edges, &faces),
                Error::No_errors);
      ASSERT_EQ(edges.Size(), 1);
      // The 6 sides of the L plus the two coedges of the spoke.
      ASSERT_EQ(LoopSizes(face), (std::vector<int>{8}));
      // The corner below the spoke starts with the spoke's coedge leaving the corner.
      EntityList<RQ::Coedge> spokeCoedges;
      edges[0]->Inquire_Coedges(&spokeCoedges, nullptr);
      // Of the spoke's two coedges one leaves the corner and the other arrives there; the start
      // vertex tells them apart. If neither matched, named would still be up and the check below
      // would stop the test.
      for (RQ::Coedge* coedge : spokeCoedges)
        if (coedge->Inquire_StartVertex() == corner)
          named = CurvedCoedge::Downcast(coedge);
      ASSERT_NE(named, up);
    }

    RQ::SurfaceCurve* const curve = SquareFace::Plane_Polyline(plane, {{0.7, 0.3}, {0.3, 0.7}});
    Array<CurvedFaceIsectPoint> points;
    points.Append(Point(face, curve, nullptr, {0.7, 0.3}, 0.0, End, nullptr, In, nullptr));
    // The corner is the midpoint of the curve, hence s = 0.5. In on both sides marks a touch: the
    // curve is inside the face before and after the corner.
    points.Append(Point(face, curve, corner, {0.5, 0.5}, 0.5, In, named, In, named));
    points.Append(Point(face, curve, nullptr, {0.3, 0.7}, 1.0, In, nullptr, End, nullptr));
    // Declared after the spoke is imprinted and anew in each pass, so the messages counted below
    // belong to this one call.
    RQTest::RecordingErrorHandler log;
    CurvedEdge* edge = nullptr;
    CurvedFace* made = nullptr;
    // The call imprints the piece from points[0] to points[1] and then updates the going side of
    // points[1] for the piece that follows. In the dangling case that second step fails, so an
    // error is answered although the edge has been made.
    EXPECT_EQ(CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment(face, curve, &points, 0, &edge, &made),
              dangling ? Error::Overlapping_curves : Error::No_errors);
    // The piece up to the corner is in the face either way.
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(made, nullptr);
    Expect_AlongCurve(edge, Vector3D(0.7, 0.3, 0.0), Vector3D(0.5, 0.5, 0.0));
    // The new edge hangs from the corner with its other end free inside the face. It adds 2
    // coedges to the 6 of the plain L or to the 8 with the spoke, and cuts off no face.
    EXPECT_EQ(LoopSizes(face), (std::vector<int>{dangling ? 10 : 8}));
    std::vector<std::string> const errors = log.Texts("error");
    if (!dangling)
    {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(points[1].going.coedge, up);
      continue;
    }
    // An ASSERT, because the lines below index both messages.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Reclassify_Internal_Grazing:  Unable to reclassify grazing intersection at CurvedVertex!\n");
    // rfind with position 0 can match at the very start alone, so this tests the prefix and leaves
    // the rest of the message unchecked.
    EXPECT_EQ(errors[1].rfind("     :  CWCoedge = ", 0), 0u) << errors[1];
    // When the relocation fails, the hit keeps the coedge it came with.
    EXPECT_EQ(points[1].going.coedge, named);
  }
}

} // namespace
