// The closest-point rule shared by the projection objects over a piece of a geometry's
// cached B-spline form (ProjectionCurveBezierSeg, ProjectionSurfaceBezierPatch): when the
// form is not the geometry itself (conversion flag set or error above 0) the piece is
// searched without limits, since distances to the form are not distances to the geometry;
// the point found is moved onto the geometry by the cacher's Filter_IsectProjPoints, and
// the caller's limits are applied to that distance. The filter's code is returned with
// the point kept.
#ifndef RQ_SRC_SURFACES_PROJECTIONCACHEDFORMSEARCH_H
#define RQ_SRC_SURFACES_PROJECTIONCACHEDFORMSEARCH_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"

namespace ProjectionCachedFormSearch
{

// A cacher's Filter_IsectProjPoints (BSplineCurveCacher, BSplineSurfaceCacher).
template <class Source, class Form>
using Filter = RQ::Error (*)(Source const*, Form const*, bool, double, RQ::Array<RQ::IsectProjPoint>*);

// One point moved from the form onto the source through the cacher's filter; its code.
template <class Source, class Form>
RQ::Error Filter_Point(Filter<Source, Form> filter, Source const* source, Form const* form, bool converted,
                       double error, RQ::IsectProjPoint* point)
{
  RQ::Array<RQ::IsectProjPoint> points;
  points.Append(*point);
  RQ::Error const filtered = filter(source, form, converted, error, &points);
  *point = points[0];
  return filtered;
}

// What the cachers' filters do to one point found on an exact form (not converted, error
// not above 0), done in place without the one-point list: the ends that name the form
// name the source, positions and distance stay; nothing changes when the form is the
// source itself. The filters' code is then always 0.
template <class Source, class Form>
void Filter_ExactFormPoint(Source const* source, Form const* form, RQ::IsectProjPoint* point)
{
  if (static_cast<Source const*>(form) == source)
    return;
  for (RQ::IsectProjPointEnd* end : {&point->end1, &point->end2})
    if (end->entity == form)
      end->entity = source;
}

// The object's closest point under [lo, hi] (the ProjectionObject contract). `search`
// (limits, outside, result) is the piece's own search on the form; `filter` (result) moves
// a found point onto the source and returns the filter's code.
template <class Search, class FilterPoint>
RQ::Error Compute_CoordMinimumDistance(bool converted, double error, RQ::Interval const* range, bool* outside,
                                       RQ::IsectProjPoint* result, Search search, FilterPoint filter)
{
  result->Invalidate();
  *outside = false;
  RQ::Interval const unlimited(0.0, RQ::Tolerance::Infinity);
  RQ::Interval const* limits = (converted || error > 0.0) ? &unlimited : range;
  bool innerOutside = false;
  RQ::Error const searched = search(limits, &innerOutside, result);
  if (searched != RQ::Error::No_errors)
    return searched;
  if (!result->end1.entity)
  {
    *outside = innerOutside;
    return RQ::Error::No_errors;
  }
  RQ::Error const filtered = filter(result);
  if (range)
  {
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      *outside = true;
    }
    else if (result->distance < range->Min())
      *outside = true;
  }
  return filtered;
}

} // namespace ProjectionCachedFormSearch

#endif
