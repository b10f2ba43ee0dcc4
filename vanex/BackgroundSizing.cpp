// The background line of one-cell steps: a provisional line from the section's own mean
// line, the classification of its curvature, and the final line as one or two straight
// pieces through the theta extremum between straight upstream and downstream stretches
// (see BladeGrid.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using fortran_rt::print_list;

namespace
{

// The index of the first smallest (or largest) value of b.
int first_extremum(const std::vector<double>& b, bool largest)
{
  // Strict comparisons keep the earliest of equal values, which bgline_curvature relies on when
  // the extremum lies on a level stretch. The result is 1-based, and b must not be empty.
  std::size_t best = 0;
  for (std::size_t k = 1; k < b.size(); k++)
    if (largest ? b[k] > b[best] : b[k] < b[best]) best = k;
  return static_cast<int>(best) + 1;
}

// What both stretches share: the number of upstream points, the two edge points they continue from
// at constant theta, and the step in m.
struct Stretches
{
  int j1;
  double x_le, y_le, x_te, y_te, cell;
};

// Upstream points 1..j1 and the downstream points from `first` on, the one at `first`
// lying one cell beyond the trailing edge.
void lay_stretches(const Stretches& s, int first, int imax)
{
  // The arrays in the grid state must already have imax entries, so create_line has to run first.
  GridState& g = grid_state();
  GridDoubles lm(g.bgline_m), lt(g.bgline_theta);
  for (int l = 1; l <= s.j1; l++)
  {
    // Point 1 lies j1 cells ahead of the leading edge and point j1 one cell ahead. The leading
    // edge itself is point j1 + 1 and belongs to the pieces laid by the caller.
    lm(l) = s.x_le - (s.j1 - l + 1) * s.cell;
    lt(l) = s.y_le;
  }
  for (int l = first; l <= imax; l++)
  {
    lm(l) = s.x_te + (l - first + 1) * s.cell;
    lt(l) = s.y_te;
  }
}

// Views of the two arrays are made after this call, since resizing may move the storage.
void create_line(int imax)
{
  GridState& g = grid_state();
  g.bgline_m.assign(static_cast<std::size_t>(imax), 0.0);
  g.bgline_theta.assign(static_cast<std::size_t>(imax), 0.0);
}

} // namespace

