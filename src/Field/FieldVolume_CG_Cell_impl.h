// The members of Field_CG_Cell<PhysDim, TopoD3, T>: the constructors with their checks of
// the chosen cell groups, and init, which numbers the field through the cell constructor
// and installs its cell and boundary-trace groups.
#ifndef VARN_FIELD_FIELDVOLUME_CG_CELL_IMPL_H
#define VARN_FIELD_FIELDVOLUME_CG_CELL_IMPL_H

#include <algorithm>

#include "Field/FieldAssociativity.h"
#include "Field/FieldVolume_CG_BoundaryTrace_impl.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "Field/Field_CG_CellConstructor_Trace_impl.h"
#include "tools/stringify.h"

namespace VARN
{

// Builds a continuous field on chosen cell groups of a volume grid, together with the boundary
// faces next to them. The constructors check and install the choice and pass it to init as a list
// of macro groups. There one cell constructor numbers the DOFs and then creates both the cell
// groups and the trace groups, so both refer to the same numbering. The DOF array and the group
// maps must be set up before any group is created, because each group is given the array's pointer
// and is stored at its mapped position.
template<class PhysDim, class T>
Field_CG_Cell<PhysDim, TopoD3, T>::Field_CG_Cell(const XFieldType& xfld, int order,
                                                 const BasisFunctionCategory& category)
  : BaseType(xfld)
{
  init(order, category, {this->setAllCellGroups()});
}

template<class PhysDim, class T>
Field_CG_Cell<PhysDim, TopoD3, T>::Field_CG_Cell(const XFieldType& xfld, int order,
                                                 const BasisFunctionCategory& category,
                                                 const std::vector<int>& CellGroups)
  : BaseType(xfld)
{
  // An entry outside the grid throws here, before init asks the grid for that group.
  this->checkCellGroupIndex(CellGroups);
  init(order, category, {CellGroups});
}

template<class PhysDim, class T>
Field_CG_Cell<PhysDim, TopoD3, T>::Field_CG_Cell(const std::vector<std::vector<int>>& macroGroups,
                                                 const XFieldType& xfld, int order,
                                                 const BasisFunctionCategory& category)
  : BaseType(xfld)
{
  // The check installs each list in turn, so the field's cell list is complete only after init has
  // installed the concatenation.
  CG::checkMacroGroups(macroGroups, "Cell groups can only be in one macro group",
                       [this](const std::vector<int>& groups) { this->checkCellGroupIndex(groups); });
  init(order, category, macroGroups);
}

template<class PhysDim, class T>
Field_CG_Cell<PhysDim, TopoD3, T>::Field_CG_Cell(const Field_CG_Cell& fld) : BaseType(fld.getXField())
{
  this->cloneFrom(fld);
}

template<class PhysDim, class T>
void
Field_CG_Cell<PhysDim, TopoD3, T>::init(int order, const BasisFunctionCategory& category,
                                        const std::vector<std::vector<int>>& macroGroups)
{
  VARN_ASSERT_MSG(order >= 1, "CG volume requires order >= 1");
  // The order limit binds the Hierarchical basis only: order 3 is refused there and accepted with
  // Lagrange.
  if (!((category == BasisFunctionCategory_Hierarchical && order <= 2) || category == BasisFunctionCategory_Lagrange))
    VARN_THROW(AssertionException(
      "(category == BasisFunctionCategory_Hierarchical && order <= 2) || category == BasisFunctionCategory_Lagrange",
      "CG volume must use Hierarchical or Lagrange Basis"));

  const XFieldType& xfld = this->xfld_;
  // Has to live until the end of init, since the cell groups, the trace groups and the native DOF
  // numbers are all taken from it.
  Field_CG_CellConstructorBase<PhysDim, TopoD3> constructor(xfld, order, category, macroGroups);
  this->nElem_ = constructor.nElem();
  this->resizeDOF(constructor.nDOF());
  for (int k = 0; k < this->nDOF_; k++)
    this->DOF_[k] = 0;
  // Kept in a variable because it serves twice: as the field's cell list, and to find the boundary
  // groups next to the chosen cells.
  const std::vector<int> cellGroups = flatten(macroGroups);
  this->resizeCellGroups(cellGroups);

  for (const std::vector<int>& groups : macroGroups)
    for (int group : groups)
    {
      // The position in the concatenated list. For {{2}, {0}} grid group 2 goes to slot 0 and grid
      // group 0 to slot 1.
      const int local = this->localCellGroups_.at(group);
      const std::type_info& topology = xfld.getCellGroupBase(group).topoTypeID();
      std::unique_ptr<typename BaseType::FieldCellGroupBase> cells;
      if (topology == typeid(Tet))
        cells = constructor.template createCellGroup<FieldAssociativity<FieldGroupVolumeTraits<Tet, T>>>(
          group, this->local2nativeDOFmap_.get());
      else if (topology == typeid(Hex))
        cells = constructor.template createCellGroup<FieldAssociativity<FieldGroupVolumeTraits<Hex, T>>>(
          group, this->local2nativeDOFmap_.get());
      else
        VARN_DEVELOPER_EXCEPTION("Unknown cell topology.");
      // Gives the group the field's shared array, so a value set through one element is seen by
      // its neighbours that use the same DOF.
      cells->setDOF(this->DOF_.get(), this->nDOF_);
      // Deleting an empty slot does nothing, and a group already there is freed before its pointer
      // is overwritten.
      delete this->cellGroups_[local];
      this->cellGroups_[local] = cells.release();
    }

  // Runs after resizeDOF, because the trace groups are given the same DOF array as the cells.
  installBoundaryTraceGroups(constructor, macroGroups, cellGroups);

  this->nDOFpossessed_ = constructor.nDOFpossessed();
  this->nDOFghost_ = constructor.nDOFghost();
  this->resizeDOF_rank(constructor.nDOF(), constructor.nDOFpossessed());
  constructor.mapNativeDOFs(this->DOF_rank_.get());
}

// Works in two passes: the first selects the groups and installs their numbering, the second
// builds them. They cannot be merged, since the map needs the complete list before any slot can be
// looked up.
template<class PhysDim, class T>
void
Field_CG_Cell<PhysDim, TopoD3, T>::installBoundaryTraceGroups(
  const Field_CG_CellConstructorBase<PhysDim, TopoD3>& constructor, const std::vector<std::vector<int>>& macroGroups,
  const std::vector<int>& cellGroups)
{
  const XFieldType& xfld = this->xfld_;
  std::vector<int> boundaryGroups;
  // Scanning the grid's groups in order keeps the list ascending and free of repeats. If the left
  // cell groups are 0, 1, 1 and only cell group 1 is chosen, the list is {1, 2}, with local
  // numbers 0 and 1.
  for (int group = 0; group < xfld.nBoundaryTraceGroups(); group++)
    if (std::find(cellGroups.begin(), cellGroups.end(), xfld.getBoundaryTraceGroupBase(group).getGroupLeft()) !=
        cellGroups.end())
      boundaryGroups.push_back(group);
  this->resizeBoundaryTraceGroups(boundaryGroups);

  // A trace group has one left cell group and macro groups share none, so each selected group is
  // built once. The slot comes from the map and not from the build order: with {{1}, {0}} the
  // traces of cell group 1 are built first but still stored in grid order.
  for (const std::vector<int>& groups : macroGroups)
    for (int group = 0; group < xfld.nBoundaryTraceGroups(); group++)
    {
      const auto& gridTraces = xfld.getBoundaryTraceGroupBase(group);
      // Passes over the groups that belong to another macro group or to a cell group outside the
      // field. The latter have -1 in the map, so they must not reach the slot lookup below.
      if (std::find(groups.begin(), groups.end(), gridTraces.getGroupLeft()) == groups.end())
        continue;
      const int local = this->localBoundaryTraceGroups_.at(group);
      std::unique_ptr<typename BaseType::FieldTraceGroupBase> traces;
      if (gridTraces.topoTypeID() == typeid(Triangle))
        traces = constructor.template buildBoundaryTraceGroup<FieldAssociativity<FieldGroupAreaTraits<Triangle, T>>>(
          group);
      else if (gridTraces.topoTypeID() == typeid(Quad))
        traces =
          constructor.template buildBoundaryTraceGroup<FieldAssociativity<FieldGroupAreaTraits<Quad, T>>>(group);
      else
        VARN_DEVELOPER_EXCEPTION("Unknown boundary-trace topology.");
      traces->setDOF(this->DOF_.get(), this->nDOF_);
      delete this->boundaryTraceGroups_[local];
      this->boundaryTraceGroups_[local] = traces.release();
    }
}

} // namespace VARN

#endif // VARN_FIELD_FIELDVOLUME_CG_CELL_IMPL_H
