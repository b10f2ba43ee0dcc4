// The compressed sheet face: recognition of mesh faces (node order from any loop start,
// interior nodes only when asked for, each faulty loop's own message), the parameter
// domains and their tolerance, evaluation through the basis, corner and node frames, the
// ring lists and vertex types, the file record byte by byte, and the empty record that
// reads no node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshFaceScene.h"
#include "ScriptedRecordReader.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq_lite/object/RecordingDataStream.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::MeshFaceScene;
using RQTest::RecordingErrorHandler;
using RQTest::ScriptedStream;
using RQTest::ScriptReader;
using RQTest::RingNode;

namespace
{

typedef std::vector<std::string> Texts;

// The analysis messages carry the INTERNAL ERROR prefix in every expected text, so it is part of
// this string. The type step's messages vary: the case with two singular loops has the prefix and
// the others do not, so typeStep leaves it out and that case adds it.
std::string const analysis = "INTERNAL ERROR:  CMeshSheetFace::MeshFace_Inquire_CMeshElementData:  ";
std::string const typeStep = "CMeshSheetFace::MeshCoedges_Inquire_ElemType:  ";

// Compares component by component. A tolerance of 0.0 demands exactly equal values, which the
// tests use where a vector should be passed through or set rather than computed. A not-a-number
// component fails at any tolerance.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// The mesh vertices of the record's nodes, in node order.
std::vector<MeshVertex*> NodeVertices(CMeshSheetFace const& face)
{
  std::vector<MeshVertex*> vertices;
  for (int k = 0; k < face.Inquire_NumVertices(); ++k)
    vertices.push_back(face.Inquire_MeshVertex(k));
  return vertices;
}

// A ring of n vertices on a circle; the vertices at the listed places are linear, the
// others mid-edge.
std::vector<RingNode> Circle(int n, std::vector<int> const& linear)
{
  std::vector<RingNode> ring;
  for (int k = 0; k < n; ++k)
  {
    // The vertices run counter-clockwise on the unit circle, mid-edge ones included. With n = 8,
    // place 2 gets the angle pi/2 and the point (0, 1, 0), so a quadratic quadrilateral built this
    // way is a regular octagon and not a square.
    double const a = 2.0 * M_PI * k / n;
    bool corner = false;
    for (int l : linear)
      corner = corner || l == k;
    // The flag in a ring node means non-linear, the opposite of the places passed in, hence the
    // negation.
    ring.push_back({Vector3D(std::cos(a), std::sin(a), 0.0), !corner});
  }
  return ring;
}

// The step is the number of coedges per side when it divides n: (10, 2) gives 0 2 4 6 8, five
// corners with one mid-edge vertex between neighbours, and a step of 1 makes every vertex linear.
std::vector<int> EveryOther(int n, int step)
{
  std::vector<int> places;
  for (int k = 0; k < n; k += step)
    places.push_back(k);
  return places;
}

// The callback is a plain function and can carry no state of its own, so the count lives here. It
// adds up across calls, so each test sets it to zero before the evaluation it wants to count.
int frames = 0;
// Gives the triple product of the three axes, the volume they span with its sign. It is positive
// when the first two turn counter-clockwise seen from the third. The evaluation collects these
// values into its range.
double CountFrames(GeneralFrame const& frame)
{
  ++frames;
  return frame.First().CrossProduct(frame.Second()).DotProduct(frame.Third());
}

} // namespace

