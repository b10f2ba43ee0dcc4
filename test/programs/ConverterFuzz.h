// A fuzz campaign of the converter vuskConvert: models of the kernel (a box, a cylinder,
// a sphere and a torus) saved as .kvm, STEP, IGES and BREP files, each case a mutant of
// one of them (a number scaled, negated, made huge, tiny or not a number, digits swapped,
// a line dropped, bytes overwritten), converted over a good file already at the output
// name. A case fails when the converter dies of a signal, runs past its time limit, exits
// 0 with fewer faces in the file than the kernel loads from the mutant, or fails and
// leaves the old file changed. Used by the fuzz test (a fixed seed, a small count) and by
// bench/ConverterFuzz_bench (--seed, --count, --first).
//
// Threads: one campaign at a time per folder. The converter runs as a child process under
// `ulimit -t`; the kernel's load of the mutant (for the face count) runs in a forked child
// too, so that a mutant that crashes the kernel fails the case, not the caller.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SeededCampaign.h"
#include "kelvane/kelvane.h"

namespace converter_fuzz
{

namespace fs = std::filesystem;

struct Stats
{
  std::size_t cases = 0;
  std::size_t converted = 0;     // exit 0
  std::size_t refused = 0;       // exit 1, old file kept
  std::size_t crashes = 0;       // died of a signal
  std::size_t overTime = 0;      // past the limit
  std::size_t facesLost = 0;     // exit 0 with fewer faces than the kernel loads
  std::size_t replaced = 0;      // failed and changed the old file
  std::size_t otherStatus = 0;   // an exit status other than 0 and 1
  double slowest = 0.0;          // seconds of the slowest case
  std::vector<std::string> failures;  // one line per failed case: seed, index, input, what
  std::size_t Failed() const { return crashes + overTime + facesLost + replaced + otherStatus + setupFailed; }
  std::size_t setupFailed = 0;     // 1 when the seed files could not be made
};

inline std::string Read_File(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write_File(fs::path const& path, std::string const& bytes)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Saves the seed models into folder as name.kvm, .step, .igs and .brep; the list of files.
inline std::vector<fs::path> Make_SeedFiles(fs::path const& folder)
{
  kvo context = nullptr;
  std::vector<fs::path> files;
  if (KV_open(&context) != 0)
    return files;
  KV_setOutLevel(context, 0);
  struct Shape
  {
    char const* name;
    int kind;
    std::vector<double> data;
  };
  Shape const shapes[] = {{"box", KV_BOX, {0, 0, 0, 2, 1, 1}},
                          {"cylinder", KV_CYLINDER, {0, 0, 0, 0, 0, 2, 0.5}},
                          {"sphere", KV_SPHERE, {0, 0, 0, 1}},
                          {"torus", KV_TORUS, {0, 0, 0, 0, 0, 1, 2, 0.5}}};
  for (Shape const& shape : shapes)
  {
    kvo body = nullptr, model = nullptr;
    if (KV_makeSolidBody(context, shape.kind, shape.data.data(), &body) != 0)
      continue;
    if (KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &body, nullptr, &model) != 0)
      continue;
    for (char const* extension : {".kvm", ".step", ".igs", ".brep"})
    {
      fs::path const file = folder / (std::string(shape.name) + extension);
      if (KV_saveModel(model, file.c_str()) == 0)
        files.push_back(file);
    }
  }
  KV_close(context);
  return files;
}

// The starts and ends of the numbers in text (runs of digits with their sign, point and
// exponent).
inline std::vector<std::pair<std::size_t, std::size_t>> Numbers_Of(std::string const& text)
{
  std::vector<std::pair<std::size_t, std::size_t>> numbers;
  std::size_t i = 0;
  while (i < text.size())
  {
    char const c = text[i];
    bool const starts = (c >= '0' && c <= '9') || ((c == '-' || c == '.') && i + 1 < text.size() &&
                                                   text[i + 1] >= '0' && text[i + 1] <= '9');
    if (!starts)
    {
      i++;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.' || text[j] == 'e' ||
                               text[j] == 'E' || ((text[j] == '-' || text[j] == '+') && (text[j - 1] == 'e' || text[j - 1] == 'E'))))
      j++;
    numbers.emplace_back(i, j);
    i = j;
  }
  return numbers;
}

