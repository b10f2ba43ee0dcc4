// The signed volume of a tetrahedron.
#include "rq/base/Tetrahedron.h"

#include "GeometryTools.h"

namespace RQ
{

double Tetrahedron::Compute_Volume(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D const& p3)
{
  using GeometryTools::Sub;
  return Sub(p3, p0).DotProduct(Sub(p1, p0).CrossProduct(Sub(p2, p0))) / 6.0;
}

} // namespace RQ
