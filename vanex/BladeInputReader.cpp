// The blade input file reader: the case, row and options, the section-property table
// with its overrides and angle corrections, the edge curves, the airfoil and stacking
// table, the spanwise control points and the streamlines.
#include <string>

#include "fortran_rt/Format.h"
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

// A count read from a file, refused beyond its capacity.
void bound(int count, int capacity, const char* what)
{
  // The capacity itself passes, so a table may be filled completely, and zero is accepted and
  // simply leaves the loop after it without a turn. Call it before the count is used as a loop
  // limit or an index.
  if (count < 0 || count > capacity)
    stop_run({{std::string(what) + " outside 0.." + std::to_string(capacity) + ":", count}});
}

// The case name names every output file: one plain file-name word.
void check_case_name(const std::string& word)
{
  // An empty word fails here, because the loop below can only turn the result to false. The test
  // for two dots in a row is needed since a single dot is allowed: "rotor.1" passes, "a..b" does
  // not.
  bool plain = !word.empty() && word.find("..") == std::string::npos;
  for (char c : word)
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '.' || c == '-');
  if (!plain) stop_run({{"Case name is not a plain file name: " + word}});
}

// The sequences the reader fills, recreated for every run.
void recreate(RunState& s)
{
  // The tables get their full capacity, not the counts of the file, so rows can be stored as they
  // are read. The assignments also zero them, so nothing from an earlier run survives in a row the
  // new file does not fill.
  for (std::vector<double>* v : {&s.in_betaZ, &s.out_betaZ, &s.unused_col4, &s.chord, &s.thk_c, &s.inci, &s.devn,
                                 &s.unused_col9, &s.stack_u, &s.stack_v, &s.grid_col8, &s.grid_col9})
    v->assign(max_section_values, 0.0);
  s.grid_col10.assign(max_section_values, 0);
  s.airfoil_type.assign(max_section_texts, fortran_rt::FixedText<20>());
  s.section_suffix.assign(max_section_texts, Text32());
  for (std::vector<double>* v : {&s.xLE, &s.rLE, &s.xTE, &s.rTE}) v->assign(max_edge_points, 0.0);
  for (std::vector<double>* v : {&s.span_sweep, &s.sweep, &s.span_lean, &s.lean, &s.span_in_beta, &s.in_beta,
                                 &s.span_out_beta, &s.out_beta, &s.span_chord, &s.chord_multiplier, &s.span_thk,
                                 &s.thk_multiplier})
    v->assign(max_control_points, 0.0);
  s.blend_value.assign(max_blend_rows, 0.0);
  s.blend_i.assign(max_blend_rows, 0);
  s.blend_j.assign(max_blend_rows, 0);
  s.nsp.assign(max_sections, 0);
  s.x_s = Table<double>(max_streamline_points, max_sections);
  s.r_s = Table<double>(max_streamline_points, max_sections);
}

// Reads the file strictly in record order into the run state it was given. There is no looking
// back: a title record skipped too often or too seldom shifts every later read. Call read_head
// first and read_tail only if it returned true.
class BladeInput
{
public:
  BladeInput(int unit, RunState& state) : unit_(unit), s(state) {}

  // Records up to the section-property table; false when the file ends inside it.
  bool read_head();
  void read_tail();

private:
  void header()
  {
    std::string word;
    read_list(unit_, {word});
  }
  void headers(int n)
  {
    for (int k = 0; k < n; k++) header();
  }
  void read_options();
  void read_angle_line();
  bool read_section_table();
  void correct_angles();
  void read_edges_and_airfoils();
  void read_point_list(const char* what, int& count, int& flag, bool& given, std::vector<double>& span,
                       std::vector<double>& value);
  void read_control(int& count, std::vector<double>& span, std::vector<double>& value);
  void read_streamlines();

  int unit_;
  RunState& s;
};

