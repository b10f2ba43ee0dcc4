// GalerkinWeightedIntegral: the quadrature of an integrand over one element, each point's
// values scaled by its weight times the element's Jacobian determinant and summed into
// the caller's arrays. The one-integrand form <TopoDim, Topology, IntegrandType> fills
// one array (a cell, or a boundary trace); the two-integrand form <TopoDim, Topology,
// IntegrandType1, IntegrandType2> fills two (a trace's left and right cells).
//
// Contract:
// - The object owns its rule (the smallest of at least the order asked for; a negative
//   order selects the highest) and one scratch array per integrand, sized at
//   construction; a call allocates nothing. It keeps no pointer to a functor, element or
//   result array after a call.
// - A call first checks each result size against its scratch size ("nIntegrals ==
//   nIntegrand_", or "nIntegrals1 == nIntegrand1_" before "nIntegrals2 ==
//   nIntegrand2_"): AssertionException, nothing written. It then overwrites the result
//   arrays: zero, then for each rule point in order the weight, the point record (so the
//   element and the functor may read cached basis tables), the Jacobian determinant, the
//   functor's values, and integral[k] += integrand[k]*(w*dJ) entry by entry. A negative
//   determinant is not refused. What the functor or the element raises passes through and
//   leaves a partial sum.
// - The functor is called const as functor(point, values, count) (one-integrand form) or
//   functor(point, values1, count1, values2, count2) and must overwrite every value; the
//   element offers jacobianDeterminant(const QuadraturePoint<TopoDim>&).
// - IntegrandType is a number or a forward-derivative number; scaling and adding act on
//   every part alike. One object serves one thread at a time.
#ifndef VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H
#define VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H

#include <cstddef>
#include <type_traits>
#include <vector>

#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadraturePoint.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace GalerkinWeightedIntegralDetail
{
// The rule class of a topology of dimension 2 or 3.
template<class TopoDim, class Topology> struct Rule;
template<class Topology> struct Rule<TopoD2, Topology> { typedef QuadratureArea<Topology> type; };
template<class Topology> struct Rule<TopoD3, Topology> { typedef QuadratureVolume<Topology> type; };

// result[k] += values[k]*h for every k.
template<class T>
inline void accumulate(const std::vector<T>& values, const Real& h, T* result)
{
  for (std::size_t k = 0; k < values.size(); k++)
    result[k] += values[k]*h;
}
} // namespace GalerkinWeightedIntegralDetail

template<class TopoDim, class Topology, class IntegrandType1, class IntegrandType2 = std::nullptr_t,
         class IntegrandType3 = std::nullptr_t>
class GalerkinWeightedIntegral;

// One integrand array.
template<class TopoDim, class Topology, class IntegrandType>
class GalerkinWeightedIntegral<TopoDim, Topology, IntegrandType, std::nullptr_t, std::nullptr_t>
{
public:
  typedef typename GalerkinWeightedIntegralDetail::Rule<TopoDim, Topology>::type QuadratureType;

  GalerkinWeightedIntegral(int quadratureOrder, int nIntegrand)
    : quadrature_(quadratureOrder), nIntegrand_(nIntegrand), integrand_(nIntegrand > 0 ? nIntegrand : 0) {}
  GalerkinWeightedIntegral(const GalerkinWeightedIntegral&) = delete;
  GalerkinWeightedIntegral& operator=(const GalerkinWeightedIntegral&) = delete;

  int nIntegrand() const { return nIntegrand_; }
  const QuadratureType& quadrature() const { return quadrature_; }

  template<class IntegrandFunctor, class ElementXFieldType, class IntegralsT>
  void operator()(const IntegrandFunctor& fcn, const ElementXFieldType& xfldElem, IntegralsT* integral,
                  int nIntegrals)
  {
    VARN_ASSERT(nIntegrals == nIntegrand_);
    for (int k = 0; k < nIntegrand_; k++)
      integral[k] = 0;
    const int nQuad = quadrature_.nQuadrature();
    for (int n = 0; n < nQuad; n++)
    {
      Real w;
      quadrature_.weight(n, w);
      const QuadraturePoint<TopoDim> sRef = quadrature_.quadraturePoint(n);
      const Real dJ = xfldElem.jacobianDeterminant(sRef);
      fcn(sRef, integrand_.data(), nIntegrand_);
      GalerkinWeightedIntegralDetail::accumulate(integrand_, w*dJ, integral);
    }
  }

private:
  QuadratureType quadrature_;
  int nIntegrand_;
  std::vector<IntegrandType> integrand_; // the values at one point
};

// Two integrand arrays (the left and the right cell of a trace).
template<class TopoDim, class Topology, class IntegrandType1, class IntegrandType2>
class GalerkinWeightedIntegral<TopoDim, Topology, IntegrandType1, IntegrandType2, std::nullptr_t>
{
public:
  typedef typename GalerkinWeightedIntegralDetail::Rule<TopoDim, Topology>::type QuadratureType;

  GalerkinWeightedIntegral(int quadratureOrder, int nIntegrand1, int nIntegrand2)
    : quadrature_(quadratureOrder), nIntegrand1_(nIntegrand1), nIntegrand2_(nIntegrand2),
      integrand1_(nIntegrand1 > 0 ? nIntegrand1 : 0), integrand2_(nIntegrand2 > 0 ? nIntegrand2 : 0) {}
  GalerkinWeightedIntegral(const GalerkinWeightedIntegral&) = delete;
  GalerkinWeightedIntegral& operator=(const GalerkinWeightedIntegral&) = delete;

  template<class IntegrandFunctor, class ElementXFieldType>
  void operator()(const IntegrandFunctor& fcn, const ElementXFieldType& xfldElem, IntegrandType1* integral1,
                  int nIntegrals1, IntegrandType2* integral2, int nIntegrals2)
  {
    VARN_ASSERT(nIntegrals1 == nIntegrand1_);
    VARN_ASSERT(nIntegrals2 == nIntegrand2_);
    for (int k = 0; k < nIntegrand1_; k++)
      integral1[k] = 0;
    for (int k = 0; k < nIntegrand2_; k++)
      integral2[k] = 0;
    const int nQuad = quadrature_.nQuadrature();
    for (int n = 0; n < nQuad; n++)
    {
      Real w;
      quadrature_.weight(n, w);
      const QuadraturePoint<TopoDim> sRef = quadrature_.quadraturePoint(n);
      const Real dJ = xfldElem.jacobianDeterminant(sRef);
      fcn(sRef, integrand1_.data(), nIntegrand1_, integrand2_.data(), nIntegrand2_);
      GalerkinWeightedIntegralDetail::accumulate(integrand1_, w*dJ, integral1);
      GalerkinWeightedIntegralDetail::accumulate(integrand2_, w*dJ, integral2);
    }
  }

private:
  QuadratureType quadrature_;
  int nIntegrand1_;
  int nIntegrand2_;
  std::vector<IntegrandType1> integrand1_;
  std::vector<IntegrandType2> integrand2_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H
