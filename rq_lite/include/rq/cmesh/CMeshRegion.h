// CMeshRegion: the compressed form of a mesh region. Where a mesh region would hold its
// volume elements as topology entities, the compressed region holds one array of cell
// records (CMeshCell: a cell element type and its node vertices). Run-time type
// "CMeshRegion" (parent Topology; also its record name), description "Compressed
// MeshRegion", mesh topology of the mesh family's factory.
//
// Data: meshRegion_, the mesh region it is the form of (may be null; between Read_Native
// and the reference mapping it holds that region's UID); cells_, the records in order (the
// index is the cell number; copy on write: a pointer to a record stays valid only until the
// array changes or is unshared; a NoType record is a slot without element);
// cellIdentifiers_, integer identifiers parallel to the cells, never filled here
// (Flush_CMeshCellIdentifiers and Empty clear it, assignment copies it); the face cache and
// the edge cache (cMeshFaceData_, cMeshEdgeData_), each made on first inquiry and kept with
// its code until flushed, holding pointers into the cell array and the bounding sheets'
// face arrays (every change of the cells flushes both). The record holds no extent box of
// its own: the box is the mesh region's.
//
// Relation to the mesh region: the constructor, given a mesh region without a cached
// compressed form, makes itself that form and sets the region's compressed flag (given one
// that has a form already, it registers nothing). Only the registered form owns the
// region's vertices: on destruction it kills the vertices that belong to the region itself
// (Inquire_OwnedVertices), empties itself and clears the mesh region's pointer and flag. A
// copy, a second form or a region without mesh region shares the vertices and kills none.
// The mesh region owns its cached form and deletes it.
//
// Vertices: the cells refer to mesh vertices, entities of the mesh model; Inquire_Vertices
// lists the distinct node vertices in order of first appearance, cell by cell and slot by
// slot. The vertices of a region's own (its interior edge, face and cell nodes and its
// free corners) are those whose owning topology is a Region and that have no edge.
//
// Errors go through ErrorLogger at error level, each message ending in a line feed; the
// texts are given with the operations below. Codes: 6 not implemented, 2088 entity not
// valid for the function, 2089 invalid entity, 2090 no extents, 2091 parsing error, 3074 invalid topology, 3103 invalid owning topology,
// 3104 invalid non-linear vertex type, 3105 invalid non-linear degree.
//
// Threads: each cache is made under its own lazy pointer's mutex, so concurrent inquiries
// share one cache of each kind; nothing else is locked. The vertex queries and Linearize
// reserve one bit of the process-wide entity-set marker for their duration; changes of
// the cells, sheets or strings need outside synchronisation and must not run during an
// inquiry.
#ifndef RQ_CMESH_CMESHREGION_H
#define RQ_CMESH_CMESHREGION_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Hash.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class EntityError;
class MeshRegion;
class MeshSheet;
class MeshString;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;

class CMeshRegion : public Topology
{
  RQ_DECLARE_CLASSID(CMeshRegion)

public:
  // The face cache: one entry per distinct face of the cells and of the compressed sheets
  // that bound the region, keyed by the face's key form (CMeshFace::Create_KeyCMeshFace),
  // with the cells on its two sides and the covering sheet face. A cache whose code is not
  // 0 counts as holding no faces.
  struct CMeshFaceData
  {
    Hash<CMeshFace, CMeshFace::Neighbors> hash_{&CMeshFace::Key_Hash};
    Error error_ = Error::No_errors;

    CMeshFaceData() = default;
    CMeshFaceData(CMeshFaceData const& rhs);
    CMeshFaceData& operator=(CMeshFaceData const& rhs);
  };
  // The edge cache: one entry per distinct element edge of the cells, of the bounding
  // sheets and of the region's strings, keyed by the edge's key form.
  struct CMeshEdgeData
  {
    Hash<CMeshEdge, CMeshEdge::NeighborCells> hash_{&CMeshEdge::Key_Hash};
    Error error_ = Error::No_errors;

    CMeshEdgeData() = default;
    CMeshEdgeData(CMeshEdgeData const& rhs);
    CMeshEdgeData& operator=(CMeshEdgeData const& rhs);
  };

