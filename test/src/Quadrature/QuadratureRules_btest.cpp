// Every rule of every class: exactness up to its degree and not beyond, positive weights
// summing to 1 (pentatope: signed weights), points inside, full symmetry and the orbit
// structure of the simplex rules, and the order-index tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

using namespace VARN;

namespace
{

// The values index the name table in label, so a new shape must be added to both in the same
// place.
enum Shape { LineShape, QuadShape, HexShape, TriangleShape, TetShape, PentatopeShape };

// One quadrature point in a form common to the shapes; coordinates past the rule's dimension stay
// 0.
struct RulePoint
{
  double w;
  std::array<double, 4> x;
};

// A rule copied out of its class, so that the checks below can treat the different shapes alike.
struct RuleData
{
  Shape shape;
  int dim;
  int orderidx;
  int order;  // order_ of the rule
  int degree; // degree of exactness
  std::vector<RulePoint> points;
};

// Reads a rule by its order index; get hides that the classes take different numbers of
// coordinates. Callers have to name Rule explicitly, because it cannot be deduced from a lambda
// passed as a std::function. The degree starts out equal to the order, and the caller corrects it
// where that does not hold.
template<class Rule>
RuleData collect(Shape shape, int dim, int orderidx, const std::function<void(const Rule&, int, RulePoint&)>& get)
{
  Rule rule(Rule::getOrderFromIndex(orderidx));
  RuleData data{shape, dim, orderidx, rule.order(), rule.order(), {}};
  for (int n = 0; n < rule.nQuadrature(); n++)
  {
    RulePoint p{0, {{0, 0, 0, 0}}};
    get(rule, n, p);
    data.points.push_back(p);
  }
  return data;
}

std::vector<RuleData> allRules()
{
  std::vector<RuleData> rules;
  // The loops run over the whole index table of a class, so a rule added to a table is picked up
  // by the checks without a change here.
  for (int i = 0; i < QuadratureLine::nOrderIdx; i++)
    rules.push_back(collect<QuadratureLine>(LineShape, 1, i, [](const QuadratureLine& r, int n, RulePoint& p) {
      r.weight(n, p.w);
      r.coordinate(n, p.x[0]);
    }));
  for (int i = 0; i < QuadratureArea<Quad>::nOrderIdx; i++)
    rules.push_back(collect<QuadratureArea<Quad>>(QuadShape, 2, i, [](const QuadratureArea<Quad>& r, int n, RulePoint& p) {
      r.weight(n, p.w);
      r.coordinates(n, p.x[0], p.x[1]);
    }));
  for (int i = 0; i < QuadratureVolume<Hex>::nOrderIdx; i++)
    rules.push_back(collect<QuadratureVolume<Hex>>(HexShape, 3, i, [](const QuadratureVolume<Hex>& r, int n, RulePoint& p) {
      r.weight(n, p.w);
      r.coordinates(n, p.x[0], p.x[1], p.x[2]);
    }));
  for (int i = 0; i < QuadratureArea<Triangle>::nOrderIdx; i++)
    rules.push_back(collect<QuadratureArea<Triangle>>(TriangleShape, 2, i,
                                                      [](const QuadratureArea<Triangle>& r, int n, RulePoint& p) {
                                                        r.weight(n, p.w);
                                                        r.coordinates(n, p.x.data());
                                                      }));
  for (int i = 0; i < QuadratureVolume<Tet>::nOrderIdx; i++)
    rules.push_back(collect<QuadratureVolume<Tet>>(TetShape, 3, i, [](const QuadratureVolume<Tet>& r, int n, RulePoint& p) {
      r.weight(n, p.w);
      r.coordinates(n, p.x.data());
    }));
  for (int i = 0; i < QuadratureSpacetime<Pentatope>::nOrderIdx; i++)
  {
    RuleData d = collect<QuadratureSpacetime<Pentatope>>(
        PentatopeShape, 4, i, [](const QuadratureSpacetime<Pentatope>& r, int n, RulePoint& p) {
          r.weight(n, p.w);
          r.coordinates(n, p.x.data());
        });
    // Integer division makes an even order count as the next odd degree: order 4 gives 2 * 2 + 1 =
    // 5, and order 3 stays 3.
    d.degree = 2 * (d.order / 2) + 1;
    rules.push_back(d);
  }
  return rules;
}

// Built on the first call and shared by the tests afterwards, since collecting the rules anew in
// each test would repeat the same work.
const std::vector<RuleData>& rules()
{
  static const std::vector<RuleData> all = allRules();
  return all;
}

std::string label(const RuleData& r)
{
  static const char* names[] = {"line", "quad", "hex", "triangle", "tet", "pentatope"};
  return std::string(names[r.shape]) + " order index " + std::to_string(r.orderidx);
}

// Computed in double because the arguments go past 20, the last factorial that fits a 64-bit
// integer: the order-30 triangle rule needs up to 33!. For 0 and 1 the loop is skipped and the
// result is 1.
double factorial(int n)
{
  double f = 1;
  for (int i = 2; i <= n; i++) f *= i;
  return f;
}

// Exact mean of s^a t^b u^c v^d over the reference element.
double exactMean(Shape shape, const std::array<int, 4>& e)
{
  // On a simplex of dimension d the integral of a monomial is the product of its exponents'
  // factorials over (sum + d)!. Multiplying by d! divides by the volume, so the mean of 1 is 1.
  // For s on the triangle this gives 2 * 1 / 3! = 1/3.
  switch (shape)
  {
  case LineShape: return 1.0 / (e[0] + 1);
  case QuadShape: return 1.0 / ((e[0] + 1) * (e[1] + 1));
  case HexShape: return 1.0 / ((e[0] + 1) * (e[1] + 1) * (e[2] + 1));
  case TriangleShape: return 2 * factorial(e[0]) * factorial(e[1]) / factorial(e[0] + e[1] + 2);
  case TetShape: return 6 * factorial(e[0]) * factorial(e[1]) * factorial(e[2]) / factorial(e[0] + e[1] + e[2] + 3);
  case PentatopeShape:
    return 24 * factorial(e[0]) * factorial(e[1]) * factorial(e[2]) * factorial(e[3]) /
           factorial(e[0] + e[1] + e[2] + e[3] + 4);
  }
  return 0;
}

// Every exponent tuple of total degree `degree` in `dim` variables.
void exponents(int dim, int degree, std::vector<std::array<int, 4>>& out)
{
  // The last variable takes the degree that is left, so the total is exact without filtering. Two
  // variables at degree 2 give (0, 2), (1, 1) and (2, 0). Exponents past dim stay 0.
  std::array<int, 4> e{{0, 0, 0, 0}};
  // A std::function and not a plain lambda, because the body calls itself by name.
  std::function<void(int, int)> rec = [&](int k, int left) {
    if (k == dim - 1) { e[k] = left; out.push_back(e); return; }
    for (int a = 0; a <= left; a++) { e[k] = a; rec(k + 1, left - a); }
  };
  rec(0, degree);
}

// Powers 0 to degree + 1 of every coordinate of every point.
typedef std::vector<std::array<std::vector<double>, 4>> PowerTable;

PowerTable powers(const RuleData& r)
{
  PowerTable table(r.points.size());
  for (size_t n = 0; n < r.points.size(); n++)
    for (int d = 0; d < r.dim; d++)
    {
      // Starting at 1.0 settles power 0; the others follow by repeated multiplication. The extra
      // power is needed by the check one degree beyond exactness.
      table[n][d].assign(r.degree + 2, 1.0);
      for (int k = 1; k <= r.degree + 1; k++) table[n][d][k] = table[n][d][k - 1] * r.points[n].x[d];
    }
  return table;
}

// Relative error of one monomial, against the magnitude of the weighted terms.
double monomialError(const RuleData& r, const PowerTable& pw, const std::array<int, 4>& e, double& relToExact)
{
  // The returned error is measured against the sum of absolute terms, so that cancellation between
  // weights of opposite sign is not taken for a wrong rule. relToExact is measured against the
  // exact mean, which is positive for these monomials, and serves the check beyond the degree.
  double sum = 0, magnitude = 0;
  for (size_t n = 0; n < r.points.size(); n++)
  {
    double m = r.points[n].w;
    for (int d = 0; d < r.dim; d++) m *= pw[n][d][e[d]];
    sum += m;
    magnitude += std::fabs(m);
  }
  const double exact = exactMean(r.shape, e);
  relToExact = std::fabs(sum - exact) / exact;
  return std::fabs(sum - exact) / magnitude;
}

// Legendre polynomial of degree m on [0, 1].
double legendre01(int m, double s)
{
  // Maps s to x in [-1, 1] and applies the three-term recurrence. For m = 1 the loop does not run
  // and x itself is returned; for m = 2 at s = 1 the step gives (3 * 1 * 1 - 1) / 2 = 1.
  double x = 2 * s - 1, p0 = 1, p1 = x;
  if (m == 0) return 1;
  for (int k = 2; k <= m; k++) { double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k; p0 = p1; p1 = p2; }
  return p1;
}

// Element 0 is the coordinate that the rule does not store, 1 minus the others, and element d + 1
// is x[d]. The permutation check relies on this layout.
std::vector<double> barycentric(const RuleData& r, const RulePoint& p)
{
  double l0 = 1;
  for (int d = 0; d < r.dim; d++) l0 -= p.x[d];
  std::vector<double> lam{l0};
  for (int d = 0; d < r.dim; d++) lam.push_back(p.x[d]);
  return lam;
}

bool isSimplex(Shape s) { return s == TriangleShape || s == TetShape || s == PentatopeShape; }

} // namespace

