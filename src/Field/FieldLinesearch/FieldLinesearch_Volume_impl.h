// Definitions of the line-search field: its per-group DOF counts, the group creators
// with their unshared DOF blocks, the constructor and init.
#ifndef VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_VOLUME_IMPL_H
#define VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_VOLUME_IMPL_H

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/FieldAssociativity.h"
#include "Field/FieldLinesearch/FieldLinesearch.h"
#include "Field/XField.h"

namespace VARN
{

// Builds a volume field in which no DOF is shared, in two stages. First init sizes the group
// tables and calls one creator per listed grid group, which only counts and numbers DOFs; then it
// allocates and zeroes one array for all of them. The creators differ in grid accessor, basis
// family and target table, and all hand over to storeGroup. The running count nDOF_ links them: it
// is the start of the next group's block, so the order of creation fixes the numbering. The
// per-group counts read back the finished groups.
template<class ArrayQ>
int FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::nDOFCellGroup(int group) const
{
  const auto& cell = this->getCellGroupBase(group);
  // The product is exact because no DOF is shared: 5 elements with 4 functions each give 20.
  return cell.nElem()*cell.nBasis();
}

template<class ArrayQ>
int FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::nDOFInteriorTraceGroup(int group) const
{
  const auto& trace = this->getInteriorTraceGroupBase(group);
  return trace.nElem()*trace.nBasis();
}

template<class ArrayQ>
int FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::nDOFBoundaryTraceGroup(int group) const
{
  // A field with cell groups has an empty boundary table, so there is no valid index here for it.
  const auto& trace = this->getBoundaryTraceGroupBase(group);
  return trace.nElem()*trace.nBasis();
}

// Numbers element e's function k as nDOF_ + e*nBasis + k with the grid element's rank,
// builds the group and stores it at local index `local` of the table; only then are the
// counts advanced, so a refusal stores nothing.
template<class ArrayQ>
template<class Group, class Builder, class GridGroup>
void FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::storeGroup(
  const GridGroup& gridGroup, Builder& builder, int local, PointerArray<typename BaseType::FieldCellGroupBase>& table)
{
  const int nElem = gridGroup.nElem();
  const int nBasis = builder.basis()->nBasis();
  std::vector<int> globals(nBasis);
  for (int e = 0; e < nElem; e++)
  {
    // With nDOF_ = 8 and nBasis = 4, element 2 gets DOFs 16 to 19; after a group of 3 elements
    // nDOF_ becomes 20, where the next group starts.
    for (int k = 0; k < nBasis; k++)
      globals[k] = this->nDOF_ + e*nBasis + k;
    builder.setAssociativity(e).setRank(gridGroup.associativity(e).rank());
    builder.setAssociativity(e).setGlobalMapping(globals);
  }
  // The unique_ptr holds the group until the slot is checked, so a failed check frees it; release
  // then passes the bare pointer to the table.
  auto group = std::make_unique<Group>(builder);
  // Refuses the -1 that the local maps hold for a grid group the field does not cover.
  VARN_ASSERT(local >= 0 && local < table.size());
  table[local] = group.release();
  // Cell and trace elements add to the same count.
  this->nElem_ += nElem;
  this->nDOF_ += nElem*nBasis;
}

template<class ArrayQ>
template<class Topology>
void FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::createCellGroup(int groupGlobal, int order,
                                                                 const BasisFunctionCategory& category)
{
  typedef FieldAssociativity<FieldGroupVolumeTraits<Topology, ArrayQ>> Group;
  const auto& gridGroup = this->xfld_.template getCellGroup<Topology>(groupGlobal);
  const auto* basis = BasisFunctionVolumeBase<Topology>::getBasisFunction(order, category);
  typename Group::FieldAssociativityConstructorType builder(basis, gridGroup.nElem());
  // The map turns the grid's group number into the field's slot, so the resize call must come
  // first: for the list {4, 2}, grid group 2 lands in slot 1.
  storeGroup<Group>(gridGroup, builder, this->localCellGroups_.at(groupGlobal), this->cellGroups_);
}

template<class ArrayQ>
template<class Topology>
void FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::createInteriorTraceGroup(int groupGlobal, int order,
                                                                          const BasisFunctionCategory& category)
{
  typedef FieldAssociativity<FieldGroupAreaTraits<Topology, ArrayQ>> Group;
  const auto& gridGroup = this->xfld_.template getInteriorTraceGroup<Topology>(groupGlobal);
  // Traces of volume cells are surfaces, hence the area basis of the same order and category.
  const auto* basis = BasisFunctionAreaBase<Topology>::getBasisFunction(order, category);
  typename Group::FieldAssociativityConstructorType builder(basis, gridGroup.nElem());
  storeGroup<Group>(gridGroup, builder, this->localInteriorTraceGroups_.at(groupGlobal), this->interiorTraceGroups_);
}

template<class ArrayQ>
template<class Topology>
void FieldLinesearchBase<PhysD3, TopoD3, ArrayQ>::createBoundaryTraceGroup(int groupGlobal, int order,
                                                                          const BasisFunctionCategory& category)
{
  typedef FieldAssociativity<FieldGroupAreaTraits<Topology, ArrayQ>> Group;
  const auto& gridGroup = this->xfld_.template getBoundaryTraceGroup<Topology>(groupGlobal);
  const auto* basis = BasisFunctionAreaBase<Topology>::getBasisFunction(order, category);
  typename Group::FieldAssociativityConstructorType builder(basis, gridGroup.nElem());
  storeGroup<Group>(gridGroup, builder, this->localBoundaryTraceGroups_.at(groupGlobal), this->boundaryTraceGroups_);
}

template<class ArrayQ>
FieldLinesearch<PhysD3, TopoD3, ArrayQ>::FieldLinesearch(const Field<PhysD3, TopoD3, ArrayQ>& fld, int order)
  : BaseType(fld.getXField())
{
  // Only the grid and the group lists are taken from fld; its DOF values are not read.
  init(order, BasisFunctionCategory_Legendre, fld.getGlobalCellGroups(), fld.getGlobalInteriorTraceGroups(),
       fld.getGlobalBoundaryTraceGroups());
}

template<class ArrayQ>
void FieldLinesearch<PhysD3, TopoD3, ArrayQ>::init(int order, const BasisFunctionCategory& category,
                                                   const std::vector<int>& cellGroups,
                                                   const std::vector<int>& interiorTraceGroups,
                                                   const std::vector<int>& boundaryTraceGroups)
{
  static const char* const unknownCell = "FieldLinesearch<PhysDim, TopoD3, ArrayQ>::init - Unknown cell topology.";
  static const char* const unknownTrace = "FieldLinesearch<PhysDim, TopoD3, ArrayQ>::init - Unknown trace topology.";
  const XField<PhysD3, TopoD3>& xfld = this->xfld_;

  // These calls install the maps and slots that the creators look up, so they precede every
  // creator.
  this->resizeCellGroups(cellGroups);
  this->resizeInteriorTraceGroups(interiorTraceGroups);
  // The else branch names FieldBase because the list-taking overload in FieldSubGroup hides the
  // one taking a count. It therefore bypasses the boundary list and map, which stay empty on a new
  // field.
  if (cellGroups.empty())
    this->resizeBoundaryTraceGroups(boundaryTraceGroups);
  else
    FieldBase<FieldTraits<TopoD3, ArrayQ>>::resizeBoundaryTraceGroups(0);

  for (int g : cellGroups)
  {
    // The topology is known only at run time, so the typeid comparison selects the creator's
    // template argument.
    const std::type_info& topology = xfld.getCellGroupBase(g).topoTypeID();
    if (topology == typeid(Tet))
      this->template createCellGroup<Tet>(g, order, category);
    else if (topology == typeid(Hex))
      this->template createCellGroup<Hex>(g, order, category);
    else
      VARN_THROW(DeveloperException(std::string(unknownCell)));
  }
  // Runs after the cells, so trace blocks follow them: 10 cells at order 0 use DOFs 0 to 9 and the
  // first trace element gets DOF 10.
  for (int g : interiorTraceGroups)
  {
    const std::type_info& topology = xfld.getInteriorTraceGroupBase(g).topoTypeID();
    if (topology == typeid(Triangle))
      this->template createInteriorTraceGroup<Triangle>(g, order, category);
    else if (topology == typeid(Quad))
      this->template createInteriorTraceGroup<Quad>(g, order, category);
    else
      VARN_THROW(DeveloperException(std::string(unknownTrace)));
  }
  // Must match the condition used for sizing above; with cells present there are no boundary slots
  // to store into.
  if (cellGroups.empty())
    for (int g : boundaryTraceGroups)
    {
      const std::type_info& topology = xfld.getBoundaryTraceGroupBase(g).topoTypeID();
      if (topology == typeid(Triangle))
        this->template createBoundaryTraceGroup<Triangle>(g, order, category);
      else if (topology == typeid(Quad))
        this->template createBoundaryTraceGroup<Quad>(g, order, category);
      else
        VARN_THROW(DeveloperException(std::string(unknownTrace)));
    }

  // resizeDOF points every group at the new array.
  const int nDOF = this->nDOF_;
  // Must follow the last creator: only then is the count final and every group present to be
  // pointed at the array.
  this->resizeDOF(nDOF);
  for (int k = 0; k < nDOF; k++)
    this->DOF_[k] = 0;
}

} // namespace VARN

#endif // VARN_FIELD_FIELDLINESEARCH_FIELDLINESEARCH_VOLUME_IMPL_H