  // A new compressed region for the mesh region (registered with it as above; null for
  // none). A mesh region that has a form already gets no second one: "CMeshRegion::
  // Create:  %s %p already has a compressed form!" at error level and null.
  static CMeshRegion* Create(MeshRegion const* meshRegion);
  explicit CMeshRegion(MeshRegion const* meshRegion);
  // Takes meshRegion_ of the other, then assigns; registers nowhere.
  CMeshRegion(CMeshRegion const& other);
  // Assignment to itself does nothing; otherwise Empty, then a copy of every record (each
  // with a node block of its own, the vertices shared) and of the identifiers; meshRegion_
  // stays.
  CMeshRegion& operator=(CMeshRegion const& other);
  // Removes all cells, clears the identifiers and deletes both caches.
  void Empty();
  // Reads one "CMeshRegion" record: the mesh region's UID, an Int32 cell count and that
  // many cell records (CMeshCell::Read_Native, appended without vertex-type adjustment); a
  // negative count logs "CMeshRegion::Read_Native:  Invalid CMeshCell count (%d)!\n" and
  // gives 2091. The first failure is returned, the half-read region deleted and *region left null; on
  // success *region is the new region (its slots hold UIDs until Map_EntityReferences).
  static Error Read_Native(NativeFileReader const* reader, Entity** region);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  // The mesh region's box; without a mesh region every axis is set to low 1, high 0,
  // "CMeshRegion::Inquire_ExtentBox:  %s not attached to a Vertex\n" is logged with the
  // description and the result is 2090.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Entity* Copy(bool share) const override;
  // The array, when given, is emptied and not filled; the level is not used. Every problem
  // is logged and checking goes on; each finding overwrites the code of an earlier one.
  // Per cell i and node: no vertex "CMeshRegion::Check_Integrity:  MeshVertex is NULL!\n"
  // (2089); a wrong non-linear type "CMeshRegion::Check_Integrity:  Invalid MeshVertex
  // non-linear type (%d) - should be %d\n" (3104); a vertex of another model
  // "CMeshRegion::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that
  // of CMeshRegion (%p)!\n" (2089); an owner of class Model "CMeshRegion::Check_Integrity:
  // Invalid MeshVertex owning Topology ClassID (%s)\n      - Vertex Point   = %s\n" (3103);
  // then a cell degree other than the region's "CMeshRegion::Check_Integrity:  CMeshCell
  // #%d has different degree (%d) than that of CMeshRegion %p (%d)!\n" (3105).
  // Before the cells, the face cache: its own failure code stands; else each entry whose
  // front and back faces differ logs "CMeshRegion::Check_Integrity:  Adjacent CMeshCells do
  // not have equivalent CMeshFaces!\n", whose front (else back) face differs from the
  // covering sheet face "CMeshRegion::Check_Integrity:  Front CMeshCell does not have
  // equivalent CMeshFace with CMeshSheetFace!\n" ("Back ..." likewise), and a cell face on
  // one side only without a sheet face, when every bounding sheet is held compressed,
  // "CMeshRegion::Check_Integrity:  Boundary CMeshCell does not have corresponding
  // CMeshSheetFace!\n" (each 3074). After the cells, the mesh region's statistics at level
  // 4 and their check; a failure logs "CMeshRegion::Check_Integrity:  Inconsistent Region
  // statistics\n" and its code replaces the result. Both caches are deleted at the end.
  // Without a mesh region the records are checked (owners by class only, no sheets, no
  // boundary-face finding, no statistics) and the result is 2089.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  MeshRegion* Inquire_MeshRegion() const { return meshRegion_; }
  int Inquire_NumCMeshCells() const { return cells_.Size(); }
  // The record at the index without unsharing; the caller passes a valid cell number.
  CMeshCell const& Inquire_CMeshCell(int index) const { return cells_[index]; }
  Array<int> const& Inquire_CMeshCellIdentifiers() const { return cellIdentifiers_; }