// Integration is linear, so testing the monomials up to the degree covers the polynomials up to
// that degree.
TEST(QuadratureRules, ExactToTheirDegree)
{
  for (const RuleData& r : rules())
  {
    // The order-30 triangle rule holds decimals of 14 to 15 digits.
    const double tol = (r.shape == TriangleShape && r.order == 30) ? 1e-12 : 1e-13;
    // The powers are tabled once per rule, since the same ones recur in many monomials.
    const PowerTable pw = powers(r);
    for (int degree = 0; degree <= r.degree; degree++)
    {
      std::vector<std::array<int, 4>> es;
      exponents(r.dim, degree, es);
      for (auto& e : es)
      {
        double relToExact;
        EXPECT_LT(monomialError(r, pw, e, relToExact), tol)
            << label(r) << " exponents " << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
      }
    }
  }
}

// Guards the other side of the degree: a rule that is exact further than stated would mean that
// the order tables do not describe the stored points.
TEST(QuadratureRules, NotExactBeyondTheirDegree)
{
  for (const RuleData& r : rules())
  {
    if (r.shape == LineShape || r.shape == QuadShape || r.shape == HexShape)
    {
      // The square of the Legendre polynomial of the point count vanishes at the Gauss
      // points; its mean is 1/(2m + 1).
      const int m = (r.order + 1) / 2;
      // Testing along the first coordinate is enough, as the weights over the other directions sum
      // to 1. For order 3, m = 2: the sum is nearly 0 while the mean is 1/5, so the difference
      // exceeds the bound of 1/10.
      double sum = 0;
      for (auto& p : r.points) sum += p.w * legendre01(m, p.x[0]) * legendre01(m, p.x[0]);
      EXPECT_GT(std::fabs(sum - 1.0 / (2 * m + 1)), 0.5 / (2 * m + 1)) << label(r);
      continue;
    }
    std::vector<std::array<int, 4>> es;
    exponents(r.dim, r.degree + 1, es);
    const PowerTable pw = powers(r);
    // Some monomials of the next degree may still come out right, for instance by symmetry. One
    // clear miss is enough, so the largest error is taken.
    double largest = 0;
    for (auto& e : es)
    {
      double relToExact;
      monomialError(r, pw, e, relToExact);
      largest = std::max(largest, relToExact);
    }
    // Well above the rounding that the exactness test allows.
    const double threshold = (r.shape == TriangleShape && r.order == 30) ? 1e-10 : 1e-11;
    EXPECT_GT(largest, threshold) << label(r);
  }
}

