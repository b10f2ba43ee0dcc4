// Sections read from an airfoil coordinate file (see AirfoilDefinitions.h).
#include <string>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/RuntimeErrors.h"
#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

namespace
{

using namespace fortran_rt;

// The file name the type word forms: "<word>.dat" held in 20 characters.
std::string airfoil_file_name(std::string_view type)
{
  std::string word(trim_right(fixed_length(type, 20)));
  if (word.empty() || word.find_first_of("/\\") != std::string::npos || word.find("..") != std::string::npos)
    stop_run({{"Airfoil type is not a plain file name: " + word}});
  return std::string(trim_right(fixed_length(word + ".dat", 20)));
}

// One header value of the first three lines; the end of the file there ends the run.
template<class T>
void read_header_item(int unit, T& value, const std::string& file)
{
  try
  {
    read_list(unit, {value});
  }
  catch (const EndOfFile&)
  {
    stop_run({{"The airfoil coordinate file ends within its first three lines: " + file}});
  }
}

} // namespace

void read_airfoil_file(std::string_view type, Reals x, Reals y, int& n)
{
  std::string file = airfoil_file_name(type);
  int unit = 0;
  try
  {
    unit = open_new_unit(file, Status::Old, Action::Read);
  }
  catch (const FileError&)
  {
    stop_run({{"Cannot open the airfoil coordinate file: " + file}});
  }
  UnitCloser closer(unit);
  try
  {
    std::string text;
    read_header_item(unit, text, file);
    print_list({"Reading the airfoil coordinates from: ", file});
    read_header_item(unit, n, file);
    if (n < 0 || n > airfoil_file_capacity)
      stop_run({{"Airfoil coordinate count outside 0..241:", n}});
    read_header_item(unit, text, file);
    print_list({"Number of airfoil coordinates in the file:", n});
    for (int i = 1; i <= n; i++)
    {
      try
      {
        read_list(unit, {x(i), y(i)});
      }
      catch (const EndOfFile&)
      {
        break;
      }
    }
  }
  catch (const InputError& e)
  {
    stop_run({{e.what()}});
  }
}

} // namespace vanex
