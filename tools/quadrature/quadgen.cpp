// quadgen: computes the fully symmetric triangle and tetrahedron quadrature rules whose
// orbits are not fixed by hand, and writes the compiled-in rule tables of
// src/Quadrature. See README.md in this directory for the commands.
//
// A rule is a list of orbits; each orbit is either fixed (its decimal values are kept
// verbatim) or free (its barycentric generator and weight are unknowns). The unknowns are
// found by a Levenberg-Marquardt solve of the moment equations against an orthonormal
// (Dubiner) basis of the simplex, from random starting orbits, with restarts.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include <quadmath.h>

typedef long double R;

// ---------------------------------------------------------------------------------------
// Orbit classes

enum Shape { TRI = 2, TET = 3 };

// Triangle: 0 centroid, 1 two equal (A, A, B), 2 general (P, Q, R).
// Tetrahedron: 0 S4, 1 S31 (a, b), 2 S22 (a, b), 3 S211 (a, p, q), 4 S1111 (g0..g3).
static int nFreeParams(Shape sh, int cls)
{
  static const int tri[] = {1, 2, 3};
  static const int tet[] = {1, 2, 2, 3, 4};
  return sh == TRI ? tri[cls] : tet[cls];
}

static int orbitSize(Shape sh, int cls)
{
  static const int tri[] = {1, 3, 6};
  static const int tet[] = {1, 4, 6, 12, 24};
  return sh == TRI ? tri[cls] : tet[cls];
}

struct Orbit
{
  int cls = 0;
  bool fixed = false;
  // Values of the orbit: weight first, then the class's values
  // (triangle: C | A B | P Q R; tetrahedron: - | a b | a b | a p q | g0 g1 g2 g3).
  std::vector<R> val;
  std::vector<std::string> text; // verbatim decimals of a fixed orbit, same layout as val
};

struct RuleSpec
{
  Shape shape;
  int degree;
  std::string name;
  std::vector<Orbit> orbits;
  int pattern = 0; // storage pattern variant
};

static R sigm(R x) { return 1.0L / (1.0L + std::exp(-x)); }

// Lower bounds of the weights and barycentric coordinates of free triangle orbits, which
// keep an orbit elimination away from degenerate orbits (0 for the plain searches).
static R gFloorWeight = 0, gFloorBary = 0;

// Gives up on slow starts earlier (QUADGEN_QUICK_ABORT); changes which start succeeds.
static bool gQuickAbort = false;

// Keeps iterating while the residual decreases at all (QUADGEN_PATIENT).
static bool gPatient = false;

// Free parameters -> values (weight, then class values).
static void paramsToValues(Shape sh, int cls, const R* p, std::vector<R>& v)
{
  R w = std::exp(p[0]);
  if (sh == TRI)
  {
    w += gFloorWeight;
    const R e = gFloorBary;
    if (cls == 0) v = {w, 1.0L / 3};
    else if (cls == 1) { R A = e + (0.5L - 2 * e) * sigm(p[1]); v = {w, A, 1 - 2 * A}; }
    else
    {
      R e1 = std::exp(p[1]), e2 = std::exp(p[2]), d = 1 + e1 + e2;
      v = {w, e + (1 - 3 * e) / d, e + (1 - 3 * e) * e1 / d, e + (1 - 3 * e) * e2 / d};
    }
  }
  else
  {
    w += gFloorWeight;
    const R e = gFloorBary, f = 1 - 4 * e;
    if (cls == 0) v = {w};
    else if (cls == 1) { R a = e + ((1 - e) / 3 - e) * sigm(p[1]); v = {w, a, 1 - 3 * a}; }
    else if (cls == 2) { R a = e + (0.25L - e) * sigm(p[1]); v = {w, a, 0.5L - a}; }
    else if (cls == 3)
    {
      R e1 = std::exp(p[1]), e2 = std::exp(p[2]), d = 2 * e1 + e2 + 1;
      v = {w, e + f * e1 / d, e + f * e2 / d, e + f / d};
    }
    else
    {
      R e1 = std::exp(p[1]), e2 = std::exp(p[2]), e3 = std::exp(p[3]), d = 1 + e1 + e2 + e3;
      v = {w, e + f / d, e + f * e1 / d, e + f * e2 / d, e + f * e3 / d};
    }
  }
}

