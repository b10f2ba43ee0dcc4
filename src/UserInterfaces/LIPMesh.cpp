// The mesh stage of the potential-flow solver: groups, boundary-condition check,
// tessellation and the volume grid.
#include "UserInterfaces/LIPMesh.h"

#include "Meshing/AFLR/AFLR3.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "Python/InputException.h"
#include "Python/PyDict_impl.h"
#include "UserInterfaces/LIPSolver.h"
#include "tools/VARNException.h"

namespace VARN
{

// Builds the mesh of a case in a fixed order: number the groups, check the boundary conditions
// against their names, tessellate, then run the chosen volume mesher. Unnamed faces thus stop the
// run before any tessellation.
LIPMesh makeLIPMesh(const Kelvane::KVModel<3>& model, const PyDict& caseDict, std::ostream& out)
{
  const LIPSolver::LIPCaseParams& params = LIPSolver::LIPCaseParams::params;
  LIPMesh mesh;
  mesh.groups = numberLIPGroups(readLIPBodyNames(model.getBodies()), out);

  PyDict bcDict = caseDict.get(params.BCDict);
  checkBCInputs(bcDict, mesh.groups.BCBoundaryGroups);

  // Both meshers are built from this tessellation, so it must exist first; the returned mesh owns
  // it.
  mesh.tessModel = std::make_unique<Kelvane::KVTessModel>(model, caseDict);

  const DictKeyPair mesher = caseDict.get(params.VolumeMesher);
  if (mesher.key == params.VolumeMesher.AFLR3.name)
  {
    mesh.xfld = std::make_shared<AFLR3>(*mesh.tessModel);
    return mesh;
  }
  // Every mesher key other than AFLR3 ends here, and only this path reads the two quality values.
  const LIPSolver::TetGenQualityParams& quality = LIPSolver::TetGenQualityParams::params;
  mesh.xfld = std::make_shared<Kelvane::KVTetGen>(*mesh.tessModel, mesher.get(quality.Quality_Rad_Edge),
                                                  mesher.get(quality.Quality_Angle));
  return mesh;
}

} // namespace VARN
