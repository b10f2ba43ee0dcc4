// The families of bases on the four-dimensional (space-time) reference elements: the base
// class of one topology and the class template of one topology, family and order. The
// pentatope is the only space-time topology (BasisFunctionSpacetime_Pentatope.h).
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_H
#define VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_H

namespace VARN
{

template<class Topology>
class BasisFunctionSpacetimeBase;

template<class Topology, class Category, int Order>
class BasisFunctionSpacetime;

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_H
