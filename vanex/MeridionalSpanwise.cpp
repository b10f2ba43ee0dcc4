// The spanwise side of the meridional geometry (see MeridionalGeometry.h): the spanwise
// B-spline distributions of angles, chord multipliers, stagger and thickness, the values
// each section hands to the section builder, and the blade volume.
#include <cmath>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/MeridionalGeometry.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// An empty text goes to print_list as an empty item list, not as a text item, so headers can place
// lines without items between their texts.
void print_header(std::initializer_list<const char*> lines)
{
  for (const char* line : lines) print_list(*line ? std::vector<Item>{line} : std::vector<Item>{});
}

// Pairs v[i] with m.span[i], so v may not be longer than the spans; the callers keep this by
// evaluating v at m.span.
void print_values(const Meridional& m, const std::vector<double>& v)
{
  for (std::size_t i = 0; i < v.size(); i++) print_list({m.span[i], v[i]});
}

} // namespace

// Needs m.span, so the spans must be computed first. The inlet part must stay ahead of the outlet
// part: the deviation correction picks its sign from the turning, which uses the inlet angle
// already corrected for incidence. For example, an inlet angle of 30 with incidence 2 becomes 28;
// an outlet angle of -20 then turns by -48, and a deviation of 3 gives -23.
void spanwise_distributions(RunState& s, Meridional& m)
{
  const int n = s.nspn;
  const std::string keyword = s.angle_spline_keyword.trim();
  // The inlet control table serves three meanings, depending on the input: inlet angles,
  // incidences or stagger. The text passed in only names the table if the spline stops the run.
  auto in_points = [&](const char* what) { return spanwise_at(what, s.span_in_beta, s.in_beta, s.ncp_in_beta, m.span); };
  auto out_points = [&](const char* what) {
    return spanwise_at(what, s.span_out_beta, s.out_beta, s.ncp_out_beta, m.span);
  };
  // These views write through to the run state, so section_inputs later reads the replaced or
  // corrected angles from s.
  Doubles in_betaZ = view(s.in_betaZ), out_betaZ = view(s.out_betaZ);
  if (keyword == "inletspline" || keyword == "inoutspline")
  {
    print_header({"", " Inlet Beta defined spanwise by a cubic B-spline using control points.",
                  "   span         in_Beta (spline)"});
    const std::vector<double> v = in_points("Inlet angle control points");
    for (int i = 1; i <= n; i++) in_betaZ(i) = v[static_cast<std::size_t>(i - 1)];
    print_values(m, v);
  }
  else if (keyword == "inci_dev_spline")
  {
    print_header({"", " Inlet Beta incidence defined spanwise by a cubic B-spline using control points.",
                  "   span         in_Beta (spline)"});
    std::vector<double> v = in_points("Incidence control points");
    // The spline value here is a correction to the section's own angle, not a replacement. The
    // vector is not const because apply_incidence takes its arguments by non-const reference.
    for (int i = 1; i <= n; i++) in_betaZ(i) = apply_incidence(in_betaZ(i), v[static_cast<std::size_t>(i - 1)]);
    print_values(m, v);
  }
  // This is a separate test and not an else branch, because "inoutspline" must run both the inlet
  // and the outlet part.
  if (keyword == "outletspline" || keyword == "inoutspline")
  {
    print_header({"", " Outlet Beta defined spanwise by a cubic B-spline using control points.",
                  "   span        out_Beta (spline)"});
    const std::vector<double> v = out_points("Exit angle control points");
    for (int i = 1; i <= n; i++) out_betaZ(i) = v[static_cast<std::size_t>(i - 1)];
    print_values(m, v);
  }
  else if (keyword == "inci_dev_spline")
  {
    print_header({"", " Outlet Beta deviation defined spanwise by a cubic B-spline using control points.",
                  "   span        out_Beta (spline)"});
    std::vector<double> v = out_points("Deviation control points");
    for (int i = 1; i <= n; i++)
      out_betaZ(i) = apply_deviation(in_betaZ(i), out_betaZ(i), v[static_cast<std::size_t>(i - 1)]);
    print_values(m, v);
  }
  // chord_multiplier is filled for option 2 alone, the same option under which section_inputs
  // reads it.
  if (s.chord_option == 2)
  {
    print_header({"", "   span        chord_multipliers"});
    m.chord_multiplier =
        spanwise_at("Chord multiplier control points", s.span_chord, s.chord_multiplier, s.ncp_chord, m.span);
    print_values(m, m.chord_multiplier);
  }
  // An inlet angle of exactly 999 at section 1 marks the inlet table as stagger values. The test
  // sees the angle as the steps above left it, and n >= 1 keeps the checked access from throwing
  // when there are no sections.
  if (n >= 1 && in_betaZ(1) == 999)
  {
    print_header({"", " Stagger defined spanwise by a cubic B-spline using control points.", "   span        stagger"});
    m.stagger_spline = true;
    m.stagger = in_points("Stagger control points");
    print_values(m, m.stagger);
  }
  // section_inputs tests the same flag before it indexes thk_multiplier, so the two conditions
  // must stay alike.
  if (s.thk_spline_flag)
  {
    print_header({" tm/c thickness ratio defined radially with 2D spline using control points."});
    m.thk_multiplier =
        spanwise_at("tm/c multiplier control points", s.span_thk, s.thk_multiplier, s.ncp_thk, m.span);
    print_values(m, m.thk_multiplier);
  }
}

