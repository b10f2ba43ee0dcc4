// Coedge: the loop and radial rings, the Euler moves and destruction, the kill, and the
// record, support scan and integrity check.
#include "rq/topology/Coedge.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/Vertex.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Keeps each coedge threaded on two rings at once, a doubly linked one through its loop and a
// singly linked one around its edge, and cuts or joins those links when topology changes. The Low_
// methods each alter one ring or the edge's end vertices. Euler_Destroy_FromLoop and Op_Kill
// combine them, reading what they need through the links before cutting them. In the native record
// the links travel as UIDs, so Read_Native has to be followed by Map_EntityReferences before a
// link is followed.
RQ_DEFINE_CLASSID(Coedge, Topology)

Entity* Coedge::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The radial ring has no back pointer, so the predecessor is found by walking the ring, at a cost
// that grows with the number of coedges on the edge. A coedge alone on its edge gets itself back;
// an unlinked one gets null.
Coedge* Coedge::Inquire_PrevAroundEdge() const
{
  Coedge* c = ec_next_p_;
  while (c && c->ec_next_p_ != this)
    c = c->ec_next_p_;
  return c;
}

// Sense 0 runs along the edge and any other value against it, so with sense 1 the coedge starts at
// ev_end_p_. The edge link must still be set.
Vertex* Coedge::Inquire_StartVertex() const
{
  return c_sense_ == 0 ? ce_p_->ev_start_p_ : ce_p_->ev_end_p_;
}

Vertex* Coedge::Inquire_EndVertex() const
{
  return c_sense_ == 0 ? ce_p_->ev_end_p_ : ce_p_->ev_start_p_;
}

Face* Coedge::Inquire_Face() const
{
  return cl_p_ ? cl_p_->lf_p_ : nullptr;
}

Model* Coedge::Inquire_Model() const
{
  Face* const face = Inquire_Face();
  return face ? face->Inquire_Model() : nullptr;
}

bool Coedge::Inquire_SheetBoundary() const
{
  return ce_p_ && ce_p_->estr_p_;
}

void Coedge::Low_Remove_From_Loop()
{
  TopologyRing::Remove(cl_p_->lc_p_, this, &Coedge::lc_prev_p_, &Coedge::lc_next_p_);
  cl_p_ = nullptr;
}

// Returns the edge only when this was its last coedge, which tells the caller that the edge is now
// bare; otherwise returns null.
Edge* Coedge::Low_Remove_From_Edge()
{
  Edge* const edge = ce_p_;
  Edge* answer = nullptr;
  if (ec_next_p_ == this)
  {
    edge->ec_p_ = nullptr;
    answer = edge;
  }
  else
  {
    // The predecessor search follows ec_next_p_, so it has to run before that link is cleared.
    // With ring A, B, C and B leaving, A is linked to C, and the edge's head moves to C if it was
    // B.
    Inquire_PrevAroundEdge()->ec_next_p_ = ec_next_p_;
    if (edge->ec_p_ == this)
      edge->ec_p_ = ec_next_p_;
  }
  ec_next_p_ = nullptr;
  ce_p_ = nullptr;
  return answer;
}

// A null before makes this coedge the whole ring and overwrites the loop's head, so it suits only
// a loop without coedges. Otherwise the head stays put, and inserting before the head places the
// coedge last in the ring.
void Coedge::Low_Insert_Into_Loop(Loop* loop, Coedge* before)
{
  if (!before)
  {
    lc_prev_p_ = this;
    lc_next_p_ = this;
    loop->lc_p_ = this;
  }
  else
  {
    Coedge* const after = before->lc_prev_p_;
    lc_prev_p_ = after;
    lc_next_p_ = before;
    after->lc_next_p_ = this;
    before->lc_prev_p_ = this;
  }
  cl_p_ = loop;
}

// The start vertex takes the edge end numbered by the sense and the end vertex takes the other
// one: with sense 1, start takes end 1 and end takes end 0.
void Coedge::Low_Move_Edge(Vertex* start, Vertex* end)
{
  unsigned char const sense = c_sense_;
  start->Low_Take_EdgeEnd_(ce_p_, sense);
  end->Low_Take_EdgeEnd_(ce_p_, sense == 0 ? 1 : 0);
}

// Moves the run from this coedge through last, in order. The walk stops only at last, so last must
// be reachable through lc_next_p_, and before must not lie within the run.
Error Coedge::Euler_Move_Consecutive_Coedges(Coedge* last, Loop* loop, Coedge* before)
{
  Coedge* c = this;
  while (true)
  {
    // Relinking overwrites lc_next_p_, so the successor in the old loop is saved first.
    Coedge* const next = c->lc_next_p_;
    c->Low_Remove_From_Loop();
    c->Low_Insert_Into_Loop(loop, before);
    if (!before)
      before = c;
    // With no before given, the first coedge moved becomes the anchor. Moving a, b, c into an
    // empty loop inserts b and then c before a, which in a ring means after the last one, giving
    // a, b, c.
    if (c == last)
      break;
    c = next;
  }
  return Error::No_errors;
}

