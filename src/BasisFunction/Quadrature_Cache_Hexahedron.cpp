// The hexahedron cache: hexahedron cell rules, quadrilateral rules on the six faces, the
// hierarchical tables for face signs all +1, and the face orientation maps of
// orientations -1 to -4.
#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"

namespace VARN
{

template<>
QuadratureCache<Hex>::QuadratureCache()
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<Quad, TopoD3, Hex> FaceMap;
  typedef QuadratureArea<Quad> FaceRule;

  const auto faceCoords = [](const FaceRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1]); };

  const PointSet cell = rulePoints<QuadratureVolume<Hex>, 3, 3>(
    [](const QuadratureVolume<Hex>& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1], x[2]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; y[2] = x[2]; });

  std::vector<PointSet> traces(Hex::NTrace);
  for (int f = 0; f < Hex::NTrace; f++)
    traces[f] = rulePoints<FaceRule, 2, 3>(faceCoords,
      [f](const Real* x, Real* y) { FaceMap::eval(CanonicalTraceToCell(f, 1), x[0], x[1], y[0], y[1], y[2]); });

  // The Bernstein tables are kept under the requested orders 1 to 4.
  const FamilyRange families[4] = {{0, 3}, {1, 4}, {1, 4}, {0, 0}};
  build(families, 1, {SignKey{{1, 1, 1, 1, 1, 1}}}, cell, traces,
        [](const BasisBase* basis, const SignKey& faceSign, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], x[1], x[2], faceSign, record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], x[1], x[2], faceSign, record.dphi[0].data(), record.dphi[1].data(),
                                     record.dphi[2].data(), basis->nBasis());
        });

  const Real tol = matchTolerance<FaceRule, 2>(faceCoords);
  orientationMap.resize(4);
  for (int orientation = -4; orientation <= -1; orientation++)
    orientationMap[QuadCacheVolumeTraceOrientIdx(orientation)] = firstMatchSlot<FaceRule, 2, 3>(faceCoords,
      [](const Real* x, int o, Real* y) { FaceMap::eval(CanonicalTraceToCell(0, o), x[0], x[1], y[0], y[1], y[2]); },
      orientation, tol);
}

template class QuadratureCache<Hex>;

} // namespace VARN
