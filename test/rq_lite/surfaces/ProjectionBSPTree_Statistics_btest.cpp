// The reports of projection trees: the build report of a small built tree (three- and
// two-dimensional) and of unbuilt ones, the projection report before and after queries,
// the curved-face rows made by a real point query, the gathering over nested trees, and
// the two print operations.
#include "rq/surfaces/ProjectionBSPTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using RQTest::Box;
using RQTest::Cube;

// Copies the characters up to the first null into a string of its own, so the result stays valid
// after the temporary report it is usually called on has gone.
std::string Text(RQ::CharString const& text)
{
  return text.ConstData();
}

// Blank lines inside the text are kept, but the newline that ends a report adds no empty line:
// "a\n\nb\n" gives "a", "", "b". The unbuilt-tree test relies on this when it takes the last line
// as the closing rule.
std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The four fields of the table row of the (cut) description, split at blanks after the
// 28 characters of indentation and name; empty when there is no such row.
std::vector<std::string> Row(std::string const& report, std::string name)
{
  // The resize works both ways: "Bezier Patch" gains twelve blanks, and a longer name is cut to
  // its first 24 characters, as the table does with its names.
  name.resize(24, ' ');
  // The comparison starts at column 0 and covers the padding, so "Bezier Patch" can't match the
  // row of "CurvedFace Bezier Patch". Lines shorter than 28 characters, even empty ones, simply
  // compare unequal. The first matching row wins.
  for (std::string const& line : Lines(report))
    if (line.compare(0, 28, "  " + name + "  ") == 0)
    {
      std::vector<std::string> fields;
      std::istringstream in(line.substr(28));
      for (std::string field; in >> field;)
        fields.push_back(field);
      return fields;
    }
  // Callers assert a size of four before they index, so that a missing row ends the test instead
  // of reading past the end.
  return {};
}

// Eight slabs along x, [i + 0.1, i + 0.9] for i = 0..3 and 12..15, spanning y [0, 2] and
// z [0, 3]. With two objects per cell the tree splits x at 8, then each side once into a
// full and an empty half, then each full half into two leaves of two slabs: six leaves
// (levels 3, 3, 2, 2, 3, 3), four of them non-empty and covering half the box.
void Add_Slabs(RQTest::SpotScene& scene, ProjectionBSPTree* tree)
{
  // The gaps between slabs keep each one clear of the midpoints. The box [0.1, 15.9] is halved at
  // 8, [0.1, 8] at 4.05, and [0.1, 4.05] at 2.075, which lies between 1.9 and 2.1. A slab touching
  // a split would be filed on both sides and change the reference counts.
  for (int i : {0, 1, 2, 3, 12, 13, 14, 15})
    scene.Object(tree, Box(i + 0.1, i + 0.9, 0.0, 2.0, 0.0, 3.0));
}

TEST(ProjectionBSPTreeStatistics, BuildReportOfASmallTree)
{
  // One expected text serves both kinds of tree: the slabs fill y and z, so only x is ever split,
  // and the share of non-empty area equals the share of non-empty volume.
  for (bool twoDimensional : {false, true})
  {
    RQTest::SpotScene scene;
    ProjectionBSPTree tree(false, twoDimensional);
    Add_Slabs(scene, &tree);
    // The 0 asks for the default level limit, the 2 is the object limit per leaf. The report still
    // shows 8 as the specified level, since no leaf here lies deeper than level 3.
    ASSERT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);
    ASSERT_EQ(tree.Inquire_NumLeafCells(), 6u);
    // The figures follow from the six leaves: 5 inner cells + 6 leaves = 11 cells, an average
    // level of (3 + 3 + 2 + 2 + 3 + 3) / 6 = 2.67, and four full leaves of width 1.975, together
    // 7.9 of 15.8, or 50 percent.
    std::string const expected = "====> ProjectionBSPTree Build Statistics <====\n"
                                 "  # of objects\t\t\t= 8\n"
                                 "  # of cells\t\t\t= 11\n"
                                 "  # of leaf cells\t\t= 6\n"
                                 "  # of non-empty leaf cells\t= 4\n"
                                 "  % volume non-empty\t\t= 50.00\n"
                                 "  # of obj refs\t\t\t= 8\n"
                                 "  Avg obj refs/object\t\t= 1.00\n"
                                 "  Avg obj refs/non-empty leaf\t= 2.00\n"
                                 "  Max obj refs/cell\t\t= 2\n"
                                 "  Max obj refs/cell (specified)\t= 2\n"
                                 "  Avg leaf cell level\t\t= 2.67\n"
                                 "  Max leaf cell level\t\t= 3\n"
                                 "  Max level (specified)\t\t= 8\n"
                                 "  Extents:\n" +
                                 Text(Box(0.1, 15.9, 0.0, 2.0, 0.0, 3.0).ToCharString()) +
                                 "\n"
                                 "==============================================\n";
    EXPECT_EQ(Text(tree.TreeStatistics_ToCharString()), expected) << "two-dimensional " << twoDimensional;
  }
}

