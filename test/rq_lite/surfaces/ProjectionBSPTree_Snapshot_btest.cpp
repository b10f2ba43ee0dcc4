// The snapshot geometry of projection trees: the twelve edge lines of a cell in their
// order, the edges left out of flat boxes, the leaves chosen by their object counts, and
// the snapshot file read back through the native reader.
#include "rq/surfaces/ProjectionBSPTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rq/curves/Line.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/surfaces/ProjectionBSPTreeCell.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Line;
using RQ::Vector3D;
using RQTest::Box;

// An edge with its direction: start belongs to the lower limit of the line's parameter and end to
// the upper one.
struct Segment
{
  Vector3D start;
  Vector3D end;
};

// Works out both end points as point plus limit times direction.
Segment Ends(RQ::Entity const* entity)
{
  Line const* const line = Line::Downcast(entity);
  EXPECT_NE(line, nullptr);
  // EXPECT_NE records the failure but lets the function go on, so the null pointer has to be
  // caught here. An ASSERT cannot be used in a function that returns a value.
  if (!line)
    return {};
  Interval limits;
  line->Inquire_Limits(limits);
  return {Vector3D::Combine(line->Inquire_Point(), 1.0, line->Inquire_Direction(), limits.Min()),
          Vector3D::Combine(line->Inquire_Point(), 1.0, line->Inquire_Direction(), limits.Max())};
}

// Compares start with start and end with end, so an edge that runs the wrong way fails even if it
// covers the same segment.
void ExpectSegment(Segment const& actual, Segment const& expected, std::string const& what)
{
  EXPECT_LE(actual.start.Distance(expected.start), 1e-12) << what;
  EXPECT_LE(actual.end.Distance(expected.end), 1e-12) << what;
}

// Deletes the lines that a test was handed.
struct OwnedLines
{
  RQ::EntityList<RQ::Entity> lines;
  ~OwnedLines()
  {
    // Runs also when an ASSERT leaves the test early, so the lines are deleted on that path as
    // well. An empty list is not passed on.
    if (!lines.IsEmpty())
      RQ::Entity::Delete_Multiple(&lines);
  }
};

// The leaves of the tree, low child first.
void Leaves(ProjectionBSPTreeCell const* cell, std::vector<ProjectionBSPTreeCell const*>& leaves)
{
  // Visits the low child before the high one. The tests use the resulting indices to match leaves
  // with the lines drawn, so this order must stay that of Create_Geometry_Recursively.
  if (cell->Is_Leaf())
    leaves.push_back(cell);
  else
  {
    Leaves(cell->Inquire_LowCell(), leaves);
    Leaves(cell->Inquire_HighCell(), leaves);
  }
}

// The slabs of the report tests: six leaves of 2, 2, 0, 0, 2 and 2 objects.
void Add_Slabs(RQTest::SpotScene& scene, ProjectionBSPTree* tree)
{
  // The slabs lie in two groups, from x = 0.1 to 3.9 and from 12.1 to 15.9. The wide gap between
  // them is where the two empty leaves come from.
  for (int i : {0, 1, 2, 3, 12, 13, 14, 15})
    scene.Object(tree, Box(i + 0.1, i + 0.9, 0.0, 2.0, 0.0, 3.0));
}

TEST(ProjectionBSPTreeSnapshot, CellEdgesInTheirOrder)
{
  ProjectionBSPTree tree(false, false);
  RQTest::SpotScene scene;
  // With a single object, the root's box is the box of that object, so the expected corners can be
  // read off directly. The three sides have different lengths, so mixing up two axes would show.
  scene.Object(&tree, Box(1.0, 2.0, -1.0, 3.0, 0.5, 4.0));
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  OwnedLines made;
  made.lines = tree.Inquire_RootProjectionCell()->Create_Geometry();

  double const x0 = 1.0, x1 = 2.0, y0 = -1.0, y1 = 3.0, z0 = 0.5, z1 = 4.0;
  // The first four edges go round the square at z0 and the next four round the one at z1, from the
  // same corner and in the same sense. The last four rise from z0 to z1 at the corners, taken in
  // that same order.
  std::vector<Segment> const expected = {
    {{x0, y0, z0}, {x1, y0, z0}}, {{x1, y0, z0}, {x1, y1, z0}}, {{x1, y1, z0}, {x0, y1, z0}},
    {{x0, y1, z0}, {x0, y0, z0}}, {{x0, y0, z1}, {x1, y0, z1}}, {{x1, y0, z1}, {x1, y1, z1}},
    {{x1, y1, z1}, {x0, y1, z1}}, {{x0, y1, z1}, {x0, y0, z1}}, {{x0, y0, z0}, {x0, y0, z1}},
    {{x1, y0, z0}, {x1, y0, z1}}, {{x1, y1, z0}, {x1, y1, z1}}, {{x0, y1, z0}, {x0, y1, z1}},
  };
  // Has to stop the test on a mismatch, because the loop reads twelve entries.
  ASSERT_EQ(made.lines.Size(), 12);
  for (int i = 0; i < 12; i++)
  {
    ExpectSegment(Ends(made.lines[i]), expected[i], "edge " + std::to_string(i));
    // Each line's parameter starts at 0.
    Interval limits;
    Line::Downcast(made.lines[i])->Inquire_Limits(limits);
    EXPECT_EQ(limits.Min(), 0.0) << i;
  }
}

