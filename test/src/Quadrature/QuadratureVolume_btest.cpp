// Hexahedron and tetrahedron rules: order tables, stored points and storage order,
// failures and text output.
#include <gtest/gtest.h>

#include <algorithm>

#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "QuadratureTestTools.h"

using namespace VARN;

// The line rule is the reference: the hexahedron rule must share its order and index and have the
// cube of its point count. The highest rule's 8000 points mean 20 per direction.
TEST(QuadratureVolumeHex, OrderTableAndProducts)
{
  for (int order : {-1, 0, 3, 7, 23, 39})
  {
    QuadratureVolume<Hex> rule(order);
    QuadratureLine line(order);
    const int m = line.nQuadrature();
    EXPECT_EQ(QuadratureVolume<Hex>::getOrderIndex(order), QuadratureLine::getOrderIndex(order));
    EXPECT_EQ(rule.order(), line.order());
    EXPECT_EQ(rule.nQuadrature(), m * m * m);
  }
  QuadratureVolume<Hex> highest(-1);
  EXPECT_EQ(highest.nQuadrature(), 8000);

  QuadratureVolume<Hex> rule(7);
  QuadratureLine line(7);
  ASSERT_EQ(rule.nQuadrature(), 64);
  // The loops nest in storage order, with s varying fastest and u slowest. For i = 1, j = 2, l = 3
  // the index is (1 * 4 + 2) * 4 + 3 = 27.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      for (int l = 0; l < 4; l++)
      {
        const int k = (i * 4 + j) * 4 + l;
        Real w, s, t, u;
        rule.weight(k, w);
        rule.coordinates(k, s, t, u);
        // The comparison is exact and floating-point products depend on grouping, so the s and t
        // weights must be multiplied first and the u weight last, as the brackets show.
        EXPECT_EQ(w, (line.weight(l) * line.weight(j)) * line.weight(i)) << k;
        EXPECT_EQ(s, line.coordinate(l)) << k;
        EXPECT_EQ(t, line.coordinate(j)) << k;
        EXPECT_EQ(u, line.coordinate(i)) << k;
      }
}

TEST(QuadratureVolumeHex, FailuresAndTextOutput)
{
  EXPECT_VARN_MESSAGE(QuadratureVolume<Hex> rule(40), DeveloperException, DEVELOPER_TEXT("Quadrature order=40 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureVolume<Hex>::getOrderFromIndex(-1), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=-1 mapping"));
  // With a single point, only index 0 is valid, so 1 and -1 are the nearest indices that must
  // raise.
  QuadratureVolume<Hex> rule(1);
  Real w, stu[3];
  EXPECT_VARN_MESSAGE(rule.weight(1, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(-1, stu), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));

  expectTextOutput(rule, 0, "QuadratureVolume<Hex> 1: (1, 0.5, 0.5, 0.5) ",
                   "QuadratureVolume<Hex>: total points = 1\n"
                   "  weights = 1 \n"
                   "  xcoords = 0.5 \n"
                   "  ycoords = 0.5 \n"
                   "  zcoords = 0.5 \n");
}

// Shared by the order table and the fingerprint table, so both expect the same count for order 12.
const int points12 = 140;