// What the C library prints for 0/0 at two places (the sign of the quiet not-a-number
// is the machine's).
std::string ZeroByZero(double factor)
{
  // Volatile makes the division happen at run time. A quotient folded by the compiler could carry
  // another sign than the one the machine gives, and the text would then differ from the report's.
  volatile double zero = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", factor * (zero / zero));
  return text;
}

TEST(ProjectionBSPTreeStatistics, UnbuiltTreesPrintTheQuotientsByZeroAsTheCLibraryDoes)
{
  // Declared ahead of the trees and therefore destroyed after them, so the spots it holds outlive
  // the objects that refer to them. The other tests keep the same order.
  RQTest::SpotScene scene;
  ProjectionBSPTree filled(false, false);
  scene.Object(&filled, Box(0.0, 1.0, 0.0, 2.0, 0.0, 4.0));
  scene.Object(&filled, Box(3.0, 4.0, 0.0, 2.0, 0.0, 4.0));
  ProjectionBSPTree const empty(false, false);

  struct Case
  {
    char const* what;
    ProjectionBSPTree const* tree;
    std::vector<std::string> lines; // lines 1 to 13 of the report
  };
  std::string const nan = ZeroByZero(1.0);
  // A quotient is a plain 0.00 where only its numerator is zero. The first tree has two objects
  // and a box of 4 x 2 x 4 = 32 without being built, so 0/2 and 0/32 print as zero, while the
  // averages per leaf divide by zero leaves.
  std::vector<Case> const cases = {
    {"objects, no cells", &filled,
     {"  # of objects\t\t\t= 2", "  # of cells\t\t\t= 0", "  # of leaf cells\t\t= 0",
      "  # of non-empty leaf cells\t= 0", "  % volume non-empty\t\t= 0.00", "  # of obj refs\t\t\t= 0",
      "  Avg obj refs/object\t\t= 0.00", "  Avg obj refs/non-empty leaf\t= " + nan, "  Max obj refs/cell\t\t= 0",
      "  Max obj refs/cell (specified)\t= 0", "  Avg leaf cell level\t\t= " + nan, "  Max leaf cell level\t\t= 0",
      "  Max level (specified)\t\t= 0"}},
    // An empty tree has an unset box and so no volume.
    {"no objects", &empty,
     {"  # of objects\t\t\t= 0", "  # of cells\t\t\t= 0", "  # of leaf cells\t\t= 0",
      "  # of non-empty leaf cells\t= 0", "  % volume non-empty\t\t= " + ZeroByZero(100.0),
      "  # of obj refs\t\t\t= 0", "  Avg obj refs/object\t\t= " + nan, "  Avg obj refs/non-empty leaf\t= " + nan,
      "  Max obj refs/cell\t\t= 0", "  Max obj refs/cell (specified)\t= 0", "  Avg leaf cell level\t\t= " + nan,
      "  Max leaf cell level\t\t= 0", "  Max level (specified)\t\t= 0"}},
  };
  for (Case const& c : cases)
  {
    std::vector<std::string> const lines = Lines(Text(c.tree->TreeStatistics_ToCharString()));
    ASSERT_GE(lines.size(), 14u) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); i++)
      EXPECT_EQ(lines[i + 1], c.lines[i]) << c.what;
    EXPECT_EQ(lines[14], "  Extents:") << c.what;
    EXPECT_EQ(lines.back(), std::string(46, '=')) << c.what;
  }
}

