// Tests of the compressed sheet's caches: the edge cache (shared edges, same-direction
// use, faces appended after the cache was built, string edges) and the vertex map.
#include "rq/cmesh/CMeshSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq_lite/cmesh/CompressedSheetScene.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CMeshEdge;
using RQ::CMeshElement;
using RQ::CMeshSheet;
using RQ::Error;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

// The cache entry of the edge between two nodes' vertices.
CMeshEdge::NeighborFaces Entry(CMeshSheet const& sheet, MeshVertex* a, MeshVertex* b)
{
  CMeshEdge edge;
  edge.type_ = CMeshElement::Edge2;
  edge.vertices_[0] = a;
  edge.vertices_[1] = b;
  bool reversed = false;
  return sheet.Inquire_CMeshEdgeCache().hash_.Value(edge.Create_KeyCMeshEdge(&reversed, false));
}

MeshVertex* V(SurfaceVertex* node)
{
  return MeshVertex::Downcast(node->Inquire_MeshVertex());
}

} // namespace

// Faces 0 (a, b, c) and 1 (b, d, c) share b-c in opposite directions; a third face either
// uses c-b again properly (appended after the cache was built) or b-c in the same
// direction as face 0.
TEST(CMeshSheetCaches, SharedEdgesListBothFacesAndSameDirectionFails)
{
  struct Case
  {
    char const* name;
    bool sameDirection;
  };
  Case const cases[] = {{"appended face", false}, {"same direction", true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::CompressedSheetScene scene;
    SurfaceVertex* const a = scene.Node(Vector3D(0, 0, 0));
    SurfaceVertex* const b = scene.Node(Vector3D(1, 0, 0));
    SurfaceVertex* const cc = scene.Node(Vector3D(0, 1, 0));
    SurfaceVertex* const d = scene.Node(Vector3D(1, 1, 0));
    SurfaceVertex* const e = scene.Node(Vector3D(-1, 1, 0));
    RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
    ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, {a, b, cc}), false), 0);
    ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, {b, d, cc}), false), 1);
    ASSERT_EQ(sheet->Inquire_CMeshEdges(nullptr), 5);
    CMeshEdge::NeighborFaces const shared = Entry(*sheet, V(b), V(cc));
    ASSERT_TRUE(shared.forwardFace && shared.reverseFace);
    // Face 0 runs b -> c on its edge 1, face 1 runs d -> c then c -> b on its edge 2.
    bool const zeroForward = shared.forwardFace == &sheet->Face(0);
    EXPECT_EQ(zeroForward ? shared.reverseFace : shared.forwardFace, &sheet->Face(1));
    EXPECT_EQ(zeroForward ? shared.forwardEdgeIndex : shared.reverseEdgeIndex, 1);
    EXPECT_EQ(zeroForward ? shared.reverseEdgeIndex : shared.forwardEdgeIndex, 2);
    EXPECT_EQ(shared.boundaryString, nullptr);
    CMeshEdge::NeighborFaces const outer = Entry(*sheet, V(a), V(b));
    EXPECT_TRUE((outer.forwardFace == nullptr) != (outer.reverseFace == nullptr));

    RecordingErrorHandler log;
    if (c.sameDirection)
    {
      ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, {e, b, cc}), false), 2);
      EXPECT_EQ(sheet->Inquire_CMeshEdgeCache().error_, Error::Invalid_specification);
      RQ::Array<CMeshEdge const*> edges;
      edges.Append(nullptr);
      EXPECT_EQ(sheet->Inquire_CMeshEdges(&edges), 0);
      EXPECT_EQ(edges.Size(), 0);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{
                  "CMeshSheet::Compute_CMeshEdgeCache:  CMeshSheetFaces share CMeshEdge with same orientation!\n"});
    }
    else
    {
      // Appending moves the face array; the cache is built again from the new array.
      ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, {a, cc, e}), false), 2);
      RQ::Array<CMeshEdge const*> edges;
      EXPECT_EQ(sheet->Inquire_CMeshEdges(&edges), 7);
      EXPECT_EQ(edges.Size(), 7);
      CMeshEdge::NeighborFaces const inner = Entry(*sheet, V(a), V(cc));
      ASSERT_TRUE(inner.forwardFace && inner.reverseFace);
      EXPECT_TRUE(inner.forwardFace == &sheet->Face(2) || inner.reverseFace == &sheet->Face(2));
      EXPECT_TRUE(inner.forwardFace == &sheet->Face(0) || inner.reverseFace == &sheet->Face(0));
      CMeshEdge::NeighborFaces const again = Entry(*sheet, V(b), V(cc));
      EXPECT_TRUE(again.forwardFace == &sheet->Face(0) || again.reverseFace == &sheet->Face(0));
      for (CMeshEdge const* key : edges)
      {
        EXPECT_EQ(key->type_, CMeshElement::Edge2);
        EXPECT_EQ(key->dimension_, 2);
      }
      EXPECT_TRUE(log.Texts("error").empty());
    }
    sheet->Delete();
  }
}