TEST(ProjectionBSPTreeSnapshot, EdgesTooShortForALineAreLeftOut)
{
  struct Case
  {
    char const* what;
    IntervalVector3D box;
    int lines;
  };
  // Each side of zero length removes the four edges parallel to it: 12 - 4 = 8 for a flat box, 12
  // - 8 = 4 for a segment and none for a point. Edges that fall on top of each other are kept and
  // not merged.
  std::vector<Case> const cases = {
    {"flat in z: two squares, no vertical edge", Box(0.0, 1.0, 0.0, 1.0, 2.0, 2.0), 8},
    {"flat in y: four edges along x and four along z", Box(0.0, 1.0, 5.0, 5.0, 0.0, 1.0), 8},
    {"a segment along x: four copies of it", Box(0.0, 1.0, 5.0, 5.0, 2.0, 2.0), 4},
    {"a point: nothing", Box(1.0, 1.0, 1.0, 1.0, 1.0, 1.0), 0},
  };
  for (Case const& c : cases)
  {
    ProjectionBSPTree tree(false, false);
    RQTest::SpotScene scene;
    scene.Object(&tree, c.box);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors) << c.what;
    OwnedLines made;
    made.lines = tree.Inquire_RootProjectionCell()->Create_Geometry();
    EXPECT_EQ(made.lines.Size(), c.lines) << c.what;
  }
}

TEST(ProjectionBSPTreeSnapshot, LeavesAreDrawnByTheirObjectCounts)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  Add_Slabs(scene, &tree);
  ASSERT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);
  std::vector<ProjectionBSPTreeCell const*> leaves;
  Leaves(tree.Inquire_RootProjectionCell(), leaves);
  // The cases below index into this list, so the test cannot go on with another number of leaves.
  ASSERT_EQ(leaves.size(), 6u);

  struct Case
  {
    int minimum;
    std::vector<int> drawn; // indices into the leaves
  };
  // The minimum is inclusive: leaves with exactly 2 objects are drawn for 2, and nothing is drawn
  // for 3. Zero and negative values also draw the empty leaves, which have the indices 2 and 3.
  std::vector<Case> const cases = {
    {0, {0, 1, 2, 3, 4, 5}}, {-1, {0, 1, 2, 3, 4, 5}}, {1, {0, 1, 4, 5}}, {2, {0, 1, 4, 5}}, {3, {}},
  };
  for (Case const& c : cases)
  {
    OwnedLines gathered;
    ASSERT_EQ(tree.Create_Geometry_Recursively(tree.Inquire_RootProjectionCell(), gathered.lines, c.minimum),
              Error::No_errors);
    // Twelve lines per drawn leaf, as none of the leaf boxes is flat. For a minimum of 3 the list
    // stays empty, and the call still succeeds.
    ASSERT_EQ(gathered.lines.Size(), static_cast<int>(12 * c.drawn.size())) << c.minimum;
    for (std::size_t k = 0; k < c.drawn.size(); k++)
    {
      OwnedLines edges;
      edges.lines = leaves[c.drawn[k]]->Create_Geometry();
      for (int e = 0; e < 12; e++)
        ExpectSegment(Ends(gathered.lines[static_cast<int>(12 * k) + e]), Ends(edges.lines[e]),
                      "minimum " + std::to_string(c.minimum) + " leaf " + std::to_string(k));
    }
  }
}

