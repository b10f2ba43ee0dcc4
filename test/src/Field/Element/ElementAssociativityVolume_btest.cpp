// Volume DOF maps and their builders: every refused call with its text and without an
// effect, the setters and getters of every kind, of one face and of one edge of a face
// trace (the element edge under a face edge for every orientation), the face codes,
// copies, the assignment of a map from a builder (which changes nothing when it fails),
// and the dumps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "ElementAssociativityTestTools.h"
#include "Field/Element/ElementAssociativityVolume.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The writable side: it records a set flag next to every entry and for the rank, so reading
// anything not yet given is refused.
template<class Topology>
using Builder = ElementAssociativityConstructor<TopoD3, Topology>;
// The finished side, shaped from a basis or filled from a complete builder. It keeps no set flags:
// entries of a map that was only shaped read -1, and so does its rank.
template<class Topology>
using Map = ElementAssociativity<TopoD3, Topology>;

std::string str(int n) { return std::to_string(n); }

// The map's own dump prints order, counts, signs and lists but not the rank, so the rank is
// appended. Comparing two of these strings before and after a call shows whether any of that state
// moved.
template<class Topology>
std::string stateOf(const Map<Topology>& map) { return dumpOf(map) + "rank " + str(map.rank()); }

// Every check of a sized builder with nothing set; out is never written. badOrientation
// is refused by the edge lookup with orientationText.
template<class Topology>
void checkBuilderRefusals(const BasisFunctionVolumeBase<Topology>* basis, int badOrientation,
                          const std::string& orientationText)
{
  // Sized but never filled, so the unset checks are reachable. All calls below share this one
  // builder: the late checks, such as rank or faceGlobal(3), count on the refused setters before
  // them having stored nothing.
  Builder<Topology> b(basis);
  const int nN = b.nNode(), nE = b.nEdge(), nF = b.nFace(), nC = b.nCell(), nD = b.nDOF();
  const int NE = Topology::NEdge, NF = Topology::NFace;
  // Without DOFs of these kinds the calls with an empty vector would have the right size and be
  // accepted, and the getters would find no unset entry to refuse.
  ASSERT_GT(nE, 0);
  ASSERT_GT(nF, 0);
  ASSERT_GT(nC, 0);
  // One entry more than the whole map, so passing it as a vector is the wrong size for the full
  // list, for the edge list and for a single edge alike.
  const std::vector<int> in(nD + 1, 5);
  // Exactly the DOFs of one element edge, 18/6 = 3 for the fourth order tetrahedron and 12/12 = 1
  // for the second order hexahedron. With the size right, those calls are refused for their face
  // or orientation alone.
  const std::vector<int> oneEdge(nE/NE, 5);
  // 77 marks entries no getter has written; it differs from the 5 handed to the setters and from
  // the -1 of unset entries.
  std::vector<int> out(nD + 1, 77);
  std::vector<int> empty;
  const std::string whole = "ndof == nNode_ + nEdge_ + nFace_ + nCell_";
  const std::string traceText = "(canonicalface.trace >= 0) && (canonicalface.trace < Topology::NFace)";
  const std::string signText = "canonicalFace >= 0 && canonicalFace < Topology::NFace";
  // Each entry is a name, the call and the text it must be refused with; the orientation entry
  // alone expects a developer message instead of an assertion and carries an extra true. The
  // single-face calls use nF/NF entries, 3 for the tetrahedron and 1 for the hexahedron, so one
  // more is a wrong size.
  expectRefusals(b, {
    {"setGlobalMapping short", [&] { b.setGlobalMapping(in.data(), nD - 1); }, assertionText(whole)},
    {"setGlobalMapping long vector", [&] { b.setGlobalMapping(in); }, assertionText(whole)},
    {"getGlobalMapping short", [&] { b.getGlobalMapping(out.data(), nD - 1); }, assertionText(whole)},
    {"getGlobalMapping unset", [&] { b.getGlobalMapping(out.data(), nD); }, assertionText("isSetNodeGlobalMapping_[n]")},
    {"setNodeGlobalMapping", [&] { b.setNodeGlobalMapping(in.data(), nN - 1); }, assertionText("nnode == nNode_")},
    {"setNodeGlobalMapping vector", [&] { b.setNodeGlobalMapping(empty); }, assertionText("(int)node.size() == nNode_")},
    {"getNodeGlobalMapping", [&] { b.getNodeGlobalMapping(out.data(), nN + 1); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping empty vector", [&] { b.getNodeGlobalMapping(empty); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping unset", [&] { b.getNodeGlobalMapping(out.data(), nN); },
     assertionText("isSetNodeGlobalMapping_[n]")},
    {"setEdgeGlobalMapping", [&] { b.setEdgeGlobalMapping(in.data(), nE - 1); },
     assertionText("nedge == nEdge_", "nedge = " + str(nE - 1) + "  nEdge_ = " + str(nE))},
    {"setEdgeGlobalMapping vector", [&] { b.setEdgeGlobalMapping(in); }, assertionText("(int)edge.size() == nEdge_")},
    {"getEdgeGlobalMapping", [&] { b.getEdgeGlobalMapping(out.data(), nE - 1); },
     assertionText("nedge == nEdge_", " nedge = " + str(nE - 1) + "  nEdge_ = " + str(nE))},
    {"getEdgeGlobalMapping unset", [&] { b.getEdgeGlobalMapping(out.data(), nE); },
     assertionText("isSetEdgeGlobalMapping_[n]", "n = 0")},
    {"edge of face past the last", [&] { b.setEdgeGlobalMapping(oneEdge, CanonicalTraceToCell(NF, 1), 0); },
     assertionText(traceText, "[canonicalface.trace = " + str(NF) + "]")},
    {"edge of face -1", [&] { b.setEdgeGlobalMapping(oneEdge, CanonicalTraceToCell(-1, 1), 0); },
     assertionText(traceText, "[canonicalface.trace = -1]")},
    {"edge of face size", [&] { b.setEdgeGlobalMapping(in, CanonicalTraceToCell(0, 1), 0); },
     assertionText("nsize*(Topology::NEdge) == nEdge_", "[nsize = " + str(nD + 1) + "  nEdge_ = " + str(nE) + "]")},
    {"edge of face orientation", [&] { b.setEdgeGlobalMapping(oneEdge, CanonicalTraceToCell(1, badOrientation), 0); },
     developerMessage(orientationText), true},
    {"setFaceGlobalMapping", [&] { b.setFaceGlobalMapping(in.data(), nF - 1); },
     assertionText("nface == nFace_", "nface = " + str(nF - 1) + "  nFace_ = " + str(nF))},
    {"setFaceGlobalMapping vector", [&] { b.setFaceGlobalMapping(empty); }, assertionText("(int)face.size() == nFace_")},
    {"getFaceGlobalMapping", [&] { b.getFaceGlobalMapping(out.data(), nF + 1); },
     assertionText("nface == nFace_", " nface = " + str(nF + 1) + "  nFace_ = " + str(nF))},
    {"getFaceGlobalMapping unset", [&] { b.getFaceGlobalMapping(out.data(), nF); },
     assertionText("isSetFaceGlobalMapping_[n]", "n = 0")},
    {"face past the last", [&] { b.setFaceGlobalMapping(in.data(), nF/NF, CanonicalTraceToCell(NF, 1)); },
     assertionText(traceText, "[canonicalface.trace = " + str(NF) + "]")},
    {"face size", [&] { b.setFaceGlobalMapping(in.data(), nF/NF + 1, CanonicalTraceToCell(0, 1)); },
     assertionText("nsize*(Topology::NFace) == nFace_", "[nsize = " + str(nF/NF + 1) + "  nFace_ = " + str(nF) + "]")},
    {"setCellGlobalMapping", [&] { b.setCellGlobalMapping(in.data(), nC + 1); }, assertionText("ncell == nCell_")},
    {"setCellGlobalMapping vector", [&] { b.setCellGlobalMapping(empty); }, assertionText("(int)cell.size() == nCell_")},
    {"getCellGlobalMapping", [&] { b.getCellGlobalMapping(out.data(), nC + 1); }, assertionText("ncell == nCell_")},
    {"getCellGlobalMapping unset", [&] { b.getCellGlobalMapping(out.data(), nC); },
     assertionText("isSetCellGlobalMapping_[n]")},
    {"rank", [&] { b.rank(); }, assertionText("isSetRank_")},
    {"nodeGlobal", [&] { b.nodeGlobal(nN - 1); }, assertionText("isSetNodeGlobalMapping_[n]", "n = " + str(nN - 1))},
    {"edgeGlobal", [&] { b.edgeGlobal(nE - 1); }, assertionText("isSetEdgeGlobalMapping_[n]", "n = " + str(nE - 1))},
    {"faceGlobal", [&] { b.faceGlobal(3); }, assertionText("isSetFaceGlobalMapping_[n]", "n = 3")},
    {"cellGlobal", [&] { b.cellGlobal(0); }, assertionText("isSetCellGlobalMapping_[n]", "n = 0")},
    {"setFaceSign past the last", [&] { b.setFaceSign(-1, NF); }, assertionText(signText)},
    {"setFaceSign -1", [&] { b.setFaceSign(-1, -1); }, assertionText(signText)},
    {"getFaceSign past the last", [&] { b.getFaceSign(0, NF); }, assertionText(signText)}});
  // The getters with the right count were refused too, at entry 0, before their first write.
  EXPECT_EQ(out, std::vector<int>(nD + 1, 77));
  // A getter given a vector checks its size against the count and does not resize it, so the
  // caller has to size it first.
  EXPECT_TRUE(empty.empty());
}

} // namespace

