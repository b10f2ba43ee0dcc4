// Matched traces of the grid builder: ConnectedTrace, one trace with the cells on its
// left and right, and LagrangeConnectedGroup, the traces that share one topology, order,
// left cell group and right cell group.
//
// Contract: both are plain values that own their vectors. In a connected group,
// elements() and the four per-trace vectors always have the same length; entry k of each
// describes trace k. A boundary trace has right group, cell and canonical trace -1. No
// operation here fails.
#ifndef VARN_FIELD_PARTITION_LAGRANGECONNECTEDGROUP_H
#define VARN_FIELD_PARTITION_LAGRANGECONNECTEDGROUP_H

#include <ostream>
#include <vector>

#include "Field/Partition/LagrangeElementGroup.h"

namespace VARN
{

struct ConnectedTrace
{
  int rank;                   // of the left cell (interior) or of the boundary element
  int elemID;                 // of the boundary element; -1 for an interior trace
  int topo;                   // topology code of the trace
  std::vector<int> traceDOFs; // the trace's DOFs as the left cell sees them
  int order;                  // of the left cell group
  int groupL, elemL, traceL;
  int groupR, elemR, traceR;
};

// "topo T order P elem L R group L R trace L R traceDOFs d0, d1, ..." without line end.
std::ostream& operator<<(std::ostream& os, const ConnectedTrace& trace);

class LagrangeConnectedGroup : public LagrangeElementGroup
{
public:
  // The traces of one group tuple: trace topology, order, left and right cell group.
  LagrangeConnectedGroup(const TopologyTypes& topo, int order, int groupL, int groupR);
  // A boundary-trace group without elements: order 1, left group 0, right group -1.
  explicit LagrangeConnectedGroup(const TopologyTypes& topo);

  // Appends the trace: its rank, element ID and DOFs (no checks), and its cells.
  void addElement(const ConnectedTrace& trace);
  // Removes every trace; topology, order and the two group numbers stay.
  void clearTraces();

  std::vector<int> elemL;
  std::vector<int> traceL;
  std::vector<int> elemR;
  std::vector<int> traceR;
  int groupL;
  int groupR;
};

} // namespace VARN

#endif // VARN_FIELD_PARTITION_LAGRANGECONNECTEDGROUP_H
