// The triangles of a mesh sheet (in face-ring order and in strips) and the split or
// planarisation of every face of a sheet or of a model, announced by one change event per
// changed sheet.
#include "rq/base/CharString.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshFaceTriangulator.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

using FaceOperation = Error (MeshFace::*)(EntityList<MeshFace>*);

// Runs the operation on every face of a linear sheet (see MeshSheet.h).
Error Sheet_Split_Faces(MeshSheet* sheet, FaceOperation operation, char const* nonlinearFormat)
{
  // The degree is tested before the faces are gathered, so a sheet of degree 2 or more is turned
  // away with none of its faces touched. The caller's format must hold one %s, which takes the
  // text of the Nonlinear_mesh error.
  if (sheet->Inquire_Degree() >= 2)
  {
    ErrorLogger::LogError(CharString::Sprintf(nonlinearFormat, Error(Error::Nonlinear_mesh).ToCharString().ConstData()));
    return Error::Nonlinear_mesh;
  }
  // The list is filled once, before the first operation, so faces made in the loop are not
  // themselves visited.
  EntityList<Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  Error remembered = Error::No_errors;
  int made = 0;
  for (int f = 0; f < faces.Size(); f++)
  {
    MeshFace* const face = MeshFace::Downcast(faces[f]);
    if (face == nullptr)
      continue;
    EntityList<MeshFace> newFaces;
    Error const status = (face->*operation)(&newFaces);
    made += newFaces.Size();
    // A failing face does not stop the loop. The last failure is the one kept: statuses ok, A, ok,
    // B leave B.
    if (status != Error::No_errors)
      remembered = status;
  }
  // The count decides whether the sheet changed: three faces that each report 2 new ones give 6
  // and a single broadcast, while 0 returns without an event.
  if (made == 0 || remembered != Error::No_errors)
    return remembered;
  Error const announced = ChangeEvent(sheet).Broadcast();
  if (announced == Error::No_errors)
    sheet->Reset_ExtentBox();
  return announced;
}

// Each mesh sheet runs the operation by itself and so announces its own changes. A failing sheet
// does not keep later ones from their turn, and the last failure is returned.
Error Model_Split_Faces(MeshModel* model, Error (MeshSheet::*operation)())
{
  EntityList<Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  Error result = Error::No_errors;
  for (int s = 0; s < sheets.Size(); s++)
    if (MeshSheet* const sheet = MeshSheet::Downcast(sheets[s]))
    {
      Error const status = (sheet->*operation)();
      if (status != Error::No_errors)
        result = status;
    }
  return result;
}

} // namespace

Error MeshSheet::Inquire_Triangles(Array<MeshFaceTriangle>* triangles) const
{
  // Cleared once here, because the same array is then handed to the triangulator for face after
  // face.
  triangles->Clear();
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Error result = Error::No_errors;
  for (int f = 0; f < faces.Size(); f++)
  {
    MeshFace const* const face = MeshFace::Downcast(faces[f]);
    if (face == nullptr)
      continue;
    Error const status = MeshFaceTriangulator::Inquire_Triangles(face, triangles);
    // These three statuses are remembered and the remaining faces are still visited, so the caller
    // can receive an error together with usable triangles. Any other failure ends the walk at
    // once, with the array as it then stands.
    if (status == Error::Unable_to_triangulate || status == Error::Loops_cross ||
        status == Error::Meshloop_toofewvertices)
      result = status;
    else if (status != Error::No_errors)
      return status;
  }
  return result;
}

Error MeshSheet::Inquire_StrippedTriangles(Array<MeshFaceTriangle>* triangles, Array<int>* stripStarts) const
{
  return MeshFaceTriangulator::Sheet_Inquire_StrippedTriangles(this, triangles, stripStarts);
}

Error MeshSheet::Triangulate_Faces()
{
  return Sheet_Split_Faces(this, &MeshFace::Triangulate, "MeshSheet::Triangulate_Faces:  %s!\n");
}

Error MeshSheet::Planarize_Faces()
{
  return Sheet_Split_Faces(this, &MeshFace::Planarize, "Sheet::Planarize_Faces:  %s!\n");
}

Error MeshModel::Triangulate_Faces()
{
  return Model_Split_Faces(this, &MeshSheet::Triangulate_Faces);
}

Error MeshModel::Planarize_Faces()
{
  return Model_Split_Faces(this, &MeshSheet::Planarize_Faces);
}

} // namespace RQ
