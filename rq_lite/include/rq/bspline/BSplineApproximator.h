// BSplineApproximator: the adaptive fit of a B-spline curve or surface to a
// BSplineApproximatedFunction within a tolerance.
//
// Method: start from one Bezier piece whose corners interpolate the function, then make
// passes. A pass picks a box of fit intervals around the widest interval still outside
// tolerance, fits the unfrozen control points of that box by least squares to every
// sample of the intervals those control points influence, measures every such sample's
// deviation and cuts the worst interval's line into thirds (inserting the matching knots).
// The fit is finished when every interval is within tolerance.
//
// State: the grid of fit intervals (one per Bezier piece, linked to its neighbours in u
// and v, owned by the approximator), the samples (evaluated once per distinct parameter,
// with the surface's partials at their (u, v) value evaluated once when first needed,
// kept in a point hash keyed on a grid of 3^19 cells per direction, listed by every
// interval that contains them), and one frozen flag per control point (control points set
// by interpolation, which the least squares leaves alone).
//
// Entry points: Approximate_ContinuousFunction fits to one tolerance (3 coordinates, or 2
// with parameterSpace); Approximate_ContinuousFunction_ParameterSpace fits (u, v) values
// on a surface to a parameter-space tolerance and, through the surface, a model-space one.
// On success the new B-spline's owner entity (a BSplineCurve or BSplineSurface bound to
// nothing) belongs to the caller; on failure it is deleted, *bspline stays null and the
// deviations stay Tolerance::Infinity.
//
// Errors (returned by the entry points): the function's own errors (2063, 2064 from the
// default derivatives); 1026 / 1027 from a pass's least squares (logged "INTERNAL ERROR -
// BSplineApproximator::SolveIntervals - Not enough samples\n" / "... - ill-conditioned
// samples\n"); 2 for memory; 2054 when a piece or the sample spacing becomes too small and
// 2055 when a direction reaches its interval limit (each with the warning quoted at
// SplitIntervals and DistributeSamplesUniformly); 2088 for an initial B-spline without
// pieces; the knot insertion's errors.
//
// Threads: an approximator lives on its caller's stack for one call; the function and the
// surface are only read, so calls on different threads are independent.
#ifndef RQ_BSPLINE_BSPLINEAPPROXIMATOR_H
#define RQ_BSPLINE_BSPLINEAPPROXIMATOR_H

#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSplineFitSampleIndex.h"
#include "rq/bspline/BSplineLeastSquaresApproximator.h"

