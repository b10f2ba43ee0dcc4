// The stand-in surface of the projection tests.
#include "rq_lite/surfaces/StandInSurface.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/Curve.h"

namespace RQTest
{

// Answers surface queries by asking the held B-spline surface first and then moving what comes
// back by offset_: the box, the evaluated point and the isoparameter curve. The B-spline form is
// left unmoved, with its flag and deviation replaced. The held surface's error code is what each
// of these calls returns.
RQ_DEFINE_CLASSID(StandInSurface, RQ::Surface)

Owned<StandInSurface> StandInSurface::Make(RQ::BSplineSurface* along, RQ::Vector3D const& offset, double formError)
{
  return Owned<StandInSurface>(new StandInSurface(along, offset, formError));
}

StandInSurface::~StandInSurface()
{
  along_->Delete();
}

RQ::Error StandInSurface::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  RQ::Error const error = along_->Inquire_ExtentBox(box);
  box.Apply_Transform(RQ::TransformMatrix::Translation(offset_));
  return error;
}

RQ::Error StandInSurface::Evaluate(RQ::Vector2D const& uv, RQ::Vector3D& S) const
{
  RQ::Error const error = along_->Evaluate(uv, S);
  // Both weights are 1, so this is a plain sum: a held point (1, 2, 3) with offset (0, 0, 2) gives
  // (1, 2, 5).
  S = RQ::Vector3D::Combine(S, 1.0, offset_, 1.0);
  return error;
}

RQ::Error StandInSurface::Evaluate_Partials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                            RQ::Vector3D& Sv) const
{
  RQ::Error const error = along_->Evaluate_Partials(uv, S, Su, Sv);
  // Su and Sv need no change, since a constant offset has zero derivatives.
  S = RQ::Vector3D::Combine(S, 1.0, offset_, 1.0);
  return error;
}

RQ::Error StandInSurface::Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                               RQ::Vector3D& Sv, RQ::Vector3D& Suu, RQ::Vector3D& Suv,
                                               RQ::Vector3D& Svv) const
{
  RQ::Error const error = along_->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv);
  S = RQ::Vector3D::Combine(S, 1.0, offset_, 1.0);
  return error;
}

RQ::Error StandInSurface::Create_BSpline(RQ::IntervalVector2D const* limits, double tolerance,
                                         RQ::BSplineSurface** result, bool* approximate, double* deviation) const
{
  RQ::Error const error = along_->Create_BSpline(limits, tolerance, result, approximate, deviation);
  // Both outputs are optional and are overwritten even after an error. With offset (0, 0, 2) and
  // formError_ 0.5 the caller reads 0.5, though the form lies 2 away.
  if (approximate)
    *approximate = false;
  if (deviation)
    *deviation = formError_;
  return error;
}

RQ::Error StandInSurface::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir,
                                                                RQ::Interval const* range, double tolerance,
                                                                RQ::Curve** result, double* deviation) const
{
  RQ::Error const error = along_->Internal_Create_CurveFromIsoparameter(value, dir, range, tolerance, result, deviation);
  // A translation keeps distances, so deviation still holds for the moved curve.
  if (error == RQ::Error::No_errors && *result)
    (*result)->Apply_Transform(RQ::TransformMatrix::Translation(offset_));
  return error;
}

} // namespace RQTest
