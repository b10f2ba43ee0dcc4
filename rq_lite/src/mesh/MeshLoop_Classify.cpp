// The side of a mesh loop on which a point lies, decided by the even-odd crossing rule in
// the principal plane of the loop's face.
#include "MeshGeometryTools.h"

#include "rq/base/Vector2D.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/surfaces/Polygon.h"
#include "rq/topology/Coedge.h"

namespace RQ
{

using namespace MeshGeometry;

Error MeshLoop::Classify_Point(Vector3D const& point, double, MeshCoedge** nearest, ClassID* hitClass,
                               SetClassification* result) const
{
  *nearest = nullptr;
  *hitClass = Coedge::Static_ClassID();
  *result = SetClassification_Out;
  EntityList<Coedge> coedges;
  if (!Inquire_Singular())
    Inquire_Coedges(&coedges, nullptr);
  if (coedges.Size() >= 3)
  {
    char const axis = UnparameterizedPlane::Compute_ProjectionDir(FacePlaneOf(MeshFace::Downcast(Inquire_Face())).normal);
    Array<Vector2D> polygon(coedges.Size());
    for (int i = 0; i < coedges.Size(); i++)
      UnparameterizedPlane::PrincipalAxis_Project(axis, StartPoint(coedges[i]), polygon[i]);
    Vector2D projected(0.0, 0.0);
    UnparameterizedPlane::PrincipalAxis_Project(axis, point, projected);
    *result = Polygon::Classify_Point(polygon.ConstData(), polygon.Size(), projected);
  }
  TopolType type = TopolType_Outer;
  Inquire_TopologicalType(&type);
  if (type == TopolType_Inner || type == TopolType_Singular)
    *result = *result == SetClassification_In ? SetClassification_Out : SetClassification_In;
  return Error::No_errors;
}

} // namespace RQ
