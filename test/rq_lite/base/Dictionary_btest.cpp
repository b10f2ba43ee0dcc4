// Dictionary: typed values through their texts, missing keys, replacing a value,
// independent copies and the sorted key list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Dictionary.h"

using namespace RQ;

namespace
{

// Each test builds its own Dictionary, so no pairs pass from one test to the next, and reads back
// through the getters what the Insert calls stored. Texts copies the returned keys into
// std::string values, which lets EXPECT_EQ compare whole lists by content, order and length
// included.
std::vector<std::string> Texts(Array<CharString> const& strings)
{
  std::vector<std::string> texts;
  for (CharString const& s : strings)
    texts.push_back(s.ConstData());
  return texts;
}

TEST(Dictionary, TypedValuesTravelAsText)
{
  Dictionary d;
  EXPECT_TRUE(d.InsertBool("flag", true));
  EXPECT_TRUE(d.InsertInt32("count", -42));
  EXPECT_TRUE(d.InsertReal64("ratio", 0.1));
  EXPECT_TRUE(d.Value("flag") == "1");
  EXPECT_TRUE(d.Value("count") == "-42");
  EXPECT_TRUE(d.Value("ratio") == "0.10000000000000001");
  EXPECT_TRUE(d.BoolValue("flag"));
  EXPECT_EQ(d.Int32Value("count"), -42);
  EXPECT_EQ(d.Real64Value("ratio"), 0.1); // 17 digits bring the same number back
  // One third has no finite binary form, so this exact comparison holds only if the stored text
  // loses no bit of the rounded double.
  d.InsertReal64("third", 1.0 / 3.0);
  EXPECT_EQ(d.Real64Value("third"), 1.0 / 3.0);
}

TEST(Dictionary, MissingKeysReadAsTheEmptyText)
{
  Dictionary const d;
  EXPECT_TRUE(d.Value("none").IsEmpty());
  EXPECT_EQ(d.Int32Value("none"), 0);
  EXPECT_FALSE(d.BoolValue("none"));
  EXPECT_EQ(d.Real64Value("none"), 0.0);
}

TEST(Dictionary, InsertingAKeyAgainKeepsOnePairWithTheSecondValue)
{
  Dictionary d;
  EXPECT_TRUE(d.Insert("name", "first"));
  // False means the key was already there, not that the call failed: the value 7 is stored all the
  // same.
  EXPECT_FALSE(d.InsertInt32("name", 7));
  EXPECT_EQ(d.Size(), 1);
  EXPECT_EQ(d.Int32Value("name"), 7);
}

TEST(Dictionary, CopiesAreIndependent)
{
  Dictionary a;
  a.Insert("k", "v");
  Dictionary b(a);
  b.Insert("k", "changed");
  b.Insert("extra", "x");
  EXPECT_TRUE(a.Value("k") == "v");
  EXPECT_EQ(a.Size(), 1);
  Dictionary c;
  c.Insert("old", "o");
  // Assignment drops what c held before instead of merging the two sets of pairs.
  c = b;
  EXPECT_FALSE(c.Contains("old"));
  EXPECT_TRUE(c == b);
  c.Remove("extra");
  EXPECT_TRUE(b.Contains("extra"));
}

TEST(Dictionary, SortedKeysInByteOrder)
{
  Dictionary d;
  for (char const* key : {"b", "B", "a"})
    d.Insert(key, "");
  EXPECT_EQ(Texts(d.SortedKeys()), (std::vector<std::string>{"B", "a", "b"}));
  d.Insert("ab", "");
  // Bytes have to compare as unsigned: as a signed char 0xc3 is negative and would sort before
  // "A".
  d.Insert("\xc3\xa9", ""); // bytes above 127 come last
  d.Insert("A", "");
  EXPECT_EQ(Texts(d.SortedKeys()), (std::vector<std::string>{"A", "B", "a", "ab", "b", "\xc3\xa9"}));
}

} // namespace
