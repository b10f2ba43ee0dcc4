// The blade section data file (unit words, throat-width word, labels, span field, the
// volume unit, the stop for an unknown unit), the cascade file's rows and the mean-line
// files of a flat plate.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BladeSummaryFiles.h"

using namespace vanex;
using vanex_test::ScratchDirectory;

namespace
{

// The line ends are dropped, and a newline at the end of the text adds no empty last line, so the
// size is the number of lines written.
std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct SectionData
{
  Table<double> data{15, 2};
  std::vector<ThroatLabel> labels{"btween", "te"};

  SectionData()
  {
    data(1, 1) = 0.5;
    data(1, 2) = 1;
    data(15, 1) = 2;
    data(15, 2) = 3.25;
  }
  // The file is written and read back by its bare name, so the caller must create its
  // ScratchDirectory before this call.
  std::vector<std::string> write(const char* unit)
  {
    write_blade_section_data(data, 2, 15, labels, "caseS", unit);
    std::ifstream in("blade_section_data.caseS.dat");
    return lines_of(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
};

} // namespace

TEST(BladeSummaryFiles, SectionDataInCentimetres)
{
  ScratchDirectory dir;
  SectionData d;
  const auto lines = d.write("cm");
  // Four preamble lines, the header at index 4, one row for each of the two sections, and the
  // volume line make 8.
  ASSERT_EQ(lines.size(), 8u);
  const std::string& h = lines[4];
  EXPECT_EQ(h.substr(0, 15), "section  span  ");
  EXPECT_NE(h.find("   chord [cm] "), std::string::npos);
  EXPECT_NE(h.find("   area[cm^2]  "), std::string::npos);
  EXPECT_NE(h.find("(r*delta_theta)TE  "), std::string::npos);
  EXPECT_EQ(h.substr(h.size() - 17), "le/te/btween/none");
  EXPECT_EQ(lines[5].substr(0, 20), "   1     0.50000000 ");
  // The label field holds five characters after four blanks: "btween" loses its last letter and
  // "te" is filled up with three blanks.
  EXPECT_EQ(lines[5].substr(lines[5].size() - 9), "    btwee");
  EXPECT_EQ(lines[6].substr(lines[6].size() - 9), "    te   ");
  EXPECT_NE(lines[7].find("Total Volume of the blade ="), std::string::npos);
  EXPECT_EQ(lines[7].substr(lines[7].size() - 6), "[cm^3]");
}

TEST(BladeSummaryFiles, SectionDataUnitsAndThroatWidthWord)
{
  ScratchDirectory dir;
  struct Case
  {
    const char* unit;
    const char* chord;
    const char* volume;
  };
  // "m)" must give the same output as "m". The header pads the unit to two characters, as in [ m],
  // but the volume line does not.
  for (const Case& c : {Case{"m)", "chord [ m]", "[m^3]"}, Case{"m", "chord [ m]", "[m^3]"},
                        Case{"mm", "chord [mm]", "[mm^3]"}})
  {
    SectionData d;
    // Here the first section is "te" and the header still says LE, so the first label does not
    // choose the word.
    d.labels = {"te", "le"};
    const auto lines = d.write(c.unit);
    EXPECT_NE(lines[4].find(c.chord), std::string::npos) << c.unit;
    EXPECT_NE(lines[4].find("(r*delta_theta)LE"), std::string::npos) << c.unit;
    EXPECT_EQ(lines[7].substr(lines[7].size() - std::string(c.volume).size()), c.volume) << c.unit;
  }
}

TEST(BladeSummaryFiles, UnknownUnitStopsAfterThePreamble)
{
  ScratchDirectory dir;
  SectionData d;
  vanex_test::expect_stop([&] { d.write("in"); },
                          " Error in Blade scaling factor ...\n Check the Scaling factor in the input file ...\n",
                          "Error in Blade scaling factor ...\nCheck the Scaling factor in the input file ...");
  // The four preamble lines are already in the file when the unit is refused, and the header that
  // would name the unit is not.
  EXPECT_EQ(lines_of(dir.read("blade_section_data.caseS.dat")).size(), 4u);
}

TEST(BladeSummaryFiles, CascadeRows)
{
  ScratchDirectory dir;
  std::vector<double> v(7, 0.25), chord(7, 0.5);
  // The pitch is a single-precision 2 pi widened to double and divided by 20. That is why the last
  // column ends in 0.3141592741012573 and not 0.3141592653589793.
  write_cascade_nondim(v, v, v, v, chord, 6.2831854820251465 / 20, 7, 2, "caseC");
  const auto lines = lines_of(dir.read("cascade_nondim.caseC.dat"));
  ASSERT_EQ(lines.size(), 4u + 7);
  EXPECT_EQ(lines[3].size(), 1u + 123);
  EXPECT_EQ(lines[10].substr(0, 4), " 7  ");
  EXPECT_EQ(lines[10].substr(lines[10].size() - 20), " 0.3141592741012573 ");
}

TEST(BladeSummaryFiles, MeanLineOfAFlatPlate)
{
  for (double s : {1.0, 2.0})
  {
    ScratchDirectory dir;
    const int np = 41, m = 20;
    Table<double> X(np, 3), Y(np, 3), Z(np, 3);
    // The x values run from 1 at point 1 down to 0 at point 21 and back to 1 at point 41, so both
    // sides of the plate coincide and its mean line runs from 0 to 1.
    for (int p = 1; p <= np; p++) X(p, 3) = std::abs(p - 21) / 20.0;
    write_meanline_sec_csv(X, Y, Z, np, 3, m, s, "rotor");
    const auto lines = lines_of(dir.read("meanline.sec3.rotor.dat"));
    ASSERT_EQ(lines.size(), 24u);
    // The file extends the mean line by four points at each end. The scale applies to them too:
    // with s = 2 the first x is -0.14 and the last 2.14.
    const double first[] = {-0.07, -0.06, -0.05, -0.04}, last[] = {1.04, 1.05, 1.06, 1.07};
    for (int k = 0; k < 4; k++)
    {
      std::istringstream a(lines[static_cast<std::size_t>(k)]), b(lines[static_cast<std::size_t>(20 + k)]);
      // y and z start at 1 so that a line with missing columns, which leaves them untouched, fails
      // the checks for 0.
      double x = 0, y = 1, z = 1, xb = 0;
      a >> x >> y >> z;
      b >> xb;
      EXPECT_NEAR(x, s * first[k], 1e-7);
      EXPECT_EQ(y, 0.0);
      EXPECT_EQ(z, 0.0);
      EXPECT_NEAR(xb, s * last[k], 1e-7);
    }
  }
}
