// The default section "sect1" of the section builder: the default and the curvature
// camber lines, the thickness multiplier and distribution, the surfaces, the leading
// edge (plain, spline, sting), the closed outline, its placement, and the spline data
// file (see SectionBuilder.h).
#include <cmath>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/BSplineSolvers.h"
#include "vanex/BladeCoordinateFile.h"
#include "vanex/BladeGrid.h"
#include "vanex/CamberCurvature.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SectionBuilderSteps.h"
#include "vanex/SectionGeometry.h"
#include "vanex/SectionStacking.h"
#include "vanex/ThicknessSpline.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

std::string section_file(const SectionBuildArgs& a, const SectionState& st, const char* prefix, const char* ending)
{
  return std::string(prefix) + st.section_text.trim() + "." + a.casename.trim() + ending;
}

// The file writer takes doubles, so the first n floats are widened into copies. Both vectors must
// hold at least n values; anything after them is ignored.
void write_xy(const std::string& name, const std::vector<float>& x, const std::vector<float>& y, int n)
{
  std::vector<double> xd(x.begin(), x.begin() + n), yd(y.begin(), y.begin() + n);
  write_xy_file(FixedText<80>(name).view(), xd, yd, n);
}

// Control points 1..n of section j from columns 2 j - 1 and 2 j of a control table.
void copy_controls(const Table<double>& t, int j, int n, std::vector<float>& X, std::vector<float>& V)
{
  // Checked before the casts below, where a negative count would turn into an enormous size.
  if (n < 0 || n > t.rows())
    stop_run({{"Control-point count outside 0.." + std::to_string(t.rows()) + ":", n}});
  X.assign(static_cast<std::size_t>(n), 0.0f);
  V.assign(static_cast<std::size_t>(n), 0.0f);
  for (int k = 1; k <= n; k++)
  {
    // The vectors count from 0 and the table from 1: for section 2, point 1 goes from row 1,
    // columns 3 and 4, to element 0. The values lose precision from double to float here.
    X[static_cast<std::size_t>(k - 1)] = static_cast<float>(t(k, 2 * j - 1));
    V[static_cast<std::size_t>(k - 1)] = static_cast<float>(t(k, 2 * j));
  }
}

void thickness_multiplier(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  // For other options w.multiplier keeps what it held on entry, and thickness_step still uses it.
  if (a.thkmult_option != 1)
    return;
  const int n = a.ncp_thk(a.section);
  copy_controls(*a.thk_ctrl, a.section, n, w.thk_U, w.thk_V);
  // These double copies outlast the call: refine_leading_edge hands them on so that the refined
  // nose follows the same multiplier spline.
  w.mult_X.assign(w.thk_U.begin(), w.thk_U.end());
  w.mult_Y.assign(w.thk_V.begin(), w.thk_V.end());
  std::vector<double> ud(w.u.begin(), w.u.end()), m(w.u.size(), 0.0);
  bspline_y_at_x2(m, ud, st.np, w.mult_X, w.mult_Y, n, 4);
  for (int i = 0; i < st.np; i++)
  {
    // The table takes the value already rounded to float, so the spline data file shows exactly
    // the multiplier that is applied.
    w.multiplier[static_cast<std::size_t>(i)] = static_cast<float>(m[static_cast<std::size_t>(i)]);
    w.table[static_cast<std::size_t>(i)].thick_multiplier = w.multiplier[static_cast<std::size_t>(i)];
  }
  if (!a.develop_mode)
    return;
  int unit = open_new_unit(FixedText<80>(section_file(a, st, "thick_Multi_cp.", ".txt")).view(), Status::Replace,
                           Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {"xcp_thk\tycp_thk"});
  for (int k = 0; k < n; k++) write_list(unit, {w.thk_U[static_cast<std::size_t>(k)], "\t", w.thk_V[static_cast<std::size_t>(k)]});
}

