// The pentatope Lagrange classes of orders 1 to 5, the one-instance getters of orders 1
// to 4 and the node queries.
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange_impl.h"

namespace VARN
{

#define VARN_PENTATOPE_LAGRANGE_SINGLETON(ORDER)                                            \
  template<>                                                                               \
  const BasisFunctionSpacetime<Pentatope, Lagrange, ORDER>*                                \
  BasisFunctionSpacetime<Pentatope, Lagrange, ORDER>::singleton()                          \
  {                                                                                        \
    static const BasisFunctionSpacetime instance;                                          \
    return &instance;                                                                      \
  }

VARN_PENTATOPE_LAGRANGE_SINGLETON(1)
VARN_PENTATOPE_LAGRANGE_SINGLETON(2)
VARN_PENTATOPE_LAGRANGE_SINGLETON(3)
VARN_PENTATOPE_LAGRANGE_SINGLETON(4)

template class BasisFunctionSpacetime<Pentatope, Lagrange, 1>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 2>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 3>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 4>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 5>;

void getLagrangeNodes_Pentatope(int order, std::vector<double>& s, std::vector<double>& t,
                                std::vector<double>& u, std::vector<double>& v)
{
  switch (order)
  {
  case 1: BasisFunctionSpacetime<Pentatope, Lagrange, 1>::singleton()->coordinates(s, t, u, v); return;
  case 2: BasisFunctionSpacetime<Pentatope, Lagrange, 2>::singleton()->coordinates(s, t, u, v); return;
  case 3: BasisFunctionSpacetime<Pentatope, Lagrange, 3>::singleton()->coordinates(s, t, u, v); return;
  case 4: BasisFunctionSpacetime<Pentatope, Lagrange, 4>::singleton()->coordinates(s, t, u, v); return;
  }
  VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Pentatope - Unsupported order = %d.", order);
}

void getLagrangeNodes_Pentatope(int order, std::vector<DLA::VectorS<4, Real>>& nodes)
{
  std::vector<double> s, t, u, v;
  getLagrangeNodes_Pentatope(order, s, t, u, v);
  nodes.resize(s.size());
  for (std::size_t i = 0; i < s.size(); i++)
  {
    nodes[i][0] = s[i];
    nodes[i][1] = t[i];
    nodes[i][2] = u[i];
    nodes[i][3] = v[i];
  }
}

} // namespace VARN
