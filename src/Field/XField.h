// XField<PhysDim, TopoDim>: the grid: a field whose DOFs are the coordinates of its nodes,
// held like every field in cell, interior-trace, boundary-trace and hub-trace groups
// (FieldBase.h), plus a table of ghost boundary-trace groups, the communicator it shares
// with what is built on it, and the element IDs of its cells and boundary traces.
// XFieldException is the grid's error: a VARNException whose message begins
// "Invalid grid.\n".
//
// Contract:
// - Ownership: the grid owns every group of its five tables, its coordinates and its
//   ID lists; it shares its communicator. Every group it holds views the grid's
//   coordinates; the setters, the deep copy and resizeDOF point them there.
// - Constructors: from a grid (a deep copy sharing the source's communicator), from a
//   grid and a balance mode (rebuilt through a Lagrange description), from a
//   communicator (a new shared one made from it), from a shared communicator (that one)
//   and with no argument (a new one). The last three make an empty grid that its owner
//   fills through the setters and nElem_.
// - setCellGroup, setInteriorTraceGroup and setBoundaryTraceGroup take the group over,
//   refuse a slot outside the table ("slot >= 0 && slot < cellGroups_.size()" and the
//   like, detail "slot = %d, size = %d"; the group is then deleted and the table left as
//   it was) and delete the group they replace.
// - The ghost accessors check the slot, the null slot and (typed form) the topology,
//   each with its own text. nDOFCellGroup, nDOFInteriorTraceGroup and
//   nDOFBoundaryTraceGroup always raise DeveloperException "XField::nDOFCellGroup - Not
//   implemented yet." and the like.
// - initDefaultElmentIDs numbers cells 0, 1, ... across the cell groups and boundary
//   traces 0, 1, ... across the boundary groups when no cell IDs exist; with cell IDs
//   but no boundary IDs on a grid with boundary groups it raises
//   "!boundaryTraceIDs_.empty() || this->nBoundaryTraceGroups() == 0".
// - checkGrid gives default element IDs, then proves the filled grid consistent: cell
//   Jacobians, every interior, boundary and ghost boundary trace against the canonical
//   traces, orientations and signs of the cells it names, the trace count of every cell
//   and the element total. The first inconsistency raises XFieldException (the check
//   text and its detail, or a prepared report), an unsupported topology
//   DeveloperException, a null trace-group slot AssertionException. It keeps no state and
//   changes nothing but the IDs, so it may run again. The trace and geometry checks it
//   drives are public so that a builder may run one on a single group.
// - Built on one thread, then only read: any number of concurrent readers.
#ifndef VARN_FIELD_XFIELD_H
#define VARN_FIELD_XFIELD_H

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Field/Communicator.h"
#include "Field/ElementConnectivity.h"
#include "Field/FieldBase.h"
#include "Field/FieldType.h"
#include "Field/Partition/LagrangeConnectedGroup.h"
#include "Field/Partition/PeriodicBCNodeMap.h"
#include "Field/Partition/XField_Lagrange.h"
#include "tools/PointerArray.h"
#include "tools/VARNException.h"

namespace VARN
{

class XFieldException : public VARNException
{
public:
  explicit XFieldException(const std::string& message);
  XFieldException(const std::string& check, const std::string& message);
  XFieldException(const std::string& check, const char* format, ...) VARN_PRINTF_FORMAT(3, 4);
  XFieldException(const XFieldException&) = default;
  ~XFieldException() noexcept override;
};

template<class PhysDim, class TopoDim>
class XField : public FieldBase<XFieldTraits<PhysDim, TopoDim>>, public FieldType<XField<PhysDim, TopoDim>>
{
  typedef FieldBase<XFieldTraits<PhysDim, TopoDim>> BaseType;

public:
  typedef typename BaseType::T VectorX;
  typedef typename BaseType::FieldCellGroupBase FieldCellGroupBase;
  typedef typename BaseType::FieldTraceGroupBase FieldTraceGroupBase;
  template<class Topology> using FieldCellGroupType = typename BaseType::template FieldCellGroupType<Topology>;
  template<class Topology> using FieldTraceGroupType = typename BaseType::template FieldTraceGroupType<Topology>;

  XField();
  explicit XField(mpi::communicator& comm);
  explicit XField(std::shared_ptr<mpi::communicator> comm);
  XField(const XField& xfld);
  // Rebuilds xfld through a Lagrange description made from it in the given mode
  // (buildFrom); mode Serial then gives the grid a communicator of its own. On one
  // process CopyPartition would leave the grid empty and is refused (DeveloperException);
  // modes other than Serial raise "Unkown graph partition.".
  XField(const XField& xfld, XFieldBalance balance);
  // The grid xfld remade at the given order and category (buildFrom), then checked
  // (checkGrid); it shares xfld's communicator.
  XField(const XField& xfld, int order, BasisFunctionCategory category);
  XField& operator=(const XField&) = delete;
  ~XField() override;

  int nDOFCellGroup(int group) const override;
  int nDOFInteriorTraceGroup(int group) const override;
  int nDOFBoundaryTraceGroup(int group) const override;