static void valuesToParams(Shape sh, int cls, const std::vector<R>& vin, R* p)
{
  // Values on the boundary (or rounded below it) are moved just inside.
  std::vector<R> v = vin;
  if (sh == TRI)
  {
    const R e = gFloorBary;
    v[0] -= gFloorWeight;
    if (cls == 1) v[1] = (v[1] - e) / (0.5L - 2 * e) * 0.5L;
    if (cls == 2) for (int k = 1; k <= 3; k++) v[k] = (v[k] - e) / (1 - 3 * e);
  }
  if (sh == TET)
  {
    const R e = gFloorBary, f = 1 - 4 * e;
    v[0] -= gFloorWeight;
    if (cls == 1) v[1] = (v[1] - e) / ((1 - e) / 3 - e) / 3;
    if (cls == 2) v[1] = (v[1] - e) / (0.25L - e) / 4;
    if (cls >= 3) for (size_t k = 1; k < v.size(); k++) v[k] = (v[k] - e) / f;
  }
  for (auto& x : v) x = std::max(x, 1e-24L);
  p[0] = std::log(v[0]);
  auto logit = [](R y) { return std::log(y / (1 - y)); };
  if (sh == TRI)
  {
    if (cls == 1) p[1] = logit(std::min(2 * v[1], 1 - 1e-18L));
    else if (cls == 2) { p[1] = std::log(v[2] / v[1]); p[2] = std::log(v[3] / v[1]); }
  }
  else
  {
    if (cls == 1) p[1] = logit(std::min(3 * v[1], 1 - 1e-18L));
    else if (cls == 2) p[1] = logit(std::min(4 * v[1], 1 - 1e-18L));
    else if (cls == 3) { p[1] = std::log(v[1] / v[3]); p[2] = std::log(v[2] / v[3]); }
    else if (cls == 4)
    {
      p[1] = std::log(v[2] / v[1]); p[2] = std::log(v[3] / v[1]); p[3] = std::log(v[4] / v[1]);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Storage order of the points of an orbit. Each point is a list of indices into the
// orbit's values (index 0 is the weight, so coordinates use 1...); -1 means 0.25 (S4).

typedef std::vector<std::vector<int>> Pattern;

static Pattern triPattern(int cls, int variant)
{
  // variant 0: orders 2; 1: orders 4,5; 2: order 3; 3: order 8; 4: orders 10..14; 5: order 30
  const int C = 1, A = 1, B = 2, P = 1, Q = 2, Rr = 3;
  if (cls == 0) return {{C, C}};
  if (cls == 1)
  {
    if (variant == 1 || variant == 3) return {{A, A}, {A, B}, {B, A}};
    if (variant == 5) return {{B, A}, {A, A}, {A, B}};
    return {{A, B}, {B, A}, {A, A}};
  }
  if (variant == 2) return {{Q, Rr}, {Rr, P}, {P, Q}, {Q, P}, {Rr, Q}, {P, Rr}};
  if (variant == 3) return {{Q, Rr}, {Rr, Q}, {Q, P}, {P, Q}, {Rr, P}, {P, Rr}};
  if (variant == 5) return {{Q, Rr}, {Rr, P}, {P, Q}, {Rr, Q}, {P, Rr}, {Q, P}};
  return {{Q, Rr}, {Rr, Q}, {P, Rr}, {Rr, P}, {P, Q}, {Q, P}};
}

static Pattern tetPattern(int cls, int variant)
{
  if (cls == 0) return {{-1, -1, -1}};
  if (cls == 1)
  {
    const int a = 1, b = 2;
    if (variant == 1) return {{b, a, a}, {a, b, a}, {a, a, b}, {a, a, a}};
    return {{a, a, b}, {a, b, a}, {b, a, a}, {a, a, a}};
  }
  if (cls == 2)
  {
    const int a = 1, b = 2;
    return {{a, b, b}, {b, a, b}, {b, b, a}, {a, b, a}, {a, a, b}, {b, a, a}};
  }
  if (cls == 3)
  {
    const int a = 1, p = 2, q = 3;
    return {{a, p, q}, {a, q, p}, {p, a, q}, {p, q, a}, {q, a, p}, {q, p, a},
            {a, a, q}, {a, q, a}, {q, a, a}, {a, a, p}, {a, p, a}, {p, a, a}};
  }
  Pattern pat;
  int perm[4] = {0, 1, 2, 3};
  do
    pat.push_back({1 + perm[1], 1 + perm[2], 1 + perm[3]});
  while (std::next_permutation(perm, perm + 4));
  return pat;
}

static Pattern pattern(const RuleSpec& r, int cls)
{
  return r.shape == TRI ? triPattern(cls, r.pattern) : tetPattern(cls, r.pattern);
}

// ---------------------------------------------------------------------------------------
// Orthonormal basis of the simplex (mean of the square over the element is 1).

static void jacobiHomogeneous(int N, R alpha, R xh, R h, R* out)
{
  // out[n] = P_n^{(alpha,0)}(x) h^n with xh = x h.
  out[0] = 1;
  if (N >= 1) out[1] = ((alpha + 2) * xh + alpha * h) / 2;
  for (int n = 2; n <= N; n++)
  {
    R c0 = 2 * n * (n + alpha) * (2 * n + alpha - 2);
    R c1 = (2 * n + alpha - 1);
    R c2 = (2 * n + alpha) * (2 * n + alpha - 2);
    R c3 = 2 * (n + alpha - 1) * (n - 1) * (2 * n + alpha);
    out[n] = (c1 * (c2 * xh + alpha * alpha * h) * out[n - 1] - c3 * h * h * out[n - 2]) / c0;
  }
}

static int nBasis(Shape sh, int d)
{
  return sh == TRI ? (d + 1) * (d + 2) / 2 : (d + 1) * (d + 2) * (d + 3) / 6;
}

// Normalisation factors in the order of the basis functions.
static const std::vector<R>& normTri(int d)
{
  static thread_local std::map<int, std::vector<R>> cache;
  auto& v = cache[d];
  if (v.empty())
    for (int i = 0; i <= d; i++)
      for (int j = 0; j <= d - i; j++) v.push_back(std::sqrt((R)(2 * i + 1) * (i + j + 1)));
  return v;
}

static const std::vector<R>& normTet(int d)
{
  static thread_local std::map<int, std::vector<R>> cache;
  auto& v = cache[d];
  if (v.empty())
    for (int i = 0; i <= d; i++)
      for (int j = 0; j <= d - i; j++)
        for (int l = 0; l <= d - i - j; l++)
          v.push_back(std::sqrt((R)(2 * i + 1) * (i + j + 1) * (2 * i + 2 * j + 2 * l + 3) / 3));
  return v;
}

static void basisTri(int d, R s, R t, R* out)
{
  const std::vector<R>& nrm = normTri(d);
  R Q[64], P[64];
  R h = 1 - t;
  jacobiHomogeneous(d, 0, 2 * s - h, h, Q);
  int k = 0;
  for (int i = 0; i <= d; i++)
  {
    jacobiHomogeneous(d - i, 2 * i + 1, 2 * t - 1, 1, P);
    for (int j = 0; j <= d - i; j++)
    {
      out[k] = Q[i] * P[j] * nrm[k];
      k++;
    }
  }
}

static void basisTet(int d, R s, R t, R u, R* out)
{
  const std::vector<R>& nrm = normTet(d);
  R Q[64], P[64], S[64];
  R h2 = 1 - t - u, h1 = 1 - u;
  jacobiHomogeneous(d, 0, 2 * s - h2, h2, Q);
  int k = 0;
  for (int i = 0; i <= d; i++)
  {
    jacobiHomogeneous(d - i, 2 * i + 1, 2 * t - h1, h1, P);
    for (int j = 0; j <= d - i; j++)
    {
      jacobiHomogeneous(d - i - j, 2 * i + 2 * j + 2, 2 * u - 1, 1, S);
      for (int l = 0; l <= d - i - j; l++)
      {
        out[k] = Q[i] * P[j] * S[l] * nrm[k];
        k++;
      }
    }
  }
}

// Sum over the orbit's points of weight * basis, added into acc.
static void orbitMoments(const RuleSpec& r, int cls, const std::vector<R>& v, int d, R* acc)
{
  static thread_local std::vector<R> phi;
  int nb = nBasis(r.shape, d);
  phi.resize(nb);
  Pattern pat = pattern(r, cls);
  for (auto& pt : pat)
  {
    R x[3];
    for (int c = 0; c < (int)pt.size(); c++) x[c] = pt[c] < 0 ? 0.25L : v[pt[c]];
    if (r.shape == TRI) basisTri(d, x[0], x[1], phi.data());
    else basisTet(d, x[0], x[1], x[2], phi.data());
    for (int k = 0; k < nb; k++) acc[k] += v[0] * phi[k];
  }
}

// ---------------------------------------------------------------------------------------
// Exact monomial means and checks.

static R factorial(int n) { R f = 1; for (int i = 2; i <= n; i++) f *= i; return f; }

struct Point { R w, x[3]; };

static std::vector<Point> expand(const RuleSpec& r)
{
  std::vector<Point> pts;
  for (auto& o : r.orbits)
    for (auto& pt : pattern(r, o.cls))
    {
      Point p;
      p.w = o.val[0];
      for (int c = 0; c < (int)pt.size(); c++) p.x[c] = pt[c] < 0 ? 0.25L : o.val[pt[c]];
      pts.push_back(p);
    }
  return pts;
}

// Largest relative error of the monomial means of total degree <= d, and of degree d + 1.
static void monomialErrors(const RuleSpec& r, const std::vector<Point>& pts, R& errUpTo, R& errNext)
{
  errUpTo = 0; errNext = 0;
  int D = r.degree;
  for (int a = 0; a <= D + 1; a++)
    for (int b = 0; a + b <= D + 1; b++)
      for (int c = 0; c <= (r.shape == TET ? D + 1 - a - b : 0); c++)
      {
        R exact, sum = 0;
        if (r.shape == TRI) exact = 2 * factorial(a) * factorial(b) / factorial(a + b + 2);
        else exact = 6 * factorial(a) * factorial(b) * factorial(c) / factorial(a + b + c + 3);
        for (auto& p : pts)
        {
          R m = std::pow(p.x[0], a) * std::pow(p.x[1], b);
          if (r.shape == TET) m *= std::pow(p.x[2], c);
          sum += p.w * m;
        }
        R e = std::fabs(sum - exact) / exact;
        if (a + b + c <= D) errUpTo = std::max(errUpTo, e);
        else errNext = std::max(errNext, e);
      }
}

static R minBary(const RuleSpec& r, const std::vector<Point>& pts)
{
  R m = 1;
  for (auto& p : pts)
  {
    R l0 = 1 - p.x[0] - p.x[1] - (r.shape == TET ? p.x[2] : 0);
    m = std::min(m, l0);
    for (int c = 0; c < (int)r.shape; c++) m = std::min(m, p.x[c]);
  }
  return m;
}

static R minDistance(const RuleSpec& r, const std::vector<Point>& pts, bool skipFixedOrbitPairs)
{
  // Point index -> orbit index, to skip pairs inside one fixed orbit when asked.
  std::vector<int> orbitOf;
  for (int o = 0; o < (int)r.orbits.size(); o++)
    for (int k = 0; k < orbitSize(r.shape, r.orbits[o].cls); k++) orbitOf.push_back(o);
  R m = 1e30L;
  for (size_t i = 0; i < pts.size(); i++)
    for (size_t j = i + 1; j < pts.size(); j++)
    {
      if (skipFixedOrbitPairs && orbitOf[i] == orbitOf[j] && r.orbits[orbitOf[i]].fixed) continue;
      R d2 = 0;
      for (int c = 0; c < (int)r.shape; c++) d2 += (pts[i].x[c] - pts[j].x[c]) * (pts[i].x[c] - pts[j].x[c]);
      m = std::min(m, std::sqrt(d2));
    }
  return m;
}

// ---------------------------------------------------------------------------------------
// Levenberg-Marquardt over the free orbits.

struct Solver
{
  const RuleSpec& spec;
  int nb;
  std::vector<int> freeOrbits, offset;
  int n = 0;
  std::vector<R> fixedSum;

  explicit Solver(const RuleSpec& s) : spec(s)
  {
    nb = nBasis(s.shape, s.degree);
    fixedSum.assign(nb, 0);
    fixedSum[0] = -1; // the mean of the constant basis function is 1, of the others 0
    for (int o = 0; o < (int)s.orbits.size(); o++)
    {
      if (s.orbits[o].fixed) orbitMoments(s, s.orbits[o].cls, s.orbits[o].val, s.degree, fixedSum.data());
      else { freeOrbits.push_back(o); offset.push_back(n); n += nFreeParams(s.shape, s.orbits[o].cls); }
    }
  }

  void orbitContribution(int f, const R* p, R* acc) const
  {
    std::vector<R> v;
    paramsToValues(spec.shape, spec.orbits[freeOrbits[f]].cls, p, v);
    orbitMoments(spec, spec.orbits[freeOrbits[f]].cls, v, spec.degree, acc);
  }

  void residual(const std::vector<R>& x, std::vector<R>& r) const
  {
    r = fixedSum;
    for (size_t f = 0; f < freeOrbits.size(); f++) orbitContribution(f, &x[offset[f]], r.data());
  }

  void jacobian(const std::vector<R>& x, std::vector<R>& J) const
  {
    J.assign((size_t)nb * n, 0);
    std::vector<R> cp(nb), cm(nb);
    for (size_t f = 0; f < freeOrbits.size(); f++)
    {
      int np = nFreeParams(spec.shape, spec.orbits[freeOrbits[f]].cls);
      std::vector<R> p(x.begin() + offset[f], x.begin() + offset[f] + np);
      for (int k = 0; k < np; k++)
      {
        R h = 1e-6L * (1 + std::fabs(p[k]));
        std::vector<R> pp = p, pm = p;
        pp[k] += h; pm[k] -= h;
        std::fill(cp.begin(), cp.end(), 0); std::fill(cm.begin(), cm.end(), 0);
        orbitContribution(f, pp.data(), cp.data());
        orbitContribution(f, pm.data(), cm.data());
        for (int i = 0; i < nb; i++) J[(size_t)i * n + offset[f] + k] = (cp[i] - cm[i]) / (2 * h);
      }
    }
  }

  static R norm2(const std::vector<R>& r) { R s = 0; for (R v : r) s += v * v; return s; }

  // Cholesky solve of (A + lambda diag) dx = -g; false when not positive definite.
  static bool solve(std::vector<R> A, int n, const std::vector<R>& g, std::vector<R>& dx)
  {
    for (int j = 0; j < n; j++)
    {
      R s = A[j * n + j];
      for (int k = 0; k < j; k++) s -= A[j * n + k] * A[j * n + k];
      if (!(s > 0)) return false;
      A[j * n + j] = std::sqrt(s);
      for (int i = j + 1; i < n; i++)
      {
        R t = A[i * n + j];
        for (int k = 0; k < j; k++) t -= A[i * n + k] * A[j * n + k];
        A[i * n + j] = t / A[j * n + j];
      }
    }
    dx.assign(n, 0);
    for (int i = 0; i < n; i++)
    {
      R t = -g[i];
      for (int k = 0; k < i; k++) t -= A[i * n + k] * dx[k];
      dx[i] = t / A[i * n + i];
    }
    for (int i = n - 1; i >= 0; i--)
    {
      R t = dx[i];
      for (int k = i + 1; k < n; k++) t -= A[k * n + i] * dx[k];
      dx[i] = t / A[i * n + i];
    }
    return true;
  }

  // Returns the final squared residual.
  R run(std::vector<R>& x, int maxIter) const
  {
    std::vector<R> r, rt, J, A((size_t)n * n), g(n), dx, xt;
    residual(x, r);
    R cost = norm2(r);
    R lambda = 1e-3L;
    int stall = 0;
    for (int it = 0; it < maxIter && cost > 1e-38L; it++)
    {
      jacobian(x, J);
      for (int i = 0; i < n; i++)
      {
        R s = 0;
        for (int k = 0; k < nb; k++) s += J[(size_t)k * n + i] * r[k];
        g[i] = s;
        for (int j = 0; j <= i; j++)
        {
          R t = 0;
          for (int k = 0; k < nb; k++) t += J[(size_t)k * n + i] * J[(size_t)k * n + j];
          A[i * n + j] = A[j * n + i] = t;
        }
      }
      bool accepted = false;
      for (int tries = 0; tries < 30 && !accepted; tries++)
      {
        std::vector<R> Al = A;
        for (int i = 0; i < n; i++) Al[i * n + i] += lambda * (A[i * n + i] + 1e-12L);
        if (solve(Al, n, g, dx))
        {
          xt = x;
          R big = 0;
          for (int i = 0; i < n; i++) { xt[i] += dx[i]; big = std::max(big, std::fabs(xt[i])); }
          if (big < 60)
          {
            residual(xt, rt);
            R ct = norm2(rt);
            if (ct < cost)
            {
              accepted = true;
              stall = (ct > 0.999L * cost) ? stall + 1 : 0;
              x = xt; r = rt; cost = ct;
              lambda = std::max(lambda / 5, 1e-20L);
              break;
            }
          }
        }
        lambda *= 4;
      }
      if (!accepted || stall > (gPatient ? 500 : 25)) break;
      // Starts that are still far from a rule rarely get there.
      if (gQuickAbort && ((it > 40 && cost > 1e-2L) || (it > 100 && cost > 1e-5L) || (it > 200 && cost > 1e-10L)))
        break;
      if (!gPatient && it > 150 && cost > 1e-8L) break;
    }
    return cost;
  }
};

// ---------------------------------------------------------------------------------------
// Rule specifications: the fixed orbits hold the tabulated decimals verbatim.

static Orbit fixedOrbit(int cls, std::vector<std::string> text)
{
  Orbit o;
  o.cls = cls; o.fixed = true; o.text = text;
  for (auto& t : text) o.val.push_back(strtold(t.c_str(), nullptr));
  return o;
}

static Orbit freeOrbit(int cls) { Orbit o; o.cls = cls; return o; }

static void addFree(RuleSpec& r, int cls, int count) { for (int i = 0; i < count; i++) r.orbits.push_back(freeOrbit(cls)); }

static RuleSpec tetSpec(int order)
{
  RuleSpec r;
  r.shape = TET; r.degree = order; r.name = "tet" + std::to_string(order);
  // counts S4, S31, S22, S211, S1111
  switch (order)
  {
  case 8:
    r.orbits.push_back(fixedOrbit(1, {"0.006397147779902322", "0.039675423070389904", "0.8809737307888303"}));
    addFree(r, 1, 3); addFree(r, 2, 1); addFree(r, 3, 2);
    break;
  case 9:
    r.orbits.push_back(fixedOrbit(0, {"0.0564266931795062"}));
    addFree(r, 1, 3); addFree(r, 3, 4);
    break;
  case 10:
    r.orbits.push_back(fixedOrbit(0, {"0.047399773556020736"}));
    addFree(r, 1, 2); addFree(r, 3, 6);
    break;
  case 11:
    r.orbits.push_back(fixedOrbit(0, {"0.03943210802865886"}));
    addFree(r, 1, 3); addFree(r, 3, 6); addFree(r, 4, 1);
    break;
  case 12:
    r.orbits.push_back(fixedOrbit(1, {"0.012767637700970742", "0.11529974435148015", "0.6541007669455596"}));
    addFree(r, 1, 3);
    r.orbits.push_back(fixedOrbit(1, {"0.0025713909308627183", "0.2500057301155837", "0.24998280965324893"}));
    addFree(r, 2, 2); addFree(r, 3, 5); addFree(r, 4, 2);
    break;
  case 13:
    r.orbits.push_back(fixedOrbit(0, {"0.015013687773083147"}));
    addFree(r, 1, 2); addFree(r, 2, 3); addFree(r, 3, 6); addFree(r, 4, 3);
    break;
  case 14:
    r.orbits.push_back(fixedOrbit(1, {"0.004065113665270767", "0.32725336252384857", "0.01823991242845424"}));
    addFree(r, 1, 4); addFree(r, 3, 4); addFree(r, 4, 7);
    break;
  default:
    fprintf(stderr, "no open tetrahedron rule of order %d\n", order); exit(1);
  }
  return r;
}

static RuleSpec tri30Spec()
{
  RuleSpec r;
  r.shape = TRI; r.degree = 30; r.name = "tri30"; r.pattern = 5;
  r.orbits.push_back(fixedOrbit(0, {"0.015579960202899", "0.33333333333333"}));
  r.orbits.push_back(fixedOrbit(1, {"0.003177233700534", "0.49633494178362", "0.00733011643277"}));
  r.orbits.push_back(fixedOrbit(1, {"0.010483426635731", "0.45850216209852", "0.08299567580296"}));
  addFree(r, 1, 9);
  r.orbits.push_back(fixedOrbit(1, {"0.000298262826135", "0.00476467761544", "0.99047064476913"}));
  r.orbits.push_back(fixedOrbit(2, {"0.000998905685079", "0.58377935789334", "0.00092537119335", "0.41529527091331"}));
  addFree(r, 2, 21);
  r.orbits.push_back(fixedOrbit(2, {"0.013824702182165", "0.48813116594672", "0.18994565282198", "0.3219231812313"}));
  return r;
}

// The same structure with the tabulated orbits as free unknowns started at their values.
static RuleSpec tri30SeededSpec()
{
  RuleSpec r = tri30Spec();
  r.name = "tri30seeded";
  for (auto& o : r.orbits)
    if (o.fixed) { o.fixed = false; o.text.clear(); }
  return r;
}

// The seeded structure with extra general orbits, the start of an orbit elimination.
static RuleSpec tri30ExtendedSpec(int extra)
{
  RuleSpec r = tri30SeededSpec();
  r.name = "tri30seeded+" + std::to_string(extra);
  addFree(r, 2, extra);
  return r;
}

static RuleSpec specByName(const std::string& name)
{
  size_t plus = name.find("+c");
  if (plus != std::string::npos)
  {
    // "<rule>+cKxM": the rule with M extra free orbits of class K, the start of an
    // orbit elimination.
    RuleSpec r = specByName(name.substr(0, plus));
    int cls = atoi(name.c_str() + plus + 2);
    int count = atoi(name.c_str() + name.find('x', plus) + 1);
    addFree(r, cls, count);
    r.name = name;
    return r;
  }
  if (name == "tri30") return tri30Spec();
  if (name == "tri30seeded") return tri30SeededSpec();
  if (name.compare(0, 12, "tri30seeded+") == 0) return tri30ExtendedSpec(atoi(name.c_str() + 12));
  if (name.size() > 3 && name.compare(0, 3, "tet") == 0)
  {
    RuleSpec r = tetSpec(atoi(name.c_str() + 3));
    // "tet12near": the tabulated orbit next to the centroid becomes a free unknown
    // started at its values.
    if (name == "tet12near")
    {
      r.name = name;
      r.orbits[4].fixed = false;
      r.orbits[4].text.clear();
    }
    // "tetNseeded": the tabulated orbits become free unknowns started at their values.
    if (name.find("seeded") != std::string::npos)
    {
      r.name = name;
      for (auto& o : r.orbits)
        if (o.fixed) { o.fixed = false; o.text.clear(); }
    }
    return r;
  }
  fprintf(stderr, "unknown rule %s\n", name.c_str());
  exit(1);
}

// ---------------------------------------------------------------------------------------
// Random start and acceptance.

static void randomStart(const Solver& S, std::mt19937_64& rng, std::vector<R>& x)
{
  const RuleSpec& r = S.spec;
  std::uniform_real_distribution<double> U(1e-3, 1.0);
  std::normal_distribution<double> N(0, 0.3);
  R fixedWeight = 0; int freePoints = 0;
  for (auto& o : r.orbits)
    if (o.fixed) fixedWeight += o.val[0] * orbitSize(r.shape, o.cls);
    else freePoints += orbitSize(r.shape, o.cls);
  x.assign(S.n, 0);
  for (size_t f = 0; f < S.freeOrbits.size(); f++)
  {
    int cls = r.orbits[S.freeOrbits[f]].cls;
    std::vector<R> v;
    if (!r.orbits[S.freeOrbits[f]].val.empty())
    {
      valuesToParams(r.shape, cls, r.orbits[S.freeOrbits[f]].val, &x[S.offset[f]]);
      continue;
    }
    R w = (1 - fixedWeight) / freePoints * std::exp(N(rng));
    int nb = (int)r.shape + 1;
    // Dirichlet(1) barycentric generator, then the class's values from it.
    std::vector<R> lam(nb);
    R sum = 0;
    for (auto& l : lam) { l = -std::log((R)U(rng)); sum += l; }
    for (auto& l : lam) l /= sum;
    if (r.shape == TRI)
    {
      if (cls == 0) v = {w, 1.0L / 3};
      else if (cls == 1) { R A = 0.00476L + (0.4585L - 0.00476L) * U(rng); v = {w, A, 1 - 2 * A}; }
      else v = {w, lam[0], lam[1], lam[2]};
    }
    else
    {
      if (cls == 0) v = {w};
      else if (cls == 1) { R a = U(rng) / 3; v = {w, a, 1 - 3 * a}; }
      else if (cls == 2) { R a = U(rng) / 4; v = {w, a, 0.5L - a}; }
      else if (cls == 3) { R a = (lam[0] + lam[1]) / 2; v = {w, a, lam[2], lam[3]}; }
      else v = {w, lam[0], lam[1], lam[2], lam[3]};
    }
    valuesToParams(r.shape, cls, v, &x[S.offset[f]]);
  }
}

static void applySolution(RuleSpec& r, const Solver& S, const std::vector<R>& x)
{
  for (size_t f = 0; f < S.freeOrbits.size(); f++)
  {
    Orbit& o = r.orbits[S.freeOrbits[f]];
    paramsToValues(r.shape, o.cls, &x[S.offset[f]], o.val);
  }
}

// Rounds the free orbits' values to doubles (the dependent value from the rounded ones
// where the class has one), as they will be stored.
// The free orbits of a rule whose tabulated orbits are short decimals (the order-30
// triangle rule) are stored like them: coordinates to 14 decimal places, weights to 15,
// the last value of each orbit from the rounded others.
static R decimal(R v, int places)
{
  char buf[64];
  snprintf(buf, sizeof buf, "%.*Lf", places, v);
  return strtod(buf, nullptr);
}

static bool shortDecimalRule(const RuleSpec& r)
{
  bool fixed = false;
  for (auto& o : r.orbits) fixed = fixed || o.fixed;
  return fixed && r.shape == TRI && r.degree == 30;
}

static void roundToDouble(RuleSpec& r)
{
  const bool shortDecimals = shortDecimalRule(r);
  for (auto& o : r.orbits)
  {
    if (o.fixed) continue;
    if (shortDecimals)
    {
      o.val[0] = decimal(o.val[0], 15);
      if (o.cls == 1) { o.val[1] = decimal(o.val[1], 14); o.val[2] = decimal(1 - 2 * o.val[1], 14); }
      if (o.cls == 2)
      {
        o.val[1] = decimal(o.val[1], 14); o.val[2] = decimal(o.val[2], 14);
        o.val[3] = decimal(1 - o.val[1] - o.val[2], 14);
      }
      continue;
    }
    for (auto& v : o.val) v = (double)v;
    if (r.shape == TRI && o.cls == 1) o.val[2] = (double)(1 - 2 * o.val[1]);
    if (r.shape == TET && o.cls == 1) o.val[2] = (double)(1 - 3 * o.val[1]);
    if (r.shape == TET && o.cls == 2) o.val[2] = (double)(0.5L - o.val[1]);
  }
}

// Distinct values inside every free orbit, so that it has its full point count.
static R orbitSeparation(const RuleSpec& r)
{
  R m = 1;
  for (auto& o : r.orbits)
  {
    if (o.fixed) continue;
    std::vector<R> v(o.val.begin() + 1, o.val.end());
    if (r.shape == TET && o.cls == 0) continue;
    if (r.shape == TRI && o.cls == 0) continue;
    for (size_t i = 0; i < v.size(); i++)
      for (size_t j = i + 1; j < v.size(); j++) m = std::min(m, std::fabs(v[i] - v[j]));
  }
  return m;
}

struct Report { R cost, errUpTo, errNext, minBary, minDist, sep, minW; };

static Report assess(const RuleSpec& r)
{
  Report rep;
  auto pts = expand(r);
  monomialErrors(r, pts, rep.errUpTo, rep.errNext);
  rep.minBary = minBary(r, pts);
  rep.minDist = minDistance(r, pts, true);
  rep.sep = orbitSeparation(r);
  rep.minW = 1;
  for (auto& p : pts) rep.minW = std::min(rep.minW, p.w);
  rep.cost = 0;
  return rep;
}

static bool acceptable(const RuleSpec& r, const Report& rep)
{
  // Starting rules of an orbit elimination only need distinct points.
  bool start = r.name.find('+') != std::string::npos;
  if (start) return rep.errUpTo < 1e-14L;
  R distMin = r.shape == TRI ? 0.0105L : 1e-3L;
  // Short decimals limit how closely the moment equations can hold.
  const R exactTol = shortDecimalRule(r) ? 1e-13L : 1e-14L;
  return rep.errUpTo < exactTol && rep.errNext > 1e-10L && rep.minBary > 1e-4L && rep.minDist > distMin &&
         rep.sep > 1e-3L && rep.minW > 0;
}

// ---------------------------------------------------------------------------------------
// Solution files: one orbit per line, "fixed" or "free", the class and the values.

static void writeSolution(const RuleSpec& r, const std::string& file, const std::string& origin)
{
  FILE* f = fopen(file.c_str(), "w");
  fprintf(f, "# %s: degree %d, %s\n", r.name.c_str(), r.degree, origin.c_str());
  for (auto& o : r.orbits)
  {
    fprintf(f, "%s %d", o.fixed ? "fixed" : "free", o.cls);
    for (size_t k = 0; k < o.val.size(); k++)
    {
      if (o.fixed) fprintf(f, " %s", o.text[k].c_str());
      else fprintf(f, " %.21Lg", o.val[k]);
    }
    fprintf(f, "\n");
  }
  fclose(f);
}

// Any list of orbits of the rule's shape and degree, every orbit a free unknown.
static void readOrbits(RuleSpec& r, const std::string& file)
{
  std::ifstream in(file);
  if (!in) { fprintf(stderr, "cannot read %s\n", file.c_str()); exit(1); }
  r.orbits.clear();
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string kind, t;
    Orbit o;
    ls >> kind >> o.cls;
    o.fixed = kind == "fixed";
    while (ls >> t)
    {
      o.val.push_back(strtold(t.c_str(), nullptr));
      if (o.fixed) o.text.push_back(t);
    }
    r.orbits.push_back(o);
  }
}

static void readSolution(RuleSpec& r, const std::string& file)
{
  std::ifstream in(file);
  if (!in) { fprintf(stderr, "cannot read %s\n", file.c_str()); exit(1); }
  std::string line;
  size_t o = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string kind; int cls;
    ls >> kind >> cls;
    if (o >= r.orbits.size() || r.orbits[o].cls != cls || (kind == "fixed") != r.orbits[o].fixed)
    { fprintf(stderr, "%s does not match the structure of %s\n", file.c_str(), r.name.c_str()); exit(1); }
    std::vector<R> v; std::string t;
    while (ls >> t) v.push_back(strtold(t.c_str(), nullptr));
    if (!r.orbits[o].fixed) r.orbits[o].val = v;
    o++;
  }
  if (o != r.orbits.size()) { fprintf(stderr, "%s is incomplete\n", file.c_str()); exit(1); }
}

// ---------------------------------------------------------------------------------------
// Commands

static void printReport(const RuleSpec& r, const Report& rep)
{
  printf("%s: exactness error %.3Le, next degree %.3Le, min barycentric %.4Le, min distance %.4Le, "
         "orbit separation %.3Le, min weight %.4Le\n",
         r.name.c_str(), rep.errUpTo, rep.errNext, rep.minBary, rep.minDist, rep.sep, rep.minW);
}

static int cmdSearch(const std::string& name, unsigned long long seed0, int threads, double seconds,
                     const std::string& outFile)
{
  RuleSpec spec = specByName(name);
  Solver S(spec);
  printf("%s: %d free parameters, %d moment equations\n", name.c_str(), S.n, S.nb);
  std::atomic<bool> done(false);
  std::atomic<unsigned long long> next(seed0);
  std::atomic<long> tried(0);
  std::mutex mtx;
  R best = 1e30L;
  unsigned long long foundSeed = 0;
  std::vector<R> foundX;
  auto t0 = std::chrono::steady_clock::now();
  auto worker = [&]() {
    while (!done)
    {
      unsigned long long seed = next++;
      std::mt19937_64 rng(seed);
      std::vector<R> x;
      randomStart(S, rng, x);
      R cost = S.run(x, 2000);
      tried++;
      {
        std::lock_guard<std::mutex> lock(mtx);
        if (cost < best) { best = cost; printf("  seed %llu: residual %.3Le\n", seed, std::sqrt(cost)); fflush(stdout); }
      }
      if (cost < 1e-30L)
      {
        RuleSpec cand = spec;
        applySolution(cand, S, x);
        roundToDouble(cand);
        Report rep = assess(cand);
        std::lock_guard<std::mutex> lock(mtx);
        printReport(cand, rep);
        if (acceptable(cand, rep) && !done) { done = true; foundSeed = seed; foundX = x; }
      }
      double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (el > seconds) done = true;
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; i++) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  printf("%s: %ld starts tried\n", name.c_str(), (long)tried);
  if (foundX.empty()) { printf("%s: no acceptable rule found\n", name.c_str()); return 2; }
  RuleSpec sol = spec;
  applySolution(sol, S, foundX);
  writeSolution(sol, outFile, "found from start seed " + std::to_string(foundSeed) +
                                  (gQuickAbort ? " (QUADGEN_QUICK_ABORT=1)" : ""));
  printf("%s: written to %s (seed %llu)\n", name.c_str(), outFile.c_str(), foundSeed);
  return 0;
}

// Removes general orbits one at a time (smallest orbit weight first) and solves again
// from the remaining orbits, until the rule has `target` general orbits.
static int cmdEliminate(const std::string& name, const std::string& inFile, const std::string& base, const std::string& outFile)
{
  RuleSpec r = specByName(name);
  readOrbits(r, inFile);
  // Orbit counts per class of the structure to reach.
  // "none": remove orbits of any class for as long as the rest stays exact.
  RuleSpec target = base == "none" ? RuleSpec{r.shape, r.degree, "none", {}, r.pattern} : specByName(base);
  std::vector<int> want(5, 0);
  for (auto& o : target.orbits) want[o.cls]++;
  auto excess = [&](const RuleSpec& rs, int cls) {
    int c = 0;
    for (auto& o : rs.orbits) c += (o.cls == cls);
    return c - want[cls];
  };
  const bool plain = getenv("QUADGEN_ELIM_PLAIN") != nullptr;
  auto anyExcess = [&](const RuleSpec& rs) { for (int c = 0; c < 5; c++) if (excess(rs, c) > 0) return true; return false; };
  auto countGeneral = [&](const RuleSpec& rs) { int c = 0; for (auto& o : rs.orbits) c += (o.cls == (rs.shape == TRI ? 2 : 4)); return c; };
  while (anyExcess(r))
  {
    std::vector<std::pair<R, int>> cand;
    for (int o = 0; o < (int)r.orbits.size(); o++)
      if (!r.orbits[o].fixed && excess(r, r.orbits[o].cls) > 0)
        cand.push_back({r.orbits[o].val[0] * (plain ? 1 : orbitSize(r.shape, r.orbits[o].cls)), o});
    // Orbits that (nearly) coincide with another orbit go first: removing one of them
    // costs almost nothing. (QUADGEN_ELIM_PLAIN: by point weight alone.)
    if (!plain)
    {
      std::vector<Point> gens;
      std::vector<int> owner;
      for (int o = 0; o < (int)r.orbits.size(); o++)
        for (auto& pt : pattern(r, r.orbits[o].cls))
        {
          Point p;
          for (int c = 0; c < (int)pt.size(); c++) p.x[c] = pt[c] < 0 ? 0.25L : r.orbits[o].val[pt[c]];
          gens.push_back(p);
          owner.push_back(o);
        }
      for (auto& c : cand)
      {
        R nearest = 1e30L;
        for (size_t i = 0; i < gens.size(); i++)
          for (size_t j = 0; j < gens.size(); j++)
          {
            if (owner[i] != c.second || owner[j] == c.second) continue;
            R d2 = 0;
            for (int k = 0; k < (int)r.shape; k++) d2 += (gens[i].x[k] - gens[j].x[k]) * (gens[i].x[k] - gens[j].x[k]);
            nearest = std::min(nearest, std::sqrt(d2));
          }
        if (nearest < 1e-3L) c.first -= 1e6L;
      }
    }
    std::sort(cand.begin(), cand.end());
    bool removed = false;
    for (size_t c = 0; c < cand.size() && c < 12 && !removed; c++)
    {
      RuleSpec trial = r;
      trial.orbits.erase(trial.orbits.begin() + cand[c].second);
      Solver S(trial);
      std::vector<R> x(S.n);
      for (size_t f = 0; f < S.freeOrbits.size(); f++)
        valuesToParams(trial.shape, trial.orbits[S.freeOrbits[f]].cls, trial.orbits[S.freeOrbits[f]].val, &x[S.offset[f]]);
      R cost = S.run(x, 3000);
      if (getenv("QUADGEN_VERBOSE")) printf("  candidate orbit %d: residual %.3Le\n", cand[c].second, std::sqrt(cost));
      if (cost < 1e-30L)
      {
        applySolution(trial, S, x);
        RuleSpec rounded = trial;
        roundToDouble(rounded);
        Report rep = assess(rounded);
        // Degenerate orbits of the start may remain until they are removed themselves.
        if (rep.errUpTo < 1e-13L)
        {
          r = trial;
          removed = true;
          printf("removed orbit %d (orbit weight %.3Le): %d orbits left, min distance %.4Le\n",
                 cand[c].second, cand[c].first, (int)r.orbits.size(), rep.minDist);
          fflush(stdout);
        }
      }
    }
    if (!removed) { printf("no orbit can be removed at %d orbits\n", (int)r.orbits.size()); break; }
    writeSolution(r, outFile, "orbit elimination from " + inFile + " towards " + base);
  }
  RuleSpec rounded = r;
  roundToDouble(rounded);
  Report rep = assess(rounded);
  printReport(rounded, rep);
  (void)countGeneral;
  return anyExcess(r) ? 2 : 0;
}

// ---------------------------------------------------------------------------------------
// Moving along a solution family. The unknowns are the plain values of the free orbits
// (weight, then the independent coordinates: triangle A | Q R, tetrahedron a | a | a p |
// g1 g2 g3; the remaining coordinate makes the barycentric sum 1). With more unknowns
// than moment equations the exact rules near a point form a manifold; a predictor step
// moves towards goal values (least squares inside the null space of the moment
// Jacobian), a corrector (minimum-norm Gauss-Newton) returns to the rules.

static void rawToValues(Shape sh, int cls, const R* x, std::vector<R>& v)
{
  if (sh == TRI)
  {
    if (cls == 0) v = {x[0], 1.0L / 3};
    else if (cls == 1) v = {x[0], x[1], 1 - 2 * x[1]};
    else v = {x[0], 1 - x[1] - x[2], x[1], x[2]};
  }
  else
  {
    if (cls == 0) v = {x[0]};
    else if (cls == 1) v = {x[0], x[1], 1 - 3 * x[1]};
    else if (cls == 2) v = {x[0], x[1], 0.5L - x[1]};
    else if (cls == 3) v = {x[0], x[1], x[2], 1 - 2 * x[1] - x[2]};
    else v = {x[0], 1 - x[1] - x[2] - x[3], x[1], x[2], x[3]};
  }
}

static void valuesToRaw(Shape sh, int cls, const std::vector<R>& v, R* x)
{
  x[0] = v[0];
  if (sh == TRI && cls == 1) x[1] = v[1];
  if (sh == TRI && cls == 2) { x[1] = v[2]; x[2] = v[3]; }
  if (sh == TET && (cls == 1 || cls == 2)) x[1] = v[1];
  if (sh == TET && cls == 3) { x[1] = v[1]; x[2] = v[2]; }
  if (sh == TET && cls == 4) { x[1] = v[2]; x[2] = v[3]; x[3] = v[4]; }
}

// Singular value decomposition A = U diag(s) V^T of an m x n row-major matrix by one-sided
// Jacobi rotations; U is m x n and V n x n, both column-major (column j at j * rows).
static void svdJacobi(const std::vector<R>& A, int m, int n, std::vector<R>& U, std::vector<R>& s, std::vector<R>& V)
{
  U.assign((size_t)m * n, 0);
  for (int i = 0; i < m; i++)
    for (int j = 0; j < n; j++) U[(size_t)j * m + i] = A[(size_t)i * n + j];
  V.assign((size_t)n * n, 0);
  for (int j = 0; j < n; j++) V[(size_t)j * n + j] = 1;
  for (int sweep = 0; sweep < 80; sweep++)
  {
    bool rotated = false;
    for (int p = 0; p < n; p++)
      for (int q = p + 1; q < n; q++)
      {
        R* up = &U[(size_t)p * m]; R* uq = &U[(size_t)q * m];
        R al = 0, be = 0, ga = 0;
        for (int i = 0; i < m; i++) { al += up[i] * up[i]; be += uq[i] * uq[i]; ga += up[i] * uq[i]; }
        if (std::fabs(ga) <= 1e-19L * std::sqrt(al * be) || ga == 0) continue;
        rotated = true;
        R zeta = (be - al) / (2 * ga);
        R t = (zeta >= 0 ? 1 : -1) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
        R c = 1 / std::sqrt(1 + t * t), sn = c * t;
        for (int i = 0; i < m; i++) { R a = up[i], b = uq[i]; up[i] = c * a - sn * b; uq[i] = sn * a + c * b; }
        R* vp = &V[(size_t)p * n]; R* vq = &V[(size_t)q * n];
        for (int i = 0; i < n; i++) { R a = vp[i], b = vq[i]; vp[i] = c * a - sn * b; vq[i] = sn * a + c * b; }
      }
    if (!rotated) break;
  }
  s.assign(n, 0);
  for (int j = 0; j < n; j++)
  {
    R nn = 0;
    for (int i = 0; i < m; i++) nn += U[(size_t)j * m + i] * U[(size_t)j * m + i];
    s[j] = std::sqrt(nn);
    if (s[j] > 0) for (int i = 0; i < m; i++) U[(size_t)j * m + i] /= s[j];
  }
}

struct Family
{
  RuleSpec spec;
  int nb = 0, n = 0;
  std::vector<int> freeOrbits, offset;
  std::vector<R> fixedSum;
  std::vector<bool> vanishing; // free orbits on their way out: no bounds on their values

  explicit Family(const RuleSpec& s) : spec(s)
  {
    nb = nBasis(s.shape, s.degree);
    fixedSum.assign(nb, 0);
    fixedSum[0] = -1;
    for (int o = 0; o < (int)s.orbits.size(); o++)
    {
      if (s.orbits[o].fixed) orbitMoments(s, s.orbits[o].cls, s.orbits[o].val, s.degree, fixedSum.data());
      else { freeOrbits.push_back(o); offset.push_back(n); n += nFreeParams(s.shape, s.orbits[o].cls); }
    }
    vanishing.assign(freeOrbits.size(), false);
  }

  std::vector<R> start() const
  {
    std::vector<R> x(n);
    for (size_t f = 0; f < freeOrbits.size(); f++)
      valuesToRaw(spec.shape, spec.orbits[freeOrbits[f]].cls, spec.orbits[freeOrbits[f]].val, &x[offset[f]]);
    return x;
  }

  void apply(RuleSpec& r, const std::vector<R>& x) const
  {
    for (size_t f = 0; f < freeOrbits.size(); f++)
      rawToValues(r.shape, r.orbits[freeOrbits[f]].cls, &x[offset[f]], r.orbits[freeOrbits[f]].val);
  }

  void contribution(int f, const R* x, R* acc) const
  {
    std::vector<R> v;
    rawToValues(spec.shape, spec.orbits[freeOrbits[f]].cls, x, v);
    orbitMoments(spec, spec.orbits[freeOrbits[f]].cls, v, spec.degree, acc);
  }

  void residual(const std::vector<R>& x, std::vector<R>& r) const
  {
    r = fixedSum;
    for (size_t f = 0; f < freeOrbits.size(); f++) contribution(f, &x[offset[f]], r.data());
  }

  void jacobian(const std::vector<R>& x, std::vector<R>& J) const
  {
    J.assign((size_t)nb * n, 0);
    std::vector<R> cp(nb), cm(nb);
    for (size_t f = 0; f < freeOrbits.size(); f++)
    {
      int np = nFreeParams(spec.shape, spec.orbits[freeOrbits[f]].cls);
      for (int k = 0; k < np; k++)
      {
        std::vector<R> pp(x.begin() + offset[f], x.begin() + offset[f] + np), pm = pp;
        R h = 1e-6L * (k == 0 ? std::max(std::fabs(pp[0]), (R)1e-4L) : 1);
        pp[k] += h; pm[k] -= h;
        std::fill(cp.begin(), cp.end(), 0); std::fill(cm.begin(), cm.end(), 0);
        contribution(f, pp.data(), cp.data());
        contribution(f, pm.data(), cm.data());
        for (int i = 0; i < nb; i++) J[(size_t)i * n + offset[f] + k] = (cp[i] - cm[i]) / (2 * h);
      }
    }
  }

  // All weights positive and all barycentric coordinates above the floor.
  bool inside(const std::vector<R>& x, R floor) const
  {
    for (size_t f = 0; f < freeOrbits.size(); f++)
    {
      if (vanishing[f]) continue;
      std::vector<R> v;
      rawToValues(spec.shape, spec.orbits[freeOrbits[f]].cls, &x[offset[f]], v);
      if (!(v[0] > 0)) return false;
      for (size_t k = 1; k < v.size(); k++) if (!(v[k] > floor)) return false;
    }
    return true;
  }

  // Minimum-norm least-squares step -J^+ r, and an orthonormal basis of the directions
  // along which the moments do not change to first order (column-major, n x d).
  void step(const std::vector<R>& x, std::vector<R>& dx, std::vector<R>& N, int& d, R* rnorm = nullptr) const
  {
    std::vector<R> r, J, U, s, V;
    residual(x, r);
    if (rnorm) *rnorm = std::sqrt(Solver::norm2(r));
    jacobian(x, J);
    svdJacobi(J, nb, n, U, s, V);
    R smax = *std::max_element(s.begin(), s.end());
    std::vector<int> order(n);
    for (int j = 0; j < n; j++) order[j] = j;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return s[a] > s[b]; });
    int rank = 0;
    while (rank < std::min(n, nb) && s[order[rank]] > 1e-13L * smax) rank++;
    dx.assign(n, 0);
    for (int k = 0; k < rank; k++)
    {
      int j = order[k];
      R c = 0;
      for (int i = 0; i < nb; i++) c += U[(size_t)j * nb + i] * r[i];
      c /= s[j];
      for (int i = 0; i < n; i++) dx[i] -= c * V[(size_t)j * n + i];
    }
    d = n - rank;
    N.assign((size_t)n * d, 0);
    for (int k = 0; k < d; k++)
      for (int i = 0; i < n; i++) N[(size_t)k * n + i] = V[(size_t)order[rank + k] * n + i];
  }

  // Damped minimum-norm Gauss-Newton from a rough start, staying inside; the residual.
  R settle(std::vector<R>& x, int maxIter) const
  {
    std::vector<R> dx, N, r;
    int d;
    R rn = 1e30L;
    for (int it = 0; it < maxIter; it++)
    {
      step(x, dx, N, d, &rn);
      if (rn < 1e-18L) break;
      R t = 1;
      bool moved = false;
      for (int k = 0; k < 30 && !moved; k++, t /= 2)
      {
        std::vector<R> xt = x;
        for (int i = 0; i < n; i++) xt[i] += t * dx[i];
        if (!inside(xt, 1e-6L)) continue;
        residual(xt, r);
        if (std::sqrt(Solver::norm2(r)) < rn * (1 - 1e-4L * t)) { x = xt; moved = true; }
      }
      if (!moved) break;
    }
    residual(x, r);
    return std::sqrt(Solver::norm2(r));
  }

  // Gauss-Newton back onto the rules; false when it does not converge.
  bool correct(std::vector<R>& x, R tol, int maxIter, R* rnorm) const
  {
    std::vector<R> dx, N;
    int d;
    R last = 1e30L;
    for (int it = 0; it < maxIter; it++)
    {
      R rn;
      step(x, dx, N, d, &rn);
      if (rnorm) *rnorm = rn;
      if (rn < tol) return true;
      if (it > 2 && rn > 0.5L * last) return false;
      last = rn;
      for (int i = 0; i < n; i++) x[i] += dx[i];
    }
    std::vector<R> r;
    residual(x, r);
    if (rnorm) *rnorm = std::sqrt(Solver::norm2(r));
    return *rnorm < tol;
  }
};

