// The out-of-line operations of 2-D boxes: slabs, planes, rays, distances and text.
#include "rq/base/IntervalVector2D.h"

#include "IntervalBoxTools.h"

namespace RQ
{

// Forwards box queries to templates that work on the raw interval array with the dimension as
// argument, while the plane test is built here on top of SlabLimits.
Interval IntervalVector2D::SlabLimits(Vector2D const& d) const
{
  return IntervalBoxTools::SlabLimits<2>(i_, d.Data());
}

bool IntervalVector2D::Intersect_Plane(UnparameterizedPlane const* plane) const
{
  // Only X and Y of the normal enter the test, so the plane acts as the line nx * x + ny * y =
  // offset in the coordinates of the box.
  Vector2D const normal(plane->normal.X(), plane->normal.Y());
  return SlabLimits(normal).ContainsValue(plane->offset);
}

bool IntervalVector2D::Intersect_Ray(Vector2D const& o, Vector2D const& d, double tol,
                                     Interval& range) const
{
  return IntervalBoxTools::Intersect_Ray<2>(i_, o.Data(), d.Data(), tol, range);
}

double IntervalVector2D::Compute_CoordMinimumDistance(Vector2D const& p) const
{
  return IntervalBoxTools::Compute_CoordMinimumDistance<2>(i_, p.Data());
}

double IntervalVector2D::Compute_CoordMaximumDistance(Vector2D const& p) const
{
  return IntervalBoxTools::Compute_CoordMaximumDistance<2>(i_, p.Data());
}

double IntervalVector2D::Compute_MinimumDistance(IntervalVector2D const& b) const
{
  return IntervalBoxTools::Compute_MinimumDistance<2>(i_, b.i_);
}

CharString IntervalVector2D::ToCharString(CharString::Format format, int digits) const
{
  // The temporary strings live until the whole call expression ends, so their pointers stay valid
  // while Sprintf reads them.
  return CharString::Sprintf("%s x %s", i_[0].ToCharString(format, digits).ConstData(),
                             i_[1].ToCharString(format, digits).ConstData());
}

} // namespace RQ
