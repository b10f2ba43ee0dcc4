// The converter's fuzz campaign (ConverterFuzz.h) at a fixed seed and a size that keeps it
// near a minute: mutants of .kvm, STEP, IGES and BREP files of the kernel's primitives, each
// converted over a good file. No case may crash, run past its limit, exit 0 with faces
// lost or fail and change the old file. bench/ConverterFuzz_bench runs larger campaigns;
// mutants of its campaigns that ran for minutes are replayed one by one.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ConverterFuzz.h"
#include "ConverterRun.h"
#include "src/tools/ScratchFolder.h"

namespace
{

TEST(ConverterFuzz, MutantsNeverCrashLoseFacesOrReplaceTheOldFile)
{
  varntest::ScratchFolder folder("converter_fuzz_btest");
  varn_test::CampaignOptions options;
  options.seed = 180;
  // The sanitized converter runs several times slower: fewer cases keep the test near a
  // minute there too.
#if defined(__SANITIZE_ADDRESS__)
  options.count = 100;
#else
  options.count = 400;
#endif
  // The limit only turns a run without end into a failure: the slowest mutant of this seed
  // takes about 11 s here and several times that on a busy machine.
  double const limitSeconds = 300.0;
  converter_fuzz::Stats const stats =
    converter_fuzz::Run_Campaign(PROGRAMS_VUSK_CONVERT, folder.path(), options, limitSeconds);
  EXPECT_EQ(options.count, stats.cases);
  for (std::string const& failure : stats.failures)
    ADD_FAILURE() << failure;
  EXPECT_EQ(0u, stats.Failed());
  // The campaign reaches both outcomes: mutants that still convert and mutants refused.
  EXPECT_GT(stats.converted, 0u);
  EXPECT_GT(stats.refused, 0u);
}

// A converter that ends with a sanitizer's report fails its case: the campaign asks the
// sanitizers for a status of their own, which a stand-in converter answers when it gets
// the options (and refuses otherwise, as a refusal would).
TEST(ConverterFuzz, ASanitizerReportFailsTheCase)
{
  varntest::ScratchFolder folder("converter_fuzz_report_btest");
  std::filesystem::path const standIn = folder.path() / "reporting-converter";
  converter_fuzz::Write_File(standIn, "#!/bin/sh\n"
                                      "case \"$ASAN_OPTIONS$UBSAN_OPTIONS\" in *exitcode=77*exitcode=77*) exit 77;; esac\n"
                                      "exit 1\n");
  std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
  varn_test::CampaignOptions options;
  options.seed = 180;
  options.count = 2;
  converter_fuzz::Stats const stats = converter_fuzz::Run_Campaign(standIn.string(), folder.path(), options);
  EXPECT_EQ(2u, stats.otherStatus);
  ASSERT_EQ(2u, stats.failures.size());
  EXPECT_NE(std::string::npos, stats.failures[0].find("a sanitizer report")) << stats.failures[0];
}

// Mutants of the torus at seed 20270913 whose conversion ran for minutes. Each must end
// within a limit that the old runs exceeded many times over, with its outcome (and the old
// file kept when refused), and the repair must not project the edges' curves again and
// again: a verbose run of the converter on the mutant logs every projection.
struct SlowMutant
{
  char const* name;
  std::size_t index;    // the case of the campaign at seed 20270913
  bool converts;        // exit 0 with every face; otherwise refused
  int mostProjections;  // lines "Projecting 3-D ..." of the verbose run, at most
};

std::ostream& operator<<(std::ostream& out, SlowMutant const& mutant)
{
  return out << mutant.name;
}

// 285: a changed byte turns the torus's axis, and the edges' curves run through the axis of
// the surface, where their nearest point jumps across the torus: no bridge spans that
// jump, and each of 26 projections failed after 2.4 to 6 s (about two minutes in all).
// 1047: the seam's p-curve lies at u = 1e12, and the kernel's tight box of the face
// stepped through its 1.6e11 periods (four and a half minutes); the p-curve itself comes
// back as the seam.
SlowMutant const slowMutants[] = {
  {"TorusAxisTurned", 285, false, 8},
  {"SeamPcurveFarOut", 1047, true, 8},
};

class ConverterFuzzSlowMutant : public ::testing::TestWithParam<SlowMutant>
{
};

TEST_P(ConverterFuzzSlowMutant, EndsInTimeWithItsOutcome)
{
  SlowMutant const& mutant = GetParam();
  varntest::ScratchFolder folder("converter_fuzz_slow_btest");
  varn_test::CampaignOptions options;
  options.seed = 20270913;
  options.first = mutant.index;
  options.count = 1;
  // Each ends in a few seconds now (a sanitized converter takes several times that); they
  // took two minutes and more.
#if defined(__SANITIZE_ADDRESS__)
  double const limitSeconds = 150.0;
#else
  double const limitSeconds = 30.0;
#endif
  converter_fuzz::Stats const stats =
    converter_fuzz::Run_Campaign(PROGRAMS_VUSK_CONVERT, folder.path(), options, limitSeconds);
  for (std::string const& failure : stats.failures)
    ADD_FAILURE() << failure;
  ASSERT_EQ(0u, stats.Failed());
  EXPECT_EQ(mutant.converts ? 1u : 0u, stats.converted);
  EXPECT_EQ(mutant.converts ? 0u : 1u, stats.refused);

  // The campaign leaves the mutant in its folder.
  std::filesystem::path const campaign = folder.path() / "converter_campaign";
  std::filesystem::path mutantFile;
  for (auto const& entry : std::filesystem::directory_iterator(campaign))
    if (entry.path().stem() == "mutant")
      mutantFile = entry.path();
  ASSERT_FALSE(mutantFile.empty());
  converter_run::Outcome const run =
    converter_run::Run(PROGRAMS_VUSK_CONVERT, campaign, "-v -a " + mutantFile.filename().string() + " verbose.a.vusk",
                       "ulimit -t " + std::to_string(static_cast<int>(limitSeconds)) + " && ");
  std::string const& log = run.output;
  ASSERT_NE(-1, run.status) << log;
  EXPECT_EQ(mutant.converts ? 0 : 1, run.status) << log;
  EXPECT_EQ(mutant.converts, std::filesystem::exists(campaign / "verbose.a.vusk"));
  int projections = 0;
  for (std::size_t at = log.find("Projecting 3-D"); at != std::string::npos; at = log.find("Projecting 3-D", at + 1))
    projections++;
  EXPECT_LE(projections, mutant.mostProjections) << log;
}

INSTANTIATE_TEST_SUITE_P(Seed20270913, ConverterFuzzSlowMutant, ::testing::ValuesIn(slowMutants),
                         [](::testing::TestParamInfo<SlowMutant> const& info) {
                           return std::string(info.param.name);
                         });

} // namespace
