// The blade generator's run (see BladeGeneratorRun.h): banner, mode words, reading and
// its summary, the meridional geometry, the section loop, the three-dimensional blade
// and the result files.
#include "vanex/BladeGeneratorRun.h"

#include <string>
#include <string_view>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"
#include "vanex/Blade3D.h"
#include "vanex/BladeSummaryFiles.h"
#include "vanex/CadSectionFiles.h"
#include "vanex/GeneratorStop.h"
#include "vanex/InputReaders.h"
#include "vanex/MeridionalGeometry.h"
#include "vanex/RunState.h"
#include "vanex/SectionBuilder.h"
#include "vanex/StreamlineFiles.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// The view refers to the caller's characters without copying them, so they must stay valid for the
// whole run.
std::string_view text_of(const char* text, int length)
{
  return text != nullptr && length > 0 ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view();
}

// Ties an argument word to the run state flag it switches on, through a pointer to member, so a
// new mode needs only a new table row.
struct ModeWord
{
  const char* word;
  const char* printed;
  bool RunState::*flag;
};

// The comparison is exact in case, which is why the two-dimensional mode has two rows; "Dev" would
// match nothing.
constexpr ModeWord mode_words[] = {{"dev", "develop", &RunState::develop_mode},
                                   {"xygrid", "xygrid", &RunState::xygrid_mode},
                                   {"xyzstreamlines", "xyzstreamlines", &RunState::xyzstreamlines_mode},
                                   {"2d", "2D", &RunState::two_d_mode},
                                   {"2D", "2D", &RunState::two_d_mode}};

// An empty or unknown word changes no flag and prints nothing. The label serves the message only,
// so either argument position accepts each of the words.
void apply_mode(RunState& s, std::string_view word, const char* label)
{
  const std::string_view w = trim_right(word);
  for (const ModeWord& mode : mode_words)
    if (w == mode.word)
    {
      s.*mode.flag = true;
      print_list({label, mode.printed});
      return;
    }
}

// One nonzero option is enough. Reading and the meridional geometry both ask this function, so the
// span control B-spline is built only in runs that also read a control file.
bool uses_control_inputs(const RunState& s)
{
  return s.curv_option != 0 || s.thkmult_option != 0 || s.le_option != 0 || s.thk_option != 0;
}

bool spanwise_controls(const RunState& s) { return s.control_keyword == "spanwise_spline"; }

// Has to follow the reading of the blade input file, because the options and the keyword that
// choose between the two readers are cleared at the start of the run.
void read_control_inputs(const RunState& s, const std::string& tag, const std::string& directory)
{
  if (!uses_control_inputs(s)) return;
  const bool spanwise = spanwise_controls(s);
  print_list({});
  print_list({spanwise ? "Reading the spanwise_input file ...." : "Reading the controlinput file ...."});
  print_list({});
  if (spanwise)
    read_spancontrolinputs(tag, directory);
  else
    read_controlinputs(tag, directory);
}

void print_summary(const RunState& s)
{
  print_list({});
  print_list({"case: ", s.casename.trim()});
  print_list({"bladerow #:", s.bladerow});
  print_list({s.bladerow_tag});
  print_list({});
  print_list({"Number of blades in this row:", s.nblades});
  print_list({"bsf:", s.bsf});
  print_list({});
  print_list({"Number of streamlines:", s.nspn});
  print_list({});
  // The angle table is left out when the angles are splined over the span.
  if (!s.spline_angles)
  {
    print_list({"   in_betaZ*    out_betaZ*"});
    for (int i = 0; i < s.nspn; i++) print_list({s.in_betaZ[static_cast<std::size_t>(i)], s.out_betaZ[static_cast<std::size_t>(i)]});
  }
  print_list({});
  print_list({"LE/TE defined by a curve with no. of points as:", s.nle_te});
  print_list({"xLE    rLE     xTE     rTE"});
  for (int i = 0; i < s.nle_te; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    print_list({s.xLE[k], s.rLE[k], s.xTE[k], s.rTE[k]});
  }
}