TEST(ProjectionBSPTreeStatistics, ProjectionReportOfATreeNeverQueried)
{
  ProjectionBSPTree const tree(false, false);
  // Without queries no class gets a row, only the total. Attempts per kept prints 0.00 for 0/0
  // here, unlike the averages of the build report, which come out as not-a-number.
  EXPECT_EQ(Text(tree.ProjectionStatistics_ToCharString()),
            "================> ProjectionBSPTree Projection Statistics <===============\n"
            "  Total Projections\t= 0\n"
            "\n"
            "           ClassID          # Attempts    # Hits      # Kept    # Att/Kept\n"
            "  ------------------------  ----------  ----------  ----------  ----------\n"
            "  Total                              0           0           0        0.00\n"
            "==========================================================================\n");
}

TEST(ProjectionBSPTreeStatistics, CurvedFacePatchAnswersAPointQuery)
{
  // Three curved-face patches and one isoparameter segment whose boxes all hold the query
  // point, so that each is evaluated once; the nearest patch answers.
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  RQTest::BoxKind patch;
  patch.classID = 140;
  // Large enough for every box to reach the origin: the cube at x = 10 with half width 0.5 grows
  // to [-10.5, 30.5] in x. A query can't pass over an object by the distance to its box when the
  // point lies inside that box.
  patch.margin = 20.0;
  RQTest::BoxKind segment = patch;
  segment.classID = 139;
  scene.Object(&tree, Cube(Vector3D(10, 0, 0), 0.5), true, patch);
  scene.Object(&tree, Cube(Vector3D(0, 10, 0), 0.5), true, segment);
  // Its face is 1.5 away from the origin, those of the other three cubes 9.5, so the answer
  // doesn't depend on the order in which the objects are evaluated.
  RQTest::TestBoxObject* nearest = scene.Object(&tree, Cube(Vector3D(2, 0, 0), 0.5), true, patch);
  scene.Object(&tree, Cube(Vector3D(0, 0, 10), 0.5), true, patch);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  bool outside = false;
  RQ::IsectProjPoint result;
  ASSERT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(0, 0, 0), nullptr, &outside, &result), Error::No_errors);
  // The kept column credits the object that answered, so the rows below only make sense once the
  // answer is known to be this patch.
  ASSERT_EQ(result.end1.entity, nearest->Inquire_Spot());

  std::string const report = Text(tree.ProjectionStatistics_ToCharString());
  EXPECT_NE(report.find("  Total Projections\t= 1\n\n"), std::string::npos);
  std::vector<std::string> const patches = Row(report, "CurvedFace Bezier Patch");
  ASSERT_EQ(patches.size(), 4u);
  EXPECT_EQ(patches[0], "3");
  // Only a lower bound is checked for the hits of the patches: the one that answered must have
  // hit, and the test leaves open how many others did.
  EXPECT_GE(std::stoi(patches[1]), 1);
  EXPECT_EQ(patches[2], "1");
  EXPECT_EQ(patches[3], "3.00");
  std::vector<std::string> const segments = Row(report, "CurvedFace Bezier Isopar");
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0], "1");
  EXPECT_EQ(segments[1], std::to_string(tree.Inquire_ObjectStatistics(139).numHits));
  EXPECT_EQ(segments[2], "0");
  // One attempt with none kept reads 1.00: a kept count of zero doesn't lead to a division by
  // zero.
  EXPECT_EQ(segments[3], "1.00");
  std::vector<std::string> const total = Row(report, "Total");
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(total[0], "4");
  EXPECT_EQ(total[2], "1");
  // The total divides the sums, 4 attempts by 1 kept; it doesn't add up the quotients 3.00 and
  // 1.00 of the rows, although the two agree in this case.
  EXPECT_EQ(total[3], "4.00");
}

