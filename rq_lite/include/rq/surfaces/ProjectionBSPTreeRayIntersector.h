// ProjectionBSPTreeRayIntersector: the first-hit ray search of a projection tree.
// ProjectionBSPTree::Intersect_Ray forwards to it unchanged.
//
// The ray origin + t direction (direction a unit vector, t the distance along it) is
// clipped to the tree's extent box (a box widened by s = Tolerance::SamePoint_ along axes
// the ray is parallel to, the parameter interval then widened by s on both sides), then
// limited to the range (null means [s, Tolerance::Infinity], so hits within s of the
// origin are ignored). The cells are walked front to back with a stack of at most 96
// pending far cells; each leaf's objects are asked for hits within the current interval,
// whose upper end shrinks to the best hit. The first leaf whose exit (plus s) reaches the
// best hit ends the search.
//
// Result: end1 the hit on the object (named by the object's entity and sub-entity when it
// has an entity), end2 the ray with the hit's t in s[0] and the point origin + t direction.
//   hit found                          0, record filled;
//   box missed, empty interval, no hit 0, record reset;
//   tree not built (box met)           "ProjectionBSPTreeRayIntersector::Intersect_Ray:
//                                      ProjectionBSPTree contains no ProjectionBSPTreeCells!\n",
//                                      Invalid_bsptree (1029);
//   97th pending cell                  "INTERNAL ERROR:  ProjectionBSPTreeRayIntersector::
//                                      Intersect_Ray:  Stack overflow!!\n", Stack_overflow (5);
//   a hit beyond every cell visited    "INTERNAL ERROR:  ProjectionBSPTreeRayIntersector::
//                                      Intersect_Ray:  Unexpected intersection!!\n",
//                                      Invalid_entity (2088);
//   an object's error                  returned at once.
// Counting: numHits of a kind for each hit one of its objects reports, numKept once for the
// kind of the confirmed hit.
//
// Threads: as the point search.
#ifndef RQ_SURFACES_PROJECTIONBSPTREERAYINTERSECTOR_H
#define RQ_SURFACES_PROJECTIONBSPTREERAYINTERSECTOR_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class IsectProjPoint;
} // namespace RQ

class ProjectionBSPTree;

class ProjectionBSPTreeRayIntersector
{
public:
  static RQ::Error Intersect_Ray(ProjectionBSPTree const* tree, RQ::Vector3D const& origin,
                                 RQ::Vector3D const& direction, RQ::Interval const* range,
                                 RQ::IsectProjPoint* result);
};

#endif
