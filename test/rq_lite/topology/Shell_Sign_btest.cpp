// Tests of the shell's sign: the side rule, the neighbour rule and the volume rule (on
// faceless sheets, and on closed test solids with the test sheets' volume integrand),
// caching with its status, one computation across threads, and reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/ShellTestScene.h"
#include "rq_lite/topology/SolidTestScene.h"

using RQ::Error;
using RQ::Shell;
using RQTest::ShellScene;
using RQTest::TestSheet;
using RQTest::TestShell;

// Cases with sideRule set compute the sign directly; the others ask on demand and also check the
// cache. A status of No_errors with SIGN_OPEN means the answer came before the volume rule, which
// reports No_extents here.
TEST(Shell, SignFromSidesNeighboursOrNothing)
{
  // Each case builds shells in a scene and names the shell whose sign is computed. The
  // sheets have no faces: when the volume rule is reached, the region has no box and the
  // sign stays open with the status No_extents.
  struct Case
  {
    char const* name;
    // Passed as the second argument of Test_ComputeSign; when false, the case goes through
    // Inquire_Sign and so through the cache.
    bool sideRule;
    // The returned shell must have been created without a sign, because both branches of the loop
    // expect its cache to be SIGN_UNKNOWN beforehand or afterwards. The scene keeps ownership.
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
       // The first argument is the front, so `in` holds both sheets by their backs and comes out
       // positive.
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
       // With sides back, front, back the side rule finds no common side, and the open sign of
       // `out` gives the neighbour rule nothing to invert, so only the volume is left. Three
       // sheets still yield a single warning.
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
       // The sides of `in` are mixed again, but `out` is negative, so the neighbour rule answers
       // with the opposite sign. The mismatch warning is still given.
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
       // The only sheet leads back to the same shell, so there is no other shell to take a sign
       // from, and the result is open without an error.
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
       // Both other shells are negative, so they agree and the cavity gets the opposite sign.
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
       // One neighbour asks for positive and the other for negative; the conflict leaves the sign
       // to the volume rule.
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
       // This shell shares no sheet with `in`, yet its positive sign counts against the negative
       // one of `out`. Without it the build equals "the only other shell is negative", which gives
       // SIGN_POSITIVE.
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
    // Created after the build, so the log holds only what the sign computation reports.
    RQTest::RecordingErrorHandler log;
    // No case expects SIGN_UNKNOWN, so a call that leaves the output untouched fails the
    // comparison below.
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    if (c.sideRule)
    {
      EXPECT_EQ(shell->Test_ComputeSign(&sign, true), c.status);
      // Computing directly returns the sign without storing it; storing is left to Inquire_Sign.
      EXPECT_EQ(shell->Test_CachedSign(), Shell::SIGN_UNKNOWN);
    }
    else
    {
      // On demand: computed once and cached with its status.
      EXPECT_EQ(shell->Test_CachedSign(), Shell::SIGN_UNKNOWN);
      EXPECT_EQ(shell->Inquire_Sign(&sign), c.status);
      EXPECT_EQ(shell->Test_CachedSign(), c.expected);
      // The second call has to repeat the status too, so a result such as No_extents must be kept
      // together with the open sign.
      Shell::Sign again = Shell::SIGN_UNKNOWN;
      EXPECT_EQ(shell->Inquire_Sign(&again), c.status);
      EXPECT_EQ(again, c.expected);
    }
    EXPECT_EQ(sign, c.expected);
    // Builds mismatchWarnings copies of the text; with 0 the list is empty, and any warning at all
    // fails the case.
    std::vector<std::string> const mismatch(
      c.mismatchWarnings, "Shell::Compute_Sign:  sheetSideIndicatesSign, but Sheet orientations do not match!\n");
    EXPECT_EQ(log.Texts("warning"), mismatch);
  }
}