TEST(QuadratureRules, WeightsSumToOne)
{
  for (const RuleData& r : rules())
  {
    // Accumulated in extended precision, so that the stored weights are measured rather
    // than the rounding of the summation.
    long double sum = 0;
    for (auto& p : r.points) sum += p.w;
    // Pentatope weights of both signs partly cancel and leave more rounding than the sum suggests,
    // and the order-30 triangle weights are rounded decimals. Both get a wider tolerance than the
    // other rules.
    const double tol = r.shape == PentatopeShape ? 1e-13 : (r.shape == TriangleShape && r.order == 30) ? 2e-14 : 1e-15;
    EXPECT_NEAR(static_cast<double>(sum), 1.0, tol) << label(r);
  }
}

TEST(QuadratureRules, PositiveWeightsAndInteriorPoints)
{
  for (const RuleData& r : rules())
  {
    for (size_t n = 0; n < r.points.size(); n++)
    {
      const RulePoint& p = r.points[n];
      // The pentatope rules have negative weights, so for them just the position of the points is
      // checked.
      if (r.shape != PentatopeShape)
      {
        EXPECT_GT(p.w, 0) << label(r) << " point " << n;
      }
      // On a simplex, positive barycentric values cover the slanted face too: the first one is
      // positive when the coordinates sum to less than 1. The comparison is strict, so points on
      // the boundary fail as well.
      if (isSimplex(r.shape))
        for (double l : barycentric(r, p)) EXPECT_GT(l, 0) << label(r) << " point " << n;
      else
        for (int d = 0; d < r.dim; d++)
        {
          EXPECT_GT(p.x[d], 0) << label(r) << " point " << n;
          EXPECT_LT(p.x[d], 1) << label(r) << " point " << n;
        }
    }
  }
}

