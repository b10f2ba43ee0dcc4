// orbitfit: a fast search for the free orbits of one fully symmetric rule structure with
// its tabulated orbits fixed. Companion of quadgen (see README.md): it writes solution
// files in quadgen's format, which `quadgen solve` finishes in long double and `quadgen
// check` accepts or refuses.
//
// The moment equations use an orthonormal basis of the symmetric polynomials of the
// simplex up to the rule's degree, built once by Gram-Schmidt (long double, exact collapsed
// Gauss-Legendre inner products) from products of the centred power sums
// s_k = sum_i (lambda_i - 1/(dim + 1))^k, k = 2, 3 (and 4 on the tetrahedron), which
// generate the symmetric polynomials freely. An orbit then contributes its weight times its
// point count times the basis at its generator: one evaluation per orbit, with an
// analytic gradient. The generator of every orbit is a soft-max of its groups of equal
// barycentric values and the weight an exponential, so every iterate is an interior,
// positive rule. Levenberg-Marquardt in double runs from random or spread starts; `pin`
// moves a rule with one unknown more than equations along its family to a given spacing
// of its closest points.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

typedef long double L;

// ---------------------------------------------------------------------------------------
// Orbit classes (as in quadgen): triangle 0 centroid, 1 two equal, 2 general; tetrahedron
// 0 S4, 1 S31, 2 S22, 3 S211, 4 S1111. Groups: sizes of the groups of equal barycentric
// values, in the order of the values quadgen stores after the weight.

static const std::vector<int>& groups(int dim, int cls)
{
  static const std::vector<std::vector<int>> tri = {{3}, {2, 1}, {1, 1, 1}};
  static const std::vector<std::vector<int>> tet = {{4}, {3, 1}, {2, 2}, {2, 1, 1}, {1, 1, 1, 1}};
  return dim == 2 ? tri[cls] : tet[cls];
}

static int orbitSize(int dim, int cls)
{
  static const int tri[] = {1, 3, 6}, tet[] = {1, 4, 6, 12, 24};
  return dim == 2 ? tri[cls] : tet[cls];
}

static int nParams(int dim, int cls) { return (int)groups(dim, cls).size(); } // weight + groups - 1

// ---------------------------------------------------------------------------------------
// Symmetric orthonormal basis.

static void gaussLegendre01(int n, std::vector<L>& x, std::vector<L>& w)
{
  x.resize(n); w.resize(n);
  const L pi = 3.141592653589793238462643383279503L;
  for (int i = 0; i < n; i++)
  {
    L z = std::cos(pi * (i + 0.75L) / (n + 0.5L)), dp = 0;
    for (int it = 0; it < 100; it++)
    {
      L p0 = 1, p1 = z;
      for (int k = 2; k <= n; k++) { L p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k; p0 = p1; p1 = p2; }
      dp = n * (z * p1 - p0) / (z * z - 1);
      L dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-19L) break;
    }
    x[i] = (1 - z) / 2;
    w[i] = 1 / ((1 - z * z) * dp * dp);
  }
}

// Collapsed Gauss-Legendre rule of the simplex with ng points per direction (exact for
// degree 2 ng - 1 - dim): barycentric points and weights summing to 1.
static void collapsedGauss(int dim, int ng, std::vector<std::vector<L>>& lam, std::vector<L>& wt)
{
  std::vector<L> gx, gw;
  gaussLegendre01(ng, gx, gw);
  if (dim == 2)
    for (int a = 0; a < ng; a++)
      for (int b = 0; b < ng; b++)
      {
        L y = gx[b], x = gx[a] * (1 - y);
        lam.push_back({1 - x - y, x, y});
        wt.push_back(2 * gw[a] * gw[b] * (1 - y));
      }
  else
    for (int a = 0; a < ng; a++)
      for (int b = 0; b < ng; b++)
        for (int q = 0; q < ng; q++)
        {
          L z = gx[q], y = gx[b] * (1 - z), x = gx[a] * (1 - gx[b]) * (1 - z);
          lam.push_back({1 - x - y - z, x, y, z});
          wt.push_back(6 * gw[a] * gw[b] * gw[q] * (1 - gx[b]) * (1 - z) * (1 - z));
        }
}

struct SymBasis
{
  int dim = 0, degree = 0, nb = 0;
  std::vector<int> mult, parent;        // multiplier power k and parent function per member
  std::vector<std::vector<L>> c;        // Gram-Schmidt coefficients of the earlier members
  std::vector<L> h;                     // normalisation

