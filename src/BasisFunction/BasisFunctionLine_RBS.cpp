// The line RBS class of order 1: the linear node functions 1 - s and s.
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

VARN_BASISFUNCTIONLINE_LINEAR_DEFINE(RBS, nphi == 2)

template class BasisFunctionLine<RBS, 1>;

} // namespace VARN
