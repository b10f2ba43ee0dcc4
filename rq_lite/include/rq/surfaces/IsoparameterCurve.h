// IsoparameterCurve: the surface curve along which one parameter of its support surface is
// held constant. The direction names the constant parameter (0: u is held and the curve
// runs along v; 1: v is held and the curve runs along u), the isoparameter is its value and
// the curve's own parameter is the other surface parameter, unchanged: with direction 0 the
// point at t is the surface point at (isoparameter, t), with direction 1 at
// (t, isoparameter). The curve stores only the support, the direction, the isoparameter, its
// limits (a range of the running surface parameter) and a tolerance; all geometry comes
// from the surface.
//
// The cache: two derived curves are built together on first use and kept in one record
// (CachedCurveData) until a change of the curve's data discards it:
//   - the parameter-space image, a 2-D degree-1 B-spline from (iso, lo) to (iso, hi)
//     (direction 0) or (lo, iso) to (hi, iso) (direction 1): every point and
//     first-derivative evaluation runs through it and the surface;
//   - the surface's own 3-D curve of the isoparameter (a Line on a plane, a B-spline taken
//     from the control net of a B-spline surface), relimited to the curve's limits: it
//     serves second derivatives and every surface-curve default that works through
//     Inquire_CachedCurve (length, extent box, B-spline form, nearest point).
// A build never fails as such: the failure of either step is kept in the record and
// returned by Inquire_CachedCurve and Inquire_ActualTolerance (and so by
// Evaluate_2ndDerivative) until the record is discarded; a record without a
// parameter-space B-spline makes the point evaluations return that failure too. A curve
// without a support (read from a file and not yet mapped) gives 2088 (Invalid_entity) from
// every evaluation and edit that needs the surface.
// Relimit, Extend, Apply_PeriodicPSpaceShift, Internal_PSpaceTransform and a new tolerance
// discard the record; a 3-D transform and a copy carry it along.
//
// Record "IsoparameterCurve": the entity header, the support's UID (WriteEntityUID), the
// direction (WriteUInt8), the isoparameter (WriteReal64) and the limits (WriteInterval).
// The tolerance and the cache are not written: a curve read back has tolerance 0. A
// direction other than 0 or 1 is refused by Create (2089) and by the reader (2091).
//
// Lifetime: made by Create (Surface::Create_IsoparameterCurve forwards to it), by the
// record reader and by copying; the caller owns the new curve and releases it with Delete.
// The curve is a strongly binding child of its support (a ChildReferenceAttribute on the
// surface, through which the surface lists its surface curves): the surface cannot be
// deleted alone while the curve stands, and deleting the curve deletes the surface too
// unless something else binds it. A refused Create references no surface. Relimit, Extend,
// Apply_PeriodicPSpaceShift and Assign_Tolerance (with a new value) broadcast one
// ChangeEvent of the curve; Create, assignment and the transforms broadcast nothing.
//
// Threads: only the lazy build of the cache is locked (by the record holder's mutex), so
// concurrent queries of an unchanged curve build one record; edits must not run while
// another thread reads the curve.
#ifndef RQ_SURFACES_ISOPARAMETERCURVE_H
#define RQ_SURFACES_ISOPARAMETERCURVE_H

#include <cstdint>

#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/ParentReference.h"
#include "rq/object/PrivateSupportEntityReference.h"

namespace RQ
{

class BSplineCurve;
class NativeFileReader;
class PSpaceCurve;

class IsoparameterCurve : public SurfaceCurve
{
  RQ_DECLARE_CLASSID(IsoparameterCurve)

public:
  // The cache record: the parameter-space B-spline (a private support of the owning curve),
  // the surface's 3-D curve (bound by the record), the tolerance the surface reported for
  // it (0 when it made none) and the status of the build (0, the parameter-space failure,
  // or the 3-D failure, which wins when both fail). Cached curves live as long as some
  // record refers to them.
  class CachedCurveData
  {
  public:
    // An empty record owned by the curve (a null owner is refused with the mutual
    // reference's owner message).
    explicit CachedCurveData(IsoparameterCurve const* owner);
    // The same owner, the same two curves, tolerance and status.
    CachedCurveData(CachedCurveData const& other);
    // Both references follow the other's curves; tolerance and status are copied; the owner
    // stays.
    CachedCurveData& operator=(CachedCurveData const& other);
    // Releases the 3-D curve first, then the B-spline.
    ~CachedCurveData();

    PrivateSupportEntityReference<BSplineCurve> pspaceBSplineCurve_;
    BindingEntityReference<Curve> cachedCurve_;
    double actualTolerance_ = 0.0;
    Error error_ = Error::No_errors;

