// IntegrandCell_Galerkin<PDE>: the cell half of the continuous-Galerkin weak form of a
// scalar flux equation. At a quadrature point of a cell, entry k of its evaluator
// BasisWeighted is the weighted residual -grad(phi_k) . F(X, q, grad q) of basis function
// k; for the potential equation (F = -grad q) that is grad(phi_k) . grad q. There is no
// source or forcing term.
//
// Contract:
// - The integrand refers to the PDE (which must outlive it) and owns its copy of the list
//   of the grid's cell groups it covers.
// - BasisWeighted<T, TopoD3, Topology, ElementParam> is built for one cell from the PDE,
//   the cell's grid element (ElementParam, also its parameter element) and its solution
//   element of T, all of which must outlive it; it owns two scratch arrays of the
//   element's DOF count and one of a rule's point count (stiffness). Its call and
//   stiffness are const but write them: one evaluator serves one thread. The entry
//   type is the product type of the PDE's number type and T (double, SurrealS<1> for
//   Jacobians, SurrealS<6> for sensitivities).
// - The call asserts "neqn == nDOF_" before writing anything, then overwrites every entry.
// - sameAtEveryPoint() tells that the entries are the same at every point of the cell:
//   a linear simplex (its map affine), a linear solution (its gradient constant) and a
//   flux that depends on the gradient alone (the PDE's fluxOfGradientOnly, false where
//   the PDE does not say). The element integral then evaluates them once
//   (GalerkinWeightedIntegral.h).
// - stiffnessAlone() tells that, besides, the flux is -grad q (the PDE's
//   fluxIsNegativeGradient), so that the derivative of entry k by solution DOF j is
//   grad(phi_k) . grad(phi_j) at every point. stiffness(rule, mtx) then writes the rule's
//   integral of those derivatives into mtx(k, j) with no forward derivatives: the same
//   numbers, bit for bit, as the derivatives of GalerkinWeightedIntegral's integral of
//   the entries over the same rule (the first point's values, the points' weighted shares
//   added in rule order), whatever the solution's values.
#ifndef VARN_DISCRETIZATION_GALERKIN_INTEGRANDCELL_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_INTEGRANDCELL_GALERKIN_H

#include <type_traits>
#include <vector>

#include "Field/Element/ElementXFieldVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/Dimension.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

// Whether a PDE's flux depends on the gradient of the state alone (the PDE's own
// fluxOfGradientOnly; false for a PDE that has none).
template <class PDE, class = void>
struct FluxOfGradientOnly : std::false_type {};
template <class PDE>
struct FluxOfGradientOnly<PDE, std::void_t<decltype(PDE::fluxOfGradientOnly)>>
  : std::integral_constant<bool, PDE::fluxOfGradientOnly> {};

// Whether a PDE's flux is -grad q (the PDE's own fluxIsNegativeGradient; false for a PDE
// that has none).
template <class PDE, class = void>
struct FluxIsNegativeGradient : std::false_type {};
template <class PDE>
struct FluxIsNegativeGradient<PDE, std::void_t<decltype(PDE::fluxIsNegativeGradient)>>
  : std::integral_constant<bool, PDE::fluxIsNegativeGradient> {};

// The simplices, whose linear elements have an affine map.
template <class Topology>
struct IsSimplex
  : std::integral_constant<bool, std::is_same<Topology, Line>::value || std::is_same<Topology, Triangle>::value ||
                                   std::is_same<Topology, Tet>::value> {};

template <class PDE_>
class IntegrandCell_Galerkin
{
public:
  typedef PDE_ PDE;
  typedef typename PDE::Ttype Tp;
  template <class T> using ArrayQ = T;

  IntegrandCell_Galerkin(const PDE& pde, const std::vector<int>& cellGroups) : pde_(pde), cellGroups_(cellGroups) {}

  const PDE& pde() const { return pde_; }
  const std::vector<int>& cellGroups() const { return cellGroups_; }

  template <class T, class TopoDim, class Topology, class ElementParam>
  class BasisWeighted
  {
  public:
    typedef QuadraturePoint<TopoDim> QuadPointType;
    typedef DLA::VectorS<3, Real> VectorX;
    typedef typename DLA::PromoteNumber<Tp, T>::type Ti;
    template <class Tq> using IntegrandType = Tq;

