// GeometryProjectionBSPTreeWrapper: fills a projection tree with the objects that stand
// for one geometric entity. A curve goes to CurveProjectionBSPTreeWrapper, a surface to
// SurfaceProjectionBSPTreeWrapper; any other geometry, a point for instance, becomes one
// ProjectionImplicitGeometry whose entity is the geometry itself. Every object the
// wrappers make stands for the geometry handed in (its entity) with no sub-entity.
//
// The wrappers are stateless, take no lock and log nothing; they stop at the first
// failure and return it, leaving the objects already added in the tree. Entities they
// make for the tree's sake (B-spline copies, isoparameter curves) go to the tree's temporary entities.
#ifndef RQ_SURFACES_GEOMETRYPROJECTIONBSPTREEWRAPPER_H
#define RQ_SURFACES_GEOMETRYPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class Geometry;
} // namespace RQ

class ProjectionBSPTree;

class GeometryProjectionBSPTreeWrapper
{
public:
  GeometryProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Geometry const* geometry);
  // Add_Entity, then Build_BSPTree(0, 0) (the tree's default limits): the first error.
  static RQ::Error Add_EntityAndBuild(ProjectionBSPTree* tree, RQ::Geometry const* geometry);
};

#endif
