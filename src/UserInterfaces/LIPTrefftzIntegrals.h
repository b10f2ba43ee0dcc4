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

// The three integrands of one walk, over their common frame groups, as one integrand of
// three values: FunctionalTrefftz sums each over a line first, then adds the line.
struct LIPTrefftzIntegrands
{
  typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> Force;
  typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real> Drag;

  const Force& lift;
  const Force& side;
  const Drag& drag;

  const std::vector<int>& frameGroups() const { return drag.frameGroups(); }

  template <class TopologyCell, class Tq>
  DLA::VectorS<3, Real> operator()(TrefftzDetail::FramePoint<TopologyCell>& P, const Element<Tq, TopoD3, TopologyCell>& qL,
                                   const Element<Tq, TopoD3, TopologyCell>& qR) const
  {
    return {lift(P, qL, qR), side(P, qL, qR), drag(P, qL, qR)};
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
  DLA::VectorS<3, Real> integrals = 0;
  FunctionalTrefftz::integrate(LIPTrefftzIntegrands{liftForce, sideForce, drag}, xfld, qfld, orders.data(),
                               (int)orders.size(), integrals);
  return {integrals[0], integrals[1], integrals[2]};
}

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPTREFFTZINTEGRALS_H
