// ProjectionBSPTreeAlternatingProjector: the closest approach between the objects of two
// projection trees (two curves, two surfaces, a curve and a surface, two meshes), found
// with nothing but the trees' closest-point query (ProjectionBSPTree::
// Compute_CoordMinimumDistance). ProjectionBSPTree::Compute_LocalMinimumDistance and
// Compute_MinimumDistance forward here with the tree itself as the first tree.
//
// Pairs: an IsectProjPoint whose end1 lies on the first tree and end2 on the second, each
// as the trees' queries report it (point, parameters, entity, sub-entity, group path); its
// distance is the distance of the two points. An end without entity is provisional (a
// start point, or nothing found yet).
//
// The local search starts from a point in space (by default the centre of the overlap of
// the two trees' extent boxes, which for boxes apart lies between them), projects
// alternately onto the first and the second tree, extrapolates along the track of the
// second tree's point to speed up the walk, and stops when the distance improves by no
// more than a tenth of Tolerance::SamePoint_. The global search runs the local one from
// the box-overlap centre, then from the centres of a grid of at most 10 cells along the
// longest axis of each tree's box (a flat axis still gets one cell), skipping cells whose
// box is no nearer to the other tree's box than the best pair; it ends as soon as the two
// trees touch (a pair at most Tolerance::SamePoint_ apart).
//
// Range [lo, hi] and flag (both optional; the flag is cleared first when a range is
// given): a final distance below lo sets the flag and keeps the pair (the global search
// stops at the first such pair); a final distance at or above hi sets the flag and resets
// the pair (no entities, distance -1).
//
// Errors: failures of the closest-point queries are carried along and the search goes on
// with whatever pairs were made; the latest non-zero code is returned. A search that did
// not find a point on both trees hands back a reset pair (and sets the flag when a range
// is given). 100 steps of a local search without convergence log the warning
// "ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance:  Aborting after
// 100 iterations, min dist = <distance>!\n" and give Not_converging (2054) with the best
// pair so far.
//
// Threads: no state of its own; both trees are queried, which writes their query
// counters, stamps, leaf orders and statistics, so neither tree may be used by another
// thread meanwhile. Passing the same tree twice is allowed.
#ifndef RQ_SURFACES_PROJECTIONBSPTREEALTERNATINGPROJECTOR_H
#define RQ_SURFACES_PROJECTIONBSPTREEALTERNATINGPROJECTOR_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class IsectProjPoint;
} // namespace RQ

class ProjectionBSPTree;

class ProjectionBSPTreeAlternatingProjector
{
public:
  ProjectionBSPTreeAlternatingProjector() = delete;

  // One alternating step from in's second end: out gets the first tree's closest point to
  // it as end1 and in's end2. When in's end2 lies on the second tree and out is not nearer
  // than in by more than a tenth of Tolerance::SamePoint_, the step ends there. Otherwise
  // the second tree's closest point to out's end1 becomes end2 when it is nearer (always
  // when in's end2 was provisional). The second query's code when non-zero, else the
  // first's.
  static RQ::Error Compute_LinearUpdate(ProjectionBSPTree const* tree1, ProjectionBSPTree const* tree2,
                                        RQ::IsectProjPoint const& in, RQ::IsectProjPoint& out);
  // The linear step from current. When both pairs are complete, the lines of the last
  // moves of the two ends (previous -> current) are met: the point of the second line
  // nearest the first, at most ten last moves ahead, is tried as a provisional start of a
  // linear step, pulled back halfway up to twice while that step is not nearer; the first
  // nearer one gives out. Nothing is extrapolated for parallel or vanishing moves or a
  // point behind previous. The code of the step that gave out.
  static RQ::Error Compute_QuadraticUpdate(ProjectionBSPTree const* tree1, ProjectionBSPTree const* tree2,
                                           RQ::IsectProjPoint const& previous, RQ::IsectProjPoint const& current,
                                           RQ::IsectProjPoint& out);
  // The local search from start (null: the centre of the box overlap).
  static RQ::Error Compute_LocalMinimumDistance(ProjectionBSPTree const* tree1, ProjectionBSPTree const* tree2,
                                                RQ::Vector3D const* start, RQ::Interval const* range,
                                                bool* outside, RQ::IsectProjPoint* result);
  // The global search over grids of start points on both boxes.
  static RQ::Error Compute_MinimumDistance(ProjectionBSPTree const* tree1, ProjectionBSPTree const* tree2,
                                           RQ::Interval const* range, bool* outside, RQ::IsectProjPoint* result);
};

#endif
