// CurveRepairServices: the installed table of the operations layer's curve repairs.
#include "rq/surfaces/CurveRepairServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

namespace
{

// The table when it has the entry, else null.
template<class Entry>
CurveRepairServices const* With_Entry(Entry CurveRepairServices::*entry)
{
  // A table that was never installed and a table whose entry is empty both give null, so a caller
  // makes one test before it calls through the entry. The type of the entry is deduced from the
  // member pointer, which lets one helper serve repairs with different signatures.
  CurveRepairServices const* const services = CurveRepairServices::Inquire();
  return services && services->*entry ? services : nullptr;
}

} // namespace

void CurveRepairServices::Install(CurveRepairServices const* services)
{
  InstalledTable<CurveRepairServices>::Install(services);
}

CurveRepairServices const* CurveRepairServices::Inquire()
{
  return InstalledTable<CurveRepairServices>::Inquire();
}

Error CurveRepairServices::Report_Missing(char const* operation)
{
  return InstalledTable<CurveRepairServices>::Report_Missing(operation, "Curve repair");
}

// Looks the table up afresh on each call, so a table installed later is used from the next call
// on.
Error CurveRepairServices::Call_Repair(Curve const* curve, int options, EntityList<Curve>* curves)
{
  CurveRepairServices const* const services = With_Entry(&CurveRepairServices::Repair);
  if (!services)
  {
    // Without the repair the list is emptied, so that a caller who reads it despite the error
    // finds no leftovers from earlier use. A null list is accepted here.
    if (curves)
      curves->Clear();
    return Report_Missing("CurveRepair::Repair");
  }
  return services->Repair(curve, options, curves);
}

Error CurveRepairServices::Call_BSplineCurves_Create_BSplineCurve(EntityList<BSplineCurve> const* curves,
                                                                  BSplineCurve** joined)
{
  CurveRepairServices const* const services = With_Entry(&CurveRepairServices::BSplineCurves_Create_BSplineCurve);
  if (!services)
  {
    // The caller's pointer may hold an old value; null shows that no curve was made.
    if (joined)
      *joined = nullptr;
    return Report_Missing("CurveRepair::BSplineCurves_Create_BSplineCurve");
  }
  return services->BSplineCurves_Create_BSplineCurve(curves, joined);
}

Error CurveRepairServices::Call_IsoparameterCurve_Inquire_SeamCurve(IsoparameterCurve const* curve, double tolerance,
                                                                    SeamCurve** result, double* distance)
{
  CurveRepairServices const* const services = With_Entry(&CurveRepairServices::IsoparameterCurve_Inquire_SeamCurve);
  if (!services)
  {
    // Both outputs are optional and are reset separately: a caller may pass one and leave the
    // other null.
    if (result)
      *result = nullptr;
    if (distance)
      *distance = 0.0;
    return Report_Missing("SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve");
  }
  return services->IsoparameterCurve_Inquire_SeamCurve(curve, tolerance, result, distance);
}

} // namespace RQ
