// IntersectionCurve: creation and the taking of the three representation curves, the
// queries answered by the model curve or by a parameter-space curve (with the wrap rule),
// the edits that keep the three on one interval, copying, the support scan, reference
// mapping and the record.
#include "rq/surfaces/IntersectionCurve.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

// Model-space questions go to the model curve and u, v questions to the parameter-space curve of
// the surface asked about. One parameter t serves all three curves, so they must cover the same
// interval: Take_Curves refuses curves that differ, and Relimit, Split and
// Apply_PeriodicPSpaceShift remap knots to keep them together. The edits change the curves in
// place, so a curve must be unbound when it is taken.
RQ_DEFINE_CLASSID(IntersectionCurve, SurfaceCurve)

namespace
{

// The query's error code is dropped. The interval starts as Invalid, so a query that fails without
// writing to it still gives a defined result.
Interval Limits_Of(Curve const* curve)
{
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return limits;
}

// The limits detail of the inconsistent-limits messages: the model curve, then the
// parameter-space curve, each interval in full precision.
void Log_Limits(char const* message, Curve const* model, BSplineCurve const* pspace)
{
  ErrorLogger::LogError(CharString(message));
  ErrorLogger::LogError(CharString::Sprintf(
      "       :  %s limits = %s\n       :  %s limits = %s\n", model->Inquire_Description(),
      Limits_Of(model).ToCharString(CharString::Format_FullPrecision, 0).ConstData(),
      pspace->Inquire_Description(),
      Limits_Of(pspace).ToCharString(CharString::Format_FullPrecision, 0).ConstData()));
}

// The model curve as the B-spline that relimiting and splitting work on; for any other
// curve null, with the message naming the operation.
BSplineCurve* Model_BSpline(Curve* model, char const* operation)
{
  BSplineCurve* const bspline = BSplineCurve::Downcast(model);
  if (!bspline)
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  IntersectionCurve::%s:  Unsupported cached Curve (%s)!\n",
                                              operation, model->Inquire_Description()));
  return bspline;
}

// The null test lets Split clean up part slots that were never filled.
void Delete_If(Entity* entity)
{
  if (entity)
    entity->Delete();
}

// A rigid motion with uniform scale: the images of the three axes at right angles, of
// lengths within Tolerance::DivideByZero_ of their mean, without reflection or
// perspective. The mean length goes to *scale.
bool Is_RigidUniformScale(TransformMatrix const& m, double* scale)
{
  // Elements 0-2, 4-6 and 8-10 are read as the images of the x, y and z axes. Elements 12 to 15
  // are not looked at, so a translation does not affect the answer.
  Vector3D const axes[3] = {Vector3D(m[0], m[1], m[2]), Vector3D(m[4], m[5], m[6]),
                            Vector3D(m[8], m[9], m[10])};
  // The factor is 180/pi. The angles are compared with 90 degrees, so the radian tolerance has to
  // be turned into degrees first.
  double const slack = 57.29577951308232 * Tolerance::AbsSameAngle_Radians;
  bool rigid = true;
  // The index wraps round to test the pairs 0-1, 1-2 and 2-0, and the loop stops at the first pair
  // that is not at right angles.
  for (int i = 0; i < 3 && rigid; ++i)
    rigid = std::fabs(axes[i].IncludedAngle(axes[(i + 1) % 3]) - 90.0) <= slack;
  double const mean = (axes[0].Magnitude() + axes[1].Magnitude() + axes[2].Magnitude()) / 3.0;
  for (int i = 0; i < 3 && rigid; ++i)
    rigid = std::fabs(axes[i].Magnitude() - mean) <= Tolerance::DivideByZero_;
  // The triple product is positive for a right-handed set of axes and negative for a mirrored one,
  // which the angle and length tests cannot tell apart.
  rigid = rigid && axes[2].DotProduct(axes[0].CrossProduct(axes[1])) > 0.0;
  rigid = rigid && m[3] == 0.0 && m[7] == 0.0 && m[11] == 0.0;
  *scale = mean;
  // The mean length is written to *scale even when the answer is false, so a caller must test the
  // result before using the scale.
  return rigid;
}

