// FunctionalBoundaryTrace_Galerkin_impl<IntegrandBoundaryTrace, T>: the boundary-trace
// group functor that integrates an output (a surface force or moment density) over the
// faces of the output integrand's groups into one number of type T.
//
// Contract:
// - Refers to the output integrand (its output and BoundaryGroups_) and to the caller's
//   value, which it adds to and never clears; owns nothing; lives for one pass
//   (IntegrateBoundaryTraceGroups.h). T is double or SurrealS<6> (sensitivities through
//   the output's PDE); the solution values are double.
// - check(qfld) takes the process rank from the grid's communicator; a face whose left
//   cell carries another rank is passed over right after its solution element is
//   gathered.
// - Per face: the sum over the face rule of w * dJ * J(X, N, q, grad q), the density
//   evaluated on the left cell's solution at the face point, N the face's unit normal.
//   An output of a class outside the integrand's list raises the DeveloperException of
//   call_derived_functional; what was added before stays.
#ifndef VARN_DISCRETIZATION_GALERKIN_FUNCTIONALBOUNDARYTRACE_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_FUNCTIONALBOUNDARYTRACE_GALERKIN_H

#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Discretization/GroupIntegral_Type.h"
#include "Field/ElementConnectivity.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/FieldAssociativity.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/Dimension.h"
#include "pde/call_derived_functional.h"
#include "tools/Real.h"

namespace VARN
{

namespace FunctionalBoundaryTraceDetail
{
// The output density J at face point P of a face whose left cell holds the solution
// element qfldElemL (values of Tq): X, q and grad q on the left cell at the point, N the
// face's unit normal there.
template <class OutputVector, class Tq, class TJ, class TopologyTrace, class TopologyL>
void density(const OutputBase& output, const ElementXField<PhysD3, TopoD2, TopologyTrace>& xfldElemTrace,
             const CanonicalTraceToCell& canonicalTraceL, const ElementXField<PhysD3, TopoD3, TopologyL>& xfldElemL,
             const Element<Tq, TopoD3, TopologyL>& qfldElemL, const QuadraturePoint<TopoD2>& P,
             std::vector<DLA::VectorS<3, Real>>& gradphi, TJ& J)
{
  QuadratureCellTracePoint<TopoD3> Pc;
  TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, P, Pc);
  DLA::VectorS<3, Real> N, X;
  xfldElemTrace.unitNormal(P, N);
  xfldElemL.coordinates(Pc, X);
  Tq q;
  qfldElemL.eval(Pc, q);
  const int n = qfldElemL.nDOF();
  xfldElemL.evalBasisGradient(Pc, qfldElemL, gradphi.data(), n);
  DLA::VectorS<3, Tq> gradq;
  qfldElemL.evalFromBasis(gradphi.data(), n, gradq);
  call_derived_functional<OutputVector>(output, X, N, q, gradq, J);
}
} // namespace FunctionalBoundaryTraceDetail

template <class IntegrandBoundaryTrace, class T>
class FunctionalBoundaryTrace_Galerkin_impl
  : public GroupIntegralBoundaryTraceType<FunctionalBoundaryTrace_Galerkin_impl<IntegrandBoundaryTrace, T>>
{
public:
  FunctionalBoundaryTrace_Galerkin_impl(const IntegrandBoundaryTrace& fcn, T& functional)
    : fcn_(fcn), functional_(functional), comm_rank_(0) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    comm_rank_ = qfld.getXField().comm()->rank();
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
    Element<double, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    std::vector<DLA::VectorS<3, Real>> gradphi(qfldElemL.nDOF());

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);

      qfldCellL.getElement(qfldElemL, elemL);
      if (qfldElemL.rank() != comm_rank_)
        continue;
      xfldCellL.getElement(xfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      T sum = 0;
      for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
      {
        Real w;
        quadrature.weight(iquad, w);
        const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
        const Real a = w*xfldElemTrace.jacobianDeterminant(P);
        T J;
        FunctionalBoundaryTraceDetail::density<typename IntegrandBoundaryTrace::OutputVector>(
          fcn_.output(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL, P, gradphi, J);
        sum += a*J;
      }
      functional_ += sum;
    }
  }

protected:
  const IntegrandBoundaryTrace& fcn_;
  T& functional_;
  int comm_rank_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_FUNCTIONALBOUNDARYTRACE_GALERKIN_H
