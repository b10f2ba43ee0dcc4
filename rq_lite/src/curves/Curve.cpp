// Curve: the defaults of the curve interface: shape queries, curvature, coordinate limits,
// parameter from arc length, extension, the B-spline copy and the distance and
// intersection defaults on the cached Bezier forms.
#include "rq/curves/Curve.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/CurveRangeFilter.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Instance.h"

namespace RQ
{

// Supplies working answers for a curve that knows little more than its limits, its evaluation and
// its B-spline conversion. Shape queries sample the ends and the middle; length-based operations
// work through repeated arc-length measurements. Distance and intersection queries go through two
// installed function tables, one of the B-spline layer and one of the surface layer, and report a
// missing table instead of calling through it. Those run on the cached form fetch that form first,
// search it, and only then map the records back, since the records found refer to the form and not
// to this curve. Later steps such as range filtering rely on that mapping having been done.
RQ_DEFINE_CLASSID(Curve, Geometry)

namespace
{

// Within the same-point tolerance of each other.
bool SamePoint(Vector3D const& a, Vector3D const& b)
{
  // The comparison is against a distance in space, so parameters never enter it; the shape queries
  // below all judge coincidence this way.
  return a.Is_Equal(b, Tolerance::SamePoint_);
}

// Three samples that are enough to tell an open curve, a closed one and one collapsed to a point
// apart.
struct Ends
{
  Interval limits;
  Vector3D start, middle, end;
};

Ends Evaluate_Ends(Curve const& curve)
{
  Ends ends;
  ends.limits = Interval::Invalid();
  curve.Inquire_Limits(ends.limits);
  // The points are set before evaluation so that each holds a defined value even if an evaluation
  // writes nothing.
  ends.start = ends.middle = ends.end = Vector3D(0.0, 0.0, 0.0);
  curve.Evaluate(ends.limits.Min(), ends.start);
  curve.Evaluate(ends.limits.Midpoint(), ends.middle);
  curve.Evaluate(ends.limits.Max(), ends.end);
  return ends;
}

} // namespace

namespace
{

// The instances' conversion of a curve for a placement that is not a similarity: 0 with
// no copy for an entity that is not a curve. On a failure no copy is handed on: one made
// before its copy event failed is deleted here, as the instance leaves the entry alone.
Error Convert_Curve(Entity const* entity, Entity** copy)
{
  *copy = nullptr;
  Curve const* const curve = Curve::Downcast(entity);
  if (!curve)
    return Error::No_errors;
  // A null copy without an error also comes back for a curve that is already a B-spline, so the
  // caller must read it as "nothing to replace" and not as a failure.
  Error const error = curve->Create_NonSimilarityForm(copy);
  if (error != Error::No_errors && *copy)
  {
    (*copy)->Delete();
    *copy = nullptr;
  }
  return error;
}

// Registers Convert_Curve on the first call; an instance can only meet a curve that was
// made, so no curve reaches one before the conversion is known.
void Register_Conversion()
{
  // A function-local static is initialized once, even with several threads constructing curves.
  // The comma expression discards the registration's result and yields true, which gives the
  // static something to hold.
  static bool const registered = (Instance::Register_BSplineConversion(&Convert_Curve), true);
  (void)registered;
}

} // namespace

Curve::Curve()
{
  Register_Conversion();
}

Curve::Curve(Curve const& other) : Geometry(other)
{
  Register_Conversion();
}

Curve* Curve::Copy(bool share) const
{
  // The narrowing holds because a copy of a curve is itself a curve; callers get the curve type
  // without a downcast of their own.
  return static_cast<Curve*>(Entity::Copy(share));
}

int Curve::Inquire_ParameterDimension() const
{
  return 1;
}

Error Curve::Inquire_ParameterBox(IntervalVector2D& box) const
{
  // A curve has one parameter, so only the first interval is filled and the second stays invalid.
  // The error returned is that of the limits query.
  box = IntervalVector2D(Interval::Invalid(), Interval::Invalid());
  return Inquire_Limits(box[0]);
}

// ---- Shape queries -------------------------------------------------------------------

bool Curve::Inquire_Degenerate() const
{
  Ends const ends = Evaluate_Ends(*this);
  if (!SamePoint(ends.start, ends.end))
    return false;
  // Coincident ends alone also fit a closed curve; the middle point decides. With the same ends,
  // this query and Inquire_Closed give opposite answers, so a curve is never reported as both.
  return SamePoint(ends.middle, ends.start);
}

bool Curve::Inquire_Closed() const
{
  Ends const ends = Evaluate_Ends(*this);
  if (!SamePoint(ends.start, ends.end))
    return false;
  return !SamePoint(ends.middle, ends.start);
}

bool Curve::Inquire_Periodic(Interval* period) const
{
  // Set invalid up front so that each of the false returns below leaves no stale period with the
  // caller.
  if (period)
    *period = Interval::Invalid();
  Interval limits = Interval::Invalid();
  Inquire_Limits(limits);
  Vector3D p0(0.0, 0.0, 0.0), d0(0.0, 0.0, 0.0), p1(0.0, 0.0, 0.0), d1(0.0, 0.0, 0.0);
  Evaluate_Derivative(limits.Min(), p0, d0);
  Evaluate_Derivative(limits.Max(), p1, d1);
  if (!SamePoint(p0, p1))
    return false;
  Vector3D middle(0.0, 0.0, 0.0);
  Evaluate(limits.Midpoint(), middle);
  // Rejects a curve collapsed to a point, whose ends coincide trivially.
  if (SamePoint(middle, p0))
    return false;
  if (d0.IncludedAngle(d1) > 0.1)
    return false;
  double const tol = Tolerance::SamePoint_;
  // A vanishing end derivative has no usable direction, and the speed ratio below divides by the
  // smaller speed, so this test must stay ahead of it.
  if (d0.Is_Zero(tol) || d1.Is_Zero(tol))
    return false;
  double const speed0 = d0.Magnitude(), speed1 = d1.Magnitude();
  // The speeds must agree to one part in a thousand as well as the directions. Speeds 2.0 and
  // 2.001 give 0.0005 and pass; 2.0 and 2.01 give 0.005 and fail, even though the curve closes
  // smoothly in shape.
  if (std::max(speed0, speed1) / std::min(speed0, speed1) - 1.0 > 0.001)
    return false;
  if (period)
    *period = limits;
  return true;
}

// Reports just the two ends of the limits; a curve type with breaks inside its range has to add
// them itself. Both arrays are refilled from empty, and the orders run parallel to the parameters.
void Curve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const
{
  Interval limits = Interval::Invalid();
  Inquire_Limits(limits);
  parameters.Clear();
  parameters.Append(limits.Min());
  parameters.Append(limits.Max());
  if (!orders)
    return;
  // The order says what still matches across the seam: 1 for position and derivative, 0 for
  // position alone, -1 for an open curve, where not even the position matches. Periodic is asked
  // first because a periodic curve also passes the closed test.
  int const order = Inquire_Periodic(nullptr) ? 1 : (Inquire_Closed() ? 0 : -1);
  orders->Clear();
  orders->Append(order);
  orders->Append(order);
}

Error Curve::Evaluate_Curvature(double t, Vector3D& tangent, Vector3D& normal, Vector3D& binormal,
                                double* curvature, bool* straight) const
{
  Vector3D point, first, second;
  Error const error = Evaluate_2ndDerivative(t, point, first, second);
  if (error != Error::No_errors)
    return error;
  bool straightLocal = false;
  // The callee is given a local flag when the caller passes none, so it has a place to write in
  // either case.
  double const k = DifferentialGeometry::CurveCurvatureFromDerivs(first, second, tangent, normal, binormal,
                                                                  straight ? straight : &straightLocal);
  if (curvature)
    *curvature = k;
  // The curvature has already been stored here, so a caller that gets Singular_curve must go by
  // the error and not by the value.
  if (tangent.X() == 0.0 && tangent.Y() == 0.0 && tangent.Z() == 0.0)
    return Error::Singular_curve;
  return Error::No_errors;
}

// ---- Coordinate limits -----------------------------------------------------------------

Error Curve::Compute_CoordLimits(Vector3D const& start, Vector3D const& end, Interval& limits) const
{
  // Stays invalid if either projection fails, so a caller cannot pick up half a result.
  limits = Interval::Invalid();
  IsectProjPoint first, second;
  Error error = Compute_CoordMinimumDistance(start, nullptr, nullptr, &first);
  if (error != Error::No_errors)
    return error;
  error = Compute_CoordMinimumDistance(end, nullptr, nullptr, &second);
  if (error != Error::No_errors)
    return error;
  double const s1 = first.end1.s[0], s2 = second.end1.s[0];
  if (!Inquire_Closed())
  {
    // On an open curve the two parameters are put in ascending order, so the order in which the
    // points were given is lost.
    limits = Interval(std::min(s1, s2), std::max(s1, s2));
    return Error::No_errors;
  }
  Interval own = Interval::Invalid();
  Inquire_Limits(own);
  double const width = own.Width();
  if (!SamePoint(first.end1.P, second.end1.P))
  {
    // On a closed curve the order of the points matters: the range runs forward from start to end
    // and may cross the seam. With limits [0, 10], parameters 3 and 8 give [3, 8], while 8 and 3
    // give [8, 13]. The upper end may therefore lie beyond the curve's own limits.
    limits = Interval(s1, s1 >= s2 ? s2 + width : s2);
    return Error::No_errors;
  }
  Vector3D lowEnd(0.0, 0.0, 0.0);
  Evaluate(own.Min(), lowEnd);
  // Coincident points on a closed curve mean the whole turn. At the seam the curve's own limits
  // are used, which also covers a projection landing on the high end: with limits [0, 10],
  // parameter 10 gives [0, 10] and not [10, 20]. Elsewhere, parameter 4 gives [4, 14].
  limits = SamePoint(first.end1.P, lowEnd) ? own : Interval(s1, s1 + width);
  return Error::No_errors;
}

// ---- Parameter from length ---------------------------------------------------------------

namespace
{

// The search state of Compute_ParameterFromLength: a parameter bracket [a, b] with the arc
// lengths from the start at its ends and error bounds on those lengths.
struct LengthBracket
{
  // Kept with a below b. The bracket need not contain the wanted length: an interpolated step can
  // overshoot, and the next one then moves the bracket back or on.
  double a, b;
  double La, Lb;
  // The bound at the start of the range is zero, as the length there is exactly zero; each moved
  // end takes the tolerance it was measured with.
  double Ea, Eb;
};

// Moves the bracket to t, measuring the one piece between t and a bracket end with the
// tolerance T = E + (tolerance - E) / 2, E being that end's error bound; returns the arc
// length now known at t. An error of the measurement replaces the status.
double Move_Bracket(Curve const& curve, LengthBracket& k, double u, double t, double tolerance,
                    double& T, Error& status)
{
  // The piece is measured from the nearer end, here chosen by u, the wanted length's relative
  // place in the bracket: below 0.5 from a, otherwise from b. This keeps the measured pieces
  // short.
  double const E = u < 0.5 ? k.Ea : k.Eb;
  // Going half of the way from the end's bound to the tolerance leaves room for later steps. From
  // a bound of 0 and a tolerance of 0.01, successive steps get 0.005, 0.0075 and 0.00875,
  // approaching the tolerance without using it up.
  T = E + (tolerance - E) / 2.0;
  Interval piece = u < 0.0 ? Interval(t, k.a)
                 : u < 0.5 ? Interval(k.a, t)
                 : u <= 1.0 ? Interval(t, k.b)
                            : Interval(k.b, t);
  double length = 0.0;
  Error const measured = curve.Compute_Length(&piece, T, &length);
  if (measured != Error::No_errors)
    status = measured;
  if (u < 0.0)
  {
    // For t below a the old a becomes the upper end. The new bracket is built completely from the
    // old values before it is assigned, so replacing this by field-by-field writes would need care
    // about their order.
    k = LengthBracket{t, k.a, k.La - length, k.La, T, k.Ea};
    return k.La;
  }
  if (u < 0.5)
  {
    k.b = t;
    k.Lb = k.La + length;
    k.Eb = T;
    return k.Lb;
  }
  if (u <= 1.0)
  {
    k.a = t;
    k.La = k.Lb - length;
    k.Ea = T;
    return k.La;
  }
  // For t beyond b the bracket slides on: the old b becomes the lower end, and the new length adds
  // the piece just measured.
  k = LengthBracket{k.b, t, k.Lb, k.Lb + length, k.Eb, T};
  return k.Lb;
}

} // namespace

// Works like a secant search on arc length: it measures a short first piece, then guesses a
// parameter by linear interpolation or extrapolation and measures just the piece from the nearest
// known end. An error in a measurement does not end the search; it is returned together with the
// parameter found.
Error Curve::Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                         double* parameter) const
{
  Interval range = Interval::Invalid();
  if (limits)
    range = *limits;
  else
    Inquire_Limits(range);
  double const s = range.Min(), e = range.Max();
  *parameter = s;
  // The parameter already holds the start of the range, which is the exact answer for length zero
  // and the value left behind for a negative one.
  if (length <= 0.0)
  {
    if (length == 0.0)
      return Error::No_errors;
    ErrorLogger::LogWarning(CharString::Sprintf(
        "Curve::Compute_ParameterFromLength:  Requested length (%f) is negative!\n", length));
    return Error::Parameter_outofrange;
  }

  // The first probe covers a tenth of the range at a twentieth of the tolerance, so later steps
  // that build on this end keep most of the tolerance.
  LengthBracket k{s, 0.9 * s + 0.1 * e, 0.0, 0.0, 0.0, 0.05 * tolerance};
  Interval first(k.a, k.b);
  Error status = Compute_Length(&first, k.Eb, &k.Lb);
  if (k.Lb == 0.0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Curve::Compute_ParameterFromLength:  Limited %s is degenerate!\n", Inquire_Description()));
    return Error::Interval_too_small;
  }

  double t = s;
  for (int iteration = 0; iteration < 1000; ++iteration)
  {
    // For a range [0, 10] at constant speed 2, the first probe gives b = 1 and Lb = 2. A wanted
    // length of 5 then gives u = 2.5 and t = 2.5; the piece [1, 2.5] adds 3, and the search ends
    // at once. If the bracket has practically no length, 0.5 avoids the division and halves it.
    double const u = k.Lb - k.La > 1e-20 ? (length - k.La) / (k.Lb - k.La) : 0.5;
    // The target lies past the bracket and the bracket already reaches the end of the range, so no
    // further step could help. The end is still accepted if the shortfall fits into what its error
    // bound leaves of the tolerance: with 0.01 and a bound of 0.004, up to 0.006.
    if (u > 1.0 && k.b >= e)
    {
      *parameter = k.b;
      if (length <= k.Lb + (tolerance - k.Eb))
        return status;
      ErrorLogger::LogWarning(CharString::Sprintf(
          "Curve::Compute_ParameterFromLength:  Requested length (%f) outside computed interval = %s\n",
          length, Interval(k.La, k.Lb).ToCharString(CharString::Format_Default, 0).ConstData()));
      return Error::Parameter_outofrange;
    }
    // Extrapolation can overshoot the range. Clamped to the range's end, t becomes the new b,
    // which is what lets the end test above fire on the next round.
    t = range.ClampValue((1.0 - u) * k.a + u * k.b);

    double T = 0.0;
    double const known = Move_Bracket(*this, k, u, t, tolerance, T, status);
    if (std::fabs(known - length) <= T)
    {
      *parameter = t;
      return status;
    }
  }
  ErrorLogger::LogWarning("Curve::Compute_ParameterFromLength:  Exceeded maximum iterations!\n");
  *parameter = t;
  return Error::Not_converging;
}

