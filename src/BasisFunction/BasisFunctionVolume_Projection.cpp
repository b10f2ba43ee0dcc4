// Hexahedron and tetrahedron basis projections and their instances for every coefficient
// type of volume fields and grids.
#include "BasisFunction/BasisFunctionVolume_Projection.h"

#include <vector>

#include "BasisFunction/BasisFunctionProjection_Tools.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// The source interpolated at the target's nodes; the orientation signs are all +1, the
// evaluation being on the reference element.
template<class Topology, class T>
void interpolateAtNodes(const BasisFunctionVolumeBase<Topology>* basisFrom, const T* dofFrom, int nDOFFrom,
                        const std::vector<double>& s, const std::vector<double>& t, const std::vector<double>& u,
                        T* dofTo, int nDOFTo)
{
  // The evaluation signature asks for face signs although, by the basis headers, no volume family
  // reads them.
  typename BasisFunctionVolumeBase<Topology>::IntNface faceSign;
  faceSign.fill(1);

  // Captures by reference, which is enough because it is used only in the call below. phi must
  // have room for nDOFFrom values, the length that evalBasis is given.
  auto evalFromAtNode = [&](int i, Real* phi) { basisFrom->evalBasis(s[i], t[i], u[i], faceSign, phi, nDOFFrom); };
  // The qualified name selects the shared routine, not this function. Node i supplies coefficient
  // i of the target, so s, t and u must hold nDOFTo entries in the target's function order.
  ProjectionTools::interpolateAtNodes(evalFromAtNode, dofFrom, nDOFFrom, dofTo, nDOFTo);
}

} // namespace

// Chooses by the pair of categories. A Lagrange target accepts sources of other families, while a
// Legendre target accepts only a Legendre source. Bernstein and RBS targets end in the last
// exception, even when source and target are the same basis. T only has to support what the
// copying and interpolation tools do with coefficients; the basis values themselves are Real.
template<class T>
void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Hex>* basisFrom, const T* dofFrom, int nDOFFrom,
                                   const BasisFunctionVolumeBase<Hex>* basisTo, T* dofTo, int nDOFTo)
{
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  // Copying works because the index triples of a lower order lead those of the higher ones. From
  // order 1 to 2, the 8 coefficients are kept and the other 19 of 27 become zero; from 2 to 1, the
  // first 8 are kept. The functions being orthonormal on the cube, that truncation is the
  // least-squares projection on the reference cell.
  if (catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre)
    ProjectionTools::copyLeading(dofFrom, basisFrom->nBasisCell(), dofTo, basisTo->nBasisCell());
  else if (ProjectionTools::copiesHierarchicalBlocks(catFrom, basisFrom->order(), catTo))
    VARN_DEVELOPER_EXCEPTION("Hierarchical Hex: order %d to %d not implemented", basisFrom->order(), basisTo->order());
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    // Lagrange function n is 1 at node n and 0 at the others, so the source value there is the
    // coefficient. From Lagrange order 1 to 2, node 8 has line indices (0, 2, 0), the point (0,
    // 1/2, 0), where only vertex functions 0 and 3 are nonzero, both 1/2; dofTo[8] is the mean of
    // dofFrom[0] and dofFrom[3].
    std::vector<double> s, t, u;
    getLagrangeNodes_Hex(basisTo->order(), s, t, u);
    // Exact when the target space contains the source function. Otherwise, as when the order
    // drops, the result agrees with the source at the nodes only and is not a least-squares fit.
    interpolateAtNodes(basisFrom, dofFrom, nDOFFrom, s, t, u, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("unknown basis function category");
}

// Differs from the hexahedron version in carrying out the hierarchical copy instead of refusing
// it.
template<class T>
void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Tet>* basisFrom, const T* dofFrom, int nDOFFrom,
                                   const BasisFunctionVolumeBase<Tet>* basisTo, T* dofTo, int nDOFTo)
{
  VARN_ASSERT(nDOFFrom == basisFrom->nBasis());
  VARN_ASSERT(nDOFTo == basisTo->nBasis());

  const BasisFunctionCategory catFrom = basisFrom->category();
  const BasisFunctionCategory catTo = basisTo->category();

  // The counts are those of the simplex: from order 1 to 3, 4 coefficients are kept and the other
  // 16 of 20 become zero.
  if (catFrom == BasisFunctionCategory_Legendre && catTo == BasisFunctionCategory_Legendre)
    ProjectionTools::copyLeading(dofFrom, basisFrom->nBasisCell(), dofTo, basisTo->nBasisCell());
  else if (ProjectionTools::copiesHierarchicalBlocks(catFrom, basisFrom->order(), catTo))
  {
    // Equal orders pass. The test stands before the copy so that a refused pair leaves dofTo
    // untouched.
    if (basisTo->order() < basisFrom->order())
      VARN_DEVELOPER_EXCEPTION("Hierarchical: order %d to %d not implemented", basisFrom->order(), basisTo->order());

    // Each edge, face and cell block of a lower order leads the same block of the higher
    // orders.
    const int nEntity[4] = {4, 6, 4, 1};
    // Counts per single vertex, edge, face and cell, in the order of nEntity; the two arrays must
    // stay aligned.
    const int countFrom[4] = {basisFrom->nBasisNode(), basisFrom->nBasisEdge(), basisFrom->nBasisFace(),
                              basisFrom->nBasisCell()};
    const int countTo[4] = {basisTo->nBasisNode(), basisTo->nBasisEdge(), basisTo->nBasisFace(),
                            basisTo->nBasisCell()};
    // Blocks are placed by entity because their starting positions depend on the counts of each
    // basis. From order 1 to 2, the four vertex coefficients keep their places, and the six edge
    // functions that raise the count from 4 to 10 have no counterpart in the source.
    ProjectionTools::copyEntityBlocks(4, nEntity, dofFrom, countFrom, dofTo, countTo, nDOFTo);
  }
  else if (catTo == BasisFunctionCategory_Lagrange)
  {
    // Same nodal argument as for the hexahedron, with the node list of the tetrahedron; the list
    // must come from the target's order, not the source's.
    std::vector<double> s, t, u;
    getLagrangeNodes_Tet(basisTo->order(), s, t, u);
    interpolateAtNodes(basisFrom, dofFrom, nDOFFrom, s, t, u, dofTo, nDOFTo);
  }
  else
    VARN_DEVELOPER_EXCEPTION("unknown basis function category");
}

