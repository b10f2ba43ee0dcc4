// The checks an evaluation of a basis class makes with the row of its class table, for the
// family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H

#include <string>

#include "BasisFunction/BasisFunctionClasses.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace BasisFunctionClasses
{

// The checks of an evaluation of derivative level D (0 values, 1 first, 2 second
// derivatives) of a class with n functions, given nphi: the length check of the class's
// row and, for D = 2, the row's refusal, each raised through Family::raise.
template<class Family, int D>
void checkEvaluation(const BasisFunctionClass& row, int n, int nphi)
{
  const char* condition = D < 2 ? row.condition : row.hessianCondition;
  if (condition != nullptr && nphi != n)
    Family::raise(AssertionException(condition));
  if (D == 2 && row.hessianRefusal != nullptr)
    Family::raise(DeveloperException(std::string(row.hessianRefusal)));
}

} // namespace BasisFunctionClasses
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H
