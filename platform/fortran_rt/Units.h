// File units: the process-wide table of numbered connections to text files that the
// blade generator's routines open, read and write, and the console.
//
// Contract:
//  - A unit number names one open file until it is closed; it stays open across
//    routines (one routine may open a file, another append records and a third close
//    it). Opening a unit that is open closes its file first. The table is process-wide
//    and not guarded: one generator run uses it at a time.
//  - open_unit: the file name's trailing blanks are ignored. Status Old needs an
//    existing file, New a missing one; Replace creates the file or empties it; Unknown
//    opens an existing file as it is and creates a missing one empty. Every failure
//    throws FileError naming the file. The file is read from its start; with
//    Position::Append writing goes on at its end and a read finds the end of the file.
//  - Writing to a unit that has been read writes from the current line on and cuts
//    the file there, as a sequential file is; reading after writing finds the end.
//    Action::Read refuses writes and Action::Write refuses reads (FileError).
//  - Records are written one a line. Lines read lose their line end (a trailing
//    carriage return too). read_line and read_list throw EndOfFile when no line is
//    left, InputError for a value that does not suit its target (ListDirected.h).
//  - The console is unit 6 while that number is not opened on a file; it writes to
//    std::cout unless a ScopedConsole has put another stream in its place.
//  - close_unit on a unit that is not open does nothing. close_all closes every unit
//    (after a run that ended by an exception).
#ifndef FORTRAN_RT_UNITS_H
#define FORTRAN_RT_UNITS_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fortran_rt/Items.h"

namespace fortran_rt
{

enum class Status { Unknown, Old, New, Replace };
enum class Action { ReadWrite, Read, Write };
enum class Position { Start, Append };

constexpr int console_unit = 6;

void open_unit(int unit, std::string_view file, Status status = Status::Unknown, Action action = Action::ReadWrite,
               Position position = Position::Start);
// Opens the file on a unit number that no other connection uses and returns it.
int open_new_unit(std::string_view file, Status status = Status::Unknown, Action action = Action::ReadWrite,
                  Position position = Position::Start);
void close_unit(int unit);
void close_all();
bool is_open(int unit);

// Whole-line read: the next line exactly as written.
std::string read_line(int unit);
// The character at position i (from 1) of a line, a blank past its end.
char column(std::string_view line, std::size_t i);
// Positions first..last (from 1) of a line, blank-padded past its end.
std::string columns(std::string_view line, std::size_t first, std::size_t last);

void read_list(int unit, const std::vector<ListTarget>& targets);

void write_record(int unit, std::string_view record);
void write_formatted(int unit, std::string_view format, const std::vector<Item>& items);
void write_list(int unit, const std::vector<Item>& items);

// The same on the console.
void print_formatted(std::string_view format, const std::vector<Item>& items);
void print_list(const std::vector<Item>& items);

std::ostream& console();

// Puts a stream in the place of the console for its lifetime.
class ScopedConsole
{
public:
  explicit ScopedConsole(std::ostream& stream);
  ~ScopedConsole();
  ScopedConsole(const ScopedConsole&) = delete;
  ScopedConsole& operator=(const ScopedConsole&) = delete;

private:
  std::ostream* previous_;
};

// Closes a unit when it goes out of scope, also when an exception leaves the scope.
class UnitCloser
{
public:
  explicit UnitCloser(int unit) : unit_(unit) {}
  ~UnitCloser() { close_unit(unit_); }
  UnitCloser(const UnitCloser&) = delete;
  UnitCloser& operator=(const UnitCloser&) = delete;

private:
  int unit_;
};

} // namespace fortran_rt

#endif