// A goal: the linear combination sum c * x[index] should reach value.
struct Goal
{
  std::vector<std::pair<int, R>> terms;
  R value;
  R weight = 1;
  Goal(int index, R v) : terms{{index, 1}}, value(v) {}
  Goal(std::vector<std::pair<int, R>> t, R v) : terms(std::move(t)), value(v) {}
  R along(const R* x) const { R s = 0; for (auto& t : terms) s += t.second * x[t.first]; return s; }
  R at(const std::vector<R>& x) const { return along(x.data()); }
};

static R goalError(const std::vector<Goal>& goals, const std::vector<R>& x)
{
  R e = 0;
  for (auto& g : goals) e += (g.at(x) - g.value) * (g.at(x) - g.value);
  return std::sqrt(e);
}

// Value k of a free orbit (0 the weight) as constant + terms in the orbit's raw unknowns.
static Goal orbitValue(Shape sh, int cls, int base, int k)
{
  auto T = [&](std::vector<std::pair<int, R>> t, R c) {
    for (auto& x : t) x.first += base;
    return Goal(t, -c); // value holds minus the constant: goal "terms = -c" means value 0
  };
  if (k == 0) return T({{0, 1}}, 0);
  if (sh == TRI)
  {
    if (cls == 1) return k == 1 ? T({{1, 1}}, 0) : T({{1, -2}}, 1);
    if (cls == 2) return k == 1 ? T({{1, -1}, {2, -1}}, 1) : T({{k - 1, 1}}, 0);
    return T({{0, 0}}, 1.0L / 3);
  }
  if (cls == 1) return k == 1 ? T({{1, 1}}, 0) : T({{1, -3}}, 1);
  if (cls == 2) return k == 1 ? T({{1, 1}}, 0) : T({{1, -1}}, 0.5L);
  if (cls == 3) return k <= 2 ? T({{k, 1}}, 0) : T({{1, -2}, {2, -1}}, 1);
  return k == 1 ? T({{1, -1}, {2, -1}, {3, -1}}, 1) : T({{k - 1, 1}}, 0);
}