// The tolerance after a uniform scale: scaled and kept within [L, 1000 L], the bound the
// scale moves away from widened to keep a tolerance already beyond it.
double Scaled_Tolerance(double tolerance, double scale)
{
  // Growing by 3, a tolerance of 600 L becomes 1800 L and is cut to 1000 L, while one already at
  // 2000 L has its upper bound raised to 2000 L and stays there. Shrinking by 0.5, a tolerance of
  // 0.5 L has its lower bound lowered to 0.5 L and also stays, instead of being lifted to L.
  double const low = Tolerance::LargeSamePoint_;
  double const high = 1000.0 * low;
  double const lo = scale >= 1.0 ? low : std::fmin(low, tolerance);
  double const hi = scale >= 1.0 ? std::fmax(high, tolerance) : high;
  double const scaled = scale * tolerance;
  return lo > scaled ? lo : std::fmin(hi, scaled);
}

} // namespace

IntersectionCurve::IntersectionCurve()
  : surface1_(this), surface2_(this), pspaceCurve1_(this), pspaceCurve2_(this), modelCurve_(this)
{
}

IntersectionCurve::~IntersectionCurve()
{
  // The curves are released before the surfaces whose parameter space they lie in. Dropping a
  // reference can delete an entity that nothing else binds.
  modelCurve_ = nullptr;
  pspaceCurve2_ = nullptr;
  pspaceCurve1_ = nullptr;
  surface2_ = nullptr;
  surface1_ = nullptr;
}

// The taken flag is dropped here. A caller that has to know after an error whether its curves are
// still its own needs Create_Taking, as Split does.
Error IntersectionCurve::Create(Surface const* surface1, Surface const* surface2, BSplineCurve const* pspaceCurve1,
                                BSplineCurve const* pspaceCurve2, Curve const* modelCurve, double tolerance,
                                IntersectionCurve** result)
{
  bool taken = false;
  return Create_Taking(surface1, surface2, pspaceCurve1, pspaceCurve2, modelCurve, tolerance, result, &taken);
}

// On an error *result is null, and *taken tells who has the curves: false means they were refused
// and remain the caller's, true means they were bound to the failed curve and went with it.
Error IntersectionCurve::Create_Taking(Surface const* surface1, Surface const* surface2,
                                       BSplineCurve const* pspaceCurve1, BSplineCurve const* pspaceCurve2,
                                       Curve const* modelCurve, double tolerance, IntersectionCurve** result,
                                       bool* taken)
{
  IntersectionCurve* const curve = new IntersectionCurve; // entities leave through Delete
  *result = curve;
  // The curves are taken before the surfaces are referenced: deleting a failed curve then
  // drops no reference to a surface, which would delete a surface that nothing else binds.
  Error const error = curve->Take_Curves(pspaceCurve1, pspaceCurve2, modelCurve, tolerance, taken);
  if (error != Error::No_errors)
  {
    curve->Delete();
    *result = nullptr;
    return error;
  }
  curve->surface1_ = const_cast<Surface*>(surface1);
  curve->surface2_ = const_cast<Surface*>(surface2);
  return Error::No_errors;
}

// Replaces the three curves and the tolerance of an existing object and leaves its surface
// references alone.
Error IntersectionCurve::Fill_CachedCurves(BSplineCurve const* pspaceCurve1, BSplineCurve const* pspaceCurve2,
                                           Curve const* modelCurve, double tolerance)
{
  bool taken = false;
  return Take_Curves(pspaceCurve1, pspaceCurve2, modelCurve, tolerance, &taken);
}

