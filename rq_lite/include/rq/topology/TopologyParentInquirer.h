// TopologyParentInquirer: the owning-topology bookkeeping shared by vertices and edges.
// Every vertex and edge belongs to the lowest-dimensional topology entity that it is
// interior to, identified by the class of that entity:
//
//   owning class  dimension  meaning for a vertex or edge
//   Vertex        0          the entity owns itself (an independent vertex)
//   String        1          interior to a string
//   Sheet         2          interior to a sheet
//   Region        3          interior to a region
//   Model         4          loose in the model (a wire vertex or wire edge)
//
// Subclasses count as their base: a curved region yields the Region class.
//
// Errors (logged through ErrorLogger at error level; the functions still answer):
//   - an entity of none of the five classes: "TopologyParentInquirer::OwningTopology_
//     Inquire_OwningTopologyClassID:  Invalid owning Topology (%s)!\n" (its description),
//     answer the Vertex class;
//   - a class identifier of none of the five: "TopologyParentInquirer::OwningTopologyClassID_
//     Inquire_Dimension:  Invalid owning Topology ClassID (%s)!\n" (its description),
//     answer 0;
//   - a dimension outside 0 to 4: "TopologyParentInquirer::Dimension_Inquire_
//     OwningTopologyClassID:  Invalid owning Topology dimension (%d)!\n", answer Vertex.
//
// Threads: static functions without state; the mappings may run on any thread. The two
// recomputations change their entity and follow the rule of topology editing (one thread
// per model).
#ifndef RQ_TOPOLOGY_TOPOLOGYPARENTINQUIRER_H
#define RQ_TOPOLOGY_TOPOLOGYPARENTINQUIRER_H

#include "rq/base/ClassID.h"
#include "rq/base/Error.h"

namespace RQ
{

class Edge;
class Topology;
class Vertex;

class TopologyParentInquirer
{
public:
  TopologyParentInquirer() = delete;

  // The owning-topology class of a topology entity: the first of Region, Sheet, String,
  // Vertex and Model that it is in.
  static ClassID OwningTopology_Inquire_OwningTopologyClassID(Topology const* entity);
  // The dimension of an owning-topology class (table above).
  static int OwningTopologyClassID_Inquire_Dimension(ClassID const& id);
  // The owning-topology class of a dimension (table above).
  static ClassID Dimension_Inquire_OwningTopologyClassID(int dimension);

  // The owning-topology class that the edge ought to have: String when the edge's
  // computed owner (Edge::Low_Compute_OwningTopology, with `interior`) is the edge itself,
  // else the owner's class. Answers the computation's status.
  static Error OLD_Edge_Compute_OwningTopologyClassID(Edge const* edge, ClassID* out, bool interior);
  // Recomputes the vertex's owning topology and stores it. An independent vertex is left
  // alone unless `recompute_independent`. When the class changes and the old or the new
  // one is Vertex (the vertex gains or loses the independent state) a ChangeEvent for the
  // vertex is broadcast and its status answered; otherwise 0. A failed computation is
  // answered at once.
  static Error Vertex_ComputeAndAssign_OwningTopology(Vertex* vertex, bool recompute_independent,
                                                      bool interior);
};

} // namespace RQ

#endif
