// Tests of regions: the empty region's answers, the outer shell, split and merge (with
// their refusals), the kill (also when a shell's kill merges the region away), the
// inquiries and box of a cube, mass properties, and the record with its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/RecordReadBack.h"
#include "rq_lite/topology/ShellTestScene.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Shell;
using RQTest::ShellScene;
using RQTest::TestRegion;
using RQTest::TestShell;

namespace
{

// Walks the model's regions by their next links and counts them. The walk ends when a region leads
// back to the first or leads nowhere, so a ring of one region gives 1 and a model without a first
// region gives 0.
int Regions(RQ::Model const* model)
{
  int count = 0;
  RQ::Region* const first = static_cast<RQTest::TestModel const*>(model)->Test_FirstRegion();
  for (RQ::Region* r = first; r; r = r->Inquire_NextInModel())
  {
    ++count;
    if (r->Inquire_NextInModel() == first)
      break;
  }
  return count;
}

// Asks for the count alone by passing no list. The count starts at -1, so a call that never writes
// it cannot be taken for a region with 0 shells.
int Shells(RQ::Region const* region)
{
  int count = -1;
  region->Inquire_Shells(nullptr, &count);
  return count;
}

} // namespace

// Both kinds of region give the same answers for the box and the outer shell. The flag matters for
// the check alone: a missing shell is a warning in the infinite region and an error in a finite
// one.
TEST(Region, WithoutShellsAnswersEmptyAndChecksByItsFlag)
{
  struct Case
  {
    bool infinite;
    Error check;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  Case const cases[] = {
    {true, Error::No_errors, {}, {"rs_p_ NULL in infinite Region!\n"}},
    {false, Error::Invalid_topology, {"rs_p_ NULL in finite Region!\n"}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.infinite);
    ShellScene scene;
    TestRegion* const region = c.infinite ? scene.outside : scene.Region();
    RQ::IntervalVector3D box;
    EXPECT_EQ(region->Inquire_ExtentBox(box), Error::No_extents);
    // The box must be left invalid along with the No_extents status, so a caller that looks only
    // at the box can tell as well.
    EXPECT_FALSE(box.Valid());
    EXPECT_EQ(region->Test_IdentifyOuterShell(), Error::Invalid_topology);
    // The handler is made after the calls above, so its lists hold nothing but what the check
    // reports.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(region->Test_Check(scene.model), c.check);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
    // Against another model the region's link is wrong whatever else holds.
    static RQTest::TestModel const other;
    RQTest::RecordingErrorHandler wrong;
    EXPECT_EQ(region->Test_Check(&other), Error::Invalid_topology);
    // The messages come in the order of the checks, with the model link last. The finite region
    // therefore logs two errors here and the infinite one logs one.
    std::vector<std::string> expected = c.errors;
    expected.push_back("rm_p_ invalid!\n");
    EXPECT_EQ(wrong.Texts("error"), expected);
  }
}

// The outer shell must end up first in the region's ring. A finite region takes its first positive
// shell, while an infinite one skips positive shells and takes a negative or an open one.
TEST(Region, OuterShellIsTheFirstThatFitsTheFlag)
{
  struct Case
  {
    char const* name;
    bool infinite;
    std::vector<Shell::Sign> signs;
    int outer;  // index of the shell expected first; -1: none qualifies
  };
  // In "finite, two positive" the open shell at index 0 is passed over and index 1 wins over index
  // 2, so the search stops at the first match. In "infinite, open third" both positive shells are
  // skipped and index 2 is taken.
  Case const cases[] = {
    {"finite, positive second", false, {Shell::SIGN_NEGATIVE, Shell::SIGN_POSITIVE}, 1},
    {"finite, two positive", false, {Shell::SIGN_OPEN, Shell::SIGN_POSITIVE, Shell::SIGN_POSITIVE}, 1},
    {"finite, already first", false, {Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE}, 0},
    {"infinite, negative second", true, {Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE}, 1},
    {"infinite, open third", true, {Shell::SIGN_POSITIVE, Shell::SIGN_POSITIVE, Shell::SIGN_OPEN}, 2},
    {"finite, no positive", false, {Shell::SIGN_NEGATIVE, Shell::SIGN_OPEN}, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    TestRegion* const region = c.infinite ? scene.outside : scene.Region();
    std::vector<TestShell*> shells;
    // Linked in order (each goes last), then given its sign as a computed one would be.
    for (Shell::Sign sign : c.signs)
    {
      TestShell* const shell = new TestShell();
      // The shell is linked with an unknown sign and gets its real one afterwards, so the sign has
      // no part in where the shell is linked and the order of the signs is the order of the ring.
      ASSERT_EQ(shell->Test_Create(region, Shell::SIGN_UNKNOWN), Error::No_errors);
      shell->Test_AssignSign(sign);
      shells.push_back(shell);
    }
    Error const expected = c.outer < 0 ? Error::Invalid_topology : Error::No_errors;
    EXPECT_EQ(region->Test_IdentifyOuterShell(), expected);
    // When none qualifies, the call fails and the ring stays as it was, with shell 0 still first.
    EXPECT_EQ(region->Inquire_FirstShell(), shells[c.outer < 0 ? 0 : c.outer]);
    // Bringing a shell to the front must not drop another one from the ring.
    EXPECT_EQ(Shells(region), static_cast<int>(shells.size()));
  }
}

TEST(Region, SplitMovesTheListedShellsIntoANewRegionOfTheSameKind)
{
  for (bool infinite : {false, true})
  {
    SCOPED_TRACE(infinite);
    ShellScene scene;
    TestRegion* const region = infinite ? scene.outside : scene.Region();
    TestShell* const a = scene.Shell(region);
    TestShell* const b = scene.Shell(region);
    TestShell* const c = scene.Shell(region);
    RQ::EntityList<RQ::Shell> moved;
    // The list names c before a, against their order in the ring. The new region is expected to
    // hold c, then a, so the order of the list decides.
    moved.Append(c);
    moved.Append(a);
    RQ::Region* made = nullptr;
    ASSERT_EQ(region->Test_Split(moved, &made), Error::No_errors);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Inquire_Infinite(), infinite);
    EXPECT_EQ(made->Inquire_Model(), scene.model);
    RQ::EntityList<RQ::Shell> shells;
    made->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 2);
    EXPECT_EQ(shells[0], c);
    EXPECT_EQ(shells[1], a);
    // The move has to update the shell's own link to its region as well as the two rings.
    EXPECT_EQ(a->Inquire_Region(), made);
    // The list still holds the two moved shells from the inquiry above. The expected size of 1
    // relies on the inquiry replacing the contents of the list, not adding to them.
    region->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 1);
    EXPECT_EQ(shells[0], b);
    // An empty list makes an empty region and changes nothing else.
    RQ::Region* empty = nullptr;
    ASSERT_EQ(region->Test_Split(RQ::EntityList<RQ::Shell>(), &empty), Error::No_errors);
    EXPECT_EQ(Shells(empty), 0);
    EXPECT_EQ(Shells(region), 1);
    // The infinite case has the outside region and the two made by the splits, which is 3. The
    // finite case has the region that was split in addition, which is 4.
    EXPECT_EQ(Regions(scene.model), infinite ? 3 : 4);
  }
}