    // What a build that succeeded without logging anything was made from: the support, the
    // direction, isoparameter, limits and tolerance, and the event generation once it was
    // made. Only Compute_CachedCurveData sets it; a copied or assigned record (a transformed
    // or copied cache) has none. While the curve's fields and the generation are the same,
    // building again would give the same curves and no message.
    struct Source
    {
      Surface const* surface = nullptr;
      unsigned char direction = 0;
      double isoparameter = 0.0;
      Interval limits = Interval::Invalid();
      double tolerance = 0.0;
      std::uint64_t generation = 0;
    };
    bool quiet_ = false;
    Source source_;
  };

  // A new curve (owned by the caller) on the surface, holding `direction` (0 or 1) at
  // `isoparameter`, over `limits` (the surface's running interval when null). `result` is
  // null first and on every failure: 2089 (Invalid_specification) for a null surface or
  // another direction; the surface's code when its limits cannot be had; 2075
  // (Interval_too_small), logging "IsoparameterCurve::Create:  Limits too small!!\n\tSurface
  // limits = %s\n\tIsoparameterCurve limits = %s\n", when hi - lo is not above
  // Tolerance::Convergence (lo > hi included). The isoparameter and limits are not checked
  // against the surface (Check_Integrity does). No event.
  static Error Create(Surface const* surface, unsigned char direction, double isoparameter,
                      Interval const* limits, IsoparameterCurve** result);

  // The support surface, null when the reference is empty.
  Surface* Inquire_Surface() const { return surface_.Get(); }
  // The constant parameter's index (0 u, 1 v) and the running one (the other).
  unsigned char Inquire_Direction() const { return direction_; }
  unsigned char Inquire_RunningDirection() const { return direction_ == 0 ? 1 : 0; }
  double Inquire_Isoparameter() const { return isoparameter_; }

  // New limits [a, b] of the running parameter: accepted when they lie in the support's
  // running interval S; otherwise, when the curve is not periodic, "IsoparameterCurve::
  // Relimit:  Cannot relimit outside primary interval of non-periodic %s!!..." and 2051;
  // on a surface spanning one whole period P, at most one period long (else "...Cannot
  // relimit to more than one period of periodic %s!!..." and 2051; limits longer than P by
  // no more than 16 units in the last place of P's largest bound are rounding and kept
  // as [a, a + P]); on a surface covering
  // part of a period, the limits shifted by whole periods towards S's middle must lie in S
  // (else "...Periodically shifted new limits lie outside limited interval of periodic
  // %s!!..." and 2051). Accepted limits are stored as given, never shifted; not longer than
  // Tolerance::Convergence logs "IsoparameterCurve::Relimit:  New interval too small!!..."
  // and gives 2075. Then the cache is discarded and a ChangeEvent broadcast (its result),
  // also for equal limits; limits equal bit for bit to the current ones keep a record that
  // Reusable_CachedCurveData accepts (it is what the next use would build again). The
  // surface's code when its limits fail. A refusal changes nothing.
  Error Relimit(Interval const& limits);
  // Sets `second` to null, logs "INTERNAL ERROR:  IsoparameterCurve::Split:  Not
  // implemented!\n" and returns 6 (Not_implemented).
  Error Split(double t, IsoparameterCurve** second);

  // The cache record, built on first use (the curves' error is kept in it).
  CachedCurveData const& Inquire_CachedCurveData() const;
  // The cached parameter-space B-spline, null when its build failed.
  BSplineCurve const* Inquire_PSpaceBSplineCurve() const;
  // Discard the record (both the same: the record is one unit); 0.
  Error Flush_CachedCurve();
  Error Flush_CachedPSpaceBSplineCurve();

  // "Isoparameter Curve".
  char const* Inquire_Description() const override;
  // The level is not used; the array (when given) is emptied and stays empty. 2088 without
  // a support, or (logging "INTERNAL ERROR:  IsoparameterCurve::Check_Integrity:  Surface
  // does not point to this IsoparameterCurve!\n") when the support does not list the curve;
  // 2051 with the step's message when the isoparameter or the limits lie outside what the
  // surface allows (shifted by whole periods on periodic surfaces); 2075 with "...Limits too
  // small!!..." for limits not longer than Tolerance::Convergence; the surface's code when
  // its limits fail. The cache is not examined.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  IsoparameterCurve* Copy(bool share) const override;