TEST(QuadratureVolumeTet, OrderTable)
{
  // Both negative requests give the highest rule, so the check is not tied to -1 alone. Request 4
  // is raised to 5 and shares its index.
  const OrderCase cases[] = {{-1, 14, 12, 236}, {-3, 14, 12, 236}, {0, 1, 0, 1},     {1, 1, 0, 1},     {2, 2, 1, 4},
                            {3, 3, 2, 8},      {4, 5, 3, 14},     {5, 5, 3, 14},    {6, 6, 4, 24},    {7, 7, 5, 35},
                            {8, 8, 6, 46},     {9, 9, 7, 61},     {10, 10, 8, 81},  {11, 11, 9, 109}, {12, 12, 10, points12},
                            {13, 13, 11, 171}, {14, 14, 12, 236}};
  expectOrderTable<QuadratureVolume<Tet>>(cases);
  // This is the reverse mapping, from index to order. There is no 4 in the list because no index
  // stands for it: index 2 gives 3 and index 3 gives 5.
  const int orders[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  for (int i = 0; i < 13; i++) EXPECT_EQ(QuadratureVolume<Tet>::getOrderFromIndex(i), orders[i]);
}

TEST(QuadratureVolumeTet, Failures)
{
  EXPECT_VARN_MESSAGE(QuadratureVolume<Tet> rule(15), DeveloperException, DEVELOPER_TEXT("Quadrature order=15 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureVolume<Tet>::getOrderFromIndex(13), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=13 mapping"));
  EXPECT_VARN_MESSAGE(QuadratureVolume<Tet>::getOrderFromIndex(-1), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=-1 mapping"));
  // The order-3 rule has eight points, so 8 is the first index out of range. Both coordinate
  // overloads are tried, as each has to check the index.
  QuadratureVolume<Tet> rule(3);
  Real w, stu[3];
  EXPECT_VARN_MESSAGE(rule.weight(8, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(-1, w, w, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(8, stu), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
}

namespace
{

// The order is the one requested, which may differ from the rule's own: the row with order 0 reads
// the order-1 rule. The fields after n are the expected weight and coordinates.
struct StoredTetPoint { int order, n; double w, s, t, u; };

} // namespace

// Stored doubles and their storage order: every class's member order, the order-2
// exception, and the published first orbits of the higher rules.
TEST(QuadratureVolumeTet, StoredPoints)
{
  // A point's fourth barycentric coordinate is 1 - s - t - u and is not stored. For order 2, 3 *
  // a2 + b2 = 1, so the member (a2, a2, a2) has b2 as its implied coordinate. Order 2 moves b2
  // through s, t, u and then the implied place, while the order-12 rows start at u and go back to
  // s.
  const double a2 = 0.1381966011250105, b2 = 0.5854101966249685;
  const double a6 = 0.06366100187501753, p6 = 0.6030056647916492, q6 = 0.2696723314583157;
  const double a7 = 0.05048982259839637, b7 = 0.44951017740160365;
  // These two values differ by only about 0.00002, so points 16 to 19 of order 12 lie close to the
  // centroid yet remain four distinct points. Their order shows only in an exact comparison.
  const double a12 = 0.2500057301155837, b12 = 0.24998280965324893;
  const StoredTetPoint points[] = {
    {0, 0, 1.0, 0.25, 0.25, 0.25},
    {2, 0, 0.25, b2, a2, a2}, {2, 1, 0.25, a2, b2, a2}, {2, 2, 0.25, a2, a2, b2}, {2, 3, 0.25, a2, a2, a2},
    {3, 0, 0.13852796651186214, 0.3280546967114267, 0.3280546967114267, 0.01583590986571992},
    {3, 6, 0.11147203348813786, 0.679143178201208, 0.10695227393293068, 0.10695227393293068},
    {5, 8, 0.042546020777081466, 0.04550370412564965, 0.45449629587435036, 0.45449629587435036},
    {5, 13, 0.042546020777081466, 0.45449629587435036, 0.04550370412564965, 0.04550370412564965},
    {6, 12, 0.04821428571428572, a6, p6, q6}, {6, 13, 0.04821428571428572, a6, q6, p6},
    {6, 14, 0.04821428571428572, p6, a6, q6}, {6, 17, 0.04821428571428572, q6, p6, a6},
    {6, 18, 0.04821428571428572, a6, a6, q6}, {6, 23, 0.04821428571428572, p6, a6, a6},
    {7, 0, 0.09548528946413085, 0.25, 0.25, 0.25},
    {7, 5, 0.03189692783285758, a7, b7, b7}, {7, 7, 0.03189692783285758, b7, b7, a7},
    {7, 8, 0.03189692783285758, a7, b7, a7},
    {7, 34, 0.008110770829903342, 0.8108302410985485, 0.021265472541483248, 0.021265472541483248},
    {8, 0, 0.006397147779902322, 0.039675423070389904, 0.039675423070389904, 0.8809737307888303},
    {8, 3, 0.006397147779902322, 0.039675423070389904, 0.039675423070389904, 0.039675423070389904},
    {9, 0, 0.0564266931795062, 0.25, 0.25, 0.25},
    {10, 0, 0.047399773556020736, 0.25, 0.25, 0.25},
    {11, 0, 0.03943210802865886, 0.25, 0.25, 0.25},
    {12, 0, 0.012767637700970742, 0.11529974435148015, 0.11529974435148015, 0.6541007669455596},
    {12, 16, 0.0025713909308627183, a12, a12, b12}, {12, 17, 0.0025713909308627183, a12, b12, a12},
    {12, 18, 0.0025713909308627183, b12, a12, a12}, {12, 19, 0.0025713909308627183, a12, a12, a12},
    {13, 0, 0.015013687773083147, 0.25, 0.25, 0.25},
    {14, 2, 0.004065113665270767, 0.01823991242845424, 0.32725336252384857, 0.32725336252384857},
  };
  // Each point is read through the weight call, both coordinate overloads and the point record, so
  // the ways of access are held to the same stored doubles.
  for (const StoredTetPoint& p : points)
  {
    QuadratureVolume<Tet> rule(p.order);
    Real w, s, t, u, stu[3];
    rule.weight(p.n, w);
    rule.coordinates(p.n, s, t, u);
    rule.coordinates(p.n, stu);
    QuadraturePoint<TopoD3> qp = rule.quadraturePoint(p.n);
    EXPECT_EQ(w, p.w) << "order " << p.order << " point " << p.n;
    EXPECT_EQ(s, p.s) << "order " << p.order << " point " << p.n;
    EXPECT_EQ(t, p.t) << "order " << p.order << " point " << p.n;
    EXPECT_EQ(u, p.u) << "order " << p.order << " point " << p.n;
    EXPECT_EQ(stu[0], p.s);
    EXPECT_EQ(stu[1], p.t);
    EXPECT_EQ(stu[2], p.u);
    EXPECT_EQ(qp.kind, 0);
    EXPECT_EQ(qp.n, p.n);
    EXPECT_EQ(qp.ref[0], p.s);
    EXPECT_EQ(qp.ref[1], p.t);
    EXPECT_EQ(qp.ref[2], p.u);
  }
}

// Every stored double of every rule and the point order, pinned by one weighted sum per
// rule: sum over n of (n + 1)(w + 2s + 3t + 5u), summed in point order. A changed value,
// a swapped coordinate or two points in the other order each change it.
TEST(QuadratureVolumeTet, StoredTablesFingerprint)
{
  struct Fingerprint { int order, points; double sum; };
  // The sums are hexadecimal literals, which give the double exactly with no decimal rounding. The
  // order-1 row can be checked by hand: 1 * (1 + 2 * 0.25 + 3 * 0.25 + 5 * 0.25) = 3.5, which is
  // 0x1.cp+1.
  const Fingerprint rules[] = {
    {1, 1, 0x1.cp+1},
    {2, 4, 0x1.a9b06d1d20092p+4},
    {3, 8, 0x1.70d0aa8cc98d8p+6},
    {5, 14, 0x1.019e4ef012847p+8},
    {6, 24, 0x1.7042208a2a3b4p+9},
    {7, 35, 0x1.86932f03caf9ep+10},
    {8, 46, 0x1.4c63f41ddbb74p+11},
    {9, 61, 0x1.258f66bdec599p+12},
    {10, 81, 0x1.01e7a0222a5f8p+13},
    {11, 109, 0x1.d2c797495d721p+13},
    {12, points12, 0x1.816cbe4e4e629p+14},
    {13, 171, 0x1.1efbe3203056p+15},
    {14, 236, 0x1.10e148ffd65e5p+16},
  };
  // The table needs one row per order index, so adding a rule without its fingerprint stops the
  // test here.
  ASSERT_EQ(sizeof rules / sizeof rules[0], static_cast<std::size_t>(QuadratureVolume<Tet>::nOrderIdx));
  for (const Fingerprint& f : rules)
  {
    QuadratureVolume<Tet> rule(f.order);
    ASSERT_EQ(rule.nQuadrature(), f.points) << "order " << f.order;
    double sum = 0;
    for (int n = 0; n < rule.nQuadrature(); n++)
    {
      Real w, s, t, u;
      rule.weight(n, w);
      rule.coordinates(n, s, t, u);
      // The unequal factors 2, 3 and 5 make a swap of unequal coordinates show, and n + 1 rather
      // than n keeps point 0 in the sum. Regrouping this expression can change the last bits and
      // break the exact match below.
      sum += (n + 1) * (w + 2 * s + 3 * t + 5 * u);
    }
    EXPECT_EQ(sum, f.sum) << "order " << f.order;
  }
}

// Members of a four-distinct-values orbit follow the permutations in lexicographic order.
TEST(QuadratureVolumeTet, GeneralOrbitOrder)
{
  QuadratureVolume<Tet> rule(11);
  // This evaluates to 85, and the 24 orderings of four distinct values then fill points 85 to 108,
  // the end of the 109-point rule.
  const int first = 1 + 3 * 4 + 6 * 12; // after the centroid, S31 and S211 orbits
  ASSERT_EQ(first + 24, rule.nQuadrature());
  double g[4];
  rule.coordinates(first, g[1], g[2], g[3]);
  // The first member supplies the values: its implied coordinate becomes g[0] and the stored three
  // g[1] to g[3]. Because g[0] comes from a subtraction it carries rounding error, hence the small
  // tolerance in the comparisons.
  g[0] = 1 - g[1] - g[2] - g[3];
  // The array must start sorted, because next_permutation returns false on wrapping back to sorted
  // order and so ends the loop after all 24 arrangements. The do-while form checks the starting
  // arrangement too. The second one is {0, 1, 3, 2}, which expects s = g[1], t = g[3], u = g[2].
  int perm[4] = {0, 1, 2, 3};
  int k = first;
  do
  {
    Real s, t, u;
    rule.coordinates(k, s, t, u);
    EXPECT_NEAR(s, g[perm[1]], 3e-16) << k;
    EXPECT_NEAR(t, g[perm[2]], 3e-16) << k;
    EXPECT_NEAR(u, g[perm[3]], 3e-16) << k;
    k++;
  } while (std::next_permutation(perm, perm + 4));
}

TEST(QuadratureVolumeTet, TextOutput)
{
  QuadratureVolume<Tet> rule(0);
  // A nonzero indent shows that it applies to every line: the heading moves in by three spaces and
  // the lists, two deeper, by five.
  expectTextOutput(rule, 3, "QuadratureVolume<Tet> 1: (1, 0.25, 0.25, 0.25) ",
                   "   QuadratureVolume<Tet>: total points = 1\n"
                   "     weights = 1 \n"
                   "     xcoords = 0.25 \n"
                   "     ycoords = 0.25 \n"
                   "     zcoords = 0.25 \n");
}
