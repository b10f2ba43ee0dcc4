// CurvedFaceSurfaceCurveIntersector: where a surface curve lying on a curved face's surface,
// over the whole curve or a sub-interval of it, meets the boundary of that face, and on
// which side of each meeting point the curve runs inside, on or outside the face.
//
// The answer (Intersect_SurfaceCurve) is a list of RQ::CurvedFaceIsectPoint records sorted
// by increasing curve parameter (equal parameters in no particular order), in which
// consecutive points bound pieces of the curve lying wholly inside the face, wholly along
// one coedge, or wholly outside. A curve end inside the face is a point of its own (the
// face as hit, no sub-entity) whose outer side is END, or SEAM when the curve is closed in
// space. All geometry is done in the surface's (u,v) plane: the cutting curve and each
// coedge's surface curve are intersected as parameter-space B-splines, and the hits are
// then judged with the vertex, edge and same-point tolerances in space. On a surface
// periodic in u or v, copies of the curve shifted by whole periods (one per period that
// can overlap the face) are intersected as well, and the points they give name their
// shift in each side's periodicShift.
//
// Tool class, outside namespace RQ, working on RQ types. Only Intersect_SurfaceCurve is
// meant for callers; the intersector is made by it on the stack for the length of one call
// and its steps are public so that the checks and tests can run them one at a time. The
// face, its topology, its geometry and the curve are only read; the shifted copies of the
// curve are private to the call and deleted before the next period is taken. No lock is
// taken: one thread per face while it is not being changed.
//
// Errors: 0 on success. Errors of geometric inquiries are returned at once. 3077
// (Missing_geometry, "Topology is missing support Geometry") for a face without surface, a
// coedge without surface curve or an edge without curve; 2082 (Surfacecurve_not_onsurf)
// when a curve has no parameter-space B-spline on the surface; 2 (Insufficient_memory) when
// the copy of the curve for a period cannot be made; 2077 (Inconsistent_intersection) when
// the refinement at a vertex finds coedges not meeting there (logged as
// "INTERNAL ERROR:  CurvedFaceSurfaceCurveIntersector::Intersection_Refine_AtVertex:
// CurvedCoedges at hit CurvedVertex do not start or end at hit CurvedVertex!\n") and when
// the finished list fails its checks (Face_Validate_Intersections). On any error the output
// is empty and the points found so far are dumped after the info line
// "==> Intersections after error detected <==\n". A failed classification of the curve's
// start on the face is not an error: no end points are added.
#ifndef RQ_OPERATIONS_CURVEDFACESURFACECURVEINTERSECTOR_H
#define RQ_OPERATIONS_CURVEDFACESURFACECURVEINTERSECTOR_H

#include "rq/base/Array.h"
#include "rq/base/ClassID.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class CurvedFace;
class Entity;
class Surface;
class SurfaceCurve;
} // namespace RQ

// A point with the working fields of the intersector. A new one has both end points and
// parameters unset (minus the largest double), no entities, distance -1, both side
// classifications 0, no coedges, shifts 0, edge parameter 0 and every working field 0.
class InternalCurvedFaceIsectPoint : public RQ::CurvedFaceIsectPoint
{
public:
  InternalCurvedFaceIsectPoint();

  // The hit: end one's sub-entity (the edge or vertex) when set, else its entity (the
  // face); null for a point without entities.
  RQ::Entity const* Inquire_Hit() const;
  // The class of the hit; the empty identifier when there is none.
  RQ::ClassID Inquire_HitClassID() const;

  // The distance within which this point counts as coincident with another.
  double tolerance = 0.0;
  // The hit's parameter on the coedge's surface curve.
  double coedgeParameter = 0.0;
  // The (u,v) of the cutting curve at the hit.
  RQ::Vector2D curveSurfaceParameter{0.0, 0.0};
  // The cutting curve's (u,v) tangent at the hit (z = 0), normalized.
  RQ::Vector3D curveDirection{0.0, 0.0, 0.0};
  // The coedge curve's (u,v) tangent at the hit, normalized, running the way the coedge
  // runs.
  RQ::Vector3D coedgeDirection{0.0, 0.0, 0.0};
  // (0, 0, 1), or (0, 0, -1) when the face is reversed against its surface.
  RQ::Vector3D faceNormal{0.0, 0.0, 0.0};
};

