// The partition file of the grid builder: a text file with the cell partition and the
// boundary-trace partition of a grid, and its reader.
//
// Format, in this order: the line "Cell Partition"; the number of cell pairs; one line
// "r id k" per pair (the rank r whose list holds it, the cell ID, the rank k the cell is
// assigned to); the line "Boundary Partition"; the number of trace pairs and one line per
// pair, as for the cells; the text "end", which the reader does not read.
//
// Contract: the reader reads one file on the caller's thread and fills the caller's lists
// only when the whole file is good. A file that cannot be opened, a missing or different
// header line, a count that is not one non-negative number, fewer pair lines than the
// count announces, a pair line that is not three numbers, a rank outside 0 to nProc - 1
// or a negative ID raise PartitionFileException naming the file and the line.
#ifndef VARN_FIELD_PARTITION_PARTITIONFILE_H
#define VARN_FIELD_PARTITION_PARTITIONFILE_H

#include <string>
#include <utility>
#include <vector>

#include "tools/VARNException.h"

namespace VARN
{

class PartitionFileException : public RuntimeException
{
public:
  // A line of the file does not hold what the format puts there.
  PartitionFileException(const std::string& filename, int line, const std::string& problem);
  // The file cannot be opened.
  explicit PartitionFileException(const std::string& filename);
  PartitionFileException(const PartitionFileException&) = default;
  ~PartitionFileException() noexcept override;

  // The file cannot be created for writing.
  static PartitionFileException cannotCreate(const std::string& filename);
  // A write to the file or its close failed (a full disk, an input-output error).
  static PartitionFileException cannotWrite(const std::string& filename);

private:
  struct Message {};
  PartitionFileException(Message, const std::string& message);
};

// One list per rank of (ID, assigned rank) pairs.
typedef std::vector<std::vector<std::pair<int, int>>> PartitionLists;

// Reads the file into nProc lists of cell pairs and nProc lists of trace pairs.
void readPartitionFile(const std::string& filename, int nProc, PartitionLists& cells, PartitionLists& traces);

// Writes the lists in the format above (C stdio, mode "w"); a file that cannot be
// created raises PartitionFileException "Partition file \"F\" cannot be created" and
// nothing is written. A write or the close that fails (a full disk) raises
// PartitionFileException "Partition file \"F\" cannot be written in full"; the file is
// closed and what reached it stays.
void writePartitionFile(const std::string& filename, const PartitionLists& cells, const PartitionLists& traces);

} // namespace VARN

#endif // VARN_FIELD_PARTITION_PARTITIONFILE_H
