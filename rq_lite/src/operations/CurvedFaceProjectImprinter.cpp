// CurvedFaceProjectImprinter: projection of curves onto curved faces and the imprint of
// the projected parameter-space curves, with the optional finish of the faces' model.
#include "rq/operations/CurvedFaceProjectImprinter.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/surfaces/Projection.h"
#include "rq/surfaces/PSpaceCurve.h"

using namespace RQ;

namespace
{

// The parameter-space curves that the cache relates to `curve` and that lie on `surface`
// itself (not on an equal copy of it). Anything cached that is not a parameter-space
// curve is reported and skipped.
EntityList<PSpaceCurve> Cached_Curves(EntityMapper const* cache, Curve const* curve, Surface const* surface)
{
  EntityList<PSpaceCurve> found;
  Array<unsigned long> uids;
  // The cache is keyed by the curve alone, so one curve can bring back projections made on several
  // surfaces; the surface test below picks out the right ones.
  cache->Map_UID(UIDMapper::Entity_UID(curve), &uids);
  for (int i = 0; i < uids.Size(); i++)
  {
    PSpaceCurve* const pspace = RQ::Mapped_As<PSpaceCurve>(uids[i]);
    if (!pspace)
      continue;
    if (pspace->Inquire_OnSurface(surface))
      found.Append(pspace);
  }
  return found;
}

// The curve projected onto the surface as the projection asks; 2089 with its message for
// an unknown kind.
Error Project_Curve(Surface const* surface, Curve const* curve, Projection const* projection, double tolerance,
                    EntityList<PSpaceCurve>* result)
{
  result->Clear();
  // A null projection gets -1, which is meant to match neither kind and so end in the error below.
  int const kind = projection ? projection->kind : -1;
  if (kind == Projection::Kind_Direction)
    return surface->VectorProject_Curve(curve, projection->direction, tolerance, result);
  if (kind == Projection::Kind_Normal)
    return surface->NormalProject_Curve(curve, tolerance, result);
  ErrorLogger::LogError(
    "INTERNAL ERROR:  CurvedFaceProjectImprinter::Face_ProjectImprint_Curve:  Unexpected projection type\n");
  return Error::Invalid_specification;
}

// Finishes the model that the faces belong to; it must stay one model. Split-off models
// are deleted on failure.
Error Finish_Model(CurvedModel* model)
{
  EntityList<CurvedModel> splitOff;
  bool deleted = false;
  Error result = model->Op_Finish(&splitOff, &deleted);
  // A finish that reports no error still fails here if it deleted the model or split others off,
  // because the caller counts on the one model it passed in.
  if (result == Error::No_errors && (deleted || splitOff.Size() != 0))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves:  Unexpected "
                          "topology after regularization!\n");
    result = Error::Invalid_topology;
  }
  if (result != Error::No_errors && splitOff.Size() != 0)
  {
    // A failing finish may have deleted some of them already.
    EntityReferenceList<CurvedModel> watched;
    watched.Append_All(splitOff);
    EntityList<CurvedModel> existing = watched.Existing();
    watched.Clear();
    Entity::Delete_Multiple(&existing.Upcast_NonConst<Entity>());
  }
  return result;
}

} // namespace

// One state serves a whole run. The edge mapper relates each new edge to the curve it came from;
// the cache relates a curve to its projections, so that faces sharing a surface project it once if
// it left an edge.
CurvedFaceProjectImprinter::State::State(double tol)
  : tolerance(tol), edgeMapper(new EntityMapper(false, false)), curveCache(new EntityMapper(true, false))
{
}

CurvedFaceProjectImprinter::State::~State()
{
  // After the edge mapper has been handed to the caller the pointer is null, and deleting null
  // does nothing.
  delete edgeMapper;
  delete curveCache;
}

