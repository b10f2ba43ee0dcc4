// Pentatope basis projection and its instances for every coefficient type of space-time
// fields and grids.
#include "BasisFunction/BasisFunctionSpacetime_Projection.h"

#include <vector>

#include "BasisFunction/BasisFunctionProjection_Tools.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/VARNException.h"

namespace VARN
{

// Chooses a transfer route from the two basis categories and leaves the writing of dofTo to
// ProjectionTools. The two copying routes are tested first and evaluate no basis; they work from
// function counts alone. The Lagrange route is the general one: it needs only evalBasis from the
// source and only the order of the target. A pair that fits no route is refused.
template<class T>
void BasisFunctionSpacetime_projectTo(const BasisFunctionSpacetimeBase<Pentatope>* basisFrom, const T* dofFrom,
                                      int nDOFFrom, const BasisFunctionSpacetimeBase<Pentatope>* basisTo,
                                      T* dofTo, int nDOFTo)
{
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  // Only interior counts are passed, so this route relies on a Legendre basis attaching all its
  // functions to the interior.
  if (catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre)
    ProjectionTools::copyLeading(dofFrom, basisFrom->nBasisCell(), dofTo, basisTo->nBasisCell());
  else if (ProjectionTools::copiesHierarchicalBlocks(catFrom, basisFrom->order(), catTo))
  {
    // Equal orders pass; a lower target order is refused before the copy starts.
    if (basisTo->order() < basisFrom->order())
      VARN_DEVELOPER_EXCEPTION("Hierarchical: order %d to %d not implemented", basisFrom->order(), basisTo->order());

    // Kinds in storage order, with their entity counts: vertices, edges, triangular
    // areas, tetrahedral faces, the interior.
    const int nEntity[5] = {5, 10, 10, 5, 1};
    // These are totals per kind, not per entity, which is why nEntity goes along: at order 3 the
    // formulas give 20 edge functions, two on each of the 10 edges.
    const int countFrom[5] = {basisFrom->nBasisNode(), basisFrom->nBasisEdge(), basisFrom->nBasisArea(),
                              basisFrom->nBasisFace(), basisFrom->nBasisCell()};
    const int countTo[5] = {basisTo->nBasisNode(), basisTo->nBasisEdge(), basisTo->nBasisArea(),
                            basisTo->nBasisFace(), basisTo->nBasisCell()};
    ProjectionTools::copyEntityBlocks(5, nEntity, dofFrom, countFrom, dofTo, countTo, nDOFTo);
  }
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    std::vector<double> s, t, u, v;
    // Raises for a target order outside 1 to 4, before dofTo is touched; the source order is not
    // limited here.
    getLagrangeNodes_Pentatope(basisTo->order(), s, t, u, v);

    // The function receives no element signs, so a basis that did depend on them could not be
    // projected correctly with these constants.
    const Int5 faceSign = {{1, 1, 1, 1, 1}};
    // Target function i is 1 at node i and 0 at the other nodes, so the source field's value there
    // is coefficient i. From order 1 to 2, node 5 is (0.5, 0.5, 0, 0), where source functions 1
    // and 2 are both 0.5, so dofTo[5] is the mean of dofFrom[1] and dofFrom[2].
    auto evalFromAtNode = [&](int i, Real* phi)
    { basisFrom->evalBasis(s[i], t[i], u[i], v[i], faceSign, phi, nDOFFrom); };
    ProjectionTools::interpolateAtNodes(evalFromAtNode, dofFrom, nDOFFrom, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("unknown basis function category");
}

// The instantiation list: the projection of each coefficient type (a type may hold
// commas).
#define VARN_INSTANTIATE_SPACETIME_PROJECTION(...)                                         \
  template void BasisFunctionSpacetime_projectTo<__VA_ARGS__>(                             \
    const BasisFunctionSpacetimeBase<Pentatope>*, const __VA_ARGS__*, int,                 \
    const BasisFunctionSpacetimeBase<Pentatope>*, __VA_ARGS__*, int);

// The template body is only in this unit, so a coefficient type absent from this list compiles
// against the header but fails to link.
VARN_INSTANTIATE_SPACETIME_PROJECTION(double)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<1, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<2, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<4, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<5, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<6, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<7, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::MatrixSymS<3, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::MatrixSymS<4, double>)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<5, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<6, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<3, DLA::VectorS<7, double> >)
VARN_INSTANTIATE_SPACETIME_PROJECTION(DLA::VectorS<4, DLA::VectorS<5, double> >)

} // namespace VARN
