// The leading-edge B-spline system: assembly of the three layouts, solve, span ends and
// clustered samples (see LESplineSystem.h).
#include "vanex/LESplineSystem.h"

#include <array>
#include <cmath>
#include <vector>

#include "vanex/BSplineSolvers.h"
#include "vanex/GeneratorStop.h"
#include "vanex/UniformBSpline.h"

namespace vanex
{

namespace
{

// Uniform B-spline weights of a point, and of the first to third t-derivatives, at a
// knot; the quartic's point at the middle of a span.
constexpr std::array<float, 3> cubic_point = {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f};
constexpr std::array<float, 3> cubic_d1 = {-0.5f, 0.0f, 0.5f};
constexpr std::array<float, 3> cubic_d2 = {1.0f, -2.0f, 1.0f};
// Point weights add up to 1 (1 + 11 + 11 + 1 = 24 here, 384 at mid-span), so a shift of all
// control points shifts the curve equally. Derivative weights add up to 0, so such a shift leaves
// them unchanged.
constexpr std::array<float, 4> quartic_point = {1.0f / 24.0f, 11.0f / 24.0f, 11.0f / 24.0f, 1.0f / 24.0f};
constexpr std::array<float, 4> quartic_d1 = {-1.0f / 6.0f, -0.5f, 0.5f, 1.0f / 6.0f};
constexpr std::array<float, 4> quartic_d2 = {0.5f, -0.5f, -0.5f, 0.5f};
constexpr std::array<float, 4> quartic_d3 = {-1.0f, 3.0f, -3.0f, 1.0f};
constexpr std::array<float, 5> quartic_mid = {1.0f / 384.0f, 76.0f / 384.0f, 230.0f / 384.0f, 76.0f / 384.0f,
                                              1.0f / 384.0f};

// The augmented matrix of the unknowns x1 .. x_ncp, y1 .. y_ncp, by columns, zero-filled.
class LESystem
{
public:
  // Reserves n rows by n + 1 columns, the last for the right-hand side: six control points give 12
  // unknowns and 156 floats. Cells that no row sets stay zero, which the assembly routines rely
  // on.
  explicit LESystem(int ncp) : ncp_(ncp), n_(2 * ncp), a_(static_cast<std::size_t>(n_) * (n_ + 1), 0.0f) {}

  // The setters assign and do not add, so setting a cell twice keeps the last value. The x
  // unknowns take columns 1 .. ncp and the y unknowns the next ncp.
  void x(int row, int j, float c) { at(row, j) = c; }
  void y(int row, int j, float c) { at(row, ncp_ + j) = c; }
  void rhs(int row, float v) { at(row, n_ + 1) = v; }

  // Rows rx and ry: the point of the weights w on P(first) .. in x and in y.
  template<std::size_t N>
  void point(int rx, int ry, int first, const std::array<float, N>& w, float vx, float vy)
  {
    for (std::size_t k = 0; k < N; k++)
    {
      x(rx, first + static_cast<int>(k), w[k]);
      y(ry, first + static_cast<int>(k), w[k]);
    }
    rhs(rx, vx);
    rhs(ry, vy);
  }

  // Row r: factor (w . x) - (w . y) = 0, a derivative of y by x equal to factor.
  template<std::size_t N>
  void derivative(int r, int first, const std::array<float, N>& w, float factor)
  {
    // Ties the t-derivatives of one order at the knot, y side equal to factor times x side. The
    // right-hand side is not written and keeps its initial zero.
    for (std::size_t k = 0; k < N; k++)
    {
      x(r, first + static_cast<int>(k), factor * w[k]);
      y(r, first + static_cast<int>(k), -w[k]);
    }
  }

  int unknowns() const { return n_; }
  Reals matrix() { return Reals(a_); }
  // Reads column n + 1, where the solver leaves the solution in place of the right-hand side. It
  // is meaningful only after GAUSS_JORDAN has returned flag 0.
  float solution(int row) const { return a_[static_cast<std::size_t>(n_) * n_ + (row - 1)]; }

private:
  // Columns lie one after another: with n = 12, at(1, 13) is element 144. The check covers the
  // whole array only, so a row number that is too large can land in the next column unnoticed.
  float& at(int r, int c) { return a_.at(static_cast<std::size_t>(c - 1) * n_ + (r - 1)); }

