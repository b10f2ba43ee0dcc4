// The compressed string: compression of mesh strings into Edge2, Edge3 and Edge4 records
// with their vertex orders and ends, the refusals that leave the mesh string plain, the
// lowering to linear records with and without subdivision, the measures of an empty
// string, the integrity check of mixed degrees and of a string without a mesh string,
// and the file record with its reading, refusals and reference mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "MeshChainScene.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/object/RecordingDataStream.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::MeshChainScene;
using RQTest::RecordingErrorHandler;

namespace
{

typedef std::vector<std::string> Texts;
typedef std::vector<MeshVertex*> Nodes;

// Copies the list into a vector, so that one comparison covers both the members and their order.
Nodes AsNodes(EntityList<MeshVertex> const& list)
{
  return Nodes(list.begin(), list.end());
}

// The type decides how many slots count; those beyond are not read. Pointers are copied without
// being followed, so this also works on records whose slots still hold UIDs.
Nodes RecordNodes(CMeshEdge const& edge)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
  return Nodes(edge.vertices_, edge.vertices_ + n);
}

// The records of a compressed string as (type, nodes in slot order).
struct Record
{
  CMeshElement::Type type;
  Nodes nodes;
  // Nodes are compared by address and slot: the same vertices in another order make a different
  // record.
  bool operator==(Record const& other) const { return type == other.type && nodes == other.nodes; }
};

// Takes copies, so a result stays usable for comparison after the string has been changed or its
// records replaced.
std::vector<Record> Records(CMeshString const* string)
{
  Array<CMeshEdge const*> edges;
  string->Inquire_CMeshEdges(&edges);
  std::vector<Record> records;
  for (int k = 0; k < edges.Size(); ++k)
    records.push_back({edges[k]->type_, RecordNodes(*edges[k])});
  return records;
}

int ModelVertexCount(MeshModel const* model)
{
  int count = 0;
  // A null list asks for the count alone.
  model->Inquire_Vertices(nullptr, &count);
  return count;
}

// The pieces of an open string along the vertices, its two ends made independent
// boundary vertices as a string's ends are.
void OpenChain(MeshChainScene& scene, Nodes const& chain)
{
  scene.Chain(chain);
  EXPECT_EQ(chain.front()->Assign_IndependentBoundary(false), Error::No_errors);
  EXPECT_EQ(chain.back()->Assign_IndependentBoundary(false), Error::No_errors);
}

// Compresses the scene's string as the mesh string's own compression does: the records,
// then the mesh edges go.
Error Compress(MeshString* string, CMeshString** compressed, bool* incompressible)
{
  // The records must exist before the mesh edges go, because they are built from those edges.
  // After a refusal nothing is flushed and the mesh string keeps its edges.
  Error const error = CMeshString::Create_FromMeshString(string, compressed, incompressible);
  if (error == Error::No_errors)
  {
    EXPECT_EQ(CMeshString::MeshString_Flush_PostCompression(string), Error::No_errors);
  }
  return error;
}

// A stream that answers reads from a script of numbers (type bytes, counts and UIDs in
// order); a read past the script is a parsing error.
class ScriptedStream : public RQTest::RecordingDataStream
{
public:
  // Consumed from the front. The numbers carry no width or kind: the reader's calls decide how
  // each is taken, so a script must match the read order of the record exactly.
  std::deque<long> script;

  Error ReadUInt8(unsigned char* n) override
  {
    // Starts at 0, so a read past the end still hands out a defined value along with its error.
    long value = 0;
    Error const error = Next(&value);
    *n = static_cast<unsigned char>(value);
    return error;
  }
  Error ReadInt32(int* n) override
  {
    long value = 0;
    Error const error = Next(&value);
    *n = static_cast<int>(value);
    return error;
  }
  Error ReadUID(unsigned int* uid) override
  {
    long value = 0;
    Error const error = Next(&value);
    *uid = static_cast<unsigned int>(value);
    return error;
  }

private:
  // Shared by the three reads above, which keeps them on one common position in the script.
  Error Next(long* value)
  {
    if (script.empty())
      return Error::Parsing_error;
    *value = script.front();
    script.pop_front();
    return Error::No_errors;
  }
};