TEST(CMeshSheetFace, QuadraticTrianglesGiveCornersThenMidEdgeNodesFromAnyLoopStart)
{
  // Ring places: 0 a, 1 m01, 2 b, 3 m12, 4 c, 5 m20; node order a b c m01 m12 m20.
  struct Case
  {
    int start;
    int singular;
    // Says whether the constructor gets a list for new surface vertices. Passing the list is what
    // asks for interior nodes; with a null pointer a singular loop is ignored.
    bool created;
    CMeshElement::Type type;
    std::vector<int> nodes; // ring places; -1 for the new interior vertex
  };
  // Numbering begins at the first linear vertex met from the loop start. Start 1 is m01, so the
  // first corner is place 2 and the corners are 2 4 0, followed by the mid-edge places 3 5 1.
  // Start 5 is m20, and the next corner is place 0 again. The last case has a singular loop but no
  // list, so it stays a Tri6.
  std::vector<Case> const cases = {
    {0, 0, false, CMeshElement::Tri6, {0, 2, 4, 1, 3, 5}},
    {5, 0, false, CMeshElement::Tri6, {0, 2, 4, 1, 3, 5}}, // the loop starts mid-edge
    {1, 0, true, CMeshElement::Tri6, {2, 4, 0, 3, 5, 1}},
    {2, 0, false, CMeshElement::Tri6, {2, 4, 0, 3, 5, 1}},
    {0, 1, true, CMeshElement::Tri7, {0, 2, 4, 1, 3, 5, -1}},
    {3, 1, false, CMeshElement::Tri6, {4, 0, 2, 5, 1, 3}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE("start " + std::to_string(c.start) + ", singular " + std::to_string(c.singular) +
                 (c.created ? ", created" : ""));
    MeshFaceScene scene;
    std::vector<MeshVertex*> ring;
    std::vector<Vector3D> singular(c.singular, Vector3D(0.5, 0.5, 0));
    MeshFace* const face = scene.Face(RQTest::QuadraticTriangle(), c.start, singular, &ring);
    EntityList<SurfaceVertex> created;
    // The handler is not passed to the record, so it has to exist before the constructor runs for
    // messages from the analysis to be caught.
    RecordingErrorHandler log;
    CMeshSheetFace const record(face, c.created ? &created : nullptr);
    EXPECT_TRUE(log.Messages().empty());
    // An assertion and not an expectation, because the node slots read below, slot 6 above all,
    // exist only if the type is right.
    ASSERT_EQ(record.type_, c.type);
    EXPECT_EQ(record.strip_, 2);
    EXPECT_EQ(record.reserved_, 0);
    EXPECT_EQ(created.Size(), c.type == CMeshElement::Tri7 ? 1 : 0);
    std::vector<MeshVertex*> expected;
    for (int place : c.nodes)
      expected.push_back(place >= 0 ? ring[place] : nullptr);
    std::vector<MeshVertex*> actual = NodeVertices(record);
    if (c.type == CMeshElement::Tri7)
    {
      // Node 6 is the new surface vertex on the singular loop's vertex, with the face normal.
      ASSERT_EQ(record.vertices_[6], created[0]);
      EXPECT_NEAR(actual[6]->Inquire_Point().X(), 0.5, 0.0);
      ExpectNear(created[0]->Inquire_Normal(), Vector3D(0, 0, 1), 1e-12);
      EXPECT_EQ(created[0]->Inquire_MeshVertex(), actual[6]);
      // The expected list holds null for the new vertex, which has no place in the ring. It has
      // been checked on its own above, so its slot is cleared to let the whole lists be compared.
      actual[6] = nullptr;
      created[0]->Delete();
    }
    EXPECT_EQ(actual, expected);
    // The nodes are the coedges' start surface vertices: evaluating at the basis nodes
    // gives their points back.
    ExpectNear(record.Evaluate(Vector2D(0.5, 0.0)), record.Inquire_Point(3), 1e-12);
    // In the parameter triangle node 0 lies at (0, 0), node 1 at (1, 0) and node 2 at (0, 1). So
    // (0, 1) must return the third corner, and (0.5, 0) the mid-edge node 3 between nodes 0 and 1.
    ExpectNear(record.Evaluate(Vector2D(0.0, 1.0)), record.Inquire_Point(2), 1e-12);
  }
}

TEST(CMeshSheetFace, FaultyLoopsGiveTheirOwnMessages)
{
  struct Case
  {
    char const* name;
    std::vector<RingNode> ring;
    int singular;
    bool created;
    CMeshElement::Type type;
    // Linear loops for which there is no element are reported as information only; the other
    // rejected loops are errors. Both lists are compared whole, so an empty one means that nothing
    // of that kind may be logged.
    Texts info;
    Texts errors;
  };
  // Six coedges with three linear vertices make two coedges per side, so the linear ones belong at
  // 0, 2 and 4. With 0 2 3, place 3 is linear where a mid-edge vertex is due; with 0 2 5, place 3
  // fits but place 4 is not linear. Seven coedges with linear vertices at 0 2 4 6 have three sides
  // of two coedges and a last one, from 6 back to 0, of a single coedge.
  std::vector<Case> const cases = {
    {"linear pentagon", Circle(5, EveryOther(5, 1)), 0, false, CMeshElement::NoType,
     {typeStep + "Skipping MeshFace with 5 sides!\n"}, {}},
    {"quadratic pentagon", Circle(10, EveryOther(10, 2)), 0, false, CMeshElement::NoType, {},
     {typeStep + "Unknown element topology (5 sides)\n"}},
    {"four coedges per side", Circle(12, EveryOther(12, 4)), 0, false, CMeshElement::NoType, {},
     {typeStep + "Unsupported element degree (4)\n"}},
    {"seven coedges", Circle(7, {0, 2, 4, 6}), 0, false, CMeshElement::NoType, {},
     {analysis + "Non-linear Edges have different degrees!\n"}},
    {"linear at 0 2 3", Circle(6, {0, 2, 3}), 0, false, CMeshElement::NoType, {},
     {analysis + "Found linear Vertex but expected non-linear!\n"}},
    {"linear at 0 2 5", Circle(6, {0, 2, 5}), 0, false, CMeshElement::NoType, {},
     {analysis + "Found non-linear Vertex but expected linear!\n"}},
    {"all non-linear", Circle(6, {}), 0, false, CMeshElement::NoType, {},
     {analysis + "All MeshFace Vertices are non-linear!\n"}},
    {"one linear", Circle(6, {4}), 0, false, CMeshElement::NoType, {},
     {analysis + "All MeshFace Vertices but one are non-linear!\n"}},
    {"linear quadrilateral, interior asked", Circle(4, EveryOther(4, 1)), 1, true, CMeshElement::NoType,
     {typeStep + "Skipping MeshFace with 4 sides!\n"}, {}},
    {"linear quadrilateral, interior not asked", Circle(4, EveryOther(4, 1)), 1, false, CMeshElement::Quad4, {}, {}},
    {"quadratic quadrilateral, two singular loops", Circle(8, EveryOther(8, 2)), 2, true, CMeshElement::NoType, {},
     {"INTERNAL ERROR:  " + typeStep + "Unsupported number of singular Loops (2)\n"}},
    {"quadratic quadrilateral, one singular loop", Circle(8, EveryOther(8, 2)), 1, true, CMeshElement::Quad9, {}, {}},
    {"cubic triangle", Circle(9, EveryOther(9, 3)), 0, false, CMeshElement::Tri9, {}, {}},
    {"cubic quadrilateral", Circle(12, EveryOther(12, 3)), 0, false, CMeshElement::Quad12, {}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshFaceScene scene;
    std::vector<Vector3D> singular;
    // Each singular loop gets its own point, 0.1 apart along x, so that two of them do not fall
    // together.
    for (int k = 0; k < c.singular; ++k)
      singular.push_back(Vector3D(0.1 * k, 0.0, 0.0));
    MeshFace* const face = scene.Face(c.ring, 0, singular);
    EntityList<SurfaceVertex> created;
    RecordingErrorHandler log;
    CMeshSheetFace const record(face, c.created ? &created : nullptr);
    EXPECT_EQ(record.type_, c.type);
    EXPECT_EQ(log.Texts("info"), c.info);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.type == CMeshElement::NoType)
    {
      // A rejected loop must leave neither a node block nor a surface vertex behind, even if the
      // list was passed.
      EXPECT_EQ(record.vertices_, nullptr);
      EXPECT_EQ(created.Size(), 0);
    }
    else
      EXPECT_EQ(record.Inquire_NumVertices(), CMeshElement::Type_Inquire_NumVertices(c.type));
    for (SurfaceVertex* made : created)
      made->Delete();
  }
}

TEST(CMeshSheetFace, ParameterDomainsHoldWithinTheConvergenceTolerance)
{
  struct Case
  {
    CMeshElement::Type type;
    Vector2D uv;
    bool inside;
  };
  // The offsets bracket the tolerance: 5e-10 beyond a bound is still inside, 2e-9 is outside. For
  // triangles the bound is on the sum, so (0.5, 0.5 + 5e-10) sums to 1 + 5e-10 and holds.
  // Quadrilaterals bound U and V separately between 0 and 1. An edge looks at U alone, which is
  // why a V of 7 does no harm.
  std::vector<Case> const cases = {
    {CMeshElement::Tri6, Vector2D(1.0, 0.0), true},
    {CMeshElement::Tri6, Vector2D(0.5, 0.5 + 5e-10), true},
    {CMeshElement::Tri6, Vector2D(0.5, 0.5 + 2e-9), false},
    {CMeshElement::Tri3, Vector2D(-2e-9, 0.5), false},
    {CMeshElement::Quad8, Vector2D(1.0 + 5e-10, 1.0), true},
    {CMeshElement::Quad4, Vector2D(0.5, -2e-9), false},
    {CMeshElement::Edge3, Vector2D(1.0 + 5e-10, 7.0), true},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    // The parameter domain depends on the type alone, so the record needs no nodes here.
    CMeshSheetFace const record(c.type, nullptr);
    EXPECT_EQ(record.Contains_Parameter(c.uv), c.inside) << c.uv.U() << " " << c.uv.V();
  }
  EXPECT_TRUE(log.Messages().empty());
  // A cell type has no two-dimensional domain. Both calls log an error and fall back to a fixed
  // answer, false and (0, 0), so a caller can't tell that centroid from a real point by its value.
  CMeshSheetFace const hex(CMeshElement::Hex8, nullptr);
  EXPECT_FALSE(hex.Contains_Parameter(Vector2D(0.5, 0.5)));
  Vector2D const centre = hex.Compute_ParametricCentroid();
  EXPECT_EQ(centre.U(), 0.0);
  EXPECT_EQ(centre.V(), 0.0);
  EXPECT_EQ(log.Texts("error"), (Texts{"CMeshSheetFace::Contains_Parameter:  Hex8 not supported!\n",
                                       "CMeshSheetFace::Compute_ParametricCentroid:  Hex8 not supported!\n"}));
}

TEST(CMeshSheetFace, CornerFramesFollowTheBoundingEdges)
{
  MeshFaceScene scene;
  std::vector<MeshVertex*> ring;
  MeshFace* const face = scene.Face(RQTest::QuadraticTriangle(), 0, {}, &ring);
  CMeshSheetFace const record(face);
  ASSERT_EQ(record.type_, CMeshElement::Tri6);
  for (int k = 0; k < record.Inquire_NumVertices(); ++k)
  {
    record.vertices_[k]->Assign_Normal(Vector3D(0, 0, 1));
    Vector3D const p = record.Inquire_Point(k);
    // The shift of 10 in U keeps the parameters apart from the points, so an interpolation that
    // used the points by mistake would show.
    record.vertices_[k]->Assign_Parameter(Vector2D(p.X() + 10.0, p.Y()));
  }
  // Interpolation and the unit normal of the flat element (loop a, b, c turns about +z).
  Vector2D const uv = record.Interpolate_SurfaceParameters(Vector2D(0.5, 0.0));
  // (0.5, 0) is the basis node of m01, so only that node counts. Its point is (1, -0.5, 0) and its
  // parameter therefore (11, -0.5).
  EXPECT_NEAR(uv.U(), 11.0, 1e-12);
  EXPECT_NEAR(uv.V(), -0.5, 1e-12);
  ExpectNear(record.Interpolate_Normals(Vector2D(0.2, 0.3)), Vector3D(0, 0, 1), 1e-12);
  ExpectNear(record.Evaluate_Normal(Vector2D(0.2, 0.3)), Vector3D(0, 0, 1), 1e-12);
  Vector3D partials[2];
  record.Evaluate_Partials(Vector2D(0.0, 0.0), partials);
  ExpectNear(partials[0], Vector3D(2, -2, 0), 1e-12);
  ExpectNear(partials[1], Vector3D(0, 2, 0), 1e-12);

  // At a: the tangent of a-m01-b at 0 is 4 m01 - 3 a - b; the edge c-m20-a arrives with
  // tangent c + 3 a - 4 m20 at 1, negated.
  GeneralFrame frame;
  // Neither of unit length nor at right angles to the face, so the exact comparison below shows
  // that a normal handed in becomes the third axis as it is, without being normalized or
  // projected.
  Vector3D const tilted(0, 0.5, 2);
  EXPECT_EQ(record.Compute_VertexJacobianFrame(ring[0], &tilted, frame), Error::No_errors);
  ExpectNear(frame.Origin(), Vector3D(0, 0, 0), 1e-12);
  ExpectNear(frame.First(), Vector3D(2, -2, 0), 1e-12);
  ExpectNear(frame.Second(), Vector3D(0, 2, 0), 1e-12);
  ExpectNear(frame.Third(), tilted, 0.0);
  EXPECT_EQ(record.Compute_VertexJacobianFrame(ring[2], nullptr, frame), Error::No_errors);
  ExpectNear(frame.Origin(), Vector3D(2, 0, 0), 1e-12);
  ExpectNear(frame.Third(), Vector3D(0, 0, 1), 0.0);

  // A mid-edge vertex is no corner: 3074 and the identity, without a message.
  RecordingErrorHandler log;
  for (int place : {1, 3, 5})
  {
    // Filled with other values on each pass, so the identity found afterwards must have been
    // written by the failing call and can't be left over.
    frame = GeneralFrame(Vector3D(5, 5, 5), Vector3D(2, 2, 2), Vector3D(3, 3, 3), Vector3D(4, 4, 4));
    EXPECT_EQ(record.Compute_VertexJacobianFrame(ring[place], nullptr, frame), Error::Invalid_topology);
    ExpectNear(frame.Origin(), Vector3D(0, 0, 0), 0.0);
    ExpectNear(frame.First(), Vector3D(1, 0, 0), 0.0);
    ExpectNear(frame.Second(), Vector3D(0, 1, 0), 0.0);
    ExpectNear(frame.Third(), Vector3D(0, 0, 1), 0.0);
  }
  EXPECT_TRUE(log.Messages().empty());

  // Corner frames (three) and basis-node frames (six); a flat face keeps every Jacobian
  // positive about +z.
  frames = 0;
  Interval const corners = record.Evaluate_VertexJacobianRange(&CountFrames, true, nullptr);
  EXPECT_EQ(frames, 3);
  EXPECT_NEAR(corners.Min(), 4.0, 1e-12); // at a: (2, -2, 0) x (0, 2, 0) = (0, 0, 4)
  frames = 0;
  Interval const nodes = record.Evaluate_VertexJacobianRange(&CountFrames, false, nullptr);
  EXPECT_EQ(frames, 6);
  EXPECT_GT(nodes.Min(), 0.0);
  EXPECT_LE(nodes.Min(), nodes.Max());

  // An empty record: no table, the message, the identity and the empty range.
  CMeshSheetFace const empty;
  EXPECT_EQ(empty.Compute_VertexJacobianFrame(ring[0], nullptr, frame), Error::Invalid_topology);
  ExpectNear(frame.First(), Vector3D(1, 0, 0), 0.0);
  frames = 0;
  Interval const none = empty.Evaluate_VertexJacobianRange(&CountFrames, true, nullptr);
  EXPECT_EQ(frames, 0);
  EXPECT_GT(none.Min(), none.Max());
  EXPECT_EQ(log.Texts("error"),
            (Texts{"INTERNAL ERROR:  CMeshSheetFace::Compute_VertexJacobianFrame:  Unexpected CMeshSheetFace type (0)!\n",
                   "INTERNAL ERROR:  CMeshSheetFace::Evaluate_VertexJacobianRange:  Unexpected CMeshSheetFace type "
                   "(0)!\n"}));
}

TEST(CMeshSheetFace, QuadraticQuadrilateralsCountFourCornerAndEightNodeFrames)
{
  MeshFaceScene scene;
  MeshFace* const face = scene.Face(Circle(8, EveryOther(8, 2)));
  CMeshSheetFace const record(face);
  ASSERT_EQ(record.type_, CMeshElement::Quad8);
  // Handed in as the third axis for the frames, in place of the null pointer used for the
  // triangle.
  Vector3D const up(0, 0, 1);
  frames = 0;
  record.Evaluate_VertexJacobianRange(&CountFrames, true, &up);
  EXPECT_EQ(frames, 4);
  frames = 0;
  record.Evaluate_VertexJacobianRange(&CountFrames, false, &up);
  EXPECT_EQ(frames, 8);
  // The face is the circle's octagon: its flat sub-triangles cover the regular octagon.
  EXPECT_NEAR(record.Compute_Area(), 2.0 * std::sqrt(2.0), 1e-12);
  ExpectNear(record.Compute_Centroid(), Vector3D(0, 0, 0), 1e-12);
  IntervalVector3D box;
  EXPECT_EQ(record.Inquire_ExtentBox(box), Error::No_errors);
  // Place 4 of the ring lies at (-1, 0) and place 2 at (0, 1), which gives these two bounds.
  EXPECT_NEAR(box[0].Min(), -1.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 1.0, 1e-12);
}

TEST(CMeshSheetFace, RingListsAndVertexTypes)
{
  MeshFaceScene scene;
  std::vector<MeshVertex*> ring;
  MeshFace* const face = scene.Face(RQTest::QuadraticTriangle(), 0, {Vector3D(0.5, 0.5, 0)}, &ring);
  // The new interior surface vertex takes the support of the first coedge's.
  face->Inquire_AnyCoedge()->Inquire_StartSurfaceVertex()->Assign_MeshParent(scene.sheet);
  EntityList<SurfaceVertex> created;
  CMeshSheetFace const record(face, &created);
  ASSERT_EQ(record.type_, CMeshElement::Tri7);
  EXPECT_EQ(created[0]->Inquire_MeshParent(), scene.sheet);
  EntityList<SurfaceVertex> loop, interior;
  // The loop list follows the boundary, corner and mid-edge nodes in turn, and not the node order:
  // slots 0 3 1 4 2 5. The centre node goes to the interior list alone.
  EXPECT_EQ(record.Inquire_MeshFaceSurfaceVertices(loop, interior), Error::No_errors);
  std::vector<SurfaceVertex*> const expectedLoop = {record.vertices_[0], record.vertices_[3], record.vertices_[1],
                                                    record.vertices_[4], record.vertices_[2], record.vertices_[5]};
  EXPECT_EQ(std::vector<SurfaceVertex*>(loop.begin(), loop.end()), expectedLoop);
  ASSERT_EQ(interior.Size(), 1);
  EXPECT_EQ(interior[0], created[0]);

  // The corners stay linear, the mid-edge vertices stay mid-edge, the centre becomes
  // mid-face.
  MeshVertex* const centre = record.Inquire_MeshVertex(6);
  // The record is const, so a copy makes the call. Both refer to the same surface vertices, so the
  // changed types can be seen through the mesh vertices taken from the original.
  EXPECT_EQ(CMeshSheetFace(record).Adjust_VertexTypes(scene.sheet), Error::No_errors);
  EXPECT_EQ(centre->Inquire_NonLinearType(), MeshVertex::NonLinear_Face);
  EXPECT_EQ(ring[0]->Inquire_NonLinearType(), MeshVertex::NonLinear_None);
  EXPECT_EQ(ring[1]->Inquire_NonLinearType(), MeshVertex::NonLinear_Edge);

  RecordingErrorHandler log;
  CMeshSheetFace missing = record;
  missing.vertices_[4] = nullptr;
  EXPECT_EQ(missing.Adjust_VertexTypes(scene.sheet), Error::Invalid_topology);
  CMeshSheetFace const empty;
  EXPECT_EQ(empty.Inquire_MeshFaceSurfaceVertices(loop, interior), Error::Invalid_entity);
  // The lists still held the seven vertices of the first call, so the failing call has to clear
  // the loop list itself.
  EXPECT_EQ(loop.Size(), 0);
  Texts const errors = log.Texts("error");
  // Just the first and last messages are compared, so the calls may log more in between.
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors.front(), "INTERNAL ERROR:  CMeshSheetFace::Adjust_VertexTypes:  MeshVertex is NULL!\n");
  EXPECT_EQ(errors.back(),
            "INTERNAL ERROR:  CMeshSheetFace::Inquire_MeshFaceSurfaceVertices:  UnknownCMeshElementType not supported!\n");
  created[0]->Delete();
}

