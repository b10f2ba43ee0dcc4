// The tetrahedron cache: tetrahedron cell rules, triangle rules on the four faces, the
// hierarchical tables for face signs all +1, and the face orientation maps of
// orientations -1 to -3.
#include "BasisFunction/Quadrature_Cache_Volume.h"

#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

namespace VARN
{

template<>
QuadratureCache<Tet>::QuadratureCache()
{
  const FamilyRange families[4] = {{0, 4}, {1, 4}, {1, 4}, {0, 0}};
  setUp(std::make_unique<QuadratureCacheBuild::VolumeLayout<Tet, Triangle>>(), families, 2, {SignKey{{1, 1, 1, 1}}}, 3);
}

template class QuadratureCache<Tet>;

} // namespace VARN