TEST(ElementAssociativityVolumeConstructor, EveryCheckRefusesWithItsTextAndChangesNothing)
{
  // A triangular face has the orientations 1 to 3 and -1 to -3, so 4 is the first value past them.
  checkBuilderRefusals<Tet>(BasisFunctionVolumeBase<Tet>::LagrangeP4, 4,
                            "Cannot find Tet edge for given Triangle orientation.\n");
  // A quadrilateral face has the orientations 1 to 4 and -1 to -4, so -5 is just outside on the
  // mirrored side.
  checkBuilderRefusals<Hex>(BasisFunctionVolumeBase<Hex>::LagrangeP2, -5,
                            "Cannot find Hex edge for given Quad orientation.\n");
}

TEST(ElementAssociativityVolumeConstructor, EmptyAndVertexOnlyBuilders)
{
  // A default builder has no DOFs but already carries one face code per face of the topology, each
  // 1. Lists without entries are left out of the dump, flags included.
  Builder<Tet> empty;
  EXPECT_EQ(dumpOf(empty), "ElementAssociativityVolume<>: order_ = -1  nNode_ = 0  nEdge_ = 0  nFace_ = 0  nCell_ = 0"
                           "  faceSign_ = 1 1 1 1\n rank_ = -1\n");
  EXPECT_VARN_TEXT(empty.rank(), AssertionException, assertionText("isSetRank_"));
  // A count of zero matches the empty builder, so a null pointer is accepted because there is
  // nothing to read from it.
  empty.setGlobalMapping(nullptr, 0);
  empty.setCellGlobalMapping(std::vector<int>());

  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::HierarchicalP1);
  EXPECT_EQ(b.nDOF(), 4);
  // The repeated 1 is accepted: global numbers are stored as given and need not be distinct.
  b.setGlobalMapping(std::vector<int>{3, 1, 4, 1});
  b.setEdgeGlobalMapping(std::vector<int>());
  // With no face DOFs a size of zero passes, since 0*4 == 0, and nothing is stored. The face
  // number is checked all the same, so face 4 is refused next even though there would be nothing
  // to write.
  b.setFaceGlobalMapping(nullptr, 0, CanonicalTraceToCell(2, 1));
  EXPECT_VARN_TEXT(b.setFaceGlobalMapping(nullptr, 0, CanonicalTraceToCell(4, 1)), AssertionException,
                   assertionText("(canonicalface.trace >= 0) && (canonicalface.trace < Topology::NFace)",
                                 "[canonicalface.trace = 4]"));
  // The second argument indents the header by that many spaces and the lists by two more; the rank
  // line keeps its single space whatever the indent.
  EXPECT_EQ(dumpOf(b, 1), " ElementAssociativityVolume<>: order_ = 1  nNode_ = 4  nEdge_ = 0  nFace_ = 0  nCell_ = 0"
                          "  faceSign_ = 1 1 1 1\n rank_ = -1\n"
                          "  nodeList = 3 1 4 1\n  isSetNodeGlobalMapping = 1 1 1 1\n");
  EXPECT_VARN_TEXT(b.rank(), AssertionException, assertionText("isSetRank_"));
  b.setRank(5);
  EXPECT_EQ(b.rank(), 5);
  // Resizing forgets the rank even when the basis is the one the builder already had, so a reused
  // builder must be given its rank again.
  b.resize(BasisFunctionVolumeBase<Tet>::HierarchicalP1);
  EXPECT_VARN_TEXT(b.rank(), AssertionException, assertionText("isSetRank_"));
}