void BladeInput::read_angle_line()
{
  std::string keyword;
  read_list(unit_, {s.angle_option, keyword});
  s.angle_spline_keyword = keyword;
  // Both flags are cleared first, so they depend on this record's keyword alone. With any other
  // keyword both stay false and the angles of the section table are used.
  s.spline_angles = false;
  s.spline_inci_dev = false;
  const char* notice = nullptr;
  if (keyword == "inletspline" || keyword == "outletspline" || keyword == "inoutspline")
  {
    s.spline_angles = true;
    notice = "Angles defined spanwise as a B-spline using control points...";
  }
  else if (keyword == "inci_dev_spline")
  {
    s.spline_inci_dev = true;
    notice = "Incidence and Deviation defined spanwise as a B-spline using control points...";
  }
  if (notice)
  {
    print_list({});
    print_list({notice});
    print_list({});
    print_list({keyword});
    // A recognised keyword also means one more title record in the file, which has to be consumed
    // here.
    header();
  }
  // Option 4 is stored as option 0 plus a separate mark, so code that tests angle_option sees 0
  // and has to look at angle_mode_4 to tell the two apart.
  if (s.angle_option == 4)
  {
    s.angle_option = 0;
    s.angle_mode_4 = 1;
  }
}

void BladeInput::read_options()
{
  read_angle_line();
  std::string word;
  read_list(unit_, {s.curv_option, word});
  s.control_keyword = word;
  if (s.control_keyword == "spanwise_spline") header();
  // Emptied so that the curvature record's word cannot be mistaken for this record's if the read
  // leaves the item unset.
  word.clear();
  read_list(unit_, {s.thk_option, word});
  std::string_view left = trim_left(word);
  // Only a word of exactly three characters counts, and it announces one more title record. The
  // view points into word, which must stay unchanged until thk_word is set.
  if (trim_right(left).size() == 3)
  {
    s.thk_word = left;
    header();
  }
  read_list(unit_, {s.thkmult_option});
  header();
  read_list(unit_, {s.le_option});
  header();
  read_list(unit_, {s.chord_option});
  headers(2);
}

bool BladeInput::read_head()
{
  header();
  std::string name;
  read_list(unit_, {name});
  check_case_name(name);
  s.casename = name;
  s.casename_short = trim_right(s.casename.view());
  header();
  read_list(unit_, {s.bladerow});
  s.bladerow_tag = edit_integer(s.bladerow, 3);
  header();
  read_list(unit_, {s.nblades});
  // Taken by column position from the whole line, not as a list item, so moving the text in the
  // input changes what is read.
  s.length_unit_word = columns(read_line(unit_), 24, 25);
  read_list(unit_, {s.bsf});
  header();
  read_list(unit_, {s.nspn});
  bound(s.nspn, max_sections, "Streamline count");
  header();
  read_options();
  const std::string row(trim_right(trim_left(s.bladerow_tag.view())));
  // Both numbers lose their padding: section 2 of row 1 with case name "abc" gets the suffix
  // "2.1.abc".
  for (int i = 1; i <= s.nspn; i++)
    view(s.section_suffix)(i) = std::string(trim_left(edit_integer(i, 3))) + "." + row + "." + s.casename.trim();
  return read_section_table();
}

bool BladeInput::read_section_table()
{
  for (int i = 1; i <= s.nspn; i++)
  {
    double number = 0, in = 0, out = 0;
    // A file that ends here is not reported as an error. The false result passes through
    // read_head, and the overrides and the whole tail are skipped.
    try
    {
      read_list(unit_, {number, in, out, view(s.unused_col4)(i), view(s.chord)(i), view(s.thk_c)(i),
                        view(s.inci)(i), view(s.devn)(i), view(s.unused_col9)(i)});
    }
    catch (const EndOfFile&)
    {
      return false;
    }
    // The two angle columns are always read, but with spline angles they are dropped and the table
    // keeps its zeros from recreate.
    if (!s.spline_angles)
    {
      view(s.in_betaZ)(i) = in;
      view(s.out_betaZ)(i) = out;
    }
  }
  // These calls come after the last row, so the table cannot overwrite their results, and before
  // correct_angles, which uses inci and devn.
  override_chord(&s.nspn, s.chord.data());
  override_thk_c(&s.nspn, s.thk_c.data());
  override_inci(&s.nspn, s.inci.data());
  override_devn(&s.nspn, s.devn.data());
  return true;
}

