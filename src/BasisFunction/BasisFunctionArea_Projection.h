// Projection of the coefficients of one area element from one basis onto another of the
// same topology. Quadrilateral: Legendre to Legendre of equal or higher order (leading
// coefficients kept, the rest zero), and any basis to Lagrange (the source evaluated at
// the target's nodes). Triangle: Legendre to Legendre of any order; hierarchical, or
// Lagrange of order 1, to hierarchical of equal or higher order, vertex, edge and cell
// blocks each into its place; and any basis to Lagrange.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_PROJECTION_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_PROJECTION_H

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

// nDOFFrom and nDOFTo must be the nBasis() of their bases; dofFrom and dofTo must not
// overlap. Refused pairs raise DeveloperException before anything is written.
template<class T>
void BasisFunctionArea_projectTo(const BasisFunctionAreaBase<Quad>* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionAreaBase<Quad>* basisTo, T* dofTo, int nDOFTo);

// A hierarchical source of order 3 or more carries edge orientations that only its
// element knows, so it is refused into Lagrange bases.
template<class T>
void BasisFunctionArea_projectTo(const BasisFunctionAreaBase<Triangle>* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionAreaBase<Triangle>* basisTo, T* dofTo, int nDOFTo);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_PROJECTION_H
