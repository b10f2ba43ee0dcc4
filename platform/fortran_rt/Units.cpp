// File units: the unit table, the sequential text files behind it and the console (see
// Units.h).
#include "fortran_rt/Units.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "fortran_rt/Format.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/RuntimeErrors.h"

namespace fortran_rt
{

namespace
{

namespace fs = std::filesystem;

// One connection: reads go through an input stream from the file's start, writes
// through an output stream that appends; the first write after reads cuts the file
// at the reading position.
class Unit : public LineSource
{
public:
  // Append starts in the Writing state, so the file keeps its contents and the first read reports
  // the end; neither stream is opened here.
  Unit(std::string name, Action action, Position position)
    : name_(std::move(name)), action_(action), state_(position == Position::Append ? State::Writing : State::Start)
  {
  }

  bool next_line(std::string& line) override
  {
    if (action_ == Action::Write)
      throw FileError("file \"" + name_ + "\" is not open for reading");
    if (state_ == State::Writing)
      return false;
    if (state_ == State::Start)
    {
      // Binary mode keeps stream positions as plain byte offsets, which start_writing needs to cut
      // the file, and leaves a carriage return in the line for the check below.
      in_.open(name_, std::ios::in | std::ios::binary);
      if (!in_)
        throw FileError("cannot read file \"" + name_ + "\"");
      state_ = State::Reading;
    }
    if (!std::getline(in_, line))
      return false;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Counted only after a successful read, so at the end of the file where() still names the last
    // line read.
    line_++;
    return true;
  }

  std::string where() const override { return "file \"" + name_ + "\", line " + std::to_string(line_); }

  void write(std::string_view record)
  {
    if (action_ == Action::Read)
      throw FileError("file \"" + name_ + "\" is not open for writing");
    // From Start or Reading the file is first cut; once Writing, later records are simply
    // appended.
    if (state_ != State::Writing)
      start_writing();
    if (!out_.is_open())
      out_.open(name_, std::ios::out | std::ios::app);
    out_ << record << '\n';
    if (!out_)
      throw FileError("cannot write file \"" + name_ + "\"");
  }

private:
  enum class State { Start, Reading, Writing };

  // Leaves the file holding only the lines already read. With "a\nb\nc\n" and one line read, the
  // position is 2, so "a\n" stays and the next record becomes line two. A unit that has not been
  // read keeps 0 bytes.
  void start_writing()
  {
    std::uintmax_t keep = 0;
    if (state_ == State::Reading)
    {
      // A read that met the end leaves flags set that would make tellg return -1.
      in_.clear();
      std::streamoff at = in_.tellg();
      keep = at < 0 ? fs::file_size(name_) : static_cast<std::uintmax_t>(at);
      in_.close();
    }
    std::error_code ec;
    fs::resize_file(name_, keep, ec);
    if (ec)
      throw FileError("cannot write file \"" + name_ + "\": " + ec.message());
    state_ = State::Writing;
  }

