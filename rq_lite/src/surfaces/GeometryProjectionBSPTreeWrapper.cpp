// GeometryProjectionBSPTreeWrapper: the dispatch of a geometry by its class.
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"

#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/CurveProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionImplicitGeometry.h"
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

// Routes a geometry to the tree by its class: curves and surfaces go to their own wrappers, whose
// codes are passed back, and anything else becomes an implicit object.
RQ::Error GeometryProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Geometry const* geometry)
{
  if (RQ::Curve const* curve = RQ::Curve::Downcast(geometry))
    return CurveProjectionBSPTreeWrapper::Add_Entity(tree, curve);
  if (RQ::Surface const* surface = RQ::Surface::Downcast(geometry))
    return SurfaceProjectionBSPTreeWrapper::Add_Entity(tree, surface);
  // The new object adds itself to the tree, which owns it.
  new ProjectionImplicitGeometry(tree, geometry, geometry, nullptr);
  return RQ::Error::No_errors;
}

RQ::Error GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(ProjectionBSPTree* tree, RQ::Geometry const* geometry)
{
  // The tree is built only after a successful add. To put several geometries into one tree, call
  // Add_Entity for each and build once afterwards.
  RQ::Error const error = Add_Entity(tree, geometry);
  if (error != RQ::Error::No_errors)
    return error;
  return tree->Build_BSPTree(0, 0);
}
