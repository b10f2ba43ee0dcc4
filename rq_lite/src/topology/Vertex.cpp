// Vertex: the edge and singular-loop rings, the walks from a vertex to its edges, coedges,
// strings and loops, its topological type, and its record and support scan.
#include "rq/topology/Vertex.h"

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Wire.h"
#include "TopologyGather.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Vertex, Topology)

Vertex::Vertex() : v_owner_classid_(Model::Static_ClassID()) {}

Entity* Vertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

// ve_p_ has two roles: the head of the edge ring, or the Wire record of a vertex that stands free
// in the model. The class id of its target tells them apart, so ask here before casting it.
bool Vertex::Inquire_Wire_() const
{
  return ve_p_ && ve_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

Wire* Vertex::Inquire_Wire_Wire_() const
{
  return Inquire_Wire_() ? static_cast<Wire*>(ve_p_) : nullptr;
}

// Null for a wire vertex as well as for an empty ve_p_, so a null result alone does not show that
// the vertex is free of links.
Edge* Vertex::Inquire_AnyEdge() const
{
  return Inquire_Wire_() ? nullptr : static_cast<Edge*>(ve_p_);
}

// In the records of the vl_p_ ring the w_vertex field holds the loop, not a vertex, hence the
// cast.
Loop* Vertex::Inquire_AnySingularLoop_() const
{
  return vl_p_ ? static_cast<Loop*>(vl_p_->w_vertex) : nullptr;
}

// Visits each edge of the ring once, even one that closes on this vertex. The next link is read
// after the visit, so a visitor must not relink or delete the edge; code that moves edges collects
// them in a list first.
template<class Visit>
void Vertex::Walk_Edges(Visit visit) const
{
  Edge* const first = Inquire_AnyEdge();
  Edge* edge = first;
  while (edge)
  {
    visit(edge);
    // An edge has one pair of links for each end. A closed edge matches at its start here, so its
    // place in the ring must be held by the start links.
    edge = edge->ev_start_p_ == this ? edge->ev_start_next_p_ : edge->ev_end_next_p_;
    if (edge == first)
      break;
  }
}

// A new vertex begins as a wire vertex, and its owner is set only once the model has accepted it.
Error Vertex::Op_Create(Model* model)
{
  if (!model->Low_Add_WireVertex(this))
    return Error::Invalid_topology;
  Low_Assign_OwningTopology(model);
  return Error::No_errors;
}

// Puts one end of the edge on the ring of this vertex and overwrites the links of that end, so the
// end must be off its former ring by then. A wire record in ve_p_ counts as no head and would be
// replaced, so it has to leave the model first.
void Vertex::Low_Add_Edge(Edge* edge, bool at_start)
{
  Edge* const head = Inquire_AnyEdge();
  Edge*& prev = at_start ? edge->ev_start_prev_p_ : edge->ev_end_prev_p_;
  Edge*& next = at_start ? edge->ev_start_next_p_ : edge->ev_end_next_p_;
  Vertex* const other = at_start ? edge->ev_end_p_ : edge->ev_start_p_;
  if (!head)
  {
    prev = edge;
    next = edge;
    ve_p_ = edge;
  }
  else if (other == this)
  {
    // The edge closes on this vertex: it keeps its place, through its start links.
    if (at_start)
    {
      // The closed edge was held through its end links, but Walk_Edges follows the start links. If
      // the end arrives second, the start links are already right and no link changes.
      edge->ev_start_prev_p_ = edge->ev_end_prev_p_;
      edge->ev_start_next_p_ = edge->ev_end_next_p_;
      // Its neighbours point at it already; only the side they see it from changes.
      edge->ev_end_prev_p_ = nullptr;
      edge->ev_end_next_p_ = nullptr;
    }
  }
  else
  {
    // The new edge goes in right behind the head, and after must be read before the head's link is
    // overwritten. In a ring of one, after is the head itself, and the writes below give a ring of
    // two.
    Edge* const after = head->Link_Next(this);
    prev = head;
    next = after;
    head->Link_Next(this) = edge;
    after->Link_Prev(this) = edge;
  }
  if (at_start)
    edge->ev_start_p_ = this;
  else
    edge->ev_end_p_ = this;
}

bool Vertex::Low_Add_SingularLoop(Loop* loop)
{
  return Wire::Low_Ring_Insert(vl_p_, this, loop, loop->lc_p_);
}

// Requires a wire vertex, since the record is used without a null test; callers ask Inquire_Wire_
// first.
bool Vertex::Low_Remove_From_Model_Wire()
{
  Wire* const wire = Inquire_Wire_Wire_();
  Model* const model = static_cast<Model*>(wire->w_owner_p_);
  return Wire::Low_Ring_Remove(model->mwv_p_, wire, ve_p_);
}

// Tries the wire record, then an edge, then a singular loop. The result is null if the vertex has
// none of them, or if its singular loop has no face.
Model* Vertex::Inquire_Model() const
{
  if (Wire* const wire = Inquire_Wire_Wire_())
    return static_cast<Model*>(wire->w_owner_p_);
  if (Edge* const edge = Inquire_AnyEdge())
    return edge->Inquire_Model();
  if (Loop* const loop = Inquire_AnySingularLoop_())
    return loop->lf_p_ ? loop->lf_p_->Inquire_Model() : nullptr;
  return nullptr;
}

// Lists edge ends, not edges: a closed edge comes twice, with sense 0 for its start and then 1 for
// its end. One open and one closed edge give three entries. When count is given, only the number
// is set and the lists may be null; Inquire_Coedges and Inquire_SingularLoops work the same way.
void Vertex::Inquire_OrientedEdges(EntityList<Edge>* edges, Array<unsigned char>* senses, int* count) const
{
  int n = 0;
  if (!count)
  {
    edges->Clear();
    if (senses)
      senses->Clear();
  }
  Walk_Edges([&](Edge* edge) {
    for (unsigned char sense = 0; sense < 2; sense++)
    {
      if ((sense == 0 ? edge->ev_start_p_ : edge->ev_end_p_) != this)
        continue;
      n++;
      if (count)
        continue;
      edges->Append(edge);
      if (senses)
        senses->Append(sense);
    }
  });
  if (count)
    *count = n;
}

void Vertex::Inquire_OrientedStringEdges(EntityList<Edge>* edges, Array<unsigned char>* senses, int* count) const
{
  EntityList<Edge> all;
  Array<unsigned char> allSenses;
  Inquire_OrientedEdges(&all, &allSenses, nullptr);
  if (!count)
  {
    edges->Clear();
    if (senses)
      senses->Clear();
  }
  int n = 0;
  for (int i = 0; i < all.Size(); i++)
  {
    if (!all[i]->estr_p_)
      continue;
    n++;
    if (count)
      continue;
    edges->Append(all[i]);
    if (senses)
      senses->Append(allSenses[i]);
  }
  if (count)
    *count = n;
}

// Adds one entry for each edge end, in step with senses, so a string that passes through the
// vertex along two edges is appended twice.
void Vertex::Inquire_OrientedStrings(EntityList<String>* strings, Array<unsigned char>* senses, int* count) const
{
  EntityList<Edge> edges;
  Array<unsigned char> edgeSenses;
  Inquire_OrientedStringEdges(&edges, &edgeSenses, nullptr);
  if (count)
  {
    *count = edges.Size();
    return;
  }
  strings->Clear();
  if (senses)
    senses->Clear();
  for (int i = 0; i < edges.Size(); i++)
  {
    strings->Append(edges[i]->estr_p_);
    if (senses)
      senses->Append(edgeSenses[i]);
  }
}

void Vertex::Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const
{
  if (!count)
    coedges->Clear();
  int n = 0;
  Walk_Edges([&](Edge* edge) {
    Coedge* const first = edge->Inquire_FirstCoedge();
    Coedge* c = first;
    while (c)
    {
      // Keeps the coedges that leave this vertex: sense 0 runs from start to end, sense 1 back.
      // For an edge from A to B, its sense 1 coedge is found at B and not at A.
      if ((c->c_sense_ == 0 && edge->ev_start_p_ == this) || (c->c_sense_ == 1 && edge->ev_end_p_ == this))
      {
        n++;
        if (!count)
          coedges->Append(c);
      }
      c = c->ec_next_p_;
      if (c == first)
        break;
    }
  });
  if (count)
    *count = n;
}

Coedge* Vertex::Inquire_AnyCoedge() const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  return coedges.Size() ? coedges[0] : nullptr;
}

