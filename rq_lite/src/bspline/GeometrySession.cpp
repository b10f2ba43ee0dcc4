// GeometrySession: release of the calling thread's geometry solvers, then the foundation's.
#include "rq/bspline/GeometrySession.h"

#include "rq/base/Session.h"
#include "rq/bspline/BezierPatchIntersectBezierSegment.h"
#include "rq/bspline/BezierPatchIntersectRay.h"
#include "rq/bspline/BezierPatchProjectPoint.h"
#include "rq/bspline/BezierSegmentIntersectBezierSegment.h"
#include "rq/bspline/BezierSegmentProjectBezierSegment.h"
#include "rq/bspline/SurfaceProjectPoint.h"

namespace RQ
{

// The solvers give up what they hold before Session::Flush releases the foundation beneath them.
// Another solver's release belongs above that last call, since below it the solver would be freed
// after the foundation had already been flushed.
void GeometrySession::Flush()
{
  BezierPatchIntersectBezierSegment::FreeSystem();
  BezierPatchIntersectRay::FreeSystem();
  BezierPatchProjectPoint::FreeSystem();
  BezierSegmentIntersectBezierSegment::FreeSystem();
  BezierSegmentProjectBezierSegment::FreeSystem();
  SurfaceProjectPointBoundaries::Release_Kept();
  Session::Flush();
}

} // namespace RQ