// Call it after spans_and_angles and spanwise_distributions, whose slope angles, chords and
// multipliers it reads.
void section_inputs(const RunState& s, const Meridional& m, int js, SectionInputs& in)
{
  // Sections count from 1, the vectors from 0.
  const std::size_t i = static_cast<std::size_t>(js - 1);
  // The blade angles are in degrees and need dtor; the streamline angles below go to cos and sin
  // as they are, in radians.
  const double t_in = std::tan(s.in_betaZ[i] * s.dtor), t_out = std::tan(s.out_betaZ[i] * s.dtor);
  const double ci = std::cos(m.phi_s_in[i]), si = std::sin(m.phi_s_in[i]);
  const double co = std::cos(m.phi_s_out[i]), so = std::sin(m.phi_s_out[i]);
  // The option picks cosine or sine of the streamline angle separately for inlet and outlet. With
  // a streamline angle of 0 and a blade angle of 45 degrees, the cosine gives a slope of 1 and the
  // sine gives 0.
  switch (s.angle_option)
  {
  case 0: in.sinl = t_in * ci; in.sext = t_out * co; break;
  case 1: in.sinl = t_in * si; in.sext = t_out * so; break;
  case 2: in.sinl = t_in * ci; in.sext = t_out * so; break;
  case 3: in.sinl = t_in * si; in.sext = t_out * co; break;
  default: break;
  }
  switch (s.chord_option)
  {
  case 0:
    print_list({"Internally calculated chord..."});
    in.chord = m.chordm[i];
    break;
  case 1:
    print_list({"Non-dimensional chord from the input..."});
    in.chord = s.chord[i];
    break;
  case 2:
    print_list({"Chord multiplier calculated using spline control points..."});
    in.chord = m.chordm[i] * m.chord_multiplier[i];
    break;
  default: break;
  }
  // The stagger spline takes precedence over the chord option. Without it, a chord option other
  // than 0 takes the section's inlet angle as the stagger. The value is in degrees here; the
  // section builder converts it.
  if (m.stagger_spline)
    in.stagger = m.stagger[i];
  else if (s.chord_option != 0)
    in.stagger = s.in_betaZ[i];
  else
  {
    print_list({"Stagger calculated from the inlet and exit angles..."});
    in.stagger = 0;
  }
  if (s.thk_spline_flag)
  {
    print_list({"Thickness t/c will be multiplied by tm/c 2D spline definition..."});
    in.thk_c = s.thk_c[i] * m.thk_multiplier[i];
  }
  else
    in.thk_c = s.thk_c[i];
}

// Sums slabs between neighbouring sections, each taken as a frustum: height / 3 times (a0 + a1 +
// sqrt(a0 * a1)). Areas 4 and 1 at a height of 3 with bsf 1 give (4 + 1 + 2) * 3 / 3 = 7. Field 9
// must be filled for every section first, so this runs after the sections are built.
void blade_volume(const RunState& s, const Meridional& m, Table<double>& section_data)
{
  const int n = s.nspn;
  double total = 0;
  for (int i = 1; i <= n - 1; i++)
  {
    const double a0 = section_data(9, i), a1 = section_data(9, i + 1);
    // The height of a section is the mean of its leading- and trailing-edge radii.
    const double r0 = (m.radius_table(i, 1) + m.radius_table(i, 2)) / 2;
    const double r1 = (m.radius_table(i + 1, 1) + m.radius_table(i + 1, 2)) / 2;
    // bsf enters once, for the height, because record_fields has already scaled the areas by its
    // square.
    const double v = (a0 + a1 + std::sqrt(a0 * a1)) * (r1 - r0) * s.bsf / 3;
    section_data(15, i) = v;
    total += v;
  }
  // There are n - 1 slabs for n sections, so the last record is free to hold the total. A single
  // section gets a total of 0.
  if (n >= 1) section_data(15, n) = total;
}

} // namespace vanex
