// The layout of the tetrahedron and hexahedron caches: cell rules of the topology, face
// rules on each face, and the face orientation maps of orientations -1 to -nOrientation.
// Included by the units of those two caches, which bring the topology's rules and face
// maps.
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
namespace QuadratureCacheBuild
{

template<class Topology, class FaceTopology>
class VolumeLayout final : public QuadratureCacheLayout<Topology>
{
public:
  typedef QuadratureCache<Topology> Cache;
  typedef typename QuadratureCacheLayout<Topology>::Points Points;
  typedef TraceToCellRefCoord<FaceTopology, TopoD3, Topology> FaceMap;
  typedef QuadratureArea<FaceTopology> FaceRule;
  typedef QuadratureVolume<Topology> CellRule;

  int nCellRules() const override { return CellRule::nOrderIdx; }
  int nTraceRules() const override { return FaceRule::nOrderIdx; }

  void cellPoints(int orderidx, Points& x) const override
  {
    rulePoints<CellRule, 3, 3>(orderidx,
      [](const CellRule& rule, int n, Real* s) { rule.coordinates(n, s[0], s[1], s[2]); },
      [](const Real* s, Real* y) { y[0] = s[0]; y[1] = s[1]; y[2] = s[2]; }, x);
  }

  void tracePoints(int f, int orderidx, Points& x) const override
  {
    rulePoints<FaceRule, 2, 3>(orderidx, faceCoords,
      [f](const Real* s, Real* y) { FaceMap::eval(CanonicalTraceToCell(f, 1), s[0], s[1], y[0], y[1], y[2]); }, x);
  }

  void evaluate(const typename Cache::BasisBase* basis, const typename Cache::SignKey& faceSign, const Real* x,
                typename Cache::Record& record) const override
  {
    basis->evalBasis(x[0], x[1], x[2], faceSign, record.phi.data(), basis->nBasis());
    basis->evalBasisDerivative(x[0], x[1], x[2], faceSign, record.dphi[0].data(), record.dphi[1].data(),
                               record.dphi[2].data(), basis->nBasis());
  }

  // Slot s: orientation -s - 1.
  void build(int slot, int orderidx, std::vector<int>& map) const override
  {
    firstMatchMap<FaceRule, 2, 3>(orderidx, faceCoords,
      [](const Real* s, int o, Real* y) { FaceMap::eval(CanonicalTraceToCell(0, o), s[0], s[1], y[0], y[1], y[2]); },
      -slot - 1, tolerance_(), map);
  }

private:
  static void faceCoords(const FaceRule& rule, int n, Real* s) { rule.coordinates(n, s[0], s[1]); }

  LazyTolerance<FaceRule, 2, void (*)(const FaceRule&, int, Real*)> tolerance_{faceCoords};
};

} // namespace QuadratureCacheBuild
} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_VOLUME_H
