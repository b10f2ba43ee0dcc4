// Tests of shells: the sheet ring threaded through the sheets' sides, creation with its
// placement rule, moving, splitting and merging sheet sides (also across coedges of a
// cube), killing, the box, the integrity check, the record read back, and the shells and
// regions around vertices and edges. The sign has tests of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/RecordReadBack.h"
#include "rq_lite/topology/ShellTestScene.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "rq_lite/topology/TopologyTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Shell;
using RQTest::ShellScene;
using RQTest::TestSheet;
using RQTest::TestShell;

namespace
{

using Oriented = std::vector<std::pair<RQ::Sheet*, int>>;

Oriented OrientedSheets(RQ::Shell const* shell)
{
  RQ::EntityList<RQ::Sheet> sheets;
  RQ::Array<unsigned char> sides;
  shell->Inquire_OrientedSheets(&sheets, &sides, nullptr);
  Oriented out;
  for (int i = 0; i < sheets.Size(); i++)
    out.emplace_back(sheets[i], sides[i]);
  return out;
}

std::set<std::pair<RQ::Sheet*, int>> AsSet(Oriented const& sheets)
{
  return std::set<std::pair<RQ::Sheet*, int>>(sheets.begin(), sheets.end());
}

std::vector<RQ::Sheet*> Sheets(RQ::Shell const* shell)
{
  RQ::EntityList<RQ::Sheet> sheets;
  shell->Inquire_Sheets(&sheets, nullptr);
  return std::vector<RQ::Sheet*>(sheets.Data(), sheets.Data() + sheets.Size());
}

std::vector<RQ::Shell*> Shells(RQ::Region const* region)
{
  RQ::EntityList<RQ::Shell> shells;
  region->Inquire_Shells(&shells, nullptr);
  return std::vector<RQ::Shell*>(shells.Data(), shells.Data() + shells.Size());
}

std::vector<RQ::Region*> Regions(RQ::Model const* model, RQ::Region* first)
{
  std::vector<RQ::Region*> regions;
  for (RQ::Region* r = first; r && (regions.empty() || r != first); r = r->Inquire_NextInModel())
    regions.push_back(r);
  (void)model;
  return regions;
}

} // namespace

