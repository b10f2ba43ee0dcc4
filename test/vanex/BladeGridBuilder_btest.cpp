// The blade-to-blade grid builder on handmade sections: the odd point count and the
// moves in m', the pitch and the line counts, the background grid about its line, the
// layer spacing, the containment correction, the leading-edge respacing, the sting and
// clustered modes through the grid file, the developer files and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::closed_section;
using vanex_test::even_stations;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;
using vanex_test::TestSection;

namespace
{

TestSection blade(int ile = 51)
{
  return closed_section(
      even_stations(ile, 1.0), [](double m) { return -0.3 * m; }, [](double m) { return 0.03 * std::sin(M_PI * m); });
}

struct Call
{
  TestSection section = blade();
  int np = 0;  // 0: the section's
  int nblades = 6;
  double lref = 1.0;
  int le_switch = 0, le_pos = 11;
  double spacing = 0.0, mprime_ref = 0.5, mprime_origin = 0.0, jcells = 3.0;
  int bggrid = 1;
  bool develop = false;
  std::string suffix = "s";
};

struct Result
{
  int np = 0;
  double sting_length = 0;
  std::string console;
};

Result build(Call c)
{
  Result r;
  r.np = c.np ? c.np : c.section.np;
  CapturedConsole console;
  bladegrid2D(c.section.x, c.section.y, r.np, c.nblades, c.lref, 0.1, Text32(c.suffix), c.le_switch, c.le_pos,
              c.spacing, Text32("caseA"), c.mprime_ref, 0, c.mprime_origin, 2.0, 0, 0, 0, 0, r.sting_length, c.jcells,
              50.0, c.bggrid, Text32(""), c.develop);
  r.console = console.str();
  return r;
}

// The records of a text file, one line each.
std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A grid file: its size records and its values, one a record.
struct GridFile
{
  std::vector<std::string> head;
  std::vector<double> values;
};

GridFile grid_file(const std::string& text, int head_records)
{
  GridFile f;
  std::vector<std::string> lines = lines_of(text);
  for (std::size_t k = 0; k < lines.size(); k++)
    if (static_cast<int>(k) < head_records)
      f.head.push_back(lines[k]);
    else
      f.values.push_back(std::stod(lines[k]));
  return f;
}

// Point i of line j of block 1 (m' or theta) in a file of nb1 x ncol points.
double block1(const GridFile& f, int nb1, int ncol, int i, int j, bool theta)
{
  return f.values[static_cast<std::size_t>((theta ? nb1 * ncol : 0) + (j - 1) * nb1 + (i - 1))];
}

TEST(BladeGrid, OddCountsAndTheMovesInMprime)
{
  ScratchDirectory dir;
  Call c;
  c.section.x[50] = 0.01;  // the leading-edge point off mprime_origin
  Result r = build(c);
  EXPECT_EQ(r.np, 101);
  EXPECT_EQ(grid_state().ile, 51);
  EXPECT_TRUE(has_line(r.console, " pitch: 1.0471975803375244"));
  EXPECT_TRUE(has_line(r.console, " jcells: 3"));
  // The background line starts its blade part at mprime_ref exactly; the blade grid moves
  // every point, the leading edge included, by mprime_ref - mprime_origin.
  GridFile f = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  ASSERT_EQ(f.head[0], " 2");
  ASSERT_EQ(f.head[1], " 101 13");
  EXPECT_TRUE(has_line(r.console, " mprime_LE 0.5"));
  EXPECT_DOUBLE_EQ(block1(f, 101, 13, 51, 1, false), 0.51);
  EXPECT_EQ(block1(f, 101, 13, 1, 1, false), c.section.x[100] + 0.5);
  EXPECT_EQ(block1(f, 101, 13, 51, 1, true), c.section.y[50]);

  // An even count loses its last point.
  Call even;
  even.section = blade(50);
  even.section.x.push_back(1.0);
  even.section.y.push_back(0.0);
  even.np = 100;
  Result e = build(even);
  EXPECT_EQ(e.np, 99);
  EXPECT_EQ(grid_state().ile, 50);
  EXPECT_EQ(lines_of(dir.read("2Dbladegrid.s.x"))[1], " 99 13");
}

TEST(BladeGrid, LineCounts)
{
  ScratchDirectory dir;
  struct Case
  {
    double jcells, spacing;
    std::string size, jcells_line;
  };
  const Case cases[] = {{3.9, 0.0, " 101 13", " jcells: 3"}, {3.9, 2.0, " 181 41", ""}, {0.5, 2.0, " 181 41", ""}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.size);
    Call call;
    call.jcells = c.jcells;
    call.spacing = c.spacing;
    Result r = build(call);
    EXPECT_EQ(lines_of(dir.read("2Dbladegrid.s.x"))[1], c.size);
    EXPECT_EQ(grid_state().ncol, c.spacing == 2.0 ? 41 : 13);
    EXPECT_EQ(r.console.find("jcells: ") == std::string::npos, c.jcells_line.empty());
  }
}

