// The reference checks of the measures (see MeasuresCampaign.h).
#include "MeasuresCampaign.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/Error.h"
#include "rq/base/Frame.h"
#include "rq/base/Integration1D.h"
#include "rq/base/Interval.h"
#include "rq/base/PolynomialSystem.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/Line.h"

namespace MeasuresCampaign
{
namespace
{

// Seventeen significant digits are enough for a double to read back to the same value, so a
// printed root can be pasted into a test unchanged. An empty list prints as "{}".
std::string Numbers(std::vector<double> const& values)
{
  std::ostringstream text;
  text << std::setprecision(17) << "{";
  for (std::size_t i = 0; i < values.size(); i++)
    text << (i ? ", " : "") << values[i];
  text << "}";
  return text.str();
}

// Keeps the campaign's running maximum. A NaN must be caught first: std::max(worst, NaN) would
// return the old worst and the bad case would leave no trace, so a ratio that isn't finite is
// recorded as HUGE_VAL.
void Note(Outcome& outcome, double ratio)
{
  if (std::isfinite(ratio))
    outcome.worst = std::max(outcome.worst, ratio);
  else
    outcome.worst = HUGE_VAL;
}

// Polynomial roots ------------------------------------------------------------------

// The power-basis coefficients of k times the product of (x - r) and of the quadratic
// factors (x - p)^2 + q^2.
std::vector<double> Product(double k, std::vector<double> const& roots, std::vector<std::pair<double, double>> const& pairs)
{
  // Coefficients run from the constant term upwards: c[i] belongs to x^i. With k = 2 and the root
  // 0.5 this gives {-1, 2}; a pair (1, 1) then multiplies by {2, -2, 1} and gives {-2, 6, -5, 2}.
  std::vector<double> c = {k};
  auto times = [&c](std::vector<double> const& factor) {
    // The product needs its own buffer, since each c[i] feeds several places of the result and
    // must stay unchanged until the loops end.
    std::vector<double> next(c.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < c.size(); i++)
      for (std::size_t j = 0; j < factor.size(); j++)
        next[i + j] += c[i] * factor[j];
    c = next;
  };
  for (double r : roots)
    times({-r, 1.0});
  for (auto const& [p, q] : pairs)
    times({p * p + q * q, -2.0 * p, 1.0});
  return c;
}

struct RootCase
{
  double k = 1.0;
  std::vector<double> roots; // with repeats for multiple roots
  std::vector<std::pair<double, double>> pairs;
};

RootCase Make_RootCase(Random& random, std::size_t index)
{
  // The case is a function of the index and the generator's state. Adding, dropping or reordering
  // a draw changes the values of every later one, and an index from an earlier failure then no
  // longer reproduces its input.
  RootCase c;
  // The sign is drawn apart from the magnitude because two of the branches below replace the
  // magnitude of k but keep its sign.
  double const sign = random() % 2 ? 1.0 : -1.0;
  c.k = sign * LogUniform(random, -3.0, 3.0);
  // Roots inside keep 0.02 from the ends of [0, 1] and roots outside keep 0.05, so whether a root
  // belongs to the interval never hangs on rounding.
  auto inside = [&random] { return Uniform(random, 0.02, 0.98); };
  auto outside = [&random] { return random() % 2 ? Uniform(random, -2.0, -0.05) : Uniform(random, 1.05, 3.0); };
  switch (index % 6)
  {
  case 0: // simple roots, some outside the interval
  {
    // About one root in four falls outside, so a case may have no root in [0, 1] at all; the
    // finder must then answer none.
    int const degree = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < degree; i++)
      c.roots.push_back(random() % 4 == 0 ? outside() : inside());
    break;
  }
  case 1: // a triple and a simple root
    c.roots = {inside(), inside()};
    // Two more copies of the second root: {0.2, 0.7} becomes {0.2, 0.7, 0.7, 0.7}. Copies are bit
    // for bit equal, which Expected_Roots relies on when it counts multiplicity with ==.
    c.roots.insert(c.roots.end(), 2, c.roots[1]);
    break;
  case 2: // multiple roots of multiplicity up to 3, degree up to 8
  {
    int degree = 0;
    int const target = 2 + static_cast<int>(random() % 7);
    while (degree < target)
    {
      // The last multiplicity is cut to land on the target exactly: with target 5, draws of 3 and
      // 3 give multiplicities 3 and 2.
      int const m = std::min(target - degree, 1 + static_cast<int>(random() % 3));
      c.roots.insert(c.roots.end(), m, inside());
      degree += m;
    }
    break;
  }
  case 3: // a tiny leading coefficient
    c.k = sign * LogUniform(random, -12.0, -5.0);
    for (int i = 0, n = 2 + static_cast<int>(random() % 3); i < n; i++)
      c.roots.push_back(inside());
    break;
  case 4: // quadratic factors without real roots besides real ones
    for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; i++)
      c.roots.push_back(inside());
    for (int i = 0, n = 1 + static_cast<int>(random() % 2); i < n; i++)
      c.pairs.push_back({Uniform(random, -0.5, 1.5), Uniform(random, 0.05, 1.0)});
    break;
  default: // a huge leading coefficient and a double root
    c.k = sign * LogUniform(random, 3.0, 8.0);
    c.roots = {inside(), inside()};
    c.roots.push_back(c.roots[0]);
    break;
  }
  return c;
}

