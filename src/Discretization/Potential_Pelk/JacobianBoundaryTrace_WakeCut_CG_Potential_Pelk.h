// JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<Surreal, TopoD3>: the derivative of the
// wake-cut residual (ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk.h) with respect to
// the potential DOFs, added into the Jacobian block of potential rows and columns, its
// non-zero pattern or the transposed view of either (JacobianBlockScatter.h). For every
// wake-cut face the left and right cells' DOFs are seeded four at a time (SurrealS<4>,
// left first) and the four element blocks (left/right rows against left/right columns)
// are scattered whole; rows and columns keep their own numbers (doubled DOFs are not
// redirected).
//
// Contract of integrate(fcn, qfld, quadratureorder, ngroup, mtxGlobalPDE_q):
// - Surreal is SurrealS<1> (the callers' choice; the columns are differentiated four at a
//   time whatever it is); fcn the wake-cut integrand over the double PDE; qfld the
//   order-1 potential whose DOF numbers are the grid's node numbers; quadratureorder is
//   indexed by boundary-trace group; the target is added to, never cleared.
// - The rows are those the residual fills: every left-cell DOF (entries zero) and the
//   right-cell DOFs from dupPointOffset on; right rows of undoubled DOFs and of Kutta
//   points hold explicit zeros. The pattern forms record every position of the four
//   blocks without integrating them, so a matrix built on them holds every position.
// - Checks: "mtxGlobalPDE_q.m() == qfld.nDOF()", "ngroup == xfld.nBoundaryTraceGroups()"
//   before anything; per group the topology messages of "Error in
//   JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::..." (DeveloperException);
//   per face "mapDOFGlobalL[i] < fcn.dupPointOffset" before its blocks are scattered.
//   What was added before a failure stays.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H

#include <algorithm>
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "Discretization/Potential_Pelk/IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianBlockScatter.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField.h"
#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// The wake-cut Jacobian of one face group (TopologyTrace between TopologyL and TopologyR
// cells), added into the target.
template <class Surreal, class TopologyTrace, class TopologyL, class TopologyR, class IntegrandWakeCut,
          class SparseMatrix>
void JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk_Group_Integral(
  const IntegrandWakeCut& fcn, const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& xfldTrace,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyL>& xfldCellL,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyL>& qfldCellL,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyR>& xfldCellR,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyR>& qfldCellR, int quadratureorder,
  SparseMatrix& mtxGlobalPDE_q)
{
  // The columns of both cells (left first) are differentiated Width at a time, each
  // integration giving Width columns of the element blocks (Surreal is the callers'
  // one-column choice).
  static const int Width = 4;
  typedef SurrealS<Width> SurrealColumns;
  typedef typename IntegrandWakeCut::template Functor<SurrealColumns, TopoD2, TopologyTrace, TopoD3, TopologyL,
                                                      TopologyR> Functor;

  ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
  ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
  ElementXField<PhysD3, TopoD3, TopologyR> xfldElemR(xfldCellR.basis());
  Element<SurrealColumns, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
  Element<SurrealColumns, TopoD3, TopologyR> qfldElemR(qfldCellR.basis());
  const int nDOFL = qfldElemL.nDOF(), nDOFR = qfldElemR.nDOF();
  std::vector<int> mapDOFGlobalL(nDOFL), mapDOFGlobalR(nDOFR);
  std::vector<SurrealColumns> rsdElemL(nDOFL), rsdElemR(nDOFR);
  GalerkinWeightedIntegral<TopoD2, TopologyTrace, SurrealColumns, SurrealColumns> integral(quadratureorder, nDOFL,
                                                                                           nDOFR);
  DLA::MatrixD<double> mtxElemL_qL(nDOFL, nDOFL), mtxElemL_qR(nDOFL, nDOFR);
  DLA::MatrixD<double> mtxElemR_qL(nDOFR, nDOFL), mtxElemR_qR(nDOFR, nDOFR);
  const std::vector<int>& kuttaPoints = fcn.wakeEdgeDupPoints();
  std::vector<char> kuttaR(nDOFR); // whether each right DOF of the face is a Kutta point

  for (int elem = 0; elem < xfldTrace.nElem(); elem++)
  {
    for (DLA::MatrixD<double>* M : {&mtxElemL_qL, &mtxElemL_qR, &mtxElemR_qL, &mtxElemR_qR})
      setJacobianBlockZero(*M);

    const int elemL = xfldTrace.getElementLeft(elem);
    const int elemR = xfldTrace.getElementRight(elem);
    qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobalL.data(), nDOFL);
    qfldCellR.associativity(elemR).getGlobalMapping(mapDOFGlobalR.data(), nDOFR);
    for (int i = 0; i < nDOFL; i++)
      VARN_ASSERT(mapDOFGlobalL[i] < fcn.dupPointOffset);

    // A pattern takes every position of the four blocks, whatever their values.
    if constexpr (!recordsPositionsOnly<SparseMatrix>::value)
    {
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
      const CanonicalTraceToCell canonicalTraceR = xfldTrace.getCanonicalTraceRight(elem);
      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldCellR.getElement(xfldElemR, elemR);
      qfldCellR.getElement(qfldElemR, elemR);
      xfldTrace.getElement(xfldElemTrace, elem);
      const Functor functor(fcn.pde(), xfldElemTrace, canonicalTraceL, canonicalTraceR, xfldElemL, qfldElemL,
                            xfldElemR, qfldElemR);
      for (int k = 0; k < nDOFR; k++)
        kuttaR[k] = std::find(kuttaPoints.begin(), kuttaPoints.end(), mapDOFGlobalR[k]) != kuttaPoints.end();

      for (int slot0 = 0; slot0 < nDOFL + nDOFR; slot0 += Width)
      {
        for (int c = 0; c < Width; c++)
        {
          for (int j = 0; j < nDOFL; j++)
            qfldElemL.DOF(j).deriv(c) = (j == slot0 + c) ? 1 : 0;
          for (int j = 0; j < nDOFR; j++)
            qfldElemR.DOF(j).deriv(c) = (nDOFL + j == slot0 + c) ? 1 : 0;
        }
        for (int i = 0; i < nDOFL; i++)
          rsdElemL[i] = 0;
        for (int i = 0; i < nDOFR; i++)
          rsdElemR[i] = 0;

        integral(functor, xfldElemTrace, rsdElemL.data(), nDOFL, rsdElemR.data(), nDOFR);

        for (int c = 0; c < Width && slot0 + c < nDOFL + nDOFR; c++)
        {
          const int slot = slot0 + c;
          const bool left = slot < nDOFL;
          const int j = left ? slot : slot - nDOFL;
          DLA::MatrixD<double>& mtxL = left ? mtxElemL_qL : mtxElemL_qR;
          DLA::MatrixD<double>& mtxR = left ? mtxElemR_qL : mtxElemR_qR;
          for (int i = 0; i < nDOFL; i++)
            mtxL(i, j) = rsdElemL[i].deriv(c);
          // Right rows: doubled DOFs only, the Kutta points' left zero.
          for (int k = 0; k < nDOFR; k++)
            if (mapDOFGlobalR[k] >= fcn.dupPointOffset)
              mtxR(k, j) = kuttaR[k] ? 0 : rsdElemR[k].deriv(c);
        }
      }
    }

    scatterJacobianBlock(mtxGlobalPDE_q, mtxElemL_qL, mapDOFGlobalL.data(), nDOFL, mapDOFGlobalL.data(), nDOFL);
    scatterJacobianBlock(mtxGlobalPDE_q, mtxElemL_qR, mapDOFGlobalL.data(), nDOFL, mapDOFGlobalR.data(), nDOFR);
    scatterJacobianBlock(mtxGlobalPDE_q, mtxElemR_qL, mapDOFGlobalR.data(), nDOFR, mapDOFGlobalL.data(), nDOFL);
    scatterJacobianBlock(mtxGlobalPDE_q, mtxElemR_qR, mapDOFGlobalR.data(), nDOFR, mapDOFGlobalR.data(), nDOFR);
  }
}

template <class Surreal, class TopoDim>
class JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk;

template <class Surreal>
class JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<Surreal, TopoD3>
{
public:
  typedef Field<PhysD3, TopoD3, double> QField;
  template <class Topology> using TraceGroup = XField<PhysD3, TopoD3>::FieldTraceGroupType<Topology>;

