// Tests of the operations on whole models: separation and finishing of cube models, the
// merge with its refusals, regularisation (strings, wires, the first region), negation,
// the nesting of cavities into the regions that enclose them, and inner shells added
// with a second model and removed into one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rq/object/EntityReference.h"
#include "rq/topology/TopologyFactory.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/topology/NestedCubesTestModel.h"
#include "rq_lite/topology/ShellTestScene.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQ::Shell;
using RQTest::NestedCubesTestModel;
using RQTest::Shells;
using RQTest::TestModel;
using RQTest::TestRegion;
using RQTest::TestShell;

namespace
{

struct Counts
{
  int regions = -1;
  int shells = -1;
  int sheets = -1;
  int strings = -1;
  int vertices = -1;
  int wireEdges = -1;
  int wireVertices = -1;
  bool operator==(Counts const& o) const
  {
    return regions == o.regions && shells == o.shells && sheets == o.sheets && strings == o.strings &&
           vertices == o.vertices && wireEdges == o.wireEdges && wireVertices == o.wireVertices;
  }
};

Counts Count(RQ::Model const* model)
{
  Counts c;
  model->Inquire_Regions(nullptr, &c.regions);
  model->Inquire_Shells(nullptr, &c.shells);
  model->Inquire_Sheets(nullptr, &c.sheets);
  model->Inquire_Strings(nullptr, &c.strings);
  model->Inquire_Vertices(nullptr, &c.vertices);
  model->Inquire_WireEdges(nullptr, &c.wireEdges);
  model->Inquire_WireVertices(nullptr, &c.wireVertices);
  return c;
}

void PrintTo(Counts const& c, std::ostream* out)
{
  *out << "{regions " << c.regions << ", shells " << c.shells << ", sheets " << c.sheets << ", strings " << c.strings
       << ", vertices " << c.vertices << ", wire edges " << c.wireEdges << ", wire vertices " << c.wireVertices << "}";
}

RQ::Region* First(RQ::Model const* model)
{
  return static_cast<TestModel const*>(model)->Test_FirstRegion();
}

// Two unit cubes far apart, each the only shell of its finite region, both held by the
// outside shell.
struct TwoCubes : NestedCubesTestModel
{
  TestShell* const a = scene.inside;
  TestShell* const b = Cube(scene.Region(), 5.0, 1.0, Shell::SIGN_POSITIVE);
  TwoCubes()
  {
    a->Test_AssignSign(Shell::SIGN_POSITIVE);
    Fill(a, 0.0, 1.0);
    a->classify = Inside(0.0, 1.0);
    b->classify = Inside(5.0, 1.0);
    Release();
  }
};

// One unit cube.
struct OneCube : NestedCubesTestModel
{
  OneCube()
  {
    scene.inside->Test_AssignSign(Shell::SIGN_POSITIVE);
    Fill(scene.inside, 0.0, 1.0);
    scene.inside->classify = Inside(0.0, 1.0);
    Release();
  }
};

// One cube of edge 1 with its corner at (corner, corner, corner).
struct CubeAt : NestedCubesTestModel
{
  explicit CubeAt(double corner)
  {
    scene.inside->Test_AssignSign(Shell::SIGN_POSITIVE);
    Fill(scene.inside, corner, 1.0);
    Release();
  }
};

// The model's box along x, after `Inquire_ExtentBox` (which caches it); (1, 0) when the
// inquiry fails.
std::pair<double, double> BoxAlongX(RQ::Model const* model)
{
  RQ::IntervalVector3D box;
  if (model->Inquire_ExtentBox(box) != Error::No_errors)
    return {1.0, 0.0};
  return {box[0].Min(), box[0].Max()};
}

// Everything the model holds, in the four lists of a transfer.
struct TopologyLists
{
  RQ::EntityList<RQ::Region> regions;
  RQ::EntityList<RQ::Sheet> sheets;
  RQ::EntityList<RQ::String> strings;
  RQ::EntityList<RQ::Vertex> vertices;
  explicit TopologyLists(RQ::Model const* model)
  {
    model->Inquire_Regions(&regions, nullptr);
    model->Inquire_Sheets(&sheets, nullptr);
    model->Inquire_Strings(&strings, nullptr);
    model->Inquire_Vertices(&vertices, nullptr);
  }
};

} // namespace

