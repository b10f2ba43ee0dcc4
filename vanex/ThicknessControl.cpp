// The direct thickness control of a section: the blunt leading- and trailing-edge end
// points of the user's quartic thickness polygon, the optional move of one control
// value that puts the maximum thickness at a given chord position, and the scaled half
// thickness at the section's points.
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/Format.h"
#include "fortran_rt/Units.h"
#include "vanex/BSplineSolvers.h"
#include "vanex/GeneratorStop.h"
#include "vanex/RunState.h"
#include "vanex/ThicknessSpline.h"
#include "vanex/UniformBSpline.h"

namespace vanex
{

namespace
{

using namespace fortran_rt;

// Reshapes a thickness polygon in place, then samples it. splinethickcontrol first has blunt_ends
// compute the outer control values from the inner ones, because the span search in
// constrain_maximum reads them to locate umax. That optional step solves for the span parameter of
// umax and overwrites one thickness value. Only the finished polygon is evaluated at x and scaled.
// The parameter is held in the run state, so a later call starts from the value an earlier one
// left there.
constexpr float one_third = 1.0f / 3.0f;
// An absolute threshold: a coefficient whose magnitude is at or below it counts as zero when
// max_location_t picks the degree.
constexpr float degree_tolerance = 1e-13f;

// The two unknowns of a 2 x 2 system (rows r1, r2 = coefficients and right-hand side).
void solve2(float a11, float a12, float b1, float a21, float a22, float b2, float& x1, float& x2)
{
  // Stored by columns: the coefficients of x1, those of x2, then the right-hand side, which
  // GAUSS_JORDAN replaces with the solution read back below.
  std::vector<float> A = {a11, a21, a12, a22, b1, b2};
  int flag = 0;
  GAUSS_JORDAN(2, 1, Reals(A), flag);
  x1 = A[4];
  x2 = A[5];
}

// Quartic span j of a single-precision coordinate, widened; u(t) narrowed back.
float span_value(ConstReals P, int j, float t)
{
  std::vector<double> w(5);
  for (int k = 1; k <= 5; k++) w[static_cast<std::size_t>(k - 1)] = P(j - 1 + k);
  return static_cast<float>(quartic_basis_eval(w, t));
}

void print_polygon(const char* title, ConstReals u, ConstReals v, int n)
{
  print_formatted("(A)", {title});
  for (int k = 1; k <= n; k++) print_formatted("(2F20.16)", {u(k), v(k)});
}

void blunt_ends(int n, Reals u, Reals v)
{
  // The rows state u = 0 (times 24) and du/dt = 0 (times 2) at t = 0 of span 1, where the weights
  // are (1, 11, 11, 1)/24 and (-1, -3, 3, 1)/6. With u(3) = 0.1 and u(4) = 0.2 they give u(1) =
  // 1.175 and u(2) = -0.225.
  solve2(1.0f, 11.0f, -11.0f * u(3) - u(4), one_third, 1.0f, u(3) + one_third * u(4), u(1), u(2));
  v(1) = -11.0f * v(2) - 11.0f * v(3) - v(4);
  // The same two conditions at t = 1 of span n - 4, whose weights there fall on the last four
  // values; the 24 on the right puts that end at u = 1.
  solve2(11.0f, 1.0f, 24.0f - u(n - 3) - 11.0f * u(n - 2), 1.0f, one_third, one_third * u(n - 3) + u(n - 2), u(n - 1),
         u(n));
  v(n) = -v(n - 3) - 11.0f * v(n - 2) - 11.0f * v(n - 1);
}

// The span parameter where u(t) of span j (control values P0 .. P4) equals umax.
void max_location_t(ConstReals u, int j, float umax, float& t)
{
  const float P0 = u(j), P1 = u(j + 1), P2 = u(j + 2), P3 = u(j + 3), P4 = u(j + 4);
  // Coefficients of 24 (u(t) - umax) in ascending powers of t. Control values 0, 0.25, 0.5, 0.75,
  // 1 and umax = 0.5 give -3, 6, 0, 0, 0, so the linear branch returns t = 0.5.
  const std::vector<float> c = {P0 + 11.0f * P1 + 11.0f * P2 + P3 - 24.0f * umax,
                                -4.0f * P0 - 12.0f * P1 + 12.0f * P2 + 4.0f * P3,
                                6.0f * P0 - 6.0f * P1 - 6.0f * P2 + 6.0f * P3,
                                -4.0f * P0 + 12.0f * P1 - 12.0f * P2 + 4.0f * P3,
                                P0 - 4.0f * P1 + 6.0f * P2 - 4.0f * P3 + P4};
  static const char* const names[] = {"", "Linear", "Quadratic", "Cubic", "Quartic"};
  for (int degree = 4; degree >= 1; degree--)
  {
    // Evenly spaced control values cancel the higher powers, so the degree drops to the highest
    // one that counts. If none does, t keeps its incoming value.
    if (!(std::fabs(c[static_cast<std::size_t>(degree)]) > degree_tolerance)) continue;
    print_formatted("(A)", {std::string("Equation in t is : ") + names[degree]});
    if (degree == 1)
      t = -c[0] / c[1];
    else
    {
      int flag = 0;
      poly_bisect(degree, Array0<const float>(c), 0.0f, 1.0f, flag, t);
    }
    return;
  }
}

void constrain_maximum(float umax, int n, Reals u, Reals v)
{
  print_formatted("(A)", {"Constraining max thickness location"});
  // blunt_ends brings the end of span n - 4 to u = 1 within rounding, so this window one past the
  // last span remains for a umax above every computed span end.
  int j = n - 3;
  float end = 0.0f;
  for (int span = 1; span <= n - 4; span++)
  {
    end = span_value(u, span, 1.0f);
    if (end >= umax)
    {
      j = span;
      break;
    }
  }
  // Must precede the reads of u(j + 4) and v(j + 4); the fallback window reaches index n + 1.
  if (j + 4 > u.size() || j + 4 > v.size())
    stop_run({{"Maximum thickness location beyond the thickness control points:", umax}});
  print_formatted("(A, F5.3, \":\", F5.3)",
                  {"End points of segment containing maximum thickness : ", span_value(u, j, 0.0f), end});
  print_formatted("(A, I2, \":\", I2)", {"Control points containing maximum thickness : ", j, j + 4});

  // A reference, so max_location_t updates the run state directly and finds the previous parameter
  // there.
  float& t = run_state().thk_max_t;
  max_location_t(u, j, umax, t);
  print_formatted("(A, F20.16 / A, F20.16)", {"User-defined max thickness location is :", umax,
                                              "Max thickness location determined using calculated t is :",
                                              span_value(u, j, t)});

  std::vector<float> w(5), w2(5);
  quartic_basis_d1_sp(t, Reals(w));
  // Picks the value with the most influence on dv/dt, which also keeps the divisor below away from
  // zero.
  int idx = 1;
  for (int k = 2; k <= 5; k++)
    if (std::fabs(w[static_cast<std::size_t>(k - 1)]) > std::fabs(w[static_cast<std::size_t>(idx - 1)])) idx = k;
  const float largest = std::fabs(w[static_cast<std::size_t>(idx - 1)]);
  print_formatted("(A, I5)", {"Modified control point to implement maximum thickness : ", j - 1 + idx});
  float S = 0.0f;
  for (int k = 1; k <= 5; k++)
    if (std::fabs(w[static_cast<std::size_t>(k - 1)]) < largest) S += w[static_cast<std::size_t>(k - 1)] * v(j - 1 + k);
  // Solves sum w(k) v(j - 1 + k) = 0 for the chosen value. At t = 0.25 the weights are about
  // -0.070, -0.542, 0.297, 0.313 and 0.003, so v(j + 1) becomes the sum of the other four terms
  // divided by 0.542.
  v(j - 1 + idx) = -S / w[static_cast<std::size_t>(idx - 1)];
  print_polygon("Thickness control points including internally generated points after max thickness location "
                "implemented : ",
                u, v, n);

  // Uses the changed polygon. A negative result means v peaks at t, a positive one that it dips
  // there; the value is only printed.
  quartic_basis_d2_sp(t, Reals(w2));
  float second = 0.0f;
  for (int k = 1; k <= 5; k++) second += w2[static_cast<std::size_t>(k - 1)] * v(j - 1 + k);
  print_formatted("(A, F20.16)", {"Second derivative of thickness at position of maximum thickness : ", second});
}

} // namespace

void splinethickcontrol(float umax, float tmax, int n, Reals u, Reals v, int np, ConstReals x, Reals thk,
                        std::string_view thk_distr_tag)
{
  print_formatted("(/, A)", {"Executing subroutine splinethickcontrol in splinethick"});
  print_formatted("(A)", {"Implementing blunt TE and LE"});
  blunt_ends(n, u, v);
  print_polygon("Thickness control points including internally generated points after blunt LE and TE "
                "constraints : ",
                u, v, n);
  // The emptiness test must come first, since the tag's first character is read next.
  if (!thk_distr_tag.empty() && thk_distr_tag[0] == '1') constrain_maximum(umax, n, u, v);
  print_formatted("(//)", {});

  const std::size_t points = static_cast<std::size_t>(np > 0 ? np : 0);
  std::vector<double> ud(static_cast<std::size_t>(n)), vd(ud.size()), xd(points), y(points);
  for (int k = 1; k <= n; k++)
  {
    ud[static_cast<std::size_t>(k - 1)] = u(k);
    vd[static_cast<std::size_t>(k - 1)] = v(k);
  }
  for (int k = 1; k <= np; k++)
  {
    xd[static_cast<std::size_t>(k - 1)] = x(k);
    y[static_cast<std::size_t>(k - 1)] = thk(k);
  }
  bspline_y_at_x(y, xd, np, ud, vd, n, 4);
  // The scale comes from the sampled points, not from the curve's true peak between them. With a
  // largest sample of 0.08 and tmax = 0.1, a sample of 0.04 becomes 0.025.
  float largest = 0.0f;
  for (int k = 1; k <= np; k++)
  {
    thk(k) = static_cast<float>(y[static_cast<std::size_t>(k - 1)]);
    if (k == 1 || thk(k) > largest) largest = thk(k);
  }
  // Scaled in double: the largest value becomes tmax / 2 exactly.
  for (int k = 1; k <= np; k++)
    thk(k) = static_cast<float>(static_cast<double>(thk(k)) * tmax / 2.0 / largest);
}

} // namespace vanex
