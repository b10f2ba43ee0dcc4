// The section builder on small run tables: the default section with its camber lines and
// leading-edge options, NACA and circle sections, the families without a curve, the
// record fields, the grid rule, the spline data file, the developer files, and the stops
// for a bad NACA word and a leading-edge position outside the surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "fortran_rt/Units.h"
#include "vanex/SectionBuilder.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;

namespace
{

const std::vector<float> curv_X = {-0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 1.25f};
const std::vector<float> curv_K = {-1, 0, 1, 2, 1.5f, 0.5f, -0.5f};

// Section 1 of three, "sect1", slopes 0.5 and -0.3, point-wise thickness.
struct Builder
{
  // Declared first, so it exists before the other members and is destroyed after them.
  ScratchDirectory dir;
  // One entry per section, so the lengths must stay equal to a.nspn = 3. These members own the
  // storage that the arguments in a are set from.
  std::vector<double> stack_u = std::vector<double>(3, 25), stack_v = std::vector<double>(3, 0),
                      lethk = std::vector<double>(3, 0.02), tethk = std::vector<double>(3, 0.01),
                      umax = std::vector<double>(3, 0.4), stingl = std::vector<double>(3, 0.05),
                      jcells = std::vector<double>(3, 0), offset = std::vector<double>(3, 0);
  std::vector<int> ncp_curv = std::vector<int>(3, 7), ncp_thk = std::vector<int>(3, 0), bggrid = std::vector<int>(3, 1);
  // Two columns per section: section j has its abscissae in column 2j - 1 and its curvatures in
  // column 2j, so three sections need six columns.
  Table<double> curv{20, 6}, thk{20, 6};
  std::vector<double> v_ratio = std::vector<double>(3, 0.1), u_ext = std::vector<double>(3, 0.0),
                      xr_top = std::vector<double>(3, 0.5), xr_bot = std::vector<double>(3, 0.5),
                      wedge = std::vector<double>(3, 60.0), leg = std::vector<double>(3, 0.4),
                      u_ext2 = std::vector<double>(3, 0.2), yr_top = std::vector<double>(3, 0.5),
                      yr_bot = std::vector<double>(3, 0.4), xf_top = std::vector<double>(3, 0.3),
                      xf_bot = std::vector<double>(3, 0.35), yf_top = std::vector<double>(3, 0.8),
                      yf_bot = std::vector<double>(3, 0.7), tip = std::vector<double>(3, 0.002),
                      thk_top = std::vector<double>(3, 0.2), thk_bot = std::vector<double>(3, 0.15);
  // One column per section; the tests read rows 4, 13 and 14 after a run.
  Table<double> data{15, 3};
  Table<float> lines{12, 3};
  std::vector<int> tindex = std::vector<int>(3, 0), tcounts = std::vector<int>(3, 0);
  // Holds pointers to curv, thk, data and lines of this same object, so a copied Builder would
  // still work on the tables of the first one.
  SectionBuildArgs a;
  // Text printed by the last run(), set also when that run ended in an exception.
  std::string console;

  // Sets up a complete valid call. Each test changes only the fields it is about, between
  // construction and run().
  Builder()
  {
    for (int j = 1; j <= 3; j++)
      for (int k = 1; k <= 7; k++)
      {
        // For section 2 this fills columns 3 and 4; the tables count from 1, the vectors from 0.
        curv(k, 2 * j - 1) = curv_X[static_cast<std::size_t>(k - 1)];
        curv(k, 2 * j) = curv_K[static_cast<std::size_t>(k - 1)];
      }
    a.thk_c = 0.1;
    a.sinl = 0.5;
    a.sext = -0.3;
    a.chord = 1;
    a.section = 1;
    a.section_suffix = "1.1.caseB";
    a.airfoil_type = "sect1";
    a.stagger = 30;
    a.chord_option = 0;
    a.stack_u = stack_u;
    a.stack_v = stack_v;
    a.stack_switch = 1;
    a.nspn = 3;
    a.nblades = 20;
    a.ncp_curv = ncp_curv;
    a.ncp_thk = ncp_thk;
    a.curv_ctrl = &curv;
    a.thk_ctrl = &thk;
    a.lethk = lethk;
    a.tethk = tethk;
    a.le_controls = LEControls{v_ratio, u_ext, xr_top, xr_bot, wedge, leg};
    // v_ratio serves both this record and le_controls, so changing it affects both leading-edge
    // options; u_ext and u_ext2 are separate.
    a.sting_data = StingData{v_ratio, u_ext2, yr_top, yr_bot, xf_top, xf_bot, yf_top, yf_bot, tip, thk_top, thk_bot};
    a.umax = umax;
    a.stingl = stingl;
    a.LE_Degree = 3;
    a.no_LE_segments = 4;
    a.section_data = &data;
    a.bsf = 1;
    a.throat_lines = &lines;
    a.throat_index = tindex;
    a.throat_counts = tcounts;
    a.casename = "caseB";
    a.jcells = jcells;
    a.offset_percent = offset;
    a.bggrid_option = bggrid;
  }

