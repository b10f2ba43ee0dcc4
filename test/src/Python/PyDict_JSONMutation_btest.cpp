// Mutation test of the JSON reader: a few hundred inputs made from a committed seed by
// a fixed random sequence (byte changes, deletions, insertions of structural characters,
// copied ranges, cuts and deep runs of brackets). Each must fill the dictionary or raise
// the reader's error, and a refused input leaves the dictionary as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <boost/property_tree/json_parser.hpp>

#include "Python/PyDict.h"

using namespace VARN;

namespace
{

std::string readSeed(const std::string& name)
{
  std::ifstream file(std::string(VARN_PYTHON_TEST_SEEDS) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Mutations drawn from the raw output of a fixed-seed engine (not from the library's
// distributions, whose results differ between standard libraries), so every platform
// sees the same inputs.
class Mutator
{
public:
  explicit Mutator(std::uint32_t seed) : engine_(seed) {}

  std::string mutate(std::string text)
  {
    const int count = 1 + below(4);
    for (int i = 0; i < count; ++i)
      once(text);
    return text;
  }

private:
  int below(std::size_t n) { return n == 0 ? 0 : static_cast<int>(engine_() % n); }

  void once(std::string& text)
  {
    static const std::string structural = "{}[]\",:\\ -+.eE0123456789tfn\n\x80\xff";
    const std::size_t at = below(text.size() + 1);
    switch (below(6))
    {
    case 0: // change one byte
      if (!text.empty())
        text[std::min(at, text.size() - 1)] = below(2) ? structural[below(structural.size())]
                                                       : static_cast<char>(below(256));
      break;
    case 1: // delete a range
      text.erase(at, 1 + below(16));
      break;
    case 2: // insert a structural character
      text.insert(at, 1, structural[below(structural.size())]);
      break;
    case 3: // copy a range elsewhere
    {
      const std::string range = text.substr(below(text.size() + 1), 1 + below(64));
      text.insert(below(text.size() + 1), range);
      break;
    }
    case 4: // cut the text short
      text.resize(at);
      break;
    default: // a run of opened arrays or objects, below or beyond the depth limit
    {
      const int depth = 1 + below(2 * PyDict::maxJSONDepth);
      const std::string open = below(2) ? "[" : "{\"k\":";
      std::string run;
      for (int d = 0; d < depth; ++d)
        run += open;
      text.insert(at, run);
      break;
    }
    }
  }

  std::mt19937 engine_;
};

} // namespace

TEST(PyDictJSONMutation, EveryInputGivesAResultOrTheReadersError)
{
  const std::string seed = readSeed("options.json");
  ASSERT_FALSE(seed.empty()) << "seed file missing";
  {
    PyDict d;
    ASSERT_NO_THROW(d.fromJSON(seed));
  }

  const int inputs = 400;
  const std::string deep = "nested deeper than";
  Mutator mutator(20240607u);
  int filled = 0, refused = 0, refusedDeep = 0;
  for (int i = 0; i < inputs; ++i)
  {
    const std::string json = mutator.mutate(seed);
    PyDict d;
    d["keep"] = 1;
    testing::internal::CaptureStdout();
    std::string error;
    bool other = false;
    try
    {
      d.fromJSON(json);
    }
    catch (const boost::property_tree::json_parser_error& e)
    {
      error = e.what();
    }
    catch (...)
    {
      other = true;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    if (other)
    {
      ADD_FAILURE() << "input " << i << " raised something other than the reader's error";
      continue;
    }
    if (error.empty())
    {
      ++filled;
      EXPECT_EQ(out, "") << "input " << i;
      continue;
    }
    ++refused;
    if (error.find(deep) != std::string::npos)
      ++refusedDeep;
    EXPECT_EQ(error.rfind("<unspecified file>(", 0), 0u) << "input " << i << ": " << error;
    EXPECT_EQ(out, "Failed to parse json string : \n\n" + json + "\n\n") << "input " << i;
    EXPECT_EQ(d.str(), "{'keep': 1}") << "input " << i;
  }
  // The mutations reach both outcomes and the depth limit.
  EXPECT_GT(filled, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(refusedDeep, 0);
  EXPECT_EQ(filled + refused, inputs);
}
