// Tests of the face location around a curved edge: the radial place of half-planes fanned
// around a straight edge, tangent faces (a cylinder resting on a plane) told apart away
// from the edge, coinciding faces reported as overlapping, the placed face that fits no
// pair of the ring, and the same answers through CurvedEdge::Locate_Face and the loop
// operations that put new coedges in their place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityError.h"
#include "rq/operations/CurvedEdgeFaceLocator.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::EntityError;
using RQ::Error;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// A curved model holding one straight edge from `start` to `end` and faces that use it:
// each face lies in a sheet of its own and its outer loop is a polygon of (u,v) corners,
// each corner with its vertex; a side between the edge's two vertices is the edge (in the
// direction the corners give), every other side an edge of its own on the chord. The
// coedges get their straight (u,v) segments as the loop is made, so that a new use of a
// crowded edge is put in its radial place at once. The model, and with it every surface
// and curve, is deleted with the scene.
class EdgeFanScene
{
public:
  RQ::CurvedModel* model = nullptr;
  CurvedVertex* start = nullptr;
  CurvedVertex* end = nullptr;
  CurvedEdge* edge = nullptr;

  EdgeFanScene(Vector3D const& from, Vector3D const& to)
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), Error::No_errors);
    start = Vertex(from);
    end = Vertex(to);
    edge = Edge(start, end);
  }
  ~EdgeFanScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  EdgeFanScene(EdgeFanScene const&) = delete;
  EdgeFanScene& operator=(EdgeFanScene const&) = delete;

  CurvedVertex* Vertex(Vector3D const& point)
  {
    CurvedVertex* vertex = nullptr;
    EXPECT_EQ(CurvedVertex::Op_Create(model, point, &vertex), Error::No_errors);
    return vertex;
  }

  // An edge of its own string on the chord between the two vertices.
  CurvedEdge* Edge(CurvedVertex* from, CurvedVertex* to)
  {
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), Error::No_errors);
    CurvedEdge* made = nullptr;
    EXPECT_EQ(CurvedEdge::Op_Create(string, from, to, nullptr, 0, nullptr, &made), Error::No_errors);
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(from->Inquire_Point(), to->Inquire_Point(), 0.0, &line), Error::No_errors);
    EXPECT_EQ(made->Attach_Curve(line, 0, nullptr), Error::No_errors);
    return made;
  }

  struct Corner
  {
    Vector2D uv;
    CurvedVertex* vertex;
  };

  // A face on the surface with the sense; the coedge that uses `shared` (the scene's edge
  // when null) goes to `use`. The error of the loop's creation is answered.
  Error Face(RQ::Surface* surface, unsigned char sense, std::vector<Corner> const& corners, CurvedCoedge** use,
             CurvedEdge* shared = nullptr)
  {
    if (!shared)
      shared = edge;
    *use = nullptr;
    RQ::CurvedSheet* sheet = nullptr;
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
    CurvedFace* face = nullptr;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, surface, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              Error::No_errors);
    int const n = static_cast<int>(corners.size());
    RQ::EntityList<CurvedEdge> edges;
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> segments;
    int sharedAt = -1;
    for (int i = 0; i < n; i++)
    {
      Corner const& a = corners[i];
      Corner const& b = corners[(i + 1) % n];
      CurvedEdge* side = nullptr;
      if ((a.vertex == shared->Inquire_StartVertex() && b.vertex == shared->Inquire_EndVertex()) ||
          (a.vertex == shared->Inquire_EndVertex() && b.vertex == shared->Inquire_StartVertex()))
      {
        side = shared;
        sharedAt = i;
      }
      else
        side = Edge(a.vertex, b.vertex);
      edges.Append(side);
      senses.Append(side->Inquire_StartVertex() == a.vertex ? 0 : 1);
      RQ::PSpaceCurve* segment = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, a.uv, b.uv, &segment), Error::No_errors);
      segments.Append(segment);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<CurvedCoedge> made;
    Error const error =
      RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &segments, nullptr, nullptr, &loop, &made);
    if (error == Error::No_errors && sharedAt >= 0 && sharedAt < made.Size())
      *use = made[sharedAt];
    return error;
  }

  // A square half-plane face leaving the edge in the direction at `degrees` about the
  // edge's direction z from x; the edge must run from the origin along z. `flipped` gives
  // the face sense 1 on the same plane, its loop reversed (it then runs the edge
  // backwards). The face's far side lies `width` away; `shared` as for Face.
  CurvedCoedge* HalfPlane(double degrees, bool flipped, CurvedEdge* shared = nullptr, double width = 1.0)
  {
    if (!shared)
      shared = edge;
    double const a = degrees * Pi / 180.0;
    Vector3D const leaving(width * std::cos(a), width * std::sin(a), 0.0);
    Vector3D const axis(0.0, 0.0, 1.0);
    Vector3D const normal = axis.CrossProduct(leaving);
    CurvedVertex* const s = CurvedVertex::Downcast(shared->Inquire_StartVertex());
    CurvedVertex* const e = CurvedVertex::Downcast(shared->Inquire_EndVertex());
    Vector3D const origin = s->Inquire_Point();
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(origin, normal, axis, &plane), Error::No_errors);
    Vector3D farStart = origin;
    farStart += leaving;
    Vector3D farEnd = e->Inquire_Point();
    farEnd += leaving;
    std::vector<Corner> corners = {{Vector2D(0.0, 0.0), s},
                                   {Vector2D(1.0, 0.0), e},
                                   {Vector2D(1.0, width), Vertex(farEnd)},
                                   {Vector2D(0.0, width), Vertex(farStart)}};
    if (flipped)
      corners = {corners[0], corners[3], corners[2], corners[1]};
    CurvedCoedge* use = nullptr;
    EXPECT_EQ(Face(plane, flipped ? 1 : 0, corners, &use, shared), Error::No_errors);
    return use;
  }

  // The edge's coedges in ring order from its first.
  std::vector<CurvedCoedge*> Ring() const
  {
    RQ::EntityList<RQ::Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    std::vector<CurvedCoedge*> ring;
    for (int i = 0; i < coedges.Size(); i++)
      ring.push_back(CurvedCoedge::Downcast(coedges[i]));
    return ring;
  }
};

