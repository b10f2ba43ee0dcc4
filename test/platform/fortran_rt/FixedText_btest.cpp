// Fixed-length texts and 1-based array views: padding and cutting, comparisons that
// ignore trailing blanks only, and checked indexing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fortran_rt/Array1.h"
#include "fortran_rt/FixedText.h"

using namespace fortran_rt;

namespace
{

TEST(FixedText, PadsCutsAndComparesWithoutTrailingBlanks)
{
  FixedText<8> word("abc");
  EXPECT_EQ(word.view(), "abc     ");
  EXPECT_EQ(word.trim(), "abc");
  EXPECT_EQ(word.len_trim(), 3u);
  // Assignment cuts without an error: the first 8 characters stay, the blank after "much" among
  // them.
  word = "a much longer word";
  EXPECT_EQ(word.view(), "a much l");
  FixedText<20> wide("sect1");
  FixedText<5> narrow("sect1");
  // Declared lengths of 20 and 5 do not matter, because the shorter text counts as padded with
  // blanks. Leading blanks and case do matter.
  EXPECT_TRUE(wide == narrow);
  EXPECT_TRUE(wide == "sect1");
  EXPECT_TRUE("sect1   " == wide);
  EXPECT_TRUE(wide != " sect1");
  EXPECT_TRUE(wide != "Sect1");
  EXPECT_TRUE(FixedText<4>() == "");
  EXPECT_EQ(fixed_length("naca0012.dat", 4), "naca");
  EXPECT_EQ(fixed_length("ab", 4), "ab  ");
  EXPECT_TRUE(text_equal("spanwise_spline", "spanwise_spline  "));
  EXPECT_EQ(trim_left("  7 "), "7 ");
  EXPECT_EQ(wide.at(1), 's');
  // Position 20 is padding but still inside the text; 21 is the first one outside.
  EXPECT_EQ(wide.at(20), ' ');
  EXPECT_THROW(wide.at(21), std::out_of_range);
}

TEST(Array1, IndexesFromOneAndChecksBounds)
{
  std::vector<float> v = {1, 2, 3, 4};
  Array1<float> a(v);
  Array1<const float> c = a;
  EXPECT_EQ(a(1), 1.0f);
  EXPECT_EQ(c(4), 4.0f);
  // The view holds no elements of its own, so the write shows up in v.
  a(2) = 7;
  EXPECT_EQ(v[1], 7.0f);
  Array1<float> tail = a.from(3);
  EXPECT_EQ(tail.size(), 2);
  EXPECT_EQ(tail(1), 3.0f);
  EXPECT_THROW(a(0), std::out_of_range);
  EXPECT_THROW(a(5), std::out_of_range);
  EXPECT_THROW(tail(3), std::out_of_range);
  // from(5) starts one past the last of four elements and gives an empty view; from(6) is out of
  // range.
  EXPECT_THROW(a.from(6), std::out_of_range);
  EXPECT_EQ(a.from(5).size(), 0);
}

} // namespace
