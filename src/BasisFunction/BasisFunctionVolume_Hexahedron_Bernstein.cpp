// The four hexahedron Bernstein classes: whatever their order, each carries the single
// constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

template<>
struct BasisFunctionVolumeFamily<Hex, Bernstein> : VolumeBasisTools::Constant
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Hex, Bernstein, 1>;
template class BasisFunctionVolume<Hex, Bernstein, 2>;
template class BasisFunctionVolume<Hex, Bernstein, 3>;
template class BasisFunctionVolume<Hex, Bernstein, 4>;

} // namespace VARN
