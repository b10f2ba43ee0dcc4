// The section builder bladegen: shape families, placement, the section data record, the
// mean line and throat, the grid call and the Zweifel coefficient (see SectionBuilder.h).
#include "vanex/SectionBuilder.h"

#include <cctype>
#include <cmath>
#include <string>

#include "fortran_rt/Format.h"
#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/BladeCoordinateFile.h"
#include "vanex/BladeGrid.h"
#include "vanex/BladeThroat.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SectionBuilderSteps.h"
#include "vanex/SectionGeometry.h"
#include "vanex/SectionStacking.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

constexpr float degree = 0.0174532924f;

void write_xy_reals(std::string_view name, const std::vector<float>& x, const std::vector<float>& y, int n)
{
  // The writer takes doubles; only the first n points are copied, so both vectors must hold at
  // least n.
  std::vector<double> xd(x.begin(), x.begin() + n), yd(y.begin(), y.begin() + n);
  write_xy_file(FixedText<80>(name).view(), xd, yd, n);
}

// The NACA number of a four-character type word; any other character than a digit stops.
int naca_number_of(const FixedText<20>& type)
{
  const std::string word = type.trim();
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c)))
      stop_run({{"Airfoil type of four characters is not a four-digit NACA number: " + word}});
  // Leading zeros drop out of the number: "0012" becomes 12.
  return std::stoi(word);
}

void begin_section(SectionBuildArgs& a, SectionState& st)
{
  st.pi = 3.14159274f;
  // The state object outlives a section, so what the section before left in these fields has to be
  // cleared here.
  st.i_le = st.i_te = 0;
  st.ucp_top.fill(0);
  st.vcp_top.fill(0);
  st.section_text = section_number_text(a.section);
  // A length of four is what marks a NACA type, here and in shape_step. The check runs whatever
  // curv_option is, so a four-character word with a letter stops the run in each mode.
  if (a.airfoil_type.len_trim() == 4)
  {
    st.naca_number = naca_number_of(a.airfoil_type);
    print_list({"naca = ", st.naca_number});
  }
  print_list({});
  print_list({std::string(81, '-')});
  print_list({"airfoil type:", a.section, a.airfoil_type.trim()});
  print_list({std::string(51, '=') + " "});
}

// Narrows the section's inputs to single precision, in which the steps compute. It must come
// before shape_step, which works from these values.
void load_state(const SectionBuildArgs& a, SectionState& st)
{
  st.thk_c = static_cast<float>(a.thk_c);
  st.umax = static_cast<float>(a.umax(a.section));
  st.lethk = static_cast<float>(a.lethk(a.section));
  st.tethk = static_cast<float>(a.tethk(a.section));
  st.camber_le_fraction = 0.1f;
  st.camber_te_fraction = 0.05f;
  st.le_ratio = 2.5f;
  st.te_ratio = 1.0f;
  st.sinl = static_cast<float>(a.sinl);
  st.sext = static_cast<float>(a.sext);
  print_list({"lethk = ", st.lethk});
}

// A coordinate family defines no camber angles: they and the throat's stagger are 0.
void undefined_angles(SectionState& st)
{
  // record_fields and the final coefficient in bladegen read these angles, so without the reset
  // they would see those of the section before.
  st.inlet_angle = st.exit_angle = 0;
  st.sang = 0;
  print_list({"Inlet and exit camber angles are not defined for this airfoil type: set to 0"});
}

// Overwrites a.stagger with radians, so it may run only once per section; a second call would
// convert again. The chord is taken as a projection and divided by the cosine: chord 1 at 60
// degrees of stagger gives a chrd of 2.
void stagger_to_radians(SectionBuildArgs& a, SectionState& st)
{
  const float stagger = static_cast<float>(a.stagger) * degree;
  a.stagger = stagger;
  st.chrd = static_cast<float>(a.chord) / std::fabs(std::cos(stagger));
}

void naca_section(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  print_list({});
  stagger_to_radians(a, st);
  const int n = st.np;
  naca_airfoil(st.naca_number, w.lower_x, w.lower_y, w.upper_x, w.upper_y, n, w.u);
  naca_te_rounding(w.lower_x, w.lower_y, w.upper_x, w.upper_y, n);
  // The outline runs along the upper surface backwards, from point n to point 1, and then along
  // the lower surface forwards. With n = 3 it is upper 3, 2, 1, lower 2, 3.
  for (int i = 1; i <= n; i++)
  {
    w.x[i - 1] = w.upper_x[n - i];
    w.y[i - 1] = w.upper_y[n - i];
  }
  // Starts at 2 because both surfaces share point 1; hence 2n - 1 points in total, 5 for n = 3.
  for (int i = 2; i <= n; i++)
  {
    w.x[n + i - 2] = w.lower_x[i - 1];
    w.y[n + i - 2] = w.lower_y[i - 1];
  }
  w.np = 2 * n - 1;
  if (a.section == 1)
    write_xy_reals("uvnaca.dat", w.x, w.y, w.np);
  undefined_angles(st);
  const float stagger = static_cast<float>(a.stagger);
  // With chord option 1 the given chord is the scale itself, not divided by the cosine of the
  // stagger.
  const float scale = a.chord_option == 1 ? static_cast<float>(a.chord) : st.chrd;
  place_outline(a, st, w, stagger, scale, st.chrd, false);
}

