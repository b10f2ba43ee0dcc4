// The tetrahedron bases: vertices (0,0,0), (1,0,0), (0,1,0), (0,0,1), barycentric
// coordinates l0 = 1 - s - t - u, l1 = s, l2 = t, l3 = u; edges 0 to 5 join the vertices
// 2-3, 1-3, 1-2, 0-2, 0-3, 0-1 and face k is opposite vertex k. This header declares the
// sixteen classes served by BasisFunctionVolumeBase<Tet>::getBasisFunction (hierarchical
// 1 and 2, Legendre 0 to 4, Lagrange 1 to 4, Bernstein 1 to 4, RBS 0); no family reads
// the face signs.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"

namespace VARN
{

VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Hierarchical, 1)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Hierarchical, 2)

VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Legendre, 0)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Legendre, 1)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Legendre, 2)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Legendre, 3)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Legendre, 4)

VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Bernstein, 1)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Bernstein, 2)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Bernstein, 3)
VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Bernstein, 4)

VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, RBS, 0)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H