TEST(Region, MergeTakesTheShellsAndRefusesTheFirstRegionAndOtherModels)
{
  ShellScene scene;
  TestRegion* const region = scene.Region();
  TestShell* const own = scene.Shell(region);
  TestRegion* const other = scene.Region();
  TestShell* const moved = scene.Shell(other);
  // The outside region gets a shell of its own, so that a refused merge that had moved shells
  // anyway would show in the counts below.
  scene.Shell(scene.outside);
  // A second scene has its own model, which makes its region a foreign one for the first scene.
  ShellScene elsewhere;
  TestRegion* const foreign = elsewhere.Region();
  struct Refusal
  {
    RQ::Region* absorbed;
    std::string error;
  };
  Refusal const refusals[] = {
    {scene.outside, "Region::Op_Merge:  Cannot destroy infinite air Region!\n"},
    {foreign, "Region::Op_Merge:  Regions in different Models!\n"},
  };
  // A refusal must come before any change: after each one the model still has its 3 regions, and
  // both the outside region and the merging region still have their one shell.
  for (Refusal const& r : refusals)
  {
    SCOPED_TRACE(r.error);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(region->Op_Merge(r.absorbed), Error::Invalid_specification);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{r.error});
    EXPECT_EQ(Regions(scene.model), 3);
    EXPECT_EQ(Shells(scene.outside), 1);
    EXPECT_EQ(Shells(region), 1);
  }
  // Into itself: nothing changes.
  EXPECT_EQ(region->Op_Merge(region), Error::No_errors);
  // Merging a region with itself succeeds as a no-op. Without that case the region would be taken
  // out of the model as the absorbed one.
  EXPECT_EQ(Regions(scene.model), 3);
  EXPECT_EQ(Shells(region), 1);
  // The absorbed region leaves the model, so the count falls from 3 to 2. Its shell goes behind
  // the shell the region already had and is linked to its new region.
  ASSERT_EQ(region->Op_Merge(other), Error::No_errors);
  EXPECT_EQ(Regions(scene.model), 2);
  RQ::EntityList<RQ::Shell> shells;
  region->Inquire_Shells(&shells, nullptr);
  ASSERT_EQ(shells.Size(), 2);
  EXPECT_EQ(shells[0], own);
  EXPECT_EQ(shells[1], moved);
  EXPECT_EQ(moved->Inquire_Region(), region);
}

