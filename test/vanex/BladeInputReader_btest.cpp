// The blade input file reader on handmade files: a whole file into the run state, the
// layouts of the angle, curvature and thickness lines, the sweep rows, the angle
// corrections with the overrides before them, the end of the file inside the section
// table, refused case names and counts, and the names derived from the file name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BladeArguments.h"
#include "vanex/GeneratorStop.h"
#include "vanex/InputReaders.h"
#include "vanex/RunState.h"

using namespace vanex;
using vanex_test::BladeFile;
using vanex_test::CapturedConsole;
using vanex_test::RecordingSource;
using vanex_test::ScratchDirectory;

namespace
{

// Reads the file into a fresh run state; returns what the console showed.
std::string read(const ScratchDirectory& dir, const BladeFile& file)
{
  dir.write("blade.7.dat", file.text());
  begin_run(run_state());
  CapturedConsole console;
  read_spanwise_splines("blade.7.dat");
  return console.str();
}

// The message of the stop that reading the file ends in.
std::string stop_message(const ScratchDirectory& dir, const BladeFile& file)
{
  try
  {
    read(dir, file);
  }
  catch (const GeneratorStop& stop)
  {
    return stop.message();
  }
  ADD_FAILURE() << "the reading did not stop";
  return "";
}

TEST(BladeInputReader, WholeFileIntoTheRunState)
{
  ScratchDirectory dir;
  EXPECT_EQ("", read(dir, BladeFile()));
  const RunState& s = run_state();
  EXPECT_EQ("caseA", s.casename.trim());
  EXPECT_EQ("caseA", s.casename_short.trim());
  EXPECT_EQ(7, s.bladerow);
  EXPECT_EQ("  7", s.bladerow_tag.trim());
  EXPECT_EQ(12, s.nblades);
  EXPECT_EQ("mm", std::string(s.length_unit_word.view()));
  EXPECT_EQ(1.5, s.bsf);
  EXPECT_EQ(3, s.nspn);
  EXPECT_EQ("2.7.caseA", s.section_suffix[1].trim());
  EXPECT_EQ(1, s.angle_option);
  EXPECT_FALSE(s.spline_angles);
  EXPECT_EQ(2, s.thk_option);
  EXPECT_EQ("", s.thk_word.trim());
  EXPECT_EQ(1, s.thkmult_option);
  EXPECT_TRUE(s.thk_spline_flag);
  // incidence 2 and deviation 3: 40/60 -> 38/63, -40/-60 -> -38/-63; none: 10/20 kept
  EXPECT_EQ((std::vector<double>{38, -38, 10}), std::vector<double>(s.in_betaZ.begin(), s.in_betaZ.begin() + 3));
  EXPECT_EQ((std::vector<double>{63, -63, 20}), std::vector<double>(s.out_betaZ.begin(), s.out_betaZ.begin() + 3));
  EXPECT_EQ(10.0, s.turning);
  EXPECT_EQ(0.2, s.chord[1]);
  EXPECT_EQ(0.07, s.thk_c[2]);
  EXPECT_EQ(2, s.nle_te);
  EXPECT_EQ(3.0, s.rLE[1]);
  EXPECT_EQ(1, s.stack_switch);
  EXPECT_EQ("sect.a", s.airfoil_type[1].trim());
  EXPECT_EQ(30.0, s.stack_u[1]);
  EXPECT_EQ(0.4, s.umax_thk[1]);
  EXPECT_EQ(0.012, s.lethk[1]);
  EXPECT_EQ(0.006, s.tethk[1]);
  EXPECT_EQ(2, s.grid_col10[1]);
  EXPECT_EQ(1, s.nblend);
  EXPECT_EQ(1, s.stack_code);
  EXPECT_EQ(2, s.ncp_sweep);
  EXPECT_EQ(0, s.sweep_chord_flag);
  EXPECT_FALSE(s.sweep_flag_given);
  EXPECT_FALSE(s.lean_flag_given);
  EXPECT_EQ(0.7, s.sweep[1]);
  EXPECT_EQ(1, s.ncp_lean);
  EXPECT_EQ(0.1, s.lean[0]);
  EXPECT_EQ(35.0, s.in_beta[1]);
  EXPECT_EQ(1.0, s.span_out_beta[1]);
  EXPECT_EQ(55.0, s.out_beta[1]);
  EXPECT_DOUBLE_EQ(1.2, s.chord_multiplier[0]);
  EXPECT_DOUBLE_EQ(0.9, s.chord_multiplier[1]);
  EXPECT_DOUBLE_EQ(1.3, s.thk_multiplier[0]);
  EXPECT_EQ(0.01, s.hub_offset);
  EXPECT_EQ(0.02, s.tip_offset);
  // r = 0 ends a streamline: three points, none, two
  EXPECT_EQ((std::vector<int>{3, 0, 2}), std::vector<int>(s.nsp.begin(), s.nsp.begin() + 3));
  EXPECT_EQ(1.2, s.r_s(3, 1));
  EXPECT_EQ(2.0, s.x_s(2, 3));
  EXPECT_EQ(3.3, s.r_s(2, 3));
}

// The optional words of the angle, curvature and thickness lines, the sweep layouts and
// the end of the file in the section table; the rest of the file is read in line.
TEST(BladeInputReader, LineLayouts)
{
  struct Case
  {
    const char* what;
    std::function<void(BladeFile&)> change;
    std::function<void(const RunState&)> check;
    std::string console;
  };
  const std::string angles = "\n Angles defined spanwise as a B-spline using control points...\n\n inletspline\n";
  const Case cases[] = {
      {"angle keyword on the line", [](BladeFile& f) { f.angle = "1 inletspline"; },
       [](const RunState& s) {
         EXPECT_TRUE(s.spline_angles);
         EXPECT_EQ("inletspline", s.angle_spline_keyword.trim());
         EXPECT_EQ(0.0, s.in_betaZ[0]);  // the angles come from the spline
         EXPECT_EQ(0.0, s.out_betaZ[0]);
       },
       angles},
      {"incidence and deviation splines", [](BladeFile& f) { f.angle = "1,inci_dev_spline"; },
       [](const RunState& s) {
         EXPECT_TRUE(s.spline_inci_dev);
         EXPECT_EQ(40.0, s.in_betaZ[0]);  // not corrected here
         EXPECT_EQ(60.0, s.out_betaZ[0]);
       },
       "\n Incidence and Deviation defined spanwise as a B-spline using control points...\n\n inci_dev_spline\n"},
      {"angle mode 4", [](BladeFile& f) { f.angle = "4"; },
       [](const RunState& s) {
         EXPECT_EQ(0, s.angle_option);
         EXPECT_EQ(1, s.angle_mode_4);
       },
       ""},
      {"spanwise control keyword", [](BladeFile& f) { f.curvature = "1 spanwise_spline"; },
       [](const RunState& s) {
         EXPECT_EQ(1, s.curv_option);
         EXPECT_EQ("spanwise_spline", s.control_keyword.trim());
       },
       ""},
      {"three-letter thickness word", [](BladeFile& f) { f.thickness = "2 abc"; },
       [](const RunState& s) { EXPECT_EQ("abc", s.thk_word.trim()); }, ""},
      {"three-column sweep rows", [](BladeFile& f) {
         f.sweep = vanex_test::count_line("Sweep", '2', '1');
         f.sweepRows = {"0 9 0.5", "1 9 0.8"};
       },
       [](const RunState& s) {
         EXPECT_EQ(1, s.sweep_chord_flag);
         EXPECT_TRUE(s.sweep_flag_given);
         EXPECT_EQ(0.8, s.sweep[1]);
         EXPECT_EQ(1.0, s.span_sweep[1]);
       },
       ""},
      {"end of file in the section table", [](BladeFile& f) { f.cutInSectionTable = true; },
       [](const RunState& s) {
         EXPECT_EQ(0.1, s.chord[0]);
         EXPECT_EQ(0.0, s.chord[1]);
         EXPECT_EQ(40.0, s.in_betaZ[0]);  // no correction
         EXPECT_EQ(0, s.nle_te);
         EXPECT_EQ(0, s.nsp[0]);
       },
       ""},
  };
  ScratchDirectory dir;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    BladeFile file;
    c.change(file);
    EXPECT_EQ(c.console, read(dir, file));
    const RunState& s = run_state();
    c.check(s);
    if (!file.cutInSectionTable)
    {
      EXPECT_EQ(1, s.stack_code);
      EXPECT_EQ(3, s.nsp[0]);
    }
  }
}