  // n_ must stay declared before a_, because members are initialised in this order and the size of
  // a_ is computed from n_.
  int ncp_, n_;
  std::vector<float> a_;
};

// -p y(j) + y(j + 1) + (p - 1) y(j + 2) = 0 (top) and its mirror (p - 1) y(j) + y(j + 1)
// - p y(j + 2) = 0 (bottom); the x-ratio rows have the same forms in x.
void top_ratio_y(LESystem& s, int r, int j, float p)
{
  // Solved for the middle point this is y(j + 1) = p y(j) + (1 - p) y(j + 2). With p = 0.7 it
  // takes 70% of the point nearer the junction.
  s.y(r, j, -p);
  s.y(r, j + 1, 1.0f);
  s.y(r, j + 2, p - 1.0f);
}

void bottom_ratio_y(LESystem& s, int r, int j, float p)
{
  s.y(r, j, p - 1.0f);
  s.y(r, j + 1, 1.0f);
  s.y(r, j + 2, -p);
}

// (r - 1) x(j) + x(j + 1) - r x(j + 2) = 0 and -r x(j) + x(j + 1) + (r - 1) x(j + 2) = 0.
void top_ratio_x(LESystem& s, int row, int j, float r)
{
  // Solved, x(j + 1) = (1 - r) x(j) + r x(j + 2), so r weighs the point nearer the leading edge,
  // the opposite of p in the y rows.
  s.x(row, j, r - 1.0f);
  s.x(row, j + 1, 1.0f);
  s.x(row, j + 2, -r);
}

void bottom_ratio_x(LESystem& s, int row, int j, float r)
{
  s.x(row, j, -r);
  s.x(row, j + 1, 1.0f);
  s.x(row, j + 2, r - 1.0f);
}

// Seven control points need 14 rows. The junctions use points 1 to 3 and 5 to 7, and the
// leading-edge knot uses 3 to 5; the ratio rows place points 3 and 5 between their neighbours.
void assemble_cubic(LESystem& s, const LESystemInputs& in)
{
  s.point(1, 2, 1, cubic_point, in.xtop1, in.ytop1);
  s.derivative(3, 1, cubic_d1, in.slope_le_top);
  s.derivative(4, 1, cubic_d2, in.curv_le_top);
  s.point(5, 6, 3, cubic_point, in.uLE, in.vLE);
  top_ratio_x(s, 7, 2, in.le_xratio_top);
  top_ratio_y(s, 8, 2, in.p_top);
  bottom_ratio_x(s, 9, 4, in.le_xratio_bot);
  bottom_ratio_y(s, 10, 4, in.p_bot);
  s.point(11, 12, 5, cubic_point, in.xbot1, in.ybot1);
  s.derivative(13, 5, cubic_d1, in.slope_le_bot);
  s.derivative(14, 5, cubic_d2, in.curv_le_bot);
}

// Rows r .. r + 4 of a quartic junction on P(first) .. P(first + 3): the point in x and
// y, then slope, curvature and rate of change of curvature.
void quartic_junction(LESystem& s, int r, int first, float x, float y, float slope, float curv, float rate)
{
  s.point(r, r + 1, first, quartic_point, x, y);
  s.derivative(r + 2, first, quartic_d1, slope);
  s.derivative(r + 3, first, quartic_d2, curv);
  s.derivative(r + 4, first, quartic_d3, rate);
}

// Eight control points need 16 rows: five for each junction, two for the leading-edge point and
// four ratio rows.
void assemble_quartic4(LESystem& s, const LESystemInputs& in)
{
  quartic_junction(s, 1, 1, in.xtop1, in.ytop1, in.slope_le_top, in.curv_le_top, in.slope_curv_top);
  s.point(6, 7, 3, quartic_point, in.uLE, in.vLE);
  top_ratio_x(s, 8, 2, in.le_xratio_top);
  top_ratio_y(s, 9, 2, in.p_top);
  bottom_ratio_x(s, 10, 5, in.le_xratio_bot);
  bottom_ratio_y(s, 11, 5, in.p_bot);
  quartic_junction(s, 12, 5, in.xbot1, in.ybot1, in.slope_le_bot, in.curv_le_bot, in.slope_curv_bot);
}

// Nine control points need 18 rows. Rows 8, 10, 17 and 18 fix the wedge with its corner at point
// 5, and the y-ratio rows place points 3 and 7.
void assemble_quartic5(LESystem& s, const LESystemInputs& in)
{
  // Half the opening in radians: 60 degrees gives w = 0.5236. With L = 0.01, points 4 and 6 then
  // lie 0.00866 further in x than point 5, and 0.005 above and below it.
  float w = 0.5f * ((in.le_wedge_angle * in.pi) / 180.0f);
  float du = in.uin_le - in.uLE;
  float dv = 0.5f * in.tLE - in.vLE;
  // The leg length scales the distance from the leading-edge point to (uin_le, tLE / 2), so the
  // wedge grows with the section.
  float L = in.le_leg_factor * std::sqrt(du * du + dv * dv);
  quartic_junction(s, 1, 1, in.xtop1, in.ytop1, in.slope_le_top, in.curv_le_top, in.slope_curv_top);
  s.point(6, 7, 3, quartic_mid, in.uLE, in.vLE);
  s.y(8, 4, 1.0f);
  s.y(8, 5, -1.0f);
  s.rhs(8, L * std::sin(w));
  top_ratio_y(s, 9, 2, in.p_top);
  s.y(10, 5, -1.0f);
  s.y(10, 6, 1.0f);
  s.rhs(10, -(L * std::sin(w)));
  bottom_ratio_y(s, 11, 6, in.p_bot);
  quartic_junction(s, 12, 6, in.xbot1, in.ybot1, in.slope_le_bot, in.curv_le_bot, in.slope_curv_bot);
  s.x(17, 4, 1.0f);
  s.x(17, 5, -1.0f);
  s.rhs(17, L * std::cos(w));
  s.x(18, 5, -1.0f);
  s.x(18, 6, 1.0f);
  s.rhs(18, L * std::cos(w));
}

using SpanRoutine = double (*)(ConstDoubles, double);

// Twelve rows for twelve unknowns: five at the junction, three placing points 3 and 4, and four at
// the tip.
void assemble_sting(LESystem& s, const StingSideInputs& in)
{
  quartic_junction(s, 1, 1, in.x1, in.y1, in.slope, in.curv, in.rate);
  top_ratio_y(s, 6, 2, in.yratio);
  s.x(7, 4, 1.0f);
  s.rhs(7, (1.0f - in.xfrac) * (in.uin_le - in.uLE));
  s.y(8, 4, 1.0f);
  s.rhs(8, in.yfac * in.vLE);
  // The end of span 2 is a knot, so the end conditions use points 3 to 6 with the knot weights.
  // This is the same place that sample_side evaluates at t = 1 of its second span.
  s.point(9, 10, 3, quartic_point, in.uLE, in.vLE);
  s.derivative(11, 3, quartic_d1, in.tan_theta);
  // Only the y half of the second derivative is set to zero; x is left free. The sign does not
  // matter, as the right-hand side is zero.
  for (int k = 0; k < 4; k++) s.y(12, 3 + k, -quartic_d2[k]);
}

} // namespace

// Assembles and solves one side. On a nonzero flag it returns before touching xcp and ycp, so the
// caller must test the flag before using them.
int sting_spline_system(const StingSideInputs& in, std::vector<float>& xcp, std::vector<float>& ycp)
{
  const int ncp = 6;
  LESystem system(ncp);
  assemble_sting(system, in);
  int flag = 0;
  GAUSS_JORDAN(system.unknowns(), 1, system.matrix(), flag);
  if (flag != 0)
    return flag;
  xcp.assign(ncp, 0.0f);
  ycp.assign(ncp, 0.0f);
  for (int j = 1; j <= ncp; j++)
  {
    xcp[j - 1] = system.solution(j);
    ycp[j - 1] = system.solution(ncp + j);
  }
  return 0;
}

void le_spline_solve(const LESystemInputs& in, LESystemResult& out)
{
  const int d = in.LEdegree, m = in.no_LE_segments;
  // The three flags exclude each other, so once the stop is passed the last else of the assembly
  // can only be the 5-span quartic. ncp is then 7, 8 or 9.
  const bool cubic4 = d == 3 && m == 4, quartic4 = d == 4 && m == 4, quartic5 = d == 4 && m == 5;
  if (!cubic4 && !quartic4 && !quartic5)
    stop_run({{"Error in choosing the bspline degree or number of segments ..."}});
  const int ncp = d + m;

  LESystem system(ncp);
  if (cubic4)
    assemble_cubic(system, in);
  else if (quartic4)
    assemble_quartic4(system, in);
  else
    assemble_quartic5(system, in);
  int flag = 0;
  GAUSS_JORDAN(system.unknowns(), 1, system.matrix(), flag);
  if (flag != 0)
    stop_run({{"LE spline Singular Matrix ..."}});

  out.xcp_le.assign(ncp, 0.0f);
  out.ycp_le.assign(ncp, 0.0f);
  std::vector<double> X(ncp), Y(ncp);
  for (int j = 1; j <= ncp; j++)
  {
    out.xcp_le[j - 1] = system.solution(j);
    out.ycp_le[j - 1] = system.solution(ncp + j);
    // The doubles are taken from the rounded floats, so the curve is evaluated from exactly the
    // control points that are handed back.
    X[j - 1] = out.xcp_le[j - 1];
    Y[j - 1] = out.ycp_le[j - 1];
  }

  SpanRoutine span = d == 3 ? cubic_basis_eval : quartic_basis_eval;
  const ConstDoubles PX(X), PY(Y);
  out.x_spl_end.assign(m + 1, 0.0f);
  out.y_spl_end.assign(m + 1, 0.0f);
  out.x_spl_end[0] = static_cast<float>(span(PX, 0.0));
  out.y_spl_end[0] = static_cast<float>(span(PY, 0.0));
  // Entry i is the knot after span i. In the 4-span layouts entry 2 is therefore the leading-edge
  // point; in the 5-span layout that point lies inside span 3 and is no span end.
  for (int i = 1; i <= m; i++)
  {
    out.x_spl_end[i] = static_cast<float>(span(PX.from(i), 1.0));
    out.y_spl_end[i] = static_cast<float>(span(PY.from(i), 1.0));
  }

  std::vector<double> bp(m + 1, 0.0);
  bspline_breakpoints(Breakpoints(bp), PX, PY, ncp, d);

  const int count = in.le_pos >= 1 ? 2 * in.le_pos - 1 : 0;
  out.x_le_spl.assign(count, 0.0f);
  out.y_le_spl.assign(count, 0.0f);
  for (int k = 0; k < count; k++)
  {
    // A single sample would divide 0 by 0, so s is set to 0 and the sample falls on the start of
    // the curve.
    float s = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f;
    // Both branches meet at u = 0.5 with zero slope, which packs the samples around the middle.
    // With le_pos = 3, s = 0, 0.25, 0.5, 0.75, 1 gives u = 0, 0.354, 0.5, 0.646, 1.
    float u = s < 0.5f ? 0.5f * std::sin(in.pi * s) : 1.0f - 0.5f * std::cos(in.pi * (s - 0.5f));
    out.x_le_spl[k] = static_cast<float>(bspline_eval(PX, ConstBreakpoints(bp), ncp, d, u));
    out.y_le_spl[k] = static_cast<float>(bspline_eval(PY, ConstBreakpoints(bp), ncp, d, u));
  }
}

} // namespace vanex
