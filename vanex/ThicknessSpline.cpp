// The symmetric quartic thickness airfoil of a section: the two dense systems for its
// chordwise and thickness control values, the top and bottom curves, the half thickness
// at the section's points, the edge-threshold crossings and the developer file.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/Format.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/Units.h"
#include "vanex/BSplineSolvers.h"
#include "vanex/GeneratorStop.h"
#include "vanex/ThicknessSpline.h"

namespace vanex
{

namespace
{

using namespace fortran_rt;

constexpr int control_points = 18;
constexpr int curve_points = 11;

// A dense system of n unknowns and one right-hand side, stored by columns as
// GAUSS_JORDAN takes it; rows and unknowns counted from 1.
class DenseSystem
{
public:
  explicit DenseSystem(int n) : n_(n), a_(static_cast<std::size_t>(n) * (n + 1), 0.0) {}

  double& at(int row, int unknown) { return a_[static_cast<std::size_t>(unknown - 1) * n_ + (row - 1)]; }
  void set_rhs(int row, double value) { at(row, n_ + 1) = value; }
  // Adds weights w(0), w(1), .. on the control values first, first + 1, ..
  template<std::size_t N>
  void add(int row, int first, const std::array<double, N>& w, double factor = 1.0)
  {
    for (std::size_t k = 0; k < N; k++) at(row, first + static_cast<int>(k)) += factor * w[k];
  }
  double solution(int unknown) { return at(unknown, n_ + 1); }
  int size() const { return n_; }
  Doubles values() { return Doubles(a_); }

private:
  int n_;
  std::vector<double> a_;
};

// Weights of the value and the derivatives at the start of a span (a boundary) on its
// control values, and of the fourth derivative on a span.
constexpr std::array<double, 4> value_w = {1.0 / 24, 11.0 / 24, 11.0 / 24, 1.0 / 24};
constexpr std::array<double, 4> d1_w = {-1.0 / 6, -3.0 / 6, 3.0 / 6, 1.0 / 6};
constexpr std::array<double, 4> d2_w = {0.5, -0.5, -0.5, 0.5};
constexpr std::array<double, 4> d3_w = {-1, 3, -3, 1};
constexpr std::array<double, 5> d4_w = {1, -4, 6, -4, 1};
constexpr int last_boundary = 15;

// The value at one boundary: a constant, or +- an auxiliary unknown.
struct BoundaryValue
{
  int unknown;  // 0: none
  double sign;
  double constant;
};

// Rows 1 .. 15: the curve's value at every boundary.
void boundary_rows(DenseSystem& s, const std::array<BoundaryValue, last_boundary>& values)
{
  for (int b = 1; b <= last_boundary; b++)
  {
    const BoundaryValue& v = values[static_cast<std::size_t>(b - 1)];
    s.add(b, b, value_w);
    if (v.unknown != 0) s.at(b, v.unknown) -= v.sign;
    s.set_rhs(b, v.constant);
  }
}

void print_switch(int thk_distr_switch)
{
  if (thk_distr_switch == 1)
    print_list({"thick_distr :", thk_distr_switch, "blunt TE"});
  else
  {
    print_list({"thick_distr :", thk_distr_switch});
    print_list({"Generating sharp TE..."});
    print_list({});
  }
}

// Rows 16 .. 18 of both systems: how the trailing edge closes.
void closing_rows(DenseSystem& s, int thk_distr_switch)
{
  if (thk_distr_switch == 1)
  {
    s.add(16, 1, d1_w);
    s.add(16, last_boundary, d1_w, -1.0);
    s.add(17, 1, d2_w);
    s.add(17, last_boundary, d2_w, -1.0);
  }
  else
  {
    s.add(16, 2, d2_w);
    s.add(17, 14, d2_w);
  }
  s.add(18, 1, d3_w);
  s.add(18, last_boundary, d3_w);
}

// The chordwise system: u_1 .. u_18 and a1 .. a5 (unknowns 19 .. 23).
void assemble_u(DenseSystem& s, int thk_distr_switch, double umax, double tethk)
{
  const int a1 = 19, a2 = 20, a3 = 21, a4 = 22, a5 = 23;
  boundary_rows(s, {{{0, 0, 1}, {a5, 1, 0}, {a1, 1, 0}, {a2, 1, 0}, {0, 0, umax}, {a3, 1, 0}, {a4, 1, 0},
                     {0, 0, 0}, {a4, 1, 0}, {a3, 1, 0}, {0, 0, umax}, {a2, 1, 0}, {a1, 1, 0}, {a5, 1, 0},
                     {0, 0, 1}}});
  closing_rows(s, thk_distr_switch);
  print_switch(thk_distr_switch);
  s.add(19, 8, d2_w);
  s.set_rhs(19, 0.04);
  print_switch(thk_distr_switch);
  if (thk_distr_switch == 1)
    s.add(20, 1, d2_w);
  else
  {
    // The sharp edge: the trailing-edge thickness closes at a wedge of 2.5 degrees.
    const double sharp = 1.0 - (tethk / 2.0) / std::tan(2.5 * std::acos(-1.0) / 180.0);
    s.at(20, a5) = 1.0;
    s.set_rhs(20, sharp);
    print_list({"thickness location sharp TE:", sharp});
  }
  s.add(21, 6, d3_w);
  s.add(22, 4, d4_w);
  s.add(23, 3, d4_w);
}

// The thickness system: v_1 .. v_18 and c1 .. c3 (unknowns 19 .. 21).
void assemble_v(DenseSystem& s, int thk_distr_switch, double lethk, double tmax, double tethk)
{
  const int c1 = 19, c2 = 20, c3 = 21;
  boundary_rows(s, {{{0, 0, 0}, {0, 0, tethk / 2}, {c1, 1, 0}, {c2, 1, 0}, {0, 0, tmax / 2}, {c3, 1, 0},
                     {0, 0, lethk / 2}, {0, 0, 0}, {0, 0, -lethk / 2}, {c3, -1, 0}, {0, 0, -tmax / 2}, {c2, -1, 0},
                     {c1, -1, 0}, {0, 0, -tethk / 2}, {0, 0, 0}}});
  closing_rows(s, thk_distr_switch);
  s.add(19, 6, d4_w);
  s.add(20, 5, d1_w);
  s.add(21, 3, d3_w);
}

void solve(DenseSystem& s)
{
  int flag = 0;
  GAUSS_JORDAN(s.size(), 1, s.values(), flag);
  if (flag != 0) stop_run({{"Singular Matrix encountered in solving the thickness distribution"}});
}

void write_debug_file(std::string_view casename_short, int section, ConstDoubles top_u, ConstDoubles top_v,
                      ConstDoubles bot_u, ConstDoubles bot_v, ConstReals x, int np, const std::vector<double>& top,
                      const std::vector<double>& bot)
{
  const std::string number(trim_left(format_text("(I2)", {section})));
  const std::string name = "splthickness_tec." + number + "." + std::string(trim_right(casename_short)) + ".dat";
  int unit = open_new_unit(name, Status::Replace, Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {"Top control Pts. \t\t\t\t \t\t\t\t\t\tbot control Pts."});
  write_list(unit, {"ucp_top\t\t\t\t\tvcp_top\t\t\t\t\t\tucp_bot\t\t\t\t\tvcp_bot"});
  for (int j = 1; j <= curve_points; j++) write_list(unit, {top_u(j), top_v(j), " ", bot_u(j), bot_v(j)});
  write_list(unit, {"thickness top\t\t\t\t\t\t\t\t\t\t\tthickness bot"});
  write_list(unit, {"u\t\t\t\t\t\t\ttop_thickness\t\t\t\tu\t\t\t\t\t\tbot_thickness"});
  for (int k = 1; k <= np; k++)
    write_list(unit, {x(k), top[static_cast<std::size_t>(k - 1)], " ", x(k), bot[static_cast<std::size_t>(k - 1)]});
}

} // namespace

void splinethick(Reals thk, ConstReals x, int np, float lethk, float umax, float tmax, float tethk, int& i_le,
                 int& i_te, float& u_le, int thk_distr_switch, Doubles top_u, Doubles top_v, Doubles bot_u,
                 Doubles bot_v, std::string_view casename_short, int section, int develop_mode, SectionPoints table)
{
  print_list({"irow", last_boundary});
  if (thk_distr_switch != 1 && thk_distr_switch != 2)
    stop_run({{"Programming error ixrow .NE. xrhs-1 in splinethick"}});

  DenseSystem us(control_points + 5), vs(control_points + 3);
  assemble_u(us, thk_distr_switch, umax, tethk);
  solve(us);
  assemble_v(vs, thk_distr_switch, lethk, tmax, tethk);
  solve(vs);
  for (int j = 1; j <= curve_points; j++)
  {
    top_u(j) = us.solution(curve_points + 1 - j);
    top_v(j) = vs.solution(curve_points + 1 - j);
    bot_u(j) = us.solution(7 + j);
    bot_v(j) = vs.solution(7 + j);
  }

  std::vector<double> xd(static_cast<std::size_t>(np > 0 ? np : 0)), top(xd.size(), 0.0), bot(xd.size(), 0.0);
  for (int k = 1; k <= np; k++) xd[static_cast<std::size_t>(k - 1)] = x(k);
  bspline_y_at_x(top, xd, np, top_u, top_v, curve_points, 4);
  bspline_y_at_x(bot, xd, np, bot_u, bot_v, curve_points, 4);
  for (int k = 1; k <= np; k++)
  {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    thk(k) = static_cast<float>((top[i] - bot[i]) / 2.0);
    table(k).thick_distribution = thk(k);
  }
  if ((develop_mode & 1) != 0) write_debug_file(casename_short, section, top_u, top_v, bot_u, bot_v, x, np, top, bot);

  const float half_le = lethk / 2.0f, half_te = tethk / 2.0f;
  print_list({"lethk/2 = ", half_le});
  print_list({"tethk/2 = ", half_te});
  i_le = 0;
  i_te = 0;
  for (int k = 1; k < np; k++)
  {
    if (thk(k) < half_le && half_le < thk(k + 1))
    {
      i_le = k;
      u_le = x(k);
    }
    else if (thk(k) > half_te && half_te > thk(k + 1))
      i_te = k;
  }
}

} // namespace vanex
