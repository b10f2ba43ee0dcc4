// The mesh model's combining operations: imprint-and-trim against tools, the Booleans, and
// the completion of lists of models they hand back. Each drives the mesh model imprinter
// and the mesh model trimmer; the plane operations are in MeshModel_PlaneOperations.cpp.
#include "MeshModel_Operations.h"

#include <memory>
#include <vector>

#include "MeshPairingLookup.h"
#include "rq/base/CharString.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshModelTrimmer.h"
#include "rq/object/Database.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

void Delete_Models(EntityList<MeshModel>& models)
{
  Entity::Delete_Multiple(&models.Upcast_NonConst<Entity>());
  models.Clear();
}

// Appends the model when it still exists and is not listed yet.
void List_IfAlive(EntityReference<MeshModel> const& watched, EntityList<MeshModel>* list)
{
  if (MeshModel* const model = watched.Get())
    if (list->IndexOf(model) < 0)
      list->Append(model);
}

} // namespace

Error MeshModels_Op_Finish(EntityList<MeshModel>& models)
{
  Error result;
  bool failedBefore = false;
  for (int i = models.Size() - 1; i >= 0; i--)
  {
    MeshModel* const model = models[i];
    EntityList<MeshModel> fresh;
    bool deleted = false;
    Error const finished = model->Op_Finish(0.0, false, false, &fresh, &deleted);
    if (finished != Error::No_errors || failedBefore)
    {
      // Once one model has failed, every model still to be visited goes too.
      if (!deleted)
        model->Delete();
      deleted = true;
      Delete_Models(fresh);
      if (finished != Error::No_errors)
      {
        result = finished;
        failedBefore = true;
      }
    }
    if (deleted)
      models.RemoveUnordered(i);
    // Split-off models are not finished again: they land beyond the index still to visit.
    models += fresh;
  }
  return result;
}

Error MeshModel::ImprintAndTrim(EntityList<MeshModel> const* tools, bool trimTarget, bool keepTargetInside,
                                bool imprintTool, bool trimTool, bool keepToolInside, double tolerance,
                                EntityList<MeshModel>* targetPieces, EntityList<MeshModel>* toolPieces, bool* changed)
{
  targetPieces->Clear();
  toolPieces->Clear();
  bool ownChanged = false;
  if (!changed)
    changed = &ownChanged;
  *changed = false;
  if (tools->IsEmpty())
    return Error::Invalid_specification;

  EntityReference<MeshModel> const self(this);
  EntityReference<MeshModel> const firstTool((*tools)[0]);
  EntityMapper* made = nullptr;
  bool const imprinted = MeshModelImprinter::Model_Imprint_Models(this, tools, tolerance, imprintTool, &made);
  std::unique_ptr<EntityMapper> const pairs(made);
  Error result = imprinted ? Error::No_errors : Error::Invalid_topology;

  if (!pairs)
  {
    // Apart, or an imprint that could not start: nothing was changed by the imprint. A
    // failed one leaves every model as it was, listed.
    bool const apart = imprinted;
    if (apart && keepTargetInside)
    {
      Delete();
      *changed = true;
    }
    else
      targetPieces->Append(this);
    if (imprintTool)
    {
      if (apart && keepToolInside)
      {
        EntityList<MeshModel> gone = *tools;
        Delete_Models(gone);
        *changed = true;
      }
      else
        *toolPieces += *tools;
    }
    return result;
  }

  if (Pairing_Holds_Pairs(pairs.get()))
    *changed = true;
  if (imprinted)
    result = MeshModelTrimmer::Model_ClassifyAndTrim(this, (*tools)[0], pairs.get(), trimTarget, keepTargetInside,
                                                     imprintTool, trimTool, keepToolInside, targetPieces, toolPieces);
  if (!*changed && (targetPieces->Size() != 1 || toolPieces->Size() != 1))
    *changed = true;
  if (result != Error::No_errors)
  {
    List_IfAlive(self, targetPieces);
    if (imprintTool)
      List_IfAlive(firstTool, toolPieces);
    Error const finishedTargets = MeshModels_Op_Finish(*targetPieces);
    if (finishedTargets != Error::No_errors)
      result = finishedTargets;
    if (imprintTool)
    {
      Error const finishedTools = MeshModels_Op_Finish(*toolPieces);
      if (finishedTools != Error::No_errors)
        result = finishedTools;
    }
    *changed = true;
  }
  return result;
}