// An edge along z from the origin, and a second edge of its own vertices on the same
// segment, for coedges placed from another edge (as the gluing of two edges does).
struct FanAroundZ
{
  EdgeFanScene scene{Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0)};
  CurvedEdge* twin = scene.Edge(scene.Vertex(Vector3D(0.0, 0.0, 0.0)), scene.Vertex(Vector3D(0.0, 0.0, 1.0)));
};

struct PlacementCase
{
  double degrees;
  bool flipped;
  int after; // index into the ring of faces at 0, 120 and 240 degrees
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(PlacementCase const& c, std::ostream* out)
{
  *out << c.degrees << (c.flipped ? " degrees, flipped" : " degrees") << ", after face " << c.after;
}

class FaceLocatorFan : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(FaceLocatorFan, NewFaceGoesAfterItsRadialPredecessor)
{
  PlacementCase const c = GetParam();
  FanAroundZ fan;
  CurvedCoedge* const ring[3] = {fan.scene.HalfPlane(0.0, false), fan.scene.HalfPlane(120.0, true),
                                 fan.scene.HalfPlane(240.0, false)};
  // The third face was put after the 120-degree face as its loop was made.
  ASSERT_EQ(fan.scene.Ring(), (std::vector<CurvedCoedge*>{ring[0], ring[1], ring[2]}));

  CurvedCoedge* const placed = fan.scene.HalfPlane(c.degrees, c.flipped, fan.twin);
  ASSERT_NE(placed, nullptr);
  CurvedCoedge* after = nullptr;
  EntityError error;
  error.error = Error::Invalid_topology;
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, placed, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, ring[c.after]);
  EXPECT_EQ(error.error, Error::No_errors);
  EXPECT_EQ(error.entity, nullptr);
  // The side argument is not consulted.
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, placed, 1, &after, error), Error::No_errors);
  EXPECT_EQ(after, ring[c.after]);
}

