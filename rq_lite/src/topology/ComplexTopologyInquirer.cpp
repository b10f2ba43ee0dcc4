// ComplexTopologyInquirer: the element-level queries (emptiness, unoriented types, the
// connecting edge, the adjacent face, the walks along sheet boundaries and around
// vertices, and the area-enclosing coedges of a loop).
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Wire.h"

namespace RQ
{

namespace
{

// Classifies edges and vertices and finds neighbours by stepping between the loop ring and the
// ring around an edge. A step in the loop followed by a step around the edge turns about a vertex
// from one face to the next, and the vertex typing, the boundary walks and the interior fan are
// built on it. An edge that has a string ends a boundary walk or a fan, while edges inside a sheet
// are crossed. Nothing is cached, so the answers follow the links as they stand at the call.
bool Is_StringEdge(Coedge const* coedge)
{
  return coedge->Inquire_Edge()->Inquire_String() != nullptr;
}

Edge::TopolType Unoriented_Type(Edge const* edge)
{
  Edge::TopolType type = Edge::TopolType_Wire;
  ComplexTopologyInquirer::Edge_Inquire_UnorientedTopologicalType(edge, &type);
  return type;
}

} // namespace

// Empty means no shells and no entity at the head of either wire list. A head record that holds no
// entity does not make the model non-empty.
bool ComplexTopologyInquirer::Model_Inquire_Empty(Model const* model)
{
  int shells = 0;
  model->Inquire_Shells(nullptr, &shells);
  if (shells)
    return false;
  for (Wire const* head : {model->mwe_p_, model->mwv_p_})
    if (head && head->Inquire_Entity())
      return false;
  return true;
}

Error ComplexTopologyInquirer::Sheet_Inquire_UnlistedFaces(Sheet const* sheet, EntityList<Face> const& listed,
                                                           EntityList<Face>& out)
{
  sheet->Inquire_Faces(&out, nullptr);
  EntityList_RemoveUnordered_Private(out.Upcast_NonConst<Entity>(), listed.Upcast_Const<Entity>());
  return Error::No_errors;
}

// The type follows from the length of the radial ring: one coedge is a lamina, two a manifold
// edge, three or more non-manifold. At most two links are followed, and a wire edge is reported as
// such before its coedges are looked at.
Error ComplexTopologyInquirer::Edge_Inquire_UnorientedTopologicalType(Edge const* edge, Edge::TopolType* type)
{
  Coedge const* const first = edge->Inquire_FirstCoedge();
  if (edge->Inquire_Wire_() || !first)
    *type = Edge::TopolType_Wire;
  else if (first->ec_next_p_ == first)
    *type = Edge::TopolType_Lamina;
  else if (first->ec_next_p_->ec_next_p_ == first)
    *type = Edge::TopolType_Manifold;
  else
    *type = Edge::TopolType_NonManifold;
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Vertex_Inquire_UnorientedTopologicalType(Vertex const* vertex, Vertex::TopolType* type)
{
  *type = Vertex::TopolType_NonManifold;
  if (vertex->Inquire_Wire_())
  {
    *type = Vertex::TopolType_Wire;
    return Error::No_errors;
  }
  // Two or more singular loops leave the preset non-manifold answer. A single one is manifold only
  // if no edge ends at the vertex: a singular loop plus one edge end is non-manifold.
  int singular = 0;
  vertex->Inquire_SingularLoops(nullptr, &singular);
  if (singular > 1)
    return Error::No_errors;
  int ends = 0;
  vertex->Inquire_OrientedEdges(nullptr, nullptr, &ends);
  if (singular == 1)
  {
    *type = ends == 0 ? Vertex::TopolType_Manifold : Vertex::TopolType_NonManifold;
    return Error::No_errors;
  }
  Coedge const* const c0 = vertex->Inquire_AnyCoedge();
  if (!c0)
    return Error::No_errors;
  Edge::TopolType const t0 = Unoriented_Type(c0->ce_p_);
  if (t0 == Edge::TopolType_NonManifold)
    return Error::No_errors;
  *type = Vertex::TopolType_Manifold;
  // From here the fan of faces about the vertex is walked while its edge ends are counted. While
  // reversed is false, c starts at the vertex and the next edge lies at its loop predecessor;
  // while it is true, c ends there and the next edge lies at its successor.
  int counted = 0;
  bool reversed = false;
  bool laminaMet = false;
  Coedge const* c = c0;
  while (true)
  {
    Coedge const* const p = reversed ? c->lc_next_p_ : c->lc_prev_p_;
    Edge::TopolType const t = Unoriented_Type(p->ce_p_);
    if (t == Edge::TopolType_NonManifold)
    {
      *type = Vertex::TopolType_NonManifold;
      return Error::No_errors;
    }
    if (t == Edge::TopolType_Lamina)
    {
      *type = Vertex::TopolType_Lamina;
      // The fan is open and both its borders are now known. The two ends added are this lamina
      // edge and the one not yet counted: c0's own edge if that is a lamina, or else one passed
      // over when the walk turned back. For a single face at a corner that gives 2.
      if (laminaMet || t0 == Edge::TopolType_Lamina)
      {
        counted += 2;
        break;
      }
      // Back to c0 and round the other side of the fan.
      laminaMet = true;
      c = c0->ec_next_p_;
      reversed = c->c_sense_ != c0->c_sense_;
    }
    else
    {
      // Coedges with equal senses run the same way along the edge, so where p ended at the vertex
      // c ends there too, and the side to step to flips.
      c = p->ec_next_p_;
      if (c->c_sense_ == p->c_sense_)
        reversed = !reversed;
    }
    counted++;
    if (c == c0)
      break;
  }
  // Edge ends the walk never reached belong to another fan that touches only at this vertex. Two
  // closed fans of three edges each give 6 ends against 3 counted, so the vertex is non-manifold.
  if (ends > counted)
    *type = Vertex::TopolType_NonManifold;
  return Error::No_errors;
}

// Sense 0 reports an edge running from the first vertex to the second, 1 the opposite. With both
// vertices the same, a closed edge matches the first test and gets sense 0.
bool ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(Vertex const* from, Vertex const* to,
                                                                  Edge const* excluded, Edge** edge,
                                                                  unsigned char* sense)
{
  *edge = nullptr;
  *sense = 0;
  if (from->Inquire_Wire_() || to->Inquire_Wire_())
    return false;
  Edge* const first = from->Inquire_AnyEdge();
  for (Edge* e = first; e;)
  {
    if (e != excluded)
    {
      if (e->ev_start_p_ == from && e->ev_end_p_ == to)
      {
        *edge = e;
        return true;
      }
      if (e->ev_start_p_ == to && e->ev_end_p_ == from)
      {
        *edge = e;
        *sense = 1;
        return true;
      }
    }
    // Each edge has a separate chain link for either end, so the link followed is the one
    // belonging to the end at this vertex.
    e = e->ev_start_p_ == from ? e->ev_start_next_p_ : e->ev_end_next_p_;
    if (e == first)
      break;
  }
  return false;
}

// The side picks the turning direction around the edge: next if it equals the coedge's sense,
// previous if not. With side 0 and coedge sense 0, a next coedge of sense 1 gives adjacent side 0.
// On a lamina edge the coedge is its own neighbour, so the answer is the same face seen from its
// other side.
Error ComplexTopologyInquirer::OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(Face const*, unsigned char sense,
                                                                                Coedge const* coedge,
                                                                                Face** adjacent,
                                                                                unsigned char* adjacent_sense)
{
  if (coedge->c_sense_ == sense)
  {
    Coedge const* const n = coedge->ec_next_p_;
    *adjacent = n->Inquire_Face();
    *adjacent_sense = n->c_sense_ == 0 ? 1 : 0;
  }
  else
  {
    Coedge const* const n = coedge->Inquire_PrevAroundEdge();
    *adjacent = n->Inquire_Face();
    *adjacent_sense = n->c_sense_;
  }
  return Error::No_errors;
}

namespace
{

// The walk along a sheet boundary: from the coedge's neighbour in its loop (previous or
// next), turning about the shared vertex across sheet-interior edges; null after a full
// turn that meets no string edge.
Coedge* Walk_SheetBoundary(Coedge const* coedge, bool previous, int* count)
{
  *count = 0;
  auto step = [previous](Coedge const* c) { return previous ? c->Inquire_PrevInLoop() : c->Inquire_NextInLoop(); };
  Coedge* const first = step(coedge);
  if (Is_StringEdge(first))
    return first;
  // The count starts at 1 for the first neighbour, already known to be interior. It gives the
  // interior coedges met before the result: a string edge on the second step yields 1, and a
  // closed turn over four faces yields 4.
  int passed = 1;
  for (Coedge* p = step(first->Inquire_NextAroundEdge());; p = step(p->Inquire_NextAroundEdge()))
  {
    if (p == first)
    {
      *count = passed;
      return nullptr;
    }
    if (Is_StringEdge(p))
    {
      *count = passed;
      return p;
    }
    passed++;
  }
}

// The turn about the coedge's start vertex from the coedge itself: the first coedge on a
// string edge, or null back at the start.
Coedge* Walk_AroundVertex(Coedge const* coedge, bool previous, int* count)
{
  *count = 0;
  Coedge const* q = coedge;
  while (!Is_StringEdge(q))
  {
    // Counted before the turn, so a coedge already on a string edge returns itself with 0, and a
    // full turn counts the starting coedge as well.
    ++*count;
    q = previous ? q->Inquire_NextAroundEdge()->Inquire_NextInLoop()
                 : q->Inquire_PrevInLoop()->Inquire_NextAroundEdge();
    if (q == coedge)
      return nullptr;
  }
  return const_cast<Coedge*>(q);
}

} // namespace

Coedge* ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(Coedge const* coedge, int* count)
{
  return Walk_SheetBoundary(coedge, true, count);
}

Coedge* ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(Coedge const* coedge, int* count)
{
  return Walk_SheetBoundary(coedge, false, count);
}

Coedge* ComplexTopologyInquirer::Coedge_Inquire_PrevSheetBoundaryAroundVertex(Coedge const* coedge, int* count)
{
  return Walk_AroundVertex(coedge, true, count);
}

Coedge* ComplexTopologyInquirer::Coedge_Inquire_NextSheetBoundaryAroundVertex(Coedge const* coedge, int* count)
{
  return Walk_AroundVertex(coedge, false, count);
}

// Lists the given coedge first, then one coedge per further face, turning about its start vertex
// one way only. If a string edge lies on that side, faces beyond the other side are not gathered.
EntityList<Coedge> ComplexTopologyInquirer::Coedge_Inquire_InteriorFan(Coedge const* coedge)
{
  EntityList<Coedge> fan(coedge);
  Coedge* const start = coedge->lc_prev_p_;
  Coedge* p = start;
  while (!Is_StringEdge(p))
  {
    Coedge* const q = p->ec_next_p_;
    // Tested before the append so that the starting coedge is not listed twice. Four faces around
    // an interior vertex give a fan of four.
    if (q == coedge)
      break;
    fan.Append(q);
    p = q->lc_prev_p_;
    // A full turn that never came back through the coedge (a non-manifold fan) stops too.
    if (p == coedge || p == start)
      break;
  }
  return fan;
}

// Leaves out edges the loop runs along twice, such as a bridge between an outer outline and a
// hole, provided the edge also qualifies for Euler_Inquire_Kill_AndMakeLoop_Candidate. Both
// coedges of such an edge are dropped, as each finds the other. A singular loop gives an empty
// list.
Error ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(Loop const* loop, EntityList<Coedge>* coedges)
{
  coedges->Clear();
  if (loop->Inquire_Singular())
    return Error::No_errors;
  EntityList<Coedge> ring;
  loop->Inquire_Coedges(&ring, nullptr);
  for (int i = 0; i < ring.Size(); i++)
  {
    Coedge* const c = ring[i];
    EntityList<Coedge> around;
    c->ce_p_->Inquire_Coedges(&around, nullptr);
    bool twice = false;
    for (int j = 0; j < around.Size(); j++)
      twice = twice || (around[j] != c && around[j]->cl_p_ == loop);
    if (!twice || !c->ce_p_->Euler_Inquire_Kill_AndMakeLoop_Candidate(true))
      coedges->Append(c);
  }
  return Error::No_errors;
}

} // namespace RQ
