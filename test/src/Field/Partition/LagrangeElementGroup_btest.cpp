// Lagrange element groups: canonical vectors and basis sizes per topology, element
// checks, trace DOFs, trace identities and their order, and the check of cell groups.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Field/Partition/LagrangeConnectedGroup.h"
#include "Field/Partition/LagrangeElementGroup.h"
#include "src/Field/Partition/PartitionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
// The element DOFs 100, 101, ... of a group's basis size.
std::vector<int> numbered(int n)
{
  // The offset of 100 keeps a DOF number apart from the local index it came from: local node 2
  // holds DOF 102, so a method that returns indices instead of DOFs fails the comparison.
  std::vector<int> DOFs(n);
  for (int i = 0; i < n; i++)
    DOFs[i] = 100 + i;
  return DOFs;
}
} // namespace

TEST(LagrangeElementGroup, CanonicalVectorsAndBasisSizes)
{
  struct Case
  {
    TopologyTypes topo;
    int order;
    std::vector<std::vector<int>> traceNodes;
    std::vector<int> vertexIndex;
    std::vector<TopologyTypes> traceTopos;
    int topoDim, nBasis;
  };
  // In the simplex rows, trace i leaves out vertex i: trace 0 of the triangle is {1, 2}, trace 0
  // of the tetrahedron is {1, 2, 3}. The quadrilateral and hexahedron rows have no such rule. The
  // order of nodes within a trace is compared as well, since it fixes the orientation. Basis sizes
  // follow from the order p: (p+1)(p+2)/2 = 10 for the cubic triangle, (p+1)^2 = 441 for the
  // quadrilateral of order 20, (p+1)^3 = 27 for the quadratic hexahedron.
  const Case cases[] = {
    {eNode, 0, {{}}, {0}, {eNode}, 0, 1},
    {eLine, 4, {{1}, {0}}, {0, 1}, {eNode, eNode}, 1, 5},
    {eTriangle, 3, {{1, 2}, {2, 0}, {0, 1}}, {0, 1, 2}, {eLine, eLine, eLine}, 2, 10},
    {eQuad, 20, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0, 1, 2, 3}, {eLine, eLine, eLine, eLine}, 2, 441},
    {eTet, 2, {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}}, {0, 1, 2, 3}, std::vector<TopologyTypes>(4, eTriangle), 3, 10},
    {eHex, 2, {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7}},
     {0, 1, 2, 3, 4, 5, 6, 7}, std::vector<TopologyTypes>(6, eQuad), 3, 27},
    {ePentatope, 2, {{1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 2, 4}, {0, 1, 3, 2}},
     {0, 1, 2, 3, 4}, std::vector<TopologyTypes>(5, eTet), 4, 15},
  };
  for (const Case& c : cases)
  {
    // Names the table row in a failure message, because the expectations in the loop share their
    // source lines between topologies.
    SCOPED_TRACE("topology " + std::to_string(c.topo));
    const LagrangeElementGroup group(c.topo, c.order);
    EXPECT_EQ(group.topo(), c.topo);
    EXPECT_EQ(group.order(), c.order);
    EXPECT_EQ(group.traceNodes(), c.traceNodes);
    EXPECT_EQ(group.vertexIndex(), c.vertexIndex);
    EXPECT_EQ(group.traceTopos(), c.traceTopos);
    EXPECT_EQ(group.topoDim(), c.topoDim);
    EXPECT_EQ(group.nBasis(), c.nBasis);
    EXPECT_EQ(group.nElem(), 0);
  }

  // The cast makes a value that names no topology. The constructor itself has to refuse it, before
  // a group with empty tables can exist.
  EXPECT_VARN_TEXT(LagrangeElementGroup((TopologyTypes)7, 1), DeveloperException,
                   developerError("Unknown topology: 7"));
}

TEST(LagrangeElementGroup, SetOrderKeepsTheElements)
{
  LagrangeElementGroup group(eTet, 1);
  group.addElement(0, 3, {4, 5, 6, 7});
  // setOrder recomputes the basis size, here 4*5*6/6 = 20 for order 3, and leaves the stored DOF
  // lists alone. The element then has 4 DOFs in a group of basis size 20, so the count check of
  // addElement says nothing about elements stored before a change of order.
  group.setOrder(3);
  EXPECT_EQ(group.order(), 3);
  EXPECT_EQ(group.nBasis(), 20);
  ASSERT_EQ(group.nElem(), 1);
  EXPECT_EQ(group.elements()[0].DOFs, (std::vector<int>{4, 5, 6, 7}));
}

