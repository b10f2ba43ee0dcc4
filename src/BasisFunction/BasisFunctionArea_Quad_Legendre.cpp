// The quadrilateral Legendre family, orders 0 to 4: products l_i(s) l_j(t) of the
// orthonormal line Legendre functions, listed in shells of growing max(i, j) so that an
// order holds all functions of the lower orders; orthonormal on the unit square.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Tensor.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// Shell m lists (m,0), (0,m), (m,1), (1,m), ..., (m,m-1), (m-1,m), (m,m).
const AreaBasisTools::LinePair shellPairs[] =
  { {0,0}, {1,0}, {0,1}, {1,1}, {2,0}, {0,2}, {2,1}, {1,2}, {2,2}, {3,0}, {0,3}, {3,1},
    {1,3}, {3,2}, {2,3}, {3,3}, {4,0}, {0,4}, {4,1}, {1,4}, {4,2}, {2,4}, {4,3}, {3,4},
    {4,4} };

} // namespace

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Legendre, 0, nphi == 1, AreaBasisTools::quadConstant)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Legendre, 1, nphi == 4, shellPairs)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Legendre, 2, nphi == 9, shellPairs)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Legendre, 3, nphi == 16, shellPairs)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Legendre, 4, nphi == 25, shellPairs)

} // namespace VARN
