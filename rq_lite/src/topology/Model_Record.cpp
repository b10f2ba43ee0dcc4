// Model: the model part of the record, the mapping of its references, the support scan
// and the rebuild of every backward link and derived ring after a native read.
//
// The rebuild trusts nothing the file says: every ring walk is bounded by the number of
// entities read, and a null link, a member that names another owner, or a ring that does
// not close within that bound fails with 3074 and "Model::Update_PostNativeRead:  %s ring
// of %s %p is broken!\n" (the ring, its owner's description and address); so does an
// edge that names a string outside the model's string ring, or that is met a second time
// where it must be linked once. What was rebuilt before the fault stays; the model then
// still counts as awaiting its rebuild, so deleting it takes apart nothing but the model
// (the reader deletes the rest, each entity on its own).
#include "rq/topology/Model.h"

#include <cstdint>
#include <unordered_set>

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/SurfaceVertexServices.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyRecord.h"

namespace RQ
{

Error Model::Write_Native(NativeFileWriter* writer) const
{
  Error const boxed = TopologyRecord::Write_Box(writer, m_extent_box_.Inquire_Value());
  if (boxed != Error::No_errors)
    return boxed;
  return TopologyRecord::Write_UIDs(writer, {mr_p_, mstr_p_, mwe_p_, mwv_p_});
}

Error Model::Read_Native(NativeFileReader const* reader, Model* model)
{
  // Until its rebuild the model's rings are the file's.
  model->m_awaiting_rebuild_ = true;
  Error const boxed = TopologyRecord::Read_Box(reader, model->m_extent_box_);
  if (boxed != Error::No_errors)
    return boxed;
  // Until Map_EntityReferences the members hold the UIDs read.
  return TopologyRecord::Read_UIDs(reader, &model->mr_p_, &model->mstr_p_, &model->mwe_p_, &model->mwv_p_);
}

Error Model::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "region", &mr_p_);
  TopologyRecord::Map_Link(mapper, this, "string", &mstr_p_);
  TopologyRecord::Map_Link(mapper, this, "wire edge", &mwe_p_);
  TopologyRecord::Map_Link(mapper, this, "wire vertex", &mwv_p_);
  // The rebuild's bound: no ring of the file holds more members than the file entities.
  Array<unsigned long> uids;
  mapper->Inquire_UIDs(&uids);
  m_read_entities_ = uids.Size();
  return Error::No_errors;
}

Error Model::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
  {
    Error const status = scanner->Scan_Parent(regions[i], false, false);
    if (status != Error::No_errors)
      return status;
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    int sheets = 0;
    strings[i]->Inquire_Sheets(nullptr, &sheets);
    if (sheets)
      continue;
    Error const status = scanner->Scan_Parent(strings[i], false, false);
    if (status != Error::No_errors)
      return status;
  }
  for (Wire* head : {mwe_p_, mwv_p_})
    for (Wire* wire = head; wire; wire = wire->w_next_p_)
    {
      Error const status = scanner->Scan_Parent(wire, false, false);
      if (status != Error::No_errors)
        return status;
      if (wire->w_next_p_ == head)
        break;
    }
  return Error::No_errors;
}

namespace
{

Error Broken(char const* ring, Entity const* owner)
{
  ErrorLogger::LogError(CharString::Sprintf("Model::Update_PostNativeRead:  %s ring of %s %p is broken!\n", ring,
                                            owner->Inquire_Description(), static_cast<void const*>(owner)));
  return Error::Invalid_topology;
}

// Walks the ring from `first` along `next`, pointing each member's `prev` at the member
// before it and closing the ring; `belongs` tests each member, `visit` sees it. False on
// a null link, a foreign member or a ring longer than `bound`.
template<class T, class Belongs, class Visit>
bool Close_Ring(T* first, T* T::*prev, T* T::*next, int bound, Belongs belongs, Visit visit)
{
  T* member = first;
  int steps = 0;
  do
  {
    if (++steps > bound || !belongs(member))
      return false;
    if (!visit(member))
      return false;
    T* const following = member->*next;
    if (!following)
      return false;
    following->*prev = member;
    member = following;
  } while (member != first);
  return true;
}

} // namespace