  // The support's periodicity in the running direction, with its period interval.
  bool Inquire_Periodic(Interval* period) const override;
  // The limits, with the support's discontinuities in the running direction strictly
  // inside them (farther than 2 Tolerance::Convergence from either end) in between; the end
  // kinds (when asked) are -1 open, 0 closed, 1 periodic, from this curve's own shape.
  void Inquire_Discontinuities(Array<double>& parameters, Array<int>* kinds) const override;
  // Limits [a, b] that contain the current ones (or, on a periodic curve, span at least a
  // period) go to Relimit; narrower ones log "IsoparameterCurve::Extend:  Cannot relimit
  // inside primary interval of %s %s!!\n\tPrimary = %s\n\tNew = %s\n" ("periodic" or
  // "non-periodic", this curve's description) and give 2051. Beyond what the surface allows
  // (as in Relimit) the request is cut back to it and `clipped` set when the pointer is
  // given, else 2051 with Relimit's kind of message under "IsoparameterCurve::Extend". The
  // second argument is not used.
  Error Extend(Interval const& limits, bool extrapolate, bool* clipped) override;
  // `flag` false when given, then the curve default.
  Error Extend(Vector3D const* points, IntervalVector3D const* box, bool extrapolate,
               bool* flag) override;

  // The support's point at the parameter-space image's point at t; the surface's code.
  Error Evaluate(double t, Vector3D& point) const override;
  // The point and du Su + dv Sv; on a surface failure the derivative is zero and the
  // surface's code returned.
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& derivative) const override;
  // The cached 3-D curve's second derivative; the cache's failure with zero outputs.
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& derivative,
                               Vector3D& secondDerivative) const override;
  // The limits; 0.
  Error Inquire_Limits(Interval& limits) const override;

  // True when `surface` is the support (without a support: only for null).
  bool Inquire_OnSurface(Surface const* surface) const override;
  // The list emptied, then the support appended.
  void Inquire_Surfaces(EntityList<Surface>* surfaces) const override;
  // The operations that name a surface give 2082 (Surfacecurve_not_onsurf) when it is not
  // the support. Evaluate_Normal: the support's point, partial-built derivative and normal
  // at the image's point; 0 whatever the surface's normal evaluation reported.
  Error Evaluate_Normal(Surface const* surface, double t, Vector3D& point, Vector3D& derivative,
                        Vector3D& normal) const override;
  // The image's (u, v) at t (and its derivative); 0.
  Error Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const override;
  Error Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                            Vector2D& uvDerivative) const override;
  // The extent box of the image B-spline's data.
  Error Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const override;
  // A PSpaceCurve on the support holding a copy of the image B-spline, relimited to
  // `limits` when given and different; the flag false and the accuracy 0 (the image is
  // exact, the tolerance is not used). 2 when the copy cannot be made; PSpaceCurve::Create's
  // code, else the relimit's.
  Error Create_PSpaceCurve(Surface const* surface, Interval const* limits, double tolerance,
                           PSpaceCurve** curve, bool* flag, double* actualTolerance) const override;
  // The tolerance handed to the surface when it makes the 3-D curve.
  double Inquire_Tolerance() const override;
  // The record's actual tolerance; its status.
  Error Inquire_ActualTolerance(double* actualTolerance) const override;
  // isoparameter += shift[direction]; a non-zero running shift moves both limits; the cache
  // is discarded and a ChangeEvent broadcast (its result), also for a zero shift.
  Error Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift) override;
  // The same value: 0, nothing changes. Another: stored, the cache discarded, a ChangeEvent
  // broadcast (its result).
  Error Assign_Tolerance(double tolerance) override;
  // The image B-spline when `surface` is the support, else null.
  BSplineCurve const* Inquire_PSpaceBSplineCurve(Surface const* surface) const override;
  // The record's 3-D curve (null when none) and actual tolerance; its status.
  Error Inquire_CachedCurve(Curve const** curve, double* actualTolerance) const override;

