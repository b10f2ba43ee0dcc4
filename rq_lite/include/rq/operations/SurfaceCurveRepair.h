// SurfaceCurveRepair: makes the two geometric descriptions of one coedge agree, the
// surface curve that lies on the face's surface and the 3-D curve of the edge. It
// measures how far the surface curve's image lies from the 3-D curve, decides which of the
// two to rebuild from the other (by projecting the 3-D curve onto the surface, or by
// mapping the surface curve into space), replaces a parameter-space curve that runs along
// a constant u or v by an exact isoparameter curve (a seam curve where it lies on the seam
// of a closed surface), and reports the orientation of each new curve. A 3-D curve that
// the surface curve leads is still kept when it lies on the surface curve's image within
// Tolerance::LargeSamePoint_ (no parametric check asked). The static Repair
// retries a failed repair with a doubled mapping tolerance up to a limit.
//
// The class stands outside namespace RQ and works on RQ types. A repairer is a plain object
// built on the stack for one repair; its fields are listed below in their fixed order. The
// other operations are static and keep no state, except for the process-wide count of
// snapshot files of Write_File (an atomic integer, starting at 0).
//
// Ownership: the inputs are borrowed and never changed; they are kept alive (bound without
// being owned) while the static Repair runs, so deleting the temporary curves made on them
// cannot take them along. The new curves are made by the repair and handed to the caller
// through the static Repair, which owns them from then on; the destructor deletes nothing,
// so whoever runs the member Repair alone deletes `newSurfaceCurve` and `newCurve`. Every
// new curve is announced by a derived CopyEvent from the curve it replaces.
//
// Senses: 0 means that a curve runs with the coedge, 1 against it. Isoparameter directions
// are numbered by the parameter that is constant (0 for u, 1 for v); seam sides are 0 for
// the lower and 1 for the upper limit of the closed direction.
//
// Errors: every operation but the constructor, the destructor, Inquire_Modified and
// Check_2Dto3DMapping returns an Error (0 on success): 2082 (Surfacecurve_not_onsurf) for a
// surface curve off its surface without a 3-D curve to project; 2051
// (Parameter_outofrange) when a projection does not give exactly one surface curve; 2088
// (Invalid_entity) from the seam test of a curve without a surface; 2089
// (Invalid_specification) for a mapping tolerance that is not positive and for a snapshot
// tag that names a path; otherwise the code of the geometry operation that failed.
// Recognition that does not apply is no failure: the reason is logged as information and
// no curve results. Messages go through the error logger.
//
// Threads: a repairer is used on one thread; the snapshot counter is the only shared
// value. The inputs must not change while they are repaired.
#ifndef RQ_OPERATIONS_SURFACECURVEREPAIR_H
#define RQ_OPERATIONS_SURFACECURVEREPAIR_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Curve;
class CurveOnSurfCoarseMapping;
class Interval;
class IsoparameterCurve;
class PSpaceCurve;
class SeamCurve;
class Surface;
class SurfaceCurve;
} // namespace RQ

class SurfaceCurveRepair
{
public:
  // The repair of one coedge's geometry. The outputs are null and the given senses first.
  // A `mapTol` that is not positive ("SurfaceCurveRepair::Repair:  Mapping tolerance must
  // be positive (mapTol = %g)!\n"), and a call without a surface or with neither curve
  // ("SurfaceCurveRepair::Repair:  A Surface and a SurfaceCurve or Curve must be
  // supplied!\n"), fail at once with 2089 (Invalid_specification), logged as errors. Each
  // attempt runs the member Repair; a failed attempt is retried with the tolerance doubled
  // (logging "SurfaceCurveRepair::Repair:  Trying to rerepair using modified mapTol =
  // %f\n" and deleting that attempt's curves) while the doubled tolerance stays within the
  // larger of twice the tolerance of the second attempt and 1% of the 3-D curve's length,
  // and while the attempt's projection met no jump of the nearest point whose feet lie
  // more than four times that limit apart (SurfaceProjectCurve::UnspannedJumpShare: no
  // tolerance tried would bridge it); then the last attempt's curves and senses
  // are handed out with its code. After a successful attempt that modified the coedge
  // (Inquire_Modified) its curves and senses are handed out; otherwise the outputs stay as
  // they were set first. The new curves are the caller's.
  static RQ::Error Repair(RQ::SurfaceCurve const* surfaceCurve, RQ::Curve const* curve,
                          RQ::Interval const* surfaceCurveInterval, RQ::Interval const* curveInterval,
                          unsigned char surfaceCurveSense, unsigned char curveSense, RQ::Surface const* surface,
                          bool curveIsMaster, double mapTol, bool checkParametric,
                          RQ::SurfaceCurve** newSurfaceCurve, RQ::Curve** newCurve,
                          unsigned char* newSurfaceCurveSense, unsigned char* newCurveSense);

