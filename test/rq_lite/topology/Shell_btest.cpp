// Tests of shells: the sheet ring threaded through the sheets' sides, creation with its
// placement rule, the sign (side rule, neighbour rule, and, on closed test solids, the
// volume rule), moving, splitting and merging sheet sides, the box, the integrity check
// and the record read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/ShellTestScene.h"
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

TEST(Shell, SignFromSidesNeighboursOrNothing)
{
  // Each case builds shells in a scene and names the shell whose sign is computed. The
  // sheets have no faces: when the volume rule is reached, the region has no box and the
  // sign stays open with the status No_extents.
  struct Case
  {
    char const* name;
    bool sideRule;
    std::function<TestShell*(ShellScene&)> build;
    Shell::Sign expected;
    Error status;
    int mismatchWarnings;
  };
  Case const cases[] = {
    {"every sheet by its back side", true,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_POSITIVE, Error::No_errors, 0},
    {"every sheet by its front side", true,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       return out;
     },
     Shell::SIGN_NEGATIVE, Error::No_errors, 0},
    {"side rule without sheets", true, [](ShellScene& s) { return s.Shell(s.outside); }, Shell::SIGN_OPEN,
     Error::No_errors, 0},
    {"mixed sides fall through to the volume", true,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_OPEN);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       s.Sheet(in, out);
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_OPEN, Error::No_extents, 1},
    {"mixed sides, then the neighbour rule", true,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(in, out);
       s.Sheet(out, in);
       s.Sheet(in, out);
       return in;
     },
     Shell::SIGN_POSITIVE, Error::No_errors, 1},
    {"empty shell", false, [](ShellScene& s) { return s.Shell(s.outside); }, Shell::SIGN_OPEN, Error::No_errors,
     0},
    {"sheet held by both sides", false,
     [](ShellScene& s) {
       TestShell* const shell = s.Shell(s.outside);
       s.Sheet(shell, shell);
       return shell;
     },
     Shell::SIGN_OPEN, Error::No_errors, 0},
    {"the only other shell is positive", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside);
       TestShell* const in = s.Shell(s.Region(), Shell::SIGN_POSITIVE);
       s.Sheet(out, in);
       return out;
     },
     Shell::SIGN_NEGATIVE, Error::No_errors, 0},
    {"the only other shell is negative", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_POSITIVE, Error::No_errors, 0},
    {"two neighbours of one sign", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const cavity = s.Shell(s.Region());
       TestShell* const other = s.Shell(s.Region(), Shell::SIGN_NEGATIVE);
       s.Sheet(out, cavity);
       s.Sheet(other, cavity);
       return cavity;
     },
     Shell::SIGN_POSITIVE, Error::No_errors, 0},
    {"a neighbour without sign", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_OPEN, Error::No_extents, 0},
    {"an open neighbour", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_OPEN);
       TestShell* const in = s.Shell(s.Region());
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_OPEN, Error::No_extents, 0},
    {"neighbours of different signs", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const cavity = s.Shell(s.Region());
       TestShell* const other = s.Shell(s.Region(), Shell::SIGN_POSITIVE);
       s.Sheet(out, cavity);
       s.Sheet(other, cavity);
       return cavity;
     },
     Shell::SIGN_OPEN, Error::No_extents, 0},
    {"a shell of the model that is no neighbour", false,
     [](ShellScene& s) {
       TestShell* const out = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const in = s.Shell(s.Region());
       s.Shell(s.Region(), Shell::SIGN_POSITIVE);
       s.Sheet(out, in);
       return in;
     },
     Shell::SIGN_OPEN, Error::No_extents, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ShellScene scene;
    TestShell* const shell = c.build(scene);
    RQTest::RecordingErrorHandler log;
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    if (c.sideRule)
    {
      EXPECT_EQ(shell->Test_ComputeSign(&sign, true), c.status);
      EXPECT_EQ(shell->Test_CachedSign(), Shell::SIGN_UNKNOWN);
    }
    else
    {
      // On demand: computed once and cached with its status.
      EXPECT_EQ(shell->Test_CachedSign(), Shell::SIGN_UNKNOWN);
      EXPECT_EQ(shell->Inquire_Sign(&sign), c.status);
      EXPECT_EQ(shell->Test_CachedSign(), c.expected);
      Shell::Sign again = Shell::SIGN_UNKNOWN;
      EXPECT_EQ(shell->Inquire_Sign(&again), c.status);
      EXPECT_EQ(again, c.expected);
    }
    EXPECT_EQ(sign, c.expected);
    std::vector<std::string> const mismatch(
      c.mismatchWarnings, "Shell::Compute_Sign:  sheetSideIndicatesSign, but Sheet orientations do not match!\n");
    EXPECT_EQ(log.Texts("warning"), mismatch);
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
    {"sound", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       s.Sheet(shell, s.Shell(s.Region(), Shell::SIGN_POSITIVE));
       *r = s.outside;
       return shell;
     },
     Error::No_errors, {}, {}},
    {"no sheets and no sign", [](ShellScene& s, RQ::Region const** r) {
       *r = s.outside;
       return s.Shell(s.outside);
     },
     Error::Invalid_topology, {"Shell has SIGN_UNKNOWN!\n"}, {"Shell contains no Sheets!\n"}},
    {"another region", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       s.Sheet(shell, s.Shell(s.Region(), Shell::SIGN_POSITIVE));
       *r = s.Region();
       return shell;
     },
     Error::Invalid_topology, {"sr_p_ invalid!\n"}, {}},
    {"two sheets without a string", [](ShellScene& s, RQ::Region const** r) {
       TestShell* const shell = s.Shell(s.outside, Shell::SIGN_NEGATIVE);
       TestShell* const in = s.Shell(s.Region(), Shell::SIGN_POSITIVE);
       s.Sheet(shell, in);
       s.Sheet(shell, in);
       *r = s.outside;
       return shell;
     },
     Error::Invalid_topology, {"Test Shell with 2 Sheets has 0 Strings!!\n"}, {}},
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
  EXPECT_EQ(shell->Test_Check(scene.outside), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"sts_p_ invalid!!\n"});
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

    RQTest::FileStream in(path, c.ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
    holder->testSupport.Clear();
    holder->Delete();
    ASSERT_EQ(result.Size(), 1);
    auto* const readModel = static_cast<RQTest::TestModel*>(RQ::Model::Downcast(result[0]));
    ASSERT_NE(readModel, nullptr);
    ASSERT_EQ(readModel->testSupport.Size(), 1);
    auto* const read = static_cast<TestShell*>(RQ::Shell::Downcast(readModel->testSupport[0]));
    readModel->testSupport.Clear();
    readModel->Delete();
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
  RQTest::TestScene topology;
  ShellScene scene;
  RQTest::TestRegion* const regionA = scene.Region();
  RQTest::TestRegion* const regionB = scene.Region();
  TestShell* const out = scene.Shell(scene.outside, Shell::SIGN_NEGATIVE);
  TestShell* const a = scene.Shell(regionA, Shell::SIGN_POSITIVE);
  TestShell* const b = scene.Shell(regionB, Shell::SIGN_POSITIVE);
  RQ::Sheet* const sheets[3] = {scene.Sheet(out, a), scene.Sheet(out, b), scene.Sheet(a, a)};
  RQTest::Fan const fan(topology, sheets);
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
  EXPECT_EQ(asSet(regions(fan.hub)), (std::set<RQ::Region*>{scene.outside, regionA, regionB}));
  // Spoke 0 lies between faces 0 and 2.
  std::vector<RQ::Shell*> const spokeShells = shells(fan.spokes[0]);
  EXPECT_EQ(spokeShells.size(), 2u);
  EXPECT_EQ(asSet(spokeShells), (std::set<RQ::Shell*>{out, a}));
  // A rim edge of one face: the front shell, then the back shell.
  EXPECT_EQ(shells(fan.rimEdges[1]), (std::vector<RQ::Shell*>{out, b}));
  EXPECT_EQ(regions(fan.rimEdges[1]), (std::vector<RQ::Region*>{scene.outside, regionB}));
  EXPECT_EQ(regions(fan.rimEdges[2]), std::vector<RQ::Region*>{regionA});
}
