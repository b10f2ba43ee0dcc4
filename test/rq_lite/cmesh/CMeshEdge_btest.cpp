// The edge element record: the element types of mesh-edge chains and the failures of the
// chain walk, the key forms at made-up addresses with their reversal flags, equivalence,
// validity and hash, evaluation against the curve through the nodes, the measures (the
// not-a-number centroid of an empty record), the vertex types given to a string's nodes,
// and the file record with the type byte that names no edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshChainScene.h"
#include "ScriptedRecordReader.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq_lite/object/RecordingDataStream.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::At;
using RQTest::EdgeRecord;
using RQTest::MeshChainScene;
using RQTest::RecordingErrorHandler;
using RQTest::ScriptedStream;
using RQTest::ScriptReader;

namespace
{

typedef std::vector<std::string> Texts;
typedef std::vector<std::uintptr_t> Slots;

// Prefix of the messages logged as internal errors. The two "too many vertices" warnings carry no
// such prefix, so their texts are written out in full in the case table.
std::string const walk = "INTERNAL ERROR:  CMeshEdge::MeshEdge_Inquire_ElemType:  ";

// Compares component by component with an absolute tolerance. A not-a-number component fails
// EXPECT_NEAR, which is why the empty-record centroids further down are tested with std::isnan
// instead.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// Copies the list into a vector so that EXPECT_EQ compares vertex identity and order together, not
// just the set of nodes.
std::vector<MeshVertex*> Nodes(EntityList<MeshVertex> const& list)
{
  return std::vector<MeshVertex*>(list.begin(), list.end());
}

} // namespace

// The chain walk may start from whichever piece the caller holds, so the inquiry is repeated for
// each piece of a chain and has to give the same type and the same node order.
TEST(CMeshEdge, ChainsThroughMidEdgeVerticesGiveTheirElements)
{
  MeshChainScene scene;
  MeshVertex* const a = scene.Node(Vector3D(0, 0, 0));
  MeshVertex* const b = scene.Node(Vector3D(3, 0, 0));
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 0), true);
  MeshVertex* const c = scene.Node(Vector3D(0, 5, 0));
  MeshVertex* const d = scene.Node(Vector3D(3, 5, 0));
  MeshVertex* const m1 = scene.Node(Vector3D(1, 6, 0), true);
  MeshVertex* const m2 = scene.Node(Vector3D(2, 6, 0), true);
  MeshVertex* const e = scene.Node(Vector3D(0, 9, 0));
  MeshVertex* const f = scene.Node(Vector3D(1, 9, 0));
  struct Case
  {
    char const* name;
    std::vector<MeshEdge*> pieces; // every piece must give the element
    CMeshElement::Type type;
    // Expected slot order: the two ends first, then the interior nodes along the chain. The chain
    // c, m1, m2, d is therefore stored as c, d, m1, m2.
    std::vector<MeshVertex*> nodes;
  };
  std::vector<Case> const cases = {
    {"two corners", scene.Chain({e, f}), CMeshElement::Edge2, {e, f}},
    {"a-m-b", scene.Chain({a, m, b}), CMeshElement::Edge3, {a, b, m}},
    {"c-m1-m2-d", scene.Chain({c, m1, m2, d}), CMeshElement::Edge4, {c, d, m1, m2}},
  };
  RecordingErrorHandler log;
  // Inside this loop c names the test case and hides the vertex c above; the table has already
  // been filled by then.
  for (Case const& c : cases)
    for (MeshEdge* piece : c.pieces)
    {
      SCOPED_TRACE(c.name);
      EntityList<MeshVertex> nodes;
      CMeshElement::Type type = CMeshElement::NoType;
      EXPECT_TRUE(CMeshEdge::MeshEdge_Inquire_ElemType(piece, nodes, &type));
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(Nodes(nodes), c.nodes);
      // The constructor has to agree with the static inquiry for the same piece, and it sets
      // dimension_ to 1.
      CMeshEdge const edge(piece);
      EXPECT_EQ(edge.type_, c.type);
      EXPECT_EQ(edge.dimension_, 1);
      // Compares just the slots the type uses: two for Edge2, three for Edge3, four for Edge4.
      EXPECT_EQ(std::vector<MeshVertex*>(edge.vertices_, edge.vertices_ + c.nodes.size()), c.nodes);
    }
  EXPECT_TRUE(log.Messages().empty());
}

