// Loop: class identity, the coedge and face rings, the singular loop, creation from
// edges, deletion, the inquiries, the record, the support scan and the integrity check.
#include "rq/topology/Loop.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyCheckRecord.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Maintains a loop as either a ring of coedges or, for a singular loop, a single Wire that ties it
// to one vertex. Both hang on lc_p_, and the class ID of the object there decides which form
// applies, so nearly every method branches on Inquire_Singular or on the typed accessors built on
// it. Op_Create and Op_CreateSingular build the two forms and Op_Kill takes both apart, updating
// the owning topology of the vertices they touch. The loop's place in its face is shared state:
// Face::Low_Add_Loop sets it and Low_Remove_From_Face clears it.
RQ_DEFINE_CLASSID(Loop, Topology)

Entity* Loop::Copy(bool share) const
{
  return Entity::Copy(share);
}

bool Loop::Inquire_Singular() const
{
  // This follows lc_p_, so it must not be called between Read_Native and Map_EntityReferences,
  // while the member holds a UID. An empty loop is not singular.
  return lc_p_ && lc_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

Wire* Loop::Inquire_Wire_() const
{
  return Inquire_Singular() ? static_cast<Wire*>(lc_p_) : nullptr;
}

Coedge* Loop::Inquire_FirstCoedge() const
{
  return lc_p_ && !Inquire_Singular() ? static_cast<Coedge*>(lc_p_) : nullptr;
}

Error Loop::Inquire_TopologicalType(TopolType* type) const
{
  if (Inquire_Singular())
    *type = TopolType_Singular;
  else if (lf_p_ && lf_p_->fl_p_ == this && !lf_p_->f_no_outer_loop_)
    *type = TopolType_Outer;
  else
    *type = TopolType_Inner;
  return Error::No_errors;
}

Vertex* Loop::Inquire_FirstVertex() const
{
  if (Coedge* const first = Inquire_FirstCoedge())
    return first->Inquire_StartVertex();
  if (Wire* const wire = Inquire_Wire_())
    return static_cast<Vertex*>(wire->w_owner_p_);
  return nullptr;
}

void Loop::Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const
{
  EntityList<Coedge> found;
  if (Coedge* const first = Inquire_FirstCoedge())
  {
    Coedge* c = first;
    do
    {
      found.Append(c);
      c = c->lc_next_p_;
    } while (c && c != first);
  }
  if (count)
    *count = found.Size();
  else
    *coedges = found;
}

void Loop::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Vertex> found;
  if (Inquire_Singular())
    found.Append(Inquire_FirstVertex());
  else
  {
    EntityList<Coedge> coedges;
    Inquire_Coedges(&coedges, nullptr);
    EntitySet<Vertex> seen;
    for (int i = 0; i < coedges.Size(); i++)
    {
      Vertex* const v = coedges[i]->Inquire_StartVertex();
      if (seen.Insert(v))
        found.Append(v);
    }
  }
  if (count)
    *count = found.Size();
  else
    *vertices = found;
}

// Once the loop has a first coedge, after must not be null, because its successor is read. For the
// first coedge after is ignored, which lets Op_Create start with a null predecessor.
void Loop::Low_Add_Coedge(Coedge* coedge, Coedge* after)
{
  if (Inquire_FirstCoedge())
    coedge->Low_Insert_Into_Loop(this, after->lc_next_p_);
  else
    coedge->Low_Insert_Into_Loop(this, nullptr);
}

void Loop::Low_Remove_From_Face()
{
  Face* const face = lf_p_;
  if (face)
  {
    // Read before the removal, which can move the head. The loop that moves up was not chosen as
    // outer, so the face is marked as having none. If the ring is now empty the flag is left
    // alone; the next Low_Add_Loop sets it.
    bool const head = face->fl_p_ == this;
    TopologyRing::Remove(face->fl_p_, this, &Loop::fl_prev_p_, &Loop::fl_next_p_);
    if (head && face->fl_p_)
      face->f_no_outer_loop_ = true;
  }
  lf_p_ = nullptr;
  fl_prev_p_ = nullptr;
  fl_next_p_ = nullptr;
}

bool Loop::Low_Remove_From_Vertex_Singular()
{
  Wire* const wire = Inquire_Wire_();
  // A loop that is not singular has nothing to undo at a vertex, which counts as success.
  if (!wire)
    return true;
  Vertex* const vertex = static_cast<Vertex*>(wire->w_owner_p_);
  return Wire::Low_Ring_Remove(vertex->vl_p_, wire, lc_p_);
}

// True if the shell on either side of the face's sheet still has an unknown sign. Op_Create gives
// up merging shells when neither side has one; a face without a sheet gives false.
bool Loop::Has_UnsignedShell_(Face const* face)
{
  Sheet const* const sheet = face->Inquire_Sheet();
  for (bool front : {true, false})
  {
    Shell const* const shell = sheet ? sheet->Inquire_Shell(front) : nullptr;
    if (shell && shell->Inquire_Sign_() == Shell::SIGN_UNKNOWN)
      return true;
  }
  return false;
}

