// Edge: class identity and the wire-edge test.
#include "rq/topology/Edge.h"

#include "rq/topology/Wire.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Edge, Topology)

Entity* Edge::Copy(bool share) const
{
  return Entity::Copy(share);
}

bool Edge::Inquire_Wire_() const
{
  return ec_p_ && ec_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

} // namespace RQ