TEST(ElementAssociativityVolumeConstructor, SettersAndGettersOfEveryKind)
{
  // 4 node, 18 edge, 12 face and 1 cell DOFs.
  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::LagrangeP4);
  ASSERT_EQ(b.nDOF(), 35);
  // The full list runs node, edge, face, cell. Numbered from 100, the nodes get 100 to 103, the
  // edges 104 to 121, the faces 122 to 133 and the cell 134. The temporary vector lives until the
  // end of the statement, long enough for the call.
  b.setGlobalMapping(numbers(35, 100).data(), 35);
  std::vector<int> node(4), edge(18), face(12), cell(1), all(35);
  b.getNodeGlobalMapping(node);
  b.getEdgeGlobalMapping(edge.data(), 18);
  b.getFaceGlobalMapping(face.data(), 12);
  b.getCellGlobalMapping(cell.data(), 1);
  EXPECT_EQ(node, numbers(4, 100));
  EXPECT_EQ(edge, numbers(18, 104));
  EXPECT_EQ(face, numbers(12, 122));
  EXPECT_EQ(cell, numbers(1, 134));
  // The index counts within its own kind: face entry 11 is the last of the 12, 122 + 11 = 133.
  EXPECT_EQ(b.faceGlobal(11), 133);
  EXPECT_EQ(b.cellGlobal(0), 134);

  // Kind by kind, a second setting winning.
  b.resize(BasisFunctionVolumeBase<Tet>::LagrangeP4);
  // The kinds are set here in the reverse of their order in the full list; the full list still
  // comes out node, edge, face, cell, because each kind has its own storage.
  b.setCellGlobalMapping(numbers(1, 9).data(), 1);
  b.setFaceGlobalMapping(numbers(12, 30));
  b.setFaceGlobalMapping(numbers(12, 60).data(), 12);
  b.setEdgeGlobalMapping(numbers(18, 10).data(), 18);
  b.setNodeGlobalMapping(numbers(4, 0).data(), 4);
  b.setNodeGlobalMapping(numbers(4, 1));
  b.setCellGlobalMapping(numbers(1, 99));
  b.getGlobalMapping(all.data(), 35);
  std::vector<int> expected = numbers(4, 1);
  // Only the second settings of node, face and cell remain: 1 to 4, then 10 to 27, 60 to 71 and
  // 99, which is 4 + 18 + 12 + 1 = 35 entries.
  for (const auto& part : {numbers(18, 10), numbers(12, 60), numbers(1, 99)})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(all, expected);

  // An edge list with its third entry unset: the getter writes two entries and stops.
  Builder<Tet> c(BasisFunctionVolumeBase<Tet>::LagrangeP2);
  // Second order has one DOF per edge, and the canonical face 0 has the tetrahedron's edges 0 and
  // 1 as its first two, so 8 and 7 land in entries 0 and 1.
  c.setEdgeGlobalMapping(std::vector<int>{8}, CanonicalTraceToCell(0, 1), 0);
  c.setEdgeGlobalMapping(std::vector<int>{7}, CanonicalTraceToCell(0, 1), 1);
  std::vector<int> partial(6, -5);
  // The count is right, so the refusal comes from the flag of entry 2 during the copy, after
  // entries 0 and 1 were written. A refused getter leaves its output untouched only when the count
  // is wrong or the first entry is unset.
  EXPECT_VARN_TEXT(c.getEdgeGlobalMapping(partial.data(), 6), AssertionException,
                   assertionText("isSetEdgeGlobalMapping_[n]", "n = 2"));
  EXPECT_EQ(partial, (std::vector<int>{8, 7, -5, -5, -5, -5}));
}

