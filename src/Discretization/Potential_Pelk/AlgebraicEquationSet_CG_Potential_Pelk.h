// AlgebraicEquationSet_CG_Potential_Pelk<NDPDEClass, BCNDConvert, BCVector, Traits,
// XFieldType>: the algebraic equation set of the linearised potential problem on the wake
// grid, continuous Galerkin. It owns the cell, wake-cut and trailing-edge (Kutta)
// integrands, the boundary conditions made from the condition dictionary and their
// boundary-trace integrands, and assembles the residual, the Jacobian, its non-zero
// pattern and their transposes from the four kinds of terms, in the order cells, wake
// cut, trailing edges, boundary conditions. It moves solutions between the system vector
// and the fields and reports the system's block layout.
//
// Contract:
// - Refers to the grid, the potential field qfld (order 1, DOF k on grid node k), the
//   multiplier field lgfld and the PDE; they must outlive it and are not touched by the
//   destructor. The condition dictionary is read during construction only.
// - Two blocks: state block iq = 0 (potential DOFs, possessed then ghost) and ilg = 1
//   (multiplier DOFs); equation block iPDE = 0 (possessed potential DOFs) and iBC = 1.
//   Every term lands in block (0, 0); the multiplier blocks receive nothing.
// - Rows: the cell and boundary-condition terms add the equation of a doubled wake DOF
//   into the row of its original (dupPointOrigins_); the rows of doubled DOFs hold only
//   the wake-cut term, the Kutta rows only the trailing-edge term.
// - residual and jacobian add into what they are given, never clear it. The matrix form
//   of jacobian needs the sparsity its pattern form records (the pattern is assembled
//   with quadrature order 0, the values with order 2, per group).
// - Failures are the exceptions of the terms (their headers), of the size checks below
//   and "jac.m() == 2", "jac.n() == 2"; what was added before a failure stays.
// - One thread at a time; nothing is locked.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/mpl/vector.hpp>

#include "Discretization/AlgebraicEquationSet_Debug.h"
#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Galerkin/IntegrandCell_Galerkin.h"
#include "Discretization/Galerkin/IntegrateBoundaryTrace_Dispatch_Galerkin.h"
#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Discretization/IntegrateCellGroups.h"
#include "Discretization/Potential_Pelk/IntegrandBoundaryFrame_CG_LIP_Pelk.h"
#include "Discretization/Potential_Pelk/IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianBoundaryFrame_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianBoundaryTrace_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianCell_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualBoundaryFrame_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualBoundaryTrace_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualCell_CG_Potential_Pelk.h"
#include "Discretization/isValidState/isValidStateBoundaryTrace_varnLG.h"
#include "Discretization/isValidState/isValidStateCell.h"
#include "Discretization/routeBoundaryTraces.h"
#include "Field/Field.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDTranspose.h"
#include "Python/PyDict.h"
#include "pde/BCParameters.h"
#include "pde/BCCategory.h"

namespace VARN
{

// The order vectors' length: the largest of the grid's boundary-trace, boundary-frame and
// cell group counts.
template <class XFieldType>
int potentialPelkGroupCount(const XFieldType& xfld)
{
  return std::max({xfld.nBoundaryTraceGroups(), xfld.nBoundaryFrameGroups(), xfld.nCellGroups()});
}

// The blocks of a system vector (a column view) addressed as q[i].
template <class View>
struct SystemBlocks
{
  View& view;
  auto& operator[](int i) const { return view(i, 0); }
};

template <class NDPDEClass, template <class, class> class BCNDConvert, class BCVector, class Traits,
          class XFieldType>
class AlgebraicEquationSet_CG_Potential_Pelk : public AlgebraicEquationSet_Debug<NDPDEClass, Traits>
{
public:
  typedef AlgebraicEquationSet_Debug<NDPDEClass, Traits> DebugBaseType;
  typedef typename DebugBaseType::SystemVectorView SystemVectorView;
  typedef typename DebugBaseType::SystemMatrixView SystemMatrixView;
  typedef typename DebugBaseType::SystemNonZeroPatternView SystemNonZeroPatternView;
  typedef typename DebugBaseType::ResidualNorms ResidualNorms;
  typedef Field<PhysD3, TopoD3, double> QFieldType;
  typedef IntegrandCell_Galerkin<NDPDEClass> IntegrandCellClass;
  typedef IntegrandBoundaryTrace<NDPDEClass,
                                 NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                                  BCCategory::WakeCut_Potential_Pelk>,
                                 Galerkin> IntegrandTrace_Galerkin_WakeCut;
  typedef IntegrandBoundaryFrame_CG_Potential_Pelk<NDPDEClass> IntegrandFrameClass;
  typedef IntegrateBoundaryTrace_Dispatch_Galerkin<NDPDEClass, BCNDConvert, BCVector, Galerkin> DispatchClass;
  typedef typename DispatchClass::IntegrandBCType IntegrandBCClass;
  typedef typename DispatchClass::NDBCVector NDBCVector;
  typedef std::map<std::string, std::shared_ptr<BCBase>> BCMap;

