// Test helpers of the generator's input readers: a scratch directory that is the current
// directory for the lifetime of a test, a handmade blade input file whose lines a test
// can change, and the override source that records the order in which the callbacks ask
// for their parameters.
#ifndef TEST_VANEX_INPUTFILES_H
#define TEST_VANEX_INPUTFILES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "vanex/BladeArguments.h"
#include "vanex/SectionOverrides.h"

namespace vanex_test
{

class ScratchDirectory
{
public:
  ScratchDirectory()
  {
    char pattern[] = "/tmp/vanex_inputs_XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory()
  {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void write(const std::string& name, const std::string& text) const
  {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name) << text;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  std::string read(const std::string& name) const
  {
    std::ifstream in(path_ / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::filesystem::path path_, previous_;
};

// A count line of the sweep or lean points: the count in column 12, the flag (or a
// blank) in column 15.
inline std::string count_line(const std::string& label, char count, char flag)
{
  std::string line = label;
  line.resize(16, ' ');
  line[11] = count;
  line[14] = flag;
  return line;
}

// A blade input file of three sections, line by line, with named places to change.
struct BladeFile
{
  std::string casename = "caseA";
  std::string angle = "1";                           // the angle line (mode, keyword)
  std::string curvature = "0";                       // the curvature line (switch, keyword)
  std::string thickness = "2";                       // the thickness line (switch, word)
  std::string le = "0";                              // the leading-edge option
  std::vector<std::string> sections = {"1 40 60 0 0.1 0.05 2 3 0", "2 -40 -60 0 0.2 0.06 2 3 0",
                                       "3 10 20 0 0.3 0.07 0 0 0"};
  std::string sweep = count_line("Sweep", '2', ' ');
  std::vector<std::string> sweepRows = {"0 0.5", "1 0.7"};
  std::vector<std::string> chordRows = {"0 0.2", "1 -0.1"};
  std::vector<std::string> streamlines = {"0 1", "1 1.1", "2 1.2", "0 0",  // three points
                                          "0 0",                           // none
                                          "0 3", "2 3.3", "0 0"};
  bool cutInSectionTable = false;

  std::string text() const
  {
    std::vector<std::string> l = {"Blade input", casename, "Row number", "7", "Number of blades", "12"};
    std::string units = "Blade scaling factor";
    units.resize(23, ' ');
    l.push_back(units + "mm)");
    l.insert(l.end(), {"1.5", "Number of streamlines", "3", "Angle definition", angle, "Curvature switch", curvature,
                       "Thickness distribution", thickness, "Thickness multiplier switch", "1", "Leading edge", le,
                       "Chord switch", "0", "Section", "properties"});
    if (cutInSectionTable)
    {
      l.push_back(sections[0]);
      return join(l);
    }
    l.insert(l.end(), sections.begin(), sections.end());
    l.insert(l.end(), {"LE TE", "curves", "2", "xle rle xte rte", "0 1 1 1", "0 3 1 3"});
    l.insert(l.end(), {"h1", "h2", "h3", "h4", "Stacking switch", "1", "Airfoils"});
    l.insert(l.end(), {"1 naca 25 0 0.3 0.011 0.005 30 10 1", "2 sect.a 30 1 0.4 0.012 0.006 31 11 2",
                       "3 naca 35 2 0.5 0.013 0.007 32 12 0"});
    l.insert(l.end(), {"Blending", "1 0 0", "rows", "0.5 1 2", "Stacking code", "1", "Sweep", sweep, "rows"});
    l.insert(l.end(), sweepRows.begin(), sweepRows.end());
    l.insert(l.end(), {"Lean", count_line("Lean", '1', ' '), "rows", "0.5 0.1"});
    l.insert(l.end(), {"Inlet angle", "2", "rows", "0 30", "1 35"});
    l.insert(l.end(), {"Outlet angle", "2", "rows", "0 50", "1 55"});
    l.insert(l.end(), {"Chord multiplier", std::to_string(chordRows.size()), "rows"});
    l.insert(l.end(), chordRows.begin(), chordRows.end());
    l.insert(l.end(), {"Thickness multiplier", "1", "rows", "0.5 0.3"});
    l.insert(l.end(), {"Hub offset", "0.01", "Tip offset", "0.02", "Streamlines", "follow", "x_s r_s"});
    l.insert(l.end(), streamlines.begin(), streamlines.end());
    return join(l);
  }
  static std::string join(const std::vector<std::string>& lines)
  {
    std::string t;
    for (const std::string& s : lines) t += s + "\n";
    return t;
  }
};

// Every parameter holds `size` values 10 i + k (k from 1); the indexes asked for are
// recorded in order.
class RecordingSource
{
public:
  explicit RecordingSource(int size)
  {
    for (int i = 0; i < vanex::blade_argument_count; i++)
    {
      values()[i].clear();
      for (int k = 1; k <= size; k++) values()[i].push_back(10.0 * i + k);
    }
    asked().clear();
    previous_ = vanex::bind_frozen_source(&RecordingSource::source);
  }
  ~RecordingSource() { vanex::bind_frozen_source(previous_); }
  RecordingSource(const RecordingSource&) = delete;
  RecordingSource& operator=(const RecordingSource&) = delete;

  static std::vector<std::vector<double>>& values()
  {
    static std::vector<std::vector<double>> v(vanex::blade_argument_count);
    return v;
  }
  static std::vector<int>& asked()
  {
    static std::vector<int> a;
    return a;
  }

private:
  static vanex::FrozenReals source(int index)
  {
    asked().push_back(index);
    return vanex::FrozenReals{static_cast<int>(values()[index].size()), values()[index].data()};
  }
  vanex::FrozenSource previous_;
};

} // namespace vanex_test

#endif