void print_airfoils_and_modes(const RunState& s)
{
  for (int i = 0; i < s.nspn; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    // The line is collected in a vector because its length varies: the two edge thickness columns
    // appear only when le_option is 0.
    std::vector<Item> line{s.airfoil_type[k].trim(), s.stack_u[k], s.stack_v[k], s.umax_thk[k]};
    if (s.le_option == 0)
    {
      line.emplace_back(s.lethk[k]);
      line.emplace_back(s.tethk[k]);
    }
    line.emplace_back(s.grid_col8[k]);
    line.emplace_back(s.grid_col9[k]);
    line.emplace_back(s.grid_col10[k]);
    print_list(line);
  }
  if (s.sweep_flag_given)
    print_list({"Sweep along the chord (1 = yes): ", s.sweep_chord_flag});
  else
    print_list({"Sweep in the axial direction (m-prime)."});
  print_list({});
  if (s.lean_flag_given)
    print_list({"Lean normal to the chord (1 = yes): ", s.lean_chord_flag});
  else
    print_list({"Lean in the tangential direction (theta)."});
  print_list({});
}

// Streamline 1 is the hub and streamline nspn the casing. Each view starts at the first point of a
// table column and runs down it, which relies on the points of one streamline lying next to each
// other in memory. The point counts are indexed from 0, so the casing's count is nsp[n - 1].
void write_hub_and_casing(const RunState& s)
{
  const int n = s.nspn;
  const int n_hub = s.nsp[0], n_casing = s.nsp[static_cast<std::size_t>(n - 1)];
  write_hub_casing_curves(ConstDoubles(&s.x_s(1, 1), n_hub), ConstDoubles(&s.r_s(1, 1), n_hub), n_hub,
                          ConstDoubles(&s.x_s(1, n), n_casing), ConstDoubles(&s.r_s(1, n), n_casing), n_casing, n,
                          s.bsf, s.casename_short.view());
}

// The steps pass their results on through s and m, so their order matters. The span control
// B-spline takes m.span and therefore has to come after the steps that fill it.
void meridional_geometry(RunState& s, Meridional& m)
{
  streamline_mprime(s, m);
  interpolated_hub_offset(s, m);
  streamline_splines(s, m);
  edge_intersections(s, m);
  spans_and_angles(s, m);
  if (uses_control_inputs(s) && spanwise_controls(s)) span_control_bspline(s.nspn, m.span);
  spanwise_distributions(s, m);
}

// The per-section storage the section builder reads beside the run state.
struct SectionLoop
{
  // One value per streamline; build_section decides whether the values last from one section to
  // the next.
  std::vector<double> stingl;
  // Handed to the builder with each section and taken back afterwards, so a section starts with
  // the value the one before it left.
  int n_normal_distance = 0;
};

