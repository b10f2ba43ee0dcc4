// CMeshCell: one volume element of a compressed mesh region, a plain value record (not an
// entity) holding a cell element type (Tet4, Tet10, Tet14, Tet15, Pyra5, Pyra13, Pyra18,
// Pyra19, Prism6, Prism15, Prism20, Prism21, Hex8, Hex20, Hex26, Hex27) and the element's
// nodes as mesh vertices. A compressed region keeps its cells in one flat array of these
// records instead of one mesh-cell entity per element. The record answers geometric
// questions about itself (box, plane crossing, centroid, volume, containment and
// evaluation in its reference coordinates through the Lagrange basis of its type),
// renumbers its nodes by a rotation of its reference element, lowers itself to its linear
// type, gives its node vertices their non-linear types and owner, finds the compressed
// region that holds it, and reads and writes itself inside the region's file record.
//
// Data: vertices_ is a block of exactly (node count of type_) mesh-vertex pointers that the
// record owns (not the vertices, which are entities of the mesh model); none for NoType
// (a region marks a cell it has given away with NoType). Copies never share node blocks.
// reserved_ is always 0, copied with the record and not stored in files. Between
// Read_Native and the region's reference mapping the node slots hold entity UIDs.
//
// Node order: corners first, then the edge nodes edge by edge, then the mid-cell node where
// the type has one (Tet15 10, Pyra19 13, Prism21 15, Hex27 20), then the face nodes; the
// edge, face and boundary-triangle tables are those of CMeshCellEdge, CMeshCellFace and
// CMeshCellTriangle (faces ordered with outward right-hand normals). Reference elements
// (u, v, w): tetrahedron u, v, w >= 0, u + v + w <= 1; pyramid over the unit square with
// its apex (0, 0, 1) above corner 0; prism, the unit triangle extruded over 0 <= w <= 1;
// hexahedron, the unit cube.
//
// Records without nodes (NoType, or a code that is no element type): the box is empty,
// the centroid has every coordinate not-a-number, the plane test is false, the volume 0,
// evaluations give zero vectors; no node is read and nothing divides by zero.
//
// Errors: messages go through ErrorLogger at error level, each ending in a line feed; the
// texts are given with the operations. Element-type queries on unlisted codes log their
// own messages first (CMeshElement). No operation throws.
//
// Lifetime: a record lives on the stack or in a region's cell array slot; a pointer to a
// record inside a region stays valid only until that region's cell array is changed or
// unshared. Rotate_CCW and Assign_Linear replace the node block in place.
//
// Threads: no locks of its own; the basis it evaluates through belongs to the process-wide
// CMeshElementBasisMapper and is read-only once built. Inquire_CMeshRegion keeps a
// per-thread weak reference to the region it found last. One record (or its region) is not
// guarded against concurrent change.
#ifndef RQ_CMESH_CMESHCELL_H
#define RQ_CMESH_CMESHCELL_H

#include <memory>

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

class CMeshFace;
class CMeshRegion;
class MeshRegion;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;

class CMeshCell
{
public:
  std::unique_ptr<MeshVertex*[]> vertices_;
  CMeshElement::Type type_ = CMeshElement::NoType;
  unsigned char reserved_ = 0;

