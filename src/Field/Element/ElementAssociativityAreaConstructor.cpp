// The area DOF map builders: sizing from a basis and the DOFs of one canonical edge.
#include "Field/Element/ElementAssociativityAreaConstructor.h"

namespace VARN
{

// Sizes the builder from a basis, then fills its edge DOFs one canonical edge at a time; sizing
// comes first, as it discards earlier entries and fixes the edge count that the setter checks
// against.
template<class Topology>
void
ElementAssociativityConstructor<TopoD2, Topology>::resize(const BasisType* basis)
{
  const int order = basis->order();
  BaseType::resize(order, ElementAssociativityDetail::basisCounts(basis));
}

template<class Topology>
void
ElementAssociativityConstructor<TopoD2, Topology>::setEdgeGlobalMapping(const int* edge, int nsize,
                                                                        const CanonicalTraceToCell& canonicaledge)
{
  const int trace = canonicaledge.trace;
  ElementAssociativityDetail::check(trace >= 0 && trace < Topology::NEdge, Texts::traceEdge, trace);
  // A triangle with 6 edge DOFs takes exactly 2 per edge; with no edge DOFs, nsize 0 passes and
  // nothing is written.
  ElementAssociativityDetail::check(nsize*Topology::NEdge == this->nEdge(), Texts::traceSize, nsize, this->nEdge());
  // setPart checks nothing, so both checks must precede it. With nsize 2, trace 2 fills edge
  // entries 4 and 5.
  this->setPart(Texts::Edge, trace*nsize, edge, nsize);
}

// The header declares these two instantiations extern, so another topology needs a line in both
// places.
template class ElementAssociativityConstructor<TopoD2, Triangle>;
template class ElementAssociativityConstructor<TopoD2, Quad>;

} // namespace VARN
