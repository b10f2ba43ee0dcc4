// Orthonormality of the triangle and quadrilateral Legendre families under the
// framework's quadrature rules: the mean of phi_i phi_j over the element is 1 for i = j
// and 0 otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunctionAreaTestTools.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Mean over the element of phi_i phi_j, from a rule exact for the products.
template<class Topology>
void expectOrthonormal(const BasisFunctionAreaBase<Topology>* basis, const QuadratureArea<Topology>& rule)
{
  const int n = basis->nBasis();
  std::vector<Real> gram(n*n, 0.0);
  Real area = 0;
  for (int q = 0; q < rule.nQuadrature(); q++)
  {
    Real w, s, t;
    rule.weight(q, w);
    rule.coordinates(q, s, t);
    const std::vector<Real> phi = eval(basis, Values, s, t)[0];
    area += w;
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        gram[i*n + j] += w*phi[i]*phi[j];
  }
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      EXPECT_NEAR(gram[i*n + j]/area, i == j ? 1.0 : 0.0, 1e-12)
        << "order " << basis->order() << " functions " << i << ", " << j;
}

TEST(AreaLegendreOrthonormality, TriangleOrder7UnderADegree14Rule)
{
  const QuadratureArea<Triangle> rule(14);
  ASSERT_GE(rule.order(), 14);
  expectOrthonormal(BasisFunctionAreaBase<Triangle>::LegendreP7, rule);
}

TEST(AreaLegendreOrthonormality, QuadEveryOrderUnderARuleOfTwiceItsDegree)
{
  for (int P = 0; P <= 4; P++)
  {
    const QuadratureArea<Quad> rule(2*P);
    expectOrthonormal(BasisFunctionAreaBase<Quad>::getBasisFunction(P, BasisFunctionCategory_Legendre), rule);
  }
}

} // namespace
