// Bases of the reference quadrilateral, the unit square with vertices (0,0), (1,0), (1,1),
// (0,1) and edge e from vertex e to vertex e+1: the table of the quadrilateral classes,
// hierarchical (order 1), Legendre (0 to 4), Lagrange (1 to 4, nodes in
// BasisFunctionArea_Quad_Lagrange.h), Bernstein (1) and RBS (1). No quadrilateral basis
// reads the edge signs.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

// One row per class, with the length check it reports.
template<>
struct BasisFunctionAreaClasses<Quad>
{
  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Hierarchical, 1, "nphi == 4"},
    {BasisFunctionCategory_Legendre, 0, "nphi == 1"},
    {BasisFunctionCategory_Legendre, 1, "nphi == 4"},
    {BasisFunctionCategory_Legendre, 2, "nphi == 9"},
    {BasisFunctionCategory_Legendre, 3, "nphi == 16"},
    {BasisFunctionCategory_Legendre, 4, "nphi == 25"},
    {BasisFunctionCategory_Lagrange, 1, "nphi == 4"},
    {BasisFunctionCategory_Lagrange, 2, "nphi == 9"},
    {BasisFunctionCategory_Lagrange, 3, "nphi == 16"},
    {BasisFunctionCategory_Lagrange, 4, "nphi == 25"},
    {BasisFunctionCategory_Bernstein, 1, "nphi == 1"},
    {BasisFunctionCategory_RBS, 1, "nphi == 1"},
  };
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_H