TEST(ElementAssociativityVolumeConstructor, OneFaceWhateverItsOrientation)
{
  // One DOF per face: face 2 takes face entry 2 only, and the codes stay.
  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::LagrangeP3);
  ASSERT_EQ(b.nFace(), 4);
  b.setFaceSign(-2, 0);
  const int dof = 42;
  // The orientation -3 neither moves the entry nor becomes the face's code: the DOF goes to entry
  // 2 by the face number alone, and the codes change only through setFaceSign or faceSign().
  b.setFaceGlobalMapping(&dof, 1, CanonicalTraceToCell(2, -3));
  EXPECT_EQ(dumpOf(b), "ElementAssociativityVolume<>: order_ = 3  nNode_ = 4  nEdge_ = 12  nFace_ = 4  nCell_ = 0"
                       "  faceSign_ = -2 1 1 1\n rank_ = -1\n"
                       "nodeList = -1 -1 -1 -1\nisSetNodeGlobalMapping = 0 0 0 0\n"
                       "edgeList = -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n"
                       "isSetEdgeGlobalMapping = 0 0 0 0 0 0 0 0 0 0 0 0\n"
                       "faceList = -1 -1 42 -1\nisSetFaceGlobalMapping = 0 0 1 0\n");
}

TEST(ElementAssociativityVolumeConstructor, TetrahedronEdgeUnderAnEdgeOfAFace)
{
  // Two DOFs per edge. Face 1 lies on the tetrahedron's edges 0, 3 and 4 (face edges 0,
  // 1, 2 seen canonically); each orientation turns or mirrors the face's edge numbers.
  struct Case { int orientation, faceEdge, cellEdge; };
  // With L = {0, 3, 4}, orientation o > 0 sends face edge e to L[(e + o - 1) mod 3], and -o sends
  // it to L[(o - 1 - e) mod 3]. For orientation 2 and edge 1 that is L[2] = 4; for -2 and edge 2
  // it is L[-1 mod 3] = L[2] = 4.
  const Case cases[] = {
    {1, 0, 0}, {1, 1, 3}, {1, 2, 4}, {2, 0, 3}, {2, 1, 4}, {2, 2, 0}, {3, 0, 4}, {3, 1, 0}, {3, 2, 3},
    {-1, 0, 0}, {-1, 1, 4}, {-1, 2, 3}, {-2, 0, 3}, {-2, 1, 0}, {-2, 2, 4}, {-3, 0, 4}, {-3, 1, 3}, {-3, 2, 0}};
  for (const Case& c : cases)
  {
    Builder<Tet> b(BasisFunctionVolumeBase<Tet>::LagrangeP3);
    ASSERT_EQ(b.nEdge(), 12);
    // A fresh builder for each case keeps entries of an earlier case from hiding a wrong edge.
    b.setEdgeGlobalMapping(std::vector<int>{71, 53}, CanonicalTraceToCell(1, c.orientation), c.faceEdge);
    std::vector<int> expected(12, -1);
    // Edge k owns entries 2k and 2k + 1, so edge 4 takes 8 and 9. The two values keep the order
    // they were given in, under mirrored orientations as well; a caller who needs them reversed
    // has to reverse them first.
    expected[2*c.cellEdge] = 71;
    expected[2*c.cellEdge + 1] = 53;
    for (int n = 0; n < 12; n++)
    {
      // Reading an entry that was not set is refused, so this also shows that the other ten
      // entries were left alone.
      if (expected[n] < 0)
        EXPECT_VARN_TEXT(b.edgeGlobal(n), AssertionException, assertionText("isSetEdgeGlobalMapping_[n]", "n = " + str(n)));
      else
        EXPECT_EQ(b.edgeGlobal(n), expected[n]) << c.orientation << " " << c.faceEdge;
    }
    EXPECT_EQ(b.faceSign(), (Int4{1, 1, 1, 1}));
  }
}

TEST(ElementAssociativityVolumeConstructor, HexahedronEdgeUnderAnEdgeOfAFace)
{
  // Under every orientation the four edges of a face land on four different edges of the
  // hexahedron, the same four for every orientation; over the six faces every edge of the
  // hexahedron is met twice (it bounds two faces).
  typedef TraceToCellRefCoord<Quad, TopoD3, Hex> QuadInHex;
  std::vector<int> met(12, 0);
  for (int f = 0; f < 6; f++)
  {
    std::set<int> canonical;
    for (int orientation : {1, 2, 3, 4, -1, -2, -3, -4})
    {
      std::set<int> edges;
      for (int e = 0; e < 4; e++)
      {
        // Second order gives one DOF per edge, so the index of the one entry that is set is the
        // hexahedron's edge number itself.
        Builder<Hex> b(BasisFunctionVolumeBase<Hex>::LagrangeP2);
        b.setEdgeGlobalMapping(std::vector<int>{500}, CanonicalTraceToCell(f, orientation), e);
        int found = -1;
        for (int n = 0; n < 12; n++)
        {
          // The set entry is found by trying them all: a refusal means unset. The check on found
          // fails if a second entry turns out to be set.
          try { b.edgeGlobal(n); } catch (const AssertionException&) { continue; }
          EXPECT_EQ(found, -1);
          found = n;
        }
        // Fatal, because found is used as an index into met below and must not be -1.
        ASSERT_GE(found, 0);
        edges.insert(found);
        // Counted for one orientation only, since all eight would multiply the count: 6 faces with
        // 4 edges each give 24 = 12*2 meetings.
        if (orientation == 1)
          met[found]++;
      }
      EXPECT_EQ(edges.size(), 4u) << "face " << f << " orientation " << orientation;
      // Orientation 1 comes first in the list, so the canonical set is filled before any other
      // orientation is compared with it.
      if (orientation == 1)
        canonical = edges;
      EXPECT_EQ(edges, canonical) << "face " << f << " orientation " << orientation;
    }
  }
  EXPECT_EQ(met, std::vector<int>(12, 2));

  // Face 0 runs through the corners 0, 3, 2, 1: its first edge joins corners 0 and 3, the
  // hexahedron's edge 0; seen mirrored (-1) its first edge joins corners 0 and 1, edge 3.
  ASSERT_EQ(QuadInHex::TraceNodes[0][1], 3);
  // Each pair is an orientation and the hexahedron edge expected under the face's first edge.
  for (const auto& c : {std::pair<int, int>{1, 0}, std::pair<int, int>{-1, 3}})
  {
    Builder<Hex> b(BasisFunctionVolumeBase<Hex>::LagrangeP2);
    b.setEdgeGlobalMapping(std::vector<int>{500}, CanonicalTraceToCell(0, c.first), 0);
    EXPECT_EQ(b.edgeGlobal(c.second), 500);
  }
  Builder<Hex> b(BasisFunctionVolumeBase<Hex>::LagrangeP2);
  // Face, size and orientation are valid here, so the call gets as far as the lookup, which
  // accepts face edges 0 to 3.
  EXPECT_VARN_TEXT(b.setEdgeGlobalMapping(std::vector<int>{500}, CanonicalTraceToCell(0, 1), 4), AssertionException,
                   assertionText("e >= 0 && e < 4"));
}

