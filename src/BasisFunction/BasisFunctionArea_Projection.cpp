// Quadrilateral and triangle basis projections and their instances for every coefficient
// type of area fields and grids.
#include "BasisFunction/BasisFunctionArea_Projection.h"

#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionProjection_Tools.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "tools/VARNException.h"

namespace VARN
{

// Converts quadrilateral coefficients from one basis to another on the same element. Legendre to
// Legendre copies coefficients, any source to Lagrange interpolates at the target nodes, and other
// pairs raise an exception.
template<class T>
void BasisFunctionArea_projectTo(const BasisFunctionAreaBase<Quad>* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionAreaBase<Quad>* basisTo, T* dofTo, int nDOFTo)
{
  // The counts must equal the basis sizes exactly, as the copies and evaluations below take their
  // lengths from them or from the bases.
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  if (catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre)
  {
    const int orderTo = basisTo->order();
    const int orderFrom = basisFrom->order();
    // Only an equal or higher target order is accepted, since a lower one would have to drop
    // coefficients.
    if (orderTo < orderFrom)
      VARN_DEVELOPER_EXCEPTION("BasisFunctionArea_projectTo<T> - Legendre: order %d to %d not implemented.",
                               orderFrom, orderTo);

    // Legendre functions are all cell functions, so the cell count is the whole basis. From order
    // 1 to order 2 that is 4 source coefficients and 9 target places.
    ProjectionTools::copyLeading(dofFrom, basisFrom->nBasisCell(), dofTo, basisTo->nBasisCell());
  }
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    std::vector<double> s, t;
    // The nodes come in function order, so node i belongs to dofTo[i]. A Lagrange coefficient is
    // the value at its node, which is why evaluating the source there is enough.
    getLagrangeNodes_Quad(basisTo->order(), s, t);

    // No quadrilateral basis reads the edge signs.
    const Int4 edgeSign = {{1, 1, 1, 1}};
    // Fills phi with the nDOFFrom source functions at target node i. The lambda holds references
    // to local variables and must not outlive this call.
    auto evalFromAtNode = [&](int i, Real* phi) { basisFrom->evalBasis(s[i], t[i], edgeSign, phi, nDOFFrom); };
    ProjectionTools::interpolateAtNodes(evalFromAtNode, dofFrom, nDOFFrom, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("BasisFunctionArea_projectTo<T> - Unknown basis function category.");
}

// The triangle version adds a block copy for hierarchical targets. The branch order matters: a
// pair accepted by copiesHierarchicalBlocks does not reach the Lagrange interpolation. Unlike the
// quadrilateral version, the Legendre branch makes no test of the orders here.
template<class T>
void BasisFunctionArea_projectTo(const BasisFunctionAreaBase<Triangle>* basisFrom, const T* dofFrom, int nDOFFrom,
                                 const BasisFunctionAreaBase<Triangle>* basisTo, T* dofTo, int nDOFTo)
{
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  if (catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre)
  {
    // Every triangle Legendre function is a cell function, and each order leads the
    // higher ones.
    ProjectionTools::copyLeading(dofFrom, basisFrom->nBasisCell(), dofTo, basisTo->nBasisCell());
  }
  else if (ProjectionTools::copiesHierarchicalBlocks(catFrom, basisFrom->order(), catTo))
  {
    const int orderFrom = basisFrom->order();
    const int orderTo = basisTo->order();
    // The block copy only keeps or raises the order, because the blocks of a lower target have no
    // room for the source coefficients.
    if (orderTo < orderFrom)
      VARN_DEVELOPER_EXCEPTION("BasisFunctionArea_projectTo<T> - Hierarchical: order %d to %d not implemented",
                               orderFrom, orderTo);

    // Each edge block and the cell block of a lower order lead the same blocks of the
    // higher orders; edge coefficients keep their signs, the element being the same.
    const int nEntity[3] = {3, 3, 1};
    // These are totals over the vertices, edges and cell, and nEntity divides them into blocks.
    // Hierarchical order 2 has {3, 3, 0} and order 3 has {3, 6, 1}, so an edge block grows from 1
    // to 2 coefficients.
    const int countFrom[3] = {basisFrom->nBasisNode(), basisFrom->nBasisEdge(), basisFrom->nBasisCell()};
    const int countTo[3] = {basisTo->nBasisNode(), basisTo->nBasisEdge(), basisTo->nBasisCell()};
    // A plain leading copy would be wrong here, since the edge blocks move apart. From order 2 to
    // 3 the edge coefficients at 3, 4 and 5 belong at 3, 5 and 7.
    ProjectionTools::copyEntityBlocks(3, nEntity, dofFrom, countFrom, dofTo, countTo, nDOFTo);
  }
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    // The odd-degree edge modes of hierarchical orders 3 and up change sign with the
    // orientation of their edge, which the element holds and this call does not.
    if (catFrom == BasisFunctionCategory_Hierarchical && basisFrom->order() >= 3)
      VARN_DEVELOPER_EXCEPTION("BasisFunctionArea_projectTo<T> - Hierarchical: order %d to Lagrange needs "
                               "the element's edge signs", basisFrom->order());

    std::vector<double> s, t;
    // Hierarchical sources of order 1 and 2 can still arrive here, along with the other families
    // that were not copied above.
    getLagrangeNodes_Triangle(basisTo->order(), s, t);

    // Positive signs stand in for the element's real ones. This is sound only because the
    // hierarchical orders whose edge modes change sign have been turned away above.
    const Int3 edgeSign = {{1, 1, 1}};
    auto evalFromAtNode = [&](int i, Real* phi) { basisFrom->evalBasis(s[i], t[i], edgeSign, phi, nDOFFrom); };
    // One node is evaluated per target coefficient, so nDOFTo must agree with the number of nodes
    // just obtained.
    ProjectionTools::interpolateAtNodes(evalFromAtNode, dofFrom, nDOFFrom, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("BasisFunctionArea_projectTo<T> - Unknown basis function category.");
}

// The instantiation list: the quadrilateral and triangle projections of each coefficient
// type (a type may hold commas).
#define VARN_INSTANTIATE_AREA_PROJECTIONS(...)                                             \
  template void BasisFunctionArea_projectTo<__VA_ARGS__>(                                  \
    const BasisFunctionAreaBase<Quad>*, const __VA_ARGS__*, int,                           \
    const BasisFunctionAreaBase<Quad>*, __VA_ARGS__*, int);                                \
  template void BasisFunctionArea_projectTo<__VA_ARGS__>(                                  \
    const BasisFunctionAreaBase<Triangle>*, const __VA_ARGS__*, int,                       \
    const BasisFunctionAreaBase<Triangle>*, __VA_ARGS__*, int);

// The template bodies are in this source file, so other units can link only to the types
// instantiated here. A new coefficient type needs its own row, which creates both the
// quadrilateral and the triangle version. Nested types such as a vector of vectors need a row of
// their own, even if the inner type is already listed.
VARN_INSTANTIATE_AREA_PROJECTIONS(double)
VARN_INSTANTIATE_AREA_PROJECTIONS(SurrealS<1>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<1, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<4, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<5, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<6, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<7, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::MatrixSymS<2, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::MatrixSymS<3, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::MatrixS<3, 3, double>)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::MatrixS<3, 3, SurrealS<1> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, DLA::VectorS<1, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<2, DLA::VectorS<5, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<5, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<6, double> >)
VARN_INSTANTIATE_AREA_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<7, double> >)

} // namespace VARN
