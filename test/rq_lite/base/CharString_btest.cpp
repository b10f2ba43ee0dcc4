// CharString: the two empty forms, concatenation, comparison, number formats and
// conversions, trimming, the hash, and the self-sizing buffer of Sprintf.
#include <gtest/gtest.h>

#include <printf.h>

#include <string>

#include "RecordingHandler.h"
#include "rq/base/CharString.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

// The copy makes the assertions compare characters, not addresses. It ends at the first null
// character, so it cannot reveal a wrong stored size.
std::string Text(CharString const& s)
{
  return s.ConstData();
}

TEST(CharString, TwoEmptyFormsReadAlikeButDifferInSize)
{
  CharString const byDefault;
  CharString const fromNull(static_cast<char const*>(nullptr));
  // Size counts the terminator and Length does not: the default form holds just a terminator,
  // while the one made from a null pointer holds nothing.
  EXPECT_EQ(byDefault.Size(), 1);
  EXPECT_EQ(fromNull.Size(), 0);
  EXPECT_TRUE(byDefault.IsEmpty() && fromNull.IsEmpty());
  EXPECT_EQ(byDefault.Length(), 0);
  EXPECT_EQ(fromNull.Length(), 0);
  EXPECT_STREQ(byDefault.ConstData(), "");
  EXPECT_STREQ(fromNull.ConstData(), "");
  // Comparing two CharStrings tells the empty forms apart, though each equals the literal "". Code
  // that only wants to know whether there is text should ask IsEmpty.
  EXPECT_TRUE(byDefault != fromNull);
  EXPECT_TRUE(byDefault == "" && fromNull == "");
  EXPECT_TRUE(byDefault.IsSharedWith(CharString::SharedNull()));

  CharString cleared("text");
  // Clear leads to the form of size 0, not back to the default form of size 1.
  cleared.Clear();
  EXPECT_EQ(cleared.Size(), 0);
  CharString kept("kept");
  // Assigning a null pointer keeps the old text, whereas constructing from one gives an empty
  // string.
  kept = static_cast<char const*>(nullptr);
  EXPECT_EQ(Text(kept), "kept");
}

TEST(CharString, AppendPrependAndConcatenation)
{
  CharString s("mid");
  s.Append("dle").Prepend("the ");
  EXPECT_EQ(Text(s), "the middle");
  // Ten characters and the terminator.
  EXPECT_EQ(s.Size(), 11);
  s += CharString("!");
  EXPECT_EQ(Text(s), "the middle!");
  EXPECT_EQ(Text(CharString("a") + CharString("b")), "ab");
  EXPECT_EQ(Text(CharString("a") + "b"), "ab");
  EXPECT_EQ(Text("a" + CharString("b")), "ab");
  EXPECT_EQ(Text(CharString(static_cast<char const*>(nullptr)) + "x"), "x");

  // Texts that live in the string itself.
  CharString self("abc");
  // In these four steps the argument points into the very buffer being changed, so its text must
  // be taken before that buffer is overwritten or released.
  self.Append(self);
  EXPECT_EQ(Text(self), "abcabc");
  // Offset 4 in "abcabc" is the tail "bc".
  self.Append(self.ConstData() + 4);
  EXPECT_EQ(Text(self), "abcabcbc");
  // Offset 6 in "abcabcbc" is again "bc", now put in front, which makes ten characters; offset 8
  // of those is the last "bc".
  self.Prepend(self.ConstData() + 6);
  EXPECT_EQ(Text(self), "bcabcabcbc");
  self = self.ConstData() + 8;
  EXPECT_EQ(Text(self), "bc");

  // A shared copy is not changed by appending to the other.
  CharString original("one");
  CharString copy = original;
  copy.Append(" two");
  EXPECT_EQ(Text(original), "one");
  EXPECT_EQ(Text(copy), "one two");
}

TEST(CharString, ComparisonIsByUnsignedBytes)
{
  // 'B' is 66 and 'a' is 97, so upper case sorts first, with no regard to locale. Further down,
  // the byte FF counts as 255 and sorts after 'a'; as a signed char it would be -1 and sort before
  // it.
  EXPECT_TRUE(CharString("B") < CharString("a"));
  EXPECT_TRUE(CharString("a") < CharString("b"));
  EXPECT_TRUE(CharString("ab") > CharString("a"));
  EXPECT_TRUE(CharString("\xff") > CharString("a"));
  EXPECT_TRUE(CharString("a") <= CharString("a"));
  EXPECT_TRUE(CharString("a") >= CharString("a"));
  EXPECT_TRUE(CharString("abc") == CharString("abc"));
  EXPECT_TRUE(CharString("abc") != CharString("abd"));
  EXPECT_TRUE(CharString("abc") == "abc");
  EXPECT_TRUE(CharString("abc") != "ab");
}

