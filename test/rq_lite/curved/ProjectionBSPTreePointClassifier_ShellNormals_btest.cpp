// Shell normals at a hit point on curved boundaries: the corner angle of a coedge, the
// normal of a hit face for each of its sheet's shells, the shells next to a hit, the
// objects of a projection tree near a point, and the shell normals at hits inside a face,
// on an edge and at a vertex of a closed curved cube, also as a placed instance reports them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/curved/CurvedIntegrationStandIn.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::EntityList;
using RQ::Error;
using RQ::IsectProjPoint;
using RQ::Shell;
using RQ::Vector3D;
using Classifier = ProjectionBSPTreePointClassifier;
using RQTest::CurvedCubeSolid;

namespace
{

// Expected directions are compared to within 1e-12, so a sum written by hand has to be scaled to
// unit length first: (0, 1, 1) becomes about (0, 0.7071, 0.7071).
Vector3D Unit(double x, double y, double z)
{
  Vector3D v(x, y, z);
  v.Normalize();
  return v;
}
// Takes its argument by value, so the scaling in place changes a copy and an expected normal can
// be used again after the call.
Vector3D Negated(Vector3D v)
{
  v *= -1.0;
  return v;
}

// One distance covers all three components and the sign: two opposite unit vectors are 2.0 apart,
// so a normal on the wrong side cannot pass. An expected (0, 0, 0) passes only for a vector that
// is itself zero to within 1e-12.
void Expect_Near(Vector3D const& actual, Vector3D const& expected)
{
  EXPECT_NEAR(actual.Distance(expected), 0.0, 1e-12) << actual.ToCharString().ConstData() << " against "
                                                     << expected.ToCharString().ConstData();
}

// The coedges of a face, in loop order.
std::vector<CurvedCoedge*> Coedges(CurvedFace const* face)
{
  // The inquiry fills a list of base class coedges, hence the downcast of each entry below.
  // Callers dereference the results unchecked, which relies on the faces here having curved
  // coedges only.
  EntityList<RQ::Coedge> list;
  face->Inquire_Coedges(&list, nullptr);
  std::vector<CurvedCoedge*> coedges;
  for (int i = 0; i < list.Size(); i++)
    coedges.push_back(CurvedCoedge::Downcast(list[i]));
  return coedges;
}

// The coedge of a face that starts at the given vertex.
CurvedCoedge* Coedge_From(CurvedFace const* face, RQ::Vertex const* start)
{
  // The first match is enough because a simple loop leaves a vertex once. A miss both records a
  // failure and returns null, so callers still assert on the pointer before they use it.
  for (CurvedCoedge* coedge : Coedges(face))
    if (coedge->Inquire_StartVertex() == start)
      return coedge;
  ADD_FAILURE() << "no coedge starts at that vertex";
  return nullptr;
}

// A hit on the model at a point: end1 on the sheet and its constituent (with the plane's
// (u, v) for a face or coedge), end2 at the query point.
IsectProjPoint Hit(RQ::Entity const* entity, RQ::Entity const* subEntity, Vector3D const& point, Vector3D const& query,
                   CurvedFace const* face = nullptr)
{
  // The group path stays empty, which fits hits whose points are in the model's own frame. Callers
  // that place the model through an instance append to end1.groups afterwards.
  IsectProjPoint hit;
  hit.end1.entity = entity;
  hit.end1.subEntity = subEntity;
  hit.end1.P = point;
  // The face is passed apart from subEntity because a hit on a coedge needs the (u, v) of the
  // plane under it too, and a coedge is not the entity the plane is read from here.
  if (face)
  {
    RQ::Plane const* const plane = RQ::Plane::Downcast(face->Inquire_Surface(nullptr));
    // The offset from the plane's origin, projected on the frame's axes, gives (u, v). In a frame
    // at (0, 0, 0) with axes x and y, the point (0.25, 0.5, 0) gives s = (0.25, 0.5).
    Vector3D d = point;
    d -= plane->Inquire_Frame().Origin();
    hit.end1.s[0] = d.DotProduct(plane->Inquire_Frame().XAxis());
    hit.end1.s[1] = d.DotProduct(plane->Inquire_Frame().YAxis());
  }
  hit.end2.P = query;
  // Comes last because the distance depends on the points of both ends, which have to be set by
  // then.
  hit.Compute_Distance();
  return hit;
}

// A hit on face f of the cube through the face itself.
IsectProjPoint Face_Hit(CurvedCubeSolid const& cube, int f, Vector3D const& point, Vector3D const& query)
{
  // The face goes in twice: as the constituent that was hit, and as the source of the plane for
  // (u, v).
  return Hit(cube.Sheet(f), cube.faces[f], point, query, cube.faces[f]);
}

// A projection tree over the six sheets of the cube, built, and the face classification
// its face objects ask for while it lives.
struct CubeTree
{
  // Failures are recorded with EXPECT because gtest's fatal assertions return from the enclosing
  // function and cannot be used in a constructor.
  explicit CubeTree(CurvedCubeSolid const& cube) : tree(false, false)
  {
    // All six sheets go in before the build, since queries work on the built tree and not on the
    // entities that were merely added.
    for (int f = 0; f < 6; f++)
      EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, cube.Sheet(f)), Error::No_errors);
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  }
  // Declared before the tree on purpose: members are constructed in order of declaration and
  // destroyed in reverse, so the classifier is in place before the sheets are added and outlives
  // the tree. Swapping the two members would break that.
  RQTest::CurvedPolygonFaceClassifier const classifier;
  ProjectionBSPTree tree;
};

