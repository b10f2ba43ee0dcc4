// MeshFaceTriangulator: the triangles of mesh faces, in two modes, and the triangle strips
// of a sheet.
//
// Enumerating (Inquire_Triangles) appends a face's triangles as MeshFaceTriangle records
// (three coedges of the face whose start vertices are the corners) and changes nothing. The
// first case that applies decides: a triangular face gives itself; a single-loop
// quadrilateral gives the two triangles of MeshFaceQuad::Inquire_Triangles about the face
// plane's normal; any other face is joined into one coedge cycle by
// MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges (without edits), projected to 2-D by
// the face plane's principal axis and ear-clipped by Polygon::Triangulate, the triangles
// in clipping order (previous vertex, ear tip, next vertex). That order is the one that
// triangle-encoded face parameters index into. A null entry of the joined cycle (a
// singular loop's place) is left out of the polygon. Fewer than three polygon vertices:
// the warning "MeshFaceTriangulator::Inquire_Triangles:  Cannot triangulate MeshFace with
// %d vertices!!!\n" and Meshloop_toofewvertices (3076), nothing appended. The joiner's code
// (3075, 3081) and the polygon's (2050: the forced triangles stay) are answered; 2 when the
// polygon cannot be allocated.
//
// Splitting (Triangulate) cuts the face into triangular faces with
// MeshLoop::Euler_Make_EdgeAndFace: a triangle is left alone; a quadrilateral gets its
// split diagonal (one new face, one new edge); any other face is joined with real bridge
// edges (reported in newEdges) and cut ear by ear, the split face itself ending as the
// last triangle. Fewer than three vertices: the error "MeshFaceTriangulator::Triangulate:
// Cannot triangulate MeshFace with %d vertices!!!\n" and 3076. newFaces (and newEdges) are
// emptied first. A refused cut of a quadrilateral is answered with nothing appended; a
// refused ear leaves the rest of the polygon offered and ends with a non-zero code.
//
// Strips (Sheet_Inquire_StrippedTriangles): the sheet's faces are ordered by zig-zag walks
// across shared non-string edges (three passes from the first face of the ring, faces with
// fewer open sides first, walks bounded to 999999 steps), visited faces being marked in an
// EntitySet; then every face's triangles go in that order to the strip builder. Within a
// strip consecutive triangles share an edge (corners compared by start surface vertex, so
// a crease never joins two strips) and the corners are rotated so that the strip reads
// w0, w1, w2, ...: triangle k is (w_k, w_(k+1), w_(k+2)) for even k and
// (w_(k+1), w_k, w_(k+2)) for odd k. `stripStarts` lists the first triangle of each strip
// (0 first). A face whose enumeration gives 2050 or 3075 still contributes its triangles
// and that code becomes the result; any other failure ends the operation with its code.
// When no marker bit is free the pool's error is logged and General_unknown (1) answered,
// with both outputs left empty.
//
// A face element with interior vertices (a higher-order face whose second loop is
// singular) comes before the polygon case: its sub-triangles come from the element type's
// triangle table through MeshCompressedServices (rq/cmesh), the first such face of the
// process logging the warning "MeshFaceTriangulator::Inquire_Triangles:  Ignoring interior
// Vertices for MeshFace %s!\n" (the type's description). A sub-triangle with a corner at an
// interior node has no coedge there: the error "MeshFaceTriangulator::Inquire_Triangles:
// cannot process non-linear mesh!\n" and Nonlinear_mesh (3095), nothing appended. A type
// without a table logs "MeshFaceTriangulator::Inquire_Triangles:  Unable to get list of
// triangles for %s!\n"; such a face, one forming no element, or any while the table is
// missing (after its message) goes through the polygon path.
//
// Threads: static operations; one face or sheet per thread. The strip builder's marker bit
// is held only while the faces are ordered.
#ifndef RQ_MESH_MESHFACETRIANGULATOR_H
#define RQ_MESH_MESHFACETRIANGULATOR_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Vector2D.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Polygon.h"

namespace RQ
{
class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshFaceTriangle;
class MeshSheet;
} // namespace RQ

class MeshFaceTriangulator
{
public:
  // The caller's 2-D position of a coedge's start vertex (its result is not examined).
  using ParameterFunction = RQ::Error (*)(RQ::MeshCoedge const*, RQ::Vector2D&);

  MeshFaceTriangulator() = delete;

  // Appends the face's triangles (see the file comment); the list is not emptied.
  static RQ::Error Inquire_Triangles(RQ::MeshFace const* face, RQ::Array<RQ::MeshFaceTriangle>* triangles);
  // Splits the face into triangular faces (see the file comment).
  static RQ::Error Triangulate(RQ::MeshFace* face, ParameterFunction parameters,
                               RQ::EntityList<RQ::MeshFace>* newFaces, RQ::EntityList<RQ::MeshEdge>* newEdges);
  // The sheet's triangles in strip order and the strip starts (see the file comment).
  static RQ::Error Sheet_Inquire_StrippedTriangles(RQ::MeshSheet const* sheet,
                                                   RQ::Array<RQ::MeshFaceTriangle>* triangles,
                                                   RQ::Array<int>* stripStarts);
};

// Receives the ear-clipped triangles of an enumerated face: each (previous, tip, next)
// coedge triple is appended to the bound list. Always goes on.
class PolygonTriangulatorEnumTris : public RQ::Polygon
{
public:
  explicit PolygonTriangulatorEnumTris(RQ::Array<RQ::MeshFaceTriangle>* triangles) : triangles_(triangles) {}
  ~PolygonTriangulatorEnumTris() override = default;

  bool Save_Triangle(void const** previous, void const* tip, void const* next) override;

private:
  RQ::Array<RQ::MeshFaceTriangle>* triangles_;
};

// Cuts each ear-clipped triangle off the face being split: an edge from the previous
// corner to the next one (MeshLoop::Euler_Make_EdgeAndFace) makes the triangle a new face,
// appended to the bound face list (and the edge to the edge list when bound); the previous
// corner's datum becomes the new edge's use in the remaining loop. When the ear tip's loop
// is already a triangle nothing is cut. False when the cut is refused.
class PolygonTriangulatorMEF : public RQ::Polygon
{
public:
  PolygonTriangulatorMEF(RQ::EntityList<RQ::MeshFace>* newFaces, RQ::EntityList<RQ::MeshEdge>* newEdges)
    : newFaces_(newFaces), newEdges_(newEdges)
  {
  }
  ~PolygonTriangulatorMEF() override = default;

  bool Save_Triangle(void const** previous, void const* tip, void const* next) override;

private:
  RQ::EntityList<RQ::MeshFace>* newFaces_;
  RQ::EntityList<RQ::MeshEdge>* newEdges_;
};

#endif
