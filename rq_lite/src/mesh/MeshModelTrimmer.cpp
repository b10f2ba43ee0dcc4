// The trimming half of the mesh model trimmer: the kept and removed faces of both models
// chosen from their classifications, the removed ones cut off into models of their own and
// deleted, the checks of the pairing map's shape, and the assembly of the kept parts into
// one model with the paired edges glued.
#include "rq/mesh/MeshModelTrimmer.h"

#include <unordered_set>

#include "MeshGeometryTools.h"
#include "MeshPairingLookup.h"
#include "MeshUnglueTools.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq/topology/InteriorShellSeparation.h"

#include <cstdint>
#include <cstdlib>

using namespace RQ;
using namespace RQ::MeshGeometry;

namespace
{

// True when every mapping group of the map has an allowed shape: one old entity with
// exactly one new entity (or none, when allowOneToNone), or several old entities with
// exactly one new entity when allowManyToOne. The first group that is not allowed is
// logged.
bool EntityMapper_Check(EntityMapper const* map, bool allowManyToOne, bool allowOneToNone)
{
  EntityList<Topology> olds;
  map->Inquire_Entities<Topology>(true, &olds);
  for (int i = 0; i < olds.Size(); i++)
  {
    unsigned long const uid = UIDMapper::Entity_UID(olds[i]);
    Array<unsigned long> siblings;
    Array<unsigned long> news;
    map->Map_UID_Full(uid, &siblings, &news);
    // Each group is judged once, at its first old entity.
    if (!siblings.IsEmpty() && siblings[0] != uid)
      continue;
    int const oldCount = siblings.IsEmpty() ? 1 : siblings.Size();
    bool const allowed = oldCount == 1 ? (news.Size() == 1 || (news.IsEmpty() && allowOneToNone))
                                       : (allowManyToOne && news.Size() == 1);
    if (!allowed)
    {
      ErrorLogger::LogError(CharString::Sprintf("EntityMapper_Check:  Found %d-to-%d mapping for %p (%s)\n", oldCount,
                                                news.Size(), static_cast<void*>(olds[i]),
                                                olds[i]->Inquire_Description()));
      return false;
    }
  }
  return true;
}

// True when the two faces are oppositely oriented.
bool Face_Inquire_RelativeOrientation(MeshFace const* face, MeshFace const* other)
{
  return FacePlaneOf(face).normal.DotProduct(FacePlaneOf(other).normal) <= 0.0;
}

// Orders two faces (the arguments point at face pointers) by their sheets, in the order the
// sheets were made (faces without a sheet first).
int FaceCompare(void const* a, void const* b)
{
  Sheet const* const f = (*static_cast<Face* const*>(a))->Inquire_Sheet();
  Sheet const* const g = (*static_cast<Face* const*>(b))->Inquire_Sheet();
  std::uint64_t const x = f ? f->Inquire_Serial() : 0;
  std::uint64_t const y = g ? g->Inquire_Serial() : 0;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The faces one model keeps and removes after its classification.
struct TrimLists
{
  EntityList<MeshFace> kept;
  EntityList<MeshFace> removed;
};

// Classifies `model` against `other` and splits the coincident faces by orientation into
// same and opposite; the four classification lists are returned through `lists`.
struct Classification
{
  EntityList<MeshFace> outside, inside, on, unsure, same, opposite;
};

Error Classify(MeshModel const* model, MeshModel const* other, EntityMapper const* pairs, bool forward,
               Classification& c)
{
  Error const result =
    MeshModelTrimmer::Model_Classify_Faces(model, other, pairs, forward, &c.outside, &c.inside, &c.on, &c.unsure);
  for (int i = 0; i < c.on.Size(); i++)
  {
    MeshFace const* const partner = Pairing_Partner_As<MeshFace>(pairs, c.on[i], forward);
    // A coincident face without a partner face cannot be judged: it is kept.
    if (!partner)
      c.unsure.Append(c.on[i]);
    else if (Face_Inquire_RelativeOrientation(c.on[i], partner))
      c.opposite.Append(c.on[i]);
    else
      c.same.Append(c.on[i]);
  }
  return result;
}

// Trims one model by its lists: listed unchanged when trimming is off or failed, deleted
// when it keeps nothing, otherwise its removed faces cut off and deleted.
Error Trim(MeshModel* model, bool trim, Error result, TrimLists const& lists, EntityList<MeshModel>* out)
{
  if (result != Error::No_errors || !trim)
  {
    out->Append(model);
    return result;
  }
  if (lists.kept.IsEmpty())
    return model->Delete();
  if (lists.removed.IsEmpty())
  {
    out->Append(model);
    return result;
  }
  EntityList<MeshModel> separated;
  Error const cut = MeshModelTrimmer::Model_Separate_ListedFaces(model, &lists.removed, false, out, &separated);
  Entity::Delete_Multiple(&separated.Upcast_NonConst<Entity>());
  return cut;
}

bool Listed(std::unordered_set<Face const*> const& listed, Face const* face)
{
  return face && listed.count(face) != 0;
}

} // namespace

Error MeshModelTrimmer::Model_ClassifyAndTrim(MeshModel* target, MeshModel* tool, EntityMapper* pairs,
                                              bool trimTarget, bool keepTargetInside, bool imprintTool, bool trimTool,
                                              bool keepToolInside, EntityList<MeshModel>* targetOut,
                                              EntityList<MeshModel>* toolOut)
{
  targetOut->Clear();
  EntityList<MeshModel> ownToolOut;
  if (!toolOut)
    toolOut = &ownToolOut;
  toolOut->Clear();
  Error result;

  TrimLists targetLists;
  if (trimTarget)
  {
    Classification c;
    result = Classify(target, tool, pairs, true, c);
    targetLists.kept = keepTargetInside ? c.inside : c.outside;
    targetLists.removed = keepTargetInside ? c.outside : c.inside;
    bool const keepSame = keepToolInside == keepTargetInside;
    targetLists.kept += keepSame ? c.same : c.opposite;
    targetLists.removed += keepSame ? c.opposite : c.same;
    targetLists.kept += c.unsure;
  }

  TrimLists toolLists;
  if (trimTool)
  {
    Classification c;
    Error const classified = Classify(tool, target, pairs, false, c);
    if (classified != Error::No_errors)
      result = classified;
    toolLists.kept = keepToolInside ? c.inside : c.outside;
    toolLists.removed = keepToolInside ? c.outside : c.inside;
    // The tool never keeps a coincident face.
    toolLists.removed += c.same;
    toolLists.removed += c.opposite;
    toolLists.kept += c.unsure;
  }

  result = Trim(target, trimTarget, result, targetLists, targetOut);
  if (!EntityMapper_Check(pairs, !imprintTool, false))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshModelTrimmer::Model_ClassifyAndTrim:  Invalid mappings after trimming "
                          "target!\n");
    return Error::Invalid_topology;
  }
  if (!imprintTool)
    return result;

  result = Trim(tool, trimTool, result, toolLists, toolOut);
  if (!EntityMapper_Check(pairs, false, true))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshModelTrimmer::Model_ClassifyAndTrim:  Invalid mappings after trimming "
                          "tool!\n");
    return Error::Invalid_topology;
  }
  return result;
}

