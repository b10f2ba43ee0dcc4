// The boundary triangulations of the cell types: their lengths, the volume they enclose
// (every row positive, the sum the reference volume), the strip codes and their
// alternation rule, the cover of every bounding face by its own rows, and the lookup of a
// type without a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshCellTriangle.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::ReferenceCell;

namespace
{

// The counts follow from the faces. Pyra13, for example, has one Quad8 face with 6 rows and four
// Tri6 faces with 4 rows each, so 6 + 16 = 22.
struct TriangleCase
{
  CMeshElement::Type type;
  int count;
  double volume; // of the reference cell
};

// Volumes in reference coordinates: a corner tetrahedron with unit legs, a pyramid of height 1 on
// the unit square, half of the unit cube, and the unit cube itself.
constexpr double tet = 1.0 / 6, pyra = 1.0 / 3, prism = 0.5, hex = 1.0;

std::vector<TriangleCase> const cases = {
  {CMeshElement::Tet4, 4, tet},       {CMeshElement::Tet10, 16, tet},     {CMeshElement::Tet14, 24, tet},
  {CMeshElement::Tet15, 24, tet},     {CMeshElement::Pyra5, 6, pyra},     {CMeshElement::Pyra13, 22, pyra},
  {CMeshElement::Pyra18, 32, pyra},   {CMeshElement::Pyra19, 32, pyra},   {CMeshElement::Prism6, 8, prism},
  {CMeshElement::Prism15, 26, prism}, {CMeshElement::Prism20, 36, prism}, {CMeshElement::Prism21, 36, prism},
  {CMeshElement::Hex8, 12, hex},      {CMeshElement::Hex20, 36, hex},     {CMeshElement::Hex26, 48, hex},
  {CMeshElement::Hex27, 48, hex},
};

char const* Name(CMeshElement::Type type)
{
  return CMeshElement::Type_Inquire_Description(type);
}

// Looks at the first count entries and no further, so a caller can pass a longer array together
// with its used length.
bool Contains(int const* nodes, int count, int node)
{
  for (int k = 0; k < count; ++k)
    if (nodes[k] == node)
      return true;
  return false;
}

} // namespace

