// The kernel status texts and the messages of the kernel and attribute exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::endsWith;

namespace
{

// A row pairs a status with the last line its exception message must have.
struct StatusCase { int status; const char* text; };

// The rows run through 1 and -1 to -31, then try 0, -32 and 7, which have no text of their own and
// must fall back to the one that shows the number. The texts are compared character by character,
// so a change of wording in the exception has to be made here too.
const StatusCase statusCases[] = {
  {1, "Kelvane: Outside"},
  {-1, "Kelvane: Not found"},
  {-2, "Kelvane: Null object"},
  {-3, "Kelvane: Not an object"},
  {-4, "Kelvane: Malloc error"},
  {-5, "Kelvane: Index error"},
  {-6, "Kelvane: No name"},
  {-7, "Kelvane: No data"},
  {-8, "Kelvane: Mixed connection"},
  {-9, "Kelvane: Not connected"},
  {-10, "Kelvane: Not transformed"},
  {-11, "Kelvane: Reference Object Error (you really should never see this one.)"},
  {-12, "Kelvane: Not a topology"},
  {-13, "Kelvane: Empty. A deleted kvo was used in an Kelvane call."},
  {-14, "Kelvane: Not tessilated"},
  {-15, "Kelvane: Not a geometry"},
  {-16, "Kelvane: Range error"},
  {-17, "Kelvane: No load"},
  {-18, "Kelvane: Not a model"},
  {-19, "Kelvane: Write error"},
  {-20, "Kelvane: Not a body"},
  {-21, "Kelvane: Geometry error"},
  {-22, "Kelvane: Topology error"},
  {-23, "Kelvane: Construction Error"},
  {-24, "Kelvane: Degenerate"},
  {-25, "Kelvane: Not orthogonal"},
  {-26, "Kelvane: Bad scale"},
  {-27, "Kelvane: geometry core segmentation fault"},
  {-28, "Kelvane: Topological connection"},
  {-29, "Kelvane: Attribute error"},
  {-30, "Kelvane: File exists"},
  {-31, "Kelvane: Tessellation state error"},
  {0, "Kelvane: Unkown Error Status: 0"},
  {-32, "Kelvane: Unkown Error Status: -32"},
  {7, "Kelvane: Unkown Error Status: 7"},
};

TEST(KelvaneException, StatusTextTable)
{
  for (const StatusCase& c : statusCases)
  {
    const KelvaneException e(c.status);
    // Only the end of the message is compared, so text ahead of "Kelvane Error" does not matter.
    EXPECT_PRED2(endsWith, e.message(), std::string("Kelvane Error\n") + c.text) << c.status;
    // The number is kept as given even when no text belongs to it, so callers can still branch on
    // it.
    EXPECT_EQ(e.status(), c.status);
  }
}

TEST(KelvaneException, DuringAppendsContextsInOrderAndSurvivesRethrow)
{
  try
  {
    try
    {
      VARN_THROW(KelvaneException(-29));
    }
    catch (KelvaneException& e)
    {
      // The handler catches by reference, so during() changes the exception in flight, and the
      // bare throw passes on that same object. Catching by value would add "first" to a local copy
      // and lose it on the rethrow.
      e.during("first");
      throw;
    }
  }
  catch (KelvaneException& e)
  {
    e.during("second");
    // Each context is added after an empty line in the order of the calls, so the innermost
    // handler's text comes first.
    EXPECT_PRED2(endsWith, e.message(), "Kelvane Error\nKelvane: Attribute error\n\nfirst\n\nsecond");
    // The return skips the FAIL below, which is reached only if no exception arrived here.
    return;
  }
  FAIL() << "not caught";
}

TEST(KelvaneException, CaughtAsFrameworkAndStandardException)
{
  // Handlers that know only the framework's base class or std::exception must also catch the
  // kernel exceptions, which needs public inheritance all the way up.
  EXPECT_THROW(VARN_THROW(KelvaneException(-1)), VARNException);
  EXPECT_THROW(VARN_THROW(KelvaneException(-1)), std::exception);
  EXPECT_THROW(VARN_THROW(KelvaneAttributeException("a", 1, 1)), VARNException);
}

TEST(KelvaneAttributeException, TypeNames)
{
  // The names come with their quotes, as they appear in the messages. The known types are not
  // contiguous: 3 and 12 have names while 4, like 0 and -1, gives 'unknown'.
  const std::vector<std::pair<int, const char*>> cases = {
    {1, "'int'"}, {2, "'real'"}, {3, "'string'"}, {12, "'csystem'"}, {13, "'pointer'"},
    {0, "'unknown'"}, {4, "'unknown'"}, {-1, "'unknown'"}};
  for (const auto& c : cases)
    EXPECT_EQ(KelvaneAttributeException::attrstr(c.first), c.second) << c.first;
}

TEST(KelvaneAttributeException, NotFoundTexts)
{
  struct Case { KelvaneAttributeException e; const char* message; };
  // The arguments are the name or index, the expected type and the expected length. A positive
  // length is written out, as in "array of length 3"; 0 and -1 both mean any length and leave that
  // part away. An integer as first argument selects the index wording.
  const Case cases[] = {
    {KelvaneAttributeException("Wake", 1, 1),
     "Kelvane Error\n\nCould not find attribute : Wake\n\nExpected 'int' array of length 1"},
    {KelvaneAttributeException("Wake", 1, 3),
     "Kelvane Error\n\nCould not find attribute : Wake\n\nExpected 'int' array of length 3"},
    {KelvaneAttributeException("Wake", 2, 0),
     "Kelvane Error\n\nCould not find attribute : Wake\n\nExpected array of 'real'"},
    {KelvaneAttributeException("Wake", 3, -1),
     "Kelvane Error\n\nCould not find attribute : Wake\n\nExpected array of 'string'"},
    {KelvaneAttributeException(4, 2, -1),
     "Kelvane Error\n\nCould not find attribute with index 4\n\nExpected array of 'real'"},
  };
  // The whole message is compared here, not just its end, so nothing may stand before "Kelvane
  // Error".
  for (const Case& c : cases)
    EXPECT_EQ(c.e.message(), c.message);
}

TEST(KelvaneAttributeException, MismatchTexts)
{
  const double reals[2] = {1, 2};
  const int ints[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct Case { KelvaneAttributeException e; const char* message; };
  // After the name come the type and length that were found, three data pointers for integers,
  // reals and text, and last the type and length that were expected. So 2, 2 with reals and then
  // 1, 1 reads as two reals found where one integer was expected. Only the pointer matching the
  // found type is filled. A type without a printable form writes 'unknown' once per entry, twice
  // for length 2, and a length of 0 ends the message after the empty line, even with all pointers
  // null.
  const Case cases[] = {
    // The Trefftz example: two reals where one integer was expected.
    {KelvaneAttributeException("Trefftz", 2, 2, nullptr, reals, nullptr, 1, 1),
     "Kelvane Error\n\nExpected attribute 'Trefftz' of type 'int' and length 1.\n\n"
     "Found attribute of type 'real' and length 2 with data:\n\n1.000000, 2.000000"},
    // Twelve integers: the line breaks after the eleventh value's separator.
    {KelvaneAttributeException("BCs", 1, 12, ints, nullptr, nullptr, 2, -1),
     "Kelvane Error\n\nExpected attribute 'BCs' of type 'real'.\n\n"
     "Found attribute of type 'int' and length 12 with data:\n\n"
     "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, \n11"},
    {KelvaneAttributeException("Name", 3, 5, nullptr, nullptr, "hello", 1, 0),
     "Kelvane Error\n\nExpected attribute 'Name' of type 'int'.\n\n"
     "Found attribute of type 'string' and length 5 with data:\n\nhello"},
    {KelvaneAttributeException("Frame", 12, 2, nullptr, reals, nullptr, 2, 9),
     "Kelvane Error\n\nExpected attribute 'Frame' of type 'real' and length 9.\n\n"
     "Found attribute of type 'csystem' and length 2 with data:\n\n'unknown', 'unknown'"},
    {KelvaneAttributeException(3, "Trefftz", 2, 2, nullptr, reals, nullptr, 1, 1),
     "Kelvane Error\n\nExpected attribute index 3 with name 'Trefftz' of type 'int' and length 1.\n\n"
     "Found attribute of type 'real' and length 2 with data:\n\n1.000000, 2.000000"},
    {KelvaneAttributeException("Empty", 1, 0, nullptr, nullptr, nullptr, 2, 1),
     "Kelvane Error\n\nExpected attribute 'Empty' of type 'real' and length 1.\n\n"
     "Found attribute of type 'int' and length 0 with data:\n\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.e.message(), c.message);
}

} // namespace
