// Tests of compressing a mesh sheet into a compressed sheet (the triangle-strip path and
// the general path), removing the mesh faces afterwards, expanding the records back into
// mesh faces, and lowering the records to linear ones (CMeshSheet::Linearize and the
// records' CMeshSheetFace::Assign_Linear).
#include "rq/cmesh/CMeshSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/object/EntityReference.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/cmesh/CompressedSheetScene.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CMeshElement;
using RQ::CMeshSheet;
using RQ::CMeshSheetFace;
using RQ::EntityList;
using RQ::EntityReference;
using RQ::Error;
using RQ::MeshCompressedServices;
using RQ::MeshFace;
using RQ::MeshSheet;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;
using Texts = std::vector<std::string>;

namespace
{

// One vertex of an indexed sheet: its point and non-linear type before compression, and
// whether it is made an independent vertex once the faces are there.
struct Node
{
  // Two nodes are the same vertex only if faces use the same index; equal points are not merged
  // when the sheet is built.
  Vector3D point;
  // The state before compression. A face centre is listed as L here, since it is compression that
  // gives it type F.
  MeshVertex::NonLinearType type;
  // Left out of most table rows, where the default applies; the centre of the four quadrilaterals
  // sets it.
  bool independent = false;
};

// One face of an indexed sheet: its ring of vertex indices and the indices of the vertices
// of its singular loops.
struct FaceRing
{
  // May start at any vertex, a mid-edge one included, but its direction matters: two faces sharing
  // an edge list it in opposite orders, as 2, 3, 4 and 4, 3, 2.
  std::vector<int> ring;
  // Empty for a face without centre node. The same six-vertex ring is expected to give a Tri6
  // record with an empty list and a Tri7 record with one entry.
  std::vector<int> singular;
};

// A mesh sheet built with the mesh cells' creation operations from a table of vertices and
// faces over them (faces sharing vertices share edges). On teardown the compressed form,
// when one is left, goes first: the mesh faces it shares surface vertices with are
// removed, then the form deletes its surface vertices.
struct IndexedSheet : RQTest::MeshTestModel
{
  MeshSheet* sheet = nullptr;
  // In table order, so that v[k] is the vertex of node k. The rings, the expected type lists and
  // Faces() all rely on this numbering.
  std::vector<MeshVertex*> v;

  // Builds in a fixed order: vertices with their types, then faces with their singular loops, then
  // independence. Failures inside are reported with EXPECT, because a constructor cannot use the
  // ASSERT macros, which return from the function.
  IndexedSheet(std::vector<Node> const& nodes, std::vector<FaceRing> const& faces)
  {
    sheet = Sheet();
    for (Node const& node : nodes)
    {
      v.push_back(Vertex(node.point));
      // A node marked L is not assigned at all and keeps the type its vertex was created with.
      if (node.type != MeshVertex::NonLinear_None)
      {
        EXPECT_EQ(v.back()->Assign_NonLinearType(node.type), Error::No_errors);
      }
    }
    // Faces are made in table order, each with its singular loops before the next face follows.
    for (FaceRing const& face : faces)
    {
      EntityList<MeshVertex> ring;
      for (int k : face.ring)
        ring.Append(v[k]);
      MeshFace* const made = Face(sheet, ring);
      // Each listed vertex gets a loop of its own inside the face. This is how a centre node is
      // attached: ring 0 to 5 with vertex 6 here is the Tri7 case.
      for (int k : face.singular)
      {
        RQ::MeshLoop* loop = nullptr;
        EXPECT_EQ(RQ::MeshLoop::Op_CreateSingular(made, v[k], &loop), Error::No_errors);
      }
    }
    for (std::size_t k = 0; k < nodes.size(); ++k)
      if (nodes[k].independent)
      {
        EXPECT_EQ(v[k]->Assign_IndependentBoundary(false), Error::No_errors);
      }
  }
  // The body runs before the base class destructor, so the model and the sheet still exist while
  // the compressed form is taken down.
  ~IndexedSheet() override
  {
    // Null when compression was refused, in which case there are no surface vertices of a form to
    // look after.
    CMeshSheet* const compressed = sheet->Inquire_CachedCMeshSheet();
    if (!compressed)
      return;
    // Faces are present when the test expanded the form or stopped before the flush. After a flush
    // alone there are none, and the form can be deleted directly.
    if (sheet->Inquire_FirstFace())
    {
      EXPECT_EQ(CMeshSheet::MeshSheet_Flush_PostCompression(sheet), Error::No_errors);
    }
    compressed->Delete();
  }