TEST(CharString, FromInt32AndFromBool)
{
  struct Case
  {
    int value, base;
    char const* text;
  };
  // Bases 8, 10 and 16 are converted; the bases 2, 0 and 36 give six asterisks instead of a
  // number.
  Case const cases[] = {
    {255, 16, "ff"}, {8, 8, "10"}, {-5, 10, "-5"}, {0, 10, "0"},
    {5, 2, "******"}, {5, 0, "******"}, {5, 36, "******"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Text(CharString::FromInt32(c.value, c.base)), c.text) << c.value << " base " << c.base;
  EXPECT_EQ(Text(CharString::FromBool(true)), "1");
  EXPECT_EQ(Text(CharString::FromBool(false)), "0");
}

TEST(CharString, FromReal64Formats)
{
  struct Case
  {
    double value;
    int format, digits;
    char const* text;
  };
  // Digits of 0 selects a default precision, and full precision ignores the digits: 0.1 shows 17
  // significant digits even when 3 are asked for. The g and G forms keep trailing zeros, as in
  // "1.00". An unknown format gives one asterisk per digit asked for, with 25 held to 20 and 0
  // giving 7.
  Case const cases[] = {
    {1.0, CharString::Format_Default, 0, "1.000000"},
    {1.0, CharString::Format_g, 3, "1.00"},
    {0.1, CharString::Format_FullPrecision, 3, "0.10000000000000001"},
    {1.0, CharString::Format_FullPrecision, 0, "1.0000000000000000"},
    {1.0, CharString::Format_Geometric, 0, "1.0000000"},
    {2.5, CharString::Format_Normalized, 2, "2.50"},
    {2.0, CharString::Format_f, 0, "2.0000000"},
    {12345.678, CharString::Format_e, 3, "1.235e+04"},
    {12345.678, CharString::Format_E, 3, "1.235E+04"},
    {0.0001, CharString::Format_G, 3, "0.000100"},
    {1e-10, CharString::Format_G, 2, "1.0E-10"},
    {1.0, 99, 25, "********************"},
    {1.0, 4, 5, "*****"},
    {1.0, 1000, 0, "*******"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Text(CharString::FromReal64(c.value, static_cast<CharString::Format>(c.format), c.digits)), c.text)
      << c.value << " format " << c.format << " digits " << c.digits;
}

TEST(CharString, ToInt32ToBoolAndToReal64)
{
  struct Case
  {
    char const* text;
    int base;
    int value;
    bool ok;
  };
  // Base 0 takes the base from the prefix, so "017" is octal 15. Reading stops at the first
  // character that does not fit, and a text without digits gives 0 with ok still true: ok reports
  // a number out of range, not bad syntax.
  Case const cases[] = {
    {"0x1f", 0, 31, true}, {"017", 0, 15, true}, {"abc", 10, 0, true}, {"", 10, 0, true},
    {"  42", 10, 42, true}, {"-7xyz", 10, -7, true}, {"ff", 16, 255, true},
    {"99999999999999999999", 10, -1, false},
  };
  for (Case const& c : cases)
  {
    // Starting from the opposite of the expected flag proves that the call really sets it.
    bool ok = !c.ok;
    int const value = CharString(c.text).ToInt32(&ok, c.base);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The value is compared only on success, so the -1 in the overflow row is a filler and not a
    // promised result.
    if (c.ok)
    {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // The text is 2^32 + 1, whose low 32 bits are 1. A null ok pointer is accepted when the caller
  // wants no report.
  EXPECT_EQ(CharString("4294967297").ToInt32(nullptr, 10), 1); // cut to 32 bits

  bool ok = false;
  EXPECT_TRUE(CharString("2").ToBool(&ok));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(CharString("0").ToBool());
  EXPECT_FALSE(CharString("").ToBool());
  EXPECT_EQ(CharString("2.5e3").ToReal64(&ok), 2500.0);
  EXPECT_TRUE(ok);
  // The number is beyond the range of a double. The flag was left true by the call before, so it
  // has to be cleared here.
  CharString("1e999").ToReal64(&ok);
  EXPECT_FALSE(ok);
}

TEST(CharString, StartsWithAndEndsWith)
{
  struct Case
  {
    char const* text;
    char const* other;
    bool starts, ends;
  };
  // An empty text is not counted as a start or an end, not even of another empty text, unlike the
  // usual convention for prefixes.
  Case const cases[] = {
    {"prefix", "pre", true, false}, {"suffix", "fix", false, true}, {"same", "same", true, true},
    {"ab", "abc", false, false},    {"", "", false, false},         {"text", "", false, false},
    {"", "x", false, false},
  };
  for (Case const& c : cases)
  {
    EXPECT_EQ(CharString(c.text).StartsWith(c.other), c.starts) << c.text << " / " << c.other;
    EXPECT_EQ(CharString(c.text).EndsWith(c.other), c.ends) << c.text << " / " << c.other;
  }
  CharString const sizeZero(static_cast<char const*>(nullptr));
  EXPECT_FALSE(sizeZero.EndsWith("x"));
  EXPECT_FALSE(CharString().StartsWith(CharString()));
}

TEST(CharString, TrimmedRemovesOuterWhiteSpace)
{
  struct Case
  {
    char const* text;
    char const* trimmed;
  };
  Case const cases[] = {
    {"   ", ""}, {" a b ", "a b"}, {"\t\n x\r\n", "x"}, {"none", "none"}, {"", ""},
  };
  for (Case const& c : cases)
  {
    CharString const trimmed = CharString(c.text).Trimmed();
    EXPECT_EQ(Text(trimmed), c.trimmed) << '"' << c.text << '"';
    // Length is checked apart from the text, because a terminator placed early with a stale size
    // would still pass the comparison above.
    EXPECT_EQ(trimmed.Length(), static_cast<int>(std::string(c.trimmed).size()));
  }
}

TEST(CharString, KeyHashOfTheText)
{
  // Each step multiplies the hash by 31 and adds the next character: 97 * 31 + 98 = 3105.
  EXPECT_EQ(CharString::Key_Hash("ab"), 3105u);
  EXPECT_EQ(CharString::Key_Hash(""), 0u);
  // Both empty forms hash to 0 although they compare unequal.
  EXPECT_EQ(CharString::Key_Hash(CharString(static_cast<char const*>(nullptr))), 0u);
  EXPECT_EQ(CharString::Key_Hash("a"), 97u);
  // Characters count as signed bytes.
  EXPECT_EQ(CharString::Key_Hash("\xff"), static_cast<unsigned long>(-1L));
  EXPECT_EQ(CharString::Key_Hash("a\xff"), 97u * 31u - 1u);
}

// A conversion of our own, %W, that prints one character and counts how often the
// formatting ran.
int formattingPasses = 0;

// The result is the number of characters written, which printf adds to its total; a negative one
// reports failure.
int PrintMark(FILE* stream, printf_info const*, void const* const*)
{
  ++formattingPasses;
  return fputc('W', stream) == EOF ? -1 : 1;
}

// Returning 0 says that %W consumes no argument, so the %s after it takes the first one passed.
int MarkTakesNoArgument(printf_info const*, size_t, int*, int*)
{
  return 0;
}

TEST(CharString, SprintfDoublesItsBufferFrom128)
{
  // The registration holds for the whole process and is not undone, so %W keeps this meaning in
  // later tests.
  ASSERT_EQ(register_printf_specifier('W', PrintMark, MarkTakesNoArgument), 0);
  std::string const markFormat = "%W%s"; // not a literal: the compiler does not know %W
  char const* const format = markFormat.c_str();
  struct Case
  {
    int length;
    int passes;
  };
  // A result is accepted only if a byte is left over beyond the terminator. With 128 bytes, 126
  // characters fit at once, but 127 cause a second pass with 256; likewise 254 fit in 256 and 255
  // go on to 512.
  Case const cases[] = {{126, 1}, {127, 2}, {255, 3}, {254, 2}};
  for (Case const& c : cases)
  {
    formattingPasses = 0;
    // One less than the length, since %W supplies the first character.
    std::string const tail(c.length - 1, 'x');
    CharString const s = CharString::Sprintf(format, tail.c_str());
    EXPECT_EQ(s.Length(), c.length);
    EXPECT_EQ(Text(s), "W" + tail);
    EXPECT_EQ(formattingPasses, c.passes) << c.length << " characters";

    formattingPasses = 0;
    CharString assigned("old");
    assigned.AssignSprintf(format, tail.c_str());
    EXPECT_EQ(Text(assigned), "W" + tail);
    EXPECT_EQ(formattingPasses, c.passes) << c.length << " characters";
  }
}

TEST(CharString, SprintfCutsAfterEighteenAttempts)
{
  // The first buffer of 128 bytes doubled 17 times, 16777216 bytes, is the eighteenth and last.
  int const lastBuffer = 128 << 17;
  RecordingHandler handler;
  // Two below the buffer size is the longest text accepted without a message, by the same
  // spare-byte rule.
  std::string const fits(lastBuffer - 2, 'y');
  EXPECT_EQ(CharString::Sprintf("%s", fits.c_str()).Length(), lastBuffer - 2);
  EXPECT_TRUE(handler.Messages().empty());

  std::string const tooLong(lastBuffer + 100, 'z');
  CharString const cut = CharString::Sprintf("%s", tooLong.c_str());
  // The cut text fills the last buffer up to its terminator.
  EXPECT_EQ(cut.Length(), lastBuffer - 1);
  CharString assigned;
  assigned.AssignSprintf("%s", tooLong.c_str());
  EXPECT_EQ(assigned.Length(), lastBuffer - 1);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"INTERNAL ERROR:  CharString::Sprintf:  Buffer overflow!\n",
                                      "INTERNAL ERROR:  CharString::AssignSprintf:  Buffer overflow!\n"}));
}

TEST(CharString, AssignSprintfMayReadItsOwnText)
{
  CharString path("dir");
  // The arguments point into the string being assigned, so formatting must finish before the old
  // text is replaced.
  path.AssignSprintf("%s/%s/%s", path.ConstData(), "sub", path.ConstData());
  EXPECT_EQ(Text(path), "dir/sub/dir");
  EXPECT_EQ(Text(CharString::Sprintf("%d-%s", 12, "x")), "12-x");
}

} // namespace
