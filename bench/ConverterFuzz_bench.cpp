// Runs the converter's fuzz campaign (test/programs/ConverterFuzz.h) at a chosen seed and
// size: ConverterFuzz_bench [--seed N] [--count N] [--first N] [--limit SECONDS]
// [--converter PATH] (another build of vuskConvert, a sanitized one, say). The files go to
// a folder of the system's temporary folder, removed at the end.
// Prints every failed case (seed and index, to replay with --first and --count 1) and the
// figures: cases, converted, refused, crashes, runs past the limit, exits 0 with faces
// lost, replaced files, other exit statuses, the slowest case. Exit status 1 when any case
// failed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "programs/ConverterFuzz.h"

int main(int argc, char** argv)
{
  varn_test::CampaignOptions defaults;
  defaults.count = 500;
  std::string rest;
  varn_test::CampaignOptions options;
  try
  {
    options = varn_test::ParseCampaignOptions(argc, argv, defaults, &rest);
  }
  catch (std::invalid_argument const& error)
  {
    std::fprintf(stderr, "ConverterFuzz_bench: %s\n", error.what());
    return 2;
  }
  double limit = 60.0;
  std::string converter = VUSK_CONVERT;
  std::filesystem::path const folder =
    std::filesystem::temp_directory_path() / ("converter_fuzz_" + std::to_string(options.seed) + "_" + std::to_string(getpid()));
  for (std::size_t at = 0; at < rest.size();)
  {
    std::size_t const end = rest.find(' ', at);
    std::string const word = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? rest.size() : end + 1;
    std::size_t const next = rest.find(' ', at);
    std::string const value = at < rest.size() ? rest.substr(at, next == std::string::npos ? std::string::npos : next - at) : "";
    if ((word == "--limit" || word == "--converter") && !value.empty())
    {
      if (word == "--limit")
        limit = std::atof(value.c_str());
      else
        converter = value;
      at = next == std::string::npos ? rest.size() : next + 1;
      continue;
    }
    std::fprintf(stderr, "ConverterFuzz_bench: unknown argument \"%s\"\n", word.c_str());
    return 2;
  }
  if (!(limit > 0.0))
  {
    std::fprintf(stderr, "ConverterFuzz_bench: --limit needs a positive number of seconds\n");
    return 2;
  }
  // In chunks, with a line of progress after each.
  converter_fuzz::Stats stats;
  constexpr std::size_t chunk = 250;
  for (std::size_t done = 0; done < options.count; done += chunk)
  {
    varn_test::CampaignOptions part = options;
    part.first = options.first + done;
    part.count = std::min(chunk, options.count - done);
    converter_fuzz::Stats const s = converter_fuzz::Run_Campaign(converter, folder, part, limit);
    stats.cases += s.cases;
    stats.converted += s.converted;
    stats.refused += s.refused;
    stats.crashes += s.crashes;
    stats.overTime += s.overTime;
    stats.facesLost += s.facesLost;
    stats.replaced += s.replaced;
    stats.otherStatus += s.otherStatus;
    stats.setupFailed += s.setupFailed;
    stats.slowest = std::max(stats.slowest, s.slowest);
    stats.failures.insert(stats.failures.end(), s.failures.begin(), s.failures.end());
    std::fprintf(stderr, "ConverterFuzz_bench: %zu of %zu cases, %zu failed\n", stats.cases, options.count,
                 stats.Failed());
  }
  for (std::string const& failure : stats.failures)
    std::printf("FAILED %s\n", failure.c_str());
  std::printf("seed %llu, cases %zu from %zu: converted %zu, refused %zu; crashes %zu, past %g s %zu, exit 0 with "
              "faces lost %zu, replaced files %zu, other statuses %zu; slowest case %.2f s\n",
              static_cast<unsigned long long>(options.seed), stats.cases, options.first, stats.converted,
              stats.refused, stats.crashes, limit, stats.overTime, stats.facesLost, stats.replaced, stats.otherStatus,
              stats.slowest);
  std::filesystem::remove_all(folder);
  return stats.Failed() == 0 ? 0 : 1;
}
