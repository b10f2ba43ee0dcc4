// XField::buildFrom(xfld, order, category) and the grid constructor built on it: a grid
// remade from another grid of the same dimensions at a new geometric order and basis
// category. Every group of the source is rebuilt under the same index with the same
// topology and connectivity; the coordinate DOFs are numbered as one continuous field
// over all cells and the source geometry is projected onto them. One template serves
// every dimension; the texts that differ are in GridOrderTexts. Included by the grid
// instantiation units only.
#ifndef VARN_FIELD_XFIELD_BUILDFROMGRID_IMPL_H
#define VARN_FIELD_XFIELD_BUILDFROMGRID_IMPL_H

#include <vector>

#include "Field/FieldBase_impl.h"
#include "Field/Field_CG_CellConstructor_Trace_impl.h"
#include "Field/XField.h"

namespace VARN
{
namespace detail
{

// The refusal texts of one dimension.
template<class TopoDim> struct GridOrderTexts;
template<> struct GridOrderTexts<TopoD1>
{
  static constexpr const char* order = "CG area requires order >= 1";
  static constexpr const char* cell = "Unknown element topology.";
  static constexpr bool limitsHierarchical = false;
};
template<> struct GridOrderTexts<TopoD2>
{
  static constexpr const char* order = "XField requires order >= 1";
  static constexpr const char* cell = "Unknown cell topology.";
  static constexpr bool limitsHierarchical = false;
};
template<> struct GridOrderTexts<TopoD3>
{
  static constexpr const char* order = "CG volume requires order >= 1";
  static constexpr const char* cell = "Unknown cell topology.";
  static constexpr bool limitsHierarchical = true;
};
template<> struct GridOrderTexts<TopoD4> : GridOrderTexts<TopoD3> {};

template<class TopoDim>
void checkGridOrder(int order, BasisFunctionCategory category)
{
  typedef GridOrderTexts<TopoDim> Texts;
  VARN_ASSERT_MSG(order >= 1, "%s", Texts::order);
  const char* const detail = "XField must use Hierarchical or Lagrange Basis";
  if (Texts::limitsHierarchical)
  {
    if (!((category == BasisFunctionCategory_Hierarchical && order <= 2) ||
          category == BasisFunctionCategory_Lagrange || category == BasisFunctionCategory_None))
      VARN_THROW(AssertionException("(category == BasisFunctionCategory_Hierarchical && order <= 2) || "
                                    "category == BasisFunctionCategory_Lagrange || "
                                    "category == BasisFunctionCategory_None",
                                    "%s", detail));
  }
  else if (!(category == BasisFunctionCategory_Hierarchical || category == BasisFunctionCategory_Lagrange ||
             category == BasisFunctionCategory_None))
    VARN_THROW(AssertionException("category == BasisFunctionCategory_Hierarchical || "
                                  "category == BasisFunctionCategory_Lagrange || "
                                  "category == BasisFunctionCategory_None",
                                  "%s", detail));
}

// Fills table with one group per source group, each made by build for the group's
// topology (refused with message when the dimension has none of it) and viewing DOF.
template<class Topologies, class Table, class Source, class Build, class T>
void rebuildTraceGroups(Table& table, int n, const Source& source, const char* message, Build build, T* DOF, int nDOF)
{
  table.clear();
  table.resize(n);
  for (int g = 0; g < n; g++)
  {
    const bool known = CG::dispatchTopology<Topologies>(source(g).topoTypeID(), [&](auto topology) {
      auto group = build(topology, g);
      group->setDOF(DOF, nDOF);
      table[g] = group.release();
    });
    if (!known)
      VARN_DEVELOPER_EXCEPTION("%s", message);
  }
}

} // namespace detail

template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField(const XField& xfld, int order, BasisFunctionCategory category) : comm_(xfld.comm_)
{
  buildFrom(xfld, order, category);
  checkGrid();
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::buildFrom(const XField& xfld, int order, BasisFunctionCategory category)
{
  detail::checkGridOrder<TopoDim>(order, category);
  VARN_ASSERT(&xfld != this);
  this->deallocate();
  if (category == BasisFunctionCategory_None)
    category = xfld.getCellGroupBase(0).basisCategory();

  std::vector<int> allCells(xfld.nCellGroups());
  for (int g = 0; g < xfld.nCellGroups(); g++)
    allCells[g] = g;
  const Field_CG_CellConstructorBase<PhysDim, TopoDim> cg(xfld, order, category, {allCells});
  resizeDOF(cg.nDOF());

  resizeCellGroups(xfld.nCellGroups());
  for (int g = 0; g < xfld.nCellGroups(); g++)
  {
    const bool known = CG::dispatchTopology<typename CG::CellTopologies<TopoDim>::type>(
      xfld.getCellGroupBase(g).topoTypeID(), [&](auto topology) {
        auto cells = cg.template createCellGroup<FieldCellGroupType<decltype(topology)>>(
          g, this->local2nativeDOFmap_.get());
        cells->setDOF(DOF_.get(), nDOF_);
        cellGroups_[g] = cells.release();
      });
    if (!known)
      VARN_DEVELOPER_EXCEPTION("%s", detail::GridOrderTexts<TopoDim>::cell);
  }

  typedef typename CG::TraceTopologies<TopoDim>::type Traces;
  detail::rebuildTraceGroups<Traces>(
    interiorTraceGroups_, xfld.nInteriorTraceGroups(),
    [&](int g) -> const FieldTraceGroupBase& { return xfld.getInteriorTraceGroupBase(g); },
    "Unknown interior-trace topology.",
    [&](auto topology, int g) { return cg.template buildInteriorTraceConnectivity<decltype(topology)>(g); },
    DOF_.get(), nDOF_);
  detail::rebuildTraceGroups<Traces>(
    boundaryTraceGroups_, xfld.nBoundaryTraceGroups(),
    [&](int g) -> const FieldTraceGroupBase& { return xfld.getBoundaryTraceGroupBase(g); },
    "Unknown boundary-trace topology.",
    [&](auto topology, int g) { return cg.template buildBoundaryTraceConnectivity<decltype(topology)>(g); },
    DOF_.get(), nDOF_);
  detail::rebuildTraceGroups<Traces>(
    ghostBoundaryTraceGroups_, xfld.nGhostBoundaryTraceGroups(),
    [&](int g) -> const FieldTraceGroupBase& { return xfld.getGhostBoundaryTraceGroupBase(g); },
    "Unknown ghost boundary-trace topology.",
    [&](auto topology, int g) { return cg.template buildGhostBoundaryTraceConnectivity<decltype(topology)>(g); },
    DOF_.get(), nDOF_);

  nElem_ = xfld.nElem_;
  cellIDs_ = xfld.cellIDs_;
  boundaryTraceIDs_ = xfld.boundaryTraceIDs_;

  FieldBase_ProjectTo<TopoDim>::projectTo(xfld, *this);
}

} // namespace VARN

#endif // VARN_FIELD_XFIELD_BUILDFROMGRID_IMPL_H
