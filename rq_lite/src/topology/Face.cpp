// Face: class identity, the loop and sheet rings, creation and deletion, the inquiries,
// the record, the support scan, the integrity check, reversal and the loop transfer.
#include "rq/topology/Face.h"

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
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Links a face into its sheet's ring of faces and owns the ring of loops that bounds it, with the
// outer loop, when there is one, at the head in fl_p_. Inquire_Loops walks that ring, and the
// coedge, edge and vertex inquiries, the reversal, the support scan and the integrity check start
// from its result. f_no_outer_loop_ belongs with the head: Low_Add_Loop sets it here, and Loop
// reads and changes it too. Op_Kill empties the loop ring before the face leaves its sheet. After
// Read_Native the links are UIDs, so Map_EntityReferences has to run before any inquiry.
RQ_DEFINE_CLASSID(Face, Topology)

Entity* Face::Copy(bool share) const
{
  return Entity::Copy(share);
}

Model* Face::Inquire_Model() const
{
  if (!fst_p_)
    return nullptr;
  // A face can have a shell on either of its two sides; the second side is asked only when the
  // first has none. With no sheet, shell or region the answer is null.
  Shell* shell = fst_p_->Inquire_Shell(true);
  if (!shell)
    shell = fst_p_->Inquire_Shell(false);
  Region* const region = shell ? shell->Inquire_Region() : nullptr;
  return region ? region->Inquire_Model() : nullptr;
}

Error Face::Op_Create(Sheet* sheet)
{
  sheet->Low_Add_Face(this);
  return Error::No_errors;
}

// Only the head can be the outer loop. An inner loop put into an empty face sets f_no_outer_loop_;
// an outer loop added later becomes the head and clears it, while a later inner loop changes
// neither. If two loops are added as outer, the second takes the head and the first counts as
// inner from then on.
void Face::Low_Add_Loop(Loop* loop, bool outer)
{
  bool const empty = !fl_p_;
  TopologyRing::Insert(fl_p_, loop, &Loop::fl_prev_p_, &Loop::fl_next_p_);
  if (empty)
    f_no_outer_loop_ = !outer;
  else if (outer)
  {
    fl_p_ = loop;
    f_no_outer_loop_ = false;
  }
  loop->lf_p_ = this;
}

Error Face::Op_Transfer_Loop(Loop* loop, bool outer)
{
  // Removal comes first because it finds the old face through lf_p_, which Low_Add_Loop
  // overwrites. If the loop headed the old face and others remain there, that face is left marked
  // as having no outer loop.
  loop->Low_Remove_From_Face();
  Low_Add_Loop(loop, outer);
  return Error::No_errors;
}

void Face::Low_Remove_From_Sheet()
{
  if (fst_p_)
    TopologyRing::Remove(fst_p_->stf_p_, this, &Face::fst_prev_p_, &Face::fst_next_p_);
  fst_p_ = nullptr;
  fst_prev_p_ = nullptr;
  fst_next_p_ = nullptr;
}

Error Face::Op_Kill()
{
  Error result;
  if (Inquire_FirstAttribute(nullptr))
    result = DeleteEvent(this).Broadcast();
  // This ends because Loop::Op_Kill takes the loop out of the face even when it reports an error,
  // so fl_p_ moves on each time. A failure is remembered but does not stop the deletion; the last
  // one is returned.
  while (fl_p_)
  {
    Error const status = fl_p_->Op_Kill();
    if (status != Error::No_errors)
      result = status;
  }
  Error const detached = Op_Detach_Geometry();
  if (detached != Error::No_errors)
    result = detached;
  // The face must leave the ring before Delete, or its neighbours in the sheet would still point
  // to it.
  Low_Remove_From_Sheet();
  Delete();
  return result;
}

// With count given, only the number is stored and loops may be null; without it, loops must be
// valid and is overwritten. The other list inquiries here follow the same rule.
void Face::Inquire_Loops(EntityList<Loop>* loops, int* count) const
{
  EntityList<Loop> found;
  if (Loop* const first = fl_p_)
  {
    Loop* loop = first;
    do
    {
      found.Append(loop);
      loop = loop->fl_next_p_;
    } while (loop && loop != first);
  }
  if (count)
    *count = found.Size();
  else
    *loops = found;
}

void Face::Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const
{
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  EntityList<Coedge> found;
  for (int i = 0; i < loops.Size(); i++)
  {
    EntityList<Coedge> inLoop;
    loops[i]->Inquire_Coedges(&inLoop, nullptr);
    found += inLoop;
  }
  if (count)
    *count = found.Size();
  else
    *coedges = found;
}

void Face::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  EntitySet<Edge> seen;
  EntityList<Edge> found;
  // An edge that this face uses twice, such as a seam, has two coedges but is listed once, at its
  // first use. The count is therefore of distinct edges.
  for (int i = 0; i < coedges.Size(); i++)
    if (seen.Insert(coedges[i]->ce_p_))
      found.Append(coedges[i]->ce_p_);
  if (count)
    *count = found.Size();
  else
    *edges = found;
}