TEST(ModelOperations, TransferDiscardsTheBoxesOfTheGivingAndTheTakingModel)
{
  CubeAt near(0.0);
  CubeAt far(5.0);
  ASSERT_EQ(BoxAlongX(near.scene.model), std::make_pair(0.0, 1.0));
  ASSERT_EQ(BoxAlongX(far.scene.model), std::make_pair(5.0, 6.0));
  // The two models exchange their topology: near takes far's beside its own, then far
  // takes near's former topology. Each step changes both boxes.
  TopologyLists ofNear(near.scene.model);
  TopologyLists ofFar(far.scene.model);
  ASSERT_EQ(near.scene.model->Op_Transfer_Topology(ofFar.regions, ofFar.sheets, ofFar.strings, ofFar.vertices),
            Error::No_errors);
  EXPECT_EQ(BoxAlongX(near.scene.model), std::make_pair(0.0, 6.0));
  RQ::IntervalVector3D none;
  EXPECT_EQ(far.scene.model->Inquire_ExtentBox(none), Error::No_extents);
  ASSERT_EQ(far.scene.model->Op_Transfer_Topology(ofNear.regions, ofNear.sheets, ofNear.strings, ofNear.vertices),
            Error::No_errors);
  EXPECT_EQ(BoxAlongX(near.scene.model), std::make_pair(5.0, 6.0));
  EXPECT_EQ(BoxAlongX(far.scene.model), std::make_pair(0.0, 1.0));
  for (RQ::Model* model : {static_cast<RQ::Model*>(near.scene.model), static_cast<RQ::Model*>(far.scene.model)})
  {
    EXPECT_TRUE(First(model)->Inquire_Infinite());
    EXPECT_EQ(static_cast<TestModel*>(model)->Test_Check(), Error::No_errors);
  }
}

TEST(ModelOperations, SeparateAndFinishSplitDisjointCubesIntoModels)
{
  {
    OneCube cube;
    RQ::EntityList<RQ::Model> models;
    ASSERT_EQ(cube.scene.model->Op_Separate(&models), Error::No_errors);
    EXPECT_EQ(models.Size(), 0);
    EXPECT_EQ(Count(cube.scene.model), (Counts{2, 2, 1, 0, 8, 0, 0}));
  }
  for (bool flag : {false, true})
  {
    SCOPED_TRACE(flag);
    TwoCubes cubes;
    RQ::EntityList<RQ::Model> models;
    bool deleted = true;
    ASSERT_EQ(cubes.scene.model->Op_Finish(&models, flag ? &deleted : nullptr), Error::No_errors);
    if (flag)
    {
      EXPECT_FALSE(deleted);
    }
    ASSERT_EQ(models.Size(), 1);
    RQ::Model* const made = models[0];
    // Each model holds one cube between its infinite region and one finite region.
    for (RQ::Model* model : {static_cast<RQ::Model*>(cubes.scene.model), made})
    {
      EXPECT_EQ(Count(model), (Counts{2, 2, 1, 0, 8, 0, 0}));
      RQ::EntityList<RQ::Region> regions;
      model->Inquire_Regions(&regions, nullptr);
      EXPECT_TRUE(regions[0]->Inquire_Infinite());
      EXPECT_FALSE(regions[1]->Inquire_Infinite());
      EXPECT_EQ(static_cast<TestModel*>(model)->Test_Check(), Error::No_errors);
    }
    // The island split off is the one of the first vertex found: cube a.
    EXPECT_EQ(cubes.a->Inquire_Model(), made);
    EXPECT_EQ(cubes.b->Inquire_Model(), cubes.scene.model);
    made->Delete();
  }
}

