// Thickness multipliers from a cubic B-spline with their file, offset surface points,
// the sampled and interpolated B-spline, and the factorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "InputFiles.h"
#include "vanex/SectionCurveTools.h"

using namespace vanex;

namespace
{

TEST(ThicknessMultipliers, ReadOffALinearSplineIntoTheirFile)
{
  vanex_test::ScratchDirectory dir;
  // Control values linear in their index: x(t) runs from 0 to 1, y = 1 + 0.1 x.
  std::vector<double> X, Y;
  for (int k = 1; k <= 7; k++)
  {
    X.push_back((k - 2) / 4.0);
    Y.push_back(1 + 0.1 * (k - 2) / 4.0);
  }
  std::vector<float> u, mult(multiplier_points, -5.0f);
  for (int k = 0; k < multiplier_points; k++) u.push_back(0.005f + 0.0099f * static_cast<float>(k));
  u[50] = 1.5f;  // bracketed by no span
  thickness_multipliers(X, Y, 7, u, mult);
  EXPECT_FLOAT_EQ(mult[0], 1.0f);    // the first sample, whatever u(1)
  EXPECT_FLOAT_EQ(mult[99], 1.1f);   // the last one
  EXPECT_EQ(mult[50], -5.0f);
  for (int k : {1, 30, 98}) EXPECT_NEAR(mult[k], 1 + 0.1 * u[k], 1e-6) << k;
  const std::string text = dir.read("thickness_multip.txt");
  EXPECT_EQ(text.substr(0, 13), " ui splthick\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
  EXPECT_NE(text.find("\n 1.5     -5.0\n"), std::string::npos);
}

TEST(OffsetSurfacePoints, NormalOffsetOfTheCamberLine)
{
  const std::vector<float> x = {0.5f, 0.5f}, y = {0.1f, 0.1f}, t = {0.02f, 0.02f}, theta = {0, 0.5f};
  std::vector<float> xs(2), ys(2);
  offset_surface_points(x, y, t, theta, 2, xs, ys);
  EXPECT_FLOAT_EQ(xs[0], 0.5f);
  EXPECT_FLOAT_EQ(ys[0], 0.12f);
  // Always at distance t, normal to the slope angle.
  EXPECT_NEAR(std::hypot(xs[1] - 0.5f, ys[1] - 0.1f), 0.02, 1e-7);
  EXPECT_NEAR((xs[1] - 0.5f) * std::cos(0.5f) + (ys[1] - 0.1f) * std::sin(0.5f), 0.0, 1e-8);
}

TEST(BSplineSampleInterp, PointsOnALineAndQueriesOutsideTheSamples)
{
  const std::vector<float> xp = {0, 0.25f, 0.5f, 1}, yp = {0, 0.5f, 1, 2};
  const std::vector<float> xq = {0.001f, 0.3f, 0.9f, 1.2f};
  std::vector<float> yq(4, -1.0f);
  bspline_sample_interp(xp, yp, 4, xq, yq, 4);
  EXPECT_EQ(yq[0], -1.0f);  // before the first sample (t = 0.02 of span 1)
  EXPECT_NEAR(yq[1], 0.6f, 1e-6);
  EXPECT_NEAR(yq[2], 1.8f, 1e-6);
  EXPECT_EQ(yq[3], -1.0f);
}

TEST(Factorial, Values)
{
  const std::vector<std::pair<int, double>> cases = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {20, 2432902008176640000.0}};
  for (const auto& c : cases) EXPECT_EQ(factorial(c.first), c.second) << c.first;
}

} // namespace
