// The throat of the blade passage of a two-dimensional section: the cuts of the mean
// line's normals through the mid-pitch line with the section's own outline and with the
// outline of its neighbour one pitch away, the shortest of them (the throat), the first
// (the mouth line) and the last (the exit line); the intersection of two straight lines;
// and the label of where the throat lies along the passage.
//
// Contract:
//  - Non-dimensional values in the section's plane (u, v), single precision; the line
//    intersection in double. Arrays are 1-based checked views: the outline u, v holds np
//    points from the trailing edge over one surface to the leading edge and back, the mean
//    line u_c, v_c and its angles phi (np + 1) / 2 points from the leading edge.
//  - A result line is four values (u_top, v_top, u_bot, v_bot). Candidates are kept in
//    the order of the mean-line points that give them; the earliest of equal lengths is
//    the throat. No candidate: the lines, the index and the count are zero and
//    min_throat keeps its value. Nothing stops the run.
//  - In develop mode "throat_points.<case>.txt" is created by section 1 (or by the first
//    later section with candidates when section 1 has none), takes one block per section
//    with candidates, and is closed at the last section of the run (also when that
//    section has none). The unit stays open between calls (process-wide, one run at a
//    time). Console lines are list-directed.
#ifndef VANEX_BLADETHROAT_H
#define VANEX_BLADETHROAT_H

#include <string_view>

#include "fortran_rt/FixedText.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

using ThroatLabel = fortran_rt::FixedText<20>;

// The intersection (x, y) of the infinite line through (x1, y1), (x2, y2) with the line
// through (x3, y3), (x4, y4). Nothing is checked: parallel lines give non-finite values.
void line_intersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       double& x, double& y);

// The throat, mouth and exit lines of one section (see the contract); alpha is the
// stagger, pitch the pitch, section_count the number of sections of the run.
void throat_points(ConstReals u, ConstReals v, int np, ConstReals v_c, ConstReals phi, float alpha, ConstReals u_c,
                   float pi, float pitch, Reals throat_line, Reals mouth_line, Reals exit_line, float& min_throat_2D,
                   int& throat_index, int& n_normal_distance, std::string_view casename, int section,
                   int section_count, std::string_view unused, bool develop_mode);

// Label of section j from its throat position b = throat_index(j) among n candidates:
// "none" for b = 0 (printing "No Throat found"), "le" below n / 4, "te" above 3 n / 4,
// "btween" otherwise (printing "throat_index", j, b). The count must be section j's own.
void find_throat_index(fortran_rt::Array1<ThroatLabel> throat_location, fortran_rt::Array1<const int> throat_index,
                       int n, int j);

} // namespace vanex

#endif
