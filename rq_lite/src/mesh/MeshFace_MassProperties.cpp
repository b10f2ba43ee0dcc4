// The mass properties of one mesh face as a lamina.
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceIntegration2D.h"

namespace RQ
{

Error MeshFace::Compute_MassProperties(double density, int what, MassProperties* properties) const
{
  *properties = MassProperties();
  return MeshFaceIntegration2D::ProcessFace(this, density, what, true, nullptr, 0, properties);
}

} // namespace RQ