TEST(ProjectionBSPTreeStatistics, TotalProjectionsCountsEveryKindOfQuery)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  scene.Object(&tree, Cube(Vector3D(0, 0, 0), 1.0));
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  RQ::Array<ProjectionObject*> found;
  // One box query, one point query and one ray query follow, which makes the expected total 3. The
  // build before them doesn't count.
  ASSERT_EQ(tree.Intersect_Box(Cube(Vector3D(0, 0, 0), 2.0), found), Error::No_errors);
  bool outside = false;
  RQ::IsectProjPoint result;
  ASSERT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(5, 0, 0), nullptr, &outside, &result), Error::No_errors);
  ASSERT_EQ(tree.Intersect_Ray(Vector3D(-5, 0, 0), Vector3D(1, 0, 0), nullptr, &result), Error::No_errors);
  EXPECT_NE(Text(tree.ProjectionStatistics_ToCharString()).find("  Total Projections\t= 3\n"), std::string::npos);
}

TEST(ProjectionBSPTreeStatistics, NestedTreesAddTheirAttemptsAndHits)
{
  // inner (kind 19) inside middle (kind 19 and the inner tree) inside outer (kind 19 and
  // the middle tree); one point query of the outer tree reaches all three, and the boxes
  // of the middle and outer objects are grown so that they are evaluated too.
  RQTest::SpotScene scene;
  RQTest::BoxKind patch;
  patch.classID = 19;
  RQTest::BoxKind wide = patch;
  // With this margin the middle object's box covers y from -1.5 to 7.5 and the outer one's from
  // -7.5 to 1.5. Both hold the query point (0, 1, 0), although the cubes themselves are 1.5 and
  // 3.5 away from it.
  wide.margin = 4.0;
  // The trees are declared from the innermost outwards, so each is destroyed after the tree that
  // refers to it. Each is also filled and built before it is added, so that its box is final by
  // then.
  ProjectionBSPTree inner(false, false);
  scene.Object(&inner, Cube(Vector3D(0, 0, 0), 0.5), true, patch);
  scene.Object(&inner, Cube(Vector3D(1, 0, 0), 0.25), true, patch);
  ASSERT_EQ(inner.Build_BSPTree(0, 0), Error::No_errors);
  ProjectionBSPTree middle(false, false);
  ASSERT_EQ(middle.Add_SubordinateProjectionBSPTree(&inner), Error::No_errors);
  scene.Object(&middle, Cube(Vector3D(0, 3, 0), 0.5), true, wide);
  ASSERT_EQ(middle.Build_BSPTree(0, 0), Error::No_errors);
  ProjectionBSPTree outer(false, false);
  scene.Object(&outer, Cube(Vector3D(0, -3, 0), 0.5), true, wide);
  ASSERT_EQ(outer.Add_SubordinateProjectionBSPTree(&middle), Error::No_errors);
  ASSERT_EQ(outer.Build_BSPTree(0, 0), Error::No_errors);

  bool outside = false;
  RQ::IsectProjPoint result;
  ASSERT_EQ(outer.Compute_CoordMinimumDistance(Vector3D(0, 1, 0), nullptr, &outside, &result), Error::No_errors);
  // The first inner cube ends at y = 0.5 and is 0.5 away, nearer than any other, so the answer
  // comes up through both levels of nesting.
  ASSERT_EQ(result.end1.entity, scene.spots[0].get());

  ProjectionObjectStatistics const own = outer.Inquire_ObjectStatistics(19);
  ProjectionObjectStatistics const mid = middle.Inquire_ObjectStatistics(19);
  ProjectionObjectStatistics const in = inner.Inquire_ObjectStatistics(19);
  // Non-zero counters at each level give the sums below their force; with zeros they would hold
  // even if a nested tree were left out.
  ASSERT_GT(own.numAttempts, 0u);
  ASSERT_GT(mid.numAttempts, 0u);
  ASSERT_GT(in.numAttempts, 0u);
  ASSERT_GT(in.numKept, 0u);

  ProjectionStatistics const alone = outer.Inquire_ProjectionStatistics(false);
  EXPECT_EQ(alone.Record(19).numAttempts, own.numAttempts);
  EXPECT_EQ(alone.Record(19).numHits, own.numHits);

  ProjectionStatistics const gathered = outer.Inquire_ProjectionStatistics(true);
  EXPECT_EQ(gathered.Record(19).numAttempts, own.numAttempts + mid.numAttempts + in.numAttempts);
  EXPECT_EQ(gathered.Record(19).numHits, own.numHits + mid.numHits + in.numHits);
  // Kept counts aren't summed over the trees. The inner tree kept its patch, but the outer tree
  // credits the same answer to its sub-tree object, so adding them would count one answer more
  // than once.
  EXPECT_EQ(gathered.Record(19).numKept, own.numKept);
  // The middle tree's sub-tree object counts under identifier 1 with the outer one's.
  EXPECT_EQ(gathered.Record(1).numAttempts,
            outer.Inquire_ObjectStatistics(1).numAttempts + middle.Inquire_ObjectStatistics(1).numAttempts);
  EXPECT_EQ(gathered.Record(1).numKept, outer.Inquire_ObjectStatistics(1).numKept);

  std::string const report = Text(outer.ProjectionStatistics_ToCharString());
  // The name is given as the 24 characters that remain in the table. This row has the single kept
  // answer, while the row of kind 19 shows 0.
  std::vector<std::string> const subordinate = Row(report, "Subordinate ProjectionBS");
  ASSERT_EQ(subordinate.size(), 4u);
  EXPECT_EQ(subordinate[0], std::to_string(gathered.Record(1).numAttempts));
  EXPECT_EQ(subordinate[2], "1");
  std::vector<std::string> const patches = Row(report, "Bezier Patch");
  ASSERT_EQ(patches.size(), 4u);
  EXPECT_EQ(patches[0], std::to_string(gathered.Record(19).numAttempts));
  EXPECT_EQ(patches[1], std::to_string(gathered.Record(19).numHits));
  EXPECT_EQ(patches[2], "0");
  // The nested trees answered queries of their own: the outer report counts the outer's.
  EXPECT_NE(report.find("  Total Projections\t= 1\n"), std::string::npos);
}

