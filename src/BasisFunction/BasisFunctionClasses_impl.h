// The evaluation of a basis class as the row of its class table says, for the family
// units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H

#include <string>

#include "BasisFunction/BasisFunctionClasses.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace BasisFunctionClasses
{

// Evaluation of derivative level D (0 values, 1 first, 2 second derivatives) of the class
// (Category, Order) of Table, which has n functions: the length check of its row and, for
// D = 2, the row's refusal, each raised through Family::raise; then, unless refused,
// Family::jets<D, Order>(x..., f) forms the functions at the coordinates x.
template<class Family, class Table, class Category, int Order, template<int> class Jet, int D, class... X>
void evaluate(int n, int nphi, Jet<D>* f, const X&... x)
{
  constexpr const BasisFunctionClass& row = rowOf<Table, Category, Order>();
  constexpr const char* condition = D < 2 ? row.condition : row.hessianCondition;
  if (condition != nullptr && nphi != n)
    Family::raise(AssertionException(condition));
  if constexpr (D == 2 && row.hessianRefusal != nullptr)
    Family::raise(DeveloperException(std::string(row.hessianRefusal)));
  else
    Family::template jets<D, Order>(x..., f);
}

} // namespace BasisFunctionClasses
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_IMPL_H
