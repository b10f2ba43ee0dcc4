// The blade generator's input readers: the blade input file, and the control-input file
// or the spanwise control-input file beside it. They fill the run state (RunState.h).
//
// Contract:
//  - Records are list-directed (fortran_rt::read_list); a header line is one word read
//    and dropped. Console lines go to the run time's console.
//  - A missing file, a value not of its target's form, or an early end of a file stops
//    the run with the run time's input error message (GeneratorStop); so does a count
//    beyond a capacity of the run state, and a case name that is not a plain file-name
//    word (letters, digits, "_", "." and "-", without ".."), since it names every output
//    file. Only the end of the blade input file inside its section table ends its reading
//    quietly: the file is closed and the reader returns.
//  - The readers call the per-section override callbacks (SectionOverrides.h) for the
//    values they have just read.
#ifndef VANEX_INPUTREADERS_H
#define VANEX_INPUTREADERS_H

#include <string_view>

namespace vanex
{

// Reads the whole blade input file into the run state.
void read_spanwise_splines(std::string_view file);

// Reads "<directory>controlinputs.<tag>.dat": the per-section curvature and thickness
// control points and, with a leading-edge option, the leading-edge values.
void read_controlinputs(std::string_view tag, std::string_view directory);

// Reads "<directory>spancontrolinputs.<tag>.dat": the spanwise curvature, thickness and
// leading-edge tables, passing the curvature columns through the overrides.
void read_spancontrolinputs(std::string_view tag, std::string_view directory);

} // namespace vanex

#endif
