// airfoil_tables: writes the two built-in 199-point airfoil tables of the blade
// generator (vanex/AirfoilTables.cpp), an S809 section cut at x = 0.995 and a Clark Y
// section with a horizontal chord, as smooth approximations built to the tables' layout
// and fixed points (see README.md).
//
//   airfoil_tables emit <out.cpp>   checks both tables and writes the source file
//   airfoil_tables check            checks both tables and prints their shape figures
//
// Standard C++17 only; long double throughout, values rounded to the tables' decimals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

using Real = long double;
const Real pi = 3.14159265358979323846264338327950288L;
constexpr int half = 100;   // points per surface, the leading edge included
constexpr int points = 199; // 2 * half - 1

// A table value: the decimal text the source holds and the value it stands for.
struct Value
{
  std::string text;
  Real v;
};

Value rounded(Real v, int decimals)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, v);
  std::string text = buffer;
  if (text == "-0." + std::string(static_cast<std::size_t>(decimals), '0'))
    text.erase(0, 1);
  return Value{text, std::strtold(text.c_str(), nullptr)};
}

[[noreturn]] void fail(const std::string& what)
{
  std::cerr << "airfoil_tables: " << what << "\n";
  std::exit(1);
}

void require(bool ok, const std::string& what)
{
  if (!ok)
    fail("check failed: " + what);
}

// A surface y(x) on [0, L]: the straight line from (0, yle) to (L, yte) plus
// sign * sqrt(xi) (1 - xi) * sum A_i B_i(xi), xi = x / L, B_i the Bernstein polynomials of
// degree A.size() - 1. Round nose, closed trailing edge.
struct ClassShape
{
  Real L, yle, yte, sign;
  std::vector<Real> A;

  Real mode(std::size_t i, Real x) const
  {
    Real xi = x / L;
    std::size_t n = A.size() - 1;
    Real binom = 1;
    for (std::size_t k = 1; k <= i; k++)
      binom = binom * static_cast<Real>(n - k + 1) / static_cast<Real>(k);
    return sign * std::sqrt(xi) * (1 - xi) * binom * std::pow(xi, static_cast<Real>(i)) *
           std::pow(1 - xi, static_cast<Real>(n - i));
  }
  Real mode_slope(std::size_t i, Real x) const
  {
    Real h = 1e-7L * L;
    return (mode(i, x + h) - mode(i, x - h)) / (2 * h);
  }
  Real y(Real x) const
  {
    Real r = yle + (yte - yle) * x / L;
    for (std::size_t i = 0; i < A.size(); i++)
      r += A[i] * mode(i, x);
    return r;
  }
  Real slope(Real x) const
  {
    Real h = 1e-7L * L;
    return (y(x + h) - y(x - h)) / (2 * h);
  }

  // Moves coefficients i and j so that the surface has the value target with zero slope
  // at x.
  void put_extremum(std::size_t i, std::size_t j, Real x, Real target)
  {
    Real a11 = mode(i, x), a12 = mode(j, x), a21 = mode_slope(i, x), a22 = mode_slope(j, x);
    Real r1 = target - y(x), r2 = -slope(x);
    Real det = a11 * a22 - a12 * a21;
    A[i] += (r1 * a22 - a12 * r2) / det;
    A[j] += (a11 * r2 - a21 * r1) / det;
  }
};

struct Table
{
  const char* name;
  int xdecimals, ydecimals;
  std::vector<Value> x, y; // points 1..199 at [0..198]
};

// Stations from the leading edge (k = 0) to the trailing edge (k = 99).
using Stations = std::vector<Real>;

// S809: x = L (a s + b sin(pi s / 2) + c (1 - cos(pi s)) / 2), s = k / 99, with a and b
// such that x(2) = 0.02 and x(98) = 0.992.
Stations s809_stations()
{
  const Real L = 0.995L;
  auto f = [](Real s) { return std::vector<Real>{s, std::sin(pi * s / 2), (1 - std::cos(pi * s)) / 2}; };
  std::vector<Real> p = f(2.0L / 99), q = f(98.0L / 99);
  // Equations in a and b with c = 1 - a - b.
  Real e11 = p[0] - p[2], e12 = p[1] - p[2], r1 = 0.02L / L - p[2];
  Real e21 = q[0] - q[2], e22 = q[1] - q[2], r2 = 0.992L / L - q[2];
  Real det = e11 * e22 - e12 * e21;
  Real a = (r1 * e22 - e12 * r2) / det, b = (e11 * r2 - e21 * r1) / det, c = 1 - a - b;
  require(a > 0 && b > 0 && c > 0, "S809 station weights positive");
  Stations x(half);
  for (int k = 0; k < half; k++)
  {
    std::vector<Real> w = f(static_cast<Real>(k) / 99);
    x[static_cast<std::size_t>(k)] = L * (a * w[0] + b * w[1] + c * w[2]);
  }
  return x;
}