void bgline_curvature(int& imax, int& jmax, ConstGridDoubles x, ConstGridDoubles y, int ile, int np, double lref,
                      double pitch)
{
  GridState& g = grid_state();
  imax = 51;
  const double D = 2 * lref / 50;
  // The pitch is cut to whole cells and jmax made odd, so that j1 is exactly half of jmax - 1. A
  // pitch of 24.7 cells gives h = 24, jmax = 25, j1 = 12 and j2 = 13.
  const int h = static_cast<int>(pitch / D);
  jmax = h % 2 != 0 ? h : h + 1;
  const int j1 = static_cast<int>(static_cast<float>(jmax - 1) * 0.5f), j2 = j1 + 1;
  print_list({"uplmt,j1,j2 :", ile, j1, j2});

  // The previous line is dropped before the checks below, each of which comes ahead of
  // create_line, so a stop there leaves an empty line rather than an old one.
  g.bgline_m.clear();
  g.bgline_theta.clear();
  // The provisional line has j1 upstream points, ile mean-line points from j2 to j1 + ile, and 4 *
  // j1 downstream points. Its straight parts step by lref, not by the cell D of the final line.
  const int nprov = 5 * j1 + ile;
  std::vector<double> av(static_cast<std::size_t>(nprov)), bv(av);
  GridDoubles A(av), B(bv);
  for (int l = 1; l <= j2; l++)
  {
    A(l) = x(ile) - (j1 - l + 1) * lref;
    B(l) = y(ile);
  }
  for (int m = 0; m <= ile - 1; m++)
  {
    // Point ile + m is averaged with its partner ile - m on the other surface, so the outline
    // needs equally many points on both sides of ile. At m = 0 this rewrites the leading edge with
    // the same value.
    A(j2 + m) = (x(ile + m) + x(ile - m)) * 0.5;
    B(j2 + m) = (y(ile + m) + y(ile - m)) * 0.5;
  }
  for (int l = j1 + ile + 1; l <= nprov; l++)
  {
    A(l) = x(np) + (l - j1 - ile) * lref;
    B(l) = y(np);
  }

  const double thLE = B(j2), thTE = B(j1 + ile);
  // These fractions count mean-line points, not distance. With j2 = 13 and ile = 100 the two
  // indices are 18 and 98.
  const int i5 = static_cast<int>(static_cast<float>(j2) + 0.05f * static_cast<float>(ile - 1)) + 1;
  const int i85 = static_cast<int>(static_cast<float>(j2) + 0.85f * static_cast<float>(ile - 1)) + 1;
  const double th5 = B(i5), th85 = B(i85);
  const double thmax = *std::max_element(bv.begin(), bv.end());
  int itheta_max = 0;
  // A theta that is lower near the front than near the back selects the minimum; otherwise a front
  // value above the trailing edge and below the overall maximum selects the maximum. Anything else
  // stops the run.
  if (th5 < th85)
  {
    print_list({"Negative Curvature."});
    print_list({});
    itheta_max = first_extremum(bv, false);
    print_list({"minloc:", itheta_max});
  }
  else if (th5 > thTE && thmax > th5)
  {
    print_list({"Positive Curvature."});
    print_list({});
    itheta_max = first_extremum(bv, true);
    print_list({"maxloc:", itheta_max});
  }
  else
    stop_run({{}, {"ERROR finding the max curvature for linear background grid !"}});
  // Index 1 means the extremum is the level of the upstream stretch, which has the leading edge's
  // theta throughout, so the index moves to the leading edge itself.
  if (itheta_max == 1) itheta_max = j2;
  const double theta_max = B(itheta_max);
  print_list({"itheta_max,theta_max:", itheta_max, theta_max});

  const double mprime_LE = A(j2), mTE = A(j1 + ile), mext = A(itheta_max);
  print_list({"mprime_LE", mprime_LE});
  // The cast cuts towards zero: an extremum less than one cell from the leading edge, on either
  // side, counts as 0 cells and takes the one-piece branch.
  const int R2cell = static_cast<int>((mext - mprime_LE) / D);
  print_list({"R2cell: ", R2cell});
  const int R3cell = static_cast<int>((mTE - mext) / D);
  print_list({"R3cell: ", R3cell});
  if (R2cell < 0)
    stop_run({{"Background line: the theta extremum lies ahead of the leading edge, R2cell: ", R2cell}});

  const Stretches stretches{j1, x(ile), y(ile), x(np), y(np), D};
  if (R2cell == 0)
  {
    // The single piece has R3cell points and hence R3cell - 1 steps, the divisor below, so at
    // least 2 cells are required.
    if (R3cell <= 1)
      stop_run({{"Background line: fewer than 2 cells between the extremum and the trailing edge, R3cell: ",
                 R3cell}});
    imax = j1 + (R3cell + 1) + 1 + 4 * j1;
    print_list({"j1 + (R3cell+1) + 1 + (dwnstrm*j1)", j1, R3cell + 1, 4 * j1});
    print_list({"new imax: ", imax});
    create_line(imax);
    GridDoubles lm(g.bgline_m), lt(g.bgline_theta);
    const float dm = static_cast<float>(std::fabs(mTE - mext) / (R3cell - 1));
    const float dth = static_cast<float>(std::fabs(theta_max - thTE) / (R3cell - 1));
    for (int k = 0; k <= R3cell - 1; k++)
    {
      lm(j2 + k) = mprime_LE + static_cast<float>(k) * dm;
      lt(j2 + k) = thLE - static_cast<float>(k) * dth;  // the theta step is always subtracted
    }
    lay_stretches(stretches, j1 + R3cell + 1, imax);
  }
  else
  {
    if (R3cell < 1)
      stop_run({{"Background line: no cell between the extremum and the trailing edge, R3cell: ", R3cell}});
    // With j1 = 12, R2cell = 10 and R3cell = 14, imax is 86: upstream points 1 to 12, first piece
    // 13 to 23, second piece 24 to 37, downstream 38 to 86.
    imax = j1 + (R2cell + 1) + (R3cell + 1) + 4 * j1;
    print_list({"j1 + (R2cell+1) + (R3cell+1) + (dwnstrm*j1)", j1, R2cell + 1, R3cell + 1, 4 * j1});
    print_list({"new imax: ", imax});
    create_line(imax);
    GridDoubles lm(g.bgline_m), lt(g.bgline_theta);
    // The steps are rounded to single precision, so the end of a piece meets its target to float
    // accuracy only.
    const float dm2 = static_cast<float>((mext - mprime_LE) / R2cell);
    const float dth2 = static_cast<float>((theta_max - thLE) / R2cell);
    for (int k = 0; k <= R2cell; k++)
    {
      lm(j2 + k) = mprime_LE + static_cast<float>(k) * dm2;
      lt(j2 + k) = thLE + static_cast<float>(k) * dth2;
    }
    const float dm3 = static_cast<float>((mTE - mext) / R3cell);
    const float dth3 = static_cast<float>((theta_max - thTE) / R3cell);
    // Starts at 1 because the first piece has already written the extremum as its last point.
    for (int k = 1; k <= R3cell; k++)
    {
      lm(j2 + R2cell + k) = mext + static_cast<float>(k) * dm3;
      lt(j2 + R2cell + k) = theta_max - static_cast<float>(k) * dth3;
    }
    lay_stretches(stretches, j1 + R2cell + R3cell + 2, imax);
  }
  print_list({"imax x jmax final: ", imax, "x", jmax});
  print_list({});
}

} // namespace vanex
