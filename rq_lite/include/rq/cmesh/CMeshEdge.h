// CMeshEdge: the record of one higher-order edge element, an element type (Edge2, Edge3 or
// Edge4) and the mesh vertices that are its nodes. It is the element of a compressed
// string; in key form the key of the edge caches of compressed sheets and regions; and
// the edge element through which the mesh topology evaluates a chain of mesh edges joined
// at mid-edge vertices (the pieces of one curved edge).
//
// Data: vertices_ holds the nodes in element order: slot 0 the first end, slot 1 the
// second end, slot 2 the Edge3 middle node or the Edge4 node one third along from the
// first end, slot 3 the Edge4 node two thirds along. Only the first (node count of type_)
// slots have meaning. Between reading from a file and the string's reference mapping the
// slots hold entity UIDs instead of pointers. type_ is NoType for a record whose
// construction failed and for the key of a record that has no key form. dimension_ tells
// where the record comes from (1 a compressed string's element, 2 an edge of a face, 3 an
// edge of a cell); it is copied into keys but takes no part in key equality or hash.
// Chain order is first end, interior nodes in slot order, second end. The local parameter
// t runs from 0 at the first end to 1 at the second; t is not clamped.
//
// Keys: vertices are compared by their addresses as unsigned numbers. The key runs from
// the end at the lower address (Edge4 interior nodes swapped with the ends; the Edge3
// middle stays); with the linear flag it is the Edge2 of the two ends. The key of an edge
// and of the same edge run the other way are equal; the reversal flag tells them apart.
//
// Errors (ErrorLogger, each message ending in a line feed): the chain walk logs "INTERNAL
// ERROR:  CMeshEdge::MeshEdge_Inquire_ElemType:  ..." at error level for broken topology
// and "CMeshEdge::MeshEdge_Inquire_ElemType:  Non-linear MeshEdge contains too many
// vertices (%d)!\n" as a warning; types without a key form log "INTERNAL ERROR:
// CMeshEdge::<operation>:  %s not supported!\n" with the type's description. Evaluation,
// box, vertex list and length of a record of type NoType are not defined.
//
// Threads: a plain value without shared state, copied and hashed without any allocation;
// the basis it evaluates through is shared and read-only once built.
#ifndef RQ_CMESH_CMESHEDGE_H
#define RQ_CMESH_CMESHEDGE_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class CMeshCell;
class CMeshSheetFace;
class MeshEdge;
class MeshSheet;
class MeshString;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;

class CMeshEdge
{
public:
  static constexpr int maxVertices = 4;

  MeshVertex* vertices_[maxVertices] = {nullptr, nullptr, nullptr, nullptr};
  CMeshElement::Type type_ = CMeshElement::NoType;
  unsigned char dimension_ = 1;

  // The dimension of the topology that owns the edge: 3 a region (a cell's), 2 a sheet, 1 a
  // string (dimension_).
  int Inquire_OwningTopologyDimension() const { return dimension_; }

  // An empty record: type NoType, dimension 1.
  CMeshEdge() = default;
  // The element of the chain through the mesh edge (MeshEdge_Inquire_ElemType), dimension
  // 1; type NoType, slots without meaning, when the chain is no element.
  explicit CMeshEdge(MeshEdge const* edge);

  // True when the chain of mesh edges through `edge` (joined at mid-edge vertices) forms
  // one Edge2, Edge3 or Edge4; `nodes` then holds its nodes in element order and *type its
  // type. The walk goes backwards from the edge's start, then forwards from its end, while
  // the vertex at the list's end is mid-edge. A mid-edge vertex without exactly two edges,
  // an edge that does not continue the chain, or a piece running against the chain logs
  // its INTERNAL ERROR and gives false. The walk stops once the list holds five vertices or
  // comes back to a vertex it holds (a closed chain of mid-edge vertices): then, as for any
  // count other than 2, 3 or 4, the too-many-vertices warning (with the count walked, the
  // vertex met again included) and false. On false *type is NoType and `nodes` has no
  // meaning. A null edge gives false silently.
  static bool MeshEdge_Inquire_ElemType(MeshEdge const* edge, EntityList<MeshVertex>& nodes,
                                        CMeshElement::Type* type);

