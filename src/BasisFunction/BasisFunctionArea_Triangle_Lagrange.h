// The reference nodes of the triangle Lagrange classes, orders 1 to 5, and their queries:
// the three vertices, then the edge nodes edge by edge (edge 0 from vertex 1 to vertex 2,
// edge 1 from vertex 2 to vertex 0, edge 2 from vertex 0 to vertex 1), then the interior
// nodes (i/P, j/P) by j and then i ascending. Function k is 1 at node k and 0 at the
// others, so this node order is the degree-of-freedom order of Lagrange triangles.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"

namespace VARN
{

// Replace the contents of s and t (or of the points) with the nodes of that order, 1 to
// 5; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Triangle(int order, std::vector<double>& s, std::vector<double>& t);
void getLagrangeNodes_Triangle(int order, std::vector<DLA::VectorS<2, Real>>& nodes);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H