TEST(ModelOperations, FinishOfAnEmptyModelDeletesItOnlyWhenAsked)
{
  TestModel* const model = new TestModel();
  ASSERT_EQ(model->Test_Create(), Error::No_errors);
  RQ::EntityReference<RQ::Model> alive(model);
  RQ::EntityList<RQ::Model> models;
  ASSERT_EQ(model->Op_Finish(&models, nullptr), Error::No_errors);
  ASSERT_EQ(alive.Get(), model);
  bool deleted = false;
  ASSERT_EQ(model->Op_Finish(&models, &deleted), Error::No_errors);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(alive.Get(), nullptr);
}

TEST(ModelOperations, MergeRefusesAFiniteFirstRegionAfterTheEventAndChangesNothing)
{
  struct Case
  {
    char const* name;
    bool survivorFinite;
    std::string error;
  };
  Case const cases[] = {
    {"surviving", true, "INTERNAL ERROR:  Model::Op_Merge:  Cannot find surviving infinite Region!\n"},
    {"dying", false, "INTERNAL ERROR:  Model::Op_Merge:  Cannot find dying infinite Region!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::ShellScene normal;
    RQTest::ShellScene odd;
    // The odd model's first region is made finite (a model that broke its invariant).
    ASSERT_EQ(static_cast<TestRegion*>(odd.outside)->Test_SetInfinite(false), Error::No_errors);
    odd.Shell(odd.outside, Shell::SIGN_NEGATIVE);
    normal.Shell(normal.outside, Shell::SIGN_NEGATIVE);
    TestModel* const survivor = c.survivorFinite ? odd.model : normal.model;
    TestModel* const other = c.survivorFinite ? normal.model : odd.model;
    Counts const before[2] = {Count(survivor), Count(other)};
    RQTest::EventCounter events(survivor);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(survivor->Op_Merge(other), Error::Invalid_topology);
    EXPECT_EQ(events.merges, 1);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.error});
    EXPECT_EQ(Count(survivor), before[0]);
    EXPECT_EQ(Count(other), before[1]);
  }
}

TEST(ModelOperations, MergeTakesEverythingAndDeletesTheOtherModel)
{
  OneCube survivor;
  OneCube other;
  // The other model also holds a closed string of one wire edge, and a wire vertex.
  TestModel* const absorbedModel = other.scene.model;
  auto vertex = [absorbedModel]() {
    RQTest::TestVertex* const made = new RQTest::TestVertex();
    EXPECT_EQ(made->Test_Create(absorbedModel), Error::No_errors);
    return made;
  };
  RQTest::TestString* const string = new RQTest::TestString();
  absorbedModel->Test_AddString(string);
  RQTest::TestEdge* const wire = new RQTest::TestEdge();
  RQTest::TestVertex* const start = vertex();
  ASSERT_EQ(wire->Test_Create(string, start, start), Error::No_errors);
  RQTest::TestVertex* const loose = vertex();
  RQ::Region* const infinite = First(survivor.scene.model);
  RQ::Shell* const otherOutside = other.scene.outside;
  RQ::Model* const absorbed = other.scene.model;
  ASSERT_EQ(survivor.scene.model->Op_Merge(absorbed), Error::No_errors);
  EXPECT_EQ(other.alive.Get(), nullptr);
  EXPECT_EQ(First(survivor.scene.model), infinite);
  EXPECT_TRUE(infinite->Inquire_Infinite());
  // The dying infinite region merged into the surviving one, which now holds both
  // outside shells; the other cube's region came along.
  EXPECT_EQ(Shells(infinite), (std::vector<RQ::Shell*>{survivor.scene.outside, otherOutside}));
  EXPECT_EQ(other.scene.inside->Inquire_Model(), survivor.scene.model);
  EXPECT_EQ(Count(survivor.scene.model), (Counts{3, 4, 2, 1, 18, 1, 1}));
  RQ::EntityList<RQ::Edge> wires;
  survivor.scene.model->Inquire_WireEdges(&wires, nullptr);
  EXPECT_EQ(wires.Size() == 1 ? wires[0] : nullptr, wire);
  RQ::EntityList<RQ::Vertex> looseVertices;
  survivor.scene.model->Inquire_WireVertices(&looseVertices, nullptr);
  EXPECT_EQ(looseVertices.Size() == 1 ? looseVertices[0] : nullptr, loose);
  EXPECT_EQ(string->Inquire_Model(), survivor.scene.model);
  EXPECT_EQ(survivor.scene.model->Test_Check(), Error::No_errors);
}

