// BSplineServices: installs the B-spline layer into the tables through which the curve
// and surface layers, which sit below it and do not link it, reach B-spline operations
// (BSplineCurveServices, BSplineSurfaceServices). The tables are static objects of this
// layer, filled with the operations that exist; entries left null keep their default
// answer ("<operation>:  B-spline services are not installed!\n", 3).
//
// Install is the one explicit installer: programs and tests call it before they rely on
// the defaults that need B-splines; constructing the first B-spline curve or surface
// calls it too, so a program that makes B-spline curves or surfaces needs nothing more. Installing again is
// harmless. Threads: the tables are built once under the language's thread-safe static
// initialisation and installed with atomic stores.
#ifndef RQ_BSPLINE_BSPLINESERVICES_H
#define RQ_BSPLINE_BSPLINESERVICES_H

namespace RQ
{

class BSplineServices
{
public:
  BSplineServices() = delete;

  // Makes this layer's tables the ones in use.
  static void Install();
};

} // namespace RQ

#endif
