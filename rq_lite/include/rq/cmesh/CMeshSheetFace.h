// CMeshSheetFace: one element of a compressed mesh sheet, a plain value record (not an
// entity) holding an element type (Tri3, Tri6, Tri7, Tri9, Tri13, Quad4, Quad8, Quad9,
// Quad12 or Quad16) and the element's nodes as surface vertices. It is made from a mesh
// face by recognising the face's loops, coedges and the non-linear types of their vertices;
// it evaluates through the Lagrange basis of its type; its corner frames feed mesh-quality
// measures; and it is written inside the compressed sheet's file record. The mesh faces
// build a temporary record from a non-linear face to evaluate it, the sheet statistics to
// classify each face.
//
// Data: vertices_ is a block of exactly (node count of type_) surface-vertex pointers that
// the record owns (not the surface vertices, which are entities of the model); none for
// NoType. Node order: corners in loop order, then the nodes of each bounding edge (edge k
// from corner k to corner k+1, the last back to corner 0, its nodes in that direction),
// then the interior nodes (Tri7: 6; Tri13: 9-12; Quad9: 8; Quad16: 12-15). reserved_ is
// always 0 and not stored in files. strip_ is 2 (opens a triangle strip or is in none) or
// 0 (continues the strip of the face before it); nothing here reads it. Between Read_Native
// and the sheet's reference mapping the node slots hold entity UIDs.
//
// A node's vertex is the mesh vertex its surface vertex is attached to, or the start vertex
// of the mesh coedge it is attached to; a node's point is that vertex's position. A vertex
// is linear when its non-linear type is none. Local parameters (u, v) are the reference
// coordinates of the type: the unit triangle, the unit square, or u in [0, 1] for edges.
//
// Recognition of a mesh face (messages through ErrorLogger, each ending in a line feed;
// "INTERNAL ERROR:  CMeshSheetFace::<method>:  " stands before the texts marked (I)):
//   - an inner loop that is not singular: information "CMeshSheetFace::
//     MeshFace_Inquire_CMeshElementData:  Skipping MeshFace with interior Loop!";
//   - no linear vertex in the outer loop: (I) "All MeshFace Vertices are non-linear!";
//   - exactly one: (I) "All MeshFace Vertices but one are non-linear!";
//   - coedge count not a multiple of the degree: (I) "Non-linear Edges have different
//     degrees!";
//   - a non-linear vertex at a corner place: (I) "Found non-linear Vertex but expected
//     linear!"; a linear or non-mid-edge vertex inside an edge: (I) "Found linear Vertex
//     but expected non-linear!";
//   - degree 1 with other than 3 or 4 sides, or with interior vertices asked and present:
//     information "CMeshSheetFace::MeshCoedges_Inquire_ElemType:  Skipping MeshFace with
//     %d sides!";
//   - (I) "Unsupported number of singular Loops (%d)" (MeshCoedges_Inquire_ElemType, no
//     line end other than the final line feed), "CMeshSheetFace::MeshCoedges_Inquire_ElemType:
//     Unsupported element degree (%d)", "CMeshSheetFace::MeshCoedges_Inquire_ElemType:
//     Unknown element topology (%d sides)" (errors).
// The node of a coedge is its start surface vertex; node 0 is the first linear vertex in
// loop order, whichever coedge the loop starts with. Singular loops give interior nodes
// only when the caller asks for interior vertices (createdVertices): a quadratic triangle
// with one singular loop is Tri7 then and Tri6 otherwise.
//
// Records of type NoType: the box is empty, the centroid has every coordinate not-a-number,
// the evaluations, interpolations and the average normal give zero vectors, the area 0;
// no node is read. Frames and Jacobian ranges of types without a bounding-edge table log
// their INTERNAL ERROR (see below).
//
// Threads: no locks of its own; the basis it evaluates through belongs to the process-wide
// CMeshElementBasisMapper and is read-only once built; the sheet Inquire_CMeshSheet found
// last is remembered per thread. One record (or its sheet) is not guarded against
// concurrent change.
#ifndef RQ_CMESH_CMESHSHEETFACE_H
#define RQ_CMESH_CMESHSHEETFACE_H

#include <memory>

