// Error codes and their messages: texts of chosen codes, the "Error = %d" form of codes
// without one, every code of every block, and the message table built once under threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"

using namespace RQ;

namespace
{

// Checks how an Error turns its code into a message, both for codes that have a text and for codes
// that get the formatted number. Message is the short way from an int to that text: the cast lets
// tests pass numbers such as -1 or 5000, and the characters are copied into a std::string before
// the temporary CharString is gone. The tests go from chosen codes to whole blocks, and end with
// threads asking for one message together.
std::string Message(int code)
{
  return Error(static_cast<Error::Value>(code)).ToCharString().ConstData();
}

TEST(Error, ValueSemantics)
{
  Error e;
  EXPECT_EQ(e.ToValue(), Error::No_errors);
  // A default Error equals both No_errors and General_base, so the two names share one value.
  EXPECT_TRUE(e == Error::General_base);
  e = Error::Invalid_entity;
  EXPECT_EQ(e.ToValue(), 2088);
  EXPECT_TRUE(e != Error::No_errors);
  Error const copy = e;
  EXPECT_TRUE(copy == e);
  EXPECT_TRUE(Error::Invalid_entity == copy);
}

TEST(Error, MessagesOfChosenCodes)
{
  struct Case
  {
    Error::Value code;
    char const* message;
  };
  Case const cases[] = {
    {Error::No_errors, "no errors occurred"},
    {Error::Cannot_write_file, "unable to open file for writing"},
    {Error::Math_base, "starting value for math error codes"},
    {Error::No_solution, "no solution found for solvable problem"},
    {Error::Geometry_base, "starting value for Geometry error codes"},
    {Error::Parameter_outofrange, "parameter value out of range"},
    {Error::Strongly_bound, "ParentReference still references this Entity"},
    {Error::Invalid_specification, "invalid Entity definition"},
    {Error::Invalid_event, "definition of Event is invalid"},
    {Error::Tolerance_too_small,
     "tolerance is too small for the specified operation, typically < Tolerance::GetSamePoint()"},
    {Error::Invalid_knot_multiplicity, "knot has invalid multiplicity (>deg in interior or >deg+1 at ends)"},
    {Error::Entity_not_major, "Entity is not major"},
    {Error::Topology_base, "starting value for Topology error codes"},
    {Error::Unable_to_classify, "cannot determine accurate classfication"},
    {Error::Invalid_nonlineardegree, "non-linear degree of MeshElement is invalid"},
    {Error::Mesh_base, "starting value for mesh error codes"},
    {Error::Maxfacespersheet_exceeded, "MeshParameters.maxFacesPerSheet exceeded"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Error(c.code).ToCharString(), CharString(c.message)) << c.code;
  // These two pin codes from inside their blocks, so a change that shifts the numbering shows up
  // here even if names and messages still match.
  EXPECT_EQ(Error::Strongly_bound, 2085);
  EXPECT_EQ(Error::Unable_to_classify, 3096);
}

TEST(Error, CodesWithoutAMessageAreFormatted)
{
  EXPECT_EQ(Message(Error::Invalid_bsptree), "Error = 1029");
  EXPECT_EQ(Message(Error::Unrecoverable_meshedge), "Error = 4116");
  EXPECT_EQ(Message(-1), "Error = -1");
  EXPECT_EQ(Message(5000), "Error = 5000");
}

TEST(Error, EveryCodeOfEveryBlock)
{
  struct Block
  {
    int base, last;
  };
  // Both ends are inclusive. The blocks hold 9 + 6 + 62 + 34 + 21 = 132 codes; the two silent
  // ones, 1029 and 4116, leave the 130 messages expected at the end.
  Block const blocks[] = {{0, 8}, {1024, 1029}, {2048, 2109}, {3072, 3105}, {4096, 4116}};
  int messages = 0;
  for (Block const& block : blocks)
  {
    for (int code = block.base; code <= block.last; ++code)
    {
      std::string const text = Message(code);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      bool const formatted = text.rfind("Error = ", 0) == 0;
      bool const silent = code == Error::Invalid_bsptree || code == Error::Unrecoverable_meshedge;
      EXPECT_EQ(formatted, silent) << code << ": " << text;
      if (!formatted)
      {
        ++messages;
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n') << code;
      }
    }
    // The first code past a block must already be formatted, for example "Error = 9", which proves
    // that last really is the end.
    EXPECT_EQ(Message(block.last + 1), "Error = " + std::to_string(block.last + 1));
  }
  EXPECT_EQ(messages, 130);
  EXPECT_EQ(Message(Error::Geometry_unknown), "unknown Geometry error"); // base + 1 is unknown
}

TEST(Error, TheTableIsBuiltOnceUnderThreads)
{
  int const count = 8;
  // Works as a starting gate: each thread counts down and then yields until the count is zero, so
  // the calls start close together and not in the order of thread creation.
  std::atomic<int> waiting(count);
  // Sized before the threads start, so each one writes its own element and nothing is reallocated;
  // the lambda takes t by value because the loop goes on changing it.
  std::vector<CharString> results(count);
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t)
    threads.emplace_back([&, t]() {
      --waiting;
      while (waiting.load() > 0)
        std::this_thread::yield();
      results[t] = Error(Error::Strongly_bound).ToCharString();
    });
  // Joining comes before any read of results, since only then are the writes of the threads
  // complete and visible.
  for (std::thread& thread : threads)
    thread.join();
  for (CharString const& result : results)
  {
    EXPECT_TRUE(result == "ParentReference still references this Entity");
    // Every result shares the one table's string.
    EXPECT_TRUE(result.IsSharedWith(results[0]));
  }
  EXPECT_TRUE(Error(Error::Strongly_bound).ToCharString().IsSharedWith(results[0]));
}

} // namespace
