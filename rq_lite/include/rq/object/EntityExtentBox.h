// EntityExtentBox: an extent box together with the Error code that its computation gave,
// the value that groups (and instances) cache for their members' union box. A box that
// could not be computed is the invalid box (every axis [1, 0]).
#ifndef RQ_OBJECT_ENTITYEXTENTBOX_H
#define RQ_OBJECT_ENTITYEXTENTBOX_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"

namespace RQ
{

struct EntityExtentBox
{
  IntervalVector3D box = IntervalVector3D::Invalid();
  Error error;
};

} // namespace RQ

#endif
