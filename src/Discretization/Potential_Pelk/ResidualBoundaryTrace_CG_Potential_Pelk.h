// ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBoundaryTrace, Vector, TR>: the
// boundary-trace-group functor of the potential equation's boundary-condition residual on
// the wake grid. For every face of a group it integrates the boundary-condition integrand
// over the face and adds the element residual of the face's left cell into the PDE block
// of the global residual, the equations of doubled wake DOFs into the rows of the DOFs
// they were doubled from (dupPointRow.h).
//
// Contract:
// - Refers to the integrand (its PDE, condition and BoundaryGroups_), to the residual
//   block and to the list of doubled DOFs; owns nothing; lives for one pass
//   (IntegrateBoundaryTraceGroups.h). Vector is SLA::SparseVector; TR is double or
//   SurrealS<6>; the solution values are double. Every face is visited, whatever its rank.
// - The block is added to, never cleared. check: "rsdPDEGlobal_.m() == qfld.nDOF()";
//   then the element, map and integral checks of what it calls. What was added stays on
//   failure.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_CG_POTENTIAL_PELK_H

#include <cstddef>
#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/Potential_Pelk/dupPointRow.h"
#include "Field/ElementConnectivity.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/FieldAssociativity.h"
#include "Topology/Dimension.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class IntegrandBoundaryTrace, template <class> class Vector, class TR>
class ResidualBoundaryTrace_CG_Potential_Pelk_impl
  : public GroupIntegralBoundaryTraceType<ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBoundaryTrace, Vector, TR>>
{
public:
  ResidualBoundaryTrace_CG_Potential_Pelk_impl(const IntegrandBoundaryTrace& fcn, Vector<TR>& rsdPDEGlobal,
                                               int dupPointOffset, const std::vector<int>& dupPointMap)
    : fcn_(fcn), rsdPDEGlobal_(rsdPDEGlobal), dupPointOffset(dupPointOffset), dupPointMap(dupPointMap) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    VARN_ASSERT(rsdPDEGlobal_.m() == qfld.nDOF());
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
    typedef ElementXField<PhysD3, TopoD3, TopologyL> ElementXFieldClassL;
    typedef Element<double, TopoD3, TopologyL> ElementQFieldClassL;
    typedef ElementXField<PhysD3, TopoD2, TopologyTrace> ElementXFieldTraceClass;
    typedef typename IntegrandBoundaryTrace::template BasisWeighted<double, TopoD2, TopologyTrace, TopoD3, TopologyL,
                                                                    ElementXFieldClassL> Evaluator;

    ElementXFieldClassL xfldElemL(xfldCellL.basis());
    ElementQFieldClassL qfldElemL(qfldCellL.basis());
    ElementXFieldTraceClass xfldElemTrace(xfldTrace.basis());
    const int n = qfldElemL.nDOF();
    GalerkinWeightedIntegral<TopoD2, TopologyTrace, TR, std::nullptr_t, std::nullptr_t> integral(quadratureorder, n);
    std::vector<int> mapDOFGlobal(n);
    std::vector<TR> rsdElem(n);

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);

      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      for (int k = 0; k < n; k++)
        rsdElem[k] = 0;
      integral(Evaluator(fcn_.pde(), fcn_.bc(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL), xfldElemTrace,
               rsdElem.data(), n);

      qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobal.data(), n);
      for (int k = 0; k < n; k++)
        rsdPDEGlobal_[dupPointRow(mapDOFGlobal[k], dupPointOffset, dupPointMap)] += rsdElem[k];
    }
  }

protected:
  const IntegrandBoundaryTrace& fcn_;
  Vector<TR>& rsdPDEGlobal_;

public:
  const int dupPointOffset;
  const std::vector<int>& dupPointMap;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_CG_POTENTIAL_PELK_H
