// SurfaceCurveRepair: the repair of the surface curves of coedges. This header holds the
// operation that the layers below use on their own: the test whether an isoparameter
// curve lies on the seam of its surface, and the seam curve that then stands for it.
//
// The class stands outside namespace RQ and works on RQ types; the operation here is
// static and keeps no state.
//
// Errors: 0 on success; 2088 (Invalid_entity) for an isoparameter curve without a
// surface; the seam curve's creation code otherwise. A curve that is not on a seam is no
// failure: the result is null.
//
// Ownership: a seam curve handed out is new and owned by the caller.
//
// Threads: re-entrant; the curve and its surface must not change meanwhile.
#ifndef RQ_OPERATIONS_SURFACECURVEREPAIR_H
#define RQ_OPERATIONS_SURFACECURVEREPAIR_H

#include "rq/base/Error.h"

namespace RQ
{
class IsoparameterCurve;
class SeamCurve;
} // namespace RQ

class SurfaceCurveRepair
{
public:
  // The seam curve that stands for the isoparameter curve: when its constant value v lies
  // within 1% of the surface's interval [lo, hi] in the constant direction of lo (side 0)
  // or else of hi (side 1), the surface is closed in that direction, and the surface
  // points at v and at that end (both at the middle of the other direction's limits) lie
  // at most `tolerance` apart, a new SeamCurve on that side over the curve's limits.
  // `result` is null and `distance` 0 first; `distance` is the distance of the two points
  // once a side is chosen, also when the curve is not taken for a seam.
  static RQ::Error IsoparameterCurve_Inquire_SeamCurve(RQ::IsoparameterCurve const* curve, double tolerance,
                                                       RQ::SeamCurve** result, double* distance);
};

#endif
