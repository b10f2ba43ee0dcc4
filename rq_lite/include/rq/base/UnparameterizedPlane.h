// A plane without parameterisation: the points x with normal.x = offset, so that
// normal.x - offset is the signed distance of x when the normal is a unit vector (as it
// is wherever the plane is made from geometry; nothing here normalises it).
//
// Layout: the normal, then the offset; callers read and write both fields directly. A
// value; nothing is shared, nothing is logged.
#ifndef RQ_BASE_UNPARAMETERIZEDPLANE_H
#define RQ_BASE_UNPARAMETERIZEDPLANE_H

#include "rq/base/Vector3D.h"

namespace RQ
{

struct UnparameterizedPlane
{
  UnparameterizedPlane() = default;
  UnparameterizedPlane(Vector3D const& n, double d) : normal(n), offset(d) {}

  // The parameter t where the whole line origin + t direction meets the plane (t may be
  // negative). When |normal.direction| < Tolerance::Convergence the line is taken as
  // parallel: t = Tolerance::Infinity and false.
  bool Intersect_Ray(Vector3D const& origin, Vector3D const& direction, double* t) const;

  Vector3D normal;
  double offset;
};

} // namespace RQ

#endif
