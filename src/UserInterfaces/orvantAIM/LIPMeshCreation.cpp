// The mesh and solver creation of an instance from the framework's bodies and the
// module's string inputs: the case (LIPCaseInputs.h), the mesh and the solver on it, and
// the hand-over of the tessellations (LIPMeshCreation.h).
#include "UserInterfaces/orvantAIM/LIPMeshCreation.h"

#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/orvantAIM/LIPCaseInputs.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

// The solver of the meshed bodies, on the grid made from them, with what it was meshed
// from kept for the instance.
std::shared_ptr<LIPSolver> buildSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const PyDict& caseDict,
                                       LIPInstanceMesh& kept)
{
  kept.model = std::make_unique<Kelvane::KVModel<3>>(bodies);
  LIPSolver::LIPCaseParams::checkInputs(caseDict);
  LIPMesh mesh = makeLIPMesh(*kept.model, caseDict, std::cout);
  kept.tessModel = std::move(mesh.tessModel);
  return std::make_shared<LIPSolver>(mesh.xfld, mesh.groups.BCBoundaryGroups, mesh.groups.wakeGroups,
                                     mesh.groups.TrefftzGroups, caseDict);
}

} // namespace

void checkAndCreateMesh(int inst, void* aimInfo)
{
  VARN_ASSERT_MSG(lipHasSlot(inst), "instance = %d", inst);
  int nBody = 0;
  kvo* handles = nullptr;
  int status = aim_getBodies(aimInfo, nullptr, &nBody, &handles);
  if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: aim_getBodies = %d\n", status);
  if (nBody < 1)
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM: There must be at least one body: instance = %d, nBody = %d!\n", inst, nBody);
  for (int k = 0; k < nBody; k++)
    if (handles[nBody + k] != nullptr) return;

  const LIPCase c = lipCaseFromInputs(inst, aimInfo, nBody, handles);
  auto kept = std::make_unique<LIPInstanceMesh>();
  std::shared_ptr<LIPSolver> solver = buildSolver(c.meshed, c.caseDict, *kept);
  const size_t slot = static_cast<size_t>(inst);
  lipSolvers[slot] = std::move(solver);
  lipMeshes[slot] = std::move(kept);

  for (const Kelvane::KVBody<3>& body : c.meshed)
  {
    status = aim_setTess(aimInfo, lipMeshes[slot]->tessModel->getTessKvo(body.obj()));
    if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: aim_setTess = %d\n", status);
  }
}

} // namespace VARN
