// Trace matching of the grid builder: the traces of the cells are matched by their vertex
// nodes into interior connected groups (one per trace topology, order, left and right
// cell group), the boundary and ghost trace elements are connected to the cell traces
// they cover, and periodic pairs of boundary groups are merged into groups with a cell on
// both sides. Included by the instantiation unit only.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_TRACE_IMPL_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_TRACE_IMPL_H

#include <algorithm>
#include <array>
#include <iostream>
#include <sstream>

#include "Field/Partition/XField_Lagrange.h"
#include "tools/stringify.h"

namespace VARN
{
namespace XField_Lagrange_detail
{

// The table of unmatched cell traces: one set per cell group.
typedef std::vector<std::set<UniqueTrace>> TraceTable;

// The first set, in index order, that holds the trace.
inline bool findTrace(TraceTable& table, const UniqueTrace& trace, int& set, std::set<UniqueTrace>::iterator& it)
{
  for (set = 0; set < (int)table.size(); set++)
  {
    it = table[set].find(trace);
    if (it != table[set].end())
      return true;
  }
  return false;
}

// (topo, order, groupL, groupR): the traces of one connected group share it.
typedef std::array<int, 4> GroupTuple;

inline GroupTuple groupTuple(const ConnectedTrace& trace)
{
  return GroupTuple{{trace.topo, trace.order, trace.groupL, trace.groupR}};
}

// The distinct tuples of the traces, in order of first appearance.
inline std::vector<GroupTuple> groupTuples(const std::vector<ConnectedTrace>& traces)
{
  std::vector<GroupTuple> tuples;
  for (const ConnectedTrace& trace : traces)
  {
    const GroupTuple tuple = groupTuple(trace);
    if (std::find(tuples.begin(), tuples.end(), tuple) == tuples.end())
      tuples.push_back(tuple);
  }
  return tuples;
}

// One side of a matched trace: cell group, cell position, canonical trace.
struct TraceSide
{
  int group, elem, trace;
};

} // namespace XField_Lagrange_detail

template<class PhysDim>
void XField_Lagrange<PhysDim>::getConnectedTraceGroups(std::vector<LagrangeConnectedGroup>& interiorGroups,
                                                       std::vector<LagrangeConnectedGroup>& boundaryGroups,
                                                       std::vector<LagrangeConnectedGroup>& ghostBoundaryGroups) const
{
  using namespace XField_Lagrange_detail;
  if (cellGroups_.empty())
    return;
  interiorGroups.clear();
  boundaryGroups.clear();
  ghostBoundaryGroups.clear();

  TraceTable uniqueTraces(cellGroups_.size());
  std::vector<ConnectedTrace> traces;
  for (int a = 0; a < (int)cellGroups_.size(); a++)
    for (int b = 0; b < cellGroups_[a]->nElem(); b++)
    {
      const std::vector<UniqueTrace> elemTraces = cellGroups_[a]->elementTraces(b);
      for (int itrace = 0; itrace < (int)elemTraces.size(); itrace++)
      {
        int j;
        std::set<UniqueTrace>::iterator it;
        if (!findTrace(uniqueTraces, elemTraces[itrace], j, it))
        {
          uniqueTraces[a].insert(elemTraces[itrace]);
          continue;
        }
        VARN_ASSERT(*it == elemTraces[itrace]);

        // The lower cell group, or the lower order, is on the left.
        TraceSide left{a, b, itrace}, right{j, it->elem, it->canonicalTrace};
        if (j < a || cellGroups_[j]->order() < cellGroups_[a]->order())
          std::swap(left, right);
        const LagrangeElementGroup& cellsL = *cellGroups_[left.group];
        traces.push_back(ConnectedTrace{cellsL.elements()[left.elem].rank, -1, (int)elemTraces[itrace].topo,
                                        cellsL.traceDOFs(left.elem, left.trace), cellsL.order(),
                                        left.group, left.elem, left.trace, right.group, right.elem, right.trace});
        uniqueTraces[j].erase(it);
      }
    }

  const std::vector<GroupTuple> tuples = groupTuples(traces);
  for (const GroupTuple& tuple : tuples)
    interiorGroups.emplace_back((TopologyTypes)tuple[0], tuple[1], tuple[2], tuple[3]);
  for (const ConnectedTrace& trace : traces)
  {
    int ipair = -1;
    for (int i = 0; i < (int)tuples.size() && ipair < 0; i++)
      if (tuples[i] == groupTuple(trace))
        ipair = i;
    VARN_ASSERT(ipair >= 0);
    interiorGroups[ipair].addElement(trace);
  }

  connectBoundaryGroups(bndGroups_, uniqueTraces, boundaryGroups, true);
  connectBoundaryGroups(ghostGroups_, uniqueTraces, ghostBoundaryGroups, false);

  // Every cell trace must have found a neighbour or a boundary element.
  for (int jgroup = 0; jgroup < (int)uniqueTraces.size(); jgroup++)
  {
    for (const UniqueTrace& trace : uniqueTraces[jgroup])
      std::cout << comm_->rank() << " trace " << trace << std::endl;
    VARN_ASSERT(uniqueTraces[jgroup].empty());
  }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::connectBoundaryGroups(const std::vector<LagrangeElementGroup_ptr>& bndGroups,
                                                     std::vector<std::set<UniqueTrace>>& uniqueTraces,
                                                     std::vector<LagrangeConnectedGroup>& connectedGroups,
                                                     bool /*boundary*/) const
{
  using namespace XField_Lagrange_detail;
  // The table's sets are those of this builder's cell groups.
  VARN_ASSERT(uniqueTraces.size() == cellGroups_.size());

  for (int g = 0; g < (int)bndGroups.size(); g++)
  {
    VARN_ASSERT_MSG(bndGroups[g] != nullptr, "trace group %d has not been made", g);
    const LagrangeElementGroup& group = *bndGroups[g];
    if (group.nElem() == 0)
    {
      connectedGroups.emplace_back(group.topo());
      continue;
    }

    std::vector<ConnectedTrace> traces;
    for (int e = 0; e < group.nElem(); e++)
    {
      const LagrangeElement& element = group.elements()[e];
      int j;
      std::set<UniqueTrace>::iterator it;
      if (!findTrace(uniqueTraces, group.uniqueElement(e), j, it))
      {
        std::ostringstream text;
        text << "boundary trace should have been found..." << std::endl << " nodes = " << element.DOFs << std::endl;
        VARN_DEVELOPER_EXCEPTION(text.str());
      }
      const LagrangeElementGroup& cells = *cellGroups_[j];
      traces.push_back(ConnectedTrace{element.rank, element.elemID, (int)it->topo,
                                      cells.traceDOFs(it->elem, it->canonicalTrace), cells.order(),
                                      j, it->elem, it->canonicalTrace, -1, -1, -1});
      uniqueTraces[j].erase(it);
    }

    const std::vector<GroupTuple> tuples = groupTuples(traces);
    if (tuples.size() > 1)
    {
      std::ostringstream text;
      text << "boundary trace group should not have been split into multiple groups" << std::endl
           << "Boundary trace " << std::endl;
      for (const LagrangeElement& element : group.elements())
        text << "nodes " << element.DOFs << "ID " << element.elemID << std::endl;
      VARN_DEVELOPER_EXCEPTION(text.str());
    }

    connectedGroups.emplace_back((TopologyTypes)tuples[0][0], tuples[0][1], tuples[0][2], tuples[0][3]);
    for (const ConnectedTrace& trace : traces)
      connectedGroups.back().addElement(trace);
  }
}

// ---- Periodic boundaries ------------------------------------------------------------
template<class PhysDim>
void XField_Lagrange<PhysDim>::getPeriodicElemMap(const std::vector<LagrangeConnectedGroup>& boundaryGroups,
                                                  std::vector<PeriodicBCNodeMap>& periodicElemMaps) const
{
  periodicElemMaps.clear();
  periodicElemMaps.resize(periodicMaps_.size());

  const int nGroup = (int)boundaryGroups.size();
  for (int i = 0; i < (int)periodicMaps_.size(); i++)
  {
    const PeriodicBCNodeMap& period = periodicMaps_[i];
    VARN_ASSERT_MSG(period.bndGroupL >= 0 && period.bndGroupL < nGroup,
                    "periodic pair %d: left group %d is not one of the %d boundary groups", i, period.bndGroupL, nGroup);
    VARN_ASSERT_MSG(period.bndGroupR >= 0 && period.bndGroupR < nGroup,
                    "periodic pair %d: right group %d is not one of the %d boundary groups", i, period.bndGroupR, nGroup);
    PeriodicBCNodeMap& elemMap = periodicElemMaps[i];
    elemMap.bndGroupL = period.bndGroupL;
    elemMap.bndGroupR = period.bndGroupR;

    const LagrangeConnectedGroup& groupL = boundaryGroups[period.bndGroupL];
    const LagrangeConnectedGroup& groupR = boundaryGroups[period.bndGroupR];
    for (int j = 0; j < groupL.nElem(); j++)
    {
      const UniqueTrace uniqueTraceL = groupL.uniqueElement(j);
      std::vector<int> mapped;
      for (int node : uniqueTraceL.sortedNodes_)
        mapped.push_back(period.mapL2R.at(node));
      const UniqueTrace uniqueTraceRmapped(uniqueTraceL.topo, -1, -1, mapped);

      bool traceFound = false;
      for (int k = 0; k < groupR.nElem() && !traceFound; k++)
        if (groupR.uniqueElement(k) == uniqueTraceRmapped)
        {
          elemMap.mapL2R[j] = k;
          traceFound = true;
        }
      if (!traceFound)
      {
        std::ostringstream text;
        text << "periodic trace should have been found..." << std::endl
             << " uniqueTraceL       = " << uniqueTraceL << std::endl
             << " uniqueTraceRmapped = " << uniqueTraceRmapped << std::endl;
        VARN_THROW(AssertionException("traceFound", "%s", text.str().c_str()));
      }
    }
  }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::getPeriodicTraces(std::vector<LagrangeConnectedGroup>& boundaryGroups) const
{
  // The order of the pairs is checked on their group numbers first, before any map is
  // built or any group changes.
  const int nGroup = (int)boundaryGroups.size();
  // A merge empties its right group (unless the group is paired with itself); a later
  // pair naming that group would read traces that are gone. A later pair whose right
  // group holds an earlier merge of two groups would empty that merge.
  std::vector<bool> emptied(nGroup, false);
  std::vector<bool> mergedInto(nGroup, false);
  for (int i = 0; i < (int)periodicMaps_.size(); i++)
  {
    const int L = periodicMaps_[i].bndGroupL, R = periodicMaps_[i].bndGroupR;
    if (L < 0 || L >= nGroup || R < 0 || R >= nGroup)
      continue;  // refused, naming the pair, when the trace maps are built
    VARN_ASSERT_MSG(!emptied[L] && !emptied[R],
                    "periodic pair %d names boundary group %d, whose traces an earlier pair merged into its left group",
                    i, emptied[L] ? L : R);
    VARN_ASSERT_MSG(L == R || !mergedInto[R],
                    "periodic pair %d would empty boundary group %d, which holds the traces an earlier pair merged",
                    i, R);
    if (L != R)
    {
      emptied[R] = true;
      mergedInto[L] = true;
    }
  }

  std::vector<PeriodicBCNodeMap> elemMaps;
  getPeriodicElemMap(boundaryGroups, elemMaps);

  for (const PeriodicBCNodeMap& elemMap : elemMaps)
  {
    LagrangeConnectedGroup& groupL = boundaryGroups[elemMap.bndGroupL];
    LagrangeConnectedGroup& groupR = boundaryGroups[elemMap.bndGroupR];

    std::vector<ConnectedTrace> merged;
    for (const std::pair<const int, int>& pair : elemMap.mapL2R)
    {
      const int j = pair.first, k = pair.second;
      const LagrangeElement& element = groupL.elements()[j];
      merged.push_back(ConnectedTrace{element.rank, element.elemID, (int)groupL.topo(), element.DOFs, groupL.order(),
                                      groupL.groupL, groupL.elemL[j], groupL.traceL[j],
                                      groupR.groupL, groupR.elemL[k], groupR.traceL[k]});
    }

    groupR.clearTraces();
    groupL.clearTraces();
    groupL.groupR = merged.empty() ? -1 : merged[0].groupR;
    for (const ConnectedTrace& trace : merged)
      groupL.addElement(trace);
  }
}

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_TRACE_IMPL_H
