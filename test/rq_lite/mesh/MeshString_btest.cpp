// The mesh string held by its compressed string: the vertex, end, degree, length and box
// queries through the compressed form, the integrity check and the statistics of a
// compressed Edge3 string, a reflection of its model, the file round trip of the cached
// form, expansion back into mesh edges, and the flushes of the cached form by an edge
// split and an orientation reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/StringStatistics.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

// Compared whole with what the error log recorded, so an empty Texts means that nothing at all was
// reported.
typedef std::vector<std::string> Texts;
typedef std::vector<Vertex*> Vertices;

// Copies the pointers in list order, so that one EXPECT_EQ checks membership, order and count
// together. The vertices themselves are not copied: equality means the same objects.
Vertices AsVertices(EntityList<Vertex> const& list)
{
  return Vertices(list.begin(), list.end());
}

// An open string of two curved (Edge3) edges a-m-b and b-n-c in a mesh model, made from
// its mesh edges the way a mesh model makes strings, then compressed.
struct CompressedEdge3String : RQTest::MeshTestModel
{
  // The vertices in chain order, with x running 0, 1, 2, 3, 4 from a to c. The corners a, b and c
  // lie on y = 0, m at y = 1 and n at y = -1. The file test relies on x being the position in the
  // chain.
  MeshVertex* a = nullptr;
  MeshVertex* m = nullptr;
  MeshVertex* b = nullptr;
  MeshVertex* n = nullptr;
  MeshVertex* c = nullptr;
  MeshString* string = nullptr;
  // The cached form that stands in for the mesh edges. Tests compare this pointer to see whether
  // the string still holds the same form.
  CMeshString* compressed = nullptr;

  // A constructor cannot use gtest's ASSERT macros, so a step that fails here is reported but does
  // not stop the test. That is why each test first asserts that `compressed` is not null.
  CompressedEdge3String()
  {
    CMeshServices::Install();
    a = Vertex(Vector3D(0, 0, 0));
    m = Vertex(Vector3D(1, 1, 0));
    b = Vertex(Vector3D(2, 0, 0));
    n = Vertex(Vector3D(3, -1, 0));
    c = Vertex(Vector3D(4, 0, 0));
    // Marks m and n as the middle nodes of curved edges. The corners get no such mark, and the
    // four mesh edges a-m, m-b, b-n and n-c then compress to two records.
    EXPECT_EQ(m->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
    EXPECT_EQ(n->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
    // Op_Create of an edge takes a string to make it in, so the edges start in this one and are
    // then handed as a list to the string under test.
    MeshString* scratch = nullptr;
    EXPECT_EQ(MeshString::Op_Create(model, &scratch), Error::No_errors);
    EntityList<MeshEdge> edges;
    MeshVertex* const chain[] = {a, m, b, n, c};
    // Runs from 1 because each edge joins chain[k - 1] to chain[k]: five vertices give four edges,
    // appended head to tail.
    for (int k = 1; k < 5; ++k)
    {
      MeshEdge* edge = nullptr;
      EXPECT_EQ(MeshEdge::Op_Create(scratch, chain[k - 1], chain[k], &edge), Error::No_errors);
      edges.Append(edge);
    }
    EXPECT_EQ(MeshString::Op_Create(model, edges, &string), Error::No_errors);
    // Starts as true, so the check below passes only if the call really cleared it.
    bool incompressible = true;
    EXPECT_EQ(CMeshString::Create_FromMeshString(string, &compressed, &incompressible), Error::No_errors);
    EXPECT_FALSE(incompressible);
    // Must follow the creation of the compressed form, which is built from the string's mesh
    // edges. After this step the string reports itself compressed and has no first edge.
    EXPECT_EQ(CMeshString::MeshString_Flush_PostCompression(string), Error::No_errors);
  }
};

} // namespace

TEST(MeshStringCompressed, AnEdge3StringAnswersThroughItsCompressedForm)
{
  CompressedEdge3String scene;
  ASSERT_NE(scene.compressed, nullptr);
  MeshString* const string = scene.string;
  // Set up after the scene is built, so that the checks at the end concern the queries alone.
  RecordingErrorHandler log;
  EXPECT_TRUE(string->Inquire_Compressed());
  EXPECT_EQ(string->Inquire_CachedCMeshString(), scene.compressed);
  EXPECT_EQ(string->Inquire_FirstEdge(), nullptr);

  EXPECT_EQ(string->Inquire_Degree(), 2);
  // The length follows the chords through the middle nodes, not the curves: four chords of length
  // sqrt(2), about 5.657. A parabola through a, m and b would be longer than its two chords.
  EXPECT_NEAR(string->Compute_Length(), 4.0 * std::sqrt(2.0), 1e-12);
  EntityExtentBox const extent = string->Compute_ExtentBox();
  EXPECT_EQ(extent.error, Error::No_errors);
  // The low and high bound per axis: y reaches down to n at -1 and up to m at 1, so the middle
  // nodes count towards the box.
  double const expected[3][2] = {{0, 4}, {-1, 1}, {0, 0}};
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(extent.box[axis][0], expected[axis][0]) << axis;
    EXPECT_EQ(extent.box[axis][1], expected[axis][1]) << axis;
  }

