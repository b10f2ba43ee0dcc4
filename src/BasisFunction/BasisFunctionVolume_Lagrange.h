// What a volume class knows of reference nodes: the Lagrange classes of both topologies
// answer coordinates() from the node queries of their topology, the other families know
// no nodes. And the conversion of node lists to points, for the node queries.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H

#include <type_traits>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class Topology, class Category, int Order>
struct BasisFunctionVolumeNodes {};

template<class Topology, int Order>
struct BasisFunctionVolumeNodes<Topology, Lagrange, Order>
{
  // Replaces the contents of s, t and u with the reference nodes, in function order.
  void coordinates(std::vector<Real>& s, std::vector<Real>& t, std::vector<Real>& u) const
  {
    if constexpr (std::is_same<Topology, Tet>::value)
      getLagrangeNodes_Tet(Order, s, t, u);
    else
      getLagrangeNodes_Hex(Order, s, t, u);
  }
};

// Replaces the contents of nodes with the points (s[i], t[i], u[i]).
inline void lagrangeNodePoints(const std::vector<double>& s, const std::vector<double>& t,
                               const std::vector<double>& u, std::vector<DLA::VectorS<3, Real>>& nodes)
{
  nodes.resize(s.size());
  for (std::size_t i = 0; i < s.size(); i++)
  {
    nodes[i][0] = s[i];
    nodes[i][1] = t[i];
    nodes[i][2] = u[i];
  }
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H
