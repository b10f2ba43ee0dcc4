// Helpers shared by the Kelvane evaluation and measurement units: the curve of an edge and
// the surface of a face, closest points on curves and faces, and point-in-face tests.
#ifndef KELVANE_KVEVALINTERNAL_H
#define KELVANE_KVEVALINTERNAL_H

#include "kvInternal.h"

#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

namespace kvl
{

// The curve of an edge and the surface of a face that have one.
inline const Handle(Geom_Curve)& edgeCurve(Topo* e) { return static_cast<Geometry*>(e->geom)->curve; }
inline const Handle(Geom_Surface)& faceSurface(Topo* f) { return static_cast<Geometry*>(f->geom)->surface; }

inline void put(double* r, const gp_XYZ& x)
{
  r[0] = x.X();
  r[1] = x.Y();
  r[2] = x.Z();
}

// The built entity record of a handle, or null with status set (KV_NOTTOPO for objects
// that are not entities).
Topo* topoOf(kvo h, int& status);
// Parameter of the closest point of a curve within [t0, t1].
double closestOnCurve(const Handle(Geom_Curve)& c, double t0, double t1, const gp_Pnt& p);
// (u, v) lies in the face or on its boundary.
bool insideFace(const TopoDS_Face& f, double u, double v);
// (u, v) of the point of a trimmed face closest to p.
bool closestOnFace(Topo* face, const gp_Pnt& p, double& u, double& v);

}  // namespace kvl

#endif
