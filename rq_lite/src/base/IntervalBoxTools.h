// The algorithms that the 2-D and 3-D boxes share, written once over the dimension: the
// box is its array of N intervals and a point or direction its array of N doubles.
#ifndef RQ_BASE_INTERVALBOXTOOLS_H
#define RQ_BASE_INTERVALBOXTOOLS_H

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"

namespace RQ
{
namespace IntervalBoxTools
{

// [min, max] of d.x over the box: per axis the bound selected by the sign of d[k] (the low
// bound for the minimum when d[k] >= 0).
template<int N>
Interval SlabLimits(Interval const* box, double const* d)
{
  double lo = 0.0, hi = 0.0;
  for (int k = 0; k < N; k++)
  {
    if (d[k] >= 0.0)
    {
      lo += d[k] * box[k].Min();
      hi += d[k] * box[k].Max();
    }
    else
    {
      lo += d[k] * box[k].Max();
      hi += d[k] * box[k].Min();
    }
  }
  return Interval(lo, hi);
}

// The parameters of the line o + t d between the two faces of one axis.
inline Interval AxisSlab(Interval const& axis, double o, double d)
{
  double const t0 = (axis.Min() - o) / d;
  double const t1 = (axis.Max() - o) / d;
  return d > 0.0 ? Interval(t0, t1) : Interval(t1, t0);
}

template<int N>
bool Intersect_Ray(Interval const* box, double const* o, double const* d, double tol, Interval& range)
{
  double const c = Tolerance::Convergence;
  for (int k = 0; k < N; k++)
  {
    if (std::fabs(d[k]) > c)
    {
      Interval const slab = AxisSlab(box[k], o[k], d[k]);
      if (k == 0)
        range = slab;
      else
      {
        range = Interval(std::fmax(range.Min(), slab.Min()), std::fmin(range.Max(), slab.Max()));
        if (range.Min() > range.Max())
          return false;
      }
      continue;
    }
    if (k == 0)
      range = Interval(-Tolerance::Infinity, Tolerance::Infinity);
    // Parallel to this axis: the line must lie between its faces, widened by tol.
    if (!box[k].ContainsValue(o[k], tol))
      return false;
    if (k == N - 1)
      return true;
  }
  return range.Min() <= range.Max();
}

template<int N>
double Compute_CoordMinimumDistance(Interval const* box, double const* p)
{
  double sum = 0.0;
  for (int k = 0; k < N; k++)
  {
    double gap = 0.0;
    if (p[k] > box[k].Max())
      gap = p[k] - box[k].Max();
    else if (p[k] < box[k].Min())
      gap = box[k].Min() - p[k];
    sum += gap * gap;
  }
  return std::sqrt(sum);
}

template<int N>
double Compute_CoordMaximumDistance(Interval const* box, double const* p)
{
  double sum = 0.0;
  for (int k = 0; k < N; k++)
  {
    double const gap = p[k] >= box[k].Midpoint() ? p[k] - box[k].Min() : box[k].Max() - p[k];
    sum += gap * gap;
  }
  return std::sqrt(sum);
}

template<int N>
double Compute_MinimumDistance(Interval const* box, Interval const* b)
{
  bool overlap = true;
  for (int k = 0; k < N; k++)
    overlap = overlap && b[k].Max() >= box[k].Min() && b[k].Min() <= box[k].Max();
  if (overlap)
    return 0.0;
  // The corner-based distance: the nearest corner of b.
  double nearest = 0.0;
  for (int corner = 0; corner < (1 << N); corner++)
  {
    double point[N];
    for (int k = 0; k < N; k++)
      point[k] = b[k][(corner >> (N - 1 - k)) & 1];
    double const distance = Compute_CoordMinimumDistance<N>(box, point);
    if (corner == 0 || distance < nearest)
      nearest = distance;
  }
  return nearest;
}

} // namespace IntervalBoxTools
} // namespace RQ

#endif
