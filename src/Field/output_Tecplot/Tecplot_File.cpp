// The shared Tecplot text: opening with the log line, title, VARIABLES names and blocks.
#include "Field/output_Tecplot/Tecplot_File.h"

#include "tools/VARNException.h"

namespace VARN
{
namespace Tecplot
{

// Opens the output file, closes it on every way out, and formats the text pieces the writers put
// together. Callers write the title, then the coordinate names, then the state names. The name
// functions leave the VARIABLES line open, so the caller may add names and must end the line
// itself. Both block writers pass through one template, which sets the line breaks.
TecplotFile::TecplotFile(const std::string& filename, const char* openError) : fp_(nullptr)
{
  std::printf("output_Tecplot: filename = %s\n", filename.c_str());
  std::fflush(stdout);
  fp_ = std::fopen(filename.c_str(), "w");
  if (fp_ == nullptr)
    VARN_THROW(DeveloperException(openError, filename.c_str()));
}

TecplotFile::~TecplotFile()
{
  close();
}

void TecplotFile::close()
{
  if (fp_ != nullptr)
    std::fclose(fp_);
  // Clearing the pointer lets the destructor run after an explicit close() without closing the
  // same stream twice.
  fp_ = nullptr;
}

void writeTitle(FILE* fp)
{
  std::fprintf(fp, "\"\"\n");
}

void writeCoordinateNames(FILE* fp, int D)
{
  std::fprintf(fp, "VARIABLES = \"X\"");
  for (int d = 1; d < D; d++)
    std::fprintf(fp, ", \"%c\"", static_cast<char>('X' + d));
}

void writeCoordinateNames3D(FILE* fp)
{
  // Matches the text writeCoordinateNames gives for D = 3.
  std::fprintf(fp, "VARIABLES = \"X\", \"Y\", \"Z\"");
}

void writeStateNames(FILE* fp, const std::vector<std::string>& state_names, int N)
{
  if (state_names.empty())
  {
    for (int k = 1; k <= N; k++)
      std::fprintf(fp, ", \"q%d\"", k);
    return;
  }
  VARN_ASSERT((int) state_names.size() == N);
  for (const std::string& name : state_names)
    std::fprintf(fp, ", \"%s\"", name.c_str());
}

namespace
{
template<class Value>
void writeValues(FILE* fp, const std::vector<Value>& values, const char* format)
{
  for (std::size_t i = 0; i < values.size(); i++)
  {
    // Seven values break before indexes 0 and 5, giving rows of five and two.
    if (i % 5 == 0)
      std::fprintf(fp, "\n");
    std::fprintf(fp, format, values[i]);
  }
  std::fprintf(fp, "\n");
}
} // namespace

void writeBlock(FILE* fp, const std::vector<double>& values, const char* format)
{
  writeValues(fp, values, format);
}

void writeBlock(FILE* fp, const std::vector<int>& values)
{
  writeValues(fp, values, intFormat);
}

} // namespace Tecplot
} // namespace VARN
