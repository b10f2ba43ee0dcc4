// Scratch storage of the Bezier piece operations: a zeroed block of doubles, or false
// when it cannot be allocated (the operations then report failure instead of throwing).
#ifndef RQ_SRC_BSPLINE_BEZIERPIECESCRATCH_H
#define RQ_SRC_BSPLINE_BEZIERPIECESCRATCH_H

#include <cstddef>
#include <exception>
#include <vector>

inline bool TakePieceScratch(std::vector<double>& scratch, std::size_t size) noexcept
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
