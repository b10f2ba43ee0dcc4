// The grid XField<PhysD2, TopoD1>, compiled once.
#include "Field/XFieldLine_checkGrid_impl.h"
#include "Field/Partition/XField_Lagrange_copy_impl.h"
#include "Field/XField_buildFrom_impl.h"
#include "Field/XField_buildFromGrid_impl.h"
#include "Field/XField_impl.h"

namespace VARN
{

VARN_XFIELD_DEFINE(PhysD2, TopoD1)
VARN_XFIELD_LAGRANGE_DEFINE(PhysD2, TopoD1)

} // namespace VARN
