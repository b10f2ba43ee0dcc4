// glibc's allocator defaults set again over what a library changed at load time.
#include "LinearAlgebra/SparseLinAlg/PETSc/AllocatorDefaults.h"

#include <cstdlib> // defines __GLIBC__ with glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace VARN
{
namespace SLA
{

void restoreAllocatorDefaults()
{
#ifdef __GLIBC__
  // glibc's defaults (malloc/malloc.c): DEFAULT_MMAP_MAX, DEFAULT_MMAP_THRESHOLD and
  // DEFAULT_TRIM_THRESHOLD. Once a library has set one of them the thresholds no longer
  // adapt, so the mapping threshold is set too.
  mallopt(M_MMAP_MAX, 65536);
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

} // namespace SLA
} // namespace VARN
