// CurvedModelRepair: the repair pipeline of one curved model (support surfaces, loop
// orientation and edges, face loops, poles and seams, the per-face integrity check and
// the model's finishing), and the per-face path that cuts a model into one model per face.
#include "rq/operations/CurvedModelRepair.h"

#include <memory>
#include <set>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/object/EntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurvedEdgeRepair.h"
#include "rq/operations/CurvedFaceRepair.h"
#include "rq/operations/CurvedLoopRepair.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

using RQ::CharString;
using RQ::Coedge;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::CurvedModel;
using RQ::Edge;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Face;
using RQ::Loop;
using RQ::Model;
using RQ::Sheet;
using RQ::Vertex;

namespace
{

using FaceReference = RQ::EntityReference<CurvedFace>;
using EdgeReference = RQ::EntityReference<CurvedEdge>;
using CoedgeReference = RQ::EntityReference<CurvedCoedge>;

// Keeps `result` unless `code` is a failure.
void Accumulate(Error& result, Error code)
{
  if (code != Error::No_errors)
    result = code;
}

// The curved faces of the model, in the model's order.
EntityList<CurvedFace> Model_Inquire_CurvedFaces(CurvedModel const* model)
{
  EntityList<Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  EntityList<CurvedFace> curved;
  for (Face* face : faces)
    if (CurvedFace* const c = CurvedFace::Downcast(face))
      curved.Append(c);
  return curved;
}

// References to the faces, so that a face killed while the list is worked through reads
// as gone.
std::vector<std::unique_ptr<FaceReference>> Hold_Faces(EntityList<CurvedFace> const& faces)
{
  std::vector<std::unique_ptr<FaceReference>> held;
  held.reserve(static_cast<std::size_t>(faces.Size()));
  for (CurvedFace* face : faces)
    held.emplace_back(new FaceReference(face));
  return held;
}

// Converts the face to a group; the conversion's code when it fails, else `failure`.
Error Face_Remove(CurvedFace* face, Error failure, EntityList<Entity>* created)
{
  Error const code = CurvedFaceRepair::ConvertTo_Group(face, created);
  return code != Error::No_errors ? code : failure;
}

// The shared loop of the two face stages: `repair` on every face of a snapshot, each
// failing face becoming a group.
template<class RepairFace>
Error Model_Repair_EachFace(EntityList<CurvedFace> const& faces, int flags, EntityList<Entity>* created,
                            RepairFace repair)
{
  Error result = Error::No_errors;
  for (auto const& held : Hold_Faces(faces))
  {
    CurvedFace* const face = held->Get();
    if (!face)
      continue;
    Error const code = repair(face, flags);
    if (code != Error::No_errors)
      result = Face_Remove(face, code, created);
  }
  return result;
}

// The integrity code of a face, of its edges and of its vertices (the last failure).
Error Face_Check_WithBoundary(CurvedFace const* face)
{
  Error code = face->Check_Integrity(0, nullptr);
  EntityList<Edge> edges;
  face->Inquire_Edges(&edges, nullptr);
  for (Edge* edge : edges)
    Accumulate(code, edge->Check_Integrity(0, nullptr));
  EntityList<Vertex> vertices;
  face->Inquire_Vertices(&vertices, nullptr);
  for (Vertex* vertex : vertices)
    Accumulate(code, vertex->Check_Integrity(0, nullptr));
  return code;
}

// Checks every face with its edges and vertices; a face that fails becomes a group. The
// code of the last face that failed.
Error Model_Check_Faces(CurvedModel* model, EntityList<Entity>* created)
{
  Error result = Error::No_errors;
  for (auto const& held : Hold_Faces(Model_Inquire_CurvedFaces(model)))
  {
    CurvedFace* const face = held->Get();
    if (!face)
      continue;
    ErrorLogger::LogInfo(CharString::Sprintf("========== Checking integrity of CurvedFace %p ==========\n",
                                             static_cast<void const*>(face)));
    Error const code = Face_Check_WithBoundary(face);
    if (code != Error::No_errors)
      result = Face_Remove(face, code, created);
  }
  return result;
}

// The curved model that holds the face (null when it is gone or not curved).
CurvedModel* Face_Inquire_CurvedModel(CurvedFace const* face)
{
  return face ? CurvedModel::Downcast(face->Inquire_Model()) : nullptr;
}

// The whole repair of one model: the stages, the integrity check and the finishing.
Error Model_Repair_Stages(CurvedModel** model, int flags, EntityList<Entity>* created)
{
  CurvedModel* const current = *model;
  Error result = Error::No_errors;
  Accumulate(result, CurvedModelRepair::Model_Repair_FaceSupportSurfaces(current, flags, created));
  Accumulate(result, CurvedModelRepair::Model_Repair_Edges(current, flags, created));
  Accumulate(result, CurvedModelRepair::Model_Repair_Faces(current, flags, created));
  Accumulate(result, CurvedModelAssembler::Improve_PolesAndSeams(current, nullptr));
  Accumulate(result, Model_Check_Faces(current, created));

  EntityList<CurvedModel> splitOff;
  bool deleted = false;
  Error const finish = current->Op_Finish(&splitOff, &deleted);
  if (deleted)
    *model = nullptr;
  for (CurvedModel* split : splitOff)
    created->Append(split);
  return finish != Error::No_errors ? finish : result;
}

// The topology of a model in the four lists that a transfer takes.
struct ModelTopology
{
  EntityList<RQ::Region> regions;
  EntityList<Sheet> sheets;
  EntityList<RQ::String> strings;
  EntityList<Vertex> vertices;

