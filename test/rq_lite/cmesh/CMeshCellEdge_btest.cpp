// The edge lists of the cell types: the rows the bases build (fixed for the linear types,
// derived by reference coordinates for the others) and their text form, the lookup for
// types that are not cells, and the text of records without nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellRecordTables.h"
#include "rq/cmesh/CMeshCellEdge.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::ExpectedTable;
using RQTest::RecordingErrorHandler;
using RQTest::Record_Texts;

namespace
{

// The edges of every cell type, written in the records' text form.
std::vector<ExpectedTable> const expectedEdges = {
  {CMeshElement::Tet4, {
    "Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 0)", "Edge2 (0, 3)", "Edge2 (3, 2)", "Edge2 (1, 3)"}},
  {CMeshElement::Tet10, {
    "Edge3 (0, 1, 4)", "Edge3 (1, 2, 5)", "Edge3 (2, 0, 6)", "Edge3 (0, 3, 7)", "Edge3 (3, 2, 9)",
    "Edge3 (1, 3, 8)"}},
  {CMeshElement::Tet14, {
    "Edge3 (0, 1, 4)", "Edge3 (1, 2, 5)", "Edge3 (2, 0, 6)", "Edge3 (0, 3, 7)", "Edge3 (3, 2, 9)",
    "Edge3 (1, 3, 8)"}},
  {CMeshElement::Tet15, {
    "Edge3 (0, 1, 4)", "Edge3 (1, 2, 5)", "Edge3 (2, 0, 6)", "Edge3 (0, 3, 7)", "Edge3 (3, 2, 9)",
    "Edge3 (1, 3, 8)"}},
  {CMeshElement::Pyra5, {
    "Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 3)", "Edge2 (3, 0)", "Edge2 (0, 4)", "Edge2 (4, 1)",
    "Edge2 (2, 4)", "Edge2 (4, 3)"}},
  {CMeshElement::Pyra13, {
    "Edge3 (0, 1, 5)", "Edge3 (1, 2, 6)", "Edge3 (2, 3, 7)", "Edge3 (3, 0, 8)", "Edge3 (0, 4, 9)",
    "Edge3 (4, 1, 10)", "Edge3 (2, 4, 11)", "Edge3 (4, 3, 12)"}},
  {CMeshElement::Pyra18, {
    "Edge3 (0, 1, 5)", "Edge3 (1, 2, 6)", "Edge3 (2, 3, 7)", "Edge3 (3, 0, 8)", "Edge3 (0, 4, 9)",
    "Edge3 (4, 1, 10)", "Edge3 (2, 4, 11)", "Edge3 (4, 3, 12)"}},
  {CMeshElement::Pyra19, {
    "Edge3 (0, 1, 5)", "Edge3 (1, 2, 6)", "Edge3 (2, 3, 7)", "Edge3 (3, 0, 8)", "Edge3 (0, 4, 9)",
    "Edge3 (4, 1, 10)", "Edge3 (2, 4, 11)", "Edge3 (4, 3, 12)"}},
  {CMeshElement::Prism6, {
    "Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 0)", "Edge2 (0, 3)", "Edge2 (3, 4)", "Edge2 (4, 5)",
    "Edge2 (5, 3)", "Edge2 (1, 4)", "Edge2 (2, 5)"}},
  {CMeshElement::Prism15, {
    "Edge3 (0, 1, 6)", "Edge3 (1, 2, 7)", "Edge3 (2, 0, 8)", "Edge3 (0, 3, 9)", "Edge3 (3, 4, 12)",
    "Edge3 (4, 5, 13)", "Edge3 (5, 3, 14)", "Edge3 (1, 4, 10)", "Edge3 (2, 5, 11)"}},
  {CMeshElement::Prism20, {
    "Edge3 (0, 1, 6)", "Edge3 (1, 2, 7)", "Edge3 (2, 0, 8)", "Edge3 (0, 3, 9)", "Edge3 (3, 4, 12)",
    "Edge3 (4, 5, 13)", "Edge3 (5, 3, 14)", "Edge3 (1, 4, 10)", "Edge3 (2, 5, 11)"}},
  {CMeshElement::Prism21, {
    "Edge3 (0, 1, 6)", "Edge3 (1, 2, 7)", "Edge3 (2, 0, 8)", "Edge3 (0, 3, 9)", "Edge3 (3, 4, 12)",
    "Edge3 (4, 5, 13)", "Edge3 (5, 3, 14)", "Edge3 (1, 4, 10)", "Edge3 (2, 5, 11)"}},
  {CMeshElement::Hex8, {
    "Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 3)", "Edge2 (3, 0)", "Edge2 (0, 4)", "Edge2 (4, 5)",
    "Edge2 (5, 6)", "Edge2 (6, 7)", "Edge2 (7, 4)", "Edge2 (1, 5)", "Edge2 (2, 6)", "Edge2 (3, 7)"}},
  {CMeshElement::Hex20, {
    "Edge3 (0, 1, 8)", "Edge3 (1, 2, 9)", "Edge3 (2, 3, 10)", "Edge3 (3, 0, 11)", "Edge3 (0, 4, 12)",
    "Edge3 (4, 5, 16)", "Edge3 (5, 6, 17)", "Edge3 (6, 7, 18)", "Edge3 (7, 4, 19)", "Edge3 (1, 5, 13)",
    "Edge3 (2, 6, 14)", "Edge3 (3, 7, 15)"}},
  {CMeshElement::Hex26, {
    "Edge3 (0, 1, 8)", "Edge3 (1, 2, 9)", "Edge3 (2, 3, 10)", "Edge3 (3, 0, 11)", "Edge3 (0, 4, 12)",
    "Edge3 (4, 5, 16)", "Edge3 (5, 6, 17)", "Edge3 (6, 7, 18)", "Edge3 (7, 4, 19)", "Edge3 (1, 5, 13)",
    "Edge3 (2, 6, 14)", "Edge3 (3, 7, 15)"}},
  {CMeshElement::Hex27, {
    "Edge3 (0, 1, 8)", "Edge3 (1, 2, 9)", "Edge3 (2, 3, 10)", "Edge3 (3, 0, 11)", "Edge3 (0, 4, 12)",
    "Edge3 (4, 5, 16)", "Edge3 (5, 6, 17)", "Edge3 (6, 7, 18)", "Edge3 (7, 4, 19)", "Edge3 (1, 5, 13)",
    "Edge3 (2, 6, 14)", "Edge3 (3, 7, 15)"}},
};

// Passes the static lookup on as a function pointer, so that Record_Texts can turn edge records
// into strings to compare with a table row.
std::vector<std::string> EdgeTexts(CMeshElement::Type type)
{
  return Record_Texts(&CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges, type);
}

} // namespace

