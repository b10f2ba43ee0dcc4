// Formatted output: the records of format texts applied to items, byte for byte, field
// overflow, leading zeros, reversion, formats without items, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Format.h"
#include "fortran_rt/RuntimeErrors.h"

using namespace fortran_rt;

namespace
{

// One case: a format, the items fed to it, and the expected lines, one string for each record.
struct FormatCase
{
  const char* format;
  std::vector<Item> items;
  std::vector<std::string> records;
};

// Computed in single precision on purpose: its digits leave those of pi / 10 after the seventh,
// and F19.16 must show them unchanged, whether the item is a float or the same value widened to
// double.
const float pitch20 = 2.0f * 3.1415927f / 20.0f;

// When items remain at the end of a format, a new record starts and the format resumes at its last
// inner group, or at the beginning if it has none. With (I2,2X,3(F5.2,1X)) the fourth real
// therefore opens a second record without passing I2 again. When the items run out, literals are
// still written up to the next data descriptor, which is why "range 0.500:" ends in its colon.
TEST(Format, RecordsOfFormatsAndItems)
{
  const double inf = std::numeric_limits<double>::infinity();
  // A value that does not fit fills its field with stars. F19.16 leaves two places before the
  // point: -9.5 uses both, -10.0 needs three. The zero before the point is dropped only when room
  // is short, as in .500 for F4.3. Rounding works on the exact binary value with ties to even, so
  // 0.125 gives 0.12 and 2.5 gives 2. with no decimals. A negative value that rounds to zero loses
  // its sign.
  const std::vector<FormatCase> cases = {
    {"(F11.8)", {0.5}, {" 0.50000000"}},
    {"(F19.16)", {pitch20}, {" 0.3141592741012573"}},
    {"(F19.16)", {static_cast<double>(pitch20)}, {" 0.3141592741012573"}},
    {"(F19.16)", {100.0}, {"*******************"}},
    {"(F19.16)", {-10.0}, {"*******************"}},
    {"(F19.16)", {-9.5}, {"-9.5000000000000000"}},
    {"(I2)", {100}, {"**"}},
    {"(I2)", {7}, {" 7"}},
    {"(I5)", {-42}, {"  -42"}},
    {"(I5.3)", {7}, {"  007"}},
    {"(I0)", {-12}, {"-12"}},
    {"(//)", {}, {"", "", ""}},
    {"(A)", {}, {""}},
    {"(/, A)", {"Implementing blunt TE and LE"}, {"", "Implementing blunt TE and LE"}},
    {"(A, F20.16 / A, F20.16)", {"u ", 0.25, "v ", -0.5}, {"u   0.2500000000000000", "v  -0.5000000000000000"}},
    {"(A,I2,\":\",I2)", {"Control points containing maximum thickness : ", 3, 7},
     {"Control points containing maximum thickness :  3: 7"}},
    {"(A, F5.3, ':', F5.3)", {"range ", 0.5, 0.25}, {"range 0.500:0.250"}},
    {"(A, F5.3, ':', F5.3)", {"range ", 0.5}, {"range 0.500:"}},
    {"('it''s', 1X, \"say \"\"x\"\"\")", {}, {"it's say \"x\""}},
    {"(A5)", {"btween"}, {"btwee"}},
    {"(A5)", {FixedText<20>("none")}, {"none "}},
    {"(A10)", {"abc"}, {"       abc"}},
    {"(A)", {FixedText<6>("ab")}, {"ab    "}},
    {"(3X, A, 2X)", {"q"}, {"   q  "}},
    {"(2F20.16)", {1.0, 2.0, 3.0}, {"  1.0000000000000000  2.0000000000000000", "  3.0000000000000000"}},
    {"(I2,2X,3(F5.2,1X))", {7, 1.0, 2.0, 3.0, 4.0, 5.0},
     {" 7   1.00  2.00  3.00 ", " 4.00  5.00 "}},
    {"(2(I1,'-'))", {1, 2, 3}, {"1-2-", "3-"}},
    {"(F4.3)", {0.5}, {".500"}},
    {"(F5.3)", {-0.5}, {"-.500"}},
    {"(F6.3)", {-0.5}, {"-0.500"}},
    {"(F5.2)", {-0.001}, {" 0.00"}},
    {"(F5.2)", {-0.0}, {" 0.00"}},
    {"(F3.0)", {0.0}, {" 0."}},
    {"(F3.0)", {2.5}, {" 2."}},
    {"(F6.2)", {1.005}, {"  1.00"}},
    {"(F6.2)", {0.125}, {"  0.12"}},
    {"(F4.1)", {99.96}, {"****"}},
    {"(F5.2)", {std::nan("")}, {"  NaN"}},
    {"(F2.1)", {std::nan("")}, {"**"}},
    {"(F10.3)", {inf}, {"  Infinity"}},
    {"(F5.1)", {-inf}, {" -Inf"}},
    {"(F25.16)", {-1.0 / 3.0}, {"      -0.3333333333333333"}},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(format_records(c.format, c.items), c.records) << c.format;
}

TEST(Format, InternalWriteGivesOneText)
{
  EXPECT_EQ(format_text("(I2)", {7}), " 7");
  EXPECT_EQ(format_text("(I2)", {12}), "12");
  // The slash starts a second record, and an internal write has room for just one.
  EXPECT_THROW(format_text("(I2/I2)", {1, 2}), FormatError);
}

TEST(Format, RefusesBadFormatsAndItems)
{
  const std::vector<std::pair<const char*, std::vector<Item>>> cases = {
    {"F5.2", {1.0}},          // no parentheses
    {"(F5)", {1.0}},          // no decimals
    {"(I)", {1}},             // no width
    {"(E12.4)", {1.0}},       // not a descriptor of this run time
    {"(A", {"x"}},            // unclosed
    {"(A) x", {"x"}},         // text after the format
    {"('abc)", {}},           // unterminated literal
    {"(0X)", {}},             // repeat count 0
    {"(A)", {1.0}},           // a number for A
    {"(I3)", {2.5}},          // a real for I
    {"(F5.2)", {3}},          // an integer for F
    {"(F5.2)", {"x"}},        // a text for F
    {"('abc')", {1}},         // items and no data descriptor
    {"(I2, ('x'))", {1, 2}},  // the repeated part has no data descriptor
  };
  // In the last case the second item sends the format back to the group ('x'), which can never use
  // it up, so going on would not end.
  for (const auto& c : cases)
    EXPECT_THROW(format_records(c.first, c.second), FormatError) << c.first;
}

TEST(Format, MessageNamesTheFormatAndTheItem)
{
  // Caught by hand because the wording is checked too; FAIL covers the path without an exception.
  // Items count from 1, and the integer 2 meets F5.2 as the second.
  try
  {
    format_records("(I3, F5.2)", {1, 2});
    FAIL() << "no error";
  }
  catch (const FormatError& e)
  {
    EXPECT_STREQ(e.what(), "format \"(I3, F5.2)\": item 2 is not a real");
  }
}

} // namespace
