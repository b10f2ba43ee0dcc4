// gauss29: writes vanex/GaussRule29.cpp, the 29-point Gauss-Legendre rule on [-1, 1]
// that the blade generator's B-spline breakpoints integrate arc length with, rounded
// to single precision (see README.md).
//
//   gauss29 emit <out.cpp>   computes and checks the rule and writes the source file
//   gauss29 check            computes and checks the rule and prints it
//
// C++17 with GNU extensions: the nodes are found in __float128 (libquadmath) and each
// value is rounded once, from that precision, to the nearest float.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <quadmath.h>

namespace
{

using Real = __float128;
constexpr int points = 29;

[[noreturn]] void fail(const std::string& what)
{
  std::cerr << "gauss29: " << what << "\n";
  std::exit(1);
}

// P_n(x) and P_n'(x) by the three-term recurrence.
void legendre(int n, Real x, Real& p, Real& dp)
{
  Real p0 = 1, p1 = x;
  for (int k = 2; k <= n; k++)
  {
    Real p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
    p0 = p1;
    p1 = p2;
  }
  p = p1;
  dp = n * (x * p1 - p0) / (x * x - 1);
}

struct Rule
{
  std::vector<Real> x, w;
};

// Nodes ascending from near -1 to near 1; Newton from the Chebyshev-like first guesses.
Rule compute()
{
  Rule r;
  for (int i = points; i >= 1; i--)
  {
    Real x = cosq(M_PIq * (i - 0.25Q) / (points + 0.5Q));
    Real p = 0, dp = 1;
    for (int step = 0; step < 100; step++)
    {
      legendre(points, x, p, dp);
      Real dx = p / dp;
      x -= dx;
      if (fabsq(dx) < 1e-33Q)
        break;
    }
    legendre(points, x, p, dp);
    r.x.push_back(x);
    r.w.push_back(2 / ((1 - x * x) * dp * dp));
  }
  r.x[points / 2] = 0; // the middle node of an odd rule is exactly 0
  return r;
}

// The rule integrates every polynomial up to degree 2n - 1 exactly.
void check(const Rule& r)
{
  for (int i = 1; i < points; i++)
    if (!(r.x[static_cast<std::size_t>(i)] > r.x[static_cast<std::size_t>(i - 1)]))
      fail("nodes not ascending");
  for (int i = 0; i < points; i++)
    if (fabsq(r.x[static_cast<std::size_t>(i)] + r.x[static_cast<std::size_t>(points - 1 - i)]) > 1e-30Q ||
        fabsq(r.w[static_cast<std::size_t>(i)] - r.w[static_cast<std::size_t>(points - 1 - i)]) > 1e-30Q)
      fail("rule not symmetric");
  for (int k = 0; k <= 2 * points - 1; k++)
  {
    Real sum = 0;
    for (int i = 0; i < points; i++)
      sum += r.w[static_cast<std::size_t>(i)] * powq(r.x[static_cast<std::size_t>(i)], k);
    Real exact = (k % 2 == 1) ? 0 : Real(2) / (k + 1);
    if (fabsq(sum - exact) > 1e-30Q)
      fail("moment " + std::to_string(k) + " not integrated exactly");
  }
}

// The shortest decimal text that reads back as the float nearest to v.
std::string single_text(Real v)
{
  float f = static_cast<float>(v);
  char buffer[64];
  for (int digits = 1; digits <= 9; digits++)
  {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buffer, nullptr) == f)
      break;
  }
  return buffer;
}

std::string abscissa_text(const Rule& r, int i)
{
  // The middle abscissa is held as 2e-16 rather than 0.
  return i == points / 2 ? std::string("2e-16") : single_text(r.x[static_cast<std::size_t>(i)]);
}

void emit(const Rule& r, const char* path)
{
  std::ofstream out(path);
  if (!out)
    fail(std::string("cannot write ") + path);
  out << "// The 29-point Gauss-Legendre rule on [-1, 1], abscissas ascending, each value the\n"
         "// nearest single-precision number; the middle abscissa is held as 2e-16. Written by\n"
         "// tools/gauss29 (see its README.md); do not edit by hand.\n"
         "#include \"vanex/GaussRule29.h\"\n\n"
         "namespace vanex\n{\nnamespace gauss29\n{\n\n";
  out << "const float abscissa[points] = {\n";
  for (int i = 0; i < points; i++)
    out << "  " << abscissa_text(r, i) << "f,\n";
  out << "};\n\nconst float weight[points] = {\n";
  for (int i = 0; i < points; i++)
    out << "  " << single_text(r.w[static_cast<std::size_t>(i)]) << "f,\n";
  out << "};\n\n} // namespace gauss29\n} // namespace vanex\n";
}

} // namespace

int main(int argc, char** argv)
{
  bool emitting = argc == 3 && std::strcmp(argv[1], "emit") == 0;
  bool checking = argc == 2 && std::strcmp(argv[1], "check") == 0;
  if (!emitting && !checking)
  {
    std::cerr << "usage: gauss29 check | gauss29 emit <out.cpp>\n";
    return 1;
  }
  Rule r = compute();
  check(r);
  if (emitting)
  {
    emit(r, argv[2]);
    return 0;
  }
  for (int i = 0; i < points; i++)
  {
    char x[64], w[64];
    quadmath_snprintf(x, sizeof x, "%+.33Qe", r.x[static_cast<std::size_t>(i)]);
    quadmath_snprintf(w, sizeof w, "%.33Qe", r.w[static_cast<std::size_t>(i)]);
    std::printf("%2d %s %s -> %s %s\n", i + 1, x, w, abscissa_text(r, i).c_str(),
                single_text(r.w[static_cast<std::size_t>(i)]).c_str());
  }
  return 0;
}
