// Orthonormal right-handed frames: construction, repair of degenerate axes, transforms.
#include "rq/base/Frame.h"

#include "rq/base/TransformMatrix.h"

namespace RQ
{

// Keeps an origin and three unit axes at right angles, with Y always derived as Z cross X. The
// constructors that take axes and Apply_Transform store raw directions first and then call
// OrthonormalizeRightHanded, which must run before the axes are used. Z keeps its direction and X
// gives way.
Frame::Frame()
    : origin_(0.0, 0.0, 0.0), xAxis_(1.0, 0.0, 0.0), yAxis_(0.0, 1.0, 0.0), zAxis_(0.0, 0.0, 1.0)
{
}

Frame::Frame(Vector3D const& origin, Vector3D const& zAxis, Vector3D const& xAxis, bool* ok)
    : origin_(origin), xAxis_(xAxis), yAxis_(0.0), zAxis_(zAxis)
{
  // Sets Y as well, whose zero value above is only a placeholder.
  bool const result = OrthonormalizeRightHanded();
  if (ok)
    *ok = result;
}

Frame::Frame(Vector3D const& origin, Vector3D const& zAxis, bool* ok)
    : Frame(origin, zAxis, zAxis.Perpendicular(), ok)
{
}

bool Frame::OrthonormalizeRightHanded()
{
  double const eps = Tolerance::DivideByZero_;
  double const tiny = eps * eps;
  double const zLength = zAxis_.Magnitude();
  if (zLength <= tiny)
  {
    xAxis_ = Vector3D(1.0, 0.0, 0.0);
    yAxis_ = Vector3D(0.0, 1.0, 0.0);
    zAxis_ = Vector3D(0.0, 0.0, 1.0);
    // False reports degenerate input; the axes are still usable.
    return false;
  }
  zAxis_ /= zLength;
  // Needs the unit Z from the line above. Z (0,0,2) and X (1,0,1) give X (1,0,0) and Y (0,1,0).
  xAxis_ = Vector3D::Combine(xAxis_, 1.0, zAxis_, -xAxis_.DotProduct(zAxis_));
  double const xLength = xAxis_.Magnitude();
  if (xLength > tiny)
  {
    xAxis_ /= xLength;
    yAxis_ = zAxis_.CrossProduct(xAxis_);
    return true;
  }
  // X was parallel to Z: any unit vector perpendicular to Z.
  xAxis_ = std::fabs(zAxis_.Z()) > 0.5 ? zAxis_.CrossProduct(Vector3D(1.0, 0.0, 0.0))
                                       : zAxis_.CrossProduct(Vector3D(0.0, 0.0, 1.0));
  double const length = xAxis_.Magnitude();
  if (length > tiny)
    xAxis_ /= length;
  yAxis_ = zAxis_.CrossProduct(xAxis_);
  return false;
}

bool Frame::Apply_Transform(TransformMatrix const& m, double* scale)
{
  if (scale)
  {
    double sum = 0.0;
    for (int c = 0; c < 3; c++)
      sum += Vector3D(m[4 * c], m[4 * c + 1], m[4 * c + 2]).Magnitude();
    *scale = sum / 3.0;
  }
  // Y is not transformed but rebuilt, so even a mirroring matrix leaves a right-handed frame.
  m.Transform_Point3D(origin_);
  m.Transform_Vector3D(zAxis_);
  m.Transform_Vector3D(xAxis_);
  return OrthonormalizeRightHanded();
}

CharString Frame::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("Frame:\n\tOrigin = %s\n\tX-Axis = %s\n\tY-Axis = %s\n\tZ-Axis = %s\n",
                             origin_.ToCharString(format, digits).ConstData(),
                             xAxis_.ToCharString(format, digits).ConstData(),
                             yAxis_.ToCharString(format, digits).ConstData(),
                             zAxis_.ToCharString(format, digits).ConstData());
}

} // namespace RQ