void coordinate_section(SectionBuildArgs& a, SectionState& st, SectionWork& w, const std::string& word)
{
  const float chord = static_cast<float>(a.chord);
  // The circle is placed at stagger 0 and returns before the conversion below, so a.stagger keeps
  // the value handed in.
  if (word == "crcle")
  {
    w.np = st.np;
    circle_airfoil(w.x, w.y, w.np);
    undefined_angles(st);
    place_outline(a, st, w, 0.0f, chord, chord, false);
    return;
  }
  stagger_to_radians(a, st);
  if (word == "s809m")
    s809m_airfoil(w.x, w.y, w.np);
  else if (word == "clark")
    clark_airfoil(w.x, w.y, w.np);
  else if (word == "negclarkCR")
    negclark_airfoil(w.x, w.y, w.np);
  else
  {
    // A word that matches no built-in shape is taken as the name of a coordinate file.
    read_airfoil_file(a.airfoil_type.view(), w.x, w.y, w.np);
    if (a.section == 1)
      write_xy_reals("uvairfoil.dat", w.x, w.y, w.np);
  }
  undefined_angles(st);
  place_outline(a, st, w, static_cast<float>(a.stagger), chord, st.chrd, false);
}

// curv_option decides first. When it is not 0, the airfoil word matters here only for whether
// build_default_section runs; when it is 0, the word selects the family.
void shape_step(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  const std::string word = a.airfoil_type.trim();
  if (a.curv_option == 1)
  {
    curvature_camber_line(a, st, w);
    if (word == "sect1")
      build_default_section(a, st, w);
    return;
  }
  if (a.curv_option != 0)
  {
    // No camber line: the section is placed unturned at the chord.
    st.sang = st.inlet_angle = st.exit_angle = 0;
    st.chrd = static_cast<float>(a.chord);
    if (word == "sect1")
      build_default_section(a, st, w);
    return;
  }
  print_list({"Using specified airfoil definition..."});
  // The length test agrees with the one in begin_section, which has already stored the NACA number
  // that naca_section uses.
  if (word.size() == 4)
    naca_section(a, st, w);
  else if (word == "sect1")
  {
    // The camber line has to exist before the section is built on it.
    default_camber_line(a, st, w);
    build_default_section(a, st, w);
  }
  else
    coordinate_section(a, st, w, word);
}

// Turns the unit-chord results into real size: lengths take the scale once, the area its square.
// With chrd 2 and bsf 10 the scale is 20, so an area of 0.05 is stored as 20 and a thickness of
// 0.01 as 0.2. blade_volume relies on field 9 being scaled already.
void record_fields(SectionBuildArgs& a, const SectionState& st)
{
  Table<double>& r = *a.section_data;
  const int j = a.section;
  const float scale = st.chrd * static_cast<float>(a.bsf);
  r(4, j) = st.inlet_angle / degree;
  r(5, j) = st.exit_angle / degree;
  r(9, j) = st.area * (scale * scale);
  r(10, j) = st.lethk * scale;
  r(11, j) = st.tethk * scale;
  r(13, j) = st.pitch;
  print_list({"pitch ", st.pitch});
}

void mean_line_and_throat(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  // A "sect1" section already has its camber line and only needs it moved to the placed outline;
  // for other types the mean line is derived from the outline points.
  if (a.airfoil_type == "sect1")
  {
    // Copied before the loop, whose first pass overwrites both elements.
    const float u1 = w.u[0], c1 = w.camber[0];
    const float s = a.chord_option == 1 ? static_cast<float>(a.chord) : st.chrd;
    // The middle point of the outline, to which the camber line is shifted: 3 for an outline of 5
    // points.
    const int m = (w.np + 1) / 2;
    for (int i = 1; i <= m; i++)
    {
      float ur = 0, cr = 0;
      rotate_point2(ur, cr, w.u[i - 1], w.camber[i - 1], st.sang);
      w.u[i - 1] = s * ur + w.x[m - 1] - u1;
      w.camber[i - 1] = s * cr + w.y[m - 1] - c1;
    }
  }
  else
    section_meanline(w.x, w.y, w.np, w.u, w.camber, w.angle, st.sinl);
  Table<float>& lines = *a.throat_lines;
  const int j = a.section;
  // Each view covers four consecutive rows of column j: 1 to 4, 5 to 8 and 9 to 12. This works
  // because Table stores a column as one run of values, and it needs at least 12 rows.
  Reals throat(&lines(1, j), 4), mouth(&lines(5, j), 4), exit(&lines(9, j), 4);
  throat_points(w.x, w.y, w.np, w.camber, w.angle, st.sang, w.u, st.pi, st.pitch, throat, mouth, exit,
                st.min_throat, a.throat_index(j), a.n_normal_distance, a.casename.view(), j, a.nspn, "",
                a.develop_mode);
  // Kept per section, since the single count in the arguments is used again for the next one.
  a.throat_counts(j) = a.n_normal_distance;
}

