// ProjectionTriangleSearch: the closest-point and ray searches over a list of flat
// triangles that the faceted projection objects share (ProjectionMeshFace here,
// ProjectionCMeshSheetFace in rq/cmesh), and the distance-limit step of every mesh kind.
//
// A kind describes its triangles by a callable `corners(i, Corners&)` filling the three
// corner points and the plane of triangle i (0 <= i < count), and a callable
// `parameter(i, Vector2D const& ab)` giving the (u, v) reported for the local triangle
// coordinates (a, b) of triangle i (point = c0 + a (c1 - c0) + b (c2 - c0)).
//
// Rules (both searches write only the first end's point, parameters and entity, the
// second end and the distance; the caller resets the result and counts the attempt):
// - Cast: a hit of triangle i is taken when lo <= t <= hi and no hit was taken yet or t is
//   strictly smaller than the taken one (the first triangle wins a tie); end2 is the hit
//   point with s[0] = t, the distance 0.
// - Nearest: triangle 0 is always computed; each later triangle is skipped unless the best
//   distance so far is strictly greater than the distance of the query point from its
//   plane, and taken when strictly nearer (the first wins a tie). end2 is the query point.
//   Without triangles nothing is written.
// - Apply_Limits: a result at distance hi or beyond (or without an entity) is reset and
//   flags outside; one below lo flags outside.
// Nothing is stored or logged; reentrant.
#ifndef RQ_MESH_PROJECTIONTRIANGLESEARCH_H
#define RQ_MESH_PROJECTIONTRIANGLESEARCH_H

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Triangle.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{
namespace ProjectionTriangleSearch
{

struct Corners
{
  Vector3D p[3];
  UnparameterizedPlane plane;
  // The plane from the corners (Triangle::Compute_UnparameterizedPlane: offset 0 for a
  // degenerate triangle).
  void Compute_Plane() { Triangle::Compute_UnparameterizedPlane(p[0], p[1], p[2], plane); }
};

// The limits of a query: the range, or [0, infinity) without one.
inline Interval Limits(Interval const* range)
{
  return range ? *range : Interval(0.0, Tolerance::Infinity);
}

inline void Apply_Limits(Interval const& limits, bool* outside, IsectProjPoint* result)
{
  if (!result->end1.entity || result->distance >= limits.Max())
  {
    result->Invalidate();
    *outside = true;
  }
  else if (result->distance < limits.Min())
    *outside = true;
}

template <class CornersOf, class ParameterOf>
void Cast(int count, CornersOf const& corners, ParameterOf const& parameter, Entity const* entity,
          Vector3D const& origin, Vector3D const& direction, Interval const& limits, IsectProjPoint* result)
{
  bool taken = false;
  double best = 0.0;
  for (int i = 0; i < count; i++)
  {
    Corners c;
    corners(i, c);
    Vector3D point;
    Vector2D ab;
    double t = 0.0;
    if (!Triangle::Intersect_Ray(c.p[0], c.p[1], c.p[2], c.plane, origin, direction, point, ab, t))
      continue;
    if (t < limits.Min() || t > limits.Max() || (taken && !(t < best)))
      continue;
    taken = true;
    best = t;
    Vector2D const uv = parameter(i, ab);
    result->end1.P = point;
    result->end1.s[0] = uv[0];
    result->end1.s[1] = uv[1];
    result->end1.entity = entity;
    result->end2.P = point;
    result->end2.s[0] = t;
    result->distance = 0.0;
  }
}

template <class CornersOf, class ParameterOf>
void Nearest(int count, CornersOf const& corners, ParameterOf const& parameter, Entity const* entity,
             Vector3D const& point, IsectProjPoint* result)
{
  for (int i = 0; i < count; i++)
  {
    Corners c;
    corners(i, c);
    if (i > 0 && !(result->distance > std::fabs(c.plane.normal.DotProduct(point) - c.plane.offset)))
      continue;
    Vector3D closest;
    Vector2D ab;
    double const distance = Triangle::Compute_CoordMinimumDistance(c.p[0], c.p[1], c.p[2], c.plane, point, closest, ab);
    if (i > 0 && !(distance < result->distance))
      continue;
    Vector2D const uv = parameter(i, ab);
    result->end1.P = closest;
    result->end1.s[0] = uv[0];
    result->end1.s[1] = uv[1];
    result->end1.entity = entity;
    result->end2.P = point;
    result->distance = distance;
  }
}

} // namespace ProjectionTriangleSearch
} // namespace RQ

#endif