namespace RQ
{

class BSpline;
class BSplineApproximatedFunction;
class Surface;

// One evaluated point of the function (the record is zeroed before it is filled). The
// fields are laid out by use: what every pass reads and writes of a sample fills its
// first 64 bytes, what the residual through a surface needs the next 64, the derivative
// fits the rest.
struct alignas(64) BSplineFitSample
{
  double param[2];        // u, and v for two parameters
  Vector4D value;         // the function's value; coordinates beyond the function's are 0
  bool inSystem;          // rows in the current system, residual not read yet
  bool hasDerivatives;    // evaluated with Evaluate_Derivatives; its derivatives are fitted too
  double deviation;       // length of the position residual after the last solve with it
  // The position residual carried into 3-D through the surface's partials; within the
  // model tolerance by less than a tenth of it, or across a crease or curvature break of
  // the surface, the distance between the surface points at the value and at the fitted
  // (u, v) instead where that lies beyond the tolerance.
  double modelDeviation;
  // The surface's partials at value, kept from the first residual on: value never changes,
  // so every later pass carries its residual into 3-D with the same vectors.
  Vector3D surfaceDerivU;
  Vector3D surfaceDerivV;
  bool hasSurfacePartials;    // surfaceDerivU and surfaceDerivV hold the evaluation's result
  bool surfacePartialsFailed; // that evaluation failed (its warning is logged at every residual)
  double angleDeviationU; // degrees between the function's and the B-spline's u derivative
  double angleDeviationV; // the same in v
  Vector4D derivU;        // first derivative in u (with hasDerivatives)
  Vector4D derivV;        // first derivative in v (two parameters, with hasDerivatives)
};

// One Bezier piece of the B-spline under construction and its samples.
struct BSplineFitInterval
{
  double maxDeviation;
  double maxModelDeviation;
  double maxAngleDeviation;
  bool withinTolerance;
  Array<BSplineFitSample*> samples; // borrowed; a border sample is listed by both sides
  int sampleCounts[2];              // the uniform grid last placed; 0, 0 = none yet
  // The counts Interval_Inquire_NumSamples last gave and the piece's limits they were
  // asked for: while the piece keeps those limits, the same counts follow.
  Interval countedLimits[2];
  int counted[2];
  bool hasCounted;
  // The piece's limits as last read and the approximator's knot generation they were read
  // in (0 = none): while no knot is inserted the piece keeps them, whatever happens to the
  // control points (which drop the B-spline's table of pieces). knotOffset: where the
  // piece's knot window begins in each knot vector (BSplineInterval::knotStart less the
  // knots), read with the limits.
  mutable Interval limits[2];
  mutable int knotOffset[2];
  mutable unsigned limitsGeneration;
  int index[2];                     // piece index in u and v
  BSplineFitInterval* prev[2];      // neighbours (null at the border), not owned
  BSplineFitInterval* next[2];
};

// The boxes of intervals of one pass (lowest and highest corner each).
struct BSplineFitSolveRange
{
  BSplineFitInterval* solve[2];    // whose control points are solved
  BSplineFitInterval* affected[2]; // whose pieces depend on an unfrozen control point of it
  unsigned char direction;         // splitDirection when the range was chosen
};

class BSplineApproximator
{
public:
  struct Options
  {
    int knotMultiplicity[2] = {1, 1};    // knots inserted per refining split, capped at the degree
    int maxIntervals[2] = {1000, 1000};  // intervals in a direction at which splitting fails
    bool cornerDerivatives = false;      // the box corners also interpolate first derivatives
    bool splitAtDiscontinuities = false; // split at the function's order-0 discontinuities
    bool discontinuityDerivatives = false; // those split corners interpolate derivatives too
    bool matchDerivatives = false;       // every sample also fits derivatives (10 degrees)
    bool solveGlobally = false;          // every pass solves all control points
    // A curve's fit within tolerance at its samples is also measured between them
    // (Check_BetweenSamples); a piece beyond tolerance there takes the point as a sample
    // and the passes go on.
    bool checkBetweenSamples = false;
    // Evaluations of the function at which the approximation gives up (Too_complex): a
    // function that cannot be fitted (a projection that finds no point, a curve with
    // runaway knots) otherwise keeps sampling without end. 0: MaxEvaluations for a curve,
    // 20 times that for a surface.
    long maxEvaluations = 0;
  };
  // The default bound of Options::maxEvaluations for a curve.
  static constexpr long MaxEvaluations = 100000;

  // degrees: u and v (v 0 for one parameter); limits: one Interval per parameter.
  static Error Approximate_ContinuousFunction(BSplineApproximatedFunction const* function, int const* degrees,
                                              bool parameterSpace, Interval const* limits, double tolerance,
                                              Options const& options, BSpline** bspline, double* maxDeviation);
  static Error Approximate_ContinuousFunction_ParameterSpace(BSplineApproximatedFunction const* function,
                                                             Surface const* surface, int const* degrees,
                                                             Interval const* limits, double tolerance,
                                                             double modelTolerance, Options const& options,
                                                             BSpline** bspline, double* maxDeviation,
                                                             double* maxModelDeviation);

  BSplineApproximator(BSplineApproximatedFunction const* function, int const* degrees, Interval const* limits,
                      double tolerance, Options const& options);
  // Deletes the current fitter and hands the intervals, the samples' blocks and the
  // hash's room to the thread's next approximator (up to a bound; the rest is freed);
  // never deletes the B-spline.
  ~BSplineApproximator();
  BSplineApproximator(BSplineApproximator const&) = delete;
  BSplineApproximator& operator=(BSplineApproximator const&) = delete;

  // --- State (fit intervals, samples, frozen control points) ---------------------------

  // Measures every sample also through the surface (the function's values are its (u, v)
  // parameters) against modelTolerance; before the first pass. On a surface with a pole
  // (Surface::Inquire_Poles) the residual in the parameter that runs round it is measured
  // in parameter space as Scale_ResidualRoundPole says.
  void Assign_ModelSpace(Surface const* modelSurface, double modelSpaceTolerance);

