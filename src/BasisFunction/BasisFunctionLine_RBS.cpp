// The line RBS class of order 1: the linear node functions 1 - s and s.
#include "BasisFunction/BasisFunctionLine_impl.h"

namespace VARN
{

template<>
struct BasisFunctionLineFamily<RBS>
{
  template<int P> static void values(Real s, Real* phi) { LineBasisTools::linearValues(s, phi); }
  template<int P> static void first(Real, Real* phis) { LineBasisTools::linearFirst(phis); }
  template<int P> static void second(Real, Real* phiss) { LineBasisTools::linearSecond(phiss); }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionLine<RBS, 1>;

} // namespace VARN
