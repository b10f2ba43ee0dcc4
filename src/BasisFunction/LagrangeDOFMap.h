// LagrangeDOFMap: which element-local DOFs of a Lagrange element lie on each canonical
// trace of the element, and in which order.
//
// Contract: getCanonicalTraceMap is static, keeps no state and may be called from any
// thread. The result lists the trace's vertices in the canonical order of the trace,
// then the interior DOFs of the trace's edges (each edge running in the trace's own
// direction), then the interior DOFs of the trace's face in ascending order. The element
// DOFs are numbered as the Lagrange bases number their nodes: vertices, then the interior
// nodes of each edge, of each face, of the cell. The trace index is checked first
// (AssertionException, or DeveloperException "Unknown node = %d" for lines), then the
// order (DeveloperException); nothing is returned on failure. Lines accept any order,
// triangles and quadrilaterals any order from 1, tetrahedra and hexahedra orders 1 to 4,
// pentatopes orders 1 and 2.
#ifndef VARN_BASISFUNCTION_LAGRANGEDOFMAP_H
#define VARN_BASISFUNCTION_LAGRANGEDOFMAP_H

#include <vector>

#include "Topology/ElementTopology.h"

namespace VARN
{

template<class Topology>
struct LagrangeDOFMap
{
  static std::vector<int> getCanonicalTraceMap(int order, int trace);
};

template<> std::vector<int> LagrangeDOFMap<Line>::getCanonicalTraceMap(int order, int inode);
template<> std::vector<int> LagrangeDOFMap<Triangle>::getCanonicalTraceMap(int order, int iedge);
template<> std::vector<int> LagrangeDOFMap<Quad>::getCanonicalTraceMap(int order, int iedge);
template<> std::vector<int> LagrangeDOFMap<Tet>::getCanonicalTraceMap(int order, int iface);
template<> std::vector<int> LagrangeDOFMap<Hex>::getCanonicalTraceMap(int order, int iface);
template<> std::vector<int> LagrangeDOFMap<Pentatope>::getCanonicalTraceMap(int order, int iface);

} // namespace VARN

#endif // VARN_BASISFUNCTION_LAGRANGEDOFMAP_H