// ---- Extension -------------------------------------------------------------------------

Error Curve::Extend(Interval const&, bool, bool* clamped)
{
  // This version changes nothing and refuses. The other two extension defaults finally come here,
  // so they work only for a curve type that provides its own extension to an interval.
  if (clamped)
    *clamped = false;
  return Error::Invalid_entity;
}

Error Curve::Extend(Vector3D const*, IntervalVector3D const*, bool extrapolate, bool* clamped)
{
  if (clamped)
    *clamped = false;
  // The point and the box are not used; both ends are extended by the model size instead.
  return Extend_By_Length(Tolerance::ModelSize_, extrapolate, clamped);
}

Error Curve::Extend_By_Length(double length, bool extrapolate, bool* clamped)
{
  if (clamped)
    *clamped = false;
  double total = 0.0;
  Error const error = Compute_Length(nullptr, Tolerance::LargeSamePoint_, &total);
  if (error != Error::No_errors)
    return error;
  if (total <= Tolerance::SamePoint_)
    return Error::Singular_curve;
  Interval limits = Interval::Invalid();
  Inquire_Limits(limits);
  // Converts the length to a parameter step by the average speed. For limits [0, 2], a total of 10
  // and a length of 5, the step is 1 and the new limits are [-1, 3]. Where the speed varies, the
  // added length is only approximately the one asked. The test on the total above keeps this
  // division away from zero.
  double const w = limits.Width() * length / total;
  return Extend(Interval(limits.Min() - w, limits.Max() + w), extrapolate, clamped);
}