protected:
  IsoparameterCurve();
  IsoparameterCurve(IsoparameterCurve const&) = delete;
  // The support, direction and isoparameter of the other curve; from another curve also
  // the limits, the tolerance and the cache record (which then references the same cached
  // curves). Logs "Entity::operator=:  Cannot use between different classes\n" for another
  // class and carries on. No event.
  IsoparameterCurve& operator=(IsoparameterCurve const& other);
  // Releases the cache record, then the surface reference.
  ~IsoparameterCurve() override;

  // The 3-D transform: a scale s (mean length of the images of the unit axes) that differs
  // from 1 by more than Tolerance::Convergence scales a positive tolerance, held within
  // [LargeSamePoint_, 1000 LargeSamePoint_] (widened to keep the old tolerance), or
  // discards the cache when the tolerance is not positive; a built record is carried along
  // (its 3-D curve transformed by the transformer, its actual tolerance scaled). 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // The support's parameter space took the scale-and-translation matrix (any off-diagonal
  // entry logs "IsoparameterCurve::Internal_PSpaceTransform:  Transform must contain scale
  // and translation only!\n" and gives 2096): the isoparameter and the limits follow (ends
  // swapped for a negative scale), the cache is discarded and the trimmed curves on this
  // curve follow; the last non-zero code of those, else 0. No event.
  Error Internal_PSpaceTransform(EntityTransformer* transformer, Surface const* surface,
                                 TransformMatrix const& matrix) override;
  // A new curve assigned from this one; a built record becomes the copy's own, with deep
  // copies of both cached curves.
  Entity* Internal_Copy() const override;
  // The scanner's Scan_Parent of the support, both flags false.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The support through the mapper as a Surface; failures are recorded in the mapper. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "IsoparameterCurve"; the first failing write's error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads one record into a new curve; `result` is null first and on the first failing
  // read, whose error is returned; a direction other than 0 or 1 gives 2091
  // (Parsing_error).
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

  // The record's fields after the header, shared with the seam curve's record: the
  // support's UID, the direction, the isoparameter and the limits.
  Error Write_NativeFields(NativeFileWriter* writer) const;
  // Reads those fields into `curve` (an empty curve): the first failing read's error; 2091
  // for a direction other than 0 or 1.
  static Error Read_NativeFields(NativeFileReader const* reader, IsoparameterCurve* curve);
  // Gives `copy` (assigned from this curve) a record of its own with deep copies of this
  // curve's cached curves when this curve's record is built; else `copy` keeps none.
  void Copy_CachedCurveDataInto(IsoparameterCurve* copy) const;
  // The support's parameter box; its code.
  Error Inquire_SurfaceLimits(IntervalVector2D& box) const;

  // The record builders.
  static CachedCurveData Compute_CachedCurveData(IsoparameterCurve const* curve);
  // True when the held record was built, without error or message, from this curve's
  // support, direction, isoparameter, limits and tolerance as they are now (bit for bit),
  // no event that may announce a change of geometry came since, and `limits` are the
  // curve's limits bit for bit: the record stays what a build over `limits` would give.
  bool Reusable_CachedCurveData(Interval const& limits) const;
  // The image B-spline (owned by the caller); the codes of the line and B-spline makers.
  Error Compute_CachedPSpaceBSplineCurve(BSplineCurve** bspline) const;
  // The surface's 3-D curve of the isoparameter at `tolerance`, relimited to the limits
  // (owned by the caller); 2084 when it came bound, 2088 (logging "INTERNAL ERROR:
  // IsoparameterCurve::Compute_CachedCurve:  Unable to relimit cached Curve (%s)\n") for a
  // class that cannot be relimited, else the surface's or the relimit's code.
  Error Compute_CachedCurve(double tolerance, Curve** curve, double* actualTolerance) const;

  ParentReference<Surface> surface_;
  unsigned char direction_ = 0;
  double isoparameter_ = 0.0;
  Interval limits_ = Interval::Invalid();
  double tolerance_ = 0.0;
  LazyPointer<CachedCurveData, IsoparameterCurve, &IsoparameterCurve::Compute_CachedCurveData>
    cachedCurveData_;

private:
  // The image's point (and derivative, when asked) at t: the record's status when it has
  // no B-spline.
  Error Evaluate_PSpace(double t, Vector2D& uv, Vector2D* uvDerivative) const;
  // How limits [a, b] fit the support's running interval `running`: Fits, or the reason
  // they do not. `period` receives the running period (when periodic) and `shifted` the
  // limits moved by whole periods towards the interval's middle (partial-period surfaces),
  // or, for limits a few rounding units longer than the full period they stand for, the
  // period from their start (OnePeriodRounded).
  enum class LimitsFit
  {
    Fits,
    OnePeriodRounded,
    OutsideNonPeriodic,
    MoreThanOnePeriod,
    ShiftedOutside
  };
  LimitsFit Classify_RunningLimits(Interval const& running, Interval const& limits, Interval& period,
                                   Interval& shifted) const;
  // Logs the refusal of `fit` under the operation's name ("IsoparameterCurve::Relimit").
  void Log_RunningLimits(char const* operation, LimitsFit fit, Interval const& running,
                         Interval const& period, Interval const& limits, Interval const& shifted) const;
  // Carries a built record along a 3-D transform: its 3-D curve transformed by the
  // transformer (the record discarded when that fails or there is none), its actual
  // tolerance multiplied by `scale` when `scaled`.
  void Transform_CachedCurveData(EntityTransformer* transformer, TransformMatrix const& matrix,
                                 bool scaled, double scale);
};

} // namespace RQ

#endif
