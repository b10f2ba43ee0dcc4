// What the element tests need to know of each topology: the bases its quadrature cache
// serves, its cell and trace rules, the trace orientations its cache keeps maps for,
// points of the rules as the rules and trace maps hand them out, and the direct basis
// evaluation with given signs.
#ifndef VARN_TEST_FIELD_ELEMENT_ELEMENTTESTCASES_H
#define VARN_TEST_FIELD_ELEMENT_ELEMENTTESTCASES_H

#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/Element/ElementBasis.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

namespace VARNTest
{

using namespace VARN;

// A few points of a rule of n points: all of a small rule, else both ends and three
// between (the largest rules hold thousands).
inline std::vector<int> samplePoints(int n)
{
  if (n <= 6)
  {
    std::vector<int> all(n);
    for (int k = 0; k < n; k++) all[k] = k;
    return all;
  }
  return {0, n/4, n/2, 3*n/4, n - 1};
}

struct Family { int lowest, highest; };

// Shared by the topologies whose traces carry a rule: trace points built by the trace
// rule and placed into the cell by the trace map.
template<class TopologyT, class CellRuleT, class TraceRuleT, class TraceMapT>
struct ElementCaseBase
{
  typedef TopologyT Topology;
  typedef typename Topology::TopoDim TopoDim;
  typedef typename ElementBasisTables<Topology>::BasisBase Basis;
  typedef typename ElementBasisTables<Topology>::SignKey Signs;
  typedef CellRuleT CellRule;
  static const int D = TopoDim::D;

  static int nTraceRules() { return TraceRuleT::nOrderIdx; }

  // The sampled points of trace rule i on trace f seen with the orientation.
  static std::vector<QuadratureCellTracePoint<TopoDim>> tracePoints(int f, int orientation, int i)
  {
    const TraceRuleT rule(TraceRuleT::getOrderFromIndex(i));
    std::vector<QuadratureCellTracePoint<TopoDim>> points;
    for (int n : samplePoints(rule.nQuadrature()))
    {
      QuadratureCellTracePoint<TopoDim> point;
      TraceMapT::eval(CanonicalTraceToCell(f, orientation), rule.quadraturePoint(n), point);
      points.push_back(point);
    }
    return points;
  }
};

template<class Topology> struct ElementCase;

template<>
struct ElementCase<Line>
{
  typedef Line Topology;
  typedef TopoD1 TopoDim;
  typedef BasisFunctionLineBase Basis;
  typedef ElementBasisTables<Line>::SignKey Signs;
  typedef QuadratureLine CellRule;
  static const int D = 1;
  static constexpr Family families[4] = {{0, 7}, {1, 5}, {0, 4}, {1, 1}};
  static constexpr int hierarchical = 7;

  static std::vector<int> reversed() { return {}; }
  static int nTraceRules() { return 1; }
  // The end node of the trace; nodes have orientation 0.
  static std::vector<QuadratureCellTracePoint<TopoD1>> tracePoints(int f, int, int)
  {
    QuadraturePoint<TopoD0> node;
    node.kind = 0;
    node.n = 0;
    node.orderidx = 0;
    QuadratureCellTracePoint<TopoD1> point;
    TraceToCellRefCoord<Node, TopoD1, Line>::eval(CanonicalTraceToCell(f, 0), node, point);
    return {point};
  }
  template<class Point>
  static void direct(const Basis* b, const Signs&, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], phi, nphi); }
};

template<>
struct ElementCase<Triangle>
  : ElementCaseBase<Triangle, QuadratureArea<Triangle>, QuadratureLine, TraceToCellRefCoord<Line, TopoD2, Triangle>>
{
  static constexpr Family families[4] = {{0, 7}, {1, 5}, {1, 4}, {1, 2}};
  static constexpr int hierarchical = 7;
  static std::vector<int> reversed() { return {-1}; }
  template<class Point>
  static void direct(const Basis* b, const Signs& signs, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], p.ref[1], signs, phi, nphi); }
};

