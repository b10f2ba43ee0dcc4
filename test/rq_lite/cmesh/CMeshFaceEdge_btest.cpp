// The lookup of the bounding-edge lists of the face types through the process-wide basis
// mapper: the lists of every face type, none for a cell type, and the text of an edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

// Fetches the edge list of each type, copies the node numbers into plain vectors and compares them
// with literal lists. The lookup hands back a pointer and a count, and it must return true without
// logging even for a cell type, whose list is empty.
TEST(CMeshFaceEdge, LookupHandsOutTheListOfEachFaceType)
{
  typedef std::vector<std::vector<int>> Nodes;
  struct Case
  {
    CMeshElement::Type type;
    CMeshElement::Type edgeType;
    Nodes edges;
  };
  // Each edge lists its two corners first, then its inner nodes in the direction of travel. Inner
  // nodes are numbered after all corners, edge by edge: edge 1 of tri4 runs from 1 to 2 and owns 3
  // + 1 * 2 = 5 and 6.
  Nodes const tri2 = {{0, 1}, {1, 2}, {2, 0}}, tri3 = {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}},
              tri4 = {{0, 1, 3, 4}, {1, 2, 5, 6}, {2, 0, 7, 8}}, quad2 = {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
              quad3 = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}},
              quad4 = {{0, 1, 4, 5}, {1, 2, 6, 7}, {2, 3, 8, 9}, {3, 0, 10, 11}};
  // Centre nodes lie on no edge, so Tri7 shares its list with Tri6, and Quad16 with Quad12.
  std::vector<Case> const cases = {
    {CMeshElement::Tri3, CMeshElement::Edge2, tri2},    {CMeshElement::Tri6, CMeshElement::Edge3, tri3},
    {CMeshElement::Tri7, CMeshElement::Edge3, tri3},    {CMeshElement::Tri9, CMeshElement::Edge4, tri4},
    {CMeshElement::Tri13, CMeshElement::Edge4, tri4},   {CMeshElement::Quad4, CMeshElement::Edge2, quad2},
    {CMeshElement::Quad8, CMeshElement::Edge3, quad3},  {CMeshElement::Quad9, CMeshElement::Edge3, quad3},
    {CMeshElement::Quad12, CMeshElement::Edge4, quad4}, {CMeshElement::Quad16, CMeshElement::Edge4, quad4},
    {CMeshElement::Hex8, CMeshElement::NoType, {}},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    CMeshFaceEdge const* edges = nullptr;
    int count = -1;
    EXPECT_TRUE(CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(c.type, &edges, &count));
    Nodes nodes;
    for (int e = 0; e < count; ++e)
    {
      EXPECT_EQ(edges[e].type_, c.edgeType);
      // The node count of the expected edge type decides how many entries of vertices_ are read.
      nodes.emplace_back(edges[e].vertices_, edges[e].vertices_ + CMeshElement::Type_Inquire_NumVertices(c.edgeType));
    }
    EXPECT_EQ(nodes, c.edges);
  }
  CMeshFaceEdge const* edges = nullptr;
  int count = 0;
  ASSERT_TRUE(CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(CMeshElement::Quad12, &edges, &count));
  // Must stop the test on failure, because the next line reads edges[3].
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::string(edges[3].ToCharString().ConstData()), "Edge4 (3, 0, 10, 11)");
  EXPECT_TRUE(log.Messages().empty());
}