TEST(ModelOperations, RegularizeKillsEmptyStringsWithOneChangeEvent)
{
  OneCube cube;
  // Strings are added to the released model; the model's deletion takes them.
  cube.scene.model->Test_AddString(new RQTest::TestString());
  cube.scene.model->Test_AddString(new RQTest::TestString());
  RQTest::EventCounter events(cube.scene.model);
  ASSERT_EQ(cube.scene.model->Op_Regularize(false, false), Error::No_errors);
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(Count(cube.scene.model), (Counts{2, 2, 1, 0, 8, 0, 0}));
  // Nothing left to remove: no event.
  ASSERT_EQ(cube.scene.model->Op_Regularize(false, false), Error::No_errors);
  EXPECT_EQ(events.changes, 1);
}

// A mesh model keeps the wire vertices that do not belong to the model itself.
TEST(ModelOperations, RegularizeWithKillWiresEmptiesTheWireRings)
{
  OneCube cube;
  TestModel* const model = cube.scene.model;
  auto vertex = [model]() {
    RQTest::TestVertex* const made = new RQTest::TestVertex();
    EXPECT_EQ(made->Test_Create(model), Error::No_errors);
    return made;
  };
  RQTest::TestVertex* const start = vertex();
  RQTest::TestVertex* const end = vertex();
  RQTest::TestEdge* const wire = new RQTest::TestEdge();
  ASSERT_EQ(wire->Test_Create(nullptr, start, end), Error::No_errors);
  vertex();
  RQTest::TestVertex* const independent = vertex();
  independent->Test_AssignOwnerClass(RQ::Vertex::Static_ClassID());
  EXPECT_EQ(Count(model), (Counts{2, 2, 1, 0, 12, 1, 2}));
  RQTest::EventCounter events(model);
  ASSERT_EQ(model->Op_Regularize(true, false), Error::No_errors);
  EXPECT_EQ(events.changes, 1);
  RQ::EntityList<RQ::Vertex> left;
  model->Inquire_WireVertices(&left, nullptr);
  ASSERT_EQ(left.Size(), 1);
  EXPECT_EQ(left[0], independent);
  EXPECT_EQ(Count(model), (Counts{2, 2, 1, 0, 9, 0, 1}));
}

TEST(ModelOperations, RegularizeRemovesEmptyTopologyButNeverTheFirstRegion)
{
  RQTest::ShellScene scene;
  TestRegion* const empty = scene.Region();
  TestRegion* const shellOnly = scene.Region();
  scene.Shell(shellOnly, Shell::SIGN_POSITIVE);
  RQTest::TestSheet* const faceless = scene.Sheet(scene.Shell(scene.Region(), Shell::SIGN_POSITIVE), nullptr);
  (void)empty;
  (void)faceless;
  ASSERT_EQ(scene.model->Op_Regularize(false, false), Error::No_errors);
  RQ::EntityList<RQ::Region> regions;
  scene.model->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 1);
  EXPECT_EQ(regions[0], scene.outside);
  EXPECT_EQ(Count(scene.model), (Counts{1, 0, 0, 0, 0, 0, 0}));
}

// An empty mesh region that still holds a compressed form is removed with a warning by
// the regularisation, and kept by its own separation.
TEST(ModelOperations, EmptyRegionWithACompressedFormIsRemovedWithAWarning)
{
  RQTest::ShellScene scene;
  TestRegion* const region = scene.Region();
  region->compressedCells = 7;
  RQ::EntityList<RQ::Region> made;
  ASSERT_EQ(region->Op_Separate(&made), Error::No_errors);
  EXPECT_EQ(Count(scene.model).regions, 2);
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(scene.model->Op_Regularize(false, false), Error::No_errors);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "Model::Op_Regularize:  Deleting empty MeshRegion with 7 CMeshCells\n  - Results may not be valid!\n"});
  EXPECT_EQ(Count(scene.model).regions, 1);
}