  Error CreateInitBSpline(int degreeU, int degreeV, bool parameterSpace, Interval const* limits);
  Error DistributeInitialSamples();
  Error Sample_Compute(BSplineFitSample* sample, Vector2D const& param, bool withDerivatives) const;
  Error Interval_AddSample(BSplineFitInterval* interval, Vector2D const& param);
  Error DistributeSamples(BSplineFitInterval* interval, Array<double> const& us, Array<double> const& vs);
  Error DistributeSamplesUniformly(BSplineFitInterval* interval, int const* counts);
  // The sample counts for the interval's piece (the function's, snapped to 3^k + 1), kept in the
  // interval while its limits stay.
  Error Interval_Inquire_NumSamples(BSplineFitInterval* interval, int* counts);
  Error Interval_Assign_Corners(BSplineFitInterval const* interval, bool withDerivatives);
  void BSpline_Assign_InterpolatedControlPoint(int i, int j, BSplineFitSample const* sample);
  Error SplitIntervals(BSplineFitInterval* first, double t, short direction, int multiplicity, int maxIntervals);
  Error BSpline_Split(double t, short direction, int multiplicity);

  // --- Passes ------------------------------------------------------------------------

  Error FindAndSolveIntRange(bool* done);
  void FindIntRangeToSolve(BSplineFitSolveRange* range) const;
  void GlobalIntervalRange(BSplineFitInterval** corners) const;
  BSplineFitInterval* WidestInterval(BSplineFitInterval* const* box, unsigned char direction, bool onlyOutside,
                                     double* width) const;
  bool WorseInterval(BSplineFitInterval const* a, BSplineFitInterval const* b) const;
  void IntervalRangeAffectedBySolveRange(BSplineFitInterval* const* solve, BSplineFitInterval** affected) const;
  bool CPRange_Inquire_UnfrozenCPExtents(int const (*cpBox)[2], int (*extents)[2]) const;
  Error SolveIntervals(BSplineFitSolveRange const* range);
  Error Sample_AddToSystem(BSplineFitSample const* sample, double weight);
  bool Sample_ComputeResidual(BSplineFitSample* sample) const;
  bool CalcIntervalMaxDev(BSplineFitInterval* interval);
  bool CalcAllDeviations(BSplineFitSolveRange const* range, BSplineFitInterval** worst);
  // For a curve fitted within tolerance at every sample: between every two neighbouring
  // samples, the lines through each of them and its outer neighbour bound a concave
  // deviation (a smooth peak or a kink alike); where that bound comes near a tolerance,
  // the function is evaluated where it is reached and compared with the B-spline there
  // (the same measures as a sample's residual), and the halves are bounded again with the
  // new point (at most 8 halvings and 32 evaluations in one gap). Whatever the bound, every
  // gap is evaluated at its middle once and, on a surface, a gap whose values lie on two
  // sides of a crease or curvature break where its values cross it (CreaseBetween). A
  // sample at a corner of the function (a split at its discontinuity) bounds nothing
  // beyond it: the deviation, held to 0 there, rises on either side. Where
  // the lines hold, the residuals' components are bounded both ways too
  // (ComponentsGapBeyond, 32 more evaluations in one gap). *held is false when some point
  // lies beyond a tolerance: its piece takes it as a sample and counts as outside, so that
  // the passes fit (and cut) that piece again. No point is kept when every one holds, and
  // a point whose evaluation fails is passed over and the check stops at the evaluation
  // bound: a fit that held keeps its B-spline, its deviations and its errors as they were.
  // Nothing for a surface.
  Error Check_BetweenSamples(bool* held);
  // A point of that check: a parameter, its deviations (in parameter and model space), the
  // interval it was listed by, the function's first two values there and the residuals
  // whose lengths the deviations are (the function's value less the B-spline's, its first
  // three coordinates, and that carried through the surface's partials; 0 without one).
  struct CheckPoint
  {
    double t;
    double deviation[2];
    BSplineFitInterval* interval;
    double value[2];
    double residual[2][3];
  };
  // Fills a sample's point's residuals from the B-spline at its parameter and, on a
  // surface, the partials kept with the sample.
  void CheckPoint_AssignResiduals(CheckPoint* point) const;
  // Whether the residuals' components between a and b, each bounded both ways by the
  // lines through a and b and their outer neighbours, allow a deviation beyond a
  // tolerance, and then where the largest of those bounds is reached: a residual that
  // turns back through zero next to the gap makes its deviation bend up there, so that
  // the deviation's own lines pass below its peak, while the component keeps bending one
  // way.
  bool ComponentsGapBeyond(CheckPoint const* before, CheckPoint const& a, CheckPoint const& b,
                           CheckPoint const* after, double* at) const;
  // Whether the function's values at a and b lie on two sides of one of the surface's
  // creases or curvature breaks (or one on it and the other off), and then where between
  // them the values' straight line meets it, or the middle when one lies on it (kept off
  // the ends by a tenth of the gap): a
  // projection's feet turn there (off a surface their motion follows its curvature), so
  // that a smooth fit may deviate more than the lines through the samples on either side
  // allow.
  bool CreaseBetween(CheckPoint const& a, CheckPoint const& b, double* at) const;
  // Whether a function's value (u, v) and the fitted (u, v), the value less the residual,
  // lie on two sides of one of the surface's creases or curvature breaks (or one on it and
  // the other off): the surface's partials at the value are then one side's, and carry
  // the residual into 3-D with the wrong bend.
  bool ResidualCrossesBreak(double const* value, double const* residual) const;
  // Scales the component of a parameter-space residual in the parameter that runs round the
  // surface's poles (the one whose whole range maps to a pole) by that parameter's partial
  // at the value over the speed at which the two tolerances agree (modelTolerance /
  // tolerance), where the partial is the slower: the parameter-space deviation then counts
  // it by the distance it moves the surface. Towards a pole that partial falls to zero (a
  // sphere's u moves nothing at its pole), so that a tolerance made from a curve's mean
  // speed asks there a precision of the parameter that means nothing in space: the fit of
  // the feet of a curve ending 0.001 from a pole of a sphere of radius 530, whose u turns
  // 11 degrees over the first 1e-7 of its parameter, split to its narrowest pieces 1.4
  // parameter tolerances off and 1e-5 of the model tolerance off (2054). On a surface
  // without a pole (and off a surface) the residual is left as it is: there the
  // parameter-space tolerance asks no more than the spread of the surface's speeds more
  // than the model one. Callers pass partials that were evaluated.
  void Scale_ResidualRoundPole(double* residual, Vector3D const& derivU, Vector3D const& derivV) const;
  // The check of the gap between a and b (before and after their outer neighbours, null at
  // an end), halved depth times from a gap between samples, with *budget evaluations left
  // for that gap (each one made is taken from it); sideOfCrease when a or b is a probe at a
  // crease, whose side this is. Where the deviation's lines hold the gap but the
  // components' bounds do not (ComponentsGapBeyond), it is probed there too, that probe
  // and every one below it taken from *componentsBudget instead, so that the probes the
  // lines place stay as they are.
  Error Check_Gap(CheckPoint const* before, CheckPoint const& a, CheckPoint const& b, CheckPoint const* after,
                  int depth, bool sideOfCrease, int* budget, int* componentsBudget, bool* held);
  Error SplitDatabase(BSplineFitInterval* interval);
  unsigned char DetermineSplitDir(BSplineFitInterval* interval);
  double ResidualMax2ndDerivMag(BSplineFitInterval const* interval, unsigned char direction) const;

