// The reference nodes of the line Lagrange classes, orders 1 to 5: node 0 at s = 0, node 1
// at s = 1, then k/P for k = 1 to P-1. Function i is 1 at node i and 0 at the other nodes,
// so this node order is the degree-of-freedom order of Lagrange lines. The node queries,
// and the coordinates() member they give the Lagrange classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"

namespace VARN
{

// Replace the content of s (or of the points) with the nodes of that order, 1 to 5;
// any other order raises DeveloperException and leaves the argument as it was.
void getLagrangeNodes_Line(int order, std::vector<double>& s);
void getLagrangeNodes_Line(int order, std::vector<DLA::VectorS<1, Real>>& s);

// What a line class knows of reference nodes: nothing, but for the Lagrange classes.
template<class Category, int Order>
struct BasisFunctionLineNodes {};

template<int Order>
struct BasisFunctionLineNodes<Lagrange, Order>
{
  // Replaces the content of s with the reference nodes, in function order.
  void coordinates(std::vector<Real>& s) const { getLagrangeNodes_Line(Order, s); }
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H
