// CMeshSheet: the compressed form of a mesh sheet. Instead of one mesh face (with loops,
// coedges and edges) per element it holds one array of element records (CMeshSheetFace),
// each an element type and its nodes as surface vertices. It answers geometry at encoded
// sheet parameters, lists its vertices, surface vertices and boundary edges, keeps two lazy
// caches (the edge cache and the mesh-vertex to surface-vertex map, CMeshSheet_Caches.cpp),
// registers itself with the mesh strings of its mesh sheet, checks itself, follows
// reflecting transforms and reads and writes its own "CMeshSheet" file record.
// It is built from a mesh sheet's faces, replaces them, expands back into mesh faces and
// lowers its records to linear ones (CMeshSheet_Compress.cpp, CMeshSheet_Linearize.cpp).
//
// Data: meshSheet_ (may be null; holds the mesh sheet's UID between Read_Native and the
// reference mapping), meshStrings_ (the strings it registered with; not stored in files),
// allTri3_, faces_ (copy on write: a face pointer stays valid only until the array
// changes; the index is the face number of encoded parameters), faceIdentifiers_ (filled
// by nobody here), and the two caches, each made under its own lazy pointer's mutex.
//
// Encoded parameters: a face parameter is (2 (f + 1) + u, v), a triangle parameter
// (2 (f + 1) + u, 2 (t + 1) + v) with t the row of the face type's triangle table and (u, v)
// barycentric (weights 1 - u - v, u, v). Decoding: f = trunc((U + 0.5) / 2) - 1 (and t
// likewise from V); valid for 0 <= f < face count (and t >= 0). A parameter is read as a
// triangle parameter exactly when it decodes as one (V >= 1.5). A failed decoding hands
// back false, the computed indices and a copy of the input.
//
// Lifecycle: made with a mesh sheet, the sheet registers with the mesh sheet's strings and,
// when the mesh sheet has no compressed form yet, becomes it (the mesh sheet's pointer and
// compressed flag are set). Only that registered form, on destruction, unregisters from the
// strings and deletes the surface vertices (all of them while the mesh sheet is compressed,
// else the interior nodes' only) and clears the mesh sheet's pointer and flag. A copy, or a
// sheet without mesh sheet, shares surface vertices and deletes none.
//
// Messages go through ErrorLogger at error level (the texts are those of the operations
// below, each ending in a line feed). Threads: no lock of its own beyond the caches'; every
// other operation expects its caller to serialise access to the sheet, its strings and its
// mesh sheet.
#ifndef RQ_CMESH_CMESHSHEET_H
#define RQ_CMESH_CMESHSHEET_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Hash.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class EntityError;
class MeshEdge;
class MeshFace;
class MeshSheet;
class MeshString;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;
class SurfaceVertex;

class CMeshSheet : public Topology
{
  RQ_DECLARE_CLASSID(CMeshSheet)

public:
  // The edge cache: one entry per distinct element edge of the sheet and of its strings.
  struct CMeshEdgeData
  {
    Hash<CMeshEdge, CMeshEdge::NeighborFaces> hash_{&CMeshEdge::Key_Hash};
    Error error_ = Error::No_errors;

    CMeshEdgeData() = default;
    CMeshEdgeData(CMeshEdgeData const& rhs);
    CMeshEdgeData& operator=(CMeshEdgeData const& rhs);
  };
  // The vertex map: for each mesh vertex the one surface vertex this sheet uses for it.
  struct MeshVertexToSurfaceVertexData
  {
    Hash<MeshVertex*, SurfaceVertex*> hash_;
    Error error_ = Error::No_errors;

    MeshVertexToSurfaceVertexData() = default;
    MeshVertexToSurfaceVertexData(MeshVertexToSurfaceVertexData const& rhs);
    MeshVertexToSurfaceVertexData& operator=(MeshVertexToSurfaceVertexData const& rhs);
  };