// Renumbering the vertices of a simplex must map the rule onto itself, or results would depend on
// how a cell is numbered. For each of the (dim + 1)! permutations, the image of a point has to
// coincide with a point of equal weight.
TEST(QuadratureRules, SimplexRulesInvariantUnderVertexPermutations)
{
  for (const RuleData& r : rules())
  {
    if (!isSimplex(r.shape)) continue;
    const double tol = (r.shape == TriangleShape && r.order == 30) ? 1.1e-14 : 1e-15;
    std::vector<int> perm(r.dim + 1);
    // next_permutation visits the complete set only when it starts from ascending order.
    for (int k = 0; k <= r.dim; k++) perm[k] = k;
    do
    {
      int unmatched = 0;
      for (auto& p : r.points)
      {
        std::vector<double> lam = barycentric(r, p);
        bool found = false;
        for (auto& q : r.points)
        {
          // Points of an orbit carry the same stored weight, so comparing it exactly is a valid
          // and cheap first filter.
          if (q.w != p.w) continue;
          bool same = true;
          // Swapping the first two vertices, perm = {1, 0, 2}, sends (s, t) to (1 - s - t, t).
          // Comparing dim values is enough, because the remaining one follows from the sum of 1.
          for (int d = 0; d < r.dim && same; d++) same = std::fabs(lam[perm[d + 1]] - q.x[d]) <= tol;
          if (same) { found = true; break; }
        }
        if (!found) unmatched++;
      }
      EXPECT_EQ(unmatched, 0) << label(r) << " permutation " << perm[0] << perm[1] << perm[2];
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
}

namespace
{

// Orbit counts of a simplex rule by class, read off its points in storage order: the
// first point of each orbit names the class by its pattern of equal barycentric values
// (triangle: centroid, two equal, general; tetrahedron: S4, S31, S22, S211, S1111), the
// orbit's other members carry its weight and its values. Classes must come in order.
std::vector<int> orbitCounts(const RuleData& r)
{
  const double same = 1e-13;
  std::vector<int> counts(r.dim == 2 ? 3 : 5, 0);
  int last = 0;
  size_t n = 0;
  while (n < r.points.size())
  {
    std::vector<double> lam = barycentric(r, r.points[n]);
    // Sorting brings equal values together, so that runs can count them: 0.2, 0.4, 0.4 gives runs
    // of 1 and 2.
    std::sort(lam.begin(), lam.end());
    std::vector<int> runs{1};
    for (size_t k = 1; k < lam.size(); k++)
      if (lam[k] - lam[k - 1] < same) runs.back()++;
      else runs.push_back(1);
    // The run lengths are sorted too, so the class does not depend on whether the repeated value
    // is the larger or the smaller one.
    std::sort(runs.begin(), runs.end());
    int cls = 0, size = 1;
    if (r.dim == 2)
    {
      static const int sizes[] = {1, 3, 6};
      // One, two or three distinct values give class 0, 1 or 2, with 1, 3 or 6 points.
      cls = static_cast<int>(runs.size()) - 1;
      size = sizes[cls];
    }
    else
    {
      static const int sizes[] = {1, 4, 6, 12, 24};
      // Two distinct values are ambiguous in a tetrahedron: runs of 1 and 3 are class 1 with four
      // points, runs of 2 and 2 are class 2 with six. Three and four runs are classes 3 and 4.
      cls = runs.size() == 1 ? 0 : runs.size() == 2 ? (runs[0] == 1 ? 1 : 2) : static_cast<int>(runs.size());
      size = sizes[cls];
    }
    EXPECT_GE(cls, last) << label(r) << " point " << n;
    last = cls;
    counts[cls]++;
    for (int m = 1; m < size; m++)
    {
      // Returns at once when the points run out, as reading on would go past the end of the
      // vector.
      if (n + m >= r.points.size()) { ADD_FAILURE() << label(r) << " orbit at " << n << " incomplete"; return counts; }
      std::vector<double> other = barycentric(r, r.points[n + m]);
      std::sort(other.begin(), other.end());
      EXPECT_EQ(r.points[n + m].w, r.points[n].w) << label(r) << " point " << n + m;
      // The members are permutations of one set of values, so they agree once sorted, whatever
      // their order within the orbit.
      for (size_t k = 0; k < lam.size(); k++) EXPECT_NEAR(other[k], lam[k], same) << label(r) << " point " << n + m;
    }
    n += size;
  }
  return counts;
}

} // namespace

TEST(QuadratureRules, SimplexRulesHaveTheirOrbitStructure)
{
  // Rows follow the order index, and the counts multiply out to the number of points. Row 10, the
  // order-14 rule, has 1 + 7 * 3 + 4 * 6 = 46.
  const std::vector<std::vector<int>> triangle = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 2, 0}, {1, 2, 0}, {1, 3, 1},
    {1, 4, 2}, {1, 5, 2}, {0, 5, 3}, {1, 4, 4}, {1, 7, 4}, {1, 12, 23},
  };
  // The orbit sizes here are 1, 4, 6, 12 and 24, so row 3 describes 2 * 4 + 1 * 6 = 14 points.
  const std::vector<std::vector<int>> tet = {
    {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 2, 1, 0, 0}, {0, 3, 0, 1, 0},
    {1, 1, 1, 2, 0}, {0, 4, 1, 2, 0}, {1, 3, 0, 4, 0}, {1, 2, 0, 6, 0}, {1, 3, 0, 6, 1},
    {0, 5, 2, 5, 2}, {1, 2, 3, 6, 3}, {0, 5, 0, 4, 7},
  };
  // Counts the rules compared, 12 triangle and 13 tetrahedron rows, so that a rule dropped from a
  // table is noticed. A rule without a row makes at() throw.
  int seen = 0;
  for (const RuleData& r : rules())
  {
    if (r.shape == TriangleShape) { EXPECT_EQ(orbitCounts(r), triangle.at(r.orderidx)) << label(r); seen++; }
    if (r.shape == TetShape) { EXPECT_EQ(orbitCounts(r), tet.at(r.orderidx)) << label(r); seen++; }
  }
  EXPECT_EQ(seen, 25);
}

