// Face: class identity.
#include "rq/topology/Face.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Face, Topology)

} // namespace RQ
