// CMeshString: the compressed form of a mesh string. Where the mesh string holds one
// MeshEdge entity per straight piece, the compressed string holds one array of edge
// element records (CMeshEdge: Edge2, Edge3 or Edge4 over MeshVertex nodes) in order along
// the string, so that a curved edge made of several mesh edges through mid-edge vertices
// is one record. Run-time type "CMeshString" (parent Topology; also its record name),
// description "Compressed MeshString", mesh topology of the mesh family's factory.
//
// Data: meshString_, the mesh string it compresses (may be null; between reading and
// reference mapping it holds the mesh string's UID); edges_, the records in order along
// the string (copy on write); edgeIdentifiers_, integer identifiers of the records, never
// filled here (Flush_CMeshEdgeIdentifiers and Empty clear it, assignment copies it).
// The records run head to tail: node 0 of each record is node 1 of the record before it.
// Every record has the degree of the string (that of its first typed record); its end
// nodes are corners and its interior nodes mid-edge vertices, each owned, within the mesh
// string's model, by a String or a Vertex.
//
// Relation to the mesh string: the constructor, given a mesh string without a cached
// compressed form, makes itself that form and sets the string's compressed flag; the
// destructor, while the mesh string still points at it, clears the pointer and the flag.
// The records refer to the mesh vertices, which stay entities of the model; the
// compressed string owns only its arrays. The mesh string owns its cached form.
//
// Vertex orders: Inquire_Vertices lists the distinct nodes in record order (each record's
// node 0, node 1, then its interior nodes); Inquire_SortedVertices lists them in chain
// order along the string (node 0, interior nodes, node 1 of each record), so a-m-b for one
// Edge3; Inquire_EndVertices gives node 0 of the first and node 1 of the last record.
//
// Transform: a reflecting transform reverses the order of the records and the node order
// of each (Edge2 and Edge3 swap their ends, Edge4 also its two interior nodes), so the
// records stay head to tail; other transforms change nothing here (the nodes are
// transformed as entities of their own).
//
// Errors go through ErrorLogger, each message ending in a line feed; the texts are given
// with the operations below. Codes: 2088 Invalid_entity, 2089 invalid entity, 2090 no
// extents, 2091 Parsing_error, 3074 invalid topology, 3102 incompressible edge, 3103 invalid
// owning topology, 3104 invalid non-linear vertex type, 3105 invalid non-linear degree.
//
// Threads: no locks of its own. The vertex queries and the non-subdividing Linearize
// reserve one bit of the process-wide entity-set marker for their duration, so they may
// run on different strings in different threads; one compressed string is used from one
// thread at a time.
#ifndef RQ_CMESH_CMESHSTRING_H
#define RQ_CMESH_CMESHSTRING_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class MeshEdge;
class MeshString;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;

class CMeshString : public Topology
{
  RQ_DECLARE_CLASSID(CMeshString)

public:
  // A new compressed string for the mesh string (registered with it as above; null for
  // none).
  static CMeshString* Create(MeshString const* meshString);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;

  MeshString* Inquire_MeshString() const { return meshString_; }
  // All records dropped; Flush_CMeshEdgeIdentifiers.
  void Empty();
  // Empties the identifiers when they are not empty.
  void Flush_CMeshEdgeIdentifiers();
  Array<int> const& Inquire_CMeshEdgeIdentifiers() const { return edgeIdentifiers_; }