Error MeshModelTrimmer::Model_Separate_ListedFaces(MeshModel* model, EntityList<MeshFace> const* faces, bool oneByOne,
                                                   EntityList<MeshModel>* remaining,
                                                   EntityList<MeshModel>* separated)
{
  remaining->Clear();
  separated->Clear();
  // Membership by address: faces may go while the model is finished.
  std::unordered_set<Face const*> listed(faces->begin(), faces->end());

  if (oneByOne)
  {
    for (int i = 0; i < faces->Size(); i++)
    {
      Error const unglued = Faces_Unglue_WithSurfaceVertices(EntityList<Face>((*faces)[i]));
      if (unglued != Error::No_errors)
        return unglued;
    }
  }
  else
  {
    Error const unglued = Faces_Unglue_WithSurfaceVertices(faces->Upcast_Const<Face>());
    if (unglued != Error::No_errors)
      return unglued;
  }

  bool deleted = false;
  Error const finished = model->Op_Finish(0.0, false, false, remaining, &deleted);
  if (finished != Error::No_errors)
    return finished;
  if (!deleted)
    remaining->Append(model);

  // Inner shells whose faces are listed differently from their region's outer shell go
  // off into models of their own (not examined again).
  for (int m = remaining->Size() - 1; m >= 0; m--)
  {
    Error const removed = Model_Remove_ListedInteriorShells(
      (*remaining)[m], oneByOne,
      [&listed](Shell* shell) {
        unsigned char side = 0;
        return Listed(listed, shell->Inquire_AnyOrientedFace(&side));
      },
      [remaining](Model* made) {
        if (MeshModel* const piece = MeshModel::Downcast(made))
          remaining->Append(piece);
      });
    if (removed != Error::No_errors)
      return removed;
  }

  for (int m = remaining->Size() - 1; m >= 0; m--)
    if (Listed(listed, (*remaining)[m]->Inquire_AnyFace()))
    {
      separated->Append((*remaining)[m]);
      remaining->RemoveUnordered(m);
    }
  return Error::No_errors;
}

