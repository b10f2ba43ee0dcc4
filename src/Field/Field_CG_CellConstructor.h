// Field_CG_CellConstructorBase<PhysDim, TopoDim>: the continuous-Galerkin numbering of a
// grid's cells and the builders of the groups that carry it; and orentFaceDOFs, which puts
// a shared face's interior DOFs into one element's orientation.
//
// The constructor takes the grid, the order p >= 1 (the users' precondition), the basis
// category and the macro groups (lists of grid cell-group indices). Per macro group it
// records every cell interior, face (TopoD3), edge (TopoD2 and up) and node that the
// listed cells touch, so that elements of one macro group share the DOFs of what they
// have in common and different macro groups share none; then it numbers all cell
// interiors, then faces, areas, edges and nodes, each kind macro group by macro group,
// inside one macro group in the records' key order. Local and native numbers agree; all
// DOFs are possessed, none ghost.
//
// Contract:
// - Construction reads the grid only; it fails with the grid accessors' assertions for
//   a listed group that is out of range or empty, DeveloperException "Unknown element
//   topology." for a cell group the dimension does not hold, "check implementation" for
//   pentatopes at p >= 3, and the edge key's "node0 != node1" for a degenerate edge.
//   Nothing is kept of a failed construction.
// - The grid must outlive the object, which is immutable once built: the group builders
//   only read it and may be called in any order. Each returns a new group or group
//   builder owned by the caller. createCellGroup writes the native number of every DOF
//   it places into the caller's map (at least nDOF() entries); the trace builders write
//   no map.
// - createCellGroup refuses a group listed in no macro group ("Count not find cell
//   group!!"), the trace builders a trace group whose left cell group is in none ("Count
//   not find left cell group!!"); the first macro group that lists a group is used.
// - Space-time grids have no interior-trace builder ("implement").
// - One thread.
#ifndef VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_H
#define VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_H

#include <memory>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Field_CG_Topology.h"
#include "Field/XField.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Permutes localDOFs and nativeDOFs alike from the canonical order of a face into the
// order of an element that sees the face with the given orientation. Only Lagrange bases
// are permuted, and only where a face has more than one interior DOF; orders beyond
// those handled raise DeveloperException ("Face map not correct for Triangle Lagrange P
// > 4, order = %d", the Quad twin, "implement" for Tet faces at order 4), leaving the
// lists unchanged. Defined for Triangle, Quad and Tet faces.
template<class TopologyTrace>
void orentFaceDOFs(int order, BasisFunctionCategory category, int orientation, std::vector<int>& localDOFs,
                   std::vector<int>& nativeDOFs);
template<>
void orentFaceDOFs<Triangle>(int, BasisFunctionCategory, int, std::vector<int>&, std::vector<int>&);
template<>
void orentFaceDOFs<Quad>(int, BasisFunctionCategory, int, std::vector<int>&, std::vector<int>&);
template<>
void orentFaceDOFs<Tet>(int, BasisFunctionCategory, int, std::vector<int>&, std::vector<int>&);

template<class PhysDim, class TopoDim>
class Field_CG_CellConstructorBase
{
public:
  typedef XField<PhysDim, TopoDim> XFieldType;
  template<class Topology> using FieldCellGroupType = typename XFieldType::template FieldCellGroupType<Topology>;
  template<class Topology> using FieldTraceGroupType = typename XFieldType::template FieldTraceGroupType<Topology>;

  Field_CG_CellConstructorBase(const XFieldType& xfld, int order, BasisFunctionCategory category,
                               const std::vector<std::vector<int>>& macroGroups);
  Field_CG_CellConstructorBase(const Field_CG_CellConstructorBase&) = delete;
  Field_CG_CellConstructorBase& operator=(const Field_CG_CellConstructorBase&) = delete;

  int nElem() const { return nElem_; }
  int nDOF() const { return nDOF_; }
  int nDOFpossessed() const { return nDOFpossessed_; }
  int nDOFghost() const { return nDOFghost_; }