  void build(int dimIn, int deg)
  {
    dim = dimIn; degree = deg;
    // Exponents of s2, s3, s4 in graded order.
    std::vector<std::vector<int>> ex;
    std::map<std::vector<int>, int> index;
    int kmax = dim == 2 ? 3 : 4;
    for (int d = 0; d <= deg; d++)
      for (int i = 0; 2 * i <= d; i++)
        for (int j = 0; 2 * i + 3 * j <= d; j++)
        {
          int rest = d - 2 * i - 3 * j, k = 0;
          if (kmax == 3) { if (rest) continue; }
          else { if (rest % 4) continue; k = rest / 4; }
          std::vector<int> e = {i, j, k};
          index[e] = (int)ex.size();
          ex.push_back(e);
        }
    nb = (int)ex.size();
    mult.assign(nb, 0); parent.assign(nb, -1);
    for (int m = 1; m < nb; m++)
    {
      std::vector<int> e = ex[m];
      int k = e[0] ? 0 : e[1] ? 1 : 2;
      e[k]--;
      mult[m] = k + 2; parent[m] = index[e];
    }
    std::vector<std::vector<L>> lam;
    std::vector<L> wt;
    collapsedGauss(dim, deg + 3, lam, wt);
    size_t np = wt.size();
    std::vector<std::vector<L>> s(5, std::vector<L>(np, 0));
    for (size_t p = 0; p < np; p++)
      for (int k = 2; k <= 4; k++)
        for (int i = 0; i <= dim; i++) s[k][p] += std::pow(lam[p][i] - 1.0L / (dim + 1), k);
    std::vector<std::vector<L>> V(nb, std::vector<L>(np, 1));
    c.assign(nb, {}); h.assign(nb, 1);
    auto dot = [&](const std::vector<L>& u, const std::vector<L>& v) {
      L t = 0;
      for (size_t p = 0; p < np; p++) t += wt[p] * u[p] * v[p];
      return t;
    };
    for (int m = 1; m < nb; m++)
    {
      std::vector<L> v(np);
      for (size_t p = 0; p < np; p++) v[p] = s[mult[m]][p] * V[parent[m]][p];
      std::vector<L> cm(m, 0);
      for (int pass = 0; pass < 2; pass++)
        for (int l = 0; l < m; l++)
        {
          L t = dot(v, V[l]);
          cm[l] += t;
          for (size_t p = 0; p < np; p++) v[p] -= t * V[l][p];
        }
      L hn = std::sqrt(dot(v, v));
      for (size_t p = 0; p < np; p++) V[m][p] = v[p] / hn;
      c[m].assign(cm.begin(), cm.end());
      h[m] = hn;
    }
  }

  // Values psi[m] and barycentric gradients g[m * (dim + 1) + i] at lambda.
  // Evaluated in long double: the members are combinations with cancellation.
  void eval(const L* lam, L* psi, L* g) const
  {
    int nl = dim + 1;
    L s[5] = {0, 0, 0, 0, 0}, ds[5][4] = {};
    for (int i = 0; i < nl; i++)
    {
      L mu = lam[i] - 1.0L / nl;
      s[2] += mu * mu; s[3] += mu * mu * mu; s[4] += mu * mu * mu * mu;
      ds[2][i] = 2 * mu; ds[3][i] = 3 * mu * mu; ds[4][i] = 4 * mu * mu * mu;
    }
    psi[0] = 1;
    for (int i = 0; i < nl; i++) g[i] = 0;
    for (int m = 1; m < nb; m++)
    {
      int k = mult[m], p = parent[m];
      L v = s[k] * psi[p];
      L gv[4];
      for (int i = 0; i < nl; i++) gv[i] = ds[k][i] * psi[p] + s[k] * g[p * nl + i];
      const L* cm = c[m].data();
      for (int l = 0; l < m; l++)
      {
        v -= cm[l] * psi[l];
        for (int i = 0; i < nl; i++) gv[i] -= cm[l] * g[l * nl + i];
      }
      psi[m] = v / h[m];
      for (int i = 0; i < nl; i++) g[m * nl + i] = gv[i] / h[m];
    }
  }
};

// ---------------------------------------------------------------------------------------
// Problem: fixed orbits (values in quadgen's layout, verbatim text kept) and free orbits.

struct OrbitRec
{
  int cls = 0;
  bool fixed = false;
  std::vector<L> val;              // weight, then the stored values
  std::vector<std::string> text;   // verbatim decimals of a fixed orbit
};

struct Problem
{
  int dim = 3, degree = 12;
  std::string name;
  std::vector<OrbitRec> orbits;
  SymBasis B;
  std::vector<double> rhs; // exact means minus the fixed orbits' contributions
  std::vector<int> freeIdx, off;
  int n = 0;

  void setup()
  {
    B.build(dim, degree);
    rhs.assign(B.nb, 0);
    rhs[0] = 1;
    std::vector<L> psiL(B.nb);
    n = 0; freeIdx.clear(); off.clear();
    for (int o = 0; o < (int)orbits.size(); o++)
    {
      if (!orbits[o].fixed) { freeIdx.push_back(o); off.push_back(n); n += nParams(dim, orbits[o].cls); continue; }
      std::vector<L> lam = generator(orbits[o]);
      std::vector<L> psi(B.nb), g(B.nb * (dim + 1));
      B.eval(lam.data(), psi.data(), g.data());
      for (int m = 0; m < B.nb; m++) rhs[m] -= (double)(orbits[o].val[0] * orbitSize(dim, orbits[o].cls)) * psi[m];
    }
  }

  // Barycentric generator of an orbit from its stored values.
  std::vector<L> generator(const OrbitRec& o) const
  {
    const std::vector<L>& v = o.val;
    if (dim == 2)
    {
      if (o.cls == 0) return {1.0L / 3, 1.0L / 3, 1.0L / 3};
      if (o.cls == 1) return {v[1], v[1], v[2]};
      return {v[1], v[2], v[3]};
    }
    if (o.cls == 0) return {0.25, 0.25, 0.25, 0.25};
    if (o.cls == 1) return {v[1], v[1], v[1], v[2]};
    if (o.cls == 2) return {v[1], v[1], v[2], v[2]};
    if (o.cls == 3) return {v[1], v[1], v[2], v[3]};
    return {v[1], v[2], v[3], v[4]};
  }

