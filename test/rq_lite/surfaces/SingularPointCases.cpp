// The shared cases of the curves crossing a surface at a singular point.
#include "rq_lite/surfaces/SingularPointCases.h"

#include <algorithm>
#include <cmath>

#include "rq/base/Interval.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Line.h"

namespace RQTest
{

using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

// Supplies the geometry for checking curves that meet a sphere or cone at a singular point, with a
// reference answer that doesn't use the library's surface classes. The makers place a line or
// cubic so that it passes through a chosen point with a chosen direction. ImplicitCrossings then
// evaluates such a curve, feeds the points to an ImplicitEquation and turns sign changes into
// parameters. The functions share no state.
ImplicitEquation UnitSphereEquation()
{
  return {[](Vector3D const& p) { return p.SquaredMagnitude() - 1.0; }, [](Vector3D const&) { return true; }};
}

double ConeSlope()
{
  return std::tan(30.0 * M_PI / 180);
}

double ConeApexHeight()
{
  return -1.0 / ConeSlope();
}

// The radius 1 + z * slope shrinks to 0 at the apex, about z = -1.732. The lower limit is loosened
// by OnLimit so that a crossing at the apex isn't lost when rounding puts it just below.
ImplicitEquation ConeFromApexEquation()
{
  double const slope = ConeSlope(), apex = ConeApexHeight();
  return {[slope](Vector3D const& p) { return std::hypot(p.X(), p.Y()) - (1.0 + p.Z() * slope); },
          [apex](Vector3D const& p) { return p.Z() >= apex - OnLimit && p.Z() <= 3.0; }};
}

Vector3D AlongBy(Vector3D const& p, Vector3D const& d, double s)
{
  return Vector3D::Combine(p, 1.0, d, s);
}

Vector3D AcrossOf(Vector3D const& d)
{
  // Crossing with z fails when d is nearly parallel to z, so x takes over from |z| = 0.9. For d =
  // (0, 0, 1) the result is (0, 1, 0).
  Vector3D n = d.CrossProduct(std::fabs(d.Z()) < 0.9 ? Vector3D(0, 0, 1) : Vector3D(1, 0, 0));
  n.Normalize();
  return n;
}

RQ::Curve* NewLineThrough(Vector3D const& q, Vector3D const& d)
{
  RQ::Line* line = nullptr;
  // The direction is 4.5 d over [0, 1], so q lies at t = 1/3, where -1.5 + 4.5 / 3 = 0.
  if (RQ::Line::Create(AlongBy(q, d, -1.5), Vector3D::Combine(d, 4.5, d, 0.0), Interval(0, 1), &line) !=
      Error::No_errors)
    return nullptr;
  return line;
}

RQ::Curve* NewCubicThrough(Vector3D const& q, Vector3D const& d, double centre, std::vector<double> const& breaks)
{
  Vector3D const n = AcrossOf(d), w = d.CrossProduct(n);
  auto C = [&](double t, Vector3D& p, Vector3D& tangent) {
    double const s = t - centre;
    p = AlongBy(AlongBy(AlongBy(q, d, 3.0 * s), n, 0.8 * s * s), w, 1.5 * s * s * s);
    tangent = AlongBy(AlongBy(Vector3D::Combine(d, 3.0, d, 0.0), n, 1.6 * s), w, 4.5 * s * s);
  };
  int const pieces = static_cast<int>(breaks.size()) - 1;
  if (pieces < 1)
    return nullptr;
  std::vector<Vector3D> points;
  for (int piece = 0; piece < pieces; ++piece)
  {
    double const a = breaks[piece], b = breaks[piece + 1], h = b - a;
    Vector3D pa, ta, pb, tb;
    C(a, pa, ta);
    C(b, pb, tb);
    // Bezier form of a cubic from its end points and derivatives: the inner points lie a third of
    // the piece's width along each end tangent.
    Vector3D const c[4] = {pa, AlongBy(pa, ta, h / 3), AlongBy(pb, tb, -h / 3), pb};
    // Later pieces skip their first point, which the previous piece already added. Breaks {0, 0.5,
    // 1} give 4 + 3 = 7 points.
    points.insert(points.end(), c + (piece == 0 ? 0 : 1), c + 4);
  }
  int const count = static_cast<int>(points.size());
  RQ::BSplineCurve* curve = nullptr;
  if (RQ::BSplineCurve::Create(&curve, count, 3, true, false, false, 3) != Error::No_errors || !curve)
    return nullptr;
  // The knots are assigned one for each break, so a curve with another knot count is deleted
  // before returning.
  if (curve->bsplineData.numKnots[0] != static_cast<int>(breaks.size()))
  {
    curve->Delete();
    return nullptr;
  }
  for (int k = 0; k < static_cast<int>(breaks.size()); ++k)
    curve->bsplineData.Assign_Knot(k, 0, breaks[static_cast<std::size_t>(k)]);
  for (int i = 0; i < count; ++i)
  {
    Vector3D const& c = points[static_cast<std::size_t>(i)];
    double const xyz[3] = {c.X(), c.Y(), c.Z()};
    curve->bsplineData.Assign_ControlPoint(i, 0, xyz);
  }
  return curve;
}

bool ImplicitCrossings(ImplicitEquation const& equation, RQ::Curve const* curve, double near, NearSteps steps,
                       std::vector<double>& crossings)
{
  crossings.clear();
  Interval limits;
  if (curve->Inquire_Limits(limits) != Error::No_errors)
    return false;
  auto f = [&](double t) {
    Vector3D p;
    curve->Evaluate(t, p);
    return equation.implicit(p);
  };
  std::vector<double> samples;
  int const even = 20000;
  for (int k = 0; k <= even; ++k)
    samples.push_back(limits.Interpolate(double(k) / even));
  double const width = limits.Width();
  if (steps == NearSteps::FractionsOfRange)
  {
    for (double step = 1e-12; step < 1e-3; step *= 1.25)
      for (double sign : {-1.0, 1.0})
        if (limits.ContainsValue(near + sign * step * width))
          samples.push_back(near + sign * step * width);
  }
  else
  {
    for (double step = 1e-12 * width; step < 1e-3 * width; step *= 1.25)
      for (double sign : {-1.0, 1.0})
        if (limits.ContainsValue(near + sign * step))
          samples.push_back(near + sign * step);
  }
  samples.push_back(near);
  std::sort(samples.begin(), samples.end());
  for (std::size_t k = 0; k + 1 < samples.size(); ++k)
  {
    double a = samples[k], b = samples[k + 1];
    // Zero counts as not negative, so a root exactly on a sample is found in one interval only. A
    // touch without a sign change is not found.
    bool const negative = f(a) < 0.0;
    if (negative == (f(b) < 0.0))
      continue;
    // Eighty halvings shrink the interval past the resolution of a double.
    for (int halving = 0; halving < 80; ++halving)
    {
      double const m = 0.5 * (a + b);
      (f(m) < 0.0) == negative ? a = m : b = m;
    }
    double const t = 0.5 * (a + b);
    Vector3D p;
    curve->Evaluate(t, p);
    if (equation.inside(p))
      crossings.push_back(t);
  }
  return true;
}

} // namespace RQTest
