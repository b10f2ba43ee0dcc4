// Bases of the reference triangle, vertices (0,0), (1,0), (0,1), barycentric coordinates
// l0 = 1 - s - t, l1 = s, l2 = t, edge e opposite vertex e running from vertex e+1 to
// vertex e+2: the table of the triangle classes, hierarchical (orders 1 to 7), Legendre
// (0 to 7), Lagrange (1 to 5, nodes in BasisFunctionArea_Triangle_Lagrange.h), Bernstein
// (1 to 4) and RBS (1, 2).
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

// One row per class: the length check it reports and, for the Legendre orders 2 and up,
// the refusal of the second derivatives (after the length check for orders 2 and 3).
template<>
struct BasisFunctionAreaClasses<Triangle>
{
  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Hierarchical, 1, "nphi == 3"},
    {BasisFunctionCategory_Hierarchical, 2, "nphi == 6"},
    {BasisFunctionCategory_Hierarchical, 3, "nphi == 10"},
    {BasisFunctionCategory_Hierarchical, 4, "nphi == 15"},
    {BasisFunctionCategory_Hierarchical, 5, "nphi == 21"},
    {BasisFunctionCategory_Hierarchical, 6, "nphi == 28"},
    {BasisFunctionCategory_Hierarchical, 7, "nphi == 36"},
    {BasisFunctionCategory_Legendre, 0, "nphi == 1"},
    {BasisFunctionCategory_Legendre, 1, "nphi == 3"},
    {BasisFunctionCategory_Legendre, 2, "nphi == 6", "P2 2D Triangle Hessians not implemented yet \n"},
    {BasisFunctionCategory_Legendre, 3, "nphi == 10", "P3 2D Triangle Hessians not implemented yet \n"},
    {BasisFunctionCategory_Legendre, 4, "nphi == 15", "P4 2D Triangle Hessians not implemented yet \n", nullptr},
    {BasisFunctionCategory_Legendre, 5, "nphi == 21", "P5 2D Triangle Hessians not implemented yet \n", nullptr},
    {BasisFunctionCategory_Legendre, 6, "nphi == 28", "P6 2D Triangle Hessians not implemented yet \n", nullptr},
    {BasisFunctionCategory_Legendre, 7, "nphi == 36", "P7 2D Triangle Hessians not implemented yet \n", nullptr},
    {BasisFunctionCategory_Lagrange, 1, "nphi==3"},
    {BasisFunctionCategory_Lagrange, 2, "nphi==6"},
    {BasisFunctionCategory_Lagrange, 3, "nphi==10"},
    {BasisFunctionCategory_Lagrange, 4, "nphi==15"},
    {BasisFunctionCategory_Lagrange, 5, "nphi==21"},
    {BasisFunctionCategory_Bernstein, 1, "nphi == 3"},
    {BasisFunctionCategory_Bernstein, 2, "nphi == 6"},
    {BasisFunctionCategory_Bernstein, 3, "nphi == 10"},
    {BasisFunctionCategory_Bernstein, 4, "nphi == 15"},
    {BasisFunctionCategory_RBS, 1, "nphi == 3"},
    {BasisFunctionCategory_RBS, 2, "nphi == 6"},
  };
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_H