  // Parameters of one free orbit -> group values, slot expansion and derivatives.
  // x[0] = log weight; x[1..G-1] = log ratios of group values to the last group's value.
  void groupValues(int cls, const double* x, std::vector<double>& gval) const
  {
    const std::vector<int>& gs = groups(dim, cls);
    int G = (int)gs.size();
    gval.assign(G, 0);
    double Z = 0;
    for (int k = 0; k < G; k++) { gval[k] = k + 1 < G ? std::exp(x[1 + k]) : 1.0; Z += gs[k] * gval[k]; }
    for (auto& v : gval) v /= Z;
  }

  void toParams(int cls, const std::vector<L>& v, double* x) const
  {
    const std::vector<int>& gs = groups(dim, cls);
    int G = (int)gs.size();
    x[0] = std::log((double)v[0]);
    // group values from stored values (S22 stores a and b: two groups of two)
    std::vector<double> gv(G);
    for (int k = 0; k < G; k++) gv[k] = std::max((double)v[1 + k], 1e-300);
    if (dim == 2 && cls == 0) return;
    if (dim == 3 && cls == 0) return;
    for (int k = 0; k + 1 < G; k++) x[1 + k] = std::log(gv[k] / gv[G - 1]);
  }

  std::vector<L> toValues(int cls, const double* x) const
  {
    std::vector<double> gv;
    groupValues(cls, x, gv);
    std::vector<L> v = {(L)std::exp(x[0])};
    if (dim == 2 && cls == 0) { v.push_back(1.0L / 3); return v; }
    if (dim == 3 && cls == 0) return v;
    for (double g : gv) v.push_back(g);
    return v;
  }

  // Residual r (nb) and Jacobian J (nb x n, row-major).
  void evaluate(const std::vector<double>& x, std::vector<double>& r, std::vector<double>* J) const
  {
    int nb = B.nb, nl = dim + 1;
    r.assign(nb, 0);
    for (int m = 0; m < nb; m++) r[m] = -rhs[m];
    if (J) J->assign((size_t)nb * n, 0);
    std::vector<L> psi(nb), g(nb * nl), lam(nl);
    std::vector<double> gv;
    for (size_t f = 0; f < freeIdx.size(); f++)
    {
      int cls = orbits[freeIdx[f]].cls;
      const double* xp = &x[off[f]];
      const std::vector<int>& gs = groups(dim, cls);
      int G = (int)gs.size();
      groupValues(cls, xp, gv);
      std::vector<int> slotGroup;
      for (int k = 0; k < G; k++)
        for (int i = 0; i < gs[k]; i++) slotGroup.push_back(k);
      for (int i = 0; i < nl; i++) lam[i] = gv[slotGroup[i]];
      B.eval(lam.data(), psi.data(), g.data());
      double W = std::exp(xp[0]) * orbitSize(dim, cls);
      for (int m = 0; m < nb; m++) r[m] += W * psi[m];
      if (!J) continue;
      // d gv_k / d x_j (j = 1..G-1) = gv_k (delta_kj - gs_j gv_j)
      for (int m = 0; m < nb; m++)
      {
        double* row = &(*J)[(size_t)m * n + off[f]];
        row[0] = W * psi[m];
        // derivative of psi wrt group value k: sum over slots of the group
        double dg[4] = {0, 0, 0, 0};
        for (int i = 0; i < nl; i++) dg[slotGroup[i]] += g[m * nl + i];
        for (int j = 0; j + 1 < G; j++)
        {
          double t = 0;
          for (int k = 0; k < G; k++) t += dg[k] * gv[k] * ((k == j ? 1.0 : 0.0) - gs[j] * gv[j]);
          row[1 + j] = W * t;
        }
      }
    }
  }
};

// ---------------------------------------------------------------------------------------
// Levenberg-Marquardt.

static bool cholSolve(std::vector<double> A, int n, const std::vector<double>& b, std::vector<double>& x)
{
  for (int j = 0; j < n; j++)
  {
    double s = A[j * n + j];
    for (int k = 0; k < j; k++) s -= A[j * n + k] * A[j * n + k];
    if (!(s > 0)) return false;
    A[j * n + j] = std::sqrt(s);
    for (int i = j + 1; i < n; i++)
    {
      double t = A[i * n + j];
      for (int k = 0; k < j; k++) t -= A[i * n + k] * A[j * n + k];
      A[i * n + j] = t / A[j * n + j];
    }
  }
  x.assign(n, 0);
  for (int i = 0; i < n; i++)
  {
    double t = b[i];
    for (int k = 0; k < i; k++) t -= A[i * n + k] * x[k];
    x[i] = t / A[i * n + i];
  }
  for (int i = n - 1; i >= 0; i--)
  {
    double t = x[i];
    for (int k = i + 1; k < n; k++) t -= A[k * n + i] * x[k];
    x[i] = t / A[i * n + i];
  }
  return true;
}

