// Tests of the region operations that classify: points against the shells, shells against
// a region (boxes first, then a test vertex, then all vertices), the move of nested shells
// into another region, the separation of a region into regions of single shells, and the
// orientation of its sheets. The test shells' point classification is set by each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/NestedCubesTestModel.h"
#include "rq_lite/topology/ShellTestScene.h"

using RQ::Error;
using RQ::SetClassification;
using RQ::Shell;
using RQ::Vector3D;
using RQTest::NestedCubesTestModel;
using RQTest::Shells;
using RQTest::TestRegion;
using RQTest::TestShell;

namespace
{

constexpr SetClassification In = RQ::SetClassification_In;
constexpr SetClassification On = RQ::SetClassification_On;
constexpr SetClassification Out = RQ::SetClassification_Out;

} // namespace

TEST(RegionClassify, CoordsKeepTheFirstAnswerOtherThanIn)
{
  RQTest::ShellScene scene;
  TestRegion* const region = scene.Region();
  RQ::Array<Vector3D> points;
  points.Append(Vector3D(0, 0, 0));
  points.Append(Vector3D(1, 0, 0));
  points.Append(Vector3D(2, 0, 0));
  RQ::Array<RQ::IsectProjPoint> records;
  RQ::Array<SetClassification> classes;
  records.Append(RQ::IsectProjPoint());
  classes.Append(In);
  // Without shells: 2088 and both outputs emptied.
  EXPECT_EQ(region->Classify_Coords(points, nullptr, records, classes), Error::Invalid_entity);
  EXPECT_EQ(records.Size(), 0);
  EXPECT_EQ(classes.Size(), 0);

  TestShell* const first = scene.Shell(region);
  TestShell* const second = scene.Shell(region);
  // Point 0: IN then OUT; point 1: OUT then IN; point 2: IN then ON.
  first->classify = [](Vector3D const& p) { return p[0] == 1.0 ? Out : In; };
  second->classify = [](Vector3D const& p) { return p[0] == 0.0 ? Out : (p[0] == 1.0 ? In : On); };
  ASSERT_EQ(region->Classify_Coords(points, nullptr, records, classes), Error::No_errors);
  ASSERT_EQ(classes.Size(), 3);
  ASSERT_EQ(records.Size(), 3);
  EXPECT_EQ(classes[0], Out);
  EXPECT_EQ(records[0].end1.entity, second);
  EXPECT_EQ(classes[1], Out);
  EXPECT_EQ(records[1].end1.entity, first);
  EXPECT_EQ(classes[2], On);
  EXPECT_EQ(records[2].end1.entity, second);

  // A later shell's failure replaces the status; a given list is all that is asked.
  second->classifyStatus = Error::Invalid_topology;
  EXPECT_EQ(region->Classify_Coords(points, nullptr, records, classes), Error::Invalid_topology);
  RQ::EntityList<RQ::Shell> const onlySecond(second);
  first->classified = 0;
  second->classifyStatus = Error::No_errors;
  ASSERT_EQ(region->Classify_Coords(points, &onlySecond, records, classes), Error::No_errors);
  EXPECT_EQ(first->classified, 0);
  ASSERT_EQ(classes.Size(), 3);
  EXPECT_EQ(classes[1], In);
  EXPECT_EQ(records[1].end1.entity, second);
}

