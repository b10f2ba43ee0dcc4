// A plane without parameterisation: the points x with normal.x = offset, so that
// normal.x - offset is the signed distance of x when the normal is a unit vector (as it
// is wherever the plane is made from geometry; nothing here normalises it).
//
// Layout: the normal, then the offset; callers read and write both fields directly. A
// value; nothing is shared, nothing is logged: parallel rays and planes answer false.
//
// Principal-axis codes (Compute_ProjectionDir, PrincipalAxis_Project) turn a planar 3-D
// problem into a 2-D one: code = 2 axis + (1 when the normal's component along that axis
// is >= 0), axis 0 x, 1 y, 2 z. The two kept coordinates are ordered so that, seen
// against the normal, the 2-D orientation does not flip.
#ifndef RQ_BASE_UNPARAMETERIZEDPLANE_H
#define RQ_BASE_UNPARAMETERIZEDPLANE_H

#include "rq/base/CharString.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class TransformMatrix;

struct UnparameterizedPlane
{
  UnparameterizedPlane() = default;
  UnparameterizedPlane(Vector3D const& n, double d) : normal(n), offset(d) {}

  // The parameter t where the whole line origin + t direction meets the plane (t may be
  // negative). When |normal.direction| < Tolerance::Convergence the line is taken as
  // parallel: t = Tolerance::Infinity and false.
  bool Intersect_Ray(Vector3D const& origin, Vector3D const& direction, double* t) const;

  // Moves the plane with the matrix: the point normal offset transformed as a point, the
  // normal as a normal (normalised); the offset follows from the two.
  void Apply_Transform(TransformMatrix const& matrix);

  // The line both planes share: `direction` = normal x other.normal (written in any case,
  // unit length on success) and a point on both. False for parallel planes (|direction|
  // <= Tolerance::DivideByZero_ squared).
  bool Intersect_UnparameterizedPlane(UnparameterizedPlane const& other, Vector3D& point,
                                      Vector3D& direction) const;

  // The foot of `point` on the plane: point + (offset - normal.point) normal.
  void Project_Point(Vector3D const& point, Vector3D& foot) const;

  // The principal-axis code of a normal: the axis of its largest component (ties go to
  // the later axis), plus 1 when that component is >= 0.
  static char Compute_ProjectionDir(Vector3D const& normal);

  // The 2-D coordinates of `point` with the code's axis dropped: 0 (z, y), 1 (y, z),
  // 2 (x, z), 3 (z, x), 4 (y, x), 5 (x, y). Any other code leaves `out` unchanged.
  static void PrincipalAxis_Project(char code, Vector3D const& point, Vector2D& out);

  // "n = <normal> d = <offset>".
  CharString ToCharString(CharString::Format format = CharString::Format_Default,
                          int digits = 0) const;

  Vector3D normal;
  double offset;
};

} // namespace RQ

#endif
