// The Tecplot ASCII text that every grid and field writer shares: the open file with
// its log line, the title and VARIABLES lines, the number formats and the value blocks
// of block-layout zones.
//
// Contract:
// - TecplotFile writes "output_Tecplot: filename = <name>" and a line end to standard
//   output and flushes it, then opens the file with mode "w" (an existing file is
//   replaced). A file that cannot be opened raises DeveloperException with the writer's
//   opening message, the file name put in for its %s; nothing is written then. The file
//   is closed by close() or, on every other way out (an exception included), by the
//   destructor; the text written so far stays in the file.
// - The write functions write to the open file and nothing else; the results of the
//   formatted writes are not checked. writeStateNames raises AssertionException
//   "(int) state_names.size() == N" for a list that is neither empty nor of N names,
//   before it writes anything.
// - A block of K values is a line feed before values 0, 5, 10, ..., each value in its
//   format (which carries its trailing blank), and one line feed after the last; K = 0
//   gives a single line feed.
// - One call, one thread: nothing is shared but the file and standard output.
#ifndef VARN_FIELD_OUTPUT_TECPLOT_TECPLOT_FILE_H
#define VARN_FIELD_OUTPUT_TECPLOT_TECPLOT_FILE_H

#include <cstdio>
#include <string>
#include <vector>

namespace VARN
{
namespace Tecplot
{

// Number formats.
constexpr const char* realFormat = "%22.15e "; // coordinates, sampled values
constexpr const char* lipFormat = "%14.7e ";   // values of the potential-flow file
constexpr const char* intFormat = "%d ";       // node numbers, native indexes, ranks

// The opening messages of the writers.
constexpr const char* openErrorLine = "output_Tecplot<PhysDim,TopoD1> - Error opening file: %s";
constexpr const char* openErrorArea = "output_Tecplot<PhysDim,TopoD2> - Error opening file: %s";
constexpr const char* openErrorPhysD1TopoD1 = "output_Tecplot<PhysD1,TopoD1> - Error opening file: %s";
constexpr const char* openErrorPhysD2TopoD1 = "output_Tecplot<PhysD2,TopoD1> - Error opening file: %s";
constexpr const char* openErrorPhysD2TopoD2 = "output_Tecplot<PhysD2,TopoD2> - Error opening file: %s";
constexpr const char* openErrorPhysD3TopoD3 = "output_Tecplot<PhysD3,TopoD3> - Error opening file: %s";
constexpr const char* openErrorLIP = "output_Tecplot_LIP - Error opening file: %s";

class TecplotFile
{
public:
  TecplotFile(const std::string& filename, const char* openError);
  TecplotFile(const TecplotFile&) = delete;
  TecplotFile& operator=(const TecplotFile&) = delete;
  ~TecplotFile();

  FILE* get() const { return fp_; }
  void close();

private:
  FILE* fp_;
};

// The title line: an empty quoted title.
void writeTitle(FILE* fp);

// The start of the VARIABLES line with the D coordinate names, written as the one- and
// two-dimensional writers do ("X", then one letter after X per further coordinate).
void writeCoordinateNames(FILE* fp, int D);
// The start of the VARIABLES line of the three-dimensional writers, in one piece.
void writeCoordinateNames3D(FILE* fp);
// The N state names: q1 .. qN for an empty list, else the list's names in order.
void writeStateNames(FILE* fp, const std::vector<std::string>& state_names, int N);

// One block of values in the given format.
void writeBlock(FILE* fp, const std::vector<double>& values, const char* format);
void writeBlock(FILE* fp, const std::vector<int>& values);

} // namespace Tecplot
} // namespace VARN

#endif // VARN_FIELD_OUTPUT_TECPLOT_TECPLOT_FILE_H
