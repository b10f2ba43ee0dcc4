// Node and line DOF maps and their builders: every refused call with its text and
// without an effect, construction from a hierarchical order, the node and interior
// DOFs, the normal signs of nodes, copies, the assignment of a map from a builder (which
// changes nothing when it fails), and the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementAssociativityTestTools.h"
#include "Field/Element/ElementAssociativityLine.h"
#include "Field/Element/ElementAssociativityNode.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Each test follows the same path: a builder gathers the rank, the DOF numbers and, for a node,
// the normal signs through checked setters, and a map then takes them over in one assignment. The
// builder keeps flags for what has been set and refuses to hand out a value that is still unset.
typedef ElementAssociativityConstructor<TopoD0, Node> NodeBuilder;
typedef ElementAssociativity<TopoD0, Node> NodeMap;
typedef ElementAssociativityConstructor<TopoD1, Line> LineBuilder;
typedef ElementAssociativity<TopoD1, Line> LineMap;

std::string str(int n) { return std::to_string(n); }

// The dump of a map does not print its rank, so the rank is appended here. Without it, a failed
// assignment that had changed just the rank would still compare as unchanged.
template<class Map>
std::string stateOf(const Map& map) { return dumpOf(map) + "rank " + str(map.rank()); }

// Neither normal sign shows in the dump of a node map, so both are added before two states are
// compared.
std::string nodeStateOf(const NodeMap& map)
{
  return stateOf(map) + " signs " + str(map.normalSignL()) + " " + str(map.normalSignR());
}

} // namespace

TEST(ElementAssociativityNode, EveryCheckRefusesWithItsTextAndChangesNothing)
{
  // Nothing is ever set on this builder, so the cases with a valid count get as far as the check
  // of the set flag.
  NodeBuilder b;
  const NodeMap map;
  // The table runner compares dumps of the object and knows nothing of output buffers. The value
  // 77 marks this one, so that a refused getter that wrote before its check is noticed at the end.
  int in[2] = {5, 5}, out[2] = {77, 77};
  std::vector<int> two(2, 5), none;
  // The cases named "count first" pass a count of 2 to a builder with no DOF, so two checks could
  // fail. The expected text fixes which comes first: the count, then the flag.
  expectRefusals(b, {
    {"builder from order 1", [&] { NodeBuilder{1}; }, assertionText("order == 0")},
    {"rank", [&] { b.rank(); }, assertionText("isSetRank_")},
    {"setNormalSignL 0", [&] { b.setNormalSignL(0); }, assertionText("abs(sgn)==1")},
    {"setNormalSignR 2", [&] { b.setNormalSignR(2); }, assertionText("abs(sgn)==1")},
    {"setNormalSignR -3", [&] { b.setNormalSignR(-3); }, assertionText("abs(sgn)==1")},
    {"setNodeGlobalMapping", [&] { b.setNodeGlobalMapping(in, 2); }, assertionText("nnode == 1")},
    {"setNodeGlobalMapping vector", [&] { b.setNodeGlobalMapping(none); }, assertionText("(int)node.size() == 1")},
    {"setGlobalMapping", [&] { b.setGlobalMapping(in, 0); }, assertionText("ndof == 1")},
    {"setGlobalMapping vector", [&] { b.setGlobalMapping(two); }, assertionText("ndof == 1")},
    {"nodeGlobal", [&] { b.nodeGlobal(0); }, assertionText("isSetNodeGlobalMapping_")},
    {"getNodeGlobalMapping count first", [&] { b.getNodeGlobalMapping(out, 2); }, assertionText("nnode == 1")},
    {"getNodeGlobalMapping unset", [&] { b.getNodeGlobalMapping(out, 1); }, assertionText("isSetNodeGlobalMapping_")},
    {"getGlobalMapping count first", [&] { b.getGlobalMapping(out, 2); }, assertionText("ndof == 1")},
    {"getGlobalMapping unset", [&] { b.getGlobalMapping(out, 1); }, assertionText("isSetNodeGlobalMapping_")}});
  // The pointer and the vector form of the node extraction carry different check texts, nnode and
  // node.size(), so each case also shows which overload raised.
  expectRefusals(map, {
    {"map from order -1", [&] { NodeMap{-1}; }, assertionText("order == 0")},
    {"getNodeGlobalMapping", [&] { map.getNodeGlobalMapping(out, 2); }, assertionText("nnode == 1")},
    {"getNodeGlobalMapping vector", [&] { map.getNodeGlobalMapping(two); }, assertionText("(int)node.size() == 1")},
    {"getGlobalMapping", [&] { map.getGlobalMapping(out, 0); }, assertionText("ndof == 1")}});
  EXPECT_EQ(out[0], 77);
  // The vector served as the target of a refused extraction from the map, so it must still hold
  // its two fives.
  EXPECT_EQ(two, std::vector<int>(2, 5));
}

