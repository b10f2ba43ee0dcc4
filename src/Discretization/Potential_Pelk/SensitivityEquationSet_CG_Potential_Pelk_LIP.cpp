// The members of LIPSensitivitySet, compiled once for every unit that uses it.
#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk_LIP.h"

namespace VARN
{

template class SensitivityEquationSet_CG_Potential_Pelk<LIPPDE6, BCNDConvertSpace,
                                                        BCLinearizedIncompressiblePotential3DVector<SurrealS<6>>,
                                                        XField3D_Wake>;

} // namespace VARN
