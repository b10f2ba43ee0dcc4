// IntegrateBoundaryTraceGroups<TopoD3>: the element loop over the boundary-trace groups of
// a three-dimensional grid. It checks that the grid and the solution field belong
// together, then hands each boundary-trace group that a group functor lists, typed by its
// face topology and by the topology of the cells on its left, to the functor, which adds
// the group's contributions into what it refers to.
//
// Contract of integrate(fcn, xfld, qfld, quadratureorder, ngroup):
// - fcn is a temporary derived from GroupIntegralBoundaryTraceType<Functor>. It offers
//   boundaryGroups() (the grid's boundary-trace group numbers to visit, in order; a
//   number listed twice is visited twice), optionally check(qfld) (run first), and
//   integrate<TopologyTrace, TopologyL>(groupL, xfldCellL, qfldCellL, group, xfldTrace,
//   order) for (Triangle, Tet) and (Quad, Hex).
// - xfld is the grid, qfld a field on it; quadratureorder holds the orders indexed by the
//   grid's boundary-trace group number, and ngroup must be the grid's group count.
// - Checks, in order: the functor's check; "&xfld.getXField() == &qfld.getXField()";
//   "ngroup == xfld.getXField().nBoundaryTraceGroups()" (AssertionException). A listed
//   group that is neither Triangle nor Quad raises DeveloperException "unknown trace
//   topology", a Triangle group whose left cells are not Tet (a Quad group: not Hex)
//   "unknown cell topology"; the groups before it have been added. The left cell group
//   is looked up in the field by the grid's group number, so a field over some of the
//   cell groups serves the faces of the groups it covers; a left cell group it lacks
//   fails its group accessor ("groupLocal >= 0").
// - Nothing is owned, returned or caught; what the functor added stays on failure.
#ifndef VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACEGROUPS_H
#define VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACEGROUPS_H

#include <typeinfo>
#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/IntegrateCellGroups.h"
#include "Field/FieldType.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class TopoDim>
class IntegrateBoundaryTraceGroups;

template <>
class IntegrateBoundaryTraceGroups<TopoD3>
{
public:
  template <class IntegralBoundaryTraceGroup, class XFieldClass, class QFieldClass>
  static void integrate(GroupIntegralBoundaryTraceType<IntegralBoundaryTraceGroup>&& fcnBase,
                        const FieldType<XFieldClass>& xfldType, const FieldType<QFieldClass>& qfldType,
                        const int* quadratureorder, int ngroup)
  {
    IntegralBoundaryTraceGroup& fcn = fcnBase.cast();
    const XFieldClass& xfld = xfldType.cast();
    const QFieldClass& qfld = qfldType.cast();

    IntegrateGroupsDetail::checkIfAny(fcn, qfld, 0);
    VARN_ASSERT(&xfld.getXField() == &qfld.getXField());
    VARN_ASSERT(ngroup == xfld.getXField().nBoundaryTraceGroups());

    const std::vector<int> groups = fcn.boundaryGroups();
    for (const int group : groups)
    {
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
      if (topology == typeid(Triangle))
        leftTopology<Triangle, Tet>(fcn, xfld, qfld, group, quadratureorder[group]);
      else if (topology == typeid(Quad))
        leftTopology<Quad, Hex>(fcn, xfld, qfld, group, quadratureorder[group]);
      else
        VARN_DEVELOPER_EXCEPTION("unknown trace topology");
    }
  }

private:
  // A face group of TopologyTrace whose left cells must be of TopologyL.
  template <class TopologyTrace, class TopologyL, class Functor, class XFieldClass, class QFieldClass>
  static void leftTopology(Functor& fcn, const XFieldClass& xfld, const QFieldClass& qfld, int group, int order)
  {
    const auto& xfldTrace = xfld.template getBoundaryTraceGroup<TopologyTrace>(group);
    const int groupL = xfldTrace.getGroupLeft();
    // The field's group of grid cell group groupL (a field over some cell groups numbers
    // its own groups apart from the grid's).
    if (!(qfld.getCellGroupBaseGlobal(groupL).topoTypeID() == typeid(TopologyL)))
      VARN_DEVELOPER_EXCEPTION("unknown cell topology");
    const auto& qfldCellL = qfld.template getCellGroupGlobal<TopologyL>(groupL);
    const auto& xfldCellL = xfld.template getCellGroup<TopologyL>(groupL);
    fcn.template integrate<TopologyTrace, TopologyL>(groupL, xfldCellL, qfldCellL, group, xfldTrace, order);
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACEGROUPS_H
