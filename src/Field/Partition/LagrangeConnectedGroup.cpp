// The connected trace group: construction, appending and removing traces, and the
// diagnostic form of one matched trace.
#include "Field/Partition/LagrangeConnectedGroup.h"

#include "tools/stringify.h"

namespace VARN
{

// Builds and empties groups of matched traces, and prints one trace for diagnostics. Adding and
// clearing touch the element list and the four cell vectors together, which keeps index k on the
// same trace in all five.
std::ostream& operator<<(std::ostream& os, const ConnectedTrace& trace)
{
  os << "topo " << trace.topo << " order " << trace.order << " elem " << trace.elemL << " " << trace.elemR
     << " group " << trace.groupL << " " << trace.groupR << " trace " << trace.traceL << " " << trace.traceR
     << " traceDOFs " << trace.traceDOFs;
  return os;
}

LagrangeConnectedGroup::LagrangeConnectedGroup(const TopologyTypes& topo, int order, int groupL, int groupR)
  : LagrangeElementGroup(topo, order), groupL(groupL), groupR(groupR)
{
}

LagrangeConnectedGroup::LagrangeConnectedGroup(const TopologyTypes& topo)
  : LagrangeElementGroup(topo, 1), groupL(0), groupR(-1)
{
}

void LagrangeConnectedGroup::addElement(const ConnectedTrace& trace)
{
  // Appends directly instead of through the base class's addElement, whose check would reject the
  // element ID -1 of an interior trace.
  elements_.push_back(LagrangeElement{trace.rank, trace.elemID, trace.traceDOFs});
  elemL.push_back(trace.elemL);
  traceL.push_back(trace.traceL);
  elemR.push_back(trace.elemR);
  traceR.push_back(trace.traceR);
}

void LagrangeConnectedGroup::clearTraces()
{
  elements_.clear();
  elemL.clear();
  traceL.clear();
  elemR.clear();
  traceR.clear();
}

} // namespace VARN
