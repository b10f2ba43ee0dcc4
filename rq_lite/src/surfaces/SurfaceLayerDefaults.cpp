// SurfaceLayerDefaults: the parameter-space tolerance rule of the surface classes and the
// sampled maximum distances of a curve or another surface from a surface.
#include "SurfaceLayerDefaults.h"

#include <cmath>

#include "rq/base/Array.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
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

// Widens the box by the parameters of an end on a surface (an empty box becomes the point).
void Widen(IntervalVector2D& box, IsectProjPointEnd const& end)
{
  if (end.ValidSDimension() < 2)
    return;
  for (int dir = 0; dir < 2; ++dir)
  {
    if (box[dir].Valid())
      box[dir].Unite(end.s[dir]);
    else
      box[dir] = Interval(end.s[dir]);
  }
}

} // namespace

bool SurfaceLayerDefaults::Takes_SamePointParameterTol(Surface const* surface)
{
  return Plane::Downcast(surface) || Cylinder::Downcast(surface) || Cone::Downcast(surface);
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
  for (int i = 0; i <= SAMPLE_STEPS; ++i)
  {
    for (int j = 0; j <= SAMPLE_STEPS; ++j)
    {
      Vector2D const uv(box.U().Interpolate(double(i) / SAMPLE_STEPS),
                        box.V().Interpolate(double(j) / SAMPLE_STEPS));
      Vector3D q;
      Error const evaluated = other->Evaluate(uv, q);
      if (evaluated != Error::No_errors)
      {
        status = evaluated;
        continue;
      }
      IsectProjPoint sample;
      if (sameParameters)
      {
        Error const here = surface->Evaluate(uv, sample.end1.P);
        if (here != Error::No_errors)
        {
          status = here;
          continue;
        }
        sample.end1.s[0] = uv.U();
        sample.end1.s[1] = uv.V();
        sample.end1.entity = surface;
        sample.end2.P = q;
        sample.Compute_Distance();
      }
      else
      {
        Error const projected = tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &sample);
        if (projected != Error::No_errors)
          status = projected;
        sample.end2.P = q;
      }
      sample.end2.s[0] = uv.U();
      sample.end2.s[1] = uv.V();
      sample.end2.entity = other;
      if (sample.distance > best)
      {
        best = sample.distance;
        *result = sample;
        if (threshold > 0.0 && best > threshold)
        {
          if (exceeded)
            *exceeded = true;
          return status;
        }
      }
      Widen(range, sample.end1);
    }
  }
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
  *taken = true;
  result->Clear();

  BSplineCurve const* bspline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error error = BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, false, &bspline, &reparameterized, &deviation);
  if (error != Error::No_errors)
    return error;
  Array<RawIsectProjCurve> raw;
  error = direction ? plane->VectorProject_BSplineCurve(bspline, *direction, tolerance, &raw)
                    : plane->NormalProject_BSplineCurve(bspline, tolerance, &raw);
  if (error != Error::No_errors)
    return error;
  error = SurfaceProjectCurve::Convert_NormalProjectionCurves(&raw, 0.0, result);
  // The parameter-space curves bind the curves they were made on; the 3-D curves were
  // only copied into their caches.
  for (int i = 0; i < raw.Size(); ++i)
  {
    if (raw[i].curveA && !raw[i].curveA->Inquire_Bound())
      raw[i].curveA->Delete();
    if (raw[i].curve3D)
      raw[i].curve3D->Delete();
  }
  return error;
}

} // namespace RQ
