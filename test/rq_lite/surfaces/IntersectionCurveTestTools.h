// Shared pieces of the intersection-curve tests. The main fixture is two planes meeting
// along the x axis, z = 0 (uv = (x, y)) and y = 0 (uv = (x, -z)); the curve is x = t for t
// in [0, 1], a cubic of two spans in space and in both parameter spaces. The planes are
// held by the fixture, since a surface that nothing else binds goes with the last curve
// that references it.
#ifndef TEST_RQ_LITE_SURFACES_INTERSECTIONCURVETESTTOOLS_H
#define TEST_RQ_LITE_SURFACES_INTERSECTIONCURVETESTTOOLS_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"

// In a namespace of their own: other test headers of the program have helpers of these
// names.
namespace RQTest::IntersectionCurves
{

inline std::vector<double> const kKnots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
// The Greville abscissae of kKnots: control points there make x(t) = t.
inline std::vector<double> const kAbscissae = {0.0, 1.0 / 6.0, 0.5, 5.0 / 6.0, 1.0};

// x = t along the x axis, in space.
inline RQ::BSplineCurve* NewModel(std::vector<double> const& knots = kKnots)
{
  std::vector<double> points;
  for (double x : kAbscissae)
    points.insert(points.end(), {x, 0.0, 0.0});
  return RQTest::NewCurve(3, knots, points, 3, false, false);
}

// u = t, v = 0 in a parameter space; `flagged` false leaves the parameter-space flag off.
inline RQ::BSplineCurve* NewPSpace(std::vector<double> const& knots = kKnots, bool flagged = true)
{
  std::vector<double> points;
  for (double x : kAbscissae)
    points.insert(points.end(), {x, 0.0});
  return RQTest::NewCurve(3, knots, points, 2, false, false, flagged);
}

// A straight parameter-space segment from a to b over the limits.
inline RQ::BSplineCurve* NewPSpaceSegment(RQ::Vector2D const& a, RQ::Vector2D const& b,
                                          RQ::Interval const& limits)
{
  return RQTest::NewCurve(1, {limits.Min(), limits.Min(), limits.Max(), limits.Max()},
                          {a.U(), a.V(), b.U(), b.V()}, 2, false, false, true);
}

inline RQ::Plane* NewPlane(RQ::Vector3D const& origin, RQ::Vector3D const& normal)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, RQ::Vector3D(1, 0, 0), &plane), RQ::Error::No_errors);
  return plane;
}

// Limits, exactly.
inline RQ::Interval Limits_Of(RQ::Curve const* curve)
{
  RQ::Interval limits = RQ::Interval::Invalid();
  curve->Inquire_Limits(limits);
  return limits;
}

inline void ExpectNear(RQ::Vector3D const& a, RQ::Vector3D const& b, double tolerance)
{
  EXPECT_LE(a.Distance(b), tolerance) << "(" << a.X() << ", " << a.Y() << ", " << a.Z() << ") vs ("
                                      << b.X() << ", " << b.Y() << ", " << b.Z() << ")";
}

class IntersectionCurveTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }

  // The curve on the two planes from the given representation curves (the curve takes
  // them); null with the error when Create refuses.
  Owned<RQ::IntersectionCurve> Make(RQ::BSplineCurve* p1, RQ::BSplineCurve* p2, RQ::Curve* model,
                                    double tolerance, RQ::Error expected = RQ::Error::No_errors,
                                    RQ::Surface* second = nullptr)
  {
    RQ::IntersectionCurve* curve = nullptr;
    EXPECT_EQ(RQ::IntersectionCurve::Create(plane1_, second ? second : plane2_, p1, p2, model, tolerance, &curve),
              expected);
    return Owned<RQ::IntersectionCurve>(curve);
  }
  Owned<RQ::IntersectionCurve> MakeLine(double tolerance = 1e-6)
  {
    return Make(NewPSpace(), NewPSpace(), NewModel(), tolerance);
  }

  RQ::Plane* const plane1_ = NewPlane(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1));
  RQ::Plane* const plane2_ = NewPlane(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 1, 0));
  RQ::BindingEntityReference<RQ::Surface> hold1_{plane1_};
  RQ::BindingEntityReference<RQ::Surface> hold2_{plane2_};
};

} // namespace RQTest::IntersectionCurves

#endif