// Every check comes before the first change, so refused input leaves the curves and tolerance
// already held as they were.
Error IntersectionCurve::Take_Curves(BSplineCurve const* p1, BSplineCurve const* p2, Curve const* c,
                                     double tolerance, bool* taken)
{
  *taken = false;
  if (!p1 || !p2 || !c)
    return Error::Invalid_entity;
  if (!p1->parameterSpace || !p2->parameterSpace)
  {
    ErrorLogger::LogError(CharString("INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  "
                                     "Cached BSplineCurve not a parameter space BSplineCurve!\n"));
    return Error::Pspace_bspline_not_2d;
  }
  Curve const* const candidates[3] = {p1, p2, c};
  for (Curve const* candidate : candidates)
  {
    // Relimit, Split and the knot remaps alter the held curves directly, so a curve that something
    // else already binds would change under its other holder.
    if (candidate->Inquire_Bound())
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached Curve (%s) is bound!\n",
          candidate->Inquire_Description()));
      return Error::Weakly_bound;
    }
  }
  Interval const limits = Limits_Of(c);
  for (BSplineCurve const* pspace : {p1, p2})
  {
    // The same t is passed to whichever curve answers a query. With a model curve on [0, 1] and a
    // parameter-space curve on [0, 2], t = 1 would be the end of one and the middle of the other.
    if (!(Limits_Of(pspace) == limits))
    {
      Log_Limits("INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurve:  Inconsistent limits between cached Curves\n",
                 c, pspace);
      return Error::Invalid_entity;
    }
  }
  // The old curves are let go only now that the new ones have passed every test.
  Flush_CachedCurves();
  pspaceCurve1_ = const_cast<BSplineCurve*>(p1);
  pspaceCurve2_ = const_cast<BSplineCurve*>(p2);
  modelCurve_ = const_cast<Curve*>(c);
  tolerance_ = tolerance;
  *taken = true;
  // A failure in this step is returned with *taken already true, since the curves are bound by
  // then. A model curve that is not a B-spline is accepted unchanged, but Relimit and Split will
  // later refuse it.
  if (BSplineCurve* const bspline = BSplineCurve::Downcast(modelCurve_.Get()))
    return bspline->Use_BezierBasis();
  return Error::No_errors;
}

// tolerance_ keeps its old value here, which is why Inquire_CachedCurve reports 0.0 whenever there
// is no model curve.
Error IntersectionCurve::Flush_CachedCurves()
{
  modelCurve_ = nullptr;
  pspaceCurve2_ = nullptr;
  pspaceCurve1_ = nullptr;
  return Error::No_errors;
}

char const* IntersectionCurve::Inquire_Description() const
{
  return "Intersection Curve";
}

IntersectionCurve* IntersectionCurve::Copy(bool share) const
{
  // The cast relies on Internal_Copy, which creates an IntersectionCurve.
  return static_cast<IntersectionCurve*>(Entity::Copy(share));
}

// --- Queries of the model curve ---------------------------------------------------------

Error IntersectionCurve::Inquire_CachedCurve(Curve const** curve, double* tolerance) const
{
  // Both outputs are optional. The evaluators and the limits query use the returned error as their
  // common test for a missing model curve.
  Curve const* const model = modelCurve_.Get();
  if (curve)
    *curve = model;
  if (tolerance)
    *tolerance = model ? tolerance_ : 0.0;
  return model ? Error::No_errors : Error::Invalid_entity;
}

Error IntersectionCurve::Inquire_Limits(Interval& limits) const
{
  Curve const* model = nullptr;
  Error const error = Inquire_CachedCurve(&model, nullptr);
  if (error != Error::No_errors)
  {
    limits = Interval::Invalid();
    return error;
  }
  return model->Inquire_Limits(limits);
}

bool IntersectionCurve::Inquire_Periodic(Interval* period) const
{
  // The output is set to Invalid first, so a caller that ignores the result does not read an old
  // period.
  if (period)
    *period = Interval::Invalid();
  Curve const* model = nullptr;
  if (Inquire_CachedCurve(&model, nullptr) != Error::No_errors || !model->Inquire_Periodic(nullptr))
    return false;
  // One period is the full parameter interval of the curve, taken from its limits; the model curve
  // is asked only whether it is periodic.
  if (period)
    Inquire_Limits(*period);
  return true;
}

void IntersectionCurve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const
{
  if (Curve const* const model = modelCurve_.Get())
    model->Inquire_Discontinuities(parameters, orders);
  else
    Curve::Inquire_Discontinuities(parameters, orders);
}

