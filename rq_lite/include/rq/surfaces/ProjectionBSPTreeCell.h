// ProjectionBSPTreeCell: a cell of a projection tree. A leaf lists the projection objects
// whose boxes meet its box along every split on the path from the root (closed
// comparisons: an object touching a split position lies on both sides), each once;
// internal cells list nothing.
//
// The split decision: a leaf above the tree's current level limit is kept; one holding
// more objects than the tree's per-cell limit is split at the midpoint of the axis of
// least surface-area cost (the objects below plus straddling times the low child's area,
// plus above and straddling times the high child's; perimeters in a two-dimensional
// tree), among the axes not disabled on it. An axis is disabled for the cell and its
// descendants when more than 99 % of its objects span the cell along it (within
// Tolerance::SamePoint_); a cell with all three axes disabled stays a leaf. A leaf that is
// kept counts itself into the tree's build statistics.
//
// The split keeps the low-side and straddling objects of the parent's list for the low
// child and appends every object that is not below the position to the high child's list
// (walking the parent's list from its end). When both children receive every object, the
// split axis is tested for spanning again on each child.
//
// Threads: as the tree's. The const split queries may set disabled flags.
#ifndef RQ_SURFACES_PROJECTIONBSPTREECELL_H
#define RQ_SURFACES_PROJECTIONBSPTREECELL_H

#include "rq/base/SimpleArray.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/BSPTreeCell.h"

class ProjectionBSPTree;
class ProjectionObject;

class ProjectionBSPTreeCell : public BSPTreeCell
{
public:
  // A leaf of the tree with no objects and no axis disabled.
  explicit ProjectionBSPTreeCell(ProjectionBSPTree* tree);
  // Frees the object list; the children go with the base.
  ~ProjectionBSPTreeCell() override;

  bool Inquire_CellNeedsSplitting(BSPTree const* tree, short direction, short* splitDirection,
                                  double* splitPosition) const override;
  bool Split() override;

  // The axis of least cost with its midpoint in *position, or -1 when no axis is left.
  short Compute_SplitDirection(double* position) const;
  // Classifies the objects at the position (counts: below, above, straddling) and returns
  // the cost of that split; 0 when every object straddles and the axis is disabled now.
  double Compute_Split_Cost(short axis, double position, int* counts) const;
  // counts = (below: position > box hi, above: box lo > position, straddling: the rest).
  void Classify_Objects(short axis, double position, int* counts) const;
  // The objects whose boxes span the cell along the axis, within Tolerance::SamePoint_.
  int Count_SpanningObjects(short axis) const;
  // Disables the axis when the spanning objects exceed 0.99 times the object count.
  void Conditionally_Disable_Splitting(short axis) const;

  unsigned long Inquire_NumObjects() const { return objects_.Size(); }
  ProjectionObject* Inquire_Object(unsigned long index) const { return objects_[index]; }
  bool Inquire_SplitDisabled(short axis) const { return splitDisabled_[axis]; }
  ProjectionBSPTreeCell* Inquire_LowCell() const { return static_cast<ProjectionBSPTreeCell*>(lowChild_); }
  ProjectionBSPTreeCell* Inquire_HighCell() const { return static_cast<ProjectionBSPTreeCell*>(highChild_); }

private:
  RQ::SimpleArray<ProjectionObject*> objects_;
  mutable bool splitDisabled_[3];

  ProjectionBSPTree* ProjectionTree() const;

  friend class ProjectionBSPTree;
  friend class ProjectionBSPTreePointProjector;
  friend class ProjectionBSPTreeRayIntersector;

public:
  // The twelve edges of the cell's box as Lines (the caller's): the four at the low z
  // bound from (x0, y0) around through (x1, y0), (x1, y1) and (x0, y1), the same four at
  // the high z bound, then the four from low to high z at those corners. An edge too short
  // to make a line is left out.
  RQ::EntityList<RQ::Entity> Create_Geometry() const;
};

#endif
