// Vertex: gluing and ungluing vertices, and the vertex Euler operators (split a vertex by a
// new edge, merge the two edges of a vertex of degree two, kill a dangling edge with its
// tip) with their candidate tests.
#include "rq/topology/Vertex.h"

#include "rq/base/CharString.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Wire.h"

namespace RQ
{

// Removal comes first because both calls work on the same links of the edge: adding first would
// lose its neighbours on the old ring.
void Vertex::Low_Take_EdgeEnd_(Edge* edge, unsigned char sense)
{
  bool const start = sense == 0;
  edge->Low_Remove_From_Vertex(start);
  Low_Add_Edge(edge, start);
}

// If the loop cannot be taken off its old vertex, it is not added here.
bool Vertex::Low_Take_SingularLoop_(Loop* loop)
{
  return loop->Low_Remove_From_Vertex_Singular() && Low_Add_SingularLoop(loop);
}

// This vertex survives and takes over all edge ends and singular loops of other, which is then
// deleted. The merge event goes out before any link changes, so an error from it leaves both
// vertices as they were.
Error Vertex::Op_Glue(Vertex* other)
{
  Error const merged = MergeEvent(this, other).Broadcast();
  if (merged != Error::No_errors)
    return merged;
  if (other->Inquire_Wire_())
    return other->Op_Kill();
  // A wire vertex about to receive edges gives up its record first, since ve_p_ cannot hold both.
  if (Inquire_Wire_() && !Low_Remove_From_Model_Wire())
    return Error::Invalid_topology;
  // The ends and loops are listed beforehand because each take relinks the rings they are read
  // from. An edge that joined the two vertices ends up closed on this one, the case Low_Add_Edge
  // treats apart.
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  other->Inquire_OrientedEdges(&edges, &senses, nullptr);
  EntityList<Loop> loops;
  other->Inquire_SingularLoops(&loops, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    Low_Take_EdgeEnd_(edges[i], senses[i]);
  for (int i = 0; i < loops.Size(); i++)
    if (!Low_Take_SingularLoop_(loops[i]))
      return Error::Invalid_topology;
  other->Delete();
  TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(this, true, false);
  return Error::No_errors;
}

// Moves the given edge ends and singular loops to a new vertex. Without senses, the start of each
// edge is moved. If both lists are empty or null, the new vertex stays as the factory created it.
Error Vertex::Op_Unglue(EntityList<Edge>* edges, Array<unsigned char> const* senses, EntityList<Loop>* loops,
                        Vertex** out)
{
  *out = nullptr;
  Vertex* made = nullptr;
  Error const created = Inquire_Factory()->Create_Vertex(Inquire_Model(), this, &made);
  *out = made;
  if (created != Error::No_errors)
    return created;
  int const edgeCount = edges ? edges->Size() : 0;
  int const loopCount = loops ? loops->Size() : 0;
  if (edgeCount + loopCount > 0)
  {
    if (made->Inquire_Wire_() && !made->Low_Remove_From_Model_Wire())
      return Error::Invalid_topology;
    for (int i = 0; i < edgeCount; i++)
      made->Low_Take_EdgeEnd_((*edges)[i], senses ? (*senses)[i] : 0);
    for (int i = 0; i < loopCount; i++)
      if (!made->Low_Take_SingularLoop_((*loops)[i]))
        return Error::Invalid_topology;
    // A vertex that gave everything away is a wire vertex of the model again.
    if (!ve_p_ && !(vl_p_ && vl_p_->w_vertex))
    {
      // The model is asked of the new vertex: this one has no edge, loop or record left, so its
      // own Inquire_Model would give null.
      Model* const model = made->Inquire_Model();
      if (!model || !model->Low_Add_WireVertex(this))
        return Error::Invalid_topology;
    }
  }
  TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(this, false, false);
  TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(made, false, false);
  // The new vertex inherits an independent boundary mark, but one it already has is not cleared.
  if (Inquire_IndependentBoundary() && !made->Inquire_IndependentBoundary())
  {
    Error const status = made->Assign_IndependentBoundary(true);
    if (status != Error::No_errors)
      return status;
  }
  // The split is announced last, when links, owners and marks of both vertices are in place.
  return SplitEvent(this, made).Broadcast();
}

// Takes the edges from the one of from up to, but not including, that of to. With edges a, b, c, d
// in turn, from on a and to on c move a and b. If from equals to, nothing moves; if to is never
// met, the walk ends after one full turn.
Error Vertex::Euler_Move_Radial_Edges(Coedge* from, Coedge* to)
{
  for (Coedge* c = from; c && c != to;)
  {
    Low_Take_EdgeEnd_(c->ce_p_, c->c_sense_);
    // The partner arrives at the vertex and its successor in the loop leaves it again, which gives
    // the next edge in turn. Taking an edge end changes no coedge link, so the walk can go on
    // while edges move.
    Coedge* const mate = c->ec_next_p_;
    c = mate->lc_next_p_;
    if (c == from)
      break;
  }
  return Error::No_errors;
}

// Both c1 and c2 must leave this vertex. The new edge runs from the new vertex to this one, and
// the edges from c1 up to c2 go over to the new vertex.
Error Vertex::Euler_Split(Coedge* c1, Coedge* c2, Edge** new_edge, Vertex** new_vertex)
{
  TopologyFactory const* const factory = Inquire_Factory();
  Vertex* const n = factory->Construct_Vertex();
  Edge* const e = factory->Construct_Edge();
  *new_vertex = n;
  *new_edge = e;
  // Must be read before the new coedges enter the loops. True means that only the edge of c1
  // moves, so the new vertex merely divides that edge.
  bool const adjacent = c1->ec_next_p_->lc_next_p_ == c2;
  n->Low_Add_Edge(e, true);
  Low_Add_Edge(e, false);
  n->Euler_Move_Radial_Edges(c1, c2);
  // After the move c1 leaves the new vertex, while its predecessor still arrives here, so a sense
  // 1 use of the edge bridges the gap. At c2 the gap runs the other way and needs sense 0, with
  // the first coedge passed as partner.
  Coedge* a = nullptr;
  Coedge* b = nullptr;
  Error status = c1->cl_p_->Euler_Create_Coedge(e, 1, c1, nullptr, &a);
  if (status == Error::No_errors)
    status = c2->cl_p_->Euler_Create_Coedge(e, 0, c2, a, &b);
  if (status != Error::No_errors)
    return status;
  if (!adjacent)
    return TemporaryString::Edge_ComputeAndAssign_OwningTopology(e, true, false);
  // In the adjacent case the new edge continues the edge of c1, so it and the new vertex join the
  // same string if there is one.
  if (String* const string = c1->ce_p_->estr_p_)
  {
    e->Low_Assign_OwningTopology(string);
    n->Low_Assign_OwningTopology(string);
  }
  else
  {
    Face* const face = c1->cl_p_->Inquire_Face();
    n->Low_Assign_OwningTopology(face ? static_cast<Topology*>(face->Inquire_Sheet()) : nullptr);
  }
  return Error::No_errors;
}

// Removes edge and this vertex, and stretches the other edge to the far vertex. Both edges must
// have the same string, or none.
Error Vertex::Euler_Merge_Edges(Edge* edge)
{
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  Inquire_OrientedEdges(&edges, &senses, nullptr);
  // A single closed edge also gives two entries, but of the same edge, so the size alone is not
  // enough.
  if (edges.Size() != 2 || edges[0] == edges[1] || (edges[0] != edge && edges[1] != edge))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  Vertex::Euler_Merge_Edges:  vertex not adjacent to two distinct edges!!!\n");
    return Error::Invalid_topology;
  }
  int const o = edges[0] == edge ? 1 : 0;
  Edge* const other = edges[o];
  unsigned char const otherSense = senses[o];
  if (other->estr_p_ != edge->estr_p_)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  Vertex::Euler_Merge_Edges:  Cannot merge Edges from different Strings!!!\n");
    return Error::Invalid_topology;
  }
  Error result;
  if (edge->Inquire_Wire_())
  {
    if (!edge->Low_Remove_From_Model_Wire())
      result = Error::Invalid_topology;
  }
  else
  {
    // The first coedge is read anew on each pass, so the loop relies on every successful destroy
    // taking it off the edge.
    while (Coedge* const c = edge->Inquire_FirstCoedge())
    {
      Error const destroyed = c->Euler_Destroy_FromLoop();
      if (destroyed != Error::No_errors)
        return destroyed;
    }
  }
  Vertex* const far = edge->ev_start_p_ == this ? edge->ev_end_p_ : edge->ev_start_p_;
  edge->Low_Remove_From_Vertex(true);
  edge->Low_Remove_From_Vertex(false);
  // otherSense tells which end of the remaining edge lay here, and that end moves to far. If two
  // edges joined A and B, merging at A leaves one edge closed on B.
  other->Low_Remove_From_Vertex(otherSense == 0);
  far->Low_Add_Edge(other, otherSense == 0);
  edge->Delete();
  Delete();
  return result;
}

