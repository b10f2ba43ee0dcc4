// The hexahedron RBS class of order 0: the constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

template<>
struct BasisFunctionVolumeFamily<Hex, RBS> : VolumeBasisTools::Constant
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Hex, RBS, 0>;

} // namespace VARN