// Clark Y: cosine stations x = L (1 - cos(pi w)) / 2 with w = s + beta s (1 - s), beta
// chosen so that the station next to the trailing edge lies at xnext.
Stations clark_stations(Real L, Real xnext, int decimals)
{
  auto at = [L](Real beta, Real s) {
    Real w = s + beta * s * (1 - s);
    return L * (1 - std::cos(pi * w)) / 2;
  };
  Real lo = 0, hi = 0.9L;
  for (int it = 0; it < 200; it++)
  {
    Real mid = (lo + hi) / 2;
    (at(mid, 98.0L / 99) < xnext ? lo : hi) = mid;
  }
  require(rounded(at(lo, 98.0L / 99), decimals).v == rounded(xnext, decimals).v, "Clark station next to the TE");
  Stations x(half);
  for (int k = 0; k < half; k++)
    x[static_cast<std::size_t>(k)] = at(lo, static_cast<Real>(k) / 99);
  return x;
}

std::vector<Value> round_all(const Stations& s, int decimals)
{
  std::vector<Value> r;
  for (Real v : s)
    r.push_back(rounded(v, decimals));
  return r;
}

// The station of a surface nearest to x.
std::size_t nearest(const std::vector<Value>& stations, Real x)
{
  std::size_t best = 0;
  for (std::size_t k = 1; k < stations.size(); k++)
    if (std::fabs(stations[k].v - x) < std::fabs(stations[best].v - x))
      best = k;
  return best;
}

// Lays out upper (from the TE to the LE) and lower (LE to TE) surfaces as the table's
// 199 points; the LE and TE points are shared.
template<class Upper, class Lower>
void lay_out(Table& t, const std::vector<Value>& xu, const std::vector<Value>& xl, const Upper& yu, const Lower& yl)
{
  t.x.assign(points, Value{});
  t.y.assign(points, Value{});
  for (int k = 0; k < half; k++)
  {
    std::size_t ku = static_cast<std::size_t>(k);
    t.x[static_cast<std::size_t>(half - 1 - k)] = xu[ku];
    t.y[static_cast<std::size_t>(half - 1 - k)] = rounded(yu(xu[ku].v), t.ydecimals);
    if (k > 0)
    {
      t.x[static_cast<std::size_t>(half - 1 + k)] = xl[ku];
      t.y[static_cast<std::size_t>(half - 1 + k)] = rounded(yl(xl[ku].v), t.ydecimals);
    }
  }
}

Table s809m_table()
{
  Table t{"s809m", 5, 5, {}, {}};
  std::vector<Value> x = round_all(s809_stations(), t.xdecimals);
  x[0] = rounded(0, 5);
  x[2] = rounded(0.02L, 5);
  x[98] = rounded(0.992L, 5);
  x[99] = rounded(0.995L, 5);
  const Real L = 0.995L, yle = rounded(-0.00002L, 5).v, yte = rounded(0.00618L, 5).v;
  ClassShape upper{L, yle, yte, 1, {0.140L, 0.165L, 0.190L, 0.175L, 0.140L, 0.120L}};
  ClassShape lower{L, yle, yte, -1, {0.140L, 0.170L, 0.240L, 0.160L, -0.020L, -0.030L}};
  upper.put_extremum(2, 3, x[nearest(x, 0.40L)].v, 0.10183L);
  lower.put_extremum(2, 3, x[nearest(x, 0.36L)].v, -0.10815L);
  lay_out(t, x, x, [&](Real v) { return upper.y(v); }, [&](Real v) { return lower.y(v); });
  return t;
}