// The normal listed for a shell, failing when the shell is missing or listed twice.
Vector3D Normal_For(EntityList<Shell> const& shells, RQ::Array<Vector3D> const& normals, Shell const* shell)
{
  // The two lists run in parallel: normals[i] belongs to shells[i]. Looking the shell up by
  // pointer lets callers check a normal without relying on the order in which the shells are
  // listed.
  EXPECT_EQ(shells.Size(), normals.Size());
  int found = -1;
  for (int i = 0; i < shells.Size(); i++)
    if (shells[i] == shell)
    {
      EXPECT_EQ(found, -1) << "shell listed twice";
      found = i;
    }
  // The second condition matters when the sizes differ: the check at the top records that but does
  // not stop, so the index has to be tested before normals is read.
  if (found < 0 || found >= normals.Size())
  {
    ADD_FAILURE() << "shell not listed";
    // A zero vector is 1.0 away from any unit normal, so a caller comparing with a unit direction
    // fails as well instead of passing by chance.
    return Vector3D(0.0, 0.0, 0.0);
  }
  return normals[found];
}

} // namespace

// Checks the fixture that the cases below build on: two distinct shells, a finite region within,
// and one sheet for each of the six faces.
TEST(CurvedCubeSolid, FinishesIntoAPositiveShellInsideAndTheInfiniteRegionOutside)
{
  CurvedCubeSolid const cube;
  ASSERT_NE(cube.insideShell, nullptr);
  EXPECT_NE(cube.insideShell, cube.outsideShell);
  EXPECT_FALSE(cube.finiteRegion->Inquire_Infinite());
  int sheets = 0;
  // Only the count is wanted, so no list is passed. Six sheets for six faces is what lets
  // cube.Sheet(f) and cube.faces[f] share one index.
  cube.model->Inquire_Sheets(nullptr, &sheets);
  EXPECT_EQ(sheets, 6);
  // Kept alive in this scope so that it is in place while the integrity check runs.
  RQTest::CurvedIntegrationStandIn const integration;
  EXPECT_EQ(cube.model->Check_Integrity(0, nullptr), Error::No_errors);
}

// ---- Corner angles ----

TEST(ShellNormals, EveryCornerOfTheCubeIsARightAngleUnderTheOutwardNormal)
{
  CurvedCubeSolid const cube;
  for (int f = 0; f < 6; f++)
  {
    // The angle is asked for once per coedge, so four coedges cover the four corners of the square
    // face.
    std::vector<CurvedCoedge*> const coedges = Coedges(cube.faces[f]);
    ASSERT_EQ(coedges.size(), 4u);
    for (CurvedCoedge const* coedge : coedges)
    {
      // Starts at a value that no corner angle can take, so a call that succeeds without writing
      // the angle is caught. Angles are in degrees.
      double angle = -1.0;
      Vector3D normal;
      ASSERT_EQ(Classifier::CurvedCoedge_Compute_IncludedAngle(coedge, &angle, normal), Error::No_errors);
      EXPECT_NEAR(angle, 90.0, 1e-9) << "face " << f;
      Expect_Near(normal, CurvedCubeSolid::OutwardNormal(f));
    }
  }
}

// Guards against taking the smaller of the two angles between the edges. At (1, 1) the loop
// arrives along (-1, 0) and leaves along (0, 1); the cross product is -1, a right turn of 90, so
// the face side measures 180 + 90 = 270. At (2, 0) it arrives along (1, 0) and leaves along (0,
// 1), a left turn, which gives 180 - 90 = 90.
TEST(ShellNormals, AReflexCornerTakesTheAngleOnTheFaceSide)
{
  // An L-shaped face on z = 0 seen from +z; the corner at (1, 1) turns clockwise.
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 1, 0), Vector3D(1, 1, 0),
                                       Vector3D(1, 2, 0), Vector3D(0, 2, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3, 4, 5});
  ASSERT_NE(face, nullptr);
  // The six values add up to 720 = (6 - 2) * 180, the interior angle sum of a hexagon. A wrong
  // choice of side at one corner would break that sum.
  double const expected[6] = {90.0, 90.0, 90.0, 270.0, 90.0, 90.0};
  for (int corner = 0; corner < 6; corner++)
  {
    // Looked up by start vertex because the angle belongs to the corner where the coedge starts,
    // and the loop's first coedge need not start at vertex 0.
    CurvedCoedge const* const coedge = Coedge_From(face, scene.vertices[corner]);
    ASSERT_NE(coedge, nullptr);
    double angle = -1.0;
    Vector3D normal;
    ASSERT_EQ(Classifier::CurvedCoedge_Compute_IncludedAngle(coedge, &angle, normal), Error::No_errors);
    EXPECT_NEAR(angle, expected[corner], 1e-9) << "corner " << corner;
    Expect_Near(normal, Vector3D(0, 0, 1));
  }
}

