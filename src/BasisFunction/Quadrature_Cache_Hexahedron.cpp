// The hexahedron cache: hexahedron cell rules, quadrilateral rules on the six faces, the
// hierarchical tables for face signs all +1, and the face orientation maps of
// orientations -1 to -4.
#include "BasisFunction/Quadrature_Cache_Volume.h"

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"

namespace VARN
{

template<>
QuadratureCache<Hex>::QuadratureCache()
{
  // The Bernstein tables are kept under the requested orders 1 to 4.
  const FamilyRange families[4] = {{0, 3}, {1, 4}, {1, 4}, {0, 0}};
  setUp(std::make_unique<QuadratureCacheBuild::VolumeLayout<Hex, Quad>>(), families, 1,
        {SignKey{{1, 1, 1, 1, 1, 1}}}, 4);
}

template class QuadratureCache<Hex>;

} // namespace VARN
