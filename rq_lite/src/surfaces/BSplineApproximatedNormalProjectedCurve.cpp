// BSplineApproximatedNormalProjectedCurve: the normal projection of a curve onto a surface
// as the function the B-spline approximator samples (construction, evaluation through the
// projection tree, and the sample counts from the discontinuities).
#include "rq/surfaces/BSplineApproximatedNormalProjectedCurve.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/ThreadMessageCount.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"

#include "SurfaceFootAtPole.h"

namespace RQ
{

namespace
{

// The number of samples that a range [x0, x1] needs along a list of discontinuities for a
// function of that order: one piece of order - 1 segments per span crossed.
int SamplesAlong(Array<double> const& parameters, int order, double x0, double x1)
{
  int const n = parameters.Size();
  if (n < 2)
    return 0;
  double const* const t = parameters.ConstData();
  int const spans = KnotVector::KnotInterval(t, n, 0, x1) - KnotVector::KnotInterval(t, n, 0, x0) + 1;
  return spans * (order - 1) + 1;
}

std::atomic<std::uint64_t> nextSerial{1};

thread_local bool keepValues = true;

// The calling thread's last few values computed without error or message: the object,
// parameter, curve point and mode they were computed for, the event generation then and the
// model size (every tolerance the computation reads follows from it).
struct KeptValue
{
  std::uint64_t serial = 0;
  std::uint64_t generation = 0;
  double modelSize = 0.0;
  double t = 0.0;
  Vector3D P;
  bool parameterSpace = false;
  double value[3] = {0.0, 0.0, 0.0};
};
constexpr int MaxKeptValues = 8;
thread_local KeptValue keptValues[MaxKeptValues];
thread_local int nextKeptValue = 0;

bool Same_Bits(void const* a, void const* b, std::size_t bytes)
{
  return std::memcmp(a, b, bytes) == 0;
}

// Whether the foot (u, v) lies strictly inside the limits.
bool Strictly_Inside(IntervalVector2D const& limits, Vector2D const& uv)
{
  return uv.U() > limits.U().Min() && uv.U() < limits.U().Max() && uv.V() > limits.V().Min() &&
         uv.V() < limits.V().Max();
}

// The distance of P from the surface's normal line at the foot p.
double Off_NormalLine(Surface const* surface, IsectProjPoint const& p, Vector3D const& P)
{
  Vector2D const uv(p.end1.s[0], p.end1.s[1]);
  Vector3D S;
  Vector3D Su;
  Vector3D Sv;
  Vector3D N;
  surface->Evaluate_Normal(uv, S, Su, Sv, N);
  return Vector3D::ProjectPoint(p.end1.P, N, P, nullptr, nullptr);
}

// The farthest P may lie from the normal line at a foot on the limits for that foot to
// stand, unless an allowance is assigned: beyond it P lies beyond the boundary, not above
// it.
double LeastAcrossBoundary()
{
  return 1000.0 * Tolerance::LargeSamePoint_;
}

// Takes the surface's own nearest point of P in place of the tree's foot p, which lies on
// the limits and off its normal line by more than AcrossBoundary(). Near a pole every
// value of the parameter round it gives nearly the same point, so the tree's search may
// stop at the pole with some other value of it, its distance within a millionth of the
// true foot's beside the pole, whose normal misses P (a point inside a horn torus's tube
// near its core circle, whose foot lies a degree from the centre, where the tree gave u
// 160 degrees off the point's own angle). True, p replaced (end2 kept), when the
// surface's foot lies no farther from P than p (within Tolerance::SamePoint_) and
// strictly inside the limits or with P within `across` of its normal line; false, p
// unchanged, otherwise. With `strictlyNearer` the surface's foot must lie nearer than p.
bool Refoot_OnSurface(Surface const* surface, IntervalVector2D const& limits, Vector3D const& P, double across,
                      IsectProjPoint& p, bool strictlyNearer = false)
{
  IsectProjPoint own;
  if (surface->Compute_CoordMinimumDistance(P, nullptr, nullptr, &own) != Error::No_errors ||
      !(strictlyNearer ? own.distance < p.distance : own.distance <= p.distance + Tolerance::SamePoint_))
    return false;
  if (!Strictly_Inside(limits, Vector2D(own.end1.s[0], own.end1.s[1])) &&
      !(Off_NormalLine(surface, own, P) <= across))
    return false;
  p.end1 = own.end1;
  p.Compute_Distance();
  return true;
}

// Whether the foot (u, v), on the limits, lies on them only at seams: each parameter at
// a limit runs round (periodic or closed), where the surface goes on beyond the limit.
bool On_SeamsOnly(CurveOnSurfCoarseMapping const& mapping, Vector2D const& uv)
{
  IntervalVector2D const& limits = mapping.Inquire_SurfaceLimits();
  bool const round[2] = {mapping.Inquire_UPeriodic(), mapping.Inquire_VPeriodic()};
  for (int d = 0; d < 2; ++d)
    if (!round[d] && !(uv[d] > limits[d].Min() && uv[d] < limits[d].Max()))
      return false;
  return true;
}

} // namespace

bool BSplineApproximatedNormalProjectedCurve::Set_KeptValues(bool enabled)
{
  bool const previous = keepValues;
  keepValues = enabled;
  return previous;
}

BSplineApproximatedNormalProjectedCurve::BSplineApproximatedNormalProjectedCurve(
    Curve const* curve, CurveOnSurfCoarseMapping const& mapping, Error* error)
  : BSplineApproximatedFunction(1),
    serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)),
    curve_(curve),
    projectionTree_(std::make_unique<ProjectionBSPTree>(false, false)),
    mapping_(mapping)
{
  if (error)
    *error = Error::No_errors;

  curve_->Inquire_Discontinuities(curveDiscontinuities_, &curveContinuities_);
  BSplineCurve const* const bsplineCurve = BSplineCurve::Downcast(curve_);
  curveOrder_ = bsplineCurve ? bsplineCurve->bsplineData.degree[0] + 1 : 3;

  Surface const* const surface = mapping_.Inquire_Surface();
  closedFormFeet_ = Cylinder::Downcast(surface) || Cone::Downcast(surface) || Sphere::Downcast(surface) ||
                    Torus::Downcast(surface);
  surface->Inquire_Discontinuities(Surface::iU, uDiscontinuities_, &uContinuities_);
  surface->Inquire_Discontinuities(Surface::iV, vDiscontinuities_, &vContinuities_);
  BSplineSurface const* const bsplineSurface = BSplineSurface::Downcast(surface);
  uOrder_ = bsplineSurface ? bsplineSurface->bsplineData.degree[0] + 1 : 3;
  vOrder_ = bsplineSurface ? bsplineSurface->bsplineData.degree[1] + 1 : 3;

  Error built = GeometryProjectionBSPTreeWrapper::Add_Entity(projectionTree_.get(), surface);
  if (built == Error::No_errors)
    built = projectionTree_->Build_BSPTree(0, 0);
  if (error)
    *error = built;
}