  // An empty record: NoType, no nodes.
  CMeshCell() = default;
  // A record of `type` whose nodes are the first (node count of type) entries of `nodes`
  // (null entries when `nodes` is null).
  CMeshCell(CMeshElement::Type type, MeshVertex* const* nodes);
  // The face-assembly constructor: the cell whose bounding faces are `faces`, given in the
  // order of the type's cell-face table, each of its face type (face f's slot s is written
  // f.s below). `centre` points to the mid-cell node and is read only for Tet15, Pyra19,
  // Prism21 and Hex27. Node i of the record:
  //   Tet4    0.1 0.2 1.2 0.0; Tet10 then 0.4 1.5 1.4 0.3 0.5 2.4; Tet14 then 1.6 2.6 3.6
  //           0.6; Tet15 then c 1.6 2.6 3.6 0.6;
  //   Pyra5   0.0 0.3 0.2 0.1 1.2; Pyra13 then 0.7 0.6 0.5 0.4 1.4 2.5 3.5 1.5; Pyra18 then
  //           0.8 1.6 3.6 2.6 4.6; Pyra19 then c and those;
  //   Prism6  0.1 0.0 0.2 1.1 1.2 1.0; Prism15 then 0.3 0.5 0.4 2.7 2.5 3.7 1.4 1.5 1.3;
  //           Prism20 then 0.6 1.6 4.8 3.8 2.8; Prism21 then c and those;
  //   Hex8    0.0 0.3 0.2 0.1 1.0 1.1 1.2 1.3; Hex20 then 0.7 0.6 0.5 0.4 2.7 2.5 3.5 4.5
  //           1.4 1.5 1.6 1.7; Hex26 then 0.8 1.8 5.8 3.8 2.8 4.8; Hex27 then c and those.
  // Faces cut out of a cell with its own cell-face table give back the same cell. Any other
  // type logs "INTERNAL ERROR:  CMeshCell::CMeshCell:  %s not supported!\n" (the type's
  // description) and its node slots, if it has any, are null.
  CMeshCell(CMeshElement::Type type, CMeshFace const* faces, MeshVertex* const* centre);
  // Copy: type_, reserved_ and the node pointers into a block of its own; assignment to
  // itself does nothing.
  CMeshCell(CMeshCell const& other);
  CMeshCell& operator=(CMeshCell const& other);
  CMeshCell(CMeshCell&& other) noexcept = default;
  CMeshCell& operator=(CMeshCell&& other) noexcept = default;
  ~CMeshCell() = default;

  CMeshElement::Type Inquire_Type() const { return type_; }
  // The node count of the type (0 for NoType and for a record without a node block).
  int Inquire_NumVertices() const;
  // Node k; null outside [0, node count).
  MeshVertex* Inquire_Vertex(int k) const;
  // The point of node k; (0, 0, 0) without a vertex.
  Vector3D Inquire_Point(int k) const;

  // Makes this record the linear counterpart of `other` and returns it: Tet4, Pyra5, Prism6
  // and Hex8 are copied; Tet10/14/15 become Tet4 with nodes 0-3, Pyra13/18/19 Pyra5 with
  // 0-4, Prism15/20/21 Prism6 with 0-5, Hex20/26/27 Hex8 with 0-7. Any other type is copied
  // after "INTERNAL ERROR:  CMeshCell::Assign_Linear:  %s not supported!\n" (other's type).
  // Assignment from itself leaves a linear record as it is.
  CMeshCell& Assign_Linear(CMeshCell const& other);

  // ---- File record (inside the compressed region's record) ----
  // The type byte (WriteUInt8), then one entity UID per node in node order; the first
  // writer error, else 0. A code that is no element type writes the byte, logs the
  // node-count message and writes no UID.
  Error Write_Native(NativeFileWriter* writer) const;
  // `*stored` is null first. Reads the type byte and one UID per node (the slots hold the
  // UIDs until the region maps its references), then appends the record to `region`
  // without vertex-type adjustment (CMeshRegion::Append_CMeshCell with false); `*stored`
  // is then the region's record and the result 0. A reader error is returned as it is and
  // nothing is appended; a refused append gives 3074. NoType is appended without nodes; a
  // type byte that names an edge or face type gives 2091 (Parsing_error) and reads no
  // further; a code that is no element type logs the node-count message and is appended
  // without nodes.
  static Error Read_Native(NativeFileReader const* reader, CMeshRegion* region, CMeshCell** stored);

