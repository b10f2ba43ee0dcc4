// Bases of the reference triangle, vertices (0,0), (1,0), (0,1), barycentric coordinates
// l0 = 1 - s - t, l1 = s, l2 = t, edge e opposite vertex e running from vertex e+1 to
// vertex e+2: the hierarchical (orders 1 to 7), Legendre (0 to 7), Bernstein (1 to 4)
// and RBS (1, 2) classes. The Lagrange classes are in BasisFunctionArea_Triangle_Lagrange.h.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 1)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 2)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 3)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 4)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 5)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 6)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Hierarchical, 7)

VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 0)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 1)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 2)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 3)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 4)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 5)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 6)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Legendre, 7)

VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Bernstein, 1)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Bernstein, 2)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Bernstein, 3)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Bernstein, 4)

VARN_BASISFUNCTIONAREA_DECLARE(Triangle, RBS, 1)
VARN_BASISFUNCTIONAREA_DECLARE(Triangle, RBS, 2)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H