// Moves x along the rules towards the goals, keeping every weight above floorW and every
// barycentric coordinate above floorB (values that would cross are held where they are);
// returns the remaining goal distance.
static R pursue(const Family& F, std::vector<R>& x, const std::vector<Goal>& goalsIn, int maxSteps, bool verbose,
                R floorW = 1e-6L, R floorB = 2e-4L)
{
  R delta = 0.01L, err = goalError(goalsIn, x);
  R rn = 0;
  if (getenv("QUADGEN_STEPS")) maxSteps = std::min(maxSteps, atoi(getenv("QUADGEN_STEPS")));
  if (getenv("QUADGEN_MOVE_FLOORS")) sscanf(getenv("QUADGEN_MOVE_FLOORS"), "%Lg,%Lg", &floorW, &floorB);
  if (!F.correct(x, 1e-17L, 30, &rn)) { if (verbose) printf("  start is not a rule (residual %.3Le)\n", rn); return 1e30L; }
  // Every orbit value as a bound: value(x) = at(x) - value.
  std::vector<Goal> bounds;
  std::vector<R> floors;
  std::vector<std::string> labels; // orbit and value of each bound, for the log
  for (size_t f = 0; f < F.freeOrbits.size(); f++)
  {
    if (F.vanishing[f]) continue;
    int cls = F.spec.orbits[F.freeOrbits[f]].cls;
    int nv = (int)F.spec.orbits[F.freeOrbits[f]].val.size();
    for (int k = 0; k < nv; k++)
    {
      if (k > 0 && cls == 0) continue;
      bounds.push_back(orbitValue(F.spec.shape, cls, F.offset[f], k));
      floors.push_back(k == 0 ? floorW : floorB);
      labels.push_back(std::to_string(F.freeOrbits[f]) + "." + std::to_string(k));
    }
  }
  for (int it = 0; it < maxSteps && err > 1e-15L && delta > 1e-14L; it++)
  {
    std::vector<R> dx0, N;
    int d;
    F.step(x, dx0, N, d);
    std::vector<Goal> goals = goalsIn;
    std::string heldText;
    std::vector<R> dx;
    R scale = 1, big = 0;
    for (int round = 0; round < 20; round++)
    {
      dx = dx0;
      std::vector<R> e(goals.size());
      for (size_t k = 0; k < goals.size(); k++) e[k] = goals[k].value - goals[k].at(x) - goals[k].along(dx.data());
      std::vector<R> A((size_t)d * d, 0), g(d, 0), z;
      std::vector<R> GN(goals.size() * (size_t)d);
      for (int a = 0; a < d; a++)
        for (size_t k = 0; k < goals.size(); k++) GN[k * d + a] = goals[k].along(&N[(size_t)a * F.n]) * goals[k].weight;
      for (int a = 0; a < d; a++)
      {
        for (size_t k = 0; k < goals.size(); k++) g[a] -= GN[k * d + a] * e[k] * goals[k].weight;
        for (int b = 0; b < d; b++)
        {
          R t = 0;
          for (size_t k = 0; k < goals.size(); k++) t += GN[k * d + a] * GN[k * d + b];
          A[(size_t)a * d + b] = t;
        }
      }
      // A small multiple of the identity keeps the directions no goal sees at rest.
      R tr = 0;
      for (int a = 0; a < d; a++) tr += A[(size_t)a * d + a];
      for (int a = 0; a < d; a++) A[(size_t)a * d + a] += 1e-10L * tr / std::max(d, 1) + 1e-30L;
      if (d > 0 && !Solver::solve(A, d, g, z)) z.assign(d, 0);
      for (int a = 0; a < d; a++)
        for (int i = 0; i < F.n; i++) dx[i] += N[(size_t)a * F.n + i] * z[a];
      big = 0;
      for (R v : dx) big = std::max(big, std::fabs(v));
      scale = big > delta ? delta / big : 1;
      // Hold the values that the step would take below their floor.
      int added = 0;
      for (size_t k = 0; k < bounds.size(); k++)
      {
        R now = bounds[k].at(x) - bounds[k].value;
        R next = now + scale * bounds[k].along(dx.data());
        if (next < floors[k] && next < now)
        {
          bool held = false;
          for (auto& gl : goals) if (gl.weight == 1e3L && gl.terms == bounds[k].terms) held = true;
          if (held) continue;
          Goal h = bounds[k];
          h.value = bounds[k].value + std::max(now, floors[k]);
          h.weight = 1e3L;
          goals.push_back(h);
          heldText += " " + labels[k];
          added++;
        }
      }
      if (!added) break;
    }
    if (verbose && it == 0) printf("  first step %.3Le, %d held\n", big, (int)(goals.size() - goalsIn.size()));
    if (big < 1e-13L) break; // a stationary point of the goal distance
    std::vector<R> xt = x;
    for (int i = 0; i < F.n; i++) xt[i] += scale * dx[i];
    R rt;
    bool conv = F.correct(xt, 1e-17L, 12, &rt), in = conv && F.inside(xt, floorB * 0.5L), ok = conv && in;
    R et = ok ? goalError(goalsIn, xt) : 1e30L;
    if (verbose && !(ok && et < err * (1 + 1e-9L)) && delta < 1e-6L)
      printf("  step %d rejected: corrector %s (residual %.2Le), inside %d, goal error %.3Le\n", it, conv ? "converged" : "failed",
             rt, (int)in, et);
    if (ok && et < err * (1 + 1e-9L))
    {
      x = xt; err = et;
      delta = std::min(delta * 2, (R)0.05L);
      if (verbose && it % 20 == 0)
        printf("  step %d: goal error %.3Le, null space %d, step %.2Le, held (orbit.value):%s\n", it, err, d, scale * big,
               heldText.c_str());
    }
    else delta /= 4;
  }
  return err;
}

