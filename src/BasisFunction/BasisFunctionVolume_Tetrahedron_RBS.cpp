// The tetrahedron RBS class of order 0: the constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

template<>
struct BasisFunctionVolumeFamily<Tet, RBS> : VolumeBasisTools::Constant
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Tet, RBS, 0>;

} // namespace VARN
