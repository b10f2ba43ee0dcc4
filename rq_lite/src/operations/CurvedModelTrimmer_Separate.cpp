// CurvedModelTrimmer: the separation of a model into the models of listed faces and the
// models of the rest (ungluing, finishing, and the removal of interior shells listed apart
// from their region's outer shell), and the moving of listed faces out of their sheets.
#include "rq/operations/CurvedModelTrimmer.h"

#include <cstdint>
#include <cstdlib>

#include "rq/base/Hash.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/InteriorShellSeparation.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedSheet;
using RQ::EntityList;
using RQ::Error;
using RQ::Face;

namespace
{

using FaceTable = RQ::Hash<Face const*, bool>;

// Orders two face pointers by the address of the sheet that owns each face.
int FaceCompare(void const* a, void const* b)
{
  Face const* const first = *static_cast<Face const* const*>(a);
  Face const* const second = *static_cast<Face const* const*>(b);
  std::uintptr_t const x = reinterpret_cast<std::uintptr_t>(first->Inquire_Sheet());
  std::uintptr_t const y = reinterpret_cast<std::uintptr_t>(second->Inquire_Sheet());
  if (x == y)
    return 0;
  return x < y ? -1 : 1;
}

// Unglues the listed faces from the others: each face on its own, or all together.
Error Faces_Unglue(EntityList<CurvedFace> const& faces, bool separately)
{
  EntityList<RQ::Edge> newEdges;
  EntityList<RQ::Vertex> newVertices;
  EntityList<RQ::Sheet> newSheets;
  if (!separately)
    return Face::Op_Unglue(&faces.Upcast_Const<Face>(), &newEdges, &newVertices, &newSheets);
  for (int i = 0; i < faces.Size(); i++)
  {
    EntityList<Face> one;
    one.Append(faces[i]);
    Error const status = Face::Op_Unglue(&one, &newEdges, &newVertices, &newSheets);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

} // namespace

Error CurvedModelTrimmer::Model_Separate_ListedFaces(CurvedModel* model, EntityList<CurvedFace> const* faces,
                                                     bool separately, EntityList<CurvedModel>* rest,
                                                     EntityList<CurvedModel>* listed)
{
  rest->Clear();
  listed->Clear();
  FaceTable table;
  for (int i = 0; i < faces->Size(); i++)
    table.Insert((*faces)[i], true);

  Error status = Faces_Unglue(*faces, separately);
  if (status != Error::No_errors)
    return status;
  status = model->Maximize_Edges();
  if (status != Error::No_errors)
    return status;
  bool deleted = false;
  status = model->Op_Finish(rest, &deleted);
  if (status != Error::No_errors)
    return status;
  if (!deleted)
    rest->Append(model);

  for (int i = rest->Size() - 1; i >= 0; i--)
  {
    status = RQ::Model_Remove_ListedInteriorShells(
      (*rest)[i], separately,
      [&table](RQ::Shell* shell) {
        unsigned char side = 0;
        return table.Contains(shell->Inquire_AnyOrientedFace(&side));
      },
      [rest](RQ::Model* made) {
        if (CurvedModel* const curved = CurvedModel::Downcast(made))
          rest->Append(curved);
      });
    if (status != Error::No_errors)
      return status;
  }
  for (int i = rest->Size() - 1; i >= 0; i--)
    if (table.Contains((*rest)[i]->Inquire_AnyFace()))
    {
      listed->Append((*rest)[i]);
      rest->RemoveUnordered(i);
    }
  return Error::No_errors;
}

Error CurvedModelTrimmer::Faces_Separate_FromSheets(EntityList<CurvedFace> const* faces,
                                                    EntityList<CurvedSheet>* sheets)
{
  sheets->Clear();
  EntityList<Face> remaining(faces->Upcast_Const<Face>());
  if (remaining.Size() > 1)
    std::qsort(remaining.Data(), remaining.Size(), sizeof(Face*), &FaceCompare);
  EntityList<Face> run;
  EntityList<RQ::Sheet> made;
  while (remaining.Size() > 0)
  {
    RQ::Sheet* const sheet = remaining[remaining.Size() - 1]->Inquire_Sheet();
    run.Clear();
    while (remaining.Size() > 0 && remaining[remaining.Size() - 1]->Inquire_Sheet() == sheet)
    {
      run.Append(remaining[remaining.Size() - 1]);
      remaining.RemoveUnordered(remaining.Size() - 1);
    }
    // Faces outside every sheet have nothing to be separated from.
    if (!sheet)
      continue;
    Error const status = sheet->Op_Separate_ListedFaces(&run, &made);
    for (int i = 0; i < made.Size(); i++)
      if (CurvedSheet* const curved = CurvedSheet::Downcast(made[i]))
        sheets->Append(curved);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}
