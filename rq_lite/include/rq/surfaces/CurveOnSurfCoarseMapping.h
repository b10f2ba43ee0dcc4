// CurveOnSurfCoarseMapping: a coarse, sampled relation between a 3-D curve that lies on or
// near a surface and that surface's parameters. It is the first step of the normal
// projection of a curve onto a surface, the source of start values and of seam and pole
// aliasing for the projected-curve function that the B-spline fit samples, and the basis
// of the recognition of curves that run along a line of constant surface parameter.
//
// The mapping is a short list of IsectProjPoint samples in increasing curve parameter. Each
// is the record that Surface::Compute_CoordMinimumDistance gives for the curve point: end1
// on the surface (its point, its (u, v) in s, the surface as entity), end2 at the curve
// point with the curve as entity and the curve parameter t in s[0], the distance between
// the two; a foot within Tolerance::SamePoint_ of a pole of the surface then takes the
// pole's limit and the value of the other parameter at which the surface leaves the pole
// towards the curve point (Surface_Aim_FootAtPole). Four samples are taken at t0,
// t0 + (t1 - t0)/3, t0 + 2(t1 - t0)/3 and t1.
//
// Aliasing: on a surface periodic or closed in a direction (a closed one is treated as
// periodic with its parameter range as period) every sample takes the periodic copy of its
// (u, v) nearest its neighbour, working outwards from the sample at count / 2, so that the
// sequence does not jump across a seam. An end sample that sits on a pole of the surface
// takes the pole's parameter limit and the value of the other parameter at which the
// surface leaves the pole in the curve's direction (poleAtStart_ / poleAtEnd_ are set).
// On a periodic surface the list is then refined by bisection until each pair of
// neighbouring samples agrees with the local derivative of the projected curve and, for a
// curve on the surface, lies close enough that at the speed in a periodic parameter at
// either sample the curve cannot run half its period between them, and has the foot of the
// curve point midway between them within a quarter of a period of the middle of their
// (u, v) and, for a curve on the surface, slow enough there that the same speed test holds
// (Middle_TakesTheOtherWay, round a pole too; off the surface while the two lie more
// than a 256th of the curve's range apart): at most 257 samples;
// a 258th logs "CurveOnSurfCoarseMapping:  Maximum samples exceeded!\n" as an error and
// gives 2054 (Not_converging), the samples so far kept.
//
// Ownership and lifetime: a plain value built on the caller's stack and copied by value
// (the arrays are shared until one copy changes). The curve and surface stay their
// owners' and must outlive it. Calling order: construct, Generate_Mapping, then the
// queries, which need at least two samples (a successful Generate_Mapping gives four or
// more). Threads: no locks; one thread at a time per object; the curve and surface are
// only read.
#ifndef RQ_SURFACES_CURVEONSURFCOARSEMAPPING_H
#define RQ_SURFACES_CURVEONSURFCOARSEMAPPING_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{

class Curve;
class Surface;

class CurveOnSurfCoarseMapping
{
public:
  // The most samples a mapping holds.
  static constexpr int MaxSamples = 257;

  // Records the curve's limits, the surface's limits, periods (a closed direction's period
  // is its limits) and poles. Never fails: *error (may be null) is set to 0.
  CurveOnSurfCoarseMapping(Curve const* curve, Surface const* surface, Error* error);
  ~CurveOnSurfCoarseMapping() = default;
  CurveOnSurfCoarseMapping(CurveOnSurfCoarseMapping const&) = default;
  CurveOnSurfCoarseMapping& operator=(CurveOnSurfCoarseMapping const&) = default;

  // Builds the samples: the four at thirds, the periodic aliasing, the pole samples and,
  // on a periodic surface, the bisection. The first error of a curve evaluation or a
  // surface projection is returned at once (the failed sample is not added); 2054 when
  // the bisection needs a 258th sample with the curve's tangents, again, started anew,
  // with the feet's (KnotIndex_Compute_FootDeriv2D), and, for a curve that the samples so
  // far put on the surface (Samples_OnSurface) or near it (Samples_WithinReach), once more
  // with the feet's compared in the surface's lengths (Accept_Interval). A failure of the pole alignment is not reported.
  Error Generate_Mapping();