TEST(LagrangeElementGroup, AddElementChecksNumberAndDOFCount)
{
  LagrangeElementGroup group(eTet, 2);
  // Each refused call breaks one rule: the first has the right ten DOFs but number -1, the second
  // a valid number but 3 DOFs where a quadratic tetrahedron needs 10. Neither may leave an element
  // behind, hence the count of 0 after them.
  EXPECT_VARN_TEXT(group.addElement(0, -1, numbered(10)), AssertionException,
                   assertionText("elem >= 0", "elem = -1"));
  EXPECT_VARN_TEXT(group.addElement(0, 0, {1, 2, 3}), AssertionException,
                   assertionText("(int)elemDOFs.size() == nBasis_", "elemDOFs.size() = 3, nBasis_ = 10"));
  EXPECT_EQ(group.nElem(), 0);

  group.addElement(2, 9, numbered(10));
  ASSERT_EQ(group.nElem(), 1);
  EXPECT_EQ(group.elements()[0].rank, 2);
  EXPECT_EQ(group.elements()[0].elemID, 9);
  EXPECT_EQ(group.elements()[0].DOFs, numbered(10));
  // Clearing removes the elements but keeps the basis size, so the group can be filled again
  // without being set up anew.
  group.clearElements();
  EXPECT_EQ(group.nElem(), 0);
  EXPECT_EQ(group.nBasis(), 10);
}

TEST(LagrangeElementGroup, TraceDOFsPickTheElementDOFsOfTheTrace)
{
  struct Case { TopologyTypes topo; int order, trace; std::vector<int> DOFs; };
  // A trace lists its corner DOFs first, in canonical trace order, then the DOFs inside it. For
  // the cubic triangle, trace 1 has corners 2 and 0, giving 102 and 100. Indices 3 and 4 belong to
  // trace 0, so trace 1 goes on with 5 and 6, giving 105 and 106. The last row shows that corners
  // are not sorted: the canonical {1, 2, 4, 3} gives 101, 102, 104, 103.
  const Case cases[] = {
    {eLine, 1, 0, {101}},
    {eLine, 3, 1, {100}},
    {eTriangle, 1, 0, {101, 102}},
    {eTriangle, 1, 1, {102, 100}},
    {eTriangle, 1, 2, {100, 101}},
    {eTriangle, 3, 1, {102, 100, 105, 106}},
    {eQuad, 2, 2, {102, 103, 106}},
    {eTet, 2, 0, {101, 102, 103, 104, 105, 106}},
    {eHex, 1, 5, {104, 105, 106, 107}},
    {ePentatope, 1, 0, {101, 102, 104, 103}},
  };
  for (const Case& c : cases)
  {
    LagrangeElementGroup group(c.topo, c.order);
    group.addElement(0, 0, numbered(group.nBasis()));
    EXPECT_EQ(group.traceDOFs(0, c.trace), c.DOFs) << "topology " << c.topo << " trace " << c.trace;
  }

  LagrangeElementGroup quad(eQuad, 20);
  quad.addElement(0, 0, numbered(quad.nBasis()));
  // An edge of order 20 carries 2 corner DOFs and 19 interior ones.
  EXPECT_EQ(quad.traceDOFs(0, 1).size(), 21u);

  for (TopologyTypes topo : {eTet, eHex})
  {
    // At order 5 the group can be built and takes an element of full basis size; it is traceDOFs
    // that has no case for this order.
    LagrangeElementGroup group(topo, 5);
    group.addElement(0, 0, numbered(group.nBasis()));
    EXPECT_VARN_TEXT(group.traceDOFs(0, 0), DeveloperException, developerError("Unknown order = 5"));
  }
  // A node group also accepts its single DOF, and the refusal again comes from traceDOFs.
  LagrangeElementGroup node(eNode, 1);
  node.addElement(0, 0, {100});
  EXPECT_VARN_TEXT(node.traceDOFs(0, 0), DeveloperException,
                   developerError("unknown element toplogical type = 0"));
}