// Values of orbit `o` permuted so that they are closest to the values `v` of an orbit of
// the same class (triangle general orbits: any order of P, Q, R); returns the distance.
static R alignOrbit(Shape sh, const Orbit& o, const std::vector<R>& v, std::vector<R>& aligned)
{
  aligned = o.val;
  auto dist = [&](const std::vector<R>& a) {
    R d = std::fabs(a[0] - v[0]) / v[0] * 0.05L;
    for (size_t k = 1; k < a.size(); k++) d += std::fabs(a[k] - v[k]);
    return d;
  };
  R best = dist(aligned);
  if (sh == TRI && o.cls == 2)
  {
    int perm[3] = {1, 2, 3};
    do
    {
      std::vector<R> t = {o.val[0], o.val[perm[0]], o.val[perm[1]], o.val[perm[2]]};
      R dd = dist(t);
      if (dd < best) { best = dd; aligned = t; }
    } while (std::next_permutation(perm, perm + 3));
  }
  return best;
}

// The fixed orbits of `target` matched to free orbits of the same class in `r` (greedy by
// distance); the matched orbits of r are permuted to line up. Returns orbit pairs.
static std::vector<std::pair<int, int>> matchFixed(RuleSpec& r, const RuleSpec& target)
{
  std::vector<std::pair<int, int>> pairs;
  std::vector<bool> usedT(target.orbits.size(), false), usedR(r.orbits.size(), false);
  for (;;)
  {
    R best = 1e30L; int bt = -1, br = -1;
    for (size_t t = 0; t < target.orbits.size(); t++)
    {
      if (!target.orbits[t].fixed || usedT[t]) continue;
      for (size_t o = 0; o < r.orbits.size(); o++)
      {
        if (usedR[o] || r.orbits[o].cls != target.orbits[t].cls) continue;
        std::vector<R> al;
        R d = alignOrbit(r.shape, r.orbits[o], target.orbits[t].val, al);
        if (d < best) { best = d; bt = (int)t; br = (int)o; }
      }
    }
    if (bt < 0) break;
    std::vector<R> al;
    alignOrbit(r.shape, r.orbits[br], target.orbits[bt].val, al);
    r.orbits[br].val = al;
    usedT[bt] = usedR[br] = true;
    pairs.push_back({bt, br});
  }
  return pairs;
}

