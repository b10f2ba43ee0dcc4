// Projection of the coefficients of one pentatope element from one basis onto another:
// Legendre to Legendre (leading coefficients kept, the rest zero); hierarchical, or
// Lagrange of order 1, to hierarchical of equal or higher order, entity block by entity
// block; and any basis to Lagrange (the source evaluated at the target's nodes).
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PROJECTION_H
#define VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PROJECTION_H

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"

namespace VARN
{

// nDOFFrom and nDOFTo must be the nBasis() of their bases; dofFrom and dofTo must not
// overlap. Refused pairs raise DeveloperException before anything is written.
template<class T>
void BasisFunctionSpacetime_projectTo(const BasisFunctionSpacetimeBase<Pentatope>* basisFrom, const T* dofFrom,
                                      int nDOFFrom, const BasisFunctionSpacetimeBase<Pentatope>* basisTo,
                                      T* dofTo, int nDOFTo);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PROJECTION_H
