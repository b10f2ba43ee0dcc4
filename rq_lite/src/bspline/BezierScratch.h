// Scratch storage of the Bezier segment operations: a zeroed block of doubles, or false
// when it cannot be allocated (the operations then report failure instead of throwing).
#ifndef RQ_SRC_BSPLINE_BEZIERSCRATCH_H
#define RQ_SRC_BSPLINE_BEZIERSCRATCH_H

#include <cstddef>
#include <exception>
#include <vector>

inline bool TakeScratch(std::vector<double>& scratch, std::size_t size) noexcept
{
  try
  {
    scratch.assign(size, 0.0);
    return true;
  }
  catch (std::exception const&)
  {
    return false;
  }
}

#endif
