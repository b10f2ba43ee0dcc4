// The curvature-controlled camber line (choice of the scaling root, span boundaries,
// point values, stagger and twist, complex factors), the camber from boundary values,
// and the refinement evaluator's points and surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/CamberCurvature.h"
#include "vanex/GeneratorStop.h"
#include "vanex/ThicknessSpline.h"

using namespace vanex;
using vanex_test::CapturedConsole;

namespace
{

// Seven control points (four spans); the last abscissa puts the end of span 4 at
// 0.98333, short of the trailing edge.
const std::vector<float> curv_X = {-0.2f, 0, 0.2f, 0.45f, 0.7f, 1, 1.2f};
const std::vector<float> curv_K = {-1, 0, 1, 2, 1.5f, 0.5f, -0.5f};

struct Camber
{
  std::vector<float> x;
  std::vector<SectionPoint> table;
  std::vector<float> slope_b = std::vector<float>(5), camber_b = slope_b, bnd = slope_b;
  float stagger = 0, chord = 0;
  std::string console;

  explicit Camber(std::vector<float> points) : x(std::move(points)), table(x.size())
  {
    for (SectionPoint& p : table) p.u = p.camber = p.camber_slope = p.camber_curvature = -9;
  }
  void run(float beta_in, float beta_out, int mode, const std::vector<float>& K = curv_K)
  {
    CapturedConsole c;
    camber_scaling(curv_X, K, 7, x, static_cast<int>(x.size()), beta_in, beta_out, 0.8f, mode, stagger, chord,
                   slope_b, camber_b, bnd, table);
    console = c.str();
  }
  // The numbers after a printed label.
  std::vector<double> printed(const std::string& label) const
  {
    std::size_t at = console.find(label);
    std::vector<double> values;
    if (at == std::string::npos) return values;
    std::istringstream in(console.substr(at + label.size(), console.find('\n', at) - at - label.size()));
    for (double v; in >> v;) values.push_back(v);
    return values;
  }
};

TEST(CamberScaling, RootThatTurnsTheLineThroughTheCamberAngle)
{
  struct Case
  {
    float beta_in, beta_out;
    bool smaller;
  };
  for (const Case& c : {Case{-0.3f, 0.2f, true}, Case{0.3f, -0.2f, false}})
  {
    Camber cam({0, 0.5f, 1});
    cam.run(c.beta_in, c.beta_out, 0);
    const std::vector<double> roots = cam.printed("Possible values of scaling factor are: ");
    const std::vector<double> G = cam.printed("Camber line second derivative scaling factor: ");
    ASSERT_EQ(roots.size(), 2u);
    ASSERT_EQ(G.size(), 1u);
    EXPECT_EQ(G[0], c.smaller ? std::min(roots[0], roots[1]) : std::max(roots[0], roots[1])) << c.beta_in;
    EXPECT_NEAR(std::atan(cam.slope_b[4]) - std::atan(cam.slope_b[0]), c.beta_out - c.beta_in, 1e-6);
    // The camber line is measured from its chord: zero camber at both ends.
    EXPECT_NEAR(cam.camber_b[0], 0.0, 1e-7);
    EXPECT_NEAR(cam.camber_b[4], 0.0, 1e-7);
  }
}

TEST(CamberScaling, BoundariesAndPointValues)
{
  Camber probe({0.5f});
  probe.run(-0.3f, 0.2f, 0);
  EXPECT_EQ(probe.bnd[0], 0.0f);
  EXPECT_EQ(probe.bnd[4], 1.0f);  // not the 0.98333 the abscissas give
  EXPECT_NEAR(probe.bnd[1], (0 + 4 * 0.2 + 0.45) / 6, 1e-7);

  // The leading edge, an inner boundary, two inner points, the trailing edge, and two
  // points outside the chord.
  const float b1 = probe.bnd[1];
  Camber cam({0, b1, 0.3f, 0.9f, 1, 1.5f, -0.1f});
  cam.run(-0.3f, 0.2f, 0);
  const double G = cam.printed("Camber line second derivative scaling factor: ")[0];
  EXPECT_EQ(static_cast<float>(cam.table[0].camber_slope), cam.slope_b[0]);
  EXPECT_EQ(static_cast<float>(cam.table[1].camber_slope), cam.slope_b[1]);
  EXPECT_EQ(static_cast<float>(cam.table[1].camber), cam.camber_b[1]);
  EXPECT_NEAR(cam.table[1].camber_curvature, G * (0 + 4 * 1 + 2) / 6.0, 1e-6);  // span 2 at t = 0
  EXPECT_EQ(static_cast<float>(cam.table[4].camber_slope), cam.slope_b[4]);
  EXPECT_EQ(static_cast<float>(cam.table[4].camber), cam.camber_b[4]);
  for (int k : {5, 6})
  {
    EXPECT_EQ(cam.table[k].u, -9.0);
    EXPECT_EQ(cam.table[k].camber_slope, -9.0);
  }
  EXPECT_EQ(cam.table[2].u, static_cast<double>(0.3f));

  // The same line from the scaled curvatures and the boundary values; the points on a
  // boundary take its values (b1 lies a rounding step before span 2's own start).
  std::vector<float> GK;
  for (float k : curv_K) GK.push_back(static_cast<float>(G * k));
  std::vector<float> slope(cam.x.size(), -9), camber(cam.x.size(), -9);
  camber_from_curvature(curv_X, GK, 7, 7, cam.x, slope, camber, cam.bnd, cam.slope_b, cam.camber_b);
  for (int k = 0; k < 5; k++)
  {
    EXPECT_NEAR(slope[k], cam.table[k].camber_slope, 2e-6) << cam.x[k];
    EXPECT_NEAR(camber[k], cam.table[k].camber, 2e-6) << cam.x[k];
  }
  EXPECT_EQ(slope[1], cam.slope_b[1]);
  EXPECT_EQ(camber[1], cam.camber_b[1]);
  EXPECT_EQ(slope[5], -9.0f);
  EXPECT_EQ(camber[6], -9.0f);

  EXPECT_EQ(cam.stagger, -0.3f - static_cast<float>(std::atan(cam.table[0].camber_slope)));
  EXPECT_NE(cam.console.find("\nStagger angle in deg: "), std::string::npos);
  EXPECT_FLOAT_EQ(cam.chord, 0.8f / std::fabs(std::cos(cam.stagger)));
}

TEST(CamberScaling, ModeOneTakesTheCamberAngleAndKeepsTheTwist)
{
  Camber cam({0, 0.5f, 1});
  cam.run(0.25f, 0.5f, 1);
  EXPECT_EQ(cam.stagger, 0.25f);
  EXPECT_NEAR(std::atan(cam.slope_b[4]) - std::atan(cam.slope_b[0]), 0.5, 1e-6);
  EXPECT_EQ(cam.console.substr(0, 38), "Total camber is:   28.647890090942383\n");
  EXPECT_NE(cam.console.find("\nTwist angle in deg:   14.323945045471191\n"), std::string::npos) << cam.console;
  EXPECT_FLOAT_EQ(cam.chord, 0.8f / std::cos(0.25f));
}

TEST(CamberScaling, ComplexFactorsStopWithAFailureStatus)
{
  // Curvature x - 1/2: the camber and the slope of the trailing edge give no real factor.
  std::vector<float> K;
  for (float x : curv_X) K.push_back(x - 0.5f);
  Camber cam({0, 1});
  const std::string message = "All possible scaling factors for curvature control points are complex. Aborting";
  try
  {
    cam.run(0.0f, 0.4f, 0, K);
    ADD_FAILURE() << "the run did not stop";
  }
  catch (const GeneratorStop& stop)
  {
    EXPECT_EQ(stop.message(), message);
    EXPECT_NE(stop.status(), 0);
  }
}

TEST(BuildCamberThickness, SevenPointsAndTheirSurfaces)
{
  // The thickness curves of a section and a constant multiplier curve of 0.1.
  std::vector<float> xs = {0, 0.5f, 1}, thk(3);
  std::vector<double> top_u(11), top_v(11), bot_u(11), bot_v(11);
  std::vector<SectionPoint> rows(3);
  int i_le = 0, i_te = 0;
  float u_le = 0;
  {
    CapturedConsole quiet;
    splinethick(thk, xs, 3, 0.02f, 0.3f, 0.12f, 0.01f, i_le, i_te, u_le, 1, top_u, top_v, bot_u, bot_v, "c", 1, 0,
                rows);
  }
  std::vector<double> mult_X, mult_Y(7, 0.1);
  for (int k = 1; k <= 7; k++) mult_X.push_back((k - 2.5) / 3);  // spans from 0 to 1

  CamberThicknessInput defaults;
  defaults.slope_le = 0.3f, defaults.slope_te = -0.2f, defaults.len_le = 0.1f, defaults.len_te = 0.05f;
  defaults.lethk = 0.02f, defaults.tethk = 0.01f, defaults.tmax = 0.12f, defaults.umax = 0.3f;
  defaults.le_ratio = 2.5f, defaults.te_ratio = 1.0f;
  CamberThicknessInput curves = defaults;
  curves.thickness_curves = true;
  curves.multipliers = true;
  curves.top_u = top_u, curves.top_v = top_v, curves.bot_u = bot_u, curves.bot_v = bot_v;
  curves.mult_X = mult_X, curves.mult_Y = mult_Y, curves.n_mult = 7;

  for (const CamberThicknessInput* in : {&defaults, &curves})
  {
    const CamberThicknessPoints p = build_camber_thickness(*in, 0.01f, 6);
    ASSERT_EQ(p.x.size(), 7u);
    EXPECT_EQ(p.x[0], 0.01f);
    for (std::size_t k = 0; k < 7; k++)
    {
      if (k > 0)
      {
        EXPECT_EQ(p.x[k], p.x[k - 1] + 1e-6f);
      }
      float camber = 0, slope = 0;
      sect1_camber(p.x[k], camber, slope, 0.3f, -0.2f, 0.1f, 0.05f);
      EXPECT_EQ(p.camber[k], camber);
      EXPECT_EQ(p.slope[k], slope);
      const float theta = std::atan(slope), t = p.thickness[k];
      EXPECT_GT(t, 0.0f);
      EXPECT_EQ(p.upper_x[k], p.x[k] - t * std::sin(theta));
      EXPECT_EQ(p.upper_y[k], camber + t * std::cos(theta));
      EXPECT_EQ(p.lower_x[k], p.x[k] + t * std::sin(theta));
      EXPECT_EQ(p.lower_y[k], camber - t * std::cos(theta));
    }
    if (in == &curves)
    {
      std::vector<float> plain(7);
      thickness_from_curves(plain, p.x, 7, top_u, top_v, bot_u, bot_v);
      for (std::size_t k = 0; k < 7; k++)
      {
        EXPECT_NEAR(p.multiplier[k], 0.1f, 1e-7f);
        EXPECT_EQ(p.thickness[k], plain[k] * (1.0f + p.multiplier[k]));
      }
    }
  }
}

} // namespace
