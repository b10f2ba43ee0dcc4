// The mesh creation that the data-transfer discretisation asks for first: the
// instance's mesh is there when its bodies carry their tessellations; making one from
// the module inputs needs the potential-flow solver, which this library does not hold
// yet, and is refused with an exception.
#include "UserInterfaces/orvantAIM/LIPDiscrStore.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "tools/VARNException.h"

namespace VARN
{

int checkAndCreateMesh(int inst, void* aimInfo)
{
  int nBody = 0;
  kvo* bodies = nullptr;
  const int status = aim_getBodies(aimInfo, nullptr, &nBody, &bodies);
  if (status != 0) return status;
  for (int k = 0; k < nBody; k++)
    if (bodies[nBody + k] != nullptr) return 0;
  if (aim_geometryChanged(aimInfo) != 0) return 0;
  VARN_DEVELOPER_EXCEPTION("varnLIPAIM: no solver to build the mesh of instance %d", inst);
}

} // namespace VARN
