// The three-dimensional blade from the two-dimensional sections (see Blade3D.h).
#include "vanex/Blade3D.h"

#include <array>
#include <cmath>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/BladeSummaryFiles.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SectionBuilder.h"

namespace vanex
{

using namespace fortran_rt;

// The other per-section vectors take their size from stagger, so stagger has to stay declared
// ahead of them in the class: members are initialised in declaration order. The 12 rows of
// line_points hold six points as coordinate pairs.
BladeSections::BladeSections(int nspn)
  : stagger(static_cast<std::size_t>(nspn)), blade_le(stagger.size()), blade_te(stagger.size()),
    line_points(12, nspn), section_data(section_data_fields, nspn), throat_index(stagger.size()),
    throat_counts(stagger.size()), throat_location(stagger.size()), throat_length(stagger.size()),
    mouth_length(stagger.size()), exit_length(stagger.size())
{
}

void check_blade_count(int nblades)
{
  if (nblades < 1) stop_run({{"Number of blades must be at least 1:", nblades}});
}

namespace
{

struct Point3
{
  double x = 0, y = 0, z = 0;
};

double distance(const Point3& a, const Point3& b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The span of every section by the rule of the leading-edge flags.
std::vector<double> section_spans(const RunState& s, const Meridional& m, int i_slope)
{
  // The spans are computed in a scratch object that receives just the leading-edge coordinates, so
  // the caller's meridional data stays unchanged.
  Meridional copy;
  copy.rle = m.rle;
  copy.xle = m.xle;
  // An i_slope of 0 takes the first rule whatever the flags say; the flags matter once a steep
  // point was found.
  if (i_slope == 0 || m.le_axial)
    compute_spans(s, copy, true);
  else if (m.le_nonaxial)
    compute_spans(s, copy, false);
  else
    stop_run({{"Span of the sections is not set: the hub and casing streamlines start at the same point"}});
  return copy.span;
}

// Finds the first streamline point where r changes at least as fast as x, so slopes (r, x) of
// (0.2, 0.9) and (0.7, 0.7) give 2. The index restarts at 0 for each section, so the returned
// value is that of the last section, and 0 means no such point there.
int kept_i_slope(const RunState& s, const Meridional& m)
{
  int i_slope = 0;
  for (int ia = 1; ia <= s.nspn; ia++)
  {
    i_slope = 0;
    for (int k = 1; k <= m.nsp[static_cast<std::size_t>(ia - 1)] && i_slope == 0; k++)
      if (std::fabs(m.rslope(k, ia)) >= std::fabs(m.xslope(k, ia))) i_slope = k;
    print_list({"i_slope", i_slope});
  }
  return i_slope;
}

// Steps of sweep and lean: dm and dtheta of every section, stored in fields 7 and 8.
void sweep_and_lean(const RunState& s, const std::vector<double>& span, BladeSections& b, std::vector<double>& dm,
                    std::vector<double>& dtheta)
{
  const std::vector<double> sweep = spanwise_at("Sweep control points", s.span_sweep, s.sweep, s.ncp_sweep, span);
  const std::vector<double> lean = spanwise_at("Lean control points", s.span_lean, s.lean, s.ncp_lean, span);
  const std::size_t n = span.size();
  dm = sweep;
  dtheta = lean;
  // Without either flag, sweep is used directly as dm and lean as dtheta. With one flag set, its
  // quantity is split by the stagger angle into both steps: a sweep of 0.1 along the chord at 60
  // degrees gives dm = 0.05 and dtheta = 0.087. With both set, the test order of the two loops
  // decides: dm comes from sweep and dtheta from lean.
  const bool along_chord = s.sweep_chord_flag == 1, normal_to_chord = s.lean_chord_flag == 1;
  print_list({along_chord ? "span          true_sweep"
                          : normal_to_chord ? "span          delta_m for true_lean" : "span          delta_m"});
  for (std::size_t i = 0; i < n; i++)
  {
    if (along_chord)
      dm[i] = std::fabs(std::cos(b.stagger[i])) * sweep[i];
    else if (normal_to_chord)
      dm[i] = std::fabs(std::sin(b.stagger[i])) * lean[i];
    print_list({span[i], dm[i]});
    b.section_data(7, static_cast<int>(i + 1)) = dm[i];
  }
  print_list({});
  print_list({normal_to_chord ? "span         true_lean"
                              : along_chord ? "span         delta_theta for true_sweep" : "span         delta_theta"});
  for (std::size_t i = 0; i < n; i++)
  {
    if (normal_to_chord)
      dtheta[i] = std::fabs(std::cos(b.stagger[i])) * lean[i];
    else if (along_chord)
      dtheta[i] = std::fabs(std::sin(b.stagger[i])) * sweep[i];
    print_list({span[i], dtheta[i]});
    b.section_data(8, static_cast<int>(i + 1)) = dtheta[i];
  }
  print_list({});
}

// The three line lengths of section i from its six points; their console lines.
void line_lengths(const RunState& s, BladeSections& b, int i, const std::array<Point3, 6>& p)
{
  // The six points are taken in pairs: throat, mouth, exit. The lengths are stored unscaled and
  // multiplied by bsf just for the console. A zero throat length, where both throat points
  // coincide, skips the console lines after all three lengths have been stored.
  const std::size_t k = static_cast<std::size_t>(i - 1);
  b.throat_length[k] = distance(p[0], p[1]);
  b.mouth_length[k] = distance(p[2], p[3]);
  b.exit_length[k] = distance(p[4], p[5]);
  if (b.throat_length[k] == 0) return;
  const std::string unit = s.length_unit_word.trim();
  print_list({"section(", i, ")"});
  print_list({"3D throat line [" + unit + "] =", b.throat_length[k] * s.bsf});
  print_list({"3D mouth line [" + unit + "] =", b.mouth_length[k] * s.bsf});
  print_list({"3D exit line [" + unit + "] =", b.exit_length[k] * s.bsf});
}

void write_blade_file(const RunState& s, BladeSections& b, const Table<double>& X, const Table<double>& Y,
                      const Table<double>& Z)
{
  // k is the leading edge, the middle point of the outline: 100 for np = 199.
  const int n = s.nspn, np = b.np, k = (np + 1) / 2;
  print_list({"Number of radial sections:", n});
  int unit = open_new_unit("blade3d." + s.casename_short.trim() + ".dat", Status::Replace, Action::Write);
  UnitCloser closer(unit);
  print_list({});
  print_list({"Writing 3D blade geometry ..."});
  print_list({});
  write_list(unit, {np, n});
  const double f = s.bsf;
  for (int i = 1; i <= n; i++)
  {
    // Scaling by bsf happens on output, and the tables keep their unscaled values, which is why
    // the meanline writer is given bsf as well.
    for (int j = 1; j <= np; j++)
      write_formatted(unit, "(3(F25.16,1X))", {f * X(j, i), f * Y(j, i), f * Z(j, i)});
    // Straight distance in space from the leading edge to the last outline point. Unlike the three
    // line lengths, it is stored with the scale already applied.
    const double chord = f * distance({X(k, i), Y(k, i), Z(k, i)}, {X(np, i), Y(np, i), Z(np, i)});
    print_list({"chord_actual(" + s.length_unit_word.trim() + "):", chord});
    b.section_data(6, i) = chord;
  }
}

} // namespace

// Expects b to arrive with np, stagger, blade_le, blade_te and line_points filled, and the shared
// section outlines to hold np points for each of the nspn sections. The streamlines and msle in m
// are indexed by the same section number. Fields 6, 7 and 8 of section_data and the three line
// lengths are filled here.
void build_3d_blade(const RunState& s, const Meridional& m, BladeSections& b)
{
  check_blade_count(s.nblades);
  const int n = s.nspn, np = b.np;
  std::vector<double> c(static_cast<std::size_t>(n), 0.0);
  // The axial offset stays zero unless le_option is 2. With blade_le = 0.10, blade_te = 1.15 and a
  // chord of 1.0 it is 0.05, and the section moves that far towards smaller x.
  if (s.le_option == 2)
    for (std::size_t i = 0; i < c.size(); i++) c[i] = b.blade_te[i] - b.blade_le[i] - s.chord[i];

  print_list({"Number of airfoil coordinates:", np});
  const SectionOutlines& outlines = section_outlines();
  Table<double> u(np, n), v(np, n);
  for (int i = 1; i <= n; i++)
    for (int j = 1; j <= np; j++)
    {
      u(j, i) = outlines.x(j, i);
      v(j, i) = outlines.y(j, i);
    }
  print_list({});
  print_list({"Stacking Axis location:", s.stack_code});
  print_list({});
  for (int i = 1; i <= n; i++) print_list({"Section #", i});
  print_list({});

  // The spans have to be known before sweep and lean, whose control points are evaluated at them.
  const std::vector<double> span = section_spans(s, m, kept_i_slope(s, m));
  std::vector<double> dm, dtheta;
  sweep_and_lean(s, span, b, dm, dtheta);

  // Placement in m', mapping onto the streamline, Cartesian coordinates.
  const int le = (np + 1) / 2;
  Table<double> X(np, n), Y(np, n), Z(np, n);
  std::vector<std::array<Point3, 6>> lines(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const CurveSpline& st = m.streamline[k];
    // Moves the section so that its leading edge falls on msle before sweep is added: u(le) = 0.2,
    // msle = 0.5 and dm = 0.01 put it at 0.51.
    const double shift = m.msle[k] - u(le, i);
    // The outline and the throat, mouth and exit points go through this one mapping, so they keep
    // their relative position. The streamline supplies x and r at the shifted abscissa, and pv +
    // dtheta is the angle about the x axis, measured from z towards y, so y^2 + z^2 = r^2.
    auto place = [&](double pu, double pv) {
      // The abscissa is rounded to single precision before the spline lookup, while the angle
      // stays in double.
      const float mp = static_cast<float>(pu + shift + dm[k]);
      const double x = st.x_at(mp) - c[k], r = st.r_at(mp);
      return Point3{x, r * std::sin(pv + dtheta[k]), r * std::cos(pv + dtheta[k])};
    };
    for (int j = 1; j <= np; j++)
    {
      const Point3 p = place(u(j, i), v(j, i));
      X(j, i) = p.x;
      Y(j, i) = p.y;
      Z(j, i) = p.z;
    }
    // p counts from 0 and the rows from 1: p = 0 reads rows 1 and 2, p = 5 rows 11 and 12.
    for (int p = 0; p < 6; p++)
      lines[k][static_cast<std::size_t>(p)] = place(b.line_points(2 * p + 1, i), b.line_points(2 * p + 2, i));
  }
  print_list({});
  for (int i = 1; i <= n; i++) line_lengths(s, b, i, lines[static_cast<std::size_t>(i - 1)]);

  write_blade_file(s, b, X, Y, Z);
  print_list({});
  print_list({"Calculating the meanline by taking the average of PS and SS in 3D..."});
  print_list({"Writing the meanline in 3D to meanline.sec#.dat files..."});
  print_list({});
  print_list({"Writing the top and bottom periodic wall coordinates..."});
  // For np = 199 the cast gives 99, the number of outline points on either side of the leading
  // edge.
  write_meanline_sec_csv(X, Y, Z, np, n, static_cast<int>((np + 1) * 0.5 - 1), s.bsf, s.casename_short.view());
}

} // namespace vanex
