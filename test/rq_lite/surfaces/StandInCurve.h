// StandInCurve: a curve of no B-spline class that runs along a B-spline curve it holds,
// for the tests of the paths taken by curves that are not B-spline curves. Its B-spline
// form (Create_BSpline) is a copy of that B-spline curve reported with a chosen
// approximation error, so that the tree wrappers take the cached-form path.
#ifndef TEST_RQ_LITE_SURFACES_STANDINCURVE_H
#define TEST_RQ_LITE_SURFACES_STANDINCURVE_H

#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Curve.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

class StandInCurve : public RQ::Curve
{
  RQ_DECLARE_CLASSID(StandInCurve)

public:
  // Takes over the B-spline curve.
  static Owned<StandInCurve> Make(RQ::BSplineCurve* along, double formError);

  char const* Inquire_Description() const override { return "Stand-in Curve"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return along_->Inquire_ExtentBox(box); }
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Evaluate(double t, RQ::Vector3D& point) const override { return along_->Evaluate(t, point); }
  RQ::Error Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const override
  {
    return along_->Evaluate_Derivative(t, point, first);
  }
  RQ::Error Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                   RQ::Vector3D& second) const override
  {
    return along_->Evaluate_2ndDerivative(t, point, first, second);
  }
  RQ::Error Compute_Length(RQ::Interval const* limits, double tolerance, double* length) const override
  {
    return along_->Compute_Length(limits, tolerance, length);
  }
  RQ::Error Inquire_Limits(RQ::Interval& limits) const override { return along_->Inquire_Limits(limits); }
  RQ::Error Create_BSpline(RQ::Interval const* limits, double tolerance, RQ::BSplineCurve** result,
                           bool* reparameterized, double* deviation) const override;

protected:
  StandInCurve(RQ::BSplineCurve* along, double formError) : along_(along), formError_(formError) {}
  ~StandInCurve() override;
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return nullptr; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  RQ::BSplineCurve* along_;
  double formError_;
};

} // namespace RQTest

#endif
