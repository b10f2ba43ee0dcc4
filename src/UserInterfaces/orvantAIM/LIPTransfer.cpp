// The pressure transfer of the potential-flow module, aimTransfer: the names it answers
// to, and the pressure coefficient of the instance's last solve on the elements of a
// bound's discretisation, scaled and offset by the module's inputs.  Each face of the
// bound is found among the grid's boundary-trace groups through the model's face
// numbering; an instance without a solver gives a status.
#include <strings.h>

#include <array>
#include <cstdio>
#include <vector>

#include "UserInterfaces/LIPCoefficients.h"
#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/orvantAIM/LIPDiscrStore.h"
#include "UserInterfaces/orvantAIM/LIPPressure.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

bool pressureName(const char* name)
{
  for (const char* known : {"Pressure", "P", "Cp", "CoefficientOfPressure"})
    if (strcasecmp(name, known) == 0) return true;
  return false;
}

// The real number of a scale input of the module.
double scaleInput(void* aimInfo, const char* name)
{
  orvantValue* value = nullptr;
  const int status = aim_valueAt(aimInfo, aim_valueIndex(aimInfo, name, ORVANT_ANALYSISIN), ORVANT_ANALYSISIN, &value);
  if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimTransfer: aim_valueAt(%s) = %d\n", name, status);
  return value->vals.real;
}

// The grid's boundary-trace group of every face of the bound, in the bound's order.
std::vector<int> boundGroups(const orvantDiscr* discr)
{
  const BoundDiscrStore* store = lipDiscrStore(discr);
  if (store == nullptr) VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimTransfer: No discretisation!\n");
  int nBody = 0;
  kvo* bodies = nullptr;
  const int status = aim_getBodies(discr->moduleInfo, nullptr, &nBody, &bodies);
  if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimTransfer: aim_getBodies = %d\n", status);
  const std::vector<BodyFaceKinds> kinds = lipBodyFaceKinds(nBody, bodies);
  std::vector<int> groups;
  for (const BoundBodyFaces& entry : store->bodies_)
    for (const int face : entry.faces)
    {
      const int group = lipTraceGroupOf(kinds, entry.body, face);
      if (group < 0)
        VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimTransfer: Face %d of body %d is no boundary of the grid!\n", face,
                               entry.body);
      groups.push_back(group);
    }
  return groups;
}

int transfer(const orvantDiscr* discr, const char* name, int npts, int rank, double* data)
{
  const int inst = discr->instanceIndex;
  if (!lipHasSlot(inst)) return ORVANT_BADINDEX;
  if (name == nullptr) return ORVANT_NOTFOUND;
  if (!pressureName(name))
  {
    std::printf("Unrecognized data transfer variable - %s\n", name);
    return ORVANT_NOTFOUND;
  }
  if (lipSolvers[static_cast<size_t>(inst)] == nullptr)
  {
    std::printf(" varnLIPAIM/aimTransfer: No solver for instance %d!\n", inst);
    return ORVANT_EXCEPTION;
  }
  const LIPSolver& solver = *lipSolvers[static_cast<size_t>(inst)];
  const double factor = scaleInput(discr->moduleInfo, "Pressure_Scale_Factor");
  const double offset = scaleInput(discr->moduleInfo, "Pressure_Scale_Offset");
  const std::array<double, 3> U = LIPCoefficients::freeStream(solver.flightCondition());
  lipPressureCoefficients(solver.grid(), solver.solution(), {U[0], U[1], U[2]}, factor, offset,
                          boundGroups(discr), npts, rank, data);
  return 0;
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimTransfer(orvantDiscr* discr, const char* name, int npts, int rank, double* data, char**)
{
  if (discr == nullptr) return ORVANT_NULLINFO;
  return lipGuarded("aimTransfer", [&] { return transfer(discr, name, npts, rank, data); });
}
