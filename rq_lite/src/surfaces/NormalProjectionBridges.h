// NormalProjectionBridges: the normal projection of a curve where its nearest point jumps.
// Over a valley of a surface (two pieces of a sheet meeting in a concave crease, say) the
// curve point above it is equally near two feet, one on each side, and the foot jumps from
// one to the other; no B-spline follows the jump, and the fit splits towards it until its
// pieces are too small. Where the two sides' feet lie close enough that some point of the
// surface is within the tolerance of both, one curve on the surface still holds the
// tolerance: it runs from the foot on one side to that point and on to the foot on the
// other side over a short range of the curve parameter about the jump (a bridge).
//
// Find_NormalProjectionBridges seeks the jumps of a projection function and bridges each;
// BridgedNormalProjectedCurve is the function with its bridges, for the fit to sample.
// Fit_MissesAJump tells whether a fit of the function that held its samples crosses a jump
// beyond the tolerance of one side's feet (no curve does when the jump exceeds two
// tolerances; the fit's check between its samples bounds only a continuous deviation).
//
// Ownership: the bridged function refers to the projection function, which must outlive
// it. Threads: as the projection function (one thread at a time).
#ifndef RQ_SURFACES_NORMALPROJECTIONBRIDGES_H
#define RQ_SURFACES_NORMALPROJECTIONBRIDGES_H

#include <utility>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class BSplineApproximatedNormalProjectedCurve;
class BSplineCurve;
class Surface;

// One bridge: over [start, end] of the curve parameter the (u, v) run straight from the
// foot at start to `middle` (at the jump, `at`) and straight on to the foot at end, through
// the joints (parameter and (u, v), in increasing order) on the way, each on the straight
// line of its half.
struct NormalProjectionBridge
{
  double start = 0.0, at = 0.0, end = 0.0;
  Vector2D from, middle, to;
  std::vector<std::pair<double, Vector2D>> joints;
};

// Seeks every jump of `function` (in its parameter-space mode) over its limits: the feet
// of 64 even samples, each gap halved while the foot at its middle lies more than a fifth
// of `tolerance` from the mean of its ends' feet, or while that offset (the bulge) departs
// by more than a tenth of `tolerance` from a quarter of the bulge over the gap it was
// halved from (every gap at least to its sixteenths), a jump being a bracket of 1e-12 of
// the limits across which the feet stay more than 0.4 `tolerance` apart (a jump of half the
// tolerance shows in the halves that hold it, or in their bulges' departure from a quarter
// of their parent's where the foot runs ever faster towards the jump). Each
// jump is bridged over 1e-6 of the limits on either side of it (1e-5 or 1e-4 where the
// narrower does not hold: the feet may change sides back and forth over a stretch about the
// jump, where both lie equally near within the rounding of the nearest-point search)
// through the point of the surface nearest to both sides' feet (on a line of the surface's
// discontinuities where the bridge crosses one next to that point and the tolerance holds
// there, else with a joint on that line), and the bridge is kept only when that point and
// the bridge's points at 33 parameters along it lie within `tolerance` of the feet. Where
// none holds and the two sides' feet lie on either side of a line of the discontinuities
// (a crease that folds the sheet), the bridge through that line's point nearest to both is
// tried the same way, where that point lies within `tolerance` of both. Only
// the widths from `leastHalfWidthShare` of the limits up are tried (1e-6 tries all three):
// where both sides lie equally near within its rounding, the nearest-point search may give
// either side's foot at one parameter as its earlier queries left it, so a bridge that
// holds for the feet this search met may leave changes of sides beside its ends for the
// fit's samples, and the caller may then ask for wider ones. A jump found inside the last
// bridge kept (another change of sides of the same stretch) is held by that bridge when its
// points at the jump's two sides lie within `tolerance` of their feet, and gets no bridge of
// its own.
// True with `bridges` in increasing order when at least one jump is found and every jump
// is bridged; false when there is none, when one cannot be bridged (no point of the
// surface near enough to both sides), or when an evaluation fails or the search runs past
// 40,000 of them. The search ends at the first jump whose feet lie more than
// SurfaceProjectCurve::UnspannedJumpShare tolerances apart, which no bridge spans (no
// point of the surface lies within the tolerance of both): false, with the distance of
// those feet in `unspanned` (may be null; 0 otherwise), and no bridge sought for the jumps
// before it.
bool Find_NormalProjectionBridges(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                                  double tolerance, double leastHalfWidthShare,
                                  std::vector<NormalProjectionBridge>* bridges, double* unspanned = nullptr);

// Whether `fitted` (the parameter-space B-spline curve fitted to `function`) lies farther
// than `tolerance` on the surface from the feet on either side of a jump of the function:
// the jumps sought over 64 even gaps, each halved while the bulge of the feet over a half
// departs from a quarter of the bulge over the whole by more than a tenth of `tolerance`
// (which a smooth motion of the foot soon stops, and a jump inside the half keeps), a jump
// being a bracket of 1e-12 of the limits across which the feet stay more than 0.4
// `tolerance` apart; the fit is measured at the bracket's two ends. False when no jump is
// missed (and at once on a plane, a sphere, a cylinder, a cone or a torus, whose nearest
// point jumps only across a centre, an axis or a core circle, by about a diameter, which
// no fit that holds its samples follows), and also when an evaluation fails or the search
// runs past 40,000 evaluations (the fit then stands as its own check found it).
bool Fit_MissesAJump(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                     BSplineCurve const* fitted, double tolerance);

// The projection function with its bridges: inside a bridge the bridge's (u, v), elsewhere
// the function's; the ends and the middle of each bridge are added to the function's
// discontinuities as position-continuous only, so that the fit splits there.
class BridgedNormalProjectedCurve : public BSplineApproximatedFunction
{
public:
  BridgedNormalProjectedCurve(BSplineApproximatedNormalProjectedCurve const& function,
                              std::vector<NormalProjectionBridge> bridges);

  Error Evaluate(double const* param, double* value) const override;
  void Inquire_Limits(Interval* limits) const override;
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;
  Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const override;

private:
  BSplineApproximatedNormalProjectedCurve const& function_;
  std::vector<NormalProjectionBridge> bridges_;
};

} // namespace RQ

#endif
