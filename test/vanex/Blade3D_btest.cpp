// The three-dimensional blade on an axial annulus with handmade sections: leading edges
// at msle without sweep and lean, the sweep and lean flags scaling by the stagger, the
// shift of le_option 2 (line points included), the blade file's header and lines, and
// the stops for no blades and an unset span.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Ducts.h"
#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/Blade3D.h"
#include "vanex/SectionBuilder.h"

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

namespace
{

constexpr int np = 21, le = 11;

// Three sections of an axial annulus (spans 0, 0.4, 1); each outline a lens of m' chord
// 0.5 and theta from -0.05 to 0.05, turned a little per section; stagger 0.5, 0.6, 0.7.
struct Annulus
{
  ScratchDirectory dir;
  Meridional m;
  BladeSections b{3};
  std::string console;

  explicit Annulus(const std::vector<Polyline>& streamlines = {axial(1), axial(1.2), axial(1.5)})
  {
    RunState& s = load_duct(streamlines, segment({0, 0.5}, {0, 2}), segment({1, 0.5}, {1, 2}));
    s.ncp_sweep = s.ncp_lean = 2;
    s.span_sweep[1] = s.span_lean[1] = 1;
    run_meridional(m);
    b.np = np;
    for (int i = 1; i <= 3; i++)
    {
      const vanex_test::TestSection t = vanex_test::closed_section(
          vanex_test::even_stations(le, 0.5), [i](double u) { return 0.02 * i * u; },
          [](double u) { return 0.1 * std::sqrt(u * (0.5 - u)); });
      for (int j = 1; j <= np; j++)
      {
        section_outlines().x(j, i) = static_cast<float>(t.x[static_cast<std::size_t>(j - 1)] - 0.25);
        section_outlines().y(j, i) = static_cast<float>(t.y[static_cast<std::size_t>(j - 1)]);
      }
      b.stagger[static_cast<std::size_t>(i - 1)] = 0.4 + 0.1 * i;
    }
  }

  void build()
  {
    CapturedConsole c;
    build_3d_blade(run_state(), m, b);
    console = c.str();
  }

  // Point j of section i of the blade file.
  std::vector<double> point(int i, int j) const
  {
    std::istringstream in(dir.read("blade3d.duct.dat"));
    std::string line;
    for (int k = 0; k <= (i - 1) * np + j; k++) std::getline(in, line);
    std::istringstream values(line);
    std::vector<double> p(3);
    values >> p[0] >> p[1] >> p[2];
    return p;
  }
};

void set_control(std::vector<double>& values, double v)
{
  values[0] = values[1] = v;
}

} // namespace

TEST(Blade3D, LeadingEdgesAtMsleWithoutSweepOrLean)
{
  Annulus a;
  a.build();
  std::istringstream in(a.dir.read("blade3d.duct.dat"));
  int lines = 0;
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(" 21 3", header);
  for (std::string line; std::getline(in, line);) lines++;
  EXPECT_EQ(3 * np, lines);
  for (int i = 1; i <= 3; i++)
  {
    SCOPED_TRACE(i);
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const std::vector<double> p = a.point(i, le);
    // m' = msle on an axial streamline is x = xle; the angle is the section's own.
    EXPECT_NEAR(a.m.xle[k], p[0], 1e-5);
    EXPECT_NEAR(a.m.rle[k], std::hypot(p[1], p[2]), 1e-5);
    EXPECT_NEAR(section_outlines().y(le, i), std::atan2(p[1], p[2]), 1e-6);
    EXPECT_EQ(0, a.b.section_data(7, i));
    EXPECT_EQ(0, a.b.section_data(8, i));
    // The actual chord: leading-edge point to the last point.
    const std::vector<double> te = a.point(i, np);
    EXPECT_NEAR(std::hypot(te[0] - p[0], std::hypot(te[1] - p[1], te[2] - p[2])), a.b.section_data(6, i), 1e-9);
  }
  EXPECT_TRUE(a.dir.exists("meanline.sec3.duct.dat"));
}