  // ---- Geometry (all const) ----
  // The smallest box of the node points (only nodes enter, so a curved cell may bulge out
  // of it); empty without nodes. Always 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const;
  // True when min(n.P) <= d <= max(n.P) over the node points P (touching counts; no
  // tolerance); false without nodes.
  bool Inquire_IntersectsPlane(UnparameterizedPlane const& plane) const;
  // The mean of all node points, every node with equal weight; not-a-number coordinates
  // without nodes.
  Vector3D Compute_Centroid() const;
  // Tet4: Tetrahedron::Compute_Volume(P0, P1, P2, P3) (positive for a cell ordered like its
  // reference element). Other cell types: the sum over the rows of the type's triangle
  // table of Tetrahedron::Compute_Volume(centroid, P[t0], P[t1], P[t2]), the volume of the
  // piecewise-flat boundary through the nodes. 0 without a triangle table (the table
  // lookup logs its message) or without nodes.
  double Compute_Volume() const;
  // The mean of the family's reference corners: tetrahedra (0.25, 0.25, 0.25), pyramids
  // (0.4, 0.4, 0.2), prisms (1/3, 1/3, 0.5), hexahedra (0.5, 0.5, 0.5). NoType, edge and
  // face types give (0, 0, 0) after "CMeshCell::Compute_ParametricCentroid:  %s not
  // supported!\n"; other codes log the linear-equivalent message first.
  Vector3D Compute_ParametricCentroid() const;
  // Whether (u, v, w) lies in the family's reference domain within Tolerance::Convergence.
  // NoType, edge and face types give false after "CMeshCell::Contains_Parameter:  %s not
  // supported!\n"; other codes log the linear-equivalent and description messages first.
  bool Contains_Parameter(Vector3D const& uvw) const;
  // The sum over the shape functions of the type's basis of N_k(uvw) times the point of
  // the node of function k; nodes without a shape function (the extra face and cell nodes
  // of Tet14, Tet15, Pyra18, Pyra19, Prism20, Prism21) take no part. Zero without nodes.
  Vector3D Evaluate(Vector3D const& uvw) const;
  // The derivatives by u, v and w of that sum into partials[0], [1] and [2] (all three
  // written; zero without nodes).
  void Evaluate_Partials(Vector3D const& uvw, Vector3D* partials) const;

  // Gives every node vertex the non-linear type of its place (MeshVertex::
  // Assign_NonLinearType) and, while it is owned by the model, the mesh region as owning
  // topology (Vertex::Low_ConditionallyAssign_OwningTopology), node by node. A missing
  // vertex: "INTERNAL ERROR:  CMeshCell::Adjust_VertexTypes:  MeshVertex is NULL!\n" and
  // 3074 at once; the first failing call's code at once (earlier nodes stay adjusted).
  // NoType and codes without nodes give 0 with no node touched. Without a region (null)
  // the non-linear types are given and every vertex keeps its owner.
  Error Adjust_VertexTypes(MeshRegion* region) const;

  // The compressed region whose cell array holds this record (found by address), or null.
  // First the region this thread found last (a weak reference, emptied when that region
  // is deleted); otherwise the regions of the model of node 0's vertex are searched in
  // order and the first whose compressed form holds the record is remembered and returned.
  CMeshRegion* Inquire_CMeshRegion() const;

  // ---- Renumbering ----
  // Renumbers the nodes in place by a rotation of the reference element that maps face
  // `faceIndex` of the cell-face table onto itself (the points stay where they are): new
  // node k is old node p[k], e.g. Tet4 face 0: 1 3 2 0; Tet4 face 1: 2 0 1 3; Pyra5 face 0:
  // 3 0 1 2 4; Prism6 face 0: 2 0 1 5 3 4 (every edge, face and mid-cell node moves with
  // the corners that span it). Other indices and types leave the order unchanged:
  //   tetrahedra faces 2, 3 and prism faces 1-4: "INTERNAL ERROR:  CMeshCell::Rotate_CCW:
  //     %s not implemented for faceIndex = %d!\n";
  //   tetrahedra outside 0-3, pyramids other than 0, prisms outside 0-4:
  //     "CMeshCell::Rotate_CCW:  Invalid faceIndex = %d!\n";
  //   hexahedra: "INTERNAL ERROR:  CMeshCell::Rotate_CCW:  %s not implemented!\n";
  //   NoType, edge and face types: "CMeshCell::Rotate_CCW:  %s not supported!\n" (other
  //     codes after the linear-equivalent message, with "UnknownCMeshElementType").
  void Rotate_CCW(int faceIndex);
  // Renumbers nothing: every cell type logs "INTERNAL ERROR:  CMeshCell::Rotate_CW:  %s not
  // implemented!\n"; NoType, edge and face types "CMeshCell::Rotate_CW:  %s not
  // supported!\n" (other codes after the linear-equivalent message).
  void Rotate_CW(int faceIndex);
};

} // namespace RQ

#endif
