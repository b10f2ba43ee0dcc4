// MeshOperationsReference_bench: the reference check of the mesh operations
// (test/rq_lite/mesh/MeshReferenceCampaign.h) at any seed and size: seeded random solids
// of OpenCASCADE, tessellated and built into mesh models, finished, finished after some
// triangles were wound the other way, or finished and split by a plane, each compared with
// the solid; then as many cases of the mesh Booleans (MeshReferenceBooleans.h: pairs of
// solids, their union, intersection and subtraction compared with OpenCASCADE's). Prints
// one line per figure (cases, successes, refusals, wrong successes, lost models, changed
// operands, internal messages, seconds; for the Booleans also operations, refusals by
// status, by message and by placement and operation, the cases OpenCASCADE could not
// judge, and the worst volume and area differences over their allowances) and every
// failure with its seed and case index; exits 1 when any failure was counted, 2 for a bad
// argument.
//
//   MeshOperationsReference_bench --seed N --count N [--first N]
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "rq_lite/mesh/MeshReferenceBooleans.h"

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

  auto const booleanStart = std::chrono::steady_clock::now();
  MeshReference::BooleanTally const booleans = MeshReference::Run_BooleanCampaign(options);
  double const booleanSeconds =
    std::chrono::duration<double>(std::chrono::steady_clock::now() - booleanStart).count();
  for (std::string const& line : booleans.failures)
    std::printf("FAILURE boolean %s\n", line.c_str());
  std::printf("boolean cases %d\n", booleans.cases);
  std::printf("boolean operations %d\n", booleans.operations);
  std::printf("boolean agreed %d\n", booleans.agreed);
  std::printf("boolean refused %d\n", booleans.refused);
  for (auto const& [status, n] : booleans.refusedByStatus)
    std::printf("boolean refused with %d: %d\n", status, n);
  for (auto const& [message, n] : booleans.refusedByMessage)
    std::printf("boolean refused %d: %s", n, message.c_str());
  for (auto const& [placement, n] : booleans.refusedByPlacement)
    std::printf("boolean refused %d of %s\n", n, placement.c_str());
  std::printf("boolean operands not built %d\n", booleans.notBuilt);
  std::printf("boolean references not judged %d\n", booleans.referenceFailed);
  std::printf("boolean wrong successes %d\n", booleans.wrongSuccess);
  std::printf("boolean changed operands %d\n", booleans.changedOperand);
  std::printf("boolean internal messages %d\n", booleans.internalMessage);
  std::printf("boolean worst volume ratio %.3g\n", booleans.worstVolumeRatio);
  std::printf("boolean worst area ratio %.3g\n", booleans.worstAreaRatio);
  std::printf("boolean seconds %.1f\n", booleanSeconds);
  return tally.Failures() == 0 && booleans.Failures() == 0 ? 0 : 1;
}
