// ComplexTopologyInquirer: the vertices and edges of a region, a string or a model whose
// owning topology is of a given class.
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/topology/Region.h"
#include "rq/topology/TopologyParentInquirer.h"

namespace RQ
{

namespace
{

// Drops, from the last entry to the first, every entry that `keep` refuses.
template<class T, class Keep>
void Filter(EntityList<T>* list, Keep keep)
{
  for (int i = list->Size() - 1; i >= 0; i--)
    if (!keep((*list)[i]))
      list->RemoveUnordered(i);
}

bool Edge_OwnedBy(Edge const* edge, ClassID const& id)
{
  return TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(edge->Inquire_OwningTopology()) == id;
}

} // namespace

void ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                                             EntityList<Vertex>* vertices)
{
  region->Inquire_Vertices(vertices, nullptr);
  Filter(vertices, [&](Vertex* v) { return v->v_owner_classid_ == id; });
}

void ComplexTopologyInquirer::Region_Inquire_EdgesByOwningTopologyClassID(Region const* region, ClassID const& id,
                                                                          EntityList<Edge>* edges)
{
  region->Inquire_Edges(edges, nullptr);
  Filter(edges, [&](Edge* e) { return Edge_OwnedBy(e, id); });
}

} // namespace RQ
