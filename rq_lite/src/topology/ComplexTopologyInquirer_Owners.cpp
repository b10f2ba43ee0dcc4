// ComplexTopologyInquirer: the vertices and edges of a region, a string or a model whose
// owning topology is of a given class.
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/object/EntitySet.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyParentInquirer.h"

namespace RQ
{

namespace
{

// Drops, from the last entry to the first, every entry that `keep` refuses.
template<class T, class Keep>
void Filter(EntityList<T>* list, Keep keep)
{
  // Entries above i have already been tested, so whichever of them fills the freed slot needs no
  // second look. The order of the list is not kept.
  for (int i = list->Size() - 1; i >= 0; i--)
    if (!keep((*list)[i]))
      list->RemoveUnordered(i);
}

// The class is worked out from the owning topology on each call, whereas the vertex filters here
// read a field of the vertex.
bool Edge_OwnedBy(Edge const* edge, ClassID const& id)
{
  return TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(edge->Inquire_OwningTopology()) == id;
}

} // namespace

void ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                                             EntityList<Vertex>* vertices)
{
  // The caller's list first receives all vertices of the region and is then cut down in place, so
  // no second list is needed. The other filters by class work the same way.
  region->Inquire_Vertices(vertices, nullptr);
  Filter(vertices, [&](Vertex* v) { return v->v_owner_classid_ == id; });
}

void ComplexTopologyInquirer::Region_Inquire_EdgesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                                          EntityList<Edge>* edges)
{
  region->Inquire_Edges(edges, nullptr);
  Filter(edges, [&](Edge* e) { return Edge_OwnedBy(e, id); });
}

void ComplexTopologyInquirer::Model_Inquire_VerticesByOwningTopologyClassID(Model const* model, ClassID const& id,
                                                                            EntityList<Vertex>* vertices)
{
  model->Inquire_Vertices(vertices, nullptr);
  Filter(vertices, [&](Vertex* v) { return v->v_owner_classid_ == id; });
}

void ComplexTopologyInquirer::Model_Inquire_EdgesByOwningTopologyClassID(Model const* model, ClassID const& id,
                                                                         EntityList<Edge>* edges)
{
  model->Inquire_Edges(edges, nullptr);
  // The search for inconsistently oriented Strings calls this with the class id of String to get
  // its starting edges.
  Filter(edges, [&](Edge* e) { return Edge_OwnedBy(e, id); });
}

void ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(String const* string, ClassID const& id,
                                                                             EntityList<Vertex>* vertices)
{
  string->Inquire_Vertices(vertices, nullptr);
  Filter(vertices, [&](Vertex* v) { return v->v_owner_classid_ == id; });
}

Error ComplexTopologyInquirer::Strings_Inquire_Vertices(EntityList<String> const* strings,
                                                        EntityList<Vertex>* vertices)
{
  // The set outlives the loop over the strings, so a vertex where two of them meet is listed once,
  // at the place of the first string that has it.
  EntitySet<Vertex> seen;
  EntityList<Vertex> found;
  for (int i = 0; i < strings->Size(); i++)
  {
    EntityList<Vertex> ofString;
    (*strings)[i]->Inquire_Vertices(&ofString, nullptr);
    // Each string is read from its last vertex to its first, the same order in which the other
    // list conversions insert a whole list. Strings with vertices [a, b, c] and [c, d] give c, b,
    // a, d.
    for (int k = ofString.Size() - 1; k >= 0; k--)
      if (seen.Insert(ofString[k]))
        found.Append(ofString[k]);
  }
  *vertices = found;
  return Error::No_errors;
}

Error ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(String const* string, String const* other,
                                                                       EntityList<Vertex>* vertices)
{
  // Emptied first because matches are appended directly; with no common vertex the result is an
  // empty list.
  vertices->Clear();
  EntityList<Vertex> own;
  string->Inquire_Vertices(&own, nullptr);
  for (int i = 0; i < own.Size(); i++)
  {
    // Considers only vertices whose recorded owner class is Vertex itself. One owned by a topology
    // of another class is skipped, even if both strings touch it.
    if (own[i]->v_owner_classid_ != Vertex::Static_ClassID())
      continue;
    EntityList<String> strings;
    own[i]->Inquire_OrientedStrings(&strings, nullptr, nullptr);
    // Adds the vertex for each entry that equals other, without a set to drop repeats. The output
    // follows the order of the string's own vertices.
    for (int k = 0; k < strings.Size(); k++)
      if (strings[k] == other)
        vertices->Append(own[i]);
  }
  return Error::No_errors;
}

} // namespace RQ
