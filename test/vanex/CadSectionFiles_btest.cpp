// The section files split from a blade point file (names without leading zeros, line
// counts, the written layout, a missing or short point file) and the spanwise control
// B-splines (only the tables the options ask for; the end sections take the end rows).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/CadSectionFiles.h"
#include "vanex/RunState.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;
using vanex_test::ScratchDirectory;

namespace
{

// A blade point file of `sections` sections of np points; point j of section i at
// (i, j, i + j / 1000), and `missing` lines left out at the end.
std::string blade_points(int np, int sections, int missing = 0)
{
  std::ostringstream out;
  out << " " << np << " " << sections << "\n";
  for (int i = 1; i <= sections; i++)
    for (int j = 1; j <= np; j++)
      if ((i - 1) * np + j <= np * sections - missing) out << i << " " << j << " " << i + j / 1000.0 << "\n";
  return out.str();
}

int line_count(const std::string& text)
{
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A fresh run of nspn sections whose spanwise curvature control has 3 control points of u
// and of curvature, and a curvature table of `rows` rows (columns span, u2, cur2, cur3).
RunState& curvature_control_run(int nspn, int rows)
{
  RunState& s = run_state();
  begin_run(s);
  s.nspn = nspn;
  s.span_ncp_u = s.span_ncp_cur = 3;
  s.span_curv_table = Table<double>(rows, 4);
  return s;
}

} // namespace

TEST(CadSectionFiles, OneFilePerSection)
{
  ScratchDirectory dir;
  dir.write("blade3d.rotor.dat", blade_points(241, 21));
  CapturedConsole console;
  write_cad_section_files(1.5, "rotor   ", "  1", 12, "rotor");
  for (int i = 1; i <= 21; i++) EXPECT_EQ(241, line_count(dir.read("sec" + std::to_string(i) + ".rotor.dat"))) << i;
  EXPECT_FALSE(dir.exists("sec22.rotor.dat"));
  EXPECT_FALSE(dir.exists("sec01.rotor.dat"));
  const std::string sec7 = dir.read("sec7.rotor.dat");
  EXPECT_EQ("       7.0000000000000000        1.0000000000000000        7.0010000000000003",
            sec7.substr(0, sec7.find('\n')));
  const std::string c = console.str();
  for (const char* line : {" casename: rotor", " Fname: blade3d.rotor.dat", " # of points: 241",
                           " # of sections: 21", " bsf: 1.5", " Number of blades in this row: 12", " --- END ---"})
    EXPECT_TRUE(vanex_test::has_line(c, line)) << line;
}

TEST(CadSectionFiles, MissingOrShortBladePointFileStops)
{
  ScratchDirectory dir;
  const std::string head = "\n casename: rotor\n\n Fname: blade3d.rotor.dat\n\n Creating section data files for CAD system...\n";
  expect_stop([] { write_cad_section_files(1, "rotor", "", 3, "rotor"); },
              head + " Blade point file not found: blade3d.rotor.dat\n", "Blade point file not found: blade3d.rotor.dat");
  dir.write("blade3d.rotor.dat", blade_points(5, 3, 2));
  expect_stop([] { write_cad_section_files(1, "rotor", "", 3, "rotor"); },
              head + "\n # of points: 5\n\n # of sections: 3\n\n bsf: 1.0\n Number of blades in this row: 3\n\n"
                     " Blade point file blade3d.rotor.dat ends before point 4 of section 3\n",
              "Blade point file blade3d.rotor.dat ends before point 4 of section 3");
  // The sections before stay written.
  EXPECT_EQ(5, line_count(dir.read("sec2.rotor.dat")));
}

TEST(CadSectionFiles, SpanControlBSplineBuildsTheTablesOfItsOptions)
{
  // Curvature: 3 stations, m = 3 (columns span, u2, cur2, cur3).
  RunState& s = curvature_control_run(3, 3);
  const double rows[3][4] = {{0, 0.3, 1, 0.5}, {0.5, 0.4, 2, 0.7}, {1, 0.5, 4, 0.9}};
  for (int r = 1; r <= 3; r++)
    for (int c = 1; c <= 4; c++) s.span_curv_table(r, c) = rows[r - 1][c - 1];
  s.span_thk_table = Table<double>(3, 3);
  const std::vector<double> span = {0.1, 0.45, 0.9};
  CapturedConsole console;
  span_control_bspline(3, span);
  EXPECT_EQ(" creating cubic bspline with spancontrolinput file\n bspline created successfully\n", console.str());
  ASSERT_EQ(3, s.span_curv_src.rows());
  ASSERT_EQ(4, s.span_curv_src.columns());
  EXPECT_EQ(0, s.span_thk_src.rows());
  EXPECT_EQ(0, s.span_le_src.rows());
  for (int i = 1; i <= 3; i++) EXPECT_EQ(span[static_cast<std::size_t>(i - 1)], s.span_curv_src(i, 1));
  // The end sections take the end rows whatever their spans; the middle one lies between.
  for (int c = 2; c <= 4; c++)
  {
    EXPECT_DOUBLE_EQ(rows[0][c - 1], s.span_curv_src(1, c)) << c;
    EXPECT_DOUBLE_EQ(rows[2][c - 1], s.span_curv_src(3, c)) << c;
    EXPECT_GT(s.span_curv_src(2, c), rows[0][c - 1]) << c;
    EXPECT_LT(s.span_curv_src(2, c), rows[2][c - 1]) << c;
  }
  // The section builder's curvature table: u from 0 over u2 to 1, curvature 0, cur2, cur3.
  EXPECT_DOUBLE_EQ(0.3, s.curv_ctrl_table(3, 1));
  EXPECT_DOUBLE_EQ(1.0, s.curv_ctrl_table(3, 2));
  EXPECT_DOUBLE_EQ(0.5, s.curv_ctrl_table(4, 2));
  EXPECT_DOUBLE_EQ(0.9, s.curv_ctrl_table(4, 6));
}

TEST(CadSectionFiles, SpanControlOfTooFewStationsStops)
{
  curvature_control_run(2, 1);
  expect_stop([] { span_control_bspline(2, {0, 1}); },
              " creating cubic bspline with spancontrolinput file\n"
              " Spanwise curvature control points: a spanwise B-spline needs at least 2 control points: 1\n",
              "Spanwise curvature control points: a spanwise B-spline needs at least 2 control points: 1");
}
