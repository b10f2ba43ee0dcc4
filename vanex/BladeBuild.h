// The blade plug-in's work inside udpExecute: the blade build. It copies the blade input
// file and the control-input file into the working directory "Vanex3_temp", freezes the
// parameters, runs the blade generator there, reads back its section files, fits a curve
// through each section and sews the skin through them and the two end faces into a
// solid.
//
// Contract:
//  - Called by the plug-in glue with the outputs cleared; input is the kernel context
//    (the plug-in is a primitive). Freezes the current parameters into a new record of
//    the argument cache; the glue stores the body of a successful build there.
//  - Returns 0 with the solid body, or a negative status: -1 for a file that cannot be
//    copied or opened, a control-input name without "spancontrolinputs" or
//    "controlinputs" or whose copy would not be a plain file name, a blade input file
//    without a plain case name on line 2 or a section count of at least 1 on line 10,
//    or a generator run that stopped; -4 for allocations and the parameter freeze;
//    -9999 for a section file that cannot be opened or holds more than 1000 points; the
//    status of a failed fit or kernel call otherwise. Every failure but -13 hands back
//    the kernel text "Kelvane status = <status>".
//  - -13, without a text: "Vanex3_temp" cannot be made the working directory, or it is
//    not a real directory (a symbolic link, or not the user's). Nothing is copied then.
//  - The caller's current directory is held open and restored exactly on every path,
//    whatever happens in between. Nothing is thrown: a stop of the generator or any
//    other exception becomes a negative status with its message printed.
//  - Messages go to standard output; the files of the working directory stay.
#ifndef VANEX_BLADEBUILD_H
#define VANEX_BLADEBUILD_H

#include "kelvane/kelvane.h"

namespace vanex
{

int blade_execute(kvo context, kvo* body, int* nMesh, char** text);

} // namespace vanex

#endif