#include "rq/base/Error.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class CMeshSheet;
class Coedge;
class Loop;
class MeshFace;
class MeshSheet;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;
class SurfaceVertex;

class CMeshSheetFace
{
public:
  // A quality measure of a corner or node frame.
  using JacobianQuality = double (*)(GeneralFrame const& frame);

  std::unique_ptr<SurfaceVertex*[]> vertices_;
  CMeshElement::Type type_ = CMeshElement::NoType;
  unsigned char reserved_ = 0;
  unsigned char strip_ = 2;

  // An empty record: NoType, no nodes, strip 2.
  CMeshSheetFace() = default;
  // A record of `type` whose nodes are the first (node count of type) entries of `nodes`.
  CMeshSheetFace(CMeshElement::Type type, SurfaceVertex* const* nodes);
  // Recognises the face (MeshFace_Inquire_ElemType). When `createdVertices` is given it is
  // emptied, the interior vertices (first vertices of the singular loops) are asked for,
  // and for each a new surface vertex is made (MeshFace_Create_InteriorSurfaceVertex),
  // appended to the nodes and to the list. A face not recognised gives an empty record.
  explicit CMeshSheetFace(MeshFace const* face, EntityList<SurfaceVertex>* createdVertices = nullptr);
  // Copies type_, reserved_, strip_ and the node pointers into a block of its own.
  CMeshSheetFace(CMeshSheetFace const& other);
  CMeshSheetFace& operator=(CMeshSheetFace const& other);
  CMeshSheetFace(CMeshSheetFace&& other) noexcept = default;
  CMeshSheetFace& operator=(CMeshSheetFace&& other) noexcept = default;
  ~CMeshSheetFace() = default;

  CMeshElement::Type Inquire_Type() const { return type_; }
  // The node count of the type (0 for NoType).
  int Inquire_NumVertices() const;
  // Node k (no range check beyond the node count: null outside it).
  SurfaceVertex* Inquire_Vertex(int k) const;
  // The mesh vertex and the point of node k (null and (0, 0, 0) without one).
  MeshVertex* Inquire_MeshVertex(int k) const;
  Vector3D Inquire_Point(int k) const;

  // ---- Recognition (each first empties its list outputs and resets its counts or type) ----
  // The whole recognition: loop analysis, then the type step; true when a type was found.
  static bool MeshFace_Inquire_ElemType(MeshFace const* face, EntityList<SurfaceVertex>& nodes,
                                        EntityList<MeshVertex>* interiorVertices, CMeshElement::Type* type);
  // The loop analysis: side count, degree, the outer loop's coedges rotated to start at the
  // first linear vertex, and the singular inner loops.
  static bool MeshFace_Inquire_CMeshElementData(MeshFace const* face, int* sides, int* degree,
                                                EntityList<Coedge>& coedges, EntityList<Loop>& singularLoops);
  // Type and nodes from the analysis (see the opening comment).
  static bool MeshCoedges_Inquire_ElemType(int sides, int degree, EntityList<Coedge> const& coedges,
                                           EntityList<Loop> const& singularLoops, EntityList<SurfaceVertex>& nodes,
                                           EntityList<MeshVertex>* interiorVertices, CMeshElement::Type* type);
  // A new surface vertex attached to `vertex`, parameter (0, 0), normal that of the face's
  // plane (computed first when stale), support that of the start surface vertex of the
  // face's first coedge (the curved face of the loop when that support is a curved coedge).
  // Always 0.
  static Error MeshFace_Create_InteriorSurfaceVertex(MeshFace const* face, MeshVertex* vertex,
                                                     SurfaceVertex** created);