INSTANTIATE_TEST_SUITE_P(Placements, FaceLocatorFan,
                         ::testing::Values(PlacementCase{60.0, false, 0}, PlacementCase{60.0, true, 0},
                                           PlacementCase{200.0, false, 1}, PlacementCase{200.0, true, 1},
                                           PlacementCase{10.0, false, 0}, PlacementCase{130.0, true, 1},
                                           PlacementCase{300.0, false, 2}, PlacementCase{355.0, true, 2},
                                           PlacementCase{180.0, false, 1}),
                         [](::testing::TestParamInfo<PlacementCase> const& info) {
                           return std::to_string(static_cast<int>(info.param.degrees)) +
                                  (info.param.flipped ? "DegreesFlipped" : "Degrees");
                         });

TEST(CurvedEdgeFaceLocator, LocateFaceThroughTheEdgeAndItsLoops)
{
  FanAroundZ fan;
  CurvedCoedge* const at0 = fan.scene.HalfPlane(0.0, false);
  CurvedCoedge* const at120 = fan.scene.HalfPlane(120.0, false);
  CurvedCoedge* const at240 = fan.scene.HalfPlane(240.0, true);
  // Loops made on the crowded edge put their coedges in place through Locate_Face.
  CurvedCoedge* const at60 = fan.scene.HalfPlane(60.0, true);
  CurvedCoedge* const at200 = fan.scene.HalfPlane(200.0, false);
  ASSERT_EQ(fan.scene.Ring(), (std::vector<CurvedCoedge*>{at0, at60, at120, at200, at240}));

  // The coedge's own use of the edge is left out of the ring it is placed in.
  RQ::Coedge* after = nullptr;
  EntityError error;
  EXPECT_EQ(fan.scene.edge->Locate_Face(at200, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, at120);
  EXPECT_EQ(fan.scene.edge->Locate_Face(at60, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, at0);

  // A coedge of another edge is placed in this edge's ring.
  CurvedCoedge* const moved = fan.scene.HalfPlane(300.0, false, fan.twin);
  EXPECT_EQ(fan.scene.edge->Locate_Face(moved, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, at240);
}

TEST(CurvedEdgeFaceLocator, FewCoedgesNeedNoAngles)
{
  FanAroundZ fan;
  CurvedCoedge* after = nullptr;
  EntityError error;
  // No coedge at all.
  CurvedCoedge* const elsewhere = fan.scene.HalfPlane(90.0, false, fan.twin);
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, elsewhere, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, nullptr);
  // Only the placed coedge: the answer is the coedge itself.
  CurvedCoedge* const only = fan.scene.HalfPlane(0.0, false);
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, only, 0, &after, error), Error::No_errors);
  EXPECT_EQ(after, only);
  // One other coedge: that one, on whichever side the placed face leaves.
  for (double degrees : {45.0, 180.0, 300.0})
  {
    CurvedCoedge* const placed = fan.scene.HalfPlane(degrees, false, fan.twin);
    EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, placed, 0, &after, error), Error::No_errors);
    EXPECT_EQ(after, only) << degrees;
  }
}

struct SideCase
{
  double placed;
  double other;
  bool left;
  bool sameSide;
};

void PrintTo(SideCase const& c, std::ostream* out)
{
  *out << c.placed << " degrees against " << c.other << (c.left ? ", left" : ", right")
       << (c.sameSide ? ", same side" : ", other side");
}

class FaceLocatorSide : public ::testing::TestWithParam<SideCase>
{
};

TEST_P(FaceLocatorSide, SideTestComparesTheLeavingDirections)
{
  SideCase const c = GetParam();
  FanAroundZ fan;
  CurvedCoedge* const other = fan.scene.HalfPlane(c.other, false);
  CurvedCoedge* const placed = fan.scene.HalfPlane(c.placed, true, fan.twin);
  bool left = !c.left;
  bool sameSide = !c.sameSide;
  bool overlap = true;
  EntityError error;
  EXPECT_EQ(CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft(placed, other, 0.25, &left, &sameSide, &overlap,
                                                                 error),
            Error::No_errors);
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(sameSide, c.sameSide);
  EXPECT_FALSE(overlap);
}

