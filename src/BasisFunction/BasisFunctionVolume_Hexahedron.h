// The hexahedron bases: the unit cube with vertices (0,0,0), (1,0,0), (1,1,0), (0,1,0),
// (0,0,1), (1,0,1), (1,1,1), (0,1,1). This header holds the table of the fourteen classes
// served by BasisFunctionVolumeBase<Hex>::getBasisFunction (hierarchical 1, Legendre 0 to
// 3, Lagrange 1 to 4 with the nodes in BasisFunctionVolume_Hexahedron_Lagrange.h,
// Bernstein 1 to 4, RBS 0); no family reads the face signs. The four Bernstein classes all
// carry the single constant function and report order 0.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H

#include "BasisFunction/BasisFunctionVolume.h"

namespace VARN
{

// One row per class: the length check it reports, the refusal of the second derivatives
// of the hierarchical and Lagrange classes (without a length check), and the length check
// of the second derivatives of the constant classes, which is written otherwise.
template<>
struct BasisFunctionVolumeClasses<Hex>
{
  static constexpr const char* noHessian = "Hessian Not implemented for Hex Yet";

  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Hierarchical, 1, "nphi == 8", noHessian, nullptr},
    {BasisFunctionCategory_Legendre, 0, "nphi == 1", nullptr, "nphi==1"},
    {BasisFunctionCategory_Legendre, 1, "nphi == 8"},
    {BasisFunctionCategory_Legendre, 2, "nphi == 27"},
    {BasisFunctionCategory_Legendre, 3, "nphi == 64"},
    {BasisFunctionCategory_Lagrange, 1, "nphi == 8", noHessian, nullptr},
    {BasisFunctionCategory_Lagrange, 2, "nphi == 27", noHessian, nullptr},
    {BasisFunctionCategory_Lagrange, 3, "nphi == 64", noHessian, nullptr},
    {BasisFunctionCategory_Lagrange, 4, "nphi == 125", noHessian, nullptr},
    {BasisFunctionCategory_Bernstein, 1, "nphi == 1", nullptr, "nphi==1"},
    {BasisFunctionCategory_Bernstein, 2, "nphi == 1", nullptr, "nphi==1"},
    {BasisFunctionCategory_Bernstein, 3, "nphi == 1", nullptr, "nphi==1"},
    {BasisFunctionCategory_Bernstein, 4, "nphi == 1", nullptr, "nphi==1"},
    {BasisFunctionCategory_RBS, 0, "nphi == 1", nullptr, "nphi==1"},
  };
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_H
