// Pentatope rules: order table, generated points and weights against their exact values,
// the repeated centroid, failures and text output.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "QuadratureTestTools.h"

using namespace VARN;

// Request -1 selects the highest rule, order 14, and 0 selects order 1. Request 4 is raised to 5,
// so orders 4 and 5 share index 3 and later indices trail the order by two. The point count is C(q
// + 5, 5), with q half the order rounded down: order 7 has q = 3 and C(8, 5) = 56 points.
TEST(QuadratureSpacetimePentatope, OrderTable)
{
  const OrderCase cases[] = {{-1, 14, 12, 792}, {0, 1, 0, 1},     {1, 1, 0, 1},     {2, 2, 1, 6},     {3, 3, 2, 6},
                            {4, 5, 3, 21},     {5, 5, 3, 21},    {6, 6, 4, 56},    {7, 7, 5, 56},    {8, 8, 6, 126},
                            {9, 9, 7, 126},    {10, 10, 8, 252}, {11, 11, 9, 252}, {12, 12, 10, 462}, {13, 13, 11, 462},
                            {14, 14, 12, 792}};
  expectOrderTable<QuadratureSpacetime<Pentatope>>(cases);
}

TEST(QuadratureSpacetimePentatope, Failures)
{
  // A rule declared as the macro's statement lives inside the macro's try block, so the name is
  // free again for the order-2 rule below. Order 15 and index 13 are the first values past the
  // table's end.
  EXPECT_VARN_MESSAGE(QuadratureSpacetime<Pentatope> rule(15), DeveloperException,
                      DEVELOPER_TEXT("Quadrature order=15 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureSpacetime<Pentatope>::getOrderFromIndex(13), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=13 mapping"));
  QuadratureSpacetime<Pentatope> rule(2);
  Real w, x[4];
  // The order-2 rule has six points, so 6 and -1 sit just outside either end of the valid range 0
  // to 5.
  EXPECT_VARN_MESSAGE(rule.weight(6, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(-1, x), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinates(6, w, w, w, w), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
}

// Level weights of the rules q = 0 to 7 as exact fractions.
TEST(QuadratureSpacetimePentatope, LevelWeightsAreTheExactFractions)
{
  // Row q holds one weight per level. Multiplied by the levels' point counts, a row adds up to 1:
  // for q = 1, five points at 49/120 and one at -25/24 give 245/120 - 125/120 = 1.
  const std::vector<std::vector<double>> levels = {
    {1.0},
    {49.0 / 120, -25.0 / 24},
    {2187.0 / 8960, -2401.0 / 3840, 625.0 / 1344},
    {1771561.0 / 9676800, -177147.0 / 358400, 117649.0 / 276480, -15625.0 / 129024},
    {815730721.0 / 5109350400, -214358881.0 / 464486400, 14348907.0 / 31539200, -5764801.0 / 33177600,
     390625.0 / 18579456},
    {284765625.0 / 1836843008, -137858491849.0 / 286123622400, 25937424601.0 / 48306585600,
     -129140163.0 / 504627200, 282475249.0 / 5839257600, -390625.0 / 148635648},
    {582622237229761.0 / 3570822807552000, -64072265625.0 / 117557952512, 23298085122481.0 / 34334834688000,
     -3138428376721.0 / 8115506380800, 10460353203.0 / 104962457600, -13841287201.0 / 1401421824000,
     9765625.0 / 39239811072},
    {799006685782884121.0 / 4370687116443648000, -168377826559400929.0 / 257099242143744000,
     14416259765625.0 / 15987881541632, -3937376385699289.0 / 6592288260096000,
     379749833583241.0 / 1947721531392000, -847288609443.0 / 29389488128000, 678223072849.0 / 437243609088000,
     -244140625.0 / 13184576520192},
  };
  // Odd levels carry the negative weights, so each entry adds up their point counts: for q = 3,
  // level 1 has 15 points and level 3 has one, giving 16.
  const int negatives[] = {0, 1, 5, 16, 40, 86, 166, 296};
  for (int q = 0; q <= 7; q++)
  {
    QuadratureSpacetime<Pentatope> rule(2 * q);
    int k = 0, nNegative = 0;
    for (int i = 0; i <= q; i++)
    {
      // level i holds C(q - i + 4, 4) points
      const int m = q - i;
      // A product of four consecutive integers is divisible by 24, so nothing is truncated; m = 2
      // gives 3 * 4 * 5 * 6 / 24 = 15.
      const int count = (m + 1) * (m + 2) * (m + 3) * (m + 4) / 24;
      for (int c = 0; c < count; c++, k++)
      {
        Real w;
        rule.weight(k, w);
        // The tolerance is relative to the weight's size, and fabs keeps it positive for the
        // negative levels.
        EXPECT_NEAR(w, levels[q][i], 1e-14 * std::fabs(levels[q][i])) << "q " << q << " point " << k;
        nNegative += (w < 0);
      }
    }
    // k runs on across the levels without a reset, so equality here shows that they account for
    // every point of the rule.
    EXPECT_EQ(k, rule.nQuadrature()) << q;
    EXPECT_EQ(nNegative, negatives[q]) << q;
  }
}

TEST(QuadratureSpacetimePentatope, GeneratedPoints)
{
  // q = 1, in stored order
  QuadratureSpacetime<Pentatope> r1(3);
  // The fifth barycentric coordinate, one minus the other four, is not stored: the first point has
  // 1/7 four times and the implied 3/7.
  const double a = 1.0 / 7, b = 3.0 / 7;
  const double q1[6][4] = {{a, a, a, a}, {b, a, a, a}, {a, b, a, a}, {a, a, b, a}, {a, a, a, b}, {0.2, 0.2, 0.2, 0.2}};
  for (int k = 0; k < 6; k++)
  {
    Real x[4];
    r1.coordinates(k, x);
    for (int d = 0; d < 4; d++) EXPECT_EQ(x[d], q1[k][d]) << k;
  }

  // q = 2, level 0: compositions ordered by v, then u, then t, then s
  QuadratureSpacetime<Pentatope> r2(5);
  const double n9 = 1.0 / 9, t9 = 1.0 / 3, f9 = 5.0 / 9;
  const double q2[15][4] = {{n9, n9, n9, n9}, {t9, n9, n9, n9}, {f9, n9, n9, n9}, {n9, t9, n9, n9}, {t9, t9, n9, n9},
                            {n9, f9, n9, n9}, {n9, n9, t9, n9}, {t9, n9, t9, n9}, {n9, t9, t9, n9}, {n9, n9, f9, n9},
                            {n9, n9, n9, t9}, {t9, n9, n9, t9}, {n9, t9, n9, t9}, {n9, n9, t9, t9}, {n9, n9, n9, f9}};
  for (int k = 0; k < 15; k++)
  {
    Real s, t, u, v;
    r2.coordinates(k, s, t, u, v);
    EXPECT_EQ(s, q2[k][0]) << k;
    EXPECT_EQ(t, q2[k][1]) << k;
    EXPECT_EQ(u, q2[k][2]) << k;
    EXPECT_EQ(v, q2[k][3]) << k;
  }
  Real x[4];
  // Level 0 fills points 0 to 14, so 16 is the second point of level 1, whose denominator drops
  // from 9 to 7. It repeats the second point of the q = 1 rule.
  r2.coordinates(16, x);
  EXPECT_EQ(x[0], b);
  EXPECT_EQ(x[1], a);

  // First point 1/(2q + 5) everywhere, last point the centroid; from q = 5 the centroid twice.
  struct Twice { int order, first, second; };
  // The earlier centroid is 3/15, at position 76 of the level with denominator 15. For order 12
  // that level follows 210 points, giving 286; for order 14 it follows 330 + 210, giving 616.
  for (const Twice& c : {Twice{10, 76, 251}, Twice{12, 286, 461}, Twice{14, 616, 791}})
  {
    QuadratureSpacetime<Pentatope> rule(c.order);
    Real first[4], second[4], w1, w2;
    rule.coordinates(c.first, first);
    rule.coordinates(c.second, second);
    rule.weight(c.first, w1);
    rule.weight(c.second, w2);
    for (int d = 0; d < 4; d++)
    {
      EXPECT_EQ(first[d], 3.0 / 15) << c.order;
      EXPECT_EQ(second[d], 0.2) << c.order;
    }
    // The two copies belong to different levels and carry different weights, so they cannot be
    // treated as one point with one weight.
    EXPECT_NE(w1, w2);
  }
  for (int q = 0; q <= 7; q++)
  {
    QuadratureSpacetime<Pentatope> rule(2 * q);
    Real x0[4], xl[4];
    rule.coordinates(0, x0);
    rule.coordinates(rule.nQuadrature() - 1, xl);
    for (int d = 0; d < 4; d++)
    {
      EXPECT_EQ(x0[d], 1.0 / (2 * q + 5)) << q;
      EXPECT_EQ(xl[d], 0.2) << q;
    }
  }
}

TEST(QuadratureSpacetimePentatope, SameRuleForPairedIndices)
{
  // Request 4 is left out because it already resolves to the same index as 5, and 14 because there
  // is no order 15 to pair it with.
  for (int order : {2, 6, 8, 10, 12})
  {
    QuadratureSpacetime<Pentatope> even(order), odd(order + 1);
    // A fatal assertion is needed here, since the loop uses the even rule's count to index both
    // rules.
    ASSERT_EQ(even.nQuadrature(), odd.nQuadrature());
    for (int n = 0; n < even.nQuadrature(); n++)
    {
      Real we, wo, xe[4], xo[4];
      even.weight(n, we);
      odd.weight(n, wo);
      even.coordinates(n, xe);
      odd.coordinates(n, xo);
      EXPECT_EQ(we, wo);
      for (int d = 0; d < 4; d++) EXPECT_EQ(xe[d], xo[d]);
    }
  }
}

TEST(QuadratureSpacetimePentatope, TextOutput)
{
  QuadratureSpacetime<Pentatope> rule(1);
  expectTextOutput(rule, 0, "QuadratureSpacetime<Pentatope> 1: (1, 0.2, 0.2, 0.2, 0.2) ",
                   "QuadratureSpacetime<Pentatope>: total points = 1\n"
                   "  weights = 1 \n"
                   "  xcoords = 0.2 \n"
                   "  ycoords = 0.2 \n"
                   "  zcoords = 0.2 \n"
                   "  tcoords = 0.2 \n");
}
