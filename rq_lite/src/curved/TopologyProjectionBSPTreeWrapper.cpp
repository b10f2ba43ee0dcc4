// TopologyProjectionBSPTreeWrapper: the dispatch of any entity into a projection tree by
// its kind (geometry, curved or faceted topology, group), and the normal at an end of a
// query result.
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "ProjectionGroupPath.h"

#include "rq/base/CharString.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedTopologyProjectionBSPTreeWrapper.h"
#include "rq/curved/MeshProjectionServices.h"
#include "rq/curved/ProjectionInstance.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/topology/Topology.h"

using RQ::Error;

RQ::Error TopologyProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Entity const* entity)
{
  if (RQ::Geometry const* geometry = RQ::Geometry::Downcast(entity))
    return GeometryProjectionBSPTreeWrapper::Add_Entity(tree, geometry);
  if (RQ::Topology const* topology = RQ::Topology::Downcast(entity))
  {
    if (topology->Is_CurvedTopology())
      return CurvedTopologyProjectionBSPTreeWrapper::Add_Entity(tree, topology);
    return RQ::MeshProjectionServices::Call_Add_Entity(tree, topology);
  }
  if (RQ::Group const* group = RQ::Group::Downcast(entity))
  {
    // A complete instance registers itself with the tree, which then owns it. One that
    // stopped early is in no tree: it is ours to delete, and its code is the answer.
    auto* const instance = new ProjectionInstance(tree, group);
    Error const status = instance->Inquire_ConstructionStatus();
    if (status != Error::No_errors)
      delete instance;
    return status;
  }
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
    "TopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported Entity class (%s)\n",
    entity ? entity->Inquire_Description() : "null"));
  return Error::Invalid_entity;
}

namespace
{

// The normal of the surface at uv, reversed when `reversed`. A normal taken next to a
// pole (Singular_surface) is still a usable one and answers 0; other codes of the
// evaluation are answered with the normal it gave.
Error Surface_Normal(RQ::Surface const* surface, RQ::Vector2D const& uv, bool reversed, RQ::Vector3D& normal)
{
  RQ::Vector3D S, Su, Sv, N(0.0, 0.0, 0.0);
  Error const error = surface->Evaluate_Normal(uv, S, Su, Sv, N);
  if (reversed)
    N *= -1.0;
  normal = N;
  return error == Error::Singular_surface ? Error::No_errors : error;
}

// The normal at uv of one entity of an end, when it is one of the kinds that carry one:
// true with the code in *status; false, outputs untouched, for any other entity. Faceted
// topology is asked through the mesh services table.
bool Entity_Normal(RQ::Entity const* entity, RQ::Vector2D const& uv, RQ::Vector3D& normal,
                   RQ::Vector3D* interpolated, bool* interpolatedSet, Error* status)
{
  if (!entity)
    return false;
  *status = Error::No_errors;
  RQ::Topology const* topology = RQ::Topology::Downcast(entity);
  if (topology && !topology->Is_CurvedTopology())
    return RQ::MeshProjectionServices::Call_Entity_Evaluate_Normal(entity, uv, normal, interpolated,
                                                                   interpolatedSet);
  RQ::CurvedFace const* face = RQ::CurvedFace::Downcast(entity);
  if (!face)
  {
    RQ::CurvedCoedge const* coedge = RQ::CurvedCoedge::Downcast(entity);
    if (!coedge)
    {
      RQ::Surface const* surface = RQ::Surface::Downcast(entity);
      if (!surface)
        return false;
      *status = Surface_Normal(surface, uv, false, normal);
      return true;
    }
    face = coedge->Inquire_Face();
    if (!face)
    {
      normal = RQ::Vector3D(0.0, 0.0, 0.0);
      *status = Error::Missing_geometry;
      return true;
    }
  }
  unsigned char sense = 0;
  RQ::Surface const* surface = face->Inquire_Surface(&sense);
  if (!surface)
  {
    normal = RQ::Vector3D(0.0, 0.0, 0.0);
    *status = Error::Missing_geometry;
    return true;
  }
  *status = Surface_Normal(surface, uv, sense == 1, normal);
  return true;
}

} // namespace

RQ::Error TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(RQ::IsectProjPointEnd const& end,
                                                                              RQ::Vector3D& normal,
                                                                              RQ::Vector3D* interpolated,
                                                                              bool* interpolatedSet)
{
  bool made = false;
  if (interpolated)
    *interpolated = RQ::Vector3D(0.0, 0.0, 0.0);
  if (interpolatedSet)
    *interpolatedSet = false;
  RQ::Vector2D const uv(end.s[0], end.s[1]);
  Error status = Error::No_errors;
  if (!Entity_Normal(end.subEntity, uv, normal, interpolated, &made, &status) &&
      !Entity_Normal(end.entity, uv, normal, interpolated, &made, &status))
  {
    RQ::ErrorLogger::LogError(
      "INTERNAL ERROR:  TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal:  "
      "Unexpected IsectProjPointEnd:\n" +
      end.ToCharString());
    normal = RQ::Vector3D(0.0, 0.0, 0.0);
    return Error::Invalid_entity;
  }
  made = made && interpolated;
  if (interpolatedSet)
    *interpolatedSet = made;
  RQ::GroupPath_Transform_Normal(end, normal, made ? interpolated : nullptr);
  return status;
}
