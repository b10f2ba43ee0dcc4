// The entry of the blade generator: one run from the blade input file (and its control
// files) to the section files, in the current directory.
//
// Contract:
//  - Texts come with their lengths (a null text or a length of 0 or less is empty); the
//    input name is cut to 256 characters, the mode words are compared without trailing
//    blanks: "dev", "xygrid", "xyzstreamlines", "2d" / "2D" (no three-dimensional blade
//    and no file after it). The auxiliary name is not used.
//  - Every run starts from a cleared run state, section state and section outline table,
//    and closes every file unit it leaves (also when it stops), so runs in one process
//    are independent: the same inputs give the same files.
//  - The blade input file is read under the name given, the control-input files from its
//    directory; all files are written into the current directory. Progress goes to the
//    run time's console.
//  - A run that cannot go on (an input error, a failed spline, ...) prints its message
//    and throws GeneratorStop; nothing ends the process. One run at a time per process.
#ifndef VANEX_BLADEGENERATORRUN_H
#define VANEX_BLADEGENERATORRUN_H

namespace vanex
{

void run_blade_generator(const char* input_name, int input_length, const char* aux_name, int aux_length,
                         const char* mode1, int mode1_length, const char* mode2, int mode2_length);

// The banner that opens every run.
void print_banner();

} // namespace vanex

#endif
