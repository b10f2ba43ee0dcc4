// The point classifier's questions about a hit on a mesh sheet, for the mesh projection
// table: the corner vertex the hit coincides with, and the normal of the face hit for one
// of the sheet's shells with the face's corner angle at a vertex. An uncompressed sheet
// answers through the mesh face that the hit names; a compressed sheet through the face
// element that the hit's sheet parameter encodes.
#include "rq/base/CharString.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Shell.h"

#include "CMeshServicesParts.h"

namespace RQ
{

namespace
{

Vector2D Hit_Parameter(IsectProjPoint const& hit)
{
  return Vector2D(hit.end1.s[0], hit.end1.s[1]);
}

// A corner vertex (no non-linear type) within SamePoint_ of the point.
bool Is_CornerAt(MeshVertex const* vertex, Vector3D const& point)
{
  return vertex && vertex->Inquire_NonLinearType() == MeshVertex::NonLinear_None &&
         vertex->Inquire_Point().Distance(point) <= Tolerance::SamePoint_;
}

// The compressed face that the hit's sheet parameter encodes; false after the message
// "<operation>:  Cannot determine encoding of uv = %s!\n" when it encodes none.
bool Compressed_Face(CMeshSheet const* sheet, IsectProjPoint const& hit, char const* operation,
                     CMeshSheetFace const** face)
{
  int index = -1;
  Vector2D local;
  if (sheet && sheet->Compute_LocalMeshFaceParameter(Hit_Parameter(hit), &index, &local))
  {
    *face = &sheet->Face(index);
    return true;
  }
  ErrorLogger::LogError(CharString::Sprintf("%s:  Cannot determine encoding of uv = %s!\n", operation,
                                            Hit_Parameter(hit).ToCharString().ConstData()));
  return false;
}

Vertex const* CompressedFace_HitVertex(CMeshSheet const* sheet, IsectProjPoint const& hit)
{
  CMeshSheetFace const* face = nullptr;
  if (!Compressed_Face(sheet, hit, "CMeshSheetFace_Compute_HitVertex", &face))
    return nullptr;
  int const slots = CMeshElement::Type_Inquire_NumVertices(face->Inquire_Type());
  for (int k = 0; k < slots; k++)
  {
    MeshVertex const* const vertex = face->Inquire_MeshVertex(k);
    if (Is_CornerAt(vertex, hit.end1.P))
      return vertex;
  }
  return nullptr;
}

Vertex const* MeshFace_HitVertex(MeshFace const* face, IsectProjPoint const& hit)
{
  if (face == nullptr)
    return nullptr;
  EntityList<Vertex> vertices;
  face->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
  {
    MeshVertex const* const vertex = MeshVertex::Downcast(vertices[i]);
    if (Is_CornerAt(vertex, hit.end1.P))
      return vertex;
  }
  return nullptr;
}

// The face normal turned towards the shell: as it is for the sheet's front shell, negated
// for its back shell, zero when both sides are that shell; false when the sheet bounds the
// shell on neither side.
bool Shell_Normal(Sheet const* sheet, Shell const* shell, Vector3D const& faceNormal, Vector3D& normal)
{
  double factor = 0.0;
  if (sheet == nullptr || !sheet->Inquire_ShellFactor(shell, &factor))
    return false;
  normal = faceNormal;
  normal *= factor;
  return true;
}

// The corner angle of a frame at a vertex: between its first and second axes.
double Corner_Angle(GeneralFrame const& frame)
{
  return frame.First().IncludedAngle(frame.Second());
}

Error CompressedFace_ShellNormal(MeshSheet const* meshSheet, IsectProjPoint const& hit, Shell const* shell,
                                 Vertex const* vertex, Vector3D& normal, double* angle)
{
  CMeshSheet const* const sheet = meshSheet->Inquire_CachedCMeshSheet();
  if (sheet == nullptr)
    return Error::Invalid_entity;
  if (!Shell_Normal(meshSheet, shell, sheet->Evaluate_Normal(Hit_Parameter(hit)), normal))
    return Error::Invalid_entity;
  if (vertex == nullptr)
    return Error::No_errors;
  CMeshSheetFace const* face = nullptr;
  if (!Compressed_Face(sheet, hit, "CMeshSheetFace_Compute_ShellNormal", &face))
    return Error::Invalid_entity;
  GeneralFrame frame;
  Error const error = face->Compute_VertexJacobianFrame(MeshVertex::Downcast(vertex), nullptr, frame);
  if (error != Error::No_errors)
    return error;
  *angle = Corner_Angle(frame);
  return Error::No_errors;
}

Error MeshFace_ShellNormal(MeshFace const* face, IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                           Vector3D& normal, double* angle)
{
  if (face == nullptr || !Shell_Normal(face->Inquire_Sheet(), shell, face->Evaluate_Normal(Hit_Parameter(hit)), normal))
    return Error::Invalid_entity;
  if (vertex == nullptr)
    return Error::No_errors;
  GeneralFrame frame;
  Error const error = face->Compute_VertexJacobianFrame(MeshVertex::Downcast(vertex), nullptr, frame);
  if (error != Error::No_errors)
    return error;
  *angle = Corner_Angle(frame);
  return Error::No_errors;
}

} // namespace

bool MeshSheet_Compute_HitVertex(IsectProjPoint const& hit, Vertex const** vertex)
{
  MeshSheet const* const sheet = MeshSheet::Downcast(hit.end1.entity);
  if (sheet == nullptr)
    return false;
  *vertex = sheet->Inquire_Compressed() ? CompressedFace_HitVertex(sheet->Inquire_CachedCMeshSheet(), hit)
                                        : MeshFace_HitVertex(MeshFace::Downcast(hit.end1.subEntity), hit);
  return true;
}

bool MeshSheet_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                                   Vector3D& normal, double* angle, Error* status)
{
  MeshSheet const* const sheet = MeshSheet::Downcast(hit.end1.entity);
  if (sheet == nullptr)
    return false;
  normal = Vector3D(0.0, 0.0, 0.0);
  if (vertex)
    *angle = -180.0;
  *status = sheet->Inquire_Compressed()
              ? CompressedFace_ShellNormal(sheet, hit, shell, vertex, normal, angle)
              : MeshFace_ShellNormal(MeshFace::Downcast(hit.end1.subEntity), hit, shell, vertex, normal, angle);
  return true;
}

} // namespace RQ
