// Tests of the sample wing's inputs: trimming, assignments, case files (comments, blanks, later
// values replacing earlier ones) and the errors that name the text, file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "WingInputs.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using wing::Inputs;

struct AssignmentCase
{
  const char* text;
  const char* name;
  const char* value;
};

TEST(WingInputs, TrimmedDropsOuterBlanksTabsAndCarriageReturnsOnly)
{
  const std::pair<const char*, const char*> cases[] = {
    {"", ""}, {" \t\r ", ""}, {"Alpha", "Alpha"}, {" \tAlpha \r", "Alpha"}, {"a b\tc", "a b\tc"}, {"\nx\n", "\nx\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.second, wing::trimmed(c.first)) << '"' << c.first << '"';
}

TEST(WingInputs, AssignmentsSplitAtTheFirstEquals)
{
  const AssignmentCase cases[] = {
    {"Alpha=5", "Alpha", "5"},
    {"  Beta =-2.5", "Beta", "-2.5"},
    {"Boundary_Condition={\"Wing\": {\"bcType\": \"Wall\"}}", "Boundary_Condition", "{\"Wing\": {\"bcType\": \"Wall\"}}"},
    {"Tecplot=", "Tecplot", ""},
    {"Tecplot=a=b.dat\r", "Tecplot", "a=b.dat"},
  };
  for (const AssignmentCase& c : cases)
  {
    const auto assignment = wing::parseAssignment(c.text);
    EXPECT_EQ(c.name, assignment.first) << c.text;
    EXPECT_EQ(c.value, assignment.second) << c.text;
  }
  for (const char* bad : {"Alpha", "=5", "  =5", ""})
  {
    try
    {
      wing::parseAssignment(bad);
      ADD_FAILURE() << bad;
    }
    catch (const wing::WingCaseError& e)
    {
      EXPECT_EQ(std::string("not an input assignment Name=value: '") + bad + "'", e.what());
    }
  }
}

class WingCaseFile : public testing::Test
{
protected:
  void write(const std::string& content)
  {
    std::ofstream(file) << content;
  }
  // A folder per test: the cases may run at the same time, in other build trees too.
  const varntest::ScratchFolder folder{"wing_inputs_btest"};
  const std::string file = folder.file("wing.case");
};

TEST_F(WingCaseFile, LinesAreReadInOrderAndLaterValuesReplaceEarlierOnes)
{
  write("# the sample wing\n\nAlpha=5\n   # indented comment\nVolume_Mesher=TetGen\r\nAlpha=7\n");
  Inputs inputs{{"Beta", "1"}, {"Alpha", "0"}};
  wing::readCaseFile(file, inputs);
  EXPECT_EQ((Inputs{{"Beta", "1"}, {"Alpha", "7"}, {"Volume_Mesher", "TetGen"}}), inputs);
  wing::setInput(inputs, "Beta", "2");
  EXPECT_EQ("2", wing::inputValue(inputs, "Beta", "0"));
  EXPECT_EQ("none", wing::inputValue(inputs, "Tecplot", "none"));
}

TEST_F(WingCaseFile, ABadLineOrAMissingFileIsNamed)
{
  write("Alpha=5\n\nAlpha 7\n");
  Inputs inputs;
  try
  {
    wing::readCaseFile(file, inputs);
    ADD_FAILURE();
  }
  catch (const wing::WingCaseError& e)
  {
    EXPECT_EQ(file + ":3: not an input assignment Name=value: 'Alpha 7'", e.what());
  }
  try
  {
    wing::readCaseFile(file + ".missing", inputs);
    ADD_FAILURE();
  }
  catch (const wing::WingCaseError& e)
  {
    EXPECT_EQ("cannot read the case file " + file + ".missing", e.what());
  }
}

// A byte-order mark before the first input and a NUL inside a line are named as such, not
// as an unknown input or a number cut short.
TEST_F(WingCaseFile, AByteOrderMarkOrANulIsNamed)
{
  struct Case
  {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
    {"\xEF\xBB\xBF" "Alpha=5\n", ":1: the case file begins with a byte-order mark; save it as plain text"},
    {std::string("Alpha=5\nBeta=1\0" "2\n", 17), ":2: the line holds a NUL character"},
  };
  for (const Case& c : cases)
  {
    write(c.text);
    Inputs inputs;
    try
    {
      wing::readCaseFile(file, inputs);
      ADD_FAILURE() << c.message;
    }
    catch (const wing::WingCaseError& e)
    {
      EXPECT_EQ(file + c.message, e.what());
    }
  }
}

} // namespace