// Under Fortran's F20.16 rule three places remain for sign and whole digits, so a value of 1000 or
// more prints as asterisks. Each vector must hold at least n values.
void write_pairs(const std::string& name, const std::vector<float>& x, const std::vector<float>& y, int n)
{
  int unit = open_new_unit(FixedText<80>(name).view(), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  for (int k = 0; k < n; k++) write_formatted(unit, "(2F20.16)", {x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]});
}

void direct_thickness(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  print_list({});
  print_list({"Implementing direct thickness control"});
  const int n = a.ncp_thk(a.section);
  copy_controls(*a.thk_ctrl, a.section, n, w.thk_U, w.thk_V);
  print_list({"User input thickness control points including internally generated dummy points : "});
  for (int k = 0; k < n; k++)
    print_formatted("(2F20.16)", {w.thk_U[static_cast<std::size_t>(k)], w.thk_V[static_cast<std::size_t>(k)]});
  // The routine may reach one row past the count: give it the table's room.
  std::vector<float> U(w.thk_U), V(w.thk_V);
  // copy_controls has already refused a count above the table's rows, so this can only lengthen
  // the copies. The rows past n then come from the table instead of staying zero, while w.thk_U
  // and w.thk_V keep n entries for the developer file.
  U.resize(static_cast<std::size_t>(a.thk_ctrl->rows()), 0.0f);
  V.resize(U.size(), 0.0f);
  for (int k = n + 1; k <= a.thk_ctrl->rows(); k++)
  {
    U[static_cast<std::size_t>(k - 1)] = static_cast<float>((*a.thk_ctrl)(k, 2 * a.section - 1));
    V[static_cast<std::size_t>(k - 1)] = static_cast<float>((*a.thk_ctrl)(k, 2 * a.section));
  }
  splinethickcontrol(st.umax, st.thk_c, n, U, V, st.np, w.u, w.thickness, a.thk_word.view());
  if (a.develop_mode)
  {
    write_pairs(section_file(a, st, "thk_CP.", ".dat"), w.thk_U, w.thk_V, n);
    write_pairs(section_file(a, st, "thk_dist.", ".dat"), w.u, w.thickness, st.np);
  }
}

// Three ways to fill w.thickness. The multiplier does not enter option 3, scales the result of the
// other spline options afterwards, and is an argument of the plain distribution when the option is
// 0.
void thickness_step(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  if (a.thk_option == 3)
    direct_thickness(a, st, w);
  else if (a.thk_option != 0)
  {
    print_list({"np = ", st.np, " the thickness segment points"});
    splinethick(w.thickness, w.u, st.np, st.lethk, st.umax, st.thk_c, st.tethk, st.i_le, st.i_te, st.uin_le,
                a.thk_option, st.ucp_top, st.vcp_top, st.ucp_bot, st.vcp_bot, a.casename.view(), a.section,
                a.develop_mode ? 1 : 0, w.table);
    // The multiplier is a relative change, not a factor: 0 leaves the thickness alone, and 0.2
    // turns 0.05 into 0.06.
    for (int i = 0; i < st.np; i++) w.thickness[static_cast<std::size_t>(i)] *= 1.0f + w.multiplier[static_cast<std::size_t>(i)];
  }
  else
  {
    // Both variables live outside the loop so that what the distribution routine leaves in them at
    // one point is there at the next. The points therefore have to be taken in rising order.
    float past_max = 0;
    int state = 0;
    for (int i = 1; i <= st.np; i++)
    {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      thickness_distribution(i, w.u[k], w.thickness[k], st.lethk, st.tethk, st.thk_c, st.umax, st.le_ratio,
                             st.te_ratio, w.multiplier[k], past_max, st.uin_le, st.i_le, state, st.i_te);
    }
  }
  print_list({"i_le = ", st.i_le});
  print_list({"i_te = ", st.i_te});
}

