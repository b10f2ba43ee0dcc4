// Cached evaluation of the element basis of every topology against direct evaluation:
// for every basis the quadrature cache serves (every family and order, hierarchical
// bases under each sign combination kept), the values at sampled points of every cell
// rule, and at sampled points of every trace rule on every trace seen with +1 and with
// each reversed orientation, equal the basis evaluated at the point's coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ElementTestCases.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementLine.h"
#include "Field/Element/ElementSpacetime.h"
#include "Field/Element/ElementVolume.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class Case>
using ElementBasisOf = ElementBasis<typename Case::TopoDim, typename Case::Topology>;

template<class Case>
void setSigns(ElementBasisOf<Case>& eb, const typename Case::Signs& signs)
{
  if constexpr (Case::D == 2)
    eb.setEdgeSign(signs);
  else if constexpr (Case::D >= 3)
    eb.setFaceSign(signs);
}

// Cached values at the point against the basis at the point's coordinates, and the
// same point as a free point; tol is relative (0: equal to the bit).
template<class Case, class Point>
void expectCachedEqualsDirect(const ElementBasisOf<Case>& eb, const typename Case::Signs& signs,
                              const Point& point, Real tol, const std::string& where)
{
  const int n = eb.nDOF();
  std::vector<Real> cached(n), direct(n), free(n);
  eb.evalBasis(point, cached.data(), n);
  Case::direct(eb.basis(), signs, point, direct.data(), n);
  Point freePoint = point;
  freePoint.kind = 1;
  eb.evalBasis(freePoint, free.data(), n);
  for (int k = 0; k < n; k++)
  {
    if (tol == 0)
      ASSERT_EQ(cached[k], direct[k]) << where << " function " << k;
    else
      ASSERT_NEAR(cached[k], direct[k], tol*std::max(1.0, std::fabs(direct[k]))) << where << " function " << k;
    ASSERT_EQ(free[k], direct[k]) << where << " function " << k;
  }
}

template<class Case>
void checkCachedEqualsDirect()
{
  typedef typename Case::Topology Topology;
  const QuadratureCache<Topology>& cache = QuadratureCache<Topology>::cache();
  typename Case::Signs plus;
  plus.fill(1);

  for (const CachedBasis<Case>& entry : cachedBases<Case>())
  {
    std::ostringstream name;
    name << "category " << entry.basis->category() << " order " << entry.basis->order() << " signs";
    for (int s : entry.signs) name << " " << s;

    ElementBasisOf<Case> eb(entry.basis);
    setSigns<Case>(eb, entry.signs);
    // Found by the basis itself, not by its reported order.
    ASSERT_EQ(&eb.cellCache(), &cache.cellTable(entry.basis, entry.signs)) << name.str();
    ASSERT_EQ(&eb.traceCache(), &cache.traceTable(entry.basis, entry.signs)) << name.str();

    for (int i = 0; i < Case::CellRule::nOrderIdx; i++)
      for (const auto& point : cellPoints<Case>(i))
        expectCachedEqualsDirect<Case>(eb, entry.signs, point, 0,
                                       name.str() + " cell rule " + std::to_string(i) + " point " + std::to_string(point.n));

    std::vector<int> orientations = Case::reversed();
    orientations.insert(orientations.begin(), 1);
    for (int f = 0; f < Topology::NTrace; f++)
      for (int o : orientations)
        for (int i = 0; i < Case::nTraceRules(); i++)
          for (const auto& point : Case::tracePoints(f, o, i))
            expectCachedEqualsDirect<Case>(eb, entry.signs, point, o == 1 ? 0 : 1e-12,
                                           name.str() + " trace " + std::to_string(f) + " orientation " +
                                           std::to_string(o) + " rule " + std::to_string(i) +
                                           " point " + std::to_string(point.n));
  }
}

} // namespace

TEST(ElementBasisCached, Line) { checkCachedEqualsDirect<ElementCase<Line>>(); }
TEST(ElementBasisCached, Triangle) { checkCachedEqualsDirect<ElementCase<Triangle>>(); }
TEST(ElementBasisCached, Quad) { checkCachedEqualsDirect<ElementCase<Quad>>(); }
TEST(ElementBasisCached, Tetrahedron) { checkCachedEqualsDirect<ElementCase<Tet>>(); }
TEST(ElementBasisCached, Hexahedron) { checkCachedEqualsDirect<ElementCase<Hex>>(); }
TEST(ElementBasisCached, Pentatope) { checkCachedEqualsDirect<ElementCase<Pentatope>>(); }
