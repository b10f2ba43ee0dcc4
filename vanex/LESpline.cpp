// The spline round a section's leading edge: the turning sums, the golden-section
// searches of its shape parameters and the routine that builds it and writes its files
// (see LESpline.h).
#include "vanex/LESpline.h"

#include <cmath>

#include "fortran_rt/Units.h"
#include "vanex/LESplineCommon.h"

namespace vanex
{

using fortran_rt::Action;
using fortran_rt::print_list;
using fortran_rt::Status;

TurningSums le_turning_sums(ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int n, int m,
                            ConstReals x_le_spl, ConstReals y_le_spl)
{
  // The polyline Q, 1-based: top points, spline points, bottom points backwards.
  const int count = 2 * n + 2 * m - 1;
  // Slot 0 stays unused so that the indices match the 1-based views. With n = 3 and m = 2, count
  // is 9: the top fills 1 to 3, the spline 4 to 6, and the bottom 7 to 9 with its point 1 last.
  std::vector<float> qx(count + 1), qy(count + 1);
  for (int i = 1; i <= n; i++)
  {
    qx[i] = xtop(i);
    qy[i] = ytop(i);
    qx[2 * n + 2 * m - i] = xbot(i);
    qy[2 * n + 2 * m - i] = ybot(i);
  }
  for (int k = 1; k <= 2 * m - 1; k++)
  {
    qx[n + k] = x_le_spl(k);
    qy[n + k] = y_le_spl(k);
  }
  // Number of segments from either end to the middle spline point n + m; for n = 3 and m = 2 that
  // is four, reaching point 5 from both sides.
  const int angles = n + m - 1;
  TurningSums sums;
  float previous_top = 0.0f, previous_bot = 0.0f;
  for (int k = 1; k <= angles; k++)
  {
    float alpha = std::atan2(qy[k + 1] - qy[k], qx[k + 1] - qx[k]);
    int K = 2 * n + 2 * m - k;
    // K counts down from the last point, so beta is the direction of travel from the bottom end
    // towards the middle, the mirror of alpha.
    float beta = std::atan2(qy[K - 1] - qy[K], qx[K - 1] - qx[K]);
    // The first direction has no predecessor to compare with. Directions 0, 0.5 and 0.2 add up to
    // 0.8, while a step from 3.1 to -3.1 counts as 6.2 because the angle is taken as atan2 gives
    // it.
    if (k > 1)
    {
      sums.top += std::fabs(alpha - previous_top);
      sums.bot += std::fabs(beta - previous_bot);
    }
    previous_top = alpha;
    previous_bot = beta;
  }
  return sums;
}

namespace
{

// The smaller golden-section fraction, (3 - sqrt 5) / 2. In a bracket divided by it, the inner
// point that is kept already sits at the right fraction of the shorter bracket.
constexpr float golden_c = 0.381966f;

// The first interior points of the bracket [a, c, b].
void interior_points(GoldenHalf& h, float c)
{
  // The known point c stays an inner point and the second one goes into the wider side. For [0, 1,
  // 4] this gives x1 = 1 and x2 = 1 + 0.381966 * 3 = 2.145898.
  if (std::fabs(c - h.a) >= std::fabs(h.b - c))
  {
    h.x2 = c;
    h.x1 = c - golden_c * (c - h.a);
  }
  else
  {
    h.x1 = c;
    h.x2 = c + golden_c * (h.b - c);
  }
}

// At most 50 passes of the search of one half over `f`; the chosen point.
float search_half(GoldenHalf& h, const std::function<float(float)>& f, const char* converged)
{
  for (int pass = 1; pass <= 50; pass++)
  {
    h.passes = pass;
    if (h.f1 >= h.f2)
    {
      // The minimum is taken to lie right of x1, so the left piece is dropped. From 0, 1,
      // 2.145898, 4 the bracket becomes 1 to 4, x1 takes over 2.145898 and x2 moves to 2.854102.
      // The old x2 and f2 must be handed down before they are overwritten; that way a pass costs
      // one new evaluation.
      h.a = h.x1;
      h.x1 = h.x2;
      h.x2 = h.x2 + golden_c * (h.b - h.x2);
      h.f1 = h.f2;
      h.f2 = f(h.x2);
    }
    else
    {
      // The mirror case: b drops to the old x2, and x1 with its sum moves up to x2 before a new x1
      // is placed.
      h.b = h.x2;
      h.x2 = h.x1;
      h.x1 = h.x1 - golden_c * (h.x1 - h.a);
      h.f2 = h.f1;
      h.f1 = f(h.x1);
    }
    // At a shrink of about 0.618 a pass, a width of 3 falls below 1e-5 after 27 passes, well
    // within the limit of 50. If the limit is reached first, converged stays false, no line is
    // printed and the better inner point is still returned.
    if (std::fabs(h.b - h.a) < 1e-5f)
    {
      print_list({converged});
      h.converged = true;
      break;
    }
  }
  return h.f1 <= h.f2 ? h.x1 : h.x2;
}

} // namespace

GoldenResult le_golden_section(const TurningObjective& turning)
{
  const float a = 0.0f, c = 1.0f, b = 4.0f;
  GoldenResult r;
  // One call yields the sums of both halves, so three calls with equal parameters test both
  // brackets.
  TurningSums fa = turning(a, a);
  TurningSums fb = turning(b, b);
  TurningSums fc = turning(c, c);
  r.top.bracketed = fa.top >= fc.top && fb.top >= fc.top;
  r.bot.bracketed = fa.bot >= fc.bot && fb.bot >= fc.bot;
  for (const GoldenHalf* h : {&r.top, &r.bot})
    if (!h->bracketed)
      print_list({"Warning, [a,c,b] interval does not bracket a min, look in lespline subroutine"});
  for (GoldenHalf* h : {&r.top, &r.bot})
  {
    h->a = a;
    h->b = b;
    interior_points(*h, c);
  }
  // Both halves start from the same bracket, so these two calls supply the first pair of sums for
  // each of them.
  TurningSums f1 = turning(r.top.x1, r.bot.x1);
  TurningSums f2 = turning(r.top.x2, r.bot.x2);
  r.top.f1 = f1.top;
  r.top.f2 = f2.top;
  r.bot.f1 = f1.bot;
  r.bot.f2 = f2.bot;
  print_list({"Top LE spline optimization started ..."});
  // This search has to finish first: the bottom objective below reads r.p_top on every call.
  r.p_top = search_half(
      r.top, [&](float p) { return turning(p, c).top; }, "top le spline Golden-section seach has converged");
  r.p_bot = search_half(
      r.bot, [&](float p) { return turning(r.p_top, p).bot; }, "bottom le spline Golden-section seach has converged");
  return r;
}

namespace
{

void write_le_files(const LESplineWork& w, ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int n,
                    std::string_view casename, bool develop_mode)
{
  {
    // Each block closes its unit before the next file is opened. The point lists are written as
    // they stand in w, so they must have been turned back by now.
    int unit = fortran_rt::open_new_unit(le_file_name("le_CP", w.sec_tag, casename), Status::Replace, Action::Write);
    fortran_rt::UnitCloser closer(unit);
    write_point_records(unit, "xcp_le\tycp_le", w.spline.xcp_le, w.spline.ycp_le, "\t");
  }
  if (develop_mode)
    write_surfaces_file(le_file_name("le_def", w.sec_tag, casename), xtop, ytop, xbot, ybot, n);
  {
    int unit =
        fortran_rt::open_new_unit(le_file_name("le_spline", w.sec_tag, casename), Status::Replace, Action::Write);
    fortran_rt::UnitCloser closer(unit);
    write_point_records(unit, "x_le_spl\ty_le_spl", w.spline.x_le_spl, w.spline.y_le_spl, " ");
  }
  if (develop_mode)
  {
    int unit =
        fortran_rt::open_new_unit(le_file_name("le_segments", w.sec_tag, casename), Status::Replace, Action::Write);
    fortran_rt::UnitCloser closer(unit);
    write_point_records(unit, "x_spl_end\ty_spl_end", w.spline.x_spl_end, w.spline.y_spl_end, " ");
  }
}

// The junctions, their derivatives and the leading-edge point of the system.
void junction_inputs(LESystemInputs& sys, const LESplineWork& w, ConstReals xtop, ConstReals ytop, ConstReals xbot,
                     ConstReals ybot)
{
  // Copies the values rather than referring to them, so the surfaces must be turned and the
  // derivatives taken before this is called.
  sys.xtop1 = xtop(1);
  sys.ytop1 = ytop(1);
  sys.xbot1 = xbot(1);
  sys.ybot1 = ybot(1);
  sys.slope_le_top = w.top.slope;
  sys.curv_le_top = w.top.curvature;
  sys.slope_curv_top = w.top.rate;
  sys.slope_le_bot = w.bot.slope;
  sys.curv_le_bot = w.bot.curvature;
  sys.slope_curv_bot = w.bot.rate;
  sys.uLE = w.uLE;
  sys.vLE = w.vLE;
  sys.tLE = w.tLE;
}

} // namespace

LESplineWork lespline(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                      float& uin_le, int le_pos, float pi, Reals x_le_spl, Reals y_le_spl, int js,
                      const LEControls& controls, int LEdegree, int no_LE_segments, std::string_view casename,
                      bool develop_mode, int compare_unit)
{
  LESplineWork w;
  w.sec_tag = le_section_tag(js);
  const float le_v_ratio = section_value(controls.le_v_ratio, js);
  const float le_u_ext = section_value(controls.le_u_ext, js);
  LESystemInputs sys;
  sys.le_xratio_top = section_value(controls.le_xratio_top, js);
  sys.le_xratio_bot = section_value(controls.le_xratio_bot, js);
  sys.le_wedge_angle = section_value(controls.le_wedge_angle, js);
  sys.le_leg_factor = section_value(controls.le_leg_factor, js);

  // From here to turn_back all coordinates are in the zero-camber frame. The call also rewrites
  // uin_le, which uLE below depends on, and closes compare_unit.
  turn_to_zero_camber(xtop, ytop, xbot, ybot, n, theta, cam_le, uin_le, compare_unit);
  w.tLE = ytop(1) - ybot(1);
  // With tLE = 0.02, le_u_ext = 0.5 and le_v_ratio = 0.2, dLE is 0.01 * 1.5 = 0.015 and vLE 0.003;
  // a turned uin_le of 0.1 then puts uLE at 0.085.
  w.dLE = (w.tLE * 0.5f) * (1.0f + le_u_ext);
  w.uLE = uin_le - w.dLE;
  w.vLE = le_v_ratio * w.dLE;
  print_list({"uLE =", w.uLE});
  print_list({"vLE =", w.vLE});

  w.top = junction_derivatives(xtop, ytop, n, true);
  w.bot = junction_derivatives(xbot, ybot, n, false);
  print_junction_derivatives(w.top, w.bot);
  print_list({"LE_Degree = ", LEdegree});
  print_list({"no_LE_segments =", no_LE_segments});

  junction_inputs(sys, w, xtop, ytop, xbot, ybot);
  sys.LEdegree = LEdegree;
  sys.no_LE_segments = no_LE_segments;
  sys.uin_le = uin_le;
  sys.pi = pi;
  sys.le_pos = le_pos;

  // Each trial solves the whole spline into w.spline, overwriting the one before, and measures it
  // against the turned surfaces.
  w.search = le_golden_section([&](float p_top, float p_bot) {
    sys.p_top = p_top;
    sys.p_bot = p_bot;
    le_spline_solve(sys, w.spline);
    return le_turning_sums(xtop, ytop, xbot, ybot, n, le_pos, w.spline.x_le_spl, w.spline.y_le_spl);
  });
  sys.p_top = w.search.p_top;
  sys.p_bot = w.search.p_bot;
  // The last trial of the search need not be the chosen pair, so w.spline is solved once more with
  // the final parameters.
  le_spline_solve(sys, w.spline);

  turn_back(xtop, ytop, xbot, ybot, n, theta);
  // The surfaces go back by their own angle at each point, the spline data by the single angle
  // theta(1). The scalars uLE, vLE and tLE in w keep their zero-camber values.
  rotate_all(w.spline.x_spl_end, w.spline.y_spl_end, theta(1));
  rotate_all(w.spline.x_le_spl, w.spline.y_le_spl, theta(1));
  rotate_all(w.spline.xcp_le, w.spline.ycp_le, theta(1));
  // The caller's views must have room for all the spline points; they are filled after the turn,
  // so they receive unturned-frame coordinates.
  for (int k = 1; k <= static_cast<int>(w.spline.x_le_spl.size()); k++)
  {
    x_le_spl(k) = w.spline.x_le_spl[k - 1];
    y_le_spl(k) = w.spline.y_le_spl[k - 1];
  }
  write_le_files(w, xtop, ytop, xbot, ybot, n, casename, develop_mode);
  return w;
}

} // namespace vanex
