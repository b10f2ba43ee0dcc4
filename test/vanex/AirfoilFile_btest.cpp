// Sections read from airfoil coordinate files in a scratch working directory: the
// console lines, short files, names cut at 20 characters, and the refusals (words that
// are not plain file names, missing files, counts outside 0..241, files that end in
// their first three lines, bad values), each closing its file and creating none.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;
namespace fs = std::filesystem;

namespace
{

// Gives each test its own empty working directory, because the reader opens bare names relative to
// the current one. That directory belongs to the whole process, so these tests cannot share a
// process in parallel threads.
class AirfoilFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The old directory must be saved before the switch; TearDown returns to it.
    previous_ = fs::current_path();
    // The test name and a clock reading together keep directories of separate runs apart.
    dir_ = fs::temp_directory_path() /
           ("vanex_airfoil_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override
  {
    // The process has to leave the scratch directory before it is removed; otherwise the removal
    // can fail or leave later tests without a valid current directory.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // reader opens the file.
  static void put(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

  // No unit is left open: the first free unit number is the first one handed out.
  static void expect_no_unit_left()
  {
    // A unit still held would push this request to another number. The probe leaves probe.txt
    // behind, and Replace lets repeated calls in a loop reuse it.
    int unit = fortran_rt::open_new_unit("probe.txt", fortran_rt::Status::Replace);
    EXPECT_EQ(unit, -10);
    fortran_rt::close_unit(unit);
  }

  // 241 is the largest count the reader accepts. The presets 9.0 and -7 reveal which outputs a
  // refused or short read has touched.
  std::vector<float> x_ = std::vector<float>(241, 9.0f), y_ = std::vector<float>(241, 9.0f);
  int n_ = -7;

private:
  fs::path previous_, dir_;
};

TEST_F(AirfoilFileTest, ReadsThePointsOfTheFile)
{
  // The points mix blanks, a comma and leading and trailing spaces as separators. The comma in the
  // title must do no harm, since that line is not parsed as numbers.
  put("myfoil.dat", "My foil, a title\n3\nx y\n1.0 0.0\n0.5,0.05\n  0.0   0.0  \n");
  CapturedConsole console;
  read_airfoil_file(fortran_rt::FixedText<20>("myfoil"), x_, y_, n_);
  EXPECT_EQ(n_, 3);
  // The fourth element is included to show that nothing is stored past the third point.
  EXPECT_EQ(std::vector<float>(x_.begin(), x_.begin() + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, 9.0f}));
  EXPECT_EQ(std::vector<float>(y_.begin(), y_.begin() + 4), (std::vector<float>{0.0f, 0.05f, 0.0f, 9.0f}));
  EXPECT_EQ(console.str(), " Reading the airfoil coordinates from: myfoil.dat\n"
                           " Number of airfoil coordinates in the file: 3\n");
  expect_no_unit_left();
}

TEST_F(AirfoilFileTest, ShortFileKeepsTheAnnouncedCount)
{
  // Five points are announced but two follow. The count stays 5 and the elements from index 2 on
  // keep their old values, so the end of the file is no error here.
  put("short.dat", "title\n5\nheader\n1 0\n0 0\n");
  CapturedConsole console;
  read_airfoil_file("short", x_, y_, n_);
  EXPECT_EQ(n_, 5);
  EXPECT_EQ(x_[1], 0.0f);
  EXPECT_EQ(x_[2], 9.0f);
  EXPECT_EQ(y_[4], 9.0f);
  expect_no_unit_left();
}

// "<word>.dat" is held in 20 characters: a long word loses all or part of the ending.
TEST_F(AirfoilFileTest, NameIsCutAtTwentyCharacters)
{
  // Sixteen letters plus ".dat" fill the 20 characters exactly. With 17 the ending shrinks to
  // ".da", and with 20 or more nothing of it is left.
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"abcdefghijklmnop", "abcdefghijklmnop.dat"},
    {"abcdefghijklmnopq", "abcdefghijklmnopq.da"},
    {"abcdefghijklmnopqrs", "abcdefghijklmnopqrs."},
    {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
    {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrst"},
  };
  for (const auto& c : cases)
  {
    // The file exists only under the cut name, so a successful read proves which name was opened.
    put(c.second, "t\n1\nh\n0.25 0.5\n");
    CapturedConsole console;
    n_ = 0;
    read_airfoil_file(c.first, x_, y_, n_);
    EXPECT_EQ(n_, 1) << c.first;
    EXPECT_EQ(x_[0], 0.25f) << c.first;
    // The fixed text is 39 characters long and the newline makes 40.
    EXPECT_EQ(console.str().substr(0, 40 + c.second.size()),
              " Reading the airfoil coordinates from: " + c.second + "\n")
      << c.first;
    // The last two words are cut to the same name, so a file left over could satisfy the wrong
    // case.
    fs::remove(c.second);
  }
}

TEST_F(AirfoilFileTest, RefusesWordsThatAreNotPlainFileNames)
{
  // Covers a parent path, both kinds of slash, a double dot inside a word, and words that are
  // empty or all blanks.
  for (std::string word : {"../secret", "dir/foil", "dir\\foil", "a..b", "", "    "})
  {
    expect_stop([&] { read_airfoil_file(word, x_, y_, n_); },
                " Airfoil type is not a plain file name: " + std::string(fortran_rt::trim_right(word)) + "\n",
                "Airfoil type is not a plain file name: " + std::string(fortran_rt::trim_right(word)));
  }
  // The refusal comes before any output is set or any file is opened.
  EXPECT_EQ(n_, -7);
  // The unit probe would break this check if it ran first, because it creates a file of its own.
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(AirfoilFileTest, MissingFileStopsAndIsNotCreated)
{
  // No "Reading" line is expected, since the open fails before the name is announced.
  expect_stop([&] { read_airfoil_file("nofoil", x_, y_, n_); },
              " Cannot open the airfoil coordinate file: nofoil.dat\n",
              "Cannot open the airfoil coordinate file: nofoil.dat");
  EXPECT_FALSE(fs::exists("nofoil.dat"));
  expect_no_unit_left();
}

TEST_F(AirfoilFileTest, CountOutsideTheArraysStops)
{
  // 242 is the first count above the limit and -1 the first below it.
  const std::vector<std::pair<std::string, std::string>> cases = {{"242", "242"}, {"1000", "1000"}, {"-1", "-1"}};
  for (const auto& c : cases)
  {
    put("big.dat", "title\n" + c.first + "\nheader\n1 0\n");
    expect_stop([&] { read_airfoil_file("big", x_, y_, n_); },
                " Reading the airfoil coordinates from: big.dat\n Airfoil coordinate count outside 0..241: " +
                  c.second + "\n",
                "Airfoil coordinate count outside 0..241: " + c.second);
    // The count is checked before the points are read, so the valid pair in the file is not
    // stored.
    EXPECT_EQ(x_[0], 9.0f);
    expect_no_unit_left();
  }
  // The limit itself is accepted, even with no points after the header.
  put("full.dat", "title\n241\nheader\n");
  CapturedConsole console;
  read_airfoil_file("full", x_, y_, n_);
  EXPECT_EQ(n_, 241);
}

TEST_F(AirfoilFileTest, FileEndingInItsFirstThreeLinesStops)
{
  // Each pair holds the file text and the console output expected ahead of the error. An empty
  // file fails before the name is announced. A file without its header line fails before the count
  // is printed.
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"", ""},
    {"title only\n", " Reading the airfoil coordinates from: cut.dat\n"},
    {"title\n4\n", " Reading the airfoil coordinates from: cut.dat\n"},
  };
  for (const auto& c : cases)
  {
    put("cut.dat", c.first);
    expect_stop([&] { read_airfoil_file("cut", x_, y_, n_); },
                c.second + " The airfoil coordinate file ends within its first three lines: cut.dat\n",
                "The airfoil coordinate file ends within its first three lines: cut.dat");
    // The stop must release the unit although the file was already open.
    expect_no_unit_left();
  }
}

TEST_F(AirfoilFileTest, BadValueStopsWithTheReadersMessage)
{
  put("bad.dat", "title\n2\nheader\n1 0\n0.5 abc\n");
  expect_stop([&] { read_airfoil_file("bad", x_, y_, n_); },
              " Reading the airfoil coordinates from: bad.dat\n"
              " Number of airfoil coordinates in the file: 2\n"
              " file \"bad.dat\", line 5: \"abc\" is not a real\n",
              "file \"bad.dat\", line 5: \"abc\" is not a real");
  expect_no_unit_left();
}

} // namespace