void Model::Release_ReadLinks()
{
  m_awaiting_rebuild_ = true;
}

struct Model::Rebuild_
{
  int bound = 0;
  std::unordered_set<String const*> strings;
};

Error Model::Update_PostNativeRead()
{
  if (!m_awaiting_rebuild_)
    return Error::No_errors;
  Rebuild_ rebuild;
  rebuild.bound = m_read_entities_ > 0 ? m_read_entities_ : 0;
  int const bound = rebuild.bound;
  EntityList<Sheet> work;
  // 1. Regions, their shells, and the sheets met in each shell's ring.
  if (mr_p_)
  {
    bool const closed = Close_Ring(
      mr_p_, &Region::rm_prev_p_, &Region::rm_next_p_, bound, [&](Region* r) { return r->rm_p_ == this; },
      [&](Region* region) {
        if (!region->rs_p_)
          return true;
        return Close_Ring(
          region->rs_p_, &Shell::sr_prev_p_, &Shell::sr_next_p_, bound,
          [&](Shell* s) { return s->sr_p_ == region; },
          [&](Shell* shell) {
            Sheet* const first = shell->sst_p_;
            shell->sst_p_ = nullptr;
            Sheet* sheet = first;
            for (int steps = 0; sheet; steps++)
            {
              if (steps >= bound || (sheet->sts_p_[0] != shell && sheet->sts_p_[1] != shell))
                return false;
              work.Append(sheet);
              sheet = shell->Ring_Next_(sheet);
              if (sheet == first)
                return true;
            }
            // A shell without sheets; a null link inside a ring is broken.
            return first == nullptr;
          });
      });
    if (!closed)
      return Broken("Region", this);
  }
  // 2. Strings; their edge rings are rebuilt from the edges below.
  if (mstr_p_ && !Close_Ring(
                   mstr_p_, &String::str_prev_p_, &String::str_next_p_, bound,
                   [&](String* s) { return s->strm_p_ == this; },
                   [&](String* string) {
                     string->stre_p_ = nullptr;
                     rebuild.strings.insert(string);
                     return true;
                   }))
    return Broken("String", this);
  // 3. Sheets in work-list order, each once.
  for (int i = 0; i < work.Size(); i++)
  {
    Sheet* const sheet = work[i];
    if (sheet->sts_prev_p_[0])
      continue;
    Error const rebuilt = Rebuild_Sheet_(sheet, rebuild);
    if (rebuilt != Error::No_errors)
      return rebuilt;
  }
  // 4. Wire edges, 5. wire vertices.
  if (mwe_p_ && !Close_Ring(
                  mwe_p_, &Wire::w_prev_p_, &Wire::w_next_p_, bound,
                  [&](Wire* w) { return w->w_owner_p_ == this && Edge::Downcast(w->w_vertex); },
                  [&](Wire* wire) {
                    Edge* const edge = static_cast<Edge*>(wire->w_vertex);
                    return edge->ec_p_ == wire && Relink_Edge_(edge, rebuild);
                  }))
    return Broken("wire Edge", this);
  if (mwv_p_ && !Close_Ring(
                  mwv_p_, &Wire::w_prev_p_, &Wire::w_next_p_, bound,
                  [&](Wire* w) { return w->w_owner_p_ == this && Vertex::Downcast(w->w_vertex); },
                  [](Wire* wire) {
                    // A vertex with edges, or met twice, is no wire vertex.
                    Vertex* const vertex = static_cast<Vertex*>(wire->w_vertex);
                    if (vertex->ve_p_)
                      return false;
                    vertex->ve_p_ = wire;
                    return true;
                  }))
    return Broken("wire Vertex", this);
  m_awaiting_rebuild_ = false;
  return Error::No_errors;
}

