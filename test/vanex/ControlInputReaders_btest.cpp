// The control-input readers on handmade files: the added end points of the curvature and
// thickness control points, the leading-edge section, the curvature debug file of the
// developer mode, refused counts, and the spanwise tables with the overrides of their
// curvature columns in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BladeArguments.h"
#include "vanex/GeneratorStop.h"
#include "vanex/InputReaders.h"
#include "vanex/RunState.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::RecordingSource;
using vanex_test::ScratchDirectory;

namespace
{

// One section of curvature points (0.1, 1), (0.5, 2), (0.9, 1) and of thickness points
// (0.2, 0.1), (0.4, 0.2), (0.6, 0.1).
std::string control_file(int curvature_points = 3, bool leading_edge = false)
{
  std::string t = "Control inputs\ncase\nSection 1\nCurvature\n" + std::to_string(curvature_points) + "\nu v\n";
  const char* curv[] = {"0.1 1", "0.5 2", "0.9 1"};
  // The three sample rows repeat, so the file has as many rows as its header announces. A count of
  // 19 is then refused for its size and not because rows run out.
  for (int k = 0; k < curvature_points; k++) t += std::string(curv[k % 3]) + "\n";
  t += "Thickness\nSection 1\nThickness\n3\nu v\n0.2 0.1\n0.4 0.2\n0.6 0.1\n";
  if (leading_edge)
    t += "Leading edge\ndegree segments\n3 4\nSection 1\nvalues\n"
         "0.01 0.02 1 2 3 4 5 6 7 8 9 10 11\n";
  return t;
}

// Loads the shared run state that the readers work on. begin_run comes first and the options after
// it, so that starting the run cannot undo them. casename_short becomes part of the debug file's
// name.
void prepare(int thk_option, int le_option, bool develop)
{
  RunState& s = run_state();
  begin_run(s);
  s.nspn = 1;
  s.thk_option = thk_option;
  s.le_option = le_option;
  s.develop_mode = develop;
  s.casename_short = "caseA";
}

std::vector<std::pair<double, double>> points(const Table<double>& t, int section, int n)
{
  std::vector<std::pair<double, double>> p;
  // Table indexes start at 1, and each section takes a pair of columns: section 1 has u in column
  // 1 and its value in column 2, section 2 has columns 3 and 4.
  for (int k = 1; k <= n; k++) p.emplace_back(t(k, 2 * section - 1), t(k, 2 * section));
  return p;
}

using Points = std::vector<std::pair<double, double>>;

TEST(ControlInputReader, EndPointsAreAdded)
{
  ScratchDirectory dir;
  dir.write("controlinputs.7.dat", control_file());
  struct Case
  {
    int thk_option;
    Points thickness;
  };
  // Option 2 grows the three points to seven. The inner additions continue the end segments: 2 *
  // 0.6 - 0.4 = 0.8 and 2 * 0.1 - 0.2 = 0. The outer ones, at -0.2 and 1.0, have the thickness 0.1
  // again. Option 3 adds only a (0, 0) at each end, giving five.
  const Case cases[] = {
      {2, {{-0.2, 0.1}, {0, 0}, {0.2, 0.1}, {0.4, 0.2}, {0.6, 0.1}, {0.8, 0}, {1.0, 0.1}}},
      {3, {{0, 0}, {0.2, 0.1}, {0.4, 0.2}, {0.6, 0.1}, {0, 0}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.thk_option);
    // Both cases read the same file into the same global state, so each pass starts a new run.
    prepare(c.thk_option, 0, false);
    CapturedConsole console;
    read_controlinputs("7", "");
    EXPECT_EQ("\n controlinputs.7.dat\n", console.str());
    const RunState& s = run_state();
    EXPECT_EQ(5, s.ncp_curv[0]);
    Points curv = points(s.curv_ctrl_table, 1, 5);
    // One point is added at each end on the line through the two nearest points: u is 2 * 0.1 -
    // 0.5 = -0.3 and 2 * 0.9 - 0.5 = 1.3, and the value is 2 * 1 - 2 = 0.
    const Points expected = {{-0.3, 0}, {0.1, 1}, {0.5, 2}, {0.9, 1}, {1.3, 0}};
    for (int k = 0; k < 5; k++)
    {
      // Computed end points such as -0.3 are not exact in binary, hence a tolerance instead of
      // equality.
      EXPECT_NEAR(expected[k].first, curv[k].first, 1e-15);
      EXPECT_NEAR(expected[k].second, curv[k].second, 1e-15);
    }
    const int n = static_cast<int>(c.thickness.size());
    EXPECT_EQ(n, s.ncp_thk_dist[0]);
    Points thk = points(s.thk_ctrl_table, 1, n);
    for (int k = 0; k < n; k++)
    {
      EXPECT_NEAR(c.thickness[k].first, thk[k].first, 1e-15) << k;
      EXPECT_NEAR(c.thickness[k].second, thk[k].second, 1e-15) << k;
    }
    EXPECT_FALSE(dir.exists("curvature_ctrl_pts.1.caseA.txt"));
  }
}

TEST(ControlInputReader, LeadingEdgeSectionAndDeveloperFile)
{
  ScratchDirectory dir;
  dir.write("run/controlinputs.r1.dat", control_file(3, true));
  prepare(2, 1, true);
  CapturedConsole console;
  // Both arguments carry trailing blanks that must not reach the file name, as the printed path
  // shows.
  read_controlinputs("r1   ", "run/   ");
  EXPECT_EQ("\n run/controlinputs.r1.dat\n LEdegree = 3 no_LE_segments = 4\n", console.str());
  const RunState& s = run_state();
  EXPECT_EQ(3, s.LEdegree);
  EXPECT_EQ(4, s.no_LE_segments);
  // The row holds 0.01, 0.02 and then 1 to 11, so from the third number on a value tells its own
  // place: 7 is the ninth number and 11 the last.
  EXPECT_EQ(0.01, s.lethk[0]);
  EXPECT_EQ(0.02, s.tethk[0]);
  EXPECT_EQ(7.0, s.le_wedge_angle[0]);
  EXPECT_EQ(9.0, s.le_ctrl9[0]);
  EXPECT_EQ(11.0, s.le_ctrl10(1, 2));
  // the points as read, without the added end points
  EXPECT_EQ(" caseA\n Curvature Control points for camber\n u      v \n 0.1 1.0\n 0.5 2.0\n 0.9 1.0\n",
            dir.read("curvature_ctrl_pts.1.caseA.txt"));
}

TEST(ControlInputReader, CountsBeyondTheTablesAreRefused)
{
  ScratchDirectory dir;
  // 19 is the first count above the upper limit of 18.
  dir.write("controlinputs.7.dat", control_file(19));
  prepare(2, 0, false);
  // The console must match exactly, so the file name has to be printed before the refusal.
  vanex_test::expect_stop([] { read_controlinputs("7", ""); },
                          "\n controlinputs.7.dat\n Curvature control-point count outside 2..18: 19\n",
                          "Curvature control-point count outside 2..18: 19");
  // a file that is not there
  prepare(2, 0, false);
  CapturedConsole console;
  EXPECT_THROW(read_controlinputs("missing", ""), GeneratorStop);
}

// Spanwise curvature rows of m = 4 (span, u2, u3, cur2, cur3, cur4) or m = 7, and, with
// the thickness-multiplier option, thickness rows of n = 5 (seven values).
std::string span_file(int m, bool thickness)
{
  std::string t = "Spanwise control inputs\n\nline 3\nline 4\nline 5\n2 " + std::to_string(m) + "\nspan u cur\n";
  for (int r = 0; r < 2; r++)
  {
    t += std::to_string(r);
    // For m = 4 the rows are 0 2 3 4 5 6 and 1 102 103 104 105 106, so a value gives away its row
    // and column.
    for (int j = 2; j <= 2 * m - 2; j++) t += " " + std::to_string(100 * r + j);
    t += "\n";
  }
  if (thickness) t += "Thickness\n\n2 5\nspan u v\n0 1 2 3 4 5 6\n1 7 8 9 10 11 12\n";
  return t;
}

TEST(SpanControlInputReader, CurvatureColumnsGoThroughTheOverridesInOrder)
{
  ScratchDirectory dir;
  struct Case
  {
    int m;
    std::vector<int> asked;
  };
  // The cur columns are asked for before the u columns, although u comes first in the table. Each
  // list has one entry per column: 6 for m = 4, 12 for m = 7.
  const Case cases[] = {
      {4, {arg_span_curv_ctrl, arg_cur2, arg_cur3, arg_cur4, arg_u2, arg_u3}},
      {7,
       {arg_span_curv_ctrl, arg_cur2, arg_cur3, arg_cur4, arg_cur5, arg_cur6, arg_cur7, arg_u2, arg_u3, arg_u4, arg_u5,
        arg_u6}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.m);
    dir.write("spancontrolinputs.7.dat", span_file(c.m, false));
    prepare(2, 0, false);
    run_state().nspn = 3;
    // Preset to 9 so that a write to these counts would show.
    run_state().ncp_thk_dist = {9, 9, 9};
    // Built anew in each pass, because the constructor empties the list of recorded requests.
    RecordingSource plugin(2);  // two stations: every column is replaced
    CapturedConsole console;
    read_spancontrolinputs("7", "");
    const RunState& s = run_state();
    EXPECT_EQ(c.asked, RecordingSource::asked());
    EXPECT_EQ(c.m, s.span_ncp_u);
    EXPECT_EQ(c.m, s.span_ncp_cur);
    // Each of the three sections counts m points plus the two added end points.
    EXPECT_EQ((std::vector<int>{c.m + 2, c.m + 2, c.m + 2}), s.ncp_curv);
    EXPECT_EQ((std::vector<int>{9, 9, 9}), s.ncp_thk_dist);  // no thickness table read
    // An assertion that ends the test, since the lines below index into these columns.
    ASSERT_EQ(2 * c.m - 2, s.span_curv_table.columns());
    // column 1 from span_curv_ctrl, u2 in column 2, cur2 in column m
    EXPECT_EQ(10.0 * arg_span_curv_ctrl + 2, s.span_curv_table(2, 1));
    EXPECT_EQ(10.0 * arg_u2 + 1, s.span_curv_table(1, 2));
    EXPECT_EQ(10.0 * arg_cur2 + 2, s.span_curv_table(2, c.m));
    EXPECT_EQ(10.0 * arg_cur4 + 1, s.span_curv_table(1, c.m + 2));
    EXPECT_NE(std::string::npos, console.str().find(" spanwise input file read successfully\n"));
  }
}

TEST(SpanControlInputReader, ThicknessRowsAndUnchangedColumns)
{
  ScratchDirectory dir;
  dir.write("spancontrolinputs.7.dat", span_file(4, true));
  prepare(2, 0, false);
  run_state().nspn = 2;
  run_state().thkmult_option = 1;
  RecordingSource plugin(1);  // one value each: two stations are not overridden
  CapturedConsole console;
  read_spancontrolinputs("7", "");
  const RunState& s = run_state();
  // Position 0 means that the first refused override is reported before anything else is printed.
  EXPECT_EQ(0u, console.str().find(" ==> not overriding span_curv_ctrl (nspn=2 but size=1)\n"));
  EXPECT_NE(std::string::npos, console.str().find(" 7 5 5\n spanwise input file read successfully\n"));
  EXPECT_EQ(1.0, s.span_curv_table(2, 1));
  // Still the file's own number, 100 * 1 + 6, as the override was refused.
  EXPECT_EQ(106.0, s.span_curv_table(2, 6));
  // The 5 thickness points of the table plus four added ones, as with option 2 in the
  // control-input test, where 3 became 7.
  EXPECT_EQ((std::vector<int>{9, 9}), s.ncp_thk_dist);
  ASSERT_EQ(7, s.span_thk_table.columns());
  EXPECT_EQ(12.0, s.span_thk_table(2, 7));
}

} // namespace