TEST(ModelOperations, NegateReversesEverySheet)
{
  TwoCubes cubes;
  ASSERT_EQ(cubes.scene.model->Op_Negate(), Error::No_errors);
  for (RQ::Shell* shell : {static_cast<RQ::Shell*>(cubes.a), static_cast<RQ::Shell*>(cubes.b)})
  {
    RQ::EntityList<RQ::Sheet> sheets;
    RQ::Array<unsigned char> sides;
    shell->Inquire_OrientedSheets(&sheets, &sides, nullptr);
    ASSERT_EQ(sides.Size(), 1);
    EXPECT_EQ(sides[0], 0);  // the finite region's shell now holds its sheet by the front
  }
  // Orienting turns both sheets back, after which nothing faces away.
  int count = -1;
  ASSERT_EQ(cubes.scene.model->Op_Orient_Sheets(&count), Error::No_errors);
  EXPECT_EQ(count, 2);
  for (RQ::Shell* shell : {static_cast<RQ::Shell*>(cubes.a), static_cast<RQ::Shell*>(cubes.b)})
  {
    RQ::EntityList<RQ::Sheet> sheets;
    RQ::Array<unsigned char> sides;
    shell->Inquire_OrientedSheets(&sheets, &sides, nullptr);
    ASSERT_EQ(sides.Size(), 1);
    EXPECT_EQ(sides[0], 1);
  }
  ASSERT_EQ(cubes.scene.model->Op_Orient_Sheets(&count), Error::No_errors);
  EXPECT_EQ(count, 0);
}

// A cavity [1, 2]^3 in the infinite region, with a finite region inside it, lies inside
// the cube [0, 4]^3 of another finite region: one pass moves it there, the next moves
// nothing. A model with one shell moves nothing in its single pass.
TEST(ModelOperations, MergeNestedRegionsMovesCavitiesIntoTheirEnclosingRegion)
{
  NestedCubesTestModel cubes;
  TestShell* const host = cubes.scene.inside;
  host->Test_AssignSign(Shell::SIGN_POSITIVE);
  cubes.Fill(host, 0.0, 4.0);
  host->classify = NestedCubesTestModel::Inside(0.0, 4.0);
  TestRegion* const island = cubes.scene.Region();
  TestShell* const islandShell = cubes.scene.Shell(island, Shell::SIGN_POSITIVE);
  TestShell* const cavity = cubes.Cube(cubes.scene.topology.region, 1.0, 1.0, Shell::SIGN_NEGATIVE, islandShell);
  cubes.Release();
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(cubes.scene.model->Op_Merge_Nested_Regions(), Error::No_errors);
  EXPECT_EQ(Shells(cubes.scene.region), (std::vector<RQ::Shell*>{host, cavity}));
  EXPECT_EQ(Shells(cubes.scene.topology.region), std::vector<RQ::Shell*>{cubes.scene.outside});
  EXPECT_EQ(Shells(island), std::vector<RQ::Shell*>{islandShell});
  EXPECT_TRUE(log.Texts("warning").empty());

  RQTest::ShellScene single;
  TestShell* const only = single.Shell(single.outside, Shell::SIGN_NEGATIVE);
  ASSERT_EQ(single.model->Op_Merge_Nested_Regions(), Error::No_errors);
  EXPECT_EQ(Shells(single.outside), std::vector<RQ::Shell*>{only});
  EXPECT_TRUE(log.Texts("warning").empty());
}

