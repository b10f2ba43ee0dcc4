// Seeded mutation tests of the model readers.  For the layer's own format and for the STEP,
// IGES and BREP imports, a few hundred malformed files are made from the committed seed
// file with a fixed generator seed (bits flipped, bytes set, the file cut short, a letter of
// a word changed, a number replaced, a line dropped or doubled).  Each must load or be
// refused with one of KV_loadModel's failure statuses, a foreign one in at most two reader
// children (the second after the first stalled), within the reader's time limit (lowered
// here, to a few times the seed's own read), and this process must live through all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "KVFileSeeds.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"

namespace
{

using kvtest::bodiesOf;
using kvtest::bodyTopos;

// Makes mutants from raw mt19937 draws: the engine's sequence is the same in every standard
// library, the distributions of <random> are not.
class Mutator
{
public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  // A mutant of the seed; what names the change.
  std::string mutate(const std::string& seed, std::string& what)
  {
    using Change = void (Mutator::*)(std::string&);
    static const struct
    {
      const char* name;
      Change change;
    } changes[] = {{"bits flipped", &Mutator::flipBits},     {"bytes set", &Mutator::setBytes},
                   {"cut short", &Mutator::cut},             {"letter changed", &Mutator::changeLetter},
                   {"number replaced", &Mutator::replaceNumber}, {"line dropped", &Mutator::dropLine},
                   {"line doubled", &Mutator::doubleLine}};
    std::string d = seed;
    const auto& c = changes[below(sizeof(changes) / sizeof(changes[0]))];
    (this->*c.change)(d);
    what = c.name;
    return d;
  }

private:
  size_t below(size_t n) { return n == 0 ? 0 : rng_() % n; }

  void flipBits(std::string& d)
  {
    for (size_t k = 1 + below(4); k > 0; k--) d[below(d.size())] ^= static_cast<char>(1 << below(8));
  }

  void setBytes(std::string& d)
  {
    static const char values[] = {'\0', '\xff', '\x7f', '\x80', '-', '9', ' ', '\n'};
    for (size_t k = 1 + below(3); k > 0; k--) d[below(d.size())] = values[below(sizeof(values))];
  }

  void cut(std::string& d) { d.resize(below(d.size())); }

  // A letter of a word of two letters or more (a shape tag, an entity or section name).
  void changeLetter(std::string& d)
  {
    std::vector<size_t> words;
    for (size_t i = 0; i + 1 < d.size(); i++)
      if (std::isalpha(static_cast<unsigned char>(d[i])) && std::isalpha(static_cast<unsigned char>(d[i + 1])) &&
          (i == 0 || !std::isalpha(static_cast<unsigned char>(d[i - 1]))))
        words.push_back(i);
    if (words.empty()) return flipBits(d);
    size_t at = words[below(words.size())];
    size_t end = at;
    while (end < d.size() && std::isalpha(static_cast<unsigned char>(d[end]))) end++;
    size_t i = at + below(end - at);
    char base = std::isupper(static_cast<unsigned char>(d[i])) ? 'A' : 'a';
    d[i] = static_cast<char>(base + below(26));
  }

  // A number (an integer, a real, a count or a size) replaced by one of the values that
  // readers get wrong.
  void replaceNumber(std::string& d)
  {
    static const char* const values[] = {"0",   "-1",         "1",          "7",    "65535", "2147483647", "-2147483648",
                                         "4294967296",  "99999999999999999999", "1e308", "-1e-308", "nan", "inf", "1.5", ""};
    std::vector<std::pair<size_t, size_t>> numbers;
    for (size_t i = 0; i < d.size();)
    {
      if (!std::isdigit(static_cast<unsigned char>(d[i])))
      {
        i++;
        continue;
      }
      size_t start = i > 0 && (d[i - 1] == '-' || d[i - 1] == '+') ? i - 1 : i;
      while (i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '.' || d[i] == 'e' ||
                              d[i] == 'E' || ((d[i] == '-' || d[i] == '+') && (d[i - 1] == 'e' || d[i - 1] == 'E'))))
        i++;
      numbers.emplace_back(start, i - start);
    }
    if (numbers.empty()) return flipBits(d);
    auto n = numbers[below(numbers.size())];
    d.replace(n.first, n.second, values[below(sizeof(values) / sizeof(values[0]))]);
  }