Error Coedge::Euler_Destroy_FromLoop()
{
  Error result;
  if (Inquire_FirstAttribute(nullptr))
    result = DeleteEvent(this).Broadcast();
  Loop* const loop = cl_p_;
  // The start vertex is read through ce_p_, so it is fetched before the edge link goes. It is
  // needed when the loop loses its last coedge and must live on as a singular loop at that vertex.
  Vertex* const start = Inquire_StartVertex();
  Low_Remove_From_Loop();
  if (!loop->lc_p_ && !start->Low_Add_SingularLoop(loop))
    return Error::Invalid_topology;
  Low_Remove_From_Edge();
  Delete();
  return result;
}

Error Coedge::Op_Kill()
{
  Error result;
  if (Inquire_FirstAttribute(nullptr))
    result = DeleteEvent(this).Broadcast();
  if (!Model::Killing_Model())
  {
    Error const status = Op_Detach_Geometry(true);
    if (status != Error::No_errors)
      result = status;
  }
  // The model is reached through the loop and its face, so it is looked up while the loop link
  // still stands.
  Model* const model = Inquire_Model();
  Edge* const edge = ce_p_;
  if (Edge* const bare = Low_Remove_From_Edge())
  {
    // An edge left without coedges is handed to the model's wire edges. If there is no model or it
    // refuses, the error is recorded but the coedge is still unlinked and deleted.
    if (!model || !model->Low_Add_WireEdge(bare))
      result = Error::Invalid_topology;
  }
  else if (!Model::Killing_Model())
    TemporaryString::Edge_ComputeAndAssign_OwningTopology(edge, false, false);
  Low_Remove_From_Loop();
  Delete();
  return result;
}

Error Coedge::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

// The order of the four UIDs and the sense must match Read_Native. lc_prev_p_ is not part of the
// record.
Error Coedge::Write_Native(NativeFileWriter* writer) const
{
  Error const error = TopologyRecord::Write_UIDs(writer, {cl_p_, lc_next_p_, ec_next_p_, ce_p_});
  if (error != Error::No_errors)
    return error;
  return writer->WriteUInt8(c_sense_);
}

Error Coedge::Read_Native(NativeFileReader const* reader, Coedge* coedge)
{
  // Everything is read into locals first, so a failed read leaves the coedge unchanged.
  unsigned long uids[4] = {0, 0, 0, 0};
  for (unsigned long& uid : uids)
  {
    Error const error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
  }
  unsigned char sense = 0;
  Error const error = reader->ReadUInt8(&sense);
  if (error != Error::No_errors)
    return error;
  // Until Map_EntityReferences the members hold the UIDs read.
  coedge->cl_p_ = reinterpret_cast<Loop*>(static_cast<std::uintptr_t>(uids[0]));
  coedge->lc_next_p_ = reinterpret_cast<Coedge*>(static_cast<std::uintptr_t>(uids[1]));
  coedge->ec_next_p_ = reinterpret_cast<Coedge*>(static_cast<std::uintptr_t>(uids[2]));
  coedge->ce_p_ = reinterpret_cast<Edge*>(static_cast<std::uintptr_t>(uids[3]));
  coedge->c_sense_ = sense;
  return Error::No_errors;
}

Error Coedge::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "loop", &cl_p_);
  mapper->Map_Entity(&lc_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in loop", &lc_next_p_);
  TopologyRecord::Map_Link(mapper, this, "next around edge", &ec_next_p_);
  TopologyRecord::Map_Link(mapper, this, "edge", &ce_p_);
  return Error::No_errors;
}

Error Coedge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  if (static_cast<int>(scanner->Inquire_RelationType()) <= 15)
    return scanner->Scan_Child(cl_p_);
  return scanner->Scan_Parent(ce_p_);
}

// A failed check is logged and the next one still runs, so one call can report several faults. The
// edge must be set, since its own check is always called, and an error from that check takes
// precedence in the return value.
Error Coedge::Internal_Check_Integrity(Loop const* loop) const
{
  Error result;
  auto fail = [&](char const* text) {
    ErrorLogger::LogError(CharString(text));
    result = Error::Invalid_topology;
  };
  if (cl_p_ != loop)
    fail("cl_p_ invalid!\n");
  if (!lc_prev_p_ || lc_prev_p_->lc_next_p_ != this)
    fail("lc_prev_p_ invalid!\n");
  if (!ec_next_p_ || ec_next_p_->ce_p_ != ce_p_)
    fail("ec_next_p_ invalid!\n");
  if (!lc_next_p_ || Inquire_EndVertex() != lc_next_p_->Inquire_StartVertex())
    fail("adj Coedges in Loop do not share Vertices!\n");
  Error const status = ce_p_->Internal_Check_Integrity(ce_p_->estr_p_, false);
  return status != Error::No_errors ? status : result;
}

} // namespace RQ
