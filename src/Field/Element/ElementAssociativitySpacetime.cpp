// The space-time DOF map shaped from a basis.
#include "Field/Element/ElementAssociativitySpacetime.h"

namespace VARN
{

ElementAssociativity<TopoD4, Pentatope>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  const int nNode = basis->nBasisNode();
  const int nEdge = basis->nBasisEdge();
  const int nArea = basis->nBasisArea();
  const int nFace = basis->nBasisFace();
  const int nCell = basis->nBasisCell();
  shape(order, {nNode, nEdge, nArea, nFace, nCell});
}

} // namespace VARN