  // The (u, v) and surface point of the sample nearest t: with i the sample interval
  // (p_i, p_(i+1)] holding t (clamped to the first and last), sample i + 1 when t is above
  // the interval's midpoint, else sample i (a tie goes to the lower sample).
  void Evaluate(double t, Vector2D& uv, Vector3D& point) const;
  // Chord estimate of d(u, v)/ds between samples i and i + 1: the (u, v) change over the
  // distance of the two surface points; (0, 0) when that distance is at most
  // Tolerance::DivideByZero_ / 100.
  void KnotInterval_Compute_ApproxDeriv2D(int i, Vector2D& deriv) const;
  // Derivative estimate of d(u, v)/ds at sample i: the curve's tangent expressed in the
  // surface partials (frame Su, Sv, N) at the sample's (u, v), divided by the length of its
  // image Su du + Sv dv; (0, 0) when that length is at most Tolerance::DivideByZero_ / 100.
  void KnotIndex_Compute_ProjectedDeriv2D(int i, Vector2D& deriv) const;
  // The same at any (u, v) and curve parameter t.
  void Compute_ProjectedDeriv2D(Vector2D const& uv, double t, Vector2D& deriv) const;
  // The same for the feet: the curve's tangent expressed in the partials of the surface
  // offset through the curve point (Su + h Nu, Sv + h Nv, h the point's height along the
  // unit normal N), divided by the length of its image Su du + Sv dv; the estimate above
  // where the normal is degenerate.
  void KnotIndex_Compute_FootDeriv2D(int i, Vector2D& deriv) const;
  // Moves the (u, v) of samples by whole periods to the copy nearest their neighbour:
  // backward (forward false) samples i, i - 1, ..., 0 each towards the one after it;
  // forward samples i, i + 1, ..., count - 1 each towards the one before it. Nothing for
  // i below 0 (backward) or not below the count (forward); an end sample has no neighbour
  // beyond it, so a forward run from sample 0 starts at sample 1 and a backward run from
  // the last sample at the one before it.
  void Alias_Parameters(int i, bool forward);
  // Puts end sample i onto its pole: when its surface point is the surface point at the
  // pole's limit (the high pole when its pole-direction parameter is above the middle of
  // that range, else the low one, which the surface must have), its pole parameter
  // becomes that limit and its other parameter the value at which the surface leaves the
  // pole along the curve (the neighbour's value when that cannot be computed); its point
  // and distance follow. False, sample unchanged, when it is not at a pole.
  bool SurfaceParameter_Alias_AtPole(int i);
  // Aliases a projection of a curve point onto the surface (end1 on the surface, end2 the
  // curve point with t in s[0]) as the samples are: to the periodic copy nearest the
  // sample nearest t, and, within the first (last) hundredth of the curve's range of a
  // mapping that starts (ends) on a pole, onto that sample's (u, v) when the point is the
  // sample's surface point (its point and distance re-evaluated).
  void Alias_Projection(IsectProjPoint& projection) const;
  // Proposes the isoparameter line the curve lies on, from the samples in the middle half
  // of the curve's range: direction 1 (v constant) when their v-spread is at most their
  // u-spread, else 0 (u constant); value the middle of that spread, snapped onto a limit
  // within Tolerance::Convergence. True when the farthest sample is within tol of the
  // surface and the first middle sample's surface point is within tol of the line's
  // point. direction and value are set (to 0 first) on every return.
  bool Compute_IsoparameterGuess(double tol, unsigned char* direction, double* value) const;
  // The length of the polyline through the samples' surface points; 0 below two samples.
  double Compute_ApproxLength() const;
  // A parameter-space tolerance for the 3-D tolerance tol: tol over the mean surface speed
  // along the chords between samples. Without a usable chord, logs the warning
  // "CurveOnSurfCoarseMapping::Compute_Tol2D:  Cannot accurately compute 2-D tolerance!\n"
  // and returns tol / 10.
  double Compute_Tol2D(double tol) const;
  // Logs one debug message listing the samples with their derivative estimates.
  void Print_Mapping() const;