TEST(ElementAssociativityNode, BuilderToMap)
{
  NodeBuilder b(0);
  b.setRank(2);
  b.setNodeGlobalMapping(std::vector<int>{7});
  // The map gets its shape from the basis here; the DOF and the rank arrive with the assignment
  // below.
  NodeMap map(BasisFunctionNodeBase::singleton());
  map = b;
  EXPECT_EQ(map.rank(), 2);
  // The signs are optional: the builder was given a rank and a DOF but no sign, and the assignment
  // still succeeds. An unset sign reads as 0, a value that the setter itself refuses.
  EXPECT_EQ(map.normalSignL(), 0);
  EXPECT_EQ(map.normalSignR(), 0);
  // The start values, -9 here and 0 in the vector, differ from the expected 7, so an extraction
  // that writes nothing fails the test.
  int node = -9;
  std::vector<int> one(1);
  map.getNodeGlobalMapping(&node, 1);
  map.getNodeGlobalMapping(one);
  EXPECT_EQ(node, 7);
  EXPECT_EQ(one[0], 7);

  // The last DOF given wins, in every form; the signs are copied as set.
  const int eight = 8;
  // The single DOF goes 7, 8, 9, 8 through the three calls. Since 9 lies between the two eights,
  // reading 8 afterwards needs the last call to have taken effect.
  b.setGlobalMapping(&eight, 1);
  b.setGlobalMapping(std::vector<int>{9});
  b.setNodeGlobalMapping(&eight, 1);
  b.setNormalSignL(-1);
  b.setNormalSignR(1);
  b.getGlobalMapping(&node, 1);
  EXPECT_EQ(node, 8);
  // The index 3 still gives the one DOF of the node; it does not select an entry.
  EXPECT_EQ(b.nodeGlobal(3), 8);
  map = b;
  map.getGlobalMapping(&node, 1);
  EXPECT_EQ(node, 8);
  EXPECT_EQ(map.normalSignL(), -1);
  EXPECT_EQ(map.normalSignR(), 1);

  // A rank without a DOF, or a DOF without a rank: refused, the map as it was.
  const std::string before = nodeStateOf(map);
  NodeBuilder noDOF;
  noDOF.setRank(5);
  // The rank 5 and the sign 1 differ from the 2 and -1 held by the map, so an assignment that
  // copied them before finding the DOF missing would show in the state.
  noDOF.setNormalSignL(1);
  EXPECT_VARN_TEXT(map = noDOF, AssertionException, assertionText("isSetNodeGlobalMapping_"));
  EXPECT_EQ(nodeStateOf(map), before);
  NodeBuilder noRank;
  noRank.setGlobalMapping(std::vector<int>{3});
  EXPECT_VARN_TEXT(map = noRank, AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(nodeStateOf(map), before);

  // Copies; resize returns the builder to its first state.
  NodeMap copy(map);
  // Going through a reference gives a self-assignment without the warning that compilers may raise
  // for the plain form.
  NodeMap& self = copy;
  copy = self;
  EXPECT_EQ(nodeStateOf(copy), before);
  const std::string first = dumpOf(NodeBuilder());
  // The builder holds a rank, a DOF and both signs at this point, and the resize has to clear each
  // of them even though the shape stays the same.
  b.resize(BasisFunctionNodeBase::singleton());
  EXPECT_EQ(dumpOf(b), first);
  EXPECT_EQ(b.normalSignL(), 0);
  EXPECT_VARN_TEXT(b.rank(), AssertionException, assertionText("isSetRank_"));
}

TEST(ElementAssociativityNode, Dumps)
{
  NodeBuilder b;
  // The dump has to work on an incomplete builder: the unset rank prints as -1, whereas calling
  // rank() would raise.
  EXPECT_EQ(dumpOf(b), "ElementAssociativityConstructor<TopoD0, Node>: order = 0  nNode = 1\n"
                       "rank = -1\nnodeList = -1 \nnormalSign = 0 \nisSetNodeGlobalMapping = 0 \n");
  b.setRank(4);
  b.setGlobalMapping(std::vector<int>{12});
  b.setNormalSignL(-1);
  b.setNormalSignR(1);
  // An indent of 2 moves the header by 2 and the lines below it by 4. The signs are -1 and 1, and
  // the one sign printed is the left one.
  EXPECT_EQ(dumpOf(b, 2), "  ElementAssociativityConstructor<TopoD0, Node>: order = 0  nNode = 1\n"
                          "    rank = 4\n    nodeList = 12 \n    normalSign = -1 \n    isSetNodeGlobalMapping = 1 \n");
  NodeMap map;
  EXPECT_EQ(dumpOf(map), "ElementAssociativity<TopoD0>: order_ = 0  nNode_ = 1\nnodeList = -1 \n");
  map = b;
  EXPECT_EQ(dumpOf(map, 1), " ElementAssociativity<TopoD0>: order_ = 0  nNode_ = 1\n  nodeList = 12 \n");
}

TEST(ElementAssociativityLine, EveryCheckRefusesWithItsTextAndChangesNothing)
{
  // Order 3 has two node and two interior DOFs, 4 in total, so counts of 3 and 5 miss the whole
  // mapping by one on either side.
  LineBuilder b(3);
  const std::vector<int> in(5, 5);
  std::vector<int> out(5, 77), three(3, 1), none;
  // The cell calls expect texts about nedge because the interior of a line is addressed both as
  // edge and as cell. The "unset" cases pass the right count, which lets them reach the flags. The
  // cases marked true expect a DeveloperException, not an AssertionException.
  expectRefusals(b, {
    {"builder from order 0", [&] { LineBuilder{0}; }, developerMessage("Unknown Hierarchical basis function order: 0"), true},
    {"builder from order 5", [&] { LineBuilder{5}; }, developerMessage("Unknown Hierarchical basis function order: 5"), true},
    {"setGlobalMapping", [&] { b.setGlobalMapping(in.data(), 3); }, assertionText("ndof == nNode_ + nEdge_")},
    {"setGlobalMapping vector", [&] { b.setGlobalMapping(in); }, assertionText("ndof == nNode_ + nEdge_")},
    {"getGlobalMapping", [&] { b.getGlobalMapping(out.data(), 5); }, assertionText("ndof == nNode_ + nEdge_")},
    {"getGlobalMapping unset", [&] { b.getGlobalMapping(out.data(), 4); },
     assertionText("isSetNodeGlobalMapping_[n]", "n = 0")},
    {"setNodeGlobalMapping", [&] { b.setNodeGlobalMapping(in.data(), 3); }, assertionText("nnode == nNode_")},
    {"setNodeGlobalMapping vector", [&] { b.setNodeGlobalMapping(three); }, assertionText("(int)node.size() == nNode_")},
    {"getNodeGlobalMapping", [&] { b.getNodeGlobalMapping(out.data(), 1); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping unset", [&] { b.getNodeGlobalMapping(out.data(), 2); },
     assertionText("isSetNodeGlobalMapping_[n]")},
    {"setEdgeGlobalMapping", [&] { b.setEdgeGlobalMapping(in.data(), 1); },
     assertionText("nedge == nEdge_", "nedge = 1  nEdge_ = 2")},
    {"setEdgeGlobalMapping vector", [&] { b.setEdgeGlobalMapping(three); },
     assertionText("(int)edge.size() == nEdge_", "edge.size() = 3, nEdge_ = 2\n")},
    {"getEdgeGlobalMapping", [&] { b.getEdgeGlobalMapping(out.data(), 3); }, assertionText("nedge == nEdge_")},
    {"getEdgeGlobalMapping unset", [&] { b.getEdgeGlobalMapping(out.data(), 2); },
     assertionText("isSetEdgeGlobalMapping_[n]")},
    {"setCellGlobalMapping", [&] { b.setCellGlobalMapping(in.data(), 3); },
     assertionText("nedge == nEdge_", "nedge = 3  nEdge_ = 2")},
    {"setCellGlobalMapping vector", [&] { b.setCellGlobalMapping(none); },
     assertionText("(int)edge.size() == nEdge_", "edge.size() = 0, nEdge_ = 2\n")},
    {"getCellGlobalMapping", [&] { b.getCellGlobalMapping(out.data(), 1); }, assertionText("nedge == nEdge_")},
    {"rank", [&] { b.rank(); }, assertionText("isSetRank_")},
    {"nodeGlobal", [&] { b.nodeGlobal(1); }, assertionText("isSetNodeGlobalMapping_[n]")},
    {"edgeGlobal", [&] { b.edgeGlobal(1); }, assertionText("isSetEdgeGlobalMapping_[n]")}});

  b.setRank(0);
  b.setGlobalMapping(numbers(4, 20));
  // A map is filled by assigning a builder to it, which a const object does not allow, so the
  // lambda fills a local map and returns it.
  const LineMap map = [&] { LineMap m; m = b; return m; }();
  // The texts are compared exactly, and those of the map differ from those of the builder: here a
  // comma separates the counts and a line break ends the message.
  expectRefusals(map, {
    {"map from order 0", [&] { LineMap{0}; }, developerMessage("Unknown Hierarchical basis function order: 0"), true},
    {"map from order 7", [&] { LineMap{7}; }, developerMessage("Unknown Hierarchical basis function order: 7"), true},
    {"getGlobalMapping", [&] { map.getGlobalMapping(out.data(), 3); }, assertionText("ndof == nNode_ + nEdge_")},
    {"getNodeGlobalMapping vector", [&] { map.getNodeGlobalMapping(three); }, assertionText("(int)node.size() == nNode_")},
    {"getEdgeGlobalMapping", [&] { map.getEdgeGlobalMapping(out.data(), 3); },
     assertionText("nedge == nEdge_", "nedge = 3, nEdge_ = 2\n")},
    {"getEdgeGlobalMapping vector", [&] { map.getEdgeGlobalMapping(none); },
     assertionText("(int)edge.size() == nEdge_", "edge.size() = 0, nEdge_ = 2\n")}});
  EXPECT_EQ(out, std::vector<int>(5, 77));
  EXPECT_EQ(three, std::vector<int>(3, 1));

  // The pointer form of the node extraction says what it was given before it refuses.
  testing::internal::CaptureStdout();
  // The counts go to standard output, not into the exception, so the stream has to be captured
  // around the call.
  EXPECT_VARN_TEXT(map.getNodeGlobalMapping(out.data(), 3), AssertionException, assertionText("nnode == nNode_"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "nnode = 3, nNode_ = 2\n");
  // The vector form prints nothing before it refuses, which the empty capture confirms.
  testing::internal::CaptureStdout();
  EXPECT_VARN_TEXT(map.getNodeGlobalMapping(three), AssertionException, assertionText("(int)node.size() == nNode_"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(out, std::vector<int>(5, 77));
}

TEST(ElementAssociativityLine, ShapesFromAnOrderOrABasis)
{
  // These are the accepted orders; the refusal tables above cover 0 and 5 on either side. Order p
  // gives 2 node and p - 1 interior DOFs, so order 4 has 2 + 3 = 5.
  for (int order = 1; order <= 4; order++)
  {
    const LineMap map(order);
    const LineBuilder b(order);
    for (int nDOF : {map.nNode() + map.nEdge(), b.nDOF()})
      EXPECT_EQ(nDOF, order + 1);
    EXPECT_EQ(map.rank(), -1);
    EXPECT_EQ(map.order(), order);
    EXPECT_EQ(map.nNode(), 2);
    EXPECT_EQ(map.nEdge(), order - 1);
    EXPECT_EQ(b.order(), order);
    EXPECT_EQ(b.nNode(), 2);
    EXPECT_EQ(b.nEdge(), order - 1);
    std::vector<int> whole(order + 1);
    // A map that has a shape but no DOFs may still be read, unlike a builder, whose flags would
    // refuse it. The call just has to return without raising.
    map.getGlobalMapping(whole.data(), order + 1);
  }
  LineBuilder linear(1);
  linear.setRank(1);
  // With order 1 there is no interior DOF, so the two nodes and the rank already complete the
  // builder.
  linear.setNodeGlobalMapping(std::vector<int>{3, 8});
  LineMap map(1);
  map = linear;
  EXPECT_EQ(dumpOf(map), "ElementAssociativity<TopoD1>: order_ = 1  nNode_ = 2  nEdge_ = 0\nnodeList = 3 8 \n");

  // A Legendre line has no node DOF: a node count of 0 is accepted and writes nothing.
  LineBuilder legendre;
  // A default builder gets its shape from the resize, which must come before the setters because
  // they check their counts against it.
  legendre.resize(BasisFunctionLineBase::LegendreP2);
  legendre.setRank(0);
  legendre.setCellGlobalMapping(std::vector<int>{4, 5, 6});
  // The map still has the shape of the linear line, two nodes and no interior DOF. The assignment
  // replaces the shape together with the numbers.
  map = legendre;
  EXPECT_EQ(map.nNode(), 0);
  EXPECT_EQ(map.nEdge(), 3);
  map.getNodeGlobalMapping(nullptr, 0);
  EXPECT_EQ(dumpOf(map, 1), " ElementAssociativity<TopoD1>: order_ = 2  nNode_ = 0  nEdge_ = 3\n  edgeList = 4 5 6 \n");
  const LineMap shaped(BasisFunctionLineBase::LegendreP2);
  EXPECT_EQ(shaped.nNode(), 0);
  EXPECT_EQ(shaped.nEdge(), 3);
}

TEST(ElementAssociativityLine, BuilderToMap)
{
  // Order 3: a, b, c, d are the two node DOFs, then the two interior ones.
  LineBuilder b(3);
  b.setRank(6);
  b.setGlobalMapping(std::vector<int>{11, 12, 13, 14});
  std::vector<int> node(2), edge(2), cell(2), whole(4);
  b.getNodeGlobalMapping(node.data(), 2);
  b.getEdgeGlobalMapping(edge.data(), 2);
  b.getCellGlobalMapping(cell.data(), 2);
  b.getGlobalMapping(whole.data(), 4);
  EXPECT_EQ(node, (std::vector<int>{11, 12}));
  EXPECT_EQ(edge, (std::vector<int>{13, 14}));
  // Edge and cell extraction read the same interior DOFs, 13 and 14.
  EXPECT_EQ(cell, edge);
  EXPECT_EQ(whole, (std::vector<int>{11, 12, 13, 14}));

  // Setting twice keeps the second numbers; resize clears entries and flags again.
  b.setNodeGlobalMapping(std::vector<int>{1, 2});
  // The pointer belongs to a temporary vector that is gone after this statement, so the 7 and 8
  // read later show that the builder keeps its own copy.
  b.setNodeGlobalMapping(numbers(2, 7).data(), 2);
  // Written through the cell setter and read below through edgeGlobal: 30 and 31 replace 13 and 14
  // in the shared interior list.
  b.setCellGlobalMapping(numbers(2, 30).data(), 2);
  EXPECT_EQ(b.nodeGlobal(0), 7);
  EXPECT_EQ(b.edgeGlobal(1), 31);
  EXPECT_EQ(dumpOf(b, 1), " ElementAssociativityConstructor<TopoD1, Line>: order_ = 3  nNode_ = 2  nEdge_ = 2  rank_  = 6\n"
                          "  nodeList = 7 8 \n  isSetNodeGlobalMapping = 1 1 \n"
                          "  edgeList = 30 31 \n  isSetEdgeGlobalMapping = 1 1 \n");
  LineMap map;
  map = b;
  EXPECT_EQ(map.rank(), 6);
  EXPECT_EQ(map.nodeGlobal(1), 8);
  EXPECT_EQ(map.edgeGlobal(0), 30);
  std::vector<int> mapNode(2), mapEdge(2);
  map.getNodeGlobalMapping(mapNode);
  map.getEdgeGlobalMapping(mapEdge);
  EXPECT_EQ(mapNode, (std::vector<int>{7, 8}));
  EXPECT_EQ(mapEdge, (std::vector<int>{30, 31}));
  EXPECT_EQ(dumpOf(map), "ElementAssociativity<TopoD1>: order_ = 3  nNode_ = 2  nEdge_ = 2\n"
                         "nodeList = 7 8 \nedgeList = 30 31 \n");
  b.resize(BasisFunctionLineBase::HierarchicalP3);
  EXPECT_EQ(dumpOf(b), dumpOf(LineBuilder(3)));
  EXPECT_EQ(dumpOf(b), "ElementAssociativityConstructor<TopoD1, Line>: order_ = 3  nNode_ = 2  nEdge_ = 2  rank_  = -1\n"
                       "nodeList = -1 -1 \nisSetNodeGlobalMapping = 0 0 \n"
                       "edgeList = -1 -1 \nisSetEdgeGlobalMapping = 0 0 \n");

  // Nodes set and no interior DOF: the whole mapping writes the nodes, then refuses.
  b.setNodeGlobalMapping(std::vector<int>{4, 5});
  std::fill(whole.begin(), whole.end(), -5);
  // The output is not protected when this call fails: the loop over the nodes has already written
  // 4 and 5. The reported n = 0 counts within the interior DOFs, not within the whole mapping,
  // where that entry is at position 2.
  EXPECT_VARN_TEXT(b.getGlobalMapping(whole.data(), 4), AssertionException,
                   assertionText("isSetEdgeGlobalMapping_[n]", "n = 0"));
  EXPECT_EQ(whole, (std::vector<int>{4, 5, -5, -5}));

  // An unset rank or interior DOF: refused, the map as it was.
  const std::string before = stateOf(map);
  // Both the rank and the interior DOFs are missing here, and the text shows that the rank is
  // checked first.
  EXPECT_VARN_TEXT(map = b, AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(stateOf(map), before);
  b.setRank(0);
  // With the rank set, the check gets to the lists. The builder's nodes 4 and 5 are valid and
  // differ from the map's 7 and 8, so copying them before the interior check would change the
  // state.
  EXPECT_VARN_TEXT(map = b, AssertionException, assertionText("isSetEdgeGlobalMapping_[n]"));
  EXPECT_EQ(stateOf(map), before);

  // Copies: to itself, and from a map without interior DOFs.
  LineMap& self = map;
  map = self;
  EXPECT_EQ(stateOf(map), before);
  LineMap copy(map);
  EXPECT_EQ(stateOf(copy), before);
  LineBuilder linear(1);
  linear.setRank(2);
  linear.setGlobalMapping(std::vector<int>{0, 1});
  LineMap other;
  other = linear;
  // The copy shrinks from two interior DOFs to none and must drop its old list; the last check
  // shows that the map it was first copied from is unaffected.
  copy = other;
  EXPECT_EQ(copy.nEdge(), 0);
  EXPECT_EQ(stateOf(copy), stateOf(other));
  EXPECT_EQ(stateOf(map), before);
}