TEST(Shell, ClosedSolidsTakeTheirSignFromTheEnclosedVolume)
{
  // One sheet of outward faces between the outside (front) and the finite region's shell
  // (back); no shell has a sign, so the neighbour rule cannot settle anything. The
  // threshold is the cube of Tolerance::LargeSamePoint_ (1e-4 here).
  ASSERT_DOUBLE_EQ(RQ::Tolerance::LargeSamePoint_, 1e-4);
  struct Case
  {
    char const* name;
    bool cube;
    double size;
    // Swaps the shells on the sheet's sides while the faces stay as built, so the inside shell
    // sees the volume negated.
    bool reversed;
    double volume;
    Shell::Sign inside;
    Shell::Sign outside;
  };
  // The threshold is 1e-4 cubed, or 1e-12. Side 2e-4 gives 8e-12, which is above it and gets a
  // sign; side 0.5e-4 gives 1.25e-13, which is below it and stays open. The tetrahedron of size 3
  // has volume 27 / 6 = 4.5.
  Case const cases[] = {
    {"unit cube", true, 1.0, false, 1.0, Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE},
    {"unit cube held the other way round", true, 1.0, true, -1.0, Shell::SIGN_NEGATIVE, Shell::SIGN_POSITIVE},
    {"cube of twice the threshold side", true, 2e-4, false, 8e-12, Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE},
    {"cube below the threshold", true, 0.5e-4, false, 1.25e-13, Shell::SIGN_OPEN, Shell::SIGN_OPEN},
    {"tetrahedron", false, 3.0, false, 4.5, Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    TestSheet* const sheet =
      c.reversed ? scene.Sheet(scene.inside, scene.outside) : scene.Sheet(scene.outside, scene.inside);
    RQTest::Polyhedron const solid = c.cube ? scene.Cube({sheet}, c.size) : scene.Tetrahedron({sheet}, c.size);
    EXPECT_EQ(solid.faces.size(), c.cube ? 6u : 4u);
    int faces = 0;
    sheet->Inquire_Faces(nullptr, &faces);
    EXPECT_EQ(faces, static_cast<int>(solid.faces.size()));

    RQ::MassProperties properties;
    EXPECT_EQ(scene.inside->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 0.05, true, &properties),
              Error::No_errors);
    // The tolerance scales with the volume: an absolute 1e-12 would accept zero for the smallest
    // cube, whose volume is only 1.25e-13.
    EXPECT_NEAR(properties.volume, c.volume, 1e-12 * std::abs(c.volume));
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    EXPECT_EQ(scene.inside->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, c.inside);
    // Asked second, when the inside has its sign cached, so the outside can take the opposite one;
    // an open inside offers none.
    EXPECT_EQ(scene.outside->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, c.outside);
  }
}

TEST(Shell, NeighbourRuleSettlesTheOtherSideWithoutIntegrating)
{
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 1.0);
  Shell::Sign sign = Shell::SIGN_UNKNOWN;
  ASSERT_EQ(scene.inside->Inquire_Sign(&sign), Error::No_errors);
  ASSERT_EQ(sign, Shell::SIGN_POSITIVE);
  // Later equality with this count shows that the outside got its sign without another call of the
  // sheet's integrand.
  int const integrated = sheet->massCalls;
  EXPECT_GT(integrated, 0);
  EXPECT_EQ(scene.outside->Inquire_Sign(&sign), Error::No_errors);
  EXPECT_EQ(sign, Shell::SIGN_NEGATIVE);
  EXPECT_EQ(sheet->massCalls, integrated);
  // A failing integrand still leaves the sign found, with its status and the warning.
  scene.inside->Test_ResetSign();
  // Both signs must be forgotten. If the outside stayed negative, the neighbour rule would make
  // the inside positive and the failing integrand would never be reached.
  scene.outside->Test_ResetSign();
  sheet->massStatus = Error::Invalid_entity;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.inside->Inquire_Sign(&sign), Error::Invalid_entity);
  EXPECT_EQ(sign, Shell::SIGN_POSITIVE);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{"Shell::Compute_MassProperties:  Unable to accurately compute integral for Test Shell\n"});
}

TEST(Shell, SignIsComputedOnceWhenAskedFromSeveralThreads)
{
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 1.0);
  // Sized before the threads start and not changed afterwards, so the reference each thread holds
  // stays valid and each writes its own element.
  std::vector<Shell::Sign> signs(4, Shell::SIGN_UNKNOWN);
  std::vector<std::thread> threads;
  for (Shell::Sign& sign : signs)
    threads.emplace_back([&scene, &sign] { scene.inside->Inquire_Sign(&sign); });
  // All threads must be joined before the signs and the call count are read, and before the scene
  // they use is destroyed.
  for (std::thread& thread : threads)
    thread.join();
  for (Shell::Sign sign : signs)
    EXPECT_EQ(sign, Shell::SIGN_POSITIVE);
  // One sheet and one computation make one call; a second thread that integrated for itself would
  // raise the count.
  EXPECT_EQ(sheet->massCalls, 1);
}

TEST(Shell, ReversingTheSheetOfACubeKeepsTheInsidePositive)
{
  // The faces turn inwards and the inside shell now holds the sheet by its front side:
  // the enclosed volume keeps its sign.
  RQTest::SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 1.0);
  // Reverses the faces and swaps the shells on the two sides. Each change alone would negate the
  // inside's volume; together they cancel, so it stays 1.0 instead of the -1.0 of the cube held
  // the other way round.
  ASSERT_EQ(sheet->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(sheet->Inquire_Shell(true), scene.inside);
  EXPECT_EQ(sheet->Inquire_Shell(false), scene.outside);
  RQ::MassProperties properties;
  ASSERT_EQ(scene.inside->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 0.05, true, &properties),
            Error::No_errors);
  EXPECT_NEAR(properties.volume, 1.0, 1e-12);
  Shell::Sign sign = Shell::SIGN_UNKNOWN;
  EXPECT_EQ(scene.inside->Inquire_Sign(&sign), Error::No_errors);
  EXPECT_EQ(sign, Shell::SIGN_POSITIVE);
  // The side rule reads only the sides: now every sheet is held by its front.
  EXPECT_EQ(scene.inside->Test_ComputeSign(&sign, true), Error::No_errors);
  // Differs from the positive sign just cached: the direct computation does not return the cached
  // value, and the side rule does not look at which way the faces point.
  EXPECT_EQ(sign, Shell::SIGN_NEGATIVE);
}
