// GalerkinWeightedIntegral<TopoDim, Topology, Integrand1, Integrand2, Integrand3>: the
// element integral of an integrand functor: at every point of a quadrature rule of the
// element's topology the functor fills a scratch array, which is added, scaled by the
// point's weight times the element's Jacobian determinant, into the caller's result
// array. Two forms: one integrand array (<..., IntegrandType, std::nullptr_t,
// std::nullptr_t>: cell, boundary-condition and boundary-frame integrals) and two
// (<..., IntegrandType1, IntegrandType2, std::nullptr_t>: a wake-cut trace, left and
// right cell). The integrand types are numbers or forward-derivative numbers; scaling
// and adding act on every part of them.
//
// Contract:
// - Construction takes the quadrature order (the smallest rule of at least that order; a
//   negative order the highest rule) and the integrand counts; the rule and the scratch
//   arrays are made once and reused by every call.
// - operator()(functor, xfldElem, integral, nIntegrals) refuses a result size other than
//   the integrand count ("nIntegrals == nIntegrand_"; the two-array form checks
//   "nIntegrals1 == nIntegrand1_", then "nIntegrals2 == nIntegrand2_"), writing nothing.
//   Otherwise it overwrites the results: zero, then point by point in rule order
//   integral[k] += integrand[k]*(w*dJ), entry by entry. Nothing is normalised and a
//   negative Jacobian determinant is not refused. Exceptions of the functor or the
//   element pass through and leave a partial sum.
// - The functor is called const as functor(QuadraturePoint<TopoDim>, IntegrandType*, int)
//   (two arrays: (point, first, n1, second, n2)) and must overwrite every entry; the
//   element must offer jacobianDeterminant(const QuadraturePoint<TopoDim>&).
// - A one-array functor whose sameAtEveryPoint() is true (IntegrandCell_Galerkin.h: its
//   entries and the Jacobian determinant are the same at every point) is called at the
//   rule's first point only; the points still add their weighted shares in rule order
//   with that point's values, which are every point's, so the sum is the same bit for bit.
// - The scratch arrays are written by every call: one thread per object.
#ifndef VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H
#define VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H

#include <cstddef>
#include <memory>

#include "Field/Element/ElementXField.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadraturePoint.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace detail
{
// The rule class of a topology.
template<class TopoDim, class Topology> struct GalerkinQuadrature;
template<class Topology> struct GalerkinQuadrature<TopoD2, Topology> { typedef QuadratureArea<Topology> type; };
template<class Topology> struct GalerkinQuadrature<TopoD3, Topology> { typedef QuadratureVolume<Topology> type; };
} // namespace detail

template<class TopoDim, class Topology, class IntegrandType1, class IntegrandType2 = std::nullptr_t,
         class IntegrandType3 = std::nullptr_t>
class GalerkinWeightedIntegral;

template<class TopoDim, class Topology, class IntegrandType>
class GalerkinWeightedIntegral<TopoDim, Topology, IntegrandType, std::nullptr_t, std::nullptr_t>
{
public:
  typedef typename detail::GalerkinQuadrature<TopoDim, Topology>::type QuadratureType;

  GalerkinWeightedIntegral(int quadratureOrder, int nIntegrand)
    : quadrature_(quadratureOrder), nIntegrand_(nIntegrand), integrand_(new IntegrandType[nIntegrand])
  {
  }
  GalerkinWeightedIntegral(const GalerkinWeightedIntegral&) = delete;
  GalerkinWeightedIntegral& operator=(const GalerkinWeightedIntegral&) = delete;

  const QuadratureType& quadrature() const { return quadrature_; }

  template<class PhysDim, class IntegrandFunctor, class IntegralsT>
  void operator()(const IntegrandFunctor& fcn, const ElementXField<PhysDim, TopoDim, Topology>& xfldElem,
                  IntegralsT* integral, int nIntegrals)
  {
    VARN_ASSERT(nIntegrals == nIntegrand_);
    for (int k = 0; k < nIntegrand_; k++)
      integral[k] = 0;
    const int nQuad = quadrature_.nQuadrature();
    // Evaluated at the first point only, or at every point.
    const bool once = sameAtEveryPoint(fcn);
    Real dJ = 0;
    for (int n = 0; n < nQuad; n++)
    {
      Real w;
      quadrature_.weight(n, w);
      if (n == 0 || !once)
      {
        const QuadraturePoint<TopoDim> sRef = quadrature_.quadraturePoint(n);
        dJ = xfldElem.jacobianDeterminant(sRef);
        fcn(sRef, integrand_.get(), nIntegrand_);
      }
      const Real h = w*dJ;
      for (int k = 0; k < nIntegrand_; k++)
        integral[k] += integrand_[k]*h;
    }
  }

private:
  template<class F>
  static auto sameAtEveryPoint(const F& fcn) -> decltype(fcn.sameAtEveryPoint())
  {
    return fcn.sameAtEveryPoint();
  }
  template<class... F>
  static bool sameAtEveryPoint(const F&...)
  {
    return false;
  }

  QuadratureType quadrature_;
  int nIntegrand_;
  std::unique_ptr<IntegrandType[]> integrand_;
};

template<class TopoDim, class Topology, class IntegrandType1, class IntegrandType2>
class GalerkinWeightedIntegral<TopoDim, Topology, IntegrandType1, IntegrandType2, std::nullptr_t>
{
public:
  typedef typename detail::GalerkinQuadrature<TopoDim, Topology>::type QuadratureType;

  GalerkinWeightedIntegral(int quadratureOrder, int nIntegrand1, int nIntegrand2)
    : quadrature_(quadratureOrder), nIntegrand1_(nIntegrand1), nIntegrand2_(nIntegrand2),
      integrand1_(new IntegrandType1[nIntegrand1]), integrand2_(new IntegrandType2[nIntegrand2])
  {
  }
  GalerkinWeightedIntegral(const GalerkinWeightedIntegral&) = delete;
  GalerkinWeightedIntegral& operator=(const GalerkinWeightedIntegral&) = delete;

  const QuadratureType& quadrature() const { return quadrature_; }

  template<class PhysDim, class IntegrandFunctor>
  void operator()(const IntegrandFunctor& fcn, const ElementXField<PhysDim, TopoDim, Topology>& xfldElem,
                  IntegrandType1* integral1, int nIntegrals1, IntegrandType2* integral2, int nIntegrals2)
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
      fcn(sRef, integrand1_.get(), nIntegrand1_, integrand2_.get(), nIntegrand2_);
      const Real h = w*dJ;
      for (int k = 0; k < nIntegrand1_; k++)
        integral1[k] += integrand1_[k]*h;
      for (int k = 0; k < nIntegrand2_; k++)
        integral2[k] += integrand2_[k]*h;
    }
  }

private:
  QuadratureType quadrature_;
  int nIntegrand1_;
  int nIntegrand2_;
  std::unique_ptr<IntegrandType1[]> integrand1_;
  std::unique_ptr<IntegrandType2[]> integrand2_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_GALERKINWEIGHTEDINTEGRAL_H
