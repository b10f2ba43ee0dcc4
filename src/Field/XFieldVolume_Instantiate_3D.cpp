// The grid XField<PhysD3, TopoD3>, compiled once.
#include "Field/XField_checkGrid_impl.h"
#include "Field/Partition/XField_Lagrange_copy_impl.h"
#include "Field/XField_buildFrom_impl.h"
#include "Field/XField_buildFromGrid_impl.h"
#include "Field/XField_impl.h"

namespace VARN
{

VARN_XFIELD_DEFINE(PhysD3, TopoD3)
VARN_XFIELD_LAGRANGE_DEFINE(PhysD3, TopoD3)

} // namespace VARN
