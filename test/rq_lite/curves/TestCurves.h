// Geometry classes for the curve-layer tests.
//
// TestArcCurve is an analytic curve with closed forms for everything the curve defaults
// call: a circle of radius R about the z axis, P = (R cos f, R sin f, lift sin(f / 2)),
// whose angle f(t) = max(t, stall) + skew (t - lo)(hi - t) / (hi - lo) runs over the
// limits [lo, hi]. With lift 0 and skew 0 its length is R times the change of f and its
// nearest point is found by angle; otherwise lengths are integrated numerically. The lift
// turns the end tangents apart by 2 atan(lift / 2R) (radians), the skew makes the end
// speeds differ by the factor (1 + skew) / (1 - skew), and a stall holds the curve still
// at its start until t = stall. It records the limits that Extend was asked for; its extent
// box may be given.
//
// TestOddGeometry is a geometry of no known kind, for the unsupported-pairing paths.
// TestSheet stands for a surface: the plane piece (u, v, 0) over [0, 10] x [0, 1], of
// parameter dimension 2; it answers minimum distances to points and (by sampling the
// curve at 101 parameters) to curves.
// Owned<T> (OwnedEntity.h) deletes an entity through Entity::Delete when it goes out of scope.
#ifndef TEST_RQ_LITE_CURVES_TESTCURVES_H
#define TEST_RQ_LITE_CURVES_TESTCURVES_H

#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

struct ArcShape
{
  double radius = 1.0;
  RQ::Interval limits = RQ::Interval(0.0, 6.283185307179586);
  double lift = 0.0;
  double skew = 0.0;
  double stall = -1e300;
  // When set, the extent box reported in place of the circle's.
  bool boxGiven = false;
  RQ::IntervalVector3D box;
};

class TestArcCurve : public RQ::Curve
{
  RQ_DECLARE_CLASSID(TestArcCurve)

public:
  static Owned<TestArcCurve> Make(ArcShape const& shape);

  char const* Inquire_Description() const override { return "Test Arc Curve"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }

  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* window,
                                         bool* stop, RQ::IsectProjPoint* result) const override;
  RQ::Error Evaluate(double t, RQ::Vector3D& point) const override;
  RQ::Error Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const override;
  RQ::Error Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                   RQ::Vector3D& second) const override;
  RQ::Error Compute_Length(RQ::Interval const* limits, double tolerance, double* length) const override;
  RQ::Error Inquire_Limits(RQ::Interval& limits) const override;
  RQ::Error Create_BSpline(RQ::Interval const*, double, RQ::BSplineCurve**, bool*,
                           double*) const override
  {
    return RQ::Error::Not_implemented;
  }
  using RQ::Curve::Extend;
  RQ::Error Extend(RQ::Interval const& limits, bool extrapolate, bool* clamped) override;

  // The limits Extend was asked for, in order.
  std::vector<RQ::Interval> extendRequests;

protected:
  explicit TestArcCurve(ArcShape const& shape) : shape_(shape) {}
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return new TestArcCurve(shape_); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  ArcShape shape_;
  // The angle and its first two derivatives at t.
  void Angle(double t, double& f, double& df, double& ddf) const;
};

class TestOddGeometry : public RQ::Geometry
{
  RQ_DECLARE_CLASSID(TestOddGeometry)

public:
  static Owned<TestOddGeometry> Make() { return Owned<TestOddGeometry>(new TestOddGeometry); }

  char const* Inquire_Description() const override { return "Test Odd Geometry"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D&) const override { return RQ::Error::No_errors; }
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::No_errors;
  }

protected:
  TestOddGeometry() = default;
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return new TestOddGeometry; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
};

class TestSheet : public RQ::Geometry
{
  RQ_DECLARE_CLASSID(TestSheet)

public:
  static Owned<TestSheet> Make() { return Owned<TestSheet>(new TestSheet); }

  char const* Inquire_Description() const override { return "Test Sheet"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  int Inquire_ParameterDimension() const override { return 2; }
  RQ::Error Inquire_ParameterBox(RQ::IntervalVector2D& box) const override;
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* window,
                                         bool* stop, RQ::IsectProjPoint* result) const override;

protected:
  TestSheet() = default;
  RQ::Error Internal_Compute_MinimumDistance(RQ::Geometry const* other, RQ::Interval const* window,
                                             bool* stop, RQ::IsectProjPoint* result) const override;
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return new TestSheet; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
};

} // namespace RQTest

#endif
