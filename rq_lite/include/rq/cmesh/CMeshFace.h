// CMeshFace: the record of one face element taken out of a compressed cell or sheet, an
// element type (Tri3, Tri6, Tri7, Quad4, Quad8, Quad9, or a cubic face type) and the mesh
// vertices that are its nodes. In key form it keys the face cache of the compressed
// region: two cells share a face when their faces have equal keys, and the rotation and
// reversal leading to the key tell how each cell sees the shared face. It also evaluates
// the face's point, partials and normal through the Lagrange basis of its type.
//
// Data: vertices_ holds the nodes in the node order of the type (corners in order, the
// mid-edge nodes of the edges corner 0-1, 1-2, ..., last-0, then the centre node: Tri7
// slot 6, Quad9 slot 8; cubic types in their basis's order); only the first (node count
// of type_) slots have meaning. type_ is NoType in the key of a record without a key
// form. dimension_ is 2 for a face of a compressed sheet, 3 for a face of a cell; it is
// copied into keys but takes no part in key equality or hash. Parameters (u, v) are those
// of the type's reference triangle or square.
//
// Rotation and reversal: rotating once counter-clockwise makes corner 1 the new corner 0
// (new corner i = old corner i+1, likewise the mid-edge nodes); clockwise makes the last
// corner the new corner 0; reversing keeps corner 0 and reverses the order (triangle
// corners (0, 2, 1) with mid-edge nodes (2, 1, 0), quadrilateral corners (0, 3, 2, 1) with
// mid-edge nodes (3, 2, 1, 0)); the centre node stays.
//
// Keys: vertices are compared by their addresses as unsigned numbers. For the triangle and
// quadrilateral types of degree up to 2 the key has the smallest corner first and, of its
// two neighbours, the smaller one second; it equals the record rotated counter-clockwise
// `rotation` times and then, with the reversal flag, reversed. Cubic types are their own
// key (rotation 0, not reversed). With the linear flag the key is that of the linear face.
//
// Errors: unsupported types log "INTERNAL ERROR:  CMeshFace::<operation>:  %s not
// supported!\n" (error level, the type's description); rotations then leave the record
// unchanged, the key gets type NoType, validity is false. Nothing else fails.
//
// Threads: a plain value without shared state, copied and hashed without any allocation;
// the basis it evaluates through is shared and read-only once built.
#ifndef RQ_CMESH_CMESHFACE_H
#define RQ_CMESH_CMESHFACE_H

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

class CMeshCell;
class CMeshEdge;
class CMeshSheet;
class CMeshSheetFace;
class MeshVertex;

class CMeshFace
{
public:
  static constexpr int maxVertices = 16;

  MeshVertex* vertices_[maxVertices] = {};
  CMeshElement::Type type_ = CMeshElement::NoType;
  unsigned char dimension_ = 2;

  // The dimension of the topology that owns the face: 3 a region (a cell's), 2 a sheet, 1 a
  // string (dimension_).
  int Inquire_OwningTopologyDimension() const { return dimension_; }

  // An empty record: type NoType, dimension 2.
  CMeshFace() = default;
  // From the face's edges in order (3 or 4) and, for Tri7 and Quad9, the centre node:
  // corner k is the first end of edge k, mid-edge node k the middle node of edge k. Tri6,
  // Tri7, Quad8 and Quad9 only; any other type logs "INTERNAL ERROR:  CMeshFace::CMeshFace:
  // %s not supported!\n" and only the type is set. dimension_ is 2.
  CMeshFace(CMeshElement::Type type, CMeshEdge const* edges, MeshVertex* const* centre);

  // The key form (see above), with the rotation and the reversal flag that lead to it. A
  // type without a key form logs "INTERNAL ERROR:  CMeshFace::Create_KeyCMeshFace:  %s not
  // supported!\n" (after Assign_Linear's message with the linear flag) and gives a record
  // of type NoType with dimension 2, rotation 0, not reversed.
  CMeshFace Create_KeyCMeshFace(int* rotation, bool* reversed, bool linear) const;
  // True when both records have equal key forms (built without the linear flag); two
  // records without key forms count as equivalent after the messages.
  bool Equivalent(CMeshFace const& other) const;
  // True when the record already is in key form: triangles with corners a <= b <= c,
  // quadrilaterals with a <= b <= d (corner 2 not tested); with the linear flag only Tri3
  // and Quad4 can be. Cubic types: true without the linear flag, false with it. Other
  // types log "INTERNAL ERROR:  CMeshFace::Inquire_ValidKeyCMeshFace:  %s not supported!\n"
  // and give false.
  bool Inquire_ValidKeyCMeshFace(bool linear) const;
  // h = 31 h + pointer value over the used slots, from h = 0.
  static unsigned long Key_Hash(CMeshFace const& face);

  // One rotation counter-clockwise (corner 1 becomes corner 0) or clockwise (the last
  // corner becomes corner 0), for Tri3, Tri6, Tri7, Quad4, Quad8 and Quad9; other types log
  // "INTERNAL ERROR:  CMeshFace::Rotate_CCW:  %s not supported!\n" (Rotate_CW likewise)
  // and leave the record unchanged.
  void Rotate_CCW();
  void Rotate_CW();
  // Makes this record the linear face of `face` and returns it: Tri3 and Quad4 copied
  // whole, the other triangles Tri3 with the first three nodes, the other quadrilaterals
  // Quad4 with the first four, dimension_ copied. Any other type is copied whole after
  // "INTERNAL ERROR:  CMeshFace::Assign_Linear:  %s not supported!\n".
  CMeshFace& Assign_Linear(CMeshFace const& face);

  // The point at (u, v), the partials by u and v (into partials[0] and partials[1]), and
  // the unit normal (the cross product of the partials, returned unscaled when its length
  // is not greater than the square of Tolerance::DivideByZero_).
  Vector3D Evaluate(Vector2D const& uv) const;
  void Evaluate_Partials(Vector2D const& uv, Vector3D* partials) const;
  Vector3D Evaluate_Normal(Vector2D const& uv) const;

  // The value of a compressed region's face cache: the cell whose face runs opposite to
  // the key (front) and the cell whose face runs as the key (back), with their local face
  // numbers (rows of the cell type's face table), and the compressed sheet's face that
  // covers the keyed face. Cell and sheet-face pointers point into the region's cell array
  // and the sheet's face array and stay valid only while those arrays are unchanged.
  struct Neighbors
  {
    CMeshCell* frontCell = nullptr;
    CMeshCell* backCell = nullptr;
    CMeshSheetFace* sheetFace = nullptr;
    CMeshSheet* cMeshSheet = nullptr;
    short frontFaceIndex = -1;
    short backFaceIndex = -1;
  };
};

// Key equality of the face cache: equal types and equal used slots (dimension_ not
// compared).
bool operator==(CMeshFace const& a, CMeshFace const& b);

} // namespace RQ

#endif
