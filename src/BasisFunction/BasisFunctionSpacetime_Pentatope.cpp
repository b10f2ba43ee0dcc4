// The pentatope factory and static basis pointers, both read from the table of the
// pentatope classes (the pointers are set at load, which builds the four node sets), and
// the dump.
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"

#include <string>

#include "BasisFunction/BasisFunctionClasses.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{
typedef BasisFunctionSpacetimeBase<Pentatope> Base;
template<class Category, int Order> using PentatopeClass = BasisFunctionSpacetime<Pentatope, Category, Order>;

// The pentatope classes: Lagrange, orders 1 to 4.
struct PentatopeClasses
{
  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Lagrange, 1},
    {BasisFunctionCategory_Lagrange, 2},
    {BasisFunctionCategory_Lagrange, 3},
    {BasisFunctionCategory_Lagrange, 4},
  };
};

const Base* lagrange(int order) { return Base::getBasisFunction(order, BasisFunctionCategory_Lagrange); }
} // namespace

const Base* Base::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  if (const Base* basis = BasisFunctionClasses::instance<PentatopeClasses, PentatopeClass, Base>(category, order))
    return basis;
  VARN_THROW(DeveloperException(
    BasisFunctionClasses::refusal<PentatopeClasses>("BasisFunctionSpacetimeBase<Pentatope>", category, order)));
}

const Base* const Base::LagrangeP1 = lagrange(1);
const Base* const Base::LagrangeP2 = lagrange(2);
const Base* const Base::LagrangeP3 = lagrange(3);
const Base* const Base::LagrangeP4 = lagrange(4);

void Base::dump(int indentSize, std::ostream& out) const
{
  out << std::string(indentSize > 0 ? indentSize : 0, ' ')
      << "BasisFunctionSpacetime<...>: order = " << order()
      << "  nBasis = " << nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

} // namespace VARN