TEST(ShellNormals, ALoopOfOneCoedgeLogsThePoleOncePerAngle)
{
  // A disc on z = 0 bounded by one closed circle through (1, 0, 0).
  RQ::BSplineServices::Install();
  // The disc is assembled by hand from the model up, because its loop has a single closed edge
  // rather than straight sides between distinct corners.
  RQ::CurvedModel* model = nullptr;
  ASSERT_EQ(RQ::CurvedModel::Op_Create(&model), Error::No_errors);
  // Deletes the model on every way out of the test, including the early return of a failed ASSERT,
  // and checks the code that the deletion returns.
  std::unique_ptr<RQ::CurvedModel, void (*)(RQ::CurvedModel*)> const owner(
    model, [](RQ::CurvedModel* m) { EXPECT_EQ(m->Delete(), Error::No_errors); });
  RQ::CurvedVertex* vertex = nullptr;
  ASSERT_EQ(RQ::CurvedVertex::Op_Create(model, Vector3D(1, 0, 0), &vertex), Error::No_errors);
  RQ::Circle* circle = nullptr;
  // With radius 1 around the origin in the plane z = 0 the circle passes through (1, 0, 0), the
  // vertex that the closed edge starts and ends at.
  ASSERT_EQ(RQ::Circle::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0, &circle),
            Error::No_errors);
  RQ::CurvedString* string = nullptr;
  ASSERT_EQ(RQ::CurvedString::Op_Create(model, &string), Error::No_errors);
  RQ::CurvedEdge* edge = nullptr;
  // The same vertex is given for both ends, which makes the edge closed and the loop a single
  // coedge that follows itself.
  ASSERT_EQ(RQ::CurvedEdge::Op_Create(string, vertex, vertex, nullptr, 0, nullptr, &edge), Error::No_errors);
  ASSERT_EQ(edge->Attach_Curve(circle, 0, nullptr), Error::No_errors);
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
  CurvedFace* const face = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, plane);
  RQ::EntityList<RQ::CurvedEdge> edges(edge);
  // Runs parallel to the edge list: one sense for the one edge.
  RQ::Array<unsigned char> senses;
  senses.Append(0);
  // Holds one null entry, not zero entries: the list has a slot for the single edge, while its
  // curve on the plane is made and attached only after the loop exists.
  RQ::EntityList<RQ::SurfaceCurve> none;
  none.Append(nullptr);
  RQ::CurvedLoop* loop = nullptr;
  RQ::EntityList<CurvedCoedge> coedges;
  ASSERT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &none, nullptr, nullptr, &loop, &coedges),
            Error::No_errors);
  ASSERT_EQ(coedges.Size(), 1);
  // The circle in the plane's parameters: its exact B-spline projected onto the plane.
  RQ::BSplineCurve* spline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  ASSERT_EQ(circle->Create_BSpline(nullptr, 0.0, &spline, &reparameterized, &deviation), Error::No_errors);
  RQ::Array<RQ::RawIsectProjCurve> raw;
  ASSERT_EQ(plane->NormalProject_BSplineCurve(spline, 0.0, &raw), Error::No_errors);
  // The projection has its own curves in raw, so the spline is released as soon as it has been
  // used.
  spline->Delete();
  ASSERT_EQ(raw.Size(), 1);
  // A projection may also carry a 3D curve. Only the curve in the plane's parameters is used
  // further on, so the other one is deleted here.
  if (raw[0].curve3D)
    raw[0].curve3D->Delete();
  RQ::PSpaceCurve* onPlane = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create(raw[0].curveA, plane, &onPlane), Error::No_errors);
  ASSERT_EQ(coedges[0]->Attach_SurfaceCurve(onPlane, 0, nullptr), Error::No_errors);

  // Recording starts after the construction, so the exact comparison of messages below covers the
  // angle computation alone.
  RQTest::RecordingErrorHandler log;
  double angle = -1.0;
  Vector3D normal;
  // The circle's tangent at (1, 0, 0) is the same where the coedge ends and where it starts, so
  // the turn there is 0 and the angle on the face side is 180 - 0 = 180.
  ASSERT_EQ(Classifier::CurvedCoedge_Compute_IncludedAngle(coedges[0], &angle, normal), Error::No_errors);
  // The coedge meets itself going straight on.
  EXPECT_NEAR(angle, 180.0, 1e-6);
  Expect_Near(normal, Vector3D(0, 0, 1));
  // Comparing the whole list pins the count as well as the text: a second pole message from the
  // same call would fail here.
  EXPECT_EQ(log.Texts("info"),
            std::vector<std::string>{"CurvedCoedge_Compute_IncludedAngle:  Pole - special handling...\n"});
  EXPECT_TRUE(log.Texts("error").empty());
}

// ---- Face normals per shell ----

TEST(ShellNormals, TheFaceNormalPointsIntoTheShellAskedFor)
{
  CurvedCubeSolid const cube;
  // A second cube supplies a shell that is valid in itself but lies on neither side of the sheets
  // asked about.
  CurvedCubeSolid const other;
  Shell const* const foreign = other.insideShell;
  struct Case
  {
    char const* name;
    Shell const* shell;
    // Factor on the outward normal: 1 for the shell outside, -1 for the shell inside, and 0 where
    // the call is refused and has to leave a zero normal.
    double sign;
    Error code;
  };
  Case const cases[] = {{"outside", cube.outsideShell, 1.0, Error::No_errors},
                        {"inside", cube.insideShell, -1.0, Error::No_errors},
                        {"none", nullptr, 0.0, Error::Invalid_entity},
                        {"another model's", foreign, 0.0, Error::Invalid_entity}};
  for (Case const& c : cases)
    for (int f = 0; f < 6; f++)
    {
      SCOPED_TRACE(std::string(c.name) + " face " + std::to_string(f));
      // Starts at the cube's centre and moves half a unit outward onto the face: for outward (0,
      // 0, -1) it ends at (0.5, 0.5, 0).
      Vector3D point(0.5, 0.5, 0.5);
      Vector3D const outward = CurvedCubeSolid::OutwardNormal(f);
      point += Vector3D(0.5 * outward[0], 0.5 * outward[1], 0.5 * outward[2]);
      for (bool const onCoedge : {false, true})
      {
        // The point stays at the middle of the face even when a coedge is named, so the normal has
        // to come from the coedge's face and not from where the point lies.
        RQ::Entity const* const sub =
          onCoedge ? static_cast<RQ::Entity const*>(Coedges(cube.faces[f])[0]) : cube.faces[f];
        RQTest::RecordingErrorHandler log;
        // Filled with a value that no result takes, so the zero normal expected in the refused
        // cases shows that the call writes it even when it fails.
        Vector3D normal(9, 9, 9);
        // No vertex is passed, so no corner angle is computed and the 7.0 has to come back
        // unchanged, in the failing cases too.
        double angle = 7.0;
        EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(Hit(cube.Sheet(f), sub, point, point, cube.faces[f]),
                                                         c.shell, nullptr, normal, &angle),
                  c.code);
        Expect_Near(normal, Vector3D(c.sign * outward[0], c.sign * outward[1], c.sign * outward[2]));
        EXPECT_EQ(angle, 7.0);
        // A shell that is null or not next to the sheet is reported through the error code alone,
        // with nothing logged.
        EXPECT_TRUE(log.Messages().empty());
      }
    }
}

