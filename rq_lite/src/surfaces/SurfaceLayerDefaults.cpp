// SurfaceLayerDefaults: the parameter-space tolerance rule of the surface classes and the
// sampled maximum distances of a curve or another surface from a surface.
#include "SurfaceLayerDefaults.h"

#include <cmath>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/SurfaceProjectCurve.h"

namespace RQ
{

namespace
{

// Samples per direction: the ends and the tenths between them.
constexpr int SAMPLE_STEPS = 10;

// The sine of about 0.1 degree: a projection direction nearer to the plane than that
// does not take the plane fast path.
constexpr double MIN_DIRECTION_SINE = 0.001745328;

// Fills the tree with the surface and builds it when the filling succeeded; the error of
// the step that failed.
Error Fill_Tree(ProjectionBSPTree* tree, Surface const* surface)
{
  Error const added = GeometryProjectionBSPTreeWrapper::Add_Entity(tree, surface);
  if (added != Error::No_errors)
    return added;
  return tree->Build_BSPTree(0, 0);
}

// Widens the interval by a value (an empty interval becomes the value).
void Widen(Interval& interval, double value)
{
  if (interval.Valid())
    interval.Unite(value);
  else
    interval = Interval(value);
}

// The box of the parameters reached on the surface. With `alias`, a value that came back
// on the seam of a periodic direction (within the surface's parameter-space same-point
// tolerance of either end of the period) counts at the end nearer the values off the
// seam: a projection onto the seam may give either end, whichever side the samples lie.
IntervalVector2D Reached_Box(Surface const* surface, std::vector<Vector2D> const& reached, bool alias)
{
  IntervalVector2D box = IntervalVector2D::Invalid();
  if (reached.empty())
    return box;
  double const tolerance = alias ? surface->Compute_ParameterSpaceSamePointTol() : 0.0;
  for (unsigned char dir = 0; dir < 2; ++dir)
  {
    Interval period;
    bool const periodic = alias && surface->Inquire_Periodic(dir, &period);
    auto const onSeam = [&](double x) {
      return periodic && (std::fabs(x - period.Min()) <= tolerance || std::fabs(x - period.Max()) <= tolerance);
    };
    Interval off = Interval::Invalid();
    for (Vector2D const& uv : reached)
      if (!onSeam(uv[dir]))
        Widen(off, uv[dir]);
    for (Vector2D const& uv : reached)
    {
      double x = uv[dir];
      if (onSeam(x) && off.Valid())
        x = off.Min() - period.Min() <= period.Max() - off.Max() ? period.Min() : period.Max();
      Widen(box[dir], x);
    }
  }
  return box;
}


// The sample of the other surface at (u, v) against this one: end1 on this surface at the
// same (u, v) without a tree, else the nearest point of the tree; end2 the other
// surface's point with its (u, v). False, the sample skipped, when an evaluation fails;
// its error, and that of a projection (whose sample still counts), go to `status`.
bool Sample_Other(Surface const* surface, Surface const* other, ProjectionBSPTree const* tree, Vector2D const& uv,
                  IsectProjPoint& sample, Error& status)
{
  Vector3D q;
  Error const evaluated = other->Evaluate(uv, q);
  if (evaluated != Error::No_errors)
  {
    status = evaluated;
    return false;
  }
  if (!tree)
  {
    Error const here = surface->Evaluate(uv, sample.end1.P);
    if (here != Error::No_errors)
    {
      status = here;
      return false;
    }
    sample.end1.s[0] = uv.U();
    sample.end1.s[1] = uv.V();
    sample.end1.entity = surface;
    sample.end2.P = q;
    sample.Compute_Distance();
  }
  else
  {
    Error const projected = tree->Compute_CoordMinimumDistance(q, nullptr, nullptr, &sample);
    if (projected != Error::No_errors)
      status = projected;
    sample.end2.P = q;
  }
  sample.end2.s[0] = uv.U();
  sample.end2.s[1] = uv.V();
  sample.end2.entity = other;
  return true;
}

} // namespace

bool SurfaceLayerDefaults::Takes_SamePointParameterTol(Surface const* surface)
{
  return Plane::Downcast(surface) || Cylinder::Downcast(surface) || Cone::Downcast(surface);
}

Error SurfaceLayerDefaults::Compute_MinimumDistance(Surface const* surface, Geometry const* other,
                                                    Interval const* range, bool* outside, IsectProjPoint* result)
{
  result->Invalidate();
  if (range)
    *outside = false;
  if (Point const* const point = Point::Downcast(other))
  {
    Error const error = surface->Compute_CoordMinimumDistance(point->Inquire_Point(), range, outside, result);
    if (result->end1.entity)
      result->end2.entity = point;
    return error;
  }
  ProjectionBSPTree own(false, false), others(false, false);
  Error const addedOwn = GeometryProjectionBSPTreeWrapper::Add_Entity(&own, surface);
  Error const addedOther = GeometryProjectionBSPTreeWrapper::Add_Entity(&others, other);
  Error const builtOwn = own.Build_BSPTree(0, 0);
  Error const builtOther = others.Build_BSPTree(0, 0);
  Error const measured = own.Compute_MinimumDistance(&others, range, outside, result);
  for (Error const error : {measured, builtOther, builtOwn, addedOther, addedOwn})
    if (error != Error::No_errors)
      return error;
  return Error::No_errors;
}

Error SurfaceLayerDefaults::Compute_CurveMaximumDistance(Surface const* surface, Curve const* curve,
                                                         Interval const* range, double threshold, bool* exceeded,
                                                         IsectProjPoint* result)
{
  if (exceeded)
    *exceeded = false;
  result->Invalidate();
  Interval interval;
  if (range)
    interval = *range;
  else
  {
    Error const limited = curve->Inquire_Limits(interval);
    if (limited != Error::No_errors)
      return limited;
  }

  ProjectionBSPTree tree(false, false);
  Error status = Fill_Tree(&tree, surface);
  double best = -1.0;
  for (int i = 0; i <= SAMPLE_STEPS; ++i)
  {
    double const t = interval.Interpolate(double(i) / SAMPLE_STEPS);
    Vector3D point;
    Error const evaluated = curve->Evaluate(t, point);
    if (evaluated != Error::No_errors)
    {
      status = evaluated;
      continue;
    }
    IsectProjPoint sample;
    Error const projected = tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &sample);
    if (projected != Error::No_errors)
      status = projected;
    sample.end2.P = point;
    sample.end2.s[0] = t;
    sample.end2.entity = curve;
    if (sample.distance > best)
    {
      best = sample.distance;
      *result = sample;
      if (threshold > 0.0 && best > threshold)
      {
        if (exceeded)
          *exceeded = true;
        break;
      }
    }
  }
  return status;
}

