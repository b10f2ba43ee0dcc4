// The shared Tecplot text: the log line and the opening failure, the number formats,
// five values to a block line, and the state names with their count check.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Field/output_Tecplot/Tecplot_File.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The text that write leaves in a fresh file, also when it raises.
template<class Write>
std::string written(Write write)
{
  // One path serves all calls, so the file is removed on both ways out and the next call starts
  // without it.
  const std::string path = tecplotPath("text.dat");
  try
  {
    // The file object lives in this block alone, so it is destroyed before either read below,
    // whether write returns or raises.
    Tecplot::TecplotFile file(path, Tecplot::openErrorArea);
    write(file.get());
  }
  catch (...)
  {
    // The text written so far travels as the message of a new exception; the caller reads it
    // through what(), and the type and message of the first exception are dropped.
    const std::string text = readText(path);
    std::remove(path.c_str());
    throw std::runtime_error(text);
  }
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

TEST(TecplotText, BlocksHoldFiveValuesToALineBetweenLineFeeds)
{
  // The edges of the five-value rule: an empty list still gives one line feed, exactly five values
  // open no further line, and a sixth goes to a line of its own.
  struct Case { std::vector<int> values; const char* text; };
  const Case cases[] = {
    {{}, "\n"},
    {{1, 2, 3, 4, 5}, "\n1 2 3 4 5 \n"},
    {{1, 2, 3, 4, 5, 6}, "\n1 2 3 4 5 \n6 \n"},
    {{-3, 10, 0, 7, 8, 9, 11, 12, 13, 14, 15}, "\n-3 10 0 7 8 \n9 11 12 13 14 \n15 \n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written([&](FILE* fp) { Tecplot::writeBlock(fp, c.values); }), c.text) << c.values.size();
}

TEST(TecplotText, NumberFormatsCarryTheirTrailingBlank)
{
  // A blank stands where the sign of a non-negative number would be: 1.0 starts with a blank and
  // -0.5 with its minus, so both take the same width.
  EXPECT_EQ(written([](FILE* fp) { Tecplot::writeBlock(fp, {1.0, -0.5}, Tecplot::realFormat); }),
            "\n 1.000000000000000e+00 -5.000000000000000e-01 \n");
  EXPECT_EQ(written([](FILE* fp) { Tecplot::writeBlock(fp, {-0.5, 0.0, 1.25e-7}, Tecplot::lipFormat); }),
            "\n-5.0000000e-01  0.0000000e+00  1.2500000e-07 \n");
}

TEST(TecplotText, TitleAndVariableNames)
{
  // With no names given, the count 3 produces q1 to q3.
  EXPECT_EQ(written([](FILE* fp) {
              Tecplot::writeTitle(fp);
              Tecplot::writeCoordinateNames(fp, 2);
              Tecplot::writeStateNames(fp, {}, 3);
            }),
            "\"\"\nVARIABLES = \"X\", \"Y\", \"q1\", \"q2\", \"q3\"");
  EXPECT_EQ(written([](FILE* fp) {
              Tecplot::writeCoordinateNames(fp, 1);
              Tecplot::writeStateNames(fp, {"rho u", "E"}, 2);
            }),
            "VARIABLES = \"X\", \"rho u\", \"E\"");
  EXPECT_EQ(written([](FILE* fp) { Tecplot::writeCoordinateNames3D(fp); }), "VARIABLES = \"X\", \"Y\", \"Z\"");
}

TEST(TecplotText, ANameListOfTheWrongLengthIsRefusedAfterTheCoordinateNames)
{
  std::string message, text;
  try
  {
    // The refused call runs twice: raisedText catches the first to keep its message, and the
    // second escapes so that written passes on the text. Neither adds to the file.
    written([&](FILE* fp) {
      Tecplot::writeCoordinateNames3D(fp);
      message = raisedText<AssertionException>([&] { Tecplot::writeStateNames(fp, {"a", "b"}, 3); });
      Tecplot::writeStateNames(fp, {"a", "b"}, 3);
    });
  }
  catch (const std::runtime_error& e)
  {
    text = e.what();
  }
  EXPECT_EQ(message, "Developer Error!!!\nAssertion \"(int) state_names.size() == N\" failed ");
  EXPECT_EQ(text, "VARIABLES = \"X\", \"Y\", \"Z\"");
}

TEST(TecplotText, TheLogLineComesFirstAndAnUnopenableFileIsRefusedWithItsName)
{
  const std::string path = "/nonexistent-dir/field.dat";
  testing::internal::CaptureStdout();
  const std::string message =
    raisedText<DeveloperException>([&] { Tecplot::TecplotFile file(path, Tecplot::openErrorPhysD3TopoD3); });
  // The log line is there although opening failed, so it is printed before the attempt.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output_Tecplot: filename = " + path + "\n");
  EXPECT_EQ(message, "Developer Error!!!\noutput_Tecplot<PhysD3,TopoD3> - Error opening file: " + path);
}

} // namespace
