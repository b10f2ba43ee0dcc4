// Evaluation of a mesh face at a face parameter: the point, the normal, the interpolated
// surface-vertex normal and surface parameter, and the partials. A parameter is read as
// triangle-encoded first (a triangle of the face's triangulation, made anew for each call,
// and a barycentric local parameter on it), then as barycentric on a triangular face.
// Any other parameter is element-local on a face that is a face element (a linear
// triangle or quadrilateral is one too), answered by the face element of the compressed
// meshes (rq/cmesh, through MeshCompressedServices); on a face that forms no element it
// gets the message of an unreadable parameter.
#include "MeshGeometryTools.h"

#include "rq/base/CharString.h"
#include "rq/base/Triangle.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

// The corner triangle and barycentric local parameter a face parameter stands for.
enum class Encoding
{
  Encoded,    // triangle of the triangulation, found
  Missing,    // triangle-encoded, but no such triangle
  Triangular, // barycentric on the triangular face
  Unknown
};

Encoding Decode(MeshFace const* face, Vector2D const& uv, MeshFaceTriangle& triangle, Vector2D& local)
{
  int index = -1;
  if (face->Compute_LocalMeshFaceTriangleParameter(uv, &index, local))
  {
    Array<MeshFaceTriangle> triangles;
    if (face->Inquire_Triangles(&triangles) != Error::No_errors || index >= triangles.Size())
      return Encoding::Missing;
    triangle = triangles[index];
    return Encoding::Encoded;
  }
  if (face->Inquire_Triangular(&triangle))
  {
    local = uv;
    return Encoding::Triangular;
  }
  return Encoding::Unknown;
}

void Report_Unknown(char const* operation, Vector2D const& uv)
{
  ErrorLogger::LogError(CharString::Sprintf("MeshFace::%s:  Cannot determine encoding of uv = %s!\n", operation,
                                            uv.ToCharString(CharString::Format_Default, 0).ConstData()));
}

template<class V, class Read>
V Barycentric(MeshFaceTriangle const& triangle, Vector2D const& local, Read read)
{
  double const s = local.U();
  double const t = local.V();
  return (1.0 - s - t) * read(triangle.coedges[0]) + s * read(triangle.coedges[1]) + t * read(triangle.coedges[2]);
}

// The face element's answer at uv through the compressed-mesh layer; for a face that forms
// no element, the unknown-encoding report and zero.
template<class V>
V Element_Answer(MeshFace const* face, Vector2D const& uv, V const& zero,
                 Error (*call)(MeshFace const*, Vector2D const&, V*, bool*), char const* operation)
{
  V value = zero;
  bool element = false;
  call(face, uv, &value, &element);
  if (element)
    return value;
  Report_Unknown(operation, uv);
  return zero;
}

} // namespace

Vector3D MeshFace::Evaluate(Vector2D const& uv) const
{
  MeshFaceTriangle triangle;
  Vector2D local;
  switch (Decode(this, uv, triangle, local))
  {
  case Encoding::Encoded:
  case Encoding::Triangular:
    return Barycentric<Vector3D>(triangle, local, [](Coedge const* c) { return StartPoint(c); });
  case Encoding::Missing:
    return Vector3D(0.0, 0.0, 0.0);
  case Encoding::Unknown:
    break;
  }
  return Element_Answer(this, uv, Vector3D(0.0, 0.0, 0.0), &MeshCompressedServices::Call_MeshFace_Evaluate,
                        "Evaluate");
}

Vector3D MeshFace::Evaluate_Normal(Vector2D const& uv) const
{
  MeshFaceTriangle triangle;
  Vector2D local;
  switch (Decode(this, uv, triangle, local))
  {
  case Encoding::Encoded:
  {
    Vector3D normal;
    if (!Triangle::Compute_Normal(StartPoint(triangle.coedges[0]), StartPoint(triangle.coedges[1]),
                                  StartPoint(triangle.coedges[2]), normal))
      return Vector3D(0.0, 0.0, 0.0);
    return normal;
  }
  case Encoding::Triangular:
    return FacePlaneOf(this).normal;
  case Encoding::Missing:
    return Vector3D(0.0, 0.0, 0.0);
  case Encoding::Unknown:
    break;
  }
  return Element_Answer(this, uv, Vector3D(0.0, 0.0, 0.0), &MeshCompressedServices::Call_MeshFace_Evaluate_Normal,
                        "Evaluate_Normal");
}

void MeshFace::Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const
{
  partials[0] = Vector3D(0.0, 0.0, 0.0);
  partials[1] = Vector3D(0.0, 0.0, 0.0);
  int index = -1;
  Vector2D local;
  if (Compute_LocalMeshFaceTriangleParameter(uv, &index, local))
  {
    ErrorLogger::LogError("MeshFace::Evaluate_Partials:  Cannot evaluate partials on a per-MeshFaceTriangle basis!\n");
    return;
  }
  // No triangular-face branch: a linear triangle is a face element too.
  Vector3D found[2] = {Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0)};
  bool element = false;
  MeshCompressedServices::Call_MeshFace_Evaluate_Partials(this, uv, found, &element);
  if (element)
  {
    partials[0] = found[0];
    partials[1] = found[1];
    return;
  }
  Report_Unknown("Evaluate_Partials", uv);
}

Vector3D MeshFace::Interpolate_Normals(Vector2D const& uv) const
{
  MeshFaceTriangle triangle;
  Vector2D local;
  switch (Decode(this, uv, triangle, local))
  {
  case Encoding::Encoded:
  case Encoding::Triangular:
    return Normalised(Barycentric<Vector3D>(triangle, local, [](Coedge const* c) { return SurfaceNormal(c); }));
  case Encoding::Missing:
    return Vector3D(0.0, 0.0, 0.0);
  case Encoding::Unknown:
    break;
  }
  return Element_Answer(this, uv, Vector3D(0.0, 0.0, 0.0), &MeshCompressedServices::Call_MeshFace_Interpolate_Normals,
                        "Interpolate_Normals");
}

Vector2D MeshFace::Interpolate_SurfaceParameters(Vector2D const& uv) const
{
  MeshFaceTriangle triangle;
  Vector2D local;
  switch (Decode(this, uv, triangle, local))
  {
  case Encoding::Encoded:
  case Encoding::Triangular:
    return Barycentric<Vector2D>(triangle, local, [](Coedge const* c) { return SurfaceParameter(c); });
  case Encoding::Missing:
    return Vector2D(0.0, 0.0);
  case Encoding::Unknown:
    break;
  }
  return Element_Answer(this, uv, Vector2D(0.0, 0.0),
                        &MeshCompressedServices::Call_MeshFace_Interpolate_SurfaceParameters,
                        "Interpolate_SurfaceParameters");
}

} // namespace RQ
