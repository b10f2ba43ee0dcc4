// The Lagrange element group: its canonical vectors per topology, its elements and their
// traces, the trace identities, and the check of a list of cell groups.
#include "Field/Partition/LagrangeElementGroup.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "BasisFunction/LagrangeDOFMap.h"
#include "tools/VARNException.h"
#include "tools/stringify.h"

namespace VARN
{

namespace
{

// The canonical vectors of one topology.
struct CanonicalVectors
{
  // One entry per canonical trace, listing the element's local vertices. For a triangle, trace 0
  // is {1, 2}, the side opposite vertex 0.
  std::vector<std::vector<int>> traceNodes;
  // Position of each vertex in the element's DOF list. Every row counts up from 0, so the vertices
  // come first in that list.
  std::vector<int> vertexIndex;
  // Parallel to traceNodes: entry t is the topology of trace t.
  std::vector<TopologyTypes> traceTopos;
};

// Indexed by topology code.
const CanonicalVectors& canonicalVectors(TopologyTypes topo)
{
  // A row's position is its topology code, so the rows must keep the order of the codes. The table
  // is built once, on the first call.
  static const CanonicalVectors table[] = {
    {{{}}, {0}, {eNode}},
    {{{1}, {0}}, {0, 1}, {eNode, eNode}},
    {{{1, 2}, {2, 0}, {0, 1}}, {0, 1, 2}, {eLine, eLine, eLine}},
    {{{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0, 1, 2, 3}, {eLine, eLine, eLine, eLine}},
    {{{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}}, {0, 1, 2, 3}, {eTriangle, eTriangle, eTriangle, eTriangle}},
    {{{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7}},
     {0, 1, 2, 3, 4, 5, 6, 7}, std::vector<TopologyTypes>(6, eQuad)},
    {{{1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 2, 4}, {0, 1, 3, 2}},
     {0, 1, 2, 3, 4}, std::vector<TopologyTypes>(5, eTet)},
  };
  // The code is used as a plain array index below, so it is checked first.
  if (topo < eNode || topo > ePentatope)
    VARN_DEVELOPER_EXCEPTION("Unknown topology: %d", (int)topo);
  return table[topo];
}

// Number of Lagrange nodes of one element of that topology and order.
int lagrangeBasisCount(TopologyTypes topo, int p)
{
  // The divisions are exact, being taken over products of consecutive integers. At order 2 a
  // triangle has 3*4/2 = 6 nodes and a tetrahedron 3*4*5/6 = 10.
  switch (topo)
  {
  case eNode: return 1;
  case eLine: return p + 1;
  case eTriangle: return (p + 1)*(p + 2)/2;
  case eQuad: return (p + 1)*(p + 1);
  case eTet: return (p + 1)*(p + 2)*(p + 3)/6;
  case eHex: return (p + 1)*(p + 1)*(p + 1);
  case ePentatope: return (p + 1)*(p + 2)*(p + 3)*(p + 4)/24;
  }
  VARN_DEVELOPER_EXCEPTION("Unknown topology: %d", (int)topo);
}

// Entry i of the canonical map is the position in the element's DOF list of the trace's DOF i. At
// higher orders this covers more than the vertices that elementTraces uses.
template<class Topology>
std::vector<int> pickTraceDOFs(const std::vector<int>& DOFs, int order, int trace)
{
  const std::vector<int> map = LagrangeDOFMap<Topology>::getCanonicalTraceMap(order, trace);
  std::vector<int> result(map.size());
  for (std::size_t i = 0; i < map.size(); i++)
    result[i] = DOFs[map[i]];
  return result;
}

} // namespace

// ---------------------------------------------------------------------------
UniqueTrace::UniqueTrace(const TopologyTypes& topo, int elem, int canonicalTrace, const std::vector<int>& nodes)
  : topo(topo), elem(elem), canonicalTrace(canonicalTrace), sortedNodes_(nodes)
{
  // Neighbouring elements can list a shared trace in different vertex orders. Sorting makes {9, 4,
  // 7} and {4, 7, 9} the same identity.
  std::sort(sortedNodes_.begin(), sortedNodes_.end());
}

// Consistent with operator==: two entries are equal exactly when neither is less. The same trace
// seen from two cells therefore falls together in sorted order.
bool UniqueTrace::operator<(const UniqueTrace& other) const
{
  if (topo != other.topo)
    return topo < other.topo;
  return sortedNodes_ < other.sortedNodes_;
}

bool UniqueTrace::operator==(const UniqueTrace& other) const
{
  return topo == other.topo && sortedNodes_ == other.sortedNodes_;
}

std::ostream& operator<<(std::ostream& os, const UniqueTrace& trace)
{
  os << "topo " << trace.topo << " elem " << trace.elem << " canonicalTrace " << trace.canonicalTrace
     << " sortedNodes_ " << trace.sortedNodes_;
  return os;
}

// ---------------------------------------------------------------------------
LagrangeElementGroup::LagrangeElementGroup(const TopologyTypes& topo, int order)
  : topo_(topo), topoDim_(VARN::topoDim(topo)), order_(order), nBasis_(0)
{
  setCanonicalVectors();
}

void LagrangeElementGroup::setCanonicalVectors()
{
  // Both lookups can throw, so they come before the first member is changed.
  const CanonicalVectors& row = canonicalVectors(topo_);
  const int nBasis = lagrangeBasisCount(topo_, order_);
  traceNodes_ = row.traceNodes;
  vertexIndex_ = row.vertexIndex;
  traceTopos_ = row.traceTopos;
  nBasis_ = nBasis;
}

// Elements already stored keep DOF lists of the old length, while traceDOFs picks positions for
// the new order. A group should therefore be empty, or refilled, when its order changes.
void LagrangeElementGroup::setOrder(int order)
{
  order_ = order;
  setCanonicalVectors();
}

void LagrangeElementGroup::addElement(int rank, int elem, const std::vector<int>& elemDOFs)
{
  VARN_ASSERT_MSG(elem >= 0, "elem = %d", elem);
  VARN_ASSERT_MSG((int)elemDOFs.size() == nBasis_, "elemDOFs.size() = %d, nBasis_ = %d",
                  (int)elemDOFs.size(), nBasis_);
  elements_.push_back(LagrangeElement{rank, elem, elemDOFs});
}

std::vector<int> LagrangeElementGroup::traceDOFs(int elem, int trace) const
{
  // Here elem is a position in elements_, from 0 to nElem() - 1, not the global number stored as
  // elemID.
  const std::vector<int>& DOFs = elements_[elem].DOFs;
  switch (topo_)
  {
  case eLine: return pickTraceDOFs<Line>(DOFs, order_, trace);
  case eTriangle: return pickTraceDOFs<Triangle>(DOFs, order_, trace);
  case eQuad: return pickTraceDOFs<Quad>(DOFs, order_, trace);
  case eTet: return pickTraceDOFs<Tet>(DOFs, order_, trace);
  case eHex: return pickTraceDOFs<Hex>(DOFs, order_, trace);
  case ePentatope: return pickTraceDOFs<Pentatope>(DOFs, order_, trace);
  default: VARN_DEVELOPER_EXCEPTION("unknown element toplogical type = %d", (int)topo_);
  }
}

std::vector<int> LagrangeElementGroup::mappedElementDOFs(int elem) const
{
  const std::vector<int>& DOFs = elements_[elem].DOFs;
  // Higher-order DOFs are dropped: a triangle of order 2 holds 6 DOFs but yields 3.
  std::vector<int> vertices(vertexIndex_.size());
  for (std::size_t k = 0; k < vertexIndex_.size(); k++)
    vertices[k] = DOFs[vertexIndex_[k]];
  return vertices;
}

bool LagrangeElementGroup::checkDOFMaps(int group, std::ostream& os) const
{
  bool good = true;
  for (std::size_t i = 0; i < elements_.size(); i++)
    if (elements_[i].DOFs.empty())
    {
      os << "No DOF map set for element " << i << " in cell group " << group << std::endl;
      good = false;
    }
  return good;
}

// For a triangle with vertex DOFs 10, 11, 12, trace 1 has local vertices {2, 0}, so it collects
// {12, 10} and is stored sorted as {10, 12}.
std::vector<UniqueTrace> LagrangeElementGroup::elementTraces(int elem) const
{
  const std::vector<int>& DOFs = elements_[elem].DOFs;
  std::vector<UniqueTrace> traces;
  traces.reserve(traceNodes_.size());
  for (std::size_t t = 0; t < traceNodes_.size(); t++)
  {
    std::vector<int> nodes(traceNodes_[t].size());
    for (std::size_t k = 0; k < nodes.size(); k++)
      nodes[k] = DOFs[traceNodes_[t][k]];
    traces.emplace_back(traceTopos_[t], elem, (int)t, nodes);
  }
  return traces;
}

// Has the same kind of key as a trace, so a line element on DOFs 10 and 12 compares equal to a
// cell's side on those DOFs.
UniqueTrace LagrangeElementGroup::uniqueElement(int elem) const
{
  return UniqueTrace(topo_, elem, -1, mappedElementDOFs(elem));
}

// ---------------------------------------------------------------------------
void checkElementGroupTypes(const std::vector<LagrangeElementGroup_ptr>& groups)
{
  // The first group is the reference for the comparisons below, so there must be one.
  if (groups.empty())
    return;

  const int dim = groups[0]->topoDim();
  std::ostringstream report;
  bool good = true;
  for (std::size_t i = 0; i < groups.size(); i++)
  {
    // After the first problem the DOF lists of later groups are no longer scanned, but their
    // dimensions are still compared, so one report can name several groups.
    if (good)
      good = groups[i]->checkDOFMaps((int)i, report);
    if (groups[i]->topoDim() != dim)
    {
      report << "group " << i << " has topology dimension " << groups[i]->topoDim()
             << " but another group has dimension " << dim << std::endl;
      good = false;
    }
  }
  if (!good)
    VARN_DEVELOPER_EXCEPTION(report.str());

  // Area grids may mix triangles and quadrilaterals.
  if (dim == 2)
    return;

  const TopologyTypes topo = groups[0]->topo();
  bool allgood = true;
  for (std::size_t j = 0; j < groups.size(); j++)
    if (groups[j]->topo() != topo)
    {
      std::printf("group %d has type %d but another group has type %d\n", (int)j, (int)groups[j]->topo(), (int)topo);
      allgood = false;
    }
  // Pushes the lines out before the assertion below can raise.
  std::fflush(stdout);
  VARN_ASSERT(allgood);
}

} // namespace VARN