// One mutant of the seed file's bytes.
inline std::string Mutate(std::string bytes, bool text, std::mt19937_64& random)
{
  auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % (n > 0 ? n : 1)); };
  char const* const values[] = {"-1e300", "1e300", "nan", "0", "-0", "1e-300", "2147483649", "-2147483649",
                                "3.14159265358979", "1e12", "-1", "7"};
  if (!text)
  {
    // A binary model: eight bytes of a real overwritten, or a single byte changed.
    if (bytes.size() < 16)
      return bytes;
    std::size_t const at = pick(bytes.size() - 8);
    if (random() % 2 == 0)
    {
      double const reals[] = {-1e300, 1e300, 1e12, -1.0, 0.0, 1e-300, 3.5, 1e6};
      double const value = reals[pick(sizeof reals / sizeof reals[0])];
      bytes.replace(at, 8, reinterpret_cast<char const*>(&value), 8);
    }
    else
      bytes[at] = static_cast<char>(random());
    return bytes;
  }
  auto const numbers = Numbers_Of(bytes);
  int const kind = static_cast<int>(random() % 4);
  if (kind == 3 || numbers.empty())
  {
    // A line dropped.
    std::size_t const at = pick(bytes.size());
    std::size_t const start = bytes.rfind('\n', at);
    std::size_t const end = bytes.find('\n', at);
    if (start != std::string::npos && end != std::string::npos && end > start)
      bytes.erase(start, end - start);
    return bytes;
  }
  auto const [start, end] = numbers[pick(numbers.size())];
  std::string const number = bytes.substr(start, end - start);
  std::string replacement;
  if (kind == 0)
    replacement = values[pick(sizeof values / sizeof values[0])];
  else if (kind == 1)
  {
    double const factors[] = {10.0, 0.1, -1.0, 1000.0, 1e-3, 2.0};
    char scaled[64];
    std::snprintf(scaled, sizeof scaled, "%.15g", std::strtod(number.c_str(), nullptr) * factors[pick(6)]);
    replacement = scaled;
  }
  else
  {
    replacement = number;
    if (replacement.size() > 1)
      std::swap(replacement[0], replacement[replacement.size() - 1]);
    else
      replacement = "9";
  }
  bytes.replace(start, end - start, replacement);
  return bytes;
}

// The faces of the solid and sheet bodies the kernel loads from file (-1: no load), found in
// a forked child.
inline long Kernel_Faces(fs::path const& file)
{
  int channel[2];
  if (pipe(channel) != 0)
    return -1;
  pid_t const child = fork();
  if (child == 0)
  {
    close(channel[0]);
    long faces = -1;
    kvo context = nullptr, model = nullptr;
    if (KV_open(&context) == 0)
    {
      KV_setOutLevel(context, 0);
      if (KV_loadModel(context, 0, file.c_str(), &model) == 0)
      {
        faces = 0;
        int n = 0;
        kvo* bodies = nullptr;
        int* senses = nullptr;
        KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &n, &bodies, &senses);
        for (int i = 0; i < n; i++)
        {
          int type = 0;
          if (KV_getTopology(bodies[i], nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr) != 0 ||
              type == KV_WIREBODY || type == KV_FACEBODY)
            continue;
          int count = 0;
          if (KV_getBodyTopos(bodies[i], nullptr, KV_FACE, &count, nullptr) == 0)
            faces += count;
        }
      }
    }
    ssize_t const written = write(channel[1], &faces, sizeof faces);
    _exit(written == sizeof faces ? 0 : 1);
  }
  close(channel[1]);
  long faces = -1;
  if (child < 0 || read(channel[0], &faces, sizeof faces) != sizeof faces)
    faces = -1;
  close(channel[0]);
  if (child > 0)
    waitpid(child, nullptr, 0);
  return faces;
}