// The senses run parallel to edges and must be at least as long; radial_after may be null, shorter
// or hold nulls. On input merge_shells asks for a merge, and on return it tells whether one was
// still wanted. It is cleared when no shell has an unknown sign or when a coedge's place around
// its edge was not given.
Error Loop::Op_Create(Face* face, bool outer, EntityList<Edge> const* edges, Array<unsigned char> const* senses,
                      EntityList<Coedge> const* radial_after, EntityList<Coedge>* created, bool* merge_shells,
                      bool* unlocated)
{
  if (created)
    created->Clear();
  if (unlocated)
    *unlocated = false;
  bool merge = merge_shells && *merge_shells && Has_UnsignedShell_(face);
  if (merge_shells)
    *merge_shells = merge;
  face->Low_Add_Loop(this, outer);
  TopologyFactory const* const factory = face->Inquire_Factory();
  bool metWire = false;
  Coedge* previous = nullptr;
  for (int i = 0; i < edges->Size(); i++)
  {
    Edge* const edge = (*edges)[i];
    Coedge* const coedge = factory->Construct_Coedge();
    if (created)
      created->Append(coedge);
    Low_Add_Coedge(coedge, previous);
    previous = coedge;

    Error step;
    Edge::TopolType type = Edge::TopolType_Wire;
    // The type must be taken before this coedge is added, since it depends on how the edge is used
    // so far.
    edge->Inquire_TopologicalType(&type);
    if (type == Edge::TopolType_Wire)
    {
      metWire = true;
      // A wire edge belongs to the model directly; it gives up that place before a loop uses it.
      if (!edge->Low_Remove_From_Model_Wire())
        step = Error::Invalid_topology;
    }
    Coedge* place = edge->Inquire_FirstCoedge();
    bool refuse = false;
    if (type == Edge::TopolType_Manifold || type == Edge::TopolType_NonManifold)
    {
      // Around an edge already used on both sides or more, the new coedge could go in several
      // places, so the caller names the one to follow. Without it, the first coedge serves as the
      // place if the caller can receive unlocated; otherwise the call is refused.
      Coedge* const given = radial_after && i < radial_after->Size() ? (*radial_after)[i] : nullptr;
      if (given)
        place = given;
      else
      {
        merge = false;
        if (merge_shells)
          *merge_shells = false;
        if (unlocated)
          *unlocated = true;
        else
        {
          ErrorLogger::LogError(
            CharString("Loop::Op_Create:  Location of Coedge around non-manifold Edge not specified!\n"));
          refuse = true;
        }
      }
    }
    // The coedge is attached before either error is returned, so it is already in its loop and on
    // its edge when the call stops.
    edge->Low_Add_Coedge(coedge, place, (*senses)[i]);
    if (refuse)
      return Error::Invalid_radialorder;
    if (step != Error::No_errors)
      return step;
    TemporaryString::Edge_ComputeAndAssign_OwningTopology(edge, false, false);
    // The start of coedge i is also the end of coedge i - 1, so by now both edges are in place.
    // The first coedge's start waits for the last one: with three edges, the starts of coedges 1
    // and 2 are updated here and that of coedge 0 after the loop.
    if (i > 0)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(coedge->Inquire_StartVertex(), true, false);
  }
  if (Coedge* const first = Inquire_FirstCoedge())
    TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(first->Inquire_StartVertex(), true, false);
  if (!merge)
    return Error::No_errors;
  int merges = 0;
  return Shell::Op_Loop_Merge_Shells(this, !metWire, &merges);
}

Error Loop::Op_CreateSingular(Face* face, Vertex* vertex)
{
  // This must be settled first, because the steps below alter what the vertex is attached to. A
  // vertex held only by a model wire does not count as in use; one with edges or another singular
  // loop does.
  bool const inUse = (vertex->ve_p_ && !vertex->Inquire_Wire_()) || vertex->vl_p_;
  if (vertex->Inquire_Wire_() && !vertex->Low_Remove_From_Model_Wire())
    return Error::Invalid_topology;
  bool const added = vertex->Low_Add_SingularLoop(this);
  // A singular loop is never added as outer. In an empty face it becomes the head and sets
  // f_no_outer_loop_.
  face->Low_Add_Loop(this, false);
  if (inUse)
    vertex->Assign_IndependentBoundary(true);
  else
    vertex->Low_ConditionallyAssign_OwningTopology(face->Inquire_Sheet());
  return added ? Error::No_errors : Error::Invalid_topology;
}