BSplineApproximatedNormalProjectedCurve::~BSplineApproximatedNormalProjectedCurve() = default;

Error BSplineApproximatedNormalProjectedCurve::Evaluate(double const* param, double* value) const
{
  double const t = param[0];
  Vector3D P;
  Error error = curve_->Evaluate(t, P);
  if (error != Error::No_errors)
    return error;
  if (!keepValues)
    return Compute_Value(t, P, value);
  std::uint64_t const generation = Event::Inquire_Generation();
  double const modelSize = Tolerance::GetModelSize();
  int const count = parameterSpaceOutput_ ? 2 : 3;
  for (KeptValue const& kept : keptValues)
    if (kept.serial == serial_ && kept.generation == generation && kept.parameterSpace == parameterSpaceOutput_ &&
        Same_Bits(&kept.modelSize, &modelSize, sizeof modelSize) && Same_Bits(&kept.t, &t, sizeof t) &&
        Same_Bits(&kept.P, &P, sizeof P))
    {
      std::copy(kept.value, kept.value + count, value);
      return Error::No_errors;
    }
  std::uint64_t const messages = ThreadMessageCount::Inquire();
  error = Compute_Value(t, P, value);
  if (error != Error::No_errors || ThreadMessageCount::Inquire() != messages ||
      Event::Inquire_Generation() != generation)
    return error;
  KeptValue& kept = keptValues[nextKeptValue];
  nextKeptValue = (nextKeptValue + 1) % MaxKeptValues;
  kept.serial = serial_;
  kept.generation = generation;
  kept.modelSize = modelSize;
  kept.t = t;
  kept.P = P;
  kept.parameterSpace = parameterSpaceOutput_;
  std::copy(value, value + count, kept.value);
  return error;
}

