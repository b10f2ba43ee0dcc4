// MeshOperationsReference_bench: the reference check of the mesh operations
// (test/rq_lite/mesh/MeshReferenceCampaign.h) at any seed and size: seeded random solids
// of OpenCASCADE, tessellated and built into mesh models, finished, finished after some
// triangles were wound the other way, or finished and split by a plane, each compared with
// the solid. Prints one line per figure (cases, successes, refusals, wrong successes, lost
// models, changed operands, internal messages, seconds) and every failure with its seed
// and case index; exits 1 when any failure was counted, 2 for a bad argument.
//
//   MeshOperationsReference_bench --seed N --count N [--first N]
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "rq_lite/mesh/MeshReferenceCampaign.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions options;
  try
  {
    options = varn_test::ParseCampaignOptions(argc, argv, options);
  }
  catch (std::invalid_argument const& error)
  {
    std::fprintf(stderr, "%s\nusage: %s --seed N --count N [--first N]\n", error.what(), argv[0]);
    return 2;
  }
  auto const start = std::chrono::steady_clock::now();
  MeshReference::Tally const tally = MeshReference::Run_Campaign(options);
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::string const& line : tally.failures)
    std::printf("FAILURE %s\n", line.c_str());
  std::printf("seed %llu\n", static_cast<unsigned long long>(options.seed));
  std::printf("cases %d\n", tally.cases);
  std::printf("succeeded %d\n", tally.succeeded);
  std::printf("refused %d\n", tally.refused);
  std::printf("wrong successes %d\n", tally.wrongSuccess);
  std::printf("lost models %d\n", tally.lostModel);
  std::printf("changed operands %d\n", tally.changedOperand);
  std::printf("internal messages %d\n", tally.internalMessage);
  std::printf("seconds %.1f\n", seconds);
  return tally.Failures() == 0 ? 0 : 1;
}
