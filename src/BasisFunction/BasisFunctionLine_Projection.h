// Projection of the coefficients of one line element from one line basis onto another:
// between orders of the Legendre or of the Hierarchical family (leading coefficients
// kept, the rest zero), and from any basis onto a Lagrange basis (the source evaluated
// at the target's nodes).
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_PROJECTION_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_PROJECTION_H

#include "BasisFunction/BasisFunctionLine.h"

namespace VARN
{

// nDOFFrom and nDOFTo must be the nBasis() of their bases; dofFrom and dofTo must not
// overlap. Refused pairs raise DeveloperException before anything is written.
template<class T>
void BasisFunctionLine_projectTo(const BasisFunctionLineBase* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionLineBase* basisTo, T* dofTo, int nDOFTo);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_PROJECTION_H
