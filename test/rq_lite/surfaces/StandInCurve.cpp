// The stand-in curve of the projection tests.
#include "rq_lite/surfaces/StandInCurve.h"

namespace RQTest
{

// Ties the held B-spline curve's lifetime to the wrapper, which deletes it in its destructor, and
// puts the chosen deviation on the form it hands out.
RQ_DEFINE_CLASSID(StandInCurve, RQ::Curve)

Owned<StandInCurve> StandInCurve::Make(RQ::BSplineCurve* along, double formError)
{
  return Owned<StandInCurve>(new StandInCurve(along, formError));
}

StandInCurve::~StandInCurve()
{
  along_->Delete();
}

RQ::Error StandInCurve::Create_BSpline(RQ::Interval const* limits, double tolerance, RQ::BSplineCurve** result,
                                       bool* reparameterized, double* deviation) const
{
  RQ::Error const error = along_->Create_BSpline(limits, tolerance, result, reparameterized, deviation);
  // Written after a failed call too; reparameterized stays as the held curve's call left it.
  if (deviation)
    *deviation = formError_;
  return error;
}

} // namespace RQTest
