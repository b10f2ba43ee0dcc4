// The section files for the CAD system and the spanwise control B-splines (see
// CadSectionFiles.h).
#include "vanex/CadSectionFiles.h"

#include <string>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"
#include "vanex/MeridionalGeometry.h"
#include "vanex/RunState.h"
#include "vanex/SpanwiseControlTables.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// Writes section i's points from the open blade point file into its own file.
void copy_section(int blade_unit, const std::string& blade_name, int i, int np, const std::string& casename)
{
  // The number is joined without padding, so section 3 of case "rotor" goes to "sec3.rotor.dat".
  const std::string name = "sec" + std::to_string(i) + "." + casename + ".dat";
  int unit = open_new_unit(FixedText<80>(name).trim(), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  // The blade unit is shared by all sections and read strictly forward: this loop takes the next
  // np points from wherever the previous call stopped. Sections must therefore be copied in rising
  // order with the same np, or points end up in the wrong file.
  for (int j = 1; j <= np; j++)
  {
    double x = 0, y = 0, z = 0;
    try
    {
      read_list(blade_unit, {x, y, z});
    }
    catch (const RuntimeError&)
    {
      // The message gives the first point that could not be read, counted within this section and
      // not within the whole file.
      stop_run({{"Blade point file " + blade_name + " ends before point", j, "of section", i}});
    }
    write_formatted(unit, "(F25.16,1X,F25.16,1X,F25.16)", {x, y, z});
  }
}

// Column 1 of the result is the span; column k the B-spline of control column k.
void evaluate_table(const char* what, const Table<double>& control, int columns, const std::vector<double>& span,
                    Table<double>& result)
{
  // The result table must already have a row for each span value and at least the given number of
  // columns, since nothing is resized here.
  const int n = static_cast<int>(span.size());
  for (int i = 1; i <= n; i++) result(i, 1) = span[static_cast<std::size_t>(i - 1)];
  const int rows = control.rows();
  // A table without rows has no element (1, 1) to take the address of, so this case hands over
  // empty views and leaves it to spanwise_at to stop the run before the loop below.
  if (rows < 2) spanwise_at(what, ConstDoubles(nullptr, 0), ConstDoubles(nullptr, 0), rows, span);
  for (int k = 2; k <= columns; k++)
  {
    // A view of rows values starting at element (1, k) covers control column k, which relies on
    // the table storing each column contiguously. Column 1 holds the control spans and is the
    // abscissa for each k.
    const std::vector<double> v = spanwise_at(what, ConstDoubles(&control(1, 1), rows),
                                              ConstDoubles(&control(1, k), rows), rows, span);
    for (int i = 1; i <= n; i++) result(i, k) = v[static_cast<std::size_t>(i - 1)];
  }
}

} // namespace

void write_cad_section_files(double bsf, std::string_view casename, std::string_view, int nblades,
                             std::string_view casename_short)
{
  // This form of the name is only printed; the file names below are built from casename_short.
  const std::string head(trim_right(casename.substr(0, std::min<std::size_t>(32, casename.size()))));
  const std::string short_name(trim_right(casename_short.substr(0, std::min<std::size_t>(32, casename_short.size()))));
  print_list({});
  print_list({"casename: ", head});
  const std::string blade_name = FixedText<80>("blade3d." + short_name + ".dat").trim();
  print_list({});
  print_list({"Fname: ", blade_name});
  print_list({});
  print_list({"Creating section data files for CAD system..."});
  int unit = 0;
  try
  {
    unit = open_new_unit(blade_name, Status::Old, Action::Read);
  }
  catch (const RuntimeError&)
  {
    stop_run({{"Blade point file not found: " + blade_name}});
  }
  UnitCloser closer(unit);
  int np = 0, sections = 0;
  try
  {
    // Reading the header leaves the unit just before the first point of section 1, which is where
    // copy_section has to start.
    read_list(unit, {np, sections});
  }
  catch (const RuntimeError&)
  {
    stop_run({{"Blade point file " + blade_name + " has no header of the point and section counts"}});
  }
  print_list({});
  print_list({"# of points:", np});
  print_list({});
  print_list({"# of sections:", sections});
  print_list({});
  // Both bsf and the blade count are only reported: the coordinates are copied without scaling or
  // rotation.
  print_list({"bsf:", bsf});
  print_list({"Number of blades in this row:", nblades});
  print_list({});
  for (int i = 1; i <= sections; i++) copy_section(unit, blade_name, i, np, short_name);
  print_list({"--- END ---"});
  print_list({});
}

void span_control_bspline(int nspn, const std::vector<double>& span)
{
  RunState& s = run_state();
  // The result has nspn rows while evaluate_table fills one per entry of span, so span must not
  // hold more than nspn values. The two optional tables are emptied first, so that a switched-off
  // option leaves no values from an earlier call.
  s.span_curv_src = Table<double>(nspn, s.span_curv_table.columns());
  s.span_thk_src = Table<double>();
  s.span_le_src = Table<double>();
  print_list({"creating cubic bspline with spancontrolinput file"});
  evaluate_table("Spanwise curvature control points", s.span_curv_table, s.span_curv_table.columns(), span,
                 s.span_curv_src);
  if (s.thkmult_option != 0)
  {
    s.span_thk_src = Table<double>(nspn, s.span_thk_table.columns());
    evaluate_table("Spanwise thickness control points", s.span_thk_table, s.span_thk_table.columns(), span,
                   s.span_thk_src);
  }
  if (s.le_option != 0)
  {
    // With five control columns the result has six: evaluate_table fills columns 1 to 5 and does
    // not touch the sixth.
    s.span_le_src = Table<double>(nspn, s.span_le_table.columns() + 1);
    evaluate_table("Spanwise leading-edge control points", s.span_le_table, s.span_le_table.columns(), span,
                   s.span_le_src);
  }
  print_list({"bspline created successfully"});
  spanwise_control_tables();
}

} // namespace vanex
