// The quadrilateral RBS basis of order 1: the single constant function 1, attached to
// the cell interior.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

template<>
struct BasisFunctionAreaFamily<Quad, RBS> : AreaBasisTools::QuadConstant
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Quad, RBS, 1>;

} // namespace VARN