  static CMeshSheet* Create(MeshSheet const* meshSheet);
  explicit CMeshSheet(MeshSheet const* meshSheet);
  // Takes meshSheet_ and meshStrings_ of the other, then assigns; registers nowhere.
  CMeshSheet(CMeshSheet const& other);
  // Empty, then allTri3_, the records (nodes shared), faceIdentifiers_ and a computed
  // vertex map; the edge cache is left to be computed from this sheet's own faces.
  CMeshSheet& operator=(CMeshSheet const& other);
  // Removes all faces, allTri3_ false, clears the identifiers, deletes both caches.
  void Empty();
  // Reads one "CMeshSheet" record; `sheet` is null unless the read succeeded. A negative
  // face count: "CMeshSheet::Read_Native:  Invalid CMeshSheetFace count (%d)!" and 2091.
  static Error Read_Native(NativeFileReader const* reader, Entity** sheet);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  // The mesh sheet's box when there is one, else Compute_ExtentBox.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Entity* Copy(bool share) const override;

  MeshSheet* Inquire_MeshSheet() const { return meshSheet_; }
  bool Inquire_AllTri3() const { return allTri3_; }
  int Inquire_NumCMeshSheetFaces() const { return faces_.Size(); }
  Array<int> const& Inquire_FaceIdentifiers() const { return faceIdentifiers_; }

  // ---- Faces ----
  // With adjustVertexTypes, the face's Adjust_VertexTypes with meshSheet_ first (-1 and
  // nothing appended on failure). Appends a copy and returns its index; keeps allTri3_;
  // flushes the edge cache (its entries point into the face array).
  int Append_CMeshSheetFace(CMeshSheetFace const& face, bool adjustVertexTypes);
  // Unshares the face array first; the index is not tested.
  CMeshSheetFace& operator[](int index);
  CMeshSheetFace const& Face(int index) const { return faces_[index]; }
  // A record of the type from the first node-count surface vertices, appended with
  // vertex-type adjustment: 2089 and null on refusal, else 0 and the appended record.
  Error Create_CMeshSheetFace(EntityList<SurfaceVertex> const* vertices, CMeshElement::Type type,
                              CMeshSheetFace** face);
  // A record from a mesh face, its singular loops as interior nodes (a new surface vertex
  // for each): 3101 when no element type fits, 2089 when refused (the new surface
  // vertices are deleted again).
  Error Create_CMeshSheetFace(MeshFace const* meshFace, CMeshSheetFace** face);
  // Maps each mesh vertex to this sheet's surface vertex through the vertex map, making
  // and attaching missing ones, then as the surface-vertex form.
  Error Create_CMeshSheetFace(EntityList<MeshVertex> const* vertices, CMeshElement::Type type,
                              CMeshSheetFace** face);
  // The number of faces of the kind (AnyFace and AnyElement all, AnyTri 20-24, AnyQuad
  // 30-34, else that type) and, with a list, their addresses in face order.
  int Inquire_CMeshSheetFaces(CMeshElement::Type type, Array<CMeshSheetFace*>* faces);

  // ---- Encoded sheet parameters ----
  Vector2D Compute_GlobalMeshFaceParameter(int face, Vector2D const& uv) const;
  bool Compute_LocalMeshFaceParameter(Vector2D const& global, int* face, Vector2D* uv) const;
  Vector2D Compute_GlobalMeshFaceTriangleParameter(int face, int triangle, Vector2D const& uv) const;
  bool Compute_LocalMeshFaceTriangleParameter(Vector2D const& global, int* face, int* triangle,
                                              Vector2D* uv) const;

