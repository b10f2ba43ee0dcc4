// stringify, flatten and integer-list output.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/stringify.h"

using namespace VARN;

TEST(stringify, Values)
{
  EXPECT_EQ(stringify(true), "true");
  EXPECT_EQ(stringify(false), "false");
  EXPECT_EQ(stringify(-3), "-3");
  EXPECT_EQ(stringify(0.1), "0.1");
  // The expected text keeps six significant digits and drops trailing zeros, so 2.0 gives "2" and
  // 1/3 is cut to "0.333333".
  EXPECT_EQ(stringify(1.0 / 3.0), "0.333333");
  EXPECT_EQ(stringify(2.0), "2");
  EXPECT_EQ(stringify(1.0e-7), "1e-07");
}

TEST(flatten, JoinsInOrderWithoutSortingOrDeduplicating)
{
  using L = std::vector<std::vector<int>>;
  // The empty middle list adds no element and no gap.
  EXPECT_EQ(flatten(L{{1, 2}, {}, {3}}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(flatten(L{}), std::vector<int>{});
  EXPECT_EQ(flatten(L{{}, {}}), std::vector<int>{});
  // The 1 that occurs in both inner lists must appear twice, and the leading 2 must stay ahead of
  // it.
  EXPECT_EQ(flatten(L{{2, 1}, {1}}), (std::vector<int>{2, 1, 1}));
}

TEST(IntegerListOutput, SeparatorsOnlyBetweenEntries)
{
  for (const auto& c : {std::make_pair(std::vector<int>{}, std::string("")),
                        std::make_pair(std::vector<int>{7}, std::string("7")),
                        std::make_pair(std::vector<int>{1, 2, 3}, std::string("1, 2, 3")),
                        std::make_pair(std::vector<int>{-1, 0}, std::string("-1, 0"))})
  {
    // A fresh stream per case keeps earlier output out of the comparison.
    std::ostringstream os;
    os << c.first;
    EXPECT_EQ(os.str(), c.second);
  }
}
