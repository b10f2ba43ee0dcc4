// The force and moment outputs over the potential equation of double and SurrealS<6>,
// bare and in their adapters.
#include "pde/FullPotential/OutputLIP3D.h"

namespace VARN
{

template class OutputLIP3D_Force<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>>>;
template class OutputLIP3D_Force<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<SurrealS<6>>>>;
template class OutputLIP3D_Moment<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>>>;
template class OutputLIP3D_Moment<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<SurrealS<6>>>>;

} // namespace VARN