Error IntersectionCurve::Evaluate(double t, Vector3D& point) const
{
  // A NaN or infinite parameter is refused before anything is written, so the point keeps its old
  // value. A missing model curve, by contrast, sets the point to zero.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* model = nullptr;
  Error const error = Inquire_CachedCurve(&model, nullptr);
  if (error != Error::No_errors)
  {
    point = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  return model->Evaluate(t, point);
}

Error IntersectionCurve::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* model = nullptr;
  Error const error = Inquire_CachedCurve(&model, nullptr);
  if (error != Error::No_errors)
  {
    point = first = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  return model->Evaluate_Derivative(t, point, first);
}

Error IntersectionCurve::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* model = nullptr;
  Error const error = Inquire_CachedCurve(&model, nullptr);
  if (error != Error::No_errors)
  {
    point = first = second = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  return model->Evaluate_2ndDerivative(t, point, first, second);
}

// --- The surface side ---------------------------------------------------------------------

bool IntersectionCurve::Inquire_OnSurface(Surface const* surface) const
{
  // Surfaces are matched by pointer, so an equal but separate surface does not count. A null
  // argument matches an empty surface reference.
  return surface == surface1_.Get() || surface == surface2_.Get();
}

void IntersectionCurve::Inquire_Surfaces(EntityList<Surface>* surfaces) const
{
  surfaces->Clear();
  surfaces->Append(surface1_.Get());
  surfaces->Append(surface2_.Get());
}

BSplineCurve const* IntersectionCurve::Inquire_PSpaceBSplineCurve(Surface const* surface) const
{
  // The first reference is tested first, so if both hold the same surface, the first
  // parameter-space curve answers. Null means that the surface is not one of the two, or that its
  // curve is not set.
  if (surface == surface1_.Get())
    return pspaceCurve1_.Get();
  if (surface == surface2_.Get())
    return pspaceCurve2_.Get();
  return nullptr;
}

// Brings a t outside the curve's interval back inside and counts the whole turns removed. On [0,
// 2], t = 5 gives a wrapped value of 1 and a count of floor(5 / 2) = 2, and t = -0.5 gives 1.5 and
// a count of -1. The outputs are written only when the result is true.
bool IntersectionCurve::Wrap_Parameter(Surface const* surface, BSplineCurve const* pspace, double t,
                                       double* wrapped, double* count, Vector2D* shift) const
{
  Interval const interval = Limits_Of(pspace);
  // The test is written as a negation so that a NaN, for which both comparisons are false, is
  // reported as not wrapping.
  if (!(t < interval.Min() || t > interval.Max()))
    return false;
  double const width = interval.Max() - interval.Min();
  // The count divides by this width, so an interval with practically no length cannot wrap.
  if (!(width > Tolerance::Convergence))
    return false;
  // The wrap test evaluates at this curve's limits; beyond the B-spline's interval that
  // would come back here, so a curve whose limits leave it never wraps.
  Interval limits = Interval::Invalid();
  if (Inquire_Limits(limits) != Error::No_errors || limits.Min() < interval.Min() ||
      limits.Max() > interval.Max())
    return false;
  Vector2D difference(0.0, 0.0);
  if (!Inquire_WrappedPeriodic(surface, &difference))
    return false;
  double const inside = PeriodicGeometry::Compute_WrappedPeriodicParameter(interval, t);
  // The callers call themselves again with the wrapped value. Because it lies within the interval,
  // the first test then returns false and the recursion ends after one step.
  if (!(interval.Min() <= inside && inside <= interval.Max()))
    return false;
  *wrapped = inside;
  *count = std::floor((t - interval.Min()) / width);
  if (shift)
    *shift = difference;
  return true;
}

Error IntersectionCurve::Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const
{
  BSplineCurve const* const pspace = Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  double wrapped = t, count = 0.0;
  Vector2D shift(0.0, 0.0);
  if (Wrap_Parameter(surface, pspace, t, &wrapped, &count, &shift))
  {
    // The point is evaluated inside the interval, then moved by one surface period for each turn
    // removed. With a shift of (6, 0), a count of 2 and (1, 3) at the wrapped parameter, the
    // result is (13, 3).
    Error const error = Evaluate_SurfaceParameter(surface, wrapped, uv);
    shift *= count;
    uv += shift;
    return error;
  }
  Vector3D point;
  pspace->Evaluate(t, point);
  // A parameter-space curve carries u and v in its x and y coordinates; z is ignored.
  uv = Vector2D(point.X(), point.Y());
  return Error::No_errors;
}

Error IntersectionCurve::Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                                             Vector2D& duv) const
{
  BSplineCurve const* const pspace = Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  double wrapped = t, count = 0.0;
  Vector2D shift(0.0, 0.0);
  if (Wrap_Parameter(surface, pspace, t, &wrapped, &count, &shift))
  {
    // Only uv is shifted. The shift is constant along a turn, so the derivative at the wrapped
    // parameter is already the right one.
    Error const error = Evaluate_SurfaceParameterDerivative(surface, wrapped, uv, duv);
    shift *= count;
    uv += shift;
    return error;
  }
  Vector3D point, first;
  pspace->Evaluate_Derivative(t, point, first);
  uv = Vector2D(point.X(), point.Y());
  duv = Vector2D(first.X(), first.Y());
  return Error::No_errors;
}

