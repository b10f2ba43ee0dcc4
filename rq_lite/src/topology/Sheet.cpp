// Sheet: class identity.
#include "rq/topology/Sheet.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Sheet, Topology)

} // namespace RQ
