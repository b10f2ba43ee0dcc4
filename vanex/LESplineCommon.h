// What the two leading-edge routines of LESpline.h share inside the generator library:
// the section tag and file names, the turn of the surfaces to zero camber and back, the
// console lines of the junction derivatives, and the writers of their point files.
//
// Contract: single precision; views are checked; files are created or replaced and
// closed before return; nothing is kept between calls.
#ifndef VANEX_LESPLINECOMMON_H
#define VANEX_LESPLINECOMMON_H

#include <string>
#include <string_view>
#include <vector>

#include "vanex/LESpline.h"

namespace vanex
{

// The section number as the files name it.
std::string le_section_tag(int js);

// prefix + "." + tag + "." + case + ".txt" (the case name's first 32 characters without
// trailing blanks), cut at 80 characters.
std::string le_file_name(std::string_view prefix, const std::string& tag, std::string_view casename);

// Element js of a per-section control, rounded to single precision.
inline float section_value(ConstDoubles values, int js)
{
  return static_cast<float>(values(js));
}

// Every point (x(i), y(i)), i = 1 .. count, turned by the one angle a.
void rotate_all(Reals x, Reals y, int count, float a);
inline void rotate_all(std::vector<float>& x, std::vector<float>& y, float a)
{
  rotate_all(Reals(x), Reals(y), static_cast<int>(x.size()), a);
}

// Turns the surfaces by -theta(i), appends their four records to the comparison file
// and closes it; turns (uin_le, cam_le) by -theta(1), stores the turned abscissa in
// uin_le and prints the console line of the turned point.
void turn_to_zero_camber(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                         float& uin_le, int compare_unit);

// Turns the surfaces back by +theta(i).
void turn_back(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta);

// The console lines "slope_le_top" .. "slope_curv_bot", each with its value.
void print_junction_derivatives(const JunctionDerivatives& top, const JunctionDerivatives& bot);

// A header record, then count records x(i), separator, y(i).
void write_point_records(int unit, std::string_view header, const std::vector<float>& x,
                         const std::vector<float>& y, std::string_view separator);

// The surfaces file: "xtop\tytop", n records x blank y, an empty record, "xbot\tybot", n
// records.
void write_surfaces_file(const std::string& name, ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot,
                         int n);

} // namespace vanex

#endif