  static const int iq = 0, ilg = 1, iPDE = 0, iBC = 1;

  AlgebraicEquationSet_CG_Potential_Pelk(const XFieldType& xfld, QFieldType& qfld, QFieldType& lgfld,
                                         const NDPDEClass& pde, int quadOrder, const std::vector<Real>& tol,
                                         const std::vector<int>& cellGroups, const std::vector<int>& wakeGroups,
                                         PyDict& bcList,
                                         const std::map<std::string, std::vector<int>>& bcBoundaryGroups)
    : DebugBaseType(pde, tol), integrandCell_(pde, cellGroups),
      integrandWakeCut_(pde, wakeGroups, xfld.dupPointOffset_, xfld.KuttaPoints_),
      integrandFrame_(xfld.dupPointOffset_, xfld.KuttaPoints_, pde),
      bcMap_(BCParameters<BCVector>::createBCs(pde, bcList)), bcDispatch_(pde, bcList, bcMap_, bcBoundaryGroups),
      xfld_(xfld), qfld_(qfld), lgfld_(lgfld), pde_(pde),
      quadOrder_(potentialPelkGroupCount(xfld), quadOrder), quadOrderPattern_(potentialPelkGroupCount(xfld), 0)
  {
  }

  ~AlgebraicEquationSet_CG_Potential_Pelk() override {}

  // residual, state test
  void residual(SystemVectorView& rsd) override;
  bool isValidState(const SystemVectorView& q) override;

  // Jacobian and its pattern (quadOrder_ and quadOrderPattern_), and their transposes.
  void jacobian(SystemMatrixView& mtx) override { jacobian(mtx, quadOrder_); }
  void jacobian(SystemNonZeroPatternView& nz) override { jacobian(nz, quadOrderPattern_); }
  virtual void jacobianTranspose(SystemMatrixView& mtxT)
  {
    jacobian(DLA::MatrixDTranspose<SLA::SparseMatrix_CRS<double>>(mtxT), quadOrder_);
  }
  virtual void jacobianTranspose(SystemNonZeroPatternView& nzT)
  {
    jacobian(DLA::MatrixDTranspose<SLA::SparseNonZeroPattern<double>>(nzT), quadOrderPattern_);
  }
  template <class SparseMatrixType>
  void jacobian(SparseMatrixType jac, const std::vector<int>& quadratureOrder);

  ResidualNorms residualNorms(const SystemVectorView& rsd) const override
  {
    return {{blockNorm(rsd(iPDE, 0), qfld_.nDOF())}, {blockNorm(rsd(iBC, 0), lgfld_.nDOF())}};
  }

  void setSolutionField(const SystemVectorView& qView) override
  {
    const SystemBlocks<const SystemVectorView> q{qView};
    const int nDOFPDE = qfld_.nDOFpossessed() + qfld_.nDOFghost();
    VARN_ASSERT(nDOFPDE == q[iq].m());
    for (int k = 0; k < nDOFPDE; k++)
      qfld_.DOF(k) = q[iq][k];
    const int nDOFBC = lgfld_.nDOFpossessed() + lgfld_.nDOFghost();
    VARN_ASSERT(nDOFBC == q[ilg].m());
    for (int k = 0; k < nDOFBC; k++)
      lgfld_.DOF(k) = q[ilg][k];
  }