// Killing a region kills its shells and sheets. When a sheet's other side bounds a shell
// of the model's first region, the sheet's kill merges the shells and the first region
// absorbs the region being killed: the kill stops there (clean under the sanitizers).
TEST(Region, KillTakesTheShellsAlsoWhenTheRegionIsMergedAway)
{
  struct Case
  {
    char const* name;
    bool againstFirstRegion;
  };
  // Merged away, the region has handed its other shell to the first region, whose own
  // shell went with the merge.
  Case const cases[] = {
    {"sheet inside the region", false},
    {"sheet against the first region", true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    TestShell* const outside = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestRegion* const region = scene.Region();
    TestShell* const inside = scene.Shell(region, Shell::SIGN_POSITIVE);
    // In the first case the sheet has the same shell on both sides, so its kill joins nothing. In
    // the second its sides belong to shells of two regions, so its kill joins those regions.
    scene.Sheet(inside, c.againstFirstRegion ? static_cast<RQ::Shell*>(outside) : inside);
    // The cavity has no sheet of its own and is not touched by the sheet's kill. Where it ends up
    // shows whether the region was killed with its shells or handed them over first.
    TestShell* const cavity = scene.Shell(region, Shell::SIGN_NEGATIVE);
    EXPECT_EQ(region->Op_Kill(), Error::No_errors);
    EXPECT_EQ(Regions(scene.model), 1);
    EXPECT_EQ(scene.model->Test_FirstRegion(), scene.outside);
    // Both cases end with one region and one shell, so the counts alone cannot tell them apart.
    // The identity of the shell does: the outside shell survives a plain kill, and the cavity
    // takes its place after a merge.
    EXPECT_EQ(Shells(scene.outside), 1);
    EXPECT_EQ(scene.outside->Inquire_FirstShell(), c.againstFirstRegion ? cavity : outside);
  }
}

TEST(Region, CubeInquiriesBoxAndVolume)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  // One sheet carries the whole surface of a cube with edges of length 2, between the outside
  // shell and the inside one.
  scene.Cube({sheet}, 2.0);
  struct Count
  {
    char const* name;
    int listed;
    int counted;
    int expected;
  };
  TestRegion* const region = scene.region;
  RQ::EntityList<RQ::Sheet> sheets;
  RQ::EntityList<RQ::Face> faces;
  RQ::EntityList<RQ::Loop> loops;
  RQ::EntityList<RQ::Edge> edges;
  RQ::EntityList<RQ::Vertex> vertices;
  RQ::EntityList<RQ::String> strings;
  RQ::Array<unsigned char> sides;
  region->Inquire_Sheets(&sheets, nullptr);
  region->Inquire_Faces(&faces, nullptr);
  region->Inquire_Loops(&loops, nullptr);
  region->Inquire_Edges(&edges, nullptr);
  region->Inquire_Vertices(&vertices, nullptr);
  region->Inquire_Strings(&strings, nullptr);
  // This call is given the same list as the plain sheet inquiry above, so the size in the "sheets"
  // row is read after both. It must still be 1.
  region->Inquire_OrientedSheets(&sheets, &sides, nullptr);
  // The counts start at -1, which no inquiry can give, so the expected 0 strings must really have
  // been written.
  int n[6] = {-1, -1, -1, -1, -1, -1};
  region->Inquire_Sheets(nullptr, &n[0]);
  region->Inquire_Faces(nullptr, &n[1]);
  region->Inquire_Loops(nullptr, &n[2]);
  region->Inquire_Edges(nullptr, &n[3]);
  region->Inquire_Vertices(nullptr, &n[4]);
  region->Inquire_Strings(nullptr, &n[5]);
  // Shared entities count once: the six faces have 24 sides and 24 corners, which make 12 edges
  // with two faces each and 8 vertices with three faces each.
  Count const counts[] = {
    {"sheets", sheets.Size(), n[0], 1}, {"faces", faces.Size(), n[1], 6},       {"loops", loops.Size(), n[2], 6},
    {"edges", edges.Size(), n[3], 12},  {"vertices", vertices.Size(), n[4], 8}, {"strings", strings.Size(), n[5], 0},
  };
  for (Count const& c : counts)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.listed, c.expected);
    EXPECT_EQ(c.counted, c.expected);
  }
  ASSERT_EQ(sides.Size(), 1);
  EXPECT_EQ(sides[0], 1);  // the region's shell holds the sheet by its back side

  RQ::IntervalVector3D box;
  EXPECT_EQ(region->Inquire_ExtentBox(box), Error::No_errors);
  for (int axis = 0; axis < 3; axis++)
  {
    EXPECT_EQ(box[axis].Min(), 0.0);
    EXPECT_EQ(box[axis].Max(), 2.0);
  }
  // Asking for the box leaves it cached in the region, and the reset drops it again. The rest of
  // the test depends on being able to see the cache in this way.
  ASSERT_NE(region->Test_CachedBox(), nullptr);
  region->Test_ResetExtentBox();
  EXPECT_EQ(region->Test_CachedBox(), nullptr);
  // A sheet whose box is dropped drops the boxes of its shells' regions and the model's.
  ASSERT_EQ(region->Inquire_ExtentBox(box), Error::No_errors);
  // The boxes of both regions and of the model are filled first. Otherwise the null checks after
  // the sheet's transform would pass without anything having been dropped.
  ASSERT_EQ(scene.topology.region->Inquire_ExtentBox(box), Error::No_errors);
  scene.model->Inquire_ExtentBox(box);
  ASSERT_NE(scene.model->Test_CachedBox(), nullptr);
  EXPECT_EQ(sheet->Test_InternalTransform(), Error::No_errors);
  EXPECT_EQ(region->Test_CachedBox(), nullptr);
  EXPECT_EQ(scene.topology.region->Test_CachedBox(), nullptr);
  EXPECT_EQ(scene.model->Test_CachedBox(), nullptr);

  // The finite region sums its shells, the infinite one its sheets.
  for (RQ::Region* r : {static_cast<RQ::Region*>(region), static_cast<RQ::Region*>(scene.topology.region)})
  {
    SCOPED_TRACE(r->Inquire_Infinite());
    RQ::MassProperties properties;
    // A volume that is wrong on purpose makes sure that the result was written by the call.
    properties.volume = 99.0;
    EXPECT_EQ(r->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 1e-3, false, &properties),
              Error::No_errors);
    // The volume is 2 * 2 * 2 = 8 for both regions. The infinite region also gives the positive
    // volume of the cube, although it lies on the other side of the sheet.
    EXPECT_NEAR(properties.volume, 8.0, 1e-12);
  }
}