Error Model::Rebuild_Sheet_(Sheet* sheet, Rebuild_ const& rebuild)
{
  int const bound = rebuild.bound;
  Shell* const front = sheet->sts_p_[0];
  Shell* const back = sheet->sts_p_[1];
  if (!front || !back)
    return Broken("Shell", sheet);
  sheet->sts_p_[0] = nullptr;
  sheet->sts_p_[1] = nullptr;
  front->Low_Add_Sheet(sheet, true);
  back->Low_Add_Sheet(sheet, false);
  if (!sheet->stf_p_)
    return Error::No_errors;
  bool const closed = Close_Ring(
    sheet->stf_p_, &Face::fst_prev_p_, &Face::fst_next_p_, bound, [&](Face* f) { return f->fst_p_ == sheet; },
    [&](Face* face) {
      return !face->fl_p_ ||
             Close_Ring(
               face->fl_p_, &Loop::fl_prev_p_, &Loop::fl_next_p_, bound, [&](Loop* l) { return l->lf_p_ == face; },
               [&](Loop* loop) { return Rebuild_Loop_(loop, rebuild); });
    });
  return closed ? Error::No_errors : Broken("Face", sheet);
}

bool Model::Rebuild_Loop_(Loop* loop, Rebuild_ const& rebuild)
{
  int const bound = rebuild.bound;
  if (!loop->lc_p_)
    return true;
  if (Wire* const wire = loop->Inquire_Wire_())
  {
    Vertex* const vertex = Vertex::Downcast(wire->w_owner_p_);
    if (!vertex || wire->w_vertex != loop || !wire->w_next_p_)
      return false;
    wire->w_next_p_->w_prev_p_ = wire;
    vertex->vl_p_ = wire;
    return true;
  }
  return Close_Ring(
    static_cast<Coedge*>(loop->lc_p_), &Coedge::lc_prev_p_, &Coedge::lc_next_p_, bound,
    [&](Coedge* c) { return c->cl_p_ == loop && c->ce_p_; },
    [&](Coedge* coedge) {
      Relink_StartSurfaceVertex_(coedge);
      Edge* const edge = coedge->ce_p_;
      // The radial ring of each coedge must close on the edge, and hold the edge's first
      // coedge, before anything walks it.
      Coedge* radial = coedge;
      bool first = false;
      for (int steps = 0;; steps++)
      {
        if (steps >= bound || !radial || radial->ce_p_ != edge)
          return false;
        first = first || radial == edge->ec_p_;
        radial = radial->ec_next_p_;
        if (radial == coedge)
          break;
      }
      if (!first)
        return false;
      return edge->ev_start_prev_p_ || Relink_Edge_(edge, rebuild);
    });
}

bool Model::Relink_Edge_(Edge* edge, Rebuild_ const& rebuild)
{
  Vertex* const start = edge->ev_start_p_;
  Vertex* const end = edge->ev_end_p_;
  // An edge is linked once, into a string of this model whose ring was emptied above:
  // any other string's ring is still the file's and cannot be walked.
  String* const string = edge->estr_p_;
  if (!start || !end || edge->ev_start_prev_p_ || edge->ev_end_prev_p_ ||
      (string && !rebuild.strings.count(string)))
    return false;
  edge->ev_start_p_ = nullptr;
  edge->ev_end_p_ = nullptr;
  start->Low_Add_Edge(edge, true);
  end->Low_Add_Edge(edge, false);
  edge->estr_p_ = nullptr;
  if (string)
    string->Low_Add_Edge(edge);
  return true;
}

// A mesh coedge's start surface vertex is read linked to its mesh vertex; it is linked
// to the coedge again (the last coedge met that names it keeps it).
void Model::Relink_StartSurfaceVertex_(Coedge* coedge)
{
  if (coedge->Is_CurvedTopology())
    return;
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  if (!services || !services->Coedge_Inquire_StartSurfaceVertex)
    return;
  if (SurfaceVertex* const surfaceVertex = services->Coedge_Inquire_StartSurfaceVertex(coedge))
    surfaceVertex->Assign_Owner(coedge);
}

} // namespace RQ
