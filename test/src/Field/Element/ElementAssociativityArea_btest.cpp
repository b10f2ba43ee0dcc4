// Area DOF maps and their builders: every refused call with its text and without an
// effect, sizing and resizing, the setters and getters of every kind and of one
// canonical edge, the edge signs, copies, the assignment of a map from a builder (which
// changes nothing when it fails), and the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementAssociativityTestTools.h"
#include "Field/Element/ElementAssociativityArea.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Builders are sized from a basis, filled with a rank, DOF numbers and edge signs, and turned into
// maps, whose contents are then read back. A builder keeps a flag for its rank and for each DOF
// number, and a map can be assigned only once the flags are all raised. Numbers are held in the
// order nodes, edges, cell, which the whole-mapping setters and getters follow. Most comparisons
// go through text dumps, so a change in the dump format shows up across these tests; stateOf adds
// the rank for maps.
template<class Topology>
using Builder = ElementAssociativityConstructor<TopoD2, Topology>;
template<class Topology>
using Map = ElementAssociativity<TopoD2, Topology>;

std::string str(int n) { return std::to_string(n); }

// Everything a map holds: its dump and its rank, which the dump leaves out.
template<class Topology>
std::string stateOf(const Map<Topology>& map) { return dumpOf(map) + "rank " + str(map.rank()); }

