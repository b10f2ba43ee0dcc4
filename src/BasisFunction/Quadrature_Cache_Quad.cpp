// The quadrilateral cache: quadrilateral cell rules, line rules on the four edges, hierarchical
// tables for all sixteen edge-sign combinations, and the edge orientation map.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureLine.h"

namespace VARN
{

template<>
QuadratureCache<Quad>::QuadratureCache()
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<Line, TopoD2, Quad> EdgeMap;

  const auto lineCoords = [](const QuadratureLine& rule, int n, Real* x) { x[0] = rule.coordinate(n); };

  const PointSet cell = rulePoints<QuadratureArea<Quad>, 2, 2>(
    [](const QuadratureArea<Quad>& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; });

  std::vector<PointSet> traces(Quad::NTrace);
  for (int f = 0; f < Quad::NTrace; f++)
    traces[f] = rulePoints<QuadratureLine, 1, 2>(lineCoords,
      [f](const Real* x, Real* y) { EdgeMap::eval(CanonicalTraceToCell(f, 1), x[0], y[0], y[1]); });

  std::vector<SignKey> signs;
  for (int e0 : {1, -1})
    for (int e1 : {1, -1})
      for (int e2 : {1, -1})
        for (int e3 : {1, -1})
          signs.push_back(SignKey{{e0, e1, e2, e3}});

  const FamilyRange families[4] = {{0, 4}, {1, 4}, {1, 1}, {1, 1}};
  build(families, 1, signs, cell, traces,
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

template class QuadratureCache<Quad>;

} // namespace VARN
