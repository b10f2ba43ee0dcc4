// Topology codes, their dimensions and node counts, and the topology classes' constants.
#include <gtest/gtest.h>

#include <type_traits>

#include "Topology/ElementTopology.h"

using namespace VARN;

TEST(ElementTopology, CodesDimensionsAndNodeCounts)
{
  // The numeric codes are written out so that reordering the enumerators fails here, even if
  // dimensions and node counts still match.
  struct Case { TopologyTypes topo; int code, dim, nNode; };
  const Case cases[] = {
    {eNode, 0, 0, 1}, {eLine, 1, 1, 2}, {eTriangle, 2, 2, 3}, {eQuad, 3, 2, 4},
    {eTet, 4, 3, 4}, {eHex, 5, 3, 8}, {ePentatope, 6, 4, 5},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(static_cast<int>(c.topo), c.code);
    EXPECT_EQ(topoDim(c.topo), c.dim) << c.code;
    EXPECT_EQ(topoNNode(c.topo), c.nNode) << c.code;
  }
  EXPECT_EQ(sizeof(TopologyTypes), 4u);
}

TEST(ElementTopology, UnknownCodesRaise)
{
  // 7 is the first code past ePentatope, -1 lies below eNode and 100 is far outside.
  for (int code : {7, -1, 100})
  {
    const TopologyTypes topo = static_cast<TopologyTypes>(code);
    for (int which = 0; which < 2; ++which)
    {
      try
      {
        which == 0 ? topoDim(topo) : topoNNode(topo);
        // FAIL returns from the test function, so the first code that raises nothing ends the
        // whole test.
        FAIL() << "no exception for " << code;
      }
      catch (const DeveloperException& e)
      {
        const std::string text = "Developer Error!!!\nUnknown topology: " + std::to_string(code);
        // Stops the test before the unsigned subtraction below could wrap on a short message.
        // Comparing just the tail leaves room for any text in front of it.
        ASSERT_GE(e.message().size(), text.size());
        EXPECT_EQ(e.message().substr(e.message().size() - text.size()), text);
      }
    }
  }
}

TEST(ElementTopology, ClassConstants)
{
  // The extra parentheses keep the macro from splitting its argument at the comma in the template
  // list.
  EXPECT_TRUE((std::is_same<Node::TopoDim, TopoD0>::value));
  EXPECT_TRUE((std::is_same<Line::TopoDim, TopoD1>::value));
  EXPECT_TRUE((std::is_same<Triangle::TopoDim, TopoD2>::value));
  EXPECT_TRUE((std::is_same<Quad::TopoDim, TopoD2>::value));
  EXPECT_TRUE((std::is_same<Tet::TopoDim, TopoD3>::value));
  EXPECT_TRUE((std::is_same<Hex::TopoDim, TopoD3>::value));
  EXPECT_TRUE((std::is_same<Pentatope::TopoDim, TopoD4>::value));

  // Columns are nodes, traces and edges. Node and Line put a literal 0 in the edge column, which
  // merely fills the row.
  const int counts[][3] = {
    {Node::NNode, Node::NTrace, 0}, {Line::NNode, Line::NTrace, 0},
    {Triangle::NNode, Triangle::NTrace, Triangle::NEdge}, {Quad::NNode, Quad::NTrace, Quad::NEdge},
    {Tet::NNode, Tet::NTrace, Tet::NEdge}, {Hex::NNode, Hex::NTrace, Hex::NEdge},
    {Pentatope::NNode, Pentatope::NTrace, Pentatope::NEdge},
  };
  // Traces are the boundary pieces one dimension lower: the edges of a triangle (3), but the faces
  // of a hex (6, beside its 12 edges).
  const int expected[][3] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 3}, {4, 4, 4}, {4, 4, 6}, {8, 6, 12}, {5, 5, 10}};
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(counts[i][j], expected[i][j]) << i << "," << j;
  EXPECT_EQ(Tet::NFace, 4);
  EXPECT_EQ(Hex::NFace, 6);
  EXPECT_EQ(Pentatope::NFace, 5);
  EXPECT_EQ(PhysD1::D, 1);
  EXPECT_EQ(PhysD4::D, 4);
}

TEST(ElementTopology, ReferenceCentroids)
{
  // Node has dimension 0 but still stores one coordinate, so index 0 is valid.
  EXPECT_EQ(Node::refCentroid[0], 0.0);
  EXPECT_EQ(Line::refCentroid[0], 0.5);
  for (int i = 0; i < 2; ++i)
  {
    // The comparison is exact, so the constant must be the very double that 1.0 / 3.0 rounds to.
    // Simplices of dimension n have their centroid at 1/(n + 1), from 1/2 for Line to 1/5 for
    // Pentatope; Quad and Hex have 1/2 in each direction.
    EXPECT_EQ(Triangle::refCentroid[i], 1.0 / 3.0);
    EXPECT_EQ(Quad::refCentroid[i], 0.5);
  }
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(Tet::refCentroid[i], 0.25);
    EXPECT_EQ(Hex::refCentroid[i], 0.5);
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Pentatope::refCentroid[i], 0.2);
}