Error Curve::Inquire_CachedCurveForm(char const* operation, Error noForm, Curve const** form) const
{
  *form = nullptr;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->Inquire_CachedBSpline || !services->AsCurve)
    return BSplineCurveServices::Report_Missing(operation);
  BSplineCurve const* cached = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error const error =
      services->Inquire_CachedBSpline(this, 0.0, false, &cached, &reparameterized, &deviation);
  if (error != Error::No_errors)
    return error;
  // The caller chooses what the absence of a form means. If it passes No_errors, success comes
  // back with a null form, so the form has to be checked as well as the error.
  if (!cached)
    return noForm;
  *form = services->AsCurve(const_cast<BSplineCurve*>(cached));
  return Error::No_errors;
}

Error Curve::Inquire_CachedFormExtentBox(IntervalVector3D& box, char const* operation, Error noForm) const
{
  box = IntervalVector3D::Invalid();
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm(operation, noForm, &form);
  // Both tests are needed, since noForm may itself be No_errors; the box is then left invalid.
  if (error != Error::No_errors || !form)
    return error;
  Error const boxed = form->Inquire_ExtentBox(box);
  if (boxed != Error::No_errors)
    box = IntervalVector3D::Invalid();
  return boxed;
}

// ---- B-spline copy ---------------------------------------------------------------------