namespace
{

// A copy of the model in the model's database (when it has one); null when either fails.
MeshModel* Working_Copy(MeshModel const* model)
{
  MeshModel* const copy = MeshModel::Downcast(model->Copy(false));
  if (!copy)
    return nullptr;
  if (Database* const database = model->Inquire_Database())
    if (database->Attach_Entity(copy) != Error::No_errors)
    {
      copy->Delete();
      return nullptr;
    }
  return copy;
}

// Deletes the listed models that still exist.
void Delete_Existing(std::vector<EntityReference<MeshModel>> const& watched)
{
  EntityList<MeshModel> existing;
  for (EntityReference<MeshModel> const& model : watched)
    List_IfAlive(model, &existing);
  Delete_Models(existing);
}

// True when an edge of the tool's piece is paired with the model's.
bool Piece_Joined(MeshModel const* piece, EntityMapper const* pairs)
{
  EntityList<Edge> edges;
  piece->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if (Pairing_Partner(pairs, edges[i], false))
      return true;
  return false;
}

// The point of the first coedge along a paired edge whose face lies on a face of the other
// model there (the trimmer's coedge test answers On) without the imprint having paired
// the two as coincident: the operands touch face on face within the tolerance, as where a
// solid lying on a face has the face's vertices near the line of contact, and no face
// there can be told inside or outside the other model. False when there is none.
bool Pairs_Find_TangentFace(EntityMapper const* pairs, Vector3D* where)
{
  for (bool const forward : {true, false})
  {
    EntityList<MeshFace> coincident;
    pairs->Inquire_Entities<MeshFace>(forward, &coincident);
    EntitySet<MeshFace> const on(coincident);
    EntityList<MeshEdge> paired;
    pairs->Inquire_Entities<MeshEdge>(forward, &paired);
    for (int i = 0; i < paired.Size(); i++)
    {
      Topology const* const partner = Pairing_Partner_As<Topology>(pairs, paired[i], forward);
      if (!partner)
        continue;
      EntityList<Coedge> coedges;
      paired[i]->Inquire_Coedges(&coedges, nullptr);
      for (int c = 0; c < coedges.Size(); c++)
      {
        MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[c]);
        MeshFace const* const face = coedge ? MeshFace::Downcast(coedge->Inquire_Face()) : nullptr;
        if (!face || on.Contains(face))
          continue;
        Topology* side = nullptr;
        if (MeshModelTrimmer::MeshTopology_Classify_Coedge(partner, coedge, &side) == SetClassification_On)
        {
          *where = paired[i]->Compute_Centroid();
          return true;
        }
      }
    }
  }
  return false;
}

// Gives each vertex inside a sheet of the results one surface vertex again. The imprint
// split the surface vertices of the vertices on its edges, one per side; where the
// operation kept both sides of such an edge and nothing else met there (a cylinder lying
// on a face, subtracted), the edge is an interior edge of one sheet again and its vertices
// keep the two. The first failing merge is answered.
Error Results_Merge_SplitSurfaceVertices(EntityList<MeshModel> const& results)
{
  for (int i = 0; i < results.Size(); i++)
  {
    EntityList<Vertex> vertices;
    results[i]->Inquire_Vertices(&vertices, nullptr);
    for (int k = 0; k < vertices.Size(); k++)
    {
      MeshVertex* const vertex = MeshVertex::Downcast(vertices[k]);
      if (!vertex || vertex->Inquire_OwningTopologyDimension() != 2)
        continue;
      EntityList<SurfaceVertex> surfaceVertices;
      vertex->Inquire_SurfaceVertices(&surfaceVertices);
      if (surfaceVertices.Size() <= 1)
        continue;
      int merged = 0;
      Error const status = vertex->Merge_SurfaceVerticesInSheet(nullptr, &merged);
      if (status != Error::No_errors)
        return status;
    }
  }
  return Error::No_errors;
}

