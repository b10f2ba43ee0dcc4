// The leading-edge sting of a section: two quartic splines from the junctions to the
// tip, the tip face and the sting's files (see LESpline.h).
#include <algorithm>
#include <cmath>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"
#include "vanex/LESpline.h"
#include "vanex/LESplineCommon.h"
#include "vanex/UniformBSpline.h"

namespace vanex
{

using fortran_rt::Action;
using fortran_rt::print_list;
using fortran_rt::Status;

namespace
{

// One side's spline: its control points from the system, its span ends, its arc-length
// breakpoints (with their console line) and its le_pos - 2 samples.
struct StingSide
{
  // solve_side fills xcp and ycp, then sample_side fills the rest from them. lespline_sting later
  // turns the control points and span ends back in place, while x and y stay in the zero-camber
  // frame, because assemble_sting turns its own copies.
  std::vector<float> xcp, ycp, x_end, y_end, x, y;
};

// Prints the solver's flag and stops the run with the side's own message when it is not 0.
// sting_spline_system leaves the control points unassigned in that case, so sample_side must not
// be reached.
void solve_side(const StingSideInputs& in, const char* singular, StingSide& side)
{
  int flag = sting_spline_system(in, side.xcp, side.ycp);
  print_list({"info==0 == ", flag});
  if (flag != 0)
    stop_run({{singular}});
}

// Evaluates the two spans from the control points widened to double and rounds the results to
// single precision when storing them. It expects xcp and ycp still in the zero-camber frame.
void sample_side(StingSide& side, int le_pos)
{
  const int ncp = 6, d = 4, spans = 2;
  std::vector<double> X(side.xcp.begin(), side.xcp.end()), Y(side.ycp.begin(), side.ycp.end());
  const ConstDoubles PX(X), PY(Y);
  // The curve starts at t = 0 of span 1. Each later entry is the end, t = 1, of one span, so two
  // spans give three ends.
  side.x_end = {static_cast<float>(quartic_basis_eval(PX, 0.0))};
  side.y_end = {static_cast<float>(quartic_basis_eval(PY, 0.0))};
  for (int i = 1; i <= spans; i++)
  {
    // Span i reads the five control points i .. i + 4, so from(2) covers points 2 to 6 and ends at
    // the last one.
    side.x_end.push_back(static_cast<float>(quartic_basis_eval(PX.from(i), 1.0)));
    side.y_end.push_back(static_cast<float>(quartic_basis_eval(PY.from(i), 1.0)));
  }
  std::vector<double> bp(spans + 1, 0.0);
  bspline_breakpoints(Breakpoints(bp), PX, PY, ncp, d);
  print_list({"arclength", bp[0], bp[1], bp[2]});
  side.x.clear();
  side.y.clear();
  // The loop gives le_pos - 2 samples and stops short of u = 1, because the tip face supplies the
  // points there. With le_pos = 5, u is 0, 1/3 and 2/3; with le_pos = 2 the loop does not run and
  // nothing is divided by zero.
  for (int k = 0; k <= le_pos - 3; k++)
  {
    float u = static_cast<float>(k) / static_cast<float>(le_pos - 2);
    side.x.push_back(static_cast<float>(bspline_eval(PX, ConstBreakpoints(bp), ncp, d, u)));
    side.y.push_back(static_cast<float>(bspline_eval(PY, ConstBreakpoints(bp), ncp, d, u)));
  }
}

// The 2 le_pos - 1 result points: the top samples from the junction, the tip face, the
// bottom samples back to the junction; the samples turned back by theta1.
void assemble_sting(const StingSide& top, const StingSide& bot, const TipFace& face, int m, float theta1,
                    std::vector<float>& x, std::vector<float>& y)
{
  // With m = 5 there are 9 points: the top samples take 1 to 3, the face 4 to 6, and the bottom
  // samples 9, 8, 7, stored backwards so that the outline runs on around the tip. m must be at
  // least 2, since the face alone needs three places.
  const int count = 2 * m - 1;
  x.assign(count > 0 ? count : 0, 0.0f);
  y.assign(x.size(), 0.0f);
  Reals X(x), Y(y);
  for (int k = 0; k <= m - 3; k++)
  {
    X(k + 1) = top.x[k];
    Y(k + 1) = top.y[k];
    X(2 * m - 1 - k) = bot.x[k];
    Y(2 * m - 1 - k) = bot.y[k];
  }
  // Only the two runs of samples are turned here, each m - 2 points long. The face points come
  // from sting_tip_face already turned, so they are written afterwards and lie outside both
  // ranges.
  rotate_all(X, Y, m - 2, theta1);
  rotate_all(X.from(m + 2), Y.from(m + 2), m - 2, theta1);
  for (int k = 0; k < 3; k++)
  {
    X(m - 1 + k) = face.x[k];
    Y(m - 1 + k) = face.y[k];
  }
}

// tLE, dLE, uLE and the heights of the two spline ends, with their console lines.
void tip_heights(StingWork& w, float tLE, float uin_le, float le_v_ratio, float le_u_ext, float thk_top,
                 float thk_bot)
{
  w.tLE = tLE;
  // With tLE = 0.02 and le_u_ext = 1, dLE is 2 * 0.01 = 0.02, and the spline ends lie 0.02 below
  // uin_le in x.
  w.dLE = (1.0f + le_u_ext) * (0.5f * w.tLE);
  w.uLE = uin_le - w.dLE;
  // Both heights are offsets from the common level le_v_ratio * dLE. With tLE = 0.02, both
  // thickness factors 0.5 and le_v_ratio 0, they are 0.005 and -0.005.
  w.vLE_top = (thk_top * w.tLE) * 0.5f + le_v_ratio * w.dLE;
  w.vLE_bot = le_v_ratio * w.dLE - (thk_bot * w.tLE) * 0.5f;
  print_list({"uLE_top and bottom =", w.uLE, w.uLE});
  print_list({"vLE top and bottom =", w.vLE_top, w.vLE_bot});
}

// Runs after the turn back, so the control points and span ends kept in the result are in the
// section's own frame, while the kept samples are still those of the zero-camber frame.
void keep_sides(StingWork& w, const StingSide& top, const StingSide& bot)
{
  w.xcp_top = top.xcp;
  w.ycp_top = top.ycp;
  w.xcp_bot = bot.xcp;
  w.ycp_bot = bot.ycp;
  w.x_spl_end_top = top.x_end;
  w.y_spl_end_top = top.y_end;
  w.x_spl_end_bot = bot.x_end;
  w.y_spl_end_bot = bot.y_end;
  w.x_top = top.x;
  w.y_top = top.y;
  w.x_bot = bot.x;
  w.y_bot = bot.y;
}

void write_sting_files(const StingWork& w, const std::vector<float>& x, const std::vector<float>& y,
                       ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int n,
                       std::string_view casename, bool dev)
{
  // Each call opens one file, lets body fill it and closes it through the closer when the lambda
  // returns, so no two of these units are open together.
  auto write = [&](const char* prefix, auto&& body) {
    int unit = fortran_rt::open_new_unit(le_file_name(prefix, w.sec_tag, casename), Status::Replace, Action::Write);
    fortran_rt::UnitCloser closer(unit);
    body(unit);
  };
  write("lesting_CP_top", [&](int u) { write_point_records(u, "xcp_top\tycp_top", w.xcp_top, w.ycp_top, "\t"); });
  write("lesting_CP_bot", [&](int u) { write_point_records(u, "xcp_bot\tycp_bot", w.xcp_bot, w.ycp_bot, "\t"); });
  // Only a "dev" run writes the surfaces and the span ends. The surfaces must have been turned
  // back by then, or the file would show them at zero camber.
  if (dev)
    write_surfaces_file(le_file_name("le_def_sting", w.sec_tag, casename), xtop, ytop, xbot, ybot, n);
  write("le_sting", [&](int u) { write_point_records(u, "x_le_spl_sting\ty_le_spl_sting", x, y, " "); });
  if (dev)
    write("le_sting_segments", [&](int u) {
      write_point_records(u, "x_spl_end_top\ty_spl_end_top", w.x_spl_end_top, w.y_spl_end_top, " ");
      write_point_records(u, "x_spl_end_bot\ty_spl_end_bot", w.x_spl_end_bot, w.y_spl_end_bot, " ");
    });
}

} // namespace

// Places three points on one vertical line at uLE - tip_offset and then tilts that line. The outer
// heights are scaled by cos(theta1), but v_mid is not.
TipFace sting_tip_face(float uLE, float tip_offset, float vLE_top, float v_mid, float vLE_bot, float theta1,
                       float sang)
{
  TipFace f;
  const float c = std::cos(theta1);
  const float ys[3] = {vLE_top * c, v_mid, vLE_bot * c};
  for (int k = 0; k < 3; k++)
  {
    f.x[k] = uLE - tip_offset;
    f.y[k] = ys[k];
  }
  // The two turns add up to -sang, so with sang = 0 the face ends where it started, apart from
  // rounding. Merging them into one turn could change the last digits in single precision.
  rotate_all(Reals(f.x, 3), Reals(f.y, 3), 3, -(theta1 + sang));
  rotate_all(Reals(f.x, 3), Reals(f.y, 3), 3, theta1);
  return f;
}

// Works in the zero-camber frame between turn_to_zero_camber and turn_back. The surfaces are
// restored before return, but uin_le is not: the caller gets the turned abscissa. x_le_spl_sting
// and y_le_spl_sting must hold 2 le_pos - 1 values.
StingWork lespline_sting(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                         float& uin_le, int le_pos, Reals x_le_spl_sting, Reals y_le_spl_sting, int js,
                         const StingData& data, float sang, int LEdegree, std::string_view casename,
                         std::string_view run_mode, int compare_unit)
{
  StingWork w;
  w.sec_tag = le_section_tag(js);
  const float le_v_ratio = section_value(data.le_v_ratio, js);
  const float le_u_ext = section_value(data.le_u_ext, js);
  const float tip_offset = section_value(data.sting_tip_offset, js);

  turn_to_zero_camber(xtop, ytop, xbot, ybot, n, theta, cam_le, uin_le, compare_unit);
  // The thickness is taken after the turn, so ytop(1) - ybot(1) and uin_le belong to the same
  // frame as the splines.
  tip_heights(w, ytop(1) - ybot(1), uin_le, le_v_ratio, le_u_ext, section_value(data.sting_thk_top, js),
              section_value(data.sting_thk_bot, js));

  w.top = junction_derivatives(xtop, ytop, n, true);
  w.bot = junction_derivatives(xbot, ybot, n, false);
  print_junction_derivatives(w.top, w.bot);
  print_list({"LE_Degree = ", LEdegree});
  print_list({"no_segments =", 2});
  // The systems are laid out for quartics of six control points.
  if (LEdegree != 4)
    stop_run({{"Error in choosing the bspline degree or number of segments ..."}});

  const float tan_theta = std::tan(theta(1));
  // The two sides share uin_le, uLE and tan_theta; the junction data, the placing factors and the
  // end height differ.
  StingSideInputs side_top{xtop(1), ytop(1), w.top.slope, w.top.curvature, w.top.rate,
                           section_value(data.sting_yratio_top, js), section_value(data.sting_xfrac_top, js),
                           section_value(data.sting_yfac_top, js), uin_le, w.uLE, w.vLE_top, tan_theta};
  StingSideInputs side_bot{xbot(1), ybot(1), w.bot.slope, w.bot.curvature, w.bot.rate,
                           section_value(data.sting_yratio_bot, js), section_value(data.sting_xfrac_bot, js),
                           section_value(data.sting_yfac_bot, js), uin_le, w.uLE, w.vLE_bot, tan_theta};
  StingSide top, bot;
  solve_side(side_top, "Sting top spline Singular Matrix ...", top);
  solve_side(side_bot, "Sting bot spline Singular Matrix ...", bot);
  print_list({"========================================="});

  for (StingSide* side : {&top, &bot})
  {
    // Sampling has to come before the control points are turned. Otherwise the samples would carry
    // the angle already and assemble_sting would add it again.
    sample_side(*side, le_pos);
    rotate_all(side->x_end, side->y_end, theta(1));
    rotate_all(side->xcp, side->ycp, theta(1));
  }
  turn_back(xtop, ytop, xbot, ybot, n, theta);

  const TipFace face = sting_tip_face(w.uLE, tip_offset, w.vLE_top, le_v_ratio * w.dLE, w.vLE_bot, theta(1), sang);
  std::vector<float> x, y;
  assemble_sting(top, bot, face, le_pos, theta(1), x, y);
  for (int k = 1; k <= static_cast<int>(x.size()); k++)
  {
    x_le_spl_sting(k) = x[k - 1];
    y_le_spl_sting(k) = y[k - 1];
  }

  keep_sides(w, top, bot);
  // Trailing blanks are dropped and only the first 32 characters count, so a blank-padded "dev"
  // still matches.
  const bool dev = fortran_rt::trim_right(run_mode.substr(0, std::min<std::size_t>(run_mode.size(), 32))) == "dev";
  write_sting_files(w, x, y, xtop, ytop, xbot, ybot, n, casename, dev);
  return w;
}

} // namespace vanex