void Face::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  EntitySet<Vertex> seen;
  EntityList<Vertex> found;
  auto visit = [&](Vertex* vertex) {
    if (vertex && seen.Insert(vertex))
      found.Append(vertex);
  };
  for (int i = 0; i < loops.Size(); i++)
  {
    // A singular loop has no coedges, so its one vertex is fetched directly. In other loops the
    // start vertices suffice, since each coedge ends where the next one starts.
    if (loops[i]->Inquire_Singular())
    {
      visit(loops[i]->Inquire_FirstVertex());
      continue;
    }
    EntityList<Coedge> coedges;
    loops[i]->Inquire_Coedges(&coedges, nullptr);
    for (int j = 0; j < coedges.Size(); j++)
      visit(coedges[j]->Inquire_StartVertex());
  }
  if (count)
    *count = found.Size();
  else
    *vertices = found;
}

Error Face::Inquire_EdgeBoundedFaces(EntityList<Edge> const* edges, EntityList<Face>* faces) const
{
  return ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces(this, edges, faces);
}

Error Face::Op_Reverse_Orientation()
{
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
  {
    Error const status = loops[i]->Op_Reverse_Orientation();
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

Error Face::Write_Native(NativeFileWriter* writer) const
{
  // Read_Native takes the UIDs in this same order: sheet, next face, first loop. A change here
  // needs the same change there.
  return TopologyRecord::Write_UIDs(writer, {fst_p_, fst_next_p_, fl_p_});
}

Error Face::Read_Native(NativeFileReader const* reader, Face* face)
{
  // Each value is stored before its status is tested; until Map_EntityReferences the
  // members hold the UIDs read.
  unsigned long uid = 0;
  Error error = reader->ReadEntityUID(&uid);
  face->fst_p_ = reinterpret_cast<Sheet*>(static_cast<std::uintptr_t>(uid));
  if (error != Error::No_errors)
    return error;
  // Cleared so that a failed read cannot leave the previous link's UID in this member.
  uid = 0;
  error = reader->ReadEntityUID(&uid);
  face->fst_next_p_ = reinterpret_cast<Face*>(static_cast<std::uintptr_t>(uid));
  if (error != Error::No_errors)
    return error;
  uid = 0;
  error = reader->ReadEntityUID(&uid);
  face->fl_p_ = reinterpret_cast<Loop*>(static_cast<std::uintptr_t>(uid));
  return error;
}

Error Face::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "sheet", &fst_p_);
  mapper->Map_Entity(&fst_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in sheet", &fst_next_p_);
  TopologyRecord::Map_Link(mapper, this, "loop", &fl_p_);
  return Error::No_errors;
}

Error Face::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  // Relation types up to 15 lead to the sheet, higher ones to the loops.
  if (static_cast<int>(scanner->Inquire_RelationType()) <= 15)
    return scanner->Scan_Child(fst_p_);
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
  {
    Error const status = scanner->Scan_Parent(loops[i]);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

Error Face::Internal_Check_Integrity(Sheet const* sheet) const
{
  Error result;
  if (f_no_outer_loop_)
    ErrorLogger::LogWarning(CharString("No outer loop defined for face!\n"));
  if (!fl_p_)
    ErrorLogger::LogWarning(CharString("fl_p_ NULL!\n"));
  else
  {
    EntityList<Loop> loops;
    Inquire_Loops(&loops, nullptr);
    for (int i = 0; i < loops.Size(); i++)
    {
      Error const status = loops[i]->Internal_Check_Integrity(this);
      if (status != Error::No_errors)
        result = status;
    }
    if (loops.Size() > 1)
    {
      EntityList<Vertex> first;
      loops[0]->Inquire_Vertices(&first, nullptr);
      // The set starts with the first loop's vertices. Loop::Inquire_Vertices lists a vertex once
      // per loop, so a refused insert means that another loop has it. With loops {A, B}, {C} and
      // {B, D}, B is reported while the third is checked.
      EntitySet<Vertex> seen(first);
      for (int i = 1; i < loops.Size(); i++)
      {
        EntityList<Vertex> vertices;
        loops[i]->Inquire_Vertices(&vertices, nullptr);
        for (int j = 0; j < vertices.Size(); j++)
        {
          Vertex* const v = vertices[j];
          if (seen.Insert(v))
            continue;
          ErrorLogger::LogError(CharString::Sprintf(
            "Loop %p shares Vertex %p %s with another Loop in Face %p!\n", static_cast<void const*>(loops[i]),
            static_cast<void const*>(v), v->Inquire_Point().ToCharString().ConstData(),
            static_cast<void const*>(this)));
          result = Error::Invalid_topology;
        }
      }
    }
  }
  // The caller passes the sheet it reached the face from, which must match the back link. The two
  // warnings above leave the result unchanged, but this mismatch decides it.
  if (sheet != fst_p_)
  {
    ErrorLogger::LogError(CharString("fst_p_ invalid!\n"));
    return Error::Invalid_topology;
  }
  return result;
}

} // namespace RQ