// The Boolean proper on two working copies, which it consumes: the imprint, the trim, the
// tool's pieces reversed for a subtraction and the assembly, the results in `results`.
// `apart` tells that the imprint found nothing in common (then nothing was changed and
// both copies are left as they were, for the caller to delete). After a failure nothing of
// the copies is left.
Error Combine_Copies(MeshModel* model, MeshModel* tool, BooleanOp op, double tolerance,
                     EntityList<MeshModel>* results, bool* apart)
{
  *apart = false;
  std::vector<EntityReference<MeshModel>> watched = {EntityReference<MeshModel>(model),
                                                     EntityReference<MeshModel>(tool)};
  EntityList<MeshModel> const tools(tool);
  EntityMapper* made = nullptr;
  bool const imprinted = MeshModelImprinter::Model_Imprint_Models(model, &tools, tolerance, true, &made);
  std::unique_ptr<EntityMapper> const pairs(made);
  if (!pairs && imprinted)
  {
    *apart = true;
    return Error::No_errors;
  }
  if (!imprinted)
  {
    ErrorLogger::LogError("MeshModel::Op_Boolean:  The intersection of the tool and the model could not be "
                          "imprinted on both!\n");
    Delete_Existing(watched);
    return Error::Invalid_topology;
  }

  Vector3D touching;
  if (Pairs_Find_TangentFace(pairs.get(), &touching))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshModel::Op_Boolean:  The tool and the model touch face on face within the tolerance near %s, where the "
      "imprint found no coincident faces: Booleans of tangent faces are not supported!\n",
      touching.ToCharString().ConstData()));
    Delete_Existing(watched);
    return Error::Invalid_topology;
  }
  bool const keepTargetInside = op == Intersection;
  bool const keepToolInside = op != Union;
  EntityList<MeshModel> modelPieces;
  EntityList<MeshModel> toolPieces;
  Error result = MeshModelTrimmer::Model_ClassifyAndTrim(model, tool, pairs.get(), true, keepTargetInside, true,
                                                         true, keepToolInside, &modelPieces, &toolPieces);
  EntityList<MeshModel> all = modelPieces;
  all += toolPieces;
  for (int i = 0; i < all.Size(); i++)
    watched.emplace_back(all[i]);
  if (result != Error::No_errors)
    ErrorLogger::LogError("MeshModel::Op_Boolean:  The faces of the tool and the model could not be told inside "
                          "or outside each other!\n");
  if (result == Error::No_errors && op == Subtraction)
    for (int i = 0; result == Error::No_errors && i < toolPieces.Size(); i++)
    {
      // A piece of the tool that no paired edge joins to the model lies wholly inside it:
      // reversed, it would bound a region of its own inside the model, which the
      // assembly keeps as material (the result weighed as the model alone).
      if (!Piece_Joined(toolPieces[i], pairs.get()))
      {
        ErrorLogger::LogError("MeshModel::Op_Boolean:  A part of the tool lies inside the model, joined to its "
                              "boundary along no edge: a subtraction that leaves a cavity is not supported!\n");
        result = Error::Invalid_topology;
        break;
      }
      result = toolPieces[i]->Op_Negate();
    }
  if (result == Error::No_errors)
  {
    result = MeshModelTrimmer::Model_Assemble(all, pairs.get(), *results);
    if (result != Error::No_errors)
      ErrorLogger::LogError("MeshModel::Op_Boolean:  The kept faces of the tool and the model could not be "
                            "assembled into a result!\n");
  }
  if (result == Error::No_errors)
    result = Results_Merge_SplitSurfaceVertices(*results);
  // A result that fails its own check is no result.
  for (int i = 0; result == Error::No_errors && i < results->Size(); i++)
    if ((*results)[i]->Check_Integrity(0, nullptr) != Error::No_errors)
    {
      ErrorLogger::LogError("MeshModel::Op_Boolean:  The assembled result fails its integrity check!\n");
      result = Error::Invalid_topology;
    }
  if (result != Error::No_errors)
  {
    for (int i = 0; i < results->Size(); i++)
      watched.emplace_back((*results)[i]);
    results->Clear();
    Delete_Existing(watched);
  }
  return result;
}

} // namespace

Error MeshModels_Op_Boolean(MeshModel* model, MeshModel* tool, bool copyTool, BooleanOp op, double tolerance,
                            EntityList<MeshModel>* results, bool* changed)
{
  // The work is done on copies: a failure hands the operands back as they came.
  MeshModel* const modelCopy = Working_Copy(model);
  MeshModel* const toolCopy = !modelCopy ? nullptr : copyTool ? Working_Copy(tool) : tool;
  if (!toolCopy)
  {
    ErrorLogger::LogError("MeshModel::Op_Boolean:  The operands could not be copied to work on!\n");
    if (modelCopy)
      modelCopy->Delete();
    results->Append(model);
    if (copyTool)
      results->Append(tool);
    else
      tool->Delete();
    return Error::Invalid_topology;
  }
  EntityReference<MeshModel> const modelWatch(modelCopy);
  EntityReference<MeshModel> const toolWatch(toolCopy);
  EntityList<MeshModel> made;
  bool apart = false;
  Error const result = Combine_Copies(modelCopy, toolCopy, op, tolerance, &made, &apart);
  if (apart)
  {
    // Nothing in common: the copies go, the operands are kept or deleted as the operation
    // asks.
    if (MeshModel* const copy = modelWatch.Get())
      copy->Delete();
    if (copyTool)
      if (MeshModel* const copy = toolWatch.Get())
        copy->Delete();
    if (op == Union)
    {
      results->Append(model);
      results->Append(tool);
      return Error::No_errors;
    }
    tool->Delete();
    *changed = true;
    if (op == Intersection)
      model->Delete();
    else
      results->Append(model);
    return Error::No_errors;
  }
  if (result != Error::No_errors)
  {
    results->Append(model);
    if (copyTool)
      results->Append(tool);
    return result;
  }
  // Both operands are consumed; the results are made of their copies.
  *results = made;
  *changed = true;
  if (copyTool)
    tool->Delete();
  model->Delete();
  return Error::No_errors;
}

Error MeshModel::Op_Boolean(MeshModel* tool, BooleanOp op, double tolerance, EntityList<MeshModel>* results,
                            bool* changed)
{
  results->Clear();
  bool ownChanged = false;
  if (!changed)
    changed = &ownChanged;
  *changed = false;
  if (op != Union && op != Intersection && op != Subtraction)
    return Error::Invalid_specification;
  return MeshModels_Op_Boolean(this, tool, true, op, tolerance, results, changed);
}

} // namespace RQ
