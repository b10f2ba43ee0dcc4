// The side of the second operand of the Bezier surface/surface intersection: its implicit
// form where it has one (the plane, or the sphere, cylinder, cone or torus that surface 2 is
// the form of), else the signed distance from surface 2 by the foot on it, shared by the
// hunt's split decisions and the set-up of the caps cut round the poles of surface 1.
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTSECONDSIDE_H
#define RQ_SRC_BSPLINE_SURFSURFISECTSECONDSIDE_H

#include <algorithm>
#include <cmath>

#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/bspline/SurfSurfIsectRecords.h"
#include "SurfSurfIsectSheetSide.h"

// The signed distance of P from the cylinder, cone or torus: negative inside (nearer the
// axis, or inside the tube). On the cone it is the distance from the nappe that the axis
// points along; each changes no faster than the point.
inline double RevolvedDistance(SurfSurfIsectRevolved const& revolved, RQ::Vector3D const& P)
{
  RQ::Vector3D const d = RQ::Vector3D::Combine(P, 1.0, revolved.origin, -1.0);
  double const z = d.DotProduct(revolved.axis);
  double const rho = std::sqrt(std::max(0.0, d.DotProduct(d) - z * z));
  switch (revolved.kind)
  {
  case SurfSurfIsectRevolved::Cylinder:
    return rho - revolved.radius;
  case SurfSurfIsectRevolved::Cone:
    return (rho - revolved.radius) * std::cos(revolved.second) - z * std::sin(revolved.second);
  default:
    return std::hypot(rho - revolved.radius, z) - revolved.second;
  }
}

// The side of the second operand at P: its implicit form (the plane, or the sphere,
// cylinder, cone or torus that surface 2 is the form of), or surface 2's signed distance by
// the foot on it (a general sheet): zero on it. Every side but the plane's is a signed
// distance (Distance()), which changes no faster than the point.
struct SecondSide
{
  bool plane = false;
  RQ::UnparameterizedPlane form;
  SurfSurfIsectSphere const* sphere = nullptr;
  SurfSurfIsectRevolved const* revolved = nullptr;
  SurfSurfIsectSheetSide const* sheet = nullptr;
  double operator()(RQ::Vector3D const& P) const
  {
    if (plane)
      return form.normal.DotProduct(P) - form.offset;
    if (revolved)
      return RevolvedDistance(*revolved, P);
    if (sheet)
      return sheet->Distance(P);
    return P.Distance(sphere->centre) - sphere->radius;
  }
  bool Distance() const { return !plane; }
};

inline bool Inquire_SecondSide(SurfSurfIsectGeometry const* geometry, SecondSide* side)
{
  if (!geometry->twoSurfaces)
  {
    side->plane = BezierSurfaceIntersectBezierSurface::Inquire_PlaneOperand(geometry, &side->form);
    return side->plane;
  }
  if (geometry->secondRevolved.kind != SurfSurfIsectRevolved::None)
  {
    side->revolved = &geometry->secondRevolved;
    return true;
  }
  if (geometry->secondSphere.known)
  {
    side->sphere = &geometry->secondSphere;
    return true;
  }
  side->sheet = geometry->secondSheet;
  return side->sheet != nullptr;
}

#endif
