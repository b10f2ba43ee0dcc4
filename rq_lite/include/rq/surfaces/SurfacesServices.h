// SurfacesServices: installs the surface layer into the table through which the curve
// defaults, which sit below it and do not link it, reach the curve-to-curve distances
// (CurveProjectionServices). The table is a static object of this layer.
//
// Installation happens by itself: a namespace-scope object of this unit installs the table
// while the program starts, and rq_surfaces makes every program that links it keep this
// unit (its interface link option names RQ_SurfacesServices_Keep, so the linker takes the
// unit from the archive even when nothing else refers to it). The reason is in
// CurveProjectionServices.h: no call is certain to pass through this layer before a curve
// default needs the table. Install is the explicit installer for programs that
// uninstalled the table; installing again is harmless. Threads: the table is built once
// under the language's thread-safe static initialisation and installed with an atomic
// store.
#ifndef RQ_SURFACES_SURFACESSERVICES_H
#define RQ_SURFACES_SURFACESSERVICES_H

namespace RQ
{

class SurfacesServices
{
public:
  SurfacesServices() = delete;

  // Makes this layer's table the one in use.
  static void Install();
};

} // namespace RQ

// The symbol that the link option of rq_surfaces names; it does nothing.
extern "C" void RQ_SurfacesServices_Keep();

#endif
