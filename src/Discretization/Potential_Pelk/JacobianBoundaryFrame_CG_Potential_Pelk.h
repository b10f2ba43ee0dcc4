// JacobianBoundaryFrame_CG_Potential_Pelk<Surreal, TopoD3>: the derivative of the
// trailing-edge (Kutta) residual (ResidualBoundaryFrame_CG_Potential_Pelk.h) with respect
// to the potential DOFs, added into the Jacobian block of potential rows and columns, its
// non-zero pattern or the transposed view of either (JacobianBlockScatter.h). For every
// listed face around a trailing-edge node the face cell's DOFs are seeded one at a time;
// the entry of the node's own test function, times the side's sign (+1 over
// frameBCNodesPlus_, -1 over frameBCNodesMinus_), becomes the node's Kutta row.
//
// Contract of integrate(fcn, xfld, qfld, quadratureorder, ngroup, mtxGlobalPDE_q):
// - Surreal is SurrealS<1>; fcn the boundary-frame integrand over the double PDE; qfld
//   the order-1 potential on xfld whose DOF numbers are the node numbers; quadratureorder
//   is indexed by boundary-trace group; ngroup is not read; the target is added to.
// - Each face's block has the cell's DOFs as columns; its rows are the Kutta row where
//   the cell's DOF is the node and row 0 (with value zero) elsewhere, so row 0 (column 0
//   in the transposed forms) holds explicit zeros at the cell's DOFs. The pattern forms
//   record exactly the positions the matrix forms add to.
// - Checks: "&qfld.getXField() == &xfld" before anything; per group "unknown trace
//   topology" and "unkown topology" (DeveloperException); per node entry, before it adds
//   anything, "map->second.KuttaPoint >= fcn.dupPointOffset" and
//   "map->second.KuttaPoint < mtxGlobalPDE_q.m()". What was added before a failure stays.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYFRAME_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYFRAME_CG_POTENTIAL_PELK_H

#include <map>
#include <typeinfo>
#include <vector>

#include "Discretization/Potential_Pelk/IntegrandBoundaryFrame_CG_LIP_Pelk.h"
#include "Discretization/Potential_Pelk/JacobianBlockScatter.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField3D_Wake.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// The Kutta Jacobian of one side (sign) over one face group and the nodes of nodeMap.
template <class Surreal, class TopologyTrace, class TopologyCell, class IntegrandFrame, class SparseMatrix>
void JacobianBoundaryFrame_CG_Potential_Pelk_Group_Integral(
  const IntegrandFrame& fcn, const std::map<int, XField3D_Wake::NodeToBCElemMap>& nodeMap,
  const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& xfldTrace,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCell,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyCell>& qfldCell, int sign, int quadratureorder,
  SparseMatrix& mtxGlobalPDE_q)
{
  typedef typename IntegrandFrame::template Functor<Surreal, TopoD2, TopologyTrace, TopoD3, TopologyCell> Functor;

  ElementXField<PhysD3, TopoD3, TopologyCell> xfldElemCell(xfldCell.basis());
  Element<Surreal, TopoD3, TopologyCell> qfldElemCell(qfldCell.basis());
  ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
  const int nDOF = qfldElemCell.nDOF();
  std::vector<int> mapDOFGlobal(nDOF), mapRow(nDOF);
  GalerkinWeightedIntegral<TopoD2, TopologyTrace, Surreal> integral(quadratureorder, nDOF);
  std::vector<Surreal> rsdElem(nDOF);
  DLA::MatrixD<double> mtxElem(nDOF, nDOF);

  for (auto map = nodeMap.begin(); map != nodeMap.end(); ++map)
  {
    VARN_ASSERT(map->second.KuttaPoint >= fcn.dupPointOffset);
    VARN_ASSERT(map->second.KuttaPoint < mtxGlobalPDE_q.m());
    const int node = map->first;
    for (const int elem : map->second.elems)
    {
      setJacobianBlockZero(mtxElem);
      xfldTrace.getElement(xfldElemTrace, elem);
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTrace = xfldTrace.getCanonicalTraceLeft(elem);
      xfldCell.getElement(xfldElemCell, elemL);
      qfldCell.getElement(qfldElemCell, elemL);
      qfldCell.associativity(elemL).getGlobalMapping(mapDOFGlobal.data(), nDOF);

      for (int i = 0; i < nDOF; i++)
      {
        for (int j = 0; j < nDOF; j++)
          qfldElemCell.DOF(j).deriv(0) = (j == i) ? 1 : 0;
        for (int k = 0; k < nDOF; k++)
          rsdElem[k] = 0;
        integral(Functor(fcn.pde, xfldElemTrace, canonicalTrace, xfldElemCell, qfldElemCell), xfldElemTrace,
                 rsdElem.data(), nDOF);
        for (int k = 0; k < nDOF; k++)
          if (mapDOFGlobal[k] == node)
            mtxElem(k, i) = sign*rsdElem[k].deriv(0);
      }

      for (int k = 0; k < nDOF; k++)
        mapRow[k] = (mapDOFGlobal[k] == node) ? map->second.KuttaPoint : 0;
      scatterJacobianBlock(mtxGlobalPDE_q, mtxElem, mapRow.data(), nDOF, mapDOFGlobal.data(), nDOF);
    }
  }
}

