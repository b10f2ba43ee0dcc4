// The node basis object, its factory, evaluation and dump.
#include "BasisFunction/BasisFunctionNode.h"

#include <string>

#include "tools/VARNException.h"

namespace VARN
{

// The constructor is private, so this member is the object that the factory and singleton() hand
// out.
const BasisFunctionNodeBase BasisFunctionNodeBase::instance_;
const BasisFunctionNodeBase* const BasisFunctionNodeBase::LegendreP0 = &BasisFunctionNodeBase::instance_;

const BasisFunctionNodeBase*
BasisFunctionNodeBase::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  // Assigned by each accepted category; the default case raises before it is read.
  int expected;
  switch (category)
  {
  case BasisFunctionCategory_Legendre:
  case BasisFunctionCategory_RBS:
    expected = 0;
    break;
  case BasisFunctionCategory_Lagrange:
  case BasisFunctionCategory_Bernstein:
  case BasisFunctionCategory_Hierarchical:
    expected = 1;
    break;
  default:
    VARN_DEVELOPER_EXCEPTION("unexpected basis function category = %d\n", static_cast<int>(category));
  }
  if (order != expected)
    VARN_DEVELOPER_EXCEPTION("unexpected order = %d\n", order);
  // The same object answers each accepted request, so asking for Lagrange order 1 yields a basis
  // whose order() is 0 and category() is Legendre.
  return LegendreP0;
}

void BasisFunctionNodeBase::evalBasis(Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phi[0] = 1;
}

void BasisFunctionNodeBase::dump(int indent, std::ostream& out) const
{
  // A negative indent is clamped to 0, since converted to the string's unsigned length it would
  // become huge.
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionNode: order = " << order() << "  nBasis = " << nBasis() << std::endl;
}

} // namespace VARN
