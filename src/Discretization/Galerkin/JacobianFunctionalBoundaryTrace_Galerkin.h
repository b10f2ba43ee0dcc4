// JacobianFunctionalBoundaryTrace_Galerkin_impl<Surreal, FunctionalIntegrandBoundaryTrace,
// Vector>: the boundary-trace-group functor that adds the derivatives of an output's
// surface integral with respect to the solution DOFs that the process possesses into a
// derivative vector (an adjoint right-hand side).
//
// Contract:
// - Refers to the output integrand and to the caller's vector (one entry per possessed
//   DOF), which it adds to and never clears; owns nothing; lives for one pass
//   (IntegrateBoundaryTraceGroups.h). Surreal is SurrealS<1>; Vector is SLA::SparseVector.
// - check: "qfld.nDOFpossessed() == jacFunctional_q_.m()" (detail
//   "qfld.nDOFpossessed() = %d, jacFunctional_q_.m() = %d").
// - Per face: the left cell's DOFs numbered below jacFunctional_q_.m() are seeded one at a
//   time; the face integral is evaluated exactly as the functional pass does
//   (FunctionalBoundaryTrace_Galerkin.h) and its derivative added at the DOF's number. A
//   face without such a DOF is passed over.
#ifndef VARN_DISCRETIZATION_GALERKIN_JACOBIANFUNCTIONALBOUNDARYTRACE_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_JACOBIANFUNCTIONALBOUNDARYTRACE_GALERKIN_H

#include <vector>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class Surreal, class FunctionalIntegrandBoundaryTrace, template <class> class Vector>
class JacobianFunctionalBoundaryTrace_Galerkin_impl
  : public GroupIntegralBoundaryTraceType<
      JacobianFunctionalBoundaryTrace_Galerkin_impl<Surreal, FunctionalIntegrandBoundaryTrace, Vector>>
{
public:
  JacobianFunctionalBoundaryTrace_Galerkin_impl(const FunctionalIntegrandBoundaryTrace& fcn,
                                                Vector<double>& jacFunctional_q)
    : fcn_(fcn), jacFunctional_q_(jacFunctional_q) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    VARN_ASSERT_MSG(qfld.nDOFpossessed() == jacFunctional_q_.m(), "qfld.nDOFpossessed() = %d, jacFunctional_q_.m() = %d",
                    qfld.nDOFpossessed(), jacFunctional_q_.m());
  }

  template <class TopologyTrace, class TopologyL>
  void integrate(int cellGroupGlobalL,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, TopologyL>>& xfldCellL,
                 const FieldAssociativity<FieldGroupVolumeTraits<TopologyL, double>>& qfldCellL, int traceGroupGlobal,
                 const ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, TopologyTrace>>& xfldTrace,
                 int quadratureorder)
  {
    (void)cellGroupGlobalL;
    (void)traceGroupGlobal;
    ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
    Element<Surreal, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    const int n = qfldElemL.nDOF();
    std::vector<DLA::VectorS<3, Real>> gradphi(n);
    std::vector<int> mapDOFGlobal(n);
    std::vector<int> possessed; // element-local numbers of the DOFs the process possesses

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);

      qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobal.data(), n);
      possessed.clear();
      for (int i = 0; i < n; i++)
        if (mapDOFGlobal[i] < jacFunctional_q_.m())
          possessed.push_back(i);
      if (possessed.empty())
        continue;

      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      for (const int j : possessed)
      {
        for (int i = 0; i < n; i++)
          qfldElemL.DOF(i).deriv(0) = (i == j) ? 1 : 0;
        Surreal sum = 0;
        for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
        {
          Real w;
          quadrature.weight(iquad, w);
          const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
          const Real a = w*xfldElemTrace.jacobianDeterminant(P);
          Surreal J;
          FunctionalBoundaryTraceDetail::density<typename FunctionalIntegrandBoundaryTrace::OutputVector>(
            fcn_.output(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL, P, gradphi, J);
          sum += a*J;
        }
        jacFunctional_q_[mapDOFGlobal[j]] += sum.deriv(0);
      }
    }
  }

protected:
  const FunctionalIntegrandBoundaryTrace& fcn_;
  Vector<double>& jacFunctional_q_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_JACOBIANFUNCTIONALBOUNDARYTRACE_GALERKIN_H