// Meant for a tip with one edge, as the candidate test below demands. The far vertex, the string
// flag and the model are read first, because they are out of reach once the edge is unlinked.
Error Vertex::Euler_Kill_WithEdge()
{
  Edge* const e = Inquire_AnyEdge();
  if (!e)
    return Error::Invalid_topology;
  Vertex* const far = e->ev_start_p_ == this ? e->ev_end_p_ : e->ev_start_p_;
  bool const inString = e->estr_p_ != nullptr;
  Model* const model = Inquire_Model();
  if (e->Inquire_Wire_())
  {
    if (!e->Low_Remove_From_Model_Wire())
      return Error::Invalid_topology;
  }
  else if (Coedge* const first = e->Inquire_FirstCoedge())
  {
    // The use that starts at the tip goes first, so that a loop left empty becomes a
    // singular loop at the far vertex, which survives.
    Coedge* const mate = first->ec_next_p_;
    Coedge* const atTip = first->Inquire_StartVertex() == this ? first : mate;
    Coedge* const atFar = atTip == first ? mate : first;
    Error status = atTip->Euler_Destroy_FromLoop();
    // If the edge has a single coedge, its ring leads back to itself; the test keeps it from being
    // destroyed twice.
    if (status == Error::No_errors && atFar != atTip)
      status = atFar->Euler_Destroy_FromLoop();
    if (status != Error::No_errors)
      return status;
  }
  e->Low_Remove_From_Vertex(true);
  e->Low_Remove_From_Vertex(false);
  e->Delete();
  Delete();
  if (!Edge::Low_Hand_Over_Bare_Vertex(far, model))
    return Error::Invalid_topology;
  if (inString)
    TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(far, true, false);
  return Error::No_errors;
}

// Asks for two ends of two different edges and no singular loop. Strings are compared only in
// Euler_Merge_Edges.
bool Vertex::Euler_Inquire_Merge_Edges_Candidate() const
{
  if (vl_p_ && vl_p_->w_vertex)
    return false;
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  return edges.Size() == 2 && edges[0] != edges[1];
}

// A closed edge gives two entries and so fails the size test; the one edge left must also be
// manifold.
bool Vertex::Euler_Inquire_Kill_WithEdge_Candidate() const
{
  if (vl_p_ && vl_p_->w_vertex)
    return false;
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  Edge::TopolType type = Edge::TopolType_Wire;
  return edges.Size() == 1 && edges[0]->Inquire_TopologicalType(&type) == Error::No_errors &&
         type == Edge::TopolType_Manifold;
}

// A wire vertex passes the edge test too, but without a singular loop the count is 0 and the
// answer is false.
bool Vertex::Euler_Inquire_Loop_Kill_Candidate() const
{
  if (Inquire_AnyEdge())
    return false;
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  return loops.Size() == 1;
}

} // namespace RQ