// A region's shell is the cube [0, 4]; the classified shell is a unit cube of another
// region. The box test comes first: a curved region only needs the boxes to overlap, a mesh
// region must hold the shell's box. Past it, the test vertex (1, 1, 1) decides, and an IN
// shell then has all its vertices classified.
TEST(RegionClassify, ShellByBoxTestVertexAndAllVertices)
{
  struct Case
  {
    char const* name;
    bool curved;
    double corner;                        // of the classified unit cube, on every axis
    SetClassification (*answer)(Vector3D const&);
    SetClassification expected;
    int classified;                       // points the region's shell was asked about
    std::vector<std::string> info;
  };
  auto allIn = [](Vector3D const&) { return In; };
  auto outPastHalf = [](Vector3D const& p) { return p[0] > 1.5 ? Out : In; };
  auto onPastHalf = [](Vector3D const& p) { return p[0] > 1.5 ? On : In; };
  auto allOut = [](Vector3D const&) { return Out; };
  Case const cases[] = {
    {"mesh, inside, all in", false, 1.0, allIn, In, 1 + 8, {}},
    {"mesh, inside, half out", false, 1.0, outPastHalf, Out, 1 + 8, {"Region::Classify_Shell:  Shell is both IN and OUT - treating as OUT\n"}},
    {"mesh, inside, half on", false, 1.0, onPastHalf, On, 1 + 8, {"Region::Classify_Shell:  Shell is both IN and ON - treating as ON\n"}},
    {"mesh, test vertex out", false, 1.0, allOut, Out, 1, {}},
    {"mesh, overlapping box", false, 3.5, allIn, Out, 0, {}},
    {"curved, overlapping box", true, 3.5, allIn, In, 1 + 8, {}},
    {"curved, box outside", true, 6.0, allIn, Out, 0, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    NestedCubesTestModel cubes;
    RQ::Region* region = cubes.scene.Region();
    if (c.curved)
    {
      region = new RQTest::TestCurvedRegion();
      cubes.scene.model->Test_AddRegion(region);
    }
    TestShell* const outer = cubes.Cube(region, 0.0, 4.0, Shell::SIGN_POSITIVE);
    TestShell* const tested = cubes.Cube(cubes.scene.Region(), c.corner, 1.0, Shell::SIGN_POSITIVE);
    cubes.Release();
    outer->classify = c.answer;
    RQTest::RecordingErrorHandler log;
    SetClassification found = In;
    ASSERT_EQ(region->Classify_Shell(tested, nullptr, &found), Error::No_errors);
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(outer->classified, c.classified);
    EXPECT_EQ(log.Texts("info"), c.info);
  }
}

// Region A holds the given shell, a positive shell and three cavities: one inside the
// other region T's cube, one far outside it, and one that shares a sheet with T's shell.
// Only the first moves into T.
TEST(RegionClassify, TransferMovesOnlyNestedNonPositiveShellsWithoutNeighboursThere)
{
  for (bool giveNested : {false, true})
  {
    SCOPED_TRACE(giveNested);
    NestedCubesTestModel cubes;
    TestRegion* const other = cubes.scene.Region();
    TestShell* const host = cubes.Cube(other, 0.0, 4.0, Shell::SIGN_POSITIVE);
    TestRegion* const region = cubes.scene.Region();
    TestShell* const positive = cubes.Cube(region, 1.0, 0.5, Shell::SIGN_POSITIVE);
    TestShell* const nested = cubes.Cube(region, 2.0, 0.5, Shell::SIGN_NEGATIVE);
    TestShell* const far = cubes.Cube(region, 10.0, 1.0, Shell::SIGN_NEGATIVE);
    TestShell* const touching = cubes.Cube(region, 3.0, 0.5, Shell::SIGN_NEGATIVE, host);
    cubes.Release();
    host->classify = NestedCubesTestModel::Inside(0.0, 4.0);
    ASSERT_EQ(region->Transfer_ShellsConditionally(giveNested ? nested : nullptr, other), Error::No_errors);
    std::vector<RQ::Shell*> const stay = giveNested ? std::vector<RQ::Shell*>{positive, nested, far, touching}
                                                    : std::vector<RQ::Shell*>{positive, far, touching};
    EXPECT_EQ(Shells(region), stay);
    std::vector<RQ::Shell*> const there =
      giveNested ? std::vector<RQ::Shell*>{host} : std::vector<RQ::Shell*>{host, nested};
    EXPECT_EQ(Shells(other), there);
  }
}

TEST(RegionClassify, SeparateSplitsOffTheShellsThatDoNotBelong)
{
  struct Made
  {
    bool infinite;
    int shell;  // index into the case's shells
  };
  struct Case
  {
    char const* name;
    bool infinite;                 // separate the first region (with the outside shell first)
    std::vector<double> corners;   // unit cubes (the first, in a finite region, is [0, 4])
    std::vector<Shell::Sign> signs;
    std::vector<int> kept;         // indices of the shells left, in ring order (-1: outside)
    std::vector<Made> made;
  };
  Shell::Sign const P = Shell::SIGN_POSITIVE;
  Shell::Sign const N = Shell::SIGN_NEGATIVE;
  Case const cases[] = {
    {"finite, cavity inside", false, {0.0, 1.0}, {P, N}, {0, 1}, {}},
    {"finite, cavity outside", false, {0.0, 10.0}, {P, N}, {0}, {{true, 1}}},
    {"finite, outer shell second", false, {10.0, 0.0}, {N, P}, {1}, {{true, 0}}},
    {"finite, two positive", false, {0.0, 10.0}, {P, P}, {0}, {{false, 1}}},
    {"infinite, second negative", true, {10.0}, {N}, {-1}, {{true, 0}}},
    {"infinite, a positive one", true, {10.0, 20.0}, {P, N}, {-1}, {{true, 1}, {false, 0}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    NestedCubesTestModel cubes;
    // The infinite region's extra cubes face a shell of another region, so that the
    // outside shell stays one connected shell (it holds the released inside's cube).
    RQ::Region* region = cubes.scene.Region();
    RQ::Shell* front = nullptr;
    if (c.infinite)
    {
      region = cubes.scene.topology.region;
      cubes.Fill(cubes.scene.inside, 30.0, 1.0);
      front = cubes.scene.Shell(cubes.scene.Region(), Shell::SIGN_POSITIVE);
    }
    std::vector<TestShell*> shells;
    for (std::size_t i = 0; i < c.corners.size(); i++)
    {
      double const size = !c.infinite && c.corners[i] == 0.0 ? 4.0 : 1.0;
      shells.push_back(cubes.Cube(region, c.corners[i], size, c.signs[i], front));
      shells.back()->classify = NestedCubesTestModel::Inside(c.corners[i], size);
    }
    cubes.Release();
    RQ::EntityList<RQ::Region> made;
    ASSERT_EQ(region->Op_Separate(&made), Error::No_errors);
    std::vector<RQ::Shell*> kept;
    for (int k : c.kept)
      kept.push_back(k < 0 ? static_cast<RQ::Shell*>(cubes.scene.outside) : shells[k]);
    EXPECT_EQ(Shells(region), kept);
    ASSERT_EQ(made.Size(), static_cast<int>(c.made.size()));
    for (int i = 0; i < made.Size(); i++)
    {
      EXPECT_EQ(made[i]->Inquire_Infinite(), c.made[i].infinite);
      EXPECT_EQ(made[i]->Inquire_Model(), cubes.scene.model);
      EXPECT_EQ(Shells(made[i]), std::vector<RQ::Shell*>{shells[c.made[i].shell]});
    }
  }
}

TEST(RegionClassify, SeparateRemovesAnEmptiedRegionButNeverTheFirst)
{
  RQTest::ShellScene scene;
  TestRegion* const empty = scene.Region();
  RQ::EntityList<RQ::Region> made;
  made.Append(empty);
  EXPECT_EQ(empty->Op_Separate(&made), Error::No_errors);
  EXPECT_EQ(made.Size(), 0);
  RQ::EntityList<RQ::Region> regions;
  scene.model->Inquire_Regions(&regions, nullptr);
  EXPECT_EQ(regions.Size(), 1);

  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.outside->Op_Separate(&made), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Region::Op_Separate:  Cannot delete infinite outer Region!\n"});
  EXPECT_EQ(scene.model->Test_FirstRegion(), scene.outside);
}

// A finite region uses its sheets by their back sides: a cube sheet held by its front
// side is reversed, one already held by its back is left alone.
TEST(RegionClassify, OrientSheetsReversesTheSheetsUsedAgainstTheRegion)
{
  NestedCubesTestModel cubes;
  TestRegion* const region = cubes.scene.Region();
  TestShell* const right = cubes.Cube(region, 0.0, 1.0, Shell::SIGN_POSITIVE);
  TestShell* const wrong = cubes.scene.Shell(region, Shell::SIGN_NEGATIVE);
  RQTest::TestSheet* const reversed = cubes.scene.Sheet(wrong, cubes.scene.outside);
  cubes.scene.Cube({reversed}, 1.0, Vector3D(5, 5, 5));
  cubes.Release();
  int count = -1;
  ASSERT_EQ(region->Op_Orient_Sheets(&count), Error::No_errors);
  EXPECT_EQ(count, 1);
  RQ::EntityList<RQ::Sheet> sheets;
  RQ::Array<unsigned char> sides;
  region->Inquire_OrientedSheets(&sheets, &sides, nullptr);
  ASSERT_EQ(sides.Size(), 2);
  EXPECT_EQ(sides[0], 1);
  EXPECT_EQ(sides[1], 1);
  EXPECT_EQ(Shells(region), (std::vector<RQ::Shell*>{right, wrong}));
  ASSERT_EQ(region->Op_Orient_Sheets(&count), Error::No_errors);
  EXPECT_EQ(count, 0);
}