  // Fills the fields; `reversed` is set when the two senses differ, the new senses start
  // as the given ones, the deviation at 0 and the new curves at null.
  SurfaceCurveRepair(RQ::SurfaceCurve const* surfaceCurve, RQ::Curve const* curve,
                     RQ::Interval const* surfaceCurveInterval, RQ::Interval const* curveInterval,
                     unsigned char surfaceCurveSense, unsigned char curveSense, RQ::Surface const* surface,
                     bool curveIsMaster, double mapTol, bool checkParametric);
  ~SurfaceCurveRepair() = default;
  SurfaceCurveRepair(SurfaceCurveRepair const&) = delete;
  SurfaceCurveRepair& operator=(SurfaceCurveRepair const&) = delete;

  // One repair attempt on the fields. The surface curve stays the base when it lies on the
  // surface and its image is acceptable, or when the 3-D curve is to be rebuilt from it; a
  // PSpaceCurve base is then recognised as an isoparameter curve when it is constant
  // within 1e-9 in u or v. Otherwise, and without a surface curve, the 3-D curve is
  // projected onto the surface (an isoparameter line of it when it is one) and the new
  // 3-D curve is the image of the projection. Log texts (information unless stated):
  // "Mapping 2-D %s to get 3-D Curve\n", "Projecting 3-D %s to get 2-D SurfaceCurve\n",
  // the warning "SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on
  // Surface\n", the errors "SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not
  // lie on Surface, and no Curve supplied\n" (2082) and "SurfaceCurveRepair::Repair:
  // Curve projection did not produce a single SurfaceCurve\n" (2051) and, for a 3-D curve
  // whose limits or points are not finite, "SurfaceCurveRepair::Repair:  %s to project is
  // not finite!\n" (2051, nothing projected). Without a surface, or
  // with neither curve, 2089 and nothing is done.
  RQ::Error Repair();

  // A new surface curve or 3-D curve was made, or a new sense differs from the given one.
  bool Inquire_Modified() const;

  // Whether the surface curve's image is an acceptable stand-in for the 3-D curve within
  // `tolerance`. `deviation` is Tolerance::Infinity and `geometryAgrees` false first. With
  // `checkParametric` the curves must agree at equal relative parameters (a deviation at
  // most the tolerance accepts at once; otherwise "Parametric dev of %s%s from image of %s
  // = %7.5f (at least)\n"). With `checkGeometric` the end points and then the largest
  // distance from the 3-D curve to the surface curve are measured; within the tolerance
  // the geometry agrees, and the mapping is acceptable unless the parametric check was
  // asked. Curves found running the other way than `reversed` says, or a distance that is
  // not single-valued, give the warning "SurfaceCurveRepair::Check_2Dto3DMapping:
  // Inconsistent curve projected orientations - length = %7.5f\n" and false; a deviation
  // beyond the tolerance gives "Projected dev of %s%s from image of %s = %7.5f (at
  // least)\n" and false. A distance that cannot be measured counts as infinite.
  static bool Check_2Dto3DMapping(RQ::SurfaceCurve const* surfaceCurve, RQ::Curve const* curve,
                                  RQ::Interval const* surfaceCurveInterval, RQ::Interval const* curveInterval,
                                  double tolerance, bool reversed, bool checkParametric, bool checkGeometric,
                                  double* deviation, bool* geometryAgrees);

  // The isoparameter (or seam) curve along which the surface curve runs on the surface,
  // when its parameter-space box is narrower than 2 x `tolerance` in u or v (the
  // narrower): its value snapped onto a limit within the tolerance or moved by whole
  // periods into the limits, its running range snapped onto the limits, accepted across
  // the seam of a direction whose limits are one period when no wider than the period, or
  // moved by whole periods into the limits otherwise. `result` is null, `reversed` false
  // first; `reversed` says the curve runs down the range; `deviation` is the box's
  // half-width (for a seam curve, the distance of the measured value from the seam). A
  // curve that cannot be taken logs why ("SurfaceCurveRepair::Inquire_IsoparameterCurve:
  // Skipping constant-parameter SurfaceCurve ...") and gives 0 without a result.
  static RQ::Error Inquire_IsoparameterCurve(RQ::SurfaceCurve const* surfaceCurve, RQ::Surface const* surface,
                                             double tolerance, RQ::IsoparameterCurve** result, bool* reversed,
                                             double* deviation);

