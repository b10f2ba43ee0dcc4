// OperationsServices: installs the operations layer into the table through which the
// surface layer, which sits below it and does not link it, reaches the curve repairs
// (rq/surfaces/CurveRepairServices.h), and into the table through which the curved
// topology reaches its face and loop tools (rq/curved/CurvedOperationsServices.h). The
// tables are static objects of this layer.
//
// Installation happens by itself: a namespace-scope object of this unit installs the table
// while the program starts, and rq_operations makes every program that links it keep this
// unit (its interface link option names RQ_OperationsServices_Keep, so the linker takes the
// unit from the archive even when nothing else refers to it); a surface-layer call may come
// before any call of this layer. Install is the explicit installer for programs that
// uninstalled the table; installing again is harmless. Installing this layer installs the
// B-spline layer's tables too (BSplineServices::Install), since the repairs convert analytic
// curves through them. Threads: the table is built once under the language's thread-safe
// static initialisation and installed with an atomic store.
#ifndef RQ_OPERATIONS_OPERATIONSSERVICES_H
#define RQ_OPERATIONS_OPERATIONSSERVICES_H

class OperationsServices
{
public:
  OperationsServices() = delete;

  // Makes this layer's table the one in use.
  static void Install();
};

// The symbol that the link option of rq_operations names; it does nothing.
extern "C" void RQ_OperationsServices_Keep();

#endif