class CurvedFaceSurfaceCurveIntersector
{
public:
  // The points where `curve` over `interval` (the whole curve when null) meets the
  // boundary of `face`, sorted and classified (see above), into `out` (emptied first; empty
  // on any error). Existing coedges of the face that already use the curve are reported at
  // info level; the result does not depend on them. Invalid_specification when the face, the
  // curve or `out` is null.
  static RQ::Error Intersect_SurfaceCurve(RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve,
                                          RQ::Interval const* interval, RQ::Array<RQ::CurvedFaceIsectPoint>* out);

  // Takes the face's surface (none: 3077 into `error`), its limits, closed and periodic
  // flags and periods, the parameter-space same-point tolerance, the curve's limits, box,
  // closed and periodic flags, and the (u,v) and points at the working interval's ends.
  // `interval` (may be null) is copied.
  CurvedFaceSurfaceCurveIntersector(RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve,
                                    RQ::Interval const* interval, RQ::Error* error);
  CurvedFaceSurfaceCurveIntersector(CurvedFaceSurfaceCurveIntersector const&) = delete;
  CurvedFaceSurfaceCurveIntersector& operator=(CurvedFaceSurfaceCurveIntersector const&) = delete;

  // Makes `curve` the current (cutting) curve over `interval` (its limits when null): its
  // limits, the working interval, the (u,v) at the working interval's ends; clears the
  // start-taken and end-taken flags.
  RQ::Error Compute_PSpaceData(RQ::SurfaceCurve const* curve, RQ::Interval const* interval);

  // The plain intersection of the current curve with the listed coedges, sorted and
  // refined, into `points` (emptied first).
  RQ::Error Coedges_Intersect_SurfaceCurve(RQ::EntityList<RQ::CurvedCoedge> const* coedges,
                                           RQ::Array<InternalCurvedFaceIsectPoint>* points);
  // The same over every copy of the curve shifted by the whole periods that can overlap
  // the face, the copies' lists merged into `points` (emptied first).
  RQ::Error Coedges_Intersect_SurfaceCurve_Periodic(RQ::EntityList<RQ::CurvedCoedge> const* coedges,
                                                    RQ::Array<InternalCurvedFaceIsectPoint>* points);
  // The hits of the current curve on one coedge, with the checks of its vertices and of the
  // curve's ends against it, appended to `points`.
  RQ::Error Coedge_Intersect_SurfaceCurve(RQ::CurvedCoedge const* coedge,
                                          RQ::Array<InternalCurvedFaceIsectPoint>* points);

  // The crossings in `surface`'s (u,v) plane of c1 over i1 and c2 over i2 (their limits
  // when null) to `tol`, into `points` (emptied first): end one on c1 (entity c1, its
  // parameter), end two on c2. A c1 that is a straight segment in (u,v) is intersected as
  // a line. 2082 when either curve has no parameter-space B-spline on the surface.
  static RQ::Error Intersect_SurfaceCurves(RQ::Surface const* surface, RQ::SurfaceCurve const* c1,
                                           RQ::Interval const* i1, RQ::SurfaceCurve const* c2,
                                           RQ::Interval const* i2, double tol,
                                           RQ::Array<RQ::IsectProjPoint>* points);

  // The hit on `coedge` (whose surface curve `curve` is the one intersected): a vertex hit
  // when it lies near a curve end within the vertex tolerance, else an edge hit with its
  // edge parameter and (u,v) directions.
  RQ::Error Intersection_Classify_TopologyPoints(InternalCurvedFaceIsectPoint* point, RQ::CurvedCoedge const* coedge,
                                                 RQ::SurfaceCurve const* curve) const;
  // Sets both classifications to -1 and, for a point at one end of the working interval
  // within tolerance of the curve's end point, that side to END or SEAM (and the end's taken
  // flag when the point's own distance is at most the large same-point tolerance).
  RQ::Error Intersection_Classify_SurfaceCurveEndPoints(InternalCurvedFaceIsectPoint* point);
  // A vertex hit at `coedge`'s start vertex when the current curve passes within its
  // tolerance.
  RQ::Error SurfaceCurve_Check_Vertex(RQ::CurvedCoedge const* coedge, RQ::Array<InternalCurvedFaceIsectPoint>* points);
  // A point at the curve's start (end 0) or end (end 1) when it lies within `tol` of
  // `coedge` (whose surface curve `curve` runs over `limits`).
  RQ::Error SurfaceCurve_Check_End(int end, RQ::CurvedCoedge const* coedge, RQ::SurfaceCurve const* curve,
                                   RQ::Interval const* limits, double tol,
                                   RQ::Array<InternalCurvedFaceIsectPoint>* points) const;