Error MeshModelTrimmer::Faces_Separate_FromSheets(EntityList<MeshFace> const* faces, EntityList<MeshSheet>* sheets)
{
  sheets->Clear();
  EntityList<MeshFace> sorted = *faces;
  std::qsort(sorted.Data(), static_cast<std::size_t>(sorted.Size()), sizeof(MeshFace*), &FaceCompare);
  while (!sorted.IsEmpty())
  {
    Sheet* const sheet = sorted[sorted.Size() - 1]->Inquire_Sheet();
    EntityList<Face> run;
    while (!sorted.IsEmpty() && sorted[sorted.Size() - 1]->Inquire_Sheet() == sheet)
    {
      run.Append(sorted[sorted.Size() - 1]);
      sorted.Remove(sorted.Size() - 1);
    }
    EntityList<Sheet> made;
    Error const cut = sheet->Op_Separate_ListedFaces(&run, &made);
    if (cut != Error::No_errors)
      return cut;
    for (int i = 0; i < made.Size(); i++)
      if (MeshSheet* const piece = MeshSheet::Downcast(made[i]))
        sheets->Append(piece);
  }
  return Error::No_errors;
}

Error MeshModelTrimmer::Edge_Glue_Edge(EntityMapper* pairs, MeshEdge* oldEdge, MeshEdge* newEdge)
{
  Vertex* const ends[2] = {oldEdge->Inquire_StartVertex(), oldEdge->Inquire_EndVertex()};
  for (Vertex* const vertex : ends)
  {
    MeshVertex* const partner = Pairing_Partner_As<MeshVertex>(pairs, vertex, true);
    if (!partner || partner == vertex)
      continue;
    Error const glued = vertex->Op_Glue(partner);
    if (glued != Error::No_errors)
      return glued;
  }
  Vector3D const along = Point(oldEdge->Inquire_EndVertex()) - Point(oldEdge->Inquire_StartVertex());
  Vector3D const alongNew = Point(newEdge->Inquire_EndVertex()) - Point(newEdge->Inquire_StartVertex());
  bool const sameWay = along.DotProduct(alongNew) > 0.0;
  Vertex const* const start = newEdge->Inquire_StartVertex();
  Vertex const* const end = newEdge->Inquire_EndVertex();
  if (sameWay && ends[0] == start && ends[1] == end)
    return oldEdge->Op_Glue(newEdge, 0, false, nullptr);
  if (!sameWay && ends[0] == end && ends[1] == start)
    return oldEdge->Op_Glue(newEdge, 1, false, nullptr);
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelTrimmer::Edge_Glue_Edge:  %s %p and %s %p have Vertices that were not paired!\n",
    oldEdge->Inquire_Description(), static_cast<void*>(oldEdge), newEdge->Inquire_Description(),
    static_cast<void*>(newEdge)));
  return Error::Invalid_topology;
}

Error MeshModelTrimmer::Model_Glue_Edges(EntityMapper* pairs)
{
  EntityList<MeshEdge> edges;
  pairs->Inquire_Entities<MeshEdge>(true, &edges);
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge* const partner = Pairing_Partner_As<MeshEdge>(pairs, edges[i], true);
    if (!partner)
      continue;
    Error const glued = Edge_Glue_Edge(pairs, edges[i], partner);
    if (glued != Error::No_errors)
      return glued;
  }
  if (!EntityMapper_Check(pairs, false, true))
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  MeshModelTrimmer::Model_Glue_Edges:  Invalid mappings after gluing MeshEdges!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

Error MeshModelTrimmer::Model_Assemble(EntityList<MeshModel>& models, EntityMapper* pairs, EntityList<MeshModel>& out)
{
  out.Clear();
  if (models.IsEmpty())
    return Error::No_errors;
  MeshModel* const first = models[0];
  Error merged;
  for (int i = models.Size() - 1; i >= 1; i--)
  {
    Error const code = first->Op_Merge(models[i]);
    if (code != Error::No_errors)
      merged = code;
  }
  if (merged != Error::No_errors)
    return merged;
  Error const glued = Model_Glue_Edges(pairs);
  if (glued != Error::No_errors)
    return glued;
  bool deleted = false;
  Error const finished = first->Op_Finish(0.0, false, false, &out, &deleted);
  if (finished != Error::No_errors || deleted)
    return finished;
  out.Append(first);
  return Error::No_errors;
}
