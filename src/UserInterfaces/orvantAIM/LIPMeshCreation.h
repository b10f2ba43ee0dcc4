// The mesh and solver creation of an instance of the potential-flow module from the
// framework's bodies and the module's string inputs.
//
// Contract:
//  - checkAndCreateMesh(inst, aimInfo): inst must have a slot (varnLIPAIM.h) and aimInfo
//    be the instance's module-information record.  Returns at once when any body of the
//    instance carries a tessellation.  Otherwise it builds the case dictionary from the
//    bodies' reference attributes and the inputs "Surface_Mesher", "Volume_Mesher" and
//    "Boundary_Condition", tags the bodies' faces ("BCName", "Wake", "AFLRfarfield"),
//    turns each wire body into the control-surface condition of its group, meshes the
//    other bodies, builds the instance's solver into its slot (replacing the one there)
//    and hands each meshed body's tessellation to the framework, which owns them then.
//    Before anything is meshed, the case dictionary is checked (LIPSolver::LIPCaseParams)
//    and, when flightCondition is given, its rates against the case's reference values
//    (LIPCoefficients::checkRotation), so that a case or a condition the solve would
//    refuse costs no mesh.
//  - Every failure is an exception: RuntimeException with the module's text for its own
//    checks (a reference attribute that is not a real names the attribute; a hinge of
//    zero length names the group), the kernel wrapper's and the dictionary's exceptions,
//    and whatever the mesh and solver set-up raise.  Attributes already written stay on
//    the bodies; a failure after the solver is made leaves it in the slot.
//  - The framework's thread only.
#ifndef USERINTERFACES_ORVANTAIM_LIPMESHCREATION_H
#define USERINTERFACES_ORVANTAIM_LIPMESHCREATION_H

namespace VARN
{

class PyDict;

void checkAndCreateMesh(int inst, void* aimInfo, const PyDict* flightCondition = nullptr);

} // namespace VARN

#endif