  // ---- Measures and evaluation ----
  // The smallest box of the node points (empty for NoType); always 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const;
  // The sum of the flat sub-triangles of the type's triangle table (0 without a table).
  double Compute_Area() const;
  // The mean of all node points (not-a-number coordinates for NoType).
  Vector3D Compute_Centroid() const;
  // The sum of the normals of the nodes that are no poles, normalised when its length
  // exceeds DivideByZero_ squared; zero when all are poles.
  Vector3D Compute_AvgVertexNormal() const;
  // Edges (0.5, 0), triangles (1/3, 1/3), quadrilaterals (0.5, 0.5); any other type logs
  // "CMeshSheetFace::Compute_ParametricCentroid:  %s not supported!\n" and gives (0, 0).
  Vector2D Compute_ParametricCentroid() const;
  // Whether (u, v) lies in the reference domain within Tolerance::Convergence (1e-9); any
  // other type logs "CMeshSheetFace::Contains_Parameter:  %s not supported!\n", false.
  bool Contains_Parameter(Vector2D const& uv) const;
  // Sums over the shape functions of the basis (nodes without one take no part).
  Vector3D Evaluate(Vector2D const& uv) const;
  void Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const;
  // First partial x second, normalised when its length exceeds DivideByZero_ squared.
  Vector3D Evaluate_Normal(Vector2D const& uv) const;
  Vector2D Interpolate_SurfaceParameters(Vector2D const& uv) const;
  Vector3D Interpolate_Normals(Vector2D const& uv) const;

  // The frame at corner `vertex`: origin its point, first axis the tangent at 0 of the
  // bounding edge leaving it, second the negated tangent at 1 of the edge arriving at it,
  // third *normal, else the average normal when the corner's surface vertex is a pole, else
  // that surface vertex's normal. A vertex that is no corner: the identity frame and 3074.
  // A type without a bounding-edge table: "INTERNAL ERROR:  CMeshSheetFace::
  // Compute_VertexJacobianFrame:  Unexpected CMeshSheetFace type (%d)!\n", identity, 3074.
  Error Compute_VertexJacobianFrame(MeshVertex const* vertex, Vector3D const* normal, GeneralFrame& frame) const;
  // The interval of quality over the corner frames (atCorners) or over the frames at the
  // basis nodes (origin the node's point, axes the partials there, third by the normal
  // rule); empty [1, 0] to start. A type without a table (atCorners) logs "INTERNAL ERROR:
  // CMeshSheetFace::Evaluate_VertexJacobianRange:  Unexpected CMeshSheetFace type (%d)!\n".
  Interval Evaluate_VertexJacobianRange(JacobianQuality quality, bool atCorners, Vector3D const* normal) const;

  // Gives every node's vertex the non-linear type of its place and the sheet as owning
  // topology; a node without a vertex: "INTERNAL ERROR:  CMeshSheetFace::
  // Adjust_VertexTypes:  MeshVertex is NULL!\n" and 3074; the first failing call's code.
  Error Adjust_VertexTypes(MeshSheet* sheet);
  // The ring nodes in loop order and the interior nodes; a type that is no face type logs
  // "INTERNAL ERROR:  CMeshSheetFace::Inquire_MeshFaceSurfaceVertices:  %s not
  // supported!\n" and gives 2088.
  Error Inquire_MeshFaceSurfaceVertices(EntityList<SurfaceVertex>& ring, EntityList<SurfaceVertex>& interior) const;

  // The compressed sheet whose face array holds this record (found by address), or null
  // for a record held nowhere (a temporary or a copy outside a sheet). Each thread keeps
  // a weak reference to the sheet it found last and tries it first; otherwise the sheets
  // of the model of node 0's vertex are searched in their order. The record must have a
  // node with a vertex to be found by search.
  CMeshSheet* Inquire_CMeshSheet() const;

  // Replaces the record by its linear form: Tri6, Tri7, Tri9 and Tri13 become Tri3 of
  // nodes 0, 1, 2; Quad8, Quad9, Quad12 and Quad16 become Quad4 of nodes 0 to 3 (reserved_
  // 0, strip_ 2). Tri3 and Quad4 stay; any other type stays after "INTERNAL ERROR:
  // CMeshSheetFace::Assign_Linear:  %s not supported!\n" (the type's description).
  void Assign_Linear();

  // ---- File record ----
  // The type byte, one UID per node, and for Tri3 and Quad4 the strip byte; NoType is the
  // type byte alone. The first writer error.
  Error Write_Native(NativeFileWriter* writer) const;
  // Reads one record into *face (the node slots holding the UIDs read, strip 2 unless
  // read); a reader error is answered with *face untouched. A type byte that is neither
  // NoType nor a face type fails with 2091 (Parsing_error) and reads no further.
  static Error Read_Native(NativeFileReader const* reader, CMeshSheetFace* face);
};

} // namespace RQ

#endif
