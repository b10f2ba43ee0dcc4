// The quadrilateral Bernstein basis of order 1: the single constant function 1, attached to
// the cell interior.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Bernstein, 1, nphi == 1, AreaBasisTools::quadConstant)

} // namespace VARN