void Vertex::Inquire_SingularLoops(EntityList<Loop>* loops, int* count) const
{
  if (!count)
    loops->Clear();
  int n = 0;
  Wire* wire = vl_p_;
  while (wire)
  {
    n++;
    if (!count)
      loops->Append(static_cast<Loop*>(wire->w_vertex));
    wire = wire->w_next_p_;
    if (wire == vl_p_)
      break;
  }
  if (count)
    *count = n;
}

namespace
{

// Every coedge of every edge at the vertex, whatever its direction.
EntityList<Coedge> All_Coedges(EntityList<Edge> const& edges)
{
  EntityList<Coedge> all;
  for (int i = 0; i < edges.Size(); i++)
  {
    EntityList<Coedge> ring;
    edges[i]->Inquire_Coedges(&ring, nullptr);
    all += ring;
  }
  return all;
}

} // namespace

// Faces are reached by two routes, the coedges of the edges and the singular loops, because a
// vertex with a singular loop may have no edge at all.
void Vertex::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Edge> edges;
  Walk_Edges([&](Edge* edge) { edges.Append(edge); });
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  TopologyGather::Gather(All_Coedges(edges), &loops, [](Face* face) { return face; }, faces, count);
}

void Vertex::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntityList<Edge> edges;
  Walk_Edges([&](Edge* edge) { edges.Append(edge); });
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  TopologyGather::Gather(All_Coedges(edges), &loops, [](Face* face) { return face->Inquire_Sheet(); }, sheets, count);
}

