// The per-section override callbacks: a matching count copies the plug-in's values with
// one line each, another count changes nothing, an unset parameter (one value 0.0)
// overrides a single station only, each callback reads its own parameter, and nothing
// happens without a bound source.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/BladeArguments.h"
#include "vanex/SectionOverrides.h"

using namespace vanex;
using vanex_test::CapturedConsole;

namespace
{

// The values a test gives its parameters: every parameter holds `size` values, the
// value of station k of parameter i being 10 i + k (k from 1).
struct TestValues
{
  // Static, because the bound source is a plain function pointer and has no object to read from.
  // All TestValues therefore share one table, and a second one would overwrite the values of the
  // first.
  static std::vector<std::vector<double>>& table()
  {
    static std::vector<std::vector<double>> values(blade_argument_count);
    return values;
  }
  // Hands out a pointer into the table without copying, so it holds only until that parameter's
  // values are changed.
  static FrozenReals source(int index)
  {
    const std::vector<double>& v = table()[index];
    return FrozenReals{static_cast<int>(v.size()), v.data()};
  }
  // Fills the table before binding the source, so no callback can see old values. With size 2,
  // parameter 3 holds 31 and 32; no two parameters share a value, which lets a test tell them
  // apart.
  explicit TestValues(int size)
  {
    for (int i = 0; i < blade_argument_count; i++)
    {
      table()[i].clear();
      for (int k = 1; k <= size; k++) table()[i].push_back(10.0 * i + k);
    }
    previous_ = bind_frozen_source(&TestValues::source);
  }
  // Puts back the source that was bound before, so the test values do not reach later tests.
  ~TestValues() { bind_frozen_source(previous_); }

private:
  FrozenSource previous_;
};

TEST(SectionOverrides, CountDecidesWhetherTheValuesAreCopied)
{
  struct Case
  {
    const char* what;
    std::vector<double> plugin;
    int count;
    std::vector<double> after;
    std::string printed;
  };
  // Five values even where the count is 1, so the comparison also shows that stations past the
  // count keep theirs.
  const std::vector<double> file = {1, 2, 3, 4, 5};
  const Case cases[] = {
      {"five values for five sections",
       {0.5, 0.25, 100.125, -3, 12345.678915},
       5,
       {0.5, 0.25, 100.125, -3, 12345.678915},
       " ==> overriding chord\n"
       "     chord( 1) =      0.50000\n"
       "     chord( 2) =      0.25000\n"
       "     chord( 3) =    100.12500\n"
       "     chord( 4) =     -3.00000\n"
       "     chord( 5) =  12345.67892\n"},
      {"four values for five sections", {9, 9, 9, 9}, 5, file, " ==> not overriding chord (nspn=5 but size=4)\n"},
      {"unset, five sections", {0.0}, 5, file, " ==> not overriding chord (nspn=5 but size=1)\n"},
      {"unset, one station", {0.0}, 1, {0, 2, 3, 4, 5}, " ==> overriding chord\n     chord( 1) =      0.00000\n"},
      {"field widths", {0.12345678}, 1, {0.12345678, 2, 3, 4, 5}, " ==> overriding chord\n     chord( 1) =      0.12346\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::vector<double> values = file;
    CapturedConsole console;
    // Calls the common routine directly with its values, so no source needs to be bound here.
    override_values("chord", FrozenReals{static_cast<int>(c.plugin.size()), c.plugin.data()}, c.count, values.data());
    EXPECT_EQ(c.after, values);
    EXPECT_EQ(c.printed, console.str());
  }
}

// Each callback reads the parameter of its own name and prints that name.
TEST(SectionOverrides, EachCallbackReadsItsOwnParameter)
{
  using Callback = void (*)(int*, double*);
  struct Case
  {
    Callback callback;
    BladeArgument arg;
  };
  const Case cases[] = {
      {override_chord, arg_chord},
      {override_thk_c, arg_thk_c},
      {override_inci, arg_inci},
      {override_devn, arg_devn},
      {override_cur2, arg_cur2},
      {override_cur3, arg_cur3},
      {override_cur4, arg_cur4},
      {override_cur5, arg_cur5},
      {override_cur6, arg_cur6},
      {override_cur7, arg_cur7},
      {override_in_beta, arg_in_beta},
      {override_out_beta, arg_out_beta},
      {override_u2, arg_u2},
      {override_u3, arg_u3},
      {override_u4, arg_u4},
      {override_u5, arg_u5},
      {override_u6, arg_u6},
      {override_span_in_beta, arg_span_in_beta},
      {override_span_out_beta, arg_span_out_beta},
      {override_span_curv_ctrl, arg_span_curv_ctrl},
  };
  // Two values per parameter: enough to show the station order, and different from the count of 3
  // used for the refusal below.
  TestValues bound(2);
  for (const Case& c : cases)
  {
    const std::string name = blade_arg_names[c.arg];
    SCOPED_TRACE(name);
    double values[2] = {-1, -1};
    int count = 2;
    CapturedConsole console;
    c.callback(&count, values);
    // A callback wired to a neighbouring parameter would be off by 10 here.
    EXPECT_EQ(10.0 * c.arg + 1, values[0]);
    EXPECT_EQ(10.0 * c.arg + 2, values[1]);
    char line1[64], line2[64];
    std::snprintf(line1, sizeof line1, "     %s( 1) = %12.5f\n", name.c_str(), 10.0 * c.arg + 1);
    std::snprintf(line2, sizeof line2, "     %s( 2) = %12.5f\n", name.c_str(), 10.0 * c.arg + 2);
    EXPECT_EQ(" ==> overriding " + name + "\n" + line1 + line2, console.str());
    // The array has only two entries. That is enough because a refused override writes nothing.
    count = 3;
    // A second capture, so the refusal is compared without the lines printed by the accepted call.
    CapturedConsole refused;
    c.callback(&count, values);
    EXPECT_EQ(" ==> not overriding " + name + " (nspn=3 but size=2)\n", refused.str());
  }
}

TEST(SectionOverrides, NothingHappensWithoutABoundSource)
{
  // Kept for the last line of the test, which restores it. The checks between are EXPECT, not
  // ASSERT, so a failed one does not return before that.
  FrozenSource previous = bind_frozen_source(nullptr);
  double values[1] = {7};
  int count = 1;
  CapturedConsole console;
  override_chord(&count, values);
  EXPECT_EQ(7.0, values[0]);
  EXPECT_EQ("", console.str());
  bind_frozen_source(previous);
}

} // namespace
