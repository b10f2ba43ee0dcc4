// The streamline curve files and the hub and tip offsets of a straight streamline: the
// dimensional records, the file names and console lines, the replaced files, the moved
// curve handed back, and the stops for a point without a normal and a zero mean radius.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "fortran_rt/ListDirected.h"
#include "vanex/StreamlineFiles.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;

namespace
{

// The numbers of every record of a file.
std::vector<std::vector<double>> records(const std::string& text)
{
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
  {
    std::istringstream items(line);
    std::vector<double> row;
    // A blank line in the file still gives a row, an empty one, so the number of rows equals the
    // number of lines. Text that is not a number ends its row early.
    for (double v; items >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// A straight streamline at radius 0.5 with x from 0 to 1. Its slopes xm = 0.5 and rm = 0 make the
// normal purely radial, so an offset changes r and leaves x alone. The m values start at -1, which
// the new m' must overwrite.
struct Line
{
  std::vector<double> x{0, 0.25, 0.5, 0.75, 1}, r = std::vector<double>(5, 0.5), xm = std::vector<double>(5, 0.5),
                      rm = std::vector<double>(5, 0), m = std::vector<double>(5, -1);
};

} // namespace

TEST(StreamlineFiles, HubAndCasingCurves)
{
  ScratchDirectory dir;
  // The old file has six lines and the new curve three, so records left over from it would show in
  // the size check.
  dir.write("hub.abc.sldcrv", "old\nold\nold\nold\nold\nold\n");
  std::vector<double> x{0.1, 0.2, 0.3}, r{1, 1.5, 2};
  CapturedConsole console;
  // The casing call swaps x and r and passes 2 points against the hub's 3, so mixing up the two
  // curves or their counts would change the files.
  write_hub_casing_curves(x, r, 3, r, x, 2, 2, 2.0, "abc");
  const auto hub = records(dir.read("hub.abc.sldcrv"));
  ASSERT_EQ(hub.size(), 3u);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(hub[static_cast<std::size_t>(i)], (std::vector<double>{2 * x[static_cast<std::size_t>(i)], 0,
                                                                      2 * r[static_cast<std::size_t>(i)]}));
  EXPECT_EQ(records(dir.read("casing.abc.sldcrv")).size(), 2u);
  EXPECT_EQ(console.str(), " Writing dimensional hub and casing streamlines...\n");
}

TEST(StreamlineFiles, InteriorStreamline)
{
  ScratchDirectory dir;
  std::vector<double> x{0.1, 0.2}, r{1, 1.5};
  CapturedConsole console;
  write_streamline_curves(x, r, 2, 1.0, "abc", 12);
  EXPECT_EQ(console.str(), " Writing dimensional streamline12...\n");
  EXPECT_EQ(records(dir.read("streamlines12.abc.sldcrv")).size(), 2u);
}

TEST(StreamlineFiles, HubAndTipOffsetsOfAStraightLine)
{
  for (bool hub : {true, false})
  {
    ScratchDirectory dir;
    Line l;
    CapturedConsole console;
    if (hub)
      hub_offset_streamline(l.m, l.x, l.r, l.xm, l.rm, 0.1, 5, 2.0, "abc");
    else
      tip_offset_streamline(l.m, l.x, l.r, l.xm, l.rm, 0.1, 5, 2.0, 7, "abc");
    // The offset of 0.1 moves the hub line outwards on one side only in sign: 0.5 - 0.1 for the
    // hub, 0.5 + 0.1 for the tip.
    const double r = hub ? 0.4 : 0.6;
    const std::string side = hub ? "hub" : "tip";
    for (int i = 0; i < 5; i++)
    {
      const std::size_t k = static_cast<std::size_t>(i);
      EXPECT_DOUBLE_EQ(l.r[k], r);
      EXPECT_DOUBLE_EQ(l.x[k], 0.25 * i);
      // Each segment adds its length over its mean radius. For the hub that is 0.25 / 0.4 = 0.625,
      // so the fifth point lies at 2.5.
      EXPECT_NEAR(l.m[k], i * 2 * 0.25 / (2 * r), 1e-12);
      // The slopes of the new m': dx/dm' = r, dr/dm' = 0.
      EXPECT_NEAR(l.xm[k], r, 1e-6);
      EXPECT_NEAR(l.rm[k], 0, 1e-6);
    }
    const auto dim = records(dir.read(side + "-offset.abc.dat"));
    const auto dimless = records(dir.read(side + "-offset-dimlss.abc.dat"));
    ASSERT_EQ(dim.size(), 5u);
    ASSERT_EQ(dimless.size(), 5u);
    // The scale 2 enters only the dimensional file, which also has a zero middle coordinate: the
    // hub's last point (1, 0.4) becomes 2, 0, 0.8.
    EXPECT_EQ(dim[4], (std::vector<double>{2.0, 0, 2 * r}));
    EXPECT_EQ(dimless[4], (std::vector<double>{1.0, r}));
    EXPECT_TRUE(has_line(console.str(), " Calculating " + side + "-offset streamline coordinates..."));
    EXPECT_TRUE(has_line(console.str(), " Writing the coordinates to " + side + "-offset.dat file"));
  }
}

TEST(StreamlineFiles, OffsetStops)
{
  ScratchDirectory dir;
  Line l;
  // The slope rm is zero along the whole line, so clearing xm here leaves point 3 (counted from 1)
  // without a direction.
  l.xm[2] = 0;
  vanex_test::expect_stop([&] { hub_offset_streamline(l.m, l.x, l.r, l.xm, l.rm, 0.1, 5, 1.0, "abc"); },
                          " No normal at point 3 of the hub-offset streamline: both slopes are zero\n",
                          "No normal at point 3 of the hub-offset streamline: both slopes are zero");
  EXPECT_FALSE(dir.exists("hub-offset.abc.dat"));
  // Points 1 and 2 have valid normals, yet the caller's radii must stay as they were when a later
  // point stops the run.
  EXPECT_EQ(l.r[0], 0.5);

  Line z;
  // The first two radii average to zero, and the m' step of segment 1 would divide by that mean.
  z.r = {0.1, -0.1, 0.3, 0.5, 0.5};
  z.xm.assign(5, 0.0);
  z.rm.assign(5, 1.0);  // normal along x: radii unchanged
  vanex_test::expect_stop([&] { tip_offset_streamline(z.m, z.x, z.r, z.xm, z.rm, 0.1, 5, 1.0, 2, "abc"); },
                          " Zero mean radius of segment 1 of the tip-offset streamline\n",
                          "Zero mean radius of segment 1 of the tip-offset streamline");
  EXPECT_FALSE(dir.exists("tip-offset-dimlss.abc.dat"));
}
