// The reference nodes of the hexahedron Lagrange classes, orders 1 to 4, and their
// queries: the eight vertices; the P-1 interior nodes of each edge 0 to 11, running 0->3,
// 3->2, 2->1, 1->0, 1->5, 5->4, 4->0, 2->6, 6->5, 4->7, 3->7, 7->6; the interior nodes of
// each face 0 to 5, placed through the corners (0,3,2,1), (0,1,5,4), (1,2,6,5), (3,7,6,2),
// (0,4,7,3), (4,5,6,7) as the quadrilateral places its own; then the cell nodes. Function
// n is the product of line Lagrange functions of the node's line indices, 1 at node n and
// 0 at the other nodes, so this node order is the degree-of-freedom order of Lagrange
// hexahedra.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_LAGRANGE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"

namespace VARN
{

// Replace the contents of s, t and u (or of the points) with the nodes of that order,
// 1 to 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Hex(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u);
void getLagrangeNodes_Hex(int order, std::vector<DLA::VectorS<3, Real>>& nodes);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_LAGRANGE_H