INSTANTIATE_TEST_SUITE_P(Directions, FaceLocatorSide,
                         ::testing::Values(SideCase{30.0, 0.0, true, true}, SideCase{0.0, 30.0, false, true},
                                           SideCase{150.0, 0.0, true, false}, SideCase{210.0, 0.0, false, false},
                                           SideCase{100.0, 300.0, true, false}, SideCase{350.0, 300.0, true, true}));

// A cylinder of radius 1 about a line parallel to x through (0, 0, h), h = 1 above the
// plane z = 0 and h = -1 below it, touching the plane along the x axis; the face covers
// 30 degrees from the line of contact, leaving it in +y like the plane's face.
struct TangentScene
{
  EdgeFanScene scene{Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0)};

  // The plane z = 0 on the +y side of the edge.
  CurvedCoedge* Plane()
  {
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
              Error::No_errors);
    CurvedCoedge* use = nullptr;
    EXPECT_EQ(scene.Face(plane, 0,
                         {{Vector2D(0.0, 0.0), scene.start},
                          {Vector2D(1.0, 0.0), scene.end},
                          {Vector2D(1.0, 1.0), scene.Vertex(Vector3D(1.0, 1.0, 0.0))},
                          {Vector2D(0.0, 1.0), scene.Vertex(Vector3D(0.0, 1.0, 0.0))}},
                         &use),
              Error::No_errors);
    return use;
  }

  // A half-plane leaving the edge at `degrees` about x from +y.
  CurvedCoedge* Wall(double degrees)
  {
    double const a = degrees * Pi / 180.0;
    Vector3D const leaving(0.0, std::cos(a), std::sin(a));
    Vector3D const axis(1.0, 0.0, 0.0);
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), axis.CrossProduct(leaving), axis, &plane), Error::No_errors);
    Vector3D farEnd(1.0, 0.0, 0.0);
    farEnd += leaving;
    CurvedCoedge* use = nullptr;
    EXPECT_EQ(scene.Face(plane, 0,
                         {{Vector2D(0.0, 0.0), scene.start},
                          {Vector2D(1.0, 0.0), scene.end},
                          {Vector2D(1.0, 1.0), scene.Vertex(farEnd)},
                          {Vector2D(0.0, 1.0), scene.Vertex(leaving)}},
                         &use),
              Error::No_errors);
    return use;
  }

  CurvedCoedge* Cylinder(double h)
  {
    RQ::Frame const frame(Vector3D(0.0, 0.0, h), Vector3D(h, 0.0, 0.0), Vector3D(0.0, 0.0, -h), nullptr);
    RQ::Cylinder* cylinder = nullptr;
    EXPECT_EQ(RQ::Cylinder::Create(frame, 1.0, &cylinder), Error::No_errors);
    // S(u, v) = (h v, sin u, h (1 - cos u)): v runs over [0, 1] (h = 1) or [-1, 0].
    double const v0 = h > 0.0 ? 0.0 : -1.0;
    double const v1 = v0 + 1.0;
    auto at = [&](double u, double v) {
      Vector3D point;
      EXPECT_EQ(cylinder->Evaluate(Vector2D(u, v), point), Error::No_errors);
      return point;
    };
    CurvedVertex* const lowV = h > 0.0 ? scene.start : scene.end;
    CurvedVertex* const highV = h > 0.0 ? scene.end : scene.start;
    CurvedCoedge* use = nullptr;
    EXPECT_EQ(scene.Face(cylinder, 0,
                         {{Vector2D(0.0, v0), lowV},
                          {Vector2D(30.0, v0), scene.Vertex(at(30.0, v0))},
                          {Vector2D(30.0, v1), scene.Vertex(at(30.0, v1))},
                          {Vector2D(0.0, v1), highV}},
                         &use),
              Error::No_errors);
    return use;
  }
};

