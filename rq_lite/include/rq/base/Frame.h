// An origin and an orthonormal right-handed set of axes: the placement of analytic curves
// and surfaces.
//
// Layout: four vectors, origin, X axis, Y axis, Z axis. Every constructor and transform
// makes the axes orthonormal and right-handed by OrthonormalizeRightHanded: Z keeps its
// direction, X keeps its projection on the plane normal to Z, Y = Z x X, and the old Y is
// never read. Code that fills the axes itself (readers, frames of coedges) calls it after.
//
// Errors: a degenerate axis set is reported by a false result (constructors through their
// ok flag), with the axes repaired: a Z axis not longer than eps^2 (eps =
// Tolerance::DivideByZero_, read at the time of the call) gives the standard axes; an X
// axis parallel to Z is replaced by a unit vector perpendicular to Z. Nothing is logged.
// A value; reentrant.
#ifndef RQ_BASE_FRAME_H
#define RQ_BASE_FRAME_H

#include "rq/base/CharString.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class TransformMatrix;

class Frame
{
public:
  // The standard axes at the world origin.
  Frame();
  // The given origin and axes, made orthonormal; *ok (when given) = that result.
  Frame(Vector3D const& origin, Vector3D const& zAxis, Vector3D const& xAxis, bool* ok);
  // As above with X = zAxis.Perpendicular().
  Frame(Vector3D const& origin, Vector3D const& zAxis, bool* ok);

  Vector3D const& Origin() const { return origin_; }
  Vector3D const& XAxis() const { return xAxis_; }
  Vector3D const& YAxis() const { return yAxis_; }
  Vector3D const& ZAxis() const { return zAxis_; }
  // Direct access for code that fills a frame and then calls OrthonormalizeRightHanded.
  Vector3D& Origin() { return origin_; }
  Vector3D& XAxis() { return xAxis_; }
  Vector3D& YAxis() { return yAxis_; }
  Vector3D& ZAxis() { return zAxis_; }

  // Moves the origin as a point and Z and X as vectors (Y is rebuilt), then makes the axes
  // orthonormal and returns that result: a mirroring matrix gives a right-handed frame
  // whose Y is the negative of the mirrored Y. *scale (when given) = the mean length of
  // the three columns of the matrix's 3x3 block.
  bool Apply_Transform(TransformMatrix const& m, double* scale);

  // Normalises Z, makes X orthogonal to Z and normalises it, and sets Y = Z x X; false
  // (axes repaired as above) when Z is too short or X parallel to Z.
  bool OrthonormalizeRightHanded();

  // "Frame:\n\tOrigin = %s\n\tX-Axis = %s\n\tY-Axis = %s\n\tZ-Axis = %s\n".
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

private:
  Vector3D origin_;
  Vector3D xAxis_;
  Vector3D yAxis_;
  Vector3D zAxis_;
};

} // namespace RQ

#endif
