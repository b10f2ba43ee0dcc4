// Surface: the abstract parametric surface of the RQ library, a map S(u, v) from a
// rectangle of parameters into 3-D space. It sits in the curve layer (rq/curves) beside
// Curve, below the B-spline layer, so that the B-spline surface can derive from it; the
// concrete surfaces live in rq/surfaces, above the B-spline layer.
//
// Every surface class derives from Surface and supplies the pure operations (evaluation
// of the point and its first and second partials, the limits, the B-spline form and the
// isoparameter curves, plus the Entity slots). Surface answers the rest from those:
// poles, closure and periodicity by sampling, normals at singular points, curvature,
// path lengths over parameter segments, discontinuity reports, the parameterization check
// and the refusal to extend.
//
// Conventions: a parameter point is a Vector2D (u, v), a parameter box an
// IntervalVector2D (u first); an interval with its low end above its high end is empty
// and [1, 0] is "not set". Direction codes are iU (0) and iV (1). In Inquire_Closed,
// Inquire_Periodic, Inquire_Discontinuities and Evaluate_Partial_AtSingularity the code
// names the parameter that varies; in Inquire_Poles the parameter at whose low (pole0) or
// high (pole1) end an edge collapsed; in Internal_Create_CurveFromIsoparameter the
// parameter held constant. Partials come in the order S, Su, Sv (Suu, Suv, Svv). Points
// "coincide" when their squared distance is at most Tolerance::SamePoint_ squared, read
// at the call. Angles are degrees. Operations return Error, 0 on success.
//
// The B-spline surface class lives in the B-spline layer, above this folder: the defaults
// that hand a B-spline surface on as an entity reach it through BSplineSurfaceServices
// (see there for what happens until that layer is installed).
//
// Threads: the defaults keep no state and take no lock; concurrent queries of an
// unchanged surface are safe as far as the concrete evaluators are; edits are not.
#ifndef RQ_CURVES_SURFACE_H
#define RQ_CURVES_SURFACE_H

#include "rq/base/Array.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Geometry.h"

namespace RQ
{

class BSplineSurface;
class Curve;
class IntersectionCurve;
class IsectProjPoint;
class IsoparameterCurve;
class PSpaceCurve;
class SurfaceCurve;
template<class T>
class EntityList;

class Surface : public Geometry
{
  RQ_DECLARE_CLASSID(Surface)

public:
  // The direction codes: the components of a parameter point.
  static constexpr unsigned char iU = Vector2D::iU;
  static constexpr unsigned char iV = Vector2D::iV;

  Surface* Copy(bool share) const override;
  // 2; the limits.
  int Inquire_ParameterDimension() const override;
  Error Inquire_ParameterBox(IntervalVector2D& box) const override;

