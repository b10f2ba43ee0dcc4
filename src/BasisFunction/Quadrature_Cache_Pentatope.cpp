// The pentatope cache: pentatope cell rules, tetrahedron rules on the five faces, the
// Lagrange tables of orders 1 to 4, and the face orientation maps of orientations -1 to
// -12, matched by nearest point since the face rules hold points closer than the
// matching tolerance.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

namespace VARN
{

template<>
QuadratureCache<Pentatope>::QuadratureCache()
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> FaceMap;
  typedef QuadratureVolume<Tet> FaceRule;

  const auto faceCoords = [](const FaceRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1], x[2]); };

  const PointSet cell = rulePoints<QuadratureSpacetime<Pentatope>, 4, 4>(
    [](const QuadratureSpacetime<Pentatope>& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1], x[2], x[3]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; y[2] = x[2]; y[3] = x[3]; });

  std::vector<PointSet> traces(Pentatope::NTrace);
  for (int f = 0; f < Pentatope::NTrace; f++)
    traces[f] = rulePoints<FaceRule, 3, 4>(faceCoords,
      [f](const Real* x, Real* y)
      { FaceMap::eval(CanonicalTraceToCell(f, 1), x[0], x[1], x[2], y[0], y[1], y[2], y[3]); });

  const FamilyRange families[4] = {{1, 0}, {1, 4}, {1, 0}, {1, 0}};
  build(families, -1, {SignKey{{1, 1, 1, 1, 1}}}, cell, traces,
        [](const BasisBase* basis, const SignKey& faceSign, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], x[1], x[2], x[3], faceSign, record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], x[1], x[2], x[3], faceSign, record.dphi[0].data(),
                                     record.dphi[1].data(), record.dphi[2].data(), record.dphi[3].data(),
                                     basis->nBasis());
        });

  const Real tol = matchTolerance<FaceRule, 3>(faceCoords);
  orientationMap.resize(12);
  for (int orientation = -12; orientation <= -1; orientation++)
    orientationMap[QuadCacheSpacetimeTraceOrientIdx(orientation)] = nearestMatchSlot<FaceRule, 3, 4>(faceCoords,
      [](const Real* x, int o, Real* y)
      { FaceMap::eval(CanonicalTraceToCell(0, o), x[0], x[1], x[2], y[0], y[1], y[2], y[3]); },
      orientation, tol);
}

template class QuadratureCache<Pentatope>;

} // namespace VARN
