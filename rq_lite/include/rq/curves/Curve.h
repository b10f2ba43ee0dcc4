// Curve: the abstract parametric curve of the RQ library, a map from a closed parameter
// interval (its limits) into 3-D space (a parameter-space B-spline curve maps into a
// surface's parameter plane). Every concrete curve derives from it: lines, circles,
// ellipses, conics, B-spline curves, trimmed curves and the curves on surfaces.
//
// Curve fixes the interface that the library calls on curves and supplies defaults
// written only in terms of six pure operations (Evaluate, Evaluate_Derivative,
// Evaluate_2ndDerivative, Compute_Length, Inquire_Limits, Create_BSpline): shape queries
// (degenerate, closed, periodic, discontinuities), curvature, coordinate limits,
// parameter from arc length and extension. The distance, tangency and intersection
// defaults work on the curve's cached Bezier form, which belongs to the B-spline layer
// and is reached through BSplineCurveServices (see there for what happens until that
// layer is installed).
//
// Conventions: a parameter range is an Interval [lo, hi]; a null range argument means the
// curve's own limits; [1, 0] is the empty range that several defaults set first and fill
// only on success. Shape queries compare squared distances with Tolerance::SamePoint_
// squared (read at the call) and ignore evaluation errors. Lengths and tolerances are
// model units; angles are degrees. Results of point and curve queries are IsectProjPoint
// records with end1 on this curve. Operations return Error, 0 on success.
//
// Extension: `clamped` (may be null) is set false on entry; an extension that cannot be
// granted in full is cut back and sets it; with a null flag such a request fails.
//
// Threads: the defaults take no lock of their own and leave the curve unchanged (the
// extension defaults change it only through the kind's Extend with limits); concurrent
// queries of an unchanged curve are safe, edits are not.
#ifndef RQ_CURVES_CURVE_H
#define RQ_CURVES_CURVE_H

#include "rq/base/Array.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/curves/Geometry.h"

namespace RQ
{

class BSplineCurve;

class Curve : public Geometry
{
  RQ_DECLARE_CLASSID(Curve)

public:
  Curve* Copy(bool share) const override;

  // 1; the limits in u.
  int Inquire_ParameterDimension() const override;
  Error Inquire_ParameterBox(IntervalVector2D& box) const override;

  // Unit tangent, unit principal normal, binormal, curvature (may be null) and the
  // straight flag (may be null; set when the normal was chosen, not derived). An
  // evaluation error is returned; a vanishing first derivative gives 2063 (Singular_curve)
  // with curvature Tolerance::Infinity and zero vectors.
  virtual Error Evaluate_Curvature(double t, Vector3D& tangent, Vector3D& normal,
                                   Vector3D& binormal, double* curvature, bool* straight) const;
  // The curve collapses to a point: the ends and the middle coincide.
  virtual bool Inquire_Degenerate() const;
  // The ends meet and the curve is not a point.
  virtual bool Inquire_Closed() const;
  // Closed with a smooth seam: end tangents within 0.1 degree and end speeds within 0.1
  // percent. The period (when given) is [1, 0] first and the limits when periodic.
  virtual bool Inquire_Periodic(Interval* period) const;
  // The default knows no interior break: the limits, and (when asked) two equal orders,
  // 1 periodic, 0 closed, -1 open.
  virtual void Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const;
  // The parameter at which the arc length from the start of the limits equals `length`,
  // within `tolerance`. 0 for length 0 (the start); a negative length warns and gives 2051
  // (the start); a length beyond the end by more than the tolerance allows warns and gives
  // 2051 (the end); a first tenth of length 0 logs an error and gives 2075; 1000 steps
  // without convergence warn and give 2054 (the last estimate). Accuracy: the lengths it
  // solves on come from Compute_Length within their tolerances, so the tolerance asked is
  // met down to the rounding of the integration (about 1e-14 x length).
  virtual Error Compute_ParameterFromLength(Interval const* limits, double tolerance,
                                            double length, double* parameter) const;

