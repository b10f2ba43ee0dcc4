// The partition file reader and writer: every line read is checked against the format
// before anything is handed back, and the first line that does not fit is reported with
// its number.
#include "Field/Partition/PartitionFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace VARN
{

PartitionFileException::PartitionFileException(const std::string& filename, int line, const std::string& problem)
  : RuntimeException("Partition file \"" + filename + "\", line " + std::to_string(line) + ": " + problem)
{
}

PartitionFileException::PartitionFileException(const std::string& filename)
  : RuntimeException("Partition file \"" + filename + "\" cannot be opened for reading")
{
}

PartitionFileException::PartitionFileException(Message, const std::string& message) : RuntimeException(message) {}

PartitionFileException
PartitionFileException::cannotCreate(const std::string& filename)
{
  return PartitionFileException(Message(), "Partition file \"" + filename + "\" cannot be created");
}

PartitionFileException
PartitionFileException::cannotWrite(const std::string& filename)
{
  return PartitionFileException(Message(), "Partition file \"" + filename + "\" cannot be written in full");
}

PartitionFileException::~PartitionFileException() noexcept = default;

namespace
{

// Reads the file line by line and parses each line whole.
class PartitionReader
{
public:
  PartitionReader(std::istream& in, const std::string& filename, int nProc)
    : in_(in), filename_(filename), nProc_(nProc), line_(0) {}

  // The header line, the count and the pair lines of one section.
  void readSection(const std::string& header, const std::string& item, PartitionLists& lists)
  {
    std::string text;
    if (!next(text))
      failAtEnd("\"" + header + "\"");
    if (trimmed(text) != header)
      fail("expected \"" + header + "\", found \"" + text + "\"");

    if (!next(text))
      failAtEnd("the number of " + item + " pairs");
    std::vector<int> count;
    if (!numbers(text, count) || count.size() != 1)
      fail("expected the number of " + item + " pairs, found \"" + text + "\"");
    if (count[0] < 0)
      fail("the number of " + item + " pairs is negative: " + std::to_string(count[0]));

    const std::string pairLine = "three numbers (rank, " + item + " ID, assigned rank)";
    for (int i = 0; i < count[0]; i++)
    {
      if (!next(text))
        failAtEnd(pairLine + " for " + item + " pair " + std::to_string(i + 1) + " of " + std::to_string(count[0]));
      std::vector<int> pair;
      if (!numbers(text, pair) || pair.size() != 3)
        fail("expected " + pairLine + ", found \"" + text + "\"");
      checkRank("rank", pair[0]);
      if (pair[1] < 0)
        fail("the " + item + " ID " + std::to_string(pair[1]) + " is negative");
      checkRank("assigned rank", pair[2]);
      lists[pair[0]].emplace_back(pair[1], pair[2]);
    }
  }

private:
  bool next(std::string& text)
  {
    if (!std::getline(in_, text))
      return false;
    line_++;
    return true;
  }

  static std::string trimmed(const std::string& text)
  {
    const std::size_t end = text.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
  }

  // Every blank-separated word of the line as an int; false when a word is not one.
  static bool numbers(const std::string& text, std::vector<int>& values)
  {
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
      std::istringstream parse(word);
      int value;
      char rest;
      if (!(parse >> value) || (parse >> rest))
        return false;
      values.push_back(value);
    }
    return true;
  }

  void checkRank(const std::string& what, int rank) const
  {
    if (rank < 0 || rank >= nProc_)
      fail("the " + what + " " + std::to_string(rank) + " is not a rank of the communicator (0 to " +
           std::to_string(nProc_ - 1) + ")");
  }

  // The line just read does not fit.
  [[noreturn]] void fail(const std::string& problem) const { failAt(line_, problem); }
  // The file ends where the next line should be.
  [[noreturn]] void failAtEnd(const std::string& expected) const
  {
    failAt(line_ + 1, "expected " + expected + ", found the end of the file");
  }
  [[noreturn]] void failAt(int line, const std::string& problem) const
  {
    VARN_THROW(PartitionFileException(filename_, line, problem));
  }

  std::istream& in_;
  const std::string& filename_;
  const int nProc_;
  int line_;
};

} // namespace

void readPartitionFile(const std::string& filename, int nProc, PartitionLists& cells, PartitionLists& traces)
{
  std::ifstream in(filename);
  if (!in)
    VARN_THROW(PartitionFileException(filename));

  PartitionLists cellLists(nProc), traceLists(nProc);
  PartitionReader reader(in, filename, nProc);
  reader.readSection("Cell Partition", "cell", cellLists);
  reader.readSection("Boundary Partition", "boundary trace", traceLists);
  cells = std::move(cellLists);
  traces = std::move(traceLists);
}

} // namespace VARN

namespace VARN
{
namespace
{

// False when a write fails (a full disk, an input-output error).
bool writeSection(std::FILE* file, const char* title, const PartitionLists& lists)
{
  std::size_t count = 0;
  for (const auto& list : lists)
    count += list.size();
  if (std::fprintf(file, "%s\n%zu\n", title, count) < 0)
    return false;
  for (std::size_t r = 0; r < lists.size(); r++)
    for (const std::pair<int, int>& pair : lists[r])
      if (std::fprintf(file, "%zu %d %d\n", r, pair.first, pair.second) < 0)
        return false;
  return true;
}

} // namespace

void writePartitionFile(const std::string& filename, const PartitionLists& cells, const PartitionLists& traces)
{
  std::FILE* file = std::fopen(filename.c_str(), "w");
  if (file == nullptr)
    VARN_THROW(PartitionFileException::cannotCreate(filename));
  // The file is closed whatever the writes gave; buffered text reaches the disk only then,
  // so the close is checked too.
  const bool written = writeSection(file, "Cell Partition", cells) &&
                       writeSection(file, "Boundary Partition", traces) && std::fprintf(file, "end") >= 0 &&
                       std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed)
    VARN_THROW(PartitionFileException::cannotWrite(filename));
}

} // namespace VARN
