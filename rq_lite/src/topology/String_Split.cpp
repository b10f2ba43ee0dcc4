// String: moving edges between strings (transfer, split and merge) and separating a
// string into its connected chains, at listed vertices or around listed edges.
#include "rq/topology/String.h"

#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Model.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// Makes every listed vertex that is not independent yet an independent boundary vertex,
// in list order; the first failure.
Error Make_Independent(EntityList<Vertex> const& vertices)
{
  for (int i = 0; i < vertices.Size(); i++)
  {
    if (vertices[i]->Inquire_IndependentBoundary())
      continue;
    Error const assigned = vertices[i]->Assign_IndependentBoundary(false);
    if (assigned != Error::No_errors)
      return assigned;
  }
  return Error::No_errors;
}

// True when the vertex's strings are exactly two entries of one string: that string
// passes through the vertex on both sides.
bool Passed_Through(Vertex const* vertex)
{
  EntityList<String> strings;
  vertex->Inquire_OrientedStrings(&strings, nullptr, nullptr);
  return strings.Size() == 2 && strings[0] == strings[1];
}

} // namespace

Error String::Op_Transfer_Edges(EntityList<Edge> const* edges, EntityList<Vertex> const* kept_vertices)
{
  if (!edges || edges->Size() == 0)
    return Error::No_errors;
  String* const source = (*edges)[0]->estr_p_;
  bool const hadEdges = stre_p_ != nullptr;
  if (source)
  {
    int sourceCount = 0;
    source->Inquire_Edges(nullptr, &sourceCount);
    if (sourceCount != edges->Size())
    {
      // Where the moved edges leave edges of the source behind, both parts end.
      EntityList<Vertex> meeting;
      Error status = ComplexTopologyInquirer::String_Inquire_EdgeSeparatingVertices(source, edges, &meeting);
      if (status == Error::No_errors)
        status = Make_Independent(meeting);
      if (status != Error::No_errors)
        return status;
    }
  }
  for (int i = 0; i < edges->Size(); i++)
  {
    Edge* const edge = (*edges)[i];
    if (edge->estr_p_)
      edge->Low_Remove_From_String();
    Low_Add_Edge(edge);
  }
  if (!hadEdges)
    return Error::No_errors;
  // Where the moved edges meet this string's earlier edges the string now runs through.
  EntityList<Vertex> joined;
  Error const status = ComplexTopologyInquirer::String_Inquire_EdgeSeparatingVertices(this, edges, &joined);
  if (status != Error::No_errors)
    return status;
  if (kept_vertices)
    for (int i = joined.Size() - 1; i >= 0; i--)
      if (kept_vertices->IndexOf(joined[i]) >= 0)
        joined.RemoveUnordered(i);
  return Op_Transfer_Vertices(joined);
}

Error String::Op_Split(EntityList<Edge> const* edges, String** new_string)
{
  String* const made = Inquire_Factory()->Construct_String();
  *new_string = made;
  if (strm_p_)
    strm_p_->Low_Add_String(made);
  Error status = made->Op_Transfer_Edges(edges, nullptr);
  if (status != Error::No_errors)
    return status;
  status = SplitEvent(this, made).Broadcast();
  if (status != Error::No_errors)
    return status;
  Reset_ExtentBox();
  if (stre_p_)
    return Error::No_errors;
  Error const deleted = DeleteEvent(this).Broadcast();
  Low_Remove_From_Model();
  Delete();
  return deleted;
}

Error String::Op_Merge(String* other, EntityList<Vertex> const* kept_vertices)
{
  // A string merged into itself would destroy the survivor.
  if (other == this)
    return Error::No_errors;
  Error status = MergeEvent(this, other).Broadcast();
  if (status != Error::No_errors)
    return status;
  EntityList<Edge> edges;
  other->Inquire_Edges(&edges, nullptr);
  status = Op_Transfer_Edges(&edges, kept_vertices);
  if (status != Error::No_errors)
    return status;
  other->Low_Remove_From_Model();
  other->Delete();
  Reset_ExtentBox();
  return Error::No_errors;
}

Error String::Op_Separate(EntityList<String>* new_strings)
{
  new_strings->Clear();
  EntityList<Vertex> boundary;
  Error status = Op_Assign_BoundaryVertices(boundary);
  if (status != Error::No_errors)
    return status;
  // The temporary string's parts are ordinary strings from now on.
  if (strm_p_ && strm_p_->mtempstr_p_.Get() == this)
    strm_p_->mtempstr_p_ = nullptr;
  int n = 0;
  Inquire_Edges(nullptr, &n);
  while (n >= 2)
  {
    EntityList<Edge> chain;
    Array<unsigned char> senses;
    status =
      ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(stre_p_, true, true, chain, senses);
    if (status != Error::No_errors)
      return status;
    if (chain.Size() >= n)
      break;
    String* part = nullptr;
    status = Op_Split(&chain, &part);
    if (part)
      new_strings->Append(part);
    if (status != Error::No_errors)
      return status;
    n -= chain.Size();
  }
  return status;
}

Error String::Op_Separate_AtListedVertices(EntityList<Vertex> const* vertices, bool keep,
                                           EntityList<String>* new_strings)
{
  new_strings->Clear();
  EntityList<Vertex> cut;
  for (int i = 0; i < vertices->Size(); i++)
    if (!(*vertices)[i]->Inquire_IndependentBoundary())
      cut.Append((*vertices)[i]);
  Error result = Make_Independent(cut);
  if (result != Error::No_errors)
    return result;
  result = Op_Separate(new_strings);
  if (result != Error::No_errors)
    return result;
  // A cut where one string still runs on both sides divided nothing.
  EntityList<Vertex> undivided;
  for (int i = 0; i < cut.Size(); i++)
    if (Passed_Through(cut[i]))
      undivided.Append(cut[i]);
  if (!undivided.Size())
    return result;
  if (keep)
  {
    Error const changed = ChangeEvent(this).Broadcast();
    return changed != Error::No_errors ? changed : result;
  }
  for (int i = 0; i < undivided.Size(); i++)
  {
    Error const restored = undivided[i]->Unassign_IndependentBoundary();
    if (restored != Error::No_errors)
      return restored;
  }
  return result;
}

Error String::Op_Separate_ListedEdges(EntityList<Edge> const* edges, EntityList<String>* new_strings)
{
  new_strings->Clear();
  EntityList<Vertex> meeting;
  Error status = ComplexTopologyInquirer::String_Inquire_EdgeSeparatingVertices(this, edges, &meeting);
  if (status != Error::No_errors || meeting.Size() == 0)
    return status;
  status = Make_Independent(meeting);
  if (status != Error::No_errors)
    return status;
  return Op_Separate(new_strings);
}

} // namespace RQ
