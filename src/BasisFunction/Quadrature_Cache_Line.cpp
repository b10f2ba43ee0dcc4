// The line cache: Gauss-Legendre cell rules and the two node traces, trace 0 at s = 1 and
// trace 1 at s = 0; node traces have no orientation map.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "Quadrature/QuadratureLine.h"

namespace VARN
{

namespace
{

class LineLayout final : public QuadratureCacheLayout<Line>
{
public:
  int nCellRules() const override { return QuadratureLine::nOrderIdx; }
  // A node trace has a single point.
  int nTraceRules() const override { return 1; }

  void cellPoints(int orderidx, Points& x) const override
  {
    QuadratureCacheBuild::rulePoints<QuadratureLine, 1, 1>(orderidx,
      [](const QuadratureLine& rule, int n, Real* s) { s[0] = rule.coordinate(n); },
      [](const Real* s, Real* y) { y[0] = s[0]; }, x);
  }

  void tracePoints(int f, int, Points& x) const override
  {
    Real s;
    TraceToCellRefCoord<Node, TopoD1, Line>::eval(CanonicalTraceToCell(f, 0), s);
    x.assign(1, std::array<Real, 1>{{s}});
  }

  void evaluate(const BasisFunctionLineBase* basis, const Cache::SignKey&, const Real* x, Cache::Record& record) const override
  {
    basis->evalBasis(x[0], record.phi.data(), basis->nBasis());
    basis->evalBasisDerivative(x[0], record.dphi[0].data(), basis->nBasis());
  }

  void build(int, int, std::vector<int>&) const override {}
};

} // namespace

template<>
QuadratureCache<Line>::QuadratureCache()
{
  const FamilyRange families[4] = {{0, 7}, {1, 5}, {0, 4}, {1, 1}};
  setUp(std::make_unique<LineLayout>(), families, 7, {SignKey{{1, 1}}}, 0);
}

template class QuadratureCache<Line>;

} // namespace VARN
