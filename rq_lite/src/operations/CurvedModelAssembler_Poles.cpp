// CurvedModelAssembler pole and seam improvement: the last geometric clean-up of an
// imported curved model. The vertex and edge passes run face by face at the assembly
// tolerance 0 (each over the whole model, so they stop at the first that changes nothing),
// then the model is regularised, the seams of its loops are softened and,
// when the passes changed anything, the collision removal runs over the whole model.
#include <memory>
#include <vector>

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Vertex.h"

using RQ::Array;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::Edge;
using RQ::EntityError;
using RQ::EntityList;
using RQ::Error;
using RQ::Face;
using RQ::Loop;
using RQ::Vertex;

namespace
{

using FaceReference = RQ::EntityReference<CurvedFace>;

// The face's curved edges and vertices, as the active sets of its iteration.
void Face_Inquire_EdgesAndVertices(CurvedFace const* face, EntityList<CurvedEdge>& edges,
                                   EntityList<CurvedVertex>& vertices)
{
  EntityList<Edge> faceEdges;
  face->Inquire_Edges(&faceEdges, nullptr);
  edges.Clear();
  for (Edge* edge : faceEdges)
    if (CurvedEdge* const curved = CurvedEdge::Downcast(edge))
      edges.Append(curved);
  EntityList<Vertex> faceVertices;
  face->Inquire_Vertices(&faceVertices, nullptr);
  vertices.Clear();
  for (Vertex* vertex : faceVertices)
    if (CurvedVertex* const curved = CurvedVertex::Downcast(vertex))
      vertices.Append(curved);
}

// Drops, scanning from the end, the references whose face is gone (the last reference
// moves into each gap).
void Remove_Vanished(std::vector<std::unique_ptr<FaceReference>>& faces)
{
  for (std::size_t i = faces.size(); i-- > 0;)
    if (!faces[i]->Get())
    {
      faces[i] = std::move(faces.back());
      faces.pop_back();
    }
}

} // namespace

Error CurvedModelAssembler::Improve_PolesAndSeams(CurvedModel* model, Array<EntityError>* errors)
{
  std::unique_ptr<CurvedModelAssembler> assembler(new CurvedModelAssembler(model, 0.0, false, false));
  if (errors)
    errors->Clear();

  // The passes kill and merge faces: each face is held by a reference that empties when
  // it goes.
  std::vector<std::unique_ptr<FaceReference>> faces;
  {
    EntityList<Face> modelFaces;
    model->Inquire_Faces(&modelFaces, nullptr);
    for (Face* face : modelFaces)
      if (CurvedFace* const curved = CurvedFace::Downcast(face))
        faces.emplace_back(new FaceReference(curved));
  }

  while (!faces.empty())
  {
    CurvedFace* const face = faces.back()->Get();
    faces.pop_back();
    if (!face)
      continue;
    EntityList<CurvedEdge> edges;
    EntityList<CurvedVertex> vertices;
    Face_Inquire_EdgesAndVertices(face, edges, vertices);
    assembler->Assign_ActiveEdgesAndVertices(&edges, &vertices);
    assembler->changed_ = false;
    Error const merged = assembler->Merge_Vertices();
    Error const glued = assembler->Merge_Edges();
    Remove_Vanished(faces);
    Error const result = glued != Error::No_errors ? glued : merged;
    if (result != Error::No_errors)
      return result;
    // At the tolerance 0 the passes take every vertex and edge of the model, whatever the
    // face: once a face's passes change nothing, those of the faces left would find the
    // same model and change nothing either.
    if (!assembler->changed_ && assembler->currentTolerance_ == 0.0)
      break;
  }

  Error r = model->Op_Regularize(true, true);
  if (r != Error::No_errors)
    return r;

  EntityList<Loop> loops;
  model->Inquire_Loops(&loops, nullptr);
  for (Loop* loop : loops)
    if (CurvedLoop* const curved = CurvedLoop::Downcast(loop))
    {
      Error const softened = curved->Soften_Seams();
      if (softened != Error::No_errors)
        r = softened;
    }
  if (r != Error::No_errors)
    return r;

  if (assembler->changedSinceConstruction_)
    r = Remove_ToleranceCollisions(model, errors);
  faces.clear();
  assembler.reset();
  return r;
}
