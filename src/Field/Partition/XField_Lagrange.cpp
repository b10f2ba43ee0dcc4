// The instances of the grid builder, PhysD1 to PhysD4: the one unit that includes the
// builder's definitions.
#include "Field/Partition/XField_Lagrange.h"
#include "Field/Partition/XField_Lagrange_impl.h"
#include "Field/Partition/XField_Lagrange_Distribute_impl.h"
#include "Field/Partition/XField_Lagrange_balance_impl.h"
#include "Field/Partition/XField_Lagrange_Trace_impl.h"

namespace VARN
{

template class XField_Lagrange<PhysD1>;
template class XField_Lagrange<PhysD2>;
template class XField_Lagrange<PhysD3>;
template class XField_Lagrange<PhysD4>;

} // namespace VARN
