// The curvature-controlled camber line: the unscaled slope and camber at the span ends,
// the scaling factor from the section's camber angle, the values at the section's
// points; the camber from given boundary values, the thickness from the thickness
// curves, and the refinement evaluator near the leading edge.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/Format.h"
#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/BSplineSolvers.h"
#include "vanex/CamberCurvature.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

namespace
{

using namespace fortran_rt;

// Kept in single precision, so an angle held as float is also converted in single precision;
// degrees() widens this same value, which keeps both conversions on one constant.
constexpr float radians_per_degree = 0.017453292f;
constexpr double root_tolerance = 1e-7;

// Copies a 1-based single-precision view into a 0-based double vector, as the span routines work
// in double; a count of zero or less gives an empty vector.
std::vector<double> widened(ConstReals P, int n)
{
  std::vector<double> w(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int k = 1; k <= n; k++) w[static_cast<std::size_t>(k - 1)] = P(k);
  return w;
}

double degrees(double radians)
{
  return radians / static_cast<double>(radians_per_degree);
}

// The unscaled camber line of the polygon at its span ends: s(j), y(j), j = 0 .. m.
struct SpanEnds
{
  std::vector<double> s, y;
};

// Integrates span by span from slope 0 and camber 0, each span starting from the end values of the
// one before, so the loop must run upwards. Span j uses the four control points j to j + 3, which
// is why n points give n - 3 spans.
SpanEnds span_ends(const std::vector<double>& X, const std::vector<double>& K, int m, Reals0 bnd)
{
  SpanEnds e{std::vector<double>(static_cast<std::size_t>(m + 1), 0.0),
             std::vector<double>(static_cast<std::size_t>(m + 1), 0.0)};
  bnd(0) = 0.0f;
  for (int j = 1; j <= m; j++)
  {
    const ConstDoubles Xj = ConstDoubles(X).from(j), Kj = ConstDoubles(K).from(j);
    const std::size_t i = static_cast<std::size_t>(j);
    // The last boundary is set to 1 and not evaluated, because callers compare x with 1.0f exactly
    // and a rounded basis sum could miss it.
    bnd(j) = j == m ? 1.0f : static_cast<float>(cubic_basis_eval(Xj, 1.0));
    e.s[i] = curvature_slope_integral(Kj, Xj, e.s[i - 1], 1.0);
    // The camber integral needs the slope at the start of the span, e.s[i - 1], not the end slope
    // stored just above.
    e.y[i] = curvature_camber_integral(Kj, Xj, e.s[i - 1], e.y[i - 1], 1.0);
  }
  return e;
}

// The scaling factor: the smaller root of m tan(theta) G^2 + a G - tan(theta) = 0
// unless only the larger one turns the line through theta.
double scaling_factor(const SpanEnds& e, int m, float theta, std::vector<double>& slope_b)
{
  // Less the chord line, the end slopes are -G l and G (a - l). Setting the tangent of the angle
  // between them to tan(theta) gives the quadratic, with mm = l (a - l). For a = -1, l = -0.5 and
  // tan(theta) = 0.75, mm is 0.25, D is 1.5625 and the roots are 6 and -0.667.
  const double l = e.y[static_cast<std::size_t>(m)], a = e.s[static_cast<std::size_t>(m)];
  const double mm = l * a - l * l, tt = std::tan(static_cast<double>(theta));
  const double D = a * a + 4.0 * mm * tt * tt;
  print_formatted("(A, F20.15)", {"Determinant is: ", D});
  // Written as a negated comparison so that a NaN determinant stops here as well as a negative
  // one.
  if (!(D >= 0.0))
  {
    const std::string message = "All possible scaling factors for curvature control points are complex. Aborting";
    print_formatted("(A)", {message});
    throw GeneratorStop(message, 1);
  }
  const double G1 = (std::sqrt(D) - a) / (2.0 * mm * tt), G2 = (-a - std::sqrt(D)) / (2.0 * mm * tt);
  print_formatted("(A, 2F25.15)", {"Possible values of scaling factor are: ", G1, G2});
  auto fill = [&](double G) {
    // Subtracting l, the mean slope of the unscaled line over the unit chord, refers each slope to
    // the chord line.
    for (int j = 0; j <= m; j++) slope_b[static_cast<std::size_t>(j)] = G * (e.s[static_cast<std::size_t>(j)] - l);
  };
  double G = std::min(G1, G2);
  fill(G);
  const double turning = std::atan(slope_b[static_cast<std::size_t>(m)]) - std::atan(slope_b[0]);
  // Both roots satisfy the tangent equation, but one may turn the line by an angle that is off by
  // pi. In the example above, -0.667 gives end slopes of -0.333 and 0.333 and turns through
  // 0.6435, which is theta, so it is kept; 6 would give 3 and -3 and turn through -2.498.
  if (std::fabs((turning - theta) / theta) > root_tolerance)
  {
    G = std::max(G1, G2);
    fill(G);
  }
  return G;
}

// The first span j with bnd(j - 1) < x < bnd(j), or 0.
int open_span(ConstReals0 bnd, int m, float x)
{
  // Both comparisons are strict, so a point exactly on a boundary is not found here and is left to
  // inner_boundary, which needs no inversion.
  for (int j = 1; j <= m; j++)
    if (bnd(j - 1) < x && x < bnd(j)) return j;
  return 0;
}

// The inner boundary j (1 .. m - 1) equal to x, or 0.
int inner_boundary(ConstReals0 bnd, int m, float x)
{
  for (int j = 1; j < m; j++)
    if (x == bnd(j)) return j;
  return 0;
}

} // namespace

