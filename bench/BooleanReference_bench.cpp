// The reference check of the curved Booleans at large: the seeded campaign of the test
// program test_rq_lite_operations_reference (test/rq_lite/operations/
// BooleanReferenceCampaign.h), run over as many operations as asked. Every failure is
// printed with its seed and case (rerun that case alone with --first and a small
// --count), then one line per figure: operations, agreed, refused by status and by
// placement, and the failures of each kind, and the wall seconds.
//
//   BooleanReference_bench [--seed N] [--count N] [--first N] [--faces] [--layouts N]
//
// The defaults: seed 1, 10,000 operations, from case 0, every placement; --faces runs
// only the placements on a block's faces, as the test program does. --layouts N runs the
// same operations again under N - 1 other layouts of the heap (RQTest::HeapLayout) and
// counts every answer that differs from the first run's (how it was judged, its status,
// its result's volume and area to the last bit) as a failure, printed with its case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "SeededCampaign.h"
#include "rq_lite/operations/BooleanReferenceCampaign.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 10000;
  varn_test::CampaignOptions options;
  bool onFacesOnly = false;
  int layouts = 1;
  try
  {
    std::string rest;
    options = varn_test::ParseCampaignOptions(argc, argv, defaults, &rest);
    std::istringstream words(rest);
    for (std::string word; words >> word;)
      if (word == "--faces")
        onFacesOnly = true;
      else if (word == "--layouts")
      {
        std::string count;
        if (!(words >> count) || count.empty() || count.size() > 3 ||
            count.find_first_not_of("0123456789") != std::string::npos || std::stoi(count) < 1)
          throw std::invalid_argument("--layouts needs a count from 1 to 999, not \"" + count + "\"");
        layouts = std::stoi(count);
      }
      else
        throw std::invalid_argument("unknown argument \"" + word + "\"");
  }
  catch (std::exception const& e)
  {
    std::cerr << "BooleanReference_bench: " << e.what() << "\n";
    return 2;
  }
  auto const start = std::chrono::steady_clock::now();
  RQTest::BooleanReferenceTally const tally =
    RQTest::Run_BooleanReference(options.seed, options.count, options.first, &std::cout, onFacesOnly);
  std::size_t differing = 0;
  for (int layout = 1; layout < layouts; ++layout)
  {
    std::vector<std::unique_ptr<char[]>> const held = RQTest::HeapLayout(layout);
    RQTest::BooleanReferenceTally const again =
      RQTest::Run_BooleanReference(options.seed, options.count, options.first, nullptr, onFacesOnly);
    std::size_t const n = std::max(tally.answers.size(), again.answers.size());
    for (std::size_t k = 0; k < n; ++k)
    {
      std::string const first = k < tally.answers.size() ? tally.answers[k] : std::string("(none)");
      std::string const other = k < again.answers.size() ? again.answers[k] : std::string("(none)");
      if (first == other)
        continue;
      ++differing;
      std::cout << "seed " << options.seed << " heap layout " << layout << ": " << other << "; alone: " << first
                << std::endl;
    }
  }
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "seed " << options.seed << "\n";
  RQTest::Print_BooleanReference(tally, std::cout);
  if (layouts > 1)
    std::cout << "answers that differ under " << layouts - 1 << " other heap layouts " << differing << "\n";
  std::cout << "seconds " << seconds << "\n";
  return tally.Failures() == 0 && differing == 0 ? 0 : 1;
}
