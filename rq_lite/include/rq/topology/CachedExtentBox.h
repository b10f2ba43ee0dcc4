// CachedExtentBox: the value that models and solids cache for their extent box (in a
// LazyPointer): the box (three intervals; [1, 0] is an empty interval, and a box that
// could not be computed is empty on every axis) and the error code that its computation
// gave (0 when the box is good).
#ifndef RQ_TOPOLOGY_CACHEDEXTENTBOX_H
#define RQ_TOPOLOGY_CACHEDEXTENTBOX_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"

namespace RQ
{

struct CachedExtentBox
{
  IntervalVector3D box = IntervalVector3D::Invalid();
  Error error;
};

} // namespace RQ

#endif