Error IntersectionCurve::Evaluate_Normal(Surface const* surface, double t, Vector3D& point, Vector3D& tangent,
                                         Vector3D& normal) const
{
  BSplineCurve const* const pspace = Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // An empty surface reference names a parameter-space curve but no surface to evaluate.
  if (!surface)
    return Error::Invalid_entity;
  double wrapped = t, count = 0.0;
  // No shift is asked for: moving u, v by whole periods reaches the same point of the surface,
  // with the same tangent and normal.
  if (Wrap_Parameter(surface, pspace, t, &wrapped, &count, nullptr))
    return Evaluate_Normal(surface, wrapped, point, tangent, normal);
  Vector3D p, d;
  pspace->Evaluate_Derivative(t, p, d);
  Vector3D Su, Sv;
  surface->Evaluate_Normal(Vector2D(p.X(), p.Y()), point, Su, Sv, normal);
  // The tangent follows from the chain rule, combining Su and Sv with the u and v rates of the
  // curve, so it keeps the speed of the parameterization and is not a unit vector in general.
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(Vector2D(d.X(), d.Y()), Su, Sv, tangent);
  return Error::No_errors;
}

Error IntersectionCurve::Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const
{
  BSplineCurve const* const pspace = Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // The first two components of the curve's extent are its u and v ranges. They cover the curve on
  // its own interval, with no shift for wrapped turns.
  IntervalVector3D const& extent = *pspace->bsplineData.Inquire_ExtentBoxPtr();
  box = IntervalVector2D(extent[0], extent[1]);
  return Error::No_errors;
}

Error IntersectionCurve::Create_PSpaceCurve(Surface const* surface, Interval const* limits, double,
                                            PSpaceCurve** result, bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  if (reparameterized)
    *reparameterized = false;
  if (deviation)
    *deviation = 0.0;
  BSplineCurve const* const pspace = Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // A copy is made because the new curve may be relimited, while the held one has to stay on the
  // interval it shares with the other two.
  BSplineCurve* const copy = BSplineCurve::Downcast(EntityCopier::Copy(pspace, false, false));
  if (!copy)
    return Error::Insufficient_memory;
  Error relimited = Error::No_errors;
  // A failed relimit does not stop the creation. The error is returned at the end together with a
  // curve in *result, so a caller must look at both.
  if (limits && !(Limits_Of(copy) == *limits))
    relimited = copy->Relimit(*limits);
  Error const error = PSpaceCurve::Create(copy, surface, result);
  if (error != Error::No_errors)
  {
    // The copy was not taken over by a PSpaceCurve, so it has to be deleted here.
    copy->Delete();
    return error;
  }
  return relimited;
}

double IntersectionCurve::Inquire_Tolerance() const
{
  return tolerance_;
}

Error IntersectionCurve::Inquire_ActualTolerance(double* tolerance) const
{
  *tolerance = Inquire_Tolerance();
  return Error::No_errors;
}

Error IntersectionCurve::Assign_Tolerance(double tolerance)
{
  // The tolerance cannot be changed through this call; only the value already held is accepted. It
  // changes when curves are taken, on a scaling transform, on assignment and on reading.
  return tolerance == tolerance_ ? Error::No_errors : Error::Invalid_entity;
}

// --- Edits --------------------------------------------------------------------------------

