// Field_CG_TraceConstructor<PhysDim, TopoDim>: the continuous-Galerkin numbering of a
// field that lives on trace groups of a grid only (the faces of a volume grid, the edges
// of an area grid, the end nodes of a line grid), and the builder of the field's
// boundary-trace groups from it.
//
// A macro group is a position s of the two group-set lists: the interior-trace groups
// listed at s of the first and the boundary-trace groups listed at s of the second. Trace
// elements of one macro group share the DOFs of their common nodes and edges (and one
// face listed twice gets one list of DOFs); different macro groups share none. Numbering
// order: all face interiors, then edges, then nodes, each kind macro group by macro
// group, inside one in the records' key order. Local and native numbers agree; every DOF
// is possessed.
//
// Contract:
// - The grid and both group-set lists are held by reference: they must outlive the object
//   unchanged. The order is at least 1 (the caller's precondition).
// - Construction fails with "interiorGroupSets_.size() == boundaryGroupSets_.size()"
//   before any group is read, with the grid accessors' assertions for a listed index out
//   of range or empty, and with DeveloperException "Unknown element topology." for a
//   group that is not a trace topology of the dimension.
// - createBoundaryTraceGroup (volume grids) returns a new group owned by the caller and
//   writes the native number of each DOF it places into the caller's map; a group listed
//   in no macro group raises "Count not find left cell group!!".
// - One thread.
#ifndef VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_H
#define VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_H

#include <memory>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Field_CG_Topology.h"
#include "Field/XField.h"

namespace VARN
{

template<class PhysDim, class TopoDim>
class Field_CG_TraceConstructor
{
public:
  typedef XField<PhysDim, TopoDim> XFieldType;
  template<class Topology> using FieldTraceGroupType = typename XFieldType::template FieldTraceGroupType<Topology>;

  Field_CG_TraceConstructor(const XFieldType& xfld, int order, BasisFunctionCategory category,
                            const std::vector<std::vector<int>>& interiorGroupSets,
                            const std::vector<std::vector<int>>& boundaryGroupSets);
  Field_CG_TraceConstructor(const Field_CG_TraceConstructor&) = delete;
  Field_CG_TraceConstructor& operator=(const Field_CG_TraceConstructor&) = delete;

  int nElem() const { return nElem_; }
  int nDOF() const { return nDOF_; }
  int nDOFpossessed() const { return nDOFpossessed_; }
  int nDOFghost() const { return nDOFghost_; }

  void mapNativeDOFs(int* ghostRank);

  // A new group of the class (FieldAssociativity of area traits) for grid boundary-trace
  // group `group`.
  template<class FieldTraceGroupClass>
  std::unique_ptr<FieldTraceGroupClass> createBoundaryTraceGroup(int group, int* local2nativeDOFmap) const;

private:
  static constexpr bool hasFaces = TopoDim::D == 3;
  static constexpr bool hasEdges = TopoDim::D >= 2;

  template<class Topology, class TraceGroup> void recordTraceGroup(const TraceGroup& traces, int set);
  template<class FieldTraceGroupClass, class Topology>
  std::unique_ptr<FieldTraceGroupClass> buildTraceGroup(const FieldTraceGroupType<Topology>& traces, int set,
                                                        int* map) const;

  const XFieldType& xfld_;
  std::vector<Field_CG_FaceDOF> faceDOFs_;
  std::vector<Field_CG_EdgeDOF> edgeDOFs_;
  std::vector<Field_CG_NodeDOF> nodeDOFs_;
  const std::vector<std::vector<int>>& interiorGroupSets_;
  const std::vector<std::vector<int>>& boundaryGroupSets_;
  int order_;
  BasisFunctionCategory category_;
  int nElem_ = 0;
  int nDOF_ = 0;
  int nDOFpossessed_ = 0;
  int nDOFghost_ = 0;
};

#define VARN_FIELD_CG_TRACECONSTRUCTOR_GRIDS(X) \
  X(PhysD1, TopoD1)                             \
  X(PhysD2, TopoD1)                             \
  X(PhysD2, TopoD2)                             \
  X(PhysD3, TopoD2)                             \
  X(PhysD3, TopoD3)

#define VARN_FIELD_CG_TRACECONSTRUCTOR_DECLARE(PhysDim, TopoDim) \
  extern template class Field_CG_TraceConstructor<PhysDim, TopoDim>;
VARN_FIELD_CG_TRACECONSTRUCTOR_GRIDS(VARN_FIELD_CG_TRACECONSTRUCTOR_DECLARE)
#undef VARN_FIELD_CG_TRACECONSTRUCTOR_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELD_CG_TRACECONSTRUCTOR_H
