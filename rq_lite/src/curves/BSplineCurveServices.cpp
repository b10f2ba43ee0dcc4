// BSplineCurveServices: the installed table of B-spline layer operations.
#include "rq/curves/BSplineCurveServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

// Keeps one services table for the B-spline curve operations by forwarding to InstalledTable,
// where installing, looking up and reporting a missing operation share the same template instance.
void BSplineCurveServices::Install(BSplineCurveServices const* services)
{
  InstalledTable<BSplineCurveServices>::Install(services);
}

BSplineCurveServices const* BSplineCurveServices::Inquire()
{
  return InstalledTable<BSplineCurveServices>::Inquire();
}

Error BSplineCurveServices::Report_Missing(char const* operation)
{
  return InstalledTable<BSplineCurveServices>::Report_Missing(operation, "B-spline");
}

} // namespace RQ
