// IsoparameterTestSurface: the support surface of the isoparameter-curve tests, the
// saddle S(u, v) = (u, v, u v) over a box the test sets, whose answers the test steers:
//   - `periods[d]`, when set (not [1, 0]), makes the surface report itself periodic in
//     direction d with that period interval, whatever the box (so a surface can cover
//     part of a period);
//   - `breaks[d]` are interior discontinuities reported in direction d (order 1);
//   - `making` chooses what Internal_Create_CurveFromIsoparameter hands out: the exact
//     Line over the asked range, the Line over the whole running interval (to be cut
//     down), a failure with `failure`, a ForeignCurve (a curve of no library class)
//     over the asked range or over the whole running interval, or the exact Line bound
//     by the surface itself (`boundCurve`).
// Every curve making is counted in `curvesMade`, with the tolerance it was asked for;
// the deviation handed back is `deviation`; a `warning` set is logged by each making.
#ifndef TEST_RQ_LITE_SURFACES_ISOPARAMETERTESTSURFACE_H
#define TEST_RQ_LITE_SURFACES_ISOPARAMETERTESTSURFACE_H

#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"

namespace RQTest
{

// A straight curve point + t direction over its limits, of a class the library does not
// know: nothing can relimit it.
class ForeignCurve : public RQ::Curve
{
  RQ_DECLARE_CLASSID(ForeignCurve)

public:
  ForeignCurve(RQ::Vector3D const& point, RQ::Vector3D const& direction, RQ::Interval const& limits)
    : point_(point), direction_(direction), limits_(limits)
  {
  }
  char const* Inquire_Description() const override { return "Foreign Curve"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Evaluate(double t, RQ::Vector3D& point) const override;
  RQ::Error Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const override;
  RQ::Error Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                   RQ::Vector3D& second) const override;
  RQ::Error Compute_Length(RQ::Interval const* limits, double, double* length) const override;
  RQ::Error Inquire_Limits(RQ::Interval& limits) const override;
  RQ::Error Create_BSpline(RQ::Interval const*, double, RQ::BSplineCurve** result, bool*, double*) const override
  {
    *result = nullptr;
    return RQ::Error::Not_implemented;
  }

protected:
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  RQ::Entity* Internal_Copy() const override { return new ForeignCurve(point_, direction_, limits_); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  RQ::Vector3D point_, direction_;
  RQ::Interval limits_;
};

class IsoparameterTestSurface : public RQ::Surface
{
  RQ_DECLARE_CLASSID(IsoparameterTestSurface)

public:
  enum class Making
  {
    Line,
    WholeLine,
    Failing,
    Foreign,
    WholeForeign,
    BoundLine
  };

  // A new surface over the box (the caller's; it leaves through Delete).
  static IsoparameterTestSurface* Make(RQ::IntervalVector2D const& limits);

  char const* Inquire_Description() const override { return "Isoparameter Test Surface"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::Not_implemented;
  }
  bool Inquire_Periodic(unsigned char dir, RQ::Interval* period) const override;
  void Inquire_Discontinuities(unsigned char dir, RQ::Array<double>& parameters,
                               RQ::Array<int>* orders) const override;
  RQ::Error Evaluate(RQ::Vector2D const& uv, RQ::Vector3D& S) const override;
  RQ::Error Evaluate_Partials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                              RQ::Vector3D& Sv) const override;
  RQ::Error Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su, RQ::Vector3D& Sv,
                                 RQ::Vector3D& Suu, RQ::Vector3D& Suv, RQ::Vector3D& Svv) const override;
  RQ::Error Inquire_Limits(RQ::IntervalVector2D& limits) const override;
  RQ::Error Create_BSpline(RQ::IntervalVector2D const*, double, RQ::BSplineSurface** result, bool*,
                           double*) const override
  {
    *result = nullptr;
    return RQ::Error::Not_implemented;
  }
  RQ::Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, RQ::Interval const* range,
                                                  double tolerance, RQ::Curve** result,
                                                  double* deviation) const override;

  RQ::IntervalVector2D limits;
  RQ::Interval periods[2] = {RQ::Interval::Invalid(), RQ::Interval::Invalid()};
  std::vector<double> breaks[2];
  Making making = Making::Line;
  RQ::Error failure = RQ::Error::Too_complex;
  double deviation = 0.0;
  mutable int curvesMade = 0;
  char const* warning = nullptr;
  mutable double toleranceAsked = -1.0;
  mutable RQ::BindingEntityReference<RQ::Curve> boundCurve;

protected:
  explicit IsoparameterTestSurface(RQ::IntervalVector2D const& box) : limits(box) {}
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  RQ::Entity* Internal_Copy() const override { return new IsoparameterTestSurface(limits); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
};

} // namespace RQTest

#endif
