// The grid trace-group classes and their builders, compiled once.
#include "Field/ElementConnectivity_impl.h"

namespace VARN
{

VARN_FIELD_GROUPS_TRACE(VARN_ELEMENTCONNECTIVITY_DEFINE)

#define VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DEFINE(TopoDim, Topology) \
  template class ElementConnectivityConstructor<ElementAssociativityConstructor<TopoDim, Topology>>;
VARN_FIELD_TRACE_BUILDERS(VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DEFINE)
#undef VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DEFINE

} // namespace VARN