TEST(ElementAssociativityVolumeConstructor, FaceCodes)
{
  // First order has no face DOFs, yet the codes exist: there is one per face of the topology,
  // whatever the basis.
  Builder<Hex> hex(BasisFunctionVolumeBase<Hex>::HierarchicalP1);
  for (int f = 0; f < 6; f++)
    EXPECT_EQ(hex.getFaceSign(0, f), 1);
  hex.setFaceSign(-3, 5);
  // Zero is accepted by the setter but means unset to getFaceSign, which refuses it below.
  // faceSign() returns the whole array unchecked, the zero included.
  hex.setFaceSign(0, 1);
  EXPECT_EQ(hex.faceSign(), (Int6{1, 0, 1, 1, 1, -3}));
  EXPECT_EQ(hex.getFaceSign(0, 5), -3);
  EXPECT_VARN_TEXT(hex.getFaceSign(0, 1), AssertionException,
                   assertionText("sgn != 0", "FaceSign unset for face 1"));
  // On a builder faceSign() gives a reference, so a code can be written straight into the array
  // without the face check of setFaceSign.
  hex.faceSign()[1] = 2;
  EXPECT_EQ(hex.getFaceSign(7, 1), 2);
  EXPECT_VARN_TEXT(hex.setFaceSign(1, 6), AssertionException,
                   assertionText("canonicalFace >= 0 && canonicalFace < Topology::NFace"));
  // Resizing puts every code back to 1, as it also drops the rank and the lists.
  hex.resize(BasisFunctionVolumeBase<Hex>::HierarchicalP1);
  EXPECT_EQ(hex.faceSign(), (Int6{1, 1, 1, 1, 1, 1}));
}

TEST(ElementAssociativityVolumeConstructor, CopiesAreDeepAndSelfAssignmentChangesNothing)
{
  // Only the nodes, the rank and one code are set: unlike a map, a builder can be copied while
  // incomplete, and its unset flags are copied with it.
  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::LagrangeP2);
  b.setRank(3);
  b.setNodeGlobalMapping(numbers(4, 20));
  b.setFaceSign(-1, 2);
  const std::string half = dumpOf(b);
  Builder<Tet> copy(b);
  EXPECT_EQ(dumpOf(copy), half);
  // Filling the copy's edges and changing its code must not show in b; shared lists or flags would
  // change the dump of b.
  copy.setEdgeGlobalMapping(numbers(6, 30));
  copy.setFaceSign(1, 2);
  EXPECT_EQ(dumpOf(b), half);
  Builder<Tet> assigned;
  assigned = b;
  EXPECT_EQ(dumpOf(assigned), half);
  EXPECT_EQ(assigned.rank(), 3);
  Builder<Tet>& self = b;
  // An assignment that released its own lists before reading the source would lose them here.
  b = self;
  EXPECT_EQ(dumpOf(b), half);
  EXPECT_EQ(b.rank(), 3);
}

TEST(ElementAssociativityVolume, EmptyAndShapedMaps)
{
  const Map<Tet> empty;
  // An empty map answers -1 for its rank, where an empty builder refuses the question.
  EXPECT_EQ(empty.rank(), -1);
  EXPECT_EQ(empty.order(), -1);
  EXPECT_EQ(empty.nDOF(), 0);
  EXPECT_EQ(empty.faceSign(), (Int4{1, 1, 1, 1}));
  empty.getGlobalMapping(nullptr, 0);
  EXPECT_EQ(dumpOf(empty), "ElementAssociativity<TopoD3>: order_ = -1  nNode_ = 0  nEdge_ = 0  nCell_ = 0"
                           "  faceSign_ = 1 1 1 1\n");
  EXPECT_EQ(stateOf(Map<Tet>(empty)), stateOf(empty));

  // Shaping from a basis sets order and counts and fills the lists with -1; the numbers have to
  // come from a builder or from the constructor that takes nodes.
  const Map<Tet> p2(BasisFunctionVolumeBase<Tet>::HierarchicalP2);
  EXPECT_EQ(p2.order(), 2);
  EXPECT_EQ(p2.nNode(), 4);
  EXPECT_EQ(p2.nEdge(), 6);
  EXPECT_EQ(p2.nFace(), 0);
  EXPECT_EQ(p2.nCell(), 0);
  EXPECT_EQ(p2.nDOF(), 10);
  EXPECT_EQ(p2.rank(), -1);
  // The map's header has no face count, unlike the builder's; face DOFs show only through their
  // list.
  EXPECT_EQ(dumpOf(p2), "ElementAssociativity<TopoD3>: order_ = 2  nNode_ = 4  nEdge_ = 6  nCell_ = 0"
                        "  faceSign_ = 1 1 1 1\nnodeList = -1 -1 -1 -1\nedgeList = -1 -1 -1 -1 -1 -1\n");
  EXPECT_EQ(dumpOf(Map<Hex>(BasisFunctionVolumeBase<Hex>::HierarchicalP1)),
            "ElementAssociativity<TopoD3>: order_ = 1  nNode_ = 8  nEdge_ = 0  nCell_ = 0"
            "  faceSign_ = 1 1 1 1 1 1\nnodeList = -1 -1 -1 -1 -1 -1 -1 -1\n");
}