  void fillSystemVector(SystemVectorView& qView) const override
  {
    const SystemBlocks<SystemVectorView> q{qView};
    const int nDOFPDE = qfld_.nDOFpossessed() + qfld_.nDOFghost();
    VARN_ASSERT(nDOFPDE == q[iq].m());
    for (int k = 0; k < nDOFPDE; k++)
      q[iq][k] = qfld_.DOF(k);
    const int nDOFBC = lgfld_.nDOFpossessed() + lgfld_.nDOFghost();
    VARN_ASSERT(nDOFBC == q[ilg].m());
    for (int k = 0; k < nDOFBC; k++)
      q[ilg][k] = lgfld_.DOF(k);
  }

  DLA::VectorD<SLA::SparseVectorSize> equationVectorSize() const override
  {
    DLA::VectorD<SLA::SparseVectorSize> sizes(2);
    sizes[iPDE] = qfld_.nDOFpossessed();
    sizes[iBC] = lgfld_.nDOFpossessed();
    return sizes;
  }

  DLA::VectorD<SLA::SparseVectorSize> stateVectorSize() const override
  {
    DLA::VectorD<SLA::SparseVectorSize> sizes(2);
    sizes[iq] = qfld_.nDOFpossessed() + qfld_.nDOFghost();
    sizes[ilg] = lgfld_.nDOFpossessed() + lgfld_.nDOFghost();
    return sizes;
  }

  DLA::MatrixD<SLA::SparseMatrixSize> systemMatrixSize() const override
  {
    const int qP = qfld_.nDOFpossessed(), qPG = qP + qfld_.nDOFghost();
    const int lP = lgfld_.nDOFpossessed(), lPG = lP + lgfld_.nDOFghost();
    return {{{qP, qPG}, {qP, lPG}}, {{lP, qPG}, {lP, lPG}}};
  }

  int residualBlockPDE() const override { return iPDE; }
  int stateBlock() const override { return iq; }
  virtual int nResidualNorms() const { return 2; }

  virtual std::shared_ptr<mpi::communicator> comm() const { return xfld_.comm(); }

  virtual void syncDOFs()
  {
    qfld_.syncDOFs();
    lgfld_.syncDOFs();
  }

  void residualTitles(std::vector<std::string>& titles, std::vector<int>& idx) const override
  {
    titles = {"PDE : ", "BC  : "};
    idx = {iPDE, iBC};
  }

  const QFieldType& linesearchField() const override { return qfld_; }