  // The key form (see above); *reversed is set when the key runs opposite to this record.
  // A type without a key form logs its message (after "CMeshEdge::Assign_Linear:  ..."
  // with the linear flag) and gives a record of type NoType with dimension 1.
  CMeshEdge Create_KeyCMeshEdge(bool* reversed, bool linear) const;
  // True when both records have equal key forms (built without the linear flag); two
  // records without key forms count as equivalent after the messages.
  bool Equivalent(CMeshEdge const& other) const;
  // True when the record already is in key form (with the linear flag: also of type Edge2).
  // Other types log "INTERNAL ERROR:  CMeshEdge::Inquire_ValidKeyCMeshEdge:  %s not
  // supported!\n" and give false.
  bool Inquire_ValidKeyCMeshEdge(bool linear) const;
  // h = 31 h + pointer value over the used slots, from h = 0. The caches take two keys as
  // equal when their types and their used slots are equal.
  static unsigned long Key_Hash(CMeshEdge const& edge);

  // The point at t and its derivative by t (not normalised), through the Lagrange basis
  // of type_ from the process-wide basis mapper.
  Vector3D Evaluate(double t) const;
  Vector3D Evaluate_Tangent(double t) const;
  // The smallest box holding the used nodes' points; always 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const;
  // The mean of the used nodes' points; every coordinate not-a-number without nodes (a
  // type code without a node count after its message).
  Vector3D Compute_Centroid() const;
  // The used nodes in chain order (the list resized to the node count); always 0.
  Error Inquire_MeshEdgeVertices(EntityList<MeshVertex>& vertices) const;
  // The length of the polyline through the nodes in chain order (0 with fewer than two).
  double Compute_Length() const;

  // Gives each used node the non-linear vertex type of its slot (corner, corner, mid-edge,
  // mid-edge) and the string as owning topology, slot by slot. A slot without a vertex
  // logs "INTERNAL ERROR:  CMeshEdge::Adjust_VertexTypes:  MeshVertex is NULL!\n" and gives
  // 3074; a refusing vertex's code (2089 for a vertex of another non-linear type) is
  // answered at once; the slots before stay adjusted. A type without a node count logs the
  // node-count message and gives 0; a type with more nodes than the record has slots logs
  // "INTERNAL ERROR:  CMeshEdge::Adjust_VertexTypes:  %s not supported!\n" and gives 3074.
  Error Adjust_VertexTypes(MeshString* string);

  // The file record: the type byte (UInt8), then the UIDs of the used slots in slot
  // order; the first failing write's code. A type without a node count logs its message
  // after the type byte and writes no UIDs. A type with more nodes than the record has
  // slots (a face or cell type) writes the type byte, logs "INTERNAL ERROR:
  // CMeshEdge::Write_Native:  %s not supported!\n" and gives 3074 without reading past
  // the slots.
  Error Write_Native(NativeFileWriter* writer) const;
  // Reads one file record into *edge (dimension 1, the slots holding the UIDs read): the
  // type byte, then as many UIDs as the type has nodes; a failing read's code is answered
  // at once with *edge untouched. A type byte that names a type with more nodes than the
  // record has slots (a face or cell type) fails with 2091 (Parsing_error) and reads no
  // further; a type byte without a node count logs its message and gives a record without
  // UIDs. The compressed string appends the records it reads this way.
  static Error Read_Native(NativeFileReader const* reader, CMeshEdge* edge);

  // The value of a compressed sheet's edge cache: the faces on either side of the keyed
  // edge (forward: the edge runs as the key), their local edge numbers (rows of the face
  // type's edge table) and the string of a boundary edge. Face pointers point into the
  // sheet's face array and stay valid only while that array is unchanged.
  struct NeighborFaces
  {
    CMeshSheetFace* forwardFace = nullptr;
    CMeshSheetFace* reverseFace = nullptr;
    MeshString* boundaryString = nullptr;
    short forwardEdgeIndex = -1;
    short reverseEdgeIndex = -1;
  };

  // The value of a compressed region's edge cache: the first cell found to have the keyed
  // edge (kept only for an edge on no string and no bounding sheet), and the string or the
  // bounding mesh sheet on which the edge lies. The cell pointer points into the region's
  // cell array and stays valid only while that array is unchanged.
  struct NeighborCells
  {
    CMeshCell* cell = nullptr;
    MeshString* boundaryString = nullptr;
    MeshSheet* boundarySheet = nullptr;
  };
};

// Key equality of the caches: equal types and equal used slots.
bool operator==(CMeshEdge const& a, CMeshEdge const& b);

} // namespace RQ

#endif