  // --- Inquiries for callers and tests -------------------------------------------------

  BSpline* Inquire_BSpline() const { return bspline; }
  BSplineFitInterval* Inquire_RootInterval() const { return rootInterval; }
  Options const& Inquire_Options() const { return options; }
  double Inquire_AngleTolerance() const { return angleTolerance; }
  Array<bool> const& Inquire_Frozen() const { return frozen; }
  double Inquire_MinIntervalWidth(short dir) const { return minIntervalWidth[dir]; }
  int Inquire_NumSamples() const { return sampleHash.Size(); }
  int Inquire_IdlePasses() const { return idlePasses; }
  // The last pass's fitter (null outside a pass).
  BSplineLeastSquaresApproximator const* Inquire_LeastSquares() const { return leastSquares.get(); }
  // The B-spline, handed over: the approximator forgets it.
  BSpline* Release_BSpline();
  // The limits of an interval's piece (v [0, 0] for a curve), as the B-spline's piece gives them.
  void Interval_Inquire_Limits(BSplineFitInterval const* interval, Interval* limits) const;
  // The B-spline's pieces along dir (BSpline::Inquire_NumIntervals), counted from the knots
  // without building the table of pieces.
  int Inquire_NumPieces(short dir) const;

private:
  BSplineApproximatedFunction const* function;
  double tolerance;
  double modelTolerance;
  double angleTolerance;
  Options options;
  Surface const* surface;
  // The parameter that runs round the surface's poles (0 u, 1 v), -1 without a pole.
  int poleRound;
  // The surface's knots inside its limits where its partials or its curvature jump (C0
  // and C1 knots), u then v.
  Array<double> curvatureBreaks[2];
  // The parameters at which the fit was split at the function's order-0 discontinuities
  // (its corners, which it interpolates), in the first direction.
  Array<double> cornerSplits;
  BSpline* bspline;
  BSplineFitInterval* rootInterval;
  unsigned char splitDirection;
  std::unique_ptr<BSplineLeastSquaresApproximator> leastSquares;
  PointHashData sampleHashData;
  BSplineFitSampleIndex sampleHash;
  // The samples, in blocks that never move (the hash and the intervals hold pointers);
  // the first blocksInUse blocks are in use, the last of them filled up to
  // sampleBlockUsed. Block k holds min(16 * 2^k, 256) samples; the blocks after
  // blocksInUse are the thread's last fits' room, taken in order. One approximator is one
  // thread's, so the blocks need no lock. Under the address sanitizer the samples of the
  // kept room are poisoned until they are handed out again.
  std::vector<std::unique_ptr<BSplineFitSample[]>> sampleBlocks;
  std::size_t blocksInUse;
  int sampleBlockSize;
  int sampleBlockUsed;
  Array<bool> frozen;
  // Advanced whenever the knots change (the initial B-spline, each knot insertion).
  unsigned knotGeneration;
  int idlePasses;
  double maxDeviation;
  double maxModelDeviation;
  double maxAngleDeviation;
  double minIntervalWidth[2];
  // Evaluations of the function made so far, against the bound of the options.
  mutable long evaluations;
  // Owns every interval of the grid (rootInterval is the first).
  std::vector<std::unique_ptr<BSplineFitInterval>> intervalStore;
  // Intervals of the thread's last fits, their sample lists empty with their room kept,
  // for New_Interval to hand out again.
  std::vector<std::unique_ptr<BSplineFitInterval>> spareIntervals;