// Runs cases [options.first, options.first + options.count) in the folder
// base/converter_campaign, made afresh and filled with the seed files here.
inline Stats Run_Campaign(std::string const& converter, fs::path const& base,
                          varn_test::CampaignOptions const& options, double limitSeconds = 60.0)
{
  Stats stats;
  // A fresh folder of its own in base: the kernel saves no model over an existing file.
  fs::path const folder = base / "converter_campaign";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<fs::path> const seeds = Make_SeedFiles(folder);
  if (seeds.empty())
  {
    stats.setupFailed = 1;
    stats.failures.push_back("no seed file could be made");
    return stats;
  }
  std::string const good = "a good file that a failed conversion must keep\n";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    std::mt19937_64 random(varn_test::CaseSeed(options.seed, index));
    fs::path const& seed = seeds[random() % seeds.size()];
    std::string const extension = seed.extension().string();
    fs::path const mutant = folder / ("mutant" + extension);
    Write_File(mutant, Mutate(Read_File(seed), extension != ".kvm", random));
    fs::path const out = folder / "out.a.vusk";
    Write_File(out, good);
    // A sanitized converter's report ends it with status 77, which no refusal gives (the
    // sanitizers' own exit status is 1, a refusal's); an unsanitized one ignores the options.
    std::string const command = "cd '" + folder.string() + "' && ulimit -t " +
                                std::to_string(static_cast<int>(limitSeconds)) +
                                " && ASAN_OPTIONS=\"$ASAN_OPTIONS:exitcode=77\" UBSAN_OPTIONS=\"$UBSAN_OPTIONS:exitcode=77\" '" +
                                converter + "' -a " +
                                mutant.filename().string() + " " + out.filename().string() + " > log.txt 2>&1";
    auto const start = std::chrono::steady_clock::now();
    int const wait = std::system(command.c_str());
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stats.cases++;
    stats.slowest = std::max(stats.slowest, seconds);
    std::string const where = "seed " + std::to_string(options.seed) + " case " + std::to_string(index) + " (" +
                              seed.filename().string() + "): ";
    int const status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    // The shell reports a child killed by a signal as 128 plus the signal.
    if (status < 0 || status > 128)
    {
      bool const cpuLimit = status == 128 + SIGXCPU || status == 128 + SIGKILL;
      (cpuLimit ? stats.overTime : stats.crashes)++;
      stats.failures.push_back(where + (cpuLimit ? "past the time limit" : "died of signal " + std::to_string(status - 128)));
      continue;
    }
    if (seconds > limitSeconds)
    {
      stats.overTime++;
      stats.failures.push_back(where + "ran " + std::to_string(seconds) + " s");
    }
    if (status == 0)
    {
      stats.converted++;
      std::string const written = Read_File(out);
      long faces = 0;
      for (std::size_t at = written.find("<CurvedFace"); at != std::string::npos; at = written.find("<CurvedFace", at + 1))
        faces++;
      long const loaded = Kernel_Faces(mutant);
      if (faces < loaded)
      {
        stats.facesLost++;
        stats.failures.push_back(where + "exit 0 with " + std::to_string(faces) + " of " + std::to_string(loaded) +
                                 " faces");
      }
    }
    else if (status == 1)
    {
      stats.refused++;
      if (Read_File(out) != good)
      {
        stats.replaced++;
        stats.failures.push_back(where + "failed and replaced the old file");
      }
    }
    else
    {
      stats.otherStatus++;
      stats.failures.push_back(where + (status == 77 ? "a sanitizer report" : "exit status " + std::to_string(status)));
    }
  }
  return stats;
}

} // namespace converter_fuzz