  // The point, the partials and the unit normal Su x Sv. A partial of squared length at
  // most Tolerance::DivideByZero_ squared is replaced by Evaluate_Partial_AtSingularity.
  // Codes: 2064 (Singular_surface, N a usable unit normal, not logged) when one partial
  // came from near the point; 2065 when no usable partial was found; 2066
  // (Bisingular_surface) when both replacements failed; 2067 (Nonregular_surface) when
  // the cross product vanishes (N = 0) or the partials meet within 1 degree (N the
  // normalised cross product). 2065, 2066 and 2067 log the error
  // "Surface::Evaluate_Normal:  %s has %s!!\n     :  uv = ..." with the values used.
  virtual Error Evaluate_Normal(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                Vector3D& N) const;
  // Second partials, then principal directions d1, d2, mean and Gaussian curvature and
  // the principal curvatures (any of the four may be null). The evaluation's error; else 0.
  virtual Error Evaluate_Curvature(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                   Vector3D& Suu, Vector3D& Suv, Vector3D& Svv, Vector3D& d1,
                                   Vector3D& d2, double* H, double* K, double* kmin,
                                   double* kmax) const;
  // Whether an edge collapses to a point: the u edges are tested first (dir 0) and the v
  // edges only when neither u edge did (dir 1); corners and the edge middle must
  // coincide. All outputs false/0 when none (and when the limits fail).
  virtual bool Inquire_Poles(bool* pole0, bool* pole1, unsigned char* dir) const;
  // The dir edges meet at the ends and the middle of the other direction, and the middle
  // line has not collapsed to a point.
  virtual bool Inquire_Closed(unsigned char dir) const;
  // The dir edges meet at the middle of the other direction with dir-partials within
  // 0.1 degree, longer than Tolerance::SamePoint_ and of lengths within 0.1 percent. The
  // period (may be null) is [1, 0] first and the dir limits when periodic.
  virtual bool Inquire_Periodic(unsigned char dir, Interval* period) const;
  // The two limits of dir and, when asked, two equal codes: -1 not closed, 0 closed, 1
  // periodic.
  virtual void Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                                       Array<int>* orders) const;
  // Whether the normal can be formed along the edges of the box (the limits when null)
  // with partials at least 1 degree apart; see SurfaceParameterization.cpp. 0 when sound;
  // otherwise the first problem's code (or the tenth's when the list filled up). The list
  // (may be null) is emptied first and gets one record per problem point, at most 10.
  virtual Error Check_Parameterization(IntervalVector2D const* box,
                                       Array<EntityError>* errors) const;
  // 0.0.
  virtual double Inquire_Tolerance() const;
  // The length of the surface path over the straight parameter segment a -> b, as three
  // chords through the points at thirds. An evaluation error is returned at once (the
  // length holds the chords so far).
  virtual Error Compute_DistanceBetweenParameters(Vector2D const& a, Vector2D const& b,
                                                  double* length) const;
  // The mean lengths of the u-running isoparameter curves at v fractions 0.25 and 0.75
  // (lengthU) and of the v-running ones at u fractions 0.25 and 0.75 (lengthV) over the
  // box (the limits when null). The curves are made by Create_IsoparameterCurve; a program
  // without the surface layer measures the surface's own curve of each line
  // (Internal_Create_CurveFromIsoparameter) instead. A curve that cannot be made ends the
  // operation with its error; a length error does not, and the last one is returned. The
  // surface is bound while the curves exist, so a surface that nothing binds survives
  // the deletion of the curves resting on it.
  virtual Error Compute_AverageLength(IntervalVector2D const* box, double tolerance,
                                      double* lengthU, double* lengthV) const;

  // The defaults below need the surface layer (the surface classes, projection trees, the
  // curve projector and the surface intersector), which sits above this folder; they reach
  // it through CurveProjectionServices. Until that table is installed, or for an entry
  // left null, the Error-returning ones log "Surface::<operation>:  Curve projection
  // services are not installed!\n" and return 3 (Missing_callback), their outputs preset
  // as each says.

