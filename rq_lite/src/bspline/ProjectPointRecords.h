// The record arrays of the nearest-point searches on curves and surfaces
// (CurveProjectPoint, SurfaceProjectPoint): growing them without letting an allocation
// failure escape, since a search reports it as Insufficient_memory instead.
#ifndef RQ_SRC_BSPLINE_PROJECTPOINTRECORDS_H
#define RQ_SRC_BSPLINE_PROJECTPOINTRECORDS_H

#include <new>
#include <stdexcept>

#include "rq/base/Array.h"

namespace RQ
{

// Sizes the record array to `size` records (new ones default-made); false when it
// cannot grow.
template<class Record>
bool Grow_Records(Array<Record>& records, int size)
{
  try
  {
    records.Resize(size);
  }
  catch (std::bad_alloc const&)
  {
    return false;
  }
  catch (std::length_error const&)
  {
    return false;
  }
  return true;
}

} // namespace RQ

#endif
