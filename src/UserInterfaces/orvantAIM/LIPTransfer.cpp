// The pressure transfer of the potential-flow module, aimTransfer: the names it answers
// to and the instance's solver that it reads the pressure from.  The evaluation of the
// pressure coefficient on the bound's elements comes with the solver; an instance
// without a solver gives a status.
#include <strings.h>

#include <cstdio>

#include "UserInterfaces/orvantAIM/LIPDiscrStore.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"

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

int transfer(const orvantDiscr* discr, const char* name)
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
  std::printf(" varnLIPAIM/aimTransfer: no pressure evaluation in this build!\n");
  return ORVANT_EXCEPTION;
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimTransfer(orvantDiscr* discr, const char* name, int, int, double*, char**)
{
  if (discr == nullptr) return ORVANT_NULLINFO;
  return lipGuarded("aimTransfer", [&] { return transfer(discr, name); });
}
