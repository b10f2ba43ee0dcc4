// The grid XField<PhysD4, TopoD4>, compiled once.
#include "Field/XField_checkGrid_impl.h"
#include "Field/Partition/XField_Lagrange_copy_impl.h"
#include "Field/XField_buildFrom_impl.h"
#include "Field/XField_buildFromGrid_impl.h"
#include "Field/XField_impl.h"

namespace VARN
{

VARN_XFIELD_DEFINE(PhysD4, TopoD4)
VARN_XFIELD_LAGRANGE_DEFINE(PhysD4, TopoD4)

} // namespace VARN
