// The one-instance getter of the line classes, for the units that instantiate them.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H

#include "BasisFunction/BasisFunctionLine.h"

namespace VARN
{

template<class Category, int Order>
const BasisFunctionLine<Category, Order>*
BasisFunctionLine<Category, Order>::singleton()
{
  static const BasisFunctionLine instance;
  return &instance;
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