TEST(Region, RecordWritesOnlyACachedBoxAndTheFlag)
{
  varntest::ScratchFolder const folder("rq_topology_region");
  struct Case
  {
    char const* name;
    bool cached;
    bool infinite;
    bool ascii;
  };
  Case const cases[] = {
    {"box never asked, XML", false, true, true},
    {"cached box, binary", true, false, false},
    {"cached box, XML", true, true, true},
  };
  // The six bounds all differ, so a swapped axis or a swapped minimum and maximum would show. They
  // are also exact in binary, which allows comparing them for equality after the XML text.
  RQ::IntervalVector3D const box(RQ::Interval(-1, 2), RQ::Interval(0.5, 0.75), RQ::Interval(3, 4));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The region is made outside any model and without shells, which is why the region read back
    // has neither.
    TestRegion* const region = new TestRegion(c.infinite);
    if (c.cached)
    {
      RQ::EntityExtentBox value;
      value.box = box;
      // The status is set to an error so that the No_errors found after reading proves that it was
      // left out of the record. With No_errors here the two could not be told apart.
      value.error = Error::Invalid_entity;
      region->Test_AssignCachedBox(value);
    }
    RQTest::TestModel* const holder = new RQTest::TestModel();
    // The list to write names only the holder, and the region goes into the file through the
    // holder's support list.
    holder->testSupport.Append(region);
    RQ::EntityList<RQ::Entity> written(holder);
    std::string const path = folder.file(c.ascii ? "region.xml" : "region.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, c.ascii), Error::No_errors);
    // Writing must not compute a box that nobody asked for: a region without a cached box still
    // has none afterwards.
    EXPECT_EQ(region->Test_CachedBox() != nullptr, c.cached);
    // The holder lets go of the region before it is deleted, since the region is deleted by its
    // own call two lines below.
    holder->testSupport.Clear();
    holder->Delete();
    region->Delete();

    RQ::Entity* entity = nullptr;
    RQTest::Read_SupportedEntity(path, c.ascii, &entity);
    auto* const read = static_cast<TestRegion*>(RQ::Region::Downcast(entity));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Inquire_Infinite(), c.infinite);
    EXPECT_EQ(read->Inquire_Model(), nullptr);
    EXPECT_EQ(read->Inquire_FirstShell(), nullptr);
    RQ::EntityExtentBox const* const readBox = read->Test_CachedBox();
    // Whether there is a box is settled before its values are compared, so a box that appears from
    // nowhere fails just as a lost one does.
    ASSERT_EQ(readBox != nullptr, c.cached);
    if (readBox)
    {
      for (int axis = 0; axis < 3; axis++)
      {
        EXPECT_EQ(readBox->box[axis].Min(), box[axis].Min());
        EXPECT_EQ(readBox->box[axis].Max(), box[axis].Max());
      }
      // The status is not part of the record.
      EXPECT_EQ(readBox->error, Error::No_errors);
    }
    read->Delete();
  }
}

