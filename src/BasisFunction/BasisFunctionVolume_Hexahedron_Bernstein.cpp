// The four hexahedron Bernstein classes: whatever their order, each carries the single
// constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Bernstein, 1, nphi==1)
VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Bernstein, 2, nphi==1)
VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Bernstein, 3, nphi==1)
VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Bernstein, 4, nphi==1)

} // namespace VARN