  int nGhostBoundaryTraceGroups() const { return ghostBoundaryTraceGroups_.size(); }
  const FieldTraceGroupBase& getGhostBoundaryTraceGroupBase(int group) const;
  template<class Topology> FieldTraceGroupType<Topology>& getGhostBoundaryTraceGroup(int group) const;

  std::shared_ptr<mpi::communicator> comm() const { return comm_; }
  const std::vector<int>& cellIDs(int group) const { return cellIDs_[group]; }
  const std::vector<std::vector<int>>& cellIDs() const { return cellIDs_; }
  const std::vector<int>& boundaryTraceIDs(int group) const { return boundaryTraceIDs_[group]; }
  const std::vector<std::vector<int>>& boundaryTraceIDs() const { return boundaryTraceIDs_; }
  const XField& getXField() const { return *this; }

  // The grid numbers its groups as the grid-wide numbering does.
  FieldCellGroupBase& getCellGroupBaseGlobal(int group) { return this->getCellGroupBase(group); }
  const FieldCellGroupBase& getCellGroupBaseGlobal(int group) const { return this->getCellGroupBase(group); }
  FieldTraceGroupBase& getHubTraceGroupBaseGlobal(int group) { return this->getHubTraceGroupBase(group); }
  const FieldTraceGroupBase& getHubTraceGroupBaseGlobal(int group) const { return this->getHubTraceGroupBase(group); }
  FieldTraceGroupBase& getInteriorTraceGroupBaseGlobal(int group) { return this->getInteriorTraceGroupBase(group); }
  const FieldTraceGroupBase& getInteriorTraceGroupBaseGlobal(int group) const
  {
    return this->getInteriorTraceGroupBase(group);
  }
  FieldTraceGroupBase& getBoundaryTraceGroupBaseGlobal(int group) { return this->getBoundaryTraceGroupBase(group); }
  const FieldTraceGroupBase& getBoundaryTraceGroupBaseGlobal(int group) const
  {
    return this->getBoundaryTraceGroupBase(group);
  }

  void setCellGroup(int slot, std::unique_ptr<FieldCellGroupBase> group);
  void setInteriorTraceGroup(int slot, std::unique_ptr<FieldTraceGroupBase> group);
  void setBoundaryTraceGroup(int slot, std::unique_ptr<FieldTraceGroupBase> group);
  void resizeGhostBoundaryTraceGroups(int n) { ghostBoundaryTraceGroups_.resize(n); }

  void initDefaultElmentIDs();
  void cloneFrom(const XField& xfld);

  void checkGrid();

  // Fills the grid from a Lagrange description: balances it, copies its DOFs with their
  // native numbers, builds the interior, boundary and ghost boundary-trace groups, then
  // the cell groups with the element IDs and the trace orientation signs the traces
  // found, and ends with checkGrid. Meant for an empty grid; the description stays
  // owned by the caller. A DOF number the description does not map raises
  // std::out_of_range "map::at"; a topology the grid does not hold DeveloperException
  // "Unknown cell topology = %d" or "Unknown trace topology = %d" (line grids add
  // ", group = %d").
  void buildFrom(XField_Lagrange<PhysDim>& lagrange);

  // Remakes this grid from the grid xfld (another object) at the order (at least 1) and
  // category (Lagrange, Hierarchical, or None for that of xfld's first cell group;
  // volume and space-time grids take Hierarchical up to order 2 only): every group of
  // xfld under its index with its topology and connectivity, the coordinates numbered as
  // one continuous field over all cells and projected from xfld, the element IDs copied.
  // The refusals of the order and category come before anything is released; the
  // result is not checked.
  void buildFrom(const XField& xfld, int order, BasisFunctionCategory category);

  // No cell of the group has a negative Jacobian determinant: linear cells are sampled at
  // their centre, curved cells at every point of the finest quadrature rule.
  template<class Topology>
  void checkPositiveJacobianDeterminant(const FieldCellGroupType<Topology>& cellGroup) const;

  // One trace group against the cells it names; cellCount[g][e] gains one for every trace
  // of cell e of cell group g that is visited.
  template<class TopologyTrace, class TopologyL>
  void checkBoundaryTrace(int traceGroupIndex, const FieldTraceGroupType<TopologyTrace>& traceGroup,
                          std::vector<std::vector<int>>& cellCount) const;
  template<class TopologyTrace, class TopologyL, class TopologyR>
  void checkInteriorTrace(int traceGroupIndex, const FieldTraceGroupType<TopologyTrace>& traceGroup,
                          std::vector<std::vector<int>>& cellCount) const;
  template<class TopologyTrace, class TopologyL, class TopologyR>
  void checkBoundaryTraceConnected(int traceGroupIndex, const FieldTraceGroupType<TopologyTrace>& traceGroup,
                                   std::vector<std::vector<int>>& cellCount) const;

