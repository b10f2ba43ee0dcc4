// The reference nodes of the tetrahedron Lagrange classes, orders 1 to 4, and their
// queries: the four vertices; the P-1 interior nodes of each edge 0 to 5, running 2->3,
// 3->1, 1->2, 2->0, 0->3, 0->1; the interior nodes of each face 0 to 3, placed through
// the corners (1,2,3), (0,3,2), (0,1,3), (0,2,1) as the triangle places its own; then the
// cell node. Function i is 1 at node i and 0 at the other nodes, so this node order is the
// degree-of-freedom order of Lagrange tetrahedra.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"

namespace VARN
{

// Replace the contents of s, t and u (or of the points) with the nodes of that order,
// 1 to 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Tet(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u);
void getLagrangeNodes_Tet(int order, std::vector<DLA::VectorS<3, Real>>& nodes);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H