static double norm2(const std::vector<double>& r) { double s = 0; for (double v : r) s += v * v; return s; }

// Returns the final residual norm; iterations stop early on slow progress.
static double levenbergMarquardt(const Problem& P, std::vector<double>& x, int maxIter, bool quick)
{
  int n = P.n, nb = P.B.nb;
  std::vector<double> r, rt, J, A((size_t)n * n), g(n), dx, xt;
  P.evaluate(x, r, nullptr);
  double cost = norm2(r), lambda = 1e-2;
  for (int it = 0; it < maxIter && cost > 1e-30; it++)
  {
    P.evaluate(x, r, &J);
    for (int i = 0; i < n; i++)
    {
      double s = 0;
      for (int k = 0; k < nb; k++) s += J[(size_t)k * n + i] * r[k];
      g[i] = -s;
      for (int j = 0; j <= i; j++)
      {
        double t = 0;
        for (int k = 0; k < nb; k++) t += J[(size_t)k * n + i] * J[(size_t)k * n + j];
        A[i * n + j] = A[j * n + i] = t;
      }
    }
    bool ok = false;
    for (int tries = 0; tries < 20 && !ok; tries++)
    {
      std::vector<double> Al = A;
      for (int i = 0; i < n; i++) Al[i * n + i] += lambda * (A[i * n + i] + 1e-14);
      if (cholSolve(Al, n, g, dx))
      {
        xt = x;
        double big = 0;
        for (int i = 0; i < n; i++) { xt[i] += dx[i]; big = std::max(big, std::fabs(xt[i])); }
        if (big < 40)
        {
          P.evaluate(xt, rt, nullptr);
          double ct = norm2(rt);
          if (ct < cost) { ok = true; x = xt; cost = ct; lambda = std::max(lambda / 4, 1e-15); break; }
        }
      }
      lambda *= 5;
    }
    if (!ok) break;
    if (quick && ((it > 30 && cost > 1e-2) || (it > 80 && cost > 1e-5) || (it > 160 && cost > 1e-12))) break;
  }
  return std::sqrt(cost);
}

// ---------------------------------------------------------------------------------------
// Problems and solution files.

static OrbitRec fixedOrbit(int cls, std::vector<std::string> text)
{
  OrbitRec o;
  o.cls = cls; o.fixed = true; o.text = text;
  for (auto& t : text) o.val.push_back(strtold(t.c_str(), nullptr));
  return o;
}

static void addFree(Problem& p, int cls, int count)
{
  for (int i = 0; i < count; i++) { OrbitRec o; o.cls = cls; p.orbits.push_back(o); }
}

static Problem makeProblem(const std::string& name)
{
  Problem p;
  p.name = name;
  if (name == "tet12")
  {
    p.dim = 3; p.degree = 12;
    p.orbits.push_back(fixedOrbit(1, {"0.012767637700970742", "0.11529974435148015", "0.6541007669455596"}));
    addFree(p, 1, 3);
    p.orbits.push_back(fixedOrbit(1, {"0.0025713909308627183", "0.2500057301155837", "0.24998280965324893"}));
    addFree(p, 2, 2); addFree(p, 3, 5); addFree(p, 4, 2);
  }
  else if (name == "tet14")
  {
    p.dim = 3; p.degree = 14;
    p.orbits.push_back(fixedOrbit(1, {"0.004065113665270767", "0.32725336252384857", "0.01823991242845424"}));
    addFree(p, 1, 4); addFree(p, 3, 4); addFree(p, 4, 7);
  }
  else if (name == "tet14c" || name == "tet14d")
  {
    // The order-14 structure with one orbit degenerated: S31 -> S4 (c), or S1111 -> S211
    // (d); both square (47 equations and unknowns).
    p.dim = 3; p.degree = 14;
    if (name == "tet14c") addFree(p, 0, 1);
    p.orbits.push_back(fixedOrbit(1, {"0.004065113665270767", "0.32725336252384857", "0.01823991242845424"}));
    if (name == "tet14c") { addFree(p, 1, 3); addFree(p, 3, 4); addFree(p, 4, 7); }
    else { addFree(p, 1, 4); addFree(p, 3, 5); addFree(p, 4, 6); }
  }
  else if (name == "tri30")
  {
    p.dim = 2; p.degree = 30;
    p.orbits.push_back(fixedOrbit(0, {"0.015579960202899", "0.33333333333333"}));
    p.orbits.push_back(fixedOrbit(1, {"0.003177233700534", "0.49633494178362", "0.00733011643277"}));
    p.orbits.push_back(fixedOrbit(1, {"0.010483426635731", "0.45850216209852", "0.08299567580296"}));
    addFree(p, 1, 9);
    p.orbits.push_back(fixedOrbit(1, {"0.000298262826135", "0.00476467761544", "0.99047064476913"}));
    p.orbits.push_back(fixedOrbit(2, {"0.000998905685079", "0.58377935789334", "0.00092537119335", "0.41529527091331"}));
    addFree(p, 2, 21);
    p.orbits.push_back(fixedOrbit(2, {"0.013824702182165", "0.48813116594672", "0.18994565282198", "0.3219231812313"}));
  }
  else { fprintf(stderr, "unknown rule %s\n", name.c_str()); exit(1); }
  p.setup();
  return p;
}

