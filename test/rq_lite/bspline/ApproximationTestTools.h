// Test functions for the approximator tests, each a test-only subclass of the
// approximated-function interface: a helix, a curve given by a B-spline curve (the
// rational circle), a sinusoidal surface, a curve in a plane's parameter space, and a
// configurable function whose sample counts and discontinuities the test sets. Also the
// dense check of a fit: the largest distance between function and B-spline over a grid.
#ifndef TEST_RQ_LITE_BSPLINE_APPROXIMATIONTESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_APPROXIMATIONTESTTOOLS_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"

namespace RQTest
{

// A function given by a lambda of the parameters, over fixed limits; counts and
// discontinuities are the interface's defaults unless set.
class LambdaFunction : public RQ::BSplineApproximatedFunction
{
public:
  using Body = std::function<void(double const* param, double* value)>;

  LambdaFunction(short parameters, RQ::Interval u, RQ::Interval v, Body body)
    : RQ::BSplineApproximatedFunction(parameters), limits_{u, v}, body_(std::move(body))
  {
  }

  RQ::Error Evaluate(double const* param, double* value) const override
  {
    ++evaluations;
    body_(param, value);
    return RQ::Error::No_errors;
  }
  void Inquire_Limits(RQ::Interval* limits) const override
  {
    limits[0] = limits_[0];
    if (numIndepVars == 2)
      limits[1] = limits_[1];
  }
  RQ::Error Interval_Inquire_NumSamples(RQ::Interval const* range, int* counts) const override
  {
    ++countQueries;
    if (askedCount < 0)
      return RQ::BSplineApproximatedFunction::Interval_Inquire_NumSamples(range, counts);
    counts[0] = askedCount;
    counts[1] = numIndepVars == 2 ? askedCount : 1;
    return RQ::Error::No_errors;
  }
  RQ::Error Inquire_Discontinuities(short direction, RQ::Array<double>& params, RQ::Array<int>& kinds) const override
  {
    params = RQ::Array<double>();
    kinds = RQ::Array<int>();
    for (std::size_t k = 0; k < breaks[direction].size(); ++k)
    {
      params.Append(breaks[direction][k]);
      kinds.Append(breakKinds[direction][k]);
    }
    return RQ::Error::No_errors;
  }

  RQ::Interval const* Limits() const { return limits_; }

  int askedCount = -1; // below 0: the interface's default count
  std::vector<double> breaks[2];
  std::vector<int> breakKinds[2];
  mutable int evaluations = 0;
  mutable int countQueries = 0; // calls of Interval_Inquire_NumSamples

private:
  RQ::Interval limits_[2];
  Body body_;
};

// The helix (cos t, sin t, 0.2 t).
inline LambdaFunction Helix(double turns)
{
  return LambdaFunction(1, RQ::Interval(0.0, turns * 2.0 * M_PI), RQ::Interval(0.0, 0.0),
                        [](double const* p, double* x) {
                          x[0] = std::cos(p[0]);
                          x[1] = std::sin(p[0]);
                          x[2] = 0.2 * p[0];
                        });
}

// A surface of heights 0.3 sin(2u) cos(3v) over [0, pi] x [0, pi].
inline LambdaFunction SinusoidalSurface()
{
  return LambdaFunction(2, RQ::Interval(0.0, M_PI), RQ::Interval(0.0, M_PI), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = p[1];
    x[2] = 0.3 * std::sin(2.0 * p[0]) * std::cos(3.0 * p[1]);
  });
}

// The points of a curve over its limits.
inline LambdaFunction CurveFunction(RQ::Curve const* curve)
{
  RQ::Interval limits;
  curve->Inquire_Limits(limits);
  return LambdaFunction(1, limits, RQ::Interval(0.0, 0.0), [curve](double const* p, double* x) {
    RQ::Vector3D point;
    curve->Evaluate(p[0], point);
    x[0] = point.X();
    x[1] = point.Y();
    x[2] = point.Z();
  });
}

// The point of the fitted B-spline at a parameter (curve or surface owner).
inline RQ::Vector3D FitPoint(RQ::BSpline const* bspline, double u, double v)
{
  RQ::Vector3D point(0.0, 0.0, 0.0);
  if (bspline->numIndepVars == 1)
    static_cast<RQ::BSplineCurve const*>(bspline->owner)->Evaluate(u, point);
  else
    static_cast<RQ::BSplineSurface const*>(bspline->owner)->Evaluate(RQ::Vector2D(u, v), point);
  return point;
}

// The largest distance between function and fit over a uniform grid of perPiece points
// per piece of the fit (in each direction); a surface maps both, when given, to 3-D first.
inline double DenseDeviation(RQ::BSplineApproximatedFunction const& f, RQ::BSpline const* bspline, int perPiece,
                             RQ::Surface const* surface = nullptr)
{
  bool const two = bspline->numIndepVars == 2;
  RQ::Interval limits[2] = {RQ::Interval(0.0, 0.0), RQ::Interval(0.0, 0.0)};
  bspline->BSpline_Inquire_Limits(limits);
  int const nu = perPiece * bspline->Inquire_NumIntervals(0) + 1;
  int const nv = two ? perPiece * bspline->Inquire_NumIntervals(1) + 1 : 1;
  double worst = 0.0;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
    {
      double const u = limits[0].Min() + (limits[0].Max() - limits[0].Min()) * i / (nu - 1);
      double const v = two ? limits[1].Min() + (limits[1].Max() - limits[1].Min()) * j / (nv - 1) : 0.0;
      double const p[2] = {u, v};
      double x[4] = {0, 0, 0, 0};
      f.Evaluate(p, x);
      RQ::Vector3D want(x[0], x[1], x[2]);
      RQ::Vector3D got = FitPoint(bspline, u, v);
      if (surface)
      {
        surface->Evaluate(RQ::Vector2D(x[0], x[1]), want);
        RQ::Vector3D mapped;
        surface->Evaluate(RQ::Vector2D(got.X(), got.Y()), mapped);
        got = mapped;
      }
      got -= want;
      worst = std::max(worst, got.Magnitude());
    }
  return worst;
}

} // namespace RQTest

#endif
