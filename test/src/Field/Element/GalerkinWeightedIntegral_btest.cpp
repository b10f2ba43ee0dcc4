// The weighted element integral: one point gives integrand times weight times Jacobian
// determinant, linear integrands are integrated exactly over a scaled cell and trace,
// repeated calls overwrite, derivative numbers carry their parts through, and the size
// checks come before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Surreal/SurrealS.h"
#include "src/Field/Element/ElementAssociativityTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef ElementXField<PhysD3, TopoD3, Tet> TetElem;
typedef ElementXField<PhysD3, TopoD2, Triangle> TriangleElem;

// The reference tetrahedron scaled by 2: volume 8/6, the Jacobian determinant against
// weights that sum to one.
TetElem scaledTet()
{
  TetElem elem(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  elem.DOF(0) = {0, 0, 0};
  elem.DOF(1) = {2, 0, 0};
  elem.DOF(2) = {0, 2, 0};
  elem.DOF(3) = {0, 0, 2};
  return elem;
}

// The reference triangle scaled by 3 in the plane z = 1: area 9/2.
TriangleElem scaledTriangle()
{
  TriangleElem elem(BasisFunctionAreaBase<Triangle>::LagrangeP1);
  elem.DOF(0) = {0, 0, 1};
  elem.DOF(1) = {3, 0, 1};
  elem.DOF(2) = {0, 3, 1};
  return elem;
}

// f[k] = (k + 1)*(1 + s), the derivative part (when there is one) 2*(k + 1)*s.
struct Linear
{
  template<class TopoDim, class T>
  void operator()(const QuadraturePoint<TopoDim>& point, T* f, int n) const
  {
    for (int k = 0; k < n; k++)
    {
      f[k] = (k + 1)*(1 + point.ref[0]);
      if constexpr (!std::is_same<T, double>::value)
        f[k].deriv(0) = 2*(k + 1)*point.ref[0];
    }
  }
};

// Left: 1 + s, right: -2t, each at every entry.
struct LeftRight
{
  void operator()(const QuadraturePoint<TopoD2>& point, double* left, int nL, double* right, int nR) const
  {
    for (int k = 0; k < nL; k++)
      left[k] = 1 + point.ref[0];
    for (int k = 0; k < nR; k++)
      right[k] = -2*point.ref[1];
  }
};

TEST(GalerkinWeightedIntegral, OnePointGivesIntegrandTimesWeightTimesJacobian)
{
  GalerkinWeightedIntegral<TopoD3, Tet, double> integral(1, 2);
  ASSERT_EQ(integral.quadrature().nQuadrature(), 1);
  Real w;
  integral.quadrature().weight(0, w);
  const Real s = integral.quadrature().quadraturePoint(0).ref[0];
  double result[2] = {99, 99};
  integral(Linear(), scaledTet(), result, 2);
  EXPECT_DOUBLE_EQ(result[0], 1*(1 + s)*(w*(8.0/6.0)));
  EXPECT_DOUBLE_EQ(result[1], 2*(1 + s)*(w*(8.0/6.0)));
}

TEST(GalerkinWeightedIntegral, LinearIntegrandsAreExactAndCallsOverwrite)
{
  // Over the cell: integral of (1 + s) = 8*(1/6 + 1/24) = 5/3.
  GalerkinWeightedIntegral<TopoD3, Tet, double> cell(2, 3);
  const TetElem tet = scaledTet();
  std::vector<double> result(3, 0.0);
  cell(Linear(), tet, result.data(), 3);
  const std::vector<double> first = result;
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(result[k], (k + 1)*5.0/3.0, 1e-13);
  cell(Linear(), tet, result.data(), 3);
  EXPECT_EQ(result, first);

  // Over the trace, two arrays: integral of (1 + s) = 9*(1/2 + 1/6) = 6, of -2t = -3.
  GalerkinWeightedIntegral<TopoD2, Triangle, double, double> trace(2, 2, 1);
  double left[2], right[1];
  trace(LeftRight(), scaledTriangle(), left, 2, right, 1);
  EXPECT_NEAR(left[0], 6.0, 1e-13);
  EXPECT_NEAR(left[1], 6.0, 1e-13);
  EXPECT_NEAR(right[0], -3.0, 1e-13);
}

TEST(GalerkinWeightedIntegral, DerivativePartsAreScaledAndAddedLikeValues)
{
  const TetElem tet = scaledTet();
  GalerkinWeightedIntegral<TopoD3, Tet, double> plain(3, 2);
  GalerkinWeightedIntegral<TopoD3, Tet, SurrealS<1>> surreal(3, 2);
  double value[2];
  SurrealS<1> number[2];
  plain(Linear(), tet, value, 2);
  surreal(Linear(), tet, number, 2);
  for (int k = 0; k < 2; k++)
  {
    EXPECT_EQ(number[k].value(), value[k]);
    EXPECT_NEAR(number[k].deriv(0), 2*(k + 1)*8.0/24.0, 1e-13); // integral of 2(k+1)s
  }

  // An integrand without derivative parts gives none.
  struct Flat
  {
    void operator()(const QuadraturePoint<TopoD3>&, SurrealS<6>* f, int n) const
    {
      for (int k = 0; k < n; k++)
        f[k] = 1.5;
    }
  };
  GalerkinWeightedIntegral<TopoD3, Tet, SurrealS<6>> six(2, 1);
  SurrealS<6> flat[1];
  for (int i = 0; i < 6; i++)
    flat[0].deriv(i) = 7;
  six(Flat(), tet, flat, 1);
  EXPECT_NEAR(flat[0].value(), 1.5*8.0/6.0, 1e-13);
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(flat[0].deriv(i), 0.0);
}

// An integrand that says it is the same at every point is called once, at the rule's
// first point; each point still adds its share: the sum is the point-by-point one, bit
// for bit, when the integrand truly is the same everywhere. One that says it is not is
// called at every point.
TEST(GalerkinWeightedIntegral, AnIntegrandTheSameAtEveryPointIsEvaluatedOnce)
{
  struct Constant
  {
    bool same;
    mutable int calls = 0;
    bool sameAtEveryPoint() const { return same; }
    void operator()(const QuadraturePoint<TopoD3>&, SurrealS<2>* f, int n) const
    {
      calls++;
      for (int k = 0; k < n; k++)
      {
        f[k] = 0.1*(k + 1) + 1.0/3.0;
        f[k].deriv(0) = std::sqrt(2.0 + k);
        f[k].deriv(1) = -0.7;
      }
    }
  };
  struct PointByPoint
  {
    void operator()(const QuadraturePoint<TopoD3>& point, SurrealS<2>* f, int n) const
    {
      Constant c{false};
      c(point, f, n);
    }
  };
  TetElem tet = scaledTet();
  tet.DOF(3) = {0.3, 0.2, 1.7};
  GalerkinWeightedIntegral<TopoD3, Tet, SurrealS<2>> integral(4, 3);
  ASSERT_GT(integral.quadrature().nQuadrature(), 4);
  SurrealS<2> once[3], everyPoint[3], told[3];
  const Constant same{true}, notSame{false};
  integral(same, tet, once, 3);
  integral(PointByPoint(), tet, everyPoint, 3);
  integral(notSame, tet, told, 3);
  EXPECT_EQ(same.calls, 1);
  EXPECT_EQ(notSame.calls, integral.quadrature().nQuadrature());
  for (int k = 0; k < 3; k++)
    for (const SurrealS<2>* other : {everyPoint, told})
    {
      EXPECT_EQ(once[k].value(), other[k].value()) << k;
      EXPECT_EQ(once[k].deriv(0), other[k].deriv(0)) << k;
      EXPECT_EQ(once[k].deriv(1), other[k].deriv(1)) << k;
    }
}

TEST(GalerkinWeightedIntegral, SizesAreCheckedBeforeAnythingIsWritten)
{
  GalerkinWeightedIntegral<TopoD3, Tet, double> cell(1, 2);
  double result[3] = {5, 5, 5};
  EXPECT_VARN_TEXT(cell(Linear(), scaledTet(), result, 3), AssertionException,
                   assertionText("nIntegrals == nIntegrand_"));
  EXPECT_EQ(result[0], 5);

  GalerkinWeightedIntegral<TopoD2, Triangle, double, double> trace(1, 2, 1);
  double left[3] = {5, 5, 5}, right[2] = {5, 5};
  EXPECT_VARN_TEXT(trace(LeftRight(), scaledTriangle(), left, 3, right, 2), AssertionException,
                   assertionText("nIntegrals1 == nIntegrand1_"));
  EXPECT_VARN_TEXT(trace(LeftRight(), scaledTriangle(), left, 2, right, 2), AssertionException,
                   assertionText("nIntegrals2 == nIntegrand2_"));
  EXPECT_EQ(left[0], 5);
  EXPECT_EQ(right[0], 5);
}

} // namespace
