// SeamCurve: the isoparameter curve that lies on the seam of a surface closed in the
// constant direction. Its isoparameter is exactly the low end (end 0) or exactly the high
// end (end 1) of the surface's parameter interval in that direction. Both ends give the
// same 3-D curve but two different lines in parameter space, one on each side of the
// seam; the end records which side this curve is.
//
// Invariant: the isoparameter equals the recorded end exactly. Create establishes it,
// Apply_PeriodicPSpaceShift keeps it (a seam moves by exactly one period, from the low
// end to the high end or back, and its isoparameter never drifts by rounding) and
// Check_Integrity checks it. The support is expected to be closed in the constant
// direction; only Check_Integrity checks that.
//
// Everything else is the isoparameter curve's: evaluation, limits, Relimit and Extend
// (which move the limits along the seam and leave the isoparameter and the end alone), the
// transforms and the cache.
//
// Record "SeamCurve": the fields of the isoparameter curve's record (support UID,
// direction, isoparameter, limits) followed by the end (WriteUInt8).
//
// Lifetime, events and threads: as for IsoparameterCurve (the caller owns a new curve and
// releases it with Delete; the curve binds its support; only the lazy build of the cache
// is locked). The end changes only through Apply_PeriodicPSpaceShift, copying and reading.
#ifndef RQ_SURFACES_SEAMCURVE_H
#define RQ_SURFACES_SEAMCURVE_H

#include "rq/surfaces/IsoparameterCurve.h"

namespace RQ
{

class SeamCurve : public IsoparameterCurve
{
  RQ_DECLARE_CLASSID(SeamCurve)

public:
  // A new seam curve (owned by the caller) on the surface, holding `direction` (0 or 1) at
  // the low end of the surface's interval in that direction (`end` 0) or at its high end
  // (`end` 1), over `limits` (the surface's running interval when null). `result` is null
  // first and on every failure: 2089 (Invalid_specification) for a null surface, a
  // direction other than 0 or 1 or an end other than 0 or 1; the surface's code when its
  // limits cannot be had; 2075 (Interval_too_small), logging "SeamCurve::Create:  Limits too
  // small!!\n\tSurface limits = %s\n\tIsoparameterCurve limits = %s\n" (the running interval
  // and the curve's limits), when hi - lo is not above Tolerance::Convergence. Whether the
  // surface is closed in the direction is not checked. No event.
  static Error Create(Surface const* surface, unsigned char direction, unsigned char end, Interval const* limits,
                      SeamCurve** result);

  // Which end of the support's interval in the constant direction the isoparameter lies
  // on: 0 the low end, 1 the high end.
  unsigned char Inquire_End() const { return end_; }

  // Sets `second` to null, logs "INTERNAL ERROR:  SeamCurve::Split:  Not implemented!\n" and
  // returns 6 (Not_implemented).
  Error Split(double t, SeamCurve** second);

  // "Seam Curve".
  char const* Inquire_Description() const override;
  // The isoparameter curve's check first (its code; the array, when given, is emptied and
  // stays empty). Then: a support not closed in the constant direction logs
  // "SeamCurve::Check_Integrity:  Support Surface (%s) is not closed in %s!\n" (the
  // surface's description, "U" or "V") and gives 2094 (Geometry_not_closed); an isoparameter
  // that is not exactly the recorded end of the support's interval logs
  // "SeamCurve::Check_Integrity:  Isoparameter (%lf) not at specified end of Surface
  // interval = %s!\n" and gives 2051 (Parameter_outofrange); the surface's code when its
  // limits fail.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  SeamCurve* Copy(bool share) const override;

  // A shift of the support's parameter space by whole periods. 2082 when `surface` is not
  // the support. The constant direction's interval J is the period interval of a surface
  // periodic in that direction, else the parameter interval of a surface closed in it;
  // a surface that is neither logs "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle
  // shift on non-periodic open %s!\n" and gives 2089. A non-zero shift x in the constant
  // direction must be one period towards the other end (x / |J| rounds to 1 from end 0, to
  // -1 from end 1), else "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of %f
  // in const-%s - period = %f!\n" (x, "U" or "V", |J|) and 2051 with nothing changed. Then
  // the end flips, the isoparameter curve's shift runs (limits moved by the running shift,
  // cache discarded, one ChangeEvent; its code) and the isoparameter is set exactly to the
  // new end of J.
  Error Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift) override;

protected:
  SeamCurve();
  SeamCurve(SeamCurve const&) = delete;
  ~SeamCurve() override;

  // A new seam curve assigned from this one as an isoparameter curve, with the same end; a
  // built cache record becomes the copy's own, with deep copies of both cached curves.
  Entity* Internal_Copy() const override;
  // The record "SeamCurve"; the first failing write's error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads one record into a new seam curve; `result` is null first and on the first
  // failing read, whose error is returned (2091 for a direction other than 0 or 1).
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

  unsigned char end_ = 0;
};

} // namespace RQ

#endif
