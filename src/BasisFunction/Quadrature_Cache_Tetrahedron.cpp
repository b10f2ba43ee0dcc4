// The tetrahedron cache: tetrahedron cell rules, triangle rules on the four faces, the
// hierarchical tables for face signs all +1, and the face orientation maps of
// orientations -1 to -3.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

namespace VARN
{

template<>
QuadratureCache<Tet>::QuadratureCache()
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceMap;
  typedef QuadratureArea<Triangle> FaceRule;

  const auto faceCoords = [](const FaceRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1]); };

  const PointSet cell = rulePoints<QuadratureVolume<Tet>, 3, 3>(
    [](const QuadratureVolume<Tet>& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1], x[2]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; y[2] = x[2]; });

  std::vector<PointSet> traces(Tet::NTrace);
  for (int f = 0; f < Tet::NTrace; f++)
    traces[f] = rulePoints<FaceRule, 2, 3>(faceCoords,
      [f](const Real* x, Real* y) { FaceMap::eval(CanonicalTraceToCell(f, 1), x[0], x[1], y[0], y[1], y[2]); });

  const FamilyRange families[4] = {{0, 4}, {1, 4}, {1, 4}, {0, 0}};
  build(families, 2, {SignKey{{1, 1, 1, 1}}}, cell, traces,
        [](const BasisBase* basis, const SignKey& faceSign, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], x[1], x[2], faceSign, record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], x[1], x[2], faceSign, record.dphi[0].data(), record.dphi[1].data(),
                                     record.dphi[2].data(), basis->nBasis());
        });

  const Real tol = matchTolerance<FaceRule, 2>(faceCoords);
  orientationMap.resize(3);
  for (int orientation = -3; orientation <= -1; orientation++)
    orientationMap[QuadCacheVolumeTraceOrientIdx(orientation)] = firstMatchSlot<FaceRule, 2, 3>(faceCoords,
      [](const Real* x, int o, Real* y) { FaceMap::eval(CanonicalTraceToCell(0, o), x[0], x[1], y[0], y[1], y[2]); },
      orientation, tol);
}

template class QuadratureCache<Tet>;

} // namespace VARN
