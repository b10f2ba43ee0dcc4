// The tetrahedron RBS class of order 0: the constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Tet, RBS, 0, nphi == 1)

} // namespace VARN
