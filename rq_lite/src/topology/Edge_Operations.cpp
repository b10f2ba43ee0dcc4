// Edge: the Euler operators around one edge (split by a new vertex, kill into a loop, kill
// with a face, collapse into one vertex) and their candidate tests.
#include "rq/topology/Edge.h"

#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"

namespace RQ
{

// Changes the topology around one edge while keeping loops, radial rings and vertex rings
// consistent. Euler_Split puts a vertex into the edge; the other operators remove the edge and
// divide its loop, join its two faces or draw its two vertices together. Each follows one order:
// read neighbours into locals, rearrange the coedges, destroy the edge's own uses, unlink and
// delete the edge, then recompute the owners of the vertices that remain. The two face and loop
// kills test their candidate conditions first and refuse before changing anything.
Error Edge::Euler_Split(bool at_start, Edge** new_edge, Vertex** new_vertex)
{
  TopologyFactory const* const factory = Inquire_Factory();
  Vertex* const n = factory->Construct_Vertex();
  Edge* const e = factory->Construct_Edge();
  *new_vertex = n;
  *new_edge = e;
  Model* const model = Inquire_Model();
  Vertex* const v = at_start ? ev_start_p_ : ev_end_p_;
  // Both edges keep the old direction. Splitting A to B at the end gives this edge A to N and the
  // new one N to B; at the start, this edge becomes N to B and the new one A to N.
  Low_Remove_From_Vertex(at_start);
  n->Low_Add_Edge(this, at_start);
  v->Low_Add_Edge(e, at_start);
  n->Low_Add_Edge(e, !at_start);
  Coedge* const first = Inquire_FirstCoedge();
  if (first)
  {
    EntityList<Coedge> coedges;
    Inquire_Coedges(&coedges, nullptr);
    Coedge* previous = nullptr;
    for (int i = 0; i < coedges.Size(); i++)
    {
      Coedge* const c = coedges[i];
      // Tells whether the new coedge comes before c in the loop. Split at the end with sense 0,
      // the loop runs A, N, B and the new coedge follows c; with sense 1 it runs B, N, A and the
      // new coedge leads.
      bool const newFirst = at_start == (c->c_sense_ == 0);
      Coedge* made = nullptr;
      Error const status =
        c->cl_p_->Euler_Create_Coedge(e, c->c_sense_, newFirst ? c : c->lc_next_p_, previous, &made);
      if (status != Error::No_errors)
        return status;
      // Each new coedge is placed behind the previous one, so the new edge repeats the radial
      // order of this one.
      previous = made;
    }
  }
  else if (!model || !model->Low_Add_WireEdge(e))
    return Error::Invalid_topology;
  // Both new entities join the string of a split edge. Without one, just the vertex is assigned an
  // owner, the sheet of the first coedge's face or the model.
  if (estr_p_)
  {
    e->Low_Assign_OwningTopology(estr_p_);
    n->Low_Assign_OwningTopology(estr_p_);
  }
  else
  {
    Face* const face = first ? first->Inquire_Face() : nullptr;
    n->Low_Assign_OwningTopology(face ? static_cast<Topology*>(face->Inquire_Sheet()) : model);
  }
  return Error::No_errors;
}

Error Edge::Euler_Kill_AndMakeLoop(bool start_side, Loop** new_loop)
{
  *new_loop = nullptr;
  if (!Euler_Inquire_Kill_AndMakeLoop_Candidate(true))
    return Error::Invalid_topology;
  Coedge* const a = Inquire_FirstCoedge();
  // fwd runs with the edge and back against it, so back ends at the start vertex. For start_side
  // the run after back is the chain hanging on the start vertex, and that chain moves to the new
  // loop.
  Coedge* const fwd = a->c_sense_ == 0 ? a : a->ec_next_p_;
  Coedge* const back = fwd == a ? a->ec_next_p_ : a;
  Coedge* const first = start_side ? back : fwd;
  Coedge* const last = start_side ? fwd : back;
  Loop* const loop = first->cl_p_;
  Face* const face = loop->lf_p_;
  Loop* const made = Inquire_Factory()->Construct_Loop();
  *new_loop = made;
  face->Low_Add_Loop(made, false);
  // The run after `first` through `last` goes into the new loop; destroying the two uses
  // leaves a loop without coedges singular at the vertex where its chain was.
  first->lc_next_p_->Euler_Move_Consecutive_Coedges(last, made, nullptr);
  // Read before the edge goes: leaving a string can change the owner of the vertices, and
  // Delete_Unlinked_ recomputes it if told so.
  bool const inString = estr_p_ != nullptr;
  Error status = first->Euler_Destroy_FromLoop();
  if (status == Error::No_errors)
    status = last->Euler_Destroy_FromLoop();
  if (status != Error::No_errors)
    return status;
  return Delete_Unlinked_(inString);
}

// For an edge whose coedges are already gone or moved away. Unlike Op_Kill it does not offer a
// bare vertex to the model or touch ec_p_. The ends are kept in locals because they are still
// needed after Delete.
Error Edge::Delete_Unlinked_(bool recompute)
{
  Vertex* const start = ev_start_p_;
  Vertex* const end = ev_end_p_;
  Low_Remove_From_Vertex(true);
  Low_Remove_From_Vertex(false);
  if (estr_p_)
    Low_Remove_From_String();
  Delete();
  if (recompute)
  {
    TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(start, true, false);
    if (end != start)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(end, true, false);
  }
  return Error::No_errors;
}

bool Edge::Euler_Inquire_Kill_WithFace_Candidate(bool allow_singular) const
{
  TopolType type = TopolType_Wire;
  if (Inquire_TopologicalType(&type) != Error::No_errors || type != TopolType_Manifold)
    return false;
  Coedge const* const a = static_cast<Coedge const*>(ec_p_);
  Coedge const* const b = a->ec_next_p_;
  Face const* const fa = a->Inquire_Face();
  Face const* const fb = b->Inquire_Face();
  // The faces must differ, or there would be none left to survive, and must share a sheet, since
  // the loops change face but not sheet.
  if (!fa || !fb || fa == fb || fa->Inquire_Sheet() != fb->Inquire_Sheet())
    return false;
  // Two loops of a single coedge each would leave the joined loop without coedges.
  return allow_singular || !(a->lc_next_p_ == a && b->lc_next_p_ == b);
}

Error Edge::Euler_Kill_WithFace(Face* face)
{
  if (!Euler_Inquire_Kill_WithFace_Candidate(true))
    return Error::Invalid_topology;
  Coedge* const a = Inquire_FirstCoedge();
  // d is the use in the face that goes, k the use in the face that survives.
  Coedge* const d = a->Inquire_Face() == face ? a : a->ec_next_p_;
  Coedge* const k = d == a ? a->ec_next_p_ : a;
  if (d->Inquire_Face() != face)
    return Error::Invalid_topology;
  Loop* const ld = d->cl_p_;
  Loop* const lk = k->cl_p_;
  Face* const survivor = lk->lf_p_;
  // Read before ld leaves the face, after which fl_p_ may name another loop.
  Loop* const firstLoop = face->fl_p_;
  // The whole loop of d goes in behind k: k, d, d1, d2, next. Once k and d are destroyed, d1 and
  // d2 fill the place of k.
  d->Euler_Move_Consecutive_Coedges(d->lc_prev_p_, lk, k->lc_next_p_);
  bool const inString = estr_p_ != nullptr;
  Error status = k->Euler_Destroy_FromLoop();
  if (status == Error::No_errors)
    status = d->Euler_Destroy_FromLoop();
  if (status != Error::No_errors)
    return status;
  Vertex* const start = ev_start_p_;
  Vertex* const end = ev_end_p_;
  // The owners are not recomputed yet, because the old face and its loops are still there; that
  // follows at the end, from the saved vertices.
  Delete_Unlinked_(false);
  ld->Low_Remove_From_Face();
  ld->Delete();
  Error result;
  // The remaining loops of the face move to the survivor; the loop relies on each transfer taking
  // its loop out of the face.
  while (Loop* const loop = face->fl_p_)
    result = survivor->Op_Transfer_Loop(loop, loop == firstLoop);
  face->Low_Remove_From_Sheet();
  face->Delete();
  if (inString)
  {
    TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(start, true, false);
    if (end != start)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(end, true, false);
  }
  return result;
}

Error Edge::Euler_Merge_Vertices(Vertex* vertex)
{
  Model* const model = Inquire_Model();
  // k is the vertex that stays; the one passed in is emptied and deleted.
  Vertex* const k = vertex == ev_start_p_ ? ev_end_p_ : ev_start_p_;
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  // Collected before relinking, which changes the vertex ring. Sense 0 means the edge starts at
  // the vertex. This edge is moved too and is closed on k until it is unlinked below.
  vertex->Inquire_OrientedEdges(&edges, &senses, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    edges[i]->Low_Remove_From_Vertex(senses[i] == 0);
    k->Low_Add_Edge(edges[i], senses[i] == 0);
  }
  EntityList<Loop> loops;
  vertex->Inquire_SingularLoops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
    if (!loops[i]->Low_Remove_From_Vertex_Singular() || !k->Low_Add_SingularLoop(loops[i]))
      return Error::Invalid_topology;
  Error result;
  if (Inquire_Wire_())
  {
    if (!Low_Remove_From_Model_Wire())
      result = Error::Invalid_topology;
  }
  else
  {
    while (Coedge* const c = Inquire_FirstCoedge())
    {
      Error const destroyed = c->Euler_Destroy_FromLoop();
      if (destroyed != Error::No_errors)
        result = destroyed;
    }
  }
  Low_Remove_From_Vertex(true);
  Low_Remove_From_Vertex(false);
  // If this was the last edge at k, the model takes k as a wire vertex. The model was read at the
  // top because ec_p_ no longer leads to it.
  if (!Low_Hand_Over_Bare_Vertex(k, model))
    result = Error::Invalid_topology;
  if (estr_p_)
    Low_Remove_From_String();
  Delete();
  vertex->Delete();
  TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(k, false, false);
  return result;
}

} // namespace RQ
