// The summary files of a blade row after its sections are built: the blade section data
// table with the blade volume, the cascade file of non-dimensional meridional positions,
// chords and the pitch, and the three-dimensional mean line of every section extended
// beyond its edges.
//
// Contract:
//  - Each file is created or replaced and closed before the routine returns (one mean-line
//    file per section); <case> is the case name without trailing blanks, names held in 80
//    characters. Fixed-point fields too narrow for a value are written as asterisks.
//  - write_blade_section_data takes the section data as a table (value 1..15, section) and
//    the unit code of the scaling factor: "mm", "cm", "m" or "m)". Any other code prints
//    "Error in Blade scaling factor ..." and "Check the Scaling factor in the input file
//    ..." and stops the run (GeneratorStop) after the four preamble records. The volume
//    is given in the cube of the file's unit.
//  - write_meanline_sec_csv takes the outlines as tables (point 1..np, section), m the
//    index (np + 1) / 2 - 1 of the point before the leading edge; m must be at least 6 so
//    that the averaged mean line has its two end segments, else the run stops.
#ifndef VANEX_BLADESUMMARYFILES_H
#define VANEX_BLADESUMMARYFILES_H

#include <string_view>

#include "vanex/BladeThroat.h"
#include "vanex/RunState.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

void write_blade_section_data(const Table<double>& section_data, int n, int values,
                              fortran_rt::Array1<const ThroatLabel> throat_location, std::string_view casename,
                              std::string_view units_tag);

void write_cascade_nondim(ConstDoubles msle, ConstDoubles mste, ConstDoubles mblade_le, ConstDoubles mblade_te,
                          ConstDoubles chord, double pitch, int n, int bladerow, std::string_view casename);

void write_meanline_sec_csv(const Table<double>& X, const Table<double>& Y, const Table<double>& Z, int np, int nsec,
                            int m, double s, std::string_view casename);

} // namespace vanex

#endif