  // Hands the field's ghost-DOF ranks to every record; none changes them.
  void mapNativeDOFs(int* ghostRank);

  // A new cell group of the class for grid cell group `group`.
  template<class FieldCellGroupClass>
  std::unique_ptr<FieldCellGroupClass> createCellGroup(int group, int* local2nativeDOFmap) const;

  // A new trace-group builder (FieldAssociativityConstructor or
  // ElementConnectivityConstructor of the trace topology) holding the DOF maps of grid
  // trace group `group`, its connectivity unset.
  template<class FieldTraceConstructorType>
  std::unique_ptr<FieldTraceConstructorType> createBoundaryTraceGroup(int group) const;
  template<class FieldTraceConstructorType>
  std::unique_ptr<FieldTraceConstructorType> createInteriorTraceGroup(int group) const;
  template<class FieldTraceConstructorType>
  std::unique_ptr<FieldTraceConstructorType> createGhostBoundaryTraceGroup(int group) const;

  // New grid trace groups: the DOF maps above with the source group's connectivity.
  template<class Topology>
  std::unique_ptr<FieldTraceGroupType<Topology>> buildBoundaryTraceConnectivity(int group) const;
  template<class Topology>
  std::unique_ptr<FieldTraceGroupType<Topology>> buildInteriorTraceConnectivity(int group) const;
  template<class Topology>
  std::unique_ptr<FieldTraceGroupType<Topology>> buildGhostBoundaryTraceConnectivity(int group) const;

  // A new boundary-trace group of a solution field (FieldAssociativity of area traits).
  template<class FieldTraceGroupClass>
  std::unique_ptr<FieldTraceGroupClass> buildBoundaryTraceGroup(int group) const;

private:
  static constexpr bool hasFaces = TopoDim::D >= 3;
  static constexpr bool hasAreas = TopoDim::D == 4;
  static constexpr bool hasEdges = TopoDim::D >= 2;

  template<class Topology> void recordCellGroup(int group, int set);
  template<class FieldCellGroupClass, class Topology>
  std::unique_ptr<FieldCellGroupClass> buildCellGroup(int group, const FieldCellGroupType<Topology>& cellGroup,
                                                      int set, int* local2nativeDOFmap) const;
  template<class FieldTraceConstructorType, class Topology>
  std::unique_ptr<FieldTraceConstructorType> createTraceGroup(const FieldTraceGroupType<Topology>& traceGroup,
                                                              int set) const;
  template<class Builder>
  static void copyTraceConnectivity(const typename XFieldType::FieldTraceGroupBase& source, Builder& constructor);

  // The first macro group that lists cell group `group`; -1 when none does.
  int macroGroupOf(int group) const;
  int nativeNode(int node) const { return xfld_.local2nativeDOFmap(node); }

  const XFieldType& xfld_;
  std::vector<Field_CG_CellDOF> cellDOFs_;
  std::vector<Field_CG_FaceDOF> faceDOFs_;
  std::vector<Field_CG_AreaDOF> areaDOFs_;
  std::vector<Field_CG_EdgeDOF> edgeDOFs_;
  std::vector<Field_CG_NodeDOF> nodeDOFs_;
  std::vector<std::vector<int>> cellGroupSets_;
  int order_;
  BasisFunctionCategory category_;
  int nElem_ = 0;
  int nDOF_ = 0;
  int nDOFpossessed_ = 0;
  int nDOFghost_ = 0;
};

#define VARN_FIELD_CG_CELLCONSTRUCTOR_DECLARE(PhysDim, TopoDim) \
  extern template class Field_CG_CellConstructorBase<PhysDim, TopoDim>;
VARN_XFIELD_GRIDS(VARN_FIELD_CG_CELLCONSTRUCTOR_DECLARE)
#undef VARN_FIELD_CG_CELLCONSTRUCTOR_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELD_CG_CELLCONSTRUCTOR_H