  // Runs bladegen on the current arguments and keeps its console text. An exception is passed on
  // after the text is saved, so a test can check both the stop and its message.
  void run()
  {
    CapturedConsole c;
    try
    {
      bladegen(a);
    }
    catch (...)
    {
      console = c.str();
      // An exception can leave bladegen between opening and closing a file; closing the units here
      // keeps them from staying open into the next Builder.
      fortran_rt::close_all();
      throw;
    }
    console = c.str();
  }

  // The outline as stored, and whether it closes at the trailing edge.
  float x(int i) const { return section_outlines().x(i, a.section); }
  // The outlines live in a store outside Builder, by section number, so x() and y() follow
  // a.section and can show points left by an earlier run.
  float y(int i) const { return section_outlines().y(i, a.section); }
  // Points 1 and 241 are the two ends of the outline at the trailing edge, with the leading edge
  // at 121. The comparison is exact: nearly equal ends do not count as closed.
  bool closed() const { return x(1) == x(241) && y(1) == y(241); }
  // Counts the lines of the blade file less the two that are not points: 243 lines give 241.
  int blade_file_points() const
  {
    std::istringstream in(dir.read("blade." + a.section_suffix.trim()));
    int n = 0;
    for (std::string line; std::getline(in, line);) n++;
    return n - 2;
  }
};

// Zeroes one section's column over its full length, so that points found there afterwards must
// come from the run under test.
void clear_outline(int section)
{
  for (int i = 1; i <= max_section_outline_points; i++) section_outlines().x(i, section) = section_outlines().y(i, section) = 0;
}

} // namespace

// With chord_option 0 the stagger is the mean of the inlet and exit angles, not the 30 set in
// a.stagger. Slopes 0.5 and -0.3 give 0.4636 and -0.2915 rad, hence sang = 0.0861.
TEST(SectionBuilder, DefaultSectionWithThePlainLeadingEdge)
{
  Builder b;
  b.run();
  EXPECT_EQ(b.a.np, 241);
  EXPECT_EQ(b.blade_file_points(), 241);
  EXPECT_TRUE(b.closed());
  EXPECT_EQ(section_state().le_pos, 1000);
  EXPECT_TRUE(has_line(b.console, " 121"));
  // The slopes are replaced by the stagger-relative ones.
  const float a_in = std::atan(0.5f), a_out = std::atan(-0.3f), sang = (a_in + a_out) / 2;
  // The angle left after taking off the stagger is 0.3776 rad at the inlet and -0.3776 at the
  // exit, so the slopes become about 0.397 and -0.397.
  EXPECT_FLOAT_EQ(static_cast<float>(b.a.sinl), std::tan(a_in - sang));
  EXPECT_FLOAT_EQ(static_cast<float>(b.a.sext), std::tan(a_out - sang));
  EXPECT_FLOAT_EQ(section_state().sang, sang);
  // The chord line turned by the stagger, scaled by chrd: the trailing edge lies that far
  // from the leading edge.
  const double chrd = 1 / std::fabs(std::cos(sang));
  // Here chrd = 1 / cos(0.0861), about 1.0037.
  EXPECT_NEAR(std::hypot(b.x(1) - b.x(121), b.y(1) - b.y(121)), chrd, 0.05);
  EXPECT_NEAR(std::atan2(b.y(1) - b.y(121), b.x(1) - b.x(121)), sang, 0.05);
  // Record fields and the Zweifel coefficient of the relative angles.
  const float pitch = static_cast<float>(6.2831854820251465 / 20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.data(13, 1)), pitch);
  // Row 4 is in degrees: 0.3776 rad is about 21.63.
  EXPECT_NEAR(b.data(4, 1), (a_in - sang) / 0.0174532924f, 1e-4);
  const float e = a_out - sang, i = a_in - sang;
  // The two relative angles are equal and opposite, so their tangents cancel and the expected
  // value is zero up to rounding.
  EXPECT_NEAR(b.data(14, 1), std::cos(e) * std::cos(e) * 2 * pitch * (std::tan(i) + std::tan(e)), 1e-6);
  // The throat of this section, with its own candidate count kept.
  EXPECT_GT(b.a.n_normal_distance, 0);
  // The count goes into the entry of the section that was built, index 0 for section 1.
  EXPECT_EQ(b.tcounts[0], b.a.n_normal_distance);
  EXPECT_GE(b.tindex[0], 1);
  EXPECT_GT(b.lines(2, 1), b.lines(4, 1));
  EXPECT_FALSE(b.dir.exists("topcurve.1.1.caseB"));
  EXPECT_FALSE(b.dir.exists("splinedata_section.1.caseB.dat"));
}