  // ---- Cells ----
  // With adjustVertexTypes, first the cell's Adjust_VertexTypes with meshRegion_; when that
  // fails the result is -1 and nothing is appended. Otherwise both caches are deleted (they
  // point into the array, which the append may move), a copy is appended and its index
  // (the old cell count) returned.
  int Append_CMeshCell(CMeshCell const& cell, bool adjustVertexTypes);
  // *cell is null first; a record of the type over the first node-count vertices of the
  // list is appended with vertex-type adjustment; a refusal (or a list shorter than the
  // type's node count) gives 3074; else *cell is the stored record and the result 0.
  Error Create_CMeshCell(EntityList<MeshVertex> const* vertices, CMeshElement::Type type, CMeshCell** cell);
  // Unshares the cell array first, then the cell at the index; the index is not tested.
  CMeshCell& operator[](int index);
  // The number of cells of the kind: AnyCell (120) and AnyElement (126) all (a list is
  // resized to the number), AnyTet 40-43, AnyPyra 50-53, AnyPrism 60-63, AnyHex 80-83, any
  // other value exactly that type byte (a list is cleared first); with a list, the
  // records' addresses in cell order.
  int Inquire_CMeshCells(CMeshElement::Type type, Array<CMeshCell*>* cells) const;
  // The array cleared, then the index of every cell whose Inquire_IntersectsPlane is
  // true, ascending.
  void Compute_CMeshCellsIntersectingPlane(UnparameterizedPlane const& plane, Array<int>* cells) const;
  void Flush_CMeshCellIdentifiers();

  // ---- Inquiries ----
  // The degree of the first cell with a listed type (NoType skipped, an unlisted code
  // logged by the node-count query and skipped); else, with a mesh region, the first
  // non-zero degree of its sheets, then of its strings; else 0.
  int Inquire_Degree() const;
  // With `count` the number of distinct node vertices only (the list untouched); else the
  // list, cleared, receives them in order of first appearance.
  void Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const;
  // The node vertices owned by a Region and without edges; order not kept.
  void Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const;

  // ---- Caches (CMeshRegion_Caches.cpp) ----
  // Each cache is computed on first inquiry under its own lazy pointer's mutex and kept,
  // with its code, until flushed; it is never updated in place. Its values point into the
  // cell array and the bounding sheets' face arrays: every change of the cells flushes
  // both (Empty, Linearize, Append_CMeshCell, Create_CMeshCell). Without a mesh region
  // there are no sheets or strings to visit: the caches hold the cells' own faces and edges.
  CMeshFaceData const& Inquire_CMeshFaceCache() const;
  static CMeshFaceData Compute_CMeshFaceData(CMeshRegion const* region);
  // The bounding sheets' faces, the cells' faces, and (when the mesh region has no sheets)
  // the model's sheets' faces where a cell entered one. A cell type without a face table
  // gives 2089; two cells listing one face in the same orientation log
  // "CMeshRegion::Compute_CMeshFaceCache:  CMeshCells share CMeshFace with same
  // orientation!\n" and give 2089.
  Error Compute_CMeshFaceCache(Hash<CMeshFace, CMeshFace::Neighbors>* table) const;
  // Enters every face of the sheet's compressed form (only onto entries a cell or sheet
  // made already, with onlyExisting). An uncompressed sheet logs "INTERNAL ERROR:
  // CMeshRegion::CMeshFaceCache_Insert_MeshSheet:  MeshSheet must be compressed!\n" and
  // gives 2088.
  static Error CMeshFaceCache_Insert_MeshSheet(Hash<CMeshFace, CMeshFace::Neighbors>* table, MeshSheet const* sheet,
                                               bool onlyExisting);
  CMeshEdgeData const& Inquire_CMeshEdgeCache() const;
  static CMeshEdgeData Compute_CMeshEdgeData(CMeshRegion const* region);
  // The strings' edges, the bounding sheets' edges, then every cell edge not entered yet
  // (with its first cell). A cell or face type without a table gives 2089.
  Error Compute_CMeshEdgeCache(Hash<CMeshEdge, CMeshEdge::NeighborCells>* table) const;
  // Enters every key of the sheet's compressed edge cache with the sheet as boundary
  // sheet. skipUnlessTouching logs "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_
  // MeshSheet:  skipUnlessTouching not implemented!\n" and gives 6; an uncompressed sheet
  // logs "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_MeshSheet:  MeshSheet must
  // be compressed!\n" and gives 2088.
  static Error CMeshEdgeCache_Insert_MeshSheet(Hash<CMeshEdge, CMeshEdge::NeighborCells>* table, MeshSheet const* sheet,
                                               bool skipUnlessTouching);
  // The edges of a string (of its compressed form when compressed, then always entered);
  // a mesh edge without an element type logs "INTERNAL ERROR:  CMeshRegion::CMeshEdgeHash_
  // Insert_MeshString:  Cannot determine type of MeshEdge!!\n" and gives 2088.
  static Error CMeshEdgeHash_Insert_MeshString(Hash<CMeshEdge, CMeshEdge::NeighborCells>* table,
                                               MeshString const* string, bool onlyExisting);
  // Sets the string as boundary string of the edge's key unless onlyExisting and nothing
  // has entered that key yet; 0.
  static Error CMeshEdgeHash_Insert_BoundaryCMeshEdge(Hash<CMeshEdge, CMeshEdge::NeighborCells>* table,
                                                      CMeshEdge const& edge, MeshString const* string,
                                                      bool onlyExisting);
  void Flush_CMeshFaceCache();
  void Flush_CMeshEdgeCache();
  // The number of entries of the cache (0 while its code is not 0); with a list, cleared
  // first, the addresses of the cache's keys in bucket order.
  int Inquire_CMeshFaces(Array<CMeshFace const*>* faces) const;
  int Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const;

