// The grid XField<PhysD2, TopoD1>, compiled once.
#include "Field/XField_impl.h"

namespace VARN
{

VARN_XFIELD_DEFINE(PhysD2, TopoD1)

} // namespace VARN
