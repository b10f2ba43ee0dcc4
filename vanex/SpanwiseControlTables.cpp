// The per-section curvature, thickness and leading-edge control tables from the
// spanwise source tables.
#include <string>
#include <vector>

#include "vanex/GeneratorStop.h"
#include "vanex/RunState.h"
#include "vanex/SpanwiseControlTables.h"

namespace vanex
{

namespace
{

// A count whose polygon, with the points added to it, must fit the table rows.
void check_count(int count, int first, int added, const char* what)
{
  // With 20 rows, two added points leave counts up to 18 and four leave counts up to 16.
  const int last = max_control_rows - added;
  if (count < first || count > last)
    stop_run({{std::string(what) + " outside " + std::to_string(first) + ".." + std::to_string(last) + ":", count}});
}

void curvature_columns(RunState& s, int i)
{
  // The counts include the end points. The source row of section i holds the inner u values from
  // column 2, then the curvature values from column n_u.
  const int n_u = s.span_ncp_u, n_c = s.span_ncp_cur;
  Table<double>& t = s.curv_ctrl_table;
  const int cu = 2 * i - 1, cv = 2 * i;
  t(2, cu) = 0;
  // For n_u = 5, rows 3 to 5 take source columns 2 to 4 and row 6 becomes the end point 1.
  for (int r = 3; r <= n_u; r++) t(r, cu) = s.span_curv_src(i, r - 1);
  t(n_u + 1, cu) = 1;
  // The mirrored rows read their neighbours, so rows 2 to n_u + 1 must be filled first.
  t(1, cu) = 2 * t(2, cu) - t(3, cu);
  t(n_u + 2, cu) = 2 * t(n_u + 1, cu) - t(n_u, cu);

  t(2, cv) = 0;
  // Only the first curvature is fixed at 0; the last one, in row n_c + 1, comes from the source
  // table.
  for (int r = 3; r <= n_c + 1; r++) t(r, cv) = s.span_curv_src(i, n_u + r - 3);
  t(1, cv) = 2 * t(2, cv) - t(3, cv);
  t(n_c + 2, cv) = 2 * t(n_c + 1, cv) - t(n_c, cv);
}

// Rows 1, 2 and n + 3, n + 4 of a thickness column mirrored about rows 3 and n + 2.
void mirror_thickness(Table<double>& t, int c, int n)
{
  // Two points are added at each end here, so the polygon itself starts at row 3; the caller fills
  // rows 3 to n + 2 beforehand.
  t(1, c) = 2 * t(3, c) - t(5, c);
  t(2, c) = 2 * t(3, c) - t(4, c);
  t(n + 4, c) = 2 * t(n + 2, c) - t(n, c);
  t(n + 3, c) = 2 * t(n + 2, c) - t(n + 1, c);
}

void thickness_columns(RunState& s, int i)
{
  const int m = s.span_ncp_thk_u, p = s.span_ncp_thk_v;
  Table<double>& t = s.thk_ctrl_table;
  const int cu = 2 * i - 1, cv = 2 * i;
  t(3, cu) = 0;
  for (int r = 4; r <= m + 1; r++) t(r, cu) = s.span_thk_src(i, r - 2);
  t(m + 2, cu) = 1;
  mirror_thickness(t, cu, m);

  t(3, cv) = 0;
  // The values follow the inner u values: for m = 5 and p = 5, rows 4 to 6 take source columns 5
  // to 7, and both end thicknesses are 0.
  for (int r = 4; r <= p + 1; r++) t(r, cv) = s.span_thk_src(i, m + r - 4);
  t(p + 2, cv) = 0;
  mirror_thickness(t, cv, p);
}

void leading_edge_values(RunState& s, int i)
{
  std::vector<double>* values[] = {&s.lethk,         &s.tethk,         &s.le_v_ratio, &s.le_u_ext,
                                   &s.le_xratio_top, &s.le_xratio_bot, &s.le_ctrl5,   &s.le_ctrl6,
                                   &s.le_wedge_angle, &s.le_leg_factor, &s.le_ctrl9};
  // The list order is the column order: its eleven entries take source columns 2 to 12, and
  // columns 13 and 14 go to le_ctrl10. Reordering the list would silently swap the controls.
  int column = 2;
  for (std::vector<double>* v : values) view(*v)(i) = s.span_le_src(i, column++);
  s.le_ctrl10(i, 1) = s.span_le_src(i, 13);
  s.le_ctrl10(i, 2) = s.span_le_src(i, 14);
}

} // namespace

void spanwise_control_tables()
{
  RunState& s = run_state();
  const int n = s.nspn;
  // All counts are checked before the first table is replaced, so a stop leaves the previous
  // tables intact. Thickness counts matter only when their switch is on.
  check_count(s.span_ncp_u, 2, 2, "Curvature control points along the chord");
  check_count(s.span_ncp_cur, 2, 2, "Curvature values");
  if (s.thkmult_option != 0)
  {
    check_count(s.span_ncp_thk_u, 2, 4, "Thickness control points along the chord");
    check_count(s.span_ncp_thk_v, 2, 4, "Thickness values");
  }

  s.curv_ctrl_table = Table<double>(max_control_rows, 2 * n);
  if (s.thkmult_option != 0) s.thk_ctrl_table = Table<double>(max_control_rows, 2 * n);
  if (s.le_option != 0)
  {
    for (std::vector<double>* v : {&s.lethk, &s.tethk, &s.le_v_ratio, &s.le_u_ext, &s.le_xratio_top,
                                   &s.le_xratio_bot, &s.le_ctrl5, &s.le_ctrl6, &s.le_wedge_angle, &s.le_leg_factor,
                                   &s.le_ctrl9})
      v->assign(static_cast<std::size_t>(n), 0.0);
    s.le_ctrl10 = Table<double>(n, 2);
  }
  for (int i = 1; i <= n; i++)
  {
    curvature_columns(s, i);
    if (s.thkmult_option != 0) thickness_columns(s, i);
    if (s.le_option != 0) leading_edge_values(s, i);
  }
}

} // namespace vanex
