// MeshFace: the Euler operators of a mesh face (the unslit of a two-sided face and the
// conditional transfer of inner loops to a new face) and its reversal, which reverses a
// computed plane with the loops.
#include "rq/mesh/MeshFace.h"

#include "MeshEulerTools.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/topology/Edge.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

namespace
{

// The use of the edge in the face; null when the face does not use it.
MeshCoedge* Edge_Inquire_UseInFace(Edge const* edge, Face const* face)
{
  Coedge* const first = edge->Inquire_FirstCoedge();
  Coedge* c = first;
  while (c)
  {
    if (c->Inquire_Face() == face)
      return MeshCoedge::Downcast(c);
    c = c->Inquire_NextAroundEdge();
    if (c == first)
      break;
  }
  return nullptr;
}

} // namespace

Error MeshFace::Op_Reverse_Orientation()
{
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(this);
  Error const reversed = Face::Op_Reverse_Orientation();
  if (reversed != Error::No_errors)
    return reversed;
  if (plane_ && plane_->Inquire_Valid())
    return plane_->Reverse_Orientation();
  return Error::No_errors;
}

Error MeshFace::Euler_Unslit(MeshEdge* edge)
{
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  if (edges.Size() != 2)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshFace::Euler_Unslit:  Face does not have two Edges!!!\n");
    return Error::Invalid_topology;
  }
  if (edges[0] != edge && edges[1] != edge)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshFace::Euler_Unslit:  Edge not attached to Face!!!\n");
    return Error::Invalid_topology;
  }
  Edge* const other = edges[0] == edge ? edges[1] : edges[0];
  MeshCoedge* const k = Edge_Inquire_UseInFace(other, this);
  MeshCoedge* const s = k ? MeshCoedge::Downcast(k->Inquire_NextAroundEdge()) : nullptr;
  MeshCoedge* const kept = k ? MeshCoedge::Downcast(k->Inquire_NextInLoop()) : nullptr;
  // The other edge must lead to a neighbouring face for this face to close up into it.
  if (!s || s == k || !kept)
    return Error::Invalid_topology;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(this);
  MeshEuler::Reset_SheetOf(s->Inquire_Face());

  Error const merged = MergeEvent(edge, other).Broadcast();
  if (merged != Error::No_errors)
    return merged;

  Sheet* const neighbourSheet = s->Inquire_Face() ? s->Inquire_Face()->Inquire_Sheet() : nullptr;
  if (neighbourSheet && neighbourSheet != fst_p_)
  {
    // Both sheets' cached boxes (and compressed forms) change with the face.
    for (Sheet* changed : {fst_p_, neighbourSheet})
      if (MeshSheet* const mesh = MeshSheet::Downcast(changed))
        mesh->Reset_ExtentBox();
    Low_Remove_From_Sheet();
    Face::Op_Create(neighbourSheet);
  }

  // The use of `edge` here takes the place of s in the neighbouring face, with its surface
  // vertex.
  Error const detached = kept->Op_Detach_Geometry(true);
  if (detached != Error::No_errors)
    return detached;
  kept->Attach_StartSurfaceVertex(s->Inquire_StartSurfaceVertex());

  return other->Euler_Kill_WithFace(this);
}

Error MeshFace::Transfer_LoopsConditionally(MeshLoop const* loop, MeshFace* face)
{
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  // The first loop is never moved.
  for (int i = 1; i < loops.Size(); i++)
  {
    if (loops[i] == loop)
      continue;
    SetClassification where = SetClassification_Out;
    Error const classified = face->Classify_Loop(loops[i], nullptr, &where);
    if (classified != Error::No_errors)
      return classified;
    if (where != SetClassification_In)
      continue;
    Error const moved = face->Op_Transfer_Loop(loops[i], false);
    if (moved != Error::No_errors)
      return moved;
  }
  return Error::No_errors;
}

} // namespace RQ