// The distinct roots in [0, 1] with their multiplicities; false when two distinct ones lie
// too near each other for the case to say anything (the generator's roots then are one
// cluster to the tolerance).
bool Expected_Roots(RootCase const& c, std::vector<std::pair<double, int>>* expected)
{
  // Roots outside [0, 1] are dropped, the rest sorted so that equal ones become neighbours and
  // merge into one entry. {0.7, 0.2, 1.4, 0.7} gives (0.2, 1) and (0.7, 2). The list is complete
  // even when the answer is false, and Check_Roots uses it without looking at that answer.
  std::vector<double> roots;
  for (double r : c.roots)
    if (r >= 0.0 && r <= 1.0)
      roots.push_back(r);
  std::sort(roots.begin(), roots.end());
  expected->clear();
  for (double r : roots)
  {
    if (!expected->empty() && expected->back().first == r)
      expected->back().second++;
    else
      expected->push_back({r, 1});
  }
  for (std::size_t i = 1; i < expected->size(); i++)
    if ((*expected)[i].first - (*expected)[i - 1].first < 2e-3)
      return false;
  return true;
}

// The function tolerance of the finder's search over [0, 1] (of the Bezier coefficients'
// largest magnitude): 1e-6 absolute, and 1e-6 of that magnitude below unit size.
double Search_Tolerance(std::vector<double> const& power)
{
  int const degree = static_cast<int>(power.size()) - 1;
  std::vector<double> bezier(degree + 1);
  RQ::Bezier::Create_FromPolynomial(degree, 1, power.data(), bezier.data());
  double scale = 0.0;
  for (double v : bezier)
    scale = std::max(scale, std::fabs(v));
  // The smaller of the two bounds wins: a magnitude of 1000 gives 1e-6, one of 0.01 gives 1e-8.
  return std::min(1e-6, 1e-6 * scale);
}

// Whether every pair of neighbouring distinct roots in [0, 1] is told apart by a value of
// f well beyond the search's tolerance (the product evaluated factor by factor, densely
// between them), and the ends of the interval by one beyond each end root, so that the
// case has one right answer.
bool Separated(RootCase const& c, std::vector<double> const& power, std::vector<std::pair<double, int>> const& expected)
{
  double const tolerance = Search_Tolerance(power);
  // Multiplying the factors keeps the relative accuracy of f close to a root, where summing the
  // power-basis terms would cancel and leave mostly rounding.
  auto f = [&c](double x) {
    double v = c.k;
    for (double r : c.roots)
      v *= x - r;
    for (auto const& [p, q] : c.pairs)
      v *= (x - p) * (x - p) + q * q;
    return v;
  };
  auto peak = [&f](double a, double b) {
    double largest = 0.0;
    // Only the 63 interior points are sampled; the ends are mostly roots, where f is zero and says
    // nothing.
    for (int i = 1; i < 64; i++)
      largest = std::max(largest, std::fabs(f(a + (b - a) * i / 64.0)));
    return largest;
  };
  // The marks 0, the roots and 1 bound one gap more than there are roots: a single root at 0.5
  // gives [0, 0.5] and [0.5, 1]. Without roots the whole interval is the one gap, and f must still
  // rise above the tolerance somewhere in it.
  std::vector<double> marks = {0.0};
  for (auto const& root : expected)
    marks.push_back(root.first);
  marks.push_back(1.0);
  for (std::size_t i = 1; i < marks.size(); i++)
    if (!(peak(marks[i - 1], marks[i]) > 1e3 * tolerance))
      return false;
  return true;
}

