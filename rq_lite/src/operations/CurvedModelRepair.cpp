// CurvedModelRepair: the repair pipeline of one curved model (support surfaces, loop
// orientation and edges, face loops, poles and seams, the per-face integrity check and
// the model's finishing), and the per-face path that cuts a model into one model per face.
#include "rq/operations/CurvedModelRepair.h"

#include <memory>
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
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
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

// One step of the per-face path: repairs the model that holds `face` with a fresh list and
// appends what that made (the model first when it survives and is not the caller's).
Error Face_Repair_OwnModel(CurvedFace* face, CurvedModel** callerModel, int flags, EntityList<Entity>* created)
{
  CurvedModel* faceModel = Face_Inquire_CurvedModel(face);
  if (!faceModel)
    return Error::Invalid_entity;
  bool const isCallers = faceModel == *callerModel;
  EntityList<Entity> made;
  Error const code = CurvedModelRepair::Repair(&faceModel, flags, &made);
  if (faceModel && !isCallers)
    created->Append(faceModel);
  for (Entity* entity : made)
    created->Append(entity);
  if (!faceModel && isCallers)
    *callerModel = nullptr;
  return code;
}

// Flag 4 on a model of several faces: every face but the first is unglued, separated
// into a model of its own and repaired; the first face's model last.
Error Model_Repair_PerFace(CurvedModel** model, int flags, EntityList<Entity>* created)
{
  EntityList<CurvedFace> const faces = Model_Inquire_CurvedFaces(*model);
  std::vector<std::unique_ptr<FaceReference>> const held = Hold_Faces(faces);
  Error result = Error::No_errors;
  for (std::size_t i = 1; i < held.size(); ++i)
  {
    CurvedFace* const face = held[i]->Get();
    if (!face)
      continue;
    EntityList<Face> const one(face);
    EntityList<Edge> newEdges;
    EntityList<Vertex> newVertices;
    EntityList<Sheet> newSheets;
    Accumulate(result, Face::Op_Unglue(&one, &newEdges, &newVertices, &newSheets));
    if (Model* const holder = face->Inquire_Model())
    {
      EntityList<Model> separated;
      Accumulate(result, holder->Op_Separate(&separated));
    }
    Accumulate(result, Face_Repair_OwnModel(face, model, flags, created));
  }
  if (CurvedFace* const first = held.empty() ? nullptr : held[0]->Get())
    Accumulate(result, Face_Repair_OwnModel(first, model, flags, created));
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

  CurvedModel* const current = *model;
  Error result = Error::No_errors;
  Accumulate(result, Model_Repair_FaceSupportSurfaces(current, flags, created));
  Accumulate(result, Model_Repair_Edges(current, flags, created));
  Accumulate(result, Model_Repair_Faces(current, flags, created));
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
