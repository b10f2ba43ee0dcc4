// The tetrahedron hierarchical family, orders 1 and 2: the four vertex functions l0 to
// l3, then (order 2) one mode 4*la*lb per edge (a, b) in edge order. The order-1 basis
// is the leading part of the order-2 basis.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include "BasisFunction/BasisFunctionVolume_Tools.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

using VolumeBasisTools::Jet;

template<int D, int Order>
void tetHierarchical(const Real& s, const Real& t, const Real& u, Jet<D>* f)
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

} // namespace

VARN_BASISFUNCTIONVOLUME_DEFINE(Tet, Hierarchical, 1, nphi == 4, tetHierarchical)
VARN_BASISFUNCTIONVOLUME_DEFINE(Tet, Hierarchical, 2, nphi == 10, tetHierarchical)

} // namespace VARN
