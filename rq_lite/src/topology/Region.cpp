// Region: class identity.
#include "rq/topology/Region.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Region, Topology)

} // namespace RQ