TEST(CurvedEdgeFaceLocator, TangentFacesAreSeparatedAlongTheBisector)
{
  for (double h : {1.0, -1.0})
  {
    TangentScene tangent;
    CurvedCoedge* const plane = tangent.Plane();
    CurvedCoedge* const cylinder = tangent.Cylinder(h);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(cylinder, nullptr);
    // At the edge the two faces leave in one direction; away from it the cylinder rises
    // (h = 1), to the left of the plane about the edge, or falls (h = -1).
    for (auto const& pair : {std::make_pair(cylinder, plane), std::make_pair(plane, cylinder)})
    {
      bool left = false;
      bool sameSide = false;
      bool overlap = true;
      EntityError error;
      EXPECT_EQ(CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft(pair.first, pair.second, 0.5, &left, &sameSide,
                                                                     &overlap, error),
                Error::No_errors);
      bool const cylinderLeft = h > 0.0;
      EXPECT_EQ(left, pair.first == cylinder ? cylinderLeft : !cylinderLeft) << h;
      EXPECT_TRUE(sameSide);
      EXPECT_FALSE(overlap);
    }
  }
}

TEST(CurvedEdgeFaceLocator, TangentFaceGoesToTheSideItCurvesTo)
{
  for (double h : {1.0, -1.0})
  {
    TangentScene tangent;
    CurvedCoedge* const plane = tangent.Plane();
    CurvedCoedge* const up = tangent.Wall(100.0);
    CurvedCoedge* const down = tangent.Wall(260.0);
    ASSERT_EQ(tangent.scene.Ring(), (std::vector<CurvedCoedge*>{plane, up, down}));
    CurvedCoedge* const cylinder = tangent.Cylinder(h);
    ASSERT_NE(cylinder, nullptr);
    // Rising, the cylinder lies between the plane and the upper wall; falling, between the
    // lower wall and the plane.
    std::vector<CurvedCoedge*> const expected =
      h > 0.0 ? std::vector<CurvedCoedge*>{plane, cylinder, up, down}
              : std::vector<CurvedCoedge*>{plane, up, down, cylinder};
    EXPECT_EQ(tangent.scene.Ring(), expected) << h;
    RQ::Coedge* after = nullptr;
    EntityError error;
    EXPECT_EQ(tangent.scene.edge->Locate_Face(cylinder, 0, &after, error), Error::No_errors);
    EXPECT_EQ(after, h > 0.0 ? plane : down);
  }
}

TEST(CurvedEdgeFaceLocator, CoincidingFacesOverlap)
{
  FanAroundZ fan;
  CurvedCoedge* const first = fan.scene.HalfPlane(0.0, false);
  // The same half-plane again, as a face of its own on the twin edge.
  CurvedCoedge* const again = fan.scene.HalfPlane(0.0, true, fan.twin);
  RQTest::RecordingErrorHandler handler;
  CurvedCoedge* after = nullptr;
  EntityError error;
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, again, 0, &after, error), Error::Overlapping_faces);
  EXPECT_EQ(after, first);
  EXPECT_EQ(error.error, Error::Overlapping_faces);
  EXPECT_EQ(error.entity, fan.scene.edge);
  ASSERT_EQ(error.relatedEntities.Size(), 2);
  EXPECT_EQ(error.relatedEntities[0], again->Inquire_Face());
  EXPECT_EQ(error.relatedEntities[1], first->Inquire_Face());
  ASSERT_TRUE(error.Inquire_CoordSet());
  EXPECT_NEAR(error.coord.Distance(Vector3D(0.0, 0.0, 0.5)), 0.0, 1e-12);
  std::vector<std::string> const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("CurvedEdgeFaceLocator::Locate_Face:  CurvedFace overlaps existing CurvedFace!\n"
                              "      - Edge point    = ",
                              0),
            0u);
  EXPECT_NE(warnings[0].find("      - Edge length   = 1.000000\n"), std::string::npos);
  EXPECT_NE(warnings[0].find(" w/ 4 coedges in 1 loops\n"), std::string::npos);
  EXPECT_EQ(warnings[0].back(), '\n');

  // Among several faces the overlapping one is named in the answer.
  CurvedCoedge* const at120 = fan.scene.HalfPlane(120.0, false);
  fan.scene.HalfPlane(240.0, false);
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, again, 0, &after, error), Error::Overlapping_faces);
  EXPECT_EQ(after, first);
  CurvedCoedge* const on120 = fan.scene.HalfPlane(120.0, true, fan.twin, 0.5);
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, on120, 0, &after, error), Error::Overlapping_faces);
  EXPECT_EQ(after, at120);
  ASSERT_EQ(error.relatedEntities.Size(), 2);
  EXPECT_EQ(error.relatedEntities[0], on120->Inquire_Face());
  EXPECT_EQ(error.relatedEntities[1], at120->Inquire_Face());
}

