// GeometrySession: the release of the geometry layer's per-thread solvers when a piece of
// work is over (the export front end calls it after writing a file).
//
// Flush deletes the calling thread's Bezier subdivision solvers, in this order:
// BezierPatchIntersectBezierSegment, BezierPatchIntersectRay, BezierPatchProjectPoint,
// BezierSegmentIntersectBezierSegment and BezierSegmentProjectBezierSegment (each through
// its FreeSystem), deletes the surface boundary curves the thread keeps
// (SurfaceProjectPointBoundaries::Release_Kept), then calls Session::Flush, which releases the thread's polynomial root
// finder. A solver used afterwards is built anew; a flush with nothing cached does nothing.
//
// Placement: the class belongs to the object model, but it calls the B-spline layer's
// solvers and rq_object sits below rq_bspline, so it lives in this folder.
//
// Threads: touches only the calling thread's solvers; no lock. Not to be called from
// inside a solve.
#ifndef RQ_BSPLINE_GEOMETRYSESSION_H
#define RQ_BSPLINE_GEOMETRYSESSION_H

namespace RQ
{

class GeometrySession
{
public:
  GeometrySession() = delete;

  static void Flush();
};

} // namespace RQ

#endif
