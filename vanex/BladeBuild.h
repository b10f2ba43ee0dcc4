// The blade plug-in's work inside udpExecute: the blade build.
//
// Contract: called by the plug-in glue with the outputs cleared; input is the kernel
// context (the plug-in is a primitive). Freezes the current parameters into a new record
// of the argument cache. Returns 0 with the body, or a negative status with a text
// "Kelvane status = %d" from KV_alloc for the host. Throws nothing.
#ifndef VANEX_BLADEBUILD_H
#define VANEX_BLADEBUILD_H

#include "kelvane/kelvane.h"

namespace vanex
{

int blade_execute(kvo context, kvo* body, int* nMesh, char** text);

} // namespace vanex

#endif
