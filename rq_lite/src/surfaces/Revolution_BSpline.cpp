// Revolution: the exact rational B-spline form built row by row from circles, the maps
// between the surface's parameters and the form's, the parameter-space curves carried over
// to the form, and the closest point through the form.
#include "rq/surfaces/Revolution.h"

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/BSplineApproximatedRevolutionPSpaceCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/SweptSurfaceForms.h"

namespace RQ
{

// Turns the surface into a rational B-spline net, with the profile along the first direction and
// the circles along the second. Create_BSpline gets the profile in Bezier form, and
// BezierProfile_Create_BSpline stacks one row for each profile control point. Evaluate_Section
// moves that point's weight in and out of a plain circle made by Evaluate_Section_Raw. Because a
// circle's B-spline parameter is not its angle, two maps convert parameters each way. The curve
// mapping and the closest-point search work on the form and depend on these maps.
Error Revolution::Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                                 bool* approximate, double* deviation) const
{
  *result = nullptr;
  // The form's v is the circles' B-spline parameter, never the angle.
  *approximate = true;
  *deviation = 0.0;
  Error const invalid = Check_Integrity(0, nullptr);
  if (invalid != Error::No_errors)
    return invalid;
  Curve const* const profile = profile_.Get();
  bool reparameterized = false;
  double reached = 0.0;
  if (limits)
  {
    BSplineCurve* curve = nullptr;
    Error const made = profile->Create_BSpline(&(*limits)[iU], tolerance, &curve, &reparameterized, &reached);
    // The curve, not the error, decides whether to go on. If a curve comes with an error, it is
    // still turned, and that error is returned at the end unless the turning itself fails.
    if (!curve)
      return made;
    // BezierProfile_Create_BSpline refuses a curve that is not in Bezier form. This curve belongs
    // to this branch, so each way out from here deletes it.
    Error const bezier = curve->Use_BezierBasis();
    if (bezier != Error::No_errors)
    {
      curve->Delete();
      return bezier;
    }
    if (reached > 0.0)
      *deviation += reached;
    Error const turned = BezierProfile_Create_BSpline(curve, &(*limits)[iV], result);
    curve->Delete();
    return turned != Error::No_errors ? turned : made;
  }
  BSplineCurve const* cached = nullptr;
  // The cached curve is only borrowed, so unlike the one above it is not deleted here.
  Error const error = BSplineCurveCacher::Inquire_CachedBSpline(profile, 0.0, true, &cached, &reparameterized,
                                                                &reached);
  if (error != Error::No_errors)
    return error;
  if (reached > 0.0)
    *deviation += reached;
  // Null angles make Evaluate_Section sweep the whole of intervalV_.
  return BezierProfile_Create_BSpline(cached, nullptr, result);
}

Error Revolution::BezierProfile_Create_BSpline(BSplineCurve const* profile, Interval const* angles,
                                               BSplineSurface** result) const
{
  *result = nullptr;
  BSpline const& along = profile->bsplineData;
  if (!along.bezierForm)
  {
    ErrorLogger::LogError(
        CharString("INTERNAL ERROR:  Revolution::BezierProfile_Create_BSpline:  B-Spline curve not supported!\n"));
    return Error::Invalid_entity;
  }
  BSplineCurve* row = nullptr;
  // The first row is made before the surface because its knots, degree, coordinate count and
  // rational flag size the net. Later rows are made over the same angles, so one set of v knots
  // serves them all.
  Error error = Evaluate_Section(profile, 0, angles, &row);
  if (error != Error::No_errors)
  {
    if (row)
      row->Delete();
    return error;
  }
  BSpline const& around = row->bsplineData;
  BSplineSurface* surface = nullptr;
  error = BSplineSurface::Create_Bezier(&surface, along.numKnots[0], around.numKnots[0], along.degree[0],
                                        around.degree[0], around.numCoordinates, around.rational);
  if (error != Error::No_errors)
  {
    row->Delete();
    return error;
  }
  BSpline& net = surface->bsplineData;
  for (int k = 0; k < along.numKnots[0]; ++k)
    net.Assign_Knot(k, 0, along.knots[0][k]);
  for (int k = 0; k < around.numKnots[0]; ++k)
    net.Assign_Knot(k, 1, around.knots[0][k]);
  surface->Assign_ControlPointString(row, 0, 0);
  row->Delete();
  for (int i = 1; i < along.numControlPoints[0]; ++i)
  {
    row = nullptr;
    error = Evaluate_Section(profile, i, angles, &row);
    if (error != Error::No_errors)
    {
      if (row)
        row->Delete();
      // *result is set only after the last row, so a failure midway deletes the partial surface
      // and leaves the caller with null.
      surface->Delete();
      return error;
    }
    surface->Assign_ControlPointString(row, i, 0);
    row->Delete();
  }
  *result = surface;
  return Error::No_errors;
}