void camber_scaling(ConstReals X, ConstReals K, int n, ConstReals x, int npts, float beta_in, float beta_out,
                    float length, int mode, float& stagger, float& chord_out, Reals0 slope_b, Reals0 camber_b,
                    Reals0 bnd, SectionPoints table)
{
  const int m = n - 3;
  const float theta = mode == 0 ? beta_out - beta_in : beta_out;
  const std::vector<double> Xd = widened(X, n), Kd = widened(K, n);
  const SpanEnds e = span_ends(Xd, Kd, m, bnd);
  const double l = e.y[static_cast<std::size_t>(m)];
  print_formatted("(A, F20.15)", {"Total camber is: ", theta / radians_per_degree});

  std::vector<double> sb(static_cast<std::size_t>(m + 1)), cb(sb.size());
  const double G = scaling_factor(e, m, theta, sb);
  for (int j = 0; j <= m; j++)
  {
    const std::size_t i = static_cast<std::size_t>(j);
    // The chord line l x is removed before scaling. Since bnd is exactly 0 and 1 at the ends, the
    // camber there comes out as zero.
    cb[i] = G * (e.y[i] - l * bnd(j));
    slope_b(j) = static_cast<float>(sb[i]);
    camber_b(j) = static_cast<float>(cb[i]);
  }
  print_formatted("(A, F20.15)", {"Camber line second derivative scaling factor: ", G});
  print_formatted("(A, F20.15 / A, F20.15)", {"Inlet u-v metal angle in deg: ", degrees(std::atan(sb[0])),
                                              "Exit u-v metal angle in deg: ",
                                              degrees(std::atan(sb[static_cast<std::size_t>(m)]))});

  // The curvature at parameter t (0 to 1) of span j, with the same factor G as slope and camber so
  // that the three stay consistent.
  auto kappa = [&](int j, double t) { return G * cubic_basis_eval(ConstDoubles(Kd).from(j), t); };
  for (int k = 1; k <= npts; k++)
  {
    const float xk = x(k);
    double curvature = 0, slope = 0, camber = 0;
    int j = 0;
    // The end points are tested first because open_span excludes them and their values are already
    // known from the boundary arrays.
    if (xk == bnd(0))
    {
      curvature = kappa(1, 0.0), slope = sb[0], camber = cb[0];
    }
    else if (xk == 1.0f)
    {
      curvature = kappa(m, 1.0), slope = sb[static_cast<std::size_t>(m)], camber = cb[static_cast<std::size_t>(m)];
    }
    else if ((j = open_span(bnd, m, xk)) != 0)
    {
      const ConstDoubles Xj = ConstDoubles(Xd).from(j), Kj = ConstDoubles(Kd).from(j);
      const std::size_t i = static_cast<std::size_t>(j - 1);
      const double t = cubic_invert_x(Xj, xk);
      curvature = kappa(j, t);
      // The integrals continue from the unscaled values at the start of the span; the chord line
      // and G are applied afterwards, just as for the boundary values, so the curve joins them
      // without a jump.
      slope = G * (curvature_slope_integral(Kj, Xj, e.s[i], t) - l);
      camber = G * (curvature_camber_integral(Kj, Xj, e.s[i], e.y[i], t) - l * xk);
    }
    else if ((j = inner_boundary(bnd, m, xk)) != 0)
    {
      const std::size_t i = static_cast<std::size_t>(j);
      // The start of span j + 1 is used for the curvature; slope and camber are the stored values
      // at the shared boundary.
      curvature = kappa(j + 1, 0.0), slope = sb[i], camber = cb[i];
    }
    else
      continue;  // outside [0, 1]: nothing computed
    table(k).u = xk;
    table(k).camber = camber;
    table(k).camber_slope = slope;
    table(k).camber_curvature = curvature;
  }

  if (mode == 0)
  {
    // This reads table(1) as filled by the loop above, so x(1) must lie in [0, 1]. An inlet angle
    // of 0.5 with a slope angle of 0.2 at point 1 gives a stagger of 0.3.
    stagger = beta_in - static_cast<float>(std::atan(table(1).camber_slope));
    print_formatted("(A, F20.15)", {"Stagger angle in deg: ", stagger / radians_per_degree});
  }
  else
  {
    stagger = beta_in;
    print_formatted("(A, F20.15)", {"Twist angle in deg: ", stagger / radians_per_degree});
  }
  // The length is a projection of the chord: a length of 1 at a stagger of 60 degrees gives a
  // chord of 2.
  chord_out = length / std::fabs(std::cos(stagger));
}