static std::vector<OrbitRec> readOrbitFile(const std::string& file)
{
  std::ifstream in(file);
  if (!in) { fprintf(stderr, "cannot read %s\n", file.c_str()); exit(1); }
  std::vector<OrbitRec> out;
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string kind, t;
    OrbitRec o;
    ls >> kind >> o.cls;
    o.fixed = kind == "fixed";
    while (ls >> t) { o.val.push_back(strtold(t.c_str(), nullptr)); o.text.push_back(t); }
    out.push_back(o);
  }
  return out;
}

static void writeFile(const Problem& P, const std::vector<double>& x, const std::string& file, const std::string& origin)
{
  FILE* f = fopen(file.c_str(), "w");
  fprintf(f, "# %s: degree %d, %s\n", P.name.c_str(), P.degree, origin.c_str());
  size_t fi = 0;
  for (int o = 0; o < (int)P.orbits.size(); o++)
  {
    const OrbitRec& r = P.orbits[o];
    fprintf(f, "%s %d", r.fixed ? "fixed" : "free", r.cls);
    if (r.fixed) for (auto& t : r.text) fprintf(f, " %s", t.c_str());
    else
    {
      std::vector<L> v = P.toValues(r.cls, &x[P.off[fi++]]);
      for (L t : v) fprintf(f, " %.21Lg", t);
    }
    fprintf(f, "\n");
  }
  fclose(f);
}

// ---------------------------------------------------------------------------------------
// Starts.

static void randomStart(const Problem& P, std::mt19937_64& rng, std::vector<double>& x)
{
  std::normal_distribution<double> N(0, 1);
  double fixedW = 0; int freePts = 0;
  for (auto& o : P.orbits)
    if (o.fixed) fixedW += (double)o.val[0] * orbitSize(P.dim, o.cls);
    else freePts += orbitSize(P.dim, o.cls);
  x.assign(P.n, 0);
  for (size_t f = 0; f < P.freeIdx.size(); f++)
  {
    int cls = P.orbits[P.freeIdx[f]].cls;
    double* xp = &x[P.off[f]];
    xp[0] = std::log((1 - fixedW) / freePts) + 0.7 * N(rng);
    int G = nParams(P.dim, cls);
    // Log ratios of the group values: normal, so that some orbits start near the boundary.
    for (int k = 1; k < G; k++) xp[k] = 1.6 * N(rng);
  }
}

// Triangle starts spread like a Gauss-type rule: each generator is a point y of the
// positive octant of the unit sphere with lambda = y^2 (the uniform measure of the sphere
// maps onto the density 1 / sqrt(lambda0 lambda1 lambda2)); the orbits' images under
// every coordinate permutation and sign change repel each other, the fixed orbits stay.
// The weight of a point starts proportional to sqrt(lambda0 lambda1 lambda2).
struct SphereGen { double y[3]; int cls; bool fixed; };

// One repulsion step: every free generator moves by eta along the tangential force of the
// images of all generators (exponent expo), with a little noise; two-equal generators
// stay on their median.
static void repelStep(std::vector<SphereGen>& gens, double expo, double eta, std::mt19937_64& rng)
{
  static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::normal_distribution<double> N(0, 1);
  std::vector<std::vector<double>> force(gens.size(), std::vector<double>(3, 0));
  for (size_t a = 0; a < gens.size(); a++)
  {
    if (gens[a].fixed) continue;
    const double* ya = gens[a].y;
    for (size_t b = 0; b < gens.size(); b++)
    {
      const double* yb = gens[b].y;
      for (int p = 0; p < 6; p++)
        for (int sgn = 0; sgn < 8; sgn++)
        {
          double z[3], d2 = 0;
          for (int i = 0; i < 3; i++) { z[i] = yb[perms[p][i]] * ((sgn >> i) & 1 ? -1 : 1); d2 += (ya[i] - z[i]) * (ya[i] - z[i]); }
          if (d2 < 1e-20 || d2 > 0.5) continue; // the point itself, or far away
          double f = std::pow(d2, -0.5 * expo - 1);
          for (int i = 0; i < 3; i++) force[a][i] += f * (ya[i] - z[i]);
        }
    }
  }
  for (size_t a = 0; a < gens.size(); a++)
  {
    if (gens[a].fixed) continue;
    double* y = gens[a].y;
    double* f = force[a].data();
    if (gens[a].cls == 1) { double m = 0.5 * (f[0] + f[1]); f[0] = f[1] = m; }
    double fr = f[0] * y[0] + f[1] * y[1] + f[2] * y[2], fn = 0;
    for (int i = 0; i < 3; i++) { f[i] -= fr * y[i]; fn += f[i] * f[i]; }
    fn = std::sqrt(fn);
    if (fn == 0) continue;
    double n2 = 0;
    for (int i = 0; i < 3; i++)
    {
      y[i] = std::fabs(y[i] + eta * (f[i] / fn + 0.1 * N(rng)));
      if (gens[a].cls == 1 && i == 1) y[1] = y[0];
      n2 += y[i] * y[i];
    }
    for (int i = 0; i < 3; i++) y[i] /= std::sqrt(n2);
  }
}

