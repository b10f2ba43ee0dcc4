// RotationalLimits: the longitude of a point about a frame's axis and the angular range
// that covers a box.
#include "rq/curves/RotationalLimits.h"

#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/curves/PeriodicGeometry.h"

namespace RQ
{

namespace
{

constexpr double toDegrees = 57.29577951308232;
constexpr Interval fullTurn(0.0, 360.0);

} // namespace

double RotationalLimits::Compute_Longitude(Frame const& frame, Vector3D const& point)
{
  Vector3D d = point;
  d -= frame.Origin();
  double const rho = d.Magnitude();
  if (rho <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    return 0.0;
  d /= rho;
  return std::atan2(d.DotProduct(frame.YAxis()), d.DotProduct(frame.XAxis())) * toDegrees;
}

Interval RotationalLimits::Compute_SpanningExtentBox(Frame const& frame, IntervalVector3D const& box)
{
  IntervalVector3D grown = box;
  grown.Grow(Tolerance::LargeSamePoint_);
  Interval along;
  if (grown.Intersect_Ray(frame.Origin(), frame.ZAxis(), 0.0, along))
    return fullTurn;
  Interval limits = Interval::Invalid();
  double const centre = Compute_Longitude(frame, grown.Midpoint());
  // Corners with the x bound outermost and the z bound innermost, lower bounds first.
  for (int corner = 0; corner < 8; ++corner)
  {
    Vector3D const at(grown[0][(corner >> 2) & 1], grown[1][(corner >> 1) & 1], grown[2][corner & 1]);
    double const angle =
        PeriodicGeometry::Compute_ClosestPeriodicParameter(fullTurn, centre, Compute_Longitude(frame, at));
    if (corner == 0)
      limits = Interval(angle);
    else
      limits.Unite(angle);
  }
  return limits;
}

} // namespace RQ