// The orbits of `r` in the order of `target`: each matched orbit at the position of its
// tabulated orbit, the others of each class in their order in r; all of them free.
static RuleSpec arrangeAsTarget(const RuleSpec& r, const RuleSpec& target, const std::vector<std::pair<int, int>>& pairs)
{
  RuleSpec out = target;
  std::vector<bool> usedR(r.orbits.size(), false), filled(out.orbits.size(), false);
  for (auto& p : pairs) { out.orbits[p.first] = r.orbits[p.second]; usedR[p.second] = filled[p.first] = true; }
  for (size_t t = 0; t < out.orbits.size(); t++)
  {
    if (filled[t]) continue;
    for (size_t k = 0; k < r.orbits.size(); k++)
      if (!usedR[k] && r.orbits[k].cls == out.orbits[t].cls) { out.orbits[t] = r.orbits[k]; usedR[k] = true; break; }
  }
  for (auto& o : out.orbits) { o.fixed = false; o.text.clear(); }
  return out;
}

// Moves the exact rule `r` (every orbit free, the structure of `target`) along its
// family until the matched orbits reach the tabulated orbits of `target`, then fixes them
// and solves again. Writes the closest approach to outFile.closest and, when the rule
// passes the checks, the rule to outFile. Returns the goal distance reached.
static R pursueAndFinish(RuleSpec r, const RuleSpec& target, const std::string& outFile, const std::string& origin, bool& written)
{
  written = false;
  auto pairs = matchFixed(r, target);
  RuleSpec arranged = arrangeAsTarget(r, target, pairs);
  Family F(arranged);
  std::vector<R> xr = F.start();
  std::vector<Goal> goals;
  for (auto& p : pairs)
  {
    int f = (int)(std::find(F.freeOrbits.begin(), F.freeOrbits.end(), p.first) - F.freeOrbits.begin());
    std::vector<R> raw(nFreeParams(target.shape, target.orbits[p.first].cls));
    valuesToRaw(target.shape, target.orbits[p.first].cls, target.orbits[p.first].val, raw.data());
    for (size_t k = 0; k < raw.size(); k++) goals.push_back(Goal(F.offset[f] + (int)k, raw[k]));
  }
  R e0 = goalError(goals, xr);
  R err = pursue(F, xr, goals, 4000, getenv("QUADGEN_VERBOSE") != nullptr);
  printf("goal distance %.3Le -> %.3Le\n", e0, err);
  RuleSpec near = arranged;
  F.apply(near, xr);
  char buf[64];
  snprintf(buf, sizeof buf, "%.3Le", err);
  writeSolution(near, outFile + ".closest", origin + "; closest approach, goal distance " + buf);
  if (err > 1e-10L) return err;
  RuleSpec fin = near;
  for (size_t o = 0; o < fin.orbits.size(); o++)
    if (target.orbits[o].fixed) fin.orbits[o] = target.orbits[o];
  Solver T(fin);
  std::vector<R> xt(T.n);
  for (size_t f = 0; f < T.freeOrbits.size(); f++)
    valuesToParams(fin.shape, fin.orbits[T.freeOrbits[f]].cls, fin.orbits[T.freeOrbits[f]].val, &xt[T.offset[f]]);
  R c = T.run(xt, 5000);
  applySolution(fin, T, xt);
  RuleSpec rounded = fin;
  roundToDouble(rounded);
  Report rep = assess(rounded);
  printf("residual with the tabulated orbits fixed %.3Le\n", std::sqrt(c));
  printReport(rounded, rep);
  if (acceptable(rounded, rep))
  {
    writeSolution(fin, outFile, origin + ", moved along its family to the tabulated orbits, solved again with them fixed");
    written = true;
  }
  return err;
}

static void makeAllFree(RuleSpec& r)
{
  for (auto& o : r.orbits) { o.fixed = false; o.text.clear(); }
}

// Random exact rules of the structure of `name` with every orbit free, each moved along
// its family towards the tabulated orbits of `name`.
static int cmdPursueSearch(const std::string& name, const std::string& outFile, unsigned long long seed0, int starts)
{
  RuleSpec target = specByName(name);
  RuleSpec freeSpec = target;
  freeSpec.name = name + "free";
  for (auto& o : freeSpec.orbits) { o.fixed = false; o.text.clear(); o.val.clear(); }
  Solver S(freeSpec);
  R best = 1e30L;
  for (unsigned long long seed = seed0; seed < seed0 + starts; seed++)
  {
    std::mt19937_64 rng(seed);
    std::vector<R> x;
    randomStart(S, rng, x);
    RuleSpec r = freeSpec;
    applySolution(r, S, x);
    Family F0(r);
    std::vector<R> x0 = F0.start();
    R res = F0.settle(x0, 300);
    if (res > 1e-14L) { printf("seed %llu: no rule (residual %.2Le)\n", seed, res); continue; }
    F0.apply(r, x0);
    bool written;
    printf("seed %llu: ", seed);
    best = std::min(best, pursueAndFinish(r, target, outFile, "random rule from start seed " + std::to_string(seed), written));
    if (written) return 0;
  }
  printf("%s: best goal distance %.3Le\n", name.c_str(), best);
  return 2;
}

// quadgen pursue <target> <rule-file> <out-file>: the rule of the file (every orbit free)
// moved towards the tabulated orbits of the target.
static int cmdPursue(const std::string& name, const std::string& inFile, const std::string& outFile)
{
  RuleSpec target = specByName(name);
  RuleSpec r = target;
  readOrbits(r, inFile);
  makeAllFree(r);
  bool written;
  pursueAndFinish(r, target, outFile, "rule of " + inFile, written);
  return written ? 0 : 2;
}