std::string RootCase_Text(RootCase const& c)
{
  std::ostringstream text;
  text << std::setprecision(17) << "k " << c.k << " roots " << Numbers(c.roots) << " pairs {";
  for (std::size_t i = 0; i < c.pairs.size(); i++)
    text << (i ? ", " : "") << "{" << c.pairs[i].first << ", " << c.pairs[i].second << "}";
  return text.str() + "}";
}

} // namespace

std::string Check_Roots(double k, std::vector<double> const& rootsWanted,
                        std::vector<std::pair<double, double>> const& pairs, double* ratio)
{
  // Each expected root, in ascending order, claims the nearest answer not yet taken; answers left
  // over at the end are extra roots. The first fault ends the comparison and sets the ratio to
  // HUGE_VAL. The ratio is written on every path, so the pointer must not be null.
  RootCase c;
  c.k = k;
  c.roots = rootsWanted;
  c.pairs = pairs;
  std::vector<std::pair<double, int>> expected;
  Expected_Roots(c, &expected);
  std::vector<double> const power = Product(c.k, c.roots, c.pairs);
  int const degree = static_cast<int>(power.size()) - 1;
  // A nonzero polynomial has no more distinct roots than its degree, which sizes both arrays.
  std::vector<double> roots(degree, 0.0);
  std::vector<int> multiplicities(degree, 0);
  int count = 0;
  RQ::PolynomialSystem::Polynomial_FindRoots(power.data(), degree, RQ::Interval(0.0, 1.0), roots.data(), &count,
                                             multiplicities.data());
  // A root of multiplicity m is fixed by the function tolerance to (tol / |g(r)|)^(1/m),
  // f = (x - r)^m g; the allowance is ample beyond that.
  double const tolerance = Search_Tolerance(power);
  // An answer may serve one expected root only; otherwise a single answer between two close roots
  // could pass for both.
  std::vector<bool> used(count, false);
  std::string fault;
  double& worst = *ratio;
  worst = 0.0;
  for (auto const& [r, m] : expected)
  {
    // g is f at r with the factor (x - r)^m divided out; s != r skips all m copies, while roots
    // outside [0, 1] still count. For k = 2 and roots {0.5, 0.5, 0.25} the tolerance is 3.75e-7.
    // At 0.5, g = 0.5 and m = 2 allow about 0.0069; at 0.25, g = 0.125 and m = 1 allow about
    // 2.4e-5.
    double g = c.k;
    for (double s : c.roots)
      if (s != r)
        g *= r - s;
    for (auto const& [p, q] : c.pairs)
      g *= (r - p) * (r - p) + q * q;
    double const allowance = 1e-7 + 8.0 * std::pow(tolerance / std::fabs(g), 1.0 / m);
    int match = -1;
    double nearest = HUGE_VAL;
    for (int i = 0; i < count; i++)
      if (!used[i] && std::fabs(roots[i] - r) < nearest)
      {
        nearest = std::fabs(roots[i] - r);
        match = i;
      }
    // match stays -1 when every answer is already taken or none was found.
    if (match < 0 || nearest > allowance)
    {
      std::ostringstream text;
      text << std::setprecision(17) << "lost root " << r << " (multiplicity " << m << ")";
      fault = text.str();
      worst = HUGE_VAL;
      break;
    }
    used[match] = true;
    worst = std::max(worst, nearest / allowance);
    if (multiplicities[match] != m)
    {
      std::ostringstream text;
      text << std::setprecision(17) << "root " << r << " of multiplicity " << m << " answered with "
           << multiplicities[match];
      fault = text.str();
      worst = HUGE_VAL;
      break;
    }
  }
  // Extra roots are looked for only when every expected one was matched, as after an earlier fault
  // some answers are unclaimed merely because the loop stopped.
  if (fault.empty())
    for (int i = 0; i < count; i++)
      if (!used[i])
      {
        std::ostringstream text;
        text << std::setprecision(17) << "extra root " << roots[i];
        fault = text.str();
        worst = HUGE_VAL;
        break;
      }

  if (!fault.empty())
    fault += " (found " + Numbers(std::vector<double>(roots.begin(), roots.begin() + count)) + ")";
  return fault;
}