  // The state, for the users of the mapping.
  Curve const* Inquire_Curve() const { return curve_; }
  Surface const* Inquire_Surface() const { return surface_; }
  Interval const& Inquire_CurveLimits() const { return curveLimits_; }
  IntervalVector2D const& Inquire_SurfaceLimits() const { return surfaceLimits_; }
  IntervalVector2D const& Inquire_Periods() const { return periods_; }
  bool Inquire_UPeriodic() const { return uPeriodic_; }
  bool Inquire_VPeriodic() const { return vPeriodic_; }
  bool Inquire_PoleAtLow() const { return poleAtLow_; }
  bool Inquire_PoleAtHigh() const { return poleAtHigh_; }
  std::uint8_t Inquire_PoleDirection() const { return poleDirection_; }
  Array<IsectProjPoint> const& Inquire_Samples() const { return samples_; }
  Array<double> const& Inquire_SampleParameters() const { return sampleParameters_; }
  IsectProjPoint const& Inquire_FarthestSample() const { return farthestSample_; }
  bool Inquire_PoleAtStart() const { return poleAtStart_; }
  bool Inquire_PoleAtEnd() const { return poleAtEnd_; }

private:
  // A projection that Generate_Mapping made, with the curve point it projected.
  struct Projected
  {
    Vector3D point;
    IsectProjPoint projection;
  };
  // The most projections kept per surface; the oldest goes first.
  static constexpr std::size_t MaxKeptProjections = 32;
  // Evaluates the curve at t and projects the point onto the surface into `sample` (end2
  // set to the curve and t); the first error. A point the same bit for bit as one of
  // `projected` (a closed curve's two ends, or a point of an earlier mapping onto the same
  // surface data) takes that projection, which is what the search gives again; the
  // projections of a B-spline surface that logged no message are added to it.
  Error Project_Sample(double t, IsectProjPoint& sample, std::vector<Projected>& projected) const;
  // The bisection of Generate_Mapping from the samples as they are, with the feet's
  // derivative estimates or the curve's, compared in (u, v) or in the surface's lengths
  // (inLengths, see Accept_Interval); 2054 (not logged) past MaxSamples.
  Error Bisect(bool alongFeet, bool inLengths, std::vector<Projected>& projected);
  // Copies the sample into farthestSample_ when its distance is strictly larger.
  void Update_FarthestSample(IsectProjPoint const& sample);
  // Whether the interval (j - 1, j) needs no further bisection, given the derivative
  // estimates prev at j - 1 and cur at j; also where the feet stand still over it (the
  // curve runs along the surface's normal: the feet's chord and both estimates zero).
  // With inLengths the chord's and the estimates' components are first multiplied by the
  // surface's speeds in u and v over the interval (Interval_PartialLengths), so that their
  // directions and lengths are compared as on the surface.
  bool Accept_Interval(int j, Vector2D const& prev, Vector2D const& cur, bool inLengths) const;
  // The lengths of the partials Su and Sv, each the mean of its values at the feet of
  // samples j - 1 and j.
  Vector2D Interval_PartialLengths(int j) const;
  // Whether the farthest sample lies within a hundredth of the length of the polyline
  // through the samples' surface points from the surface: the curve lies on it.
  bool Samples_OnSurface() const;
  // Whether every sample lies within half the surface's least radius of curvature at its
  // foot (the larger of its principal curvatures' sizes): no centre of the surface's
  // curvature at the feet lies that near, and the feet follow the curve.
  bool Samples_WithinReach() const;
  // Whether the feet at the ends of the interval (j - 1, j) lie a quarter of a period or
  // more apart in a periodic direction: the projection takes, of the copies of a foot, the
  // one nearest the mapping's sample nearest its parameter (Alias_Projection), which is
  // ambiguous where the feet between two samples run half a period from them (a loop about
  // a sphere's pole swings round in u between samples a third of the curve apart, and the
  // projection then jumps by a period). Such an interval is bisected.
  bool Spans_QuarterPeriod(int j) const;
  // Whether, at the speed in a periodic parameter that the derivative estimates prev and
  // cur give at the ends of the interval (j - 1, j), the curve's length over it (Simpson's
  // rule on the curve's speed) reaches half that parameter's period: the curve may then
  // run more than half a period between the two samples, and the copy of the second
  // nearest the first, which the aliasing takes, may lie on the wrong side of the seam
  // (a curve on a torus that turns from one parameter into the other between them). Only
  // for a curve within a hundredth of that length of the surface at both samples (its
  // feet then run as far as it does), and not for the parameter round a pole.
  bool Interval_MayTravelHalfAPeriod(int j, Vector2D const& prev, Vector2D const& cur) const;
  // Whether the foot of the curve's point midway (in t) through the interval (j - 1, j),
  // in its copy nearest the middle of the ends' (u, v), still lies a quarter of a period or
  // more from it in a periodic direction: the curve then runs the other way round between
  // the two samples, which agree with each other and with their derivative estimates all
  // the same (a loop on a cone that bulges round the far side of the axis between samples
  // at a third and two thirds of it, each turning back the short way), or, for a curve on
  // the surface, whether the speed at that foot, in a parameter the test takes, carries
  // the curve half that parameter's period over the interval's length. `middle` is that
  // foot's record (as Project_Sample gives it), for the bisection to take. Off the surface
  // also whether that foot lies behind either end, against the way that both estimates
  // prev and cur and the chord run in a parameter the test takes, by more than the chord
  // runs (feet that run once round a closed direction and a little more). For a curve on
  // the surface at the three points (as Interval_MayTravelHalfAPeriod asks) at any width;
  // off it, for an interval wider than a 256th of the curve's range (feet that jump cost at
  // most 8 samples so). For the parameter round a pole only as Middle_TellsCopyRoundPole
  // allows; false where the projection fails.
  bool Middle_TakesTheOtherWay(int j, Vector2D const& prev, Vector2D const& cur, IsectProjPoint& middle,
                               std::vector<Projected>& projected) const;
  // Whether the middle test may take parameter c round a pole over the interval (j - 1,
  // j): c is periodic and runs round a pole, and the interval is not below the least width
  // that the bisection splits (Interval_BelowLeastWidth). A loop passing near a sphere's pole
  // (16 degrees from it) swings round in u between samples that agree in u with each
  // other (from 225 to 72 and back to 265 degrees between samples at a third and two
  // thirds of it), and the projection's copy, taken nearest the samples interpolated,
  // then jumps by a period twice within the interval. Off the pole the parameter round it
  // is continuous and the bisection tells its copy like any other; only a curve through
  // the pole jumps in it, there only, and the interval holding that crossing is bisected
  // down to the least width by its ends' quarter-period test anyway.
  bool Middle_TellsCopyRoundPole(int j, int c) const;
  // Whether the interval (j - 1, j) is below the least width that the bisection splits:
  // at most the convergence tolerance in t, or its curve points within the same-point
  // tolerance of each other.
  bool Interval_BelowLeastWidth(int j) const;
  // The curve's length over the interval (j - 1, j), by Simpson's rule on its speed; false
  // where a derivative cannot be evaluated.
  bool Interval_CurveLength(int j, double* length) const;
  // Whether the bisection tells the copy of parameter c (0 u, 1 v): c is periodic (or
  // closed) and not the parameter round a pole.
  bool Bisection_Tells_Copy(int c) const;

  Curve const* curve_;
  Surface const* surface_;
  Interval curveLimits_;
  IntervalVector2D surfaceLimits_;
  IntervalVector2D periods_;
  bool uPeriodic_ = false;
  bool vPeriodic_ = false;
  bool poleAtLow_ = false;
  bool poleAtHigh_ = false;
  std::uint8_t poleDirection_ = 0;
  Array<IsectProjPoint> samples_;
  Array<double> sampleParameters_;
  IsectProjPoint farthestSample_;
  bool poleAtStart_ = false;
  bool poleAtEnd_ = false;
};

} // namespace RQ

#endif
