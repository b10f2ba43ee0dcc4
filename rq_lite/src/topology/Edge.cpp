// Edge: creation and deletion, the vertex, string and radial rings, the inquiries and the
// record and support scan.
#include "rq/topology/Edge.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Model.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Keeps an edge linked into the structures around it: the edge ring at each end vertex, the radial
// ring of its coedges and the ring of its string. ec_p_ holds either the first coedge or, for an
// edge without coedges, a Wire of the model, so the inquiries test first which of the two it is.
// Op_Create enters the edge as a wire edge, then links vertices and string; Op_Kill kills faces
// until the edge is a wire edge again, then undoes those links. The Low_ methods change single
// links and leave the order of calls to their callers.
RQ_DEFINE_CLASSID(Edge, Topology)

Edge::~Edge()
{
  // Only a linked edge is taken out: one read from a record holds its string without the
  // ring links until the model relinks it.
  if (estr_p_ && estr_next_p_)
    Low_Remove_From_String();
}

Entity* Edge::Copy(bool share) const
{
  return Entity::Copy(share);
}

// A null ec_p_ answers false as well, so false does not prove that the edge has coedges.
bool Edge::Inquire_Wire_() const
{
  return ec_p_ && ec_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

Coedge* Edge::Inquire_FirstCoedge() const
{
  return Inquire_Wire_() ? nullptr : static_cast<Coedge*>(ec_p_);
}

// The way to the model leads through ec_p_, so an operation that clears ec_p_ must fetch the model
// beforehand, as Op_Kill does.
Model* Edge::Inquire_Model() const
{
  if (Inquire_Wire_())
    return static_cast<Model*>(static_cast<Wire*>(ec_p_)->w_owner_p_);
  Coedge* const first = Inquire_FirstCoedge();
  return first ? first->Inquire_Model() : nullptr;
}

Error Edge::Inquire_VertexType(VertexType* type) const
{
  *type = ev_end_p_ == ev_start_p_ ? VertexType_Closed : VertexType_Open;
  return Error::No_errors;
}

Error Edge::Inquire_TopologicalType(TopolType* type) const
{
  if (Inquire_Wire_())
  {
    *type = TopolType_Wire;
    return Error::No_errors;
  }
  Coedge* const c = Inquire_FirstCoedge();
  if (!c)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  Edge::Inquire_TopologicalType:  %s %p has neither Coedges nor a Wire!\n",
      Inquire_Description(), static_cast<void const*>(this)));
    return Error::Invalid_topology;
  }
  // Ring length and senses decide: a coedge that follows itself is a lamina, two coedges with
  // senses 0 and 1 are manifold, and two with equal senses, or three and more, are non-manifold.
  Coedge* const n = c->ec_next_p_;
  if (n == c)
    *type = TopolType_Lamina;
  else if (n->ec_next_p_ == c && n->c_sense_ != c->c_sense_)
    *type = TopolType_Manifold;
  else
    *type = TopolType_NonManifold;
  return Error::No_errors;
}

// With count given, the coedges are just counted and the list is not touched, so it may be null.
// Without count, the list is cleared and filled in radial order from ec_p_.
void Edge::Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const
{
  if (!count)
    coedges->Clear();
  int n = 0;
  Coedge* const first = Inquire_FirstCoedge();
  for (Coedge* c = first; c;)
  {
    n++;
    if (!count)
      coedges->Append(c);
    c = c->ec_next_p_;
    if (c == first)
      break;
  }
  if (count)
    *count = n;
}

// The start side wins when both ends are the vertex: a closed edge sits in the vertex ring once,
// through its start links. For a vertex at neither end the end links would come back, so callers
// pass one of the two ends.
Edge*& Edge::Link_Next(Vertex const* vertex)
{
  return ev_start_p_ == vertex ? ev_start_next_p_ : ev_end_next_p_;
}

Edge*& Edge::Link_Prev(Vertex const* vertex)
{
  return ev_start_p_ == vertex ? ev_start_prev_p_ : ev_end_prev_p_;
}

// The radial ring is linked forward only, and the new coedge goes directly behind `after`. On an
// edge without coedges `after` is ignored and may be null, but ec_p_ is overwritten, so a wire
// edge must leave the model's wire ring first.
void Edge::Low_Add_Coedge(Coedge* coedge, Coedge* after, unsigned char sense)
{
  if (Inquire_FirstCoedge())
  {
    coedge->ec_next_p_ = after->ec_next_p_;
    after->ec_next_p_ = coedge;
  }
  else
  {
    coedge->ec_next_p_ = coedge;
    ec_p_ = coedge;
  }
  coedge->ce_p_ = this;
  coedge->c_sense_ = sense;
}