TEST(CMeshCellEdge, EveryCellTypeHasTheEdgesOfItsTable)
{
  // Created before the lookups so that it catches whatever they log.
  RecordingErrorHandler log;
  // The comparison covers the order of the rows and the direction of each edge: "Edge2 (2, 0)"
  // does not match "Edge2 (0, 2)". In an Edge3 row the two ends come first and the middle node
  // last, so (0, 1, 8) has node 8 between nodes 0 and 1. Code that addresses edges by index
  // depends on this order.
  for (ExpectedTable const& expected : expectedEdges)
    EXPECT_EQ(EdgeTexts(expected.type), expected.rows) << CMeshElement::Type_Inquire_Description(expected.type);
  // Correct rows are not enough: building and printing them must not log anything either.
  EXPECT_TRUE(log.Messages().empty());
}

// The lookup hands out a pointer into a list that it keeps, so callers must neither free nor
// change it.
TEST(CMeshCellEdge, LookupHandsOutTheSharedListOfTheBasis)
{
  CMeshCellEdge const* first = nullptr;
  CMeshCellEdge const* second = nullptr;
  int count = 0;
  ASSERT_TRUE(CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges(CMeshElement::Hex27, &first, &count));
  EXPECT_EQ(count, 12);
  ASSERT_TRUE(CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges(CMeshElement::Hex27, &second, &count));
  // Equal addresses, not merely equal contents: the second lookup must not build a new list.
  EXPECT_EQ(first, second);
  // Index 11 is the last of the 12 edges, so this also shows that the count reaches the end of the
  // table's rows.
  EXPECT_EQ(std::string(first[11].ToCharString().ConstData()), "Edge3 (3, 7, 15)");
}

// Having no edges is a valid answer for known types and logs nothing; only a value outside the
// enumeration produces messages.
TEST(CMeshCellEdge, TypesThatAreNotCellsHaveNoEdges)
{
  RecordingErrorHandler log;
  // Face and edge types, and super-types, have bases without cell edges.
  for (CMeshElement::Type type : {CMeshElement::Tri6, CMeshElement::Quad4, CMeshElement::Edge3})
    EXPECT_TRUE(EdgeTexts(type).empty()) << CMeshElement::Type_Inquire_Description(type);
  // Must come before the lookup of 201, which fills the same log.
  EXPECT_TRUE(log.Messages().empty());
  // A value that is no element type: its new basis logs first, then the lookup succeeds
  // with no edges.
  EXPECT_TRUE(EdgeTexts(static_cast<CMeshElement::Type>(201)).empty());
  // The common ending of the first three messages; the fourth comes from the basis constructor and
  // is worded differently.
  std::string const unknown = ":  Unknown element type 201\n";
  // Pins the number and the order of the messages, including the vertex count being asked for
  // twice. A change in how often a new basis queries its type breaks this check even if the edges
  // stay right. The last message contains the description that an unknown type gets.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CMeshElement::Type_Inquire_NumVertices" + unknown,
                                      "CMeshElement::Type_Inquire_NumVertices" + unknown,
                                      "CMeshElement::Type_Inquire_Description" + unknown,
                                      "CMeshElementBasis::CMeshElementBasis:  UnknownCMeshElementType not supported!\n"}));
}

// Text is the type's description followed by the nodes in parentheses. The two records fail at
// different points: type 0 has no description, while AnyEdge has one but no vertex count.
TEST(CMeshCellEdge, TextOfARecordWithoutNodes)
{
  RecordingErrorHandler log;
  // Left as constructed: the expected message shows that the type starts as 0, which is no element
  // type.
  CMeshCellEdge none;
  EXPECT_EQ(std::string(none.ToCharString().ConstData()), "UnknownCMeshElementType ()");
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CMeshElement::Type_Inquire_Description:  Unknown element type 0\n"}));
  // Clears the message of the first record, so that the next comparison sees only what the second
  // one logs.
  log.Forget();
  CMeshCellEdge any;
  // A super-type is described as "Edge", but it stands for no particular number of nodes, so
  // asking for its vertex count logs an error and the parentheses stay empty.
  any.type_ = CMeshElement::AnyEdge;
  EXPECT_EQ(std::string(any.ToCharString().ConstData()), "Edge ()");
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 100\n"}));
}