Error Curve::Create_BSplineCopy(Interval const* limits, double tolerance, BSplineCurve** result,
                                bool* reparameterized, double* deviation) const
{
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  // Checked before the conversion because the copy event needs AsCurve; otherwise a copy could be
  // made that cannot be announced.
  if (!services || !services->AsCurve)
    return BSplineCurveServices::Report_Missing("Curve::Create_BSplineCopy");
  Error const error = Create_BSpline(limits, tolerance, result, reparameterized, deviation);
  if (error != Error::No_errors)
    return error;
  // If the event fails, the copy stays in the result along with the error, and the caller has to
  // dispose of it, as Convert_Curve does.
  return CopyEvent(const_cast<Curve*>(this), services->AsCurve(*result), true).Broadcast();
}

Error Curve::Create_NonSimilarityForm(Entity** form) const
{
  *form = nullptr;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  // A B-spline needs no replacement, so it returns success with no form.
  if (services && services->BSplineCurve_ClassID && Is_InClassID(services->BSplineCurve_ClassID()))
    return Error::No_errors;
  BSplineCurve* bspline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error const error = Create_BSplineCopy(nullptr, 0.0, &bspline, &reparameterized, &deviation);
  // The table needs no second null check: a copy exists only if Create_BSplineCopy found the table
  // and its AsCurve entry.
  if (bspline)
    *form = services->AsCurve(bspline);
  return error;
}