  // ---- Geometry at encoded parameters (zero vectors when the parameter decodes neither
  // way, after "CMeshSheet::<operation>:  Cannot determine encoding of cMeshSheetUV = %s!")
  Vector3D Evaluate(Vector2D const& cMeshSheetUV) const;
  // Face parameters only; a triangle parameter logs "CMeshSheet::Evaluate_Partials:  Cannot
  // compute partials relative to CMeshFaceTriangle!" and gives zero partials.
  void Evaluate_Partials(Vector2D const& cMeshSheetUV, Vector3D* partials) const;
  Vector3D Evaluate_Normal(Vector2D const& cMeshSheetUV) const;
  Vector3D Interpolate_Normals(Vector2D const& cMeshSheetUV) const;
  Vector2D Interpolate_SurfaceParameters(Vector2D const& cMeshSheetUV) const;
  double Compute_Area() const;
  // The box of the node points; without vertices the empty box and 2090.
  Error Compute_ExtentBox(IntervalVector3D& box) const;

  // ---- Inquiries ----
  // 1, 2 or 3 from the first face with a type, else the mesh sheet's strings, else 0.
  int Inquire_Degree() const;
  // With `count` the number only; else the list, cleared, in order of first appearance.
  void Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const;
  void Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const;
  void Inquire_SurfaceVertices(EntityList<SurfaceVertex>* vertices) const;
  void Inquire_Strings(EntityList<MeshString>* strings, int* count) const;
  void Inquire_BoundaryEdges(EntityList<MeshEdge>* edges, int* count) const;

  // ---- Strings and identifiers ----
  void Flush_CMeshSheetFaceIdentifiers();
  void Update_AdjacentMeshStrings();
  void Flush_AdjacentMeshStrings();
  // Appends the string to the list of adjacent mesh strings unless it is there already
  // (the mesh model rebuilds the list so after reading).
  void Append_AdjacentMeshString(MeshString* string);

  // ---- Compression, expansion and lowering (CMeshSheet_Compress.cpp, CMeshSheet_Linearize.cpp) ----
  // Builds the compressed form of the mesh sheet: the triangle path when every face is a
  // triangle (also when there is none), else the general path. *sheet is null and
  // *incompressible false on entry; on failure *sheet stays null (no compressed form is
  // left on the mesh sheet, its compressed flag is clear) and the failing code is answered.
  static Error Create_FromMeshSheet(MeshSheet const* meshSheet, CMeshSheet** sheet, bool* incompressible);
  // General path: one record per mesh face of `faces`, in order. A face no type fits (3101)
  // or whose vertex types cannot be adjusted (2089) aborts: the information message
  // "CMeshSheet::Create_FromMeshSheet:  Aborting compression due to unsupported MeshFace
  // configuration!\n", the new sheet destroyed, *incompressible true.
  static Error CMeshSheet_Create_FromMeshSheet(MeshSheet const* meshSheet, EntityList<MeshFace> const* faces,
                                               CMeshSheet** sheet, bool* incompressible);
  // Triangle path: Tri3 records in strip order from the mesh sheet's triangle strips;
  // strip_ 0 on every triangle after the first of its strip. Failures abort as above (the
  // message names CMeshSheet::CMeshSheet_Create_FromMeshSheet_Tri3; none when the strips
  // cannot be had).
  static Error CMeshSheet_Create_FromMeshSheet_Tri3(MeshSheet const* meshSheet, CMeshSheet** sheet);
  // Marks the mesh sheet compressed (registering its compressed form with the strings
  // first when it is not) and kills its mesh faces and the edges that lie in no string;
  // every vertex keeps its owning-topology class. 0.
  static Error MeshSheet_Flush_PostCompression(MeshSheet* meshSheet);
  // The face-making step of MeshSheet::Expand, through which callers expand a sheet:
  // makes one mesh face per record in the mesh sheet (which must have none: "INTERNAL
  // ERROR:  CMeshSheet::Expand:  MeshSheet already contains MeshFaces!\n" and 2088; no mesh
  // sheet: 2088). A failing record does not stop the others; the last failure is answered.
  // The records themselves stay; both caches are flushed; vertices that lose their
  // independent-boundary flag on the way get it back. The mesh sheet stays flagged
  // compressed with this form registered in its strings' lists (MeshSheet::Expand expands
  // the strings first and clears the flag after).
  Error Expand() const;
  // The mesh face of one record: its outer loop through the ring nodes, one singular loop
  // per interior node.
  Error Create_MeshFace(CMeshSheetFace const& face) const;
  // Lowers every record to Tri3 or Quad4: with `subdivide`, each record becomes the Tri3
  // records of its triangle table (a record type without a table: 3074, sheet unchanged)
  // and the sheet's own vertices lose their non-linear type; without, each record keeps
  // its corner nodes and the dropped nodes' surface vertices are deleted. A linear sheet
  // answers 0 at once; a sheet still non-linear after lowering "INTERNAL ERROR:
  // CMeshSheet::Linearize:  CMeshSheet still non-linear!\n" and 3074.
  Error Linearize(bool subdivide);

