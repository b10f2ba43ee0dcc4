// The reference check of the geometry queries at bench size: every family (or those named)
// at --seed (default 1) with --count cases each (default 100,000), every failure printed
// with its input, then one line per family (and one per reason for its skipped cases, where
// the family gives them). Exit status 1 when any case failed.
//   QueriesReference_bench [--seed N] [--count N] [--first N] [family ...]
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QueriesReference.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 100000;
  std::string rest;
  varn_test::CampaignOptions options;
  try
  {
    options = varn_test::ParseCampaignOptions(argc, argv, defaults, &rest);
  }
  catch (std::invalid_argument const& e)
  {
    std::cerr << e.what() << "\n";
    return 2;
  }
  std::vector<std::string> families;
  std::istringstream names(rest);
  for (std::string name; names >> name;)
    families.push_back(name);
  if (families.empty())
    families = RQTest::QueriesReference::Families();
  bool failed = false;
  std::vector<std::string> lines;
  for (std::string const& family : families)
  {
    auto const start = std::chrono::steady_clock::now();
    RQTest::QueriesReference::FamilyResult result;
    try
    {
      result = RQTest::QueriesReference::Run(family, options, &std::cout);
    }
    catch (std::invalid_argument const& e)
    {
      std::cerr << e.what() << "\n";
      return 2;
    }
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[256];
    std::snprintf(line, sizeof line, "%-17s seed %llu: %zu cases, %zu skipped, %zu failed, worst %.3g, %.1f s",
                  family.c_str(), static_cast<unsigned long long>(options.seed), result.cases, result.skipped,
                  result.failures, result.worst, seconds);
    std::cout << line << std::endl;
    lines.push_back(line);
    for (auto const& [why, count] : result.skippedBy)
    {
      std::snprintf(line, sizeof line, "  %-15s skipped %zu: %s", family.c_str(), count, why.c_str());
      lines.push_back(line);
    }
    failed = failed || result.failures > 0;
  }
  std::cout << "summary:\n";
  for (std::string const& line : lines)
    std::cout << "  " << line << "\n";
  return failed ? 1 : 0;
}
