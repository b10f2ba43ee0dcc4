// The closest point on a cone, cylinder, sphere or torus within its limits, in closed
// form over the isoparameter curves that can hold it (ElementarySurfaceRules::
// Compute_ClosestPoint).
#include <cmath>

#include "rq/base/Vector2D.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ElementarySurface.h"

namespace RQ
{

namespace
{

constexpr double toRadians = 0.017453292519943295769;  // pi / 180

// The angle moved by whole turns to the interval's start or after, less than a turn on:
// true when it then lies within the interval.
bool Wrap_Into(Interval const& range, double& angle)
{
  angle -= 360.0 * std::floor((angle - range.Min()) / 360.0);
  if (angle < range.Min())
    angle = range.Min();
  return angle <= range.Max();
}

// The nearest of the candidates tested so far, measured on the surface's own evaluation.
class Candidates
{
public:
  Candidates(Surface const* surface, Vector3D const& point) : surface_(surface), point_(point) {}

  void Test(double u, double v)
  {
    Vector2D const uv(u, v);
    Vector3D S;
    if (surface_->Evaluate(uv, S) != Error::No_errors)
      return;
    double const squared = S.SquaredDistance(point_);
    if (found_ && !(squared < squared_))
      return;
    found_ = true;
    squared_ = squared;
    uv_ = uv;
    S_ = S;
  }
  bool Found() const { return found_; }
  Vector2D const& Parameter() const { return uv_; }
  Vector3D const& Point() const { return S_; }
  double Distance() const { return std::sqrt(squared_); }

private:
  Surface const* surface_;
  Vector3D point_;
  bool found_ = false;
  double squared_ = 0.0;
  Vector2D uv_;
  Vector3D S_;
};

// The point in the frame: its radial components along X and Y and its axial one.
struct Local
{
  double x, y, z;
};

// The nearest point of the meridian at angle u over the V limits, into the candidates.
// A line: the foot of the point's projection on the section line, clamped (the squared
// distance is convex along the line). A circle: the angle of the point about the circle's
// centre when it lies within the limits (else an end is nearest, which the parallels at the
// V limits test).
void Test_Meridian(ElementarySurfaceRules::Meridian const& m, Interval const& V, Local const& q, double u,
                   Candidates& nearest)
{
  double const c = std::cos(u * toRadians), s = std::sin(u * toRadians);
  double const radial = q.x * c + q.y * s;
  if (!m.circular)
  {
    double v = ((radial - m.base) * m.slope + q.z) / (1.0 + m.slope * m.slope);
    v = v < V.Min() ? V.Min() : (v > V.Max() ? V.Max() : v);
    nearest.Test(u, v);
    return;
  }
  double const dr = radial - m.base;
  if (dr == 0.0 && q.z == 0.0)
    return; // the centre: every v is as near, the ends included
  double v = std::atan2(q.z, dr) * DegreesPerRadian;
  if (m.radius < 0.0)
    v += 180.0;
  if (Wrap_Into(V, v))
    nearest.Test(u, v);
}

// The nearest point of the parallel at v over the U limits, into the candidates: the
// point's longitude (or the opposite one, for a negative section radius) when it lies
// within the limits, and both ends.
void Test_Parallel(ElementarySurfaceRules::Meridian const& m, Interval const& U, Local const& q, double v,
                   Candidates& nearest)
{
  nearest.Test(U.Min(), v);
  nearest.Test(U.Max(), v);
  double const radial =
      m.circular ? m.base + m.radius * std::cos(v * toRadians) : m.base + m.slope * v;
  if (radial == 0.0 || (q.x == 0.0 && q.y == 0.0))
    return; // a point, or the point on the axis: every u is as near
  double u = std::atan2(q.y, q.x) * DegreesPerRadian;
  if (radial < 0.0)
    u += 180.0;
  if (Wrap_Into(U, u))
    nearest.Test(u, v);
}

} // namespace

Error ElementarySurfaceRules::Compute_ClosestPoint(Surface const* surface, Frame const& frame,
                                                   Meridian const& meridian, IntervalVector2D const& limits,
                                                   Vector3D const& point, Interval const* range, bool* stop,
                                                   IsectProjPoint* result)
{
  result->Invalidate();
  if (range && stop)
    *stop = false;
  Vector3D d = point;
  d -= frame.Origin();
  Local const q{d.DotProduct(frame.XAxis()), d.DotProduct(frame.YAxis()), d.DotProduct(frame.ZAxis())};

  Candidates nearest(surface, point);
  Interval const& U = limits.U();
  Interval const& V = limits.V();
  // The four sides of the box.
  Test_Parallel(meridian, U, q, V.Min(), nearest);
  Test_Parallel(meridian, U, q, V.Max(), nearest);
  Test_Meridian(meridian, V, q, U.Min(), nearest);
  Test_Meridian(meridian, V, q, U.Max(), nearest);
  // The interior: where the distance is stationary in u, the point lies in the plane of
  // the axis and the surface normal, so u is the point's longitude or the opposite one.
  // (Off these, the stationary points in u are points of the axis, which lie on the sides
  // too; a point on the axis has every u stationary and is answered by the sides.)
  if (q.x != 0.0 || q.y != 0.0)
  {
    double const longitude = std::atan2(q.y, q.x) * DegreesPerRadian;
    for (double u : {longitude, longitude + 180.0})
      if (Wrap_Into(U, u))
        Test_Meridian(meridian, V, q, u, nearest);
  }
  if (!nearest.Found())
    return Error::No_errors;

  double const distance = nearest.Distance();
  if (range && !(distance < range->Max()))
  {
    if (stop)
      *stop = true;
    return Error::No_errors;
  }
  result->end1.P = nearest.Point();
  result->end1.s[0] = nearest.Parameter().U();
  result->end1.s[1] = nearest.Parameter().V();
  result->end1.entity = surface;
  result->end2.P = point;
  result->distance = distance;
  if (range && stop && distance < range->Min())
    *stop = true;
  return Error::No_errors;
}

} // namespace RQ
