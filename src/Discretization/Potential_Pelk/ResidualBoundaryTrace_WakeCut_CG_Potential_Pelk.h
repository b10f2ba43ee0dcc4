// ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>: the wake-cut term of the
// potential residual. Over every wake-cut face group of the wake-cut integrand (faces of
// a wake sheet, left cells on the original sheet nodes, right cells on their duplicates)
// it integrates the integrand's right-cell entries and adds them into the rows of the
// duplicated DOFs: they are the equations of those DOFs. Rows of duplicated trailing-edge
// DOFs (the integrand's wakeEdgeDupPoints(), the Kutta points) are left to the
// boundary-frame term.
//
// Contract of integrate(fcn, qfld, quadratureorder, ngroup, rsdPDEGlobal):
// - fcn is the wake-cut integrand (IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h) over the
//   PDE of value type double or SurrealS<6>; qfld the order-1 potential field whose DOF
//   numbers are the grid's node numbers; quadratureorder is indexed by boundary-trace
//   group; rsdPDEGlobal holds one entry (double or SurrealS<6>) per DOF of qfld and is
//   added to, never cleared.
// - Checks, in order: "rsdPDEGlobal.m() == qfld.nDOF()", "ngroup ==
//   xfld.nBoundaryTraceGroups()" (AssertionException); per listed group its topology
//   (DeveloperException "Error in ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::
//   integrate: unknown trace topology\n", "...::LeftTopology: unknown cell topology\n",
//   "...::RightTopology: unknown cell topology\n"); per face, every left-cell DOF must be
//   an original node ("nGlobal < fcn.dupPointOffset"), raised before that face adds
//   anything. What was added before a failure stays.
// - Right-cell DOFs below dupPointOffset and Kutta points receive nothing; left-cell
//   entries are zero and are added to their (original) rows.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "Discretization/Potential_Pelk/IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// The wake-cut integral of one face group (TopologyTrace between TopologyL and TopologyR
// cells), added into rsdPDEGlobal.
template <class TopologyTrace, class TopologyL, class TopologyR, class IntegrandWakeCut, class ArrayQR>
void ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk_Group_Integral(
  const IntegrandWakeCut& fcn, const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& xfldTrace,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyL>& xfldCellL,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyL>& qfldCellL,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyR>& xfldCellR,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyR>& qfldCellR, int quadratureorder,
  SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
{
  typedef typename IntegrandWakeCut::template Functor<double, TopoD2, TopologyTrace, TopoD3, TopologyL, TopologyR>
    Functor;

  ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
  ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
  ElementXField<PhysD3, TopoD3, TopologyR> xfldElemR(xfldCellR.basis());
  Element<double, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
  Element<double, TopoD3, TopologyR> qfldElemR(qfldCellR.basis());
  const int nDOFL = qfldElemL.nDOF(), nDOFR = qfldElemR.nDOF();
  std::vector<int> mapDOFGlobalL(nDOFL), mapDOFGlobalR(nDOFR);
  std::vector<ArrayQR> rsdElemL(nDOFL), rsdElemR(nDOFR);
  GalerkinWeightedIntegral<TopoD2, TopologyTrace, ArrayQR, ArrayQR> integral(quadratureorder, nDOFL, nDOFR);
  const std::vector<int>& kuttaPoints = fcn.wakeEdgeDupPoints();

  for (int elem = 0; elem < xfldTrace.nElem(); elem++)
  {
    const int elemL = xfldTrace.getElementLeft(elem);
    const int elemR = xfldTrace.getElementRight(elem);
    const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
    const CanonicalTraceToCell canonicalTraceR = xfldTrace.getCanonicalTraceRight(elem);

    xfldCellL.getElement(xfldElemL, elemL);
    qfldCellL.getElement(qfldElemL, elemL);
    xfldCellR.getElement(xfldElemR, elemR);
    qfldCellR.getElement(qfldElemR, elemR);
    xfldTrace.getElement(xfldElemTrace, elem);

    for (int n = 0; n < nDOFL; n++)
      rsdElemL[n] = 0;
    for (int n = 0; n < nDOFR; n++)
      rsdElemR[n] = 0;
    integral(Functor(fcn.pde(), xfldElemTrace, canonicalTraceL, canonicalTraceR, xfldElemL, qfldElemL, xfldElemR,
                     qfldElemR),
             xfldElemTrace, rsdElemL.data(), nDOFL, rsdElemR.data(), nDOFR);

    qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobalL.data(), nDOFL);
    qfldCellR.associativity(elemR).getGlobalMapping(mapDOFGlobalR.data(), nDOFR);

    for (int n = 0; n < nDOFL; n++)
    {
      const int nGlobal = mapDOFGlobalL[n];
      VARN_ASSERT(nGlobal < fcn.dupPointOffset);
    }
    for (int n = 0; n < nDOFL; n++)
      rsdPDEGlobal[mapDOFGlobalL[n]] += rsdElemL[n];

    for (int n = 0; n < nDOFR; n++)
    {
      const int nGlobal = mapDOFGlobalR[n];
      if (nGlobal < fcn.dupPointOffset)
        continue;
      if (std::find(kuttaPoints.begin(), kuttaPoints.end(), nGlobal) != kuttaPoints.end())
      {
        rsdElemR[n] = 0;
        continue;
      }
      rsdPDEGlobal[nGlobal] += rsdElemR[n];
    }
  }
}

