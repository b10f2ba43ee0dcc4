// The quadrilateral hierarchical basis of order 1: the bilinear vertex functions
// (1 - s)(1 - t), s(1 - t), st, (1 - s)t of vertices 0 to 3.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

template<int D, int P>
void quadHierarchical(const Real& s, const Real& t, const Int4&, Jet<D>* f)
{
  const Jet<D> s0(1 - s, -1, 0), s1(s, 1, 0);
  const Jet<D> t0(1 - t, 0, -1), t1(t, 0, 1);
  f[0] = s0*t0;
  f[1] = s1*t0;
  f[2] = s1*t1;
  f[3] = s0*t1;
}

} // namespace

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Hierarchical, 1, nphi == 4, quadHierarchical)

} // namespace VARN
