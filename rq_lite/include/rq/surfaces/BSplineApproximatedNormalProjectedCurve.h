// BSplineApproximatedNormalProjectedCurve: the normal projection of a 3-D curve onto a
// surface as a function of the curve parameter, in the form the B-spline approximator
// samples. For a curve parameter t it projects the curve point onto the surface through a
// projection tree built once over the surface, and gives either the surface's (u, v),
// aliased across seams and at poles with the coarse mapping of the curve on the surface,
// or the 3-D surface point. The normal projection of SurfaceProjectCurve fits it in its
// parameter-space mode as a 2-D B-spline.
//
// Samples: every fit interval asks for at least 2 samples and at least
// (spans crossed + 1) x (order - 1) + 1 along the curve's discontinuities (order: degree
// + 1 for a B-spline curve, else 3); an interval of at least a quarter of the curve's
// range also asks as many along the surface's discontinuities in u and in v between the
// values at its ends. The curve's discontinuities are the function's, in either direction.
//
// Seams: a foot on the limits only where its parameters run round (periodic or closed,
// as the mapping has them), with the curve point farther than Tolerance::LargeSamePoint_
// from the surface normal line there, lies on no boundary and is no nearest point: it is
// first projected again by the surface itself, as below (beside a horn torus's centre,
// where the distance is nearly flat over the tube, the tree's search stopped on u's seam).
// A foot at a pole there is kept where it stands (Surface_FootAtPoleStands), unless every
// inward partial at the pole lies along one line (a horn torus's centre). A foot on a seam
// whose normal line does pass that near the point is taken again as the surface's own
// when that lies nearer: a point next to a torus's core circle lies on the normals of the
// tube's far side too. Off the seams, on a cylinder, a cone, a sphere or a torus, whose own
// nearest point is in closed form, the surface's is taken whenever it lies nearer than the
// tree's (whose search stops where the distance is flat, near a centre of curvature).
//
// Boundary: a curve point whose foot lies on or outside the surface's parameter limits
// and farther than 1000 x Tolerance::LargeSamePoint_ (or the allowance assigned, when
// larger) from the surface normal line there is
// first projected again by the surface itself (at a pole the tree's search may stop with
// any value of the parameter round it): that foot is taken when it is no farther (within
// Tolerance::SamePoint_) and strictly inside the limits or with the point within that
// distance of its normal line. Otherwise the point lies beyond the surface's boundary, not
// above it: Evaluate logs two errors,
// "BSplineApproximatedNormalProjectedCurve::Evaluate:  Sample point lies %lg outside %s
// boundary!\n" and "     :  BSplineApproximatedNormalProjectedCurve::Evaluate:
// CurveLimits = %s, c = %lf\n", and returns 2051 (Parameter_outofrange) with the values
// still written.
//
// Poles: a foot (the tree's, or the surface's taken for it) within Tolerance::SamePoint_
// of a pole of the surface takes the pole's limit and the value of the parameter round
// the pole at which the surface leaves it towards the curve point (Surface_Aim_FootAtPole,
// private to the folder), so that a stretch of the curve with the pole as its nearest
// point (beyond a spindle torus's cusp) gives values that follow the point round the axis;
// where every inward partial lies along one line (a horn torus's centre), the value at
// which the surface bends towards the point.
//
// Ownership and lifetime: the object owns its projection tree and a copy of the mapping;
// the curve and the mapping's surface are not owned and must outlive it, unchanged. It
// lives on its user's stack for one fit. A construction error (of the tree) leaves an
// object that may be destroyed but not evaluated. Threads: the queries write the tree's
// query state, so one thread at a time.
#ifndef RQ_SURFACES_BSPLINEAPPROXIMATEDNORMALPROJECTEDCURVE_H
#define RQ_SURFACES_BSPLINEAPPROXIMATEDNORMALPROJECTEDCURVE_H

#include <cstdint>
#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"

class ProjectionBSPTree;

