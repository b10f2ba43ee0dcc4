// The grid XField<PhysD3, TopoD2>, compiled once.
#include "Field/XFieldArea_checkGrid_impl.h"
#include "Field/Partition/XField_Lagrange_copy_impl.h"
#include "Field/XField_buildFrom_impl.h"
#include "Field/XField_buildFromGrid_impl.h"
#include "Field/XField_impl.h"

namespace VARN
{

VARN_XFIELD_DEFINE(PhysD3, TopoD2)
VARN_XFIELD_LAGRANGE_DEFINE(PhysD3, TopoD2)

} // namespace VARN
