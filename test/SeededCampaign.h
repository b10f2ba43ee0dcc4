// Seeded campaigns: the checks that compare the library's answers with an independent
// reference, and the fuzz tests of the readers and the converter, draw their inputs from a
// seed and run a number of cases. A test case runs a campaign at a fixed seed and a size that
// keeps its program within about a minute; the same campaign runs from a bench program with
// `--seed N` and `--count N` for large runs. Each failure is printed with the seed and the
// index of the case, so that a kept test can replay it (run the campaign at that seed and
// index alone).
//
// Header only; no state. ParseCampaignOptions throws std::invalid_argument naming the
// argument at fault.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace varn_test {

struct CampaignOptions {
  std::uint64_t seed = 1;
  std::size_t count = 100;
  std::size_t first = 0;  // index of the first case (replays one case of a large run)
};

// Reads --seed N, --count N and --first N (also as --seed=N) from a command line; any other
// argument is left for the caller when `rest` is given, and refused otherwise.
inline CampaignOptions ParseCampaignOptions(int argc, char **argv, CampaignOptions defaults,
                                            std::string *rest = nullptr) {
  CampaignOptions options = defaults;
  auto number = [](const std::string &name, const std::string &text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      throw std::invalid_argument(name + " needs a non-negative integer, not \"" + text + "\"");
    try {
      return static_cast<std::uint64_t>(std::stoull(text));
    } catch (const std::out_of_range &) {
      throw std::invalid_argument(name + " is out of range: \"" + text + "\"");
    }
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (name == "--seed" || name == "--count" || name == "--first") {
      if (!inlineValue) {
        if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
        value = argv[++i];
      }
      std::uint64_t n = number(name, value);
      if (name == "--seed") options.seed = n;
      else if (name == "--count") options.count = static_cast<std::size_t>(n);
      else options.first = static_cast<std::size_t>(n);
    } else if (rest) {
      *rest += (rest->empty() ? "" : " ") + arg;
    } else {
      throw std::invalid_argument("unknown argument \"" + arg + "\"");
    }
  }
  return options;
}

// The seed of case `index` of a campaign: cases are independent, so that any one of them
// replays alone (splitmix64 of the campaign seed and the index).
inline std::uint64_t CaseSeed(std::uint64_t campaignSeed, std::size_t index) {
  std::uint64_t z = campaignSeed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace varn_test
