// The mass properties of a mesh sheet: its faces (or, for a compressed sheet, the elements
// of its compressed form) integrated in the sheet's order, as laminae or as the tetrahedra
// they close with an apex, summed about a fixed point so that faces of opposite signs keep
// the centroid.
#include "rq/base/MassPropertiesSum.h"

#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceIntegration2D.h"
#include "rq/mesh/MeshSheet.h"

namespace RQ
{

Error MeshSheet::Compute_MassProperties(double density, int what, double, bool, MassProperties* properties,
                                        bool surfaceMode, Vector3D const* apex, unsigned char flip) const
{
  *properties = MassProperties();
  MassPropertiesSum sum(what);
  if (compressed_ && cachedCMeshSheet_)
  {
    Array<CMeshSheetFace const*> elements;
    MeshCompressedServices::Call_CMeshSheet_Inquire_CMeshSheetFaces(cachedCMeshSheet_, &elements);
    for (int e = 0; e < elements.Size(); e++)
    {
      MassProperties part;
      MeshFaceIntegration2D::ProcessCMeshSheetFace(elements[e], density, what, surfaceMode, apex, flip, &part);
      sum.Add(part);
    }
    *properties = sum.Result();
    return Error::No_errors;
  }
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
    if (MeshFace const* const face = MeshFace::Downcast(faces[f]))
    {
      MassProperties part;
      MeshFaceIntegration2D::ProcessFace(face, density, what, surfaceMode, apex, flip, &part);
      sum.Add(part);
    }
  *properties = sum.Result();
  return Error::No_errors;
}

} // namespace RQ
