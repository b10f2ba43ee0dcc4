// The mesh model's plane operations: a model of one planar face spanning a parameter box,
// the slice of a model by a plane (the plane's part inside the model), the split of a
// model by a plane (its part on the negative side), and the separation of listed sheets
// into models of their own.
#include <unordered_set>

#include "MeshModel_Operations.h"
#include "MeshUnglueTools.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq/topology/InteriorShellSeparation.h"

namespace RQ
{

namespace
{

// The plane model spanning the model's extent box (in `box`), for a plane (unparameterised
// in `unparm`) that cuts the box; `cuts` false (and no model) when the plane misses it.
Error Plane_ModelOverBox(MeshModel const* model, Plane const* plane, IntervalVector3D& box,
                         UnparameterizedPlane& unparm, bool* cuts, MeshModel** planeModel)
{
  *planeModel = nullptr;
  *cuts = false;
  Error code = model->Inquire_ExtentBox(box);
  if (code != Error::No_errors)
    return code;
  code = plane->Inquire_UnparmPlane(&unparm);
  if (code != Error::No_errors)
    return code;
  *cuts = box.Intersect_Plane(&unparm);
  if (!*cuts)
    return Error::No_errors;
  IntervalVector2D limits;
  Error const spanned = plane->Compute_LimitsSpanningExtentBox(box, limits);
  if (spanned != Error::No_errors)
    return spanned;
  Error const created = MeshModel::Create_FromPlane(plane, limits, planeModel);
  if (created != Error::No_errors && *planeModel)
  {
    // A partly built plane model is of no use to the caller.
    (*planeModel)->Delete();
    *planeModel = nullptr;
  }
  return created;
}

// Kills the plane model's watched corner when it survived the operation and finishes the
// results again; the finishing error, else the kill error, else `result`.
Error Remove_Corner(EntityReference<MeshVertex> const& corner, EntityList<MeshModel>* results, Error result)
{
  MeshVertex* const vertex = corner.Get();
  if (!vertex)
    return result;
  Error const killed = vertex->Op_Kill();
  Error const finished = MeshModels_Op_Finish(*results);
  if (finished != Error::No_errors)
    return finished;
  return killed != Error::No_errors ? killed : result;
}

bool Listed(std::unordered_set<Sheet const*> const& listed, Sheet const* sheet)
{
  return sheet && listed.count(sheet) != 0;
}

} // namespace

Error MeshModel::Create_FromPlane(Plane const* plane, IntervalVector2D const& box, MeshModel** model)
{
  *model = nullptr;
  MeshModel* made = nullptr;
  Error code = Op_Create(&made);
  *model = made;
  if (code != Error::No_errors || !made)
    return code;
  MeshSheet* sheet = nullptr;
  code = MeshSheet::Op_Create(made, &sheet, nullptr);
  if (code != Error::No_errors)
    return code;
  Vector2D const corners[4] = {Vector2D(box[0].Min(), box[1].Min()), Vector2D(box[0].Max(), box[1].Min()),
                               Vector2D(box[0].Max(), box[1].Max()), Vector2D(box[0].Min(), box[1].Max())};
  EntityList<MeshVertex> ring;
  for (Vector2D const& uv : corners)
  {
    Vector3D point;
    code = plane->Evaluate(uv, point);
    if (code != Error::No_errors)
      return code;
    MeshVertex* vertex = nullptr;
    code = MeshVertex::Op_Create(made, point, &vertex);
    if (code != Error::No_errors)
      return code;
    ring.Append(vertex);
  }
  MeshFace* face = nullptr;
  code = MeshFace::Op_Create(sheet, &ring, nullptr, &face, nullptr);
  if (code != Error::No_errors)
    return code;
  // The corners become independent once the face exists: making the face recomputes the
  // owners of its vertices.
  for (int i = 0; i < ring.Size(); i++)
  {
    code = ring[i]->Assign_IndependentBoundary(true);
    if (code != Error::No_errors)
      return code;
  }
  code = sheet->Compute_SurfaceVertexNormals();
  if (code != Error::No_errors)
    return code;

  EntityList<MeshModel> split;
  bool deleted = false;
  code = made->Op_Finish(0.0, false, false, &split, &deleted);
  if (deleted)
  {
    // Never hand out a model that is gone.
    *model = nullptr;
    return code != Error::No_errors ? code : Error::Invalid_topology;
  }
  if (code != Error::No_errors)
    return code;
  if (!split.IsEmpty())
  {
    Entity::Delete_Multiple(&split.Upcast_NonConst<Entity>());
    made->Delete();
    *model = nullptr;
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

Error MeshModel::Op_Slice(Plane const* plane, double tolerance, EntityList<MeshModel>* results) const
{
  results->Clear();
  IntervalVector3D box;
  UnparameterizedPlane unparm;
  bool cuts = false;
  MeshModel* planeModel = nullptr;
  Error const code = Plane_ModelOverBox(this, plane, box, unparm, &cuts, &planeModel);
  if (code != Error::No_errors || !cuts)
    return code;

  EntityReference<MeshVertex> const corner(MeshVertex::Downcast(planeModel->Inquire_AnyVertex()));
  // This model is the tool: neither imprinted nor trimmed.
  EntityList<MeshModel> const tools(this);
  EntityList<MeshModel> toolPieces;
  bool changed = false;
  Error const sliced =
    planeModel->ImprintAndTrim(&tools, true, true, false, false, false, tolerance, results, &toolPieces, &changed);
  return Remove_Corner(corner, results, sliced);
}

Error MeshModel::Op_Split(Plane const* plane, double tolerance, EntityList<MeshModel>* results, bool* changed)
{
  results->Clear();
  bool ownChanged = false;
  if (!changed)
    changed = &ownChanged;
  *changed = false;
  IntervalVector3D box;
  UnparameterizedPlane unparm;
  bool cuts = false;
  MeshModel* planeModel = nullptr;
  Error const code = Plane_ModelOverBox(this, plane, box, unparm, &cuts, &planeModel);
  if (code != Error::No_errors)
    return code;
  if (!cuts)
  {
    // The whole model lies on one side: the side of its box centre decides.
    if (unparm.normal.DotProduct(box.Midpoint()) - unparm.offset > 0.0)
    {
      Delete();
      *changed = true;
    }
    else
      results->Append(this);
    return Error::No_errors;
  }

  EntityReference<MeshVertex> const corner(MeshVertex::Downcast(planeModel->Inquire_AnyVertex()));
  // The plane model is this call's own: it is worked on in place, and goes on failure.
  Error const split = MeshModels_Op_Boolean(this, planeModel, false, Intersection, tolerance, results, changed);
  return Remove_Corner(corner, results, split);
}

Error MeshModel::Op_Separate_ListedSheets(EntityList<MeshSheet> const* sheets, bool separately,
                                          EntityList<MeshModel>* rest, EntityList<MeshModel>* separated)
{
  rest->Clear();
  separated->Clear();
  std::unordered_set<Sheet const*> const listed(sheets->begin(), sheets->end());

  EntityList<Face> together;
  for (int i = 0; i < sheets->Size(); i++)
  {
    EntityList<Face> faces;
    (*sheets)[i]->Inquire_Faces(&faces, nullptr);
    if (!separately)
    {
      together += faces;
      continue;
    }
    Error const unglued = Faces_Unglue_WithSurfaceVertices(faces);
    if (unglued != Error::No_errors)
      return unglued;
  }
  if (!separately)
  {
    Error const unglued = Faces_Unglue_WithSurfaceVertices(together);
    if (unglued != Error::No_errors)
      return unglued;
  }

  bool deleted = false;
  Error const finished = Op_Finish(0.0, false, false, rest, &deleted);
  if (finished != Error::No_errors)
    return finished;
  if (!deleted)
    rest->Append(this);

  // Inner shells go off alone when separately, or when listed differently from the
  // region's first shell; the models they make are not examined again.
  for (int m = rest->Size() - 1; m >= 0; m--)
  {
    Error const removed = Model_Remove_ListedInteriorShells(
      (*rest)[m], separately,
      [&listed](Shell* shell) {
        unsigned char side = 0;
        return Listed(listed, shell->Inquire_AnyOrientedSheet(&side));
      },
      [rest](Model* made) {
        if (MeshModel* const piece = MeshModel::Downcast(made))
          rest->Append(piece);
      });
    if (removed != Error::No_errors)
      return removed;
  }

  for (int m = rest->Size() - 1; m >= 0; m--)
    if (Listed(listed, (*rest)[m]->Inquire_AnySheet()))
    {
      separated->Append((*rest)[m]);
      rest->RemoveUnordered(m);
    }
  return Error::No_errors;
}

} // namespace RQ
