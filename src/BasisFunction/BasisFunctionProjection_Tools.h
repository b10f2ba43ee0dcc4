// Steps shared by the basis projections of every topology: the copy of the leading
// coefficients of a nested family, the pairs copied entity block by entity block and that
// copy, and the interpolation of the source at the target's nodes. Included by the projection sources
// only; the checks and refusals stay with each projection.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONPROJECTION_TOOLS_H
#define VARN_BASISFUNCTION_BASISFUNCTIONPROJECTION_TOOLS_H

#include <algorithm>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "tools/Real.h"

namespace VARN
{
namespace ProjectionTools
{

// The leading min(nFrom, nTo) coefficients, then zeros up to nTo.
template<class T>
void copyLeading(const T* dofFrom, int nFrom, T* dofTo, int nTo)
{
  const int n = std::min(nFrom, nTo);
  for (int k = 0; k < n; k++)
    dofTo[k] = dofFrom[k];
  for (int k = n; k < nTo; k++)
    dofTo[k] = 0;
}

// Whether a pair of families is projected entity block by entity block: hierarchical
// targets take hierarchical sources, and Lagrange ones of order 1, whose functions are the
// hierarchical vertex functions.
inline bool copiesHierarchicalBlocks(BasisFunctionCategory catFrom, int orderFrom, BasisFunctionCategory catTo)
{
  return catTo == BasisFunctionCategory_Hierarchical &&
         (catFrom == BasisFunctionCategory_Hierarchical ||
          (catFrom == BasisFunctionCategory_Lagrange && orderFrom == 1));
}

// Zeroes all nDOFTo target coefficients, then puts each entity's block of the source at
// the start of the same entity's block of the target. Coefficients are stored kind by kind
// (vertices first, the interior last), entity by entity within a kind; kind k has
// nEntity[k] entities holding countFrom[k] and countTo[k] coefficients in all.
template<class T>
void copyEntityBlocks(int nKind, const int* nEntity, const T* dofFrom, const int* countFrom,
                      T* dofTo, const int* countTo, int nDOFTo)
{
  for (int k = 0; k < nDOFTo; k++)
    dofTo[k] = 0;

  int startFrom = 0, startTo = 0;
  for (int kind = 0; kind < nKind; kind++)
  {
    const int blockFrom = countFrom[kind]/nEntity[kind], blockTo = countTo[kind]/nEntity[kind];
    for (int e = 0; e < nEntity[kind]; e++)
      for (int k = 0; k < blockFrom; k++)
        dofTo[startTo + e*blockTo + k] = dofFrom[startFrom + e*blockFrom + k];
    startFrom += countFrom[kind];
    startTo += countTo[kind];
  }
}

// dofTo[i] = sum over j of phi_j(node i) dofFrom[j], from zero in ascending j, where
// evalFromAtNode(i, phi) writes the nDOFFrom source functions at target node i.
template<class T, class EvalAtNode>
void interpolateAtNodes(EvalAtNode evalFromAtNode, const T* dofFrom, int nDOFFrom, T* dofTo, int nDOFTo)
{
  std::vector<Real> phi(nDOFFrom, 0.0);
  for (int i = 0; i < nDOFTo; i++)
  {
    evalFromAtNode(i, phi.data());
    dofTo[i] = 0;
    for (int j = 0; j < nDOFFrom; j++)
      dofTo[i] += phi[j]*dofFrom[j];
  }
}

} // namespace ProjectionTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONPROJECTION_TOOLS_H
