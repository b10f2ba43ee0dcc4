// The meridional geometry on handmade ducts: hub points on the axis dropped with their
// messages, the axial and non-axial rules for the spans, no span when hub and casing
// start at one point, the stop for equal leading-edge radii, a hub interval of equal x
// under the hub offset, the stagger spline of an inlet angle 999, the per-section values
// of the angle and chord options, the blade volume, and a spanwise target on a joint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Ducts.h"
#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/MeridionalGeometry.h"

using namespace vanex;
using vanex_test::axial;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;
using vanex_test::has_line;
using vanex_test::load_duct;
using vanex_test::Polyline;
using vanex_test::run_meridional;
using vanex_test::ScratchDirectory;
using vanex_test::segment;

TEST(MeridionalGeometry, HubPointsOnTheAxisAreDropped)
{
  ScratchDirectory dir;
  const Polyline hub = {{-1, 1e-7}, {-0.5, 2e-7}, {0, 1}, {0.5, 1}};
  const RunState& s = load_duct({hub, axial(2, -1, 0.5, 4)}, segment({0, 0}, {0, 3}), segment({0.3, 0}, {0.3, 3}));
  Meridional m;
  CapturedConsole console;
  streamline_mprime(s, m);
  EXPECT_EQ(3, m.nsp[0]);
  EXPECT_EQ(4, m.nsp[1]);
  const double first = 2 * std::sqrt((1 - 2e-7) * (1 - 2e-7) + 0.25) / (1 + 2e-7);
  const std::vector<std::vector<double>> expected = {{-0.5, 2e-7, 0}, {0, 1, first}, {0.5, 1, first + 0.5}};
  for (int k = 1; k <= 3; k++)
  {
    EXPECT_EQ(expected[k - 1][0], m.xm(k, 1)) << k;
    EXPECT_EQ(expected[k - 1][1], m.rm(k, 1)) << k;
    EXPECT_DOUBLE_EQ(expected[k - 1][2], m.mprime(k, 1)) << k;
  }
  EXPECT_DOUBLE_EQ(0.75, m.mprime(4, 2));
  const std::string c = console.str();
  EXPECT_TRUE(has_line(c, " Radius less than 9.999999747378752E-06 , excluding point number 1")) << c;
  EXPECT_TRUE(has_line(c, " xm(1, ia) -0.5")) << c;
  EXPECT_TRUE(has_line(c, " rm(1, ia) 2.0E-07")) << c;
  EXPECT_TRUE(has_line(c, " nsp for streamline 1 changed from 4 to 3")) << c;
  EXPECT_EQ(std::string::npos, c.find("streamline 2 changed"));
}

TEST(MeridionalGeometry, SpanRules)
{
  struct Case
  {
    const char* name;
    std::vector<Polyline> streamlines;
    Polyline le, te;
    int i_slope;
    bool le_axial, le_nonaxial, te_axial, te_nonaxial;
    std::vector<double> span;  // empty: not set
    std::vector<const char*> messages;
  };
  // A radial duct: hub at x = 0, casing at x = 0.5, both from r = 1 outwards.
  const auto radial = [](double x) { return Polyline{{x, 1}, {x, 1.5}, {x, 2}, {x, 2.5}}; };
  const Case cases[] = {
      {"axial annulus",
       {axial(1), axial(1.2), axial(1.5)},
       segment({0, 0.5}, {0, 2}),
       segment({1, 0.5}, {1, 2}),
       0, false, false, false, false,
       {0, 0.4, 1},
       {"Using x values for msLE due to a purely axial flow.", "Using x values for msTE due to a purely axial flow."}},
      {"radial duct",
       {radial(0), radial(0.2), radial(0.5)},
       segment({-0.2, 1.5}, {0.7, 1.5}),
       segment({-0.2, 2.2}, {0.7, 2.2}),
       1, false, true, true, false,
       {0, 0.4, 1},
       {"Using r values for msLE due to non-axial flow at LE.", "Using x values for msTE due to axial flow at TE."}},
      {"hub and casing from one point",
       {Polyline{{0, 1}, {0.05, 1.5}, {0.1, 2}, {0.15, 2.5}}, Polyline{{0, 1}, {0.2, 1.5}, {0.4, 2}, {0.6, 2.5}}},
       segment({-0.2, 1.5}, {0.9, 1.5}),
       segment({-0.2, 2.2}, {0.9, 2.2}),
       1, false, false, false, false,
       {},
       {}},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.name);
    ScratchDirectory dir;
    load_duct(k.streamlines, k.le, k.te);
    Meridional m;
    const std::string console = run_meridional(m);
    EXPECT_EQ(k.i_slope, m.i_slope);
    EXPECT_EQ(k.le_axial, m.le_axial);
    EXPECT_EQ(k.le_nonaxial, m.le_nonaxial);
    EXPECT_EQ(k.te_axial, m.te_axial);
    EXPECT_EQ(k.te_nonaxial, m.te_nonaxial);
    EXPECT_EQ(!k.span.empty(), m.span_set);
    for (std::size_t i = 0; i < k.span.size(); i++) EXPECT_NEAR(k.span[i], m.span[i], 1e-6) << i;
    for (const char* line : k.messages) EXPECT_TRUE(has_line(console, std::string(" ") + line)) << line;
    EXPECT_EQ(k.messages.empty(), console.find(" values for ms") == std::string::npos);
    // Meridional chords from the edge points.
    for (std::size_t i = 0; i < k.streamlines.size(); i++)
      EXPECT_DOUBLE_EQ(std::fabs(m.mste[i] - m.msle[i]), m.chordm[i]);
  }
}