TEST(Shell, SignWordsAndSheetRingOrder)
{
  EXPECT_STREQ(Shell::Sign_Inquire_Description(Shell::SIGN_UNKNOWN), "unknown");
  EXPECT_STREQ(Shell::Sign_Inquire_Description(Shell::SIGN_POSITIVE), "positive");
  EXPECT_STREQ(Shell::Sign_Inquire_Description(Shell::SIGN_NEGATIVE), "negative");
  EXPECT_STREQ(Shell::Sign_Inquire_Description(Shell::SIGN_OPEN), "open");
  EXPECT_STREQ(Shell::Sign_Inquire_Description(static_cast<Shell::Sign>(7)), "undefined");

  // Each sheet goes right after the first one; one held by both sides comes once in the
  // ring and twice as an oriented sheet.
  ShellScene scene;
  TestShell* const a = scene.Shell(scene.outside);
  TestShell* const b = scene.Shell(scene.Region());
  TestSheet* const s1 = scene.Sheet(a, b);
  TestSheet* const s2 = scene.Sheet(b, a);
  TestSheet* const s3 = scene.Sheet(a, a);
  EXPECT_EQ(Sheets(a), (std::vector<RQ::Sheet*>{s1, s3, s2}));
  EXPECT_EQ(OrientedSheets(a), (Oriented{{s1, 0}, {s3, 0}, {s3, 1}, {s2, 1}}));
  EXPECT_EQ(OrientedSheets(b), (Oriented{{s1, 1}, {s2, 0}}));
  int count = 0;
  a->Inquire_OrientedSheets(nullptr, nullptr, &count);
  EXPECT_EQ(count, 4);
  a->Inquire_Sheets(nullptr, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(s3->Test_Next(false), nullptr);
  unsigned char side = 9;
  EXPECT_EQ(b->Inquire_AnyOrientedSheet(&side), s1);
  EXPECT_EQ(side, 1);

  // Taking the front side of the two-sided sheet away keeps it in the ring, now through
  // its back links; taking a one-sided sheet away closes the ring over it.
  s3->Test_RemoveFromShell(true);
  EXPECT_EQ(s3->Inquire_Shell(true), nullptr);
  EXPECT_EQ(OrientedSheets(a), (Oriented{{s1, 0}, {s3, 1}, {s2, 1}}));
  s1->Test_RemoveFromShell(true);
  EXPECT_EQ(OrientedSheets(a), (Oriented{{s3, 1}, {s2, 1}}));
  // Back onto the front: s1 joins after the first sheet again.
  a->Test_AddSheet(s1, true);
  EXPECT_EQ(OrientedSheets(a), (Oriented{{s3, 1}, {s1, 0}, {s2, 1}}));
  // The front side of s3 comes back to the shell that holds its back: it keeps its place.
  a->Test_AddSheet(s3, true);
  EXPECT_EQ(OrientedSheets(a), (Oriented{{s3, 0}, {s3, 1}, {s1, 0}, {s2, 1}}));
  EXPECT_EQ(s3->Test_Next(false), nullptr);
}

TEST(Shell, CreationPlacesPositiveShellsFirst)
{
  struct Case
  {
    char const* name;
    bool hasFirst;
    Shell::Sign firstSign;
    Shell::Sign sign;
    bool expectFirst;
  };
  Case const cases[] = {
    {"positive into an empty region", false, Shell::SIGN_UNKNOWN, Shell::SIGN_POSITIVE, true},
    {"positive before a negative first", true, Shell::SIGN_NEGATIVE, Shell::SIGN_POSITIVE, true},
    {"positive before a first without sign", true, Shell::SIGN_UNKNOWN, Shell::SIGN_POSITIVE, true},
    {"positive after a positive first", true, Shell::SIGN_POSITIVE, Shell::SIGN_POSITIVE, false},
    {"negative at the end", true, Shell::SIGN_NEGATIVE, Shell::SIGN_NEGATIVE, false},
    {"open at the end", true, Shell::SIGN_NEGATIVE, Shell::SIGN_OPEN, false},
    {"unknown at the end", true, Shell::SIGN_NEGATIVE, Shell::SIGN_UNKNOWN, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    RQTest::TestRegion* const region = scene.Region();
    TestShell* const old = c.hasFirst ? scene.Shell(region, c.firstSign) : nullptr;
    TestShell* const made = scene.Shell(region, c.sign);
    EXPECT_EQ(made->Inquire_Region(), region);
    EXPECT_EQ(made->Inquire_Outer(), c.expectFirst);
    EXPECT_EQ(made->Test_CachedSign(), c.sign);
    std::vector<RQ::Shell*> expected{made};
    if (old)
      expected.insert(c.expectFirst ? expected.end() : expected.begin(), old);
    EXPECT_EQ(Shells(region), expected);
  }
}

TEST(Shell, EmptyShellHasNoBoxAndNoSheetToOffer)
{
  ShellScene scene;
  TestShell* const shell = scene.Shell(scene.outside);
  unsigned char side = 9;
  EXPECT_EQ(shell->Inquire_AnyOrientedSheet(&side), nullptr);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(shell->Inquire_AnyOrientedFace(&side), nullptr);
  RQ::IntervalVector3D box = RQ::IntervalVector3D::Unit();
  EXPECT_EQ(shell->Inquire_ExtentBox(box), Error::No_extents);
  for (int axis = 0; axis < 3; axis++)
  {
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  RQ::MassProperties properties;
  properties.volume = 5.0;
  EXPECT_EQ(shell->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 0.05, true, &properties), Error::No_errors);
  EXPECT_EQ(properties.volume, 0.0);
}

TEST(Shell, TransferMovesSidesOfOneShellAndKillsTheEmptiedSource)
{
  struct Case
  {
    char const* name;
    // Indices into the sheets {p, q, r} and sides to move into `target`.
    std::vector<std::pair<int, int>> moves;
    Error expected;
    bool sourceKilled;
  };
  Case const cases[] = {
    {"nothing", {}, Error::No_errors, false},
    {"one of two sides", {{0, 1}}, Error::No_errors, false},
    {"the last sides", {{0, 1}, {1, 1}}, Error::No_errors, true},
    {"sides of two shells", {{0, 1}, {2, 1}}, Error::Invalid_specification, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    RQTest::TestRegion* const region = scene.Region();
    TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestShell* const source = scene.Shell(region, Shell::SIGN_POSITIVE);
    TestShell* const cavity = scene.Shell(region, Shell::SIGN_NEGATIVE);
    TestShell* const target = scene.Shell(region);
    TestSheet* const sheets[3] = {scene.Sheet(out, source), scene.Sheet(out, source), scene.Sheet(out, cavity)};
    RQ::EntityList<RQ::Sheet> list;
    RQ::Array<unsigned char> sides;
    for (auto const& move : c.moves)
    {
      list.Append(sheets[move.first]);
      sides.Append(static_cast<unsigned char>(move.second));
    }
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(target->Test_Transfer(list, sides), c.expected);
    if (c.expected == Error::Invalid_specification)
    {
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"Shell::Op_Transfer_OrientedSheets:  Oriented Sheets in different Shells!\n"});
      EXPECT_EQ(sheets[0]->Inquire_Shell(false), source);
      EXPECT_EQ(sheets[2]->Inquire_Shell(false), cavity);
      continue;
    }
    Oriented expected;
    for (auto const& move : c.moves)
      expected.emplace_back(sheets[move.first], move.second);
    Oriented got = OrientedSheets(target);
    EXPECT_EQ(AsSet(got), AsSet(expected));
    std::vector<RQ::Shell*> const shells = Shells(region);
    bool const alive = std::find(shells.begin(), shells.end(), source) != shells.end();
    EXPECT_EQ(alive, !c.sourceKilled);
    // The signs stay as they were.
    EXPECT_EQ(target->Test_CachedSign(), Shell::SIGN_UNKNOWN);
    if (alive)
    {
      EXPECT_EQ(source->Test_CachedSign(), Shell::SIGN_POSITIVE);
    }
  }
}

TEST(Shell, SplitMovesSidesIntoANewShellAtTheEnd)
{
  ShellScene scene;
  RQTest::TestRegion* const region = scene.Region();
  TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const in = scene.Shell(region, Shell::SIGN_POSITIVE);
  TestSheet* const kept = scene.Sheet(out, in);
  TestSheet* const moved = scene.Sheet(out, in);
  RQ::EntityList<RQ::Sheet> list(moved);
  RQ::Array<unsigned char> sides;
  sides.Append(1);
  RQ::Shell* made = nullptr;
  ASSERT_EQ(in->Test_Split(list, sides, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Shells(region), (std::vector<RQ::Shell*>{in, made}));
  EXPECT_EQ(OrientedSheets(made), (Oriented{{moved, 1}}));
  EXPECT_EQ(OrientedSheets(in), (Oriented{{kept, 1}}));
  // The giving shell forgets its sign; the new one has none yet.
  EXPECT_EQ(in->Test_CachedSign(), Shell::SIGN_UNKNOWN);
  EXPECT_EQ(static_cast<TestShell*>(made)->Test_CachedSign(), Shell::SIGN_UNKNOWN);
}

TEST(Shell, MergeTakesTheFirstPlaceAndTheOuterRegion)
{
  // Two shells of one region: the survivor takes the absorbed shell's first place.
  {
    ShellScene scene;
    RQTest::TestRegion* const region = scene.Region();
    TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestShell* const first = scene.Shell(region, Shell::SIGN_POSITIVE);
    TestShell* const survivor = scene.Shell(region, Shell::SIGN_NEGATIVE);
    TestSheet* const a = scene.Sheet(out, first);
    TestSheet* const b = scene.Sheet(survivor, survivor);
    ASSERT_EQ(survivor->Op_Merge(first), Error::No_errors);
    EXPECT_EQ(Shells(region), std::vector<RQ::Shell*>{survivor});
    EXPECT_EQ(AsSet(OrientedSheets(survivor)), AsSet(Oriented{{a, 1}, {b, 0}, {b, 1}}));
    EXPECT_EQ(survivor->Test_CachedSign(), Shell::SIGN_UNKNOWN);
  }
  // Shells of two regions, the absorbed one in the model's first region: the survivor's
  // region is merged into the first region and leaves the model.
  {
    ShellScene scene;
    RQTest::TestRegion* const region = scene.Region();
    TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestShell* const in = scene.Shell(region, Shell::SIGN_POSITIVE);
    TestShell* const cavity = scene.Shell(region, Shell::SIGN_NEGATIVE);
    TestSheet* const wall = scene.Sheet(out, in);
    ASSERT_EQ(in->Op_Merge(out), Error::No_errors);
    EXPECT_EQ(Regions(scene.model, scene.outside), std::vector<RQ::Region*>{scene.outside});
    EXPECT_EQ(in->Inquire_Region(), scene.outside);
    EXPECT_EQ(cavity->Inquire_Region(), scene.outside);
    EXPECT_EQ(Shells(scene.outside), (std::vector<RQ::Shell*>{in, cavity}));
    EXPECT_EQ(OrientedSheets(in), (Oriented{{wall, 0}, {wall, 1}}));
  }
  // A shell merged with itself keeps its sheets, place and sign.
  {
    ShellScene scene;
    TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestSheet* const wall = scene.Sheet(out, scene.Shell(scene.Region(), Shell::SIGN_POSITIVE));
    EXPECT_EQ(out->Op_Merge(out), Error::No_errors);
    EXPECT_EQ(OrientedSheets(out), (Oriented{{wall, 0}}));
    EXPECT_EQ(out->Test_CachedSign(), Shell::SIGN_NEGATIVE);
    EXPECT_EQ(Shells(scene.outside), std::vector<RQ::Shell*>{out});
  }
  // Shells of different models are refused untouched.
  {
    ShellScene scene;
    ShellScene other;
    TestShell* const here = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestShell* const there = other.Shell(other.outside, Shell::SIGN_NEGATIVE);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(here->Op_Merge(there), Error::Invalid_specification);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"Shell::Op_Merge:  Shells in different Models!\n"});
    EXPECT_EQ(there->Inquire_Region(), other.outside);
    EXPECT_EQ(here->Test_CachedSign(), Shell::SIGN_NEGATIVE);
  }
}