// quadgen degenerate <rule> <in-file> <out-file> <orbit>:<kind>...: moves the rule of the
// file (every orbit free) along its family until the listed orbits reach the lower class
// (kinds, values as in the file: tetrahedron S211 "pa", "qa" -> S31, "pq" -> S22; triangle
// general "qr", "pq", "pr" -> two equal), then replaces them by orbits of that class.
static int cmdDegenerate(const std::string& name, const std::string& inFile, const std::string& outFile,
                         const std::vector<std::string>& moves)
{
  RuleSpec r = specByName(name);
  readOrbits(r, inFile);
  makeAllFree(r);
  Family F(r);
  std::vector<R> x = F.start();
  std::vector<Goal> goals;
  std::vector<std::pair<int, std::string>> list;
  for (auto& m : moves)
  {
    int o = atoi(m.c_str());
    std::string kind = m.substr(m.find(':') + 1);
    list.push_back({o, kind});
    int f = (int)(std::find(F.freeOrbits.begin(), F.freeOrbits.end(), o) - F.freeOrbits.begin());
    int b = F.offset[f];
    // raw: tetrahedron S211 (w, a, p), q = 1 - 2a - p; triangle general (w, Q, R), P = 1 - Q - R
    if (r.shape == TET && kind == "pa") goals.push_back(Goal({{b + 2, 1}, {b + 1, -1}}, 0));
    else if (r.shape == TET && kind == "qa") goals.push_back(Goal({{b + 1, 3}, {b + 2, 1}}, 1));
    else if (r.shape == TET && kind == "pq") goals.push_back(Goal({{b + 1, 1}, {b + 2, 1}}, 0.5L));
    else if (r.shape == TRI && kind == "qr") goals.push_back(Goal({{b + 1, 1}, {b + 2, -1}}, 0));
    else if (r.shape == TRI && kind == "pq") goals.push_back(Goal({{b + 1, 2}, {b + 2, 1}}, 1));
    else if (r.shape == TRI && kind == "pr") goals.push_back(Goal({{b + 1, 1}, {b + 2, 2}}, 1));
    else { fprintf(stderr, "bad move %s\n", m.c_str()); return 1; }
  }
  R e0 = goalError(goals, x);
  R err = pursue(F, x, goals, 4000, getenv("QUADGEN_VERBOSE") != nullptr);
  printf("%s: degeneration distance %.3Le -> %.3Le\n", name.c_str(), e0, err);
  F.apply(r, x);
  if (err > 1e-12L) { writeSolution(r, outFile + ".closest", "closest approach"); return 2; }
  for (auto& l : list)
  {
    Orbit& o = r.orbits[l.first];
    std::vector<R> v = o.val;
    if (r.shape == TET)
    {
      if (l.second == "pa") o.val = {3 * v[0], v[1], 1 - 3 * v[1]};
      if (l.second == "qa") o.val = {3 * v[0], v[1], 1 - 3 * v[1]};
      if (l.second == "pq") { R a = std::min(v[1], v[2]); o.val = {2 * v[0], a, 0.5L - a}; }
      o.cls = l.second == "pq" ? 2 : 1;
    }
    else
    {
      R A = l.second == "qr" ? v[2] : l.second == "pq" ? v[1] : v[3];
      o.val = {2 * v[0], A, 1 - 2 * A};
      o.cls = 1;
    }
  }
  Family G(r);
  std::vector<R> y = G.start();
  R rn;
  bool ok = G.correct(y, 1e-18L, 30, &rn);
  G.apply(r, y);
  printf("%s: residual after the change of class %.3Le\n", name.c_str(), rn);
  std::string origin = "degenerated from " + inFile + ":";
  for (auto& m : moves) origin += " " + m;
  writeSolution(r, outFile, origin);
  RuleSpec rounded = r;
  roundToDouble(rounded);
  printReport(rounded, assess(rounded));
  return ok ? 0 : 2;
}

// quadgen morph <target> <in-file> <out-file> <op>...: the rule of the file (every orbit
// free, its fixed orbits held near their values) moved along its family while the orbits
// of "drop:K" (orbit K of the file) lose their weight and the orbits of "add:C:v1:v2..."
// (class C, values after the weight, starting with a weight of 1e-9) join; the dropped
// orbits are then removed and the rule is moved towards the tabulated orbits of target.
static int cmdMorph(const std::string& name, const std::string& inFile, const std::string& outFile,
                    const std::vector<std::string>& ops)
{
  RuleSpec target = specByName(name);
  RuleSpec r = target;
  readOrbits(r, inFile);
  std::vector<bool> wasFixed;
  for (auto& o : r.orbits) wasFixed.push_back(o.fixed);
  makeAllFree(r);
  std::vector<int> drops;
  for (auto& op : ops)
  {
    if (op.compare(0, 5, "drop:") == 0) drops.push_back(atoi(op.c_str() + 5));
    else if (op.compare(0, 4, "add:") == 0)
    {
      Orbit o;
      std::istringstream is(op.substr(4));
      std::string t;
      std::getline(is, t, ':');
      o.cls = atoi(t.c_str());
      o.val.push_back(1e-9L);
      while (std::getline(is, t, ':')) o.val.push_back(strtold(t.c_str(), nullptr));
      r.orbits.push_back(o);
      wasFixed.push_back(false);
    }
  }
  Family F(r);
  std::vector<R> x = F.start();
  std::vector<Goal> goals;
  for (size_t f = 0; f < F.freeOrbits.size(); f++)
  {
    int o = F.freeOrbits[f];
    if (std::find(drops.begin(), drops.end(), o) != drops.end()) { F.vanishing[f] = true; goals.push_back(Goal(F.offset[f], 0)); }
    else if (wasFixed[o])
      for (int k = 0; k < nFreeParams(r.shape, r.orbits[o].cls); k++) goals.push_back(Goal(F.offset[f] + k, x[F.offset[f] + k]));
  }
  R e0 = goalError(goals, x);
  R err = pursue(F, x, goals, 4000, getenv("QUADGEN_VERBOSE") != nullptr);
  F.apply(r, x);
  printf("%s: morph distance %.3Le -> %.3Le\n", name.c_str(), e0, err);
  R wmax = 0;
  for (int o : drops) wmax = std::max(wmax, std::fabs(r.orbits[o].val[0]));
  printf("%s: largest weight left on the dropped orbits %.3Le\n", name.c_str(), wmax);
  if (wmax > 1e-12L) { writeSolution(r, outFile + ".closest", "morph closest approach"); return 2; }
  std::sort(drops.rbegin(), drops.rend());
  for (int o : drops) r.orbits.erase(r.orbits.begin() + o);
  Family G(r);
  std::vector<R> y = G.start();
  R rn;
  G.correct(y, 1e-18L, 30, &rn);
  G.apply(r, y);
  printf("%s: residual after removing the dropped orbits %.3Le\n", name.c_str(), rn);
  std::string origin = "morphed from " + inFile + ":";
  for (auto& op : ops) origin += " " + op;
  writeSolution(r, outFile + ".free", origin);
  bool written;
  pursueAndFinish(r, target, outFile, origin, written);
  return written ? 0 : 2;
}

// Solves again from the orbits of a file (all but the fixed ones are unknowns).
static int cmdSolve(const std::string& name, const std::string& inFile, const std::string& outFile)
{
  RuleSpec r = specByName(name);
  readOrbits(r, inFile);
  Solver S(r);
  std::vector<R> x(S.n);
  for (size_t f = 0; f < S.freeOrbits.size(); f++)
    valuesToParams(r.shape, r.orbits[S.freeOrbits[f]].cls, r.orbits[S.freeOrbits[f]].val, &x[S.offset[f]]);
  R cost = S.run(x, 5000);
  printf("%s: residual %.3Le\n", name.c_str(), std::sqrt(cost));
  applySolution(r, S, x);
  writeSolution(r, outFile, "solved again from " + inFile);
  RuleSpec rounded = r;
  roundToDouble(rounded);
  Report rep = assess(rounded);
  printReport(rounded, rep);
  return cost < 1e-30L ? 0 : 2;
}

static int cmdCheck(const std::string& name, const std::string& file)
{
  RuleSpec r = specByName(name);
  readSolution(r, file);
  roundToDouble(r);
  Report rep = assess(r);
  printReport(r, rep);
  return acceptable(r, rep) ? 0 : 2;
}