TEST(ProjectionBSPTreeStatistics, HandedOutCountersStayAsTheyWere)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  scene.Object(&tree, Cube(Vector3D(0, 0, 0), 1.0));
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  bool outside = false;
  RQ::IsectProjPoint result;
  ASSERT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(3, 0, 0), nullptr, &outside, &result), Error::No_errors);
  // Both ways of asking must hand out a copy and not a view of the live counters. The second round
  // starts from the higher count the first one left behind.
  for (bool withSubordinates : {false, true})
  {
    ProjectionStatistics const before = tree.Inquire_ProjectionStatistics(withSubordinates);
    // Objects added to the scene without a kind are counted under identifier 200.
    unsigned int const attempts = before.Record(200).numAttempts;
    ASSERT_GT(attempts, 0u);
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(3, 0, 0), nullptr, &outside, &result), Error::No_errors);
    EXPECT_EQ(before.Record(200).numAttempts, attempts) << withSubordinates;
    // The query evaluates the tree's one object once more, which shows that the live counter did
    // move while the copy stood still.
    EXPECT_EQ(tree.Inquire_ObjectStatistics(200).numAttempts, attempts + 1) << withSubordinates;
  }
}

TEST(ProjectionBSPTreeStatistics, PrintingLogsEachReportAsOneInformation)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  Add_Slabs(scene, &tree);
  ASSERT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);
  // Pairs each print operation with the function that makes the same text, so that one loop body
  // checks both.
  struct Case
  {
    char const* what;
    void (ProjectionBSPTree::*print)() const;
    RQ::CharString (ProjectionBSPTree::*report)() const;
  };
  for (Case const& c : {Case{"build", &ProjectionBSPTree::Print_TreeStatistics, &ProjectionBSPTree::TreeStatistics_ToCharString},
                        Case{"projection", &ProjectionBSPTree::Print_ProjectionStatistics,
                             &ProjectionBSPTree::ProjectionStatistics_ToCharString}})
  {
    // A new handler for each case, so its messages come from this one print call alone.
    RQTest::RecordingErrorHandler handler;
    (tree.*c.print)();
    std::vector<RQTest::RecordingErrorHandler::Message> const messages = handler.Messages();
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].severity, "info") << c.what;
    // The report is made again after printing and must still be equal, so printing may not change
    // any figure that it shows.
    EXPECT_EQ(messages[0].text, Text((tree.*c.report)())) << c.what;
  }
}

} // namespace
