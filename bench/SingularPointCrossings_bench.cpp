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
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/surfaces/SingularPointCases.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

struct Case
{
  char const* name;
  RQ::Surface* surface;
  RQTest::ImplicitEquation equation;
  Vector3D point;
  std::vector<Vector3D> headings;
};

// The cubic q + 3 s d + 0.8 s^2 n + 1.5 s^3 w, s = t - 1/2, in Bezier form on [0, 1].
RQ::Curve* NewCubic(Vector3D const& q, Vector3D const& d)
{
  return RQTest::NewCubicThrough(q, d, 0.5, {0.0, 1.0});
}

// The sign changes of the implicit equation along the curve: even steps and steps growing
// from 1e-12 about `near`, halved to rounding, within the limits.
bool Expected(Case const& c, RQ::Curve const* curve, double near, std::vector<Vector3D>& crossings)
{
  std::vector<double> parameters;
  if (!RQTest::ImplicitCrossings(c.equation, curve, near, RQTest::NearSteps::FractionsOfRange, parameters))
    return false;
  crossings.clear();
  for (double t : parameters)
  {
    Vector3D p;
    curve->Evaluate(t, p);
    crossings.push_back(p);
  }
  return true;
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
  double const apex = RQTest::ConeApexHeight();
  if (RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere) != Error::No_errors ||
      RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &cone) != Error::No_errors ||
      cone->Relimit(RQ::IntervalVector2D(Interval(0, 360), Interval(apex, 3.0))) != Error::No_errors)
    return 2;
  Case const cases[] = {
    {"sphere", sphere, RQTest::UnitSphereEquation(), Vector3D(0, 0, 1), Grid(5, 85, -1, false)},
    {"cone", cone, RQTest::ConeFromApexEquation(), Vector3D(0, 0, apex), Grid(0, 27, 1, true)},
  };
  struct Kind
  {
    char const* name;
    RQ::Curve* (*make)(Vector3D const&, Vector3D const&);
  } const kinds[] = {{"line", &RQTest::NewLineThrough}, {"cubic", &NewCubic}};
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
          std::vector<Vector3D> expected;
          if (!Expected(c, curve, limits.Interpolate(kind.make == &RQTest::NewLineThrough ? 1.0 / 3 : 0.5), expected))
          {
            curve->Delete();
            return 2;
          }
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
