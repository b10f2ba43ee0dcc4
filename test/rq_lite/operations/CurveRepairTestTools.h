// Shared pieces of the curve repair tests: small 3-D and 2-D B-spline curves built the way
// importers build them, a repair run whose results the test owns, the snapshot of a
// curve's B-spline data (to show that a repair left its input alone), the Bezier-form
// check of a result, and a counter of the copy events that follows every copy made.
#ifndef TEST_RQ_LITE_OPERATIONS_CURVEREPAIRTESTTOOLS_H
#define TEST_RQ_LITE_OPERATIONS_CURVEREPAIRTESTTOOLS_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Curve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityList.h"
#include "rq/operations/CurveRepair.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/ObjectTestEntities.h"

namespace RQTest
{

constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

// p + s d.
inline RQ::Vector3D Offset(RQ::Vector3D const& p, double s, RQ::Vector3D const& d)
{
  return RQ::Vector3D(p[0] + s * d[0], p[1] + s * d[1], p[2] + s * d[2]);
}

// A 3-D (or, with `parameterSpace`, 2-D) non-rational B-spline curve in standard form.
inline RQ::BSplineCurve* Spline(int degree, std::vector<double> const& knots, std::vector<RQ::Vector3D> const& points,
                                bool parameterSpace = false)
{
  int const coordinates = parameterSpace ? 2 : 3;
  std::vector<double> values;
  for (RQ::Vector3D const& p : points)
    for (int c = 0; c < coordinates; ++c)
      values.push_back(p[c]);
  return NewCurve(degree, knots, values, coordinates, false, false, parameterSpace);
}

// Two cubic pieces on [0, 1] and [1, 2] meeting at (3, 0, 0) with a bend of `angle`
// degrees; the speed after the joint is `speedAfter` times the speed before it.
inline RQ::BSplineCurve* KinkedCubic(double angle, bool parameterSpace = false, double speedAfter = 1.0)
{
  RQ::Vector3D const d(speedAfter * std::cos(angle * RadiansPerDegree), speedAfter * std::sin(angle * RadiansPerDegree),
                       0.0);
  RQ::Vector3D const joint(3, 0, 0);
  return Spline(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
                {RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Vector3D(2, 0, 0), joint, Offset(joint, 1.0, d),
                 Offset(joint, 2.0, d), Offset(joint, 3.0, d)},
                parameterSpace);
}

// A result list's curves, owned by the test.
struct Repaired
{
  RQ::Error error = RQ::Error::No_errors;
  std::vector<Owned<RQ::Curve>> curves;
  std::size_t size() const { return curves.size(); }
  RQ::Curve* operator[](std::size_t i) const { return curves[i].get(); }
};

inline Repaired Take(RQ::Error error, RQ::EntityList<RQ::Curve> const& list)
{
  Repaired repaired;
  repaired.error = error;
  for (int i = 0; i < list.Size(); ++i)
    repaired.curves.emplace_back(list[i]);
  return repaired;
}

inline Repaired Repair(RQ::Curve const* curve, int options)
{
  RQ::EntityList<RQ::Curve> list;
  list.Append(nullptr); // emptied first
  RQ::Error const error = CurveRepair::Repair(curve, options, &list);
  return Take(error, list);
}

// The B-spline that carries a result's shape: the curve itself or a p-curve's 2-D one.
inline RQ::BSplineCurve const* CarriedBSpline(RQ::Curve const* curve)
{
  if (RQ::PSpaceCurve const* pcurve = RQ::PSpaceCurve::Downcast(curve))
  {
    RQ::EntityList<RQ::Surface> surfaces;
    pcurve->Inquire_Surfaces(&surfaces);
    return pcurve->Inquire_PSpaceBSplineCurve(surfaces.Size() ? surfaces[0] : nullptr);
  }
  return RQ::BSplineCurve::Downcast(curve);
}

inline void ExpectBezierForm(Repaired const& repaired)
{
  for (std::size_t i = 0; i < repaired.size(); ++i)
  {
    RQ::BSplineCurve const* const bspline = CarriedBSpline(repaired[i]);
    ASSERT_NE(bspline, nullptr) << i;
    EXPECT_TRUE(bspline->bsplineData.bezierForm) << i;
  }
}

// Every stored value of a curve's B-spline, to compare before and after.
struct SplineSnapshot
{
  explicit SplineSnapshot(RQ::BSplineCurve const* curve)
  {
    RQ::BSpline const& data = curve->bsplineData;
    degree = data.degree[0];
    bezier = data.bezierForm;
    for (int k = 0; k < data.numKnots[0]; ++k)
      values.push_back(data.knots[0][k]);
    for (int i = 0; i < data.numControlPoints[0] * data.numCoordinates; ++i)
      values.push_back(data.controlPoints[i]);
  }
  bool operator==(SplineSnapshot const& other) const
  {
    return degree == other.degree && bezier == other.bezier && values == other.values;
  }
  int degree;
  bool bezier;
  std::vector<double> values;
};

inline RQ::Vector3D At(RQ::Curve const* curve, double t)
{
  RQ::Vector3D point;
  EXPECT_EQ(curve->Evaluate(t, point), RQ::Error::No_errors);
  return point;
}

inline RQ::Interval LimitsOf(RQ::Curve const* curve)
{
  RQ::Interval limits = RQ::Interval::Invalid();
  EXPECT_EQ(curve->Inquire_Limits(limits), RQ::Error::No_errors);
  return limits;
}

// The largest distance between the two curves at the same parameters, sampled densely
// over the first curve's limits.
inline double MaxDistanceAtSameParameters(RQ::Curve const* a, RQ::Curve const* b)
{
  RQ::Interval const limits = LimitsOf(a);
  double worst = 0.0;
  for (int i = 0; i <= 400; ++i)
  {
    double const t = limits.Interpolate(i / 400.0);
    worst = std::max(worst, At(a, t).Distance(At(b, t)));
  }
  return worst;
}

// Counts the copy events, derived and plain, that reach the entity and, since every copy
// gets a counting probe of its own, the copies of its copies.
struct CopyCounter
{
  int derived = 0;
  int plain = 0;
  RQ::Error answer = RQ::Error::No_errors; // the probes' answer to the events

  void Follow(RQ::Entity* entity)
  {
    ProbeAttribute* const probe = ProbeAttribute::Create(entity);
    probe->copyResult = answer;
    probe->onCopy = [this](RQ::CopyEvent const* event) {
      ++(event->Inquire_Derived() ? derived : plain);
      Follow(event->Inquire_NewEntity());
    };
  }
};

} // namespace RQTest

#endif