TEST(ShellNormals, AVertexOfTheHitCoedgeGivesTheFaceCornerAngle)
{
  CurvedCubeSolid const cube;
  // Face z = 0 runs 0 -> 2 -> 3 -> 1; its coedge from corner 2 ends at corner 3.
  CurvedFace const* const face = cube.faces[0];
  CurvedCoedge const* const coedge = Coedge_From(face, cube.vertices[2]);
  ASSERT_NE(coedge, nullptr);
  // Settles the direction of the coedge first: the cases below call corner 2 its start and corner
  // 3 its end.
  ASSERT_EQ(coedge->Inquire_EndVertex(), cube.vertices[3]);
  struct Case
  {
    char const* name;
    RQ::Entity const* sub;
    RQ::Vertex const* vertex;
    Error code;
    double angle;
    std::vector<std::string> errors;
  };
  // Both ends of the coedge are accepted. A refused vertex gives the angle -180, and only a vertex
  // off the hit coedge logs a message; a vertex passed along with a face hit is refused silently.
  Case const cases[] = {
    {"start vertex", coedge, cube.vertices[2], Error::No_errors, 90.0, {}},
    {"end vertex", coedge, cube.vertices[3], Error::No_errors, 90.0, {}},
    {"vertex off the coedge", coedge, cube.vertices[0], Error::Invalid_entity, -180.0,
     {"INTERNAL ERROR:  CurvedFace_Compute_ShellNormal:  Hit point not adjacent to Vertex!\n"}},
    {"face hit with a vertex", face, cube.vertices[2], Error::Invalid_entity, -180.0, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    Vector3D normal;
    double angle = 7.0;
    // The hit stays at corner 2 in all cases, so the end vertex case shows that the vertex
    // argument, not the hit point, selects the corner.
    Vector3D const point = cube.vertices[2]->Inquire_Point();
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(Hit(cube.Sheet(0), c.sub, point, point, face), cube.insideShell,
                                                     c.vertex, normal, &angle),
              c.code);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    // The normal is the face's whatever the vertex gives.
    Expect_Near(normal, Vector3D(0, 0, 1));
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}

TEST(ShellNormals, HitsOnUnexpectedEntitiesAreRefusedWithTheirTexts)
{
  CurvedCubeSolid cube;
  RQ::CurvedEdge const* const edge = cube.Edge(0, 1);
  Vector3D const point(0.5, 0.5, 0.0);
  // Two texts per case because two functions see the same hit: one computes the normal, the other
  // lists the shells. An empty shellsText means that listing the shells succeeds.
  struct Case
  {
    char const* name;
    RQ::Entity const* entity;
    RQ::Entity const* sub;
    std::string normalText;
    std::string shellsText;
  };
  // Listing the shells needs only the sheet, so an odd or null constituent within a sheet stops
  // the normal but not the list. An entity that is not a sheet is refused by both, even when it is
  // the very face that was hit.
  Case const cases[] = {
    {"edge in a sheet", cube.Sheet(0), edge, "INTERNAL ERROR:  CurvedFace_Compute_ShellNormal:  Unexpected subEntity (Curved Edge)\n", ""},
    {"nothing in a sheet", cube.Sheet(0), nullptr, "INTERNAL ERROR:  CurvedFace_Compute_ShellNormal:  Unexpected subEntity (NULL)\n", ""},
    {"a face", cube.faces[0], cube.faces[0], "INTERNAL ERROR:  Entity_Compute_ShellNormal:  Unexpected Entity (Curved Face)\n",
     "INTERNAL ERROR:  Entity_Compute_AdjacentShells:  Unexpected Entity (Curved Face)\n"},
    {"the model", cube.model, cube.faces[0], std::string("INTERNAL ERROR:  Entity_Compute_ShellNormal:  Unexpected Entity (") + cube.model->Inquire_Description() + ")\n",
     std::string("INTERNAL ERROR:  Entity_Compute_AdjacentShells:  Unexpected Entity (") + cube.model->Inquire_Description() + ")\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    {
      RQTest::RecordingErrorHandler log;
      Vector3D normal(9, 9, 9);
      double angle = 0.0;
      EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(Hit(c.entity, c.sub, point, point, cube.faces[0]),
                                                       cube.insideShell, nullptr, normal, &angle),
                Error::Invalid_entity);
      // The normal is reset on failure: the (9, 9, 9) put in beforehand has to be gone.
      Expect_Near(normal, Vector3D(0, 0, 0));
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.normalText});
    }
    // The recorder used for the normal ended with the block above, so this one sees only the
    // messages of the shell listing.
    RQTest::RecordingErrorHandler log;
    // Starts with a shell already in the list. Success has to replace it with exactly two entries,
    // the outside one first, and failure has to leave the list empty.
    EntityList<Shell> shells(cube.insideShell);
    EXPECT_EQ(Classifier::Entity_Compute_AdjacentShells(Hit(c.entity, c.sub, point, point), shells),
              c.shellsText.empty() ? Error::No_errors : Error::Invalid_entity);
    if (c.shellsText.empty())
    {
      ASSERT_EQ(shells.Size(), 2);
      EXPECT_EQ(shells[0], cube.outsideShell);
      EXPECT_EQ(shells[1], cube.insideShell);
      EXPECT_TRUE(log.Messages().empty());
    }
    else
    {
      EXPECT_EQ(shells.Size(), 0);
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.shellsText});
    }
  }
}