Error Revolution::Evaluate_Section(BSplineCurve const* profile, int index, Interval const* angles,
                                   BSplineCurve** result) const
{
  *result = nullptr;
  BSpline const& from = profile->bsplineData;
  double stored[4] = {0.0, 0.0, 0.0, 0.0};
  from.Inquire_ControlPoint(index, 0, stored);
  // In a rational curve the last stored coordinate is the weight: with numCoordinates 4, stored[0]
  // to stored[2] are the position and stored[3] is w. Coordinates that a flat profile lacks become
  // 0.
  int const coordinates = from.rational ? from.numCoordinates - 1 : from.numCoordinates;
  double const w = from.rational ? stored[from.numCoordinates - 1] : 1.0;
  Vector3D P(coordinates > 0 ? stored[0] : 0.0, coordinates > 1 ? stored[1] : 0.0,
             coordinates > 2 ? stored[2] : 0.0);
  bool const weighted = w > Tolerance::MinRationalWeight;
  // A control point of weight 0 is a direction: the circle is that of the point it
  // reaches from the axis point.
  if (weighted)
    P /= w;
  else
    P += point_;
  Error const error = Evaluate_Section_Raw(point_, axis_, P, angles ? *angles : intervalV_, result);
  // With weight 1, which includes any non-rational profile, the circle's own control points are
  // already the row.
  if (error != Error::No_errors || w == 1.0)
    return error;
  BSpline& row = (*result)->bsplineData;
  for (int j = 0; j < row.numControlPoints[0]; ++j)
  {
    double point[4] = {0.0, 0.0, 0.0, 1.0};
    row.Inquire_ControlPoint(j, 0, point);
    if (weighted)
    {
      // Scaling all four values keeps the position and multiplies the weights. With w = 2, the
      // circle point (1.5, 0, 0, 0.5) becomes (3, 0, 0, 1), still at x = 3.
      for (double& value : point)
        value *= w;
    }
    else
    {
      // Takes the axis point back out, so only the turned direction is left. With point_ = (1, 0,
      // 0) and direction (2, 0, 0), the circle starts at (3, 0, 0, 1), and the row stores (2, 0,
      // 0) with weight w.
      for (int k = 0; k < 3; ++k)
        point[k] -= point_[k] * point[3];
      point[3] = w;
    }
    row.Assign_ControlPoint(j, 0, point);
  }
  return Error::No_errors;
}

Error Revolution::Evaluate_Section_Raw(Vector3D const& point, Vector3D const& axis, Vector3D const& P,
                                       Interval const& angles, BSplineCurve** result)
{
  *result = nullptr;
  Vector3D foot;
  double along = 0.0;
  double radius = Vector3D::ProjectPoint(point, axis, P, &foot, &along);
  Vector3D start = P;
  start -= foot;
  // A point on the axis gives no start direction, so any perpendicular serves. The zero-radius
  // circle still yields a full row, collapsed onto the foot, which keeps the net rectangular.
  if (radius <= Tolerance::DivideByZero_)
  {
    start = axis.Perpendicular();
    radius = 0.0;
  }
  Circle* circle = nullptr;
  Error error = Circle::Create(foot, axis, start, radius, &circle);
  if (error != Error::No_errors)
    return error;
  error = circle->Relimit(angles);
  if (error == Error::No_errors)
  {
    bool reparameterized = false;
    double deviation = 0.0;
    error = circle->Create_BSpline(nullptr, 0.0, result, &reparameterized, &deviation);
  }
  // The circle is only scaffolding for the row and is deleted whether or not the relimit or the
  // conversion succeeded.
  circle->Delete();
  return error;
}

Vector2D Revolution::Parameter_Compute_BSplineSurfaceParameter(Vector2D const& uv) const
{
  // The rows are circles, so v follows the ellipse's angle-to-parameter map. It is taken relative
  // to intervalV_, the range Create_BSpline sweeps when it gets no limits.
  double const v = Ellipse::Parameter_Compute_BSplineCurveParameter(intervalV_, uv.V());
  double const u = SweptSurfaceForms::Map_ProfileParameter(profile_.Get(), uv.U(), true,
                                                           "Revolution::Parameter_Compute_BSplineSurfaceParameter");
  return Vector2D(u, v);
}

Vector2D Revolution::BSplineSurfaceParameter_Compute_Parameter(Vector2D const& st) const
{
  // The inverse of the map above: the same intervalV_ for v, and the profile map run the other way
  // by its false flag. Change the two together, or a round trip no longer returns to its start.
  double const v = Ellipse::BSplineCurveParameter_Compute_Parameter(intervalV_, st.V());
  double const u = SweptSurfaceForms::Map_ProfileParameter(profile_.Get(), st.U(), false,
                                                           "Revolution::BSplineSurfaceParameter_Compute_Parameter");
  return Vector2D(u, v);
}

Error Revolution::Map_PSpaceCurve_To_BSplineSurface(BSplineSurface const* bspline, PSpaceCurve const* curve,
                                                    double tolerance, PSpaceCurve** result) const
{
  *result = nullptr;
  // Null here means that the curve has no parameter-space curve on this surface, so there is
  // nothing to carry over.
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(this);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // The v map is not linear, so the curve's image is approximated within the tolerance instead of
  // moving its control points.
  BSplineApproximatedRevolutionPSpaceCurve const function(this, pspace);
  return SweptSurfaceForms::Map_PSpaceCurve(function, pspace, bspline, curve, tolerance, result);
}

Error Revolution::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range, bool* stop,
                                               IsectProjPoint* result) const
{
  // The search yields parameters of the form; this converts them back to the surface's own u and
  // v.
  auto const toSurface = [this](Vector2D const& st) { return BSplineSurfaceParameter_Compute_Parameter(st); };
  return SweptSurfaceForms::Compute_CoordMinimumDistance(this, toSurface, "Revolution", point, range, stop,
                                                         result);
}

} // namespace RQ
