// The triangles of one mesh face and its split into triangular faces, through the face
// triangulator: the enumeration into a fresh list, the split without a parameter function,
// and the planarisation of a face that is not flat.
#include "rq/base/Tolerance.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshFaceTriangulator.h"

namespace RQ
{

Error MeshFace::Inquire_Triangles(Array<MeshFaceTriangle>* triangles) const
{
  triangles->Clear();
  return MeshFaceTriangulator::Inquire_Triangles(this, triangles);
}

Error MeshFace::Triangulate(EntityList<MeshFace>* newFaces)
{
  return MeshFaceTriangulator::Triangulate(this, nullptr, newFaces, nullptr);
}

Error MeshFace::Planarize(EntityList<MeshFace>* newFaces)
{
  newFaces->Clear();
  if (Compute_DeviationFromFacePlane() <= Tolerance::SamePoint_)
    return Error::No_errors;
  return Triangulate(newFaces);
}

} // namespace RQ
