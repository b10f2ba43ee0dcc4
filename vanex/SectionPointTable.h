// The section point table: the six values that the camber and thickness routines fill
// for each chordwise point of the section being built, in the order of its printed
// header.
//
// Contract: a plain record per point (doubles, zero-initialised); the section builder
// owns the rows and hands the routines a 1-based checked view (row k = point k).
#ifndef VANEX_SECTIONPOINTTABLE_H
#define VANEX_SECTIONPOINTTABLE_H

#include "fortran_rt/Array1.h"

namespace vanex
{

struct SectionPoint
{
  double u = 0, camber = 0, camber_slope = 0, camber_curvature = 0, thick_distribution = 0, thick_multiplier = 0;
};

using SectionPoints = fortran_rt::Array1<SectionPoint>;

} // namespace vanex

#endif
