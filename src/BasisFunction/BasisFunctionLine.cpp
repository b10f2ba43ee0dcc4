// The line factory and the static basis pointers, both read from the table of the line
// classes (the pointers are set at load, which creates every line instance), and the line
// dump.
#include "BasisFunction/BasisFunctionLine.h"

#include <string>

#include "tools/VARNException.h"

namespace VARN
{

// Finds line bases by family and order in one table, for callers at run time and for the named
// static pointers alike. Each pointer is initialized by a call through line() to getBasisFunction,
// so both routes yield the same instance. The pointers are null until this unit's dynamic
// initialization has run, which matters to static initializers in other units that read them.
const BasisFunctionLineBase*
BasisFunctionLineBase::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  typedef BasisFunctionLineClasses Table;
  if (const BasisFunctionLineBase* basis =
        BasisFunctionClasses::instance<Table, BasisFunctionLine, BasisFunctionLineBase>(category, order))
    return basis;
  // Reached when no row matches: Lagrange with order 6 gives "unexpected Lagrange order = 6",
  // while BasisFunctionCategory_None, a family without rows, gives "unexpected basis function
  // category = 5".
  VARN_THROW(DeveloperException(BasisFunctionClasses::refusal<Table>("BasisFunctionLine", category, order)));
}

namespace
{
// Takes the family first, the reverse of getBasisFunction's argument order.
const BasisFunctionLineBase* line(BasisFunctionCategory category, int order)
{
  return BasisFunctionLineBase::getBasisFunction(order, category);
}
} // namespace

typedef BasisFunctionLineBase B;

// Each pair named in these definitions needs its row in BasisFunctionLineClasses: without it the
// lookup throws during static initialization, which ends the program through std::terminate.
const B* const B::HierarchicalP1 = line(BasisFunctionCategory_Hierarchical, 1);
const B* const B::HierarchicalP2 = line(BasisFunctionCategory_Hierarchical, 2);
const B* const B::HierarchicalP3 = line(BasisFunctionCategory_Hierarchical, 3);
const B* const B::HierarchicalP4 = line(BasisFunctionCategory_Hierarchical, 4);
const B* const B::HierarchicalP5 = line(BasisFunctionCategory_Hierarchical, 5);
const B* const B::HierarchicalP6 = line(BasisFunctionCategory_Hierarchical, 6);
const B* const B::HierarchicalP7 = line(BasisFunctionCategory_Hierarchical, 7);

const B* const B::LegendreP0 = line(BasisFunctionCategory_Legendre, 0);
const B* const B::LegendreP1 = line(BasisFunctionCategory_Legendre, 1);
const B* const B::LegendreP2 = line(BasisFunctionCategory_Legendre, 2);
const B* const B::LegendreP3 = line(BasisFunctionCategory_Legendre, 3);
const B* const B::LegendreP4 = line(BasisFunctionCategory_Legendre, 4);
const B* const B::LegendreP5 = line(BasisFunctionCategory_Legendre, 5);
const B* const B::LegendreP6 = line(BasisFunctionCategory_Legendre, 6);
const B* const B::LegendreP7 = line(BasisFunctionCategory_Legendre, 7);

const B* const B::LagrangeP1 = line(BasisFunctionCategory_Lagrange, 1);
const B* const B::LagrangeP2 = line(BasisFunctionCategory_Lagrange, 2);
const B* const B::LagrangeP3 = line(BasisFunctionCategory_Lagrange, 3);
const B* const B::LagrangeP4 = line(BasisFunctionCategory_Lagrange, 4);
const B* const B::LagrangeP5 = line(BasisFunctionCategory_Lagrange, 5);

// Not interchangeable with LegendreP0: both have one function, attached to the interior, but they
// are separate instances reporting different categories.
const B* const B::BernsteinP0 = line(BasisFunctionCategory_Bernstein, 0);
const B* const B::BernsteinP1 = line(BasisFunctionCategory_Bernstein, 1);
const B* const B::BernsteinP2 = line(BasisFunctionCategory_Bernstein, 2);
const B* const B::BernsteinP3 = line(BasisFunctionCategory_Bernstein, 3);
const B* const B::BernsteinP4 = line(BasisFunctionCategory_Bernstein, 4);

const B* const B::RBSP1 = line(BasisFunctionCategory_RBS, 1);

void BasisFunctionLineBase::dump(int indent, std::ostream& out) const
{
  // A negative indent counts as 0, since converted to the string's unsigned length it would become
  // huge and make the constructor throw.
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionLine: order = " << order() << "  nBasis = " << nBasis() << std::endl;
}

} // namespace VARN