// A shell is looked up by side of a face, so this goes through Gather_Sides, whereas faces and
// sheets follow from the face alone.
void Vertex::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Edge> edges;
  Walk_Edges([&](Edge* edge) { edges.Append(edge); });
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  TopologyGather::Gather_Sides(All_Coedges(edges), &loops, &TopologyGather::Side_Shell, shells, count);
}

void Vertex::Inquire_Regions(EntityList<Region>* regions, int* count) const
{
  EntityList<Edge> edges;
  Walk_Edges([&](Edge* edge) { edges.Append(edge); });
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  TopologyGather::Gather_Sides(All_Coedges(edges), &loops, &TopologyGather::Side_Region, regions, count);
}

// Classifies by turning round the vertex from one coedge to the next and checking that this single
// turn meets all nE edge ends. Edge ends it cannot reach belong to another fan, or have no
// coedges, and make the vertex non-manifold.
Error Vertex::Inquire_TopologicalType(TopolType* type) const
{
  if (Inquire_Wire_())
  {
    *type = TopolType_Wire;
    return Error::No_errors;
  }
  int nL = 0;
  int nE = 0;
  Inquire_SingularLoops(nullptr, &nL);
  Inquire_OrientedEdges(nullptr, nullptr, &nE);
  // A singular loop takes up the whole neighbourhood of the vertex, so a second one, or an edge
  // beside it, rules out a manifold.
  if (nL >= 2 || (nL == 1 && nE != 0))
  {
    *type = TopolType_NonManifold;
    return Error::No_errors;
  }
  if (nL == 1)
  {
    *type = TopolType_Manifold;
    return Error::No_errors;
  }
  auto edgeType = [](Coedge const* c) {
    Edge::TopolType t = Edge::TopolType_NonManifold;
    c->ce_p_->Inquire_TopologicalType(&t);
    return t;
  };
  Coedge* const c0 = Inquire_AnyCoedge();
  if (!c0 || edgeType(c0) == Edge::TopolType_NonManifold)
  {
    *type = TopolType_NonManifold;
    return Error::No_errors;
  }
  TopolType answer = TopolType_Manifold;
  bool const c0Lamina = edgeType(c0) == Edge::TopolType_Lamina;
  bool backward = true;
  bool laminaMet = false;
  int steps = 0;
  Coedge* c = c0;
  do
  {
    // Going backward, c leaves the vertex and p is the coedge that arrives before it in the loop;
    // the partner of p leaves again, in the next face. Going forward, the roles of leaving and
    // arriving are swapped.
    Coedge* const p = backward ? c->lc_prev_p_ : c->lc_next_p_;
    Edge::TopolType const pType = edgeType(p);
    if (pType == Edge::TopolType_NonManifold)
    {
      *type = TopolType_NonManifold;
      return Error::No_errors;
    }
    if (pType == Edge::TopolType_Lamina)
    {
      answer = TopolType_Lamina;
      if (laminaMet || c0Lamina)
      {
        // Both borders of the fan are now known. The two steps stand for the edge just met and the
        // edge of c0, which the walk set out from without counting.
        steps += 2;
        break;
      }
      laminaMet = true;
      backward = false;
      // The first border ends the backward walk, so it resumes from c0 on its other side. With
      // edges L1, M, L2 and c0 on M, meeting L1 gives one step and L2 adds two: 3 of 3, a lamina
      // vertex.
      c = c0->ec_next_p_;
    }
    else
      c = p->ec_next_p_;
    // In a closed fan the edge of c0 is counted by the last step. A corner of three faces takes 3
    // steps for nE = 3 and is manifold; two such corners sharing the vertex give 3 against 6 and
    // are not.
    steps++;
  } while (c != c0);
  *type = steps >= nE ? answer : TopolType_NonManifold;
  return Error::No_errors;
}

