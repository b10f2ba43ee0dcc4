// The layout of the triangle and quadrilateral caches: cell rules of the topology, line
// rules on each edge, hierarchical tables for every edge-sign combination, and the map of
// edge orientation -1. Included by the units of those two caches, which bring the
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
namespace QuadratureCacheBuild
{

template<class Topology>
class AreaLayout final : public QuadratureCacheLayout<Topology>
{
public:
  typedef QuadratureCache<Topology> Cache;
  typedef typename QuadratureCacheLayout<Topology>::Points Points;
  typedef TraceToCellRefCoord<Line, TopoD2, Topology> EdgeMap;
  typedef QuadratureArea<Topology> CellRule;

  int nCellRules() const override { return CellRule::nOrderIdx; }
  int nTraceRules() const override { return QuadratureLine::nOrderIdx; }

  void cellPoints(int orderidx, Points& x) const override
  {
    rulePoints<CellRule, 2, 2>(orderidx, [](const CellRule& rule, int n, Real* s) { rule.coordinates(n, s[0], s[1]); },
                               [](const Real* s, Real* y) { y[0] = s[0]; y[1] = s[1]; }, x);
  }

  void tracePoints(int f, int orderidx, Points& x) const override
  {
    rulePoints<QuadratureLine, 1, 2>(orderidx, lineCoords,
      [f](const Real* s, Real* y) { EdgeMap::eval(CanonicalTraceToCell(f, 1), s[0], y[0], y[1]); }, x);
  }

  void evaluate(const typename Cache::BasisBase* basis, const typename Cache::SignKey& edgeSign, const Real* x,
                typename Cache::Record& record) const override
  {
    basis->evalBasis(x[0], x[1], edgeSign, record.phi.data(), basis->nBasis());
    basis->evalBasisDerivative(x[0], x[1], edgeSign, record.dphi[0].data(), record.dphi[1].data(), basis->nBasis());
  }

  // Slot 0: orientation -1.
  void build(int slot, int orderidx, std::vector<int>& map) const override
  {
    firstMatchMap<QuadratureLine, 1, 2>(orderidx, lineCoords,
      [](const Real* s, int orientation, Real* y)
      { EdgeMap::eval(CanonicalTraceToCell(0, orientation), s[0], y[0], y[1]); },
      -slot - 1, tolerance_(), map);
  }

  // Edge 0's sign varies slowest, +1 before -1.
  static std::vector<typename Cache::SignKey> edgeSigns()
  {
    const int nEdge = Topology::NEdge;
    std::vector<typename Cache::SignKey> signs;
    for (int m = 0; m < (1 << nEdge); m++)
    {
      typename Cache::SignKey key;
      for (int e = 0; e < nEdge; e++)
        key[e] = ((m >> (nEdge - 1 - e)) & 1) ? -1 : 1;
      signs.push_back(key);
    }
    return signs;
  }

private:
  static void lineCoords(const QuadratureLine& rule, int n, Real* s) { s[0] = rule.coordinate(n); }

  LazyTolerance<QuadratureLine, 1, void (*)(const QuadratureLine&, int, Real*)> tolerance_{lineCoords};
};

} // namespace QuadratureCacheBuild
} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_AREA_H