namespace RQ
{

class Curve;

class BSplineApproximatedNormalProjectedCurve : public BSplineApproximatedFunction
{
public:
  // Records the curve's and the mapping surface's discontinuities and orders and builds
  // the projection tree over the mapping's surface; *error (may be null) gets the first
  // error of filling and building the tree, else 0.
  BSplineApproximatedNormalProjectedCurve(Curve const* curve, CurveOnSurfCoarseMapping const& mapping,
                                          Error* error);
  ~BSplineApproximatedNormalProjectedCurve() override;
  BSplineApproximatedNormalProjectedCurve(BSplineApproximatedNormalProjectedCurve const&) = delete;
  BSplineApproximatedNormalProjectedCurve& operator=(BSplineApproximatedNormalProjectedCurve const&) = delete;

  // value[0], value[1] = the aliased (u, v) of the foot of the curve point at param[0]
  // (parameter-space mode), else value[0..2] = the foot's point. A tree error is returned
  // with nothing written; 2051 for a point beyond the boundary (see above). The calling
  // thread keeps its last few values: an evaluation of this object at the same parameter
  // whose curve point is the same bit for bit, in the same mode and with no event of a
  // change of geometry since, gives the kept value (only one computed without error that
  // logged nothing is kept, so that every message is still logged as often).
  Error Evaluate(double const* param, double* value) const override;
  // The calling thread's use of kept values (on by default); the previous setting. For
  // checks that the reuse changes no value.
  static bool Set_KeptValues(bool enabled);
  // The curve's limits.
  void Inquire_Limits(Interval* limits) const override;
  // counts[0] as described above, counts[1] = 1; an evaluation error at the interval's
  // ends is returned at once.
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;
  // The curve's discontinuities and their continuity codes, whatever the direction; 0.
  Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const override;

  // The parameter-space tolerance for the model tolerance tol (the mapping's Compute_Tol2D).
  void ComputeTol2D(double tol);
  double Inquire_Tol2D() const { return tolerance2D_; }
  // How far past the surface's limits the curve may run and still have its feet on them:
  // a model curve traced to a tolerance on a form that runs to the limits lies up to that
  // tolerance beyond them. The farther of this and 1000 x Tolerance::LargeSamePoint_ is
  // taken (0, the default, leaves the latter).
  void Assign_BoundaryAllowance(double distance) { boundaryAllowance_ = distance; }
  // Parameter-space mode on (the projection's fit) or off (3-D surface points).
  void Assign_ParameterSpaceOutput(bool on) { parameterSpaceOutput_ = on; }
  bool Inquire_ParameterSpaceOutput() const { return parameterSpaceOutput_; }

  // The orders the sample counts use.
  int Inquire_CurveOrder() const { return curveOrder_; }
  int Inquire_UOrder() const { return uOrder_; }
  int Inquire_VOrder() const { return vOrder_; }

private:
  // The value at t of the curve point P, computed.
  Error Compute_Value(double t, Vector3D const& P, double* value) const;
  // How far from the normal line at a foot on the limits the curve point may lie.
  double AcrossBoundary() const;

  // Tells this object's kept values from those of any other, whichever its address.
  std::uint64_t serial_;
  Curve const* curve_;
  std::unique_ptr<ProjectionBSPTree> projectionTree_;
  CurveOnSurfCoarseMapping mapping_;
  bool parameterSpaceOutput_ = false;
  double tolerance2D_ = 0.0;
  double boundaryAllowance_ = 0.0;
  bool closedFormFeet_ = false;  // the surface's own nearest point is in closed form
  Array<double> curveDiscontinuities_;
  Array<int> curveContinuities_;
  int curveOrder_ = 0;
  Array<double> uDiscontinuities_;
  Array<double> vDiscontinuities_;
  Array<int> uContinuities_;
  Array<int> vContinuities_;
  int uOrder_ = 0;
  int vOrder_ = 0;
};

} // namespace RQ

#endif