Error BSplineApproximatedNormalProjectedCurve::Compute_Value(double t, Vector3D const& P, double* value) const
{
  IntervalVector2D const& limits = mapping_.Inquire_SurfaceLimits();
  Surface const* const surface = mapping_.Inquire_Surface();
  // On the four analytic surfaces the surface's own nearest point, in closed form, is the
  // nearest of the whole surface: where it lies strictly inside the limits it is the foot,
  // and the tree's search over the form's patches (five sixths of the time of a sphere's
  // intersection with another, which projects its curves onto both) is left out. Elsewhere
  // the tree's foot is taken and judged as below.
  IsectProjPoint p;
  bool ownFoot = false;
  if (closedFormFeet_ && surface->Compute_CoordMinimumDistance(P, nullptr, nullptr, &p) == Error::No_errors)
    ownFoot = Strictly_Inside(limits, Vector2D(p.end1.s[0], p.end1.s[1]));
  Error error = Error::No_errors;
  if (ownFoot)
  {
    p.end2.P = P;
    p.Compute_Distance();
  }
  else
  {
    p = IsectProjPoint();
    error = projectionTree_->Compute_CoordMinimumDistance(P, nullptr, nullptr, &p);
    if (error != Error::No_errors)
      return error;
  }
  p.end2.s[0] = t;
  p.end2.entity = curve_;
  double const across = AcrossBoundary();
  // A foot on a seam lies on no boundary: it is a nearest point only where the surface's
  // normal there passes through P, and is otherwise taken again as the surface's own. At a
  // pole, where the normal is not defined, a foot stands where the surface leaves the pole
  // away from P, unless every inward partial there lies along one line (a horn torus's
  // centre), which tells nothing of the foot. Beside a horn torus's centre the distance is
  // nearly flat over the tube: the tree stopped on the seam's tube circle next to the
  // centre, P 0.026 off its normal and the true foot 0.0017 away, its distance 2e-7 less,
  // or at the centre, the true foot 2e-5 away.
  // A foot on a seam whose normal does pass through P may still be the far side of a
  // tube round P rather than its near side: every normal of a torus's tube circle passes
  // through its core point, and a point 6e-6 off the core circle took the opposite side of
  // the tube, 1e-5 farther than the surface's own foot, and one 9e-7 off it a point 1e-6
  // farther (the tube's distance is that flat round it, and the fits of a circle and an
  // ellipse through the core refused with 2054). It is taken again as the surface's own
  // when that lies nearer by any amount.
  bool directed = true;
  if (!Strictly_Inside(limits, Vector2D(p.end1.s[0], p.end1.s[1])) &&
      On_SeamsOnly(mapping_, Vector2D(p.end1.s[0], p.end1.s[1])))
  {
    if (Off_NormalLine(surface, p, P) > Tolerance::LargeSamePoint_ &&
        (!Surface_FootAtPoleStands(surface, limits, mapping_.Inquire_PoleAtLow(), mapping_.Inquire_PoleAtHigh(),
                                   mapping_.Inquire_PoleDirection(), P, p, across, &directed) ||
         !directed))
      Refoot_OnSurface(surface, limits, P, across, p);
    else
      Refoot_OnSurface(surface, limits, P, across, p, true);
  }
  // On the four analytic surfaces the surface's own nearest point is found in closed form,
  // where the tree's search over the form's patches stops wherever the distance is flat:
  // near a centre of the surface's curvature (an ellipse 9e-7 off a torus's core circle
  // had its tree feet up to 2.9e-4 round the tube from the true ones, beyond the tolerance
  // 1.3e-4, and was refused with 2054). The surface's own is taken when it lies nearer.
  else if (closedFormFeet_ && !ownFoot)
    Refoot_OnSurface(surface, limits, P, across, p, true);
  if (!Strictly_Inside(limits, Vector2D(p.end1.s[0], p.end1.s[1])))
  {
    double const d = Off_NormalLine(surface, p, P);
    // A foot at a pole lies on no boundary: there it stands when the surface leaves the
    // pole away from P (a point beyond a spindle torus's cusp, far off the cusp's normal
    // lines).
    if (d > across &&
        !Surface_FootAtPoleStands(surface, limits, mapping_.Inquire_PoleAtLow(), mapping_.Inquire_PoleAtHigh(),
                                  mapping_.Inquire_PoleDirection(), P, p, across) &&
        !Refoot_OnSurface(surface, limits, P, across, p))
    {
      ErrorLogger::LogError(
          CharString::Sprintf("BSplineApproximatedNormalProjectedCurve::Evaluate:  Sample point lies %lg outside "
                              "%s boundary!\n",
                              d, surface->Inquire_Description()));
      ErrorLogger::LogError(CharString::Sprintf(
          "     :  BSplineApproximatedNormalProjectedCurve::Evaluate:  CurveLimits = %s, c = %lf\n",
          mapping_.Inquire_CurveLimits().ToCharString().ConstData(), t));
      error = Error::Parameter_outofrange;
    }
  }
  Surface_Aim_FootAtPole(mapping_.Inquire_Surface(), mapping_.Inquire_SurfaceLimits(), mapping_.Inquire_PoleAtLow(),
                         mapping_.Inquire_PoleAtHigh(), mapping_.Inquire_PoleDirection(), P, p);

  if (parameterSpaceOutput_)
  {
    mapping_.Alias_Projection(p);
    value[0] = p.end1.s[0];
    value[1] = p.end1.s[1];
  }
  else
  {
    value[0] = p.end1.P.X();
    value[1] = p.end1.P.Y();
    value[2] = p.end1.P.Z();
  }
  return error;
}

