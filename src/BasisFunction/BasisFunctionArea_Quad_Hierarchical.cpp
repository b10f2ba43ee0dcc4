// The quadrilateral hierarchical basis of order 1: the bilinear vertex functions
// (1 - s)(1 - t), s(1 - t), st, (1 - s)t of vertices 0 to 3.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

template<>
struct BasisFunctionAreaFamily<Quad, Hierarchical> : AreaBasisTools::QuadBilinear
{
  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Quad, Hierarchical, 1>;

} // namespace VARN