  explicit ModelTopology(Model const* model)
  {
    model->Inquire_Regions(&regions, nullptr);
    model->Inquire_Sheets(&sheets, nullptr);
    model->Inquire_Strings(&strings, nullptr);
    model->Inquire_Vertices(&vertices, nullptr);
  }
};

// Exchanges everything that the two models hold, each keeping its own identity (its
// attributes, its place in the database). First a takes b's topology beside its own, then
// b takes a's former topology; each model ends with its infinite region first.
Error Models_Exchange_Topology(Model* a, Model* b)
{
  ModelTopology ofA(a);
  ModelTopology ofB(b);
  Error result = a->Op_Transfer_Topology(ofB.regions, ofB.sheets, ofB.strings, ofB.vertices);
  if (result == Error::No_errors)
    result = b->Op_Transfer_Topology(ofA.regions, ofA.sheets, ofA.strings, ofA.vertices);
  return result;
}

// Cuts the face off into a model of its own: unglued from the other faces and separated.
// The separation keeps some island in the model it separates, not always the first face's;
// when it took the first face out of the caller's model, the caller's model and the first
// face's new model exchange their topology, so that the caller's model keeps the first face
// throughout.
Error Face_Separate_OwnModel(CurvedFace* face, CurvedFace const* first, CurvedModel* callerModel)
{
  Error result = Error::No_errors;
  EntityList<Face> const one(face);
  EntityList<Edge> newEdges;
  EntityList<Vertex> newVertices;
  EntityList<Sheet> newSheets;
  Accumulate(result, Face::Op_Unglue(&one, &newEdges, &newVertices, &newSheets));
  Model* const holder = face->Inquire_Model();
  if (!holder)
    return result;
  EntityList<Model> separated;
  Accumulate(result, holder->Op_Separate(&separated));
  Model* const firstModel = first ? first->Inquire_Model() : nullptr;
  if (holder == callerModel && firstModel && firstModel != callerModel)
    Accumulate(result, Models_Exchange_Topology(callerModel, firstModel));
  return result;
}

// Where the per-face path stands: the caller's model, the loose topology set aside until
// that model's repair, and whether that model has been repaired.
struct PerFaceState
{
  CurvedModel** callerModel;
  CurvedModel* aside;
  bool callerRepaired;
};

// One step of the per-face path: repairs the model that holds `face` with a fresh list and
// appends what that made (the model first when it survives and is not the caller's). The
// model holds this one face, so its repair takes the stages directly. A face that did not
// come off was repaired with the model that held it: that model (the caller's, or one
// that the finishing of that repair split off and handed out) is neither repaired nor
// listed a second time.
Error Face_Repair_OwnModel(CurvedFace* face, PerFaceState& state, int flags, EntityList<Entity>* created)
{
  CurvedModel* faceModel = Face_Inquire_CurvedModel(face);
  if (!faceModel)
    return Error::Invalid_entity;
  bool const isCallers = faceModel == *state.callerModel;
  if (isCallers ? state.callerRepaired : created->IndexOf(faceModel) >= 0)
    return Error::No_errors;
  Error code = Error::No_errors;
  if (isCallers && state.aside)
  {
    Accumulate(code, faceModel->Op_Merge(state.aside));
    state.aside = nullptr;
  }
  EntityList<Entity> made;
  Accumulate(code, Model_Repair_Stages(&faceModel, flags, &made));
  if (faceModel && !isCallers)
    created->Append(faceModel);
  for (Entity* entity : made)
    created->Append(entity);
  if (isCallers)
  {
    state.callerRepaired = true;
    if (!faceModel)
      *state.callerModel = nullptr;
  }
  return code;
}

// Loose topology (wire edges and vertices that no face reaches) is an island without any
// region, which no separation can put into a model of its own: before the faces are cut
// apart it is moved into a model `aside` (null when there is none), to be merged back
// into the caller's model before that model's own repair (or at the end of the per-face
// path, should no step have repaired the caller's model).
Error Model_SetAside_LooseTopology(Model* model, CurvedModel** aside)
{
  *aside = nullptr;
  EntityList<Vertex> all;
  model->Inquire_Vertices(&all, nullptr);
  std::set<Vertex const*> seen;
  EntityList<RQ::Region> noRegions;
  EntityList<Sheet> noSheets;
  EntityList<RQ::String> strings;
  EntityList<Vertex> vertices;
  Error result = Error::No_errors;
  for (Vertex* vertex : all)
  {
    if (seen.count(vertex))
      continue;
    EntityList<RQ::Region> regions;
    EntityList<Sheet> sheets;
    EntityList<RQ::String> islandStrings;
    EntityList<Vertex> islandVertices;
    Accumulate(result, RQ::ComplexTopologyInquirer::Vertex_Inquire_RegionConnectedTopology(
                         vertex, regions, sheets, islandStrings, islandVertices));
    seen.insert(vertex);
    for (Vertex* reached : islandVertices)
      seen.insert(reached);
    if (!regions.IsEmpty())
      continue;
    strings += islandStrings;
    vertices += islandVertices;
  }
  if (strings.IsEmpty() && vertices.IsEmpty())
    return result;
  Accumulate(result, CurvedModel::Op_Create(aside));
  if (*aside)
    Accumulate(result, (*aside)->Op_Transfer_Topology(noRegions, noSheets, strings, vertices));
  return result;
}

// Flag 4 on a model of several faces: every face but the first is unglued, separated
// into a model of its own and repaired; the caller's model, holding the first face, last.
Error Model_Repair_PerFace(CurvedModel** model, int flags, EntityList<Entity>* created)
{
  EntityList<CurvedFace> const faces = Model_Inquire_CurvedFaces(*model);
  std::vector<std::unique_ptr<FaceReference>> const held = Hold_Faces(faces);
  Error result = Error::No_errors;
  PerFaceState state{model, nullptr, false};
  Accumulate(result, Model_SetAside_LooseTopology(*model, &state.aside));
  for (std::size_t i = 1; i < held.size(); ++i)
  {
    CurvedFace* const face = held[i]->Get();
    if (!face)
      continue;
    Accumulate(result, Face_Separate_OwnModel(face, held[0]->Get(), *model));
    Accumulate(result, Face_Repair_OwnModel(face, state, flags, created));
  }
  if (CurvedFace* const first = held.empty() ? nullptr : held[0]->Get())
    Accumulate(result, Face_Repair_OwnModel(first, state, flags, created));
  if (state.aside && *model)
    Accumulate(result, (*model)->Op_Merge(state.aside));
  return result;
}

// The number of faces of the model.
int Model_Count_Faces(Model const* model)
{
  int count = 0;
  model->Inquire_Faces(nullptr, &count);
  return count;
}

} // namespace