// An order listed in a table must lead back to its own index and not be rounded to a neighbour;
// collect depends on this to get the rule it asks for.
TEST(QuadratureRules, OrderIndexRoundTrip)
{
  for (int i = 0; i < QuadratureLine::nOrderIdx; i++)
    EXPECT_EQ(QuadratureLine::getOrderIndex(QuadratureLine::getOrderFromIndex(i)), i);
  for (int i = 0; i < QuadratureArea<Quad>::nOrderIdx; i++)
    EXPECT_EQ(QuadratureArea<Quad>::getOrderIndex(QuadratureArea<Quad>::getOrderFromIndex(i)), i);
  for (int i = 0; i < QuadratureVolume<Hex>::nOrderIdx; i++)
    EXPECT_EQ(QuadratureVolume<Hex>::getOrderIndex(QuadratureVolume<Hex>::getOrderFromIndex(i)), i);
  for (int i = 0; i < QuadratureArea<Triangle>::nOrderIdx; i++)
    EXPECT_EQ(QuadratureArea<Triangle>::getOrderIndex(QuadratureArea<Triangle>::getOrderFromIndex(i)), i);
  for (int i = 0; i < QuadratureVolume<Tet>::nOrderIdx; i++)
    EXPECT_EQ(QuadratureVolume<Tet>::getOrderIndex(QuadratureVolume<Tet>::getOrderFromIndex(i)), i);
  for (int i = 0; i < QuadratureSpacetime<Pentatope>::nOrderIdx; i++)
    EXPECT_EQ(QuadratureSpacetime<Pentatope>::getOrderIndex(QuadratureSpacetime<Pentatope>::getOrderFromIndex(i)), i);
}