void BladeInput::correct_angles()
{
  if (s.spline_angles || s.spline_inci_dev) return;
  for (int i = 1; i <= s.nspn; i++)
  {
    // A reference, so the incidence correction is stored at once and the deviation step below
    // works with the corrected inlet angle. Swapping the two steps would change the outlet angle.
    double& in = view(s.in_betaZ)(i);
    in = apply_incidence(in, view(s.inci)(i));
    view(s.out_betaZ)(i) = apply_deviation(in, view(s.out_betaZ)(i), view(s.devn)(i));
  }
}

void BladeInput::read_edges_and_airfoils()
{
  headers(2);
  read_list(unit_, {s.nle_te});
  bound(s.nle_te, max_edge_points, "Edge curve point count");
  header();
  for (int i = 1; i <= s.nle_te; i++)
    read_list(unit_, {view(s.xLE)(i), view(s.rLE)(i), view(s.xTE)(i), view(s.rTE)(i)});
  headers(5);
  read_list(unit_, {s.stack_switch});
  header();
  // These tables are sized by the section count, not by a capacity, so nspn must already be read
  // and checked.
  s.umax_thk.assign(s.nspn, 0.0);
  if (s.le_option == 0)
  {
    s.lethk.assign(s.nspn, 0.0);
    s.tethk.assign(s.nspn, 0.0);
  }
  for (int i = 1; i <= s.nspn; i++)
  {
    double number = 0, le = 0, te = 0;
    read_list(unit_, {number, view(s.airfoil_type)(i), view(s.stack_u)(i), view(s.stack_v)(i), view(s.umax_thk)(i),
                      le, te, view(s.grid_col8)(i), view(s.grid_col9)(i), view(s.grid_col10)(i)});
    // With any other le_option the two columns are still read, to keep the later ones in place,
    // but their values are discarded.
    if (s.le_option == 0)
    {
      view(s.lethk)(i) = le;
      view(s.tethk)(i) = te;
    }
  }
  header();
  read_list(unit_, {s.nblend, s.nblend_a, s.nblend_b});
  bound(s.nblend, max_blend_rows, "Blending row count");
  header();
  for (int i = 1; i <= s.nblend; i++) read_list(unit_, {view(s.blend_value)(i), view(s.blend_i)(i), view(s.blend_j)(i)});
  header();
  read_list(unit_, {s.stack_code});
  header();
}

// A digit of a count line, at a column; a blank or other character is an input error.
int digit_at(const std::string& line, std::size_t col, const char* what)
{
  char c = column(line, col);
  if (c < '0' || c > '9')
    stop_run({{std::string(what) + ": column " + std::to_string(col) + " of \"" + line + "\" is not a digit"}});
  return c - '0';
}

void BladeInput::read_point_list(const char* what, int& count, int& flag, bool& given, std::vector<double>& span,
                                 std::vector<double>& value)
{
  const std::string line = read_line(unit_);
  count = digit_at(line, 12, what);
  // Column 15 chooses the row layout. Blank means two values a row and flag 0; otherwise it holds
  // the flag digit and each row has three values, the middle one ignored. The given mark separates
  // an explicit flag 0 from a missing one.
  const bool three = column(line, 15) != ' ';
  given = three;
  flag = three ? digit_at(line, 15, what) : 0;
  header();
  for (int i = 1; i <= count; i++)
  {
    double ignored = 0;
    if (three)
      read_list(unit_, {view(span)(i), ignored, view(value)(i)});
    else
      read_list(unit_, {view(span)(i), view(value)(i)});
  }
}

