// The reference nodes of the quadrilateral Lagrange classes, orders 1 to 4 (tensor
// products of the line Lagrange bases of the same order), and their queries: the four
// vertices, then the edge nodes edge by edge (edge e from vertex e to vertex e+1), then
// the interior nodes, which are the nodes of order P - 2 laid on the inner square
// [1/P, 1 - 1/P]^2. Function k is 1 at node k and 0 at the others, so this node order is
// the degree-of-freedom order of Lagrange quadrilaterals.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"

namespace VARN
{

// Replace the contents of s and t (or of the points) with the nodes of that order, 1 to
// 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Quad(int order, std::vector<double>& s, std::vector<double>& t);
void getLagrangeNodes_Quad(int order, std::vector<DLA::VectorS<2, Real>>& nodes);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H