// Unlinks one side and returns the vertex if that left it without edges, otherwise null. The far
// side is not touched, so a full removal takes two calls, one with true and one with false.
Vertex* Edge::Low_Remove_From_Vertex(bool start)
{
  Vertex* const v = start ? ev_start_p_ : ev_end_p_;
  if (!v)
    return nullptr;
  // For a closed edge the first call does not empty the ring: taking off the start moves the links
  // to the end side, and taking off the end just clears the end fields. The second call then sees
  // an open edge and really unlinks it.
  bool const closed = ev_start_p_ == ev_end_p_;
  Edge*& prev = start ? ev_start_prev_p_ : ev_end_prev_p_;
  Edge*& next = start ? ev_start_next_p_ : ev_end_next_p_;
  if (start && closed)
  {
    // The edge stays in the ring through its end side.
    ev_end_prev_p_ = ev_start_prev_p_;
    ev_end_next_p_ = ev_start_next_p_;
  }
  else if (!(!start && closed && ev_start_p_ == v))
  {
    // An edge that follows itself is the last one at the vertex, which is left with a null ve_p_.
    if (next == this)
      v->ve_p_ = nullptr;
    else
    {
      Edge* const before = prev;
      Edge* const after = next;
      before->Link_Next(v) = after;
      after->Link_Prev(v) = before;
      // ve_p_ must name an edge that is still in the ring, so it moves on when it named this one.
      if (v->ve_p_ == this)
        v->ve_p_ = after;
    }
  }
  prev = nullptr;
  next = nullptr;
  if (start)
    ev_start_p_ = nullptr;
  else
    ev_end_p_ = nullptr;
  return v && !v->ve_p_ ? v : nullptr;
}

void Edge::Low_Remove_From_String()
{
  TopologyRing::Remove(estr_p_->stre_p_, this, &Edge::estr_prev_p_, &Edge::estr_next_p_);
  estr_p_ = nullptr;
}

// Valid for a wire edge only, since ec_p_ is cast without a test. Callers that go on to add
// coedges do so after this call.
bool Edge::Low_Remove_From_Model_Wire()
{
  Wire* const wire = static_cast<Wire*>(ec_p_);
  Model* const model = static_cast<Model*>(wire->w_owner_p_);
  return Wire::Low_Ring_Remove(model->mwe_p_, wire, ec_p_);
}

// Returns true when there is nothing to hand over: no vertex, a vertex that still has edges, or
// one whose vl_p_ has w_vertex set. Otherwise the model must take the vertex as a wire vertex, and
// a null model gives false.
bool Edge::Low_Hand_Over_Bare_Vertex(Vertex* vertex, Model* model)
{
  if (!vertex || vertex->ve_p_ || (vertex->vl_p_ && vertex->vl_p_->w_vertex))
    return true;
  return model && model->Low_Add_WireVertex(vertex);
}

Error Edge::Op_Create(String* string, Vertex* start, Vertex* end)
{
  Model* const model = start->Inquire_Model();
  if (!model || !model->Low_Add_WireEdge(this))
    return Error::Invalid_topology;
  Vertex* const ends[2] = {start, end};
  for (int i = 0; i < 2; i++)
  {
    // A vertex that stood alone in the model is held by a wire of its own, which has to go before
    // the edge takes the vertex over. With start equal to end, the second pass adds the end side
    // to the same vertex.
    if (ends[i]->Inquire_Wire_() && !ends[i]->Low_Remove_From_Model_Wire())
      return Error::Invalid_topology;
    ends[i]->Low_Add_Edge(this, i == 0);
  }
  if (!string)
    return Error::No_errors;
  string->Low_Add_Edge(this);
  for (Vertex* vertex : ends)
  {
    Error const status = vertex->Low_ConditionallyAssign_OwningTopology(string);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

Error Edge::Op_Kill(bool keep_independent_vertices)
{
  // Refused before anything changes: an edge in the middle of an operation (neither
  // coedges nor a wire).
  if (!ec_p_)
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Edge::Op_Kill:  %s %p has neither Coedges nor a Wire!\n",
                                              Inquire_Description(), static_cast<void const*>(this)));
    return Error::Invalid_topology;
  }
  Error result;
  // From here on a failure is remembered in result but the kill goes on, except where a coedge
  // cannot be removed.
  if (Inquire_FirstAttribute(nullptr))
    result = DeleteEvent(this).Broadcast();
  Model* const model = Inquire_Model();
  // The faces that use the edge go first; the last coedge's removal hands the edge back to
  // the model as a wire edge.
  while (!Inquire_Wire_())
  {
    Coedge* const first = Inquire_FirstCoedge();
    Face* const face = first ? first->Inquire_Face() : nullptr;
    Error const killed = face ? face->Op_Kill() : Error(Error::Invalid_topology);
    if (killed != Error::No_errors)
      result = killed;
    // Without this test an unchanged ec_p_ would make the loop run forever on the same coedge.
    if (!face || ec_p_ == first)
    {
      // A coedge outside any face, or one that its face's kill left in place: the edge is
      // still referenced and stays.
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Edge::Op_Kill:  %s %p keeps Coedge %p!\n",
                                                Inquire_Description(), static_cast<void const*>(this),
                                                static_cast<void const*>(first)));
      return Error::Invalid_topology;
    }
  }
  Error const detached = Op_Detach_Geometry();
  if (detached != Error::No_errors)
    result = detached;
  auto settle = [&](Vertex* vertex) {
    if (!vertex)
      return;
    // Runs after the vertex has lost this edge, because the test for a bare vertex looks at ve_p_.
    if (!Low_Hand_Over_Bare_Vertex(vertex, model))
      result = Error::Invalid_topology;
    if (Model::Killing_Model())
      vertex->v_owner_classid_ = Model::Static_ClassID();
    else
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertex, !keep_independent_vertices, false);
  };
  // Both ends are kept in locals, as Low_Remove_From_Vertex sets the members to null.
  Vertex* const start = ev_start_p_;
  Vertex* const end = ev_end_p_;
  Low_Remove_From_Vertex(true);
  // A closed edge still hangs on its vertex through the end side here, so the vertex is settled
  // once, after the second removal.
  if (start != end)
    settle(start);
  Low_Remove_From_Vertex(false);
  settle(end);
  if (estr_p_)
    Low_Remove_From_String();
  if (!Low_Remove_From_Model_Wire())
    result = Error::Invalid_topology;
  Delete();
  return result;
}

