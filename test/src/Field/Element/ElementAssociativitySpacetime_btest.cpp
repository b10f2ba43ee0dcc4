// The space-time DOF map and its builder: every refused call with its text and without
// an effect (the operations that are not available included), the kinds of the Lagrange
// pentatopes, the face codes, copies, the assignment of a map from a builder (which
// changes nothing when it fails), and the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementAssociativityTestTools.h"
#include "Field/Element/ElementAssociativitySpacetime.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// A builder gathers the DOFs of five kinds, in the order node, edge, area, face, cell, along with
// a rank and one code per face. A map takes all of it over by assignment or construction, and both
// refuse a builder with an unset rank or an unset DOF. The tests fill builders either with one
// whole mapping or kind by kind, then compare dumps and extracted numbers.
typedef ElementAssociativityConstructor<TopoD4, Pentatope> Builder;
typedef ElementAssociativity<TopoD4, Pentatope> Map;
typedef BasisFunctionSpacetimeBase<Pentatope> Basis;

std::string str(int n) { return std::to_string(n); }

// The dump of the map leaves out the rank, so it is added to let the comparisons notice a change
// of it.
std::string stateOf(const Map& map) { return dumpOf(map) + "rank " + str(map.rank()); }

// The counts of the order-5 Lagrange pentatope, which the catalogue does not hold.
const SpacetimeCounts order5(5, 5, 40, 60, 20, 1);

} // namespace

