// What an area class knows of reference nodes: the Lagrange classes of both topologies
// answer coordinates() from the node queries of their topology, the other families know
// no nodes. And the conversion of node lists to points, for the node queries.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H

#include <type_traits>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionCategory.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class Topology, class Category, int Order>
struct BasisFunctionAreaNodes {};

template<class Topology, int Order>
struct BasisFunctionAreaNodes<Topology, Lagrange, Order>
{
  // Replaces the contents of s and t with the node coordinates, in function order.
  void coordinates(std::vector<Real>& s, std::vector<Real>& t) const
  {
    if constexpr (std::is_same<Topology, Triangle>::value)
      getLagrangeNodes_Triangle(Order, s, t);
    else
      getLagrangeNodes_Quad(Order, s, t);
  }
};

// Replaces the contents of nodes with the points (s[k], t[k]).
inline void lagrangeNodePoints(const std::vector<double>& s, const std::vector<double>& t,
                               std::vector<DLA::VectorS<2, Real>>& nodes)
{
  nodes.resize(s.size());
  for (std::size_t k = 0; k < s.size(); k++)
  {
    nodes[k][0] = s[k];
    nodes[k][1] = t[k];
  }
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H
