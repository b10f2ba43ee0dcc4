// The face lists of the cell types: the rows the bases build (fixed for the linear types,
// derived through the bounding face types and reference coordinates for the others), their
// text form, their orientation out of the cell, and the lookup for types that are not
// cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellRecordTables.h"
#include "ReferenceCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::ExpectedTable;
using RQTest::RecordingErrorHandler;
using RQTest::Record_Texts;
using RQTest::ReferenceCell;

namespace
{

// The faces of every cell type, written in the records' text form.
std::vector<ExpectedTable> const expectedFaces = {
  {CMeshElement::Tet4, {
    "Tri3 (3, 0, 1)", "Tri3 (1, 0, 2)", "Tri3 (1, 2, 3)", "Tri3 (0, 3, 2)"}},
  {CMeshElement::Tet10, {
    "Tri6 (3, 0, 1, 7, 4, 8)", "Tri6 (1, 0, 2, 4, 6, 5)", "Tri6 (1, 2, 3, 5, 9, 8)", "Tri6 (0, 3, 2, 7, 9, 6)"}},
  {CMeshElement::Tet14, {
    "Tri7 (3, 0, 1, 7, 4, 8, 13)", "Tri7 (1, 0, 2, 4, 6, 5, 10)", "Tri7 (1, 2, 3, 5, 9, 8, 11)",
    "Tri7 (0, 3, 2, 7, 9, 6, 12)"}},
  {CMeshElement::Tet15, {
    "Tri7 (3, 0, 1, 7, 4, 8, 14)", "Tri7 (1, 0, 2, 4, 6, 5, 11)", "Tri7 (1, 2, 3, 5, 9, 8, 12)",
    "Tri7 (0, 3, 2, 7, 9, 6, 13)"}},
  {CMeshElement::Pyra5, {
    "Quad4 (0, 3, 2, 1)", "Tri3 (3, 0, 4)", "Tri3 (4, 0, 1)", "Tri3 (4, 1, 2)", "Tri3 (2, 3, 4)"}},
  {CMeshElement::Pyra13, {
    "Quad8 (0, 3, 2, 1, 8, 7, 6, 5)", "Tri6 (3, 0, 4, 8, 9, 12)", "Tri6 (4, 0, 1, 9, 5, 10)",
    "Tri6 (4, 1, 2, 10, 6, 11)", "Tri6 (2, 3, 4, 7, 12, 11)"}},
  {CMeshElement::Pyra18, {
    "Quad9 (0, 3, 2, 1, 8, 7, 6, 5, 13)", "Tri7 (3, 0, 4, 8, 9, 12, 14)", "Tri7 (4, 0, 1, 9, 5, 10, 16)",
    "Tri7 (4, 1, 2, 10, 6, 11, 15)", "Tri7 (2, 3, 4, 7, 12, 11, 17)"}},
  {CMeshElement::Pyra19, {
    "Quad9 (0, 3, 2, 1, 8, 7, 6, 5, 14)", "Tri7 (3, 0, 4, 8, 9, 12, 15)", "Tri7 (4, 0, 1, 9, 5, 10, 17)",
    "Tri7 (4, 1, 2, 10, 6, 11, 16)", "Tri7 (2, 3, 4, 7, 12, 11, 18)"}},
  {CMeshElement::Prism6, {
    "Tri3 (1, 0, 2)", "Tri3 (5, 3, 4)", "Quad4 (0, 1, 4, 3)", "Quad4 (2, 0, 3, 5)", "Quad4 (1, 2, 5, 4)"}},
  {CMeshElement::Prism15, {
    "Tri6 (1, 0, 2, 6, 8, 7)", "Tri6 (5, 3, 4, 14, 12, 13)", "Quad8 (0, 1, 4, 3, 6, 10, 12, 9)",
    "Quad8 (2, 0, 3, 5, 8, 9, 14, 11)", "Quad8 (1, 2, 5, 4, 7, 11, 13, 10)"}},
  {CMeshElement::Prism20, {
    "Tri7 (1, 0, 2, 6, 8, 7, 15)", "Tri7 (5, 3, 4, 14, 12, 13, 16)", "Quad9 (0, 1, 4, 3, 6, 10, 12, 9, 19)",
    "Quad9 (2, 0, 3, 5, 8, 9, 14, 11, 18)", "Quad9 (1, 2, 5, 4, 7, 11, 13, 10, 17)"}},
  {CMeshElement::Prism21, {
    "Tri7 (1, 0, 2, 6, 8, 7, 16)", "Tri7 (5, 3, 4, 14, 12, 13, 17)", "Quad9 (0, 1, 4, 3, 6, 10, 12, 9, 20)",
    "Quad9 (2, 0, 3, 5, 8, 9, 14, 11, 19)", "Quad9 (1, 2, 5, 4, 7, 11, 13, 10, 18)"}},
  {CMeshElement::Hex8, {
    "Quad4 (0, 3, 2, 1)", "Quad4 (4, 5, 6, 7)", "Quad4 (0, 1, 5, 4)", "Quad4 (1, 2, 6, 5)",
    "Quad4 (2, 3, 7, 6)", "Quad4 (3, 0, 4, 7)"}},
  {CMeshElement::Hex20, {
    "Quad8 (0, 3, 2, 1, 11, 10, 9, 8)", "Quad8 (4, 5, 6, 7, 16, 17, 18, 19)",
    "Quad8 (0, 1, 5, 4, 8, 13, 16, 12)", "Quad8 (1, 2, 6, 5, 9, 14, 17, 13)",
    "Quad8 (2, 3, 7, 6, 10, 15, 18, 14)", "Quad8 (3, 0, 4, 7, 11, 12, 19, 15)"}},
  {CMeshElement::Hex26, {
    "Quad9 (0, 3, 2, 1, 11, 10, 9, 8, 20)", "Quad9 (4, 5, 6, 7, 16, 17, 18, 19, 21)",
    "Quad9 (0, 1, 5, 4, 8, 13, 16, 12, 24)", "Quad9 (1, 2, 6, 5, 9, 14, 17, 13, 23)",
    "Quad9 (2, 3, 7, 6, 10, 15, 18, 14, 25)", "Quad9 (3, 0, 4, 7, 11, 12, 19, 15, 22)"}},
  {CMeshElement::Hex27, {
    "Quad9 (0, 3, 2, 1, 11, 10, 9, 8, 21)", "Quad9 (4, 5, 6, 7, 16, 17, 18, 19, 22)",
    "Quad9 (0, 1, 5, 4, 8, 13, 16, 12, 25)", "Quad9 (1, 2, 6, 5, 9, 14, 17, 13, 24)",
    "Quad9 (2, 3, 7, 6, 10, 15, 18, 14, 26)", "Quad9 (3, 0, 4, 7, 11, 12, 19, 15, 23)"}},
};

// The counterpart of the edge helper, with the face lookup as the function pointer; the result has
// one string for each face, in the order of the list.
std::vector<std::string> FaceTexts(CMeshElement::Type type)
{
  return Record_Texts(&CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces, type);
}

} // namespace