  std::string name_;
  Action action_;
  // Moves only forward, Start to Reading to Writing or straight to Writing; no path leads back to
  // reading short of opening the unit again.
  State state_;
  std::ifstream in_;
  std::ofstream out_;
  int line_ = 0;
};

std::map<int, std::unique_ptr<Unit>>& units()
{
  // Erasing an entry destroys its Unit, whose streams then flush and close.
  static std::map<int, std::unique_ptr<Unit>> table;
  return table;
}

// Returns the pointer by reference so that ScopedConsole can replace it.
std::ostream*& console_stream()
{
  static std::ostream* stream = &std::cout;
  return stream;
}

Unit& unit_of(int unit)
{
  auto it = units().find(unit);
  if (it == units().end())
    throw FileError("unit " + std::to_string(unit) + " is not open");
  return *it->second;
}

void create_empty(const std::string& name)
{
  std::ofstream created(name, std::ios::out | std::ios::trunc);
  if (!created)
    throw FileError("cannot create file \"" + name + "\"");
}

std::string prepare(std::string_view file, Status status, Action action)
{
  std::string name(trim_right(file));
  std::error_code ec;
  fs::file_status st = fs::status(name, ec);
  bool exists = fs::exists(st);
  if (exists && fs::is_directory(st))
    throw FileError("cannot open \"" + name + "\": it is a directory");
  if (status == Status::Old && !exists)
    throw FileError("cannot open \"" + name + "\": no such file");
  if (status == Status::New && exists)
    throw FileError("cannot open \"" + name + "\" as a new file: it exists");
  // Reached only when the status allows the file's state, so !exists here means Unknown. An
  // existing file that is kept and may be read is opened once as a trial, because Unit itself
  // opens it only at the first read.
  if (status == Status::Replace || status == Status::New || !exists)
    create_empty(name);
  else if (action != Action::Write && !std::ifstream(name))
    throw FileError("cannot read file \"" + name + "\"");
  return name;
}

} // namespace

void open_unit(int unit, std::string_view file, Status status, Action action, Position position)
{
  // Closing comes first so that pending output of the old connection is on disk before the file is
  // examined or emptied. If prepare then throws, the unit stays closed.
  close_unit(unit);
  std::string name = prepare(file, status, action);
  units()[unit] = std::make_unique<Unit>(name, action, position);
}

int open_new_unit(std::string_view file, Status status, Action action, Position position)
{
  // Counts down to the first free number: with -10 and -11 taken it gives -12. Staying negative,
  // it can never take over the console's number.
  int unit = -10;
  while (units().count(unit) != 0)
    unit--;
  open_unit(unit, file, status, action, position);
  return unit;
}

void close_unit(int unit) { units().erase(unit); }

void close_all() { units().clear(); }

bool is_open(int unit) { return units().count(unit) != 0; }

std::string read_line(int unit)
{
  Unit& u = unit_of(unit);
  std::string line;
  if (!u.next_line(line))
    throw EndOfFile("end of file: " + u.where());
  return line;
}

// Position 0 also gives a blank; testing i >= 1 first keeps i - 1 from wrapping round.
char column(std::string_view line, std::size_t i) { return i >= 1 && i <= line.size() ? line[i - 1] : ' '; }

// The result has last - first + 1 characters, or none when first exceeds last: positions 2 to 5 of
// "abc" give "bc" and two blanks.
std::string columns(std::string_view line, std::size_t first, std::size_t last)
{
  std::string r;
  for (std::size_t i = first; i <= last; i++)
    r.push_back(column(line, i));
  return r;
}

// Unit is a LineSource, so this picks the overload that reads from a source and does not call
// itself.
void read_list(int unit, const std::vector<ListTarget>& targets) { read_list(unit_of(unit), targets); }

void write_record(int unit, std::string_view record)
{
  // Once unit 6 is opened on a file, the print functions write to that file too, since they pass
  // through here.
  if (unit == console_unit && !is_open(unit))
  {
    console() << record << '\n';
    return;
  }
  unit_of(unit).write(record);
}

void write_formatted(int unit, std::string_view format, const std::vector<Item>& items)
{
  for (const std::string& record : format_records(format, items))
    write_record(unit, record);
}

void write_list(int unit, const std::vector<Item>& items) { write_record(unit, list_record(items)); }

void print_formatted(std::string_view format, const std::vector<Item>& items)
{
  write_formatted(console_unit, format, items);
}

void print_list(const std::vector<Item>& items) { write_list(console_unit, items); }

std::ostream& console() { return *console_stream(); }

// The previous stream is saved before the switch, so nested scopes restore correctly when they end
// in reverse order. The given stream must outlive this object.
ScopedConsole::ScopedConsole(std::ostream& stream) : previous_(console_stream()) { console_stream() = &stream; }

ScopedConsole::~ScopedConsole() { console_stream() = previous_; }

} // namespace fortran_rt
