// The driver run on the annular duct test case (test/vanex/data/annulus): the files of a
// full run and their line counts, closed outlines, leading edges on the leading-edge
// curve without sweep or lean, the same files from a second run in the same process, the
// mode words, and fatal inputs that stop the run without ending the process.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGeneratorRun.h"
#include "vanex/RunState.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;

namespace
{

// Both inputs carry the case name annulus, so their runs write files of the same names and one set
// of checks serves both.
const std::vector<std::string> inputs = {"annulus.1.dat", "annulus_span.1.dat"};
constexpr int sections = 4, points = 241;

// The test case copied into a scratch directory that is the current directory.
struct AnnulusCase
{
  ScratchDirectory dir;
  std::string console;

  // Copies the whole data directory, because the generator opens the blade input and the control
  // input by plain names in the current directory.
  AnnulusCase()
  {
    for (const auto& e : std::filesystem::directory_iterator(std::string(VANEX_TEST_DATA_DIR) + "/annulus"))
    {
      std::ifstream in(e.path());
      dir.write(e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }

  // Runs the generator with explicit text lengths: 19 is the length of controlinputs.1.dat, and a
  // mode word left out is passed with length 0.
  void run(const std::string& input, const std::string& mode1 = "", const std::string& mode2 = "")
  {
    CapturedConsole c;
    try
    {
      run_blade_generator(input.c_str(), static_cast<int>(input.size()), "controlinputs.1.dat", 19, mode1.c_str(),
                          static_cast<int>(mode1.size()), mode2.c_str(), static_cast<int>(mode2.size()));
    }
    catch (...)
    {
      // Keeps the text printed before a stop, then rethrows so that the test still sees the
      // GeneratorStop.
      console = c.str();
      throw;
    }
    console = c.str();
  }

  // A newline at the end of the file adds no empty entry, so the size of the result is the number
  // of records.
  std::vector<std::string> lines(const std::string& name) const
  {
    std::istringstream in(dir.read(name));
    std::vector<std::string> l;
    for (std::string line; std::getline(in, line);) l.push_back(line);
    return l;
  }

  // Every file of the directory with its contents.
  std::map<std::string, std::string> files() const
  {
    std::map<std::string, std::string> f;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
      f[e.path().filename().string()] = dir.read(e.path().filename().string());
    return f;
  }
};

// Reads up to the first word that is not a number; a line that starts with text gives an empty
// vector.
std::vector<double> numbers(const std::string& line)
{
  std::istringstream in(line);
  std::vector<double> v;
  for (double x = 0; in >> x;) v.push_back(x);
  return v;
}

} // namespace

TEST(BladeGeneratorRun, FullRunWritesTheSectionFiles)
{
  for (const std::string& input : inputs)
  {
    SCOPED_TRACE(input);
    AnnulusCase c;
    c.run(input);
    EXPECT_EQ(static_cast<std::size_t>(sections), c.lines("LE_TE_intersection.annulus.dat").size());
    const std::vector<std::string> blade = c.lines("blade3d.annulus.dat");
    // One header line and 4 sections of 241 points make 965 lines.
    ASSERT_EQ(static_cast<std::size_t>(1 + sections * points), blade.size());
    EXPECT_EQ(std::vector<double>({points, sections}), numbers(blade[0]));
    for (int i = 1; i <= sections; i++)
    {
      const std::vector<std::string> sec = c.lines("sec" + std::to_string(i) + ".annulus.dat");
      ASSERT_EQ(static_cast<std::size_t>(points), sec.size()) << i;
      // The first and last records are compared as text, so the outline must close to the last
      // printed digit.
      EXPECT_EQ(sec.front(), sec.back()) << "outline " << i << " is closed";
      for (int j = 0; j < points; j++)
      {
        // Point j of section i follows the header and the i - 1 sections before it: the first
        // point of section 2 is at index 1 + 241 = 242. Both files must hold the same coordinates.
        const std::vector<double> p = numbers(sec[static_cast<std::size_t>(j)]), q =
                                          numbers(blade[static_cast<std::size_t>(1 + (i - 1) * points + j)]);
        ASSERT_EQ(3u, p.size());
        for (int k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(q[static_cast<std::size_t>(k)], p[static_cast<std::size_t>(k)]);
      }
    }
    // Neither a fifth section nor a zero-padded section number may appear, since the names are
    // built from the plain number.
    EXPECT_FALSE(c.dir.exists("sec5.annulus.dat"));
    EXPECT_FALSE(c.dir.exists("sec01.annulus.dat"));
    for (const char* name : {"blade_section_data.annulus.dat", "cascade_nondim.annulus.dat", "hub.annulus.sldcrv",
                             "casing.annulus.sldcrv", "meanline.sec1.annulus.dat", "meanline.sec4.annulus.dat"})
      EXPECT_TRUE(c.dir.exists(name)) << name;
    EXPECT_EQ(static_cast<std::size_t>(4 + sections), c.lines("cascade_nondim.annulus.dat").size());
    for (const char* line : {" --- END ---", " Row number and blade type is 1", " case: annulus",
                             " Sweep in the axial direction (m-prime).", " Lean in the tangential direction (theta)."})
      EXPECT_TRUE(has_line(c.console, line)) << line;
  }
}

TEST(BladeGeneratorRun, LeadingEdgesSitOnTheLeadingEdgeCurve)
{
  // No sweep and no lean: the leading-edge point of every section lies where its
  // streamline meets the leading-edge curve (x = 0 at the streamline's radius), with the
  // angle of the two-dimensional section's leading edge.
  AnnulusCase c;
  c.run("annulus.1.dat");
  const std::vector<std::string> edges = c.lines("LE_TE_intersection.annulus.dat");
  // The intersection file holds unscaled x and r, while the section files are scaled by this
  // factor; a leading-edge radius of 1.5 becomes 3.
  const double bsf = 2;
  for (int i = 1; i <= sections; i++)
  {
    const std::vector<double> le = numbers(edges[static_cast<std::size_t>(i - 1)]);
    // Index 120 is the middle of the 241 points, which run from the trailing edge round the
    // leading edge and back.
    const std::vector<double> p = numbers(c.lines("sec" + std::to_string(i) + ".annulus.dat")[120]);
    EXPECT_NEAR(0.0, le[0], 1e-6);
    EXPECT_NEAR(bsf * le[0], p[0], 1e-4) << i;
    // The section file is Cartesian, so the radius comes from y and z together, whatever the angle
    // of the point.
    EXPECT_NEAR(bsf * le[1], std::hypot(p[1], p[2]), 1e-4) << i;
  }
  // The sweep and lean columns of the section data are zero.
  const std::vector<std::string> data = c.lines("blade_section_data.annulus.dat");
  // Five lines stand before the section rows and one after them, 10 in all; section i is at index
  // 4 + i, so section 1 is at index 5.
  ASSERT_EQ(static_cast<std::size_t>(5 + sections + 1), data.size());
  for (int i = 1; i <= sections; i++)
  {
    const std::vector<double> row = numbers(data[static_cast<std::size_t>(4 + i)]);
    EXPECT_EQ(static_cast<double>(i), row[0]);
    EXPECT_EQ(0.0, row[7]) << "sweep";
    EXPECT_EQ(0.0, row[8]) << "lean";
  }
}

TEST(BladeGeneratorRun, SecondRunInTheSameProcessGivesTheSameFiles)
{
  AnnulusCase c;
  c.run("annulus.1.dat");
  const std::map<std::string, std::string> first = c.files();
  // A run with another input and mode word comes between the two equal ones, so a setting that
  // survives in the shared run state would show up in the third run's files.
  c.run("annulus_span.1.dat", "xygrid");
  c.run("annulus.1.dat");
  const std::map<std::string, std::string> again = c.files();
  // Only the files present after the first run are compared; extra files left by the run in
  // between do not matter.
  for (const auto& [name, text] : first)
  {
    ASSERT_TRUE(again.count(name)) << name;
    EXPECT_EQ(text, again.at(name)) << name;
  }
}

TEST(BladeGeneratorRun, ModeWords)
{
  struct Case
  {
    std::string mode1, mode2;
    std::vector<std::string> printed;
    bool three_d;
  };
  // A 2D word counts in either position, in either case and with trailing blanks, and turns off
  // the three-dimensional output. The word dev is echoed as develop, and an unknown word such as
  // nothing prints no line and changes none of the checked files.
  const Case cases[] = {
      {"", "", {}, true},
      {"2D", "", {" 2nd Argument: 2D"}, false},
      {"", "2d  ", {" 3rd Argument: 2D"}, false},
      {"dev", "2D", {" 2nd Argument: develop", " 3rd Argument: 2D"}, false},
      {"xyzstreamlines", "nothing", {" 2nd Argument: xyzstreamlines"}, true},
  };
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.mode1 + "|" + k.mode2);
    AnnulusCase c;
    c.run("annulus.1.dat", k.mode1, k.mode2);
    for (const std::string& line : k.printed) EXPECT_TRUE(has_line(c.console, line)) << line;
    // Counting each echo catches a line printed for an empty or unknown word, which looking for
    // the expected lines alone would miss.
    std::size_t arguments = 0;
    for (std::size_t at = c.console.find("Argument:"); at != std::string::npos; at = c.console.find("Argument:", at + 1))
      arguments++;
    EXPECT_EQ(k.printed.size(), arguments);
    // The two-dimensional results must exist in each mode; the loop below covers the files that a
    // 2D run leaves out.
    EXPECT_TRUE(c.dir.exists("LE_TE_intersection.annulus.dat"));
    EXPECT_TRUE(c.dir.exists("blade.1.1.annulus"));
    for (const char* name : {"blade3d.annulus.dat", "sec1.annulus.dat", "blade_section_data.annulus.dat",
                             "cascade_nondim.annulus.dat", "meanline.sec1.annulus.dat"})
      EXPECT_EQ(k.three_d, c.dir.exists(name)) << name;
    EXPECT_EQ(k.mode1 == "xyzstreamlines", c.dir.exists("streamlines2.annulus.sldcrv"));
  }
}

TEST(BladeGeneratorRun, FatalInputStopsTheRunAndTheProcessGoesOn)
{
  AnnulusCase c;
  // A missing blade input file, then a streamline count beyond the capacity.
  EXPECT_THROW(c.run("missing.1.dat"), GeneratorStop);
  std::string text = c.dir.read("annulus.1.dat");
  // The 15 characters replaced are the label's end, the count 4 and both newlines. If the label
  // were not found, replace would throw and the test would fail instead of running an unchanged
  // input.
  text.replace(text.find("streamlines:\n4\n"), 15, "streamlines:\n51\n");
  c.dir.write("bad.1.dat", text);
  // The exception is caught by hand because the message is checked too: 51 is one above the
  // largest count allowed.
  try
  {
    c.run("bad.1.dat");
    ADD_FAILURE() << "the run did not stop";
  }
  catch (const GeneratorStop& stop)
  {
    EXPECT_EQ("Streamline count outside 0..50: 51", stop.message());
  }
  // The next run is a whole run again.
  c.run("annulus.1.dat");
  // Complete output for the last section shows that the two stopped runs left nothing behind that
  // blocks a normal run in the same process.
  EXPECT_EQ(static_cast<std::size_t>(points), c.lines("sec4.annulus.dat").size());
}
