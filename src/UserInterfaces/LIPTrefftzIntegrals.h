// The potential-flow solver's three Trefftz-plane integrals in one walk of its frames:
// the far-field force along a lift direction, the far-field side force (along y) and the
// induced drag.
//
// Contract:
//  - lipTrefftzIntegrals(pde, lift, xfld, qfld, frameGroups) gives, in this order, what
//    FunctionalTrefftz::integrate gives (rule order 4 on every frame group, from zero)
//    for IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> with the direction
//    lift, for the same with the direction (0, 1, 0), and for
//    IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real>, all three over
//    frameGroups: the same numbers, to the last bit, from one gather of each frame line's
//    cells and one location of each of its points.
//  - The checks and exceptions are those of FunctionalTrefftz::integrate and of the
//    integrands (LinearizedIncompressiblePotential3D_Trefftz.h); a failure leaves no
//    result. Reads the grid, the field and the PDE only; single-threaded.
#ifndef VARN_USERINTERFACES_LIPTREFFTZINTEGRALS_H
#define VARN_USERINTERFACES_LIPTREFFTZINTEGRALS_H

#include <array>
#include <vector>

#include "pde/FullPotential/LinearizedIncompressiblePotential3D_Trefftz.h"

namespace VARN
{

// The three integrands of one walk, over their common frame groups.
struct LIPTrefftzIntegrands
{
  typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> Force;
  typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real> Drag;

  const Force& lift;
  const Force& side;
  const Drag& drag;

  const std::vector<int>& frameGroups() const { return drag.frameGroups(); }
};

// The element loop of the walk: per frame line, the cells gathered once; per point, the
// location once and the three integrands, each summed over the line first as
// FunctionalTrefftz does.
class LIPTrefftzWalk : public TrefftzFrameTraversal<LIPTrefftzWalk>
{
  friend class TrefftzFrameTraversal<LIPTrefftzWalk>;

  template <class TopologyTrace, class TopologyCell>
  static void elementLoop(const LIPTrefftzIntegrands& fcn, const FrameGroup& frameGroup,
                          const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& traceGroup,
                          const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCellL,
                          const QField::FieldCellGroupType<TopologyCell>& qfldCellL,
                          const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCellR,
                          const QField::FieldCellGroupType<TopologyCell>& qfldCellR, int quadratureorder,
                          std::array<double, 3>& integrals)
  {
    ElementXField<PhysD3, TopoD3, TopologyCell> xfldElemL(xfldCellL.basis()), xfldElemR(xfldCellR.basis());
    Element<double, TopoD3, TopologyCell> qfldElemL(qfldCellL.basis()), qfldElemR(qfldCellR.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(traceGroup.basis());
    ElementXField<PhysD3, TopoD1, Line> xfldElemFrame(frameGroup.basis());
    const QuadratureLine quadrature(quadratureorder);
    TrefftzDetail::FramePoint<TopologyCell> P(xfldElemL, xfldElemR, qfldElemL.nDOF(), qfldElemR.nDOF());

    for (int elem = 0; elem < frameGroup.nElem(); elem++)
    {
      frameGroup.getElement(xfldElemFrame, elem);
      const int face = frameGroup.getElementLeft(elem);
      const CanonicalTraceToCell cFrame = frameGroup.getCanonicalTraceLeft(elem);
      traceGroup.getElement(xfldElemTrace, face);
      const CanonicalTraceToCell cL = traceGroup.getCanonicalTraceLeft(face);
      const CanonicalTraceToCell cR = traceGroup.getCanonicalTraceRight(face);
      xfldCellL.getElement(xfldElemL, traceGroup.getElementLeft(face));
      qfldCellL.getElement(qfldElemL, traceGroup.getElementLeft(face));
      xfldCellR.getElement(xfldElemR, traceGroup.getElementRight(face));
      qfldCellR.getElement(qfldElemR, traceGroup.getElementRight(face));

      double lift = 0, side = 0, drag = 0;
      for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
      {
        const Real w = quadrature.weight(iquad);
        const Real dJ = TrefftzDetail::locate(xfldElemFrame, xfldElemTrace, cFrame, cL, cR,
                                              quadrature.quadraturePoint(iquad), P);
        lift += (w*dJ)*fcn.lift(P, qfldElemL, qfldElemR);
        side += (w*dJ)*fcn.side(P, qfldElemL, qfldElemR);
        drag += (w*dJ)*fcn.drag(P, qfldElemL, qfldElemR);
      }
      integrals[0] += lift;
      integrals[1] += side;
      integrals[2] += drag;
    }
  }
};

template <class PDE>
std::array<double, 3> lipTrefftzIntegrals(const PDE& pde, const DLA::VectorS<3, Real>& lift, const XField3D_Wake& xfld,
                                          const Field<PhysD3, TopoD3, double>& qfld,
                                          const std::vector<int>& frameGroups)
{
  const LIPTrefftzIntegrands::Force liftForce(pde, lift, frameGroups), sideForce(pde, {0, 1, 0}, frameGroups);
  const LIPTrefftzIntegrands::Drag drag(frameGroups, pde);
  const std::vector<int> orders(xfld.nBoundaryFrameGroups(), 4);
  std::array<double, 3> integrals{};
  LIPTrefftzWalk::integrate(LIPTrefftzIntegrands{liftForce, sideForce, drag}, xfld, qfld, orders.data(),
                            (int)orders.size(), integrals);
  return integrals;
}

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPTREFFTZINTEGRALS_H
