// The line elements of three- and four-dimensional space.
#include "Field/Element/ElementXFieldLine_impl.h"

namespace VARN
{

template class ElementXFieldLineBase<PhysD3>;
template class ElementXFieldLineBase<PhysD4>;

} // namespace VARN
