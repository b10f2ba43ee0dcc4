// The reference checks of the measures at any size: polynomial roots, the one-variable
// integrator, curve lengths, the mass properties, spline lengths, parameters from length,
// the two-variable integrator and the mass properties of imported boxes, each family run
// for --count cases (default 100,000) from --first of --seed; --family NAME runs one
// family alone (names: roots, integration1d, lengths, mass, splinelengths, parameters,
// integration2d, imported). Prints every failure with its input, then one line per
// family; the exit status is 1 when any family failed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "MeasuresCampaign.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 100000;
  varn_test::CampaignOptions options;
  std::string family;
  try
  {
    std::string rest;
    options = varn_test::ParseCampaignOptions(argc, argv, defaults, &rest);
    if (rest.rfind("--family ", 0) == 0 && rest.find(' ', 9) == std::string::npos)
      family = rest.substr(9);
    else if (rest.rfind("--family=", 0) == 0 && rest.find(' ') == std::string::npos)
      family = rest.substr(9);
    else if (!rest.empty())
      throw std::invalid_argument("unknown argument \"" + rest + "\"");
  }
  catch (std::invalid_argument const& error)
  {
    std::fprintf(stderr, "%s\nUsage: %s [--seed N] [--count N] [--first N] [--family roots|integration1d|lengths|mass|splinelengths|parameters|integration2d|imported]\n",
                 error.what(), argv[0]);
    return 2;
  }
  using Campaign = MeasuresCampaign::Outcome (*)(varn_test::CampaignOptions const&, std::ostream&);
  struct Family
  {
    char const* name;
    Campaign run;
  } const families[] = {{"roots", MeasuresCampaign::PolynomialRoots},
                        {"integration1d", MeasuresCampaign::Integration1D},
                        {"lengths", MeasuresCampaign::CurveLengths},
                        {"mass", MeasuresCampaign::MassPropertiesFamily},
                        {"splinelengths", MeasuresCampaign::SplineLengths},
                        {"parameters", MeasuresCampaign::ParametersFromLength},
                        {"integration2d", MeasuresCampaign::Integration2DFamily},
                        {"imported", MeasuresCampaign::ImportedMassFamily}};
  bool known = family.empty();
  for (Family const& f : families)
    known = known || family == f.name;
  if (!known)
  {
    std::fprintf(stderr, "unknown family \"%s\"\n", family.c_str());
    return 2;
  }
  bool failed = false;
  std::printf("seed %llu, %zu cases per family from %zu\n", static_cast<unsigned long long>(options.seed),
              options.count, options.first);
  for (Family const& f : families)
  {
    if (!family.empty() && family != f.name)
      continue;
    auto const start = std::chrono::steady_clock::now();
    MeasuresCampaign::Outcome const outcome = f.run(options, std::cout);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-18s %8zu cases %6zu failures  worst %.3g of the allowance  %zu refused (%zu of them within "
                "the allowance)  %.1f s\n",
                outcome.family.c_str(), outcome.cases, outcome.failures, outcome.worst, outcome.refused,
                outcome.refusedWithin, seconds);
    std::fflush(stdout);
    failed = failed || outcome.failures > 0;
  }
  return failed ? 1 : 0;
}