// Each surface point is the camber point moved by t along the normal of the camber line, so t is
// half the full thickness. With slope 1 and t = 0.1 the shift is about 0.0707 in each direction:
// the upper point goes left and up, the lower one right and down. Camber, slope and thickness must
// all be filled before this runs.
void surfaces(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  for (int i = 0; i < st.np; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    const float theta = std::atan(w.slope[k]), t = w.thickness[k];
    w.angle[k] = theta;
    w.lower_x[k] = w.u[k] + t * std::sin(theta);
    w.lower_y[k] = w.camber[k] - t * std::cos(theta);
    w.upper_x[k] = w.u[k] - t * std::sin(theta);
    w.upper_y[k] = w.camber[k] + t * std::cos(theta);
  }
  if (a.develop_mode)
  {
    write_xy("topcurve." + a.section_suffix.trim(), w.upper_x, w.upper_y, st.np);
    write_xy("botcurve." + a.section_suffix.trim(), w.lower_x, w.lower_y, st.np);
  }
}

// Gathers the inputs of the camber and thickness construction so that the points near the nose can
// be built again on a finer spacing. It depends on the earlier steps: the end slopes and span data
// come from the camber line, the mult arrays from thickness_multiplier and the segment curves from
// thickness_step.
CamberThicknessPoints refine_leading_edge(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  CamberThicknessInput in;
  in.camber_mode = a.curv_option;
  in.slope_le = static_cast<float>(a.sinl);
  in.slope_te = static_cast<float>(a.sext);
  in.len_le = st.camber_le_fraction;
  in.len_te = st.camber_te_fraction;
  in.curv_X = w.curv_X;
  in.curv_K = w.curv_K;
  in.n_curv = static_cast<int>(w.curv_X.size());
  in.bnd = w.bnd;
  in.s_b = w.slope_b;
  in.y_b = w.camber_b;
  in.multipliers = a.thkmult_option == 1;
  in.mult_X = w.mult_X;
  in.mult_Y = w.mult_Y;
  in.n_mult = static_cast<int>(w.mult_X.size());
  in.thickness_curves = a.thk_option == 1 || a.thk_option == 2;
  in.top_u = st.ucp_top;
  in.top_v = st.vcp_top;
  in.bot_u = st.ucp_bot;
  in.bot_v = st.vcp_bot;
  in.lethk = st.lethk;
  in.tethk = st.tethk;
  in.tmax = st.thk_c;
  in.umax = st.umax;
  in.le_ratio = st.le_ratio;
  in.te_ratio = st.te_ratio;
  // The u of point le_pos, counted from 1. The caller has checked that this position lies within
  // the section.
  return build_camber_thickness(in, w.u[static_cast<std::size_t>(st.le_pos - 1)], 6);
}

// Puts the refined points beside the surface points at le_pos for comparison. The unit is returned
// still open, without a UnitCloser, because leading_edge passes it on to the spline routine or
// closes it itself when neither spline is chosen.
int write_compare_file(const SectionBuildArgs& a, const SectionState& st, const SectionWork& w,
                       const CamberThicknessPoints& r)
{
  int unit = open_new_unit(FixedText<80>("compare." + a.casename.trim() + ".txt").view(), Status::Replace,
                           Action::Write);
  const std::size_t m = static_cast<std::size_t>(st.le_pos - 1);
  // Puts the label and all the values of one array into a single record.
  auto record = [unit](const char* label, const std::vector<float>& v) {
    std::vector<Item> items{label};
    for (float x : v) items.emplace_back(x);
    write_list(unit, items);
  };
  record("xtop_refine", r.upper_x);
  record("ytop_refine", r.upper_y);
  write_list(unit, {"xtop(le_pos)", w.upper_x[m]});
  write_list(unit, {"ytop(le_pos)", w.upper_y[m]});
  record("xbot_refine", r.lower_x);
  record("ybot_refine", r.lower_y);
  write_list(unit, {"xbot(le_pos)", w.lower_x[m]});
  write_list(unit, {"ybot(le_pos)", w.lower_y[m]});
  return unit;
}