TEST(LagrangeElementGroup, ElementTracesAndTheWholeElement)
{
  LagrangeElementGroup group(eTet, 1);
  group.addElement(0, 0, {0, 1, 2, 3});
  // The nodes are out of order on purpose, so that sorted and unsorted results differ. Trace 1
  // takes local nodes {0, 3, 2}, which are 13, 10, 12, and stores them as 10, 12, 13.
  group.addElement(0, 1, {13, 11, 12, 10});

  const std::vector<UniqueTrace> traces = group.elementTraces(1);
  struct Expected { int canonicalTrace; std::vector<int> nodes; };
  const Expected expected[] = {{0, {10, 11, 12}}, {1, {10, 12, 13}}, {2, {10, 11, 13}}, {3, {11, 12, 13}}};
  ASSERT_EQ(traces.size(), 4u);
  for (int t = 0; t < 4; t++)
  {
    EXPECT_EQ(traces[t].topo, eTriangle);
    EXPECT_EQ(traces[t].elem, 1);
    EXPECT_EQ(traces[t].canonicalTrace, expected[t].canonicalTrace);
    EXPECT_EQ(traces[t].sortedNodes_, expected[t].nodes);
  }

  const UniqueTrace whole = group.uniqueElement(1);
  EXPECT_EQ(whole.topo, eTet);
  EXPECT_EQ(whole.elem, 1);
  // A canonical trace of -1 marks a record that stands for the whole element. Its nodes are sorted
  // like those of a trace, while mappedElementDOFs below keeps the order in which they were given.
  EXPECT_EQ(whole.canonicalTrace, -1);
  EXPECT_EQ(whole.sortedNodes_, (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(group.mappedElementDOFs(1), (std::vector<int>{13, 11, 12, 10}));

  // Only the vertices of a higher-order element take part.
  LagrangeElementGroup p2(eTriangle, 2);
  // The first three DOFs are the vertices and 9, 8, 7 lie on the edges. Trace 0 takes local
  // vertices 1 and 2, so its nodes are 3 and 4.
  p2.addElement(0, 0, {5, 3, 4, 9, 8, 7});
  EXPECT_EQ(p2.mappedElementDOFs(0), (std::vector<int>{5, 3, 4}));
  EXPECT_EQ(p2.elementTraces(0)[0].sortedNodes_, (std::vector<int>{3, 4}));

  // This matches the node row of the canonical table: there is one trace, and its node list is
  // empty.
  LagrangeElementGroup node(eNode, 1);
  node.addElement(0, 0, {6});
  ASSERT_EQ(node.elementTraces(0).size(), 1u);
  EXPECT_TRUE(node.elementTraces(0)[0].sortedNodes_.empty());
}

TEST(UniqueTrace, ComparisonByTopologyThenSortedNodes)
{
  // Both node lists sort to {2, 5, 7}. The differing element and canonical trace numbers must not
  // affect the comparison, otherwise two elements that share a face would not find each other
  // through it.
  const UniqueTrace a(eTriangle, 0, 1, {7, 2, 5}), b(eTriangle, 4, 2, {5, 7, 2});
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(UniqueTrace(eTriangle, 0, 0, {1, 2, 3}) == UniqueTrace(eQuad, 0, 0, {1, 2, 3}));
  // Repeated nodes are kept, so {1, 2} and {1, 2, 2} differ. Where one list is the beginning of
  // the other, the shorter one comes first.
  EXPECT_FALSE(UniqueTrace(eLine, 0, 0, {1, 2}) == UniqueTrace(eLine, 0, 0, {1, 2, 2}));
  EXPECT_TRUE(UniqueTrace(eLine, 0, 0, {1, 2}) < UniqueTrace(eLine, 0, 0, {1, 2, 3}));
  EXPECT_FALSE(UniqueTrace(eLine, 0, 0, {1, 2, 3}) < UniqueTrace(eLine, 0, 0, {1, 2}));

  // A set of triangles and quadrilaterals holds all triangles first.
  const std::set<UniqueTrace> traces = {UniqueTrace(eQuad, 0, 0, {0, 1, 2, 3}), UniqueTrace(eTriangle, 0, 0, {7, 8, 9}),
                                        UniqueTrace(eQuad, 0, 0, {0, 1, 2, 4}), UniqueTrace(eTriangle, 0, 0, {1, 2, 8})};
  std::vector<TopologyTypes> order;
  std::vector<std::vector<int>> nodes;
  for (const UniqueTrace& t : traces)
  {
    order.push_back(t.topo);
    nodes.push_back(t.sortedNodes_);
  }
  // Topology is the first key: {0, 1, 2, 3} is smaller than {1, 2, 8} as a list, yet it follows
  // because it belongs to a quadrilateral.
  EXPECT_EQ(order, (std::vector<TopologyTypes>{eTriangle, eTriangle, eQuad, eQuad}));
  EXPECT_EQ(nodes, (std::vector<std::vector<int>>{{1, 2, 8}, {7, 8, 9}, {0, 1, 2, 3}, {0, 1, 2, 4}}));

  std::ostringstream text;
  text << UniqueTrace(eTriangle, 3, 1, {9, 4, 6});
  EXPECT_EQ(text.str(), "topo 2 elem 3 canonicalTrace 1 sortedNodes_ 4, 6, 9");
}

TEST(LagrangeElementGroup, CheckDOFMapsReportsElementsWithoutDOFs)
{
  // The connected group takes an element with an empty DOF list, which the plain group's
  // addElement refuses for its count. This is the state checkDOFMaps looks for.
  LagrangeConnectedGroup group(eLine, 1, 0, -1);
  group.addElement(ConnectedTrace{0, 0, eLine, {1, 2}, 1, 0, 0, 0, -1, -1, -1});
  group.addElement(ConnectedTrace{0, 1, eLine, {}, 1, 0, 1, 0, -1, -1, -1});
  group.addElement(ConnectedTrace{0, 2, eLine, {}, 1, 0, 2, 0, -1, -1, -1});

  std::ostringstream report;
  // The check goes on after the first gap, so elements 1 and 2 both appear. The 4 is merely the
  // group number passed in for the text.
  EXPECT_FALSE(group.checkDOFMaps(4, report));
  EXPECT_EQ(report.str(), "No DOF map set for element 1 in cell group 4\nNo DOF map set for element 2 in cell group 4\n");

  LagrangeElementGroup full(eLine, 1);
  full.addElement(0, 0, {1, 2});
  std::ostringstream none;
  EXPECT_TRUE(full.checkDOFMaps(0, none));
  EXPECT_EQ(none.str(), "");
}

TEST(LagrangeElementGroup, CheckElementGroupTypes)
{
  typedef std::vector<LagrangeElementGroup_ptr> Groups;
  // These groups hold no elements, so the DOF check finds nothing missing and the outcome depends
  // on the topologies alone.
  auto group = [](TopologyTypes topo) { return std::make_shared<LagrangeElementGroup>(topo, 1); };

  EXPECT_NO_THROW(checkElementGroupTypes(Groups{}));
  // Triangles and quadrilaterals may be mixed, whereas the tetrahedra and hexahedra below may not.
  EXPECT_NO_THROW(checkElementGroupTypes(Groups{group(eTriangle), group(eQuad)}));
  EXPECT_NO_THROW(checkElementGroupTypes(Groups{group(eTet), group(eTet)}));

  // The exception names just the failed condition; the details go to standard output and must be
  // captured before the call. Groups 1 and 3 are reported against type 4 of the first group, and
  // group 2 matches it.
  testing::internal::CaptureStdout();
  EXPECT_VARN_TEXT(checkElementGroupTypes(Groups{group(eTet), group(eHex), group(eTet), group(eHex)}),
                   AssertionException, assertionText("allgood"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "group 1 has type 5 but another group has type 4\ngroup 3 has type 5 but another group has type 4\n");

  EXPECT_VARN_TEXT(checkElementGroupTypes(Groups{group(eTriangle), group(eTet)}), DeveloperException,
                   developerError("group 1 has topology dimension 3 but another group has dimension 2\n"));

  // An element without DOFs; the DOF lists of later groups are not checked once one fails,
  // but their dimension is.
  auto empty = std::make_shared<LagrangeConnectedGroup>(eTriangle, 1, 0, -1);
  empty->addElement(ConnectedTrace{0, 0, eTriangle, {}, 1, 0, 0, 0, -1, -1, -1});
  // The same pointer serves as groups 1 and 2, so a second DOF report would name cell group 2.
  // Both findings are gathered into one message before the exception is thrown.
  EXPECT_VARN_TEXT(checkElementGroupTypes(Groups{group(eTriangle), empty, empty, group(eLine)}), DeveloperException,
                   developerError("No DOF map set for element 0 in cell group 1\n"
                                  "group 3 has topology dimension 1 but another group has dimension 2\n"));
}
