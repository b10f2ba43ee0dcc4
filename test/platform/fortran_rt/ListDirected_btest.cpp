// List-directed records: the layout of writes, the text of reals and its round trip,
// and reads across lines with commas, quotes, null values, slashes, the end condition
// and bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/RuntimeErrors.h"

using namespace fortran_rt;

namespace
{

// A record starts with a blank unless there are no items. Between items comes one blank, but none
// between two texts and none after a text that already ends in a blank. So "abc", "def", 3 gives
// abcdef 3, and the padding of a fixed text serves as the separator before the 3.
TEST(ListWrite, RecordLayout)
{
  const std::vector<std::pair<std::vector<Item>, std::string>> cases = {
    {{}, ""},
    {{"SPL_INV WARNING: Bad initial guess provided. Using minimum value."},
     " SPL_INV WARNING: Bad initial guess provided. Using minimum value."},
    {{"radius: ", 0.25f}, " radius: 0.25"},
    {{"np", 121}, " np 121"},
    {{"xint: ", -1.5}, " xint: -1.5"},
    {{1, 2.5, "abc", "def", 3}, " 1 2.5 abcdef 3"},
    {{FixedText<8>("ab"), 3}, " ab      3"},
    {{0.5f, 0.25f, " |xmean,ymean"}, " 0.5 0.25  |xmean,ymean"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list_record(c.first), c.second) << c.second;
}

// A real gets the fewest digits that identify it in its own precision, so a third has 8 digits as
// float and 16 as double. Whole values keep a ".0". Large and small magnitudes switch to an
// exponent of at least two digits: 123456789012345.0 is still written plainly, 1e15 is not.
TEST(ListWrite, RealTexts)
{
  const std::vector<std::pair<std::string, std::string>> cases = {
    {list_real(0.1f), "0.1"},
    {list_real(0.1), "0.1"},
    {list_real(1.0f / 3.0f), "0.33333334"},
    {list_real(1.0 / 3.0), "0.3333333333333333"},
    {list_real(100.0), "100.0"},
    {list_real(-2.25), "-2.25"},
    {list_real(0.0), "0.0"},
    {list_real(-0.0f), "-0.0"},
    {list_real(1e-5), "0.00001"},
    {list_real(1e-7f), "1.0E-07"},
    {list_real(1.5e20), "1.5E+20"},
    {list_real(123456789012345.0), "123456789012345.0"},
    {list_real(1e15), "1.0E+15"},
    {list_real(2.5e-300), "2.5E-300"},
    {list_real(std::nan("")), "NaN"},
    {list_real(-HUGE_VAL), "-Infinity"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.first, c.second);
}

// Every real written reads back to the same bits in its own precision.
TEST(ListWrite, RealsReadBackExactly)
{
  // The fixed seed repeats the same values in every run, so a failure can be reproduced.
  std::mt19937 random(12345);
  for (int k = 0; k < 2000; k++)
  {
    // Random bits, and not a random value, reach the whole exponent range of float, including
    // subnormal numbers. They also produce NaN and infinity, which are skipped below.
    std::uint32_t fbits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &fbits, sizeof f);
    double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), static_cast<int>(random() % 200) - 100);
    if (!std::isfinite(f))
      continue;
    float fr = 0;
    double dr = 0;
    TextLines lines(list_record({f, d}));
    read_list(lines, {fr, dr});
    // Comparing bytes also tells -0.0 from 0.0, which == would not.
    EXPECT_EQ(std::memcmp(&fr, &f, sizeof f), 0) << list_real(f);
    EXPECT_EQ(dr, d) << list_real(d);
  }
}

TEST(ListRead, ValuesAcrossLinesAndSeparators)
{
  TextLines lines("  1, 2.5\n\n   \n  abc ,  'two words' \"it\"\"s\" 'don''t'\n"
                  "7 8 9\n"
                  "10\n");
  int i = 0;
  float f = 0;
  std::string a, b, c, d;
  read_list(lines, {i, f, a, b, c, d});
  EXPECT_EQ(i, 1);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "two words");
  EXPECT_EQ(c, "it\"s");
  EXPECT_EQ(d, "don't");
  // The next read starts at a new line and skips the rest of the last one it touched.
  int j = 0;
  read_list(lines, {j});
  EXPECT_EQ(j, 7);
  read_list(lines, {j});
  EXPECT_EQ(j, 10);
  EXPECT_THROW(read_list(lines, {j}), EndOfFile);
}