Error IntersectionCurve::Internal_PSpaceTransform(EntityTransformer*, Surface const* surface,
                                                  TransformMatrix const& matrix)
{
  BSplineCurve* const pspace = const_cast<BSplineCurve*>(Inquire_PSpaceBSplineCurve(surface));
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // Only the u, v curve of the given surface moves. The model curve and the limits stay as they
  // are, and no change event is sent from here.
  return pspace->bsplineData.BSpline_Apply_Transform(matrix);
}

// Moves one surface's curve in u, v. If the curve wraps, all three intervals move by the same
// number of turns, so a given t still yields the same u, v. With period (6, 0), limits [0, 2] and
// shift (12, 0), k is 2 and the limits become [4, 6]: t = 5 used to wrap to 1 and add (12, 0), and
// now finds that value directly.
Error IntersectionCurve::Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift)
{
  BSplineCurve* const pspace = const_cast<BSplineCurve*>(Inquire_PSpaceBSplineCurve(surface));
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  Vector2D period(0.0, 0.0);
  bool const wraps = Inquire_WrappedPeriodic(surface, &period);

  Error result = pspace->bsplineData.BSpline_Apply_Transform(
      TransformMatrix::Translation(Vector3D(shift.U(), shift.V(), 0.0)));
  if (wraps)
  {
    // Dividing by the larger period component avoids the one that is zero when the curve closes in
    // only one direction.
    double const periods = std::fabs(period.U()) > std::fabs(period.V()) ? shift.U() / period.U()
                                                                        : shift.V() / period.V();
    // Rounds to the nearest whole turn, so a quotient of 1.9999 caused by rounding still counts as
    // 2.
    int const k = static_cast<int>(std::floor(periods + 0.5));
    Interval limits = Interval::Invalid();
    Inquire_Limits(limits);
    double const move = k * (limits.Max() - limits.Min());
    Interval const moved(limits.Min() + move, limits.Max() + move);
    // An error is noted and the remaining curves are still remapped, so that as many as possible
    // end up on the new interval. A later error replaces an earlier one.
    Error error = pspace->bsplineData.Remap_Knots(0, moved);
    if (error != Error::No_errors)
      result = error;
    for (BSplineCurve* other : {pspaceCurve1_.Get(), pspaceCurve2_.Get()})
    {
      if (other && other != pspace)
      {
        error = other->bsplineData.Remap_Knots(0, moved);
        if (error != Error::No_errors)
          result = error;
      }
    }
    Curve* const model = modelCurve_.Get();
    if (BSplineCurve* const bspline = BSplineCurve::Downcast(model))
    {
      error = bspline->bsplineData.Remap_Knots(0, moved);
      if (error != Error::No_errors)
        result = error;
    }
    else
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  IntersectionCurve::Apply_PeriodicPSpaceShift:  Unable to shift limits of %s\n",
          model ? model->Inquire_Description() : "(null)"));
      result = Error::Invalid_entity;
    }
  }
  // The event goes out even after an error, because the curve has probably been changed by then.
  // An error from the broadcast takes precedence over the one noted above.
  Error const broadcast = ChangeEvent(this, false).Broadcast();
  return broadcast != Error::No_errors ? broadcast : result;
}

Error IntersectionCurve::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  double scale = 1.0;
  // The test comes before any change, so a refused transform leaves both the tolerance and the
  // model curve untouched. A single tolerance value can only follow a scale that is equal in all
  // directions.
  if (!Is_RigidUniformScale(matrix, &scale))
  {
    ErrorLogger::LogError(
        CharString("IntersectionCurve::Internal_Transform:  Transform must be rigid with uniform scale!\n"));
    return Error::Invalid_transform;
  }
  // A tolerance of zero is left out, since an enlarging scale would otherwise raise it to the
  // lower bound.
  if (tolerance_ > 0.0 && std::fabs(scale - 1.0) > Tolerance::Convergence)
    tolerance_ = Scaled_Tolerance(tolerance_, scale);
  // The parameter-space curves are not transformed: they are given in the u, v of their surfaces,
  // not in model space.
  if (Curve* const model = modelCurve_.Get())
    return transformer->Internal_Transform(model, matrix);
  return Error::No_errors;
}