static void spreadStart(const Problem& P, std::mt19937_64& rng, std::vector<double>& x, int steps)
{
  std::uniform_real_distribution<double> U(0, 1);
  std::normal_distribution<double> N(0, 1);
  std::vector<SphereGen> gens;
  for (auto& o : P.orbits)
  {
    SphereGen g; g.cls = o.cls; g.fixed = o.fixed;
    std::vector<double> lam(3);
    if (o.fixed) { auto l = P.generator(o); for (int i = 0; i < 3; i++) lam[i] = (double)l[i]; }
    else if (o.cls == 1) { double A = 0.5 * U(rng); lam = {A, A, 1 - 2 * A}; }
    else
    {
      double s = 0;
      for (auto& l : lam) { l = std::pow(U(rng), 2.0); s += l; }
      for (auto& l : lam) l /= s;
    }
    for (int i = 0; i < 3; i++) g.y[i] = std::sqrt(std::max(lam[i], 0.0));
    gens.push_back(g);
  }
  const double expo = 1.0 + 2.0 * U(rng);
  for (int it = 0; it < steps; it++) repelStep(gens, expo, 0.03 * std::pow(0.02, (double)it / steps), rng);
  double fixedW = 0, freeW = 0;
  std::vector<double> wraw(gens.size(), 0);
  for (size_t a = 0; a < gens.size(); a++)
  {
    const OrbitRec& o = P.orbits[a];
    if (o.fixed) { fixedW += (double)o.val[0] * orbitSize(2, o.cls); continue; }
    const double* y = gens[a].y;
    wraw[a] = y[0] * y[1] * y[2] * std::exp(0.2 * N(rng));
    freeW += wraw[a] * orbitSize(2, o.cls);
  }
  x.assign(P.n, 0);
  for (size_t f = 0; f < P.freeIdx.size(); f++)
  {
    int a = P.freeIdx[f];
    const double* y = gens[a].y;
    std::vector<L> v = {(L)(wraw[a] * (1 - fixedW) / freeW)};
    if (P.orbits[a].cls == 1) { v.push_back(y[0] * y[0]); v.push_back(y[2] * y[2]); }
    else for (int i = 0; i < 3; i++) v.push_back(y[i] * y[i]);
    P.toParams(P.orbits[a].cls, v, &x[P.off[f]]);
  }
}

// The same spreading on the tetrahedron: generators on the positive orthant of the unit
// 3-sphere (lambda = y^2), tied slots of a class kept equal.
static void spreadStartTet(const Problem& P, std::mt19937_64& rng, std::vector<double>& x, int steps)
{
  std::uniform_real_distribution<double> U(0, 1);
  std::normal_distribution<double> N(0, 1);
  const int nl = 4;
  std::vector<std::vector<double>> ys;
  std::vector<std::vector<int>> slotGroup;
  for (auto& o : P.orbits)
  {
    const std::vector<int>& gs = groups(3, o.cls);
    std::vector<int> sg;
    for (int k = 0; k < (int)gs.size(); k++)
      for (int i = 0; i < gs[k]; i++) sg.push_back(k);
    std::vector<double> lam(nl);
    if (o.fixed) { auto l = P.generator(o); for (int i = 0; i < nl; i++) lam[i] = (double)l[i]; }
    else
    {
      std::vector<double> g(gs.size());
      double z = 0;
      for (size_t k = 0; k < gs.size(); k++) { g[k] = std::pow(U(rng), 2.0); z += gs[k] * g[k]; }
      for (int i = 0; i < nl; i++) lam[i] = g[sg[i]] / z;
    }
    std::vector<double> y(nl);
    for (int i = 0; i < nl; i++) y[i] = std::sqrt(lam[i]);
    ys.push_back(y);
    slotGroup.push_back(sg);
  }
  std::vector<std::vector<int>> perms;
  std::vector<int> pm = {0, 1, 2, 3};
  do perms.push_back(pm);
  while (std::next_permutation(pm.begin(), pm.end()));
  const double expo = 1.0 + 2.0 * U(rng);
  for (int it = 0; it < steps; it++)
  {
    double eta = 0.03 * std::pow(0.02, (double)it / steps);
    std::vector<std::vector<double>> force(ys.size(), std::vector<double>(nl, 0));
    for (size_t a = 0; a < ys.size(); a++)
    {
      if (P.orbits[a].fixed || P.orbits[a].cls == 0) continue;
      for (size_t b = 0; b < ys.size(); b++)
        for (auto& pr : perms)
          for (int sgn = 0; sgn < 16; sgn++)
          {
            double z[4], d2 = 0;
            for (int i = 0; i < nl; i++) { z[i] = ys[b][pr[i]] * ((sgn >> i) & 1 ? -1 : 1); d2 += (ys[a][i] - z[i]) * (ys[a][i] - z[i]); }
            if (d2 < 1e-20 || d2 > 0.5) continue;
            double f = std::pow(d2, -0.5 * expo - 1);
            for (int i = 0; i < nl; i++) force[a][i] += f * (ys[a][i] - z[i]);
          }
    }
    for (size_t a = 0; a < ys.size(); a++)
    {
      if (P.orbits[a].fixed || P.orbits[a].cls == 0) continue;
      std::vector<double>& y = ys[a];
      std::vector<double> f = force[a], gsum(4, 0), gcnt(4, 0);
      for (int i = 0; i < nl; i++) { gsum[slotGroup[a][i]] += f[i]; gcnt[slotGroup[a][i]]++; }
      for (int i = 0; i < nl; i++) f[i] = gsum[slotGroup[a][i]] / gcnt[slotGroup[a][i]];
      double fr = 0, fn = 0;
      for (int i = 0; i < nl; i++) fr += f[i] * y[i];
      for (int i = 0; i < nl; i++) { f[i] -= fr * y[i]; fn += f[i] * f[i]; }
      fn = std::sqrt(fn);
      if (fn == 0) continue;
      std::vector<double> noise(4);
      for (auto& v : noise) v = 0.1 * N(rng);
      double n2 = 0;
      for (int i = 0; i < nl; i++) { y[i] = std::fabs(y[i] + eta * (f[i] / fn + noise[slotGroup[a][i]])); n2 += y[i] * y[i]; }
      for (int i = 0; i < nl; i++) y[i] /= std::sqrt(n2);
    }
  }
  double fixedW = 0, freeW = 0;
  std::vector<double> wraw(ys.size(), 0);
  for (size_t a = 0; a < ys.size(); a++)
  {
    const OrbitRec& o = P.orbits[a];
    if (o.fixed) { fixedW += (double)o.val[0] * orbitSize(3, o.cls); continue; }
    wraw[a] = ys[a][0] * ys[a][1] * ys[a][2] * ys[a][3] * std::exp(0.2 * N(rng));
    freeW += wraw[a] * orbitSize(3, o.cls);
  }
  x.assign(P.n, 0);
  for (size_t f = 0; f < P.freeIdx.size(); f++)
  {
    int a = P.freeIdx[f];
    std::vector<L> v = {(L)(wraw[a] * (1 - fixedW) / freeW)};
    int last = -1;
    for (int i = 0; i < nl; i++)
      if (slotGroup[a][i] != last) { v.push_back(ys[a][i] * ys[a][i]); last = slotGroup[a][i]; }
    P.toParams(P.orbits[a].cls, v, &x[P.off[f]]);
  }
}