bool Edge::Euler_Inquire_Kill_AndMakeLoop_Candidate(bool allow_singular) const
{
  TopolType type = TopolType_Wire;
  if (Inquire_TopologicalType(&type) != Error::No_errors || type != TopolType_Manifold)
    return false;
  Coedge const* const a = static_cast<Coedge const*>(ec_p_);
  Coedge const* const b = a->ec_next_p_;
  // Both coedges must lie in one loop, since killing the edge then divides that loop in two.
  if (a->cl_p_ != b->cl_p_)
    return false;
  // Coedges that follow each other have no other coedge between them, so one of the two loops
  // would end up empty and singular at a vertex.
  return allow_singular || (a->lc_next_p_ != b && a->lc_prev_p_ != b);
}

Error Edge::Write_Native(NativeFileWriter* writer) const
{
  // Read_Native takes the four UIDs back in this order; the ring links are not part of the record.
  return TopologyRecord::Write_UIDs(writer, {ec_p_, ev_start_p_, ev_end_p_, estr_p_});
}

Error Edge::Read_Native(NativeFileReader const* reader, Edge* edge)
{
  // The UIDs are collected first, so a failed read leaves the edge as it was.
  unsigned long uids[4] = {0, 0, 0, 0};
  for (unsigned long& uid : uids)
  {
    Error const error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
  }
  // Until Map_EntityReferences the members hold the UIDs read.
  edge->ec_p_ = reinterpret_cast<Topology*>(static_cast<std::uintptr_t>(uids[0]));
  edge->ev_start_p_ = reinterpret_cast<Vertex*>(static_cast<std::uintptr_t>(uids[1]));
  edge->ev_end_p_ = reinterpret_cast<Vertex*>(static_cast<std::uintptr_t>(uids[2]));
  edge->estr_p_ = reinterpret_cast<String*>(static_cast<std::uintptr_t>(uids[3]));
  return Error::No_errors;
}

// Drops the string fields without touching the string or its neighbours, after which the
// destructor has no string ring to leave.
void Edge::Release_ReadLinks()
{
  estr_p_ = nullptr;
  estr_prev_p_ = nullptr;
  estr_next_p_ = nullptr;
}

Error Edge::Map_EntityReferences(UIDMapper const* mapper)
{
  // ec_p_ is the one link that may resolve to either of two classes, hence both are named.
  TopologyRecord::Map_Link<Coedge, Wire>(mapper, this, "coedge", &ec_p_);
  TopologyRecord::Map_Link(mapper, this, "start vertex", &ev_start_p_);
  mapper->Map_Entity(&ev_start_prev_p_);
  mapper->Map_Entity(&ev_start_next_p_);
  TopologyRecord::Map_Link(mapper, this, "end vertex", &ev_end_p_);
  mapper->Map_Entity(&ev_end_prev_p_);
  mapper->Map_Entity(&ev_end_next_p_);
  TopologyRecord::Map_Link(mapper, this, "string", &estr_p_);
  mapper->Map_Entity(&estr_prev_p_);
  mapper->Map_Entity(&estr_next_p_);
  return Error::No_errors;
}

Error Edge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error status;
  // A relation type with one of these bits set scans the two vertices as parents, stopping at the
  // first failure; otherwise the coedges and the owner are scanned as children.
  if (scanner->Inquire_RelationType() & 0xF0)
  {
    if (ev_start_p_)
      status = scanner->Scan_Parent(ev_start_p_);
    if (status == Error::No_errors && ev_end_p_)
      status = scanner->Scan_Parent(ev_end_p_);
    return status;
  }
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Child(coedges[i]);
  if (status != Error::No_errors)
    return status;
  if (estr_p_)
    return scanner->Scan_Child(estr_p_);
  // Reached without a string only: a wire edge in a string reports the string and not the model.
  if (Inquire_Wire_())
    return scanner->Scan_Child(Inquire_Model());
  return Error::No_errors;
}

bool Edge::Inquire_Interior_Candidate() const
{
  return true;
}

} // namespace RQ