Error IntersectionCurve::Relimit(Interval const& limits)
{
  BSplineCurve* const p1 = pspaceCurve1_.Get();
  BSplineCurve* const p2 = pspaceCurve2_.Get();
  Curve* const model = modelCurve_.Get();
  if (!p1 || !p2 || !model)
    return Error::Invalid_entity;
  BSplineCurve* const bspline = Model_BSpline(model, "Relimit");
  if (!bspline)
    return Error::Not_implemented;
  Error error = bspline->Relimit(limits);
  if (error != Error::No_errors)
    return error;
  // The limits are read back from the model curve instead of reusing the request, so that the
  // interval it really ended on is the one the other two must match.
  Interval const modelLimits = Limits_Of(bspline);
  struct Part
  {
    BSplineCurve* curve;
    char const* message;
  };
  Part const parts[2] = {
    {p1, "INTERNAL ERROR:  IntersectionCurve::Relimit:  Cannot relimit first PSpaceBSplineCurve (%s)!\n"},
    {p2, "INTERNAL ERROR:  IntersectionCurve::Relimit:  Cannot relimit second PSpaceBSplineCurve (%s)!\n"}};
  for (Part const& part : parts)
  {
    error = part.curve->Relimit(limits);
    if (error != Error::No_errors)
    {
      ErrorLogger::LogError(CharString::Sprintf(part.message, part.curve->Inquire_Description()));
      return error;
    }
    // Remapping the knots moves the curve onto the model curve's interval without changing its
    // shape.
    if (!(Limits_Of(part.curve) == modelLimits))
      part.curve->bsplineData.Remap_Knots(0, modelLimits);
  }
  return ChangeEvent(this, false).Broadcast();
}

// This curve keeps one piece and *second receives the other, on the same two surfaces and with the
// same tolerance. *second stays null unless all three curves were split and the new curve was
// created.
Error IntersectionCurve::Split(double t, IntersectionCurve** second)
{
  *second = nullptr;
  BSplineCurve* const p1 = pspaceCurve1_.Get();
  BSplineCurve* const p2 = pspaceCurve2_.Get();
  Curve* const model = modelCurve_.Get();
  if (!p1 || !p2 || !model)
    return Error::Invalid_entity;
  BSplineCurve* const bspline = Model_BSpline(model, "Split");
  if (!bspline)
    return Error::Not_implemented;
  // The new parts: the model curve's, then each parameter-space curve's. A split that
  // fails may still have made its part; it goes with the others.
  BSplineCurve* parts[3] = {nullptr, nullptr, nullptr};
  // Each slot is reset after its part is deleted, so no pointer to a deleted part is left behind.
  auto const dropParts = [&parts]() {
    for (BSplineCurve*& part : parts)
    {
      Delete_If(part);
      part = nullptr;
    }
  };
  Error error = bspline->Split(t, &parts[0]);
  if (error != Error::No_errors)
  {
    dropParts();
    return error;
  }
  // The model curve decides both intervals. If splitting [0, 4] at 1 leaves it on [0, 1] and its
  // new part on [1, 4], the parameter-space pieces must lie on those same intervals.
  Interval const kept = Limits_Of(bspline);
  Interval const rest = Limits_Of(parts[0]);
  struct Piece
  {
    BSplineCurve* curve;
    char const* message;
  };
  Piece const pieces[2] = {
    {p1, "INTERNAL ERROR:  IntersectionCurve::Split:  Cannot split first PSpaceBSplineCurve (%s)!\n"},
    {p2, "INTERNAL ERROR:  IntersectionCurve::Split:  Cannot split second PSpaceBSplineCurve (%s)!\n"}};
  for (int i = 0; i < 2; ++i)
  {
    BSplineCurve*& part = parts[i + 1];
    error = pieces[i].curve->Split(t, &part);
    if (error != Error::No_errors)
    {
      ErrorLogger::LogError(CharString::Sprintf(pieces[i].message, pieces[i].curve->Inquire_Description()));
      dropParts();
      return error;
    }
    // Only the new part is compared, but both pieces are remapped, because they meet at the split
    // parameter and a difference there affects the two alike.
    if (!(Limits_Of(part) == rest))
    {
      part->bsplineData.Remap_Knots(0, rest);
      pieces[i].curve->bsplineData.Remap_Knots(0, kept);
    }
  }
  IntersectionCurve* curve = nullptr;
  bool taken = false;
  // The parts are fresh from the splits, so nothing binds them yet, as Take_Curves demands. The
  // taken flag decides below whether they are still here to be deleted.
  error = Create_Taking(surface1_.Get(), surface2_.Get(), parts[1], parts[2], parts[0], tolerance_, &curve, &taken);
  if (error != Error::No_errors)
  {
    // Curves that the failed curve had taken went with it.
    if (!taken)
      dropParts();
    return error;
  }
  *second = curve;
  // Listeners are told only once both halves are complete. *second remains set even if the
  // broadcast returns an error.
  return SplitEvent(this, curve).Broadcast();
}