// No scaling factor or chord line is applied here. Both must already be contained in s_b and y_b,
// and K must be on the same scale, or the integrals will not meet the next boundary's values.
void camber_from_curvature(ConstReals X, ConstReals K, int npts, int n, ConstReals x, Reals slope, Reals camber,
                           ConstReals0 bnd, ConstReals0 s_b, ConstReals0 y_b)
{
  const int m = n - 3;
  const std::vector<double> Xd = widened(X, n), Kd = widened(K, n);
  for (int k = 1; k <= npts; k++)
  {
    const float xk = x(k);
    int j = 0;
    if (bnd(0) <= xk && xk < bnd(1))
      j = 1;
    else if (xk == 0.0f)
    {
      slope(k) = s_b(0);
      camber(k) = y_b(0);
      continue;
    }
    else
    {
      // The intervals are closed on the left and open on the right, so an inner boundary belongs
      // to the following span and x = 1 belongs to none; it is handled separately below.
      for (int s = 2; s <= m && j == 0; s++)
        if (bnd(s - 1) <= xk && xk < bnd(s)) j = s;
      if (j == 0)
      {
        if (xk == 1.0f)
        {
          slope(k) = s_b(m);
          camber(k) = y_b(m);
        }
        continue;
      }
    }
    // A point on the span's start boundary is its start: the boundary is held in single
    // precision, so the span's own start may lie a rounding step beyond it, where the
    // inversion would find no parameter.
    if (xk == bnd(j - 1))
    {
      slope(k) = s_b(j - 1);
      camber(k) = y_b(j - 1);
      continue;
    }
    const ConstDoubles Xj = ConstDoubles(Xd).from(j), Kj = ConstDoubles(Kd).from(j);
    const double t = cubic_invert_x(Xj, xk);
    slope(k) = static_cast<float>(curvature_slope_integral(Kj, Xj, s_b(j - 1), t));
    camber(k) = static_cast<float>(curvature_camber_integral(Kj, Xj, s_b(j - 1), y_b(j - 1), t));
  }
}