// The section builder's call for section js from the run state and this section's inputs.
SectionBuildArgs section_args(RunState& s, const Meridional& m, BladeSections& b, SectionLoop& loop,
                              const SectionInputs& in, int js)
{
  // Sections count from 1, as in the tables, but the vectors count from 0: section 3 uses element
  // 2.
  const std::size_t k = static_cast<std::size_t>(js - 1);
  // The structure carries inputs and results alike. It holds pointers into s and b, so those must
  // not be moved or resized while it is in use.
  SectionBuildArgs a;
  a.thk_c = in.thk_c;
  a.sinl = in.sinl;
  a.sext = in.sext;
  a.chord = in.chord;
  a.section = js;
  a.section_suffix = s.section_suffix[k];
  a.airfoil_type = s.airfoil_type[k];
  a.stagger = in.stagger;
  a.stack_code = s.stack_code;
  a.chord_option = s.chord_option;
  a.stack_u = s.stack_u;
  a.stack_v = s.stack_v;
  a.stack_switch = s.stack_switch;
  a.nspn = s.nspn;
  a.nblades = s.nblades;
  a.curv_option = s.curv_option;
  a.thkmult_option = s.thkmult_option;
  a.le_option = s.le_option;
  a.ncp_curv = s.ncp_curv;
  a.ncp_thk = s.ncp_thk_dist;
  a.curv_ctrl = &s.curv_ctrl_table;
  a.thk_ctrl = &s.thk_ctrl_table;
  a.curvature_camber_flag = s.angle_mode_4;
  a.lethk = s.lethk;
  a.tethk = s.tethk;
  a.le_controls = LEControls{s.le_v_ratio, s.le_u_ext, s.le_xratio_top, s.le_xratio_bot, s.le_wedge_angle,
                             s.le_leg_factor};
  // The control table can be empty, and then it has no element (1, 1) to take the address of;
  // empty views stand in for its two columns.
  const int rows = s.le_ctrl10.rows();
  const ConstDoubles thk_top = rows > 0 ? ConstDoubles(&s.le_ctrl10(1, 1), rows) : ConstDoubles(nullptr, 0);
  const ConstDoubles thk_bot = rows > 0 ? ConstDoubles(&s.le_ctrl10(1, 2), rows) : ConstDoubles(nullptr, 0);
  // The sting takes the top and bottom x ratios of the control inputs as its y factors.
  a.sting_data = StingData{s.le_v_ratio,    s.le_u_ext,      s.le_ctrl5,         s.le_ctrl6,
                           s.le_wedge_angle, s.le_leg_factor, s.le_xratio_top,    s.le_xratio_bot,
                           s.le_ctrl9,       thk_top,         thk_bot};
  a.thk_option = s.thk_option;
  a.thk_word = s.thk_word;
  a.umax = s.umax_thk;
  a.stingl = loop.stingl;
  a.sting_mode = s.develop_mode ? "dev" : "";
  a.LE_Degree = s.LEdegree;
  a.no_LE_segments = s.no_LE_segments;
  a.section_data = &b.section_data;
  a.bsf = s.bsf;
  a.throat_lines = &b.line_points;
  a.throat_index = b.throat_index;
  a.n_normal_distance = loop.n_normal_distance;
  a.throat_counts = b.throat_counts;
  a.casename = s.casename_short;
  a.develop_mode = s.develop_mode;
  a.grid_m_ref = m.msle[k];
  a.grid_data2 = m.mste[k];
  a.i_slope = m.i_slope;
  a.jcells = s.grid_col8;
  a.offset_percent = s.grid_col9;
  a.bggrid_option = s.grid_col10;
  a.grid_flag = s.xygrid_mode;
  return a;
}

// Runs one section in three steps: gather its inputs, call the builder, then copy the results the
// later stages need out of the argument structure, which ends with this call.
void build_section(RunState& s, const Meridional& m, BladeSections& b, SectionLoop& loop, SectionInputs& in, int js)
{
  const std::size_t k = static_cast<std::size_t>(js - 1);
  section_inputs(s, m, js, in);
  // With le_option 2 the zeros are set once and later values are kept for the following sections.
  // With any other option each section starts from zeros again.
  if (s.le_option != 2 || loop.stingl.empty()) loop.stingl.assign(static_cast<std::size_t>(s.nspn), 0.0);
  SectionBuildArgs a = section_args(s, m, b, loop, in, js);
  bladegen(a);

  // The builder may change both slopes in its arguments; they go back into the inputs, which the
  // caller reuses for the next section.
  in.sinl = a.sinl;
  in.sext = a.sext;
  loop.n_normal_distance = a.n_normal_distance;
  // Each section overwrites the count, so the three-dimensional stage sees the last one and needs
  // all sections to have the same number of points.
  b.np = a.np;
  b.blade_le[k] = a.le_x;
  b.blade_te[k] = a.te_x;
  // For "sect1" the stagger comes from the shared section state, so it must be read before the
  // next section is built.
  b.stagger[k] = a.airfoil_type == "sect1" ? static_cast<double>(section_state().sang) : a.stagger;
  print_list({});
}

