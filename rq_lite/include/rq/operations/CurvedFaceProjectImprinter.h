// CurvedFaceProjectImprinter: projects three-dimensional curves onto curved faces (along a
// direction or along the surface normals) and imprints the projected parameter-space
// curves as new edges, splitting faces where the new edges close off regions. Faces split
// off on the way are imprinted too. Optionally the model that holds the faces is finished
// afterwards and must come out of the finish whole.
//
// Tool class of static operations, outside namespace RQ, working on RQ types. The only
// state lives in one State record per call on the caller's stack: the tolerance, the edge
// mapper handed out and a cache relating each curve to the parameter-space curves already
// made from it, so that faces on the same Surface entity reuse them (a geometrically equal
// but distinct surface gets its own projection).
//
// Ownership: the mapper handed out belongs to the caller, who deletes it; it is handed out
// on every path once the face list is not empty (null for an empty list). It relates every
// new CurvedEdge (old side) to the Curve whose projection made it. The new geometry stays
// in the database; the list only names the parameter-space curves that new edges use and
// that are still bound to something when the call returns. Projected curves that make no
// edge are deleted. Faces are changed in place; nothing is undone after an error.
//
// Errors: 0 on success. 2089 (Invalid_specification) for a projection kind other than 0
// and 1 ("INTERNAL ERROR:  CurvedFaceProjectImprinter::Face_ProjectImprint_Curve:
// Unexpected projection type\n", error level). Projection and imprint failures are
// returned (the last one): the other faces are still imprinted with the failing curve, the
// curves after it are not, and the model is then not finished. With finish set: the finish's failure is returned; a finish
// that deletes the model or splits models off logs "INTERNAL ERROR:
// CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves:  Unexpected topology after
// regularization!\n" and returns 3074 (Invalid_topology); in both cases the split-off
// models are deleted. Threads: no lock of its own; one thread per model.
#ifndef RQ_OPERATIONS_CURVEDFACEPROJECTIMPRINTER_H
#define RQ_OPERATIONS_CURVEDFACEPROJECTIMPRINTER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Curve;
class CurvedFace;
class EntityMapper;
class Geometry;
class Projection;
} // namespace RQ

class CurvedFaceProjectImprinter
{
public:
  CurvedFaceProjectImprinter() = delete;

  // What one face's imprint made: the parameter-space curves used by new edges, and the
  // faces split off. Each operation clears the record it is given and fills it.
  struct ProjectImprintResults
  {
    RQ::EntityList<RQ::Geometry> newGeometry;
    RQ::EntityList<RQ::CurvedFace> newFaces;
  };

  // The state of one Faces_ProjectImprint_Curves call: the projection tolerance, the edge
  // mapper (single-valued, not symmetric) and the curve cache (multi-valued, not
  // symmetric; curve -> the parameter-space curves made from it and imprinted). Both
  // mappers are owned by the record until the edge mapper is handed out.
  struct State
  {
    State(double tolerance);
    ~State();
    State(State const&) = delete;
    State& operator=(State const&) = delete;

    double tolerance;
    RQ::EntityMapper* edgeMapper;
    RQ::EntityMapper* curveCache;
  };

  // Projects every curve onto every face (and onto the faces split off by earlier
  // imprints), with finish set finishes the model of the first face; see above. The
  // mapper output is set to null and the geometry list cleared first.
  static RQ::Error Faces_ProjectImprint_Curves(RQ::EntityList<RQ::CurvedFace>& faces,
                                               RQ::EntityList<RQ::Curve> const& curves,
                                               RQ::Projection const* projection, double tolerance, bool finish,
                                               RQ::EntityMapper** mapper,
                                               RQ::EntityList<RQ::Geometry>& newGeometry);

  // Projects one curve onto the face's surface (or reuses the cached projections on the
  // same Surface entity) and imprints the projected curves on the face and on the faces
  // split from it; every new edge is related to the curve in the state's edge mapper.
  static RQ::Error Face_ProjectImprint_Curve(State& state, RQ::CurvedFace* face, RQ::Curve const* curve,
                                             RQ::Projection const* projection, ProjectImprintResults* results);
};

#endif
