// NativeFileFuzz_bench: the fuzz campaign of the native files of every model kind at any
// seed and size. For each kind (curved, mesh, compressed mesh; or the one `--kind` names)
// it reads `--count` mutants of the kind's written files (XML and binary, byte- and
// record-level mutations; see test/rq_lite/cmesh/NativeFileKinds.h) from case `--first`
// on, each from its own case seed of `--seed`, deletes what each read left, and prints one
// line per kind: the mutants, how many were refused, how many read (and the accepted
// findings of their checks), the faults, and the seconds taken; then each fault, with the
// index that replays it (`--first N --count 1`). A crash or a hang stops the program,
// which is the point of running it under the sanitizers. Exit status 1 when a fault was
// found.
//
//   NativeFileFuzz_bench --seed 8127 --count 20000 [--kind curved|mesh|compressed]
//   NativeFileFuzz_bench --seed 8127 --first 1066 --kind mesh --dump mutant.xml
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "SeededCampaign.h"
#include "rq_lite/cmesh/NativeFileKinds.h"

int main(int argc, char** argv)
{
  std::string rest;
  varn_test::CampaignOptions options;
  try
  {
    options = varn_test::ParseCampaignOptions(argc, argv, varn_test::CampaignOptions{}, &rest);
  }
  catch (std::invalid_argument const& error)
  {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  // --kind NAME, and --dump PATH: the mutant of case --first written to PATH and the file
// it was made from to PATH.original, no read.
  std::string only;
  std::string dump;
  for (std::size_t at = 0; at < rest.size();)
  {
    std::size_t const space = rest.find(' ', at);
    std::size_t const next = space == std::string::npos ? rest.size() : rest.find(' ', space + 1);
    std::string const name = rest.substr(at, space == std::string::npos ? std::string::npos : space - at);
    std::string const value =
      space == std::string::npos ? std::string() : rest.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
    if ((name != "--kind" && name != "--dump") || value.empty())
    {
      std::fprintf(stderr, "unknown argument \"%s\"\n", rest.c_str());
      return 2;
    }
    (name == "--kind" ? only : dump) = value;
    at = next == std::string::npos ? rest.size() : next + 1;
  }
  int faults = 0;
  struct Named
  {
    RQTest::ModelKind kind;
    char const* name;
  };
  for (Named const& named : {Named{RQTest::ModelKind::Curved, "curved"}, Named{RQTest::ModelKind::Mesh, "mesh"},
                             Named{RQTest::ModelKind::CompressedMesh, "compressed"}})
  {
    if (!only.empty() && only != named.name)
      continue;
    if (!dump.empty())
    {
      RQTest::FuzzMutant const mutant =
        RQTest::Make_Mutant(named.kind, varn_test::CaseSeed(options.seed + static_cast<std::uint64_t>(named.kind), options.first));
      RQTest::WrittenKind const& written = RQTest::Written(named.kind);
      std::string const& original = mutant.ascii ? written.xml : written.binary;
      for (auto const& [path, bytes] : {std::pair<std::string, std::string const*>{dump, &mutant.bytes},
                                        std::pair<std::string, std::string const*>{dump + ".original", &original}})
        if (std::FILE* const file = std::fopen(path.c_str(), "wb"))
        {
          std::fwrite(bytes->data(), 1, bytes->size(), file);
          std::fclose(file);
        }
      std::printf("%s mutant %zu: %s, %s, deleted %s\n", named.name, options.first, mutant.ascii ? "XML" : "binary",
                  mutant.records ? "records" : "bytes", mutant.reverse ? "in reverse" : "in record order");
      continue;
    }
    RQTest::FuzzCounts counts;
    auto const start = std::chrono::steady_clock::now();
    for (std::size_t i = options.first; i < options.first + options.count; i++)
      RQTest::Run_FuzzCase(named.kind,
                           varn_test::CaseSeed(options.seed + static_cast<std::uint64_t>(named.kind), i), i,
                           &counts);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: seed %llu, %zu mutants, %zu refused, %zu read (%zu accepted findings), %zu faults, %.1f s\n",
                named.name, static_cast<unsigned long long>(options.seed), counts.mutants, counts.refused,
                counts.read, counts.acceptedFindings, counts.faults.size(), seconds);
    for (std::string const& fault : counts.faults)
      std::printf("  %s\n", fault.c_str());
    std::fflush(stdout);
    faults += static_cast<int>(counts.faults.size());
  }
  return faults ? 1 : 0;
}
