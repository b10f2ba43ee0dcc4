// The mesh and solver creation of an instance from the framework's bodies and the
// module's string inputs: the case (LIPCaseInputs.h), the solver built from the bodies, and
// the hand-over of the tessellations (LIPMeshCreation.h).
#include "UserInterfaces/orvantAIM/LIPMeshCreation.h"

#include <memory>
#include <vector>

#include "Meshing/KVTess/KVTessModel.h"
#include "UserInterfaces/LIPCoefficients.h"
#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/orvantAIM/LIPCaseInputs.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"
#include "tools/VARNException.h"

namespace VARN
{
// Gives an instance its mesh and solver unless its bodies are tessellated already. The body list
// yields a case through lipCaseFromInputs, the case and the optional flight condition are checked,
// and the solver built from them goes into lipSolvers before its tessellations are passed to the
// framework.
void checkAndCreateMesh(int inst, void* aimInfo, const PyDict* flightCondition)
{
  VARN_ASSERT_MSG(lipHasSlot(inst), "instance = %d", inst);
  int nBody = 0;
  kvo* handles = nullptr;
  int status = aim_getBodies(aimInfo, nullptr, &nBody, &handles);
  if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: aim_getBodies = %d\n", status);
  if (nBody < 1)
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM: There must be at least one body: instance = %d, nBody = %d!\n", inst, nBody);
  // Tessellations sit in the second half of the list, at nBody to 2 * nBody - 1; a single one is
  // enough to keep the existing mesh and solver.
  for (int k = 0; k < nBody; k++)
    if (handles[nBody + k] != nullptr) return;

  const LIPCase c = lipCaseFromInputs(inst, aimInfo, nBody, handles);
  LIPSolver::LIPCaseParams::checkInputs(c.caseDict);
  if (flightCondition != nullptr)
  {
    const LIPSolver::LIPCaseParams& p = LIPSolver::LIPCaseParams::params;
    LIPCoefficients::checkRotation(LIPSolver::readFlightCondition(*flightCondition),
                                   {c.caseDict.get(p.Sref), c.caseDict.get(p.Cref), c.caseDict.get(p.Bref)});
  }
  std::shared_ptr<LIPSolver> solver = std::make_shared<LIPSolver>(c.meshed, c.caseDict);
  // Storing the solver first keeps it alive after this function returns, and also when a hand-over
  // below fails.
  lipSolvers[static_cast<size_t>(inst)] = solver;

  for (const Kelvane::KVBody<3>& body : c.meshed)
  {
    status = aim_setTess(aimInfo, solver->tessModel().getTessKvo(body.obj()));
    if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: aim_setTess = %d\n", status);
  }
}

} // namespace VARN
