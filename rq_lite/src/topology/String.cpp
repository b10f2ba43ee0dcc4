// String: class identity.
#include "rq/topology/String.h"

namespace RQ
{

RQ_DEFINE_CLASSID(String, Topology)

} // namespace RQ
