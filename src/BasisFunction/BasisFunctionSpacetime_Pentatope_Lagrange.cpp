// The pentatope Lagrange classes of orders 1 to 5, the one-instance getters of orders 1
// to 4 and the node queries.
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange_impl.h"

namespace VARN
{

namespace
{
// Emits the compiled code of the five pentatope Lagrange classes, keeps one shared instance for
// each of orders 1 to 4, and answers node queries by passing them to the instance that the
// base-class factory returns.
template<int Order> using PentatopeLagrange = BasisFunctionSpacetime<Pentatope, Lagrange, Order>;

template<int Order>
const PentatopeLagrange<Order>* instance()
{
  // Each Order has its own static, built on the first call, so the node tables exist before any
  // caller can read them; callers must not delete the pointer.
  static const PentatopeLagrange<Order> basis;
  return &basis;
}
} // namespace

template<> const PentatopeLagrange<1>* PentatopeLagrange<1>::singleton() { return instance<1>(); }
template<> const PentatopeLagrange<2>* PentatopeLagrange<2>::singleton() { return instance<2>(); }
template<> const PentatopeLagrange<3>* PentatopeLagrange<3>::singleton() { return instance<3>(); }
template<> const PentatopeLagrange<4>* PentatopeLagrange<4>::singleton() { return instance<4>(); }

template class BasisFunctionSpacetime<Pentatope, Lagrange, 1>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 2>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 3>;
template class BasisFunctionSpacetime<Pentatope, Lagrange, 4>;
// Order 5 can be constructed directly, but calling its singleton() fails to link because no
// specialization defines it.
template class BasisFunctionSpacetime<Pentatope, Lagrange, 5>;

void getLagrangeNodes_Pentatope(int order, std::vector<double>& s, std::vector<double>& t,
                                std::vector<double>& u, std::vector<double>& v)
{
  if (order < 1 || order > 4)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Pentatope - Unsupported order = %d.", order);
  BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction(order, BasisFunctionCategory_Lagrange)->coordinates(s, t, u, v);
}

void getLagrangeNodes_Pentatope(int order, std::vector<DLA::VectorS<4, Real>>& nodes)
{
  std::vector<double> s, t, u, v;
  // This call raises on a bad order before nodes is resized, so nodes keeps its content.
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