void thickness_from_curves(Reals thk, ConstReals x, int npts, ConstDoubles Xt, ConstDoubles Yt, ConstDoubles Xb,
                           ConstDoubles Yb)
{
  const std::vector<double> xd = widened(x, npts);
  std::vector<double> top(xd.size(), 0.0), bot(xd.size(), 0.0);
  // The count 11 is fixed, so each of the four curve views must hold at least 11 values. A top
  // value of 0.06 and a bottom value of -0.04 give a half thickness of 0.05.
  bspline_y_at_x2(top, xd, npts, Xt, Yt, 11, 4);
  bspline_y_at_x2(bot, xd, npts, Xb, Yb, 11, 4);
  for (int k = 1; k <= npts; k++)
    thk(k) = static_cast<float>((top[static_cast<std::size_t>(k - 1)] - bot[static_cast<std::size_t>(k - 1)]) / 2.0);
}

CamberThicknessPoints build_camber_thickness(const CamberThicknessInput& in, float x0, int steps)
{
  const int n = steps + 1;
  const std::size_t size = static_cast<std::size_t>(n > 0 ? n : 0);
  CamberThicknessPoints p;
  // Zero is the value left wherever a step below does not write: slope and camber for another
  // camber mode or for points outside [0, 1], and the multiplier when its curve is off.
  for (std::vector<float>* v : {&p.x, &p.camber, &p.slope, &p.multiplier, &p.thickness, &p.upper_x, &p.upper_y,
                                &p.lower_x, &p.lower_y})
    v->assign(size, 0.0f);
  // Each point is the previous one plus the step, summed in single precision, so rounding
  // accumulates and the points are not exactly x0 + k 1e-6. Steps of 3 gives four points.
  for (int k = 0; k < n; k++) p.x[static_cast<std::size_t>(k)] = k == 0 ? x0 : p.x[static_cast<std::size_t>(k - 1)] + 1e-6f;

  if (in.camber_mode == 0)
    for (std::size_t k = 0; k < size; k++)
      sect1_camber(p.x[k], p.camber[k], p.slope[k], in.slope_le, in.slope_te, in.len_le, in.len_te);
  else if (in.camber_mode == 1)
    camber_from_curvature(in.curv_X, in.curv_K, n, in.n_curv, p.x, p.slope, p.camber, in.bnd, in.s_b, in.y_b);

  // The multipliers must be ready before the thickness, as both branches below read them.
  if (in.multipliers)
  {
    const std::vector<double> xd = widened(p.x, n);
    std::vector<double> y(size, 0.0);
    bspline_y_at_x2(y, xd, n, in.mult_X, in.mult_Y, in.n_mult, 4);
    for (std::size_t k = 0; k < size; k++) p.multiplier[k] = static_cast<float>(y[k]);
  }

  if (in.thickness_curves)
  {
    thickness_from_curves(p.thickness, p.x, n, in.top_u, in.top_v, in.bot_u, in.bot_v);
    // The multiplier is a relative change: 0.1 raises 0.05 to 0.055, and 0 leaves the curve's
    // thickness as it is.
    for (std::size_t k = 0; k < size; k++) p.thickness[k] *= 1.0f + p.multiplier[k];
  }
  else
  {
    // Declared outside the loop so that they persist from one point to the next; the points are
    // therefore visited in order, starting with k = 1.
    float past_max = 0, u_short = 0;
    int i_short = 0, state = 0, i_long = 0;
    for (int k = 1; k <= n; k++)
    {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      thickness_distribution(k, p.x[i], p.thickness[i], in.lethk, in.tethk, in.tmax, in.umax, in.le_ratio,
                             in.te_ratio, p.multiplier[i], past_max, u_short, i_short, state, i_long);
    }
  }

  for (std::size_t k = 0; k < size; k++)
  {
    // The surfaces lie at distance t on either side along the normal to the camber line. A slope
    // of 0.75 has sine 0.6 and cosine 0.8, so t = 0.05 moves the upper point by (-0.03, 0.04) and
    // the lower one by (0.03, -0.04).
    const float theta = std::atan(p.slope[k]), t = p.thickness[k];
    p.upper_x[k] = p.x[k] - t * std::sin(theta);
    p.upper_y[k] = p.camber[k] + t * std::cos(theta);
    p.lower_x[k] = p.x[k] + t * std::sin(theta);
    p.lower_y[k] = p.camber[k] - t * std::cos(theta);
  }
  return p;
}

} // namespace vanex