TEST(ElementAssociativityVolume, AssignedFromACompleteBuilderOnly)
{
  // Order 3 with 4 node, 6 edge, 4 face and 1 cell DOFs, given directly: one DOF per vertex, edge,
  // face and cell, 15 in all, so every kind of list is present and short.
  const VolumeCounts<Tet> basis(3, 4, 6, 4, 1);
  Builder<Tet> b(&basis);
  b.setRank(2);
  b.setNodeGlobalMapping(numbers(4, 10));
  b.setEdgeGlobalMapping(numbers(6, 20));
  b.setFaceGlobalMapping(numbers(4, 30));
  b.setCellGlobalMapping(numbers(1, 40));
  b.setFaceSign(-2, 3);
  Map<Tet> map(b);
  EXPECT_EQ(map.rank(), 2);
  EXPECT_EQ(map.order(), 3);
  EXPECT_EQ(map.faceSign(), (Int4{1, 1, 1, -2}));
  // One entry longer than the map, so the 77 at the end shows that the extraction stops after 15.
  std::vector<int> all(16, 77);
  map.getGlobalMapping(all.data(), 15);
  EXPECT_EQ(all, (std::vector<int>{10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 40, 77}));
  EXPECT_EQ(dumpOf(map, 3), "   ElementAssociativity<TopoD3>: order_ = 3  nNode_ = 4  nEdge_ = 6  nCell_ = 1"
                            "  faceSign_ = 1 1 1 -2\n      nodeList = 10 11 12 13\n"
                            "      edgeList = 20 21 22 23 24 25\n      faceList = 30 31 32 33\n      cellList = 40\n");

  // An unset rank, or face entry 3 unset: refused, and the map keeps every member.
  const std::string before = stateOf(map);
  Builder<Tet> noRank(b);
  // Resizing clears what was copied from b, the rank included. All 15 entries are then set again,
  // leaving the rank as the one thing missing.
  noRank.resize(&basis);
  noRank.setGlobalMapping(numbers(15, 0));
  EXPECT_VARN_TEXT(map = noRank, AssertionException, assertionText("isSetRank_"));
  EXPECT_EQ(stateOf(map), before);
  Builder<Tet> noFace(&basis);
  noFace.setRank(1);
  noFace.setNodeGlobalMapping(numbers(4, 0));
  noFace.setEdgeGlobalMapping(numbers(6, 0));
  noFace.setCellGlobalMapping(numbers(1, 0));
  // The global number is the face number itself, passed through a pointer to the loop variable.
  // Faces 0 to 2 are filled and entry 3 stays unset.
  for (int f = 0; f < 3; f++)
    noFace.setFaceGlobalMapping(&f, 1, CanonicalTraceToCell(f, 1));
  // This code and rank 1 differ from the map's, so a refused assignment that had already copied
  // either would show in the state.
  noFace.setFaceSign(-1, 0);
  EXPECT_VARN_TEXT(map = noFace, AssertionException, assertionText("isSetFaceGlobalMapping_[n]", "n = 3"));
  EXPECT_EQ(stateOf(map), before);
  // Construction refuses as assignment does. The braces matter: as a statement of its own, the
  // form with parentheses would declare a variable named noFace.
  EXPECT_VARN_TEXT(Map<Tet>{noFace}, AssertionException, assertionText("isSetFaceGlobalMapping_[n]", "n = 3"));

  // Equal counts replace every list; a zero edge count leaves no edge list.
  Builder<Tet> same(&basis);
  // Rank 0 counts as set: the check is for a missing rank, not for a zero one.
  same.setRank(0);
  same.setGlobalMapping(numbers(15, 200));
  map = same;
  map.getGlobalMapping(all.data(), 15);
  EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 15), numbers(15, 200));
  EXPECT_EQ(map.faceSign(), (Int4{1, 1, 1, 1}));
  // Without edges the total is 4 + 0 + 4 + 1 = 9, and in the full list the faces follow the nodes
  // directly: 4 to 7, then 8 for the cell.
  const VolumeCounts<Tet> noEdges(3, 4, 0, 4, 1);
  Builder<Tet> flat(&noEdges);
  flat.setRank(0);
  flat.setGlobalMapping(numbers(9, 0));
  map = flat;
  EXPECT_EQ(map.nEdge(), 0);
  EXPECT_EQ(dumpOf(map), "ElementAssociativity<TopoD3>: order_ = 3  nNode_ = 4  nEdge_ = 0  nCell_ = 1"
                         "  faceSign_ = 1 1 1 1\nnodeList = 0 1 2 3\nfaceList = 4 5 6 7\ncellList = 8\n");
}

