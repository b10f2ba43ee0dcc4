// The solver case that the analysis module makes of a model's bodies and its inputs,
// for the programs that drive the potential-flow solver directly (the bench times the
// solver's stages one by one).
//
// Contract:
//  - prepareSolverCase writes on the bodies what the module writes ("BCName" from
//    "orvantGroup" on faces, "Wake" too on sheet faces) and returns the case dictionary
//    the module builds: reference values from the bodies' reference attributes (the last
//    body's value, defaults 1 and 0), "SurfaceMesher" from the "Surface_Mesher" JSON,
//    "VolumeMesher" named by "Volume_Mesher", and "BCDict" from "Boundary_Condition"
//    ("bcType" read as "BCType") with "Inflow" Dirichlet 0 and "Outflow" Neumann 0.
//    Missing inputs take the module's defaults; "Boundary_Condition" has none
//    (WingCaseError). Dictionary and kernel errors pass as their own exceptions.
//  - flightCondition: the flight-condition dictionary of the inputs "Alpha", "Beta",
//    "RollRate", "PitchRate", "YawRate" (missing ones 0); a value that is no number raises
//    WingCaseError.
#ifndef EXAMPLES_WING_WINGSOLVERCASE_H
#define EXAMPLES_WING_WINGSOLVERCASE_H

#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Python/PyDict.h"
#include "WingInputs.h"

namespace wing
{

VARN::PyDict prepareSolverCase(const std::vector<VARN::Kelvane::KVBody<3>>& bodies, const Inputs& inputs);
VARN::PyDict flightCondition(const Inputs& inputs);

} // namespace wing

#endif
