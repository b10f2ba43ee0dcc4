// The closed, pole and periodic flags of a BSpline, taken once from the owner's
// geometric tests and cached. The tests evaluate the owner, and an evaluation outside the
// limits asks whether the B-spline is periodic: while its flags are computed, a B-spline
// answers from no flags (not closed, not periodic, no poles) instead of asking its cache
// again, which would compute them again without end.
#include "rq/bspline/BSpline.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

// The B-spline whose flags this thread computes, null when none.
thread_local BSpline const* computing = nullptr;

BSpline::ParameterData const noFlags{0, 0, 0};

class Computing
{
public:
  explicit Computing(BSpline const* spline) : previous_(computing) { computing = spline; }
  ~Computing() { computing = previous_; }
  Computing(Computing const&) = delete;
  Computing& operator=(Computing const&) = delete;

private:
  BSpline const* previous_;
};

} // namespace

BSpline::ParameterData BSpline::Compute_ParameterData(BSpline const* spline)
{
  Computing const guard(spline);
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

BSpline::ParameterData const* BSpline::Inquire_ParameterData_() const
{
  return computing == this ? &noFlags : parameterData_.Value(this);
}

bool BSpline::Inquire_Closed(std::uint8_t dir) const
{
  return (Inquire_ParameterData_()->closed & (dir == 0 ? 1 : 2)) != 0;
}

bool BSpline::Inquire_Periodic(std::uint8_t dir, Interval* period) const
{
  bool const periodic = (Inquire_ParameterData_()->periodic & (dir == 0 ? 1 : 2)) != 0;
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
  std::uint8_t const poles = Inquire_ParameterData_()->poles;
  int const shift = (poles & 3) ? 0 : 2;
  *lowPole = (poles >> shift & 1) != 0;
  *highPole = (poles >> shift & 2) != 0;
  *dir = static_cast<std::uint8_t>(shift == 0 ? 0 : 1);
  if (!*lowPole && !*highPole)
    *dir = 0;
  return *lowPole || *highPole;
}

} // namespace RQ