// A map of a linear basis made in one step from a shaped map, its nodes and its face
// signs holds what a map assigned from a complete builder with the same holds; a shape
// with face (or any other) DOFs besides its nodes, or a node count not its own, is refused.
TEST(ElementAssociativityVolume, MadeFromItsNodesAsFromABuilder)
{
  // Only shaped: it lends its order and counts to the map made below, while rank, nodes and signs
  // come from the other arguments.
  const Map<Tet> tet(BasisFunctionVolumeBase<Tet>::HierarchicalP1);
  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::HierarchicalP1);
  b.setRank(3);
  b.setNodeGlobalMapping(std::vector<int>{12, 5, 40, 7});
  b.setFaceSign(-3, 1);
  b.setFaceSign(2, 2);
  const std::vector<int> nodes = {12, 5, 40, 7};
  const Map<Tet> made(tet, 3, nodes.data(), 4, Int4{1, -3, 2, 1});
  EXPECT_EQ(stateOf(made), stateOf(Map<Tet>(b)));
  EXPECT_EQ(made.faceSign(), (Int4{1, -3, 2, 1}));

  const std::string text = "nnode == nNode_ && nNode_ == nNode_ + nEdge_ + nFace_ + nCell_";
  // Four nodes and four faces. The node count given is right, but 4 is not the total of 8, so the
  // second half of the condition fails; with three nodes for the plain shape it is the first half.
  const VolumeCounts<Tet> withFaces(1, 4, 0, 4, 0);
  Builder<Tet> f(&withFaces);
  f.setRank(0);
  f.setGlobalMapping(numbers(8, 0));
  const Map<Tet> faceShape(f);
  EXPECT_VARN_TEXT(Map<Tet>(faceShape, 0, nodes.data(), 4, Int4{1, 1, 1, 1}), AssertionException,
                   assertionText(text, " nnode = 4  nDOF = 8"));
  EXPECT_VARN_TEXT(Map<Tet>(tet, 0, nodes.data(), 3, Int4{1, 1, 1, 1}), AssertionException,
                   assertionText(text, " nnode = 3  nDOF = 4"));
}

TEST(ElementAssociativityVolume, CopiesAreDeep)
{
  Builder<Hex> b(BasisFunctionVolumeBase<Hex>::LagrangeP2);
  b.setRank(7);
  // Second order has 8 + 12 + 6 + 1 = 27 DOFs on the hexahedron, so every kind of list takes part
  // in the copy.
  b.setGlobalMapping(numbers(27, 3));
  b.setFaceSign(-4, 5);
  Map<Hex> copy;
  std::string state;
  {
    // The source is emptied and then destroyed before the copy is read again, so a list still
    // shared between the two would show.
    Map<Hex> source(b);
    state = stateOf(source);
    copy = source;
    EXPECT_EQ(stateOf(Map<Hex>(source)), state);
    source = Map<Hex>();
  }
  EXPECT_EQ(stateOf(copy), state);
  Map<Hex>& self = copy;
  copy = self;
  EXPECT_EQ(stateOf(copy), state);
}

// A linear tetrahedron's four nodes are held in the map itself, longer lists in an array
// of their own: every copy and move between the two forms (and the empty map) carries the
// whole state, a moved map's copy stays its own, and a vector of maps keeps them through
// its growth.
TEST(ElementAssociativityVolume, CopiesAndMovesBetweenShortAndLongLists)
{
  // Each map gets its own rank, offset and code, so a list or value left over from the target of
  // an assignment cannot pass for the source's.
  const auto mapOf = [](const BasisFunctionVolumeBase<Tet>* basis, int rank, int offset, int sign) {
    Builder<Tet> b(basis);
    b.setRank(rank);
    b.setGlobalMapping(numbers(b.nDOF(), offset));
    b.setFaceSign(sign, 2);
    return Map<Tet>(b);
  };
  // The empty map, two with 4 DOFs, one with 10 and one with 20. Two short ones are needed for an
  // assignment between short lists of different content, and two long ones for a change of length
  // between arrays.
  const std::vector<Map<Tet>> maps = {Map<Tet>(), mapOf(BasisFunctionVolumeBase<Tet>::HierarchicalP1, 1, 10, -1),
                                      mapOf(BasisFunctionVolumeBase<Tet>::HierarchicalP1, 2, 20, 3),
                                      mapOf(BasisFunctionVolumeBase<Tet>::HierarchicalP2, 3, 30, -2),
                                      mapOf(BasisFunctionVolumeBase<Tet>::LagrangeP3, 4, 40, 5)};
  ASSERT_EQ(maps[1].nDOF(), 4);
  ASSERT_EQ(maps[4].nDOF(), 20);
  for (std::size_t from = 0; from < maps.size(); from++)
    for (std::size_t to = 0; to < maps.size(); to++)
    {
      SCOPED_TRACE("from " + str((int)from) + " to " + str((int)to));
      const std::string want = stateOf(maps[from]);
      // The target starts with the content of another map, so the assignment has to replace a list
      // of either form instead of filling an empty map.
      Map<Tet> copied(maps[to]);
      copied = maps[from];
      EXPECT_EQ(stateOf(copied), want);
      const Map<Tet>& self = copied;
      copied = self;
      EXPECT_EQ(stateOf(copied), want);
      // A copy is moved from because the maps in the vector are const and are used again for the
      // other pairs. Neither source nor moved is read once it has been moved from.
      Map<Tet> source(maps[from]);
      Map<Tet> moved(maps[to]);
      moved = std::move(source);
      EXPECT_EQ(stateOf(moved), want);
      Map<Tet> constructed(std::move(moved));
      EXPECT_EQ(stateOf(constructed), want);
      Map<Tet> other(constructed);
      // Overwriting the map that other was copied from shows that the copy taken after a move owns
      // its list.
      constructed = maps[to];
      EXPECT_EQ(stateOf(other), want);
      EXPECT_EQ(stateOf(constructed), stateOf(maps[to]));
    }
  // No space is reserved, so growing to 40 maps relocates the earlier ones several times, short,
  // long and empty ones mixed.
  std::vector<Map<Tet>> grown;
  for (int i = 0; i < 40; i++)
    grown.push_back(maps[i % maps.size()]);
  for (int i = 0; i < 40; i++)
    EXPECT_EQ(stateOf(grown[i]), stateOf(maps[i % maps.size()])) << i;
}

