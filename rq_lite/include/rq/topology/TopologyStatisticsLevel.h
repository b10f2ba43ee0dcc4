// TopologyStatisticsLevel: the bits of the level word handed to the topology statistics
// (StringStatistics, SheetStatistics, RegionStatistics, ModelStatistics) and kept in their
// flags_. Each bit asks for more counts; level 0 gathers the entity and element counts only.
#ifndef RQ_TOPOLOGY_TOPOLOGYSTATISTICSLEVEL_H
#define RQ_TOPOLOGY_TOPOLOGYSTATISTICSLEVEL_H

namespace RQ
{

enum TopologyStatisticsLevel : int
{
  // Models only: the model's topological type.
  TopologyStatistics_ModelType = 1,
  // Edges and vertices by topological type.
  TopologyStatistics_TopologicalTypes = 2,
  // Faces, edges and vertices by owning topology, and vertices by non-linear type.
  TopologyStatistics_OwningTopology = 4,
  // Set by a containing record on the records it gathers for its children: the child then
  // leaves out what the container counts itself.
  TopologyStatistics_Child = 8
};

} // namespace RQ

#endif