template <class TopoDim>
class ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk;

template <>
class ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>
{
public:
  typedef Field<PhysD3, TopoD3, double> QField;
  template <class Topology> using TraceGroup = XField<PhysD3, TopoD3>::FieldTraceGroupType<Topology>;

  template <class IntegrandWakeCut, class ArrayQR>
  static void integrate(const IntegrandWakeCut& fcn, const QField& qfld, const int* quadratureorder, int ngroup,
                        SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    VARN_ASSERT(rsdPDEGlobal.m() == qfld.nDOF());
    const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
    VARN_ASSERT(ngroup == xfld.nBoundaryTraceGroups());

    for (const int group : fcn.boundaryGroups())
    {
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      if (topology == typeid(Triangle))
        LeftTopology_Triangle(fcn, xfld.getBoundaryTraceGroup<Triangle>(group), qfld, quadratureorder[group],
                              rsdPDEGlobal);
      else if (topology == typeid(Quad))
        LeftTopology_Quad(fcn, xfld.getBoundaryTraceGroup<Quad>(group), qfld, quadratureorder[group], rsdPDEGlobal);
      else
        VARN_DEVELOPER_EXCEPTION(
          "Error in ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate: unknown trace topology\n");
    }
  }

  template <class IntegrandWakeCut, class ArrayQR>
  static void LeftTopology_Triangle(const IntegrandWakeCut& fcn, const TraceGroup<Triangle>& xfldTrace,
                                    const QField& qfld, int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    leftTopology<Tet>(xfldTrace, qfld);
    RightTopology_Triangle<Tet>(fcn, xfldTrace, qfld, quadratureorder, rsdPDEGlobal);
  }

  template <class IntegrandWakeCut, class ArrayQR>
  static void LeftTopology_Quad(const IntegrandWakeCut& fcn, const TraceGroup<Quad>& xfldTrace, const QField& qfld,
                                int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    leftTopology<Hex>(xfldTrace, qfld);
    RightTopology_Quad<Hex>(fcn, xfldTrace, qfld, quadratureorder, rsdPDEGlobal);
  }

  template <class TopologyL, class IntegrandWakeCut, class ArrayQR>
  static void RightTopology_Triangle(const IntegrandWakeCut& fcn, const TraceGroup<Triangle>& xfldTrace,
                                     const QField& qfld, int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    rightTopology<Triangle, TopologyL, Tet>(fcn, xfldTrace, qfld, quadratureorder, rsdPDEGlobal);
  }

  template <class TopologyL, class IntegrandWakeCut, class ArrayQR>
  static void RightTopology_Quad(const IntegrandWakeCut& fcn, const TraceGroup<Quad>& xfldTrace, const QField& qfld,
                                 int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    rightTopology<Quad, TopologyL, Hex>(fcn, xfldTrace, qfld, quadratureorder, rsdPDEGlobal);
  }

private:
  template <class TopologyL, class Trace>
  static void leftTopology(const Trace& xfldTrace, const QField& qfld)
  {
    if (!(qfld.getCellGroupBase(xfldTrace.getGroupLeft()).topoTypeID() == typeid(TopologyL)))
      VARN_DEVELOPER_EXCEPTION(
        "Error in ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::LeftTopology: unknown cell topology\n");
  }

  template <class TopologyTrace, class TopologyL, class TopologyR, class IntegrandWakeCut, class ArrayQR>
  static void rightTopology(const IntegrandWakeCut& fcn, const TraceGroup<TopologyTrace>& xfldTrace,
                            const QField& qfld, int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    const int groupL = xfldTrace.getGroupLeft(), groupR = xfldTrace.getGroupRight();
    if (!(qfld.getCellGroupBase(groupR).topoTypeID() == typeid(TopologyR)))
      VARN_DEVELOPER_EXCEPTION(
        "Error in ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::RightTopology: unknown cell topology\n");
    const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
    ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk_Group_Integral<TopologyTrace, TopologyL, TopologyR>(
      fcn, xfldTrace, xfld.getCellGroup<TopologyL>(groupL), qfld.getCellGroupGlobal<TopologyL>(groupL),
      xfld.getCellGroup<TopologyR>(groupR), qfld.getCellGroupGlobal<TopologyR>(groupR), quadratureorder,
      rsdPDEGlobal);
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYTRACE_WAKECUT_CG_POTENTIAL_PELK_H
