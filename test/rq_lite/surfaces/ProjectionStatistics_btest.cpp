// The counter table of projection statistics: the empty table, the rows of the curved-face
// kinds, the cut of long descriptions, the description of every kind, the ratios of
// attempts to kept answers, and the sum of nested tables.
#include "rq/surfaces/ProjectionObjectStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/CharString.h"

namespace
{

std::string const header = "           ClassID          # Attempts    # Hits      # Kept    # Att/Kept\n"
                           "  ------------------------  ----------  ----------  ----------  ----------\n";

void Set(ProjectionStatistics& table, unsigned char id, unsigned int attempts, unsigned int hits, unsigned int kept)
{
  ProjectionObjectStatistics& record = table.Private_Record(id);
  record.numAttempts = attempts;
  record.numHits = hits;
  record.numKept = kept;
}

std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The last column of a row.
std::string Ratio(std::string const& row)
{
  return row.substr(row.find_last_of(' ') + 1);
}

TEST(ProjectionStatistics, EmptyTableIsHeaderRuleAndZeroTotal)
{
  ProjectionStatistics const table;
  EXPECT_EQ(std::string(table.ToCharString().ConstData()),
            header + "  Total                              0           0           0        0.00\n");
}

TEST(ProjectionStatistics, CurvedFacePatchRowsWithTheirRatios)
{
  // One point query answered by a curved-face patch after three patch evaluations and
  // one of an isoparameter segment.
  ProjectionStatistics table;
  Set(table, 140, 3, 1, 1);
  Set(table, 139, 1, 0, 0);
  EXPECT_EQ(std::string(table.ToCharString().ConstData()),
            header + "  CurvedFace Bezier Isopar           1           0           0        1.00\n"
                     "  CurvedFace Bezier Patch            3           1           1        3.00\n"
                     "  Total                              4           1           1        4.00\n");
}

TEST(ProjectionStatistics, RowsNameTheDescriptionsOfTheKindsCutTo24Characters)
{
  struct Case
  {
    unsigned char id;
    char const* shown;
  };
  std::vector<Case> const cases = {
    {1, "Subordinate ProjectionBS"},   {2, "Instance or Group"},
    {17, "Bezier Segment"},            {18, "Bezier Isoparm Segment"},
    {19, "Bezier Patch"},              {26, "Implicit Geometry"},
    {27, "Implicit Curve Bezier Se"},  {28, "Implicit Surface Bezier "},
    {129, "MeshFace"},                 {130, "CMeshSheetFace"},
    {131, "MeshEdge"},                 {132, "MeshVertex"},
    {138, "CurvedEdge Bezier Segmen"}, {139, "CurvedFace Bezier Isopar"},
    {140, "CurvedFace Bezier Patch"},  {141, "CurvedVertex"},
    {0, "Undefined ProjectionObje"},   {255, "Undefined ProjectionObje"},
  };
  ProjectionStatistics table;
  for (Case const& c : cases)
    Set(table, c.id, 1, 0, 0);
  std::vector<std::string> const lines = Lines(table.ToCharString().ConstData());
  ASSERT_EQ(lines.size(), cases.size() + 3);
  // Rows come in identifier order.
  std::vector<Case> ordered = cases;
  std::sort(ordered.begin(), ordered.end(), [](Case const& a, Case const& b) { return a.id < b.id; });
  for (std::size_t i = 0; i < ordered.size(); i++)
  {
    std::string const& line = lines[i + 2];
    std::string name = ordered[i].shown;
    name.resize(24, ' ');
    EXPECT_EQ(line.substr(0, 28), "  " + name + "  ") << int(ordered[i].id);
    EXPECT_EQ(line.size(), 2u + 24u + 4u * 12u) << int(ordered[i].id);
  }
  EXPECT_EQ(lines.back().substr(0, 28), "  Total                     ");
}

TEST(ProjectionStatistics, RatiosDivideByTheKeptAnswersOfTheWholeTable)
{
  struct Case
  {
    char const* what;
    std::vector<std::vector<unsigned int>> records; // id, attempts, hits, kept
    std::vector<std::string> ratios;                // the printed rows, then Total
  };
  std::vector<Case> const cases = {
    {"no answer kept divides by one", {{17, 5, 0, 0}, {19, 2, 0, 0}}, {"5.00", "2.00", "7.00"}},
    {"kept answers shared out", {{17, 6, 2, 2}, {19, 3, 1, 1}}, {"2.00", "1.00", "3.00"}},
    // A kind with kept answers but no attempt prints no row: its answers count for the
    // rows' divisor but not for the total's.
    {"kept without attempts", {{2, 0, 0, 3}, {17, 6, 2, 2}, {19, 3, 1, 1}}, {"1.00", "0.50", "3.00"}},
    {"fractions round to two places", {{17, 2, 1, 1}, {19, 0, 0, 2}}, {"0.67", "2.00"}},
  };
  for (Case const& c : cases)
  {
    ProjectionStatistics table;
    for (std::vector<unsigned int> const& r : c.records)
      Set(table, static_cast<unsigned char>(r[0]), r[1], r[2], r[3]);
    std::vector<std::string> const lines = Lines(table.ToCharString().ConstData());
    ASSERT_EQ(lines.size(), c.ratios.size() + 2) << c.what;
    for (std::size_t i = 0; i < c.ratios.size(); i++)
      EXPECT_EQ(Ratio(lines[i + 2]), c.ratios[i]) << c.what << " row " << i;
  }
}

TEST(ProjectionStatistics, TotalSumsThePrintedRows)
{
  ProjectionStatistics table;
  Set(table, 17, 4000000000u, 7, 1);
  Set(table, 19, 12, 5, 3);
  Set(table, 26, 0, 9, 9); // not printed, not summed
  std::vector<std::string> const lines = Lines(table.ToCharString().ConstData());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "  Total                     4000000012          12           4  1000000003.00");
}

TEST(ProjectionStatistics, AddingANestedTableAddsAttemptsAndHitsOnly)
{
  ProjectionStatistics outer;
  Set(outer, 1, 1, 1, 1);
  Set(outer, 19, 2, 1, 0);
  ProjectionStatistics nested;
  Set(nested, 19, 5, 2, 1);
  Set(nested, 140, 3, 1, 1);
  ProjectionStatistics const before = outer; // shares the records
  outer.Add_AttemptsAndHits(nested);

  struct Expected
  {
    unsigned char id;
    unsigned int attempts, hits, kept;
  };
  for (Expected const& e : {Expected{1, 1, 1, 1}, Expected{19, 7, 3, 0}, Expected{140, 3, 1, 0}})
  {
    EXPECT_EQ(outer.Record(e.id).numAttempts, e.attempts) << int(e.id);
    EXPECT_EQ(outer.Record(e.id).numHits, e.hits) << int(e.id);
    EXPECT_EQ(outer.Record(e.id).numKept, e.kept) << int(e.id);
  }
  // The copy taken before stays as it was; the nested table is untouched.
  EXPECT_EQ(before.Record(19).numAttempts, 2u);
  EXPECT_EQ(before.Record(140).numAttempts, 0u);
  EXPECT_EQ(nested.Record(19).numAttempts, 5u);
  EXPECT_EQ(nested.Record(19).numKept, 1u);
}

} // namespace
