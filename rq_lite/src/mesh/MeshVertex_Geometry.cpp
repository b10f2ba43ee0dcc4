// The geometry of a mesh vertex: its box, the degenerate box at its point.
#include "rq/base/IntervalVector3D.h"
#include "rq/mesh/MeshVertex.h"

namespace RQ
{

Error MeshVertex::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D(point_);
  return Error::No_errors;
}

} // namespace RQ
