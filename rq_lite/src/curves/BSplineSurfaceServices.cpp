// BSplineSurfaceServices: the installed table of the B-spline layer's surface operations.
#include "rq/curves/BSplineSurfaceServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

void BSplineSurfaceServices::Install(BSplineSurfaceServices const* services)
{
  InstalledTable<BSplineSurfaceServices>::Install(services);
}

BSplineSurfaceServices const* BSplineSurfaceServices::Inquire()
{
  return InstalledTable<BSplineSurfaceServices>::Inquire();
}

Error BSplineSurfaceServices::Report_Missing(char const* operation)
{
  return InstalledTable<BSplineSurfaceServices>::Report_Missing(operation, "B-spline");
}

} // namespace RQ