TEST(QuadratureRules, QuadraturePointsCarryRuleAndIndex)
{
  // Order 7 is served by the order-8 rule, so the points carry order index 5, that of the rule
  // found and not of the request.
  QuadratureArea<Triangle> tri(7);
  for (int n = 0; n < tri.nQuadrature(); n++)
  {
    QuadraturePoint<TopoD2> p = tri.quadraturePoint(n);
    Real s, t;
    tri.coordinates(n, s, t);
    // Points taken from a rule have kind 0, in contrast to the 1 of a default record.
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.n, n);
    EXPECT_EQ(p.orderidx, 5);
    EXPECT_EQ(p.ref[0], s);
    EXPECT_EQ(p.ref[1], t);
  }
  QuadratureSpacetime<Pentatope> pent(4);
  // Point 20 of this rule is the centroid, where the five barycentric values are equal to 1/5.
  QuadraturePoint<TopoD4> p = pent.quadraturePoint(20);
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.n, 20);
  EXPECT_EQ(p.orderidx, 3);
  for (int d = 0; d < 4; d++) EXPECT_EQ(p.ref[d], 0.2);
  // Order 3 has two points per direction, eight in total, so index 5 is valid.
  QuadratureVolume<Hex> hex(3);
  QuadraturePoint<TopoD3> h = hex.quadraturePoint(5);
  Real stu[3];
  hex.coordinates(5, stu);
  EXPECT_EQ(h.orderidx, 1);
  for (int d = 0; d < 3; d++) EXPECT_EQ(h.ref[d], stu[d]);
}

// A default record has kind 1 and -1 for both indices, so it cannot be mistaken for a point of a
// rule, whose indices start at 0. The reference coordinates of -1 lie outside the reference
// elements.
TEST(QuadratureRules, DefaultPointRecords)
{
  QuadraturePoint<TopoD0> p0;
  EXPECT_EQ(p0.kind, 1);
  EXPECT_EQ(p0.n, -1);
  EXPECT_EQ(p0.orderidx, -1);
  QuadraturePoint<TopoD3> p3;
  EXPECT_EQ(p3.kind, 1);
  EXPECT_EQ(p3.n, -1);
  EXPECT_EQ(p3.orderidx, -1);
  for (int d = 0; d < 3; d++) EXPECT_EQ(p3.ref[d], -1.0);
  QuadratureCellTracePoint<TopoD2> c;
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.n, -1);
  EXPECT_EQ(c.orderidx, -1);
  EXPECT_EQ(c.ref[0], -1.0);
  EXPECT_EQ(c.ref[1], -1.0);
  // The trace is marked as unset in the same way, by -1, and its orientation starts at 0.
  EXPECT_EQ(c.canonicalTrace.trace, -1);
  EXPECT_EQ(c.canonicalTrace.orientation, 0);
}
