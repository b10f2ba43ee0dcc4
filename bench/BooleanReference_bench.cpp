// The reference check of the curved Booleans at large: the seeded campaign of the test
// program test_rq_lite_operations_reference (test/rq_lite/operations/
// BooleanReferenceCampaign.h), run over as many operations as asked. Every failure is
// printed with its seed and case (rerun that case alone with --first and a small
// --count), then one line per figure: operations, agreed, refused by status and by
// placement, and the failures of each kind, and the wall seconds.
//
//   BooleanReference_bench [--seed N] [--count N] [--first N] [--faces]
//
// The defaults: seed 1, 10,000 operations, from case 0, every placement; --faces runs
// only the placements on a block's faces, as the test program does.
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "SeededCampaign.h"
#include "rq_lite/operations/BooleanReferenceCampaign.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 10000;
  varn_test::CampaignOptions options;
  bool onFacesOnly = false;
  try
  {
    std::string rest;
    options = varn_test::ParseCampaignOptions(argc, argv, defaults, &rest);
    if (rest == "--faces")
      onFacesOnly = true;
    else if (!rest.empty())
      throw std::invalid_argument("unknown argument \"" + rest + "\"");
  }
  catch (std::exception const& e)
  {
    std::cerr << "BooleanReference_bench: " << e.what() << "\n";
    return 2;
  }
  auto const start = std::chrono::steady_clock::now();
  RQTest::BooleanReferenceTally const tally =
    RQTest::Run_BooleanReference(options.seed, options.count, options.first, &std::cout, onFacesOnly);
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "seed " << options.seed << "\n";
  RQTest::Print_BooleanReference(tally, std::cout);
  std::cout << "seconds " << seconds << "\n";
  return tally.Failures() == 0 ? 0 : 1;
}
