// The banner that opens every blade-generator run: a framed block naming the generator,
// what it does, its inputs and outputs, then the terms of use.
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/BladeGeneratorRun.h"

namespace vanex
{

namespace
{

constexpr std::size_t banner_width = 60;
constexpr std::size_t inner_width = banner_width - 8;

// One framed line: four asterisks, the text centred, four asterisks.
std::string framed(const std::string& text)
{
  const std::size_t left = (inner_width - text.size()) / 2;
  return "****" + std::string(left, ' ') + text + std::string(inner_width - text.size() - left, ' ') + "****";
}

const std::vector<std::vector<const char*>> banner_groups = {
    {"VANEX BLADE GENERATOR", "version 0.6", "grown from the Vanex 2 generator, version 1.3"},
    {"This software comes with ABSOLUTELY NO WARRANTY."},
    {"It generates a three-dimensional blade shape", "and writes the 3D blade section files."},
    {"Inputs:", "LE and TE curve (x, r), inlet angle, exit angle,", "chord, tm/c, incidence, deviation,",
     "secondary flow angles,", "streamline coordinates (x, r),", "control points for sweep and lean,",
     "blade scaling factor"},
    {"Outputs:", "3D blade sections (x, y, z),", "2D airfoils (m', theta)"},
};

const char* const notice[] = {
    "Use of this generator is at your own risk: check every blade it makes before use.",
    "You may copy and change it within this project; keep this notice with every copy.",
};

} // namespace

void print_banner()
{
  using fortran_rt::print_list;
  const std::string stars(banner_width, '*');
  print_list({});
  print_list({stars});
  for (std::size_t g = 0; g < banner_groups.size(); g++)
  {
    if (g > 0) print_list({framed("")});
    for (const char* line : banner_groups[g]) print_list({framed(line)});
  }
  print_list({stars});
  for (const char* line : notice) print_list({line});
  print_list({stars});
  print_list({});
}

} // namespace vanex
