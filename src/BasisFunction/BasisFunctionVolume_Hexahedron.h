// The hexahedron bases: the unit cube with vertices (0,0,0), (1,0,0), (1,1,0), (0,1,0),
// (0,0,1), (1,0,1), (1,1,1), (0,1,1). This header declares the fourteen classes served
// by BasisFunctionVolumeBase<Hex>::getBasisFunction (hierarchical 1, Legendre 0 to 3,
// Lagrange 1 to 4, Bernstein 1 to 4, RBS 0); no family reads the face signs. The four
// Bernstein classes all carry the single constant function and report order 0.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"

namespace VARN
{

VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Hierarchical, 1)

VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Legendre, 0)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Legendre, 1)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Legendre, 2)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Legendre, 3)

VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Bernstein, 1)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Bernstein, 2)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Bernstein, 3)
VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, Bernstein, 4)

VARN_BASISFUNCTIONVOLUME_DECLARE(Hex, RBS, 0)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H
