// The space-time DOF map shaped from a basis.
#include "Field/Element/ElementAssociativitySpacetime.h"

namespace VARN
{

ElementAssociativity<TopoD4, Pentatope>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  shape(order, ElementAssociativityDetail::basisCounts(basis));
}

} // namespace VARN