template <class Surreal, class TopoDim>
class JacobianBoundaryFrame_CG_Potential_Pelk;

template <class Surreal>
class JacobianBoundaryFrame_CG_Potential_Pelk<Surreal, TopoD3>
{
public:
  typedef Field<PhysD3, TopoD3, double> QField;
  typedef std::map<int, XField3D_Wake::NodeToBCElemMap> NodeMap;
  template <class Topology> using TraceGroup = XField<PhysD3, TopoD3>::FieldTraceGroupType<Topology>;

  template <class IntegrandFrame, class SparseMatrix>
  static void integrate(const IntegrandFrame& fcn, const XField3D_Wake& xfld, const QField& qfld,
                        const int* quadratureorder, int ngroup, SparseMatrix& mtxGlobalPDE_q)
  {
    (void)ngroup;
    VARN_ASSERT(&qfld.getXField() == &xfld);
    side(fcn, xfld, xfld.frameBCNodesPlus_, qfld, 1, quadratureorder, mtxGlobalPDE_q);
    side(fcn, xfld, xfld.frameBCNodesMinus_, qfld, -1, quadratureorder, mtxGlobalPDE_q);
  }

  template <class IntegrandFrame, class SparseMatrix>
  static void TopologyCellLeft_Triangle(const IntegrandFrame& fcn, const NodeMap& nodeMap,
                                        const TraceGroup<Triangle>& xfldTrace, const QField& qfld, int sign,
                                        int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    cellLeft<Triangle, Tet>(fcn, nodeMap, xfldTrace, qfld, sign, quadratureorder, mtxGlobalPDE_q);
  }

  template <class IntegrandFrame, class SparseMatrix>
  static void TopologyCellLeft_Quad(const IntegrandFrame& fcn, const NodeMap& nodeMap,
                                    const TraceGroup<Quad>& xfldTrace, const QField& qfld, int sign,
                                    int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    cellLeft<Quad, Hex>(fcn, nodeMap, xfldTrace, qfld, sign, quadratureorder, mtxGlobalPDE_q);
  }

private:
  template <class IntegrandFrame, class SparseMatrix>
  static void side(const IntegrandFrame& fcn, const XField3D_Wake& xfld, const XField3D_Wake::NodeMapByGroup& maps,
                   const QField& qfld, int sign, const int* quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    for (const auto& entry : maps)
    {
      const int group = entry.first;
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      if (topology == typeid(Triangle))
        TopologyCellLeft_Triangle(fcn, entry.second, xfld.getBoundaryTraceGroup<Triangle>(group), qfld, sign,
                                  quadratureorder[group], mtxGlobalPDE_q);
      else if (topology == typeid(Quad))
        TopologyCellLeft_Quad(fcn, entry.second, xfld.getBoundaryTraceGroup<Quad>(group), qfld, sign,
                              quadratureorder[group], mtxGlobalPDE_q);
      else
        VARN_DEVELOPER_EXCEPTION("unknown trace topology");
    }
  }

  template <class TopologyTrace, class TopologyCell, class IntegrandFrame, class SparseMatrix>
  static void cellLeft(const IntegrandFrame& fcn, const NodeMap& nodeMap, const TraceGroup<TopologyTrace>& xfldTrace,
                       const QField& qfld, int sign, int quadratureorder, SparseMatrix& mtxGlobalPDE_q)
  {
    const int groupL = xfldTrace.getGroupLeft();
    if (!(qfld.getCellGroupBase(groupL).topoTypeID() == typeid(TopologyCell)))
      VARN_DEVELOPER_EXCEPTION("unkown topology");
    JacobianBoundaryFrame_CG_Potential_Pelk_Group_Integral<Surreal, TopologyTrace, TopologyCell>(
      fcn, nodeMap, xfldTrace, qfld.getXField().getCellGroup<TopologyCell>(groupL),
      qfld.getCellGroupGlobal<TopologyCell>(groupL), sign, quadratureorder, mtxGlobalPDE_q);
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBOUNDARYFRAME_CG_POTENTIAL_PELK_H
