// The test surface curve of the surface-curve tests.
#include "rq_lite/curves/TestSurfaceCurve.h"

#include "rq/curves/Surface.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"

namespace RQTest
{

// Serves surface-curve queries from two independent sources: an owned line, shifted by a fixed
// lift, for points in space, and a straight uv segment for surface parameters. Nothing ties the
// two together, so a test can make them disagree. The stored shape also holds the errors, flags
// and tolerance to be reported. Queries that depend on the surface mostly compare it with the
// stored one first and return an error on a mismatch.
RQ_DEFINE_CLASSID(TestSurfaceCurve, RQ::SurfaceCurve)

TestSurfaceCurve::TestSurfaceCurve(Owned<RQ::Line> cached, SurfaceCurveShape const& shape)
  : cached_(std::move(cached)), shape_(shape), surface_(this), support_(this)
{
}

// Takes over the line, while surface and support are only referred to. A null surface or support
// leaves that reference as constructed.
Owned<TestSurfaceCurve> TestSurfaceCurve::Make(RQ::Surface* surface, Owned<RQ::Line> cached,
                                               RQ::Entity* support, SurfaceCurveShape const& shape)
{
  Owned<TestSurfaceCurve> curve(new TestSurfaceCurve(std::move(cached), shape));
  if (surface)
    curve->surface_ = surface;
  if (support)
    curve->support_ = support;
  return curve;
}

RQ::Entity* TestSurfaceCurve::Internal_Copy() const
{
  // The line is duplicated because each curve owns its own; surface and support are shared with
  // the original. The shape is copied in its current state, including uv shifts and an assigned
  // tolerance, but the transform log is not.
  RQ::Line* line = RQ::Line::Downcast(::EntityCopier::Copy(cached_.get(), false, false));
  TestSurfaceCurve* copy = new TestSurfaceCurve(Owned<RQ::Line>(line), shape_);
  copy->surface_ = surface_.Get();
  copy->support_ = support_.Get();
  return copy;
}

RQ::Error TestSurfaceCurve::Evaluate(double t, RQ::Vector3D& point) const
{
  RQ::Error const error = cached_->Evaluate(t, point);
  // The lift is constant, so it moves the point and leaves the derivatives alone, here and in the
  // higher-order evaluators.
  point += shape_.lift;
  return error;
}

RQ::Error TestSurfaceCurve::Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const
{
  RQ::Error const error = cached_->Evaluate_Derivative(t, point, first);
  point += shape_.lift;
  return error;
}

RQ::Error TestSurfaceCurve::Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                                   RQ::Vector3D& second) const
{
  RQ::Error const error = cached_->Evaluate_2ndDerivative(t, point, first, second);
  point += shape_.lift;
  return error;
}

RQ::Error TestSurfaceCurve::Inquire_Limits(RQ::Interval& limits) const
{
  limits = shape_.limits;
  return RQ::Error::No_errors;
}

// Periodicity is a flag in the shape and is not derived from the line. A caller that passes a
// period gets an invalid interval when the flag is off.
bool TestSurfaceCurve::Inquire_Periodic(RQ::Interval* period) const
{
  if (period)
    *period = shape_.periodic ? shape_.limits : RQ::Interval::Invalid();
  return shape_.periodic;
}

bool TestSurfaceCurve::Inquire_OnSurface(RQ::Surface const* surface) const
{
  // Compares identity, not geometry. The null test stops a null argument from matching an empty
  // reference.
  return surface && surface == surface_.Get();
}

void TestSurfaceCurve::Inquire_Surfaces(RQ::EntityList<RQ::Surface>* surfaces) const
{
  surfaces->Clear();
  if (surface_.Get())
    surfaces->Append(surface_.Get());
}

RQ::Error TestSurfaceCurve::Evaluate_Normal(RQ::Surface const* surface, double t, RQ::Vector3D& point,
                                            RQ::Vector3D& derivative, RQ::Vector3D& normal) const
{
  if (!Inquire_OnSurface(surface))
    return RQ::Error::Surfacecurve_not_onsurf;
  // The normal is fixed along z, whatever the surface's real shape.
  normal = RQ::Vector3D(0.0, 0.0, 1.0);
  return Evaluate_Derivative(t, point, derivative);
}

RQ::Error TestSurfaceCurve::Evaluate_SurfaceParameter(RQ::Surface const* surface, double t,
                                                      RQ::Vector2D& uv) const
{
  RQ::Vector2D duv;
  // Shares the derivative path, so the surface check and the preset uv error apply here too.
  return Evaluate_SurfaceParameterDerivative(surface, t, uv, duv);
}

