// Helpers of the B-spline curve editing, basis and cache tests: curves built from knots
// and control points, their knots and sampled points read back, and an attribute that
// counts the change and split events of the curve it hangs on.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINECURVEEDITTESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_BSPLINECURVEEDITTESTTOOLS_H

#include <gtest/gtest.h>

#include <vector>

#include "../curves/OwnedEntity.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQTest
{

using CurvePtr = Owned<RQ::BSplineCurve>;

// A 3-D curve (parameterSpace false) with numCoordinates values per control point in
// stored form; in Bezier form the knots are the breakpoints.
inline CurvePtr MakeBSplineCurve(int degree, std::vector<double> const& knots, std::vector<double> const& points,
                                 int numCoordinates = 3, bool rational = false, bool bezier = false)
{
  return CurvePtr(NewCurve(degree, knots, points, numCoordinates, rational, bezier));
}

inline std::vector<double> KnotsOf(RQ::BSplineCurve const* curve)
{
  RQ::BSpline const& spline = curve->bsplineData;
  return std::vector<double>(spline.knots[0].Data(), spline.knots[0].Data() + spline.numKnots[0]);
}

inline RQ::Interval LimitsOf(RQ::BSplineCurve const* curve)
{
  RQ::Interval limits;
  curve->Inquire_Limits(limits);
  return limits;
}

inline RQ::Vector3D PointAt(RQ::Curve const* curve, double t)
{
  RQ::Vector3D point;
  curve->Evaluate(t, point);
  return point;
}

// The points of a curve at `count` + 1 parameters spread over [a, b].
inline std::vector<RQ::Vector3D> Samples(RQ::Curve const* curve, double a, double b, int count = 16)
{
  std::vector<RQ::Vector3D> points;
  for (int k = 0; k <= count; ++k)
    points.push_back(PointAt(curve, a + (b - a) * k / count));
  return points;
}

// Every sample of `curve` over [a, b] within 1e-12 of the expected ones.
inline void ExpectSamples(RQ::Curve const* curve, double a, double b, std::vector<RQ::Vector3D> const& expected,
                          char const* what)
{
  std::vector<RQ::Vector3D> const actual = Samples(curve, a, b, static_cast<int>(expected.size()) - 1);
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_LT(actual[k].Distance(expected[k]), 1e-12) << what << ", sample " << k;
}

// Counts the change and split events of its entity.
class EventRecorder : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EventRecorder)

public:
  static RQ::AttributeRegistrySingleton<EventRecorder, false> registry;
  // A recorder on the entity; it goes with the entity.
  static EventRecorder* Attach(RQ::Entity* entity)
  {
    return new (registry.Value()) EventRecorder(registry.Value(), entity);
  }

  EventRecorder(RQ::AttributeRegistry* r, RQ::Entity* entity) : UnsharedAttribute(r, entity) {}
  int changes = 0;
  int splits = 0;
  RQ::Entity* lastSplitPiece = nullptr;

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const*) override
  {
    ++changes;
    return RQ::Error::No_errors;
  }
  RQ::Error Handle_SplitEvent(RQ::SplitEvent const* event) override
  {
    ++splits;
    lastSplitPiece = event->Inquire_NewEntity();
    return RQ::Error::No_errors;
  }
};

} // namespace RQTest

#endif