  // The parameter distance under which two parameter points of this surface count as the
  // same: Tolerance::SamePoint_ for a plane, a cylinder or a cone (the surface layer tells;
  // without the table or its entry no surface is one of them), otherwise the larger of the
  // two limit widths divided by Tolerance::SamePoint_Ratio_ (0 when the limits fail).
  virtual double Compute_ParameterSpaceSamePointTol() const;
  // The point of the other surface farthest from this one among an 11 x 11 grid of its box
  // (`otherLimits`, null: its limits; u fractions outer, v inner), in `result` (reset
  // first): end1 on this surface, end2 the sample with its (u, v) on the other surface.
  // With `sameParameters` end1 is this surface at the same (u, v), else the nearest point
  // of a projection tree of this surface. `range` (empty first) is the box of the end1
  // parameters reached; without `sameParameters` a periodic direction reached over at
  // least half its period becomes the whole period. `exceeded` (may be null) false first;
  // a positive threshold passed sets it and ends the sampling at once (that sample not
  // widening `range`). The other surface's limits error is returned at once; otherwise the
  // last error of the tree and the projections (the samples that succeeded still count).
  virtual Error Compute_SurfaceMaximumDistance(Surface const* other, IntervalVector2D const* otherLimits,
                                               double threshold, bool sameParameters,
                                               IntervalVector2D& range, bool* exceeded,
                                               IsectProjPoint* result) const;
  // The point of the curve farthest from this surface among 11 samples at tenths of
  // `range` (null: the curve's limits), projected onto a tree of this surface: `result`
  // (reset first) end1 on this surface, end2 the curve point with its parameter and the
  // curve. `exceeded` (may be null) false first; a positive threshold passed sets it and
  // stops the sampling. The curve's limits error is returned at once; otherwise the last
  // error of the tree and the projections.
  virtual Error Compute_CurveMaximumDistance(Curve const* curve, Interval const* range, double threshold,
                                             bool* exceeded, IsectProjPoint* result) const;
  // SurfaceIntersector::Intersect_Curve(this, curve, limits, range, points): the points
  // where the curve meets this surface, sorted along the curve, end1 on this surface and
  // end2 on the curve (the array emptied first).
  virtual Error Intersect_Curve(Curve const* curve, IntervalVector2D const* limits, Interval const* range,
                                Array<IsectProjPoint>* points) const;
  // SurfaceIntersector::Intersect_Surface(this, other, limits, otherLimits, tolerance,
  // curves): the intersection curves (new, owned by the caller) of this surface (their
  // first surface) and the other, in the emptied list.
  virtual Error Intersect_Surface(Surface const* other, IntervalVector2D const* limits,
                                  IntervalVector2D const* otherLimits, double tolerance,
                                  EntityList<IntersectionCurve>* curves) const;
  // The curve projected along `direction` onto this surface, within the tolerance, as new
  // parameter-space curves on this surface (owned by the caller) in `result` (emptied
  // first). A plane that the direction meets at more than about 0.1 degree (|normal .
  // direction| > 0.001745328) takes the exact projection of the curve's B-spline form;
  // every other case goes to the curve projector of the surface layer.
  virtual Error VectorProject_Curve(Curve const* curve, Vector3D const& direction, double tolerance,
                                    EntityList<PSpaceCurve>* result) const;
  // Default: clipped (may be null) false, 2088 (Invalid_entity): the kind cannot grow.
  virtual Error Extend(IntervalVector2D const& limits, bool option, bool* clipped);
  // Default: clipped false; grows by Tolerance::ModelSize_ in both directions
  // (Extend_By_Length); the point and box are not looked at.
  virtual Error Extend(Vector3D const* point, IntervalVector3D const* box, bool option,
                       bool* clipped);

