// CurvedModelProjectImprinter: the projected imprint of curves on all faces of a curved
// model, finished and checked by the face project imprinter.
#include "rq/operations/CurvedModelProjectImprinter.h"

#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/operations/CurvedFaceProjectImprinter.h"

using namespace RQ;

// Collects the model's curved faces and passes them in one call to the face project imprinter,
// whose error code is returned unchanged. Faces that do not downcast to CurvedFace are left out.
// The mapper may be null, but the model and newGeometry are used unchecked and must be given.
Error CurvedModelProjectImprinter::Model_ProjectImprint_Curves(CurvedModel* model, EntityList<Curve> const* curves,
                                                               Projection const* projection, double tolerance,
                                                               EntityMapper** mapper,
                                                               EntityList<Geometry>* newGeometry)
{
  if (mapper)
    *mapper = nullptr;
  newGeometry->Clear();
  EntityList<Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  EntityList<CurvedFace> curvedFaces;
  for (int i = 0; i < faces.Size(); i++)
    if (CurvedFace* const face = CurvedFace::Downcast(faces[i]))
      curvedFaces.Append(face);
  // A null curve list becomes an empty one, so the face imprinter still runs.
  EntityList<Curve> const none;
  return CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves(curvedFaces, curves ? *curves : none, projection,
                                                                 tolerance, true, mapper, *newGeometry);
}