class ScriptReader : public NativeFileReader
{
public:
  explicit ScriptReader(DataStream* stream) : NativeFileReader(stream, nullptr) {}

protected:
  // The script holds nothing but the fields of one record, so the steps around the reading of a
  // file are replaced by ones that consume nothing.
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }
};

// Shows a pointer slot as the number in it, which is how an unmapped UID is compared without
// following it.
std::uintptr_t Slot(void const* pointer)
{
  return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

TEST(CMeshString, ChainsCompressIntoRecordsWithTheirVertexOrdersAndEnds)
{
  // Repeated at the start of each test, so that none depends on another having run before it.
  CMeshServices::Install();
  struct Case
  {
    char const* name;
    // Points of the chain in order, and which of them are mid-edge vertices.
    std::vector<Vector3D> points;
    // One flag for each point. A run of flagged points between two plain ones becomes the interior
    // of a single record: none gives Edge2, one Edge3, two Edge4.
    std::vector<bool> mid;
    int degree;
    // Expected records and orders as indices into the chain.
    std::vector<std::pair<CMeshElement::Type, std::vector<int>>> records;
    // vertices is the order of the records with shared nodes listed once; sorted is the order
    // along the chain.
    std::vector<int> vertices;
    std::vector<int> sorted;
    double length;
  };
  // Records list both ends before their middles, so the chain a-m-b with indices 0, 1, 2 becomes
  // {0, 2, 1}. Lengths add up the straight pieces between neighbouring nodes: a-m-b gives sqrt(2)
  // + sqrt(2), not the length of a curve through the three points. In the last case the second
  // record {2, 4, 3} adds just 4 and 3, since 2 is listed already.
  std::vector<Case> const cases = {
    {"a-b-c", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {false, false, false}, 1,
     {{CMeshElement::Edge2, {0, 1}}, {CMeshElement::Edge2, {1, 2}}}, {0, 1, 2}, {0, 1, 2}, 3.0},
    {"a-m-b", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {false, true, false}, 2,
     {{CMeshElement::Edge3, {0, 2, 1}}}, {0, 2, 1}, {0, 1, 2}, 2.0 * std::sqrt(2.0)},
    {"a-m1-m2-b", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {false, true, true, false}, 3,
     {{CMeshElement::Edge4, {0, 3, 1, 2}}}, {0, 3, 1, 2}, {0, 1, 2, 3}, 3.0},
    // Two Edge3 records: the record order puts each middle after its second end, the
    // chain order runs along the string.
    {"a-m-b-n-c", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, {false, true, false, true, false}, 2,
     {{CMeshElement::Edge3, {0, 2, 1}}, {CMeshElement::Edge3, {2, 4, 3}}}, {0, 2, 1, 4, 3}, {0, 1, 2, 3, 4},
     4.0 * std::sqrt(2.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshChainScene scene;
    Nodes chain;
    for (std::size_t k = 0; k < c.points.size(); ++k)
      chain.push_back(scene.Node(c.points[k], c.mid[k]));
    OpenChain(scene, chain);
    RecordingErrorHandler log;
    CMeshString* compressed = nullptr;
    // Preset to the opposite of the expected answer, so the call has to write it.
    bool incompressible = true;
    ASSERT_EQ(Compress(scene.string, &compressed, &incompressible), Error::No_errors);
    EXPECT_FALSE(incompressible);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), compressed);
    EXPECT_TRUE(scene.string->Inquire_Compressed());
    // Compression has moved the nodes into records and the flush has removed the mesh edges, so
    // the plain form has no first edge any more.
    EXPECT_EQ(scene.string->Inquire_FirstEdge(), nullptr);
    EXPECT_EQ(compressed->Inquire_MeshString(), scene.string);

    std::vector<Record> expected;
    for (auto const& r : c.records)
    {
      Nodes nodes;
      for (int i : r.second)
        nodes.push_back(chain[i]);
      expected.push_back({r.first, nodes});
    }
    EXPECT_EQ(Records(compressed), expected);
    EXPECT_EQ(compressed->Inquire_Degree(), c.degree);
    EXPECT_NEAR(compressed->Compute_Length(), c.length, 1e-12);

    // Turns chain indices into vertices, so that the case table can state its orders without
    // naming objects.
    auto pick = [&](std::vector<int> const& indices) {
      Nodes nodes;
      for (int i : indices)
        nodes.push_back(chain[i]);
      return nodes;
    };
    EntityList<MeshVertex> listed;
    compressed->Inquire_Vertices(&listed, nullptr);
    EXPECT_EQ(AsNodes(listed), pick(c.vertices));
    // The same list is passed again without being emptied; the expected result holds only if the
    // query replaces its contents.
    compressed->Inquire_SortedVertices(&listed, nullptr);
    EXPECT_EQ(AsNodes(listed), pick(c.sorted));
    int count = 0;
    // The count takes each vertex once, including those that two neighbouring records share.
    compressed->Inquire_SortedVertices(nullptr, &count);
    EXPECT_EQ(count, int(chain.size()));
    MeshVertex* ends[2] = {nullptr, nullptr};
    compressed->Inquire_EndVertices(ends);
    EXPECT_EQ(ends[0], chain.front());
    EXPECT_EQ(ends[1], chain.back());

    IntervalVector3D box;
    EXPECT_EQ(compressed->Compute_ExtentBox(box), Error::No_errors);
    // Built from all points, middles included, since a middle can reach further than the ends: in
    // a-m-b only m has y = 1.
    IntervalVector3D expectedBox(c.points[0]);
    for (Vector3D const& point : c.points)
      expectedBox.Unite(point);
    for (int axis = 0; axis < 3; ++axis)
    {
      // Compared exactly, because the box takes over node coordinates and computes nothing new.
      EXPECT_EQ(box[axis][0], expectedBox[axis][0]);
      EXPECT_EQ(box[axis][1], expectedBox[axis][1]);
    }
    // The nodes are corners at the ends and mid-edge vertices inside; no edges are left.
    for (std::size_t k = 0; k < chain.size(); ++k)
      EXPECT_EQ(chain[k]->Inquire_NonLinearType() != MeshVertex::NonLinear_None, bool(c.mid[k])) << k;
    EXPECT_EQ(log.Texts("error"), Texts{});
    EXPECT_EQ(log.Texts("warning"), Texts{});
  }
}

TEST(CMeshString, RefusedChainsLeaveTheMeshStringPlain)
{
  CMeshServices::Install();
  // Logged as information next to the error itself, and expected just in the cases that are
  // reported as incompressible.
  std::string const abort =
    "CMeshString::Create_FromMeshString:  Aborting compression due to unsupported MeshEdge configuration!\n";
  struct Case
  {
    char const* name;
    std::vector<Vector3D> points;
    std::vector<bool> mid;
    bool branch; // one more edge from the second vertex
    Error result;
    bool incompressible;
    // The start of the expected message; what follows it may vary, as the counts in the branching
    // case do.
    std::string error;
    Texts infos;
  };
  // Six nodes are two more than Edge4 can hold. A chain whose last node is a middle has no corner
  // to close its record. In both cases the string counts as incompressible. The branching string
  // is refused earlier, when its edges cannot be sorted into one chain, and is not marked that
  // way.
  std::vector<Case> const cases = {
    {"four interior mid-edge vertices", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
     {false, true, true, true, true, false}, false, Error::Incompressible_meshedge, true,
     "CMeshString::Create_CMeshEdge:  Unsupported number of Vertices (6)\n", {abort}},
    {"a chain ending mid-edge", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {false, false, true}, false,
     Error::Invalid_topology, true, "INTERNAL ERROR:  CMeshString::Create_CMeshEdge:  Invalid non-linear MeshVertices\n",
     {abort}},
    {"a branching string", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {false, false, false}, true, Error::Invalid_topology, false,
     "CMeshString::Create_FromMeshString:  Cannot compress - # sorted Edges (", {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshChainScene scene;
    Nodes chain;
    for (std::size_t k = 0; k < c.points.size(); ++k)
      chain.push_back(scene.Node(c.points[k], c.mid[k]));
    scene.Chain(chain);
    // Gives chain[1] a third edge, so the edges no longer form a single path.
    if (c.branch)
      scene.Piece(chain[1], scene.Node(Vector3D(1, 5, 0)));
    // Counted before the attempt, so the comparison afterwards shows that a refusal removes no
    // edge.
    int edges = 0;
    scene.string->Inquire_Edges(nullptr, &edges);
    RecordingErrorHandler log;
    // An arbitrary address that is not null and is never followed: the null expected below must
    // come from the call itself.
    CMeshString* compressed = reinterpret_cast<CMeshString*>(&scene);
    bool incompressible = !c.incompressible;
    EXPECT_EQ(CMeshString::Create_FromMeshString(scene.string, &compressed, &incompressible), c.result);
    EXPECT_EQ(compressed, nullptr);
    EXPECT_EQ(incompressible, c.incompressible);
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), nullptr);
    EXPECT_FALSE(scene.string->Inquire_Compressed());
    int left = 0;
    scene.string->Inquire_Edges(nullptr, &left);
    EXPECT_EQ(left, edges);
    // Other errors may be logged along with the expected one, so it is searched for among all of
    // them.
    bool found = false;
    for (std::string const& text : log.Texts("error"))
      found = found || text.rfind(c.error, 0) == 0;
    EXPECT_TRUE(found) << c.error;
    EXPECT_EQ(log.Texts("info"), c.infos);
  }
}

TEST(CMeshString, LinearizeLowersRecordsWithOrWithoutTheirMiddles)
{
  CMeshServices::Install();
  struct Case
  {
    char const* name;
    // Its size is also the length of the chain: three flags use the first three points, four use
    // them all.
    std::vector<bool> mid; // of the chain (0,0,0), (1,1,0), (2,0,0), (3,1,0)
    bool subdivide;
    std::vector<std::vector<int>> records; // Edge2 records as chain indices
    // Without subdivision the middles leave the model, one for an Edge3 and two for an Edge4. With
    // subdivision they become corners and none is lost.
    int verticesLost;
  };
  // An Edge4 over the chain 0, 1, 2, 3 is stored as {0, 3, 1, 2}, yet its pieces must run 0-1,
  // 1-2, 2-3 along the chain and not in slot order. Strings that are linear already keep their
  // records.
  std::vector<Case> const cases = {
    {"Edge3 subdivided", {false, true, false}, true, {{0, 1}, {1, 2}}, 0},
    {"Edge3 to its ends", {false, true, false}, false, {{0, 2}}, 1},
    {"Edge4 subdivided", {false, true, true, false}, true, {{0, 1}, {1, 2}, {2, 3}}, 0},
    {"Edge4 to its ends", {false, true, true, false}, false, {{0, 3}}, 2},
    {"linear", {false, false, false}, false, {{0, 1}, {1, 2}}, 0},
  };
  std::vector<Vector3D> const points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshChainScene scene;
    Nodes chain;
    for (std::size_t k = 0; k < c.mid.size(); ++k)
      chain.push_back(scene.Node(points[k], c.mid[k]));
    OpenChain(scene, chain);
    CMeshString* compressed = nullptr;
    bool incompressible = false;
    ASSERT_EQ(Compress(scene.string, &compressed, &incompressible), Error::No_errors);
    // Taken after the compression, so the difference is due to Linearize alone.
    int const before = ModelVertexCount(scene.model);
    RecordingErrorHandler log;
    EXPECT_EQ(compressed->Linearize(c.subdivide), Error::No_errors);
    std::vector<Record> expected;
    for (auto const& r : c.records)
      expected.push_back({CMeshElement::Edge2, {chain[r[0]], chain[r[1]]}});
    EXPECT_EQ(Records(compressed), expected);
    EXPECT_EQ(compressed->Inquire_Degree(), 1);
    EXPECT_EQ(ModelVertexCount(scene.model), before - c.verticesLost);
    // Only after a subdivision are all chain vertices sure to exist; otherwise the middles are
    // gone and their pointers must not be followed.
    if (c.subdivide)
    {
      for (MeshVertex* const vertex : chain)
        EXPECT_EQ(vertex->Inquire_NonLinearType(), MeshVertex::NonLinear_None);
    }
    EXPECT_EQ(compressed->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), Texts{});
  }
}