TEST(Shell, IntegrityCheckNamesEachFault)
{
  struct Case
  {
    char const* name;
    std::function<TestShell*(ShellScene&, RQ::Region const**)> build;
    Error expected;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  Case const cases[] = {
    {"sound but faceless", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       s.Sheet(shell, s.Shell(s.Region(), Shell::SIGN_POSITIVE));
       *r = s.outside;
       return shell;
     },
     Error::Invalid_specification, {"Shell is empty!\n"}, {}},
    {"no sheets and no sign", [](ShellScene& s, RQ::Region const** r) {
       *r = s.outside;
       return s.Shell(s.outside);
     },
     Error::Invalid_specification, {"Shell has SIGN_UNKNOWN!\n", "Shell is empty!\n"}, {"Shell contains no Sheets!\n"}},
    {"no sheets, sign computed first", [](ShellScene& s, RQ::Region const** r) {
       *r = s.outside;
       TestShell* const shell = s.Shell(s.outside);
       Shell::Sign sign = Shell::SIGN_UNKNOWN;
       EXPECT_EQ(shell->Inquire_Sign(&sign), Error::No_errors);
       return shell;
     },
     Error::Invalid_specification, {"Shell is empty!\n"}, {"Shell contains no Sheets!\n"}},
    {"another region", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       s.Sheet(shell, s.Shell(s.Region(), Shell::SIGN_POSITIVE));
       *r = s.Region();
       return shell;
     },
     Error::Invalid_specification, {"sr_p_ invalid!\n", "Shell is empty!\n"}, {}},
    {"two sheets without a string", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const in = s.Shell(s.Region(), Shell::SIGN_POSITIVE);
       s.Sheet(shell, in);
       s.Sheet(shell, in);
       *r = s.outside;
       return shell;
     },
     Error::Invalid_specification, {"Test Shell with 2 Sheets has 0 Strings!!\n", "Shell is empty!\n"}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    RQ::Region const* region = nullptr;
    TestShell* const shell = c.build(scene, &region);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(shell->Test_Check(region), c.expected);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
  }
  // A sheet side that names another shell.
  ShellScene scene;
  TestShell* const shell = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const in = scene.Shell(scene.Region(), Shell::SIGN_POSITIVE);
  TestSheet* const sheet = scene.Sheet(shell, in);
  // The sheet's front names `in`, while `shell`'s ring still holds it.
  sheet->Test_ForceShell(true, in);
  RQTest::RecordingErrorHandler log;
  // The sheet has no faces, so the connectivity test ends the check with its own result.
  EXPECT_EQ(shell->Test_Check(scene.outside), Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{"sts_p_ invalid!!\n", "Shell is empty!\n"}));
  sheet->Test_ForceShell(true, shell);
}

