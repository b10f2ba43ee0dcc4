// The mesh model's combining operations: imprint-and-trim against tools, the Booleans, and
// the completion of lists of models they hand back. Each drives the mesh model imprinter
// and the mesh model trimmer; the plane operations are in MeshModel_PlaneOperations.cpp.
#include "MeshModel_Operations.h"

#include <memory>

#include "MeshPairingLookup.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshModelTrimmer.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"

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

  EntityReference<MeshModel> const self(this);
  EntityReference<MeshModel> const toolWatch(tool);
  EntityList<MeshModel> const tools(tool);
  EntityMapper* made = nullptr;
  bool const imprinted = MeshModelImprinter::Model_Imprint_Models(this, &tools, tolerance, true, &made);
  std::unique_ptr<EntityMapper> const pairs(made);
  Error result = imprinted ? Error::No_errors : Error::Invalid_topology;

  if (!pairs)
  {
    // A failed imprint without a map leaves both models as they were, listed.
    bool const apart = imprinted;
    if (!apart || op == Union)
    {
      results->Append(this);
      results->Append(tool);
    }
    else if (op == Intersection)
    {
      Delete();
      tool->Delete();
      *changed = true;
    }
    else
    {
      results->Append(this);
      tool->Delete();
      *changed = true;
    }
    return result;
  }

  if (Pairing_Holds_Pairs(pairs.get()))
    *changed = true;
  bool const keepTargetInside = op == Intersection;
  bool const keepToolInside = op != Union;
  EntityList<MeshModel> modelPieces;
  EntityList<MeshModel> toolPieces;
  if (imprinted)
    result = MeshModelTrimmer::Model_ClassifyAndTrim(this, tool, pairs.get(), true, keepTargetInside, true, true,
                                                     keepToolInside, &modelPieces, &toolPieces);
  if (!*changed && (modelPieces.Size() != 1 || toolPieces.Size() != 1))
    *changed = true;
  EntityList<MeshModel> all = modelPieces;
  all += toolPieces;

  if (result == Error::No_errors)
  {
    Error negated;
    if (op == Subtraction)
      for (int i = 0; i < toolPieces.Size(); i++)
      {
        Error const code = toolPieces[i]->Op_Negate();
        if (code != Error::No_errors)
          negated = code;
      }
    Error const assembled = MeshModelTrimmer::Model_Assemble(all, pairs.get(), *results);
    if (!*changed && results->Size() < all.Size())
      *changed = true;
    result = assembled != Error::No_errors ? assembled : negated;
    if (result == Error::No_errors)
      return result;
  }
  else
    *results = all;

  List_IfAlive(self, results);
  List_IfAlive(toolWatch, results);
  Error const finished = MeshModels_Op_Finish(*results);
  if (finished != Error::No_errors)
    result = finished;
  *changed = true;
  return result;
}

} // namespace RQ
