// Evaluates every basis that a topology's quadrature cache serves (the four families at
// each order, the hierarchical bases with all signs +1) at every point of the topology's
// cell rule of order 8, through the element basis: once as rule points, read from the
// cache, and once as free points at the same coordinates, evaluated by the basis. Prints
// one line per topology with the time per evaluation of each and their ratio
// (direct / cached). The first pass over each basis, which builds its tables, is not
// timed.
#include <chrono>
#include <cstdio>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementLine.h"
#include "Field/Element/ElementSpacetime.h"
#include "Field/Element/ElementVolume.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

using namespace VARN;

namespace
{

const int ruleOrder = 8;

// Read after every evaluation, so that none is optimised away.
volatile double sink = 0;

// Orders served per family (Legendre, Lagrange, Bernstein, RBS), then the highest
// hierarchical order; none when highest < lowest.
struct Served { int lowest[4]; int highest[4]; int hierarchical; };

// Seconds per evaluation of every point of the rule by every element basis.
template<class ElementBasisT, class Point>
double timePerEvaluation(const std::vector<ElementBasisT>& bases, const std::vector<Point>& points)
{
  std::vector<Real> phi(1024);
  long evaluations = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < 0.2)
  {
    for (const ElementBasisT& eb : bases)
      for (const Point& point : points)
      {
        eb.evalBasis(point, phi.data(), eb.nDOF());
        sink = sink + phi[0];
        evaluations++;
      }
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed/evaluations;
}

template<class Topology, class Rule>
void run(const char* name, const Served& served)
{
  typedef ElementBasis<typename Topology::TopoDim, Topology> ElementBasisT;
  typedef typename ElementBasisT::BasisType Basis;

  std::vector<ElementBasisT> bases;
  for (int c = 0; c < 4; c++)
    for (int p = served.lowest[c]; p <= served.highest[c]; p++)
      bases.emplace_back(Basis::getBasisFunction(p, static_cast<BasisFunctionCategory>(c)));
  for (int p = 1; p <= served.hierarchical; p++)
    bases.emplace_back(Basis::getBasisFunction(p, BasisFunctionCategory_Hierarchical));

  const Rule rule(ruleOrder);
  std::vector<QuadraturePoint<typename Topology::TopoDim>> cached, direct;
  for (int n = 0; n < rule.nQuadrature(); n++)
  {
    cached.push_back(rule.quadraturePoint(n));
    direct.push_back(rule.quadraturePoint(n));
    direct.back().kind = 1;
  }

  std::vector<Real> phi(1024);
  for (const ElementBasisT& eb : bases)
    for (const auto& point : cached)
      eb.evalBasis(point, phi.data(), eb.nDOF());

  const double tCached = timePerEvaluation(bases, cached);
  const double tDirect = timePerEvaluation(bases, direct);
  std::printf("%-10s %6zu %7d %12.1f %12.1f %14.1f\n", name, bases.size(), rule.nQuadrature(),
              tCached*1e9, tDirect*1e9, tDirect/tCached);
}

} // namespace

int main()
{
  std::printf("%-10s %6s %7s %12s %12s %14s\n", "topology", "bases", "points", "cached [ns]", "direct [ns]",
              "direct/cached");
  run<Line, QuadratureLine>("Line", {{0, 1, 0, 1}, {7, 5, 4, 1}, 7});
  run<Triangle, QuadratureArea<Triangle>>("Triangle", {{0, 1, 1, 1}, {7, 5, 4, 2}, 7});
  run<Quad, QuadratureArea<Quad>>("Quad", {{0, 1, 1, 1}, {4, 4, 1, 1}, 1});
  run<Tet, QuadratureVolume<Tet>>("Tet", {{0, 1, 1, 0}, {4, 4, 4, 0}, 2});
  run<Hex, QuadratureVolume<Hex>>("Hex", {{0, 1, 1, 0}, {3, 4, 4, 0}, 1});
  run<Pentatope, QuadratureSpacetime<Pentatope>>("Pentatope", {{1, 1, 1, 1}, {0, 4, 0, 0}, 0});
  return 0;
}