  virtual Error Evaluate(Vector2D const& uv, Vector3D& S) const = 0;
  virtual Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su,
                                  Vector3D& Sv) const = 0;
  virtual Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                     Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const = 0;
  virtual Error Inquire_Limits(IntervalVector2D& limits) const = 0;
  // A new B-spline surface (owned by the caller, bound to nothing) over the box (the
  // whole surface when null) within the tolerance; `approximate` tells whether it is an
  // approximation, `deviation` the distance reached.
  virtual Error Create_BSpline(IntervalVector2D const* limits, double tolerance,
                               BSplineSurface** result, bool* approximate,
                               double* deviation) const = 0;
  // A new 3-D curve (owned by the caller) of the parameter `dir` held at `value`, over
  // `range` of the other parameter (its limits when null), whose parameter is that other
  // surface parameter.
  virtual Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir,
                                                      Interval const* range, double tolerance,
                                                      Curve** result, double* deviation) const = 0;
  // The curve projected along this surface's normals, within the tolerance, as new
  // parameter-space curves on this surface (owned by the caller), in `result` (emptied
  // first). On a plane the curve's B-spline form is projected exactly (the plane fast
  // path of the surface layer); otherwise the projector of the surface layer answers. Both
  // are reached through CurveProjectionServices; until it is installed, or without the
  // projector's entry, logs "Surface::NormalProject_Curve:  Curve projection services are
  // not installed!\n" and returns 3 (Missing_callback) with the list empty.
  virtual Error NormalProject_Curve(Curve const* curve, double tolerance,
                                    EntityList<PSpaceCurve>* result) const;

  // A usable partial in dir at or near uv: the dir-partial itself when its squared
  // length exceeds Tolerance::DivideByZero_ squared (the evaluation's result); otherwise
  // the dir-partial at the first point, walking from uv in the other parameter towards
  // its middle with doubling steps, where it is usable: 2064 (Singular_surface). 2065
  // (Nonlocalsing_surface) when the other partial is zero, the first step is not above
  // Tolerance::AbsPrecision, or the walk leaves the limits.
  Error Evaluate_Partial_AtSingularity(Vector2D const& uv, unsigned char dir,
                                       Vector3D& partial) const;
  // Create_BSpline, then a derived CopyEvent from this surface to the new one; the
  // broadcast's result. An error of Create_BSpline is returned with no event; the new
  // surface is in `result` whatever the broadcast returns (the caller owns it).
  Error Create_BSplineCopy(IntervalVector2D const* limits, double tolerance,
                           BSplineSurface** result, bool* approximate, double* deviation) const;
  // A B-spline surface of the two degrees fitted to the surface over the box (the limits
  // when null) within the tolerance, with at most 100 intervals per direction. `result` is
  // null first, then the fitted surface (owned by the caller), also when an error comes
  // with it; the fitter's error. Runs in the B-spline layer (BSplineSurfaceServices).
  Error Create_BSplineApproximation(IntervalVector2D const* limits, double tolerance, int degreeU, int degreeV,
                                    BSplineSurface** result) const;
  // A new isoparameter curve (owned by the caller) of this surface with the parameter `dir`
  // held at `value`, over `range` of the other parameter (its limits when null): the
  // surface layer's IsoparameterCurve::Create, reached through CurveProjectionServices.
  // Until that table is installed, or without its entry, logs
  // "Surface::Create_IsoparameterCurve:  Curve projection services are not installed!\n"
  // and returns 3 (Missing_callback), `result` null.
  Error Create_IsoparameterCurve(unsigned char dir, double value, Interval const* range,
                                 IsoparameterCurve** result) const;
  // The surface curves that rest on this surface: the SurfaceCurve entities referencing it
  // through a child reference, in the order of its observer chain (the list is emptied
  // first).
  void Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const;

protected:
  // Both register the surfaces' B-spline conversion with the instances (once per
  // process): before a placement that is not a similarity, an explicit copy of a surface
  // that is not a B-spline surface becomes its B-spline copy over its own limits with
  // tolerance 0 (Create_BSplineCopy, with its event).
  Surface();
  Surface(Surface const& other);
  ~Surface() override = default;

  // Grows each interval of the limits at both ends by (length / average length) of its
  // width, then Extend(limits). clipped (may be null) false first; the average-length
  // error is returned; 2064 (Singular_surface) when an average length is not above
  // Tolerance::LargeSamePoint_.
  virtual Error Extend_By_Length(double lengthU, double lengthV, bool option, bool* clipped);

  // The closest approach of this surface and another geometry (Geometry::Compute_MinimumDistance
  // calls it), end1 on this surface; the result reset first and, with a window, the stop
  // flag false first. A Point: the nearest point of the surface to it, end2 naming the
  // point. Any other geometry: the distance between projection trees of the two, in the
  // surface layer (missing table or entry: the message above and 3).
  Error Internal_Compute_MinimumDistance(Geometry const* other, Interval const* window, bool* stop,
                                         IsectProjPoint* result) const override;

private:
  // One curve of Compute_AverageLength (owned by the caller): the isoparameter curve of
  // `held` at `value` over `along`, or the surface's own curve when no isoparameter curves
  // can be made.
  Error Create_AverageLengthCurve(unsigned char held, double value, Interval const& along,
                                  Curve** curve) const;
};

} // namespace RQ

#endif