  std::vector<size_t> lineStarts(const std::string& d)
  {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i + 1 < d.size(); i++)
      if (d[i] == '\n') starts.push_back(i + 1);
    return starts;
  }

  void dropLine(std::string& d)
  {
    std::vector<size_t> starts = lineStarts(d);
    size_t at = starts[below(starts.size())];
    size_t end = d.find('\n', at);
    d.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }

  void doubleLine(std::string& d)
  {
    std::vector<size_t> starts = lineStarts(d);
    size_t at = starts[below(starts.size())];
    size_t end = d.find('\n', at);
    d.insert(at, d.substr(at, end == std::string::npos ? std::string::npos : end - at + 1));
  }

  std::mt19937 rng_;
};

struct Format
{
  const char* seed;       // seed file name, whose extension the mutants keep
  int mutants;
  std::uint32_t prngSeed;
  bool foreign;           // read in a child process, within the time limit
};

void PrintTo(const Format& f, std::ostream* os)
{
  *os << f.seed;
}

std::string extensionOf(const std::string& name)
{
  return name.substr(name.rfind('.'));
}

class KVFilesMutation : public kvtest::ContextTest, public ::testing::WithParamInterface<Format>
{
};

// The reader time limit of the mutants, in seconds: a mutant that makes a reader loop costs
// this much.  It is three times what the seed takes to load, and half a second at least: a
// mutant that reads as the seed does must not run into it, in a sanitized build either,
// where a foreign file takes some ten times longer (every allocation records its stack), the
// whole call within the limit.
double mutantTimeLimit(double seedSeconds) { return std::max(0.5, 3.0 * seedSeconds); }

// The mutants a format runs: a quarter of the foreign ones under the address sanitizer,
// which keeps the test within its time there.
int mutantCount(const Format& f) { return kvtest::addressSanitizer && f.foreign ? f.mutants / 4 : f.mutants; }

TEST_P(KVFilesMutation, EveryMutantLoadsOrIsRefused)
{
  const Format& f = GetParam();
  std::string seed = kvtest::readBytes(kvtest::seedPath(f.seed));
  ASSERT_FALSE(seed.empty()) << f.seed;
  kvo m = nullptr;
  auto seedStart = std::chrono::steady_clock::now();
  ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, kvtest::seedPath(f.seed).c_str(), &m)) << f.seed;
  const double seedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStart).count();
  KV_deleteObject(m);

  kvtest::ReadTimeLimit limit(std::to_string(mutantTimeLimit(seedSeconds)).c_str());
  Mutator mutator(f.prngSeed);
  std::string path;
  int loaded = 0, refused = 0, faults = 0;
  for (int i = 0; i < mutantCount(f); i++)
  {
    std::string what;
    std::string mutant = mutator.mutate(seed, what);
    path = kvtest::writeTemp(std::string("mutant") + extensionOf(f.seed), mutant);
    m = nullptr;
    const int forks = kvtest::forksSoFar();
    int status = KV_loadModel(context, 0, path.c_str(), &m);
    const int reads = kvtest::forksSoFar() - forks;
    std::string where = std::string(f.seed) + " mutant " + std::to_string(i) + " (" + what + ")";
    if (status == KV_SUCCESS)
    {
      loaded++;
      int oclass = -1, mtype = -1;
      kvo top = nullptr, prev = nullptr, next = nullptr;
      EXPECT_EQ(KV_SUCCESS, KV_getInfo(m, &oclass, &mtype, &top, &prev, &next)) << where;
      EXPECT_EQ(KV_MODEL, oclass) << where;
      KV_deleteObject(m);
    }
    else
    {
      EXPECT_TRUE(kvtest::loadRefusal(status)) << where << ": status " << status;
      EXPECT_EQ(nullptr, m) << where;
      (status == KV_OCSEGFLT ? faults : refused)++;
    }
    // A foreign file is read in a child, tried once more when the child stalled, and no
    // more; the layer's own format is read in this process.
    if (f.foreign)
    {
      EXPECT_GE(reads, 1) << where;
      EXPECT_LE(reads, 2) << where;
    }
    else
      EXPECT_EQ(reads, 0) << where;
  }
  std::remove(path.c_str());
  RecordProperty("loaded", loaded);
  RecordProperty("refused", refused);
  RecordProperty("faults", faults);
  // The changes reach what the reader checks, and leave some files readable.
  EXPECT_GT(refused + faults, 0) << f.seed;
  EXPECT_GT(loaded, 0) << f.seed;
}

