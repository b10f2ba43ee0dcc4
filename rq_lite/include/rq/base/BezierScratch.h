// TakeBezierScratch: scratch storage for the Bezier operations that write nothing when
// memory runs out: the vector is sized and zeroed, or left empty with false when the
// allocation fails (no exception leaves it).
#ifndef RQ_BASE_BEZIERSCRATCH_H
#define RQ_BASE_BEZIERSCRATCH_H

#include <cstddef>
#include <exception>
#include <vector>

namespace RQ
{

inline bool TakeBezierScratch(std::vector<double>& scratch, std::size_t size) noexcept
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

} // namespace RQ

#endif
