// CurvedFaceSurfaceCurveImprinter: cuts a curved face along a surface curve lying on its
// surface. Every piece of the curve that runs inside the face becomes a new edge of the
// face; the face's edges are split where the curve meets them; a piece running from
// boundary to boundary splits the face (or joins two of its loops, for a piece from the
// outer loop to a hole); a closed curve that touches no boundary cuts out a new face.
//
// Tool class of static operations with no state, outside namespace RQ, working on RQ
// types. The points are the face intersection's (CurvedFace::Intersect_SurfaceCurve):
// consecutive points bound pieces classified In, On or Out, and only In pieces are
// imprinted. The steps take the caller's list of points and keep it up to date as the
// topology changes: a split edge's hit becomes a hit on the new vertex, and the side
// coedges are moved to the coedges that start at the hit after each change.
//
// Ownership: every entity made (vertices, edges, loops, faces, curve copies for periodic
// shifts, strings) belongs to the face's model; the lists handed out only name them.
// A failure part-way leaves the changes made so far in place (there is no rollback).
// No lock is taken: one thread per model while it is being changed.
//
// Errors: 0 on success; errors of the intersection, of every topology operation and of
// the geometry evaluations are returned. 3074 (Invalid_topology) for a closed curve whose
// two seam points are not split together ("INTERNAL ERROR:  Split_Edges:  Invalid closed
// curve topology!\n"), for an In piece between vertices of different faces ("INTERNAL
// ERROR:  CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment:  Unexpected
// topology for Make_Edge_Kill_Loop!\n") or between any other pair of hits ("INTERNAL
// ERROR:  CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment:  Unexpected
// topology!\n"), all at error level. 2088 (Invalid_entity) when the curve cannot be copied
// for a periodic shift or the face's surface is not periodic although a shift is recorded.
// 3077 (Missing_geometry) for a face without surface when a loop is split or a closed
// curve closed. 2061 (Overlapping_curves) when a piece leaving or reaching a vertex that
// it grazes cannot be placed between the coedges there ("Reclassify_Internal_Grazing:
// Unable to reclassify grazing intersection at CurvedVertex!\n" and "     :  CWCoedge = %p
// - TestCoedge = %p\n", error level).
#ifndef RQ_OPERATIONS_CURVEDFACESURFACECURVEIMPRINTER_H
#define RQ_OPERATIONS_CURVEDFACESURFACECURVEIMPRINTER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedEdge;
class CurvedFace;
class Interval;
class SurfaceCurve;
} // namespace RQ

class CurvedFaceSurfaceCurveImprinter
{
public:
  CurvedFaceSurfaceCurveImprinter() = delete;

  // Cuts `face` along `curve` over `interval` (the whole curve when null). Both lists are
  // emptied first, then name the new edges (each running along its curve, gathered into
  // curved strings of the model) and the new faces. A segment's failure still lists the
  // faces made before it and still orients and strings the edges made; the string error,
  // else the segment error, is the result.
  static RQ::Error Imprint_SurfaceCurve(RQ::CurvedFace* face, RQ::SurfaceCurve* curve, RQ::Interval const* interval,
                                        RQ::EntityList<RQ::CurvedEdge>* edges,
                                        RQ::EntityList<RQ::CurvedFace>* faces);

  // Imprints the piece of `curve` from point u to point u+1 of `points` (an In piece whose
  // edge hits have been split already). `newEdge` is the edge made (null first); `newFace`
  // the face made when the piece splits a loop, else null. The points' side coedges are
  // updated to the new topology.
  static RQ::Error Face_Imprint_CurveSegment(RQ::CurvedFace* face, RQ::SurfaceCurve* curve,
                                             RQ::Array<RQ::CurvedFaceIsectPoint>* points, int u,
                                             RQ::CurvedEdge** newEdge, RQ::CurvedFace** newFace);

  // Splits the loop of a's going coedge by a new edge along `curve` from vertex hit a to
  // vertex hit b (b's coming coedge in the same loop), making a new face; then separates
  // the face's sheet into its connected parts.
  static RQ::Error Make_Edge_Face(RQ::SurfaceCurve* curve, RQ::CurvedFaceIsectPoint const* a,
                                  RQ::CurvedFaceIsectPoint const* b, RQ::CurvedEdge** newEdge,
                                  RQ::CurvedFace** newFace);

  // Closes a closed curve imprinted inside the face (its single edge, a slit from the seam
  // point g's vertex back to itself, c being the point after g): the new face is bounded
  // by the curve's edge alone.
  static RQ::Error Imprint_ClosedSurfaceCurveSeam(RQ::CurvedFaceIsectPoint const* g,
                                                  RQ::CurvedFaceIsectPoint const* c, RQ::CurvedFace** newFace);
};

#endif
