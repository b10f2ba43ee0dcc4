// Revolution: recognising an arbitrary surface as a surface of revolution. Its axis comes
// from two coaxial circles among its isoparameter curves, its profile from the
// isoparameter curve across them, and the verdict from sampled distances between the two
// surfaces.
#include "rq/surfaces/Revolution.h"

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/IsoparameterCurve.h"

namespace RQ
{

namespace
{

// The circle standing for the isoparameter curve of `held` at `value`, within the
// tolerance; `circle` stays empty when the curve is not one. The error of making the
// isoparameter curve.
Error Isoparameter_Circle(Surface const* surface, unsigned char held, double value, double tolerance,
                          BindingEntityReference<Circle>& circle)
{
  IsoparameterCurve* made = nullptr;
  Error const error = IsoparameterCurve::Create(surface, held, value, nullptr, &made);
  BindingEntityReference<IsoparameterCurve> iso(made);
  if (error != Error::No_errors)
    return error;
  Circle* found = nullptr;
  if (Circle::Create_From_Curve(iso.Get(), tolerance, &found, nullptr, nullptr) == Error::No_errors)
    circle = found;
  return Error::No_errors;
}

// Whether the isoparameter curves of `held` at a third and two thirds of its range are
// circles about one axis; then `point` and `axis` are that axis. The error of making an
// isoparameter curve.
Error Coaxial_Circles(Surface const* surface, unsigned char held, Interval const& range, double tolerance,
                      Vector3D& point, Vector3D& axis, bool& found)
{
  found = false;
  double const at[2] = {0.6666666666666667 * range.Min() + 0.3333333333333333 * range.Max(),
                        0.33333333333333337 * range.Min() + 0.6666666666666666 * range.Max()};
  BindingEntityReference<Circle> circles[2];
  for (int i = 0; i < 2; ++i)
  {
    Error const error = Isoparameter_Circle(surface, held, at[i], tolerance, circles[i]);
    if (error != Error::No_errors)
      return error;
    if (!circles[i].Get())
      return Error::No_errors;
  }
  double const sameAngle = Tolerance::AbsSameAngle_Radians;
  Vector3D const& N1 = circles[0]->Inquire_Frame().ZAxis();
  Vector3D const& N2 = circles[1]->Inquire_Frame().ZAxis();
  if (!N1.Normalized_Is_Parallel(N2, sameAngle))
    return Error::No_errors;
  Vector3D mean = N1;
  mean += N2;
  if (!mean.Normalize() || !mean.Normalized_Is_Parallel(N1, sameAngle) || !mean.Normalized_Is_Parallel(N2, sameAngle))
    return Error::No_errors;
  Vector3D middle = circles[0]->Inquire_Frame().Origin();
  middle += circles[1]->Inquire_Frame().Origin();
  middle *= 0.5;
  point = middle;
  axis = mean;
  found = true;
  return Error::No_errors;
}

} // namespace

Error Revolution::Surface_Compute_Axis(Surface const* surface, double tolerance, Vector3D& point, Vector3D& axis,
                                       bool* axisPerpToConstUCurves)
{
  point = Vector3D(0.0, 0.0, 0.0);
  axis = Vector3D(0.0, 0.0, 0.0);
  *axisPerpToConstUCurves = false;
  KeepAlive const hold(surface);
  IntervalVector2D limits = IntervalVector2D::Invalid();
  Error error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  bool found = false;
  error = Coaxial_Circles(surface, iU, limits[iU], tolerance, point, axis, found);
  if (error != Error::No_errors)
    return error;
  if (found)
    *axisPerpToConstUCurves = true;
  else
  {
    error = Coaxial_Circles(surface, iV, limits[iV], tolerance, point, axis, found);
    if (error != Error::No_errors)
      return error;
    if (!found)
      return Error::Too_complex;
  }
  ErrorLogger::LogDebug(CharString::Sprintf(
    "Revolution::Surface_Compute_Axis:  point = %s, axis = %s, axisPerpToConstUCurves = %s\n",
    point.ToCharString().ConstData(), axis.ToCharString().ConstData(), *axisPerpToConstUCurves ? "true" : "false"));
  return Error::No_errors;
}

Error Revolution::Create_From_Surface(Surface const* surface, double tolerance, Revolution** result,
                                      bool* approximate, double* deviation)
{
  if (tolerance == 0.0)
    tolerance = Tolerance::Infinity;
  *result = nullptr;
  *approximate = false;
  *deviation = 0.0;
  KeepAlive const hold(surface);
  IntervalVector2D limits = IntervalVector2D::Invalid();
  Error error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  Vector3D point, axis;
  bool perpToConstU = false;
  error = Surface_Compute_Axis(surface, tolerance, point, axis, &perpToConstU);
  if (error != Error::No_errors)
    return error;

  // The profile runs across the circles, at the start of their parameter.
  IsoparameterCurve* made = nullptr;
  error = perpToConstU ? IsoparameterCurve::Create(surface, iV, limits[iV].Min(), nullptr, &made)
                       : IsoparameterCurve::Create(surface, iU, limits[iU].Min(), nullptr, &made);
  BindingEntityReference<IsoparameterCurve> iso(made);
  if (error != Error::No_errors)
    return error;
  Curve* copy = nullptr;
  double accuracy = 0.0;
  error = iso->Create_Curve(0.0, &copy, &accuracy);
  BindingEntityReference<Curve> profile(copy);
  if (error != Error::No_errors)
    return error;
  Create(profile.Get(), point, axis, result);

  IntervalVector2D spanned = IntervalVector2D::Invalid();
  bool exceeded = false;
  IsectProjPoint farthest;
  error = (*result)->Compute_SurfaceMaximumDistance(surface, nullptr, tolerance, false, spanned, &exceeded, &farthest);
  // The samples that were measured count even when some were not.
  *deviation = farthest.distance > 0.0 ? farthest.distance : 0.0;
  if (error != Error::No_errors)
    return error;
  if (exceeded)
  {
    (*result)->Delete();
    *result = nullptr;
    return Error::Too_complex;
  }
  error = (*result)->RelimitV(spanned[iV]);
  if (error != Error::No_errors)
    return error;
  error = (*result)->Compute_SurfaceMaximumDistance(surface, &limits, tolerance, true, spanned, &exceeded, &farthest);
  if (error != Error::No_errors)
    return error;
  *approximate = exceeded;
  return Error::No_errors;
}

} // namespace RQ