  // The seam curve that stands for the isoparameter curve: when its constant value v lies
  // within 1% of the surface's interval [lo, hi] in the constant direction of lo (side 0)
  // or else of hi (side 1), the surface is closed in that direction, and the surface
  // points at v and at that end (both at the middle of the other direction's limits) lie
  // at most `tolerance` apart, a new SeamCurve on that side over the curve's limits.
  // `result` is null and `distance` 0 first; `distance` is the distance of the two points
  // once a side is chosen, also when the curve is not taken for a seam.
  static RQ::Error IsoparameterCurve_Inquire_SeamCurve(RQ::IsoparameterCurve const* curve, double tolerance,
                                                       RQ::SeamCurve** result, double* distance);

  // The isoparameter (or seam) curve of a surface curve whose parameter-space B-spline is
  // a non-rational straight segment of two control points with exactly the same u (or
  // else v): over the other parameter's values in increasing order; `reversed` when the
  // second point's running value is not above the first's. A range outside the surface's
  // limits logs "SurfaceCurveRepair::Inquire_ExactIsoparameterCurve:  Skipping
  // constant-parameter PSpaceCurve outside primary Surface interval!\n" and gives no
  // result. `result` null and `reversed` false first.
  static RQ::Error Inquire_ExactIsoparameterCurve(RQ::SurfaceCurve const* surfaceCurve, RQ::Surface const* surface,
                                                  RQ::IsoparameterCurve** result, bool* reversed);

  // With both curves given: records the larger end distance under `reversed` as
  // `endDeviation`; beyond `mapTol`, when the opposite orientation brings the ends ten
  // times closer, logs the warning "SurfaceCurveRepair::Check_RelativeOrientations:
  // Reversing relative orientations - specified orientation of %s likely incorrect!\n"
  // and inverts the sense of the curve that is not the master (the surface curve's when
  // `curveIsMaster`), recomputing `reversed`. The end comparisons' code.
  RQ::Error Check_RelativeOrientations();

  // Writes the repairer's geometry (the surface, the new 3-D curve or else the 3-D curve,
  // the new surface curve or else the surface curve) as the XML native file
  // "SurfaceCurveRepair.<tag>.<count>.vusk" in the current folder, counting the snapshots
  // of the process (logging the debug text "About to write %d Entities to %s\n"); from the
  // 101st request on nothing is written and the warning "SurfaceCurveRepair:  Skipping
  // excessive snapshot file #%d\n" is logged with 0 returned. A null tag, or one holding
  // a path separator or "..", logs "SurfaceCurveRepair::Write_File:  Snapshot tag must
  // not name a path!\n" as an error and gives 2089 with nothing written or counted. The
  // writer's code otherwise.
  RQ::Error Write_File(char const* tag) const;

  // The fields, in their fixed order.
  RQ::SurfaceCurve const* surfaceCurve; // the coedge's surface curve; may be null
  RQ::Curve const* curve;               // the edge's 3-D curve; may be null (not both)
  RQ::Interval const* surfaceCurveInterval; // part of the surface curve in use; null: all
  RQ::Interval const* curveInterval;        // part of the 3-D curve in use; null: all
  unsigned char surfaceCurveSense;
  unsigned char curveSense;
  RQ::Surface const* surface;
  bool curveIsMaster; // the 3-D curve is trusted; also enables the geometric comparison
  double mapTol;      // largest allowed distance of the surface curve's image from the curve
  bool checkParametric; // the curves must agree at equal relative parameters too
  bool reversed;        // the two senses differ
  double endDeviation;  // largest end distance, set by Check_RelativeOrientations
  RQ::SurfaceCurve* newSurfaceCurve;
  RQ::Curve* newCurve;
  unsigned char newSurfaceCurveSense;
  unsigned char newCurveSense;

private:
  // The two paths of an attempt: from the surface curve (which may turn out to need the
  // projection after all: `project` set, nothing made), with its restricted copy handed
  // out for deletion; and by projection of the 3-D curve.
  RQ::Error Repair_FromSurfaceCurve(bool* project, RQ::PSpaceCurve** restricted);
  RQ::Error Repair_ByProjection();
  // The normal projection of `source` onto the surface at `mapTol` into `projected`, from
  // `mapping` (its coarse mapping, generated; may be null) where the projection can take it.
  // A failed projection of the surface layer's own puts the distance of the feet across a
  // jump of the nearest point that no bridge spans in *unspannedJump (0 otherwise).
  RQ::Error Project_Normally(RQ::Curve const* source, RQ::CurveOnSurfCoarseMapping const* mapping,
                             RQ::EntityList<RQ::PSpaceCurve>* projected, double* unspannedJump) const;

  // What the last projection of an attempt met: the distance of the feet across a jump of
  // the nearest point that no bridge at its tolerance spans (0: none), for the retries.
  double unspannedJump_ = 0.0;
};

#endif