Table clark_table()
{
  Table t{"clark", 5, 6, {}, {}};
  const Real L = 0.98552L, yle = 0.00047L, yte = 0.001743L;
  std::vector<Value> xu = round_all(clark_stations(L, 0.98538L, 5), 5);
  std::vector<Value> xl = round_all(clark_stations(L, 0.98533L, 5), 5);
  xu[0] = xl[0] = rounded(0, 5);
  xu[99] = xl[99] = rounded(L, 5);

  // Base coefficients: a least-squares fit of the classic Clark Y upper surface brought
  // to a horizontal chord; the crest is then put on the station nearest x = 0.34.
  ClassShape upper{L, yle, yte, 1, {0.1729L, 0.3402L, 0.0892L, 0.4203L, 0.1149L, 0.3504L}};
  upper.put_extremum(2, 3, xu[nearest(xu, 0.34L)].v, 0.093169L);

  // Lower surface: a nose curve down to the minimum and up to the flat part, the flat
  // part rising with slope 0.035 from x1 to x2, and a parabola up to the trailing edge.
  const Real x1 = 0.33L, x2 = 0.91L, rise = 0.035L, y1 = -0.0225L;
  const Real xm = xl[nearest(xl, 0.15L)].v, ymin = -0.028374L;
  // Nose: y = yle - a sqrt(x) + b x + c x^2 + d x^3 with y(x1) = y1, y'(x1) = rise,
  // y(xm) = ymin, y'(xm) = 0.
  Real m[4][5] = {
    {-std::sqrt(x1), x1, x1 * x1, x1 * x1 * x1, y1 - yle},
    {-0.5L / std::sqrt(x1), 1, 2 * x1, 3 * x1 * x1, rise},
    {-std::sqrt(xm), xm, xm * xm, xm * xm * xm, ymin - yle},
    {-0.5L / std::sqrt(xm), 1, 2 * xm, 3 * xm * xm, 0},
  };
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++)
      if (r != c)
      {
        Real f = m[r][c] / m[c][c];
        for (int k = 0; k < 5; k++)
          m[r][k] -= f * m[c][k];
      }
  const Real a = m[0][4] / m[0][0], b = m[1][4] / m[1][1], c = m[2][4] / m[2][2], d = m[3][4] / m[3][3];
  require(a > 0, "Clark lower nose coefficient positive");
  const Real y2 = y1 + rise * (x2 - x1);
  const Real kappa = (yte - y2 - rise * (L - x2)) / ((L - x2) * (L - x2));
  auto lower = [=](Real x) {
    if (x < x1)
      return yle - a * std::sqrt(x) + b * x + c * x * x + d * x * x * x;
    if (x <= x2)
      return y1 + rise * (x - x1);
    return y2 + rise * (x - x2) + kappa * (x - x2) * (x - x2);
  };
  lay_out(t, xu, xl, [&](Real v) { return upper.y(v); }, lower);
  return t;
}

Real largest(const Table& t)
{
  Real r = t.y[0].v;
  for (const Value& v : t.y)
    r = std::max(r, v.v);
  return r;
}

Real smallest(const Table& t)
{
  Real r = t.y[0].v;
  for (const Value& v : t.y)
    r = std::min(r, v.v);
  return r;
}

// The checks both tables pass: layout, fixed points and a sane outline.
void check_common(const Table& t, Real x1, Real y1, Real y100, Real ymax, Real ymin)
{
  std::string n = t.name;
  require(t.x.size() == points && t.y.size() == points, n + " has 199 points");
  require(t.x[0].v == x1 && t.y[0].v == y1, n + " point 1");
  require(t.x[198].text == t.x[0].text && t.y[198].text == t.y[0].text, n + " point 199 repeats point 1");
  require(t.x[99].v == 0 && t.y[99].v == y100, n + " point 100");
  require(largest(t) == ymax, n + " largest y");
  require(smallest(t) == ymin, n + " smallest y");
  for (int k = 0; k < half - 1; k++)
  {
    require(t.x[static_cast<std::size_t>(k)].v > t.x[static_cast<std::size_t>(k + 1)].v, n + " upper x decreasing");
    require(t.x[static_cast<std::size_t>(half - 1 + k)].v < t.x[static_cast<std::size_t>(half + k)].v,
            n + " lower x increasing");
  }
  // The upper surface lies above the lower one between the ends.
  for (int k = 1; k < half - 1; k++)
  {
    Real xu = t.x[static_cast<std::size_t>(half - 1 - k)].v, yu = t.y[static_cast<std::size_t>(half - 1 - k)].v;
    for (int j = 1; j < half - 1; j++)
    {
      Real xa = t.x[static_cast<std::size_t>(half - 1 + j)].v, xb = t.x[static_cast<std::size_t>(half + j)].v;
      if (xa <= xu && xu <= xb)
      {
        Real ya = t.y[static_cast<std::size_t>(half - 1 + j)].v, yb = t.y[static_cast<std::size_t>(half + j)].v;
        require(yu > ya + (yb - ya) * (xu - xa) / (xb - xa), n + " upper above lower");
      }
    }
  }
}