  // Refinement of a sorted list: points across a periodic seam dropped, near duplicates
  // merged, every side classified, edge hits along the boundary on both sides dropped and
  // the curve's own ends added.
  RQ::Error Intersections_Refine(RQ::Array<InternalCurvedFaceIsectPoint>* points) const;
  // Merges the runs of `in` (one shifted copy's list) into `out`, a longer run found before
  // staying.
  RQ::Error Intersections_Refine_Periodic(RQ::Array<InternalCurvedFaceIsectPoint>* out,
                                          RQ::Array<InternalCurvedFaceIsectPoint> const& in) const;
  // Both sides of a vertex hit located against the corners of the face at the vertex, the
  // curve arriving over [sPrev, s] and leaving over [s, sNext].
  RQ::Error Intersection_Refine_AtVertex(InternalCurvedFaceIsectPoint* point, double sPrev, double sNext) const;
  // The curve's start and end inside the face as points of their own.
  RQ::Error SurfaceCurve_Classify_Ends(RQ::Array<InternalCurvedFaceIsectPoint>* points) const;

  // The checks of a finished list (0, else 2077 after one error message) and its dump at
  // info level (nothing for an empty list); built in their own unit.
  RQ::Error Face_Validate_Intersections(RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve,
                                        RQ::Interval const& limits,
                                        RQ::Array<InternalCurvedFaceIsectPoint> const* points) const;
  void DumpIntersections(RQ::Array<InternalCurvedFaceIsectPoint> const* points) const;

  // SEAM when the curve is closed in space, else END.
  void CurvedFaceIsectPointSide_Assign_CurveEnd(RQ::CurvedFaceIsectPointSide& side) const;
  // Whether a and b lie whole periods apart in a periodic direction of the surface (with a
  // single periodic direction, at least three quarters of a period); shift = the number
  // of periods of a - b per direction.
  bool Surface_Inquire_PeriodicDiscontinuity(RQ::Vector2D const& a, RQ::Vector2D const& b, int shift[2]) const;
  // The same with the closed directions; flags[i]: direction i has a nonzero shift.
  bool Surface_Inquire_ClosedDiscontinuity(RQ::Vector2D const& a, RQ::Vector2D const& b, bool flags[2]) const;

private:
  // Given to the entry point.
  RQ::CurvedFace const* face_ = nullptr;
  RQ::SurfaceCurve const* curve_ = nullptr;
  bool hasSubInterval_ = false;
  RQ::Interval subInterval_;

  // The face's surface and sense byte, its limits, its periods (u, v; the parameter range
  // in a direction that is not periodic) and closed and periodic flags per direction.
  RQ::Surface const* surface_ = nullptr;
  unsigned char surfaceSense_ = 0;
  RQ::IntervalVector2D surfaceLimits_;
  RQ::IntervalVector2D periods_;
  bool closed_[2] = {false, false};
  bool periodic_[2] = {false, false};
  double pspaceSamePointTol_ = 0.0;
  double largeSamePointTol_ = 0.0;

  // The given curve: its box grown by the large same-point tolerance, the surface points
  // at the working interval's ends, its period (its limits when not periodic), closed and
  // periodic flags, limits, and whether it is closed in space.
  RQ::IntervalVector3D curveBox_;
  RQ::Vector3D startPoint_{0.0, 0.0, 0.0};
  RQ::Vector3D endPoint_{0.0, 0.0, 0.0};
  RQ::Interval curvePeriod_;
  bool curveClosed_ = false;
  bool curvePeriodic_ = false;
  RQ::Interval curveLimits_;
  bool closedInSpace_ = false;

  // The current (cutting) curve: the given curve or a shifted copy of it, its limits, the
  // working interval, the (u,v) at the working interval's ends, and whether a point has
  // been taken as its start or end.
  RQ::SurfaceCurve const* currentCurve_ = nullptr;
  RQ::Interval currentLimits_;
  RQ::Interval workingInterval_;
  RQ::Vector2D startUV_{0.0, 0.0};
  RQ::Vector2D endUV_{0.0, 0.0};
  bool startTaken_ = false;
  bool endTaken_ = false;
};

#endif
