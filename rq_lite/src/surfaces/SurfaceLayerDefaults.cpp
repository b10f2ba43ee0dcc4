// SurfaceLayerDefaults: the parameter-space tolerance rule of the surface classes and the
// sampled maximum distances of a curve or another surface from a surface.
#include "SurfaceLayerDefaults.h"

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQ
{

namespace
{

// Samples per direction: the ends and the tenths between them.
constexpr int SAMPLE_STEPS = 10;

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

} // namespace RQ
