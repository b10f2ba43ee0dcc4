// Line rules: order table, stored Gauss points, mirror symmetry, failures and text output.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Quadrature/QuadratureLine.h"
#include "QuadratureTestTools.h"

using namespace VARN;

// Columns are requested order, resulting order, order index and point count. Negative requests
// give the highest rule, here -1 and -7 alike. Other requests round up to the next available
// order, so 22 becomes 23 with 12 points.
TEST(QuadratureLine, OrderTable)
{
  const OrderCase cases[] = {{-1, 39, 12, 20}, {-7, 39, 12, 20}, {0, 1, 0, 1},   {1, 1, 0, 1},    {2, 3, 1, 2},
                            {3, 3, 1, 2},     {22, 23, 11, 12}, {23, 23, 11, 12}, {24, 39, 12, 20}, {39, 39, 12, 20}};
  expectOrderTable<QuadratureLine>(cases);
  // Index i holds the rule with i + 1 Gauss points, exact to degree 2i + 1. The last entry breaks
  // the pattern: index 12 is order 39 and not 25.
  for (int i = 0; i <= 11; i++) EXPECT_EQ(QuadratureLine::getOrderFromIndex(i), 2 * i + 1);
  EXPECT_EQ(QuadratureLine::getOrderFromIndex(12), 39);
}

TEST(QuadratureLine, Failures)
{
  EXPECT_VARN_MESSAGE(QuadratureLine rule(40), DeveloperException, DEVELOPER_TEXT("Quadrature order=40 is not available"));
  // The static lookup refuses an order by itself, without a rule being constructed.
  EXPECT_VARN_MESSAGE(QuadratureLine::getOrderIndex(41), DeveloperException,
                      DEVELOPER_TEXT("Quadrature order=41 is not available"));
  EXPECT_VARN_MESSAGE(QuadratureLine::getOrderFromIndex(13), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=13 mapping"));
  EXPECT_VARN_MESSAGE(QuadratureLine::getOrderFromIndex(-1), DeveloperException,
                      DEVELOPER_TEXT("Please add orderidx=-1 mapping"));

  // Order 5 has three points, so the valid indices are 0 to 2, and 3 and -1 test both ends of the
  // range.
  QuadratureLine rule(5);
  Real x;
  EXPECT_VARN_MESSAGE(rule.weight(3), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.weight(-1, x), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinate(3, x), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
  EXPECT_VARN_MESSAGE(rule.coordinate(-1), AssertionException, ASSERTION_TEXT("(n >= 0) && (n < nQuad_)"));
}

TEST(QuadratureLine, StoredPoints)
{
  // Points lie on [0, 1] and weights sum to 1, so the one-point rule is the midpoint with weight
  // 1.
  QuadratureLine r1(1);
  EXPECT_EQ(r1.coordinate(0), 0.5);
  EXPECT_EQ(r1.weight(0), 1.0);

  QuadratureLine r3(3);
  EXPECT_EQ(r3.coordinate(0), 0.21132486540518708);
  EXPECT_EQ(r3.coordinate(1), 0.7886751345948129);
  EXPECT_EQ(r3.weight(0), 0.5);
  EXPECT_EQ(r3.weight(1), 0.5);

  QuadratureLine r5(5);
  // The three Gauss points are 1/2 and 1/2 -+ sqrt(0.6)/2, with weights 5/18, 8/18 and 5/18.
  const double s[] = {0.1127016653792583, 0.5, 0.8872983346207417};
  const double w[] = {0.2777777777777778, 0.4444444444444444, 0.2777777777777778};
  for (int n = 0; n < 3; n++)
  {
    Real sn, wn;
    r5.coordinate(n, sn);
    r5.weight(n, wn);
    EXPECT_EQ(sn, s[n]);
    EXPECT_EQ(wn, w[n]);
    EXPECT_EQ(r5.coordinateArray()[n], s[n]);
  }
}

TEST(QuadratureLine, AscendingAndMirrorSymmetric)
{
  for (int i = 0; i < QuadratureLine::nOrderIdx; i++)
  {
    QuadratureLine rule(QuadratureLine::getOrderFromIndex(i));
    const int m = rule.nQuadrature();
    // Strict ascent also excludes repeated points; the one-point rule has no pair to compare and
    // skips the loop.
    for (int j = 0; j + 1 < m; j++) EXPECT_LT(rule.coordinate(j), rule.coordinate(j + 1)) << i;
    for (int j = 0; j < m; j++)
    {
      // Mirrored weights must be the same double. The coordinates get a tolerance of about one
      // spacing of doubles just below 1, 1.1e-16, because 1 - x is rounded. With an odd count the
      // middle point is compared with itself.
      EXPECT_EQ(rule.weight(j), rule.weight(m - 1 - j)) << i << " " << j;
      EXPECT_NEAR(1 - rule.coordinate(j), rule.coordinate(m - 1 - j), 1.2e-16) << i << " " << j;
    }
  }
}

TEST(QuadratureLine, TextOutput)
{
  QuadratureLine rule(0);
  std::ostringstream out;
  out << rule;
  // The printed order is that of the rule found, 1, and not the requested 0.
  EXPECT_EQ(out.str(), "QuadratureLine  order = 1 nquad = 1: (1, 0.5) ");

  QuadratureLine rule3(3);
  std::ostringstream dump;
  // The argument 2 indents the first line by two spaces and the lines below it by four.
  rule3.dump(2, dump);
  EXPECT_EQ(dump.str(), "  order = 3  total points = 2\n"
                        "    weights = 0.5 0.5 \n"
                        "    coords = 0.211325 0.788675 \n");
}