// ---- Objects near a point ----

TEST(ShellNormals, TheObjectsNearAPointNameTheirSheetsAndConstituents)
{
  CurvedCubeSolid const cube;
  // Keeps the built tree and its face classifier alive together for all the queries below.
  CubeTree const cube_tree(cube);
  double const r = RQ::Tolerance::SamePoint_;
  // The counts are per sheet: a point on the border of a face counts that face as well as its
  // coedges there. At a corner that makes 3 faces and 3 * 2 = 6 coedges; a vertex is not listed as
  // an object of its own.
  struct Case
  {
    char const* name;
    Vector3D point;
    int faces;
    int coedges;
  };
  // Inside face z = 0; on the edge from corner 0 to 1 (two coedges); at corner 0 (three
  // faces, each with two coedges there); just off the face, beyond the radius.
  Case const cases[] = {{"face", Vector3D(0.5, 0.5, 0.0), 1, 0},
                        {"edge", Vector3D(0.5, 0.0, 0.0), 2, 2},
                        {"corner", Vector3D(0.0, 0.0, 0.0), 3, 6},
                        {"off", Vector3D(0.5, 0.5, -3.0 * r), 0, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<IsectProjPoint> near;
    // A stale entry that the call has to clear; the case beyond the radius, with nothing near it,
    // would otherwise still return one hit.
    near.Append(IsectProjPoint());
    ASSERT_EQ(Classifier::Compute_EntitiesNearCoord(&cube_tree.tree, c.point, r, near), Error::No_errors);
    int faces = 0;
    int coedges = 0;
    for (int i = 0; i < near.Size(); i++)
    {
      // end1 names the sheet as its entity and the face or coedge as its constituent, the same
      // layout that the hits built by hand above use.
      RQ::Sheet const* const sheet = RQ::Sheet::Downcast(near[i].end1.entity);
      ASSERT_NE(sheet, nullptr);
      if (CurvedFace const* face = CurvedFace::Downcast(near[i].end1.subEntity))
      {
        EXPECT_EQ(face->Inquire_Sheet(), sheet);
        faces++;
      }
      else if (CurvedCoedge const* coedge = CurvedCoedge::Downcast(near[i].end1.subEntity))
      {
        EXPECT_EQ(coedge->Inquire_Sheet(), sheet);
        coedges++;
      }
      // The near side may lie up to r away from the point, while end2 has to hold the query point
      // exactly, hence the comparison with 0.0 and no tolerance.
      EXPECT_LE(near[i].end1.P.Distance(c.point), r);
      EXPECT_EQ(near[i].end2.P.Distance(c.point), 0.0);
    }
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(coedges, c.coedges);
  }
}

TEST(ShellNormals, ABoxQueryThatFailsEndsTheNeighbourhood)
{
  CurvedCubeSolid const cube;
  RQTest::CurvedPolygonFaceClassifier const classifier;
  // The sheet is added but the tree is not built, which is what makes its box query fail with
  // Invalid_bsptree.
  ProjectionBSPTree unbuilt(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&unbuilt, cube.Sheet(0)), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::Array<IsectProjPoint> near;
  near.Append(IsectProjPoint());
  EXPECT_EQ(Classifier::Compute_EntitiesNearCoord(&unbuilt, Vector3D(0.5, 0.5, 0), RQ::Tolerance::SamePoint_, near),
            Error::Invalid_bsptree);
  // The array is emptied on failure too, so the entry put in above does not survive as a false
  // neighbour.
  EXPECT_EQ(near.Size(), 0);
  // A hit off the face normal goes to the neighbourhood, which passes the failure on.
  IsectProjPoint const hit = Face_Hit(cube, 0, Vector3D(0.5, 0.5, 0), Vector3D(0.7, 0.5, -1));
  EntityList<Shell> shells;
  RQ::Array<Vector3D> normals;
  // From the hit to the query the offset is (0.2, 0, -1), which is not parallel to the normal (0,
  // 0, -1). The direct answer from the face does not apply, so the unbuilt tree is consulted and
  // its error code returned.
  EXPECT_EQ(Classifier::Projection_Compute_ShellNormals(&unbuilt, &hit, nullptr, shells, normals),
            Error::Invalid_bsptree);
  EXPECT_FALSE(log.Texts("error").empty());
}

// ---- Shell normals at a hit ----

TEST(ShellNormals, AQueryStraightAlongTheFaceNormalNeedsNoNeighbourhood)
{
  CurvedCubeSolid const cube;
  // An empty tree finds nothing near the hit: a result that went through the neighbourhood
  // would list no shells.
  ProjectionBSPTree const empty(false, false);
  Vector3D const hitPoint(0.25, 0.5, 0.0);
  struct Case
  {
    char const* name;
    Vector3D query;
    Shell const* shell;
    // Number of shells expected: two when both sides are asked for, one when a shell is given, and
    // zero when the neighbourhood of the empty tree is used.
    int listed;
  };
  // The offsets from the hit are (0, 0, -2) and (0, 0, 0.75) in the cases along the normal, so
  // either side of the face qualifies. The last one, (0.25, 0, -2), is tilted; it succeeds but
  // lists nothing, which shows that the other cases did not use the tree.
  Case const cases[] = {{"outside along the normal", Vector3D(0.25, 0.5, -2.0), nullptr, 2},
                        {"inside against the normal", Vector3D(0.25, 0.5, 0.75), nullptr, 2},
                        {"given shell", Vector3D(0.25, 0.5, 0.75), cube.insideShell, 1},
                        {"off the normal", Vector3D(0.5, 0.5, -2.0), nullptr, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    IsectProjPoint const hit = Face_Hit(cube, 0, hitPoint, c.query);
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, c.shell, shells, normals), Error::No_errors);
    ASSERT_EQ(shells.Size(), c.listed);
    ASSERT_EQ(normals.Size(), c.listed);
    if (c.listed == 2)
    {
      EXPECT_EQ(shells[0], cube.outsideShell);
      Expect_Near(normals[0], Vector3D(0, 0, -1));
    }
    if (c.listed > 0)
    {
      // The inside shell is last in both layouts: index 1 after the outside shell, or index 0 when
      // it is the one given.
      EXPECT_EQ(shells[c.listed - 1], cube.insideShell);
      Expect_Near(normals[c.listed - 1], Vector3D(0, 0, 1));
    }
  }
}