void check_s809m(const Table& t)
{
  check_common(t, 0.995L, 0.00618L, -0.00002L, 0.10183L, -0.10815L);
  require(t.x[1].v == 0.992L && t.x[97].v == 0.02L, "s809m points 2 and 98");
  for (int k = 1; k < half; k++)
    require(t.x[static_cast<std::size_t>(half - 1 - k)].text == t.x[static_cast<std::size_t>(half - 1 + k)].text,
            "s809m stations symmetric about point 100");
}

void check_clark(const Table& t)
{
  check_common(t, 0.98552L, 0.001743L, 0.00047L, 0.093169L, -0.028374L);
  require(t.x[1].v == 0.98538L && t.x[197].v == 0.98533L, "clark points 2 and 198");
  int flat = 0;
  for (int k = half - 1; k < points - 1; k++)
  {
    const Value &xa = t.x[static_cast<std::size_t>(k)], &xb = t.x[static_cast<std::size_t>(k + 1)];
    if (xa.v < 0.33L || xb.v > 0.91L)
      continue;
    Real s = (t.y[static_cast<std::size_t>(k + 1)].v - t.y[static_cast<std::size_t>(k)].v) / (xb.v - xa.v);
    require(std::fabs(s - 0.035L) < 2e-4L, "clark lower slope 0.035 on [0.33, 0.91]");
    flat++;
  }
  require(flat > 20, "clark flat part has stations");
}

void figures(const Table& t)
{
  Real tmax = 0, at = 0;
  for (int k = 1; k < half - 1; k++)
  {
    Real th = t.y[static_cast<std::size_t>(half - 1 - k)].v - t.y[static_cast<std::size_t>(half - 1 + k)].v;
    if (th > tmax)
    {
      tmax = th;
      at = t.x[static_cast<std::size_t>(half - 1 + k)].v;
    }
  }
  std::printf("%s: largest y %.6Lf, smallest y %.6Lf, thickness %.4Lf near x = %.3Lf\n", t.name, largest(t),
              smallest(t), tmax, at);
}

void emit_array(std::ofstream& out, const char* name, const std::vector<Value>& values)
{
  out << "const float " << name << "[points] = {\n";
  for (std::size_t k = 0; k < values.size(); k++)
    out << (k % 8 == 0 ? "  " : " ") << values[k].text << "f," << (k % 8 == 7 || k + 1 == values.size() ? "\n" : "");
  out << "};\n";
}

void emit(const std::string& file, const Table& s809m, const Table& clark)
{
  std::ofstream out(file);
  if (!out)
    fail("cannot write " + file);
  out << "// The built-in 199-point airfoil tables: an S809 section (21 % thick, cut at x = 0.995) and a\n"
         "// Clark Y section with a horizontal chord, as smooth approximations of the published\n"
         "// sections. Written by tools/airfoil_tables (see its README.md); do not edit by hand.\n"
         "#include \"vanex/AirfoilTables.h\"\n\n"
         "namespace vanex\n{\nnamespace airfoil_tables\n{\n\n";
  emit_array(out, "s809m_x", s809m.x);
  out << "\n";
  emit_array(out, "s809m_y", s809m.y);
  out << "\n";
  emit_array(out, "clark_x", clark.x);
  out << "\n";
  emit_array(out, "clark_y", clark.y);
  out << "\n} // namespace airfoil_tables\n} // namespace vanex\n";
}

} // namespace

int main(int argc, char** argv)
{
  std::string command = argc > 1 ? argv[1] : "";
  if (!(command == "check" && argc == 2) && !(command == "emit" && argc == 3))
  {
    std::cerr << "usage: airfoil_tables check | airfoil_tables emit <out.cpp>\n";
    return 1;
  }
  Table s809m = s809m_table();
  Table clark = clark_table();
  check_s809m(s809m);
  check_clark(clark);
  if (command == "check")
  {
    figures(s809m);
    figures(clark);
    return 0;
  }
  emit(argv[2], s809m, clark);
  return 0;
}
