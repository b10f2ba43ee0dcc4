// The quadrilateral Bernstein basis of order 1: the single constant function 1, attached to
// the cell interior.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

template<int D, int P>
void quadBernstein(const Real&, const Real&, const Int4&, AreaBasisTools::Jet<D>* f)
{
  f[0] = AreaBasisTools::Jet<D>(1.0);
}

} // namespace

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Bernstein, 1, nphi == 1, quadBernstein)

} // namespace VARN