  // ---- Linearisation ----
  // Degree at most 1: 0, nothing changes. With subdivide: "CMeshRegion::Linearize:
  // Subdivision of CMeshCells not supported!\n" and 6, nothing changes. Otherwise every
  // cell keeps only its corners (CMeshCell::Assign_Linear) and the vertices of the region's
  // own that no linear cell uses any more are killed (nodes on sheets and strings are left
  // to those) and both caches deleted; a degree still above 1 then logs "INTERNAL ERROR:  CMeshRegion::Linearize:
  // CMeshRegion still non-linear!\n" and gives 3074.
  Error Linearize(bool subdivide);

  // ---- Separation and bounding faces (CMeshRegion_Separate.cpp, _BoundingFaces.cpp) ----
  // These work on the adjacency the face cache records; none is guarded (they run while a
  // model is finished, on one thread). A failed face cache gives its code (an empty list
  // for Inquire_ConnectedCells).
  //
  // The cell given first, then the cells reached from it across shared faces, breadth
  // first in order of first reach; a face covered by a sheet face is not crossed. A face
  // whose cache entry names the cell at hand neither as front nor as back cell logs
  // "INTERNAL ERROR:  CMeshRegion::Inquire_ConnectedCells:  CMeshFace has unexpected
  // topology!\n" and gives an empty list; so does a cell type without a face table.
  Array<CMeshCell*> Inquire_ConnectedCells(CMeshCell const* cell) const;
  // Appends copies of the listed cells of `source` (in list order) to this region and
  // marks each source slot NoType; the identifiers follow their cells (-1 filled where a
  // region has none). When every source cell moved, the source is deleted; else its NoType
  // slots are removed by unordered removal from the back. Both regions' caches are
  // flushed. Always 0.
  Error Op_Transfer_CMeshCells(CMeshRegion* source, Array<CMeshCell*> const& cells);
  // A new mesh region beside this one (Region::Op_Split with no shells) whose new
  // compressed form takes the listed cells; *newRegion is null first.
  Error Op_Split(Array<CMeshCell*> const& cells, MeshRegion** newRegion);
  // Every connected part of the cells into a mesh region of its own (the part holding the
  // last cell 0 stays here), each merged with the mesh region its covering sheets name.
  // When the connected cells cannot be found (an empty list) the separation stops with the
  // face cache's code, or 3074 when the cache itself is sound.
  Error Op_Separate();
  // The mesh region on the cells' side of the covering sheet faces (null when none
  // covers, or with no cells). Sheet faces naming different regions log "INTERNAL ERROR:
  // CMeshRegion::Compute_BoundingRegion:  CMeshCells bounded by multiple MeshRegions!\n"
  // once per differing entry and give 3074 with *region null.
  Error Compute_BoundingRegion(MeshRegion** region) const;
  // With cells: merges this region's mesh region with the bounding region unless that is
  // the own one. No bounding region: "INTERNAL ERROR:  CMeshRegion::Merge_Conditionally:
  // Cannot determine bounding MeshRegion!\n" and 3074; a bounding region with a compressed
  // form: "INTERNAL ERROR:  CMeshRegion::Merge_Conditionally:  Bounding MeshRegion already
  // owns a CMeshRegion!\n" and 3074.
  Error Merge_Conditionally();
  // Region::Op_Merge of the mesh region with `other` (other's shells come here, other
  // dies), the caches flushed first. An `other` with a compressed form: "CMeshRegion::
  // Op_Merge:  Dying MeshRegion cannot own a CMeshRegion!\n" and 2089.
  Error Op_Merge(MeshRegion* other);
  // Covers every face of the cells that neither a second cell nor a sheet face covers with
  // a face of one new mesh sheet's compressed form (in the cell face's outward
  // orientation; one surface vertex per mesh vertex); nothing is made when every face is
  // covered. The first failure among the faces (a face that cannot be made is left out, and
  // later faces are still made), else 0; the caches are flushed. Cells that touch only
  // along an edge or at a corner (no path of shared faces around a node they share) would
  // give a boundary that is not manifold there: nothing is made, "CMeshRegion::
  // Create_BoundingFaces:  Cells of the compressed region touch only along an edge or at
  // a corner, at MeshVertex %p (%g, %g, %g): a boundary that is not manifold there is not
  // supported!\n" is logged and 3074 answered (MeshModel::Op_Finish passes it on, the
  // model kept and expanded).
  Error Create_BoundingFaces() const;

protected:
  ~CMeshRegion() override;