  EntityList<Vertex> vertices;
  string->Inquire_Vertices(&vertices, nullptr);
  // The unsorted query goes record by record, ends before the middle node: a, b, m, then c, n. The
  // shared corner b is listed once.
  EXPECT_EQ(AsVertices(vertices), (Vertices{scene.a, scene.b, scene.m, scene.c, scene.n}));
  // The same list is passed again and must hold five vertices afterwards, not ten: the query
  // replaces what was there.
  string->Inquire_SortedVertices(&vertices, nullptr);
  EXPECT_EQ(AsVertices(vertices), (Vertices{scene.a, scene.m, scene.b, scene.n, scene.c}));
  int count = 0;
  string->Inquire_Vertices(nullptr, &count);
  EXPECT_EQ(count, 5);
  Vertex* ends[2] = {nullptr, nullptr};
  string->Inquire_EndVertices(ends);
  EXPECT_EQ(ends[0], scene.a);
  EXPECT_EQ(ends[1], scene.c);
  EntityList<Edge> edges;
  string->Inquire_SortedEdges(&edges, nullptr);
  // With only the compressed form there are no mesh edges to list, so the answer is an empty list
  // and no error is logged.
  EXPECT_EQ(edges.Size(), 0);

  EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);

  StringStatistics statistics(string);
  EXPECT_EQ(statistics.Compute_TopologyStatistics(4), Error::No_errors);
  EXPECT_EQ(statistics.Check_Integrity(), Error::No_errors);
  EXPECT_EQ(statistics.degree_, 2);
  // Counts the curved elements, two, and not the four mesh edges the string was made from. The
  // vertex counts below must add up: 3 + 2 = 5.
  EXPECT_EQ(statistics.num_edges_, 2);
  EXPECT_EQ(statistics.num_elements_[CMeshElement::Edge3], 2);
  EXPECT_EQ(statistics.num_vertices_, 5);
  EXPECT_EQ(statistics.num_vertices_in_string_, 3);
  EXPECT_EQ(statistics.num_indep_vertices_, 2);
  EXPECT_EQ(log.Texts("error"), Texts{});
  EXPECT_EQ(log.Texts("warning"), Texts{});
}