TEST(CMeshCellFace, EveryCellTypeHasTheFacesOfItsTable)
{
  RecordingErrorHandler log;
  // Row order, starting corner and direction all count. Corners come first, then the nodes between
  // successive corners, then the centre if the type has one. In Tet14's "Tri7 (3, 0, 1, 7, 4, 8,
  // 13)" node 7 lies between 3 and 0, node 4 between 0 and 1, node 8 between 1 and 3, and 13 is
  // the centre.
  for (ExpectedTable const& expected : expectedFaces)
    EXPECT_EQ(FaceTexts(expected.type), expected.rows) << CMeshElement::Type_Inquire_Description(expected.type);
  EXPECT_TRUE(log.Messages().empty());
}

// As an example take a tetrahedron with node 0 at the origin and nodes 1, 2, 3 at distance 1 on
// the x, y and z axes. Then p is (1/4, 1/4, 1/4), and face (1, 0, 2) gives +1/24, a quarter of the
// cell's volume 1/6. Swapping two of its corners gives -1/24, a face that looks into the cell.
TEST(CMeshCellFace, FacesFaceOutOfTheCell)
{
  // With p the mean of the cell's nodes, the first three corners (a, b, c) of every face
  // give a positive ((a - p) x (b - p)) . (c - p) / 6.
  for (ExpectedTable const& expected : expectedFaces)
  {
    // Supplies both the basis whose faces are tested and the node positions, so the two belong to
    // the same type.
    ReferenceCell const cell(expected.type);
    CMeshCellFace const* faces = nullptr;
    int count = 0;
    // A failed lookup must end the test here, because the loop would otherwise work with a null
    // list.
    ASSERT_TRUE(cell.basis->Inquire_CMeshCellFaces(&faces, &count));
    // Only the first three nodes of a face enter the volume, which is enough because corners
    // precede all other nodes. The bound 1e-3 instead of 0 also rejects a face that is flat with
    // p, where rounding alone could decide the sign.
    for (int f = 0; f < count; ++f)
      EXPECT_GT(cell.Volume(faces[f].vertices_), 1e-3)
        << CMeshElement::Type_Inquire_Description(expected.type) << " face " << f;
  }
}

TEST(CMeshCellFace, TypesThatAreNotCellsHaveNoFaces)
{
  RecordingErrorHandler log;
  // One triangle, one quadrilateral and one edge type: being a face does not give a type faces of
  // its own.
  for (CMeshElement::Type type : {CMeshElement::Tri6, CMeshElement::Quad16, CMeshElement::Edge2})
    EXPECT_TRUE(FaceTexts(type).empty()) << CMeshElement::Type_Inquire_Description(type);
  // Checked before the lookup of AnyCell, so the silence required here covers the three concrete
  // types only.
  EXPECT_TRUE(log.Messages().empty());
  // A super-type's basis has no faces either.
  EXPECT_TRUE(FaceTexts(CMeshElement::AnyCell).empty());
}

TEST(CMeshCellFace, TextOfARecordWithoutNodes)
{
  RecordingErrorHandler log;
  CMeshCellFace any;
  // Like a super-type of edges, AnyQuad has a description but no fixed vertex count, so its text
  // is "Quad" with nothing between the parentheses.
  any.type_ = CMeshElement::AnyQuad;
  EXPECT_EQ(std::string(any.ToCharString().ConstData()), "Quad ()");
  // Exactly one message is expected, from the vertex count; the description is found without an
  // error.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 112\n"}));
}
