// The control-input readers: the per-section curvature, thickness and leading-edge
// control points of "controlinputs.<tag>.dat", and the spanwise tables of
// "spancontrolinputs.<tag>.dat" with the overrides of their curvature columns.
#include <string>
#include <vector>

#include "fortran_rt/ListDirected.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"
#include "vanex/InputReaders.h"
#include "vanex/RunState.h"
#include "vanex/SectionOverrides.h"

namespace vanex
{

namespace
{

using namespace fortran_rt;

// A count read from a file, refused outside first..last.
void bound(int count, int first, int last, const std::string& what)
{
  // Both limits are inclusive. The readers call this before they use a count to size a vector or
  // table, so a negative or huge count never reaches an allocation or a row index.
  if (count < first || count > last)
    stop_run({{what + " outside " + std::to_string(first) + ".." + std::to_string(last) + ":", count}});
}

// No separator is put between directory and stem, so a directory must end in its own: "run/" with
// the tag "5" gives "run/controlinputs.5.dat". Trailing blanks of both are dropped, as they would
// otherwise end up inside the name.
std::string file_name(std::string_view directory, const char* stem, std::string_view tag)
{
  return std::string(trim_right(directory)) + stem + std::string(trim_right(tag)) + ".dat";
}

void header(int unit)
{
  std::string word;
  read_list(unit, {word});
}

void headers(int unit, int n)
{
  for (int k = 0; k < n; k++) header(unit);
}

void skip_lines(int unit, int n)
{
  for (int k = 0; k < n; k++) read_line(unit);
}

// One record of the values of a table row.
void read_row(int unit, Table<double>& table, int row)
{
  // The targets refer to the elements of the table itself, so a single read fills the row in
  // place, column 1 first.
  std::vector<ListTarget> targets;
  for (int j = 1; j <= table.columns(); j++) targets.emplace_back(table(row, j));
  read_list(unit, targets);
}

// The curvature points of section i as read, in a developer file.
void write_curvature_debug(const RunState& s, const std::vector<double>& u, const std::vector<double>& v, int N)
{
  // The section tag is part of the name, so read_curvature sets it for the current section before
  // it calls this.
  const std::string name = "curvature_ctrl_pts." + std::string(trim_right(trim_left(s.section_tag.view()))) + "." +
                           s.casename_short.trim() + ".txt";
  int unit = open_new_unit(trim_right(name), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {s.casename_short.trim()});
  write_list(unit, {"Curvature Control points for camber"});
  write_list(unit, {"u      v "});
  // Only the N points taken from the file are written; points 1 and N + 2 are filled in after this
  // call.
  for (int k = 2; k <= N + 1; k++) write_list(unit, {u[k], v[k]});
}

void read_curvature(int unit, RunState& s)
{
  const int n = s.nspn;
  for (int i = 1; i <= n; i++)
  {
    headers(unit, 2);
    int N = 0;
    read_list(unit, {N});
    // Two points are the least from which both ends can be extrapolated, and the upper limit
    // leaves two table rows for the points added below.
    bound(N, 2, max_control_rows - 2, "Curvature control-point count");
    // The stored count includes the two added end points, so a file count of 5 is kept as 7.
    view(s.ncp_curv)(i) = N + 2;
    header(unit);
    std::vector<double> u(N + 3, 0.0), v(N + 3, 0.0);  // points 1 .. N + 2
    for (int k = 2; k <= N + 1; k++) read_list(unit, {u[k], v[k]});
    if (s.develop_mode)
    {
      s.section_tag = trim_left(list_record({i}));
      write_curvature_debug(s, u, v, N);
    }
    for (std::vector<double>* p : {&u, &v})
    {
      std::vector<double>& w = *p;
      // Each end point mirrors the second point from that end about the first: u values starting
      // 0, 0.25 get -0.25 in front, and values ending 0.75, 1 get 1.25 behind. The curvature
      // values are continued in the same straight-line way.
      w[1] = 2 * w[2] - w[3];
      w[N + 2] = 2 * w[N + 1] - w[N];
    }
    for (int k = 1; k <= N + 2; k++)
    {
      // Each section owns two adjacent columns, positions in the odd one and values in the even
      // one: section 3 uses columns 5 and 6.
      s.curv_ctrl_table(k, 2 * i - 1) = u[k];
      s.curv_ctrl_table(k, 2 * i) = v[k];
    }
  }
}

void read_thickness(int unit, RunState& s)
{
  const int n = s.nspn;
  // The number of points added to those read: one at each end for option 3, otherwise two at each
  // end.
  const int t = s.thk_option == 3 ? 2 : 4;
  for (int i = 1; i <= n; i++)
  {
    headers(unit, 2);
    int N = 0;
    read_list(unit, {N});
    // With four added points the mirroring below reaches the third point read, w[5], so at least
    // three are needed. With two added points nothing is extrapolated and even a count of 0 works.
    bound(N, t == 2 ? 0 : 3, max_control_rows - t, "Thickness control-point count");
    view(s.ncp_thk_dist)(i) = N + t;
    header(unit);
    std::vector<double> u(N + t + 1, 0.0), v(N + t + 1, 0.0);  // points 1 .. N + t
    // The points read start just after the added leading ones, at 2 or at 3.
    const int first = t == 2 ? 2 : 3;
    for (int k = first; k < first + N; k++) read_list(unit, {u[k], v[k]});
    for (std::vector<double>* p : {&u, &v})
    {
      std::vector<double>& w = *p;
      if (t == 2)
      {
        // For option 3 the end points are zero in both position and value, not extrapolated.
        w[1] = 0;
        w[N + 2] = 0;
      }
      else
      {
        // Two points are mirrored about each end point of the data: values starting 0, 0.1, 0.3
        // get -0.3 and -0.1 in front. The far end does the same about w[N + 2].
        w[1] = 2 * w[3] - w[5];
        w[2] = 2 * w[3] - w[4];
        w[N + 4] = 2 * w[N + 2] - w[N];
        w[N + 3] = 2 * w[N + 2] - w[N + 1];
      }
    }
    for (int k = 1; k <= N + t; k++)
    {
      s.thk_ctrl_table(k, 2 * i - 1) = u[k];
      s.thk_ctrl_table(k, 2 * i) = v[k];
    }
  }
}

void read_leading_edge(int unit, RunState& s)
{
  const int n = s.nspn;
  // The arrays are sized here because the read below stores straight into their elements. Each
  // section supplies 13 values: one for each of these eleven arrays and two for le_ctrl10.
  for (std::vector<double>* v : {&s.lethk, &s.tethk, &s.le_v_ratio, &s.le_u_ext, &s.le_xratio_top, &s.le_xratio_bot,
                                 &s.le_ctrl5, &s.le_ctrl6, &s.le_wedge_angle, &s.le_leg_factor, &s.le_ctrl9})
    v->assign(n, 0.0);
  s.le_ctrl10 = Table<double>(n, 2);
  headers(unit, 2);
  // Read once, ahead of the section records, so both values hold for all sections.
  read_list(unit, {s.LEdegree, s.no_LE_segments});
  print_list({"LEdegree = ", s.LEdegree, "no_LE_segments = ", s.no_LE_segments});
  for (int i = 1; i <= n; i++)
  {
    headers(unit, 2);
    read_list(unit, {view(s.lethk)(i), view(s.tethk)(i), view(s.le_v_ratio)(i), view(s.le_u_ext)(i),
                     view(s.le_xratio_top)(i), view(s.le_xratio_bot)(i), view(s.le_ctrl5)(i), view(s.le_ctrl6)(i),
                     view(s.le_wedge_angle)(i), view(s.le_leg_factor)(i), view(s.le_ctrl9)(i), s.le_ctrl10(i, 1),
                     s.le_ctrl10(i, 2)});
  }
}

// Opens a control-input file for reading; a missing file stops the run.
int open_input(const std::string& name)
{
  return open_new_unit(name, Status::Old, Action::Read);
}

using Callback = void (*)(int*, double*);

// Column j of the spanwise curvature table through one override.
void override_column(RunState& s, int j, Callback callback)
{
  Table<double>& t = s.span_curv_table;
  // The spare element means the callback gets a pointer to real storage even when the table has no
  // rows.
  std::vector<double> column(t.rows() + 1, 0.0);
  for (int r = 1; r <= t.rows(); r++) column[r - 1] = t(r, j);
  callback(&s.nspan_curv, column.data());
  // The copy back goes by the rows of the table, not by the count whose address the callback was
  // given.
  for (int r = 1; r <= t.rows(); r++) t(r, j) = column[r - 1];
}

void read_span_curvature(int unit, RunState& s)
{
  skip_lines(unit, 5);
  int m = 0;
  read_list(unit, {s.nspan_curv, m});
  bound(s.nspan_curv, 0, max_control_points, "Spanwise curvature station count");
  bound(m, 2, max_control_rows - 2, "Spanwise curvature control-point count");
  s.span_ncp_u = m;
  s.span_ncp_cur = m;
  s.ncp_curv.assign(s.nspn, s.span_ncp_cur + 2);
  // Column 1 is followed by m - 2 columns of u and m - 1 of curvature. For m = 5 that makes 8
  // columns: u in 2..4 and curvature in 5..8.
  s.span_curv_table = Table<double>(s.nspan_curv, 2 * m - 2);
  skip_lines(unit, 1);
  for (int r = 1; r <= s.nspan_curv; r++) read_row(unit, s.span_curv_table, r);
  static const Callback cur[] = {override_cur2, override_cur3, override_cur4,
                                 override_cur5, override_cur6, override_cur7};
  static const Callback u[] = {override_u2, override_u3, override_u4, override_u5, override_u6};
  override_column(s, 1, override_span_curv_ctrl);
  // Curvature point k lies in column m + k - 2. Stopping at the control-point count keeps the last
  // one, 2 m - 2, inside the table when m is below 7.
  for (int k = 2; k <= 7 && k <= s.span_ncp_cur; k++) override_column(s, m + k - 2, cur[k - 2]);
  for (int k = 2; k <= 6 && k <= m - 1; k++) override_column(s, k, u[k - 2]);
}

void read_span_thickness_and_edge(int unit, RunState& s)
{
  skip_lines(unit, 2);
  int n = 0;
  read_list(unit, {s.nspan_thk, n});
  bound(s.nspan_thk, 0, max_control_points, "Spanwise thickness station count");
  bound(n, 2, max_control_rows - 4, "Spanwise thickness control-point count");
  s.span_ncp_thk_u = n;
  s.span_ncp_thk_v = n;
  s.ncp_thk_dist.assign(s.nspn, s.span_ncp_thk_v + 4);
  // The lower limit of 2 on n keeps at least one column here.
  s.span_thk_table = Table<double>(s.nspan_thk, 2 * n - 3);
  skip_lines(unit, 1);
  print_list({2 * n - 3, s.span_ncp_thk_u, s.span_ncp_thk_v});
  for (int r = 1; r <= s.nspan_thk; r++) read_row(unit, s.span_thk_table, r);
  // The leading-edge block comes last in the file, so it can be left unread; the caller's
  // UnitCloser closes the unit.
  if (s.le_option == 0) return;
  skip_lines(unit, 3);
  read_list(unit, {s.LEdegree, s.no_LE_segments});
  skip_lines(unit, 1);
  read_list(unit, {s.nspan_le});
  bound(s.nspan_le, 0, max_control_points, "Spanwise leading-edge station count");
  s.span_le_table = Table<double>(s.nspan_le, 14);
  skip_lines(unit, 1);
  for (int r = 1; r <= s.nspan_le; r++) read_row(unit, s.span_le_table, r);
}

} // namespace

void read_controlinputs(std::string_view tag, std::string_view directory)
{
  RunState& s = run_state();
  const std::string name = file_name(directory, "controlinputs.", tag);
  print_list({});
  print_list({name});
  try
  {
    int unit = open_input(name);
    UnitCloser closer(unit);
    headers(unit, 2);
    const int n = s.nspn;
    // The counts and tables get their size from nspn, which must be set by now, because the
    // section loops store into them by index.
    s.ncp_curv.assign(n, 0);
    s.ncp_thk_dist.assign(n, 0);
    s.curv_ctrl_table = Table<double>(max_control_rows, 2 * n);
    s.thk_ctrl_table = Table<double>(max_control_rows, 2 * n);
    read_curvature(unit, s);
    header(unit);
    read_thickness(unit, s);
    // Zeroed even when the leading-edge block is not read, so the array has an entry for each
    // section either way.
    s.le_ctrl9.assign(n, 0.0);
    if (s.le_option != 0) read_leading_edge(unit, s);
  }
  catch (const RuntimeError& e)
  {
    stop_run({{e.what()}});
  }
}

void read_spancontrolinputs(std::string_view tag, std::string_view directory)
{
  RunState& s = run_state();
  const std::string name = file_name(directory, "spancontrolinputs.", tag);
  try
  {
    int unit = open_input(name);
    UnitCloser closer(unit);
    read_span_curvature(unit, s);
    // The thickness block precedes the leading-edge block, so it has to be read even if only the
    // leading-edge option is on.
    if (s.thkmult_option != 0 || s.le_option != 0) read_span_thickness_and_edge(unit, s);
  }
  catch (const RuntimeError& e)
  {
    stop_run({{e.what()}});
  }
  print_list({"spanwise input file read successfully"});
}

} // namespace vanex
