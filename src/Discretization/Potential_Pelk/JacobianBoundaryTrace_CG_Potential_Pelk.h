// JacobianBoundaryTrace_CG_Potential_Pelk_impl<Surreal, IntegrandBoundaryTrace,
// SparseMatrix>: the boundary-trace-group functor of the boundary-condition part of the
// potential equation's Jacobian block dR/dq on the wake grid. Each face's element matrix
// (the face cell's DOFs against themselves) is formed by forward derivatives, four DOFs
// seeded at a time (SurrealS<4>), and added into the block or the transposed view; a
// non-zero pattern or its view takes the block's positions without integration
// (JacobianBlockScatter.h); the rows of doubled wake DOFs are redirected as the
// residual's are (dupPointRow.h), columns never.
//
// Contract:
// - Refers to the integrand (its PDE, condition and groups), the block and the list of
//   doubled DOFs; owns nothing; lives for one pass (IntegrateBoundaryTraceGroups.h).
//   Surreal is SurrealS<1> (the callers' choice; the columns are differentiated four at
//   a time whatever it is).
// - check: "mtxGlobalPDE_q_.m() == qfld.nDOF()", then "mtxGlobalPDE_q_.n() ==
//   qfld.nDOFpossessed() + qfld.nDOFghost()"; then the element and integral checks of
//   what it calls. What was added stays on failure.
// - A condition whose entries do not depend on the state (the integrand's
//   dependsOnState(): wall, Neumann, control surface) has a Jacobian of exact zeros: the
//   matrix passes skip it, which leaves every entry as adding those zeros would (the
//   block's entries are never -0); a pattern still takes its positions.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_CG_POTENTIAL_PELK_H

#include <cstddef>
#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/Potential_Pelk/JacobianBlockScatter.h"
#include "Discretization/Potential_Pelk/dupPointRow.h"
#include "Field/ElementConnectivity.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/FieldAssociativity.h"
#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class Surreal, class IntegrandBoundaryTrace, class SparseMatrix>
class JacobianBoundaryTrace_CG_Potential_Pelk_impl
  : public GroupIntegralBoundaryTraceType<
      JacobianBoundaryTrace_CG_Potential_Pelk_impl<Surreal, IntegrandBoundaryTrace, SparseMatrix>>
{
public:
  JacobianBoundaryTrace_CG_Potential_Pelk_impl(const IntegrandBoundaryTrace& fcn, SparseMatrix& mtxGlobalPDE_q,
                                               int dupPointOffset, const std::vector<int>& dupPointMap)
    : fcn_(fcn), mtxGlobalPDE_q_(mtxGlobalPDE_q), dupPointOffset(dupPointOffset), dupPointMap(dupPointMap) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    VARN_ASSERT(mtxGlobalPDE_q_.m() == qfld.nDOF());
    VARN_ASSERT(mtxGlobalPDE_q_.n() == qfld.nDOFpossessed() + qfld.nDOFghost());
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
    if constexpr (!recordsPositionsOnly<SparseMatrix>::value)
    {
      if (!fcn_.dependsOnState())
        return;
    }
    // The face cell's columns are differentiated Width at a time, each integration giving
    // Width columns of the element matrix (Surreal is the callers' one-column choice).
    static const int Width = 4;
    typedef SurrealS<Width> SurrealColumns;
    typedef ElementXField<PhysD3, TopoD3, TopologyL> ElementXFieldClassL;
    typedef typename IntegrandBoundaryTrace::template BasisWeighted<SurrealColumns, TopoD2, TopologyTrace, TopoD3,
                                                                    TopologyL, ElementXFieldClassL> Evaluator;

    ElementXFieldClassL xfldElemL(xfldCellL.basis());
    Element<SurrealColumns, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const int n = qfldElemL.nDOF();
    GalerkinWeightedIntegral<TopoD2, TopologyTrace, SurrealColumns, std::nullptr_t, std::nullptr_t> integral(
      quadratureorder, n);
    std::vector<int> mapDOFGlobalL(n), mapDOFGlobalRowL(n);
    std::vector<SurrealColumns> rsdElemL(n);
    DLA::MatrixD<double> mtxElemL_qL(n, n);

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      setJacobianBlockZero(mtxElemL_qL);
      const int elemL = xfldTrace.getElementLeft(elem);
      // A pattern takes every position of the element's block, whatever its values.
      if constexpr (!recordsPositionsOnly<SparseMatrix>::value)
      {
        const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
        xfldCellL.getElement(xfldElemL, elemL);
        qfldCellL.getElement(qfldElemL, elemL);
        xfldTrace.getElement(xfldElemTrace, elem);
        const Evaluator evaluator(fcn_.pde(), fcn_.bc(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL);

        for (int j0 = 0; j0 < n; j0 += Width)
        {
          for (int i = 0; i < n; i++)
            for (int c = 0; c < Width; c++)
              qfldElemL.DOF(i).deriv(c) = (i == j0 + c) ? 1 : 0;
          for (int i = 0; i < n; i++)
            rsdElemL[i] = 0;
          integral(evaluator, xfldElemTrace, rsdElemL.data(), n);
          for (int i = 0; i < n; i++)
            for (int c = 0; c < Width && j0 + c < n; c++)
              mtxElemL_qL(i, j0 + c) = rsdElemL[i].deriv(c);
        }
      }

      qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobalL.data(), n);
      for (int i = 0; i < n; i++)
        mapDOFGlobalRowL[i] = dupPointRow(mapDOFGlobalL[i], dupPointOffset, dupPointMap);
      scatterJacobianBlock(mtxGlobalPDE_q_, mtxElemL_qL, mapDOFGlobalRowL.data(), n, mapDOFGlobalL.data(), n);
    }
  }

protected:
  const IntegrandBoundaryTrace& fcn_;
  SparseMatrix& mtxGlobalPDE_q_;

public:
  const int dupPointOffset;
  const std::vector<int>& dupPointMap;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_CG_POTENTIAL_PELK_H
