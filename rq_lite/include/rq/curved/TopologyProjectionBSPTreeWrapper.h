// TopologyProjectionBSPTreeWrapper: the one entry through which the library fills a
// projection tree from any entity, and the normal at a query result's end.
//
// Add_Entity dispatches, in this order: geometry to GeometryProjectionBSPTreeWrapper;
// topology to CurvedTopologyProjectionBSPTreeWrapper when it answers Is_CurvedTopology,
// otherwise to the mesh wrapper (through MeshProjectionServices, which the
// compressed-mesh layer installs); a group (an instance is one) becomes one
// ProjectionInstance over a subordinate tree of its entities (when that object could
// not fill or build its tree it is deleted and its code answered, leaving nothing in the
// tree). Any other entity logs "TopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported
// Entity class (%s)\n" and answers Invalid_entity (2088).
// Every object made stands for the entity handed in (its entity); its sub-entity is the
// constituent it stands for, or none.
//
// IsectProjPointEnd_Evaluate_Normal: the normal at an end of a query result, from its
// sub-entity first and then its entity: a mesh face or a mesh sheet held compressed (with
// the interpolated normal when asked for, flag true), a curved face (its surface's normal,
// reversed for face sense 1), a curved coedge (the same for its loop's face), a surface;
// then transformed as a normal by the transform of every instance on the end's group path,
// first to last. No match logs "INTERNAL ERROR:  TopologyProjectionBSPTreeWrapper::
// IsectProjPointEnd_Evaluate_Normal:  Unexpected IsectProjPointEnd:\n" followed by the end's
// text, zeroes the normal and answers 2088. The interpolated normal, when asked for, starts
// zero with the flag false. A curved face (or the face of a coedge) without surface gives a
// zero normal and Missing_geometry (3077); a surface normal that cannot be formed answers the
// surface's code with the normal it gave (a normal next to a pole, Singular_surface, counts as
// found: 0). Faceted topology is asked through MeshProjectionServices.
//
// Projection_Compute_Classification forwards to ProjectionBSPTreePointClassifier.
//
// Stateless; no lock of its own.
#ifndef RQ_CURVED_TOPOLOGYPROJECTIONBSPTREEWRAPPER_H
#define RQ_CURVED_TOPOLOGYPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"

namespace RQ
{
class Entity;
class IsectProjPoint;
class IsectProjPointEnd;
class Shell;
class Vector3D;
} // namespace RQ

class ProjectionBSPTree;

class TopologyProjectionBSPTreeWrapper
{
public:
  TopologyProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Entity const* entity);
  static RQ::Error IsectProjPointEnd_Evaluate_Normal(RQ::IsectProjPointEnd const& end, RQ::Vector3D& normal,
                                                     RQ::Vector3D* interpolated, bool* interpolatedSet);
  static RQ::Error Projection_Compute_Classification(ProjectionBSPTree const* tree, RQ::IsectProjPoint const& hit,
                                                     RQ::Shell const* shell, RQ::IsectProjPointEnd& end,
                                                     RQ::SetClassification* classification);
};

#endif
