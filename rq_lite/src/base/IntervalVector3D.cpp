// The out-of-line operations of 3-D boxes: slabs, planes and half-spaces, rays, distances,
// transformed boxes, the overlap of shadows, and text.
#include "rq/base/IntervalVector3D.h"

#include "IntervalBoxTools.h"
#include "rq/base/TransformMatrix.h"

namespace RQ
{

// Answers box queries by handing the three intervals to the shared dimension templates or by
// reducing them to one dimension with SlabLimits. The plane, half-space and shadow tests go the
// second way: they compare the limits along a direction with an offset or with the limits of
// another box.
Interval IntervalVector3D::SlabLimits(Vector3D const& d) const
{
  return IntervalBoxTools::SlabLimits<3>(i_, d.Data());
}

bool IntervalVector3D::Intersect_Plane(UnparameterizedPlane const* plane) const
{
  return SlabLimits(plane->normal).ContainsValue(plane->offset);
}

bool IntervalVector3D::Intersect_HalfSpace(UnparameterizedPlane const* plane) const
{
  // Only the lower limit decides, as the half-space is the side where normal . x <= offset. With
  // limits 1 to 4, an offset of 1 still counts and 0.5 does not.
  return plane->offset >= SlabLimits(plane->normal).Min();
}

bool IntervalVector3D::Intersect_Ray(Vector3D const& o, Vector3D const& d, double tol,
                                     Interval& range) const
{
  return IntervalBoxTools::Intersect_Ray<3>(i_, o.Data(), d.Data(), tol, range);
}

double IntervalVector3D::Compute_CoordMaximumDistance(Vector3D const& p) const
{
  return IntervalBoxTools::Compute_CoordMaximumDistance<3>(i_, p.Data());
}

double IntervalVector3D::Compute_MinimumDistance(IntervalVector3D const& b) const
{
  return IntervalBoxTools::Compute_MinimumDistance<3>(i_, b.i_);
}

// The result is the axis-aligned box around the eight moved corners, so it can grow with each
// call: a unit square turned by 45 degrees and back again ends with side 2.
void IntervalVector3D::Apply_Transform(TransformMatrix const& m)
{
  IntervalVector3D hull;
  bool first = true;
  for (int ix = 0; ix < 2; ix++)
    for (int iy = 0; iy < 2; iy++)
      for (int iz = 0; iz < 2; iz++)
      {
        Vector3D corner(i_[0][ix], i_[1][iy], i_[2][iz]);
        m.Transform_Point3D(corner);
        // The first corner replaces the hull outright, which keeps the contents of the default box
        // out of the result.
        if (first)
          hull = corner;
        else
          hull.Unite(corner);
        first = false;
      }
  *this = hull;
}

bool IntervalVector3D::ProjectionsOverlap(IntervalVector3D const& b, Vector3D const& v) const
{
  // Two directions perpendicular to v, chosen by v's dominant component (ties go later).
  double const ax = std::fabs(v.X()), ay = std::fabs(v.Y()), az = std::fabs(v.Z());
  Vector3D w[2];
  // Dividing by cases keeps the two directions independent, since both are built around a non-zero
  // component: v = (0, 0, 2) takes the last branch and gives (0, -2, 0) and (2, 0, 0). They need
  // no unit length, because both boxes are measured along the same vector.
  if (ax > ay && ax > az)
  {
    w[0] = Vector3D(v.Z(), 0.0, -v.X());
    w[1] = Vector3D(-v.Y(), v.X(), 0.0);
  }
  else if (ay > az)
  {
    w[0] = Vector3D(-v.Y(), v.X(), 0.0);
    w[1] = Vector3D(0.0, -v.Z(), v.Y());
  }
  else
  {
    w[0] = Vector3D(0.0, -v.Z(), v.Y());
    w[1] = Vector3D(v.Z(), 0.0, -v.X());
  }
  for (Vector3D const& direction : w)
  {
    Interval const mine = SlabLimits(direction);
    Interval const theirs = b.SlabLimits(direction);
    // Touching ranges count as overlapping: 0 to 1 and 1 to 2 pass.
    if (!(theirs.Max() >= mine.Min() && mine.Max() >= theirs.Min()))
      return false;
  }
  return true;
}

CharString IntervalVector3D::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("\tX = %s\n\tY = %s\n\tZ = %s", i_[0].ToCharString(format, digits).ConstData(),
                             i_[1].ToCharString(format, digits).ConstData(),
                             i_[2].ToCharString(format, digits).ConstData());
}

} // namespace RQ
