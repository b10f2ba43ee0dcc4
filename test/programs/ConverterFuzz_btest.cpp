// The converter's fuzz campaign (ConverterFuzz.h) at a fixed seed and a size that keeps it
// near a minute: mutants of .kvm, STEP, IGES and BREP files of the kernel's primitives, each
// converted over a good file. No case may crash, run past its limit, exit 0 with faces
// lost or fail and change the old file. bench/ConverterFuzz_bench runs larger campaigns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConverterFuzz.h"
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

} // namespace
