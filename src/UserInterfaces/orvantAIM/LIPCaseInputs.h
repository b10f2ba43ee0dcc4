// The case of an instance of the potential-flow module, made from the framework's bodies
// and the module's string inputs.
//
// Contract:
//  - lipCaseFromInputs(inst, aimInfo, nBody, bodies): aimInfo is the instance's
//    module-information record, bodies its first nBody body handles.  The case
//    dictionary holds "Sref", "Cref", "Bref" (default 1) and "Xref", "Yref", "Zref"
//    (default 0) from the bodies' reference attributes (a later body overrides an
//    earlier one), "SurfaceMesher" parsed from "Surface_Mesher", "VolumeMesher" with the
//    "Volume_Mesher" text as its "Name", and "BCDict": the "Boundary_Condition"
//    dictionary with "bcType" read as "BCType", "Inflow" {"BCType": "Dirichlet", "q": 0}
//    and "Outflow" {"BCType": "Neumann", "gradqn": 0} in place of user entries, and one
//    "ControlSurface" entry per wire body's group (its hinge the unit vector between the
//    body's two nodes towards +y, its deflection the body's or its edge's "deflect",
//    unless the user's entry gives them).  meshed: the other bodies, in list order.
//  - Written on the bodies: "BCName" = group on every face with "orvantGroup" and on a
//    non-wire body with one; "Wake" = group too on such faces and bodies when they are
//    sheet bodies; integer "AFLRfarfield" 1 on the faces of other bodies grouped
//    "Inflow" or "Outflow".  What was written stays when a later step fails.
//  - Failures are exceptions: RuntimeException with the module's texts (a missing
//    boundary-condition input, an entry that is not a dictionary, a reference attribute
//    that is not a real, a wire body without exactly one edge, a hinge of zero length,
//    "deflect" on both the wire body and its edge, no body to mesh, a JSON text input that
//    does not parse, naming the input and the parser's reason); std::invalid_argument for
//    a text input without a text; the kernel wrapper's
//    exceptions (a wire body without "orvantGroup" or without "deflect").
#ifndef USERINTERFACES_ORVANTAIM_LIPCASEINPUTS_H
#define USERINTERFACES_ORVANTAIM_LIPCASEINPUTS_H

#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Python/PyDict.h"
#include "kelvane/kelvane.h"

namespace VARN
{

struct LIPCase
{
  PyDict caseDict;
  std::vector<Kelvane::KVBody<3>> meshed;
};

LIPCase lipCaseFromInputs(int inst, void* aimInfo, int nBody, const kvo* bodies);

} // namespace VARN

#endif