TEST(ShellNormals, AHitInsideAFaceOffItsNormalIsResolvedByTheFaceItself)
{
  CurvedCubeSolid const cube;
  // A filled tree is needed here: off the normal, the answer comes from the objects near the hit.
  CubeTree const cube_tree(cube);
  for (int f = 0; f < 6; f++)
  {
    SCOPED_TRACE(f);
    Vector3D const outward = CurvedCubeSolid::OutwardNormal(f);
    Vector3D hitPoint(0.3, 0.6, 0.45);
    // Moves the point onto face f by replacing the coordinate along its normal: for outward (0, 0,
    // -1) it becomes (0.3, 0.6, 0). The other two coordinates lie strictly between 0 and 1, so the
    // hit is clear of the edges.
    for (int k = 0; k < 3; k++)
      if (outward[k] != 0.0)
        hitPoint[k] = outward[k] > 0.0 ? 1.0 : 0.0;
    // Differs from the hit in all three coordinates whichever face is used, so the offset is never
    // parallel to an axis and the direct answer does not apply.
    Vector3D query(-1.0, 2.0, 5.0);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    IsectProjPoint const hit = Face_Hit(cube, f, hitPoint, query);
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&cube_tree.tree, &hit, nullptr, shells, normals),
              Error::No_errors);
    ASSERT_EQ(shells.Size(), 2);
    EXPECT_EQ(shells[0], cube.outsideShell);
    EXPECT_EQ(shells[1], cube.insideShell);
    Expect_Near(normals[0], outward);
    Expect_Near(normals[1], Negated(outward));
  }
}

TEST(ShellNormals, AHitOnAnEdgeSumsTheFramesOfItsCoedges)
{
  CurvedCubeSolid cube;
  // With nothing in the tree, the result has to come from the hit coedge and the other coedges of
  // its edge.
  ProjectionBSPTree const empty(false, false);
  // Edge 0-1 joins face z = 0 and face y = 0; edge 0-4 joins face y = 0 and face x = 0.
  struct Case
  {
    char const* name;
    int a, b, face;
    Vector3D point;
    Vector3D inward;
  };
  // The two faces at an edge contribute equally. On edge 0-1 the inward normals are (0, 0, 1) from
  // face z = 0 and (0, 1, 0) from face y = 0; their sum (0, 1, 1) is scaled to unit length. The
  // second case starts from the other face of that edge and has to agree.
  Case const cases[] = {{"bottom front", 0, 1, 0, Vector3D(0.3, 0.0, 0.0), Unit(0, 1, 1)},
                        {"bottom front from the other face", 0, 1, 2, Vector3D(0.7, 0.0, 0.0), Unit(0, 1, 1)},
                        {"upright", 0, 4, 4, Vector3D(0.0, 0.0, 0.6), Unit(1, 1, 0)}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::CurvedEdge const* const edge = cube.Edge(c.a, c.b);
    CurvedCoedge const* coedge = nullptr;
    // Both faces at an edge have their own coedge on it, so the search is limited to the face that
    // the hit names; its sheet and plane then match the coedge.
    for (CurvedCoedge* candidate : Coedges(cube.faces[c.face]))
      if (candidate->Inquire_Edge() == edge)
        coedge = candidate;
    ASSERT_NE(coedge, nullptr);
    IsectProjPoint const hit = Hit(cube.Sheet(c.face), coedge, c.point, Vector3D(3, -2, 1), cube.faces[c.face]);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, nullptr, shells, normals), Error::No_errors);
    EXPECT_EQ(shells.Size(), 2);
    Expect_Near(Normal_For(shells, normals, cube.insideShell), c.inward);
    Expect_Near(Normal_For(shells, normals, cube.outsideShell), Negated(c.inward));
    // With a shell given only that shell is answered.
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, cube.outsideShell, shells, normals),
              Error::No_errors);
    // The lists still held two entries from the call before, so a size of one also shows that they
    // are cleared on entry.
    ASSERT_EQ(shells.Size(), 1);
    EXPECT_EQ(shells[0], cube.outsideShell);
    Expect_Near(normals[0], Negated(c.inward));
  }
}

