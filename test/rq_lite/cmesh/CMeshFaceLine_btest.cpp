// The boundary line tables of the face types: every table is the loop that the type's
// bounding edges run through, counter-clockwise, from node 0 along the first edge, with
// only its first line opening the loop; and the lookup of a type without a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceFace.h"
#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq/cmesh/CMeshFaceLine.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::ReferenceFace;

namespace
{

char const* Name(CMeshElement::Type type)
{
  return CMeshElement::Type_Inquire_Description(type);
}

// The nodes of the bounding edges in chain order (first corner, interior nodes, second
// corner), each edge's second corner left to the next edge.
std::vector<int> EdgeLoop(CMeshElement::Type type)
{
  CMeshFaceEdge const* edges = nullptr;
  int count = 0;
  EXPECT_TRUE(CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(type, &edges, &count));
  std::vector<int> loop;
  for (int e = 0; e < count; ++e)
  {
    loop.push_back(edges[e].vertices_[0]);
    for (int k = 2; k < CMeshElement::Type_Inquire_NumVertices(edges[e].type_); ++k)
      loop.push_back(edges[e].vertices_[k]);
  }
  return loop;
}

} // namespace

TEST(CMeshFaceLine, TablesRunTheBoundaryLoopCounterClockwise)
{
  struct Case
  {
    CMeshElement::Type type;
    std::vector<int> loop; // the lines' start nodes in order
  };
  std::vector<Case> const cases = {
    {CMeshElement::Tri3, {0, 1, 2}},
    {CMeshElement::Tri6, {0, 3, 1, 4, 2, 5}},
    {CMeshElement::Tri7, {0, 3, 1, 4, 2, 5}},
    {CMeshElement::Tri9, {0, 3, 4, 1, 5, 6, 2, 7, 8}},
    {CMeshElement::Tri13, {0, 3, 4, 1, 5, 6, 2, 7, 8}},
    {CMeshElement::Quad4, {0, 1, 2, 3}},
    {CMeshElement::Quad8, {0, 4, 1, 5, 2, 6, 3, 7}},
    {CMeshElement::Quad9, {0, 4, 1, 5, 2, 6, 3, 7}},
    {CMeshElement::Quad12, {0, 4, 5, 1, 6, 7, 2, 8, 9, 3, 10, 11}},
    {CMeshElement::Quad16, {0, 4, 5, 1, 6, 7, 2, 8, 9, 3, 10, 11}},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(Name(c.type));
    CMeshFaceLine const* lines = nullptr;
    int count = -1;
    ASSERT_TRUE(CMeshFaceLine::CMeshSheetFace_Inquire_Lines(c.type, &lines, &count));
    ASSERT_EQ(count, int(c.loop.size()));
    EXPECT_EQ(EdgeLoop(c.type), c.loop);
    ReferenceFace const face(c.type);
    int boundaryNodes = 0;
    for (int i = 0; i < face.basis->Inquire_NumVertices(); ++i)
      boundaryNodes += face.OnBoundary(i) ? 1 : 0;
    EXPECT_EQ(boundaryNodes, count);
    double twiceArea = 0.0;
    for (int k = 0; k < count; ++k)
    {
      EXPECT_EQ(lines[k].vertex0_, c.loop[k]) << "line " << k;
      EXPECT_EQ(lines[k].vertex1_, c.loop[(k + 1) % count]) << "line " << k;
      EXPECT_EQ(lines[k].startsLoop_, k == 0) << "line " << k;
      EXPECT_TRUE(face.BoundaryLine(lines[k].vertex0_, lines[k].vertex1_)) << "line " << k;
      Vector2D const a = face.Node(lines[k].vertex0_), b = face.Node(lines[k].vertex1_);
      twiceArea += a.U() * b.V() - b.U() * a.V();
    }
    EXPECT_NEAR(0.5 * twiceArea, face.quad ? 1.0 : 0.5, 1e-12);
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshFaceLine, TypesWithoutATableGiveNoLinesAndStillTrue)
{
  struct Case
  {
    CMeshElement::Type type;
    char const* description;
  } const cases[] = {
    {CMeshElement::Tet10, "Tet10"},
    {CMeshElement::Edge3, "Edge3"},
    {CMeshElement::AnyFace, "Face"},
  };
  for (Case const& c : cases)
  {
    RecordingErrorHandler log;
    CMeshFaceLine const* lines = &CMeshFaceLine::_tri3_Lines[0];
    int count = -1;
    EXPECT_TRUE(CMeshFaceLine::CMeshSheetFace_Inquire_Lines(c.type, &lines, &count));
    EXPECT_EQ(lines, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{std::string("INTERNAL ERROR:  CMeshFaceLine::"
                                                                       "CMeshSheetFace_Inquire_Lines:  ") +
                                                           c.description + " not supported!\n"});
  }
}