TEST(BladeInputReader, OverridesComeBeforeTheAngleCorrections)
{
  ScratchDirectory dir;
  RecordingSource plugin(3);  // three values each: the sections match, the two-point tables do not
  const std::string console = read(dir, BladeFile());
  const RunState& s = run_state();
  EXPECT_EQ((std::vector<int>{arg_chord, arg_thk_c, arg_inci, arg_devn, arg_in_beta, arg_span_in_beta, arg_out_beta,
                              arg_span_out_beta}),
            RecordingSource::asked());
  EXPECT_EQ(31.0, s.chord[0]);
  EXPECT_EQ(43.0, s.thk_c[2]);
  // the overridden incidence 51 and deviation 61 of section 1: 40 - 51 = -11, and the
  // turning 60 + 11 > 0 gives 60 + 61
  EXPECT_EQ(-11.0, s.in_betaZ[0]);
  EXPECT_EQ(121.0, s.out_betaZ[0]);
  EXPECT_EQ(35.0, s.in_beta[1]);
  EXPECT_NE(std::string::npos, console.find(" ==> not overriding span_out_beta (nspn=2 but size=3)\n"));
}

TEST(BladeInputReader, RefusedFiles)
{
  struct Case
  {
    const char* what;
    std::function<void(BladeFile&)> change;
    std::string message;  // the start of the stop's message
  };
  const Case cases[] = {
      // the word ends at the slash: ".." is what is refused
      {"case name with a directory", [](BladeFile& f) { f.casename = "../x"; },
       "Case name is not a plain file name: .."},
      {"quoted case name with a blank", [](BladeFile& f) { f.casename = "'a b'"; },
       "Case name is not a plain file name: a b"},
      {"thickness word of four letters", [](BladeFile& f) { f.thickness = "2 abcd"; }, ""},
      {"blank sweep count", [](BladeFile& f) { f.sweep = vanex_test::count_line("Sweep", ' ', ' '); },
       "Sweep control points: column 12 of"},
      {"a streamline beyond its capacity", [](BladeFile& f) {
         f.streamlines.clear();
         for (int k = 1; k <= 501; k++) f.streamlines.push_back(std::to_string(k) + " 1");
       },
       "Streamline point count outside 0..500: 501"},
      {"a value that is not a number", [](BladeFile& f) { f.sections[1] = "2 -40 -60 0 wide 0.06 2 3 0"; }, ""},
  };
  ScratchDirectory dir;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    BladeFile file;
    c.change(file);
    const std::string message = stop_message(dir, file);
    EXPECT_EQ(0u, message.find(c.message)) << message;
  }
  // a four-letter word is dropped: the next integer read meets the header that follows
  BladeFile four;
  four.thickness = "2 abcd";
  EXPECT_NE(std::string::npos, stop_message(dir, four).find("Thickness")) << stop_message(dir, four);
  // more streamlines than the run state holds
  BladeFile many;
  std::string text = many.text();
  text.replace(text.find("Number of streamlines\n3\n"), 24, "Number of streamlines\n51\n");
  dir.write("blade.7.dat", text);
  begin_run(run_state());
  vanex_test::expect_stop([] { read_spanwise_splines("blade.7.dat"); }, " Streamline count outside 0..50: 51\n",
                          "Streamline count outside 0..50: 51");
}

TEST(BladeInputReader, NamesDerivedFromTheFileName)
{
  struct Case
  {
    const char* name;
    const char* row_label;
    const char* directory;
  };
  const Case cases[] = {
      {"blade", "", ""},
      {"blade.dat", "blade", ""},
      {"run/blade.7.dat   ", "7", "run/"},
      {"C:\\runs\\rotor.r1.v2.dat", "v2", "C:\\runs\\"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.row_label, row_label_of(c.name));
    EXPECT_EQ(c.directory, directory_prefix_of(c.name));
  }
}

TEST(BladeInputReader, RunStartsWithItsConstantsAndNoFlags)
{
  RunState& s = run_state();
  s.develop_mode = s.two_d_mode = s.spline_angles = true;
  s.angle_mode_4 = 1;
  begin_run(s);
  EXPECT_FALSE(s.develop_mode);
  EXPECT_FALSE(s.two_d_mode);
  EXPECT_FALSE(s.spline_angles);
  EXPECT_EQ(0, s.angle_mode_4);
  EXPECT_EQ(3.1415927410125732, s.pi);
  EXPECT_EQ(0.017453293005625408, s.dtor);
  EXPECT_EQ(9.999999747378752e-06, s.rmin);
}

} // namespace