// --- Copying, support, references and the record ----------------------------------------

IntersectionCurve& IntersectionCurve::operator=(IntersectionCurve const& other)
{
  Entity::operator=(other);
  if (&other == this)
    return *this;
  // Only the references are copied, so afterwards both objects refer to the same surfaces and the
  // same three curves, not to duplicates.
  surface1_ = other.surface1_.Get();
  surface2_ = other.surface2_.Get();
  pspaceCurve1_ = other.pspaceCurve1_.Get();
  pspaceCurve2_ = other.pspaceCurve2_.Get();
  modelCurve_ = other.modelCurve_.Get();
  tolerance_ = other.tolerance_;
  return *this;
}

// Gives a shallow copy that shares its curves with the source. Map_EntityReferences is where a
// mapper can redirect the references to other entities.
Entity* IntersectionCurve::Internal_Copy() const
{
  IntersectionCurve* const copy = new IntersectionCurve;
  *copy = *this;
  return copy;
}

// The surfaces are reported as parents, which other entities may use too, and the three curves as
// private support belonging to this curve. The first error ends the scan.
Error IntersectionCurve::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error error = scanner->Scan_Parent(surface1_.Get(), false, false);
  if (error == Error::No_errors)
    error = scanner->Scan_Parent(surface2_.Get(), false, false);
  if (error == Error::No_errors)
    error = scanner->Scan_PrivateSupportEntity(pspaceCurve1_.Get());
  if (error == Error::No_errors)
    error = scanner->Scan_PrivateSupportEntity(pspaceCurve2_.Get());
  if (error == Error::No_errors)
    error = scanner->Scan_PrivateSupportEntity(modelCurve_.Get());
  return error;
}

Error IntersectionCurve::Map_EntityReferences(UIDMapper const* mapper)
{
  // The mapper receives the address of each reference so that it can replace the entity in place.
  mapper->Map_MutualReference(&surface1_);
  mapper->Map_MutualReference(&surface2_);
  mapper->Map_MutualReference(&pspaceCurve1_);
  mapper->Map_MutualReference(&pspaceCurve2_);
  mapper->Map_MutualReference(&modelCurve_);
  return Error::No_errors;
}

Error IntersectionCurve::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  // The order of these references, followed by the tolerance, is the record layout. Read_Native
  // reads the fields in the same order, so a change here needs the same change there.
  Entity const* const references[5] = {surface1_.Get(), surface2_.Get(), pspaceCurve1_.Get(),
                                       pspaceCurve2_.Get(), modelCurve_.Get()};
  for (Entity const* reference : references)
    if (error == Error::No_errors)
      error = writer->WriteEntityUID(reference);
  if (error == Error::No_errors)
    error = writer->WriteReal64(tolerance_);
  return error;
}

Error IntersectionCurve::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  IntersectionCurve* const curve = new IntersectionCurve;
  // Reading starts with the first surface; the header written by Write_Native is not read here.
  // After the first error the remaining fields are skipped.
  Error error = reader->ReadEntityUID(&curve->surface1_);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&curve->surface2_);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&curve->pspaceCurve1_);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&curve->pspaceCurve2_);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&curve->modelCurve_);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&curve->tolerance_);
  if (error != Error::No_errors)
  {
    // The half-filled curve is discarded, and *result keeps the null set at the start.
    curve->Delete();
    return error;
  }
  *result = curve;
  return Error::No_errors;
}

} // namespace RQ
