// XField3D_Wake: the tetrahedral volume grid of the potential-flow problem whose wake
// sheets are cuts: every node of a sheet exists twice, once per side, so the solution may
// jump across the sheet. Besides the grid it holds the duplicated-node data, the maps of
// the trailing-edge nodes that the wake terms read, and the boundary-frame groups (line
// elements lying on boundary faces, each line's left side a boundary-trace element) over
// which the Trefftz-plane integrals run. Its wake-cut traces are trace groups of the grid.
//
// Contract:
// - The volume meshers derive from it, construct it empty and fill every member once
//   (node count and duplicates, the maps, then resizeBoundaryFrameGroups and one group
//   per slot); from then on it is only read, by the equation set and the solver, which
//   hold it through a shared pointer. The wake data are public members for that reason.
// - The grid owns its frame groups (deleted through their virtual destructor); their DOF
//   view is the grid's node coordinates, which the mesher points them at.
// - resizeBoundaryFrameGroups(n) refuses a negative n ("nBoundaryFrameGroups >= 0", the
//   groups held stay); otherwise it deletes every group held and leaves n empty slots.
// - getBoundaryFrameGroup(group) refuses a negative index ("group >= 0", detail
//   "group =%d"), an index not below the count ("group < nBoundaryFrameGroups_", detail
//   "group =%d, nBoundaryFrameGroups_ = %d") and an empty slot
//   ("boundaryFrameGroups_[group] != __null", detail "group = %d"): AssertionException,
//   nothing changed.
// - Built on one thread, then only read: any number of concurrent readers.
#ifndef VARN_FIELD_XFIELD3D_WAKE_H
#define VARN_FIELD_XFIELD3D_WAKE_H

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Field/ElementConnectivity.h"
#include "Field/XField.h"

namespace VARN
{
namespace Kelvane
{
struct WakeGridBuilder; // the volume meshers' grid builder
}

class XField3D_Wake : public XField<PhysD3, TopoD3>
{
public:
  // A boundary-frame group: line traces of a surface grid in three dimensions.
  typedef ElementConnectivity<XFieldGroupLineTraits<PhysD3, TopoD2>> FieldFrameGroupType;

  // The partner of a trailing-edge node and the elements, within the group the outer map
  // names, that touch the node (in the order the mesher found them).
  struct NodeToBCElemMap
  {
    int KuttaPoint;         // the duplicated node paired with the map's node; >= dupPointOffset_
    std::vector<int> elems;
  };

  // group number, then node, to its pair and elements
  typedef std::map<int, std::map<int, NodeToBCElemMap>> NodeMapByGroup;

  XField3D_Wake();
  XField3D_Wake(const XField3D_Wake&) = delete;
  XField3D_Wake& operator=(const XField3D_Wake&) = delete;
  ~XField3D_Wake() override;

  void resizeBoundaryFrameGroups(int nBoundaryFrameGroups);
  const FieldFrameGroupType& getBoundaryFrameGroup(int group) const;
  int nBoundaryFrameGroups() const { return nBoundaryFrameGroups_; }

  // Two node lists kept for the meshers; nothing reads them.
  std::array<std::vector<int>, 2> spareNodeLists_;
  // Nodes before duplication; nodes from here on duplicate wake-sheet nodes.
  int dupPointOffset_;
  // Entry k: the node that node dupPointOffset_ + k duplicates (same coordinates).
  std::vector<int> dupPointOrigins_;
  // The duplicates whose source node lies on a "Wake" entity (trailing edge), ascending.
  std::vector<int> KuttaPoints_;
  // (duplicate, source) for every duplicate, in duplicate order.
  std::vector<std::pair<int, int>> dupPointPairs_;
  // Boundary-trace group, then trailing-edge node of its faces on the first side of the
  // wake (weighted +1 by the frame terms) and on the other side (weighted -1).
  NodeMapByGroup frameBCNodesPlus_;
  NodeMapByGroup frameBCNodesMinus_;
  // Cell group, then trailing-edge source node, to its duplicate and the cells around it.
  NodeMapByGroup KuttaCellNodes_;
  // Cell group, then duplicated trailing-edge node, to itself and the cells around it.
  NodeMapByGroup dupKuttaCellNodes_;

protected:
  friend struct Kelvane::WakeGridBuilder;
  // The meshers fill the slots: boundaryFrameGroups_[i] = std::make_unique<...>(builder),
  // then point the group at the coordinates (setDOF(DOF_.get(), nDOF_)).
  int nBoundaryFrameGroups_;
  std::vector<std::unique_ptr<FieldFrameGroupType>> boundaryFrameGroups_;
};

} // namespace VARN

#endif // VARN_FIELD_XFIELD3D_WAKE_H