TEST(CurvedEdgeFaceLocator, TwoUsesOfOneFaceOverlapAtOnce)
{
  FanAroundZ fan;
  CurvedCoedge* const first = fan.scene.HalfPlane(0.0, false);
  bool left = true;
  bool sameSide = false;
  bool overlap = false;
  EntityError error;
  EXPECT_EQ(CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft(first, first, 0.5, &left, &sameSide, &overlap, error),
            Error::No_errors);
  EXPECT_FALSE(left);
  EXPECT_TRUE(sameSide);
  EXPECT_TRUE(overlap);
}

TEST(CurvedEdgeFaceLocator, FaceThatFitsNoPairCannotBeLocated)
{
  FanAroundZ fan;
  CurvedCoedge* const ring[3] = {fan.scene.HalfPlane(0.0, false), fan.scene.HalfPlane(120.0, false),
                                 fan.scene.HalfPlane(240.0, false)};
  ASSERT_EQ(fan.scene.Ring(), (std::vector<CurvedCoedge*>{ring[0], ring[1], ring[2]}));
  // A face whose own edge crosses the located one at its middle and that leaves it along
  // the located edge's direction: it is on no side of any face of the ring.
  CurvedEdge* const across =
    fan.scene.Edge(fan.scene.Vertex(Vector3D(-0.5, 0.0, 0.5)), fan.scene.Vertex(Vector3D(0.5, 0.0, 0.5)));
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(-0.5, 0.0, 0.5), Vector3D(0.0, -1.0, 0.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  CurvedCoedge* placed = nullptr;
  ASSERT_EQ(fan.scene.Face(plane, 0,
                           {{Vector2D(0.0, 0.0), CurvedVertex::Downcast(across->Inquire_StartVertex())},
                            {Vector2D(1.0, 0.0), CurvedVertex::Downcast(across->Inquire_EndVertex())},
                            {Vector2D(1.0, 1.0), fan.scene.Vertex(Vector3D(0.5, 0.0, 1.5))},
                            {Vector2D(0.0, 1.0), fan.scene.Vertex(Vector3D(-0.5, 0.0, 1.5))}},
                           &placed, across),
            Error::No_errors);
  RQTest::RecordingErrorHandler handler;
  CurvedCoedge* after = ring[0];
  EntityError error;
  EXPECT_EQ(CurvedEdgeFaceLocator::Locate_Face(fan.scene.edge, placed, 0, &after, error), Error::Invalid_topology);
  EXPECT_EQ(after, nullptr);
  EXPECT_EQ(error.error, Error::Invalid_topology);
  EXPECT_EQ(error.entity, fan.scene.edge);
  ASSERT_EQ(error.relatedEntities.Size(), 1);
  EXPECT_EQ(error.relatedEntities[0], placed->Inquire_Face());
  // The point named is the placed coedge's edge curve at the located edge's middle.
  Vector3D const point(0.0, 0.0, 0.5);
  EXPECT_NEAR(error.coord.Distance(point), 0.0, 1e-12);
  EXPECT_EQ(error.message.Length(), 0);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string("INTERNAL ERROR:  CurvedEdgeFaceLocator::Locate_Face:  Could not locate "
                                   "CurvedFace!\n      - Point on CurvedEdge    = ") +
                         error.coord.ToCharString().ConstData() + "\n");
}

