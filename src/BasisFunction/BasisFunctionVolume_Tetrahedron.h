// The tetrahedron bases: vertices (0,0,0), (1,0,0), (0,1,0), (0,0,1), barycentric
// coordinates l0 = 1 - s - t - u, l1 = s, l2 = t, l3 = u; edges 0 to 5 join the vertices
// 2-3, 1-3, 1-2, 0-2, 0-3, 0-1 and face k is opposite vertex k. This header holds the table
// of the sixteen classes served by BasisFunctionVolumeBase<Tet>::getBasisFunction
// (hierarchical 1 and 2, Legendre 0 to 4, Lagrange 1 to 4 with the nodes in
// BasisFunctionVolume_Tetrahedron_Lagrange.h, Bernstein 1 to 4, RBS 0); no family reads
// the face signs.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H

#include "BasisFunction/BasisFunctionVolume.h"

namespace VARN
{

// One row per class: the length check it reports and, for the Legendre orders 1 and up,
// the refusal of the second derivatives after the length check.
template<>
struct BasisFunctionVolumeClasses<Tet>
{
  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Hierarchical, 1, "nphi == 4"},
    {BasisFunctionCategory_Hierarchical, 2, "nphi == 10"},
    {BasisFunctionCategory_Legendre, 0, "nphi == 1"},
    {BasisFunctionCategory_Legendre, 1, "nphi == 4", "BasisFunctionVolume<Tet,Legendre,1> - Hessians not implemented yet."},
    {BasisFunctionCategory_Legendre, 2, "nphi == 10", "BasisFunctionVolume<Tet,Legendre,2> - Hessians not implemented yet."},
    {BasisFunctionCategory_Legendre, 3, "nphi == 20", "BasisFunctionVolume<Tet,Legendre,3> - Hessians not implemented yet."},
    {BasisFunctionCategory_Legendre, 4, "nphi == 35", "BasisFunctionVolume<Tet,Legendre,4> - Hessians not implemented yet."},
    {BasisFunctionCategory_Lagrange, 1, "nphi == 4"},
    {BasisFunctionCategory_Lagrange, 2, "nphi==10"},
    {BasisFunctionCategory_Lagrange, 3, "nphi==20"},
    {BasisFunctionCategory_Lagrange, 4, "nphi==35"},
    {BasisFunctionCategory_Bernstein, 1, "nphi == 4"},
    {BasisFunctionCategory_Bernstein, 2, "nphi == 10"},
    {BasisFunctionCategory_Bernstein, 3, "nphi == 20"},
    {BasisFunctionCategory_Bernstein, 4, "nphi == 35"},
    {BasisFunctionCategory_RBS, 0, "nphi == 1"},
  };
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_H