  // One entry per node in table order, to be compared directly with an expected list.
  std::vector<MeshVertex::NonLinearType> Types() const
  {
    std::vector<MeshVertex::NonLinearType> types;
    for (MeshVertex const* vertex : v)
      types.push_back(vertex->Inquire_NonLinearType());
    return types;
  }
  // Taken before compression and again after the flush and the expansion: a vertex must not change
  // its owner because the faces around it went away or came back.
  std::vector<int> Owners() const
  {
    std::vector<int> owners;
    for (MeshVertex const* vertex : v)
      owners.push_back(vertex->Inquire_OwningTopologyDimension());
    return owners;
  }
  // Every face of the sheet as its outer ring of vertex indices (turned to start at the
  // smallest index) followed by -1 and the sorted indices of its singular loops' vertices.
  std::multiset<std::vector<int>> Faces() const
  {
    // Built from the table's vertices alone. If a face came back with some other vertex, the
    // lookup with at() below would throw instead of giving a false match.
    std::map<RQ::Vertex const*, int> index;
    for (std::size_t k = 0; k < v.size(); ++k)
      index[v[k]] = static_cast<int>(k);
    // A multiset, so the order of the faces in the sheet does not matter, while a face that came
    // back twice still makes the comparison fail.
    std::multiset<std::vector<int>> faces;
    EntityList<RQ::Face> list;
    sheet->Inquire_Faces(&list, nullptr);
    for (int f = 0; f < list.Size(); ++f)
    {
      EntityList<RQ::Loop> loops;
      list[f]->Inquire_Loops(&loops, nullptr);
      std::vector<int> ring;
      std::vector<int> singular;
      for (int l = 0; l < loops.Size(); ++l)
      {
        EntityList<RQ::Vertex> vertices;
        loops[l]->Inquire_Vertices(&vertices, nullptr);
        for (int k = 0; k < vertices.Size(); ++k)
          (loops[l]->Inquire_Singular() ? singular : ring).push_back(index.at(vertices[k]));
      }
      // Makes the result independent of the loop's starting point: 1 2 3 4 5 0 and 0 1 2 3 4 5
      // both become 0 1 2 3 4 5. The direction is kept, so a face that came back turned over
      // compares as different.
      std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
      std::sort(singular.begin(), singular.end());
      // No vertex has index -1, so ring and singular vertices cannot run into each other: a face
      // with ring 0 to 5 and centre 6 gives 0 1 2 3 4 5 -1 6.
      ring.push_back(-1);
      ring.insert(ring.end(), singular.begin(), singular.end());
      faces.insert(ring);
    }
    return faces;
  }
  // Counts the edges of the whole model and not those of this sheet's faces, so an edge left
  // behind without a face is counted too.
  int EdgeCount() const
  {
    int count = 0;
    model->Inquire_Edges(nullptr, &count);
    return count;
  }
};

// Short names that keep the type lists in the tables readable: L for a corner or any other plain
// vertex, M for a mid-edge node, F for a face centre. Error texts print them as 0, 1 and 2.
constexpr MeshVertex::NonLinearType L = MeshVertex::NonLinear_None;
constexpr MeshVertex::NonLinearType M = MeshVertex::NonLinear_Edge;
constexpr MeshVertex::NonLinearType F = MeshVertex::NonLinear_Face;

// Two ribbons of three triangles each, ten units apart.
std::vector<Node> TwoRibbonNodes()
{
  // Nodes 0 to 4 form the first ribbon and 5 to 9 the second, with the same shape moved along x.
  // The ribbons have no vertex in common, so no strip can run from one into the other.
  std::vector<Node> nodes;
  for (double x0 : {0.0, 10.0})
    for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 1, 0),
                              Vector3D(0, 2, 0)})
      nodes.push_back({Vector3D(x0 + p[0], p[1], 0), L});
  return nodes;
}
std::vector<FaceRing> TwoRibbonFaces()
{
  std::vector<FaceRing> faces;
  // The offset shifts vertex indices: ring 1, 3, 2 of the first ribbon becomes 6, 8, 7 in the
  // second. Within a ribbon each triangle shares an edge with the one before it, first 1-2 and
  // then 2-3, which lets the three form one strip.
  for (int o : {0, 5})
    for (std::vector<int> const& ring : std::vector<std::vector<int>>{{0, 1, 2}, {1, 3, 2}, {2, 3, 4}})
      faces.push_back({{ring[0] + o, ring[1] + o, ring[2] + o}, {}});
  return faces;
}

// A quadratic triangle with corners 0, 2, 4 and mid-edge nodes 1, 3, 5; node 6 lies inside.
std::vector<Node> QuadraticTriangleNodes()
{
  // Node 1 lies off the straight line between its corners, so that edge is really curved. Node 6
  // takes part only in faces that name it as a singular vertex; otherwise it stays a free vertex
  // of type L.
  return {{Vector3D(0, 0, 0), L}, {Vector3D(1, -0.2, 0), M}, {Vector3D(2, 0, 0), L},     {Vector3D(1, 1, 0), M},
          {Vector3D(0, 2, 0), L}, {Vector3D(0, 1, 0), M},    {Vector3D(0.6, 0.6, 0), L}};
}

// A quadratic square with corners 0, 2, 4, 6 and mid-edge nodes 1, 3, 5, 7; node 8 is the
// centre.
std::vector<Node> QuadraticSquareNodes()
{
  // The corners have even and the mid-edge nodes odd indices, so the ring 0 to 7 alternates
  // between them. As with the triangle, the centre starts as L.
  return {{Vector3D(0, 0, 0), L}, {Vector3D(1, 0, 0), M}, {Vector3D(2, 0, 0), L}, {Vector3D(2, 1, 0), M},
          {Vector3D(2, 2, 0), L}, {Vector3D(1, 2, 0), M}, {Vector3D(0, 2, 0), L}, {Vector3D(0, 1, 0), M},
          {Vector3D(1, 1, 0), L}};
}

