// String: class identity, the edge ring, the plain inquiries and the kill.
#include "rq/topology/String.h"

#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "TopologyLists.h"
#include "TopologyRing.h"

#include <vector>

namespace RQ
{

// Keeps a string's edges in a circular list reached through stre_p_, threaded through link members
// of the edges themselves. Low_Add_Edge inserts into that ring and sets the edge's back pointer,
// and the inquiries walk it afresh on every call, so they see only edges that are still attached.
// Op_Create puts the string into a model, and Op_Kill takes it apart and ends by leaving the model
// and deleting the object.
RQ_DEFINE_CLASSID(String, Topology)

using TopologyLists::Hand_Out;

Error String::Op_Create(Model* model)
{
  model->Low_Add_String(this);
  return Error::No_errors;
}

// An edge has one pair of ring links and one owner, so inserting an attached edge would overwrite
// the links its present ring depends on. Such an edge is logged and left as it was, even when the
// owner is this string.
void String::Low_Add_Edge(Edge* edge)
{
  if (String* const current = edge->estr_p_)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  String::Low_Add_Edge:  %s %p is already attached to %s %s %p!\n", edge->Inquire_Description(),
      static_cast<void const*>(edge), current == this ? "SAME" : "DIFFERENT", Inquire_Description(),
      static_cast<void const*>(this)));
    return;
  }
  TopologyRing::Insert(stre_p_, edge, &Edge::estr_prev_p_, &Edge::estr_next_p_);
  edge->estr_p_ = this;
}

// Does nothing to the model when the string is in none. The links are cleared only after
// Low_Remove_String has run.
void String::Low_Remove_From_Model()
{
  if (strm_p_)
    strm_p_->Low_Remove_String(this);
  strm_p_ = nullptr;
  str_prev_p_ = nullptr;
  str_next_p_ = nullptr;
}

void String::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Edge> found;
  TopologyLists::Walk_Ring(stre_p_, &Edge::estr_next_p_, [&](Edge* edge) { found.Append(edge); });
  Hand_Out(found, edges, count);
}

// Lists each vertex once, in ring order with an edge's start before its end. Edges A-B and B-C
// give A, B, C. Missing end vertices are skipped.
void String::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntitySet<Vertex> seen;
  EntityList<Vertex> found;
  TopologyLists::Walk_Ring(stre_p_, &Edge::estr_next_p_, [&](Edge* edge) {
    for (Vertex* v : {edge->ev_start_p_, edge->ev_end_p_})
      if (v && seen.Insert(v))
        found.Append(v);
  });
  Hand_Out(found, vertices, count);
}

void String::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntitySet<Sheet> seen;
  EntityList<Sheet> found;
  TopologyLists::Walk_Ring(stre_p_, &Edge::estr_next_p_, [&](Edge* edge) {
    EntityList<Sheet> ofEdge;
    edge->Inquire_Sheets(&ofEdge, nullptr);
    TopologyLists::Gather_Reversed(ofEdge, seen, found);
  });
  Hand_Out(found, sheets, count);
}

Error String::Op_Kill(bool keep)
{
  Error result = DeleteEvent(this).Broadcast();
  if (keep)
  {
    // The vertices must be collected before the edges are detached, because Inquire_Vertices finds
    // them through the ring, which the loop below empties.
    EntityList<Vertex> vertices;
    Inquire_Vertices(&vertices, nullptr);
    while (stre_p_)
      stre_p_->Low_Remove_From_String();
    for (int i = 0; i < vertices.Size(); i++)
    {
      Error const owner = TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertices[i], true, false);
      if (owner != Error::No_errors)
        return owner;
    }
  }
  else
  {
    // Held by references: a kill on the way may take a listed entity with it.
    std::vector<EntityReference<Vertex>> owned;
    // While a whole model is being killed, this list stays empty and the string kills no vertices
    // itself.
    if (!Model::Killing_Model())
    {
      EntityList<Vertex> vertices;
      Inquire_Vertices(&vertices, nullptr);
      for (int i = 0; i < vertices.Size(); i++)
        if (vertices[i]->Low_Inquire_OwningTopologyClassID() == String::Static_ClassID())
          owned.emplace_back(vertices[i]);
    }
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    std::vector<EntityReference<Sheet>> heldSheets;
    for (int i = 0; i < sheets.Size(); i++)
      heldSheets.emplace_back(sheets[i]);
    for (EntityReference<Sheet>& sheet : heldSheets)
      if (Sheet* const alive = sheet.Get())
      {
        Error const killed = alive->Op_Kill();
        if (killed != Error::No_errors)
          result = killed;
      }
    // Each pass must take the head edge off the ring, or the loop would not end.
    while (Edge* const edge = stre_p_)
    {
      Error const killed = edge->Op_Kill(false);
      if (killed != Error::No_errors)
        result = killed;
      // An edge that refused to go stays; it leaves the string all the same.
      if (stre_p_ == edge)
        edge->Low_Remove_From_String();
    }
    for (EntityReference<Vertex>& vertex : owned)
      if (Vertex* const alive = vertex.Get())
      {
        Error const killed = alive->Op_Kill();
        if (killed != Error::No_errors)
          result = killed;
      }
  }
  Low_Remove_From_Model();
  Delete();
  return result;
}

} // namespace RQ
