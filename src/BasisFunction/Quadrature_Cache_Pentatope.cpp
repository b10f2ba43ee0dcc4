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

namespace
{

class PentatopeLayout final : public QuadratureCacheLayout<Pentatope>
{
public:
  typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> FaceMap;
  typedef QuadratureVolume<Tet> FaceRule;
  typedef QuadratureSpacetime<Pentatope> CellRule;

  int nCellRules() const override { return CellRule::nOrderIdx; }
  int nTraceRules() const override { return FaceRule::nOrderIdx; }

  void cellPoints(int orderidx, Points& x) const override
  {
    QuadratureCacheBuild::rulePoints<CellRule, 4, 4>(orderidx,
      [](const CellRule& rule, int n, Real* s) { rule.coordinates(n, s[0], s[1], s[2], s[3]); },
      [](const Real* s, Real* y) { y[0] = s[0]; y[1] = s[1]; y[2] = s[2]; y[3] = s[3]; }, x);
  }

  void tracePoints(int f, int orderidx, Points& x) const override
  {
    // Orientation 1 puts the face points at their canonical places on face f; points seen under a
    // negative orientation reach these records through the orientation map.
    QuadratureCacheBuild::rulePoints<FaceRule, 3, 4>(orderidx, faceCoords,
      [f](const Real* s, Real* y)
      { FaceMap::eval(CanonicalTraceToCell(f, 1), s[0], s[1], s[2], y[0], y[1], y[2], y[3]); }, x);
  }

  void evaluate(const BasisFunctionSpacetimeBase<Pentatope>* basis, const Cache::SignKey& faceSign, const Real* x,
                Cache::Record& record) const override
  {
    // The arrays are written through raw pointers, so they must already hold nBasis() entries;
    // BasisSource::build resizes them before each call.
    basis->evalBasis(x[0], x[1], x[2], x[3], faceSign, record.phi.data(), basis->nBasis());
    basis->evalBasisDerivative(x[0], x[1], x[2], x[3], faceSign, record.dphi[0].data(), record.dphi[1].data(),
                               record.dphi[2].data(), record.dphi[3].data(), basis->nBasis());
  }

  // Slot s: orientation -s - 1.
  void build(int slot, int orderidx, std::vector<int>& map) const override
  {
    // Only face 0 is placed, as the map has no face index. Slot 11 compares orientation -12 with
    // +1 in the four cell coordinates.
    QuadratureCacheBuild::nearestMatchMap<FaceRule, 3, 4>(orderidx, faceCoords,
      [](const Real* s, int o, Real* y)
      { FaceMap::eval(CanonicalTraceToCell(0, o), s[0], s[1], s[2], y[0], y[1], y[2], y[3]); },
      -slot - 1, tolerance_(), map);
  }

private:
  static void faceCoords(const FaceRule& rule, int n, Real* s) { rule.coordinates(n, s[0], s[1], s[2]); }

  // One tolerance serves every face rule: a tenth of the smallest point gap in the rule of the
  // highest order index, computed once even when several threads build maps.
  QuadratureCacheBuild::LazyTolerance<FaceRule, 3, void (*)(const FaceRule&, int, Real*)> tolerance_{faceCoords};
};

} // namespace

template<>
QuadratureCache<Pentatope>::QuadratureCache()
{
  // A range of {1, 0} is empty, so setUp gives that family no tables; {1, 4} sizes the Lagrange
  // vectors to five, with entry 0 left empty.
  const FamilyRange families[4] = {{1, 0}, {1, 4}, {1, 0}, {1, 0}};
  // With -1 the hierarchical vectors get size 0 and the order loop never runs, so no sign
  // combinations are needed. The 12 slots match the range of QuadCacheSpacetimeTraceOrientIdx.
  setUp(std::make_unique<PentatopeLayout>(), families, -1, {}, 12);
}

template class QuadratureCache<Pentatope>;

} // namespace VARN
