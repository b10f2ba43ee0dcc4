// The triangle tables of the face types: their lengths, the reference area they cover
// (every row counter-clockwise, the sum the reference area, every node used), the
// boundary-edge bits against the sides of the reference domain, the strip rule, the
// centre-node splits of Tri7 and Quad9, and the lookup of a type without a table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ReferenceFace.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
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

struct Rows
{
  CMeshFaceTriangle const* rows = nullptr;
  int count = -1;
  explicit Rows(CMeshElement::Type type)
  {
    EXPECT_TRUE(CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(type, &rows, &count));
  }
};

} // namespace

TEST(CMeshFaceTriangle, RowsCoverTheReferenceFaceCounterClockwise)
{
  struct Case
  {
    CMeshElement::Type type;
    int count;
  } const cases[] = {
    {CMeshElement::Tri3, 1},   {CMeshElement::Tri6, 4},   {CMeshElement::Tri7, 6},  {CMeshElement::Tri9, 7},
    {CMeshElement::Tri13, 15}, {CMeshElement::Quad4, 2},  {CMeshElement::Quad8, 6}, {CMeshElement::Quad9, 8},
    {CMeshElement::Quad12, 10}, {CMeshElement::Quad16, 18},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(Name(c.type));
    Rows const table(c.type);
    ASSERT_EQ(table.count, c.count);
    ReferenceFace const face(c.type);
    double sum = 0.0;
    std::set<int> used;
    for (int r = 0; r < table.count; ++r)
    {
      CMeshFaceTriangle const& row = table.rows[r];
      double const area = face.Area(row.vertices_);
      EXPECT_GT(area, 1e-3) << "row " << r;
      sum += area;
      used.insert(row.vertices_, row.vertices_ + 3);
      unsigned expected = 0;
      for (int k = 0; k < 3; ++k)
        if (face.BoundaryLine(row.vertices_[k], row.vertices_[(k + 1) % 3]))
          expected |= 1u << k;
      EXPECT_EQ(unsigned(row.boundaryEdges_), expected) << "row " << r;
    }
    EXPECT_NEAR(sum, face.quad ? 1.0 : 0.5, 1e-12);
    EXPECT_EQ(int(used.size()), face.basis->Inquire_NumVertices());
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshFaceTriangle, StripsOpenAndContinueByTheAlternationRule)
{
  for (CMeshElement::Type type : RQTest::FaceTypes())
  {
    SCOPED_TRACE(Name(type));
    Rows const table(type);
    ASSERT_GT(table.count, 0);
    EXPECT_EQ(table.rows[0].strip_, 2);
    int position = 0;
    for (int r = 1; r < table.count; ++r)
    {
      CMeshFaceTriangle const& row = table.rows[r];
      CMeshFaceTriangle const& before = table.rows[r - 1];
      ASSERT_TRUE(row.strip_ == 0 || row.strip_ == 2) << "row " << r;
      position = row.strip_ == 2 ? 0 : position + 1;
      if (row.strip_ == 2)
        continue;
      // Odd position: (s_i+1, s_i, s_i+2) after (s_i-1, s_i, s_i+1); even: (s_i, s_i+1,
      // s_i+2) after (s_i, s_i-1, s_i+1).
      if (position % 2 == 1)
      {
        EXPECT_EQ(row.vertices_[0], before.vertices_[2]) << "row " << r;
        EXPECT_EQ(row.vertices_[1], before.vertices_[1]) << "row " << r;
      }
      else
      {
        EXPECT_EQ(row.vertices_[0], before.vertices_[0]) << "row " << r;
        EXPECT_EQ(row.vertices_[1], before.vertices_[2]) << "row " << r;
      }
    }
  }
}

TEST(CMeshFaceTriangle, CentreNodesSplitTheMiddleOfTheirFaces)
{
  // Tri7 splits the middle triangle (3, 4, 5) of Tri6 into three around node 6; the
  // corner triangles stay.
  Rows const tri6(CMeshElement::Tri6), tri7(CMeshElement::Tri7);
  ReferenceFace const tri(CMeshElement::Tri7);
  int const middle[3] = {3, 4, 5};
  double aroundCentre = 0.0;
  std::set<std::set<int>> corners6, corners7;
  for (int r = 0; r < tri7.count; ++r)
  {
    std::set<int> const nodes(tri7.rows[r].vertices_, tri7.rows[r].vertices_ + 3);
    if (nodes.count(6))
      aroundCentre += tri.Area(tri7.rows[r].vertices_);
    else
      corners7.insert(nodes);
  }
  for (int r = 0; r < tri6.count; ++r)
  {
    std::set<int> const nodes(tri6.rows[r].vertices_, tri6.rows[r].vertices_ + 3);
    if (nodes != std::set<int>{3, 4, 5})
      corners6.insert(nodes);
  }
  EXPECT_NEAR(aroundCentre, tri.Area(middle), 1e-12);
  EXPECT_EQ(corners7, corners6);
  // Six of the eight Quad9 triangles touch the centre node 8; the two that do not hold
  // corners 0 and 2.
  Rows const quad9(CMeshElement::Quad9);
  std::set<std::set<int>> away;
  for (int r = 0; r < quad9.count; ++r)
  {
    std::set<int> const nodes(quad9.rows[r].vertices_, quad9.rows[r].vertices_ + 3);
    if (!nodes.count(8))
      away.insert(nodes);
  }
  EXPECT_EQ(away, (std::set<std::set<int>>{{0, 4, 7}, {2, 5, 6}}));
}

TEST(CMeshFaceTriangle, TypesWithoutATableGiveNoTrianglesAndStillTrue)
{
  for (CMeshElement::Type type : {CMeshElement::Hex8, CMeshElement::Edge2, CMeshElement::AnyQuad})
  {
    RecordingErrorHandler log;
    CMeshFaceTriangle const* rows = &CMeshFaceTriangle::_tri3_Triangles[0];
    int count = -1;
    EXPECT_TRUE(CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(type, &rows, &count));
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{std::string("INTERNAL ERROR:  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles:  ") +
                                       Name(type) + " not supported!\n"});
  }
}