// The records of a compressed sheet: their types and strip codes.
std::vector<int> Types(CMeshSheet const* sheet)
{
  // Given as int so that the lists can be compared with literal tables and sorted.
  std::vector<int> types;
  for (int i = 0; i < sheet->Inquire_NumCMeshSheetFaces(); ++i)
    types.push_back(sheet->Face(i).type_);
  return types;
}
// A code of 2 marks a record that starts a strip and 0 one that continues it. Two strips of three
// triangles read 2 0 0 2 0 0, and a record standing alone reads 2.
std::vector<int> Strips(CMeshSheet const* sheet)
{
  std::vector<int> strips;
  for (int i = 0; i < sheet->Inquire_NumCMeshSheetFaces(); ++i)
    strips.push_back(sheet->Face(i).strip_);
  return strips;
}
// The node surface vertices of every record, in slot order.
std::vector<std::vector<SurfaceVertex*>> Nodes(CMeshSheet const* sheet)
{
  // The pointers are copied out, so the result still shows the old nodes after the records have
  // been changed. Once nodes were deleted, these pointers may be compared but not followed.
  std::vector<std::vector<SurfaceVertex*>> nodes;
  for (int i = 0; i < sheet->Inquire_NumCMeshSheetFaces(); ++i)
  {
    CMeshSheetFace const& face = sheet->Face(i);
    nodes.emplace_back();
    for (int k = 0; k < face.Inquire_NumVertices(); ++k)
      nodes.back().push_back(face.Inquire_Vertex(k));
  }
  return nodes;
}

} // namespace

// Each case goes through compression, removal of the mesh faces and expansion, and must end with
// the faces, edges and vertex owners it began with. Vertex types may differ in one way: a centre
// node comes back as F.
TEST(CMeshSheetCompress, RoundTripsRestoreTheFacesAndVertexTypes)
{
  RQ::CMeshServices::Install();
  struct Case
  {
    char const* name;
    std::vector<Node> nodes;
    std::vector<FaceRing> faces;
    std::vector<int> types;
    std::vector<int> strips;
    // Also true for the sheet without faces, where no record contradicts it.
    bool allTri3;
    // The types after expansion. In the Tri7 case node 6 goes from L to F and stays so, while in
    // the Tri6 case the same node is unused and remains L.
    std::vector<MeshVertex::NonLinearType> typesAfter;
  };
  // The first two cases hold triangles or nothing and the others need the general path. The Tri6
  // ring starts at a mid-edge node on purpose: the record must still find its corners. The
  // independent centre tests that such a vertex keeps its ownership when the four faces round it
  // are gone.
  std::vector<Case> const cases = {
    {"a sheet without faces", {}, {}, {}, {}, true, {}},
    {"two strips of three triangles", TwoRibbonNodes(), TwoRibbonFaces(), std::vector<int>(6, CMeshElement::Tri3),
     {2, 0, 0, 2, 0, 0}, true, std::vector<MeshVertex::NonLinearType>(10, L)},
    {"Tri6, the loop starting at a mid-edge node", QuadraticTriangleNodes(), {{{1, 2, 3, 4, 5, 0}, {}}},
     {CMeshElement::Tri6}, {2}, false, {L, M, L, M, L, M, L}},
    {"Tri7", QuadraticTriangleNodes(), {{{0, 1, 2, 3, 4, 5}, {6}}}, {CMeshElement::Tri7}, {2}, false,
     {L, M, L, M, L, M, F}},
    {"Quad8", QuadraticSquareNodes(), {{{0, 1, 2, 3, 4, 5, 6, 7}, {}}}, {CMeshElement::Quad8}, {2}, false,
     {L, M, L, M, L, M, L, M, L}},
    {"Quad9", QuadraticSquareNodes(), {{{0, 1, 2, 3, 4, 5, 6, 7}, {8}}}, {CMeshElement::Quad9}, {2}, false,
     {L, M, L, M, L, M, L, M, F}},
    {"four quadrilaterals round an independent centre",
     {{Vector3D(0, 0, 0), L}, {Vector3D(1, 0, 0), L}, {Vector3D(2, 0, 0), L}, {Vector3D(0, 1, 0), L},
      {Vector3D(1, 1, 0), L, true}, {Vector3D(2, 1, 0), L}, {Vector3D(0, 2, 0), L}, {Vector3D(1, 2, 0), L},
      {Vector3D(2, 2, 0), L}},
     {{{0, 1, 4, 3}, {}}, {{1, 2, 5, 4}, {}}, {{3, 4, 7, 6}, {}}, {{4, 5, 8, 7}, {}}},
     std::vector<int>(4, CMeshElement::Quad4), {2, 2, 2, 2}, false, std::vector<MeshVertex::NonLinearType>(9, L)},
    {"a quadrilateral and a triangle",
     {{Vector3D(0, 0, 0), L}, {Vector3D(1, 0, 0), L}, {Vector3D(1, 1, 0), L}, {Vector3D(0, 1, 0), L},
      {Vector3D(2, 0, 0), L}},
     {{{0, 1, 2, 3}, {}}, {{1, 4, 2}, {}}}, {CMeshElement::Quad4, CMeshElement::Tri3}, {2, 2}, false,
     {L, L, L, L, L}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IndexedSheet scene(c.nodes, c.faces);
    // These three values must be taken now, while the original mesh faces still exist.
    std::multiset<std::vector<int>> const faces = scene.Faces();
    std::vector<int> const owners = scene.Owners();
    int const edges = scene.EdgeCount();

    CMeshSheet* compressed = nullptr;
    // Starts with the opposite of the expected value, so the check below shows that the call
    // really wrote it.
    bool incompressible = true;
    ASSERT_EQ(CMeshSheet::Create_FromMeshSheet(scene.sheet, &compressed, &incompressible), Error::No_errors);
    ASSERT_NE(compressed, nullptr);
    EXPECT_FALSE(incompressible);
    // The form is registered with the mesh sheet as soon as it is created, while the mesh faces
    // are still there; the flush is a separate step.
    EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), compressed);
    EXPECT_TRUE(scene.sheet->Inquire_Compressed());
    EXPECT_EQ(Types(compressed), c.types);
    EXPECT_EQ(Strips(compressed), c.strips);
    EXPECT_EQ(compressed->Inquire_AllTri3(), c.allTri3);

    // Expansion needs a sheet without mesh faces, so this has to come first;
    // ExpandingIntoASheetWithFacesChangesNothing shows the refusal.
    ASSERT_EQ(CMeshSheet::MeshSheet_Flush_PostCompression(scene.sheet), Error::No_errors);
    EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
    EXPECT_EQ(scene.Owners(), owners);

    // Created only here, so the error list checked below belongs to the expansion.
    RecordingErrorHandler log;
    ASSERT_EQ(compressed->Expand(), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts{});
    EXPECT_EQ(scene.Faces(), faces);
    // Equal rings alone would not show that neighbours share their edges again. Four
    // quadrilaterals round a centre have 12 edges, but 16 if each came back with its own four.
    EXPECT_EQ(scene.EdgeCount(), edges);
    EXPECT_EQ(scene.Types(), c.typesAfter);
    EXPECT_EQ(scene.Owners(), owners);
    // The records stay with the compressed sheet, which stays flagged compressed and
    // cached: clearing the flag is MeshSheet::Expand's step.
    EXPECT_EQ(Types(compressed), c.types);
    EXPECT_TRUE(scene.sheet->Inquire_Compressed());
    EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), compressed);
  }
}