RQ::Error TestSurfaceCurve::Evaluate_SurfaceParameterDerivative(RQ::Surface const* surface, double t,
                                                                RQ::Vector2D& uv, RQ::Vector2D& duv) const
{
  if (!Inquire_OnSurface(surface))
    return RQ::Error::Surfacecurve_not_onsurf;
  // Checked after the surface, so a wrong surface is reported first. Either error leaves uv and
  // duv untouched.
  if (shape_.uvError != RQ::Error::No_errors)
    return shape_.uvError;
  // Linear in t: limits [0, 4], uvStart (0, 0) and uvEnd (1, 2) give uv = (0.75, 1.5) at t = 3 and
  // duv = (0.25, 0.5) throughout. The limits must have nonzero width.
  double const f = shape_.limits.RelativeParameter(t);
  double const width = shape_.limits.Width();
  for (int i = 0; i < 2; ++i)
  {
    uv[i] = (1.0 - f) * shape_.uvStart[i] + f * shape_.uvEnd[i];
    duv[i] = (shape_.uvEnd[i] - shape_.uvStart[i]) / width;
  }
  return RQ::Error::No_errors;
}

RQ::Error TestSurfaceCurve::Inquire_PSpaceExtentBox(RQ::Surface const* surface, RQ::IntervalVector2D& box) const
{
  if (!Inquire_OnSurface(surface))
    return RQ::Error::Surfacecurve_not_onsurf;
  // Two corners are enough because the uv path is straight: (3, 1) and (1, 2) give u in [1, 3] and
  // v in [1, 2].
  box = RQ::IntervalVector2D(shape_.uvStart);
  box.Unite(shape_.uvEnd);
  return RQ::Error::No_errors;
}

RQ::Error TestSurfaceCurve::Create_PSpaceCurve(RQ::Surface const*, RQ::Interval const*, double,
                                               RQ::PSpaceCurve** result, bool* flag, double* accuracy) const
{
  *result = nullptr;
  *flag = false;
  *accuracy = 0.0;
  // Refuses for each surface and range, with the outputs already cleared; all three pointers must
  // be non-null.
  return RQ::Error::Invalid_entity;
}

RQ::Error TestSurfaceCurve::Inquire_ActualTolerance(double* tolerance) const
{
  *tolerance = shape_.tau;
  return RQ::Error::No_errors;
}

RQ::Error TestSurfaceCurve::Apply_PeriodicPSpaceShift(RQ::Surface const* surface, RQ::Vector2D const& shift)
{
  if (!Inquire_OnSurface(surface))
    return RQ::Error::Surfacecurve_not_onsurf;
  // Moving both ends by the same shift keeps duv unchanged. The points in space do not move.
  shape_.uvStart += shift;
  shape_.uvEnd += shift;
  return RQ::Error::No_errors;
}

RQ::Error TestSurfaceCurve::Assign_Tolerance(double tolerance)
{
  // Later seen through both Inquire_ActualTolerance and Inquire_CachedCurve.
  shape_.tau = tolerance;
  return RQ::Error::No_errors;
}

RQ::BSplineCurve const* TestSurfaceCurve::Inquire_PSpaceBSplineCurve(RQ::Surface const* surface) const
{
  // Null is returned unless the surface matches, the shape marks the support as a parameter-space
  // curve and a support is present.
  if (!Inquire_OnSurface(surface) || !shape_.supportIsPSpace || !support_.Get())
    return nullptr;
  return Token(support_.Get());
}

RQ::Error TestSurfaceCurve::Inquire_CachedCurve(RQ::Curve const** curve, double* tolerance) const
{
  *curve = nullptr;
  *tolerance = shape_.tau;
  // On this error the curve stays null but the tolerance is already set. On success the caller
  // gets the line still owned by this object, without the lift, so it differs from Evaluate by
  // exactly that vector.
  if (shape_.cacheError != RQ::Error::No_errors)
    return shape_.cacheError;
  *curve = cached_.get();
  return RQ::Error::No_errors;
}

RQ::Error TestSurfaceCurve::Internal_PSpaceTransform(RQ::EntityTransformer*, RQ::Surface const* surface,
                                                     RQ::TransformMatrix const& matrix)
{
  // Logs the call for tests to inspect and returns the preset result; the uv ends are not
  // transformed.
  pspaceTransforms.push_back({surface, matrix});
  return shape_.pspaceTransformResult;
}

} // namespace RQTest