// The refined leading edge of 2 le_pos - 1 points (zeros for an option without spline).
std::vector<float> leading_edge(SectionBuildArgs& a, SectionState& st, SectionWork& w, std::vector<float>& yle)
{
  st.le_pos = st.i_le;
  print_list({"uin_le bladgen = ", st.uin_le});
  print_list({"le_pos bladgen = ", st.le_pos});
  // The position is used as an index into the surfaces and to size the nose arrays, so it is
  // checked before either. At least 2 is needed for the nose to have a point on each side.
  if (st.le_pos < 2 || st.le_pos > st.np)
    stop_run({{"Leading-edge position le_pos outside 2.." + std::to_string(st.np) + ":", st.le_pos}});
  const int m = st.le_pos;
  // Both sides have m points and share the nose at element m - 1: m = 4 gives 7 points, with the
  // nose at element 3.
  std::vector<float> xle(static_cast<std::size_t>(2 * m - 1), 0.0f);
  yle.assign(xle.size(), 0.0f);
  print_list({"!! QX reached fini_diff_refine in bladegen"});
  CamberThicknessPoints r = refine_leading_edge(a, st, w);
  // Seven refined points are used, the same number that is passed to the spline routines below.
  for (int k = 0; k < 7; k++)
  {
    st.le_angles[static_cast<std::size_t>(k)] = std::atan(r.camber[0] / r.x[0]);
    st.le_values[static_cast<std::size_t>(k)] = r.camber[static_cast<std::size_t>(k)];
  }
  const int unit = write_compare_file(a, st, w, r);
  if (a.le_option == 1)
    lespline(r.upper_x, r.upper_y, r.lower_x, r.lower_y, 7, st.le_angles, st.le_values[0], st.uin_le, m, st.pi, xle,
             yle, a.section, a.le_controls, a.LE_Degree, a.no_LE_segments, a.casename.view(), a.develop_mode, unit);
  else if (a.le_option == 2)
  {
    const int count = a.LE_Degree + 2;
    print_list({"ncp_sting", count});
    lespline_sting(r.upper_x, r.upper_y, r.lower_x, r.lower_y, 7, st.le_angles, st.le_values[0], st.uin_le, m, xle,
                   yle, a.section, a.sting_data, st.sang, a.LE_Degree, a.casename.view(), a.sting_mode, unit);
  }
  else
    close_unit(unit);
  return xle;
}

// Joins the surfaces into one line that runs from the last upper point to the nose and back along
// the lower surface to its last point. With a leading-edge option, the first le_pos points of each
// surface give way to the refined nose. The arrays in w must already have room for 2 np - 1
// points.
void closed_outline(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  const int np = st.np;
  if (a.le_option != 0)
  {
    std::vector<float> yle;
    std::vector<float> xle = leading_edge(a, st, w, yle);
    const int m = st.le_pos;
    // The upper surface is taken backwards and stops just before the nose part. With np = 10 and m
    // = 4, elements 0..5 of the outline take upper points 9 down to 4.
    for (int i = 1; i <= np - m; i++)
    {
      w.x[i - 1] = w.upper_x[np - i];
      w.y[i - 1] = w.upper_y[np - i];
    }
    // First half of the nose, up to and including its middle point: in the same example xle 0..3
    // go to elements 6..9.
    for (int i = np - m + 1; i <= np; i++)
    {
      w.x[i - 1] = xle[i - np + m - 1];
      w.y[i - 1] = yle[i - np + m - 1];
    }
    // Starts at 2 because the middle point is already in place; xle 4..6 go to elements 10..12.
    for (int i = 2; i <= m; i++)
    {
      w.x[np + i - 2] = xle[m + i - 2];
      w.y[np + i - 2] = yle[m + i - 2];
    }
    // The rest of the lower surface, elements 4..9 into 13..18, which completes the 19 points.
    for (int i = m + 1; i <= np; i++)
    {
      w.x[np + i - 2] = w.lower_x[i - 1];
      w.y[np + i - 2] = w.lower_y[i - 1];
    }
  }
  else
  {
    st.le_pos = 1000;
    print_list({np});
    for (int i = 1; i <= np; i++)
    {
      w.x[i - 1] = w.upper_x[np - i];
      w.y[i - 1] = w.upper_y[np - i];
    }
    // Starts at the second lower point, since the first upper point already stands for the nose.
    for (int i = 2; i <= np; i++)
    {
      w.x[np + i - 2] = w.lower_x[i - 1];
      w.y[np + i - 2] = w.lower_y[i - 1];
    }
  }
  // Both branches fill exactly this many points, as the nose counts once: np = 100 gives 199.
  w.np = 2 * np - 1;
}

} // namespace