// The instantiation list: the hexahedron and tetrahedron projections of each coefficient
// type (a type may hold commas).
#define VARN_INSTANTIATE_VOLUME_PROJECTIONS(...)                                           \
  template void BasisFunctionVolume_projectTo<__VA_ARGS__>(                                \
    const BasisFunctionVolumeBase<Hex>*, const __VA_ARGS__*, int,                          \
    const BasisFunctionVolumeBase<Hex>*, __VA_ARGS__*, int);                               \
  template void BasisFunctionVolume_projectTo<__VA_ARGS__>(                                \
    const BasisFunctionVolumeBase<Tet>*, const __VA_ARGS__*, int,                          \
    const BasisFunctionVolumeBase<Tet>*, __VA_ARGS__*, int);

// The template bodies are visible only in this source file, so a coefficient type absent from this
// list compiles elsewhere but fails to link.
VARN_INSTANTIATE_VOLUME_PROJECTIONS(double)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<1, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<2, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<4, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<5, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<6, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<7, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::MatrixSymS<3, double>)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<2, double> >)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<3, double> >)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<4, double> >)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<5, double> >)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<6, double> >)
VARN_INSTANTIATE_VOLUME_PROJECTIONS(DLA::VectorS<3, DLA::VectorS<7, double> >)

// Tetrahedra only.
template void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Tet>*, const DLA::MatrixSymS<4, double>*, int,
                                            const BasisFunctionVolumeBase<Tet>*, DLA::MatrixSymS<4, double>*, int);
// T is deduced from the pointer types here. A hexahedron call with either of these two types has
// no instance to link to.
template void BasisFunctionVolume_projectTo(const BasisFunctionVolumeBase<Tet>*,
                                            const DLA::VectorS<4, DLA::VectorS<5, double>>*, int,
                                            const BasisFunctionVolumeBase<Tet>*,
                                            DLA::VectorS<4, DLA::VectorS<5, double>>*, int);

} // namespace VARN