TEST(MeshStringCompressed, AReflectedModelKeepsItsRecordsHeadToTail)
{
  CompressedEdge3String scene;
  ASSERT_NE(scene.compressed, nullptr);
  RecordingErrorHandler log;
  // The mirror plane is x = 0, so x changes sign and c moves from 4 to -4. The vertices stay the
  // same objects, which lets the checks below compare pointers.
  ASSERT_EQ(scene.model->Apply_Transform(TransformMatrix::Reflection(Vector3D(1, 0, 0), Vector3D(0, 0, 0))),
            Error::No_errors);
  // The cached form of a compressed string stays, reversed as a whole.
  ASSERT_EQ(scene.string->Inquire_CachedCMeshString(), scene.compressed);
  Array<CMeshEdge const*> records;
  ASSERT_EQ(scene.compressed->Inquire_CMeshEdges(&records), 2);
  // Reversal swaps the order of the records and the two ends within each, while the middle node
  // stays at index 2. The former second record b, c, n becomes the first as c, b, n, and its end b
  // is where the next record starts.
  EXPECT_EQ(records[0]->vertices_[0], scene.c);
  EXPECT_EQ(records[0]->vertices_[1], scene.b);
  EXPECT_EQ(records[0]->vertices_[2], scene.n);
  EXPECT_EQ(records[1]->vertices_[0], scene.b);
  EXPECT_EQ(records[1]->vertices_[1], scene.a);
  EXPECT_EQ(records[1]->vertices_[2], scene.m);
  EntityList<Vertex> sorted;
  scene.string->Inquire_SortedVertices(&sorted, nullptr);
  EXPECT_EQ(AsVertices(sorted), (Vertices{scene.c, scene.n, scene.b, scene.m, scene.a}));
  EXPECT_EQ(scene.c->Inquire_Point().X(), -4.0);
  EXPECT_EQ(scene.compressed->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(scene.string->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(log.Texts("error"), Texts{});
}

TEST(MeshStringCompressed, TheCachedFormIsWrittenAndReadWithItsString)
{
  varntest::ScratchFolder const folder("rq_mesh_string_compressed");
  for (bool const ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CompressedEdge3String scene;
    ASSERT_NE(scene.compressed, nullptr);
    std::string const path = folder.file(ascii ? "string.xml" : "string.bin");
    EntityList<Entity> written(scene.model);
    ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);
    RQTest::FileStream in(path, ascii, false);
    RQTest::MeshFileReader reader(in.Get());
    // Registered before the stream is read, so that the reader knows how to read the cached form
    // when it meets one.
    ASSERT_EQ(reader.Register_EntityReader("CMeshString", &CMeshString::Read_Native), Error::No_errors);
    EntityList<Entity> result;
    RecordingErrorHandler log;
    ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
    MeshModel* read = nullptr;
    for (int i = 0; i < result.Size() && !read; i++)
      read = MeshModel::Downcast(result[i]);
    ASSERT_NE(read, nullptr);
    EntityList<String> strings;
    read->Inquire_Strings(&strings, nullptr);
    MeshString* string = nullptr;
    // The model may hold other strings, so the one wanted is picked by its being compressed.
    for (int i = 0; i < strings.Size(); i++)
      if (MeshString* const candidate = MeshString::Downcast(strings[i]))
        if (candidate->Inquire_Compressed())
          string = candidate;
    ASSERT_NE(string, nullptr);
    CMeshString* const cached = string->Inquire_CachedCMeshString();
    ASSERT_NE(cached, nullptr);
    // The link must hold in both directions after reading: string to cached form, and cached form
    // back to that string.
    EXPECT_EQ(cached->Inquire_MeshString(), string);
    EXPECT_EQ(cached->Inquire_CMeshEdges(nullptr), 2);
    EntityList<Vertex> sorted;
    string->Inquire_SortedVertices(&sorted, nullptr);
    ASSERT_EQ(sorted.Size(), 5);
    // The vertices read are new objects, so their order is checked by position: the k-th must lie
    // at x = k.
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(sorted[k]->Inquire_Point().X(), double(k)) << k;
    EXPECT_NEAR(string->Compute_Length(), 4.0 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts{});
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

TEST(MeshStringCompressed, ExpansionKeepsTheCacheUntilTheStringChanges)
{
  enum class Change
  {
    Split,
    Reversal,
    ReversalAsString // through the String interface, as the model's string orientation does
  };
  struct Case
  {
    char const* name;
    Change change;
  };
  // Each change gets a scene of its own, since each ends with the cached form dropped.
  for (Case const& c : {Case{"edge split", Change::Split}, Case{"orientation reversal", Change::Reversal},
                        Case{"orientation reversal as a String", Change::ReversalAsString}})
  {
    SCOPED_TRACE(c.name);
    CompressedEdge3String scene;
    ASSERT_NE(scene.compressed, nullptr);
    RecordingErrorHandler log;
    // The flush keeps the form of a compressed string.
    scene.string->Flush_CachedCMeshString();
    ASSERT_EQ(scene.string->Inquire_CachedCMeshString(), scene.compressed);

    // Brings back four mesh edges from the two records. Both forms now exist together: the string
    // no longer counts as compressed, yet it keeps its cached form.
    ASSERT_EQ(scene.string->Expand(), Error::No_errors);
    EXPECT_FALSE(scene.string->Inquire_Compressed());
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), scene.compressed);
    EntityList<Edge> edges;
    scene.string->Inquire_SortedEdges(&edges, nullptr);
    // Also guards the use of edges[3] in the split below.
    ASSERT_EQ(edges.Size(), 4);
    EntityList<Vertex> sorted;
    scene.string->Inquire_SortedVertices(&sorted, nullptr);
    EXPECT_EQ(AsVertices(sorted), (Vertices{scene.a, scene.m, scene.b, scene.n, scene.c}));
    EXPECT_EQ(scene.string->Inquire_Degree(), 2);
    EXPECT_EQ(scene.string->Check_Integrity(0, nullptr), Error::No_errors);
    // Expanding a string that has its edges again refuses.
    EXPECT_EQ(scene.compressed->Expand(), Error::Invalid_entity);
    // The log must hold exactly this one text, which also shows that the expansion and the queries
    // before it reported no error.
    EXPECT_EQ(log.Texts("error"),
              Texts{"INTERNAL ERROR:  CMeshString::Expand:  MeshString already contains MeshEdges!\n"});

    if (c.change == Change::Split)
    {
      MeshEdge* made = nullptr;
      MeshVertex* middle = nullptr;
      // In sorted order edges[3] joins n (3, -1) and c (4, 0), so the new vertex is put at its
      // midpoint (3.5, -0.5).
      ASSERT_EQ(MeshEdge::Downcast(edges[3])->Euler_Split(false, Vector3D(3.5, -0.5, 0), nullptr, &made, &middle),
                Error::No_errors);
    }
    else if (c.change == Change::Reversal)
    {
      ASSERT_EQ(scene.string->Op_Reverse_Orientation(), Error::No_errors);
    }
    else
    {
      String* const asString = scene.string;
      ASSERT_EQ(asString->Op_Reverse_Orientation(), Error::No_errors);
    }
    // Once the edges have changed, the old records no longer describe them, so the string must
    // have let go of the form. scene.compressed is not used from here on.
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), nullptr);
    EXPECT_FALSE(scene.string->Inquire_Compressed());
  }
}