  // ---- Records ----
  // With adjust, first CMeshEdge::Adjust_VertexTypes with the mesh string; when that
  // fails the result is -1 and nothing is appended (also, after "CMeshString::
  // Append_CMeshEdge:  Cannot adjust MeshVertex types without a MeshString!\n", for a
  // string without a mesh string). Otherwise a copy is appended and the result is its
  // index.
  int Append_CMeshEdge(CMeshEdge const& edge, bool adjust);
  // The record count; with an array, it is sized to the count and filled with pointers
  // to the records in order (valid until the records change).
  int Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const;
  // The record at the index after unsharing the records; the index is not tested.
  CMeshEdge& operator[](int index);
  // The record at the index, read only (the records stay shared); the index is not tested.
  CMeshEdge const& Inquire_CMeshEdge(int index) const { return edges_[index]; }
  // A record of the type (dimension 1) over the first node-count vertices of the list,
  // appended with vertex-type adjustment; *edge points at the stored record. NoType, or a
  // code that is no edge type, gives 2088 and appends nothing ("CMeshString::
  // Create_CMeshEdge:  Unsupported CMeshEdge type (%s)\n" with the type's description for
  // the latter); a list shorter than the type's node count gives 2088 with "CMeshString::
  // Create_CMeshEdge:  Too few Vertices (%d) for %s\n"; a refused append 3074.
  Error Create_CMeshEdge(EntityList<MeshVertex> const& vertices, CMeshElement::Type type, CMeshEdge** edge);
  // A record from the chain of mesh edges that starts at `first` and runs along the
  // string through mid-edge vertices (Edge::Inquire_NextSortedInString). A chain that
  // ends at a mid-edge vertex logs "INTERNAL ERROR:  CMeshString::Create_CMeshEdge:
  // Invalid non-linear MeshVertices\n" and gives 3074; a chain of more than four nodes
  // logs "CMeshString::Create_CMeshEdge:  Unsupported number of Vertices (%d)\n" and
  // gives 3102; a refused append gives 3074. On success *edge points at the stored record.
  Error Create_CMeshEdge(MeshEdge const* first, CMeshEdge** edge);
  // The straight mesh edges of the mesh string along one record (one MeshEdge::Op_Create
  // per pair of neighbouring nodes in chain order); the first failure.
  Error Create_MeshEdges(CMeshEdge const* edge) const;

  // ---- Whole-string operations ----
  // Builds the compressed string of the mesh string from its edges in order along it.
  // *string is null and *incompressible false first. A string whose sorted edges are
  // fewer than its edges (no single chain) logs "CMeshString::Create_FromMeshString:
  // Cannot compress - # sorted Edges (%d) != # unsorted Edges (%d)!\n" and gives 3074 with
  // *incompressible false. An edge that still bounds mesh faces logs the warning
  // "CMeshString::Create_FromMeshString:  Cannot compress MeshEdge adjacent to
  // uncompressed MeshSheet!\n" and gives 3074; a record that cannot be made logs the
  // information "CMeshString::Create_FromMeshString:  Aborting compression due to
  // unsupported MeshEdge configuration!\n" and gives its code; after either the mesh string
  // is left plain (flag cleared, the new form deleted), *string null and *incompressible
  // true. On success *string is the mesh string's new cached form.
  static Error Create_FromMeshString(MeshString const* meshString, CMeshString** string, bool* incompressible);
  // The records step of Create_FromMeshString over the given sorted edges.
  static Error CMeshString_Create_FromMeshString(MeshString const* meshString, EntityList<MeshEdge> const& sorted,
                                                 CMeshString** string, bool* incompressible);
  // Marks the mesh string compressed and deletes its mesh edges, each vertex keeping the
  // class of its owning topology; always 0.
  static Error MeshString_Flush_PostCompression(MeshString* meshString);
  // Recreates the straight mesh edges of a mesh string that has none; a mesh string that
  // has edges logs "INTERNAL ERROR:  CMeshString::Expand:  MeshString already contains
  // MeshEdges!\n" and gives 2088; otherwise the first failure of Create_MeshEdges. A
  // compressed string without a mesh string gives 2088 silently.
  Error Expand() const;
  // Lowers the records to Edge2. Degree below 2: unchanged, 0. With subdivide every record
  // becomes the Edge2 records between its neighbouring nodes in chain order, and the
  // interior nodes owned by the string become corners; without, every record keeps only
  // its two ends and its former interior nodes are deleted. A record without a linear
  // form logs "INTERNAL ERROR:  CMeshEdge::Assign_Linear:  %s not supported!\n" and stays;
  // a degree still 2 or more afterwards logs "INTERNAL ERROR:  CMeshString::Linearize:
  // CMeshString still non-linear!\n" and gives 3074; a refused append 3074.
  Error Linearize(bool subdivide);