// A closed string along the bottom face of a cube: its sheet, shells and regions, and its
// coedges' neighbours along the sheet boundary (none past an independent vertex).
TEST(Region, StringAlongACubeFaceSeesBothSidesAndItsNeighbours)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  RQTest::TestString* const string = scene.topology.String();
  RQ::EntityList<RQ::Coedge> coedges;
  cube.loops[0]->Inquire_Coedges(&coedges, nullptr);
  // Giving the string all the edges of one loop makes it closed, so each coedge starts out with a
  // neighbour on both sides.
  for (int i = 0; i < coedges.Size(); i++)
    static_cast<RQTest::TestEdge*>(coedges[i]->Inquire_Edge())->Test_AssignOwner(string);
  RQ::EntityList<RQ::Sheet> sheets;
  string->Inquire_Sheets(&sheets, nullptr);
  // The edges all lie in the same sheet, which must be listed once and not once per edge.
  ASSERT_EQ(sheets.Size(), 1);
  EXPECT_EQ(sheets[0], sheet);
  RQ::EntityList<RQ::Shell> shells;
  string->Inquire_Shells(&shells, nullptr);
  ASSERT_EQ(shells.Size(), 2);
  // The shells come in the order of the sheet's sides, front then back, and the regions below
  // follow the same order.
  EXPECT_EQ(shells[0], scene.outside);
  EXPECT_EQ(shells[1], scene.inside);
  RQ::EntityList<RQ::Region> regions;
  string->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 2);
  EXPECT_EQ(regions[0], scene.topology.region);
  EXPECT_EQ(regions[1], scene.region);
  RQ::Coedge* const c = coedges[0];
  EXPECT_EQ(RQ::String::Coedge_Inquire_NextInString(c), c->Inquire_NextInLoop());
  EXPECT_EQ(RQ::String::Coedge_Inquire_PrevInString(c), c->Inquire_PrevInLoop());
  // Only the vertex at the end of c changes. The step forward crosses that vertex and now finds
  // nothing, while the step back crosses the start vertex and still finds the previous coedge of
  // the loop.
  ASSERT_EQ(c->Inquire_EndVertex()->Assign_IndependentBoundary(false), Error::No_errors);
  EXPECT_EQ(RQ::String::Coedge_Inquire_NextInString(c), nullptr);
  EXPECT_EQ(RQ::String::Coedge_Inquire_PrevInString(c), c->Inquire_PrevInLoop());
}
