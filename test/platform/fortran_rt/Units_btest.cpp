// File units on real files: the open statuses, append, a unit kept open across
// routines, writing after reading, whole-line reads and columns, the end condition, the
// console, and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"

using namespace fortran_rt;
namespace fs = std::filesystem;

namespace
{

// Gives every test its own empty directory, and closes whatever units the test left open.
class UnitsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The test name and the clock ticks keep runs at the same time from sharing a directory.
    dir_ = fs::temp_directory_path() /
           ("fortran_rt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override
  {
    // Several tests end with units still connected. They are closed before the directory goes,
    // since Windows does not delete open files, and so that no unit number stays taken for the
    // next test.
    close_all();
    fs::remove_all(dir_);
  }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  static std::string contents(const std::string& file)
  {
    // Binary mode here and in put() keeps line ends untranslated, so the tests compare the bytes
    // really on disk.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::string& file, const std::string& text)
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }

  fs::path dir_;
};

TEST_F(UnitsTest, ReplaceWritesRecordsAndOldReadsThemBack)
{
  std::string file = path("blade.dat");
  put(file, "old contents\n");
  // Trailing blanks in the name are ignored, as a name held in a fixed-length text has them; the
  // file is found below without them.
  open_unit(10, file + "   ", Status::Replace);
  write_formatted(10, "(A, I3)", {"np", 121});
  write_list(10, {"chord", 0.5});
  write_record(10, "  two blanks  ");
  close_unit(10);
  EXPECT_FALSE(is_open(10));
  // The three writers differ at the start of a line: the list-directed one puts a blank first, the
  // other two add nothing.
  EXPECT_EQ(contents(file), "np121\n chord 0.5\n  two blanks  \n");

  open_unit(11, file, Status::Old, Action::Read);
  EXPECT_EQ(read_line(11), "np121");
  std::string word;
  double chord = 0;
  read_list(11, {word, chord});
  EXPECT_EQ(word, "chord");
  EXPECT_EQ(chord, 0.5);
  // read_list has used up its whole line, so this read begins with the next one.
  EXPECT_EQ(read_line(11), "  two blanks  ");
  EXPECT_THROW(read_line(11), EndOfFile);
}

TEST_F(UnitsTest, UnknownCreatesAMissingFileEmptyAndKeepsAnExistingOne)
{
  std::string missing = path("missing.dat");
  // The file is created even though the unit may only read, and its first read meets the end at
  // once.
  open_unit(12, missing, Status::Unknown, Action::Read);
  EXPECT_TRUE(fs::exists(missing));
  EXPECT_THROW(read_line(12), EndOfFile);

  std::string existing = path("existing.dat");
  put(existing, "1 2\n");
  open_unit(12, existing, Status::Unknown); // closes missing.dat first
  int a = 0, b = 0;
  read_list(12, {a, b});
  EXPECT_EQ(a + b, 3);
  EXPECT_EQ(contents(existing), "1 2\n");
}

TEST_F(UnitsTest, OldAndNewRefuseAndCreateNothing)
{
  std::string missing = path("nothere.dat");
  EXPECT_THROW(open_unit(13, missing, Status::Old, Action::Read), FileError);
  EXPECT_FALSE(fs::exists(missing));
  // A failed open leaves the unit unconnected as well as the disk unchanged.
  EXPECT_FALSE(is_open(13));
  try
  {
    open_unit(13, missing, Status::Old, Action::Read);
  }
  catch (const FileError& e)
  {
    EXPECT_EQ(std::string(e.what()), "cannot open \"" + missing + "\": no such file");
  }
  std::string there = path("there.dat");
  put(there, "x\n");
  EXPECT_THROW(open_unit(13, there, Status::New), FileError);
  EXPECT_THROW(open_unit(13, dir_.string(), Status::Unknown), FileError);
}

TEST_F(UnitsTest, AppendWritesAtTheEnd)
{
  std::string file = path("compare.txt");
  put(file, "first\n");
  open_unit(14, file, Status::Unknown, Action::ReadWrite, Position::Append);
  write_record(14, "second");
  // Writing leaves the position behind the new record, so there is nothing to read, although the
  // file has two lines.
  EXPECT_THROW(read_line(14), EndOfFile);
  close_unit(14);
  EXPECT_EQ(contents(file), "first\nsecond\n");
}

// One routine opens the file, others write to it and close it.
TEST_F(UnitsTest, UnitStaysOpenAcrossRoutines)
{
  std::string file = path("compare.txt");
  // The three lambdas share nothing but the number 15; the connection lives in the library until
  // close_unit, not in the routine that opened it.
  auto opener = [&] { open_unit(15, file, Status::Replace); write_list(15, {"xtop_refine", 1, 2}); };
  auto appender = [] { write_list(15, {"xtop rotated", 0.5f}); };
  auto closer = [] { close_unit(15); };
  opener();
  appender();
  EXPECT_TRUE(is_open(15));
  closer();
  EXPECT_EQ(contents(file), " xtop_refine 1 2\n xtop rotated 0.5\n");
}

TEST_F(UnitsTest, WritingAfterReadingCutsTheFile)
{
  std::string file = path("cut.dat");
  put(file, "1\n2\n3\n");
  open_unit(16, file);
  EXPECT_EQ(read_line(16), "1");
  write_record(16, "x");
  EXPECT_THROW(read_line(16), EndOfFile);
  close_unit(16);
  EXPECT_EQ(contents(file), "1\nx\n");
}

TEST_F(UnitsTest, ModesRefuseTheOtherDirection)
{
  std::string file = path("modes.dat");
  put(file, "a\n");
  open_unit(17, file, Status::Old, Action::Read);
  EXPECT_THROW(write_record(17, "b"), FileError);
  open_unit(18, path("out.dat"), Status::Replace, Action::Write);
  EXPECT_THROW(read_line(18), FileError);
  // Unit 19 was never opened. A write does not connect it to some default file but fails with the
  // same error type as a wrong direction.
  EXPECT_THROW(write_record(19, "no unit"), FileError);
  EXPECT_EQ(contents(file), "a\n");
}

TEST_F(UnitsTest, WholeLinesAndColumns)
{
  std::string file = path("lines.dat");
  // The carriage return belongs to the line end and is removed, while the blank before it is kept.
  // The last line counts although no newline follows.
  put(file, "  sweep  lean \r\n\nlast");
  open_unit(20, file, Status::Old, Action::Read);
  std::string line = read_line(20);
  EXPECT_EQ(line, "  sweep  lean ");
  EXPECT_EQ(column(line, 3), 's');
  EXPECT_EQ(column(line, 15), ' ');
  // The line has 14 characters. Columns count from 1 with both ends included, so 10 to 17 covers
  // "lean", the blank after it and three blanks supplied past the end.
  EXPECT_EQ(columns(line, 10, 17), "lean    ");
  EXPECT_EQ(read_line(20), "");
  EXPECT_EQ(read_line(20), "last");
  EXPECT_THROW(read_line(20), EndOfFile);
}

TEST_F(UnitsTest, NewUnitNumbersAreDistinct)
{
  int a = open_new_unit(path("a.dat"), Status::Replace);
  int b = open_new_unit(path("b.dat"), Status::Replace);
  EXPECT_NE(a, b);
  // Numbers handed out are negative, so they cannot collide with the positive ones that routines
  // choose themselves.
  EXPECT_LT(a, 0);
  EXPECT_LT(b, 0);
  write_record(a, "a");
  write_record(b, "b");
  close_all();
  EXPECT_FALSE(is_open(a));
  EXPECT_EQ(contents(path("a.dat")), "a\n");
  EXPECT_EQ(contents(path("b.dat")), "b\n");
}

TEST_F(UnitsTest, ConsoleGoesToTheScopedStream)
{
  std::ostringstream captured;
  {
    // The inner block limits the redirection to the three writes.
    ScopedConsole scope(captured);
    // Without trim the name would bring its four padding blanks into the output.
    print_list({"Reading the airfoil coordinates from: ", FixedText<12>("naca.dat").trim()});
    // Two slashes make three empty records, the three bare newlines before "direct".
    print_formatted("(//)", {});
    write_record(console_unit, "direct");
  }
  EXPECT_EQ(captured.str(), " Reading the airfoil coordinates from: naca.dat\n\n\n\ndirect\n");
}

} // namespace
