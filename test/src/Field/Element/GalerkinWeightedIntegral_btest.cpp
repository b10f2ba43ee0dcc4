// The weighted element integral: a one-point rule gives integrand x weight x Jacobian
// determinant, a rule's points are summed with their weights, a second call overwrites,
// derivative numbers are scaled part by part, a real cell integrates its volume, and
// the size checks of both forms with their texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Surreal/SurrealS.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// A geometry whose Jacobian determinant varies over the cell; it counts its calls.
struct Geometry
{
  Real jacobianDeterminant(const QuadraturePoint<TopoD3>& point) const
  {
    calls++;
    return 2.0 + point.ref[0] - 0.5*point.ref[2];
  }
  mutable int calls = 0;
};

// Entry k at point X is (k + 1) s + t u - k, with derivative part k s when T carries one.
template <class T>
struct Functor
{
  void operator()(const QuadraturePoint<TopoD3>& point, T* values, int n) const
  {
    const Real s = point.ref[0], t = point.ref[1], u = point.ref[2];
    for (int k = 0; k < n; k++)
    {
      values[k] = (k + 1)*s + t*u - k;
      if constexpr (!std::is_arithmetic<T>::value)
        values[k].deriv(0) = seeded ? k*s : 0.0;
    }
  }
  bool seeded = true;
};

// Two arrays: the first as Functor, the second its negative doubled.
struct PairFunctor
{
  void operator()(const QuadraturePoint<TopoD3>& point, Real* first, int n1, Real* second, int n2) const
  {
    Functor<Real>()(point, first, n1);
    Functor<Real>()(point, second, n2);
    for (int k = 0; k < n2; k++)
      second[k] *= -2;
  }
};

// The sum over the rule of w dJ times entry k, by hand.
Real byHand(const QuadratureVolume<Tet>& rule, int k)
{
  Real sum = 0;
  for (int n = 0; n < rule.nQuadrature(); n++)
  {
    Real w;
    rule.weight(n, w);
    const QuadraturePoint<TopoD3> point = rule.quadraturePoint(n);
    Real values[4];
    Functor<Real>()(point, values, 4);
    sum += values[k]*(w*Geometry().jacobianDeterminant(point));
  }
  return sum;
}

} // namespace

TEST(GalerkinWeightedIntegral, AOnePointRuleGivesTheIntegrandTimesWeightAndDeterminant)
{
  GalerkinWeightedIntegral<TopoD3, Tet, Real> integral(0, 3);
  ASSERT_EQ(integral.quadrature().nQuadrature(), 1);
  Real result[3] = {9, 9, 9};
  Geometry geometry;
  integral(Functor<Real>(), geometry, result, 3);
  const Real c = 0.25, dJ = 2.0 + c - 0.5*c;
  for (int k = 0; k < 3; k++)
    EXPECT_DOUBLE_EQ(result[k], ((k + 1)*c + c*c - k)*dJ) << k;
  EXPECT_EQ(geometry.calls, 1);
}

TEST(GalerkinWeightedIntegral, PointsAreSummedWithTheirWeightsAndASecondCallOverwrites)
{
  GalerkinWeightedIntegral<TopoD3, Tet, Real> integral(3, 4);
  ASSERT_GT(integral.quadrature().nQuadrature(), 1);
  Real first[4], second[4];
  integral(Functor<Real>(), Geometry(), first, 4);
  integral(Functor<Real>(), Geometry(), second, 4);
  for (int k = 0; k < 4; k++)
  {
    EXPECT_NEAR(first[k], byHand(integral.quadrature(), k), 1e-15) << k;
    EXPECT_EQ(second[k], first[k]) << k;
  }

  GalerkinWeightedIntegral<TopoD3, Tet, Real, Real> pair(3, 4, 2);
  Real left[4], right[2];
  pair(PairFunctor(), Geometry(), left, 4, right, 2);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(left[k], first[k]) << k;
  for (int k = 0; k < 2; k++)
    EXPECT_NEAR(right[k], -2*first[k], 1e-15) << k;
}

TEST(GalerkinWeightedIntegral, DerivativeNumbersAreScaledPartByPart)
{
  GalerkinWeightedIntegral<TopoD3, Tet, Real> plain(2, 3);
  GalerkinWeightedIntegral<TopoD3, Tet, SurrealS<1>> derived(2, 3);
  Real values[3];
  SurrealS<1> seeded[3], unseeded[3];
  plain(Functor<Real>(), Geometry(), values, 3);
  derived(Functor<SurrealS<1>>(), Geometry(), seeded, 3);
  Functor<SurrealS<1>> zero;
  zero.seeded = false;
  derived(zero, Geometry(), unseeded, 3);
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(seeded[k].value(), values[k]) << k;
    EXPECT_EQ(unseeded[k].deriv(0), 0.0) << k;
  }
  // The derivative of entry 1 is the integral of s w dJ, entry 2 twice that.
  EXPECT_GT(seeded[1].deriv(0), 0.0);
  EXPECT_NEAR(seeded[2].deriv(0), 2*seeded[1].deriv(0), 1e-15);
}

TEST(GalerkinWeightedIntegral, ACellIntegratesItsVolume)
{
  ElementXField<PhysD3, TopoD3, Tet> cell(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  cell.DOF(0) = {0, 0, 0};
  cell.DOF(1) = {2, 0, 0};
  cell.DOF(2) = {0, 3, 0};
  cell.DOF(3) = {0, 0, 1};
  struct One
  {
    void operator()(const QuadraturePoint<TopoD3>&, Real* values, int n) const
    {
      for (int k = 0; k < n; k++)
        values[k] = 1;
    }
  };
  GalerkinWeightedIntegral<TopoD3, Tet, Real> integral(2, 1);
  Real volume;
  integral(One(), cell, &volume, 1);
  EXPECT_NEAR(volume, 1.0, 1e-15);
}

TEST(GalerkinWeightedIntegral, CountsOtherThanTheScratchSizesAreRefusedBeforeAnythingIsWritten)
{
  GalerkinWeightedIntegral<TopoD3, Tet, Real> one(2, 3);
  GalerkinWeightedIntegral<TopoD3, Tet, Real, Real> two(2, 3, 2);
  Real a[4] = {7, 7, 7, 7}, b[3] = {7, 7, 7};
  auto text = [](const std::string& condition) { return "Developer Error!!!\nAssertion \"" + condition + "\" failed "; };
  EXPECT_VARN_TEXT(one(Functor<Real>(), Geometry(), a, 4), AssertionException, text("nIntegrals == nIntegrand_"));
  EXPECT_VARN_TEXT(two(PairFunctor(), Geometry(), a, 4, b, 3), AssertionException,
                   text("nIntegrals1 == nIntegrand1_"));
  EXPECT_VARN_TEXT(two(PairFunctor(), Geometry(), a, 3, b, 3), AssertionException,
                   text("nIntegrals2 == nIntegrand2_"));
  for (const Real x : a)
    EXPECT_EQ(x, 7.0);
  for (const Real x : b)
    EXPECT_EQ(x, 7.0);
}
