// The quadrilateral hierarchical basis of order 1: the bilinear vertex functions
// (1 - s)(1 - t), s(1 - t), st, (1 - s)t of vertices 0 to 3.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Hierarchical, 1, nphi == 4, AreaBasisTools::quadBilinear)

} // namespace VARN