// ---------------------------------------------------------------------------------------

static int gSpreadSteps = 0; // ORBITFIT_SPREAD=steps: triangle starts from spreadStart

static int cmdSearch(const std::string& name, const std::string& out, unsigned long long seed0, long starts, double seconds)
{
  Problem P = makeProblem(name);
  printf("%s: %d equations, %d unknowns\n", name.c_str(), P.B.nb, P.n);
  auto t0 = std::chrono::steady_clock::now();
  double best = 1e300;
  long found = 0;
  for (long s = 0; s < starts; s++)
  {
    unsigned long long seed = seed0 + s;
    std::mt19937_64 rng(seed);
    std::vector<double> x;
    if (gSpreadSteps > 0 && P.dim == 2) spreadStart(P, rng, x, gSpreadSteps);
    else if (gSpreadSteps > 0) spreadStartTet(P, rng, x, gSpreadSteps);
    else randomStart(P, rng, x);
    double res = levenbergMarquardt(P, x, 400, true);
    if (res < best)
    {
      best = res;
      double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      printf("start %llu: residual %.3e (%.0f s, %ld starts)\n", seed, res, el, s + 1);
      fflush(stdout);
      writeFile(P, x, out + ".best", "orbitfit start " + std::to_string(seed));
    }
    if (res < 1e-9)
    {
      found++;
      writeFile(P, x, out + "." + std::to_string(seed), "orbitfit start " + std::to_string(seed));
    }
    double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (el > seconds) { printf("%ld starts in %.0f s, %ld found, best %.3e\n", s + 1, el, found, best); break; }
  }
  return found ? 0 : 2;
}

// Smallest distance between two points of the rule (free orbits from x), in the reference
// coordinates (the barycentric values of slots 1 to dim).
static double closestPair(const Problem& P, const std::vector<double>& x)
{
  std::vector<std::vector<double>> pts;
  size_t fi = 0;
  for (auto& o : P.orbits)
  {
    std::vector<L> v = o.fixed ? o.val : P.toValues(o.cls, &x[P.off[fi++]]);
    OrbitRec r = o;
    r.val = v;
    std::vector<L> g = P.generator(r);
    std::vector<double> lam(g.begin(), g.end());
    std::sort(lam.begin(), lam.end());
    do pts.push_back(std::vector<double>(lam.begin() + 1, lam.end()));
    while (std::next_permutation(lam.begin(), lam.end()));
  }
  double best = 1e300;
  for (size_t i = 0; i < pts.size(); i++)
    for (size_t j = i + 1; j < pts.size(); j++)
    {
      double d2 = 0;
      for (int k = 0; k < P.dim; k++) d2 += (pts[i][k] - pts[j][k]) * (pts[i][k] - pts[j][k]);
      best = std::min(best, d2);
    }
  return std::sqrt(best);
}

