// CurveRepairServices: the operations layer's curve repairs that the surface layer calls.
//
// The projection of curves onto surfaces and the conversion of surfaces into B-spline
// surfaces condition and rejoin the curves they make, and recognise seam curves, with
// operations of the operations layer (rq_operations), which sits above this folder and
// links it. They reach them through this table of plain function pointers, which the
// operations layer fills and installs from a unit of its own while the program starts
// (see rq/operations/OperationsServices.h).
//
// Contract: until a table is installed, or for an entry left null, the Call_ functions log
// "<operation>:  Curve repair services are not installed!\n" as an error and return 3
// (Missing_callback) with their outputs emptied (lists) or null (pointers) and 0
// (distances); nothing is computed. Install keeps the pointer, not a copy: the table must
// outlive every call (a static object of the operations layer). Threads: Install stores
// and Inquire loads the pointer atomically; the table is only read.
#ifndef RQ_SURFACES_CURVEREPAIRSERVICES_H
#define RQ_SURFACES_CURVEREPAIRSERVICES_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class IsoparameterCurve;
class SeamCurve;

struct CurveRepairServices
{
  // CurveRepair::Repair: the repaired curves (new, owned by the caller) of a curve under
  // the option bits (1 B-spline copy, 2 make C1, 4 make C1 and split); empty: keep the
  // input.
  Error (*Repair)(Curve const* curve, int options, EntityList<Curve>* curves) = nullptr;
  // CurveRepair::BSplineCurves_Create_BSplineCurve: one new B-spline curve joining the
  // listed ones end to start; null when a join fails.
  Error (*BSplineCurves_Create_BSplineCurve)(EntityList<BSplineCurve> const* curves, BSplineCurve** joined) = nullptr;
  // SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve: the seam curve (new, owned by
  // the caller) that stands for an isoparameter curve within the tolerance, or null, with
  // the distance measured.
  Error (*IsoparameterCurve_Inquire_SeamCurve)(IsoparameterCurve const* curve, double tolerance, SeamCurve** result,
                                               double* distance) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(CurveRepairServices const* services);
  // The table in use, or null.
  static CurveRepairServices const* Inquire();
  // Logs the error "<operation>:  Curve repair services are not installed!\n" and returns
  // Missing_callback.
  static Error Report_Missing(char const* operation);

  // The entries called through the table in use, or the missing report.
  static Error Call_Repair(Curve const* curve, int options, EntityList<Curve>* curves);
  static Error Call_BSplineCurves_Create_BSplineCurve(EntityList<BSplineCurve> const* curves, BSplineCurve** joined);
  static Error Call_IsoparameterCurve_Inquire_SeamCurve(IsoparameterCurve const* curve, double tolerance,
                                                        SeamCurve** result, double* distance);
};

} // namespace RQ

#endif