// Imprints the curves one after another on the faces and on the pieces that earlier curves cut
// from them. The new geometry and the mapper are handed back after a failure too, and the caller
// then owns the mapper. With no faces the mapper stays null.
Error CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves(EntityList<CurvedFace>& faces,
                                                              EntityList<Curve> const& curves,
                                                              Projection const* projection, double tolerance,
                                                              bool finish, EntityMapper** mapper,
                                                              EntityList<Geometry>& newGeometry)
{
  if (mapper)
    *mapper = nullptr;
  newGeometry.Clear();
  if (faces.Size() == 0)
    return Error::No_errors;
  State state(tolerance);

  CurvedModel* const model = CurvedModel::Downcast(faces[0] ? faces[0]->Inquire_Model() : nullptr);
  // Pieces are added to this copy, so the caller's list keeps its entries.
  EntityList<CurvedFace> working = faces;
  Error result;
  // A curve that fails ends the imprint (its other faces are still done).
  for (int c = 0; c < curves.Size() && result == Error::No_errors; c++)
  {
    // Going backwards keeps pieces appended in this round out of it; they have already received
    // this curve inside Face_ProjectImprint_Curve. If face 1 of two is split, the piece lands at
    // index 2, face 0 is next, and the following curve starts at 2.
    for (int f = working.Size() - 1; f >= 0; f--)
    {
      ProjectImprintResults made;
      Error const error = Face_ProjectImprint_Curve(state, working[f], curves[c], projection, &made);
      // Collected before the error is looked at, so that geometry from a partly failed imprint
      // still reaches the clean-up below.
      newGeometry += made.newGeometry;
      working += made.newFaces;
      if (error != Error::No_errors)
        result = error;
    }
  }

  if (result == Error::No_errors && finish && model)
  {
    // Finishing the model may delete geometry. The reference list is filled beforehand so that
    // only entities that still exist are put back into the result.
    EntityReferenceList<Geometry> watched;
    watched.Append_All(newGeometry);
    result = Finish_Model(model);
    newGeometry = watched.Existing();
  }

  // Geometry that no topology uses any more goes.
  for (int i = newGeometry.Size() - 1; i >= 0; i--)
    if (!newGeometry[i]->Inquire_Bound())
    {
      newGeometry[i]->Delete();
      // Entries behind i have been checked already, so a removal that changes their order does not
      // make the walk miss one.
      newGeometry.RemoveUnordered(i);
    }

  if (mapper)
  {
    *mapper = state.edgeMapper;
    // Clearing the pointer keeps the state's destructor from deleting the mapper that the caller
    // now holds. If no mapper was asked for, the state deletes it.
    state.edgeMapper = nullptr;
  }
  return result;
}

// Imprints one curve on one face, with cached projections if there are some for this surface.
// Fresh projections are kept and cached if at least one edge came of them, and are deleted
// otherwise.
Error CurvedFaceProjectImprinter::Face_ProjectImprint_Curve(State& state, CurvedFace* face, Curve const* curve,
                                                            Projection const* projection,
                                                            ProjectImprintResults* results)
{
  results->newGeometry.Clear();
  results->newFaces.Clear();
  Surface* const surface = face->Inquire_Surface(nullptr);
  if (!surface)
    return Error::Missing_geometry;

  EntityList<PSpaceCurve> pspaceCurves = Cached_Curves(state.curveCache, curve, surface);
  // Reused curves were reported as new geometry by an earlier call, so they must be neither
  // deleted, cached nor reported again here.
  bool const reused = pspaceCurves.Size() != 0;
  if (!reused)
  {
    Error const projected = Project_Curve(surface, curve, projection, state.tolerance, &pspaceCurves);
    if (projected != Error::No_errors)
    {
      // A projection that fails midway may have produced some curves already; nothing else refers
      // to them yet.
      Entity::Delete_Multiple(&pspaceCurves.Upcast_NonConst<Entity>());
      return projected;
    }
    // A curve that does not project onto this face is no error.
    if (pspaceCurves.Size() == 0)
      return Error::No_errors;
  }

  // The face may be cut by the first projected curve, so the later ones must be tried on the
  // pieces as well.
  EntityList<CurvedFace> targets;
  targets.Append(face);
  bool madeEdge = false;
  Error result;
  for (int p = 0; p < pspaceCurves.Size() && result == Error::No_errors; p++)
  {
    for (int f = targets.Size() - 1; f >= 0; f--)
    {
      EntityList<CurvedEdge> newEdges;
      EntityList<CurvedFace> newFaces;
      Error const error = targets[f]->Imprint_SurfaceCurve(pspaceCurves[p], nullptr, &newEdges, &newFaces);
      // Pieces are added even when the imprint reports an error, so the lists match what was
      // really made. The backward walk leaves them for the next projected curve.
      targets += newFaces;
      results->newFaces += newFaces;
      for (int e = 0; e < newEdges.Size(); e++)
      {
        state.edgeMapper->Add_Mapping(newEdges[e], curve, false);
        madeEdge = true;
      }
      if (error != Error::No_errors)
        result = error;
    }
  }

  if (!reused)
  {
    // One edge is enough to keep the whole set, including curves that made none; the caller
    // deletes those that stay unbound once all curves are done.
    if (madeEdge)
      for (int p = 0; p < pspaceCurves.Size(); p++)
      {
        state.curveCache->Add_Mapping(curve, pspaceCurves[p], false);
        results->newGeometry.Append(pspaceCurves[p]);
      }
    else
      Entity::Delete_Multiple(&pspaceCurves.Upcast_NonConst<Entity>());
  }
  return result;
}