  // Local distance queries: the default minimum query returns the extremes, maxima as
  // well. The other geometry may be a curve or a Point; any other kind logs
  // "Curve::Compute_LocalMinimumDistances:  Unsupported entity class %s\n" (or
  // "...Compute_LocalExtremeDistances...") and gives 2088. The point queries and
  // Intersect_Curve work on the cached Bezier forms. The curve-to-curve extremes (with the
  // projections of both curves' discontinuities), the maximum distances and the curve part
  // of the minimum distance are the surface layer's CurveProjectCurve, reached through
  // CurveProjectionServices (see there for what happens until it is installed):
  // Compute_CurveMaximumDistance measures from the other curve over its limits to this
  // one, with the covered range of this curve, the reversed and the exceeded flag;
  // Compute_CurveEquiparameterMaximumDistance compares points at equal relative
  // parameter, the other curve's run backwards when `opposite`.
  virtual Error Compute_CoordLocalMinimumDistances(Vector3D const& point,
                                                   Array<IsectProjPoint>* results) const;
  virtual Error Compute_LocalMinimumDistances(Geometry const* other,
                                              Array<IsectProjPoint>* results) const;
  virtual Error Compute_CoordLocalExtremeDistances(Vector3D const& point,
                                                   Array<IsectProjPoint>* results) const;
  virtual Error Compute_LocalExtremeDistances(Geometry const* other,
                                              Array<IsectProjPoint>* results) const;
  virtual Error Compute_CurveMaximumDistance(Curve const* other, Interval const* otherLimits,
                                             double tolerance, Interval& spanned, bool* reversed,
                                             bool* exceeded, IsectProjPoint* result) const;
  virtual Error Compute_CurveEquiparameterMaximumDistance(Interval const* limits, Curve const* other,
                                                          Interval const* otherLimits, bool opposite,
                                                          double tolerance, bool* exceeded,
                                                          IsectProjPoint* result) const;
  // The crossings with another curve, sorted by this curve's parameter; candidates
  // farther apart than Tolerance::LargeSamePoint_ plus both forms' deviations are dropped,
  // and so are those beyond either range but at its ends (CurveRangeFilter).
  virtual Error Intersect_Curve(Curve const* other, Interval const* limits,
                                Interval const* otherLimits, Array<IsectProjPoint>* results) const;
  // The parameter range between the points of the curve nearest to two coordinates; on a
  // closed curve it runs from the first forward, across the seam when needed. [1, 0] and
  // the error when a projection fails.
  virtual Error Compute_CoordLimits(Vector3D const& start, Vector3D const& end,
                                    Interval& limits) const;
  virtual Error Compute_CoordLocalTangencies(Vector3D const& point, Vector3D const& direction,
                                             Array<IsectProjPoint>* results) const;
  // Default: 2088, the kind cannot grow.
  virtual Error Extend(Interval const& limits, bool extrapolate, bool* clamped);
  // Default: grows both ends by about Tolerance::ModelSize_ (Extend_By_Length); the point
  // and box are not looked at.
  virtual Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
                       bool* clamped);

  virtual Error Evaluate(double t, Vector3D& point) const = 0;
  virtual Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const = 0;
  virtual Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                                       Vector3D& second) const = 0;
  // The arc length over the limits (the whole curve without them) within `tolerance`: the
  // kinds that integrate their speed (Integration1D) reach it down to the rounding of the
  // integration, about 1e-14 x length; a piece that does not converge gives its code.
  virtual Error Compute_Length(Interval const* limits, double tolerance, double* length) const = 0;
  virtual Error Inquire_Limits(Interval& limits) const = 0;
  // A new B-spline curve (owned by the caller) for the range, exact or within the
  // tolerance; `reparameterized` says its parameter is not the curve's, `deviation` is
  // the largest distance between them (0 for exact forms).
  virtual Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                               bool* reparameterized, double* deviation) const = 0;

  // Create_BSpline, then a derived CopyEvent from this curve to the new one; the
  // broadcast's result. An error of Create_BSpline is returned with no event. The new
  // curve is in `result` whatever the broadcast returns; the caller owns it.
  Error Create_BSplineCopy(Interval const* limits, double tolerance, BSplineCurve** result,
                           bool* reparameterized, double* deviation) const;
  // A B-spline of the degree fitted to the curve over the range within the tolerance,
  // parameterised by the curve's parameter or, with `arcLength`, by the arc length from
  // the start of the range. `result` is null first, then the fitted curve (owned by the
  // caller), also when an error comes with it; the fitter's error (2055 when the fit needs
  // more intervals than allowed). Runs in the B-spline layer (BSplineCurveServices).
  Error Create_BSplineApproximation(Interval const* limits, double tolerance, int degree, bool arcLength,
                                    BSplineCurve** result) const;
  // The form that an explicit copy of the curve takes before a placement that is not a
  // similarity (Instance::Create_ExplicitEntities): null for a B-spline curve, which takes
  // any transform as it is; for every other curve its B-spline copy over its own limits
  // with tolerance 0 (Create_BSplineCopy, with its event), owned by the caller, also when
  // an error comes back with it. Curves offer it to the instances through
  // Instance::Register_BSplineConversion, registered when the first curve is made.
  virtual Error Create_NonSimilarityForm(Entity** form) const;

protected:
  // Both register the curves' B-spline conversion with the instances (once per process).
  Curve();
  Curve(Curve const& other);
  ~Curve() override = default;

  // Grows both ends by about `length`, converted to parameter units with the average
  // speed: the length error, 2063 for a curve of length at most Tolerance::SamePoint_
  // (Extend is not called), else Extend of the grown limits.
  virtual Error Extend_By_Length(double length, bool extrapolate, bool* clamped);

  // The B-spline form cached on the curve (tolerance 0, not forced into Bezier form) as a
  // curve, for the curves that evaluate or measure through it: the missing-table message
  // under `operation` (Missing_callback), the cache's error, or `noForm` when the cache
  // gives no form; `form` null on any of them.
  Error Inquire_CachedCurveForm(char const* operation, Error noForm, Curve const** form) const;
  // The box of that form, for the curves whose extent box is that form's: the errors of
  // Inquire_CachedCurveForm, with three empty intervals.
  Error Inquire_CachedFormExtentBox(IntervalVector3D& box, char const* operation, Error noForm) const;

  // The curve's part of Geometry::Compute_MinimumDistance: another curve (on the cached
  // Bezier forms) or a Point; any other kind logs
  // "Curve::Internal_Compute_MinimumDistance:  Unsupported entity class %s\n" and gives 2088.
  Error Internal_Compute_MinimumDistance(Geometry const* other, Interval const* window,
                                         bool* stop, IsectProjPoint* result) const override;
};

} // namespace RQ

#endif