TEST(CMeshString, EmptyMixedAndUnattachedStringsAreMeasuredAndChecked)
{
  CMeshServices::Install();
  MeshChainScene scene;
  MeshVertex* const a = scene.Node(Vector3D(0, 0, 0));
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 0), true);
  MeshVertex* const b = scene.Node(Vector3D(2, 0, 0));
  MeshVertex* const c = scene.Node(Vector3D(3, 0, 0));
  RecordingErrorHandler log;

  CMeshString* const empty = CMeshString::Create(nullptr);
  // Starts as the point (5,5,5), so the inverted interval from 1 to 0 on each axis shows that the
  // call resets the box instead of leaving old extents in it.
  IntervalVector3D box(Vector3D(5, 5, 5));
  EXPECT_EQ(empty->Compute_ExtentBox(box), Error::No_extents);
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(box[axis][0], 1.0);
    EXPECT_EQ(box[axis][1], 0.0);
  }
  EXPECT_EQ(empty->Inquire_Degree(), 0);
  // Preset to a real vertex: an empty string must overwrite both ends with null.
  MeshVertex* ends[2] = {a, a};
  empty->Inquire_EndVertices(ends);
  EXPECT_EQ(ends[0], nullptr);
  EXPECT_EQ(ends[1], nullptr);
  int count = -1;
  empty->Inquire_Vertices(nullptr, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(log.Texts("error"), Texts{});
  // Without a mesh string the nodes can get no owning string: nothing is appended.
  {
    EntityList<MeshVertex> ends;
    ends.Append(a);
    ends.Append(b);
    CMeshEdge* record = nullptr;
    // The list and the type fit together; it is the missing mesh string alone that makes the call
    // fail, and then no record is kept or handed out.
    EXPECT_EQ(empty->Create_CMeshEdge(ends, CMeshElement::Edge2, &record), Error::Invalid_topology);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(empty->Inquire_CMeshEdges(nullptr), 0);
    EXPECT_EQ(log.Texts("error"),
              Texts{"CMeshString::Append_CMeshEdge:  Cannot adjust MeshVertex types without a MeshString!\n"});
    // Clears the log, so later comparisons see new messages only.
    log.Forget();
  }

  // Records of mixed degree on the scene's (edgeless) string: the first record's degree
  // is the string's, the Edge2 is reported.
  CMeshString* const mixed = CMeshString::Create(scene.string);
  CMeshEdge* made = nullptr;
  EntityList<MeshVertex> nodes;
  nodes.Append(a);
  nodes.Append(b);
  // Slot order again: both ends first, then the middle m.
  nodes.Append(m);
  EXPECT_EQ(mixed->Create_CMeshEdge(nodes, CMeshElement::Edge3, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  // Replaces the ends by b and c, which makes the next record start where the Edge3 ended. The
  // list keeps m as its third entry, for which an Edge2 has no slot.
  nodes[0] = b;
  nodes[1] = c;
  EXPECT_EQ(mixed->Create_CMeshEdge(nodes, CMeshElement::Edge2, &made), Error::No_errors);
  // A record without a type is refused, and the count below stays at 2.
  EXPECT_EQ(mixed->Create_CMeshEdge(nodes, CMeshElement::NoType, &made), Error::Invalid_entity);
  EXPECT_EQ(mixed->Inquire_CMeshEdges(nullptr), 2);
  EXPECT_EQ(mixed->Inquire_Degree(), 2);
  log.Forget();
  // The mesh string's statistics do not add up for mixed records either: their code wins.
  EXPECT_NE(mixed->Check_Integrity(0, nullptr), Error::No_errors);
  Texts const errors = log.Texts("error");
  ASSERT_GE(errors.size(), 2u);
  // The message contains the address of the string, so the expected text has to be formatted at
  // run time.
  EXPECT_EQ(errors.front(), CharString::Sprintf("CMeshString::Check_Integrity:  CMeshEdge #1 has different degree (1) "
                                                "than that of CMeshString %p (2)!\n",
                                                static_cast<void*>(mixed))
                              .ConstData());
  EXPECT_EQ(errors.back(), "CMeshString::Check_Integrity:  Inconsistent String statistics\n");

  // A copy without its mesh string: the records are checked all the same, then 2089.
  CMeshString* const loose = CMeshString::Create(nullptr);
  *loose = *mixed;
  // Assignment takes over the records but not the mesh string, which stays null and so leaves the
  // registered form alone.
  EXPECT_EQ(loose->Inquire_MeshString(), nullptr);
  EXPECT_EQ(loose->Inquire_CMeshEdges(nullptr), 2);
  log.Forget();
  EXPECT_EQ(loose->Check_Integrity(0, nullptr), Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"),
            (Texts{CharString::Sprintf("CMeshString::Check_Integrity:  CMeshEdge #1 has different degree (1) than that "
                                       "of CMeshString %p (2)!\n",
                                       static_cast<void*>(loose))
                     .ConstData(),
                   CharString::Sprintf("CMeshString::Check_Integrity:  CMeshString %p has no MeshString!\n",
                                       static_cast<void*>(loose))
                     .ConstData()}));
  (*loose)[1].vertices_[0] = nullptr;
  // Nulling the first node of record 1 breaks two rules at once: the record no longer shares b
  // with record 0, and it has an empty slot. Both are reported, in this order, and the check goes
  // on without following the null.
  log.Forget();
  EXPECT_EQ(loose->Check_Integrity(0, nullptr), Error::Invalid_specification);
  Texts const broken = log.Texts("error");
  ASSERT_EQ(broken.size(), 4u);
  EXPECT_EQ(broken[0], "CMeshString::Check_Integrity:  Sequential CMeshEdges must have common Vertices!\n");
  EXPECT_EQ(broken[1], "CMeshString::Check_Integrity:  MeshVertex is NULL!\n");

  // loose goes first: it shares its nodes with mixed and, having no mesh string, must leave them
  // alone. Deleting mixed then clears the registration in the scene's string.
  EXPECT_EQ(loose->Delete(), Error::No_errors);
  EXPECT_EQ(mixed->Delete(), Error::No_errors);
  EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), nullptr);
  EXPECT_FALSE(scene.string->Inquire_Compressed());
  EXPECT_EQ(empty->Delete(), Error::No_errors);
}