using LineFileReader = RQTest::KindFileReader<Line>;

// The lines of a binary native file of Lines, read back (owned by the caller).
Error Read_Lines(std::string const& path, RQ::EntityList<RQ::Entity>& read)
{
  // The stream is declared before the reader that uses it, so it stays open until the reader is
  // gone. If the file cannot be opened, Get() gives null and the caller receives an error instead
  // of an empty list.
  RQTest::FileStream stream(path, false, false);
  if (!stream.Get())
    return Error::Cannot_read_file;
  LineFileReader reader(stream.Get(), "Line");
  return reader.ReadDataStream(&read);
}

TEST(ProjectionBSPTreeSnapshot, SnapshotFileOfTheNonEmptyLeavesReadsBack)
{
  varntest::ScratchFolder folder{"rq_snapshot"};
  std::string const path = folder.file("leaves.bin");
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  Add_Slabs(scene, &tree);
  ASSERT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);

  // Installed after the tree is built, so the exact list of messages expected below covers only
  // the writing of the file.
  RQTest::RecordingErrorHandler handler;
  ASSERT_EQ(tree.Output_GeometryToFile(path.c_str(), 1), Error::No_errors);
  EXPECT_EQ(handler.Texts("info"), std::vector<std::string>{"Writing snapshot file to " + path + "\n"});
  EXPECT_TRUE(handler.Texts("error").empty());

  OwnedLines read;
  ASSERT_EQ(Read_Lines(path, read.lines), Error::No_errors);
  std::vector<ProjectionBSPTreeCell const*> leaves;
  Leaves(tree.Inquire_RootProjectionCell(), leaves);
  // With a minimum of 1, the leaves that hold objects are written: four leaves of twelve edges, 48
  // lines. Their order in the file is again that of the tree.
  std::vector<int> const drawn = {0, 1, 4, 5};
  ASSERT_EQ(read.lines.Size(), 48);
  for (std::size_t k = 0; k < drawn.size(); k++)
  {
    OwnedLines edges;
    edges.lines = leaves[drawn[k]]->Create_Geometry();
    for (int e = 0; e < 12; e++)
      ExpectSegment(Ends(read.lines[static_cast<int>(12 * k) + e]), Ends(edges.lines[e]),
                    "leaf " + std::to_string(k) + " edge " + std::to_string(e));
  }
}

TEST(ProjectionBSPTreeSnapshot, UnbuiltTreeWritesAFileWithNoEntities)
{
  varntest::ScratchFolder folder{"rq_snapshot"};
  std::string const path = folder.file("unbuilt.bin");
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  Add_Slabs(scene, &tree);

  RQTest::RecordingErrorHandler handler;
  // Unlike the searches, writing a snapshot does not fail without cells. It announces the file,
  // writes one that the reader accepts, and puts no lines in it.
  ASSERT_EQ(tree.Output_GeometryToFile(path.c_str(), 0), Error::No_errors);
  EXPECT_EQ(handler.Texts("info").size(), 1u);
  // Checked by itself, so that a file that was never made is told apart from one that cannot be
  // read.
  ASSERT_TRUE(std::filesystem::exists(path));
  OwnedLines read;
  ASSERT_EQ(Read_Lines(path, read.lines), Error::No_errors);
  EXPECT_EQ(read.lines.Size(), 0);
}

TEST(ProjectionBSPTreeSnapshot, AFileThatCannotBeMadeReturnsTheWritersError)
{
  varntest::ScratchFolder folder{"rq_snapshot"};
  // The folder "missing" is not created in the scratch folder, so the file cannot be opened for
  // writing.
  std::string const path = folder.file("missing/leaves.bin");
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  Add_Slabs(scene, &tree);
  ASSERT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);

  RQTest::RecordingErrorHandler handler;
  // The lines made for the file are deleted all the same (the sanitizers watch that).
  EXPECT_EQ(tree.Output_GeometryToFile(path.c_str(), 1), Error::Cannot_write_file);
  // The announcement comes before the attempt to write, so it appears even though the attempt
  // fails.
  EXPECT_EQ(handler.Texts("info"), std::vector<std::string>{"Writing snapshot file to " + path + "\n"});
  // Only the presence of an error message is checked here, not its wording.
  EXPECT_FALSE(handler.Texts("error").empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