TEST(CMeshSheetFace, FileRecordsHoldTheTypeByteTheNodeUIDsAndTheStripByte)
{
  MeshFaceScene scene;
  CMeshSheetFace const tri6(scene.Face(RQTest::QuadraticTriangle()));
  CMeshSheetFace tri3(scene.Face(Circle(3, EveryOther(3, 1))));
  ASSERT_EQ(tri6.type_, CMeshElement::Tri6);
  ASSERT_EQ(tri3.type_, CMeshElement::Tri3);
  // The constructor sets 2, which is also what a record without a strip byte gets on reading. Zero
  // is a different value, so the written byte must come from the field.
  tri3.strip_ = 0;
  struct Case
  {
    CMeshSheetFace const* record;
    std::string type;
    char const* strip; // null: no strip byte
  };
  for (Case const& c : {Case{&tri3, "UInt8 20", "UInt8 0"}, Case{&tri6, "UInt8 21", nullptr}})
  {
    SCOPED_TRACE(c.type);
    // The expected lines for the nodes come from a second writer given the same surface vertices,
    // so the test does not depend on how a UID is laid out in the stream. Both writers are gone
    // before the lines are compared.
    RQTest::RecordingDataStream out, expected;
    {
      NativeFileWriter writer(&out, nullptr, 0);
      EXPECT_EQ(c.record->Write_Native(&writer), Error::No_errors);
      NativeFileWriter uids(&expected, nullptr, 0);
      for (int k = 0; k < c.record->Inquire_NumVertices(); ++k)
        uids.WriteEntityUID(c.record->vertices_[k]);
    }
    std::vector<std::string> lines = {c.type};
    lines.insert(lines.end(), expected.lines.begin(), expected.lines.end());
    if (c.strip != nullptr)
      lines.push_back(c.strip);
    EXPECT_EQ(out.lines, lines);
  }
  RQTest::RecordingDataStream out;
  {
    NativeFileWriter writer(&out, nullptr, 0);
    EXPECT_EQ(CMeshSheetFace().Write_Native(&writer), Error::No_errors);
  }
  EXPECT_EQ(out.lines, std::vector<std::string>{"UInt8 0"});

  struct ReadCase
  {
    char const* name;
    std::vector<unsigned> script;
    Error result;
    CMeshElement::Type type;
    // Reading leaves the UIDs in the node slots as plain numbers. They are compared as integers
    // and must not be followed as pointers.
    std::vector<std::uintptr_t> slots;
    int strip;
    // Counts the read that fails, too. The short record takes the type, two nodes and a failed
    // third, so 4; the record without a strip byte takes the type, four nodes and a failed strip
    // read, so 6. A type that is not a face stops after the first read.
    int reads;
  };
  // Only linear faces have a strip byte: Tri3 reads 1 + 3 + 1 = 5 values, while Quad8 stops after
  // 1 + 8 = 9 and leaves the trailing 0 unread. In the failing rows the type, slots and strip are
  // not compared.
  std::vector<ReadCase> const reads = {
    {"Tri3", {20, 7, 8, 9, 0}, Error::No_errors, CMeshElement::Tri3, {7, 8, 9}, 0, 5},
    {"Quad8", {31, 1, 2, 3, 4, 5, 6, 7, 8, 0}, Error::No_errors, CMeshElement::Quad8, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 9},
    {"NoType", {0, 5}, Error::No_errors, CMeshElement::NoType, {}, 2, 1},
    {"an edge type", {11, 1, 2, 3}, Error::Parsing_error, CMeshElement::NoType, {}, 2, 1},
    {"a cell type", {80, 1}, Error::Parsing_error, CMeshElement::NoType, {}, 2, 1},
    {"a short record", {21, 1, 2}, Error::Parsing_error, CMeshElement::NoType, {}, 2, 4},
    {"no strip byte", {30, 1, 2, 3, 4}, Error::Parsing_error, CMeshElement::NoType, {}, 2, 6},
  };
  for (ReadCase const& c : reads)
  {
    SCOPED_TRACE(c.name);
    ScriptedStream stream;
    stream.script.assign(c.script.begin(), c.script.end());
    ScriptReader reader(&stream);
    // Starts as a filled record, so a failed read can be seen to leave the target alone and a good
    // one to replace its type and nodes.
    CMeshSheetFace read = tri6;
    EXPECT_EQ(CMeshSheetFace::Read_Native(&reader, &read), c.result);
    EXPECT_EQ(stream.reads, c.reads);
    if (c.result != Error::No_errors)
    {
      EXPECT_EQ(read.type_, CMeshElement::Tri6); // untouched
      EXPECT_EQ(read.vertices_[0], tri6.vertices_[0]);
      continue;
    }
    EXPECT_EQ(read.type_, c.type);
    EXPECT_EQ(read.strip_, c.strip);
    std::vector<std::uintptr_t> slots;
    for (int k = 0; k < read.Inquire_NumVertices(); ++k)
      slots.push_back(reinterpret_cast<std::uintptr_t>(read.vertices_[k]));
    EXPECT_EQ(slots, c.slots);
  }
}

