// CurveProjectionServices: the installed table of the surface layer's curve-to-curve
// distance operations.
#include "rq/curves/CurveProjectionServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

void CurveProjectionServices::Install(CurveProjectionServices const* services)
{
  InstalledTable<CurveProjectionServices>::Install(services);
}

CurveProjectionServices const* CurveProjectionServices::Inquire()
{
  return InstalledTable<CurveProjectionServices>::Inquire();
}

Error CurveProjectionServices::Report_Missing(char const* operation)
{
  return InstalledTable<CurveProjectionServices>::Report_Missing(operation, "Curve projection");
}

} // namespace RQ