// A chain that forms no element must be refused from whichever of its pieces the walk begins, with
// one message per inquiry and the type reset to NoType.
TEST(CMeshEdge, BrokenChainsAreRefusedWithTheirMessages)
{
  struct Case
  {
    char const* name;
    // Selects which recorded texts are compared. The separate check that one message was logged in
    // total catches an extra one of another severity.
    char const* severity;
    std::string message;
  };
  std::vector<Case> const cases = {
    {"five vertices", "warning",
     "CMeshEdge::MeshEdge_Inquire_ElemType:  Non-linear MeshEdge contains too many vertices (5)!\n"},
    {"three edges at a mid vertex", "error",
     walk + "Unexpected number of non-linear MeshEdges adjacent to non-linear MeshVertex!!\n"},
    {"a piece run backwards", "error",
     walk + "Consecutive non-linear MeshEdges do not share a common MeshVertex!!\n"},
    {"a ring of three mid-edge vertices", "warning",
     "CMeshEdge::MeshEdge_Inquire_ElemType:  Non-linear MeshEdge contains too many vertices (4)!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshChainScene scene;
    std::vector<MeshEdge*> pieces;
    std::string const name = c.name;
    // The scene is chosen by the case's name, and a name that matches none of the comparisons
    // falls through to the ring. A new case therefore needs its own branch with exactly the same
    // text.
    if (name == "five vertices")
      pieces = scene.Chain({scene.Node(Vector3D(0, 0, 0)), scene.Node(Vector3D(1, 0, 0), true),
                            scene.Node(Vector3D(2, 0, 0), true), scene.Node(Vector3D(3, 0, 0), true),
                            scene.Node(Vector3D(4, 0, 0))});
    else if (name == "three edges at a mid vertex")
    {
      MeshVertex* const m = scene.Node(Vector3D(1, 0, 0), true);
      pieces = scene.Chain({scene.Node(Vector3D(0, 0, 0)), m, scene.Node(Vector3D(2, 0, 0))});
      // The chain already puts two pieces at m; this third one makes the continuation through m
      // ambiguous, so the walk has to stop there.
      pieces.push_back(scene.Piece(m, scene.Node(Vector3D(1, 1, 0))));
    }
    else if (name == "a piece run backwards")
    {
      // Both pieces end at m and none starts there, so they do not run head to tail although they
      // touch at the same vertex.
      MeshVertex* const m = scene.Node(Vector3D(1, 0, 0), true);
      pieces.push_back(scene.Piece(scene.Node(Vector3D(0, 0, 0)), m));
      pieces.push_back(scene.Piece(scene.Node(Vector3D(2, 0, 0)), m));
    }
    else
    {
      MeshVertex* const m1 = scene.Node(Vector3D(0, 0, 0), true);
      MeshVertex* const m2 = scene.Node(Vector3D(1, 0, 0), true);
      MeshVertex* const m3 = scene.Node(Vector3D(0, 1, 0), true);
      // The ring has three distinct vertices, but m1 stands at both ends of the chain, which
      // matches the count of 4 in the expected warning. There is no plain corner at which the walk
      // could end.
      pieces = scene.Chain({m1, m2, m3, m1});
    }
    RecordingErrorHandler log;
    for (MeshEdge* piece : pieces)
    {
      // Cleared per piece, since the comparison below expects exactly one text and messages from
      // the previous piece would add to it.
      log.Forget();
      EntityList<MeshVertex> nodes;
      // Starts as a valid edge type, so finding NoType afterwards shows that the failing call
      // wrote the output instead of leaving it alone.
      CMeshElement::Type type = CMeshElement::Edge3;
      EXPECT_FALSE(CMeshEdge::MeshEdge_Inquire_ElemType(piece, nodes, &type));
      EXPECT_EQ(type, CMeshElement::NoType);
      EXPECT_EQ(log.Texts(c.severity), Texts{c.message});
      EXPECT_EQ(log.Messages().size(), 1u);
      // Placed after the log checks because the constructor examines the same broken chain; what
      // it logs must not count towards the single message expected from the inquiry.
      EXPECT_EQ(CMeshEdge(piece).type_, CMeshElement::NoType);
    }
  }
}

// A key puts the end with the lower address first, so that both directions of one edge give the
// same record. Swapping the ends of an Edge4 swaps its interior nodes too: 2000, 1000, 3000, 4000
// becomes 1000, 2000, 4000, 3000. The linear form keeps the two ends and becomes an Edge2.
TEST(CMeshEdge, KeysRunFromTheLowerAddressAndFlagTheReversal)
{
  struct Case
  {
    char const* name;
    CMeshEdge edge;
    bool linear;
    CMeshElement::Type keyType;
    Slots key;
    // True when the ends had to be swapped. Equal ends, as in 1000, 1000, 2000, need no swap and
    // count as forwards.
    bool reversed;
    // A record is a valid key when it already has the form the flag asks for. The forward Edge3
    // fails with the linear flag because its type would still have to become Edge2, even though
    // its ends are in order.
    bool valid; // Inquire_ValidKeyCMeshEdge of the record with the same flag
  };
  std::vector<Case> const cases = {
    {"Edge4 backwards", EdgeRecord(CMeshElement::Edge4, {2000, 1000, 3000, 4000}), false, CMeshElement::Edge4,
     {1000, 2000, 4000, 3000}, true, false},
    {"Edge4 backwards, linear", EdgeRecord(CMeshElement::Edge4, {2000, 1000, 3000, 4000}), true,
     CMeshElement::Edge2, {1000, 2000}, true, false},
    {"Edge3 backwards keeps its middle", EdgeRecord(CMeshElement::Edge3, {3000, 1000, 2000}), false,
     CMeshElement::Edge3, {1000, 3000, 2000}, true, false},
    {"Edge3 with equal ends", EdgeRecord(CMeshElement::Edge3, {1000, 1000, 2000}), false, CMeshElement::Edge3,
     {1000, 1000, 2000}, false, true},
    {"Edge3 key, linear", EdgeRecord(CMeshElement::Edge3, {1000, 2000, 3000}), true, CMeshElement::Edge2,
     {1000, 2000}, false, false},
    {"Edge2 forwards", EdgeRecord(CMeshElement::Edge2, {1000, 2000}), true, CMeshElement::Edge2, {1000, 2000},
     false, true},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Case const& k = c;
    CMeshEdge record = k.edge;
    // Differs from the 1 that a newly built edge carries, so the check on the key shows that the
    // dimension is copied from the record.
    record.dimension_ = 3;
    // Starts as the opposite of the expected answer, so a call that does not write the flag fails
    // in both directions.
    bool reversed = !k.reversed;
    CMeshEdge const key = record.Create_KeyCMeshEdge(&reversed, k.linear);
    EXPECT_EQ(key.type_, k.keyType);
    EXPECT_EQ(RQTest::Addresses(key, int(k.key.size())), k.key);
    EXPECT_EQ(reversed, k.reversed);
    EXPECT_EQ(key.dimension_, 3);
    EXPECT_EQ(record.Inquire_ValidKeyCMeshEdge(k.linear), k.valid);
    // Whatever the input, the result must itself pass as a key under the same flag; making a key
    // of a key has nothing left to change.
    EXPECT_TRUE(key.Inquire_ValidKeyCMeshEdge(k.linear));
  }
  EXPECT_TRUE(log.Messages().empty());
  // h = 31 h + address over the used slots.
  EXPECT_EQ(CMeshEdge::Key_Hash(EdgeRecord(CMeshElement::Edge2, {1000, 2000, 7, 7})), 31u * 1000 + 2000);
  // The Edge2 above hashes to 33000 with its two spare slots of 7 left out. Here the middle node
  // takes part as well: 33000 * 31 + 3000 = 1026000.
  EXPECT_EQ(CMeshEdge::Key_Hash(EdgeRecord(CMeshElement::Edge3, {1000, 2000, 3000})),
            (31u * 1000 + 2000) * 31 + 3000);
  EXPECT_EQ(CMeshEdge::Key_Hash(CMeshEdge()), 0u);
}

// Equivalence ignores direction but not the element type or the interior nodes. An Edge2 on the
// same two ends as an Edge3 is a different edge.
TEST(CMeshEdge, EquivalenceComparesKeysAndTypesWithoutKeysAreRefused)
{
  RecordingErrorHandler log;
  CMeshEdge const edge3 = EdgeRecord(CMeshElement::Edge3, {1000, 2000, 3000});
  EXPECT_FALSE(EdgeRecord(CMeshElement::Edge2, {1000, 2000}).Equivalent(edge3));
  EXPECT_TRUE(EdgeRecord(CMeshElement::Edge3, {2000, 1000, 3000}).Equivalent(edge3));
  EXPECT_FALSE(EdgeRecord(CMeshElement::Edge3, {2000, 1000, 4000}).Equivalent(edge3));
  // Reversing an Edge4 means exchanging both pairs: 2000, 1000, 4000, 3000 has the key 1000, 2000,
  // 3000, 4000. With 3000, 4000 left in place the key would end in 4000, 3000 and the two would
  // differ.
  EXPECT_TRUE(EdgeRecord(CMeshElement::Edge4, {1000, 2000, 3000, 4000})
                .Equivalent(EdgeRecord(CMeshElement::Edge4, {2000, 1000, 4000, 3000})));
  EXPECT_TRUE(log.Messages().empty());

  std::string const unknown0 = "CMeshElement::Type_Inquire_Description:  Unknown element type 0\n";
  struct Case
  {
    CMeshElement::Type type;
    bool linear;
    // Expected errors in logging order. The NoType case gets an extra one from looking up the
    // type's name for the message; the Tri3 case fails twice, first in the linear reduction and
    // then in building the key.
    Texts errors;
  };
  std::vector<Case> const cases = {
    {CMeshElement::NoType, false,
     {unknown0, "INTERNAL ERROR:  CMeshEdge::Create_KeyCMeshEdge:  UnknownCMeshElementType not supported!\n"}},
    {CMeshElement::Tri3, true,
     {"INTERNAL ERROR:  CMeshEdge::Assign_Linear:  Tri3 not supported!\n",
      "INTERNAL ERROR:  CMeshEdge::Create_KeyCMeshEdge:  Tri3 not supported!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    // Has to follow the SCOPED_TRACE line: describing NoType for the trace logs the unknown-type
    // error itself, which would otherwise be counted in the comparison below.
    log.Forget();
    CMeshEdge record = EdgeRecord(c.type, {2000, 1000, 3000});
    // The refused key comes back with dimension 1, not this 2: it is an empty record, not a partly
    // converted copy.
    record.dimension_ = 2;
    bool reversed = true;
    CMeshEdge const key = record.Create_KeyCMeshEdge(&reversed, c.linear);
    EXPECT_EQ(key.type_, CMeshElement::NoType);
    EXPECT_EQ(key.dimension_, 1);
    EXPECT_FALSE(reversed);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
  log.Forget();
  EXPECT_FALSE(EdgeRecord(CMeshElement::Quad4, {1000, 2000}).Inquire_ValidKeyCMeshEdge(false));
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshEdge::Inquire_ValidKeyCMeshEdge:  Quad4 not supported!\n"});
  // Two records without key forms are equivalent after their messages.
  log.Forget();
  // Both sides reduce to the same empty NoType key, one error each, so the comparison comes out
  // true. A true result therefore says nothing about the nodes unless both types have key forms.
  EXPECT_TRUE(EdgeRecord(CMeshElement::Tri3, {1000}).Equivalent(EdgeRecord(CMeshElement::Hex8, {2000})));
  EXPECT_EQ(log.Texts("error").size(), 2u);
}

// Slot order differs from the order along the curve: the third slot of an Edge3 belongs to t =
// 1/2, and the third and fourth slots of an Edge4 to t = 1/3 and 2/3. Mixing them up would bend
// the curve through the wrong points.
TEST(CMeshEdge, EvaluationFollowsTheCurveThroughTheNodes)
{
  MeshChainScene scene;
  // Edge3 a=(0,0,0), m=(1,1,0), b=(2,0,0): the parabola (2t, 4t(1-t), 0).
  MeshVertex* const a = scene.Node(Vector3D(0, 0, 0));
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 0), true);
  MeshVertex* const b = scene.Node(Vector3D(2, 0, 0));
  CMeshEdge const parabola(scene.Chain({a, m, b})[0]);
  ASSERT_EQ(parabola.type_, CMeshElement::Edge3);
  // Edge4 through (0,0,0), (1,1,0), (2,1,0), (3,0,0) at t = 0, 1/3, 2/3, 1: the cubic
  // x = 3t, y = 4.5 t (1 - t).
  MeshVertex* const c = scene.Node(Vector3D(0, 0, 1));
  MeshVertex* const m1 = scene.Node(Vector3D(1, 1, 1), true);
  MeshVertex* const m2 = scene.Node(Vector3D(2, 1, 1), true);
  MeshVertex* const d = scene.Node(Vector3D(3, 0, 1));
  // Built from the last piece, where the parabola uses the first; the direction of the curve still
  // runs from c to d.
  CMeshEdge const cubic(scene.Chain({c, m1, m2, d})[2]);
  ASSERT_EQ(cubic.type_, CMeshElement::Edge4);
  // Values outside 0 to 1 must extrapolate the polynomial without clamping: at t = -0.5 the
  // parabola gives (-1, -3, 0).
  for (double t : {-0.5, 0.0, 0.25, 0.5, 0.8, 1.0, 1.5})
  {
    SCOPED_TRACE(t);
    ExpectNear(parabola.Evaluate(t), Vector3D(2 * t, 4 * t * (1 - t), 0), 1e-12);
    // The tangent is the derivative by t, not a unit vector: at t = 0 it is (2, 4, 0).
    ExpectNear(parabola.Evaluate_Tangent(t), Vector3D(2, 4 - 8 * t, 0), 1e-12);
    ExpectNear(cubic.Evaluate(t), Vector3D(3 * t, 4.5 * t * (1 - t), 1), 1e-12);
    ExpectNear(cubic.Evaluate_Tangent(t), Vector3D(3, 4.5 - 9 * t, 0), 1e-11);
  }
  ExpectNear(cubic.Evaluate(1.0 / 3), Vector3D(1, 1, 1), 1e-12);
  ExpectNear(cubic.Evaluate(2.0 / 3), Vector3D(2, 1, 1), 1e-12);
}

// Length needs the nodes in chain order, not slot order. Taking the slots c, d, m1, m2 as they
// stand would add up 5 + sqrt(22) + sqrt(2), about 11.1, in place of about 8.55.
TEST(CMeshEdge, MeasuresUseTheNodesInChainOrder)
{
  MeshChainScene scene;
  MeshVertex* const c = scene.Node(Vector3D(0, 0, 0));
  MeshVertex* const m1 = scene.Node(Vector3D(1, 2, 0), true);
  MeshVertex* const m2 = scene.Node(Vector3D(2, 2, -1), true);
  MeshVertex* const d = scene.Node(Vector3D(4, 0, 3));
  CMeshEdge const cubic(scene.Chain({c, m1, m2, d})[1]);
  ASSERT_EQ(cubic.type_, CMeshElement::Edge4);
  EntityList<MeshVertex> chain;
  EXPECT_EQ(cubic.Inquire_MeshEdgeVertices(chain), Error::No_errors);
  EXPECT_EQ(Nodes(chain), (std::vector<MeshVertex*>{c, m1, m2, d}));
  // The steps between neighbouring nodes are (1, 2, 0), (1, 0, -1) and (2, -2, 4), with squared
  // lengths 5, 2 and 24.
  double const polyline = std::sqrt(5.0) + std::sqrt(2.0) + std::sqrt(24.0);
  EXPECT_NEAR(cubic.Compute_Length(), polyline, 1e-12);
  // Plain mean of the four nodes, with no weighting by length: x = (0 + 1 + 2 + 4) / 4.
  ExpectNear(cubic.Compute_Centroid(), Vector3D(7.0 / 4, 1, 0.5), 1e-12);
  IntervalVector3D box;
  EXPECT_EQ(cubic.Inquire_ExtentBox(box), Error::No_errors);
  // The first index is the axis, the second picks the low or high end. The box spans the nodes,
  // not the curve: y = 9t(1 - t) reaches 2.25 at t = 1/2, while the box stops at 2. Node
  // coordinates are taken over unchanged, hence the exact comparisons.
  EXPECT_EQ(box[0][0], 0.0);
  EXPECT_EQ(box[0][1], 4.0);
  EXPECT_EQ(box[1][1], 2.0);
  EXPECT_EQ(box[2][0], -1.0);
  EXPECT_EQ(box[2][1], 3.0);
  // The Edge3 length is that of its two straight pieces, not of the curve.
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 5), true);
  CMeshEdge const quadratic(scene.Chain({scene.Node(Vector3D(0, 0, 5)), m, scene.Node(Vector3D(2, 0, 5))})[0]);
  EXPECT_NEAR(quadratic.Compute_Length(), 2 * std::sqrt(2.0), 1e-12);

  // No nodes: not-a-number, after the node-count message for a code without one.
  RecordingErrorHandler log;
  Vector3D const none = CMeshEdge().Compute_Centroid();
  EXPECT_TRUE(std::isnan(none.X()) && std::isnan(none.Y()) && std::isnan(none.Z()));
  EXPECT_TRUE(log.Messages().empty());
  // Type 13 has no node count either, so the centroid is again not-a-number, but unlike NoType it
  // logs an error on the way.
  Vector3D const unknown = EdgeRecord(static_cast<CMeshElement::Type>(13), {}).Compute_Centroid();
  EXPECT_TRUE(std::isnan(unknown.X()) && std::isnan(unknown.Y()) && std::isnan(unknown.Z()));
  EXPECT_EQ(log.Texts("error"), Texts{"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 13\n"});
}