TEST(SectionBuilder, ZweifelCoefficientIsZeroAtZeroAngles)
{
  Builder b;
  // Both angles and their mean are then exactly zero, which is why the checks below can compare
  // without a tolerance.
  b.a.sinl = b.a.sext = 0;
  b.run();
  EXPECT_EQ(b.data(14, 1), 0.0);
  EXPECT_EQ(b.data(4, 1), 0.0);
}

TEST(SectionBuilder, CurvatureCamberLineAndTheSplineDataFile)
{
  Builder b;
  b.a.curv_option = 1;
  // Section 2 takes its control points from columns 3 and 4. The section suffix stays 1.1, so the
  // spline data file is named by the section number and the blade file by the suffix.
  b.a.section = 2;
  b.run();
  EXPECT_EQ(b.a.np, 241);
  EXPECT_TRUE(b.closed());
  // The slopes stay; the angles are the absolute ones.
  EXPECT_EQ(b.a.sinl, 0.5);
  EXPECT_FLOAT_EQ(section_state().inlet_angle, std::atan(0.5f));
  const std::string text = b.dir.read("splinedata_section.2.caseB.dat");
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Four heading lines, 121 rows at indices 4 to 124, then 14 closing lines: 139 in all.
  ASSERT_EQ(lines.size(), 4u + 121 + 3 + 11);
  EXPECT_EQ(lines[1], " section : 2");
  EXPECT_EQ(lines[3], " #     u         camber       camber_slope    camber_curvature  thick_distribution  "
                      "thick_multiplier");
  EXPECT_EQ(lines[4].substr(0, 25), "  1   0.0000000000000000 ");
  EXPECT_EQ(lines[124].substr(0, 25), "121   1.0000000000000000 ");
  // A three-character index, two blanks and six columns of 21 characters: 131.
  EXPECT_EQ(lines[124].size(), 3u + 2 + 6 * 21);
  // The multiplier column is zero without multipliers.
  EXPECT_EQ(lines[60].substr(lines[60].size() - 21), " 0.0000000000000000  ");
  // The name has 30 characters and is printed in a field of 80, which leaves 50 trailing blanks.
  EXPECT_TRUE(has_line(b.console, " splinedata_section.2.caseB.dat" + std::string(80 - 30, ' ')));
  EXPECT_TRUE(has_line(b.console, " stingl: 0.05"));
}

TEST(SectionBuilder, CurvatureControlWithAnotherFamilyGivesNoCurve)
{
  Builder b;
  b.a.curv_option = 1;
  b.a.section = 3;
  b.a.airfoil_type = "clark";
  // Without this, points left in section 3 by another test in the same process would hide that
  // this run stores none.
  clear_outline(3);
  b.run();
  EXPECT_FALSE(b.dir.exists("blade.1.1.caseB"));
  EXPECT_EQ(b.x(1), 0.0f);
  EXPECT_EQ(b.x(100), 0.0f);
}

TEST(SectionBuilder, NacaSections)
{
  for (const char* word : {"0012", "2412"})
  {
    Builder b;
    b.a.airfoil_type = word;
    b.a.stagger = 0;
    // Takes the stagger and chord as given, here 0 and 2, instead of deriving them from the
    // angles.
    b.a.chord_option = 1;
    b.a.chord = 2;
    b.run();
    EXPECT_EQ(b.a.np, 241) << word;
    EXPECT_TRUE(b.closed()) << word;
    EXPECT_TRUE(b.dir.exists("uvnaca.dat"));
    // The word is printed as a number, so 0012 loses its leading zeros.
    EXPECT_TRUE(has_line(b.console, std::string(" naca = ") + (word[0] == '0' ? "12" : "2412")));
    // Unturned and scaled by the chord: 2 long; 0012 symmetric about its chord line.
    EXPECT_NEAR(b.x(1) - b.x(121), 2.0f, 1e-5) << word;
    if (word[0] == '0')
    {
      // Point i on one side faces 242 - i on the other: 1 with 241, 120 with 122. The leading
      // edge, 121, is its own partner and is left out.
      for (int i = 1; i <= 120; i++) EXPECT_NEAR(b.y(i), -b.y(242 - i), 1e-6) << i;
    }
    EXPECT_EQ(b.data(4, 1), 0.0);
  }
}

