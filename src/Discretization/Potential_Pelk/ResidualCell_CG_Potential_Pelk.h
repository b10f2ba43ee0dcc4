// ResidualCell_CG_Potential_Pelk_impl<IntegrandCell, Vector, TR>: the cell-group functor
// of the potential equation's residual on the wake grid. For every cell of a group it
// integrates the cell integrand over the cell and adds the element residual into the PDE
// block of the global residual, the equations of doubled wake DOFs into the rows of the
// DOFs they were doubled from (dupPointRow.h).
//
// Contract:
// - Refers to the integrand (which lists the cell groups), to the residual block and to
//   the list of doubled DOFs; owns nothing; lives for one pass (IntegrateCellGroups.h).
// - Vector is SLA::SparseVector; TR is double or SurrealS<6> (the sensitivity residual,
//   whose integrand's PDE carries the six derivatives). The solution values are double.
// - The block is added to, never cleared. check: "rsdPDEGlobal_.m() == qfld.nDOF()";
//   integrate: "xfldCell.nElem() == qfldCell.nElem()" before any element; then the
//   element, map and integral checks of what it calls. What was added stays on failure.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALCELL_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALCELL_CG_POTENTIAL_PELK_H

#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/Potential_Pelk/dupPointRow.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/FieldAssociativity.h"
#include "Topology/Dimension.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class IntegrandCell, template <class> class Vector, class TR>
class ResidualCell_CG_Potential_Pelk_impl
  : public GroupIntegralCellType<ResidualCell_CG_Potential_Pelk_impl<IntegrandCell, Vector, TR>>
{
public:
  ResidualCell_CG_Potential_Pelk_impl(const IntegrandCell& fcn, Vector<TR>& rsdPDEGlobal, int dupPointOffset,
                                      const std::vector<int>& dupPointMap)
    : fcn_(fcn), rsdPDEGlobal_(rsdPDEGlobal), dupPointOffset(dupPointOffset), dupPointMap(dupPointMap) {}

  const std::vector<int>& cellGroups() const { return fcn_.cellGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    VARN_ASSERT(rsdPDEGlobal_.m() == qfld.nDOF());
  }

  template <class Topology>
  void integrate(int cellGroupGlobal,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Topology>>& xfldCell,
                 const FieldAssociativity<FieldGroupVolumeTraits<Topology, double>>& qfldCell, int quadratureorder)
  {
    (void)cellGroupGlobal;
    typedef ElementXField<PhysD3, TopoD3, Topology> ElementXFieldClass;
    typedef Element<double, TopoD3, Topology> ElementQFieldClass;
    typedef typename IntegrandCell::template BasisWeighted<double, TopoD3, Topology, ElementXFieldClass> Evaluator;

    ElementXFieldClass xfldElem(xfldCell.basis());
    ElementQFieldClass qfldElem(qfldCell.basis());
    const int n = qfldElem.nDOF();
    GalerkinWeightedIntegral<TopoD3, Topology, TR> integral(quadratureorder, n);
    std::vector<int> mapDOFGlobal(n);
    std::vector<TR> rsdElem(n);

    VARN_ASSERT(xfldCell.nElem() == qfldCell.nElem());
    for (int elem = 0; elem < xfldCell.nElem(); elem++)
    {
      xfldCell.getElement(xfldElem, elem);
      qfldCell.getElement(qfldElem, elem);
      for (int k = 0; k < n; k++)
        rsdElem[k] = 0;
      integral(Evaluator(fcn_.pde(), xfldElem, qfldElem), xfldElem, rsdElem.data(), n);
      qfldCell.associativity(elem).getGlobalMapping(mapDOFGlobal.data(), n);
      for (int k = 0; k < n; k++)
        rsdPDEGlobal_[dupPointRow(mapDOFGlobal[k], dupPointOffset, dupPointMap)] += rsdElem[k];
    }
  }

protected:
  const IntegrandCell& fcn_;
  Vector<TR>& rsdPDEGlobal_;

public:
  const int dupPointOffset;
  const std::vector<int>& dupPointMap;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALCELL_CG_POTENTIAL_PELK_H
