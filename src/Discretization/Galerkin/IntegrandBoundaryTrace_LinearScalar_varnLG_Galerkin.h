// The boundary-condition trace integrand of the linear scalar conditions
// A*q + B*dq/dn = g, imposed weakly through the potential equation without a Lagrange
// multiplier: one integrand per boundary condition, over the boundary-trace groups the
// condition covers.
//
// Contract: refers to the PDE adapter and to the condition (held as BCBase), which the
// equation set owns and which must outlive the integrand; owns only its copy of the
// group list. NDBCVector lists the condition classes the condition may be, in dispatch
// order. Galerkin discretisation; no field trace; never skipped.
//
// BasisWeighted<T, TopoD2, TopologyTrace, TopoD3, Topology, ElementParam> evaluates the
// integrand at a point of one boundary face for every basis function k of the face's
// (left) cell: the boundary flux phi_k (n . F) of the cell's weak form plus the weakly
// imposed condition w_k r, with r = B (n . K grad q) + A q - g and
// w_k = ((B - A a.n) phi_k - A (n . K grad phi_k))/(A^2 + B^2), K the identity and a the
// zero advection of the potential equation. With A = 0, B = 1 (wall, Neumann, control
// surface) an entry is -phi_k g; with A = 1, B = 0 (Dirichlet) it is
// -phi_k dq/dn - (dphi_k/dn)(q - g), without a penalty term. n is the face's unit normal,
// pointing out of the cell. The evaluator refers to the integrand's PDE and condition and
// to the face's and the cell's elements, which must outlive it, and owns two scratch
// arrays of the cell's DOF count that its const call writes (one thread per evaluator).
// The call asserts "neqn == nDOF_" before writing; a condition of no class of NDBCVector
// raises the DeveloperException of call_with_derived.
//
// dependsOnState() is false for a condition with A = 0 and B = 1: the flux term phi_k
// (n . F) = -phi_k dq/dn and the condition's phi_k dq/dn cancel exactly, also in every
// derivative part of a forward-derivative state, so the entries' state derivatives are
// exact zeros and the condition adds nothing to the Jacobian. True for any other A, B;
// the condition's class is found as in the call.
//
// vanishesAtZeroState() is true when the PDE's flux is -grad q (FluxIsNegativeGradient)
// and the condition's class tells that its datum is exactly zero everywhere (its
// zeroDatum(); false for a class that has none): at a state that is zero at every DOF,
// q, grad q and the flux are then zeros and so is r, so that every entry, and every
// derivative part of it, is an exact zero (of either sign; on a grid whose faces have
// finite normals and cells finite basis gradients).
#ifndef VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Galerkin/IntegrandCell_Galerkin.h"
#include "Discretization/Integrand_Type.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "pde/BCCategory.h"
#include "tools/Real.h"
#include "tools/VARNException.h"
#include "tools/call_with_derived.h"

namespace VARN
{

// Whether a condition class tells that its datum is zero (zeroDatum()).
template <class BC, class = void>
struct HasZeroDatum : std::false_type {};
template <class BC>
struct HasZeroDatum<BC, std::void_t<decltype(std::declval<const BC&>().zeroDatum())>> : std::true_type {};

template <class PDE_, class NDBCVector>
class IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>
  : public IntegrandBoundaryTraceType<
      IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>>
{
public:
  typedef PDE_ PDE;
  typedef NDBCVector BCVector;
  typedef BCCategory::LinearScalar_varnLG Category;
  typedef Galerkin DiscTag;

  IntegrandBoundaryTrace(const PDE& pde, const BCBase& bc, const std::vector<int>& BoundaryGroups)
    : pde_(pde), bc_(bc), BoundaryGroups_(BoundaryGroups) {}

  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return false; }
  bool skipBoundaryTrace() const override { return false; }

  const PDE& pde() const { return pde_; }
  const BCBase& bc() const { return bc_; }
  const std::vector<int>& boundaryGroups() const { return BoundaryGroups_; }

  bool dependsOnState() const
  {
    Real A = 0, B = 0;
    const auto coefficients = [&](const auto& bc) { bc.coefficients(A, B); };
    call_with_derived<NDBCVector>(coefficients, bc_);
    return !(A == 0 && B == 1);
  }

  bool vanishesAtZeroState() const
  {
    if (!FluxIsNegativeGradient<PDE>::value)
      return false;
    bool zero = false;
    const auto datum = [&](const auto& bc) {
      if constexpr (HasZeroDatum<std::decay_t<decltype(bc)>>::value)
        zero = bc.zeroDatum();
    };
    call_with_derived<NDBCVector>(datum, bc_);
    return zero;
  }

  template <class T, class TopoDimTrace, class TopologyTrace, class TopoDimCell, class Topology, class ElementParam>
  class BasisWeighted
  {
  public:
    typedef QuadraturePoint<TopoDimTrace> QuadPointTraceType;
    typedef QuadratureCellTracePoint<TopoDimCell> QuadPointCellType;
    typedef DLA::VectorS<3, Real> VectorX;
    typedef typename DLA::PromoteNumber<typename PDE::Ttype, T>::type Ti;
    template <class Tq> using IntegrandType = Tq;
    typedef ElementXField<PhysD3, TopoDimTrace, TopologyTrace> ElementXFieldTrace;
    typedef Element<T, TopoDimCell, Topology> ElementQField;

