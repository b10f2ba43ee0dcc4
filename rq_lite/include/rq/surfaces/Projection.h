// Projection: how a curve is carried onto a surface or a face: along a fixed direction
// (kind 0, Kind_Direction) or along the surface normals (kind 1, Kind_Normal). A plain
// record with no operations; the direction matters for kind 0 only. The projected
// imprinting and trimming of faces and models and the coedge's mid parameter under a
// projection read it.
#ifndef RQ_SURFACES_PROJECTION_H
#define RQ_SURFACES_PROJECTION_H

#include "rq/base/Vector3D.h"

namespace RQ
{

class Projection
{
public:
  enum Kind
  {
    Kind_Direction = 0,
    Kind_Normal = 1
  };

  int kind = Kind_Direction;
  Vector3D direction = Vector3D(0.0, 0.0, 0.0);
};

} // namespace RQ

#endif
