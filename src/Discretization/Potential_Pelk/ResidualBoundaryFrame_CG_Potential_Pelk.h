// ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>: the trailing-edge (Kutta) term of the
// potential residual. For every trailing-edge node of the wake grid's two frame maps it
// integrates the boundary-frame integrand (IntegrandBoundaryFrame_CG_LIP_Pelk.h) over the
// listed solid-surface faces around the node and adds the entry of the node's own test
// function into the node's Kutta row: with sign +1 over frameBCNodesPlus_ (faces on
// original nodes), -1 over frameBCNodesMinus_ (faces using doubled nodes). So the Kutta
// row of a trailing-edge point holds the difference of the weighted streamwise velocity
// between the two sides of the trailing edge.
//
// Contract of integrate(fcn, xfld, qfld, quadratureorder, ngroup, rsdPDEGlobal):
// - qfld is the order-1 potential field on xfld whose DOF numbers are the node numbers;
//   quadratureorder is indexed by boundary-trace group; ngroup is not read; rsdPDEGlobal
//   (double or SurrealS<6> entries, one per DOF) is added to, never cleared.
// - Checks: "&qfld.getXField() == &xfld" before anything; per group its face topology
//   (DeveloperException "unknown trace topology") and its cell topology ("unkown
//   topology"); per node entry, before it adds anything, "map->second.KuttaPoint >=
//   fcn.dupPointOffset" and "map->second.KuttaPoint < rsdPDEGlobal.m()"
//   (AssertionException). Groups are visited in ascending number, nodes in ascending
//   number, faces in list order; what was added before a failure stays.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYFRAME_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYFRAME_CG_POTENTIAL_PELK_H

#include <map>
#include <typeinfo>
#include <vector>

