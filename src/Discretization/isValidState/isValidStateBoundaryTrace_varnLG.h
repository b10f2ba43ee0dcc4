// isValidStateBoundaryTrace_varnLG_impl<PDE, BCVector>: the boundary-trace-group functor
// of the state test of a boundary condition imposed through the potential equation: the
// condition is asked whether it admits the solution at every face quadrature point of
// the listed groups, and the caller's flag is cleared at the first state it refuses.
//
// Contract:
// - Refers to the PDE, the condition (as BCBase) and the caller's flag; owns its copy of
//   the group list; lives for one pass (IntegrateBoundaryTraceGroups.h; no check).
// - The flag is only ever cleared; a pass entered with it false examines nothing. When a
//   state is refused the point is written to standard output as
//   "Cartesian X = x, y, z" and a line end. No weights or Jacobians enter.
// - A condition of no class of BCVector raises the DeveloperException of
//   call_derived_isValidState.
#ifndef VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATEBOUNDARYTRACE_VARNLG_H
#define VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATEBOUNDARYTRACE_VARNLG_H

#include <iostream>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/isValidState/call_derived_isValidState.h"
#include "Field/ElementConnectivity.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/FieldAssociativity.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "pde/BCCategory.h"

namespace VARN
{

template <class PDE, class BCVector>
class isValidStateBoundaryTrace_varnLG_impl
  : public GroupIntegralBoundaryTraceType<isValidStateBoundaryTrace_varnLG_impl<PDE, BCVector>>
{
public:
  isValidStateBoundaryTrace_varnLG_impl(const PDE& pde, const BCBase& bc, const std::vector<int>& boundaryGroups,
                                        bool& isValid)
    : pde_(pde), bc_(bc), boundaryGroups_(boundaryGroups), isValid_(isValid) {}

  const std::vector<int>& boundaryGroups() const { return boundaryGroups_; }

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

    for (int elem = 0; elem < xfldTrace.nElem() && isValid_; elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      for (int iquad = 0; iquad < quadrature.nQuadrature() && isValid_; iquad++)
      {
        const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
        QuadratureCellTracePoint<TopoD3> Pc;
        TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, P, Pc);
        double q;
        qfldElemL.eval(Pc, q);
        DLA::VectorS<3, Real> N;
        xfldElemTrace.unitNormal(P, N);
        if (isValid_)
          call_derived_isValidState<BCVector>(bc_, N, q, isValid_);
        if (!isValid_)
        {
          DLA::VectorS<3, Real> X;
          xfldElemL.coordinates(Pc, X);
          std::cout << "Cartesian X = " << X[0] << ", " << X[1] << ", " << X[2] << std::endl;
        }
      }
    }
  }

protected:
  const PDE& pde_;
  const BCBase& bc_;
  const std::vector<int> boundaryGroups_;
  bool& isValid_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATEBOUNDARYTRACE_VARNLG_H