// An element has at most 65535 DOFs: a map of that many keeps them all through a copy;
// one more is refused, whether the map is shaped from the basis or assigned from a
// builder, and the refused assignment leaves the map as it was.
TEST(ElementAssociativityVolume, HoldsAtMost65535DOFs)
{
  const int most = 65535;
  // The bound is on the total over all kinds: 4 nodes and 65531 cell DOFs make 65535, one more
  // cell DOF makes 65536.
  const VolumeCounts<Tet> largest(1, 4, 0, 0, most - 4), tooLarge(1, 4, 0, 0, most - 3);
  Builder<Tet> b(&largest);
  b.setRank(1);
  b.setGlobalMapping(numbers(most, 7));
  const Map<Tet> map(b);
  EXPECT_EQ(Map<Tet>(&largest).nDOF(), most);
  std::vector<int> all(most);
  Map<Tet>(map).getGlobalMapping(all.data(), most);
  EXPECT_EQ(all, numbers(most, 7));

  const std::string text = assertionText("counts[k] >= 0 && total <= 65535");
  EXPECT_VARN_TEXT(Map<Tet>{&tooLarge}, AssertionException, text);
  // The builder itself takes 65536 entries; the limit belongs to the map, so the refusal comes
  // only at the assignment.
  Builder<Tet> over(&tooLarge);
  over.setRank(0);
  over.setGlobalMapping(numbers(most + 1, 0));
  Map<Tet> kept(map);
  EXPECT_VARN_TEXT(kept = over, AssertionException, text);
  EXPECT_EQ(stateOf(kept), stateOf(map));
}

TEST(ElementAssociativityVolume, ExtractionsCheckTheirCountBeforeWriting)
{
  const VolumeCounts<Tet> basis(3, 4, 6, 4, 1);
  Builder<Tet> b(&basis);
  b.setRank(0);
  // The nodes hold 10 to 13, the edges 14 to 19, the faces 20 to 23 and the cell 24.
  b.setGlobalMapping(numbers(15, 10));
  const Map<Tet> map(b);
  std::vector<int> out(16, 77), empty;
  // Every entry of this map is set, so the counts are the only reason to refuse, and they are
  // compared before the first write.
  expectRefusals(map, {
    {"getGlobalMapping", [&] { map.getGlobalMapping(out.data(), 14); },
     assertionText("ndof == nNode_ + nEdge_ + nFace_ + nCell_")},
    {"getNodeGlobalMapping", [&] { map.getNodeGlobalMapping(out.data(), 5); }, assertionText("nnode == nNode_")},
    {"getNodeGlobalMapping vector", [&] { map.getNodeGlobalMapping(empty); }, assertionText("nnode == nNode_")},
    {"getEdgeGlobalMapping", [&] { map.getEdgeGlobalMapping(out.data(), 5); },
     assertionText("nedge == nEdge_", " nedge = 5  nEdge_ = 6")},
    {"getFaceGlobalMapping", [&] { map.getFaceGlobalMapping(out.data(), 3); },
     assertionText("nface == nFace_", " nface = 3  nFace_ = 4")},
    {"getCellGlobalMapping", [&] { map.getCellGlobalMapping(out.data(), 0); }, assertionText("ncell == nCell_")}});
  EXPECT_EQ(out, std::vector<int>(16, 77));
  EXPECT_TRUE(empty.empty());

  std::vector<int> node(4), face(4), cell(1);
  map.getNodeGlobalMapping(node);
  map.getFaceGlobalMapping(face.data(), 4);
  map.getCellGlobalMapping(cell.data(), 1);
  EXPECT_EQ(node, numbers(4, 10));
  EXPECT_EQ(face, numbers(4, 20));
  EXPECT_EQ(cell, numbers(1, 24));
  // Edge entry 5 is the last edge: 10 + 4 + 5 = 19, one before the first face number.
  EXPECT_EQ(map.edgeGlobal(5), 19);
  EXPECT_EQ(map.faceGlobal(0), 20);
}

TEST(ElementAssociativityVolume, DumpOfAFirstOrderTetrahedron)
{
  Builder<Tet> b(BasisFunctionVolumeBase<Tet>::HierarchicalP1);
  b.setRank(0);
  b.setNodeGlobalMapping(std::vector<int>{7, 3, 12, 9});
  EXPECT_EQ(dumpOf(Map<Tet>(b), 2),
            "  ElementAssociativity<TopoD3>: order_ = 1  nNode_ = 4  nEdge_ = 0  nCell_ = 0  faceSign_ = 1 1 1 1\n"
            "    nodeList = 7 3 12 9\n");
  // These changes go to the builder after the map was made. The builder's dump shows rank and set
  // flags, which the map's dump leaves out.
  b.setRank(3);
  b.setFaceSign(-1, 1);
  EXPECT_EQ(dumpOf(b, 2),
            "  ElementAssociativityVolume<>: order_ = 1  nNode_ = 4  nEdge_ = 0  nFace_ = 0  nCell_ = 0"
            "  faceSign_ = 1 -1 1 1\n rank_ = 3\n    nodeList = 7 3 12 9\n    isSetNodeGlobalMapping = 1 1 1 1\n");
}