TEST(SectionBuilder, CircleIsScaledByTheChordOnly)
{
  Builder b;
  b.a.airfoil_type = "crcle";
  b.a.chord = 3;
  b.a.stagger = 30;
  b.run();
  EXPECT_EQ(b.a.np, 241);
  EXPECT_TRUE(b.closed());
  EXPECT_EQ(b.a.stagger, 30.0);
  // A section turned by 30 degrees would span only 3 * cos(30) = 2.6 here, so the full 3 shows
  // that the stagger is not applied.
  EXPECT_NEAR(b.x(1) - b.x(121), 3.0f, 1e-5);
  // Points 61 and 181 lie halfway along the two sides, so their distance in y is the diameter.
  EXPECT_NEAR(b.y(61) - b.y(181), 3.0f, 1e-3);
  EXPECT_TRUE(has_line(b.console, " Inlet and exit camber angles are not defined for this airfoil type: set to 0"));
}

TEST(SectionBuilder, LeadingEdgeSplines)
{
  for (int option : {1, 2})
  {
    Builder b;
    // Needed for both splines: the default point-wise thickness gives no leading-edge position,
    // and the run would stop as in the Stops test.
    b.a.thk_option = 1;
    b.a.le_option = option;
    b.a.LE_Degree = option == 1 ? 3 : 4;
    b.run();
    const int m = section_state().le_pos;
    EXPECT_GE(m, 2) << option;
    EXPECT_EQ(b.a.np, 241) << option;
    // ASSERT ends the test at the first bad point instead of reporting up to 241 of them.
    for (int i = 1; i <= 241; i++) ASSERT_TRUE(std::isfinite(b.x(i)) && std::isfinite(b.y(i))) << i;
    EXPECT_TRUE(has_line(b.console, " le_pos bladgen = " + std::to_string(m))) << b.console;
    const std::string compare = b.dir.read("compare.caseB.txt");
    // rfind with position 0 matches only at the start of the text, so this checks the first
    // record.
    EXPECT_EQ(compare.rfind(" xtop_refine", 0), 0u);
    EXPECT_NE(compare.find("xtop rotated"), std::string::npos) << option;
    if (option == 2)
    {
      EXPECT_TRUE(has_line(b.console, " ncp_sting 6"));
    }
  }
}

TEST(SectionBuilder, OtherLeadingEdgeOptionClosesTheCompareFile)
{
  Builder b;
  b.a.thk_option = 1;
  // Neither of the two spline options, so the compare file must be complete without the records of
  // the rotated points.
  b.a.le_option = 3;
  b.run();
  EXPECT_EQ(b.a.np, 241);
  const std::string compare = b.dir.read("compare.caseB.txt");
  int records = 0;
  for (char c : compare) records += c == '\n';
  EXPECT_EQ(records, 8);
  EXPECT_EQ(compare.find("rotated"), std::string::npos);
  // No spline: the leading edge of the outline is the refined one, all zeros before placing.
  EXPECT_EQ(b.x(121), b.x(120));
}

TEST(SectionBuilder, Stops)
{
  {
    Builder b;
    // Four characters select the NACA reading, and the letter then makes the word invalid.
    b.a.airfoil_type = "00a1";
    EXPECT_THROW(b.run(), GeneratorStop);
    EXPECT_TRUE(has_line(b.console, " Airfoil type of four characters is not a four-digit NACA number: 00a1"))
        << b.console;
  }
  {
    // The point-wise thickness leaves i_le at 0: no leading edge to refine.
    Builder b;
    // thk_option keeps its default here, unlike in the LeadingEdgeSplines test.
    b.a.le_option = 1;
    EXPECT_THROW(b.run(), GeneratorStop);
    EXPECT_TRUE(has_line(b.console, " Leading-edge position le_pos outside 2..121: 0")) << b.console;
  }
}

TEST(SectionBuilder, GridNeedsFiveBlades)
{
  Builder b;
  b.a.grid_flag = true;
  // Below the limit of five, so the grid is skipped although its flag is set; the section itself
  // is still built.
  b.a.nblades = 3;
  b.run();
  EXPECT_TRUE(has_line(b.console, " i_slope in bladgen: 0"));
  EXPECT_FALSE(b.dir.exists("2Dbladegrid.1.1.caseB.x"));
}

TEST(SectionBuilder, DeveloperFilesOnlyInDeveloperMode)
{
  Builder b;
  b.a.develop_mode = true;
  b.run();
  // The default section test checks the opposite for topcurve, with the mode off.
  for (const char* name : {"topcurve.1.1.caseB", "botcurve.1.1.caseB", "uvblade.1.1.caseB"})
    EXPECT_TRUE(b.dir.exists(name)) << name;
}
