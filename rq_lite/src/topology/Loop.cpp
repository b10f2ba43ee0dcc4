// Loop: class identity and the singular-loop test.
#include "rq/topology/Loop.h"

#include "rq/topology/Wire.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Loop, Topology)

bool Loop::Inquire_Singular() const
{
  return lc_p_ && lc_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

} // namespace RQ
