// The construction of the triangle and quadrilateral caches: cell rules of the topology,
// line rules on each edge, hierarchical tables for every edge-sign combination, and the
// map of edge orientation -1. Included by the units of those two caches, which bring the
// topology's rules and edge maps.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_AREA_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_AREA_H

#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/TraceToCellRefCoord.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadratureArea.h"
#include "Quadrature/QuadratureLine.h"

namespace VARN
{

template<class Topology>
void
QuadratureCache<Topology>::buildArea(const FamilyRange (&families)[4], int highestHierarchical)
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<Line, TopoD2, Topology> EdgeMap;
  typedef QuadratureArea<Topology> CellRule;

  const auto lineCoords = [](const QuadratureLine& rule, int n, Real* x) { x[0] = rule.coordinate(n); };

  const PointSet cell = rulePoints<CellRule, 2, 2>(
    [](const CellRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; });

  std::vector<PointSet> traces(Topology::NTrace);
  for (int f = 0; f < Topology::NTrace; f++)
    traces[f] = rulePoints<QuadratureLine, 1, 2>(lineCoords,
      [f](const Real* x, Real* y) { EdgeMap::eval(CanonicalTraceToCell(f, 1), x[0], y[0], y[1]); });

  // Edge 0's sign varies slowest, +1 before -1.
  const int nEdge = Topology::NEdge;
  std::vector<SignKey> signs;
  for (int m = 0; m < (1 << nEdge); m++)
  {
    SignKey key;
    for (int e = 0; e < nEdge; e++)
      key[e] = ((m >> (nEdge - 1 - e)) & 1) ? -1 : 1;
    signs.push_back(key);
  }

  build(families, highestHierarchical, signs, cell, traces,
        [](const BasisBase* basis, const SignKey& edgeSign, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], x[1], edgeSign, record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], x[1], edgeSign, record.dphi[0].data(), record.dphi[1].data(),
                                     basis->nBasis());
        });

  const Real tol = matchTolerance<QuadratureLine, 1>(lineCoords);
  orientationMap.push_back(firstMatchSlot<QuadratureLine, 1, 2>(lineCoords,
    [](const Real* x, int orientation, Real* y)
    { EdgeMap::eval(CanonicalTraceToCell(0, orientation), x[0], y[0], y[1]); },
    -1, tol));
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_AREA_H