TEST(CMeshCellTriangle, RowsEncloseTheReferenceCellOutward)
{
  RecordingErrorHandler log;
  for (TriangleCase const& c : cases)
  {
    CMeshCellTriangle const* rows = nullptr;
    int count = 0;
    ASSERT_TRUE(CMeshCellTriangle::CMeshCell_Inquire_Triangles(c.type, &rows, &count));
    ASSERT_EQ(count, c.count) << Name(c.type);
    ReferenceCell const cell(c.type);
    double sum = 0.0;
    for (int r = 0; r < count; ++r)
    {
      double const volume = cell.Volume(rows[r].vertices_);
      // The sum alone could hide one bad row behind another, so each row has to clear the
      // threshold by itself. A row of no extent or with its corners turned the wrong way fails
      // here under its own number.
      EXPECT_GT(volume, 1e-4) << Name(c.type) << " row " << r;
      sum += volume;
    }
    EXPECT_NEAR(sum, c.volume, 1e-12) << Name(c.type);
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshCellTriangle, StripsOpenAndContinueByTheAlternationRule)
{
  int strips = 0;
  for (TriangleCase const& c : cases)
  {
    CMeshCellTriangle const* rows = nullptr;
    int count = 0;
    ASSERT_TRUE(CMeshCellTriangle::CMeshCell_Inquire_Triangles(c.type, &rows, &count));
    ASSERT_GT(count, 0);
    EXPECT_EQ(rows[0].strip_, 2) << Name(c.type);
    int position = 0;
    for (int r = 0; r < count; ++r)
    {
      CMeshCellTriangle const& row = rows[r];
      // Code 2 opens a strip and code 0 continues the one before it; no other code is accepted.
      ASSERT_TRUE(row.strip_ == 0 || row.strip_ == 2) << Name(c.type) << " row " << r;
      if (row.strip_ == 2)
      {
        ++strips;
        position = 0;
        continue;
      }
      ++position;
      int const* prev = rows[r - 1].vertices_;
      int const* cur = row.vertices_;
      // Position counts from the opening row. For nodes a, b, c, d, e the rows are (a,b,c),
      // (c,b,d), (c,d,e): an odd row takes the last and middle node of its predecessor, an even
      // row the first and last. The swap keeps the winding the same along the strip.
      if (position % 2)
      {
        EXPECT_EQ(cur[0], prev[2]) << Name(c.type) << " row " << r;
        EXPECT_EQ(cur[1], prev[1]) << Name(c.type) << " row " << r;
      }
      else
      {
        EXPECT_EQ(cur[0], prev[0]) << Name(c.type) << " row " << r;
        EXPECT_EQ(cur[1], prev[2]) << Name(c.type) << " row " << r;
      }
      // The third node has to be new, otherwise the row would repeat its predecessor or collapse
      // to a line.
      EXPECT_FALSE(Contains(prev, 3, cur[2])) << Name(c.type) << " row " << r;
    }
  }
  // The total over the sixteen types, which have 410 rows between them. Cutting a table into other
  // strips changes it even when the alternation rule still holds.
  EXPECT_EQ(strips, 129);
}

TEST(CMeshCellTriangle, EveryFaceIsCoveredByItsOwnRows)
{
  // Each row lies in exactly one bounding face; each face gets the rows of its type.
  auto rowsPerFace = [](CMeshElement::Type face) {
    // A face of n nodes, all on its outline, splits into n - 2 triangles: Quad8 gives 6. With a
    // node in the middle there is one triangle per outline node: Quad9 gives 8. The default of -1
    // can't equal a count, so an unexpected face type fails.
    switch (face)
    {
    case CMeshElement::Tri3: return 1;
    case CMeshElement::Quad4: return 2;
    case CMeshElement::Tri6: return 4;
    case CMeshElement::Tri7: return 6;
    case CMeshElement::Quad8: return 6;
    case CMeshElement::Quad9: return 8;
    default: return -1;
    }
  };
  for (TriangleCase const& c : cases)
  {
    CMeshCellTriangle const* rows = nullptr;
    int count = 0;
    ASSERT_TRUE(CMeshCellTriangle::CMeshCell_Inquire_Triangles(c.type, &rows, &count));
    CMeshCellFace const* faces = nullptr;
    int numFaces = 0;
    ASSERT_TRUE(CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(c.type, &faces, &numFaces));
    std::vector<int> covered(numFaces, 0);
    for (int r = 0; r < count; ++r)
    {
      int owners = 0;
      for (int f = 0; f < numFaces; ++f)
      {
        // Limits the search to the nodes the face type really has; the slots behind them don't
        // belong to the face.
        int const used = CMeshElement::Type_Inquire_NumVertices(faces[f].type_);
        int const* v = rows[r].vertices_;
        if (Contains(faces[f].vertices_, used, v[0]) && Contains(faces[f].vertices_, used, v[1]) &&
            Contains(faces[f].vertices_, used, v[2]))
        {
          ++owners;
          ++covered[f];
        }
      }
      // No owner would mean a triangle cutting through the interior. Two owners would mean three
      // nodes on a shared edge, a triangle without area.
      EXPECT_EQ(owners, 1) << Name(c.type) << " row " << r;
    }
    for (int f = 0; f < numFaces; ++f)
      EXPECT_EQ(covered[f], rowsPerFace(faces[f].type_)) << Name(c.type) << " face " << f;
  }
}

TEST(CMeshCellTriangle, TypesWithoutATableAreNotSupported)
{
  RecordingErrorHandler log;
  for (CMeshElement::Type type : {CMeshElement::Quad4, CMeshElement::Tri6, CMeshElement::AnyCell})
  {
    log.Forget();
    CMeshCellTriangle const placeholder{};
    // Both outputs start with values the lookup must not leave behind, so the null pointer and the
    // zero prove that it wrote them. The return value is true here as well, so a caller has to
    // look at the rows or the count to notice a missing table.
    CMeshCellTriangle const* rows = &placeholder;
    int count = -1;
    EXPECT_TRUE(CMeshCellTriangle::CMeshCell_Inquire_Triangles(type, &rows, &count));
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(count, 0);
    std::string const message =
      "INTERNAL ERROR:  CMeshCellTriangle::CMeshCell_Inquire_Triangles:  " + std::string(Name(type)) + " not supported!\n";
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{message});
  }
}
