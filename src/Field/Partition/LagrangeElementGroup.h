// Lagrange element groups of the grid builder: the elements of one topology and order as
// lists of DOF numbers, the canonical traces of that topology, and UniqueTrace, the
// identity of a trace (or of a whole element) by its topology and sorted vertex DOFs.
//
// Contract: a group owns its elements and their DOF lists; it is a plain value (copied
// and moved member-wise) and is shared between the builder and the trace matching through
// LagrangeElementGroup_ptr. Nothing is locked: a group is used by one thread at a time.
// Failed checks raise AssertionException, unsupported topologies and orders
// DeveloperException, with the texts given at each operation; a failing operation leaves
// the group as it was.
#ifndef VARN_FIELD_PARTITION_LAGRANGEELEMENTGROUP_H
#define VARN_FIELD_PARTITION_LAGRANGEELEMENTGROUP_H

#include <memory>
#include <ostream>
#include <vector>

#include "Topology/ElementTopology.h"

namespace VARN
{

// The identity of a trace: topology code and ascending vertex DOF numbers. Only those two
// take part in comparisons; elem and canonicalTrace say where the entry came from
// (canonicalTrace -1 for a whole element).
struct UniqueTrace
{
  UniqueTrace(const TopologyTypes& topo, int elem, int canonicalTrace, const std::vector<int>& nodes);

  // By topology code, then the node lists lexicographically.
  bool operator<(const UniqueTrace& other) const;
  bool operator==(const UniqueTrace& other) const;

  TopologyTypes topo;
  int elem;
  int canonicalTrace;
  std::vector<int> sortedNodes_;
};

// "topo T elem E canonicalTrace C sortedNodes_ n0, n1, ..." without line end.
std::ostream& operator<<(std::ostream& os, const UniqueTrace& trace);

// One element: its owner rank, its global number and its DOFs in local Lagrange order.
struct LagrangeElement
{
  int rank;
  int elemID;
  std::vector<int> DOFs;
};

class LagrangeElementGroup
{
public:
  // Unknown codes raise DeveloperException "Unknown topology: %d".
  LagrangeElementGroup(const TopologyTypes& topo, int order);

  // The canonical vectors of the topology and the basis size of the order.
  void setCanonicalVectors();
  // Changes the order (and so the basis size); the elements are not touched.
  void setOrder(int order);

  // Appends an element; elem must not be negative and elemDOFs must hold nBasis() DOFs.
  void addElement(int rank, int elem, const std::vector<int>& elemDOFs);
  // Empties the element list, keeping topology and order.
  void clearElements() { elements_.clear(); }

  // The DOFs of canonical trace `trace` of element `elem`, in the trace's canonical order.
  // Node groups raise DeveloperException "unknown element toplogical type = %d".
  std::vector<int> traceDOFs(int elem, int trace) const;
  // The element's vertex DOFs in vertex order.
  std::vector<int> mappedElementDOFs(int elem) const;
  // False, with one line on os per element, when some element has no DOFs.
  bool checkDOFMaps(int group, std::ostream& os) const;
  // One entry per canonical trace, in trace order.
  std::vector<UniqueTrace> elementTraces(int elem) const;
  // The whole element (canonical trace -1).
  UniqueTrace uniqueElement(int elem) const;

  TopologyTypes topo() const { return topo_; }
  int topoDim() const { return topoDim_; }
  int order() const { return order_; }
  int nBasis() const { return nBasis_; }
  int nElem() const { return (int)elements_.size(); }
  const std::vector<LagrangeElement>& elements() const { return elements_; }
  const std::vector<std::vector<int>>& traceNodes() const { return traceNodes_; }
  const std::vector<int>& vertexIndex() const { return vertexIndex_; }
  const std::vector<TopologyTypes>& traceTopos() const { return traceTopos_; }

protected:
  TopologyTypes topo_;
  std::vector<LagrangeElement> elements_;
  std::vector<std::vector<int>> traceNodes_;
  std::vector<int> vertexIndex_;
  std::vector<TopologyTypes> traceTopos_;
  int topoDim_;
  int order_;
  int nBasis_;
};

typedef std::shared_ptr<LagrangeElementGroup> LagrangeElementGroup_ptr;

// Checks the cell groups a grid is built from: every element has DOFs and every group has
// the dimension of the first (DeveloperException with the report lines otherwise); outside
// dimension 2, where triangles and quadrilaterals mix, every group also has the topology of
// the first (one line per other group on standard output, then AssertionException
// "allgood"). An empty list passes.
void checkElementGroupTypes(const std::vector<LagrangeElementGroup_ptr>& groups);

} // namespace VARN

#endif // VARN_FIELD_PARTITION_LAGRANGEELEMENTGROUP_H
