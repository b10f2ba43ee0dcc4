// The potential equation sets of the linearised incompressible potential on the wake grid,
// as the potential-flow solver uses them: LIPEquationSet (sparse systems) and
// LIPSensitivitySet (the residual with six flight-parameter derivatives). Their members are
// compiled once, in AlgebraicEquationSet_CG_Potential_Pelk_LIP.cpp and
// SensitivityEquationSet_CG_Potential_Pelk_LIP.cpp; a unit that includes this header uses
// those instances instead of compiling its own. Contracts: the two class templates'
// headers.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_LIP_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_LIP_H

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/SensitivityEquationSet_CG_Potential_Pelk.h"
#include "Field/XField3D_Wake.h"
#include "Surreal/SurrealS.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"

namespace VARN
{

typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> LIPPDE;
typedef AlgebraicEquationSet_CG_Potential_Pelk<LIPPDE, BCNDConvertSpace, BCLinearizedIncompressiblePotential3DVector<Real>,
                                               AlgEqSetTraits_Sparse, XField3D_Wake>
  LIPEquationSet;

typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<SurrealS<6>>> LIPPDE6;
typedef SensitivityEquationSet_CG_Potential_Pelk<LIPPDE6, BCNDConvertSpace,
                                                 BCLinearizedIncompressiblePotential3DVector<SurrealS<6>>, XField3D_Wake>
  LIPSensitivitySet;

extern template class AlgebraicEquationSet_CG_Potential_Pelk<LIPPDE, BCNDConvertSpace,
                                                             BCLinearizedIncompressiblePotential3DVector<Real>,
                                                             AlgEqSetTraits_Sparse, XField3D_Wake>;
extern template class SensitivityEquationSet_CG_Potential_Pelk<LIPPDE6, BCNDConvertSpace,
                                                               BCLinearizedIncompressiblePotential3DVector<SurrealS<6>>,
                                                               XField3D_Wake>;

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_LIP_H