// Splits the two flow angles into their mean, kept as the stagger st.sang, and equal and opposite
// angles measured from it. Slopes of 1 and 0 are 45 and 0 degrees: the stagger is 22.5 and the
// remaining slopes are about 0.414 and -0.414. The camber line is built unstaggered, and
// build_default_section turns the outline by the stagger at the end.
void default_camber_line(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  print_list({"Using the default airfoil definition"});
  print_list({});
  const float a_in = std::atan(static_cast<float>(a.sinl)), a_out = std::atan(static_cast<float>(a.sext));
  st.sang = (a_in + a_out) / 2;
  st.inlet_angle = a_in - st.sang;
  st.exit_angle = a_out - st.sang;
  const float sinl = std::tan(st.inlet_angle), sext = std::tan(st.exit_angle);
  // The arguments are overwritten with the slopes relative to the stagger, because
  // refine_leading_edge reads them from there and has to match this camber line. A second call
  // with the same arguments would therefore find a stagger of about 0.
  a.sinl = sinl;
  a.sext = sext;
  // The given chord is taken as a projected length and divided by the cosine of the stagger: 1 at
  // 22.5 degrees becomes about 1.082.
  st.chrd = static_cast<float>(a.chord) / std::fabs(std::cos(st.sang));
  print_list({"sinl sext sang", sinl, sext, st.sang});
  for (int i = 0; i < st.np; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    sect1_camber(w.u[k], w.camber[k], w.slope[k], sinl, sext, st.camber_le_fraction, st.camber_te_fraction);
  }
}

void curvature_camber_line(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  print_list({});
  print_list({"Using curvature control for camber definition..."});
  st.inlet_angle = std::atan(static_cast<float>(a.sinl));
  st.exit_angle = std::atan(static_cast<float>(a.sext));
  const int n = a.ncp_curv(a.section);
  copy_controls(*a.curv_ctrl, a.section, n, w.curv_X, w.curv_K);
  st.control_count = n;
  // A uniform cubic B-spline on n control points has n - 3 spans and so n - 2 span ends: 7 points
  // need 5 entries. Below 3 points the size is held at 0, as a negative number would wrap in the
  // cast.
  const std::size_t work = static_cast<std::size_t>(n > 2 ? n - 2 : 0);
  w.slope_b.assign(work, 0.0f);
  w.camber_b.assign(work, 0.0f);
  w.bnd.assign(work, 0.0f);
  camber_scaling(w.curv_X, w.curv_K, n, w.u, st.np, st.inlet_angle, st.exit_angle, static_cast<float>(a.chord),
                 a.curvature_camber_flag, st.sang, st.chrd, w.slope_b, w.camber_b, w.bnd, w.table);
  for (int i = 0; i < st.np; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    // The float arrays used by the later steps are taken from the table, which keeps its double
    // values for the spline data file.
    w.camber[k] = static_cast<float>(w.table[k].camber);
    w.slope[k] = static_cast<float>(w.table[k].camber_slope);
  }
}