Error CurvedModelRepair::Repair(CurvedModel** model, int flags, EntityList<Entity>* created)
{
  created->Clear();
  if (!model || !*model)
    return Error::Invalid_entity;

  if ((flags & Flag_PerFace) && Model_Count_Faces(*model) > 1)
    return Model_Repair_PerFace(model, flags, created);

  return Model_Repair_Stages(model, flags, created);
}

Error CurvedModelRepair::Model_Repair_FaceSupportSurfaces(CurvedModel* model, int flags,
                                                          EntityList<Entity>* created)
{
  return Model_Repair_EachFace(Model_Inquire_CurvedFaces(model), flags, created, &CurvedFaceRepair::Repair_SupportSurface);
}

Error CurvedModelRepair::Model_Repair_Faces(CurvedModel* model, int flags, EntityList<Entity>* created)
{
  EntityList<CurvedFace> const faces = Model_Inquire_CurvedFaces(model);
  ErrorLogger::LogInfo(CharString::Sprintf("========== Adjusting %d CurvedFaces ==========\n", Model_Count_Faces(model)));
  return Model_Repair_EachFace(faces, flags, created, &CurvedFaceRepair::Repair);
}

Error CurvedModelRepair::Model_Repair_Edges(CurvedModel* model, int flags, EntityList<Entity>* created)
{
  Error result = Error::No_errors;

  // Loops first, so that every edge's geometry runs along its loops.
  for (CurvedFace* face : Model_Inquire_CurvedFaces(model))
  {
    EntityList<Loop> loops;
    face->Inquire_Loops(&loops, nullptr);
    for (Loop* loop : loops)
      if (CurvedLoop* const curved = CurvedLoop::Downcast(loop))
        Accumulate(result, CurvedLoopRepair::Orient_Curves(curved));
  }

  // Edges: a snapshot, so that the pieces an edge repair splits off are not visited.
  EntityList<Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  EntityList<CurvedEdge> failing;
  for (Edge* edge : edges)
    if (CurvedEdge* const curved = CurvedEdge::Downcast(edge))
    {
      Error const code = CurvedEdgeRepair::Repair(curved, flags);
      if (code != Error::No_errors)
      {
        result = code;
        failing.Append(curved);
      }
    }
  if (failing.IsEmpty())
    return result;

  ErrorLogger::LogInfo(CharString::Sprintf(
      "========== Deleting CurvedFaces adjacent to %d failing CurvedEdges ==========\n", failing.Size()));
  std::vector<std::unique_ptr<EdgeReference>> heldEdges;
  for (CurvedEdge* edge : failing)
    heldEdges.emplace_back(new EdgeReference(edge));
  for (auto const& heldEdge : heldEdges)
  {
    CurvedEdge* const edge = heldEdge->Get();
    if (!edge)
      continue;
    EntityList<Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    std::vector<std::unique_ptr<CoedgeReference>> heldCoedges;
    for (Coedge* coedge : coedges)
      if (CurvedCoedge* const curved = CurvedCoedge::Downcast(coedge))
        heldCoedges.emplace_back(new CoedgeReference(curved));
    for (auto const& heldCoedge : heldCoedges)
    {
      CurvedCoedge* const coedge = heldCoedge->Get();
      if (!coedge || coedge->Check_Integrity(0, nullptr) == Error::No_errors)
        continue;
      CurvedLoop* const loop = coedge->Inquire_Loop();
      CurvedFace* const face = loop ? loop->Inquire_Face() : nullptr;
      if (!face)
        continue;
      Accumulate(result, CurvedFaceRepair::ConvertTo_Group(face, created));
    }
  }
  return result;
}
