// ProjectionBSPTreePointProjector: the closest-object search of a projection tree.
// ProjectionBSPTree::Compute_CoordMinimumDistance forwards to it unchanged.
//
// The search descends depth first, visiting the child that holds the point first (a point
// on a split plane goes high) and keeping the other child on a stack of at most 96
// entries with the distance from the point to its box; cells and objects whose boxes are
// not closer than the best distance so far are pruned. In a leaf the objects are taken in
// order of increasing box distance: a leaf of more than 15 objects is sorted, a smaller
// one ordered by one selection step per object reached; the new order stays for later
// queries. Objects report only points strictly closer than the best so far, so of equally
// close points the first one found stays. Results name the object's entity and
// sub-entity when the object has an entity.
//
// Range [lo, hi] (optional; null means [0, Tolerance::Infinity]): only points closer than
// hi count, and an object that finds a point closer than lo ends the search at once.
//   found at d, lo <= d < hi      0, outside false (when a range was given), record filled;
//   an object found d < lo        0, outside true, that record (not necessarily the
//                                 closest), no hit or kept counted;
//   nothing below hi, range given 0, outside true, record reset;
//   nothing, no range             No_solution (1028), record reset;
//   tree not built                "ProjectionBSPTreePointProjector::
//                                 Compute_CoordMinimumDistance:  ProjectionBSPTree contains
//                                 no ProjectionBSPTreeCells!\n", Invalid_bsptree (1029);
//   97th pending cell             "INTERNAL ERROR:  ProjectionBSPTreePointProjector::
//                                 Compute_CoordMinimumDistance:  Stack overflow!!\n",
//                                 Stack_overflow (5), the best so far or reset;
//   an object's error             returned at once, the best so far or reset.
// Counting: numHits of a kind each time one of its objects improves the best distance,
// numKept once for the kind of the final answer.
//
// Threads: one search at a time per tree (and per nested tree), none during changes.
#ifndef RQ_SURFACES_PROJECTIONBSPTREEPOINTPROJECTOR_H
#define RQ_SURFACES_PROJECTIONBSPTREEPOINTPROJECTOR_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class IsectProjPoint;
} // namespace RQ

class ProjectionBSPTree;

class ProjectionBSPTreePointProjector
{
public:
  static RQ::Error Compute_CoordMinimumDistance(ProjectionBSPTree const* tree, RQ::Vector3D const& point,
                                                RQ::Interval const* range, bool* outside,
                                                RQ::IsectProjPoint* result);

  // qsort comparison of two entries of a leaf's object list by their box distance.
  static int CompareObjectDistance(void const* a, void const* b);
};

#endif