static void fileToParams(const Problem& P, const std::string& file, std::vector<double>& x)
{
  std::vector<OrbitRec> orbits = readOrbitFile(file);
  if (orbits.size() != P.orbits.size()) { fprintf(stderr, "%s does not match %s\n", file.c_str(), P.name.c_str()); exit(1); }
  x.assign(P.n, 0);
  for (size_t f = 0; f < P.freeIdx.size(); f++) P.toParams(orbits[P.freeIdx[f]].cls, orbits[P.freeIdx[f]].val, &x[P.off[f]]);
}

// Moment residuals plus (closest spacing - target), and their Jacobian (the last row by
// central differences).
static void pinnedResidual(const Problem& P, const std::vector<double>& x, double target, std::vector<double>& r,
                           std::vector<double>* J)
{
  P.evaluate(x, r, J);
  r.push_back(closestPair(P, x) - target);
  if (!J) return;
  for (int k = 0; k < P.n; k++)
  {
    std::vector<double> xp = x, xm = x;
    const double h = 1e-7;
    xp[k] += h; xm[k] -= h;
    J->push_back((closestPair(P, xp) - closestPair(P, xm)) / (2 * h));
  }
}

// Moves an exact rule with one unknown more than equations along its family until its two
// closest points are `target` apart: damped Gauss-Newton on the moment equations plus
// that one equation, the target approached in twenty stages.
static int cmdPin(const std::string& name, const std::string& file, double target, const std::string& out)
{
  Problem P = makeProblem(name);
  std::vector<double> x;
  fileToParams(P, file, x);
  const int n = P.n, m = P.B.nb + 1;
  const double start = closestPair(P, x);
  std::vector<double> r, rt, J, A((size_t)n * n), g(n), dx;
  double cost = 0;
  for (int stage = 1; stage <= 20; stage++)
  {
    const double goal = start + (target - start) * stage / 20;
    double lambda = 1e-6;
    pinnedResidual(P, x, goal, r, nullptr);
    cost = norm2(r);
    for (int it = 0; it < 100 && cost > 1e-32; it++)
    {
      pinnedResidual(P, x, goal, r, &J);
      for (int i = 0; i < n; i++)
      {
        double t = 0;
        for (int k = 0; k < m; k++) t += J[(size_t)k * n + i] * r[k];
        g[i] = -t;
        for (int j = 0; j <= i; j++)
        {
          double u = 0;
          for (int k = 0; k < m; k++) u += J[(size_t)k * n + i] * J[(size_t)k * n + j];
          A[(size_t)i * n + j] = A[(size_t)j * n + i] = u;
        }
      }
      bool ok = false;
      for (int tries = 0; tries < 30 && !ok; tries++, lambda *= 5)
      {
        std::vector<double> Al = A;
        for (int i = 0; i < n; i++) Al[(size_t)i * n + i] += lambda * (A[(size_t)i * n + i] + 1e-14);
        if (!cholSolve(Al, n, g, dx)) continue;
        std::vector<double> xt = x;
        for (int i = 0; i < n; i++) xt[i] += dx[i];
        pinnedResidual(P, xt, goal, rt, nullptr);
        if (norm2(rt) < cost) { ok = true; x = xt; cost = norm2(rt); lambda = std::max(lambda / 25, 1e-15); }
      }
      if (!ok) break;
    }
    printf("stage %d: closest %.17g, residual %.3e\n", stage, closestPair(P, x), std::sqrt(cost));
  }
  writeFile(P, x, out, "pinned from " + file + ": closest points " + std::to_string(target) + " apart");
  return std::sqrt(cost) < 1e-13 ? 0 : 2;
}

// Residual of a solution file (every orbit as given) in the symmetric basis.
static int cmdResidual(const std::string& name, const std::string& file)
{
  Problem P = makeProblem(name);
  std::vector<OrbitRec> orbits = readOrbitFile(file);
  std::vector<L> r(P.B.nb, 0);
  r[0] = -1;
  std::vector<L> psi(P.B.nb), g(P.B.nb * (P.dim + 1));
  for (auto& o : orbits)
  {
    std::vector<L> lam = P.generator(o);
    P.B.eval(lam.data(), psi.data(), g.data());
    for (int m = 0; m < P.B.nb; m++) r[m] += o.val[0] * orbitSize(P.dim, o.cls) * psi[m];
  }
  L s = 0;
  for (L v : r) s += v * v;
  printf("%s: residual %.3Le over %d symmetric functions\n", file.c_str(), std::sqrt(s), P.B.nb);
  return 0;
}

int main(int argc, char** argv)
{
  std::vector<std::string> a(argv + 1, argv + argc);
  if (const char* e = getenv("ORBITFIT_SPREAD")) gSpreadSteps = atoi(e);
  if (a.size() >= 2 && a[0] == "residual") return cmdResidual(a[1], a[2]);
  if (a.size() >= 5 && a[0] == "pin") return cmdPin(a[1], a[2], std::stod(a[3]), a[4]);
  if (a.size() >= 3 && a[0] == "search")
    return cmdSearch(a[1], a[2], a.size() > 3 ? std::stoull(a[3]) : 1, a.size() > 4 ? std::stol(a[4]) : 1000000000L,
                     a.size() > 5 ? std::stod(a[5]) : 1e30);
  fprintf(stderr, "usage: orbitfit search <rule> <out> [seed] [starts] [seconds] | residual <rule> <file>\n");
  return 1;
}