TEST(ModelOperations, InteriorShellRefusals)
{
  OneCube cube;
  OneCube elsewhere;
  RQ::Model* const model = cube.scene.model;
  struct Case
  {
    char const* name;
    RQ::Shell* shell;
    std::string error;
  };
  TestShell* const inner = cube.scene.Shell(cube.scene.region, Shell::SIGN_NEGATIVE);
  (void)inner;
  Case const cases[] = {
    {"outer shell", cube.scene.inside, "Model::Op_Remove_Interior_Shell:  Shell is not an inner Shell!\n"},
    {"infinite region", cube.scene.outside,
     "Model::Op_Remove_Interior_Shell:  Shell does not belong to a finite Region!\n"},
    {"other model", elsewhere.scene.inside,
     "Model::Op_Remove_Interior_Shell:  Shell does not belong to this Model!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Model* made = model;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(model->Op_Remove_Interior_Shell(c.shell, &made), Error::Invalid_specification);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.error});
  }
  Counts const before = Count(elsewhere.scene.model);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(model->Op_Add_Interior_Shell(First(model), elsewhere.scene.model), Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"Model::Op_Add_Interior_Shell:  Region is not finite!\n"});
  EXPECT_EQ(Count(elsewhere.scene.model), before);
}

// A small cube model becomes a cavity of a big cube's region, and is taken out again
// into a model of its own.
TEST(ModelOperations, InteriorShellAddedWithAModelAndRemovedIntoOne)
{
  NestedCubesTestModel big;
  big.scene.inside->Test_AssignSign(Shell::SIGN_POSITIVE);
  big.Fill(big.scene.inside, 0.0, 4.0);
  big.Release();
  NestedCubesTestModel small;
  small.scene.inside->Test_AssignSign(Shell::SIGN_POSITIVE);
  small.Fill(small.scene.inside, 1.0, 1.0);
  small.Release();
  RQ::Model* const model = big.scene.model;
  TestShell* const cavity = small.scene.outside;
  ASSERT_EQ(model->Op_Add_Interior_Shell(big.scene.region, small.scene.model), Error::No_errors);
  EXPECT_EQ(small.alive.Get(), nullptr);
  EXPECT_EQ(Shells(big.scene.region), (std::vector<RQ::Shell*>{big.scene.inside, cavity}));
  EXPECT_EQ(Shells(First(model)), std::vector<RQ::Shell*>{big.scene.outside});
  EXPECT_EQ(Count(model), (Counts{3, 4, 2, 0, 16, 0, 0}));

  RQ::Model* made = nullptr;
  ASSERT_EQ(model->Op_Remove_Interior_Shell(cavity, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Shells(big.scene.region), std::vector<RQ::Shell*>{big.scene.inside});
  EXPECT_EQ(Count(model), (Counts{2, 2, 1, 0, 8, 0, 0}));
  EXPECT_EQ(Count(made), (Counts{2, 2, 1, 0, 8, 0, 0}));
  RQ::Region* const around = First(made);
  EXPECT_TRUE(around->Inquire_Infinite());
  EXPECT_EQ(Shells(around), std::vector<RQ::Shell*>{cavity});
  EXPECT_EQ(small.scene.inside->Inquire_Model(), made);
  made->Delete();
}

// Two unit cubes that touch at the vertex (1, 1, 1): the outside shell falls apart into
// two shells, so the infinite region separates into two infinite regions that the island
// of the shared vertex joins again. With a third cube far away the pair is split off as
// an island with two infinite regions. Either way the infinite regions of a model are
// merged back into one.
TEST(ModelOperations, SeparateMergesInfiniteRegionsThatMeetAtAVertex)
{
  std::string const about = "Model::Op_Separate:  About to create new Model with 2 infinite Regions!\n";
  std::string const merging = "Model::Op_Separate:  Merging infinite Regions (touching at a non-manifold Vertex or "
                              "separated by infinite Surface)!\n";
  for (bool third : {false, true})
  {
    SCOPED_TRACE(third);
    NestedCubesTestModel cubes;
    RQTest::SolidScene& scene = cubes.scene;
    TestShell* const a = scene.inside;
    a->Test_AssignSign(Shell::SIGN_POSITIVE);
    TestShell* const b = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
    RQTest::TestSheet* const sheetA = scene.Sheet(scene.outside, a);
    RQTest::TestSheet* const sheetB = scene.Sheet(scene.outside, b);
    std::vector<RQ::Vector3D> points;
    for (int k : {0, 1})
      for (auto const& xy : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        points.emplace_back(xy.first, xy.second, k);
    for (int i = 1; i < 8; i++)
      points.emplace_back(points[i][0] + 1, points[i][1] + 1, points[i][2] + 1);
    std::vector<std::vector<int>> const faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                 {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<std::vector<int>> polygons = faces;
    std::vector<RQ::Sheet*> sheets(6, sheetA);
    for (std::vector<int> face : faces)
    {
      for (int& index : face)
        index = index == 0 ? 6 : 7 + index;
      polygons.push_back(face);
      sheets.push_back(sheetB);
    }
    scene.Build(sheets, points, polygons);
    a->classify = NestedCubesTestModel::Inside(0.0, 1.0);
    b->classify = NestedCubesTestModel::Inside(1.0, 1.0);
    if (third)
      cubes.Cube(scene.Region(), 10.0, 1.0, Shell::SIGN_POSITIVE)->classify = NestedCubesTestModel::Inside(10.0, 1.0);
    cubes.Release();

    RQTest::RecordingErrorHandler log;
    RQ::EntityList<RQ::Model> models;
    ASSERT_EQ(scene.model->Op_Separate(&models), Error::No_errors);
    RQ::Model* const pair = third ? (models.Size() == 1 ? models[0] : nullptr) : scene.model;
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(models.Size(), third ? 1 : 0);
    EXPECT_EQ(a->Inquire_Model(), pair);
    EXPECT_EQ(b->Inquire_Model(), pair);
    std::vector<std::string> const expected =
      third ? std::vector<std::string>{about, merging} : std::vector<std::string>{merging};
    EXPECT_EQ(log.Texts("warning"), expected);
    EXPECT_EQ(Count(pair), (Counts{3, 4, 2, 0, 15, 0, 0}));
    EXPECT_EQ(Shells(First(pair)).size(), 2u);
    if (third)
    {
      EXPECT_EQ(Count(scene.model), (Counts{2, 2, 1, 0, 8, 0, 0}));
      pair->Delete();
    }
  }
}

// A vertex on nothing forms an island without a region: the cube is split off first (and
// listed), then the first of two loose vertices cannot make a model. (One loose vertex
// would be all that is left, and stays.)
TEST(ModelOperations, SeparateRefusesAnIslandWithoutAnInfiniteRegion)
{
  OneCube cube;
  for (int i = 0; i < 2; i++)
  {
    RQTest::TestVertex* const loose = new RQTest::TestVertex();
    ASSERT_EQ(loose->Test_Create(cube.scene.model), Error::No_errors);
  }
  RQTest::RecordingErrorHandler log;
  RQ::EntityList<RQ::Model> models;
  EXPECT_EQ(cube.scene.model->Op_Separate(&models), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "INTERNAL ERROR:  Model::Op_Separate:  Cannot create new Model with 0 infinite "
                                  "Regions!\n"});
  ASSERT_EQ(models.Size(), 1);
  EXPECT_EQ(cube.scene.inside->Inquire_Model(), models[0]);
  EXPECT_EQ(Count(cube.scene.model), (Counts{0, 0, 0, 0, 2, 0, 2}));
  models[0]->Delete();
}

// A cavity whose enclosing shell cannot classify it makes the separation fail: with the
// flag the model is deleted with the message, without it the model stays.
TEST(ModelOperations, FinishDeletesAFailedModelOnlyWithTheFlag)
{
  for (bool flag : {false, true})
  {
    SCOPED_TRACE(flag);
    NestedCubesTestModel cubes;
    TestShell* const host = cubes.scene.inside;
    host->Test_AssignSign(Shell::SIGN_POSITIVE);
    cubes.Fill(host, 0.0, 4.0);
    host->classifyStatus = Error::Invalid_entity;
    cubes.Cube(cubes.scene.region, 1.0, 1.0, Shell::SIGN_NEGATIVE);
    cubes.Release();
    RQTest::RecordingErrorHandler log;
    RQ::EntityList<RQ::Model> models;
    bool deleted = false;
    EXPECT_EQ(cubes.scene.model->Op_Finish(&models, flag ? &deleted : nullptr), Error::Invalid_entity);
    EXPECT_EQ(deleted, flag);
    EXPECT_EQ(cubes.alive.Get() == nullptr, flag);
    EXPECT_EQ(models.Size(), 0);
    std::vector<std::string> const expected =
      flag ? std::vector<std::string>{"Model::Op_Finish:  Deleting Test Model with errors!\n"} : std::vector<std::string>{};
    EXPECT_EQ(log.Texts("error"), expected);
  }
}

// A cavity that both of two equal cubes claim moves back and forth: after as many passes
// as the model had shells the merge gives up with a warning and answers 0.
TEST(ModelOperations, MergeNestedRegionsGivesUpOnAmbiguousNesting)
{
  NestedCubesTestModel cubes;
  TestShell* const first = cubes.scene.inside;
  first->Test_AssignSign(Shell::SIGN_POSITIVE);
  cubes.Fill(first, 0.0, 4.0);
  first->classify = NestedCubesTestModel::Inside(0.0, 4.0);
  TestShell* const second = cubes.Cube(cubes.scene.Region(), 0.0, 4.0, Shell::SIGN_POSITIVE);
  second->classify = NestedCubesTestModel::Inside(0.0, 4.0);
  cubes.Cube(cubes.scene.region, 1.0, 1.0, Shell::SIGN_NEGATIVE);
  cubes.Release();
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(cubes.scene.model->Op_Merge_Nested_Regions(), Error::No_errors);
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"Model::Op_Merge_Nested_Regions:  Aborting after 4 "
                                                            "iterations - likely ambiguous nesting within overlapping "
                                                            "Shells!\n"});
  EXPECT_EQ(Count(cubes.scene.model).regions, 3);
}

