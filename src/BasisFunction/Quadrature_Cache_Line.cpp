// The line cache: Gauss-Legendre cell rules and the two node traces, trace 0 at s = 1 and
// trace 1 at s = 0; node traces have no orientation map.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "Quadrature/QuadratureLine.h"

namespace VARN
{

template<>
QuadratureCache<Line>::QuadratureCache()
{
  using namespace QuadratureCacheBuild;

  const PointSet cell = rulePoints<QuadratureLine, 1, 1>(
    [](const QuadratureLine& rule, int n, Real* x) { x[0] = rule.coordinate(n); },
    [](const Real* x, Real* y) { y[0] = x[0]; });

  std::vector<PointSet> traces(Line::NTrace);
  for (int f = 0; f < Line::NTrace; f++)
  {
    Real s;
    TraceToCellRefCoord<Node, TopoD1, Line>::eval(CanonicalTraceToCell(f, 0), s);
    traces[f] = PointSet(1, std::vector<std::array<Real, 1>>(1, std::array<Real, 1>{{s}}));
  }

  const FamilyRange families[4] = {{0, 7}, {1, 5}, {0, 4}, {1, 1}};
  build(families, 7, {SignKey{{1, 1}}}, cell, traces,
        [](const BasisBase* basis, const SignKey&, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], record.dphi[0].data(), basis->nBasis());
        });
}

template class QuadratureCache<Line>;

} // namespace VARN