// Follows a square of four quadrilaterals bounded by four strings through the same cycle, this
// time comparing the edge and vertex objects themselves. What a string holds must survive the
// flush; only the edges inside the sheet may be removed and made again.
TEST(CMeshSheetCompress, CompressionKeepsTheStringEdgesAndEveryVertex)
{
  RQ::CMeshServices::Install();
  RQTest::MeshSquareSheet scene;
  std::vector<MeshVertex*> vertices;
  for (auto& column : scene.vertices)
    for (MeshVertex* vertex : column)
      vertices.push_back(vertex);
  // Kept in the order of the vertices list, so that entry k can be compared after the flush and
  // once more after the expansion.
  std::vector<int> owners;
  for (MeshVertex const* vertex : vertices)
    owners.push_back(vertex->Inquire_OwningTopologyDimension());
  // The centre belongs to the sheet, the middles of the sides to their strings, the corners
  // to themselves.
  EXPECT_EQ(scene.Centre()->Inquire_OwningTopologyDimension(), 2);
  // Held by address: the later comparison then proves that the very same edges are left, and not
  // merely equally many.
  std::set<RQ::Edge*> stringEdges;
  for (RQ::MeshString const* string : scene.strings)
  {
    EntityList<RQ::Edge> edges;
    string->Inquire_Edges(&edges, nullptr);
    for (int i = 0; i < edges.Size(); ++i)
      stringEdges.insert(edges[i]);
  }
  // Four sides with two edges each. The square has 12 edges in all, so four lie inside.
  ASSERT_EQ(stringEdges.size(), 8u);

  // Through the mesh table, as the mesh sheet's compression calls it.
  CMeshSheet* compressed = nullptr;
  bool incompressible = true;
  ASSERT_EQ(MeshCompressedServices::Call_CMeshSheet_Create_FromMeshSheet(scene.sheet, &compressed, &incompressible),
            Error::No_errors);
  ASSERT_NE(compressed, nullptr);
  EXPECT_EQ(Types(compressed), std::vector<int>(4, CMeshElement::Quad4));
  // Creating the form must have registered it with the strings of the mesh sheet, although the
  // test itself never does so.
  int strings = 0;
  compressed->Inquire_Strings(nullptr, &strings);
  EXPECT_EQ(strings, 4);
  ASSERT_EQ(MeshCompressedServices::Call_CMeshSheet_Flush_PostCompression(scene.sheet), Error::No_errors);

  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
  // With the faces gone, the four inner edges must be gone too, leaving exactly the eight
  // collected above.
  EntityList<RQ::Edge> left;
  scene.model->Inquire_Edges(&left, nullptr);
  EXPECT_EQ(std::set<RQ::Edge*>(left.begin(), left.end()), stringEdges);
  EntityList<RQ::Vertex> kept;
  scene.model->Inquire_Vertices(&kept, nullptr);
  // No vertex may be lost, not even the centre, which no mesh edge uses at this point.
  EXPECT_EQ(std::set<RQ::Vertex*>(kept.begin(), kept.end()), std::set<RQ::Vertex*>(vertices.begin(), vertices.end()));
  // The centre must still report dimension 2, although the sheet has no mesh face left to connect
  // them.
  for (std::size_t k = 0; k < vertices.size(); ++k)
    EXPECT_EQ(vertices[k]->Inquire_OwningTopologyDimension(), owners[k]) << k;
  // The centre is the one vertex the compressed sheet holds by itself.
  EntityList<MeshVertex> own;
  compressed->Inquire_OwnedVertices(&own);
  EXPECT_EQ(std::vector<MeshVertex*>(own.begin(), own.end()), std::vector<MeshVertex*>{scene.Centre()});

  ASSERT_EQ(MeshCompressedServices::Call_CMeshSheet_Expand(compressed), Error::No_errors);
  EntityList<RQ::Face> faces;
  scene.sheet->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), 4);
  scene.model->Inquire_Edges(&left, nullptr);
  // The eight string edges, which were there all along, and four new ones from the centre to the
  // middles of the sides.
  EXPECT_EQ(left.Size(), 12);
  // Edges without a string are those the expansion made. Requiring the centre at one end rules out
  // a diagonal or a second copy of a side.
  int interior = 0;
  for (int i = 0; i < left.Size(); ++i)
    if (!left[i]->Inquire_String())
    {
      ++interior;
      EXPECT_TRUE(left[i]->Inquire_StartVertex() == scene.Centre() || left[i]->Inquire_EndVertex() == scene.Centre());
    }
  EXPECT_EQ(interior, 4);
  for (std::size_t k = 0; k < vertices.size(); ++k)
    EXPECT_EQ(vertices[k]->Inquire_OwningTopologyDimension(), owners[k]) << k;

  // Teardown: the faces go again, then the compressed sheet with its surface vertices.
  EXPECT_EQ(CMeshSheet::MeshSheet_Flush_PostCompression(scene.sheet), Error::No_errors);
  EXPECT_EQ(compressed->Delete(), Error::No_errors);
  // Deleting the form also clears the mesh sheet's pointer to it and its compressed flag, so the
  // sheet is plain again.
  EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_FALSE(scene.sheet->Inquire_Compressed());
}