  bool Is_Surface() const;
  bool Is_Frozen(int i, int j) const;
  void Freeze(int i, int j);
  // The control-point range in dir of an interval's piece.
  void Interval_Inquire_CPRange(BSplineFitInterval const* interval, short dir, int* first, int* last) const;
  // The control-point box of a box of intervals.
  void IntervalBox_Inquire_CPBox(BSplineFitInterval* const* box, int (*cpBox)[2]) const;
  BSplineFitInterval* New_Interval();
  // Room for one more sample (its contents unset: Sample_Compute fills all of it), or null
  // when memory runs out.
  BSplineFitSample* New_Sample();
  // Calls visit(interval) for every interval of the box, row by row; stops when visit
  // returns false.
  template<class Visit>
  static void Visit_Box(BSplineFitInterval* const* box, Visit visit);
  // Sample_AddToSystem's rows of the first derivatives (after the value's row).
  Error Sample_AddDerivativesToSystem(BSplineFitSample const* sample, double weight);
  // The hashed sample at a parameter, or null.
  BSplineFitSample* Find_Sample(Vector2D const& param) const;
  // Reads the limits and knot offsets of every interval's piece from the knots, as the
  // B-spline's table of pieces lays them out, without building that table.
  void Refresh_PieceLimits() const;
  // Scratch of Refresh_PieceLimits: each direction's spans (their first knots' indices).
  mutable std::vector<int> spanStarts[2];

};

template<class Visit>
void BSplineApproximator::Visit_Box(BSplineFitInterval* const* box, Visit visit)
{
  for (BSplineFitInterval* row = box[0]; row && row->index[1] <= box[1]->index[1]; row = row->next[1])
    for (BSplineFitInterval* i = row; i && i->index[0] <= box[1]->index[0]; i = i->next[0])
      if (!visit(i))
        return;
}

} // namespace RQ

#endif