TEST(Blade3D, SweepAndLeanFlagsScaleByTheStagger)
{
  const double sweep = 0.1, lean = 0.2;
  struct Case
  {
    int sweep_flag, lean_flag;
    const char* sweep_header;
    const char* lean_header;
    double (*dm)(double st);
    double (*dtheta)(double st);
  };
  const Case cases[] = {
      {0, 0, "span          delta_m", "span         delta_theta", [](double) { return 0.1; },
       [](double) { return 0.2; }},
      {1, 0, "span          true_sweep", "span         delta_theta for true_sweep",
       [](double st) { return std::fabs(std::cos(st)) * 0.1; }, [](double st) { return std::fabs(std::sin(st)) * 0.1; }},
      {0, 1, "span          delta_m for true_lean", "span         true_lean",
       [](double st) { return std::fabs(std::sin(st)) * 0.2; }, [](double st) { return std::fabs(std::cos(st)) * 0.2; }},
      {1, 1, "span          true_sweep", "span         true_lean",
       [](double st) { return std::fabs(std::cos(st)) * 0.1; }, [](double st) { return std::fabs(std::cos(st)) * 0.2; }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.sweep_flag) + std::to_string(c.lean_flag));
    Annulus a;
    RunState& s = run_state();
    set_control(s.sweep, sweep);
    set_control(s.lean, lean);
    s.sweep_chord_flag = c.sweep_flag;
    s.lean_chord_flag = c.lean_flag;
    a.build();
    EXPECT_TRUE(has_line(a.console, std::string(" ") + c.sweep_header));
    EXPECT_TRUE(has_line(a.console, std::string(" ") + c.lean_header));
    for (int i = 1; i <= 3; i++)
    {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      const double st = a.b.stagger[k], dm = c.dm(st), dtheta = c.dtheta(st);
      EXPECT_NEAR(dm, a.b.section_data(7, i), 1e-12) << i;
      EXPECT_NEAR(dtheta, a.b.section_data(8, i), 1e-12) << i;
      // The leading edge moves by dm in m' (dx = r dm on the annulus) and by dtheta in
      // angle.
      const std::vector<double> p = a.point(i, le);
      EXPECT_NEAR(a.m.xle[k] + a.m.rle[k] * dm, p[0], 1e-5) << i;
      EXPECT_NEAR(section_outlines().y(le, i) + dtheta, std::atan2(p[1], p[2]), 1e-6) << i;
    }
  }
}

TEST(Blade3D, LeadingEdgeOption2ShiftsEveryPointAndTheLinePoints)
{
  std::vector<std::vector<double>> x[2];
  std::vector<double> throat[2], mouth[2];
  for (int option : {0, 2})
  {
    Annulus a;
    RunState& s = run_state();
    s.le_option = option;
    for (int i = 1; i <= 3; i++)
    {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      a.b.blade_le[k] = 0.1;
      a.b.blade_te[k] = 0.6 + 0.01 * i;
      s.chord[k] = 0.5;  // c = 0.01 i
      // Throat from the leading edge across the passage, mouth along the chord.
      const float lines[12] = {-0.25f, 0, -0.25f, 0.3f, -0.2f, 0, 0.2f, 0, 0, 0, 0, 0};
      for (int p = 1; p <= 12; p++) a.b.line_points(p, i) = lines[p - 1];
    }
    a.build();
    const int slot = option == 0 ? 0 : 1;
    for (int i = 1; i <= 3; i++)
    {
      x[slot].push_back({});
      for (int j = 1; j <= np; j++) x[slot].back().push_back(a.point(i, j)[0]);
    }
    throat[slot] = a.b.throat_length;
    mouth[slot] = a.b.mouth_length;
    EXPECT_TRUE(has_line(a.console, " section( 2 )"));
    EXPECT_TRUE(has_line(a.console, " 3D exit line [mm] = 0.0"));
  }
  for (int i = 1; i <= 3; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    for (int j = 0; j < np; j++)
      EXPECT_NEAR(x[0][k][static_cast<std::size_t>(j)] - 0.01 * i, x[1][k][static_cast<std::size_t>(j)], 1e-9);
    // Both ends of a line move alike, so its length stays.
    EXPECT_GT(throat[0][k], 0);
    EXPECT_NEAR(throat[0][k], throat[1][k], 1e-12);
    EXPECT_NEAR(mouth[0][k], mouth[1][k], 1e-12);
  }
}

TEST(Blade3D, Stops)
{
  {
    Annulus a;
    run_state().nblades = 0;
    expect_stop([&] { build_3d_blade(run_state(), a.m, a.b); }, " Number of blades must be at least 1: 0\n",
                "Number of blades must be at least 1: 0");
  }
  {
    // Hub and casing start at one point and turn radial: the span rule sets no span.
    Annulus a({Polyline{{0, 1}, {0.05, 1.5}, {0.1, 2}, {0.15, 2.5}}, Polyline{{0, 1}, {0.2, 1.5}, {0.4, 2}, {0.6, 2.5}},
               Polyline{{0, 1}, {0.4, 1.5}, {0.8, 2}, {1.2, 2.5}}});
    CapturedConsole quiet;
    try
    {
      build_3d_blade(run_state(), a.m, a.b);
      ADD_FAILURE() << "the run did not stop";
    }
    catch (const GeneratorStop& stop)
    {
      EXPECT_EQ("Span of the sections is not set: the hub and casing streamlines start at the same point",
                stop.message());
    }
  }
}
