// The boundary conditions of the potential equation for the number types in use: double
// (primal problem), SurrealS<6> (sensitivities) and, for the wall and the control
// surface, SurrealS<1>; their dictionaries over double and SurrealS<6>, and the option
// list over SurrealS<1>.
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"

namespace VARN
{

template class BCLinearizedIncompressiblePotential3D<BCTypeWall, Real>;
template class BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, Real>;
template class BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real>;
template class BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>;
template class BCLinearizedIncompressiblePotential3D<BCTypeWall, SurrealS<6>>;
template class BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, SurrealS<6>>;
template class BCLinearizedIncompressiblePotential3D<BCTypeNeumann, SurrealS<6>>;
template class BCLinearizedIncompressiblePotential3D<BCTypeControl, SurrealS<6>>;
template class BCLinearizedIncompressiblePotential3D<BCTypeWall, SurrealS<1>>;
template class BCLinearizedIncompressiblePotential3D<BCTypeControl, SurrealS<1>>;

template struct BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>>;
template struct BCParameters<BCLinearizedIncompressiblePotential3DVector<SurrealS<6>>>;
template const BCParameters<BCLinearizedIncompressiblePotential3DVector<SurrealS<1>>>
  BCParameters<BCLinearizedIncompressiblePotential3DVector<SurrealS<1>>>::params;

} // namespace VARN
