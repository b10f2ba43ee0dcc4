// The solid of a blade from the generator's section files in the current directory: a
// periodic curve fitted through each section, the skin through them cut into two faces,
// an end face on a surface of revolution of the meridional trace of the first and of the
// last section, and the four faces sewn into one solid body.
//
// Contract:
//  - Reads "sec<i>.<case>.dat" for i = 1 .. sections (at most 1000 points of x y z each,
//    read until a line does not give three numbers); prints "reading: <name>" and
//    "section <i> has <n> points" per section, and "KV_sewFaces -> status=<s>".
//  - Returns 0 with the model's first body, or: -9999 for a section file that cannot be
//    opened ("could not open "<name>"") or holds more than 1000 points ("recompile with
//    larger NPNT"), -4 for an allocation, the status of a failed fit or kernel call.
//  - End traces of more than 25 points are extended by one point at each end before the
//    fit. Faces come in the order blade face 1, blade face 2, end face of section 1, end
//    face of the last section. Kernel objects made on the way stay in the context.
//  - Throws only std::bad_alloc.
#ifndef VANEX_BLADESOLID_H
#define VANEX_BLADESOLID_H

#include <string>

#include "kelvane/kelvane.h"

namespace vanex
{

constexpr int max_section_file_points = 1000;

int build_blade_solid(kvo context, const std::string& casename, int sections, int ncp, kvo* body);

} // namespace vanex

#endif
