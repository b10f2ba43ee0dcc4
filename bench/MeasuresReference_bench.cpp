// The reference checks of the measures at any size: polynomial roots, the one-variable
// integrator and curve lengths, each family run for --count cases (default 100,000) from
// --first of --seed. Prints every failure with its input, then one line per family; the
// exit status is 1 when any family failed.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "MeasuresCampaign.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 100000;
  varn_test::CampaignOptions options;
  try
  {
    options = varn_test::ParseCampaignOptions(argc, argv, defaults);
  }
  catch (std::invalid_argument const& error)
  {
    std::fprintf(stderr, "%s\nUsage: %s [--seed N] [--count N] [--first N]\n", error.what(), argv[0]);
    return 2;
  }
  using Campaign = MeasuresCampaign::Outcome (*)(varn_test::CampaignOptions const&, std::ostream&);
  Campaign const campaigns[] = {MeasuresCampaign::PolynomialRoots, MeasuresCampaign::Integration1D,
                                MeasuresCampaign::CurveLengths};
  bool failed = false;
  std::printf("seed %llu, %zu cases per family from %zu\n", static_cast<unsigned long long>(options.seed),
              options.count, options.first);
  for (Campaign campaign : campaigns)
  {
    auto const start = std::chrono::steady_clock::now();
    MeasuresCampaign::Outcome const outcome = campaign(options, std::cout);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-18s %8zu cases %6zu failures  worst %.3g of the allowance  %.1f s\n", outcome.family.c_str(),
                outcome.cases, outcome.failures, outcome.worst, seconds);
    failed = failed || outcome.failures > 0;
  }
  return failed ? 1 : 0;
}
