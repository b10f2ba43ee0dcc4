// Bases of the reference quadrilateral, the unit square with vertices (0,0), (1,0), (1,1),
// (0,1) and edge e from vertex e to vertex e+1: the hierarchical (order 1), Legendre
// (0 to 4), Bernstein (1) and RBS (1) classes. The Lagrange classes are in
// BasisFunctionArea_Quad_Lagrange.h. No quadrilateral basis reads the edge signs.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

VARN_BASISFUNCTIONAREA_DECLARE(Quad, Hierarchical, 1)

VARN_BASISFUNCTIONAREA_DECLARE(Quad, Legendre, 0)
VARN_BASISFUNCTIONAREA_DECLARE(Quad, Legendre, 1)
VARN_BASISFUNCTIONAREA_DECLARE(Quad, Legendre, 2)
VARN_BASISFUNCTIONAREA_DECLARE(Quad, Legendre, 3)
VARN_BASISFUNCTIONAREA_DECLARE(Quad, Legendre, 4)

VARN_BASISFUNCTIONAREA_DECLARE(Quad, Bernstein, 1)

VARN_BASISFUNCTIONAREA_DECLARE(Quad, RBS, 1)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H