TEST(CMeshString, FileRecordsReadBackAsUIDsUntilMapped)
{
  CMeshServices::Install();
  MeshChainScene scene;
  MeshVertex* const a = scene.Node(Vector3D(0, 0, 0));
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 0), true);
  MeshVertex* const b = scene.Node(Vector3D(2, 0, 0));
  OpenChain(scene, {a, m, b});
  // Gives the scene's string a registered form of its own, against which the effect of the read
  // strings is checked at the end.
  CMeshString* compressed = nullptr;
  bool incompressible = false;
  ASSERT_EQ(Compress(scene.string, &compressed, &incompressible), Error::No_errors);

  // Reading: refusals delete the half-read string; a good record holds the UIDs.
  struct Case
  {
    char const* name;
    // Mesh string UID, record count, then for each record a type byte and its node UIDs. In the
    // first case 11 opens an Edge3 with nodes 7, 8, 9 and 10 opens an Edge2 with nodes 8 and 10;
    // the last 10 is a UID, not a type.
    std::vector<long> script;
    Error result;
    Texts errors;
  };
  // The triangle byte comes after a complete first record, so the refusal has a half-filled string
  // to dispose of. The short record lacks the second node of its Edge2; there the stream's own
  // error ends the reading, without a message.
  std::vector<Case> const cases = {
    {"two records", {5, 2, 11, 7, 8, 9, 10, 8, 10}, Error::No_errors, {}},
    {"a triangle type byte", {5, 2, 11, 7, 8, 9, 20, 8, 10, 11}, Error::Parsing_error,
     {"CMeshString::Read_Native:  Invalid CMeshEdge type (Tri3)!\n"}},
    {"a face type byte with more nodes than an edge", {5, 1, 21, 1, 2, 3, 4, 5, 6}, Error::Parsing_error, {}},
    {"a negative count", {5, -1}, Error::Parsing_error, {"CMeshString::Read_Native:  Invalid CMeshEdge count (-1)!\n"}},
    {"a short record", {5, 2, 11, 7, 8, 9, 10, 8}, Error::Parsing_error, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ScriptedStream stream;
    stream.script.assign(c.script.begin(), c.script.end());
    ScriptReader reader(&stream);
    RecordingErrorHandler log;
    // A non-null address that is never followed, so the null expected after a refusal must have
    // been written by the call.
    Entity* read = reinterpret_cast<Entity*>(&stream);
    EXPECT_EQ(CMeshString::Read_Native(&reader, &read), c.result);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.result != Error::No_errors)
    {
      EXPECT_EQ(read, nullptr);
      continue;
    }
    CMeshString* const string = CMeshString::Downcast(read);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(Slot(string->Inquire_MeshString()), 5u);
    std::vector<Record> const records = Records(string);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, CMeshElement::Edge3);
    EXPECT_EQ(records[1].type, CMeshElement::Edge2);
    EXPECT_EQ(Slot(records[0].nodes[0]), 7u);
    // The third slot of the Edge3 is its middle, the one that is mapped to an entity of the wrong
    // class below.
    EXPECT_EQ(Slot(records[0].nodes[2]), 9u);
    EXPECT_EQ(Slot(records[1].nodes[1]), 10u);

    // Mapping: 5 is the mesh string, 7 to 10 are mesh vertices except 9, a surface vertex
    // where a mesh vertex belongs.
    SurfaceVertex* const surface = SurfaceVertex::Op_Create();
    MeshVertex* const c3 = scene.Node(Vector3D(3, 0, 0));
    {
      // The mapper has a scope of its own, so it is gone before the results are looked at and
      // before the string is deleted.
      EntityUIDMapper mapper(false);
      ASSERT_TRUE(mapper.UID_Associate_Entity(5, scene.string));
      ASSERT_TRUE(mapper.UID_Associate_Entity(7, a));
      ASSERT_TRUE(mapper.UID_Associate_Entity(8, b));
      ASSERT_TRUE(mapper.UID_Associate_Entity(9, surface));
      ASSERT_TRUE(mapper.UID_Associate_Entity(10, c3));
      EntityList<Entity> mapped;
      // The string is the one entity whose references are mapped; the others serve as targets.
      mapped.Append(string);
      mapper.Entities_Map_EntityReferences(&mapped);
      // The targets outlive the mapper, so each is taken out of it before the scope ends.
      mapper.Remove_Entity(scene.string);
      mapper.Remove_Entity(a);
      mapper.Remove_Entity(b);
      mapper.Remove_Entity(surface);
      mapper.Remove_Entity(c3);
    }
    EXPECT_EQ(string->Inquire_MeshString(), scene.string);
    // UID 8 occurs in both records and resolves to the same vertex b. The slot that named the
    // surface vertex becomes null instead of keeping the number 9 or a pointer of the wrong class,
    // and the other slots are mapped regardless.
    EXPECT_EQ(Records(string), (std::vector<Record>{{CMeshElement::Edge3, {a, b, nullptr}}, {CMeshElement::Edge2, {b, c3}}}));
    Texts const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // The message goes on with details of the entity, so its start and the name of the expected
    // class are tested separately.
    EXPECT_EQ(errors[0].rfind("UIDMapper::Map_Entity:  Unexpected class for mapped Entity ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("expecting MeshVertex"), std::string::npos) << errors[0];
    // The read string is no cached form: the mesh string keeps its own.
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), compressed);
    // Now the string points to the real mesh string and to vertices in use by the scene. As it is
    // not the registered form, deleting it must not clear the registration, and the next round
    // needs a and b intact.
    EXPECT_EQ(string->Delete(), Error::No_errors);
    EXPECT_EQ(scene.string->Inquire_CachedCMeshString(), compressed);
    // Belongs to the test: no record refers to it, since the mapping left that slot null.
    EXPECT_EQ(surface->Delete(), Error::No_errors);
  }
}
