// Quadrilateral and triangle rules: order tables, stored points and storage order,
// failures, the point spacing of the order-30 rule and text output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "QuadratureTestTools.h"

using namespace VARN;

// The rule on the square is the line rule applied in both directions, so it shares the line's
// order index and resulting order and has the square of its point count.
TEST(QuadratureAreaQuad, OrderTableFollowsTheLine)
{
  // -1 asks for the highest rule, and 23 and 24 lie on either side of the gap in the table, where
  // the next order available is 39.
  for (int order : {-1, 0, 1, 2, 7, 23, 24, 39})
  {
    QuadratureArea<Quad> rule(order);
    QuadratureLine line(order);
    EXPECT_EQ(QuadratureArea<Quad>::getOrderIndex(order), QuadratureLine::getOrderIndex(order));
    EXPECT_EQ(rule.order(), line.order());
    EXPECT_EQ(rule.nQuadrature(), line.nQuadrature() * line.nQuadrature());
  }
  // The highest line rule has 20 points, hence 20 * 20 = 400 here, with 399 as the last valid
  // index. Twenty Gauss points are exact to degree 2 * 20 - 1 = 39.
  QuadratureArea<Quad> highest(-1);
  EXPECT_EQ(highest.nQuadrature(), 400);
  EXPECT_EQ(highest.quadraturePoint(399).orderidx, 12);
  EXPECT_EQ(QuadratureArea<Quad>::getOrderFromIndex(12), 39);
}

TEST(QuadratureAreaQuad, Order2Points)
{
  QuadratureArea<Quad> rule(2);
  ASSERT_EQ(rule.nQuadrature(), 4);
  // A requested order is rounded up to the next one in the table: 2 gives the rule of two points
  // per direction, exact to degree 3.
  EXPECT_EQ(rule.order(), 3);
  // These are the two Gauss points 1/2 -+ 1/(2 sqrt 3) on [0, 1].
  const double a = 0.21132486540518708, b = 0.7886751345948129;
  // s runs fastest, so point n = i + 2 * j has the line points i and j as its s and t. Code that
  // pairs data with points by index depends on this order.
  const double s[] = {a, b, a, b}, t[] = {a, a, b, b};
  for (int n = 0; n < 4; n++)
  {
    // The array, two-reference and returned-vector forms must give the same bits, so they are
    // compared without a tolerance. The weight 0.25 is 0.5 * 0.5 from the two directions.
    Real st[2], sn, tn;
    rule.coordinates(n, st);
    rule.coordinates(n, sn, tn);
    DLA::VectorS<2, Real> X = rule.coordinates(n);
    EXPECT_EQ(rule.weight(n), 0.25);
    EXPECT_EQ(st[0], s[n]);
    EXPECT_EQ(st[1], t[n]);
    EXPECT_EQ(sn, s[n]);
    EXPECT_EQ(tn, t[n]);
    EXPECT_EQ(X[0], s[n]);
    EXPECT_EQ(X[1], t[n]);
  }
}

TEST(QuadratureAreaQuad, FailuresAndTextOutput)
{
  // 40 and 13 are the first values past the tables, whose last entry is order 39 at index 12.
  EXPECT_VARN_MESSAGE(QuadratureArea<Quad> rule(40), DeveloperException, DEVELOPER_TEXT("Quadrature order=40 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureArea<Quad>::getOrderFromIndex(13), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=13 mapping"));
  // Order 0 gives the one-point rule, so 0 is the single valid index, and 1 and -1 are its nearest
  // invalid neighbours.
  QuadratureArea<Quad> rule(0);
  Real w;
  // The expected text is the asserted expression as spelled in the source, so renaming nQuad_ or
  // rewriting the condition also means changing it here.
  EXPECT_VARN_MESSAGE(rule.weight(1, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(-1), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));

  expectTextOutput(rule, 1, "QuadratureArea<Quad> 1: (1, 0.5, 0.5) ",
                   " QuadratureArea<Quad>: total points = 1\n"
                   "   weights = 1 \n"
                   "   xcoords = 0.5 \n"
                   "   ycoords = 0.5 \n");
}

// The count follows from the orbits of the order-30 rule: one centroid, 12 orbits of three points
// and 23 of six, so 1 + 36 + 138 = 175.
const int points30 = 175;

