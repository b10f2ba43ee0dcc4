// The quadrilateral cache: quadrilateral cell rules, line rules on the four edges, hierarchical
// tables for all sixteen edge-sign combinations, and the edge orientation map.
#include "BasisFunction/Quadrature_Cache_Area.h"

#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "Quadrature/QuadratureArea_Quad.h"

namespace VARN
{

template<>
QuadratureCache<Quad>::QuadratureCache()
{
  const FamilyRange families[4] = {{0, 4}, {1, 4}, {1, 1}, {1, 1}};
  typedef QuadratureCacheBuild::AreaLayout<Quad> Layout;
  setUp(std::make_unique<Layout>(), families, 1, Layout::edgeSigns(), 1);
}

template class QuadratureCache<Quad>;

} // namespace VARN