// Registered with a square sheet's four strings, the compressed sheet lists the string
// edges alone while it has no face; faces built from mesh vertices through the vertex map
// share one surface vertex per mesh vertex and meet the string edges. Destroying it
// unregisters it from every string (and deletes the surface vertices it made: ASan).
TEST(CMeshSheetCaches, StringEdgesAndTheVertexMap)
{
  RQTest::MeshSquareSheet square;
  CMeshSheet* const sheet = CMeshSheet::Create(square.sheet);
  for (RQ::MeshString* string : square.strings)
  {
    ASSERT_EQ(string->Inquire_AdjacentCMeshSheets().Size(), 1);
    EXPECT_EQ(string->Inquire_AdjacentCMeshSheets()[0], sheet);
  }
  int count = 0;
  sheet->Inquire_Strings(nullptr, &count);
  EXPECT_EQ(count, 4);
  RQ::Array<CMeshEdge const*> edges;
  ASSERT_EQ(sheet->Inquire_CMeshEdges(&edges), 8);
  RQ::Hash<CMeshEdge, CMeshEdge::NeighborFaces> const& table = sheet->Inquire_CMeshEdgeCache().hash_;
  for (CMeshEdge const* key : edges)
  {
    CMeshEdge::NeighborFaces const value = table.Value(*key);
    EXPECT_NE(value.boundaryString, nullptr);
    EXPECT_EQ(value.forwardFace, nullptr);
    EXPECT_EQ(value.reverseFace, nullptr);
    EXPECT_EQ(key->dimension_, 1);
  }
  // Only existing entries take a string when asked so.
  RQ::Hash<CMeshEdge, CMeshEdge::NeighborFaces> scratch(&CMeshEdge::Key_Hash);
  EXPECT_EQ(CMeshSheet::CMeshEdgeHash_Insert_BoundaryCMeshEdge(&scratch, *edges[0], square.strings[0], true),
            Error::No_errors);
  EXPECT_EQ(scratch.Size(), 0);

  MeshVertex* const (&v)[3][3] = square.vertices;
  RQ::EntityList<MeshVertex> first;
  for (MeshVertex* vertex : {v[0][0], v[1][0], v[1][1]})
    first.Append(vertex);
  RQ::EntityList<MeshVertex> second;
  for (MeshVertex* vertex : {v[0][0], v[1][1], v[0][1]})
    second.Append(vertex);
  RQ::CMeshSheetFace* made = nullptr;
  ASSERT_EQ(sheet->Create_CMeshSheetFace(&first, CMeshElement::Tri3, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(sheet->Create_CMeshSheetFace(&second, CMeshElement::Tri3, &made), Error::No_errors);
  EXPECT_EQ(sheet->Face(0).vertices_[0], sheet->Face(1).vertices_[0]);
  EXPECT_EQ(sheet->Face(0).vertices_[2], sheet->Face(1).vertices_[1]);
  EXPECT_EQ(sheet->Inquire_AnySurfaceVertexAtVertex(v[1][1]), sheet->Face(0).vertices_[2]);
  RQ::EntityList<SurfaceVertex> nodes;
  sheet->Inquire_SurfaceVertices(&nodes);
  EXPECT_EQ(nodes.Size(), 4);
  // The bottom edge of the first face lies on a string: one entry with face and string.
  CMeshEdge::NeighborFaces const bottom = Entry(*sheet, v[0][0], v[1][0]);
  EXPECT_NE(bottom.boundaryString, nullptr);
  EXPECT_TRUE(bottom.forwardFace == &sheet->Face(0) || bottom.reverseFace == &sheet->Face(0));
  // Eight string edges and the three inner edges of the two triangles.
  EXPECT_EQ(sheet->Inquire_CMeshEdges(nullptr), 11);
  EXPECT_NEAR(sheet->Compute_Area(), 1.0, 1e-12);

  // Once flushed, the map of a sheet with faces cannot be rebuilt.
  sheet->Flush_SurfaceVertexCache();
  {
    RecordingErrorHandler log;
    EXPECT_EQ(sheet->Inquire_AnySurfaceVertexAtVertex(v[1][1]), nullptr);
    EXPECT_EQ(sheet->Inquire_SurfaceVertexCache().error_, Error::Not_implemented);
    RQ::EntityList<MeshVertex> third = second;
    EXPECT_EQ(sheet->Create_CMeshSheetFace(&third, CMeshElement::Tri3, &made), Error::Not_implemented);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(sheet->Inquire_NumCMeshSheetFaces(), 2);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                    "INTERNAL ERROR:  CMeshSheet::Compute_SurfaceVertexCache:  Not implemented!\n"});
  }
  sheet->Delete();
  for (RQ::MeshString* string : square.strings)
    EXPECT_EQ(string->Inquire_AdjacentCMeshSheets().Size(), 0);
  EXPECT_EQ(square.sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_FALSE(square.sheet->Inquire_Compressed());
}