TEST(QuadratureAreaTriangle, OrderTable)
{
  // The columns are requested order, resulting order, order index and point count. A request takes
  // the next order available, so 6 and 7 get the order-8 rule with 16 points, and 15 already jumps
  // from 46 points to the 175 of order 30.
  const OrderCase cases[] = {{-1, 30, 11, points30}, {0, 1, 0, 1},     {1, 1, 0, 1},     {2, 2, 1, 3},     {3, 3, 2, 6},
                            {4, 4, 3, 6},      {5, 5, 4, 7},     {6, 8, 5, 16},    {7, 8, 5, 16},    {8, 8, 5, 16},
                            {9, 10, 6, 25},    {10, 10, 6, 25},  {11, 11, 7, 28},  {12, 12, 8, 33},  {13, 13, 9, 37},
                            {14, 14, 10, 46},  {15, 30, 11, points30}, {16, 30, 11, points30}, {30, 30, 11, points30}};
  expectOrderTable<QuadratureArea<Triangle>>(cases);
  const int orders[] = {1, 2, 3, 4, 5, 8, 10, 11, 12, 13, 14, 30};
  for (int i = 0; i < 12; i++) EXPECT_EQ(QuadratureArea<Triangle>::getOrderFromIndex(i), orders[i]);
}

TEST(QuadratureAreaTriangle, Failures)
{
  EXPECT_VARN_MESSAGE(QuadratureArea<Triangle> rule(31), DeveloperException,
                      DEVELOPER_TEXT("Quadrature order=31 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureArea<Triangle>::getOrderFromIndex(12), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=12 mapping"));
  // As an order, -1 means the highest rule, but as an index it is an error.
  EXPECT_VARN_MESSAGE(QuadratureArea<Triangle>::getOrderFromIndex(-1), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=-1 mapping"));
  // Order 2 has three points, so 3 is the first index past the end. The four forms of coordinates
  // and the weight need the same check, since they can be called independently.
  QuadratureArea<Triangle> rule(2);
  Real w, st[2];
  EXPECT_VARN_MESSAGE(rule.weight(3, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(-1, st), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(3, w, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(3), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
}

namespace
{

// One expected entry: n is the position in the rule's storage, and s and t are the reference
// coordinates of that point.
struct StoredPoint { int order, n; double w, s, t; };

// Comparison is exact, so changing the last digit of a table entry or reordering the points fails
// here. The coordinates are read through two accessors, which must agree.
void expectStored(const StoredPoint& p)
{
  QuadratureArea<Triangle> rule(p.order);
  Real w, s, t;
  rule.weight(p.n, w);
  rule.coordinates(p.n, s, t);
  DLA::VectorS<2, Real> X = rule.coordinates(p.n);
  EXPECT_EQ(w, p.w) << "order " << p.order << " point " << p.n;
  EXPECT_EQ(s, p.s) << "order " << p.order << " point " << p.n;
  EXPECT_EQ(t, p.t) << "order " << p.order << " point " << p.n;
  EXPECT_EQ(X[0], p.s);
  EXPECT_EQ(X[1], p.t);
}

} // namespace

// Stored doubles and their storage order, one case per expansion pattern.
TEST(QuadratureAreaTriangle, StoredPoints)
{
  const double third = 0.3333333333333333;
  // P, Q and R are barycentric coordinates with sum 1. Two of them fix a point, so the six ordered
  // pairs are the six points of a general orbit.
  const double P = 0.10903900907287721, Q = 0.6590276223740922, R = 0.23193336855303057;
  // Weights are fractions of the triangle's area and sum to 1, not 1/2: for order 4, 3 * 0.22338 +
  // 3 * 0.10995 = 1. The order of points within an orbit differs between rules; order 3 starts (Q,
  // R), (R, P), while order 8 starts (Q, R), (R, Q).
  const StoredPoint points[] = {
    {0, 0, 1.0, third, third},
    {2, 0, third, 0.16666666666666666, 0.6666666666666666},
    {2, 1, third, 0.6666666666666666, 0.16666666666666666},
    {2, 2, third, 0.16666666666666666, 0.16666666666666666},
    {3, 0, 0.16666666666666666, Q, R}, {3, 1, 0.16666666666666666, R, P}, {3, 2, 0.16666666666666666, P, Q},
    {3, 3, 0.16666666666666666, Q, P}, {3, 4, 0.16666666666666666, R, Q}, {3, 5, 0.16666666666666666, P, R},
    {4, 0, 0.22338158967801147, 0.4459484909159649, 0.4459484909159649},
    {4, 1, 0.22338158967801147, 0.4459484909159649, 0.10810301816807022},
    {4, 5, 0.10995174365532186, 0.8168475729804585, 0.09157621350977074},
    {5, 0, 0.225, third, third},
    {5, 6, 0.12593918054482717, 0.7974269853530873, 0.10128650732345632},
    // order 8, general orbit: (Q, R), (R, Q), (Q, P), (P, Q), (R, P), (P, R)
    {8, 10, 0.027230314174434993, 0.7284923929554042, 0.2631128296346381},
    {8, 12, 0.027230314174434993, 0.7284923929554042, 0.008394777409957643},
    {8, 15, 0.027230314174434993, 0.008394777409957643, 0.2631128296346381},
    // order 10: two equal (A, B), (B, A), (A, A); general (Q, R), (R, Q), (P, R), (R, P), (P, Q), (Q, P)
    {10, 1, 0.07729858800296312, 0.4272731788467755, 0.14545364230644897},
    {10, 3, 0.07729858800296312, 0.4272731788467755, 0.4272731788467755},
    {10, 15, 0.037468858210467644, 0.6542686679200661, 0.03768533039468619},
    {10, 24, 0.02694935259187996, 0.03337183373930479, 0.12280457706855927},
    {14, 0, 0.0585962852260286, third, third},
    {14, 45, 0.006964663373518413, 0.07116571087775077, 0.9142099849296255},
    // order 30, the tabulated orbits at their places: two equal (B, A), (A, A), (A, B);
    // general (Q, R), (R, P), (P, Q), (R, Q), (P, R), (Q, P)
    {30, 0, 0.015579960202899, 0.33333333333333, 0.33333333333333},
    {30, 1, 0.003177233700534, 0.00733011643277, 0.49633494178362},
    {30, 2, 0.003177233700534, 0.49633494178362, 0.49633494178362},
    {30, 6, 0.010483426635731, 0.45850216209852, 0.08299567580296},
    {30, 34, 0.000298262826135, 0.99047064476913, 0.00476467761544},
    {30, 36, 0.000298262826135, 0.00476467761544, 0.99047064476913},
    {30, 37, 0.000998905685079, 0.00092537119335, 0.41529527091331},
    {30, 38, 0.000998905685079, 0.41529527091331, 0.58377935789334},
    {30, 42, 0.000998905685079, 0.00092537119335, 0.58377935789334},
    {30, 169, 0.013824702182165, 0.18994565282198, 0.3219231812313},
    {30, 174, 0.013824702182165, 0.18994565282198, 0.48813116594672},
  };
  // In the order-30 rule index 0 is the centroid, 1 to 36 are the orbits with two equal values and
  // 37 to 174 the general ones, so the cases at 36, 37 and 174 sit at the ends of those blocks.
  for (const StoredPoint& p : points) expectStored(p);
}

// An orbit entered twice or two values mistyped into near equality would put points on top of each
// other. Comparing the 175 * 174 / 2 = 15225 pairs finds this, as the smallest distance would drop
// towards 0.
TEST(QuadratureAreaTriangle, Order30PointsAreApart)
{
  QuadratureArea<Triangle> rule(30);
  double closest = 1;
  for (int i = 0; i < rule.nQuadrature(); i++)
    for (int j = i + 1; j < rule.nQuadrature(); j++)
    {
      Real si, ti, sj, tj;
      rule.coordinates(i, si, ti);
      rule.coordinates(j, sj, tj);
      closest = std::min(closest, std::hypot(si - sj, ti - tj));
    }
  EXPECT_GE(closest, 0.0105);
}

// Streams print six significant digits by default, so the stored 0.3333333333333333 appears as
// 0.333333.
TEST(QuadratureAreaTriangle, TextOutput)
{
  QuadratureArea<Triangle> rule(1);
  expectTextOutput(rule, 0, "QuadratureArea<Triangle> 1: (1, 0.333333, 0.333333) ",
                   "QuadratureArea<Triangle>: total points = 1\n"
                   "  weights = 1 \n"
                   "  xcoords = 0.333333 \n"
                   "  ycoords = 0.333333 \n");
}
