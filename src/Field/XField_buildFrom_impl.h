// XField::buildFrom and its group builders: a grid made from a Lagrange description. The
// trace groups come first, because matching each trace to the canonical traces of its
// cells yields the orientations that the cell groups then keep as edge or face signs.
// Included by the grid instantiation units only.
#ifndef VARN_FIELD_XFIELD_BUILDFROM_IMPL_H
#define VARN_FIELD_XFIELD_BUILDFROM_IMPL_H

#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionCategory.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionNode.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/CellToTrace.h"
#include "Field/Partition/XField_Lagrange.h"
#include "Field/XField.h"

namespace VARN
{
namespace detail
{

// Builds the grid's nodes, trace groups and cell groups from a Lagrange description, each group
// viewing the one coordinate array that buildFrom fills first. For each group a method ending in
// GroupType turns the run-time topology code into a template argument and calls the typed builder
// for it. The builders translate node numbers through a shared node map. They also share the
// orientation table, indexed by cell group, element and canonical trace: the trace builders write
// it and the cell builder reads it.
template<class Topology> struct LagrangeTopologyCode;
template<> struct LagrangeTopologyCode<Node> { static constexpr int value = eNode; };
template<> struct LagrangeTopologyCode<Line> { static constexpr int value = eLine; };
template<> struct LagrangeTopologyCode<Triangle> { static constexpr int value = eTriangle; };
template<> struct LagrangeTopologyCode<Quad> { static constexpr int value = eQuad; };
template<> struct LagrangeTopologyCode<Tet> { static constexpr int value = eTet; };
template<> struct LagrangeTopologyCode<Hex> { static constexpr int value = eHex; };
template<> struct LagrangeTopologyCode<Pentatope> { static constexpr int value = ePentatope; };

// The cell and trace topologies a grid of each dimension is built from, and whether its
// topology errors name the group.
template<class TopoDim> struct LagrangeGridTopologies;
template<> struct LagrangeGridTopologies<TopoD1>
{
  typedef std::tuple<Line> Cells;
  typedef std::tuple<Node> Traces;
  static constexpr bool namesGroup = true;
};
template<> struct LagrangeGridTopologies<TopoD2>
{
  typedef std::tuple<Triangle, Quad> Cells;
  typedef std::tuple<Line> Traces;
  static constexpr bool namesGroup = false;
};
template<> struct LagrangeGridTopologies<TopoD3>
{
  typedef std::tuple<Tet, Hex> Cells;
  typedef std::tuple<Triangle, Quad> Traces;
  static constexpr bool namesGroup = false;
};
template<> struct LagrangeGridTopologies<TopoD4>
{
  typedef std::tuple<Pentatope> Cells;
  typedef std::tuple<Tet> Traces;
  static constexpr bool namesGroup = false;
};

// Calls f with a value of the topology in List whose code is code; false when none is.
template<class List, std::size_t I = 0, class F>
bool dispatchTopology(int code, F&& f)
{
  // Ends the search past the last entry. For the cells of TopoD2, eQuad fails on Triangle at I = 0
  // and matches at I = 1, while eTet reaches I = 2 and returns false. The if constexpr is needed
  // because std::tuple_element with that index would not compile.
  if constexpr (I == std::tuple_size<List>::value)
    return false;
  else
  {
    typedef typename std::tuple_element<I, List>::type Topology;
    if (code == LagrangeTopologyCode<Topology>::value)
    {
      f(Topology());
      return true;
    }
    return dispatchTopology<List, I + 1>(code, std::forward<F>(f));
  }
}

template<class TopoDim>
void unknownTopology(const char* kind, int code, int group)
{
  if (LagrangeGridTopologies<TopoDim>::namesGroup)
    VARN_DEVELOPER_EXCEPTION("Unknown %s topology = %d, group = %d", kind, code, group);
  VARN_DEVELOPER_EXCEPTION("Unknown %s topology = %d", kind, code);
}

// Looks up each number in nodeMap and keeps the order: {7, 3} with 7 to 0 and 3 to 4 gives {0, 4}.
// A number absent from the map makes at() throw std::out_of_range, and an empty list gives an
// empty list.
inline std::vector<int> mapDOFs(const std::vector<int>& DOFs, const std::map<int, int>& nodeMap)
{
  std::vector<int> mapped(DOFs.size());
  for (std::size_t k = 0; k < DOFs.size(); k++)
    mapped[k] = nodeMap.at(DOFs[k]);
  return mapped;
}

} // namespace detail

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::buildFrom(XField_Lagrange<PhysDim>& lagrange)
{
  comm_ = lagrange.comm();
  // Comes before any count or group is read, so the sizes and references taken below describe the
  // elements as balance leaves them.
  lagrange.balance();

  const std::vector<LagrangeElementGroup_ptr>& cellGroups = lagrange.cellGroups();
  const int nCellGroup = (int)cellGroups.size();
  const int nBTraceGroup = lagrange.nBoundaryTraceGroups();
  cellIDs_.assign(nCellGroup, std::vector<int>());
  boundaryTraceIDs_.assign(nBTraceGroup, std::vector<int>());

  const int nDOF = lagrange.nDOF();
  // The coordinate array has to be sized before any group is built, because each builder passes
  // DOF_.get() and nDOF_ to its group.
  resizeDOF(nDOF);
  for (int i = 0; i < nDOF; i++)
  {
    DOF_[i] = lagrange.DOF(i).X;
    this->local2nativeDOFmap_[i] = lagrange.DOF(i).index;
  }

  checkElementGroupTypes(cellGroups);

  // Rows are sized by the cell's trace count, 4 per tet for instance, and start at 0. An entry
  // stays 0 if no trace built below is matched to that side of the cell.
  OrientationTable orientations(nCellGroup);
  for (int g = 0; g < nCellGroup; g++)
    orientations[g].assign(cellGroups[g]->nElem(), std::vector<int>(cellGroups[g]->traceNodes().size(), 0));

  std::vector<LagrangeConnectedGroup> interiorGroups, boundaryGroups, ghostGroups;
  lagrange.getConnectedTraceGroups(interiorGroups, boundaryGroups, ghostGroups);
  lagrange.getPeriodicTraces(boundaryGroups);

  const std::map<int, int>& nodeMap = lagrange.global2localDOFmap();
  interiorTraceGroups_.resize(interiorGroups.size());
  for (int j = 0; j < (int)interiorGroups.size(); j++)
    addInteriorGroupType(j, nodeMap, interiorGroups[j], cellGroups, orientations);

  boundaryTraceGroups_.resize(nBTraceGroup);
  // The loop below runs to the count read earlier, which also sized boundaryTraceIDs_, so a
  // shorter list would be read past its end.
  VARN_ASSERT((int)boundaryGroups.size() == nBTraceGroup);
  for (int g = 0; g < nBTraceGroup; g++)
    addBoundaryGroupType(g, nodeMap, boundaryGroups[g], cellGroups, boundaryTraceGroups_, lagrange.periodicMaps(),
                         true, orientations);

  ghostBoundaryTraceGroups_.resize(ghostGroups.size());
  for (int g = 0; g < (int)ghostGroups.size(); g++)
    addBoundaryGroupType(g, nodeMap, ghostGroups[g], cellGroups, ghostBoundaryTraceGroups_, lagrange.periodicMaps(),
                         false, orientations);

  // Each addCellGroup adds its own element count, so the total must restart here: groups of 10 and
  // 6 cells give 16.
  nElem_ = 0;
  cellGroups_.resize(nCellGroup);
  for (int g = 0; g < nCellGroup; g++)
    addCellGroupType(g, nodeMap, cellGroups[g], orientations[g]);

  checkGrid();
}

// The topology is known only at run time, while the basis and group types need it at compile time;
// the lambda bridges the two by calling the addCellGroup instance of the matching entry in Cells.
template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::addCellGroupType(int group, const std::map<int, int>& nodeMap,
                                           const LagrangeElementGroup_ptr& cellGroup,
                                           const std::vector<std::vector<int>>& orientations)
{
  typedef typename detail::LagrangeGridTopologies<TopoDim>::Cells Cells;
  if (!detail::dispatchTopology<Cells>(cellGroup->topo(), [&](auto topology)
      { addCellGroup<decltype(topology)>(group, nodeMap, cellGroup, orientations); }))
    detail::unknownTopology<TopoDim>("cell", cellGroup->topo(), group);
}

// Collects one record per cell in a constructor object, then makes the group from it. The
// orientations of this group must be complete by now, because the signs are read here once.
template<class PhysDim, class TopoDim>
template<class Topology>
void
XField<PhysDim, TopoDim>::addCellGroup(int group, const std::map<int, int>& nodeMap,
                                       const LagrangeElementGroup_ptr& cellGroup,
                                       const std::vector<std::vector<int>>& orientations)
{
  typedef FieldCellGroupType<Topology> CellGroupType;
  typedef typename CellGroupType::FieldAssociativityConstructorType Constructor;
  typedef typename Constructor::BasisType BasisType;

  const BasisType* basis = BasisType::getBasisFunction(cellGroup->order(), BasisFunctionCategory_Lagrange);
  const int nElem = cellGroup->nElem();
  Constructor cells(basis, nElem);
  cellIDs_[group].resize(nElem);

  for (int e = 0; e < nElem; e++)
  {
    const LagrangeElement& cell = cellGroup->elements()[e];
    const std::vector<int> DOFs = detail::mapDOFs(cell.DOFs, nodeMap);
    cellIDs_[group][e] = cell.elemID;
    auto& record = cells.setAssociativity(e);
    record.setRank(cell.rank);
    record.setGlobalMapping(DOFs);

    // The loop below reads one orientation per trace, so a shorter row would be read past its end
    // and a longer one cut.
    VARN_ASSERT((int)orientations[e].size() == Topology::NTrace);
    for (int i = 0; i < Topology::NTrace; i++)
    {
      // The traces of an area cell are edges, those of volume and spacetime cells count as faces,
      // and a line cell keeps no sign for its end nodes.
      if constexpr (Topology::TopoDim::D == 2)
        record.setEdgeSign(orientations[e][i], i);
      else if constexpr (Topology::TopoDim::D >= 3)
        record.setFaceSign(orientations[e][i], i);
    }
  }

  // The unique_ptr owns the group until the slot takes it, so an exception from setDOF frees it
  // and leaves the slot as it was.
  auto built = std::make_unique<CellGroupType>(cells);
  built->setDOF(DOF_.get(), nDOF_);
  // The slots hold raw pointers, so the previous group is deleted before it is overwritten;
  // deleting a null slot does nothing.
  delete cellGroups_[group];
  cellGroups_[group] = built.release();
  nElem_ += nElem;
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::addInteriorGroupType(int group, const std::map<int, int>& nodeMap,
                                               const LagrangeConnectedGroup& traces,
                                               const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                                               OrientationTable& orientations)
{
  typedef typename detail::LagrangeGridTopologies<TopoDim>::Traces Traces;
  if (!detail::dispatchTopology<Traces>(traces.topo(), [&](auto topology)
      { addInteriorGroup<decltype(topology)>(group, nodeMap, traces, cellGroups, orientations); }))
    detail::unknownTopology<TopoDim>("trace", traces.topo(), group);
}

// Serves boundary and ghost groups alike: the caller passes the table to fill, group is an index
// into that table, and boundary tells which kind it is.
template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::addBoundaryGroupType(int group, const std::map<int, int>& nodeMap,
                                               const LagrangeConnectedGroup& traces,
                                               const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                                               PointerArray<FieldTraceGroupBase>& boundaryTraceGroups,
                                               const std::vector<PeriodicBCNodeMap>& periodicity, bool boundary,
                                               OrientationTable& orientations)
{
  typedef typename detail::LagrangeGridTopologies<TopoDim>::Traces Traces;
  if (!detail::dispatchTopology<Traces>(traces.topo(), [&](auto topology)
      {
        addBoundaryGroup<decltype(topology)>(group, nodeMap, traces, cellGroups, boundaryTraceGroups, periodicity,
                                             boundary, orientations);
      }))
    detail::unknownTopology<TopoDim>("trace", traces.topo(), group);
}

// Matches each trace to its left and right cell, storing the canonical traces in the group and
// their orientations in the shared table. Both cell groups must exist: at() throws
// std::out_of_range for an index outside cellGroups, including a negative one.
template<class PhysDim, class TopoDim>
template<class TopologyTrace>
void
XField<PhysDim, TopoDim>::addInteriorGroup(int group, const std::map<int, int>& nodeMap,
                                           const LagrangeConnectedGroup& traces,
                                           const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                                           OrientationTable& orientations)
{
  typedef FieldTraceGroupType<TopologyTrace> TraceGroupType;
  typedef typename TraceGroupType::FieldAssociativityConstructorType Constructor;
  typedef typename Constructor::BasisType BasisType;

  const int nElem = traces.nElem();
  Constructor builder(BasisType::getBasisFunction(traces.order(), BasisFunctionCategory_Lagrange), nElem);
  builder.setGroupLeft(traces.groupL);
  builder.setGroupRight(traces.groupR);
  const LagrangeElementGroup& cellsL = *cellGroups.at(traces.groupL);
  const LagrangeElementGroup& cellsR = *cellGroups.at(traces.groupR);

  for (int i = 0; i < nElem; i++)
  {
    const LagrangeElement& trace = traces.elements()[i];
    const std::vector<int> DOFs = detail::mapDOFs(trace.DOFs, nodeMap);
    auto& record = builder.setAssociativity(i);
    record.setRank(trace.rank);
    record.setGlobalMapping(DOFs);
    // Trace and cell nodes both come from mappedElementDOFs, so the matching compares like
    // numbers; the local numbers in DOFs are for the stored record only.
    const std::vector<int> vertices = traces.mappedElementDOFs(i);

    const int elemL = traces.elemL[i], elemR = traces.elemR[i];
    builder.setElementLeft(elemL, i);
    const CanonicalTraceToCell canonicalL =
      CellToTrace<TopologyTrace, TopoDim>::getCanonicalTrace(cellsL.topo(), vertices, cellsL.mappedElementDOFs(elemL));
    builder.setCanonicalTraceLeft(canonicalL, i);
    builder.setElementRight(elemR, i);
    const CanonicalTraceToCell canonicalR =
      CellToTrace<TopologyTrace, TopoDim>::getCanonicalTrace(cellsR.topo(), vertices, cellsR.mappedElementDOFs(elemR));
    builder.setCanonicalTraceRight(canonicalR, i);

    // Each trace writes one entry per side. If it is trace 2 of left element 5 with orientation
    // -1, then entry [groupL][5][2] becomes -1, and addCellGroup later passes it on as the sign of
    // edge or face 2 of that cell.
    orientations[traces.groupL][elemL][canonicalL.trace] = canonicalL.orientation;
    orientations[traces.groupR][elemR][canonicalR.trace] = canonicalR.orientation;
  }

  auto built = std::make_unique<TraceGroupType>(builder);
  built->setDOF(DOF_.get(), nDOF_);
  delete interiorTraceGroups_[group];
  interiorTraceGroups_[group] = built.release();
}

// Treats the left cell as addInteriorGroup does, but the right cell is optional and gets its data
// only on a boundary whose traces name a right group.
template<class PhysDim, class TopoDim>
template<class TopologyTrace>
void
XField<PhysDim, TopoDim>::addBoundaryGroup(int group_id, const std::map<int, int>& nodeMap,
                                           const LagrangeConnectedGroup& traces,
                                           const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                                           PointerArray<FieldTraceGroupBase>& boundaryTraceGroups,
                                           const std::vector<PeriodicBCNodeMap>& periodicity, bool boundary,
                                           OrientationTable& orientations)
{
  typedef FieldTraceGroupType<TopologyTrace> TraceGroupType;
  typedef typename TraceGroupType::FieldAssociativityConstructorType Constructor;
  typedef typename Constructor::BasisType BasisType;

  const int nElem = traces.nElem();
  Constructor builder(BasisType::getBasisFunction(traces.order(), BasisFunctionCategory_Lagrange), nElem);
  // Ghost groups are numbered from 0 again, so without this test ghost group 0 would overwrite the
  // IDs of boundary group 0.
  if (boundary)
    boundaryTraceIDs_[group_id].assign(nElem, -1);
  builder.setGroupLeft(traces.groupL);
  // A negative groupR means there is no right group; 0 is a valid cell group, hence the >= 0.
  const bool right = traces.groupR >= 0;
  if (right)
    builder.setGroupRight(traces.groupR);

  for (int i = 0; i < nElem; i++)
  {
    const LagrangeElement& trace = traces.elements()[i];
    const std::vector<int> DOFs = detail::mapDOFs(trace.DOFs, nodeMap);
    if (boundary)
      boundaryTraceIDs_[group_id][i] = trace.elemID;
    auto& record = builder.setAssociativity(i);
    record.setRank(trace.rank);
    record.setGlobalMapping(DOFs);
    std::vector<int> vertices = traces.mappedElementDOFs(i);

    const int elemL = traces.elemL[i];
    const LagrangeElementGroup& cellsL = *cellGroups.at(traces.groupL);
    builder.setElementLeft(elemL, i);
    const CanonicalTraceToCell canonicalL =
      CellToTrace<TopologyTrace, TopoDim>::getCanonicalTrace(cellsL.topo(), vertices, cellsL.mappedElementDOFs(elemL));
    builder.setCanonicalTraceLeft(canonicalL, i);
    orientations[traces.groupL][elemL][canonicalL.trace] = canonicalL.orientation;

    // Traces with a left cell only end here, and so do all ghost traces, even if their group names
    // a right one.
    if (!(right && boundary))
      continue;
    // A periodic boundary: the right cell lies across the periodic pairing, so its
    // canonical trace is found from the images of the trace vertices.
    const int elemR = traces.elemR[i];
    const LagrangeElementGroup& cellsR = *cellGroups.at(traces.groupR);
    builder.setElementRight(elemR, i);
    const std::vector<int> verticesR = cellsR.mappedElementDOFs(elemR);
    for (const PeriodicBCNodeMap& periodic : periodicity)
    {
      if (periodic.bndGroupL != group_id)
        continue;
      // Replaces the vertices in place but keeps their order, so {3, 8} with 3 to 20 and 8 to 25
      // becomes {20, 25}. This has to follow the left match, which needs the vertices unchanged. A
      // vertex without an image makes at() throw std::out_of_range.
      for (int& v : vertices)
        v = periodic.mapL2R.at(v);
      const CanonicalTraceToCell canonicalR =
        CellToTrace<TopologyTrace, TopoDim>::getCanonicalTrace(cellsR.topo(), vertices, verticesR);
      builder.setCanonicalTraceRight(canonicalR, i);
      orientations[traces.groupR][elemR][canonicalR.trace] = canonicalR.orientation;
    }
  }

  // Checked before the delete and the store below, which both index the caller's table.
  VARN_ASSERT(group_id < boundaryTraceGroups.size());
  auto built = std::make_unique<TraceGroupType>(builder);
  built->setDOF(DOF_.get(), nDOF_);
  delete boundaryTraceGroups[group_id];
  boundaryTraceGroups[group_id] = built.release();
}

} // namespace VARN

#endif // VARN_FIELD_XFIELD_BUILDFROM_IMPL_H