namespace
{

// A family whose new models come without their infinite region.
struct BareModelFactory : RQTest::TestFactory
{
  Error Create_Model(RQ::Model** model) const override
  {
    *model = new TestModel();
    return Error::No_errors;
  }
};

struct BareFamilyModel : TestModel
{
  RQ::TopologyFactory const* Inquire_Factory() const override
  {
    static BareModelFactory const factory;
    return &factory;
  }
};

} // namespace

TEST(ModelOperations, SplitNeedsTheNewModelsInfiniteRegion)
{
  RQTest::SolidScene scene(new BareFamilyModel());
  scene.Release();
  RQ::EntityList<RQ::Region> regions;
  RQ::EntityList<RQ::Sheet> sheets;
  RQ::EntityList<RQ::String> strings;
  RQ::EntityList<RQ::Vertex> vertices;
  RQTest::RecordingErrorHandler log;
  RQ::Model* made = nullptr;
  EXPECT_EQ(scene.model->Op_Split(regions, sheets, strings, vertices, &made), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Model::Op_Split:  Cannot find temporary infinite Region!\n"});
  // The caller owns the model made so far.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Count(made).regions, 0);
  made->Delete();
  scene.model->Delete();
}

// Strings s1 = (e0, e1) and s2 = (e2) in a row, e2 running against it: one string is
// reversed, after which the row agrees.
TEST(ModelOperations, OrientRelativelyStringsReversesTheStringAgainstItsNeighbour)
{
  RQTest::TestScene scene;
  RQ::String* const s1 = scene.String();
  RQ::String* const s2 = scene.String();
  std::vector<RQTest::TestVertex*> v;
  for (int i = 0; i < 4; i++)
    v.push_back(scene.Vertex());
  RQTest::TestEdge* const e0 = scene.Edge(v[0], v[1], s1);
  scene.Edge(v[1], v[2], s1);
  RQTest::TestEdge* const e2 = scene.Edge(v[3], v[2], s2);
  int count = -1;
  ASSERT_EQ(scene.model->Op_OrientRelatively_Strings(&count), Error::No_errors);
  EXPECT_EQ(count, 1);
  // Either e2 now runs on from v[2], or the first string was turned round to meet it.
  EXPECT_TRUE(e2->Inquire_StartVertex() == v[2] || e0->Inquire_StartVertex() == v[1]);
  ASSERT_EQ(scene.model->Op_OrientRelatively_Strings(&count), Error::No_errors);
  EXPECT_EQ(count, 0);
}