// The three faces meeting at a corner have angles of 90 each, so the weights are equal. At corner
// 7 the inward normals (-1, 0, 0), (0, -1, 0) and (0, 0, -1) add up to the direction (-1, -1, -1),
// which is then scaled to unit length.
TEST(ShellNormals, AHitAtACubeCornerWeighsTheThreeFaceNormalsByTheirRightAngles)
{
  CurvedCubeSolid const cube;
  ProjectionBSPTree const empty(false, false);
  for (int corner = 0; corner < 8; corner++)
  {
    SCOPED_TRACE(corner);
    Vector3D const at = CurvedCubeSolid::Corner(corner);
    // Inward at corner i: towards the cube's centre along each axis.
    Vector3D const inward = Unit(at[0] > 0.5 ? -1 : 1, at[1] > 0.5 ? -1 : 1, at[2] > 0.5 ? -1 : 1);
    // A hit on a coedge that ends at the corner, inside the corner's vertex tolerance.
    int const f = corner < 4 ? 0 : 1;
    CurvedCoedge const* coedge = nullptr;
    for (CurvedCoedge* candidate : Coedges(cube.faces[f]))
      if (candidate->Inquire_EndVertex() == cube.vertices[corner])
        coedge = candidate;
    ASSERT_NE(coedge, nullptr);
    Vector3D point = at;
    // Moves the point a tenth of the tolerance along x towards the inside. The corner has to be
    // recognised by distance, as an exact comparison of coordinates would miss it.
    point[0] += at[0] > 0.5 ? -0.1 * RQ::Tolerance::SamePoint_ : 0.1 * RQ::Tolerance::SamePoint_;
    IsectProjPoint const hit = Hit(cube.Sheet(f), coedge, point, Vector3D(0.5, 0.5, 0.5), cube.faces[f]);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, nullptr, shells, normals), Error::No_errors);
    EXPECT_EQ(shells.Size(), 2);
    Expect_Near(Normal_For(shells, normals, cube.insideShell), inward);
    Expect_Near(Normal_For(shells, normals, cube.outsideShell), Negated(inward));
  }
}

TEST(ShellNormals, EdgeAndCornerHitsThroughAPlacedInstanceGiveNormalsInTheTreeFrame)
{
  // The cube placed through an instance reports its hits with points in the tree's frame
  // and the instance on the group path: the corner must still be recognised from the
  // placed point and the normals must come out of the instance like the placed cube's.
  struct Placement
  {
    char const* name;
    RQ::TransformMatrix transform;
  };
  // Two turns and a mirroring. The mirroring reverses handedness, so it catches a normal that
  // would flip to the other side of its face when it is taken out of the instance.
  Placement const placements[] = {
    {"quarter turn about an upright through (3, 1, 0)",
     RQ::TransformMatrix::Rotation(90.0, Vector3D(0.0, 0.0, 1.0), Vector3D(3.0, 1.0, 0.0))},
    {"turned about a slanted axis", RQ::TransformMatrix::Rotation(60.0, Unit(1, 2, 2), Vector3D(-1.0, 0.5, 2.0))},
    {"mirrored in x = 2", RQ::TransformMatrix::Reflection(Vector3D(1.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0))},
  };
  struct Spot
  {
    char const* name;
    int face;
    int start, end; // the coedge's corners (for a corner hit: it ends at `end`)
    bool atCorner;
    Vector3D point; // in the cube's frame
    Vector3D inward;
  };
  double const nudge = 0.1 * RQ::Tolerance::SamePoint_;
  // A start of -1 marks a corner hit, where the coedge is found by its end vertex and the start is
  // not read. In both corner cases the point is nudged along x, so it is near the vertex but not
  // equal to it.
  Spot const spots[] = {
    {"edge 0-1", 0, 0, 1, false, Vector3D(0.3, 0.0, 0.0), Unit(0, 1, 1)},
    {"edge 3-7", 3, 3, 7, false, Vector3D(1.0, 1.0, 0.4), Unit(-1, -1, 0)},
    {"corner 7", 1, -1, 7, true, Vector3D(1.0 - nudge, 1.0, 1.0), Unit(-1, -1, -1)},
    {"corner 1", 0, -1, 1, true, Vector3D(1.0 - nudge, 0.0, 0.0), Unit(-1, 1, 1)},
  };
  CurvedCubeSolid cube;
  ProjectionBSPTree const empty(false, false);
  for (Placement const& placement : placements)
  {
    SCOPED_TRACE(placement.name);
    RQ::Instance* instance = nullptr;
    ASSERT_EQ(RQ::Instance::Create(&instance), Error::No_errors);
    ASSERT_EQ(instance->Apply_Transform(placement.transform), Error::No_errors);
    for (Spot const& spot : spots)
    {
      SCOPED_TRACE(spot.name);
      CurvedCoedge const* coedge = nullptr;
      for (CurvedCoedge* candidate : Coedges(cube.faces[spot.face]))
        if (spot.atCorner ? candidate->Inquire_EndVertex() == cube.vertices[spot.end]
                          : candidate->Inquire_Edge() == cube.Edge(spot.start, spot.end))
          coedge = candidate;
      ASSERT_NE(coedge, nullptr);
      // Built in the cube's own frame first, because (u, v) is computed against the plane of the
      // face, which does not move with the instance.
      IsectProjPoint hit = Hit(cube.Sheet(spot.face), coedge, spot.point, Vector3D(0.5, 0.5, 0.5), cube.faces[spot.face]);
      // Only the 3D points go into the tree's frame; the plane parameters in end1.s stay as they
      // are. Both ends are moved by the same transform, so the hit and the query keep their
      // relative position.
      placement.transform.Transform_Point3D(hit.end1.P);
      placement.transform.Transform_Point3D(hit.end2.P);
      hit.end1.groups.Append(instance);
      Vector3D inward = spot.inward;
      // The expected direction has to follow the placement. Mirrored in x = 2, corner 1 moves from
      // (1, 0, 0) to (3, 0, 0) and the cube then lies on its +x side, so the inward direction
      // changes from Unit(-1, 1, 1) to Unit(1, 1, 1).
      placement.transform.Transform_Normal3D(inward, true);
      EntityList<Shell> shells;
      RQ::Array<Vector3D> normals;
      ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, nullptr, shells, normals), Error::No_errors);
      EXPECT_EQ(shells.Size(), 2);
      Expect_Near(Normal_For(shells, normals, cube.insideShell), inward);
      Expect_Near(Normal_For(shells, normals, cube.outsideShell), Negated(inward));
      ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, cube.insideShell, shells, normals),
                Error::No_errors);
      // Asking for one shell reuses the filled lists and has to give the same normal as asking for
      // both, still in the tree's frame.
      ASSERT_EQ(normals.Size(), 1);
      Expect_Near(normals[0], inward);
    }
    // Deleted only after the loop over the spots, since the hits made there hold the instance on
    // their group path.
    EXPECT_EQ(instance->Delete(), Error::No_errors);
  }
}