void result_files(const RunState& s, const Meridional& m, BladeSections& b)
{
  const int n = s.nspn;
  // Must come first: it fills the throat lengths used in the loop below and the chord fields of
  // the section data, which is passed on to the volume step.
  build_3d_blade(s, m, b);
  blade_volume(s, m, b.section_data);
  // The leading edge counts for both sides: 201 outline points give 101 a side.
  print_list({"Number of points per section side:", (b.np + 1) / 2});
  for (int j = 1; j <= n; j++)
  {
    const std::size_t k = static_cast<std::size_t>(j - 1);
    b.section_data(1, j) = m.span[k];
    b.section_data(2, j) = s.in_betaZ[k];
    b.section_data(3, j) = s.out_betaZ[k];
    find_throat_index(b.throat_location, b.throat_index, b.throat_counts[k], j);
    // The stored length is unscaled, so the factor is applied here: 0.02 with a bsf of 100 is
    // recorded as 2.
    b.section_data(12, j) = b.throat_length[k] * s.bsf;
  }
  write_blade_section_data(b.section_data, n, section_data_fields, b.throat_location, s.casename_short.view(),
                           s.length_unit_word.view());
  write_cad_section_files(s.bsf, s.casename.view(), s.bladerow_tag.view(), s.nblades, s.casename_short.view());
  // Guards the division on the next line; 36 blades give a pitch of about 0.1745 radians.
  check_blade_count(s.nblades);
  const double pitch = 2 * s.pi / s.nblades;
  write_cascade_nondim(m.msle, m.mste, b.blade_le, b.blade_te, m.chordm, pitch, n, s.bladerow,
                       s.casename_short.view());
}

void run(std::string_view input, std::string_view mode1, std::string_view mode2)
{
  RunState& s = run_state();
  // Clearing comes before the mode words are applied, since it would otherwise wipe the flags they
  // set. The section state and outline table live outside the run state and are reset separately.
  begin_run(s);
  section_state() = SectionState();
  section_outlines() = SectionOutlines();
  print_banner();
  const std::string name(trim_right(input.substr(0, std::min<std::size_t>(256, input.size()))));
  apply_mode(s, mode1, "2nd Argument: ");
  apply_mode(s, mode2, "3rd Argument: ");
  const std::string tag = row_label_of(name), directory = directory_prefix_of(name);
  print_list({"Row number and blade type is ", tag});
  read_spanwise_splines(name);
  print_list({});
  print_list({"Reading inputs from file : ", name});
  read_control_inputs(s, tag, directory);
  print_summary(s);
  print_airfoils_and_modes(s);
  // The next call takes the first and last streamline, so with none it would index outside the
  // tables.
  if (s.nspn < 1) stop_run({{"Number of streamlines must be at least 1:", s.nspn}});
  write_hub_and_casing(s);

  Meridional m;
  meridional_geometry(s, m);
  BladeSections b(s.nspn);
  SectionLoop loop;
  // Declared outside the loop, like the loop storage, because values pass from one section to the
  // next; the sections therefore have to be built in order from 1.
  SectionInputs in;
  for (int js = 1; js <= s.nspn; js++) build_section(s, m, b, loop, in, js);
  // The two-dimensional mode ends here, with the files written up to the section loop.
  if (!s.two_d_mode) result_files(s, m, b);
}

} // namespace

// The unnamed pair is the auxiliary name. The handlers differ only in what they pass on, and each
// closes the units first.
void run_blade_generator(const char* input_name, int input_length, const char*, int, const char* mode1,
                         int mode1_length, const char* mode2, int mode2_length)
{
  try
  {
    run(text_of(input_name, input_length), text_of(mode1, mode1_length), text_of(mode2, mode2_length));
  }
  catch (const GeneratorStop&)
  {
    close_all();
    throw;
  }
  catch (const RuntimeError& e)
  {
    close_all();
    // Turns a run time error into a GeneratorStop with the same message, so callers meet a single
    // type for a run that could not go on.
    stop_run({{e.what()}});
  }
  catch (...)
  {
    close_all();
    throw;
  }
  close_all();
}

} // namespace vanex