TEST(MeridionalGeometry, EqualHubAndCasingLeadingEdgesStop)
{
  Meridional m;
  const RunState& s = load_duct({axial(1), axial(2)}, segment({0, 0}, {0, 3}), segment({1, 0}, {1, 3}));
  m.rle = {1.5, 1.5};
  m.xle = {0.25, 0.25};
  expect_stop([&] { compute_spans(s, m, true); },
              " Span undefined: the hub and casing leading edges have the same radius: 1.5\n",
              "Span undefined: the hub and casing leading edges have the same radius: 1.5");
  expect_stop([&] { compute_spans(s, m, false); },
              " Span undefined: the hub and casing leading edges have the same x: 0.25\n",
              "Span undefined: the hub and casing leading edges have the same x: 0.25");
}

TEST(MeridionalGeometry, HubIntervalOfEqualXUnderTheHubOffset)
{
  // The hub rises vertically between its second and third point.
  ScratchDirectory dir;
  const Polyline hub = {{0, 1}, {0.5, 1}, {0.5, 1.3}, {1, 1.3}};
  RunState& s = load_duct({hub, axial(2, 0, 1, 4)}, segment({0.2, 0}, {0.2, 3}), segment({0.8, 0}, {0.8, 3}));
  s.hub_offset = 0.01;
  Meridional m;
  CapturedConsole console;
  streamline_mprime(s, m);
  interpolated_hub_offset(s, m);
  std::istringstream in(dir.read("hub-offset-dimlss.interpolated.dat"));
  std::vector<std::pair<double, double>> points;
  for (double x = 0, r = 0; in >> x >> r;) points.emplace_back(x, r);
  ASSERT_EQ(10u, points.size());
  // The vertical interval's sub-points step r by a third of its rise (a division by its
  // zero x step would give no number), and the offset curve rises with it.
  for (const auto& p : points) EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
  for (int k = 4; k <= 6; k++) EXPECT_GT(points[k].second, points[k - 1].second) << k;
  EXPECT_NEAR(0.3, points[6].second - points[3].second, 0.02);
}

TEST(MeridionalGeometry, InletAngle999MakesAStaggerSpline)
{
  RunState& s = load_duct({axial(1), axial(1.5), axial(2)}, segment({0, 0}, {0, 3}), segment({1, 0}, {1, 3}));
  s.in_betaZ[0] = 999;
  s.in_betaZ[1] = 35;
  s.ncp_in_beta = 2;
  s.span_in_beta[0] = 0;
  s.span_in_beta[1] = 1;
  s.in_beta[0] = 10;
  s.in_beta[1] = 20;
  Meridional m;
  m.span = {0, 0.25, 1};
  m.chordm = {1, 1, 1};
  m.phi_s_in = m.phi_s_out = {0, 0, 0};
  CapturedConsole console;
  spanwise_distributions(s, m);
  ASSERT_TRUE(m.stagger_spline);
  ASSERT_EQ(3u, m.stagger.size());
  EXPECT_DOUBLE_EQ(10, m.stagger[0]);
  EXPECT_NEAR(12.5, m.stagger[1], 1e-9);
  EXPECT_DOUBLE_EQ(20, m.stagger[2]);
  EXPECT_EQ(999, s.in_betaZ[0]);
  EXPECT_EQ(35, s.in_betaZ[1]);
  EXPECT_TRUE(has_line(console.str(), "  Stagger defined spanwise by a cubic B-spline using control points."));
  // The spline's stagger goes to the section whatever the chord option.
  SectionInputs in;
  section_inputs(s, m, 2, in);
  EXPECT_NEAR(12.5, in.stagger, 1e-9);
}

