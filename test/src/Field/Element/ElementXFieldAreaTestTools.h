// What the area-element geometry tests share: Lagrange geometry elements built from a
// map of the reference element (node k placed at map(node k)), the reference area of each
// topology, and a few points of every kind at which the operations are compared.
#ifndef VARN_TEST_FIELD_ELEMENT_ELEMENTXFIELDAREATESTTOOLS_H
#define VARN_TEST_FIELD_ELEMENT_ELEMENTXFIELDAREATESTTOOLS_H

#include <cmath>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "ElementTestCases.h"
#include "Field/Element/ElementXFieldArea.h"

namespace VARNTest
{

using namespace VARN;

typedef DLA::VectorS<2, Real> Vec2;
typedef DLA::VectorS<3, Real> Vec3;

template<class PhysDim, class Topology>
using XElem = ElementXField<PhysDim, TopoD2, Topology>;

template<class Topology> struct AreaFacts;
template<> struct AreaFacts<Triangle>
{
  static constexpr Real area = 0.5;
  static void nodes(int p, std::vector<Vec2>& x) { getLagrangeNodes_Triangle(p, x); }
};
template<> struct AreaFacts<Quad>
{
  static constexpr Real area = 1.0;
  static void nodes(int p, std::vector<Vec2>& x) { getLagrangeNodes_Quad(p, x); }
};

template<class Topology>
const BasisFunctionAreaBase<Topology>* lagrange(int order)
{
  return BasisFunctionAreaBase<Topology>::getBasisFunction(order, BasisFunctionCategory_Lagrange);
}

// The Lagrange element of the order whose node k lies at map(reference node k); a map
// within the basis's polynomial space is reproduced everywhere.
template<class PhysDim, class Topology, class Map>
XElem<PhysDim, Topology> lagrangeElement(int order, Map map)
{
  XElem<PhysDim, Topology> elem(lagrange<Topology>(order));
  std::vector<Vec2> nodes;
  AreaFacts<Topology>::nodes(order, nodes);
  for (int k = 0; k < elem.nDOF(); k++)
    elem.DOF(k) = map(nodes[k]);
  return elem;
}

// Points inside the reference element (both topologies), including a corner.
inline std::vector<Vec2> interiorPoints()
{
  return {Vec2{0.2, 0.3}, Vec2{0.6, 0.1}, Vec2{0.05, 0.9}, Vec2{1.0/3, 1.0/3}, Vec2{0, 0}};
}

// Points of a few cell rules, as the rules hand them out (kind 0).
template<class Topology>
std::vector<QuadraturePoint<TopoD2>> rulePoints()
{
  std::vector<QuadraturePoint<TopoD2>> points;
  for (int i : {0, 2, 5})
    for (const auto& point : cellPoints<ElementCase<Topology>>(i))
      points.push_back(point);
  return points;
}

// Points of a few line rules on every edge, seen with the orientation (kind 0).
template<class Topology>
std::vector<QuadratureCellTracePoint<TopoD2>> edgePoints(int orientation)
{
  std::vector<QuadratureCellTracePoint<TopoD2>> points;
  for (int e = 0; e < Topology::NEdge; e++)
    for (int i : {1, 4})
      for (const auto& point : ElementCase<Topology>::tracePoints(e, orientation, i))
        points.push_back(point);
  return points;
}

template<int M>
Real norm(const DLA::VectorS<M, Real>& v) { return std::sqrt(DLA::dot(v, v)); }

template<int M>
DLA::VectorS<M, Real> scaled(Real c, const DLA::VectorS<M, Real>& v)
{
  DLA::VectorS<M, Real> r;
  for (int d = 0; d < M; d++) r[d] = c*v[d];
  return r;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_ELEMENT_ELEMENTXFIELDAREATESTTOOLS_H