Error SurfaceLayerDefaults::Compute_SurfaceMaximumDistance(Surface const* surface, Surface const* other,
                                                           IntervalVector2D const* otherLimits, double threshold,
                                                           bool sameParameters, IntervalVector2D& range,
                                                           bool* exceeded, IsectProjPoint* result)
{
  if (exceeded)
    *exceeded = false;
  result->Invalidate();
  range = IntervalVector2D::Invalid();
  IntervalVector2D box;
  if (otherLimits)
    box = *otherLimits;
  else
  {
    Error const limited = other->Inquire_Limits(box);
    if (limited != Error::No_errors)
      return limited;
  }

  ProjectionBSPTree tree(false, false);
  Error status = sameParameters ? Error::No_errors : Fill_Tree(&tree, surface);
  double best = -1.0;
  // The parameters reached on this surface, in sampling order.
  std::vector<Vector2D> reached;
  for (int i = 0; i <= SAMPLE_STEPS; ++i)
  {
    for (int j = 0; j <= SAMPLE_STEPS; ++j)
    {
      Vector2D const uv(box.U().Interpolate(double(i) / SAMPLE_STEPS),
                        box.V().Interpolate(double(j) / SAMPLE_STEPS));
      IsectProjPoint sample;
      if (!Sample_Other(surface, other, sameParameters ? nullptr : &tree, uv, sample, status))
        continue;
      if (sample.distance > best)
      {
        best = sample.distance;
        *result = sample;
        if (threshold > 0.0 && best > threshold)
        {
          if (exceeded)
            *exceeded = true;
          range = Reached_Box(surface, reached, !sameParameters);
          return status;
        }
      }
      if (sample.end1.ValidSDimension() >= 2)
        reached.push_back(Vector2D(sample.end1.s[0], sample.end1.s[1]));
    }
  }
  range = Reached_Box(surface, reached, !sameParameters);
  if (sameParameters)
    return status;

  // A periodic direction reached over half its period or more is covered all round.
  for (unsigned char dir = 0; dir < 2; ++dir)
  {
    Interval period;
    if (range[dir].Valid() && surface->Inquire_Periodic(dir, &period) &&
        range[dir].Width() >= 0.5 * period.Width())
      range[dir] = period;
  }
  return status;
}

Error SurfaceLayerDefaults::Plane_Project_Curve(Surface const* surface, Curve const* curve, Vector3D const* direction,
                                                double tolerance, EntityList<PSpaceCurve>* result, bool* taken)
{
  *taken = false;
  Plane const* const plane = Plane::Downcast(surface);
  if (!plane)
    return Error::No_errors;
  // The angle test holds for a direction of any length.
  if (direction && !(std::fabs(plane->Inquire_Frame().ZAxis().DotProduct(*direction)) >
                     MIN_DIRECTION_SINE * direction->Magnitude()))
    return Error::No_errors;
  BSplineCurve const* bspline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error error = BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, false, &bspline, &reparameterized, &deviation);
  // A normal projection runs over the curve's own parameters, as on every other surface:
  // the exact projection of a form that runs over others (a circle's or an ellipse's,
  // over [0, 1] where the curve runs over degrees) is left to the curve projector.
  if (error == Error::No_errors && !direction && reparameterized)
    return Error::No_errors;
  *taken = true;
  result->Clear();
  if (error != Error::No_errors)
    return error;
  Array<RawIsectProjCurve> raw;
  error = direction ? plane->VectorProject_BSplineCurve(bspline, *direction, tolerance, &raw)
                    : plane->NormalProject_BSplineCurve(bspline, tolerance, &raw);
  if (error != Error::No_errors)
    return error;
  error = SurfaceProjectCurve::Convert_NormalProjectionCurves(&raw, 0.0, result);
  // A parameter-space curve binds the 2-D curve it was made on and its cache binds the
  // 3-D one; only the curves of records that failed are left unbound.
  for (int i = 0; i < raw.Size(); ++i)
  {
    if (raw[i].curveA && !raw[i].curveA->Inquire_Bound())
      raw[i].curveA->Delete();
    if (raw[i].curve3D && !raw[i].curve3D->Inquire_Bound())
      raw[i].curve3D->Delete();
  }
  return error;
}

} // namespace RQ