// ---- Distance and intersection defaults ----------------------------------------------

namespace
{

// A curve's cached Bezier form from the B-spline layer.
struct CachedForm
{
  BSplineCurve const* bspline = nullptr;
  bool reparameterized = false;
  // How far the form may lie from the curve; Intersect_Curve widens its acceptance distance by it.
  double deviation = 0.0;
};

Error Inquire_CachedForm(BSplineCurveServices const* services, Curve const* curve, CachedForm& form)
{
  return services->Inquire_CachedBSpline(curve, 0.0, true, &form.bspline, &form.reparameterized,
                                         &form.deviation);
}

// The table, when it holds every entry the caller needs; else null after reporting.
template<class... Entries>
BSplineCurveServices const* Services_For(char const* operation, Error& error, Entries... entries)
{
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  bool complete = services != nullptr;
  // Each entry is a pointer to a member of the table, tested on the installed instance. At least
  // one must be passed, as the loop cannot run over an empty braced list. The error is written
  // only when something is absent.
  if (complete)
    for (bool present : {(services->*entries != nullptr)...})
      complete = complete && present;
  if (complete)
    return services;
  error = BSplineCurveServices::Report_Missing(operation);
  return nullptr;
}

// The B-spline layer's filter of results found on a curve's cached form, back to the curve.
Error Filter_Results(BSplineCurveServices const* services, Curve const* curve, CachedForm const& form,
                     Array<IsectProjPoint>* results)
{
  return services->Filter_IsectProjPoints(curve, form.bspline, form.reparameterized, form.deviation,
                                          results);
}

// A query of one curve run on its cached Bezier form: the table (with `entry`) and the
// form are fetched, `query` (services, B-spline) fills the results, and results found are
// filtered back to the curve. The filter's failure, else the query's.
template<class Entry, class Query>
Error Query_CachedForm(Curve const* curve, char const* operation, Entry entry,
                       Array<IsectProjPoint>* results, Query query)
{
  results->Clear();
  Error status = Error::No_errors;
  BSplineCurveServices const* const services =
      Services_For(operation, status, &BSplineCurveServices::Inquire_CachedBSpline, entry,
                   &BSplineCurveServices::Filter_IsectProjPoints);
  if (!services)
    return status;
  CachedForm form;
  status = Inquire_CachedForm(services, curve, form);
  if (status != Error::No_errors)
    return status;
  status = query(services, form.bspline);
  // Records found before a query failed are still mapped back, so whatever the caller receives
  // refers to the curve and not to its form.
  if (results->Size() != 0)
  {
    Error const filtered = Filter_Results(services, curve, form, results);
    if (filtered != Error::No_errors)
      status = filtered;
  }
  return status;
}

} // namespace

