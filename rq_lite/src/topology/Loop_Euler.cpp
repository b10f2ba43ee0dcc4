// Loop: the Euler operators that start from a loop (one coedge; an edge and a vertex; an
// edge and a face; killing a loop by making an edge) and the reversal of a loop.
#include "rq/topology/Loop.h"

#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// The start vertex of the coedge, or the one vertex of a loop without it (a singular
// loop); null when the loop has not exactly one vertex.
Vertex* Start_Of(Loop const* loop, Coedge const* coedge)
{
  if (coedge)
    return coedge->Inquire_StartVertex();
  EntityList<Vertex> vertices;
  loop->Inquire_Vertices(&vertices, nullptr);
  return vertices.Size() == 1 ? vertices[0] : nullptr;
}

} // namespace

Error Loop::Euler_Create_Coedge(Edge* edge, unsigned char sense, Coedge* before, Coedge* radial_after,
                                Coedge** new_coedge)
{
  Coedge* const coedge = Inquire_Factory()->Construct_Coedge();
  *new_coedge = coedge;
  edge->Low_Add_Coedge(coedge, radial_after ? radial_after : edge->Inquire_FirstCoedge(), sense);
  if (Inquire_Singular() && !Low_Remove_From_Vertex_Singular())
    return Error::Invalid_topology;
  // Without a place the coedge goes at the end of the ring (the only one of an empty loop).
  coedge->Low_Insert_Into_Loop(this, before ? before : Inquire_FirstCoedge());
  return Error::No_errors;
}

Error Loop::Euler_Make_EdgeAndVertex(Coedge* coedge, Edge** new_edge, Vertex** new_vertex)
{
  Vertex* const v = Start_Of(this, coedge);
  if (!v)
    return Error::Invalid_topology;
  TopologyFactory const* const factory = Inquire_Factory();
  Vertex* const n = factory->Construct_Vertex();
  Edge* const e = factory->Construct_Edge();
  *new_vertex = n;
  *new_edge = e;
  n->Low_Add_Edge(e, true);
  v->Low_Add_Edge(e, false);
  Coedge* c1 = nullptr;
  Coedge* c2 = nullptr;
  Error status = Euler_Create_Coedge(e, 0, coedge, nullptr, &c1);
  if (status == Error::No_errors)
    status = Euler_Create_Coedge(e, 1, c1, c1, &c2);
  if (status != Error::No_errors)
    return status;
  Sheet* const sheet = lf_p_->Inquire_Sheet();
  e->Low_Assign_OwningTopology(sheet);
  n->Low_Assign_OwningTopology(sheet);
  return Error::No_errors;
}

Error Loop::Euler_Make_EdgeAndFace(Coedge* coedge, Coedge* coedge2, Edge** new_edge, Face** new_face)
{
  *new_edge = nullptr;
  *new_face = nullptr;
  Vertex* const a = Start_Of(this, coedge);
  Vertex* const b = Start_Of(this, coedge2);
  if (!a || !b)
    return Error::Invalid_topology;
  TopologyFactory const* const factory = Inquire_Factory();
  Sheet* const sheet = lf_p_->Inquire_Sheet();
  Face* const face = factory->Construct_Face();
  *new_face = face;
  face->Op_Create(sheet);
  Loop* const loop = factory->Construct_Loop();
  face->Low_Add_Loop(loop, true);
  Edge* const e = factory->Construct_Edge();
  *new_edge = e;
  a->Low_Add_Edge(e, true);
  b->Low_Add_Edge(e, false);
  Coedge* c1 = nullptr;
  Coedge* c2 = nullptr;
  Error status = loop->Euler_Create_Coedge(e, 1, nullptr, nullptr, &c1);
  if (status == Error::No_errors)
    status = Euler_Create_Coedge(e, 0, coedge, c1, &c2);
  if (status != Error::No_errors)
    return status;
  if (coedge && coedge != coedge2)
    coedge->Euler_Move_Consecutive_Coedges(coedge2->lc_prev_p_, loop, c1);
  e->Low_Assign_OwningTopology(sheet);
  return Error::No_errors;
}

Error Loop::Euler_Kill_AndMakeEdge(Coedge* coedge, Loop* other, Coedge* other_coedge, Edge** new_edge)
{
  Face* const otherFace = other->lf_p_;
  bool const otherOuter = otherFace && otherFace->fl_p_ == other && !otherFace->f_no_outer_loop_;
  Vertex* const a = Start_Of(this, coedge);
  Vertex* const b = Start_Of(other, other_coedge);
  if (!a || !b)
    return Error::Invalid_topology;
  Edge* const e = Inquire_Factory()->Construct_Edge();
  *new_edge = e;
  a->Low_Add_Edge(e, true);
  b->Low_Add_Edge(e, false);
  Coedge* c1 = nullptr;
  Coedge* c2 = nullptr;
  Error status = other->Euler_Create_Coedge(e, 1, other_coedge, nullptr, &c1);
  if (status == Error::No_errors)
    status = Euler_Create_Coedge(e, 0, coedge, c1, &c2);
  if (status != Error::No_errors)
    return status;
  // The whole ring of `other`, from other_coedge round to c1, goes in before `coedge` (c2
  // stands for it in a loop that was singular).
  (other_coedge ? other_coedge : c1)->Euler_Move_Consecutive_Coedges(c1, this, coedge ? coedge : c2);
  other->Low_Remove_From_Face();
  other->Delete();
  e->Low_Assign_OwningTopology(lf_p_->Inquire_Sheet());
  if (otherOuter)
    return lf_p_->Op_Transfer_Loop(this, true);
  return Error::No_errors;
}

Error Loop::Op_Reverse_Orientation()
{
  if (Inquire_Singular())
    return Error::No_errors;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  if (coedges.Size() > 1)
  {
    Coedge* const first = coedges[0];
    for (int i = 1; i < coedges.Size(); i++)
    {
      coedges[i]->Low_Remove_From_Loop();
      coedges[i]->Low_Insert_Into_Loop(this, first->lc_next_p_);
    }
  }
  // Each coedge keeps its radial place (and the edge its first coedge) and runs the other
  // way.
  for (int i = 0; i < coedges.Size(); i++)
    coedges[i]->c_sense_ = coedges[i]->c_sense_ ? 0 : 1;
  for (int i = 0; i < coedges.Size(); i++)
    TemporaryString::Edge_ComputeAndAssign_OwningTopology(coedges[i]->ce_p_, true, false);
  return Error::No_errors;
}

} // namespace RQ