void grid_step(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  print_list({"i_slope in bladgen: ", a.i_slope});
  // A grid is made only for five or more blades and an i_slope of 0.
  if (a.nblades < 5 || a.i_slope != 0)
    return;
  const int j = a.section;
  // The buffers have the grid's full capacity, with zeros after the outline's np points.
  std::vector<double> x(max_grid_points, 0.0), y(max_grid_points, 0.0);
  for (int i = 0; i < w.np; i++)
  {
    x[static_cast<std::size_t>(i)] = w.x[static_cast<std::size_t>(i)];
    y[static_cast<std::size_t>(i)] = w.y[static_cast<std::size_t>(i)];
  }
  // Double and int copies go into the call; the values it leaves in them are stored back
  // afterwards, so both the sting length and the point count may change here.
  double sting_length = st.stingl;
  int np = w.np;
  bladegrid2D(x, y, np, a.nblades, a.chord, a.thk_c, a.section_suffix, a.le_option, st.le_pos,
              static_cast<double>(a.thk_option), a.casename, a.grid_m_ref, a.grid_data2, a.le_x, a.te_x, a.section,
              a.grid_datum, section_construction_points, a.curv_option, sting_length, a.jcells(j),
              a.offset_percent(j), a.bggrid_option(j), Text32(), a.develop_mode);
  st.stingl = static_cast<float>(sting_length);
  w.np = np;
}

} // namespace

// One state serves all sections. A field that neither begin_section nor a later step sets keeps
// its value from the section before.
SectionState& section_state()
{
  static SectionState state;
  return state;
}

SectionOutlines& section_outlines()
{
  static SectionOutlines outlines;
  return outlines;
}

SectionWork::SectionWork()
{
  // The outline vectors x and y have their own size because they hold both surfaces, nearly twice
  // the construction points.
  const std::size_t n = section_construction_points, c = section_curve_points;
  for (std::vector<float>* v : {&u, &camber, &slope, &angle, &thickness, &multiplier, &upper_x, &upper_y, &lower_x,
                                &lower_y})
    v->assign(n, 0.0f);
  x.assign(c, 0.0f);
  y.assign(c, 0.0f);
  table.assign(n, SectionPoint{});
}

fortran_rt::FixedText<20> section_number_text(int section)
{
  // I2 pads to two characters, so section 3 comes out as " 3" and the blank is trimmed.
  return FixedText<20>(trim_left(format_records("(I2)", {section}).front()));
}

void bladegen(SectionBuildArgs& a)
{
  SectionState& st = section_state();
  begin_section(a, st);
  st.np = section_construction_points;
  a.np = st.np;
  SectionWork w;
  w.np = st.np;
  const int n = st.np;
  // Steps of sine squared are small at both ends and large in the middle, so points crowd towards
  // both ends of the chord. With n = 5 the scaled values are 0, 0.138, 0.5, 0.862 and 1. The sum
  // starts from the 0 that the constructor puts in u[0].
  for (int i = 2; i <= n; i++)
  {
    const float s = std::sin(st.pi * static_cast<float>(i - 1) / static_cast<float>(n));
    w.u[i - 1] = w.u[i - 2] + s * s;
  }
  // Dividing by the last sum makes the range run exactly from 0 to 1.
  const float last = w.u[n - 1];
  for (float& v : w.u) v /= last;
  load_state(a, st);

  shape_step(a, st, w);
  // The shape step may change the count, for example to 2n - 1 for a NACA outline.
  a.np = w.np;
  record_fields(a, st);
  mean_line_and_throat(a, st, w);
  if (a.curv_option != 0)
  {
    write_spline_data_file(a, st, w);
    // Loaded before the grid step, which passes the sting length on.
    st.stingl = static_cast<float>(a.stingl(a.section));
    print_list({"stingl: ", st.stingl});
  }
  if (a.grid_flag)
    grid_step(a, st, w);
  a.np = w.np;
  // Uses the chord from the arguments, not chrd. With inlet angle 0, exit angle 45 degrees and
  // pitch equal to chord, it gives 0.5 * 2 * (0 + 1) = 1.
  const float ce = std::cos(st.exit_angle);
  const float z = ce * ce * (2 * st.pitch / static_cast<float>(a.chord)) *
                  (std::tan(st.inlet_angle) + std::tan(st.exit_angle));
  (*a.section_data)(14, a.section) = z;
}

} // namespace vanex
