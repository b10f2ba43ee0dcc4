// The members of Field_CG_TraceConstructor: the numbering (construction) and the
// boundary-trace groups of a field on a volume grid's traces.
#ifndef VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_IMPL_H
#define VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_IMPL_H

#include "Field/Field_CG_CellConstructor_impl.h"
#include "Field/Field_CG_TraceConstructor.h"

namespace VARN
{

// Numbers the DOFs of a continuous field on the traces of a grid, then builds trace groups from
// that numbering. Construction makes face, edge and node records for each set, fills them through
// recordTraceGroup from the interior and then the boundary groups, and numbers them once all are
// in. mapNativeDOFs and createBoundaryTraceGroup work on the finished records. A group's set index
// selects the records it is written to and later read from, so both steps must use the same set
// lists, order and grid.
template<class PhysDim, class TopoDim>
Field_CG_TraceConstructor<PhysDim, TopoDim>::Field_CG_TraceConstructor(
  const XFieldType& xfld, int order, BasisFunctionCategory category,
  const std::vector<std::vector<int>>& interiorGroupSets, const std::vector<std::vector<int>>& boundaryGroupSets)
  : xfld_(xfld), interiorGroupSets_(interiorGroupSets), boundaryGroupSets_(boundaryGroupSets), order_(order),
    category_(category)
{
  // The two lists run in parallel: entry s of each belongs to the same set. A set with groups of
  // one kind only still needs an empty entry in the other list.
  VARN_ASSERT(interiorGroupSets_.size() == boundaryGroupSets_.size());
  const int nSet = static_cast<int>(boundaryGroupSets_.size());
  for (int s = 0; s < nSet; s++)
  {
    // The records exist before any group is visited because recordTraceGroup indexes them by set.
    // A vector whose flag is off stays empty.
    if (hasFaces)
      faceDOFs_.emplace_back(xfld, order);
    if (hasEdges)
      edgeDOFs_.emplace_back(xfld, order);
    nodeDOFs_.emplace_back(xfld);
  }

  typedef typename CG::TraceTopologies<TopoDim>::type Topologies;
  for (int s = 0; s < nSet; s++)
    for (int group : interiorGroupSets_[s])
    {
      const auto& traces = xfld_.getInteriorTraceGroupBase(group);
      nElem_ += traces.nElem();
      // The topology is known only at run time, so the dispatch calls the lambda with a value
      // whose type names it. That value is not used otherwise. A false result means no listed
      // topology matched.
      const bool known = CG::dispatchTopology<Topologies>(traces.topoTypeID(), [&](auto topology) {
        typedef decltype(topology) Topology;
        this->template recordTraceGroup<Topology>(xfld_.template getInteriorTraceGroup<Topology>(group), s);
      });
      if (!known)
        VARN_DEVELOPER_EXCEPTION("Unknown element topology.");
    }
  for (int s = 0; s < nSet; s++)
    for (int group : boundaryGroupSets_[s])
    {
      const auto& traces = xfld_.getBoundaryTraceGroupBase(group);
      nElem_ += traces.nElem();
      const bool known = CG::dispatchTopology<Topologies>(traces.topoTypeID(), [&](auto topology) {
        typedef decltype(topology) Topology;
        this->template recordTraceGroup<Topology>(xfld_.template getBoundaryTraceGroup<Topology>(group), s);
      });
      if (!known)
        VARN_DEVELOPER_EXCEPTION("Unknown element topology.");
    }

  // Numbering waits until every set has been recorded, since the total covers all records.
  nDOF_ = numberCGDOFs(faceDOFs_, edgeDOFs_, nodeDOFs_);
  // Every DOF counts as possessed at this point, and no ghosts are set apart.
  nDOFpossessed_ = nDOF_;
  nDOFghost_ = 0;
}

// Walks the group separately for faces, edges and nodes, passing each trace's rank along. A node
// shared by several traces is handed over once by each of them.
template<class PhysDim, class TopoDim>
template<class Topology, class TraceGroup>
void
Field_CG_TraceConstructor<PhysDim, TopoDim>::recordTraceGroup(const TraceGroup& traces, int set)
{
  typedef CG::TopologyTable<Topology> Table;
  const int p = order_;
  std::vector<int> nodes(Table::NNode);
  auto readNodes = [&](int e) { traces.associativity(e).getNodeGlobalMapping(nodes.data(), Table::NNode); };

  if constexpr (TopoDim::D == 3)
  {
    // buildTraceGroup looks faces up only when this same count is positive, so the two conditions
    // must be changed together.
    if (Table::nInterior(p) != 0)
      for (int e = 0; e < traces.nElem(); e++)
      {
        readNodes(e);
        faceDOFs_[set].insert_face(Table::code, nodes, traces.associativity(e).rank());
      }
    // buildTraceGroup reads edges for p > 1, and all those orders are recorded here.
    if (p != 1)
      for (int e = 0; e < traces.nElem(); e++)
      {
        readNodes(e);
        for (const auto& edge : Table::edges)
          edgeDOFs_[set].insert_edge(nodes[edge[0]], nodes[edge[1]], traces.associativity(e).rank());
      }
  }
  if constexpr (TopoDim::D == 2)
  {
    // On an area grid the trace is itself the edge, so its two end nodes are used directly,
    // without an edge table.
    if (p != 1)
      for (int e = 0; e < traces.nElem(); e++)
      {
        readNodes(e);
        edgeDOFs_[set].insert_edge(nodes[0], nodes[1], traces.associativity(e).rank());
      }
  }
  // Nodes are recorded at every order, because buildTraceGroup places them without a condition.
  for (int e = 0; e < traces.nElem(); e++)
  {
    readNodes(e);
    for (int node : nodes)
      nodeDOFs_[set].insert_node(node, traces.associativity(e).rank());
  }
}

template<class PhysDim, class TopoDim>
void
Field_CG_TraceConstructor<PhysDim, TopoDim>::mapNativeDOFs(int* ghostRank)
{
  for (auto& record : faceDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
  for (auto& record : edgeDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
  for (auto& record : nodeDOFs_)
    record.mapNativeDOFs(nDOFpossessed_, ghostRank);
}

template<class PhysDim, class TopoDim>
template<class FieldTraceGroupClass>
std::unique_ptr<FieldTraceGroupClass>
Field_CG_TraceConstructor<PhysDim, TopoDim>::createBoundaryTraceGroup(int group, int* local2nativeDOFmap) const
{
  // This is checked only when the member template is used, so the class can still be defined for
  // other dimensions.
  static_assert(TopoDim::D == 3, "the boundary-trace groups of volume grids");
  typedef typename FieldTraceGroupClass::TopologyType Topology;
  const int set = CG::findSet(boundaryGroupSets_, group);
  // A negative set means the group is in none of the boundary sets given at construction, so it
  // has no recorded DOFs to read.
  if (set < 0)
    VARN_DEVELOPER_EXCEPTION("Count not find left cell group!!");
  return buildTraceGroup<FieldTraceGroupClass, Topology>(xfld_.template getBoundaryTraceGroup<Topology>(group), set,
                                                         local2nativeDOFmap);
}

template<class PhysDim, class TopoDim>
template<class FieldTraceGroupClass, class Topology>
std::unique_ptr<FieldTraceGroupClass>
Field_CG_TraceConstructor<PhysDim, TopoDim>::buildTraceGroup(const FieldTraceGroupType<Topology>& traces, int set,
                                                             int* map) const
{
  typedef CG::TopologyTable<Topology> Table;
  const int p = order_;
  const bool lagrange = category_ == BasisFunctionCategory_Lagrange;
  typename FieldTraceGroupClass::FieldAssociativityConstructorType builder(CG::basisOf<Topology>(p, category_),
                                                                           traces.nElem());
  std::vector<int> nodes(Table::NNode);
  // Holds p - 1 DOFs per edge: three edges at order 3 give 6 entries. The max keeps order 0 from
  // producing a negative count. The buffer is reused for every trace.
  std::vector<int> edgeDOFs(Table::edges.size()*std::max(p - 1, 0), 0);

  for (int e = 0; e < traces.nElem(); e++)
  {
    auto& elem = builder.setAssociativity(e);
    const auto& gridElem = traces.associativity(e);
    elem.setRank(gridElem.rank());
    gridElem.getNodeGlobalMapping(nodes.data(), Table::NNode);

    if (Table::nInterior(p) > 0)
    {
      int o = 0;
      const std::vector<int> L = CG::orientedFaceDOFs<Topology, TopoD3>(faceDOFs_[set], nodes, p, category_,
                                                                        xfld_.local2nativeDOFmap(), map, o);
      elem.setCellGlobalMapping(L.data(), static_cast<int>(L.size()));
    }
    if (p - 1 > 0)
    {
      CG::placeEdgeDOFs<Table>(edgeDOFs_[set], nodes, p, lagrange, xfld_.local2nativeDOFmap(), map, edgeDOFs);
      elem.setEdgeGlobalMapping(edgeDOFs);
    }
    // This comes last because the face and edge lookups above need the grid's node numbers in
    // nodes, whose contents are stored next as the field's node mapping.
    CG::placeNodeDOFs(nodeDOFs_[set], nodes, map);
    elem.setNodeGlobalMapping(nodes);
  }
  return std::make_unique<FieldTraceGroupClass>(builder);
}

} // namespace VARN

// Defines the trace constructor of one grid.
#define VARN_FIELD_CG_TRACECONSTRUCTOR_DEFINE(PhysDim, TopoDim) \
  template class Field_CG_TraceConstructor<PhysDim, TopoDim>;

#endif // VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_IMPL_H
