// Small value helpers shared by the triangle, quadrilateral, differential-geometry and
// mass-property units: differences, sums and scaled sums of vectors as returned values.
// Private to rq_base; they add nothing to the public vector classes.
#ifndef RQ_SRC_BASE_GEOMETRYTOOLS_H
#define RQ_SRC_BASE_GEOMETRYTOOLS_H

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"

namespace RQ
{
namespace GeometryTools
{

inline Vector3D Sub(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

inline Vector3D Add(Vector3D a, Vector3D const& b)
{
  a += b;
  return a;
}

inline Vector3D Scale(Vector3D a, double s)
{
  a *= s;
  return a;
}

// a + s b
inline Vector3D AddScaled(Vector3D const& a, double s, Vector3D const& b)
{
  return Vector3D::Combine(a, 1.0, b, s);
}

inline Vector2D Sub(Vector2D a, Vector2D const& b)
{
  a -= b;
  return a;
}

inline Vector2D Mid(Vector2D const& a, Vector2D const& b)
{
  return Vector2D::Combine(a, 0.5, b, 0.5);
}

inline Vector4D Sub(Vector4D a, Vector4D const& b)
{
  a -= b;
  return a;
}

// The unit direction of a vector when it is longer than DivideByZero_^2, else the vector.
inline Vector3D UnitOrSelf(Vector3D a)
{
  a.Normalize();
  return a;
}

} // namespace GeometryTools
} // namespace RQ

#endif