Error Loop::Op_Kill()
{
  Error result;
  if (Inquire_FirstAttribute(nullptr))
    result = DeleteEvent(this).Broadcast();
  // While the whole model is being deleted, working out new owners for the vertices would be
  // wasted, so those updates are skipped.
  bool const killing = Model::Killing_Model();
  if (Inquire_Singular())
  {
    EntityList<Vertex> vertices;
    // The vertex is reached through the Wire and the model through the face, so both are fetched
    // before those links are cut.
    Inquire_Vertices(&vertices, nullptr);
    Model* const model = lf_p_ ? lf_p_->Inquire_Model() : nullptr;
    Vertex* const vertex = vertices.Size() == 1 ? vertices[0] : nullptr;
    if (!vertex)
      result = Error::Invalid_topology;
    if (!Low_Remove_From_Vertex_Singular())
      result = Error::Invalid_topology;
    if (vertex)
    {
      // A vertex left with no edge and no singular loop goes back to the model as a wire vertex.
      // If there is no model or it refuses, the result is Invalid_topology, but the deletion
      // continues.
      if (!vertex->ve_p_ && !vertex->vl_p_ && !(model && model->Low_Add_WireVertex(vertex)))
        result = Error::Invalid_topology;
      if (!killing)
        TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertex, true, false);
    }
  }
  else if (Coedge* const first = Inquire_FirstCoedge())
  {
    Vertex* const firstVertex = first->Inquire_StartVertex();
    EntityList<Coedge> coedges;
    // The coedges are listed first, since each one is killed during the walk and its next link
    // could not be followed afterwards.
    Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
    {
      Vertex* const start = coedges[i]->Inquire_StartVertex();
      Error const status = coedges[i]->Op_Kill();
      if (status != Error::No_errors)
        result = status;
      // When coedge i is gone, both coedges that met at its start are gone, so that vertex can be
      // updated. The first vertex also touches the last coedge and is left until the walk is over.
      // Updating it earlier would still see that coedge.
      if (!killing && start != firstVertex)
        TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(start, true, false);
    }
    if (!killing)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(firstVertex, true, false);
  }
  // Runs after failures too: Face::Op_Kill repeats until its ring is empty and relies on each
  // killed loop leaving it.
  Low_Remove_From_Face();
  Delete();
  return result;
}

Error Loop::Write_Native(NativeFileWriter* writer) const
{
  return TopologyRecord::Write_UIDs(writer, {lf_p_, fl_next_p_, lc_p_});
}

Error Loop::Read_Native(NativeFileReader const* reader, Loop* loop)
{
  unsigned long uids[3] = {0, 0, 0};
  // All three UIDs are read before any is stored, so a failed read leaves the loop's links as they
  // were. The order is that of Write_Native: face, next loop, first coedge or Wire.
  for (unsigned long& uid : uids)
  {
    Error const error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
  }
  // Until Map_EntityReferences the members hold the UIDs read.
  loop->lf_p_ = reinterpret_cast<Face*>(static_cast<std::uintptr_t>(uids[0]));
  loop->fl_next_p_ = reinterpret_cast<Loop*>(static_cast<std::uintptr_t>(uids[1]));
  loop->lc_p_ = reinterpret_cast<Topology*>(static_cast<std::uintptr_t>(uids[2]));
  return Error::No_errors;
}

Error Loop::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "face", &lf_p_);
  mapper->Map_Entity(&fl_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in face", &fl_next_p_);
  // Both classes are named because lc_p_ may refer to a Coedge or, in a singular loop, to a Wire.
  TopologyRecord::Map_Link<Coedge, Wire>(mapper, this, "coedge", &lc_p_);
  return Error::No_errors;
}

Error Loop::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  // The same split as in Face: relation types up to 15 go to the face, higher ones to the Wire or
  // the coedges.
  if (static_cast<int>(scanner->Inquire_RelationType()) <= 15)
    return scanner->Scan_Child(lf_p_);
  if (Wire* const wire = Inquire_Wire_())
    return scanner->Scan_Parent(wire);
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    Error const status = scanner->Scan_Parent(coedges[i]);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

Error Loop::Internal_Check_Integrity(Face const* face) const
{
  // The coedges' checks share their vertices (and a seam edge): each is checked once.
  TopologyCheckRecord::Scope const record;
  // A singular loop has no coedges to check; its result is that of its one vertex.
  if (Inquire_Singular())
  {
    EntityList<Vertex> vertices;
    Inquire_Vertices(&vertices, nullptr);
    if (vertices.Size() == 1 && vertices[0])
      return vertices[0]->Internal_Check_Integrity(false);
    ErrorLogger::LogError(CharString::Sprintf("singular Loop not attached to 1 Vertex (%d)!\n", vertices.Size()));
    return Error::Invalid_topology;
  }
  Error result;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  // A failing coedge does not end the check, so one run reports the problems of them all. The last
  // failure is returned, unless the face link below is wrong as well.
  for (int i = 0; i < coedges.Size(); i++)
  {
    Error const status = coedges[i]->Internal_Check_Integrity(this);
    if (status != Error::No_errors)
      result = status;
  }
  // An empty loop gets a warning only; the result stays as it was.
  if (!coedges.Size())
    ErrorLogger::LogWarning(CharString("lc_p_ NULL!\n"));
  if (face != lf_p_)
  {
    ErrorLogger::LogError(CharString("lf_p_ invalid!\n"));
    result = Error::Invalid_topology;
  }
  return result;
}

} // namespace RQ