Error Curve::Compute_CoordLocalMinimumDistances(Vector3D const& point,
                                                Array<IsectProjPoint>* results) const
{
  results->Clear();
  // The full set from the extreme search is handed on; nothing is selected from it here.
  return Compute_CoordLocalExtremeDistances(point, results);
}

Error Curve::Compute_LocalMinimumDistances(Geometry const* other, Array<IsectProjPoint>* results) const
{
  results->Clear();
  // Another curve goes to the surface layer's table, a point to the cached-form query. Other
  // geometry is reported as unsupported, with the results already emptied.
  if (Curve::Downcast(other))
    return Compute_LocalExtremeDistances(other, results);
  if (Point const* const point = Point::Downcast(other))
    return Compute_CoordLocalMinimumDistances(point->Inquire_Point(), results);
  return Report_Unsupported("Curve::Compute_LocalMinimumDistances", other);
}

namespace
{

// The surface layer's table when it holds `entry`; else null after reporting.
template<class Entry>
CurveProjectionServices const* Projection_For(char const* operation, Error& error, Entry entry)
{
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  if (services && services->*entry)
    return services;
  error = CurveProjectionServices::Report_Missing(operation);
  return nullptr;
}

} // namespace

Error Curve::Compute_LocalExtremeDistances(Geometry const* other, Array<IsectProjPoint>* results) const
{
  results->Clear();
  if (Curve const* const curve = Curve::Downcast(other))
  {
    Error status = Error::No_errors;
    CurveProjectionServices const* const services =
        Projection_For("Curve::Compute_LocalExtremeDistances", status,
                       &CurveProjectionServices::Compute_CurveLocalExtremeDistances);
    if (!services)
      return status;
    return services->Compute_CurveLocalExtremeDistances(this, curve, true, results);
  }
  if (Point const* const point = Point::Downcast(other))
    return Compute_CoordLocalExtremeDistances(point->Inquire_Point(), results);
  return Report_Unsupported("Curve::Compute_LocalExtremeDistances", other);
}

Error Curve::Compute_CurveMaximumDistance(Curve const* other, Interval const* otherLimits,
                                          double tolerance, Interval& spanned, bool* reversed,
                                          bool* exceeded, IsectProjPoint* result) const
{
  Error status = Error::No_errors;
  CurveProjectionServices const* const services =
      Projection_For("Curve::Compute_CurveMaximumDistance", status,
                     &CurveProjectionServices::Compute_CurveMaximumDistance);
  // Without the table the outputs are left as the caller passed them, so only the error may be
  // relied on.
  if (!services)
    return status;
  return services->Compute_CurveMaximumDistance(this, other, otherLimits, tolerance, spanned,
                                                reversed, exceeded, result);
}

Error Curve::Compute_CurveEquiparameterMaximumDistance(Interval const* limits, Curve const* other,
                                                       Interval const* otherLimits, bool opposite,
                                                       double tolerance, bool* exceeded,
                                                       IsectProjPoint* result) const
{
  Error status = Error::No_errors;
  CurveProjectionServices const* const services =
      Projection_For("Curve::Compute_CurveEquiparameterMaximumDistance", status,
                     &CurveProjectionServices::Compute_CurveEquiparameterMaximumDistance);
  if (!services)
    return status;
  return services->Compute_CurveEquiparameterMaximumDistance(this, limits, other, otherLimits,
                                                             opposite, tolerance, exceeded, result);
}

Error Curve::Compute_CoordLocalExtremeDistances(Vector3D const& point,
                                                Array<IsectProjPoint>* results) const
{
  return Query_CachedForm(this, "Curve::Compute_CoordLocalExtremeDistances",
                          &BSplineCurveServices::BezCurve_Compute_CoordLocalExtremeDistances, results,
                          [&](BSplineCurveServices const* services, BSplineCurve const* bspline) {
                            return services->BezCurve_Compute_CoordLocalExtremeDistances(bspline, point,
                                                                                         results);
                          });
}

