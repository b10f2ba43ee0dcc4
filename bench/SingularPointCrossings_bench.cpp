// SingularPointCrossings_bench: curve/surface crossings through or next to a point where
// the surface's parameterisation collapses, against the closed form, and the time the
// intersections take. Surfaces: the unit sphere about its north pole, and the cone of
// radius 1 at z = 0 and semi-angle 30 degrees from its apex to z = 3. Curves through the
// point shifted by 0, 1e-9, 1e-7, 1e-6 and 1e-4 across (in x and y): on a grid of 153
// headings (9 angles, to the tangent plane at the pole and from the axis within the cone's
// opening, by 17 turns round the axis), a line (crossings from the quadratic along it) and
// a cubic Bezier curve through the point with that tangent (crossings from the sign
// changes of the implicit equation, refined about the point). One line per surface, curve
// kind and shift: the curves, the crossings expected, found (within 1e-6 of the expected),
// lost and extra, and the time of all the intersections in milliseconds; then the totals.
//
// Usage: SingularPointCrossings_bench [repetitions of each intersection for the timing,
// default 5]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Sphere.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

Vector3D AlongBy(Vector3D const& p, Vector3D const& d, double s)
{
  return Vector3D::Combine(p, 1.0, d, s);
}

struct Case
{
  char const* name;
  RQ::Surface* surface;
  std::function<double(Vector3D const&)> implicit;  // its sign tells the sides apart
  std::function<bool(Vector3D const&)> inside;      // within the surface's limits
  Vector3D point;
  std::vector<Vector3D> headings;
};

RQ::Curve* NewLine(Vector3D const& q, Vector3D const& d)
{
  RQ::Line* line = nullptr;
  if (RQ::Line::Create(AlongBy(q, d, -1.5), Vector3D::Combine(d, 4.5, d, 0.0), Interval(0, 1), &line) != Error::No_errors)
    return nullptr;
  return line;
}

// The cubic q + 3 s d + 0.8 s^2 n + 1.5 s^3 w, s = t - 1/2, in Bezier form on [0, 1].
RQ::Curve* NewCubic(Vector3D const& q, Vector3D const& d)
{
  Vector3D n = d.CrossProduct(std::fabs(d.Z()) < 0.9 ? Vector3D(0, 0, 1) : Vector3D(1, 0, 0));
  n.Normalize();
  Vector3D const w = d.CrossProduct(n);
  auto at = [&](double s, Vector3D& p, Vector3D& tangent) {
    p = AlongBy(AlongBy(AlongBy(q, d, 3.0 * s), n, 0.8 * s * s), w, 1.5 * s * s * s);
    tangent = AlongBy(AlongBy(Vector3D::Combine(d, 3.0, d, 0.0), n, 1.6 * s), w, 4.5 * s * s);
  };
  Vector3D p0, t0, p1, t1;
  at(-0.5, p0, t0);
  at(0.5, p1, t1);
  Vector3D const c[4] = {p0, AlongBy(p0, t0, 1.0 / 3), AlongBy(p1, t1, -1.0 / 3), p1};
  RQ::BSplineCurve* curve = nullptr;
  if (RQ::BSplineCurve::Create(&curve, 4, 3, true, false, false, 3) != Error::No_errors)
    return nullptr;
  curve->bsplineData.Assign_Knot(0, 0, 0.0);
  curve->bsplineData.Assign_Knot(1, 0, 1.0);
  for (int i = 0; i < 4; ++i)
  {
    double const xyz[3] = {c[i].X(), c[i].Y(), c[i].Z()};
    curve->bsplineData.Assign_ControlPoint(i, 0, xyz);
  }
  return curve;
}

// The sign changes of the implicit equation along the curve: even steps and steps growing
// from 1e-12 about `near`, halved to rounding, within the limits.
std::vector<Vector3D> Expected(Case const& c, RQ::Curve const* curve, double near)
{
  Interval limits;
  curve->Inquire_Limits(limits);
  auto f = [&](double t) {
    Vector3D p;
    curve->Evaluate(t, p);
    return c.implicit(p);
  };
  std::vector<double> samples;
  for (int k = 0; k <= 20000; ++k)
    samples.push_back(limits.Interpolate(k / 20000.0));
  for (double step = 1e-12; step < 1e-3; step *= 1.25)
    for (double sign : {-1.0, 1.0})
      if (limits.ContainsValue(near + sign * step * limits.Width()))
        samples.push_back(near + sign * step * limits.Width());
  samples.push_back(near);
  std::sort(samples.begin(), samples.end());
  std::vector<Vector3D> crossings;
  for (std::size_t k = 0; k + 1 < samples.size(); ++k)
  {
    double a = samples[k], b = samples[k + 1];
    bool const negative = f(a) < 0.0;
    if (negative == (f(b) < 0.0))
      continue;
    for (int halving = 0; halving < 80; ++halving)
    {
      double const m = 0.5 * (a + b);
      (f(m) < 0.0) == negative ? a = m : b = m;
    }
    Vector3D p;
    curve->Evaluate(0.5 * (a + b), p);
    if (c.inside(p))
      crossings.push_back(p);
  }
  return crossings;
}