  // The normal of trace elem seen from a cell points away from the cell's centre: node
  // traces of planar line grids (left and right cell), line traces of surface grids (left
  // cell). The cell element is filled by the caller, the trace element by the check. Only
  // the grids named define them.
  template<class TopologyTrace, class TopologyCell, class ElementTrace, class ElementCell>
  void checkTraceNormalL(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem, ElementTrace& elemTrace,
                         const ElementCell& elemCell) const;
  template<class TopologyTrace, class TopologyCell, class ElementTrace, class ElementCell>
  void checkTraceNormalR(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem, ElementTrace& elemTrace,
                         const ElementCell& elemCell) const;
  template<class TopologyTrace, class TopologyL, class ElementTrace, class ElementCell>
  void checkTraceNormal(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem, ElementTrace& elemTrace,
                        const ElementCell& elemCell) const;

  std::vector<int> getInteriorTraceGroupsOfCellGroups(const std::vector<int>& cellGroups) const;
  std::vector<int> getConnectedBoundaryTraceGroupsOfCellGroups(const std::vector<int>& cellGroups) const;

  using BaseType::resizeCellGroups;
  using BaseType::resizeInteriorTraceGroups;
  using BaseType::resizeBoundaryTraceGroups;
  using BaseType::resizeHubTraceGroups;
  // The coordinate storage for nDOF nodes (FieldBase::resizeDOF); the ghost groups are
  // pointed at it as well.
  void resizeDOF(int nDOF);

protected:
  typedef std::vector<std::vector<std::vector<int>>> OrientationTable;

  void addCellGroupType(int group, const std::map<int, int>& nodeMap, const LagrangeElementGroup_ptr& cellGroup,
                        const std::vector<std::vector<int>>& orientations);
  template<class Topology>
  void addCellGroup(int group, const std::map<int, int>& nodeMap, const LagrangeElementGroup_ptr& cellGroup,
                    const std::vector<std::vector<int>>& orientations);
  void addInteriorGroupType(int group, const std::map<int, int>& nodeMap, const LagrangeConnectedGroup& traces,
                            const std::vector<LagrangeElementGroup_ptr>& cellGroups, OrientationTable& orientations);
  template<class TopologyTrace>
  void addInteriorGroup(int group, const std::map<int, int>& nodeMap, const LagrangeConnectedGroup& traces,
                        const std::vector<LagrangeElementGroup_ptr>& cellGroups, OrientationTable& orientations);
  void addBoundaryGroupType(int group, const std::map<int, int>& nodeMap, const LagrangeConnectedGroup& traces,
                            const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                            PointerArray<FieldTraceGroupBase>& boundaryTraceGroups,
                            const std::vector<PeriodicBCNodeMap>& periodicity, bool boundary,
                            OrientationTable& orientations);
  template<class TopologyTrace>
  void addBoundaryGroup(int group_id, const std::map<int, int>& nodeMap, const LagrangeConnectedGroup& traces,
                        const std::vector<LagrangeElementGroup_ptr>& cellGroups,
                        PointerArray<FieldTraceGroupBase>& boundaryTraceGroups,
                        const std::vector<PeriodicBCNodeMap>& periodicity, bool boundary,
                        OrientationTable& orientations);

  using BaseType::nElem_;
  using BaseType::nDOF_;
  using BaseType::DOF_;
  using BaseType::cellGroups_;
  using BaseType::interiorTraceGroups_;
  using BaseType::boundaryTraceGroups_;

  PointerArray<FieldTraceGroupBase> ghostBoundaryTraceGroups_;
  std::shared_ptr<mpi::communicator> comm_;
  std::vector<std::vector<int>> cellIDs_;
  std::vector<std::vector<int>> boundaryTraceIDs_;
};

template<class PhysDim, class TopoDim>
template<class Topology>
typename XField<PhysDim, TopoDim>::template FieldTraceGroupType<Topology>&
XField<PhysDim, TopoDim>::getGhostBoundaryTraceGroup(int group) const
{
  if (!(group >= 0 && group < ghostBoundaryTraceGroups_.size()))
    VARN_THROW(AssertionException("group >=0 && group < ghostBoundaryTraceGroups_.size()"));
  if (ghostBoundaryTraceGroups_[group] == nullptr)
    VARN_THROW(AssertionException("ghostBoundaryTraceGroups_[group] != __null"));
  if (!(ghostBoundaryTraceGroups_[group]->topoTypeID() == typeid(Topology)))
    VARN_THROW(AssertionException("ghostBoundaryTraceGroups_[group]->topoTypeID() == typeid(Topology)"));
  return static_cast<FieldTraceGroupType<Topology>&>(*ghostBoundaryTraceGroups_[group]);
}

#define VARN_XFIELD_GRIDS(X) \
  X(PhysD1, TopoD1)          \
  X(PhysD2, TopoD1)          \
  X(PhysD2, TopoD2)          \
  X(PhysD3, TopoD2)          \
  X(PhysD3, TopoD3)          \
  X(PhysD4, TopoD4)

#define VARN_XFIELD_DECLARE(PhysDim, TopoDim)                        \
  extern template class FieldBase<XFieldTraits<PhysDim, TopoDim>>;   \
  extern template class XField<PhysDim, TopoDim>;
VARN_XFIELD_GRIDS(VARN_XFIELD_DECLARE)
#undef VARN_XFIELD_DECLARE

} // namespace VARN

#endif // VARN_FIELD_XFIELD_H
