// The triangle cache: triangle cell rules, line rules on the three edges, hierarchical
// tables for all eight edge-sign combinations, and the edge orientation map.
#include "BasisFunction/Quadrature_Cache_Area.h"

#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Quadrature/QuadratureArea_Triangle.h"

namespace VARN
{

template<>
QuadratureCache<Triangle>::QuadratureCache()
{
  const FamilyRange families[4] = {{0, 7}, {1, 5}, {1, 4}, {1, 2}};
  typedef QuadratureCacheBuild::AreaLayout<Triangle> Layout;
  setUp(std::make_unique<Layout>(), families, 7, Layout::edgeSigns(), 1);
}

template class QuadratureCache<Triangle>;

} // namespace VARN
