// The blade coordinate file: the trailing-edge closing by airfoil type and end points,
// the pitch in the header and handed back, the file's name and its cut at 32 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BladeCoordinateFile.h"

using namespace vanex;
using vanex_test::ScratchDirectory;

namespace
{

// Holds a five-point outline and the values the writer hands back. The defaults supply points 2 to
// 4, (0.5, 0.1), (0, 0) and (0.5, -0.1), and the constructor sets the two trailing-edge ends. The
// writer closes x and y in place, so the tests read the result from the outline after write().
struct Outline
{
  std::vector<float> x{0, 0.5f, 0, 0.5f, 0}, y{0, 0.1f, 0, -0.1f, 0};
  float pitch = 0;
  double x_mid = 0, x_last = 0;

  Outline(float x1, float y1, float xn, float yn)
  {
    x.front() = x1;
    y.front() = y1;
    x.back() = xn;
    y.back() = yn;
  }
  void write(const char* type, int nblades = 20, const char* name = "3.1.rotor")
  {
    write_blade_coordinates(x, y, 5, nblades, 0, 0.5f, -0.25f, 2.0f, Text32(name), 3, pitch, x_mid, x_last,
                            fortran_rt::FixedText<20>(type));
  }
};

} // namespace

TEST(BladeCoordinateFile, TrailingEdgeClosing)
{
  ScratchDirectory dir;
  struct Case
  {
    float x1, y1, xn, yn;
    const char* type;
    float x_end, y_first, y_last;
  };
  // With both ends at x = 1, sect1 keeps its gap of 0.002 while 0012 gets y = 0 at both ends. Ends
  // at x 0.999 and 1.001 are joined at (1, 0) for either type.
  const Case cases[] = {{1, 0.001f, 1, -0.001f, "sect1", 1, 0.001f, -0.001f},
                        {1, 0.001f, 1, -0.001f, "0012", 1, 0, 0},
                        {0.999f, 0.002f, 1.001f, -0.002f, "sect1", 1, 0, 0},
                        {0.999f, 0.002f, 1.001f, -0.002f, "0012", 1, 0, 0}};
  for (const Case& c : cases)
  {
    Outline o(c.x1, c.y1, c.xn, c.yn);
    o.write(c.type);
    EXPECT_EQ(o.x.front(), c.x_end) << c.type;
    EXPECT_EQ(o.x.back(), c.x_end) << c.type;
    EXPECT_EQ(o.y.front(), c.y_first) << c.type;
    EXPECT_EQ(o.y.back(), c.y_last) << c.type;
    EXPECT_EQ(o.x_last, c.x_end);
    EXPECT_EQ(o.x_mid, 0.0);
  }
}

TEST(BladeCoordinateFile, HeaderPitchAndName)
{
  ScratchDirectory dir;
  Outline o(1, 0, 1, 0);
  o.write("sect1", 40);
  // The constant is 2 pi rounded to float, and the quotient is rounded to float again, so the
  // comparison can be exact.
  EXPECT_EQ(o.pitch, static_cast<float>(6.2831854820251465 / 40));
  const std::string text = dir.read("blade.3.1.rotor");
  const std::string header = " 0.5000000000000000 -0.2500000000000000  1.0000000000000000  1.0000000000000000  "
                             "0.1570796370506287 \n";
  ASSERT_EQ(text.rfind("3.1.rotor\n" + header, 0), 0u) << text;
  int records = 0;
  for (char ch : text) records += ch == '\n';
  EXPECT_EQ(records, 2 + 5);

  Outline wide(1, 0, 1, 0);
  wide.write("sect1", 20, "3.1.a_case_name_of_many_letters");
  // The prefix "blade." takes 6 of the 32 characters, which leaves 26 for the name of 31.
  EXPECT_TRUE(dir.exists("blade.3.1.a_case_name_of_many_le"));
}

TEST(BladeCoordinateFile, TooWideHeaderValueGivesAsterisks)
{
  ScratchDirectory dir;
  Outline o(1, 0, 1, 0);
  write_blade_coordinates(o.x, o.y, 5, 20, 0, 100.0f, -10.0f, 2.0f, Text32("w"), 1, o.pitch, o.x_mid, o.x_last,
                          fortran_rt::FixedText<20>("sect1"));
  // Skips the two characters of the name line, then takes two 19-character fields with their
  // spaces. With 16 decimals, 100 and -10 each need 20 characters.
  EXPECT_EQ(dir.read("blade.w").substr(2, 40), std::string(19, '*') + " " + std::string(19, '*') + " ");
}
