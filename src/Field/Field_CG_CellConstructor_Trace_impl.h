// The trace-group members of Field_CG_CellConstructorBase: trace-group builders whose
// elements refer to the DOFs of the cells on their left, the grid trace groups made from
// them with the source group's connectivity, and the boundary-trace groups of fields.
#ifndef VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_TRACE_IMPL_H
#define VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_TRACE_IMPL_H

#include "Field/ElementConnectivity.h"
#include "Field/Field_CG_CellConstructor_impl.h"

namespace VARN
{

// Picks the macro group through the cell group on the trace's left, so that the trace elements
// refer to the very DOFs createCellGroup gives those cells.
template<class PhysDim, class TopoDim>
template<class FieldTraceConstructorType>
std::unique_ptr<FieldTraceConstructorType>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::createBoundaryTraceGroup(int group) const
{
  // The trace topology is read off the builder type the caller names, and the grid group is then
  // accessed as that topology.
  typedef typename CG::BuilderTopology<typename FieldTraceConstructorType::ElementAssociativityConstructorType>::type
    Topology;
  const int set = CG::findSet(cellGroupSets_, xfld_.getBoundaryTraceGroupBase(group).getGroupLeft());
  // The set indexes the per-macro-group records in createTraceGroup, so a -1 must not get that
  // far.
  if (set < 0)
    VARN_DEVELOPER_EXCEPTION("Count not find left cell group!!");
  return createTraceGroup<FieldTraceConstructorType, Topology>(xfld_.template getBoundaryTraceGroup<Topology>(group),
                                                               set);
}

// Where the cell groups on the two sides belong to different macro groups, which share no DOFs,
// the trace gets the left side's numbers; the right side is not consulted.
template<class PhysDim, class TopoDim>
template<class FieldTraceConstructorType>
std::unique_ptr<FieldTraceConstructorType>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::createInteriorTraceGroup(int group) const
{
  typedef typename CG::BuilderTopology<typename FieldTraceConstructorType::ElementAssociativityConstructorType>::type
    Topology;
  if constexpr (TopoDim::D == 4)
  {
    // The result is dropped: the access runs first so that a failure of its own is raised ahead of
    // "implement".
    xfld_.template getInteriorTraceGroup<Topology>(group);
    VARN_DEVELOPER_EXCEPTION("implement");
  }
  else
  {
    const int set = CG::findSet(cellGroupSets_, xfld_.getInteriorTraceGroupBase(group).getGroupLeft());
    if (set < 0)
      VARN_DEVELOPER_EXCEPTION("Count not find left cell group!!");
    return createTraceGroup<FieldTraceConstructorType, Topology>(
      xfld_.template getInteriorTraceGroup<Topology>(group), set);
  }
}

template<class PhysDim, class TopoDim>
template<class FieldTraceConstructorType>
std::unique_ptr<FieldTraceConstructorType>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::createGhostBoundaryTraceGroup(int group) const
{
  typedef typename CG::BuilderTopology<typename FieldTraceConstructorType::ElementAssociativityConstructorType>::type
    Topology;
  const int set = CG::findSet(cellGroupSets_, xfld_.getGhostBoundaryTraceGroupBase(group).getGroupLeft());
  if (set < 0)
    VARN_DEVELOPER_EXCEPTION("Count not find left cell group!!");
  return createTraceGroup<FieldTraceConstructorType, Topology>(
    xfld_.template getGhostBoundaryTraceGroup<Topology>(group), set);
}

// Fills one builder element per grid trace, in the grid's order. Every DOF is looked up by grid
// nodes in the records of macro group set, which construction filled from the cells; nothing is
// numbered here.
template<class PhysDim, class TopoDim>
template<class FieldTraceConstructorType, class Topology>
std::unique_ptr<FieldTraceConstructorType>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::createTraceGroup(const FieldTraceGroupType<Topology>& traces,
                                                                 int set) const
{
  typedef CG::TopologyTable<Topology> Table;
  const int p = order_;
  const bool lagrange = category_ == BasisFunctionCategory_Lagrange;
  const int nElem = traces.nElem();
  // Node traces take the order-1 node basis whatever the order.
  auto constructor =
    std::make_unique<FieldTraceConstructorType>(CG::basisOf<Topology>(TopoDim::D == 1 ? 1 : p, category_), nElem);

  // Holds grid nodes, the keys of all lookups, until placeNodeDOFs turns them into local DOFs at
  // the end of each pass.
  std::vector<int> nodes(Table::NNode);
  // There are p - 1 entries per edge: a triangle at p = 3 needs 3*2 = 6, and at p = 1 the list is
  // empty.
  std::vector<int> edgeDOFs(Table::edges.size()*std::max(p - 1, 0), 0);

  for (int e = 0; e < nElem; e++)
  {
    auto& elem = constructor->setAssociativity(e);
    const auto& gridElem = traces.associativity(e);
    elem.setRank(gridElem.rank());
    gridElem.getNodeGlobalMapping(nodes.data(), Table::NNode);

    if constexpr (TopoDim::D == 1)
    {
      // A sign of 0 in the grid is not passed on; the builder's own value then stays as it was.
      if (gridElem.normalSignL() != 0)
        elem.setNormalSignL(gridElem.normalSignL());
      if (gridElem.normalSignR() != 0)
        elem.setNormalSignR(gridElem.normalSignR());
    }
    else if constexpr (TopoDim::D == 2)
    {
      if (p > 1)
      {
        const EdgeInfo& info = edgeDOFs_[set].getEdge(nodes[0], nodes[1]);
        std::vector<int> L = edgeDOFs_[set].getLocalDOFs(nodes[0], nodes[1]);
        // The stored order starts at minNode, so a Lagrange edge seen from its other end is
        // reversed. With p = 4, minNode 5 and native nodes 9 and 5, {20, 21, 22} becomes {22, 21,
        // 20}. Other bases keep the stored order.
        if (lagrange && !L.empty() && nativeNode(nodes[0]) != info.minNode)
          std::reverse(L.begin(), L.end());
        elem.setEdgeGlobalMapping(L);
      }
    }
    else
    {
      if (Table::nInterior(p) > 0)
      {
        // The orientation o is a required output that only the cell builder needs. The null map
        // means that no native numbers are written.
        int o = 0;
        const std::vector<int> L = CG::orientedFaceDOFs<Topology, TopoDim>(faceDOFs_[set], nodes, p, category_,
                                                                           xfld_.local2nativeDOFmap(), nullptr, o);
        // The trace is itself the cell's face, so the face's DOFs become the interior DOFs of the
        // trace element.
        elem.setCellGlobalMapping(L.data(), static_cast<int>(L.size()));
      }
      if constexpr (TopoDim::D == 4)
      {
        // Triangles have interior DOFs from p = 3 on, where construction already refuses
        // pentatopes; this keeps the same limit for the traces.
        if (CG::TopologyTable<Triangle>::nInterior(p) > 0)
          VARN_DEVELOPER_EXCEPTION("implement");
      }
      if (p - 1 > 0)
      {
        // Edge k of the table fills positions k*(p - 1) onwards, each edge already turned to the
        // element's direction.
        CG::placeEdgeDOFs<Table>(edgeDOFs_[set], nodes, p, lagrange, xfld_.local2nativeDOFmap(), nullptr, edgeDOFs);
        elem.setEdgeGlobalMapping(edgeDOFs);
      }
    }

    // This must stay after the face and edge lookups, because it overwrites the grid nodes in
    // place with their local DOFs.
    CG::placeNodeDOFs(nodeDOFs_[set], nodes, nullptr);
    elem.setNodeGlobalMapping(nodes.data(), Table::NNode);
  }
  return constructor;
}

// Element numbers are copied unchanged, which is right only because createTraceGroup keeps the
// source's element order, so that e means the same trace in both.
template<class PhysDim, class TopoDim>
template<class Builder>
void
Field_CG_CellConstructorBase<PhysDim, TopoDim>::copyTraceConnectivity(
  const typename XFieldType::FieldTraceGroupBase& source, Builder& constructor)
{
  constructor.setGroupLeft(source.getGroupLeft());
  constructor.setGroupRight(source.getGroupRight());
  constructor.setGroupRightType(source.getGroupRightType());
  // An empty group has only its group-level data to copy; element 0, read next, would not exist.
  if (source.nElem() == 0)
    return;
  // Both results are dropped. If either accessor fails for the right side, it does so before any
  // element's connectivity has been written.
  source.getElementRight(0);
  source.getCanonicalTraceRight(0);
  for (int e = 0; e < source.nElem(); e++)
  {
    constructor.setElementLeft(source.getElementLeft(e), e);
    constructor.setCanonicalTraceLeft(source.getCanonicalTraceLeft(e), e);
    constructor.setElementRight(source.getElementRight(e), e);
    constructor.setCanonicalTraceRight(source.getCanonicalTraceRight(e), e);
  }
}

template<class PhysDim, class TopoDim>
template<class Topology>
std::unique_ptr<typename Field_CG_CellConstructorBase<PhysDim, TopoDim>::template FieldTraceGroupType<Topology>>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::buildBoundaryTraceConnectivity(int group) const
{
  typedef FieldTraceGroupType<Topology> Group;
  const Group& source = xfld_.template getBoundaryTraceGroup<Topology>(group);
  auto constructor = createBoundaryTraceGroup<typename Group::FieldAssociativityConstructorType>(group);
  // The builder arrives with its connectivity unset, so this must run before the group is made
  // from it.
  copyTraceConnectivity(source, *constructor);
  return std::make_unique<Group>(*constructor);
}

// On space-time grids this ends in the "implement" exception of createInteriorTraceGroup, before
// any connectivity is copied.
template<class PhysDim, class TopoDim>
template<class Topology>
std::unique_ptr<typename Field_CG_CellConstructorBase<PhysDim, TopoDim>::template FieldTraceGroupType<Topology>>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::buildInteriorTraceConnectivity(int group) const
{
  typedef FieldTraceGroupType<Topology> Group;
  const Group& source = xfld_.template getInteriorTraceGroup<Topology>(group);
  auto constructor = createInteriorTraceGroup<typename Group::FieldAssociativityConstructorType>(group);
  copyTraceConnectivity(source, *constructor);
  return std::make_unique<Group>(*constructor);
}

template<class PhysDim, class TopoDim>
template<class Topology>
std::unique_ptr<typename Field_CG_CellConstructorBase<PhysDim, TopoDim>::template FieldTraceGroupType<Topology>>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::buildGhostBoundaryTraceConnectivity(int group) const
{
  typedef FieldTraceGroupType<Topology> Group;
  const Group& source = xfld_.template getGhostBoundaryTraceGroup<Topology>(group);
  auto constructor = createGhostBoundaryTraceGroup<typename Group::FieldAssociativityConstructorType>(group);
  // The source's right-side data is copied here as for the other trace kinds, although the DOFs
  // came from the left cells alone.
  copyTraceConnectivity(source, *constructor);
  return std::make_unique<Group>(*constructor);
}

template<class PhysDim, class TopoDim>
template<class FieldTraceGroupClass>
std::unique_ptr<FieldTraceGroupClass>
Field_CG_CellConstructorBase<PhysDim, TopoDim>::buildBoundaryTraceGroup(int group) const
{
  // Only the DOF maps are made: unlike the grid trace groups above, no connectivity is copied. The
  // builder is a temporary, freed on return, and the caller owns the new group.
  auto constructor = createBoundaryTraceGroup<typename FieldTraceGroupClass::FieldAssociativityConstructorType>(group);
  return std::make_unique<FieldTraceGroupClass>(*constructor);
}

} // namespace VARN

#endif // VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_TRACE_IMPL_H