std::vector<Vector3D> Grid(double from, double to, double sign, bool axial)
{
  std::vector<Vector3D> headings;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 17; ++j)
    {
      double const a = (from + (to - from) * i / 8.0) * M_PI / 180, psi = (360.0 * j / 17 + 7.0) * M_PI / 180;
      // axial: a from the axis; else a below the horizontal plane.
      double const across = axial ? std::sin(a) : std::cos(a), up = axial ? std::cos(a) : std::sin(a);
      headings.emplace_back(across * std::cos(psi), across * std::sin(psi), sign * up);
    }
  return headings;
}

} // namespace

int main(int argc, char** argv)
{
  int const repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  RQ::BSplineServices::Install();
  RQ::Sphere* sphere = nullptr;
  RQ::Cone* cone = nullptr;
  double const slope = std::tan(30.0 * M_PI / 180), apex = -1.0 / slope;
  if (RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere) != Error::No_errors ||
      RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &cone) != Error::No_errors ||
      cone->Relimit(RQ::IntervalVector2D(Interval(0, 360), Interval(apex, 3.0))) != Error::No_errors)
    return 2;
  Case const cases[] = {
    {"sphere", sphere, [](Vector3D const& p) { return p.SquaredMagnitude() - 1.0; },
     [](Vector3D const&) { return true; }, Vector3D(0, 0, 1), Grid(5, 85, -1, false)},
    {"cone", cone, [slope](Vector3D const& p) { return std::hypot(p.X(), p.Y()) - (1.0 + p.Z() * slope); },
     [apex](Vector3D const& p) { return p.Z() >= apex - 1e-12 && p.Z() <= 3.0; }, Vector3D(0, 0, apex),
     Grid(0, 27, 1, true)},
  };
  struct Kind
  {
    char const* name;
    RQ::Curve* (*make)(Vector3D const&, Vector3D const&);
  } const kinds[] = {{"line", &NewLine}, {"cubic", &NewCubic}};
  long totalExpected = 0, totalFound = 0, totalLost = 0, totalExtra = 0;
  double totalMs = 0.0;
  for (Case const& c : cases)
    for (Kind const& kind : kinds)
      for (double off : {0.0, 1e-9, 1e-7, 1e-6, 1e-4})
      {
        long expectedCount = 0, found = 0, lost = 0, extra = 0;
        double ms = 0.0;
        for (Vector3D const& d : c.headings)
        {
          Vector3D const q = Vector3D::Combine(c.point, 1.0, Vector3D(off, off, 0), 1.0);
          RQ::Curve* curve = kind.make(q, d);
          if (!curve)
            return 2;
          Interval limits;
          curve->Inquire_Limits(limits);
          std::vector<Vector3D> const expected = Expected(c, curve, limits.Interpolate(kind.make == &NewLine ? 1.0 / 3 : 0.5));
          RQ::Array<RQ::IsectProjPoint> points;
          auto const start = std::chrono::steady_clock::now();
          for (int r = 0; r < repeats; ++r)
            c.surface->Intersect_Curve(curve, nullptr, nullptr, &points);
          ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / repeats;
          std::vector<bool> used(static_cast<std::size_t>(points.Size()), false);
          for (Vector3D const& x : expected)
          {
            int match = -1;
            for (int i = 0; i < points.Size(); ++i)
              if (!used[static_cast<std::size_t>(i)] && points[i].end2.P.Distance(x) <= 1e-6)
                match = i;
            if (match < 0)
              ++lost;
            else
              ++found, used[static_cast<std::size_t>(match)] = true;
          }
          extra += std::count(used.begin(), used.end(), false);
          expectedCount += static_cast<long>(expected.size());
          curve->Delete();
        }
        std::printf("%-6s %-5s off %-6g: %zu curves, %ld crossings, %ld found, %ld lost, %ld extra, %.1f ms\n", c.name,
                    kind.name, off, c.headings.size(), expectedCount, found, lost, extra, ms);
        totalExpected += expectedCount, totalFound += found, totalLost += lost, totalExtra += extra, totalMs += ms;
      }
  std::printf("total: %ld crossings, %ld found, %ld lost, %ld extra, %.1f ms\n", totalExpected, totalFound, totalLost,
              totalExtra, totalMs);
  sphere->Delete();
  cone->Delete();
  return 0;
}
