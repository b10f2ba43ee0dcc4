// The hexahedron hierarchical class of order 1: the eight trilinear vertex functions of
// the unit cube, in vertex order. Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

template<>
struct BasisFunctionVolumeFamily<Hex, Hierarchical> : VolumeBasisTools::Trilinear
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Hex, Hierarchical, 1>;

} // namespace VARN
