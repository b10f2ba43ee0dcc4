// SensitivityEquationSet_CG_Potential_Pelk<NDPDEClass, BCNDConvert, BCVector, XFieldType>:
// the residual of the potential equation set (AlgebraicEquationSet_CG_Potential_Pelk.h)
// over the sensitivity PDE, whose free stream and rotation rates carry six derivatives
// (SurrealS<6>), at the potential the primal solve left in the field. One residual gives
// every entry's value (the primal residual) and its six flight-parameter derivatives.
//
// Contract:
// - NDPDEClass is the PDE adapter on SurrealS<6>, BCVector the conditions on SurrealS<6>.
//   Built from the same arguments as the equation set (no tolerances); refers to the
//   grid, the fields and the PDE, which must outlive it; owns its integrands and
//   conditions. No virtual operations; lives for one stability-derivative computation.
// - residual(rsd) adds cells, wake cut, trailing edges and boundary conditions, in this
//   order and with the equation set's row rules, into block 0 of rsd (one SurrealS<6>
//   per potential DOF); it never clears rsd. Failures are those of the terms.
// - zeroStateResidual(rsd) is residual(rsd) at a potential that is zero at every DOF
//   (refused otherwise: "the potential is %g at DOF %d, not zero"): the cell terms,
//   grad(phi_k) . grad q with no source, are exact zeros there and are not integrated, nor
//   are the conditions whose every entry is an exact zero there (the integrand's
//   vanishesAtZeroState(): a Dirichlet or Neumann condition of datum 0), so that it adds,
//   bit for bit, what residual adds to a cleared rsd in the time of the other trace and
//   boundary terms alone. (A sum that starts at +0 is never -0 after additions, so adding
//   exact zeros to it changes none of its bits.)
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_SENSITIVITYEQUATIONSET_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_SENSITIVITYEQUATIONSET_CG_POTENTIAL_PELK_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk.h"
#include "Surreal/SurrealS.h"

namespace VARN
{

template <class NDPDEClass, template <class, class> class BCNDConvert, class BCVector, class XFieldType>
class SensitivityEquationSet_CG_Potential_Pelk
{
public:
  typedef SurrealS<6> ArrayQR;
  typedef DLA::MatrixDView<SLA::SparseVector<ArrayQR>> SystemVectorView;
  typedef Field<PhysD3, TopoD3, double> QFieldType;
  typedef IntegrandCell_Galerkin<NDPDEClass> IntegrandCellClass;
  typedef IntegrandBoundaryTrace<NDPDEClass,
                                 NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                                  BCCategory::WakeCut_Potential_Pelk>,
                                 Galerkin> IntegrandTrace_Galerkin_WakeCut;
  typedef IntegrandBoundaryFrame_CG_Potential_Pelk<NDPDEClass> IntegrandFrameClass;
  typedef IntegrateBoundaryTrace_Dispatch_Galerkin<NDPDEClass, BCNDConvert, BCVector, Galerkin> DispatchClass;
  typedef typename DispatchClass::IntegrandBCType IntegrandBCClass;
  typedef std::map<std::string, std::shared_ptr<BCBase>> BCMap;

  static const int iPDE = 0;

  SensitivityEquationSet_CG_Potential_Pelk(const XFieldType& xfld, QFieldType& qfld, QFieldType& lgfld,
                                           const NDPDEClass& pde, int quadOrder, const std::vector<int>& cellGroups,
                                           const std::vector<int>& wakeGroups, PyDict& bcList,
                                           const std::map<std::string, std::vector<int>>& bcBoundaryGroups)
    : integrandCell_(pde, cellGroups), integrandWakeCut_(pde, wakeGroups, xfld.dupPointOffset_, xfld.KuttaPoints_),
      integrandFrame_(xfld.dupPointOffset_, xfld.KuttaPoints_, pde),
      bcMap_(BCParameters<BCVector>::createBCs(pde, bcList)), bcDispatch_(pde, bcList, bcMap_, bcBoundaryGroups),
      xfld_(xfld), qfld_(qfld), lgfld_(lgfld), pde_(pde), quadOrder_(potentialPelkGroupCount(xfld), quadOrder)
  {
  }

  void residual(SystemVectorView& rsd)
  {
    SLA::SparseVector<ArrayQR>& rsdPDEGlobal = rsd(iPDE, 0);
    IntegrateCellGroups<TopoD3>::integrate(
      ResidualCell_CG_Potential_Pelk_impl<IntegrandCellClass, SLA::SparseVector, ArrayQR>(
        integrandCell_, rsdPDEGlobal, xfld_.dupPointOffset_, xfld_.dupPointOrigins_),
      xfld_, qfld_, quadOrder_.data(), xfld_.nCellGroups());
    traceAndBoundaryResidual(rsdPDEGlobal, false);
  }

  void zeroStateResidual(SystemVectorView& rsd)
  {
    for (int k = 0; k < qfld_.nDOF(); k++)
      VARN_ASSERT_MSG(qfld_.DOF(k) == 0, "the potential is %g at DOF %d, not zero", qfld_.DOF(k), k);
    traceAndBoundaryResidual(rsd(iPDE, 0), true);
  }

protected:
  // The wake cut, trailing edges and boundary conditions, in this order; at a zero state,
  // without the conditions that vanish there.
  void traceAndBoundaryResidual(SLA::SparseVector<ArrayQR>& rsdPDEGlobal, bool zeroState)
  {
    const int offset = xfld_.dupPointOffset_;
    const std::vector<int>& origins = xfld_.dupPointOrigins_;
    ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(integrandWakeCut_, qfld_, quadOrder_.data(),
                                                                       xfld_.nBoundaryTraceGroups(), rsdPDEGlobal);
    ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(integrandFrame_, xfld_, qfld_, quadOrder_.data(),
                                                               xfld_.nBoundaryFrameGroups(), rsdPDEGlobal);
    routeBoundaryTraces<boost::mpl::vector1<IntegrandBCClass>, boost::mpl::vector0<>>(
      bcDispatch_.integrands(),
      [&](const IntegrandBCClass& fcn) {
        if (zeroState && fcn.vanishesAtZeroState())
          return;
        IntegrateBoundaryTraceGroups<TopoD3>::integrate(
          ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBCClass, SLA::SparseVector, ArrayQR>(
            fcn, rsdPDEGlobal, offset, origins),
          xfld_, qfld_, quadOrder_.data(), xfld_.nBoundaryTraceGroups());
      },
      [](const IntegrandBoundaryTraceBase&) {});
  }

  IntegrandCellClass integrandCell_;
  IntegrandTrace_Galerkin_WakeCut integrandWakeCut_;
  IntegrandFrameClass integrandFrame_;
  BCMap bcMap_;
  DispatchClass bcDispatch_;
  const XFieldType& xfld_;
  QFieldType& qfld_;
  QFieldType& lgfld_;
  const NDPDEClass& pde_;
  const std::vector<int> quadOrder_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_SENSITIVITYEQUATIONSET_CG_POTENTIAL_PELK_H