// Shortest decimal that reads back to the same double.
static std::string shortest(double v)
{
  char buf[64];
  for (int p = 1; p <= 17; p++)
  {
    snprintf(buf, sizeof buf, "%.*g", p, v);
    if (strtod(buf, nullptr) == v) break;
  }
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Text of value k of an orbit as it is stored.
static std::string valueText(const Orbit& o, int k)
{
  if (k < 0) return "0.25";
  if (o.fixed) return o.text[k];
  return shortest((double)o.val[k]);
}

// Orbit table of a tetrahedron rule: per orbit its class, the weight of each point and
// the values the points are drawn from (S4: 0.25; unused values 0.0).
static void emitTet(FILE* f, const RuleSpec& r)
{
  static const char* const kinds[] = {"S4", "S31", "S22", "S211", "S1111"};
  fprintf(f, "// Order %d: %d orbits, %d points.\n", r.degree, (int)r.orbits.size(), (int)expand(r).size());
  fprintf(f, "const TetOrbit TetRule%02d[] = {\n", r.degree);
  for (auto& o : r.orbits)
  {
    fprintf(f, "  {%s, %s", kinds[o.cls], valueText(o, 0).c_str());
    for (size_t k = 1; k <= 4; k++)
      fprintf(f, ", %s", k < o.val.size() ? valueText(o, (int)k).c_str() : o.cls == 0 && k == 1 ? "0.25" : "0.0");
    fprintf(f, "},\n");
  }
  fprintf(f, "};\n\n");
}

static RuleSpec tetGiven(int order)
{
  RuleSpec r;
  r.shape = TET; r.degree = order; r.name = "tet" + std::to_string(order);
  if (order == 2) r.pattern = 1;
  switch (order)
  {
  case 1: r.orbits.push_back(fixedOrbit(0, {"1.0"})); break;
  case 2: r.orbits.push_back(fixedOrbit(1, {"0.25", "0.1381966011250105", "0.5854101966249685"})); break;
  case 3:
    r.orbits.push_back(fixedOrbit(1, {"0.13852796651186214", "0.3280546967114267", "0.01583590986571992"}));
    r.orbits.push_back(fixedOrbit(1, {"0.11147203348813786", "0.10695227393293068", "0.679143178201208"}));
    break;
  case 5:
    r.orbits.push_back(fixedOrbit(1, {"0.11268792571801586", "0.3108859192633006", "0.06734224221009821"}));
    r.orbits.push_back(fixedOrbit(1, {"0.07349304311636196", "0.09273525031089122", "0.7217942490673264"}));
    r.orbits.push_back(fixedOrbit(2, {"0.042546020777081466", "0.04550370412564965", "0.45449629587435036"}));
    break;
  case 6:
    r.orbits.push_back(fixedOrbit(1, {"0.039922750258167494", "0.21460287125915203", "0.35619138622254387"}));
    r.orbits.push_back(fixedOrbit(1, {"0.010077211055320643", "0.04067395853461135", "0.877978124396166"}));
    r.orbits.push_back(fixedOrbit(1, {"0.055357181543654724", "0.3223378901422755", "0.0329863295731736"}));
    r.orbits.push_back(fixedOrbit(3, {"0.04821428571428572", "0.06366100187501753", "0.6030056647916492", "0.2696723314583157"}));
    break;
  case 7:
    r.orbits.push_back(fixedOrbit(0, {"0.09548528946413085"}));
    r.orbits.push_back(fixedOrbit(1, {"0.04232958120996703", "0.3157011497782028", "0.05289655066539156"}));
    r.orbits.push_back(fixedOrbit(2, {"0.03189692783285758", "0.05048982259839637", "0.44951017740160365"}));
    r.orbits.push_back(fixedOrbit(3, {"0.03720713072833462", "0.18883383102600104", "0.5751716375870001", "0.04716070036099784"}));
    r.orbits.push_back(fixedOrbit(3, {"0.008110770829903342", "0.021265472541483248", "0.8108302410985485", "0.14663881381848498"}));
    break;
  }
  return r;
}

static int cmdEmit(const std::string& dir, const std::string& out)
{
  FILE* f = fopen(out.c_str(), "w");
  if (!f) { fprintf(stderr, "cannot write %s\n", out.c_str()); return 1; }
  fprintf(f, "// Orbits of the tetrahedron quadrature rules in storage order. Generated by\n"
             "// tools/quadrature/quadgen (emit); do not edit by hand, regenerate with\n"
             "// tools/quadrature/generate.sh.\n\n"
             "#include \"Quadrature/QuadratureVolume_Tetrahedron_Rules.h\"\n\n"
             "namespace VARN\n{\nnamespace QuadratureTetRules\n{\n\n");
  int orders[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  int status = 0;
  std::vector<int> counts;
  for (int order : orders)
  {
    RuleSpec r;
    if (order <= 7) r = tetGiven(order);
    else
    {
      r = tetSpec(order);
      readOrbits(r, dir + "/" + r.name + ".txt");
      // Class order; within a class the order of the file.
      std::stable_sort(r.orbits.begin(), r.orbits.end(), [](const Orbit& a, const Orbit& b) { return a.cls < b.cls; });
      roundToDouble(r);
    }
    counts.push_back((int)r.orbits.size());
    Report rep = assess(r);
    printReport(r, rep);
    if (order > 7 && !acceptable(r, rep)) status = 2;
    emitTet(f, r);
  }
  fprintf(f, "const TetOrbit* const Orbits[nRule] = {\n ");
  for (size_t k = 0; k < counts.size(); k++) fprintf(f, " TetRule%02d,%s", orders[k], k % 7 == 6 ? "\n " : "");
  fprintf(f, "\n};\nconst int nOrbit[nRule] = {");
  for (size_t k = 0; k < counts.size(); k++) fprintf(f, "%s%d", k ? ", " : "", counts[k]);
  fprintf(f, "};\n\n} // namespace QuadratureTetRules\n} // namespace VARN\n");
  fclose(f);
  return status;
}

static int cmdEmitTri(const std::string& dir, const std::string& out)
{
  RuleSpec r = tri30Spec();
  readOrbits(r, dir + "/tri30.txt");
  bool anyFixed = false;
  for (auto& o : r.orbits) anyFixed = anyFixed || o.fixed;
  if (!anyFixed)
    // Class order, the two-equal orbits by decreasing A.
    std::stable_sort(r.orbits.begin(), r.orbits.end(), [](const Orbit& a, const Orbit& b) {
      if (a.cls != b.cls) return a.cls < b.cls;
      return a.cls == 1 && a.val[1] > b.val[1];
    });
  roundToDouble(r);
  Report rep = assess(r);
  printReport(r, rep);
  FILE* f = fopen(out.c_str(), "w");
  if (!f) { fprintf(stderr, "cannot write %s\n", out.c_str()); return 1; }
  fprintf(f, "// Orbits of the order-30 triangle quadrature rule in storage order. Generated by\n"
             "// tools/quadrature/quadgen (emit-tri); do not edit by hand, regenerate with\n"
             "// tools/quadrature/generate.sh.\n\n"
             "#include \"Quadrature/QuadratureArea_Triangle_Rules.h\"\n\n"
             "namespace VARN\n{\nnamespace QuadratureTriangleRules\n{\n\n");
  const char* kinds[] = {"Centroid", "TwoEqual", "General"};
  fprintf(f, "const TriangleOrbit Order30[] = {\n");
  for (auto& o : r.orbits)
  {
    fprintf(f, "  {%s, %s", kinds[o.cls], valueText(o, 0).c_str());
    for (size_t k = 1; k < 4; k++) fprintf(f, ", %s", k < o.val.size() ? valueText(o, k).c_str() : "0.0");
    fprintf(f, "},\n");
  }
  fprintf(f, "};\nconst int nOrder30 = %d;\n\n", (int)r.orbits.size());
  fprintf(f, "} // namespace QuadratureTriangleRules\n} // namespace VARN\n");
  fclose(f);
  return acceptable(r, rep) ? 0 : 2;
}

// Gauss-Legendre abscissae and weights on [-1, 1] for 1 to 12 and 20 points, computed in
// quadruple precision and rounded to the nearest double.
static int cmdGauss(const std::string& out)
{
  FILE* f = fopen(out.c_str(), "w");
  if (!f) { fprintf(stderr, "cannot write %s\n", out.c_str()); return 1; }
  fprintf(f, "// Gauss-Legendre abscissae (ascending) and weights on [-1, 1]. Generated by\n"
             "// tools/quadrature/quadgen (gauss); do not edit by hand.\n\n"
             "#include \"Quadrature/QuadratureLine_Rules.h\"\n\n"
             "namespace VARN\n{\nnamespace QuadratureLineRules\n{\n\n");
  int counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20};
  for (int idx = 0; idx < 13; idx++)
  {
    int m = counts[idx];
    std::vector<__float128> xs(m), ws(m);
    for (int i = 0; i < m; i++)
    {
      // i-th root from the top, refined by Newton; stored ascending.
      __float128 x = cosq(M_PIq * ((__float128)i + 0.75) / ((__float128)m + 0.5)), dp = 0;
      for (int it = 0; it < 100; it++)
      {
        __float128 p0 = 1, p1 = x;
        for (int k = 2; k <= m; k++) { __float128 p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k; p0 = p1; p1 = p2; }
        if (m == 1) { p1 = x; p0 = 1; }
        dp = m * (x * p1 - p0) / (x * x - 1);
        __float128 dx = p1 / dp;
        x -= dx;
        if (fabsq(dx) < (__float128)1e-33) break;
      }
      __float128 p0 = 1, p1 = x;
      for (int k = 2; k <= m; k++) { __float128 p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k; p0 = p1; p1 = p2; }
      dp = m * (x * p1 - p0) / (x * x - 1);
      __float128 w = 2 / ((1 - x * x) * dp * dp);
      xs[m - 1 - i] = x; ws[m - 1 - i] = w;
    }
    if (m % 2 == 1) xs[m / 2] = 0;
    // The two-point abscissa is the double one unit above the nearest (within the allowed
    // unit in the last place), the value whose mapped points are the tabulated
    // s = 0.21132486540518708 and 0.7886751345948129.
    if (m == 2) xs[0] = (__float128)(2 * 0.21132486540518708 - 1);
    // Mirror pairs explicitly.
    for (int i = 0; i < m / 2; i++) { xs[m - 1 - i] = -xs[i]; ws[m - 1 - i] = ws[i]; }
    fprintf(f, "static const double Abscissa%d[] = {", m);
    for (int i = 0; i < m; i++)
    {
      char b[80]; quadmath_snprintf(b, sizeof b, "%.36Qe", xs[i]);
      fprintf(f, "%s%s", i ? ", " : "", shortest(strtod(b, nullptr)).c_str());
    }
    fprintf(f, "};\nstatic const double Weight%d[] = {", m);
    for (int i = 0; i < m; i++)
    {
      char b[80]; quadmath_snprintf(b, sizeof b, "%.36Qe", ws[i]);
      fprintf(f, "%s%s", i ? ", " : "", shortest(strtod(b, nullptr)).c_str());
    }
    fprintf(f, "};\n");
  }
  fprintf(f, "\nconst double* const Abscissae[nRule] = {");
  for (int idx = 0; idx < 13; idx++) fprintf(f, "%sAbscissa%d", idx ? ", " : "", counts[idx]);
  fprintf(f, "};\nconst double* const Weights[nRule] = {");
  for (int idx = 0; idx < 13; idx++) fprintf(f, "%sWeight%d", idx ? ", " : "", counts[idx]);
  fprintf(f, "};\n");
  fprintf(f, "\n} // namespace QuadratureLineRules\n} // namespace VARN\n");
  fclose(f);
  return 0;
}

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    fprintf(stderr,
            "usage: quadgen search <tet8..tet14|tri30> <out-file> [seed] [threads] [seconds]\n"
            "       quadgen check <rule> <solution-file>\n"
            "       quadgen emit <solution-dir> <out.cpp>       (tetrahedron tables)\n"
            "       quadgen emit-tri <solution-dir> <out.cpp>   (order-30 triangle orbits)\n"
            "       quadgen gauss <out.cpp>                     (Gauss-Legendre tables)\n");
    return 1;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  if (getenv("QUADGEN_FLOOR_WEIGHT")) gFloorWeight = strtold(getenv("QUADGEN_FLOOR_WEIGHT"), nullptr);
  gQuickAbort = getenv("QUADGEN_QUICK_ABORT") != nullptr;
  gPatient = getenv("QUADGEN_PATIENT") != nullptr;
  if (getenv("QUADGEN_FLOOR_BARY")) gFloorBary = strtold(getenv("QUADGEN_FLOOR_BARY"), nullptr);
  std::string cmd = argv[1];
  if (cmd == "search" && argc >= 4)
    return cmdSearch(argv[2], argc > 4 ? strtoull(argv[4], nullptr, 10) : 1, argc > 5 ? atoi(argv[5]) : 4,
                     argc > 6 ? atof(argv[6]) : 600, argv[3]);
  if (cmd == "check" && argc >= 4) return cmdCheck(argv[2], argv[3]);
  if (cmd == "solve" && argc >= 5) return cmdSolve(argv[2], argv[3], argv[4]);
  if (cmd == "eliminate" && argc >= 6) return cmdEliminate(argv[2], argv[3], argv[4], argv[5]);
  if (cmd == "pursue-search" && argc >= 4)
    return cmdPursueSearch(argv[2], argv[3], argc > 4 ? strtoull(argv[4], nullptr, 10) : 1, argc > 5 ? atoi(argv[5]) : 10);
  if (cmd == "morph" && argc >= 6) return cmdMorph(argv[2], argv[3], argv[4], std::vector<std::string>(argv + 5, argv + argc));
  if (cmd == "pursue" && argc >= 5) return cmdPursue(argv[2], argv[3], argv[4]);
  if (cmd == "degenerate" && argc >= 6)
    return cmdDegenerate(argv[2], argv[3], argv[4], std::vector<std::string>(argv + 5, argv + argc));
  if (cmd == "emit" && argc >= 4) return cmdEmit(argv[2], argv[3]);
  if (cmd == "emit-tri" && argc >= 4) return cmdEmitTri(argv[2], argv[3]);
  if (cmd == "gauss" && argc >= 3) return cmdGauss(argv[2]);
  if (cmd == "selftest")
  {
    // The tabulated low-order tetrahedron rules and the moment equations must agree.
    int orders[] = {1, 2, 3, 5, 6, 7};
    for (int order : orders)
    {
      RuleSpec r = tetGiven(order);
      Solver S(r);
      std::vector<R> x, res;
      S.residual(x, res);
      R m = 0;
      for (R v : res) m = std::max(m, std::fabs(v));
      printf("tet%d: largest moment residual %.3Le\n", order, m);
      printReport(r, assess(r));
    }
    return 0;
  }
  fprintf(stderr, "bad arguments\n");
  return 1;
}
