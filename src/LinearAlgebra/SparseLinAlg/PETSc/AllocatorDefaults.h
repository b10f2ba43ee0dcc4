// The C library allocator's settings as the process had them before PETSc's libraries
// were loaded.
//
// SuperLU_DIST, which PETSc links, sets at load time, for the whole process, that no
// block is mapped on its own (M_MMAP_MAX 0) and that the top of the heap is never given
// back (M_TRIM_THRESHOLD -1): no freed memory then returns to the system, and a large
// block freed between smaller ones stays resident, so that a run's resident size grows
// with every large temporary it makes (a mesher's pools, a factorisation's work arrays).
//
// Contract: restoreAllocatorDefaults() sets glibc's defaults again (blocks of 128 KiB and
// more mapped on their own, up to 65536 of them; a free top of the heap larger than 128
// KiB given back). It changes where blocks live, not what a computation gives. It may be
// called any number of times, from any thread; without glibc it does nothing.
#ifndef VARN_SLA_ALLOCATORDEFAULTS_H
#define VARN_SLA_ALLOCATORDEFAULTS_H

namespace VARN
{
namespace SLA
{

void restoreAllocatorDefaults();

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_ALLOCATORDEFAULTS_H