Outcome PolynomialRoots(varn_test::CampaignOptions const& options, std::ostream& out)
{
  Outcome outcome;
  outcome.family = "polynomial roots";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    // Seeding each case by its index makes it independent of the others: setting first to a failed
    // index and count to 1 runs that case alone.
    Random random(varn_test::CaseSeed(options.seed, index));
    RootCase const c = Make_RootCase(random, index);
    std::vector<std::pair<double, int>> expected;
    // Ambiguous cases are skipped before they are counted, so outcome.cases can be smaller than
    // options.count. Indices are not shifted by this.
    if (!Expected_Roots(c, &expected))
      continue;
    std::vector<double> const power = Product(c.k, c.roots, c.pairs);
    if (!Separated(c, power, expected))
      continue;
    outcome.cases++;
    double worst = 0.0;
    std::string const fault = Check_Roots(c.k, c.roots, c.pairs, &worst);
    Note(outcome, worst);
    if (!fault.empty())
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "polynomial roots seed " << options.seed << " case " << index << ": " << RootCase_Text(c) << ": "
          << fault << "\n";
    }
  }
  return outcome;
}

// The one-variable integrator ------------------------------------------------------------

namespace
{

// Integrate is inherited and Evaluate supplies the integrand to it. Evaluate and Exact switch on
// the same kind and have to change together. The closed forms need p > -1 for the powers and a
// nonzero w for the exponential and the sine; fields a kind doesn't use are ignored.
struct Integrand final : RQ::Integration1D
{
  int kind = 0;
  double scale = 1.0, p = 0.0, s = 0.0, w = 1.0;
  double Evaluate(double x) override
  {
    switch (kind)
    {
    case 0:
      return scale * std::pow(x, p); // x >= 0 over the ranges of this kind
    case 1:
      return scale * std::exp(w * x);
    case 2:
      // The factor stays within [1, 3], so the integral can't cancel to nearly zero and a relative
      // tolerance keeps its meaning.
      return scale * (2.0 + std::sin(w * x));
    case 3:
      return scale * std::pow(std::fabs(x - s), p);
    default:
      return x < s ? scale : 3.0 * scale;
    }
  }
  // The integral over [a, b] (all integrands have one sign: also the integral of |f|).
  double Exact(double a, double b) const
  {
    switch (kind)
    {
    case 0:
      return scale * (std::pow(b, p + 1.0) - std::pow(a, p + 1.0)) / (p + 1.0);
    case 1:
      // expm1 keeps the digits that the difference of two nearly equal exponentials would lose
      // when w (b - a) is small.
      return scale * std::exp(w * a) * std::expm1(w * (b - a)) / w;
    case 2:
      return scale * (2.0 * (b - a) - (std::cos(w * b) - std::cos(w * a)) / w);
    case 3:
    {
      auto part = [this](double d) { return std::pow(d, p + 1.0) / (p + 1.0); };
      double const left = s > a ? part(std::min(s, b) - a) - (s > b ? part(s - b) : 0.0) : 0.0;
      double const right = b > s ? part(b - std::max(s, a)) - (a > s ? part(a - s) : 0.0) : 0.0;
      return scale * (left + right);
    }
    default:
    {
      // Clamping covers a step outside the range too, where one of the two parts becomes zero.
      // Over [0, 1] with s = 0.25 the result is scale times 0.25 + 3 * 0.75 = 2.5.
      double const cut = std::clamp(s, a, b);
      return scale * ((cut - a) + 3.0 * (b - cut));
    }
    }
  }
};

} // namespace

RQ::Error Integrate_Closed(int kind, double scale, double p, double s, double w, double a, double b,
                           double tolerance, bool relative, double* result, double* exact)
{
  Integrand f;
  f.kind = kind;
  f.scale = scale;
  f.p = p;
  f.s = s;
  f.w = w;
  *exact = f.Exact(a, b);
  RQ::Interval const range(a, b);
  return f.Integrate(range, tolerance, relative, result);
}