TEST(Shell, RecordKeepsTheCachedSignOnly)
{
  varntest::ScratchFolder const folder("rq_topology_shell");
  struct Case
  {
    char const* name;
    Shell::Sign sign;
    bool ascii;
  };
  Case const cases[] = {
    {"never computed, XML", Shell::SIGN_UNKNOWN, true},
    {"negative, binary", Shell::SIGN_NEGATIVE, false},
    {"open, XML", Shell::SIGN_OPEN, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestShell* const shell = new TestShell();
    if (c.sign != Shell::SIGN_UNKNOWN)
    {
      ShellScene scene;
      // Cached through creation, then detached from the scene's region.
      ASSERT_EQ(shell->Test_Create(scene.outside, c.sign), Error::No_errors);
      shell->Test_Detach();
    }
    // A model carries the shell into the file.
    RQTest::TestModel* const holder = new RQTest::TestModel();
    holder->testSupport.Append(shell);
    RQ::EntityList<RQ::Entity> written(holder);
    std::string const path = folder.file(c.ascii ? "shell.xml" : "shell.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, c.ascii), Error::No_errors);
    // Writing computes nothing.
    EXPECT_EQ(shell->Test_CachedSign(), c.sign);

    RQ::Entity* entity = nullptr;
    RQTest::Read_SupportedEntity(path, c.ascii, &entity);
    holder->testSupport.Clear();
    holder->Delete();
    auto* const read = static_cast<TestShell*>(RQ::Shell::Downcast(entity));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Test_CachedSign(), c.sign);
    EXPECT_EQ(read->Inquire_Region(), nullptr);
    read->Delete();
    shell->Delete();
  }
}

TEST(Shell, KillTakesItsSheetsAndMergesWhatLiesBeyond)
{
  // A wall between the outside and a finite region, and a cavity shell in that region.
  struct Case
  {
    char const* name;
    bool killInner;
    // Regions and shells left in the model afterwards.
    int regions;
    int shells;
  };
  Case const cases[] = {
    // The inner shell takes the wall onto both of its sides and kills it alone.
    {"the inner shell", true, 2, 2},
    // The wall's other side is merged in first, which brings the finite region into the
    // outside one.
    {"the outer shell", false, 1, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    RQTest::TestRegion* const region = scene.Region();
    TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
    TestShell* const in = scene.Shell(region, Shell::SIGN_POSITIVE);
    TestShell* const cavity = scene.Shell(region, Shell::SIGN_NEGATIVE);
    scene.Sheet(out, in);
    ASSERT_EQ((c.killInner ? in : out)->Op_Kill(), Error::No_errors);
    EXPECT_EQ(static_cast<int>(Regions(scene.model, scene.outside).size()), c.regions);
    int shells = 0;
    scene.model->Inquire_Shells(nullptr, &shells);
    EXPECT_EQ(shells, c.shells);
    // The cavity survives, and so does the outer shell when the inner one was killed;
    // neither holds a sheet any more.
    EXPECT_EQ(Sheets(cavity), std::vector<RQ::Sheet*>{});
    if (c.killInner)
    {
      EXPECT_EQ(Sheets(out), std::vector<RQ::Sheet*>{});
      EXPECT_EQ(Shells(scene.outside), std::vector<RQ::Shell*>{out});
    }
    else
      EXPECT_EQ(Shells(scene.outside), std::vector<RQ::Shell*>{cavity});
  }
}

TEST(Shell, SheetKillMergesItsTwoShells)
{
  ShellScene scene;
  RQTest::TestRegion* const region = scene.Region();
  TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const in = scene.Shell(region, Shell::SIGN_POSITIVE);
  TestSheet* const wall = scene.Sheet(out, in);
  TestSheet* const other = scene.Sheet(out, in);
  ASSERT_EQ(wall->Op_Kill(), Error::No_errors);
  // The outside absorbed the inner shell and its region; the other wall now has the outer
  // shell on both sides.
  EXPECT_EQ(Regions(scene.model, scene.outside), std::vector<RQ::Region*>{scene.outside});
  EXPECT_EQ(Shells(scene.outside), std::vector<RQ::Shell*>{out});
  EXPECT_EQ(Sheets(out), std::vector<RQ::Sheet*>{other});
  EXPECT_EQ(other->Inquire_Shell(false), out);
  EXPECT_EQ(out->Test_CachedSign(), Shell::SIGN_UNKNOWN);
}

TEST(Shell, ShellsAndRegionsAroundVerticesAndEdges)
{
  // Three faces around a hub, each in a sheet of its own: s0 between the outside and A,
  // s1 between the outside and B, s2 with A on both sides.
  RQTest::SolidScene scene;
  RQTest::TestRegion* const regionA = scene.region;
  RQTest::TestRegion* const regionB = scene.Region();
  TestShell* const out = scene.outside;
  TestShell* const a = scene.inside;
  TestShell* const b = scene.Shell(regionB, Shell::SIGN_POSITIVE);
  RQ::Sheet* const sheets[3] = {scene.Sheet(out, a), scene.Sheet(out, b), scene.Sheet(a, a)};
  RQTest::Fan const fan(scene.topology, sheets);
  auto shells = [](auto const* entity) {
    RQ::EntityList<RQ::Shell> list;
    entity->Inquire_Shells(&list, nullptr);
    int count = -1;
    entity->Inquire_Shells(nullptr, &count);
    EXPECT_EQ(count, list.Size());
    return std::vector<RQ::Shell*>(list.Data(), list.Data() + list.Size());
  };
  auto regions = [](auto const* entity) {
    RQ::EntityList<RQ::Region> list;
    entity->Inquire_Regions(&list, nullptr);
    return std::vector<RQ::Region*>(list.Data(), list.Data() + list.Size());
  };
  auto asSet = [](auto const& v) { return std::set<typename std::decay_t<decltype(v)>::value_type>(v.begin(), v.end()); };
  std::vector<RQ::Shell*> const hubShells = shells(fan.hub);
  EXPECT_EQ(hubShells.size(), 3u);
  EXPECT_EQ(asSet(hubShells), (std::set<RQ::Shell*>{out, a, b}));
  EXPECT_EQ(asSet(regions(fan.hub)), (std::set<RQ::Region*>{scene.topology.region, regionA, regionB}));
  // Spoke 0 lies between faces 0 and 2.
  std::vector<RQ::Shell*> const spokeShells = shells(fan.spokes[0]);
  EXPECT_EQ(spokeShells.size(), 2u);
  EXPECT_EQ(asSet(spokeShells), (std::set<RQ::Shell*>{out, a}));
  // A rim edge of one face: the front shell, then the back shell.
  EXPECT_EQ(shells(fan.rimEdges[1]), (std::vector<RQ::Shell*>{out, b}));
  EXPECT_EQ(regions(fan.rimEdges[1]), (std::vector<RQ::Region*>{scene.topology.region, regionB}));
  EXPECT_EQ(regions(fan.rimEdges[2]), std::vector<RQ::Region*>{regionA});
}

TEST(Shell, MergingAcrossCoedgesJoinsTheShellsOfNeighbouringSheets)
{
  // The cube's lower faces (bottom, y = 0, x = 0) in sheet P between the outside and the
  // inside shell, its upper faces in sheet Q between two further shells of the same two
  // regions. Edge 0-1 lies inside P; the bottom face's edge 3-2 joins P and Q.
  struct Case
  {
    char const* name;
    bool acrossLoop;
    bool insideEdge;
    bool resetSigns;
    int merges;
    // Which inside shell survives: the merge runs on a coedge's side, and for side 1 the
    // shell met across absorbs the coedge's own.
    bool insideOfQSurvives;
  };
  Case const cases[] = {
    {"an edge inside one sheet", false, true, false, 0, false},
    {"an edge inside one sheet, resetting signs", false, true, true, 0, false},
    // P's coedge runs along the edge (side 0: the outside absorbs Q's), Q's against it
    // (side 1: P's inside, met across, absorbs Q's).
    {"an edge between the sheets", false, false, false, 2, false},
    // The bottom face's coedge on both sides: side 1 lets Q's inside absorb P's.
    {"the loop of the bottom face", true, false, false, 2, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    TestShell* const outsideQ = scene.Shell(scene.topology.region, Shell::SIGN_NEGATIVE);
    TestShell* const insideQ = scene.Shell(scene.region, Shell::SIGN_POSITIVE);
    TestSheet* const p = scene.Sheet(scene.outside, scene.inside);
    TestSheet* const q = scene.Sheet(outsideQ, insideQ);
    RQTest::Polyhedron const cube = scene.Cube({p, p, p, q, p, q}, 1.0);
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    // Signs of P's shells, from the volume of P's three faces (an open surface).
    scene.inside->Inquire_Sign(&sign);
    Shell::Sign const insideSign = scene.inside->Test_CachedSign();
    ASSERT_NE(insideSign, Shell::SIGN_UNKNOWN);
    auto edgeBetween = [&](int a, int b) -> RQ::Edge* {
      for (RQTest::TestEdge* e : cube.edges)
        if ((e->Inquire_StartVertex() == cube.vertices[a] && e->Inquire_EndVertex() == cube.vertices[b]) ||
            (e->Inquire_StartVertex() == cube.vertices[b] && e->Inquire_EndVertex() == cube.vertices[a]))
          return e;
      return nullptr;
    };
    int merges = -1;
    Error result;
    if (c.acrossLoop)
      result = Shell::Op_Loop_Merge_Shells(cube.loops[0], c.resetSigns, &merges);
    else
      result = Shell::Op_Edge_Merge_Shells(c.insideEdge ? edgeBetween(0, 1) : edgeBetween(3, 2), c.resetSigns, &merges);
    EXPECT_EQ(result, Error::No_errors);
    EXPECT_EQ(merges, c.merges);
    int shells = 0;
    scene.model->Inquire_Shells(nullptr, &shells);
    if (c.merges == 0)
    {
      EXPECT_EQ(shells, 4);
      EXPECT_EQ(scene.inside->Test_CachedSign(), c.resetSigns ? Shell::SIGN_UNKNOWN : insideSign);
      EXPECT_EQ(insideQ->Test_CachedSign(), Shell::SIGN_POSITIVE);
      continue;
    }
    // Front sides join on the outside shell, back sides on the surviving inside shell.
    EXPECT_EQ(shells, 2);
    TestShell* const inside = c.insideOfQSurvives ? insideQ : scene.inside;
    std::vector<RQ::Shell*> const remaining = Shells(scene.region);
    EXPECT_EQ(remaining, std::vector<RQ::Shell*>{inside});
    EXPECT_EQ(Shells(scene.topology.region), std::vector<RQ::Shell*>{scene.outside});
    EXPECT_EQ(AsSet(OrientedSheets(scene.outside)), AsSet(Oriented{{p, 0}, {q, 0}}));
    EXPECT_EQ(AsSet(OrientedSheets(inside)), AsSet(Oriented{{p, 1}, {q, 1}}));
    EXPECT_EQ(inside->Test_CachedSign(), Shell::SIGN_UNKNOWN);
    // Now closed: the inside computes positive.
    EXPECT_EQ(inside->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, Shell::SIGN_POSITIVE);
  }
  // A wire edge meets no shell.
  RQTest::SolidScene scene;
  RQ::Edge* const wire = scene.topology.Edge(scene.topology.Vertex(), scene.topology.Vertex());
  int merges = -1;
  EXPECT_EQ(Shell::Op_Edge_Merge_Shells(wire, true, &merges), Error::No_errors);
  EXPECT_EQ(merges, 0);
}

TEST(Shell, KillingTheShellOfACubeTakesItsFacesAndEdges)
{
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  // What the kill deletes is no longer the scene's.
  for (RQ::Entity* entity : cube.faces)
    scene.topology.Forget(entity);
  for (RQ::Entity* entity : cube.loops)
    scene.topology.Forget(entity);
  for (RQ::Entity* entity : cube.edges)
    scene.topology.Forget(entity);
  for (RQ::Entity* entity : cube.vertices)
    scene.topology.Forget(entity);
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(scene.inside->Op_Kill(), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  // The outside lost the sheet, which had been moved onto the inside on both sides; the
  // finite region stays, empty.
  EXPECT_EQ(Sheets(scene.outside), std::vector<RQ::Sheet*>{});
  EXPECT_EQ(Shells(scene.region), std::vector<RQ::Shell*>{});
  EXPECT_EQ(Shells(scene.topology.region), std::vector<RQ::Shell*>{scene.outside});
  // The edges and vertices the sheet owned went with it: none is left as a wire edge or
  // a wire vertex of the model.
  EXPECT_EQ(scene.model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
}

// Cubes in sheets of their own between the outside shell and inner shells: the outside
// shell separates into one shell per cube.
TEST(Shell, SeparateSplitsOffEachConnectedPart)
{
  struct Case
  {
    char const* name;
    int cubes;
    int given; // the cube whose bottom face is given (-1: none)
  };
  Case const cases[] = {
    {"one cube", 1, -1},
    {"two cubes", 2, -1},
    {"two cubes, the second given", 2, 1},
    {"three cubes, the first given", 3, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    std::vector<RQ::Sheet*> sheets;
    std::vector<RQTest::Polyhedron> cubes;
    for (int i = 0; i < c.cubes; i++)
    {
      RQ::Shell* const inner = i == 0 ? scene.inside : scene.Shell(scene.Region());
      sheets.push_back(scene.Sheet(scene.outside, inner));
      cubes.push_back(scene.Cube({sheets.back()}, 1.0 + i));
    }
    RQ::EntityList<RQ::Shell> made(scene.outside);
    RQ::Face* const face = c.given >= 0 ? cubes[c.given].faces[0] : nullptr;
    ASSERT_EQ(scene.outside->Op_Separate(&made, face, 0), Error::No_errors);
    ASSERT_EQ(made.Size(), c.cubes - 1);
    // Every shell holds one of the sheets by its front side, each sheet once.
    std::vector<RQ::Shell*> shells(made.begin(), made.end());
    shells.push_back(scene.outside);
    std::set<RQ::Sheet*> held;
    for (RQ::Shell* shell : shells)
    {
      EXPECT_EQ(shell->Inquire_Region(), scene.outside->Inquire_Region());
      RQ::EntityList<RQ::Sheet> of;
      RQ::Array<unsigned char> sides;
      shell->Inquire_OrientedSheets(&of, &sides, nullptr);
      ASSERT_EQ(of.Size(), 1);
      EXPECT_EQ(sides[0], 0);
      held.insert(of[0]);
    }
    EXPECT_EQ(held, std::set<RQ::Sheet*>(sheets.begin(), sheets.end()));
    if (c.given >= 0 && c.cubes > 1)
    {
      RQ::EntityList<RQ::Sheet> first;
      made[0]->Inquire_Sheets(&first, nullptr);
      EXPECT_EQ(first[0], sheets[c.given]);
    }
  }
  // Two cubes in one sheet: the sheet separates first, then each part gets its shell.
  {
    RQTest::SolidScene scene;
    RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
    RQTest::Polyhedron const first = scene.Cube({sheet}, 1.0);
    RQTest::Polyhedron const second = scene.Cube({sheet}, 2.0);
    RQ::EntityList<RQ::Shell> made;
    ASSERT_EQ(scene.outside->Op_Separate(&made, nullptr, 0), Error::No_errors);
    ASSERT_EQ(made.Size(), 1);
    std::set<RQ::Sheet*> sheets;
    for (RQ::Shell* shell : {static_cast<RQ::Shell*>(scene.outside), made[0]})
    {
      RQ::EntityList<RQ::Face> faces;
      shell->Inquire_Faces(&faces, nullptr);
      ASSERT_EQ(faces.Size(), 6);
      std::set<RQ::Face*> const one(first.faces.begin(), first.faces.end());
      std::set<RQ::Face*> const two(second.faces.begin(), second.faces.end());
      std::set<RQ::Face*> const got(faces.begin(), faces.end());
      EXPECT_TRUE(got == one || got == two);
      sheets.insert(faces[0]->Inquire_Sheet());
    }
    EXPECT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets.count(sheet), 1u);
  }
  // A shell without faces has nothing to separate from.
  RQTest::SolidScene scene;
  scene.Sheet(scene.outside, scene.inside);
  RQ::EntityList<RQ::Shell> made;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.outside->Op_Separate(&made, nullptr, 0), Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  Shell::Op_Separate:  Shell is empty!\n"});
  EXPECT_EQ(made.Size(), 0);
}
