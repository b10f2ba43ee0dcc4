// The construction of the tetrahedron and hexahedron caches: cell rules of the topology,
// face rules on each face, hierarchical tables for face signs all +1, and the face
// orientation maps of orientations -1 to -nOrientation. Included by the units of those
// two caches, which bring the topology's rules and face maps.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_VOLUME_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_VOLUME_H

#include "BasisFunction/Quadrature_Cache_impl.h"

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/TraceToCellRefCoord.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadratureArea.h"
#include "Quadrature/QuadratureVolume.h"

namespace VARN
{

template<class Topology>
template<class FaceTopology>
void
QuadratureCache<Topology>::buildVolume(const FamilyRange (&families)[4], int highestHierarchical,
                                       int nOrientation)
{
  using namespace QuadratureCacheBuild;
  typedef TraceToCellRefCoord<FaceTopology, TopoD3, Topology> FaceMap;
  typedef QuadratureArea<FaceTopology> FaceRule;
  typedef QuadratureVolume<Topology> CellRule;

  const auto faceCoords = [](const FaceRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1]); };

  const PointSet cell = rulePoints<CellRule, 3, 3>(
    [](const CellRule& rule, int n, Real* x) { rule.coordinates(n, x[0], x[1], x[2]); },
    [](const Real* x, Real* y) { y[0] = x[0]; y[1] = x[1]; y[2] = x[2]; });

  std::vector<PointSet> traces(Topology::NTrace);
  for (int f = 0; f < Topology::NTrace; f++)
    traces[f] = rulePoints<FaceRule, 2, 3>(faceCoords,
      [f](const Real* x, Real* y) { FaceMap::eval(CanonicalTraceToCell(f, 1), x[0], x[1], y[0], y[1], y[2]); });

  SignKey plus;
  plus.fill(1);
  build(families, highestHierarchical, {plus}, cell, traces,
        [](const BasisBase* basis, const SignKey& faceSign, const Real* x, Record& record)
        {
          basis->evalBasis(x[0], x[1], x[2], faceSign, record.phi.data(), basis->nBasis());
          basis->evalBasisDerivative(x[0], x[1], x[2], faceSign, record.dphi[0].data(), record.dphi[1].data(),
                                     record.dphi[2].data(), basis->nBasis());
        });

  const Real tol = matchTolerance<FaceRule, 2>(faceCoords);
  orientationMap.resize(nOrientation);
  for (int orientation = -nOrientation; orientation <= -1; orientation++)
    orientationMap[QuadCacheVolumeTraceOrientIdx(orientation)] = firstMatchSlot<FaceRule, 2, 3>(faceCoords,
      [](const Real* x, int o, Real* y) { FaceMap::eval(CanonicalTraceToCell(0, o), x[0], x[1], y[0], y[1], y[2]); },
      orientation, tol);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_VOLUME_H
