// Projection of the coefficients of one volume element from one basis onto another of the
// same topology. Both topologies: Legendre to Legendre of any order (leading coefficients
// kept, the rest zero), and any basis to Lagrange (the source evaluated at the target's
// nodes). Tetrahedron also: hierarchical, or Lagrange of order 1, to hierarchical of equal
// or higher order, vertex, edge, face and cell blocks each into its place.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_PROJECTION_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_PROJECTION_H

#include "BasisFunction/BasisFunctionVolume.h"

namespace VARN
{

// nDOFFrom and nDOFTo must be the nBasis() of their bases; dofFrom and dofTo must not
// overlap. Refused pairs raise DeveloperException before anything is written.
template<class T>
void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Hex>* basisFrom, const T* dofFrom, int nDOFFrom,
                                   const BasisFunctionVolumeBase<Hex>* basisTo, T* dofTo, int nDOFTo);

template<class T>
void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Tet>* basisFrom, const T* dofFrom, int nDOFFrom,
                                   const BasisFunctionVolumeBase<Tet>* basisTo, T* dofTo, int nDOFTo);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_PROJECTION_H