  // Nothing moves here: node points are transformed as the vertices' own entities, and
  // cell node orders stay as they are even under a reflection; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  // Each node vertex of each cell as a parent (neither flag set); the first failure.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // meshRegion_ as a MeshRegion, then each node slot as a MeshVertex, by the mapper's
  // rules; 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read: the form drops its nodes and keeps its mesh region only when that
  // region names it (see CMeshSheet::Release_ReadLinks).
  void Release_ReadLinks() override;
  // The entity header "CMeshRegion", the UID of meshRegion_, an Int32 cell count and each
  // cell's record; the first failure.
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  MeshRegion* meshRegion_ = nullptr;
  Array<CMeshCell> cells_;
  Array<int> cellIdentifiers_;
  LazyPointer<CMeshFaceData, CMeshRegion, &CMeshRegion::Compute_CMeshFaceData> cMeshFaceData_;
  LazyPointer<CMeshEdgeData, CMeshRegion, &CMeshRegion::Compute_CMeshEdgeData> cMeshEdgeData_;
  // Set by Read_Native until the references are mapped: meshRegion_ and the node slots
  // hold UIDs, which the destructor must not follow.
  bool uidsHeld_ = false;
};

// Visitors for walking the caches: append the key's address to the Array of const key
// pointers given as the context.
void KeyValuePair_Inquire_CMeshFaces(CMeshFace const& key, CMeshFace::Neighbors const& value, void* context);
void KeyValuePair_Inquire_CMeshEdges(CMeshEdge const& key, CMeshEdge::NeighborCells const& value, void* context);
// Face-cache visitors of Compute_BoundingRegion (the context is its private walk record)
// and of Create_BoundingFaces (the context is a CMeshRegionCreateBoundingFaces, the working
// record of one call, defined with it in CMeshRegion_BoundingFaces.cpp).
void KeyValuePair_FindOwningRegion(CMeshFace const& key, CMeshFace::Neighbors const& value, void* context);
void KeyValuePair_CreateBoundingFace(CMeshFace const& key, CMeshFace::Neighbors const& value, void* context);

} // namespace RQ

#endif