Error Curve::Compute_CoordLocalTangencies(Vector3D const& point, Vector3D const& direction,
                                          Array<IsectProjPoint>* results) const
{
  return Query_CachedForm(this, "Curve::Compute_CoordLocalTangencies",
                          &BSplineCurveServices::BezCurve_Compute_CoordLocalTangencies, results,
                          [&](BSplineCurveServices const* services, BSplineCurve const* bspline) {
                            return services->BezCurve_Compute_CoordLocalTangencies(bspline, point,
                                                                                   direction, results);
                          });
}

namespace
{

// The axis along which the union of two extent boxes is thinnest.
Vector3D Thinnest_Direction(Curve const* a, Curve const* b)
{
  IntervalVector3D boxA, boxB;
  a->Inquire_ExtentBox(boxA);
  b->Inquire_ExtentBox(boxB);
  double extent[3];
  for (int axis = 0; axis < 3; ++axis)
  {
    Interval united = boxA[axis];
    united.Unite(boxB[axis].Min());
    united.Unite(boxB[axis].Max());
    extent[axis] = united.Width();
  }
  // Ties fall to the later axes because the comparisons are strict. Extents 10, 8 and 0, two
  // curves in an xy plane, give z; 5, 1 and 3 give y; three equal extents give z.
  if (extent[0] < extent[1] && extent[0] < extent[2])
    return Vector3D(1.0, 0.0, 0.0);
  if (extent[2] > extent[1])
    return Vector3D(0.0, 1.0, 0.0);
  return Vector3D(0.0, 0.0, 1.0);
}

} // namespace

Error Curve::Intersect_Curve(Curve const* other, Interval const* limits, Interval const* otherLimits,
                             Array<IsectProjPoint>* results) const
{
  results->Clear();
  Error status = Error::No_errors;
  BSplineCurveServices const* const services =
      Services_For("Curve::Intersect_Curve", status, &BSplineCurveServices::Inquire_CachedBSpline,
                   &BSplineCurveServices::Filter_Limits, &BSplineCurveServices::Filter_IsectProjPoints,
                   &BSplineCurveServices::BezCurve_Intersect_BezCurve);
  if (!services)
    return status;
  CachedForm form1, form2;
  Error const error1 = Inquire_CachedForm(services, this, form1);
  Error const error2 = Inquire_CachedForm(services, other, form2);
  // Both forms are fetched before either error is looked at, and the other curve's error takes
  // precedence. The steps that follow run only while the status is clean.
  status = error2 != Error::No_errors ? error2 : error1;
  Interval mapped1 = Interval::Invalid(), mapped2 = Interval::Invalid();
  if (limits && status == Error::No_errors)
  {
    // The search runs in the form's parameters, so a copy of the limits is mapped to them. The
    // caller's own limits stay untouched for the range check at the end.
    mapped1 = *limits;
    Error const mapped = services->Filter_Limits(this, form1.bspline, form1.reparameterized,
                                                 form1.deviation, &mapped1);
    if (mapped != Error::No_errors)
      status = mapped;
  }
  if (otherLimits && status == Error::No_errors)
  {
    mapped2 = *otherLimits;
    Error const mapped = services->Filter_Limits(other, form2.bspline, form2.reparameterized,
                                                 form2.deviation, &mapped2);
    if (mapped != Error::No_errors)
      status = mapped;
  }
  if (status == Error::No_errors)
    status = services->BezCurve_Intersect_BezCurve(form1.bspline, form2.bspline,
                                                   limits ? &mapped1 : nullptr,
                                                   otherLimits ? &mapped2 : nullptr,
                                                   Thinnest_Direction(this, other), 0.0, results);
  if (results->Size() != 0)
  {
    // Each form may be off its curve by its deviation, so a true crossing can show a gap of up to
    // both together. Deviations of 0.01 and 0.02 allow 0.03 beyond the base tolerance.
    double const accept = Tolerance::LargeSamePoint_ + form1.deviation + form2.deviation;
    // Walking down keeps the indices still to be visited valid across removals.
    for (int i = results->Size() - 1; i >= 0; --i)
      if ((*static_cast<Array<IsectProjPoint> const*>(results))[i].distance > accept)
        results->RemoveUnordered(i);
    if (results->Size() != 0)
    {
      // The filter runs once for each curve, as each call maps records for one curve and its form.
      Error const filtered1 = Filter_Results(services, this, form1, results);
      Error const filtered2 = Filter_Results(services, other, form2, results);
      if (filtered2 != Error::No_errors)
        status = filtered2;
      else if (filtered1 != Error::No_errors)
        status = filtered1;
    }
  }
  // The pieces holding the ends of either range were searched whole.
  if (limits)
  {
    // Has to follow the mapping back, because the range and the refinement both use the original
    // curves' parameters. A record just outside the range stays if its point is within the
    // same-point tolerance of a range end; otherwise Newton steps get a chance to bring it there
    // before it is dropped. The true selects end1, which belongs to this curve.
    Drop_CrossingsOutsideRange(this, *limits, true, *results, [this, other](IsectProjPoint& record) {
      return Refine_CurveCurveCrossing(this, other, record);
    });
  }
  if (otherLimits)
  {
    // Here end2 is checked, but the refiner still takes the curves in record order, this one
    // first.
    Drop_CrossingsOutsideRange(other, *otherLimits, false, *results, [this, other](IsectProjPoint& record) {
      return Refine_CurveCurveCrossing(this, other, record);
    });
  }
  // Sorting comes last because the unordered removals above may have shuffled the records.
  IsectProjPoint::Array_Sort(*results, false);
  return status;
}