TEST(ListRead, NullValuesSlashAndWordEnds)
{
  // A value missing between or before commas leaves its target as it was, which the start value -1
  // makes visible. A slash ends the read and leaves the remaining targets alone, even in the
  // middle of an unquoted word: x/c yields x. Inside quotes it is an ordinary character.
  TextLines lines("1,,3\n,5\n4 / 6\nx/c values\n\"a/b\"\n");
  int a = -1, b = -1, c = -1;
  read_list(lines, {a, b, c});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 3);
  // Reset before each read, or values from the previous line would hide which targets were
  // skipped.
  a = b = -1;
  read_list(lines, {a, b});
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 5);
  a = b = c = -1;
  read_list(lines, {a, b, c});
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, -1);
  std::string w1 = "-", w2 = "-";
  read_list(lines, {w1, w2});
  EXPECT_EQ(w1, "x");
  EXPECT_EQ(w2, "-");
  read_list(lines, {w1});
  EXPECT_EQ(w1, "a/b");
}

TEST(ListRead, NumberForms)
{
  // D and Q introduce an exponent just as E does. A value too small for a double becomes 0,
  // whereas one too large is refused, as 1e999 shows in a later test.
  const std::vector<std::pair<std::string, double>> reals = {
    {"3", 3.0},    {"-.5e-1", -0.05}, {"1.", 1.0},        {"+2.5E+2", 250.0}, {"1.5D2", 150.0},
    {"1d0", 1.0},  {"2.0q1", 20.0},   {"1e-400", 0.0},
  };
  for (const auto& c : reals)
  {
    // None of the expected values is -7, so a read that stores nothing is noticed.
    double v = -7;
    TextLines lines(c.first);
    read_list(lines, {v});
    EXPECT_EQ(v, c.second) << c.first;
  }
  float f = 0;
  TextLines decimal("0.1 Infinity");
  double inf = 0;
  read_list(decimal, {f, inf});
  EXPECT_EQ(f, 0.1f);
  EXPECT_TRUE(std::isinf(inf));
  int i = 0;
  TextLines integers("+12 -7");
  int j = 0;
  read_list(integers, {i, j});
  EXPECT_EQ(i, 12);
  EXPECT_EQ(j, -7);
}

TEST(ListRead, FixedTextTargetsArePaddedOrCut)
{
  FixedText<4> shortText, longText;
  TextLines lines("ab casename_long_word");
  read_list(lines, {shortText, longText});
  EXPECT_EQ(shortText.view(), "ab  ");
  EXPECT_EQ(longText.view(), "case");
}

TEST(ListRead, BadValuesAndEndOfFile)
{
  // The form decides, not the value: 1e3 is a whole number but no integer text. 99999999999 has
  // the right form and exceeds the range of a 32-bit int.
  const std::vector<std::string> badIntegers = {"abc", "1.5", "1e3", "99999999999", "--1", "+"};
  for (const std::string& text : badIntegers)
  {
    int v = 0;
    TextLines lines(text);
    EXPECT_THROW(read_list(lines, {v}), InputError) << text;
  }
  const std::vector<std::string> badReals = {"abc", "1.5.2", "e5", "1e", "1.0e+", ".", "1e999"};
  for (const std::string& text : badReals)
  {
    double v = 0;
    TextLines lines(text);
    EXPECT_THROW(read_list(lines, {v}), InputError) << text;
  }
  try
  {
    int a = 0, b = 0;
    TextLines lines("5\n\n12x\n", "airfoil.dat");
    read_list(lines, {a, b});
    FAIL() << "no error";
  }
  catch (const InputError& e)
  {
    EXPECT_STREQ(e.what(), "airfoil.dat, line 3: \"12x\" is not an integer");
  }
  int a = 0, b = 0;
  TextLines empty("");
  EXPECT_THROW(read_list(empty, {a}), EndOfFile);
  TextLines blank("\n   \n");
  EXPECT_THROW(read_list(blank, {a}), EndOfFile);
  TextLines one("1\n");
  EXPECT_THROW(read_list(one, {a, b}), EndOfFile);
  // Targets are filled one after another, so those before the end of the input keep their new
  // values although the read throws.
  EXPECT_EQ(a, 1);
}

} // namespace
