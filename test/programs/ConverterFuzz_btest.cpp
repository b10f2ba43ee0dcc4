// The converter's fuzz campaign (ConverterFuzz.h) at a fixed seed and a size that keeps it
// near a minute: mutants of .kvm, STEP, IGES and BREP files of the kernel's primitives, each
// converted over a good file. No case may crash, run past its limit, exit 0 with faces
// lost or fail and change the old file. bench/ConverterFuzz_bench runs larger campaigns.
#include <gtest/gtest.h>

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
  converter_fuzz::Stats const stats = converter_fuzz::Run_Campaign(PROGRAMS_VUSK_CONVERT, folder.path(), options);
  EXPECT_EQ(options.count, stats.cases);
  for (std::string const& failure : stats.failures)
    ADD_FAILURE() << failure;
  EXPECT_EQ(0u, stats.Failed());
  // The campaign reaches both outcomes: mutants that still convert and mutants refused.
  EXPECT_GT(stats.converted, 0u);
  EXPECT_GT(stats.refused, 0u);
}

} // namespace