TEST(ShellNormals, ASheetWithTheSameShellOnBothSidesContributesNothing)
{
  // One open square finished on its own: its sheet has the infinite region's shell on
  // both sides.
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3});
  ASSERT_NE(face, nullptr);
  {
    // Limited to this block, so it is in place while the model is finished and gone before the
    // queries.
    RQTest::CurvedIntegrationStandIn const integration;
    RQ::EntityList<RQ::CurvedModel> split;
    ASSERT_EQ(scene.model->Op_Finish(&split, nullptr), Error::No_errors);
  }
  RQ::Sheet const* const sheet = face->Inquire_Sheet();
  Shell const* const shell = sheet->Inquire_Shell(true);
  ASSERT_NE(shell, nullptr);
  // The premise of the test: both sides of the open square border the same shell. Without it the
  // zero normals expected below would not follow.
  ASSERT_EQ(sheet->Inquire_Shell(false), shell);
  RQTest::CurvedPolygonFaceClassifier const classifier;
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, sheet), Error::No_errors);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  // Starts at (0, 0, 0) and runs to (1, 0, 0), so it serves both the hit at its middle and the hit
  // on its start vertex.
  CurvedCoedge const* const side = Coedge_From(face, scene.vertices[0]);
  struct Case
  {
    char const* name;
    RQ::Entity const* sub;
    Vector3D point;
    Vector3D query;
  };
  // One case for each way to an answer: directly from the face, through the neighbourhood in the
  // tree, by the edge and by the corner.
  Case const cases[] = {{"face, along the normal", face, Vector3D(0.5, 0.5, 0), Vector3D(0.5, 0.5, 1)},
                        {"face, off the normal", face, Vector3D(0.5, 0.5, 0), Vector3D(0.7, 0.5, 1)},
                        {"edge", side, Vector3D(0.5, 0, 0), Vector3D(0.5, -1, 1)},
                        {"corner", side, Vector3D(0, 0, 0), Vector3D(-1, -1, 1)}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    IsectProjPoint const hit = Hit(sheet, c.sub, c.point, c.query, face);
    ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&tree, &hit, nullptr, shells, normals), Error::No_errors);
    // The exact number of entries is left open. What counts is that at least one is listed, and
    // that the entries name this shell with a zero normal: (0, 0, 1) and (0, 0, -1) both point
    // into it, so neither side can be preferred.
    ASSERT_GE(shells.Size(), 1);
    ASSERT_EQ(normals.Size(), shells.Size());
    for (int i = 0; i < shells.Size(); i++)
    {
      EXPECT_EQ(shells[i], shell);
      Expect_Near(normals[i], Vector3D(0, 0, 0));
    }
  }
}

TEST(ShellNormals, AHitNamingNoSheetSucceedsOnlyOnAnEdge)
{
  CurvedCubeSolid const cube;
  ProjectionBSPTree const empty(false, false);
  CurvedCoedge const* const coedge = Coedge_From(cube.faces[0], cube.vertices[0]);
  ASSERT_NE(coedge, nullptr);
  std::string const vertexText = "INTERNAL ERROR:  Entity_Compute_HitVertex:  Unexpected Entity (Curved Face)\n";
  {
    // On a face: the hit vertex search and the adjacent shells both refuse the face.
    RQTest::RecordingErrorHandler log;
    // The face stands where the sheet belongs. The query lies straight along the face normal, yet
    // the hit is still refused, as the shells are found through the sheet.
    IsectProjPoint const hit = Hit(cube.faces[0], cube.faces[0], Vector3D(0.5, 0.5, 0), Vector3D(0.5, 0.5, -1), cube.faces[0]);
    EntityList<Shell> shells;
    RQ::Array<Vector3D> normals;
    EXPECT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, nullptr, shells, normals), Error::Invalid_entity);
    EXPECT_EQ(shells.Size(), 0);
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{vertexText,
                                        "INTERNAL ERROR:  Entity_Compute_AdjacentShells:  Unexpected Entity (Curved Face)\n"}));
  }
  // On an edge (even at its vertex): the edge rule answers after the search's message.
  RQTest::RecordingErrorHandler log;
  // The hit lies exactly on vertex 0, but with no sheet named the vertex is not found, so the
  // coedge is treated as a plain edge hit.
  IsectProjPoint const hit = Hit(cube.faces[0], coedge, Vector3D(0, 0, 0), Vector3D(-1, -1, -1), cube.faces[0]);
  EntityList<Shell> shells;
  RQ::Array<Vector3D> normals;
  ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&empty, &hit, nullptr, shells, normals), Error::No_errors);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{vertexText});
  // The coedge starts at corner 0, the origin, so the position of its end vertex is also its
  // direction.
  RQ::Vector3D const edgeDirection = coedge->Inquire_EndVertex()->Inquire_Point();
  // An edge along x lies between faces y = 0 and z = 0, one along y between x = 0 and z = 0. The
  // loop of face z = 0 runs from corner 0 to corner 2 at (0, 1, 0), so Unit(1, 0, 1) applies; the
  // corner rule would have given Unit(1, 1, 1).
  Vector3D inward = edgeDirection[0] != 0.0 ? Unit(0, 1, 1) : Unit(1, 0, 1);
  Expect_Near(Normal_For(shells, normals, cube.insideShell), inward);
}