INSTANTIATE_TEST_SUITE_P(Readers, KVFilesMutation,
                         ::testing::Values(Format{"seed.kvm", 400, 20240611u, false},
                                           Format{"seed.step", 200, 20240612u, true},
                                           Format{"seed.igs", 200, 20240613u, true},
                                           Format{"seed.brep", 250, 20240614u, true}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           return extensionOf(info.param.seed).substr(1);
                         });

// The seeds hold the model they were written from: the bodies, their entities and, in the
// layer's own format, the attributes.
class KVFilesSeeds : public kvtest::ContextTest
{
};

TEST_F(KVFilesSeeds, SeedsHoldTheirModel)
{
  std::vector<kvo> made = bodiesOf(kvtest::seedModel(context));
  for (const char* name : {"seed.kvm", "seed.step", "seed.brep", "seed.igs"})
  {
    kvo m = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, kvtest::seedPath(name).c_str(), &m)) << name;
    std::vector<kvo> bodies = bodiesOf(m);
    bool iges = std::string(name) == "seed.igs";  // IGES gives faces, not solids
    if (!iges)
    {
      ASSERT_EQ(made.size(), bodies.size()) << name;
    }
    for (int oclass : {KV_NODE, KV_EDGE, KV_FACE})
    {
      size_t want = 0, got = 0;
      for (kvo b : made) want += bodyTopos(b, oclass).size();
      for (kvo b : bodies) got += bodyTopos(b, oclass).size();
      if (!iges || oclass == KV_FACE)
      {
        EXPECT_EQ(want, got) << name << " class " << oclass;
      }
    }
  }
  kvo m = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, kvtest::seedPath("seed.kvm").c_str(), &m));
  int type = 0, len = 0;
  const char* str = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(m, "units", &type, &len, nullptr, nullptr, &str));
  EXPECT_EQ("mm", std::string(str, len));
  const double* reals = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(bodiesOf(m)[0], "frame", &type, &len, nullptr, &reals, nullptr));
  EXPECT_EQ(KV_ATTRCSYS, type);
  EXPECT_EQ(9, len);
  const int* ints = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(bodyTopos(bodiesOf(m)[1], KV_EDGE)[0], "ids", &type, &len, &ints, nullptr, nullptr));
  EXPECT_EQ(3, len);
}

// Writes the seed files into the source folder again (run on its own, with
// --gtest_also_run_disabled_tests --gtest_filter=KVFilesSeeds.DISABLED_WriteSeeds).
TEST_F(KVFilesSeeds, DISABLED_WriteSeeds)
{
  kvo m = kvtest::seedModel(context);
  for (const char* name : {"seed.kvm", "seed.step", "seed.igs", "seed.brep"})
  {
    std::string path = kvtest::seedPath(name);
    std::remove(path.c_str());
    EXPECT_EQ(KV_SUCCESS, KV_saveModel(m, path.c_str())) << path;
  }
}

}  // namespace
