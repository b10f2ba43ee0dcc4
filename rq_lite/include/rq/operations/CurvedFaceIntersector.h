// CurvedFaceIntersector: the intersections of a curved face with a curve, a surface curve,
// a surface or another face, restricted to what lies inside the face.
//
// The geometric intersections belong to the surfaces (Surface::Intersect_Curve,
// Surface::Intersect_Surface) and to CurvedFaceSurfaceCurveIntersector; this tool keeps
// the points whose (u,v) the face classifies as inside or on its boundary, and cuts curves
// at the face boundary, keeping the pieces that run inside. CurvedFace's Intersect_ and
// IntersectAndTrim_ operations forward here through CurvedOperationsServices.
//
// Tool class of static functions, outside namespace RQ, never instantiated. Faces,
// their topology and the given curves and surfaces are only read, except the curves
// handed to IntersectAndTrim_SurfaceCurves, which are consumed: each is deleted or becomes,
// alone or cut, part of the output. Curves listed in an output belong to the caller. No
// lock is taken: one thread per face while it is not being changed.
//
// Errors: 0 on success; 3077 (Missing_geometry, "Topology is missing support Geometry")
// for a face without surface, with the output empty. Outputs are emptied on entry and
// filled even when an error is returned. When a face's (u,v) box cannot be computed the
// surface's own limits are used instead.
#ifndef RQ_OPERATIONS_CURVEDFACEINTERSECTOR_H
#define RQ_OPERATIONS_CURVEDFACEINTERSECTOR_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Curve;
class CurvedFace;
class CurvedFaceIsectPoint;
class Interval;
class IntervalVector2D;
class IntersectionCurve;
class IsectProjPoint;
class Surface;
class SurfaceCurve;
} // namespace RQ

class CurvedFaceIntersector
{
public:
  CurvedFaceIntersector() = delete;

  // The points where `curve` over `interval` (its whole range when null) meets the face's
  // surface within the face's (u,v) box, kept when they are not outside the face; the
  // first end of each names the face as its entity. Returns the surface intersection's
  // code.
  static RQ::Error Intersect_Curve(RQ::CurvedFace const* face, RQ::Curve const* curve, RQ::Interval const* interval,
                                   RQ::Array<RQ::IsectProjPoint>& points);
  // CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve, unchanged.
  static RQ::Error Intersect_SurfaceCurve(RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve,
                                          RQ::Interval const* interval, RQ::Array<RQ::CurvedFaceIsectPoint>& points);
  // The intersection curves of the face's surface with `surface` (within `box` of it, the
  // whole surface when null) to `tolerance`, trimmed to the face. The trimming code when
  // nonzero, else the surface intersection's.
  static RQ::Error Intersect_Surface(RQ::CurvedFace const* face, RQ::Surface const* surface,
                                     RQ::IntervalVector2D const* box, double tolerance,
                                     RQ::EntityList<RQ::IntersectionCurve>& curves);
  // The intersection curves of the two faces' surfaces, trimmed to `face` and then to
  // `other`. The second trimming's code when nonzero, else the first's, else the surface
  // intersection's.
  static RQ::Error Intersect_Face(RQ::CurvedFace const* face, RQ::CurvedFace const* other, double tolerance,
                                  RQ::EntityList<RQ::IntersectionCurve>& curves);
  // Cuts each curve of `curves` (consumed; entries are not to be used afterwards, those of
  // curves missing the face are set null) at the face boundary and lists the pieces inside
  // the face in `pieces`, curve by curve and in curve order. An error ends the work on one
  // curve only (its pieces kept so far are still listed); the last nonzero code is
  // returned: 2077 for a periodic curve with an unpaired seam point ("SurfaceCurve_Trim_
  // ToIntervals:  SurfaceCurve seam in interior of list of intersections not paired!\n"),
  // 2051 when a piece falls outside the curve's limits, 2088 for a curve class that cannot
  // be split.
  static RQ::Error IntersectAndTrim_SurfaceCurves(RQ::CurvedFace const* face, RQ::EntityList<RQ::SurfaceCurve>& curves,
                                                  RQ::EntityList<RQ::SurfaceCurve>& pieces);
};

#endif
