// IntegrateCellGroups<TopoD3>: the element loop over the cell groups of a
// three-dimensional grid. It checks that the grid and the solution field belong
// together, then hands each cell group that a group functor lists, typed by its
// topology, to the functor, which adds the group's contributions into what it refers to.
//
// Contract of integrate(fcn, xfld, qfld, quadratureorder, ngroup):
// - fcn is a temporary derived from GroupIntegralCellType<Functor>. It offers
//   cellGroups() (the grid's cell-group numbers to visit, in order), optionally
//   check(qfld) (run first), and integrate<Topology>(group, xfldCell, qfldCell, order)
//   for Topology = Tet and Hex.
// - xfld is the grid, qfld a field on it (any field class whose cell groups are reached
//   by grid group number through getCellGroupGlobal); quadratureorder holds ngroup
//   orders indexed by the grid's group number, and ngroup must be the grid's count.
// - Checks, in order: the functor's check; "&xfld.getXField() == &qfld.getXField()";
//   "ngroup == xfld.nCellGroups()" (detail "ngroup = %d, xfld.nCellGroups() = %d"), all
//   AssertionException. A listed group that is neither Tet nor Hex raises
//   DeveloperException "unknown cell topology\n" after the groups before it were added.
// - Nothing is owned, returned or caught; what the functor added stays on failure.
#ifndef VARN_DISCRETIZATION_INTEGRATECELLGROUPS_H
#define VARN_DISCRETIZATION_INTEGRATECELLGROUPS_H

#include <typeinfo>
#include <utility>
#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Field/FieldType.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace IntegrateGroupsDetail
{
// Runs fcn.check(qfld) when the functor has one.
template <class Functor, class QField>
auto checkIfAny(Functor& fcn, const QField& qfld, int) -> decltype(fcn.check(qfld), void())
{
  fcn.check(qfld);
}
template <class Functor, class QField>
void checkIfAny(Functor&, const QField&, long) {}
} // namespace IntegrateGroupsDetail

template <class TopoDim>
class IntegrateCellGroups;

template <>
class IntegrateCellGroups<TopoD3>
{
public:
  template <class IntegralCell, class XFieldClass, class QFieldClass>
  static void integrate(GroupIntegralCellType<IntegralCell>&& fcnBase, const FieldType<XFieldClass>& xfldType,
                        const FieldType<QFieldClass>& qfldType, const int* quadratureorder, int ngroup)
  {
    IntegralCell& fcn = fcnBase.cast();
    const XFieldClass& xfld = xfldType.cast();
    const QFieldClass& qfld = qfldType.cast();

    IntegrateGroupsDetail::checkIfAny(fcn, qfld, 0);
    VARN_ASSERT(&xfld.getXField() == &qfld.getXField());
    VARN_ASSERT_MSG(ngroup == xfld.nCellGroups(), "ngroup = %d, xfld.nCellGroups() = %d", ngroup,
                    xfld.nCellGroups());

    const std::vector<int> groups = fcn.cellGroups();
    for (const int group : groups)
    {
      const std::type_info& topology = xfld.getCellGroupBase(group).topoTypeID();
      if (topology == typeid(Tet))
        fcn.template integrate<Tet>(group, xfld.template getCellGroup<Tet>(group),
                                    qfld.template getCellGroupGlobal<Tet>(group), quadratureorder[group]);
      else if (topology == typeid(Hex))
        fcn.template integrate<Hex>(group, xfld.template getCellGroup<Hex>(group),
                                    qfld.template getCellGroupGlobal<Hex>(group), quadratureorder[group]);
      else
        VARN_DEVELOPER_EXCEPTION("unknown cell topology\n");
    }
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_INTEGRATECELLGROUPS_H
