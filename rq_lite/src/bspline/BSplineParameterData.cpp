// The closed, pole and periodic flags of a BSpline, taken once from the owner's
// geometric tests and cached.
#include "rq/bspline/BSpline.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"

namespace RQ
{

BSpline::ParameterData BSpline::Compute_ParameterData(BSpline const* spline)
{
  ParameterData data{0, 0, 0};
  // The base-class tests, called directly: the B-spline curve's and surface's own queries
  // answer from this cache.
  if (spline->numIndepVars == OneIndepVar)
  {
    if (Curve const* curve = Curve::Downcast(spline->owner))
    {
      data.closed = curve->Curve::Inquire_Closed() ? 1 : 0;
      data.periodic = curve->Curve::Inquire_Periodic(nullptr) ? 1 : 0;
    }
    return data;
  }
  Surface const* const surface = Surface::Downcast(spline->owner);
  if (!surface)
    return data;
  for (unsigned char dir = 0; dir < 2; ++dir)
  {
    std::uint8_t const bit = static_cast<std::uint8_t>(1 << dir);
    if (surface->Surface::Inquire_Closed(dir))
      data.closed |= bit;
    if (surface->Surface::Inquire_Periodic(dir, nullptr))
      data.periodic |= bit;
  }
  bool low = false, high = false;
  unsigned char dir = 0;
  if (surface->Surface::Inquire_Poles(&low, &high, &dir))
  {
    int const shift = dir == 0 ? 0 : 2;
    data.poles = static_cast<std::uint8_t>((low ? 1 << shift : 0) | (high ? 2 << shift : 0));
  }
  return data;
}

bool BSpline::Inquire_Closed(std::uint8_t dir) const
{
  return (parameterData_.Value(this)->closed & (dir == 0 ? 1 : 2)) != 0;
}

bool BSpline::Inquire_Periodic(std::uint8_t dir, Interval* period) const
{
  bool const periodic = (parameterData_.Value(this)->periodic & (dir == 0 ? 1 : 2)) != 0;
  if (period)
  {
    *period = Interval::Invalid();
    if (periodic)
    {
      Interval limits[2];
      BSpline_Inquire_Limits(limits);
      *period = limits[dir == 0 ? 0 : 1];
    }
  }
  return periodic;
}

bool BSpline::Inquire_Poles(bool* lowPole, bool* highPole, std::uint8_t* dir) const
{
  std::uint8_t const poles = parameterData_.Value(this)->poles;
  int const shift = (poles & 3) ? 0 : 2;
  *lowPole = (poles >> shift & 1) != 0;
  *highPole = (poles >> shift & 2) != 0;
  *dir = static_cast<std::uint8_t>(shift == 0 ? 0 : 1);
  if (!*lowPole && !*highPole)
    *dir = 0;
  return *lowPole || *highPole;
}

} // namespace RQ
