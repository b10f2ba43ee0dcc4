// The mesh stage of the potential-flow solver: from the kernel model of the bodies and
// a checked case dictionary, the group numbering (with the boundary-condition check),
// the tessellated model and the volume grid with its wake cuts.
//
// Contract:
//  - makeLIPMesh numbers the groups (LIPGroups.h: an unnamed face is listed on `out` and
//    raises AssertionException "false"), checks "BCDict" against the face groups
//    (BCException when a condition names no face group or a face group has no
//    condition), then tessellates the model with the case's "SurfaceMesher" and meshes
//    the flow domain with the "VolumeMesher" choice, in that order: a failure leaves
//    before the later stages are made.
//  - "TetGen" meshes with the choice's "Quality_Rad_Edge" and "Quality_Angle" (defaults
//    1.5 and 0); "AFLR3" with the AFLR3 front end (Meshing/AFLR/AFLR3.h), which adds
//    "Wake" to the solid nodes that end a Kutta edge.
//  - The model must outlive the result; the result owns the tessellation and shares the
//    grid. The case dictionary is read only. Single-threaded.
#ifndef VARN_USERINTERFACES_LIPMESH_H
#define VARN_USERINTERFACES_LIPMESH_H

#include <memory>
#include <ostream>

#include "Field/XField3D_Wake.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Python/PyDict.h"
#include "UserInterfaces/LIPGroups.h"

namespace VARN
{

struct LIPMesh
{
  LIPGroups groups;
  std::unique_ptr<Kelvane::KVTessModel> tessModel;
  std::shared_ptr<XField3D_Wake> xfld;
};

LIPMesh makeLIPMesh(const Kelvane::KVModel<3>& model, const PyDict& caseDict, std::ostream& out);

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPMESH_H