void BladeInput::read_control(int& count, std::vector<double>& span, std::vector<double>& value)
{
  header();
  read_list(unit_, {count});
  bound(count, max_control_points, "Spanwise control-point count");
  header();
  for (int i = 1; i <= count; i++) read_list(unit_, {view(span)(i), view(value)(i)});
}

void BladeInput::read_streamlines()
{
  std::string word;
  // Skips whatever precedes the streamlines, however many records that is, until one begins with
  // exactly "x_s".
  do
  {
    word.clear();
    read_list(unit_, {word});
  } while (word != "x_s");
  for (int ia = 1; ia <= s.nspn; ia++)
  {
    int& n = view(s.nsp)(ia);
    n = 0;
    for (;;)
    {
      double x = 0, r = 0;
      read_list(unit_, {x, r});
      // A zero radius ends the streamline and is not stored; x plays no part in the test, so a
      // point at x = 0 is kept.
      if (r == 0) break;
      // Checked for the point about to be added, before n grows, so an overlong streamline stops
      // the run before anything is stored beyond the table.
      bound(n + 1, max_streamline_points, "Streamline point count");
      n++;
      s.x_s(n, ia) = x;
      s.r_s(n, ia) = r;
    }
  }
}

void BladeInput::read_tail()
{
  correct_angles();
  read_edges_and_airfoils();
  read_point_list("Sweep control points", s.ncp_sweep, s.sweep_chord_flag, s.sweep_flag_given, s.span_sweep, s.sweep);
  header();
  read_point_list("Lean control points", s.ncp_lean, s.lean_chord_flag, s.lean_flag_given, s.span_lean, s.lean);
  read_control(s.ncp_in_beta, s.span_in_beta, s.in_beta);
  override_in_beta(&s.ncp_in_beta, s.in_beta.data());
  override_span_in_beta(&s.ncp_in_beta, s.span_in_beta.data());
  read_control(s.ncp_out_beta, s.span_out_beta, s.out_beta);
  override_out_beta(&s.ncp_out_beta, s.out_beta.data());
  override_span_out_beta(&s.ncp_out_beta, s.span_out_beta.data());
  read_control(s.ncp_chord, s.span_chord, s.chord_multiplier);
  // The file holds the change relative to 1: an entry of 0 leaves the chord as it is, 0.1 becomes
  // the multiplier 1.1.
  for (int i = 1; i <= s.ncp_chord; i++) view(s.chord_multiplier)(i) += 1;
  header();
  read_list(unit_, {s.ncp_thk});
  bound(s.ncp_thk, max_control_points, "Spanwise control-point count");
  header();
  // The control points below are read whatever the flag says, since their records are in the file
  // either way. This reader does not set two_d_mode, so it must be set beforehand.
  s.thk_spline_flag = s.thk_option != 0 && !s.two_d_mode;
  for (int i = 1; i <= s.ncp_thk; i++)
  {
    read_list(unit_, {view(s.span_thk)(i), view(s.thk_multiplier)(i)});
    view(s.thk_multiplier)(i) += 1;
  }
  header();
  read_list(unit_, {s.hub_offset});
  header();
  read_list(unit_, {s.tip_offset});
  read_streamlines();
}

} // namespace

void read_spanwise_splines(std::string_view file)
{
  RunState& s = run_state();
  recreate(s);
  int unit = 0;
  try
  {
    unit = open_new_unit(trim_right(file), Status::Old, Action::Read);
    // Closes the file when the block is left, also by an exception, and so before the handler
    // below stops the run.
    UnitCloser closer(unit);
    BladeInput input(unit, s);
    if (input.read_head()) input.read_tail();
  }
  catch (const RuntimeError& e)
  {
    stop_run({{e.what()}});
  }
}

} // namespace vanex