// The owner's class is stored as its dimension in one byte, and Read_Native turns it back into a
// class id. Both must keep the same width.
Error Vertex::Write_Native(NativeFileWriter* writer) const
{
  return writer->WriteUInt8(
    static_cast<unsigned char>(TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(v_owner_classid_)));
}

Error Vertex::Read_Native(NativeFileReader const* reader, Vertex* vertex)
{
  unsigned char dimension = 0;
  Error const error = reader->ReadUInt8(&dimension);
  if (error != Error::No_errors)
    return error;
  vertex->v_owner_classid_ = TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(dimension);
  return Error::No_errors;
}

// Both ring heads go through the mapper, ve_p_ whether it refers to an edge or to a wire record.
Error Vertex::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_Entity(&ve_p_);
  mapper->Map_Entity(&vl_p_);
  return Error::No_errors;
}

Error Vertex::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  // Any of the upper four bits in the relation type ends the scan before a child is visited.
  if (scanner->Inquire_RelationType() & 0xF0)
    return Error::No_errors;
  EntityList<String> strings;
  Inquire_OrientedStrings(&strings, nullptr, nullptr);
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  Error status;
  for (int i = 0; i < strings.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Child(strings[i]);
  for (int i = 0; i < edges.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Child(edges[i]);
  for (int i = 0; i < loops.Size() && status == Error::No_errors; i++)
    status = scanner->Scan_Child(loops[i]);
  if (status != Error::No_errors)
    return status;
  // The model is scanned only if it owns the vertex or if nothing else was found to scan. The
  // first failing child has already ended the scan above.
  bool const alone = !strings.Size() && !edges.Size() && !loops.Size();
  if (v_owner_classid_ == Model::Static_ClassID() || alone)
    if (Model* const model = Inquire_Model())
      return scanner->Scan_Child(model);
  return Error::No_errors;
}

bool Vertex::Inquire_Interior_Candidate() const
{
  return true;
}

} // namespace RQ