Outcome Integration1D(varn_test::CampaignOptions const& options, std::ostream& out)
{
  Outcome outcome;
  outcome.family = "Integration1D";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    Integrand f;
    f.kind = static_cast<int>(index % 5);
    f.scale = LogUniform(random, -6.0, 6.0) * (random() % 2 ? 1.0 : -1.0);
    double const width = LogUniform(random, -4.0, 3.0);
    // The start is drawn in units of the width, at most two widths from zero, so a narrow range
    // never sits at a large offset that would swallow its digits.
    double a = Uniform(random, -2.0, 2.0) * width, b = a + width;
    switch (f.kind)
    {
    case 0: // powers, integrable singularities at 0 included
      // A third of the cases take whole powers 0 to 7; the others stay above -1, below which the
      // integral from 0 would diverge.
      f.p = random() % 3 == 0 ? static_cast<double>(random() % 8) : Uniform(random, -0.95, 2.0);
      // This kind needs a >= 0, since pow of a negative base with a fractional exponent is NaN.
      // Half of the ranges start right at 0, where a negative power is infinite.
      a = random() % 2 ? 0.0 : Uniform(random, 0.0, 1.0) * width;
      b = a + width;
      break;
    case 1:
      // Dividing by the width bounds w (b - a) to [-10, 10] at every scale, so the exponential
      // neither overflows nor flattens out on wide or narrow ranges.
      f.w = Uniform(random, -10.0, 10.0) / width;
      // Exact divides by w.
      if (f.w == 0.0)
        f.w = 1.0;
      break;
    case 2:
      f.w = Uniform(random, 0.1, 60.0) / width;
      break;
    case 3: // kinks and singularities inside or at an end
      f.p = Uniform(random, -0.9, 1.5);
      // s lies in the range, and in a third of the cases exactly at its lower end.
      f.s = random() % 3 == 0 ? a : a + Uniform(random, 0.0, 1.0) * width;
      break;
    default:
      f.s = a + Uniform(random, 0.0, 1.0) * width;
      break;
    }
    bool const relative = random() % 2 == 0;
    // An absolute tolerance is scaled by the exact integral so that both modes are equally
    // demanding. For an integral of 500 and a draw of 1e-6 the relative mode passes 1e-6 and the
    // absolute one 5e-4, and either way the error allowed is 5e-4 plus 5e-11 for rounding.
    double const tolerance = LogUniform(random, -12.0, -3.0) * (relative ? 1.0 : std::fabs(f.Exact(a, b)));
    double result = 0.0;
    RQ::Interval const range(a, b);
    RQ::Error const code = f.Integrate(range, tolerance, relative, &result);
    outcome.cases++;
    double const exact = f.Exact(a, b), magnitude = std::fabs(exact);
    double const allowed = (relative ? tolerance * magnitude : tolerance) + 1e-13 * magnitude;
    double const error = std::fabs(result - exact);
    if (code != RQ::Error::No_errors)
    {
      // A refusal is never wrong.
      outcome.refused++;
      if (error <= allowed)
        outcome.refusedWithin++;
      continue;
    }
    // Reached only with status 0, so refused cases don't enter the worst ratio.
    Note(outcome, error / allowed);
    if (error > allowed)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << std::setprecision(17) << "Integration1D seed " << options.seed << " case " << index << ": kind " << f.kind
          << " scale " << f.scale << " p " << f.p << " s " << f.s << " w " << f.w << " range [" << a << ", " << b
          << "] tolerance " << tolerance << (relative ? " relative" : " absolute") << ": " << result << " against "
          << exact << " with status 0 (" << error / allowed << " times the allowance)\n";
    }
  }
  return outcome;
}

// Curve lengths ----------------------------------------------------------------------------

namespace
{

// The length of a speed function over [a, b] by composite 10-point Gauss-Legendre on
// `panels` equal panels.
template<class Speed>
double Dense_Length(Speed const& speed, double a, double b, int panels)
{
  // The rule is symmetric about the panel's midpoint, so five abscissae and weights stand for ten
  // points, each used at c - r x and c + r x.
  static double const x[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244, 0.8650633666889845,
                              0.9739065285171717};
  static double const w[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820, 0.1494513491505806,
                              0.0666713443086881};
  double sum = 0.0;
  double const h = (b - a) / panels;
  for (int i = 0; i < panels; i++)
  {
    // c is the panel's midpoint and r its half width. The five weights sum to 1, so a constant
    // speed v gives part = 2v and adds 2v r = v h, as it should.
    double const c = a + (i + 0.5) * h, r = 0.5 * h;
    double part = 0.0;
    for (int j = 0; j < 5; j++)
      part += w[j] * (speed(c - r * x[j]) + speed(c + r * x[j]));
    sum += part * r;
  }
  return sum;
}

RQ::Frame Random_Frame(Random& random, double size)
{
  RQ::Vector3D const origin(Uniform(random, -1, 1) * size, Uniform(random, -1, 1) * size, Uniform(random, -1, 1) * size);
  // The last component lies between 1 and 3, so the axis can't be the zero vector.
  RQ::Vector3D const z(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1) + 2.0);
  bool ok = false;
  return RQ::Frame(origin, z, &ok);
}

} // namespace