// Every check of a sized builder with nothing set; out is never written.
template<class Topology>
void checkBuilderRefusals(const BasisFunctionAreaBase<Topology>* basis)
{
  // Sized but unfilled: the counts are known and every flag is down, so both count checks and
  // unset checks can be reached.
  Builder<Topology> b(basis);
  const int nN = b.nNode(), nE = b.nEdge(), nC = b.nCell(), nD = b.nDOF();
  const int NE = Topology::NEdge;
  // More edge DOFs than edges means at least two per edge: 6 on 3 edges or 8 on 4, so nE/NE is 2.
  // On failure ASSERT_GT leaves only this helper, not the calling test.
  ASSERT_GT(nE, NE);
  // One entry more than the builder has DOFs, so a call with a count one too large still stays
  // inside the buffers if it is not refused.
  const std::vector<int> in(nD + 1, 5);
  std::vector<int> out(nD + 1, 77);
  std::vector<int> empty;
  const std::string traceText = "(canonicaledge.trace >= 0) && (canonicaledge.trace < Topology::NEdge)";
  const std::string signText = "canonicalEdge >= 0 && canonicalEdge < Topology::NEdge";
  // Each entry holds a label, a call and the full expected text. The texts are matched as written,
  // including their uneven spacing, so rewording an assertion means changing its entry here. The
  // calls run on one builder, so a call that raised a flag by mistake would spoil the later unset
  // checks.
  expectRefusals(b, {
    {"setGlobalMapping short", [&] { b.setGlobalMapping(in.data(), nD - 1); },
     assertionText("ndof == nNode_ + nEdge_ + nCell_", "ndof = " + str(nD - 1) + "  nNode_ + nEdge_ + nCell_ = " + str(nD))},
    {"setGlobalMapping long vector", [&] { b.setGlobalMapping(std::vector<int>(nD + 1, 3)); },
     assertionText("ndof == nNode_ + nEdge_ + nCell_", "ndof = " + str(nD + 1) + "  nNode_ + nEdge_ + nCell_ = " + str(nD))},
    {"getGlobalMapping short", [&] { b.getGlobalMapping(out.data(), nD - 1); },
     assertionText("ndof == nNode_ + nEdge_ + nCell_", "ndof = " + str(nD - 1) + "  nNode_ + nEdge_ + nCell_ = " + str(nD))},
    {"getGlobalMapping unset", [&] { b.getGlobalMapping(out.data(), nD); },
     assertionText("isSetNodeGlobalMapping_[n]", "n = 0")},
    {"setNodeGlobalMapping", [&] { b.setNodeGlobalMapping(in.data(), nN - 1); },
     assertionText("nnode == nNode_", "nnode = " + str(nN - 1) + "  nNode_ = " + str(nN))},
    {"setNodeGlobalMapping vector", [&] { b.setNodeGlobalMapping(std::vector<int>(nN + 1, 3)); },
     assertionText("(int)node.size() == nNode_", "node.size() = " + str(nN + 1) + "  nNode_ = " + str(nN))},
    {"getNodeGlobalMapping", [&] { b.getNodeGlobalMapping(out.data(), nN + 1); },
     assertionText("nnode == nNode_", "nnode = " + str(nN + 1) + "  nNode_ = " + str(nN))},
    {"getNodeGlobalMapping empty vector", [&] { b.getNodeGlobalMapping(empty); },
     assertionText("nnode == nNode_", "nnode = 0  nNode_ = " + str(nN))},
    {"getNodeGlobalMapping unset", [&] { b.getNodeGlobalMapping(out.data(), nN); },
     assertionText("isSetNodeGlobalMapping_[n]", "n = 0")},
    {"setEdgeGlobalMapping", [&] { b.setEdgeGlobalMapping(in.data(), nE - 1); },
     assertionText("nedge == nEdge_", "nedge = " + str(nE - 1) + "  nEdge_ = " + str(nE))},
    {"setEdgeGlobalMapping vector", [&] { b.setEdgeGlobalMapping(std::vector<int>(nE + 1, 3)); },
     assertionText("(int)edge.size() == nEdge_", "edge.size() = " + str(nE + 1) + ", nEdge_ = " + str(nE) + "\n")},
    {"getEdgeGlobalMapping", [&] { b.getEdgeGlobalMapping(out.data(), nE - 1); },
     assertionText("nedge == nEdge_", " nedge = " + str(nE - 1) + "  nEdge_ = " + str(nE))},
    {"getEdgeGlobalMapping unset", [&] { b.getEdgeGlobalMapping(out.data(), nE); },
     assertionText("isSetEdgeGlobalMapping_[n]", "n = 0")},
    {"edge trace past the last", [&] { b.setEdgeGlobalMapping(in.data(), nE/NE, CanonicalTraceToCell(NE, 1)); },
     assertionText(traceText, "[canonicaledge.trace = " + str(NE) + "]")},
    {"edge trace -1", [&] { b.setEdgeGlobalMapping(in.data(), nE/NE, CanonicalTraceToCell(-1, 1)); },
     assertionText(traceText, "[canonicaledge.trace = -1]")},
    {"edge trace size", [&] { b.setEdgeGlobalMapping(in.data(), nE/NE + 1, CanonicalTraceToCell(0, 1)); },
     assertionText("nsize*(Topology::NEdge) == nEdge_", "[nsize = " + str(nE/NE + 1) + "  nEdge_ = " + str(nE) + "]")},
    {"setCellGlobalMapping", [&] { b.setCellGlobalMapping(in.data(), nC + 1); },
     assertionText("ncell == nCell_", "ncell = " + str(nC + 1) + "  nCell_ = " + str(nC))},
    {"setCellGlobalMapping vector", [&] { b.setCellGlobalMapping(empty); },
     assertionText("(int)cell.size() == nCell_", "cell.size() = 0  nCell_ = " + str(nC))},
    {"getCellGlobalMapping", [&] { b.getCellGlobalMapping(out.data(), nC + 1); },
     assertionText("ncell == nCell_", "ncell = " + str(nC + 1) + "  nCell_ = " + str(nC))},
    {"getCellGlobalMapping unset", [&] { b.getCellGlobalMapping(out.data(), nC); },
     assertionText("isSetCellGlobalMapping_[n]", "n = 0")},
    {"rank", [&] { b.rank(); }, assertionText("isSetRank_")},
    {"nodeGlobal", [&] { b.nodeGlobal(nN - 1); }, assertionText("isSetNodeGlobalMapping_[n]")},
    {"edgeGlobal", [&] { b.edgeGlobal(nE - 1); }, assertionText("isSetEdgeGlobalMapping_[n]")},
    {"cellGlobal", [&] { b.cellGlobal(0); }, assertionText("isSetCellGlobalMapping_[n]")},
    {"setEdgeSign past the last", [&] { b.setEdgeSign(-1, NE); }, assertionText(signText)},
    {"setEdgeSign -1", [&] { b.setEdgeSign(-1, -1); }, assertionText(signText)}});
  // The getters check the count before writing, and the flag of an entry before that entry. With
  // nothing set they stop at n = 0, so no 77 is overwritten.
  EXPECT_EQ(out, std::vector<int>(nD + 1, 77));
  // The vector getter compares the size it is given and does not resize the vector to fit.
  EXPECT_TRUE(empty.empty());
}

} // namespace

