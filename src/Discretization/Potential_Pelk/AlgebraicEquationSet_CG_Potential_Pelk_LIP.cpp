// The members of LIPEquationSet, compiled once for every unit that uses it.
#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk_LIP.h"

namespace VARN
{

template class AlgebraicEquationSet_CG_Potential_Pelk<LIPPDE, BCNDConvertSpace,
                                                      BCLinearizedIncompressiblePotential3DVector<Real>,
                                                      AlgEqSetTraits_Sparse, XField3D_Wake>;

} // namespace VARN