TEST(CMeshSheetFace, EmptyRecordsReadNoNode)
{
  // A face that is no element and a record made empty: an empty box, a not-a-number
  // centroid, zero evaluations; nothing is read from a node block they do not have.
  MeshFaceScene scene;
  RecordingErrorHandler log;
  CMeshSheetFace const pentagon(scene.Face(Circle(5, EveryOther(5, 1))));
  // The null pointer stands for a default-constructed record, made inside the loop. The cast is
  // needed because the elements of a braced list in a range loop must share one type.
  for (CMeshSheetFace const* record : {&pentagon, static_cast<CMeshSheetFace const*>(nullptr)})
  {
    CMeshSheetFace const empty;
    CMeshSheetFace const& r = record != nullptr ? *record : empty;
    ASSERT_EQ(r.type_, CMeshElement::NoType);
    ASSERT_EQ(r.vertices_, nullptr);
    // Starts as the single point (1, 2, 3), so the call must reset the box to empty and not merely
    // leave it as it was.
    IntervalVector3D box(Vector3D(1, 2, 3));
    EXPECT_EQ(r.Inquire_ExtentBox(box), Error::No_errors);
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(box[k].Min(), box[k].Max());
    Vector3D const centroid = r.Compute_Centroid();
    // Not-a-number is unequal to everything, itself included, so it has to be tested with isnan.
    // Callers that take the centroid of an empty record must do the same.
    EXPECT_TRUE(std::isnan(centroid.X()) && std::isnan(centroid.Y()) && std::isnan(centroid.Z()));
    ExpectNear(r.Evaluate(Vector2D(0.2, 0.2)), Vector3D(0, 0, 0), 0.0);
    ExpectNear(r.Evaluate_Normal(Vector2D(0.2, 0.2)), Vector3D(0, 0, 0), 0.0);
    ExpectNear(r.Interpolate_Normals(Vector2D(0.2, 0.2)), Vector3D(0, 0, 0), 0.0);
    ExpectNear(r.Compute_AvgVertexNormal(), Vector3D(0, 0, 0), 0.0);
    EXPECT_EQ(r.Compute_Area(), 0.0);
    // Having no nodes counts as success with nothing to adjust, unlike a null slot in a filled
    // record, which gives Invalid_topology.
    EXPECT_EQ(CMeshSheetFace(r).Adjust_VertexTypes(scene.sheet), Error::No_errors);
    CMeshSheetFace copy;
    copy = r;
    EXPECT_EQ(copy.vertices_, nullptr);
  }
}
