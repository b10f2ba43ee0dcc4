// CurveProjectCoarseMapping: a coarse parameter mapping from a second curve onto a first,
// the work behind CurveProjectCurve::Compute_CurveMaximumDistance (how far the second
// curve, over a parameter interval, strays from the first, which part of the first it
// covers and whether the two run in opposite directions).
//
// The mapping is a short list of IsectProjPoint samples ordered along the second curve;
// each pairs a point of the second curve (end2: that curve and its parameter in s[0]) with
// its nearest point on the first curve (end1), the distance between them filled. Samples
// are taken at the second curve's discontinuities (the anchors; those within a thousandth
// of the interval's length from its ends are dropped, the ends always kept), at the first
// curve's discontinuities carried over to the second through a reverse projection (only
// when the first curve has an interior tangent break or more discontinuities than there
// are anchors), and at evenly spaced parameters between neighbouring anchors. The largest
// sample distance is the answer. On a closed or periodic first curve the first-curve
// parameters are shifted by whole periods so that they run on continuously across the
// seam (the coverage may then reach beyond the curve's limits). A final check that the
// first-curve parameters advance monotonically tells whether the projection is
// single-valued; a backward step longer on both curves than the two samples' distances
// together is logged as a warning report (see Report_NonMonotonicity).
//
// Threshold rule: a threshold other than 0 sets the exceeded flag false on entry (not in
// Compute_ExactExtrema); with a positive threshold the first new largest distance strictly
// above it sets the flag and ends the sampling at once with 0. The flag may be null only
// with threshold 0.
//
// Ownership and lifetime: an ordinary object on the caller's stack for one computation. It
// owns its two projection trees (over the first curve, built at construction; over the
// second, made and built at most once and only when reverse projections are needed), its samples
// and its maximum. The curves stay their owners' and must outlive it.
//
// Errors: every Error is 0 on success; tree, evaluation and projection errors are returned
// as they come. Threads: a local object; the curves are only read (their lazily built
// data is guarded by their own locks).
#ifndef RQ_SURFACES_CURVEPROJECTCOARSEMAPPING_H
#define RQ_SURFACES_CURVEPROJECTCOARSEMAPPING_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQ
{

class Curve;

class CurveProjectCoarseMapping
{
public:
  // Stores the curves, the first curve's limits, the sampled interval of the second curve
  // (its limits when null) and builds the tree over the first curve. A failure (of the
  // limits or the tree) is put in *error; 0 otherwise. The first curve's period is asked
  // for when it is first needed (see Inquire_Periodic1).
  CurveProjectCoarseMapping(Curve const* curve1, Curve const* curve2, Interval const* interval2,
                            Error* error);
  ~CurveProjectCoarseMapping() = default;
  CurveProjectCoarseMapping(CurveProjectCoarseMapping const&) = delete;
  CurveProjectCoarseMapping& operator=(CurveProjectCoarseMapping const&) = delete;

  // Fills the samples, the coverage, the direction and the maximum: anchors at the second
  // curve's discontinuities (and the first curve's, carried over, when needed), then
  // `total` samples shared out among the spans, at least `perSpan` in each, then the
  // periodic unwrapping and its coverage (not when the threshold was exceeded).
  Error Generate_Mapping(int total, int perSpan, double threshold, bool* exceeded);
  // Samples at the curve's discontinuities inside `range` (and its two ends) into `output`.
  // With `reverse` the curve is the first one: its points are first carried over to the
  // second curve through the reverse tree, and kept only when that parameter lies in the
  // sampled interval. Every kept point is projected onto the first curve.
  Error EvaluateAndProject_Discontinuities(Curve const* curve, Interval const& range, bool reverse,
                                           double threshold, bool* exceeded,
                                           Array<IsectProjPoint>& output);
  // Appends the anchors to the samples with evenly spaced samples of the second curve in
  // between (n per span: total / (anchors - 1) when there are more than two anchors, else
  // total; at least perSpan; raised to even when above 1), skipping points within 10 times
  // Tolerance::SamePoint_ of the last sample or of the next anchor.
  Error EvaluateAndProject_Samples(Array<IsectProjPoint> const& anchors, int total, int perSpan,
                                   double threshold, bool* exceeded);
  // The coverage from the first-end parameters of the first and the last sample, ordered
  // low to high, and the direction (descending when the first is above the last). An
  // empty list changes nothing.
  void Compute_CoverageInterval(Array<IsectProjPoint> const& samples);
  // Whether the first curve's discontinuities must be added: it has an interior tangent
  // break, or more discontinuity parameters than `numAnchors`.
  bool Perform_ReverseProjections(int numAnchors) const;
  // Fills and builds the tree over the second curve (once; later calls return 0).
  Error Build_ReverseProjectionBSPTree();
  // From the middle sample outwards, shifts each first-end parameter by whole periods to
  // lie closest to its neighbour's. 0.
  Error Alias_PeriodicProjections();
  // True when the mapping is single-valued: no backward step of the first-end parameters
  // longer, on both curves, than the two samples' distances together (samples within 10
  // times Tolerance::SamePoint_ along the second curve are passed over). Reports the
  // first offending pair.
  bool Check_Monotonicity() const;
  // Logs the report on a backward step between the two samples as one warning, then four
  // warnings around the integrity checks of both curves.
  void Report_NonMonotonicity(IsectProjPoint const& earlier, IsectProjPoint const& later) const;
  // Adds the exact local distance extremes between the curves (without discontinuities)
  // that lie inside the coverage and the sampled interval to the given samples, makes
  // them the mapping (sorted along the second curve, duplicates removed) and raises the
  // maximum; the exceeded flag is set, never reset.
  Error Compute_ExactExtrema(Array<IsectProjPoint> const& samples, double threshold, bool* exceeded);
  // Whether some interior discontinuity of the curve has continuity order 0 (false for
  // fewer than three discontinuity parameters).
  static bool Curve_Inquire_C1Discontinuities(Curve const* curve);

  // The state after Generate_Mapping, for inspection.
  Array<IsectProjPoint> const& Inquire_Samples() const { return samples_; }
  Interval const& Inquire_Coverage() const { return coverage_; }
  bool Inquire_Descending() const { return descending_; }
  IsectProjPoint const& Inquire_Maximum() const { return maximum_; }
  // Whether the first curve is unwrapped: periodic (with its period) or closed (with its
  // limits as the period). Asked of the curve on the first call, by the unwrapping or the
  // caller, so that a mapping ended by the threshold rule runs no closure test.
  bool Inquire_Periodic1() const;

private:
  // Projects the point of the second curve at parameter s onto the first curve, appends
  // the record to `output` and raises the maximum; sets *stop when the threshold rule ends
  // the operation.
  Error Project_Sample(Vector3D const& point, double s, double threshold, bool* exceeded,
                       Array<IsectProjPoint>& output, bool* stop);
  // Curve_Inquire_C1Discontinuities on the parameters and orders a curve gave.
  static bool Has_C1Discontinuity(Array<double> const& parameters, Array<int> const& orders);
  // The tree over the second curve, made empty on first use.
  ProjectionBSPTree& Inquire_ReverseProjectionTree();

  Curve const* curve1_;
  Curve const* curve2_;
  Interval interval2_;
  Interval limits1_;
  mutable Interval period1_ = Interval::Invalid();
  mutable bool periodic1_ = false;
  mutable bool periodKnown_ = false;
  ProjectionBSPTree projectionTree_;
  std::unique_ptr<ProjectionBSPTree> reverseProjectionTree_;
  bool reverseTreeBuilt_ = false;
  Array<IsectProjPoint> samples_;
  bool descending_ = false;
  Interval coverage_ = Interval::Invalid();
  IsectProjPoint maximum_;
};

} // namespace RQ

#endif
