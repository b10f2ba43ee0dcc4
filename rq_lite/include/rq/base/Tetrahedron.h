// Tetrahedron: the signed volume of a tetrahedron of four points, as the compressed-mesh
// cells sum it. A static function; nothing is stored or logged; reentrant.
#ifndef RQ_BASE_TETRAHEDRON_H
#define RQ_BASE_TETRAHEDRON_H

#include "rq/base/Vector3D.h"

namespace RQ
{

class Tetrahedron
{
public:
  // ((p3 - p0).((p1 - p0) x (p2 - p0))) / 6: positive when p3 lies on the side the normal
  // of (p0, p1, p2) points to.
  static double Compute_Volume(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D const& p3);
};

} // namespace RQ

#endif
