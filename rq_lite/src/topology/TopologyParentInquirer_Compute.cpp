// TopologyParentInquirer: the owning topology that an edge ought to have, and the
// recomputation and assignment of a vertex's owning topology. They rest on the vertex's
// and the edge's own owner computations.
#include "rq/topology/TopologyParentInquirer.h"

#include "rq/object/ChangeEvent.h"
#include "rq/topology/Edge.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

Error TopologyParentInquirer::OLD_Edge_Compute_OwningTopologyClassID(Edge const* edge, ClassID* out,
                                                                    bool interior)
{
  Topology* owner = nullptr;
  Error const status = edge->Low_Compute_OwningTopology(&owner, interior);
  if (Edge::Downcast(owner))
    *out = String::Static_ClassID();
  else if (owner)
    *out = OwningTopology_Inquire_OwningTopologyClassID(owner);
  return status;
}

Error TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(Vertex* vertex,
                                                                    bool recompute_independent,
                                                                    bool interior)
{
  ClassID const vertexClass = Vertex::Static_ClassID();
  if (!recompute_independent && vertex->Low_Inquire_OwningTopologyClassID() == vertexClass)
    return Error::No_errors;
  Topology* owner = nullptr;
  Error const status = vertex->Low_Compute_OwningTopology(&owner, interior);
  if (status != Error::No_errors)
    return status;
  ClassID const oldClass = vertex->Low_Inquire_OwningTopologyClassID();
  if (OwningTopology_Inquire_OwningTopologyClassID(owner) == oldClass)
    return Error::No_errors;
  vertex->Low_Assign_OwningTopology(owner);
  // Only gaining or losing the independent state is announced.
  if (oldClass == vertexClass || vertex->Low_Inquire_OwningTopologyClassID() == vertexClass)
    return ChangeEvent(vertex, false).Broadcast();
  return Error::No_errors;
}

} // namespace RQ