TEST(MeridionalGeometry, SectionInputsOfTheAngleAndChordOptions)
{
  RunState& s = load_duct({axial(1), axial(2)}, segment({0, 0}, {0, 3}), segment({1, 0}, {1, 3}));
  s.in_betaZ[0] = 30;
  s.out_betaZ[0] = -20;
  s.chord[0] = 0.7;
  s.thk_c[0] = 0.1;
  Meridional m;
  m.chordm = {0.9, 0.9};
  m.chord_multiplier = {1.5, 1.5};
  m.phi_s_in = {0.3, 0.3};
  m.phi_s_out = {0.2, 0.2};
  const double ti = std::tan(30 * s.dtor), to = std::tan(-20 * s.dtor);
  struct Case
  {
    int angle_option, chord_option;
    double sinl, sext, chord, stagger;
  };
  const Case cases[] = {
      {0, 0, ti * std::cos(0.3), to * std::cos(0.2), 0.9, 0},
      {1, 1, ti * std::sin(0.3), to * std::sin(0.2), 0.7, 30},
      {2, 2, ti * std::cos(0.3), to * std::sin(0.2), 1.35, 30},
      {3, 0, ti * std::sin(0.3), to * std::cos(0.2), 0.9, 0},
      {5, 7, -1, -2, -3, 30},  // neither rule: the values before stay
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.angle_option);
    s.angle_option = k.angle_option;
    s.chord_option = k.chord_option;
    SectionInputs in;
    in.sinl = -1;
    in.sext = -2;
    in.chord = -3;
    CapturedConsole console;
    section_inputs(s, m, 1, in);
    EXPECT_DOUBLE_EQ(k.sinl, in.sinl);
    EXPECT_DOUBLE_EQ(k.sext, in.sext);
    EXPECT_DOUBLE_EQ(k.chord, in.chord);
    EXPECT_DOUBLE_EQ(k.stagger, in.stagger);
    EXPECT_DOUBLE_EQ(0.1, in.thk_c);
    EXPECT_EQ(k.chord_option == 0, has_line(console.str(), " Stagger calculated from the inlet and exit angles..."));
  }
}

TEST(MeridionalGeometry, BladeVolume)
{
  RunState& s = load_duct({axial(1), axial(2), axial(3)}, segment({0, 0}, {0, 3}), segment({1, 0}, {1, 3}));
  s.bsf = 2;
  Meridional m;
  m.radius_table = Table<double>(3, 2);
  const double radii[3][2] = {{1, 1}, {1.5, 2.5}, {3, 3}};
  for (int i = 1; i <= 3; i++)
    for (int j = 1; j <= 2; j++) m.radius_table(i, j) = radii[i - 1][j - 1];
  Table<double> data(15, 3);
  data(9, 1) = 4;
  data(9, 2) = 1;
  data(9, 3) = 9;
  blade_volume(s, m, data);
  const double v1 = (4 + 1 + 2) * (2 - 1) * 2 / 3.0, v2 = (1 + 9 + 3) * (3 - 2) * 2 / 3.0;
  EXPECT_DOUBLE_EQ(v1, data(15, 1));
  EXPECT_DOUBLE_EQ(v2, data(15, 2));
  EXPECT_DOUBLE_EQ(v1 + v2, data(15, 3));
}

TEST(MeridionalGeometry, SpanwiseValuesAtAJointAndTooFewPoints)
{
  const std::vector<double> span = {0, 0.3, 1}, value = {1, 4, 2};
  // The joints of the sampled curve, as the sampler gives them.
  std::vector<double> sa(100), sb(100), knots(3), ea(5), eb(5);
  int ns = 0, ne = 0;
  spanwise_bspline_points(value, span, 3, sa, sb, knots, ns, ea, eb, ne);
  const std::vector<double> v = spanwise_at("Test points", span, value, 3, {0, knots[1], 0.6, 1});
  EXPECT_DOUBLE_EQ(1, v[0]);
  EXPECT_DOUBLE_EQ(sa[49], v[1]);
  EXPECT_NE(0, v[2]);
  EXPECT_DOUBLE_EQ(2, v[3]);
  expect_stop([&] { spanwise_at("Sweep control points", span, value, 1, {0, 1}); },
              " Sweep control points: a spanwise B-spline needs at least 2 control points: 1\n",
              "Sweep control points: a spanwise B-spline needs at least 2 control points: 1");
}

TEST(MeridionalGeometry, CaseE3cDesSplitsTheStreamlineSplinesAtDoubledPoints)
{
  // An axial run, a doubled corner point, a radial run.
  const Polyline corner = {{0, 1}, {0.5, 1}, {1, 1}, {1, 1}, {1, 1.5}, {1, 2}};
  for (const char* name : {"e3c-des", "duct"})
  {
    SCOPED_TRACE(name);
    ScratchDirectory dir;
    RunState& s = load_duct({corner, axial(3, 0, 1, 4)}, segment({0.2, 0}, {0.2, 4}), segment({0.8, 0}, {0.8, 4}));
    s.casename = name;
    Meridional m;
    CapturedConsole console;
    streamline_mprime(s, m);
    streamline_splines(s, m);
    // Each run between the doubled points is its own spline: straight runs keep their
    // directions (dx/dm' = r on the axial run, 0 on the radial one).
    const bool split = m.xslope(2, 1) == 1 && m.rslope(2, 1) == 0 && m.xslope(5, 1) == 0;
    EXPECT_EQ(std::string(name) == "e3c-des", split);
  }
}