TEST(CurvedEdgeFaceLocator, FirstDistinctParameterOfTangentFaces)
{
  TangentScene tangent;
  CurvedCoedge* const plane = tangent.Plane();
  CurvedCoedge* const cylinder = tangent.Cylinder(1.0);
  double const tolerance = 1e-4;
  RQ::IsectProjPoint points;
  ASSERT_EQ(CurvedEdgeFaceLocator::CurvedFace_Compute_FirstDistinctParameter(
              cylinder->Inquire_Face(), plane->Inquire_Face(), Vector3D(0.5, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0),
              tolerance, points),
            Error::No_errors);
  EXPECT_EQ(points.end1.entity, cylinder->Inquire_Face());
  EXPECT_EQ(points.end2.entity, plane->Inquire_Face());
  // Just past the tolerance: the gap of the cylinder over the plane grows as y^2 / 2.
  EXPECT_GT(points.distance, tolerance);
  EXPECT_LT(points.distance, 1.3 * tolerance);
  EXPECT_NEAR(points.end1.P.Distance(points.end2.P), points.distance, 1e-12);
  EXPECT_NEAR(points.end2.P.Z(), 0.0, 1e-9);
}

TEST(CurvedEdgeFaceLocator, ProjectionTreeOfAFaceWithoutSurfaceIsRefused)
{
  EdgeFanScene scene(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* face = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(sheet, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                  nullptr),
            Error::No_errors);
  RQTest::RecordingErrorHandler handler;
  Error error;
  EXPECT_EQ(CurvedEdgeFaceLocator::CurvedFace_Create_ProjectionBSPTree(face, &error), nullptr);
  EXPECT_EQ(error, Error::Missing_geometry);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "INTERNAL ERROR:  CurvedEdgeFaceLocator::CurvedFace_Create_ProjectionBSPTree:  Unable to "
                           "create ProjectionBSPTree!\n");
}

TEST(CurvedEdgeFaceLocator, EdgeIntegrityChecksTheOrderOfItsFaces)
{
  FanAroundZ fan;
  CurvedCoedge* const ring[3] = {fan.scene.HalfPlane(0.0, false), fan.scene.HalfPlane(120.0, true),
                                 fan.scene.HalfPlane(240.0, false)};
  ASSERT_EQ(fan.scene.Ring(), (std::vector<CurvedCoedge*>{ring[0], ring[1], ring[2]}));
  {
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(fan.scene.edge->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(handler.Texts("error").empty());
  }
  // Listed the other way round, no face lies between its neighbours.
  ASSERT_EQ(fan.scene.edge->Op_Reverse_RadialOrdering(), Error::No_errors);
  ASSERT_NE(fan.scene.Ring(), (std::vector<CurvedCoedge*>{ring[0], ring[1], ring[2]}));
  RQTest::RecordingErrorHandler handler;
  RQ::Array<EntityError> errors;
  errors.Append(EntityError());
  EXPECT_EQ(fan.scene.edge->Check_Integrity(0, &errors), Error::Invalid_radialorder);
  EXPECT_EQ(errors.Size(), 0);
  std::string const finding = std::string("CurvedEdge does not have correct radial ordering\n"
                                          "      - Point on CurvedEdge    = ") +
                              Vector3D(0.0, 0.0, 0.5).ToCharString().ConstData() + "\n";
  EXPECT_EQ(handler.Texts("error"), (std::vector<std::string>{finding, finding, finding}));
}

TEST(CurvedEdgeFaceLocator, EdgeIntegrityFindsTwoOverlappingFaces)
{
  FanAroundZ fan;
  fan.scene.HalfPlane(30.0, false);
  fan.scene.HalfPlane(30.0, true, nullptr, 0.5);
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(fan.scene.edge->Check_Integrity(0, nullptr), Error::Overlapping_faces);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"CurvedEdge has only 2 CurvedFaces which overlap each other\n"});
  std::vector<std::string> const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("CurvedEdgeFaceLocator::Locate_Face:  CurvedFace overlaps existing CurvedFace!\n", 0),
            0u);
}

} // namespace