// The change is made on the shared vertices, not in the record: slots 0 and 1 stay plain and the
// interior slots become NonLinear_Edge.
TEST(CMeshEdge, AdjustingVertexTypesMarksTheInteriorNodes)
{
  MeshChainScene scene;
  MeshVertex* const nodes[4] = {scene.Node(Vector3D(0, 0, 0)), scene.Node(Vector3D(3, 0, 0)),
                                scene.Node(Vector3D(1, 0, 0)), scene.Node(Vector3D(2, 0, 0))};
  // Filled slot by slot instead of from a chain, because the vertices are still plain here and
  // marking them is what the call under test does.
  CMeshEdge edge;
  edge.type_ = CMeshElement::Edge4;
  for (int k = 0; k < 4; ++k)
    edge.vertices_[k] = nodes[k];
  RecordingErrorHandler log;
  EXPECT_EQ(edge.Adjust_VertexTypes(scene.string), Error::No_errors);
  MeshVertex::NonLinearType const expected[4] = {MeshVertex::NonLinear_None, MeshVertex::NonLinear_None,
                                                 MeshVertex::NonLinear_Edge, MeshVertex::NonLinear_Edge};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(nodes[k]->Inquire_NonLinearType(), expected[k]) << "slot " << k;
  EXPECT_TRUE(log.Messages().empty());

  // A node of another non-linear type refuses; the slots before it stay adjusted.
  MeshVertex* const face = scene.Node(Vector3D(0, 1, 0));
  ASSERT_EQ(face->Assign_NonLinearType(MeshVertex::NonLinear_Face), Error::No_errors);
  MeshVertex* const middle = scene.Node(Vector3D(0, 2, 0));
  CMeshEdge refused;
  refused.type_ = CMeshElement::Edge4;
  // Slot order decides what has changed when the call stops: middle comes before face and keeps
  // its new type, with nothing rolled back. The 2 and 1 in the message are the values of
  // NonLinear_Face and NonLinear_Edge.
  MeshVertex* const slots[4] = {nodes[0], nodes[1], middle, face};
  for (int k = 0; k < 4; ++k)
    refused.vertices_[k] = slots[k];
  EXPECT_EQ(refused.Adjust_VertexTypes(scene.string), Error::Invalid_specification);
  EXPECT_EQ(middle->Inquire_NonLinearType(), MeshVertex::NonLinear_Edge);
  EXPECT_EQ(face->Inquire_NonLinearType(), MeshVertex::NonLinear_Face);
  EXPECT_EQ(log.Texts("error"), Texts{"MeshVertex::Assign_NonLinearType:  Invalid change from 2 to 1\n"});

  log.Forget();
  CMeshEdge missing = edge;
  // Clears the first interior slot. A missing vertex is reported as a topology error, distinct
  // from the specification error for a vertex that refuses the new type.
  missing.vertices_[2] = nullptr;
  EXPECT_EQ(missing.Adjust_VertexTypes(scene.string), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshEdge::Adjust_VertexTypes:  MeshVertex is NULL!\n"});
}

// A record is one type byte followed by as many vertex entries as that type has nodes. No count
// and no dimension is stored, so the reader depends on the type byte for both.
TEST(CMeshEdge, FileRecordsHoldTheTypeByteAndTheUsedSlots)
{
  MeshChainScene scene;
  MeshVertex* const m = scene.Node(Vector3D(1, 1, 0), true);
  CMeshEdge const written(scene.Chain({scene.Node(Vector3D(0, 0, 0)), m, scene.Node(Vector3D(2, 0, 0))})[0]);
  ASSERT_EQ(written.type_, CMeshElement::Edge3);
  RQTest::RecordingDataStream out;
  {
    // The inner block destroys the writer before the recorded lines are examined.
    NativeFileWriter writer(&out, nullptr, 0);
    EXPECT_EQ(written.Write_Native(&writer), Error::No_errors);
  }
  ASSERT_EQ(out.lines.size(), 4u);
  EXPECT_EQ(out.lines[0], "UInt8 11");
  // Checks the kind of entry and leaves the identifier itself open; rfind with position 0 is a
  // prefix test.
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(out.lines[k].rfind("UID ", 0), 0u) << out.lines[k];

  struct Case
  {
    char const* name;
    std::vector<unsigned> script;
    Error result;
    CMeshElement::Type type; // of the record read, when it succeeds
    Slots slots;
    // Reads attempted, the type byte included. Edge2 stops after 3 and leaves the 99 for whatever
    // follows; the short Edge3 record counts its failed fourth read.
    int reads;
    Texts errors;
  };
  std::vector<Case> const cases = {
    {"Edge4", {12, 7, 8, 9, 10}, Error::No_errors, CMeshElement::Edge4, {7, 8, 9, 10}, 5, {}},
    {"Edge2", {10, 3, 4, 99}, Error::No_errors, CMeshElement::Edge2, {3, 4}, 3, {}},
    // A cell type has more nodes than the four slots: nothing more is read.
    {"Hex27", {83, 1, 2, 3, 4, 5}, Error::Parsing_error, CMeshElement::NoType, {}, 1, {}},
    {"Tri6", {21, 1, 2, 3, 4, 5, 6}, Error::Parsing_error, CMeshElement::NoType, {}, 1, {}},
    {"a code without nodes", {13, 5}, Error::No_errors, static_cast<CMeshElement::Type>(13), {}, 1,
     {"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 13\n"}},
    {"a short record", {11, 5, 6}, Error::Parsing_error, CMeshElement::NoType, {}, 4, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ScriptedStream stream;
    stream.script.assign(c.script.begin(), c.script.end());
    ScriptReader reader(&stream);
    RecordingErrorHandler log;
    // Holds recognisable old contents, so the failing cases can show that the target is left as it
    // was, and the others that it is fully replaced.
    CMeshEdge read = EdgeRecord(CMeshElement::Edge2, {1, 1});
    read.dimension_ = 3;
    EXPECT_EQ(CMeshEdge::Read_Native(&reader, &read), c.result);
    EXPECT_EQ(stream.reads, c.reads);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.result != Error::No_errors)
    {
      // Untouched.
      EXPECT_EQ(read.type_, CMeshElement::Edge2);
      EXPECT_EQ(RQTest::Addresses(read, 2), (Slots{1, 1}));
      continue;
    }
    EXPECT_EQ(read.type_, c.type);
    // The old value 3 must not survive a successful read.
    EXPECT_EQ(read.dimension_, 1);
    EXPECT_EQ(RQTest::Addresses(read, int(c.slots.size())), c.slots);
  }
}