    BasisWeighted(const PDE& pde, const BCBase& bc, const ElementXFieldTrace& xfldElemTrace,
                  const CanonicalTraceToCell& canonicalTrace, const ElementParam& xfldElem,
                  const ElementQField& qfldElem)
      : pde_(pde), bc_(bc), xfldElemTrace_(xfldElemTrace), canonicalTrace_(canonicalTrace), xfldElem_(xfldElem),
        qfldElem_(qfldElem), paramfldElem_(xfldElem), nDOF_(qfldElem.nDOF()), phi_(nDOF_), gradphi_(nDOF_) {}

    int nDOF() const { return nDOF_; }

    void operator()(const QuadPointTraceType& sRefTrace, IntegrandType<Ti> integrand[], int neqn) const
    {
      VARN_ASSERT(neqn == nDOF_);

      QuadPointCellType sRef;
      TraceToCellRefCoord<TopologyTrace, TopoDimCell, Topology>::eval(canonicalTrace_, sRefTrace, sRef);

      VectorX X, nL;
      paramfldElem_.coordinates(sRef, X);
      xfldElemTrace_.unitNormal(sRefTrace, nL);

      qfldElem_.evalBasis(sRef, phi_.data(), nDOF_);
      xfldElem_.evalBasisGradient(sRef, qfldElem_, gradphi_.data(), nDOF_);

      T q;
      DLA::VectorS<3, T> gradq;
      qfldElem_.evalFromBasis(phi_.data(), nDOF_, q);
      qfldElem_.evalFromBasis(gradphi_.data(), nDOF_, gradq);

      call_with_derived<NDBCVector>(*this, bc_, q, gradq, X, nL, integrand, neqn);
    }

    // The entries for a condition of class BC.
    template <class BC>
    void operator()(const BC& bc, const T& q, const DLA::VectorS<3, T>& gradq, const VectorX& X, const VectorX& nL,
                    IntegrandType<Ti> integrand[], int neqn) const
    {
      Real A, B;
      bc.coefficients(A, B);
      Ti g;
      bc.data(X, nL, g);
      weakBCIntegrand(A, B, g, q, gradq, X, nL, integrand, neqn);
    }

    // The entries of the condition A q + B dq/dn = g at the point, with the basis values
    // and gradients of the point in the scratch arrays.
    void weakBCIntegrand(const Real& A, const Real& B, const Ti& g, const T& q, const DLA::VectorS<3, T>& gradq,
                         const VectorX& X, const VectorX& nL, IntegrandType<Ti> integrand[], int neqn) const
    {
      for (int k = 0; k < neqn; k++)
        integrand[k] = 0;

      // Boundary flux of the cell's weak form.
      const DLA::VectorS<3, T> F = pde_.flux(X[0], X[1], X[2], q, gradq);
      const T Fn = (nL[0]*F[0] + nL[1]*F[1]) + nL[2]*F[2];
      for (int k = 0; k < neqn; k++)
        integrand[k] += phi_[k]*Fn;

      // The condition's residual, K the identity.
      const DLA::VectorS<3, T> Kgradq = identityProduct(gradq);
      const T gradqn = (nL[0]*Kgradq[0] + nL[1]*Kgradq[1]) + nL[2]*Kgradq[2];
      const Ti r = (B*gradqn + A*q) - g;

      // No advection: a . n = 0.
      const Real an = 0;
      const Real AB = A*A + B*B;
      for (int k = 0; k < neqn; k++)
      {
        const VectorX Kgradphi = identityProduct(gradphi_[k]);
        const Real gradphin = (nL[0]*Kgradphi[0] + nL[1]*Kgradphi[1]) + nL[2]*Kgradphi[2];
        const Real w = ((B - A*an)*phi_[k] - A*gradphin)/AB;
        integrand[k] += w*r;
      }
    }

  private:
    // K v with K the 3 x 3 identity diffusion of the potential equation.
    template <class Tv>
    static DLA::VectorS<3, Tv> identityProduct(const DLA::VectorS<3, Tv>& v)
    {
      DLA::VectorS<3, Tv> Kv;
      for (int i = 0; i < 3; i++)
      {
        Kv[i] = 0;
        for (int j = 0; j < 3; j++)
          Kv[i] += (i == j ? 1.0 : 0.0)*v[j];
      }
      return Kv;
    }

    const PDE& pde_;
    const BCBase& bc_;
    const ElementXFieldTrace& xfldElemTrace_;
    const CanonicalTraceToCell canonicalTrace_;
    const ElementParam& xfldElem_;
    const ElementQField& qfldElem_;
    const ElementParam& paramfldElem_;
    const int nDOF_;
    mutable std::vector<Real> phi_;        // basis values at the point
    mutable std::vector<VectorX> gradphi_; // physical basis gradients at the point
  };

protected:
  const PDE& pde_;
  const BCBase& bc_;
  const std::vector<int> BoundaryGroups_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H