  // ---- Inquiries ----
  // The degree (1 to 3) of the first record whose type is not NoType; 0 without one.
  int Inquire_Degree() const;
  // The sum of the records' CMeshEdge::Compute_Length.
  double Compute_Length() const;
  // With a count only the number of distinct node vertices is set (the list untouched);
  // otherwise the list is replaced by them, in the orders described above.
  void Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const;
  void Inquire_SortedVertices(EntityList<MeshVertex>* vertices, int* count) const;
  // Node 0 of the first record and node 1 of the last; both null without records.
  void Inquire_EndVertices(MeshVertex* ends[2]) const;
  // The node vertices owned by a String and without edges of their own, and those owned
  // by a Vertex (independent boundary vertices); order not kept.
  void Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const;
  void Inquire_BoundaryVertices(EntityList<MeshVertex>* vertices) const;
  // The smallest box holding the node vertices' points; without vertices every axis is
  // empty and the result is 2090.
  Error Compute_ExtentBox(IntervalVector3D& box) const;
  // The mesh string's extent box when there is a mesh string, else Compute_ExtentBox.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  // The array, when given, is emptied and not filled; the level is not used. Every
  // problem is logged and checking goes on; the result is the code of the last one, 0
  // when none. Per record k and node: no vertex "CMeshString::Check_Integrity:  MeshVertex
  // is NULL!\n" (2089); a wrong non-linear type "CMeshString::Check_Integrity:  Invalid
  // MeshVertex non-linear type (%d) - should be %d\n" (3104); an owner of class Sheet,
  // Region or Model "CMeshString::Check_Integrity:  Invalid MeshVertex owning Topology
  // ClassID (%s)\n      - Vertex Point   = %s\n" (3103); a vertex of another model
  // "CMeshString::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that
  // of CMeshString (%p)!\n" (2089); a record degree other than the string's
  // "CMeshString::Check_Integrity:  CMeshEdge #%d has different degree (%d) than that of
  // CMeshString %p (%d)!\n" (3105); a next record not starting at this record's node 1
  // "CMeshString::Check_Integrity:  Sequential CMeshEdges must have common Vertices!\n"
  // (3074). Then the mesh string's statistics (level 4) and their check: a failure logs
  // "CMeshString::Check_Integrity:  Inconsistent String statistics\n" and gives its code.
  // Without a mesh string the records are checked (owners by class only), then
  // "CMeshString::Check_Integrity:  CMeshString %p has no MeshString!\n" and 2089.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // Reads one record: the UID of the mesh string, an Int32 count and that many edge
  // records (appended without vertex-type adjustment). A negative count logs
  // "CMeshString::Read_Native:  Invalid CMeshEdge count (%d)!\n", an edge record whose type
  // is not Edge2, Edge3 or Edge4 "CMeshString::Read_Native:  Invalid CMeshEdge type
  // (%s)!\n" (the type's description; a face or cell type with more nodes than a record
  // holds fails in the edge reader silently); all give 2091 (Parsing_error); a read failure
  // gives its code. On any failure the half-read string is deleted and *string stays null.
  static Error Read_Native(NativeFileReader const* reader, Entity** string);

  // The other's mesh string, records and identifiers; the copy does not register itself.
  CMeshString(CMeshString const& other);
  // Empties this string, then copies the other's records and identifiers; keeps its own
  // mesh string.
  CMeshString& operator=(CMeshString const& other);

protected:
  explicit CMeshString(MeshString const* meshString);
  ~CMeshString() override;

  Entity* Internal_Copy() const override;
  // Reflection only (see above); always 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // Every node of every record, in order, as a parent (not major); the first failure.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The UID of the mesh string to a MeshString, each used node slot to a MeshVertex, by
  // the mapper's rules (wrong class or unmapped: logged, flagged, null); always 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read: the form drops its nodes and keeps its mesh string only when that
  // string names it (see CMeshSheet::Release_ReadLinks).
  void Release_ReadLinks() override;
  // The entity header "CMeshString", the UID of the mesh string, Int32 record count and
  // the records (CMeshEdge::Write_Native); the first writer error.
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  MeshString* meshString_ = nullptr;
  Array<CMeshEdge> edges_;
  Array<int> edgeIdentifiers_;
};

} // namespace RQ

#endif