#include "Discretization/Potential_Pelk/IntegrandBoundaryFrame_CG_LIP_Pelk.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField3D_Wake.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// The Kutta terms of one side (sign) over one face group and the nodes of nodeMap.
template <class TopologyTrace, class TopologyCell, class IntegrandFrame, class ArrayQR>
void ResidualBoundaryFrame_CG_Potential_Pelk_Group_Integral(
  const IntegrandFrame& fcn, const std::map<int, XField3D_Wake::NodeToBCElemMap>& nodeMap,
  const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& xfldTrace,
  const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCell,
  const Field<PhysD3, TopoD3, double>::FieldCellGroupType<TopologyCell>& qfldCell, int sign, int quadratureorder,
  SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
{
  typedef typename IntegrandFrame::template Functor<double, TopoD2, TopologyTrace, TopoD3, TopologyCell> Functor;

  ElementXField<PhysD3, TopoD3, TopologyCell> xfldElemCell(xfldCell.basis());
  Element<double, TopoD3, TopologyCell> qfldElemCell(qfldCell.basis());
  ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
  const int nDOF = qfldElemCell.nDOF();
  std::vector<int> mapDOFGlobal(nDOF);
  GalerkinWeightedIntegral<TopoD2, TopologyTrace, ArrayQR> integral(quadratureorder, nDOF);
  std::vector<ArrayQR> rsdElem(nDOF);

  for (auto map = nodeMap.begin(); map != nodeMap.end(); ++map)
  {
    VARN_ASSERT(map->second.KuttaPoint >= fcn.dupPointOffset);
    VARN_ASSERT(map->second.KuttaPoint < rsdPDEGlobal.m());
    const int node = map->first;
    for (const int elem : map->second.elems)
    {
      xfldTrace.getElement(xfldElemTrace, elem);
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTrace = xfldTrace.getCanonicalTraceLeft(elem);
      xfldCell.getElement(xfldElemCell, elemL);
      qfldCell.getElement(qfldElemCell, elemL);

      for (int j = 0; j < nDOF; j++)
        rsdElem[j] = 0;
      integral(Functor(fcn.pde, xfldElemTrace, canonicalTrace, xfldElemCell, qfldElemCell), xfldElemTrace,
               rsdElem.data(), nDOF);

      qfldCell.associativity(elemL).getGlobalMapping(mapDOFGlobal.data(), nDOF);
      for (int j = 0; j < nDOF; j++)
        if (mapDOFGlobal[j] == node)
          rsdPDEGlobal[map->second.KuttaPoint] += Real(sign)*rsdElem[j];
    }
  }
}

template <class TopoDim>
class ResidualBoundaryFrame_CG_Potential_Pelk;

template <>
class ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>
{
public:
  typedef Field<PhysD3, TopoD3, double> QField;
  typedef std::map<int, XField3D_Wake::NodeToBCElemMap> NodeMap;
  template <class Topology> using TraceGroup = XField<PhysD3, TopoD3>::FieldTraceGroupType<Topology>;

  template <class IntegrandFrame, class ArrayQR>
  static void integrate(const IntegrandFrame& fcn, const XField3D_Wake& xfld, const QField& qfld,
                        const int* quadratureorder, int ngroup, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    (void)ngroup;
    VARN_ASSERT(&qfld.getXField() == &xfld);
    side(fcn, xfld, xfld.frameBCNodesPlus_, qfld, 1, quadratureorder, rsdPDEGlobal);
    side(fcn, xfld, xfld.frameBCNodesMinus_, qfld, -1, quadratureorder, rsdPDEGlobal);
  }

  template <class IntegrandFrame, class ArrayQR>
  static void TopologyCellLeft_Triangle(const IntegrandFrame& fcn, const NodeMap& nodeMap,
                                        const TraceGroup<Triangle>& xfldTrace, const QField& qfld, int sign,
                                        int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    cellLeft<Triangle, Tet>(fcn, nodeMap, xfldTrace, qfld, sign, quadratureorder, rsdPDEGlobal);
  }

  template <class IntegrandFrame, class ArrayQR>
  static void TopologyCellLeft_Quad(const IntegrandFrame& fcn, const NodeMap& nodeMap,
                                    const TraceGroup<Quad>& xfldTrace, const QField& qfld, int sign,
                                    int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    cellLeft<Quad, Hex>(fcn, nodeMap, xfldTrace, qfld, sign, quadratureorder, rsdPDEGlobal);
  }

private:
  template <class IntegrandFrame, class ArrayQR>
  static void side(const IntegrandFrame& fcn, const XField3D_Wake& xfld, const XField3D_Wake::NodeMapByGroup& maps,
                   const QField& qfld, int sign, const int* quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    for (const auto& entry : maps)
    {
      const int group = entry.first;
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      if (topology == typeid(Triangle))
        TopologyCellLeft_Triangle(fcn, entry.second, xfld.getBoundaryTraceGroup<Triangle>(group), qfld, sign,
                                  quadratureorder[group], rsdPDEGlobal);
      else if (topology == typeid(Quad))
        TopologyCellLeft_Quad(fcn, entry.second, xfld.getBoundaryTraceGroup<Quad>(group), qfld, sign,
                              quadratureorder[group], rsdPDEGlobal);
      else
        VARN_DEVELOPER_EXCEPTION("unknown trace topology");
    }
  }

  template <class TopologyTrace, class TopologyCell, class IntegrandFrame, class ArrayQR>
  static void cellLeft(const IntegrandFrame& fcn, const NodeMap& nodeMap, const TraceGroup<TopologyTrace>& xfldTrace,
                       const QField& qfld, int sign, int quadratureorder, SLA::SparseVector<ArrayQR>& rsdPDEGlobal)
  {
    const int groupL = xfldTrace.getGroupLeft();
    if (!(qfld.getCellGroupBase(groupL).topoTypeID() == typeid(TopologyCell)))
      VARN_DEVELOPER_EXCEPTION("unkown topology");
    ResidualBoundaryFrame_CG_Potential_Pelk_Group_Integral<TopologyTrace, TopologyCell>(
      fcn, nodeMap, xfldTrace, qfld.getXField().getCellGroup<TopologyCell>(groupL),
      qfld.getCellGroupGlobal<TopologyCell>(groupL), sign, quadratureorder, rsdPDEGlobal);
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_RESIDUALBOUNDARYFRAME_CG_POTENTIAL_PELK_H