TEST(ElementAssociativitySpacetimeConstructor, EveryCheckRefusesWithItsTextAndChangesNothing)
{
  // All five kinds are present, 5 + 40 + 60 + 20 + 1 = 126, so the check of each kind can be
  // reached with a non-zero count. The basis is passed by address and lives at file scope, so it
  // outlasts the builder.
  Builder b(&order5);
  ASSERT_EQ(b.nDOF(), 126);
  // One entry more than the builder has DOFs: the vector form is refused for being too long by
  // one, the pointer form with 125 for being too short by one.
  const std::vector<int> in(127, 5);
  std::vector<int> out(127, 77);
  std::vector<int> empty;
  const std::string whole = "ndof == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_";
  const std::string traceText = "(canonicalface.trace >= 0) && (canonicalface.trace < Topology::NFace)";
  const std::string signText = "canonicalFace >= 0 && canonicalFace < Topology::NFace";
  const std::string implement = developerMessage("implement");
  // A valid trace, so the calls that use it pass the check of the face and fail at a later step.
  const CanonicalTraceToCell face0(0, 1);
  // Setting the edges of a face checks the trace first, then the size, then raises "implement". A
  // pentatope has 10 edges, so 3 per edge gives 30, not 40, and is refused for its size, while 4
  // per edge passes and reaches the lookup. The face and cell calls are given matching counts, 20
  // and 1, and raise "implement" all the same, so the refusal does not come from a wrong count.
  expectRefusals(b, {
    {"setGlobalMapping short", [&] { b.setGlobalMapping(in.data(), 125); }, assertionText(whole)},
    {"setGlobalMapping long vector", [&] { b.setGlobalMapping(in); }, assertionText(whole)},
    {"getGlobalMapping short", [&] { b.getGlobalMapping(out.data(), 125); }, assertionText(whole)},
    {"getGlobalMapping unset", [&] { b.getGlobalMapping(out.data(), 126); }, assertionText("isSetNodeGlobalMapping_[n]")},
    {"setNodeGlobalMapping", [&] { b.setNodeGlobalMapping(in.data(), 4); }, assertionText("nnode == nNode_")},
    {"setNodeGlobalMapping vector", [&] { b.setNodeGlobalMapping(empty); }, assertionText("(int)node.size() == nNode_")},
    {"getNodeGlobalMapping", [&] { b.getNodeGlobalMapping(out.data(), 6); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping empty vector", [&] { b.getNodeGlobalMapping(empty); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping unset", [&] { b.getNodeGlobalMapping(out.data(), 5); },
     assertionText("isSetNodeGlobalMapping_[n]")},
    {"setEdgeGlobalMapping", [&] { b.setEdgeGlobalMapping(in.data(), 39); },
     assertionText("nedge == nEdge_", "nedge = 39  nEdge_ = 40")},
    {"setEdgeGlobalMapping vector", [&] { b.setEdgeGlobalMapping(in); }, assertionText("(int)edge.size() == nEdge_")},
    {"getEdgeGlobalMapping", [&] { b.getEdgeGlobalMapping(out.data(), 39); },
     assertionText("nedge == nEdge_", " nedge = 39  nEdge_ = 40")},
    {"getEdgeGlobalMapping unset", [&] { b.getEdgeGlobalMapping(out.data(), 40); },
     assertionText("isSetEdgeGlobalMapping_[n]", "n = 0")},
    {"edge of face 5", [&] { b.setEdgeGlobalMapping(std::vector<int>(4, 1), CanonicalTraceToCell(5, 1), 0); },
     assertionText(traceText, "[canonicalface.trace = 5]")},
    {"edge of face -1", [&] { b.setEdgeGlobalMapping(std::vector<int>(4, 1), CanonicalTraceToCell(-1, 1), 0); },
     assertionText(traceText, "[canonicalface.trace = -1]")},
    {"edge of face size", [&] { b.setEdgeGlobalMapping(std::vector<int>(3, 1), face0, 0); },
     assertionText("nsize*(Topology::NEdge) == nEdge_", "[nsize = 3  nEdge_ = 40]")},
    {"edge of face lookup", [&] { b.setEdgeGlobalMapping(std::vector<int>(4, 1), face0, 0); }, implement, true},
    {"setAreaGlobalMapping", [&] { b.setAreaGlobalMapping(in.data(), 59); },
     assertionText("narea == nArea_", "narea = 59  nArea_ = 60")},
    {"setAreaGlobalMapping vector", [&] { b.setAreaGlobalMapping(empty); }, assertionText("(int)area.size() == nArea_")},
    {"getAreaGlobalMapping", [&] { b.getAreaGlobalMapping(out.data(), 61); },
     assertionText("narea == nArea_", " narea = 61  nArea_ = 60")},
    {"getAreaGlobalMapping unset", [&] { b.getAreaGlobalMapping(out.data(), 60); },
     assertionText("isSetAreaGlobalMapping_[n]", "n = 0")},
    {"area of face", [&] { b.setAreaGlobalMapping(std::vector<int>(6, 1), face0, 0); }, implement, true},
    {"setFaceGlobalMapping", [&] { b.setFaceGlobalMapping(in.data(), 20); }, implement, true},
    {"setFaceGlobalMapping of a face", [&] { b.setFaceGlobalMapping(in.data(), 4, face0); }, implement, true},
    {"setFaceGlobalMapping vector", [&] { b.setFaceGlobalMapping(std::vector<int>(20, 1)); }, implement, true},
    {"getFaceGlobalMapping", [&] { b.getFaceGlobalMapping(out.data(), 20); }, implement, true},
    {"setCellGlobalMapping", [&] { b.setCellGlobalMapping(in.data(), 1); }, implement, true},
    {"setCellGlobalMapping vector", [&] { b.setCellGlobalMapping(std::vector<int>(1, 1)); }, implement, true},
    {"getCellGlobalMapping", [&] { b.getCellGlobalMapping(out.data(), 1); }, implement, true},
    {"rank", [&] { b.rank(); }, assertionText("isSetRank_")},
    {"nodeGlobal", [&] { b.nodeGlobal(0); }, assertionText("isSetNodeGlobalMapping_[n]", "n = 0")},
    {"edgeGlobal", [&] { b.edgeGlobal(39); }, assertionText("isSetEdgeGlobalMapping_[n]", "n = 39")},
    {"areaGlobal", [&] { b.areaGlobal(7); }, assertionText("isSetAreaGlobalMapping_[n]", "n = 7")},
    {"faceGlobal", [&] { b.faceGlobal(19); }, assertionText("isSetFaceGlobalMapping_[n]", "n = 19")},
    {"cellGlobal", [&] { b.cellGlobal(0); }, assertionText("isSetCellGlobalMapping_[n]", "n = 0")},
    {"setFaceSign 5", [&] { b.setFaceSign(-1, 5); }, assertionText(signText)},
    {"setFaceSign -1", [&] { b.setFaceSign(-1, -1); }, assertionText(signText)}});
  // The runner watches the builder alone, so the output buffer is checked here. It was also passed
  // with correct counts to getters of unset lists, which must refuse before the first write.
  EXPECT_EQ(out, std::vector<int>(127, 77));
  // The vector getter must not resize its argument to fit; an empty vector is refused and stays
  // empty.
  EXPECT_TRUE(empty.empty());
}

TEST(ElementAssociativitySpacetimeConstructor, KindsOfTheLagrangePentatopes)
{
  // A default builder has order -1, no DOFs and face codes of 1. Its dump has no list lines, since
  // a kind with a count of 0 is left out.
  const Builder empty;
  EXPECT_EQ(dumpOf(empty), "ElementAssociativitySpacetime<>: order_ = -1  nNode_ = 0  nEdge_ = 0  nArea_ = 0"
                           "  nFace_ = 0  nCell_ = 0  faceSign_ = 1 1 1 1 1\n rank_ = -1\n");
  // A null pointer is fine with a count of 0, which matches the empty builder. The call runs on a
  // temporary copy because the builder is const.
  Builder(empty).setGlobalMapping(nullptr, 0);

  Builder p1(Basis::LagrangeP1);
  EXPECT_EQ(dumpOf(p1), "ElementAssociativitySpacetime<>: order_ = 1  nNode_ = 5  nEdge_ = 0  nArea_ = 0"
                        "  nFace_ = 0  nCell_ = 0  faceSign_ = 1 1 1 1 1\n rank_ = -1\n"
                        "nodeList = -1 -1 -1 -1 -1\nisSetNodeGlobalMapping = 0 0 0 0 0\n");
  // The numbers are out of order on purpose, so a getter that returned local indices or sorted
  // values would fail.
  p1.setGlobalMapping(std::vector<int>{4, 0, 3, 1, 2});
  std::vector<int> all(5);
  p1.getGlobalMapping(all.data(), 5);
  EXPECT_EQ(all, (std::vector<int>{4, 0, 3, 1, 2}));

  // Order 3: 5 node, 20 edge and 10 area DOFs.
  Builder p3(Basis::LagrangeP3);
  ASSERT_EQ(p3.nDOF(), 35);
  // Each DOF number equals its local index, so the extracted lists show where each kind starts:
  // nodes at 0, edges at 5, areas at 5 + 20 = 25. The last area is therefore 25 + 9 = 34.
  p3.setGlobalMapping(numbers(35, 0));
  std::vector<int> node(5), edge(20), area(10);
  p3.getNodeGlobalMapping(node);
  p3.getEdgeGlobalMapping(edge.data(), 20);
  p3.getAreaGlobalMapping(area.data(), 10);
  EXPECT_EQ(node, numbers(5, 0));
  EXPECT_EQ(edge, numbers(20, 5));
  EXPECT_EQ(area, numbers(10, 25));
  EXPECT_EQ(p3.areaGlobal(9), 34);

  // Kind by kind, a second setting winning.
  p3.resize(Basis::LagrangeP3);
  // The areas are set before the nodes and edges: the kinds may come in any order, and the whole
  // mapping still reads them as node, edge, area.
  p3.setAreaGlobalMapping(numbers(10, 90).data(), 10);
  p3.setAreaGlobalMapping(numbers(10, 80));
  p3.setNodeGlobalMapping(numbers(5, 50).data(), 5);
  p3.setEdgeGlobalMapping(numbers(20, 60));
  std::vector<int> whole(35);
  p3.getGlobalMapping(whole.data(), 35);
  // The expected mapping is 50 to 54, 60 to 79 and 80 to 89, together 35 numbers. The areas from
  // 90 on were overwritten by the second call.
  std::vector<int> expected = numbers(5, 50);
  for (const auto& part : {numbers(20, 60), numbers(10, 80)})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(whole, expected);

  const Builder p4(Basis::LagrangeP4);
  EXPECT_EQ(p4.nDOF(), 70);
  EXPECT_EQ(p4.nFace(), 5);
  EXPECT_EQ(p4.nCell(), 0);
  // The whole mapping is what fills the 5 face DOFs here, as the setter for faces alone raises.
  // The check is simply that the call does not raise.
  Builder(p4).setGlobalMapping(numbers(70, 0));
}

TEST(ElementAssociativitySpacetimeConstructor, ResizeFaceCodesCopies)
{
  Builder b(Basis::LagrangeP2);
  // Taken before anything is set, as the reference for the state that a later resize has to
  // restore.
  const std::string sized = dumpOf(b);
  b.setRank(3);
  b.setGlobalMapping(numbers(15, 10));
  // The sign comes first and the face second, so this changes the last of the five entries.
  b.setFaceSign(-1, 4);
  EXPECT_EQ(b.faceSign(), (Int5{1, 1, 1, 1, -1}));
  // The accessor of a non-const builder gives write access to the stored codes, so a value other
  // than 1 or -1 can be put in directly. The dump below shows the -7.
  b.faceSign()[0] = -7;
  // The indent of 2 applies to the header and is doubled for the lists, while the rank line keeps
  // its single space whatever the indent.
  EXPECT_EQ(dumpOf(b, 2), "  ElementAssociativitySpacetime<>: order_ = 2  nNode_ = 5  nEdge_ = 10  nArea_ = 0"
                          "  nFace_ = 0  nCell_ = 0  faceSign_ = -7 1 1 1 -1\n rank_ = 3\n"
                          "    nodeList = 10 11 12 13 14\n    isSetNodeGlobalMapping = 1 1 1 1 1\n"
                          "    edgeList = 15 16 17 18 19 20 21 22 23 24\n"
                          "    isSetEdgeGlobalMapping = 1 1 1 1 1 1 1 1 1 1\n");

  // A copy keeps entries, flags, rank and codes when its source is resized.
  const std::string filled = dumpOf(b);
  Builder copy(b);
  Builder assigned;
  assigned = b;
  // The basis is the one the builder already has, and the resize still has to clear entries,
  // flags, rank and face codes. Storage shared with either copy would show up as a change in the
  // two dumps checked next.
  b.resize(Basis::LagrangeP2);
  EXPECT_EQ(dumpOf(b), sized);
  EXPECT_VARN_TEXT(b.rank(), AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(dumpOf(copy), filled);
  EXPECT_EQ(dumpOf(assigned), filled);
  EXPECT_EQ(copy.rank(), 3);
  Builder& self = copy;
  copy = self;
  EXPECT_EQ(dumpOf(copy), filled);

  // Assignment brings the source's flags along.
  Builder c(Basis::LagrangeP2);
  c.setNodeGlobalMapping(numbers(5, 0));
  Builder d(Basis::LagrangeP2);
  d.setEdgeGlobalMapping(numbers(10, 30));
  // The target has its edges set and the source its nodes. Afterwards the edge flags must be 0
  // again; merging the flags would leave stale edge DOFs that count as set.
  d = c;
  EXPECT_EQ(dumpOf(d), dumpOf(c));
}

TEST(ElementAssociativitySpacetime, EmptyAndShapedMaps)
{
  const Map empty;
  // A map without a rank answers -1, where a builder would raise.
  EXPECT_EQ(empty.rank(), -1);
  EXPECT_EQ(empty.order(), -1);
  EXPECT_EQ(empty.nDOF(), 0);
  empty.getGlobalMapping(nullptr, 0);
  EXPECT_EQ(dumpOf(empty), "ElementAssociativity<TopoD4>: order_ = -1  nNode_ = 0  nEdge_ = 0  nArea_ = 0  nCell_ = 0"
                           "  faceSign_ = 1 1 1 1 1\n");
  EXPECT_EQ(stateOf(Map(empty)), stateOf(empty));

  // A map built from a basis has the shape but no numbers, so its entries read -1 until a builder
  // is assigned.
  const Map p1(Basis::LagrangeP1);
  EXPECT_EQ(p1.nDOF(), 5);
  EXPECT_EQ(p1.rank(), -1);
  EXPECT_EQ(dumpOf(p1), "ElementAssociativity<TopoD4>: order_ = 1  nNode_ = 5  nEdge_ = 0  nArea_ = 0  nCell_ = 0"
                        "  faceSign_ = 1 1 1 1 1\nnodeList = -1 -1 -1 -1 -1\n");

  // Order 5: local DOFs 0-4 nodes, 5-44 edges, 45-104 areas, 105-124 faces, 125 the cell.
  Builder b(&order5);
  // The rank is needed for the construction of the map below, which refuses a builder without one.
  b.setRank(1);
  // Numbers equal to local indices make each accessor reveal its offset: face 19 is 105 + 19 =
  // 124, and the cell follows at 125.
  b.setGlobalMapping(numbers(126, 0));
  const Map p5(b);
  EXPECT_EQ(p5.nNode(), 5);
  EXPECT_EQ(p5.nEdge(), 40);
  EXPECT_EQ(p5.nArea(), 60);
  EXPECT_EQ(p5.nFace(), 20);
  EXPECT_EQ(p5.nCell(), 1);
  EXPECT_EQ(p5.nDOF(), 126);
  EXPECT_EQ(p5.nodeGlobal(4), 4);
  EXPECT_EQ(p5.edgeGlobal(0), 5);
  EXPECT_EQ(p5.areaGlobal(0), 45);
  EXPECT_EQ(p5.faceGlobal(0), 105);
  EXPECT_EQ(p5.faceGlobal(19), 124);
  EXPECT_EQ(p5.cellGlobal(0), 125);
  std::vector<int> all(126);
  p5.getGlobalMapping(all.data(), 126);
  EXPECT_EQ(all, numbers(126, 0));
}

TEST(ElementAssociativitySpacetime, AssignedFromACompleteBuilderOnly)
{
  Builder b(Basis::LagrangeP4);
  b.setRank(9);
  b.setGlobalMapping(numbers(70, 1000));
  // A code of -12 shows that the setter takes more than 1 and -1, and that the map receives it
  // unchanged.
  b.setFaceSign(-12, 2);
  Map map;
  map = b;
  EXPECT_EQ(map.rank(), 9);
  EXPECT_EQ(map.order(), 4);
  EXPECT_EQ(map.faceSign(), (Int5{1, 1, -12, 1, 1}));
  // The faces follow 5 + 30 + 30 = 65 other DOFs, so face 4 has local index 69 and the number
  // 1069.
  EXPECT_EQ(map.faceGlobal(4), 1069);

  // An unset rank, or the unset faces of a builder filled kind by kind: refused, and the
  // map keeps every member.
  const std::string before = stateOf(map);
  // This builder has order 1 and the map order 4, so taking over the shape before the check of the
  // rank would change the state.
  Builder noRank(Basis::LagrangeP1);
  noRank.setGlobalMapping(numbers(5, 0));
  EXPECT_VARN_TEXT(map = noRank, AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(stateOf(map), before);
  Builder noFace(Basis::LagrangeP4);
  // A P4 builder cannot be completed kind by kind, since the setter for faces raises. It needs the
  // whole mapping, and without it the assignment stops at the first face, n = 0.
  noFace.setRank(0);
  noFace.setNodeGlobalMapping(numbers(5, 0));
  noFace.setEdgeGlobalMapping(numbers(30, 0));
  noFace.setAreaGlobalMapping(numbers(30, 0));
  EXPECT_VARN_TEXT(map = noFace, AssertionException, assertionText("isSetFaceGlobalMapping_[n]", "n = 0"));
  EXPECT_EQ(stateOf(map), before);
  // Construction runs the same checks as assignment. The braces matter: with parentheses, the
  // statement could be parsed as the declaration of a new variable named noFace.
  EXPECT_VARN_TEXT(Map{noFace}, AssertionException, assertionText("isSetFaceGlobalMapping_[n]", "n = 0"));

  // Copies are deep; a copy of a default map has no lists and signs +1.
  Map copy;
  {
    Map source(map);
    copy = source;
    // The source is first given another shape and then destroyed at the end of the block. The copy
    // has to outlive both, so it must own its lists.
    source = Map(Basis::LagrangeP1);
  }
  EXPECT_EQ(stateOf(copy), before);
  Map& self = copy;
  copy = self;
  EXPECT_EQ(stateOf(copy), before);
  // Assigning a default map has to drop the 70 DOFs and also put the code -12 back to 1.
  copy = Map();
  EXPECT_EQ(copy.nDOF(), 0);
  EXPECT_EQ(copy.faceSign(), (Int5{1, 1, 1, 1, 1}));
}

TEST(ElementAssociativitySpacetime, ExtractionsCheckTheirCountBeforeWriting)
{
  Builder b(Basis::LagrangeP4);
  b.setRank(0);
  b.setGlobalMapping(numbers(70, 0));
  const Map map(b);
  // One entry more than the map has DOFs, so even the count of 71 stays within the buffer.
  std::vector<int> out(71, 77), empty;
  // The map offers extraction of faces and cells, unlike the builder, so these cases expect the
  // text of a count check. P4 has no cell DOF, which makes a count of 1 wrong.
  expectRefusals(map, {
    {"getGlobalMapping", [&] { map.getGlobalMapping(out.data(), 71); },
     assertionText("ndof == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_")},
    {"getNodeGlobalMapping", [&] { map.getNodeGlobalMapping(out.data(), 4); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping vector", [&] { map.getNodeGlobalMapping(empty); }, assertionText("nnode == nNode_")},
    {"getEdgeGlobalMapping", [&] { map.getEdgeGlobalMapping(out.data(), 29); },
     assertionText("nedge == nEdge_", " nedge = 29  nEdge_ = 30")},
    {"getAreaGlobalMapping", [&] { map.getAreaGlobalMapping(out.data(), 31); },
     assertionText("narea == nArea_", " narea = 31  nArea_ = 30")},
    {"getFaceGlobalMapping", [&] { map.getFaceGlobalMapping(out.data(), 4); },
     assertionText("nface == nFace_", " nface = 4  nFace_ = 5")},
    {"getCellGlobalMapping", [&] { map.getCellGlobalMapping(out.data(), 1); }, assertionText("ncell == nCell_")}});
  EXPECT_EQ(out, std::vector<int>(71, 77));
  EXPECT_TRUE(empty.empty());

  std::vector<int> area(30), face(5);
  // With matching counts the lists come out at their offsets: areas from 5 + 30 = 35, faces from
  // 35 + 30 = 65.
  map.getAreaGlobalMapping(area.data(), 30);
  map.getFaceGlobalMapping(face.data(), 5);
  // No cell DOF exists, so a count of 0 matches and nothing is written through the null pointer.
  map.getCellGlobalMapping(nullptr, 0);
  EXPECT_EQ(area, numbers(30, 35));
  EXPECT_EQ(face, numbers(5, 65));

  // The face list has its line; the header has no face count.
  EXPECT_EQ(dumpOf(map, 3),
            "   ElementAssociativity<TopoD4>: order_ = 4  nNode_ = 5  nEdge_ = 30  nArea_ = 30  nCell_ = 0"
            "  faceSign_ = 1 1 1 1 1\n"
            "      nodeList = 0 1 2 3 4\n"
            "      edgeList = 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34\n"
            "      areaList = 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64\n"
            "      faceList = 65 66 67 68 69\n");
}
