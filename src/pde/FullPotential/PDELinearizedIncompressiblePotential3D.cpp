// The potential equation for the number types in use: double and SurrealS<6>.
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"

namespace VARN
{

template class PDELinearizedIncompressiblePotential3D<Real>;
template class PDELinearizedIncompressiblePotential3D<SurrealS<6>>;

} // namespace VARN