// The order matters: the thickness step uses the multiplier, the surfaces use the thickness, and
// the outline uses both the surfaces and the leading-edge position. One of the two camber line
// functions must have run first, since the surfaces also need camber, slope and stagger.
void build_default_section(SectionBuildArgs& a, SectionState& st, SectionWork& w)
{
  thickness_multiplier(a, st, w);
  thickness_step(a, st, w);
  surfaces(a, st, w);
  closed_outline(a, st, w);
  // The placed outline is scaled by the chord as given for option 1 and by st.chrd otherwise; the
  // coordinate file writer is passed st.chrd in both cases.
  const float scale = a.chord_option == 1 ? static_cast<float>(a.chord) : st.chrd;
  place_outline(a, st, w, st.sang, scale, st.chrd, true);
}

// Stacks the outline first, then rotates and scales it, so the stacking position is expressed in
// the unrotated coordinates of unit scale. The result is kept twice: in w.x and w.y for the
// coordinate file, and in column j of the shared section table.
void place_outline(SectionBuildArgs& a, SectionState& st, SectionWork& w, float angle, float scale,
                   float file_scale, bool default_section)
{
  // Refused before anything is stored, because the loop below writes one table row for each
  // outline point.
  if (w.np > max_section_outline_points)
    stop_run({{"Section outline has more points than the section table holds:", w.np}});
  const int j = a.section;
  stack_section(w.x, w.y, w.lower_x, w.lower_y, w.upper_x, w.upper_y, w.np, a.stack_switch, a.stack_code,
                static_cast<float>(a.stack_u(j)), static_cast<float>(a.stack_v(j)), st.area, a.le_option);
  if (default_section)
  {
    if (a.develop_mode)
      write_xy("uvblade." + a.section_suffix.trim(), w.x, w.y, w.np);
    print_list({"chrd bladegen: ", st.chrd});
  }
  SectionOutlines& table = section_outlines();
  for (int i = 1; i <= w.np; i++)
  {
    float& x = w.x[static_cast<std::size_t>(i - 1)];
    float& y = w.y[static_cast<std::size_t>(i - 1)];
    // The same variables serve as input and output of the rotation; a zero angle leaves the
    // coordinates untouched.
    if (angle != 0.0f)
      rotate_point(x, y, x, y, angle);
    x *= scale;
    y *= scale;
    table.x(i, j) = x;
    table.y(i, j) = y;
  }
  // Has to follow the loop, which leaves the rotated and scaled points in w.x and w.y.
  write_blade_coordinates(w.x, w.y, w.np, a.nblades, 0, st.sinl, st.sext, file_scale, a.section_suffix, j, st.pitch,
                          a.le_x, a.te_x, a.airfoil_type);
}

void write_spline_data_file(const SectionBuildArgs& a, const SectionState& st, const SectionWork& w)
{
  const FixedText<80> name(section_file(a, st, "splinedata_section.", ".dat"));
  print_list({name});
  int unit = open_new_unit(name.view(), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {a.casename.trim(), " :", " Spline Data"});
  write_list(unit, {"section : ", st.section_text.trim()});
  write_record(unit, "");
  write_record(unit, " #     u         camber       camber_slope    camber_curvature  thick_distribution  "
                     "thick_multiplier");
  // Runs over the fixed number of construction points, not st.np, so the table must hold that many
  // rows.
  for (int i = 1; i <= section_construction_points; i++)
  {
    const SectionPoint& p = w.table[static_cast<std::size_t>(i - 1)];
    write_formatted(unit, "(I3,2X,6(F19.16,2X))",
                    {i, p.u, p.camber, p.camber_slope, p.camber_curvature, p.thick_distribution, p.thick_multiplier});
  }
  write_record(unit, "");
  write_record(unit, "Control points for the thickness distribution spline (symmetric bottom curve):");
  write_record(unit, "ucp_top    vcp_top");
  // The length of ucp_top sets the number of rows, so vcp_top must be at least as long. When no
  // segment curve was built and the array is empty, the heading stands alone.
  for (std::size_t k = 0; k < st.ucp_top.size(); k++) write_list(unit, {st.ucp_top[k], st.vcp_top[k]});
}

} // namespace vanex