// A quadratic sheet that mixes faces with and without a centre node (Quad9 or Tri7 beside a
// Tri6 across a shared edge) passes its check as mesh faces, compressed and expanded again.
TEST(CMeshSheetCompress, MixedCentreNodeFacesPassTheCheckInEveryForm)
{
  RQ::CMeshServices::Install();
  struct Case
  {
    char const* name;
    std::vector<Node> nodes;
    std::vector<FaceRing> faces;
    // In ascending order of the type values, because the records found are sorted before the
    // comparison.
    std::vector<int> types;
  };
  // Adds nodes 9, 10 and 11: corner 9 and the mid-edge nodes 10 and 11 beside the square. The Tri6
  // ring 2, 10, 9, 11, 4, 3 runs along the shared edge as 4, 3, 2, against the square's 2, 3, 4.
  std::vector<Node> square = QuadraticSquareNodes();
  for (Node const& node : {Node{Vector3D(4, 1, 0), L}, Node{Vector3D(3, 0.5, 0), M}, Node{Vector3D(3, 1.5, 0), M}})
    square.push_back(node);
  // Adds nodes 7, 8 and 9, of which 8 is a corner. The second triangle has corners 2, 8 and 4 and
  // shares the edge with middle node 3 with the first.
  std::vector<Node> triangle = QuadraticTriangleNodes();
  for (Node const& node : {Node{Vector3D(2, 1, 0), M}, Node{Vector3D(2, 2, 0), L}, Node{Vector3D(1, 2, 0), M}})
    triangle.push_back(node);
  std::vector<Case> const cases = {
    {"Quad9 with Tri6", square, {{{0, 1, 2, 3, 4, 5, 6, 7}, {8}}, {{2, 10, 9, 11, 4, 3}, {}}},
     {CMeshElement::Tri6, CMeshElement::Quad9}},
    {"Tri7 with Tri6", triangle, {{{0, 1, 2, 3, 4, 5}, {6}}, {{2, 7, 8, 9, 4, 3}, {}}},
     {CMeshElement::Tri6, CMeshElement::Tri7}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IndexedSheet scene(c.nodes, c.faces);
    // Covers the whole cycle, since none of the three checks nor the conversions between them may
    // report an error.
    RecordingErrorHandler log;
    EXPECT_EQ(scene.sheet->Check_Integrity(0, nullptr), Error::No_errors);
    // This goes through the mesh sheet's own Compress and Expand, not the separate steps on
    // CMeshSheet that the round trip test uses.
    ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
    ASSERT_NE(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
    std::vector<int> types = Types(scene.sheet->Inquire_CachedCMeshSheet());
    // The test does not depend on the order of the records, which here need not follow the order
    // of the faces.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(scene.sheet->Check_Integrity(0, nullptr), Error::No_errors);
    ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
    EXPECT_EQ(scene.sheet->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts{});
  }
}

// Each case fails at a different point, and each must leave the mesh sheet as it was: same faces,
// no cached form, no compressed flag, and surface vertices still in place on the coedges.
TEST(CMeshSheetCompress, AFaceThatCannotBecomeARecordLeavesTheSheetPlain)
{
  RQ::CMeshServices::Install();
  std::vector<Node> nodes = QuadraticTriangleNodes();
  // These become nodes 7 to 11, the ring of the pentagon; 7 and 8 also serve as corners of the
  // triangle case.
  for (Vector3D const& p : {Vector3D(5, 0, 0), Vector3D(6, 0, 0), Vector3D(6.5, 1, 0), Vector3D(5.5, 2, 0),
                            Vector3D(4.5, 1, 0)})
    nodes.push_back({p, L});
  // Vertex 12 is mid-edge: as the corner of a triangle it refuses its corner type.
  nodes.push_back({Vector3D(5, 5, 0), M});
  // Vertex 13, mid-edge too, inside the quadratic triangle: it refuses the face-centre type.
  nodes.push_back({Vector3D(0.5, 0.5, 0), M});
  struct Case
  {
    char const* name;
    std::vector<FaceRing> faces;
    // Not tied to the flag below: a refused vertex type gives Invalid_specification with the flag
    // set on the general path, but with the flag clear on the triangle path.
    Error result;
    bool incompressible;
    std::string notice;
    Texts errors;
  };
  std::string const general =
    "CMeshSheet::Create_FromMeshSheet:  Aborting compression due to unsupported MeshFace configuration!\n";
  // The second case has a face that converts before the one that does not, so work already done
  // must be undone. The last case consists of one triangle and therefore takes the triangle path,
  // which has its own notice. The errors show the refused type changes: 1 to 2 is mid-edge to
  // centre, 1 to 0 mid-edge to corner.
  std::vector<Case> const cases = {
    {"a pentagon", {{{7, 8, 9, 10, 11}, {}}}, Error::Incompressible_meshface, true, general, {}},
    {"a Tri7 face, then a pentagon", {{{0, 1, 2, 3, 4, 5}, {6}}, {{7, 8, 9, 10, 11}, {}}},
     Error::Incompressible_meshface, true, general, {}},
    {"a Tri7 face whose centre is a mid-edge vertex", {{{0, 1, 2, 3, 4, 5}, {13}}}, Error::Invalid_specification, true,
     general, {"MeshVertex::Assign_NonLinearType:  Invalid change from 1 to 2\n"}},
    {"a triangle whose corner is a mid-edge vertex", {{{7, 8, 12}, {}}}, Error::Invalid_specification, false,
     "CMeshSheet::CMeshSheet_Create_FromMeshSheet_Tri3:  Aborting compression due to unsupported MeshFace "
     "configuration!\n",
     {"MeshVertex::Assign_NonLinearType:  Invalid change from 1 to 0\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IndexedSheet scene(nodes, c.faces);
    std::multiset<std::vector<int>> const faces = scene.Faces();
    RecordingErrorHandler log;
    // Some non-null address, compared but never followed: the null check below then shows that a
    // failing call resets the pointer. The flag likewise starts as the opposite of what is
    // expected.
    CMeshSheet* compressed = reinterpret_cast<CMeshSheet*>(&scene);
    bool incompressible = !c.incompressible;
    EXPECT_EQ(CMeshSheet::Create_FromMeshSheet(scene.sheet, &compressed, &incompressible), c.result);
    EXPECT_EQ(compressed, nullptr);
    EXPECT_EQ(incompressible, c.incompressible);
    // Stops here if there is no notice, because back() on an empty list is undefined. Earlier
    // notices are ignored and just the last one compared.
    ASSERT_FALSE(log.Texts("info").empty());
    EXPECT_EQ(log.Texts("info").back(), c.notice);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
    EXPECT_FALSE(scene.sheet->Inquire_Compressed());
    EXPECT_EQ(scene.Faces(), faces);
    // Without a compressed form there is nothing to hold the faces: none is removed.
    EXPECT_EQ(CMeshSheet::MeshSheet_Flush_PostCompression(scene.sheet), Error::Invalid_entity);
    EXPECT_EQ(scene.Faces(), faces);
    // Every coedge keeps its start surface vertex: the records' nodes were not deleted.
    EntityList<RQ::Coedge> coedges;
    scene.model->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); ++i)
    {
      // A non-null pointer is not enough: the next check also requires that the surface vertex
      // still belongs to the vertex at which the coedge starts.
      SurfaceVertex const* const start = RQ::MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
      ASSERT_NE(start, nullptr) << i;
      EXPECT_EQ(start->Inquire_MeshVertex(), coedges[i]->Inquire_StartVertex()) << i;
    }
  }
}

// The flush is left out on purpose, so the mesh faces are still there when Expand is called. It
// must refuse before making anything, otherwise the faces would exist twice.
TEST(CMeshSheetCompress, ExpandingIntoASheetWithFacesChangesNothing)
{
  RQ::CMeshServices::Install();
  IndexedSheet scene(QuadraticTriangleNodes(), {{{0, 1, 2, 3, 4, 5}, {}}});
  CMeshSheet* compressed = nullptr;
  bool incompressible = false;
  ASSERT_EQ(CMeshSheet::Create_FromMeshSheet(scene.sheet, &compressed, &incompressible), Error::No_errors);
  // Taken after compression, because only the effect of the refused expansion is of interest here.
  std::multiset<std::vector<int>> const faces = scene.Faces();
  int const edges = scene.EdgeCount();
  RecordingErrorHandler log;
  EXPECT_EQ(compressed->Expand(), Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshSheet::Expand:  MeshSheet already contains MeshFaces!\n"});
  EXPECT_EQ(scene.Faces(), faces);
  EXPECT_EQ(scene.EdgeCount(), edges);
  // The refusal leaves the records alone as well, so the form could still be expanded after a
  // flush.
  EXPECT_EQ(Types(compressed), std::vector<int>{CMeshElement::Tri6});
}

// Lowers the same two-face sheet in both modes. With corners only, each Tri6 becomes one Tri3 and
// its mid-edge surface vertices are deleted; with subdivision each becomes four Tri3 over all six
// nodes, and none is deleted.
TEST(CMeshSheetCompress, LinearizeLowersTheRecordsOfAQuadraticSheet)
{
  RQ::CMeshServices::Install();
  // Two Tri6 faces sharing the edge 2-4-6: vertex 4 lies inside the sheet, the other
  // mid-edge vertices on its boundary.
  std::vector<Node> const nodes = {{Vector3D(0, 0, 0), L}, {Vector3D(1, 0, 0), M}, {Vector3D(2, 0, 0), L},
                                   {Vector3D(1, 1, 0), M}, {Vector3D(0, 2, 0), L}, {Vector3D(0, 1, 0), M},
                                   {Vector3D(2, 1, 0), M}, {Vector3D(2, 2, 0), L}, {Vector3D(1, 2, 0), M}};
  // By table index, the faces share the edge 2, 3, 4, and index 3 at (1, 1) is its middle.
  std::vector<FaceRing> const faces = {{{0, 1, 2, 3, 4, 5}, {}}, {{2, 6, 7, 8, 4, 3}, {}}};
  for (bool subdivide : {false, true})
  {
    SCOPED_TRACE(subdivide ? "subdivide" : "corners only");
    IndexedSheet scene(nodes, faces);
    // Makes sure that index 3 counts as inside the sheet, which decides whether its type changes
    // in the last check.
    EXPECT_EQ(scene.v[3]->Inquire_OwningTopologyDimension(), 2);
    CMeshSheet* compressed = nullptr;
    bool incompressible = false;
    ASSERT_EQ(CMeshSheet::Create_FromMeshSheet(scene.sheet, &compressed, &incompressible), Error::No_errors);
    // The mesh faces share surface vertices with the records, so they go before the linearization
    // deletes some of these.
    ASSERT_EQ(CMeshSheet::MeshSheet_Flush_PostCompression(scene.sheet), Error::No_errors);
    ASSERT_EQ(Types(compressed), (std::vector<int>{CMeshElement::Tri6, CMeshElement::Tri6}));
    // A record lists its three corners in slots 0 to 2 and the mid-edge nodes in slots 3 to 5,
    // unlike the face ring, where they alternate.
    std::vector<std::vector<SurfaceVertex*>> const before = Nodes(compressed);
    // Unlike a plain pointer, a reference can be asked after the deletion: Get() then gives null.
    // Holding them through unique_ptr keeps the references at fixed addresses while the vector
    // grows.
    std::vector<std::unique_ptr<EntityReference<SurfaceVertex>>> watched;
    for (auto const& record : before)
      for (SurfaceVertex* node : record)
        watched.push_back(std::make_unique<EntityReference<SurfaceVertex>>(node));

    RecordingErrorHandler log;
    ASSERT_EQ(MeshCompressedServices::Call_CMeshSheet_Linearize(compressed, subdivide), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts{});
    EXPECT_EQ(compressed->Inquire_Degree(), 1);
    EXPECT_TRUE(compressed->Inquire_AllTri3());
    std::vector<std::vector<SurfaceVertex*>> expected;
    if (!subdivide)
      for (auto const& record : before)
        expected.push_back({record[0], record[1], record[2]});
    else
    {
      // The rows hold slot numbers and not vertices, so each is looked up in the old record. Four
      // rows for each of two records give eight expected triangles, in record order and then row
      // order.
      RQ::CMeshFaceTriangle const* rows = nullptr;
      int count = 0;
      ASSERT_TRUE(RQ::CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(CMeshElement::Tri6, &rows, &count));
      ASSERT_EQ(count, 4);
      for (auto const& record : before)
        for (int t = 0; t < count; ++t)
          expected.push_back({record[rows[t].vertices_[0]], record[rows[t].vertices_[1]], record[rows[t].vertices_[2]]});
    }
    EXPECT_EQ(Nodes(compressed), expected);
    // The old strip codes do not carry over: each new triangle starts a strip of its own.
    EXPECT_EQ(Strips(compressed), std::vector<int>(expected.size(), 2));
    // Corners only: the mid-edge nodes' surface vertices are gone (slots 3 to 5 of each
    // record), their vertices untouched. Subdivided: every node stays, and the vertex
    // inside the sheet is now a corner.
    for (std::size_t r = 0; r < before.size(); ++r)
      for (std::size_t k = 0; k < before[r].size(); ++k)
        EXPECT_EQ(watched[6 * r + k]->Get() == nullptr, !subdivide && k >= 3) << r << " " << k;
    // Subdivision changes index 3 alone, from M to L. The mid-edge vertices on the boundary, 1, 5,
    // 6 and 8, keep type M even though they are now corners of triangles.
    EXPECT_EQ(scene.Types(), subdivide ? (std::vector<MeshVertex::NonLinearType>{L, M, L, L, L, M, M, L, M})
                                       : (std::vector<MeshVertex::NonLinearType>{L, M, L, M, L, M, M, L, M}));
  }
}

// Uses an Edge3 record as the one that cannot be lowered and shows how the modes differ:
// subdivision changes nothing when one record fails, while the corners-only mode still lowers the
// others and then reports an error.
TEST(CMeshSheetCompress, LinearizeRefusesWhatItCannotLowerAndLeavesLinearSheets)
{
  RQ::CMeshServices::Install();
  struct Case
  {
    char const* name;
    std::vector<int> types;
    bool subdivide;
    Error result;
    Texts errors;
    // Equal to types when the sheet must stay untouched, and the checks at the end use that
    // comparison to choose what to expect.
    std::vector<int> typesAfter;
  };
  int const Tri3 = CMeshElement::Tri3;
  int const Tri6 = CMeshElement::Tri6;
  int const Edge3 = CMeshElement::Edge3;
  int const Quad4 = CMeshElement::Quad4;
  // In the first case the Tri6 comes before the failing record and still stays Tri6. In the second
  // the Edge3 fails, the Tri6 after it becomes Tri3, and a second error says that the sheet is
  // still non-linear. A linear sheet succeeds in both modes, and its Quad4 is not split.
  std::vector<Case> const cases = {
    {"subdividing a record without triangle table",
     {Tri6, Edge3},
     true,
     Error::Invalid_topology,
     {"INTERNAL ERROR:  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles:  Edge3 not supported!\n"},
     {Tri6, Edge3}},
    {"a first record without linear form",
     {Edge3, Tri6},
     false,
     Error::Invalid_topology,
     {"INTERNAL ERROR:  CMeshSheetFace::Assign_Linear:  Edge3 not supported!\n",
      "INTERNAL ERROR:  CMeshSheet::Linearize:  CMeshSheet still non-linear!\n"},
     {Edge3, Tri3}},
    {"a linear sheet, subdivided", {Tri3, Quad4}, true, Error::No_errors, {}, {Tri3, Quad4}},
    {"a linear sheet, corners only", {Quad4, Tri3}, false, Error::No_errors, {}, {Quad4, Tri3}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::CompressedSheetScene scene;
    RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
    std::vector<std::unique_ptr<EntityReference<SurfaceVertex>>> watched;
    // Runs on across the records, so each node has a point of its own and no two records share a
    // node.
    double x = 0;
    for (int type : c.types)
    {
      std::vector<SurfaceVertex*> nodes;
      int const n = CMeshElement::Type_Inquire_NumVertices(static_cast<CMeshElement::Type>(type));
      for (int k = 0; k < n; ++k)
      {
        nodes.push_back(scene.Node(Vector3D(x++, k % 2, 0), false, false));
        watched.push_back(std::make_unique<EntityReference<SurfaceVertex>>(nodes.back()));
      }
      sheet->Append_CMeshSheetFace(CMeshSheetFace(static_cast<CMeshElement::Type>(type), nodes.data()), false);
    }
    // Compared further down by address, so a record that kept its type but had its nodes exchanged
    // would be noticed.
    std::vector<std::vector<SurfaceVertex*>> const before = Nodes(sheet);
    RecordingErrorHandler log;
    EXPECT_EQ(sheet->Linearize(c.subdivide), c.result);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(Types(sheet), c.typesAfter);
    if (c.typesAfter == c.types)
    {
      EXPECT_EQ(Nodes(sheet), before);
    }
    // The loose sheet deletes no surface vertex: what the lowering left is deleted here.
    sheet->Delete();
    // Counts what the linearization left alive and frees it in the same pass; the references tell
    // which of the nodes are already gone.
    int alive = 0;
    for (auto const& node : watched)
      if (SurfaceVertex* const left = node->Get())
      {
        ++alive;
        left->Delete();
      }
    // The one case that changes starts with 9 nodes, 3 of the Edge3 and 6 of the Tri6. The Tri6
    // loses its 3 mid-edge nodes, which leaves 6.
    EXPECT_EQ(alive, c.typesAfter == c.types ? static_cast<int>(watched.size()) : 6);
  }
}

// Tests Assign_Linear on single records without a sheet. Corners fill the first slots of a record,
// so the linear form must hold the first three or four nodes in unchanged order.
TEST(CMeshSheetCompress, TheLinearFormOfARecordKeepsItsCorners)
{
  RQTest::CompressedSheetScene scene;
  std::vector<SurfaceVertex*> nodes;
  // Sixteen is enough for the largest type in the table, Quad16; a smaller type reads just as many
  // from the front as it has nodes.
  for (int k = 0; k < 16; ++k)
    nodes.push_back(scene.Node(Vector3D(k, k % 3, 0)));
  std::vector<SurfaceVertex*> const three(nodes.begin(), nodes.begin() + 3);
  std::vector<SurfaceVertex*> const four(nodes.begin(), nodes.begin() + 4);
  struct Case
  {
    CMeshElement::Type type;
    CMeshElement::Type linear;
    std::vector<SurfaceVertex*> corners;
    Texts errors;
  };
  // The last three rows must stay as they are: two are linear already, and Edge3 has no linear
  // form and is refused with an error. Its three expected nodes are all the nodes it has, not
  // corners of a triangle.
  std::vector<Case> const cases = {
    {CMeshElement::Tri6, CMeshElement::Tri3, three, {}},
    {CMeshElement::Tri7, CMeshElement::Tri3, three, {}},
    {CMeshElement::Tri9, CMeshElement::Tri3, three, {}},
    {CMeshElement::Tri13, CMeshElement::Tri3, three, {}},
    {CMeshElement::Quad8, CMeshElement::Quad4, four, {}},
    {CMeshElement::Quad9, CMeshElement::Quad4, four, {}},
    {CMeshElement::Quad12, CMeshElement::Quad4, four, {}},
    {CMeshElement::Quad16, CMeshElement::Quad4, four, {}},
    {CMeshElement::Tri3, CMeshElement::Tri3, three, {}},
    {CMeshElement::Quad4, CMeshElement::Quad4, four, {}},
    {CMeshElement::Edge3, CMeshElement::Edge3, three, {"INTERNAL ERROR:  CMeshSheetFace::Assign_Linear:  Edge3 not supported!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    CMeshSheetFace face(c.type, nodes.data());
    // A continuing strip code: kept by a record that is linear already, reset otherwise.
    face.strip_ = 0;
    RecordingErrorHandler log;
    face.Assign_Linear();
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(face.type_, c.linear);
    // Has to hold before the loop, which takes its limit from the record and uses it to index the
    // expected corners.
    ASSERT_EQ(face.Inquire_NumVertices(), static_cast<int>(c.corners.size()));
    for (int k = 0; k < face.Inquire_NumVertices(); ++k)
      EXPECT_EQ(face.Inquire_Vertex(k), c.corners[k]) << k;
    // The refused Edge3 counts as unchanged here, so it keeps 0 just like the records that were
    // linear from the start.
    EXPECT_EQ(face.strip_, c.linear == c.type ? 0 : 2);
    EXPECT_EQ(face.reserved_, 0);
  }
}