  // The parts, for the sensitivity equation set and the tests.
  const IntegrandCellClass& integrandCell() const { return integrandCell_; }
  const IntegrandTrace_Galerkin_WakeCut& integrandWakeCut() const { return integrandWakeCut_; }
  const IntegrandFrameClass& integrandFrame() const { return integrandFrame_; }
  const DispatchClass& bcDispatch() const { return bcDispatch_; }
  const std::vector<int>& quadOrder() const { return quadOrder_; }
  const std::vector<int>& quadOrderPattern() const { return quadOrderPattern_; }

protected:
  // sqrt of the sum of squares of the first n entries of a block.
  static Real blockNorm(const SLA::SparseVector<double>& block, int n)
  {
    Real sum = 0;
    for (int k = 0; k < n; k++)
      sum += block[k]*block[k];
    return std::sqrt(sum);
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
  const std::vector<int> quadOrderPattern_;
};

template <class NDPDEClass, template <class, class> class BCNDConvert, class BCVector, class Traits,
          class XFieldType>
void AlgebraicEquationSet_CG_Potential_Pelk<NDPDEClass, BCNDConvert, BCVector, Traits, XFieldType>::residual(
  SystemVectorView& rsd)
{
  SLA::SparseVector<double>& rsdPDEGlobal = rsd(iPDE, 0);
  const int offset = xfld_.dupPointOffset_;
  const std::vector<int>& origins = xfld_.dupPointOrigins_;

  IntegrateCellGroups<TopoD3>::integrate(
    ResidualCell_CG_Potential_Pelk_impl<IntegrandCellClass, SLA::SparseVector, double>(integrandCell_, rsdPDEGlobal,
                                                                                       offset, origins),
    xfld_, qfld_, quadOrder_.data(), xfld_.nCellGroups());
  ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(integrandWakeCut_, qfld_, quadOrder_.data(),
                                                                     xfld_.nBoundaryTraceGroups(), rsdPDEGlobal);
  ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(integrandFrame_, xfld_, qfld_, quadOrder_.data(),
                                                             xfld_.nBoundaryFrameGroups(), rsdPDEGlobal);
  routeBoundaryTraces<boost::mpl::vector1<IntegrandBCClass>, boost::mpl::vector0<>>(
    bcDispatch_.integrands(),
    [&](const IntegrandBCClass& fcn) {
      IntegrateBoundaryTraceGroups<TopoD3>::integrate(
        ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBCClass, SLA::SparseVector, double>(fcn, rsdPDEGlobal,
                                                                                                  offset, origins),
        xfld_, qfld_, quadOrder_.data(), xfld_.nBoundaryTraceGroups());
    },
    [](const IntegrandBoundaryTraceBase&) {});
}

template <class NDPDEClass, template <class, class> class BCNDConvert, class BCVector, class Traits,
          class XFieldType>
bool AlgebraicEquationSet_CG_Potential_Pelk<NDPDEClass, BCNDConvert, BCVector, Traits, XFieldType>::isValidState(
  const SystemVectorView& q)
{
  bool isValid = true;
  this->setSolutionField(q);
  IntegrateCellGroups<TopoD3>::integrate(
    isValidStateCell_impl<NDPDEClass>(pde_, integrandCell_.cellGroups(), isValid), xfld_, qfld_, quadOrder_.data(),
    xfld_.nCellGroups());
  routeBoundaryTraces<boost::mpl::vector1<IntegrandBCClass>, boost::mpl::vector0<>>(
    bcDispatch_.integrands(),
    [&](const IntegrandBCClass& fcn) {
      IntegrateBoundaryTraceGroups<TopoD3>::integrate(
        isValidStateBoundaryTrace_varnLG_impl<NDPDEClass, NDBCVector>(pde_, fcn.bc(), fcn.boundaryGroups(), isValid),
        xfld_, qfld_, quadOrder_.data(), xfld_.nBoundaryTraceGroups());
    },
    [](const IntegrandBoundaryTraceBase&) {});
  return isValid;
}

template <class NDPDEClass, template <class, class> class BCNDConvert, class BCVector, class Traits,
          class XFieldType>
template <class SparseMatrixType>
void AlgebraicEquationSet_CG_Potential_Pelk<NDPDEClass, BCNDConvert, BCVector, Traits, XFieldType>::jacobian(
  SparseMatrixType jac, const std::vector<int>& quadratureOrder)
{
  VARN_ASSERT(jac.m() == 2);
  VARN_ASSERT(jac.n() == 2);
  auto&& mtxGlobalPDE_q = jac(iPDE, iq);
  typedef typename std::decay<decltype(mtxGlobalPDE_q)>::type Block;
  const int offset = xfld_.dupPointOffset_;
  const std::vector<int>& origins = xfld_.dupPointOrigins_;

  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, IntegrandCellClass, Block>(integrandCell_, mtxGlobalPDE_q,
                                                                               offset, origins),
    xfld_, qfld_, quadratureOrder.data(), xfld_.nCellGroups());
  JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(
    integrandWakeCut_, qfld_, quadratureOrder.data(), xfld_.nBoundaryTraceGroups(), mtxGlobalPDE_q);
  JacobianBoundaryFrame_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(
    integrandFrame_, xfld_, qfld_, quadratureOrder.data(), xfld_.nBoundaryFrameGroups(), mtxGlobalPDE_q);
  routeBoundaryTraces<boost::mpl::vector1<IntegrandBCClass>, boost::mpl::vector0<>>(
    bcDispatch_.integrands(),
    [&](const IntegrandBCClass& fcn) {
      IntegrateBoundaryTraceGroups<TopoD3>::integrate(
        JacobianBoundaryTrace_CG_Potential_Pelk_impl<SurrealS<1>, IntegrandBCClass, Block>(fcn, mtxGlobalPDE_q, offset,
                                                                                          origins),
        xfld_, qfld_, quadratureOrder.data(), xfld_.nBoundaryTraceGroups());
    },
    [](const IntegrandBoundaryTraceBase&) {});
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_ALGEBRAICEQUATIONSET_CG_POTENTIAL_PELK_H