double Ellipse_Length(double major, double minor, double low, double high)
{
  // Angles are in degrees, so the speed per degree carries the factor pi / 180. A unit circle from
  // 0 to 90 gives pi / 2.
  double const degree = M_PI / 180.0;
  // On a thin ellipse the speed dips sharply to the minor radius near the ends of the major axis,
  // hence five times the panels below a ratio of 0.1. The test assumes that major is the larger
  // radius.
  return Dense_Length(
    [&](double t) { return degree * std::hypot(major * std::sin(degree * t), minor * std::cos(degree * t)); }, low,
    high, minor < 0.1 * major ? 20000 : 4000);
}

Outcome CurveLengths(varn_test::CampaignOptions const& options, std::ostream& out)
{
  RQ::BSplineServices::Install();
  Outcome outcome;
  outcome.family = "curve lengths";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    double const size = LogUniform(random, -3.0, 3.0);
    // The tolerance of a length is absolute: drawn relative to the curve's size.
    double const tolerance = LogUniform(random, -12.0, -4.0) * size;
    int const kind = static_cast<int>(index % 3);
    RQ::Curve* curve = nullptr;
    RQ::Interval range;
    double exact = 0.0;
    std::ostringstream input;
    input << std::setprecision(17);
    if (kind == 0) // a line
    {
      RQ::Vector3D const p(Uniform(random, -1, 1) * size, 0.3 * size, 0.0);
      RQ::Vector3D d(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
      double const a = Uniform(random, -2, 2) * size, b = a + Uniform(random, 0.01, 3.0) * size;
      RQ::Line* line = nullptr;
      RQ::Line::Create(p, d, RQ::Interval(a, b), &line);
      curve = line;
      range = RQ::Interval(a, b);
      // The reference counts the direction's magnitude as the speed: a span of 4 along (0.3, 0.4,
      // 0) has length 2.
      exact = (b - a) * d.Magnitude();
      input << "line point " << p.X() << " " << p.Y() << " direction " << d.X() << " " << d.Y() << " " << d.Z();
    }
    else // an ellipse (kind 1) or a circle (kind 2) over an arc, past one period too
    {
      double const major = size, minor = kind == 2 ? size : size * LogUniform(random, -2.0, 0.0);
      RQ::Frame const frame = Random_Frame(random, size);
      RQ::Ellipse* ellipse = nullptr;
      RQ::Ellipse::Create(frame, major, minor, &ellipse);
      double const start = Uniform(random, -360.0, 360.0), arc = Uniform(random, 1.0, 360.0);
      // In a third of the cases the range is shifted against the limits and may leave them; the
      // reference length covers the whole range regardless. With start 10, arc 200, a shift of 50
      // and a factor of 0.8 the range is [60, 220] against limits [10, 210].
      double const low = start + (random() % 3 == 0 ? Uniform(random, -100.0, 100.0) : 0.0);
      double const high = low + Uniform(random, 0.5, 1.0) * arc;
      bool relimit = random() % 2 == 0;
      if (relimit)
        ellipse->Relimit(RQ::Interval(start, start + arc));
      curve = ellipse;
      range = RQ::Interval(low, high);
      exact = Ellipse_Length(major, minor, low, high);
      input << "ellipse radii " << major << " " << minor << (relimit ? " limits [" : " limits [0, 360] (")
            << start << ", " << start + arc << (relimit ? "]" : ")");
    }
    input << " range [" << range.Min() << ", " << range.Max() << "] tolerance " << tolerance;
    double length = 0.0;
    RQ::Error const code = curve->Compute_Length(&range, tolerance, &length);
    // The curve is released before the verdict because a refusal leaves the iteration early
    // through continue.
    curve->Delete();
    outcome.cases++;
    // The rounding of the coordinates (the curve lies up to its size from the origin).
    double const allowed = tolerance + 1e-13 * (std::fabs(exact) + size);
    double const error = std::fabs(length - exact);
    if (code != RQ::Error::No_errors)
    {
      outcome.refused++;
      if (error <= allowed)
        outcome.refusedWithin++;
      continue;
    }
    Note(outcome, error / allowed);
    if (error > allowed)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << std::setprecision(17) << "curve lengths seed " << options.seed << " case " << index << ": "
          << input.str() << ": " << length << " against " << exact << " with status 0\n";
    }
  }
  return outcome;
}

} // namespace MeasuresCampaign