    BasisWeighted(const PDE& pde, const ElementParam& xfldElem, const Element<T, TopoDim, Topology>& qfldElem)
      : pde_(pde), xfldElem_(xfldElem), qfldElem_(qfldElem), paramfldElem_(xfldElem), nDOF_(qfldElem.nDOF()),
        phi_(nDOF_), gradphi_(nDOF_) {}

    int nDOF() const { return nDOF_; }

    bool sameAtEveryPoint() const
    {
      return FluxOfGradientOnly<PDE>::value && IsSimplex<Topology>::value && xfldElem_.order() == 1 &&
             qfldElem_.order() == 1;
    }

    bool stiffnessAlone() const { return FluxIsNegativeGradient<PDE>::value && sameAtEveryPoint(); }

    // The entries' derivatives by the solution DOFs integrated over rule, in mtx(k, j)
    // (an nDOF() square that offers operator()(k, j)); to be called where
    // stiffnessAlone() holds. The call's sums, spelled out: its entry k is
    // 0 - (grad(phi_k) . F) with F = 0 - grad q, whose derivative by q_j is
    // (g_k0 g_j0 + g_k1 g_j1) + g_k2 g_j2 exactly, g the basis gradients at the first point.
    template <class Rule, class Matrix>
    void stiffness(const Rule& rule, Matrix& mtx) const
    {
      const QuadPointType sRef = rule.quadraturePoint(0);
      const Real dJ = xfldElem_.jacobianDeterminant(sRef);
      xfldElem_.evalBasisGradient(sRef, qfldElem_, gradphi_.data(), nDOF_);
      // Each point's weight times the determinant, as the integral forms it.
      const int nQuad = rule.nQuadrature();
      weighted_.resize(nQuad);
      for (int n = 0; n < nQuad; n++)
      {
        Real w;
        rule.weight(n, w);
        weighted_[n] = w*dJ;
      }
      for (int k = 0; k < nDOF_; k++)
        for (int j = 0; j < nDOF_; j++)
        {
          const VectorX& gk = gradphi_[k];
          const VectorX& gj = gradphi_[j];
          const Real d = (gk[0]*gj[0] + gk[1]*gj[1]) + gk[2]*gj[2];
          Real sum = 0;
          for (int n = 0; n < nQuad; n++)
            sum += d*weighted_[n];
          mtx(k, j) = sum;
        }
    }

    void operator()(const QuadPointType& sRef, ArrayQ<Ti> integrand[], int neqn) const
    {
      VARN_ASSERT(neqn == nDOF_);

      VectorX X;
      paramfldElem_.coordinates(sRef, X);
      qfldElem_.evalBasis(sRef, phi_.data(), nDOF_);
      xfldElem_.evalBasisGradient(sRef, qfldElem_, gradphi_.data(), nDOF_);

      T q;
      DLA::VectorS<3, T> gradq;
      qfldElem_.evalFromBasis(phi_.data(), nDOF_, q);
      qfldElem_.evalFromBasis(gradphi_.data(), nDOF_, gradq);

      for (int k = 0; k < neqn; k++)
        integrand[k] = 0;

      const DLA::VectorS<3, T> F = pde_.flux(X[0], X[1], X[2], q, gradq);
      for (int k = 0; k < neqn; k++)
      {
        const T gradphiF = (gradphi_[k][0]*F[0] + gradphi_[k][1]*F[1]) + gradphi_[k][2]*F[2];
        integrand[k] -= gradphiF;
      }
    }

  private:
    const PDE& pde_;
    const ElementParam& xfldElem_;
    const Element<T, TopoDim, Topology>& qfldElem_;
    const ElementParam& paramfldElem_;
    const int nDOF_;
    mutable std::vector<Real> phi_;         // basis values at the point
    mutable std::vector<VectorX> gradphi_;  // physical basis gradients at the point
    mutable std::vector<Real> weighted_;    // stiffness: each rule point's weight times dJ
  };

protected:
  const PDE& pde_;
  const std::vector<int> cellGroups_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_INTEGRANDCELL_GALERKIN_H