Error Curve::Internal_Compute_MinimumDistance(Geometry const* other, Interval const* window, bool* stop,
                                              IsectProjPoint* result) const
{
  result->Invalidate();
  // A window obliges the caller to pass a stop flag as well, as it is written without a null
  // check; without a window it is not touched here.
  if (window)
    *stop = false;
  if (Curve const* const curve = Curve::Downcast(other))
  {
    Error status = Error::No_errors;
    BSplineCurveServices const* const services =
        Services_For("Curve::Internal_Compute_MinimumDistance", status,
                     &BSplineCurveServices::Inquire_CachedBSpline,
                     &BSplineCurveServices::Filter_IsectProjPoints);
    if (!services)
      return status;
    CurveProjectionServices const* const projection =
        Projection_For("Curve::Internal_Compute_MinimumDistance", status,
                       &CurveProjectionServices::BezCurve_Compute_BezCurveMinimumDistance);
    if (!projection)
      return status;
    CachedForm form1, form2;
    Error const error1 = Inquire_CachedForm(services, this, form1);
    Error const error2 = Inquire_CachedForm(services, curve, form2);
    Error measured = Error::No_errors;
    if (error1 == Error::No_errors && error2 == Error::No_errors)
      measured = projection->BezCurve_Compute_BezCurveMinimumDistance(form1.bspline, form2.bspline,
                                                                     window, stop, result);
    status = error2 != Error::No_errors ? error2 : (error1 != Error::No_errors ? error1 : measured);
    // No entity on the first end means no distance was found, so there is nothing to map back.
    if (!result->end1.entity)
      return status;
    // The filter works on arrays, so the one record is wrapped, filtered for both curves and
    // copied out again.
    Array<IsectProjPoint> single;
    single.Append(*result);
    Error const filtered1 = Filter_Results(services, this, form1, &single);
    Error const filtered2 = Filter_Results(services, curve, form2, &single);
    *result = static_cast<Array<IsectProjPoint> const&>(single)[0];
    if (filtered2 != Error::No_errors)
      return filtered2;
    return filtered1 != Error::No_errors ? filtered1 : status;
  }
  if (Point const* const point = Point::Downcast(other))
  {
    Error const status = Compute_CoordMinimumDistance(point->Inquire_Point(), window, stop, result);
    // The coordinate query knows only a position, so the point is entered as the second entity
    // here, and only if a result was found.
    if (result->end1.entity)
      result->end2.entity = point;
    return status;
  }
  return Report_Unsupported("Curve::Internal_Compute_MinimumDistance", other);
}

// ---- B-spline approximation -------------------------------------------------------------

Error Curve::Create_BSplineApproximation(Interval const* limits, double tolerance, int degree, bool arcLength,
                                         BSplineCurve** result) const
{
  *result = nullptr;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  // The result is already null at this point, so a missing entry leaves the caller with no curve
  // to release.
  if (!services || !services->Create_BSplineApproximation)
    return BSplineCurveServices::Report_Missing("Curve::Create_BSplineApproximation");
  return services->Create_BSplineApproximation(this, limits, tolerance, degree, arcLength, result);
}

} // namespace RQ