TEST(ElementAssociativityAreaConstructor, EveryCheckRefusesWithItsTextAndChangesNothing)
{
  // Both bases have DOFs of every kind, which the checks rely on: 3 + 6 + 1 = 10 for the triangle
  // and 4 + 8 + 4 = 16 for the quadrilateral. With no cell DOF, for example, the empty cell list
  // would be accepted.
  checkBuilderRefusals<Triangle>(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  checkBuilderRefusals<Quad>(BasisFunctionAreaBase<Quad>::LagrangeP3);
}

TEST(ElementAssociativityAreaConstructor, EmptyAndSizedBuilders)
{
  const Builder<Quad> quad;
  EXPECT_EQ(quad.order(), -1);
  EXPECT_EQ(quad.nDOF(), 0);
  // A count of 0 matches nDOF() = 0, so the call is accepted and the null pointer is not used.
  quad.getGlobalMapping(nullptr, 0);
  // The edge signs start at 1 and exist before any sizing, one per edge of the topology. A kind
  // with no DOFs prints no list.
  EXPECT_EQ(dumpOf(quad, 1), " ElementAssociativityArea<>: order_ = -1  nNode_ = 0  nEdge_ = 0  nCell_ = 0"
                             "  edgeSign_ = 1 1 1 1\n  rank_  = -1\n");
  EXPECT_EQ(dumpOf(Builder<Triangle>()), "ElementAssociativityArea<>: order_ = -1  nNode_ = 0  nEdge_ = 0  nCell_ = 0"
                                         "  edgeSign_ = 1 1 1\n  rank_  = -1\n");

  // Sizing asks the basis; a builder without cell DOFs takes an empty cell list.
  Builder<Triangle> tri(BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  EXPECT_EQ(tri.order(), 2);
  EXPECT_EQ(tri.nNode(), 3);
  EXPECT_EQ(tri.nEdge(), 3);
  EXPECT_EQ(tri.nCell(), 0);
  EXPECT_EQ(tri.nDOF(), 6);
  // Zero cell DOFs is a valid count for this basis, so both forms pass where a basis with cell
  // DOFs would refuse them.
  tri.setCellGlobalMapping(nullptr, 0);
  tri.setCellGlobalMapping(std::vector<int>());
  // The second argument of dumpOf indents the heading by that many spaces and the lists by twice
  // as many, here 2 and 4. The rank line has two spaces whatever the argument.
  EXPECT_EQ(dumpOf(tri, 2), "  ElementAssociativityArea<>: order_ = 2  nNode_ = 3  nEdge_ = 3  nCell_ = 0"
                            "  edgeSign_ = 1 1 1\n  rank_  = -1\n"
                            "    nodeList = -1 -1 -1\n    isSetNodeGlobalMapping = 0 0 0\n"
                            "    edgeList = -1 -1 -1\n    isSetEdgeGlobalMapping = 0 0 0\n");
}

TEST(ElementAssociativityAreaConstructor, SettersAndGettersOfEveryKind)
{
  // Whole mapping in, every kind out.
  Builder<Triangle> b(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  b.setRank(4);
  // Ten consecutive numbers from 100 split as nodes 100 to 102, edges 103 to 108 and cell 109.
  b.setGlobalMapping(numbers(10, 100));
  EXPECT_EQ(b.rank(), 4);
  std::vector<int> node(3), edge(6), cell(1), all(10);
  b.getNodeGlobalMapping(node);
  b.getEdgeGlobalMapping(edge.data(), 6);
  b.getCellGlobalMapping(cell.data(), 1);
  EXPECT_EQ(node, numbers(3, 100));
  EXPECT_EQ(edge, numbers(6, 103));
  EXPECT_EQ(cell, numbers(1, 109));
  // The single getters count within their own kind: edgeGlobal(5) is 103 + 5 = 108, not entry 5 of
  // the whole mapping.
  EXPECT_EQ(b.nodeGlobal(2), 102);
  EXPECT_EQ(b.edgeGlobal(5), 108);
  EXPECT_EQ(b.cellGlobal(0), 109);

  // Kind by kind in, whole mapping out; a second setting wins and stays set.
  Builder<Triangle> c(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  // The kinds may be set in any order, here cell first; the place in the whole mapping comes from
  // the kind and not from the order of calls.
  c.setCellGlobalMapping(std::vector<int>{9});
  c.setEdgeGlobalMapping(numbers(6, 20));
  c.setNodeGlobalMapping(numbers(3, 0).data(), 3);
  c.setNodeGlobalMapping(numbers(3, 30));
  c.setEdgeGlobalMapping(numbers(6, 40).data(), 6);
  c.setCellGlobalMapping(numbers(1, 50).data(), 1);
  c.getGlobalMapping(all.data(), 10);
  EXPECT_EQ(all, (std::vector<int>{30, 31, 32, 40, 41, 42, 43, 44, 45, 50}));

  // Nodes set and no edge: the node numbers are written, then the first edge refuses.
  Builder<Triangle> d(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  d.setNodeGlobalMapping(numbers(3, 7));
  // -5 marks the entries that the getter has not reached.
  std::vector<int> partial(10, -5);
  // The count is right, so the refusal comes from a flag halfway through. A getter is not all or
  // nothing: the caller's buffer may be partly filled when it throws.
  EXPECT_VARN_TEXT(d.getGlobalMapping(partial.data(), 10), AssertionException,
                   assertionText("isSetEdgeGlobalMapping_[n]", "n = 0"));
  EXPECT_EQ(partial, (std::vector<int>{7, 8, 9, -5, -5, -5, -5, -5, -5, -5}));
  // An edge list with its fourth entry unset: the getter stops there.
  d.setEdgeGlobalMapping(numbers(6, 60));
  // Resizing to the same basis still lowers every flag; without it the six edges just set would
  // stay set and the getter below would not refuse.
  d.resize(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  // With two DOFs per edge, trace 0 fills entries 0 and 1 and trace 2 fills entries 4 and 5, which
  // leaves a gap at 2 and 3.
  d.setEdgeGlobalMapping(numbers(2, 60).data(), 2, CanonicalTraceToCell(0, 1));
  d.setEdgeGlobalMapping(numbers(2, 70).data(), 2, CanonicalTraceToCell(2, 1));
  std::fill(partial.begin(), partial.end(), -5);
  // The getter stops at the first gap, n = 2, so 70 and 71 are not copied although their flags are
  // up.
  EXPECT_VARN_TEXT(d.getEdgeGlobalMapping(partial.data(), 6), AssertionException,
                   assertionText("isSetEdgeGlobalMapping_[n]", "n = 2"));
  EXPECT_EQ(partial, (std::vector<int>{60, 61, -5, -5, -5, -5, -5, -5, -5, -5}));
}

TEST(ElementAssociativityAreaConstructor, OneCanonicalEdgeWhateverItsOrientation)
{
  // Two DOFs per edge: trace 2 takes edge entries 4 and 5 and raises their flags only.
  for (int orientation : {1, -1, 0, 5})
  {
    Builder<Quad> b(BasisFunctionAreaBase<Quad>::LagrangeP3);
    ASSERT_EQ(b.nEdge(), 8);
    // Falling numbers, so that a reversal or a sort by the setter would show in the dump.
    const int ab[2] = {17, 13};
    // The first entry is trace times DOFs per edge, 2*2 = 4. The caller has to supply the numbers
    // already in the order the element wants.
    b.setEdgeGlobalMapping(ab, 2, CanonicalTraceToCell(2, orientation));
    EXPECT_EQ(dumpOf(b), "ElementAssociativityArea<>: order_ = 3  nNode_ = 4  nEdge_ = 8  nCell_ = 4"
                         "  edgeSign_ = 1 1 1 1\n  rank_  = -1\n"
                         "nodeList = -1 -1 -1 -1\nisSetNodeGlobalMapping = 0 0 0 0\n"
                         "edgeList = -1 -1 -1 -1 17 13 -1 -1\nisSetEdgeGlobalMapping = 0 0 0 0 1 1 0 0\n"
                         "cellList = -1 -1 -1 -1\nisSetCellGlobalMapping = 0 0 0 0\n") << orientation;
  }
}

TEST(ElementAssociativityAreaConstructor, EdgeSignsAreStoredAsGiven)
{
  Builder<Quad> quad(BasisFunctionAreaBase<Quad>::LagrangeP1);
  quad.setEdgeSign(-1, 3);
  // Only the edge index is checked. A sign of 7 is kept as it is, so code using the signs cannot
  // count on 1 or -1 from this check alone.
  quad.setEdgeSign(7, 0);
  EXPECT_EQ(quad.edgeSign(), (Int4{7, 1, 1, -1}));
  // The non-const accessor returns a reference into the builder, so this write changes the stored
  // sign and goes around the index check of setEdgeSign.
  quad.edgeSign()[1] = -1;
  const Builder<Quad>& constQuad = quad;
  EXPECT_EQ(constQuad.edgeSign(), (Int4{7, -1, 1, -1}));

  Builder<Triangle> tri(BasisFunctionAreaBase<Triangle>::LagrangeP1);
  // Index 3 was accepted for the quadrilateral above but is one past the last edge of a triangle.
  EXPECT_VARN_TEXT(tri.setEdgeSign(-1, 3), AssertionException,
                   assertionText("canonicalEdge >= 0 && canonicalEdge < Topology::NEdge"));
  tri.setEdgeSign(-1, 2);
  EXPECT_EQ(tri.edgeSign(), (Int3{1, 1, -1}));
}

TEST(ElementAssociativityAreaConstructor, ResizeForgetsEverythingAndCopiesAreDeep)
{
  const BasisFunctionAreaBase<Triangle>* p3 = BasisFunctionAreaBase<Triangle>::HierarchicalP3;
  // The dump of a freshly sized builder, the state that a resize has to restore.
  const std::string sized = dumpOf(Builder<Triangle>(p3));
  Builder<Triangle> b(BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  // Rank, numbers and one sign are all set, so anything that survives the resize would make the
  // dumps differ.
  b.setRank(2);
  b.setGlobalMapping(numbers(6, 10));
  b.setEdgeSign(-1, 1);
  b.resize(p3);
  EXPECT_EQ(dumpOf(b), sized);
  // The dump shows the rank as -1; this call shows that its flag is down as well, since rank()
  // refuses rather than returning -1.
  EXPECT_VARN_TEXT(b.rank(), AssertionException, assertionText("isSetRank_"));

  // A copy of a half-filled builder keeps its flags; filling it leaves the source alone.
  b.setRank(3);
  b.setNodeGlobalMapping(numbers(3, 1));
  b.setEdgeSign(-1, 0);
  // Rank, nodes and one sign are set while edges and cell are not, so the dump holds both raised
  // and lowered flags.
  const std::string half = dumpOf(b);
  Builder<Triangle> copy(b);
  EXPECT_EQ(dumpOf(copy), half);
  EXPECT_EQ(copy.rank(), 3);
  // If the copy shared its lists with the source, these edge numbers and the sign would appear in
  // the dump of b below.
  copy.setEdgeGlobalMapping(numbers(6, 4));
  copy.setEdgeSign(1, 0);
  EXPECT_EQ(dumpOf(b), half);
  Builder<Triangle> assigned;
  // The target has no size yet, so assignment must bring the order and counts along with the
  // numbers and flags.
  assigned = b;
  EXPECT_EQ(dumpOf(assigned), half);
  EXPECT_EQ(assigned.rank(), 3);
  Builder<Triangle>& self = b;
  // Self-assignment must not clear or release the lists before reading them.
  b = self;
  EXPECT_EQ(dumpOf(b), half);
}

TEST(ElementAssociativityArea, EmptyAndShapedMaps)
{
  const Map<Triangle> empty;
  // Unlike a builder, a map has no flag for its rank: it returns -1 where the builder would
  // refuse.
  EXPECT_EQ(empty.rank(), -1);
  EXPECT_EQ(empty.order(), -1);
  EXPECT_EQ(empty.nDOF(), 0);
  // An empty map has edge signs of 0, while an empty builder already has 1. They become 1 once the
  // map is shaped by a basis.
  EXPECT_EQ(empty.edgeSign(), (Int3{0, 0, 0}));
  empty.getGlobalMapping(nullptr, 0);
  EXPECT_EQ(dumpOf(empty), "ElementAssociativity<TopoD2>: order_ = -1  nNode_ = 0  nEdge_ = 0  nCell_ = 0"
                           "  edgeSign_ = 0 0 0\n");

  // A map made from a basis has its order, counts and signs, but each DOF number is still -1 and
  // nothing marks it as unset.
  const Map<Triangle> p1(BasisFunctionAreaBase<Triangle>::HierarchicalP1);
  EXPECT_EQ(p1.rank(), -1);
  EXPECT_EQ(p1.nNode(), 3);
  EXPECT_EQ(p1.nEdge(), 0);
  EXPECT_EQ(p1.nCell(), 0);
  EXPECT_EQ(p1.nDOF(), 3);
  EXPECT_EQ(p1.edgeSign(), (Int3{1, 1, 1}));
  EXPECT_EQ(dumpOf(p1), "ElementAssociativity<TopoD2>: order_ = 1  nNode_ = 3  nEdge_ = 0  nCell_ = 0"
                        "  edgeSign_ = 1 1 1\nnodeList = -1 -1 -1\n");
  const Map<Triangle> p3(BasisFunctionAreaBase<Triangle>::HierarchicalP3);
  EXPECT_EQ(dumpOf(p3, 1), " ElementAssociativity<TopoD2>: order_ = 3  nNode_ = 3  nEdge_ = 6  nCell_ = 1"
                           "  edgeSign_ = 1 1 1\n  nodeList = -1 -1 -1\n  edgeList = -1 -1 -1 -1 -1 -1\n"
                           "  cellList = -1\n");
}

TEST(ElementAssociativityArea, AssignedFromACompleteBuilderOnly)
{
  Builder<Quad> b(BasisFunctionAreaBase<Quad>::LagrangeP2);
  b.setRank(6);
  // 4 node, 4 edge and 1 cell numbers. The node numbers are out of order to show that they are
  // kept as given and not sorted.
  b.setGlobalMapping(std::vector<int>{8, 1, 5, 3, 20, 21, 22, 23, 40});
  b.setEdgeSign(-1, 2);
  Map<Quad> map;
  map = b;
  EXPECT_EQ(map.rank(), 6);
  EXPECT_EQ(map.order(), 2);
  EXPECT_EQ(map.edgeSign(), (Int4{1, 1, -1, 1}));
  EXPECT_EQ(map.nodeGlobal(2), 5);
  EXPECT_EQ(map.edgeGlobal(3), 23);
  EXPECT_EQ(map.cellGlobal(0), 40);
  std::vector<int> all(9);
  map.getGlobalMapping(all.data(), 9);
  EXPECT_EQ(all, (std::vector<int>{8, 1, 5, 3, 20, 21, 22, 23, 40}));
  // Constructing from a builder must give the same map as assigning from it. A map's dump has no
  // rank line and no flag lists.
  EXPECT_EQ(dumpOf(Map<Quad>(b), 2), "  ElementAssociativity<TopoD2>: order_ = 2  nNode_ = 4  nEdge_ = 4  nCell_ = 1"
                                     "  edgeSign_ = 1 1 -1 1\n    nodeList = 8 1 5 3\n"
                                     "    edgeList = 20 21 22 23\n    cellList = 40\n");

  // An unset rank, or any unset entry, refuses and leaves the map as it was.
  const std::string before = stateOf(map);
  // All four numbers are set, so the rank is the only thing left to refuse.
  Builder<Quad> noRank(BasisFunctionAreaBase<Quad>::LagrangeP1);
  noRank.setGlobalMapping(numbers(4, 0));
  EXPECT_VARN_TEXT(map = noRank, AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(stateOf(map), before);
  Builder<Quad> noEdge(BasisFunctionAreaBase<Quad>::LagrangeP3);
  noEdge.setRank(1);
  noEdge.setNodeGlobalMapping(numbers(4, 0));
  // Nodes, cell and rank are complete and the first edge holds its two numbers, so the first gap
  // is edge entry 2. A map that copied as it checked would already have taken the new nodes and
  // order by then.
  noEdge.setCellGlobalMapping(numbers(4, 0));
  noEdge.setEdgeGlobalMapping(numbers(2, 0).data(), 2, CanonicalTraceToCell(0, 1));
  EXPECT_VARN_TEXT(map = noEdge, AssertionException, assertionText("isSetEdgeGlobalMapping_[n]"));
  EXPECT_EQ(stateOf(map), before);
  // The braces matter: as a statement of its own, Map<Quad>(noEdge) with parentheses would declare
  // a variable named noEdge instead of constructing from the builder.
  EXPECT_VARN_TEXT(Map<Quad>{noEdge}, AssertionException, assertionText("isSetEdgeGlobalMapping_[n]"));

  // A builder without edge DOFs leaves the map without an edge list.
  Builder<Quad> linear(BasisFunctionAreaBase<Quad>::LagrangeP1);
  linear.setRank(0);
  linear.setGlobalMapping(numbers(4, 0));
  // The map held 4 edge numbers, 1 cell number and a sign of -1 from before; the assignment
  // replaces the shape and signs too, so none of them may remain.
  map = linear;
  EXPECT_EQ(map.nEdge(), 0);
  EXPECT_EQ(map.nCell(), 0);
  EXPECT_EQ(dumpOf(map), "ElementAssociativity<TopoD2>: order_ = 1  nNode_ = 4  nEdge_ = 0  nCell_ = 0"
                         "  edgeSign_ = 1 1 1 1\nnodeList = 0 1 2 3\n");
}

// A map of a linear basis made in one step from a shaped map and its nodes holds what a
// map assigned from a complete builder of the same rank and nodes holds; a shape with
// other DOFs than its nodes, or a node count not its own, is refused.
TEST(ElementAssociativityArea, MadeFromItsNodesAsFromABuilder)
{
  const Map<Triangle> triangle(BasisFunctionAreaBase<Triangle>::HierarchicalP1);
  Builder<Triangle> b(BasisFunctionAreaBase<Triangle>::HierarchicalP1);
  b.setRank(2);
  b.setNodeGlobalMapping(std::vector<int>{9, 4, 7});
  const std::vector<int> nodes = {9, 4, 7};
  // The arguments are the shape, the rank, the node numbers and their count. Comparing stateOf
  // covers the rank, which the dump alone would miss.
  EXPECT_EQ(stateOf(Map<Triangle>(triangle, 2, nodes.data(), 3)), stateOf(Map<Triangle>(b)));

  Builder<Quad> q(BasisFunctionAreaBase<Quad>::LagrangeP1);
  q.setRank(0);
  q.setNodeGlobalMapping(std::vector<int>{3, 1, 8, 5});
  Map<Quad> quadShape;
  quadShape = q; // a shape may hold numbers of its own: only its order, counts and signs count
  const std::vector<int> quadNodes = {30, 10, 80, 50};
  // The shape has rank 0 and nodes 3, 1, 8, 5; the new map must show rank 1 and the nodes given
  // here.
  const Map<Quad> quad(quadShape, 1, quadNodes.data(), 4);
  EXPECT_EQ(dumpOf(quad), "ElementAssociativity<TopoD2>: order_ = 1  nNode_ = 4  nEdge_ = 0  nCell_ = 0"
                          "  edgeSign_ = 1 1 1 1\nnodeList = 30 10 80 50\n");
  EXPECT_EQ(quad.rank(), 1);

  const Map<Triangle> p2(BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  // The second half of the condition can hold only when there are no edge and no cell DOFs, which
  // limits this constructor to shapes with nodes alone.
  const std::string text = "nnode == nNode_ && nNode_ == nNode_ + nEdge_ + nCell_";
  // Three numbers match the three nodes, but the shape also has three edge DOFs, so 3 == 6 fails.
  EXPECT_VARN_TEXT(Map<Triangle>(p2, 0, nodes.data(), 3), AssertionException,
                   assertionText(text, " nnode = 3  nDOF = 6"));
  // Here the shape is a linear one and the count is wrong: 4 numbers for 3 nodes.
  EXPECT_VARN_TEXT(Map<Triangle>(triangle, 0, quadNodes.data(), 4), AssertionException,
                   assertionText(text, " nnode = 4  nDOF = 3"));
}

// Both a map short enough to keep its numbers in itself (order 1) and a longer one
// (order 3, ten numbers), each copied over the other kind.
TEST(ElementAssociativityArea, CopiesAreDeep)
{
  // n is the DOF count of basis, and other shapes the map that gets overwritten. The two cases
  // cover long over short and short over long.
  struct Case { const BasisFunctionAreaBase<Triangle>* basis; int n; const BasisFunctionAreaBase<Triangle>* other; };
  const Case cases[] = {{BasisFunctionAreaBase<Triangle>::HierarchicalP3, 10, BasisFunctionAreaBase<Triangle>::HierarchicalP1},
                        {BasisFunctionAreaBase<Triangle>::HierarchicalP1, 3, BasisFunctionAreaBase<Triangle>::HierarchicalP3}};
  for (const Case& c : cases)
  {
    Builder<Triangle> b(c.basis);
    b.setRank(2);
    b.setGlobalMapping(numbers(c.n, 50));
    b.setEdgeSign(-1, 1);
    // Starts with the other shape, so the assignment has to change the size of its storage and not
    // just the numbers.
    Map<Triangle> copy(c.other);
    // Kept outside the block, because it is compared after source has been destroyed.
    std::string state;
    {
      Map<Triangle> source(b);
      state = stateOf(source);
      copy = source;
      Map<Triangle> constructed(source);
      EXPECT_EQ(stateOf(constructed), state) << c.n;
      // From here on only moved is read; constructed is left alone after giving up its contents.
      Map<Triangle> moved(std::move(constructed));
      EXPECT_EQ(stateOf(moved), state) << c.n;
      // Overwrites the source and then lets it go out of scope. A copy that still pointed into it
      // would now read other numbers or released memory.
      source = Map<Triangle>(c.other);
    }
    EXPECT_EQ(stateOf(copy), state) << c.n;
    Map<Triangle>& self = copy;
    // For the long map this would lose the numbers if the old storage were released before being
    // copied.
    copy = self;
    EXPECT_EQ(stateOf(copy), state) << c.n;
  }
}

TEST(ElementAssociativityArea, ExtractionsCheckTheirCountBeforeWriting)
{
  Builder<Triangle> b(BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  b.setRank(0);
  b.setGlobalMapping(numbers(6, 10));
  const Map<Triangle> map(b);
  // Eight entries hold even the largest count asked for below, 7, so a missed check would show as
  // a changed 77 and not as a write past the end.
  std::vector<int> out(8, 77), empty;
  // For an area element the face getter stands for the cell: it is checked against nCell_ and its
  // text speaks of ncell. The map has 3 node, 3 edge and no cell DOFs, so a count of 1 or 2 is
  // refused there.
  expectRefusals(map, {
    {"getGlobalMapping", [&] { map.getGlobalMapping(out.data(), 7); }, assertionText("ndof == nNode_ + nEdge_ + nCell_")},
    {"getNodeGlobalMapping", [&] { map.getNodeGlobalMapping(out.data(), 2); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping vector", [&] { map.getNodeGlobalMapping(empty); }, assertionText("nnode == nNode_")},
    {"getEdgeGlobalMapping", [&] { map.getEdgeGlobalMapping(out.data(), 2); },
     assertionText("nedge == nEdge_", " nedge = 2  nEdge_ = 3")},
    {"getCellGlobalMapping", [&] { map.getCellGlobalMapping(out.data(), 1); },
     assertionText("ncell == nCell_", " ncell = 1  nCell_ = 0")},
    {"getFaceGlobalMapping", [&] { map.getFaceGlobalMapping(out.data(), 2); },
     assertionText("ncell == nCell_", " ncell = 2  nCell_ = 0")}});
  EXPECT_EQ(out, std::vector<int>(8, 77));
  EXPECT_TRUE(empty.empty());

  std::vector<int> node(3), edge(3);
  map.getNodeGlobalMapping(node);
  map.getEdgeGlobalMapping(edge.data(), 3);
  // With no cell DOFs a count of 0 is the right one, and the null pointer is not touched.
  map.getFaceGlobalMapping(nullptr, 0);
  EXPECT_EQ(node, numbers(3, 10));
  EXPECT_EQ(edge, numbers(3, 13));

  // A quadrilateral of 4 node, 4 edge and 1 cell DOFs, in that order.
  Builder<Quad> q(BasisFunctionAreaBase<Quad>::LagrangeP2);
  q.setRank(0);
  // Set in the reverse order, cell then edges then nodes, so the result below shows the storage
  // order and not the order of the calls.
  q.setCellGlobalMapping(std::vector<int>{90});
  q.setEdgeGlobalMapping(std::vector<int>{80, 81, 82, 83});
  q.setNodeGlobalMapping(std::vector<int>{70, 71, 72, 73});
  const Map<Quad> quad(q);
  std::vector<int> all(9);
  quad.getGlobalMapping(all.data(), 9);
  EXPECT_EQ(all, (std::vector<int>{70, 71, 72, 73, 80, 81, 82, 83, 90}));
}

TEST(ElementAssociativityArea, DumpOfAFirstOrderTriangle)
{
  Builder<Triangle> b(BasisFunctionAreaBase<Triangle>::HierarchicalP1);
  b.setRank(1);
  b.setGlobalMapping(std::vector<int>{4, 9, 2});
  // The same numbers are dumped once from the map and once from the builder, to pin down the
  // difference: another heading, and the rank and flag lines that only the builder prints.
  EXPECT_EQ(dumpOf(Map<Triangle>(b), 2),
            "  ElementAssociativity<TopoD2>: order_ = 1  nNode_ = 3  nEdge_ = 0  nCell_ = 0  edgeSign_ = 1 1 1\n"
            "    nodeList = 4 9 2\n");
  EXPECT_EQ(dumpOf(b, 2),
            "  ElementAssociativityArea<>: order_ = 1  nNode_ = 3  nEdge_ = 0  nCell_ = 0  edgeSign_ = 1 1 1\n"
            "  rank_  = 1\n    nodeList = 4 9 2\n    isSetNodeGlobalMapping = 1 1 1\n");
}