TEST(MeshStringCompressed, ACopiedModelOwnsACopyOfTheCachedForm)
{
  CompressedEdge3String scene;
  ASSERT_NE(scene.compressed, nullptr);
  RecordingErrorHandler log;
  MeshModel* const copy = MeshModel::Downcast(scene.model->Copy(false));
  ASSERT_NE(copy, nullptr);
  EntityList<String> strings;
  copy->Inquire_Strings(&strings, nullptr);
  MeshString* string = nullptr;
  for (int i = 0; i < strings.Size(); i++)
    if (MeshString* const candidate = MeshString::Downcast(strings[i]))
      if (candidate->Inquire_Compressed())
        string = candidate;
  ASSERT_NE(string, nullptr);
  ASSERT_NE(string, scene.string);
  CMeshString* const cached = string->Inquire_CachedCMeshString();
  ASSERT_NE(cached, nullptr);
  // The copy needs a form of its own that points to its own string; one shared with the original
  // would tie the two models together.
  EXPECT_NE(cached, scene.compressed);
  EXPECT_EQ(cached->Inquire_MeshString(), string);
  EntityList<Vertex> sorted;
  string->Inquire_SortedVertices(&sorted, nullptr);
  ASSERT_EQ(sorted.Size(), 5);
  EXPECT_NE(sorted[0], scene.a);
  // The copied string must run over vertices of the copied model, not those of the original.
  EXPECT_EQ(sorted[0]->Inquire_Model(), copy);
  EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
  // The original keeps its own.
  EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), scene.compressed);
  EXPECT_EQ(scene.compressed->Inquire_CMeshEdges(nullptr), 2);
  EXPECT_EQ(log.Texts("error"), Texts{});
}
