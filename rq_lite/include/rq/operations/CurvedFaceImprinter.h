// CurvedFaceImprinter: imprints one list of curved faces (the A faces) with the faces of a
// second list (the B faces). Wherever an A face and a B face intersect, the intersection
// curve is cut into the A face as new edges, splitting the face where the new edges close
// off a region; with the mutual option the same curve pieces are cut into the B faces too
// and every new A edge is paired with exactly one new B edge.
//
// The result is an edge mapper relating each new A edge to its origin on the B side: the
// B edge made from the same curve piece (mutual; single-valued mapper) or the B face whose
// intersection produced it (not mutual; many-valued mapper). Faces on the same pair of
// Surface entities share one set of intersection curves through a per-call cache. Faces
// created by splitting are fed back so that the remaining B faces (and, within one curve,
// the remaining pieces) are imprinted on every piece.
//
// Tool class of static operations, outside namespace RQ, never instantiated; the state of
// one call lives on the stack of Faces_Imprint_Faces. Ownership: the mapper handed out
// belongs to the caller (delete it); the new geometry (intersection curves) stays in the
// database and the list only names it; curves that no edge uses at the end are deleted
// before the call returns. The faces' models are changed in place, with no rollback on
// failure. No lock is taken: one thread per model while it is being changed.
//
// Errors: 0 on success; 3077 (Missing_geometry) for a face without surface; the codes of
// the extent boxes and of the surface intersection; 3074 (Invalid_topology, "INTERNAL
// ERROR:  CurvedFaceImprinter::Faces_MutualImprint_IntersectionCurve:  CurvedEdge not
// paired 1-to-1!\n") when a new A edge does not give exactly one new B edge. A cached
// entity that is not an intersection curve is logged ("EntityMapper::Map_Entity:
// Unexpected mapped Entity %p (%s) - expecting %s!\n") and skipped. Errors do not stop the
// walk over the remaining faces; the last nonzero code is returned.
#ifndef RQ_OPERATIONS_CURVEDFACEIMPRINTER_H
#define RQ_OPERATIONS_CURVEDFACEIMPRINTER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedEdge;
class CurvedFace;
class EntityMapper;
class Geometry;
class IntersectionCurve;
class Interval;
class SurfaceCurve;
} // namespace RQ

class CurvedFaceImprinter
{
public:
  CurvedFaceImprinter() = delete;

  // The tolerance the surfaces are intersected to: the one asked for, but at least the
  // surface intersector's least (BezierSurfaceIntersectBezierSurface::Minimum_Tolerance,
  // 10 x Tolerance::SamePoint_; a smaller one the intersector would raise and answer
  // 2079 for, whatever the curves).
  static double Imprint_Tolerance(double tolerance);

  // Imprints the B faces (`toolFaces`) on the A faces (`faces`), and with `mutual` the A
  // faces on the B faces too, intersecting surfaces to Imprint_Tolerance(`tolerance`). `*mapper` is set null
  // first, then to the new edge mapper (also after a failure); `newGeometry` is emptied,
  // then names the intersection curves that new edges use, in the order of creation.
  static RQ::Error Faces_Imprint_Faces(RQ::EntityList<RQ::CurvedFace> const& faces,
                                       RQ::EntityList<RQ::CurvedFace> const& toolFaces, double tolerance, bool mutual,
                                       RQ::EntityMapper** mapper, RQ::EntityList<RQ::Geometry>& newGeometry);

private:
  // The state of one Faces_Imprint_Faces call and the record of what a step made.
  struct State;
  struct ImprintResults;

  // The steps of Faces_Imprint_Faces, each with the call's state. Every step empties the
  // results it is given and fills them with what it made.
  // Each A face in turn against the working B list, which grows by the new B faces.
  static RQ::Error Faces_ImprintRecursively_Faces(State& state, RQ::EntityList<RQ::CurvedFace> const& faces,
                                                  RQ::EntityList<RQ::CurvedFace> const& toolFaces,
                                                  ImprintResults* results);
  // One A face against the B faces; once it is split, all its pieces against the rest.
  static RQ::Error Face_Imprint_Faces(State& state, RQ::CurvedFace const* face,
                                      RQ::EntityList<RQ::CurvedFace> const& toolFaces, ImprintResults* results);
  // One face pair: the curves of their surfaces (from the cache or intersected), each
  // imprinted on both.
  static RQ::Error Face_Imprint_Face(State& state, RQ::CurvedFace const* face, RQ::CurvedFace const* toolFace,
                                     ImprintResults* results);
  // One intersection curve: its pieces inside each B face imprinted on the A faces (and,
  // mutual, each new A edge on the B faces), the edges related in the mapper. `imprinted`
  // tells whether any A edge was made.
  static RQ::Error Faces_MutualImprint_IntersectionCurve(State& state, RQ::EntityList<RQ::CurvedFace> const& faces,
                                                         RQ::EntityList<RQ::CurvedFace> const& toolFaces,
                                                         RQ::IntersectionCurve* curve, bool* imprinted,
                                                         RQ::EntityList<RQ::CurvedFace>* newFaces,
                                                         RQ::EntityList<RQ::CurvedFace>* newToolFaces);
};

#endif
