// The quadrilateral Legendre family, orders 0 to 4: products l_i(s) l_j(t) of the
// orthonormal line Legendre functions, listed in shells of growing max(i, j) so that an
// order holds all functions of the lower orders; orthonormal on the unit square.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Tensor.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

// Shell m lists (m,0), (0,m), (m,1), (1,m), ..., (m,m-1), (m-1,m), (m,m).
const AreaBasisTools::LinePair shellPairs[] =
  { {0,0}, {1,0}, {0,1}, {1,1}, {2,0}, {0,2}, {2,1}, {1,2}, {2,2}, {3,0}, {0,3}, {3,1},
    {1,3}, {3,2}, {2,3}, {3,3}, {4,0}, {0,4}, {4,1}, {1,4}, {4,2}, {2,4}, {4,3}, {3,4},
    {4,4} };

} // namespace

// Order 0 is the constant function; the others are products of the line functions.
template<>
struct BasisFunctionAreaFamily<Quad, Legendre>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int4& edgeSign, AreaBasisTools::Jet<D>* f)
  {
    if constexpr (P == 0)
      AreaBasisTools::QuadConstant::jets<D, P>(s, t, edgeSign, f);
    else
      AreaBasisTools::tensorJets<D, P + 1>(BasisFunctionLine<Legendre, P>::singleton(), s, t, shellPairs, f);
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Quad, Legendre, 0>;
template class BasisFunctionArea<Quad, Legendre, 1>;
template class BasisFunctionArea<Quad, Legendre, 2>;
template class BasisFunctionArea<Quad, Legendre, 3>;
template class BasisFunctionArea<Quad, Legendre, 4>;

} // namespace VARN