double BSplineApproximatedNormalProjectedCurve::AcrossBoundary() const
{
  return std::max(LeastAcrossBoundary(), boundaryAllowance_);
}

void BSplineApproximatedNormalProjectedCurve::Inquire_Limits(Interval* limits) const
{
  curve_->Inquire_Limits(limits[0]);
}

Error BSplineApproximatedNormalProjectedCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  double const a = range[0].Min();
  double const b = range[0].Max();
  counts[0] = 2;
  counts[1] = 1;
  counts[0] = std::max(counts[0], SamplesAlong(curveDiscontinuities_, curveOrder_, a, b));

  Interval limits = Interval::Invalid();
  Inquire_Limits(&limits);
  double const width = limits.Width();
  double const share = width > 0.0 ? (b - a) / width : 1.0;
  if (share >= 0.25)
  {
    // The values are two or three numbers; the buffers hold three either way.
    double atA[3] = {0.0, 0.0, 0.0};
    double atB[3] = {0.0, 0.0, 0.0};
    Error error = Evaluate(&a, atA);
    if (error != Error::No_errors)
      return error;
    error = Evaluate(&b, atB);
    if (error != Error::No_errors)
      return error;
    counts[0] = std::max(counts[0], SamplesAlong(uDiscontinuities_, uOrder_, atA[0], atB[0]));
    counts[0] = std::max(counts[0], SamplesAlong(vDiscontinuities_, vOrder_, atA[1], atB[1]));
  }
  return Error::No_errors;
}

Error BSplineApproximatedNormalProjectedCurve::Inquire_Discontinuities(short, Array<double>& params,
                                                                        Array<int>& kinds) const
{
  params = curveDiscontinuities_;
  kinds = curveContinuities_;
  return Error::No_errors;
}

void BSplineApproximatedNormalProjectedCurve::ComputeTol2D(double tol)
{
  tolerance2D_ = mapping_.Compute_Tol2D(tol);
}

} // namespace RQ
