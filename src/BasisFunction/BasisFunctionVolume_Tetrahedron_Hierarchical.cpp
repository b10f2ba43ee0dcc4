// The tetrahedron hierarchical family, orders 1 and 2: the four vertex functions l0 to
// l3, then (order 2) one mode 4*la*lb per edge (a, b) in edge order. The order-1 basis
// is the leading part of the order-2 basis.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{
namespace
{

using VolumeBasisTools::Jet;

} // namespace

template<>
struct BasisFunctionVolumeFamily<Tet, Hierarchical>
{
  template<int D, int Order>
  static void jets(const Real& s, const Real& t, const Real& u, Jet<D>* f)
  {
    const VolumeBasisTools::Barycentric<D> b(s, t, u);
    const Jet<D>* l = b.l;

    for (int k = 0; k < 4; k++)
      f[k] = l[k];

    if (Order >= 2)
    {
      static const int edge[6][2] = {{2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 3}, {0, 1}};
      for (int e = 0; e < 6; e++)
        f[4 + e] = 4.0*(l[edge[e][0]]*l[edge[e][1]]);
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Tet, Hierarchical, 1>;
template class BasisFunctionVolume<Tet, Hierarchical, 2>;

} // namespace VARN
