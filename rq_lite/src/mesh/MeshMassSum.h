// MeshMassSum: adds up the mass properties of the signed pieces a mesh integration cuts
// into (fan triangles, the tetrahedra they close, whole faces) without losing the centroid
// when the running mass passes through zero, as it does in the fan of a non-convex loop or
// when an apex lies outside a closed sheet. MassProperties::Add puts the centroid of a
// union of mass 0 at the origin; here the first moment and the inertia are summed about one
// fixed point and the centroid is taken only at the end. Internal to rq_mesh.
#ifndef RQ_MESH_SRC_MESHMASSSUM_H
#define RQ_MESH_SRC_MESHMASSSUM_H

#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class MeshMassSum
{
public:
  explicit MeshMassSum(int what) : what_(what) {}

  // Adds the fields of `part` that the request selects.
  void Add(MassProperties part)
  {
    if (what_ & MassProperties::Volume)
      sum_.volume += part.volume;
    if (what_ & MassProperties::Area)
      sum_.area += part.area;
    if (what_ & MassProperties::Length)
      sum_.length += part.length;
    if (!(what_ & MassProperties::Mass))
      return;
    if (!anchored_)
    {
      anchor_ = part.centroid;
      anchored_ = true;
    }
    // The part's inertia about the anchor, and its first moment about it.
    part.Translate(part.centroid, anchor_, true);
    sum_.mass += part.mass;
    for (int k = 0; k < 3; k++)
      moment_[k] += part.mass * (part.centroid[k] - anchor_[k]);
    sum_.Ixx += part.Ixx;
    sum_.Iyy += part.Iyy;
    sum_.Izz += part.Izz;
    sum_.Ixy += part.Ixy;
    sum_.Iyz += part.Iyz;
    sum_.Izx += part.Izx;
  }
  void Add_Area(double area) { sum_.area += area; }
  void Add_Length(double length) { sum_.length += length; }

  // The sum as a record about its centroid; with no mass the inertia stays about the
  // first part's centroid, which is then the centroid given.
  MassProperties Result() const
  {
    MassProperties result = sum_;
    result.centroid = anchor_;
    if (sum_.mass != 0.0)
    {
      for (int k = 0; k < 3; k++)
        result.centroid[k] = anchor_[k] + moment_[k] / sum_.mass;
      result.Translate(anchor_, result.centroid, false);
    }
    return result;
  }

private:
  int what_;
  bool anchored_ = false;
  Vector3D anchor_{0.0, 0.0, 0.0};
  Vector3D moment_{0.0, 0.0, 0.0};
  MassProperties sum_;
};

} // namespace RQ

#endif