TEST(BladeGrid, BackgroundGridSpansOnePitchAboutItsLine)
{
  // curvemesh with lref 1.9: K = 5 and jmax = 21, so the halves have 10 rows each.
  ScratchDirectory dir;
  Call c;
  c.lref = 1.9;
  c.bggrid = 2;
  c.develop = true;
  build(c);
  const GridState& g = grid_state();
  ASSERT_EQ(g.jmax, 21);
  std::vector<std::string> lines = lines_of(dir.read("BGgrid.s"));
  ASSERT_EQ(lines[1], " " + std::to_string(g.imax) + " 21");
  ASSERT_EQ(lines[2 + g.imax], " Y coordinates");
  for (int i = 1; i <= g.imax; i += 7)
  {
    SCOPED_TRACE(i);
    std::istringstream m(lines[static_cast<std::size_t>(1 + i)]), th(lines[static_cast<std::size_t>(2 + g.imax + i)]);
    std::vector<double> mv(21), tv(21);
    for (int j = 0; j < 21; j++) m >> mv[static_cast<std::size_t>(j)];
    for (int j = 0; j < 21; j++) th >> tv[static_cast<std::size_t>(j)];
    const double line = g.bgline_theta[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(tv[10], line);
    EXPECT_EQ(tv[0], line - g.pitch * 0.5);
    EXPECT_EQ(tv[20], line + g.pitch * 0.5);
    EXPECT_EQ(mv[0], g.bgline_m[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(mv[20], mv[0]);
  }
  EXPECT_TRUE(dir.exists("bladegrid.s"));
  EXPECT_TRUE(g.curvemesh_flag);
}

TEST(BladeGrid, DeveloperFilesOnlyInDeveloperMode)
{
  ScratchDirectory dir;
  Call c;
  c.bggrid = 2;
  build(c);
  EXPECT_TRUE(dir.exists("2Dbladegrid.s.x"));
  EXPECT_FALSE(dir.exists("BGgrid.s"));
  EXPECT_FALSE(dir.exists("bladegrid.s"));
}

TEST(BladeGrid, LayersOfEqualSpacing)
{
  // offset_percent 50, offset_height 0.1, 13 lines: each line 0.5 x 0.1/13 beyond the last.
  ScratchDirectory dir;
  build(Call());
  GridFile f = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  const double d = 0.5 * (0.1 / 13);
  for (int i : {10, 30, 75, 90})
    for (int j = 1; j <= 12; j++)
    {
      SCOPED_TRACE(i * 100 + j);
      const double dm = block1(f, 101, 13, i, j + 1, false) - block1(f, 101, 13, i, j, false);
      const double dt = block1(f, 101, 13, i, j + 1, true) - block1(f, 101, 13, i, j, true);
      EXPECT_NEAR(std::hypot(dm, dt), d, 1e-12);
      EXPECT_NEAR(block1(f, 101, 13, i, 13, false) - block1(f, 101, 13, i, 1, false), 12 * dm, 1e-12);
    }
}

TEST(BladeGrid, GridReachingTheTopRowIsMovedDown)
{
  // 20 blades: the top background row dips below the section's highest points downstream.
  ScratchDirectory dir;
  build(Call());
  GridFile plain = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  Call c;
  c.nblades = 20;
  Result r = build(c);
  GridFile moved = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  const std::string dashes(59, '-');
  EXPECT_NE(r.console.find("\n\n " + dashes + "\n Grid Error: \n " + dashes +
                           "\n Blade grid outside the top background grid !\n"
                           " Grid correction: Translating the blade grid by 3*cellwidth.\n " +
                           dashes + "\n"),
            std::string::npos);
  EXPECT_TRUE(grid_state().bg_top_hit);
  for (int j = 1; j <= 13; j += 4)
    for (int i = 1; i <= 101; i += 10)
    {
      EXPECT_EQ(block1(moved, 101, 13, i, j, false), block1(plain, 101, 13, i, j, false));
      EXPECT_EQ(block1(moved, 101, 13, i, j, true), block1(plain, 101, 13, i, j, true) - 3 * 0.04);
    }
}

TEST(BladeGrid, LeadingEdgeRespacing)
{
  // le_switch 1, ile 51, le_pos 11: on lines 3..13 the points 57..63 lie evenly between
  // points 56 and 64 (reversed order); lines 1 and 2 keep theirs.
  ScratchDirectory dir;
  Call c;
  c.le_switch = 1;
  c.develop = true;
  Result r = build(c);
  EXPECT_TRUE(has_line(r.console, " Smoothing the background grid..."));
  std::vector<std::string> lines = lines_of(dir.read("bladegrid.s"));
  auto point = [&](int i, int j, bool theta) {
    std::istringstream in(lines[static_cast<std::size_t>((theta ? 103 : 1) + i)]);
    double v = 0;
    for (int k = 1; k <= j; k++) in >> v;
    return v;
  };
  const int N = 62;
  for (int j = 1; j <= 13; j++)
  {
    SCOPED_TRACE(j);
    bool straight = true;
    for (int k = 1; k <= 7; k++)
      for (bool theta : {false, true})
      {
        const double a = point(N - 6, j, theta), b = point(N + 2, j, theta);
        straight = straight && std::fabs(point(N - 6 + k, j, theta) - (a + k * (b - a) / 8)) < 1e-14;
      }
    EXPECT_EQ(straight, j >= 3);
  }
}

TEST(BladeGrid, StingMode)
{
  ScratchDirectory dir;
  Call c;
  c.le_switch = 2;
  Result r = build(c);
  const GridState& g = grid_state();
  const int nb1 = g.nstingtop + g.nstingbot + 2 * (51 - 11) - 1;
  EXPECT_TRUE(has_line(r.console, " " + std::to_string(g.nstingtop) + " + 40 + 39 + " + std::to_string(g.nstingbot)));
  EXPECT_EQ(r.np, 101);
  EXPECT_EQ(r.sting_length, 1.0);
  GridFile f = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  EXPECT_EQ(f.head[1], " " + std::to_string(nb1) + " 13");
  EXPECT_EQ(f.head[2], " " + std::to_string(g.imax) + " " + std::to_string(g.jmax));
  EXPECT_EQ(f.values.size(), static_cast<std::size_t>(2 * nb1 * 13 + 2 * g.imax * g.jmax));
  // The first value: the top piece's leading-edge end, less the sting length.
  EXPECT_DOUBLE_EQ(f.values[0], c.section.x[49] + 0.5 - 1.0);
}

TEST(BladeGrid, ClusteredGridSize)
{
  ScratchDirectory dir;
  Call c;
  c.section = blade(50);
  c.spacing = 2.0;
  c.le_switch = 1;
  build(c);
  GridFile f = grid_file(dir.read("2Dbladegrid.s.x"), 3);
  EXPECT_EQ(f.head[1], " 179 41");
  EXPECT_EQ(grid_state().np_ext, 179);
  for (double v : f.values) ASSERT_TRUE(std::isfinite(v));
  // Along a row of the blade part the lines move away from line 1 one after the other.
  double last = 0;
  for (int j = 2; j <= 41; j++)
  {
    const double d = std::hypot(block1(f, 179, 41, 90, j, false) - block1(f, 179, 41, 90, 1, false),
                                block1(f, 179, 41, 90, j, true) - block1(f, 179, 41, 90, 1, true));
    EXPECT_GT(d, last) << j;
    last = d;
  }
}

TEST(BladeGrid, RefusedInputs)
{
  struct Case
  {
    int np, nblades;
    double spacing, jcells;
    std::string message;
  };
  const Case cases[] = {
      {101, 0, 0.0, 3, "Blade-to-blade grid: the blade count must be positive, nblades: 0"},
      {1001, 6, 0.0, 3, "Blade-to-blade grid: more section points than the grid tables hold, np: 1001"},
      {921, 6, 2.0, 3, "Blade-to-blade grid: more section points than the grid tables hold, np: 921"},
      {101, 6, 0.0, -1.5, "Blade-to-blade grid: the cell count must not be negative, jcells: -1"},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.message);
    ScratchDirectory dir;
    Call c;
    c.section = blade((k.np + 1) / 2);
    c.nblades = k.nblades;
    c.spacing = k.spacing;
    c.jcells = k.jcells;
    try
    {
      build(c);
      ADD_FAILURE() << "no stop";
    }
    catch (const GeneratorStop& stop)
    {
      EXPECT_EQ(stop.message(), k.message);
    }
    EXPECT_FALSE(dir.exists("2Dbladegrid.s.x"));
  }
}

} // namespace