template<>
struct ElementCase<Quad>
  : ElementCaseBase<Quad, QuadratureArea<Quad>, QuadratureLine, TraceToCellRefCoord<Line, TopoD2, Quad>>
{
  static constexpr Family families[4] = {{0, 4}, {1, 4}, {1, 1}, {1, 1}};
  static constexpr int hierarchical = 1;
  static std::vector<int> reversed() { return {-1}; }
  template<class Point>
  static void direct(const Basis* b, const Signs& signs, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], p.ref[1], signs, phi, nphi); }
};

template<>
struct ElementCase<Tet>
  : ElementCaseBase<Tet, QuadratureVolume<Tet>, QuadratureArea<Triangle>, TraceToCellRefCoord<Triangle, TopoD3, Tet>>
{
  static constexpr Family families[4] = {{0, 4}, {1, 4}, {1, 4}, {0, 0}};
  static constexpr int hierarchical = 2;
  static std::vector<int> reversed() { return {-1, -2, -3}; }
  template<class Point>
  static void direct(const Basis* b, const Signs& signs, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], p.ref[1], p.ref[2], signs, phi, nphi); }
};

template<>
struct ElementCase<Hex>
  : ElementCaseBase<Hex, QuadratureVolume<Hex>, QuadratureArea<Quad>, TraceToCellRefCoord<Quad, TopoD3, Hex>>
{
  static constexpr Family families[4] = {{0, 3}, {1, 4}, {1, 4}, {0, 0}};
  static constexpr int hierarchical = 1;
  static std::vector<int> reversed() { return {-1, -2, -3, -4}; }
  template<class Point>
  static void direct(const Basis* b, const Signs& signs, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], p.ref[1], p.ref[2], signs, phi, nphi); }
};

template<>
struct ElementCase<Pentatope>
  : ElementCaseBase<Pentatope, QuadratureSpacetime<Pentatope>, QuadratureVolume<Tet>,
                    TraceToCellRefCoord<Tet, TopoD4, Pentatope>>
{
  static constexpr Family families[4] = {{1, 0}, {1, 4}, {1, 0}, {1, 0}};
  static constexpr int hierarchical = 0;
  static std::vector<int> reversed() { return {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12}; }
  template<class Point>
  static void direct(const Basis* b, const Signs& signs, const Point& p, Real* phi, int nphi)
  { b->evalBasis(p.ref[0], p.ref[1], p.ref[2], p.ref[3], signs, phi, nphi); }
};

// The sampled points of cell rule i.
template<class Case>
std::vector<QuadraturePoint<typename Case::TopoDim>> cellPoints(int i)
{
  const typename Case::CellRule rule(Case::CellRule::getOrderFromIndex(i));
  std::vector<QuadraturePoint<typename Case::TopoDim>> points;
  for (int n : samplePoints(rule.nQuadrature()))
    points.push_back(rule.quadraturePoint(n));
  return points;
}

// Every basis of the topology's cache with the sign combinations its tables are kept
// for: the four families under all signs +1, then each hierarchical order under every
// combination of edge signs (areas) or all signs +1 (the others).
template<class Case>
struct CachedBasis
{
  const typename Case::Basis* basis;
  typename Case::Signs signs;
};

template<class Case>
std::vector<CachedBasis<Case>> cachedBases()
{
  typedef typename Case::Basis Basis;
  typename Case::Signs plus;
  plus.fill(1);
  std::vector<CachedBasis<Case>> bases;
  for (int c = 0; c < 4; c++)
    for (int p = Case::families[c].lowest; p <= Case::families[c].highest; p++)
      bases.push_back({Basis::getBasisFunction(p, static_cast<BasisFunctionCategory>(c)), plus});
  const bool area = Case::D == 2;
  const int nSign = static_cast<int>(plus.size());
  for (int p = 1; p <= Case::hierarchical; p++)
    for (int m = 0; m < (area ? 1 << nSign : 1); m++)
    {
      typename Case::Signs signs;
      for (int e = 0; e < nSign; e++)
        signs[e] = ((m >> e) & 1) ? -1 : 1;
      bases.push_back({Basis::getBasisFunction(p, BasisFunctionCategory_Hierarchical), signs});
    }
  return bases;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_ELEMENT_ELEMENTTESTCASES_H