  template <class IntegrandWakeCut, class SparseMatrix>
  static void integrate(const IntegrandWakeCut& fcn, const QField& qfld, const int* quadratureorder, int ngroup,
                        SparseMatrix& mtxGlobalPDE_q)
  {
    VARN_ASSERT(mtxGlobalPDE_q.m() == qfld.nDOF());
    const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
    VARN_ASSERT(ngroup == xfld.nBoundaryTraceGroups());

    for (const int group : fcn.boundaryGroups())
    {
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      if (topology == typeid(Triangle))
        LeftTopology_Triangle(fcn, xfld.getBoundaryTraceGroup<Triangle>(group), qfld, quadratureorder[group],
                              mtxGlobalPDE_q);
      else if (topology == typeid(Quad))
        LeftTopology_Quad(fcn, xfld.getBoundaryTraceGroup<Quad>(group), qfld, quadratureorder[group], mtxGlobalPDE_q);
      else
        VARN_DEVELOPER_EXCEPTION(
          "Error in JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate: unknown trace topology\n");
    }
  }

  template <class IntegrandWakeCut, class SparseMatrix>
  static void LeftTopology_Triangle(const IntegrandWakeCut& fcn, const TraceGroup<Triangle>& xfldTrace,
                                    const QField& qfld, int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    leftTopology<Tet>(xfldTrace, qfld);
    RightTopology_Triangle<Tet>(fcn, xfldTrace, qfld, quadratureorder, mtxGlobalPDE_q);
  }

  template <class IntegrandWakeCut, class SparseMatrix>
  static void LeftTopology_Quad(const IntegrandWakeCut& fcn, const TraceGroup<Quad>& xfldTrace, const QField& qfld,
                                int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    leftTopology<Hex>(xfldTrace, qfld);
    RightTopology_Quad<Hex>(fcn, xfldTrace, qfld, quadratureorder, mtxGlobalPDE_q);
  }

  template <class TopologyL, class IntegrandWakeCut, class SparseMatrix>
  static void RightTopology_Triangle(const IntegrandWakeCut& fcn, const TraceGroup<Triangle>& xfldTrace,
                                     const QField& qfld, int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    rightTopology<Triangle, TopologyL, Tet>(fcn, xfldTrace, qfld, quadratureorder, mtxGlobalPDE_q);
  }

  template <class TopologyL, class IntegrandWakeCut, class SparseMatrix>
  static void RightTopology_Quad(const IntegrandWakeCut& fcn, const TraceGroup<Quad>& xfldTrace, const QField& qfld,
                                 int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    rightTopology<Quad, TopologyL, Hex>(fcn, xfldTrace, qfld, quadratureorder, mtxGlobalPDE_q);
  }

private:
  template <class TopologyL, class Trace>
  static void leftTopology(const Trace& xfldTrace, const QField& qfld)
  {
    if (!(qfld.getCellGroupBase(xfldTrace.getGroupLeft()).topoTypeID() == typeid(TopologyL)))
      VARN_DEVELOPER_EXCEPTION(
        "Error in JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::LeftTopology: unkown topology\n");
  }

  template <class TopologyTrace, class TopologyL, class TopologyR, class IntegrandWakeCut, class SparseMatrix>
  static void rightTopology(const IntegrandWakeCut& fcn, const TraceGroup<TopologyTrace>& xfldTrace,
                            const QField& qfld, int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    const int groupL = xfldTrace.getGroupLeft(), groupR = xfldTrace.getGroupRight();
    if (!(qfld.getCellGroupBase(groupR).topoTypeID() == typeid(TopologyR)))
      VARN_DEVELOPER_EXCEPTION(
        "Error in JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::RightTopology: unknown topology\n");
    const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
    JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk_Group_Integral<Surreal, TopologyTrace, TopologyL, TopologyR>(
      fcn, xfldTrace, xfld.getCellGroup<TopologyL>(groupL), qfld.getCellGroupGlobal<TopologyL>(groupL),
      xfld.getCellGroup<TopologyR>(groupR), qfld.getCellGroupGlobal<TopologyR>(groupR), quadratureorder,
      mtxGlobalPDE_q);
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H
