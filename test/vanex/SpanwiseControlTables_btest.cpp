// The per-section control tables from the spanwise source tables: the curvature and
// thickness polygons with their end and mirrored points, the leading-edge values, the
// switches that leave tables alone, and counts beyond the table rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/GeneratorStop.h"
#include "vanex/RunState.h"
#include "vanex/SpanwiseControlTables.h"

using namespace vanex;

namespace
{

// Two sections; curvature with n_u = n_c = 7, thickness with m = p = 5; source value
// (i, c) = 10 i + c / 100 so every entry is traceable.
RunState& two_sections(int thk_switch, int le_switch)
{
  RunState& s = run_state();
  begin_run(s);
  s.nspn = 2;
  s.thkmult_option = thk_switch;
  s.le_option = le_switch;
  s.span_ncp_u = s.span_ncp_cur = 7;
  s.span_ncp_thk_u = s.span_ncp_thk_v = 5;
  auto fill = [](Table<double>& t, int columns) {
    t = Table<double>(2, columns);
    for (int i = 1; i <= 2; i++)
      for (int c = 1; c <= columns; c++) t(i, c) = 10 * i + c / 100.0;
  };
  fill(s.span_curv_src, 12);
  fill(s.span_thk_src, 7);
  fill(s.span_le_src, 14);
  return s;
}

std::vector<double> column(const Table<double>& t, int c, int rows)
{
  std::vector<double> v;
  for (int r = 1; r <= rows; r++) v.push_back(t(r, c));
  return v;
}

TEST(SpanwiseControlTables, PolygonsWithTheirEndAndMirroredPoints)
{
  RunState& s = two_sections(1, 1);
  spanwise_control_tables();
  ASSERT_EQ(s.curv_ctrl_table.rows(), 20);
  ASSERT_EQ(s.curv_ctrl_table.columns(), 4);
  // Section 2: u = a mirrored point, 0, the five inner values, 1, a mirrored point.
  const double u2 = 20.02, u6 = 20.06;
  EXPECT_EQ(column(s.curv_ctrl_table, 3, 9),
            (std::vector<double>{-u2, 0, u2, 20.03, 20.04, 20.05, u6, 1, 2 - u6}));
  // Curvature: a mirrored point, 0, the six values of columns 7 .. 12, a mirrored point.
  EXPECT_EQ(column(s.curv_ctrl_table, 4, 9),
            (std::vector<double>{-20.07, 0, 20.07, 20.08, 20.09, 20.10, 20.11, 20.12, 2 * 20.12 - 20.11}));
  EXPECT_EQ(s.curv_ctrl_table(10, 4), 0.0);
  // Thickness of section 1: two mirrored points, 0, three inner u, 1, two mirrored.
  const double a = 10.02, b = 10.03, c = 10.04;
  EXPECT_EQ(column(s.thk_ctrl_table, 1, 9), (std::vector<double>{-b, -a, 0, a, b, c, 1, 2 - c, 2 - b}));
  const double d = 10.05, e = 10.06, f = 10.07;
  EXPECT_EQ(column(s.thk_ctrl_table, 2, 9), (std::vector<double>{-e, -d, 0, d, e, f, 0, -f, -e}));
  // Leading-edge values of section 2 in their order, then the pair.
  const std::vector<double> le = {s.lethk[1],      s.tethk[1],         s.le_v_ratio[1], s.le_u_ext[1],
                                  s.le_xratio_top[1], s.le_xratio_bot[1], s.le_ctrl5[1],  s.le_ctrl6[1],
                                  s.le_wedge_angle[1], s.le_leg_factor[1], s.le_ctrl9[1],  s.le_ctrl10(2, 1),
                                  s.le_ctrl10(2, 2)};
  for (int k = 0; k < 13; k++) EXPECT_EQ(le[k], 20 + (k + 2) / 100.0) << k;
}

TEST(SpanwiseControlTables, SwitchesOffLeaveTheTablesAlone)
{
  RunState& s = two_sections(0, 0);
  s.thk_ctrl_table = Table<double>(20, 4);
  s.thk_ctrl_table(3, 2) = 0.5;
  s.lethk = {0.25, 0.75};
  s.le_ctrl10 = Table<double>(2, 2);
  s.le_ctrl10(2, 2) = 3;
  spanwise_control_tables();
  EXPECT_EQ(s.thk_ctrl_table(3, 2), 0.5);
  EXPECT_EQ(s.lethk, (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(s.le_ctrl10(2, 2), 3.0);
  EXPECT_EQ(s.curv_ctrl_table(8, 1), 1.0);
}

TEST(SpanwiseControlTables, CountsBeyondTheTableRowsStop)
{
  struct Case
  {
    int n_u, n_c, m, p;
    std::string message;
  };
  const std::vector<Case> cases = {
      {19, 7, 5, 5, "Curvature control points along the chord outside 2..18: 19"},
      {7, 19, 5, 5, "Curvature values outside 2..18: 19"},
      {7, 7, 17, 5, "Thickness control points along the chord outside 2..16: 17"},
      {7, 7, 5, 17, "Thickness values outside 2..16: 17"},
  };
  for (const Case& c : cases)
  {
    RunState& s = two_sections(1, 0);
    s.span_ncp_u = c.n_u, s.span_ncp_cur = c.n_c, s.span_ncp_thk_u = c.m, s.span_ncp_thk_v = c.p;
    vanex_test::expect_stop([] { spanwise_control_tables(); }, " " + c.message + "\n", c.message);
    EXPECT_EQ(s.curv_ctrl_table.rows(), 0);  // nothing written
  }
}

} // namespace
