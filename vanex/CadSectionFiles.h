// The section files that the plug-in turns into a solid, split from the blade point file,
// and the spanwise control tables evaluated at every section by cubic B-splines over
// span before the sections are built.
//
// Contract:
//  - write_cad_section_files reads "blade3d.<case>.dat" (header np and the section count,
//    then np lines of x, y, z per section) and writes "sec<i>.<case>.dat" for every
//    section i (i without leading blanks or zeros), np lines of x, y, z each written with
//    width 25 and 16 decimals and one blank between them. <case> is the case name's first
//    32 characters without trailing blanks. A missing blade point file, or one that ends
//    before its header's count of points (or holds a line that is not three numbers),
//    stops the run (GeneratorStop) with a message naming the file; the section files
//    written before that stay.
//  - span_control_bspline recreates the run state's per-section tables span_curv_src,
//    and with their options span_thk_src and span_le_src (one row per section; column 1
//    the section's span, column k the B-spline of control column k at that span; the
//    leading-edge table one column wider, its last column unset), then builds the
//    section builder's control tables (SpanwiseControlTables.h). A control table of
//    fewer than two rows stops the run.
#ifndef VANEX_CADSECTIONFILES_H
#define VANEX_CADSECTIONFILES_H

#include <string_view>
#include <vector>

namespace vanex
{

void write_cad_section_files(double bsf, std::string_view casename, std::string_view row_text, int nblades,
                             std::string_view casename_short);

void span_control_bspline(int nspn, const std::vector<double>& span);

} // namespace vanex

#endif
