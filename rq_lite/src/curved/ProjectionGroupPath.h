// The frames of a projection answer's group path: a normal taken in the frame of the
// entity found, carried out through the transform of every instance on the end's group
// path (innermost group first, so its transform applies first) into the tree's frame.
// Used by the normal at a result's end and by the shell normals of the point classifier,
// which also brings the end's point back into the frame of the entity found.
#ifndef RQ_SRC_CURVED_PROJECTIONGROUPPATH_H
#define RQ_SRC_CURVED_PROJECTIONGROUPPATH_H

#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"

namespace RQ
{

// Transforms normal, and second when given, as normals (unit length kept).
inline void GroupPath_Transform_Normal(IsectProjPointEnd const& end, Vector3D& normal, Vector3D* second = nullptr)
{
  for (int i = 0; i < end.groups.Size(); i++)
  {
    Group const* const group = end.groups[i];
    Instance const* const instance = group && group->Inquire_Instance() ? Instance::Downcast(group) : nullptr;
    TransformMatrix const* const transform = instance ? instance->Inquire_Transform() : nullptr;
    if (!transform)
      continue;
    transform->Transform_Normal3D(normal, true);
    if (second)
      transform->Transform_Normal3D(*second, true);
  }
}

// Transforms a point of the tree's frame into the frame of the entity found: the inverse
// of every instance transform on the path, outermost first. A singular transform is
// skipped (nothing sensible maps back through it).
inline void GroupPath_Transform_PointToEntity(IsectProjPointEnd const& end, Vector3D& point)
{
  for (int i = end.groups.Size() - 1; i >= 0; i--)
  {
    Group const* const group = end.groups[i];
    Instance const* const instance = group && group->Inquire_Instance() ? Instance::Downcast(group) : nullptr;
    TransformMatrix const* const transform = instance ? instance->Inquire_Transform() : nullptr;
    if (!transform)
      continue;
    bool singular = false;
    TransformMatrix const inverse = transform->Inverse(&singular);
    if (!singular)
      inverse.Transform_Point3D(point);
  }
}

} // namespace RQ

#endif
