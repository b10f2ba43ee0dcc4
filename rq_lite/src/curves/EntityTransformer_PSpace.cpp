// EntityTransformer: the parameter-space part of a transformation. A surface whose
// transformation changes its parametrisation asks the transformer to move the surface
// curves that lie on it; the curves and the surface's list of them belong to the curve
// layer, so this member of the object model's transformer is defined here.
#include "rq/object/EntityTransformer.h"

#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"

namespace RQ
{

Error EntityTransformer::Internal_PSpaceTransform(Surface* surface, TransformMatrix const& matrix)
{
  EntityList<SurfaceCurve> curves;
  surface->Inquire_SurfaceCurves(&curves);
  Error result;
  for (SurfaceCurve* curve : curves)
  {
    Error const error = curve->Internal_PSpaceTransform(this, surface, matrix);
    if (error != Error::No_errors)
      result = error;
  }
  return result;
}

} // namespace RQ
