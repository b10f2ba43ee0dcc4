// Reference-element centroids (built at load, in topology order) and the code lookups.
#include "Topology/ElementTopology.h"

#include "tools/VARNException.h"

namespace VARN
{

namespace
{
// Supplies the constant centroids of the reference elements and answers dimension and vertex-count
// queries for run-time codes. Both queries pass through lookup, which checks the code's range
// before using it as a table index, so an unknown code raises an exception instead of reading
// outside the table.
template <int D>
DLA::VectorS<D, double> centroid(const std::initializer_list<double>& entries)
{
  DLA::VectorS<D, double> c;
  c = entries;
  return c;
}

struct TopologyEntry
{
  int dim;
  int nNode;
};

// Rows are {dimension, vertex count}, indexed directly by the code, so their order must follow the
// enum: eHex = 5 selects {3, 8}.
const TopologyEntry topologyTable[] = {
  {0, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 4}, {3, 8}, {4, 5},
};

const TopologyEntry& lookup(const TopologyTypes& topo)
{
  if (topo < eNode || topo > ePentatope)
    VARN_DEVELOPER_EXCEPTION("Unknown topology: %d", static_cast<int>(topo));
  return topologyTable[topo];
}
} // namespace

const DLA::VectorS<1, double> Node::refCentroid = centroid<1>({0.0});
const DLA::VectorS<1, double> Line::refCentroid = centroid<1>({1.0 / 2.0});
const DLA::VectorS<2, double> Triangle::refCentroid = centroid<2>({1.0 / 3.0, 1.0 / 3.0});
const DLA::VectorS<2, double> Quad::refCentroid = centroid<2>({1.0 / 2.0, 1.0 / 2.0});
const DLA::VectorS<3, double> Tet::refCentroid = centroid<3>({1.0 / 4.0, 1.0 / 4.0, 1.0 / 4.0});
const DLA::VectorS<3, double> Hex::refCentroid = centroid<3>({1.0 / 2.0, 1.0 / 2.0, 1.0 / 2.0});
const DLA::VectorS<4, double> Pentatope::refCentroid = centroid<4>({1.0 / 5.0, 1.0 / 5.0, 1.0 / 5.0, 1.0 / 5.0});

int topoDim(const TopologyTypes& topo) { return lookup(topo).dim; }

int topoNNode(const TopologyTypes& topo) { return lookup(topo).nNode; }

} // namespace VARN