  // ---- Caches (CMeshSheet_Caches.cpp) ----
  CMeshEdgeData const& Inquire_CMeshEdgeCache() const;
  static CMeshEdgeData Compute_CMeshEdgeData(CMeshSheet const* sheet);
  Error Compute_CMeshEdgeCache(Hash<CMeshEdge, CMeshEdge::NeighborFaces>* table) const;
  static Error CMeshEdgeHash_Insert_MeshString(Hash<CMeshEdge, CMeshEdge::NeighborFaces>* table,
                                               MeshString* string, bool onlyExisting);
  static Error CMeshEdgeHash_Insert_BoundaryCMeshEdge(Hash<CMeshEdge, CMeshEdge::NeighborFaces>* table,
                                                      CMeshEdge const& edge, MeshString* string, bool onlyExisting);
  void Flush_CMeshEdgeCache();
  // The number of edge-cache entries (0 while its code is not 0); with a list, the key
  // addresses bucket by bucket.
  int Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const;
  MeshVertexToSurfaceVertexData const& Inquire_SurfaceVertexCache() const;
  static MeshVertexToSurfaceVertexData Compute_MeshVertexToSurfaceVertexData(CMeshSheet const* sheet);
  Error Compute_SurfaceVertexCache(Hash<MeshVertex*, SurfaceVertex*>* table) const;
  void Flush_SurfaceVertexCache();
  SurfaceVertex* Inquire_AnySurfaceVertexAtVertex(MeshVertex const* vertex) const;

protected:
  ~CMeshSheet() override;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read each entity read is deleted on its own: the form drops its nodes
  // and its strings (taking itself out of their lists) and keeps its mesh sheet only when
  // that sheet names it, so that its destructor follows no link to an entity deleted first.
  void Release_ReadLinks() override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  MeshSheet* meshSheet_ = nullptr;
  EntityList<MeshString> meshStrings_;
  bool allTri3_ = false;
  Array<CMeshSheetFace> faces_;
  Array<int> faceIdentifiers_;
  LazyPointer<CMeshEdgeData, CMeshSheet, &CMeshSheet::Compute_CMeshEdgeData> cMeshEdgeData_;
  LazyPointer<MeshVertexToSurfaceVertexData, CMeshSheet, &CMeshSheet::Compute_MeshVertexToSurfaceVertexData>
    surfaceVertexData_;
  // The vertex map that Create_CMeshSheetFace fills (the lazy value, made on first use).
  MeshVertexToSurfaceVertexData* Writable_SurfaceVertexCache();
  // Gives up a compression: the mesh sheet is no longer marked compressed and the new
  // sheet is deleted (its registration and the interior-node surface vertices its records
  // made go with it); *sheet becomes null.
  static void Discard_Compression(CMeshSheet** sheet);
  // Set by Read_Native until the references are mapped: meshSheet_ and the node slots
  // hold UIDs, which the destructor must not follow.
  bool uidsHeld_ = false;
};

// Appends the key's address to the Array<CMeshEdge const*> given as `context`.
void KeyValuePair_Inquire_CMeshEdges(CMeshEdge const& key, CMeshEdge::NeighborFaces const& value, void* context);

} // namespace RQ

#endif
