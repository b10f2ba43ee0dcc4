// The ray test of the plane without parameterisation.
#include "rq/base/UnparameterizedPlane.h"

namespace RQ
{

bool UnparameterizedPlane::Intersect_Ray(Vector3D const& origin, Vector3D const& direction,
                                         double* t) const
{
  double const along = direction.DotProduct(normal);
  if (std::fabs(along) < Tolerance::Convergence)
  {
    *t = Tolerance::Infinity;
    return false;
  }
  *t = (offset - normal.DotProduct(origin)) / along;
  return true;
}

} // namespace RQ
